// Layout drafts: the position swap rule, reset, storing, and applying a layout to a column map.
#include <gtest/gtest.h>

#include "entry/shot_fields.h"
#include "entry/table_layout.h"
#include "platform/settings_store.h"

using namespace vl;
using namespace vl::entry;

namespace {
// A column map with field k in column k. The arrays have 16 slots so that 1 to 15 index directly.
// red and redime go by field, but widths goes by column, so a field's width is widths[red[k]].
struct Map15 {
    std::array<int, 16> red{};
    std::array<std::string, 16> redime{};
    std::array<int, 16> widths{};
    Map15() {
        for (int k = 0; k < 16; ++k) {
            red[k] = k;
            widths[k] = 850;
        }
    }
};
// The empty store makes the draft take its defaults, field k in column k. The store is gone on
// return, so the draft must not depend on it afterwards.
LayoutDraft Identity(TableKind kind) {
    MemorySettingsStore none;
    return LoadLayoutDraft(&none, kind, false);
}
} // namespace

TEST(TableLayout, SwapRuleKeepsAPermutation) {
    LayoutDraft d = Identity(TableKind::kShots);
    // Field 5 held column 5, so it receives column 1, the one field 1 gives up.
    ChooseLayoutPosition(d, 1, 5);
    EXPECT_EQ(d.positions[1], 5);
    EXPECT_EQ(d.positions[5], 1);
    ChooseLayoutPosition(d, 5, 1); // already there
    EXPECT_EQ(d.positions[1], 5);
    ChooseLayoutPosition(d, 2, 99); // no such column
    EXPECT_EQ(d.positions[2], 2);
    // Each step hands the moved field's old column to the field it displaces, so after the
    // fifteenth every field stands in its mirrored column and no column is used twice.
    for (int k = 1; k <= 15; ++k) ChooseLayoutPosition(d, k, 16 - k);
    EXPECT_TRUE(IsLayoutPermutation(d.positions, 15));
}

TEST(TableLayout, ApplyMovesFieldsWithTheirWidthsAndSetsGroups) {
    Map15 m;
    m.widths[4] = 1200; // azimuth
    m.widths[5] = 20;   // inclination: hidden although its group is shown
    m.widths[10] = 500; // left at the target, group hidden below
    m.widths[11] = 10;
    LayoutDraft d = Identity(TableKind::kShots);
    // Field 15 into column 1, every other field one column to the right.
    for (int k = 1; k <= 15; ++k) d.positions[k] = k == 15 ? 1 : k + 1;
    d.captions[4] = "";
    d.groups[4] = false;
    ApplyLayoutToMap(d, m.red.data(), m.redime.data(), m.widths.data());
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(m.red[k], d.positions[k]);
    // Field 4 moves from column 4 to 5, where field 5's width of 20 stood. The old widths must all
    // be read before any is overwritten, or 1200 would be lost or copied along.
    EXPECT_EQ(m.widths[m.red[4]], 1200);
    EXPECT_EQ(m.widths[m.red[5]], kShownWidth);
    EXPECT_EQ(m.widths[m.red[10]], kHiddenWidth);
    EXPECT_EQ(m.widths[m.red[11]], 10);
    EXPECT_EQ(m.widths[0], 850);
    EXPECT_EQ(m.redime[4], "");
    EXPECT_EQ(m.redime[1], "Točka");
}

TEST(TableLayout, ApplyKeepsTheMapWhenPositionsAreNoPermutation) {
    Map15 m;
    LayoutDraft d = Identity(TableKind::kShots);
    d.positions[2] = 1; // fields 1 and 2 both in column 1, nothing in column 2
    ApplyLayoutToMap(d, m.red.data(), m.redime.data(), m.widths.data());
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(m.red[k], k);
}

TEST(TableLayout, ResetAndStoreWriteTheRightKeys) {
    MemorySettingsStore st;
    // A caption of the shots table that the coordinates table has no field for; storing the
    // coordinates draft must leave it as it is.
    st.Set("stolpci", "dolzina-ime", "L");
    LayoutDraft c = Identity(TableKind::kCoordinates);
    ChooseLayoutPosition(c, 3, 7);
    ResetLayoutDraft(c, text::Letters::With(false));
    EXPECT_EQ(c.positions[3], 3);
    EXPECT_EQ(c.captions[1], "Tocka");
    EXPECT_EQ(c.captions[3], "Levo");
    EXPECT_EQ(c.groups, (std::vector<bool>{true, true, true, false, true, false}));
    c.captions[3] = "Levo A";
    StoreLayoutDraft(st, c);
    EXPECT_EQ(st.Get("tstolpci", "levo-ime"), "Levo A");
    EXPECT_EQ(st.Get("tstolpci", "stikala-poz"), "12");
    // Captions of the coordinates draft are also written to the shots section, but positions are
    // not: the fallback "none" shows that no levo-poz was stored there.
    EXPECT_EQ(st.Get("stolpci", "levo-ime"), "Levo A");
    EXPECT_EQ(st.Get("stolpci", "tocka-ime"), "Tocka");
    EXPECT_EQ(st.Get("stolpci", "levo-poz", "none"), "none");
    EXPECT_EQ(st.Get("stolpci", "dolzina-ime"), "L");

    LayoutDraft s = Identity(TableKind::kShots);
    ResetLayoutDraft(s, text::Letters::With(true));
    EXPECT_EQ(s.captions[3], "Dolžina");
    EXPECT_FALSE(s.groups[4]);
    EXPECT_TRUE(s.groups[6]);
    StoreLayoutDraft(st, s);
    EXPECT_EQ(st.Get("stolpci", "dolzina-ime"), "Dolžina");
    // The sharing goes one way: a shots draft writes nothing of these captions to the coordinates
    // section.
    EXPECT_EQ(st.Get("tstolpci", "dolzina-ime", "none"), "none");
    EXPECT_EQ(st.Get("tstolpci", "smer-ime", "none"), "none");
}

TEST(TableLayout, WidthsAreHeldToTheirRange) {
    MemorySettingsStore st;
    // 4000000000 does not fit a signed 32-bit integer. Wrapped, it would turn negative and end at
    // 0 like the -5 below, instead of at the maximum.
    st.Set("stolpci", "tocka-wdth", "4000000000");
    st.Set("stolpci", "tarca-wdth", "-5");
    const auto w = LoadColumnWidths(&st, ColumnMap::Default());
    EXPECT_EQ(w[1], kMaxColumnTwips);
    EXPECT_EQ(w[2], 0);
}
