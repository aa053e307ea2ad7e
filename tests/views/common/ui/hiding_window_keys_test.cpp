// Keys typed as the program hides a window the window manager has just made active. The extended
// profile opens a layer's window ("Naloži mrežo površja", "Naloži slikovno podlago"), the user
// confirms it at once and types on. On a busy machine the window manager answers the window's showing
// only as the program hides it: it has mapped the window and given it the keyboard, and the program
// has not yet heard so. Keys typed then reach the X server while the layer window has its keyboard, and
// come to the program addressed to that window, after the program has hidden it; or, once the program
// has unmapped the window, the X server's keyboard drops to the window under the pointer (the desktop,
// or another window of the program) until the window manager, later still, chooses a window. Either
// way the keys must act in the extended profile, the window the user sees, exactly as the same keys
// typed there once the window system has settled.
//
// Those moments are held open here: the test stops the window manager (tests/support/on_x_server names
// it) once it has given the layer window the keyboard, before the program has handled any of it; the
// user types through the X server (xdotool) before or after the program hides the window, and the
// window manager goes on. An X server of its own only: its subject is what the X server and the window
// manager do.
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include "support/outside_tools.h"
#include "support/window_system.h"
#include "views/common/ui/hidden_layer_rounds.h"

using namespace vl;
using namespace vl::testing;

namespace {

xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The X server's focus window, once it has handled all the program has sent it.
xcb_window_t XFocus(xcb_connection_t* c) {
    xcb_flush(c);
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = r ? r->focus : xcb_window_t{XCB_WINDOW_NONE};
    std::free(r);
    return focus;
}

// The child of the root window under the pointer (none: the desktop).
xcb_window_t UnderThePointer(xcb_connection_t* c) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    const xcb_window_t child = r ? r->child : xcb_window_t{XCB_WINDOW_NONE};
    std::free(r);
    return child;
}

// The process state of `pid` as the kernel reports it ('T': stopped).
char ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

// Whether the X server answers request `sequence` of `c` within `ms` milliseconds (the reply, if any,
// freed).
bool AnsweredWithin(xcb_connection_t* c, unsigned int sequence, int ms) {
    QElapsedTimer bound;
    bound.start();
    while (bound.elapsed() < ms) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(c, sequence, &reply, &error)) {
            std::free(reply);
            std::free(error);
            return true;
        }
        QTest::qSleep(1);
    }
    return false;
}

// The window manager held still while this lives: it handles nothing the program or the X server sends
// it, and goes on where it stopped afterwards. Held only once it has given a window the keyboard, and
// only while it holds no grab of the X server: it grabs the server while it handles some of its events,
// and stopped then it would stop every other client's requests too (the program's and the test's would
// wait for it for ever). Stopped so, it goes on until it lets the server go, and is stopped again.
struct HeldWindowManager {
    pid_t pid;
    bool held = false;
    explicit HeldWindowManager(pid_t p) : pid(p) {
        xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(probe)) {
            xcb_disconnect(probe);
            return;
        }
        QElapsedTimer bound;
        bound.start();
        while (!held && bound.elapsed() < kWindowSystemBoundMs) {
            if (kill(pid, SIGSTOP) != 0) break;
            while (ProcessState(pid) != 'T' && bound.elapsed() < kWindowSystemBoundMs) {
            }
            if (ProcessState(pid) != 'T') break;
            const xcb_get_input_focus_cookie_t asked = xcb_get_input_focus(probe);
            xcb_flush(probe);
            held = AnsweredWithin(probe, asked.sequence, 2000);
            if (held) break;
            kill(pid, SIGCONT);
            std::free(xcb_get_input_focus_reply(probe, asked, nullptr)); // once it has let the server go
        }
        xcb_disconnect(probe);
    }
    ~HeldWindowManager() { kill(pid, SIGCONT); }
    HeldWindowManager(const HeldWindowManager&) = delete;
    HeldWindowManager& operator=(const HeldWindowManager&) = delete;
};

pid_t WindowManagerPid() {
    const char* pid = std::getenv("VOTLINARJI_WINDOW_MANAGER_PID");
    return pid ? static_cast<pid_t>(std::atoi(pid)) : 0;
}

// Moves the pointer to `p` through the X server.
bool PointerTo(QPoint p) {
    TempDir dir;
    return Run({"xdotool", "mousemove", std::to_string(p.x()), std::to_string(p.y())},
               dir.path / "xdotool.log") == 0;
}

// Moves the pointer to a point of the desktop that no window covers (false where none is found).
bool PointerOverTheDesktop(xcb_connection_t* c) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (int fy = 1; fy < 8; ++fy)
        for (int fx = 1; fx < 8; ++fx) {
            const QPoint p(screen.left() + screen.width() * fx / 8, screen.top() + screen.height() * fy / 8);
            if (!PointerTo(p)) return false;
            if (UnderThePointer(c) == XCB_WINDOW_NONE) return true;
        }
    return false;
}

// Moves the pointer to a point of `w` that no other window covers (false where none is found).
bool PointerOver(QWidget* w) {
    const QRect frame = w->frameGeometry();
    for (int fy = 1; fy < 8; ++fy)
        for (int fx = 1; fx < 8; ++fx) {
            const QPoint p(frame.left() + frame.width() * fx / 8, frame.top() + frame.height() * fy / 8);
            if (!PointerTo(p)) return false;
            if (QGuiApplication::topLevelAt(p) == w->windowHandle()) return true;
        }
    return false;
}

// The controls of windows the program has hidden that take the focus while this lives (a control that
// has the focus and loses it runs its leaving steps: a grid edge left computes the cell size).
struct FocusInHiddenWindows : QObject {
    QStringList taken;
    FocusInHiddenWindows() { qApp->installEventFilter(this); }
    ~FocusInHiddenWindows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && o->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(o)->window();
            if (!window->isVisible()) taken << o->objectName() + QLatin1Char('@') + window->objectName();
        }
        return false;
    }
};

// The round's keys typed through the X server, to the window that has its keyboard.
void TypeTheRoundThroughTheXServer() {
    std::vector<std::string> keys = {"xdotool", "key", "--delay", "20"};
    for (const RoundKey& k : kRoundKeys) keys.push_back(k.xName);
    TempDir dir;
    QCOMPARE(Run(keys, dir.path / "xdotool.log"), 0);
}

// The window manager has given `layer` the X server's keyboard (whether or not the program has handled
// that yet); then, the window manager held still, the user confirms `layer` and types the round's keys,
// which reach the X server before the program's hiding of the window or after it.
void ConfirmAndTypeWithTheWindowManagerHeld(xcb_connection_t* c, QWidget* layer, bool beforeTheHiding) {
    const pid_t windowManager = WindowManagerPid();
    QVERIFY2(windowManager > 0, "VOTLINARJI_WINDOW_MANAGER_PID names no window manager");
    const auto layerWindow = static_cast<xcb_window_t>(layer->windowHandle()->winId());
    QElapsedTimer bound;
    bound.start();
    while (XFocus(c) != layerWindow && bound.elapsed() < kWindowSystemBoundMs) {
    }
    QVERIFY2(XFocus(c) == layerWindow, "the window manager did not give the layer window the keyboard");
    HeldWindowManager held(windowManager);
    QVERIFY2(held.held, "the window manager did not stop");
    QVERIFY2(XFocus(c) == layerWindow, "the layer window lost the keyboard as the window manager stopped");
    if (beforeTheHiding) TypeTheRoundThroughTheXServer();
    if (QTest::currentTestFailed()) return;
    OkOf(layer)->click();
    QVERIFY(!layer->isVisible());
    XFocus(c); // the X server has unmapped the window
    if (!beforeTheHiding) TypeTheRoundThroughTheXServer();
}

} // namespace

class HidingWindowKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void keysTypedAsTheWindowUnmapsActInTheExtendedProfile_data();
    void keysTypedAsTheWindowUnmapsActInTheExtendedProfile();
    void keysTypedAsTheWindowTheUserIsInUnmapsNeverReachTheMainWindow();
};

void HidingWindowKeysTest::keysTypedAsTheWindowUnmapsActInTheExtendedProfile_data() {
    // Whether the X server has the keys before the program's hiding of the layer window reaches it (the
    // keys go to the layer window), and where the pointer is as the user confirms the window: over the
    // desktop, or over the main window.
    QTest::addColumn<bool>("beforeTheHiding");
    QTest::addColumn<bool>("overTheDesktop");
    QTest::newRow("typed while the layer window has the keyboard") << true << true;
    QTest::newRow("typed once it is unmapped, pointer over the desktop") << false << true;
    QTest::newRow("typed once it is unmapped, pointer over the main window") << false << false;
}

// Four rounds (the grid, the underlay, the grid, the underlay: a key a hidden window's box took would be
// committed by the next OK there). Each round: the extended profile's item shows the layer's window; the
// window manager maps it and gives it the keyboard, and is held still; the user types Tab, F9, "5" and
// "7" as OK hides the window; the window manager goes on. No control of the hidden window takes the
// focus meanwhile, and what the rounds leave is compared, round by round, with a program opened afresh
// where each round's window is confirmed, the window system settles and the same keys are typed into the
// extended profile.
void HidingWindowKeysTest::keysTypedAsTheWindowUnmapsActInTheExtendedProfile() {
    QFETCH(bool, beforeTheHiding);
    QFETCH(bool, overTheDesktop);
    xcb_connection_t* c = XConnection();
    QVERIFY2(c, "not on an X server");
    const int rounds = 4;
    const std::vector<Seen> expected = SettledRounds(rounds);
    QCOMPARE(expected.size(), static_cast<std::size_t>(rounds));

    QTemporaryDir pictures;
    ProgramWindows pw;
    Iprofil* ext = ExtendedProfileWithHiddenLayers(pw, pictures);
    QVERIFY(ext);
    for (int round = 0; round < rounds; ++round) {
        if (overTheDesktop)
            QVERIFY2(PointerOverTheDesktop(c), "no point of the desktop is free of windows");
        else
            QVERIFY2(PointerOver(pw.main), "no point of the main window is free of other windows");
        Settle();
        QVERIFY(ext->isActiveWindow());

        ItemOf(ext, kLayerItems[round % 2])->trigger();
        QPointer<QWidget> layer = pw.main->Window(kLayerWindows[round % 2]);
        QVERIFY(layer && layer->isVisible() && layer->windowHandle());
        // The window manager's answer comes, and the program has not handled it as the user goes on.
        FocusInHiddenWindows focus;
        ConfirmAndTypeWithTheWindowManagerHeld(c, layer, beforeTheHiding);
        if (QTest::currentTestFailed()) return;
        Settle();
        QVERIFY2(focus.taken.isEmpty(),
                 qPrintable(QStringLiteral("round %1: controls of a hidden window took the focus: %2")
                                .arg(round + 1)
                                .arg(focus.taken.join(QLatin1Char(' ')))));
        const Seen now = SeenIn(pw, ext);
        QVERIFY2(now == expected[static_cast<std::size_t>(round)],
                 QByteArray("round ") + QByteArray::number(round + 1) + " (" + kLayerWindows[round % 2] +
                     "): " + Describe(now) + "\n   expected " +
                     Describe(expected[static_cast<std::size_t>(round)]));
    }
}

// The user is in the layer window (the window manager's answer has come and the program has handled
// it), confirms it and types Tab, F9, "5" and "7" at once, the pointer over the main window: the X
// server sends the keys there until the window manager gives the keyboard to another window. The user
// looks at the extended profile, not at the main window: the main window's names and comments stay as
// they were, and the layers' data too, in each of two rounds (the grid, the underlay); and the user is in
// the extended profile once the window manager has chosen it.
void HidingWindowKeysTest::keysTypedAsTheWindowTheUserIsInUnmapsNeverReachTheMainWindow() {
    xcb_connection_t* c = XConnection();
    QVERIFY2(c, "not on an X server");
    QTemporaryDir pictures;
    ProgramWindows pw;
    Iprofil* ext = ExtendedProfileWithHiddenLayers(pw, pictures);
    QVERIFY(ext);
    for (int round = 0; round < 2; ++round) {
        QVERIFY2(PointerOver(pw.main), "no point of the main window is free of other windows");
        Settle();
        QVERIFY(ext->isActiveWindow());
        ItemOf(ext, kLayerItems[round])->trigger();
        QPointer<QWidget> layer = pw.main->Window(kLayerWindows[round]);
        QVERIFY(layer && layer->isVisible() && layer->windowHandle());
        Settle();
        QVERIFY(layer->isActiveWindow());
        const Seen before = SeenIn(pw, ext);

        ConfirmAndTypeWithTheWindowManagerHeld(c, layer, false);
        if (QTest::currentTestFailed()) return;
        Settle();
        const Seen now = SeenIn(pw, ext);
        const QByteArray round_ = QByteArray("round ") + QByteArray::number(round + 1) + " (" +
                                  kLayerWindows[round] + "): " + Describe(now) + "\n   before " +
                                  Describe(before);
        QVERIFY2(now.objectBoxes == before.objectBoxes, round_);
        QVERIFY2(now.grid == before.grid && now.edges == before.edges && now.edgeBoxes == before.edgeBoxes,
                 round_);
        QVERIFY(ext->isActiveWindow());
    }
}

QTEST_MAIN(HidingWindowKeysTest)
#include "hiding_window_keys_test.moc"
