// Wall points snap to whole window pixels exactly as the library's nearest-integer rounding does
// (halves to even, the sign of zero kept), however far out the point lies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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
    // Each coordinate by its own step, over many magnitudes and both signs, halves included.
    std::uint64_t seed = 12345;
    for (int k = 0; k < 20000; ++k) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        const double mag = std::ldexp(1.0, static_cast<int>(seed >> 58) - 8);
        const double x = (static_cast<double>(seed >> 11 & 0xfffff) / 1024 - 512) * mag;
        const double y = k % 3 == 0 ? (std::floor(x / 12) + 0.5) * 12 : -x * 0.37;
        const vl::CanvasPoint p = m.Snap({x, y});
        EXPECT_EQ(p.x, std::nearbyint(x / 15) * 15) << x;
        EXPECT_EQ(p.y, std::nearbyint(y / 12) * 12) << y;
    }
    // A step of zero or less is taken as one.
    m.tppx = 0;
    m.tppy = -3;
    EXPECT_EQ(m.Snap({2.5, -3.5}).x, 2);
    EXPECT_EQ(m.Snap({2.5, -3.5}).y, -4);
    // Without snapping the point stays as it is.
    m.snap = false;
    EXPECT_EQ(m.Snap({7.5, -7.5}).x, 7.5);
}

} // namespace
