// Seeded random sequences over the program's real windows, joined as main() joins them, with a
// simulated window system in place of the real one: the user's keys (where the window system has the
// keyboard) and clicks in any window, the program's requests (F1-F5), the window manager's answers (at
// once, late, after the request's life, never: a window kept minimised or taking no focus), the user's
// switches through the window manager, close requests answered either way, values typed into boxes, a
// comment typed a key at a time, F9 and Space in the extended profile, a shot's note typed in the shot
// entry; and the program's own shows: the views' links on their timers (a driver shows its follower,
// which hands back to it) and the views following the shot entry's edits.
//
// The oracle states what the user sees, not how the program decides it:
// - the user is in the window they last clicked, switched to or typed in, or asked for with F1-F5, as
//   the window system answers them; a window the program maps (shown for the first time or again after
//   it was closed, on its own or asked for) or shows on its own never takes the keyboard from them. A
//   key lands where the user is, or, typed straight after F1-F5 before the window asked for has come up,
//   in the window asked for;
// - the stored data (every object as the project file stores it, with the flips the extended profile
//   holds) is what the user's own input alone gives: every key of a comment in the comment; F9 the shot
//   the extended profile shows selected turned the other way, and every shot of the drawn objects stored
//   the way it is drawn (the flip byte of its switch record); a value typed into a box that value whole;
//   a Space the selected shot laid on the next place the window offers it, stated before the key: the
//   group naming the shot and the shot it meets there written after its object's manual groups, or the
//   group that laid it where it lies taken back, or nothing moved where the window offers no move (or
//   refuses it, saying so), compared as the whole measures string; a shot's note the note typed; the
//   program's own shows change nothing.
// Beside it, after every step:
// - a window's leaving steps run once per departure, before the next window's activation, and a value
//   typed into a box of the window left is taken by then (once: the surface grid's row box rebuilds
//   its table once);
// - where the user goes on in the window they never left, nothing they see or act on changes (the
//   selection of every view, the current object, the current cell of every grid).
// A failure prints the seed and the steps that led to it.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "core/compute/measures.h"
#include "core/model/switches.h"
#include "core/text/letters.h"
#include "core/text/number.h"
#include "entry/shot_fields.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "layers/ui/mreza.h"
#include "platform/user_window_model.h"
#include "support/ground_grid.h"
#include "support/link_clock.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"
#include "support/window_system.h"
#include "views/extended/extended_model.h"
#include "views/extended/manual_move.h"

using namespace vl;

namespace {

constexpr unsigned kSequences = 150;
constexpr int kSteps = 60;
// How long after F1-F5 the user types before they can see whether the window asked for came up.
constexpr qint64 kTypeAhead = UserWindowModel::kTypeAheadMs;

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
int returnsChecked = 0, keysHeld = 0, valuesChecked = 0, ownShows = 0, ownShowsAway = 0, commentKeys = 0,
    flips = 0, moves = 0, movesTakenBack = 0, spacesStill = 0, notesStored = 0, onTheEditedObject = 0;
// The simulated clock, which the host reads from before the first window to after the last: it runs on
// from one sequence to the next, as a real one does, so what the host keeps of an earlier sequence
// never lies in a later one's future.
qint64 clockAt = 100000;

// The way the extended profile draws each shot of an object (indexed by shot, from 1), as the project
// file stores it: a shot drawn to the left has 1 in the flip byte (the third) of its switch record, one
// drawn to the right 2; a record that says something else is first filled to its 23 bytes with 255
// (nothing set). A record that already says so stays as it is.
void StoreFlipsAsDrawn(SurveyObject& o, const std::vector<double>& drawn) {
    for (int k = 1; k <= o.shotcount() && k < int(drawn.size()); ++k) {
        const double way = drawn[std::size_t(k)];
        if (way != extended::kFlipLeft && way != extended::kFlipRight) continue;
        const char code = way == extended::kFlipLeft ? 1 : 2;
        std::string& record = o.shot(k).shotswitches;
        if (record.size() >= std::size_t(kSwFlip) && record[kSwFlip - 1] == code) continue;
        if (record.size() < 23) record.resize(23, char(0xff));
        record[kSwFlip - 1] = code;
    }
}

// The manual placement groups of a measures string ("{placed|reference}..." before the first "_").
std::vector<std::string> ManualGroups(const std::string& measures) {
    const std::string e0 = measures.substr(0, measures.find('_'));
    std::vector<std::string> groups;
    for (std::size_t at = e0.find('{'); at != std::string::npos; at = e0.find('{', at + 1)) {
        const std::size_t end = e0.find('}', at);
        if (end == std::string::npos) break;
        groups.push_back(e0.substr(at + 1, end - at - 1));
    }
    return groups;
}

// The name a shot carries in a manual group: its two stations joined.
std::string GroupName(const Shot& k) {
    return k.shotfrom + std::string(kShotNameJoin) + k.shotto;
}

// A point's three coordinates as the program shows them.
std::array<std::string, 3> Shown(const extended::Point3& p) {
    return {text::PlainNumber(p.x), text::PlainNumber(p.y), text::PlainNumber(p.z)};
}

// What Space in the extended profile must do, stated before the key from what the window shows.
struct SpaceMove {
    std::string measures; // the object's whole measures string after the key
    std::string refusal;  // the message the window shows in place of the move ("" for none)
    std::string what;     // the move in words, for the steps and a fault
    bool stated = true;   // false: the measures before the key are no plain groups, and no move is known
    enum Kind { Nothing, Written, TakenBack, Refused } kind = Nothing;
};

// The move Space must make on shot `s` of object `o` (selected in the extended profile `ext`), whose
// stored measures are `measures`. The shot can be laid on the places the window offers: each a place
// where one of its ends lies on an end of another shot at the same station, in the order repeated
// presses walk them. It lies now at the first place whose from-end shows as its own from-end does,
// or at none. The next place in the walk (the first when it lies at the last or at none) is where
// Space lays it: a group naming the shot and the shot it meets there goes after the groups the
// measures hold, the rest of the measures staying; but where the shot lies at a place and the last
// group names it and the first shot its ends meet, that group (which laid it there) is taken back,
// and nothing else changes. A name holding "_", "{", "}" or "|" cannot be written: the window says
// so, and the measures stay. Nothing moves where the window marks no selection, or no tie of the
// shot apart (its loop seen closed), or offers no place.
//
// Two things are read from the window, as the user sees only their outcome: whether it marks a tie of
// the shot apart (HasApartTie), and the places it offers with the first shot the shot meets
// (ExtendedMoveCandidates: the ties of the stations in the window's list order, each laid on the other
// shot's unfolded end, and the window's marks). Stating them anew would copy the computation's tie
// rules. Where the shot lies (by the coordinates' shown text), the walk, the refusal and the string
// written are stated here, apart from the move's own code (ExtendedManualMove, ReplaceManualGroup).
SpaceMove ExpectedSpace(const Workspace& ws, const Iprofil& ext, int o, int s, const std::string& measures) {
    SpaceMove r{measures, {}, "nothing"};
    const extended::ExtendedModel& m = ext.model;
    if (!ext.view.checks.izbor || o < 1 || o > ws.store.objectcount() || o > m.objectcount() || s < 1 ||
        s > ws.store.object(o).shotcount() || s > m.object(o).shotcount() ||
        ws.store.object(o).shotstatus.find('2') == std::string::npos) {
        r.what = "nothing (no shot selected)";
        return r;
    }
    const SurveyObject& obj = ws.store.object(o);
    const std::string self = GroupName(obj.shot(s));
    if (!extended::HasApartTie(ws, m, o, s)) {
        r.what = "nothing (" + self + " has no tie apart)";
        return r;
    }
    const extended::MovePlaces offered = extended::ExtendedMoveCandidates(ws, m, o, s);
    const std::vector<extended::MovePlace>& places = offered.places;
    if (places.empty()) {
        r.what = "nothing (no place for " + self + ")";
        return r;
    }
    const std::array<std::string, 3> from = Shown(m.object(o).unfold[s].p1);
    std::size_t lies = places.size();
    for (std::size_t i = 0; i < places.size() && lies == places.size(); ++i)
        if (Shown(places[i].ends.p1) == from) lies = i;
    const std::size_t next = lies + 1 < places.size() ? lies + 1 : 0;
    const std::string label = GroupName(obj.shot(places[next].shot));
    std::ostringstream where;
    where << self << " lies at " << (lies < places.size() ? "place " + std::to_string(lies + 1) : "no place")
          << " of " << places.size() << ", the next is place " << next + 1 << " on " << label;
    const auto fits = [](const std::string& name) { return name.find_first_of("_{}|") == std::string::npos; };
    if (!fits(self) || !fits(label)) {
        r.refusal = "Premika ni mogoče zapisati: ime vizure " + (fits(self) ? label : self) +
                    " vsebuje znak _, {, } ali |.";
        if (ws.letters.plain()) r.refusal = text::StripDiacritics(r.refusal);
        r.what = "refused (" + where.str() + ")";
        r.kind = SpaceMove::Refused;
        return r;
    }
    const std::size_t cut = std::min(measures.find('_'), measures.size());
    const std::string rest = measures.substr(cut);
    std::vector<std::string> groups = ManualGroups(measures);
    std::string written;
    for (const std::string& g : groups) written += "{" + g + "}";
    if (written != measures.substr(0, cut) ||
        std::any_of(groups.begin(), groups.end(),
                    [](const std::string& g) { return g.empty() || g.find('{') != std::string::npos; })) {
        r.what = "unknown: the measures before the key hold other text than whole groups: " + measures;
        r.stated = false;
        return r;
    }
    const std::string present =
        self + "|" + (offered.reference > 0 ? GroupName(obj.shot(offered.reference)) : std::string());
    if (lies < places.size() && !groups.empty() && groups.back() == present) {
        groups.pop_back();
        r.kind = SpaceMove::TakenBack;
        r.what = "{" + present + "} taken back (" + where.str() + ")";
    } else {
        groups.push_back(self + "|" + label);
        r.kind = SpaceMove::Written;
        r.what = "{" + groups.back() + "} written (" + where.str() + ")";
    }
    r.measures.clear();
    for (const std::string& g : groups) r.measures += "{" + g + "}";
    r.measures += rest;
    return r;
}

// The stored data: every object as the project file stores it, with the flips the extended profile
// holds (and writes into the switch records as it is left) once one of them changed.
std::vector<SurveyObject> StoredObjects(const Workspace& ws, const Iprofil* ext) {
    std::vector<SurveyObject> out;
    for (int o = 1; o <= ws.store.objectcount(); ++o) {
        out.push_back(ws.store.object(o));
        if (ext && ext->model.flipsChanged && o <= ext->model.objectcount() && out.back().drawobject)
            StoreFlipsAsDrawn(out.back(), ext->model.object(o).preklop);
    }
    return out;
}

std::string Difference(const std::vector<SurveyObject>& stored, const std::vector<SurveyObject>& expected) {
    if (stored.size() != expected.size())
        return std::to_string(stored.size()) + " objects stored, " + std::to_string(expected.size()) +
               " expected";
    for (std::size_t o = 0; o < stored.size(); ++o) {
        const std::string a = testing::ProjectText(stored[o]), b = testing::ProjectText(expected[o]);
        if (a == b) continue;
        std::size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        // The line that differs, with its bytes in hexadecimal (switch records are bytes).
        const std::size_t from = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
        auto line = [from](const std::string& t) {
            std::string out;
            const std::size_t end = std::min(t.find('\r', from), t.size());
            char hex[4];
            for (std::size_t i = from; i < end; ++i) {
                const unsigned char c = static_cast<unsigned char>(t[i]);
                if (c >= 32 && c < 127) {
                    out += char(c);
                } else {
                    std::snprintf(hex, sizeof hex, "%02x", c);
                    out += std::string("<") + hex + ">";
                }
            }
            return out;
        };
        return "object " + std::to_string(o + 1) + ", line " +
               std::to_string(std::count(a.begin(), a.begin() + long(from), '\n') + 1) + ":\n  stored   " +
               line(a) + "\n  expected " + line(b);
    }
    return {};
}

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

    // ---- the user's side, kept by the oracle ----
    // The window the user is in, by what they did (a click, a switch, a key) and what the window manager
    // did at their side (its answer to their request, its own move after a close).
    QPointer<QWidget> userIn;
    // Where the window system's keyboard is by the user's side alone: moved by the user's clicks and
    // switches, the window manager's answers to the user's requests and its own moves, never by a
    // request the program made on its own.
    QPointer<QWidget> keyboard;
    // The user's last request (F1-F5): the window asked for, when, and where the user asked from; it
    // holds their keys until they move or can see where they are.
    struct UserAsked {
        QPointer<QWidget> w;
        QPointer<QWidget> from;
        qint64 at = 0;
        bool overtaken = true;
    } userAsked;
    qint64 lastHeld = -1;
    bool ownStep = false; // the program's own steps run (the clock and the link timers)

    // ---- the simulated window system ----
    QPointer<QWidget> knownKeyboard; // where the simulated window system has put the keyboard
    int requestsThisStep = 0;
    struct Answer {
        QPointer<QWidget> w;
        qint64 due;
        bool users; // the answer to a request of the user's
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
    // The comment box the user clicked and is typing into, a key at a time.
    struct Commenting {
        QPointer<QLineEdit> box;
        int object = 0;
    } commenting;
    // The shot entry's cell the user is typing a note into, and what they typed; the notes typed and not
    // yet stored (the entry window stores its grid where a view follows its edits).
    struct Noting {
        int row = 0;
        std::string text;
    } noting;
    std::map<int, std::string> notes;

    // The stored data the user's own input gives.
    std::vector<SurveyObject> expected;

    // The journal of the steps the program ran.
    QPointer<QWidget> entered;
    bool leftSinceEntered = false;
    std::string journalFault;
    std::string keyFault; // F9 or Space acting elsewhere than on the shot the user has selected, or a Space
                          // that did not make the move stated before it (or moved where none was due)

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
        // The views' links: the extended profile drives the plan or the profile, the plan may drive the
        // profile, and a view may follow the shot entry's edits.
        const int extDrives = Pick(3);
        if (extDrives > 0) {
            ext->Item(extDrives == 1 ? "mnuklictloris" : "mnuklicprofil")->trigger();
            log << "  the " << (extDrives == 1 ? "plan" : "profile") << " follows the extended profile\n";
        }
        if (Chance(0.4)) {
            plan->findChild<QAction*>(QStringLiteral("mnuklicprofil"))->trigger();
            log << "  the profile follows the plan\n";
        }
        if (Chance(0.5)) {
            const char* items[] = {"mnutloris", "mnuprofil", "mnuiprofil"};
            const int k = Pick(3);
            vnos->findChild<QAction*>(QString::fromLatin1(items[k]))->trigger();
            log << "  the "
                << (k == 0   ? "plan"
                    : k == 1 ? "profile"
                             : "extended profile")
                << " follows the shot entry\n";
        }
        Refresh();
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
        userIn = main;
        keyboard = main;
        entered = main;
        expected = StoredObjects(pw.ws, ext);
        WindowHost::SetJournal([this](QWidget* w, char step) { Journal(w, step); });
    }

    std::vector<QTimer*> LinkTimers() const {
        return {plan ? plan->Timer1 : nullptr, profile ? profile->Timer1 : nullptr,
                ext ? ext->Timer1 : nullptr};
    }

    void Refresh() {
        plan = qobject_cast<Tloris*>(main->Window("tloris"));
        profile = qobject_cast<Tloris*>(main->Window("profil"));
        ext = qobject_cast<Iprofil*>(main->Window("iprofil"));
        vnos = qobject_cast<Vnos*>(main->Window("vnos"));
        vnostock = qobject_cast<Vnostock*>(main->Window("vnostock"));
        grid = qobject_cast<Mreza*>(main->Window("mreza"));
        for (QTimer* t : LinkTimers()) testing::KeepOffTheRealClock(t);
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

    // The program asks the window system for `w`. The window manager answers every request alike; what
    // the program asks on its own (in the steps of its clock and links) is no request of the user's.
    void Requested(QWidget* w) {
        ++requestsThisStep;
        Refresh();
        const bool users = !ownStep;
        if (users) userAsked = {w, keyboard, now, false};
        const Manner m = manner(w);
        log << "    the program asks for " << Name(w) << (users ? "" : " on its own");
        if (m != Manner::Answers) {
            log << ", kept\n";
            return;
        }
        const int how = Pick(4);
        const qint64 delay = how == 0   ? Pick(int(UserWindowModel::kAnswerMs))
                             : how == 1 ? UserWindowModel::kAnswerMs + Pick(2000)
                             : how == 2 ? UserWindowModel::kRequestLifeMs + 100 + Pick(1000)
                                        : -1;
        if (delay < 0) {
            log << ", never answered\n";
            return;
        }
        log << ", answered after " << delay << " ms\n";
        answers.push_back({w, now + delay, users});
    }

    // The window manager makes `w` active: at the user's side (their switch, its answer to their
    // request, its own move after a close), or, `users` false, answering what the program asked on its
    // own.
    void WindowManagerMoves(QWidget* w, bool users = true) {
        MakeActive(w);
        Flush();
        if (!users) return;
        keyboard = w;
        userIn = w;
        userAsked.overtaken = userAsked.overtaken || userAsked.w != w;
    }

    void Journal(QWidget* w, char step) {
        log << "    "
            << (step == 'L'   ? "leaves "
                : step == 'A' ? "activates "
                : step == 'R' ? "returns to "
                              : "shows on its own ")
            << Name(w) << "\n";
        if (step == 'O') {
            ++ownShows;
            if (w != userIn) ++ownShowsAway;
            return;
        }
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
            // Stored whole, at a move of the user's side (the program's own shows take no box).
            if (typed.window == main && !ownStep && pw.ws.store.object(typed.object).fixx == typed.value)
                expected[std::size_t(typed.object - 1)].fixx = typed.value;
            typed = {};
        }
        entered = w;
        leftSinceEntered = false;
    }

    // ---- the user ---------------------------------------------------------------------------------

    // The user moves (a click, a switch, a close request, a key where they are): what they asked
    // before holds their keys no longer, and they stop typing into the boxes they left.
    void UserMoves(QWidget* to) {
        userAsked.overtaken = true;
        if (to != main) commenting = {};
        if (to != vnos) noting = {};
    }

    // Where a key the user types now belongs: straight after they asked for a window with F1-F5, before
    // the window system has given it the keyboard and before they moved, the window asked for; otherwise
    // the window they are in, where they put the keyboard.
    QWidget* KeyBelongs() const {
        if (userAsked.w && !userAsked.overtaken && keyboard == userAsked.from && keyboard != userAsked.w &&
            now - std::max(userAsked.at, lastHeld) <= kTypeAhead)
            return userAsked.w;
        return keyboard;
    }
    bool TypeAheadPending() const { return KeyBelongs() != keyboard; }

    // The user types `key` (with `text`) where the window system has the keyboard, as the window system
    // delivers it: to the window, whose control with the focus as the key arrives takes it.
    void Type(Qt::Key key, const QString& text = {}) {
        QWidget* k = Keyboard();
        if (!k || !k->windowHandle()) return;
        if (text.isEmpty())
            QTest::keyClick(k->windowHandle(), key);
        else
            QTest::sendKeyEvent(QTest::Click, k->windowHandle(), key, text, Qt::NoModifier);
    }

    void Key(Qt::Key key) {
        QWidget* k = Keyboard();
        if (!k) return;
        QWidget* belongs = KeyBelongs();
        // An F key held for the window asked for would ask for a window in turn as it is delivered, at
        // the user's next move; the model's own test follows that route, here held keys are probes. So
        // is a key that the window system has elsewhere than where the user is: it is sure to fail.
        if (belongs != k) key = kProbe;
        log << now << ": " << (key == kProbe ? "a key" : "F" + std::to_string(key - Qt::Key_F1 + 1)) << " in "
            << Name(k) << (belongs != k ? std::string(", belongs to ") + Name(belongs) : std::string())
            << "\n";
        if (TypeAheadPending()) {
            lastHeld = now;
            ++keysHeld;
        }
        if (key == kProbe) {
            expectedLanding.push_back(belongs);
            heldIn.push_back(k);
        }
        if (belongs == keyboard) {
            UserMoves(keyboard);
            userIn = keyboard;
        }
        Type(key);
    }

    void Click() {
        QWidget* w = windows[static_cast<std::size_t>(Pick(int(windows.size())))];
        if (!w->isVisible() || manner(w) == Manner::Minimised) return;
        log << now << ": a click in " << Name(w) << "\n";
        UserMoves(w);
        userIn = w;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(1, 1));
        if (manner(w) != Manner::NoFocus && Keyboard() != w)
            WindowManagerMoves(w);
        else if (manner(w) != Manner::NoFocus)
            keyboard = w;
    }

    void Switch() {
        QWidget* w = windows[static_cast<std::size_t>(Pick(int(windows.size())))];
        if (!w->isVisible() || manner(w) == Manner::NoFocus || Keyboard() == w) return;
        log << now << ": the user switches to " << Name(w) << "\n";
        UserMoves(w);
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
        userAsked.overtaken = true;
        if (w == vnos) noting = {};
        testing::WindowSystemCloses(w);
        pw.prompter.answers.clear();
        Flush();
        Refresh();
        knownKeyboard = Keyboard(); // where the window system puts the keyboard as the window goes
        if (!vnos || !vnos->isVisible()) notes.clear(); // closed with its edits, as the user answered
        if ((!closing || !closing->isVisible()) && hadKeyboard) {
            // The window manager gives the keyboard to another window.
            for (QWidget* o : windows)
                if (o->isVisible() && manner(o) == Manner::Answers) {
                    log << "    the keyboard goes to " << Name(o) << "\n";
                    UserMoves(o);
                    WindowManagerMoves(o);
                    break;
                }
        }
    }

    void TypeIntoBox() {
        QWidget* k = Keyboard();
        if (!k || k != keyboard || TypeAheadPending()) return;
        QLineEdit* box = k == main ? main->legaa : grid && k == grid ? grid->vrstice : nullptr;
        if (!box || !box->isEnabled()) return;
        const std::string value = k == main ? std::to_string(100 + Pick(900)) : std::to_string(2 + Pick(8));
        log << now << ": types " << value << " into a box of " << Name(k) << "\n";
        QTest::mouseClick(box, Qt::LeftButton);
        UserMoves(k);
        commenting = {};
        userIn = k;
        if (!box->hasFocus()) return;
        box->selectAll();
        QTest::keyClicks(box, QString::fromStdString(value));
        if (box->text().toStdString() == value) typed = {box, k, pw.ws.store.currentobject, value, false};
    }

    // The user clicks a comment box of the main window and goes to its end, to type into it a key at a
    // time.
    void StartComment() {
        if (Keyboard() != main || keyboard != main || TypeAheadPending()) return;
        const int row = 1 + Pick(2);
        QLineEdit* box = main->komentar[static_cast<std::size_t>(row)];
        log << now << ": clicks row " << row << "'s comment\n";
        UserMoves(main);
        userIn = main;
        QTest::mouseClick(box, Qt::LeftButton);
        if (!box->hasFocus()) return;
        Type(Qt::Key_End);
        commenting = {box, row};
    }

    // A key of the comment: a digit or a space, where the window system has the keyboard.
    void CommentKey() {
        if (!commenting.box || keyboard != main || Keyboard() != main || TypeAheadPending()) return;
        const char c = Chance(0.25) ? ' ' : char('0' + Pick(10));
        log << now << ": types '" << c << "' into the comment\n";
        ++commentKeys;
        expected[std::size_t(commenting.object - 1)].objectcomment += c;
        Type(c == ' ' ? Qt::Key_Space : Qt::Key(Qt::Key_0 + (c - '0')), QString(QChar(c)));
    }

    // F9 or Space, in the extended profile where the user is in it, on any object, the one the shot entry
    // edits included: its commits keep what the extended profile wrote meanwhile.
    void ExtendedKey() {
        if (!ext || keyboard != ext || Keyboard() != ext || TypeAheadPending()) return;
        const bool flip = Chance(0.6);
        if (!flip && Chance(0.7)) {
            // The user chooses a shot whose loop they see open ("Izberi vizuro"): in the sample as opened,
            // shots 4, 5 and 9 have their misclosure apart.
            // The menu is the window's own: the click that opens it is the user's input in the window.
            const int shot = std::array{4, 5, 9}[std::size_t(Pick(3))];
            log << now << ": chooses shot " << shot << " in extended\n";
            UserMoves(ext);
            userIn = ext;
            QTest::mouseClick(ext, Qt::LeftButton, {}, QPoint(1, 1));
            pw.prompter.inputs.push_back(std::to_string(shot));
            ext->Item("mnuskoci")->trigger();
            pw.prompter.inputs.clear();
            if (ext->model.izbor != shot)
                keyFault = "shot " + std::to_string(shot) + " chosen in extended, shot " +
                           std::to_string(ext->model.izbor) + " selected";
        }
        // The flips the window holds before the key, and the shot it shows selected: the one the user
        // has before them as they press the key (just chosen, or as they saw it when they last looked).
        std::vector<std::vector<double>> held;
        for (int k = 1; k <= ext->model.objectcount(); ++k) held.push_back(ext->model.object(k).preklop);
        const int o = ext->model.obizbor, s = ext->model.izbor;
        // What Space must do, from what the window shows as the user presses it.
        const bool stated = !flip && o >= 1 && o <= int(expected.size());
        const SpaceMove must =
            stated ? ExpectedSpace(pw.ws, *ext, o, s, expected[std::size_t(o - 1)].ukrep) : SpaceMove{};
        const std::size_t shownBefore = pw.prompter.shown.size();
        UserMoves(ext);
        userIn = ext;
        Type(flip ? Qt::Key_F9 : Qt::Key_Space, flip ? QString() : QStringLiteral(" "));
        if (ext && (ext->model.obizbor != o || ext->model.izbor != s))
            keyFault = std::string(flip ? "F9" : "Space") + " moved the selection from object " +
                       std::to_string(o) + "'s shot " + std::to_string(s) + " to object " +
                       std::to_string(ext->model.obizbor) + "'s shot " + std::to_string(ext->model.izbor);
        if (pw.ws.shotEntry.open && pw.ws.shotEntry.ime == o) ++onTheEditedObject;
        log << now << ": " << (flip ? "F9" : "Space") << " in extended on object " << o << "'s shot " << s
            << (stated ? ", must move " + must.what : std::string()) << "\n";
        if (flip && o >= 1 && o <= int(held.size()) && s >= 1 && s < int(held[std::size_t(o - 1)].size()) &&
            o <= int(expected.size()) && pw.ws.store.object(o).shotstatus.find('2') != std::string::npos) {
            // The selected shot, and it alone, turns the other way: drawn to the left, it is drawn to the
            // right; drawn any other way, to the left. Flips are survey data: the way every shot is drawn
            // goes into the switch records once one changed.
            ++flips;
            for (int k = 1; k <= std::min(int(expected.size()), int(held.size())); ++k) {
                std::vector<double> drawn = held[std::size_t(k - 1)];
                if (k == o)
                    drawn[std::size_t(s)] = drawn[std::size_t(s)] == extended::kFlipLeft
                                                ? extended::kFlipRight
                                                : extended::kFlipLeft;
                if (expected[std::size_t(k - 1)].drawobject)
                    StoreFlipsAsDrawn(expected[std::size_t(k - 1)], drawn);
            }
        }
        if (stated) {
            // The selected shot's misclosure moves as stated, or nothing moves: the whole measures
            // string is compared, and nothing else changes (checked whole after the step).
            SurveyObject& e = expected[std::size_t(o - 1)];
            const std::string& now = pw.ws.store.object(o).ukrep;
            std::vector<std::string> said;
            for (std::size_t i = shownBefore; i < pw.prompter.shown.size(); ++i)
                if (pw.prompter.shown[i].title == "Nesklenjenosti") said.push_back(pw.prompter.shown[i].text);
            const std::vector<std::string> mustSay =
                must.refusal.empty() ? std::vector<std::string>() : std::vector<std::string>{must.refusal};
            std::string fault;
            if (!must.stated)
                fault = must.what;
            else if (now != must.measures)
                fault = "the measures are " + now + ", not " + must.measures + " (" + must.what + ")";
            else if (said != mustSay)
                fault = std::string(must.refusal.empty() ? "a refusal shown: " + said[0]
                                                         : "the refusal not shown: " + must.refusal) +
                        " (" + must.what + ")";
            if (!fault.empty()) {
                keyFault =
                    "Space on object " + std::to_string(o) + "'s shot " + std::to_string(s) + ": " + fault;
                return;
            }
            if (must.kind == SpaceMove::Written)
                ++moves;
            else if (must.kind == SpaceMove::TakenBack)
                ++movesTakenBack;
            else
                ++spacesStill;
            e.ukrep = must.measures;
        }
    }

    // In the shot entry: a click on a row's note cell, a note typed a key at a time, and Down, which
    // commits the grid where a view follows the window's edits.
    void NoteKey() {
        if (!vnos || !vnos->isVisible() || keyboard != vnos || Keyboard() != vnos || TypeAheadPending())
            return;
        const int noteColumn = vnos->red[entry::kNote];
        if (!noting.row || Chance(0.3)) {
            if (noting.row) {
                log << now << ": Down in shots\n";
                Type(Qt::Key_Down);
                noting = {};
                return;
            }
            const int row = 1 + Pick(5);
            log << now << ": clicks row " << row << "'s note in shots\n";
            UserMoves(vnos);
            userIn = vnos;
            vnos->tabela->setFocus();
            // A click on the cell the grid already has current enters nothing: the keys typed next go on
            // after the text the cell shows. Entering another cell, the first key replaces its text.
            const bool current = vnos->Row() == row && vnos->Col() == noteColumn;
            vnos->SetCurrentCell(row, noteColumn);
            noting = {row, current ? vnos->grid.Text(row, entry::kNote) : std::string()};
            return;
        }
        const char c = char('a' + Pick(26));
        log << now << ": types '" << c << "' into the note\n";
        noting.text += c;
        notes[noting.row] = noting.text;
        Type(Qt::Key(Qt::Key_A + (c - 'a')), QString(QChar(c)));
    }

    // The user chooses what to act on: another object in the extended profile (Tab), or another row in
    // the main window.
    void Choose() {
        QWidget* k = Keyboard();
        if (!k || k != keyboard || TypeAheadPending()) return;
        if (k == ext) {
            log << now << ": Tab in extended\n";
            Type(Qt::Key_Tab);
            // The pointer over the drawing takes a follower's hand-back out.
            if (QWidget* drawing = ext->findChild<QWidget*>(QStringLiteral("slika"))) {
                QTest::mouseMove(drawing, drawing->rect().center());
                QTest::mouseMove(drawing, drawing->rect().center() + QPoint(3, 3));
            }
        } else if (k == main) {
            const int row = 1 + Pick(2);
            log << now << ": row " << row << " in main\n";
            QTest::mouseClick(main->krog[static_cast<std::size_t>(row)], Qt::LeftButton);
            commenting = {}; // the click took the user out of the comment box
        } else {
            return;
        }
        UserMoves(k);
        userIn = k;
    }

    // The program's own steps: the clock moves, held keys whose time is up go where they belong, the
    // views' links tick, the window manager answers. The links' shows change no stored data.
    bool TimePasses(std::string& why) {
        const qint64 before = now;
        now += Chance(0.5) ? 1 + Pick(150) : 1 + Pick(1500);
        ownStep = true;
        WindowHost::TimePassed();
        Flush();
        if ((now - start) / kLinkTickMs != (before - start) / kLinkTickMs) {
            Refresh();
            for (QTimer* t : LinkTimers())
                if (t && t->isActive()) {
                    log << now << ": " << Name(t->parent() ? static_cast<QWidget*>(t->parent()) : nullptr)
                        << "'s link timer ticks\n";
                    testing::TickNow(t);
                    Flush();
                    Refresh();
                    const std::string d = Difference(StoredObjects(pw.ws, ext), expected);
                    if (!d.empty()) {
                        ownStep = false;
                        why = "the link's show changed the stored data: " + d;
                        return false;
                    }
                }
        }
        ownStep = false;
        std::vector<Answer> due;
        std::erase_if(answers, [&](const Answer& a) {
            if (a.due > now) return false;
            due.push_back(a);
            return true;
        });
        for (const Answer& a : due) {
            if (!a.w || !a.w->isVisible() || Keyboard() == a.w) continue;
            log << now << ": the window manager answers " << Name(a.w)
                << (a.users ? "" : " (asked on its own)") << "\n";
            WindowManagerMoves(a.w, a.users);
        }
        return true;
    }

    // One step; false with `why` when an invariant broke.
    bool Step(std::string& why) {
        Refresh();
        const Seen before = Look();
        QWidget* userWasIn = userIn;
        requestsThisStep = 0;
        const std::size_t landedBefore = landing->windows.size();
        const int rebuiltBefore = gridRebuilds;
        bool probe = false;
        bool ownShowsStep = false;
        std::set<QWidget*> visibleBefore;
        for (QWidget* w : windows)
            if (w->isVisible()) visibleBefore.insert(w);
        // Where the user types, the window system has the keyboard: the program took it from them
        // otherwise.
        if (QWidget* k = Keyboard(); k && keyboard && k != keyboard) {
            why = std::string("the keyboard is in ") + Name(k) + ", the user in " + Name(keyboard) +
                  ": a window the program showed on its own took it";
            return false;
        }
        const int what = Pick(100);
        if (what < 24) {
            probe = true;
            Key(kProbe);
        } else if (what < 34) {
            Key(Qt::Key(Qt::Key_F1 + Pick(5)));
        } else if (what < 44) {
            Click();
        } else if (what < 50) {
            Switch();
        } else if (what < 55) {
            CloseRequest();
        } else if (what < 59) {
            TypeIntoBox();
        } else if (what < 63) {
            Choose();
        } else if (what < 79) {
            // What the user types depends on where they are.
            if (keyboard == main)
                commenting.box&& Chance(0.85) ? CommentKey() : StartComment();
            else if (keyboard == ext)
                ExtendedKey();
            else if (keyboard == vnos)
                NoteKey();
        } else {
            ownShowsStep = true;
            if (!TimePasses(why)) return false;
        }
        Flush();
        Refresh();
        // The keyboard moves only where the window system moves it: the user's clicks and switches, the
        // window manager's answers (above), and a window the user asked for with F1-F5 mapped for the
        // first time or again after it was closed, which the window system activates as it maps it: its
        // answer to the request. A window the program maps or shows on its own takes the keyboard from
        // no one, on every platform.
        if (QWidget* k = Keyboard(); k != knownKeyboard) {
            if (ownShowsStep || !k || visibleBefore.count(k) || userAsked.w != k) {
                const bool mapped = ownShowsStep && k && !visibleBefore.count(k);
                why = std::string("the keyboard went to ") + Name(k) + " without the window system's move" +
                      (mapped ? ": a window the program mapped on its own took it" : "");
                return false;
            }
            log << "    the window system gives " << Name(k) << " the keyboard as it maps it\n";
            std::erase_if(answers, [k](const Answer& a) { return a.w == k; });
            knownKeyboard = k;
            keyboard = k;
            userIn = k;
        }
        if (!journalFault.empty()) {
            why = journalFault;
            return false;
        }
        if (!keyFault.empty()) {
            why = keyFault;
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
        // The values the user typed, once stored, are stored whole: the main window's box, and the notes
        // (the entry window files its grid as the user edited it, the whole object with it).
        if (typed.box && typed.window == main && pw.ws.store.object(typed.object).fixx == typed.value)
            expected[std::size_t(typed.object - 1)].fixx = typed.value;
        if (const int object = pw.ws.shotEntry.ime;
            !notes.empty() && !ownShowsStep && object >= 1 && object <= int(expected.size()) &&
            std::all_of(notes.begin(), notes.end(), [&](const auto& n) {
                return n.first <= pw.ws.store.object(object).shotcount() &&
                       pw.ws.store.object(object).shot(n.first).shotnote == n.second;
            })) {
            // The notes, and nothing else of the object: what other windows wrote into it stays.
            notesStored += int(notes.size());
            for (const auto& [row, note] : notes) expected[std::size_t(object - 1)].shot(row).shotnote = note;
            notes.clear();
        }
        // The stored data is what the user's own input gives.
        if (const std::string d = Difference(StoredObjects(pw.ws, ext), expected); !d.empty()) {
            why = "the stored data is not what the user's input gives: " + d;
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
    qInfo("returns checked %d, keys held %d, typed values checked %d, windows shown on the program's own %d "
          "(%d away from the user), comment keys %d, flips %d, misclosure moves %d (%d taken back, %d Spaces "
          "due to move nothing), notes stored %d, F9 or Space on the object the shot entry edits %d",
          returnsChecked, keysHeld, valuesChecked, ownShows, ownShowsAway, commentKeys, flips, moves,
          movesTakenBack, spacesStill, notesStored, onTheEditedObject);
    if (only.isEmpty())
        QVERIFY(returnsChecked > 0 && keysHeld > 0 && valuesChecked > 0 && ownShowsAway > 0 &&
                commentKeys > 0 && flips > 0 && moves > 0 && movesTakenBack > 0 && spacesStill > 0 &&
                notesStored > 0 && onTheEditedObject > 0);
}

QTEST_MAIN(WindowSequencesTest)
#include "window_sequences_test.moc"
