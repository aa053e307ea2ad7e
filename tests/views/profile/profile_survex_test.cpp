// The profile projection against Survex: the same survey, written as .svx, is drawn by
// `survexport --bearing --tilt`; its legs agree with ours up to translation. Survex's bearing is
// the direction the viewer looks towards, which the profile prints as 360 - obrat, and both call a
// positive tilt looking up (Survex's plan view is tilt -90).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/text/number.h"
#include "core/workspace.h"
#include "support/survex.h"
#include "views/plan/plan_fixture.h"
#include "views/profile/profile_view.h"

namespace vl {
namespace {

using plantest::ShotSpec;

const std::vector<ShotSpec> kShots = {
    {"a", "b", 0, 0, 0, 10, 0, 0},     {"a", "c", 0, 0, 0, 0, 0, 5},      {"a", "d", 0, 0, 0, 0, 3, 0},
    {"d", "e", 0, 3, 0, 4, -2, 7},     {"e", "f", 4, -2, 7, -6, -8, 12.5}, {"f", "g", -6, -8, 12.5, -1, 4.25, -3}};

// The survey in Survex's cartesian form (east, north, up), `scale` times larger so that its
// centimetre positions carry our millimetres.
std::string Svx(double scale) {
    auto n = [&](double v) { return text::PlainNumber(v * scale); };
    std::string s = "*begin t\n*fix a 0 0 0\n*data cartesian from to easting northing altitude\n";
    for (const ShotSpec& k : kShots)
        s += k.from + " " + k.to + " " + n(k.x2 - k.x1) + " " + n(k.z2 - k.z1) + " " + n(k.y2 - k.y1) + "\n";
    return s + "*end t\n";
}

TEST(ProfileAgainstSurvex, LegsSeenFromFourBearingsAndTwoTilts) {
    constexpr double kScale = 100;
    Workspace ws;
    plantest::AddObject(ws, "T",
                        {kShots[0], kShots[1], kShots[2], kShots[3], kShots[4], kShots[5]});
    PlanScene scene;
    BuildSceneFrame(ws, scene);
    for (const double bearing : {0.0, 90.0, 200.0, 315.0}) {
        for (const double tilt : {0.0, 35.0}) {
            std::string error;
            const std::vector<testing::SurvexLeg> legs = testing::SurvexProjectedLegs(Svx(kScale), bearing, tilt,
                                                                                       kScale, error);
            ASSERT_EQ(legs.size(), kShots.size()) << error;
            PlanViewState v = plantest::View();
            v.zoom = 1;
            v.obrat = NormaliseRotation(360 - bearing);
            PlanMapper m;
            m.scene = &scene;
            m.proj = ProfileProjection(v, tilt, 0, 0);
            // Ours with y upwards; both drawings moved so that station a (first leg's start) is the origin.
            auto ours = [&](double x, double y, double z) {
                const CanvasPoint p = m.Project(1, x, y, z);
                return CanvasPoint{p.x, -p.y};
            };
            const CanvasPoint oa = ours(0, 0, 0);
            const double sax = legs[0].x1, say = legs[0].y1;
            for (std::size_t i = 0; i < kShots.size(); ++i) {
                const ShotSpec& k = kShots[i];
                const CanvasPoint p1 = ours(k.x1, k.y1, k.z1), p2 = ours(k.x2, k.y2, k.z2);
                const testing::SurvexLeg& s = legs[i];
                const double tol = 0.006; // Survex writes centimetres of the enlarged survey
                EXPECT_NEAR(p1.x - oa.x, s.x1 - sax, tol) << bearing << "/" << tilt << " leg " << i;
                EXPECT_NEAR(p1.y - oa.y, s.y1 - say, tol) << bearing << "/" << tilt << " leg " << i;
                EXPECT_NEAR(p2.x - oa.x, s.x2 - sax, tol) << bearing << "/" << tilt << " leg " << i;
                EXPECT_NEAR(p2.y - oa.y, s.y2 - say, tol) << bearing << "/" << tilt << " leg " << i;
            }
        }
    }
}

} // namespace
} // namespace vl
