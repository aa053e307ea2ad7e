// Compass and On Station files: the writers, the readers, real files of other programs and cavern.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>

#include "core/compute/compute.h"
#include "core/compute/placement.h"
#include "core/text/number.h"
#include "exchange/bench_fixture.h"
#include "exchange/compass.h"
#include "exchange/exchange_commands.h"
#include "exchange/onstation.h"
#include "support/outside_tools.h"
#include "exchange/exchange_state.h"

namespace vl::exchange {
namespace {

using vl::testing::ExchangeBench;
using vl::testing::PeerData;
using vl::testing::RunCapture;

// East, north and height, the order in which a .pos file lists them; the workspace keeps north in
// z and height in y.
struct Pos {
    double e, n, h;
};

// Station positions (east, north, height) of every computed object, placed through their links.
std::map<std::string, Pos> OurPositions(const Workspace& ws, double scale = 1) {
    // Gives one position per station name. Each computed end gets the offset of its object, and
    // the scale is applied after that, so it acts on the offset too.
    std::map<std::string, Pos> out;
    const PlacementOffsets off = ComputePlacementOffsets(ws);
    for (int i = 1; i <= ws.store.objectcount(); ++i) {
        const SurveyObject& o = ws.store.object(i);
        const auto idx = static_cast<std::size_t>(i);
        for (int k = 1; k <= o.shotcount(); ++k) {
            // Shots with status '0' have no computed ends to compare. A status string shorter than
            // the shot list does not hide the remaining shots; the length test also keeps the
            // index inside the string.
            if (k <= static_cast<int>(o.shotstatus.size()) && o.shotstatus[static_cast<std::size_t>(k - 1)] == '0')
                continue;
            const Shot& s = o.shot(k);
            // try_emplace keeps the first position found for a name. A station that ties two
            // objects is therefore reported from the lower-numbered one, and a later differing
            // value is not noticed here.
            out.try_emplace(s.shotfrom, Pos{(s.endx1 + off.x[idx]) * scale, (s.endz1 + off.z[idx]) * scale,
                                            (s.endy1 + off.y[idx]) * scale});
            out.try_emplace(s.shotto, Pos{(s.endx2 + off.x[idx]) * scale, (s.endz2 + off.z[idx]) * scale,
                                          (s.endy2 + off.y[idx]) * scale});
        }
    }
    return out;
}

// Reads the rows "( east, north, height ) name" of a Survex .pos file. The pattern wants three
// numbers, so a heading line with words between the brackets is passed over. If a name occurs
// twice, the last row counts.
std::map<std::string, Pos> ReadPos(const std::string& text) {
    std::map<std::string, Pos> out;
    static const std::regex row(R"(\(\s*(-?[0-9.]+),\s*(-?[0-9.]+),\s*(-?[0-9.]+)\s*\)\s*(\S+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it)
        out[(*it)[4]] = Pos{text::NumericValue((*it)[1].str()), text::NumericValue((*it)[2].str()),
                            text::NumericValue((*it)[3].str())};
    return out;
}

// Every station of `expected` matches ours within `tolerance` after both are shifted to `origin`.
void ExpectSamePositions(const std::map<std::string, Pos>& ours, const std::map<std::string, Pos>& expected,
                         const std::string& origin, double tolerance) {
    // Both sides must know the origin, because the at() calls below would throw otherwise.
    ASSERT_TRUE(ours.count(origin) && expected.count(origin)) << origin;
    const Pos o1 = ours.at(origin), o2 = expected.at(origin);
    ASSERT_FALSE(expected.empty());
    // Walks the expected stations only: one that we have in addition does not fail the test, one
    // that we lack does.
    for (const auto& [name, p] : expected) {
        std::string key = name;
        const auto dot = key.rfind('.');
        // Survex puts survey names in front of a station, separated by dots. The full name is
        // tried first, then the part after the last dot: "cave.a.P1" is looked up as "P1" if ours
        // has no such key.
        if (!ours.count(key) && dot != std::string::npos) key = key.substr(dot + 1);
        ASSERT_TRUE(ours.count(key)) << name;
        const Pos q = ours.at(key);
        // Differences from the origin are compared, so it does not matter where each program puts
        // its zero point.
        EXPECT_NEAR(q.e - o1.e, p.e - o2.e, tolerance) << name;
        EXPECT_NEAR(q.n - o1.n, p.n - o2.n, tolerance) << name;
        EXPECT_NEAR(q.h - o1.h, p.h - o2.h, tolerance) << name;
    }
}

TEST(Compass, GoldenShotLineAndBlock) {
    SurveyStore store;
    store.ResizeObjectArrays(10, 1, "Preserve");
    SurveyObject& o = store.object(1);
    o.objectname = "Glavni rov";
    // Holds the two things that must not reach the file as they are: the semicolon is written as a
    // colon and the line break as two backslashes, which keeps the comment on its single header
    // line.
    o.objectcomment = "a;b\r\nc";
    o.declination = -2.5;
    Shot& s = o.shots.emplace_back();
    s.shotfrom = "A1";
    s.shotto = "A2";
    s.shotlength = "10";
    s.shotazimuth = "123.45";
    s.shotinclination = "-5";
    s.left1 = "1";
    s.up1 = "2";
    s.down1 = ".5";
    s.right1 = "3";
    s.shotnote = "x";
    Shot& t = o.shots.emplace_back();
    // Columns are separated by blanks, so a blank inside a name has to become "_" or it would read
    // as two names.
    t.shotfrom = "A 2";
    t.shotto = "A3";
    // Halfway between two hundredths; the check below looks at "1.0" alone and leaves open which
    // way the last digit is rounded.
    t.shotlength = "1.005";
    const std::string file = WriteCompass(store, {1}, "jama1", 1);
    // rfind with start position 0 can match at the very beginning only, so this is a "starts with"
    // test that does not search the whole file.
    EXPECT_EQ(file.rfind("jama1\r\nSURVEY NAME: Glavni rov\r\nSURVEY DATE: 1 1 2000  COMMENT:a:b\\\\c\r\n"
                         "SURVEY TEAM:\r\n?\r\nDECLINATION:    -2.5  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 "
                         "0.00 0.00\r\n\r\n          FROM      TO        LENGTH    BEARING   INC       LEFT      UP "
                         "       DOWN      RIGHT     FLAGS     COMMENTS\r\n\r\n",
                         0),
              0u);
    const std::string golden = "           A1       A2        10.00     123.45    -5.00     1.00      2.00      "
                               "0.50      3.00                x";
    // Guards the expected text itself: it is split over two source lines, and a lost blank would
    // otherwise look like a writer error.
    ASSERT_EQ(golden.size(), 111u);
    EXPECT_NE(file.find("\r\n" + golden + "\r\n"), std::string::npos);
    // Missing passage dimensions are written as Compass writes them.
    EXPECT_NE(file.find("\r\n           A_2      A3        1.0"), std::string::npos);
    // A missing azimuth or inclination is written as 0.00, but a missing passage dimension as
    // -9999.00, which keeps it apart from a wall at distance zero.
    EXPECT_NE(file.find("0.00      0.00      -9999.00  -9999.00  -9999.00  -9999.00 "), std::string::npos);
    // A form feed closes the survey and the byte 1A ends the file.
    EXPECT_EQ(file.substr(file.size() - 4), "\x0C\r\n\x1A");
    // Converted to feet.
    EXPECT_NE(WriteCompass(store, {1}, "j", 1 * 3.28083989501312).find("32.81     123.45"), std::string::npos);
    // Without objects not even the cave name is written, just the end mark.
    EXPECT_EQ(WriteCompass(store, {}, "j", 1), "\x1A");
}

TEST(Compass, RoundTripAndReaderCases) {
    SurveyStore store;
    store.ResizeObjectArrays(10, 1, "Preserve");
    SurveyObject& o = store.object(1);
    o.objectname = "Rov";
    o.objectcomment = "one line";
    o.declination = 2;
    for (int k = 1; k <= 3; ++k) {
        Shot& s = o.shots.emplace_back();
        s.shotfrom = "A" + std::to_string(k);
        s.shotto = "A" + std::to_string(k + 1);
        s.shotlength = "10";
        s.shotazimuth = "123.5";
        s.shotinclination = "-5";
        s.left1 = k == 2 ? "" : "1";
        s.shotnote = k == 3 ? "big room" : "";
    }
    // Written in feet and read back into metres. The file has two decimals, so 10 m become 32.81
    // ft and return as 32.81 * 0.3048 = 10.000488, not as 10.
    const ImportResult r = ReadCompass(WriteCompass(store, {1}, "cave", 3.28083989501312), 0.3048);
    ASSERT_EQ(r.failure, ImportFailure::None);
    ASSERT_EQ(r.surveys.size(), 1u);
    const ImportedSurvey& s = r.surveys[0];
    EXPECT_EQ(*s.name, "Rov");
    EXPECT_EQ(s.comment, "one line");
    EXPECT_EQ(ImportedDeclination(s.declination), 2);
    ASSERT_EQ(s.shots.size(), 3u);
    EXPECT_EQ(s.shots[0].shotlength, "10.000488");
    EXPECT_EQ(s.shots[0].shotazimuth, "123.50");
    // The second shot had no left dimension. Its -9999.00 must come back as an empty text, not as
    // a converted number.
    EXPECT_EQ(s.shots[1].left1, "");
    EXPECT_EQ(s.shots[2].shotnote, "room");
    // Missing survey team: never complete.
    EXPECT_EQ(ReadCompass("c\nSURVEY NAME: x\nDECLINATION: 1\nFROM TO\n\x0C\n", 1).failure, ImportFailure::NotStandard);
    // No form feed at the end of a survey.
    EXPECT_EQ(ReadCompass("c\nSURVEY TEAM:\nDECLINATION: 1\nFROM TO\nA B 1 2 3\n", 1).failure,
              ImportFailure::NotStandard);
    // Many blank lines between surveys are skipped.
    std::string two = "c\nSURVEY TEAM:\nDECLINATION: 1\nFROM\nA B 1 2 3\n\x0C\n";
    // The right side is built from the old value before it is appended, so the text becomes
    // survey, 300 blank lines, survey. These small files end their lines with a bare line feed,
    // which the reader takes as well.
    two += std::string(300, '\n') + two;
    EXPECT_EQ(ReadCompass(two, 1).surveys.size(), 2u);
}

TEST(Compass, EveryPeerFileImportsWithoutCrashing) {
    VL_REQUIRE_PEER_DATA();
    const auto dir = PeerData() / "compass";
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.path().extension() != ".dat") continue;
        ++files;
        // A new workspace for each file, so that objects or messages of one cannot make up for
        // another.
        ExchangeBench b;
        b.Choose(e.path().string());
        ObjImCompass(b.ws);
        // Either objects or one clear message; never a half-made import.
        if (b.ws.store.objectcount() == 0) {
            EXPECT_FALSE(b.prompter.shown.empty()) << e.path();
        }
    }
    // Without a lower bound the test would pass on an empty folder, with the loop never checking
    // anything.
    EXPECT_GE(files, 10);
}

// cavern reads every length of a .dat file in feet, whatever its format code says (lrud.pos too).
TEST(Compass, PositionsMatchSurvex) {
    VL_REQUIRE_PEER_DATA();
    const auto dir = PeerData() / "compass" / "survex";
    // Each entry gives the file name, the answer to the unit question and the station at which
    // both sets of positions are laid over each other. The .pos file of the same name holds the
    // expected result.
    for (const auto& [name, feet, origin] :
         {std::tuple{"noteam", true, "GX1"}, {"nomeasure", true, "C1"}, {"lrud", true, "AA1"}}) {
        SCOPED_TRACE(name);
        ExchangeBench b;
        b.Choose((dir / (std::string(name) + ".dat")).string());
        // Yes means that the file's lengths are in feet.
        b.prompter.answers.push_back(feet ? kAnswerYes : kAnswerNo);
        ObjImCompass(b.ws);
        ASSERT_GE(b.ws.store.objectcount(), 1);
        ExpectSamePositions(OurPositions(b.ws), ReadPos(b.Read((dir / (std::string(name) + ".pos")).string())),
                            origin, 0.01);
    }
}

TEST(Compass, FulfordSurveysLinkedWithNotes) {
    VL_REQUIRE_PEER_DATA();
    ExchangeBench b;
    b.Choose((PeerData() / "compass" / "Fulford.dat").string());
    b.prompter.answers = {kAnswerYes};
    ObjImCompass(b.ws);
    ASSERT_EQ(b.ws.store.objectcount(), 25);
    EXPECT_EQ(b.ws.store.object(1).objectname, "A");
    EXPECT_EQ(b.ws.store.object(1).objectcomment, "Entrance Passage");
    EXPECT_DOUBLE_EQ(b.ws.store.object(1).declination, 11.18);
    EXPECT_EQ(b.ws.store.object(1).shot(4).left1, "");
    int linked = 0, notes = 0;
    // Object 1 has nothing before it to hang on, so counting starts at 2. A link is kept as text
    // in the coordinate fields, and a value that does not parse as one means that the survey was
    // not tied to another.
    for (int i = 2; i <= 25; ++i) linked += ParseLinkString(b.ws.store.object(i).fixx).has_value();
    for (int i = 1; i <= 25; ++i)
        for (const Shot& s : b.ws.store.object(i).shots) notes += !s.shotnote.empty();
    EXPECT_GE(linked, 20);
    EXPECT_GT(notes, 0);
    // The unit question, the notice, then the computation's own remarks on the file's data.
    ASSERT_GE(b.prompter.shown.size(), 2u);
    EXPECT_NE(b.prompter.shown[1].text.find("podobjektov"), std::string::npos);
    // One beep for the import as a whole, not one for each of the 25 surveys.
    EXPECT_EQ(b.prompter.beeps, 1);
}

// A random network exported in feet, computed by cavern, gives our positions.
TEST(Compass, CavernReadsOurExport) {
    ExchangeBench b;
    // A fixed seed gives the same engine sequence on each run, so a failure can be repeated. The
    // distributions may differ between standard libraries, hence the test relies on no particular
    // numbers.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> len(1, 30), az(0, 360), inc(-60, 60);
    SurveyObject& o = b.AddObject("Mreza", {});
    for (int k = 1; k <= 60; ++k) {
        Shot& s = o.shots.emplace_back();
        // The first three shots form a chain, and later ones start at a random station from P1 to
        // Pk. That station exists already and P(k+1) is new, so the network is one connected tree
        // without loops, and no misclosure has to be spread in the same way by both programs.
        s.shotfrom = "P" + std::to_string(k < 4 ? k : static_cast<int>(rng() % k) + 1);
        s.shotto = "P" + std::to_string(k + 1);
        // Whole hundredths of a foot, so that the file's two decimals carry the length exactly.
        s.shotlength = text::PlainNumber(text::RoundHalfEven(len(rng), 2) * 0.3048);
        s.shotazimuth = text::FixedNumber(az(rng), 2);
        s.shotinclination = text::FixedNumber(inc(rng), 2);
    }
    // Not zero, so that the test also notices when the declination is lost or applied with the
    // wrong sign.
    o.declination = 3.5;
    ComputeObject(b.ws);
    ExportOptions options;
    options.adaptLengths = true; // cavern reads every length in feet
    // Chosen without an extension; the export adds .dat, as the next check relies on.
    b.Choose(b.Path("net"));
    ObjExCompass(b.ws, options);
    const std::string dat = b.Path("net.dat");
    ASSERT_TRUE(std::filesystem::exists(dat));
    // cavern computes the .dat file into a .3d file, and survexport then turns that into the text
    // that ReadPos understands.
    auto run = RunCapture({"cavern", "-q", "--output=" + b.Path("net.3d"), dat});
    ASSERT_EQ(run.status, 0) << run.out;
    run = RunCapture({"survexport", "--pos", b.Path("net.3d"), b.Path("net.pos")});
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string pos = b.Read(b.Path("net.pos"));
    const std::map<std::string, Pos> theirs = ReadPos(pos);
    // 60 shots, each adding one station to the first. A smaller number would mean that rows were
    // not recognised, and the comparison would pass over them silently.
    ASSERT_EQ(theirs.size(), 61u) << pos.substr(0, 400);
    // The .pos file gives hundredths of a metre. The station and the origin can each be off by
    // 0.005 from rounding, together 0.01, and the rest allows for the computation.
    ExpectSamePositions(OurPositions(b.ws), theirs, "P1", 0.011);
}

TEST(OnStation, WriterLines) {
    SurveyStore store;
    store.ResizeObjectArrays(10, 2, "Preserve");
    SurveyObject& o = store.object(1);
    o.objectname = "S";
    o.objectcomment = "a;b\r\nc";
    o.fixt = "A 1";
    // The file wants east, north, height, so the fields are written in the order fixx, fixz, fixy:
    // 100 200 50.
    o.fixx = "100";
    o.fixz = "200";
    o.fixy = "50";
    Shot& s = o.shots.emplace_back();
    s.shotfrom = "A 1";
    s.shotto = "A 2";
    s.shotlength = "10";
    s.shotazimuth = "45";
    s.shotinclination = "-3";
    // The Wall line lists up, down, left, right after the direction of the shot. Up is not set
    // here, so NAN stands in its place and the others keep theirs: "NAN 1 2 3".
    s.down1 = "1";
    s.left1 = "2";
    s.right1 = "3";
    Shot& t = o.shots.emplace_back();
    t.shotfrom = "A 2";
    t.shotto = "A3";
    // With factor 1 the length is written as it was typed, ".5" and not "0.5"; the missing azimuth
    // and inclination become 0.
    t.shotlength = ".5";
    store.object(2).fixt = "L";
    // A link to a station of another object, not coordinates. Such an object must not show up
    // among the constrained stations, which the check for "StationName=L" confirms.
    store.object(2).fixx = store.object(2).fixy = store.object(2).fixz = "@/ABCDE/A3";
    // The null pointer stands for "no surface grid"; the file still gets its surface section, with
    // a placeholder size of 11.
    const std::string f = WriteOnStation(store, {1, 2}, "jama1", 1, nullptr);
    for (const char* line :
         {"FileVersion=2.0\r\nProgram=On Station "
          "3.0a\r\nBegin=Folder\r\nFolderName=jama1\r\nBegin=Survey\r\n",
          "SurveyDescription=a:b\\\\c\r\n", "Shot=A_1 A_2 10 45 -3 NAN NAN ()\r\n",
          "Shot=A_2 A3 .5 0 0 NAN NAN ()\r\n", "Comment=A_1,:\r\n", "Wall=A_1 45 -3 NAN 1 2 3\r\n",
          // The fixed station is named as the shot lines name it.
          "End=Folder\r\nBegin=Constrained Stations\r\nStationName=A_1\r\nConstraintComment=\r\n"
          "StationLocation=100 200 50\r\nEnd=Constrained Stations\r\n",
          "SurfaceGridEntriesNS=11\r\n", "ProprietaryEnd=On Station Editor Settings\r\n"})
        EXPECT_NE(f.find(line), std::string::npos) << line;
    EXPECT_EQ(f.find("StationName=L"), std::string::npos);
    // Empty coordinates are no fixed position either, so the name alone is not enough to list the
    // station.
    store.object(2).fixx = store.object(2).fixy = store.object(2).fixz = "";
    EXPECT_EQ(WriteOnStation(store, {1, 2}, "j", 1, nullptr).find("StationName=L"), std::string::npos);
    // 10 * 0.3048 gives 3.048; the azimuth stays as it is.
    EXPECT_NE(WriteOnStation(store, {1}, "j", 0.3048, nullptr).find("Shot=A_1 A_2 3.048 45"), std::string::npos);
}

TEST(OnStation, RoundTripWithGrid) {
    ExchangeBench b;
    b.AddObject("Prvi", {{"a", "b", "10", "0", "0"}, {"b", "c", "5", "90", "10"}});
    b.Last().fixt = "a";
    b.Last().fixx = "100";
    b.Last().fixz = "200";
    b.Last().fixy = "50";
    b.Last().shot(1).shotnote = "vhod";
    b.Last().shot(2).up1 = "1.5";
    ComputeObject(b.ws);
    // Starts at c, where the first object ends, but carries no link. The link checked at the end
    // can come from the importer alone, which ties surveys by their common station.
    b.AddObject("Drugi", {{"c", "d", "7", "180", "-20"}});
    ComputeObject(b.ws);
    // No cell size and no north edge are given; both follow from the rest. Four columns from 1000
    // to 1030 have three steps of 10, and three rows from 500 then end at 500 + 2 * 10 = 520.
    SurfaceGrid grid;
    grid.west = "1000";
    grid.east = "1030";
    grid.south = "500";
    grid.rows = 3;
    grid.cols = 4;
    // 3 * 4 cells, and an empty text means no height. The file shows such cells as NAN, and they
    // must return empty.
    grid.cells.assign(12, "");
    grid.at(0, 0) = "7.5";
    grid.at(2, 3) = "-1";
    // The callback refers to the local grid, which therefore has to live until the export is done.
    b.ws.exchange.currentSurfaceGrid = [&grid] { return grid; };
    ExportOptions options;
    options.scope = ExportScope::AllObjects;
    b.Choose(b.Path("jama1"));
    b.prompter.answers.push_back(kAnswerYes); // pack the grid
    ObjExOnStat(b.ws, options);
    const std::string path = b.Path("jama1.cdi");
    const std::string text = b.Read(path);
    EXPECT_NE(text.find("SurfaceGridSquareSize=10\r\n"), std::string::npos);
    EXPECT_NE(text.find("SurfaceHeights=7.5 NAN NAN NAN\r\n"), std::string::npos);

    int loads = 0;
    b.ws.exchange.loadSurfaceGrid = [&loads](const SurfaceGrid&) { ++loads; };
    b.Choose(path);
    // No: the lengths are in metres and are taken over unchanged.
    b.prompter.answers.push_back(kAnswerNo);
    // Drops the messages of the export, so the indexes below count those of the import alone.
    b.prompter.shown.clear();
    ObjImOnStat(b.ws);
    // The import appends: the two exported objects are still there as 1 and 2, and their copies
    // are 3 and 4.
    ASSERT_EQ(b.ws.store.objectcount(), 4);
    const SurveyObject& p = b.ws.store.object(3);
    const SurveyObject& q = b.ws.store.object(4);
    EXPECT_EQ(p.objectname, "Prvi");
    EXPECT_EQ(p.fixt, "a");
    EXPECT_EQ(p.fixx, "100");
    EXPECT_EQ(p.shot(1).shotnote, "vhod");
    EXPECT_EQ(p.shot(2).up1, "1.5");
    EXPECT_EQ(p.shot(2).down1, "");
    // The link names the id of the imported first object, not that of the original still in the
    // store.
    EXPECT_EQ(q.fixx, "@/" + p.objectid + "/c");
    EXPECT_EQ(loads, 1);
    ASSERT_TRUE(b.ws.exchange.importedGrid);
    const SurfaceGrid& g = *b.ws.exchange.importedGrid;
    EXPECT_EQ(g.rows, 3);
    EXPECT_EQ(g.cols, 4);
    EXPECT_EQ(g.north, "520");
    EXPECT_EQ(g.east, "1030");
    EXPECT_EQ(g.cellSize, "10");
    // A height read from the file keeps a blank where a minus sign would stand, so 7.5 is " 7.5"
    // while -1 has none.
    EXPECT_EQ(g.at(0, 0), " 7.5");
    EXPECT_EQ(g.at(0, 1), "");
    EXPECT_EQ(g.at(2, 3), "-1");
    // Unit question, then the sub-object notice.
    ASSERT_EQ(b.prompter.shown.size(), 2u);
    EXPECT_NE(b.prompter.shown[0].text.find("objekt ali njegov del"), std::string::npos);
}

// The fixed station of a file that the program's own export wrote, or its earlier writer ("StationName=A 1"
// beside "Shot=A_1 ..."), or On Station ("StationName=A_1"): found under the rule the names are stored by,
// it fixes the survey at its coordinates.
TEST(OnStation, TheFixedStationIsFoundUnderTheRuleOfNames) {
    // A small file with the stations A_1, B and C_, complete up to the end of the folder. Each
    // case adds its own StationName and the section after it.
    const std::string head =
        "Begin=Folder\r\nBegin=Survey\r\nSurveyName=S\r\nLengthUnits=M\r\nBegin=Shots\r\n"
        "Shot=A_1 B 10 90 0 NAN NAN ()\r\nShot=B C_ 5 0 0 NAN NAN ()\r\nEnd=Shots\r\n"
        "End=Comments\r\nEnd=Walls\r\nEnd=Survey\r\nEnd=Folder\r\n";
    // The name in the file and the name expected in the survey. Each "_" becomes a blank and
    // blanks at the ends are dropped, so "C_", "_C" and "C" all mean the station stored as "C".
    const std::pair<const char*, const char*> cases[] = {
        {"A_1", "A 1"}, {"A 1", "A 1"}, {" A_1 ", "A 1"}, {"C", "C"}, {"C_", "C"}, {"_C", "C"}, {"B", "B"},
    };
    for (const auto& [named, fixt] : cases) {
        SCOPED_TRACE(named);
        ExchangeBench b;
        b.Choose(b.Write("s.cdi", head + "StationName=" + named +
                                      "\r\nStationLocation=100 200 50\r\n"
                                      "Begin=SurfaceData\r\n"));
        b.prompter.answers.push_back(kAnswerNo);
        ObjImOnStat(b.ws);
        ASSERT_EQ(b.ws.store.objectcount(), 1);
        const SurveyObject& o = b.ws.store.object(1);
        EXPECT_EQ(o.fixt, fixt);
        EXPECT_EQ(o.fixx, "100");
        EXPECT_EQ(o.fixz, "200");
        EXPECT_EQ(o.fixy, "50");
        // Finding the name is not enough: the station must also come out at its coordinate once
        // the survey is computed.
        EXPECT_EQ(OurPositions(b.ws).at(fixt).e, 100);
    }
    // A name of nothing but "_" names no station.
    ExchangeBench b;
    // "_" turns into a blank and is then trimmed to nothing. The survey keeps the first station of
    // its first shot as the fixed one and gets no coordinates.
    b.Choose(b.Write("s.cdi", head + "StationName=_\r\nStationLocation=100 200 50\r\nBegin=SurfaceData\r\n"));
    b.prompter.answers.push_back(kAnswerNo);
    ObjImOnStat(b.ws);
    ASSERT_EQ(b.ws.store.objectcount(), 1);
    EXPECT_EQ(b.ws.store.object(1).fixt, "A 1");
    EXPECT_EQ(b.ws.store.object(1).fixx, "");
}

// The program's own On Station and Compass exports imported again: the same station names, blanks and
// all, and (On Station, which carries the fixed stations) the same placement; two objects tied by a
// station with a blank are tied again.
TEST(SurveyFormats, OwnExportImportsAgainAsTheSameSurvey) {
    for (const bool onstation : {true, false}) {
        SCOPED_TRACE(onstation ? "On Station" : "Compass");
        ExchangeBench b;
        b.AddObject("Prvi", {{"A 1", "B 2", "10", "90", "0"}, {"B 2", "C 3", "5", "0", "10"}});
        b.Last().fixt = "A 1";
        // A Compass file written here does not carry the fixed station's coordinates. They stay
        // empty in that round, as the positions before and after could not agree otherwise.
        b.Last().fixx = onstation ? "100" : "";
        b.Last().fixz = onstation ? "200" : "";
        b.Last().fixy = onstation ? "50" : "";
        ComputeObject(b.ws);
        // Copied now, since Last() means the second object once that has been added.
        const std::string first = b.Last().objectid;
        b.AddObject("Drugi", {{"C 3", "D 4", "7", "180", "-20"}});
        b.Last().fixt = "C 3";
        b.Last().fixx = b.Last().fixy = b.Last().fixz = BuildLinkString(first, "C 3");
        ComputeObject(b.ws);
        const auto before = OurPositions(b.ws);
        ExportOptions options;
        options.scope = ExportScope::AllObjects;
        b.Choose(b.Path("jama"));
        if (onstation)
            ObjExOnStat(b.ws, options);
        else
            ObjExCompass(b.ws, options);
        while (b.ws.store.objectcount() > 0) b.ws.store.RemoveObject(b.ws.store.objectcount());
        // The store was emptied first, so whatever is found from here on comes from the file. Both
        // exports were given "jama" and added their own extension.
        b.Choose(b.Path(onstation ? "jama.cdi" : "jama.dat"));
        b.prompter.answers.push_back(kAnswerNo);
        if (onstation)
            ObjImOnStat(b.ws);
        else
            ObjImCompass(b.ws);
        ASSERT_EQ(b.ws.store.objectcount(), 2);
        EXPECT_EQ(b.ws.store.object(1).fixt, "A 1");
        EXPECT_EQ(b.ws.store.object(1).fixx, onstation ? "100" : "");
        // The link is built from the id that the object has now, because the importer makes new
        // objects and the old id need not return.
        EXPECT_EQ(b.ws.store.object(2).fixx, BuildLinkString(b.ws.store.object(1).objectid, "C 3"));
        const auto after = OurPositions(b.ws);
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [name, p] : before) {
            ASSERT_TRUE(after.count(name)) << name;
            // Compared exactly, without a tolerance: the lengths and angles chosen here lose
            // nothing in either format.
            EXPECT_EQ(after.at(name).e, p.e) << name;
            EXPECT_EQ(after.at(name).n, p.n) << name;
            EXPECT_EQ(after.at(name).h, p.h) << name;
        }
    }
}

TEST(OnStation, PeerFiles) {
    VL_REQUIRE_PEER_DATA();
    const auto dir = PeerData() / "onstation";
    ExchangeBench b;
    b.Choose((dir / "RATSNEST.cdi").string());
    ObjImOnStat(b.ws);
    ASSERT_EQ(b.ws.store.objectcount(), 4);
    int linked = 0;
    // Objects 2 to 4 must each hang on another one; the first has no predecessor to be tied to.
    for (int i = 2; i <= 4; ++i) linked += ParseLinkString(b.ws.store.object(i).fixx).has_value();
    EXPECT_EQ(linked, 3);
    EXPECT_EQ(b.ws.store.object(1).declination, 20);
    EXPECT_FALSE(b.ws.exchange.importedGrid); // a 0 × 0 grid is no grid

    ExchangeBench t;
    t.Choose((dir / "testing.cdi").string());
    ObjImOnStat(t.ws);
    ASSERT_EQ(t.ws.store.objectcount(), 1);
    EXPECT_EQ(t.ws.store.object(1).objectname, "a1");
    // A survey without shots still becomes an object, with its name but without a fixed station.
    EXPECT_EQ(t.ws.store.object(1).shotcount(), 0);
    EXPECT_EQ(t.ws.store.object(1).fixt, "");
    EXPECT_FALSE(t.ws.exchange.importedGrid); // the placeholder grid
}

TEST(OnStation, RefusedFilesLeaveNothing) {
    const char* bad[] = {
        "Begin=Folder\r\nBegin=Survey\r\nBegin=Shots\r\nShot=a b 1 2 3\r\n",              // no unit, no ends
        "Begin=Folder\r\nBegin=Survey\r\nLengthUnits=M\r\nBegin=Shots\r\nShot=a b 1 2 3\r\nEnd=Shots\r\n"
        "Comment=a\r\nEnd=Comments\r\nEnd=Walls\r\nEnd=Survey\r\nEnd=Folder\r\nBegin=SurfaceData\r\n", // no ",:"
        "Begin=Folder\r\nBegin=Survey\r\nLengthUnits=M\r\nBegin=Shots\r\nEnd=Shots\r\nEnd=Comments\r\n"
        "End=Walls\r\nEnd=Survey\r\nEnd=Folder\r\n",                                       // no surface data
        "Begin=Folder\r\nBegin=Survey\r\nLengthUnits=M\r\nBegin=Shots\r\nEnd=Shots\r\nEnd=Comments\r\n"
        "End=Walls\r\nEnd=Survey\r\nEnd=Folder\r\nBegin=SurfaceData\r\nSurfaceGridEntriesNS=99999999\r\n",
    };
    for (const char* text : bad) {
        ExchangeBench b;
        // An object from before the import, which shows that a refusal removes nothing as well as
        // adding nothing.
        b.AddObject("kept", {});
        b.Choose(b.Write("bad.cdi", text));
        ObjImOnStat(b.ws);
        EXPECT_EQ(b.ws.store.objectcount(), 1) << text;
        // The unit question comes first, then the refusal; a third message would mean that the
        // import had gone on.
        ASSERT_EQ(b.prompter.shown.size(), 2u);
        EXPECT_EQ(b.prompter.shown[1].text, "Datoteka ne ustreza standardom.");
        EXPECT_EQ(b.prompter.beeps, 0);
    }
}

TEST(MultiImport, ObjectLimitMakesNothing) {
    VL_REQUIRE_PEER_DATA();
    ExchangeBench b;
    // Leaves room for exactly one more object, while RATSNEST.cdi brings four. The importer must
    // refuse them together and not take the one that would fit.
    for (int i = 0; i < kMaxObjects - 1; ++i) ObjNew(b.ws);
    // ObjNew may have shown messages of its own, and those must not be mistaken for the import's.
    b.prompter.shown.clear();
    b.Choose((PeerData() / "onstation" / "RATSNEST.cdi").string());
    ObjImOnStat(b.ws);
    EXPECT_EQ(b.ws.store.objectcount(), kMaxObjects - 1);
    EXPECT_NE(b.prompter.shown.back().text.find("255"), std::string::npos);
}

} // namespace
} // namespace vl::exchange
