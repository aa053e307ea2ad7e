// The unfolding checked against Survex: a loop-free survey is computed here, unfolded with our flips,
// and written as .svx with an .espec that turns every leg the same way (`*eleft`/`*eright` as the leg
// is walked from the fixed station); `cavern`, `extend` and `dump3d` give the extended elevation.
// Every station's unfolded distance and height must agree. Survex keeps centimetres, so the survey is
// handed over a hundred times larger.

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <sstream>

#include "core/compute/compute_fixture.h"
#include "core/model/switches.h"
#include "core/text/number.h"
#include "support/survex.h"
#include "views/extended/extended_model.h"
#include "views/extended/flips.h"

namespace vl::extended {
namespace {

constexpr double kScale = 100;

std::string Fixed(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

// A tree of `shots` shots, each joining a new station to one that exists, measured either way, with
// flips from the azimuth rule and from flip switches on every fourth shot.
void FillTree(testing::ComputeFixture& f, int shots, unsigned seed) {
    auto rnd = [&seed](unsigned m) {
        seed = seed * 1664525u + 1013904223u;
        return ((seed >> 8) & 0xFFFFFFu) % m;
    };
    std::vector<testing::ShotRow> rows;
    for (int i = 1; i <= shots; ++i) {
        const std::string known = "s" + std::to_string(rnd(static_cast<unsigned>(i)));
        const std::string fresh = "s" + std::to_string(i);
        const std::string length = text::PlainNumber((100 + rnd(2500)) / 100.0);
        const std::string azimuth = text::PlainNumber(rnd(3600) / 10.0);
        const std::string inclination = text::PlainNumber((static_cast<double>(rnd(1700)) - 850) / 10.0);
        if (rnd(3) == 0) rows.push_back({fresh, known, length, azimuth, inclination});
        else rows.push_back({known, fresh, length, azimuth, inclination});
    }
    f.SetShots(rows);
    for (int k = 1; k <= shots; ++k) {
        f.shot(k).shotswitches = EmptySwitchRecord();
        if (k % 4 == 0) f.shot(k).shotswitches[kSwFlip - 1] = static_cast<char>(1 + rnd(2));
    }
    f.obj().fixt = "s0";
    f.obj().fixx = "0";
    f.obj().fixy = "412.75";
    f.obj().fixz = "0";
    f.obj().objectid = "AAAAA";
    f.Compute();
    f.obj().drawobject = true;
}

// Every station's unfolded distance and height against Survex's extended elevation with the same turns.
void ExpectMatchesExtend(testing::ComputeFixture& f, const ExtendedModel& m, const std::string& label) {
    const ObjectModel& om = m.object(1);
    // Depth of every station from the fixed station: the near end of a leg is the one walked first.
    std::map<std::string, int> depth{{"s0", 0}};
    for (bool grew = true; grew;) {
        grew = false;
        for (int k = 1; k <= f.obj().shotcount(); ++k) {
            const Shot& s = f.shot(k);
            for (auto [a, b] : {std::pair{&s.shotfrom, &s.shotto}, std::pair{&s.shotto, &s.shotfrom}}) {
                if (depth.count(*a) && !depth.count(*b)) {
                    depth[*b] = depth[*a] + 1;
                    grew = true;
                }
            }
        }
    }
    std::ostringstream svx, espec;
    svx << "*case preserve\n*fix s0 0 0 " << Fixed(412.75 * kScale) << "\n";
    svx << "*data normal from to tape compass clino\n";
    espec << "*start s0\n";
    for (int k = 1; k <= f.obj().shotcount(); ++k) {
        const Shot& s = f.shot(k);
        svx << s.shotfrom << ' ' << s.shotto << ' ' << Fixed(text::NumericValue(s.shotlength) * kScale) << ' '
            << s.shotazimuth << ' ' << s.shotinclination << "\n";
        const bool forward = depth.at(s.shotfrom) < depth.at(s.shotto);
        const bool right = (om.preklop[k] == kFlipRight) == forward;
        espec << (right ? "*eright " : "*eleft ") << s.shotfrom << ' ' << s.shotto << "\n";
    }
    std::string error;
    const auto theirs = testing::SurvexExtendedPositions(svx.str(), espec.str(), kScale, error);
    ASSERT_FALSE(theirs.empty()) << error;
    int compared = 0;
    for (int k = 1; k <= f.obj().shotcount(); ++k) {
        const Shot& s = f.shot(k);
        for (auto [name, p] : {std::pair{&s.shotfrom, om.unfold[k].p1}, std::pair{&s.shotto, om.unfold[k].p2}}) {
            ASSERT_TRUE(theirs.count(*name)) << *name;
            const auto& t = theirs.at(*name);
            EXPECT_NEAR(om.placex + p.x, t.east, 2e-4) << label << " station " << *name;
            EXPECT_NEAR(om.placey + p.y, t.up, 2e-4) << label << " station " << *name;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 2 * f.obj().shotcount());
}

TEST(ExtendedSurvex, UnfoldedDistanceAndHeightMatchExtend) {
    for (unsigned seed : {7u, 1234u}) {
        testing::ComputeFixture f;
        FillTree(f, 60, seed);
        ASSERT_TRUE(f.prompter.shown.empty());
        ASSERT_TRUE(f.obj().drawable);
        ExtendedModel m;
        LoadExtendedProfile(f.ws, m);
        ExpectMatchesExtend(f, m, "seed " + std::to_string(seed));
    }
}

// After flipping sections, single shots and straightening, the unfolding of the selected object
// again agrees with Survex given the new turns.
TEST(ExtendedSurvex, FlipsAgreeWithExtend) {
    testing::ComputeFixture f;
    FillTree(f, 60, 99);
    ExtendedModel m;
    LoadExtendedProfile(f.ws, m);
    m.obizbor = 1;
    const struct {
        FlipCommand c;
        int shot;
    } steps[] = {{FlipCommand::FlipSection, 5},       {FlipCommand::FlipShot, 17},   {FlipCommand::FlipSection, 30},
                 {FlipCommand::StraightenSection, 2}, {FlipCommand::FlipObject, 1}, {FlipCommand::FlipSection, 44}};
    int changedStations = 0;
    for (const auto& st : steps) {
        const std::vector<UnfoldedShot> before = m.object(1).unfold;
        m.izbor = st.shot;
        ASSERT_TRUE(ApplyFlipCommand(f.ws, m, st.c));
        UnfoldExtendedProfile(f.ws, m, false);
        for (int k = 1; k <= f.obj().shotcount(); ++k) changedStations += before[k].p2.x != m.object(1).unfold[k].p2.x;
        ExpectMatchesExtend(f, m, "after flipping around shot " + std::to_string(st.shot));
    }
    EXPECT_GT(changedStations, 30); // the flips moved the picture
}

} // namespace
} // namespace vl::extended
