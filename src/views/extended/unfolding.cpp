// Unfolding of the extended profile: the breadth-first walk along the ties, the misclosure moves, the
// manual placement groups, the origin at the fixed station, the link chains and the lever placement
// of unconnected objects. Everything here is linear in the shots of an object (hash maps for every
// name look-up, vectors with a cursor for the queues).

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/compute/compute.h"
#include "core/compute/measures.h"
#include "core/model/ties_walk.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "state/requests.h"
#include "views/extended/extended_model.h"

namespace vl::extended {
namespace {

constexpr double kRad = kComputePi / 180;

double Num(const std::string& s) { return text::NumericValue(s); }

// Step from one end of a shot to the other in the unfolded frame.
Point3 WalkStep(const Shot& s, double flip, bool forward) {
    const double len = Num(s.shotlength);
    const double inc = (forward ? 1 : -1) * Num(s.shotinclination) * kRad;
    const double turn = ((forward ? 90 : 270) - flip) * kRad;
    return {len * std::cos(inc) * std::cos(turn), len * std::sin(inc), len * std::cos(inc) * std::sin(turn)};
}

Point3 Add(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 Sub(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

const std::string& EndName(const Shot& s, char end) { return end == '2' ? s.shotto : s.shotfrom; }

// The breadth-first walk of one object from its start shot, its first drawn shot. A piece of the
// survey that no tie joins to the pieces before it is walked in the same way from its own first drawn
// shot: every unfolded end follows from the shots alone, the same however often the profile is
// unfolded, whatever rows stand above the piece, and after the project file (which stores no
// unfolding) is opened again. A piece whose shots are all hidden is still placed, from its own first
// valid shot, so that its ends too come from its own data rather than from an earlier unfolding.
void Walk(const SurveyObject& obj, ObjectModel& om, int start) {
    const int n = std::min(obj.shotcount(), om.shotcount());
    // A shot no walk reaches (one the computation leaves out) keeps nothing of an earlier unfolding.
    std::fill(om.unfold.begin(), om.unfold.end(), UnfoldedShot{});
    auto plant = [&](int k) {
        om.unfold[k].p1 = {};
        om.unfold[k].p2 = WalkStep(obj.shot(k), om.preklop[k], true);
    };
    // The pieces as the computation walked them (each named by its lowest valid shot) and the first
    // drawn shot of each, found at the first piece apart: a survey of one piece needs neither.
    std::vector<int> piece, firstDrawn;
    auto findFirstDrawn = [&] {
        piece = ShotPieces(obj);
        firstDrawn.assign(static_cast<std::size_t>(n) + 1, 0);
        for (int k = 1; k <= n && k < static_cast<int>(piece.size()); ++k) {
            const int p = piece[static_cast<std::size_t>(k)];
            if (ShotStatus(obj, k) == '2' && p >= 1 && p <= n && !firstDrawn[static_cast<std::size_t>(p)])
                firstDrawn[static_cast<std::size_t>(p)] = k;
        }
    };
    plant(start);
    std::vector<char> reached(static_cast<std::size_t>(n) + 1, 0);
    reached[static_cast<std::size_t>(start)] = 1;
    int next = 1;
    // The same walk as the propagation's, over the object's tie lists.
    WalkTies(
        obj, start, [n](int s) { return s <= n; },
        [&](int c, int ec, int s, int es) {
            UnfoldedShot& us = om.unfold[s];
            const Point3& at = om.unfold[c].end(ec == 2 ? '2' : '1');
            if (es == 2) {
                us.p2 = at;
                us.p1 = Add(us.p2, WalkStep(obj.shot(s), om.preklop[s], false));
            } else {
                us.p1 = at;
                us.p2 = Add(us.p1, WalkStep(obj.shot(s), om.preklop[s], true));
            }
            reached[static_cast<std::size_t>(s)] = 1;
        },
        [&] {
            while (next <= n && (ShotStatus(obj, next) == '0' || reached[static_cast<std::size_t>(next)]))
                ++next;
            if (next > n) return 0;
            if (firstDrawn.empty()) findFirstDrawn();
            // `next` is the first valid shot of a piece not walked yet; its first drawn shot, if any,
            // starts it (a shot already reached means lists that do not tie both ways: start at next).
            int seed = next;
            const int p = next < static_cast<int>(piece.size()) ? piece[static_cast<std::size_t>(next)] : 0;
            if (p >= 1 && p <= n) {
                const int d = firstDrawn[static_cast<std::size_t>(p)];
                if (d >= 1 && !reached[static_cast<std::size_t>(d)]) seed = d;
            }
            reached[static_cast<std::size_t>(seed)] = 1;
            plant(seed);
            return seed;
        });
}

// Whether no end of station group `grp` (with its radial to-ends) lies apart from another as they
// stood when judged: then no tie there has the first status 'b'. One pass over the station's ends.
class QuietStations {
  public:
    explicit QuietStations(const TieGroups& g) : g_(g), state_(static_cast<std::size_t>(g.stations), 0) {}
    bool Quiet(int grp) {
        if (grp < 0) return true; // an end that meets nothing
        const int st = grp >= g_.stations ? grp - g_.stations : grp;
        char& s = state_[static_cast<std::size_t>(st)];
        if (s == 0) s = Judge(st) ? 1 : 2;
        return s == 1;
    }

  private:
    bool Judge(int st) const {
        bool any = false;
        TiePoint lo, hi;
        for (int grp : {st, st + g_.stations}) {
            if (grp + 1 >= static_cast<int>(g_.first.size())) continue;
            for (int x = g_.first[static_cast<std::size_t>(grp)]; x < g_.first[static_cast<std::size_t>(grp) + 1]; ++x) {
                const TieEnd& e = g_.ends[static_cast<std::size_t>(x)];
                const TiePoint& p = g_.judgedAt[TieGroups::Slot(e.shot, e.end)];
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
                if (!any) lo = hi = p, any = true;
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
        }
        return hi.x - lo.x <= kMeetTolerance && hi.y - lo.y <= kMeetTolerance && hi.z - lo.z <= kMeetTolerance;
    }
    const TieGroups& g_;
    std::vector<char> state_; // per station: 0 not judged yet, 1 quiet, 2 may hold a misclosure
};

// Rebuild of the object's misclosure moves from its measures string: an element for each station
// that a misclosing tie names, in the order of the shots' lists. A station's element depends on its
// name alone, and the unfolding reads only the first element of each station, so a name is written
// once, where it first comes; where the shots meeting at two stations all disagree, naming it for
// every tie would cost the square of them.
void RebuildMoves(const SurveyObject& obj, ObjectModel& om) {
    const std::vector<std::string> elements = SplitAt(obj.ukrep, '_');
    std::unordered_map<std::string, std::size_t> last; // station -> last element naming it
    for (std::size_t i = 1; i < elements.size(); ++i) last[ParseMisclosureEntry(elements[i]).station] = i;
    om.unfoldmeasures.clear();
    std::unordered_set<std::string_view> named;
    auto name = [&](const std::string& station) {
        if (!named.insert(station).second) return;
        om.unfoldmeasures += '_';
        const auto it = last.find(station);
        om.unfoldmeasures += it != last.end() ? elements[it->second] : station + "\\\\";
    };
    const int n = std::min(obj.shotcount(), om.shotcount());
    const TieGroups& g = obj.ties;
    if (!om.listed || (g.built && !g.judged)) return; // no list holds a first status 'b'
    if (!g.built) { // lists kept per shot, read as they stand
        std::vector<TieEntry> list;
        for (int k = 1; k <= n; ++k) {
            if (ShotStatus(obj, k) == '0' || !om.mayMisclose[k]) continue;
            WindowTieListInto(obj, om, k, list);
            for (const TieEntry& e : list)
                if (e.status1 == 'b') name(EndName(obj.shot(k), e.thisEnd));
        }
        return;
    }
    QuietStations quiet(g);
    constexpr long long kNone = std::numeric_limits<long long>::max();
    for (int k = 1; k <= n && k <= g.shots(); ++k) {
        if (ShotStatus(obj, k) == '0' || !om.mayMisclose[k]) continue;
        const Shot& s = obj.shot(k);
        // Per end, the list position of its first misclosing tie, read only while its name is new.
        long long first[3] = {kNone, kNone, kNone};
        for (int ek = 1; ek <= 2; ++ek) {
            if (named.count(EndName(s, ek == 2 ? '2' : '1')) || quiet.Quiet(g.GroupOf(k, ek))) continue;
            g.ForEachTied(k, ek, [&](int o, int eo) {
                if (g.Status1(k, ek, o, eo) == 'b') first[ek] = std::min(first[ek], TieOrderKey(k, ek, o, eo));
            });
        }
        const int early = first[2] < first[1] ? 2 : 1;
        for (int ek : {early, 3 - early})
            if (first[ek] != kNone) name(EndName(s, ek == 2 ? '2' : '1'));
    }
}

bool SameEnds(const TieEntry& a, const TieEntry& b) { return a.thisEnd == b.otherEnd && a.otherEnd == b.thisEnd; }

// The loop-misclosure moves of one object.
void ApplyLoopMoves(const SurveyObject& obj, ObjectModel& om, const Workspace& ws, ExtendedModel& m, int o) {
    if (om.unfoldmeasures.empty()) return;
    const std::vector<std::string> elements = SplitAt(om.unfoldmeasures, '_');
    std::unordered_map<std::string, MisclosureEntry> moves; // station -> first element naming it
    for (std::size_t i = 1; i < elements.size(); ++i) {
        MisclosureEntry me = ParseMisclosureEntry(elements[i]);
        moves.try_emplace(me.station, std::move(me));
    }
    const int n = std::min(obj.shotcount(), om.shotcount());
    std::vector<int> stamp(static_cast<std::size_t>(n) + 1, 0); // reached in move `generation`
    int generation = 0;
    std::vector<int> flood;
    std::vector<int> stack;
    // The stations whose first element has targets: a misclosure elsewhere moves nothing, so only
    // the ends at these stations are read.
    std::unordered_set<std::string_view> moving;
    for (const auto& [station, me] : moves) {
        if (me.fields < 3) continue;
        for (const std::string& t : SplitAt(me.targets, ','))
            if (!t.empty()) {
                moving.insert(station);
                break;
            }
    }
    if (moving.empty()) return;
    std::vector<TieEntry> list;
    for (int k = 1; k <= n; ++k) {
        if (!om.mayMisclose[k]) continue;
        const bool from = moving.count(obj.shot(k).shotfrom) > 0, to = moving.count(obj.shot(k).shotto) > 0;
        if (!from && !to) continue;
        // Only the first statuses, the ends and the other shots are read from k's list, and
        // RemarkTies changes none of them.
        if (from && to) WindowTieListInto(obj, om, k, list);
        else WindowEndTieListInto(obj, om, k, from ? 1 : 2, list);
        for (const TieEntry& e : list) {
            if (e.status1 != 'b') continue;
            const int mshot = e.other;
            if (mshot < k || mshot > n) continue;
            const auto it = moves.find(EndName(obj.shot(k), e.thisEnd));
            if (it == moves.end() || it->second.fields < 3) continue;
            const std::vector<std::string> tnames = SplitAt(it->second.targets, ',');
            std::unordered_map<std::string_view, bool> targets;
            for (const std::string& t : tnames) {
                if (!t.empty()) targets.emplace(t, true);
            }
            if (targets.empty()) continue;
            auto touches = [&](int s) {
                const Shot& sh = obj.shot(s);
                return targets.count(sh.shotfrom) > 0 || targets.count(sh.shotto) > 0;
            };
            const bool far = it->second.flag == "+";
            ++generation;
            stamp[k] = stamp[mshot] = generation;
            const int startShot = far ? mshot : k;
            flood.assign(1, startShot);
            bool found = touches(startShot);
            if (!found) {
                stack.assign(1, startShot);
                while (!stack.empty()) {
                    const int c = stack.back();
                    stack.pop_back();
                    // The flood is every shot reached without passing a target, whatever the order.
                    ForEachWindowTie(obj, om, c, [&](const TieEntry& t) {
                        const int u = t.other;
                        if (t.status2 != '+' || u < 1 || u > n || stamp[u] == generation) return;
                        stamp[u] = generation;
                        flood.push_back(u);
                        if (touches(u)) {
                            found = true;
                            return; // never go on from a shot at a target
                        }
                        stack.push_back(u);
                    });
                }
            }
            if (!found) continue;
            const Point3& pk = om.unfold[k].end(e.thisEnd);
            const Point3& pm = om.unfold[mshot].end(e.otherEnd);
            const Point3 gap = far ? Sub(pk, pm) : Sub(pm, pk);
            for (int s : flood) {
                om.unfold[s].p1 = Add(om.unfold[s].p1, gap);
                om.unfold[s].p2 = Add(om.unfold[s].p2, gap);
            }
            for (int s : flood) RemarkTies(ws, m, o, s);
        }
    }
}

// The manual placement groups: each re-attaches its first shot to the second.
void ApplyManualGroups(const SurveyObject& obj, ObjectModel& om) {
    const auto groups = ParseManualGroups(om.ukrep);
    if (groups.empty()) return;
    const int n = std::min(obj.shotcount(), om.shotcount());
    std::unordered_map<std::string, std::vector<int>> byName;
    std::vector<std::string> names(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k) {
        names[k] = ShotName(obj.shot(k));
        byName[names[k]].push_back(k);
    }
    for (const auto& [a, b] : groups) {
        const auto it = byName.find(a);
        if (it == byName.end()) continue;
        bool done = false;
        std::vector<TieEntry> list;
        for (int k : it->second) {
            WindowTieListInto(obj, om, k, list);
            for (const TieEntry& e : list) {
                if (e.other < 1 || e.other > n || names[e.other] != b) continue;
                UnfoldedShot& sk = om.unfold[k];
                const Point3 v = Sub(sk.p2, sk.p1);
                const Point3& at = om.unfold[e.other].end(e.otherEnd);
                if (e.thisEnd == '1') {
                    sk.p1 = at;
                    sk.p2 = Add(sk.p1, v);
                } else {
                    sk.p2 = at;
                    sk.p1 = Sub(sk.p2, v);
                }
                done = true;
                break;
            }
            if (done) break;
        }
    }
}

// Moves the object so that its fixed station lies at the origin.
void ShiftToOrigin(const SurveyObject& obj, ObjectModel& om) {
    const int n = std::min(obj.shotcount(), om.shotcount());
    Point3 origin;
    for (int k = 1; k <= n; ++k) {
        if (ShotStatus(obj, k) == '0') continue;
        const Shot& s = obj.shot(k);
        if (obj.fixt.empty() || s.shotfrom == obj.fixt) {
            origin = om.unfold[k].p1;
            break;
        }
        if (s.shotto == obj.fixt) {
            origin = om.unfold[k].p2;
            break;
        }
    }
    for (int k = 1; k <= n; ++k) {
        om.unfold[k].p1 = Sub(om.unfold[k].p1, origin);
        om.unfold[k].p2 = Sub(om.unfold[k].p2, origin);
    }
}

bool IsLinkField(const std::string& f) { return !f.empty() && f[0] == '@'; }

const std::string& AxisField(const SurveyObject& o, int axis) { return axis == 0 ? o.fixx : axis == 1 ? o.fixy : o.fixz; }
double& AxisPlace(ObjectModel& om, int axis) { return axis == 0 ? om.placex : axis == 1 ? om.placey : om.placez; }
double AxisOf(const Point3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Every linked object put onto the unfolded position of its link station, chain by chain. A base
// precedes what hangs from it, so a whole chain follows a moved base.
void PlaceLinkedObjects(const Workspace& ws, ExtendedModel& m) {
    const SurveyStore& st = ws.store;
    const int count = std::min(st.objectcount(), m.objectcount());
    // First shot end of each base object per station name (from-name wins on the same shot).
    std::unordered_map<int, std::unordered_map<std::string, std::pair<int, char>>> ends;
    for (int axis = 0; axis < 3; ++axis) {
        for (const ChainLink& l : m.linkchain[axis]) {
            if (l.base < 1 || l.base > count || l.tied < 1 || l.tied > count) continue;
            const auto link = ParseLinkString(AxisField(st.object(l.tied), axis));
            if (!link) continue;
            auto [slot, fresh] = ends.try_emplace(l.base);
            if (fresh) {
                const SurveyObject& b = st.object(l.base);
                const int n = std::min(b.shotcount(), m.object(l.base).shotcount());
                for (int k = 1; k <= n; ++k) {
                    slot->second.try_emplace(b.shot(k).shotfrom, k, '1');
                    slot->second.try_emplace(b.shot(k).shotto, k, '2');
                }
            }
            const auto hit = slot->second.find(link->station);
            if (hit == slot->second.end()) continue;
            const auto [k, end] = hit->second;
            ObjectModel& base = m.object(l.base);
            AxisPlace(m.object(l.tied), axis) = AxisPlace(base, axis) + AxisOf(base.unfold[k].end(end), axis);
        }
    }
}

} // namespace

char ShotStatus(const SurveyObject& o, int k) {
    return k >= 1 && static_cast<std::size_t>(k) <= o.shotstatus.size() ? o.shotstatus[k - 1] : '0';
}

void RemarkTies(const Workspace& ws, ExtendedModel& m, int o, int s) {
    if (o < 1 || o > m.objectcount() || o > ws.store.objectcount()) return;
    const SurveyObject& obj = ws.store.object(o);
    ObjectModel& om = m.object(o);
    const int n = om.shotcount();
    if (!om.listed || s < 1 || s > n) return;
    // A mark equal to the one the entry had at load is not kept, so that the remarks of shots moved
    // together (whose ties still meet) leave nothing behind.
    auto set = [&om](unsigned long long key, char mark, char atLoad) {
        if (mark != atLoad) om.remarked[key] = mark;
        else if (!om.remarked.empty()) om.remarked.erase(key);
    };
    // Each tie is marked by its own two ends, so the order of the entries does not matter.
    ForEachObjectTie(obj, s, [&](const TieEntry& e) {
        const int u = e.other;
        if (u < 1 || u > n) return;
        const bool same = om.unfold[s].end(e.thisEnd) == om.unfold[u].end(e.otherEnd);
        const char mark = same ? '+' : '-';
        set(PairKey(s, e.thisEnd, u, e.otherEnd), mark, LoadMark(e));
        // The same tie in u's list: lists built per station hold it always, with the same statuses;
        // lists kept per shot (made by hand) only when u's list names it.
        if (obj.ties.built) {
            set(PairKey(u, e.otherEnd, s, e.thisEnd), mark, LoadMark(e));
        } else if (u <= obj.shotcount()) {
            for (const TieEntry& t : obj.shot(u).shotties) {
                if (t.other == s && SameEnds(e, t)) {
                    set(PairKey(u, e.otherEnd, s, e.thisEnd), mark, LoadMark(t));
                    break;
                }
            }
        }
    });
}

void UnfoldExtendedProfile(Workspace& ws, ExtendedModel& m, bool all) {
    const int count = std::min(ws.store.objectcount(), m.objectcount());
    for (int o = 1; o <= count; ++o) {
        const SurveyObject& obj = ws.store.object(o);
        if (!obj.drawable || !(all || o == m.obizbor)) continue;
        ObjectModel& om = m.object(o);
        const int n = std::min(obj.shotcount(), om.shotcount());
        // The walk starts at the first drawn shot; an object with none has nothing to unfold.
        int start = 0;
        for (int k = 1; k <= n && !start; ++k) {
            if (ShotStatus(obj, k) == '2') start = k;
        }
        if (!start) continue;
        Walk(obj, om, start);
        if (m.reloadMoves) RebuildMoves(obj, om);
        ApplyLoopMoves(obj, om, ws, m, o);
        ApplyManualGroups(obj, om);
        ShiftToOrigin(obj, om);
    }
    PlaceLinkedObjects(ws, m);
    if (ws.extendedProfileTag == req::kFirstUnfold && m.obizbor >= 1 && m.obizbor <= m.objectcount()) {
        m.panx = -m.object(m.obizbor).placex;
        m.pany = m.object(m.obizbor).placey;
    }
    ws.extendedProfileTag.clear();
    m.reloadMoves = false;
}

void MarkConnectedObjects(const Workspace& ws, ExtendedModel& m) {
    const SurveyStore& st = ws.store;
    const int count = std::min(st.objectcount(), m.objectcount());
    const int sel = m.obizbor;
    if (sel < 1 || sel > count) return;
    // 1. The selected object's group of objects joined by links, in either direction.
    std::vector<char> connected(static_cast<std::size_t>(count) + 1, 0);
    std::vector<std::string> linkCode(static_cast<std::size_t>(count) + 1);
    std::vector<char> hasLink(static_cast<std::size_t>(count) + 1, 0);
    for (int j = 1; j <= count; ++j) {
        if (const auto l = ParseLinkString(st.object(j).fixx)) {
            linkCode[j] = l->objectid;
            hasLink[j] = 1;
        }
    }
    std::vector<int> queue{sel};
    connected[sel] = 1;
    for (std::size_t cursor = 0; cursor < queue.size(); ++cursor) {
        const int c = queue[cursor];
        for (int j = 1; j <= count; ++j) {
            if (!connected[j] && hasLink[j] && linkCode[j] == st.object(c).objectid) {
                connected[j] = 1;
                queue.push_back(j);
            }
        }
        if (!hasLink[c]) continue;
        for (int j = 1; j <= count; ++j) {
            if (!connected[j] && st.object(j).objectid == linkCode[c]) {
                connected[j] = 1;
                queue.push_back(j);
            }
        }
    }
    connected[sel] = 0;
    // 2. The lever between the fixed stations' 3-D positions, turned by the view direction.
    const double x0 = m.object(sel).placex;
    const ObjectModel& me = m.object(sel);
    std::vector<int> placed;
    for (int j = 1; j <= count; ++j) {
        const SurveyObject& oj = st.object(j);
        if (connected[j] || IsLinkField(oj.fixx) || IsLinkField(oj.fixz)) continue;
        ObjectModel& om = m.object(j);
        const double dx = om.fixpointx - me.fixpointx, dz = om.fixpointz - me.fixpointz;
        const double d = std::sqrt(dx * dx + dz * dz);
        double c = d == 0 ? 0 : dx / d;
        if (c == 1 || c == -1) c *= 0.99999999999;
        double theta = std::acos(c) / kRad;
        if (om.fixpointz < me.fixpointz) theta = 360 - theta;
        const double phi = (theta + m.obrat) * kRad;
        if (m.leverCosine) om.placex = x0 + d * std::cos(phi);
        else om.placex = std::cos(phi) >= 0 ? x0 + d : x0 - d;
        placed.push_back(j);
    }
    // 3. Linked objects follow; 4. the arrangement keeps the selected object where it was.
    PlaceLinkedObjects(ws, m);
    const double shift = x0 - m.object(sel).placex;
    for (int j : placed) m.object(j).placex += shift;
}

} // namespace vl::extended
