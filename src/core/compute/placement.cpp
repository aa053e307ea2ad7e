#include "core/compute/placement.h"

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/model/survey.h"
#include "core/model/survey_range.h"
#include "core/text/number.h"
#include "core/workspace.h"

namespace vl {

namespace {

// Where a station name first occurs in an object: the lowest-numbered shot that carries it at either
// end, the from-end taken before the to-end of the same shot.
struct StationEnd {
    int shot = 0;
    bool toEnd = false;
};

// First occurrences of every station name of one object. The keys view the store's own strings,
// which do not change during one computation.
using StationIndex = std::unordered_map<std::string_view, StationEnd>;

std::optional<StationEnd> ScanForStation(const SurveyObject& obj, std::string_view station) {
    const int n = obj.shotcount();
    for (int k = 1; k <= n; ++k) {
        const Shot& s = obj.shot(k);
        if (s.shotfrom == station) return StationEnd{k, false};
        if (s.shotto == station) return StationEnd{k, true};
    }
    return std::nullopt;
}

// Finds stations in the parent objects of links. A parent is usually searched for one station (the
// same on all three axes), so the first few different names are found by a scan that stops at the
// first match, and their answers are kept; a parent searched for more names gets an index of all its
// stations, so that many children on one large object cost one pass over its shots, not one each.
class StationLookup {
  public:
    explicit StationLookup(const SurveyStore& store)
        : store_(store), parents_(static_cast<std::size_t>(store.objectcount()) + 1) {}

    std::optional<StationEnd> Find(int object, const std::string& station) {
        Parent& p = parents_[static_cast<std::size_t>(object)];
        const SurveyObject& obj = store_.object(object);
        if (p.index) {
            auto it = p.index->find(station);
            if (it == p.index->end()) return std::nullopt;
            return it->second;
        }
        for (const auto& [name, end] : p.recent)
            if (name == station) return end;
        if (p.recent.size() < kScansBeforeIndex) {
            auto end = ScanForStation(obj, station);
            p.recent.emplace_back(station, end);
            return end;
        }
        p.index = std::make_unique<StationIndex>();
        const int n = obj.shotcount();
        p.index->reserve(static_cast<std::size_t>(n) * 2);
        // Shots in ascending order, the from-station before the to-station: the first insertion of a
        // name is its first occurrence, as the scan finds it.
        for (int k = 1; k <= n; ++k) {
            const Shot& s = obj.shot(k);
            p.index->try_emplace(s.shotfrom, StationEnd{k, false});
            p.index->try_emplace(s.shotto, StationEnd{k, true});
        }
        return Find(object, station);
    }

  private:
    static constexpr std::size_t kScansBeforeIndex = 4;
    struct Parent {
        std::vector<std::pair<std::string, std::optional<StationEnd>>> recent;
        std::unique_ptr<StationIndex> index;
    };
    const SurveyStore& store_;
    std::vector<Parent> parents_;
};

enum class Axis { X, Y, Z };

const std::string& FixedField(const SurveyObject& o, Axis a) {
    switch (a) {
    case Axis::X:
        return o.fixx;
    case Axis::Y:
        return o.fixy;
    default:
        return o.fixz;
    }
}

double EndCoordinate(const Shot& s, Axis a, bool toEnd) {
    switch (a) {
    case Axis::X:
        return toEnd ? s.endx2 : s.endx1;
    case Axis::Y:
        return toEnd ? s.endy2 : s.endy1;
    default:
        return toEnd ? s.endz2 : s.endz1;
    }
}

// One link pair: the child's fixed station lies on `station` of the parent.
struct LinkPair {
    int parent = 0;
    int child = 0;
    std::string station;
};

// Orders the pairs so that a parent is placed before its children. Each pair starts as a chain of its
// own; for each position p in turn, the first later chain whose tail is p's head is put in front of p,
// or else the first later chain whose head is p's tail is put behind it, until no later chain joins.
// The later chains are looked up by head and tail in ordered sets, so that finding "the first later
// chain that joins" costs a logarithm instead of a scan; the result is the same as scanning positions
// in ascending order and testing the tail-to-head join first at each one.
std::vector<int> ChainOrder(const std::vector<LinkPair>& pairs, int objectcount) {
    const int m = static_cast<int>(pairs.size());
    std::vector<int> first(m), last(m), next(m, -1);
    std::vector<bool> alive(m, true);
    std::vector<std::set<int>> byHead(static_cast<std::size_t>(objectcount) + 1);
    std::vector<std::set<int>> byTail(static_cast<std::size_t>(objectcount) + 1);
    auto head = [&](int p) { return pairs[static_cast<std::size_t>(first[p])].parent; };
    auto tail = [&](int p) { return pairs[static_cast<std::size_t>(last[p])].child; };
    for (int p = 0; p < m; ++p) {
        first[p] = last[p] = p;
        byHead[static_cast<std::size_t>(head(p))].insert(p);
        byTail[static_cast<std::size_t>(tail(p))].insert(p);
    }
    auto unindex = [&](int p) {
        byHead[static_cast<std::size_t>(head(p))].erase(p);
        byTail[static_cast<std::size_t>(tail(p))].erase(p);
    };

    for (int p = 0; p < m; ++p) {
        if (!alive[p]) continue;
        // Only positions after p stay indexed: earlier ones have been processed or emptied.
        unindex(p);
        for (;;) {
            const auto& before = byTail[static_cast<std::size_t>(head(p))];
            const auto& after = byHead[static_cast<std::size_t>(tail(p))];
            const int qBefore = before.empty() ? m : *before.begin();
            const int qAfter = after.empty() ? m : *after.begin();
            const int q = std::min(qBefore, qAfter);
            if (q >= m) break;
            unindex(q);
            alive[q] = false;
            if (q == qBefore) { // chain q, then chain p
                next[last[q]] = first[p];
                first[p] = first[q];
            } else { // chain p, then chain q
                next[last[p]] = first[q];
                last[p] = last[q];
            }
        }
    }

    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(m));
    for (int p = 0; p < m; ++p)
        if (alive[p])
            for (int e = first[p]; e != -1; e = next[e]) order.push_back(e);
    return order;
}

void ResolveAxis(const SurveyStore& store, Axis axis, std::vector<double>& offset, StationLookup& lookup) {
    const int n = store.objectcount();
    offset.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        offset[static_cast<std::size_t>(i)] = FixedCoordinateValue(FixedField(store.object(i), axis)).value_or(0.0);

    // Objects by identification code, in ascending index order (codes are meant to be unique, but every
    // object that carries the code takes part, as the scan over all objects would find it).
    std::unordered_map<std::string_view, std::vector<int>> byCode;
    std::vector<LinkPair> pairs;
    for (int i = 1; i <= n; ++i) {
        auto link = ParseLinkString(FixedField(store.object(i), axis));
        if (!link) continue;
        if (byCode.empty())
            for (int j = 1; j <= n; ++j) byCode[store.object(j).objectid].push_back(j);
        auto it = byCode.find(link->objectid);
        if (it == byCode.end()) continue;
        for (int j : it->second) pairs.push_back({j, i, link->station});
    }
    if (pairs.empty()) return;

    for (int e : ChainOrder(pairs, n)) {
        const LinkPair& pair = pairs[static_cast<std::size_t>(e)];
        auto end = lookup.Find(pair.parent, pair.station);
        if (!end) continue;
        const Shot& s = store.object(pair.parent).shot(end->shot);
        const double placed = offset[static_cast<std::size_t>(pair.parent)] + EndCoordinate(s, axis, end->toEnd);
        // A station whose coordinate is not finite (a stale or damaged object) places nothing.
        if (std::isfinite(placed)) offset[static_cast<std::size_t>(pair.child)] = placed;
    }
}

} // namespace

PlacementOffsets ComputePlacementOffsets(const SurveyStore& store) {
    PlacementOffsets result;
    StationLookup lookup(store);
    ResolveAxis(store, Axis::X, result.x, lookup);
    ResolveAxis(store, Axis::Y, result.y, lookup);
    ResolveAxis(store, Axis::Z, result.z, lookup);
    return result;
}

PlacementOffsets ComputePlacementOffsets(const Workspace& ws) {
    return ComputePlacementOffsets(ws.store);
}

} // namespace vl
