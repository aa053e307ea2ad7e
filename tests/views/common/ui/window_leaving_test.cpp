// A window's leaving steps run when the user really leaves it, whatever the window manager did with
// the program's requests: a window the program asked for may stay minimised or refuse the focus, and
// the user goes on in the window they were in. The value being typed in a box of the window left
// reaches the window the user goes to before that window's activation runs.
//
// The suite runs this binary twice: on the offscreen platform and on an X server with a window
// manager (Xvfb and openbox, tests/support/on_x_server).
#include <QAction>
#include <QLineEdit>
#include <QtTest>

#include "core/model/switches.h"
#include "layers/ui/mreza.h"
#include "support/ground_grid.h"
#include "support/program_windows.h"
#include "support/window_system.h"

using namespace vl;
using vl::testing::Settle;
using vl::testing::UserActivates;

namespace {

// The flip stored in the switch record of a shot: 1 left, 2 right, 0 none.
int StoredFlip(const SurveyObject& o, int shot) {
    const std::string& rec = o.shot(shot).shotswitches;
    if (rec.size() < kSwFlip) return 0;
    const char c = rec[kSwFlip - 1];
    return c == 1 || c == 2 ? c : 0;
}

} // namespace

class WindowLeavingTest : public QObject {
    Q_OBJECT
  private slots:
    void aWindowTheWindowManagerKeptLeavesTheLeavingStepsToTheWindowLeft_data();
    void aWindowTheWindowManagerKeptLeavesTheLeavingStepsToTheWindowLeft();
    void aValueBeingTypedReachesTheWindowTheUserGoesTo_data();
    void aValueBeingTypedReachesTheWindowTheUserGoesTo();
    void aGridBoxBeingTypedReachesTheViewsWithTheGrid();
};

void WindowLeavingTest::aWindowTheWindowManagerKeptLeavesTheLeavingStepsToTheWindowLeft_data() {
    QTest::addColumn<bool>("minimised");
    QTest::newRow("the plan minimised") << true;
    QTest::newRow("the plan takes no focus") << false;
}

// The plan, then the extended profile; the plan minimised, or unable to take the focus. F1 in the
// extended profile asks for the plan, which the window manager does not activate: the user stays in
// the extended profile and flips a shot. Going to the main window writes the flip into the shot's
// switch record and marks the object, as it does when the plan came to the front.
void WindowLeavingTest::aWindowTheWindowManagerKeptLeavesTheLeavingStepsToTheWindowLeft() {
    QFETCH(bool, minimised);
    testing::ProgramWindows pw;
    pw.OpenSample();
    auto* plan = pw.Show<Tloris>("tloris");
    QVERIFY(plan);
    Settle();
    if (!minimised) {
        plan->hide();
        plan->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
        plan->show();
        Settle();
    }
    auto* ext = pw.Show<Iprofil>("iprofil");
    QVERIFY(ext);
    Settle();
    if (minimised) {
        plan->showMinimized();
        Settle();
    }
    QVERIFY(UserActivates(ext));
    ext->model.obizbor = 1;
    ext->model.izbor = 3;
    const int flipBefore = StoredFlip(pw.ws.store.object(1), 3);
    QVERIFY(!pw.ws.store.object(1).unsaved());

    QTest::keyClick(ext->centralWidget(), Qt::Key_F1); // "Tloris"
    Settle();
    if (plan->isActiveWindow()) QSKIP("this window system gives the focus to a minimised window");
    QVERIFY(ext->isActiveWindow());
    const int planLeft = plan->deactivationsServed();

    // The user goes on in the extended profile: their first key is their move back into it.
    QTest::keyClick(ext->centralWidget(), Qt::Key_F9); // "Preklopi vizuro"
    QVERIFY(ext->model.flipsChanged);
    QCOMPARE(ext->model.izbor, 3);
    QCOMPARE(plan->deactivationsServed(), planLeft + 1);
    const int extLeft = ext->deactivationsServed();

    QVERIFY(UserActivates(pw.main));
    QCOMPARE(ext->deactivationsServed(), extLeft + 1);
    QCOMPARE(plan->deactivationsServed(), planLeft + 1);
    const int flip = StoredFlip(pw.ws.store.object(1), 3);
    QVERIFY2(flip != 0 && flip != flipBefore, "the flip was not written into the shot's switch record");
    QVERIFY(pw.ws.store.object(1).unsaved());
    QVERIFY(!ext->model.flipsChanged);
}

void WindowLeavingTest::aValueBeingTypedReachesTheWindowTheUserGoesTo_data() {
    QTest::addColumn<QString>("view");
    QTest::newRow("plan") << QStringLiteral("tloris");
    QTest::newRow("profile") << QStringLiteral("profil");
}

// A value typed into the main window's fixed-station east box, then a click on a view: the view's
// activation already places the object by the new value.
void WindowLeavingTest::aValueBeingTypedReachesTheWindowTheUserGoesTo() {
    QFETCH(QString, view);
    testing::ProgramWindows pw;
    pw.OpenSample();
    auto* v = pw.Show<Tloris>(view.toLatin1().constData());
    QVERIFY(v);
    Settle();
    QCOMPARE(v->scene.offsets.x.at(1), 0.0);
    QVERIFY(UserActivates(pw.main));
    pw.main->legaa->setFocus();
    QTRY_VERIFY(pw.main->legaa->hasFocus());
    pw.main->legaa->selectAll();
    QTest::keyClicks(pw.main->legaa, QStringLiteral("100"));

    const int activations = v->activationsServed();
    QVERIFY(UserActivates(v));
    QCOMPARE(v->activationsServed(), activations + 1);
    QCOMPARE(pw.ws.store.object(1).fixx, std::string("100"));
    QVERIFY(pw.ws.store.object(1).unsaved());
    QCOMPARE(v->scene.offsets.x.at(1), 100.0);
}

// The surface grid window hands its grid to the views as it is left. A cell size typed into its
// "dimx" box and not yet left is part of what it hands over: the grid's far edge moves with it.
void WindowLeavingTest::aGridBoxBeingTypedReachesTheViewsWithTheGrid() {
    testing::ProgramWindows pw;
    pw.OpenSample();
    auto* plan = pw.Show<Tloris>("tloris");
    QVERIFY(plan);
    Settle();
    plan->findChild<QAction*>(QStringLiteral("mnumreza"))->trigger();
    auto* grid = qobject_cast<Mreza*>(pw.main->Window("mreza"));
    QVERIFY(grid);
    testing::PublishGround(pw.ws);
    grid->RefreshAll();
    QVERIFY(UserActivates(grid));
    grid->dimx->setFocus();
    QTRY_VERIFY(grid->dimx->hasFocus());
    grid->dimx->selectAll();
    QTest::keyClicks(grid->dimx, QStringLiteral("100"));

    QVERIFY(UserActivates(plan));
    QVERIFY(pw.ws.layers.gridSnapshot);
    QCOMPARE(pw.ws.layers.gridSnapshot->x1, -500.0);
    QCOMPARE(pw.ws.layers.gridSnapshot->x2, -300.0);
    QCOMPARE(grid->x2->text(), QStringLiteral("-300"));
}

QTEST_MAIN(WindowLeavingTest)
#include "window_leaving_test.moc"
