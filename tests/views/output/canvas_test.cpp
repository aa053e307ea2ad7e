/*
 * Checks the drawing values that page output rests on: line style codes, the mapping from view
 * twips to paper, PDF, printer and screen units, the page setup's paper choice, and the recording
 * canvas. The mapping test fills a PageFrame first and takes its page halves from PageHalfOnScreen
 * with the same zoom, scale and unit, because the mapping places the page by them. The canvas test
 * records a few shapes, replays them into a second recorder and compares the two.
 */
#include <gtest/gtest.h>

#include "views/output/canvas.h"
#include "views/output/page_mapping.h"
#include "state/page_setup.h"
#include "views/output/recording_canvas.h"

namespace vl {
namespace {

TEST(LineStyle, CodesOutsideTheTableDrawSolid) {
    EXPECT_EQ(LineStyleFromCode(0), LineStyle::Solid);
    EXPECT_EQ(LineStyleFromCode(2), LineStyle::Dot);
    // 5 is still a code of the table, so None here is a real entry and not the fallback that 9 and
    // -1 get.
    EXPECT_EQ(LineStyleFromCode(5), LineStyle::None);
    EXPECT_EQ(LineStyleFromCode(9), LineStyle::Solid);
    EXPECT_EQ(LineStyleFromCode(-1), LineStyle::Solid);
}

TEST(PageMapping, ScreenAndPaperUnits) {
    PageFrame f;
    f.halfw = 6000;
    f.halfh = 4000;
    f.zoom = 100;
    f.scale = 500;
    f.unitfactor = 1;
    f.pagehalfw = PageHalfOnScreen(210, f.zoom, f.scale, f.unitfactor);
    f.pagehalfh = PageHalfOnScreen(297, f.zoom, f.scale, f.unitfactor);
    // 210 * 500 * 100 / 2000 gives 5250 twips for half the width; at 0.02 mm a twip that is the
    // 105 mm expected at the centre below.
    EXPECT_DOUBLE_EQ(f.pagehalfw, 210 * 500 * 100 / 2000.0);
    EXPECT_DOUBLE_EQ(PaperMmPerTwip(100, 500, 1), 0.02);

    const CanvasPoint centre{f.halfw, f.halfh};
    // The view centre falls on the page centre.
    const CanvasPoint mm = PageMapping(f, PageUnit::PaperMm).Apply(centre);
    EXPECT_NEAR(mm.x, 105, 1e-9);
    EXPECT_NEAR(mm.y, 148.5, 1e-9);
    // 10 program units at 1:500 measure 20 mm on paper.
    const DeviceTransform paper = PageMapping(f, PageUnit::PaperMm);
    // The difference of two mapped points cancels the page offset and leaves the scale alone: 1000
    // twips * 0.02 = 20.
    const double len = paper.Apply({f.halfw + 10 * f.zoom, 0}).x - paper.Apply({f.halfw, 0}).x;
    EXPECT_NEAR(len, 20, 1e-9);
    const CanvasPoint pt = PageMapping(f, PageUnit::PdfPoints).Apply(centre);
    EXPECT_NEAR(pt.x, 105 * kPdfPointsPerMm, 1e-9);
    const CanvasPoint pr = PageMapping(f, PageUnit::PrinterPixels).Apply(centre);
    EXPECT_NEAR(pr.x, 105 / 25.4 * 600, 1e-9);
    // Screen pixels ignore the page offset: at the frame's default of 15 twips a pixel, 150 gives
    // 10 and 300 gives 20.
    const CanvasPoint px = PageMapping(f, PageUnit::ScreenPixels).Apply({150, 300});
    EXPECT_DOUBLE_EQ(px.x, 10);
    EXPECT_DOUBLE_EQ(px.y, 20);
    EXPECT_EQ(PageMapping(f, PageUnit::Twips).Apply({7, 8}), (CanvasPoint{7, 8}));
}

TEST(PageMapping, GuardsZeroZoomScaleUnitAndPixels) {
    EXPECT_EQ(PaperMmPerTwip(0, 500, 1), 0);
    EXPECT_EQ(PaperMmPerTwip(100, 0, 1), 0);
    EXPECT_EQ(PaperMmPerTwip(100, 500, 0), 0);
    EXPECT_EQ(PageHalfOnScreen(210, 100, 500, 0), 0);
    PageFrame f;
    // A zero or negative twips-per-pixel counts as 1, so the point comes back unchanged.
    f.tppx = 0;
    f.tppy = -3;
    const CanvasPoint p = PageMapping(f, PageUnit::ScreenPixels).Apply({5, 6});
    EXPECT_DOUBLE_EQ(p.x, 5);
    EXPECT_DOUBLE_EQ(p.y, 6);
}

TEST(PageSetup, DefaultsAndPaperChoice) {
    PageSetup s;
    EXPECT_FALSE(s.a3);
    EXPECT_FALSE(s.landscape);
    EXPECT_EQ(s.WidthMm(), 210);
    EXPECT_EQ(s.HeightMm(), 297);
    EXPECT_EQ(s.left, 0);
    EXPECT_EQ(s.top, 0);
    EXPECT_EQ(s.right, 210);
    EXPECT_EQ(s.bottom, 297);
    EXPECT_EQ(s.grid, PageSetup::GridMarks::None);
    EXPECT_EQ(s.crossStep, "80");
    EXPECT_EQ(s.meshStep, "1");
    // Set off zero so that the 0 expected below shows the orientation change resetting the margins
    // to the whole page.
    s.left = 20;
    s.SetOrientation(true);
    EXPECT_EQ(s.right, 297);
    EXPECT_EQ(s.bottom, 210);
    EXPECT_EQ(s.left, 0);
    // The paper change keeps the landscape orientation, hence 420 by 297.
    s.SetPaper(true);
    EXPECT_EQ(s.right, 420);
    EXPECT_EQ(s.bottom, 297);
}

TEST(RecordingCanvas, KeepsStatePerOpAndReplays) {
    RecordingCanvas rec;
    Pen red;
    red.colour = {255, 0, 0};
    red.width = 3;
    rec.SetPen(red);
    rec.Line({0, 0}, {10, 10});
    Fill fill{true, {1, 2, 3}};
    rec.SetFill(fill);
    const CanvasPoint tri[] = {{0, 0}, {5, 0}, {0, 5}};
    rec.Polygon(tri);
    Font font;
    font.size = 12;
    rec.SetFont(font);
    rec.Text({1, 2}, "A5");
    rec.Ellipse({3, 3}, 2, 2);
    // Only the four shapes are recorded; setting a pen, fill or font adds no op.
    ASSERT_EQ(rec.ops().size(), 4u);
    EXPECT_EQ(rec.ops()[0].pen.width, 3);
    // The line was drawn before SetFill, so its op must keep the earlier, empty fill.
    EXPECT_FALSE(rec.ops()[0].fill.solid);
    EXPECT_TRUE(rec.ops()[1].fill.solid);
    EXPECT_EQ(rec.ops()[2].text, "A5");
    EXPECT_EQ(rec.ops()[2].font.size, 12);
    EXPECT_EQ(rec.OfKind(CanvasOp::Kind::Polygon).size(), 1u);

    RecordingCanvas copy;
    rec.Replay(copy);
    ASSERT_EQ(copy.ops().size(), rec.ops().size());
    for (std::size_t i = 0; i < copy.ops().size(); ++i) {
        EXPECT_EQ(copy.ops()[i].kind, rec.ops()[i].kind);
        EXPECT_EQ(copy.ops()[i].points, rec.ops()[i].points);
        EXPECT_EQ(copy.ops()[i].pen, rec.ops()[i].pen);
        EXPECT_EQ(copy.ops()[i].fill, rec.ops()[i].fill);
    }
}

} // namespace
} // namespace vl
