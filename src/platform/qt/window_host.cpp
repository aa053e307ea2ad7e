#include "platform/qt/window_host.h"

#include "platform/qt/screen_fit.h"
#include "platform/user_window_model.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(VL_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace vl {

namespace {
double DpiX() {
    static double dpi = [] {
        QScreen* s = QGuiApplication::primaryScreen();
        double d = s ? s->logicalDotsPerInchX() : 96.0;
        return d > 0 ? d : 96.0;
    }();
    return dpi;
}
double DpiY() {
    static double dpi = [] {
        QScreen* s = QGuiApplication::primaryScreen();
        double d = s ? s->logicalDotsPerInchY() : 96.0;
        return d > 0 ? d : 96.0;
    }();
    return dpi;
}
} // namespace

int Twips(double twips) {
    return static_cast<int>(std::lround(twips * DpiX() / 1440.0));
}
int TwipsY(double twips) {
    return static_cast<int>(std::lround(twips * DpiY() / 1440.0));
}
double PixelsToTwips(int pixels) {
    return pixels * 1440.0 / DpiX();
}

QRect TwipsRect(double left, double top, double width, double height) {
    return QRect(Twips(left), TwipsY(top), Twips(width), TwipsY(height));
}

void PlaceTwips(QWidget* w, double left, double top, double width, double height) {
    if (w) w->setGeometry(TwipsRect(left, top, width, height));
}

namespace {

// A modal box or a popup: it takes the keyboard for a moment on behalf of the window under it.
bool IsBox(const QWidget* w) {
    return w->isModal() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip;
}

// Qt's offscreen platform activates every window it maps, whatever the window asks.
bool PlatformActivatesWhatItMaps() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// A key as the user typed it, to be delivered later to the window it belongs to.
struct TypedKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool autoRepeat;
    quint16 count;
};

// The enabled command of `window` whose shortcut is `keys` (the window's own shortcuts are commands).
QAction* ShortcutOf(QWidget* window, const QKeySequence& keys) {
    QList<QAction*> actions = window->findChildren<QAction*>();
    actions += window->actions();
    for (QAction* a : actions)
        if (a->isEnabled() && a->shortcuts().contains(keys)) return a;
    return nullptr;
}

// Delivers a typed key to `window` as the window system would have, had the window had the keyboard:
// the focused control may claim it (a box takes its letters); otherwise a command of the window with
// that shortcut runs; otherwise the focused control gets the key.
void DeliverKey(QWidget* window, const TypedKey& k) {
    QPointer<QWidget> target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent claim(QEvent::ShortcutOverride, k.key, k.modifiers, k.text, k.autoRepeat, k.count);
    claim.ignore();
    QCoreApplication::sendEvent(target, &claim);
    if (!claim.isAccepted()) {
        if (QAction* a = ShortcutOf(window, QKeySequence(QKeyCombination(k.modifiers, Qt::Key(k.key))))) {
            a->trigger();
            return;
        }
    }
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text, k.autoRepeat, k.count);
    QCoreApplication::sendEvent(target, &press);
    if (!target) return;
    QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text, k.autoRepeat, k.count);
    QCoreApplication::sendEvent(target, &release);
}

// The one user interface of the process (as Qt holds its active window): Qt's events about the
// program's windows, translated into the model of which window the user is in, and the steps it
// answers run.
struct Activations : QObject {
    UserWindowModel model;
    std::unordered_map<UserWindowModel::Window, QPointer<QWidget>> windows;
    QPointer<QWidget> servedBox; // the modal box whose activation was served last
    int depth = 0;               // nesting of WindowHost::show
    int ownShows = 0;            // WindowHost::OnItsOwn scopes alive: the program shows windows on its own
    QPointer<QWidget> last;      // the window the outermost show ends on
    QPointer<QWidget> showing;   // the window WindowHost::show is mapping now
    bool servedWhileShowing = false;

    // Keys typed straight after a request, held for the window asked for, and the keys whose release
    // goes with them.
    std::vector<TypedKey> held;
    std::vector<int> heldReleases;
    std::vector<TypedKey> queued; // released for a window becoming active, delivered once it is
    QPointer<QWidget> queuedFor;
    bool delivering = false;
    QTimer holdTimer;
    // The decision taken for a key at its shortcut override, for the key press that follows it.
    struct KeyDecision {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint64 timestamp = 0;
        bool held = false;
        bool valid = false;
    } decided;

    // A box the user left by a move while the window system still had its window active: it gets the
    // focus back once the window is no longer active, or when the user returns, so that the
    // window system's late report does not leave the box a second time.
    QPointer<QWidget> boxToRestore;
    bool clicking = false;

    // Qt's offscreen platform makes every window it maps the active one (as its next events are
    // delivered), where a window manager leaves a window mapped without activation in the background.
    // The windows so mapped there: their activation is the platform's, not the user's, and it is
    // handed back to the window it displaces before any window has seen it. A window the program then
    // asks the window system for is taken off (the platform's activation answers the request).
    std::vector<QPointer<QWidget>> quietMaps;
    // The window Qt has made active last (null when none is): the one such an activation displaces.
    QPointer<QWidget> qtActive;
    // A hand-back under way: the events Qt sends the two windows meanwhile are no one's.
    bool handingBack = false;
    QPointer<QWidget> handedFrom, handedTo;

    QElapsedTimer clock;
    std::function<qint64()> testClock;
    std::function<void(QWidget*)> requester;
    std::function<void(QWidget*, char)> journal;

    Activations() {
        qtActive = QApplication::activeWindow();
        clock.start();
        holdTimer.setSingleShot(true);
        connect(&holdTimer, &QTimer::timeout, this, [this] { TimePassed(); });
        // Qt tells the windows' new state, then that the window system's focus has moved: a hand-back
        // ends there, and a mapped window the platform activated without the windows hearing of it (a
        // popup open) awaits that activation no longer.
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
            // The hand-back is over when Qt ends its step on the window it displaced, or when the
            // keyboard has reached the window handed back to (a window the program hid may have been
            // Qt's focus window before its late report: no step of Qt's ends on it then).
            const bool handedBack =
                handingBack && (!handedFrom || handedFrom->windowHandle() == focus ||
                                (handedTo && focus && handedTo->windowHandle() == focus));
            if (handedBack) {
                handingBack = false;
                handedFrom = handedTo = nullptr;
            }
            std::erase_if(quietMaps,
                          [focus](const QPointer<QWidget>& m) { return !m || m->windowHandle() == focus; });
        });
    }

    // The program's window whose native window is `focus`, where the program has hidden it.
    static QWidget* HiddenWindowOf(QWindow* focus) {
        if (!focus) return nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == focus && !w->isVisible()) return w;
        return nullptr;
    }

    // The window the user sees and types in: a modal box open, else the window the user is in, else the
    // one served last, else the window Qt holds as active; never a window the program has hidden.
    QWidget* WindowTheUserSees() const {
        QWidget* modal = QApplication::activeModalWidget();
        for (QWidget* w :
             {modal, WindowOf(model.userIn()), WindowOf(model.served()), QApplication::activeWindow()})
            if (w && w->isVisible()) return w;
        return nullptr;
    }

    // A key that Qt delivers to a window the program has hidden, because it holds that window as the one
    // that takes the keys: the window takes none. The key acts where the user is typing, as if it had
    // reached that window (held for a window asked for, where it belongs there); its release goes with
    // it (true: the event is taken here).
    bool KeyOfAHiddenWindow(QWidget* receiver, QKeyEvent* e) {
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            e->accept(); // no shortcut of the hidden window runs
            return true;
        case QEvent::KeyRelease: {
            const auto it = std::find(heldReleases.begin(), heldReleases.end(), e->key());
            if (it != heldReleases.end()) heldReleases.erase(it);
            return true;
        }
        case QEvent::KeyPress: {
            DeliverQueued();
            QWidget* to = WindowTheUserSees();
            if (!to || to == receiver->window()) return true;
            if (KeyInput(to, e)) return true; // held for the window asked for
            if (!e->isAutoRepeat()) heldReleases.push_back(e->key());
            Deliver(to, {{e->key(), e->modifiers(), e->text(), e->isAutoRepeat(),
                          static_cast<quint16>(e->count())}});
            return true;
        }
        default:
            return false;
        }
    }

    // Qt takes `w`'s window as the one that receives the keys although the program has hidden it; or
    // Qt delivers a key to another window while it holds a window the program has hidden as the one
    // taking the keys: the X server sent the key to the window under the pointer, where the keyboard
    // fell as the program hid the window the window manager had just made active (no move of the
    // user's: the key belongs to the window the user sees).
    bool HiddenKeysWindow(QWidget* w) const {
        QWidget* top = w->window();
        QWindow* focus = QGuiApplication::focusWindow();
        if (!top->windowHandle() || !focus) return false;
        if (!top->isVisible()) return top->windowHandle() == focus;
        return top->windowHandle() != focus && HiddenWindowOf(focus) && !IsBox(top) &&
               WindowTheUserSees() != top;
    }

    // The program is about to hide `w`, its native window still mapped. Where the window system has not
    // yet answered the request to make `w` active (on a busy machine), or has made it active, while the
    // user is in another window, the window manager may have given `w` the keyboard without the program
    // having heard so, and `w`'s unmapping would then hand it to the window under the pointer or to none
    // until the window manager chooses one: keys typed then land where the user never went, or nowhere.
    // The keyboard goes back to the window the user is in before the unmapping. (Not where the platform
    // answers at once, nor where the program's requests reach no window system.)
    void Hiding(QWidget* w) {
        if (requester || PlatformActivatesWhatItMaps() || IsBox(w) || !windows.count(w)) return;
        if (!model.requestPending(w) && w->windowHandle() != QGuiApplication::focusWindow()) return;
        QWidget* to = WindowOf(model.userIn());
        if (!to || to == w || !to->isVisible() || IsBox(to) || QApplication::activeModalWidget()) return;
        if (QWindow* handle = to->windowHandle()) KeyboardBackBeforeHiding(handle);
    }

    // The keyboard goes to `to` at once, before a window is unmapped, with the current time: Qt's requests
    // carry the time of the last event it has handled, older on a busy machine than the window manager's
    // own move, and the X server ignores a focus change older than the last one. What the window manager
    // still has to do leaves the keyboard there: it does not manage a window unmapped before it came to
    // it, a request to make the hidden window active finds it unmapped, and it follows the focus to `to`.
    static void KeyboardBackBeforeHiding(QWindow* to) {
#if defined(VL_HAVE_XCB) && QT_CONFIG(xcb)
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c) return;
        const auto win = static_cast<xcb_window_t>(to->winId());
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, win, XCB_CURRENT_TIME);
        xcb_flush(c);
#else
        to->requestActivate();
#endif
    }

    void WatchHiding(QWidget* w) {
        QWindow* handle = w->windowHandle();
        if (!handle || handle->property("vlWatchHiding").toBool()) return;
        handle->setProperty("vlWatchHiding", true);
        // QWindow says it is no longer visible before its platform window is unmapped.
        connect(handle, &QWindow::visibleChanged, this, [this, w = QPointer<QWidget>(w)](bool visible) {
            if (!visible && w) Hiding(w);
        });
    }

    // A window mapped without activation on a platform that activates it all the same.
    void MappedQuietly(QWidget* w) {
        std::erase_if(quietMaps, [w](const QPointer<QWidget>& m) { return !m || m == w; });
        quietMaps.emplace_back(w);
    }

    // Qt's activation events for `w` (WindowActivate, WindowDeactivate, ActivationChange): true where
    // they are the platform activating a window it mapped without activation, which goes back to the
    // window that had the keyboard, and no window hears of it.
    bool HandsBack(QWidget* w, QEvent::Type type) {
        if (handingBack && (w == handedFrom || w == handedTo)) return true;
        if (type == QEvent::WindowDeactivate && w == qtActive) qtActive = nullptr;
        if (type != QEvent::WindowActivate || !w->isActiveWindow()) return false;
        // A window the program has hidden, reported active late (the window system's answer to its
        // showing, on a busy machine, after the program hid it): it takes neither the keyboard nor the
        // focus of one of its controls, which would leave that control as the keyboard goes back.
        const bool hidden = !w->isVisible();
        const auto it = std::find(quietMaps.begin(), quietMaps.end(), w);
        if (it == quietMaps.end() && !hidden) {
            qtActive = w;
            return false;
        }
        if (it != quietMaps.end()) quietMaps.erase(it);
        // Qt activates the new window before it deactivates the one it displaces.
        QPointer<QWidget> before = qtActive;
        if (hidden && (!before || before == w || !before->isVisible())) before = WindowTheUserSees();
        handingBack = true;
        handedFrom = w;
        handedTo = before;
        // Qt is making `w` the active window: made so again at once, the window that had the keyboard
        // keeps it, with its focused control, and hears nothing (the rest of Qt's step finds it active).
        // A box the user left in it goes back quietly first, as when the window system takes a window
        // away: Qt gives the focus back to the window's focus, or else to its first control.
        if (before && boxToRestore && boxToRestore->window() == before) RestoreBox();
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(before);
        QT_WARNING_POP
        // The window system's focus follows, once the events delivered with this one (a window the
        // program asked for among them) have been.
        QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(w), before, hidden] {
            // A window the program hid is no step of Qt's still running: once the events delivered with
            // its report have been, the hand-back is over, whatever became of the focus meanwhile.
            if (hidden && handingBack && handedFrom == w) {
                handingBack = false;
                handedFrom = handedTo = nullptr;
            }
            if (!before || QApplication::activeWindow() != before) return;
            QWindow* handle = before->windowHandle();
            // The window system's focus follows the window handed back to. After a hidden window's
            // report it is asked for wherever the focus is not there: on an X server the report may be Qt
            // taking its own request to activate the window, sent as the window manager mapped it, for
            // the focus moving there, while the X server's focus never left the window the user is in
            // (and nothing of the window system's then moves Qt's focus back); the offscreen platform
            // keeps its focus on the hidden window it activated.
            const QWindow* focus = QGuiApplication::focusWindow();
            if (handle && (hidden ? focus != handle : w && focus == w->windowHandle()))
                handle->requestActivate();
        });
        return true;
    }

    qint64 Now() const { return testClock ? testClock() : clock.elapsed(); }

    UserWindowModel::Window Id(QWidget* w) {
        const UserWindowModel::Window id = w;
        if (!windows.count(id)) {
            windows[id] = w;
            connect(w, &QObject::destroyed, this, [this, id] {
                model.Forget(id);
                windows.erase(id);
            });
        }
        return id;
    }
    QWidget* WindowOf(UserWindowModel::Window id) const {
        const auto it = windows.find(id);
        return it == windows.end() ? nullptr : it->second.data();
    }

    // Feeds one event: keys the model releases first are delivered, then the event is fed again; the
    // steps it answers then run. Keys released for `activating`, the window the window system is
    // making active, wait until it has taken the keyboard: Qt chooses its focused control after the
    // report.
    template <class Event> void Feed(Event event, QWidget* activating = nullptr) {
        DeliverQueued();
        for (;;) {
            const UserWindowModel::Steps s = event();
            if (!s.keysTo) {
                Run(s);
                return;
            }
            QWidget* to = WindowOf(s.keysTo);
            if (to && to == activating)
                Queue(to);
            else
                DeliverHeld(to);
        }
    }

    void Queue(QWidget* to) {
        DeliverQueued();
        queued.swap(held);
        held.clear();
        holdTimer.stop();
        queuedFor = to;
        QTimer::singleShot(0, this, [this] { DeliverQueued(); });
    }

    // The keys waiting for a window that has now taken the keyboard: before any later input, and before
    // any step of the model, so that the window is still shown when they reach it (keys still held for a
    // window the program hides go where they were typed: UserWindowModel::Hidden).
    void DeliverQueued() {
        if (queued.empty() || delivering) return;
        std::vector<TypedKey> keys;
        keys.swap(queued);
        Deliver(queuedFor, keys);
    }

    void Run(const UserWindowModel::Steps& s) {
        if (s.aside) {
            // A window the program shows on its own: its activation only; the user stays where they are.
            if (QWidget* w = WindowOf(s.entered)) {
                if (journal) journal(w, 'O');
                if (auto* a = dynamic_cast<ActivatedWindow*>(w)) a->RunActivation();
            }
            return;
        }
        if (QWidget* left = WindowOf(s.left)) {
            if (auto* l = dynamic_cast<ActivatedWindow*>(left)) l->RunDeactivation();
            if (journal) journal(left, 'L');
        }
        QWidget* w = WindowOf(s.entered);
        if (!w) return;
        if (journal) journal(w, s.returning ? 'R' : 'A');
        if (auto* a = dynamic_cast<ActivatedWindow*>(w)) {
            if (s.returning)
                a->RunReturn();
            else
                a->RunActivation();
        }
        if (boxToRestore && boxToRestore->window() == w) {
            // A click may put the focus into another control of the window: the box goes back only
            // where it leaves none.
            if (clicking)
                QTimer::singleShot(0, this, [this] { RestoreBox(); });
            else
                RestoreBox();
        }
    }

    void DeliverHeld(QWidget* to) {
        std::vector<TypedKey> keys;
        keys.swap(held);
        holdTimer.stop();
        Deliver(to, keys);
    }

    void Deliver(QPointer<QWidget> to, const std::vector<TypedKey>& keys) {
        if (!to) return;
        const bool outer = delivering;
        delivering = true;
        for (const TypedKey& k : keys) {
            if (!to) break;
            DeliverKey(to, k);
        }
        delivering = outer;
    }

    void TimePassed() {
        Feed([this] { return model.Tick(Now()); });
        if (model.holding()) ArmHoldTimer();
    }

    void ArmHoldTimer() {
        holdTimer.start(static_cast<int>(std::clamp<qint64>(model.holdEnds() - Now() + 1, 1, 1000)));
    }

    void RestoreBox() {
        QPointer<QWidget> box = boxToRestore;
        boxToRestore = nullptr;
        if (box && box->isVisible() && box->isEnabled() && !box->window()->focusWidget())
            box->setFocus(Qt::OtherFocusReason);
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        const QEvent::Type type = e->type();
        if ((type == QEvent::WindowActivate || type == QEvent::WindowDeactivate ||
             type == QEvent::ActivationChange) &&
            w->isWindow() && HandsBack(w, type))
            return true;
        if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
            !delivering && HiddenKeysWindow(w))
            return KeyOfAHiddenWindow(w, static_cast<QKeyEvent*>(e));
        switch (type) {
        case QEvent::Hide:
            // The program hides one of its windows: it takes no key any longer.
            if (w->isWindow() && !e->spontaneous() && windows.count(w)) model.Hidden(w);
            break;
        case QEvent::ActivationChange:
            if (!w->isWindow()) break;
            // The window system has taken the window the user left: its box goes back quietly.
            if (boxToRestore && boxToRestore->window() == w && !w->isActiveWindow()) RestoreBox();
            // The windows without an activation handler are followed here, so that going to one of
            // them and back counts as leaving a window.
            if (!dynamic_cast<ActivatedWindow*>(w) && w->isActiveWindow()) Reported(w, nullptr);
            break;
        case QEvent::ShortcutOverride: // a key that may be a shortcut, before it is one
        case QEvent::KeyPress:
            DeliverQueued();
            return KeyInput(w, static_cast<QKeyEvent*>(e));
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (delivering || k->isAutoRepeat()) break;
            const auto it = std::find(heldReleases.begin(), heldReleases.end(), k->key());
            if (it == heldReleases.end()) break;
            heldReleases.erase(it);
            return true; // its press went to the window asked for
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            DeliverQueued();
            UserInput(w->window(), nullptr);
            break;
        case QEvent::Close:
            // The window system asks to close a window (its close box, a task bar, a window list);
            // the program's own close() calls are not the user's moves.
            if (e->spontaneous() && w->isWindow()) CloseRequested(w);
            break;
        default:
            break;
        }
        return false;
    }

    bool Attends(QWidget* w) const { return w && depth == 0 && !IsBox(w) && w->isVisible(); }

    // A key of the user's. Straight after a request, before the window system has answered it, it is
    // held for the window asked for (true: the event is taken here).
    bool KeyInput(QWidget* receiver, QKeyEvent* e) {
        if (delivering) return false;
        QWidget* w = receiver->window();
        if (!Attends(w)) return false;
        bool hold = false;
        const bool press = e->type() == QEvent::KeyPress;
        if (press && decided.valid && decided.key == e->key() && decided.modifiers == e->modifiers() &&
            decided.timestamp == e->timestamp()) {
            // Decided at the key's shortcut override.
            hold = decided.held;
            decided.valid = false;
        } else {
            UserInput(w, &hold);
            decided = {e->key(), e->modifiers(), e->timestamp(), hold, !press};
        }
        if (!hold) return false;
        if (press) {
            held.push_back(
                {e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), static_cast<quint16>(e->count())});
            if (!e->isAutoRepeat()) heldReleases.push_back(e->key());
            ArmHoldTimer();
        } else {
            e->accept(); // no shortcut of this window: the key is not its
        }
        return true;
    }

    // The user types or clicks in `w` (`hold` null: a mouse button). Where the program counts another
    // of its windows as active (the window manager kept a window the program asked for minimised,
    // refused it the focus or has not answered yet), the model says whether the user moved or never
    // left, and the window left runs its leaving steps before the input is handled.
    void UserInput(QWidget* w, bool* hold) {
        if (!Attends(w)) return;
        const UserWindowModel::Window id = Id(w);
        if (hold) {
            Feed([&] { return model.Key(id, Now(), *hold); });
        } else {
            const bool outer = clicking;
            clicking = true;
            Feed([&] { return model.Click(id, Now()); });
            clicking = outer;
        }
    }

    // The window system asks to close `w` without making it active first: the window left runs its
    // leaving steps and `w` is served before its closing question sees the edits.
    void CloseRequested(QWidget* w) {
        if (!Attends(w)) return;
        const UserWindowModel::Window id = Id(w);
        Feed([&] { return model.CloseRequest(id, Now()); });
    }

    // The window system reports `w` active.
    void Reported(QWidget* w, ActivatedWindow* a) {
        // A window the program has hidden is on no screen, and the user is not in it. The window system
        // reports one all the same where its answers to a window shown and closed at once come after the
        // closing (on a busy machine), and on an X server Qt takes its own request to activate a window,
        // sent as the window is mapped, for an activation, in whatever order against the window
        // manager's focus moves. Such a report moves no one: taken as a move, the window the user is in
        // would be left and served afresh at their next key.
        if (!w->isVisible()) return;
        if (showing == w) {
            // Activated while WindowHost::show maps it: that show serves it, and the report is the
            // window system's answer.
            if (!servedWhileShowing) {
                servedWhileShowing = true;
                Serve(w, a);
            }
            model.Request(Id(w), Now());
            Feed([&] { return model.Report(Id(w), Now()); }, w);
            return;
        }
        if (IsBox(w)) {
            if (w != servedBox) {
                servedBox = w;
                if (a) a->RunActivation();
            }
            return;
        }
        const UserWindowModel::Window id = Id(w);
        Feed([&] { return model.Report(id, Now()); }, w);
    }

    // The program serves `w` (WindowHost::show), at the user's request or on its own.
    void Serve(QWidget* w, ActivatedWindow* a, bool own = false) {
        if (IsBox(w)) {
            servedBox = w;
            if (a) a->RunActivation();
            return;
        }
        if (own)
            Feed([&] { return model.ShowOnItsOwn(Id(w)); });
        else
            Feed([&] { return model.Serve(Id(w)); });
    }

    void Request(QWidget* w) {
        model.Request(Id(w), Now());
        if (requester) {
            requester(w);
        } else {
            // The platform's activation of the window it maps answers this request.
            std::erase(quietMaps, w);
            w->activateWindow();
        }
    }
};

Activations& State() {
    static Activations* s = [] {
        auto* a = new Activations;
        if (QCoreApplication* app = QCoreApplication::instance()) {
            a->setParent(app);
            app->installEventFilter(a);
        }
        return a;
    }();
    return *s;
}

} // namespace

void ActivatedWindow::RunActivation() { RunOnce(&ActivatedWindow::Form_Activate); }
void ActivatedWindow::RunReturn() { RunOnce(&ActivatedWindow::Form_Return); }

void ActivatedWindow::RunOnce(void (ActivatedWindow::*handler)()) {
    if (running_) return;
    running_ = true;
    ++activations_;
    try {
        (this->*handler)();
    } catch (...) {
        // A failing request ends its own activation only; the window stays usable.
    }
    running_ = false;
}

void ActivatedWindow::RunDeactivation() {
    ++deactivations_;
    try {
        TakeBoxBeingTyped();
        Form_Deactivate();
    } catch (...) {
        // As an activation: the failure ends this deactivation only.
    }
}

void ActivatedWindow::HandleActivationChange(bool active) {
    auto* w = dynamic_cast<QWidget*>(this);
    if (!w) return;
    if (active) {
        State().Reported(w, this);
    } else if (IsBox(w)) {
        // A box is left only when it closes.
        RunDeactivation();
    }
    // Leaving a program window is served with the activation of the window it was left for.
}

void LeaveFocusedBox(QWidget* window) {
    Activations& s = State();
    QPointer<QWidget> box = QApplication::focusWidget();
    if (!box || box->window() != window) return;
    // Taken on every departure, whatever moves the keyboard: the user's move (whether or not the window
    // system has yet made the other window active) or a command. A window the program shows on its own
    // is no departure: the box stays with the user. A box a command has taken already is left
    // unchanged.
    const bool stillActive = window->isActiveWindow();
    box->clearFocus();
    if (!box || !box->isVisible() || !box->isEnabled()) return;
    // The window keeps the box as its focus, to go back into it when the user returns. Where the
    // window system still has the window active, giving it back now would leave it again when the
    // window system's report follows: it goes back once the window is inactive, or at the return.
    if (stillActive)
        s.boxToRestore = box;
    else
        box->setFocus(Qt::OtherFocusReason);
}

namespace {
// The designed geometry is checked against the screen once, before the first showing.
void FitToScreenOnce(QWidget* window) {
    if (!window->isWindow() || window->property("vlScreenFitted").toBool()) return;
    window->setProperty("vlScreenFitted", true);
    KeepWindowInsideScreen(window);
}

// The dynamic property of the native window through which Qt's platforms read
// Qt::WA_ShowWithoutActivating as they map the window (xcb: _NET_WM_USER_TIME 0, which tells the window
// manager not to activate it). Qt copies the attribute into it only as it creates the native window,
// which may have been created before (to measure the window's frame), and never clears it.
constexpr char kShowWithoutActivating[] = "_q_showWithoutActivating";

void SetShowWithoutActivating(QWidget* window, bool on) {
    window->setAttribute(Qt::WA_ShowWithoutActivating, on);
    if (QWindow* handle = window->windowHandle())
        handle->setProperty(kShowWithoutActivating, on ? QVariant(true) : QVariant());
}

// Maps `window` where it is not, without making it active: the window system leaves the keyboard where
// it is, on every platform. The window is activated only by asking for it (WindowHost::show's request).
void MapWithoutActivating(QWidget* window) {
    const bool mapping = !window->isVisible();
    const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
    SetShowWithoutActivating(window, true);
    window->show();
    SetShowWithoutActivating(window, quiet);
    if (mapping && window->isVisible() && PlatformActivatesWhatItMaps()) State().MappedQuietly(window);
    State().WatchHiding(window);
}

// Maps `window` where it is not at the user's request: the window system makes it active as it maps it
// (whatever an earlier show without activation left in the window).
void MapAsked(QWidget* window) {
    SetShowWithoutActivating(window, false);
    window->show();
    State().WatchHiding(window);
}
} // namespace

void WindowHost::show(QWidget* window) {
    if (!window) return;
    Activations& s = State();
    auto* a = dynamic_cast<ActivatedWindow*>(window);
    FitToScreenOnce(window);
    if (s.ownShows > 0 && !IsBox(window)) {
        // Shown on its own: mapped where it is not, its activation run, nothing raised or asked of the
        // window system; the window the user is in keeps the keyboard.
        ++s.depth;
        MapWithoutActivating(window);
        s.Serve(window, a, true);
        --s.depth;
        return;
    }
    {
        // This show is nested in the shows around it (a handler that shows windows in turn).
        struct Nesting {
            Activations& s;
            QPointer<QWidget> outerShowing;
            bool outerServed;
            Nesting(Activations& a, QWidget* w)
                : s(a), outerShowing(a.showing), outerServed(a.servedWhileShowing) {
                s.showing = w;
                s.servedWhileShowing = false;
                s.last = w;
                ++s.depth;
            }
            ~Nesting() {
                s.showing = outerShowing;
                s.servedWhileShowing = outerServed;
                --s.depth;
            }
        } nesting(s, window);
        // The window the user asked for is mapped as the window system maps what a user asks for, taking
        // the keyboard; the windows its handler shows in turn are mapped without taking it. Only the
        // window the request ends on is activated, below.
        if (s.depth == 1)
            MapAsked(window);
        else
            MapWithoutActivating(window);
        if (!s.servedWhileShowing) {
            s.servedWhileShowing = true;
            s.Serve(window, a);
        }
    }
    if (s.depth > 0) return;
    QWidget* target = s.last;
    s.last = nullptr;
    if (!target || !target->isVisible()) return;
    target->raise();
    if (!target->isActiveWindow()) s.Request(target);
}

WindowHost::OnItsOwn::OnItsOwn() { ++State().ownShows; }
WindowHost::OnItsOwn::~OnItsOwn() { --State().ownShows; }

void WindowHost::SetRequester(std::function<void(QWidget*)> requester) {
    State().requester = std::move(requester);
}
void WindowHost::SetClock(std::function<qint64()> clock) {
    State().testClock = std::move(clock);
}
void WindowHost::TimePassed() {
    State().TimePassed();
}
void WindowHost::SetJournal(std::function<void(QWidget*, char)> journal) {
    State().journal = std::move(journal);
}

} // namespace vl
