// The point corrections: new coordinates for one station, the selected stations onto the target,
// the selected stations onto their mean. Each edits the end coordinates of the moved ends (every end
// travels the share p of its way), re-derives every placed shot from the edited coordinates by the
// shot rewrite rule and recomputes the object, so the moved stations take their new places and all
// other stations keep theirs.

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "core/compute/compute.h"
#include "core/compute/placement.h"
#include "core/model/ties.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "correction/correction_engine.h"
#include "correction/engine_support.h"

namespace vl {

using namespace correction_detail;

namespace {

// Planned end positions of the current object, edited before anything is written.
struct EndPlan {
    std::vector<Vec3> from, to; // index k (0 unused)
    explicit EndPlan(const SurveyObject& o) : from(static_cast<std::size_t>(o.shotcount()) + 1), to(from.size()) {
        for (int k = 1; k <= o.shotcount(); ++k) {
            const Shot& s = o.shot(k);
            from[static_cast<std::size_t>(k)] = {s.endx1, s.endy1, s.endz1};
            to[static_cast<std::size_t>(k)] = {s.endx2, s.endy2, s.endz2};
        }
    }
    Vec3& end(int k, bool fromEnd) { return (fromEnd ? from : to)[static_cast<std::size_t>(k)]; }
    static void Move(Vec3& e, const Vec3& goal, double p) {
        e.x = e.x + p * (goal.x - e.x);
        e.y = e.y + p * (goal.y - e.y);
        e.z = e.z + p * (goal.z - e.z);
    }
};

// Writes the planned ends and the re-derived shot texts, then recomputes with the usual validation.
// Every shot of a piece of the survey that the plan moves is rewritten from its planned ends; a piece
// it moves nowhere keeps its texts, which its places (walked from its own shots) only repeat. Shots
// the last computation left out keep their texts: their end fields do not describe them.
CorrectionOutcome WritePlan(Workspace& ws, const EndPlan& plan) {
    SurveyObject& o = ws.store.current();
    const std::vector<int> piece = ShotPieces(o);
    std::vector<char> moved(piece.size(), 0);
    for (int k = 1; k <= o.shotcount(); ++k) {
        if (!IsPlaced(o, k)) continue;
        const auto i = static_cast<std::size_t>(k);
        const Shot& s = o.shot(k);
        if (!(plan.from[i] == Vec3{s.endx1, s.endy1, s.endz1}) || !(plan.to[i] == Vec3{s.endx2, s.endy2, s.endz2}))
            moved[static_cast<std::size_t>(piece[i])] = 1;
    }
    auto rewritten = [&](int k) {
        return IsPlaced(o, k) && moved[static_cast<std::size_t>(piece[static_cast<std::size_t>(k)])];
    };
    StagedShots staged;
    for (int k = 1; k <= o.shotcount(); ++k) {
        if (!rewritten(k)) continue;
        const auto i = static_cast<std::size_t>(k);
        if (!plan.from[i].Finite() || !plan.to[i].Finite()) return Refuse(ws, kMsgNotComputable);
        staged.Add(k, plan.to[i] - plan.from[i]);
    }
    if (!staged.AllFinite()) return Refuse(ws, kMsgNotComputable);
    // The texts first: whether a shot's ends lie above one another is judged by the computed ends.
    staged.Write(o);
    for (int k = 1; k <= o.shotcount(); ++k) {
        if (!rewritten(k)) continue;
        Shot& s = o.shot(k);
        const auto i = static_cast<std::size_t>(k);
        s.endx1 = plan.from[i].x, s.endy1 = plan.from[i].y, s.endz1 = plan.from[i].z;
        s.endx2 = plan.to[i].x, s.endy2 = plan.to[i].y, s.endz2 = plan.to[i].z;
    }
    ComputeObject(ws);
    return CorrectionOutcome::kApplied;
}

Vec3 Offset(const PlacementOffsets& vez, int j) {
    const auto i = static_cast<std::size_t>(j);
    return i < vez.x.size() ? Vec3{vez.x[i], vez.y[i], vez.z[i]} : Vec3{};
}

} // namespace

CorrectionOutcome MovePointToCoordinates(Workspace& ws) {
    PointDialogData& korek = ws.correction.korek;
    SurveyObject& o = ws.store.current();
    // Rows of the dialog: east (X), north (Z), up (Y). An empty new box takes the shown current value.
    double g[3];
    for (int r = 0; r < 3; ++r) {
        if (korek.nova[r].empty()) korek.nova[r] = korek.stara[r];
        // A coordinate too large to be held is no goal: the plan is refused as not computable.
        g[r] = text::NumericValue(korek.nova[r]);
        if (!korek.relativeShown) g[r] -= korek.offset[r];
    }
    const Vec3 goal{g[0], g[2], g[1]};
    const double p = PercentageFactor(ws);
    EndPlan plan(o);
    for (int k = 1; k <= o.shotcount(); ++k) {
        if (o.shot(k).shotfrom == korek.tocka) EndPlan::Move(plan.end(k, true), goal, p);
        if (o.shot(k).shotto == korek.tocka) EndPlan::Move(plan.end(k, false), goal, p);
    }
    korek.loaded = false; // read: the dialog is unloaded
    return WritePlan(ws, plan);
}

CorrectionOutcome MovePointsToTarget(Workspace& ws) {
    const CorrectionSelection& sel = ws.correction;
    const int c = ws.store.currentobject;
    if (sel.glavaq < 1 || sel.glavaq > ws.store.objectcount() ||
        !IsShotEnd(ws.store.object(sel.glavaq), sel.glavaw))
        return Refuse(ws, kMsgBadSelection);
    const PlacementOffsets vez = ComputePlacementOffsets(ws);
    // The target in this object's frame, taken once before any end moves.
    const Vec3 goal = EndPosition(ws.store.object(sel.glavaq), sel.glavaw) + Offset(vez, sel.glavaq) - Offset(vez, c);
    const double p = PercentageFactor(ws);
    SurveyObject& o = ws.store.current();
    EndPlan plan(o);
    for (int k = 1; k <= o.shotcount(); ++k) {
        if (CorrectionSelection::Marked(sel.izbraneto, k, 'i')) EndPlan::Move(plan.end(k, true), goal, p);
        if (CorrectionSelection::Marked(sel.izbraneta, k, 'i')) EndPlan::Move(plan.end(k, false), goal, p);
    }
    return WritePlan(ws, plan);
}

CorrectionOutcome MovePointsToMean(Workspace& ws) {
    const CorrectionSelection& sel = ws.correction;
    SurveyObject& o = ws.store.current();
    // Each position of a station enters the mean once, however many shot ends share it.
    std::set<std::tuple<double, double, double, int>> seen;
    Vec3 sum;
    int count = 0;
    for (int k = 1; k <= o.shotcount(); ++k) {
        const Shot& s = o.shot(k);
        if (CorrectionSelection::Marked(sel.izbraneto, k, 'i') && seen.emplace(s.endx1, s.endy1, s.endz1, s.fromindex).second)
            sum = sum + Vec3{s.endx1, s.endy1, s.endz1}, ++count;
        if (CorrectionSelection::Marked(sel.izbraneta, k, 'i') && seen.emplace(s.endx2, s.endy2, s.endz2, s.toindex).second)
            sum = sum + Vec3{s.endx2, s.endy2, s.endz2}, ++count;
    }
    EndPlan plan(o);
    if (count > 0) {
        const Vec3 mean = sum / count;
        const double p = PercentageFactor(ws);
        for (int k = 1; k <= o.shotcount(); ++k) {
            if (CorrectionSelection::Marked(sel.izbraneto, k, 'i')) EndPlan::Move(plan.end(k, true), mean, p);
            if (CorrectionSelection::Marked(sel.izbraneta, k, 'i')) EndPlan::Move(plan.end(k, false), mean, p);
        }
    }
    return WritePlan(ws, plan);
}

} // namespace vl
