// Loop closing checked against Survex's least-squares adjustment. In a loop of equal-length shots
// whose errors are equally likely in every direction (tape SD = length x compass SD = length x clino
// SD, the angles in radians), least squares moves every leg by the same share of the misclosure, which
// is what the even weighting does, and, the lengths being equal, the by-length weighting too.

#include <gtest/gtest.h>

#include <cmath>

#include "correction_fixture.h"
#include "support/survex.h"

namespace vl::testing {
namespace {

constexpr int kLegs = 8;
constexpr double kLength = 10;
constexpr double kAngleSd = 0.01; // radians
constexpr double kScale = 100;    // Survex positions in centimetres: hand it the survey 100 times larger
const double kPerturbation[kLegs] = {0.4, -0.3, 0.2, 0.5, -0.6, 0.1, 0.3, -0.2}; // degrees

std::string Station(int i) {
    return "s" + std::to_string(i % kLegs);
}

std::string Azimuth(int leg) {
    return text::PlainNumber(45.0 * leg + kPerturbation[leg]);
}

std::string RingSvx() {
    const std::string angleSd = text::PlainNumber(kAngleSd * 180 / 3.141592653589793);
    std::string svx = "*case preserve\n*fix s0 0 0 0\n";
    svx += "*sd tape " + text::PlainNumber(kLength * kScale * kAngleSd) + " metres\n";
    svx += "*sd compass " + angleSd + " degrees\n";
    svx += "*sd clino " + angleSd + " degrees\n";
    svx += "*data normal from to tape compass clino\n";
    for (int leg = 0; leg < kLegs; ++leg)
        svx += Station(leg) + " " + Station(leg + 1) + " " + text::PlainNumber(kLength * kScale) + " " +
               Azimuth(leg) + " 0\n";
    return svx;
}

TEST(LoopClosingAgainstSurvex, EvenAndByLengthMatchLeastSquares) {
    std::string error;
    const auto survex = SurvexPositions(RingSvx(), kScale, error);
    ASSERT_EQ(survex.size(), static_cast<std::size_t>(kLegs)) << error;

    for (const char* word : {"zankaenakomerno", "zankadolzine"}) {
        SCOPED_TRACE(word);
        CorrectionBench b;
        std::vector<Row> rows;
        for (int leg = 0; leg < kLegs; ++leg)
            rows.push_back({Station(leg), Station(leg + 1), text::PlainNumber(kLength), Azimuth(leg), "0"});
        b.AddObject(rows);
        ASSERT_TRUE(b.SelectRingLoop(1, kLegs));
        const Vec3 gap = b.End(b.ws.correction.glavaw) - b.End(b.ws.correction.repw);
        ASSERT_GT(gap.Length(), 0.01); // a real misclosure, centimetres
        ASSERT_EQ(b.Apply(word), CorrectionOutcome::kApplied);

        for (int leg = 0; leg < kLegs; ++leg) {
            // Each station at the from-end of its leg; the fixed station s0 is our origin too.
            const Vec3 ours = b.End(leg + 1);
            const SurvexPosition& theirs = survex.at(Station(leg));
            EXPECT_NEAR(ours.x, theirs.east, 1e-3) << Station(leg);
            EXPECT_NEAR(ours.z, theirs.north, 1e-3) << Station(leg);
            EXPECT_NEAR(ours.y, theirs.up, 1e-3) << Station(leg);
        }
        // Without the correction the stations are centimetres away from the adjusted ones.
        CorrectionBench raw;
        raw.AddObject(rows);
        double worst = 0;
        for (int leg = 0; leg < kLegs; ++leg) {
            const Vec3 p = raw.End(leg + 1);
            const SurvexPosition& t = survex.at(Station(leg));
            worst = std::max(worst, std::hypot(p.x - t.east, p.z - t.north));
        }
        EXPECT_GT(worst, 0.005);
    }
}

} // namespace
} // namespace vl::testing
