#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "plan_fixture.h"
#include "support/renamed_fixed_station.h"
#include "platform/scripted.h"
#include "views/output/recording_canvas.h"
#include "views/plan/plan_renderer.h"
#include "views/plan/plan_view.h"

namespace vl {
namespace {

using plantest::AddObject;

TEST(PlanView, FitZoomRounding) {
    struct Case {
        double in, out;
    } cases[] = {{0.57, 0.5}, {0.05, 0.05}, {0.1, 0.1}, {3.7, 3}, {47, 40}, {230, 200}, {105.5, 100}, {1, 1}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundFitZoom(c.in), c.out) << c.in;
}

TEST(PlanView, FitCentresTheShotsAndWidensAPoint) {
    Workspace ws;
    AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 40, 0, 30}});
    PlanViewState v = plantest::View();
    PlanScene sc;
    BuildPlanScene(ws, v, sc);
    ASSERT_TRUE(FitPlanView(ws, v, sc));
    EXPECT_DOUBLE_EQ(v.dx, -20);
    EXPECT_DOUBLE_EQ(v.dy, 15);
    EXPECT_DOUBLE_EQ(v.zoom, 150); // min(12000 / 80, 9000 / 60) = 150

    // All ends at one point: both extents become 0.1, zoom min(W x 5, H x 5) rounded.
    Workspace one;
    AddObject(one, "AAAAA", {{"1", "2", 5, 0, 5, 5, 0, 5}});
    PlanViewState w = plantest::View();
    PlanScene s1;
    BuildPlanScene(one, w, s1);
    ASSERT_TRUE(FitPlanView(one, w, s1));
    EXPECT_DOUBLE_EQ(w.zoom, 45000);
    EXPECT_TRUE(std::isfinite(w.dx));

    // Nothing drawn: pan reset, zoom kept.
    Workspace none;
    PlanViewState z = plantest::View();
    z.dx = 3;
    PlanScene s2;
    BuildPlanScene(none, z, s2);
    EXPECT_FALSE(FitPlanView(none, z, s2));
    EXPECT_EQ(z.dx, 0);
    EXPECT_EQ(z.zoom, 100);
}

TEST(PlanView, ScenePlacesLinkedObjectsAndRanges) {
    Workspace ws;
    AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 10, -5, 0}});
    AddObject(ws, "BBBBB", {{"b1", "b2", 0, 0, 0, 0, -3, 10}});
    SurveyObject& b = ws.store.object(2);
    b.fixx = b.fixy = b.fixz = "@/AAAAA/2";
    ws.store.currentobject = 1;
    PlanViewState v = plantest::View();
    PlanScene sc;
    BuildPlanScene(ws, v, sc);
    EXPECT_DOUBLE_EQ(sc.offsets.x[2], 10);
    EXPECT_DOUBLE_EQ(sc.offsets.y[2], -5);
    EXPECT_DOUBLE_EQ(sc.depthmin, -8 - 1);
    EXPECT_DOUBLE_EQ(sc.depthmax, 0 + 1);
    EXPECT_DOUBLE_EQ(sc.centrex, 0); // the current object's offset
    // B's shot runs north from A's station 2: plan v is negated north.
    const PlanItem* itemB = nullptr;
    for (const PlanItem& it : sc.items)
        if (it.record.obj == 2) itemB = &it;
    ASSERT_NE(itemB, nullptr);
    EXPECT_DOUBLE_EQ(itemB->u2, 10);
    EXPECT_DOUBLE_EQ(itemB->v2, -10);
    EXPECT_DOUBLE_EQ(itemB->height2, -8);
    // The draw order ascends: B (mid -6.5) before A (mid -2.5).
    EXPECT_EQ(sc.items.front().record.obj, 2);
}

TEST(PlanView, ActivationFitsOnceThenRedrawsOnlyWhenAsked) {
    Workspace ws;
    AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 40, 0, 30}});
    AddObject(ws, "BBBBB", {{"1", "2", 100, 0, 0, 140, 0, 30}});
    ws.store.currentobject = 1;
    PlanViewState v = plantest::View();
    PlanScene sc;
    EXPECT_TRUE(ActivatePlan(ws, v, sc)); // "start": fitted and drawn
    EXPECT_EQ(v.tag, "");
    EXPECT_EQ(v.lastcode, "AAAAA");
    const double zoom = v.zoom;
    EXPECT_GT(zoom, 0);

    v.zoom = 7;
    v.dx = 4;
    EXPECT_FALSE(ActivatePlan(ws, v, sc)); // nothing changed: no redraw, view kept
    EXPECT_EQ(v.zoom, 7);
    EXPECT_EQ(v.dx, 4);

    ws.viewReload = "-+-";
    EXPECT_TRUE(ActivatePlan(ws, v, sc)); // data changed
    EXPECT_EQ(ws.viewReload, "---");
    EXPECT_EQ(v.zoom, 7);

    ws.store.currentobject = 2; // another current object: pan reset, zoom kept, redraw
    EXPECT_TRUE(ActivatePlan(ws, v, sc));
    EXPECT_EQ(v.dx, 0);
    EXPECT_EQ(v.zoom, 7);
    EXPECT_DOUBLE_EQ(sc.centrex, 0); // B's own offset (its fixed station)

    v.tag = "ok"; // a puppet hand-back only clears the word
    EXPECT_FALSE(ActivatePlan(ws, v, sc));
    EXPECT_EQ(v.tag, "");
}

TEST(PlanView, SelectionRepairAndCentroid) {
    Workspace ws;
    AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 10, 0, 0}, {"2", "3", 10, 0, 0, 10, 0, 10}});
    ws.store.object(1).shotstatus = "12";
    PlanViewState v = plantest::View();
    v.obizbor = 9;
    v.izbor = 40;
    RepairPlanSelection(ws, v);
    EXPECT_EQ(v.obizbor, 1);
    EXPECT_EQ(v.izbor, 2); // the first drawn shot
    v.izbor = 1;
    RepairPlanSelection(ws, v); // a valid selection stays
    EXPECT_EQ(v.izbor, 1);

    PlanScene sc;
    BuildPlanScene(ws, v, sc);
    double x, y, z;
    ASSERT_TRUE(PlanCentroid(ws, sc.offsets, x, y, z)); // status '2' shots only
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(z, 5);
}

TEST(PlanView, DistanceRangeFollowsRotation) {
    Workspace ws;
    AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 0, 0, 10}, {"2", "3", 0, 0, 10, 0, 0, 20}});
    PlanViewState v = plantest::View();
    v.zoom = 10;
    PlanScene sc;
    BuildPlanScene(ws, v, sc);
    ComputeDistanceRange(ws, v, sc);
    // Midpoints at north 5 and 15: screen y = 10 x (-(5)) + 4500 and 10 x (-15) + 4500.
    EXPECT_DOUBLE_EQ(sc.distmin, 4350);
    EXPECT_DOUBLE_EQ(sc.distmax, 4451);
    v.obrat = 180; // turned round: north points down
    ComputeDistanceRange(ws, v, sc);
    EXPECT_NEAR(sc.distmin, 4550, 1e-9);
    EXPECT_NEAR(sc.distmax, 4651, 1e-9);
}

TEST(PlanRenderer, LegsAndStationsLandWhereTheProjectionPutsThem) {
    Workspace ws;
    AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 10, 0, 0}, {"2", "*r", 10, 1, 0, 10, 1, 5},
                            {"2", "3", 10, 2, 0, 1e6, 2, 0}});
    PlanViewState v = plantest::View();
    v.zoom = 100;
    v.dx = -5;
    PlanScene sc;
    BuildPlanScene(ws, v, sc);

    RecordingCanvas rec;
    DrawPlanView(ws, v, sc, rec);
    auto lines = rec.OfKind(CanvasOp::Kind::Line);
    // The shot beyond the clip is left out; the radial shot is drawn while radials are shown.
    ASSERT_EQ(lines.size(), 2u);
    // Shot 1: from (0,0) to (10,0): x = 100 x (-5 + u) + 6000, y = 4500, whole pixels of 15 twips.
    EXPECT_EQ(lines[0]->points[0], (CanvasPoint{5505, 4500}));
    EXPECT_EQ(lines[0]->points[1], (CanvasPoint{6495, 4500}));
    // Stations: an ellipse per end that the shot draws, and its label at the station's pixel.
    auto texts = rec.OfKind(CanvasOp::Kind::Text);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "1");
    EXPECT_EQ(texts[0]->points[0], (CanvasPoint{5505, 4500}));

    // A scene older than the data draws only what is still there.
    PlanScene stale = sc;
    stale.items.push_back(stale.items.front());
    stale.items.back().record.obj = 7;
    rec.Clear();
    DrawPlanView(ws, v, stale, rec);
    EXPECT_EQ(rec.OfKind(CanvasOp::Kind::Line).size(), 2u);

    v.checks.radials = false;
    rec.Clear();
    DrawPlanView(ws, v, sc, rec);
    EXPECT_EQ(rec.OfKind(CanvasOp::Kind::Line).size(), 1u);

    // Fast drawing while the view moves: legs only, width 1.
    v.checks.radials = true;
    v.moving = 1;
    rec.Clear();
    DrawPlanView(ws, v, sc, rec);
    EXPECT_EQ(rec.OfKind(CanvasOp::Kind::Line).size(), 2u);
    EXPECT_TRUE(rec.OfKind(CanvasOp::Kind::Text).empty());
    EXPECT_TRUE(rec.OfKind(CanvasOp::Kind::Ellipse).empty());
}

TEST(PlanRenderer, PointFilterAndFixedStation) {
    Workspace ws;
    AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 10, 0, 0}, {"2", "3", 10, 1, 0, 20, 1, 0}});
    SurveyObject& o = ws.store.object(1);
    o.shot(1).drawflags = 4 | 8 | 16;      // from marked, to not marked
    o.shot(2).drawflags = 8 | 32 | 64;     // from drawn by shot 1; to marked dead end
    PlanViewState v = plantest::View();
    v.zoom = 100;
    v.checks.imeobj = true;
    PlanScene sc;
    BuildPlanScene(ws, v, sc);
    auto labels = [&](int filter) {
        v.checks.pointfilter = filter;
        RecordingCanvas rec;
        DrawPlanView(ws, v, sc, rec);
        std::vector<std::string> out;
        for (const CanvasOp* op : rec.OfKind(CanvasOp::Kind::Text)) out.push_back(op->text);
        return out;
    };
    EXPECT_EQ(labels(0), (std::vector<std::string>{"1", "2", "Jama AAAAA", "3"}));
    EXPECT_EQ(labels(1), (std::vector<std::string>{"1", "Jama AAAAA", "3"}));
    EXPECT_EQ(labels(2), (std::vector<std::string>{"1", "Jama AAAAA"}));
}

// The plan of the survey whose fixed station the user renamed away (see RenamedFixedStationSurvey),
// with the fixed points and the objects' names shown.
std::vector<std::string> FixedStationPlan(bool renamed, bool once) {
    Workspace ws;
    ScriptedPrompter prompter;
    ws.prompter = &prompter;
    testing::RenamedFixedStationSurvey(ws, {{{"10", "90", "0"}, {"10", "0", "0"}}}, renamed, once);
    PlanViewState v = plantest::View();
    v.zoom = 100;
    v.checks.fix = true;
    v.checks.imeobj = true;
    PlanScene sc;
    BuildPlanScene(ws, v, sc);
    RecordingCanvas rec;
    DrawPlanView(ws, v, sc, rec);
    return testing::RecordedCalls(rec);
}

// A fixed station that names no shot any longer is marked nowhere: the plan draws the survey as it
// does once it is opened again (computed only with the station gone), not at the end where the
// station stood before the rename.
TEST(PlanRenderer, AFixedStationThatNamesNoShotIsMarkedNowhere) {
    const std::vector<std::string> fixed = FixedStationPlan(false, false);
    const auto named = std::count_if(fixed.begin(), fixed.end(),
                                     [](const std::string& op) { return op.find(" Jama ") != std::string::npos; });
    EXPECT_EQ(named, 1); // the object's name at the fixed station
    EXPECT_EQ(FixedStationPlan(true, false), FixedStationPlan(true, true));
}

TEST(PlanRenderer, MisclosureLinkDrawnInItsColourAndStyleUnlessSwitchedOff) {
    Workspace ws;
    AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 10, 0, 0}, {"2", "3", 10, 1, 0, 10, 1, 10},
                            {"3", "1", 10, 2, 10, 0.3, 2, 0.4}});
    SurveyObject& o = ws.store.object(1);
    o.shot(3).shotties = {TieEntry{1, '2', '1', 'b', '-'}};
    o.shot(1).shotties = {TieEntry{3, '1', '2', 'b', '-'}};
    ws.graphics.misclosurecolor = RgbColour(255, 0, 0);
    PlanViewState v = plantest::View();
    PlanScene sc;
    BuildPlanScene(ws, v, sc);
    auto links = [&] {
        RecordingCanvas rec;
        DrawPlanView(ws, v, sc, rec);
        std::vector<CanvasOp> out;
        for (const CanvasOp* op : rec.OfKind(CanvasOp::Kind::Line))
            if (op->pen.colour == Rgb{255, 0, 0}) out.push_back(*op);
        return out;
    };
    const auto drawn = links();
    ASSERT_EQ(drawn.size(), 1u); // once, from the shot with the higher index
    EXPECT_EQ(drawn[0].pen.style, LineStyle::Dot);
    v.checks.diskrepance = false;
    EXPECT_TRUE(links().empty());
}

} // namespace
} // namespace vl
