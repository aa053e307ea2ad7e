// The extended profile's flip editor: shot, section and object flips, straightening, flips by
// direction limits, the reset, the one-level undo, and the flips reaching the switch records.

#include <gtest/gtest.h>

#include "core/model/switches.h"
#include "core/workspace.h"
#include "views/extended/extended_fixture.h"
#include "views/extended/flips.h"
#include "views/extended/manual_move.h"

namespace vl::extended {
namespace {

using testing::FillObject;
using testing::XShot;

const double R = kFlipRight, L = kFlipLeft;

std::vector<double> Flips(const ExtendedModel& m, int o) {
    return {m.object(o).preklop.begin() + 1, m.object(o).preklop.end()};
}

void Set(ExtendedModel& m, int o, std::vector<double> f) {
    std::copy(f.begin(), f.end(), m.object(o).preklop.begin() + 1);
}

// A-B, B-C, C-D, D-E, and a branch C-F; all eastwards (right).
std::vector<XShot> Branchy() {
    return {{"A", "B", "10", "90"}, {"B", "C", "10", "90"}, {"C", "D", "10", "90"}, {"D", "E", "10", "90"},
            {"C", "F", "10", "90"}};
}

struct Env {
    Workspace ws;
    ExtendedModel m;
    explicit Env(const std::vector<XShot>& rows, std::vector<std::pair<int, int>> mis = {}) {
        FillObject(ws, 1, rows, mis);
        LoadExtendedProfile(ws, m);
        m.obizbor = 1;
        m.izbor = 1;
    }
    std::vector<double> Section(int s) {
        m.izbor = s;
        const std::vector<double> before = Flips(m, 1);
        EXPECT_TRUE(ApplyFlipCommand(ws, m, FlipCommand::FlipSection));
        std::vector<double> changed;
        const auto after = Flips(m, 1);
        for (std::size_t k = 0; k < after.size(); ++k) changed.push_back(after[k] != before[k] ? 1 : 0);
        Set(m, 1, before);
        return changed;
    }
};

TEST(ExtendedFlips, SectionIsWhatHangsBeyondTheShotFromTheRoot) {
    Env e(Branchy());
    // C-D: itself and D-E; B-C: everything beyond C, both branches; A-B touches the root: all beyond B.
    EXPECT_EQ(e.Section(3), (std::vector<double>{0, 0, 1, 1, 0}));
    EXPECT_EQ(e.Section(2), (std::vector<double>{0, 1, 1, 1, 1}));
    EXPECT_EQ(e.Section(1), (std::vector<double>{1, 1, 1, 1, 1}));
    EXPECT_EQ(e.Section(4), (std::vector<double>{0, 0, 0, 1, 0})); // dead end: itself alone
    // With the fixed station at E, shot D-E's section is everything beyond its from-end D.
    e.ws.store.object(1).fixt = "E";
    EXPECT_EQ(e.Section(4), (std::vector<double>{1, 1, 1, 1, 1}));
    EXPECT_EQ(e.Section(3), (std::vector<double>{1, 1, 1, 0, 1}));
    // No shot carries the fixed station: nothing flips, yet the command counts (undo, mark).
    e.ws.store.object(1).fixt = "X";
    e.m.flipsChanged = false;
    EXPECT_EQ(e.Section(3), (std::vector<double>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(e.m.flipsChanged);
    EXPECT_EQ(e.m.undo.kind, UndoRecord::Section);
    // An empty fixed station name: the first drawn shot's from-station is the root.
    e.ws.store.object(1).fixt = "";
    EXPECT_EQ(e.Section(3), (std::vector<double>{0, 0, 1, 1, 0}));
}

TEST(ExtendedFlips, TiesApartInTheProfileAreNotFollowed) {
    // C-F meets B-C and C-D only through misclosures: it stays out of B-C's section.
    Env e(Branchy(), {{2, 5}, {3, 5}});
    EXPECT_EQ(e.Section(2), (std::vector<double>{0, 1, 1, 1, 0}));
}

TEST(ExtendedFlips, ShotObjectAndStraighteningWithTheirUndoRecords) {
    Env e(Branchy());
    e.m.izbor = 3;
    ASSERT_TRUE(ApplyFlipCommand(e.ws, e.m, FlipCommand::FlipShot));
    EXPECT_EQ(Flips(e.m, 1), (std::vector<double>{R, R, L, R, R}));
    EXPECT_EQ(e.m.undo.kind, UndoRecord::Shot);
    EXPECT_EQ(e.m.undo.shot, 3);
    EXPECT_TRUE(e.m.flipsChanged);
    EXPECT_EQ(e.ws.extendedProfileTag, "+");
    ASSERT_TRUE(ApplyFlipCommand(e.ws, e.m, FlipCommand::FlipShot));
    EXPECT_EQ(Flips(e.m, 1), (std::vector<double>{R, R, R, R, R}));

    Set(e.m, 1, {R, 0, L, R, R});
    ASSERT_TRUE(ApplyFlipCommand(e.ws, e.m, FlipCommand::FlipObject));
    EXPECT_EQ(Flips(e.m, 1), (std::vector<double>{L, L, R, L, L})); // no flip turns left
    EXPECT_EQ(e.m.undo.kind, UndoRecord::Object);
    UndoFlips(e.ws, e.m);
    EXPECT_EQ(Flips(e.m, 1), (std::vector<double>{R, R, L, R, R}));

    // Straighten the object: the first shot's direction, not the selected one's.
    Set(e.m, 1, {L, R, R, 0, R});
    e.m.izbor = 2;
    ASSERT_TRUE(ApplyFlipCommand(e.ws, e.m, FlipCommand::StraightenObject));
    EXPECT_EQ(Flips(e.m, 1), (std::vector<double>{L, L, L, L, L}));
    UndoFlips(e.ws, e.m); // the snapshot keeps right and not-right
    EXPECT_EQ(Flips(e.m, 1), (std::vector<double>{L, R, R, L, R}));

    // Straighten the section of C-D to its own direction; the rest keeps theirs.
    Set(e.m, 1, {R, L, L, R, R});
    e.m.izbor = 3;
    ASSERT_TRUE(ApplyFlipCommand(e.ws, e.m, FlipCommand::StraightenSection));
    EXPECT_EQ(Flips(e.m, 1), (std::vector<double>{R, L, L, L, R}));
    EXPECT_EQ(e.m.undo.kind, UndoRecord::Snapshot);
    UndoFlips(e.ws, e.m);
    EXPECT_EQ(Flips(e.m, 1), (std::vector<double>{R, L, L, R, R}));
    EXPECT_TRUE(e.m.undo.empty());
    UndoFlips(e.ws, e.m); // a second undo has nothing to take back
    EXPECT_EQ(Flips(e.m, 1), (std::vector<double>{R, L, L, R, R}));
}

TEST(ExtendedFlips, NothingWithoutADrawnShotOrAValidSelection) {
    Env e(Branchy());
    e.m.izbor = 9;
    EXPECT_FALSE(ApplyFlipCommand(e.ws, e.m, FlipCommand::FlipSection));
    e.m.izbor = 1;
    e.ws.store.object(1).shotstatus = "11111";
    e.m.flipsChanged = false;
    for (FlipCommand c : {FlipCommand::FlipShot, FlipCommand::FlipSection, FlipCommand::FlipObject,
                          FlipCommand::StraightenSection, FlipCommand::StraightenObject})
        EXPECT_FALSE(ApplyFlipCommand(e.ws, e.m, c));
    EXPECT_FALSE(e.m.flipsChanged);
    EXPECT_TRUE(e.m.undo.empty());
    EXPECT_EQ(Flips(e.m, 1), (std::vector<double>{R, R, R, R, R}));
}

TEST(ExtendedFlips, LimitsLettersAndPairs) {
    // Azimuths 0, 45, 90, 180, 269.9, 270, 359, "" on object 1; object 2 checked, object 3 unchecked.
    Workspace ws;
    const std::vector<XShot> rows = {{"A", "B", "1", "0"},     {"B", "C", "1", "45"},  {"C", "D", "1", "90"},
                                     {"D", "E", "1", "180"},   {"E", "F", "1", "269.9"}, {"F", "G", "1", "270"},
                                     {"G", "H", "1", "359"},   {"H", "I", "1", ""}};
    FillObject(ws, 1, rows);
    FillObject(ws, 2, {{"A", "B", "1", "10"}});
    FillObject(ws, 3, {{"A", "B", "1", "10"}});
    ws.store.object(3).drawobject = false;
    ExtendedModel m;
    LoadExtendedProfile(ws, m);
    m.obizbor = 1;
    m.izbor = 1;
    struct Case {
        const char* answer;
        LimitsResult result;
        std::vector<double> flips; // object 1 afterwards
        const char* remembered;
    } cases[] = {
        {"L", LimitsResult::Applied, {L, L, L, L, L, L, L, L}, "L"},
        {"r", LimitsResult::Applied, {R, R, R, R, R, R, R, R}, "r"},
        {"90/270", LimitsResult::Applied, {L, L, R, R, R, L, L, L}, "90/270"},
        {"90\\270", LimitsResult::Applied, {L, L, R, R, R, L, L, L}, "90/270"},
        {"-270/450", LimitsResult::Applied, {L, L, R, L, L, L, L, L}, "-270/450"}, // 90/90
        {"-90/450", LimitsResult::Applied, {L, L, L, L, L, L, L, L}, "-90/450"},   // 270/90
        {"0/360", LimitsResult::Applied, {R, L, L, L, L, L, L, R}, "0/360"},       // 0/0
        {"-1e300/1e300", LimitsResult::Applied, {}, "-1e300/1e300"},              // ends at all
        {"abc/def", LimitsResult::Applied, {R, L, L, L, L, L, L, R}, "abc/def"},   // 0/0
        {" L", LimitsResult::Malformed, {}, nullptr},
        {"90", LimitsResult::Malformed, {}, nullptr},
        {"10/20/30", LimitsResult::Malformed, {}, nullptr},
        {"1e999/90", LimitsResult::Malformed, {}, nullptr},
        {"", LimitsResult::Empty, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Set(m, 1, {R, L, R, L, R, L, R, L});
        Set(m, 3, {R});
        m.undo = UndoRecord{};
        m.flipsChanged = false;
        m.flipLimits = "old";
        const std::vector<double> before = Flips(m, 1);
        EXPECT_EQ(FlipByLimits(ws, m, c.answer, false), c.result);
        EXPECT_EQ(Flips(m, 3), std::vector<double>{R}); // unchecked: left alone
        if (c.result != LimitsResult::Applied) {
            // A refused or empty answer changes nothing at all: no flip, text, record or mark.
            EXPECT_EQ(Flips(m, 1), before);
            EXPECT_EQ(m.flipLimits, "old");
            EXPECT_TRUE(m.undo.empty());
            EXPECT_FALSE(m.flipsChanged);
            continue;
        }
        if (!c.flips.empty()) {
            EXPECT_EQ(Flips(m, 1), c.flips);
        }
        EXPECT_EQ(m.flipLimits, c.remembered);
        EXPECT_TRUE(m.flipsChanged);
        EXPECT_EQ(m.undo.kind, UndoRecord::Snapshot);
    }
    // After "L", undo restores only the selected object; the other checked object stays left.
    Set(m, 1, {R, L, R, L, R, L, R, L});
    Set(m, 2, {R});
    ASSERT_EQ(FlipByLimits(ws, m, "L", false), LimitsResult::Applied);
    UndoFlips(ws, m);
    EXPECT_EQ(Flips(m, 1), (std::vector<double>{R, L, R, L, R, L, R, L}));
    EXPECT_EQ(Flips(m, 2), std::vector<double>{L});

    // A reload applies the remembered choice again instead of the azimuth rule, and leaves no undo;
    // the shots the undo set after the choice are the user's and keep what the records give.
    ws.store.object(1).shot(1).shotazimuth = "5";
    LoadExtendedProfile(ws, m);
    ExtendedModel records;
    LoadExtendedProfile(ws, records);
    EXPECT_EQ(Flips(m, 1), Flips(records, 1));
    EXPECT_EQ(Flips(m, 2), std::vector<double>{L});
    EXPECT_EQ(Flips(records, 2), std::vector<double>{R});
    EXPECT_TRUE(m.undo.empty());
    // Given again, the choice decides every shot again.
    ASSERT_EQ(FlipByLimits(ws, m, "L", false), LimitsResult::Applied);
    LoadExtendedProfile(ws, m);
    EXPECT_EQ(Flips(m, 1), (std::vector<double>{L, L, L, L, L, L, L, L}));
}

// The remembered limits belong to the objects checked when they were given, as those objects were
// loaded: an object unchecked then and checked later, or one closed and opened again (a new loading of
// the same survey), keeps at a reload the flips its records and the azimuth rule give.
TEST(ExtendedFlips, RememberedLimitsDecideOnlyTheLoadingsTheyWereGivenFor) {
    const std::vector<XShot> rows = {{"A", "B", "1", "10"}, {"B", "C", "1", "200"}, {"C", "D", "1", "10"}};
    Workspace ws;
    for (int o = 1; o <= 3; ++o) FillObject(ws, o, rows);
    ws.store.object(2).drawobject = false;
    ExtendedModel m;
    LoadExtendedProfile(ws, m);
    m.obizbor = 1;
    ASSERT_EQ(FlipByLimits(ws, m, "L", false), LimitsResult::Applied);
    EXPECT_EQ(Flips(m, 2), (std::vector<double>{R, L, R})); // unchecked: left alone

    // Object 2 checked; object 3 closed and its file, holding shot 1 left, opened again.
    ws.store.object(2).drawobject = true;
    ws.store.RemoveObject(3);
    FillObject(ws, 3, rows);
    ws.store.object(3).shot(1).shotswitches[kSwFlip - 1] = kFlipCodeLeft;
    LoadExtendedProfile(ws, m);
    ExtendedModel records;
    LoadExtendedProfile(ws, records);
    EXPECT_EQ(Flips(m, 1), (std::vector<double>{L, L, L}));
    for (int o : {2, 3}) EXPECT_EQ(Flips(m, o), Flips(records, o)) << o;
    EXPECT_EQ(Flips(m, 3), (std::vector<double>{L, L, R}));
    // A flip of the user's there is kept as made and noted for no limits.
    m.obizbor = 3;
    m.izbor = 1;
    ASSERT_TRUE(ApplyFlipCommand(ws, m, FlipCommand::FlipShot));
    EXPECT_EQ(m.flippedSinceLimits.count(ws.store.object(3).loadnumber), 0u);

    // Given again, the limits decide every checked object.
    ASSERT_EQ(FlipByLimits(ws, m, "L", false), LimitsResult::Applied);
    LoadExtendedProfile(ws, m);
    for (int o = 1; o <= 3; ++o) EXPECT_EQ(Flips(m, o), (std::vector<double>{L, L, L})) << o;
}

TEST(ExtendedFlips, ResetReturnsToTheAzimuthRuleAndIsUndone) {
    Workspace ws;
    FillObject(ws, 1, {{"A", "B", "1", "10"}, {"B", "C", "1", "200"}, {"C", "D", "1", "-5"}, {"D", "E", "1", "10"}});
    ws.store.object(1).shot(4).shotswitches[kSwFlip - 1] = 1; // stored left wins
    ExtendedModel m;
    LoadExtendedProfile(ws, m);
    m.obizbor = 1;
    m.izbor = 1;
    m.flipLimits = "L";
    Set(m, 1, {L, R, R, R});
    ResetFlips(ws, m);
    EXPECT_EQ(Flips(m, 1), (std::vector<double>{R, L, R, L})); // the negative azimuth keeps its flip
    EXPECT_EQ(m.flipLimits, "");                                 // a reload applies nothing chosen before
    EXPECT_TRUE(m.flipsChanged);
    UndoFlips(ws, m);
    EXPECT_EQ(Flips(m, 1), (std::vector<double>{L, R, R, R}));
    // An undo record that no longer fits its object changes nothing.
    ResetFlips(ws, m);
    ws.store.object(1).SetShotCount(5);
    Set(m, 1, {R, R, R, R});
    UndoFlips(ws, m);
    EXPECT_EQ(Flips(m, 1), (std::vector<double>{R, R, R, R}));
}

TEST(ExtendedFlips, FlipsReachTheSwitchRecords) {
    Env e(Branchy());
    e.m.izbor = 3;
    ASSERT_TRUE(ApplyFlipCommand(e.ws, e.m, FlipCommand::FlipSection));
    WriteFlipsToSwitches(e.ws, e.m);
    const SurveyObject& o = e.ws.store.object(1);
    const int want[] = {2, 2, 1, 1, 2};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(SwitchValue(o.shot(k).shotswitches, kSwFlip), want[k - 1]) << k;
    ExtendedModel again;
    LoadExtendedProfile(e.ws, again);
    EXPECT_EQ(Flips(again, 1), (std::vector<double>{R, R, L, L, R}));
}

TEST(ExtendedManualMove, SpaceLaysTheShotOnTheNextJunctionAndBack) {
    // A-C is one unit short of A-B + B-C: its end C misses B-C's (a misclosure).
    Env e({{"A", "B", "10", "90"}, {"B", "C", "10", "90"}, {"A", "C", "19", "90"}}, {{2, 3}});
    e.m.izbor = 3;
    ASSERT_TRUE(HasApartTie(e.ws, e.m, 1, 3));
    ASSERT_FALSE(HasApartTie(e.ws, e.m, 1, 1));
    const std::string x = "\xC3\x97";
    const UnfoldedShot before = e.m.object(1).unfold[3];
    ASSERT_EQ(ExtendedManualMove(e.ws, e.m).kind, ExtendedMoveResult::Moved);
    const UnfoldedShot& moved = e.m.object(1).unfold[3];
    EXPECT_DOUBLE_EQ(moved.p2.x, e.m.object(1).unfold[2].p2.x); // now C lies on B-C's C
    EXPECT_DOUBLE_EQ(moved.p2.x - moved.p1.x, before.p2.x - before.p1.x);
    EXPECT_EQ(e.m.object(1).ukrep, "{A" + x + "C|B" + x + "C}");
    // The marks follow: apart from A-B now, together with B-C, on both sides of each tie.
    for (const TieEntry& t : WindowTieList(e.ws, e.m, 1, 3)) EXPECT_EQ(t.status2, t.other == 1 ? '-' : '+');
    for (const TieEntry& t : WindowTieList(e.ws, e.m, 1, 1))
        if (t.other == 3) {
            EXPECT_EQ(t.status2, '-');
        }
    // The second press moves it back and removes the group again.
    ASSERT_EQ(ExtendedManualMove(e.ws, e.m).kind, ExtendedMoveResult::Moved);
    EXPECT_TRUE(e.m.object(1).unfold[3].p1 == before.p1 && e.m.object(1).unfold[3].p2 == before.p2);
    EXPECT_EQ(e.m.object(1).ukrep, "");
    // A name the measures string cannot carry is refused and nothing moves.
    e.ws.store.object(1).shot(3).shotto = "C_1";
    EXPECT_EQ(ExtendedManualMove(e.ws, e.m).kind, ExtendedMoveResult::Refused);
    EXPECT_TRUE(e.m.object(1).unfold[3].p1 == before.p1 && e.m.object(1).unfold[3].p2 == before.p2);
}

} // namespace
} // namespace vl::extended
