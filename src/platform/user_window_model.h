#pragma once
// Which of the program's windows the user is in, apart from which one the program has served last.
//
// The program serves a window when it shows one at the user's request (F1-F5, a command) and asks the
// window system to make it active; the window manager may do so at once, late, never (a minimised
// window it keeps, a window that takes no focus). The user meanwhile goes on where they are. A window
// the program shows on its own (a view's link on its timer, a follower handing back to its driver, a
// view following an entry window) runs its activation, but the user is not moved: the window the
// program counts as active stays, and its keyboard with it. This model is fed with what happens (the program's serving and asking, the window
// system's reports, the user's keys and clicks, the window system's close requests, time passing)
// and answers, for each event, what the program must run: whose leaving steps, then whose
// activation, and whether that activation is a return (the user never left the window: nothing they
// see or act on may change) or a move. It also says where a key belongs: keys typed straight after a
// request, before the window system has answered it, belong to the window asked for and are held for
// it until it is active or their time is up.
//
// Plain C++: the Qt side (platform/qt/window_host.cpp) translates Qt's events into these calls, and a
// test drives the model by the thousand.

#include <cstdint>
#include <vector>

namespace vl {

class UserWindowModel {
  public:
    // A window's identity; null is no window.
    using Window = const void*;
    // Milliseconds of a monotonic clock.
    using Ms = std::int64_t;

    // A request the window system has not answered within this time is forgotten: a report that
    // comes later is a move of its own.
    static constexpr Ms kRequestLifeMs = 3000;
    // The time the window system takes to answer a request it answers at once. A request the user has
    // overtaken by a move of their own is answered no longer once this time has passed: a report
    // after it is a move.
    static constexpr Ms kAnswerMs = 300;
    // Keys that follow a request (or the previous held key) within this time, before the window system
    // has answered it, belong to the window asked for.
    static constexpr Ms kTypeAheadMs = 300;

    // What the program runs for one event: `left` runs its leaving steps, then `entered` its
    // activation, or its return when `returning`. Where keys are held, an event first answers only
    // `keysTo`: the program delivers the held keys to that window (what they do may serve other
    // windows) and then feeds the same event again.
    struct Steps {
        Window keysTo = nullptr;
        Window left = nullptr;
        Window entered = nullptr;
        bool returning = false;
        // The move is the user's, not the program's: the window left gives up the box being typed even
        // where the window system still has it active.
        bool userMove = false;
        // `entered` is a window the program shows on its own: its activation runs beside the window
        // served, which is not left and keeps the keyboard (nothing is asked of the window system).
        bool aside = false;
    };

    // The program shows `w` and serves it: the window served before is left (unless it is `w`), then
    // `w`'s activation runs. Keys held for another window are released to it first (a keysTo step;
    // call again).
    Steps Serve(Window w);
    // The program shows `w` on its own, not at the user's command (a view's link on its timer, a
    // follower handing back to its driver, a view following an entry window's edit): `w`'s activation
    // runs (an `aside` step), so that it follows the rest of the program, but no window is left, the
    // window served stays served and the program asks nothing of the window system: the user's keys
    // stay in the window they are in, wherever that is. Keys held for a window asked for reach it
    // first (a keysTo step; call again).
    Steps ShowOnItsOwn(Window w);
    // The program asks the window system to make `w` active (it has served `w` already).
    void Request(Window w, Ms now);
    // The window system reports `w` active.
    Steps Report(Window w, Ms now);
    // A key of the user's reaches `w`. `held` is set when the key belongs to the window asked for and
    // must be kept for it (the steps of a later event deliver it).
    Steps Key(Window w, Ms now, bool& held);
    // A mouse button of the user's in `w`.
    Steps Click(Window w, Ms now);
    // The window system asks to close `w` without making it active first (a task bar's "Close"). The
    // window left runs its leaving steps before the closing question; the keyboard stays where it is.
    Steps CloseRequest(Window w, Ms now);
    // Time passes: keys held past their time go to the window asked for.
    Steps Tick(Ms now);
    // The program hides `w` (a window confirmed at once): it takes no key. A request for it is answered
    // no longer (a report of it is the window system's late answer to a window gone), and keys held
    // for it belong to the window the user typed them in.
    void Hidden(Window w);
    // `w` is gone.
    void Forget(Window w);

    Window served() const { return served_; }
    Window userIn() const { return userIn_; }
    bool holding() const { return heldFor_ != nullptr; }
    Window heldFor() const { return heldFor_; }
    // When the held keys' time is up (meaningful while holding()).
    Ms holdEnds() const { return lastHeld_ + kTypeAheadMs; }
    bool requestPending(Window w) const;

  private:
    struct Asked {
        Window w;
        Ms at;
        bool overtaken;
        Window from; // the window the user was in when the program asked
    };
    void ForgetOldRequests(Ms now);
    // The window system or the user has moved the keyboard: what the program asked before is
    // answered only by an answer already on its way.
    void Overtake();
    // The held keys go before anything else: to the window they were held for.
    Steps Release();
    // The user's key or click in `w`.
    Steps UserInput(Window w);
    // The user is in `w` by a move of theirs (a click, a key, the window system moving them).
    Steps UserGoesTo(Window w, bool returning);

    Window served_ = nullptr;
    Window userIn_ = nullptr;
    std::vector<Asked> asked_; // oldest first
    Window heldFor_ = nullptr;
    Ms lastHeld_ = 0;
};

} // namespace vl
