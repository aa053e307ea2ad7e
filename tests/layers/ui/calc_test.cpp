// The coordinate calculator as a service, on the offscreen platform: the overlay window's conversion
// menus and the GPX import go through the one calculator window of the Workspace, which they load
// hidden; its offsets and leading-five option take part and it shows the last point afterwards. The
// batch moves the overlay window's progress bar; a GPX point off the globe is refused.
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QPointer>
#include <QProgressBar>
#include <QtTest>

#include <cmath>
#include <vector>

#include "core/text/number.h"
#include "core/workspace.h"
#include "exchange/bench_fixture.h"
#include "exchange/exchange_commands.h"
#include "layers/coordinate_conversion.h"
#include "layers/exchange_seams.h"
#include "layers/layer_state.h"
#include "layers/ui/calc.h"
#include "layers/ui/gis.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"

using namespace vl;
using namespace vl::layers;

namespace {

// A GPX workspace: scripted dialogs, the calculator window connected as the program connects it.
struct GpxEnv {
    testing::ExchangeBench b;
    CalculatorWindow calc{b.ws};
    GpxEnv() { ConnectExchangeSeams(b.ws); }
    // Imports `body` (track points) answering `convert` to the conversion question.
    void Import(const std::string& body, bool convert) {
        const std::string path = b.Write("t.gpx", "<gpx><trk><trkseg>" + body + "</trkseg></trk></gpx>");
        b.Choose(path);
        b.prompter.answers.push_back(convert ? kAnswerYes : kAnswerNo);
        exchange::ObjImGpx(b.ws);
    }
};

// What the progress bar showed at each change of its value.
struct BarRecord {
    int value, maximum;
    bool barVisible, statusVisible;
};

} // namespace

class CalcTest : public QObject {
    Q_OBJECT
  private slots:
    void gpxPointsGoThroughTheCalculator();
    void gpxPointOffTheGlobeIsRefused();
    void overlayConversionUsesTheCalculatorsOffsets();
    void batchMovesTheProgressBar();
};

void CalcTest::gpxPointsGoThroughTheCalculator() {
    GpxEnv e;
    QVERIFY(!e.b.ws.layers.calcOpen);
    const std::string first = "<trkpt lat=\"46.0779840982775\" lon=\"14.5192990706365\"><ele>512</ele></trkpt>";
    const std::string second = "<trkpt lat=\"46,0789\" lon=\"14.5201\"><ele>520</ele></trkpt>";
    e.Import(first + second, true);
    QCOMPARE(e.b.ws.store.objectcount(), 1);
    // The import loaded the calculator, hidden, with its option cleared; it shows the last point.
    QVERIFY(e.b.ws.layers.calcOpen);
    Calc* calc = e.calc.Loaded();
    QVERIFY(calc);
    QVERIFY(!calc->isVisible());
    QVERIFY(!calc->Check1->isChecked());
    QCOMPARE(calc->long0->text(), QStringLiteral("14.5201"));
    QCOMPARE(calc->lat0->text(), QStringLiteral("46,0789"));
    const auto last = WgsToGk(14.5201, 46.0789, false);
    QVERIFY(last);
    QCOMPARE(calc->cordy->text().toStdString(), text::PlainNumber(last->y));
    QCOMPARE(calc->cordx->text().toStdString(), text::PlainNumber(last->x));
    QCOMPARE(e.b.Last().fixx, std::string("463190"));
    QCOMPARE(e.b.Last().fixz, std::string("103869"));

    // The calculator's offsets take part: they are subtracted from the metres.
    calc->offy->setText(QStringLiteral("100"));
    calc->offx->setText(QStringLiteral("-50"));
    calc->Check1->setChecked(true);
    e.Import(first + second, true);
    QCOMPARE(e.b.ws.store.objectcount(), 2);
    QCOMPARE(e.calc.Loaded(), calc);
    QVERIFY(!calc->Check1->isChecked());
    QCOMPARE(e.b.Last().fixx, std::string("463090"));
    QCOMPARE(e.b.Last().fixz, std::string("103919"));
    const auto shifted = WgsToGk(14.5201, 46.0789, false, GkOffsets{100, -50});
    QCOMPARE(calc->cordy->text().toStdString(), text::PlainNumber(shifted->y));
    QCOMPARE(shifted->y, last->y - 100);
    QCOMPARE(shifted->x, last->x + 50);
    // The shot spans the converted metres between the two points.
    const double de = shifted->y - 463090, dn = shifted->x - 103919;
    QVERIFY(std::fabs(text::NumericValue(e.b.Last().shot(1).shotlength) - std::hypot(std::hypot(de, dn), 8.0)) < 1e-9);

    // A closed calculator is loaded afresh by the next import, with empty offsets.
    delete calc;
    QVERIFY(!e.b.ws.layers.calcOpen);
    e.Import(first, true);
    QVERIFY(e.calc.Loaded());
    QCOMPARE(e.b.Last().fixx, std::string("463190"));
}

void CalcTest::gpxPointOffTheGlobeIsRefused() {
    const struct {
        const char *lat, *lon;
        bool taken;
    } cases[] = {
        {"95", "14.5", false},      {"-90.5", "14.5", false}, {"46", "180.01", false},
        {"46", "-200", false},      {"9e99", "14.5", false},  {"90", "14.5", true},
        {"-90", "-180", true},      {"46,1", "14,5", true},
    };
    for (const auto& c : cases) {
        GpxEnv e;
        const std::string good = "<trkpt lat=\"46.0779\" lon=\"14.5193\"/>";
        const std::string point = std::string("<trkpt lat=\"") + c.lat + "\" lon=\"" + c.lon + "\"/>";
        e.Import(good + point, true);
        QCOMPARE(e.b.ws.store.objectcount(), c.taken ? 1 : 0);
        if (!c.taken) {
            QCOMPARE(e.b.prompter.shown.size(), std::size_t{2});
            QCOMPARE(e.b.prompter.shown[1].text, e.b.Path("t.gpx") + ": Točke 2 sledi ni mogoče pretvoriti v koordinate GK (" +
                                                     c.lon + ", " + c.lat + "). Uvoz je prekinjen.");
            QCOMPARE(e.b.prompter.beeps, 0);
        }
        // Without the conversion the degrees are taken as they stand, whatever they are.
        e.Import(good + point, false);
        QCOMPARE(e.b.ws.store.objectcount(), c.taken ? 2 : 1);
        QCOMPARE(e.b.Last().shotcount(), 1);
    }
}

void CalcTest::overlayConversionUsesTheCalculatorsOffsets() {
    Workspace ws;
    CalculatorWindow calcWindow(ws);
    ScriptedPrompter prompter;
    ws.prompter = &prompter;
    QPointer<Gis> g = new Gis(ws);
    WindowHost::show(g);
    PointTable& t = ws.layers.overlay;
    // The last point is the calculator's own example.
    const char* rows[3][3] = {{"a", "5463500", "5104000"}, {"", "", ""}, {"vhod", "5463190", "5103869"}};
    for (int r = 1; r <= 3; ++r) {
        if (r > t.rowCount()) t.AppendRow();
        for (int c = 1; c <= 3; ++c) t.cell(r, c) = rows[r - 1][c - 1];
    }
    g->RefreshAll();
    g->SetCurrentCell(1, 2);
    Calc* calc = calcWindow.Load();
    QVERIFY(!calc->isVisible());
    calc->offy->setText(QStringLiteral("100"));
    calc->offx->setText(QStringLiteral("-50"));
    prompter.answers = {kAnswerYes};
    g->mnuwgs_Click();
    const GkOffsets off{100, -50};
    const auto w = GkToWgs(5463190, 5103869, true, off);
    QCOMPARE(t.cell(3, 2), DegreesText(w->lon, ws.settings.decimals));
    QCOMPARE(t.cell(3, 3), DegreesText(w->lat, ws.settings.decimals));
    QVERIFY(std::fabs(text::NumericValue(t.cell(3, 2)) - 14.520596) < 5e-7);
    QVERIFY(std::fabs(text::NumericValue(t.cell(3, 3)) - 46.077540) < 5e-7);
    QCOMPARE(t.cell(1, 2), DegreesText(GkToWgs(5463500, 5104000, true, off)->lon, ws.settings.decimals));
    QCOMPARE(t.cell(2, 2), std::string()); // an empty row is no point
    // The edit line shows the current cell's new value; the calculator the last point converted.
    QCOMPARE(g->pisi->text().toStdString(), t.cell(1, 2));
    QCOMPARE(calc->cordy->text(), QStringLiteral("5463190"));
    QCOMPARE(calc->cordx->text(), QStringLiteral("5103869"));
    QCOMPARE(calc->long0->text().toStdString(), text::PlainNumber(w->lon));
    QCOMPARE(calc->longa->text(), QStringLiteral("14"));
    QVERIFY(!calc->isVisible());
    QCOMPARE(calc->Tag, std::string());

    // Back to Gauss-Krüger with the same offsets: the points come back to their metres.
    const std::string degrees = t.cell(3, 2);
    g->mnugk_Click();
    QCOMPARE(t.cell(3, 2), std::string("5463190"));
    QCOMPARE(t.cell(3, 3), std::string("5103869"));
    QVERIFY(std::fabs(text::NumericValue(t.cell(1, 2)) - 5463500) <= 1);
    QVERIFY(std::fabs(text::NumericValue(t.cell(1, 3)) - 5104000) <= 1);
    QCOMPARE(calc->long0->text().toStdString(), degrees);
    QCOMPARE(calc->cordy->text(), QStringLiteral("5463190"));
    QCOMPARE(g->pisi->text().toStdString(), t.cell(1, 2));
    delete g.data();
}

void CalcTest::batchMovesTheProgressBar() {
    Workspace ws;
    CalculatorWindow calcWindow(ws);
    ScriptedPrompter prompter;
    ws.prompter = &prompter;
    QPointer<Gis> g = new Gis(ws);
    WindowHost::show(g);
    std::vector<BarRecord> seen;
    QObject::connect(g->Probar, &QProgressBar::valueChanged, g, [&](int v) {
        seen.push_back({v, g->Probar->maximum(), g->Probar->isVisible(), g->pisi->isVisible()});
    });
    // 250 rows with the title row: the bar runs to 249 and moves at rows 1, 3, 5 and so on; with 99 rows
    // only at row 1.
    for (const int rows : {250, 99}) {
        PointTable& t = ws.layers.overlay;
        t.rows.clear();
        for (int r = 1; r < rows; ++r) {
            t.AppendRow();
            t.cell(r, 2) = "5463190";
            t.cell(r, 3) = "5103869";
        }
        g->RefreshAll();
        seen.clear();
        prompter.answers = {kAnswerYes};
        g->mnuwgs_Click();
        std::vector<int> values;
        for (const BarRecord& s : seen) {
            QCOMPARE(s.maximum, rows - 1);
            QVERIFY(s.barVisible);
            QVERIFY(!s.statusVisible);
            if (s.value > 0) values.push_back(s.value);
        }
        std::vector<int> expected{1};
        if (rows >= 100)
            for (int r = 1 + rows / 100; r < rows; r += rows / 100) expected.push_back(r);
        QCOMPARE(values, expected);
        QVERIFY(!g->Probar->isVisible());
        QVERIFY(g->pisi->isVisible());
        QCOMPARE(ws.layers.overlay.cell(rows - 1, 2).substr(0, 9), std::string("14.519299"));
    }
    delete g.data();
}

QTEST_MAIN(CalcTest)
#include "calc_test.moc"
