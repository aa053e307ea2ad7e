// Committing the entry windows' grids into the survey data.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes.h"
#include "state/requests.h"

namespace vl::testing {
namespace {

using ::testing::ElementsAreArray;

// Both entry windows are open and share one header grid, but there are no objects yet: each test
// adds its own, and the code passed to a commit method picks the target.
struct CommitScene : Bench {
    TableGrid grid;
    TableCoordinateGrid coordGrid;
    CommitScene() {
        host.shotGrid = &grid;
        host.coordHeader = &grid;
        host.coordGrid = &coordGrid;
        ws.shotEntry.open = true;
        ws.coordEntry.open = true;
    }
    // Sets the code before the activation, because that code and not the current object decides
    // where the rows go. The grids must be filled before the call.
    void CommitShots(const std::string& klabel) {
        ws.shotEntry.klabel = klabel;
        ws.mail.vnos = "+";
        Activate();
    }
    // The same steps for the coordinate window, which has its own code and its own request word.
    void CommitCoordinates(const std::string& klabel) {
        ws.coordEntry.klabel = klabel;
        ws.mail.vnostock = "+";
        Activate();
    }
};

// A row whose field k holds "f<k>" (switches left empty unless given).
std::vector<std::string> NumberedRow(const std::string& switches = {}) {
    std::vector<std::string> row;
    for (int k = 1; k <= 14; ++k) row.push_back("f" + std::to_string(k));
    // The switches are the fifteenth cell, index 14, right after the note in field 14.
    row.push_back(switches);
    return row;
}

TEST(ShotEntryCommit, CopiesHeaderAndFieldsIntoTheObjectWithTheWindowsCode) {
    CommitScene s;
    s.AddObject("AAAAA", 3);
    s.AddObject("BBBBB", 3);
    s.ws.store.currentobject = 2; // the user selected another row meanwhile
    // A copy, not a reference, since the commit changes the store and the old values are compared
    // at the end.
    const SurveyObject before = s.ws.store.object(2);
    s.grid.header = {{EntryHeaderField::kIme, "Kacna jama"},
                     {EntryHeaderField::kFixt, "0"},
                     {EntryHeaderField::kFixx, "@/BBBBB/B1"},
                     {EntryHeaderField::kFixy, "@/BBBBB/B1"},
                     {EntryHeaderField::kFixz, "@/BBBBB/B1"},
                     {EntryHeaderField::kDec, "2.5"},
                     {EntryHeaderField::kKomentar, "  dvorana A1 A2  "}};
    // Just the second row has switches, so a single switch entry, for shot 2, is expected in the
    // log.
    s.grid.rows = {NumberedRow(), NumberedRow("nevidno")};
    s.ws.extendedProfileOpen = true;
    s.CommitShots("AAAAA");

    EXPECT_THAT(s.log, ElementsAreArray(Log{"path:*C:/jame/AAAAA.kvx", "select", "switch:2:nevidno",
                                            "compute:1", "rooms:1", "select", "focus", "show:vnos"}));
    const SurveyObject& o = s.ws.store.object(1);
    EXPECT_EQ(s.ws.store.currentobject, 1);
    EXPECT_EQ(o.objectname, "Kacna jama");
    EXPECT_EQ(o.fixt, "0");
    EXPECT_EQ(o.fixx, "@/BBBBB/B1");
    EXPECT_EQ(o.declination, 2.5);
    // The blanks around the header's comment are trimmed, while those inside it stay.
    EXPECT_EQ(o.roomlist, "dvorana A1 A2");
    EXPECT_EQ(o.roomrecord, "compiled:dvorana A1 A2");
    ASSERT_EQ(o.shotcount(), 2);
    const Shot& shot = o.shot(1);
    // Grid order: from, to, length, azimuth, inclination, left, right, up, down (from-end), the same
    // at the to-end, note.
    const std::vector<std::string> got = {
        shot.shotfrom, shot.shotto, shot.shotlength, shot.shotazimuth, shot.shotinclination,
        shot.left1,    shot.right1, shot.up1,        shot.down1,       shot.left2,
        shot.right2,   shot.up2,    shot.down2,      shot.shotnote};
    // Field k sits at index k - 1, so "f1" must be in got[0] and "f14", the note, in got[13]. Two
    // swapped columns would show up here.
    for (int k = 1; k <= 14; ++k) EXPECT_EQ(got[static_cast<std::size_t>(k - 1)], "f" + std::to_string(k));
    // Empty switches are not stored as an empty string but as 23 characters of code 255; given
    // ones go through the parser instead, as shot 2 shows.
    EXPECT_EQ(o.shot(1).shotswitches, std::string(23, static_cast<char>(255)));
    EXPECT_EQ(o.shot(2).shotswitches, "parsed:nevidno");
    EXPECT_TRUE(o.unsaved());
    // One beep for a commit that is not saved; the saving test expects none.
    EXPECT_EQ(s.prompter.beeps, 1);
    EXPECT_EQ(s.ws.viewReload, "+++");
    EXPECT_EQ(s.ws.toolReload, "++++");
    EXPECT_EQ(s.ws.extendedProfileTag, "nalozi");
    EXPECT_EQ(s.ws.correctionTag, "nalozi");
    EXPECT_EQ(s.ws.mail.vnos, "");

    // The other object is untouched and unmarked.
    const SurveyObject& b = s.ws.store.object(2);
    EXPECT_EQ(b.objectpath, before.objectpath);
    EXPECT_EQ(b.objectname, before.objectname);
    EXPECT_EQ(b.shotcount(), 3);
    EXPECT_EQ(b.shot(1).shotfrom, before.shot(1).shotfrom);
}

// An empty fixed station is filled from the first row with a non-empty from-station: "", "A1",
// "A2" gives A1. A given one, K, is kept, and if no row has a name it stays empty. The declination
// is read up to the first character that does not fit: "12,5" gives 12, "-.5x" gives -0.5, and
// empty text gives 0.
TEST(ShotEntryCommit, HeaderRulesForFixedStationAndDeclination) {
    struct Case {
        std::string fixt, dec;
        std::vector<std::string> froms;
        std::string wantFixt;
        double wantDec;
    };
    const std::vector<Case> cases = {
        {"", "", {"", "A1", "A2"}, "A1", 0},
        {"", "12,5", {"X", "A1"}, "X", 12},
        {"K", " 3.75", {"A1"}, "K", 3.75},
        {"", "-.5x", {"", ""}, "", -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dec);
        CommitScene s;
        s.AddObject("AAAAA", 1);
        s.grid.header = {{EntryHeaderField::kFixt, c.fixt}, {EntryHeaderField::kDec, c.dec}};
        // Rows of one cell are enough, because cells missing at the end count as empty.
        for (const auto& f : c.froms) s.grid.rows.push_back({f});
        s.CommitShots("AAAAA");
        EXPECT_EQ(s.ws.store.object(1).fixt, c.wantFixt);
        EXPECT_EQ(s.ws.store.object(1).declination, c.wantDec);
    }
}

// The row has no cells at all, yet it still becomes a shot: the four old shots are replaced by one
// whose fields are empty, with the same switches default as any other row without switches.
TEST(ShotEntryCommit, OneBlankRowGivesOneEmptyShot) {
    CommitScene s;
    s.AddObject("AAAAA", 4);
    s.grid.rows = {{}};
    s.CommitShots("AAAAA");
    const SurveyObject& o = s.ws.store.object(1);
    ASSERT_EQ(o.shotcount(), 1);
    for (int f = 1; f <= kRawShotFields; ++f) EXPECT_EQ(RawShotField(o.shot(1), f), "") << f;
    EXPECT_EQ(o.shot(1).shotnote, "");
    EXPECT_EQ(o.shot(1).shotswitches, std::string(23, static_cast<char>(255)));
}

TEST(ShotEntryCommit, CapacityGrowsRowByRowAndKeepsOtherObjects) {
    CommitScene s;
    s.AddObject("AAAAA", 200);
    s.AddObject("BBBBB", 1);
    // A thousand rows are far more than either object holds at the start, so the storage has to
    // grow in the middle of the commit.
    s.grid.rows.assign(1000, {"a", "b"});
    s.CommitShots("BBBBB");
    // 64 above the 1000 rows. It cannot be a total over both objects, which then hold 200 + 1000 =
    // 1200 shots.
    EXPECT_EQ(s.ws.store.shotcapacity(), 1064);
    EXPECT_EQ(s.ws.store.object(2).shotcount(), 1000);
    EXPECT_EQ(s.ws.store.object(2).shot(1000).shotto, "b");
    EXPECT_EQ(s.ws.store.object(1).shotcount(), 200);
    EXPECT_EQ(s.ws.store.object(1).roomlist, "dvorana AAAAA");
    // The last shot of the other object is checked because a growth that moved or cut its data
    // would show there first.
    EXPECT_EQ(s.ws.store.object(1).shot(200).shotto, "AAAAA200");
}

TEST(ShotEntryCommit, ShorterGridDropsTheShotsBeyondIt) {
    CommitScene s;
    s.AddObject("AAAAA", 5);
    s.grid.rows = {{"x"}, {"y"}};
    s.CommitShots("AAAAA");
    EXPECT_EQ(s.ws.store.object(1).shotcount(), 2);
    EXPECT_EQ(s.ws.store.object(1).shot(2).shotfrom, "y");
}

// With the save word posted, the save comes after the rooms and before the second select. The
// object is then no longer unsaved, there is no beep, and the word is cleared so that the next
// commit does not save by itself.
TEST(ShotEntryCommit, SaveWhenShraniWasChosen) {
    CommitScene s;
    s.AddObject("AAAAA", 1);
    s.grid.rows = {{"1", "2"}};
    s.ws.mail.vnosMnusave = "+";
    s.CommitShots("AAAAA");
    EXPECT_THAT(s.log, ElementsAreArray(Log{"path:*C:/jame/AAAAA.kvx", "select", "compute:1", "rooms:1",
                                            "save:1", "select", "focus", "show:vnos"}));
    EXPECT_EQ(s.ws.mail.vnosMnusave, "");
    EXPECT_FALSE(s.ws.store.object(1).unsaved());
    EXPECT_EQ(s.prompter.beeps, 0);
}

// A code that matches no object makes the commit create one, so "new" is logged first. Object 1
// must stay as it was.
TEST(ShotEntryCommit, UnknownCodeCreatesOneObjectThatLaterCommitsReuse) {
    CommitScene s;
    s.AddObject("AAAAA", 2);
    s.grid.rows = {{"1", "2", "3"}};
    s.CommitShots("ZZZZZ");
    ASSERT_EQ(s.ws.store.objectcount(), 2);
    EXPECT_EQ(s.log.front(), "new");
    EXPECT_EQ(s.ws.store.currentobject, 2);
    EXPECT_EQ(s.ws.store.object(2).shot(1).shotlength, "3");
    // The window takes over the new object's code in place of "ZZZZZ"; without this the next
    // commit would create yet another object.
    EXPECT_EQ(s.ws.shotEntry.klabel, s.ws.store.object(2).objectid);
    EXPECT_EQ(s.ws.store.object(1).shotcount(), 2);
    EXPECT_FALSE(s.ws.store.object(1).unsaved());

    s.grid.rows = {{"1", "2", "4"}};
    // Posts the word directly, because CommitShots would put the unknown code back into the window
    // and hide what is tested.
    s.ws.mail.vnos = "+";
    s.Activate();
    EXPECT_EQ(s.ws.store.objectcount(), 2);
    EXPECT_EQ(s.ws.store.object(2).shot(1).shotlength, "4");
}

// With the store full, the attempt to create an object is logged and fails, and the window is
// shown again with its rows and code intact, so no typed data is lost.
TEST(ShotEntryCommit, NoRoomForANewObjectKeepsEverythingAndAsksOnce) {
    CommitScene s;
    for (int i = 1; i <= kMaxObjects; ++i) s.AddObject("O" + std::to_string(i), 1);
    // Neither the first nor the last object, so a selection reset to either end would be noticed.
    s.ws.store.currentobject = 7;
    s.grid.rows = {{"1", "2", "3"}};
    s.CommitShots("ZZZZZ");
    EXPECT_THAT(s.log, ElementsAreArray(Log{"new", "show:vnos"}));
    EXPECT_EQ(s.Messages(), 1);
    EXPECT_EQ(s.prompter.shown[0].text, "limit");
    EXPECT_EQ(s.ws.store.objectcount(), kMaxObjects);
    EXPECT_EQ(s.ws.store.currentobject, 7);
    for (int i = 1; i <= kMaxObjects; ++i) {
        EXPECT_FALSE(s.ws.store.object(i).unsaved());
        // 1.25 is the length the objects were added with; a 3 would mean that the grid was written
        // into an existing one.
        EXPECT_EQ(s.ws.store.object(i).shot(1).shotlength, "1.25");
    }
    EXPECT_EQ(s.grid.rows.size(), 1u);
    EXPECT_EQ(s.ws.shotEntry.klabel, "ZZZZZ");
    // The request is not served again at the next activation.
    s.Activate();
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(s.Messages(), 1);
}

// Runs twice, without and with the save word. Saving adds one log entry and removes the beep and
// the unsaved mark; the word ends as "-" either way.
TEST(CoordinateEntryCommit, CopiesHeaderLeavesDeclinationAndMarksGridsCurrent) {
    for (const std::string mnushrani : {"", "+"}) {
        SCOPED_TRACE(mnushrani);
        CommitScene s;
        s.AddObject("AAAAA", 2);
        s.AddObject("BBBBB", 2);
        // Differs from the 9 in the header, so the check below shows that a coordinate commit
        // ignores that header field, which a shot commit does read.
        s.ws.store.object(2).declination = 4.25;
        s.grid.header = {{EntryHeaderField::kIme, "Iz koordinat"},
                         {EntryHeaderField::kDec, "9"},
                         {EntryHeaderField::kKomentar, " dvorana "}};
        s.coordGrid.rows = 4;
        s.ws.mail.vnostockMnushrani = mnushrani;
        s.CommitCoordinates("BBBBB");
        Log want = {"path:*C:/jame/BBBBB.kvx", "select", "coordgrid:2", "rooms:2"};
        if (mnushrani == "+") want.push_back("save:2");
        want.insert(want.end(), {"select", "focus", "show:vnostock"});
        EXPECT_THAT(s.log, ElementsAreArray(want));
        const SurveyObject& o = s.ws.store.object(2);
        EXPECT_EQ(o.objectname, "Iz koordinat");
        EXPECT_EQ(o.declination, 4.25);
        EXPECT_EQ(o.roomlist, "dvorana");
        // Four coordinate rows give three shots, and they replace the two the object had.
        EXPECT_EQ(o.shotcount(), 3);
        EXPECT_EQ(s.ws.mail.vnostockMnushrani, "-");
        EXPECT_EQ(s.ws.mail.vnostock, "");
        EXPECT_EQ(o.unsaved(), mnushrani != "+");
        EXPECT_EQ(s.prompter.beeps, mnushrani == "+" ? 0 : 1);
        EXPECT_EQ(s.ws.correctionTag, "nalozi");
        EXPECT_FALSE(s.ws.store.object(1).unsaved());
    }
}

} // namespace
} // namespace vl::testing
