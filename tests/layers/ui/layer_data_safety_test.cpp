// The layer windows keep their data safe: the surface-grid window always has a current cell after a
// transform (the keys and the clipboard commands never reach outside the grid), a grid file whose
// header counts overflow is refused, an On Station import asks before it replaces an open grid, and
// the overlay's coordinate conversion stops at an east cell it cannot read.
#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "core/files/file_io.h"
#include "core/workspace.h"
#include "exchange/exchange_commands.h"
#include "layers/exchange_seams.h"
#include "layers/grid_readers.h"
#include "layers/ui/calc.h"
#include "layers/ui/gis.h"
#include "layers/ui/mreza.h"
#include "platform/clipboard.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "exchange/exchange_state.h"
#include "layers/layer_state.h"

using namespace vl;

namespace {

struct Env {
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemoryClipboard clipboard;
    MemorySettingsStore settings;
    QTemporaryDir dir;
    QPointer<Mreza> w;
    Env() {
        ws.settingsStore = &settings;
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.clipboard = &clipboard;
    }
    ~Env() { delete w.data(); }
    void Open() {
        w = new Mreza(ws);
        WindowHost::show(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    std::string Path(const char* name) const { return (dir.path() + QLatin1Char('/') + QLatin1String(name)).toStdString(); }
    void Choose(const std::string& path, int filter = 1) {
        FileDialogResult r;
        r.paths = {path};
        r.filterIndex = filter;
        dialogs.results.push_back(r);
    }
    std::string Cell(int r, int c) const { return ws.layers.grid.cell(r, c); }
    std::string Row(int r) const {
        std::string s;
        for (int c = 1; c <= ws.layers.grid.cols(); ++c) s += (c > 1 ? "|" : "") + Cell(r, c);
        return s;
    }
    // The grid window as the main window connects it for an On Station import: shown (loaded when
    // needed), then the imported grid put in place.
    void ConnectImport() {
        ws.exchange.loadSurfaceGrid = [this](const exchange::SurfaceGrid& in) {
            if (!w) w = new Mreza(ws);
            WindowHost::show(w);
            bool cut = false;
            w->LoadImportedGrid(layers::GridFromExchange(in, ws.layers.grid, &cut), cut);
        };
    }
    bool Asked(const std::string& text) const {
        for (const auto& s : prompter.shown)
            if (s.text == text) return true;
        return false;
    }
};

// One survey and a 2 x 3 grid with heights.
const char* kCdi = "\x01" "FileVersion=2.0\r\nProgram=On Station 3.0a\r\nBegin=Folder\r\nFolderName=jama\r\n"
                   "Begin=Survey\r\nSurveyName=Prvi\r\nLengthUnits=M\r\nBegin=Shots\r\n"
                   "Shot=a b 10 0 0 NAN NAN ()\r\nEnd=Shots\r\nEnd=Comments\r\nEnd=Walls\r\nEnd=Survey\r\n"
                   "End=Folder\r\nBegin=Constrained Stations\r\nEnd=Constrained Stations\r\n"
                   "Begin=SurfaceData\r\nSurfaceSouthCorner=500\r\nSurfaceWestCorner=1000\r\n"
                   "SurfaceGridSquareSize=10\r\nSurfaceGridEntriesNS=2\r\nSurfaceGridEntriesEW=3\r\n"
                   "Declination=0.00\r\nBegin=SurfaceHeights\r\nSurfaceHeights=11 12 13\r\n"
                   "SurfaceHeights=21 22 23\r\nEnd=SurfaceHeights\r\nEnd=SurfaceData\r\n";

} // namespace

class LayerDataSafetyTest : public QObject {
    Q_OBJECT
  private slots:
    void transformsLeaveACurrentCellForKeysAndClipboard_data();
    void transformsLeaveACurrentCellForKeysAndClipboard();
    void gridHeaderCountsThatOverflowAreRefused();
    void onStationImportAsksBeforeReplacingAnOpenGrid();
    void overlayConversionReportsTheRowOfAnUnreadableEast();
};

void LayerDataSafetyTest::transformsLeaveACurrentCellForKeysAndClipboard_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("after"); // row 2 after the command
    QTest::newRow("Zrcali") << "mnuzrcali" << "" << "6|5|4";
    QTest::newRow("Prekucni") << "mnuprekucni" << "" << "1|2|3";
    QTest::newRow("Obrni predznake") << "mnuobrni" << "" << "-4|-5|-6";
    QTest::newRow("Prištej") << "mnupristej" << "10" << "14|15|16";
    QTest::newRow("Pomnoži") << "mnupomnozi" << "2" << "8|10|12";
}

void LayerDataSafetyTest::transformsLeaveACurrentCellForKeysAndClipboard() {
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(QString, after);
    Env e;
    e.Open();
    QVERIFY(e.w);
    e.w->UpDown1->setValue(2);
    e.w->UpDown2->setValue(3);
    const char* values[2][3] = {{"1", "2", "3"}, {"4", "5", "6"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c) e.ws.layers.grid.setCell(r, c, values[r - 1][c - 1]);
    e.w->RefreshAll();
    e.w->tabela->setFocus();
    e.w->SetCurrentCell(2, 2);
    if (!answer.isEmpty()) e.prompter.inputs.push_back(answer.toStdString());

    e.w->findChild<QAction*>(command)->trigger();
    QCOMPARE(QString::fromStdString(e.Row(2)), after);
    // The current cell is where it was, and the edit line shows it.
    QCOMPARE(e.w->tabela->currentIndex(), e.w->model->index(1, 1));
    QCOMPARE(e.w->pisi->text(), QString::fromStdString(e.Cell(2, 2)));

    // Copy, paste and Delete work on that cell, through the keys.
    const std::string kept = e.Cell(2, 2);
    QTest::keyClick(e.w->tabela, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(e.clipboard.Text(), kept + "\r\n");
    QTest::keyClick(e.w->tabela, Qt::Key_Delete);
    QCOMPARE(e.Cell(2, 2), std::string());
    QTest::keyClick(e.w->tabela, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.Cell(2, 2), kept);
    QCOMPARE(QString::fromStdString(e.Row(2)), after);
    QCOMPARE(e.ws.layers.grid.rows(), 2);
    QCOMPARE(e.ws.layers.grid.cols(), 3);
}

void LayerDataSafetyTest::gridHeaderCountsThatOverflowAreRefused() {
    Env e;
    e.Open();
    e.ws.layers.grid.setCell(1, 1, "42");
    e.w->RefreshAll();
    const QString caption = e.w->windowTitle();
    // 4294967296 × 4294967296 is 2^64: multiplied in 64 bits it wraps to 0 values.
    const std::string path = e.Path("velika.asc");
    QVERIFY(files::WriteFileAtomically(
        path, "ncols 4294967296\nnrows 4294967296\nxllcorner 0\nyllcorner 0\ncellsize 1\n"));
    e.Choose(path);
    e.w->mnuopen_Click();
    QVERIFY(e.Asked("Mreže iz datoteke " + path + " ni mogoče prebrati: datoteka je krajša, kot pove njena glava."));
    QVERIFY(!e.Asked(layers::GridSizeMessage(255)));
    QCOMPARE(e.w->windowTitle(), caption);
    QCOMPARE(e.Cell(1, 1), std::string("42"));
    QCOMPARE(e.prompter.beeps, 0);
}

void LayerDataSafetyTest::onStationImportAsksBeforeReplacingAnOpenGrid() {
    struct Case {
        bool open;        // the grid window is open with an edited grid
        int answer;       // the answer to "Zaprem mrežo?"
        bool asked, replaced;
    } cases[] = {{true, kAnswerNo, true, false}, {true, kAnswerYes, true, true}, {false, kAnswerYes, false, true}};
    for (const Case& c : cases) {
        Env e;
        e.ConnectImport();
        if (c.open) {
            e.Open();
            e.ws.layers.grid.setCell(1, 1, "edited");
            e.w->RefreshAll();
        }
        const std::string path = e.Path("jama.cdi");
        QVERIFY(files::WriteFileAtomically(path, kCdi));
        e.Choose(path);
        // Each question of the import in turn (the unit question first); the grid window's question
        // takes `answer`, every other one OK / Yes.
        e.prompter.answers = {kAnswerYes, c.answer};
        exchange::ObjImOnStat(e.ws);
        QCOMPARE(e.ws.store.objectcount(), 1);
        QCOMPARE(e.Asked("Zaprem mrežo?"), c.asked);
        QVERIFY(e.w);
        QVERIFY(e.ws.gridOpen);
        if (c.replaced) {
            QCOMPARE(QString::fromStdString(e.Row(2)), QStringLiteral(" 21| 22| 23")); // as the import reads them
            QCOMPARE(e.ws.layers.grid.rows(), 2);
        } else {
            QCOMPARE(e.Cell(1, 1), std::string("edited"));
            QCOMPARE(e.ws.layers.grid.rows(), 10);
        }
    }
}

void LayerDataSafetyTest::overlayConversionReportsTheRowOfAnUnreadableEast() {
    Workspace ws;
    CalculatorWindow calc(ws);
    ScriptedPrompter prompter;
    ws.prompter = &prompter;
    QPointer<Gis> g = new Gis(ws);
    WindowHost::show(g);
    layers::PointTable& t = ws.layers.overlay;
    const char* rows[3][3] = {{"vhod", "5463190", "5103869"}, {"b", "1e400", "5103869"}, {"c", "5463200", "5103870"}};
    for (int r = 1; r <= 3; ++r) {
        if (r > t.rowCount()) t.AppendRow();
        for (int c = 1; c <= 3; ++c) t.cell(r, c) = rows[r - 1][c - 1];
    }
    g->RefreshAll();
    prompter.answers = {kAnswerYes}; // the leading five
    g->mnuwgs_Click();
    QCOMPARE(prompter.shown.back().text, std::string("Overflow v vrstici 2!"));
    QCOMPARE(t.cell(1, 2).substr(0, 9), std::string("14.519299"));
    for (int r = 2; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) QCOMPARE(t.cell(r, c), std::string(rows[r - 1][c - 1]));
    delete g.data();
}

QTEST_MAIN(LayerDataSafetyTest)
#include "layer_data_safety_test.moc"
