// Where the plan, the profile and the extended profile put the underlay: the picture's corners at the
// screen points of its edges under each view's mapping, nothing while the underlay window is closed.
#include <gtest/gtest.h>

#include "core/workspace.h"
#include "views/layers/underlay_layer.h"
#include "views/extended/extended_model.h"
#include "views/extended/extended_renderer.h"
#include "views/output/recording_canvas.h"
#include "views/plan/plan_fixture.h"
#include "views/plan/plan_renderer.h"
#include "views/plan/plan_view.h"
#include "views/profile/profile_view.h"
#include "layers/layer_state.h"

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

// Without a drawn shot, surface grid or overlay point, the plan and the profile fit the underlay:
// its middle at the window's middle and the whole picture inside the window.
TEST(UnderlayLayer, WithNothingElseThePlanAndProfileFitThePicture) {
    for (const bool profile : {false, true}) {
        Workspace ws;
        LoadUnderlay(ws);
        PlanViewState view = plantest::View();
        PlanScene scene;
        EXPECT_TRUE(profile ? ActivateProfile(ws, view, 0, scene) : ActivatePlan(ws, view, scene));
        EXPECT_EQ(view.lastcode, "xxx") << profile;
        EXPECT_DOUBLE_EQ(scene.centrex, 115);
        EXPECT_DOUBLE_EQ(profile ? scene.centrey : scene.centrez, 40);
        EXPECT_EQ(view.dx, 0);
        EXPECT_EQ(view.dy, 0);
        view.checks.podlaga = true;
        RecordingCanvas c;
        if (profile)
            DrawProfileView(ws, view, 0, scene, c);
        else
            DrawPlanView(ws, view, scene, c);
        const CanvasOp& op = OnlyImage(c);
        EXPECT_NEAR((op.points[0].x + op.points[1].x) / 2, view.width / 2, 1) << profile;
        EXPECT_NEAR((op.points[0].y + op.points[1].y) / 2, view.height / 2, 1) << profile;
        EXPECT_GE(op.points[0].x, 0);
        EXPECT_LE(op.points[1].x, view.width);
        EXPECT_GE(op.points[0].y, 0);
        EXPECT_LE(op.points[1].y, view.height);

        // Edges that enclose nothing, or a loaded surface grid, leave the view alone.
        for (const bool grid : {false, true}) {
            Workspace other;
            LoadUnderlay(other);
            if (grid)
                other.gridOpen = true;
            else
                other.layers.underlay.edges = {"100", "100", "50", "30"};
            PlanViewState v2 = plantest::View();
            PlanScene s2;
            profile ? ActivateProfile(other, v2, 0, s2) : ActivatePlan(other, v2, s2);
            EXPECT_NE(v2.lastcode, "xxx") << profile << grid;
        }
    }
}
