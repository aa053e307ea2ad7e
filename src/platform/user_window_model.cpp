#include "platform/user_window_model.h"

#include <algorithm>

namespace vl {

bool UserWindowModel::requestPending(Window w) const {
    return std::any_of(asked_.begin(), asked_.end(), [w](const Asked& a) { return a.w == w; });
}

void UserWindowModel::ForgetOldRequests(Ms now) {
    std::erase_if(asked_,
                  [now](const Asked& a) { return now - a.at > (a.overtaken ? kAnswerMs : kRequestLifeMs); });
}

void UserWindowModel::Overtake() {
    for (Asked& a : asked_) a.overtaken = true;
}

UserWindowModel::Steps UserWindowModel::Release() {
    Steps s;
    s.keysTo = heldFor_;
    heldFor_ = nullptr;
    return s;
}

UserWindowModel::Steps UserWindowModel::UserGoesTo(Window w, bool returning) {
    // A move of the user's overtakes what the program asked before: an answer still on its way is an
    // echo, a report that comes later the window system's move.
    Overtake();
    Steps s;
    if (w == served_) return s;
    s.left = served_;
    s.entered = w;
    s.returning = returning;
    s.userMove = true;
    served_ = w;
    return s;
}

UserWindowModel::Steps UserWindowModel::Serve(Window w) {
    // Keys typed for the window asked for reach it before the program moves on to another.
    if (heldFor_ && heldFor_ != w) return Release();
    Steps s;
    if (!w) return s;
    if (served_ != w) s.left = served_;
    s.entered = w;
    served_ = w;
    return s;
}

UserWindowModel::Steps UserWindowModel::ShowOnItsOwn(Window w) {
    // The user's keys go before the program's own work, as they were typed.
    if (heldFor_) return Release();
    Steps s;
    if (!w) return s;
    s.entered = w;
    s.aside = true;
    return s;
}

void UserWindowModel::Request(Window w, Ms now) {
    if (w) asked_.push_back({w, now, false, userIn_});
}

UserWindowModel::Steps UserWindowModel::Report(Window w, Ms now) {
    if (heldFor_) return Release();
    Steps s;
    if (!w) return s;
    ForgetOldRequests(now);
    const auto echo = std::find_if(asked_.begin(), asked_.end(), [w](const Asked& a) { return a.w == w; });
    if (echo != asked_.end()) {
        // The answer to one of the program's requests (the earlier ones are past): the window system
        // has put the user where the program asked, and the program served it when it asked.
        asked_.erase(asked_.begin(), echo + 1);
        userIn_ = w;
        return s;
    }
    // Back to the window already served (from its box, a menu, another program): nothing to serve.
    // The user is where they were: the keyboard coming back is no move of theirs.
    if (w == served_) {
        Overtake();
        return s;
    }
    // The window system gives the keyboard back to the window the user never left (after a box, a
    // close request or a request it kept): a return. Anywhere else: the user's move.
    const bool returning = w == userIn_;
    userIn_ = w;
    return UserGoesTo(w, returning);
}

UserWindowModel::Steps UserWindowModel::Key(Window w, Ms now, bool& held) {
    held = false;
    if (heldFor_ && now > holdEnds()) return Release();
    Steps s;
    if (!w) return s;
    ForgetOldRequests(now);
    // Typed straight after a request in the window the user was in, before the window system has
    // answered: the key belongs to the window asked for. Not so in a window the window system has put
    // the user in since, answering an earlier request late.
    if (w != served_ && w == userIn_ && !asked_.empty() && asked_.back().w == served_ &&
        asked_.back().from == w && !asked_.back().overtaken) {
        // From the request, or from the last key held for it: also where those keys have been handed
        // over already because the program showed a window on its own meanwhile, which is no move of
        // the user's.
        const Ms since = std::max(lastHeld_, asked_.back().at);
        if (now - since <= kTypeAheadMs) {
            held = true;
            heldFor_ = served_;
            lastHeld_ = now;
            return s;
        }
    }
    if (heldFor_) return Release();
    return UserInput(w);
}

UserWindowModel::Steps UserWindowModel::UserInput(Window w) {
    if (w == served_) {
        userIn_ = w;
        return {};
    }
    const bool returning = w == userIn_;
    userIn_ = w;
    return UserGoesTo(w, returning);
}

UserWindowModel::Steps UserWindowModel::Click(Window w, Ms now) {
    if (heldFor_) return Release();
    Steps s;
    if (!w) return s;
    ForgetOldRequests(now);
    return UserInput(w);
}

UserWindowModel::Steps UserWindowModel::CloseRequest(Window w, Ms now) {
    if (heldFor_) return Release();
    if (!w) return {};
    ForgetOldRequests(now);
    // The user's act: what the program asked before is answered only by an answer on its way, also
    // where the window closing is the one asked for.
    Overtake();
    if (w == served_) return {};
    // The keyboard stays with the window the user is in (userIn_ unchanged): their next input there is
    // a return.
    return UserGoesTo(w, w == userIn_);
}

UserWindowModel::Steps UserWindowModel::Tick(Ms now) {
    if (heldFor_ && now > holdEnds()) return Release();
    return {};
}

void UserWindowModel::Hidden(Window w) {
    if (!w) return;
    std::erase_if(asked_, [w](const Asked& a) { return a.w == w; });
    if (heldFor_ == w && userIn_ && userIn_ != w) heldFor_ = userIn_;
}

void UserWindowModel::Forget(Window w) {
    if (!w) return;
    if (served_ == w) served_ = nullptr;
    if (userIn_ == w) userIn_ = nullptr;
    if (heldFor_ == w) heldFor_ = nullptr;
    std::erase_if(asked_, [w](const Asked& a) { return a.w == w; });
}

} // namespace vl
