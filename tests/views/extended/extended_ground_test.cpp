// The ground line of the surface grid in the extended profile's repaint: drawn before the survey,
// at the interpolated ground height above each shot end.

#include <gtest/gtest.h>

#include "core/workspace.h"
#include "views/extended/extended_fixture.h"
#include "views/extended/extended_renderer.h"
#include "views/output/recording_canvas.h"
#include "layers/layer_state.h"

namespace vl::extended {
namespace {

TEST(ExtendedGround, GroundLineAboveTheShotBeforeTheSurvey) {
    Workspace ws;
    testing::FillObject(ws, 1, {{"a", "b", "10", "0"}});
    ws.store.object(1).shot(1).endz2 = 10; // the to-end 10 units north of the fixed station
    layers::GridStore g;
    g.ResizeTable(2, 2);
    g.x1 = "-20", g.x2 = "20", g.y1 = "-20", g.y2 = "20";
    g.setCell(1, 1, "100"), g.setCell(1, 2, "100"); // north -20
    g.setCell(2, 1, "140"), g.setCell(2, 2, "140"); // north 20
    g.options.colour = 0x00FF00;
    ws.layers.grid = g;
    ws.layers.PublishGrid();
    ExtendedModel m;
    LoadExtendedProfile(ws, m);
    m.zoom = 10, m.panx = 0, m.pany = 0;
    ExtendedView v;
    v.width = 2000, v.height = 2000;
    v.tppx = v.tppy = 1;
    v.checks.ravnilo = false;
    v.checks.mre = true;
    RecordingCanvas rec;
    DrawExtendedProfile(ws, m, v, rec);
    auto lines = rec.OfKind(CanvasOp::Kind::Line);
    ASSERT_GE(lines.size(), 2u);
    // Ground 120 above the from-end (north 0) and 130 above the to-end (north 10).
    const double x1 = 1000 + 10 * (m.object(1).placex + m.object(1).unfold[1].p1.x);
    const double x2 = 1000 + 10 * (m.object(1).placex + m.object(1).unfold[1].p2.x);
    EXPECT_EQ(lines[0]->pen.colour, (Rgb{0, 255, 0}));
    EXPECT_EQ(lines[0]->points[0], (CanvasPoint{x1, 1000 - 1200}));
    EXPECT_EQ(lines[0]->points[1], (CanvasPoint{x2, 1000 - 1300}));
    v.checks.mre = false;
    rec.Clear();
    DrawExtendedProfile(ws, m, v, rec);
    EXPECT_EQ(rec.OfKind(CanvasOp::Kind::Line).size(), lines.size() - 1);
}

} // namespace
} // namespace vl::extended
