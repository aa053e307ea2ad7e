// Activations that only echo what the program has already served change nothing: the window system
// reporting a window active again after a round trip through the main window, after a box of the
// window or after one of its menus. The user's selection, pan and menu ticks change only by the
// user. A real move to another window and back still serves both handlers, deactivation first.
//
// The suite runs this binary twice: on the offscreen platform and on an X server with a window
// manager (Xvfb and openbox, tests/support/on_x_server), where activations arrive asynchronously
// through the window manager as on a user's desktop.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QtTest>
#include <fstream>
#include <functional>
#include <sstream>

#include "layers/ui/georef.h"
#include "layers/ui/mreza.h"
#include "platform/qt/qt_platform.h"
#include "support/ground_grid.h"
#include "support/program_windows.h"
#include "support/window_system.h"
#include "views/common/view_navigation.h"
#include "views/extended/manual_move.h"

using namespace vl;
using namespace vl::testing;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t i = s.find(from); i != std::string::npos; i = s.find(from, i + to.size()))
        s.replace(i, from.size(), to);
}

// The sample and, as object 2, a copy of it with its own code, its stations V... renamed W... and
// its fixed station 100 east.
void OpenSampleAndCopy(testing::ProgramWindows& pw) {
    pw.OpenSample();
    std::string copy = Slurp(VOTLINARJI_SOURCE_DIR "/examples/sample.kvx");
    ReplaceAll(copy, "&SKRBI", "&DRUGA");
    ReplaceAll(copy, "_V", "_W");
    ReplaceAll(copy, "\xA7 V0", "\xA7 W0");
    ReplaceAll(copy, "@x 0\r", "@x 100\r");
    const std::string path = pw.dir.filePath(QStringLiteral("copy.kvx")).toStdString();
    std::ofstream(path, std::ios::binary) << copy;
    FileDialogResult r;
    r.paths = {path};
    pw.dialogs.results.push_back(r);
    pw.main->Item("objopen")->trigger();
}

QAction* ItemOf(QWidget* w, const char* name) {
    return w->findChild<QAction*>(QString::fromLatin1(name));
}

// Row 1 of the main window, chosen as the user chooses it.
void ChooseRowOne(testing::ProgramWindows& pw) {
    WindowHost::show(pw.main);
    Settle();
    pw.main->krog[1]->click();
    QCOMPARE(pw.ws.store.currentobject, 1);
}

// The surface grid and the image underlay loaded through the extended profile's own items, and the
// user's choice not to see them.
void LoadLayersAndHideThem(testing::ProgramWindows& pw, Iprofil* ext) {
    ItemOf(ext, "mnumreza")->trigger();
    auto* grid = qobject_cast<Mreza*>(pw.main->Window("mreza"));
    QVERIFY(grid);
    testing::PublishGround(pw.ws);
    grid->RefreshAll();
    grid->Command1_Click();
    ItemOf(ext, "mnupodlagaload")->trigger();
    auto* georef = qobject_cast<Georef*>(pw.main->Window("georef"));
    QVERIFY(georef);
    georef->Command1_Click();
    WindowHost::show(ext);
    Settle();
    QVERIFY(ItemOf(ext, "mnumre")->isEnabled() && ItemOf(ext, "mnupodlaga")->isEnabled());
    for (const char* item : {"mnumre", "mnupodlaga"}) {
        if (ItemOf(ext, item)->isChecked()) ItemOf(ext, item)->trigger();
        QVERIFY2(!ItemOf(ext, item)->isChecked(), item);
    }
    QVERIFY(!ext->view.checks.mre && !ext->view.checks.podlaga);
}

// The sample and its copy, row 1 current, the extended profile shown with its layers loaded and
// hidden by the user.
void TwoObjectsInTheExtendedProfile(testing::ProgramWindows& pw, Iprofil*& ext) {
    OpenSampleAndCopy(pw);
    QCOMPARE(pw.ws.store.objectcount(), 2);
    ChooseRowOne(pw);
    ext = pw.Show<Iprofil>("iprofil");
    QVERIFY(ext);
    Settle();
    LoadLayersAndHideThem(pw, ext);
}

// What the user sees of the extended profile: the selection, the pan and the layer ticks.
struct ExtendedState {
    int obizbor = 0, izbor = 0;
    double panx = 0, pany = 0;
    bool ground = false, underlay = false;
    bool operator==(const ExtendedState&) const = default;
};
ExtendedState StateOf(Iprofil* ext) {
    return {ext->model.obizbor, ext->model.izbor,     ext->model.panx,
            ext->model.pany,    ext->view.checks.mre, ext->view.checks.podlaga};
}
QByteArray Describe(const ExtendedState& s) {
    return QStringLiteral("object %1 shot %2, pan %3/%4, grid %5, underlay %6")
        .arg(s.obizbor)
        .arg(s.izbor)
        .arg(s.panx)
        .arg(s.pany)
        .arg(s.ground)
        .arg(s.underlay)
        .toUtf8();
}

// F9 flips the selected shot, and only it.
void F9FlipsOnly(testing::ProgramWindows& pw, Iprofil* ext, int object, int shot) {
    std::vector<std::vector<double>> before;
    for (int o = 1; o <= ext->model.objectcount(); ++o) before.push_back(ext->model.object(o).preklop);
    QTest::keyClick(ext->centralWidget(), Qt::Key_F9);
    for (int o = 1; o <= ext->model.objectcount(); ++o) {
        const std::vector<double>& now = ext->model.object(o).preklop;
        for (int k = 1; k < static_cast<int>(now.size()); ++k) {
            const bool flipped = now[static_cast<std::size_t>(k)] !=
                                 before[static_cast<std::size_t>(o - 1)][static_cast<std::size_t>(k)];
            if (flipped != (o == object && k == shot))
                QFAIL(qPrintable(QStringLiteral("F9 %1 object %2 shot %3")
                                     .arg(flipped ? QStringLiteral("flipped") : QStringLiteral("left"))
                                     .arg(o)
                                     .arg(k)));
        }
    }
    (void)pw;
}

} // namespace

class ActivationEchoTest : public QObject {
    Q_OBJECT
  private slots:
    void theSpaceRoundTripKeepsTheUsersSelection();
    void aBoxOfTheExtendedProfileIsNoActivation();
    void aFollowerHandsTheExtendedProfileBackAsTheUserLeftIt();
    void lateReportsOfAClosedWindowMoveNoOne_data();
    void lateReportsOfAClosedWindowMoveNoOne();
    void handBacksLeaveTheMenusAsTheUserSetThem_data();
    void handBacksLeaveTheMenusAsTheUserSetThem();
    void aManualMoveOfAnotherObjectLeavesTheMainWindowOnTheCurrentOne_data();
    void aManualMoveOfAnotherObjectLeavesTheMainWindowOnTheCurrentOne();
    void echoesChangeNothingInAnyWindow_data();
    void echoesChangeNothingInAnyWindow();
};

// Space on a shot with a "-" tie sends the manual move to the main window, which stores it and shows
// the extended profile again. Nothing the window system then reports may undo the user's choices.
void ActivationEchoTest::theSpaceRoundTripKeepsTheUsersSelection() {
    testing::ProgramWindows pw;
    Iprofil* ext = nullptr;
    TwoObjectsInTheExtendedProfile(pw, ext);
    QVERIFY(ext);
    QCOMPARE(ext->model.obizbor, 1);

    QTest::keyClick(ext->centralWidget(), Qt::Key_Tab);
    QCOMPARE(ext->model.obizbor, 2);
    pw.prompter.inputs.push_back(std::string("4"));
    ItemOf(ext, "mnuskoci")->trigger();
    QCOMPARE(ext->model.izbor, 4);
    QVERIFY(extended::HasApartTie(pw.ws, ext->model, 2, 4));
    Settle();
    const ExtendedState chosen = StateOf(ext);
    const std::string measures = pw.ws.store.object(2).ukrep;

    QTest::keyClick(ext->centralWidget(), Qt::Key_Space);
    Settle();
    QVERIFY2(pw.ws.store.object(2).ukrep != measures, "the manual move was not stored");
    QVERIFY2(StateOf(ext) == chosen, Describe(StateOf(ext)));
    QVERIFY(!ItemOf(ext, "mnumre")->isChecked() && !ItemOf(ext, "mnupodlaga")->isChecked());
    F9FlipsOnly(pw, ext, 2, 4);
}

// "Izberi vizuro s točko" and "Izberi vizuro" ask in a real input box; its closing gives the focus
// back to the window, which serves nothing again.
void ActivationEchoTest::aBoxOfTheExtendedProfileIsNoActivation() {
    testing::ProgramWindows pw;
    Iprofil* ext = nullptr;
    TwoObjectsInTheExtendedProfile(pw, ext);
    QVERIFY(ext);
    QtPrompter boxes;
    pw.ws.prompter = &boxes;

    AnswerNextBox(QStringLiteral("W3")); // a station of object 2 only
    ItemOf(ext, "mnuskocitocka")->trigger();
    QCOMPARE(ext->model.obizbor, 2);
    QCOMPARE(ext->model.izbor, 3);
    const ExtendedState picked = StateOf(ext);
    FocusComesBack(ext);
    QVERIFY2(StateOf(ext) == picked, Describe(StateOf(ext)));
    F9FlipsOnly(pw, ext, 2, 3);

    AnswerNextBox(QStringLiteral("5"));
    ItemOf(ext, "mnuskoci")->trigger();
    QCOMPARE(ext->model.izbor, 5);
    const ExtendedState chosen = StateOf(ext);
    FocusComesBack(ext);
    QVERIFY2(StateOf(ext) == chosen, Describe(StateOf(ext)));

    // The start mark of the box does not outlive it: the user's next move to the window is served.
    const int served = ext->activationsServed();
    QVERIFY(UserActivates(pw.main));
    QVERIFY(UserActivates(ext));
    QCOMPARE(ext->activationsServed(), served + 1);
    QVERIFY(ItemOf(ext, "mnumre")->isChecked()); // an ordinary activation shows the grid again
    pw.ws.prompter = &pw.prompter;
}

// "Tloris - marioneta": Alt+Left turns the extended profile; its timer shows the plan, which takes
// the view, draws and hands the extended profile back ("ok"). The focus stays with the extended
// profile, and the hand-back leaves its selection and menus as they were.
void ActivationEchoTest::aFollowerHandsTheExtendedProfileBackAsTheUserLeftIt() {
    testing::ProgramWindows pw;
    Iprofil* ext = nullptr;
    TwoObjectsInTheExtendedProfile(pw, ext);
    QVERIFY(ext);
    QTest::keyClick(ext->centralWidget(), Qt::Key_Tab);
    QCOMPARE(ext->model.obizbor, 2);
    ext->Item("mnuklictloris")->trigger();
    QVERIFY(ext->Item("mnuklictloris")->isChecked());
    auto* plan = qobject_cast<Tloris*>(pw.main->Window("tloris"));
    QVERIFY(plan);
    QTRY_VERIFY(plan->isVisible());
    Settle();
    QVERIFY(UserActivates(ext));
    const int drawn = plan->repaints;
    const int served = ext->activationsServed();
    const double direction = ext->model.obrat;
    ExtendedState before = StateOf(ext);

    QTest::keyClick(ext->centralWidget(), Qt::Key_Left, Qt::AltModifier);
    QVERIFY(ext->model.obrat != direction);
    QTRY_VERIFY(plan->repaints > drawn); // the follower took the turned view
    Settle();
    QVERIFY2(StateOf(ext) == before, Describe(StateOf(ext)));
    QVERIFY(!ItemOf(ext, "mnupodlaga")->isChecked() && !ItemOf(ext, "mnumre")->isChecked());
    QVERIFY(ext->isActiveWindow());
    QVERIFY(ext->activationsServed() > served); // the hand-back was served ...
    QCOMPARE(plan->view.obrat, ext->model.obrat);
    ext->Item("mnuklictloris")->trigger(); // ... and the link is switched off again
}

void ActivationEchoTest::lateReportsOfAClosedWindowMoveNoOne_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("the surface grid") << QStringLiteral("mreza");
    QTest::newRow("the image underlay") << QStringLiteral("georef");
}

// A layer's window that the extended profile opens and that is confirmed at once is closed before the
// window system has answered its showing. On a busy machine the answers come after it: the closed
// window reported active, then the extended profile, then the closed window again (on an X server, Qt
// takes its own request to activate the window, sent as the window is mapped, for an activation). The
// user never was in the closed window: nothing is left or served, and their next key in the extended
// profile finds the selection and their layer unticks as they left them.
void ActivationEchoTest::lateReportsOfAClosedWindowMoveNoOne() {
    QFETCH(QString, window);
    testing::ProgramWindows pw;
    Iprofil* ext = nullptr;
    TwoObjectsInTheExtendedProfile(pw, ext);
    QVERIFY(ext);
    QTest::keyClick(ext->centralWidget(), Qt::Key_Tab); // object 2: not the main window's current one
    QCOMPARE(ext->model.obizbor, 2);
    QWidget* closed = pw.main->Window(window.toStdString());
    auto* closedHandler = dynamic_cast<ActivatedWindow*>(closed);
    QVERIFY(closed && closedHandler && !closed->isVisible());
    Settle();
    const ExtendedState before = StateOf(ext);
    const int activations = ext->activationsServed(), deactivations = ext->deactivationsServed();
    const int closedActivations = closedHandler->activationsServed();

    for (QWidget* reported : {closed, static_cast<QWidget*>(ext), closed}) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(reported); // as Qt takes the window system's report
        QT_WARNING_POP
    }
    Settle();
    QTest::keyClick(ext->centralWidget(), Qt::Key_F13); // a key no window uses
    QVERIFY2(StateOf(ext) == before, Describe(StateOf(ext)));
    QVERIFY(!ItemOf(ext, "mnumre")->isChecked() && !ItemOf(ext, "mnupodlaga")->isChecked());
    QCOMPARE(ext->deactivationsServed(), deactivations);
    QCOMPARE(ext->activationsServed(), activations);
    QCOMPARE(closedHandler->activationsServed(), closedActivations);
}

void ActivationEchoTest::handBacksLeaveTheMenusAsTheUserSetThem_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("startMark");
    QTest::newRow("a follower drew (ok)") << QStringLiteral("ok") << false;
    QTest::newRow("the main window stored a move (rocniukrep)") << QStringLiteral("rocniukrep") << false;
    QTest::newRow("back from the window's own box (+)") << QString() << true;
}

// The activations that only hand the window back serve their word and leave the title, the switches
// and the layer items alone; the next ordinary activation refreshes them.
void ActivationEchoTest::handBacksLeaveTheMenusAsTheUserSetThem() {
    QFETCH(QString, word);
    QFETCH(bool, startMark);
    testing::ProgramWindows pw;
    pw.OpenSample();
    auto* ext = pw.Show<Iprofil>("iprofil");
    QVERIFY(ext);
    Settle();
    LoadLayersAndHideThem(pw, ext);

    pw.ws.extendedProfileTag = word.toStdString();
    if (startMark) ext->model.activationmark = "+";
    WindowHost::show(ext);
    Settle();
    QVERIFY(!ItemOf(ext, "mnupodlaga")->isChecked() && !ext->view.checks.podlaga);
    QVERIFY(!ItemOf(ext, "mnumre")->isChecked() && !ext->view.checks.mre);

    pw.ws.extendedProfileTag.clear();
    WindowHost::show(ext);
    QVERIFY(ItemOf(ext, "mnupodlaga")->isChecked() && ext->view.checks.podlaga);
    QVERIFY(ItemOf(ext, "mnumre")->isChecked() && ext->view.checks.mre);
}

void ActivationEchoTest::aManualMoveOfAnotherObjectLeavesTheMainWindowOnTheCurrentOne_data() {
    QTest::addColumn<QString>("view");
    for (const char* v : {"tloris", "profil", "iprofil"}) QTest::newRow(v) << QString::fromLatin1(v);
}

// Space in a view stores a manual move of the object the view has selected, which need not be the
// main window's current object. The main window computes that object and goes on showing the current
// one: its boxes never show the other object's code, path or fixed station, so that leaving a box
// writes nothing of the other object into the current one.
void ActivationEchoTest::aManualMoveOfAnotherObjectLeavesTheMainWindowOnTheCurrentOne() {
    QFETCH(QString, view);
    testing::ProgramWindows pw;
    OpenSampleAndCopy(pw);
    ChooseRowOne(pw);
    QWidget* w = pw.Show<QWidget>(view.toLatin1().constData());
    QVERIFY(w);
    Settle();
    const SurveyObject& current = pw.ws.store.object(1);
    const SurveyObject& other = pw.ws.store.object(2);
    const std::string measures = other.ukrep;
    if (auto* ext = qobject_cast<Iprofil*>(w)) {
        QTest::keyClick(ext->centralWidget(), Qt::Key_Tab);
        QCOMPARE(ext->model.obizbor, 2);
        ext->model.izbor = 4;
        QVERIFY(extended::HasApartTie(pw.ws, ext->model, 2, 4));
    } else {
        auto* t = qobject_cast<Tloris*>(w);
        QVERIFY(t);
        if (!ItemOf(t, "mnuizbor")->isChecked()) ItemOf(t, "mnuizbor")->trigger(); // "Označi izbrano vizuro"
        QTest::keyClick(t->centralWidget(), Qt::Key_Tab);
        QCOMPARE(t->view.obizbor, 2);
        const MoveWhen when =
            view == QLatin1String("profil") ? MoveWhen::EndsApart : MoveWhen::LoopMisclosure;
        int shot = 0;
        for (int k = 1; k <= other.shotcount() && !shot; ++k)
            if (ManualMisclosureMove(pw.ws.store, 2, k, when).kind == ManualMoveResult::Posted) shot = k;
        QVERIFY2(shot, "no shot of the copy takes a manual move");
        t->view.izbor = shot;
    }
    QTest::keyClick(w->findChild<QWidget*>(QStringLiteral("slika")), Qt::Key_Space);
    Settle();
    QVERIFY2(other.ukrep != measures, "the manual move was not stored");
    QVERIFY(other.unsaved());
    QCOMPARE(pw.ws.store.currentobject, 1);
    QCOMPARE(pw.main->koda->text(), QString::fromStdString(current.objectid));
    QCOMPARE(pw.main->dato->text(), QString::fromStdString(current.objectpath));
    QCOMPARE(pw.main->legaa->text(), QStringLiteral("0"));

    // The user goes into the east box and leaves it: the current object is as it was.
    QVERIFY(UserActivates(pw.main));
    pw.main->legaa->setFocus();
    QTRY_VERIFY(pw.main->legaa->hasFocus());
    pw.main->legab->setFocus();
    QTRY_VERIFY(pw.main->legab->hasFocus());
    QCOMPARE(current.fixx, std::string("0"));
    QVERIFY(!current.unsaved());
}

void ActivationEchoTest::echoesChangeNothingInAnyWindow_data() {
    QTest::addColumn<QString>("window");
    for (const char* w : {"tloris", "profil", "iprofil", "korekcija", "vnos", "vnostock"})
        QTest::newRow(w) << QString::fromLatin1(w);
}

// Every window that serves activations: a message box of its own, one of its menus and the program
// showing it while it is active serve nothing twice and leave nothing; the user's move to the main
// window and back serves the deactivation and then the activation, once each.
void ActivationEchoTest::echoesChangeNothingInAnyWindow() {
    QFETCH(QString, window);
    testing::ProgramWindows pw;
    pw.OpenSample();
    QWidget* w = pw.Show<QWidget>(window.toLatin1().constData());
    auto* a = dynamic_cast<ActivatedWindow*>(w);
    QVERIFY(w && a);
    Settle();
    QVERIFY(w->isActiveWindow());
    const int activations = a->activationsServed();
    const int deactivations = a->deactivationsServed();
    auto unchanged = [&](const char* after) {
        if (a->activationsServed() == activations && a->deactivationsServed() == deactivations) return true;
        qWarning("%s after %s: %d activations and %d deactivations served, expected %d and %d",
                 qPrintable(window), after, a->activationsServed(), a->deactivationsServed(), activations,
                 deactivations);
        return false;
    };

    QtPrompter boxes;
    AnswerNextBox(QString());
    boxes.MessageBox("Sporočilo", kOkOnly, "Votlinarji");
    FocusComesBack(w);
    QVERIFY(unchanged("a message box"));

    QMenuBar* bar = w->findChild<QMenuBar*>();
    QMenu* menu = bar ? bar->actions().value(0) ? bar->actions().value(0)->menu() : nullptr : nullptr;
    if (!menu) menu = w->findChild<QMenu*>();
    if (menu) {
        menu->popup(w->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu->isVisible());
        Settle();
        menu->close();
        Settle();
        QVERIFY(unchanged("a menu"));
    }

    // The user goes to the main window and back: each move is served once, leaving first.
    QVERIFY(UserActivates(pw.main));
    QCOMPARE(a->deactivationsServed(), deactivations + 1);
    QCOMPARE(a->activationsServed(), activations);
    QVERIFY(UserActivates(w));
    QCOMPARE(a->activationsServed(), activations + 1);
    QCOMPARE(a->deactivationsServed(), deactivations + 1);
}

QTEST_MAIN(ActivationEchoTest)
#include "activation_echo_test.moc"
