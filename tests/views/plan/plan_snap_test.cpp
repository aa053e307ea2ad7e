// Wall points snap to whole window pixels exactly as the library's nearest-integer rounding does
// (halves to even, the sign of zero kept), however far out the point lies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "views/plan/plan_elements.h"

namespace {

TEST(PlanSnap, RoundsLikeNearbyint) {
    vl::PlanMapper m;
    m.snap = true;
    m.tppx = 15;
    m.tppy = 12;
    const double cases[] = {0,     -0.0,   7.5,    -7.5,   22.5,     -22.5,     1.0 / 3,   7.4999999999,
                            -7.51, 15,     37.5,   -37.5,  1e15,     -1e15 - 7.5, 6.7e16, 4503599627370495.5 * 15,
                            1e300, -1e300, 123456.789, -98765.4321, 14.999999999999998, 2.5 * 15};
    for (const double v : cases) {
        const vl::CanvasPoint p = m.Snap({v, v});
        const double ex = std::nearbyint(v / 15) * 15, ey = std::nearbyint(v / 12) * 12;
        EXPECT_EQ(p.x, ex) << v;
        EXPECT_EQ(p.y, ey) << v;
        EXPECT_EQ(std::signbit(p.x), std::signbit(ex)) << v;
    }
    // Not a number and infinities pass through as the library leaves them.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(m.Snap({inf, -inf}).x, inf);
    EXPECT_EQ(m.Snap({inf, -inf}).y, -inf);
    EXPECT_TRUE(std::isnan(m.Snap({std::nan(""), 0}).x));
    // Without snapping the point stays as it is.
    m.snap = false;
    EXPECT_EQ(m.Snap({7.5, -7.5}).x, 7.5);
}

} // namespace
