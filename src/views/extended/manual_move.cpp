// The extended profile's manual misclosure move.

#include "views/extended/manual_move.h"

#include "core/compute/measures.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "views/common/view_navigation.h"

namespace vl::extended {
namespace {

struct Candidate {
    UnfoldedShot ends;
    char matched = '1'; // the end laid on the neighbour
    std::string label;
};

// Coordinates compared as the 15-digit text the program shows.
bool SameAsText(const Point3& a, const Point3& b) {
    return text::PlainNumber(a.x) == text::PlainNumber(b.x) && text::PlainNumber(a.y) == text::PlainNumber(b.y) &&
           text::PlainNumber(a.z) == text::PlainNumber(b.z);
}

} // namespace

bool HasApartTie(const Workspace& ws, const ExtendedModel& m, int o, int s) {
    if (o < 1 || o > m.objectcount() || s < 1 || s > m.object(o).shotcount()) return false;
    if (o > ws.store.objectcount() || !MayHaveApartMark(ws.store.object(o), m.object(o), s)) return false;
    for (const TieEntry& e : WindowTieList(ws, m, o, s))
        if (e.status2 == '-') return true;
    return false;
}

ExtendedMoveResult ExtendedManualMove(const Workspace& ws, ExtendedModel& m) {
    ExtendedMoveResult r;
    const int o = m.obizbor, s = m.izbor;
    if (!SelectionValid(ws.store, o, s) || o > m.objectcount() || s > m.object(o).shotcount()) return r;
    const SurveyObject& obj = ws.store.object(o);
    ObjectModel& om = m.object(o);
    const int n = std::min(obj.shotcount(), om.shotcount());
    UnfoldedShot& self = om.unfold[s];

    std::vector<Candidate> cands;
    std::string reference;
    for (const TieEntry& e : WindowTieList(ws, m, o, s)) {
        if (e.other < 1 || e.other > n) continue;
        const std::string name = ShotName(obj.shot(e.other));
        if (e.status2 == '+' && reference.empty()) reference = name;
        const Point3 q = om.unfold[e.other].end(e.otherEnd);
        const char matched = e.thisEnd == '2' ? '2' : '1';
        bool seen = false;
        for (const Candidate& c : cands) seen = seen || c.ends.end(c.matched) == q;
        if (seen) continue;
        // The other end follows by the shot's own unfolded vector.
        Candidate c;
        c.matched = matched;
        c.label = name;
        const Point3 v{self.p2.x - self.p1.x, self.p2.y - self.p1.y, self.p2.z - self.p1.z};
        if (matched == '1') c.ends = {q, {q.x + v.x, q.y + v.y, q.z + v.z}};
        else c.ends = {{q.x - v.x, q.y - v.y, q.z - v.z}, q};
        cands.push_back(std::move(c));
    }
    if (cands.empty()) return r; // nothing to lay the shot on

    int current = -1;
    for (std::size_t i = 0; i < cands.size() && current < 0; ++i)
        if (SameAsText(cands[i].ends.p1, self.p1)) current = static_cast<int>(i);
    const std::size_t next = current >= 0 && current + 1 < static_cast<int>(cands.size()) ? current + 1 : 0;
    const Candidate& taken = cands[next];
    const std::string name = ShotName(obj.shot(s));
    r.message = ManualMoveRefusal(name, taken.label);
    if (!r.message.empty()) {
        r.kind = ExtendedMoveResult::Refused;
        return r;
    }
    const std::string oldGroup = name + "|" + reference;
    om.ukrep = ReplaceManualGroup(om.ukrep, current >= 0 ? &oldGroup : nullptr, name + "|" + taken.label);
    self = taken.ends;
    RemarkTies(ws, m, o, s);
    r.kind = ExtendedMoveResult::Moved;
    return r;
}

} // namespace vl::extended
