// The imports of the main window's "Uvozi objekt" menu, with a declination or a fixed-station
// coordinate beyond the bound opening a project file applies: the file is refused as that open
// refuses it, and what an import does load is saved and opened again without a word.
#include <QAction>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <vector>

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
};

QTEST_MAIN(ImportBoundTest)
#include "import_bound_test.moc"
