// The plan window on the sample survey, offscreen: the legs and stations appear at the pixels the
// computed coordinates and the view give them.
#include <QImage>
#include <QtTest>
#include <cmath>

#include "support/view_print.h"
#include "core/workspace.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "state/graphic_settings.h"
#include "views/plan/plan_style.h"
#include "views/plan/plan_view.h"
#include "views/plan/ui/tloris.h"

namespace {

using vl::testing::SampleEnv;

// Whether a pixel of the colour lies within `r` pixels of (x, y).
bool Near(const QImage& img, int x, int y, QColor c, int r = 1) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < img.width() && py < img.height() && img.pixelColor(px, py) == c)
                return true;
        }
    return false;
}

} // namespace

class TlorisTest : public QObject {
    Q_OBJECT
  private slots:
    void drawsTheSampleWhereItsCoordinatesLie() {
        SampleEnv e;
        QCOMPARE(e.ws.store.objectcount(), 1);
        vl::Tloris w(e.ws);
        w.resize(800, 600);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.scene.built);
        QVERIFY(w.view.zoom > 0);
        const QImage img = w.surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!img.isNull());

        const vl::PlanProjection p(w.view, w.view.width / 2, w.view.height / 2);
        const double tpp = w.view.tppx;
        const vl::SurveyObject& o = e.ws.store.object(1);
        const vl::PlanStyleSwitches sw = vl::DecidePlanStyleSwitches(e.ws.graphics, w.view);
        int legs = 0, stations = 0, checkedStations = 0;
        for (const vl::PlanItem& it : w.scene.items) {
            if (it.record.hall) continue;
            const vl::CanvasPoint a = p.ToTwips(it.u1, it.v1), b = p.ToTwips(it.u2, it.v2);
            // The leg: its colour (the ramp's, or a switch's) at its midpoint.
            const vl::ShotStyle st = vl::StyleShot(e.ws, w.view, w.scene, sw,
                                                   {it.record.obj, it.record.index, it.height1, it.height2, a.y, b.y});
            const vl::ColourChannels ch = vl::SplitColour(st.legcolour);
            const int mx = static_cast<int>(std::lround((a.x + b.x) / 2 / tpp));
            const int my = static_cast<int>(std::lround((a.y + b.y) / 2 / tpp));
            if (Near(img, mx, my, QColor(ch.red, ch.green, ch.blue))) ++legs;
            // The to-station that this shot draws: a green mark next to its pixel.
            if (o.shot(it.record.index).drawflags & 8) {
                ++checkedStations;
                const int sx = static_cast<int>(std::nearbyint(b.x / tpp)) + 1;
                const int sy = static_cast<int>(std::nearbyint(b.y / tpp)) + 1;
                if (Near(img, sx, sy, QColor(0, 255, 0), 2)) ++stations;
            }
        }
        QVERIFY(legs >= 10);
        QCOMPARE(legs, static_cast<int>(w.scene.items.size()));
        QVERIFY(checkedStations > 5);
        // A label may cover a mark where stations lie close; nearly all marks show.
        QVERIFY2(stations >= checkedStations - 1, qPrintable(QString("%1 of %2").arg(stations).arg(checkedStations)));
        // Far from the cave: background only.
        QCOMPARE(img.pixelColor(2, img.height() - 3), w.picture().pixelColor(2, img.height() - 3));
        QVERIFY(img.pixelColor(2, img.height() - 3) != QColor(0, 0, 0));
    }

    void displayChecksRepaint() {
        SampleEnv e;
        vl::Tloris w(e.ws);
        w.resize(600, 400);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto blackPixels = [&] {
            const QImage img = w.picture();
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixelColor(x, y) == QColor(0, 0, 0)) ++n;
            return n;
        };
        w.Item("mnuravnilo")->trigger(); // ruler and compass are black too
        w.Item("mnukompas")->trigger();
        const int withLegs = blackPixels();
        w.Item("mnuvizure")->trigger(); // "Poligon" off
        w.Item("mnutekst")->trigger();  // "Oznake točk" off
        QVERIFY(!w.view.checks.vizure);
        QCOMPARE(blackPixels(), 0);
        w.Item("mnuvizure")->trigger();
        QVERIFY(blackPixels() > 0);
        QVERIFY(blackPixels() < withLegs); // labels were black too
    }

    void titleLabelShowsTheObjectAndMovesTheRulerDown() {
        SampleEnv e;
        vl::Tloris w(e.ws);
        w.resize(600, 400);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.ime->isVisible());
        auto rulerRow = [&] { // the first row with a dark pixel in the ruler's column
            for (int y = 0; y < w.picture().height(); ++y)
                if (qGray(w.picture().pixel(2, y)) < 100) return y;
            return -1;
        };
        const int before = rulerRow();
        w.Item("mnuime")->trigger();
        QVERIFY(w.ime->isVisible());
        QCOMPARE(w.ime->text(), QString::fromStdString(e.ws.store.object(1).objectname + " (tloris)"));
        QVERIFY(rulerRow() > before + w.ime->height() / 2);
    }
};

QTEST_MAIN(TlorisTest)
#include "tloris_test.moc"
