// Seeded random sequences over the program's real windows, joined as main() joins them, with a
// simulated window system in place of the real one: the user's keys (where the window system has the
// keyboard) and clicks in any window, the program's requests (F1-F5), the window manager's answers (at
// once, late, after the request's life, never: a window kept minimised or taking no focus), the user's
// switches through the window manager, close requests answered either way, and values typed into
// boxes. After every step:
// - a window's leaving steps run once per departure, before the next window's activation, and a value
//   typed into a box of the window left is taken by then (once: the surface grid's row box rebuilds
//   its table once);
// - where the user goes on in the window they never left, nothing they see or act on changes (the
//   selection of every view, the current object, the current cell of every grid);
// - a key acts in the window that has the keyboard, or, straight after a request, before the window
//   manager has answered it, in the window asked for.
// A failure prints the seed and the steps that led to it.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "layers/ui/mreza.h"
#include "platform/user_window_model.h"
#include "support/ground_grid.h"
#include "support/program_windows.h"
#include "support/window_system.h"

using namespace vl;

namespace {

constexpr unsigned kSequences = 150;
constexpr int kSteps = 60;
constexpr qint64 kTypeAhead = UserWindowModel::kTypeAheadMs;
constexpr qint64 kAnswer = UserWindowModel::kAnswerMs;

// A key no window of the program uses: where it lands shows where the user's keys go.
constexpr Qt::Key kProbe = Qt::Key_F13;

// The window manager makes `w` active (an answer to a request, a click, a switch of the user's).
void MakeActiveNow(QWidget* w) {
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(w);
    QT_WARNING_POP
}

void Flush() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The views' link timers (a driver shows its follower at the next tick) tick on the sequence's clock,
// not on the real one: on the real clock a tick would fall at another step on a slower or busier run,
// and a seed would not reproduce its sequence.
constexpr int kLinkTickMs = 350;
constexpr int kNever = 24 * 3600 * 1000;

void KeepOffTheRealClock(QTimer* t) {
    if (t && t->interval() != kNever) t->setInterval(kNever); // stays running as the view has it
}

void Tick(QTimer* t) {
    if (!t || !t->isActive()) return;
    bool fired = false;
    const QMetaObject::Connection once = QObject::connect(t, &QTimer::timeout, t, [t, &fired] {
        fired = true;
        t->setInterval(kNever);
    });
    t->setInterval(0);
    for (int i = 0; i < 10 && !fired; ++i) QCoreApplication::processEvents();
    QObject::disconnect(once);
    t->setInterval(kNever);
}

// What the user sees and acts on in every window.
struct Seen {
    std::map<std::string, std::vector<int>> windows;
    bool operator==(const Seen&) const = default;
    std::string Describe() const {
        std::ostringstream s;
        for (const auto& [name, v] : windows) {
            s << name << ":";
            for (int x : v) s << " " << x;
            s << "; ";
        }
        return s.str();
    }
};

int CellRow(const QTableView* t) {
    return t->currentIndex().isValid() ? t->currentIndex().row() : -1;
}
int CellCol(const QTableView* t) {
    return t->currentIndex().isValid() ? t->currentIndex().column() : -1;
}

// Where the user's keys land: the window of the control that receives the probe key, after the
// program's own handling of the user's input (installed before the program's first window, this filter
// runs after the program's). The probe does nothing in any window: taken here, it lands once.
struct Landing : QObject {
    std::vector<QPointer<QWidget>> windows;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != kProbe ||
            !o->isWidgetType())
            return false;
        windows.emplace_back(static_cast<QWidget*>(o)->window());
        return true;
    }
};
Landing* landing = nullptr;
// The routes the sequences went through, so that a change of the simulation cannot leave one untried.
int returnsChecked = 0, keysHeld = 0, valuesChecked = 0;
// The simulated clock, which the host reads from before the first window to after the last: it runs on
// from one sequence to the next, as a real one does, so what the host keeps of an earlier sequence
// never lies in a later one's future.
qint64 clockAt = 100000;

struct Sequence {
    testing::ProgramWindows pw;
    std::mt19937 rng;
    std::ostringstream log;
    qint64& now = clockAt;
    const qint64 start = clockAt; // the link timers tick from here, so that a seed run alone ticks alike
    Main* main = nullptr;
    // The windows as the program has them loaded now (a closed window may be unloaded and loaded anew).
    QPointer<Tloris> plan, profile;
    QPointer<Iprofil> ext;
    QPointer<Vnos> vnos;
    QPointer<Vnostock> vnostock;
    QPointer<Mreza> grid;
    std::vector<QWidget*> windows;
    std::map<QWidget*, const char*> names;
    enum class Manner { Answers, NoFocus, Minimised };
    std::map<std::string, Manner> mannerOf;
    Manner manner(QWidget* w) { return mannerOf[Name(w)]; }
    QPointer<QAbstractItemModel> countedModel;

    // The window the user is in, by what they did and what the window manager did, and the window the
    // window system last gave the keyboard.
    QWidget* truthIn = nullptr;
    QWidget* knownKeyboard = nullptr;
    // The program's last request, while the window manager has not answered it.
    struct Asked {
        QPointer<QWidget> w;
        qint64 at = 0;
        bool overtaken = false;
    };
    std::vector<Asked> asked;
    qint64 lastHeld = -1;
    int requestsThisStep = 0;
    struct Answer {
        QPointer<QWidget> w;
        qint64 due;
    };
    std::vector<Answer> answers;

    // The probe keys typed, each with the window it must land in, in order.
    // (A window closed and loaded anew is another window: the closed one goes, and its pointers with it.)
    std::vector<QPointer<QWidget>> expectedLanding;
    std::vector<QWidget*> heldIn; // the window each was typed in

    // A value typed into a box and not yet left.
    struct Typed {
        QPointer<QLineEdit> box;
        QPointer<QWidget> window;
        int object = 0;
        std::string value;
        bool left = false;
    } typed;
    int gridRebuilds = 0;

    // The journal of the steps the program ran.
    QPointer<QWidget> entered;
    bool leftSinceEntered = false;
    std::string journalFault;

    explicit Sequence(unsigned seed) : rng(seed) {}

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    const char* Name(QWidget* w) const {
        const auto it = names.find(w);
        return it == names.end() ? "?" : it->second;
    }
    QWidget* Keyboard() const {
        QWidget* a = QApplication::activeWindow();
        return names.count(a) ? a : nullptr;
    }
    std::string Fail(const std::string& what) const { return what + "\nsteps:\n" + log.str(); }

    void Open() {
        pw.OpenSample();
        FileDialogResult again;
        again.paths = {pw.dir.filePath(QStringLiteral("sample.kvx")).toStdString()};
        pw.dialogs.results.push_back(again);
        main = pw.main;
        main->Item("objopen")->trigger(); // a second copy: two objects to choose between
        QTest::mouseClick(main->krog[1], Qt::LeftButton);
        pw.Show<Tloris>("tloris");
        pw.Show<Tloris>("profil");
        pw.Show<Iprofil>("iprofil");
        main->Item("objvnos")->trigger();
        // One object is edited in one entry window at a time: the points of the second copy.
        QTest::mouseClick(main->krog[2], Qt::LeftButton);
        main->Item("mnutocke")->trigger();
        QTest::mouseClick(main->krog[1], Qt::LeftButton);
        Refresh();
        QVERIFY(plan && profile && ext && vnos && vnostock);
        plan->findChild<QAction*>(QStringLiteral("mnumreza"))->trigger();
        Refresh();
        QVERIFY(grid);
        testing::PublishGround(pw.ws);
        grid->RefreshAll();
        if (Chance(0.5)) {
            // "Tloris - marioneta": the plan follows the extended profile's selection.
            ext->Item("mnuklictloris")->trigger();
            KeepOffTheRealClock(ext->Timer1);
            log << "  the plan follows the extended profile\n";
        }
        Flush();
        landing->windows.clear();
        for (const char* name : {"plan", "profile", "extended", "shots", "points", "grid"}) {
            const int m = Pick(10);
            mannerOf[name] = m < 6 ? Manner::Answers : m < 8 ? Manner::NoFocus : Manner::Minimised;
            log << "  " << name
                << (mannerOf[name] == Manner::Answers   ? " answers"
                    : mannerOf[name] == Manner::NoFocus ? " takes no focus"
                                                        : " is kept minimised")
                << "\n";
        }
        mannerOf["main"] = Manner::Answers;
        WindowHost::SetRequester([this](QWidget* w) { Requested(w); });
        MakeActive(main);
        Flush();
        truthIn = main;
        entered = main;
        WindowHost::SetJournal([this](QWidget* w, char step) { Journal(w, step); });
    }

    std::vector<QTimer*> LinkTimers() const {
        return {plan ? plan->Timer1 : nullptr, profile ? profile->Timer1 : nullptr, ext ? ext->Timer1 : nullptr};
    }

    void Refresh() {
        plan = qobject_cast<Tloris*>(main->Window("tloris"));
        profile = qobject_cast<Tloris*>(main->Window("profil"));
        ext = qobject_cast<Iprofil*>(main->Window("iprofil"));
        vnos = qobject_cast<Vnos*>(main->Window("vnos"));
        vnostock = qobject_cast<Vnostock*>(main->Window("vnostock"));
        grid = qobject_cast<Mreza*>(main->Window("mreza"));
        for (QTimer* t : LinkTimers()) KeepOffTheRealClock(t);
        windows = {main};
        names = {{main, "main"}};
        const std::pair<QWidget*, const char*> loaded[] = {{plan, "plan"},       {profile, "profile"},
                                                           {ext, "extended"},    {vnos, "shots"},
                                                           {vnostock, "points"}, {grid, "grid"}};
        for (const auto& [w, name] : loaded)
            if (w) {
                windows.push_back(w);
                names[w] = name;
            }
        if (grid && countedModel != grid->model) {
            countedModel = grid->model;
            QObject::connect(grid->model, &QAbstractItemModel::modelReset, grid, [this] {
                ++gridRebuilds;
                log << "    the grid's table is rebuilt\n";
            });
        }
    }

    ~Sequence() {
        // Keys still held go where they belong before the windows go.
        now += 10 * UserWindowModel::kRequestLifeMs;
        WindowHost::TimePassed();
        Flush();
        WindowHost::SetRequester(nullptr);
        WindowHost::SetJournal(nullptr);
    }

    Seen Look() const {
        Seen s;
        s.windows["main"] = {pw.ws.store.currentobject};
        for (Tloris* v : {plan.data(), profile.data()})
            if (v && v->isVisible())
                s.windows[Name(v)] = {v->view.obizbor, v->view.izbor, v->view.checks.izbor ? 1 : 0};
        if (ext && ext->isVisible()) s.windows["extended"] = {ext->model.obizbor, ext->model.izbor};
        if (vnos && vnos->isVisible()) s.windows["shots"] = {pw.ws.shotEntry.ime, vnos->Row(), vnos->Col()};
        if (vnostock && vnostock->isVisible())
            s.windows["points"] = {pw.ws.coordEntry.ime, vnostock->Row(), vnostock->Col(),
                                   CellRow(vnostock->tabela2), CellCol(vnostock->tabela2)};
        if (grid && grid->isVisible()) s.windows["grid"] = {CellRow(grid->tabela), CellCol(grid->tabela)};
        return s;
    }

    // ---- the simulated window system --------------------------------------------------------------

    void MakeActive(QWidget* w) {
        MakeActiveNow(w);
        knownKeyboard = w;
    }

    void Requested(QWidget* w) {
        ++requestsThisStep;
        asked.push_back({w, now, false});
        Refresh();
        const Manner m = manner(w);
        log << "    the program asks for " << Name(w);
        if (m != Manner::Answers) {
            log << ", kept\n";
            return;
        }
        const int how = Pick(4);
        const qint64 delay = how == 0   ? Pick(int(kAnswer))
                             : how == 1 ? kAnswer + Pick(2000)
                             : how == 2 ? UserWindowModel::kRequestLifeMs + 100 + Pick(1000)
                                        : -1;
        if (delay < 0) {
            log << ", never answered\n";
            return;
        }
        log << ", answered after " << delay << " ms\n";
        answers.push_back({w, now + delay});
    }

    // The window manager makes `w` active by itself or at the user's switch (not an answer).
    // The window manager makes `w` active: the answer to a request of the program's while one is on its
    // way (the program cannot tell it from the user's switch to the same window), or its own move,
    // which what the program asked before does not outlast.
    void WindowManagerMoves(QWidget* w) {
        Forget();
        const auto answered =
            std::find_if(asked.begin(), asked.end(), [&](const Asked& x) { return x.w == w; });
        if (answered != asked.end())
            asked.erase(asked.begin(), answered + 1);
        else
            for (Asked& a : asked) a.overtaken = true;
        MakeActive(w);
        Flush();
        truthIn = w;
    }

    void Journal(QWidget* w, char step) {
        log << "    "
            << (step == 'L'   ? "leaves "
                : step == 'A' ? "activates "
                              : "returns to ")
            << Name(w) << "\n";
        if (!journalFault.empty()) return;
        if (step == 'L') {
            if (w != entered)
                journalFault = std::string("left ") + Name(w) + " while " + Name(entered) + " was served";
            else if (leftSinceEntered)
                journalFault = std::string("left ") + Name(w) + " twice";
            leftSinceEntered = true;
            if (typed.box && typed.window == w) typed.left = true;
            return;
        }
        if (entered && w != entered && !leftSinceEntered)
            journalFault = std::string(Name(w)) + " activated before " + Name(entered) + " was left";
        // The value typed into the box of the window left is taken before this activation.
        if (typed.box && typed.window != w && typed.left && journalFault.empty()) {
            // Taken: stored, or refused (the box shows the stored value again, with a message).
            std::string now;
            if (typed.window == main)
                now = typed.box->text().toStdString() != typed.value ? typed.value
                                                                     : pw.ws.store.object(typed.object).fixx;
            else if (grid)
                now = std::to_string(grid->model->rowCount());
            ++valuesChecked;
            if (now != typed.value)
                journalFault = std::string("the value typed in ") + Name(typed.window) + " (" + typed.value +
                               ") not taken before " + Name(w) + "'s activation: " + now;
            typed = {};
        }
        entered = w;
        leftSinceEntered = false;
    }

    // ---- the user ---------------------------------------------------------------------------------

    // Where a key typed now belongs: straight after the program's last request, before the window
    // manager has answered it, the window asked for; otherwise the window with the keyboard.
    // Requests the window system answers no longer.
    void Forget() {
        std::erase_if(asked, [this](const Asked& a) {
            return !a.w || now - a.at > (a.overtaken ? kAnswer : UserWindowModel::kRequestLifeMs);
        });
    }

    QWidget* KeyBelongs(QWidget* keyboard) {
        Forget();
        // Only while the window asked for is the one the program served last: a window the program
        // showed since (a follower handing the keyboard back) has the keys where the keyboard is.
        if (asked.empty() || asked.back().overtaken || keyboard != truthIn || asked.back().w == keyboard ||
            asked.back().w != entered)
            return keyboard;
        const qint64 since = lastHeld >= asked.back().at ? lastHeld : asked.back().at;
        return now - since <= kTypeAhead ? asked.back().w.data() : keyboard;
    }

    void Key(Qt::Key key) {
        QWidget* k = Keyboard();
        if (!k) return;
        QWidget* belongs = KeyBelongs(k);
        // An F key held for the window asked for would ask for a window in turn as it is delivered, at
        // the user's next move; the model's own test follows that route, here held keys are probes.
        if (belongs != k) key = kProbe;
        log << now << ": " << (key == kProbe ? "a key" : "F" + std::to_string(key - Qt::Key_F1 + 1)) << " in "
            << Name(k) << (belongs != k ? std::string(", belongs to ") + Name(belongs) : std::string())
            << "\n";
        if (belongs != k) {
            lastHeld = now;
            ++keysHeld;
        }
        if (key == kProbe) {
            expectedLanding.push_back(belongs);
            heldIn.push_back(k);
        }
        if (belongs == k) {
            for (Asked& a : asked) a.overtaken = true;
            truthIn = k;
        }
        QWidget* target = k->focusWidget() ? k->focusWidget() : k;
        QTest::keyClick(target, key);
    }

    void Click() {
        QWidget* w = windows[static_cast<std::size_t>(Pick(int(windows.size())))];
        if (!w->isVisible() || manner(w) == Manner::Minimised) return;
        log << now << ": a click in " << Name(w) << "\n";
        for (Asked& a : asked) a.overtaken = true;
        truthIn = w;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(1, 1));
        if (manner(w) != Manner::NoFocus && Keyboard() != w) WindowManagerMoves(w);
    }

    void Switch() {
        QWidget* w = windows[static_cast<std::size_t>(Pick(int(windows.size())))];
        if (!w->isVisible() || manner(w) == Manner::NoFocus || Keyboard() == w) return;
        log << now << ": the user switches to " << Name(w) << "\n";
        WindowManagerMoves(w);
    }

    void CloseRequest() {
        QWidget* w = windows[1 + static_cast<std::size_t>(Pick(int(windows.size()) - 1))];
        if (!w->isVisible()) return;
        const bool ok = Chance(0.5);
        log << now << ": the window system closes " << Name(w)
            << (ok ? "" : ", any question answered Prekliči") << "\n";
        pw.prompter.answers.push_back(ok ? kAnswerOk : kAnswerCancel);
        const bool hadKeyboard = Keyboard() == w;
        const QPointer<QWidget> closing = w;
        for (Asked& a : asked) a.overtaken = true;
        testing::WindowSystemCloses(w);
        pw.prompter.answers.clear();
        Flush();
        Refresh();
        if ((!closing || !closing->isVisible()) && hadKeyboard) {
            // The window manager gives the keyboard to another window.
            for (QWidget* o : windows)
                if (o->isVisible() && manner(o) == Manner::Answers) {
                    log << "    the keyboard goes to " << Name(o) << "\n";
                    WindowManagerMoves(o);
                    break;
                }
        }
    }

    void TypeIntoBox() {
        QWidget* k = Keyboard();
        QLineEdit* box = k == main ? main->legaa : grid && k == grid ? grid->vrstice : nullptr;
        if (!box || !box->isEnabled()) return;
        const std::string value = k == main ? std::to_string(100 + Pick(900)) : std::to_string(2 + Pick(8));
        log << now << ": types " << value << " into a box of " << Name(k) << "\n";
        QTest::mouseClick(box, Qt::LeftButton);
        for (Asked& a : asked) a.overtaken = true;
        truthIn = k;
        if (!box->hasFocus()) return;
        box->selectAll();
        QTest::keyClicks(box, QString::fromStdString(value));
        if (box->text().toStdString() == value) typed = {box, k, pw.ws.store.currentobject, value, false};
    }

    // The user chooses what to act on: another object in the extended profile (Tab), or another row in
    // the main window.
    void Choose() {
        QWidget* k = Keyboard();
        if (!k || KeyBelongs(k) != k) return;
        if (k == ext) {
            log << now << ": Tab in extended\n";
            QTest::keyClick(ext->centralWidget(), Qt::Key_Tab);
            // The pointer over the drawing takes a follower's hand-back out.
            if (QWidget* drawing = ext->findChild<QWidget*>(QStringLiteral("slika"))) {
                QTest::mouseMove(drawing, drawing->rect().center());
                QTest::mouseMove(drawing, drawing->rect().center() + QPoint(3, 3));
            }
        } else if (k == main) {
            const int row = 1 + Pick(2);
            log << now << ": row " << row << " in main\n";
            QTest::mouseClick(main->krog[static_cast<std::size_t>(row)], Qt::LeftButton);
        } else {
            return;
        }
        for (Asked& a : asked) a.overtaken = true;
        truthIn = k;
    }

    void TimePasses() {
        const qint64 before = now;
        now += Chance(0.5) ? 1 + Pick(150) : 1 + Pick(1500);
        WindowHost::TimePassed();
        Flush();
        if ((now - start) / kLinkTickMs != (before - start) / kLinkTickMs) {
            Refresh();
            for (QTimer* t : LinkTimers())
                if (t && t->isActive()) {
                    log << now << ": " << Name(t->parent() ? static_cast<QWidget*>(t->parent()) : nullptr)
                        << "'s link timer ticks\n";
                    Tick(t);
                }
            Flush();
        }
        std::vector<Answer> due;
        std::erase_if(answers, [&](const Answer& a) {
            if (a.due > now) return false;
            due.push_back(a);
            return true;
        });
        for (const Answer& a : due) {
            if (!a.w || !a.w->isVisible() || Keyboard() == a.w) continue;
            log << now << ": the window manager answers " << Name(a.w) << "\n";
            WindowManagerMoves(a.w);
        }
    }

    // One step; false with `why` when an invariant broke.
    bool Step(std::string& why) {
        Refresh();
        const Seen before = Look();
        QWidget* userWasIn = truthIn;
        requestsThisStep = 0;
        const std::size_t landedBefore = landing->windows.size();
        const int rebuiltBefore = gridRebuilds;
        bool probe = false;
        const int what = Pick(100);
        if (what < 30) {
            probe = true;
            Key(kProbe);
        } else if (what < 45) {
            Key(Qt::Key(Qt::Key_F1 + Pick(5)));
        } else if (what < 57) {
            Click();
        } else if (what < 65) {
            Switch();
        } else if (what < 71) {
            CloseRequest();
        } else if (what < 76) {
            TypeIntoBox();
        } else if (what < 82) {
            Choose();
        } else {
            TimePasses();
        }
        Flush();
        Refresh();
        // A window shown again takes the keyboard at once: the window system's answer to the request.
        if (QWidget* k = Keyboard(); k && k != knownKeyboard) {
            log << "    the window system gives " << Name(k) << " the keyboard\n";
            std::erase_if(asked, [k](const Asked& a) { return a.w == k; });
            std::erase_if(answers, [k](const Answer& a) { return a.w == k; });
            truthIn = k;
            knownKeyboard = k;
        }
        if (!journalFault.empty()) {
            why = journalFault;
            return false;
        }
        // One step leaves the grid window once at most: its row box rebuilds the table once.
        if (gridRebuilds - rebuiltBefore > 1) {
            why = "the grid's row box left " + std::to_string(gridRebuilds - rebuiltBefore) +
                  " times in one step";
            return false;
        }
        // Every probe key that has landed landed where it belongs, in order.
        const std::vector<QPointer<QWidget>>& landed = landing->windows;
        if (landed.size() > expectedLanding.size()) {
            why = "a key landed that was never typed:";
            for (QWidget* w : landed) why += std::string(" ") + Name(w);
            why += " landed; typed for";
            for (QWidget* w : expectedLanding) why += std::string(" ") + Name(w);
            return false;
        }
        for (std::size_t i = 0; i < landed.size(); ++i)
            if (landed[i] != expectedLanding[i]) {
                why = std::string("a key landed in ") + Name(landed[i]) + ", not in " +
                      Name(expectedLanding[i]);
                return false;
            }
        // A key not yet landed is held for the window asked for, within its time.
        for (std::size_t i = landed.size(); i < expectedLanding.size(); ++i)
            if (expectedLanding[i] == heldIn[i] || now - lastHeld > kTypeAhead) {
                why = std::string("a key for ") + Name(expectedLanding[i]) + " held past its time";
                return false;
            }
        // The user went on in the window they never left: nothing they see changed.
        QWidget* k = Keyboard();
        const bool inputThere = probe && k == userWasIn && landed.size() > landedBefore && landed.back() == k;
        if (inputThere && requestsThisStep == 0) {
            ++returnsChecked;
            const Seen after = Look();
            if (!(after == before)) {
                why = std::string("going on in ") + Name(k) + " changed what the user sees:\n  before " +
                      before.Describe() + "\n  after  " + after.Describe();
                return false;
            }
        }
        return true;
    }
};

} // namespace

class WindowSequencesTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void invariantsHoldOverRandomSequences();
};

void WindowSequencesTest::initTestCase() {
    // Before any window of the program: the program's own filter, installed with its first window,
    // sees the user's input first.
    landing = new Landing;
    qApp->installEventFilter(landing);
    // Every request the host notes, from the first window shown on, is on the sequences' clock: the
    // real one would make the host's times depend on how long the run has taken.
    WindowHost::SetClock([] { return clockAt; });
}

void WindowSequencesTest::invariantsHoldOverRandomSequences() {
    const QByteArray only = qgetenv("VOTLINARJI_SEQUENCE_SEED");
    const unsigned first = only.isEmpty() ? 1 : only.toUInt();
    const unsigned last = only.isEmpty() ? kSequences : first;
    for (unsigned seed = first; seed <= last; ++seed) {
        Sequence s(seed);
        s.Open();
        if (QTest::currentTestFailed()) return;
        for (int step = 0; step < kSteps; ++step) {
            std::string why;
            if (!s.Step(why)) {
                QFAIL(qPrintable(QString::fromStdString(s.Fail(
                    why + "\n(reproduce with VOTLINARJI_SEQUENCE_SEED=" + std::to_string(seed) + ")"))));
            }
        }
    }
    qInfo("returns checked %d, keys held %d, typed values checked %d", returnsChecked, keysHeld,
          valuesChecked);
    if (only.isEmpty()) QVERIFY(returnsChecked > 0 && keysHeld > 0 && valuesChecked > 0);
}

QTEST_MAIN(WindowSequencesTest)
#include "window_sequences_test.moc"
