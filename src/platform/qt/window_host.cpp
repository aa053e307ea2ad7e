#include "platform/qt/window_host.h"

#include "platform/qt/screen_fit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

// What the window system is asked for and told about activations, held for the one user interface
// of the process (as Qt holds its active window).
struct Activations : QObject {
    QPointer<QWidget> served;    // the program window whose activation was served last
    QPointer<QWidget> servedBox; // the modal box whose activation was served last
    int depth = 0;               // nesting of WindowHost::show
    QPointer<QWidget> last;      // the window the outermost show ends on
    QPointer<QWidget> showing;   // the window WindowHost::show is mapping now
    bool servedWhileShowing = false;
    // The window the user is in: the one their last key or mouse button went to, or the one the window
    // system last made active, whichever came later. It differs from `served` while the window
    // manager keeps a window the program asked for.
    QPointer<QWidget> userIn;
    // True while a move of the user's is served (not a request of the program's): the window left
    // gives up the box being typed even where the window system still has it active.
    bool userMove = false;
    // The activations the program asked the window system for, oldest first, with when it asked.
    // Each was served when asked; the report that comes back for one is its echo. A request the
    // window system never answers is forgotten after a while, so that it cannot swallow a later move
    // of the user's.
    std::vector<std::pair<QPointer<QWidget>, qint64>> requested;
    QElapsedTimer clock;
    static constexpr qint64 kRequestLifeMs = 3000;

    Activations() { clock.start(); }

    // The windows without an activation handler are followed here, so that going to one of them
    // and back counts as leaving a window. The user's input is watched here too.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::ActivationChange:
            if (w->isWindow() && !dynamic_cast<ActivatedWindow*>(w) && w->isActiveWindow())
                Reported(w, nullptr);
            break;
        case QEvent::ShortcutOverride: // a key that may be a shortcut, before it is one
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            UserInput(w->window());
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

    // The user types or clicks in `w`. Where the program counts another of its windows as active
    // (the window manager kept a window the program asked for minimised, refused it the focus or
    // has not answered yet), the user is in `w` all the same: the move into it is served before the
    // input, so the window counted as active is the one the user is in.
    //
    // The requests still unanswered stay: an answer that comes later is their echo. Should it move
    // the focus after all, the user's next input there serves that window.
    //
    // Input in the window the user was in all along is no move: the window the program asked for is
    // left, and the user's window takes them back as they left it (Form_Return).
    void UserInput(QWidget* w) {
        if (!w || depth > 0 || IsBox(w) || !w->isVisible()) return;
        const bool stayed = userIn == w;
        userIn = w;
        if (w == served) return;
        UserMove(w, stayed);
    }

    // The window system asks to close `w` without making it active first: the user's move into it,
    // served before its closing question, so that the window left runs its leaving steps and the
    // question sees every edit.
    void CloseRequested(QWidget* w) {
        if (!w || w == served || depth > 0 || IsBox(w) || !w->isVisible()) return;
        userIn = w;
        UserMove(w, false);
    }

    void UserMove(QWidget* w, bool returning) {
        const bool outer = userMove;
        userMove = true;
        Serve(w, dynamic_cast<ActivatedWindow*>(w), returning);
        userMove = outer;
    }

    // Serves the activation of `w`: the window that was active is left first, the box being typed
    // in it taken before anything else runs. `returning`: the user never left `w` (Form_Return).
    void Serve(QWidget* w, ActivatedWindow* a, bool returning = false) {
        if (IsBox(w)) {
            servedBox = w;
        } else if (served != w) {
            QPointer<QWidget> left = served;
            served = w;
            if (auto* l = dynamic_cast<ActivatedWindow*>(left.data())) l->RunDeactivation();
        }
        if (!a) return;
        if (returning)
            a->RunReturn();
        else
            a->RunActivation();
    }

    // The window system reports `w` active.
    void Reported(QWidget* w, ActivatedWindow* a) {
        if (!IsBox(w)) userIn = w;
        if (showing == w) {
            // Activated while WindowHost::show maps it: that show serves it.
            if (!servedWhileShowing) {
                servedWhileShowing = true;
                Serve(w, a);
            }
            return;
        }
        if (IsBox(w)) {
            if (w != servedBox) Serve(w, a);
            return;
        }
        const qint64 now = clock.elapsed();
        std::erase_if(requested,
                      [now](const auto& r) { return !r.first || now - r.second > kRequestLifeMs; });
        const auto echo =
            std::find_if(requested.begin(), requested.end(), [w](const auto& r) { return r.first == w; });
        if (echo != requested.end()) {
            // The answer to one of the program's own requests (the earlier ones are answered too).
            requested.erase(requested.begin(), echo + 1);
            return;
        }
        // The window system moved the focus by itself (the user, or the window manager): what the
        // program asked before is past.
        requested.clear();
        if (w == served) return; // back to the window already served: its box, a menu, another program
        UserMove(w, false);
    }

    void Request(QWidget* w) {
        requested.emplace_back(w, clock.elapsed());
        w->activateWindow();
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
    QPointer<QWidget> box = QApplication::focusWidget();
    if (!box || box->window() != window) return;
    // A window that shows another at the program's request while it is still active keeps its box
    // focused, as the window system leaves it. A move of the user's takes the box whether or not the
    // window system has yet made the other window active.
    if (window->isActiveWindow() && !State().userMove) return;
    box->clearFocus();
    // The window keeps the box as its focus. Where the window system still has it active, the box
    // takes the keys again at once; its next leaving finds the value already taken.
    if (box && box->isVisible() && box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
}

void WindowHost::show(QWidget* window) {
    if (!window) return;
    Activations& s = State();
    auto* a = dynamic_cast<ActivatedWindow*>(window);
    // The designed geometry is checked against the screen once, before the first showing.
    if (window->isWindow() && !window->property("vlScreenFitted").toBool()) {
        window->setProperty("vlScreenFitted", true);
        KeepWindowInsideScreen(window);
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
        // Mapped without taking the focus: only the window the request ends on is activated, below.
        const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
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

} // namespace vl
