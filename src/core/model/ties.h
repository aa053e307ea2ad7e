#pragma once
// Tie lists kept per station. Where n shot ends meet at one station, each of them meets the other
// n - 1, so lists kept per shot would cost n squared. The computation therefore keeps, per station,
// the ends that meet there, and per shot end the coordinates against which its meetings were judged;
// the list of one shot (entries in the order of the pairwise build, with their two status
// characters) is put together on request by TieList().

#include <cmath>
#include <type_traits>
#include <vector>

namespace vl {

struct SurveyObject;
struct TieEntry;

// Two computed shot ends meet (a tie "a+", not a misclosure) when they lie within this distance
// on each axis. Positions reached along two paths carry rounding noise of about 1e-15 of their
// size; a loop closed by the correction must not stay a misclosure because of it, and no survey
// measures to a micrometre, so a real misclosure is never taken for a meeting.
inline constexpr double kMeetTolerance = 1e-6;

struct TiePoint {
    double x = 0, y = 0, z = 0;
};

inline bool SamePoint(const TiePoint& a, const TiePoint& b) {
    return std::fabs(a.x - b.x) <= kMeetTolerance && std::fabs(a.y - b.y) <= kMeetTolerance &&
           std::fabs(a.z - b.z) <= kMeetTolerance;
}

struct TieEnd {
    int shot = 0;
    int end = 1; // 1 from-end, 2 to-end
};

// The meetings of one object, as the last computation left them.
struct TieGroups {
    // False until a computation builds the groups: the shots' own `shotties` lists (made by hand,
    // restored from a backup) are then the tie lists.
    bool built = false;
    // Groups 0 .. stations - 1 hold, per station number, the from-ends and the plain to-ends; groups
    // stations .. 2 * stations - 1 the to-ends of radial shots ("*" stations), which meet nothing
    // but, with station numbers that no longer match the names, a lower-numbered plain to-end.
    int stations = 0;
    std::vector<int> first;     // group g holds ends[first[g] .. first[g + 1]), by shot then end
    std::vector<TieEnd> ends;
    std::vector<int> groupOf;   // index 2 * shot + end - 1: the end's group, -1 when not tied
    std::vector<char> radial;   // per shot
    // Whether the statuses have been judged, and per end (index as groupOf) the coordinates as
    // they stood when the first status was set, and when the second was last brought up to date.
    bool judged = false;
    std::vector<TiePoint> judgedAt, nowAt;
    // Per shot (index 0 unused): the first shot of the piece of the survey the computation walked it
    // in (each piece that no tie joins to the ones before is walked from its own first valid shot);
    // 0 for a shot it left out.
    std::vector<int> piece;

    int shots() const { return static_cast<int>(radial.size()) - 1; }
    static std::size_t Slot(int shot, int end) { return static_cast<std::size_t>(2 * shot + end - 1); }
    int GroupOf(int shot, int end) const;
    // Whether end ek of shot k and end eo of shot o (k != o, the same station) are tied.
    bool Tied(int k, int ek, int o, int eo) const;
    // The two status characters of the tie between end ek of shot k and end eo of shot o.
    char Status1(int k, int ek, int o, int eo) const;
    char Status2(int k, int ek, int o, int eo) const;
    // Calls f(o, eo) for every end tied to end ek of shot k, group by group (not in list order).
    // When f returns bool, true stops the walk, and ForEachTied returns whether it was stopped.
    template <class F> bool ForEachTied(int k, int ek, F&& f) const;
    // Per plain station group, the bounds of the ends' current coordinates (set by Seal() whenever the
    // computation has finished moving them), so that "does any end here lie apart" is one test.
    std::vector<TiePoint> lo, hi;
    std::vector<char> odd; // a group holding a coordinate that is not finite
    void Seal();
};

// Position of a tie entry in its list: by the other shot's number, then by the order in which the
// pairwise tests (from-from, from-to, to-from, to-to, seen from the lower-numbered shot) made it.
inline long long TieOrderKey(int k, int ek, int o, int eo) {
    int test = k < o ? (ek - 1) * 2 + (eo - 1) : (eo - 1) * 2 + (ek - 1);
    return static_cast<long long>(o) * 4 + test;
}

// The tie list of shot k of `obj`, entries in list order with their statuses. Costs the number of
// ends that meet the shot's two stations; readers that walk every shot of a large object should
// go by the groups (ForEachTied) or by the per-end questions below.
std::vector<TieEntry> TieList(const SurveyObject& obj, int k);
// The same into `out` (its storage reused), for readers that walk many shots one after another.
void TieListInto(const SurveyObject& obj, int k, std::vector<TieEntry>& out);

// Walks breadth-first from `seed` (already reached) through the tie lists of `obj`, each shot's
// entries in list order, as the propagation does: reach(c, ec, o, eo) is called once for every
// shot o with eligible(o) that is not yet reached, the first time an entry of shot c's list
// (c's end ec, o's end eo) names it. Costs the number of ends, also where many meet.
// (Defined in core/model/ties_walk.h.)
template <class Eligible, class Reach>
void WalkTies(const SurveyObject& obj, int seed, Eligible&& eligible, Reach&& reach);
// The same, and each time the shots reached so far reach no further, the walk starts again at
// restart() (a shot not yet reached; anything else ends it): the pieces of a survey that no tie
// joins, each walked from its own first shot.
template <class Eligible, class Reach, class Restart>
void WalkTies(const SurveyObject& obj, int seed, Eligible&& eligible, Reach&& reach, Restart&& restart);

// Per shot 0..shotcount of `obj` (index 0 unused): the first shot of the piece of the survey it lies
// in, as the computation walks the pieces (each from its own lowest-numbered valid shot, through the
// tie lists of the last computation); 0 for a shot the computation left out.
std::vector<int> ShotPieces(const SurveyObject& obj);

// Turns the computed lists of `obj` into a list per shot (Shot::shotties), for code that edits
// single entries by hand (test fixtures); the next computation keeps its lists per station again.
void DetachTieLists(SurveyObject& obj);

// Whether an entry of shot k's list (end `end` only, or either end when `end` is 0) has the second
// status character `status2`.
bool HasTieWithStatus(const SurveyObject& obj, int k, int end, char status2);

inline int TieGroups::GroupOf(int shot, int end) const {
    if (shot < 1 || shot > shots() || (end != 1 && end != 2)) return -1;
    return groupOf[Slot(shot, end)];
}

inline bool TieGroups::Tied(int k, int ek, int o, int eo) const {
    // The pairwise tests, seen from the lower-numbered shot i: from-from always; from of i with to of
    // j unless j is radial; the to-end of i unless i is radial.
    int i = k, ei = ek, j = o, ej = eo;
    if (o < k) i = o, ei = eo, j = k, ej = ek;
    if (ei == 1 && ej == 1) return true;
    if (ei == 1) return !radial[static_cast<std::size_t>(j)];
    return !radial[static_cast<std::size_t>(i)];
}

template <class F> bool TieGroups::ForEachTied(int k, int ek, F&& f) const {
    int g = GroupOf(k, ek);
    if (g < 0) return false;
    auto scan = [&](int group) {
        for (int x = first[static_cast<std::size_t>(group)]; x < first[static_cast<std::size_t>(group) + 1]; ++x) {
            const TieEnd& e = ends[static_cast<std::size_t>(x)];
            if (e.shot == k || !Tied(k, ek, e.shot, e.end)) continue;
            if constexpr (std::is_same_v<decltype(f(e.shot, e.end)), bool>) {
                if (f(e.shot, e.end)) return true;
            } else {
                f(e.shot, e.end);
            }
        }
        return false;
    };
    if (g < stations) // radial to-ends at the same number meet a plain to-end only with stale numbers
        return scan(g) || (ek == 2 && scan(g + stations));
    return scan(g - stations); // a radial to-end meets nothing in its own group
}

} // namespace vl
