#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iomanip>

#include "entry/coord_commit.h"
#include "core/compute/compute.h"
#include "core/compute/coordinate_grid.h"
#include "core/model/survey.h"
#include "core/model/switches.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "entry/coord_edit.h"
#include "entry/coord_fields.h"
#include "entry/coord_grid.h"
#include "platform/settings_store.h"
#include "support/seeded_random.h"

namespace vl::entry {
namespace {

TEST(CoordColumnMap, OnlyAPermutationOfTwelvePositionsIsTaken) {
    const struct {
        const char* what;
        std::array<const char*, 12> positions;
        bool taken;
    } cases[] = {
        {"reversed", {"12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}, true},
        {"two swapped", {"2", "1", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, true},
        {"sum 78, one column twice", {"1", "1", "4", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, false},
        {"sum 78 with 0 and 13", {"0", "13", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, false},
        {"a fraction", {"1.5", "1.5", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, false},
        {"no number", {"x", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySettingsStore st;
        for (int k = 1; k <= 12; ++k) st.Set("tstolpci", CoordKeyStem(k) + "-poz", c.positions[k - 1]);
        st.Set("tstolpci", "tocka-ime", "Od");
        bool dflt = false;
        const CoordColumnMap m = LoadCoordColumnMap(&st, &dflt);
        EXPECT_EQ(dflt, !c.taken);
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(m.red[k], c.taken ? static_cast<int>(text::NumericValue(c.positions[k - 1])) : k);
        // Every column shows exactly one field.
        std::array<int, 13> seen{};
        for (int col = 1; col <= 12; ++col) ++seen[m.FieldOfColumn(col)];
        for (int k = 1; k <= 12; ++k) EXPECT_EQ(seen[k], 1);
        EXPECT_EQ(m.redime[kCFrom], "Od");
        EXPECT_EQ(m.Headings()[m.red[kCFrom]], "Od");
    }
    MemorySettingsStore empty;
    const CoordColumnMap m = LoadCoordColumnMap(&empty);
    EXPECT_EQ(m.Headings()[0], "Vizura");
    EXPECT_EQ(m.Headings()[7], "Levo'");
    EXPECT_EQ(m.Headings()[12], "Stikala");
    const auto widths = LoadCoordColumnWidths(&empty, m);
    for (int g = 1; g <= kCoordGroups; ++g) EXPECT_TRUE(CoordGroupShown(g, m, widths));
    empty.Set("tstolpci", "opombe-wdth", "30");
    EXPECT_FALSE(CoordGroupShown(4, m, LoadCoordColumnWidths(&empty, m)));
}

// A computed object: A0 fixed at east 40.5, height 30, north 12; A0-A1, A1-A2, A2-A1 (a loop that
// closes within rounding), a left-out shot, and a shot hidden by its switches.
SurveyObject Computed() {
    SurveyObject o;
    o.fixt = "A0";
    o.fixx = "40.5";
    o.fixy = "30";
    o.fixz = "12";
    o.SetShotCount(5);
    auto set = [&](int k, const char* from, const char* to, int fi, int ti, std::array<double, 6> e) {
        Shot& s = o.shot(k);
        s.shotfrom = from;
        s.shotto = to;
        s.fromindex = fi;
        s.toindex = ti;
        s.endx1 = e[0], s.endy1 = e[1], s.endz1 = e[2], s.endx2 = e[3], s.endy2 = e[4], s.endz2 = e[5];
        s.shotlength = "1";
        s.shotazimuth = "2";
        s.shotinclination = "3";
    };
    set(1, "A0", "A1", 1, 2, {0, 0, 0, 1.2341, 2, 3});
    set(2, "A1", "A2", 2, 3, {1.2344, 2, 3, 5, 6, 7});
    set(3, "A2", "A1", 3, 2, {5, 6, 7, 1.5, 2, 3});
    set(4, "B1", "B2", 4, 5, {9, 9, 9, 8, 8, 8});
    set(5, "A2", "C1", 3, 6, {5, 6, 7, 10, 11, 12});
    o.shotstatus = "22201";
    o.stationuse = "111111";
    o.shot(1).left1 = "1.23456";
    o.shot(1).right1 = "2.500";
    o.shot(1).up1 = "";
    o.shot(1).down1 = "x";
    std::string rec = EmptySwitchRecord();
    rec[0] = 1;
    rec[1] = 1;
    rec[3] = 13;
    rec[7] = 0;
    o.shot(2).shotswitches = rec;
    rec = EmptySwitchRecord();
    rec[2] = 2;
    o.shot(3).shotswitches = rec;
    o.shot(4).shotswitches = std::string(20, '\x01');
    return o;
}

// A value keeps the full text of another, told without writing it out, only where writing it out
// gives that text: values a few last bits apart, values across the edges of the fifteenth digit, and
// the texts of other forms.
TEST(CoordFullText, HeldWithoutWritingOnlyWhereTheTextIsTheSame) {
    vl::testing::Random r(11);
    std::vector<double> values = {1e14,      std::nextafter(1e14, 0.0), 0.1,  96000.5, 999999999999999.0,
                                  123456789012345.6, 1e-4, 0.00012345678901234567, 5e-5, 2.5, -7.25e13};
    for (int i = 0; i < 20000; ++i)
        values.push_back((r.Chance(0.5) ? -1 : 1) * std::pow(10.0, r.Real(-6, 16)));
    int held = 0, lastBits = 0;
    for (const double v : values) {
        const std::string text = CoordFullText(v);
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 14);
        std::vector<double> near;
        double up = v, down = v;
        for (int k = 0; k < 4; ++k) near.push_back(up = std::nextafter(up, HUGE_VAL));
        for (int k = 0; k < 4; ++k) near.push_back(down = std::nextafter(down, -HUGE_VAL));
        for (int k = -12; k <= 12; ++k) near.push_back(v + k * unit / 8);
        near.push_back(-v);
        for (std::size_t j = 0; j < near.size(); ++j) {
            const double w = near[j];
            if (!FullTextHolds(text, w)) continue;
            ++held;
            lastBits += j < 8;
            ASSERT_EQ(CoordFullText(w), text) << std::setprecision(17) << v << " then " << w;
        }
    }
    // Mostly a value a last bit away keeps its text without being written out.
    EXPECT_GT(lastBits, static_cast<int>(values.size()) * 8 / 2);
    EXPECT_GT(held, lastBits);
    for (const char* other : {"1E+20", "1.5E-05", "0", "", "-"}) EXPECT_FALSE(FullTextHolds(other, 1e20)) << other;
}

TEST(CoordinateLoad, FillsConnectionsEndsPointsAndVariants) {
    const SurveyObject o = Computed();
    ConnectionGrid grid;
    PointGrid points;
    std::vector<VariantRow> variants;
    LoadCoordinateEditor(o, 3, kSortGeneric, {&grid, &points, &variants});
    ASSERT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.Text(1, kCLeft1), "1.235");
    EXPECT_EQ(grid.Text(1, kCRight1), "2.5");
    EXPECT_EQ(grid.Text(1, kCUp1), "");
    EXPECT_EQ(grid.Text(1, kCDown1), "0");
    EXPECT_EQ(grid.CommitText(1, kCLeft1), "1.23456"); // untouched: the stored text goes back
    EXPECT_EQ(grid.Text(2, kCSwitches), "nevidno; barvavizure=vijolicna; velikosttocke1=0; ");
    EXPECT_EQ(grid.Text(3, kCSwitches), "preklop=desno; ");
    EXPECT_EQ(grid.Text(4, kCSwitches), "");
    // Ends: east, north, height with the fixed station added, unrounded.
    EXPECT_EQ(grid.End(1, 0), "40.5");
    EXPECT_EQ(grid.End(1, 1), "12");
    EXPECT_EQ(grid.End(1, 2), "30");
    EXPECT_EQ(grid.End(1, 3), "41.7341");
    EXPECT_EQ(grid.End(1, 4), "15");
    EXPECT_EQ(grid.End(1, 5), "32");
    // Stations of included shots, each at its first occurrence, and, without coordinates, those only
    // shots left out name (B1, B2, at their shot), sorted.
    ASSERT_EQ(points.RowCount(), 6);
    EXPECT_EQ(points.CellText(1, 0), "A0");
    EXPECT_EQ(points.CellText(1, 1), "40.5");
    EXPECT_EQ(points.CellText(1, 2), "12");
    EXPECT_EQ(points.CellText(1, 3), "30");
    EXPECT_EQ(points.CellText(1, 4), "+1");
    EXPECT_EQ(points.CellText(2, 0), "A1");
    EXPECT_EQ(points.CellText(2, 1), "41.734");
    EXPECT_EQ(points.rows[1].full[0], "41.7341");
    EXPECT_EQ(points.CellText(2, 4), "-1");
    EXPECT_EQ(points.CellText(6, 0), "C1"); // from a shot hidden by its switches
    EXPECT_EQ(points.Find("A2"), 3);
    ASSERT_EQ(points.Find("B1"), 4);
    EXPECT_EQ(points.rows[3].full, (std::array<std::string, 3>{}));
    EXPECT_EQ(points.rows[3].shown, (std::array<std::string, 3>{}));
    EXPECT_EQ(points.CellText(4, 4), "+4");
    EXPECT_EQ(points.CellText(5, 0), "B2");
    // The first point has one variant.
    ASSERT_EQ(variants.size(), 1u);
    // A1: 1.2341 and 1.2344 round to one variant, 1.5 is another.
    const auto a1 = ListVariants(grid, "A1");
    ASSERT_EQ(a1.size(), 2u);
    EXPECT_EQ(a1[0].name, "A1 (v.1)");
    EXPECT_EQ(a1[0].ends, ";-1;+2");
    EXPECT_EQ(a1[1].name, "A1 (v.3)");
    EXPECT_EQ(a1[1].shown[0], "42");
    EXPECT_EQ(a1[1].ends, ";-3");
}

TEST(CoordinateLoad, LinkedOrEmptyObjects) {
    SurveyObject o = Computed();
    o.fixx = o.fixy = o.fixz = "@/ABCDE/X1";
    ConnectionGrid grid;
    PointGrid points;
    std::vector<VariantRow> variants;
    LoadCoordinateEditor(o, 3, kSortGeneric, {&grid, &points, &variants});
    EXPECT_EQ(points.CellText(1, 1), "0"); // relative to its own fixed station
    SurveyObject empty;
    empty.fixx = "7";
    LoadCoordinateEditor(empty, 3, kSortGeneric, {&grid, &points, &variants});
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.End(1, 0), ""); // no station, no place
    EXPECT_EQ(grid.End(1, 3), "");
    EXPECT_EQ(points.RowCount(), 0);
    ASSERT_NE(grid.CommitGeometry(1), nullptr); // a row without stations derives no measures
    EXPECT_EQ(grid.CommitGeometry(1)->length, "");
    // Station numbers outside the occupancy string are not listed from their shots (and read nothing
    // past it); B1 and B2, only a shot left out naming them, are listed without coordinates.
    o = Computed();
    o.stationuse = "11";
    LoadCoordinateEditor(o, 3, kSortGeneric, {&grid, &points, &variants});
    EXPECT_EQ(points.RowCount(), 4);
}

TEST(PointOrder, GenericAndText) {
    const struct {
        const char* a;
        const char* b;
        int mode;
        bool less;
    } cases[] = {
        {"9", "10", kSortGeneric, true},    {"10", "9", kSortText, true},
        {"A10", "A9", kSortGeneric, true},  {"A10", "A9", kSortText, true},
        {"10a", "A10", kSortGeneric, true}, {"10a", "9", kSortGeneric, false},
        {"a2", "A1", kSortText, false},     {"A1", "a2", kSortText, true},
        {"a2", "b", kSortText, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointNameLess(c.a, c.b, c.mode), c.less) << c.a << " " << c.b << " " << c.mode;
    PointGrid g;
    for (const char* n : {"b", "a2", "A1"}) g.rows.push_back({n, {}, {}, ""});
    g.Sort(kSortText);
    EXPECT_EQ(g.CellText(1, 0), "A1");
    EXPECT_EQ(g.CellText(2, 0), "a2");
    EXPECT_EQ(g.CellText(3, 0), "b");
    EXPECT_EQ(g.Find("a2"), 2);
}

TEST(ConnectionGrid, PristineRowsAndCellsHandBackTheirStoredValues) {
    const SurveyObject o = Computed();
    ConnectionGrid grid;
    grid.Load(o, 3, 0, 0, 0);
    ASSERT_NE(grid.CommitGeometry(1), nullptr);
    EXPECT_EQ(grid.CommitGeometry(1)->azimuth, "2");
    ASSERT_NE(grid.StoredSwitchRecord(2), nullptr);
    EXPECT_EQ(*grid.StoredSwitchRecord(2), o.shot(2).shotswitches);
    grid.SetEnd(1, 0, std::string(grid.End(1, 0))); // the same text is no edit
    grid.ShiftEnds(10, 20, 30);        // nor is a shift of every end
    EXPECT_NE(grid.CommitGeometry(1), nullptr);
    EXPECT_EQ(grid.End(1, 0), "10");
    grid.SetEnd(1, 3, "5");
    EXPECT_EQ(grid.CommitGeometry(1), nullptr);
    grid.SetText(2, kCTo, "A3"); // a renamed station keeps the shot as it was
    EXPECT_NE(grid.CommitGeometry(2), nullptr);
    grid.SetEnd(2, 0, "1");
    EXPECT_EQ(grid.CommitGeometry(2), nullptr);
    grid.SetText(3, kCNote, "opomba");
    EXPECT_NE(grid.CommitGeometry(3), nullptr);
    grid.SetText(2, kCSwitches, "nevidno; ");
    EXPECT_EQ(grid.StoredSwitchRecord(2), nullptr);
    // Rows move with their shots.
    grid.InsertRows(1);
    ASSERT_NE(grid.CommitGeometry(1), nullptr); // a new row without stations has no measures
    EXPECT_EQ(grid.CommitGeometry(1)->length + grid.CommitGeometry(1)->azimuth, "");
    EXPECT_NE(grid.CommitGeometry(4), nullptr);
    EXPECT_EQ(grid.CommitText(2, kCLeft1), "1.23456");
    grid.RemoveRows(1, 6); // every row: row 1 stays
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Text(1, kCFrom), "");
}

// The connections follow the object as the shot grid does: an unwritten cell takes a switch record
// another window wrote, and a row whose ends nobody wrote takes the geometry a correction gave its
// shot; written ends still give the geometry. After the commit the ends count as unwritten again.
TEST(ConnectionGrid, FollowsTheObjectWhereNobodyWrote) {
    SurveyObject o = Computed();
    o.loadnumber = 3;
    ConnectionGrid grid;
    grid.Load(o, 3, 0, 0, 0);
    grid.SetEnd(2, 3, "55"); // its second end's east, 5 before
    grid.SetText(3, kCNote, "mine");
    o.shot(1).shotswitches = ParseSwitchText("preklop=desno; ");
    o.shot(1).shotazimuth = "12";
    o.shot(2).shotazimuth = "13";
    o.shot(3).shotnote = "theirs";
    SurveyObject other = o;
    other.loadnumber = 4;
    EXPECT_FALSE(grid.TakeObjectChanges(other).cells);
    EXPECT_EQ(grid.CommitGeometry(1)->azimuth, "2");

    EXPECT_TRUE(grid.TakeObjectChanges(o).cells);
    EXPECT_EQ(*grid.StoredSwitchRecord(1), o.shot(1).shotswitches);
    EXPECT_EQ(grid.Text(1, kCSwitches), "preklop=desno; ");
    EXPECT_EQ(grid.CommitGeometry(1)->azimuth, "12");
    EXPECT_EQ(grid.CommitGeometry(2), nullptr);
    EXPECT_EQ(grid.CommitText(3, kCNote), "mine");

    grid.HandedOver(o);
    ASSERT_NE(grid.CommitGeometry(2), nullptr);
    EXPECT_EQ(grid.CommitGeometry(2)->azimuth, "13");
    EXPECT_FALSE(grid.Edited(3, kCNote));
    o.shot(3).shotnote = "later";
    EXPECT_TRUE(grid.TakeObjectChanges(o).cells);
    EXPECT_EQ(grid.CommitText(3, kCNote), "later");
}

// The coordinates follow the object too. A2's north is typed and carried to its three ends (its east
// and height with it, equal to what the ends hold); then every computed end of the object moves 1 east
// (a correction). The ends nobody wrote take the object's; the points the user did not type take their
// first end's; A2 keeps the north typed, takes the east of its first end, and its ends carry both.
TEST(ConnectionGrid, CoordinatesFollowTheObjectButWhatTheUserTyped) {
    SurveyObject o = Computed();
    o.loadnumber = 3;
    ConnectionGrid grid;
    PointGrid points;
    std::vector<VariantRow> variants;
    LoadCoordinateEditor(o, 3, kSortGeneric, {&grid, &points, &variants});
    const int a2 = points.Find("A2");
    ASSERT_NE(a2, 0);
    points.SetCoordinate(a2, 2, "20");
    grid.PointTyped("A2", {false, true, false});

    for (int k = 1; k <= o.shotcount(); ++k) {
        o.shot(k).endx1 += 1;
        o.shot(k).endx2 += 1;
    }
    const ConnectionGrid::Followed followed = grid.TakeObjectChanges(o);
    EXPECT_FALSE(followed.cells);
    EXPECT_TRUE(followed.coordinates);
    std::vector<std::vector<std::string>> ends;
    for (int r = 1; r <= grid.RowCount(); ++r) {
        ends.emplace_back();
        for (int c = 0; c < 6; ++c) ends.back().push_back(grid.End(r, c));
    }
    const std::vector<std::vector<std::string>> expected = {
        {"41.5", "12", "30", "42.7341", "15", "32"}, // A0-A1
        {"42.7344", "15", "32", "46.5", "20", "36"}, // A1-A2
        {"46.5", "20", "36", "43", "15", "32"},      // A2-A1
        {"50.5", "21", "39", "49.5", "20", "38"},    // B1-B2, left out of the computation
        {"46.5", "20", "36", "51.5", "24", "41"},    // A2-C1
    };
    EXPECT_EQ(ends, expected);
    std::vector<std::string> shown;
    for (int r = 1; r <= points.RowCount(); ++r)
        for (int c = 0; c <= 3; ++c) shown.push_back(points.CellText(r, c));
    EXPECT_EQ(shown, (std::vector<std::string>{"A0", "41.5", "12", "30", "A1", "42.734", "15", "32",
                                               "A2", "46.5", "20", "36", "B1", "",       "",   "",
                                               "B2", "",     "",   "",   "C1", "51.5",   "24", "41"}));
    // Rows whose ends nobody wrote keep the object's geometry; the rows meeting A2 are derived.
    EXPECT_NE(grid.CommitGeometry(1), nullptr);
    EXPECT_NE(grid.CommitGeometry(4), nullptr);
    EXPECT_EQ(grid.CommitGeometry(2), nullptr);

    grid.HandedOver(o);
    EXPECT_FALSE(points.rows[static_cast<std::size_t>(a2 - 1)].typed[1]);
}

TEST(CoordinateEdit, NameCheckLeavingCellsAndResolutions) {
    ConnectionGrid grid;
    grid.SetRowCount(3);
    grid.SetText(1, kCFrom, "A");
    grid.SetText(1, kCTo, "B");
    grid.SetText(3, kCTo, "C");
    PointGrid points;
    points.rows.push_back({"A", {}, {}, ""});
    points.rows.push_back({"B", {}, {}, ""});
    EXPECT_EQ(FirstUnlistedName(grid, points), std::optional<std::string>("C"));
    points.rows.push_back({"C", {}, {}, ""});
    points.Touch();
    EXPECT_EQ(FirstUnlistedName(grid, points), std::nullopt);

    const struct {
        int k;
        const char* in;
        const char* from;
        const char* out;
        bool beep;
    } leave[] = {
        {kCFrom, "  *A1 ", "", "A1", true},
        {kCFrom, "**A1", "", "*A1", true},
        {kCTo, "*", "A1", "*A1", true},
        {kCTo, "*", "  ", "", true},
        {kCTo, "*B", "A1", "*B", false},
        {kCLeft1, "1,5", "", "1.5", false},
        {kCLeft1, "abc", "", "abc", false},
        {kCNote, " a, b ", "", " a, b ", false},
        {kCSwitches, "nevidno; ", "", "nevidno;", false},
    };
    for (const auto& c : leave) {
        const CoordLeave r = NormaliseConnectionCell(c.k, c.in, c.from);
        EXPECT_EQ(r.text, c.out) << c.in;
        EXPECT_EQ(r.beep, c.beep) << c.in;
    }

    // A, A, B: three ends, two variants.
    ConnectionGrid g;
    g.SetRowCount(3);
    const char* ends[3][6] = {{"1.0001", "2", "3", "0", "0", "0"},
                              {"0", "0", "0", "1.0002", "2", "3"},
                              {"4", "5", "6", "0", "0", "0"}};
    for (int r = 1; r <= 3; ++r) {
        g.SetText(r, kCFrom, r == 2 ? "Z" : "P");
        g.SetText(r, kCTo, r == 2 ? "P" : "Z");
        for (int c = 0; c < 6; ++c) g.SetEnd(r, c, ends[r - 1][c]);
    }
    const auto variants = ListVariants(g, "P");
    ASSERT_EQ(variants.size(), 2u);
    EXPECT_EQ(variants[0].ends, ";+1;-2");
    const PointValues plain = PlainMean(variants);
    EXPECT_EQ(*plain[0], "2.5"); // (1 + 4) / 2 from the listed values
    const auto weighted = WeightedMean(g, "P");
    ASSERT_TRUE(weighted);
    EXPECT_NEAR(CoordValue(*(*weighted)[0]), (1.0001 + 1.0002 + 4) / 3, 1e-12);
    EXPECT_FALSE(WeightedMean(g, "nobody"));
    const auto typed = ParseTypedCoordinates("1,5//3");
    ASSERT_TRUE(typed);
    EXPECT_EQ(*(*typed)[0], "1.5");
    EXPECT_FALSE((*typed)[1]);
    EXPECT_EQ(*(*typed)[2], "3");
    EXPECT_FALSE(ParseTypedCoordinates("1/2"));
    EXPECT_FALSE(ParseTypedCoordinates(""));
    EXPECT_FALSE((*ParseTypedCoordinates("-999999999/x/2"))[0]);
    EXPECT_EQ(*(*ParseTypedCoordinates("-999999999/x/2"))[1], "0");
    // The coordinates typed for P go into its three ends; the one left empty keeps each end's own.
    PointGrid pts;
    pts.rows.push_back({"P", {}, {}, ""});
    pts.Touch();
    g.Attach(&pts);
    EXPECT_EQ(TypePointValues(g, pts, 1, *typed), (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(g.End(2, 3), "1.5");
    EXPECT_EQ(g.End(2, 4), "2");
    EXPECT_EQ(g.End(3, 2), "3");
    EXPECT_EQ(pts.CellText(1, 2), "2"); // its first end's
    // A value the point shows already is no edit.
    EXPECT_EQ(TypePointValues(g, pts, 1, {std::string("1.50"), std::nullopt, std::nullopt}),
              (std::array<bool, 3>{}));
    // A variant edit goes to the ends of its list only; entries past the grid are skipped.
    WriteVariantCell(g, ";+1;-2;+9", 2, "7", "2");
    EXPECT_EQ(g.End(1, 1), "7");
    EXPECT_EQ(g.End(2, 4), "7");
    EXPECT_EQ(g.End(3, 1), "5");
}

TEST(ApplyCoordinateGrid, KeepsUntouchedRowsAndDerivesEditedOnes) {
    Workspace ws;
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve2D");
    ws.store.currentobject = 1;
    SurveyObject& obj = ws.store.object(1);
    obj.SetShotCount(2);
    obj.fixt = "A";
    obj.shot(1) = Shot{};
    obj.shot(1).shotfrom = "A";
    obj.shot(1).shotto = "B";
    obj.shot(1).shotlength = "10.123456789";
    obj.shot(1).shotazimuth = "33.3";
    obj.shot(1).shotinclination = "-5";
    std::string rec = EmptySwitchRecord();
    rec[0] = 1;
    rec[3] = 5;
    obj.shot(1).shotswitches = rec;
    obj.shot(2) = Shot{};
    obj.shot(2).shotfrom = "B";
    obj.shot(2).shotto = "C";
    obj.shot(2).shotlength = "1";
    obj.shot(2).shotazimuth = "0";
    obj.shot(2).shotinclination = "0";
    ComputeObject(ws);
    ConnectionGrid grid;
    grid.Load(ws.store.object(1), 3, 0, 0, 0);
    // C moves to 3 m east of B, 4 m up.
    grid.SetEnd(2, 3, CoordFullText(CoordValue(grid.End(2, 0)) + 3));
    grid.SetEnd(2, 4, grid.End(2, 1));
    grid.SetEnd(2, 5, CoordFullText(CoordValue(grid.End(2, 2)) + 4));
    ConnectionSource src(grid);
    ApplyCoordinateGrid(ws, src);
    const SurveyObject& after = ws.store.object(1);
    EXPECT_EQ(after.shot(1).shotlength, "10.123456789");
    EXPECT_EQ(after.shot(1).shotazimuth, "33.3");
    EXPECT_EQ(after.shot(1).shotswitches, rec);
    EXPECT_NEAR(text::NumericValue(after.shot(2).shotlength), 5, 1e-12);
    EXPECT_NEAR(text::NumericValue(after.shot(2).shotazimuth), 90, 1e-9);
    EXPECT_NEAR(text::NumericValue(after.shot(2).shotinclination), std::atan2(4, 3) * 180 / M_PI, 1e-9);
}

// With a declination beyond the survey range, which the computation counts as 0, the commit takes
// off 0 too: a connection due east is committed as azimuth 90 and computed due east.
TEST(ApplyCoordinateGrid, TakesOffTheDeclinationTheComputationAdds) {
    for (const double declination : {1e13, -1e300}) {
        Workspace ws;
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve2D");
        ws.store.currentobject = 1;
        SurveyObject& obj = ws.store.object(1);
        obj.SetShotCount(1);
        obj.fixt = "A";
        obj.shot(1) = Shot{};
        obj.shot(1).shotfrom = "A";
        obj.shot(1).shotto = "B";
        obj.shot(1).shotlength = "1";
        obj.shot(1).shotazimuth = "0";
        obj.shot(1).shotinclination = "0";
        obj.declination = declination;
        ComputeObject(ws);
        ConnectionGrid grid;
        grid.Load(ws.store.object(1), 3, 0, 0, 0);
        // B moves to 3 m due east of A, on A's level.
        grid.SetEnd(1, 3, CoordFullText(CoordValue(grid.End(1, 0)) + 3));
        grid.SetEnd(1, 4, grid.End(1, 1));
        grid.SetEnd(1, 5, grid.End(1, 2));
        ConnectionSource src(grid);
        ApplyCoordinateGrid(ws, src);
        const Shot& s = ws.store.object(1).shot(1);
        EXPECT_EQ(s.shotazimuth, "90") << declination;
        EXPECT_NEAR(s.endx2 - s.endx1, 3, 1e-9) << declination;
        EXPECT_NEAR(s.endz2 - s.endz1, 0, 1e-9) << declination;
    }
}

// The commit's bound on coordinates reads only the ends it derives shots from: a loaded row keeps
// its geometry whatever its ends, and the first end beyond the bound is named as it stands.
TEST(ConnectionGrid, FirstEndBeyondRangeReadsTheDerivedRowsOnly) {
    const SurveyObject o = Computed();
    ConnectionGrid grid;
    // Ends far out: a fixed station beyond the bound's reach of typed coordinates.
    grid.Load(o, 3, 2e12, 0, 0);
    ASSERT_GE(grid.RowCount(), 2);
    EXPECT_EQ(FirstEndBeyondRange(grid), std::nullopt);
    grid.SetEnd(2, 1, "5");
    EXPECT_EQ(FirstEndBeyondRange(grid), grid.End(2, 0));
    grid.Load(o, 3, 0, 0, 0);
    grid.SetEnd(2, 4, " 1e200 ");
    EXPECT_EQ(FirstEndBeyondRange(grid), std::optional<std::string>("1e200"));
    grid.SetEnd(2, 4, "1e12");
    EXPECT_EQ(FirstEndBeyondRange(grid), std::nullopt);
    grid.SetEnd(2, 4, "-1,5e12");
    EXPECT_EQ(FirstEndBeyondRange(grid), std::optional<std::string>("-1,5e12"));
    grid.SetEnd(2, 4, "1e400");
    EXPECT_EQ(FirstEndBeyondRange(grid), std::optional<std::string>("1e400"));
}

// A connection is never committed with a named station it has no coordinates for: rows the program
// names take the known points' coordinates; a station that stays without any gives the row no
// geometry; a shift of every end leaves such an end empty.
TEST(ConnectionGrid, NamedStationsWithoutCoordinatesGiveNoGeometry) {
    const SurveyObject o = Computed();
    ConnectionGrid grid;
    grid.Load(o, 3, 0, 0, 0);
    PointGrid points;
    points.rows.push_back({"K", {"1.25", "2", "3"}, {"1.25", "2", "3"}, "", {true, true, true}});
    points.Touch();
    grid.Attach(&points);
    const int n = grid.RowCount();
    grid.InsertRows(n + 1);
    ASSERT_NE(grid.CommitGeometry(n + 1), nullptr); // an unnamed empty row has no measures
    EXPECT_EQ(grid.CommitGeometry(n + 1)->length, "");
    grid.SetText(n + 1, kCFrom, "K");
    grid.SetText(n + 1, kCTo, "N");
    // A row added takes the known point's place; N is no point: its end has none.
    EXPECT_EQ(grid.End(n + 1, 0), "1.25");
    EXPECT_EQ(grid.End(n + 1, 3), "");
    grid.ShiftEnds(10, 0, 0);
    EXPECT_EQ(grid.End(n + 1, 0), "11.25");
    EXPECT_EQ(grid.End(n + 1, 3), "");
    // N has no coordinates: no geometry rather than a leg from 0, 0, 0.
    const StoredGeometry* none = grid.CommitGeometry(n + 1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->length + none->azimuth + none->inclination, "");
    grid.SetEnd(n + 1, 4, "7");
    EXPECT_EQ(grid.CommitGeometry(n + 1), nullptr); // derived from the ends
    // A value typed into an end stays there; loaded rows keep their geometry.
    grid.SetEnd(n + 1, 0, "99");
    EXPECT_EQ(grid.End(n + 1, 0), "99");
    ASSERT_NE(grid.CommitGeometry(1), nullptr);
    EXPECT_EQ(grid.CommitGeometry(1)->azimuth, "2");
}

// A commit that a correction holds is made again on a grid loaded from the object with the user's
// writing (Edits, LoadEdits), which must hold what the window held. A shot the computation leaves out
// (here B-B, its ends carrying B) keeps, in the window, the ends it was committed with, the fixed
// station's coordinates in them; the object holds those very numbers as its ends, so a grid loaded
// from it adds the fixed station's coordinates once more. Made again, the next commit must leave
// them where the window left them.
TEST(ConnectionGrid, MadeAgainFromItsEditsItHoldsTheEndsOfALeftOutShot) {
    Workspace ws;
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve2D");
    ws.store.currentobject = 1;
    SurveyObject& obj = ws.store.object(1);
    obj.fixt = "A";
    obj.fixx = "1000";
    obj.fixy = "300";
    obj.fixz = "2000";
    const std::array<std::array<const char*, 5>, 3> shots = {
        {{"A", "B", "10", "0", "0"}, {"B", "C", "10", "90", "0"}, {"C", "D", "10", "180", "5"}}};
    obj.SetShotCount(3);
    for (int k = 1; k <= 3; ++k) {
        Shot& s = obj.shot(k);
        s = Shot{};
        const auto& r = shots[static_cast<std::size_t>(k - 1)];
        s.shotfrom = r[0], s.shotto = r[1], s.shotlength = r[2], s.shotazimuth = r[3],
        s.shotinclination = r[4];
        s.shotswitches = EmptySwitchRecord();
    }
    ComputeObject(ws);
    ConnectionGrid grid;
    PointGrid points;
    std::vector<VariantRow> variants;
    LoadCoordinateEditor(ws.store.object(1), 3, kSortGeneric, {&grid, &points, &variants});
    grid.SetText(3, kCFrom, "B");
    grid.SetText(3, kCTo, "B");
    ApplyCoordinateGrid(ws, ConnectionSource(grid));
    ASSERT_EQ(ws.store.object(1).shotstatus, "220");
    grid.HandedOver(ws.store.object(1));
    const Shot committed = ws.store.object(1).shot(3);

    ConnectionGrid again;
    PointGrid againPoints;
    again.LoadEdits(ws.store.object(1), grid.Edits(ws.store.object(1)), againPoints);
    ASSERT_EQ(again.RowCount(), grid.RowCount());
    for (int r = 1; r <= grid.RowCount(); ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(again.End(r, c), grid.End(r, c)) << "row " << r << ", end " << c;
    ApplyCoordinateGrid(ws, ConnectionSource(again));
    auto ends = [](const Shot& s) {
        return std::array<double, 6>{s.endx1, s.endy1, s.endz1, s.endx2, s.endy2, s.endz2};
    };
    EXPECT_EQ(ends(ws.store.object(1).shot(3)), ends(committed));
}

// Four shots meeting P, A-P, P-B, C-P and P-D, its four ends at the eastings `east` (in row order),
// north and height 0; the other stations lie apart.
SurveyObject FourEndsOfP(const std::array<double, 4>& east) {
    SurveyObject o;
    o.loadnumber = 3;
    o.fixt = "A";
    o.SetShotCount(4);
    const struct {
        const char* from;
        const char* to;
        int fi, ti;
    } shots[] = {{"A", "P", 1, 2}, {"P", "B", 2, 3}, {"C", "P", 4, 2}, {"P", "D", 2, 5}};
    for (int k = 1; k <= 4; ++k) {
        const auto& r = shots[k - 1];
        Shot& s = o.shot(k);
        s.shotfrom = r.from, s.shotto = r.to, s.fromindex = r.fi, s.toindex = r.ti;
        s.shotlength = "1", s.shotazimuth = "2", s.shotinclination = "3";
        s.shotswitches = EmptySwitchRecord();
        const double p = east[static_cast<std::size_t>(k - 1)], other = 100 + 10 * k;
        if (r.from == std::string("P")) {
            s.endx1 = p;
            s.endx2 = other, s.endy2 = 1, s.endz2 = 1;
        } else {
            s.endx1 = other, s.endy1 = 1, s.endz1 = 1;
            s.endx2 = p;
        }
    }
    o.shotstatus = "2222";
    o.stationuse = "11111";
    return o;
}

// What a coordinate commit reads of a grid besides its cells: every end, whether the row keeps its
// loaded geometry, and the ends it hands back unwritten.
std::vector<std::string> CommitRead(const ConnectionGrid& g) {
    std::vector<std::string> out;
    for (int r = 1; r <= g.RowCount(); ++r) {
        out.push_back("row " + std::to_string(r) + (g.CommitGeometry(r) ? " kept" : " derived"));
        for (int c = 0; c < 6; ++c) {
            const auto unwritten = g.UnwrittenEnd(r, c);
            out.push_back(g.End(r, c) + (unwritten ? " unwritten " + CoordFullText(*unwritten) : ""));
        }
    }
    return out;
}

// "Izberi varianto k" on P, held while the object changes (the window follows it) or made again from
// the window's edits on the changed object (a correction's undo making the commit again). While the
// ends the variant was made of lie together, it is that place, at whatever number the variants list
// it; once they lie apart, it is variant k as the variants are listed then, or nothing when fewer are
// listed. Either way every end of P takes it: the grid is the one a window opened on the changed
// object gives with the same command (or none), never one with some of P's ends chosen.
TEST(ConnectionGrid, AVariantMadeAgainIsItsPlaceWhileTogetherElseTheSameCommand) {
    const struct {
        const char* what;
        std::array<double, 4> before, after;
        int k;
        int again; // the variant chosen on the changed object, 0 none
    } cases[] = {
        {"the place together, listed third", {0, 0, 1, 1}, {2, 3, 1, 1}, 2, 3},
        {"the place apart", {0, 0, 1, 1}, {0, 1, 2, 3}, 2, 2},
        {"the place apart, fewer variants than k", {0, 1, 2, 2}, {0, 1, 1, 0}, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SurveyObject before = FourEndsOfP(c.before), after = FourEndsOfP(c.after);
        ConnectionGrid fresh;
        fresh.Load(after, 3, 0, 0, 0);
        ASSERT_GE(ListVariants(fresh, "P").size(), static_cast<std::size_t>(c.again));
        if (c.again) {
            ASSERT_NE(fresh.Choose("P", PointChoice::kVariant, c.again), 0);
        }
        const std::vector<std::string> expected = CommitRead(fresh);

        ConnectionGrid grid;
        PointGrid points;
        std::vector<VariantRow> variants;
        LoadCoordinateEditor(before, 3, kSortGeneric, {&grid, &points, &variants});
        ASSERT_NE(grid.Choose("P", PointChoice::kVariant, c.k), 0);
        ConnectionGrid again;
        PointGrid againPoints;
        again.LoadEdits(after, grid.Edits(before), againPoints);
        EXPECT_EQ(CommitRead(again), expected) << "made again from the edits";
        grid.TakeObjectChanges(after);
        EXPECT_EQ(CommitRead(grid), expected) << "held while the object changed";
    }
}

} // namespace
} // namespace vl::entry
