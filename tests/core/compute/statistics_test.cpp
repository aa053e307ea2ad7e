/*
 * Pins the volume of one shot, the seven text rows of statistics for the current object and for
 * all objects, and the Gi-Ci-Pi factor to values worked out by hand. The panel tests share a
 * fixture that fills in statuses, station use and heights directly, since the statistics read
 * these results and no survey computation runs here. The current object matters for the
 * all-objects rows too: depth there is measured from its fixed station, so changing it changes the
 * expected text.
 */
#include "core/compute/statistics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/model/survey.h"
#include "core/model/switches.h"
#include "core/workspace.h"

namespace vl {
namespace {

// An empty switch text becomes the full unset record, so a test that wants a short or damaged
// record has to pass a non-empty string or overwrite the field afterwards.
Shot MakeShot(const char* from, const char* to, const char* len, const char* inc,
              const std::string& switches = {}) {
    Shot s;
    s.shotfrom = from;
    s.shotto = to;
    s.shotlength = len;
    s.shotinclination = inc;
    s.shotswitches = switches.empty() ? EmptySwitchRecord() : switches;
    return s;
}

TEST(ShotVolume, SwitchesChooseTheFactors) {
    // A 10 m shot at 60 degrees with all four from-end dimensions 1.
    struct Case {
        const char* switches;
        double volume;
    } cases[] = {{"prerez=pravokotnik; gordol=striktno", 20},
                 {"prerez=pravokotnik; gordol=normale", 40},
                 {"prerez=romboid; gordol=normale", 20},
                 {"", 30}};
    // The rectangular section is 2 x 2 = 4 m2. Strict vertical dimensions bring in cos 60 = 0.5,
    // giving 4 * 10 * 0.5 = 20, while normals give the full 40. A rhombus has half the area, hence
    // 20. With nothing set the section counts 3/4 and the slope is ignored: 4 * 10 * 0.75 = 30.
    for (const auto& c : cases) {
        SurveyObject o;
        Shot s = MakeShot("1", "2", "10", "60", ParseSwitchText(c.switches));
        s.left1 = s.right1 = s.up1 = s.down1 = "1";
        o.shots.push_back(s);
        EXPECT_NEAR(ShotVolume(o, 1), c.volume, 1e-9) << c.switches;
    }
    SurveyObject shortRecord;
    // Two bytes are too few to reach the section switch, and the expected volume is 0 rather than
    // the 3/4 estimate of an unset record.
    Shot s = MakeShot("1", "2", "10", "0", "\x01\x02");
    s.left1 = s.right1 = s.up1 = s.down1 = "1";
    shortRecord.shots.push_back(s);
    EXPECT_EQ(ShotVolume(shortRecord, 1), 0);
    std::string odd = EmptySwitchRecord();
    // Switch positions count from 1, string indexes from 0. A section value of 7 is neither a
    // known shape nor unset, so it also yields 0.
    odd[kSwSection - 1] = 7;
    shortRecord.shot(1).shotswitches = odd;
    EXPECT_EQ(ShotVolume(shortRecord, 1), 0);
}

// Status and station use hold one character per shot and per station, '2' marking a shot that
// counts and '1' a station that does. A therefore has three counted shots, one of them radial, and
// three stations; its 100 m shot has status '0' and would show up at once in the length rows if it
// were added.
struct PanelTest : ::testing::Test {
    Workspace ws;
    void SetUp() override {
        SurveyStore& st = ws.store;
        st.ResizeObjectArrays(256, 2, "Preserve");
        SurveyObject& a = st.object(1);
        a.objectname = "A";
        a.objectid = "AAAAA";
        a.fixx = a.fixy = a.fixz = "0";
        a.shots.push_back(MakeShot("A0", "A1", "10", "0"));
        a.shots.push_back(MakeShot("A1", "A2", "5", "30"));
        a.shots.push_back(MakeShot("A2", "*r", "5", "0"));   // radial
        a.shots.push_back(MakeShot("A2", "A3", "100", "0")); // left out
        a.shot(1).left1 = a.shot(1).right1 = a.shot(1).up1 = a.shot(1).down1 = "1";
        a.shot(3).left1 = a.shot(3).right1 = a.shot(3).up1 = a.shot(3).down1 = "1";
        a.shotstatus = "2220";
        a.tmin = 1;
        a.tmax = 4;
        a.stationuse = "1110";
        a.glomin = 0;
        a.glomax = 2.5;
        SurveyObject& b = st.object(2);
        b.objectname = "B";
        b.objectid = "BBBBB";
        b.fixx = b.fixz = "0";
        b.fixy = "100";
        b.shots.push_back(MakeShot("B0", "B1", "-4", "90")); // a negative length is a valid shot
        b.shotstatus = "2";
        b.tmin = 1;
        b.tmax = 2;
        b.stationuse = "11";
        b.glomin = -4;
        b.glomax = 0;
        st.currentobject = 1;
    }
};

TEST_F(PanelTest, RowsByHand) {
    StatisticsTexts t = ComputeStatistics(ws);
    EXPECT_EQ(t.current[0], " 3");
    EXPECT_EQ(t.current[1], " 3");
    // 10 + 5: the radial shot counts as a shot in the first row but adds nothing to the length.
    EXPECT_EQ(t.current[2], "15 m");
    // Horizontal length: 10 + 5 * cos 30 = 14.33.
    EXPECT_EQ(t.current[3], "14.33 m");
    EXPECT_EQ(t.current[4], "2.5 m");
    EXPECT_EQ(t.current[5], "0 m");
    EXPECT_EQ(t.current[6], "45 m3"); // two 2 x 2 m sections, 10 m and 5 m long, times 3/4
    // A and B together have 3 + 1 shots and 3 + 2 stations.
    EXPECT_EQ(t.all[0], " 4");
    EXPECT_EQ(t.all[1], " 5");
    // B's negative length is added with its sign: 15 - 4 = 11.
    EXPECT_EQ(t.all[2], "11 m");
    EXPECT_EQ(t.all[4], "100 m");
    EXPECT_EQ(t.all[5], "0 m");
    // B's fixed station lies at height 100 and A's lowest point at 0, so with B current the depth
    // over all objects becomes 0 - 100 = -100.
    ws.store.currentobject = 2;
    t = ComputeStatistics(ws);
    EXPECT_EQ(t.current[2], "-4 m");
    EXPECT_EQ(t.current[5], "-4 m");
    EXPECT_EQ(t.all[5], "-100 m");
}

TEST_F(PanelTest, DecimalsAndUnit) {
    ws.settings.decimals = 0;
    ws.settings.unitname = "ft";
    ws.store.object(1).glomax = 2.5;
    StatisticsTexts t = ComputeStatistics(ws);
    EXPECT_EQ(t.current[4], "2 ft"); // half to even
    ws.store.object(1).glomax = 3.5;
    t = ComputeStatistics(ws);
    EXPECT_EQ(t.current[4], "4 ft");
    ws.settings.decimals = 3;
    ws.store.object(1).glomax = 0.5;
    t = ComputeStatistics(ws);
    // Trailing zeros and the zero before the decimal point are both dropped, even with three
    // decimals set.
    EXPECT_EQ(t.current[4], ".5 ft");
    EXPECT_EQ(t.current[6], "45 ft3");
}

TEST_F(PanelTest, NoStationBlanksTheLengthRows) {
    SurveyObject& a = ws.store.object(1);
    a.shotstatus = "0000";
    a.stationuse = "0000";
    StatisticsTexts t = ComputeStatistics(ws);
    EXPECT_EQ(t.current[0], " 0");
    EXPECT_EQ(t.current[1], " 0");
    // The two count rows still show a zero, but length, height, depth and volume become empty
    // texts instead of "0 m".
    for (int r = 2; r < 7; ++r) EXPECT_EQ(t.current[static_cast<std::size_t>(r)], "");
    EXPECT_EQ(t.all[2], "-4 m");
}

// A new, empty object (no computed station) adds nothing to the heights of all objects, wherever
// it is in the list and whether or not it is current.
TEST_F(PanelTest, EmptyObjectAddsNoHeight) {
    const StatisticsTexts before = ComputeStatistics(ws);
    EXPECT_EQ(before.all[4], "100 m");
    EXPECT_EQ(before.all[5], "0 m");
    SurveyStore& st = ws.store;
    // The resize comes before the reference to the third object is taken, because growing the
    // arrays can move the objects.
    st.ResizeObjectArrays(256, 3, "Preserve");
    SurveyObject& empty = st.object(3);
    empty.objectname = "Objekt1";
    empty.objectid = "CCCCC";
    // A spans 0 to 2.5 m, B 96 to 100 m; the empty object's fixed station lies 50 m below A's.
    empty.fixy = "-50";
    for (const int current : {1, 3}) {
        SCOPED_TRACE(current);
        st.currentobject = current;
        const StatisticsTexts t = ComputeStatistics(ws);
        EXPECT_EQ(t.all[4], "100 m");
        if (current == 1) EXPECT_EQ(t.all[5], "0 m");
        EXPECT_EQ(t.all[0], before.all[0]);
        EXPECT_EQ(t.all[1], before.all[1]);
    }
    // Depth from the empty current object's fixed station: the lowest point of the others, 50 m up.
    EXPECT_EQ(ComputeStatistics(ws).all[5], "50 m");
}

TEST_F(PanelTest, LinkedObjectIsPlacedForAllObjectRows) {
    // B hangs from station A2 of A, which the computation put at height 2.5.
    SurveyObject& a = ws.store.object(1);
    // No computation runs here, so the height of A2, the to-end of shot 2, is written by hand for
    // the link to find.
    a.shot(2).endy2 = 2.5;
    SurveyObject& b = ws.store.object(2);
    b.fixx = b.fixy = b.fixz = "@/AAAAA/A2";
    StatisticsTexts t = ComputeStatistics(ws);
    EXPECT_EQ(t.all[4], "4 m"); // B reaches from 2.5 down to -1.5; A from 0 to 2.5
    EXPECT_EQ(t.all[5], "-1.5 m");
}

TEST_F(PanelTest, CacheFollowsChangesOfStatus) {
    StatisticsCache cache;
    EXPECT_EQ(ComputeStatistics(ws, &cache).current[0], " 3");
    // The radial shot loses its status, which the cache notices without being told.
    ws.store.object(1).shotstatus = "2200";
    EXPECT_EQ(ComputeStatistics(ws, &cache).current[0], " 2");
    // A change the cache cannot see needs an invalidation.
    ws.store.object(1).shot(1).shotlength = "20";
    EXPECT_EQ(ComputeStatistics(ws, &cache).current[2], "15 m");
    cache.Invalidate();
    // 20 + 5, now that the new length of shot 1 is read.
    EXPECT_EQ(ComputeStatistics(ws, &cache).current[2], "25 m");
}

TEST(GiCiPi, WorkedExample) {
    SurveyObject o;
    for (int i = 1; i <= 4; ++i) {
        Shot s = MakeShot("", "", "5", "0");
        // The names are empty, so the chain of stations 1 to 5 exists only through these indexes.
        s.fromindex = i;
        s.toindex = i + 1;
        o.shots.push_back(s);
    }
    o.shotstatus = "2222";
    o.tmin = 1;
    o.tmax = 5;
    o.stationuse = "11111";
    GiCiPi g = ComputeGiCiPi(o);
    // The total length is 20, and 0.4771 is log10((20 + 10) / 10).
    EXPECT_NEAR(g.gi, 0.4771, 1e-4);
    EXPECT_NEAR(g.ci, 1.2851, 1e-4);
    EXPECT_NEAR(g.pi, std::log(3.0), 1e-9);
    EXPECT_NEAR(g.factor, 0.6736, 1e-4);
    // The factor is rounded only after multiplying: the printed 0.48 * 1.29 * 1.10 would give
    // 0.68, while the unrounded parts give 0.6736 and so 0.67.
    EXPECT_EQ(GiCiPiMessage(g), "Gi-Ci-Pi faktor:\r\n\r\n0.48 * 1.29 * 1.10  =  0.67");
}

TEST(GiCiPi, GuardedLogarithms) {
    SurveyObject o;
    // With one shot of -30 the two arguments are -20 and -29, for which a logarithm would be NaN.
    o.shots.push_back(MakeShot("", "", "-30", "0"));
    o.shot(1).fromindex = 1;
    o.shot(1).toindex = 2;
    o.shotstatus = "2";
    o.tmin = 1;
    o.tmax = 2;
    o.stationuse = "11";
    GiCiPi g = ComputeGiCiPi(o); // L + 10 and 1 + L / n are negative
    EXPECT_EQ(g.gi, 0);
    EXPECT_EQ(g.ci, 0);
    EXPECT_TRUE(std::isfinite(g.factor));
    EXPECT_EQ(GiCiPiMessage(g), "Gi-Ci-Pi faktor:\r\n\r\n0.00 * 0.00 * 1.10  =  0.00");

    SurveyObject none; // no valid shots: Pi from the dead ends
    none.tmin = 1;
    none.tmax = 2;
    none.stationuse = "11";
    g = ComputeGiCiPi(none);
    EXPECT_EQ(g.gi, 0);
    EXPECT_EQ(g.ci, 0);
    EXPECT_NEAR(g.pi, std::log(5.0), 1e-12);
    EXPECT_EQ(g.factor, 0);
    SurveyObject zero; // lengths 0: no Ci
    zero.shots.push_back(MakeShot("", "", "0", "0"));
    zero.shotstatus = "2";
    EXPECT_EQ(ComputeGiCiPi(zero).ci, 0);
}

} // namespace
} // namespace vl
