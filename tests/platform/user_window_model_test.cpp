// Which window the user is in, against a simulated window system: the routes of the window manager's
// answers (at once, late, after a request is forgotten, never), the user's clicks, keys and window
// switches, close requests answered either way, the program's requests and the windows it shows on its
// own (a view's link and its hand-back), in examples and in seeded random sequences whose invariants are
// checked after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <random>
#include <sstream>
#include <string>

#include "platform/user_window_model.h"

using vl::UserWindowModel;
using Ms = UserWindowModel::Ms;

namespace {

constexpr int kWindows = 5;
constexpr int kNone = -1;

// Window identities for the model.
struct Ids {
    std::array<int, kWindows> slot{};
    UserWindowModel::Window operator()(int i) const {
        return i == kNone ? nullptr : &slot[static_cast<std::size_t>(i)];
    }
    int index(UserWindowModel::Window w) const {
        for (int i = 0; i < kWindows; ++i)
            if (w == &slot[static_cast<std::size_t>(i)]) return i;
        return kNone;
    }
};

// ---- examples -------------------------------------------------------------------------------------

struct Examples : ::testing::Test {
    UserWindowModel m;
    Ids id;
    Ms now = 1000;
    const int main = 0, plan = 1, ext = 2, entry = 3;

    // The user in `w`, served and answered.
    void UserIn(int w) {
        m.Serve(id(w));
        m.Request(id(w), now);
        m.Report(id(w), now);
        now += 1000;
    }
    // F1..F5 in the window served: the program serves `w` and asks for it.
    UserWindowModel::Steps Ask(int w) {
        UserWindowModel::Steps s = m.Serve(id(w));
        m.Request(id(w), now);
        return s;
    }
    UserWindowModel::Steps Key(int w, bool& held) { return m.Key(id(w), now, held); }
    UserWindowModel::Steps Key(int w) {
        bool held = false;
        UserWindowModel::Steps s = m.Key(id(w), now, held);
        EXPECT_FALSE(held);
        return s;
    }
};

// The request kept (minimised, no focus): the user's next key in their window takes them back.
TEST_F(Examples, aKeptRequestLeavesTheUserWhereTheyAre) {
    UserIn(ext);
    const auto asked = Ask(plan);
    EXPECT_EQ(asked.left, id(ext));
    EXPECT_EQ(asked.entered, id(plan));
    now += 400;
    const auto s = Key(ext);
    EXPECT_EQ(s.left, id(plan));
    EXPECT_EQ(s.entered, id(ext));
    EXPECT_TRUE(s.returning);
    EXPECT_TRUE(s.userMove);
}

// A close request for another window runs the leaving steps of the window the user is in, but their
// next input there is a return: the plan closed, or the main window's question answered "Prekliči",
// with or without the window system giving the keyboard back.
TEST_F(Examples, aCloseRequestMovesNoKeyboard) {
    for (const bool focusComesBack : {false, true}) {
        for (const int closed : {plan, main}) {
            SCOPED_TRACE(std::to_string(closed) + (focusComesBack ? " focus back" : ""));
            m = UserWindowModel();
            UserIn(closed);
            UserIn(ext);
            const auto c = m.CloseRequest(id(closed), now);
            EXPECT_EQ(c.left, id(ext));
            EXPECT_EQ(c.entered, id(closed));
            EXPECT_FALSE(c.returning);
            now += 50;
            UserWindowModel::Steps back;
            if (focusComesBack) back = m.Report(id(ext), now);
            const auto k = Key(ext);
            const auto& served = focusComesBack ? back : k;
            EXPECT_EQ(served.entered, id(ext));
            EXPECT_TRUE(served.returning);
            EXPECT_EQ(m.served(), id(ext));
        }
    }
}

// The user overtakes the request by a move of their own: the answer after it is a move.
TEST_F(Examples, aRequestOvertakenIsAnsweredNoLonger) {
    UserIn(ext);
    UserIn(main);
    Ask(ext); // F3, kept minimised
    now += 500;
    const auto click = m.Click(id(main), now);
    EXPECT_EQ(click.entered, id(main));
    EXPECT_TRUE(click.returning);
    now += 1000; // within the request's life
    const auto up = m.Report(id(ext), now);
    EXPECT_EQ(up.left, id(main));
    EXPECT_EQ(up.entered, id(ext));
    EXPECT_FALSE(up.returning);
}

// The user clicks elsewhere before the window manager has had time to answer: the answer still on its
// way is an echo (nothing served; the keyboard is where the window manager put it).
TEST_F(Examples, anAnswerOnItsWayWhenTheUserOvertookIsAnEcho) {
    UserIn(main);
    Ask(ext);
    now += 20;
    m.Click(id(main), now);
    now += 20;
    EXPECT_EQ(m.Report(id(ext), now).entered, nullptr);
    EXPECT_EQ(m.userIn(), id(ext));
    EXPECT_EQ(m.served(), id(main));
}

// An answer within the request's life is its echo; after it, the window system's own move.
TEST_F(Examples, anAnswerIsAnEchoOnlyWithinTheRequestsLife) {
    for (const Ms late : {Ms{100}, UserWindowModel::kRequestLifeMs + 600}) {
        m = UserWindowModel();
        UserIn(main);
        Ask(ext);
        now += late;
        const auto s = m.Report(id(ext), now);
        EXPECT_EQ(s.entered, nullptr) << late; // served when asked, in both cases
        EXPECT_EQ(m.userIn(), late < UserWindowModel::kRequestLifeMs ? id(ext) : id(main)) << late;
    }
}

// Keys typed straight after F4 in the main window belong to the entry window, in their order, whether
// the window manager answers before their time is up or not at all.
TEST_F(Examples, keysStraightAfterARequestGoToTheWindowAskedFor) {
    for (const bool answered : {true, false}) {
        m = UserWindowModel();
        UserIn(main);
        Ask(entry);
        bool held = false;
        now += 12;
        EXPECT_EQ(Key(main, held).entered, nullptr);
        EXPECT_TRUE(held);
        now += 200;
        Key(main, held); // within the time of the key before
        EXPECT_TRUE(held);
        now += 30;
        UserWindowModel::Steps s;
        if (answered) {
            s = m.Report(id(entry), now);
        } else {
            now += UserWindowModel::kTypeAheadMs;
            s = m.Tick(now);
        }
        EXPECT_EQ(s.keysTo, id(entry)) << answered;
        EXPECT_EQ(s.entered, nullptr);
        EXPECT_FALSE(m.holding());
        // A key after the time is up is the user's in the window they are in.
        now += UserWindowModel::kTypeAheadMs + 1;
        const auto later = m.Key(id(answered ? entry : main), now, held);
        EXPECT_FALSE(held);
        EXPECT_EQ(later.entered, answered ? nullptr : id(main));
    }
}

// F1 in the main window, a click into the extended profile before the window manager answers, F4
// there; then the window manager's late answer puts the user in the plan. A key typed in the plan is
// the plan's: the entry window was asked for from the extended profile, not from where the key is.
TEST_F(Examples, aLateAnswerElsewhereTakesNoKeysForALaterRequest) {
    UserIn(main);
    UserIn(ext);
    m.Click(id(main), now);
    Ask(plan);
    now += 20;
    const auto click = m.Click(id(ext), now);
    EXPECT_EQ(click.entered, id(ext));
    now += 20;
    Ask(entry);
    now += 100;
    EXPECT_EQ(m.Report(id(plan), now).entered, nullptr); // still taken as the answer to F1
    now += 20;
    const auto s = Key(plan);
    EXPECT_EQ(s.keysTo, nullptr);
    EXPECT_EQ(s.left, id(entry));
    EXPECT_EQ(s.entered, id(plan));
    EXPECT_EQ(m.served(), id(plan));
}

// A click after held keys: the keys go first, to the window asked for, and only then is the click
// served, as the user's return to the window they were in.
TEST_F(Examples, heldKeysGoBeforeTheNextEvent) {
    UserIn(main);
    Ask(entry);
    bool held = false;
    Key(main, held);
    ASSERT_TRUE(held);
    const auto first = m.Click(id(main), now + 20);
    EXPECT_EQ(first.keysTo, id(entry));
    EXPECT_EQ(first.entered, nullptr);
    const auto s = m.Click(id(main), now + 20);
    EXPECT_EQ(s.keysTo, nullptr);
    EXPECT_EQ(s.left, id(entry));
    EXPECT_EQ(s.entered, id(main));
    EXPECT_TRUE(s.returning);
}

// A window confirmed at once: the program hides the entry window asked for from the main window before
// the window manager has answered. A key the user typed straight after the request was held for the
// entry window; once it is hidden, that key belongs to the main window, where it was typed, and so do
// the keys the user types on there, at once: the request is answered no longer, and nothing waits for
// the window gone. The first of them takes the user back to the main window.
TEST_F(Examples, aWindowHiddenBeforeItsAnswerTakesNoKeys) {
    UserIn(main);
    Ask(entry);
    bool held = false;
    now += 12;
    Key(main, held);
    ASSERT_TRUE(held);
    m.Hidden(id(entry));
    EXPECT_FALSE(m.requestPending(id(entry)));
    now += 12;
    const auto first = m.Key(id(main), now, held);
    EXPECT_FALSE(held);
    EXPECT_EQ(first.keysTo, id(main));
    EXPECT_EQ(first.entered, nullptr);
    const auto s = m.Key(id(main), now, held);
    EXPECT_FALSE(held);
    EXPECT_EQ(s.keysTo, nullptr);
    EXPECT_EQ(s.left, id(entry));
    EXPECT_EQ(s.entered, id(main));
    EXPECT_TRUE(s.returning);
    EXPECT_FALSE(m.holding());
}

// Keys typed for the plan the user asked for, which the window manager has not yet made active; then
// a link of the program's own shows the extended profile: the keys reach the plan first, and the plan
// stays the window served.
TEST_F(Examples, heldKeysGoToTheirWindowBeforeTheProgramShowsAnother) {
    UserIn(main);
    Ask(plan);
    bool held = false;
    now += 200;
    Key(main, held);
    ASSERT_TRUE(held);
    EXPECT_EQ(m.Serve(id(plan)).keysTo, nullptr); // the window they are held for, again: still held
    EXPECT_TRUE(m.holding());
    const auto first = m.ShowOnItsOwn(id(ext));
    EXPECT_EQ(first.keysTo, id(plan));
    EXPECT_EQ(first.entered, nullptr);
    const auto s = m.ShowOnItsOwn(id(ext));
    EXPECT_EQ(s.keysTo, nullptr);
    EXPECT_EQ(s.left, nullptr);
    EXPECT_EQ(s.entered, id(ext));
    EXPECT_TRUE(s.aside);
    EXPECT_EQ(m.served(), id(plan));
    // The user goes on typing within the time of their last key, past that of the request: the show
    // was no move of theirs, and the key is the plan's too.
    now += UserWindowModel::kTypeAheadMs - 10;
    Key(main, held);
    EXPECT_TRUE(held);
    EXPECT_EQ(m.heldFor(), id(plan));
}

// "Tloris - marioneta": a change in the extended profile, whose timer shows the plan, which follows
// and hands back to the extended profile. Both are shown on the program's own: their activations run
// beside the window served, nothing is left, and the user's next key, where they are, serves nothing:
// - the user stayed in the extended profile (the link's ordinary round);
// - the user clicked into the main window before the tick;
// - the user asked for the entry window with F4, which the window manager kept, and is still typing
//   in the main window once their keys' time is up: that key takes them back, as without the link.
TEST_F(Examples, aWindowShownOnItsOwnTakesNoKeyboard) {
    enum Before { Stayed, Clicked, AskedAndKept };
    for (const Before before : {Stayed, Clicked, AskedAndKept}) {
        SCOPED_TRACE(before);
        m = UserWindowModel();
        UserIn(main);
        UserIn(ext);
        int userIn = ext;
        if (before != Stayed) {
            const auto click = m.Click(id(main), now);
            EXPECT_EQ(click.left, id(ext));
            EXPECT_EQ(click.entered, id(main));
            userIn = main;
        }
        if (before == AskedAndKept) Ask(entry);
        const UserWindowModel::Window served = m.served();
        now += 350;
        for (const int shown : {plan, ext}) {
            const auto s = m.ShowOnItsOwn(id(shown));
            EXPECT_EQ(s.keysTo, nullptr);
            EXPECT_EQ(s.left, nullptr);
            EXPECT_EQ(s.entered, id(shown));
            EXPECT_TRUE(s.aside);
            EXPECT_FALSE(s.returning);
            EXPECT_EQ(m.served(), served);
        }
        EXPECT_FALSE(m.requestPending(id(plan)));
        EXPECT_FALSE(m.requestPending(id(ext)));
        now += 20;
        const auto k = Key(userIn);
        if (before == AskedAndKept) {
            EXPECT_EQ(k.left, id(entry));
            EXPECT_EQ(k.entered, id(main));
            EXPECT_TRUE(k.returning);
        } else {
            EXPECT_EQ(k.left, nullptr);
            EXPECT_EQ(k.entered, nullptr);
        }
        EXPECT_EQ(m.served(), id(userIn));
    }
}

// ---- sequences ------------------------------------------------------------------------------------

// A simulated window system and user. The window system's focus is where the user's keys arrive; the
// window manager answers a request at once, late, after the request's life or never (a window kept
// minimised or taking no focus), and gives a clicked window the focus unless it takes none. `truthIn`
// is the window the user is in by what they did; `served` the window whose activation ran last, by
// the steps the model gave. After every step: the leaving of the window served ran once, before the
// next activation; input in the window the user is in is a return (or nothing, where it is served),
// anywhere else a move; a key acts where it arrived, or, straight after a request, in the window asked
// for; a window the program shows on its own is activated beside the window served, which stays.
struct Simulation {
    std::mt19937 rng;
    UserWindowModel m;
    Ids id;
    Ms now = 0;
    int focus = 0;
    int truthIn = 0;
    int served = 0;
    std::array<bool, kWindows> visible{};
    std::array<bool, kWindows> noFocus{};
    std::array<bool, kWindows> keptMinimised{};
    struct Answer {
        int w;
        Ms due;
    };
    std::vector<Answer> answers;
    // The program's requests that the window system has not answered and the user has not overtaken,
    // oldest first, and when the last key was held.
    struct Asked {
        int w;
        Ms at;
        bool overtaken;
        int from; // where the user was when the program asked
    };
    std::vector<Asked> asked;
    Ms lastHeld = -1;
    void ForgetOldRequests() {
        std::erase_if(asked, [this](const Asked& a) {
            return now - a.at > (a.overtaken ? UserWindowModel::kAnswerMs : UserWindowModel::kRequestLifeMs);
        });
    }
    // A move of the user's: what the program asked before is answered only if the answer is on its way.
    void Overtake() {
        for (Asked& a : asked) a.overtaken = true;
    }
    // Held keys, in order: the window each belongs to, and whether it is an F key.
    struct Held {
        int expected;
        bool fkey;
    };
    std::deque<Held> held;
    std::ostringstream log;

    explicit Simulation(unsigned seed) : rng(seed) {
        visible.fill(true);
        for (std::size_t i = 1; i < kWindows; ++i) {
            noFocus[i] = Chance(0.2);
            keptMinimised[i] = Chance(0.25);
        }
        Run(m.Serve(id(0)));
        m.Request(id(0), now);
        Run(m.Report(id(0), now));
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    int PickVisible() {
        for (;;) {
            const int w = Pick(kWindows);
            if (visible[static_cast<std::size_t>(w)]) return w;
        }
    }
    bool Failed() const { return ::testing::Test::HasFatalFailure(); }

    // The held keys go to `to`: each where it belongs; an F key there asks for another window.
    void Deliver(int to) {
        ASSERT_FALSE(held.empty()) << log.str() << "keys released that were never held";
        std::deque<Held> keys;
        keys.swap(held);
        for (const Held& k : keys) {
            ASSERT_EQ(to, k.expected) << log.str() << "a held key went to the wrong window";
            log << "  held key delivered to " << to << "\n";
            if (k.fkey) ProgramAsksFrom(to);
        }
    }

    // Feeds an event as the program does: held keys the model releases first are delivered, then the
    // event is fed again.
    template <class Event> UserWindowModel::Steps Feed(Event event) {
        for (;;) {
            UserWindowModel::Steps s = event();
            if (!s.keysTo) return s;
            Deliver(id.index(s.keysTo));
            if (Failed()) return {};
        }
    }

    // Runs the steps: the leaving of the window served, once, then the activation.
    void Run(const UserWindowModel::Steps& s) {
        ASSERT_TRUE(s.entered || !s.left) << log.str() << "a window left for none";
        ASSERT_FALSE(s.aside) << log.str() << "a window served as shown on the program's own";
        if (!s.entered) return;
        const int entered = id.index(s.entered);
        if (entered != served)
            ASSERT_EQ(id.index(s.left), served) << log.str() << "the leaving is not the served window's";
        else
            ASSERT_EQ(s.left, nullptr) << log.str() << "a window left for itself";
        served = entered;
    }

    // The user's input in `w` (a click, a key not held) or a move of the window system to `w`: nothing
    // where `w` is served, a return where the user is in `w`, a move anywhere else.
    void ExpectUserIn(const UserWindowModel::Steps& s, int w, const char* what) {
        if (w == served) {
            ASSERT_EQ(s.entered, nullptr) << log.str() << what << " in the window served served it again";
        } else {
            ASSERT_EQ(id.index(s.entered), w) << log.str() << what << " not served";
            ASSERT_EQ(s.returning, w == truthIn) << log.str() << what << ": return and move confused";
        }
        Run(s);
    }

    // The program serves a window at an F key in `from` and asks the window system for it.
    void ProgramAsksFrom(int from) {
        int w = Pick(kWindows);
        if (w == from) w = (w + 1) % kWindows;
        log << "  F key in " << from << " asks for " << w << "\n";
        ProgramAsksFor(w);
    }

    // A link of the program's own (a view following another on its timer, then handing back to it)
    // shows `w`, wherever the user is: keys held for another window reach it first; `w`'s activation
    // runs beside the window served, which stays, and nothing is asked of the window system.
    void ProgramShowsOnItsOwn(int w) {
        visible[static_cast<std::size_t>(w)] = true;
        const auto s = Feed([&] { return m.ShowOnItsOwn(id(w)); });
        if (Failed()) return;
        ASSERT_TRUE(s.aside) << log.str() << "a window shown on the program's own served as the user's";
        ASSERT_EQ(id.index(s.entered), w) << log.str() << "a window shown on the program's own not activated";
        ASSERT_EQ(s.left, nullptr) << log.str() << "a window shown on the program's own left the window served";
    }

    // The user's command serves `w` and asks for it: keys held for another window reach it first.
    void ProgramAsksFor(int w) {
        visible[static_cast<std::size_t>(w)] = true;
        const auto s = Feed([&] { return m.Serve(id(w)); });
        if (Failed()) return;
        Run(s);
        if (Failed()) return;
        m.Request(id(w), now);
        asked.push_back({w, now, false, truthIn});
        if (keptMinimised[static_cast<std::size_t>(w)] || noFocus[static_cast<std::size_t>(w)]) return;
        const int how = Pick(4);
        const Ms delay = how == 0   ? 0
                         : how == 1 ? 1 + Pick(250)
                         : how == 2 ? 300 + Pick(2000)
                                    : UserWindowModel::kRequestLifeMs + 100 + Pick(1000);
        answers.push_back({w, now + delay});
    }

    // The window system makes `w` active: the answer to a request, or a move of its own.
    void Report(int w) {
        focus = w;
        const auto s = Feed([&] { return m.Report(id(w), now); });
        if (Failed()) return;
        ForgetOldRequests();
        const auto echo = std::find_if(asked.begin(), asked.end(), [w](const Asked& a) { return a.w == w; });
        if (echo != asked.end()) {
            ASSERT_EQ(s.entered, nullptr) << log.str() << "an answer to a request served its window again";
            asked.erase(asked.begin(), echo + 1);
            truthIn = w;
            return;
        }
        Overtake();
        if (w == served) {
            // The keyboard back in the window served (after a box, from another program): no move of
            // the user's.
            ASSERT_EQ(s.entered, nullptr) << log.str() << "the keyboard back in the window served served it";
            return;
        }
        ExpectUserIn(s, w, "a move of the window system");
        truthIn = w;
    }

    void Key() {
        const bool fkey = Chance(0.3);
        log << now << ": key" << (fkey ? " F" : "") << " in " << focus << "\n";
        int expected = focus;
        bool isHeld = false;
        const auto s = Feed([&] {
            ForgetOldRequests();
            expected = focus;
            if (!asked.empty() && asked.back().w == served && !asked.back().overtaken && focus != served &&
                focus == truthIn && focus == asked.back().from) {
                // From the request or the last key held for it, handed over or not.
                const Ms since = std::max(lastHeld, asked.back().at);
                if (now - since <= UserWindowModel::kTypeAheadMs) expected = served;
            }
            return m.Key(id(focus), now, isHeld);
        });
        if (Failed()) return;
        ASSERT_EQ(isHeld, expected != focus) << log.str() << "held or not, wrongly";
        if (isHeld) {
            lastHeld = now;
            held.push_back({expected, fkey});
            return;
        }
        if (focus != served) Overtake();
        ExpectUserIn(s, focus, "a key");
        if (Failed()) return;
        truthIn = focus;
        if (fkey) ProgramAsksFrom(focus);
    }

    void Click() {
        const int w = PickVisible();
        log << now << ": click in " << w << "\n";
        const auto s = Feed([&] { return m.Click(id(w), now); });
        if (Failed()) return;
        if (w != served) Overtake();
        ExpectUserIn(s, w, "a click");
        if (Failed()) return;
        truthIn = w;
        // Unless it takes no focus, the window manager gives the clicked window the keyboard.
        if (!noFocus[static_cast<std::size_t>(w)] && focus != w) Report(w);
    }

    void CloseRequest() {
        const int w = PickVisible();
        log << now << ": close request for " << w << "\n";
        const auto s = Feed([&] { return m.CloseRequest(id(w), now); });
        if (Failed()) return;
        Overtake();
        if (w == served) {
            ASSERT_EQ(s.entered, nullptr) << log.str();
        } else {
            ASSERT_EQ(id.index(s.entered), w)
                << log.str() << "the closing window not served before its question";
            ASSERT_EQ(s.returning, w == truthIn) << log.str();
            Run(s);
            if (Failed()) return;
        }
        // The question answered either way; the main window (0) stays.
        if (w != 0 && Chance(0.5)) {
            log << "  closed\n";
            visible[static_cast<std::size_t>(w)] = false;
            if (focus == w) {
                const int to = PickVisible();
                if (!noFocus[static_cast<std::size_t>(to)]) Report(to);
            }
        } else if (Chance(0.5) && visible[static_cast<std::size_t>(truthIn)] &&
                   !noFocus[static_cast<std::size_t>(truthIn)]) {
            log << "  the keyboard back to " << truthIn << "\n";
            Report(truthIn);
        }
    }

    void TimePasses() {
        now += Chance(0.5) ? 1 + Pick(100) : 1 + Pick(1500);
        const bool due = !held.empty() && now > m.holdEnds();
        const auto s = Feed([&] { return m.Tick(now); });
        if (Failed()) return;
        ASSERT_TRUE(held.empty() || !due) << log.str() << "held keys kept past their time";
        Run(s);
        std::vector<Answer> due_answers;
        for (std::size_t i = 0; i < answers.size();) {
            if (answers[i].due <= now) {
                due_answers.push_back(answers[i]);
                answers.erase(answers.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        for (const Answer& a : due_answers) {
            if (!visible[static_cast<std::size_t>(a.w)]) continue;
            log << now << ": the window manager answers " << a.w << "\n";
            Report(a.w);
            if (Failed()) return;
        }
    }

    void Step() {
        const int what = Pick(100);
        if (what < 35) {
            Key();
        } else if (what < 50) {
            Click();
        } else if (what < 58) {
            const int w = PickVisible();
            if (noFocus[static_cast<std::size_t>(w)]) return;
            log << now << ": the user switches to " << w << " through the window manager\n";
            Report(w);
        } else if (what < 66) {
            CloseRequest();
        } else if (what < 70) {
            const int follower = Pick(kWindows);
            const int driver = Pick(kWindows);
            log << now << ": a link of the program's shows " << follower << ", which hands back to " << driver
                << "\n";
            ProgramShowsOnItsOwn(follower);
            if (Failed()) return;
            ProgramShowsOnItsOwn(driver);
        } else {
            TimePasses();
        }
        if (Failed()) return;
        ASSERT_EQ(id.index(m.served()), served) << log.str() << "the model serves another window";
    }
};

TEST(UserWindowSequences, invariantsHoldAfterEveryStep) {
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        Simulation sim(seed);
        for (int step = 0; step < 80 && !::testing::Test::HasFatalFailure(); ++step) sim.Step();
        if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "reproduce with seed " << seed;
            return;
        }
    }
}

} // namespace
