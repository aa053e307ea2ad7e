#include "views/output/grid_marks.h"

#include <gtest/gtest.h>

#include "views/output/recording_canvas.h"

namespace vl {
namespace {

// A page frame with 10 twips per millimetre, the page at (100, 200) on a large window.
GridFrame Frame(double anchorXmm, double anchorYmm) {
    GridFrame f;
    f.pageLeft = 100;
    f.pageTop = 200;
    f.twipsPerMm = 10;
    f.width = 100000;
    f.height = 100000;
    f.anchorX = f.pageLeft + anchorXmm * 10;
    f.anchorY = f.pageTop + anchorYmm * 10;
    return f;
}

TEST(GridMarks, ReductionKeepsTheRemainderInsideTheStep) {
    struct Case { double o, s, want; } cases[] = {
        {-30, 80, 50}, {30, 80, 30}, {160, 80, 0}, {-160, 80, 0}, {0, 80, 0}, {5, 0, 0}, {5, -3, 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReduceByStep(c.o, c.s), c.want) << c.o << " by " << c.s;
}

TEST(GridMarks, CrossesFallOnTheAnchorAndCoverThePage) {
    PageSetup s; // A4 portrait, step 80
    s.grid = PageSetup::GridMarks::Crosses;
    const auto xs = CrossColumnsMm(s, Frame(100, 120));
    ASSERT_EQ(xs.size(), 3u); // 20, 100, 180
    EXPECT_DOUBLE_EQ(xs[0], 20);
    EXPECT_DOUBLE_EQ(xs[1], 100);
    // An anchor 30 mm left of the page puts the first column 50 mm inside it.
    EXPECT_DOUBLE_EQ(CrossColumnsMm(s, Frame(-30, 0))[0], 50);
    // An anchor at an exact multiple of the step puts a row on the top edge.
    EXPECT_DOUBLE_EQ(CrossRowsMm(s, Frame(0, 160))[0], 0);
    // Largest count: A3 landscape, step 10 gives 43 x 30 crosses, two segments each.
    s.SetPaper(true);
    s.SetOrientation(true);
    s.crossStep = "10";
    EXPECT_EQ(CrossSegments(s, Frame(0, 0)).size(), 43u * 30u * 2u);
    // A cross is 10 mm across.
    const auto segs = CrossSegments(s, Frame(0, 0));
    EXPECT_DOUBLE_EQ(segs[0].b.x - segs[0].a.x, 100);
    EXPECT_DOUBLE_EQ(segs[1].b.y - segs[1].a.y, 100);
}

TEST(GridMarks, StepsAreHeldToTheirRangesWhereTheyAreRead) {
    PageSetup s;
    struct Case { const char* text; double cross, mesh; } cases[] = {
        {"0", 10, 1}, {"", 10, 1}, {"abc", 10, 1}, {"250", 210, 210}, {"12,5", 12, 12}, {"15.5", 15.5, 15.5},
        // Too large to be held: beyond the range on its side, never the 0 that gives the smallest step.
        {"1e999", 210, 210}, {"-1E400", 10, 1}};
    for (const Case& c : cases) {
        s.crossStep = s.meshStep = c.text;
        EXPECT_DOUBLE_EQ(s.CrossStepMm(), c.cross) << c.text;
        EXPECT_DOUBLE_EQ(s.MeshStepMm(), c.mesh) << c.text;
    }
    // Leaving the boxes corrects only out-of-range texts.
    s.crossStep = "5";
    s.meshStep = "0";
    s.ClampSteps();
    EXPECT_EQ(s.crossStep, "10");
    EXPECT_EQ(s.meshStep, "1");
    s.crossStep = "250";
    s.meshStep = "12,5";
    s.ClampSteps();
    EXPECT_EQ(s.crossStep, "210");
    EXPECT_EQ(s.meshStep, "12,5");
    s.crossStep = "1e999";
    s.meshStep = "-1e999";
    s.ClampSteps();
    EXPECT_EQ(s.crossStep, "210");
    EXPECT_EQ(s.meshStep, "1");
    // A zero step read from a stale text cannot loop: the mesh is finite.
    s.meshStep = "0";
    EXPECT_EQ(MeshSegments(s, Frame(0, 0), true).size(), 211u + 298u);
}

TEST(GridMarks, MeshOnPaperStartsOnTheEdgesAndOnScreenOneStepInside) {
    PageSetup s;
    s.meshStep = "10";
    const auto paper = MeshSegments(s, Frame(0, 0), true);
    ASSERT_EQ(paper.size(), 22u + 30u); // x = 0..210, y = 0..290
    EXPECT_DOUBLE_EQ(paper[0].a.x, 100);
    const auto screen = MeshSegments(s, Frame(0, 0), false);
    ASSERT_EQ(screen.size(), 21u + 29u);
    EXPECT_DOUBLE_EQ(screen[0].a.x, 200); // one step right of the page's left edge

    // The page's left edge off the window: the first line is the first right of the window's edge.
    GridFrame f = Frame(0, 0);
    f.pageLeft = -1234;
    const auto clipped = MeshSegments(s, f, false);
    EXPECT_GT(clipped[0].a.x, 0);
    EXPECT_LE(clipped[0].a.x, 100);
    // Lines run only inside the window.
    f.width = 1000;
    f.height = 1500;
    for (const GridSegment& g : MeshSegments(s, f, false)) {
        EXPECT_LE(g.a.x, 1000);
        EXPECT_LE(g.b.y, 1500);
    }
}

TEST(GridMarks, SegmentsAreDrawnInTheirColourWithAThinPen) {
    PageSetup s;
    RecordingCanvas rec;
    DrawGridSegments(rec, CrossSegments(s, Frame(0, 0)), kCrossColour);
    ASSERT_FALSE(rec.ops().empty());
    for (const auto& c : rec.ops()) {
        EXPECT_EQ(c.pen.colour, kCrossColour);
        EXPECT_EQ(c.pen.width, 1);
    }
}

} // namespace
} // namespace vl
