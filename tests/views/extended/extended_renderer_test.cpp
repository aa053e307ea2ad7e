// The extended profile's drawing on a recording canvas: passage joints in both wall modes, the
// misclosure links and the ruler on the window and on the page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/workspace.h"
#include "platform/scripted.h"
#include "state/graphic_settings.h"
#include "support/renamed_fixed_station.h"
#include "views/extended/extended_fixture.h"
#include "views/extended/extended_renderer.h"
#include "views/output/page_mapping.h"
#include "views/output/recording_canvas.h"
#include "views/plan/plan_style.h"

namespace vl::extended {
namespace {

using testing::FillObject;

TEST(ExtendedWalls, WallModeOf) {
    GraphicSettings gs;
    gs.wallmode = WallMode::Klasika;
    EXPECT_TRUE(WallModeOf(gs, 255));
    EXPECT_TRUE(WallModeOf(gs, 1));
    EXPECT_FALSE(WallModeOf(gs, 2));
    gs.wallmode = WallMode::Normale;
    EXPECT_FALSE(WallModeOf(gs, 0));
    EXPECT_TRUE(WallModeOf(gs, 1));
    EXPECT_FALSE(WallModeOf(gs, 2));
}

void ExpectPoint(CanvasPoint p, double x, double y, const std::string& what) {
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

// Shot 1 runs level to the right from a to b with up 2 and down 1; shot 2 continues from b with the
// inclination that makes the bend, up 3 and down 1.5, turned right (azimuth 0), left (180) or without
// a flip (azimuth 400, counted as right).
TEST(ExtendedWalls, JunctionByBendInBothWallModes) {
    struct Case {
        double bend;
        bool pullTop, pullBottom;
        bool slot4Top, slot5Top;
    } cases[] = {
        {0, true, true, false, true},     {60, true, true, false, true},   {-60, true, true, false, true},
        {61, true, false, true, true},    {90, true, false, true, true},   {91, false, false, true, true},
        {-61, false, true, false, false}, {-90, false, true, false, false}, {-91, false, false, false, false},
    };
    for (WallMode mode : {WallMode::Klasika, WallMode::Normale}) {
        for (const char* az2 : {"0", "180", "400"}) {
            for (const Case& c : cases) {
                Workspace ws;
                ws.graphics.wallmode = mode;
                ws.graphics.modeljoin = 1;
                const std::string inc2 = std::to_string(-c.bend);
                FillObject(ws, 1, {{"a", "b", "10", "0"}, {"b", "c", "5", az2, inc2}});
                Shot& s1 = ws.store.object(1).shot(1);
                s1.up1 = "2", s1.down1 = "1";
                Shot& s2 = ws.store.object(1).shot(2);
                s2.up1 = "3", s2.down1 = "1.5";
                ExtendedModel m;
                LoadExtendedProfile(ws, m);
                ExtendedView v;
                const ExtendedPassage p = BuildExtendedPassage(ws, m, v, 1, 1, 0, [](CanvasPoint q) { return q; });
                const std::string what = std::string(mode == WallMode::Klasika ? "klasika" : "normale") + " az " +
                                         az2 + " bend " + std::to_string(c.bend);
                ASSERT_TRUE(p.joined) << what;
                ASSERT_EQ(p.polygons.size(), 1u) << what;
                const auto& h = p.polygons[0];
                ASSERT_EQ(h.size(), 6u);
                ExpectPoint(h[1], 0, -200, what + " from-top");
                ExpectPoint(h[2], 0, 100, what + " from-bottom");
                ExpectPoint(h[0], c.pullTop ? 700 : 1000, -200, what + " slot 0");
                ExpectPoint(h[3], c.pullBottom ? 700 : 1000, 100, what + " slot 3");
                // The neighbour's section at b.
                const double io = -c.bend * M_PI / 180;
                const double so = std::string(az2) == "180" ? -1 : 1; // no flip counts as right
                CanvasPoint top{1000, -300}, bottom{1000, 150};
                if (mode == WallMode::Normale) {
                    top = {1000 - so * 300 * std::sin(io), -300 * std::cos(io)};
                    bottom = {1000 + so * 150 * std::sin(io), 150 * std::cos(io)};
                }
                ExpectPoint(h[4], c.slot4Top ? top.x : bottom.x, c.slot4Top ? top.y : bottom.y, what + " slot 4");
                ExpectPoint(h[5], c.slot5Top ? top.x : bottom.x, c.slot5Top ? top.y : bottom.y, what + " slot 5");
            }
        }
    }
}

TEST(ExtendedWalls, OwnSwitchAndJoinRules) {
    Workspace ws;
    ws.graphics.wallmode = WallMode::Klasika;
    ws.graphics.modeljoin = 1;
    // Shot 2 ends where shot 1 ends ("22"): only the lower-numbered shot joins; a "-" tie never joins.
    FillObject(ws, 1, {{"a", "b", "10", "0", "30"}, {"c", "b", "4", "180"}, {"b", "d", "3", "0"}}, {{1, 3}, {2, 3}});
    ws.store.object(1).shot(1).up1 = "2";
    ExtendedModel m;
    LoadExtendedProfile(ws, m);
    ExtendedView v;
    auto id = [](CanvasPoint q) { return q; };
    EXPECT_EQ(BuildExtendedPassage(ws, m, v, 1, 1, 0, id).polygons.size(), 1u); // joined with 2 only
    EXPECT_FALSE(BuildExtendedPassage(ws, m, v, 1, 2, 0, id).joined);
    // The shot's own switch 2 stands its walls on the normal even in "klasika".
    const auto normal = BuildExtendedPassage(ws, m, v, 1, 1, 2, id).polygons[0];
    EXPECT_NEAR(normal[1].x, -200 * std::sin(M_PI / 6), 1e-9);
    const auto classic = BuildExtendedPassage(ws, m, v, 1, 1, 0, id).polygons[0];
    EXPECT_NEAR(classic[1].x, 0, 1e-9);
}

const CanvasOp* LineOfColour(const RecordingCanvas& rc, Rgb colour, int nth = 0) {
    for (const CanvasOp* op : rc.OfKind(CanvasOp::Kind::Line))
        if (op->pen.colour == colour && nth-- == 0) return op;
    return nullptr;
}

TEST(ExtendedDrawing, MisclosureLinkFromTheHigherShot) {
    Workspace ws;
    ws.graphics.misclosurecolor = RgbColour(255, 0, 0);
    FillObject(ws, 1, {{"a", "b", "10", "0"}, {"b", "c", "10", "90"}, {"c", "d", "10", "180"}, {"d", "a", "12", "270"}},
               {{3, 4}});
    ExtendedModel m;
    LoadExtendedProfile(ws, m);
    ExtendedView v;
    v.width = 6000, v.height = 4000, v.tppx = v.tppy = 10;
    v.checks.diskrepance = true;
    v.checks.ravnilo = false;
    RecordingCanvas rc;
    DrawExtendedProfile(ws, m, v, rc);
    const CanvasOp* link = LineOfColour(rc, {255, 0, 0});
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(LineOfColour(rc, {255, 0, 0}, 1), nullptr); // drawn once
    // From shot 4's from-end (x 12) to shot 3's to-end (x 10), at zoom 100 around the window centre.
    ExpectPoint(link->points[0], 3000 + 1200, 2000, "link start");
    ExpectPoint(link->points[1], 3000 + 1000, 2000, "link end");
    EXPECT_EQ(link->pen.style, LineStyleFromCode(ws.graphics.misclosurestyle));
    // Unchecked "Nesklenjenosti": no link.
    v.checks.diskrepance = false;
    RecordingCanvas none;
    DrawExtendedProfile(ws, m, v, none);
    EXPECT_EQ(LineOfColour(none, {255, 0, 0}), nullptr);
}

// On the printer the walls and the misclosure links are one printer pixel wide (2.4 twips, here
// 0.24 of a 10-twip screen pixel) and the object's name comes before the shot's links; the window
// keeps one screen pixel.
TEST(ExtendedDrawing, PrinterWidthsAndNameBeforeLinks) {
    Workspace ws;
    ws.graphics.misclosurecolor = RgbColour(255, 0, 0);
    ws.graphics.modelcolors[0] = RgbColour(0, 0, 255);
    FillObject(ws, 1, {{"a", "b", "10", "0"}, {"b", "c", "10", "90"}, {"c", "d", "10", "180"}, {"d", "a", "12", "270"}},
               {{3, 4}});
    for (int i = 1; i <= 4; ++i) {
        Shot& s = ws.store.object(1).shot(i);
        s.up1 = "1", s.down1 = "1";
        s.drawflags |= 128;
    }
    ExtendedModel m;
    LoadExtendedProfile(ws, m);
    ExtendedView v;
    v.width = 6000, v.height = 4000, v.tppx = v.tppy = 10;
    v.checks.diskrepance = true;
    v.checks.ravnilo = false;
    v.checks.stene = true;
    v.checks.imeobj = true;
    RecordingCanvas window, page;
    DrawExtendedProfile(ws, m, v, window, &page);
    for (const RecordingCanvas* rc : {&window, &page}) {
        const double pixel = rc == &page ? 0.24 : 1;
        const CanvasOp* link = LineOfColour(*rc, {255, 0, 0});
        ASSERT_NE(link, nullptr);
        EXPECT_NEAR(link->pen.width, pixel, 1e-12);
        int walls = 0;
        for (const CanvasOp* op : rc->OfKind(CanvasOp::Kind::Polygon)) {
            if (op->pen.colour != Rgb{0, 0, 255}) continue;
            ++walls;
            EXPECT_NEAR(op->pen.width, pixel, 1e-12);
        }
        EXPECT_GT(walls, 0);
    }
    // Shot 4 ends on the fixed station a and draws the link: on paper its name comes first.
    std::ptrdiff_t lastName = -1, linkAt = -1;
    for (std::size_t i = 0; i < page.ops().size(); ++i) {
        const CanvasOp& op = page.ops()[i];
        if (op.kind == CanvasOp::Kind::Text && op.text == "Jama 1") lastName = static_cast<std::ptrdiff_t>(i);
        if (op.kind == CanvasOp::Kind::Line && op.pen.colour == Rgb{255, 0, 0}) linkAt = static_cast<std::ptrdiff_t>(i);
    }
    ASSERT_GE(lastName, 0);
    ASSERT_GE(linkAt, 0);
    EXPECT_LT(lastName, linkAt);
}

// The extended profile, on the window and on the page, of the survey whose fixed station the user
// renamed away (see RenamedFixedStationSurvey), with the fixed points and the objects' names shown.
std::vector<std::string> FixedStationProfile(bool renamed, bool once) {
    Workspace ws;
    ScriptedPrompter prompter;
    ws.prompter = &prompter;
    testing::RenamedFixedStationSurvey(ws, {{{"10", "90", "-10"}, {"10", "0", "20"}}}, renamed, once);
    ExtendedModel m;
    LoadExtendedProfile(ws, m);
    ExtendedView v;
    v.width = 6000, v.height = 4000, v.tppx = v.tppy = 10;
    v.checks.ravnilo = false;
    v.checks.fix = true;
    v.checks.imeobj = true;
    RecordingCanvas window, page;
    DrawExtendedProfile(ws, m, v, window, &page);
    std::vector<std::string> drawn = testing::RecordedCalls(window);
    for (const std::string& op : testing::RecordedCalls(page)) drawn.push_back("page " + op);
    return drawn;
}

// A fixed station that names no shot any longer is marked nowhere: the extended profile draws the
// survey as it does once it is opened again (computed only with the station gone), not at the end
// where the station stood before the rename.
TEST(ExtendedDrawing, AFixedStationThatNamesNoShotIsMarkedNowhere) {
    const std::vector<std::string> fixed = FixedStationProfile(false, false);
    const auto named = std::count_if(fixed.begin(), fixed.end(), [](const std::string& op) {
        return op.rfind("4 Jama ", 0) == 0; // on the window, at the fixed station
    });
    EXPECT_EQ(named, 1);
    EXPECT_EQ(FixedStationProfile(true, false), FixedStationProfile(true, true));
}

// The ruler's labels: the window's length and the page's scale are printed as numbers, with a blank
// on either side; the page's length with the blank in front only.
TEST(ExtendedDrawing, RulerLabelsInTheExtendedProfilesNumberForms) {
    struct Case {
        double length, scale;
        std::string unit, window, page;
    };
    const Case cases[] = {{10, 500, "m", " 10  m", " 10 m   (merilo = 1: 500 )"},
                          {2.5, 1000, "m", " 2.5  m", " 2.5 m   (merilo = 1: 1000 )"},
                          {.5, 250, "ft", " .5  ft", " .5 ft   (merilo = 1: 250 )"}};
    for (const Case& c : cases) {
        Workspace ws;
        ws.settings.unitname = c.unit;
        FillObject(ws, 1, {{"a", "b", "10", "0"}});
        ExtendedModel m;
        LoadExtendedProfile(ws, m);
        m.rulerlength = c.length;
        m.drawingscale = c.scale;
        ExtendedView v;
        v.width = 12000, v.height = 9000;
        v.checks.ravnilo = true;
        RecordingCanvas window, page;
        DrawExtendedProfile(ws, m, v, window, &page);
        // The window's label stands at the bar's right end; the page's is the one naming the scale.
        std::vector<std::string> atTheBar, withTheScale;
        for (const CanvasOp* t : window.OfKind(CanvasOp::Kind::Text))
            if (t->points[0] == (CanvasPoint{m.zoom * c.length, 10})) atTheBar.push_back(t->text);
        for (const CanvasOp* t : page.OfKind(CanvasOp::Kind::Text))
            if (t->text.find("merilo") != std::string::npos) withTheScale.push_back(t->text);
        EXPECT_EQ(atTheBar, std::vector<std::string>{c.window});
        EXPECT_EQ(withTheScale, std::vector<std::string>{c.page});
    }
}

TEST(ExtendedDrawing, RulerOnWindowAndPage) {
    Workspace ws;
    ws.graphics.infracolor = RgbColour(1, 2, 3);
    ws.graphics.rulertype = 1;
    FillObject(ws, 1, {{"a", "b", "10", "0"}});
    ExtendedModel m;
    LoadExtendedProfile(ws, m);
    ExtendedView v;
    v.width = 12000, v.height = 9000;
    v.checks.ravnilo = true;
    RecordingCanvas window, page;
    DrawExtendedProfile(ws, m, v, window, &page);
    auto bar = [](const RecordingCanvas& rc) -> const CanvasOp* {
        for (const CanvasOp* op : rc.OfKind(CanvasOp::Kind::Polygon))
            if (op->fill.solid && op->fill.colour == Rgb{1, 2, 3}) return op;
        return nullptr;
    };
    const CanvasOp* w = bar(window);
    ASSERT_NE(w, nullptr);
    double lo = 1e300, hi = -1e300;
    for (CanvasPoint p : w->points) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    EXPECT_NEAR(hi - lo, m.zoom * m.rulerlength, 1e-9); // 10 units at zoom 100
    const CanvasOp* p = bar(page);
    ASSERT_NE(p, nullptr);
    lo = 1e300, hi = -1e300;
    for (CanvasPoint q : p->points) lo = std::min(lo, q.x), hi = std::max(hi, q.x);
    // 10 m at 1:500 is 20 mm on paper.
    EXPECT_NEAR((hi - lo) * PaperMmPerTwip(m.zoom, m.drawingscale, 1), 20, 1e-9);
    // Page preview: the page in cyan, centred on the window, the page's width at the drawing scale.
    v.checks.podrocje = true;
    RecordingCanvas preview;
    DrawExtendedProfile(ws, m, v, preview);
    const CanvasOp* cyan = nullptr;
    for (const CanvasOp* op : preview.OfKind(CanvasOp::Kind::Polygon))
        if (op->fill.solid && op->fill.colour == Rgb{0, 255, 255}) cyan = op;
    ASSERT_NE(cyan, nullptr);
    lo = 1e300, hi = -1e300;
    for (CanvasPoint q : cyan->points) lo = std::min(lo, q.x), hi = std::max(hi, q.x);
    EXPECT_NEAR((hi - lo) * PaperMmPerTwip(m.zoom, m.drawingscale, 1), ws.pageSetup.WidthMm(), 1e-9);
    EXPECT_NEAR((hi + lo) / 2, v.width / 2, 1e-9);
    v.checks.podrocje = false;
    // Zoom 0: nothing goes to the page.
    m.zoom = 0;
    RecordingCanvas none;
    DrawExtendedProfile(ws, m, v, window, &none);
    EXPECT_TRUE(none.ops().empty());
}

// "oddaljenost" in the extended profile: the north of the ends, growing northwards, stations by
// their own north.
TEST(ExtendedDrawing, DistanceColouringGrowsNorthwards) {
    Workspace ws;
    FillObject(ws, 1, {{"a", "b", "100", "0"}});
    ws.graphics.shotcolormode = ColouringMode::Oddaljenost;
    ws.graphics.pointcolormode = ColouringMode::Oddaljenost;
    for (int i = 0; i <= 30; ++i) ws.graphics.shotcolors[static_cast<std::size_t>(i)] = i;
    for (int i = 0; i <= 30; ++i) ws.graphics.pointcolors[static_cast<std::size_t>(i)] = 100 + i;
    PlanViewState pv;
    PlanScene sc;
    sc.distmin = -1;
    sc.distmax = 101;
    sc.northward = true;
    const PlanStyleSwitches sw = DecidePlanStyleSwitches(ws.graphics, pv);
    ShotPlace place;
    place.obj = 1;
    place.shot = 1;
    place.sy1 = 0;
    place.sy2 = 100;
    const ShotStyle st = StyleShot(ws, pv, sc, sw, place);
    EXPECT_EQ(st.legcolour, 15);
    EXPECT_EQ(st.frompointcolour, 101);
    EXPECT_EQ(st.topointcolour, 130);
}

} // namespace
} // namespace vl::extended
