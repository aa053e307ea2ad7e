// Misclosure-move requests: the manual moves of the drawing windows, the return of the
// misclosure-move dialog and the rebuilding of a measures string from that dialog.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes.h"
#include "state/requests.h"

namespace vl::testing {
namespace {

using ::testing::ElementsAreArray;

// Two objects of two shots each with the first one current, so a request naming object 2 concerns
// an object that is not current.
struct MoveScene : Bench {
    MoveScene() {
        AddObject("AAAAA", 2);
        AddObject("BBBBB", 2);
        ws.store.currentobject = 1;
    }
};

// The measures string is the groups without their line breaks, followed by "_station\+\targets"
// for a ticked row or "\-\" for an unticked one. Row {"A5", " A7", false} thus becomes "_A5\-\A7".
TEST(RebuildMeasuresFromDialog, BuildsGroupsThenOneEntryPerRow) {
    struct Case {
        std::string name, groups;
        std::vector<MisclosureDialogRow> rows;
        std::string want;
        // The rebuild also tidies the dialog's own rows; these are the targets expected there
        // afterwards, in row order.
        std::vector<std::string> targetsAfter;
    };
    // Some literals are split after a \x escape because a hex digit that follows, such as "a" or
    // "1", would be read as part of the escape.
    const std::vector<Case> cases = {
        {"empty dialog", "", {}, "", {}},
        {"two group lines and a blank one", " {A1A2} \r\n   \r\n{A3A4}", {}, "{A1A2}{A3A4}", {}},
        {"target typed as the station itself", "", {{"A5", "  A5 ", true}}, "_A5\\+\\", {""}},
        {"unticked row",
         "{x}",
         {{"A5", " A7", false}, {"A9", "", true}},
         "{x}_A5\\-\\A7_A9\\+\\",
         {"A7", ""}},
        // Each target is a station name by the rule of names: the blanks at its ends are dropped.
        {"blanks at the ends of each target",
         "",
         {{"A5", " A7 , A 8 ,A9 ", true}, {"A6", " ", true}},
         "_A5\\+\\A7,A 8,A9_A6\\+\\",
         {"A7,A 8,A9", ""}},
        // A lone line feed does not end a line of the box, but it is no part of a name: the names of
        // the groups are filed by the rule of names, as the project file gives them back.
        {"lone line feed between groups", "{a}\n{b}", {}, "{a}{b}", {}},
        {"names of a group by the rule of names", "{ a\xC2\xA0" "1 \xC3\x97" "a 2|a 2\xC3\x97 a\n3}", {},
         "{a 1\xC3\x97" "a 2|a 2\xC3\x97" "a 3}", {}},
        // A typed "_" is the blank station names hold; "_" separates the elements.
        {"typed low lines", "{a_1×a_2|a_2×a_3}", {{"A 5", "a_7", true}, {"A 6", "A_6", true}},
         "{a 1×a 2|a 2×a 3}_A 5\\+\\a 7_A 6\\+\\", {"a 7", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveScene s;
        // Without this the rebuild returns false and leaves the object alone, as the next test
        // shows.
        s.ws.mail.dis.loaded = true;
        s.ws.mail.dis.groups = c.groups;
        s.ws.mail.dis.rows = c.rows;
        ASSERT_TRUE(RebuildMeasuresFromDialog(s.ws));
        EXPECT_EQ(s.ws.store.object(1).ukrep, c.want);
        for (std::size_t i = 0; i < c.targetsAfter.size(); ++i)
            EXPECT_EQ(s.ws.mail.dis.rows[i].target, c.targetsAfter[i]);
        // The dialog belongs to the current object, so the other one keeps its empty string.
        EXPECT_EQ(s.ws.store.object(2).ukrep, "");
    }
}

// The existing string must survive: rebuilding from a dialog that is not loaded would replace it
// with an empty one.
TEST(RebuildMeasuresFromDialog, ClosedDialogChangesNothing) {
    MoveScene s;
    s.ws.store.object(1).ukrep = "{A1A2}_A2\\+\\";
    EXPECT_FALSE(RebuildMeasuresFromDialog(s.ws));
    EXPECT_EQ(s.ws.store.object(1).ukrep, "{A1A2}_A2\\+\\");
}

// The word in mnudis names the window to show again. An open extended profile is shown in
// addition, so "iprofil" appears twice when it was also the starting window. The word
// "odstranirocneukrepe" clears the groups instead and leaves the dialog open.
TEST(MisclosureDialogReturn, ShowsTheWindowItWasOpenedFrom) {
    struct Case {
        std::string word;
        bool extendedOpen;
        Log want;
        // Also decides the expected measures string and unsaved mark, since the one word that
        // keeps the dialog is the one that changes the object.
        bool dialogStays;
    };
    const std::vector<Case> cases = {
        {"main", false, {"compute:1", "unload:dis"}, false},
        {"tloris", false, {"compute:1", "unload:dis", "show:tloris"}, false},
        {"profil", false, {"compute:1", "unload:dis", "show:profil"}, false},
        {"iprofil", true, {"compute:1", "unload:dis", "show:iprofil", "show:iprofil"}, false},
        {"tloris", true, {"compute:1", "unload:dis", "show:tloris", "show:iprofil"}, false},
        {"odstranirocneukrepe", false, {"compute:1", "path:*C:/jame/AAAAA.kvx"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word + (c.extendedOpen ? " with the extended profile" : ""));
        MoveScene s;
        // Equal to what the dialog set up below rebuilds, so a confirming word changes nothing,
        // while clearing drops "{A0A1}" and leaves "_A1\+\A0".
        s.ws.store.object(1).ukrep = "{A0A1}_A1\\+\\A0";
        s.ws.extendedProfileOpen = c.extendedOpen;
        s.ws.mail.dis = {true, "{A0A1}", {{"A1", "A0", true}}};
        s.ws.mail.mnudis = c.word;
        s.Activate();
        EXPECT_THAT(s.log, ElementsAreArray(c.want));
        // The request word is used up, so a later activation does not repeat it.
        EXPECT_EQ(s.ws.mail.mnudis, "");
        EXPECT_EQ(s.ws.mail.dis.loaded, c.dialogStays);
        EXPECT_EQ(s.ws.viewReload, "+++");
        EXPECT_EQ(s.ws.toolReload, "++++");
        EXPECT_EQ(s.ws.extendedProfileTag, c.extendedOpen ? "nalozidiskrepanco" : "");
        // A dialog return marks the object unsaved only when its measures string changed.
        EXPECT_EQ(s.ws.store.object(1).unsaved(), c.dialogStays);
        EXPECT_EQ(s.ws.store.object(1).ukrep, c.dialogStays ? "_A1\\+\\A0" : "{A0A1}_A1\\+\\A0");
    }
}

// Clearing has to empty the dialog's group box as well as the object's string. If the box kept
// "{A0A1}", the confirm that follows would rebuild the string from it and bring the group back.
TEST(MisclosureDialogReturn, ClearThenConfirmStoresTheSameText) {
    MoveScene s;
    s.ws.store.object(1).ukrep = "{A0A1}_A1\\+\\";
    s.ws.mail.dis = {true, "{A0A1}", {{"A1", "", true}}};
    s.ws.mail.mnudis = "odstranirocneukrepe";
    s.Activate();
    EXPECT_EQ(s.ws.store.object(1).ukrep, "_A1\\+\\");
    EXPECT_EQ(s.ws.mail.dis.groups, "");
    s.ws.mail.mnudis = "tloris";
    s.Activate();
    // Holds the second activation alone, because Activate clears the log first.
    EXPECT_THAT(s.log, ElementsAreArray(Log{"compute:1", "unload:dis", "show:tloris"}));
    EXPECT_EQ(s.ws.store.object(1).ukrep, "_A1\\+\\");
}

TEST(ViewManualMove, MovesANonCurrentObjectAndGivesTheCurrentOneBack) {
    MoveScene s;
    // The last value is the number of the object to move, here the one that is not current.
    s.ws.mail.profil = {true, "rocniukrep", 2};
    s.ws.mail.postedmeasures = "{B0B1}_B1\\-\\";
    s.Activate();
    // The path box goes on showing the current object; the moved object's mark is in its own row.
    EXPECT_THAT(s.log, ElementsAreArray(Log{"compute:2", "show:profil"}));
    EXPECT_EQ(s.ws.store.object(2).ukrep, "{B0B1}_B1\\-\\");
    // The fake raises glomax on the object that is current when it runs, so 1 here and 0 on object
    // 1 show that object 2 was made current for the computation.
    EXPECT_EQ(s.ws.store.object(2).glomax, 1); // it was computed
    EXPECT_EQ(s.ws.store.object(1).glomax, 0);
    EXPECT_EQ(s.ws.store.currentobject, 1);
    EXPECT_FALSE(s.ws.store.object(1).unsaved());
}

TEST(ViewManualMove, ObjectThatIsNoLongerLoadedIsLeftAlone) {
    MoveScene s;
    // Just two objects are loaded, so number 9 names none: nothing is computed or stored, yet the
    // window is still shown.
    s.ws.mail.tloris = {true, "rocniukrep", 9};
    s.ws.mail.postedmeasures = "{x}";
    s.Activate();
    EXPECT_THAT(s.log, ElementsAreArray(Log{"show:tloris"}));
    EXPECT_EQ(s.ws.viewReload, "---");
}

// The extended profile posts groups alone, unlike the other views, whose posted string replaces
// the whole text. What follows the groups, from the first "_" on, has to be kept: "{B1B2}_B2\+\B0"
// with no groups becomes "_B2\+\B0".
TEST(ExtendedManualMove, ReplacesOnlyTheGroups) {
    struct Case {
        std::string name, measures, groups, want;
    };
    const std::vector<Case> cases = {
        {"empty string takes the groups", "", "{B1B2}", "{B1B2}"},
        {"both empty stay empty", "", "", ""},
        {"equal groups leave the text", "{B1B2}_B2\\+\\B0", "{B1B2}", "{B1B2}_B2\\+\\B0"},
        {"new groups keep the entries", "{B1B2}_B2\\+\\B0_B3\\-\\", "{B0B1}{B2B3}",
         "{B0B1}{B2B3}_B2\\+\\B0_B3\\-\\"},
        {"cleared groups keep the entries", "{B1B2}_B2\\+\\B0", "", "_B2\\+\\B0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveScene s;
        s.ws.extendedProfileOpen = true;
        s.ws.store.object(2).ukrep = c.measures;
        s.ws.mail.iprofil = "rocniukrep";
        // The target object travels in its own field, and object 1 stays current throughout the
        // setup.
        s.ws.mail.iprofilObizbor = 2;
        s.ws.mail.iprofilUkrep = c.groups;
        s.Activate();
        EXPECT_THAT(s.log, ElementsAreArray(Log{"compute:2", "show:iprofil"}));
        EXPECT_EQ(s.ws.store.object(2).ukrep, c.want);
        // Expected in each case, even where the text stays the same; a dialog return, by contrast,
        // marks the object just when its string changed.
        EXPECT_TRUE(s.ws.store.object(2).unsaved());
        EXPECT_EQ(s.ws.store.currentobject, 1);
        EXPECT_EQ(s.ws.viewReload, "---");
        EXPECT_EQ(s.ws.toolReload, "----");
        EXPECT_EQ(s.ws.mail.iprofil, "");
        // The word passes from the mail field, now empty, to the window's tag.
        EXPECT_EQ(s.ws.extendedProfileTag, "rocniukrep");
    }
}

} // namespace
} // namespace vl::testing
