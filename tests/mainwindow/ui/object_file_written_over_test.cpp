// A command that writes no project file, run over the file an object was opened from ("Naj jo
// povozim?" answered OK): "Shrani pot" of a measured path, "Shrani kot" of the surface grid and of the
// point overlay (a Shapefile's table beside the chosen name too), the underlay's world file, a view's
// bitmap, and a print that the printer dialog sends to a file. The object's survey is then in no
// file: the object carries "*" at once, the path box and the row's tool tip show it, and "Zapri
// objekt" asks before the survey is lost. The same command into another folder, cancelled at the
// question, or refused because the file is read-only leaves the object as it was.
#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/files/file_io.h"
#include "core/files/project_format.h"
#include "layers/layer_state.h"
#include "layers/ui/georef.h"
#include "layers/ui/gis.h"
#include "layers/ui/mreza.h"
#include "platform/scripted.h"
#include "support/program_windows.h"
#include "views/output/ui/listing_print.h"
#include "views/plan/ui/tloris.h"

using namespace vl;
using vl::testing::ProgramWindows;

enum class Writer {
    PlanPath,          // "Orodja" > "Shrani pot" in the plan
    GridSave,          // "Shrani kot" in the surface-grid window
    OverlayText,       // "Shrani kot" in the point-overlay window, a text file
    OverlayShapefile,  // the same to "jama.shp": the object's file is the table "jama.dbf" beside it
    WorldFile,         // "Shrani podatke" in the underlay window
    PlanBitmap,        // "Izvozi sliko" > "Raster bitmap (.BMP)" in the plan: "jama.bmp"
    PlanPrint,         // "Natisni" in the plan
    MainPrint,         // the main window's print button
    ListingPrint,      // "Natisni" of the shot entry's listing dialog
};
enum class Where { OverTheFile, Elsewhere, Cancelled, ReadOnly };
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Where)

namespace {

namespace fs = std::filesystem;

const char* const kCloseQuestion = "Objekt 'Jama' je bil spremenjen.\r\n\r\nGa shranim?";

QAction* ItemOf(QWidget* w, const char* name) {
    return w ? w->findChild<QAction*>(QLatin1String(name)) : nullptr;
}

// A printer chooser that sends the print to `file` as the printer dialog's "Print to File" does.
std::function<bool(QPrinter&)> PrintTo(const std::string& file) {
    return [file](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file));
        return true;
    };
}

void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Runs the writer's command with the save dialog (or the printer) answering `target`.
bool Run(ProgramWindows& pw, Writer writer, const std::string& target) {
    FileDialogResult chosen;
    chosen.paths = {target};
    switch (writer) {
    case Writer::PlanPath: {
        auto* plan = pw.Show<Tloris>("tloris");
        if (!plan) return false;
        plan->Item("mnurazdalje")->trigger();
        for (const auto& [x, y] : {std::pair{1500.0, 1500.0}, {4500.0, 5500.0}}) {
            plan->Form_MouseDown(2, x, y);
            plan->Form_MouseUp(2, x, y);
        }
        if (plan->path.size() != 2) return false;
        pw.dialogs.results.push_back(chosen);
        plan->Item("mnurazdaljeshrani")->trigger();
        return true;
    }
    case Writer::GridSave: {
        QWidget* grid = pw.Show<Mreza>("mreza");
        if (!ItemOf(grid, "mnusave")) return false;
        pw.dialogs.results.push_back(chosen);
        ItemOf(grid, "mnusave")->trigger();
        return true;
    }
    case Writer::OverlayText:
    case Writer::OverlayShapefile: {
        auto* gis = pw.Show<Gis>("gis");
        if (!gis) return false;
        const std::string points = pw.dir.filePath(QStringLiteral("tocke.txt")).toStdString();
        std::ofstream(points, std::ios::binary) << "A\t1\t1\t10\r\nB\t3\t-2\t20\r\n";
        FileDialogResult open;
        open.paths = {points};
        pw.dialogs.results.push_back(open);
        ItemOf(gis, "mnuopen")->trigger();
        if (pw.ws.layers.overlay.rowCount() != 2) return false;
        pw.dialogs.results.push_back(chosen);
        ItemOf(gis, "mnusave")->trigger();
        return true;
    }
    case Writer::WorldFile: {
        auto* georef = pw.Show<Georef>("georef");
        if (!georef) return false;
        const QString bmp = pw.dir.filePath(QStringLiteral("karta.bmp"));
        QImage img(80, 60, QImage::Format_RGB32);
        img.fill(Qt::white);
        if (!img.save(bmp)) return false;
        std::ofstream(pw.dir.filePath(QStringLiteral("karta.bpw")).toStdString(), std::ios::binary)
            << "1\r\n0\r\n0\r\n-1\r\n-20\r\n20\r\n";
        if (!georef->LoadPicture(bmp.toStdString())) return false;
        pw.dialogs.results.push_back(chosen);
        georef->Command2->click();
        return true;
    }
    case Writer::PlanBitmap: {
        auto* plan = pw.Show<Tloris>("tloris");
        if (!ItemOf(plan, "mnuexpbmp")) return false;
        pw.dialogs.results.push_back(chosen);
        ItemOf(plan, "mnuexpbmp")->trigger();
        return true;
    }
    case Writer::PlanPrint: {
        auto* plan = pw.Show<Tloris>("tloris");
        return plan && plan->PrintPlan(PrintTo(target));
    }
    case Writer::MainPrint:
        pw.main->choosePrinter = PrintTo(target);
        pw.main->Image1_Click();
        return true;
    case Writer::ListingPrint: {
        pw.main->Item("objvnos")->trigger();
        QWidget* vnos = pw.main->Window("vnos");
        if (!ItemOf(vnos, "mnuprint")) return false;
        ItemOf(vnos, "mnuprint")->trigger();
        auto* psetup = qobject_cast<Psetup*>(pw.main->Window("psetup"));
        if (!psetup) return false;
        psetup->choosePrinter = PrintTo(target);
        psetup->Command1_Click();
        // The table goes before the object can be closed.
        vnos->close();
        FlushDeletes();
        return !pw.ws.shotEntry.open;
    }
    }
    return false;
}

} // namespace

class ObjectFileWrittenOverTest : public QObject {
    Q_OBJECT
  private slots:
    void theObjectWhoseFileIsWrittenOverIsMarked_data();
    void theObjectWhoseFileIsWrittenOverIsMarked();
};

void ObjectFileWrittenOverTest::theObjectWhoseFileIsWrittenOverIsMarked_data() {
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("objectFile"); // the name of the object's file
    QTest::addColumn<QString>("chosen");     // the name the dialog answers
    QTest::addColumn<Where>("where");
    const QString kvx = QStringLiteral("jama.kvx");
    QTest::newRow("Shrani pot") << Writer::PlanPath << kvx << kvx << Where::OverTheFile;
    QTest::newRow("Shrani pot, another folder") << Writer::PlanPath << kvx << kvx << Where::Elsewhere;
    QTest::newRow("Shrani pot, Prekliči") << Writer::PlanPath << kvx << kvx << Where::Cancelled;
    QTest::newRow("Shrani pot, read-only") << Writer::PlanPath << kvx << kvx << Where::ReadOnly;
    QTest::newRow("grid Shrani kot") << Writer::GridSave << kvx << kvx << Where::OverTheFile;
    QTest::newRow("grid Shrani kot, read-only") << Writer::GridSave << kvx << kvx << Where::ReadOnly;
    QTest::newRow("overlay Shrani kot") << Writer::OverlayText << kvx << kvx << Where::OverTheFile;
    QTest::newRow("overlay Shrani kot, another folder") << Writer::OverlayText << kvx << kvx << Where::Elsewhere;
    QTest::newRow("overlay Shrani kot, read-only") << Writer::OverlayText << kvx << kvx << Where::ReadOnly;
    QTest::newRow("overlay Shapefile, the table beside")
        << Writer::OverlayShapefile << QStringLiteral("jama.dbf") << QStringLiteral("jama.shp") << Where::OverTheFile;
    QTest::newRow("overlay Shapefile, the table read-only")
        << Writer::OverlayShapefile << QStringLiteral("jama.dbf") << QStringLiteral("jama.shp") << Where::ReadOnly;
    QTest::newRow("world file") << Writer::WorldFile << kvx << kvx << Where::OverTheFile;
    QTest::newRow("world file, read-only") << Writer::WorldFile << kvx << kvx << Where::ReadOnly;
    QTest::newRow("bitmap") << Writer::PlanBitmap << QStringLiteral("jama.bmp") << QStringLiteral("jama")
                            << Where::OverTheFile;
    QTest::newRow("plan printed to a file") << Writer::PlanPrint << kvx << kvx << Where::OverTheFile;
    QTest::newRow("plan printed to another file") << Writer::PlanPrint << kvx << kvx << Where::Elsewhere;
    QTest::newRow("main window printed to a file") << Writer::MainPrint << kvx << kvx << Where::OverTheFile;
    QTest::newRow("listing printed to a file") << Writer::ListingPrint << kvx << kvx << Where::OverTheFile;
}

// Jama is opened from the object's file and made current; the writer's command writes, answering
// `chosen` in the object's folder (or another one) and OK (or "Prekliči") to "Naj jo povozim?".
void ObjectFileWrittenOverTest::theObjectWhoseFileIsWrittenOverIsMarked() {
    QFETCH(Writer, writer);
    QFETCH(QString, objectFile);
    QFETCH(QString, chosen);
    QFETCH(Where, where);
    ProgramWindows pw;
    const std::string path = pw.dir.filePath(objectFile).toStdString();
    {
        SurveyObject o;
        o.objectid = "JAMAA";
        o.objectname = "Jama";
        o.fixt = "A";
        o.fixx = o.fixy = o.fixz = "0";
        o.SetShotCount(2);
        const char* rows[][5] = {{"A", "B", "10", "0", "0"}, {"B", "C", "10", "90", "-10"}};
        for (int k = 1; k <= 2; ++k) {
            Shot& s = o.shot(k);
            s.shotfrom = rows[k - 1][0], s.shotto = rows[k - 1][1], s.shotlength = rows[k - 1][2];
            s.shotazimuth = rows[k - 1][3], s.shotinclination = rows[k - 1][4];
            s.shotswitches.assign(kSwitchRecordLength, static_cast<char>(kSwitchUnset));
        }
        std::ofstream(path, std::ios::binary) << files::WriteProjectText(o);
    }
    const std::string original = files::ReadWholeFile(path).value_or("");
    FileDialogResult open;
    open.paths = {path};
    pw.dialogs.results.push_back(open);
    pw.main->Item("objopen")->trigger();
    QCOMPARE(pw.ws.store.objectcount(), 1);
    QCOMPARE(pw.ws.store.object(1).objectpath, path);
    QCOMPARE(pw.main->dato->text(), QString::fromStdString(path));

    QString folder = pw.dir.path();
    if (where == Where::Elsewhere) {
        folder += QStringLiteral("/drugje");
        QVERIFY(QDir().mkpath(folder));
    }
    if (where == Where::ReadOnly) fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    if (where == Where::Cancelled) pw.prompter.answers = {kAnswerCancel};
    const std::size_t shown = pw.prompter.shown.size();
    QVERIFY(Run(pw, writer, (folder + QLatin1Char('/') + chosen).toStdString()));
    QVERIFY(pw.dialogs.results.empty());

    const bool replaced = files::ReadWholeFile(path).value_or("") != original;
    QCOMPARE(replaced, where == Where::OverTheFile);
    if (where == Where::Elsewhere)
        QVERIFY(files::RegularFileSize((folder + QLatin1Char('/') + objectFile).toStdString()));
    if (where == Where::ReadOnly) {
        QVERIFY(pw.prompter.shown.size() > shown);
        QVERIFY2(pw.prompter.shown.back().text.find("ni mogo") != std::string::npos,
                 pw.prompter.shown.back().text.c_str());
    }
    const std::string mark = replaced ? "*" : "";
    QCOMPARE(pw.ws.store.currentobject, 1);
    QCOMPARE(pw.ws.store.object(1).objectpath, mark + path);
    QCOMPARE(pw.main->dato->text(), QString::fromStdString(mark + path));
    QCOMPARE(pw.main->krog[1]->toolTip(), QString::fromStdString(mark + path));

    // "Zapri objekt" asks exactly when the survey is in no file; "Prekliči" keeps it loaded.
    const std::size_t asked = pw.prompter.shown.size();
    pw.prompter.answers = {kAnswerCancel};
    pw.main->Item("objclose")->trigger();
    QCOMPARE(pw.prompter.shown.size(), asked + (replaced ? 1 : 0));
    if (replaced) QCOMPARE(pw.prompter.shown.back().text, std::string(kCloseQuestion));
    QCOMPARE(pw.ws.store.objectcount(), replaced ? 1 : 0);
}

QTEST_MAIN(ObjectFileWrittenOverTest)
#include "object_file_written_over_test.moc"
