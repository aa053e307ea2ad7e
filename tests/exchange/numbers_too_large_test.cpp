// Numbers too large to be held in the files other programs write: the same values run through every
// import's reading of a shot length (and of the other numbers an import takes), and each row says
// what the user gets. A length too large to be held leaves the shot out with the computation's
// report, as the delimited import always did ("Dolžina vizure 1 je prevelika !!!"); a coordinate, a
// height or a surface that would be placed nowhere refuses the file; a text that is no number refuses
// it too, naming the line and the text. Read as 0, the other imports made each such shot a valid shot
// of 0 m without a word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "exchange/bench_fixture.h"
#include "exchange/exchange_commands.h"
#include "exchange/onstation.h"
#include "platform/prompter.h"
#include "platform/scripted.h"

namespace vl::exchange {
namespace {

using vl::testing::ExchangeBench;

enum class Outcome {
    kLeftOut,  // loaded; shot 1 is left out of the computation with the report line
    kRefused,  // nothing loaded; the message says so
    kZero,     // loaded; shot 1 is a valid shot whose length reads as 0
    kNoShot,   // loaded; the line is no shot of the format (a PocketTopo leg must be numbers)
    kLoaded,   // loaded without a word; the value was no length (a height)
};

// Every message shown so far, one per line.
std::string Shown(const ScriptedPrompter& p) {
    std::string all;
    for (const auto& m : p.shown) all += m.text + "\n";
    return all;
}

TEST(ImportNumbersTooLarge, EveryImportLeavesOutOrRefusesNeverZero) {
    const std::string compass = "cave\r\nSURVEY NAME: C\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\n"
                                "DECLINATION:    0  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n"
                                " FROM TO LENGTH BEARING INC\r\n\r\n a b % 90 0\r\n b c 5 90 0\r\n\x0C\r\n";
    auto onStation = [](const std::string& shot, const std::string& surface) {
        return "Begin=Folder\r\nBegin=Survey\r\nSurveyName=S\r\nDeclination=0\r\nLengthUnits=M\r\nBegin=Shots\r\n"
               "Shot=" + shot + "\r\nShot=b c 5 90 0\r\nEnd=Shots\r\nEnd=Comments\r\nEnd=Walls\r\nEnd=Survey\r\n"
               "End=Folder\r\nBegin=Constrained Stations\r\nEnd=Constrained Stations\r\nBegin=SurfaceData\r\n" +
               surface;
    };
    const std::string grid = "SurfaceSouthCorner=0\r\nSurfaceWestCorner=0\r\nSurfaceGridSquareSize=10\r\n"
                             "SurfaceGridEntriesNS=2\r\nSurfaceGridEntriesEW=2\r\nSurfaceHeights=1 2\r\n"
                             "SurfaceHeights=3 %\r\nEnd=SurfaceHeights\r\n";
    const std::string gpx = "<gpx><trk><trkseg><trkpt lat=\"46\" lon=\"14\"><ele>1</ele></trkpt>"
                            "<trkpt lat=\"46\" lon=\"15\"><ele>%</ele></trkpt></trkseg></trk></gpx>";
    struct Row {
        const char* path;
        void (*run)(Workspace&);
        std::string file; // "%" stands for the value
        std::vector<int> answers;
        Outcome tooLarge;       // for "1e999", "-1e999", "1e400"
        Outcome noNumber;       // for "abc"
        std::string message;    // the line shown for a value too large to be held
        int line = 0;           // the line of the file that holds the value, named when it is no number
    } rows[] = {
        {"delimited length", ObjImAny, "@name=D\r\na\tb\t%\t90\t0\r\nb\tc\t5\t90\t0\r\n", {}, Outcome::kLeftOut,
         Outcome::kRefused, "Dolžina vizure 1 je prevelika !!!", 2},
        {"compass length", ObjImCompass, compass, {kAnswerNo}, Outcome::kLeftOut, Outcome::kRefused,
         "Dolžina vizure 1 je prevelika !!!", 10},
        {"on station length", ObjImOnStat, onStation("a b % 90 0", ""), {kAnswerNo}, Outcome::kLeftOut,
         Outcome::kRefused, "Dolžina vizure 1 je prevelika !!!", 7},
        {"pockettopo length", ObjImPocketTopo, "P (2009)\r\n1.0 1.1 % 90 0\r\n1.1 1.2 5 90 0\r\n", {},
         Outcome::kLeftOut, Outcome::kNoShot, "Dolžina vizure 1 je prevelika !!!"},
        {"jama length", ObjImJama, "J\r\n\xD8\r\n\xD8\r\n1 0 0 0 0 0\r\n2 % 0 90 1 0\r\n3 5 0 90 2 0\r\n", {},
         Outcome::kLeftOut, Outcome::kRefused, "Dolžina vizure 1 je prevelika !!!", 5},
        {"on station surface height", ObjImOnStat, onStation("a b 10 90 0", grid), {kAnswerNo}, Outcome::kRefused,
         Outcome::kLoaded, "Datoteka ne ustreza standardom."},
        {"gpx elevation", ObjImGpx, gpx, {}, Outcome::kRefused, Outcome::kRefused,
         "Koordinata točke 2 sledi je prevelika. Uvoz je prekinjen.", 1},
    };
    for (const Row& row : rows)
        for (const char* value : {"1e999", "-1e999", "1e400", "abc"}) {
            SCOPED_TRACE(std::string(row.path) + " " + value);
            const bool tooLarge = std::string(value) != "abc";
            const Outcome expected = tooLarge ? row.tooLarge : row.noNumber;
            std::string file = row.file;
            file.replace(file.find('%'), 1, value);
            ExchangeBench b;
            b.AddObject("kept", {{"1", "2", "3", "4", "5"}});
            b.Choose(b.Write("file.txt", file));
            for (int a : row.answers) b.prompter.answers.push_back(a);
            row.run(b.ws);
            if (expected == Outcome::kRefused) {
                EXPECT_EQ(b.ws.store.objectcount(), 1);
                EXPECT_EQ(b.ws.store.object(1).objectname, "kept");
                const std::string message =
                    tooLarge ? row.message
                             : "vrednost \"abc\" v vrstici " + std::to_string(row.line) + " ni število. Nič ni uvoženo.";
                EXPECT_NE(Shown(b.prompter).find(message), std::string::npos) << Shown(b.prompter);
                EXPECT_EQ(b.prompter.beeps, 0);
                continue;
            }
            ASSERT_EQ(b.ws.store.objectcount(), 2) << Shown(b.prompter);
            b.ws.store.currentobject = 2;
            b.prompter.shown.clear();
            ComputeObject(b.ws, {});
            const SurveyObject& o = b.ws.store.object(2);
            const std::string shown = Shown(b.prompter);
            if (expected == Outcome::kNoShot) {
                EXPECT_EQ(o.shotcount(), 1);
                continue;
            }
            if (expected == Outcome::kLoaded) {
                EXPECT_EQ(shown.find("prevelika"), std::string::npos) << shown;
                continue;
            }
            ASSERT_GE(o.shotstatus.size(), 1u);
            if (expected == Outcome::kLeftOut) {
                EXPECT_EQ(o.shotstatus[0], '0');
                EXPECT_NE(shown.find(row.message), std::string::npos) << shown;
            } else {
                EXPECT_NE(o.shotstatus[0], '0') << shown;
                EXPECT_EQ(text::NumericValue(o.shot(1).shotlength), 0) << o.shot(1).shotlength;
                EXPECT_EQ(shown.find("prevelika"), std::string::npos) << shown;
            }
        }
}

// A value of the store too large to be held never goes to On Station as 0: the file writes it as the
// number too large to be held it is, and the read-back the export asks about before it keeps the file
// finds the difference (read as 0 on both sides, the file was kept without a question). A passage
// dimension too large to be held is written missing, as the walls take it.
TEST(ExportNumbersTooLarge, OnStationAsksAboutAValueTooLargeToBeHeld) {
    for (const char* value : {"1e999", "-1e999", "1e400"}) {
        SCOPED_TRACE(value);
        ExchangeBench b;
        SurveyObject& o = b.AddObject("Jama", {{"a", "b", "10", "90", "0"}, {"b", "c", "5", "0", "0"}});
        o.fixt = "a";
        o.fixx = value;
        o.fixy = "0";
        o.fixz = "0";
        o.shot(1).up1 = value;
        ComputeObject(b.ws, {});
        const std::string bytes = WriteOnStation(b.ws.store, {1}, "jama", 1, nullptr);
        EXPECT_EQ(bytes.find("StationLocation=0 0 0"), std::string::npos) << bytes;
        EXPECT_NE(bytes.find("Wall=a 90 0 NAN"), std::string::npos) << bytes;
        const auto differences = OnStationReadBack(b.ws, {1}, bytes, 1, nullptr, b.Path("jama.cdi"));
        EXPECT_FALSE(differences.empty());
    }
}

} // namespace
} // namespace vl::exchange
