// The imports of the main window's "Uvozi objekt" menu, with a declination or a fixed-station
// coordinate beyond the bound opening a project file applies: the file is refused as that open
// refuses it, and what an import does load is saved and opened again without a word.
#include <QAction>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "core/compute/placement.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "platform/prompter.h"
#include "support/program_windows.h"

using namespace vl;

namespace {

const std::string kCompass =
    "cave\r\nSURVEY NAME: R\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\n"
    "DECLINATION:    %  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n"
    " FROM TO LENGTH BEARING INC\r\n\r\n a b 10 90 0\r\n\x0C\r\n";
const std::string kOnStation =
    "Begin=Folder\r\nBegin=Survey\r\nSurveyName=S\r\nDeclination=%\r\nLengthUnits=M\r\nBegin=Shots\r\n"
    "Shot=a b 10 90 0\r\nEnd=Shots\r\nEnd=Comments\r\nEnd=Walls\r\nEnd=Survey\r\nEnd=Folder\r\n"
    "Begin=SurfaceData\r\n";

struct Case {
    const char* item;
    std::string file; // "%" stands for the value
    const char* beyond;
    const char* within;
    std::string message; // after the cannot-open line
    std::vector<int> answers; // the import's questions, answered in turn (GPX: coordinates kept, not converted)
};

} // namespace

class ImportBoundTest : public QObject {
    Q_OBJECT

  private slots:
    void everyImportRefusesWhatTheOpenRefusesAndWhatItLoadsOpensAgain() {
        const Case cases[] = {
            {"objimany", "@name=D\r\n@dcl=%\r\na\tb\t10\t90\t0\r\n", "1e13", "1e12",
             "Odklon smeri 1e13 v objektu D je prevelik.", {}},
            {"objimany", "@name=D\r\n@x=%\r\na\tb\t10\t90\t0\r\n", "1e13", "-1e12",
             "Koordinata fiksne točke 1e13 v objektu D je prevelika.", {}},
            {"objimcompass", kCompass, "1e13", "1e12", "Odklon smeri 1e13 v objektu R je prevelik.", {kAnswerNo}},
            {"objimonstat", kOnStation, "1e13", "-1e12", "Odklon smeri 1e13 v objektu S je prevelik.", {kAnswerNo}},
            {"objimjama", "J\r\n\xD8\r\n\xD8\r\n1 % 0 0 0 0\r\n2 10 0 90 1 0\r\n", "1e13", "1e12",
             "Koordinata fiksne točke 1e13 v objektu J je prevelika.", {}},
            {"objimgpx",
             "<gpx><metadata><name>G</name></metadata><trk><trkseg><trkpt lat=\"46\" lon=\"%\"/>"
             "<trkpt lat=\"46\" lon=\"14\"/></trkseg></trk></gpx>",
             "1e13", "1e12", "Koordinata fiksne točke 1e13 v objektu G je prevelika.", {kAnswerNo}},
        };
        for (const Case& c : cases) {
            vl::testing::ProgramWindows p;
            p.OpenSample();
            QCOMPARE(p.ws.store.objectcount(), 1);
            auto import = [&p, &c](const char* value, const char* name) {
                std::string bytes = c.file;
                bytes.replace(bytes.find('%'), 1, value);
                const std::string path = p.dir.filePath(QString::fromLatin1(name)).toStdString();
                std::ofstream(path, std::ios::binary) << bytes;
                FileDialogResult r;
                r.paths = {path};
                r.filterIndex = 1;
                p.dialogs.results.push_back(r);
                for (int a : c.answers) p.prompter.answers.push_back(a);
                p.prompter.shown.clear();
                p.main->Item(c.item)->trigger();
                return path;
            };

            // Beyond the bound: the cannot-open message naming the value and the object; the sample
            // stays as it was and stays current.
            const int beeps = p.prompter.beeps;
            const std::string refused = import(c.beyond, "beyond.txt");
            QCOMPARE(p.ws.store.objectcount(), 1);
            QCOMPARE(p.ws.store.currentobject, 1);
            QCOMPARE(p.ws.store.object(1).objectname, std::string("Jama pod Škrbino"));
            QCOMPARE(p.ws.store.object(1).declination, 4.2);
            QVERIFY2(p.prompter.shown.size() == c.answers.size() + 1,
                     (std::string(c.item) + ": " + (p.prompter.shown.empty() ? "" : p.prompter.shown[0].text)).c_str());
            QCOMPARE(p.prompter.shown.back().text, refused + ": Datoteke ni mogoče odpreti.\r\n" + c.message);
            QCOMPARE(p.prompter.beeps, beeps);

            // At the bound: loaded, saved with "Shrani kot...", closed and opened again without a word.
            import(c.within, "within.txt");
            QCOMPARE(p.ws.store.objectcount(), 2);
            QCOMPARE(p.prompter.shown.size(), c.answers.size());
            const SurveyObject imported = p.ws.store.object(2);
            const std::string kvx = p.dir.filePath(QStringLiteral("again.kvx")).toStdString();
            FileDialogResult save;
            save.paths = {kvx};
            save.filterIndex = 1;
            p.dialogs.results.push_back(save);
            p.main->Item("objsaveas")->trigger();
            QVERIFY(std::filesystem::exists(kvx));
            p.main->Item("objclose")->trigger();
            QCOMPARE(p.ws.store.objectcount(), 1);
            p.prompter.shown.clear();
            FileDialogResult open;
            open.paths = {kvx};
            p.dialogs.results.push_back(open);
            p.main->Item("objopen")->trigger();
            QCOMPARE(p.ws.store.objectcount(), 2);
            QVERIFY2(p.prompter.shown.empty(), p.prompter.shown.empty() ? "" : p.prompter.shown[0].text.c_str());
            const SurveyObject& opened = p.ws.store.object(2);
            QCOMPARE(opened.objectname, imported.objectname);
            QCOMPARE(opened.declination, imported.declination);
            QCOMPARE(opened.fixx, std::string(text::TrimBlanks(imported.fixx))); // a project file holds it trimmed
        }
    }

    // A "_" in an imported station name (the fixed station of "Poljubna tekstovna datoteka", a station
    // two Compass surveys share): the names load as the project file holds them, with a blank, and what
    // is saved of each object opens again at the same place, without a word.
    void anUnderscoreInAStationNameLoadsAsItOpensAgain() {
        const std::string compass =
            "cave\r\nSURVEY NAME: R1\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\n"
            "DECLINATION:    0  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n"
            " FROM TO LENGTH BEARING INC\r\n\r\n a_1 b_1 10 90 0\r\n\x0C\r\n"
            "cave\r\nSURVEY NAME: R2\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\n"
            "DECLINATION:    0  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n"
            " FROM TO LENGTH BEARING INC\r\n\r\n c_1 b_1 10 0 0\r\n\x0C\r\n";
        const struct {
            const char* item;
            std::string file;
            std::vector<int> answers;
            int objects;
            std::size_t messages; // the import's own (the several-surveys notice)
            const char* fixt;     // of the first object made
            // "Shrani kot..." gives the object a new code; "Shrani" of an imported object asks for the
            // name and keeps the code that the other object's link string names.
            const char* save;
        } cases[] = {
            {"objimany", "@fix=c_1\r\n@x=100\r\n@y=200\r\n@z=50\r\na\tb\t10\t0\t0\r\nb\tc_1\t10\t90\t0\r\n", {},
             1, 0, "c 1", "objsaveas"},
            {"objimcompass", compass, {kAnswerNo}, 2, 2, "a 1", "objsave"},
        };
        for (const auto& c : cases) {
            vl::testing::ProgramWindows p;
            const std::string path = p.dir.filePath(QStringLiteral("cave.txt")).toStdString();
            std::ofstream(path, std::ios::binary) << c.file;
            FileDialogResult r;
            r.paths = {path};
            r.filterIndex = 1;
            p.dialogs.results.push_back(r);
            for (int a : c.answers) p.prompter.answers.push_back(a);
            p.main->Item(c.item)->trigger();
            QCOMPARE(p.ws.store.objectcount(), c.objects);
            QCOMPARE(p.prompter.shown.size(), c.messages);
            QCOMPARE(p.ws.store.object(1).fixt, std::string(c.fixt));

            // Every object's fixed station, stations and placed ends, as loaded.
            auto survey = [&p] {
                const PlacementOffsets at = ComputePlacementOffsets(p.ws);
                std::map<int, std::vector<std::string>> out;
                for (int i = 1; i <= p.ws.store.objectcount(); ++i) {
                    const SurveyObject& o = p.ws.store.object(i);
                    auto& rows = out[i];
                    rows.push_back(o.fixt);
                    const auto k = static_cast<std::size_t>(i);
                    for (int j = 1; j <= o.shotcount(); ++j) {
                        const Shot& s = o.shot(j);
                        rows.push_back(s.shotfrom + ">" + s.shotto + " " + text::PlainNumber(at.x[k] + s.endx2) +
                                       " " + text::PlainNumber(at.y[k] + s.endy2) + " " +
                                       text::PlainNumber(at.z[k] + s.endz2));
                    }
                }
                return out;
            };
            const auto loaded = survey();
            for (const auto& [id, rows] : loaded)
                for (const std::string& row : rows) QVERIFY2(row.find('_') == std::string::npos, row.c_str());

            for (int i = 1; i <= c.objects; ++i) {
                p.ws.store.currentobject = i;
                FileDialogResult save;
                save.paths = {p.dir.filePath(QStringLiteral("o%1.kvx").arg(i)).toStdString()};
                save.filterIndex = 1;
                p.dialogs.results.push_back(save);
                p.main->Item(c.save)->trigger();
            }
            while (p.ws.store.objectcount() > 0) p.main->Item("objclose")->trigger();
            p.prompter.shown.clear();
            for (int i = 1; i <= c.objects; ++i) {
                FileDialogResult open;
                open.paths = {p.dir.filePath(QStringLiteral("o%1.kvx").arg(i)).toStdString()};
                p.dialogs.results.push_back(open);
                p.main->Item("objopen")->trigger();
            }
            QVERIFY2(p.prompter.shown.empty(), p.prompter.shown.empty() ? "" : p.prompter.shown[0].text.c_str());
            const auto opened = survey();
            auto dump = [](const auto& m) {
                std::string t;
                for (const auto& [id, rows] : m) {
                    t += std::to_string(id) + ":";
                    for (const std::string& row : rows) t += " [" + row + "]";
                    t += "\n";
                }
                return t;
            };
            QCOMPARE(QString::fromStdString(dump(opened)), QString::fromStdString(dump(loaded)));
        }
    }
};

QTEST_MAIN(ImportBoundTest)
#include "import_bound_test.moc"
