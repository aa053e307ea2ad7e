// A window's leaving steps run when the user really leaves it, whatever the window manager did with
// the program's requests: a window the program asked for may stay minimised or refuse the focus, and
// the user goes on in the window they were in, which takes them back as they left it. The value being
// typed in a box of the window left reaches the window the user goes to before that window's
// activation runs, whatever serves the move: the window system, the user's click, a close request.
//
// The suite runs this binary twice: on the offscreen platform and on an X server with a window
// manager (Xvfb and openbox, tests/support/on_x_server).
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "core/model/switches.h"
#include "layers/ui/gis.h"
#include "layers/ui/mreza.h"
#include "support/ground_grid.h"
#include "support/link_clock.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"
#include "support/window_system.h"

using namespace vl;
using vl::testing::KeyWhereTheKeyboardIs;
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

// The sample opened a second time ("Odprem še eno kopijo?" answered "Da"), then row 1 made current.
void OpenSampleTwice(testing::ProgramWindows& pw) {
    pw.OpenSample();
    FileDialogResult again;
    again.paths = {pw.dir.filePath(QStringLiteral("sample.kvx")).toStdString()};
    pw.dialogs.results.push_back(again);
    pw.main->Item("objopen")->trigger();
    QCOMPARE(pw.ws.store.objectcount(), 2);
    QTest::mouseClick(pw.main->krog[1], Qt::LeftButton);
    QCOMPARE(pw.ws.store.currentobject, 1);
}

// A window that the window manager shows but never makes active: a click in it reaches it while the
// window the user came from keeps the keyboard.
void TakeNoFocus(QWidget* w) {
    w->hide();
    w->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    w->show();
    Settle();
}

QAction* ItemOf(QWidget* w, const char* name) {
    return w->findChild<QAction*>(QString::fromLatin1(name));
}

// "Tloris - marioneta" in the extended profile, whose shot 6 of the sample is selected; the plan has
// followed it and the link is at rest. The user is in the extended profile.
void LinkThePlanToTheExtendedProfile(testing::ProgramWindows& pw, Tloris*& plan, Iprofil*& ext) {
    pw.OpenSample();
    plan = pw.Show<Tloris>("tloris");
    QVERIFY(plan);
    Settle();
    ext = pw.Show<Iprofil>("iprofil");
    QVERIFY(ext);
    Settle();
    QVERIFY(UserActivates(ext));
    ext->Item("mnuklictloris")->trigger();
    testing::KeepOffTheRealClock(ext->Timer1); // the test ticks the link
    QVERIFY(testing::TickNow(ext->Timer1));
    Settle();
    QVERIFY(UserActivates(ext));
    for (int i = 0; i < 6; ++i) KeyWhereTheKeyboardIs(Qt::Key_Down);
    QVERIFY(testing::TickNow(ext->Timer1));
    QCOMPARE(pw.ws.extendedProfileTag, std::string("ok"));
    Settle();
    QVERIFY(ext->isActiveWindow());
    QCOMPARE(plan->view.izbor, ext->model.izbor);
}

// Types `text` into `box` of the active window `w`, as the user does, without leaving the box.
void TypeInto(QWidget* w, QLineEdit* box, const QString& text) {
    QVERIFY(UserActivates(w));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->selectAll();
    QTest::keyClicks(box, text);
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
    void theWindowTheUserStayedInKeepsWhatTheyChose_data();
    void theWindowTheUserStayedInKeepsWhatTheyChose();
    void aRealMoveBackStillFollowsTheCurrentObject();
    void aClickInAViewTakesTheBoxBeingTypedFirst_data();
    void aClickInAViewTakesTheBoxBeingTypedFirst();
    void theClosingQuestionSeesTheEditsOfTheWindowLeft_data();
    void theClosingQuestionSeesTheEditsOfTheWindowLeft();
    void aCloseRequestForAnotherWindowMovesNothing_data();
    void aCloseRequestForAnotherWindowMovesNothing();
    void aRequestTheUserOvertookIsAnsweredNoLonger();
    void aLinkedViewTheUserNeverLeftKeepsItsSelection();
    void keysStraightAfterARequestGoToTheWindowAskedFor_data();
    void keysStraightAfterARequestGoToTheWindowAskedFor();
    void aBoxIsLeftOncePerDeparture_data();
    void aBoxIsLeftOncePerDeparture();
    void theKeyThatTakesTheUserBackGoesIntoTheirBox();
    void aFollowerHandingBackTakesNoKeysFromTheUser_data();
    void aFollowerHandingBackTakesNoKeysFromTheUser();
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
    QVERIFY(pw.main->dato->text().startsWith(QLatin1Char('*')));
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

void WindowLeavingTest::theWindowTheUserStayedInKeepsWhatTheyChose_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("minimised");
    QTest::newRow("the plan minimised, F1") << QStringLiteral("tloris") << true;
    QTest::newRow("the plan takes no focus, F1") << QStringLiteral("tloris") << false;
    QTest::newRow("the profile minimised, F2") << QStringLiteral("profil") << true;
    QTest::newRow("the profile takes no focus, F2") << QStringLiteral("profil") << false;
}

// Two objects, row 1 current. In the extended profile the user chooses object 2's shot 5 and asks for a
// view the window manager keeps; the user never left the extended profile, so F9 flips the shot they
// chose, not the current object's first shot, and the flip reaches object 2 only.
void WindowLeavingTest::theWindowTheUserStayedInKeepsWhatTheyChose() {
    QFETCH(QString, view);
    QFETCH(bool, minimised);
    testing::ProgramWindows pw;
    OpenSampleTwice(pw);
    auto* v = pw.Show<Tloris>(view.toLatin1().constData());
    QVERIFY(v);
    Settle();
    if (!minimised) TakeNoFocus(v);
    auto* ext = pw.Show<Iprofil>("iprofil");
    QVERIFY(ext);
    Settle();
    if (minimised) {
        v->showMinimized();
        Settle();
    }
    QVERIFY(UserActivates(pw.main));
    QVERIFY(UserActivates(ext));
    QCOMPARE(ext->model.obizbor, 1);
    QTest::keyClick(ext->centralWidget(), Qt::Key_Tab);
    QCOMPARE(ext->model.obizbor, 2);
    ext->model.izbor = 5;
    const double firstBefore = ext->model.object(1).preklop[1];
    const double chosenBefore = ext->model.object(2).preklop[5];

    QTest::keyClick(ext->centralWidget(), view == QLatin1String("tloris") ? Qt::Key_F1 : Qt::Key_F2);
    Settle();
    if (v->isActiveWindow()) QSKIP("this window system gives the focus to a minimised window");
    QVERIFY(ext->isActiveWindow());
    const int viewLeft = v->deactivationsServed();

    QTest::keyClick(ext->centralWidget(), Qt::Key_F9); // "Preklopi vizuro"
    QCOMPARE(v->deactivationsServed(), viewLeft + 1);
    QCOMPARE(ext->model.obizbor, 2);
    QCOMPARE(ext->model.izbor, 5);
    QVERIFY(ext->model.flipsChanged);
    QCOMPARE(ext->model.object(1).preklop[1], firstBefore);
    QVERIFY2(ext->model.object(2).preklop[5] != chosenBefore, "the shot the user chose was not flipped");

    // Leaving writes the flips into the switch records: the chosen shot's as flipped.
    QVERIFY(UserActivates(pw.main));
    QCOMPARE(StoredFlip(pw.ws.store.object(2), 5), ext->model.object(2).preklop[5] == 270 ? 1 : 2);
    QCOMPARE(StoredFlip(pw.ws.store.object(1), 1), firstBefore == 270 ? 1 : 2);
    QVERIFY(pw.ws.store.object(2).unsaved());
}

// The user who does go to another window and back gets the extended profile's ordinary activation: the
// selection moves to the main window's current object, also where no window took the keyboard.
void WindowLeavingTest::aRealMoveBackStillFollowsTheCurrentObject() {
    testing::ProgramWindows pw;
    OpenSampleTwice(pw);
    auto* plan = pw.Show<Tloris>("tloris");
    QVERIFY(plan);
    Settle();
    TakeNoFocus(plan);
    auto* ext = pw.Show<Iprofil>("iprofil");
    QVERIFY(ext);
    Settle();
    QVERIFY(UserActivates(ext));
    QTest::keyClick(ext->centralWidget(), Qt::Key_Tab);
    QCOMPARE(ext->model.obizbor, 2);
    QTest::keyClick(ext->centralWidget(), Qt::Key_F1);
    Settle();
    // A click in the plan is the user's move there, whether or not it takes the keyboard; their click
    // back in the extended profile is a move back.
    QTest::mouseClick(plan->centralWidget(), Qt::LeftButton);
    const int planLeft = plan->deactivationsServed();
    QTest::mouseClick(ext->centralWidget(), Qt::LeftButton);
    QCOMPARE(plan->deactivationsServed(), planLeft + 1);
    QCOMPARE(ext->model.obizbor, 1);
}

namespace {
enum class TypedBox { MainEast, GridCellSize, OverlayPointSize };
}
Q_DECLARE_METATYPE(TypedBox)

void WindowLeavingTest::aClickInAViewTakesTheBoxBeingTypedFirst_data() {
    QTest::addColumn<TypedBox>("box");
    QTest::newRow("the main window's east box") << TypedBox::MainEast;
    QTest::newRow("the surface grid's cell size") << TypedBox::GridCellSize;
    QTest::newRow("the overlay's point size") << TypedBox::OverlayPointSize;
}

// A value typed into a box, then a click into a plan that takes no focus (the window system reports no
// activation; offscreen no click does): the click is the user's move, and the box is taken before the
// plan's activation, which already places, grids and sizes by the value typed.
void WindowLeavingTest::aClickInAViewTakesTheBoxBeingTypedFirst() {
    QFETCH(TypedBox, box);
    testing::ProgramWindows pw;
    pw.OpenSample();
    auto* plan = pw.Show<Tloris>("tloris");
    QVERIFY(plan);
    Settle();
    TakeNoFocus(plan);
    QCOMPARE(plan->scene.offsets.x.at(1), 0.0);
    Mreza* grid = nullptr;
    Gis* gis = nullptr;
    if (box == TypedBox::MainEast) {
        TypeInto(pw.main, pw.main->legaa, QStringLiteral("123"));
    } else if (box == TypedBox::GridCellSize) {
        ItemOf(plan, "mnumreza")->trigger();
        grid = qobject_cast<Mreza*>(pw.main->Window("mreza"));
        QVERIFY(grid);
        testing::PublishGround(pw.ws);
        grid->RefreshAll();
        TypeInto(grid, grid->dimx, QStringLiteral("100"));
    } else {
        ItemOf(plan, "mnuprosoj")->trigger();
        gis = qobject_cast<Gis*>(pw.main->Window("gis"));
        QVERIFY(gis);
        TypeInto(gis, gis->Text1, QStringLiteral("12"));
    }
    if (QTest::currentTestFailed()) return;
    const int activations = plan->activationsServed();

    QTest::mouseClick(plan->centralWidget(), Qt::LeftButton);
    QCOMPARE(plan->activationsServed(), activations + 1);
    if (box == TypedBox::MainEast) {
        QCOMPARE(pw.ws.store.object(1).fixx, std::string("123"));
        QVERIFY(pw.ws.store.object(1).unsaved());
        QCOMPARE(plan->scene.offsets.x.at(1), 123.0);
    } else if (box == TypedBox::GridCellSize) {
        QVERIFY(pw.ws.layers.gridSnapshot);
        QCOMPARE(pw.ws.layers.gridSnapshot->x2, -300.0);
    } else {
        QCOMPARE(pw.ws.layers.overlay.diameter, 12);
    }
}

void WindowLeavingTest::theClosingQuestionSeesTheEditsOfTheWindowLeft_data() {
    QTest::addColumn<bool>("closeRequest");
    QTest::newRow("the window system closes the main window") << true;
    QTest::newRow("Izhod") << false;
}

// A flip in the extended profile, then the main window closed by the window system without being made
// active first (a task bar's "Close"), or "Izhod" with its keys: the extended profile is left before
// the question, so the flip is in the shot's switch record, the object is marked and shows it, and the
// question names the unsaved object.
void WindowLeavingTest::theClosingQuestionSeesTheEditsOfTheWindowLeft() {
    QFETCH(bool, closeRequest);
    testing::ProgramWindows pw;
    pw.OpenSample();
    auto* ext = pw.Show<Iprofil>("iprofil");
    QVERIFY(ext);
    Settle();
    QVERIFY(UserActivates(ext));
    ext->model.obizbor = 1;
    ext->model.izbor = 3;
    const int flipBefore = StoredFlip(pw.ws.store.object(1), 3);
    QTest::keyClick(ext->centralWidget(), Qt::Key_F9);
    QVERIFY(ext->model.flipsChanged);
    const int extLeft = ext->deactivationsServed();

    pw.prompter.answers.push_back(kAnswerCancel); // the program stays
    const std::size_t shown = pw.prompter.shown.size();
    if (closeRequest) {
        testing::WindowSystemCloses(pw.main);
    } else {
        // The path box shows the mark as soon as leaving the extended profile wrote the flip.
        QVERIFY(UserActivates(pw.main));
        QVERIFY(pw.main->dato->text().startsWith(QLatin1Char('*')));
        QTest::keyClick(pw.main, Qt::Key_Q, Qt::ControlModifier);
    }
    QCOMPARE(pw.prompter.shown.size(), shown + 1);
    QCOMPARE(pw.prompter.shown.back().text,
             "Objekt '" + pw.ws.store.object(1).objectname + "' ni shranjen.\r\n\r\nVseeno zaprem program?");
    QVERIFY(pw.main->isVisible());
    QCOMPARE(ext->deactivationsServed(), extLeft + 1);
    const int flip = StoredFlip(pw.ws.store.object(1), 3);
    QVERIFY2(flip != 0 && flip != flipBefore, "the flip was not written into the shot's switch record");
    QVERIFY(pw.ws.store.object(1).unsaved());
    QVERIFY(pw.main->dato->text().startsWith(QLatin1Char('*')));
}

void WindowLeavingTest::aCloseRequestForAnotherWindowMovesNothing_data() {
    QTest::addColumn<bool>("mainWindow");
    QTest::newRow("the plan closed by the window system") << false;
    QTest::newRow("the main window's close answered Prekliči") << true;
}

// Two objects, row 1 current; the plan, then the extended profile, where the user chooses object 2's
// shot 5 and flips it. The window system asks to close the plan, or the main window (answered
// "Prekliči"): the extended profile's leaving steps run first, so the flip is in the shot's switch
// record when the question asks. The user never left the extended profile: F9 there flips the same shot
// back, and nothing else moves.
void WindowLeavingTest::aCloseRequestForAnotherWindowMovesNothing() {
    QFETCH(bool, mainWindow);
    testing::ProgramWindows pw;
    OpenSampleTwice(pw);
    auto* plan = pw.Show<Tloris>("tloris");
    QVERIFY(plan);
    Settle();
    auto* ext = pw.Show<Iprofil>("iprofil");
    QVERIFY(ext);
    Settle();
    QVERIFY(UserActivates(ext));
    QTest::keyClick(ext->centralWidget(), Qt::Key_Tab);
    QCOMPARE(ext->model.obizbor, 2);
    ext->model.izbor = 5;
    const double first = ext->model.object(1).preklop[1];
    const double chosen = ext->model.object(2).preklop[5];
    QTest::keyClick(ext->centralWidget(), Qt::Key_F9);
    const double flipped = ext->model.object(2).preklop[5];
    QVERIFY(flipped != chosen);

    const std::size_t asked = pw.prompter.shown.size();
    if (mainWindow) {
        pw.prompter.answers.push_back(kAnswerCancel);
        testing::WindowSystemCloses(pw.main);
        QCOMPARE(pw.prompter.shown.size(), asked + 1); // the closing question ...
        QVERIFY(pw.main->isVisible());
    } else {
        testing::WindowSystemCloses(plan);
        QVERIFY(!plan->isVisible());
    }
    // ... saw the flip: the extended profile was left first.
    QCOMPARE(StoredFlip(pw.ws.store.object(2), 5), flipped == 270 ? 1 : 2);
    QVERIFY(pw.ws.store.object(2).unsaved());
    Settle();

    QTest::keyClick(ext->centralWidget(), Qt::Key_F9);
    QCOMPARE(ext->model.obizbor, 2);
    QCOMPARE(ext->model.izbor, 5);
    QCOMPARE(ext->model.object(2).preklop[5], chosen);
    QCOMPARE(ext->model.object(1).preklop[1], first);
    QVERIFY(UserActivates(pw.main));
    QCOMPARE(StoredFlip(pw.ws.store.object(2), 5), chosen == 270 ? 1 : 2);
    QCOMPARE(StoredFlip(pw.ws.store.object(1), 1), first == 270 ? 1 : 2);
}

// The extended profile, which the window manager keeps in the background; row 1 current. F3 in the main
// window asks for it; the user clicks row 2 instead, then brings the extended profile up from the
// window list: that is their move into it, and it follows the main window's current object, row 2.
void WindowLeavingTest::aRequestTheUserOvertookIsAnsweredNoLonger() {
    testing::ProgramWindows pw;
    OpenSampleTwice(pw);
    auto* ext = pw.Show<Iprofil>("iprofil");
    QVERIFY(ext);
    Settle();
    QVERIFY(UserActivates(pw.main));
    QCOMPARE(ext->model.obizbor, 1);
    {
        testing::KeptRequests kept;
        QTest::keyClick(pw.main, Qt::Key_F3);
        QCOMPARE(kept.asked.size(), std::size_t(1));
        QCOMPARE(kept.asked.front().data(), ext);
        Settle();
        QTest::mouseClick(pw.main->krog[2], Qt::LeftButton);
        QCOMPARE(pw.ws.store.currentobject, 2);
    }
    QVERIFY(UserActivates(ext));
    QCOMPARE(ext->model.obizbor, 2);
    const double first = ext->model.object(2).preklop[ext->model.izbor];
    QTest::keyClick(ext->centralWidget(), Qt::Key_F9);
    QVERIFY(ext->model.object(2).preklop[ext->model.izbor] != first);
}

// "Tloris - marioneta": the extended profile drives the plan. Object 2's shot 5 is chosen in the
// extended profile and the plan follows it. The user, in the plan, asks for the extended profile with
// F3; the window manager keeps it; their next key in the plan takes them back to the plan as they left
// it, its selection still object 2's shot 5.
void WindowLeavingTest::aLinkedViewTheUserNeverLeftKeepsItsSelection() {
    testing::ProgramWindows pw;
    OpenSampleTwice(pw);
    auto* ext = pw.Show<Iprofil>("iprofil");
    QVERIFY(ext);
    Settle();
    QVERIFY(UserActivates(ext));
    ext->Item("mnuklictloris")->trigger();
    testing::KeepOffTheRealClock(ext->Timer1);
    QVERIFY(testing::TickNow(ext->Timer1)); // the link shows the plan
    auto* plan = qobject_cast<Tloris*>(pw.main->Window("tloris"));
    QVERIFY(plan && plan->isVisible());
    Settle();
    QVERIFY(UserActivates(ext));
    QTest::keyClick(ext->centralWidget(), Qt::Key_Tab);
    pw.prompter.inputs.push_back(std::string("5"));
    ItemOf(ext, "mnuskoci")->trigger();
    QCOMPARE(ext->model.obizbor, 2);
    QCOMPARE(ext->model.izbor, 5);
    QVERIFY(testing::TickNow(ext->Timer1)); // the plan follows and hands back
    QCOMPARE(pw.ws.extendedProfileTag, std::string("ok"));
    Settle();
    // The pointer moved over the drawing takes the plan's hand-back out: the moves as the window system
    // delivers them to the window (a pointer warped on an X server would reach whichever window the
    // window manager has stacked there).
    QWidget* drawing = ext->findChild<QWidget*>(QStringLiteral("slika"));
    QVERIFY(drawing);
    const QPoint centre = drawing->mapTo(ext, drawing->rect().center());
    QTest::mouseMove(ext->windowHandle(), centre);
    QTest::mouseMove(ext->windowHandle(), centre + QPoint(5, 5));
    QCOMPARE(pw.ws.extendedProfileTag, std::string());
    QVERIFY(UserActivates(plan));
    QCOMPARE(plan->view.obizbor, 2);
    QCOMPARE(plan->view.izbor, 5);

    testing::KeptRequests kept;
    QTest::keyClick(plan->surface(), Qt::Key_F3);
    QCOMPARE(kept.asked.size(), std::size_t(1));
    Settle();
    QTest::keyClick(plan->surface(), Qt::Key_Shift);
    QCOMPARE(plan->view.obizbor, 2);
    QCOMPARE(plan->view.izbor, 5);
    QVERIFY(plan->view.checks.izbor);
}

void WindowLeavingTest::keysStraightAfterARequestGoToTheWindowAskedFor_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("window");
    QTest::newRow("F1") << int(Qt::Key_F1) << QStringLiteral("tloris");
    QTest::newRow("F2") << int(Qt::Key_F2) << QStringLiteral("profil");
    QTest::newRow("F3") << int(Qt::Key_F3) << QStringLiteral("iprofil");
    QTest::newRow("F4") << int(Qt::Key_F4) << QStringLiteral("vnos");
    QTest::newRow("F5") << int(Qt::Key_F5) << QStringLiteral("vnostock");
}

// The user types in row 1's comment box of the main window, then F1..F5 and two letters at once, before
// the window manager has answered: the letters belong to the window asked for. The comment keeps its
// text and the object stays saved.
void WindowLeavingTest::keysStraightAfterARequestGoToTheWindowAskedFor() {
    QFETCH(int, key);
    QFETCH(QString, window);
    testing::ProgramWindows pw;
    pw.OpenSample();
    QVERIFY(UserActivates(pw.main));
    QLineEdit* comment = pw.main->komentar[1];
    QTest::mouseClick(comment, Qt::LeftButton);
    QTRY_VERIFY(comment->hasFocus());
    QTest::keyClick(comment, Qt::Key_End);
    const QString before = comment->text();
    QVERIFY(!pw.ws.store.object(1).unsaved());

    // What reaches the windows once the window system has let the keys through: the control of the
    // window that has the keyboard there (a key reaching the bare window reaches nothing).
    struct Typed : QObject {
        QStringList into;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() != QEvent::KeyPress || !o->isWidgetType() ||
                static_cast<QKeyEvent*>(e)->text().isEmpty())
                return false;
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && w->focusWidget()) return false; // travelling up from its control
            into << w->window()->objectName() +
                        (w->isWindow() ? QStringLiteral(" itself:") : QStringLiteral(":")) +
                        static_cast<QKeyEvent*>(e)->text();
            return false;
        }
    } typed;
    auto spyOn = [&typed](QWidget* top) {
        top->installEventFilter(&typed);
        for (QWidget* c : top->findChildren<QWidget*>()) c->installEventFilter(&typed);
    };
    QTest::keyClick(comment, Qt::Key(key));
    QWidget* asked = pw.main->Window(window.toLatin1().constData());
    QVERIFY(asked);
    spyOn(asked);
    spyOn(pw.main);
    QTest::keyClick(comment, 'Z');
    QTest::keyClick(comment, 'd');
    Settle();
    QCOMPARE(comment->text(), before);
    QVERIFY(!pw.ws.store.object(1).unsaved());
    QCOMPARE(typed.into, (QStringList{window + QStringLiteral(":Z"), window + QStringLiteral(":d")}));
}

namespace {
enum class CountBox { Rows, Columns };
}
Q_DECLARE_METATYPE(CountBox)

void WindowLeavingTest::aBoxIsLeftOncePerDeparture_data() {
    QTest::addColumn<CountBox>("box");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("rows, a click in the plan") << CountBox::Rows << false;
    QTest::newRow("rows, a key in the plan") << CountBox::Rows << true;
    QTest::newRow("columns, a click in the plan") << CountBox::Columns << false;
    QTest::newRow("columns, a key in the plan") << CountBox::Columns << true;
}

// A count typed into the surface grid's row or column box; the user clicks into the plan, or presses a
// key there, before the window system reports the plan active. The box is left at the user's move, and
// the window system's report that follows does not leave it again: the table is rebuilt once. Back in
// the grid window, the box has the keyboard again.
void WindowLeavingTest::aBoxIsLeftOncePerDeparture() {
    QFETCH(CountBox, box);
    QFETCH(bool, byKey);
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
    QLineEdit* count = box == CountBox::Rows ? grid->vrstice : grid->stolpci;
    TypeInto(grid, count, QStringLiteral("7"));
    if (QTest::currentTestFailed()) return;
    QSignalSpy rebuilt(grid->model, &QAbstractItemModel::modelReset);

    if (byKey)
        QTest::keyClick(plan->surface(), Qt::Key_Shift);
    else
        QTest::mouseClick(plan->surface(), Qt::LeftButton);
    QCOMPARE(rebuilt.count(), 1);
    QCOMPARE(box == CountBox::Rows ? grid->model->rowCount() : grid->model->columnCount(), 7);
    QVERIFY(UserActivates(plan)); // the window system's report follows
    QCOMPARE(rebuilt.count(), 1);
    QVERIFY(UserActivates(grid));
    QTRY_VERIFY(count->hasFocus());
    QCOMPARE(rebuilt.count(), 1);
}

// The user types "1" into the main window's fixed-station east box and clicks into the plan, which
// takes no focus: the value is taken as they leave. Their next key in the main window takes them back
// into the box, and goes into it: "2" makes "12", which the next departure takes.
void WindowLeavingTest::theKeyThatTakesTheUserBackGoesIntoTheirBox() {
    testing::ProgramWindows pw;
    pw.OpenSample();
    auto* plan = pw.Show<Tloris>("tloris");
    QVERIFY(plan);
    Settle();
    TakeNoFocus(plan);
    TypeInto(pw.main, pw.main->legaa, QStringLiteral("1"));
    QTest::mouseClick(plan->surface(), Qt::LeftButton, {}, QPoint(5, 5));
    Settle();
    QCOMPARE(pw.ws.store.object(1).fixx, std::string("1"));
    // As the window system delivers a key: to the control that has the focus as it arrives.
    QTest::keyClick(pw.main->windowHandle(), Qt::Key_2);
    QCOMPARE(pw.main->legaa->text(), QStringLiteral("12"));
    QTest::mouseClick(plan->surface(), Qt::LeftButton, {}, QPoint(6, 6));
    Settle();
    QCOMPARE(pw.ws.store.object(1).fixx, std::string("12"));
}

void WindowLeavingTest::aFollowerHandingBackTakesNoKeysFromTheUser_data() {
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QString>("typed");
    QTest::newRow("to the main window, digits") << false << QStringLiteral("75318642");
    QTest::newRow("to the main window, with a space") << false << QStringLiteral("7531 8642");
    QTest::newRow("the user stays in the driver") << true << QString();
}

// The plan follows the extended profile. Up in the extended profile, and at once (before the link's
// next tick) the user clicks row 1's comment box in the main window, goes to its end and types, then
// Enter: the link's tick (after the fourth key) shows the plan, which follows and hands back to the
// extended profile, while the user types. The comment gets every key, the extended profile none (a space
// there would move a misclosure), and the plan shows the new selection. A user who stays in the extended
// profile goes on there: Down takes the selection back, and the plan follows again.
void WindowLeavingTest::aFollowerHandingBackTakesNoKeysFromTheUser() {
    QFETCH(bool, stays);
    QFETCH(QString, typed);
    testing::ProgramWindows pw;
    Tloris* plan = nullptr;
    Iprofil* ext = nullptr;
    LinkThePlanToTheExtendedProfile(pw, plan, ext);
    if (QTest::currentTestFailed()) return;
    const int chosen = ext->model.izbor;
    SurveyObject stored = pw.ws.store.object(1);
    QLineEdit* comment = pw.main->komentar[1];
    const QString before = comment->text();
    const int repaints = plan->repaints;

    KeyWhereTheKeyboardIs(Qt::Key_Up);
    QCOMPARE(pw.ws.extendedProfileTag, std::string("poslji"));
    QCOMPARE(ext->model.izbor, chosen - 1);
    if (stays) {
        QVERIFY(testing::TickNow(ext->Timer1));
        Settle();
        QVERIFY(plan->repaints > repaints);
        QCOMPARE(plan->view.izbor, chosen - 1);
        QVERIFY(ext->isActiveWindow());
        KeyWhereTheKeyboardIs(Qt::Key_Down);
        QCOMPARE(ext->model.izbor, chosen);
        QVERIFY(testing::TickNow(ext->Timer1));
        QCOMPARE(plan->view.izbor, chosen);
    } else {
        QTest::mouseClick(comment, Qt::LeftButton);
        pw.main->activateWindow(); // the window manager gives the clicked window the keyboard
        QVERIFY(QTest::qWaitForWindowActive(pw.main));
        QTRY_VERIFY(comment->hasFocus());
        KeyWhereTheKeyboardIs(Qt::Key_End);
        for (int i = 0; i < typed.size(); ++i) {
            const QChar c = typed[i];
            KeyWhereTheKeyboardIs(c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key(c.unicode()), QString(c));
            if (i == 3) {
                QVERIFY(testing::TickNow(ext->Timer1));
                Settle(); // all the window system does with the follower and the hand-back
            }
        }
        QVERIFY(plan->repaints > repaints); // the link ticked while the user typed
        KeyWhereTheKeyboardIs(Qt::Key_Return);
        Settle();
        QCOMPARE(comment->text(), before + typed);
        stored.objectcomment = (before + typed).toStdString();
        QVERIFY(pw.main->isActiveWindow());
        QCOMPARE(plan->view.izbor, chosen - 1);
    }
    QCOMPARE(ext->model.izbor, stays ? chosen : chosen - 1);
    // Nothing but the comment changed: the measures, the switch records, every shot.
    QCOMPARE(testing::ProjectText(pw.ws.store.object(1)), testing::ProjectText(stored));
}

QTEST_MAIN(WindowLeavingTest)
#include "window_leaving_test.moc"
