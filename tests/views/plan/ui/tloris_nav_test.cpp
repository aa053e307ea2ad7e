// The plan window steered as a user steers it, offscreen: keys, wheel and drags change the view
// state; the zoom never reaches 0; the selection steps through shots and objects; a measured path
// keeps its place and length through pans, zooms and resizes, is copied and saved with CR LF and crops
// the point overlay and the surface grid to its polygon; and the live view follows the shot-entry
// window's edits and hands the focus back.
#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

#include "core/compute/measures.h"
#include "core/files/file_io.h"
#include "entry/ui/vnostock_env.h"
#include "layers/ui/gis.h"
#include "views/common/view_navigation.h"
#include "views/plan/ui/tloris.h"
#include "views/profile/ui/profil.h"
#include "layers/layer_state.h"

using namespace vl;
using namespace vl::test;

namespace {

std::string PanelText(Tloris& w, const char* key) {
    return w.Panel(key)->text().toStdString();
}

Tloris* OpenPlan(Workspace& ws) {
    auto* w = new Tloris(ws);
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

// The first shot of the object with a loop misclosure ("b-" in its tie list), 0 when there is none.
int FirstLoopMisclosureShot(const SurveyObject& obj) {
    for (int k = 1; k <= obj.shotcount(); ++k)
        for (const TieEntry& t : TieList(obj, k))
            if (t.status1 == 'b' && t.status2 == '-') return k;
    return 0;
}

} // namespace

class TlorisNavTest : public QObject {
    Q_OBJECT
  private slots:
    void keysPanRotateAndZoom() {
        EntryEnv env;
        env.Open(EntryEnv::Sample());
        std::unique_ptr<Tloris> w(OpenPlan(env.ws));
        w->view.zoom = 100;
        const double dy = w->view.dy, dx = w->view.dx;
        QTest::keyClick(w->surface(), Qt::Key_Up);
        QCOMPARE(w->view.dy, dy - 0.15);
        QCOMPARE(w->keystep, 1); // the release starts the steps again
        QCOMPARE(w->view.tag, std::string("poslji"));
        // A held key: 15, 30, 45 twips.
        for (int i = 0; i < 3; ++i) w->Form_KeyDown(Qt::Key_Right, 0);
        QVERIFY(std::abs(w->view.dx - (dx + 0.9)) < 1e-12);
        w->Form_KeyUp();
        // Alt+Left held for three repeats turns by 1 + 2 + 3 degrees; a new press starts at 1.
        for (int i = 0; i < 3; ++i) w->Form_KeyDown(Qt::Key_Left, 4);
        QCOMPARE(w->view.obrat, 6.0);
        w->Form_KeyUp();
        w->Form_KeyDown(Qt::Key_Right, 4);
        QCOMPARE(w->view.obrat, 5.0);
        w->Form_KeyUp();
        // Ctrl+Alt zooms by 11/10 and back.
        QTest::keyClick(w->surface(), Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(w->view.zoom, 110.0);
        QCOMPARE(PanelText(*w, "zoom"), std::string("Zoom: 110"));
        QTest::keyClick(w->surface(), Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(std::abs(w->view.zoom - 100) < 1e-9);
        // "Upoštevaj stikala" is one setting of every drawing window and of the wall points.
        w->Item("mnustikala")->trigger();
        QVERIFY(!env.ws.viewChecks.stikala);
        QVERIFY(!w->view.checks.stikala);
        env.ws.viewChecks.stikala = true; // another window switched it back
        w->Form_Activate();
        QVERIFY(w->Item("mnustikala")->isChecked());
        // While measuring, rotation and zoom keys only repaint; panning still works.
        w->mnurazdalje_Click();
        w->Form_KeyDown(Qt::Key_Left, 4);
        w->Form_KeyDown(Qt::Key_Up, 6);
        QCOMPARE(w->view.obrat, 5.0);
        QVERIFY(std::abs(w->view.zoom - 100) < 1e-9);
    }

    void wheelAndDragsKeepTheZoomAboveZero() {
        EntryEnv env;
        env.Open(EntryEnv::Sample());
        std::unique_ptr<Tloris> w(OpenPlan(env.ws));
        w->view.zoom = 100;
        const QPointF at(100, 100);
        QWheelEvent wheel(at, w->surface()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->surface(), &wheel);
        QCOMPARE(w->view.zoom, 112.0);
        QCOMPARE(PanelText(*w, "zoom"), std::string("Zoom: 112"));
        w->MouseWheel(-1200);
        QCOMPARE(w->view.zoom, kZoomFloor);
        w->MouseWheel(120);
        QVERIFY(w->view.zoom > kZoomFloor);

        // Left drag pans by the pointer's way over the zoom.
        w->view.zoom = 100;
        const double dx = w->view.dx, dy = w->view.dy;
        w->Form_MouseDown(1, 1500, 1500);
        w->Form_MouseMove(1, 0, 1650, 1400);
        w->Form_MouseUp(1, 1650, 1400);
        QVERIFY(std::abs(w->view.dx - (dx + 1.5)) < 1e-9);
        QVERIFY(std::abs(w->view.dy - (dy - 1.0)) < 1e-9);
        QCOMPARE(w->view.moving, 0);
        // Right drag rotates one degree per pixel to the left.
        w->view.tag.clear();
        w->Form_MouseDown(2, 1500, 1500);
        w->Form_MouseMove(2, 0, 1500 - 10 * w->view.tppx, 1500);
        w->Form_MouseUp(2, 1500 - 10 * w->view.tppx, 1500);
        QVERIFY(std::abs(w->view.obrat - 10) < 1e-9);
        QCOMPARE(w->view.tag, std::string("poslji"));
        // Middle drag: 1000 twips up doubles; far down lands on the floor, never 0.
        w->Form_MouseDown(4, 1500, 3000);
        w->Form_MouseMove(4, 0, 1500, 2000);
        QVERIFY(std::abs(w->view.zoom - 200) < 1e-9);
        w->Form_MouseMove(4, 0, 1500, 4000);
        QCOMPARE(w->view.zoom, kZoomFloor);
        w->Form_MouseMove(4, 0, 1500, 3000); // a pan at the floor divides by it safely
        w->Form_MouseUp(4, 1500, 3000);
        QVERIFY(w->view.zoom > kZoomFloor);
        // The zoom panel takes 0 as the floor; "Določi zoom" refuses it.
        env.prompter.inputs.push_back(std::string("0"));
        w->StatusBar_PanelClick("zoom");
        QCOMPARE(w->view.zoom, kZoomFloor);
        env.prompter.inputs.push_back(std::string("2,5"));
        w->StatusBar_PanelClick("zoom");
        QCOMPARE(w->view.zoom, 2.5);
        env.prompter.inputs.push_back(std::string("0"));
        w->Item("setzoom")->trigger();
        QCOMPARE(w->view.zoom, 2.5);
        // The coordinate panels: the offered default keeps the view; a text that is no number
        // puts the window's centre at 0.
        const double keepDx = w->view.dx;
        env.prompter.inputs.push_back(std::nullopt); // cancelled
        w->StatusBar_PanelClick("hori");
        QCOMPARE(w->view.dx, keepDx);
        env.prompter.inputs.push_back(ViewNumber(w->scene.centrex - w->view.dx, 3));
        w->StatusBar_PanelClick("hori");
        QVERIFY(std::abs(w->view.dx - keepDx) < 1e-3);
        env.prompter.inputs.push_back(std::string("abc"));
        w->StatusBar_PanelClick("trans");
        QCOMPARE(w->view.dy, -w->scene.centrez);
        // A click without a move changes nothing and repaints nothing.
        const int repaints = w->repaints;
        w->view.tag.clear();
        w->Form_MouseDown(1, 700, 700);
        w->Form_MouseUp(1, 700, 700);
        QCOMPARE(w->repaints, repaints);
        QVERIFY(w->view.tag.empty());
        // A double click resets pan and rotation, not the zoom.
        w->Form_DblClick();
        QCOMPARE(w->view.dx, 0.0);
        QCOMPARE(w->view.obrat, 0.0);
        QCOMPARE(w->view.zoom, 2.5);
    }

    void selectionStepsThroughShotsAndObjects() {
        EntryEnv env;
        env.Open(EntryEnv::Sample());
        env.Open(EntryEnv::Sample(), QStringLiteral("druga.kvx"));
        QCOMPARE(env.ws.store.objectcount(), 2);
        std::unique_ptr<Tloris> w(OpenPlan(env.ws));
        w->Item("mnuizbor")->trigger();
        QVERIFY(w->view.checks.izbor);
        const int n = env.ws.store.object(w->view.obizbor).shotcount();
        w->view.obizbor = 1;
        w->view.izbor = 1;
        QTest::keyClick(w->surface(), Qt::Key_Down);
        QCOMPARE(w->view.izbor, 2);
        QTest::keyClick(w->surface(), Qt::Key_Up);
        QCOMPARE(w->view.izbor, 1);
        // Up from the first shot of the first object: the last valid shot of the last object.
        QTest::keyClick(w->surface(), Qt::Key_Up);
        QCOMPARE(w->view.obizbor, 2);
        QVERIFY(w->view.izbor >= 1 && w->view.izbor <= n);
        // Tab steps the object and never moves the focus.
        QTest::keyClick(w->surface(), Qt::Key_Tab);
        QCOMPARE(w->view.obizbor, 1);
        QCOMPARE(w->view.izbor, 1);
        QTest::keyClick(w->surface(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(w->view.obizbor, 2);
        // With marking on, plain Left and Right do nothing to the pan; Ctrl+arrow still pans.
        const double dx = w->view.dx;
        QTest::keyClick(w->surface(), Qt::Key_Right);
        QCOMPARE(w->view.dx, dx);
        QTest::keyClick(w->surface(), Qt::Key_Right, Qt::ControlModifier);
        QVERIFY(w->view.dx > dx);
        // Space on a shot with a loop misclosure posts the new measures string to the main window.
        const int loopShot = FirstLoopMisclosureShot(env.ws.store.object(1));
        QVERIFY(loopShot > 0);
        w->view.obizbor = 1;
        w->view.izbor = loopShot;
        QTest::keyClick(w->surface(), Qt::Key_Space);
        QCOMPARE(env.ws.mail.tloris.obizbor, 1);
        // The main window's dispatcher has stored it as the object's measures string.
        QVERIFY(env.ws.mail.tloris.request.empty());
        QVERIFY(env.ws.store.object(1).ukrep.rfind("{" + ShotName(env.ws.store.object(1).shot(loopShot)) + "|", 0) == 0);
        // A selection left beyond the object's shots is no selection: keys do not crash on it.
        w->view.izbor = 100000;
        QTest::keyClick(w->surface(), Qt::Key_Space);
        QTest::keyClick(w->surface(), Qt::Key_Down);
        QVERIFY(SelectionValid(env.ws.store, w->view.obizbor, w->view.izbor));
    }

    // In the profile Space acts on any tie of the selected shot whose ends lie apart: after the first
    // move the shot's old misclosure is no loop misclosure any more, and the next press moves it on.
    void profileSpaceWalksTheMoveOn() {
        EntryEnv env;
        env.Open(EntryEnv::Sample());
        auto* w = new Profil(env.ws);
        w->resize(800, 600);
        WindowHost::show(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        std::unique_ptr<Profil> owner(w);
        w->Item("mnuizbor")->trigger();
        QVERIFY(w->view.checks.izbor);
        const int loopShot = FirstLoopMisclosureShot(env.ws.store.object(1));
        QVERIFY(loopShot > 0);
        w->view.obizbor = 1;
        w->view.izbor = loopShot;
        std::vector<std::string> seen = {env.ws.store.object(1).ukrep};
        for (int press = 1; press <= 2; ++press) {
            w->activateWindow();
            QTest::keyClick(w->surface(), Qt::Key_Space);
            QVERIFY(env.ws.mail.profil.request.empty()); // served by the main window
            const std::string now = env.ws.store.object(1).ukrep;
            QVERIFY2(now != seen.back(), qPrintable(QString("press %1: %2").arg(press).arg(QString::fromStdString(now))));
            seen.push_back(now);
        }
        QVERIFY(seen[1].rfind("{" + ShotName(env.ws.store.object(1).shot(loopShot)) + "|", 0) == 0);
    }

    void measuredPathKeepsItsLengthThroughViewChanges() {
        EntryEnv env;
        env.Open(EntryEnv::Sample());
        std::unique_ptr<Tloris> w(OpenPlan(env.ws));
        env.ws.settings.decimals = 3;
        w->Item("mnurazdalje")->trigger();
        QVERIFY(w->Item("mnurazdalje")->isChecked());
        QVERIFY(!w->Item("mnulock")->isChecked());
        QVERIFY(w->Item("mnurazdaljecopy")->isEnabled());
        QVERIFY(w->Item("mnurazdaljemreza")->isEnabled()); // the crops are path tools too
        const PathVertex a = w->WorldAt(1500, 1500), b = w->WorldAt(4500, 5500), c = w->WorldAt(6000, 1500);
        for (const auto& [x, y] : {std::pair{1500.0, 1500.0}, {4500.0, 5500.0}, {6000.0, 1500.0}}) {
            w->Form_MouseDown(2, x, y);
            w->Form_MouseUp(2, x, y);
        }
        QCOMPARE(w->path.size(), 3);
        QVERIFY(w->Label1->isVisible());
        const double len = w->path.completed();
        QVERIFY(std::abs(len - (std::hypot(b.x - a.x, b.z - a.z) + std::hypot(c.x - b.x, c.z - b.z))) < 0.002);
        // The wheel is refused while a path exists.
        const double zoom = w->view.zoom;
        w->MouseWheel(120);
        QCOMPARE(w->view.zoom, zoom);
        // Key pan, pan drag, the zoom panel and a resize: vertices and length stay.
        const auto before = w->path.vertices();
        const vl::CanvasPoint s0 = w->ScreenOf(before[0]);
        QTest::keyClick(w->surface(), Qt::Key_Left);
        w->Form_MouseDown(1, 3000, 3000);
        w->Form_MouseMove(1, 0, 3300, 3100);
        w->Form_MouseUp(1, 3300, 3100);
        env.prompter.inputs.push_back(std::string("250"));
        w->StatusBar_PanelClick("zoom");
        QCOMPARE(w->view.zoom, 250.0);
        w->resize(640, 500);
        QTRY_VERIFY_WITH_TIMEOUT(!w->Timer2->isActive(), 60000); // the redraw after the resize's countdown
        QCOMPARE(w->path.completed(), len);
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(w->path.vertices()[k].x, before[k].x);
            QCOMPARE(w->path.vertices()[k].z, before[k].z);
        }
        // The drawing follows the view: the first vertex is where the view now puts it.
        const vl::CanvasPoint s1 = w->ScreenOf(before[0]);
        QVERIFY(std::abs(s1.x - s0.x) > 1);
        const PathVertex back = w->WorldAt(s1.x, s1.y);
        QVERIFY(std::abs(back.x - before[0].x) < 1e-6 && std::abs(back.z - before[0].z) < 1e-6);
        // The rubber band shows completed length plus the way to the pointer.
        w->Form_MouseMove(0, 0, s1.x, s1.y + 1000);
        const std::string label = w->Label1->text().toStdString();
        const PathVertex pointer = w->WorldAt(s1.x, s1.y + 1000);
        const PathVertex last = before.back();
        QCOMPARE(label, ViewNumber(len + std::hypot(pointer.x - last.x, pointer.z - last.z), 3) + " m");

        // Copy and save: records joined by CR LF; the file ends every line with CR LF.
        w->Item("mnurazdaljecopy")->trigger();
        const std::string clip = env.clipboard.Text();
        QCOMPARE(clip, w->path.ClipboardText(3));
        QCOMPARE(std::count(clip.begin(), clip.end(), '\n'), 2L);
        QVERIFY(clip.find("\r\n") != std::string::npos);
        const std::string file = env.dir.filePath(QStringLiteral("pot.txt")).toStdString();
        env.dialogs.results.push_back({{file}, 1});
        w->Item("mnurazdaljeshrani")->trigger();
        QCOMPARE(files::ReadWholeFile(file).value_or(""), clip + "\r\n");

        // Removing the last vertex; switching rotation on ends measuring and clears the path.
        w->Item("mnurazdaljezadnja")->trigger();
        QCOMPARE(w->path.size(), 2);
        w->StatusBar_PanelClick("vrtenje");
        QVERIFY(!w->Item("mnurazdalje")->isChecked());
        QVERIFY(w->path.empty());
        QVERIFY(!w->Label1->isVisible());
        QVERIFY(w->Item("mnulock")->isChecked());
    }

    void resizeRedrawsOnceAfterTheCountdown() {
        EntryEnv env;
        env.Open(EntryEnv::Sample());
        std::unique_ptr<Tloris> w(OpenPlan(env.ws));
        QTRY_VERIFY_WITH_TIMEOUT(!w->Timer2->isActive(), 60000); // the creation's own redraw tick
        const int repaints = w->repaints;
        // Resizes one after another, each taken in before the next (one pass of the event loop, which
        // runs one tick of the countdown at most): none redraws, each starts the countdown again.
        for (int i = 0; i < 4; ++i) {
            w->resize(700 + 10 * i, 600);
            QCoreApplication::processEvents();
            QVERIFY(w->countdown >= 4);
            QVERIFY(w->Timer2->isActive());
        }
        QCOMPARE(w->repaints, repaints);
        // The countdown's end redraws once, and nothing more is to come.
        QTRY_VERIFY_WITH_TIMEOUT(!w->Timer2->isActive(), 60000);
        QCOMPARE(w->repaints, repaints + 1);
    }

    void liveViewFollowsTheShotEntry() {
        EntryEnv env;
        const int o = env.Open(EntryEnv::Sample());
        std::unique_ptr<Tloris> w(OpenPlan(env.ws));
        Vnos* v = env.OpenEntry();
        v->tabela->setFocus();
        v->SetCurrentCell(3, 3);
        const int repaints = w->repaints;
        v->mnutloris_Click();
        QCOMPARE(w->view.izbor, 3);
        QCOMPARE(w->view.obizbor, o);
        QVERIFY(w->repaints > repaints);
        QCOMPARE(env.ws.shotEntry.puppetPlan, std::string("ok"));
        QTRY_VERIFY(QApplication::activeWindow() == v);
        // An edit in the grid redraws the plan on that row's shot and gives the focus back.
        v->SetCurrentCell(3, 4);
        Type(v->tabela, QStringLiteral("7"));
        const int before = w->repaints;
        QTest::keyClick(v->tabela, Qt::Key_Down);
        QCOMPARE(env.ws.store.object(o).shot(3).shotazimuth, std::string("7"));
        QCOMPARE(w->view.izbor, 4);
        QVERIFY(w->repaints > before);
        QCOMPARE(env.ws.shotEntry.puppetPlan, std::string("ok"));
        QTRY_VERIFY(QApplication::activeWindow() == v);
        QVERIFY(v->tabela->hasFocus() || v->isActiveWindow());
    }

    void cropsTheOverlayToTheMeasuredPath() {
        EntryEnv env;
        env.Open(EntryEnv::Sample());
        env.ws.settings.decimals = 3;
        std::unique_ptr<Tloris> w(OpenPlan(env.ws));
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
        std::unique_ptr<Tloris> w(OpenPlan(env.ws));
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

    void liveViewFollowsTheCoordinateEntry() {
        CoordEnv env;
        const int o = env.Open(CoordEnv::Sample());
        std::unique_ptr<Tloris> w(OpenPlan(env.ws));
        Vnostock* v = env.OpenCoordinates();
        v->tabela->setFocus();
        v->SetCurrentCell(3, 1);
        const int repaints = w->repaints;
        v->mnutloris->trigger(); // checking commits at once; the plan follows
        QCOMPARE(w->view.izbor, 3);
        QCOMPARE(w->view.obizbor, o);
        QVERIFY(w->repaints > repaints);
        QCOMPARE(env.ws.coordEntry.puppetPlan, std::string("ok"));
        QTRY_VERIFY(QApplication::activeWindow() == v);
        // An edit: the plan redraws on the row's shot and the focus is back in the grid's window.
        v->SetCurrentCell(3, 2);
        Type(v->tabela, QStringLiteral("7"));
        const int before = w->repaints;
        v->SetCurrentCell(4, v->red[entry::kCNote]);
        QCOMPARE(env.ws.store.object(o).shot(3).shotto, std::string("7"));
        QCOMPARE(w->view.izbor, 4);
        QVERIFY(w->repaints > before);
        QCOMPARE(env.ws.coordEntry.puppetPlan, std::string("ok"));
        QTRY_VERIFY(QApplication::activeWindow() == v);
    }
};

QTEST_MAIN(TlorisNavTest)
#include "tloris_nav_test.moc"
