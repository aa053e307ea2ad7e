// GPX tracks: files written by GDAL and by GPSBabel, segments, attributes and the conversion seam.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/text/number.h"
#include "exchange/bench_fixture.h"
#include "exchange/exchange_commands.h"
#include "exchange/gpx.h"
#include "support/outside_tools.h"

namespace vl::exchange {
namespace {

using vl::testing::ExchangeBench;
using vl::testing::RunCapture;

// Imported values are kept as text; comparing them as numbers leaves their spelling out of the
// checks.
double N(const std::string& s) { return text::NumericValue(s); }

// Three points: east of the first by 0.001 degrees and 9.5 m up, then north by 0.001 and 5 m down.
void CheckThreePoints(const ImportedSurvey& s) {
    // The fixed point is the first track point, with longitude in fixx, latitude in fixz and
    // elevation in fixy. Swapping the last two would put the height on the map plane.
    EXPECT_EQ(s.fixt, "1");
    EXPECT_DOUBLE_EQ(N(s.fixx), 14.5);
    EXPECT_DOUBLE_EQ(N(s.fixz), 46.05);
    EXPECT_DOUBLE_EQ(N(s.fixy), 300.5);
    ASSERT_EQ(s.shots.size(), 2u);
    EXPECT_EQ(s.shots[0].shotfrom, "1");
    EXPECT_EQ(s.shots[0].shotto, "2");
    EXPECT_EQ(s.shots[1].shotto, "3");
    // Without a conversion the horizontal part stays in degrees while the height is in metres, and
    // the length mixes them: sqrt(0.001² + 9.5²), just over 9.5. The same mix makes the
    // inclinations nearly vertical, about 89.99 here and -89.99 for the second shot.
    EXPECT_NEAR(N(s.shots[0].shotlength), std::sqrt(1e-6 + 9.5 * 9.5), 1e-9);
    EXPECT_NEAR(N(s.shots[0].shotazimuth), 90, 1e-9);
    EXPECT_NEAR(N(s.shots[0].shotinclination), std::atan(9.5 / 0.001) * 180 / M_PI, 1e-6);
    EXPECT_NEAR(N(s.shots[1].shotazimuth), 0, 1e-9);
    EXPECT_NEAR(N(s.shots[1].shotlength), std::sqrt(1e-6 + 25), 1e-9);
    EXPECT_LT(N(s.shots[1].shotinclination), -89.9);
}

TEST(Gpx, TrackWrittenByGdal) {
    ExchangeBench b;
    const std::string src = b.Write("line.geojson",
                                    "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\","
                                    "\"properties\":{\"name\":\"t\"},\"geometry\":{\"type\":\"LineString\","
                                    "\"coordinates\":[[14.5,46.05,300.5],[14.501,46.05,310],[14.501,46.051,305]]}}]}");
    const std::string gpx = b.Path("gdal.gpx");
    // By default ogr2ogr writes a line as a GPX route. The layer option makes it a track, whose
    // trkpt elements are what ReadGpx looks for. The test needs ogr2ogr installed.
    const auto run = RunCapture({"ogr2ogr", "-f", "GPX", gpx, src, "-lco", "FORCE_GPX_TRACK=YES"});
    ASSERT_EQ(run.status, 0) << run.out;
    // A null conversion leaves the coordinates in degrees, as CheckThreePoints expects.
    const ImportResult r = ReadGpx(b.Read(gpx), nullptr);
    ASSERT_EQ(r.surveys.size(), 1u);
    CheckThreePoints(r.surveys[0]);
}

TEST(Gpx, TrackWrittenByGpsBabelThroughTheImportCommand) {
    ExchangeBench b;
    const std::string csv = b.Write("p.csv", "lat,lon,alt,utc_d,utc_t\n46.05,14.5,300.5,2020/01/02,10:00:00\n"
                                             "46.05,14.501,310,2020/01/02,10:00:05\n"
                                             "46.051,14.501,305,2020/01/02,10:00:09\n");
    const std::string gpx = b.Path("babel.gpx");
    // The transform filter turns the waypoints read from the CSV into a track, and "del" drops the
    // waypoints. The times in the CSV are needed for the shot note checked further down.
    const auto run =
        RunCapture({"gpsbabel", "-i", "unicsv", "-f", csv, "-x", "transform,trk=wpt,del", "-o", "gpx", "-F", gpx});
    ASSERT_EQ(run.status, 0) << run.out;
    CheckThreePoints(ReadGpx(b.Read(gpx), nullptr).surveys.at(0));

    // The same file now goes through the dialog and the store, which adds what the reader alone
    // does not show: the object's path, its status and the note.
    b.Choose(gpx);
    ObjImGpx(b.ws);
    ASSERT_EQ(b.ws.store.objectcount(), 1);
    const SurveyObject& o = b.Last();
    EXPECT_EQ(o.shotcount(), 2);
    // A shot's note is the time of the point it ends at: shot 2 runs from point 2 to point 3,
    // recorded at 10:00:09.
    EXPECT_EQ(o.shot(2).shotnote, "2020-01-02T10:00:09Z");
    EXPECT_EQ(o.shotstatus, "22");
    EXPECT_EQ(o.objectpath, gpx);
    // No calculator yet: no question about the conversion.
    EXPECT_TRUE(b.prompter.shown.empty());
    EXPECT_EQ(b.prompter.beeps, 1);
}

TEST(Gpx, SegmentsAttributesAndMetadata) {
    // The text mixes spellings a reader has to accept: attribute names in any case, single and
    // double quotes, a line break between attributes, and elevation and time as attributes or as
    // child elements.
    const std::string text =
        "<gpx><metadata><author><name>me</name></author><desc> Cave walk </desc></metadata>"
        "<trk><trkseg><trkpt LON='14' Lat=\"46\" ele=\"100\" time=\"t0\"/></trkseg>"
        "<trkseg>\n<trkpt lat=\"46\"\nlon=\"14.001\"><ele>110</ele><time>t1</time></trkpt>"
        "<trkpt lon=\"14.002\"></trkpt>"                        // no lat: skipped
        "<ele>120</ele>"                                          // applies to the point before
        "<trkpt lat=\"46\" lon=\"14.002\"/></trkseg><trkseg><trkpt lat=\"46\" lon=\"14.003\"/>"
        "</trkseg></trk></gpx>";
    const ImportResult r = ReadGpx(text, nullptr);
    const ImportedSurvey& s = r.surveys.at(0);
    // The name comes from the author element, as the track itself has none; the description loses
    // its outer blanks.
    EXPECT_EQ(*s.name, "me");
    EXPECT_EQ(s.comment, "Cave walk");
    EXPECT_EQ(s.fixx, "14");
    EXPECT_EQ(s.fixy, "100");
    // Four points have both coordinates and make three shots. The point without a latitude neither
    // becomes a station nor breaks the chain.
    ASSERT_EQ(s.shots.size(), 3u);
    // The second segment began when only one point existed: its first shot is not hidden.
    EXPECT_EQ(s.shots[0].shotswitches, std::string(23, '\xFF'));
    EXPECT_EQ(s.shots[0].shotnote, "t1");
    // The late <ele>120</ele> replaced the 110 of the second point, and the third point has no
    // elevation and counts as 0. The shot therefore drops 120 over 0.001 degrees.
    EXPECT_NEAR(N(s.shots[1].shotinclination), 0 - std::atan(120 / 0.001) * 180 / M_PI, 1e-6);
    // This shot joins the end of the second segment to the start of the third, so its first two
    // switches are set to \x01 and the third keeps \xFF.
    EXPECT_EQ(s.shots[2].shotswitches.substr(0, 3), std::string("\x01\x01\xFF"));
}

TEST(Gpx, ZeroAndOnePoint) {
    ImportResult r = ReadGpx("<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>", nullptr);
    EXPECT_EQ(r.surveys[0].fixt, "1");
    EXPECT_TRUE(r.surveys[0].shots.empty());
    // No track point: no object at all, and the user is told (it was an empty object and a beep).
    r = ReadGpx("<gpx></gpx>", nullptr);
    EXPECT_EQ(r.failure, ImportFailure::NotStandard);
    EXPECT_EQ(r.message, "V datoteki ni nobene točke sledi. Uvoz je prekinjen.");
    EXPECT_TRUE(r.surveys.empty());
    // Points are found without any gpx, trk or trkseg around them. Two equal points still make a
    // shot of length 0; with no horizontal distance its inclination is 90 and its azimuth 0.
    r = ReadGpx("<trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"1\" lon=\"2\"/>", nullptr);
    ASSERT_EQ(r.surveys[0].shots.size(), 1u);
    EXPECT_EQ(r.surveys[0].shots[0].shotlength, "0");
    EXPECT_EQ(r.surveys[0].shots[0].shotinclination, "90");
    EXPECT_EQ(r.surveys[0].shots[0].shotazimuth, "0");
}

TEST(Gpx, ConversionSeam) {
    ExchangeBench b;
    int calls = 0;
    b.ws.exchange.toGaussKruger = [&calls](std::string_view lon, std::string_view lat, std::string& e,
                                           std::string& n) {
        ++calls;
        e = text::PlainNumber(text::NumericValue(lon) * 1000);
        n = text::PlainNumber(text::NumericValue(lat) * 1000);
        return true;
    };
    const std::string gpx = b.Write("w.gpx", "<trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"1\" lon=\"3\"/>");
    b.Choose(gpx);
    b.prompter.answers.push_back(kAnswerYes);
    ObjImGpx(b.ws);
    // One call for each point.
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(b.prompter.shown.size(), 1u);
    EXPECT_EQ(b.prompter.shown[0].text, "Pretvorim WGS84 koordinate v metre?");
    EXPECT_EQ(b.Last().fixx, "2000");
    EXPECT_EQ(b.Last().shot(1).shotlength, "1000");
    b.Choose(gpx);
    b.prompter.answers.push_back(kAnswerNo);
    ObjImGpx(b.ws);
    // After "No" the function is not called again, and the new object keeps its longitude of 2
    // degrees.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(b.Last().fixx, "2");
}

// The conversion is handed the degrees as the file writes them where they are one number, and the
// number alone where its unit (degrees) follows it; a point in another unit is refused before any
// conversion, naming its line and text.
TEST(Gpx, TheConversionTakesTheDegreesWithoutTheirUnit) {
    std::vector<std::string> handed;
    GaussKrugerConversion convert = [&handed](std::string_view lon, std::string_view lat, std::string& e,
                                              std::string& n) {
        handed.push_back(std::string(lon) + " " + std::string(lat));
        // The comma reaches the conversion unchanged, so it must be read as a decimal point here:
        // "46,05" gives 46050.
        e = text::PlainNumber(text::NumericValue(lon, {.commaIsPoint = true}) * 1000);
        n = text::PlainNumber(text::NumericValue(lat, {.commaIsPoint = true}) * 1000);
        return true;
    };
    const ImportResult r = ReadGpx("<trkpt lat=\"46,05\" lon=\"14.5\u00B0\"/>\n<trkpt lat=\"46.06stopinj\" lon=\"14.5\"/>",
                                   &convert);
    // Longitude comes first in each entry. The degree sign and the word "stopinj" are gone, while
    // the comma in "46,05" is kept.
    EXPECT_EQ(handed, (std::vector<std::string>{"14.5 46,05", "14.5 46.06"}));
    ASSERT_EQ(r.surveys.size(), 1u);
    EXPECT_EQ(r.surveys[0].fixx, "14500");
    EXPECT_EQ(r.surveys[0].fixz, "46050");
    handed.clear();
    const ImportResult refused = ReadGpx("<trkpt lat=\"46.05\" lon=\"14.5\"/>\n<trkpt lat=\"46.06g\" lon=\"14.5\"/>",
                                         &convert);
    EXPECT_EQ(refused.failure, ImportFailure::NotANumber);
    EXPECT_EQ(refused.line, 2u);
    EXPECT_EQ(refused.text, "46.06g");
    // The first point had already been handed over when the second was refused, so the list holds
    // that one entry and nothing of "46.06g".
    EXPECT_EQ(handed, (std::vector<std::string>{"14.5 46.05"}));
}

} // namespace
} // namespace vl::exchange
