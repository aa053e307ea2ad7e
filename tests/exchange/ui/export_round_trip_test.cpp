// Every survey export of the main window that the program can import again ("Izvozi objekt" → On
// Station, the delimited text with each separator; "Shrani kot..." for the project file), driven through
// the menus: what the export writes is imported (or opened) again as the same survey, its fixed station
// at its coordinates, with no word but the import's own question. The survey comes from an On Station
// file whose station names hold "_", "," and ";", each in turn the fixed station.
#include <QAction>
#include <QRadioButton>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/compute/placement.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "exchange/ui/export_options_dialog.h"
#include "platform/prompter.h"
#include "support/program_windows.h"

using namespace vl;

namespace {

// An On Station file of three shots whose station names hold "_", "," and ";"; the fixed station is
// the one "%" is replaced by.
const std::string kSource =
    "FileVersion=2.0\r\nBegin=Folder\r\nBegin=Survey\r\nSurveyName=S\r\nLengthUnits=M\r\nBegin=Shots\r\n"
    "Shot=A_1 B,2 10 90 0 NAN NAN ()\r\nShot=B,2 C;3 5 0 10 NAN NAN ()\r\nShot=C;3 D 4 180 -5 NAN NAN ()\r\n"
    "End=Shots\r\nEnd=Comments\r\nEnd=Walls\r\nEnd=Survey\r\nEnd=Folder\r\nBegin=Constrained Stations\r\n"
    "StationName=%\r\nStationLocation=100 200 50\r\nEnd=Constrained Stations\r\nBegin=SurfaceData\r\n"
    "End=SurfaceHeights\r\nEnd=SurfaceData\r\n";

struct Format {
    const char* name;
    const char* exportItem; // "objsaveas": the project file
    int saveFilter;
    const char* importItem;
    int openFilter;
    std::vector<int> answers; // the import's questions
};

// The object's fixed station and every shot with its placed ends.
std::vector<std::string> Survey(const Workspace& ws, int i) {
    const PlacementOffsets at = ComputePlacementOffsets(ws);
    const SurveyObject& o = ws.store.object(i);
    const auto k = static_cast<std::size_t>(i);
    std::vector<std::string> rows{"fixed [" + o.fixt + "] " + std::string(text::TrimBlanks(o.fixx)) + " " +
                                  std::string(text::TrimBlanks(o.fixz)) + " " +
                                  std::string(text::TrimBlanks(o.fixy))};
    auto point = [&](double x, double y, double z) {
        return text::PlainNumber(at.x[k] + x) + " " + text::PlainNumber(at.z[k] + z) + " " +
               text::PlainNumber(at.y[k] + y);
    };
    for (int j = 1; j <= o.shotcount(); ++j) {
        const Shot& s = o.shot(j);
        rows.push_back("[" + s.shotfrom + "] " + point(s.endx1, s.endy1, s.endz1) + " > [" + s.shotto + "] " +
                       point(s.endx2, s.endy2, s.endz2));
    }
    return rows;
}

QString Dump(const std::vector<std::string>& rows) {
    std::string t;
    for (const std::string& r : rows) t += r + "\n";
    return QString::fromStdString(t);
}

} // namespace

class ExportRoundTripTest : public QObject {
    Q_OBJECT
  private slots:
    void everyExportImportsAgainAsTheSameSurvey() {
        const Format formats[] = {
            {"On Station", "objexonstat", 1, "objimonstat", 1, {kAnswerNo}},
            {"tab", "objexcsv", 1, "objimany", 1, {}},
            {"blank", "objexcsv", 2, "objimany", 3, {}},
            {"comma", "objexcsv", 3, "objimany", 4, {}},
            {"semicolon", "objexcsv", 4, "objimany", 5, {}},
            {"project file", "objsaveas", 1, "objopen", 1, {}},
        };
        for (const char* fixed : {"A_1", "B,2", "C;3"}) {
            for (const Format& f : formats) {
                const std::string label = std::string(f.name) + ", fixed station " + fixed;
                vl::testing::ProgramWindows p;
                std::string source = kSource;
                source.replace(source.find('%'), 1, fixed);
                const std::string sourcePath = p.dir.filePath(QStringLiteral("source.cdi")).toStdString();
                std::ofstream(sourcePath, std::ios::binary) << source;
                FileDialogResult open;
                open.paths = {sourcePath};
                open.filterIndex = 1;
                p.dialogs.results.push_back(open);
                p.prompter.answers.push_back(kAnswerNo);
                p.main->Item("objimonstat")->trigger();
                QVERIFY2(p.ws.store.objectcount() == 1, label.c_str());
                const SurveyObject& imported = p.ws.store.object(1);
                QCOMPARE(imported.fixt, StationNameAsFiled(fixed));
                QCOMPARE(imported.fixx, std::string("100"));
                // A name holding the delimited file's separator is written in quotes: every name comes
                // back as it stands.
                const std::vector<std::string> before = Survey(p.ws, 1);

                // Exported: the current object, lengths as they are.
                p.main->answerExportDialog = [](Izvozi& d) {
                    d.Option1[0]->setChecked(true);
                    d.Option2[0]->setChecked(true);
                    d.Command1_Click();
                };
                const std::string target = p.dir.filePath(QStringLiteral("again")).toStdString();
                FileDialogResult save;
                save.paths = {target};
                save.filterIndex = f.saveFilter;
                p.dialogs.results.push_back(save);
                const int beeps = p.prompter.beeps;
                p.main->Item(f.exportItem)->trigger();
                QVERIFY2(p.prompter.beeps == beeps + 1, label.c_str());
                std::string written;
                for (const char* ext : {".cdi", ".txt", ".csv", ".kvx"})
                    if (std::filesystem::exists(target + ext)) written = target + ext;
                QVERIFY2(!written.empty(), label.c_str());

                while (p.ws.store.objectcount() > 0) p.main->Item("objclose")->trigger();
                p.prompter.shown.clear();
                FileDialogResult again;
                again.paths = {written};
                again.filterIndex = f.openFilter;
                p.dialogs.results.push_back(again);
                for (int a : f.answers) p.prompter.answers.push_back(a);
                p.main->Item(f.importItem)->trigger();
                QVERIFY2(p.ws.store.objectcount() == 1, label.c_str());
                QVERIFY2(
                    p.prompter.shown.size() == f.answers.size(),
                    (label + ": " + (p.prompter.shown.empty() ? "" : p.prompter.shown.back().text)).c_str());
                const std::vector<std::string> after = Survey(p.ws, 1);
                if (after != before) qWarning("%s", label.c_str());
                QCOMPARE(Dump(after), Dump(before));
            }
        }
    }
};

QTEST_MAIN(ExportRoundTripTest)
#include "export_round_trip_test.moc"
