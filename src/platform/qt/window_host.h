#pragma once
// Window helpers shared by every window: twips to pixels, and showing a window so that its
// activation handler runs the same on every platform (the offscreen platform of the tests included).

#include <QWidget>
#include <functional>

namespace vl {

// Twips (1/1440 inch) to pixels at the screen's logical DPI; the DPI is read once.
int Twips(double twips);
int TwipsY(double twips);
QRect TwipsRect(double left, double top, double width, double height);
// Pixels to twips (for layout code that reads back a geometry).
double PixelsToTwips(int pixels);
// Places `w` at a twips rectangle.
void PlaceTwips(QWidget* w, double left, double top, double width, double height);

// A window with an activation handler. The window calls HandleActivationChange from its
// changeEvent; WindowHost::show runs the handler itself, so a request is served the same on every
// platform (the offscreen platform of the tests included).
//
// The program keeps its own idea of which of its windows is active: the one whose activation was
// served last. Which window the user is in is kept apart (platform/user_window_model.h): the window
// manager may answer a request late or never (a minimised window, one that takes no focus), and the
// user goes on where they are. The window system's reports are only a hint:
// - A report that only echoes a served activation changes nothing: the window system answering an
//   activation the program asked for and served when it asked, the focus coming back from a message
//   box, an input box or a menu of the window, or from another program.
// - The user's input (a key, a mouse button) in another window of the program, the window system
//   moving the focus by itself, and a close request of the window system (a task bar's "Close") for a
//   window the program does not count as active are served before the input or the closing question:
//   the window left runs its leaving steps (its box being typed taken first), then the next window's
//   activation.
// - Where the user never left the window (the window manager kept the one the program asked for, a
//   close request went to another window, the focus came back after a box), the window takes the
//   user back with Form_Return, not with its ordinary activation. A close request moves no keyboard.
// - A request the user overtook by a move of their own is answered no longer: a report after it is a
//   move.
// - A report of a window the program has hidden comes too late (the window was closed before the
//   window system answered its showing): it changes nothing.
// - Keys typed straight after a request, before the window system has answered it, belong to the
//   window asked for: they are held and delivered there once it is active, or once their time is up.
// - A window the program shows on its own (WindowHost::OnItsOwn: a view's link, a follower's
//   hand-back) runs its activation beside the window served: nothing is left, raised or asked, and the
//   user's keys stay where they are typing.
// Modal boxes (message and input boxes, file and print dialogs) are served apart: their own handler
// runs when they are shown, and they never become the program's active window.
class ActivatedWindow {
  public:
    virtual ~ActivatedWindow() = default;
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    // The user goes on in this window after the program asked for another one that the window
    // manager kept: the user never left. Nothing the user sees or acts on may change. By default the
    // ordinary activation; a window whose activation moves its selection, current object or cell to
    // follow the rest of the program serves this as a round trip instead.
    virtual void Form_Return() { Form_Activate(); }
    // Takes the value the user is typing into a box of this window, when leaving the window is
    // leaving that box too. It runs as the window is left, before the deactivation and before the
    // next window's activation, which must already see the value (the window system reports the
    // new window active before the box loses the focus).
    virtual void TakeBoxBeingTyped() {}

    // Runs Form_Activate unless it is running already (a handler that shows its own window again).
    void RunActivation();
    // Runs Form_Return under the same guard (counted as an activation).
    void RunReturn();
    void RunDeactivation();
    void HandleActivationChange(bool active);
    // Activations and deactivations served so far (what the user's moves between windows ran).
    int activationsServed() const { return activations_; }
    int deactivationsServed() const { return deactivations_; }

  private:
    void RunOnce(void (ActivatedWindow::*handler)());
    bool running_ = false;
    int activations_ = 0;
    int deactivations_ = 0;
};

// For a window whose boxes are left when the window is (its TakeBoxBeingTyped): when the window is
// left (the window system's report, the user's input elsewhere, a close request, the program showing
// another window), the box of `window` that holds the focus loses it now rather than after the next
// window's activation, so that the box's own leaving runs first, and once. The window keeps the box as
// its focus, to go back into it when the user returns.
void LeaveFocusedBox(QWidget* window);

struct WindowHost {
    // Shows the window and runs its activation handler once, after the deactivation of the window
    // that was active. Windows shown while a handler serves a request are mapped without taking the
    // focus; when the outermost show ends, the window shown last is raised and, unless it already is,
    // made the active window. A request that goes round other windows and comes back to the window
    // it came from therefore moves the window system's focus nowhere, and leaves no echoes behind.
    static void show(QWidget* window);

    // While one lives, the windows shown are shown by the program on its own, not at the user's
    // command: a view's link on its timer, a follower handing back to its driver, an entry window's
    // edit shown in a view. Such a window is mapped where it is not and its activation runs, so that it
    // follows the rest of the program, but it is not raised, nothing is asked of the window system, and
    // the window the user is in is not left: the keys they type stay there, whole. Mapped for the first
    // time or again after the user closed it, it is mapped without activation, as are the windows a
    // request's handler shows in turn: the window manager leaves the keyboard where it is (on the
    // offscreen platform, which activates every window it maps, the host hands that activation back).
    // The window the user asked for is mapped as a window system maps what the user asks for.
    struct OnItsOwn {
        OnItsOwn();
        ~OnItsOwn();
        OnItsOwn(const OnItsOwn&) = delete;
        OnItsOwn& operator=(const OnItsOwn&) = delete;
    };

    // For tests that put a simulated window manager in the window system's place: how the program
    // asks the window system to make a window active (QWidget::activateWindow when none is set), the
    // clock the program's timing reads (milliseconds; a monotonic clock when none is set), and a call
    // that serves what is due after that clock has moved.
    static void SetRequester(std::function<void(QWidget*)> requester);
    static void SetClock(std::function<qint64()> clock);
    static void TimePassed();
    // For tests that check the order of the steps: called as a window's leaving steps have run ('L'),
    // and before its activation ('A'), its return ('R') or the activation of a window shown on its own
    // ('O') runs.
    static void SetJournal(std::function<void(QWidget* window, char step)> journal);
};

} // namespace vl
