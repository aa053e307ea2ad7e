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



bool ReadNumber(std::string_view s, double& v) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A temporary folder that goes with its contents when the run ends.
struct RunFolder {
    fs::path dir;
    ~RunFolder() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

// Makes the run folder and processes `svx` there with cavern into survey.3d; false with the reason.
bool RunCavern(RunFolder& run, const std::string& svx, std::string& error) {
    std::string pattern = (fs::temp_directory_path() / "vl_survex_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "no temporary folder";
        return false;
    }
    run.dir = pattern;
    const fs::path& dir = run.dir;
    std::ofstream(dir / "survey.svx") << svx;
    if (Run({"cavern", "--output=" + (dir / "survey.3d").string(), (dir / "survey.svx").string()},
            dir / "cavern.log") != 0) {
        error = "cavern failed or is missing (it is required): " + ReadAll(dir / "cavern.log");
        return false;
    }
    return true;
}

} // namespace

std::vector<SurvexLeg> SurvexProjectedLegs(const std::string& svx, double bearing, double tilt, double scale,
                                           std::string& error) {
    RunFolder run;
    if (!RunCavern(run, svx, error)) return {};
    const fs::path& dir = run.dir;
    auto degrees = [](double v) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    };
    if (Run({"survexport", "--bearing=" + degrees(bearing), "--tilt=" + degrees(tilt), "--legs", "--dxf",
             (dir / "survey.3d").string(), (dir / "legs.dxf").string()},
            dir / "survexport.log") != 0) {
        error = "survexport failed or is missing (it is required): " + ReadAll(dir / "survexport.log");
        return {};
    }
    if (Run({"ogrinfo", "-q", "-al", (dir / "legs.dxf").string()}, dir / "ogrinfo.log") != 0) {
        error = "ogrinfo failed or is missing (it is required): " + ReadAll(dir / "ogrinfo.log");
        return {};
    }
    std::vector<SurvexLeg> legs;
    std::ifstream in(dir / "ogrinfo.log");
    std::string line;
    while (std::getline(in, line)) {
        // "  LINESTRING Z (0.0 3.54 3.54,10.0 3.54 3.54)"
        const std::size_t open = line.find("LINESTRING"), p = line.find('('), q = line.find(')');
        if (open == std::string::npos || p == std::string::npos || q == std::string::npos || q < p) continue;
        std::vector<double> v;
        std::string_view body(line.data() + p + 1, q - p - 1);
        while (!body.empty()) {
            const std::size_t cut = body.find_first_of(" ,");
            double x = 0;
            if (ReadNumber(body.substr(0, cut), x)) v.push_back(x);
            if (cut == std::string_view::npos) break;
            body.remove_prefix(cut + 1);
        }
        if (v.size() != 6) continue;
        legs.push_back({v[0] / scale, v[1] / scale, v[3] / scale, v[4] / scale});
    }
    if (legs.empty()) error = "survexport drew no legs";
    return legs;
}

std::map<std::string, SurvexPosition> SurvexPositions(const std::string& svx, double scale, std::string& error) {
    RunFolder run;
    if (!RunCavern(run, svx, error)) return {};
    const fs::path& dir = run.dir;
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
        out[name] = {p.east / scale, p.north / scale, p.up / scale};
    }
    if (out.empty()) error = "survexport wrote no positions";
    return out;
}

std::map<std::string, SurvexPosition> SurvexExtendedPositions(const std::string& svx, const std::string& espec,
                                                              double scale, std::string& error) {
    RunFolder run;
    if (!RunCavern(run, svx, error)) return {};
    const fs::path& dir = run.dir;
    std::ofstream(dir / "survey.espec") << espec;
    if (Run({"extend", "--specfile=" + (dir / "survey.espec").string(), (dir / "survey.3d").string(),
               (dir / "extended.3d").string()},
              dir / "extend.log") != 0) {
        error = "extend failed or is missing (it is required): " + ReadAll(dir / "extend.log");
        return {};
    }
    if (Run({"dump3d", "--legs", (dir / "extended.3d").string()}, dir / "dump.txt") != 0) {
        error = "dump3d failed or is missing (it is required): " + ReadAll(dir / "dump.txt");
        return {};
    }
    std::map<std::string, SurvexPosition> out;
    std::ifstream in(dir / "dump.txt");
    std::string line;
    while (std::getline(in, line)) {
        // "NODE 14.70 0.00 -1.71 [s.e] UNDERGROUND"
        if (line.rfind("NODE ", 0) != 0) continue;
        const std::size_t open = line.find('['), close = line.find(']');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        std::istringstream nums(line.substr(5, open - 5));
        std::string a, b, c;
        nums >> a >> b >> c;
        SurvexPosition p;
        if (!ReadNumber(a, p.east) || !ReadNumber(b, p.north) || !ReadNumber(c, p.up)) continue;
        out[line.substr(open + 1, close - open - 1)] = {p.east / scale, p.north / scale, p.up / scale};
    }
    if (out.empty()) error = "dump3d listed no stations: " + ReadAll(dir / "extend.log");
    return out;
}

} // namespace vl::testing
