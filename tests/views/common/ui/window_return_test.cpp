// A window the user never left changes nothing they see or act on when they go on in it. The window
// system asks to close another window (the main window, its question answered "Prekliči", or the plan
// from a window list): the close request runs the leaving steps of the window the user is in, and
// their next input there is a return, not an activation.
// - The plan and the profile with the surface grid, the point overlay and the image underlay loaded
//   and switched off by the user: the layers stay off (an activation switches them on again).
// - The misclosure dialog opened from the plan, the keyboard given to the main window as its question
//   closes (as a window manager does), then a click into the dialog: OK still leads back to the plan.
// The correction window's own case is tests/correction/ui/korekcija_return_test.cpp.
//
// The suite runs this binary twice: on the offscreen platform and on an X server with a window
// manager (Xvfb and openbox, tests/support/on_x_server).
#include <QAction>
#include <QtTest>

#include "correction/ui/dis.h"
#include "layers/ui/georef.h"
#include "layers/ui/gis.h"
#include "layers/ui/mreza.h"
#include "support/ground_grid.h"
#include "support/program_windows.h"
#include "support/window_look.h"
#include "support/window_system.h"

using namespace vl;
using namespace vl::testing;

namespace {

QAction* ItemOf(QWidget* w, const char* name) {
    return w->findChild<QAction*>(QString::fromLatin1(name));
}

// The surface grid, the point overlay and the image underlay loaded through the view's own items,
// their windows put away, and the user's choice not to see them.
void LoadLayersAndHideThem(ProgramWindows& pw, Tloris* v) {
    ItemOf(v, "mnumreza")->trigger();
    auto* grid = qobject_cast<Mreza*>(pw.main->Window("mreza"));
    QVERIFY(grid);
    PublishGround(pw.ws);
    grid->RefreshAll();
    grid->Command1_Click();
    Settle();
    ItemOf(v, "mnuprosoj")->trigger();
    auto* gis = qobject_cast<Gis*>(pw.main->Window("gis"));
    QVERIFY(gis);
    gis->Command1_Click();
    Settle();
    ItemOf(v, "mnupodlagaload")->trigger();
    auto* georef = qobject_cast<Georef*>(pw.main->Window("georef"));
    QVERIFY(georef);
    georef->Command1_Click();
    Settle();
    QVERIFY(UserActivates(v));
    // A click in the view: the user is in it, whatever the window system has reported of the windows
    // put away (an activation: the layers are switched on).
    QTest::mouseClick(v->surface(), Qt::LeftButton, {}, QPoint(5, 5));
    for (const char* item : {"mnumre", "mnuproso", "mnupodlaga"}) {
        QVERIFY2(ItemOf(v, item)->isEnabled(), item);
        if (ItemOf(v, item)->isChecked()) ItemOf(v, item)->trigger();
        QVERIFY2(!ItemOf(v, item)->isChecked(), item);
    }
}

} // namespace

class WindowReturnTest : public QObject {
    Q_OBJECT
  private slots:
    void aReturnChangesNothingTheUserSees_data();
    void aReturnChangesNothingTheUserSees();
};

void WindowReturnTest::aReturnChangesNothingTheUserSees_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("closed");      // the window the window system asks to close
    QTest::addColumn<bool>("keyboardToMain"); // the window manager gives the keyboard to the main window
    QTest::newRow("the plan; the main window's close answered Prekliči")
        << QStringLiteral("tloris") << QStringLiteral("main") << false;
    QTest::newRow("the profile; the main window's close answered Prekliči")
        << QStringLiteral("profil") << QStringLiteral("main") << false;
    QTest::newRow("the profile; the plan closed") << QStringLiteral("profil") << QStringLiteral("tloris") << false;
    QTest::newRow("the misclosure dialog; the main window's close answered Prekliči")
        << QStringLiteral("dis") << QStringLiteral("main") << true;
}

void WindowReturnTest::aReturnChangesNothingTheUserSees() {
    QFETCH(QString, window);
    QFETCH(QString, closed);
    QFETCH(bool, keyboardToMain);
    ProgramWindows pw;
    pw.OpenSample();
    auto* plan = pw.Show<Tloris>("tloris");
    QVERIFY(plan);
    Settle();
    QWidget* w = nullptr;
    if (window == QLatin1String("dis")) {
        QVERIFY(UserActivates(plan));
        ItemOf(plan, "mnudis")->trigger(); // "Prestavi nesklenjenost"
        w = pw.main->Window("dis");
        QVERIFY(w);
        Settle();
        QVERIFY(UserActivates(w));
    } else {
        auto* v = window == QLatin1String("tloris") ? plan : pw.Show<Tloris>("profil");
        QVERIFY(v);
        Settle();
        LoadLayersAndHideThem(pw, v);
        if (QTest::currentTestFailed()) return;
        w = v;
    }
    auto* a = dynamic_cast<ActivatedWindow*>(w);
    QVERIFY(a);
    auto* dis = qobject_cast<Dis*>(w);
    const std::string caller = dis ? dis->caller : std::string();
    const WindowLook look = LookOf(w);
    const int left = a->deactivationsServed(), served = a->activationsServed();

    if (closed == QLatin1String("main")) {
        const std::size_t asked = pw.prompter.shown.size();
        pw.prompter.answers.push_back(kAnswerCancel);
        WindowSystemCloses(pw.main);
        QCOMPARE(pw.prompter.shown.size(), asked + 1); // the closing question
        QVERIFY(pw.main->isVisible());
    } else {
        WindowSystemCloses(pw.main->Window(closed.toLatin1().constData()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Settle();
    QCOMPARE(a->deactivationsServed(), left + 1); // the close request ran the leaving steps
    // From here the window is drawn as an inactive one.
    if (keyboardToMain) FocusComesBack(pw.main);
    const WindowLook kept = keyboardToMain ? LookOf(w) : look;

    // The user goes on in the window: a click into the dialog, a key in a view (whose click would
    // show the pointer's place).
    if (dis)
        QTest::mouseClick(dis, Qt::LeftButton, {}, QPoint(3, 3));
    else
        QTest::keyClick(qobject_cast<Tloris*>(w)->surface(), Qt::Key_Shift);
    QCOMPARE(a->activationsServed(), served + 1);
    const WindowLook back = LookOf(w);
    QVERIFY2(back == kept, LookDifference(kept, back).constData());
    if (!dis) return;

    // OK answers the window that opened the dialog.
    QCOMPARE(dis->caller, caller);
    const int planShown = plan->activationsServed();
    dis->Command2_Click();
    Settle();
    QVERIFY(plan->activationsServed() > planShown);
}

QTEST_MAIN(WindowReturnTest)
#include "window_return_test.moc"
