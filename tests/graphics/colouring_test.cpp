/*
 * Checks the two ways of colouring a survey: by keywords in the shot notes and by a colour chosen
 * for an object. The keyword tests build up from matching one note, through reading a value and
 * turning it into a shade, to NoteKeywordColour scanning a list of rows. A value's shade depends
 * on the row's maximum, which FindNoteKeywordExtents collects from the store. On the object side
 * SyncObjectColourRows builds rows from the store and StoreObjectColours writes checked colours
 * back. Rows and objects are paired by objectid, not by position, so a list that is out of step
 * after a removal still gives the right colours.
 */
#include "state/colouring.h"

#include <gtest/gtest.h>

#include "core/model/survey.h"

namespace vl {
namespace {

// The keyword may stand anywhere in the note, but it has to be there in full: "rov" is found in
// "Ozek ROV" and "rovi" is not. A blank keyword needs its own rule, since an empty text is
// contained in any note.
TEST(NoteColouringTest, PlainKeywordIgnoresLetterCase) {
    struct Case {
        const char* note;
        const char* keyword;
        bool match;
    } cases[] = {
        {"Ozek ROV, blato", "rov", true},
        {"Ozek ROV, blato", "rovi", false},
        {"sirina=10", "Sirina", true},
        {"Voda v ČRNEM jezeru", "črnem", true}, // letters with diacritics fold too
        {"Šotor", "ŠOTOR", true},
        {"Ždrelo", "zdrelo", false},            // č and c stay different letters
        {"kap", "", false},                     // a blank keyword matches nothing
        {"kap", "   ", false},
        {"", "kap", false},
    };
    for (const Case& c : cases) EXPECT_EQ(NoteHasKeyword(c.note, c.keyword), c.match) << c.note << " / " << c.keyword;
}

// The note is split at semicolons and blanks around an item are ignored, so in "x; sirina=10 ;y"
// the second item gives 10.
TEST(NoteColouringTest, ValueKeywordReadsTheFirstItemThatBeginsWithIt) {
    EXPECT_EQ(NoteKeywordValue("x; sirina=10 ;y", "sirina="), 10);
    // Two items fit and the first one wins, even though the second is larger.
    EXPECT_EQ(NoteKeywordValue("sirina=2.5;sirina=7", "sirina="), 2.5);
    // An item that fits but holds no number gives 0. That differs from no fitting item at all,
    // which gives no value.
    EXPECT_EQ(NoteKeywordValue("sirina=abc", "sirina="), 0);
    EXPECT_EQ(NoteKeywordValue("sirina=10", "Sirina="), std::nullopt); // letter case counts
    // The item contains the keyword but does not begin with it.
    EXPECT_EQ(NoteKeywordValue("ozka sirina=10", "sirina="), std::nullopt);
    EXPECT_EQ(NoteKeywordValue("x; sirina=10", " sirina= "), 10);
}

TEST(NoteColouringTest, ShadesDarkenBy18ths) {
    EXPECT_EQ(KeywordShade(RgbColour(255, 255, 255), 0), RgbColour(255, 255, 255));
    // Shade 0 is the colour itself. Shade 1 keeps 16/18 of a channel, 255 * 16 / 18 = 226.67, cut
    // to 226. Shade 15 keeps 2/18, which is 28, so the darkest shade of white is still not black.
    EXPECT_EQ(KeywordShade(RgbColour(255, 255, 255), 1), RgbColour(226, 226, 226));
    EXPECT_EQ(KeywordShade(RgbColour(255, 255, 255), 15), RgbColour(28, 28, 28));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(KeywordShade(0, k), 0);
    // The larger the value, the lighter the shade: 10 of 40 gives 15 * (1 - 0.25) = 11.25, so
    // shade 11. Values outside 0 to the maximum take the nearest end, and a maximum of zero or
    // less gives shade 0 instead of a division by zero.
    struct Case {
        double v, m;
        int shade;
    } cases[] = {
        {10, 40, 11}, {40, 40, 0}, {0, 40, 15}, {-5, 40, 15}, {50, 40, 0}, {3, 0, 0}, {3, -2, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(KeywordShadeIndex(c.v, c.m), c.shade) << c.v << " of " << c.m;
}

NoteColouring Rows(std::initializer_list<std::pair<const char*, Colour>> rows) {
    NoteColouring nc;
    // A new NoteColouring already holds one blank row, which would shift the indexes the tests
    // use.
    nc.rows.clear();
    for (auto [k, c] : rows) {
        KeywordRow r;
        r.keyword = k;
        r.colour = c;
        nc.rows.push_back(r);
    }
    return nc;
}

// A matching value row sets the colour and the scan goes on, so a later row can replace it. A
// matching plain row ends the scan at once.
TEST(NoteColouringTest, RowsAreScannedInOrderPlainMatchEndsTheScan) {
    const SystemColours sys;
    const Colour red = RgbColour(255, 0, 0), blue = RgbColour(0, 0, 255), green = RgbColour(0, 255, 0);
    {
        // The first row's "rovi" is not in the note, so the scan has to move on to the second row.
        const NoteColouring nc = Rows({{"rovi", red}, {"rov", blue}});
        EXPECT_EQ(NoteKeywordColour(nc, "Ozek ROV, blato", sys), blue);
    }
    {
        NoteColouring nc = Rows({{"a=", red}, {"b=", blue}, {"kap", green}});
        // With a maximum of 40 the notes below that say 40 get shade 0, the row's colour
        // unchanged, which keeps the expected values simple.
        nc.rows[0].maxvalue = nc.rows[1].maxvalue = 40;
        EXPECT_EQ(NoteKeywordColour(nc, "a=40;b=40", sys), blue);       // the later value row wins
        EXPECT_EQ(NoteKeywordColour(nc, "a=40;b=40;kap", sys), green);  // a plain row after them wins
        // The value 0 is still a match, drawn in the darkest shade, unlike a note that matches no
        // row.
        EXPECT_EQ(NoteKeywordColour(nc, "b=0", sys), KeywordShade(blue, 15));
        EXPECT_EQ(NoteKeywordColour(nc, "nic", sys), std::nullopt);
    }
    {
        NoteColouring nc = Rows({{"kap", green}, {"a=", red}});
        nc.rows[1].maxvalue = 40;
        EXPECT_EQ(NoteKeywordColour(nc, "kap;a=40", sys), green); // plain row first ends the scan
    }
    {
        // Blank rows come first here to show that they neither match nor stop the scan.
        const NoteColouring nc = Rows({{"", red}, {"  ", red}, {"voda", kSysButtonFace}});
        // Blank rows match nothing; a row without a chosen colour draws in the resolved face colour.
        EXPECT_EQ(NoteKeywordColour(nc, "voda", sys), sys.buttonFace);
        EXPECT_EQ(NoteKeywordColour(nc, "suho", sys), std::nullopt);
    }
}

// The colouring counts as active as soon as one row has a keyword that is not blank. The number of
// rows does not matter.
TEST(NoteColouringTest, ActiveFollowsTheRows) {
    NoteColouring nc;
    EXPECT_FALSE(nc.Active());
    nc.rows[0].keyword = "   ";
    EXPECT_FALSE(nc.Active());
    nc.rows.push_back({});
    nc.rows[1].keyword = "voda";
    EXPECT_TRUE(nc.Active());
    nc.rows.pop_back(); // "Odvzemi" on the only keyword that was not blank
    EXPECT_FALSE(nc.Active());
    nc.rows[0].keyword = "blato";
    nc.components.points = true;
    // Reset goes back to the starting state: one blank row, points off and legs on.
    nc.Reset();
    EXPECT_FALSE(nc.Active());
    ASSERT_EQ(nc.rows.size(), 1u);
    EXPECT_FALSE(nc.components.points);
    EXPECT_TRUE(nc.components.legs);
}

// Builds a store in which objects[o][s] becomes the note of shot s + 1 of object o + 1, as objects
// and shots are numbered from 1.
SurveyStore StoreWithNotes(const std::vector<std::vector<std::string>>& objects) {
    SurveyStore st;
    // The object array has to be sized before object() is used. Passing the current shot capacity
    // back leaves that dimension as it was.
    st.ResizeObjectArrays(st.shotcapacity(), static_cast<int>(objects.size()), "Preserve");
    for (std::size_t o = 0; o < objects.size(); ++o) {
        SurveyObject& obj = st.object(static_cast<int>(o) + 1);
        obj.SetShotCount(static_cast<int>(objects[o].size()));
        for (std::size_t s = 0; s < objects[o].size(); ++s) obj.shot(static_cast<int>(s) + 1).shotnote = objects[o][s];
    }
    return st;
}

// The largest "sirina=" value is in the first object and the smallest in the second, so a search
// that stopped after one object would fail. The blank in "sirina= 3" must not spoil the number.
TEST(NoteColouringTest, ExtentsSpanEveryNoteOfEveryObject) {
    const SurveyStore st = StoreWithNotes({{"sirina=12.5;kap", ""}, {"x; sirina= 3", "globina=80"}});
    NoteColouring nc = Rows({{"sirina=", 0}, {"globina=", 0}, {"visina=", 0}, {"kap", 0}});
    FindNoteKeywordExtents(nc, st);
    EXPECT_EQ(nc.rows[0].minvalue, 3);
    EXPECT_EQ(nc.rows[0].maxvalue, 12.5);
    EXPECT_EQ(nc.rows[1].minvalue, 80);
    EXPECT_EQ(nc.rows[1].maxvalue, 80);
    // A keyword that occurs in no note keeps both start values, which lets a caller tell it from
    // one that was found.
    EXPECT_EQ(nc.rows[2].minvalue, kKeywordMinStart); // no note uses it
    EXPECT_EQ(nc.rows[2].maxvalue, kKeywordMaxStart);
}

// The ids are given to objects 1, 2 and so on in the order listed.
SurveyStore StoreWithIds(std::initializer_list<const char*> ids) {
    SurveyStore st;
    st.ResizeObjectArrays(st.shotcapacity(), static_cast<int>(ids.size()), "Preserve");
    int i = 1;
    for (const char* id : ids) {
        st.object(i).objectid = id;
        st.object(i).objectname = std::string("Jama ") + id;
        ++i;
    }
    return st;
}

TEST(ObjectColouringTest, RowsFollowTheirObjectsWhenAnEarlierOneCloses) {
    SurveyStore st = StoreWithIds({"AAAAA", "BBBBB", "CCCCC"});
    ObjectColouring oc;
    SyncObjectColourRows(oc, st);
    ASSERT_EQ(oc.rows.size(), 3u);
    oc.rows[0] = {"AAAAA", true, RgbColour(255, 0, 0)};
    oc.rows[1] = {"BBBBB", true, RgbColour(0, 0, 255)};
    EXPECT_TRUE(oc.Active());
    StoreObjectColours(oc, st);
    EXPECT_EQ(st.object(1).objectcolor, RgbColour(255, 0, 0));

    // Object BBBBB moves up to number 1 while the rows still start with AAAAA. A look-up by
    // position would now return red.
    st.RemoveObject(1);
    // Before the window is shown again, the look-up already follows the objects.
    EXPECT_EQ(ObjectColourOf(oc, st.object(1), {}), RgbColour(0, 0, 255));
    // Object 2 is now CCCCC, whose row was left unchecked.
    EXPECT_EQ(ObjectColourOf(oc, st.object(2), {}), std::nullopt);
    // The row of the closed object is still in the list, and its red must not land on the object
    // that took over number 1.
    StoreObjectColours(oc, st);
    EXPECT_EQ(st.object(1).objectcolor, RgbColour(0, 0, 255));
    EXPECT_FALSE(st.object(2).objectcolor);
    const auto all = ObjectColours(oc, st, {});
    // The list is indexed by object number, so two objects need three slots and slot 0 is unused.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], RgbColour(0, 0, 255));
    EXPECT_EQ(all[2], std::nullopt);
    // Synchronising drops the row of the closed object and keeps the check marks of the rest.
    SyncObjectColourRows(oc, st);
    ASSERT_EQ(oc.rows.size(), 2u);
    EXPECT_EQ(oc.rows[0].objectid, "BBBBB");
    EXPECT_TRUE(oc.rows[0].checked);
    EXPECT_FALSE(oc.rows[1].checked);
}

TEST(ObjectColouringTest, ActivationShowsStoredColoursAndResetForgetsOnlyTheRows) {
    SurveyStore st = StoreWithIds({"AAAAA", "BBBBB"});
    st.object(2).objectcolor = RgbColour(1, 2, 3);
    ObjectColouring oc;
    SyncObjectColourRows(oc, st);
    // An object without a stored colour shows the button face colour, which stands for no choice
    // made.
    EXPECT_EQ(oc.rows[0].colour, kSysButtonFace);
    EXPECT_EQ(oc.rows[1].colour, RgbColour(1, 2, 3));
    EXPECT_FALSE(oc.Active()); // a stored colour does not check its row
    oc.rows[1].checked = true;
    oc.components.passages = true;
    // Reset works on the rows and components alone. The store is not passed in, so the colour kept
    // in the object survives.
    oc.Reset();
    EXPECT_FALSE(oc.Active());
    EXPECT_FALSE(oc.components.passages);
    StoreObjectColours(oc, st); // rows in the face colour leave the stored colours alone
    EXPECT_EQ(st.object(2).objectcolor, RgbColour(1, 2, 3));
    // After the reset the stored colour is shown again, but its row stays unchecked until the user
    // picks it.
    SyncObjectColourRows(oc, st);
    EXPECT_EQ(oc.rows[1].colour, RgbColour(1, 2, 3));
    EXPECT_FALSE(oc.rows[1].checked);
}

} // namespace
} // namespace vl
