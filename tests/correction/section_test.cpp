// Bending a section of the survey along chains onto a target, and the closing pass that pulls
// stationary points back.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "correction_fixture.h"

namespace vl::testing {
namespace {

// Object 1 forks at X: F1 -> X (shot 1, F1 is the fixed station), X -> P (shot 2), X -> F2 (shot 3).
// The point to be moved is P; the target is the fixed station of object 2, placed by coordinates.
// Chain 0 walks from P to F1, chain 1 from P to F2; both pass shot 2.
struct Fork : CorrectionBench {
    explicit Fork(ChainEnd firstEnd = ChainEnd::kStationary) {
        AddObject({{"F1", "X", "10", "0", "5"}, {"X", "P", "8", "80", "-10"}, {"X", "F2", "6", "200", "3"}});
        AddObject({{"G", "H", "1", "0", "0"}});
        obj(2).fixx = "9";
        obj(2).fixy = "-1.5";
        obj(2).fixz = "16";
        CorrectionSelection& sel = ws.correction;
        sel.repq = 1;
        sel.repw = -2;
        sel.glavaq = 2;
        sel.glavaw = 1;
        sel.izbrane = "111";
        sel.chainpaths = {{{{2, false}, {1, false}}, firstEnd}, {{{2, false}, {3, true}}, ChainEnd::kStationary}};
        sel.chainOrder = {0, 1};
        for (int k = 1; k <= 3; ++k) before[k] = Vector(k);
        d = Vec3{9, -1.5, 16} - End(-2);
    }
    Vec3 before[4];
    Vec3 d;
};

TEST(SectionDeformation, FullPercentageBringsThePointOntoATargetInAnotherObject) {
    Fork f;
    const Vec3 f2 = f.End(-3);
    ASSERT_EQ(f.Apply("poligonenakomerno"), CorrectionOutcome::kApplied);
    // Chain 0 shares d between shots 2 and 1; chain 1 has only shot 3 left, and what shot 2 already
    // moved is taken off its displacement.
    ExpectNear(f.Vector(1), f.before[1] + f.d / 2, 1e-12, "shot 1");
    ExpectNear(f.Vector(2), f.before[2] + f.d / 2, 1e-12, "shot 2");
    ExpectNear(f.Vector(3), f.before[3] - f.d / 2, 1e-12, "shot 3");
    ExpectNear(f.End(-2), {9, -1.5, 16}, 1e-12, "P on the target");
    ExpectNear(f.End(-3), f2, 1e-12, "F2 stays");
    EXPECT_EQ(f.Messages(), 0);
}

TEST(SectionDeformation, HalfPercentageAndTheClosingPass) {
    // Chain 0: shares d/4 to shots 2 and 1. Chain 1: displacement d - d/4, shot 3 takes half of it,
    // 3d/8. F2 then drifts by -d/8; the closing pass spreads +d/8 over shots 2 and 3 of chain 1.
    Fork f;
    f.ws.correction.mnuprocent = "50";
    ASSERT_EQ(f.Apply("poligonenakomerno"), CorrectionOutcome::kApplied);
    ExpectNear(f.Vector(1), f.before[1] + f.d / 4, 1e-12, "shot 1");
    ExpectNear(f.Vector(2), f.before[2] + f.d * (3.0 / 16), 1e-12, "shot 2");
    ExpectNear(f.Vector(3), f.before[3] - f.d * (5.0 / 16), 1e-12, "shot 3");
}

TEST(SectionDeformation, ShotsBentForTheTargetChainAreLeftToTheClosingPass) {
    // The same with chain 0 ending at the target: shots 2 and 1 are not bent again, so shot 3 alone
    // takes the whole drift and F2 is back where it was.
    Fork f(ChainEnd::kTarget);
    const Vec3 f2 = f.End(-3);
    f.ws.correction.mnuprocent = "50";
    ASSERT_EQ(f.Apply("poligondolzine"), CorrectionOutcome::kApplied);
    // By length: shot 2 (8) and shot 1 (10) share half of d as 8:10.
    ExpectNear(f.Vector(2), f.before[2] + f.d * (0.5 * 8 / 18), 1e-12, "shot 2");
    ExpectNear(f.Vector(1), f.before[1] + f.d * (0.5 * 10 / 18), 1e-12, "shot 1");
    ExpectNear(f.End(-3), f2, 1e-12, "F2 pulled back");
}

// One chain from P over Q to the fixed station F: shot 1 F -> Q, shot 2 Q -> P.
struct Line : CorrectionBench {
    Line(const Row& first, const Row& second, const Vec3& offset) {
        AddObject({first, second});
        const Vec3 p = End(-2);
        const Vec3 g = p + offset;
        AddObject({{"G", "H", "1", "0", "0"}});
        obj(2).fixx = text::PlainNumber(g.x);
        obj(2).fixy = text::PlainNumber(g.y);
        obj(2).fixz = text::PlainNumber(g.z);
        d = Vec3{text::NumericValue(obj(2).fixx), text::NumericValue(obj(2).fixy),
                 text::NumericValue(obj(2).fixz)} - p;
        CorrectionSelection& sel = ws.correction;
        sel.repq = 1, sel.repw = -2, sel.glavaq = 2, sel.glavaw = 1;
        sel.izbrane = "11";
        sel.chainpaths = {{{{2, false}, {1, false}}, ChainEnd::kStationary}};
        sel.chainOrder = {0};
        v1 = Vector(1), v2 = Vector(2);
    }
    Vec3 d, v1, v2;
};

TEST(SectionDeformation, WeightingsOfOneChain) {
    struct Case {
        const char* word;
        const char* percent;
        Row first, second;
        double share1, share2; // of d
    };
    const Case cases[] = {
        {"poligondolzine", "100", {"F", "Q", "30", "0", "0"}, {"Q", "P", "10", "90", "0"}, 0.75, 0.25},
        {"poligondolzine", "50", {"F", "Q", "30", "0", "0"}, {"Q", "P", "10", "90", "0"}, 0.375, 0.125},
        // Across an eastward displacement: shot 2 runs north (weight 10), shot 1 at 30 degrees to it
        // (weight 10 sin 30 = 5).
        {"poligonkoti", "100", {"F", "Q", "10", "60", "0"}, {"Q", "P", "10", "0", "0"}, 1.0 / 3, 2.0 / 3},
        {"poligonenakomerno", "100", {"F", "Q", "10", "60", "0"}, {"Q", "P", "10", "0", "0"}, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.percent);
        Line l(c.first, c.second, {1, 0, 0});
        l.ws.correction.mnuprocent = c.percent;
        ASSERT_EQ(l.Apply(c.word), CorrectionOutcome::kApplied);
        ExpectNear(l.Vector(1), l.v1 + l.d * c.share1, 1e-9, "shot 1");
        ExpectNear(l.Vector(2), l.v2 + l.d * c.share2, 1e-9, "shot 2");
    }
}

TEST(SectionDeformation, NoSelectedShotOnABentChain) {
    for (auto setUp : std::vector<std::function<void(CorrectionSelection&)>>{
             [](CorrectionSelection& s) { s.chainpaths[0].end = ChainEnd::kDeadEnd; },
             [](CorrectionSelection& s) { s.izbrane = "00"; },
             [](CorrectionSelection& s) { s.chainOrder.clear(); },
         }) {
        Line l({"F", "Q", "30", "0", "0"}, {"Q", "P", "10", "90", "0"}, {1, 0, 0});
        setUp(l.ws.correction);
        l.obj().shot(1).shotlength = "30.0";
        EXPECT_EQ(l.Apply("poligonenakomerno"), CorrectionOutcome::kApplied);
        ASSERT_EQ(l.Messages(), 1);
        EXPECT_EQ(l.prompter.shown[0].text, "Med obema točkama ni nobene izbrane vizure!");
        EXPECT_EQ(l.prompter.shown[0].title, "");
        EXPECT_EQ(l.obj().shot(1).shotlength, "30.0");
    }
    Line plain({"F", "Q", "30", "0", "0"}, {"Q", "P", "10", "90", "0"}, {1, 0, 0});
    plain.ws.letters = text::Letters::With(false);
    plain.ws.correction.izbrane = "";
    plain.Apply("poligonkoti");
    EXPECT_EQ(plain.LastMessage(), "Med obema tockama ni nobene izbrane vizure!");
}

TEST(SectionDeformation, ZeroDisplacementRewritesFromTheUnchangedVectors) {
    for (const char* word : {"poligonenakomerno", "poligondolzine", "poligonkoti"}) {
        SCOPED_TRACE(word);
        Line l({"F", "Q", "10", "60", "0"}, {"Q", "P", "10.00", "0", "0"}, {0, 0, 0});
        l.ws.correction.glavaq = 1;
        l.ws.correction.glavaw = -2;
        ASSERT_EQ(l.Apply(word), CorrectionOutcome::kApplied);
        EXPECT_EQ(l.obj().shot(2).shotlength, "10");
        ExpectNear(l.Vector(2), l.v2, 1e-12, "unchanged");
        EXPECT_EQ(l.Messages(), 0);
    }
}

TEST(SectionDeformation, RefusedInputsChangeNothing) {
    struct Case {
        const char* name;
        const char* word;
        std::function<void(Fork&)> setUp;
    };
    const Case cases[] = {
        {"chain index beyond the list", "poligonenakomerno", [](Fork& f) { f.ws.correction.chainOrder = {0, 2}; }},
        {"negative chain index", "poligonenakomerno", [](Fork& f) { f.ws.correction.chainOrder = {-1}; }},
        {"step beyond the object", "poligonkoti",
         [](Fork& f) { f.ws.correction.chainpaths[1].steps.push_back({4, true}); }},
        {"target beyond its object", "poligonenakomerno", [](Fork& f) { f.ws.correction.glavaw = -2; }},
        // The first chain could be bent; the second cannot, and nothing is written at all.
        {"later chain without length", "poligondolzine",
         [](Fork& f) { f.obj().shot(3).shotlength = "0"; }},
        {"chain along its displacement", "poligonkoti",
         [](Fork& f) {
             // Shot 3 placed exactly along the remaining displacement of chain 1.
             Shot& s = f.obj().shot(3);
             s.endx2 = s.endx1 + f.d.x, s.endy2 = s.endy1 + f.d.y, s.endz2 = s.endz1 + f.d.z;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fork f;
        c.setUp(f);
        const ObjectSnapshot before = Snapshot(f.obj());
        EXPECT_EQ(f.Apply(c.word), CorrectionOutcome::kRefused);
        EXPECT_TRUE(before == Snapshot(f.obj()));
        ASSERT_EQ(f.Messages(), 1);
        EXPECT_EQ(f.prompter.shown[0].title, "Korekcija");
    }
}

} // namespace
} // namespace vl::testing
