#pragma once
// The extended profile's model: every drawable object unrolled along its shots into a vertical plane
// (running horizontal distance, height, side offset), each shot turned right or left by its flip.
//
// The model belongs to the extended-profile window and lives as long as it does; it holds only
// per-object vectors (never tables sized by the largest object times the object count), so a store
// at its limits costs memory in proportion to the shots that exist. The window calls
//   LoadExtendedProfile      when it is loaded and whenever the survey data changed (reload);
//   ActivateExtendedProfile  from its activation handler;
//   DeactivateExtendedProfile / UnloadExtendedProfile  when it loses the focus or closes, which
//                            write the flips back into the shots' switch records.
// The request word of the window is `Workspace::extendedProfileTag`.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/model/survey.h"

namespace vl {

struct Workspace;

namespace extended {

// Flip angles: the shot runs to the right (90) or to the left (270) of the picture; 0 = no flip.
inline constexpr double kFlipRight = 90;
inline constexpr double kFlipLeft = 270;

struct Point3 {
    double x = 0, y = 0, z = 0; // running horizontal distance, height, side offset
    bool operator==(const Point3&) const = default;
};

// Unfolded ends of one shot.
struct UnfoldedShot {
    Point3 p1, p2; // from-end, to-end
    Point3& end(char code) { return code == '2' ? p2 : p1; }
    const Point3& end(char code) const { return code == '2' ? p2 : p1; }
};

// What the window keeps of one object.
struct ObjectModel {
    std::vector<double> preklop;            // flip per shot 1..shotcount at load (index 0 unused)
    std::vector<UnfoldedShot> unfold;       // unfolded ends per shot
    // The window's marks on the object's tie lists. The lists themselves are read from the object
    // (TieListInto), so a station where n ends meet costs n, not n squared: at load an entry's mark
    // follows its first status ('a' -> '+', 'b' -> '-'), and what RemarkTies has set since is kept
    // here per ordered pair of ends (PairKey). WindowTieListInto gives a shot's list with its marks.
    std::unordered_map<unsigned long long, char> remarked;
    bool listed = false; // the object was drawable at load (the others' lists read as empty)
    std::vector<char> mayMisclose; // per shot: an entry of its list may carry the first status 'b'
    std::string unfoldmeasures;             // "_move_move..." rebuilt from the measures string
    std::string ukrep;                      // manual placement groups (element 0 of the measures string)
    double placex = 0, placey = 0, placez = 0; // placement in the extended profile
    // 3-D position of the fixed station (east, up, north), resolved through the links at load; the
    // lever between unconnected objects is measured between these.
    double fixpointx = 0, fixpointy = 0, fixpointz = 0;
    int shotcount() const { return static_cast<int>(preklop.size()) - 1; }
};

// One pair of a link chain: `tied` hangs with its fixed station from a station of `base`.
struct ChainLink {
    int base = 0, tied = 0;
};

// Value ranges of the colouring modes (computed per activation for the checked objects).
struct ExtendedRanges {
    double stationlow = 65535, stationhigh = 0;
    double heightlow = 2000000000, heighthigh = -2000000000;
    double northlow = 2000000000, northhigh = -2000000000;
};

// The one-level undo record of the flip commands; it always describes one object.
struct UndoRecord {
    enum Kind { None = 0, Shot = 1, Object = 2, Section = 3, Snapshot = 4 };
    Kind kind = None;
    int object = 0;
    int shot = 0;                // Shot: the flipped shot
    std::vector<bool> snapshot;  // Section, Snapshot: per shot 1..shotcount (index 0 unused), true = right
    bool empty() const { return kind == None; }
};

// One flip command of the user's, as a correction's backups keep it to make it again (recorded_flips.h):
// the command with the selection it acted on.
struct FlipStep {
    enum Kind { Command, Limits, Reset, Undo } kind = Command;
    int command = 0;          // a FlipCommand (flips.h) for Command
    std::string text;         // the answer given for Limits
    std::uint64_t object = 0; // the loading of the selected object
    int shot = 0;             // the selected shot
};

// The loadings of objects the remembered flip limits were given for (SurveyObject::loadnumber of each
// object checked when they were given), each with the shots whose flips the user set since (flip and
// straighten commands, the undo): per shot 1..shotcount (index 0 unused), 1 for such a shot. A reload
// lays the limits over every other shot of these loadings only: an object loaded later (opened again,
// new, imported, merged) or left unchecked when they were given has flips of its own (its switch
// records, the azimuth rule) that the limits never decided.
using UserFlippedShots = std::map<std::uint64_t, std::vector<char>>;

// The user's flip commands since the flips were last written into the switch records, and what the
// model held before the first of them besides the records' flips: whether it was loaded since (the
// remembered limits then applied again to the loadings they were given for, but to the shots the user
// flipped since them), and the undo record.
struct FlipSteps {
    std::vector<FlipStep> steps;
    bool loaded = false;
    std::string limits;
    UserFlippedShots flipped;
    UndoRecord undo;
};

struct ExtendedModel {
    std::vector<ObjectModel> objects = std::vector<ObjectModel>(1); // 0..objectcount at load
    std::array<std::vector<ChainLink>, 3> linkchain; // east (fixx), height (fixy), north (fixz)
    bool reloadMoves = false; // element 0 of `unfoldmeasures`: rebuild the moves on the next unfolding

    // View state.
    int obizbor = 0, izbor = 0;
    double zoom = 100, obrat = 0, panx = 0, pany = 0;
    double drawingscale = 500, rulerlength = 10;
    bool leverCosine = true;     // mnuroc2 "Kosinus ročice v smeri pogleda" (else mnuroc1)
    std::string activationmark;  // "start", "+" or ""
    std::string seencode;        // code box at the previous activation
    bool unfoldReady = false;    // the selected object has a station in use
    bool viewhasdata = false;
    int pressmarker = 0;
    int klic = 0;

    bool flipsChanged = false;   // mnuprlek "+": flips changed since the last write-back
    std::string flipLimits;      // remembered flip-limits text (mnuos)
    // The loadings those limits were given for and the shots the user flipped since (kept only while
    // they are remembered).
    UserFlippedShots flippedSinceLimits;
    UndoRecord undo;             // mnuundo: the last flip command's record ("Undo" enabled when set)
    FlipSteps steps;             // the flip commands the next write-back writes

    ExtendedRanges ranges;

    int objectcount() const { return static_cast<int>(objects.size()) - 1; }
    ObjectModel& object(int i) { return objects[static_cast<std::size_t>(i)]; }
    const ObjectModel& object(int i) const { return objects[static_cast<std::size_t>(i)]; }
};

// The first flip of a shot: 90 for an azimuth in [0, 180), 270 in [180, 360], none (0) otherwise;
// a flip stored in the switch record (position 3: 1 left, 2 right) wins. `otherwise` is what an
// azimuth outside 0..360 gives (the load: no flip; the reset keeps the shot's flip).
double InitialFlip(const Shot& shot, double otherwise = 0);

// Rebuilds the whole model from the survey data (the window's load): view defaults, flips, tie-list
// copies, link chains, placements; then unfolds every drawable object and places the others. The
// flips are the switch records', with the remembered limits laid over every shot of a checked object
// they were given for (the same loading) but those the user flipped since the limits were given, which
// keep the flips the write-back stored;
// the shots an entry window's commit renumbered since the last load are followed first
// (Mailboxes::iprofilRenumbered), so that a flip stays with its shot and a new shot takes the limits.
void LoadExtendedProfile(Workspace& ws, ExtendedModel& m);
// The same load for a model that makes the window's commands again (recorded_flips.h): the shots the
// user flipped are given as the object is numbered now, and nothing the window follows is taken.
void LoadExtendedProfileAsNumbered(Workspace& ws, ExtendedModel& m);

// Key of the tie between end `thisEnd` ('1'/'2') of shot k and end `otherEnd` of shot `other`, as
// seen from shot k.
unsigned long long PairKey(int k, char thisEnd, int other, char otherEnd);

// The mark an entry of the object's own list gets at load: '+' for a tie that met, '-' for a
// misclosure, else the entry's own second status.
inline char LoadMark(const TieEntry& e) { return e.status1 == 'a' ? '+' : e.status1 == 'b' ? '-' : e.status2; }

// Shot k's tie list of object `obj` in list order, with the window's marks of `om` as status2.
void WindowTieListInto(const SurveyObject& obj, const ObjectModel& om, int k, std::vector<TieEntry>& out);
// Only the entries of shot k's end `end` (1 from-end, 2 to-end), in list order.
void WindowEndTieListInto(const SurveyObject& obj, const ObjectModel& om, int k, int end, std::vector<TieEntry>& out);
std::vector<TieEntry> WindowTieList(const Workspace& ws, const ExtendedModel& m, int o, int k);
// Calls f(entry) for every entry of shot k's list with the window's mark as status2, in no set order
// (station by station), for readers to whom the order does not matter.
// With `end` 1 or 2, only that end's entries are read (and passed on); 0 reads both.
template <class F> void ForEachWindowTie(const SurveyObject& obj, const ObjectModel& om, int k, int end, F&& f);
template <class F> void ForEachWindowTie(const SurveyObject& obj, const ObjectModel& om, int k, F&& f) {
    ForEachWindowTie(obj, om, k, 0, f);
}
// The same with the object's own statuses (no marks).
template <class F> void ForEachObjectTie(const SurveyObject& obj, int k, int end, F&& f);
template <class F> void ForEachObjectTie(const SurveyObject& obj, int k, F&& f) { ForEachObjectTie(obj, k, 0, f); }

// False when no entry of shot k's list can carry the mark '-' (a test without reading the list).
bool MayHaveApartMark(const SurveyObject& obj, const ObjectModel& om, int k);

// Unfolds every drawable object (`all`) or only the selected one, applies the misclosure moves and
// manual placement groups, puts each fixed station at its object's origin and places linked objects.
void UnfoldExtendedProfile(Workspace& ws, ExtendedModel& m, bool all);

// Marks again both entries of every tie of shot `s` of object `o`, each by its own pair of ends:
// '+' where the two ends coincide exactly in the unfolded frame, '-' where they do not.
void RemarkTies(const Workspace& ws, ExtendedModel& m, int o, int s);

// Places the objects that no link joins to the selected one by their lever and the view direction;
// objects linked to them follow.
void MarkConnectedObjects(const Workspace& ws, ExtendedModel& m);

// Height, north and station ranges of the checked objects, and the note extents of the value keywords
// (unless the window drives a follower, request word "prejeto").
void ComputeExtendedProfileRanges(Workspace& ws, ExtendedModel& m);

// Writes every flip of the checked objects into position 3 of its switch record (270 -> 1, 90 -> 2);
// an object whose records change is marked unsaved. Clears the flips-changed mark.
void WriteFlipsToSwitches(Workspace& ws, ExtendedModel& m);
// While a correction holds backups of an object, the commands that gave its flips are recorded into
// them as the user's input (recorded_flips.h).
// The same for one object and its flips (shots beyond either count keep their records); true when a
// record changed.
bool WriteObjectFlips(SurveyObject& obj, const ObjectModel& om);

// What the activation found for the window to show.
struct ActivationResult {
    bool redraw = false;
    bool reloaded = false;
    bool refreshed = false; // an ordinary activation: no request word held the refresh back
    bool panel6Enabled = false;
    std::string panel4, panel5, panel6;
};

struct ActivationInput {
    double widthTwips = 0, heightTwips = 0; // the window's outer size, for the first zoom fit
    std::string koda;                       // text of the main window's code box
};

// Whether an activation refreshes the window from the rest of the program (menus, title, underlay,
// selection): not while it only comes back from a round trip it started ("+" start mark), from a
// follower that drew ("ok") or from the main window that stored a manual move ("rocniukrep").
bool ActivationRefreshes(const Workspace& ws, const ExtendedModel& m);

// The activation handler's work: serves the request word, reloads when the data changed, settles
// the selection, computes the ranges, fits the zoom on the first showing and says whether to redraw.
ActivationResult ActivateExtendedProfile(Workspace& ws, ExtendedModel& m, const ActivationInput& in);

// Zoom fit over the drawn shots of the checked objects (pans centred, zoom rounded).
void FitExtendedZoom(const Workspace& ws, ExtendedModel& m, double widthTwips, double heightTwips);

// Deactivation: writes the flips back when they changed, while the shots they belong to are the
// object's. Unload: writes them back when they changed and clears the open flag and the request word.
void DeactivateExtendedProfile(Workspace& ws, ExtendedModel& m);
void UnloadExtendedProfile(Workspace& ws, ExtendedModel& m);

// Status character of shot k (1-based) of an object; '0' beyond the string.
char ShotStatus(const SurveyObject& o, int k);

template <class F> void ForEachObjectTie(const SurveyObject& obj, int k, int end, F&& f) {
    if (k < 1 || k > obj.shotcount()) return;
    const TieGroups& g = obj.ties;
    if (!g.built) {
        for (const TieEntry& e : obj.shot(k).shotties)
            if (end == 0 || e.thisEnd == '0' + end) f(e);
        return;
    }
    if (k > g.shots()) return;
    for (int ek = 1; ek <= 2; ++ek) {
        if (end != 0 && end != ek) continue;
        g.ForEachTied(k, ek, [&](int o, int eo) {
            const TieEntry e{o, static_cast<char>('0' + ek), static_cast<char>('0' + eo), g.Status1(k, ek, o, eo),
                             g.Status2(k, ek, o, eo)};
            f(e);
        });
    }
}

template <class F> void ForEachWindowTie(const SurveyObject& obj, const ObjectModel& om, int k, int end, F&& f) {
    if (!om.listed || k < 1 || k > om.shotcount()) return;
    ForEachObjectTie(obj, k, end, [&](TieEntry e) {
        e.status2 = LoadMark(e);
        if (!om.remarked.empty()) {
            const auto it = om.remarked.find(PairKey(k, e.thisEnd, e.other, e.otherEnd));
            if (it != om.remarked.end()) e.status2 = it->second;
        }
        f(static_cast<const TieEntry&>(e));
    });
}

} // namespace extended
} // namespace vl
