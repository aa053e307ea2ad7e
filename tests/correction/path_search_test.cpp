// The loop path list, the chain list and the orders built on them: finding the next open loop,
// closing it, deforming a section and the shortest chain.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "correction/loop_commands.h"
#include "correction/path_search.h"
#include "correction_fixture.h"
#include "state/requests.h"

namespace vl::testing {
namespace {

// Closed and dead-end paths of a list, in list order, as (shots, end).
std::vector<LoopPath> Finished(const LoopPathList& list) {
    std::vector<LoopPath> out;
    for (const LoopPath& p : list.paths)
        if (p.end == LoopEnd::kClosed || p.end == LoopEnd::kDeadEnd) out.push_back(p);
    return out;
}

// A ring of `count` shots S1 -> S2 -> ... -> S<count> -> S1 going round a polygon, the last leg a
// little long, so that the computation leaves one misclosure.
std::vector<Row> Ring(int count) {
    std::vector<Row> rows;
    for (int i = 1; i <= count; ++i) {
        const std::string from = "S" + std::to_string(i), to = "S" + std::to_string(i % count + 1);
        const double az = 360.0 * (i - 1) / count;
        rows.push_back({from, to, i == count ? "1.05" : "1", text::PlainNumber(az), "0"});
    }
    return rows;
}

TEST(LoopPaths, FourShotNetworkFromEitherEnd) {
    CorrectionBench b;
    b.AddObject({{"a", "b", "10", "0", "0"}, {"b", "c", "10", "120", "0"}, {"c", "a", "10", "240", "0"},
                 {"b", "d", "5", "60", "0"}});
    const LoopPathList fromA = EnumerateLoopPaths(b.obj(), +1);
    ASSERT_EQ(fromA.paths.size(), 2u);
    EXPECT_EQ(fromA.paths[0], (LoopPath{{1, 2, 3}, LoopEnd::kClosed}));
    EXPECT_EQ(fromA.paths[1], (LoopPath{{1, 4}, LoopEnd::kDeadEnd}));
    EXPECT_FALSE(fromA.cut);
    // From the to-end, the walk leaves shot 1 through station a and goes round the other way.
    const LoopPathList fromB = EnumerateLoopPaths(b.obj(), -1);
    const std::vector<LoopPath> closed = Finished(fromB);
    ASSERT_FALSE(closed.empty());
    EXPECT_EQ(closed[0], (LoopPath{{1, 3, 2}, LoopEnd::kClosed}));
    // Nothing to walk from: no start, or a start outside the object.
    EXPECT_TRUE(EnumerateLoopPaths(b.obj(), 0).paths.empty());
    EXPECT_TRUE(EnumerateLoopPaths(b.obj(), 9).paths.empty());
}

TEST(LoopPaths, ParallelShotsCloseAndHiddenShotsNeverContinue) {
    CorrectionBench b;
    b.AddObject({{"A", "B", "10", "0", "0"}, {"A", "B", "10.1", "1", "0"}, {"B", "C", "4", "90", "0"}});
    const LoopPathList list = EnumerateLoopPaths(b.obj(), +1);
    // The two parallel shots are one loop, listed once although shot 2 stands twice in shot 1's ties.
    int closed = 0;
    for (const LoopPath& p : list.paths)
        if (p.end == LoopEnd::kClosed) {
            ++closed;
            EXPECT_EQ(p.shots, (std::vector<int>{1, 2}));
        }
    EXPECT_EQ(closed, 1);

    // The same with shot 2 hidden, and left out: no loop.
    for (char status : {'1', '0'}) {
        b.obj().shotstatus[1] = status;
        for (const LoopPath& p : EnumerateLoopPaths(b.obj(), +1).paths) EXPECT_NE(p.end, LoopEnd::kClosed) << status;
    }
}

// A ladder: two rails of `rungs` - 1 shots and `rungs` rungs between them, every square a loop.
std::vector<Row> Ladder(int rungs) {
    std::vector<Row> rows;
    for (int i = 1; i <= rungs; ++i) {
        const std::string l = "L" + std::to_string(i), r = "R" + std::to_string(i);
        rows.push_back({l, r, i == rungs ? "1.02" : "1", "90", "0"});
        if (i < rungs) {
            rows.push_back({l, "L" + std::to_string(i + 1), "1", "0", "0"});
            rows.push_back({r, "R" + std::to_string(i + 1), "1", "0", "0"});
        }
    }
    return rows;
}

TEST(LoopPaths, ALadderStopsAtTheBoundAndSaysSo) {
    CorrectionBench b;
    b.AddObject(Ladder(40));
    for (const PathBounds bounds : {PathBounds{500, 10000000}, PathBounds{100000, 3000}}) {
        const LoopPathList list = EnumerateLoopPaths(b.obj(), +1, bounds);
        EXPECT_TRUE(list.cut);
        EXPECT_LE(list.paths.size(), bounds.paths);
        std::size_t entries = 0;
        for (const LoopPath& p : list.paths) {
            entries += p.shots.size();
            // Walks cut off unfinished are dropped; what is listed as closed is a real loop.
            if (p.end == LoopEnd::kCut) {
                EXPECT_TRUE(p.shots.empty());
            }
        }
        EXPECT_LE(entries, bounds.entries);
    }
    // Unbounded enough, a small ladder finishes and lists every loop once.
    CorrectionBench small;
    small.AddObject(Ladder(3));
    const LoopPathList all = EnumerateLoopPaths(small.obj(), +1);
    EXPECT_FALSE(all.cut);
    std::vector<std::vector<int>> loops;
    for (const LoopPath& p : all.paths)
        if (p.end == LoopEnd::kClosed) loops.push_back(p.shots);
    // Rung 1 (shot 1) goes round the first square, the two squares, or the second square's rails.
    EXPECT_EQ(loops.size(), 2u);
    for (std::size_t i = 0; i < loops.size(); ++i)
        for (std::size_t j = i + 1; j < loops.size(); ++j) EXPECT_NE(loops[i], loops[j]);
}

TEST(LoopPaths, ShotNumbersAboveSixteenBits) {
    // A ring of 40,000 shots: numbers above 32,767 are walked and listed as they are.
    CorrectionBench b;
    b.AddObject(Ring(40000));
    const LoopPathList list = EnumerateLoopPaths(b.obj(), -40000);
    const std::vector<LoopPath> done = Finished(list);
    ASSERT_EQ(done.size(), 1u);
    ASSERT_EQ(done[0].end, LoopEnd::kClosed);
    ASSERT_EQ(done[0].shots.size(), 40000u);
    // Back round the ring: 40000, 39999, ..., 1.
    for (std::size_t i = 0; i < done[0].shots.size(); ++i) ASSERT_EQ(done[0].shots[i], 40000 - static_cast<int>(i));
}

// ---- Chains -------------------------------------------------------------------------------------

struct Line : CorrectionBench {
    // A - B - C - D - E, one shot each, and a second way from C to E through F.
    Line() {
        AddObject({{"A", "B", "5", "0", "0"}, {"B", "C", "5", "0", "0"}, {"C", "D", "5", "0", "0"},
                   {"D", "E", "5", "0", "0"}, {"C", "F", "4", "60", "0"}, {"F", "E", "4", "-60", "0"}});
        ResetMasks();
    }
    void ResetMasks() {
        ws.correction.izbrane.assign(6, '0');
        ws.correction.izbraneto.assign(6, '0');
        ws.correction.izbraneta.assign(6, '0');
    }
    std::vector<Chain> Find(int repw, int glavaw, bool* cut = nullptr) {
        std::vector<Chain> chains;
        bool c = false;
        EXPECT_TRUE(FindChainBetweenPoints(ws, 1, repw, glavaw == 0 ? 0 : 1, glavaw, chains, c));
        if (cut) *cut = c;
        return chains;
    }
};

std::vector<Chain> Complete(const std::vector<Chain>& chains) {
    std::vector<Chain> out;
    for (const Chain& c : chains)
        if (c.end != ChainEnd::kDeadEnd) out.push_back(c);
    return out;
}

TEST(Chains, ToTheTargetAndStoppedByStationaryPoints) {
    Line l;
    // From E (to-end of shot 4) to A (from-end of shot 1): through D and through F.
    std::vector<Chain> chains = Complete(l.Find(-4, +1));
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[0], (Chain{{{4, false}, {3, false}, {2, false}, {1, false}}, ChainEnd::kTarget}));
    EXPECT_EQ(chains[1], (Chain{{{6, false}, {5, false}, {2, false}, {1, false}}, ChainEnd::kTarget}));

    // A stationary point at B, marked on the end of the shot that reaches it: the chains stop there.
    l.ws.correction.izbraneto[1] = 's'; // from-end of shot 2 (B)
    chains = Complete(l.Find(-4, +1));
    ASSERT_EQ(chains.size(), 2u);
    for (const Chain& c : chains) {
        EXPECT_EQ(c.end, ChainEnd::kStationary);
        EXPECT_EQ(c.steps.back(), (WalkStep{2, false}));
    }

    // Marked on the end of the shot that would continue from C: the walks stop at C.
    l.ResetMasks();
    l.ws.correction.izbraneta[1] = 's'; // to-end of shot 2 (C)
    chains = Complete(l.Find(-4, +1));
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[0], (Chain{{{4, false}, {3, false}}, ChainEnd::kStationary}));
    EXPECT_EQ(chains[1], (Chain{{{6, false}, {5, false}}, ChainEnd::kStationary}));
}

TEST(Chains, DirectShotAndMissingInputs) {
    Line l;
    // Shot 3 joins C and D directly: that one-step chain is the only complete one.
    std::vector<Chain> all = l.Find(+3, -3);
    const std::vector<Chain> chains = Complete(all);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0], (Chain{{{3, true}}, ChainEnd::kTarget}));
    for (const Chain& c : all) EXPECT_EQ(c.steps.size(), 1u);

    // Any input 0: the list stays as it was.
    std::vector<Chain> kept = {Chain{{{1, true}}, ChainEnd::kTarget}};
    bool cut = false;
    EXPECT_FALSE(FindChainBetweenPoints(l.ws, 1, 0, 1, 1, kept, cut));
    EXPECT_FALSE(FindChainBetweenPoints(l.ws, 1, 4, 0, 1, kept, cut));
    EXPECT_EQ(kept.size(), 1u);
}

TEST(Chains, IndexListOrder) {
    auto chain = [](int steps, ChainEnd end) {
        Chain c;
        for (int i = 1; i <= steps; ++i) c.steps.push_back({i, true});
        c.end = end;
        return c;
    };
    // Chain 0 a dead end of one step, 1 at a stationary point (one step), 2 at the target (three
    // steps) and 3 at the target (two): 3 first, then 1 and 2.
    EXPECT_EQ(ChainIndexList({chain(1, ChainEnd::kDeadEnd), chain(1, ChainEnd::kStationary), chain(3, ChainEnd::kTarget),
                              chain(2, ChainEnd::kTarget)}),
              (std::vector<int>{3, 1, 2}));
    // Only stationary chains: shortest first, equal lengths by index.
    EXPECT_EQ(ChainIndexList({chain(3, ChainEnd::kStationary), chain(2, ChainEnd::kStationary),
                              chain(2, ChainEnd::kStationary)}),
              (std::vector<int>{1, 2, 0}));
    // A removed chain (empty) and a list of dead ends: nothing to take.
    EXPECT_TRUE(ChainIndexList({Chain{}, chain(2, ChainEnd::kDeadEnd)}).empty());
}

TEST(Chains, ShotNumbersAboveSixteenBits) {
    CorrectionBench b;
    b.AddObject(Ring(40000));
    CorrectionSelection& sel = b.ws.correction;
    sel.izbrane.assign(40000, '0');
    sel.izbraneto.assign(40000, '0');
    sel.izbraneta.assign(40000, '0');
    // From S33000 (from-end of shot 33000) to S33005, with a stationary point at S32990.
    sel.izbraneta[32988] = 's'; // to-end of shot 32989 = S32990
    std::vector<Chain> chains;
    bool cut = false;
    ASSERT_TRUE(FindChainBetweenPoints(b.ws, 1, 33000, 1, 33005, chains, cut));
    const std::vector<Chain> done = Complete(chains);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0], (Chain{{{33000, true}, {33001, true}, {33002, true}, {33003, true}, {33004, true}},
                              ChainEnd::kTarget}));
    EXPECT_EQ(done[1].end, ChainEnd::kStationary);
    EXPECT_EQ(done[1].steps.front(), (WalkStep{32999, false}));
    EXPECT_EQ(done[1].steps.back(), (WalkStep{32990, false}));
    EXPECT_EQ(ChainIndexList(chains).size(), 2u);
}

// ---- The orders -----------------------------------------------------------------------------------

// The square of the loop-closing tests: the computation leaves the to-end of shot 3 and the from-end
// of shot 4 apart at D.
struct OpenSquare : CorrectionBench {
    OpenSquare() {
        AddObject({{"A", "B", "10", "90", "0"},
                   {"B", "C", "10", "0", "0"},
                   {"C", "D", "10", "270", "0"},
                   {"D", "A", "9.9", "180", "0"},
                   {"B", "E", "3", "45", "0"}});
        ws.correction.izbrane.assign(5, '0');
        ws.correction.izbraneto.assign(5, 's');
        ws.correction.izbraneta.assign(5, '0');
    }
};

TEST(Orders, FindNextOpenLoopSelectsTheLoopAgainAndAgain) {
    OpenSquare s;
    std::string hint;
    OrderResult r = FindNextOpenLoop(s.ws, hint);
    EXPECT_EQ(r.message, "");
    CorrectionSelection& sel = s.ws.correction;
    EXPECT_EQ(sel.izbrane, "11110");
    // Only the two sides of the misclosure at D are points; the stationary points are gone.
    EXPECT_EQ(sel.izbraneto, "000i0");
    EXPECT_EQ(sel.izbraneta, "00i00");
    EXPECT_EQ(hint, "Dolžina: 39.9 m");
    EXPECT_EQ(sel.lastLoop, (std::vector<int>{4, 1, 2, 3}));
    // The only open loop: shown again, without a message.
    sel.izbrane.assign(5, '0');
    r = FindNextOpenLoop(s.ws, hint);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(sel.izbrane, "11110");

    // An object without misclosures says so and keeps the selection.
    CorrectionBench closed;
    closed.AddObject({{"A", "B", "10", "0", "0"}, {"B", "C", "10", "90", "0"}});
    closed.ws.correction.izbrane = "10";
    r = FindNextOpenLoop(closed.ws, hint);
    EXPECT_EQ(r.message, "V objektu ni odprtih zank.");
    EXPECT_EQ(closed.ws.correction.izbrane, "10");
    EXPECT_EQ(hint, "Dolžina: 10 m");
}

TEST(Orders, TwoMisclosuresAlternate) {
    CorrectionBench b;
    b.AddObject({{"A", "B", "10", "90", "0"},  {"B", "C", "10", "0", "0"},   {"C", "D", "10", "270", "0"},
                 {"D", "A", "9.9", "180", "0"}, {"A", "E", "20", "180", "0"}, {"E", "F", "10", "90", "0"},
                 {"F", "G", "10", "180", "0"},  {"G", "H", "10", "270", "0"}, {"H", "E", "9.8", "0", "0"}});
    std::string hint;
    const char* expected[] = {"111100000", "000001111", "111100000", "000001111"};
    for (const char* shots : expected) {
        const OrderResult r = FindNextOpenLoop(b.ws, hint);
        EXPECT_EQ(r.message, "");
        EXPECT_EQ(b.ws.correction.izbrane, shots);
    }
}

TEST(Orders, FindNextOpenLoopInALadderSaysTheListWasCut) {
    CorrectionBench b;
    b.AddObject(Ladder(300));
    std::string hint;
    const OrderResult r = FindNextOpenLoop(b.ws, hint);
    EXPECT_TRUE(r.cut);
    EXPECT_EQ(r.message, "");
    // A loop found before the cut is still selected: the ring of the last square, four shots.
    EXPECT_EQ(b.ws.correction.lastLoop.size(), 4u);
    EXPECT_EQ(ListCutMessage(b.ws),
              "Seznam poti je bil prekinjen, ker je dosegel največji obseg (100000 poti); uporabljene so le poti, "
              "najdene do tedaj.");
}

TEST(Orders, CloseTheFoundLoopThroughTheEngine) {
    for (const std::string_view word : {req::kZankaenakomerno, req::kZankadolzine, req::kZankakoti}) {
        SCOPED_TRACE(std::string(word));
        OpenSquare s;
        std::string hint, w(word);
        FindNextOpenLoop(s.ws, hint);
        const OrderResult r = CloseOpenLoop(s.ws, w);
        ASSERT_TRUE(r.post) << r.message;
        CorrectionSelection& sel = s.ws.correction;
        EXPECT_EQ(sel.repw, -3);
        EXPECT_EQ(sel.glavaw, 4);
        EXPECT_EQ(sel.loopSteps, (std::vector<WalkStep>{{3, false}, {2, false}, {1, false}, {4, false}}));
        EXPECT_EQ(w, word);
        ASSERT_EQ(s.Apply(w), CorrectionOutcome::kApplied);
        ExpectNear(s.End(4), s.End(-3), 1e-9, "closed");
    }
}

TEST(Orders, CloseOpenLoopRefusals) {
    OpenSquare s;
    std::string w(req::kZankaenakomerno);
    CorrectionSelection& sel = s.ws.correction;
    sel.izbraneto.assign(5, '0');
    sel.izbraneto[0] = 'i';
    OrderResult r = CloseOpenLoop(s.ws, w);
    EXPECT_EQ(r.message, "Izberite 2 točki - krajišči odprte zanke!");
    EXPECT_FALSE(r.post);

    // The two sides at D, but no shot of the loop selected.
    std::string hint;
    FindNextOpenLoop(s.ws, hint);
    sel.izbrane.assign(5, '0');
    sel.izbrane[4] = '1'; // shot 5 is not on the loop
    r = CloseOpenLoop(s.ws, w);
    EXPECT_EQ(r.message, "V zanki ni izbrana nobena vizura, ki naj bi bila prilagojena.");
    EXPECT_FALSE(r.post);

    // Coinciding ends (status "a+") are one point: B as the to-end of shot 1, with the from-ends of
    // shots 2 and 5, plus D: two points, and the other ends at B are marked too.
    sel.izbraneto.assign(5, '0');
    sel.izbraneta.assign(5, '0');
    sel.izbraneta[0] = 'i';
    sel.izbraneta[2] = 'i';
    sel.izbrane.assign(5, '1');
    std::string other = "neznano";
    r = CloseOpenLoop(s.ws, other);
    EXPECT_EQ(sel.repw, -1);
    EXPECT_EQ(sel.glavaw, -3);
    EXPECT_EQ(sel.izbraneto, "0i00i");
    EXPECT_FALSE(r.post);
    // B and D have different names: handed to the section deformation, which bends the chains.
    r = CloseOpenLoop(s.ws, w);
    EXPECT_EQ(w, req::kPoligonenakomerno);
    EXPECT_TRUE(r.post);
    EXPECT_FALSE(sel.chainOrder.empty());
}

TEST(Orders, DeformSectionResolvesPointsAndHandsOneStationToTheLoop) {
    OpenSquare s;
    CorrectionSelection& sel = s.ws.correction;
    sel.izbraneto.assign(5, '0');
    std::string w(req::kPoligondolzine);
    // No point: refused.
    OrderResult r = DeformPolygonSection(s.ws, w);
    EXPECT_EQ(r.message, "Izberite eno točko prijemališča ter tarčno točko.");

    // Two points, no shot selected: the points are set, then refused.
    sel.izbraneto[1] = 'i'; // B
    sel.izbraneta[4] = 'i'; // E
    r = DeformPolygonSection(s.ws, w);
    EXPECT_EQ(r.message, "Določite vizure, ki naj bodo prilagojene.");
    EXPECT_EQ(sel.repw, 2);
    EXPECT_EQ(sel.glavaw, -5);

    // With shots: the chains from B to E are listed, the direct shot first and alone.
    sel.izbrane.assign(5, '1');
    r = DeformPolygonSection(s.ws, w);
    EXPECT_TRUE(r.post);
    ASSERT_EQ(sel.chainOrder.size(), 1u);
    EXPECT_EQ(sel.chainpaths[static_cast<std::size_t>(sel.chainOrder[0])],
              (Chain{{{5, true}}, ChainEnd::kTarget}));
    // The marks were spread over B, and a later shot's "i" overwrote the "r" of an earlier one: only
    // the last shot at B keeps "r"; E carries "g".
    EXPECT_EQ(sel.izbraneta[0], 'i');
    EXPECT_EQ(sel.izbraneto[1], 'i');
    EXPECT_EQ(sel.izbraneto[4], 'r');
    EXPECT_EQ(sel.izbraneta[4], 'g');

    // The two sides of the misclosure at D: one station, so the loop is closed instead.
    OpenSquare t;
    t.ws.correction.izbraneto.assign(5, '0');
    t.ws.correction.izbraneto[3] = 'i';
    t.ws.correction.izbraneta[2] = 'i';
    t.ws.correction.izbrane.assign(5, '1');
    std::string w2(req::kPoligonkoti);
    r = DeformPolygonSection(t.ws, w2);
    EXPECT_TRUE(r.post);
    EXPECT_EQ(w2, req::kZankakoti);
    EXPECT_EQ(t.ws.correction.repw, -3);
    EXPECT_EQ(t.ws.correction.glavaw, 4);
    EXPECT_EQ(t.ws.correction.loopSteps.size(), 4u);
}

TEST(Orders, PointsAtOnePlaceToTheShownDecimals) {
    // Two selected points 0.0003 apart in X and a target elsewhere: with 3 decimals they are one place
    // and the first is moved; with 4 they are two and the order is refused.
    for (const int decimals : {3, 4}) {
        SCOPED_TRACE(decimals);
        CorrectionBench b;
        b.AddObject({{"A", "B", "10.0001", "90", "0"}, {"A", "C", "10.0004", "90", "0"}, {"A", "D", "5", "0", "0"}});
        b.ws.settings.decimals = decimals;
        CorrectionSelection& sel = b.ws.correction;
        sel.izbrane = "111";
        sel.izbraneto = "000";
        sel.izbraneta = "ii0";
        sel.glavaq = 1, sel.glavaw = -3;
        std::string w(req::kPoligonenakomerno);
        const OrderResult r = DeformPolygonSection(b.ws, w);
        if (decimals == 3) {
            EXPECT_EQ(r.message, "");
            EXPECT_EQ(sel.repw, -1);
        } else {
            EXPECT_EQ(r.message, "Izberite eno točko prijemališča ter tarčno točko.");
            EXPECT_FALSE(r.post);
        }
    }
}

TEST(Chains, ATargetInAnotherObjectIsNeverReached) {
    CorrectionBench b;
    b.AddObject({{"A", "B", "5", "0", "0"}, {"B", "C", "5", "90", "0"}});
    b.AddObject({{"A", "B", "5", "0", "0"}});
    CorrectionSelection& sel = b.ws.correction;
    sel.izbraneto = "00";
    sel.izbraneta = "0s";
    std::vector<Chain> chains;
    bool cut = false;
    // Object 2's shot 1 ends at its station B, which has the number of object 1's B.
    ASSERT_TRUE(FindChainBetweenPoints(b.ws, 1, 1, 2, -1, chains, cut));
    ASSERT_FALSE(chains.empty());
    for (const Chain& c : chains) EXPECT_NE(c.end, ChainEnd::kTarget);
    EXPECT_EQ(Complete(chains), (std::vector<Chain>{Chain{{{1, true}, {2, true}}, ChainEnd::kStationary}}));
}

TEST(Orders, ShortestChainSelectsShotsOnly) {
    Line l;
    CorrectionSelection& sel = l.ws.correction;
    sel.izbraneta[3] = 'i'; // E
    sel.glavaq = 1, sel.glavaw = 1; // A
    sel.izbrane[4] = '1';           // shot 5 already selected stays
    std::string hint;
    const OrderResult r = SelectShortestChain(l.ws, hint);
    EXPECT_FALSE(r.post);
    EXPECT_EQ(sel.izbrane, "111110");
    EXPECT_EQ(hint, "Dolžina: 24 m");
    // The point marks and the point to be moved are as they were.
    EXPECT_EQ(sel.izbraneta, "000i00");
    EXPECT_EQ(sel.repw, 0);
}

} // namespace
} // namespace vl::testing
