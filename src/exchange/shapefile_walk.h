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

// A point of the survey in the program's axes: east, up, north.
struct Point3 {
    double x = 0, y = 0, z = 0;
};

// An object's placement offset, added to its stored coordinates.
using Placement = Point3;

inline Point3 operator+(const Point3& p, const Placement& at) {
    return {p.x + at.x, p.y + at.y, p.z + at.z};
}

// A shot's two ends and the four wall points a, b, c, d of its section at each end (1 the
// from-station, 2 the to-station). Around a section the points run a, c, b, d.
struct ShotGeometry {
    Point3 from, to;
    Point3 a1, b1, c1, d1, a2, b2, c2, d2;
};

inline ShotGeometry GeometryOf(const Shot& s, const Placement& at = {}) {
    return {Point3{s.endx1, s.endy1, s.endz1} + at,       Point3{s.endx2, s.endy2, s.endz2} + at,
            Point3{s.wallax1, s.wallay1, s.wallaz1} + at, Point3{s.wallbx1, s.wallby1, s.wallbz1} + at,
            Point3{s.wallcx1, s.wallcy1, s.wallcz1} + at, Point3{s.walldx1, s.walldy1, s.walldz1} + at,
            Point3{s.wallax2, s.wallay2, s.wallaz2} + at, Point3{s.wallbx2, s.wallby2, s.wallbz2} + at,
            Point3{s.wallcx2, s.wallcy2, s.wallcz2} + at, Point3{s.walldx2, s.walldy2, s.walldz2} + at};
}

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
inline bool HasMisclosureTie(const SurveyObject& o, int k) {
    return HasTieWithStatus(o, k, 0, '-');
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
        const bool misclosure = HasMisclosureTie(o, k);
        if (due(s.fromindex, misclosure)) f(k, true);
        if (due(s.toindex, misclosure)) f(k, false);
    }
}

} // namespace vl::exchange
