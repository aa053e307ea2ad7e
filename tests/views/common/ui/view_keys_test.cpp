// The plan and the profile take the keys whenever they become active again, by every route a user
// takes: a menu of theirs closed with Escape (or Alt pressed alone) leaves their menu bar in keyboard
// mode, another window is activated, and the view comes back. Keys go in as the window system sends
// them, to the window, so they reach whatever holds the window's focus.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "core/workspace.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "services/startup/startup.h"
#include "views/plan/ui/tloris.h"
#include "views/profile/ui/profil.h"

#include "support/program_windows.h"

using namespace vl;

namespace {

// The main window with the plan and the profile, as main() registers them, on the sample survey.
struct Program : vl::testing::ProgramWindows {
    Program() { OpenSample(); }
    Tloris* View(const char* name) {
        main->ShowWindow(name);
        return qobject_cast<Tloris*>(main->Window(name));
    }
};

bool Activate(QWidget* w) {
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// The two ways a user leaves the menu bar in keyboard mode.
void MenuClosedWithEscape(Tloris* view) {
    QMenuBar* bar = view->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().first()).center());
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}
void AltAlone(Tloris* view) {
    QTest::keyClick(view->windowHandle(), Qt::Key_Alt);
}

// The routes by which a view becomes active again.
void FrameClicked(Program&, Tloris* view) {
    QVERIFY(Activate(view));
}
void ShownByTheProgram(Program& p, Tloris* view) {
    // A live cycle, a follower and the main window's menu all show a view this way.
    p.main->ShowWindow(view->objectName().toStdString());
    QVERIFY(QTest::qWaitForWindowActive(view));
}
void Restored(Program&, Tloris* view) {
    view->showMinimized();
    QTRY_VERIFY(view->isMinimized());
    view->showNormal();
    QVERIFY(Activate(view));
}
void DialogClosed(Program&, Tloris* view) {
    QVERIFY(Activate(view));
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Votlinarji"), QStringLiteral("Sporočilo"),
                        QMessageBox::Ok, view);
        QTimer::singleShot(0, &box, [&box] {
            QVERIFY(QTest::qWaitForWindowActive(&box));
            QTest::keyClick(box.windowHandle(), Qt::Key_Return);
        });
        box.exec();
    }
    // The window manager hands the activation back to the window the dialog belonged to.
    QVERIFY(Activate(view));
}

} // namespace

class ViewKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void keysReachThePictureAfterEveryRoute_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("loss");
        QTest::addColumn<int>("route");
        const char* const losses[] = {"menu closed with Escape", "Alt alone"};
        const char* const routes[] = {"frame clicked", "shown by the program", "restored", "dialog closed"};
        for (const char* view : {"tloris", "profil"})
            for (int l = 0; l < 2; ++l)
                for (int r = 0; r < 4; ++r)
                    QTest::addRow("%s, %s, %s", view, losses[l], routes[r]) << QString::fromLatin1(view) << l << r;
    }
    void keysReachThePictureAfterEveryRoute() {
        QFETCH(QString, view);
        QFETCH(int, loss);
        QFETCH(int, route);
        Program p;
        Tloris* w = p.View(view.toLatin1().constData());
        QVERIFY(w);
        QVERIFY(Activate(w));
        QCOMPARE(QApplication::focusWidget(), w->surface());
        // The menu bar takes the keys, as it should while its keyboard mode lasts...
        (loss == 0 ? MenuClosedWithEscape : AltAlone)(w);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->menuBar()));
        // ...which another window's activation ends.
        QVERIFY(Activate(p.main));
        const std::function<void(Program&, Tloris*)> routes[] = {FrameClicked, ShownByTheProgram, Restored,
                                                                 DialogClosed};
        routes[route](p, w);
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w));
        // The arrows pan and Alt+arrows turn the view.
        const double dx = w->view.dx, turn = w->view.obrat;
        QTest::keyClick(w->windowHandle(), Qt::Key_Right);
        QVERIFY2(w->view.dx != dx, "the arrow did not reach the picture");
        QTest::keyClick(w->windowHandle(), Qt::Key_Right, Qt::AltModifier);
        QVERIFY2(w->view.obrat != turn, "Alt+arrow did not reach the picture");
        QCOMPARE(QApplication::focusWidget(), w->surface());
    }
};

QTEST_MAIN(ViewKeysTest)
#include "view_keys_test.moc"
