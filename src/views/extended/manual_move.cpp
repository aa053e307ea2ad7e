// The extended profile's manual misclosure move.

#include "views/extended/manual_move.h"

#include "core/compute/measures.h"
#include "core/workspace.h"
#include "views/common/view_navigation.h"

namespace vl::extended {

bool HasApartTie(const Workspace& ws, const ExtendedModel& m, int o, int s) {
    if (o < 1 || o > m.objectcount() || s < 1 || s > m.object(o).shotcount()) return false;
    if (o > ws.store.objectcount() || !MayHaveApartMark(ws.store.object(o), m.object(o), s)) return false;
    // Any entry will do, so the list is walked as it is kept, not put in list order.
    bool apart = false;
    ForEachWindowTie(ws.store.object(o), m.object(o), s, 0,
                     [&](const TieEntry& e) { apart = apart || e.status2 == '-'; });
    return apart;
}

namespace {

// Where `shot` lies when its end `matched` ('1' from, '2' to) is laid on the point `q`: that end at
// q, the other end shifted as far.
UnfoldedShot MovedEnds(const UnfoldedShot& shot, char matched, const Point3& q) {
    // The other end follows by the shot's own unfolded vector, summed in this order: (q - p1) + p2
    // for the to-end, (q + p1) - p2 for the from-end. The last bits of that end, and so whether it
    // meets another end exactly (its tie marks), depend on the order.
    const Point3& a = shot.p1;
    const Point3& b = shot.p2;
    if (matched == '2') return {{(q.x + a.x) - b.x, (q.y + a.y) - b.y, (q.z + a.z) - b.z}, q};
    return {q, {(q.x - a.x) + b.x, (q.y - a.y) + b.y, (q.z - a.z) + b.z}};
}

} // namespace

MovePlaces ExtendedMoveCandidates(const Workspace& ws, const ExtendedModel& m, int o, int s) {
    MovePlaces r;
    if (!SelectionValid(ws.store, o, s) || o > m.objectcount() || s > m.object(o).shotcount()) return r;
    const SurveyObject& obj = ws.store.object(o);
    const ObjectModel& om = m.object(o);
    const int n = std::min(obj.shotcount(), om.shotcount());
    const UnfoldedShot& self = om.unfold[s];
    // The matched ends of the places found so far: a place is the point the matched end lies on.
    ExactPointSet taken;
    const std::vector<TieEntry> ties = WindowTieList(ws, m, o, s);
    taken.Reserve(ties.size());
    for (const TieEntry& e : ties) {
        if (e.other < 1 || e.other > n) continue;
        if (e.status2 == '+' && r.reference == 0) r.reference = e.other;
        const Point3 q = om.unfold[e.other].end(e.otherEnd);
        if (!taken.Insert(q.x, q.y, q.z)) continue;
        MovePlace c;
        c.matched = e.thisEnd == '2' ? '2' : '1';
        c.shot = e.other;
        c.ends = MovedEnds(self, c.matched, q);
        r.places.push_back(std::move(c));
    }
    return r;
}

ExtendedMoveResult ExtendedManualMove(const Workspace& ws, ExtendedModel& m) {
    ExtendedMoveResult r;
    const int o = m.obizbor, s = m.izbor;
    const MovePlaces found = ExtendedMoveCandidates(ws, m, o, s);
    const std::vector<MovePlace>& cands = found.places;
    if (cands.empty()) return r; // no shot selected, or nothing to lay it on
    const SurveyObject& obj = ws.store.object(o);
    ObjectModel& om = m.object(o);
    UnfoldedShot& self = om.unfold[s];

    const ShownPoint from(self.p1.x, self.p1.y, self.p1.z);
    int current = -1;
    for (std::size_t i = 0; i < cands.size() && current < 0; ++i)
        if (from.Shows(cands[i].ends.p1.x, cands[i].ends.p1.y, cands[i].ends.p1.z))
            current = static_cast<int>(i);
    const std::size_t next = current >= 0 && current + 1 < static_cast<int>(cands.size()) ? current + 1 : 0;
    const MovePlace& taken = cands[next];
    const std::string name = ShotName(obj.shot(s));
    const std::string label = ShotName(obj.shot(taken.shot));
    r.message = ManualMoveRefusal(name, label);
    if (!r.message.empty()) {
        r.kind = ExtendedMoveResult::Refused;
        return r;
    }
    const std::string oldGroup =
        name + "|" + (found.reference > 0 ? ShotName(obj.shot(found.reference)) : std::string());
    om.ukrep = ReplaceManualGroup(om.ukrep, current >= 0 ? &oldGroup : nullptr, name + "|" + label);
    self = taken.ends;
    RemarkTies(ws, m, o, s);
    r.kind = ExtendedMoveResult::Moved;
    return r;
}

} // namespace vl::extended
