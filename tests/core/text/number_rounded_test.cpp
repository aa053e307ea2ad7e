// The one-step rounded plain form gives exactly what rounding and then writing give.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/text/number.h"

namespace vl::text {
namespace {

// Compares text, not values, so a differing last digit or exponent form fails too.
TEST(PlainRoundedNumber, SameAsRoundingThenWriting) {
    const double fixed[] = {0,     -0.0,   2.675, 12.5,     13.5,   -3.4567,        0.25, 512.3, 9.9996,
                            1e-20, 1.5e-5, 1e20,  -0.00049, 0.0005, 123456789012.5, 0.1,  -7.1,  1e15};
    for (double v : fixed)
        for (int d = 0; d <= 10; ++d)
            EXPECT_EQ(PlainRoundedNumber(v, d), PlainNumber(RoundHalfEven(v, d))) << v << " " << d;
    // The fixed seed repeats the same values on each run with the same library, so a failure can
    // be reproduced.
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-12, 16), decimals(0, 10);
    for (int i = 0; i < 200000; ++i) {
        const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        const int d = decimals(rng);
        // ASSERT stops at the first mismatch, where EXPECT could print up to 200000 of them.
        ASSERT_EQ(PlainRoundedNumber(v, d), PlainNumber(RoundHalfEven(v, d))) << v << " " << d;
    }
}

} // namespace
} // namespace vl::text
