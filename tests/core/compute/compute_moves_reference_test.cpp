// The misclosure moves checked against a literal form of the original procedure (chains of shot codes,
// reached marks, a scan of the entries by station name) on random surveys with many loops.

#include <cmath>
#include <gtest/gtest.h>

#include "compute_fixture.h"
#include "core/compute/measures.h"

namespace vl {
namespace {

using testing::ComputeFixture;
using testing::ShotRow;

struct P3 {
    double x, y, z;
};
// End '1' is the from-end; any other character gives the to-end.
P3 End(const Shot& s, char e) {
    return e == '1' ? P3{s.endx1, s.endy1, s.endz1} : P3{s.endx2, s.endy2, s.endz2};
}
// Each axis is compared on its own and the tolerance itself still counts as meeting, so the test
// is a box around the point rather than a distance.
bool Same(const P3& a, const P3& b) {
    return std::fabs(a.x - b.x) <= kMeetTolerance && std::fabs(a.y - b.y) <= kMeetTolerance &&
           std::fabs(a.z - b.z) <= kMeetTolerance;
}

// Moves the misclosures of `o` (coordinates and statuses as left by the tie evaluation) as the
// measures string `measures` says, the way the original did it.
void ReferenceMoves(SurveyObject& o, const std::string& measures) {
    const int n = o.shotcount();
    // Element 0 holds whatever stands before the first underscore, the manual placement groups, so
    // the station entries start at index 1: "{x}_E\-\C" splits into "{x}" and "E\-\C".
    std::vector<std::string> m = SplitAt(measures, '_');
    constexpr int kEnd = -1;
    // Shots go in ascending order and each move rewrites second statuses, so a later misclosure is
    // searched over the ties as the earlier moves left them.
    for (int k = 1; k <= n; ++k) {
        std::size_t count = o.shot(k).shotties.size();
        for (std::size_t x = 0; x < count; ++x) {
            TieEntry e = o.shot(k).shotties[x];
            if (e.status1 != 'b') continue;
            int other = e.other;
            const std::string& station = e.thisEnd == '1' ? o.shot(k).shotfrom : o.shot(k).shotto;
            // Index 0 can never be a station entry, so 0 doubles as "no entry found"; the first
            // entry whose name matches exactly wins.
            int j = 0;
            for (std::size_t i = 1; i < m.size() && !j; ++i)
                if (SplitAt(m[i], '\\').size() > 0 && SplitAt(m[i], '\\')[0] == station)
                    j = static_cast<int>(i);
            if (!j) continue;
            std::vector<std::string> fields = SplitAt(m[static_cast<std::size_t>(j)], '\\');
            std::string flag = fields.size() > 1 ? fields[1] : "";
            std::string targetField = fields.size() > 2 ? fields[2] : "";
            std::vector<std::string> targets = SplitAt(targetField, ',');
            // A tie stands in the lists of both its shots; taking it only from the lower-numbered
            // one keeps the miss from being moved twice. An entry without targets moves nothing.
            if (targetField.empty() || other < k) continue;
            // One slot more than there are shots, because shots count from 1. Both shots of the
            // misclosure are marked beforehand, so the search cannot walk round the loop and take
            // in the side that has to stay put.
            std::string reached(static_cast<std::size_t>(n + 1), '0');
            reached[static_cast<std::size_t>(k)] = reached[static_cast<std::size_t>(other)] = '1';
            // Flag "+" moves the side of the higher-numbered shot; "-", an empty flag or any other
            // text moves the side of the lower one.
            int start = flag == "+" ? other : k;
            std::vector<std::vector<int>> chains{{start}};
            auto touches = [&](int t) {
                for (const auto& name : targets)
                    if (o.shot(t).shotfrom == name || o.shot(t).shotto == name) return true;
                return false;
            };
            bool targetReached = touches(start);
            // If the starting shot touches a target, the single chain stays as it is and that shot
            // moves alone.
            if (!targetReached) {
                std::size_t c = 0;
                // Chain c grows from its last shot until nothing new is found, then the next chain
                // takes its turn. The first unreached neighbour lengthens the chain and the others
                // open chains of their own. A shot with new neighbours 5, 7 and 9 gets 5 appended
                // and two chains started, {7} and {9}.
                for (;;) {
                    int ext = 0;
                    int s = chains[c].back();
                    if (s != kEnd) {
                        for (const TieEntry& t : o.shot(s).shotties) {
                            // Only ties whose ends now coincide are followed, so a gap stops the
                            // search.
                            if (t.status2 != '+' || reached[static_cast<std::size_t>(t.other)] == '1')
                                continue;
                            reached[static_cast<std::size_t>(t.other)] = '1';
                            std::vector<int>* into;
                            if (ext == 0) {
                                chains[c].push_back(t.other);
                                into = &chains[c];
                            } else {
                                chains.push_back({t.other});
                                into = &chains.back();
                            }
                            ++ext;
                            if (touches(t.other)) {
                                targetReached = true;
                                // The shot touching a target belongs to the moved side, but the
                                // marker behind it stops the chain there. Other chains are still
                                // followed to their ends.
                                into->push_back(kEnd);
                            }
                        }
                    }
                    if (ext > 0) continue;
                    if (c == chains.size() - 1) break;
                    ++c;
                }
            }
            // With no target reached nothing moves, whatever the chains have gathered.
            if (!targetReached) continue;
            // The offset is fixed before any shot moves, since the loop below changes these ends.
            // With the lower shot ending at x = 10 and the other at 10.5, "-" adds 0.5 to the
            // lower side and "+" adds -0.5 to the higher one.
            P3 pk = End(o.shot(k), e.thisEnd), po = End(o.shot(other), e.otherEnd);
            P3 d = flag == "+" ? P3{pk.x - po.x, pk.y - po.y, pk.z - po.z}
                               : P3{po.x - pk.x, po.y - pk.y, po.z - pk.z};
            for (const auto& chain : chains) {
                for (int t : chain) {
                    if (t == kEnd) break;
                    Shot& st = o.shot(t);
                    st.endx1 += d.x, st.endx2 += d.x, st.endy1 += d.y, st.endy2 += d.y, st.endz1 += d.z,
                        st.endz2 += d.z;
                    // Both copies of each tie are refreshed at once. Between two shots of the
                    // moved side the status drops to '-' after the first moves and returns to '+'
                    // when the second follows. The mirrored entry is matched on its ends too,
                    // because two shots may meet at both.
                    for (TieEntry& te : st.shotties) {
                        char now = Same(End(st, te.thisEnd), End(o.shot(te.other), te.otherEnd)) ? '+' : '-';
                        te.status2 = now;
                        for (TieEntry& back : o.shot(te.other).shotties)
                            if (back.other == t && back.thisEnd == te.otherEnd && back.otherEnd == te.thisEnd)
                                back.status2 = now;
                    }
                }
            }
        }
    }
}

TEST(MovesReference, SameAsChainSearchOnRandomLoops) {
    unsigned seed = 4242;
    auto rnd = [&seed](unsigned m) {
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after very few steps, so they are shifted
        // out; otherwise rnd(2) would simply alternate.
        return ((seed >> 8) & 0xFFFFFFu) % m;
    };
    int moved = 0;
    for (int round = 0; round < 150; ++round) {
        int stations = 4 + static_cast<int>(rnd(20));
        int shots = stations + static_cast<int>(rnd(15));
        std::vector<ShotRow> rows;
        for (int i = 1; i < stations; ++i) // a spanning tree, then extra shots close loops
            rows.push_back({"S" + std::to_string(rnd(static_cast<unsigned>(i))), "S" + std::to_string(i),
                            std::to_string(1 + rnd(20)), std::to_string(rnd(360)), std::to_string(rnd(40))});
        // Up to 14 extra shots; a pair naming one station twice is dropped, so the survey may end
        // up with fewer rows than drawn.
        for (int i = stations; i < shots; ++i) {
            unsigned a = rnd(static_cast<unsigned>(stations)), b = rnd(static_cast<unsigned>(stations));
            if (a == b) continue;
            rows.push_back({"S" + std::to_string(a), "S" + std::to_string(b), std::to_string(1 + rnd(20)),
                            std::to_string(rnd(360)), std::to_string(rnd(40))});
        }
        // Shuffle a little so that the walk meets loops from both sides.
        for (std::size_t i = rows.size(); i > 1; --i)
            std::swap(rows[i - 1], rows[rnd(static_cast<unsigned>(i))]);

        // The state after tie evaluation: a run without targets moves nothing (and the fixed
        // station, the first valid shot's from-station, is where the walk starts: no shift).
        ComputeFixture base;
        base.SetShots(rows);
        base.Compute();
        std::vector<std::string> elements = SplitAt(base.obj().ukrep, '_');
        std::string measures;
        // Every station that misclosed in the base run gets an entry with a random flag and one or
        // two targets, which may lie on the wrong side or out of reach.
        for (std::size_t i = 1; i < elements.size(); ++i) {
            std::string station = SplitAt(elements[i], '\\')[0];
            std::string targets = "S" + std::to_string(rnd(static_cast<unsigned>(stations)));
            if (rnd(2)) targets += ",S" + std::to_string(rnd(static_cast<unsigned>(stations)));
            measures += "_" + station + "\\" + (rnd(2) ? "+" : "-") + "\\" + targets;
        }
        SurveyObject expected = base.obj();
        // The reference works on a list per shot.
        for (int k = 1; k <= expected.shotcount(); ++k) expected.shot(k).shotties = TieList(expected, k);
        // Cleared once the lists are copied out, leaving them as the only record of the statuses
        // that the reference moves edit.
        expected.ties = TieGroups{};
        ReferenceMoves(expected, measures);

        ComputeFixture f;
        f.SetShots(rows);
        f.obj().ukrep = measures;
        f.Compute();
        ASSERT_EQ(f.obj().fixt, expected.fixt);
        // The fixed station may lie on a moved side; the computation then shifts everything back.
        int fix = std::abs(f.obj().fixshot);
        const Shot& fe = expected.shot(fix);
        // A negative fixshot names the to-end of that shot. The point is read after the reference
        // moves, so it includes any move of the fixed station itself.
        P3 origin = f.obj().fixshot > 0 ? P3{fe.endx1, fe.endy1, fe.endz1} : P3{fe.endx2, fe.endy2, fe.endz2};
        for (int k = 1; k <= f.obj().shotcount(); ++k) {
            const Shot& a = f.shot(k);
            const Shot& b = expected.shot(k);
            SCOPED_TRACE("round " + std::to_string(round) + " shot " + std::to_string(k));
            // Compared exactly, without a tolerance: both sides must add the same offsets in the
            // same order and subtract the origin last.
            EXPECT_EQ(a.endx1, b.endx1 - origin.x);
            EXPECT_EQ(a.endy2, b.endy2 - origin.y);
            EXPECT_EQ(a.endz2, b.endz2 - origin.z);
            EXPECT_EQ(TieList(f.obj(), k), b.shotties);
            // Counted before the origin is subtracted, so a mere shift of the whole survey does
            // not pass for a move.
            if (b.endx1 != base.shot(k).endx1 || b.endz2 != base.shot(k).endz2) ++moved;
        }
        // Each misclosing station already had its entry, so the run has none to add or drop.
        EXPECT_EQ(f.obj().ukrep, measures);
    }
    EXPECT_GT(moved, 100); // the random targets did move a good part of the shots
}

} // namespace
} // namespace vl
