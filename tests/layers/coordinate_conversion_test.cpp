// Gauss-Krüger <-> WGS84: the worked values of the calculator, and agreement with PROJ (cs2cs) over a
// grid of points covering Slovenia, both ways, with and without the zone prefix.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

#include "core/text/number.h"
#include "layers/coordinate_conversion.h"
#include "layers/line_text.h"
#include "run_tool.h"

using namespace vl;
using namespace vl::layers;

TEST(CoordinateConversion, WorkedValues) {
    const auto w = GkToWgs(5463190, 5103869, true);
    ASSERT_TRUE(w);
    EXPECT_NEAR(w->lon, 14.519299, 5e-7);
    EXPECT_NEAR(w->lat, 46.077984, 5e-7);
    const DegreesMinutesSeconds lo = SplitDegrees(w->lon), la = SplitDegrees(w->lat);
    EXPECT_EQ(lo.degrees, 14);
    EXPECT_EQ(lo.minutes, 31);
    EXPECT_NEAR(lo.seconds, 9.4766, 1e-4);
    EXPECT_EQ(la.degrees, 46);
    EXPECT_EQ(la.minutes, 4);
    EXPECT_NEAR(la.seconds, 40.7427, 1e-4);

    // Back: 5463190.22 and 5103869.21 before the floor.
    const auto gy = EvaluateCoordinatePolynomial(w->lon, w->lat, Polynomial::lon);
    const auto gx = EvaluateCoordinatePolynomial(w->lon, w->lat, Polynomial::lat);
    EXPECT_NEAR(*gy, 5463190.22, 0.01);
    EXPECT_NEAR(*gx, 5103869.21, 0.01);
    const auto g = WgsToGk(w->lon, w->lat, true);
    EXPECT_EQ(g->y, 5463190);
    EXPECT_EQ(g->x, 5103869);
    const auto plain = WgsToGk(w->lon, w->lat, false);
    EXPECT_EQ(plain->y, 463190);
    EXPECT_EQ(plain->x, 103869);
    const auto same = GkToWgs(463190, 103869, false);
    EXPECT_EQ(same->lon, w->lon);

    // Offsets are added before one direction and subtracted after the other.
    const GkOffsets off = ReadGkOffsets("100", "-50");
    const auto shifted = GkToWgs(5463190, 5103869, true, off);
    EXPECT_NEAR(shifted->lon, 14.520596, 5e-7);
    EXPECT_NEAR(shifted->lat, 46.077540, 5e-7);
    const auto back = WgsToGk(shifted->lon, shifted->lat, true, off);
    EXPECT_EQ(back->y, 5463190);
    EXPECT_EQ(back->x, 5103869);

    // Three decimals of a degree lose metres: 14.519 / 46.078 come back as 5463167 / 5103871.
    const auto coarse = WgsToGk(14.519, 46.078, true);
    EXPECT_EQ(coarse->y, 5463167);
    EXPECT_EQ(coarse->x, 5103871);
    EXPECT_EQ(JoinDegrees("14", "31", "9.48"), 14 + 31 / 60.0 + 9.48 / 3600);
    const auto joined = WgsToGk(JoinDegrees("14", "31", "9.48"), JoinDegrees("46", "4", "40.74"), true);
    EXPECT_EQ(joined->y, 5463190);
    EXPECT_EQ(joined->x, 5103869);

    const auto origin = GkToWgs(0, 0, true);
    EXPECT_NEAR(origin->lon, -55.965794, 1e-9);
    EXPECT_NEAR(origin->lat, -7.1414949, 1e-9);
    const auto zero = WgsToGk(0, 0, true);
    EXPECT_EQ(zero->y, 3827339);
    EXPECT_EQ(zero->x, -30063);

    const DegreesMinutesSeconds neg = SplitDegrees(-15.5);
    EXPECT_EQ(neg.degrees, -16);
    EXPECT_EQ(neg.minutes, 30);
    EXPECT_EQ(neg.seconds, 0);

    // Overflow is a failure, never a number.
    EXPECT_FALSE(GkToWgs(1e100, 1e100, true));
    EXPECT_FALSE(EvaluateCoordinatePolynomial(1, 1, Polynomial::y, ReadGkOffsets("1e400", "0")));

    // The GPX import's form: degrees with "," or ".", GK without the prefix.
    std::string lonText = DegreesText(w->lon, 3);
    lonText.replace(lonText.find('.'), 1, ",");
    const auto gpx = WgsTextToGk(lonText, DegreesText(w->lat, 3));
    ASSERT_TRUE(gpx);
    EXPECT_EQ(gpx->y, "463190");
    EXPECT_EQ(gpx->x, "103869");
    EXPECT_EQ(DegreesText(14.519299123456, 3), "14.51929912");
}

namespace {

struct Pair {
    double a, b;
};

std::vector<Pair> Cs2cs(const std::string& args, const std::vector<Pair>& in) {
    std::string input;
    for (const Pair& p : in) input += text::PlainNumber(p.a) + " " + text::PlainNumber(p.b) + "\n";
    const std::string file = (std::filesystem::temp_directory_path() / ("votlinarji_cs2cs_" + std::to_string(::getpid()) + ".txt")).string();
    FILE* f = fopen(file.c_str(), "wb");
    fwrite(input.data(), 1, input.size(), f);
    fclose(f);
    int status = -1;
    const std::string out = RunTool("cs2cs -f %.9f " + args + " < " + file, &status);
    EXPECT_EQ(status, 0) << "cs2cs (proj-bin) is needed";
    std::vector<Pair> res;
    for (std::string_view line : SplitAnyLines(out)) {
        const auto f2 = BlankFields(line);
        if (f2.size() >= 2) res.push_back({text::NumericValue(f2[0]), text::NumericValue(f2[1])});
    }
    return res;
}

constexpr const char* kTmercPrefix =
    "+proj=tmerc +lat_0=0 +lon_0=15 +k=0.9999 +x_0=5500000 +y_0=0 +ellps=bessel "
    "+towgs84=476.08,125.947,417.81,4.610862,2.388137,-11.942335,9.896638 +units=m";

} // namespace

// Over Slovenia the polynomials agree with PROJ's default transformation within 2 m both ways. The
// points stay inside the area where PROJ uses "MGI 1901 to WGS 84 (16)" (13.38-16.61 E, 45.42-46.88 N);
// beyond it PROJ falls back to a Balkan-wide transformation that is metres away from both.
TEST(CoordinateConversion, AgreesWithProjOverSlovenia) {
    std::vector<Pair> gk; // prefix-less GK-Y, GK-X
    for (double y = 390000; y <= 610000; y += 20000)
        for (double x = 45000; x <= 180000; x += 15000) gk.push_back({y, x});
    const std::vector<Pair> ll = Cs2cs("EPSG:3912 EPSG:4326", gk); // -> lat lon
    ASSERT_EQ(ll.size(), gk.size());
    double worst = 0;
    for (std::size_t i = 0; i < gk.size(); ++i) {
        const auto w = GkToWgs(gk[i].a, gk[i].b, false);
        ASSERT_TRUE(w);
        const double dn = (w->lat - ll[i].a) * 111320;
        const double de = (w->lon - ll[i].b) * 111320 * std::cos(ll[i].a * M_PI / 180);
        worst = std::max(worst, std::hypot(dn, de));
    }
    EXPECT_LT(worst, 2.0);
    RecordProperty("gk_to_wgs_worst_m", text::PlainNumber(worst));

    std::vector<Pair> latlon;
    for (double lat = 45.45; lat <= 46.85; lat += 0.1)
        for (double lon = 13.4; lon <= 16.6; lon += 0.2) latlon.push_back({lat, lon});
    const std::vector<Pair> back = Cs2cs("EPSG:4326 EPSG:3912", latlon); // -> GK-Y GK-X
    ASSERT_EQ(back.size(), latlon.size());
    double worstBack = 0;
    for (std::size_t i = 0; i < latlon.size(); ++i) {
        const auto g = WgsToGk(latlon[i].b, latlon[i].a, false);
        ASSERT_TRUE(g);
        worstBack = std::max(worstBack, std::hypot(g->y - back[i].a, g->x - back[i].b));
    }
    EXPECT_LT(worstBack, 2.0);

    // The form with the zone prefix 5 (5,500,000 false easting, GK-X with its 5).
    std::vector<Pair> prefixed;
    for (const Pair& p : gk) prefixed.push_back({p.a + 5000000, p.b + 5000000});
    const std::vector<Pair> ll2 = Cs2cs(std::string(kTmercPrefix) + " +to +proj=longlat +datum=WGS84", prefixed);
    ASSERT_EQ(ll2.size(), prefixed.size());
    double worstPrefix = 0;
    for (std::size_t i = 0; i < prefixed.size(); ++i) {
        const auto w = GkToWgs(prefixed[i].a, prefixed[i].b, true);
        const double de = (w->lon - ll2[i].a) * 111320 * std::cos(ll2[i].b * M_PI / 180);
        const double dn = (w->lat - ll2[i].b) * 111320;
        worstPrefix = std::max(worstPrefix, std::hypot(de, dn));
    }
    EXPECT_LT(worstPrefix, 2.0);
    std::printf("largest difference to cs2cs: GK->WGS %.3f m, WGS->GK %.3f m, prefixed %.3f m\n", worst, worstBack,
                worstPrefix);
}
