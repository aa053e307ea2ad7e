/*
 * Derives per-shot tie lists, status questions and piece numbers on demand from the station groups
 * in `obj.ties`, or from the shots' own `shotties` while no groups are built. A tie's two status
 * characters are not stored in the groups but worked out by comparing coordinates. Seal()
 * condenses each plain station's current coordinates into bounds, which HasTieWithStatus() uses to
 * avoid walking a crowded station, so it must run again after `nowAt` changes. ShotPieces() takes
 * the computation's piece numbers when they fit the object and otherwise walks the ties itself.
 */
#include "core/model/ties.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/model/survey.h"
#include "core/model/ties_walk.h"

namespace vl {

// Compares the coordinates kept from the first judgement, so later movement leaves this character
// alone: a pair that met then and lies apart now reads "a-".
char TieGroups::Status1(int k, int ek, int o, int eo) const {
    if (!judged) return ' ';
    return SamePoint(judgedAt[Slot(k, ek)], judgedAt[Slot(o, eo)]) ? 'a' : 'b';
}

char TieGroups::Status2(int k, int ek, int o, int eo) const {
    if (!judged) return ' ';
    return SamePoint(nowAt[Slot(k, ek)], nowAt[Slot(o, eo)]) ? '+' : '-';
}

std::vector<TieEntry> TieList(const SurveyObject& obj, int k) {
    std::vector<TieEntry> out;
    TieListInto(obj, k, out);
    return out;
}

void TieListInto(const SurveyObject& obj, int k, std::vector<TieEntry>& out) {
    out.clear();
    if (k < 1 || k > obj.shotcount()) return;
    const TieGroups& g = obj.ties;
    if (!g.built) {
        out = obj.shot(k).shotties;
        return;
    }
    // A shot beyond the built groups has no slot in them, so its list stays empty.
    if (k > g.shots()) return;
    std::size_t fromEnds = 0;
    for (int ek = 1; ek <= 2; ++ek) {
        g.ForEachTied(k, ek, [&](int o, int eo) {
            out.push_back(TieEntry{o, static_cast<char>('0' + ek), static_cast<char>('0' + eo),
                                   g.Status1(k, ek, o, eo), g.Status2(k, ek, o, eo)});
        });
        // Marks where the from-end's entries stop, the split point for the merge below.
        if (ek == 1) fromEnds = out.size();
    }
    // The two runs can interleave: for shot 5, a tie from its to-end to the from-end of shot 3 has
    // key 3 * 4 + 1 = 13, while one from its from-end to the to-end of shot 3 has 14.
    auto before = [k](const TieEntry& a, const TieEntry& b) {
        return TieOrderKey(k, a.thisEnd - '0', a.other, a.otherEnd - '0') <
               TieOrderKey(k, b.thisEnd - '0', b.other, b.otherEnd - '0');
    };
    // Each station gives its entries in order already; only the two ends' runs need merging (no two
    // entries share a key, so the merge gives the one order a sort would). A to-end that also meets
    // radial ends gives two runs, which are sorted.
    const auto mid = out.begin() + static_cast<std::ptrdiff_t>(fromEnds);
    if (std::is_sorted(out.begin(), mid, before) && std::is_sorted(mid, out.end(), before))
        std::inplace_merge(out.begin(), mid, out.end(), before);
    else
        std::sort(out.begin(), out.end(), before);
}

void TieGroups::Seal() {
    // Only the plain stations: the radial groups are never read this way.
    std::size_t groups = first.empty() ? 0 : static_cast<std::size_t>(stations);
    // HasTieWithStatus() trusts the bounds only when `lo` has one element per station.
    lo.resize(groups);
    hi.resize(groups);
    odd.resize(groups);
    for (std::size_t grp = 0; grp < groups; ++grp) {
        bool any = false, bad = false;
        TiePoint l{}, h{};
        for (int x = first[grp]; judged && x < first[grp + 1]; ++x) {
            const TieEnd& e = ends[static_cast<std::size_t>(x)];
            const TiePoint& q = nowAt[Slot(e.shot, e.end)];
            // A non-finite coordinate would spoil min and max, so it is left out and the group
            // flagged; its readers then compare end by end.
            if (!(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z))) {
                bad = true;
                continue;
            }
            if (!any) {
                l = h = q;
                any = true;
                continue;
            }
            l = {std::min(l.x, q.x), std::min(l.y, q.y), std::min(l.z, q.z)};
            h = {std::max(h.x, q.x), std::max(h.y, q.y), std::max(h.z, q.z)};
        }
        lo[grp] = l;
        hi[grp] = h;
        odd[grp] = bad;
    }
}

void DetachTieLists(SurveyObject& obj) {
    if (!obj.ties.built) return;
    // Every list is written while `built` is still true; clearing the groups first would make
    // TieList() hand back the old `shotties`.
    for (int k = 1; k <= obj.shotcount(); ++k) obj.shot(k).shotties = TieList(obj, k);
    obj.ties = TieGroups{};
}

bool HasTieWithStatus(const SurveyObject& obj, int k, int end, char status2) {
    if (k < 1 || k > obj.shotcount()) return false;
    const TieGroups& g = obj.ties;
    if (!g.built) {
        for (const TieEntry& e : obj.shot(k).shotties)
            if (e.status2 == status2 && (end == 0 || e.thisEnd == '0' + end)) return true;
        return false;
    }
    if (k > g.shots() || !g.judged || (status2 != '+' && status2 != '-')) return false;
    bool want = status2 == '+';
    for (int ek = 1; ek <= 2; ++ek) {
        if (end != 0 && end != ek) continue;
        int grp = g.GroupOf(k, ek);
        if (grp < 0) continue;
        const TiePoint& p = g.nowAt[TieGroups::Slot(k, ek)];
        // An end apart from this one: the station's bounds tell it, when they are at hand and the
        // station holds no radial or own second end that the rules treat otherwise.
        bool plain = grp < g.stations && g.GroupOf(k, 3 - ek) != grp &&
                     (ek == 1 || g.first[static_cast<std::size_t>(grp + g.stations)] ==
                                     g.first[static_cast<std::size_t>(grp + g.stations) + 1]);
        if (!want && plain && g.lo.size() == static_cast<std::size_t>(g.stations) && !g.odd[static_cast<std::size_t>(grp)] &&
            std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
            const TiePoint& l = g.lo[static_cast<std::size_t>(grp)];
            const TiePoint& h = g.hi[static_cast<std::size_t>(grp)];
            // The bounds include this end itself, which adds no distance. With p.x = 5 and h.x =
            // 5.2, some other end lies 0.2 away on x, so a '-' tie exists.
            if (h.x - p.x > kMeetTolerance || p.x - l.x > kMeetTolerance || h.y - p.y > kMeetTolerance ||
                p.y - l.y > kMeetTolerance || h.z - p.z > kMeetTolerance || p.z - l.z > kMeetTolerance)
                return true;
            // No bound lies beyond the tolerance, so this end has no '-' tie; the other end may
            // still have one.
            continue;
        }
        // The callback returns bool, so the walk stops at the first tie with the wanted status.
        if (g.ForEachTied(k, ek, [&](int o, int eo) {
                return SamePoint(p, g.nowAt[TieGroups::Slot(o, eo)]) == want;
            }))
            return true;
    }
    return false;
}

std::vector<int> ShotPieces(const SurveyObject& obj) {
    const int n = obj.shotcount();
    // Stored pieces are used only if they cover exactly the present shots; otherwise they are
    // worked out afresh.
    if (obj.ties.built && obj.ties.shots() == n && obj.ties.piece.size() == static_cast<std::size_t>(n) + 1)
        return obj.ties.piece;
    std::vector<int> piece(static_cast<std::size_t>(std::max(n, 0) + 1), 0);
    // A shot without a status character counts as left out, just like one marked '0'.
    auto valid = [&](int k) {
        return static_cast<std::size_t>(k) <= obj.shotstatus.size() &&
               obj.shotstatus[static_cast<std::size_t>(k - 1)] != '0';
    };
    int next = 1; // shots below it are reached or left out
    // Labels the new seed with its own number before the walk spreads it, and never moves `next`
    // back, so all restarts together scan the shots once.
    auto restart = [&] {
        while (next <= n && (!valid(next) || piece[static_cast<std::size_t>(next)] != 0)) ++next;
        if (next > n) return 0;
        piece[static_cast<std::size_t>(next)] = next;
        return next;
    };
    const int seed = restart();
    if (seed == 0) return piece;
    // Each reached shot copies the label of the shot that reached it. With four shots, shot 2
    // invalid and only 1 and 3 tied, the result is 0, 1, 0, 1, 4.
    WalkTies(
        obj, seed, valid,
        [&](int c, int, int o, int) { piece[static_cast<std::size_t>(o)] = piece[static_cast<std::size_t>(c)]; },
        restart);
    return piece;
}

} // namespace vl
