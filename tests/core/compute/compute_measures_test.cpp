// Misclosure entries of the measures string, misclosure moves, manual placements, the shift to the
// fixed station, height range and draw flags.

#include <gtest/gtest.h>

#include "compute_fixture.h"
#include "core/compute/measures.h"

namespace vl {
namespace {

using testing::ComputeFixture;
using testing::ShotRow;

constexpr double kTol = 1e-9;

std::string Status(const TieEntry& e) {
    return std::string() + e.status1 + e.status2;
}

// Status of the tie entry of shot k that names shot o at ends (thisEnd, otherEnd).
std::string StatusOf(ComputeFixture& f, int k, int o, char thisEnd, char otherEnd) {
    for (const auto& e : TieList(f.obj(), k))
        if (e.other == o && e.thisEnd == thisEnd && e.otherEnd == otherEnd) return Status(e);
    return "none";
}

struct Ends {
    double x1, y1, z1, x2, y2, z2;
};

void ExpectEnds(ComputeFixture& f, const std::vector<Ends>& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Shot& s = f.shot(static_cast<int>(i + 1));
        const Ends& e = table[i];
        SCOPED_TRACE("shot " + std::to_string(i + 1));
        EXPECT_NEAR(s.endx1, e.x1, kTol);
        EXPECT_NEAR(s.endy1, e.y1, kTol);
        EXPECT_NEAR(s.endz1, e.z1, kTol);
        EXPECT_NEAR(s.endx2, e.x2, kTol);
        EXPECT_NEAR(s.endy2, e.y2, kTol);
        EXPECT_NEAR(s.endz2, e.z2, kTol);
    }
}

// ---- the measures string codec ----------------------------------------------------------------

TEST(MeasuresString, RebuildOfMisclosureEntries) {
    struct Case {
        const char* old;
        std::vector<std::string_view> stations;
        const char* rebuilt;
    } cases[] = {
        {"", {}, ""},
        {"{A×B|C×D}", {}, "{A×B|C×D}"},
        {"", {"A"}, "_A\\\\"},
        {"{g}_A\\+\\B_C\\-\\", {"A"}, "{g}_A\\+\\B"},
        {"_A\\+\\X_A\\-\\Y", {"A"}, "_A\\-\\Y"},
        // A repeat of an earlier entry is blanked: the last entry of the station is the one between.
        {"_A\\+\\X_A\\-\\Y_A\\+\\X", {"A"}, "_A\\-\\Y"},
        {"_\\\\_B\\+\\", {"B"}, "_B\\+\\"},
        {"_A\\+\\X_B\\-\\Y", {"B", "A", "B"}, "_B\\-\\Y_A\\+\\X"},
        {"_A", {"A"}, "_A"},
        {"_A\\+\\X", {"a", "A "}, "_a\\\\_A \\\\"},
        {"{A5×A6|B2×A6}{A4×A5|A5×A6}_A6\\+\\B3,B4",
         {"A6", "C1"},
         "{A5×A6|B2×A6}{A4×A5|A5×A6}_A6\\+\\B3,B4_C1\\\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(RebuildMisclosureEntries(c.old, c.stations), c.rebuilt) << c.old;
}

// The extended profile's move replaces element 0, the manual placement groups, and nothing else.
TEST(MeasuresString, GroupsOfTheExtendedProfile) {
    const struct {
        const char *measures, *groups, *result;
    } cases[] = {
        {"", "{A×B|B×C}", "{A×B|B×C}"},
        {"_V4\\\\", "{A×B|B×C}", "{A×B|B×C}_V4\\\\"},
        {"{A×B|B×C}_V4\\\\_B2\\-\\", "", "_V4\\\\_B2\\-\\"},
        {"{A×B|B×C}_V4\\\\", "{A×B|B×C}", "{A×B|B×C}_V4\\\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(MeasuresWithGroups(c.measures, c.groups), c.result) << c.measures;
}

TEST(MeasuresString, ManualGroups) {
    using G = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(ParseManualGroups(""), G{});
    EXPECT_EQ(ParseManualGroups("{A×B|C×D}"), (G{{"A×B", "C×D"}}));
    EXPECT_EQ(ParseManualGroups("{A×B|C×D|E×F}"), (G{{"A×B", "C×D"}}));
    EXPECT_EQ(ParseManualGroups("{A×B}"), G{});
    EXPECT_EQ(ParseManualGroups("{A×B|C×D"), G{});
    EXPECT_EQ(ParseManualGroups("x{A×B|C×D}{E×F|G×H}"), (G{{"xA×B", "C×D"}, {"E×F", "G×H"}}));
}

// Every station name in a measures string is filed by the rule of names; the characters that
// structure the string stay where they stand, and a filed string is given back as it stands.
TEST(MeasuresString, NamesAreFiledByTheRuleOfNames) {
    const struct {
        const char *in, *filed;
    } cases[] = {
        {"", ""},
        {"{A\xC3\x97" "B|B\xC3\x97" "C}_C\\+\\A", "{A\xC3\x97" "B|B\xC3\x97" "C}_C\\+\\A"},
        {"{V4\xC3\x97V5|V\xC2\xA0" "3\xC3\x97V4}", "{V4\xC3\x97V5|V 3\xC3\x97V4}"},
        {"_V\xC2\xA0" "4\\+\\V1_V4\\+\\V\xC2\xA0" "3", "_V 4\\+\\V1_V4\\+\\V 3"},
        // blanks at a name's ends, a narrow no-break space and a minus sign inside, a line feed
        {"{ A \xC3\x97 B\n| B\xC3\x97 C }_ D \\ + \\ E ,F\xE2\x80\xAF" "1, G\xE2\x88\x92" "2 ",
         "{A\xC3\x97" "B|B\xC3\x97" "C}_D\\+\\E,F 1,G-2"},
        {"_\xC5\xA0" "1\\-\\\xC5\xBD 2", "_\xC5\xA0" "1\\-\\\xC5\xBD 2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MeasuresNamesAsFiled(c.in), c.filed) << c.in;
        EXPECT_EQ(MeasuresNamesAsFiled(c.filed), c.filed) << c.in;
    }
}

TEST(MeasuresString, ReservedCharactersAndEntries) {
    for (const char* name : {"a_b", "a\\b", "a,b", "a{b", "a}b", "a|b", "a×b"})
        EXPECT_TRUE(HasMeasuresReservedChar(name)) << name;
    for (const char* name : {"", "A1", "č-ž", "x.y", "*4", "a b"})
        EXPECT_FALSE(HasMeasuresReservedChar(name)) << name;
    MisclosureEntry e = ParseMisclosureEntry("A6\\+\\B3,B4");
    EXPECT_EQ(e.station, "A6");
    EXPECT_EQ(e.flag, "+");
    EXPECT_EQ(e.targets, "B3,B4");
    EXPECT_EQ(ParseMisclosureEntry("A6").fields, 1);
    EXPECT_EQ(ParseMisclosureEntry("A6").targets, "");
}

// ---- misclosure moves ---------------------------------------------------------------------------

// A square that misses by half a metre: A north to B, east to C, south to D, and 10.5 west back to A.
// The walk reaches shot 4 through A before shot 3 reaches D, so the miss lies at D:
// D = (10, 0, 0) by shot 3, D' = (10.5, 0, 0) by shot 4.
std::vector<ShotRow> Square() {
    return {{"A", "B", "10", "0", "0"},
            {"B", "C", "10", "90", "0"},
            {"C", "D", "10", "180", "0"},
            {"D", "A", "10.5", "270", "0"}};
}

TEST(MisclosureMoves, NewEntryMovesNothing) {
    ComputeFixture f;
    f.SetShots(Square());
    f.Compute();
    EXPECT_EQ(f.obj().ukrep, "_D\\\\");
    EXPECT_EQ(StatusOf(f, 3, 4, '2', '1'), "b-");
    EXPECT_EQ(StatusOf(f, 4, 3, '1', '2'), "b-");
    ExpectEnds(f, {{0, 0, 0, 0, 0, 10}, {0, 0, 10, 10, 0, 10}, {10, 0, 10, 10, 0, 0}, {10.5, 0, 0, 0, 0, 0}});
}

TEST(MisclosureMoves, TargetAtTheStartShotMovesItAlone) {
    struct Case {
        const char* ukrep;
        std::vector<Ends> ends;
        std::string tie23, tie34, tie41;
    } cases[] = {
        // flag "-": the lower-numbered shot 3 moves onto D'; the gap opens at C.
        {"_D\\-\\C",
         {{0, 0, 0, 0, 0, 10}, {0, 0, 10, 10, 0, 10}, {10.5, 0, 10, 10.5, 0, 0}, {10.5, 0, 0, 0, 0, 0}},
         "a-",
         "b+",
         "a+"},
        // an empty flag acts as "-"
        {"_D\\\\C",
         {{0, 0, 0, 0, 0, 10}, {0, 0, 10, 10, 0, 10}, {10.5, 0, 10, 10.5, 0, 0}, {10.5, 0, 0, 0, 0, 0}},
         "a-",
         "b+",
         "a+"},
        // flag "+": the higher-numbered shot 4 moves onto D; the gap opens at A.
        {"_D\\+\\A",
         {{0, 0, 0, 0, 0, 10}, {0, 0, 10, 10, 0, 10}, {10, 0, 10, 10, 0, 0}, {10, 0, 0, -0.5, 0, 0}},
         "a+",
         "b+",
         "a-"},
        // a target that differs in case is never reached: nothing moves
        {"_D\\-\\c",
         {{0, 0, 0, 0, 0, 10}, {0, 0, 10, 10, 0, 10}, {10, 0, 10, 10, 0, 0}, {10.5, 0, 0, 0, 0, 0}},
         "a+",
         "b-",
         "a+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ukrep);
        ComputeFixture f;
        f.SetShots(Square());
        f.obj().ukrep = c.ukrep;
        f.Compute();
        EXPECT_EQ(f.obj().ukrep, c.ukrep);
        ExpectEnds(f, c.ends);
        EXPECT_EQ(StatusOf(f, 2, 3, '2', '1'), c.tie23);
        EXPECT_EQ(StatusOf(f, 3, 2, '1', '2'), c.tie23);
        EXPECT_EQ(StatusOf(f, 3, 4, '2', '1'), c.tie34);
        EXPECT_EQ(StatusOf(f, 4, 3, '1', '2'), c.tie34);
        EXPECT_EQ(StatusOf(f, 4, 1, '2', '1'), c.tie41);
        EXPECT_EQ(StatusOf(f, 1, 4, '1', '2'), c.tie41);
    }
}

// A rectangle of six shots: A north 10 to B, north 10 to C, east 10 to D, south 10 to E, south 10 to
// F, and 10.4 west back to A. The walk meets itself at E: shot 4 gives E = (10, 0, 10), shot 5
// (reached backwards from A through F) gives E' = (10.4, 0, 10).
std::vector<ShotRow> Rectangle() {
    return {{"A", "B", "10", "0", "0"},   {"B", "C", "10", "0", "0"},   {"C", "D", "10", "90", "0"},
            {"D", "E", "10", "180", "0"}, {"E", "F", "10", "180", "0"}, {"F", "A", "10.4", "270", "0"}};
}

TEST(MisclosureMoves, SearchAlongTheLoopToTheTarget) {
    ComputeFixture f;
    f.SetShots(Rectangle());
    f.obj().ukrep = "{x}_E\\-\\C";
    f.Compute();
    // Shots 4 and 3 move by E' - E = (0.4, 0, 0); the search stops at shot 3, which touches C.
    ExpectEnds(f, {{0, 0, 0, 0, 0, 10},
                   {0, 0, 10, 0, 0, 20},
                   {0.4, 0, 20, 10.4, 0, 20},
                   {10.4, 0, 20, 10.4, 0, 10},
                   {10.4, 0, 10, 10.4, 0, 0},
                   {10.4, 0, 0, 0, 0, 0}});
    EXPECT_EQ(StatusOf(f, 2, 3, '2', '1'), "a-");
    EXPECT_EQ(StatusOf(f, 3, 4, '2', '1'), "a+");
    EXPECT_EQ(StatusOf(f, 4, 5, '2', '1'), "b+");
    EXPECT_EQ(f.obj().ukrep, "{x}_E\\-\\C");
}

TEST(MisclosureMoves, TwoTargetsBoundTheMovedSide) {
    ComputeFixture f;
    f.SetShots(Rectangle());
    // Flag "+": the side of shot 5 moves; targets A and D, the search stops at shot 6 (touches A).
    f.obj().ukrep = "_E\\+\\D,A";
    f.Compute();
    // Shots 5 and 6 move by E - E' = (-0.4, 0, 0).
    ExpectEnds(f, {{0, 0, 0, 0, 0, 10},
                   {0, 0, 10, 0, 0, 20},
                   {0, 0, 20, 10, 0, 20},
                   {10, 0, 20, 10, 0, 10},
                   {10, 0, 10, 10, 0, 0},
                   {10, 0, 0, -0.4, 0, 0}});
    EXPECT_EQ(StatusOf(f, 6, 1, '2', '1'), "a-");
    EXPECT_EQ(StatusOf(f, 4, 5, '2', '1'), "b+");
}

TEST(MisclosureMoves, UnreachableTargetMovesNothing) {
    ComputeFixture f;
    f.SetShots(Rectangle());
    f.obj().ukrep = "_E\\-\\nowhere";
    f.Compute();
    EXPECT_NEAR(f.shot(4).endx2, 10, kTol);
    EXPECT_EQ(StatusOf(f, 4, 5, '2', '1'), "b-");
}

TEST(MisclosureMoves, FixedStationOnTheMovedSideKeepsItsPlace) {
    ComputeFixture f;
    f.SetShots(Rectangle());
    f.obj().fixt = "D";
    f.obj().ukrep = "_E\\-\\C";
    f.Compute();
    // As in SearchAlongTheLoopToTheTarget, then everything shifted by -(10.4, 0, 20), the moved D.
    EXPECT_EQ(f.obj().fixshot, -3);
    ExpectEnds(f, {{-10.4, 0, -20, -10.4, 0, -10},
                   {-10.4, 0, -10, -10.4, 0, 0},
                   {-10, 0, 0, 0, 0, 0},
                   {0, 0, 0, 0, 0, -10},
                   {0, 0, -10, 0, 0, -20},
                   {0, 0, -20, -10.4, 0, -20}});
}

TEST(MisclosureMoves, ReservedCharactersGetNoEntry) {
    for (const char* d : {"D_1", "D\\1", "D,1", "D{1", "D}1", "D|1", "D×1"}) {
        SCOPED_TRACE(d);
        ComputeFixture f;
        auto rows = Square();
        rows[2].to = d;
        rows[3].from = d;
        f.SetShots(rows);
        f.obj().ukrep = "{A×B|B×C}";
        f.Compute();
        EXPECT_EQ(f.obj().ukrep, "{A×B|B×C}");
        EXPECT_EQ(StatusOf(f, 3, 4, '2', '1'), "b-");
    }
}

TEST(MisclosureMoves, MovesAreNotCumulativeBetweenRuns) {
    ComputeFixture f;
    f.SetShots(Rectangle());
    f.obj().ukrep = "_E\\-\\C";
    f.Compute();
    Shot first = f.shot(3);
    std::vector<TieEntry> firstTies = TieList(f.obj(), 3);
    f.Compute();
    EXPECT_EQ(f.shot(3).endx1, first.endx1);
    EXPECT_EQ(TieList(f.obj(), 3), firstTies);
}

// ---- manual placements --------------------------------------------------------------------------

TEST(ManualMeasures, PlacementAtTheJunction) {
    struct Case {
        const char* ukrep;
        std::vector<Ends> ends;
    } cases[] = {
        // shot 3 (C×D) is placed with its to-end on shot 4's from-end D' (entry "21"); it keeps its vector
        {"{C×D|D×A}",
         {{0, 0, 0, 0, 0, 10}, {0, 0, 10, 10, 0, 10}, {10.5, 0, 10, 10.5, 0, 0}, {10.5, 0, 0, 0, 0, 0}}},
        // then shot 2 (B×C) with its to-end on shot 3's moved from-end: the miss goes on to B
        {"{C×D|D×A}{B×C|C×D}",
         {{0, 0, 0, 0, 0, 10}, {0.5, 0, 10, 10.5, 0, 10}, {10.5, 0, 10, 10.5, 0, 0}, {10.5, 0, 0, 0, 0, 0}}},
        // a third name in a group is ignored
        {"{C×D|D×A|A×B}",
         {{0, 0, 0, 0, 0, 10}, {0, 0, 10, 10, 0, 10}, {10.5, 0, 10, 10.5, 0, 0}, {10.5, 0, 0, 0, 0, 0}}},
        // shot 4 placed at its from-end on shot 3's D: its to-end leaves A
        {"{D×A|C×D}",
         {{0, 0, 0, 0, 0, 10}, {0, 0, 10, 10, 0, 10}, {10, 0, 10, 10, 0, 0}, {10, 0, 0, -0.5, 0, 0}}},
        // two groups placing the same shot: the later junction wins
        {"{D×A|C×D}{D×A|A×B}",
         {{0, 0, 0, 0, 0, 10}, {0, 0, 10, 10, 0, 10}, {10, 0, 10, 10, 0, 0}, {10.5, 0, 0, 0, 0, 0}}},
        // no "|", no closing brace, shots that do not meet, unknown names, blanks only: nothing happens
        {"{C×D}{C×D|D×A",
         {{0, 0, 0, 0, 0, 10}, {0, 0, 10, 10, 0, 10}, {10, 0, 10, 10, 0, 0}, {10.5, 0, 0, 0, 0, 0}}},
        {"{A×B|C×D}{c×d|D×A}",
         {{0, 0, 0, 0, 0, 10}, {0, 0, 10, 10, 0, 10}, {10, 0, 10, 10, 0, 0}, {10.5, 0, 0, 0, 0, 0}}},
        {"   ", {{0, 0, 0, 0, 0, 10}, {0, 0, 10, 10, 0, 10}, {10, 0, 10, 10, 0, 0}, {10.5, 0, 0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ukrep);
        ComputeFixture f;
        f.SetShots(Square());
        f.obj().ukrep = c.ukrep;
        f.Compute();
        ExpectEnds(f, c.ends);
        EXPECT_EQ(f.obj().ukrep, std::string(c.ukrep) + "_D\\\\");
    }
}

TEST(ManualMeasures, SecondStatusFollowsThePlacement) {
    ComputeFixture f;
    f.SetShots(Square());
    f.obj().ukrep = "{C×D|D×A}";
    f.Compute();
    EXPECT_EQ(StatusOf(f, 3, 4, '2', '1'), "b+");
    EXPECT_EQ(StatusOf(f, 4, 3, '1', '2'), "b+");
    EXPECT_EQ(StatusOf(f, 3, 2, '1', '2'), "a-");
    EXPECT_EQ(StatusOf(f, 2, 3, '2', '1'), "a-");
    // The flags follow the second status: shot 3 draws C again, shot 4 no longer draws D.
    EXPECT_EQ(f.shot(3).drawflags & 4, 4);
    EXPECT_EQ(f.shot(4).drawflags & 4, 0);
}

TEST(ManualMeasures, FirstShotOfTheNameThatMeetsTheOther) {
    ComputeFixture f;
    // Shots 1 and 5 are both named C×D; shot 1 is left out (no length), so it meets nothing and the
    // group goes on to shot 5. The square starts at shot 2 here, so the miss lies between 4 and 5.
    f.SetShots({{"C", "D", "", "0", "0"},
                {"A", "B", "10", "0", "0"},
                {"B", "C", "10", "90", "0"},
                {"D", "A", "10.5", "270", "0"},
                {"C", "D", "10", "180", "0"}});
    f.shot(1).endx1 = 99;
    f.obj().ukrep = "{C×D|D×A}";
    f.Compute();
    EXPECT_EQ(f.shot(1).endx1, 99);
    ExpectEnds(f, {{99, 0, 0, 0, 0, 0},
                   {0, 0, 0, 0, 0, 10},
                   {0, 0, 10, 10, 0, 10},
                   {10.5, 0, 0, 0, 0, 0},
                   {10.5, 0, 10, 10.5, 0, 0}});
    EXPECT_EQ(StatusOf(f, 5, 4, '2', '1'), "b+");
    EXPECT_EQ(f.obj().ukrep, "{C×D|D×A}_D\\\\");
}

TEST(ManualMeasures, PublicRoutineUsesTheCurrentTies) {
    ComputeFixture f;
    f.SetShots(Square());
    f.Compute();
    ApplyManualMeasures(f.ws, "{C×D|D×A}");
    EXPECT_NEAR(f.shot(3).endx1, 10.5, kTol);
    EXPECT_EQ(StatusOf(f, 3, 4, '2', '1'), "b+");
    EXPECT_EQ(f.obj().ukrep, "_D\\\\");
}

// ---- ranges and draw flags -----------------------------------------------------------------------

TEST(ComputeFlags, TreeWithJunctionRadialAndSwitches) {
    ComputeFixture f;
    f.SetShots({{"100", "101", "5", "0", "0"},
                {"101", "102", "5", "90", "0"},
                {"101", "103", "5", "270", "0"},
                {"103", "*", "2", "0", "0"},
                {"102", "104", "5", "0", "0"},
                {"104", "105", "5", "0", "0"}});
    std::string switches(23, '\xFF');
    switches[0] = 1;
    switches[3] = 12;
    f.shot(5).shotswitches = switches;
    f.Compute();
    std::vector<int> flags;
    for (int k = 1; k <= 6; ++k) flags.push_back(f.shot(k).drawflags);
    EXPECT_EQ(flags, (std::vector<int>{63, 10, 10, 106, 63, 106}));
}

TEST(ComputeFlags, MarkedStations) {
    struct Case {
        const char* name;
        std::vector<ShotRow> rows;
        std::string fixt;
        std::vector<int> flags;
    } cases[] = {
        // pass-through 12: not marked; 1200: marked by both shots; first and last shots mark their ends
        {"pass_through",
         {{"11", "12", "1", "0", "0"}, {"12", "13", "1", "0", "0"}},
         "",
         {15 | 16, 10 | 32 | 64}},
        {"hundreds",
         {{"11", "1200", "1", "0", "0"}, {"1200", "13", "1", "0", "0"}},
         "",
         {15 | 16 | 32, 10 | 16 | 32 | 64}},
        {"leading_number",
         {{"X", "1200a", "1", "0", "0"}, {"1200a", "Y", "1", "0", "0"}, {"Y", "Z", "1", "0", "0"}},
         "",
         {15 | 16 | 32, 10 | 16, 10 | 32 | 64}},
        {"fixed_station",
         {{"X", "Q", "1", "0", "0"}, {"Q", "Y", "1", "0", "0"}, {"Y", "Z", "1", "0", "0"}},
         "Q",
         {15 | 16 | 32, 10 | 16, 10 | 32 | 64}},
        // shot 1 left out: nobody marks its from-station as "the first shot"
        {"first_shot_left_out",
         {{"P", "X", "", "0", "0"}, {"X", "Y", "1", "0", "0"}, {"Y", "Z", "1", "0", "0"}},
         "Y",
         {0, 15 | 16 | 32, 10 | 16 | 32 | 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComputeFixture f;
        f.SetShots(c.rows);
        f.obj().fixt = c.fixt;
        f.Compute();
        std::vector<int> flags;
        for (int k = 1; k <= f.obj().shotcount(); ++k) flags.push_back(f.shot(k).drawflags);
        EXPECT_EQ(flags, c.flags);
    }
}

TEST(ComputeFlags, MisclosureKeepsBothPointsAndJunctionsMark) {
    ComputeFixture f;
    f.SetShots(Square());
    f.Compute();
    // At D (misclosure) shot 4 keeps its from-point; at A shot 4's to-end meets shot 1: no point.
    EXPECT_EQ(f.shot(4).drawflags & 5, 5);
    EXPECT_EQ(f.shot(4).drawflags & 10, 0);
    // Three shots at one station: the lowest draws it and marks it as a junction.
    ComputeFixture g;
    g.SetShots({{"A", "M", "1", "0", "0"}, {"M", "B", "1", "90", "0"}, {"C", "M", "1", "180", "0"}});
    g.Compute();
    EXPECT_EQ(g.shot(1).drawflags & (8 | 32), 8 | 32);
    EXPECT_EQ(g.shot(2).drawflags & (4 | 16), 0);
    EXPECT_EQ(g.shot(3).drawflags & (8 | 32), 32); // the last shot marks its to-station
}

TEST(ComputeFlags, FlipOnlySwitchIsAPlainShotAndPassageDimensionsSetBit128) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "1", "0", "0"}});
    std::string flip(23, '\xFF');
    flip[2] = 1;
    f.shot(1).shotswitches = flip;
    f.shot(1).up1 = "2";
    f.Compute();
    EXPECT_EQ(f.shot(1).drawflags, 15 | 16 | 32 | 64 | 128);
}

TEST(ComputeFlags, LeftOutShotsKeepTheirFlags) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "1", "0", "0"}, {"B", "C", "", "0", "0"}});
    f.shot(2).drawflags = 77;
    f.Compute();
    EXPECT_EQ(f.shot(2).drawflags, 77);
}

TEST(ComputeRanges, HeightsOfValidShotsRelativeToTheFixedStation) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "3.2", "0", "90"}, {"A", "C", "120.5", "0", "-90"}, {"C", "D", "", "0", "0"}});
    f.Compute();
    EXPECT_EQ(f.obj().glomin, -120.5);
    EXPECT_EQ(f.obj().glomax, 3.2);
    f.obj().fixt = "B";
    f.Compute();
    EXPECT_DOUBLE_EQ(f.obj().glomin, -123.7);
    EXPECT_EQ(f.obj().glomax, 0);
}

} // namespace
} // namespace vl
