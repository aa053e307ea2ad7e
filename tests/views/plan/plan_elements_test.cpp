#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/model/ties.h"
#include "core/workspace.h"
#include "state/graphic_settings.h"
#include "plan_fixture.h"
#include "views/output/recording_canvas.h"
#include "views/plan/plan_elements.h"
#include "views/plan/plan_style.h"

namespace vl {
namespace {

using plantest::AddObject;

// A mapper without rounding whose screen twips are (east, -north): zoom 1, no pan, no rotation,
// centre 0.
PlanMapper PlainMapper(const PlanScene& sc) {
    PlanViewState v;
    v.zoom = 1;
    PlanMapper m;
    m.scene = &sc;
    m.proj = PlanProjection(v, 0, 0);
    return m;
}

void SetWalls(Shot& s, int end, CanvasPoint a, CanvasPoint b, CanvasPoint c, CanvasPoint d) {
    // Points given as (east, north).
    if (end == 1) {
        s.wallax1 = a.x, s.wallaz1 = a.y, s.wallbx1 = b.x, s.wallbz1 = b.y;
        s.wallcx1 = c.x, s.wallcz1 = c.y, s.walldx1 = d.x, s.walldz1 = d.y;
    } else {
        s.wallax2 = a.x, s.wallaz2 = a.y, s.wallbx2 = b.x, s.wallbz2 = b.y;
        s.wallcx2 = c.x, s.wallcz2 = c.y, s.walldx2 = d.x, s.walldz2 = d.y;
    }
}

CanvasPoint Scr(double east, double north) {
    return {east, -north};
}

struct WallEnv {
    Workspace ws;
    PlanScene sc;
    WallEnv() {
        // Shot 1 runs north from (0,0) to (0,10); shot 2 continues at azimuth 30.
        AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 0, 0, 10}, {"2", "3", 0, 0, 10, 5, 0, 18.66}});
        SurveyObject& o = ws.store.object(1);
        o.shot(1).shotazimuth = "0";
        o.shot(2).shotazimuth = "30";
        // Left a, right b, ceiling c, floor d (rhomboid): left/right 1 m to the sides.
        SetWalls(o.shot(1), 1, {-1, 0}, {1, 0}, {0, 0.5}, {0, -0.5});
        SetWalls(o.shot(1), 2, {-1, 10}, {1, 10}, {0, 10.5}, {0, 9.5});
        SetWalls(o.shot(2), 1, {-0.9, 10.5}, {0.9, 9.5}, {0, 10}, {0, 10});
        SetWalls(o.shot(2), 2, {4.1, 19.2}, {5.9, 18.2}, {5, 18.66}, {5, 18.66});
        for (int k = 1; k <= 2; ++k) o.shot(k).drawflags |= 128;
        ws.graphics.wallmode = WallMode::Normale;
        ws.graphics.modelrectangular = false;
        ws.graphics.modeljoin = 1;
        PlanViewState v = plantest::View();
        BuildPlanScene(ws, v, sc);
        sc.centrex = sc.centrez = 0;
    }
    SurveyObject& O() { return ws.store.object(1); }
    PassageDrawing Passage(int shot, ShotStyle st = {}) {
        return BuildPassage(ws.graphics, O(), 1, shot, st, PlainMapper(sc));
    }
};

TEST(PlanPassage, TwoShotJoinPullsBothCornersBack) {
    WallEnv e;
    e.O().shot(1).shotties = {TieEntry{2, '2', '1', 'a', '+'}};
    const PassageDrawing pd = e.Passage(1);
    ASSERT_TRUE(pd.joined);
    ASSERT_EQ(pd.polygons.size(), 1u); // joined and rising: no to-end section
    const auto& p = pd.polygons[0];
    ASSERT_EQ(p.size(), 8u);           // 5 outline points + J2, S2, J1
    // Point 0 = A1 + 0.7 (A2 - A1); point 4 = B1 + 0.7 (B2 - B1).
    EXPECT_NEAR(p[0].x, -1, 1e-9);
    EXPECT_NEAR(p[0].y, -7, 1e-9);
    EXPECT_EQ(p[1], Scr(-1, 0));   // A1
    EXPECT_EQ(p[2], Scr(0, 0.5));  // C1 (rising)
    EXPECT_EQ(p[3], Scr(1, 0));    // B1
    EXPECT_NEAR(p[4].y, -7, 1e-9);
    EXPECT_EQ(p[5], Scr(0.9, 9.5));  // J2 = b of the neighbour at its from-end
    EXPECT_EQ(p[6], Scr(0, 10));     // the to-station
    EXPECT_EQ(p[7], Scr(-0.9, 10.5)); // J1 = a of the neighbour

    // A sharp turn to the right (d > 90): the outside takes the neighbour's left point, no pull.
    e.O().shot(2).shotazimuth = "120";
    const auto sharp = e.Passage(1).polygons[0];
    EXPECT_EQ(sharp[0], Scr(-1, 10));
    EXPECT_EQ(sharp[5], Scr(0, 10)); // J2 = the station
    EXPECT_EQ(sharp[7], Scr(-0.9, 10.5));
    // Misclosure ties and ties at the from-end do not join.
    e.O().shot(1).shotties = {TieEntry{2, '2', '1', 'b', '-'}, TieEntry{2, '1', '1', 'a', '+'}};
    EXPECT_FALSE(e.Passage(1).joined);
    // A stale index beyond the shot count is skipped.
    e.O().shot(1).shotties = {TieEntry{9, '2', '1', 'a', '+'}};
    EXPECT_FALSE(e.Passage(1).joined);
}

TEST(PlanPassage, FallingRhomboidAndSectionsByShape) {
    WallEnv e;
    e.O().shot(1).shotinclination = "-5";
    PassageDrawing pd = e.Passage(1);
    ASSERT_EQ(pd.polygons.size(), 2u);
    EXPECT_EQ(pd.polygons[0], (std::vector<CanvasPoint>{Scr(-1, 10), Scr(-1, 0), Scr(0, -0.5), Scr(1, 0),
                                                        Scr(1, 10), Scr(0, 10.5)})); // A2 A1 D1 B1 B2 C2
    EXPECT_EQ(pd.polygons[1], (std::vector<CanvasPoint>{Scr(0, 0.5), Scr(-1, 0), Scr(0, -0.5), Scr(1, 0)}));

    // Rising rhomboid, not joined: five points, then the to-end rhombus A2 D2 B2 C2.
    e.O().shot(1).shotinclination = "0";
    pd = e.Passage(1);
    EXPECT_EQ(pd.polygons[0].size(), 5u);
    EXPECT_EQ(pd.polygons[1], (std::vector<CanvasPoint>{Scr(-1, 10), Scr(0, 9.5), Scr(1, 10), Scr(0, 10.5)}));

    // Rectangular by switch, falling: outline A2 A1 C1 C2 and the from-end section D1 A1 C1 B1.
    e.O().shot(1).shotinclination = "-5";
    ShotStyle rect;
    rect.sectionoverride = 1;
    pd = e.Passage(1, rect);
    EXPECT_EQ(pd.polygons[0].size(), 4u);
    EXPECT_EQ(pd.polygons[1], (std::vector<CanvasPoint>{Scr(0, -0.5), Scr(-1, 0), Scr(0, 0.5), Scr(1, 0)}));

    // Strict walls: A2 A1 B1 B2 and no section.
    ShotStyle strict;
    strict.updownoverride = 1;
    pd = e.Passage(1, strict);
    ASSERT_EQ(pd.polygons.size(), 1u);
    EXPECT_EQ(pd.polygons[0], (std::vector<CanvasPoint>{Scr(-1, 10), Scr(-1, 0), Scr(1, 0), Scr(1, 10)}));
}

TEST(PlanMisclosure, LoopGivesOneLinkFromTheHigherShot) {
    Workspace ws;
    AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 10, 0, 0}, {"2", "3", 10, 0, 0, 10, 0, 10},
                            {"3", "1", 10, 0, 10, 0.3, 0, 0.4}});
    SurveyObject& o = ws.store.object(1);
    o.shot(3).shotties = {TieEntry{1, '2', '1', 'b', '-'}, TieEntry{2, '1', '2', 'a', '+'}};
    o.shot(1).shotties = {TieEntry{3, '1', '2', 'b', '-'}};
    PlanScene sc;
    BuildPlanScene(ws, plantest::View(), sc);
    sc.centrex = sc.centrez = 0;
    const PlanMapper m = PlainMapper(sc);
    const auto links = MisclosureLinks(o, 1, 3, Scr(10, 10), Scr(0.3, 0.4), m);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].a, Scr(0.3, 0.4)); // this shot's to-end
    EXPECT_EQ(links[0].b, Scr(0, 0));     // shot 1's from-end
    EXPECT_TRUE(MisclosureLinks(o, 1, 1, Scr(0, 0), Scr(10, 0), m).empty());
}

TEST(PlanHall, ClosedPolygonColouredByMode) {
    Workspace ws;
    AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 10, -2, 0}, {"2", "3", 10, -2, 0, 10, -4, 10}});
    SurveyObject& o = ws.store.object(1);
    // Hall 0: 1+ (0,0), 1- (10,0), 2- (10,10), and a station of shot 7 beyond the count.
    // Hall 1: two points only.
    o.roomrecord = std::string("\x01\x00\x04\x00\x01+\x00\x01-\x00\x02-\x00\x07+\x00\x00\x00", 18) +
                   std::string("\x01\x00\x02\x00\x01+\x00\x02-\x00\x00\x00", 12);
    PlanScene sc;
    BuildPlanScene(ws, plantest::View(), sc);
    sc.centrex = sc.centrez = 0;
    GraphicSettings& gs = ws.graphics;
    for (int i = 0; i <= 30; ++i) gs.modelcolors[static_cast<std::size_t>(i)] = i;
    const HallDrawing h = BuildHall(gs, o, 1, 0, sc, PlainMapper(sc));
    EXPECT_EQ(h.points, (std::vector<CanvasPoint>{Scr(0, 0), Scr(10, 0), Scr(10, 10), Scr(0, 0)}));
    EXPECT_EQ(h.colour, 0);
    gs.modelcolormode = ColouringMode::Zaporedje; // by the last listed shot (7 of 2): held to 30
    EXPECT_EQ(BuildHall(gs, o, 1, 0, sc, PlainMapper(sc)).colour, 30);
    gs.modelcolormode = ColouringMode::Globina; // mean height -2 between -5 and 1: Int(30 x 3 / 6)
    EXPECT_EQ(BuildHall(gs, o, 1, 0, sc, PlainMapper(sc)).colour, 15);
    EXPECT_TRUE(BuildHall(gs, o, 1, 1, sc, PlainMapper(sc)).points.empty());
    EXPECT_TRUE(BuildHall(gs, o, 1, 5, sc, PlainMapper(sc)).points.empty());
}

int CountKind(const RecordingCanvas& r, CanvasOp::Kind k) {
    return static_cast<int>(r.OfKind(k).size());
}

TEST(PlanFurniture, RulerSegmentsByType) {
    FurnitureTarget win;
    struct Case {
        int type, n, lines, boxes;
    } cases[] = {
        {1, 0, 2, 1}, {1, 1, 2, 1}, {1, 4, 5, 1},  // bar, end ticks, n - 1 inner ticks
        {2, 0, 4, 0}, {2, 1, 4, 1}, {2, 4, 4, 2},  // two lines, end ticks, odd segments filled
        {1, 45, 31, 1},                            // held to 30 segments
    };
    for (const Case& c : cases) {
        RecordingCanvas r;
        DrawRuler(r, win, 0, c.type, c.n, 10, 100, 500, 1, "m", {0, 0, 0});
        EXPECT_EQ(CountKind(r, CanvasOp::Kind::Line), c.lines) << c.type << " " << c.n;
        EXPECT_EQ(CountKind(r, CanvasOp::Kind::Polygon), c.boxes) << c.type << " " << c.n;
        EXPECT_EQ(r.OfKind(CanvasOp::Kind::Text)[0]->text, "10 m");
        EXPECT_EQ(r.OfKind(CanvasOp::Kind::Text)[0]->points[0], (CanvasPoint{1000, 10}));
    }
    // Type 2 with 4 segments leaves the last one open.
    RecordingCanvas r;
    DrawRuler(r, win, 0, 2, 4, 10, 100, 500, 1, "m", {0, 0, 0});
    EXPECT_EQ(r.OfKind(CanvasOp::Kind::Polygon)[1]->points[1].x, 750);

    // On the page: 10 m at 1:500 is 20 mm, whatever the zoom.
    FurnitureTarget page;
    page.page = true;
    page.penPerMm = 4;
    page.toCanvas = [](CanvasPoint p) { return p; };
    RecordingCanvas pr;
    DrawRuler(pr, page, 5, 1, 5, 10, 37, 500, 1, "m", {0, 0, 0});
    const CanvasOp* bar = pr.OfKind(CanvasOp::Kind::Polygon)[0];
    EXPECT_DOUBLE_EQ(bar->points[0].x, 5);
    EXPECT_DOUBLE_EQ(bar->points[1].x, 25);
    EXPECT_EQ(pr.OfKind(CanvasOp::Kind::Text)[0]->text, "10 m   (merilo = 1:500)");
}

TEST(PlanFurniture, CompassTurnsWithTheView) {
    FurnitureTarget win;
    RecordingCanvas r0;
    DrawCompass(r0, win, 0, 2, 0, {0, 0, 0});
    auto lines = r0.OfKind(CanvasOp::Kind::Line);
    ASSERT_EQ(lines.size(), 3u);
    // The needle's tip at the top: (500, 50); the diameter from the bottom.
    EXPECT_NEAR(lines[0]->points[1].x, 500, 1e-9);
    EXPECT_NEAR(lines[0]->points[1].y, 50, 1e-9);
    EXPECT_NEAR(lines[0]->points[0].y, 1050, 1e-9);
    EXPECT_EQ(r0.OfKind(CanvasOp::Kind::Text)[0]->text, " 0");
    EXPECT_EQ(r0.OfKind(CanvasOp::Kind::Text)[0]->points[0].x, 420);

    RecordingCanvas r90;
    DrawCompass(r90, win, 300, 2, 90, {0, 0, 0});
    lines = r90.OfKind(CanvasOp::Kind::Line);
    EXPECT_NEAR(lines[0]->points[1].x, 1000, 1e-9); // points to the right
    EXPECT_NEAR(lines[0]->points[1].y, 850, 1e-9);

    // Type 3: the solid half lies left of the needle at obrat 0.
    RecordingCanvas r3;
    DrawCompass(r3, win, 0, 3, 0, {0, 0, 0});
    auto polys = r3.OfKind(CanvasOp::Kind::Polygon);
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_TRUE(polys[0]->fill.solid);
    EXPECT_LT(polys[0]->points[2].x, 500);
    EXPECT_FALSE(polys[1]->fill.solid);
    EXPECT_GT(polys[1]->points[2].x, 500);
    EXPECT_NEAR(polys[0]->points[1].y, 850, 1e-9); // the tail corner 300 twips below the centre
    EXPECT_TRUE(r3.OfKind(CanvasOp::Kind::Text).empty());
}

// Wall points that tell the shots apart, so that a join taken from another shot, or in another
// order, reads differently.
void NumberWalls(SurveyObject& o) {
    for (int k = 1; k <= o.shotcount(); ++k) {
        Shot& s = o.shot(k);
        double* w[] = {&s.wallax1, &s.wallay1, &s.wallaz1, &s.wallbx1, &s.wallby1, &s.wallbz1, &s.wallcx1, &s.wallcy1,
                       &s.wallcz1, &s.walldx1, &s.walldy1, &s.walldz1, &s.wallax2, &s.wallay2, &s.wallaz2, &s.wallbx2,
                       &s.wallby2, &s.wallbz2, &s.wallcx2, &s.wallcy2, &s.wallcz2, &s.walldx2, &s.walldy2, &s.walldz2};
        for (int i = 0; i < 24; ++i) *w[i] = k * 100 + i;
    }
}

// Every shot's plan joins and profile joins, in order, as numbers.
std::vector<double> JoinReadings(const SurveyObject& o) {
    const PlanScene sc;
    std::vector<double> out;
    auto point = [&](PlanPoint p) { out.insert(out.end(), {p.u, p.v}); };
    auto wall = [&](WallPoint p) { out.insert(out.end(), {p.u, p.v, p.h}); };
    for (int k = 1; k <= o.shotcount(); ++k) {
        std::vector<PassageJoin> joins;
        const PassageInput in = PreparePassage(o, 1, k, sc, joins);
        out.insert(out.end(), {-1.0, static_cast<double>(k), static_cast<double>(in.joinCount)});
        for (const PassageJoin& j : joins) {
            out.push_back(j.d);
            point(j.left), point(j.right), point(j.altRight);
        }
        std::vector<ProfileJoin> more;
        const ProfileWalls w = PrepareProfileWalls(o, 1, k, sc, more);
        out.insert(out.end(), {-2.0, static_cast<double>(w.joinCount)});
        for (int i = 0; i < w.joinCount; ++i) {
            const ProfileJoin& j = w.Join(more, i);
            wall(j.a), wall(j.b), wall(j.c), wall(j.d);
        }
    }
    return out;
}

// The joins read from the station groups are those of the whole tie lists, in list order: the
// same object with its lists made per shot (each shot's full list, sorted) gives the same numbers.
void ExpectJoinsAsFromWholeLists(const SurveyObject& grouped) {
    SurveyObject perShot = grouped;
    DetachTieLists(perShot);
    const std::vector<double> want = JoinReadings(perShot), got = JoinReadings(grouped);
    EXPECT_EQ(got, want);
}

TEST(PlanPassage, JoinsReadFromTheToStationFollowTheTieList) {
    // Several shots meet at X, where shot 4 ends: one lower that reaches X another way and misses
    // it (a misclosure, never joined), higher ones ending there, others leaving, one turning back.
    Workspace ws;
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
    ws.store.currentobject = 1;
    const std::vector<std::array<std::string, 5>> rows = {
        {"O", "M", "10", "0", "0"}, {"O", "Q", "5", "90", "0"},  {"Q", "X", "9", "315", "0"},
        {"M", "X", "3", "45", "0"}, {"X", "P", "5", "45", "0"},  {"Y", "X", "3", "100", "5"},
        {"X", "S", "6", "10", "3"}, {"Z", "X", "2", "260", "-4"}, {"X", "R", "4", "200", "-10"}};
    ws.store.EnsureShotFits(static_cast<int>(rows.size()));
    SurveyObject& o = ws.store.object(1);
    o.objectid = "AAAAA";
    o.SetShotCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Shot& s = o.shot(static_cast<int>(i) + 1);
        s.shotfrom = rows[i][0], s.shotto = rows[i][1];
        s.shotlength = rows[i][2], s.shotazimuth = rows[i][3], s.shotinclination = rows[i][4];
    }
    ComputeObject(ws);
    NumberWalls(o);
    ASSERT_TRUE(o.ties.built);
    ASSERT_TRUE(HasTieWithStatus(o, 4, 2, '-')); // the misclosure at X is there to be left out
    ExpectJoinsAsFromWholeLists(o);
    // Shot 4's to-end joins the shots leaving X (5, 7, 9) and the higher ones ending there (6, 8);
    // the profile only the ones leaving.
    std::vector<PassageJoin> joins;
    EXPECT_EQ(PreparePassage(o, 1, 4, PlanScene{}, joins).joinCount, 5);
    std::vector<ProfileJoin> more;
    EXPECT_EQ(PrepareProfileWalls(o, 1, 4, PlanScene{}, more).joinCount, 3);
}

TEST(PlanPassage, RadialToEndsAtTheStationJoinInListOrder) {
    // Station 1 holds the to-ends of shots 1 and 3 and, kept apart, the radial to-end of shot 2 (a
    // radial number that meets a plain one): the station's two runs must come out merged by shot.
    Workspace ws;
    plantest::AddObject(ws, "AAAAA", {{"A", "B", 0, 0, 0, 0, 0, 10}, {"A", "*B", 0, 0, 0, 0, 0, 10},
                                      {"A", "B", 0, 0, 0, 0, 0, 10}, {"B", "C", 0, 0, 10, 0, 0, 20}});
    SurveyObject& o = ws.store.object(1);
    for (int k = 1; k <= 4; ++k) o.shot(k).shotazimuth = std::to_string(k * 20);
    NumberWalls(o);
    TieGroups& g = o.ties;
    g.built = true;
    g.stations = 3; // 0 = A, 1 = B, 2 = C; radial groups 3..5
    g.radial = {0, 0, 1, 0, 0};
    // Group 0: the from-ends at A; 1: the plain ends at B; 4: the radial to-end at B; 2: C.
    g.first = {0, 3, 6, 7, 7, 8, 8};
    g.ends = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {4, 1}, {4, 2}, {2, 2}};
    g.groupOf = {-1, -1, 0, 1, 0, 4, 0, 1, 1, 2};
    g.judged = true;
    g.judgedAt.assign(g.groupOf.size(), TiePoint{});
    for (int k = 1; k <= 4; ++k) g.judgedAt[TieGroups::Slot(k, 2)] = {0, 0, k == 4 ? 20.0 : 10.0};
    for (int k = 1; k <= 4; ++k) g.judgedAt[TieGroups::Slot(k, 1)] = {0, 0, k == 4 ? 10.0 : 0.0};
    g.nowAt = g.judgedAt;
    ExpectJoinsAsFromWholeLists(o);
    std::vector<PassageJoin> joins;
    const PassageInput in = PreparePassage(o, 1, 1, PlanScene{}, joins);
    ASSERT_EQ(in.joinCount, 3); // shot 2's and shot 3's to-ends, then shot 4 leaving B
    EXPECT_EQ(joins[0].left.u, 2 * 100 + 15); // b of shot 2's to-end
    EXPECT_EQ(joins[1].left.u, 3 * 100 + 15);
    EXPECT_EQ(joins[2].left.u, 4 * 100 + 0); // a of shot 4's from-end
}

} // namespace
} // namespace vl
