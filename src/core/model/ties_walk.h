#pragma once
// The breadth-first walk over the tie lists (declared in ties.h).

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "core/model/survey.h"

namespace vl {

template <class Eligible, class Reach, class Restart>
void WalkTies(const SurveyObject& obj, int seed, Eligible&& eligible, Reach&& reach, Restart&& restart) {
    const int n = obj.shotcount();
    if (seed < 1 || seed > n) return;
    std::vector<char> reached(static_cast<std::size_t>(n + 1), 0);
    std::vector<int> queue;
    reached[static_cast<std::size_t>(seed)] = 1;
    queue.push_back(seed);
    // The seed of the next piece, once the walk has reached all it can from the seeds before: a shot
    // not yet reached, or none (0) to end.
    auto nextSeed = [&]() {
        const int s = restart();
        return s >= 1 && s <= n && !reached[static_cast<std::size_t>(s)] ? s : 0;
    };
    const TieGroups& g = obj.ties;
    if (!g.built || g.shots() != n) {
        // Lists made by hand: walk them as they stand.
        for (std::size_t head = 0;; ++head) {
            if (head == queue.size()) {
                const int s = nextSeed();
                if (s == 0) break;
                reached[static_cast<std::size_t>(s)] = 1;
                queue.push_back(s);
            }
            int c = queue[head];
            for (const TieEntry& e : obj.shot(c).shotties) {
                int o = e.other;
                if (o < 1 || o > n || reached[static_cast<std::size_t>(o)] || !eligible(o)) continue;
                reach(c, e.thisEnd == '2' ? 2 : 1, o, e.otherEnd == '2' ? 2 : 1);
                reached[static_cast<std::size_t>(o)] = 1;
                queue.push_back(o);
            }
        }
        return;
    }

    // Ends of shots not yet reached, as a disjoint-set "next alive position" over g.ends: a reached
    // shot's ends are unlinked, so a station is walked past each of its ends once, not once per
    // shot that reaches it. Built at the first station where many ends meet (a network has none).
    std::vector<char> refused(static_cast<std::size_t>(n + 1), 0);
    std::vector<int> position, alive;
    auto find = [&](int p) {
        int r = p;
        while (alive[static_cast<std::size_t>(r)] != r) r = alive[static_cast<std::size_t>(r)];
        while (alive[static_cast<std::size_t>(p)] != r) {
            int q = alive[static_cast<std::size_t>(p)];
            alive[static_cast<std::size_t>(p)] = r;
            p = q;
        }
        return r;
    };
    auto unlink = [&](int shot) {
        if (alive.empty()) return;
        for (int end = 1; end <= 2; ++end) {
            int p = position[TieGroups::Slot(shot, end)];
            if (p >= 0) alive[static_cast<std::size_t>(p)] = p + 1;
        }
    };
    auto buildSkips = [&] {
        if (!alive.empty()) return;
        position.assign(g.groupOf.size(), -1);
        alive.resize(g.ends.size() + 1);
        for (std::size_t p = 0; p < g.ends.size(); ++p) {
            const TieEnd& e = g.ends[p];
            position[TieGroups::Slot(e.shot, e.end)] = static_cast<int>(p);
            bool gone =
                reached[static_cast<std::size_t>(e.shot)] || refused[static_cast<std::size_t>(e.shot)];
            alive[p] = static_cast<int>(gone ? p + 1 : p);
        }
        alive[g.ends.size()] = static_cast<int>(g.ends.size());
    };

    // The ends that one end of the current shot meets: a run of a group, with the filters of the
    // tie rules for radial shots. A shot that is not eligible is passed over by every source.
    struct Source {
        int ek = 1;
        int pos = 0, stop = 0;
        int minShot = 0, maxShot = 0;
        int onlyEnd = 0;
    };
    constexpr int kNoShot = std::numeric_limits<int>::max();
    auto current = [&](Source& src) {
        while (true) {
            int p = find(src.pos);
            if (p >= src.stop) return src.pos = src.stop, -1;
            const TieEnd& e = g.ends[static_cast<std::size_t>(p)];
            if (e.shot > src.maxShot) return src.pos = src.stop, -1;
            if (refused[static_cast<std::size_t>(e.shot)] || e.shot < src.minShot ||
                (src.onlyEnd != 0 && e.end != src.onlyEnd)) {
                src.pos = p + 1;
                continue;
            }
            if (!eligible(e.shot)) {
                refused[static_cast<std::size_t>(e.shot)] = 1;
                unlink(e.shot);
                continue;
            }
            src.pos = p;
            return p;
        }
    };
    Source sources[3];
    for (std::size_t head = 0;; ++head) {
        if (head == queue.size()) {
            const int s = nextSeed();
            if (s == 0) break;
            reached[static_cast<std::size_t>(s)] = 1;
            unlink(s);
            queue.push_back(s);
        }
        int c = queue[head];
        int count = 0;
        auto add = [&](int ek, int group, int minShot, int maxShot, int onlyEnd) {
            if (group < 0) return;
            Source& src = sources[count++];
            src.ek = ek;
            src.pos = g.first[static_cast<std::size_t>(group)];
            src.stop = g.first[static_cast<std::size_t>(group) + 1];
            src.minShot = minShot, src.maxShot = maxShot, src.onlyEnd = onlyEnd;
        };
        add(1, g.GroupOf(c, 1), 0, kNoShot, 0);
        int toGroup = g.GroupOf(c, 2);
        if (toGroup >= 0 && toGroup < g.stations) {
            add(2, toGroup, 0, kNoShot, 0);
            add(2, toGroup + g.stations, c + 1, kNoShot, 0);
        } else if (toGroup >= 0) {
            add(2, toGroup - g.stations, 0, c - 1, 2);
        }
        // A station where few ends meet (nearly all of them in a network): gather the candidates,
        // order them as the list does, and reach each shot at its first entry. The skip structure
        // pays off only where many ends meet, but is kept up to date for those stations.
        constexpr int kFew = 24;
        int total = 0;
        for (int i = 0; i < count; ++i) total += sources[i].stop - sources[i].pos;
        if (total <= kFew) {
            struct Candidate {
                long long key;
                int ek, o, eo;
            };
            Candidate few[kFew];
            int m = 0;
            for (int i = 0; i < count; ++i) {
                const Source& src = sources[i];
                for (int p = src.pos; p < src.stop; ++p) {
                    const TieEnd& e = g.ends[static_cast<std::size_t>(p)];
                    if (e.shot < src.minShot || e.shot > src.maxShot) continue;
                    if (src.onlyEnd != 0 && e.end != src.onlyEnd) continue;
                    if (reached[static_cast<std::size_t>(e.shot)] ||
                        refused[static_cast<std::size_t>(e.shot)])
                        continue;
                    Candidate cand{TieOrderKey(c, src.ek, e.shot, e.end), src.ek, e.shot, e.end};
                    int at = m++;
                    for (; at > 0 && few[at - 1].key > cand.key; --at) few[at] = few[at - 1];
                    few[at] = cand;
                }
            }
            for (int i = 0; i < m; ++i) {
                int o = few[i].o;
                if (reached[static_cast<std::size_t>(o)] || refused[static_cast<std::size_t>(o)]) continue;
                if (!eligible(o)) {
                    refused[static_cast<std::size_t>(o)] = 1;
                    unlink(o);
                    continue;
                }
                reach(c, few[i].ek, o, few[i].eo);
                reached[static_cast<std::size_t>(o)] = 1;
                unlink(o);
                queue.push_back(o);
            }
            continue;
        }
        buildSkips();
        while (true) {
            int o = kNoShot;
            for (int i = 0; i < count; ++i) {
                int p = current(sources[i]);
                if (p >= 0) o = std::min(o, g.ends[static_cast<std::size_t>(p)].shot);
            }
            if (o == kNoShot) break;
            // The first entry of the list that names o: the lowest test order among its meetings.
            long long best = std::numeric_limits<long long>::max();
            int bestEk = 1, bestEo = 1;
            for (int i = 0; i < count; ++i) {
                Source& src = sources[i];
                int p = current(src);
                for (; p >= 0 && p < src.stop; ++p) {
                    const TieEnd& e = g.ends[static_cast<std::size_t>(p)];
                    if (e.shot != o) break;
                    if (src.onlyEnd != 0 && e.end != src.onlyEnd) continue;
                    long long key = TieOrderKey(c, src.ek, o, e.end);
                    if (key < best) best = key, bestEk = src.ek, bestEo = e.end;
                }
            }
            reach(c, bestEk, o, bestEo);
            reached[static_cast<std::size_t>(o)] = 1;
            unlink(o);
            queue.push_back(o);
        }
    }
}

template <class Eligible, class Reach>
void WalkTies(const SurveyObject& obj, int seed, Eligible&& eligible, Reach&& reach) {
    WalkTies(obj, seed, std::forward<Eligible>(eligible), std::forward<Reach>(reach), [] { return 0; });
}

} // namespace vl
