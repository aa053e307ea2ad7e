// The surface grid in the plan's repaint: under the survey, on the window and the page, and only
// while "Mreža površja" is checked and a grid has been handed over.

#include <gtest/gtest.h>

#include <string>

#include "core/workspace.h"
#include "views/layers/grid_layers.h"
#include "plan_fixture.h"
#include "views/output/recording_canvas.h"
#include "views/plan/plan_renderer.h"
#include "views/plan/plan_view.h"
#include "layers/layer_state.h"

namespace vl {
namespace {

// Two by two nodes at +-half east and north, all at height 100.
std::shared_ptr<const layers::GridSnapshot> TwoByTwo(const std::string& half = "50") {
    layers::GridStore g;
    g.ResizeTable(2, 2);
    g.x1 = "-" + half, g.x2 = half, g.y1 = half, g.y2 = "-" + half;
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) g.setCell(r, c, "100");
    return g.MakeSnapshot();
}

TEST(PlanGridLayer, DrawnUnderTheSurveyOnlyWhenChecked) {
    Workspace ws;
    plantest::AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 10, 0, 0}});
    ws.layers.grid.options.colour = 0x0000FF; // red
    PlanViewState v = plantest::View();
    v.checks.ravnilo = v.checks.kompas = false;
    PlanScene sc;
    BuildPlanScene(ws, v, sc);
    RecordingCanvas rec;
    v.checks.mre = true;
    DrawPlanView(ws, v, sc, rec); // no grid handed over yet
    const std::size_t plain = rec.OfKind(CanvasOp::Kind::Line).size();
    ws.layers.gridSnapshot = TwoByTwo("40"); // inside the 12000 x 9000 twips window
    rec.Clear();
    DrawPlanView(ws, v, sc, rec);
    auto lines = rec.OfKind(CanvasOp::Kind::Line);
    ASSERT_EQ(lines.size(), plain + 4); // two column and two row lines, then the leg
    EXPECT_EQ(lines[0]->pen.colour, (Rgb{100, 100, 100}));
    EXPECT_EQ(lines[3]->pen.colour, (Rgb{255, 0, 0}));
    v.checks.mre = false;
    rec.Clear();
    DrawPlanView(ws, v, sc, rec);
    EXPECT_EQ(rec.OfKind(CanvasOp::Kind::Line).size(), plain);
}

TEST(PlanGridLayer, ProfileLayerLiftsTheNodesByTheirHeights) {
    Workspace ws;
    ws.layers.gridSnapshot = TwoByTwo(); // every node at 100
    PlanViewState v = plantest::View();
    v.zoom = 10;
    PlanScene sc;
    sc.centrey = 40;
    RecordingCanvas rec;
    layers::DrawProfileGridLayer(ws, v, 0, sc, 6000, 4500, rec, nullptr);
    auto lines = rec.OfKind(CanvasOp::Kind::Line);
    ASSERT_EQ(lines.size(), 4u);
    // Level view: y = 4500 + 10 x (40 - 100), whole pixels of 15 twips.
    EXPECT_EQ(lines[2]->points[0].y, 3900);
    EXPECT_EQ(lines[2]->points[0].x, 5505); // east -50 at x = 6000 - 500
}

} // namespace
} // namespace vl
