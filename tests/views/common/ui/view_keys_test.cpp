// The plan and the profile take the keys whenever they become active again, by every route a user
// takes: a menu of theirs closed with Escape (or Alt pressed alone) leaves their menu bar in keyboard
// mode, another window is activated, and the view comes back. Keys go in as the window system sends
// them, to the window, so they reach whatever holds the window's focus. While the menu bar of the
// plan, the profile or the extended profile has the keys, the menu that has them is drawn highlighted.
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
#include "views/extended/ui/iprofil.h"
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
void MenuClosedWithEscape(QMainWindow* view) {
    QMenuBar* bar = view->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().first()).center());
    QTRY_VERIFY(QApplication::activePopupWidget());
    // The window system gives the open menu the focus and, once it is closed, the view again; a
    // focus change still waiting after the Escape would hand the view's activation to the closed
    // menu.
    QWidget* menu = QApplication::activePopupWidget();
    QTRY_COMPARE(QGuiApplication::focusWindow(), menu->windowHandle());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_COMPARE(QGuiApplication::focusWindow(), view->windowHandle());
}
void AltAlone(QMainWindow* view) {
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

// The menus a user sees on the menu bar.
QList<QAction*> ShownMenus(QMenuBar* bar) {
    QList<QAction*> shown;
    for (QAction* a : bar->actions())
        if (a->isVisible()) shown << a;
    return shown;
}

// The share of a menu's place on the menu bar, as the bar draws itself, that is in the highlight
// colour.
double HighlightedShare(QMenuBar* bar, QAction* menu) {
    const QImage picture = bar->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const QRect place = bar->actionGeometry(menu);
    const QColor highlight = bar->palette().color(QPalette::Active, QPalette::Highlight);
    int lit = 0, all = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x, ++all)
            if (picture.pixelColor(QPoint(x, y) * ratio) == highlight) ++lit;
    return all > 0 ? static_cast<double>(lit) / all : 0;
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

    void theMenuThatHasTheKeysIsHighlighted_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("loss");
        for (const char* view : {"tloris", "profil", "iprofil"}) {
            QTest::addRow("%s, menu closed with Escape", view) << QString::fromLatin1(view) << 0;
            QTest::addRow("%s, Alt alone", view) << QString::fromLatin1(view) << 1;
        }
    }
    void theMenuThatHasTheKeysIsHighlighted() {
        QFETCH(QString, view);
        QFETCH(int, loss);
        Program p;
        p.main->ShowWindow(view.toStdString());
        auto* w = qobject_cast<QMainWindow*>(p.main->Window(view.toStdString()));
        QVERIFY(w);
        QVERIFY(Activate(w));
        QMenuBar* bar = w->menuBar();
        const QList<QAction*> menus = ShownMenus(bar);
        QVERIFY(menus.size() >= 3);
        for (QAction* m : menus) QVERIFY2(HighlightedShare(bar, m) < 0.05, qPrintable(m->text()));

        // Both ways leave the keys with the first menu, "Okno", which is highlighted and no other.
        (loss == 0 ? MenuClosedWithEscape : AltAlone)(w);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bar));
        QCOMPARE(bar->activeAction(), menus[0]);
        QVERIFY2(HighlightedShare(bar, menus[0]) > 0.5, qPrintable(QString::number(HighlightedShare(bar, menus[0]))));
        for (QAction* m : menus.mid(1)) QVERIFY2(HighlightedShare(bar, m) < 0.05, qPrintable(m->text()));

        // Right and Left move the keys, and the highlight with them.
        QTest::keyClick(w->windowHandle(), Qt::Key_Right);
        QCOMPARE(bar->activeAction(), menus[1]);
        QVERIFY(HighlightedShare(bar, menus[1]) > 0.5);
        QVERIFY(HighlightedShare(bar, menus[0]) < 0.05);
        QTest::keyClick(w->windowHandle(), Qt::Key_Left);
        QCOMPARE(bar->activeAction(), menus[0]);
        QVERIFY(HighlightedShare(bar, menus[0]) > 0.5);
        QVERIFY(HighlightedShare(bar, menus[1]) < 0.05);

        // Escape gives the keys back to the picture, and the menu bar shows no highlight.
        QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), w->centralWidget());
        for (QAction* m : menus) QVERIFY2(HighlightedShare(bar, m) < 0.05, qPrintable(m->text()));
    }
};

QTEST_MAIN(ViewKeysTest)
#include "view_keys_test.moc"
