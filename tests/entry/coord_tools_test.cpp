#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/compute/coordinate_grid.h"
#include "core/workspace.h"
#include "core/model/survey.h"
#include "entry/coord_tools.h"

namespace vl::entry {
namespace {

// A, B, C connected A-B, B-C (and, with `loop`, C-A, whose ends put C's north at 191 and A's height
// at 50.5): the grids of a coordinate window opened on them, A fixed at east 100, north 200, height
// 50, B at 110, 195 (or `bNorth`), 52, C at 120, 190, 54.5.
struct Grids {
    ConnectionGrid grid;
    PointGrid points;
    std::vector<VariantRow> variants;
    explicit Grids(bool loop = false, double bNorth = 195) {
        SurveyObject o;
        o.fixt = "A";
        o.fixx = "100";
        o.fixz = "200";
        o.fixy = "50";
        o.SetShotCount(loop ? 3 : 2);
        // East, north, height of both ends, in the object's own frame (A at 0, 0, 0).
        const std::array<double, 6> ends[3] = {{0, 0, 0, 10, bNorth - 200, 2},
                                               {10, bNorth - 200, 2, 20, -10, 4.5},
                                               {20, -9, 4.5, 0, 0, 0.5}};
        const char* names[3][2] = {{"A", "B"}, {"B", "C"}, {"C", "A"}};
        const int stations[3][2] = {{1, 2}, {2, 3}, {3, 1}};
        for (int k = 1; k <= o.shotcount(); ++k) {
            Shot& s = o.shot(k);
            s.shotfrom = names[k - 1][0];
            s.shotto = names[k - 1][1];
            s.fromindex = stations[k - 1][0];
            s.toindex = stations[k - 1][1];
            const auto& e = ends[k - 1];
            s.endx1 = e[0], s.endz1 = e[1], s.endy1 = e[2], s.endx2 = e[3], s.endz2 = e[4], s.endy2 = e[5];
            // The shot measured as its ends lie, so that a computation of the names places the stations
            // where they are.
            DeriveShotFromEnds(s, 0);
        }
        o.shotstatus = loop ? "222" : "22";
        o.stationuse = "111";
        // The tie lists, which tell the pieces of the survey, as the computation makes them.
        Workspace ws;
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "");
        ws.store.object(1) = o;
        ws.store.currentobject = 1;
        ComputeObject(ws);
        o.ties = ws.store.object(1).ties;
        LoadCoordinateEditor(o, 3, kSortGeneric, {&grid, &points, &variants});
    }
    Grids(const Grids& other) : grid(other.grid), points(other.points), variants(other.variants) {
        grid.Attach(&points);
    }
};

TEST(CoordinateTools, CopyBlocksHaveTabsAndCrLfAndNoHeader) {
    Grids g;
    EXPECT_EQ(CopyConnectionBlock(g.grid, 2, 2, 1, 1), "A\tB\r\nB\tC\r\n");
    EXPECT_EQ(CopyPointBlock(g.points, 1, 1, 2, 2), "100\t200\r\n110\t195\r\n");
    // Whole rows reach the hidden column: name, east, north, height.
    EXPECT_EQ(CopyPointBlock(g.points, 1, 1, 1, 4), "A\t100\t200\t50\r\n");
}

TEST(CoordinateTools, PasteIntoConnectionsWithAnyLineEnds) {
    for (const char* text : {"X\tA\r\nY\tB\r\n", "X\tA\nY\tB", "X\tA\rY\tB\r"}) {
        SCOPED_TRACE(text);
        Grids g;
        g.grid.SetRowCount(4);
        const BlockRect b = PasteConnections(g.grid, g.points, text, 2, 1, kSortGeneric);
        EXPECT_EQ(b.r1, 2);
        EXPECT_EQ(b.r2, 3);
        EXPECT_EQ(b.c2, 2);
        EXPECT_EQ(g.grid.Text(2, kCFrom), "X");
        EXPECT_EQ(g.grid.Text(3, kCFrom), "Y"); // the "@" line marker is gone
        EXPECT_EQ(g.grid.Text(3, kCTo), "B");
        EXPECT_EQ(g.grid.Text(4, kCFrom), "");
        // Known targets take their coordinates, new names become points (sorted, signed end).
        EXPECT_EQ(g.grid.End(3, 3), "110");
        EXPECT_EQ(g.grid.End(2, 3), "100");
        ASSERT_EQ(g.points.RowCount(), 5);
        EXPECT_EQ(g.points.CellText(4, 0), "X");
        EXPECT_EQ(g.points.CellText(4, 4), "+2");
        EXPECT_EQ(g.points.CellText(5, 4), "+3");
    }
    // The last row takes one line only; a comma turns into a point only in the dimensions; a new
    // name used twice is added once and its second end gets its (empty) coordinates.
    Grids g;
    g.grid.SetRowCount(3);
    g.grid.SetEnd(3, 3, "7");
    PasteConnections(g.grid, g.points, "N\tN\t1,25\r\nQ\tQ", 3, 1, kSortGeneric);
    EXPECT_EQ(g.grid.RowCount(), 3);
    EXPECT_EQ(g.grid.Text(3, kCLeft1), "1.25");
    EXPECT_EQ(g.points.Find("Q"), 0);
    EXPECT_NE(g.points.Find("N"), 0);
    EXPECT_EQ(g.points.RowCount(), 4);
    EXPECT_EQ(g.grid.End(3, 3), "");
    PasteConnections(g.grid, g.points, "a,b", 1, kCNote, kSortGeneric);
    EXPECT_EQ(g.grid.Text(1, kCNote), "a,b");

    // Names are taken as the project file gives them back ("_" a blank, the ends trimmed), so a pasted
    // "_B " is the known point B and takes its place; no new point is made.
    for (const char* text : {"_B \tA_", " B\t A ", "B_\t_A"}) {
        SCOPED_TRACE(text);
        Grids h;
        PasteConnections(h.grid, h.points, text, 2, 1, kSortGeneric);
        EXPECT_EQ(h.grid.Text(2, kCFrom), "B");
        EXPECT_EQ(h.grid.Text(2, kCTo), "A");
        EXPECT_EQ(h.grid.End(2, 0), "110");
        EXPECT_EQ(h.grid.End(2, 3), "100");
        EXPECT_EQ(h.points.RowCount(), 3);
    }
    // A name pasted over the same name is no edit: the row keeps its shot.
    Grids same;
    PasteConnections(same.grid, same.points, "B\tC", 2, 1, kSortGeneric);
    EXPECT_NE(same.grid.CommitGeometry(2), nullptr);
    EXPECT_FALSE(same.grid.Edited(2, kCFrom));
}

TEST(CoordinateTools, PointPasteCleansTheWholeRectangleEitherWay) {
    {
        Grids g;
        const BlockRect b = PastePoints(g.grid, g.points, "1,5\t@2\r\n4\t5\r\n", 1, 1, 1, 1);
        EXPECT_EQ(b.r2, 2);
        EXPECT_EQ(b.c2, 2);
        EXPECT_EQ(g.points.CellText(1, 1), "1.5");
        EXPECT_EQ(g.points.CellText(1, 2), "2"); // one leading "@" goes
        EXPECT_EQ(g.points.CellText(2, 1), "4");
        // Every end of A and B follows.
        EXPECT_EQ(g.grid.End(1, 0), "1.5");
        EXPECT_EQ(g.grid.End(1, 3), "4");
        EXPECT_EQ(g.grid.End(2, 0), "4");
        EXPECT_EQ(g.grid.End(2, 1), "5");
        EXPECT_EQ(g.grid.End(2, 3), "120");
    }
    // The moving corner above and left of the current cell: the rectangle between them is filled from
    // its top-left cell and every cell of it is cleaned; a cell the text did not reach keeps its point's
    // ends, finer than it shows.
    Grids g(false, 195.0004);
    const BlockRect b = PastePoints(g.grid, g.points, "1,5", 3, 3, 1, 1);
    EXPECT_EQ(b.r1, 1);
    EXPECT_EQ(b.c1, 1);
    EXPECT_EQ(b.r2, 3);
    EXPECT_EQ(b.c2, 3);
    EXPECT_EQ(g.points.CellText(1, 1), "1.5");
    EXPECT_EQ(g.grid.End(1, 0), "1.5");
    EXPECT_EQ(g.grid.End(1, 4), "195.0004");
    EXPECT_EQ(g.grid.End(2, 1), "195.0004");
    // A value pasted that a cell shows already is no edit.
    PastePoints(g.grid, g.points, "195", 2, 2, 2, 2);
    EXPECT_FALSE(g.points.rows[1].typed[1]);
    EXPECT_EQ(g.grid.End(2, 1), "195.0004");
}

// Two selected cells and a text of two lines (or two fields): the text's line break (or TAB) moves the
// corner on by one, so the block reaches a row (a column) that was neither selected nor pasted into.
// That cell keeps its point's ends, a misclosure among them; the pasted cells go to every end of theirs.
TEST(CoordinateTools, PointPasteLeavesTheEndsOfACellNeitherSelectedNorReached) {
    // C -> A: C's north and A's height differ from their other ends.
    auto grids = [] { return Grids(true); };
    auto ends = [](const ConnectionGrid& grid) {
        std::vector<std::string> out;
        for (int r = 1; r <= grid.RowCount(); ++r)
            for (int c = 0; c < 6; ++c) out.push_back(grid.End(r, c));
        return out;
    };
    {
        // A and B north selected, two lines: C's north stays 190 at one end and 191 at the other.
        Grids g = grids();
        std::vector<std::string> expected = ends(g.grid);
        expected[0 * 6 + 1] = expected[2 * 6 + 4] = "1"; // A's north
        expected[0 * 6 + 4] = expected[1 * 6 + 1] = "2"; // B's north
        const BlockRect b = PastePoints(g.grid, g.points, "1\r\n2\r\n", 1, 2, 2, 2);
        EXPECT_EQ(b.r2, 3);
        EXPECT_EQ(g.points.CellText(1, 2), "1");
        EXPECT_EQ(g.points.CellText(2, 2), "2");
        EXPECT_EQ(ends(g.grid), expected);
    }
    {
        // A's east and north selected, two fields: A's height stays 50 at one end and 50.5 at the other.
        Grids g = grids();
        std::vector<std::string> expected = ends(g.grid);
        expected[0 * 6 + 0] = expected[2 * 6 + 3] = "7";
        expected[0 * 6 + 1] = expected[2 * 6 + 4] = "8";
        const BlockRect b = PastePoints(g.grid, g.points, "7\t8", 1, 1, 1, 2);
        EXPECT_EQ(b.c2, 3);
        EXPECT_EQ(ends(g.grid), expected);
    }
}

TEST(CoordinateTools, ReinitialisingThePointsKeepsEveryConnectedPoint) {
    Grids g;
    EXPECT_TRUE(WholePointGrid(g.points, 1, 3, 4));
    EXPECT_FALSE(WholePointGrid(g.points, 2, 3, 4));
    const std::string text = "B\t1\t2,5\t3\r\n\r\nB\t9\t9\t9\r\nZ\t7\t8\t9.12345\r\n";
    EXPECT_TRUE(PointLines(text));
    EXPECT_FALSE(PointLines("B\t1\t2\t3\t4"));
    ReinitialisePoints(g.grid, g.points, text, 3);
    ASSERT_EQ(g.points.RowCount(), 4);
    EXPECT_EQ(g.points.CellText(1, 0), "B");
    EXPECT_EQ(g.points.CellText(1, 2), "2.5");
    EXPECT_EQ(g.points.CellText(2, 0), "Z");
    EXPECT_EQ(g.points.CellText(2, 3), "9.123");
    EXPECT_EQ(g.points.CellText(3, 0), "A"); // from the connections, with their end coordinates
    EXPECT_EQ(g.points.CellText(3, 1), "100");
    EXPECT_EQ(g.points.CellText(4, 0), "C");
    EXPECT_EQ(g.grid.End(1, 3), "1");
    EXPECT_EQ(g.grid.End(2, 1), "2.5");
    // An empty text rebuilds the points from the connections alone.
    ReinitialisePoints(g.grid, g.points, "", 3);
    EXPECT_EQ(g.points.RowCount(), 3);
    // A number with blanks inside is the number they stand in, in the listing and in the ends.
    ReinitialisePoints(g.grid, g.points, "B\t1 000,5\t- 2 2\t3 3\r\n", 3);
    EXPECT_EQ(g.points.CellText(1, 0), "B");
    EXPECT_EQ(g.points.CellText(1, 1), "1000.5");
    EXPECT_EQ(g.points.CellText(1, 2), "-22");
    EXPECT_EQ(g.points.CellText(1, 3), "33");
    EXPECT_EQ(g.grid.End(1, 3), "1000.5");
    EXPECT_EQ(g.grid.End(2, 1), "-22");
    // So is one whose blanks are the spaces a document sets between digit groups (no-break, narrow
    // no-break, thin) and whose sign is the minus sign or the en dash a document prints: the same
    // listing and ends as the plain spelling.
    const auto listed = [&](const std::string& lines) {
        Grids h;
        ReinitialisePoints(h.grid, h.points, lines, 3);
        std::vector<std::string> out;
        for (int r = 1; r <= h.points.RowCount(); ++r)
            for (int c = 0; c <= 3; ++c) out.push_back(h.points.CellText(r, c));
        for (int r = 1; r <= h.grid.RowCount(); ++r)
            for (int c = 0; c < 6; ++c) out.push_back(h.grid.End(r, c));
        return out;
    };
    const std::vector<std::string> plain = listed("B\t1000.5\t-22\t33\r\nZ\t-7.5\t8\t-9\r\n");
    EXPECT_EQ(listed("B\t1\u00A0000,5\t\u2212 2\u202F2\t3\u20093\r\nZ\t\u20137,5\t8\t\u2212\u00A09\r\n"),
              plain);
    EXPECT_EQ(plain[1], "1000.5");
    EXPECT_EQ(plain[2], "-22");
}

TEST(CoordinateTools, RelativeAndAbsoluteShift) {
    Grids g;
    FixedBoxes boxes{"A", {"100", "200", "50"}};
    ASSERT_TRUE(SetRelativeCoordinates(g.grid, g.points, g.variants, boxes, true));
    EXPECT_EQ(g.points.CellText(1, 1), "0");
    EXPECT_EQ(g.points.CellText(2, 1), "10");
    EXPECT_EQ(g.points.CellText(2, 2), "-5");
    EXPECT_EQ(g.points.CellText(2, 3), "2");
    EXPECT_EQ(g.grid.End(2, 5), "4.5");
    ASSERT_TRUE(SetRelativeCoordinates(g.grid, g.points, g.variants, boxes, false));
    EXPECT_EQ(g.points.CellText(2, 1), "110");
    EXPECT_EQ(g.grid.End(2, 5), "54.5");
    // Absolute: a new east in the box moves every east by the difference.
    boxes.coords[0] = "1000";
    SetRelativeCoordinates(g.grid, g.points, g.variants, boxes, false);
    EXPECT_EQ(g.points.CellText(1, 1), "1000");
    EXPECT_EQ(g.grid.End(2, 3), "1020");
    // The reference is the first end named like the station: B is row 1's to-end.
    boxes = {"B", {"0", "0", ""}};
    SetRelativeCoordinates(g.grid, g.points, g.variants, boxes, false);
    EXPECT_EQ(g.points.CellText(2, 1), "0");
    EXPECT_EQ(boxes.coords[2], "52"); // the empty box was filled from the reference
    EXPECT_EQ(g.points.CellText(2, 3), "52");
    // An unknown name falls back to row 1's from-end; with a shift of nothing the pristine shots stay.
    boxes = {"a", {"", "", ""}};
    SetRelativeCoordinates(g.grid, g.points, g.variants, boxes, true);
    EXPECT_EQ(g.points.CellText(1, 1), "0");
}

// A number beyond the survey range cannot be carried by the shift: it stays as typed, wherever it
// stands; a text that is no number reads as 0 and is converted like any other.
TEST(CoordinateTools, ShiftKeepsANumberBeyondTheRangeAsTyped) {
    for (const char* typed : {"1e400", "1e200", "-2e12"}) {
        SCOPED_TRACE(typed);
        Grids g;
        g.points.SetCoordinate(2, 1, typed);
        g.grid.PointTyped("B", {true, false, false});
        g.variants = {{"B (v.1)", {typed, "195", "abc"}, ";-1;+2"}};
        FixedBoxes boxes{"A", {"100", "200", "50"}};
        for (bool relative : {true, false}) {
            ASSERT_TRUE(SetRelativeCoordinates(g.grid, g.points, g.variants, boxes, relative));
            EXPECT_EQ(g.points.CellText(2, 1), typed);
            EXPECT_EQ(g.grid.End(1, 3), typed);
            EXPECT_EQ(g.grid.End(2, 0), typed);
            EXPECT_EQ(g.variants[0].shown[0], typed);
            EXPECT_EQ(g.points.CellText(2, 2), relative ? "-5" : "195");
            EXPECT_EQ(g.points.CellText(3, 1), relative ? "20" : "120");
            EXPECT_EQ(g.grid.End(2, 3), relative ? "20" : "120");
        }
        // "abc" read as 0 went to -50, then back to 0.
        EXPECT_EQ(g.variants[0].shown[2], "0");
    }
}

// The shift is referred to where the computation puts the fixed station: a coordinate typed for it is
// no place of it, stays as typed, and turning the relative display on and off leaves every coordinate
// as it was. One beyond the range, or a box beyond it, refuses the shift in both directions: nothing
// moves on any axis and no empty box is filled, so the grid is never relative on one axis and absolute
// on another; the refusal names the value as typed, the station's before the boxes'.
TEST(CoordinateTools, TheShiftIsReferredToTheFixedStationsPlace) {
    for (const char* typed : {"0", "12.5"}) {
        SCOPED_TRACE(typed);
        Grids g;
        g.points.SetCoordinate(1, 1, typed);
        g.grid.PointTyped("A", {true, false, false});
        FixedBoxes boxes{"A", {"100", "200", "50"}};
        std::vector<std::string> before;
        for (int r = 1; r <= 2; ++r)
            for (int e = 0; e < 6; ++e) before.push_back(g.grid.End(r, e));
        EXPECT_EQ(ShiftRefusedBy(g.grid, boxes), std::nullopt);
        ASSERT_TRUE(SetRelativeCoordinates(g.grid, g.points, g.variants, boxes, true));
        EXPECT_EQ(g.points.CellText(2, 1), "10");
        EXPECT_EQ(g.points.CellText(2, 2), "-5");
        ASSERT_TRUE(SetRelativeCoordinates(g.grid, g.points, g.variants, boxes, false));
        std::vector<std::string> after;
        for (int r = 1; r <= 2; ++r)
            for (int e = 0; e < 6; ++e) after.push_back(g.grid.End(r, e));
        EXPECT_EQ(after, before);
    }
    const struct {
        const char* what;
        int typedAt;       // A's coordinate typed beyond the range (-1: none)
        const char* typed; // as typed
        std::array<const char*, 3> boxes;
        const char* refused;
    } cases[] = {
        {"A's east", 0, "1e200", {"100", "200", "50"}, "1e200"},
        {"A's north, too large to hold", 1, " 1e400", {"100", "200", "50"}, "1e400"},
        {"A's height, an empty box", 2, "-2e12", {"", "200", ""}, "-2e12"},
        {"a box", -1, "", {"100", "1e400", "50"}, "1e400"},
        {"a box with blanks", -1, "", {"100", "200", " -1e13 "}, "-1e13"},
        {"the first box beyond", -1, "", {"3e12", "200", "4e12"}, "3e12"},
        {"A's before a box", 0, "1e200", {"3e12", "200", "50"}, "1e200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool relative : {true, false}) {
            Grids g;
            if (c.typedAt >= 0) {
                g.points.SetCoordinate(1, c.typedAt + 1, c.typed);
                std::array<bool, 3> which{};
                which[static_cast<std::size_t>(c.typedAt)] = true;
                g.grid.PointTyped("A", which);
            }
            g.variants = {{"B (v.1)", {"110", "195", "52"}, ";-1;+2"}};
            FixedBoxes boxes{"A", {c.boxes[0], c.boxes[1], c.boxes[2]}};
            const Grids before = g;
            const FixedBoxes boxesBefore = boxes;
            EXPECT_EQ(ShiftRefusedBy(g.grid, boxes), std::optional<std::string>(c.refused));
            EXPECT_FALSE(SetRelativeCoordinates(g.grid, g.points, g.variants, boxes, relative));
            EXPECT_EQ(boxes.coords, boxesBefore.coords);
            for (int r = 1; r <= 2; ++r)
                for (int e = 0; e < 6; ++e) EXPECT_EQ(g.grid.End(r, e), before.grid.End(r, e));
            for (int r = 1; r <= 3; ++r)
                for (int col = 1; col <= 3; ++col) EXPECT_EQ(g.points.CellText(r, col), before.points.CellText(r, col));
            EXPECT_EQ(g.variants[0].shown, before.variants[0].shown);
        }
    }
}

TEST(CoordinateTools, PrefixEveryName) {
    Grids g;
    g.variants = {{"B (v.1)", {}, ";-1"}};
    g.grid.SetText(2, kCTo, "");
    AddNamePrefix(g.grid, g.points, g.variants, "P-");
    EXPECT_EQ(g.grid.Text(1, kCFrom), "P-A");
    EXPECT_EQ(g.grid.Text(2, kCTo), "");
    EXPECT_EQ(g.points.CellText(2, 0), "P-B");
    EXPECT_EQ(g.points.Find("P-B"), 2);
    EXPECT_EQ(g.variants[0].name, "P-B (v.1)");
    AddNamePrefix(g.grid, g.points, g.variants, "P-");
    EXPECT_EQ(g.grid.Text(1, kCFrom), "P-P-A");
    // The prefixed names as the project file gives them back: "_" alone changes nothing, and the names
    // of the two grids and the variants stay alike.
    AddNamePrefix(g.grid, g.points, g.variants, "_");
    EXPECT_EQ(g.grid.Text(1, kCFrom), "P-P-A");
    EXPECT_EQ(g.points.Find("P-P-B"), 2);
    EXPECT_EQ(g.variants[0].name, "P-P-B (v.1)");
    AddNamePrefix(g.grid, g.points, g.variants, "x_");
    EXPECT_EQ(g.grid.Text(1, kCFrom), "x P-P-A");
    EXPECT_EQ(g.points.Find("x P-P-B"), 2);
    EXPECT_EQ(g.variants[0].name, "x P-P-B (v.1)");
}

} // namespace
} // namespace vl::entry
