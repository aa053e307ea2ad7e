// The profile window's navigation on the sample survey, offscreen: keys, wheel and drags turn, tilt
// and zoom the view; the puppet link shows the plan; a measured path keeps its length when the view
// zooms; turning about the centroid keeps the centroid where it is on the screen.
#include <QAction>
#include <QScreen>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <string>
#include <vector>

#include "platform/qt/window_host.h"
#include "support/view_print.h"
#include "views/plan/plan_view.h"
#include "views/plan/ui/tloris.h"
#include "views/profile/profile_view.h"
#include "views/profile/ui/profil.h"

using vl::testing::SampleEnv;

namespace {

vl::Profil* Open(SampleEnv& e, vl::TlorisHost host = {}) {
    auto* w = new vl::Profil(e.ws, nullptr, std::move(host));
    w->resize(800, 600);
    vl::WindowHost::show(w);
    (void)QTest::qWaitForWindowExposed(w);
    w->Form_Activate();
    return w;
}

// Closes a window and runs its deferred delete while the test's workspace still exists: the window
// deletes itself on close, and its destructor clears its open flag in the workspace. (In the program
// the workspace outlives the event loop that runs such deletes.)
void Close(QWidget* w) {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Where the rotation centre lies on the screen, in twips.
vl::CanvasPoint CentreOnScreen(const vl::Profil& w) {
    const vl::PlanProjection p = vl::ProfileProjection(w.view, w.tilt, w.view.width / 2, w.view.height / 2);
    return p.ToTwips(0, 0, 0);
}

} // namespace

class ProfilNavTest : public QObject {
    Q_OBJECT
  private slots:
    // The window opens 300 twips below the top of the screen, centred across it. Closed and opened
    // again it starts the view afresh but goes on with the selected shot.
    void reopenedWindowKeepsTheSelection() {
        SampleEnv e;
        auto* w = new vl::Profil(e.ws);
        vl::WindowHost::show(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->screen());
        const QRect screen = w->screen()->geometry();
        const QRect frame = w->frameGeometry();
        // Placed before it had a frame: the frame the system adds afterwards may shift it by half its width.
        const int border = frame.width() - w->width();
        QVERIFY2(std::abs((frame.left() + frame.width() / 2) - (screen.left() + screen.width() / 2)) <= border / 2 + 1,
                 qPrintable(QString("%1 wide at %2 on a screen %3 wide").arg(frame.width()).arg(frame.left()).arg(screen.width())));
        QCOMPARE(frame.top(), screen.top() + vl::TwipsY(300));
        w->Form_Activate();
        // A drawn shot other than the one the first opening selects.
        const int obj = w->view.obizbor, first = w->view.izbor;
        QVERIFY(vl::SelectionValid(e.ws.store, obj, first));
        int other = 0;
        for (int k = e.ws.store.object(obj).shotcount(); k >= 1 && !other; --k)
            if (k != first && vl::SelectionValid(e.ws.store, obj, k)) other = k;
        QVERIFY(other > 0);
        w->view.izbor = other;
        w->tilt = 30;
        w->view.obrat = 45;
        Close(w);

        w = Open(e);
        QCOMPARE(w->view.izbor, other);
        QCOMPARE(w->view.obizbor, obj);
        QCOMPARE(w->tilt, 0.0);
        QCOMPARE(w->view.obrat, 0.0);
        Close(w);
    }

    void keysTurnTiltAndZoom() {
        SampleEnv e;
        vl::Profil* w = Open(e);
        QCOMPARE(w->windowTitle(), QStringLiteral("Votlinarji - Profil"));
        QCOMPARE(w->tilt, 0.0);
        QCOMPARE(w->view.zoom, 100.0);
        QCOMPARE(w->Panel("meri")->text(), QStringLiteral("Merilo 1: 500"));
        struct Case {
            double obrat, tilt;
            int keystep, key, mask;
            double wantObrat, wantTilt;
        };
        const std::vector<Case> cases = {
            {359.5, 0, 1, Qt::Key_Left, 4, 0.5, 0},   // past a whole turn
            {0, 0, 1, Qt::Key_Right, 4, 359, 0},      // below 0
            {10, 89.5, 3, Qt::Key_Up, 4, 10, 90},     // clamped at looking straight up
            {10, -89, 5, Qt::Key_Down, 4, 10, -90},   // and straight down
            {10, 20, 2, Qt::Key_Up, 4, 10, 22},
            {725, 95, 1, Qt::Key_Shift, 4, 5, 90},    // Alt alone brings both back into range
            {10, 20, 1, Qt::Key_Up, 0, 10, 20},       // a plain arrow pans
        };
        for (const Case& c : cases) {
            w->view.obrat = c.obrat;
            w->tilt = c.tilt;
            w->keystep = c.keystep;
            w->Form_KeyDown(c.key, c.mask);
            QCOMPARE(w->view.obrat, c.wantObrat);
            QCOMPARE(w->tilt, c.wantTilt);
            w->Form_KeyUp();
            QCOMPARE(w->keystep, 1);
            QCOMPARE(w->view.tag, std::string("poslji"));
        }
        // Held keys accelerate: 1, 2, 3 degrees.
        w->tilt = 0;
        for (int i = 0; i < 3; ++i) w->Form_KeyDown(Qt::Key_Up, 4);
        QCOMPARE(w->tilt, 6.0);
        w->Form_KeyUp();

        w->view.zoom = 100;
        w->Form_KeyDown(Qt::Key_Up, 6);
        QCOMPARE(w->view.zoom, 110.0);
        w->Form_KeyDown(Qt::Key_Down, 6);
        QCOMPARE(w->view.zoom, 100.0);

        // Measuring blocks turning and tilting by keys.
        w->mnurazdalje_Click();
        w->Form_KeyDown(Qt::Key_Up, 4);
        QCOMPARE(w->tilt, 6.0);
        Close(w);
    }

    void wheelAndDragsChangeTheView() {
        SampleEnv e;
        vl::Profil* w = Open(e);
        w->MouseWheel(120);
        QCOMPARE(w->view.zoom, 112.0);
        QCOMPARE(w->Panel("zoom")->text(), QStringLiteral("Zoom: 112"));
        w->MouseWheel(-120);
        QVERIFY(std::abs(w->view.zoom - 98.56) < 1e-9);

        // Right drag: right lowers the direction, up raises the tilt, one degree per pixel.
        const double t = w->view.tppx;
        w->view.obrat = 100;
        w->tilt = 0;
        w->Form_MouseDown(2, 300 * t, 300 * t);
        w->Form_MouseMove(2, 0, 310 * t, 290 * t);
        QCOMPARE(w->view.obrat, 90.0);
        QCOMPARE(w->tilt, 10.0);
        w->Form_MouseMove(2, 0, 310 * t, 100 * t); // far up: clamped
        QCOMPARE(w->tilt, 90.0);
        w->Form_MouseUp(2, 310 * t, 100 * t);
        QCOMPARE(w->view.moving, 0);
        QCOMPARE(w->view.tag, std::string("poslji"));

        // With tilting locked the drag only turns.
        w->StatusBar_PanelClick("nagib");
        QVERIFY(!w->Item("mnulock")->isChecked());
        QVERIFY(w->Item("mnulockvrtenje")->isChecked());
        w->tilt = 5;
        w->Form_MouseDown(2, 300 * t, 300 * t);
        w->Form_MouseMove(2, 0, 295 * t, 280 * t);
        QCOMPARE(w->tilt, 5.0);
        QCOMPARE(w->view.obrat, 95.0);
        w->Form_MouseUp(2, 295 * t, 280 * t);

        // Left drag pans by the screen distance over the zoom.
        const double dx = w->view.dx, dy = w->view.dy, z = w->view.zoom;
        w->Form_MouseDown(1, 300 * t, 300 * t);
        w->Form_MouseMove(1, 0, 320 * t, 310 * t);
        QVERIFY(std::abs(w->view.dx - (dx + 20 * t / z)) < 1e-9);
        QVERIFY(std::abs(w->view.dy - (dy + 10 * t / z)) < 1e-9);
        w->Form_MouseUp(1, 320 * t, 310 * t);

        // Without a button the height under the pointer shows, in double precision.
        w->tilt = 0;
        w->Form_MouseMove(0, 0, 400 * t, 250 * t);
        const double h = w->scene.centrey + w->view.dy - (250 * t - w->view.height / 2) / w->view.zoom;
        QCOMPARE(w->Panel("verti")->text(),
                 QString::fromStdString(e.ws.settings.koz + vl::ViewNumber(h, e.ws.settings.decimals) + " " +
                                        e.ws.settings.unitname));
        QVERIFY(w->Panel("verti")->isEnabled());
        w->tilt = 30;
        w->Form_MouseMove(0, 0, 400 * t, 250 * t);
        QVERIFY(w->Panel("verti")->text().startsWith(QStringLiteral("XXX: ")));
        QVERIFY(!w->Panel("verti")->isEnabled());

        // A double-click levels and resets the view but keeps the zoom.
        const double zoom = w->view.zoom;
        w->Form_DblClick();
        QCOMPARE(w->tilt, 0.0);
        QCOMPARE(w->view.obrat, 0.0);
        QCOMPARE(w->view.dx, 0.0);
        QCOMPARE(w->view.zoom, zoom);
        Close(w);
    }

    void switchesInterlockAndHeightPrompt() {
        SampleEnv e;
        vl::Profil* w = Open(e);
        for (const char* k : {"vrtenje", "nagib", "hitro", "razda", "verti", "meri", "zoom"}) QVERIFY(w->Panel(k));
        QVERIFY(!w->Panel("hori"));
        QCOMPARE(w->Panel("nagib")->toolTip(), QStringLiteral("NAGIBANJE: vklopljeno"));
        // Measuring locks turning and tilting; switching rotation on ends it and frees the tilt too.
        w->StatusBar_PanelClick("razda");
        QVERIFY(w->Item("mnurazdalje")->isChecked());
        QVERIFY(!w->Item("mnulockvrtenje")->isChecked());
        QVERIFY(!w->Item("mnulock")->isChecked());
        QCOMPARE(w->Panel("nagib")->toolTip(), QStringLiteral("NAGIBANJE: izklopljeno"));
        w->StatusBar_PanelClick("vrtenje");
        QVERIFY(!w->Item("mnurazdalje")->isChecked());
        QVERIFY(w->Item("mnulockvrtenje")->isChecked());
        QVERIFY(w->Item("mnulock")->isChecked());
        // Tilt off and on again leaves rotation as it was.
        w->StatusBar_PanelClick("nagib");
        w->StatusBar_PanelClick("nagib");
        QVERIFY(w->Item("mnulockvrtenje")->isChecked());
        QVERIFY(w->Item("mnulock")->isChecked());

        // A typed height (decimal comma allowed) puts it at the window's middle while level.
        const double t = w->view.tppx;
        w->Form_MouseMove(0, 0, 100 * t, 100 * t);
        e.prompter.inputs.push_back(std::string("412,5"));
        w->StatusBar_PanelClick("verti");
        QCOMPARE(w->view.dy, 412.5 - w->scene.centrey);
        QCOMPARE(w->WorldAt(w->view.width / 2, w->view.height / 2).z, 412.5);
        // Tilted, the panel is disabled and asks nothing.
        w->tilt = 10;
        w->Form_MouseMove(0, 0, 100 * t, 100 * t);
        e.prompter.inputs.push_back(std::string("0"));
        w->StatusBar_PanelClick("verti");
        QCOMPARE(e.prompter.inputs.size(), std::size_t(1));
        Close(w);
    }

    void menusShareMarksWithThePlan() {
        SampleEnv e;
        vl::Profil* w = Open(e);
        QVERIFY(w->Item("mnutloris"));
        QVERIFY(!w->Item("mnuprofil"));
        QVERIFY(w->Item("mnuklictloris"));
        // The profile's own exports (profile_exports_test.cpp), never the plan's.
        QVERIFY(w->Item("mnuexppdf")->isEnabled());
        QVERIFY(w->Item("mnuexpsvg")->isEnabled());
        QCOMPARE(w->Item("mnulock")->text(), QStringLiteral("Omogoči nagibanje"));
        QCOMPARE(w->Item("mnulockvrtenje")->text(), QStringLiteral("Omogoči vrtenje"));
        auto* plan = new vl::Tloris(e.ws);
        plan->resize(600, 400);
        vl::WindowHost::show(plan);
        QVERIFY(QTest::qWaitForWindowExposed(plan));
        const int planRepaints = plan->repaints;

        // "Točke" off: off in both windows, "Oznake točk" only in the profile.
        QVERIFY(w->Item("mnutocke")->isChecked());
        QVERIFY(plan->Item("mnutekst")->isChecked());
        w->Item("mnutocke")->trigger();
        QVERIFY(!w->Item("mnutocke")->isChecked());
        QVERIFY(!plan->Item("mnutocke")->isChecked());
        QVERIFY(!plan->view.checks.tocke);
        QVERIFY(!w->Item("mnutekst")->isChecked());
        QVERIFY(plan->Item("mnutekst")->isChecked());
        QCOMPARE(plan->repaints, planRepaints); // the plan shows it at its next repaint
        // And back from the plan to the profile.
        plan->Item("mnuvizure")->trigger();
        QCOMPARE(w->Item("mnuvizure")->isChecked(), plan->Item("mnuvizure")->isChecked());
        QCOMPARE(w->view.checks.vizure, plan->view.checks.vizure);
        // A mark the windows do not share stays put.
        const bool compass = plan->Item("mnukompas")->isChecked();
        w->Item("mnukompas")->trigger();
        QCOMPARE(plan->Item("mnukompas")->isChecked(), compass);

        // Starting the puppet link hands the profile's marks to the plan.
        w->Item("mnustene")->setChecked(true);
        plan->Item("mnustene")->blockSignals(true);
        plan->Item("mnustene")->setChecked(false);
        plan->Item("mnustene")->blockSignals(false);
        w->Item("mnuklictloris")->trigger();
        QVERIFY(plan->Item("mnustene")->isChecked());
        QCOMPARE(w->klic, 1);
        QVERIFY(w->Timer1->isActive());
        w->Item("mnuklictloris")->trigger();
        QCOMPARE(w->klic, 0);
        QVERIFY(!w->Timer1->isActive());
        Close(plan);
        Close(w);
    }

    void puppetLinkShowsThePlan() {
        SampleEnv e;
        std::vector<std::string> shown;
        vl::TlorisHost host;
        host.show = [&](const std::string& n) {
            shown.push_back(n);
            return true;
        };
        host.has = [](const std::string&) { return true; };
        vl::Profil* w = Open(e, host);
        w->klic = 1;
        w->Timer1->start();
        w->Form_KeyDown(Qt::Key_Left, 4);
        w->Form_KeyUp();
        QTRY_COMPARE_WITH_TIMEOUT(w->view.tag, std::string("poslano"), 2000);
        QVERIFY(!shown.empty());
        QCOMPARE(shown.back(), std::string("tloris"));
        QVERIFY(e.ws.mail.profil.open);
        QVERIFY(!e.ws.mail.tloris.open);
        Close(w);
    }

    void pathKeepsItsLengthWhenZooming() {
        SampleEnv e;
        vl::Profil* w = Open(e);
        const double t = w->view.tppx;
        w->mnurazdalje_Click();
        auto vertex = [&](double x, double y) {
            w->Form_MouseDown(2, x, y);
            w->Form_MouseUp(2, x, y);
        };
        vertex(200 * t, 200 * t);
        vertex(500 * t, 200 * t);
        vertex(500 * t, 400 * t);
        QCOMPARE(w->path.size(), 3);
        // 300 px across and 200 px down at the zoom: screen lengths over the zoom.
        const double want = (300 + 200) * t / w->view.zoom;
        QVERIFY(std::abs(w->path.completed() - want) < std::pow(10.0, -e.ws.settings.decimals));
        const std::vector<vl::PathVertex> before = w->path.vertices();
        const double len = w->path.completed();
        w->view.zoom *= 2.5;
        w->Form_DblClick(); // clears the path
        QVERIFY(w->path.empty());
        // Lay the same world points again at the new zoom: their screen positions scale, the length not.
        for (const vl::PathVertex& v : before) {
            const vl::CanvasPoint s = w->ScreenOf(v);
            vertex(s.x, s.y);
        }
        QCOMPARE(w->path.size(), 3);
        QVERIFY(std::abs(w->path.completed() - len) < 2 * std::pow(10.0, -e.ws.settings.decimals));
        for (int k = 0; k < 3; ++k) {
            QVERIFY(std::abs(w->path.vertices()[k].x - before[k].x) < 1e-6);
            QVERIFY(std::abs(w->path.vertices()[k].z - before[k].z) < 1e-6);
        }
        Close(w);
    }

    void turningAboutTheCentroidKeepsItOnScreen() {
        SampleEnv e;
        vl::Profil* w = Open(e);
        w->mnutezisce_Click();
        if (!w->view.checks.tezisce) w->mnutezisce_Click(); // it was on: the first click turned it off
        QVERIFY(w->Item("mnutezisce")->isChecked());
        double x, y, z;
        QVERIFY(vl::PlanCentroid(e.ws, w->scene.offsets, x, y, z));
        QCOMPARE(w->scene.centrex, x);
        QCOMPARE(w->scene.centrey, y);
        QCOMPARE(w->scene.centrez, z);
        const vl::CanvasPoint before = CentreOnScreen(*w);
        for (int i = 0; i < 5; ++i) w->Form_KeyDown(Qt::Key_Left, 4);
        for (int i = 0; i < 3; ++i) w->Form_KeyDown(Qt::Key_Up, 4);
        w->Form_KeyUp();
        QVERIFY(w->view.obrat != 0);
        QVERIFY(w->tilt != 0);
        const vl::CanvasPoint after = CentreOnScreen(*w);
        QVERIFY(std::abs(after.x - before.x) < 1e-6);
        QVERIFY(std::abs(after.y - before.y) < 1e-6);
        Close(w);
    }
};

QTEST_MAIN(ProfilNavTest)
#include "profil_nav_test.moc"
