// The profile on a recording canvas: projection at four directions and two tilts, depth order,
// colouring by the profile's ranges, passage walls, ruler and the view-orientation indicator.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>

#include "core/compute/walls.h"
#include "core/files/output_sink.h"
#include "core/workspace.h"
#include "state/graphic_settings.h"
#include "views/output/recording_canvas.h"
#include "views/plan/plan_export.h"
#include "views/plan/plan_fixture.h"
#include "views/plan/plan_style.h"
#include "views/profile/profile_export.h"
#include "views/profile/profile_view.h"

namespace vl {
namespace {

using plantest::AddObject;

constexpr double kPi = 3.14159265358979;

// One object around the origin: legs east, north, up and one going everywhere.
int Star(Workspace& ws) {
    return AddObject(ws, "STAR",
                     {{"A", "B", 0, 0, 0, 10, 0, 0},
                      {"A", "C", 0, 0, 0, 0, 0, 5},
                      {"A", "D", 0, 0, 0, 0, 3, 0},
                      {"D", "E", 0, 3, 0, 4, -2, 7}});
}

PlanViewState View() {
    PlanViewState v = plantest::View();
    v.zoom = 1;
    return v;
}

TEST(ProfileProjection, FourDirectionsAndTwoTilts) {
    Workspace ws;
    Star(ws);
    PlanScene scene;
    BuildSceneFrame(ws, scene);
    ASSERT_EQ(scene.centrex, 0);
    // The point east 4, up -2, north 7 turned into the viewer's frame: obrat turns the view so that
    // the viewer looks towards bearing 360 - obrat (at 90 from the east towards the west).
    struct Case {
        double obrat, tilt;
    };
    const Case cases[] = {{0, 0}, {90, 0}, {180, 0}, {270, 0}, {0, 30}, {90, 30}, {180, -45}, {270, -45}};
    for (const Case& c : cases) {
        PlanViewState v = View();
        v.obrat = c.obrat;
        PlanMapper m;
        m.scene = &scene;
        m.proj = ProfileProjection(v, c.tilt, 0, 0);
        const double E = 4, U = -2, N = 7;
        // Right-hand axis of the viewer in the level (east at obrat 0, then turning with -obrat) and
        // the horizontal viewing axis (north at obrat 0).
        const double r = c.obrat * kPi / 180, t = c.tilt * kPi / 180;
        const double across = E * std::cos(r) + N * std::sin(r);
        const double along = N * std::cos(r) - E * std::sin(r);
        // Tilt up by t: the view axis rises, so the screen's up direction leans back.
        const double up = U * std::cos(t) - along * std::sin(t);
        const double depth = along * std::cos(t) + U * std::sin(t);
        const CanvasPoint p = m.Project(1, E, U, N);
        EXPECT_NEAR(p.x, across, 1e-9) << c.obrat << " " << c.tilt;
        EXPECT_NEAR(-p.y, up, 1e-9) << c.obrat << " " << c.tilt;
        EXPECT_NEAR(ProfileDepth(scene, v, c.tilt, 1, E, U, N), depth, 1e-9) << c.obrat << " " << c.tilt;
    }
    // The plain cases by hand: looking north east runs right; at 90 the view looks west.
    PlanViewState v = View();
    PlanMapper m;
    m.scene = &scene;
    m.proj = ProfileProjection(v, 0, 0, 0);
    EXPECT_NEAR(m.Project(1, 10, 0, 0).x, 10, 1e-12);
    EXPECT_NEAR(m.Project(1, 0, 3, 0).y, -3, 1e-12);
    EXPECT_NEAR(ProfileDepth(scene, v, 0, 1, 0, 0, 5), 5, 1e-12);
    v.obrat = 90;
    m.proj = ProfileProjection(v, 0, 0, 0);
    EXPECT_NEAR(m.Project(1, 0, 0, 5).x, 5, 1e-12);                  // north on the right
    EXPECT_NEAR(ProfileDepth(scene, v, 0, 1, 10, 0, 0), -10, 1e-12); // east is near
    // Tilt 90 looks straight up; -90 straight down (north up on the screen, as the plan).
    v.obrat = 0;
    m.proj = ProfileProjection(v, -90, 0, 0);
    EXPECT_NEAR(m.Project(1, 0, 0, 5).y, -5, 1e-9);
    EXPECT_NEAR(ProfileDepth(scene, v, -90, 1, 0, 3, 0), -3, 1e-9); // higher is nearer from above
}

TEST(ProfileRotation, BroughtIntoRangeByWholeTurns) {
    const std::pair<double, double> cases[] = {{0, 0},    {360, 360}, {361, 1},    {720, 360}, {725, 5},
                                               {-1, 359}, {-360, 0},  {-370, 350}, {1e6, 280}, {37.5, 37.5}};
    for (const auto& [in, out] : cases) EXPECT_NEAR(NormaliseRotation(in), out, 1e-6) << in;
}

std::vector<DrawOrderRecord> Order(const PlanScene& s) {
    std::vector<DrawOrderRecord> r;
    for (const PlanItem& it : s.items) r.push_back(it.record);
    return r;
}

TEST(ProfileDrawOrder, FarthestFirstOnExactDepth) {
    Workspace ws;
    // Midpoints at depth 0.7, 0.4, -0.4, 5 and 2 (north of the centre, which is the fixed station).
    AddObject(ws, "O",
              {{"a", "b", 0, 0, 0.7, 1, 0, 0.7},
               {"b", "c", 0, 0, 0.4, 1, 0, 0.4},
               {"c", "d", 0, 0, -0.4, 1, 0, -0.4},
               {"d", "e", 0, 0, 4, 0, 0, 6},
               {"e", "f", 0, 0, 2, 0, 0, 2}});
    PlanViewState v = View();
    PlanScene scene;
    ASSERT_TRUE(ActivateProfile(ws, v, 0, scene));
    const std::vector<DrawOrderRecord> want = {{1, 4}, {1, 5}, {1, 1}, {1, 2}, {1, 3}};
    EXPECT_EQ(Order(scene), want);
    EXPECT_NEAR(scene.distmin, -0.4, 1e-12);
    EXPECT_NEAR(scene.distmax, 6, 1e-12);
    EXPECT_TRUE(scene.nearestFirst);

    // Turned to look south (obrat 180) the order reverses; the geometry is not rebuilt.
    const PlanItem before = scene.items.front();
    v.obrat = 180;
    SortProfileDrawOrder(ws, v, 0, scene);
    const std::vector<DrawOrderRecord> back = {{1, 3}, {1, 2}, {1, 1}, {1, 5}, {1, 4}};
    EXPECT_EQ(Order(scene), back);
    EXPECT_EQ(scene.items.back().u1, before.u1);

    // Equal depths keep object and shot order; a hidden shot (status 1) goes with the switches.
    ws.store.object(1).shotstatus[2] = '1';
    v.checks.stikala = true;
    BuildProfileItems(ws, v, 0, scene);
    EXPECT_EQ(scene.items.size(), 4u);
    v.checks.stikala = false;
    BuildProfileItems(ws, v, 0, scene);
    EXPECT_EQ(scene.items.size(), 5u);

    // Nothing checked: no record, the empty range.
    ws.store.object(1).drawobject = false;
    BuildSceneFrame(ws, scene);
    BuildProfileItems(ws, v, 0, scene);
    EXPECT_TRUE(scene.items.empty());
    EXPECT_EQ(scene.distmin, 2000000000);
    EXPECT_EQ(scene.distmax, -1999999999);
}

// A repaint that does not turn the view keeps the order it has; records placed again (the survey
// changed) are sorted again though the view did not turn.
TEST(ProfileDrawOrder, SortedAgainOnceTheRecordsArePlacedAgain) {
    Workspace ws;
    AddObject(ws, "O",
              {{"a", "b", 0, 0, 0.7, 1, 0, 0.7},
               {"b", "c", 0, 0, 0.4, 1, 0, 0.4},
               {"c", "d", 0, 0, -0.4, 1, 0, -0.4}});
    PlanViewState v = View();
    PlanScene scene;
    ASSERT_TRUE(ActivateProfile(ws, v, 0, scene));
    const std::vector<DrawOrderRecord> first = {{1, 1}, {1, 2}, {1, 3}};
    EXPECT_EQ(Order(scene), first);
    SortProfileDrawOrder(ws, v, 0, scene);
    EXPECT_EQ(Order(scene), first);
    // Shot 3 moved far north: placed again, it is the farthest.
    Shot& moved = ws.store.object(1).shot(3);
    moved.endz1 = moved.endz2 = 50;
    PlacePlanItems(ws, scene, SceneWalls::Profile);
    SortProfileDrawOrder(ws, v, 0, scene);
    const std::vector<DrawOrderRecord> after = {{1, 3}, {1, 1}, {1, 2}};
    EXPECT_EQ(Order(scene), after);
    EXPECT_NEAR(scene.distmax, 51, 1e-9);
    // A scene copied is sorted for itself.
    PlanScene copy = scene;
    v.obrat = 180;
    SortProfileDrawOrder(ws, v, 0, copy);
    const std::vector<DrawOrderRecord> back = {{1, 2}, {1, 1}, {1, 3}};
    EXPECT_EQ(Order(copy), back);
}

TEST(ProfileDrawOrder, HallAtItsFarthestStationWithTiltedDepth) {
    Workspace ws;
    AddObject(ws, "H",
              {{"a", "b", 0, 0, 1, 0, 0, 2}, {"b", "c", 0, 0, 2, 0, 0, 9}, {"c", "d", 0, 0, 9, 0, 10, 3}});
    // Hall through a (from-end of 1), c (to-end of 2) and d (to-end of 3); a station of shot 7 does
    // not exist and is left out.
    std::string rec = "\x01";
    rec += std::string("\x00\x04", 2);
    rec += std::string("\x00\x01+", 3) + std::string("\x00\x02-", 3) + std::string("\x00\x03-", 3) +
           std::string("\x00\x07+", 3);
    ws.store.object(1).roomrecord = rec;
    PlanViewState v = View();
    PlanScene scene;
    ActivateProfile(ws, v, 0, scene);
    ASSERT_EQ(scene.items.size(), 4u);
    // Level view: the hall's farthest station is c at 9 north, so it comes before every leg.
    EXPECT_TRUE(scene.items[0].record.hall);
    // Looking up steeply (tilt 80) higher lies deeper: the 10 m high station d puts the hall far,
    // and the leg up to d follows it.
    SortProfileDrawOrder(ws, v, 80, scene);
    EXPECT_TRUE(scene.items[0].record.hall);
    EXPECT_EQ(scene.items[1].record, (DrawOrderRecord{1, 3, false}));
    EXPECT_NEAR(scene.distmax - 1,
                std::max(ProfileDepth(scene, v, 80, 1, 0, 10, 3), ProfileDepth(scene, v, 80, 1, 0, 0, 9)),
                1e-9);
}

// Legs coloured by distance on the recording canvas: ramp entry i is (i, 0, 0).
TEST(ProfileStyling, DistanceHeightAndSequenceRamps) {
    Workspace ws;
    AddObject(ws, "S",
              {{"a", "b", 0, 0, 0, 1, 0, 0},         // depth 0
               {"b", "c", 1, 5, 3, 2, 5, 3},         // depth 3
               {"c", "d", 2, -10, 10, 3, -10, 10}}); // depth 10
    GraphicSettings& gs = ws.graphics;
    for (int i = 0; i <= kSpekter; ++i) {
        gs.shotcolors[static_cast<std::size_t>(i)] = RgbColour(i, 0, 0);
        gs.modelcolors[static_cast<std::size_t>(i)] = RgbColour(0, i, 0);
    }
    PlanViewState v = View();
    v.checks.tocke = false;
    v.checks.ravnilo = v.checks.kompas = false;
    PlanScene scene;
    ActivateProfile(ws, v, 0, scene);
    struct Case {
        ColouringMode mode;
        int leg1, leg2, leg3; // entries of the three legs
    };
    // oddaljenost: range 0..11: nearest 0, 30 - Int(8 / 11 x 30) = 9, 30 - Int(1 / 11 x 30) = 28.
    // globina: heights -11..6 (range 17): Int((6 - 0) / 17 x 30) = 10, Int(1 / 17 x 30) = 1, 28.
    // zaporedje: Int(k / 3 x 30).
    const Case cases[] = {{ColouringMode::Oddaljenost, 0, 9, 28},
                          {ColouringMode::Globina, 10, 1, 28},
                          {ColouringMode::Zaporedje, 10, 20, 30},
                          {ColouringMode::Normal, 0, 0, 0}};
    for (const Case& c : cases) {
        gs.shotcolormode = c.mode;
        RecordingCanvas rc;
        DrawProfileView(ws, v, 0, scene, rc);
        std::map<double, int> byLeftEnd; // shot k starts at east k - 1: the legs from left to right
        for (const CanvasOp* op : rc.OfKind(CanvasOp::Kind::Line))
            byLeftEnd[std::min(op->points[0].x, op->points[1].x)] = op->pen.colour.r;
        std::vector<int> entryOfShot;
        for (const auto& [x, r] : byLeftEnd) entryOfShot.push_back(r);
        ASSERT_EQ(entryOfShot.size(), 3u);
        EXPECT_EQ(entryOfShot, (std::vector<int>{c.leg1, c.leg2, c.leg3})) << ModeWord(c.mode);
    }
}

TEST(ProfilePassage, SideFacesAndJoinsToTheContinuingShot) {
    Workspace ws;
    AddObject(ws, "P", {{"a", "b", 0, 0, 0, 0, 0, 10}, {"b", "c", 0, 0, 10, 0, 0, 20}});
    SurveyObject& o = ws.store.object(1);
    // Square sections 1 wide around each end: a left, b right, c up, d down (the ring a, c, b, d).
    for (int k = 1; k <= 2; ++k) {
        Shot& s = o.shot(k);
        s.shotazimuth = k == 1 ? "0" : "200";
        s.drawflags |= 128;
        auto ring = [](double z, double& ax, double& ay, double& az, double& bx, double& by, double& bz,
                       double& cx, double& cy, double& cz, double& dx, double& dy, double& dz) {
            ax = -1, ay = 0, az = z, bx = 1, by = 0, bz = z, cx = 0, cy = 1, cz = z, dx = 0, dy = -1, dz = z;
        };
        ring(s.endz1, s.wallax1, s.wallay1, s.wallaz1, s.wallbx1, s.wallby1, s.wallbz1, s.wallcx1, s.wallcy1,
             s.wallcz1, s.walldx1, s.walldy1, s.walldz1);
        ring(s.endz2, s.wallax2, s.wallay2, s.wallaz2, s.wallbx2, s.wallby2, s.wallbz2, s.wallcx2, s.wallcy2,
             s.wallcz2, s.walldx2, s.walldy2, s.walldz2);
    }
    TieEntry t;
    t.other = 2;
    t.thisEnd = '2';
    t.otherEnd = '1';
    t.status1 = 'a';
    t.status2 = '+';
    o.shot(1).shotties = {t};
    PlanViewState v = View();
    v.obrat = 270; // looking east: north runs left to right... seen from the west
    PlanScene scene;
    BuildSceneFrame(ws, scene);
    PlanMapper m;
    m.scene = &scene;
    m.proj = ProfileProjection(v, 0, 0, 0);
    // The walls are read from the records when the scene is placed (at activation); joining is a
    // style, decided on each repaint.
    scene.items.resize(1);
    scene.items[0].record = {1, 1, false};
    auto walls = [&](PassagePolygons& out) {
        PlacePlanItems(ws, scene, SceneWalls::Profile);
        ProfilePassage(ws.graphics, scene, scene.items[0], m, out);
    };

    ws.graphics.modeljoin = 0;
    PassagePolygons plain, joined;
    walls(plain);
    ASSERT_EQ(plain.size(), 4u);
    // First face (b1, b2, c2, c1): right wall to the roof, from end 1 to end 2.
    EXPECT_EQ(plain[0][0], m.Map(1, 1, 0, 0));
    EXPECT_EQ(plain[0][1], m.Map(1, 1, 0, 10));

    ws.graphics.modeljoin = 1;
    ProfilePassage(ws.graphics, scene, scene.items[0], m, joined);
    ASSERT_EQ(joined.size(), 8u);
    // The to-end ring is pulled back to 70 % of the shot; the turn of 200 counts as -160, beyond 90,
    // so the next shot's a and b change places: the first join face is (b2, a1', d1', c2).
    const CanvasPoint b2 = m.Map(1, 1, 0, 7);
    EXPECT_NEAR(joined[0][0].x, b2.x, 1e-9);
    EXPECT_NEAR(joined[0][0].y, b2.y, 1e-9);
    EXPECT_EQ(joined[0][1], m.Map(1, -1, 0, 10));
    EXPECT_EQ(joined[0][2], m.Map(1, 0, -1, 10));
    EXPECT_NEAR(joined[4][1].x, b2.x, 1e-9); // own walls end at the pulled ring

    // A stale tie index draws no join; a shot without dimensions has no walls.
    o.shot(1).shotties[0].other = 9;
    // The polygons are filled anew into the same room: nothing of the last shot stays.
    walls(joined);
    EXPECT_EQ(joined.size(), 4u);
    EXPECT_EQ(joined.points.size(), 16u);
    o.shot(1).drawflags &= ~128;
    walls(joined);
    EXPECT_TRUE(joined.empty());
}

// A change of the passage model recomputes every wall and redraws the open views without activating
// them: the plan and the profile then draw the new walls, as views activated afresh do.
TEST(ProfileWalls, WallsComputedAgainAreDrawnWithoutAnActivation) {
    for (const bool profile : {false, true}) {
        Workspace ws;
        AddObject(ws, "W", {{"a", "b", 0, 0, 0, 0, 0, 10}, {"b", "c", 0, 0, 10, 3, 1, 18}});
        for (int k = 1; k <= 2; ++k) {
            Shot& s = ws.store.object(1).shot(k);
            s.shotazimuth = k == 1 ? "0" : "20";
            s.shotinclination = "5";
            s.left1 = s.right1 = s.up1 = s.down1 = "1";
            s.left2 = s.right2 = s.up2 = s.down2 = "2";
        }
        ComputeAllPassageWallPoints(ws);
        PlanViewState v = View();
        v.checks.stene = true;
        v.checks.tekst = false;
        auto activate = [&](PlanScene& sc) {
            if (profile)
                ActivateProfile(ws, v, 10, sc);
            else
                ActivatePlan(ws, v, sc);
        };
        auto polygons = [&](PlanScene& sc) {
            RecordingCanvas rc;
            if (profile)
                DrawProfileView(ws, v, 10, sc, rc);
            else
                DrawPlanView(ws, v, sc, rc);
            std::vector<std::vector<CanvasPoint>> out;
            for (const CanvasOp* op : rc.OfKind(CanvasOp::Kind::Polygon)) out.push_back(op->points);
            return out;
        };
        PlanScene scene;
        activate(scene);
        const auto before = polygons(scene);
        ASSERT_FALSE(before.empty());
        SetCrossSection(ws, !ws.graphics.modelrectangular);
        const auto after = polygons(scene);
        PlanScene fresh;
        activate(fresh);
        EXPECT_NE(after, before) << (profile ? "profile" : "plan");
        EXPECT_EQ(after, polygons(fresh)) << (profile ? "profile" : "plan");
    }
}

TEST(ProfileFurniture, IndicatorDialsAndPrintedTexts) {
    const Rgb ink{1, 2, 3};
    FurnitureTarget win;
    struct Case {
        double obrat, tilt;
        CanvasPoint dirTip, tiltTip;
    };
    const Case cases[] = {{0, 0, {500, 50}, {1600, 550}},
                          {90, 90, {1000, 550}, {1100, 50}},
                          {180, -90, {500, 1050}, {1100, 1050}}};
    for (const Case& c : cases) {
        RecordingCanvas rc;
        DrawViewOrientation(rc, win, 0, 1, c.obrat, c.tilt, ink);
        const auto lines = rc.OfKind(CanvasOp::Kind::Line);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NEAR(lines[0]->points[1].x, c.dirTip.x, 1e-9);
        EXPECT_NEAR(lines[0]->points[1].y, c.dirTip.y, 1e-9);
        EXPECT_NEAR(lines[1]->points[1].x, c.tiltTip.x, 1e-9);
        EXPECT_NEAR(lines[1]->points[1].y, c.tiltTip.y, 1e-9);
        EXPECT_EQ(lines[0]->pen.colour, ink);
        EXPECT_EQ(rc.OfKind(CanvasOp::Kind::Text).size(), 2u);
    }
    // Type 2 at 90: the shaft crosses the dial from its left edge to its right edge.
    RecordingCanvas arrows;
    DrawViewOrientation(arrows, win, 300, 2, 90, 0, ink);
    const auto shaft = arrows.OfKind(CanvasOp::Kind::Line).front();
    EXPECT_NEAR(shaft->points[0].x, 0, 1e-9);
    EXPECT_NEAR(shaft->points[1].x, 1000, 1e-9);
    EXPECT_NEAR(shaft->points[0].y, 850, 1e-9);
    // Type 3 writes no values.
    RecordingCanvas filled;
    DrawViewOrientation(filled, win, 0, 3, 37.5, 10, ink);
    EXPECT_TRUE(filled.OfKind(CanvasOp::Kind::Text).empty());
    EXPECT_EQ(filled.OfKind(CanvasOp::Kind::Polygon).size(), 4u);

    // On the page: 360 - obrat and the tilt, both rounded down.
    FurnitureTarget page;
    page.page = true;
    page.toCanvas = [](CanvasPoint p) { return p; };
    const std::pair<std::pair<double, double>, std::pair<std::string, std::string>> texts[] = {
        {{0, 0}, {"Smer pogleda:  360 \xC2\xB0", "Naklon pogleda:  0 \xC2\xB0"}},
        {{90, 12.7}, {"Smer pogleda:  270 \xC2\xB0", "Naklon pogleda:  12 \xC2\xB0"}},
        {{37.5, -10.5}, {"Smer pogleda:  322 \xC2\xB0", "Naklon pogleda: -11 \xC2\xB0"}}};
    for (const auto& [in, want] : texts) {
        RecordingCanvas rc;
        DrawViewOrientation(rc, page, 15, 1, in.first, in.second, ink);
        const auto t = rc.OfKind(CanvasOp::Kind::Text);
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0]->text, want.first);
        EXPECT_EQ(t[1]->text, want.second);
        EXPECT_EQ(t[0]->points[0], (CanvasPoint{4, 15}));
        EXPECT_EQ(t[1]->points[0], (CanvasPoint{4, 20}));
    }
}

TEST(ProfileFurniture, RulerFollowsZoomAndIndicatorSitsBelowIt) {
    Workspace ws;
    Star(ws);
    PlanViewState v = View();
    v.zoom = 120;
    PlanScene scene;
    ActivateProfile(ws, v, 0, scene);
    v.zoom = 120;
    for (const bool ruler : {true, false}) {
        v.checks.ravnilo = ruler;
        v.checks.kompas = true;
        RecordingCanvas rc;
        DrawProfileView(ws, v, 0, scene, rc);
        // The direction dial: the first full ellipse of radius 500.
        const CanvasOp* dial = nullptr;
        for (const CanvasOp* e : rc.OfKind(CanvasOp::Kind::Ellipse))
            if (e->rx == 500 && !dial) dial = e;
        ASSERT_NE(dial, nullptr);
        EXPECT_EQ(dial->points[0].y, ruler ? 850 : 550);
        if (ruler) {
            // The window ruler: zoom x rulerlength twips, its label at the right end.
            bool labelled = false;
            for (const CanvasOp* t : rc.OfKind(CanvasOp::Kind::Text))
                if (t->text == " 10  m" && t->points[0].x == 1200) labelled = true;
            EXPECT_TRUE(labelled);
        }
    }
}

// The dial's values are printed as numbers and stand left of the dials' centres by 40 twips for
// each character of the value as plain text.
TEST(ProfileFurniture, DialValuesStandByTheirLengthAsText) {
    struct Case {
        double obrat, tilt;
        std::string direction, tiltText;
        double directionX, tiltX;
    };
    const Case cases[] = {{0, 0, " 0 ", " 0 ", 460, 1260},
                          {5, 12, " 5 ", " 12 ", 460, 1220},
                          {270, -90, " 270 ", "-90 ", 380, 1180},
                          {37.5, -10.5, " 37.5 ", "-10.5 ", 340, 1100},
                          {360, 90, " 360 ", " 90 ", 380, 1220}};
    FurnitureTarget win;
    for (const int type : {1, 2})
        for (const Case& c : cases) {
            RecordingCanvas rc;
            DrawViewOrientation(rc, win, 300, type, c.obrat, c.tilt, {1, 2, 3});
            const auto t = rc.OfKind(CanvasOp::Kind::Text);
            ASSERT_EQ(t.size(), 2u);
            const std::string what = "type " + std::to_string(type) + ", " + c.direction + "/" + c.tiltText;
            EXPECT_EQ(t[0]->text, c.direction) << what;
            EXPECT_EQ(t[1]->text, c.tiltText) << what;
            EXPECT_EQ(t[0]->points[0].x, c.directionX) << what;
            EXPECT_EQ(t[1]->points[0].x, c.tiltX) << what;
            EXPECT_EQ(t[0]->points[0].y, 950) << what;
            EXPECT_EQ(t[1]->points[0].y, 950) << what;
        }
}

// The ruler's labels: the window's length and the page's scale are printed as numbers, with a blank
// on either side; the page's length is plain text.
TEST(ProfileFurniture, RulerLabelsInTheProfilesNumberForms) {
    struct Case {
        double length, scale;
        std::string unit, window, page;
    };
    const Case cases[] = {{10, 500, "m", " 10  m", "10 m   (merilo = 1: 500 )"},
                          {2.5, 1000, "m", " 2.5  m", "2.5 m   (merilo = 1: 1000 )"},
                          {.5, 250, "ft", " .5  ft", ".5 ft   (merilo = 1: 250 )"}};
    for (const Case& c : cases) {
        Workspace ws;
        Star(ws);
        ws.settings.unitname = c.unit;
        PlanViewState v = View();
        PlanScene scene;
        ActivateProfile(ws, v, 0, scene);
        v.zoom = 120;
        v.rulerlength = c.length;
        v.scale = c.scale;
        v.checks.ravnilo = true;
        RecordingCanvas window, page;
        DrawProfileView(ws, v, 0, scene, window, &page);
        // The window's label stands at the bar's right end; the page's is the one naming the scale.
        std::vector<std::string> atTheBar, withTheScale;
        for (const CanvasOp* t : window.OfKind(CanvasOp::Kind::Text))
            if (t->points[0] == (CanvasPoint{120 * c.length, 10})) atTheBar.push_back(t->text);
        for (const CanvasOp* t : page.OfKind(CanvasOp::Kind::Text))
            if (t->text.find("merilo") != std::string::npos) withTheScale.push_back(t->text);
        EXPECT_EQ(atTheBar, std::vector<std::string>{c.window});
        EXPECT_EQ(withTheScale, std::vector<std::string>{c.page});
    }
}

TEST(ProfileRepaint, ClipLimitAndFastDrag) {
    Workspace ws;
    AddObject(ws, "C", {{"a", "b", 0, 0, 0, 1, 0, 0}, {"b", "c", 1, 0, 0, 2, 0, 0}});
    PlanViewState v = View();
    v.checks.tocke = false;
    PlanScene scene;
    ActivateProfile(ws, v, 0, scene);
    v.dx = 0;
    v.zoom = (200000 - 6000) / 2.0; // the far end of shot 2 lands exactly on the limit
    RecordingCanvas rc;
    DrawProfileView(ws, v, 0, scene, rc);
    EXPECT_EQ(rc.OfKind(CanvasOp::Kind::Line).size(), 2u);
    v.zoom += 1;
    rc.Clear();
    DrawProfileView(ws, v, 0, scene, rc);
    EXPECT_EQ(rc.OfKind(CanvasOp::Kind::Line).size(), 1u);

    // A fast drag draws bare legs, 3 pixels wide while looking up, 1 otherwise.
    v.zoom = 100;
    v.moving = 1;
    for (const auto& [tilt, width] : {std::pair{10.0, 3.0}, std::pair{0.0, 1.0}, std::pair{-10.0, 1.0}}) {
        rc.Clear();
        DrawProfileView(ws, v, tilt, scene, rc);
        const auto lines = rc.OfKind(CanvasOp::Kind::Line);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]->pen.width, width) << tilt;
        EXPECT_TRUE(rc.OfKind(CanvasOp::Kind::Text).empty());
    }
}

// On the printer the passage outlines, misclosure links and hall outlines of the profile and of the
// plan are one printer pixel wide (2.4 twips: 0.16 of a 15-twip screen pixel); the window keeps one
// screen pixel. The PDF and the SVG keep their own widths for them.
TEST(ProfilePrint, OutlinesLinksAndHallsOnePrinterPixelWide) {
    Workspace ws;
    AddObject(ws, "P", {{"a", "b", 0, 0, 0, 0, 0, 10}, {"b", "c", 0, 0, 10, 5, 0, 20}});
    SurveyObject& o = ws.store.object(1);
    for (int k = 1; k <= 2; ++k) {
        Shot& s = o.shot(k);
        s.drawflags |= 128;
        // A section one unit wide around each end (a left, b right, c up, d down).
        for (int end = 1; end <= 2; ++end) {
            const double x = end == 1 ? s.endx1 : s.endx2, z = end == 1 ? s.endz1 : s.endz2;
            const double w[12] = {x - 1, 0, z, x + 1, 0, z, x, 1, z, x, -1, z};
            double* to[2][12] = {{&s.wallax1, &s.wallay1, &s.wallaz1, &s.wallbx1, &s.wallby1, &s.wallbz1,
                                  &s.wallcx1, &s.wallcy1, &s.wallcz1, &s.walldx1, &s.walldy1, &s.walldz1},
                                 {&s.wallax2, &s.wallay2, &s.wallaz2, &s.wallbx2, &s.wallby2, &s.wallbz2,
                                  &s.wallcx2, &s.wallcy2, &s.wallcz2, &s.walldx2, &s.walldy2, &s.walldz2}};
            for (int i = 0; i < 12; ++i) *to[end - 1][i] = w[i];
        }
    }
    // Shot 2's from-end lies apart from shot 1's from-end: shot 2 draws the link.
    o.shot(2).shotties = {{1, '1', '1', 'b', '-'}};
    // A hall through a, b and c.
    std::string rec = "\x01";
    rec += std::string("\x00\x03", 2);
    rec += std::string("\x00\x01+", 3) + std::string("\x00\x01-", 3) + std::string("\x00\x02-", 3);
    o.roomrecord = rec;
    ws.graphics.misclosurecolor = RgbColour(255, 0, 0);
    ws.graphics.modelfilled = 0;
    ws.graphics.modelfilledbox = false; // the hall cross-hatched, the passage not filled
    for (const bool profile : {true, false}) {
        PlanViewState v = View();
        v.checks.stene = true;
        v.checks.tocke = false;
        PlanScene scene;
        if (profile)
            ActivateProfile(ws, v, 0, scene);
        else
            ActivatePlan(ws, v, scene);
        RecordingCanvas window, page;
        if (profile)
            DrawProfileView(ws, v, 0, scene, window, &page);
        else
            DrawPlanView(ws, v, scene, window, &page);
        for (const RecordingCanvas* rc : {&window, &page}) {
            const double want = rc == &page ? 2.4 / 15 : 1;
            const char* what = rc == &page ? (profile ? "profile page" : "plan page") : "window";
            int links = 0, halls = 0, walls = 0;
            for (const CanvasOp* op : rc->OfKind(CanvasOp::Kind::Line)) {
                if (op->pen.colour != Rgb{255, 0, 0}) continue;
                ++links;
                EXPECT_NEAR(op->pen.width, want, 1e-12) << what;
            }
            for (const CanvasOp* op : rc->OfKind(CanvasOp::Kind::Polygon)) {
                if (op->fill.solid) continue; // the background: neither wall nor hall is filled here
                ++(op->fill.crossHatch ? halls : walls);
                EXPECT_NEAR(op->pen.width, want, 1e-12) << what << (op->fill.crossHatch ? " hall" : " wall");
            }
            EXPECT_EQ(links, 1) << what;
            EXPECT_EQ(halls, 1) << what;
            EXPECT_GE(walls, profile ? 8 : 2) << what;
        }
        // The files keep their own widths: in the PDF every stroke but the black leg's (the links,
        // the hall and the walls) is 0.216 points wide; in the SVG the walls' groups stroke 0.3 mm
        // and the red link is as wide as the black leg.
        const char* what = profile ? "profile" : "plan";
        files::StringSink pdf, svg;
        const ViewExportOutcome p =
            profile ? WriteProfilePdf(ws, v, 0, scene, pdf) : WritePlanPdf(ws, v, scene, pdf);
        const ViewExportOutcome g =
            profile ? WriteProfileSvg(ws, v, 0, scene, svg) : WritePlanSvg(ws, v, scene, svg);
        ASSERT_TRUE(p.written && p.complete && g.written && g.complete) << what;
        const std::string& pb = pdf.bytes();
        const std::regex stroke("([0-9.]+ [0-9.]+ [0-9.]+) RG\r\n([0-9.]+) w\r\n");
        int outlines = 0;
        for (auto it = std::sregex_iterator(pb.begin(), pb.end(), stroke); it != std::sregex_iterator();
             ++it) {
            if ((*it)[1] == "0.00 0.00 0.00") continue; // the leg
            ++outlines;
            EXPECT_EQ((*it)[2], "0.216") << what << " PDF, stroke " << (*it)[1];
        }
        EXPECT_GE(outlines, 4) << what << " PDF";
        const std::string& sb = svg.bytes();
        EXPECT_NE(sb.find("stroke-width:0.3;"), std::string::npos) << what << " SVG";
        const std::regex line("<line stroke='rgb\\((\\d+),0,0\\)' stroke-width='([0-9.]+)'");
        std::map<std::string, std::string> lineWidth; // by red component
        for (auto it = std::sregex_iterator(sb.begin(), sb.end(), line); it != std::sregex_iterator(); ++it)
            lineWidth[(*it)[1]] = (*it)[2];
        ASSERT_TRUE(lineWidth.count("0") && lineWidth.count("255")) << what << " SVG";
        EXPECT_EQ(lineWidth["255"], lineWidth["0"]) << what << " SVG";
    }
}

TEST(ProfileActivation, FitsHeightsAndWidensANarrowExtent) {
    Workspace ws;
    // Every end at east 0: the horizontal extent becomes 0.1 wide; heights 0..-40 give the zoom.
    AddObject(ws, "V", {{"a", "b", 0, 0, 0, 0, -20, 5}, {"b", "c", 0, -20, 5, 0, -40, 9}});
    PlanViewState v = View();
    PlanScene scene;
    ASSERT_TRUE(ActivateProfile(ws, v, 0, scene));
    EXPECT_EQ(v.zoom, 100); // min(12000 / 0.2, 9000 / 80 = 112.5) rounded down to a multiple of 50
    EXPECT_NEAR(v.dy, -20, 1e-12);
    EXPECT_NEAR(v.dx, 0, 1e-12);
    // The same current object again: kept view, no redraw.
    EXPECT_FALSE(ActivateProfile(ws, v, 0, scene));
    ws.viewReload[0] = '+';
    EXPECT_TRUE(ActivateProfile(ws, v, 0, scene));
    EXPECT_EQ(ws.viewReload[0], '-');
    // A rotation that went round twice comes back into range.
    v.obrat = -725;
    ActivateProfile(ws, v, 0, scene);
    EXPECT_NEAR(v.obrat, 355, 1e-9);
}

} // namespace
} // namespace vl
