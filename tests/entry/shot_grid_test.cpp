#include <gtest/gtest.h>

#include "core/model/survey.h"
#include "core/model/switches.h"
#include "entry/shot_fields.h"
#include "entry/shot_grid.h"
#include "platform/settings_store.h"

namespace vl::entry {
namespace {

SurveyObject ObjectWith(int n) {
    SurveyObject o;
    o.SetShotCount(n);
    for (int k = 1; k <= n; ++k) {
        o.shot(k).shotfrom = std::to_string(k);
        o.shot(k).shotto = std::to_string(k + 1);
        o.shot(k).shotlength = "12.3456";
        o.shot(k).shotazimuth = "0.5";
        o.shot(k).shotinclination = "-0.25";
        o.shot(k).left1 = "0.5";
        o.shot(k).up1 = "2.500";
        o.shot(k).down2 = "-0.25";
        o.shot(k).shotnote = " a, b ";
    }
    return o;
}

TEST(ColumnMap, EmptySettingsGiveDefaultOrderCaptionsAndWidths) {
    MemorySettingsStore st;
    bool dflt = true;
    ColumnMap m = LoadColumnMap(&st, &dflt);
    EXPECT_FALSE(dflt);
    for (int k = 0; k <= 15; ++k) EXPECT_EQ(m.red[k], k);
    EXPECT_EQ(m.Headings()[1], "Točka");
    EXPECT_EQ(m.Headings()[0], "Vizura");
    auto w = LoadColumnWidths(&st, m);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(w[c], 850);
    for (int g = 1; g <= 6; ++g) EXPECT_TRUE(GroupShown(g, m, w));
}

TEST(ColumnMap, StoredPermutationIsUsedAndWidthsFollowFields) {
    MemorySettingsStore st;
    st.Set("stolpci", "tocka-poz", "2");
    st.Set("stolpci", "tarca-poz", "1");
    st.Set("stolpci", "tocka-wdth", "1200.5");
    st.Set("stolpci", "tocka-ime", "Od");
    ColumnMap m = LoadColumnMap(&st);
    EXPECT_EQ(m.Headings()[1], "Tarča");
    EXPECT_EQ(m.Headings()[2], "Od");
    EXPECT_EQ(m.FieldOfColumn(2), kFrom);
    auto w = LoadColumnWidths(&st, m);
    EXPECT_EQ(w[2], 1200); // half to even
    EXPECT_EQ(w[1], 850);
}

TEST(ColumnMap, BrokenOrderFallsBackToDefaultKeepingCaptions) {
    for (auto [smer, naklon] : {std::pair{"5", "5"}, std::pair{"16", "4"}, std::pair{"4.5", "4.5"}}) {
        MemorySettingsStore st;
        st.Set("stolpci", "smer-poz", smer);
        st.Set("stolpci", "naklon-poz", naklon);
        st.Set("stolpci", "smer-ime", "Azimut");
        bool dflt = false;
        ColumnMap m = LoadColumnMap(&st, &dflt);
        EXPECT_TRUE(dflt) << smer;
        for (int k = 1; k <= 15; ++k) EXPECT_EQ(m.red[k], k);
        EXPECT_EQ(m.Headings()[4], "Azimut");
    }
}

TEST(ColumnMap, HiddenGroupOpensUnchecked) {
    MemorySettingsStore st;
    for (auto stem : {"dolzina", "smer", "naklon"}) st.Set("stolpci", std::string(stem) + "-wdth", "30");
    st.Set("stolpci", "levo-wdth", "31");
    for (auto stem : {"desno", "gor", "dol"}) st.Set("stolpci", std::string(stem) + "-wdth", "30");
    ColumnMap m = LoadColumnMap(&st);
    auto w = LoadColumnWidths(&st, m);
    EXPECT_FALSE(GroupShown(2, m, w));
    EXPECT_TRUE(GroupShown(3, m, w));
    EXPECT_TRUE(GroupShown(1, m, w));
}

TEST(DisplayText, RoundsAsTheGridShows) {
    struct Case {
        int field;
        const char* stored;
        int decimals;
        const char* shown;
    } cases[] = {
        {3, "12.3456", 3, "12.346"}, {3, "2.500", 3, "2.5"},
        {3, "0.0625", 3, "0.062"},   {3, "0.5", 3, "0.5"},
        {6, "0.5", 3, ".5"},         {4, "-0.25", 3, "-0.25"},
        {13, "-0.25", 3, "-.25"},    {3, "2.5", 0, "2"},
        {3, "3.5", 0, "4"},          {3, " ", 3, "0"},
        {3, "12abc", 3, "12"},       {3, "", 3, ""},
        {1, " 12 ", 3, " 12 "},      {14, "x,y", 3, "x,y"},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayText(c.field, c.stored, c.decimals), c.shown) << c.stored;
    EXPECT_EQ(RowKey(7), " 7");
}

// "Število vrstic": the count an answer asks for, and whether it lay above the limit. A number too
// large to be held lies beyond every limit on its side: above, the limit with its message; below, one
// row as any negative answer (read as 0 it was one row whatever its sign, with no message).
TEST(AskedRowCount, WholeNumberWithinOneAndTheLimit) {
    struct Case {
        const char* answer;
        int count;
        bool overLimit;
    } cases[] = {
        {"", 12, false},        {"12.9", 12, false},      {"abc", 1, false},        {"0", 1, false},
        {"-5", 1, false},       {"65025", 65025, false},  {"65026", 65025, true},   {"1e5", 65025, true},
        {"1e999", 65025, true}, {"1E400", 65025, true},   {"-1e999", 1, false},     {"1e999 vrstic", 65025, true},
        {"1,5e999", 1, false}, // "," ends the number here: 1
    };
    for (const auto& c : cases) {
        bool over = !c.overLimit;
        EXPECT_EQ(AskedRowCount(c.answer, 12, kMaxShotRows, over), c.count) << c.answer;
        EXPECT_EQ(over, c.overLimit) << c.answer;
    }
}

TEST(ShotGrid, LoadShowsRoundedValuesButCommitsStoredText) {
    SurveyObject o = ObjectWith(3);
    o.shot(2).shotswitches = ParseSwitchText("nevidno; barvavizure=rdeca; ");
    ShotGrid g;
    g.Load(o, 3);
    ASSERT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Text(1, kLength), "12.346");
    EXPECT_EQ(g.Text(1, kLeft1), ".5");
    EXPECT_EQ(g.Text(1, kUp1), "2.5");
    EXPECT_EQ(g.Text(1, kAzimuth), "0.5");
    EXPECT_EQ(g.Text(2, kSwitches), DecodeSwitchRecord(o.shot(2).shotswitches));
    EXPECT_FALSE(g.Text(2, kSwitches).empty());
    for (int r = 1; r <= 3; ++r)
        for (int k = 1; k <= 15; ++k) EXPECT_TRUE(g.Commit(r, k).pristine);
    EXPECT_EQ(*g.Commit(1, kLength).text, "12.3456");
    EXPECT_EQ(*g.Commit(1, kUp1).text, "2.500");
    EXPECT_EQ(*g.Commit(2, kSwitches).text, o.shot(2).shotswitches);

    g.SetText(1, kLength, "12.346"); // the text it shows already: still unedited
    EXPECT_TRUE(g.Pristine(1, kLength));
    g.SetText(1, kLength, "13");
    EXPECT_FALSE(g.Pristine(1, kLength));
    EXPECT_EQ(*g.Commit(1, kLength).text, "13");
}

TEST(ShotGrid, EmptyObjectGivesOneEmptyRow) {
    SurveyObject o;
    ShotGrid g;
    g.Load(o, 3);
    EXPECT_EQ(g.RowCount(), 1);
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(g.Text(1, k), "");
    EXPECT_EQ(g.CellText(1, 0), " 1");
}

TEST(ShotGrid, RowsMoveWithTheirStoredValues) {
    SurveyObject o = ObjectWith(10);
    ShotGrid g;
    g.Load(o, 3);
    g.InsertRows(3);
    EXPECT_EQ(g.RowCount(), 11);
    EXPECT_EQ(g.Text(3, kFrom), "");
    EXPECT_EQ(g.Text(4, kFrom), "3");
    EXPECT_EQ(g.CellText(11, 0), " 11");
    g.RemoveRows(5, 3); // either order, one step
    EXPECT_EQ(g.RowCount(), 8);
    EXPECT_EQ(g.Text(3, kFrom), "5");
    EXPECT_EQ(*g.Commit(3, kLength).text, "12.3456");
    g.RemoveRows(1, g.RowCount()); // all rows: row 1 stays with its content
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(g.Text(1, kFrom), "1");
    g.SetRowCount(4);
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Text(4, kFrom), "");
    g.SetRowCount(0);
    EXPECT_EQ(g.RowCount(), 1);
}

// The object as a commit of the grid would leave it (the switch text encoded, or the record kept).
SurveyObject CommittedFrom(const ShotGrid& g, std::uint64_t loadnumber) {
    SurveyObject o;
    o.loadnumber = loadnumber;
    o.SetShotCount(g.RowCount());
    for (int r = 1; r <= g.RowCount(); ++r) {
        Shot& s = o.shot(r);
        for (int k = 1; k <= kDown2; ++k) RawShotField(s, StoreFieldOf(k)) = *g.Commit(r, k).text;
        s.shotnote = *g.Commit(r, kNote).text;
        const CommitCell sw = g.Commit(r, kSwitches);
        s.shotswitches = sw.pristine ? *sw.text : ParseSwitchText(*sw.text);
    }
    return o;
}

// While the grid holds an object, other windows may write into it. The cells nobody has written since
// the load or the last commit take what the object holds now, found through the shot each row came
// from; a cell written since keeps its text. Only the same loading with the same shots is followed.
TEST(ShotGrid, FollowsTheObjectWhereNobodyWrote) {
    SurveyObject o = ObjectWith(3);
    o.loadnumber = 7;
    ShotGrid g;
    g.Load(o, 3);
    EXPECT_EQ(g.loadnumber(), 7u);
    g.InsertRows(1);             // the shots stand a row lower now
    g.SetText(4, kNote, "mine"); // shot 3's note
    EXPECT_TRUE(g.Edited(4, kNote));
    o.shot(2).shotlength = "20";
    o.shot(3).shotnote = "theirs";
    o.shot(3).shotswitches = ParseSwitchText("preklop=levo; ");

    for (const bool anotherLoading : {false, true}) {
        SurveyObject other = o;
        if (anotherLoading)
            other.loadnumber = 8;
        else
            other.SetShotCount(4); // shots changed by another commit
        EXPECT_FALSE(g.TakeObjectChanges(other));
        EXPECT_EQ(*g.Commit(3, kLength).text, "12.3456");
    }
    EXPECT_TRUE(g.TakeObjectChanges(o));
    EXPECT_EQ(g.Text(3, kLength), "20");
    EXPECT_EQ(*g.Commit(3, kLength).text, "20");
    EXPECT_EQ(*g.Commit(4, kNote).text, "mine");
    EXPECT_EQ(*g.Commit(4, kSwitches).text, o.shot(3).shotswitches);
    EXPECT_EQ(g.Text(4, kSwitches), "preklop=levo; ");
    EXPECT_EQ(g.Text(1, kLength), "");
    EXPECT_FALSE(g.TakeObjectChanges(o)); // nothing new

    // Committed: row r is shot r, nothing counts as written; a later change reaches every cell, the
    // committed new row and the user's committed note included, and a write after it wins again.
    SurveyObject committed = CommittedFrom(g, 7);
    g.HandedOver(committed);
    for (int r = 1; r <= 4; ++r)
        for (int k = 1; k <= kFieldCount; ++k) EXPECT_FALSE(g.Edited(r, k)) << r << " " << k;
    EXPECT_EQ(g.Text(4, kNote), "mine");
    committed.shot(1).shotnote = "new row";
    committed.shot(4).shotnote = "later";
    committed.shot(2).shotswitches = ParseSwitchText("preklop=desno; ");
    g.SetText(2, kAzimuth, "45");
    committed.shot(2).shotazimuth = "46";
    EXPECT_TRUE(g.TakeObjectChanges(committed));
    EXPECT_EQ(*g.Commit(1, kNote).text, "new row");
    EXPECT_EQ(g.Text(4, kNote), "later");
    EXPECT_EQ(*g.Commit(4, kNote).text, "later");
    EXPECT_EQ(*g.Commit(2, kSwitches).text, committed.shot(2).shotswitches);
    EXPECT_EQ(*g.Commit(2, kAzimuth).text, "45");
    // An object whose shots another commit changed is followed no longer.
    g.HandedOver(committed);
    committed.SetShotCount(3);
    committed.shot(1).shotnote = "gone";
    EXPECT_FALSE(g.TakeObjectChanges(committed));
    EXPECT_EQ(*g.Commit(1, kNote).text, "new row");
}

TEST(ShotGrid, CopyBlockIsTabSeparatedWithCrLfAfterEveryRow) {
    SurveyObject o = ObjectWith(2);
    ShotGrid g;
    g.Load(o, 3);
    EXPECT_EQ(g.CopyBlock(1, 3, 1, 3), "12.346\r\n");
    g.SetText(1, kInclination, "");
    g.SetText(2, kInclination, "");
    EXPECT_EQ(g.CopyBlock(2, 5, 1, 3), "12.346\t0.5\t\r\n12.346\t0.5\t\r\n");
}

TEST(ShotGrid, PasteFillsFromTheCurrentCellWithinTheGrid) {
    ShotGrid g;
    g.SetRowCount(5);
    g.SetText(5, 2, "keep");
    // LF-only, CR-only and CR LF line ends; trailing tabs dropped.
    for (const char* block : {"a\tb\nc\td", "a\tb\rc\td", "a\tb\r\nc\td\r\n\t\t"}) {
        ShotGrid h;
        h.SetRowCount(3);
        auto end = h.Paste(block, 1, 1);
        EXPECT_EQ(end, std::make_pair(2, 2));
        EXPECT_EQ(h.Text(2, 2), "d");
    }
    // Three lines with the cursor on the last-but-one row: the third is dropped.
    auto end = g.Paste("1\n2\n3", 4, 1);
    EXPECT_EQ(end, std::make_pair(5, 1));
    EXPECT_EQ(g.Text(5, 1), "2");
    EXPECT_EQ(g.RowCount(), 5);
    // Twenty fields from column 10: six arrive.
    std::string wide;
    for (int i = 1; i <= 20; ++i) wide += (i > 1 ? "\t" : "") + std::to_string(i);
    end = g.Paste(wide, 1, 10);
    EXPECT_EQ(end, std::make_pair(1, 15));
    EXPECT_EQ(g.Text(1, 15), "6");
    // Short second line: the cells without a field keep their text.
    g.SetText(3, 4, "old");
    g.Paste("x\ty\tz\tw\np\tq", 2, 1);
    EXPECT_EQ(g.Text(3, 2), "q");
    EXPECT_EQ(g.Text(3, 4), "old");
    // Commas become points in numeric fields only.
    g.Paste("1,2\tb,c\t12,5", 1, 1);
    EXPECT_EQ(g.Text(1, 1), "1,2");
    EXPECT_EQ(g.Text(1, 3), "12.5");
    g.Paste("a, b", 1, 14);
    EXPECT_EQ(g.Text(1, 14), "a, b");
    // Typing refuses "_": a pasted one is the blank the project file holds, in every cell.
    g.Paste("a_1\ta_2\t10\t90\t0", 4, 1);
    EXPECT_EQ(g.Text(4, 1), "a 1");
    EXPECT_EQ(g.Text(4, 2), "a 2");
    g.Paste("x_y", 4, 14);
    EXPECT_EQ(g.Text(4, 14), "x y");
    // A station name is taken as the file gives it back: blanks that "_" left at its ends are dropped,
    // and so are pasted blanks there; the note keeps its blanks.
    g.Paste("_b	b_ 	10	90	0								"
            "	 _n",
            4, 1);
    EXPECT_EQ(g.Text(4, 1), "b");
    EXPECT_EQ(g.Text(4, 2), "b");
    EXPECT_EQ(g.Text(4, 14), "  n");
    g.Paste(" a 1 	_", 4, 1);
    EXPECT_EQ(g.Text(4, 1), "a 1");
    EXPECT_EQ(g.Text(4, 2), "");
    // An empty clipboard changes nothing.
    EXPECT_EQ(g.Paste("\r\n\t", 1, 1), std::make_pair(1, 1));
    EXPECT_EQ(g.Text(1, 1), "1,2");
    EXPECT_EQ(g.Text(5, 2), "keep");
}

TEST(ShotGrid, PasteHonoursTheColumnLayout) {
    ShotGrid g;
    g.map.red[kFrom] = 3;
    g.map.red[kLength] = 1;
    g.map.Rebuild();
    g.Paste("7,5\t8,5\tA,1", 1, 1);
    EXPECT_EQ(g.Text(1, kLength), "7.5");
    EXPECT_EQ(g.Text(1, kTo), "8,5");
    EXPECT_EQ(g.Text(1, kFrom), "A,1");
}

TEST(ShotGrid, FindWalksForwardAndInsideBlocks) {
    ShotGrid g;
    g.SetRowCount(100);
    g.SetText(7, kTo, "A1");
    g.SetText(3, kFrom, "xa1");
    EXPECT_EQ(g.Find("a1", 3, 1, 3, 1), std::make_pair(7, 2));
    EXPECT_EQ(g.Find("a1", 1, 1, 1, 1), std::make_pair(3, 1));
    EXPECT_EQ(g.Find("a1", 100, 15, 100, 15), std::make_pair(0, 0));
    g.SetText(2, 2, "m");
    g.SetText(3, 1, "m");
    EXPECT_EQ(g.Find("M", 2, 1, 3, 2), std::make_pair(2, 2));
    g.SetText(2, 1, "m");
    EXPECT_EQ(g.Find("m", 2, 1, 3, 2), std::make_pair(2, 1)); // the current cell itself
    g.SetText(50, 14, "Čudna ŠKRAPLJA");
    EXPECT_EQ(g.Find("škrap", 10, 1, 10, 1), std::make_pair(50, 14));
}

} // namespace
} // namespace vl::entry
