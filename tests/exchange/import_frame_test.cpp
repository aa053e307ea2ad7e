// The import frame: failures leave the loaded objects as they were, with a message and no beep.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/files/project_format.h"
#include "core/text/strings.h"
#include "exchange/bench_fixture.h"
#include "exchange/compass.h"
#include "exchange/delimited.h"
#include "exchange/exchange_commands.h"
#include "exchange/exchange_state.h"
#include "exchange/import_frame.h"
#include "exchange/import_text.h"
#include "exchange/onstation.h"
#include "platform/prompter.h"

namespace vl::exchange {
namespace {

using vl::testing::ExchangeBench;

struct Importer {
    const char* name;
    void (*run)(Workspace&);
};
const Importer kSingle[] = {{"delimited", ObjImAny}, {"pockettopo", ObjImPocketTopo}, {"gpx", ObjImGpx},
                            {"jama", ObjImJama}};

TEST(ImportFrame, FailuresLeaveTheLoadedObjects) {
    std::string big;
    for (int i = 0; i <= kMaxShots; ++i) big += "1\t2\t3\t4\t5\r\n";
    for (const Importer& imp : kSingle) {
        SCOPED_TRACE(imp.name);
        ExchangeBench b;
        b.AddObject("kept", {{"1", "2", "3", "4", "5"}});
        // A file that cannot be opened.
        b.Choose(b.Path("missing.txt"));
        imp.run(b.ws);
        EXPECT_EQ(b.ws.store.objectcount(), 1);
        ASSERT_EQ(b.prompter.shown.size(), 1u);
        EXPECT_NE(b.prompter.shown[0].text.find("Datoteke ni mogo"), std::string::npos);
        EXPECT_EQ(b.prompter.beeps, 0);
        // Cancelled dialog: nothing at all.
        imp.run(b.ws);
        EXPECT_EQ(b.ws.store.objectcount(), 1);
        EXPECT_EQ(b.prompter.shown.size(), 1u);
        EXPECT_EQ(b.ws.store.object(1).objectname, "kept");
    }
    ExchangeBench b;
    b.Choose(b.Write("big.txt", big));
    ObjImAny(b.ws);
    EXPECT_EQ(b.ws.store.objectcount(), 0);
    EXPECT_EQ(b.prompter.shown.size(), 1u);
    EXPECT_EQ(b.prompter.beeps, 0);
}

// A file with more shots than an object may hold is refused with a message that names the limit,
// by the single importers and by the multi-survey ones, and nothing is loaded.
TEST(ImportFrame, ShotLimitIsNamed) {
    std::string delimited, compass = "cave\nSURVEY TEAM:\nDECLINATION: 1\nFROM TO\n";
    for (int i = 0; i <= kMaxShots; ++i) {
        delimited += "A\tB" + std::to_string(i) + "\t3\t4\t5\r\n";
        compass += "A B" + std::to_string(i) + " 1 2 3\n";
    }
    compass += "\x0C\n";
    struct Case {
        const char* name;
        void (*run)(Workspace&);
        const std::string* file;
        std::vector<int> answers;
    } cases[] = {{"delimited", ObjImAny, &delimited, {}}, {"compass", ObjImCompass, &compass, {kAnswerNo}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeBench b;
        b.AddObject("kept", {{"1", "2", "3", "4", "5"}});
        b.Choose(b.Write("big.txt", *c.file));
        for (int a : c.answers) b.prompter.answers.push_back(a);
        const std::size_t before = b.prompter.shown.size();
        c.run(b.ws);
        EXPECT_EQ(b.ws.store.objectcount(), 1);
        EXPECT_EQ(b.ws.store.object(1).objectname, "kept");
        ASSERT_GT(b.prompter.shown.size(), before); // the multi importers ask about units first
        const std::string& text = b.prompter.shown.back().text;
        EXPECT_NE(text.find("65025"), std::string::npos) << text;
        EXPECT_NE(text.find("vizur"), std::string::npos) << text;
        EXPECT_EQ(text.find("ni mogo" + b.ws.letters.letterch + "e odpreti"), std::string::npos) << text;
        EXPECT_EQ(b.prompter.beeps, 0);
    }
}

TEST(ImportFrame, ObjectLimitRefusesBeforeTheDialog) {
    ExchangeBench b;
    for (int i = 0; i < kMaxObjects; ++i) ObjNew(b.ws);
    b.prompter.shown.clear();
    b.Choose(b.Write("a.txt", "1\t2\t3\t4\t5\r\n"));
    ObjImAny(b.ws);
    EXPECT_EQ(b.ws.store.objectcount(), kMaxObjects);
    ASSERT_EQ(b.prompter.shown.size(), 1u);
    EXPECT_NE(b.prompter.shown[0].text.find("255"), std::string::npos);
    EXPECT_TRUE(b.dialogs.titles.empty());
}

TEST(ImportFrame, CapacityGrowsAndEarlierObjectsStay) {
    ExchangeBench b;
    b.AddObject("kept", {{"1", "2", "3", "4", "5"}});
    const int capacity = b.ws.store.shotcapacity();
    std::string file;
    for (int i = 1; i <= capacity + 1; ++i)
        file += std::to_string(i) + "\t" + std::to_string(i + 1) + "\t1\t0\t0\r\n";
    b.Choose(b.Write("long.txt", file));
    ObjImAny(b.ws);
    ASSERT_EQ(b.ws.store.objectcount(), 2);
    EXPECT_EQ(b.Last().shotcount(), capacity + 1);
    EXPECT_EQ(b.ws.store.shotcapacity(), capacity + 101);
    EXPECT_EQ(b.ws.store.object(1).shotcount(), 1);
    EXPECT_EQ(b.Last().objectpath, b.Path("long.txt"));
    EXPECT_EQ(b.prompter.beeps, 1);
}

// Every import applies the bound opening a project file applies to a declination and a fixed-station
// coordinate. Each row is a file of one importer with a value put in at "%": beyond the bound the file
// is refused with the project-file open's message (naming the value as the file writes it and the
// object) and nothing of it is loaded; at the bound it loads, and the project file saved of it opens
// again without a word, keeping the values.
TEST(ImportFrame, TheBoundOfTheProjectFileOpenAppliesToEveryImport) {
    const std::string compassSurvey = "cave\r\nSURVEY NAME: %s\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n"
                                      "?\r\nDECLINATION:    %d  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n"
                                      "\r\n FROM TO LENGTH BEARING INC\r\n\r\n a b 10 90 0\r\n\x0C\r\n";
    auto compass = [&compassSurvey](const std::string& name, const std::string& declination) {
        std::string t = compassSurvey;
        t.replace(t.find("%s"), 2, name);
        t.replace(t.find("%d"), 2, declination);
        return t;
    };
    auto onStation = [](const std::string& declination, const std::string& location) {
        return "Begin=Folder\r\nBegin=Survey\r\nSurveyName=S\r\nDeclination=" + declination +
               "\r\nLengthUnits=M\r\nBegin=Shots\r\nShot=a b 10 90 0\r\nEnd=Shots\r\nEnd=Comments\r\n"
               "End=Walls\r\nEnd=Survey\r\nEnd=Folder\r\nBegin=Constrained Stations\r\nStationName=a\r\n"
               "StationLocation=" + location + "\r\nEnd=Constrained Stations\r\nBegin=SurfaceData\r\n";
    };
    const std::string gpxName = "<gpx><metadata><name>G</name></metadata><trk><trkseg>";
    struct Case {
        const char* name;
        void (*run)(Workspace&);
        std::string file; // "%" stands for the value
        const char* beyond;
        const char* within;
        std::string message; // after the cannot-open line
        std::vector<int> answers;
    } cases[] = {
        {"delimited declination", ObjImAny, "@name=D\r\n@dcl=%\r\na\tb\t10\t90\t0\r\n", "1e13", "1e12",
         "Odklon smeri 1e13 v objektu D je prevelik.", {}},
        // A comma counts as the point in a declination, as in a project file; no name, no object named.
        {"delimited declination, no name", ObjImAny, "@dcl= % \r\na\tb\t10\t90\t0\r\n", "-2,5e13", "-9,5e11",
         "Odklon smeri -2,5e13 je prevelik.", {}},
        {"delimited east", ObjImAny, "@name=D\r\n@x=%\r\na\tb\t10\t90\t0\r\n", "1e13", "1e12",
         "Koordinata fiksne to\u010Dke 1e13 v objektu D je prevelika.", {}},
        // A number too large to be held at all, which the number reader would take as 0.
        {"delimited north", ObjImAny, "@name=D\r\n@y=%\r\na\tb\t10\t90\t0\r\n", "1e400", "-1e12",
         "Koordinata fiksne to\u010Dke 1e400 v objektu D je prevelika.", {}},
        // A decimal comma is the point here as in the object that files it: checked as filed, the value
        // is refused by the text the object would hold.
        {"delimited east, a decimal comma", ObjImAny, "@name=D\r\n@x=%\r\na\tb\t10\t90\t0\r\n", "1,5e13", "9,5e11",
         "Koordinata fiksne to\u010Dke 1.5e13 v objektu D je prevelika.", {}},
        {"delimited north, a decimal comma", ObjImAny, "@name=D\r\n@y=%\r\na\tb\t10\t90\t0\r\n", "1,5e400",
         "-1 000 000,5", "Koordinata fiksne to\u010Dke 1.5e400 v objektu D je prevelika.", {}},
        {"delimited height", ObjImAny, "@name=D\r\n@z=%\r\na\tb\t10\t90\t0\r\n", "-1E+308",
         "999999999999.9999", "Koordinata fiksne to\u010Dke -1E+308 v objektu D je prevelika.", {}},
        // The second of two surveys: neither is loaded.
        {"compass", ObjImCompass, compass("R1", "2") + compass("R2", "%"), "1e13", "1e12",
         "Odklon smeri 1e13 v objektu R2 je prevelik.", {kAnswerNo}},
        {"on station declination", ObjImOnStat, onStation("%", "0 0 0"), "1e13", "-1e12",
         "Odklon smeri 1e13 v objektu S je prevelik.", {kAnswerNo}},
        {"on station location", ObjImOnStat, onStation("2", "1 % 3"), "1e13", "1e12",
         "Koordinata fiksne to\u010Dke 1e13 v objektu S je prevelika.", {kAnswerNo}},
        {"jama east", ObjImJama, "J\r\nkomentar\r\n\xD8\r\n\xD8\r\n1 % 0 0 0 0\r\n2 10 0 90 1 0\r\n", "1e13",
         "1e12", "Koordinata fiksne to\u010Dke 1e13 v objektu J je prevelika.", {}},
        {"jama height", ObjImJama, "J\r\n\xD8\r\n\xD8\r\n1 5 6 % 0 0\r\n2 10 0 90 1 0\r\n", "1e400",
         "-999999999999.99999", "Koordinata fiksne to\u010Dke 1e400 v objektu J je prevelika.", {}},
        {"gpx longitude", ObjImGpx, gpxName + "<trkpt lat=\"46\" lon=\"%\"/><trkpt lat=\"46\" lon=\"14\"/></trkseg></trk></gpx>",
         "1e13", "1e12", "Koordinata fiksne to\u010Dke 1e13 v objektu G je prevelika.", {}},
        {"gpx elevation", ObjImGpx, gpxName + "<trkpt lat=\"46\" lon=\"14\"><ele>%</ele></trkpt><trkpt lat=\"46\" "
                                                "lon=\"14\"/></trkseg></trk></gpx>",
         "-1e13", "-1e12", "Koordinata fiksne to\u010Dke -1e13 v objektu G je prevelika.", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto with = [&c](const char* value) {
            std::string t = c.file;
            t.replace(t.find('%'), 1, value);
            return t;
        };
        {
            ExchangeBench b;
            b.AddObject("kept", {{"1", "2", "3", "4", "5"}});
            const std::string path = b.Write("beyond.txt", with(c.beyond));
            b.Choose(path);
            for (int a : c.answers) b.prompter.answers.push_back(a);
            c.run(b.ws);
            EXPECT_EQ(b.ws.store.objectcount(), 1);
            EXPECT_EQ(b.ws.store.currentobject, 1);
            EXPECT_EQ(b.ws.store.object(1).objectname, "kept");
            EXPECT_EQ(b.ws.store.object(1).shotcount(), 1);
            ASSERT_EQ(b.prompter.shown.size(), c.answers.size() + 1);
            EXPECT_EQ(b.prompter.shown.back().text, path + ": Datoteke ni mogo\u010De odpreti.\r\n" + c.message);
            EXPECT_EQ(b.prompter.beeps, 0);
        }
        ExchangeBench b;
        b.AddObject("kept", {{"1", "2", "3", "4", "5"}});
        b.Choose(b.Write("within.txt", with(c.within)));
        for (int a : c.answers) b.prompter.answers.push_back(a);
        c.run(b.ws);
        ASSERT_GE(b.ws.store.objectcount(), 2);
        EXPECT_EQ(b.prompter.shown.size(), c.answers.size() + (b.ws.store.objectcount() > 2 ? 1 : 0));
        for (int i = 2; i <= b.ws.store.objectcount(); ++i) {
            b.ws.store.currentobject = i;
            const std::string kvx = b.Path("again" + std::to_string(i) + ".kvx");
            ASSERT_EQ(ObjSaveAs(b.ws, kvx), SaveOutcome::Saved);
            ExchangeBench again;
            again.Choose(kvx);
            ObjOpen(again.ws);
            ASSERT_EQ(again.ws.store.objectcount(), 1);
            EXPECT_TRUE(again.prompter.shown.empty()) << again.prompter.shown[0].text;
            const SurveyObject& imported = b.ws.store.object(i);
            const SurveyObject& opened = again.ws.store.object(1);
            EXPECT_EQ(opened.declination, imported.declination);
            // A project file holds the coordinates trimmed.
            EXPECT_EQ(opened.fixx, text::TrimBlanks(imported.fixx));
            EXPECT_EQ(opened.fixy, text::TrimBlanks(imported.fixy));
            EXPECT_EQ(opened.fixz, text::TrimBlanks(imported.fixz));
            EXPECT_EQ(opened.shotcount(), imported.shotcount());
        }
    }
}

// An imported fixed station's coordinate is filed as the object files a typed one (a decimal comma as
// the point, the blanks inside the number gone), and placed where that number says.
TEST(ImportFrame, AFixedCoordinateIsFiledAsTheObjectFilesIt) {
    ExchangeBench b;
    b.Choose(b.Write("fixed.txt", "@name=D\r\n@x=100,5\r\n@y= 123 865,87 \r\n@z=1793\r\na\tb\t10\t90\t0\r\n"));
    ObjImAny(b.ws);
    ASSERT_EQ(b.ws.store.objectcount(), 1);
    const SurveyObject& o = b.ws.store.object(1);
    EXPECT_EQ(o.fixx, "100.5");
    EXPECT_EQ(o.fixz, "123865.87");
    EXPECT_EQ(o.fixy, "1793");
    EXPECT_TRUE(b.prompter.shown.empty());
}

// Every import ends a line at a lone line feed (a file saved on Linux) and at a lone carriage return,
// as at CR LF: each file below, written with CR LF, loads the same objects, grid and messages when its
// line ends are LF or CR alone. The objects are compared as the project files they save to, with the
// codes the import gives them numbered in order.
TEST(ImportFrame, LineFeedAloneEndsALineAsCrLfDoes) {
    // Two objects of the program's own, the second placed at the first's station, written by the
    // program's Compass, On Station and delimited writers.
    ExchangeBench source;
    SurveyObject& first = source.AddObject("Glavni rov", {{"A1", "A2", "10", "45", "-3"}, {"A2", "A3", "5.5", "90", "2"}});
    first.objectcomment = "vhod pod skalo\r\ndrugi del";
    first.fixt = "A1";
    first.fixx = "100";
    first.fixz = "200";
    first.fixy = "50";
    first.declination = 2.5;
    first.shot(1).shotnote = "ozina";
    first.shot(1).left1 = "1";
    first.shot(2).up1 = "2";
    SurveyObject& second = source.AddObject("Stranski rov", {{"A3", "B1", "7", "180", "-20"}});
    second.fixt = "A3";
    second.fixx = second.fixy = second.fixz = "@/" + source.ws.store.object(1).objectid + "/A3";
    SurfaceGrid grid;
    grid.west = "1000";
    grid.east = "1030";
    grid.south = "500";
    grid.north = "520";
    grid.cellSize = "10";
    grid.rows = 3;
    grid.cols = 4;
    grid.cells.assign(12, "");
    grid.at(0, 0) = "7.5";
    grid.at(2, 3) = "-1";

    struct Case {
        const char* name;
        void (*run)(Workspace&);
        std::string file; // with CR LF line ends
        std::vector<int> answers;
    } cases[] = {
        {"delimited", ObjImAny, WriteDelimited(source.ws.store.object(1), '\t'), {}},
        {"compass", ObjImCompass, WriteCompass(source.ws.store, {1, 2}, "jama", 1), {kAnswerNo}},
        {"on station", ObjImOnStat, WriteOnStation(source.ws.store, {1, 2}, "jama", 1, &grid), {kAnswerNo}},
        {"pockettopo", ObjImPocketTopo,
         "Rov A (2009-03-01)\r\n1.0 2.5 100.0 -3.0\r\n1.0 1.1 5.20 123.4 -5.0 \"ozina\"\r\n\r\n"
         "1.1 1.2 3.0 10 2\r\n",
         {}},
        {"jama", ObjImJama,
         "Jama\r\nprvi\r\n\xD8\r\ndrugi\r\n\xD8\r\n1 540.5 510.25 620 0 0\r\n2 10.5 -5 120 1 0\r\n"
         "3 4 2 200 2 0\r\n",
         {}},
        {"gpx", ObjImGpx,
         "<?xml version=\"1.0\"?>\r\n<gpx>\r\n <metadata><name>Pot</name><desc>Do vhoda</desc></metadata>\r\n"
         " <trk><trkseg>\r\n  <trkpt lat=\"46\" lon=\"14\"><ele>100</ele></trkpt>\r\n"
         "  <trkpt lat=\"46.001\"\r\n lon=\"14.001\"><ele>110</ele></trkpt>\r\n </trkseg></trk>\r\n</gpx>\r\n",
         {}},
    };
    // What an import leaves: the project file of each object it added, the grid it brought and its
    // messages (the file named in them).
    struct Loaded {
        std::vector<std::string> objects;
        std::vector<int> shots;
        std::string grid;
        std::vector<std::string> messages;
    };
    auto import = [](const Case& c, const std::string& bytes) {
        ExchangeBench b;
        b.AddObject("kept", {{"1", "2", "3", "4", "5"}});
        const std::string path = b.Write("jama.txt", bytes);
        b.Choose(path);
        for (int a : c.answers) b.prompter.answers.push_back(a);
        c.run(b.ws);
        Loaded out;
        std::vector<std::string> codes;
        for (int i = 2; i <= b.ws.store.objectcount(); ++i) codes.push_back(b.ws.store.object(i).objectid);
        for (int i = 2; i <= b.ws.store.objectcount(); ++i) {
            SurveyObject o = b.ws.store.object(i);
            std::string text = files::WriteProjectText(o);
            for (std::size_t k = 0; k < codes.size(); ++k)
                text = ReplaceAll(text, codes[k], "#" + std::to_string(k + 1));
            out.objects.push_back(text);
            out.shots.push_back(o.shotcount());
        }
        if (const auto& g = b.ws.exchange.importedGrid) {
            out.grid = g->west + "|" + g->east + "|" + g->south + "|" + g->north + "|" + g->cellSize + "|" +
                       std::to_string(g->rows) + "x" + std::to_string(g->cols);
            for (const std::string& cell : g->cells) out.grid += "|" + cell;
        }
        for (const auto& m : b.prompter.shown) out.messages.push_back(ReplaceAll(m.text, path, "<file>"));
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.file.find("\r\n"), std::string::npos);
        const Loaded crlf = import(c, c.file);
        // The CR LF file itself loads its surveys with their shots.
        ASSERT_FALSE(crlf.objects.empty());
        for (int n : crlf.shots) EXPECT_GT(n, 0);
        if (c.run == ObjImOnStat) EXPECT_FALSE(crlf.grid.empty());
        for (const char* end : {"\n", "\r"}) {
            SCOPED_TRACE(std::string(end) == "\n" ? "LF" : "CR");
            const Loaded twin = import(c, ReplaceAll(c.file, "\r\n", end));
            EXPECT_EQ(twin.objects, crlf.objects);
            EXPECT_EQ(twin.grid, crlf.grid);
            EXPECT_EQ(twin.messages, crlf.messages);
        }
    }
}

// A "_" in a station name that an import brings in (a shot's station, the fixed station, the station two
// surveys of one file share) is loaded as the project file holds it, with a blank; the objects saved
// of it open again with the same names, the same fixed station and the same ties, without a word.
TEST(ImportFrame, StationNamesLoadAsTheProjectFileHoldsThem) {
    const std::string compassSurvey = "cave\r\nSURVEY NAME: %s\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n"
                                      "?\r\nDECLINATION:    0  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n"
                                      "\r\n FROM TO LENGTH BEARING INC\r\n\r\n %r\r\n\x0C\r\n";
    auto compass = [&compassSurvey](const std::string& name, const std::string& row) {
        std::string t = compassSurvey;
        t.replace(t.find("%s"), 2, name);
        t.replace(t.find("%r"), 2, row);
        return t;
    };
    const struct {
        const char* name;
        void (*run)(Workspace&);
        std::string file;
        std::vector<int> answers;
        std::vector<std::string> fixt; // of each object made
    } cases[] = {
        {"delimited", ObjImAny, "@fix=c_1\r\n@x=100\r\n@y=200\r\n@z=50\r\na\tb\t10\t0\t0\r\nb\tc_1\t10\t90\t0\r\n",
         {}, {"c 1"}},
        {"compass", ObjImCompass, compass("R1", "a_1 b_1 10 90 0") + compass("R2", "c_1 b_1 10 0 0"), {kAnswerNo},
         {"a 1", "b 1"}},
        {"on station", ObjImOnStat,
         "Begin=Folder\r\nBegin=Survey\r\nSurveyName=S\r\nDeclination=0\r\nLengthUnits=M\r\nBegin=Shots\r\n"
         "Shot=a_1 b_1 10 90 0\r\nEnd=Shots\r\nEnd=Comments\r\nEnd=Walls\r\nEnd=Survey\r\nEnd=Folder\r\n"
         "Begin=Constrained Stations\r\nStationName=b_1\r\nStationLocation=1 2 3\r\nEnd=Constrained Stations\r\n"
         "Begin=SurfaceData\r\n",
         {kAnswerNo}, {"b 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeBench b;
        b.Choose(b.Write("cave.txt", c.file));
        for (int a : c.answers) b.prompter.answers.push_back(a);
        c.run(b.ws);
        ASSERT_EQ(b.ws.store.objectcount(), static_cast<int>(c.fixt.size()));
        for (int i = 1; i <= b.ws.store.objectcount(); ++i) {
            b.ws.store.currentobject = i;
            const SurveyObject& imported = b.ws.store.object(i);
            EXPECT_EQ(imported.fixt, c.fixt[static_cast<std::size_t>(i - 1)]);
            for (const std::string* v : {&imported.fixx, &imported.fixy, &imported.fixz})
                EXPECT_EQ(v->find('_'), std::string::npos) << *v;
            for (int k = 1; k <= imported.shotcount(); ++k)
                EXPECT_EQ((imported.shot(k).shotfrom + imported.shot(k).shotto).find('_'), std::string::npos);
            ASSERT_EQ(ObjSaveAs(b.ws, b.Path("again" + std::to_string(i) + ".kvx")), SaveOutcome::Saved);
        }
        ExchangeBench again;
        for (int i = 1; i <= b.ws.store.objectcount(); ++i) ObjOpen(again.ws, b.Path("again" + std::to_string(i) + ".kvx"));
        ASSERT_EQ(again.ws.store.objectcount(), b.ws.store.objectcount());
        EXPECT_TRUE(again.prompter.shown.empty()) << again.prompter.shown[0].text;
        for (int i = 1; i <= b.ws.store.objectcount(); ++i) {
            const SurveyObject &imported = b.ws.store.object(i), &opened = again.ws.store.object(i);
            EXPECT_EQ(opened.fixt, imported.fixt);
            EXPECT_EQ(opened.fixx, imported.fixx);
            ASSERT_EQ(opened.shotcount(), imported.shotcount());
            for (int k = 1; k <= opened.shotcount(); ++k) {
                EXPECT_EQ(opened.shot(k).shotfrom, imported.shot(k).shotfrom);
                EXPECT_EQ(opened.shot(k).shotto, imported.shot(k).shotto);
                EXPECT_EQ(opened.shot(k).endx2, imported.shot(k).endx2);
            }
        }
    }
}

} // namespace
} // namespace vl::exchange
