// The plan window's crops, offscreen: a path measured with the right mouse button crops the point
// overlay and the surface grid to its polygon; a path of two vertices is refused; the grid's display
// item follows the loaded grid and repaints.
#include <QAction>
#include <QPointer>
#include <QtTest>

#include "entry/ui/vnos_env.h"
#include "layers/ui/gis.h"
#include "views/common/view_navigation.h"
#include "views/plan/ui/tloris.h"

using namespace vl;
using namespace vl::test;

namespace {

Tloris* OpenPlan(EntryEnv& env) {
    auto* w = new Tloris(env.ws);
    w->resize(800, 600);
    WindowHost::show(w);
    (void)QTest::qWaitForWindowExposed(w);
    return w;
}

// Right clicks at the drawing-area positions (twips).
void Measure(Tloris& w, std::initializer_list<std::pair<double, double>> at) {
    for (const auto& [x, y] : at) {
        w.Form_MouseDown(2, x, y);
        w.Form_MouseUp(2, x, y);
    }
}

std::string Text(double v) {
    return ViewNumber(v, 3);
}

} // namespace

class TlorisCropsTest : public QObject {
    Q_OBJECT
  private slots:
    void cropsTheOverlayToTheMeasuredPath() {
        EntryEnv env;
        env.Open(EntryEnv::Sample());
        env.ws.settings.decimals = 3;
        std::unique_ptr<Tloris> w(OpenPlan(env));
        QPointer<Gis> gis = new Gis(env.ws);
        WindowHost::show(gis);
        QVERIFY(env.ws.overlayOpen);

        // Points at the world positions of drawing-area spots: two inside the rectangle measured
        // below, two outside it.
        layers::PointTable& t = env.ws.layers.overlay;
        t.rows.clear();
        struct Spot {
            const char* name;
            double x, y;
        } spots[] = {{"notri1", 2000, 2000}, {"zunaj1", 500, 500}, {"notri2", 3500, 2500}, {"zunaj2", 5000, 2000}};
        for (const Spot& s : spots) {
            t.AppendRow();
            const PathVertex p = w->WorldAt(s.x, s.y);
            t.cell(t.rowCount(), layers::kNameColumn) = s.name;
            t.cell(t.rowCount(), layers::kEastColumn) = Text(p.x);
            t.cell(t.rowCount(), layers::kNorthColumn) = Text(p.z);
        }
        gis->RefreshAll();
        QCOMPARE(gis->model->rowCount(), 4);

        QVERIFY(!w->Item("mnurazdaljefilter")->isEnabled()); // only while measuring
        w->Item("mnurazdalje")->trigger();
        QVERIFY(w->Item("mnurazdaljefilter")->isEnabled());

        // Two vertices enclose nothing: refused with a message, the overlay stays.
        Measure(*w, {{1000, 1000}, {4000, 1000}});
        const int repaints = w->repaints;
        w->Item("mnurazdaljefilter")->trigger();
        QCOMPARE(env.prompter.shown.back().title, std::string("Merjenje"));
        QVERIFY(env.prompter.shown.back().text.find("vsaj tri") != std::string::npos);
        QCOMPARE(t.rowCount(), 4);
        QCOMPARE(w->repaints, repaints);

        Measure(*w, {{4000, 3000}, {1000, 3000}});
        QCOMPARE(w->path.size(), 4);
        const std::size_t messages = env.prompter.shown.size();
        w->Item("mnurazdaljefilter")->trigger();
        QCOMPARE(env.prompter.shown.size(), messages); // cropped without a word
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(t.cell(1, layers::kNameColumn), std::string("notri1"));
        QCOMPARE(t.cell(2, layers::kNameColumn), std::string("notri2"));
        QCOMPARE(t.cell(2, layers::kKeyColumn), std::string("2"));
        QCOMPARE(t.extents.geoXmin, std::stod(Text(w->WorldAt(2000, 2000).x)));
        QCOMPARE(w->repaints, repaints + 1);
        // The open overlay window shows what is left.
        QCOMPARE(gis->model->rowCount(), 2);
        QCOMPARE(gis->model->data(gis->model->index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("notri2"));
        QCOMPARE(w->path.size(), 4); // the path stays for the next crop
        delete gis.data();
    }

    void cropsTheGridAndShowsIt() {
        EntryEnv env;
        env.Open(EntryEnv::Sample());
        env.ws.settings.decimals = 3;
        std::unique_ptr<Tloris> w(OpenPlan(env));
        QVERIFY(!w->Item("mnumre")->isEnabled());

        // Without a grid the crop says so.
        w->Item("mnurazdalje")->trigger();
        Measure(*w, {{1000, 1000}, {4000, 1000}, {4000, 3000}, {1000, 3000}});
        w->Item("mnurazdaljemreza")->trigger();
        QCOMPARE(env.prompter.shown.back().text, std::string("Mreža površja ni naložena."));

        // A 5 x 5 grid, unrotated view, nodes every 1000 twips from (500, 500) to (4500, 4500) of the
        // drawing area: those of columns 2..4 (1500, 2500, 3500) in rows 2..3 (1500, 2500) lie inside
        // the rectangle, none on its edges.
        w->view.obrat = 0;
        layers::GridStore& g = env.ws.layers.grid;
        g.ResizeTable(5, 5);
        const PathVertex nw = w->WorldAt(500, 500), se = w->WorldAt(4500, 4500);
        g.x1 = Text(nw.x);
        g.x2 = Text(se.x);
        g.y1 = Text(nw.z);
        g.y2 = Text(se.z);
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c) g.setCell(r, c, std::to_string(r * 10 + c));
        env.ws.gridOpen = true;
        env.ws.layers.PublishGrid();

        // The activation offers the grid's display item, checked.
        w->Form_Activate();
        QVERIFY(w->Item("mnumre")->isEnabled());
        QVERIFY(w->Item("mnumre")->isChecked());
        QVERIFY(w->view.checks.mre);

        // The path again, measured in the unrotated view.
        w->Item("mnurazdalje")->trigger();
        w->Item("mnurazdalje")->trigger();
        Measure(*w, {{1000, 1000}, {4000, 1000}, {4000, 3000}, {1000, 3000}});
        const int repaints = w->repaints;
        w->Item("mnurazdaljemreza")->trigger();
        QCOMPARE(g.rows(), 5);
        QCOMPARE(g.cols(), 5);
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c) {
                const bool inside = r >= 2 && r <= 3 && c >= 2 && c <= 4;
                QCOMPARE(g.cell(r, c), inside ? std::to_string(r * 10 + c) : std::string());
            }
        // The drawings read the cropped grid.
        QCOMPARE(env.ws.layers.gridSnapshot->height(1, 1), layers::kEmptyNode);
        QCOMPARE(env.ws.layers.gridSnapshot->height(2, 2), 22.0f);
        QCOMPARE(env.ws.layers.gridSnapshot->ranges.gggmax, 34.0);
        QCOMPARE(w->repaints, repaints + 1);

        // "Mreža površja" off and on repaints each time.
        w->Item("mnumre")->trigger();
        QVERIFY(!w->view.checks.mre);
        QCOMPARE(w->repaints, repaints + 2);
        w->Item("mnumre")->trigger();
        QVERIFY(w->view.checks.mre);
        QCOMPARE(w->repaints, repaints + 3);

        // Unloaded grid: the item is disabled at the next activation.
        env.ws.gridOpen = false;
        env.ws.layers.gridSnapshot.reset();
        w->Form_Activate();
        QVERIFY(!w->Item("mnumre")->isEnabled());
    }
};

QTEST_MAIN(TlorisCropsTest)
#include "tloris_crops_test.moc"
