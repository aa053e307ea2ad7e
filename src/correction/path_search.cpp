#include "correction/path_search.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "core/workspace.h"

namespace vl {

namespace {

// The shot network of one object as the walks read it.
class Network {
  public:
    explicit Network(const SurveyObject& o) : o_(o), n_(o.shotcount()) {}
    int shots() const { return n_; }
    bool Has(int k) const { return k >= 1 && k <= n_; }
    int From(int k) const { return o_.shot(k).fromindex; }
    int To(int k) const { return o_.shot(k).toindex; }
    // Only drawn shots continue a walk.
    bool Drawn(int k) const {
        const auto i = static_cast<std::size_t>(k - 1);
        return i < o_.shotstatus.size() && o_.shotstatus[i] == '2';
    }
    // Valid until the next call: each walk step reads one shot's list.
    const std::vector<TieEntry>& Ties(int k) const {
        TieListInto(o_, k, ties_);
        return ties_;
    }
    // The station of a signed shot end.
    int Station(int w) const { return w > 0 ? From(w) : To(-w); }

  private:
    const SurveyObject& o_;
    int n_;
    mutable std::vector<TieEntry> ties_;
};

// One flag per shot: the shots of the walk being extended.
class Membership {
  public:
    explicit Membership(int shots) : on_(static_cast<std::size_t>(shots) + 1, 0) {}
    bool operator[](int k) const { return on_[static_cast<std::size_t>(k)] != 0; }
    void Set(int k, bool v) { on_[static_cast<std::size_t>(k)] = v ? 1 : 0; }

  private:
    std::vector<char> on_;
};

// Counts what a list holds against its bounds.
class Budget {
  public:
    explicit Budget(const PathBounds& b) : b_(b) {}
    // Whether one more path of `length` entries fits; takes it when it does.
    bool TakePath(std::size_t length) {
        if (paths_ + 1 > b_.paths || entries_ + length > b_.entries) return false;
        ++paths_;
        entries_ += length;
        return true;
    }
    bool TakeEntry() {
        if (entries_ + 1 > b_.entries) return false;
        ++entries_;
        return true;
    }

  private:
    PathBounds b_;
    std::size_t paths_ = 0, entries_ = 0;
};

std::uint64_t HashOf(const std::vector<int>& v) {
    std::uint64_t h = 1469598103934665603ull;
    for (int x : v) h = (h ^ static_cast<std::uint32_t>(x)) * 1099511628211ull;
    return h;
}

// ---- Loop paths -------------------------------------------------------------------------------------

struct LoopWalk {
    std::vector<int> shots;
    int station = 0; // where the walk stands
    LoopEnd end = LoopEnd::kCut; // kCut while the walk waits or goes on
    bool open = true;
};

} // namespace

LoopPathList EnumerateLoopPaths(const SurveyObject& o, int start, const PathBounds& bounds) {
    LoopPathList result;
    const Network net(o);
    const int k0 = std::abs(start);
    if (start == 0 || !net.Has(k0)) return result;
    const int S = net.Station(start);

    std::vector<LoopWalk> walks;
    Budget budget(bounds);
    if (!budget.TakePath(1)) {
        result.cut = true;
        return result;
    }
    walks.push_back({{k0}, start > 0 ? net.To(k0) : net.From(k0), LoopEnd::kCut, true});
    Membership on(net.shots());

    bool cut = false;
    for (std::size_t i = 0; i < walks.size() && !cut;) {
        for (int s : walks[i].shots) on.Set(s, true);
        for (;;) {
            LoopWalk& w = walks[i];
            const int k = w.shots.back();
            const int c = w.station;
            const std::vector<TieEntry>& ties = net.Ties(k);

            // First pass: the first continuation found extends this walk; the from-end of the
            // other shot is tried before its to-end.
            bool extended = false, closed = false;
            for (const TieEntry& e : ties) {
                const int m = e.other;
                if (!net.Has(m) || !net.Drawn(m) || on[m]) continue;
                int next = 0;
                if (net.From(m) == c)
                    next = net.To(m);
                else if (net.To(m) == c)
                    next = net.From(m);
                else
                    continue;
                if (!budget.TakeEntry()) {
                    cut = true;
                    break;
                }
                w.shots.push_back(m);
                w.station = next;
                on.Set(m, true);
                extended = true;
                closed = next == S;
                break;
            }
            if (cut) break;

            // Second pass, from the second tie entry on: every other continuation waits as a new
            // walk, the path as it stood before this step followed by the other shot.
            if (extended && ties.size() >= 2) {
                for (std::size_t t = 1; t < ties.size() && !cut; ++t) {
                    const int m = ties[t].other;
                    if (!net.Has(m) || !net.Drawn(m) || on[m]) continue;
                    for (int dir = 0; dir < 2; ++dir) {
                        if ((dir == 0 ? net.From(m) : net.To(m)) != c) continue;
                        const std::size_t length = walks[i].shots.size(); // prefix + m
                        if (!budget.TakePath(length)) {
                            cut = true;
                            break;
                        }
                        LoopWalk branch;
                        branch.shots.reserve(length);
                        branch.shots.assign(walks[i].shots.begin(), walks[i].shots.end() - 1);
                        branch.shots.push_back(m);
                        branch.station = dir == 0 ? net.To(m) : net.From(m);
                        if (branch.station == S) branch.end = LoopEnd::kClosed, branch.open = false;
                        walks.push_back(std::move(branch)); // may move walks[i]: re-read it below
                    }
                }
            }
            if (cut) break;

            LoopWalk& now = walks[i];
            if (closed) {
                now.end = LoopEnd::kClosed;
                now.open = false;
                break;
            }
            if (!extended) {
                now.end = LoopEnd::kDeadEnd;
                now.open = false;
                break;
            }
        }
        for (int s : walks[i].shots) on.Set(s, false);
        if (cut) break;
        ++i;
        while (i < walks.size() && !walks[i].open) ++i;
    }

    // Clean-up: a complete loop equal to an earlier complete loop is emptied. Every loop begins with
    // the starting shot and ends at its first return to the starting station, so one loop lies
    // inside another only when the two are equal.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> seen;
    result.paths.reserve(walks.size());
    for (std::size_t i = 0; i < walks.size(); ++i) {
        LoopWalk& w = walks[i];
        LoopPath p{std::move(w.shots), w.open ? LoopEnd::kCut : w.end};
        if (p.end == LoopEnd::kCut) p.shots.clear();
        if (p.end == LoopEnd::kClosed) {
            std::vector<std::size_t>& same = seen[HashOf(p.shots)];
            bool duplicate = false;
            for (std::size_t j : same) duplicate = duplicate || result.paths[j].shots == p.shots;
            if (duplicate) {
                p.shots.clear();
                p.end = LoopEnd::kRemoved;
            } else {
                same.push_back(i);
            }
        }
        result.paths.push_back(std::move(p));
    }
    result.cut = cut;
    return result;
}

// ---- Chains -------------------------------------------------------------------------------------------

namespace {

struct ChainWalk {
    std::vector<WalkStep> steps;
    bool open = true;
    ChainEnd end = ChainEnd::kDeadEnd;
};

int Reached(const Network& net, const WalkStep& s) {
    return s.forward ? net.To(s.shot) : net.From(s.shot);
}

// Whether `inner` occurs as a run of consecutive steps of `outer`.
bool Contains(const std::vector<WalkStep>& outer, std::size_t at, const std::vector<WalkStep>& inner) {
    if (at + inner.size() > outer.size()) return false;
    for (std::size_t i = 0; i < inner.size(); ++i)
        if (!(outer[at + i] == inner[i])) return false;
    return true;
}

int StepKey(const WalkStep& s) {
    return s.forward ? s.shot : -s.shot;
}

} // namespace

bool FindChainBetweenPoints(const Workspace& ws, int repq, int repw, int glavaq, int glavaw,
                            std::vector<Chain>& chains, bool& cut, const PathBounds& bounds) {
    cut = false;
    if (repq == 0 || repw == 0 || glavaq == 0 || glavaw == 0) return false;
    const int objects = ws.store.objectcount();
    if (repq < 1 || repq > objects || glavaq < 1 || glavaq > objects) return false;
    const Network net(ws.store.object(repq));
    const Network target(ws.store.object(glavaq));
    if (!net.Has(std::abs(repw)) || !target.Has(std::abs(glavaw))) return false;
    const int T = target.Station(glavaw);
    const int S = net.Station(repw);
    const bool sameObject = repq == glavaq;
    const CorrectionSelection& sel = ws.correction;
    auto stationary = [&](const std::string& mask, int m) { return CorrectionSelection::Marked(mask, m, 's'); };

    std::vector<ChainWalk> walks;
    Budget budget(bounds);
    auto add = [&](ChainWalk w) {
        if (!budget.TakePath(w.steps.size())) return false;
        walks.push_back(std::move(w));
        return true;
    };

    // The first steps: the shot of the point to be moved, then every other shot at its station,
    // whatever its status.
    const int k0 = std::abs(repw);
    bool ok = add({{{k0, repw > 0}}});
    for (int i = 1; ok && i <= net.shots(); ++i) {
        if (i == k0) continue;
        if (net.From(i) == S) ok = add({{{i, true}}});
        if (ok && net.To(i) == S) ok = add({{{i, false}}});
    }
    cut = !ok;

    // A shot that joins the two stations directly is the only chain worth bending.
    bool direct = false;
    if (!cut && sameObject) {
        for (ChainWalk& w : walks) {
            const int s = w.steps.front().shot;
            if ((net.From(s) == S && net.To(s) == T) || (net.From(s) == T && net.To(s) == S)) {
                w.open = false;
                w.end = ChainEnd::kTarget;
                direct = true;
            }
        }
        if (direct)
            for (ChainWalk& w : walks)
                if (w.open) w.open = false, w.end = ChainEnd::kDeadEnd;
    }

    Membership on(net.shots());
    for (std::size_t j = 0; !direct && !cut && j < walks.size();) {
        for (const WalkStep& s : walks[j].steps) on.Set(s.shot, true);
        for (;;) {
            const WalkStep last = walks[j].steps.back();
            const int c = Reached(net, last);
            const std::vector<TieEntry>& ties = net.Ties(last.shot);
            bool stop = false, flag = false, extended = false, selfAtTarget = false;
            std::vector<std::size_t> atTarget; // new walks that reached the target in this step

            // First pass: the first continuation extends this walk, unless the continuing shot's end
            // at this station is a stationary point, which stops it.
            for (const TieEntry& e : ties) {
                const int m = e.other;
                if (!net.Has(m) || !net.Drawn(m)) continue;
                bool ended = false;
                for (int dir = 0; dir < 2 && !ended; ++dir) {
                    const bool forward = dir == 0;
                    if ((forward ? net.From(m) : net.To(m)) != c) continue;
                    if (stationary(forward ? sel.izbraneto : sel.izbraneta, m)) {
                        stop = ended = true;
                    } else if (!on[m]) {
                        if (!budget.TakeEntry()) {
                            cut = ended = true;
                            break;
                        }
                        walks[j].steps.push_back({m, forward});
                        on.Set(m, true);
                        extended = ended = true;
                        const int far = forward ? net.To(m) : net.From(m);
                        selfAtTarget = sameObject && far == T;
                        flag = stationary(forward ? sel.izbraneta : sel.izbraneto, m);
                    }
                }
                if (ended) break;
            }
            if (cut) break;

            // Second pass, from the second tie entry on: the other continuations wait as new walks.
            if (!stop && ties.size() >= 2) {
                for (std::size_t t = 1; t < ties.size() && !cut; ++t) {
                    const int m = ties[t].other;
                    if (!net.Has(m) || !net.Drawn(m) || on[m]) continue;
                    for (int dir = 0; dir < 2; ++dir) {
                        const bool forward = dir == 0;
                        if ((forward ? net.From(m) : net.To(m)) != c) continue;
                        ChainWalk branch;
                        const std::vector<WalkStep>& from = walks[j].steps;
                        branch.steps.assign(from.begin(), from.end() - (extended ? 1 : 0));
                        branch.steps.push_back({m, forward});
                        const int far = forward ? net.To(m) : net.From(m);
                        // A walk reaching the target and a stationary point at once ends at the target.
                        if (stationary(forward ? sel.izbraneta : sel.izbraneto, m))
                            branch.open = false, branch.end = ChainEnd::kStationary;
                        const bool reaches = sameObject && far == T;
                        if (!add(std::move(branch))) {
                            cut = true;
                            break;
                        }
                        if (reaches) atTarget.push_back(walks.size() - 1);
                    }
                }
            }
            if (cut) break;

            ChainWalk& w = walks[j];
            if (flag) {
                // The walk stands on a stationary point; walks that reached the target in this step
                // wait and are walked on later, past the target.
                w.open = false;
                w.end = ChainEnd::kStationary;
                break;
            }
            if (!stop && atTarget.empty() && !selfAtTarget) {
                if (extended) continue;
                w.open = false;
                w.end = ChainEnd::kDeadEnd;
                break;
            }
            if (stop) {
                w.open = false;
                w.end = ChainEnd::kStationary;
                break;
            }
            for (std::size_t a : atTarget) walks[a].open = false, walks[a].end = ChainEnd::kTarget;
            if (selfAtTarget) {
                w.open = false;
                w.end = ChainEnd::kTarget;
                break;
            }
        }
        for (const WalkStep& s : walks[j].steps) on.Set(s.shot, false);
        if (cut) break;
        ++j;
        while (j < walks.size() && !walks[j].open) ++j;
    }

    // Walks cut off before they ended are dead ends: never bent.
    for (ChainWalk& w : walks)
        if (w.open) w.open = false, w.end = ChainEnd::kDeadEnd;

    // Clean-up: a chain whose steps run inside an earlier complete chain is emptied. Only complete
    // chains are ever bent, so only they are compared; dead ends stay as they were walked.
    // Step leaving the start station -> (chain, position of that step).
    std::unordered_map<int, std::vector<std::pair<std::size_t, std::size_t>>> where;
    std::vector<char> removed(walks.size(), 0);
    for (std::size_t k = 0; k < walks.size(); ++k) {
        if (walks[k].end == ChainEnd::kDeadEnd) continue;
        const std::vector<WalkStep>& steps = walks[k].steps;
        auto it = where.find(StepKey(steps.front()));
        if (it != where.end())
            for (const auto& [j, pos] : it->second)
                if (Contains(walks[j].steps, pos, steps)) {
                    removed[k] = 1;
                    break;
                }
        if (removed[k]) continue;
        // Every chain leaves the start station, so another chain can only run inside this one from
        // a step that leaves that station too.
        int station = S;
        for (std::size_t pos = 0; pos < steps.size(); ++pos) {
            if (station == S) where[StepKey(steps[pos])].emplace_back(k, pos);
            station = Reached(net, steps[pos]);
        }
    }

    chains.clear();
    chains.reserve(walks.size());
    for (std::size_t k = 0; k < walks.size(); ++k) {
        Chain c;
        c.end = removed[k] ? ChainEnd::kDeadEnd : walks[k].end;
        if (!removed[k]) c.steps = std::move(walks[k].steps);
        chains.push_back(std::move(c));
    }
    return true;
}

std::vector<int> ChainIndexList(const std::vector<Chain>& chains) {
    std::vector<int> list;
    for (std::size_t k = 0; k < chains.size(); ++k)
        if (chains[k].end != ChainEnd::kDeadEnd && !chains[k].steps.empty()) list.push_back(static_cast<int>(k));
    std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
        return chains[static_cast<std::size_t>(a)].steps.size() < chains[static_cast<std::size_t>(b)].steps.size();
    });
    auto front = [&](ChainEnd end) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (chains[static_cast<std::size_t>(list[i])].end == end) {
                std::rotate(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i),
                            list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return true;
            }
        return false;
    };
    if (!front(ChainEnd::kTarget)) front(ChainEnd::kStationary);
    return list;
}

} // namespace vl
