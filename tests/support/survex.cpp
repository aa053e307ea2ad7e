#include "support/survex.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

extern char** environ;

namespace vl::testing {
namespace {

namespace fs = std::filesystem;

// Runs a program with an argument vector (no shell), its output into `log`; the exit code, or -1.
int Spawn(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool ReadNumber(std::string_view s, double& v) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

} // namespace

std::map<std::string, SurvexPosition> SurvexPositions(const std::string& svx, double scale, std::string& error) {
    std::string pattern = (fs::temp_directory_path() / "vl_survex_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "no temporary folder";
        return {};
    }
    const fs::path dir = pattern;
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{dir};

    std::ofstream(dir / "survey.svx") << svx;
    if (Spawn({"cavern", "--output=" + (dir / "survey.3d").string(), (dir / "survey.svx").string()},
              dir / "cavern.log") != 0) {
        error = "cavern failed or is missing (it is required): " + Slurp(dir / "cavern.log");
        return {};
    }
    if (Spawn({"survexport", "--pos", (dir / "survey.3d").string(), (dir / "survey.pos").string()},
              dir / "survexport.log") != 0) {
        error = "survexport failed or is missing (it is required): " + Slurp(dir / "survexport.log");
        return {};
    }
    std::map<std::string, SurvexPosition> out;
    std::ifstream in(dir / "survey.pos");
    std::string line;
    while (std::getline(in, line)) {
        // "(  101.74,   209.85,   300.00 ) name"
        const std::size_t open = line.find('('), close = line.find(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        const std::string_view nums(line.data() + open + 1, close - open - 1);
        const std::size_t c1 = nums.find(','), c2 = nums.find(',', c1 + 1);
        if (c1 == std::string_view::npos || c2 == std::string_view::npos) continue;
        SurvexPosition p;
        if (!ReadNumber(nums.substr(0, c1), p.east) || !ReadNumber(nums.substr(c1 + 1, c2 - c1 - 1), p.north) ||
            !ReadNumber(nums.substr(c2 + 1), p.up))
            continue; // the header line
        std::string name = line.substr(close + 1);
        name.erase(0, name.find_first_not_of(' '));
        out[name] = {p.east / scale, p.north / scale, p.up / scale};
    }
    if (out.empty()) error = "survexport wrote no positions";
    return out;
}

} // namespace vl::testing
