// The rule that writes a corrected shot vector back into the shot's texts.

#include <gtest/gtest.h>

#include <cmath>

#include "core/compute/compute.h"
#include "core/model/survey.h"
#include "core/text/number.h"
#include "correction/engine_support.h"
#include "correction/shot_rewrite.h"

namespace vl {
namespace {

TEST(ShotRewrite, SpecialDirectionsAndDeclination) {
    struct Case {
        Vec3 v;
        double declination;
        const char *length, *inclination, *azimuth;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, "0", "90", "0"},           // zero vector
        {{0, 0, 0}, 2.5, "0", "90", "-2.5"},      // azimuth 0 - declination, not wrapped
        {{0, 5, 0}, 1, "5", "90", "-1"},          // straight up
        {{0, -4, 0}, 1, "4", "-90", "-1"},        // straight down
        {{0, 0, -3}, 2, "3", "0", "178"},         // due south
        {{0, 0, 3}, 2, "3", "0", "-2"},           // due north
        {{2, 0, 0}, 2, "2", "0", "88"},           // due east
        {{-2, 0, 0}, 2, "2", "0", "268"},         // due west
        {{0, 0, -0.5}, -10, ".5", "0", "190"},    // negative declination
        {{3, 4, 0}, 0, "5", nullptr, "90"},       // inclination checked below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.azimuth);
        const ShotTexts t = RewriteTexts(c.v, c.declination);
        EXPECT_EQ(t.shotlength, c.length);
        if (c.inclination) {
            EXPECT_EQ(t.shotinclination, c.inclination);
        }
        EXPECT_EQ(t.shotazimuth, c.azimuth);
    }
    EXPECT_EQ(RewriteTexts({3, 4, 0}, 0).shotinclination,
              text::PlainNumber(180 / kComputePi * std::atan(4.0 / 3.0)));
}

TEST(ShotRewrite, SteepVectorsAndTurnsStayWithinWhatTheComputationTakes) {
    // The arc tangent reaches the true pi / 2, a hair more than 90 of the computation's degrees; a
    // horizontal part within the rounding of the shot's stored ends is none; a declination never
    // carries the azimuth beyond -360..360. The shot's stored ends run from `from` by `stored`.
    struct Case {
        const char* what;
        Vec3 from, stored, v;
        double declination;
        const char *inclination, *azimuth;
    };
    const Vec3 o{0, 0, 0};
    const Case cases[] = {
        {"lean of a computed shaft", o, {1e-16, 5, 0}, {1e-16, 5, 0}, 0, "90", "0"},
        {"lean of a computed shaft down", o, {0, -4, 1e-15}, {0, -4, 1e-15}, 1.5, "-90", "-1.5"},
        {"ends 1000 m away", {1000, 3, -20}, {1e-13, 4, -2e-13}, {1e-13, 4, -2e-13}, 2, "90", "-2"},
        {"a shaft of 25 m made 5 m", o, {4e-14, -25, 0}, {4e-14, -5, 0}, 0, "-90", "0"},
        {"lean beyond it", o, {0, 4, 1e-13}, {0, 4, 1e-13}, 0, nullptr, "0"},
        {"lean beyond it downwards", o, {0, -4, -1e-13}, {0, -4, -1e-13}, 0, nullptr, "180"},
        {"north, a hair to the west", o, {-1e-17, 0, 5}, {-1e-17, 0, 5}, 0, "0", "360"},
        {"north, a hair to the east", o, {1e-17, 0, 5}, {1e-17, 0, 5}, 0, "0", "0"},
        {"west, declination -100", o, {-2, 0, 0}, {-2, 0, 0}, -100, "0", "10"},
        {"east, declination 500", o, {2, 0, 0}, {2, 0, 0}, 500, "0", "-50"},
        {"north, declination -361", o, {0, 0, 3}, {0, 0, 3}, -361, "0", "1"},
        {"straight up, declination -725", o, {0, 3, 0}, {0, 3, 0}, -725, "90", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shot s;
        s.endx1 = c.from.x, s.endy1 = c.from.y, s.endz1 = c.from.z;
        s.endx2 = c.from.x + c.stored.x, s.endy2 = c.from.y + c.stored.y, s.endz2 = c.from.z + c.stored.z;
        RewriteShot(s, c.v, c.declination);
        const double inclination = text::NumericValue(s.shotinclination);
        EXPECT_TRUE(inclination >= -90 && inclination <= 90) << s.shotinclination;
        if (c.inclination) {
            EXPECT_EQ(s.shotinclination, c.inclination);
        } else {
            // Steep, but not a shaft: the degrees of its own arc tangent.
            EXPECT_NE(std::fabs(inclination), 90) << s.shotinclination;
            EXPECT_GT(std::fabs(inclination), 89.999999999) << s.shotinclination;
        }
        EXPECT_EQ(s.shotazimuth, c.azimuth);
        EXPECT_EQ(s.shotlength, text::PlainNumber(c.v.Length()));
    }
}

TEST(ShotRewrite, BearingsInEveryQuadrantReadBackAsTheComputationReadsThem) {
    // The computation turns (length, azimuth + declination, inclination) back into the vector; the
    // texts must reproduce it to the 15 digits they carry.
    for (double bearing = 1; bearing < 360; bearing += 37) {
        for (double declination : {0.0, 2.5, -7.25}) {
            const double h = 7 * std::cos(0.3), y = 7 * std::sin(0.3);
            const double a = bearing * kComputePi / 180;
            const Vec3 v{h * std::sin(a), y, h * std::cos(a)};
            const ShotTexts t = RewriteTexts(v, declination);
            const double az = (text::NumericValue(t.shotazimuth) + declination) * kComputePi / 180;
            const double inc = text::NumericValue(t.shotinclination) * kComputePi / 180;
            const double len = text::NumericValue(t.shotlength);
            EXPECT_NEAR(len * std::cos(inc) * std::sin(az), v.x, 1e-12);
            EXPECT_NEAR(len * std::sin(inc), v.y, 1e-12);
            EXPECT_NEAR(len * std::cos(inc) * std::cos(az), v.z, 1e-12);
            // The azimuth is the bearing minus the declination, never wrapped into 0..360.
            EXPECT_NEAR(text::NumericValue(t.shotazimuth), bearing - declination, 1e-9);
        }
    }
}

TEST(ShotRewrite, AcrossWeightHoldsTheCosineInRange) {
    using correction_detail::AcrossWeight;
    const Vec3 r{0.1, 0.2, 0.3};
    // Parallel and antiparallel multiples: rounding may carry the cosine just past +-1.
    for (double f : {3.0, -3.0, 1e-7, 7.1, -0.3, 1e6}) {
        const double w = AcrossWeight(r * f, r, r.Length());
        EXPECT_TRUE(std::isfinite(w)) << f;
        EXPECT_NEAR(w, 0, 1e-6 * std::fabs(f)) << f;
    }
    EXPECT_EQ(AcrossWeight({0, 0, 0}, r, r.Length()), 0);
    EXPECT_NEAR(AcrossWeight({0, 10, 0}, {1, 0, 0}, 1), 10, 1e-12);
    EXPECT_NEAR(AcrossWeight({10 * std::cos(kComputePi / 6), 10 * std::sin(kComputePi / 6), 0}, {2, 0, 0}, 2), 5,
                1e-12);
}

} // namespace
} // namespace vl
