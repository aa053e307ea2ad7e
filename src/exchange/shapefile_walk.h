#pragma once
// Walks over a computed object that the CAD, GIS, 3-D and web exports share: which shots are
// written (the valid shots) and which shot ends stand for the stations (each station once, at the
// first shot end that carries it, plus both ends of every shot with a misclosure).

#include <algorithm>
#include <string>
#include <vector>

#include "core/compute/placement.h"
#include "core/model/survey.h"

namespace vl::exchange {

// An object's placement offset: east, up, north (added to its stored coordinates).
struct Placement {
    double x = 0, y = 0, z = 0;
};

inline Placement PlacementOf(const PlacementOffsets& off, int i) {
    const auto k = static_cast<std::size_t>(i);
    return {off.x[k], off.y[k], off.z[k]};
}

// Shots the exports look at: 1 .. the length of the shot status string (never beyond the shots).
inline int ExportShotCount(const SurveyObject& o) {
    return std::min(static_cast<int>(o.shotstatus.size()), o.shotcount());
}

// A valid shot has coordinates: status "1" (hidden by a switch) or "2" (drawn).
inline bool IsValidShot(const SurveyObject& o, int k) {
    return o.shotstatus[static_cast<std::size_t>(k - 1)] != '0';
}

// Calls f(k, shot) for every valid shot, in shot order.
template <class F> void ForEachValidShot(const SurveyObject& o, F&& f) {
    const int n = ExportShotCount(o);
    for (int k = 1; k <= n; ++k)
        if (IsValidShot(o, k)) f(k, o.shot(k));
}

// True when one of the shot's tie entries records a misclosure. Only the status of each entry is
// looked at: the other shot's number is never taken for a status.
inline bool HasMisclosureTie(const Shot& s) {
    for (const TieEntry& t : s.shotties)
        if (t.status2 == '-') return true;
    return false;
}

// Calls f(k, fromEnd) for every shot end that becomes a station point, in shot order and from-end
// before to-end: an end is taken when its station has not been taken yet, or when its shot has a
// misclosure tie (such a shot gives both its ends at every visit, at its own coordinates).
template <class F> void ForEachStationEnd(const SurveyObject& o, F&& f) {
    std::vector<char> taken(o.stationuse.size() + 1, 0);
    auto due = [&taken](int station, bool misclosure) {
        const bool inRange = station >= 1 && station < static_cast<int>(taken.size());
        const bool first = !inRange || !taken[static_cast<std::size_t>(station)];
        if (inRange) taken[static_cast<std::size_t>(station)] = 1;
        return misclosure || first;
    };
    const int n = ExportShotCount(o);
    for (int k = 1; k <= n; ++k) {
        if (!IsValidShot(o, k)) continue;
        const Shot& s = o.shot(k);
        const bool misclosure = HasMisclosureTie(s);
        if (due(s.fromindex, misclosure)) f(k, true);
        if (due(s.toindex, misclosure)) f(k, false);
    }
}

} // namespace vl::exchange
