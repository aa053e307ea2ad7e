/*
 * Turns a Survex survey text into a map of station positions by running the external programs in a
 * private temporary folder. The text goes to cavern, whose output goes to survexport, whose
 * position listing is then parsed line by line. Each stage needs the file left by the one before,
 * so a failed run ends the work with an empty map and a message.
 */
#include "support/survex.h"

#include "support/outside_tools.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace vl::testing {
namespace {

namespace fs = std::filesystem;

// Spaces are trimmed first because from_chars accepts no leading blanks, and the columns are
// padded.
bool ReadNumber(std::string_view s, double& v) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed: "1.5x" stops at the x and is refused.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

} // namespace

std::map<std::string, SurvexPosition> SurvexPositions(const std::string& svx, double scale, std::string& error) {
    std::string pattern = (fs::temp_directory_path() / "vl_survex_XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name only after this
    // call.
    if (!mkdtemp(pattern.data())) {
        error = "no temporary folder";
        return {};
    }
    const fs::path dir = pattern;
    // Removes the folder on every return; the error_code overload keeps a failed removal from
    // throwing out of the destructor.
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{dir};

    // The temporary stream closes at the end of this statement, so the survey is flushed before
    // cavern reads it.
    std::ofstream(dir / "survey.svx") << svx;
    if (Run({"cavern", "--output=" + (dir / "survey.3d").string(), (dir / "survey.svx").string()},
              dir / "cavern.log") != 0) {
        error = "cavern failed or is missing (it is required): " + ReadAll(dir / "cavern.log");
        return {};
    }
    if (Run({"survexport", "--pos", (dir / "survey.3d").string(), (dir / "survey.pos").string()},
              dir / "survexport.log") != 0) {
        error = "survexport failed or is missing (it is required): " + ReadAll(dir / "survexport.log");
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
        // With scale 100, a listed 101.74 becomes 1.0174; a repeated name keeps its last position.
        out[name] = {p.east / scale, p.north / scale, p.up / scale};
    }
    if (out.empty()) error = "survexport wrote no positions";
    return out;
}

} // namespace vl::testing
