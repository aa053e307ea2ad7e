// Coordinates typed into the coordinate grids, committed as shots and handed to Survex: `cavern`
// must put every station where it was typed. This checks the derived length, azimuth (with the
// declination taken off), inclination, vertical legs and the axis order of the ends.
//
// A .3d file keeps whole centimetres, so the shots go to Survex a hundred times larger.

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "entry/coord_commit.h"
#include "core/compute/compute.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "support/outside_tools.h"

namespace vl::entry {
namespace {

namespace fs = std::filesystem;
// The fix and the tape lengths are multiplied by this on the way out and the positions divided by
// it on the way back; angles need no scaling.
constexpr double kScale = 100;

std::string Fixed(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

// from_chars accepts no leading blanks, so they are stripped first. Text that holds no number
// gives 0.
double Parse(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}


struct Typed {
    const char* name;
    double east, north, up;
};

TEST(CoordinateCommitCavern, TypedTreeComesBackFromSurvex) {
    // A tree: a vertical leg, a leg due north, one due west, one just west of north (which needs the
    // whole-turn fold with a westerly declination), and an up-and-down branch.
    const Typed points[] = {
        {"A0", 1500.25, -730.5, 412.75}, {"A1", 1512.5, -722.125, 405}, {"A2", 1512.5, -722.125, 380.5},
        {"A3", 1512.5, -700, 380.5},     {"A4", 1490, -700, 381},       {"B1", 1499.9, -650.25, 390.125},
        {"B2", 1530.333, -680.777, 420},
    };
    // Six legs join seven stations without a loop, so Survex has no misclosure to spread and each
    // position follows from its legs alone. The last leg starts at the new station B2 and ends at
    // A1, so it must be followed backwards.
    const std::pair<const char*, const char*> legs[] = {{"A0", "A1"}, {"A1", "A2"}, {"A2", "A3"},
                                                        {"A3", "A4"}, {"A4", "B1"}, {"B2", "A1"}};
    // The due north leg A2-A3 must be committed as 0 - (-2.75) = 2.75 degrees; Survex adds the
    // declination back and gets north again.
    const double declination = -2.75;

    Workspace ws;
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve2D");
    ws.store.currentobject = 1;
    SurveyObject& obj = ws.store.object(1);
    obj.fixt = "A0";
    obj.fixx = text::PlainNumber(points[0].east);
    // The object's y axis is height: north goes into fixz and up into fixy, while the grid's ends
    // run east, north, up.
    obj.fixz = text::PlainNumber(points[0].north);
    obj.fixy = text::PlainNumber(points[0].up);
    obj.declination = declination;

    ConnectionGrid grid;
    grid.SetRowCount(static_cast<int>(std::size(legs)));
    std::map<std::string, Typed> at;
    for (const Typed& p : points) at[p.name] = p;
    for (int r = 1; r <= grid.RowCount(); ++r) {
        const auto& [from, to] = legs[r - 1];
        grid.SetText(r, kCFrom, from);
        grid.SetText(r, kCTo, to);
        const Typed& a = at[from];
        const Typed& b = at[to];
        const double v[6] = {a.east, a.north, a.up, b.east, b.north, b.up};
        for (int c = 0; c < 6; ++c) grid.SetEnd(r, c, CoordFullText(v[c]));
    }
    ConnectionSource source(grid);
    ApplyCoordinateGrid(ws, source);
    // One '2' for each leg shows that the computation took them all, which the comparisons of ends
    // below rely on.
    ASSERT_EQ(obj.shotstatus, std::string(std::size(legs), '2'));

    // mkdtemp writes the directory's name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/vl_coordcavern_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    {
        // The inner block closes the stream, so the file is written out before cavern reads it.
        std::ofstream out(dir / "t.svx");
        // Survex folds names to lower case by default, and the lookup of "A0" below would then
        // fail.
        out << "*case preserve\n";
        out << "*fix A0 " << Fixed(points[0].east * kScale) << ' ' << Fixed(points[0].north * kScale) << ' '
            << Fixed(points[0].up * kScale) << "\n";
        out << "*declination " << Fixed(declination) << " degrees\n";
        out << "*data normal from to tape compass clino\n";
        for (int k = 1; k <= obj.shotcount(); ++k) {
            const Shot& s = obj.shot(k);
            // A plumbed leg has no bearing, so it goes out with "-" for the compass and a word for
            // the clino. A1-A2 drops from 405 to 380.5 straight down: length 24.5, "down".
            const double incl = text::NumericValue(s.shotinclination);
            out << s.shotfrom << ' ' << s.shotto << ' ' << Fixed(text::NumericValue(s.shotlength) * kScale)
                << ' ' << (std::abs(incl) == 90 ? std::string("-") : s.shotazimuth) << ' '
                << (incl == 90    ? std::string("up")
                    : incl == -90 ? std::string("down")
                                  : s.shotinclination)
                << "\n";
        }
    }
    const int cavern = vl::testing::Run({"cavern", "--output=" + (dir / "t.3d").string(), (dir / "t.svx").string()},
                                  dir / "c.log");
    ASSERT_EQ(cavern, 0) << "cavern failed or is missing (package survex)";
    ASSERT_EQ(
        vl::testing::Run({"survexport", "--pos", (dir / "t.3d").string(), (dir / "t.pos").string()}, dir / "s.log"),
        0)
        << "survexport failed or is missing (package survex-aven)";
    std::ifstream in(dir / "t.pos");
    std::string line;
    int found = 0;
    while (std::getline(in, line)) {
        // Station lines read "( east, north, up ) name"; the heading and lines without both
        // brackets are skipped.
        const auto open = line.find('('), close = line.find(')');
        if (open == std::string::npos || close == std::string::npos ||
            line.find("Easting") != std::string::npos)
            continue;
        std::string name = line.substr(close + 1);
        name.erase(0, name.find_first_not_of(' '));
        auto it = at.find(name);
        ASSERT_NE(it, at.end()) << name;
        std::string nums = line.substr(open + 1, close - open - 1);
        const auto c1 = nums.find(','), c2 = nums.find(',', c1 + 1);
        // Rounding to a centimetre is at most 0.005 in the scaled file, 0.00005 after dividing,
        // well inside the tolerance.
        EXPECT_NEAR(Parse(nums.substr(0, c1)) / kScale, it->second.east, 2e-4) << name;
        EXPECT_NEAR(Parse(nums.substr(c1 + 1, c2 - c1 - 1)) / kScale, it->second.north, 2e-4) << name;
        EXPECT_NEAR(Parse(nums.substr(c2 + 1)) / kScale, it->second.up, 2e-4) << name;
        ++found;
    }
    // An unknown name has already failed above; the count catches a station that is missing from
    // the output.
    EXPECT_EQ(found, static_cast<int>(std::size(points)));
    // Our own computation agrees to far better than Survex's centimetres.
    for (int k = 1; k <= obj.shotcount(); ++k) {
        const Shot& s = obj.shot(k);
        const Typed& b = at[s.shotto];
        // Ends are offsets from the fixed station: A1 has 12.25 east, and 12.25 + 1500.25 =
        // 1512.5. B2 is no leg's second end, so only the Survex comparison covers it.
        EXPECT_NEAR(s.endx2 + points[0].east, b.east, 1e-9) << s.shotto;
        EXPECT_NEAR(s.endz2 + points[0].north, b.north, 1e-9) << s.shotto;
        EXPECT_NEAR(s.endy2 + points[0].up, b.up, 1e-9) << s.shotto;
    }
    // A failed ASSERT returns before this, leaving the directory and its logs in place. With the
    // error code, a failed removal does not throw.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
} // namespace vl::entry
