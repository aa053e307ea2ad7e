// Station coordinates checked against Survex: the same loop-free surveys are written as .svx files,
// processed by `cavern` and read back with `survexport --pos`; every station must agree within 1 mm.
//
// A Survex .3d file keeps positions in whole centimetres. To compare at a tenth of a millimetre the
// surveys are handed to Survex a hundred times larger (lengths and fixed coordinates times 100).

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "compute_fixture.h"
#include "support/survex.h"

namespace vl {
namespace {

using testing::ComputeFixture;
using testing::ShotRow;

constexpr double kScale = 100;

struct Survey {
    std::string fixName;
    double fixEast = 0, fixNorth = 0, fixUp = 0;
    double declination = 0;
    std::vector<ShotRow> shots;
};

double ParseDouble(std::string_view s) {
    double v = 0;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    EXPECT_EQ(r.ec, std::errc()) << s;
    return v;
}

std::string Fixed(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

Survey ReadFixture(const std::string& name) {
    std::ifstream in(std::string(VOTLINARJI_TEST_DATA) + "/compute/" + name);
    EXPECT_TRUE(in) << name;
    Survey s;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> w;
        std::string word;
        for (std::istringstream ls(line); ls >> word;) w.push_back(word);
        if (w[0] == "fix") {
            s.fixName = w[1];
            s.fixEast = ParseDouble(w[2]);
            s.fixNorth = ParseDouble(w[3]);
            s.fixUp = ParseDouble(w[4]);
        } else if (w[0] == "declination") {
            s.declination = ParseDouble(w[1]);
        } else {
            EXPECT_EQ(w.size(), 5u) << line;
            s.shots.push_back({w[0], w[1], w[2], w[3], w[4]});
        }
    }
    return s;
}

// A random tree: every shot joins one new station to a station that exists, measured from either end.
Survey RandomTree(int shots, unsigned seed) {
    auto rnd = [&seed](unsigned m) {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFFFFu) % m;
    };
    auto num = [](unsigned v, int decimals) {
        std::string t = std::to_string(v);
        while (static_cast<int>(t.size()) <= decimals) t = "0" + t;
        return t.substr(0, t.size() - decimals) + "." + t.substr(t.size() - decimals);
    };
    Survey s;
    s.declination = 3.2;
    for (int i = 1; i <= shots; ++i) {
        std::string known = "s" + std::to_string(rnd(static_cast<unsigned>(i)));
        std::string fresh = "s" + std::to_string(i);
        std::string length = num(50 + rnd(3000), 2);
        std::string azimuth = num(rnd(3600), 1);
        std::string inclination = (rnd(2) ? "-" : "") + num(rnd(900), 1);
        if (rnd(3) == 0)
            s.shots.push_back({fresh, known, length, azimuth, inclination});
        else
            s.shots.push_back({known, fresh, length, azimuth, inclination});
    }
    s.fixName = "s" + std::to_string(shots / 2);
    s.fixEast = 1500.25, s.fixNorth = -730.5, s.fixUp = 412.75;
    return s;
}

using Position = testing::SurvexPosition;

// Station positions computed by cavern, in the survey's own scale.
std::map<std::string, Position> CavernPositions(const Survey& s) {
    std::ostringstream out;
    out << "*case preserve\n";
    out << "*fix " << s.fixName << ' ' << Fixed(s.fixEast * kScale) << ' ' << Fixed(s.fixNorth * kScale) << ' '
        << Fixed(s.fixUp * kScale) << "\n";
    out << "*declination " << Fixed(s.declination) << " degrees\n";
    out << "*data normal from to tape compass clino\n";
    for (const auto& r : s.shots)
        out << r.from << ' ' << r.to << ' ' << Fixed(ParseDouble(r.length) * kScale) << ' ' << r.azimuth << ' '
            << r.inclination << "\n";
    std::string error;
    auto positions = testing::SurvexPositions(out.str(), kScale, error);
    EXPECT_FALSE(positions.empty()) << error;
    return positions;
}

// Our station positions: coordinates relative to the fixed station plus its coordinates.
std::map<std::string, Position> OurPositions(const Survey& s, ComputeFixture& f) {
    f.SetShots(s.shots);
    f.obj().fixt = s.fixName;
    f.obj().declination = s.declination;
    f.Compute();
    EXPECT_TRUE(f.prompter.shown.empty()) << (f.prompter.shown.empty() ? "" : f.prompter.shown[0].text);
    std::map<std::string, Position> out;
    for (int k = 1; k <= f.obj().shotcount(); ++k) {
        const Shot& sh = f.shot(k);
        EXPECT_NE(f.obj().shotstatus[static_cast<std::size_t>(k - 1)], '0') << k;
        out[sh.shotfrom] = {sh.endx1 + s.fixEast, sh.endz1 + s.fixNorth, sh.endy1 + s.fixUp};
        out[sh.shotto] = {sh.endx2 + s.fixEast, sh.endz2 + s.fixNorth, sh.endy2 + s.fixUp};
    }
    return out;
}

void ExpectSamePositions(const Survey& s) {
    ComputeFixture f;
    auto ours = OurPositions(s, f);
    auto theirs = CavernPositions(s);
    ASSERT_EQ(ours.size(), theirs.size());
    for (const auto& [name, p] : ours) {
        auto it = theirs.find(name);
        ASSERT_NE(it, theirs.end()) << name;
        EXPECT_NEAR(p.east, it->second.east, 0.001) << name;
        EXPECT_NEAR(p.north, it->second.north, 0.001) << name;
        EXPECT_NEAR(p.up, it->second.up, 0.001) << name;
    }
}

TEST(ComputeCavern, DeclinationTurnsTheSameWay) {
    Survey s = ReadFixture("declination_north.txt");
    auto theirs = CavernPositions(s);
    ASSERT_EQ(theirs.count("B"), 1u);
    // Cavern puts B east of north under an eastern (positive) declination, as we do.
    EXPECT_NEAR(theirs["B"].east - s.fixEast, 100 * std::sin(12.5 * M_PI / 180), 0.001);
    ExpectSamePositions(s);
}

TEST(ComputeCavern, HandMadeSurveys) {
    for (const char* name : {"branches.txt", "numeric_names.txt"}) {
        SCOPED_TRACE(name);
        ExpectSamePositions(ReadFixture(name));
    }
}

TEST(ComputeCavern, RandomTreeOfThreeThousandShots) {
    ExpectSamePositions(RandomTree(3000, 20261212));
}

} // namespace
} // namespace vl
