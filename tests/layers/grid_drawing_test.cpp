#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "layers/grid_drawing.h"
#include "views/output/recording_canvas.h"
#include "views/plan/plan_view.h"
#include "views/profile/profile_view.h"

namespace vl::layers {
namespace {

using Kind = CanvasOp::Kind;

// A snapshot of rows x cols nodes with the given heights (row by row, row 1 first) and stops.
GridSnapshot Grid(int rows, int cols, double x1, double x2, double y1, double y2,
                  const std::vector<double>& h, std::vector<std::uint32_t> stops = {0xFF0000, 0x0000FF}) {
    GridSnapshot g;
    g.rows = rows;
    g.cols = cols;
    g.x1 = x1;
    g.x2 = x2;
    g.y1 = y1;
    g.y2 = y2;
    g.gridheight.assign(static_cast<std::size_t>((rows + 1) * (cols + 1)), 0.f);
    double lo = 2e9, hi = -2e9;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            const double v = h[static_cast<std::size_t>((r - 1) * cols + c - 1)];
            g.gridheight[static_cast<std::size_t>(r * (cols + 1) + c)] = static_cast<float>(v);
            if (v != kEmptyNode) lo = std::min(lo, v), hi = std::max(hi, v);
        }
    g.ranges.gggmin = g.ranges.gmin = g.ranges.ggmin = lo;
    g.ranges.gggmax = g.ranges.gmax = g.ranges.ggmax = hi;
    g.gridstoplast = static_cast<int>(stops.size()) - 1;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const GridColour c = BaseColour(stops[i]);
        g.gridstopred.push_back(static_cast<int>(c.r));
        g.gridstopgreen.push_back(static_cast<int>(c.g));
        g.gridstopblue.push_back(static_cast<int>(c.b));
    }
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const bool last = i + 1 == stops.size();
        g.gridstepred.push_back(last ? 0 : g.gridstopred[i + 1] - g.gridstopred[i]);
        g.gridstepgreen.push_back(last ? 0 : g.gridstopgreen[i + 1] - g.gridstopgreen[i]);
        g.gridstepblue.push_back(last ? 0 : g.gridstopblue[i + 1] - g.gridstopblue[i]);
    }
    return g;
}

// Plan at zoom 100 about (0, 0), view centre (6000, 4500), no rotation: x = 6000 + 100 e, y = 4500 - 100 n.
GridProjection Plan(double obrat = 0) {
    return PlanGridProjection(100, obrat, 0, 0, 0, 0, 6000, 4500);
}

TEST(GridColours, StopColourAndTargetForms) {
    // Two stops blue and red, heights 100..140, mean 120: t = 20 / 40.1.
    GridSnapshot g = Grid(1, 2, 0, 10, 0, 0, {100, 140}, {0xFF0000, 0x0000FF});
    const GridColour c = StopColour(g, 120, 100);
    EXPECT_NEAR(c.r, 127.182, 1e-3);
    EXPECT_NEAR(c.b, 127.818, 1e-3);
    EXPECT_EQ(RoundedColour(c), (Rgb{127, 0, 128}));
    EXPECT_EQ(TruncatedColour(c), (Rgb{127, 0, 127}));
    // Halves go to the even neighbour on the window, down in the SVG.
    EXPECT_EQ(RoundedColour({127.5, 126.5, 0}), (Rgb{128, 126, 0}));
    EXPECT_EQ(TruncatedColour({127.5, 126.5, 0}), (Rgb{127, 126, 0}));
    // The stop index never leaves its table, also for heights outside the range or not finite.
    EXPECT_EQ(RoundedColour(StopColour(g, 1e9, 100)), (Rgb{255, 0, 0}));
    EXPECT_EQ(RoundedColour(StopColour(g, -1e9, 100)), (Rgb{0, 0, 255}));
    EXPECT_EQ(RoundedColour(StopColour(g, NAN, 100)), (Rgb{0, 0, 255}));
    // A single stop colours everything alike.
    GridSnapshot one = Grid(1, 2, 0, 10, 0, 0, {100, 140}, {0x336699});
    EXPECT_EQ(RoundedColour(StopColour(one, 139, 100)), (Rgb{0x99, 0x66, 0x33}));
}

TEST(GridColours, SlopeShading) {
    const GridColour base{200, 100, 50};
    struct Case {
        double s, d;
        GridColour want;
    } cases[] = {
        {1000, 1000, {100, 50, 25}},          // falling: darker by d / (d + s)
        {-1000, 1000, {227.5, 177.5, 152.5}}, // rising: towards white by |s| / (|s| + d)
        {0, 1000, {200, 100, 50}},            // level
        {0, 0, {200, 100, 50}},               // level and no length: unshaded, not NaN
        {5, 0, {0, 0, 0}},                    // vertical falling: black
        {-5, 0, {255, 255, 255}},             // vertical rising: white
    };
    for (const Case& k : cases) {
        const GridColour c = ShadeBySlope(base, k.s, k.d);
        EXPECT_NEAR(c.r, k.want.r, 1e-9) << k.s << " " << k.d;
        EXPECT_NEAR(c.g, k.want.g, 1e-9);
        EXPECT_NEAR(c.b, k.want.b, 1e-9);
    }
    EXPECT_EQ(RoundedColour(ShadeBySlope(base, -1000, 1000)), (Rgb{228, 178, 152}));
}

TEST(GridProjection, PlanAgreesWithTheSurveyProjection) {
    for (double obrat : {0.0, 30.0, 90.0, 211.5}) {
        PlanViewState v;
        v.zoom = 37;
        v.obrat = obrat;
        v.dx = 3;
        v.dy = -2;
        const PlanProjection survey(v, 6000, 4500);
        const GridProjection grid = PlanGridProjection(37, obrat, 3, -2, 1000, 2000, 6000, 4500);
        // Survey coordinates are relative to the centre: u east, v south.
        const CanvasPoint a = survey.ToTwips(1012.5 - 1000, 2000 - 1990.25);
        const CanvasPoint b = grid(1012.5, 1990.25, 555);
        EXPECT_NEAR(a.x, b.x, 1e-6) << obrat;
        EXPECT_NEAR(a.y, b.y, 1e-6) << obrat;
    }
    // The profile looks level at tilt 0 (heights up the screen), and from above at tilt -90.
    const GridProjection level = ProfileGridProjection(100, 0, 0, 0, 0, 0, 0, 0, 6000, 4500);
    EXPECT_NEAR(level(3, 7, 2).x, 6300, 1e-9);
    EXPECT_NEAR(level(3, 7, 2).y, 4300, 1e-9);
    const GridProjection above = ProfileGridProjection(100, 0, -90, 0, 0, 0, 0, 0, 6000, 4500);
    EXPECT_NEAR(above(3, 7, 2).y, 4500 - 700, 1e-9);
}

std::vector<GridOutput> WindowAndPrinter(RecordingCanvas& w, RecordingCanvas& p) {
    return {{&w, GridTarget::Window, 15, 15}, {&p, GridTarget::Printer, 15, 15}};
}

TEST(GridPlan, WireFrameFamiliesColoursAndHoles) {
    // 3 x 3 nodes, 10 units apart, rising eastwards by 10 per column.
    GridSnapshot g = Grid(3, 3, 0, 20, 20, 0, {100, 110, 120, 100, 110, 120, 100, 110, 120});
    GridDisplayOptions opt;
    opt.colouring = 0;
    opt.colour = 0x3264C8; // red 200, green 100, blue 50
    RecordingCanvas w, p;
    const auto outs = WindowAndPrinter(w, p);
    DrawGridPlan(g, opt, Plan(), 100, false, outs);
    auto lines = w.OfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 12u);
    // Column lines first, walking south from row 1, in the fixed grey; then row lines in the base colour.
    EXPECT_EQ(lines[0]->points[0], (CanvasPoint{6000, 2505}));
    EXPECT_EQ(lines[0]->points[1], (CanvasPoint{6000, 3495}));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)]->pen.colour, (Rgb{100, 100, 100}));
    for (int i = 6; i < 12; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)]->pen.colour, (Rgb{200, 100, 50}));
    // The printer: black column lines of one printer pixel, row lines of two.
    auto plines = p.OfKind(Kind::Line);
    ASSERT_EQ(plines.size(), 12u);
    EXPECT_EQ(plines[0]->pen.colour, (Rgb{0, 0, 0}));
    EXPECT_NEAR(plines[0]->pen.width, 2.4 / 15, 1e-12);
    EXPECT_NEAR(plines[6]->pen.width, 2 * 2.4 / 15, 1e-12);
    // The page takes the unrounded twips.
    EXPECT_EQ(plines[0]->points[0], (CanvasPoint{6000, 2500}));

    // By slope: every row line rises from column c to c + 1, so it is lighter than the base colour.
    opt.colouring = 2;
    opt.contrast = 100;
    w.Clear();
    DrawGridPlan(g, opt, Plan(), 100, false, {outs.data(), 1});
    lines = w.OfKind(Kind::Line);
    // s = 100 x (100 - 110) = -1000, d = 10: q = 1000 / 1010.
    const double q = 1000.0 / 1010;
    EXPECT_EQ(lines[6]->pen.colour, RoundedColour({200 + q * 55, 100 + q * 155, 50 + q * 205}));

    // One empty node inside removes exactly four segments; the rotation moves them but keeps colours.
    g.gridheight[static_cast<std::size_t>(2 * 4 + 2)] = kEmptyNode;
    opt.colouring = 0;
    w.Clear();
    DrawGridPlan(g, opt, Plan(73), 100, false, {outs.data(), 1});
    EXPECT_EQ(w.OfKind(Kind::Line).size(), 8u);
    EXPECT_EQ(w.OfKind(Kind::Line).back()->pen.colour, (Rgb{200, 100, 50}));
}

TEST(GridPlan, FacesOrderColourEdgesAndHoles) {
    // 2 x 3 nodes: two faces; corner 1 higher than corner 2 in the first, level in the second.
    GridSnapshot g = Grid(2, 3, 0, 20, 10, 0, {110, 100, 100, 110, 100, 100});
    GridDisplayOptions opt;
    opt.form = 1;
    opt.colouring = 2;
    opt.contrast = 4; // faces take half: 2
    opt.colour = 0x3264C8;
    RecordingCanvas w, p;
    const auto outs = WindowAndPrinter(w, p);
    DrawGridPlan(g, opt, Plan(), 100, false, outs);
    auto faces = w.OfKind(Kind::Polygon);
    ASSERT_EQ(faces.size(), 2u);
    // Corners 1..4 of cell (1, 1): (0,10) (10,10) (10,0) (0,0).
    EXPECT_EQ(faces[0]->points.size(), 4u);
    EXPECT_EQ(faces[0]->points[0], (CanvasPoint{6000, 3495}));
    EXPECT_EQ(faces[0]->points[2], (CanvasPoint{7005, 4500}));
    // Falling first edge: d / (d + C h) = 10 / (10 + 2 x 10) = 1/3.
    EXPECT_EQ(faces[0]->fill.colour, RoundedColour({200.0 / 3, 100.0 / 3, 50.0 / 3}));
    EXPECT_TRUE(faces[0]->fill.solid);
    // No edges: the plan's faces tile on whole pixels, so the window draws no outline at all.
    EXPECT_EQ(faces[0]->pen.style, LineStyle::None);
    EXPECT_EQ(faces[1]->fill.colour, (Rgb{200, 100, 50}));
    // With edges: grey on the window, black on the printer.
    opt.edges = true;
    w.Clear();
    p.Clear();
    DrawGridPlan(g, opt, Plan(), 100, false, outs);
    EXPECT_EQ(w.OfKind(Kind::Polygon)[0]->pen.colour, (Rgb{100, 100, 100}));
    EXPECT_EQ(p.OfKind(Kind::Polygon)[0]->pen.colour, (Rgb{0, 0, 0}));
    // An empty corner removes its face only.
    g.gridheight[static_cast<std::size_t>(1 * 4 + 1)] = kEmptyNode;
    w.Clear();
    DrawGridPlan(g, opt, Plan(), 100, false, {outs.data(), 1});
    EXPECT_EQ(w.OfKind(Kind::Polygon).size(), 1u);
    // A face with a corner beyond the guard is missing on every target.
    w.Clear();
    p.Clear();
    DrawGridPlan(g, opt, PlanGridProjection(100, 0, 1950, 0, 0, 0, 6000, 4500), 100, false, outs);
    EXPECT_TRUE(w.OfKind(Kind::Polygon).empty());
    EXPECT_TRUE(p.OfKind(Kind::Polygon).empty());
}

TEST(GridPlan, FastOutlineZoomZeroAndBrokenSnapshots) {
    GridSnapshot g = Grid(3, 3, 0, 20, 20, 0, std::vector<double>(9, 100));
    GridDisplayOptions opt;
    RecordingCanvas w, p;
    const auto outs = WindowAndPrinter(w, p);
    DrawGridPlan(g, opt, Plan(), 100, true, outs);
    auto lines = w.OfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 4u);
    for (auto* l : lines) EXPECT_EQ(l->pen.colour, (Rgb{0, 0, 0}));
    EXPECT_TRUE(p.ops().empty()); // the outline is for the screen only
    w.Clear();
    DrawGridPlan(g, opt, Plan(), 0, false, outs);
    EXPECT_TRUE(w.ops().empty());
    // A single node row has no spacing; a snapshot whose arrays are short is not read at all.
    GridSnapshot row = Grid(1, 3, 0, 20, 0, 0, {1, 2, 3});
    DrawGridPlan(row, opt, Plan(), 100, false, outs);
    GridSnapshot bad = g;
    bad.gridheight.resize(3);
    DrawGridPlan(bad, opt, Plan(), 100, false, outs);
    bad = g;
    bad.gridstepblue.clear();
    opt.colouring = 1;
    DrawGridPlan(bad, opt, Plan(), 100, false, outs);
    EXPECT_TRUE(w.ops().empty());
}

TEST(GridPlan, WindowLeavesOutWhatLiesBesideIt) {
    // Node columns at x 6000, 7000, 8000 twips; a window 6500 twips wide shows only the first column
    // and the segments and faces that reach into it; the page gets everything.
    GridSnapshot g = Grid(3, 3, 0, 20, 20, 0, std::vector<double>(9, 100));
    GridDisplayOptions opt;
    for (int form : {0, 1}) {
        opt.form = form;
        RecordingCanvas w, p;
        const GridOutput out[] = {{&w, GridTarget::Window, 15, 15, 6500, 9000},
                                  {&p, GridTarget::Printer, 15, 15}};
        DrawGridPlan(g, opt, Plan(), 100, false, out);
        const Kind kind = form == 0 ? Kind::Line : Kind::Polygon;
        EXPECT_EQ(p.OfKind(kind).size(), form == 0 ? 12u : 4u);
        EXPECT_EQ(w.OfKind(kind).size(), form == 0 ? 5u : 2u); // two column lines, three row segments
        for (const auto* op : w.OfKind(kind)) EXPECT_LT(op->points[0].x, 6500 + 15);
    }
}

TEST(GridProfile, FaceOrderFollowsTheRotation) {
    GridSnapshot g = Grid(3, 3, 0, 20, 20, 0, std::vector<double>(9, 100));
    GridDisplayOptions opt;
    opt.form = 1;
    // Corner 1 (east, north) of the four faces in the order painted, far side first: columns are
    // the outer loop, rows the inner; the tilt does not enter.
    using Seq = std::array<std::pair<double, double>, 4>;
    const Seq up{{{0, 20}, {0, 10}, {10, 20}, {10, 10}}};       // columns and rows ascending
    const Seq rowsDown{{{0, 10}, {0, 20}, {10, 10}, {10, 20}}}; // columns ascending, rows descending
    const Seq down{{{10, 10}, {10, 20}, {0, 10}, {0, 20}}};     // both descending
    const Seq colsDown{{{10, 20}, {10, 10}, {0, 20}, {0, 10}}}; // columns descending, rows ascending
    struct Case {
        double obrat, tilt;
        const Seq& order;
    } cases[] = {{0, -30, up},         {45, 20, up},         {90, -30, up},       {90.5, -30, rowsDown},
                 {135, 60, rowsDown},  {180, -30, rowsDown}, {181, 0, down},      {270, -30, down},
                 {271, -90, colsDown}, {300, 30, colsDown},  {360, -30, colsDown}};
    for (const Case& k : cases) {
        RecordingCanvas page;
        const GridOutput out[] = {{&page, GridTarget::Printer, 15, 15}};
        DrawGridProfile(g, opt, Plan(), 100, k.obrat, k.tilt, false, out);
        auto faces = page.OfKind(Kind::Polygon);
        ASSERT_EQ(faces.size(), 4u) << k.obrat;
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(faces[i]->points[0],
                      (CanvasPoint{6000 + 100 * k.order[i].first, 4500 - 100 * k.order[i].second}))
                << "obrat " << k.obrat << ", face " << i;
    }
}

TEST(GridProjection, ProfileAgreesWithTheSurveyProjection) {
    for (double obrat : {0.0, 30.0, 90.0, 211.5, 333.0})
        for (double tilt : {-90.0, -30.0, 0.0, 45.0, 90.0}) {
            PlanViewState v;
            v.zoom = 37;
            v.obrat = obrat;
            v.dx = 3;
            v.dy = -2;
            const PlanProjection survey = ProfileProjection(v, tilt, 6000, 4500);
            const GridProjection grid =
                ProfileGridProjection(37, obrat, tilt, 3, -2, 1000, 300, 2000, 6000, 4500);
            // Survey coordinates are relative to the centre: u east, v south, h down.
            const CanvasPoint a = survey.ToTwips(1012.5 - 1000, 2000 - 1990.25, 300 - 255.5);
            const CanvasPoint b = grid(1012.5, 1990.25, 255.5);
            EXPECT_NEAR(a.x, b.x, 1e-6) << obrat << " " << tilt;
            EXPECT_NEAR(a.y, b.y, 1e-6) << obrat << " " << tilt;
        }
}

TEST(GridProfile, OutlineThroughTheCornerHeights) {
    GridSnapshot g = Grid(3, 3, 0, 20, 20, 0, {kEmptyNode, 100, 100, 100, 50, 100, 100, 100, 100});
    g.ranges.gggmin = 50;
    GridDisplayOptions opt;
    const GridProjection level = ProfileGridProjection(100, 0, 0, 0, 0, 0, 0, 0, 6000, 4500);
    RecordingCanvas w;
    const GridOutput out[] = {{&w, GridTarget::Window, 1, 1}};
    DrawGridProfile(g, opt, level, 100, 0, 10, true, out);
    auto lines = w.OfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->pen.width, 2);                         // tilted up at the survey: two pixels
    EXPECT_NEAR(lines[0]->points[0].y, 4500 - 100 * 50, 1e-6); // the empty corner at the lowest height
    EXPECT_NEAR(lines[0]->points[1].y, 4500 - 100 * 100, 1e-6);
    w.Clear();
    DrawGridProfile(g, opt, level, 100, 0, 0, true, out);
    EXPECT_EQ(w.OfKind(Kind::Line)[0]->pen.width, 1);
}

TEST(GroundLine, BilinearHeights) {
    // 3 x 3 nodes from (0, 0) to (20, 20); row 1 at north 0.
    GridSnapshot g = Grid(3, 3, 0, 20, 0, 20, {100, 110, 120, 100, 120, 140, 90, 90, 90});
    struct Case {
        double e, n;
        bool ok;
        double h;
    } cases[] = {
        {5, 5, true, 107.5}, // 105 on row 1, 110 on row 2
        {20, 0, true, 120},  // last column: no interpolation along the row
        {20, 20, true, 90},  // far corner
        {10, 20, true, 90},  // last row alone
        {-0.1, 5, false, 0}, // outside
        {5, 20.5, false, 0},
    };
    for (const Case& k : cases) {
        double h = 0;
        EXPECT_EQ(GroundHeight(g, k.e, k.n, h), k.ok) << k.e << "," << k.n;
        if (k.ok) {
            EXPECT_NEAR(h, k.h, 1e-9) << k.e << "," << k.n;
        }
    }
    // An empty node used at an end drops the point.
    g.gridheight[static_cast<std::size_t>(2 * 4 + 2)] = kEmptyNode;
    double h = 0;
    EXPECT_FALSE(GroundHeight(g, 5, 5, h));
    EXPECT_TRUE(GroundHeight(g, 20, 0, h));
    // A single node column takes every east to column 1.
    GridSnapshot col = Grid(2, 1, 7, 7, 0, 10, {50, 60});
    EXPECT_TRUE(GroundHeight(col, 123, 5, h));
    EXPECT_NEAR(h, 55, 1e-9);
}

TEST(GroundLine, LinesFacesAndHighlight) {
    GridSnapshot g = Grid(2, 2, 0, 10, 0, 10, {100, 110, 100, 110});
    GridDisplayOptions opt;
    opt.colour = 0x3264C8;
    const GroundView view{100, 0, 4500}; // y = 4500 - 100 h
    std::vector<GroundShotEnds> shots(3);
    shots[0] = {1000, 2000, 0, 0, 10, 0, false};
    shots[1] = {2000, 3000, 10, 0, 10, 10, true};
    shots[2] = {3000, 4000, 10, 10, 30, 10, false}; // to-end outside the extent: no ground
    RecordingCanvas w, p;
    const auto outs = WindowAndPrinter(w, p);
    DrawGround(g, opt, view, shots, true, outs);
    auto lines = w.OfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 3u); // two shots, then the highlight
    EXPECT_EQ(lines[0]->points[0], (CanvasPoint{1005, -5505}));
    EXPECT_EQ(lines[0]->pen.colour, (Rgb{200, 100, 50}));
    EXPECT_EQ(lines[2]->pen.colour, (Rgb{255, 255, 0}));
    EXPECT_EQ(lines[2]->points[0], lines[1]->points[0]);
    EXPECT_EQ(p.OfKind(Kind::Line).size(), 3u);
    // Without the highlight item, no yellow.
    w.Clear();
    DrawGround(g, opt, view, shots, false, {outs.data(), 1});
    EXPECT_EQ(w.OfKind(Kind::Line).size(), 2u);
    // By slope on the screen: the first shot climbs 10 units = 1000 twips over 1000 twips: half.
    opt.colouring = 2;
    opt.contrast = 1;
    w.Clear();
    DrawGround(g, opt, view, shots, false, {outs.data(), 1});
    EXPECT_EQ(w.OfKind(Kind::Line)[0]->pen.colour, (Rgb{100, 50, 25}));
    // Faces: five points down to the lowest node height, with edges in grey.
    opt.form = 1;
    opt.colouring = 0;
    opt.edges = true;
    w.Clear();
    DrawGround(g, opt, view, shots, true, {outs.data(), 1});
    auto faces = w.OfKind(Kind::Polygon);
    ASSERT_EQ(faces.size(), 2u);
    ASSERT_EQ(faces[0]->points.size(), 5u);
    EXPECT_EQ(faces[0]->points[2], (CanvasPoint{1995, -5505})); // base level 4500 - 100 x 100 = -5500
    EXPECT_EQ(faces[0]->points[4], faces[0]->points[0]);
    EXPECT_EQ(faces[0]->pen.colour, (Rgb{100, 100, 100}));
    EXPECT_EQ(w.OfKind(Kind::Line).size(), 1u); // the highlight over the faces
    // The base level stays within the guard at any zoom.
    w.Clear();
    const GroundView deep{1e9, 110, 4500};
    std::vector<GroundShotEnds> one{{1000, 2000, 10, 0, 10, 0, false}};
    DrawGround(g, opt, deep, one, false, {outs.data(), 1});
    ASSERT_EQ(w.OfKind(Kind::Polygon).size(), 1u);
    for (const CanvasOp& op : w.ops())
        for (const CanvasPoint& pt : op.points) EXPECT_LE(std::fabs(pt.y), kGridGuard + 15);
}

} // namespace
} // namespace vl::layers
