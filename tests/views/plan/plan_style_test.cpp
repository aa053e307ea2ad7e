#include <gtest/gtest.h>

#include "core/model/switches.h"
#include "state/graphic_settings.h"
#include "plan_fixture.h"
#include "views/plan/plan_style.h"

namespace vl {
namespace {

using plantest::AddObject;

// Ramps whose entry i holds i (colours) or 100 + i (sizes), so a value shows its index.
void IndexRamps(GraphicSettings& gs) {
    for (int i = 0; i <= 30; ++i) {
        const auto k = static_cast<std::size_t>(i);
        gs.pointcolors[k] = gs.labelcolors[k] = gs.shotcolors[k] = gs.modelcolors[k] = i;
        gs.pointsizes[k] = gs.labelsizes[k] = gs.shotwidths[k] = 100 + i;
    }
}

struct StyleEnv {
    Workspace ws;
    PlanViewState view = plantest::View();
    PlanScene scene;
    StyleEnv() { IndexRamps(ws.graphics); }
    void Build() { BuildPlanScene(ws, view, scene); }
    ShotStyle Style(int obj, int shot, double sy1 = 0, double sy2 = 0) {
        const PlanStyleSwitches sw = DecidePlanStyleSwitches(ws.graphics, view);
        const Shot& s = ws.store.object(obj).shot(shot);
        const double oy = scene.offsets.y[static_cast<std::size_t>(obj)];
        return StyleShot(ws, view, scene, sw, {obj, shot, s.endy1 + oy, s.endy2 + oy, sy1, sy2});
    }
};

TEST(PlanStyle, UniformStyleTakesEntryZeroEverywhere) {
    StyleEnv t;
    AddObject(t.ws, "AAAAA", {{"1", "2", 0, 0, 0, 10, -50, 0, "-80"}});
    t.view.checks.tocke = false; // switched-off elements get entry 0 as well
    t.Build();
    EXPECT_TRUE(DecidePlanStyleSwitches(t.ws.graphics, t.view).uniformstyle);
    const ShotStyle st = t.Style(1, 1);
    EXPECT_EQ(st.legcolourindex, 0);
    EXPECT_EQ(st.legwidth, 100);
    EXPECT_EQ(st.frompointcolour, 0);
    EXPECT_EQ(st.topointsize, 100);
    EXPECT_EQ(st.tolabelsize, 100);
    EXPECT_EQ(st.fromlabel, "1");
    EXPECT_EQ(st.tolabel, "2");
}

TEST(PlanStyle, ModesPickTheirRampEntries) {
    StyleEnv t;
    GraphicSettings& gs = t.ws.graphics;
    // Stations at heights 100 and 0: depthmin -1, depthmax 101.
    AddObject(t.ws, "AAAAA", {{"1", "2", 0, 100, 0, 10, 0, 0, "-45"},
                              {"2", "3", 10, 0, 0, 20, 0, 0, "2.9"},
                              {"3", "4", 20, 0, 0, 20, 0, 5, "90"},
                              {"4", "5", 20, 0, 5, 20, 0, 6, "120"}});
    t.Build();
    EXPECT_EQ(t.scene.depthmin, -1);
    EXPECT_EQ(t.scene.depthmax, 101);

    gs.pointcolormode = ColouringMode::Globina;
    ShotStyle st = t.Style(1, 1);
    EXPECT_EQ(st.frompointcolour, 0);  // Int(30 / 102)
    EXPECT_EQ(st.topointcolour, 29);   // Int(3030 / 102), entry 30 never reached

    gs.shotcolormode = gs.shotwidthmode = ColouringMode::Naklon;
    struct Case {
        int shot, colour;
        double width;
    } cases[] = {{1, 15, 115}, {2, 0, 130}, {3, 30, 100}, {4, 30, 100}};
    for (const Case& c : cases) {
        st = t.Style(1, c.shot);
        EXPECT_EQ(st.legcolourindex, c.colour) << c.shot;
        EXPECT_EQ(st.legcolour, c.colour) << c.shot;
        EXPECT_EQ(st.legwidth, c.width) << c.shot;
    }
    // "naklon" has no per-station form: stations take the first entry.
    gs.labelsizemode = ColouringMode::Naklon;
    EXPECT_EQ(t.Style(1, 3).fromlabelsize, 100);

    // "zaporedje": legs count within the object, stations over the station numbers.
    gs.shotcolormode = ColouringMode::Zaporedje;
    gs.labelcolormode = ColouringMode::Zaporedje;
    st = t.Style(1, 2);
    EXPECT_EQ(st.legcolourindex, 15);                 // Int(2 / 4 * 30)
    EXPECT_EQ(st.fromlabelcolour, 7);                 // station 2 of 1..5: Int(1 / 4 * 30)
    EXPECT_EQ(st.tolabelcolour, 15);
    t.scene.seqmax = t.scene.seqmin;                  // a zero range gives index 0
    EXPECT_EQ(t.Style(1, 2).tolabelcolour, 0);

    // "oddaljenost": nearest the top of the window 30, nearest the bottom 0, outside held.
    gs.shotcolormode = ColouringMode::Oddaljenost;
    t.scene.distmin = 1000;
    t.scene.distmax = 2001;
    EXPECT_EQ(t.Style(1, 1, 1000, 1000).legcolourindex, 30);
    EXPECT_EQ(t.Style(1, 1, 2000, 2000).legcolourindex, 0);
    EXPECT_EQ(t.Style(1, 1, 9000, 9000).legcolourindex, 0);
    EXPECT_EQ(t.Style(1, 1, -500, -500).legcolourindex, 30);
}

TEST(PlanStyle, ZaporedjeOnSixtyShots) {
    StyleEnv t;
    AddObject(t.ws, "AAAAA", {});
    SurveyObject& o = t.ws.store.object(1);
    o.SetShotCount(60);
    o.shotstatus = std::string(60, '2');
    t.ws.graphics.shotcolormode = ColouringMode::Zaporedje;
    t.Build();
    EXPECT_EQ(t.Style(1, 1).legcolourindex, 0);
    EXPECT_EQ(t.Style(1, 30).legcolourindex, 15);
    EXPECT_EQ(t.Style(1, 60).legcolourindex, 30);
}

TEST(PlanStyle, LayersObjectNoteSwitchSelectionInOrder) {
    StyleEnv t;
    GraphicSettings& gs = t.ws.graphics;
    AddObject(t.ws, "AAAAA", {{"A5", "A6", 0, 12.345, 0, 10, 12.345, 0}, {"A6", "A7", 10, 0, 0, 20, 0, 0}});
    AddObject(t.ws, "BBBBB", {{"B1", "B2", 0, 0, 50, 10, 0, 50}});
    t.ws.settings.decimals = 1;
    SurveyObject& a = t.ws.store.object(1);
    a.shot(1).shotnote = "ozko";
    a.shot(2).shotnote = "Ozek ROV, blato";
    t.Build();

    // Object colouring with legs only: the object's legs, not its points.
    gs.objects.rows = {ObjectColourRow{"BBBBB", true, RgbColour(1, 2, 3)}};
    ShotStyle st = t.Style(2, 1);
    EXPECT_EQ(st.legcolourindex, 99);
    EXPECT_EQ(st.legcolour, RgbColour(1, 2, 3));
    EXPECT_EQ(st.frompointcolour, 0);
    EXPECT_EQ(t.Style(1, 2).legcolourindex, 0); // object A has no checked row

    // Note keyword: plain keywords match without regard to case.
    gs.notes.rows = {KeywordRow{"rovi", RgbColour(9, 9, 9)}, KeywordRow{"rov", RgbColour(7, 7, 7)}};
    st = t.Style(1, 2);
    EXPECT_EQ(st.legcolour, RgbColour(7, 7, 7));

    // The switch colour wins over the note; the selection wins over both and widens the leg.
    a.shot(2).shotswitches = ParseSwitchText("barvavizure=rdeca; velikosttocke1=0; tiplinije=crtkana");
    st = t.Style(1, 2);
    EXPECT_EQ(st.legcolour, RgbColour(255, 0, 0));
    EXPECT_EQ(st.legstyle, 2);
    EXPECT_EQ(st.frompointsize, 0); // size 0 is taken
    EXPECT_EQ(st.topointsize, 100); // not set: the mode's value
    t.view.checks.izbor = true;
    t.view.obizbor = 1;
    t.view.izbor = 2;
    st = t.Style(1, 2);
    EXPECT_EQ(st.legcolour, gs.fixcolor);
    EXPECT_EQ(st.modelcolour, gs.fixcolor);
    EXPECT_EQ(st.legwidth, 101);
    // "Upoštevaj stikala" off: no switch is read, the note colour and the selection still apply.
    t.view.checks.stikala = false;
    t.view.checks.izbor = false;
    st = t.Style(1, 2);
    EXPECT_EQ(st.legcolour, RgbColour(7, 7, 7));
    EXPECT_EQ(st.frompointsize, 100);

    // Label additions: note first, then the height rounded to the decimals.
    t.view.checks.stikala = true;
    a.shot(1).shotswitches = ParseSwitchText("oznaka1=opombaglobina; oznaka2=globina");
    st = t.Style(1, 1);
    EXPECT_EQ(st.fromlabel, "A5 ozko (12.3)");
    EXPECT_EQ(st.tolabel, "A6 (12.3)");
    t.view.checks.tekst = false; // additions go to an empty label too
    EXPECT_EQ(t.Style(1, 1).tolabel, " (12.3)");
}

TEST(PlanStyle, ValuesDoNotCarryOverBetweenShots) {
    StyleEnv t;
    AddObject(t.ws, "AAAAA", {{"1", "2", 0, 0, 0, 1, 0, 0}, {"2", "3", 1, 0, 0, 2, 0, 0}});
    t.ws.graphics.labelcolormode = ColouringMode::Globina;
    t.ws.store.object(1).shot(1).shotswitches = ParseSwitchText("barvatocke2=modra; prerez=romboid");
    t.Build();
    const ShotStyle first = t.Style(1, 1);
    EXPECT_EQ(first.topointcolour, RgbColour(0, 0, 255));
    EXPECT_EQ(first.sectionoverride, 2);
    const ShotStyle second = t.Style(1, 2);
    EXPECT_EQ(second.topointcolour, 0);
    EXPECT_EQ(second.sectionoverride, 0);
}

TEST(PlanStyle, RampIndexIsClampedAndPaletteHasSixteenColours) {
    EXPECT_EQ(ClampRampIndex(-3), 0);
    EXPECT_EQ(ClampRampIndex(29.99), 29);
    EXPECT_EQ(ClampRampIndex(45), 30);
    EXPECT_EQ(ClampRampIndex(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(SwitchPaletteColour(13), RgbColour(255, 0, 255));
    EXPECT_EQ(SwitchPaletteColour(7), RgbColour(192, 192, 192));
    EXPECT_EQ(SwitchPaletteColour(16), 0);
}

} // namespace
} // namespace vl
