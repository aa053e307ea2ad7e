// Closing an open loop with the three weightings, and the inputs that cannot be computed.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "correction_fixture.h"

namespace vl::testing {
namespace {

// A square whose last side is 0.1 short. The computation meets itself at D: the to-end of shot 3
// and the from-end of shot 4 are the two ends of the open loop, 0.1 apart in the north direction.
struct Square : CorrectionBench {
    Square() {
        AddObject({{"A", "B", "10", "90", "0"},
                   {"B", "C", "10", "0", "0"},
                   {"C", "D", "10", "270", "0"},
                   {"D", "A", "9.9", "180", "0"}});
        CorrectionSelection& sel = ws.correction;
        sel.repq = sel.glavaq = 1;
        sel.repw = -3; // first in shot order: the point to be moved
        sel.glavaw = 4;
        // The walk from the to-end of shot 3 back around the loop to the from-end of shot 4.
        sel.loopSteps = {{3, false}, {2, false}, {1, false}, {4, false}};
        for (int k = 1; k <= 4; ++k) before[k] = Vector(k);
    }
    Vec3 Gap() { return End(ws.correction.glavaw) - End(ws.correction.repw); }
    Vec3 before[5];
    static constexpr double kLoopLength = 39.9;
};

TEST(LoopClosing, TheSquareIsOpenWhereTheTestsSayItIs) {
    Square s;
    ExpectNear(s.Gap(), {0, 0, -0.1}, 1e-12, "gap");
    bool misclosure = false;
    for (const TieEntry& e : TieList(s.obj(), 3))
        if (e.other == 4 && e.thisEnd == '2' && e.otherEnd == '1') misclosure = e.status1 == 'b';
    EXPECT_TRUE(misclosure);
}

TEST(LoopClosing, FullWeightClosesAndHalfWeightHalves) {
    for (const char* word : {"zankaenakomerno", "zankadolzine", "zankakoti"}) {
        for (const char* percent : {"100", "50", "0"}) {
            SCOPED_TRACE(std::string(word) + " " + percent);
            Square s;
            const Vec3 gap = s.Gap();
            s.ws.correction.mnuprocent = percent;
            ASSERT_EQ(s.Apply(word), CorrectionOutcome::kApplied);
            const double p = text::NumericValue(percent) / 100;
            ExpectNear(s.Gap(), gap * (1 - p), 1e-9 * Square::kLoopLength, "gap after");
            EXPECT_EQ(s.Messages(), 0);
        }
    }
}

TEST(LoopClosing, SharesOfEachWeighting) {
    // The misclosure m = (0, 0, -0.1); every step is walked backwards, so each shot gains w * m.
    const Vec3 m{0, 0, -0.1};
    struct Case {
        const char* word;
        double w[5];
    };
    const Case cases[] = {
        {"zankaenakomerno", {0, 0.25, 0.25, 0.25, 0.25}},
        {"zankadolzine", {0, 10 / 39.9, 10 / 39.9, 10 / 39.9, 9.9 / 39.9}},
        // Shots 2 and 4 lie along the misclosure and take nothing; 1 and 3 lie across it.
        {"zankakoti", {0, 0.5, 0, 0.5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Square s;
        ASSERT_EQ(s.Apply(c.word), CorrectionOutcome::kApplied);
        for (int k = 1; k <= 4; ++k) ExpectNear(s.Vector(k), s.before[k] + m * c.w[k], 1e-12, "shot " + std::to_string(k));
    }
}

TEST(LoopClosing, ForwardStepsTakeTheirShareAgainstTheMisclosure) {
    // The same loop walked the other way round: from the from-end of shot 4 to the to-end of shot 3.
    Square s;
    CorrectionSelection& sel = s.ws.correction;
    sel.repw = 4;
    sel.glavaw = -3;
    sel.loopSteps = {{4, true}, {1, true}, {2, true}, {3, true}};
    const Vec3 gap = s.Gap();
    ASSERT_EQ(s.Apply("zankaenakomerno"), CorrectionOutcome::kApplied);
    for (int k = 1; k <= 4; ++k) ExpectNear(s.Vector(k), s.before[k] - gap / 4, 1e-12, std::to_string(k));
    ExpectNear(s.Gap(), {0, 0, 0}, 1e-9 * Square::kLoopLength, "closed");
}

TEST(LoopClosing, ShotsNotListedKeepTheirFields) {
    Square s;
    s.ws.correction.loopSteps = {{3, false}, {2, false}, {1, false}};
    const Shot fourth = s.obj().shot(4);
    ASSERT_EQ(s.Apply("zankaenakomerno"), CorrectionOutcome::kApplied);
    EXPECT_EQ(s.obj().shot(4).shotlength, fourth.shotlength);
    EXPECT_EQ(s.obj().shot(4).shotazimuth, fourth.shotazimuth);
    EXPECT_EQ(s.obj().shot(4).shotinclination, fourth.shotinclination);
    ExpectNear(s.Gap(), {0, 0, 0}, 1e-9 * Square::kLoopLength, "closed by three shots");
}

TEST(LoopClosing, ZeroMisclosureRewritesFromTheUnchangedVectors) {
    for (const char* word : {"zankaenakomerno", "zankadolzine", "zankakoti"}) {
        SCOPED_TRACE(word);
        Square s;
        s.ws.correction.glavaw = s.ws.correction.repw;
        s.obj().shot(2).shotlength = "10.00";
        ASSERT_EQ(s.Apply(word), CorrectionOutcome::kApplied);
        EXPECT_EQ(s.obj().shot(2).shotlength, "10");
        for (int k = 1; k <= 4; ++k) ExpectNear(s.Vector(k), s.before[k], 1e-12, std::to_string(k));
    }
}

// Inputs for which no correction can be computed: refused with a message, and nothing at all changes.
TEST(LoopClosing, RefusedInputsChangeNothing) {
    struct Case {
        const char* name;
        const char* word;
        std::function<void(Square&)> setUp;
    };
    const Case cases[] = {
        {"no listed shot", "zankaenakomerno", [](Square& s) { s.ws.correction.loopSteps.clear(); }},
        {"shot 0", "zankaenakomerno", [](Square& s) { s.ws.correction.loopSteps.push_back({0, true}); }},
        {"shot beyond the object", "zankadolzine",
         [](Square& s) { s.ws.correction.loopSteps.push_back({5, true}); }},
        {"shot number beyond 16 bits", "zankaenakomerno",
         [](Square& s) { s.ws.correction.loopSteps = {{65536 + 2, false}}; }},
        {"point beyond the object", "zankaenakomerno", [](Square& s) { s.ws.correction.glavaw = -5; }},
        {"point in no object", "zankakoti", [](Square& s) { s.ws.correction.glavaq = 2; }},
        {"lengths add up to 0", "zankadolzine",
         [](Square& s) {
             s.obj().shot(1).shotlength = "0";
             s.obj().shot(3).shotlength = "-0";
             s.ws.correction.loopSteps = {{3, false}, {1, false}};
         }},
        {"every listed shot along the misclosure", "zankakoti",
         [](Square& s) {
             // Exactly parallel vectors, placed by hand.
             Shot& a = s.obj().shot(2);
             a.endx1 = 10, a.endx2 = 10;
             Shot& b = s.obj().shot(4);
             b.endx1 = 0, b.endx2 = 0;
             s.obj().shot(3).endx2 = 0;
             s.ws.correction.loopSteps = {{2, false}, {4, false}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Square s;
        c.setUp(s);
        const ObjectSnapshot before = Snapshot(s.obj());
        EXPECT_EQ(s.Apply(c.word), CorrectionOutcome::kRefused);
        EXPECT_TRUE(before == Snapshot(s.obj()));
        ASSERT_EQ(s.Messages(), 1);
        EXPECT_EQ(s.prompter.shown[0].title, "Korekcija");
    }
}

TEST(LoopClosing, ShotNumbersAbove32767) {
    // A long line of shots before the loop puts the loop's shots above 32,767.
    CorrectionBench b;
    std::vector<Row> rows;
    const int line = 33000;
    for (int i = 0; i < line; ++i) rows.push_back({"L" + std::to_string(i), "L" + std::to_string(i + 1), "1", "45", "1"});
    const std::string a = "L" + std::to_string(line);
    rows.push_back({a, "B", "10", "90", "0"});
    rows.push_back({"B", "C", "10", "0", "0"});
    rows.push_back({"C", "D", "10", "270", "0"});
    rows.push_back({"D", a, "9.9", "180", "0"});
    b.AddObject(rows);
    const int k = line + 1; // the loop's first shot
    const CorrectionSelection& sel = b.ws.correction;
    ASSERT_TRUE(b.SelectRingLoop(k, 4));
    EXPECT_GT(std::abs(sel.repw), 32767);
    EXPECT_GT(sel.loopSteps[0].shot, 32767);
    const Vec3 gap = b.End(sel.glavaw) - b.End(sel.repw);
    ASSERT_GT(gap.Length(), 0.09);
    ASSERT_EQ(b.Apply("zankadolzine"), CorrectionOutcome::kApplied);
    EXPECT_LT((b.End(sel.glavaw) - b.End(sel.repw)).Length(), 1e-9 * 39.9);
    EXPECT_EQ(b.obj().shot(1).shotlength, "1");
}

} // namespace
} // namespace vl::testing
