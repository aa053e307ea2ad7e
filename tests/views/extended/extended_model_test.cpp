// The extended profile's model: flips, unfolding, misclosure moves, placement, ranges, activation and
// the write-back of flips into the switch records.

#include <gtest/gtest.h>

#include <cmath>

#include "core/files/project_format.h"
#include "core/model/switches.h"
#include "core/workspace.h"
#include "state/requests.h"
#include "views/extended/extended_fixture.h"
#include "views/extended/extended_model.h"

namespace vl::extended {
namespace {

using testing::FillObject;
using testing::XShot;

constexpr double kEps = 1e-9;

TEST(ExtendedFlip, AzimuthRuleAndFlipSwitch) {
    struct Case {
        const char* azimuth;
        int switchCode; // 255 = none
        double flip;
    } cases[] = {
        {"0", 255, 90},      {"", 255, 90},     {"abc", 255, 90},  {"179.999", 255, 90}, {"180", 255, 270},
        {"360", 255, 270},   {"360.5", 255, 0}, {"-0.5", 255, 0},  {"90,5", 255, 90},    {"45", 1, 270},
        {"200", 2, 90},      {"200", 255, 270},
    };
    for (const Case& c : cases) {
        Shot s;
        s.shotazimuth = c.azimuth;
        s.shotswitches = EmptySwitchRecord();
        s.shotswitches[kSwFlip - 1] = static_cast<char>(c.switchCode);
        EXPECT_EQ(InitialFlip(s), c.flip) << c.azimuth << " code " << c.switchCode;
    }
    Shot shortRecord;
    shortRecord.shotazimuth = "200";
    shortRecord.shotswitches = "\x01";
    EXPECT_EQ(InitialFlip(shortRecord), 270);
}

struct Loaded {
    Workspace ws;
    ExtendedModel m;
    void Load() { LoadExtendedProfile(ws, m); }
    const UnfoldedShot& U(int o, int k) const { return m.object(o).unfold[k]; }
};

TEST(ExtendedUnfold, ChainWithFlipsAndEndsReachedEitherWay) {
    Loaded t;
    // Shot 2 is entered backwards (c to b) and is reached at its to-end; shot 4 is vertical; shot 5
    // has no flip (azimuth outside 0..360) and shows as a vertical segment of its height.
    FillObject(t.ws, 1,
               {{"a", "b", "10", "0"}, {"c", "b", "10", "180"}, {"c", "d", "10", "200"}, {"d", "e", "5", "0", "90"},
                {"e", "f", "4", "400", "30"}});
    t.Load();
    EXPECT_NEAR(t.U(1, 1).p1.x, 0, kEps);
    EXPECT_NEAR(t.U(1, 1).p2.x, 10, kEps);
    EXPECT_NEAR(t.U(1, 2).p2.x, 10, kEps);
    EXPECT_NEAR(t.U(1, 2).p1.x, 20, kEps); // flip 270 of a backward shot still runs to the right
    EXPECT_NEAR(t.U(1, 3).p2.x, 10, kEps);
    EXPECT_NEAR(t.U(1, 4).p2.x, 10, 1e-12);
    EXPECT_NEAR(t.U(1, 4).p2.y, 5, kEps);
    EXPECT_NEAR(t.U(1, 5).p2.x, 10, 1e-12);
    EXPECT_NEAR(t.U(1, 5).p2.y, 7, kEps);
    EXPECT_NEAR(t.U(1, 5).p2.z - t.U(1, 5).p1.z, 4 * std::cos(30 * M_PI / 180), 1e-9);
    EXPECT_TRUE(t.ws.extendedProfileTag.empty());
    EXPECT_FALSE(t.m.reloadMoves);
    // The load centred the view on the selected object's fixed station.
    EXPECT_EQ(t.m.panx, -t.m.object(1).placex);
}

TEST(ExtendedUnfold, JunctionAndOriginAtFixedStation) {
    Loaded t;
    FillObject(t.ws, 1,
               {{"a", "b", "10", "10", "10"}, {"b", "c", "8", "100", "-20"}, {"b", "d", "6", "250", "45"},
                {"e", "d", "3", "90", "5"}});
    t.ws.store.object(1).fixt = "d"; // to-name of shot 3 and to-name of shot 4: shot 3 is first
    t.Load();
    const ObjectModel& om = t.m.object(1);
    EXPECT_EQ(om.unfold[3].p2, Point3{});
    const SurveyObject& obj = t.ws.store.object(1);
    for (int k = 1; k <= obj.shotcount(); ++k) {
        const double len = std::stod(obj.shot(k).shotlength);
        const double inc = std::stod(obj.shot(k).shotinclination) * M_PI / 180;
        EXPECT_NEAR(std::abs(om.unfold[k].p2.x - om.unfold[k].p1.x), len * std::cos(inc), 1e-9) << k;
        EXPECT_NEAR(om.unfold[k].p2.y - om.unfold[k].p1.y, len * std::sin(inc), 1e-9) << k;
        for (const TieEntry& e : TieList(obj, k)) // a tree: every tie closes
            EXPECT_EQ(om.unfold[k].end(e.thisEnd), om.unfold[e.other].end(e.otherEnd)) << k << "-" << e.other;
    }
}

// A square a-b-c-d whose last side is 2 units too long. The walk from shot 1 reaches shot 4 from
// shot 1 at a, so the gap opens at d between shot 3 (near) and shot 4 (far).
void FillLoop(Workspace& ws, const std::string& measures) {
    FillObject(ws, 1, {{"a", "b", "10", "0"}, {"b", "c", "10", "90"}, {"c", "d", "10", "180"}, {"d", "a", "12", "270"}},
               {{3, 4}});
    ws.store.object(1).ukrep = measures;
}

char Mark(const Workspace& ws, const ExtendedModel& m, int k, int other) {
    for (const TieEntry& e : WindowTieList(ws, m, 1, k))
        if (e.other == other) return e.status2;
    return '?';
}

TEST(ExtendedMoves, LoopGapMovedToTheTargets) {
    struct Case {
        const char* measures;
        double x1[4], x2[4]; // expected from- and to-end x of shots 1..4
        char mark34, mark14, mark12, mark23;
    } cases[] = {
        // No move: the gap stays at d.
        {"", {0, 10, 20, 12}, {10, 20, 10, 0}, '-', '+', '+', '+'},
        // "+" moves the far shot's side up to the targets (shot 4 touches a at once).
        {"_d\\+\\a", {0, 10, 20, 10}, {10, 20, 10, -2}, '+', '-', '+', '+'},
        // "-" moves the near side: shot 3, then shot 2 which touches b.
        {"_d\\-\\b", {0, 12, 22, 12}, {10, 22, 12, 0}, '+', '+', '-', '+'},
        // No target, a target the flood cannot reach, and a blank after the comma: nothing moves.
        {"_d\\+\\", {0, 10, 20, 12}, {10, 20, 10, 0}, '-', '+', '+', '+'},
        {"_d\\+\\ a", {0, 10, 20, 12}, {10, 20, 10, 0}, '-', '+', '+', '+'},
        // The rebuild takes the last element of a station; the move the first of the rebuilt list.
        {"_d\\-\\b_d\\+\\a", {0, 10, 20, 10}, {10, 20, 10, -2}, '+', '-', '+', '+'},
        // A manual group re-attaches shot 3 to shot 4 after the loop moves.
        {"{c\xC3\x97" "d|d\xC3\x97" "a}", {0, 10, 22, 12}, {10, 20, 12, 0}, '-', '+', '+', '+'},
    };
    for (const Case& c : cases) {
        Loaded t;
        FillLoop(t.ws, c.measures);
        t.Load();
        for (int k = 1; k <= 4; ++k) {
            EXPECT_NEAR(t.U(1, k).p1.x, c.x1[k - 1], kEps) << c.measures << " shot " << k;
            EXPECT_NEAR(t.U(1, k).p2.x, c.x2[k - 1], kEps) << c.measures << " shot " << k;
        }
        EXPECT_EQ(Mark(t.ws, t.m, 3, 4), c.mark34) << c.measures;
        EXPECT_EQ(Mark(t.ws, t.m, 4, 3), c.mark34) << c.measures;
        EXPECT_EQ(Mark(t.ws, t.m, 1, 4), c.mark14) << c.measures;
        EXPECT_EQ(Mark(t.ws, t.m, 4, 1), c.mark14) << c.measures;
        EXPECT_EQ(Mark(t.ws, t.m, 1, 2), c.mark12) << c.measures;
        EXPECT_EQ(Mark(t.ws, t.m, 2, 3), c.mark23) << c.measures;
    }
}

TEST(ExtendedMoves, RebuildOnlyWhenAskedAndMisclosureByEntryStatus) {
    Loaded t;
    FillLoop(t.ws, "_d\\+\\a");
    t.Load();
    EXPECT_EQ(t.m.object(1).unfoldmeasures, "_d\\+\\a"); // once, though both shots of the tie name it
    // A changed measures string is not seen until the reload flag asks for it.
    t.ws.store.object(1).ukrep = "_d\\-\\b";
    UnfoldExtendedProfile(t.ws, t.m, true);
    EXPECT_NEAR(t.U(1, 4).p2.x, -2, kEps);
    t.m.reloadMoves = true;
    UnfoldExtendedProfile(t.ws, t.m, false);
    EXPECT_EQ(t.m.object(1).unfoldmeasures, "_d\\-\\b");
    EXPECT_NEAR(t.U(1, 2).p1.x, 12, kEps);
    EXPECT_FALSE(t.m.reloadMoves);
    // A station without an element gets an empty move.
    Loaded u;
    FillLoop(u.ws, "");
    u.Load();
    EXPECT_EQ(u.m.object(1).unfoldmeasures, "_d\\\\");
}

TEST(ExtendedPlacement, LinkedAndUnconnectedObjects) {
    Loaded t;
    FillObject(t.ws, 1, {{"a", "b", "10", "0"}, {"b", "c", "10", "0", "30"}});
    // Object 2 hangs from station c of object 1; object 3 has its own fixed point 100 east; object 4
    // hangs from object 3's station y.
    t.ws.store.ResizeObjectArrays(t.ws.store.shotcapacity(), 4, "Preserve");
    SurveyObject& o2 = t.ws.store.object(2);
    o2.fixx = o2.fixy = o2.fixz = BuildLinkString("AAAAA", "c");
    FillObject(t.ws, 2, {{"c", "x", "5", "180"}});
    SurveyObject& o3 = t.ws.store.object(3);
    o3.fixx = "100";
    o3.fixy = "-7";
    o3.fixz = "0";
    FillObject(t.ws, 3, {{"w", "y", "4", "0"}});
    SurveyObject& o4 = t.ws.store.object(4);
    o4.fixx = o4.fixy = o4.fixz = BuildLinkString("CCCCC", "y");
    FillObject(t.ws, 4, {{"y", "z", "3", "0"}});
    t.ws.store.currentobject = 1;

    struct Case {
        double obrat;
        bool cosine;
        double x3;
    } cases[] = {
        {0, true, 99.999999999},   {0, false, 100},  {90, true, -0.00045}, {90, false, -100},
        {180, true, -99.999999999}, {180, false, -100},
    };
    for (const Case& c : cases) {
        t.Load();
        const double x0 = t.m.object(1).placex;
        EXPECT_NEAR(t.m.object(2).placex, x0 + 10 + 10 * std::cos(M_PI / 6), 1e-9);
        EXPECT_NEAR(t.m.object(2).placey, t.m.object(1).placey + 5, 1e-9);
        t.m.obrat = c.obrat;
        t.m.leverCosine = c.cosine;
        MarkConnectedObjects(t.ws, t.m);
        EXPECT_NEAR(t.m.object(3).placex - x0, c.x3, 1e-5) << c.obrat << " " << c.cosine;
        EXPECT_NEAR(t.m.object(3).placey, -7, 1e-12); // heights stay
        EXPECT_NEAR(t.m.object(4).placex, t.m.object(3).placex + 4, 1e-9); // follows its base
        EXPECT_NEAR(t.m.object(2).placex, x0 + 10 + 10 * std::cos(M_PI / 6), 1e-9); // connected: stays
    }
    // The lever is measured between the 3-D fixed points, so turning back and forth never drifts.
    t.Load();
    t.m.obrat = 37;
    MarkConnectedObjects(t.ws, t.m);
    const double first = t.m.object(3).placex;
    for (int i = 0; i < 5; ++i) {
        ComputeExtendedProfileRanges(t.ws, t.m);
        t.m.obrat = 37;
        MarkConnectedObjects(t.ws, t.m);
    }
    EXPECT_DOUBLE_EQ(t.m.object(3).placex, first);
}

TEST(ExtendedPlacement, ChainOrderPutsBasesFirstAndCyclesEnd) {
    Loaded t;
    FillObject(t.ws, 1, {{"a", "b", "10", "0"}});
    t.ws.store.ResizeObjectArrays(t.ws.store.shotcapacity(), 3, "Preserve");
    // Object 2 hangs from 3, which hangs from 1: the chain must place 3 before 2.
    t.ws.store.object(2).fixx = t.ws.store.object(2).fixy = t.ws.store.object(2).fixz = BuildLinkString("CCCCC", "q");
    FillObject(t.ws, 2, {{"q", "r", "2", "0"}});
    t.ws.store.object(3).fixx = t.ws.store.object(3).fixy = t.ws.store.object(3).fixz = BuildLinkString("AAAAA", "b");
    FillObject(t.ws, 3, {{"p", "q", "3", "0"}});
    t.ws.store.currentobject = 1;
    t.Load();
    ASSERT_EQ(t.m.linkchain[0].size(), 2u);
    EXPECT_EQ(t.m.linkchain[0][0].tied, 3);
    EXPECT_NEAR(t.m.object(3).placex, 10, kEps);
    EXPECT_NEAR(t.m.object(2).placex, 13, kEps);
    // Two objects tied to each other: the load ends.
    t.ws.store.object(1).fixx = t.ws.store.object(1).fixy = t.ws.store.object(1).fixz = BuildLinkString("CCCCC", "p");
    t.Load();
    EXPECT_EQ(t.m.linkchain[0].size(), 3u);
}

TEST(ExtendedRanges, CheckedObjectsAndHiddenShots) {
    Loaded t;
    FillObject(t.ws, 1, {{"a", "b", "10", "0"}});
    FillObject(t.ws, 2, {{"c", "d", "10", "0"}});
    FillObject(t.ws, 3, {{"e", "f", "10", "0"}});
    SurveyObject& a = t.ws.store.object(1);
    a.glomin = -35, a.glomax = 12, a.tmin = 1, a.tmax = 40;
    a.shot(1).endz1 = 5, a.shot(1).endz2 = 9;
    SurveyObject& b = t.ws.store.object(2);
    b.glomin = -80, b.glomax = -20, b.tmin = 1, b.tmax = 12;
    b.shotstatus = "1"; // hidden: not in the north range
    b.shot(1).endz1 = -500;
    t.ws.store.object(3).drawobject = false;
    t.ws.store.object(3).glomin = -1000;
    t.Load();
    ComputeExtendedProfileRanges(t.ws, t.m);
    EXPECT_EQ(t.m.ranges.heightlow, -81);
    EXPECT_EQ(t.m.ranges.heighthigh, 13);
    EXPECT_EQ(t.m.ranges.stationlow, 1);
    EXPECT_EQ(t.m.ranges.stationhigh, 40);
    EXPECT_EQ(t.m.ranges.northlow, 4);
    EXPECT_EQ(t.m.ranges.northhigh, 10);
    for (int o = 1; o <= 3; ++o) t.ws.store.object(o).drawobject = false;
    ComputeExtendedProfileRanges(t.ws, t.m);
    EXPECT_EQ(t.m.ranges.northlow, 2000000000 - 1);
    EXPECT_EQ(t.m.ranges.stationlow, 65535);
}

TEST(ExtendedWriteBack, RoundTripThroughTheProjectFile) {
    Loaded t;
    FillObject(t.ws, 1, {{"a", "b", "10", "0"}, {"b", "c", "10", "200"}, {"c", "d", "10", "400"}});
    FillObject(t.ws, 2, {{"e", "f", "10", "0"}});
    t.ws.store.object(2).drawobject = false;
    t.ws.store.object(1).objectpath = "/tmp/jama.kvx";
    t.ws.store.object(1).shot(2).shotswitches = "\xFF"; // short record
    t.Load();
    // Leaving without a flip command writes nothing.
    DeactivateExtendedProfile(t.ws, t.m);
    EXPECT_EQ(SwitchValue(t.ws.store.object(1).shot(1).shotswitches, kSwFlip), 255);
    EXPECT_FALSE(t.ws.store.object(1).unsaved());

    t.m.object(1).preklop[1] = kFlipLeft;
    t.m.object(2).preklop[1] = kFlipLeft; // unchecked: not written
    t.m.flipsChanged = true;
    // Written also while a follower is being served: the window is not left again for it.
    t.ws.extendedProfileTag = "poslji";
    DeactivateExtendedProfile(t.ws, t.m);
    EXPECT_FALSE(t.m.flipsChanged);
    EXPECT_TRUE(t.ws.store.object(1).unsaved());
    EXPECT_EQ(t.ws.extendedProfileTag, "poslji");
    UnloadExtendedProfile(t.ws, t.m);
    EXPECT_FALSE(t.ws.extendedProfileOpen);
    EXPECT_TRUE(t.ws.extendedProfileTag.empty());
    SurveyObject& o1 = t.ws.store.object(1);
    EXPECT_EQ(SwitchValue(o1.shot(1).shotswitches, kSwFlip), 1);
    EXPECT_EQ(SwitchValue(o1.shot(2).shotswitches, kSwFlip), 1); // from its azimuth, record padded
    EXPECT_EQ(o1.shot(2).shotswitches.size(), 23u);
    EXPECT_EQ(SwitchValue(o1.shot(3).shotswitches, kSwFlip), 255); // no flip: unchanged
    EXPECT_EQ(SwitchValue(o1.shot(1).shotswitches, kSwMarker), 255);
    EXPECT_TRUE(o1.unsaved());
    EXPECT_EQ(SwitchValue(t.ws.store.object(2).shot(1).shotswitches, kSwFlip), 255);

    // Save and reopen: the next load takes the flips back, whatever the azimuths say.
    const std::string text = files::WriteProjectText(o1);
    Workspace again;
    again.store.ResizeObjectArrays(again.store.shotcapacity(), 1, "Preserve");
    files::ReadProjectText(text, again.store.object(1));
    EXPECT_EQ(SwitchValue(again.store.object(1).shot(1).shotswitches, kSwFlip), 1);
    EXPECT_EQ(InitialFlip(again.store.object(1).shot(1)), kFlipLeft);
    EXPECT_EQ(InitialFlip(again.store.object(1).shot(3)), 0);
}

TEST(ExtendedActivation, FirstShowingFitsAndReloadKeepsTheView) {
    Loaded t;
    FillObject(t.ws, 1, {{"a", "b", "9.9", "0"}});
    t.ws.store.object(1).objectid = "AAAAA";
    t.Load();
    struct Fit {
        double zoom, expect;
    } fits[] = {{0.57, 0.5}, {7.8, 7}, {57, 50}, {130, 100}, {357, 350}, {1, 1}, {0.05, 0.05}};
    for (const Fit& f : fits) {
        FitExtendedZoom(t.ws, t.m, f.zoom * 20, 1e9);
        EXPECT_NEAR(t.m.zoom, f.expect, 1e-12) << f.zoom;
    }
    t.Load();
    ActivationResult r = ActivateExtendedProfile(t.ws, t.m, {2000, 1e9, "AAAAA"});
    EXPECT_TRUE(r.redraw);
    EXPECT_NEAR(t.m.zoom, 100, 1e-12);
    EXPECT_NEAR(t.m.panx, -4.95, 1e-12);
    EXPECT_EQ(r.panel4, "Merilo 1: 500");
    EXPECT_EQ(r.panel5, "Zoom: 100");
    EXPECT_FALSE(r.panel6Enabled);
    // Nothing changed: no redraw; "ok" from a follower: nothing at all.
    EXPECT_FALSE(ActivateExtendedProfile(t.ws, t.m, {2000, 1e9, "AAAAA"}).redraw);
    t.ws.extendedProfileTag = "ok";
    EXPECT_FALSE(ActivateExtendedProfile(t.ws, t.m, {2000, 1e9, "BBBBB"}).redraw);
    EXPECT_EQ(t.ws.extendedProfileTag, "ok");
    // "nalozi" reloads and keeps the pans and zoom.
    t.m.zoom = 33;
    t.m.panx = 7;
    t.ws.extendedProfileTag = std::string(req::kNalozi);
    t.ws.store.object(1).shot(1).shotlength = "20";
    r = ActivateExtendedProfile(t.ws, t.m, {2000, 1e9, "AAAAA"});
    EXPECT_TRUE(r.reloaded && r.redraw);
    EXPECT_EQ(t.m.zoom, 33);
    EXPECT_EQ(t.m.panx, 7);
    EXPECT_NEAR(t.U(1, 1).p2.x, 20, kEps);
    // "nalozidiskrepanco" becomes "+" with the reload flag of the moves.
    t.ws.extendedProfileTag = std::string(req::kNalozidiskrepanco);
    ActivateExtendedProfile(t.ws, t.m, {2000, 1e9, "AAAAA"});
    EXPECT_EQ(t.ws.extendedProfileTag, "+");
    EXPECT_TRUE(t.m.reloadMoves);
}

TEST(ExtendedActivation, NoObjectLoaded) {
    Loaded t;
    t.Load();
    EXPECT_EQ(t.m.objectcount(), 0);
    const ActivationResult r = ActivateExtendedProfile(t.ws, t.m, {2000, 2000, ""});
    EXPECT_FALSE(r.panel6Enabled);
}

} // namespace
} // namespace vl::extended
