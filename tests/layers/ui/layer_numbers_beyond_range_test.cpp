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

#include "core/text/number.h"
#include "core/workspace.h"
#include "layers/layer_state.h"
#include "layers/ui/calc.h"
#include "layers/ui/gis.h"
#include "layers/ui/mreza.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "support/grid_store_whole.h"

using namespace vl;
using namespace vl::layers;

namespace {

std::vector<std::string> Messages(const ScriptedPrompter& p) {
    std::vector<std::string> m;
    for (const auto& s : p.shown)
        if (s.buttons != -1) m.push_back(s.text); // the input box is recorded with buttons -1
    return m;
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
            t.SetRowCountFromAnswer("3");
            for (int r = 1; r <= 3; ++r) {
                t.cell(r, kNameColumn) = "T" + std::to_string(r);
                t.cell(r, kEastColumn) = std::to_string(100 * r);
                t.cell(r, kNorthColumn) = "5";
            }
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
