// The correction view without a window: projection, the first fit, the picture on a recording canvas,
// the rectangle's border, and the checks of the point commands.
#include <gtest/gtest.h>

#include "correction/correction_view.h"
#include "correction/correction_window.h"
#include "views/output/recording_canvas.h"
#include "correction_fixture.h"

namespace vl::testing {
namespace {

// A square loop A-B-C-D with a misclosure at A and a tail D-E.
class ViewBench : public CorrectionBench {
  public:
    ViewBench() {
        AddObject({{"A", "B", "10", "0", "0"},
                   {"B", "C", "10", "90", "0"},
                   {"C", "D", "10", "180", "0"},
                   {"D", "A", "10.2", "271", "0"},
                   {"D", "E", "5", "135", "-10"}},
                  "0");
        obj().fixt = "A";
        obj().drawobject = true;
        ResetCorrectionMasks(ws, obj().shotcount());
        view.width = 12000, view.height = 9000;
        BuildCorrectionScene(ws, scene);
        SetCorrectionViewCentre(ws, scene, view);
    }
    CorrectionViewState view;
    CorrectionScene scene;
};

TEST(CorrectionView, FittedZoomRoundsDown) {
    const std::pair<double, double> cases[] = {{0.05, 0.05}, {0.57, 0.5}, {7.8, 7}, {57, 50}, {180, 150}, {257, 250}};
    for (const auto& [raw, rounded] : cases) EXPECT_DOUBLE_EQ(RoundFittedZoom(raw), rounded) << raw;
}

TEST(CorrectionView, ProjectionTurnsAndTilts) {
    CorrectionViewState v;
    v.width = 2000, v.height = 1000, v.zoom = 10;
    struct Case {
        double rotation, tilt, e, u, n, x, y;
    } cases[] = {
        {0, 0, 0, 0, 5, 1000, 500},     // due north: a point straight ahead
        {0, 0, 3, 2, 0, 1030, 480},     // east right, up up
        {0, -90, 0, 0, 5, 1000, 450},   // plan from above: north up
        {0, 90, 0, 0, 5, 1000, 550},    // from below: north down
        {90, -90, 0, 0, 5, 1050, 500},  // turned 90: north to the right
    };
    for (const Case& c : cases) {
        v.rotation = c.rotation, v.tilt = c.tilt;
        const CanvasPoint p = CorrectionProjector(v)(c.e, c.u, c.n);
        EXPECT_NEAR(p.x, c.x, 1e-9) << c.rotation << " " << c.tilt;
        EXPECT_NEAR(p.y, c.y, 1e-9) << c.rotation << " " << c.tilt;
    }
}

TEST(CorrectionView, FitCentresEveryShot) {
    ViewBench b;
    ASSERT_TRUE(FitCorrectionView(b.scene, b.view));
    const CorrectionProjector proj(b.view);
    for (const CorrectionSceneShot& s : b.scene.shots) {
        for (CanvasPoint p : {proj(s.e1, s.u1, s.n1), proj(s.e2, s.u2, s.n2)}) {
            EXPECT_GT(p.x, 0);
            EXPECT_LT(p.x, b.view.width);
            EXPECT_GT(p.y, 0);
            EXPECT_LT(p.y, b.view.height);
        }
    }
    CorrectionScene empty;
    CorrectionViewState v;
    EXPECT_FALSE(FitCorrectionView(empty, v));
    EXPECT_EQ(v.zoom, 100);
}

TEST(CorrectionView, PictureDrawsEachMisclosureOnceAndFastMoveOnlyLegs) {
    ViewBench b;
    b.view.tilt = -90;
    FitCorrectionView(b.scene, b.view);
    b.ws.correction.izbrane = "10000";
    RecordingCanvas full;
    DrawCorrectionView(b.ws, b.view, b.scene, full);
    int links = 0, dotted = 0;
    for (const CanvasOp* op : full.OfKind(CanvasOp::Kind::Line)) {
        if (op->pen.colour == Rgb{255, 0, 0} && op->pen.style == LineStyle::Dot) ++links;
        if (op->pen.colour == Rgb{0, 0, 255} && op->pen.style == LineStyle::Dot) ++dotted;
    }
    // The walk closes the loop at D: C-D's to-end misses the from-ends of D-A and D-E. Each link is
    // drawn once, although both shots list it.
    EXPECT_EQ(links, 2);
    EXPECT_EQ(dotted, 1); // the selected shot
    EXPECT_GE(full.OfKind(CanvasOp::Kind::Text).size(), 3u + 5u); // ruler, two compass values, names
    RecordingCanvas fast;
    b.view.dragButton = 1;
    b.view.ravnilo = b.view.kompas = false;
    DrawCorrectionView(b.ws, b.view, b.scene, fast);
    EXPECT_EQ(fast.ops().size(), 5u); // one leg per shot and nothing else
    EXPECT_EQ(fast.OfKind(CanvasOp::Kind::Line).size(), 5u);
}

// A scene knows the objects it was built from; a scene older than the objects (one closed, one cut
// shorter) draws nothing of what is gone.
TEST(CorrectionView, SceneOlderThanTheObjectsIsNoticedAndDrawsOnlyWhatExists) {
    ViewBench b;
    EXPECT_TRUE(CorrectionSceneCurrent(b.ws, b.scene));
    b.obj().SetShotCount(3);
    EXPECT_FALSE(CorrectionSceneCurrent(b.ws, b.scene));
    RecordingCanvas stale;
    DrawCorrectionView(b.ws, b.view, b.scene, stale);
    for (const CanvasOp* op : stale.OfKind(CanvasOp::Kind::Text)) EXPECT_NE(op->text, "E");
    b.ws.store.RemoveObject(1);
    EXPECT_FALSE(CorrectionSceneCurrent(b.ws, b.scene));
    RecordingCanvas gone;
    DrawCorrectionView(b.ws, b.view, b.scene, gone);
    BuildCorrectionScene(b.ws, b.scene);
    EXPECT_TRUE(CorrectionSceneCurrent(b.ws, b.scene));
    EXPECT_TRUE(b.scene.shots.empty());
}

TEST(CorrectionView, RectangleBorderIsOutside) {
    ViewBench b;
    b.view.tilt = -90;
    const CorrectionProjector proj(b.view);
    const CorrectionSceneShot& s = b.scene.shots[4]; // D-E
    const CanvasPoint e = proj(s.e2, s.u2, s.n2);
    // E exactly on the left border: not caught; just inside: caught.
    ApplyRectangleSelection(b.ws, b.view, b.scene, {e.x, e.y - 10, 20, 20}, true, CorrectionSelectMode::kPoints);
    EXPECT_EQ(b.ws.correction.izbraneta[4], '0');
    const std::string readout =
        ApplyRectangleSelection(b.ws, b.view, b.scene, {e.x - 1, e.y - 10, 20, 20}, true, CorrectionSelectMode::kPoints);
    EXPECT_EQ(b.ws.correction.izbraneta[4], 'i');
    EXPECT_EQ(readout, "###");
}

TEST(CorrectionWindow, PointCommandsCheckTheSelection) {
    ViewBench b;
    CorrectionSelection& sel = b.ws.correction;
    EXPECT_EQ(PrepareNewCoordinates(b.ws), "Nobena točka ni izbrana. Najprej izberite točko.");
    EXPECT_EQ(PrepareMoveToTarget(b.ws), "Tarčna točka ni izbrana!");
    // C through both of its ends counts as one point.
    sel.izbraneta[1] = 'i';
    sel.izbraneto[2] = 'i';
    EXPECT_EQ(PrepareNewCoordinates(b.ws), "");
    EXPECT_EQ(sel.korek.tocka, "C");
    EXPECT_DOUBLE_EQ(sel.korek.relative[0], b.obj().shot(2).endx2);
    EXPECT_EQ(PrepareAverage(b.ws), "Izbrani morata biti vsaj 2 točki.");
    // A and its misclosed other end (D-A's to-end) are two points; E makes a third.
    sel.izbraneta[4] = 'i';
    EXPECT_EQ(PrepareNewCoordinates(b.ws), "Izbranih je več točk. Izberite le eno točko.");
    EXPECT_EQ(PrepareAverage(b.ws), "");
    sel.glavaq = 1, sel.glavaw = 1;
    EXPECT_EQ(PrepareMoveToTarget(b.ws), "");
    // The move completes the selection through coinciding ends: D-E's from-end lies on D-A's from-end;
    // C-D's to-end, held apart by the misclosure, is not taken.
    sel.izbraneto.assign(5, '0'), sel.izbraneta.assign(5, '0');
    sel.izbraneto[3] = 'i';
    EXPECT_EQ(PrepareMoveToTarget(b.ws), "");
    EXPECT_EQ(sel.izbraneto[4], 'i');
    EXPECT_EQ(sel.izbraneta[2], '0');
}

TEST(CorrectionWindow, TypedValues) {
    EXPECT_EQ(WholeObjectValue("0,5", 0), std::optional<std::string>("0.5"));
    EXPECT_EQ(WholeObjectValue("400", 0), std::optional<std::string>("400"));
    EXPECT_EQ(WholeObjectValue("0", 0), std::nullopt);
    EXPECT_EQ(WholeObjectValue("  ", 0), std::nullopt);
    EXPECT_EQ(WholeObjectValue("abc", 1), std::nullopt);
    EXPECT_EQ(WholeObjectValue("1", 1), std::nullopt);
    EXPECT_EQ(WholeObjectValue("1,05", 1), std::optional<std::string>("1.05"));
    EXPECT_EQ(PercentValue(" 75 "), std::optional<std::string>("75"));
    EXPECT_EQ(PercentValue("100"), std::optional<std::string>("100"));
    EXPECT_EQ(PercentValue("150"), std::nullopt);
    EXPECT_EQ(PercentValue("-5"), std::nullopt);
    EXPECT_EQ(PositiveSetting("2,5"), std::optional<double>(2));
    EXPECT_EQ(PositiveSetting("0"), std::nullopt);
    EXPECT_EQ(PositiveSetting("400"), std::optional<double>(400));
    // A number typed with blanks inside is the number they stand in, and is kept without them.
    EXPECT_EQ(WholeObjectValue("1 0,5", 0), std::optional<std::string>("10.5"));
    EXPECT_EQ(WholeObjectValue("- 1 5", 0), std::optional<std::string>("-15"));
    EXPECT_EQ(WholeObjectValue("1 0", 10), std::nullopt);
    EXPECT_EQ(PercentValue(" 7 5 "), std::optional<std::string>("75"));
    EXPECT_EQ(PercentValue("1 50"), std::nullopt);
    EXPECT_EQ(PositiveSetting("1 2"), std::optional<double>(12));
    // So is a number as documents print it: digit groups apart by a no-break space (U+00A0) or a
    // narrow no-break space (U+202F), the minus sign (U+2212) or an en dash (U+2013) in front; it is
    // kept as it would be typed plainly.
    EXPECT_EQ(WholeObjectValue("\u22121\u00A05", 0), std::optional<std::string>("-15"));
    EXPECT_EQ(WholeObjectValue("\u2212 1 5", 0), WholeObjectValue("- 1 5", 0));
    EXPECT_EQ(WholeObjectValue("\u20131\u202F5", 0), std::optional<std::string>("-15"));
    EXPECT_EQ(WholeObjectValue("1\u202F0,5", 0), std::optional<std::string>("10.5"));
    EXPECT_EQ(WholeObjectValue("\u00A01\u00A00", 10), std::nullopt);
    EXPECT_EQ(PercentValue("7\u00A05"), std::optional<std::string>("75"));
    EXPECT_EQ(PercentValue("\u22125"), std::nullopt);
    EXPECT_EQ(PositiveSetting("1\u202F2"), std::optional<double>(12));
    EXPECT_EQ(PositiveSetting("\u22121\u00A02"), std::nullopt);
}

} // namespace
} // namespace vl::testing
