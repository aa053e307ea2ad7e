// Seeded random sequences over the program as main() joins its windows: random surveys (5 to 60 shots
// with loops, a fixed station off the origin, now and then a shot the computation leaves out (an
// inclination beyond a right angle) and a second piece nothing ties on: a tie name mistyped, a piece
// entered before its tie shot) opened from their project files, and on them the
// correction window's corrections of every kind it offers ("Celoten objekt" with random answers;
// "Prestavi nesklenjenost", also while a Redo is offered; "Premakni k tarčni točki", "Določi nove
// koordinate", "Povpreči koordinate izbranih točk" and "Deformiraj odsek poligona" on stations picked in
// the point picker; "Zapri odprto zanko" on the loop "Najdi (naslednjo) zanko" selects), its Undo, Redo,
// OK (more often while a piece lies apart) and "Ne", the window opened again, all mixed with the user's
// edits of every kind: values, names, rows inserted and deleted in the shot entry (F4), which may split
// the survey into pieces or join them, and rows inserted and deleted above a piece the walk does not
// reach; a tie the survey hangs by retyped a new name in F4 or F5, which cuts a piece off, and the name
// typed back in F4 or F5, straight away or later, which ties it again (in F5 now and then with a
// coordinate of the station typed in the same commit); an inclination typed beyond a right angle;
// point coordinates (often of the fixed station, of the first station of a piece, of a station of a
// shot left out), variant cells, variant choices and both means, rows added, names typed and pasted in
// the coordinate window (F5), also in the window kept open across corrections; a choice or mean left
// uncommitted in F5 while the object changes (a correction, its Undo, Redo or "Ne", a misclosure move
// in the correction window, the plan or the profile), then "Potrdi"; "Potrdi" with nothing typed in F4
// and F5; Ctrl+S, "Zapri objekt" and "Odpri" on the same file (with the correction window open, it
// goes with the object and its corrections stay), the extended profile exported before and after it
// with a shot chosen in it; Space in the plan,
// the profile and the extended profile; the extended profile's flips, straightening, Undo and
// "Preklopi po izbiri", the window left open across the changes that follow, or closed; the object's
// name and fixed station in the main window. Numbers in F4 and coordinates in F5 are typed now and
// then as printed lists and documents give them: digit groups apart by a blank, a no-break or a narrow
// no-break space, the minus sign or an en dash for "-"; the separate run types them plainly.
//
// The oracle keeps the history: the user's edits and the corrections, each marked while it is in
// effect. Undo takes the last correction step out of effect, Redo puts it back, "Ne" takes out every
// correction since the window was opened. A separate program then makes the user's edits and the
// corrections still in effect, in the order made, and the object must be the same whole (the project
// file's text, every computed end to the last bit, the unsaved mark, and the flips the extended profile
// draws once it was used) after every Undo, Redo and "Ne", and at the end (there with the extended
// profile closed and opened again). So the separate run computes the object another number of times:
// the ends of a piece the walk does not reach must not depend on it. It leaves out the commits of
// nothing (but one that puts the unsaved mark on), opening their entry window all the same as the user
// did, and makes a choice held across changes where its "Potrdi" was, as the same choice in a window
// opened after them. A variant is the place of the point its connection ends say, and the separate run
// chooses the place holding the first of them (the end the variant's name shows), at whatever index the
// variants list it there; a variant's coordinate is typed into those ends, so it types only a place of
// the same ends.
//
// The coordinate window's commits: one refused (its message) writes nothing, and where the user typed
// a coordinate it names that point; the user then closes the window, its edits dropped, and the
// separate run makes nothing for it. A commit made in F5 kept open across a change made elsewhere (a
// correction, its Undo, Redo or "Ne", a misclosure move) is made in the separate run in an F5 opened
// afresh; a tie typed back with a coordinate of its station in one commit, as the two commits one
// after the other. A coordinate typed and committed stands where it was typed: F5 opened afresh on a
// file of the object lists it so, rounded as it lists it.
//
// The object is also checked against its own data: after a cut, a tie typed back, a row inserted or
// deleted while a piece lies apart, OK on such a survey, a coordinate typed, a commit of F5 kept open
// across a change, and a save with the file opened again, it is the one a program opened afresh on a
// file holding it makes (the project file's text and the ends of every shot the computation places; a
// shot it leaves out has no place, and the ends it keeps in a session are in no file); across the save
// the extended profile exports (PDF and SVG) the same bytes before, after, and in that program, with
// the same shot chosen and the view fitted to the page and centred on the object (the window keeps the
// view its loading fitted to the survey as it then was, as a view the user zoomed or panned); a piece tied
// again straight after its cut is as it was before the cut; a point correction keeps the measured texts
// of every piece holding none of the stations picked for it. A commit of nothing, and a save with the
// file opened again, are checked by what the user sees: the object (but the unsaved mark; across the
// save, as its file holds it), the main window's statistics figures, the bytes of the OBJ and the plot
// exports, and what the plan draws (its SVG export) are as before it.
//
// A correction step is what the window's Undo takes back: the operation, with the misclosure moves
// made from the correction window after it (the undo backup holds the measures string the operation
// started from). A misclosure move made there while a Redo is offered ends the Redo and belongs to no
// step: only "Ne" takes it out.
//
// Targets are chosen from the program as it stands: a point name chosen among those the sequence has
// met may be gone (renamed, its shots deleted), and the gesture is then recorded as skipped and made in
// neither run. So is a gesture that does nothing where it is made: Space on a shot where the view moves
// no misclosure, a command the extended profile does not offer (its Undo after a reload). An edit whose
// target only a correction taken out since gave (a variant of a station a misclosure move made) has no
// result of the user's own: the separate run cannot make it, and the sequence is compared no further
// (counted).
//
// A failure prints its seed and steps; VOTLINARJI_SEQUENCE_SEED=<seed> runs that sequence alone and
// shrinks it to the fewest steps that still fail.
#include <QtTest>
#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "core/model/ties.h"
#include "entry/coord_grid.h"
#include "tools/point_tools.h"

#include "korekcija_program.h"
#include "support/seeded_random.h"

using namespace vl;
using namespace vl::testing;

namespace {

constexpr unsigned kSequences = 36;
constexpr int kSteps = 30;

// A survey of 5 to 60 shots: each shot goes on from the last station or branches from an earlier one,
// and some close a loop back to an earlier station, so that its stations have several places.
SurveyFile RandomSurvey(Random& r) {
    SurveyFile s;
    s.id = "SEKVE";
    s.name = "Jama";
    static const char* const kPrefixes[] = {"", "T", "V", "P", "zk", "A1."};
    const std::string prefix = kPrefixes[r.Int(0, 5)];
    int next = r.Int(0, 20);
    auto fresh = [&] { return prefix + std::to_string(next++); };
    std::vector<std::string> stations{fresh()};
    s.fixt = stations[0];
    s.fixx = Fixed(r.Int(100000, 900000) / 100.0, 2);
    s.fixy = Fixed(r.Int(100000, 900000) / 100.0, 2);
    s.fixz = Fixed(r.Int(-5000, 150000) / 100.0, 2);
    const int n = r.Int(5, 60);
    for (int i = 0; i < n; ++i) {
        std::string from, to;
        if (stations.size() >= 3 && r.Chance(0.2)) {
            from = r.Chance(0.7) ? stations.back() : r.Pick(stations);
            do to = r.Pick(stations);
            while (to == from);
        } else {
            from = r.Chance(0.65) ? stations.back() : r.Pick(stations);
            to = fresh();
            stations.push_back(to);
        }
        s.shots.push_back({from, to, Fixed(r.Int(150, 3000) / 100.0, 2), Fixed(r.Int(0, 3599) / 10.0, 1),
                           Fixed(r.Int(-450, 450) / 10.0, 1)});
    }
    // Now and then a shot the computation leaves out: an inclination beyond a right angle.
    if (r.Chance(0.25))
        s.shots[static_cast<std::size_t>(r.Int(0, n - 1))][4] = r.Chance(0.5) ? "95" : "-92.5";
    // Now and then a second piece that nothing ties to the first: its first station a tie name
    // mistyped, or a piece entered before the shot that is to tie it on. It goes after the first shot,
    // where the walk starts.
    if (r.Chance(0.35)) {
        std::vector<std::string> piece{r.Chance(0.5) ? r.Pick(stations) + "x"
                                                     : "Y" + std::to_string(r.Int(1, 9))};
        std::vector<std::array<std::string, 5>> shots;
        const int m = r.Int(1, 4);
        for (int i = 0; i < m; ++i) {
            const std::string from = r.Chance(0.7) ? piece.back() : r.Pick(piece);
            piece.push_back(piece.front() + "." + std::to_string(i + 1));
            shots.push_back({from, piece.back(), Fixed(r.Int(150, 2000) / 100.0, 2),
                             Fixed(r.Int(0, 3599) / 10.0, 1), Fixed(r.Int(-450, 450) / 10.0, 1)});
        }
        const auto at = s.shots.begin() + r.Int(1, static_cast<int>(s.shots.size()));
        s.shots.insert(at, shots.begin(), shots.end());
    }
    return s;
}

enum class Kind {
    // the user's edits
    kShotCell,         // F4: row, field, text
    kShotRename,       // F4: every cell naming `name` retyped `text`
    kRowInsert,        // F4: a row inserted above `row`: name - text, length, azimuth, inclination
    kRowDelete,        // F4: row `row` removed
    kCut,              // F4 (F5 when `flag`): row `row`'s station `field` (from or to), a tie the survey
                       // hangs by, retyped `text`, a name new to it (it was `name`): a piece is cut off
    kRetie,            // F4 (F5 when `flag`): row `row`'s station `field`, the name `text` a cut gave,
                       // typed back `name`: the piece cut off tied again; in F5 with `k` (1..3), also
                       // `name`'s coordinate `k` typed `text2`, in the same commit
    kPointCell,        // F5: point `name`'s coordinate `field` (1 east, 2 north, 3 height) typed `text`
                       // (`text3`: why the point was chosen, where it was chosen for what it is)
    kVariantCell,      // F5: variant `k` of `name`, coordinate `field`, typed `text`
                       // (a variant, here and below, is the place of the point whose connection ends
                       // `text3` lists, found again by them: see VariantAt)
    kChooseVariant,    // F5: variant `k` of `name` chosen (0 "Povpreči", -1 "Uteženo povpreči")
    kInsertConnection, // F5: a row inserted above `row` naming `name` and `text`
    kConnectionName,   // F5: row `row`'s station `field` typed `text`
    kPaste,            // F5: `text` pasted at row `row`'s point
    kChoiceCommitted,  // F5: "Potrdi" after kChoiceHeld and the changes since (the choice as kChooseVariant)
    kViewSpace,        // Space on shot `row` in the plan or the profile (`name`)
    kExtendedSpace,    // Space on shot `row` in the extended profile
    kExtendedCommand,  // the extended profile's `name` on shot `row` (0: none chosen), answered `text`;
                       // the window closed after it when `flag`
    kMainName,         // the main window's name box retyped `text`
    kMainFix,          // the main window's fixed-station box `field` retyped `text`
    kNothingCommitted, // "Potrdi" with nothing typed, in F5 (`flag`) or F4: what the user sees is as before
    kSaveReopen, // Ctrl+S, "Zapri objekt" and "Odpri" on the same file: what the user sees is as before;
                 // the extended profile, shot `row` chosen in it, exports the same before and after
    kChoiceHeld, // F5: a choice as kChooseVariant, not committed; changes follow, then kChoiceCommitted
    kLook,       // F3 looked at (`flag`: closed and opened again), and left: how it draws the object
    // the correction window
    kOpen,           // "Korekcija"
    kWhole,          // "Celoten objekt" `k` answered `text`
    kMisclosure,     // "Prestavi nesklenjenost": row `row`'s target `text`, onward `flag`
    kMoveToTarget,   // point `name`, target `text` (stationary `text2`) picked, "Premakni k tarčni točki"
    kCloseLoop,      // the loop whose selection is `text` found, "Zapri odprto zanko" `k`
    kDeform,         // point `name`, target `text` (stationary `text2`) picked, the shortest chain,
                     // "Deformiraj odsek poligona" `k`
    kNewCoordinates, // point `name` picked, "Določi nove koordinate" shifted by `text`, `text2`, `text3`
    kAverage,        // points `name` and `text` picked, "Povpreči koordinate izbranih točk"
    kUndo,
    kRedo,
    kDiscard, // closed, "Ne"
    kAccept,  // OK
};

struct Gesture {
    Kind kind = Kind::kLook;
    int row = 0, field = 0, k = 0;
    std::string name, text, text2, text3;
    bool flag = false;
    std::string skipped; // why it was made in neither run: its target was gone when it was generated
    // An F5 commit refused with a message: nothing was written, and the user closed F5, its edits
    // dropped ("Vseeno zaprem?" OK). The separate run makes nothing for it.
    bool refused = false;
    // An F5 gesture made in the window kept open across a change made elsewhere (a correction, its
    // Undo, Redo or "Ne", a misclosure move): the separate run makes it in a window opened afresh.
    bool afresh = false;
    // A number of a kShotCell or kPointCell pasted into the cell by "Prilepi", not typed.
    bool pasted = false;
};

bool IsOperation(Kind k) {
    return k == Kind::kWhole || k == Kind::kMoveToTarget || k == Kind::kCloseLoop || k == Kind::kDeform ||
           k == Kind::kNewCoordinates || k == Kind::kAverage;
}
bool IsCorrection(Kind k) {
    return IsOperation(k) || k == Kind::kMisclosure;
}

const char* FieldName(int field) {
    switch (field) {
    case entry::kFrom:
        return "from";
    case entry::kTo:
        return "to";
    case entry::kLength:
        return "length";
    case entry::kAzimuth:
        return "azimuth";
    case entry::kInclination:
        return "inclination";
    }
    return "?";
}
const char* Axis(int col) {
    return col == 1 ? "east" : col == 2 ? "north" : "height";
}

std::string Describe(const Gesture& g) {
    std::ostringstream s;
    switch (g.kind) {
    case Kind::kShotCell:
        s << "F4 row " << g.row << " " << FieldName(g.field) << (g.pasted ? " pasted " : " ") << g.text << ", Potrdi";
        break;
    case Kind::kShotRename:
        s << "F4 station " << g.name << " renamed " << g.text << ", Potrdi";
        break;
    case Kind::kRowInsert:
        s << "F4 row inserted above " << g.row << ": " << g.name << " - " << g.text << " " << g.text2
          << ", Potrdi";
        break;
    case Kind::kRowDelete:
        s << "F4 row " << g.row << " deleted, Potrdi";
        break;
    case Kind::kCut:
    case Kind::kRetie:
        s << (g.flag ? "F5 row " : "F4 row ") << g.row << " " << (g.field == entry::kFrom ? "from " : "to ")
          << (g.kind == Kind::kCut ? g.name + " typed " + g.text + " (a piece cut off)"
                                   : g.text + " typed back " + g.name + " (the piece tied again)")
          << (g.kind == Kind::kRetie && g.k > 0
                  ? std::string(", point ") + g.name + " " + Axis(g.k) + " " + g.text2
                  : std::string())
          << ", Potrdi";
        break;
    case Kind::kPointCell:
        s << "F5 point " << g.name << (g.text3.empty() ? std::string() : " (" + g.text3 + ")") << " "
          << Axis(g.field) << (g.pasted ? " pasted " : " ") << g.text << ", Potrdi";
        break;
    case Kind::kVariantCell:
        s << "F5 point " << g.name << " variant " << g.k << " (ends " << g.text3 << ") " << Axis(g.field)
          << " " << g.text << ", Potrdi";
        break;
    case Kind::kChooseVariant:
    case Kind::kChoiceHeld:
    case Kind::kChoiceCommitted:
        s << (g.kind == Kind::kChoiceCommitted ? "F5 Potrdi of the choice held: " : "F5 point ") << g.name
          << " "
          << (g.k >= 1   ? "variant " + std::to_string(g.k) + " (ends " + g.text3 + ")"
              : g.k == 0 ? std::string("mean")
                         : std::string("weighted mean"))
          << (g.kind == Kind::kChooseVariant ? ", Potrdi"
              : g.kind == Kind::kChoiceHeld  ? ", not committed"
                                             : "");
        break;
    case Kind::kNothingCommitted:
        s << (g.flag ? "F5" : "F4") << " Potrdi with nothing typed";
        break;
    case Kind::kSaveReopen:
        s << (g.row > 0 ? "F3 on shot " + std::to_string(g.row) + " exported, " : std::string())
          << "Ctrl+S, Zapri objekt, Odpri the same file" << (g.row > 0 ? ", F3 exported again" : "");
        break;
    case Kind::kInsertConnection:
        s << "F5 row inserted above " << g.row << ": " << g.name << " - " << g.text << ", Potrdi";
        break;
    case Kind::kConnectionName:
        s << "F5 row " << g.row << " " << (g.field == entry::kCFrom ? "point" : "target") << " " << g.text
          << ", Potrdi";
        break;
    case Kind::kPaste: {
        std::string shown = g.text;
        for (std::size_t p; (p = shown.find_first_of("\t\r\n")) != std::string::npos;)
            shown.replace(p, 1, shown[p] == '\t' ? " " : shown[p] == '\r' ? "" : " / ");
        s << "F5 pasted at row " << g.row << ": " << shown << ", Potrdi";
        break;
    }
    case Kind::kViewSpace:
        s << (g.name == "profil" ? "profile" : "plan") << " Space on shot " << g.row;
        break;
    case Kind::kExtendedSpace:
        s << "F3 Space on shot " << g.row;
        break;
    case Kind::kExtendedCommand:
        s << "F3 " << g.name << (g.row > 0 ? " on shot " + std::to_string(g.row) : std::string())
          << (g.text.empty() ? std::string() : " answered " + g.text) << (g.flag ? ", F3 closed" : "");
        break;
    case Kind::kMainName:
        s << "main window name " << g.text;
        break;
    case Kind::kMainFix:
        s << "main window fixed station "
          << (g.field == 0   ? "legaa"
              : g.field == 1 ? "legab"
                             : "legac")
          << " " << g.text;
        break;
    case Kind::kLook:
        s << (g.flag ? "F3 closed, opened again and looked at" : "F3 looked at");
        break;
    case Kind::kOpen:
        s << "Korekcija opened";
        break;
    case Kind::kWhole:
        s << "correction ko" << g.k << " " << g.text;
        break;
    case Kind::kMisclosure:
        s << "correction Prestavi nesklenjenost row " << g.row << " target '" << g.text << "'"
          << (g.flag ? " onward" : " back");
        break;
    case Kind::kMoveToTarget:
        s << "correction mnudef00: " << g.name << " to " << g.text
          << (g.text2.empty() ? std::string() : ", stationary " + g.text2);
        break;
    case Kind::kCloseLoop:
        s << "correction mnudef" << g.k << " on the loop " << g.text;
        break;
    case Kind::kDeform:
        s << "correction mnupol" << g.k << ": " << g.name << " to " << g.text
          << (g.text2.empty() ? std::string() : ", stationary " + g.text2);
        break;
    case Kind::kNewCoordinates:
        s << "correction mnukordt: " << g.name << " moved by '" << g.text << "' '" << g.text2 << "' '"
          << g.text3 << "'";
        break;
    case Kind::kAverage:
        s << "correction mnudef0: " << g.name << " and " << g.text;
        break;
    case Kind::kUndo:
        s << "Undo";
        break;
    case Kind::kRedo:
        s << "Redo";
        break;
    case Kind::kDiscard:
        s << "closed, Ne";
        break;
    case Kind::kAccept:
        s << "OK (kept)";
        break;
    }
    if (g.afresh) s << " [F5 kept open across a change made elsewhere]";
    if (g.refused) s << " -- refused, F5 closed without its edits";
    if (!g.skipped.empty()) s << " -- skipped: " << g.skipped;
    return s.str();
}

// The correction window's selection of loops and points, as "Najdi (naslednjo) zanko" leaves it.
std::string Selection(const Program& p) {
    const CorrectionSelection& sel = p.ws.correction;
    return sel.izbrane + "|" + sel.izbraneto + "|" + sel.izbraneta;
}

// The variants the coordinate window lists for `name`: the places of the point's ends, those of the
// shots the computation leaves out not among them (they have no place).
std::vector<entry::VariantRow> Variants(Program& p, const std::string& name) {
    const entry::ConnectionGrid& grid = p.coordinates()->connections;
    return entry::ListVariants(grid, name, [&grid](int r) { return !grid.LeftOutRow(r); });
}

// The number of variants the coordinate window lists for `name`.
int VariantCount(Program& p, const std::string& name) {
    return static_cast<int>(Variants(p, name).size());
}

// The rows of the misclosure dialog: one for each misclosure of the measures string.
int MisclosureRows(const SurveyObject& o) {
    return o.ukrep.empty() ? 0 : static_cast<int>(std::count(o.ukrep.begin(), o.ukrep.end(), '_'));
}

bool Listed(const SurveyObject& o, const std::string& text) {
    for (const StationItem& item : BuildStationList(o))
        if (item.text == text) return true;
    return false;
}

// The variant (1..) of `name` that is the place whose connection ends `ends` lists (";+3;-12"): the one
// holding its first end, the end the variant's name shows ("V4 (v.3)"); 0 when none does. So a place is
// found again by what it is, wherever the variants of the point lie now.
int VariantAt(Program& p, const std::string& name, const std::string& ends) {
    if (ends.empty()) return 0;
    const std::string first = ends.substr(0, ends.find(';', 1)) + ";";
    const std::vector<entry::VariantRow> variants = Variants(p, name);
    for (std::size_t i = 0; i < variants.size(); ++i)
        if ((variants[i].ends + ";").find(first) != std::string::npos) return static_cast<int>(i) + 1;
    return 0;
}

// The connection ends of variant `k` (1..) of `name`, "" when there is none; with `where`, also the
// place as the variants grid shows it ("e / n / h").
std::string VariantEnds(Program& p, const std::string& name, int k, bool where = false) {
    const std::vector<entry::VariantRow> variants = Variants(p, name);
    if (k < 1 || k > static_cast<int>(variants.size())) return {};
    const entry::VariantRow& v = variants[static_cast<std::size_t>(k - 1)];
    return where ? v.ends + " at " + v.shown[0] + " / " + v.shown[1] + " / " + v.shown[2] : v.ends;
}

// Why gesture `g` cannot be made on p as it stands ("" when it can): its point, variant, row or
// station is not there. The entry window of the gesture is open.
std::string Missing(Program& p, const Gesture& g) {
    const SurveyObject& o = p.object();
    auto row = [](int r, int rows) {
        return r >= 1 && r <= rows ? std::string() : "no row " + std::to_string(r);
    };
    auto point = [&](const std::string& name) {
        return p.coordinates()->points.Find(name) > 0 ? std::string() : "no point " + name;
    };
    switch (g.kind) {
    case Kind::kShotCell:
    case Kind::kRowInsert:
        return row(g.row, p.shots()->grid.RowCount());
    case Kind::kRowDelete:
        return p.shots()->grid.RowCount() < 3 ? std::string("too few rows")
                                              : row(g.row, p.shots()->grid.RowCount());
    case Kind::kCut:
    case Kind::kRetie: {
        // The station the gesture retypes names what it named when the gesture was chosen.
        const std::string& was = g.kind == Kind::kCut ? g.name : g.text;
        const int rows = g.flag ? p.coordinates()->connections.RowCount() : p.shots()->grid.RowCount();
        if (const std::string why = row(g.row, rows); !why.empty()) return why;
        const std::string& now =
            g.flag ? p.coordinates()->connections.Text(g.row, g.field) : p.shots()->grid.Text(g.row, g.field);
        if (now != was) return "row " + std::to_string(g.row) + " names " + now + ", not " + was;
        return g.kind == Kind::kRetie && g.flag && g.k > 0 ? point(g.name) : std::string();
    }
    case Kind::kShotRename:
        for (int r = 1; r <= p.shots()->grid.RowCount(); ++r)
            if (p.shots()->grid.Text(r, entry::kFrom) == g.name ||
                p.shots()->grid.Text(r, entry::kTo) == g.name)
                return {};
        return "no station " + g.name;
    case Kind::kPointCell:
        return point(g.name);
    case Kind::kVariantCell:
    case Kind::kChooseVariant:
    case Kind::kChoiceHeld:
    case Kind::kChoiceCommitted: {
        if (const std::string why = point(g.name); !why.empty()) return why;
        if (VariantCount(p, g.name) < 2) return g.name + " has fewer variants than 2";
        if (g.k < 1) return {};
        const int k = VariantAt(p, g.name, g.text3);
        if (k == 0) return g.name + " has no place of ends " + g.text3;
        // A coordinate is typed into the ends of the place: where the place holding the first of them
        // holds other ends too (a misclosure move, taken out now, had parted them), it is another
        // place than the one the user typed.
        if (g.kind == Kind::kVariantCell && VariantEnds(p, g.name, k) != g.text3)
            return g.name + "'s place of ends " + g.text3 + " holds the ends " + VariantEnds(p, g.name, k);
        return k > 9 && g.kind != Kind::kVariantCell
                   ? g.name + "'s place of ends " + g.text3 + " is variant " + std::to_string(k) +
                         ", beyond the menu's nine"
                   : std::string();
    }
    case Kind::kInsertConnection:
        if (const std::string why = point(g.name); !why.empty()) return why;
        if (const std::string why = point(g.text); !why.empty()) return why;
        return row(g.row, p.coordinates()->connections.RowCount());
    case Kind::kConnectionName:
    case Kind::kPaste:
        return row(g.row, p.coordinates()->connections.RowCount());
    case Kind::kViewSpace:
    case Kind::kExtendedSpace:
        return row(g.row, o.shotcount());
    case Kind::kSaveReopen:
        return g.row == 0 ? std::string() : row(g.row, o.shotcount());
    case Kind::kExtendedCommand:
        return g.row == 0 ? std::string() : row(g.row, o.shotcount());
    case Kind::kMisclosure:
        return row(g.row, MisclosureRows(o));
    case Kind::kMoveToTarget:
    case Kind::kDeform:
    case Kind::kNewCoordinates:
    case Kind::kAverage: {
        // The stations picked: the point, and the target (the second point) and stationary point.
        std::vector<const std::string*> picked{&g.name};
        if (g.kind != Kind::kNewCoordinates) picked.push_back(&g.text);
        if (g.kind != Kind::kNewCoordinates && !g.text2.empty()) picked.push_back(&g.text2);
        for (const std::string* item : picked)
            if (!Listed(o, *item)) return "no station " + *item + " to pick";
        return {};
    }
    default:
        return {};
    }
}

// A cut and a tie typed back name their station's field by the shot entry's numbers, which are the
// coordinate window's too.
static_assert(entry::kFrom == entry::kCFrom && entry::kTo == entry::kCTo);

// The entry window a gesture is made in.
std::optional<Entry> EntryOf(const Gesture& g) {
    switch (g.kind) {
    case Kind::kNothingCommitted:
    case Kind::kCut:
    case Kind::kRetie:
        return g.flag ? Entry::kCoordinates : Entry::kShots;
    case Kind::kShotCell:
    case Kind::kShotRename:
    case Kind::kRowInsert:
    case Kind::kRowDelete:
        return Entry::kShots;
    case Kind::kPointCell:
    case Kind::kVariantCell:
    case Kind::kChooseVariant:
    case Kind::kChoiceHeld:
    case Kind::kChoiceCommitted:
    case Kind::kInsertConnection:
    case Kind::kConnectionName:
    case Kind::kPaste:
        return Entry::kCoordinates;
    default:
        return std::nullopt;
    }
}

// The entry window `e` open and entered, so that its grids show the object as it stands.
void Enter(Program& p, Entry e) {
    p.Use(e);
    if (!QTest::currentTestFailed()) QVERIFY(UserActivates(p.window));
}

// Ctrl+S, "Zapri objekt" and "Odpri" on the object's file: the entry window is closed first, as "Zapri
// objekt" asks. The correction window goes with the object it holds; the views stay open.
void SaveCloseAndOpenAgain(Program& p) {
    p.CloseEntry();
    QVERIFY(UserActivates(p.main));
    p.main->Item("objsave")->trigger();
    QVERIFY2(!p.object().unsaved(), "Ctrl+S left the object unsaved");
    const std::string path = p.object().objectpath; // marked unsaved no longer
    QVERIFY(!path.empty());
    p.main->Item("objclose")->trigger();
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(p.ws.store.objectcount(), 0);
    for (const char* name : {"vnos", "vnostock", "korekcija", "korek", "kortocka", "dis"})
        QVERIFY2(!p.main->Window(name), name);
    p.window = nullptr;
    p.korekcija = nullptr;
    if (!p.main->Window("tloris")) p.plan = nullptr;
    if (!p.main->Window("profil")) p.profile = nullptr;
    if (!p.main->Window("iprofil")) p.extended = nullptr;
    OpenObjectFile(p, path);
    QCOMPARE(p.ws.store.objectcount(), 1);
}

// The first shot of a piece that the walk from the first valid shot does not reach, 0 when there is
// none: the rows above it are rows above a piece apart.
int FirstApart(const SurveyObject& o) {
    const std::vector<int> piece = ShotPieces(o);
    int first = 0;
    for (std::size_t k = 1; k < piece.size(); ++k) {
        if (piece[k] == 0) continue;
        if (first == 0) first = piece[k];
        if (piece[k] != first) return static_cast<int>(k);
    }
    return 0;
}
int PieceCount(const SurveyObject& o) {
    const std::vector<int> piece = ShotPieces(o);
    return static_cast<int>(std::set<int>(piece.begin() + 1, piece.end()).size()) -
           (std::count(piece.begin() + 1, piece.end(), 0) > 0 ? 1 : 0);
}

// The object as a file holds it and the computation places it: the project file's text and the
// computed ends of every shot the computation took. A shot it leaves out has no place: the ends it
// keeps in a session (those the coordinate window committed it with) are in no file.
QStringList Data(const SurveyObject& o) {
    QStringList whole = Whole(o);
    whole.removeLast();
    const qsizetype first = whole.size() - o.shotcount();
    for (int k = 1; k <= o.shotcount(); ++k)
        if (static_cast<std::size_t>(k) > o.shotstatus.size() ||
            o.shotstatus[static_cast<std::size_t>(k - 1)] == '0')
            whole[first + k - 1] = QStringLiteral("ends %1: left out").arg(k);
    return whole;
}

// The sequence's project file is named after its object's code, and so is the file a program opened
// afresh is given: the exports show nothing that differs by the file's name.
constexpr const char* kFileName = "SEKVE";
// The coordinate window's refusal of a commit, among the messages shown from the `from`th on ("" when
// none): a coordinate typed where it cannot stand (for the first station of a piece, the fixed station,
// a point no placed shot names), a name of no point.
std::string Refusal(const ScriptedPrompter& prompter, std::size_t from) {
    for (std::size_t m = from; m < prompter.shown.size(); ++m)
        for (const char* refused : {"vpisanih koordinat ni mogo", "nima definiranih koordinat"})
            if (prompter.shown[m].text.find(refused) != std::string::npos) return prompter.shown[m].text;
    return {};
}

// The extended profile's PDF and SVG exports as bytes, with shot `shot` chosen in it ("Izberi vizuro"),
// then the main window. The view is fitted to the page first ("Predogled strani" switched on afresh)
// and centred on the object (a double click): the window fits its view to the survey as it loads it and
// keeps it so across the changes that follow, as a view the user zoomed and panned, so that the exports
// compare what is drawn, not where the loading put the view.
QByteArray ExtendedExports(Program& p, int shot, int& exports) {
    p.OpenExtendedOn(shot);
    if (QTest::currentTestFailed()) return {};
    QAction* page = p.extended->Item("mnupodrocje");
    if (!page) return "no page preview item";
    if (page->isChecked()) page->trigger();
    page->trigger();
    if (!page->isChecked()) return "the page preview is not on";
    QWidget* view = p.extended->centralWidget();
    QTest::mouseDClick(view, Qt::LeftButton, {}, view->rect().center());
    Settle();
    QByteArray bytes;
    for (const char* kind : {"pdf", "svg"}) {
        const QString file =
            p.dir.filePath(QStringLiteral("profil%1.%2").arg(++exports).arg(QLatin1String(kind)));
        p.dialogs.results.push_back({{file.toStdString()}, 1});
        auto* item = p.extended->findChild<QAction*>(kind == std::string("pdf") ? "mnuexppdf" : "mnuexpsvg");
        if (!item) return "no export item";
        item->trigger();
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return QByteArray("no export written: ") + kind;
        bytes += QByteArray(kind) + " " + QByteArray::number(f.size()) + ":\n" + f.readAll() + "\n";
    }
    UserActivates(p.main);
    return bytes;
}
// Where two exports first differ, for a failure's message.
std::string ExportDifference(const QByteArray& actual, const QByteArray& expected) {
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    auto around = [&](const QByteArray& b) {
        std::string shown = b.mid(std::max<qsizetype>(at - 60, 0), 160).toStdString();
        for (char& c : shown)
            if (c < ' ' || c > '~') c = '.';
        return shown;
    };
    return "  " + std::to_string(actual.size()) + " bytes, expected " + std::to_string(expected.size()) +
           "; first differing at byte " + std::to_string(at) + ":\n    " + around(actual) +
           "\n    expected " + around(expected) + "\n";
}

// Point `name`'s coordinate `col` (1 east, 2 north, 3 height) as the coordinate window lists it; "(not
// listed)" when it lists no such point. The window is open.
std::string ListedPlace(Program& p, const std::string& name, int col) {
    const int r = p.coordinates()->points.Find(name);
    return r > 0 ? p.coordinates()->points.CellText(r, col) : std::string("(not listed)");
}

// What a program opened afresh on a file holding `o` (as Ctrl+S writes it) shows: the object (Data),
// with `point`, its coordinate `col` as F5 lists it and the value `typed` rounded as F5 lists it, and
// with `shot` > 0, the extended profile's exports with that shot chosen.
struct Afresh {
    QStringList data;
    std::string listed, typed;
    QByteArray exports;
};
Afresh OpenedAfresh(const SurveyObject& o, const std::string& point = {}, int col = 0,
                    const std::string& typed = {}, int shot = 0) {
    Afresh a;
    Program fresh(ProjectText(o), kFileName);
    if (fresh.ws.store.objectcount() != 1) {
        a.data = QStringList{QStringLiteral("the file did not open")};
        return a;
    }
    a.data = Data(fresh.object());
    if (!point.empty()) {
        fresh.Use(Entry::kCoordinates);
        if (QTest::currentTestFailed()) return a;
        a.listed = ListedPlace(fresh, point, col);
        a.typed =
            entry::CoordDisplayText(entry::CoordValue(typed), fresh.coordinates()->connections.decimals());
        fresh.CloseEntry();
    }
    int exports = 0;
    if (shot > 0) a.exports = ExtendedExports(fresh, shot, exports);
    return a;
}

// The points a typed coordinate may not stand at, as the sequence chooses them for what they are: the
// fixed station, the first station of each piece (the from-station of its first valid shot) where the
// survey has more than one, and the stations of the shots the computation leaves out; each with why it
// was chosen.
std::vector<std::pair<std::string, std::string>> Conventional(const SurveyObject& o) {
    std::map<std::string, std::string> names;
    const std::vector<int> piece = ShotPieces(o);
    for (int k = 1; k <= o.shotcount(); ++k)
        if (static_cast<std::size_t>(k) > o.shotstatus.size() ||
            o.shotstatus[static_cast<std::size_t>(k - 1)] == '0')
            for (const std::string* n : {&o.shot(k).shotfrom, &o.shot(k).shotto})
                if (!n->empty()) names.emplace(*n, "a station of a shot left out");
    if (PieceCount(o) >= 2)
        for (std::size_t k = 1; k < piece.size() && static_cast<int>(k) <= o.shotcount(); ++k)
            if (piece[k] == static_cast<int>(k) && !o.shot(static_cast<int>(k)).shotfrom.empty())
                names[o.shot(static_cast<int>(k)).shotfrom] = "the first station of a piece";
    if (!o.fixt.empty()) names[o.fixt] = "the fixed station";
    return {names.begin(), names.end()};
}

// The correction window's undo step was applied by the last operation: its undo backup is a new one.
// (The dispatcher moves the backup of the step before aside while it serves, and puts it back, buffer
// and all, when the engine refuses the operation.)
const void* UndoBackup(const Program& p) {
    return p.ws.mail.backups.undo.records.data();
}

// Tallies over all sequences, to see that the sequences reach what they are to test.
struct Tallies {
    int checks = 0, undos = 0, redos = 0, discards = 0, accepts = 0, corrected = 0, refused = 0, skipped = 0,
        undecided = 0, edits = 0;
    std::map<Kind, int> made, applied, changed; // changed: the object's project file text
    int unreached = 0;        // steps whose computation found a shot the walk does not reach
    int nothingUnreached = 0; // commits of nothing whose computation found such a shot
    int flipsUnderLimits = 0; // flips made after "Preklopi po izbiri", then the object changed, F3 open
    int redoEnded = 0;        // misclosure moves in the correction window while a Redo was offered
    int placesChanged =
        0; // a choice the separate run makes where the point's places are other than the user's
    std::map<std::string, int> heldAcross; // choices committed after a change of this kind
    int cutOff = 0;                        // cuts that left a piece apart
    int retied[2] = {};                    // pieces tied again in F4, in F5
    int rowsAboveApart = 0;                // rows inserted or deleted above a piece apart
    int savedApart = 0;                    // saves and openings of a survey with a piece apart
    int savedInCorrection = 0;             // ... while the correction window held the object
    int acceptedApart = 0;                 // corrections kept with OK on a survey with a piece apart
    int fromItsFile = 0;                   // objects compared with the one a file holding their data gives
    int retiedAsBefore = 0;                // pieces tied again straight after their cut
    int keptByPointCorrection = 0; // point corrections with shots of other pieces, or left out, to keep
    int typedFirst[2] = {};        // coordinates typed for the first station of a piece: refused, committed
    int typedLeftOut[2] = {};      // ... for a station of a shot left out: refused, committed
    int typedFixed[2] = {};        // ... for the fixed station: refused, committed
    int typedStood = 0;  // typed coordinates found where F5 opened afresh on a file of the object lists them
    int retiedTyped = 0; // ties typed back in F5 with a coordinate of the station in the same commit
    int keptOpenAcross = 0; // F5 commits changing the object in the window kept open across a correction
    int typedWithBlanks[2] = {}; // numbers typed with blanks inside: in F4, in F5
    // ... of them with a no-break space, and with a minus as documents print it
    int noBreak = 0, printedMinus = 0;
    // ... with another dash documents print for the minus, with "." marking digit groups; numbers
    // pasted so spelled, pasted with such a dash
    int printedDash = 0, groupDots = 0, pastedSpelled = 0, pastedDash = 0;
    int exportedApart = 0;  // extended profile exports compared across a save and opening with a piece apart
};
Tallies tallies;

// Makes `g` in p. Returns why it was left out ("" when it was made): its target is not there. A
// correction's `applied` says whether the window applied it (an operation: its undo step is new).
// `held`: p's coordinate window holds the choice of a kChoiceCommitted already (the sequence's own
// program); elsewhere it is made with its "Potrdi".
std::string Make(Program& p, const Gesture& g, bool* applied = nullptr, bool held = false) {
    if (const auto e = EntryOf(g)) Enter(p, *e);
    if (QTest::currentTestFailed()) return {};
    if (!g.skipped.empty()) return g.skipped;
    const bool commitHeld = g.kind == Kind::kChoiceCommitted && held;
    if (const std::string why = commitHeld ? std::string() : Missing(p, g); !why.empty()) return why;
    if ((g.kind == Kind::kChooseVariant || g.kind == Kind::kChoiceCommitted) && !held && g.k >= 1) {
        const int k = VariantAt(p, g.name, g.text3);
        if (k != g.k || VariantEnds(p, g.name, k, true) != g.text2) ++tallies.placesChanged;
    }
    const void* undo = UndoBackup(p);
    auto q = [](const std::string& s) { return QString::fromStdString(s); };
    switch (g.kind) {
    case Kind::kShotCell:
        if (g.pasted)
            p.PasteShotCell(g.row, g.field, g.text);
        else
            p.ShotCell(g.row, g.field, q(g.text));
        p.Commit();
        break;
    case Kind::kShotRename: {
        const int rows = p.shots()->grid.RowCount();
        for (int r = 1; r <= rows; ++r)
            for (int f : {entry::kFrom, entry::kTo})
                if (p.shots()->grid.Text(r, f) == g.name) p.ShotCell(r, f, q(g.text));
        p.Commit();
        break;
    }
    case Kind::kRowInsert:
        p.RowKey(g.row, Qt::Key_Insert);
        p.ShotCell(g.row, entry::kFrom, q(g.name));
        p.ShotCell(g.row, entry::kTo, q(g.text));
        p.ShotCell(g.row, entry::kLength, q(g.text2));
        p.ShotCell(g.row, entry::kAzimuth, q(g.text3));
        p.ShotCell(g.row, entry::kInclination, QStringLiteral("-3.5"));
        p.Commit();
        break;
    case Kind::kRowDelete:
        p.RowKey(g.row, Qt::Key_Delete);
        p.Commit();
        break;
    case Kind::kCut:
    case Kind::kRetie: {
        const QString typed = q(g.kind == Kind::kCut ? g.text : g.name);
        if (g.flag)
            p.ConnectionCell(g.row, g.field, typed);
        else
            p.ShotCell(g.row, g.field, typed);
        if (g.kind == Kind::kRetie && g.flag && g.k > 0) p.PointCell(g.name.c_str(), g.k, q(g.text2));
        p.Commit();
        break;
    }
    case Kind::kSaveReopen:
        // The extended profile looked at with the shot chosen (it writes its flips into the shots as
        // it is left), then the save.
        if (g.row > 0) {
            p.OpenExtendedOn(g.row);
            if (QTest::currentTestFailed() || !UserActivates(p.main)) return {};
        }
        SaveCloseAndOpenAgain(p);
        break;
    case Kind::kPointCell:
        if (g.pasted)
            p.PastePointCell(g.name.c_str(), g.field, g.text);
        else
            p.PointCell(g.name.c_str(), g.field, q(g.text));
        p.Commit();
        break;
    case Kind::kVariantCell:
        p.VariantCell(g.name.c_str(), VariantAt(p, g.name, g.text3), g.field, q(g.text));
        p.Commit();
        break;
    case Kind::kChooseVariant:
    case Kind::kChoiceHeld:
    case Kind::kChoiceCommitted:
        if (g.kind != Kind::kChoiceCommitted || !held)
            p.ChooseVariant(g.name.c_str(), g.k >= 1 ? VariantAt(p, g.name, g.text3) : g.k);
        if (g.kind != Kind::kChoiceHeld) p.Commit();
        break;
    case Kind::kNothingCommitted:
        p.Commit();
        break;
    case Kind::kInsertConnection:
        p.InsertConnection(g.row, g.name.c_str(), g.text.c_str());
        p.Commit();
        break;
    case Kind::kConnectionName:
        p.ConnectionCell(g.row, g.field, q(g.text));
        p.Commit();
        break;
    case Kind::kPaste:
        p.PasteConnections(g.row, entry::kCFrom, g.text);
        p.Commit();
        break;
    case Kind::kViewSpace:
        p.ViewSpace(g.name.c_str(), g.row);
        break;
    case Kind::kExtendedSpace:
        p.ExtendedSpace(g.row);
        break;
    case Kind::kExtendedCommand: {
        p.OpenExtendedOn(g.row);
        if (QTest::currentTestFailed()) return {};
        // A command the window does not offer is no gesture of the user's: "Undo" is offered only while
        // the window holds an undo record, which every load of the object (a commit, a correction)
        // empties.
        QAction* item = p.extended->Item(g.name);
        if (!item || !item->isEnabled()) {
            UserActivates(p.main);
            return "the extended profile does not offer " + g.name;
        }
        if (!g.text.empty()) p.prompter.inputs.push_back(g.text);
        item->trigger();
        if (!UserActivates(p.main)) {
            QTest::qFail("the main window is not active after the command", __FILE__, __LINE__);
            return {};
        }
        if (g.flag) p.CloseExtended();
        break;
    }
    case Kind::kMainName:
        p.MainName(q(g.text));
        break;
    case Kind::kMainFix:
        p.MainFix(g.field, q(g.text));
        break;
    case Kind::kLook:
        if (g.flag)
            p.DrawnAfresh();
        else
            p.Drawn();
        break;
    case Kind::kOpen:
        p.OpenCorrection();
        break;
    case Kind::kWhole:
        p.CorrectWhole(g.k, g.text);
        break;
    case Kind::kMisclosure:
        p.MoveMisclosure(g.row, q(g.text), g.flag);
        break;
    case Kind::kNewCoordinates:
        p.CorrectionItem("mnuodstraniizbor");
        p.Pick("mnuizborstart", q(g.name));
        p.NewCoordinates({q(g.text), q(g.text2), q(g.text3)});
        break;
    case Kind::kAverage:
        p.CorrectionItem("mnuodstraniizbor");
        p.Pick("mnuizborstart", q(g.name));
        p.Pick("mnuizborstart", q(g.text));
        p.CorrectionItem("mnudef0");
        break;
    case Kind::kMoveToTarget:
    case Kind::kDeform:
        p.CorrectionItem("mnuodstraniizbor");
        p.Pick("mnuizborstart", q(g.name));
        p.Pick("mnuizborcilj", q(g.text));
        if (!g.text2.empty()) p.Pick("mnuizborsidra", q(g.text2));
        if (g.kind == Kind::kDeform) {
            p.CorrectionItem("mnuverigamin");
            p.CorrectionItem("mnupol" + std::to_string(g.k));
        } else {
            p.CorrectionItem("mnudef00");
        }
        break;
    case Kind::kCloseLoop: {
        p.CorrectionItem("mnuodstraniizbor");
        const int presses = 2 * p.object().shotcount() + 4;
        for (int press = 0; press < presses && Selection(p) != g.text; ++press)
            p.CorrectionItem("mnumagiczanka");
        if (Selection(p) != g.text) return "no such loop found";
        p.CorrectionItem("mnudef" + std::to_string(g.k));
        break;
    }
    case Kind::kUndo:
        p.Toolbar("tbundo");
        break;
    case Kind::kRedo:
        p.Toolbar("tbredo");
        break;
    case Kind::kDiscard:
        p.Discard();
        break;
    case Kind::kAccept:
        p.Accept();
        break;
    }
    if (applied) *applied = g.kind == Kind::kMisclosure || (IsOperation(g.kind) && UndoBackup(p) != undo);
    return {};
}

// One entry of the history: a gesture, and for a correction the session (the correction window's
// opening) and the undo step it belongs to, and whether it is in effect.
struct HistoryEntry {
    Gesture g;
    bool correction = false; // a correction the window applied
    int session = 0;
    int unit = 0; // the undo step; 0: one only "Ne" takes out
    bool inEffect = true;
};

// The object whole and, once the extended profile was used, the flips it draws: looked at as it
// stands (left open when it is), or (`afresh`) closed and opened again.
QStringList Result(Program& p, bool extended, bool afresh) {
    QStringList r = Whole(p.object());
    if (extended)
        for (double flip : afresh ? p.DrawnAfresh() : p.Drawn())
            r << QStringLiteral("flip %1").arg(flip, 0, 'g', 17);
    return r;
}

// The lines of `actual` that differ from `expected` (the first twelve), for a failure's message.
std::string Differences(const QStringList& actual, const QStringList& expected) {
    std::ostringstream d;
    int shown = 0;
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()) && shown < 12; ++i) {
        const QString a = i < actual.size() ? actual[i] : QStringLiteral("(none)");
        const QString e = i < expected.size() ? expected[i] : QStringLiteral("(none)");
        if (a == e) continue;
        ++shown;
        d << "  line " << i + 1 << ": " << a.toStdString() << "\n      expected " << e.toStdString() << "\n";
    }
    return d.str();
}

// The bytes an export writes into a file of its own (`exports` counts them) through the save dialog,
// as lines headed `what`.
void Exported(Program& p, QAction* item, const QString& what, int& exports, QStringList& seen) {
    QVERIFY(item);
    const QString path = p.dir.filePath(QStringLiteral("seen%1.%2").arg(++exports).arg(what));
    FileDialogResult r;
    r.paths = {path.toStdString()};
    p.dialogs.results.push_back(r);
    item->trigger();
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(what + QStringLiteral(": the export wrote no file")));
    for (const QByteArray& line : f.readAll().split('\n'))
        seen << what + QLatin1Char(' ') + QString::fromLatin1(line.trimmed());
}

// A view window (the plan) closed where it is open, so that it is shown afresh.
void CloseView(Program& p, const char* name) {
    if (QWidget* w = p.main->Window(name)) {
        QVERIFY(UserActivates(w));
        w->close();
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    (std::string(name) == "profil" ? p.profile : p.plan) = nullptr;
}

// What the user sees of the object and takes away: the object whole but its unsaved mark (every commit
// puts it on), the main window's statistics figures (the object's and all objects'), the bytes that
// "Izvozi objekt" -> "Object File (.OBJ)" and the plot export write, and what the plan draws, as its
// SVG export from a plan shown afresh (closed again after it). Across a save and an opening, the
// object as its file holds it (Data).
void Seen(Program& p, int& exports, QStringList& seen, bool file) {
    if (file) {
        seen = Data(p.object());
    } else {
        seen = Whole(p.object());
        seen.removeLast();
    }
    QVERIFY(UserActivates(p.main));
    for (int i = 1; i <= kStatisticsRows; ++i)
        seen << QStringLiteral("statistics %1: %2 | %3")
                    .arg(i)
                    .arg(p.main->Label5[i]->text(), p.main->Label7[i]->text());
    Exported(p, p.main->Item("objexobj"), QStringLiteral("obj"), exports, seen);
    if (QTest::currentTestFailed()) return;
    Exported(p, p.main->Item("objexpax"), QStringLiteral("plt"), exports, seen);
    if (QTest::currentTestFailed()) return;
    CloseView(p, "tloris");
    if (QTest::currentTestFailed()) return;
    p.main->ShowWindow("tloris");
    auto* plan = qobject_cast<Tloris*>(p.main->Window("tloris"));
    QVERIFY(plan);
    QVERIFY(UserActivates(plan));
    Exported(p, plan->Item("mnuexpsvg"), QStringLiteral("svg"), exports, seen);
    if (QTest::currentTestFailed()) return;
    CloseView(p, "tloris");
    QVERIFY(UserActivates(p.main));
}

class Sequence {
  public:
    // The spellings of the numbers typed are drawn apart from the gestures, so that a seed makes the
    // same gestures whichever way their numbers are typed.
    explicit Sequence(unsigned seed) : r_(seed), spelling_(seed ^ 0x9E3779B9u), file_(RandomSurvey(r_)), p_(file_) {
        for (const auto& shot : file_.shots) names_.insert(shot[0]), names_.insert(shot[1]);
        log_ << "survey " << file_.shots.size() << " shots, fixed station " << file_.fixt << " at "
             << file_.fixx << "/" << file_.fixy << "/" << file_.fixz << ":";
        for (const auto& shot : file_.shots)
            log_ << " " << shot[0] << "-" << shot[1] << " " << shot[2] << " " << shot[3] << " " << shot[4]
                 << ";";
        log_ << "\n";
    }

    // One step; false (with `why`) on a failure.
    bool Step(std::string& why) {
        Gesture g = Next();
        if (QTest::currentTestFailed()) return Failed("generating the step", why);
        return Run(g, why);
    }
    // The gestures made so far, as generated.
    const std::vector<Gesture>& Made() const { return made_; }
    // Makes `gestures` as a sequence of their own (a part of a generated one), each where it can be
    // made: Undo and Redo where the window offers them, corrections while it is open, the edits'
    // targets decided afresh. False (with `why`) on a failure.
    bool Replay(std::vector<Gesture> gestures, std::string& why) {
        for (Gesture& g : gestures) {
            const bool window = g.kind == Kind::kUndo || g.kind == Kind::kRedo || g.kind == Kind::kDiscard ||
                                g.kind == Kind::kAccept || IsCorrection(g.kind);
            if ((window && !model_.open) || (g.kind == Kind::kOpen && model_.open) ||
                (g.kind == Kind::kUndo && !model_.undo) || (g.kind == Kind::kRedo && !model_.redo) ||
                (held_ && !KeepsHeldChoice(g.kind)) || (!held_ && g.kind == Kind::kChoiceCommitted))
                continue;
            g.skipped.clear();
            if (!Run(g, why)) return false;
        }
        return Finish(why);
    }
    bool Finish(std::string& why) { return Check("at the end", why, true); }
    // The separate run could not follow the sequence: it is compared no further.
    bool Undecided() const { return undecided_; }
    std::string Log() const { return log_.str(); }

  private:
    // ---- generation: the next gesture, chosen from the program as it stands ----

    Gesture Next() {
        if (held_) return NextWhileHeld();
        // Now and then the piece a cut cut off is tied again straight away.
        if (beforeCut_ && r_.Chance(0.4)) {
            Gesture g = Retie();
            if (QTest::currentTestFailed() || g.kind != Kind::kLook) return g;
        }
        if (!touched_.empty() && r_.Chance(0.3)) {
            Gesture g = ChoiceAtTouched();
            if (QTest::currentTestFailed() || g.kind != Kind::kLook) return g;
        }
        // The coordinate window, kept open across a correction, is now and then edited and committed.
        if (f5Stale_ && r_.Chance(0.5)) return NextEdit(true);
        const bool open = model_.open;
        if (!open && r_.Chance(0.3)) return Only(Kind::kOpen);
        if (open) {
            const int roll = r_.Int(0, 99);
            if (roll < 25 && model_.redo) return Only(Kind::kRedo);
            // Now and then a misclosure move while a Redo is offered, which ends it.
            if (roll >= 80 && model_.redo) {
                Gesture g = NextMisclosure();
                if (g.kind != Kind::kLook) return g;
            }
            if (roll < 14 && model_.undo) return Only(Kind::kUndo);
            if (roll >= 25 && roll < 31) return Only(Kind::kDiscard);
            // OK now and then; more often with a piece apart.
            if ((roll >= 31 && roll < 33) || (roll >= 33 && roll < 37 && FirstApart(p_.object()) != 0))
                return Only(Kind::kAccept);
            if (roll >= 33 && roll < 63) {
                Gesture g = NextCorrection();
                if (!QTest::currentTestFailed() && g.kind != Kind::kLook) return g;
            }
        }
        return NextEdit();
    }
    Gesture Only(Kind k) {
        Gesture g;
        g.kind = k;
        return g;
    }
    // While the coordinate window holds a choice: changes that leave the window open (the correction
    // window's steps, Space in the plan or the profile), one at least, then its "Potrdi".
    Gesture NextWhileHeld() {
        if (++heldSteps_ > 1 && (heldSteps_ > 4 || r_.Chance(0.35))) {
            Gesture g = *held_;
            g.kind = Kind::kChoiceCommitted;
            return g;
        }
        if (model_.open) {
            const int roll = r_.Int(0, 99);
            if (roll < 30 && model_.redo) return Only(Kind::kRedo);
            if (roll < 30 && model_.undo) return Only(Kind::kUndo);
            if (roll < 42) return Only(Kind::kDiscard);
            Gesture g = NextCorrection();
            if (QTest::currentTestFailed() || g.kind != Kind::kLook) return g;
        } else if (r_.Chance(0.5)) {
            return Only(Kind::kOpen);
        }
        // Space on a shot of the point itself, where it has one: its places change.
        Gesture g;
        g.kind = Kind::kViewSpace;
        g.name = r_.Chance(0.6) ? "tloris" : "profil";
        const int shot = MisclosureShot(g.name == "tloris", held_->name);
        g.row = shot > 0 ? shot : r_.Int(1, p_.object().shotcount());
        return g;
    }
    // A choice, committed or held, among the places of a point the last correction moved (its
    // places differ from those the object has without it); kLook when none has two places.
    Gesture ChoiceAtTouched() {
        Gesture g;
        g.kind = Kind::kLook;
        Enter(p_, Entry::kCoordinates);
        if (QTest::currentTestFailed()) return g;
        std::vector<std::string> varied;
        for (const std::string& n : touched_)
            if (p_.coordinates()->points.Find(n) > 0 && VariantCount(p_, n) >= 2) varied.push_back(n);
        if (varied.empty()) return g;
        g.kind = r_.Chance(0.5) ? Kind::kChoiceHeld : Kind::kChooseVariant;
        g.name = r_.Pick(varied);
        g.k = r_.Chance(0.8) ? r_.Int(1, std::min(VariantCount(p_, g.name), 9)) : r_.Int(-1, 0);
        if (g.k >= 1) g.text3 = VariantEnds(p_, g.name, g.k), g.text2 = VariantEnds(p_, g.name, g.k, true);
        return g;
    }
    // The stations a correction moved: the station of the misclosure row moved and its target, the
    // stations picked for a point move.
    std::set<std::string> Touched(const Gesture& g, const std::string& measures) const {
        std::set<std::string> names;
        auto station = [](const std::string& item) { return item.substr(0, item.find("  /")); };
        if (g.kind == Kind::kMisclosure) {
            std::vector<std::string> entries;
            for (std::size_t at = measures.find('_'); at != std::string::npos;
                 at = measures.find('_', at + 1))
                entries.push_back(measures.substr(at + 1, measures.find('\\', at + 1) - at - 1));
            if (g.row >= 1 && g.row <= static_cast<int>(entries.size()))
                names.insert(entries[static_cast<std::size_t>(g.row - 1)]);
            if (!g.text.empty()) names.insert(g.text);
        } else if (g.kind != Kind::kWhole && g.kind != Kind::kCloseLoop) {
            for (const std::string* item : {&g.name, &g.text, &g.text2})
                if (!item->empty()) names.insert(station(*item));
        }
        return names;
    }
    // The gestures a coordinate window holding a choice stays open through.
    static bool KeepsHeldChoice(Kind k) {
        return IsCorrection(k) || k == Kind::kOpen || k == Kind::kUndo || k == Kind::kRedo ||
               k == Kind::kDiscard || k == Kind::kViewSpace || k == Kind::kChoiceCommitted;
    }

    std::vector<std::string> Stations() const {
        std::set<std::string> s;
        const SurveyObject& o = p_.ws.store.object(1);
        for (int k = 1; k <= o.shotcount(); ++k) {
            if (!o.shot(k).shotfrom.empty()) s.insert(o.shot(k).shotfrom);
            if (!o.shot(k).shotto.empty()) s.insert(o.shot(k).shotto);
        }
        return {s.begin(), s.end()};
    }
    std::vector<std::string> Points() {
        std::vector<std::string> names;
        for (const auto& row : p_.coordinates()->points.rows) names.push_back(row.name);
        return names;
    }
    // A point name: mostly one the coordinate window lists, sometimes any the sequence has met.
    std::string SomePoint() {
        const std::vector<std::string> points = Points();
        if (points.empty() || r_.Chance(0.12))
            return r_.Pick(std::vector<std::string>(names_.begin(), names_.end()));
        return r_.Pick(points);
    }
    std::string NewName() {
        std::string n = "R" + std::to_string(++renamed_);
        names_.insert(n);
        return n;
    }
    // A shot with a misclosure the view moves on: the plan a loop misclosure, the others ends apart.
    // With `station`, one of its own shots where it has one.
    int MisclosureShot(bool plan, const std::string& station = {}) {
        const SurveyObject& o = p_.object();
        std::vector<int> shots, at;
        for (int k = 1; k <= o.shotcount(); ++k)
            for (const TieEntry& t : TieList(o, k))
                if (t.status2 == '-' && (!plan || t.status1 == 'b')) {
                    shots.push_back(k);
                    if (o.shot(k).shotfrom == station || o.shot(k).shotto == station) at.push_back(k);
                    break;
                }
        return !at.empty() ? r_.Pick(at) : shots.empty() ? 0 : r_.Pick(shots);
    }
    // Whether a number is typed as a document prints it: a negative one more often, for its minus.
    // A coordinate (F5, `window` 1), which lists print with its digit groups marked, more often still.
    bool SpellNow(const std::string& number, int window = 0) {
        if (window == 1) return spelling_.Chance(number.rfind('-', 0) == 0 ? 0.8 : 0.5);
        return spelling_.Chance(number.rfind('-', 0) == 0 ? 0.6 : 0.25);
    }
    // A number typed in F4 (`window` 0) or F5 (1) spelled with blanks inside, as a document may print it.
    // With `pasted`, half the time the number is pasted from the document rather than typed.
    void Spell(std::string& number, int window, bool* pasted = nullptr) {
        number = WithBlanksInside(number, spelling_);
        ++tallies.typedWithBlanks[window];
        tallies.noBreak += HasNoBreakSpace(number);
        tallies.printedMinus += HasPrintedMinus(number);
        tallies.printedDash += HasPrintedDash(number);
        tallies.groupDots += HasGroupDots(number);
        if (pasted && spelling_.Chance(0.5)) {
            *pasted = true;
            tallies.pastedSpelled += number != TypedPlainly(number);
            tallies.pastedDash += HasPrintedDash(number);
        }
    }

    // A coordinate near `shown` (the cell's text), as the user types it.
    std::string Near(const std::string& shown) {
        return Fixed(entry::CoordValue(shown) + r_.Int(-500, 500) / 100.0, r_.Int(1, 3));
    }

    // The piece the last cut cut off tied again: a row naming the name the cut gave typed back, in F4
    // or F5; kLook when no row names it any longer.
    Gesture Retie() {
        Gesture g;
        g.kind = Kind::kLook;
        g.flag = r_.Chance(0.5);
        Enter(p_, g.flag ? Entry::kCoordinates : Entry::kShots);
        if (QTest::currentTestFailed()) return g;
        std::vector<std::pair<int, int>> at; // row, field
        const int rows = g.flag ? p_.coordinates()->connections.RowCount() : p_.shots()->grid.RowCount();
        for (int r = 1; r <= rows; ++r)
            for (int f : {entry::kFrom, entry::kTo})
                if ((g.flag ? p_.coordinates()->connections.Text(r, f) : p_.shots()->grid.Text(r, f)) ==
                    cut_->first)
                    at.emplace_back(r, f);
        if (at.empty()) {
            cut_.reset();
            return g;
        }
        g.kind = Kind::kRetie;
        std::tie(g.row, g.field) = r_.Pick(at);
        g.text = cut_->first;
        g.name = cut_->second;
        // In F5, now and then a coordinate of the station tied again typed in the same commit.
        if (const int point = g.flag ? p_.coordinates()->points.Find(g.name) : 0;
            point > 0 && r_.Chance(0.5)) {
            g.k = r_.Int(1, 3);
            g.text2 = Near(p_.coordinates()->points.CellText(point, g.k));
        }
        return g;
    }
    // A tie the survey hangs by retyped a name new to it, in F4 or F5: an end of a shot without which
    // its two stations are joined no longer, at a station that other shots name too; kLook when the
    // survey has none.
    Gesture Cut() {
        Gesture g;
        g.kind = Kind::kLook;
        const SurveyObject& o = p_.object();
        const int n = o.shotcount();
        auto valid = [&](int k) {
            return static_cast<std::size_t>(k) <= o.shotstatus.size() &&
                   o.shotstatus[static_cast<std::size_t>(k - 1)] != '0';
        };
        std::map<std::string, int> id, uses;
        for (int k = 1; k <= n; ++k)
            if (valid(k))
                for (const std::string* name : {&o.shot(k).shotfrom, &o.shot(k).shotto}) {
                    id.emplace(*name, static_cast<int>(id.size()));
                    ++uses[*name];
                }
        std::vector<std::pair<int, int>> cuts; // shot, field
        std::vector<int> up(id.size());
        auto root = [&](int a) {
            while (up[static_cast<std::size_t>(a)] != a) a = up[static_cast<std::size_t>(a)];
            return a;
        };
        for (int cut = 1; cut <= n; ++cut) {
            if (!valid(cut)) continue;
            for (std::size_t i = 0; i < up.size(); ++i) up[i] = static_cast<int>(i);
            for (int k = 1; k <= n; ++k)
                if (k != cut && valid(k))
                    up[static_cast<std::size_t>(root(id[o.shot(k).shotfrom]))] = root(id[o.shot(k).shotto]);
            const Shot& s = o.shot(cut);
            if (root(id[s.shotfrom]) == root(id[s.shotto])) continue;
            if (uses[s.shotfrom] >= 2) cuts.emplace_back(cut, entry::kFrom);
            if (uses[s.shotto] >= 2) cuts.emplace_back(cut, entry::kTo);
        }
        if (cuts.empty()) return g;
        const auto [shot, field] = r_.Pick(cuts);
        g.kind = Kind::kCut;
        g.flag = r_.Chance(0.4);
        g.field = field;
        g.name = field == entry::kFrom ? o.shot(shot).shotfrom : o.shot(shot).shotto;
        const std::string other = field == entry::kFrom ? o.shot(shot).shotto : o.shot(shot).shotfrom;
        g.text = names_.count(g.name + "q") ? NewName() : g.name + "q";
        names_.insert(g.text);
        Enter(p_, g.flag ? Entry::kCoordinates : Entry::kShots);
        if (QTest::currentTestFailed()) return g;
        // The row of the shot: the shot's own where the window lists the shots in their order.
        const int rows = g.flag ? p_.coordinates()->connections.RowCount() : p_.shots()->grid.RowCount();
        auto text = [&](int r, int f) {
            return g.flag ? p_.coordinates()->connections.Text(r, f) : p_.shots()->grid.Text(r, f);
        };
        const int otherField = field == entry::kFrom ? entry::kTo : entry::kFrom;
        auto holds = [&](int r) { return text(r, field) == g.name && text(r, otherField) == other; };
        g.row = shot;
        for (int r = 1; r <= rows && !holds(g.row); ++r)
            if (holds(r)) g.row = r;
        g.skipped = Missing(p_, g);
        return g;
    }

    // The user's next edit; with `coordinates`, one in the coordinate window.
    Gesture NextEdit(bool coordinates = false) {
        Gesture g;
        const int apart = FirstApart(p_.object());
        if (!coordinates && r_.Chance(0.07)) {
            g.kind = Kind::kNothingCommitted;
            g.flag = r_.Chance(0.5);
            return g;
        }
        // A save and the file opened again, more often with a piece apart: the extended profile
        // exports the same before and after it, with a shot chosen.
        if (!coordinates && r_.Chance(apart != 0 ? 0.07 : 0.04)) {
            g.kind = Kind::kSaveReopen;
            g.row = r_.Int(1, p_.object().shotcount());
            return g;
        }
        if (coordinates) {
        } else if (cut_ && r_.Chance(0.3)) {
            g = Retie();
            if (QTest::currentTestFailed() || g.kind != Kind::kLook) return g;
        } else if (!cut_ && r_.Chance(0.08)) {
            g = Cut();
            if (QTest::currentTestFailed() || g.kind != Kind::kLook) return g;
        }
        // With a piece apart, rows are inserted and deleted above it, now and then.
        const int roll = coordinates                     ? r_.Int(30, 61)
                         : apart != 0 && r_.Chance(0.12) ? r_.Int(20, 29)
                                                         : r_.Int(0, 99);
        const int shots = p_.object().shotcount();
        if (roll < 30) {
            Enter(p_, Entry::kShots);
            const int rows = p_.shots()->grid.RowCount();
            if (roll < 14) {
                g.kind = Kind::kShotCell;
                g.row = r_.Int(1, rows);
                g.field =
                    r_.Pick(std::vector<int>{entry::kLength, entry::kLength, entry::kAzimuth, entry::kAzimuth,
                                             entry::kInclination, entry::kFrom, entry::kTo});
                if (g.field == entry::kLength) g.text = Fixed(r_.Int(100, 3500) / 100.0, 2);
                if (g.field == entry::kAzimuth) g.text = Fixed(r_.Int(0, 3599) / 10.0, r_.Int(0, 1));
                // Now and then beyond a right angle: a shot the computation leaves out.
                if (g.field == entry::kInclination)
                    g.text = r_.Chance(0.12) ? Fixed((r_.Chance(0.5) ? 1 : -1) * r_.Int(901, 990) / 10.0, 1)
                                             : Fixed(r_.Int(-600, 600) / 10.0, 1);
                if (g.field == entry::kFrom || g.field == entry::kTo)
                    g.text = r_.Chance(0.5) ? NewName() : r_.Pick(Stations());
                // Now and then a number typed with blanks inside, as a printed list gives it: the
                // separate run types it plainly.
                else if (SpellNow(g.text))
                    Spell(g.text, 0, &g.pasted);
            } else if (roll < 20) {
                g.kind = Kind::kShotRename;
                g.name = r_.Chance(0.85) ? r_.Pick(Stations())
                                         : r_.Pick(std::vector<std::string>(names_.begin(), names_.end()));
                g.text = NewName();
            } else if (roll < 26) {
                g.kind = Kind::kRowInsert;
                g.row = apart != 0 && r_.Chance(0.7) ? r_.Int(1, apart) : r_.Int(1, rows);
                g.name = r_.Pick(Stations());
                g.text = NewName();
                g.text2 = Fixed(r_.Int(100, 2000) / 100.0, 2);
                g.text3 = Fixed(r_.Int(0, 3599) / 10.0, 1);
                if (SpellNow(g.text2)) Spell(g.text2, 0);
            } else {
                g.kind = Kind::kRowDelete;
                g.row = apart > 1 && r_.Chance(0.7) ? r_.Int(1, apart - 1) : r_.Int(1, rows);
            }
            g.skipped = Missing(p_, g);
            return g;
        }
        if (roll < 62) {
            Enter(p_, Entry::kCoordinates);
            if (QTest::currentTestFailed()) return g;
            Vnostock* v = p_.coordinates();
            const int rows = v->connections.RowCount();
            if (roll < 40) {
                g.kind = Kind::kPointCell;
                g.name = SomePoint();
                // Often a point a typed coordinate may not stand at: the first station of a piece, a
                // station of a shot the computation leaves out.
                std::vector<std::pair<std::string, std::string>> chosen;
                for (const auto& point : Conventional(p_.object()))
                    if (v->points.Find(point.first) > 0) chosen.push_back(point);
                // (The first station of a piece, where there is one, half the time.)
                std::vector<std::pair<std::string, std::string>> first;
                for (const auto& point : chosen)
                    if (point.second == "the first station of a piece") first.push_back(point);
                if (!chosen.empty() && r_.Chance(0.6))
                    std::tie(g.name, g.text3) = r_.Pick(!first.empty() && r_.Chance(0.5) ? first : chosen);
                g.field = r_.Int(1, 3);
                const int at = v->points.Find(g.name);
                // Now and then where it is listed already.
                g.text = at > 0 && !g.text3.empty() && r_.Chance(0.35)
                             ? v->points.CellText(at, g.field)
                             : Near(at > 0 ? v->points.CellText(at, g.field) : "0");
                // Now and then as a document prints it, with blanks inside: the separate run types it
                // plainly.
                if (SpellNow(g.text, 1)) Spell(g.text, 1, &g.pasted);
            } else if (roll < 54) {
                // A point with variants, where there is one.
                std::vector<std::string> varied;
                for (const std::string& n : Points())
                    if (VariantCount(p_, n) >= 2) varied.push_back(n);
                g.name = varied.empty() || r_.Chance(0.1) ? SomePoint() : r_.Pick(varied);
                const int count = v->points.Find(g.name) > 0 ? VariantCount(p_, g.name) : 2;
                if (roll < 44) {
                    g.kind = Kind::kVariantCell;
                    g.k = r_.Int(1, std::max(count, 1));
                    g.field = r_.Int(1, 3);
                    const int at = v->points.Find(g.name);
                    g.text = Near(at > 0 ? v->points.CellText(at, g.field) : "0");
                    if (SpellNow(g.text, 1)) Spell(g.text, 1);
                } else {
                    // Now and then the choice is left uncommitted while the object changes.
                    g.kind = r_.Chance(0.5) ? Kind::kChoiceHeld : Kind::kChooseVariant;
                    g.k = r_.Chance(0.5) ? r_.Int(1, std::min(std::max(count, 1), 9)) : r_.Int(-1, 0);
                }
                if (g.k >= 1 && v->points.Find(g.name) > 0)
                    g.text3 = VariantEnds(p_, g.name, g.k), g.text2 = VariantEnds(p_, g.name, g.k, true);
            } else if (roll < 56) {
                g.kind = Kind::kInsertConnection;
                g.row = r_.Int(1, rows);
                g.name = SomePoint();
                g.text = SomePoint();
                if (g.text == g.name) g.text = r_.Pick(Points());
            } else if (roll < 59) {
                g.kind = Kind::kConnectionName;
                g.row = r_.Int(1, rows);
                g.field = r_.Chance(0.5) ? entry::kCFrom : entry::kCTo;
                g.text = r_.Chance(0.7) ? SomePoint() : NewName();
            } else {
                g.kind = Kind::kPaste;
                g.row = r_.Int(1, rows);
                // Now and then one name into both cells: a shot the computation leaves out.
                const std::string point = SomePoint();
                g.text = point + "\t" + (r_.Chance(0.25) ? point : SomePoint()) + "\r\n";
                if (r_.Chance(0.4)) g.text += SomePoint() + "\t" + SomePoint() + "\r\n";
            }
            g.skipped = Missing(p_, g);
            return g;
        }
        if (roll < 72) {
            const bool plan = roll < 67;
            const int shot = MisclosureShot(plan);
            g.kind = Kind::kViewSpace;
            g.name = plan ? "tloris" : "profil";
            g.row = shot > 0 ? shot : r_.Int(1, shots);
            if (roll >= 70)
                g.kind = Kind::kExtendedSpace,
                g.row = MisclosureShot(false) > 0 ? MisclosureShot(false) : g.row;
            return g;
        }
        if (roll < 90) {
            g.kind = Kind::kExtendedCommand;
            static const char* const kItems[] = {"mnuprekla0", "mnuprekla0", "mnuprekla0", "mnuprekla1",
                                                 "mnuprekla2", "mnuprekla4", "mnuprekla5", "mnuos",
                                                 "mnuos",      "mnuundo"};
            g.name = kItems[r_.Int(0, 9)];
            g.row = g.name == "mnuos" || g.name == "mnuundo" ? (r_.Chance(0.5) ? 0 : r_.Int(1, shots))
                                                             : r_.Int(1, shots);
            if (g.name == "mnuos") {
                const int kind = r_.Int(0, 2);
                g.text = kind == 0 ? "L"
                         : kind == 1
                             ? "D"
                             : std::to_string(r_.Int(0, 179)) + "/" + std::to_string(r_.Int(180, 359));
            }
            g.flag = r_.Chance(0.15);
            return g;
        }
        if (roll < 94) {
            g.kind = Kind::kMainName;
            g.text = "Jama " + std::to_string(r_.Int(1, 999));
            return g;
        }
        g.kind = Kind::kMainFix;
        g.field = r_.Int(0, 2);
        g.text = Fixed(r_.Int(-100000, 900000) / 100.0, 2);
        return g;
    }

    // "Prestavi nesklenjenost" on a row of the misclosure dialog; kLook when the object has none.
    Gesture NextMisclosure() {
        Gesture g;
        g.kind = Kind::kLook;
        const int rows = MisclosureRows(p_.object());
        if (rows == 0) return g;
        g.kind = Kind::kMisclosure;
        g.row = r_.Int(1, rows);
        g.text = r_.Chance(0.2) ? std::string() : r_.Pick(Stations());
        g.flag = r_.Chance(0.5);
        return g;
    }
    // A correction the window offers; kLook when none fits the object.
    Gesture NextCorrection() {
        Gesture g;
        g.kind = Kind::kLook;
        const SurveyObject& o = p_.object();
        const int roll = r_.Int(0, 99);
        if (roll < 40) {
            g.kind = Kind::kWhole;
            g.k = r_.Int(1, 3);
            if (g.k == 1) g.text = Fixed((r_.Chance(0.5) ? 1 : -1) * r_.Int(1, 300) / 10.0, 1);
            if (g.k == 2) g.text = Fixed(1 + (r_.Chance(0.5) ? 1 : -1) * r_.Int(1, 80) / 1000.0, 3);
            if (g.k == 3) g.text = Fixed(1 + (r_.Chance(0.5) ? 1 : -1) * r_.Int(1, 300) / 1000.0, 3);
            return g;
        }
        if (roll < 55) return NextMisclosure();
        if (roll < 88) {
            // Stations picked in the point picker: as it lists them, a station at a misclosure once
            // for each of its places.
            std::vector<std::string> items;
            for (const StationItem& item : BuildStationList(o)) items.push_back(item.text);
            if (items.size() < 3) return g;
            g.kind = roll < 66   ? Kind::kMoveToTarget
                     : roll < 76 ? Kind::kDeform
                     : roll < 82 ? Kind::kNewCoordinates
                                 : Kind::kAverage;
            g.name = r_.Pick(items);
            do g.text = r_.Pick(items);
            while (g.text == g.name);
            if (g.kind == Kind::kNewCoordinates) {
                g.text.clear();
                for (std::string* shift : {&g.text, &g.text2, &g.text3})
                    if (r_.Chance(0.6)) *shift = Fixed(r_.Int(-300, 300) / 100.0, 2);
                if (g.text.empty() && g.text2.empty() && g.text3.empty()) g.text2 = "0.75";
            }
            if ((g.kind == Kind::kMoveToTarget || g.kind == Kind::kDeform) && r_.Chance(0.3)) do
                    g.text2 = r_.Pick(items);
                while (g.text2 == g.name || g.text2 == g.text);
            g.k = r_.Int(1, 3);
            return g;
        }
        // The loop "Najdi (naslednjo) zanko" selects after one to three presses.
        p_.CorrectionItem("mnuodstraniizbor");
        const int presses = r_.Int(1, 3);
        for (int press = 0; press < presses; ++press) p_.CorrectionItem("mnumagiczanka");
        const std::string selected = Selection(p_);
        if (selected.find('1') == std::string::npos) return g;
        g.kind = Kind::kCloseLoop;
        g.text = selected;
        g.k = r_.Int(1, 3);
        return g;
    }

    // ---- running a step and keeping the history ----

    bool Failed(const std::string& what, std::string& why) {
        why = what + " failed (see the Qt Test message above)";
        return false;
    }

    bool Run(Gesture g, std::string& why) {
        made_.push_back(g);
        // The commit of a held choice commits what the window holds.
        if (g.kind == Kind::kChoiceCommitted && held_) {
            g.name = held_->name, g.k = held_->k, g.text2 = held_->text2, g.text3 = held_->text3;
            g.skipped.clear();
        }
        HistoryEntry s;
        bool applied = false;
        const std::string before = ProjectText(p_.object());
        const bool wasUnsaved = p_.object().unsaved();
        const std::string measures = p_.object().ukrep;
        const std::size_t messages = p_.prompter.shown.size();
        const int apartBefore = FirstApart(p_.object()), piecesBefore = PieceCount(p_.object());
        const std::vector<int> pieces = ShotPieces(p_.object());
        const std::vector<std::string> texts = ShotTexts(p_.object());
        QStringList seen;
        const QStringList data = g.kind == Kind::kCut ? Data(p_.object()) : QStringList();
        const bool looked = g.kind == Kind::kNothingCommitted || g.kind == Kind::kSaveReopen;
        const bool coordinates = EntryOf(g) == Entry::kCoordinates;
        if (coordinates && g.skipped.empty()) g.afresh = f5Stale_ && F5Open();
        // The extended profile's exports with the shot chosen, before the save.
        const bool exporting = g.kind == Kind::kSaveReopen && g.skipped.empty() && g.row >= 1 &&
                               g.row <= p_.object().shotcount();
        const QByteArray exportedBefore = exporting ? ExtendedExports(p_, g.row, exports_) : QByteArray();
        if (looked && g.skipped.empty() && !QTest::currentTestFailed())
            Seen(p_, exports_, seen, g.kind == Kind::kSaveReopen);
        const std::string left = QTest::currentTestFailed() ? std::string() : Make(p_, g, &applied, true);
        const bool changed = ProjectText(p_.object()) != before;
        if (g.afresh && f5StaleByCorrection_ && changed) ++tallies.keptOpenAcross;
        if (changed) ++tallies.changed[g.kind];
        if (!left.empty() && g.skipped.empty()) g.skipped = left;
        // Space on a shot where the view moves no misclosure (the view refuses it, or a correction
        // took the misclosure away) is no edit of the user's: made in neither run.
        if ((g.kind == Kind::kViewSpace || g.kind == Kind::kExtendedSpace) && g.skipped.empty() && !changed &&
            p_.object().unsaved() == wasUnsaved)
            g.skipped = "the view moved no misclosure";
        s.g = g;
        log_ << "  " << Describe(g);
        if (QTest::currentTestFailed()) {
            log_ << "\n";
            return Failed("the step", why);
        }
        bool unreached = false;
        for (std::size_t m = messages; m < p_.prompter.shown.size(); ++m)
            unreached |= p_.prompter.shown[m].text.find("ni povezana") != std::string::npos;
        const std::string refusal = Refusal(p_.prompter, messages);
        tallies.unreached += unreached;
        // The point whose coordinate the user typed, the coordinate and the value.
        const bool typing = g.skipped.empty() &&
                            (g.kind == Kind::kPointCell || (g.kind == Kind::kRetie && g.flag && g.k > 0));
        const int typedCol = g.kind == Kind::kPointCell ? g.field : g.k;
        const std::string& typedValue = g.kind == Kind::kPointCell ? g.text : g.text2;
        if (coordinates && g.skipped.empty() && !refusal.empty()) {
            // A commit refused writes nothing, and where the user typed a coordinate, the message names
            // the point; the user closes the window, its edits dropped.
            g.refused = true;
            s.g.refused = true;
            log_ << " -- refused";
            if (typing && refusal.find(" " + g.name + " ") == std::string::npos) {
                log_ << "\n";
                why = "the refusal of the commit names another point than " + g.name + ": " + refusal;
                return false;
            }
            if (changed || p_.object().unsaved() != wasUnsaved) {
                log_ << "\n";
                why = "the refused commit wrote into the object: " + refusal;
                return false;
            }
            p_.CloseEntry();
            if (QTest::currentTestFailed())
                return Failed("closing the coordinate window after the refusal", why);
        }
        if (typing && g.kind == Kind::kPointCell && !g.text3.empty())
            ++(g.text3 == "a station of a shot left out"   ? tallies.typedLeftOut
               : g.text3 == "the first station of a piece" ? tallies.typedFirst
                                                           : tallies.typedFixed)[!g.refused];
        if (typing && g.kind == Kind::kRetie && !g.refused) ++tallies.retiedTyped;
        if (looked && g.skipped.empty()) {
            // A commit of nothing, or a save and the file opened again, changes nothing the user sees.
            if (g.kind == Kind::kNothingCommitted) tallies.nothingUnreached += unreached;
            if (g.kind == Kind::kSaveReopen) {
                tallies.savedApart += apartBefore != 0;
                tallies.savedInCorrection += model_.open;
            }
            QStringList after;
            Seen(p_, exports_, after, g.kind == Kind::kSaveReopen);
            if (QTest::currentTestFailed()) {
                log_ << "\n";
                return Failed("looking at the object", why);
            }
            if (after != seen) {
                log_ << "\n";
                why = std::string(g.kind == Kind::kNothingCommitted ? "the commit of nothing"
                                                                    : "the save and the file opened again") +
                      " changed what the user sees:\n" + Differences(after, seen);
                return false;
            }
        }
        // A point correction moves the pieces of the stations picked for it: the shots of every other
        // piece, and those the computation leaves out, keep their measured texts.
        if (IsOperation(g.kind) && g.kind != Kind::kWhole && g.kind != Kind::kCloseLoop &&
            g.skipped.empty() && applied) {
            std::set<std::string>
                picked; // as the picker lists them: a station at a misclosure once per place
            for (const std::string* item : {&g.name, &g.text, &g.text2})
                if (!item->empty() && (item == &g.name || g.kind != Kind::kNewCoordinates))
                    picked.insert(item->substr(0, item->find("  /")));
            std::set<int> moving;
            const SurveyObject& o = p_.object();
            for (int k = 1; k <= o.shotcount() && static_cast<std::size_t>(k) < pieces.size(); ++k)
                if (picked.count(o.shot(k).shotfrom) || picked.count(o.shot(k).shotto))
                    moving.insert(pieces[static_cast<std::size_t>(k)]);
            const std::vector<std::string> now = ShotTexts(o);
            bool kept = false;
            for (std::size_t k = 1; k < pieces.size() && k <= now.size() && k <= texts.size(); ++k) {
                if (pieces[k] != 0 && moving.count(pieces[k])) continue;
                kept = true;
                if (now[k - 1] != texts[k - 1]) {
                    log_ << "\n";
                    why = "the correction rewrote shot " + std::to_string(k) +
                          " of a piece it does not move: " + texts[k - 1] + " became " + now[k - 1];
                    return false;
                }
            }
            tallies.keptByPointCorrection += kept;
        }
        // Where a piece is cut off or tied again, rows are inserted or deleted while a piece lies apart,
        // corrections are kept on such a survey, a coordinate is typed, the coordinate window kept open
        // across a change made elsewhere commits, or the object is saved and opened again, the object
        // is the one its data give: the one a program opened afresh on a file holding them makes. In
        // it, F5 lists a typed coordinate where it was typed (rounded as it lists it), and the extended
        // profile exports what it exported before the save and after it, with the same shot chosen.
        const int apartAfter = FirstApart(p_.object()), piecesAfter = PieceCount(p_.object());
        const bool aboveApart = (g.kind == Kind::kRowInsert && g.row <= apartBefore) ||
                                (g.kind == Kind::kRowDelete && g.row < apartBefore);
        const bool typedStands = typing && !g.refused;
        // (For a failure's message: where the window kept open lists the point after the commit.)
        const std::string ownListed =
            typedStands && F5Open() ? ListedPlace(p_, g.name, typedCol) : std::string();
        if (g.skipped.empty() && !g.refused &&
            (g.kind == Kind::kCut || g.kind == Kind::kRetie || typedStands || (g.afresh && changed) ||
             exporting ||
             ((g.kind == Kind::kRowInsert || g.kind == Kind::kRowDelete || g.kind == Kind::kAccept) &&
              (apartBefore != 0 || apartAfter != 0)))) {
            ++tallies.fromItsFile;
            const QStringList whole = Data(p_.object());
            QByteArray exportedAfter;
            if (exporting) exportedAfter = ExtendedExports(p_, g.row, exports_);
            const Afresh fresh = OpenedAfresh(p_.object(), typedStands ? g.name : std::string(), typedCol,
                                              TypedPlainly(typedValue), exporting ? g.row : 0);
            if (QTest::currentTestFailed()) {
                log_ << "\n";
                return Failed("opening a file holding the object", why);
            }
            if (whole != fresh.data) {
                log_ << "\n";
                why = "the object is not the one a program opened on a file holding its data makes:\n" +
                      Differences(whole, fresh.data);
                return false;
            }
            if (typedStands) {
                ++tallies.typedStood;
                if (fresh.listed != fresh.typed) {
                    log_ << "\n";
                    why = "F5 opened afresh on a file of the object lists " + g.name + "'s " +
                          Axis(typedCol) + " " + fresh.listed + ", not where it was typed (" + typedValue +
                          ", listed " + fresh.typed + "); the window kept open lists " + ownListed +
                          (changed ? "" : "; the commit changed nothing") +
                          (g.name == p_.object().fixt ? "; it is the fixed station" : "");
                    return false;
                }
            }
            if (exporting) {
                tallies.exportedApart += apartBefore != 0;
                if (exportedAfter != exportedBefore) {
                    log_ << "\n";
                    why =
                        "the extended profile exports otherwise after the save and the file opened again:\n" +
                        ExportDifference(exportedAfter, exportedBefore);
                    return false;
                }
                if (fresh.exports != exportedAfter) {
                    log_ << "\n";
                    why = "the extended profile exports otherwise than in a program opened afresh on a file "
                          "of the "
                          "object:\n" +
                          ExportDifference(exportedAfter, fresh.exports);
                    return false;
                }
            }
        }
        // A piece tied again straight after its cut is where it was before: the cut and the tie take
        // nothing away, the misclosure entries of its stations included.
        if (g.kind == Kind::kRetie && g.skipped.empty() && g.k == 0 && beforeCut_) {
            ++tallies.retiedAsBefore;
            if (const QStringList now = Data(p_.object()); now != *beforeCut_) {
                log_ << "\n";
                why = "the piece cut off and tied again straight away is not as it was before the cut:\n" +
                      Differences(now, *beforeCut_);
                return false;
            }
        }
        // (A refused commit made nothing: a piece cut off stays cut off.)
        if ((g.skipped.empty() && !g.refused) || g.kind == Kind::kCut) beforeCut_.reset();
        if (g.skipped.empty() && !g.refused) {
            if (g.kind == Kind::kCut && apartAfter != 0 && piecesAfter > piecesBefore) {
                ++tallies.cutOff;
                cut_ = std::make_pair(g.text, g.name);
                beforeCut_ = data;
            }
            if (g.kind == Kind::kRetie) {
                cut_.reset();
                if (piecesAfter < piecesBefore) ++tallies.retied[g.flag];
            }
            if (aboveApart && changed) ++tallies.rowsAboveApart;
            if (g.kind == Kind::kAccept && apartBefore != 0) ++tallies.acceptedApart;
        }
        // Held choices and the changes they are held across; flips made after "Preklopi po izbiri"
        // while the extended profile stays open, and the changes after them.
        if (g.kind == Kind::kChoiceHeld && g.skipped.empty()) {
            held_ = g;
            heldSteps_ = 0;
            heldAcross_.clear();
        } else if (g.kind == Kind::kChoiceCommitted && held_) {
            for (const std::string& change : heldAcross_) ++tallies.heldAcross[change];
            held_.reset();
        } else if (held_ && g.skipped.empty()) {
            if (g.kind == Kind::kUndo || g.kind == Kind::kRedo || g.kind == Kind::kDiscard)
                heldAcross_.insert(Describe(g));
            else if (p_.object().ukrep != measures)
                heldAcross_.insert("a misclosure move");
            else if (IsOperation(g.kind) && applied)
                heldAcross_.insert("a correction");
        }
        if (g.kind == Kind::kExtendedCommand && g.skipped.empty()) {
            if (g.name == "mnuos")
                limits_ = true;
            else if (limits_)
                flippedUnderLimits_ = true;
            if (g.flag) limits_ = flippedUnderLimits_ = false;
        } else if (flippedUnderLimits_ && changed) {
            ++tallies.flipsUnderLimits;
        }
        if (g.skipped.empty())
            ++tallies.made[g.kind];
        else
            ++tallies.skipped;
        s.session = model_.session;
        switch (g.kind) {
        case Kind::kOpen:
            model_.open = true;
            ++model_.session;
            s.session = model_.session;
            model_.undo = model_.redo = false;
            model_.lastUnit = model_.undoneUnit = 0;
            break;
        case Kind::kMisclosure:
            // A move that changes the object ends the Redo offered.
            if (p_.object().ukrep != measures && model_.redo) {
                model_.redo = false;
                ++tallies.redoEnded;
            }
            [[fallthrough]];
        default:
            if (IsCorrection(g.kind)) {
                s.correction = g.skipped.empty() && applied;
                if (s.correction && IsOperation(g.kind)) {
                    s.unit = ++units_;
                    model_.lastUnit = s.unit;
                    model_.undo = true, model_.redo = false;
                    model_.undoneUnit = 0;
                } else if (s.correction) {
                    s.unit = model_.undo ? model_.lastUnit : 0;
                }
                ++(s.correction ? tallies.corrected : tallies.refused);
                if (s.correction) ++tallies.applied[g.kind];
                if (s.correction) touched_ = Touched(g, measures);
                log_ << (s.correction ? " (applied)" : " (not applied)");
            } else {
                ++tallies.edits;
            }
            break;
        case Kind::kUndo:
            ++tallies.undos;
            for (HistoryEntry& h : history_)
                if (h.correction && h.session == model_.session && h.unit == model_.lastUnit)
                    h.inEffect = false;
            model_.undoneUnit = model_.lastUnit;
            model_.undo = false, model_.redo = true;
            break;
        case Kind::kRedo:
            ++tallies.redos;
            for (HistoryEntry& h : history_)
                if (h.correction && h.session == model_.session && h.unit == model_.undoneUnit)
                    h.inEffect = true;
            model_.lastUnit = model_.undoneUnit;
            model_.undo = true, model_.redo = false;
            break;
        case Kind::kDiscard:
            touched_.clear();
            ++tallies.discards;
            for (HistoryEntry& h : history_)
                if (h.correction && h.session == model_.session) h.inEffect = false;
            model_.open = false;
            break;
        case Kind::kAccept:
            touched_.clear();
            ++tallies.accepts;
            model_.open = false;
            break;
        case Kind::kSaveReopen:
            // The object's closing took the correction window with it (the corrections in effect
            // stay, as with OK); opened again, it is a loading that flip limits given before do not
            // decide.
            touched_.clear();
            model_.open = model_.undo = model_.redo = false;
            limits_ = flippedUnderLimits_ = false;
            ++tallies.edits;
            break;
        }
        // The coordinate window kept open across a change made elsewhere: a correction, its Undo, Redo or
        // "Ne", a misclosure move, the extended profile's flips.
        if (!F5Open() || (coordinates && g.skipped.empty())) {
            f5Stale_ = f5StaleByCorrection_ = false;
        } else if (g.skipped.empty() && !coordinates &&
                   (changed || p_.object().ukrep != measures || s.correction || g.kind == Kind::kUndo ||
                    g.kind == Kind::kRedo || g.kind == Kind::kDiscard)) {
            f5Stale_ = true;
            f5StaleByCorrection_ |= IsCorrection(g.kind) || g.kind == Kind::kUndo || g.kind == Kind::kRedo ||
                                    g.kind == Kind::kDiscard;
        }
        log_ << "\n";
        history_.push_back(s);
        if (model_.open) {
            // The window's buttons offer what the history says can be taken back or put back.
            const bool undo = p_.korekcija && p_.korekcija->Button("tbundo")->isEnabled();
            const bool redo = p_.korekcija && p_.korekcija->Button("tbredo")->isEnabled();
            if (undo != model_.undo || redo != model_.redo) {
                why = "the window offers Undo " + std::to_string(undo) + ", Redo " + std::to_string(redo) +
                      "; the history says " + std::to_string(model_.undo) + ", " +
                      std::to_string(model_.redo);
                return false;
            }
        }
        if (g.kind == Kind::kUndo || g.kind == Kind::kRedo || g.kind == Kind::kDiscard)
            return Check("after " + Describe(g), why);
        return true;
    }

    bool ExtendedUsed() const {
        return std::any_of(history_.begin(), history_.end(), [](const HistoryEntry& s) {
            return s.g.skipped.empty() &&
                   (s.g.kind == Kind::kExtendedCommand || s.g.kind == Kind::kExtendedSpace ||
                    s.g.kind == Kind::kLook || (s.g.kind == Kind::kSaveReopen && s.g.row > 0));
        });
    }
    // The coordinate window is open on the object.
    bool F5Open() const {
        return p_.window && p_.entry == Entry::kCoordinates && p_.main->Window("vnostock") == p_.window;
    }

    // The object compared whole with the one the user's edits and the corrections in effect give.
    // The extended profile is looked at as it stands, or (`afresh`) closed and opened again.
    bool Check(const std::string& when, std::string& why, bool afresh = false) {
        if (undecided_) return true;
        ++tallies.checks;
        const bool extended = ExtendedUsed();
        const QStringList actual = Result(p_, extended, afresh);
        if (QTest::currentTestFailed()) return Failed("reading the object " + when, why);
        QStringList expected;
        {
            Program o(file_);
            bool open = false;
            for (const HistoryEntry& s : history_) {
                const Kind k = s.g.kind;
                if (k == Kind::kOpen || k == Kind::kUndo || k == Kind::kRedo || k == Kind::kDiscard) continue;
                // A commit of nothing is left out, the object computed fewer times is the same, but
                // where it puts the unsaved mark on; its entry window is opened all the same, as the
                // user opened it (the other one closing: the coordinate window holds, while it stays
                // open, the ends it committed a shot the computation leaves out with). A choice held
                // is made with its "Potrdi", where the changes since are made already.
                // The coordinate window kept open across a change made elsewhere commits what one opened
                // afresh commits. A commit refused made nothing: its window opened, and closed without its
                // edits, as the user did.
                if (s.g.afresh) o.CloseEntry();
                if (s.g.refused) {
                    Enter(o, *EntryOf(s.g));
                    o.CloseEntry();
                    if (QTest::currentTestFailed())
                        return Failed("the separate run, at " + Describe(s.g) + ",", why);
                    continue;
                }
                if (k == Kind::kNothingCommitted && o.object().unsaved() && s.g.skipped.empty()) {
                    Enter(o, *EntryOf(s.g));
                    if (QTest::currentTestFailed())
                        return Failed("the separate run, at " + Describe(s.g) + ",", why);
                    continue;
                }
                if (k == Kind::kChoiceHeld) continue;
                if (IsCorrection(k) && !(s.correction && s.inEffect)) continue;
                if (k == Kind::kAccept || IsCorrection(k)) {
                    if (!open) o.OpenCorrection();
                    open = true;
                }
                if (k == Kind::kAccept) {
                    o.Accept();
                    open = false;
                    continue;
                }
                bool applied = false;
                // A commit the separate run's window refuses is dropped there too, as the user dropped
                // theirs (the comparison shows what it lacks).
                auto make = [&](Gesture g, bool* madeApplied) {
                    if ((g.kind == Kind::kShotCell && g.field != entry::kFrom && g.field != entry::kTo) ||
                        g.kind == Kind::kPointCell || g.kind == Kind::kVariantCell)
                        g.text = TypedPlainly(g.text);
                    if (g.kind == Kind::kRowInsert) g.text2 = TypedPlainly(g.text2);
                    const std::size_t messages = o.prompter.shown.size();
                    const std::string why = Make(o, g, madeApplied);
                    if (EntryOf(g) == Entry::kCoordinates && !Refusal(o.prompter, messages).empty()) {
                        log_ << "    (the separate run's commit refused at " << Describe(g) << ")\n";
                        o.CloseEntry();
                    }
                    return why;
                };
                std::string left;
                if (k == Kind::kRetie && s.g.flag && s.g.k > 0) {
                    // A tie typed back and a coordinate of its station in one commit: the two commits
                    // one after the other.
                    Gesture retie = s.g, typed;
                    retie.k = 0;
                    typed.kind = Kind::kPointCell;
                    typed.name = s.g.name, typed.field = s.g.k, typed.text = s.g.text2;
                    left = make(retie, nullptr);
                    if (left.empty() && !QTest::currentTestFailed()) left = make(typed, nullptr);
                } else {
                    left = make(s.g, &applied);
                }
                if (k == Kind::kSaveReopen) open = false;
                if (QTest::currentTestFailed())
                    return Failed("the separate run, at " + Describe(s.g) + ",", why);
                if (!left.empty() && s.g.skipped.empty()) {
                    if (IsCorrection(k)) {
                        why = "the separate run could not make " + Describe(s.g) + ": " + left;
                        return false;
                    }
                    // The edit's target was there only through a correction now taken out (a variant
                    // that a misclosure move or a point move gave): what the edit gives without it
                    // is not the user's to say, and the sequence is compared no further.
                    ++tallies.undecided;
                    undecided_ = true;
                    log_ << "    (the separate run cannot make " << Describe(s.g) << ": " << left
                         << "; compared no further)\n";
                    return true;
                }
                if (IsCorrection(k) && !applied) {
                    why = "the separate run's correction window did not apply " + Describe(s.g);
                    return false;
                }
            }
            expected = Result(o, extended, afresh);
            if (QTest::currentTestFailed()) return Failed("the separate run's result", why);
        }
        if (extended) {
            Gesture look;
            look.kind = Kind::kLook;
            look.flag = afresh;
            HistoryEntry s;
            s.g = look;
            history_.push_back(s);
            if (afresh) limits_ = flippedUnderLimits_ = false;
        }
        if (actual == expected) return true;
        why = "the object " + when +
              " is not the one the user's edits and the corrections in effect give:\n" +
              Differences(actual, expected);
        return false;
    }

    struct Model {
        bool open = false, undo = false, redo = false;
        int session = 0, lastUnit = 0, undoneUnit = 0;
    };

    Random r_, spelling_;
    SurveyFile file_;
    Program p_;
    std::set<std::string> names_;
    int renamed_ = 0, units_ = 0;
    bool undecided_ = false; // an edit the separate run cannot make: compared no further
    Model model_;
    std::optional<Gesture> held_; // the choice the coordinate window holds uncommitted
    int heldSteps_ = 0;
    std::set<std::string> heldAcross_; // the changes made while it is held
    std::set<std::string> touched_;    // the stations the last correction of the window open moved
    std::optional<std::pair<std::string, std::string>> cut_; // the name a cut gave, and the one it took
    std::optional<QStringList> beforeCut_;                   // the object (Data) before the cut just made
    bool f5Stale_ = false;             // the coordinate window kept open across a change made elsewhere
    bool f5StaleByCorrection_ = false; // ... by a correction, its Undo, Redo or "Ne"
    bool limits_ = false;              // "Preklopi po izbiri" made, the extended profile open since
    bool flippedUnderLimits_ = false;  // and a flip made after it
    int exports_ = 0;
    std::vector<HistoryEntry> history_;
    std::vector<Gesture> made_;
    std::ostringstream log_;
};

} // namespace

class KorekcijaSequencesTest : public QObject {
    Q_OBJECT
  private slots:
    void theUsersEditsOutliveTheCorrectionsTakenBack();
};

void KorekcijaSequencesTest::theUsersEditsOutliveTheCorrectionsTakenBack() {
    const QByteArray only = qgetenv("VOTLINARJI_SEQUENCE_SEED");
    const unsigned first = only.isEmpty() ? 1 : only.toUInt();
    const unsigned last = only.isEmpty() ? kSequences : first;
    for (unsigned seed = first; seed <= last; ++seed) {
        Sequence s(seed);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("seed %1: opening the survey").arg(seed)));
        std::string why;
        bool ok = true;
        for (int step = 0; step < kSteps && ok && !s.Undecided(); ++step) ok = s.Step(why);
        if (ok) ok = s.Finish(why);
        if (ok) continue;
        if (QTest::currentTestFailed() || only.isEmpty())
            QFAIL(qPrintable(QString::fromStdString(
                why + "\nsteps:\n" + s.Log() +
                "(reproduce with VOTLINARJI_SEQUENCE_SEED=" + std::to_string(seed) + ")")));
        // Run alone, the sequence is shrunk: steps are left out while it still fails (with the
        // data compared, not a gesture the shorter sequence cannot make).
        std::vector<Gesture> steps = s.Made();
        std::string shortest = why + "\nsteps:\n" + s.Log();
        for (std::size_t chunk = std::max<std::size_t>(steps.size() / 2, 1);;
             chunk = std::max<std::size_t>(chunk / 2, 1)) {
            bool shrunk = false;
            for (std::size_t i = 0; i < steps.size();) {
                std::vector<Gesture> fewer = steps;
                fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i),
                            fewer.begin() + static_cast<std::ptrdiff_t>(std::min(steps.size(), i + chunk)));
                Sequence t(seed);
                std::string tWhy;
                if (!t.Replay(fewer, tWhy) && !QTest::currentTestFailed()) {
                    steps = fewer;
                    shortest = tWhy + "\nsteps:\n" + t.Log();
                    shrunk = true;
                } else {
                    if (QTest::currentTestFailed())
                        QFAIL(qPrintable(QString::fromStdString(
                            shortest + "(seed " + std::to_string(seed) +
                            "; shrinking stopped where a shorter sequence could not make a gesture)")));
                    i += chunk;
                }
            }
            if (chunk == 1 && !shrunk) break;
        }
        QFAIL(qPrintable(QString::fromStdString("shrunk to " + std::to_string(steps.size()) + " steps: " +
                                                shortest + "(seed " + std::to_string(seed) + ")")));
    }
    qInfo("checks %d, undos %d, redos %d, discards %d, kept %d, corrections applied %d, not applied %d, "
          "edits %d, "
          "skipped %d, sequences the separate run could not follow %d",
          tallies.checks, tallies.undos, tallies.redos, tallies.discards, tallies.accepts, tallies.corrected,
          tallies.refused, tallies.edits, tallies.skipped, tallies.undecided);
    std::ostringstream kinds;
    for (const auto& [kind, n] : tallies.made) kinds << " " << n << "/" << tallies.changed[kind];
    qInfo("gestures made / changing the object, by kind:%s", kinds.str().c_str());
    std::ostringstream held;
    for (const auto& [change, n] : tallies.heldAcross) held << " " << change << " " << n << ";";
    qInfo("steps with a shot the walk does not reach %d (commits of nothing %d), flips after \"Preklopi po "
          "izbiri\" followed by a change %d, choices made where the places changed %d, misclosure moves "
          "ending a Redo %d, choices held across:%s",
          tallies.unreached, tallies.nothingUnreached, tallies.flipsUnderLimits, tallies.placesChanged,
          tallies.redoEnded, held.str().c_str());
    qInfo(
        "pieces cut off %d, tied again in F4 %d and in F5 %d; rows inserted or deleted above a piece apart "
        "%d; "
        "saved and opened again with a piece apart %d (while correcting %d); kept with OK with a piece apart "
        "%d; "
        "objects compared with the one a file of their data gives %d, tied again straight after the cut %d, "
        "point corrections keeping other pieces %d",
        tallies.cutOff, tallies.retied[0], tallies.retied[1], tallies.rowsAboveApart, tallies.savedApart,
        tallies.savedInCorrection, tallies.acceptedApart, tallies.fromItsFile, tallies.retiedAsBefore,
        tallies.keptByPointCorrection);
    qInfo("coordinates typed for the first station of a piece refused %d, committed %d; for a station of a "
          "shot "
          "left out refused %d, committed %d; for the fixed station refused %d, committed %d; typed "
          "coordinates "
          "found where typed %d; ties typed back in F5 with a coordinate %d; F5 commits in the window kept "
          "open "
          "across a correction %d; extended profile exports compared across a save with a piece apart %d; "
          "numbers typed with blanks inside in F4 %d and in F5 %d (with a no-break space %d, with a minus as "
          "documents print it %d, with another dash they print for it %d, with dots between digit groups "
          "%d; pasted so %d, with such a dash %d)",
          tallies.typedFirst[0], tallies.typedFirst[1], tallies.typedLeftOut[0], tallies.typedLeftOut[1],
          tallies.typedFixed[0], tallies.typedFixed[1], tallies.typedStood, tallies.retiedTyped,
          tallies.keptOpenAcross, tallies.exportedApart, tallies.typedWithBlanks[0],
          tallies.typedWithBlanks[1], tallies.noBreak, tallies.printedMinus, tallies.printedDash,
          tallies.groupDots, tallies.pastedSpelled, tallies.pastedDash);
    if (!only.isEmpty()) return;
    // ... and the situations the moves are made for.
    QVERIFY2(tallies.nothingUnreached > 0,
             "no commit of nothing on a survey with a piece the walk does not reach");
    QVERIFY2(tallies.flipsUnderLimits > 0, "no flip after \"Preklopi po izbiri\" followed by a change");
    QVERIFY2(tallies.redoEnded > 0, "no misclosure move in the correction window while a Redo was offered");
    QVERIFY2(tallies.placesChanged > 0, "no choice made again where the places of the point changed");
    QVERIFY2(tallies.cutOff > 0, "no piece cut off by a tie retyped");
    QVERIFY2(tallies.retied[0] > 0, "no piece tied again in F4");
    QVERIFY2(tallies.retied[1] > 0, "no piece tied again in F5");
    QVERIFY2(tallies.retiedAsBefore > 0, "no piece tied again straight after its cut");
    QVERIFY2(tallies.keptByPointCorrection > 0,
             "no point correction on a survey with a piece it does not move");
    QVERIFY2(tallies.rowsAboveApart > 0, "no row inserted or deleted above a piece apart");
    QVERIFY2(tallies.savedApart > 0, "no survey with a piece apart saved and opened again");
    QVERIFY2(tallies.savedInCorrection > 0,
             "no object saved and opened again while the correction window held it");
    QVERIFY2(tallies.acceptedApart > 0, "no correction kept with OK on a survey with a piece apart");
    QVERIFY2(tallies.typedFirst[0] > 0, "no coordinate typed for the first station of a piece refused");
    QVERIFY2(tallies.typedFirst[1] > 0, "no coordinate typed for the first station of a piece committed");
    QVERIFY2(tallies.typedLeftOut[1] > 0, "no coordinate typed for a station of a shot left out committed");
    QVERIFY2(tallies.typedFixed[0] + tallies.typedFixed[1] > 0, "no coordinate typed for the fixed station");
    QVERIFY2(tallies.retiedTyped > 0,
             "no tie typed back in F5 with a coordinate of its station in the same commit");
    QVERIFY2(tallies.keptOpenAcross > 0, "no F5 commit in the window kept open across a correction");
    QVERIFY2(tallies.typedWithBlanks[0] > 0, "no F4 number typed with blanks inside");
    QVERIFY2(tallies.typedWithBlanks[1] > 0, "no F5 coordinate typed with blanks inside");
    QVERIFY2(tallies.noBreak > 0, "no number typed with a no-break space inside");
    QVERIFY2(tallies.printedMinus > 0, "no number typed with a minus as documents print it");
    QVERIFY2(tallies.printedDash > 0, "no number typed with another dash documents print for the minus");
    QVERIFY2(tallies.groupDots > 0, "no number typed with dots between its digit groups");
    QVERIFY2(tallies.pastedSpelled > 0, "no number pasted as a document prints it");
    QVERIFY2(tallies.pastedDash > 0, "no number pasted with a dash documents print for the minus");
    QVERIFY2(tallies.exportedApart > 0,
             "no extended profile export compared across a save with a piece apart");
    for (const char* change : {"a correction", "Undo", "closed, Ne", "a misclosure move"})
        QVERIFY2(tallies.heldAcross[change] > 0,
                 qPrintable(QStringLiteral("no choice held across %1").arg(change)));
    // The sequences reach what they are to test: every gesture made, every kind of correction applied
    // and taken back.
    for (int k = 0; k <= static_cast<int>(Kind::kAccept); ++k) {
        Gesture g;
        g.kind = static_cast<Kind>(k);
        if (g.kind == Kind::kLook) continue; // made by the comparisons
        QVERIFY2(tallies.made[g.kind] > 0,
                 qPrintable(QStringLiteral("never made: %1").arg(QString::fromStdString(Describe(g)))));
        if (IsCorrection(g.kind))
            QVERIFY2(
                tallies.applied[g.kind] > 0,
                qPrintable(QStringLiteral("never applied: %1").arg(QString::fromStdString(Describe(g)))));
        if (!IsCorrection(g.kind) && k <= static_cast<int>(Kind::kMainFix))
            QVERIFY2(
                tallies.changed[g.kind] > 0,
                qPrintable(
                    QStringLiteral("never changed the object: %1").arg(QString::fromStdString(Describe(g)))));
    }
}

QTEST_MAIN(KorekcijaSequencesTest)
#include "korekcija_sequences_test.moc"
