// What a user does through the window system, for the window tests that run on the offscreen
// platform and on an X server with a window manager (tests/support/on_x_server): moving to a window,
// waiting until the window system has settled, answering the real boxes the program opens. On a
// window manager the focus moves some milliseconds after a request, so every step waits for it: for
// the window system's answer, never for a time.
#pragma once

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

#include "platform/qt/ibox.h"
#include "platform/qt/window_host.h"

namespace vl::testing {

// How long a test waits at most for the window system's answer: a bound for a failure, far beyond what
// a loaded machine takes. Every wait ends on the answer itself.
inline constexpr int kWindowSystemBoundMs = 60000;

// The changes the window system reports to the program: the windows' activations, the native windows'
// focus moving, and (on an X server) the program's windows mapped, unmapped and given the focus.
struct WindowSystemChanges : QObject, QAbstractNativeEventFilter {
    int count = 0;
    WindowSystemChanges() {
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }
    ~WindowSystemChanges() override {
        qApp->removeNativeEventFilter(this);
        qApp->removeEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t == QEvent::ActivationChange && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            ++count;
        if ((t == QEvent::FocusIn || t == QEvent::FocusOut) && o->isWindowType()) ++count;
        return false;
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        switch (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f) {
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT:
            ++count;
            break;
        default:
            break;
        }
        return false;
    }
};

namespace detail {

// On an X server, the window manager's answers to a request of the test's own: _NET_REQUEST_FRAME_EXTENTS
// for an unmapped window, which the window manager answers by setting the window's _NET_FRAME_EXTENTS.
// It takes the requests that reach it in turn, so its answer comes after it has handled all that the
// program asked before (a window mapped, a window to activate) and made the moves they call for (the
// focus given); the X server delivers the program those moves before the answer.
struct WindowManagerAnswers : QAbstractNativeEventFilter {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0, window = 0;
    xcb_atom_t request = 0, extents = 0;
    int answers = 0;

    static xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(r);
        return atom;
    }

    explicit WindowManagerAnswers(xcb_connection_t* c) : connection(c) {
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        window = xcb_generate_id(c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
        extents = Atom(c, "_NET_FRAME_EXTENTS");
        qApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* e = static_cast<xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
        if (p->window != window || p->atom != extents) return false;
        ++answers;
        return true;
    }

    // Sends the request (after all that the program has sent) and waits for its answer.
    bool RoundTrip() {
        const int before = answers;
        xcb_client_message_event_t ask{};
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = window;
        ask.type = request;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ask));
        xcb_flush(connection);
        return QTest::qWaitFor([&] { return answers > before; }, kWindowSystemBoundMs);
    }
};

inline WindowManagerAnswers* WindowManager() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return nullptr;
    static WindowManagerAnswers* answers = new WindowManagerAnswers(x11->connection());
    return answers;
}

} // namespace detail

// Returns once the window system has answered all that the program has asked of it so far, and the
// program has taken in what it answered: on an X server, the window manager's answer to a request sent
// after the program's (false where none comes within the bound); on the offscreen platform, which
// answers as its events are next delivered, once they have been.
inline bool WindowSystemRoundTrip() {
    if (detail::WindowManagerAnswers* wm = detail::WindowManager()) return wm->RoundTrip();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    // And, as the event loop does once it has control again, the windows the program let go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// The clock the window host reads for the user's timing (keys typed straight after F1-F5 belong to the
// window asked for; a request the user overtook is answered no longer), on the user's side of the
// test: it moves only as the user takes time, never by how fast the machine runs the test, so a key
// typed straight after a request is held on a loaded machine too, and one typed once the user has seen
// the window system's answer is not.
inline qint64& UserClockMs() {
    static qint64 now = 1000000;
    return now;
}
// Puts the window host on the user's clock (once: the first wait of the user's).
inline void UseTheUsersClock() {
    static const bool installed = [] {
        WindowHost::SetClock([] { return UserClockMs(); });
        return true;
    }();
    (void)installed;
}
// The user takes `ms` (what is due by then is served: keys held past their time go where they belong).
inline void UserTakesTime(qint64 ms) {
    UseTheUsersClock();
    UserClockMs() += ms;
    WindowHost::TimePassed();
}
// How long a user takes to see where the window system has put them: longer than keys typed straight
// after a request, far shorter than a request's life.
inline constexpr qint64 kUserLooksMs = 400;

// Lets the window system deliver what it still holds: round trips until one brings no change. (A
// change may ask for more in turn: a window mapped is activated once it is mapped, a window activated
// hands the focus of the native windows back.) Then the user sees where they are.
inline void Settle() {
    UseTheUsersClock();
    WindowSystemChanges changes;
    for (int round = 0;; ++round) {
        const int seen = changes.count;
        QVERIFY2(WindowSystemRoundTrip(), "the window system did not answer");
        if (changes.count == seen) break;
        QVERIFY2(round < 100, "the window system did not settle");
    }
    UserTakesTime(kUserLooksMs);
}

// After a box closes, a window manager gives the focus back to the window under it; the offscreen
// platform gives it to no window, so the test does what the window manager does.
inline void FocusComesBack(QWidget* w) {
    if (!w->isActiveWindow()) w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, kWindowSystemBoundMs));
    Settle();
}

// Makes `w` the active window as the user does (a click on it): through the window system.
inline bool UserActivates(QWidget* w) {
    w->activateWindow();
    const bool active = QTest::qWaitForWindowActive(w, kWindowSystemBoundMs);
    Settle();
    return active && w->isActiveWindow();
}

// A key as the window system delivers it: to the window that has the keyboard when it arrives.
inline void KeyWhereTheKeyboardIs(Qt::Key key, const QString& text = {},
                                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWindow* focus = QGuiApplication::focusWindow();
    QVERIFY(focus);
    if (text.isEmpty())
        QTest::keyClick(focus, key, modifiers);
    else
        QTest::sendKeyEvent(QTest::Click, focus, key, text, modifiers);
}

// The window system asks to close `w` without making it active first, as a task bar's "Close" or a
// window list does: the close event Qt delivers for such a request (spontaneous), sent to the window,
// which Qt hides when it accepts, and deletes where the window asks for that (WA_DeleteOnClose).
inline void WindowSystemCloses(QWidget* w) {
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    qApp->notify(w, &close); // sendEvent would make it the program's own
    if (!close.isAccepted()) return;
    if (w->isVisible()) w->hide();
    if (w->testAttribute(Qt::WA_DeleteOnClose)) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->deleteLater();
    }
}

// The window manager keeps every window the program asks for while this lives (a minimised window it
// does not raise, one that takes no focus): the program's requests reach no window system, on every
// platform. A window shown for the first time is mapped all the same, and stays in the background.
struct KeptRequests {
    std::vector<QPointer<QWidget>> asked;
    KeptRequests() {
        WindowHost::SetRequester([this](QWidget* w) { asked.push_back(w); });
    }
    ~KeptRequests() { WindowHost::SetRequester(nullptr); }
    KeptRequests(const KeptRequests&) = delete;
    KeptRequests& operator=(const KeptRequests&) = delete;
};

// Answers the next modal box once it is open: the input box with `text`; a message box with the
// button captioned `text`, or with OK when `text` is empty; a colour dialog with the colour it shows.
inline void AnswerNextBox(const QString& text) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, text] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible()) return;
        if (auto* box = qobject_cast<Ibox*>(m)) {
            box->Text1->setText(text);
            box->Command1->click();
        } else if (auto* msg = qobject_cast<QMessageBox*>(m)) {
            QAbstractButton* button = nullptr;
            for (QAbstractButton* b : msg->buttons())
                if (!text.isEmpty() && b->text() == text) button = b;
            if (button)
                button->click();
            else
                msg->accept();
        } else if (auto* colours = qobject_cast<QColorDialog*>(m)) {
            colours->accept();
        } else {
            return;
        }
        timer->deleteLater();
        timer->stop();
    });
    timer->start();
}

// Answers the next input box the program opens while this lives with `text` pasted over what the box
// proposes (set on the real clipboard and pasted by Ctrl+V, as the user pastes a number copied from a
// document), then Enter. `pasted` tells that a box took the paste; a box that never opens leaves
// nothing behind to answer a later one.
class PasteIntoNextBox {
  public:
    explicit PasteIntoNextBox(const QString& text) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, text] {
            auto* box = qobject_cast<Ibox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            timer_.stop();
            QGuiApplication::clipboard()->setText(text);
            box->Text1->selectAll();
            QTest::keyClick(box->Text1, Qt::Key_V, Qt::ControlModifier);
            pasted = box->Text1->text() == text;
            QTest::keyClick(box->Text1, Qt::Key_Return);
        });
        timer_.start();
    }
    PasteIntoNextBox(const PasteIntoNextBox&) = delete;
    PasteIntoNextBox& operator=(const PasteIntoNextBox&) = delete;
    bool pasted = false;

  private:
    QTimer timer_;
};

} // namespace vl::testing
