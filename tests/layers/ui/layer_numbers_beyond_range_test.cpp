// Numbers too large to be held ("1e999", "-1e999") typed into the layer windows: they lie beyond
// every limit. The point overlay's "Število vrstic" shows its limit message and keeps the table (read
// as 0 it emptied it); the surface grid's row box keeps the grid and its "Maksimalna velikost
// tabele" shows its message (read as 0 they cut the grid to two rows); the symbol size goes to the
// top of its range; and the coordinate calculator fails the conversion as it fails any (it showed
// the conversion of a 0 instead).
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <QTemporaryDir>

#include "core/files/file_io.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "layers/layer_state.h"
#include "layers/overlay_writer.h"
#include "layers/ui/calc.h"
#include "layers/ui/gis.h"
#include "layers/ui/mreza.h"
#include "platform/file_dialogs.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "support/shown_messages.h"
#include "services/messages.h"
#include "support/grid_store_whole.h"

using namespace vl;
using namespace vl::layers;

namespace {

using vl::testing::Messages;

// An overlay of `rows` points T1, T2... at 100, 200... east, 5 north (and 7 high where asked), shown
// in the window as the user would see it loaded.
void FillOverlay(PointTable& t, int rows, bool heights) {
    t.SetRowCountFromAnswer(std::to_string(rows));
    for (int r = 1; r <= rows; ++r) {
        t.cell(r, kNameColumn) = "T" + std::to_string(r);
        t.cell(r, kEastColumn) = std::to_string(100 * r);
        t.cell(r, kNorthColumn) = "5";
        if (heights) t.cell(r, kHeightColumn) = "7";
    }
}

} // namespace

class LayerNumbersBeyondRangeTest : public QObject {
    Q_OBJECT
  private slots:
    void overlayRowCountAndSymbolSize() {
        for (const char* answer : {"1e999", "-1e999", "1E400 vrstic"}) {
            Workspace ws;
            ScriptedPrompter prompter;
            ws.prompter = &prompter;
            QPointer<Gis> g = new Gis(ws);
            WindowHost::show(g);
            PointTable& t = ws.layers.overlay;
            FillOverlay(t, 3, false);
            g->RefreshAll();
            const auto before = t.rows;
            prompter.inputs.push_back(std::string(answer));
            g->mnuvrstice_Click();
            QCOMPARE(Messages(prompter), std::vector<std::string>{"Število vrstic je omejeno na 32767."});
            QVERIFY2(t.rows == before, answer);

            g->Text1->setText(QString::fromUtf8(answer));
            g->Text1_LostFocus();
            const int want = answer[0] == '-' ? 1 : 30;
            QCOMPARE(t.diameter, want);
            QCOMPARE(g->Text1->text(), QString::number(want));
            delete g.data();
        }
    }

    void surfaceGridRowBoxAndTableSize() {
        for (const char* typed : {"1e999", "-1e999"}) {
            Workspace ws;
            ScriptedPrompter prompter;
            ws.prompter = &prompter;
            QPointer<Mreza> m = new Mreza(ws);
            WindowHost::show(m);
            GridStore& grid = ws.layers.grid;
            for (int r = 1; r <= grid.rows(); ++r)
                for (int c = 1; c <= grid.cols(); ++c) grid.setCell(r, c, std::to_string(r * 100 + c));
            m->RefreshAll();
            const auto before = vl::testing::GridStoreWhole(grid);

            m->vrstice->setText(QString::fromUtf8(typed));
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(m->vrstice, &out);
            QCOMPARE(m->vrstice->text(), QString::number(grid.rows()));
            QVERIFY2(vl::testing::GridStoreWhole(grid) == before, typed);

            prompter.inputs.push_back(std::string(typed));
            m->mnumax_Click();
            QCOMPARE(Messages(prompter), std::vector<std::string>{"Ni mogoče alocirati toliko spomina!"});
            QVERIFY2(vl::testing::GridStoreWhole(grid) == before, typed);
            delete m.data();
        }
    }

    // The same values typed into the surface grid's extent box and answered to its multiply command,
    // the point overlay's height tool, and typed into a point's east cell before the overlay's "Shrani
    // kot" as delimited text, DXF and Shapefile over a readable file of that name: a number too large
    // to be held (and a product too large to be held) is refused with its message and changes nothing,
    // the file over which it would be saved included (a text with it was written, and opened no more);
    // a text that is no number reads as 0 as before (the box keeps it, the command does nothing, the
    // save writes it and the delimited text opens again as the table it was saved from).
    void typedNumbersTooLargeToHoldAreRefusedWithTheirMessage() {
        const std::string result = ResultTooLargeText();
        struct Row {
            const char* path;
            const char* typed;
            std::vector<std::string> messages; // shown, in order
        } rows[] = {
            {"extent x1", "1e999", {"Število 1e999 je preveliko."}},
            {"extent x1", "-1e999", {"Število -1e999 je preveliko."}},
            {"extent x1", "1E400", {"Število 1E400 je preveliko."}},
            {"extent x1", "abc", {}},
            {"multiply", "1e999", {"Število 1e999 je preveliko."}},
            {"multiply", "-1e400", {"Število -1e400 je preveliko."}},
            {"multiply", "1e307", {result}},
            {"multiply", "abc", {}},
            {"grid save", "1e999", {}},
            {"grid save", "-1E400", {}},
            {"grid save", "abc", {}},
            {"overlay height times", "1e999", {"Število 1e999 je preveliko."}},
            {"overlay height times", "1e308", {result}},
            {"overlay height times", "abc", {}},
            {"overlay dxf", "1e999", {}},
            {"overlay dxf", "-1e999", {}},
            {"overlay dxf", "1e400", {}},
            {"overlay shapefile", "1e999", {}},
            {"overlay shapefile", "abc", {}},
            {"overlay dxf", "abc", {}},
            {"overlay text", "1e999", {}},
            {"overlay text", "-1e999", {}},
            {"overlay text", "1E400", {}},
            {"overlay text", "abc", {}},
        };
        for (const Row& row : rows) {
            const std::string path = row.path;
            const std::string name = path + " " + row.typed;
            Workspace ws;
            ScriptedPrompter prompter;
            ScriptedFileDialogs dialogs;
            QTemporaryDir dir;
            ws.prompter = &prompter;
            ws.fileDialogs = &dialogs;
            if (path == "extent x1" || path == "multiply" || path == "grid save") {
                QPointer<Mreza> m = new Mreza(ws);
                WindowHost::show(m);
                GridStore& grid = ws.layers.grid;
                for (int r = 1; r <= grid.rows(); ++r)
                    for (int c = 1; c <= grid.cols(); ++c) grid.setCell(r, c, std::to_string(r * 100 + c));
                grid.x1 = "5";
                grid.x2 = "95";
                grid.dimx = "10";
                m->RefreshAll();
                const auto before = vl::testing::GridStoreWhole(grid);
                if (path == "extent x1") {
                    // Into the box as the user types: enter it, replace its text, leave it.
                    QFocusEvent in(QEvent::FocusIn);
                    QApplication::sendEvent(m->x1, &in);
                    m->x1->selectAll();
                    QTest::keyClicks(m->x1, QString::fromUtf8(row.typed));
                    QFocusEvent out(QEvent::FocusOut);
                    QApplication::sendEvent(m->x1, &out);
                    if (row.messages.empty()) {
                        // No number: the box keeps it (it reads as 0) and the cell size follows.
                        QCOMPARE(grid.x1, std::string(row.typed));
                    } else {
                        QCOMPARE(m->x1->text(), QStringLiteral("5"));
                        QVERIFY2(vl::testing::GridStoreWhole(grid) == before, name.c_str());
                    }
                } else if (path == "multiply") {
                    prompter.inputs.push_back(std::string(row.typed));
                    m->mnupomnozi_Click();
                    QVERIFY2(vl::testing::GridStoreWhole(grid) == before, name.c_str());
                } else {
                    // A node typed too large to be held: "Shrani kot" writes no file and says why; a
                    // node that is no number is written as the number it reads as, as before.
                    grid.setCell(2, 2, row.typed);
                    const std::string file = (dir.path() + QStringLiteral("/m.grd")).toStdString();
                    FileDialogResult chosen;
                    chosen.paths = {file};
                    dialogs.results.push_back(chosen);
                    m->mnusave_Click();
                    const bool written = files::ReadWholeFile(file).has_value();
                    QCOMPARE(written, std::string(row.typed) == "abc");
                    if (!written)
                        QCOMPARE(Messages(prompter), std::vector<std::string>{"Datoteke " + file +
                                                                              " ni mogoče shraniti: število v mreži je preveliko."});
                    delete m.data();
                    continue;
                }
                QCOMPARE(Messages(prompter), row.messages);
                delete m.data();
                continue;
            }
            QPointer<Gis> g = new Gis(ws);
            WindowHost::show(g);
            PointTable& t = ws.layers.overlay;
            FillOverlay(t, 3, true);
            t.columns.fill(true); // every column saved: no question first
            g->RefreshAll();
            if (path == "overlay height times") {
                const auto before = t.rows;
                prompter.inputs.push_back(std::string(row.typed));
                g->calc_Click(kHeightColumn, true, "Vertikalni razteg", "Vrednost:");
                QVERIFY2(t.rows == before, name.c_str());
                QCOMPARE(Messages(prompter), row.messages);
                delete g.data();
                continue;
            }
            // The file to be saved over exists and opens: the same points as they were before the
            // value was typed (for the Shapefile, its whole set).
            const bool text = path == "overlay text", shapefile = path == "overlay shapefile";
            const std::string file = (dir.path() + (text        ? QStringLiteral("/t.txt")
                                                    : shapefile ? QStringLiteral("/t.shp")
                                                                : QStringLiteral("/t.dxf")))
                                         .toStdString();
            std::vector<std::pair<std::string, std::string>> old;
            if (shapefile) {
                const ShapefileSet set = WriteOverlayShapefile(t);
                const std::string base = file.substr(0, file.size() - 3);
                old = {{base + "shp", set.shp}, {base + "shx", set.shx}, {base + "dbf", set.dbf}};
            } else {
                old = {{file, text ? WriteOverlayText(t) : WriteOverlayDxf(t)}};
            }
            for (const auto& [f, bytes] : old) QVERIFY(files::WriteFileAtomically(f, bytes));
            auto unchanged = [&old] {
                for (const auto& [f, bytes] : old)
                    if (files::ReadWholeFile(f) != bytes) return false;
                return true;
            };

            // Typed into T2's east cell as the user types: the cell holds what was typed, as entered by hand.
            g->tabela->setFocus();
            g->SetCurrentCell(2, kEastColumn);
            QTest::keyClicks(g->tabela, QString::fromUtf8(row.typed));
            PointTable byHand;
            FillOverlay(byHand, 3, true);
            byHand.cell(2, kEastColumn) = row.typed;
            QVERIFY2(t.rows == byHand.rows, name.c_str());

            FileDialogResult chosen;
            chosen.paths = {file};
            dialogs.results.push_back(chosen);
            prompter.answers.push_back(kAnswerOk); // "že obstaja": overwrite
            g->mnusave_Click();
            const std::string asked = "Datoteka " + file + " že obstaja. Naj jo povozim?";
            if (std::string(row.typed) == "abc") {
                // No number: the point stands at 0 east as before, and the file is written.
                QCOMPARE(Messages(prompter), std::vector<std::string>{asked});
                QCOMPARE(prompter.beeps, shapefile ? 2 : 1);
                QVERIFY2(!unchanged(), name.c_str());
                if (text) {
                    // What the save wrote, "Odpri" opens again: the table it was saved from.
                    const auto saved = t.rows;
                    t.rows.clear();
                    dialogs.results.push_back(chosen);
                    g->mnuopen_Click();
                    QCOMPARE(Messages(prompter), std::vector<std::string>{asked});
                    QVERIFY2(t.rows == saved, name.c_str());
                }
            } else {
                // Refused before anything is written: the old file whole, a message, no beep.
                QCOMPARE(Messages(prompter),
                         (std::vector<std::string>{
                             asked, "Datoteke " + file +
                                        " ni mogoče shraniti. Koordinata točke v vrstici 2 je prevelika."}));
                QCOMPARE(prompter.beeps, 0);
                QVERIFY2(unchanged(), name.c_str());
                QVERIFY2(t.rows == byHand.rows, name.c_str());
            }
            delete g.data();
        }
    }

    void calculatorFailsOnNumbersTooLargeToHold() {
        Workspace ws;
        CalculatorWindow window(ws);
        Calc* calc = window.Load();
        QVERIFY(calc);
        // Gauss-Krüger to WGS84: a failed conversion shows 0 in every field.
        calc->cordy->setText(QStringLiteral("1e999"));
        calc->cordx->setText(QStringLiteral("5103869"));
        calc->Command1_Click();
        QCOMPARE(calc->long0->text(), QStringLiteral("0"));
        QCOMPARE(calc->lat0->text(), QStringLiteral("0"));
        // WGS84 to Gauss-Krüger, from the decimal degrees: the failure shows the zone's 0.
        calc->long0->setText(QStringLiteral("-1e999"));
        calc->lat0->setText(QStringLiteral("46"));
        calc->Command2_Click();
        const QString zone = calc->Check1->isChecked() ? QStringLiteral("0") : QStringLiteral("-5000000");
        QCOMPARE(calc->cordy->text(), zone);
        QCOMPARE(calc->cordx->text(), zone);
        QCOMPARE(calc->longa->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(LayerNumbersBeyondRangeTest)
#include "layer_numbers_beyond_range_test.moc"
