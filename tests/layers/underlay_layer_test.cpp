// Where the plan, the profile and the extended profile put the underlay: the picture's corners at the
// screen points of its edges under each view's mapping, nothing while the underlay window is closed.
#include <gtest/gtest.h>

#include "core/workspace.h"
#include "layers/underlay_layer.h"
#include "views/extended/extended_model.h"
#include "views/extended/extended_renderer.h"
#include "views/output/recording_canvas.h"
#include "views/plan/plan_view.h"

using namespace vl;
using namespace vl::layers;

namespace {

// 300 x 200 pixels from east 100 to 130, north (or height) 50 down to 30.
void LoadUnderlay(Workspace& ws) {
    auto img = std::make_shared<RasterImage>();
    img->width = 300;
    img->height = 200;
    img->argb.assign(300 * 200, 0xFF808080u);
    UnderlayState& u = ws.layers.underlay;
    u.SetPicture(img);
    u.edges = {"100", "130", "50", "30"};
    ws.underlayOpen = true;
}

const CanvasOp& OnlyImage(const RecordingCanvas& c) {
    const auto ops = c.OfKind(CanvasOp::Kind::Image);
    EXPECT_EQ(ops.size(), 1u);
    return *ops.at(0);
}

} // namespace

TEST(UnderlayLayer, PlanAndProfileMapping) {
    Workspace ws;
    LoadUnderlay(ws);
    PlanViewState view;
    view.zoom = 50;
    view.dx = 2; // pans in units
    view.dy = -1;
    view.width = 6000;
    view.height = 4000;
    PlanScene scene;
    scene.centrex = 110;
    scene.centrey = 45; // height
    scene.centrez = 35; // north
    RecordingCanvas plan;
    DrawPlanUnderlay(ws, view, scene, false, 3000, 2000, plan, nullptr, 0, 0);
    // x = 3000 + 50 (dx + X - cx), y = 2000 + 50 (dy + cz - Z).
    const CanvasOp& p = OnlyImage(plan);
    EXPECT_DOUBLE_EQ(p.points[0].x, 3000 + 50 * (2 + 100 - 110));
    EXPECT_DOUBLE_EQ(p.points[0].y, 2000 + 50 * (-1 + 35 - 50));
    EXPECT_DOUBLE_EQ(p.points[1].x, 3000 + 50 * (2 + 130 - 110));
    EXPECT_DOUBLE_EQ(p.points[1].y, 2000 + 50 * (-1 + 35 - 30));
    // The profile reads the vertical edges as heights about the centre's height.
    RecordingCanvas profile;
    DrawPlanUnderlay(ws, view, scene, true, 3000, 2000, profile, nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(OnlyImage(profile).points[0].y, 2000 + 50 * (-1 + 45 - 50));
    // Closed underlay window: nothing.
    ws.underlayOpen = false;
    RecordingCanvas none;
    DrawPlanUnderlay(ws, view, scene, false, 3000, 2000, none, nullptr, 0, 0);
    EXPECT_TRUE(none.ops().empty());
}

TEST(UnderlayLayer, ExtendedProfileFollowsTheUnfoldedSurvey) {
    Workspace ws;
    LoadUnderlay(ws);
    extended::ExtendedModel m;
    m.zoom = 40;
    m.panx = -115;
    m.pany = 42;
    extended::ExtendedView v;
    v.width = 8000;
    v.height = 6000;
    RecordingCanvas c, page;
    // A page 2 x 300 twips wide around the window's centre: it holds the middle half of the picture.
    DrawExtendedUnderlay(ws, m, v, c, &page, 300, 2500);
    // x = W/2 + zoom (panx + u), y = H/2 + zoom (pany - h).
    const CanvasOp& op = OnlyImage(c);
    EXPECT_DOUBLE_EQ(op.points[0].x, 4000 + 40 * (-115 + 100));
    EXPECT_DOUBLE_EQ(op.points[0].y, 3000 + 40 * (42 - 50));
    EXPECT_DOUBLE_EQ(op.points[1].x, 4000 + 40 * (-115 + 130));
    EXPECT_DOUBLE_EQ(op.points[1].y, 3000 + 40 * (42 - 30));
    // The printer gets the part on the page, from the full picture.
    const CanvasOp& onPage = OnlyImage(page);
    EXPECT_DOUBLE_EQ(onPage.points[0].x, 3700);
    EXPECT_DOUBLE_EQ(onPage.points[1].x, 4300);
    EXPECT_DOUBLE_EQ(onPage.source.left, 75);
    EXPECT_DOUBLE_EQ(onPage.source.right, 225);
    EXPECT_EQ(onPage.image->width, 300);
}
