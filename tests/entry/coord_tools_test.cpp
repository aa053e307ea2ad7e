#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "entry/coord_tools.h"

namespace vl::entry {
namespace {

// A, B, C connected A-B, B-C; points A, B, C with coordinates.
struct Grids {
    ConnectionGrid grid;
    PointGrid points;
    std::vector<VariantRow> variants;
    Grids() {
        grid.SetRowCount(2);
        const char* names[2][2] = {{"A", "B"}, {"B", "C"}};
        const char* ends[2][6] = {{"100", "200", "50", "110", "195", "52"},
                                  {"110", "195", "52", "120", "190", "54.5"}};
        for (int r = 1; r <= 2; ++r) {
            grid.SetText(r, kCFrom, names[r - 1][0]);
            grid.SetText(r, kCTo, names[r - 1][1]);
            for (int c = 0; c < 6; ++c) grid.SetEnd(r, c, ends[r - 1][c]);
        }
        points.rows = {{"A", {"100", "200", "50"}, {"100", "200", "50"}, "+1"},
                       {"B", {"110", "195", "52"}, {"110", "195", "52"}, "-1"},
                       {"C", {"120", "190", "54.5"}, {"120", "190", "54.5"}, "-2"}};
        points.Touch();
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
    // "_B " is the known point B and takes its coordinates; no new point is made.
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
    // The moving corner above and left of the current cell: the rectangle between them is filled
    // from its top-left cell and every cell of it is cleaned and carried to the ends.
    Grids g;
    g.points.rows[1].full[1] = "195.0004"; // finer than it shows
    const BlockRect b = PastePoints(g.grid, g.points, "1,5", 3, 3, 1, 1);
    EXPECT_EQ(b.r1, 1);
    EXPECT_EQ(b.c1, 1);
    EXPECT_EQ(b.r2, 3);
    EXPECT_EQ(b.c2, 3);
    EXPECT_EQ(g.points.CellText(1, 1), "1.5");
    EXPECT_EQ(g.grid.End(1, 0), "1.5");
    EXPECT_EQ(g.grid.End(1, 4), "195.0004");
    EXPECT_EQ(g.grid.End(2, 1), "195.0004");
}

// Two selected cells and a text of two lines (or two fields): the text's line break (or TAB) moves the
// corner on by one, so the block reaches a row (a column) that was neither selected nor pasted into.
// That cell keeps its point's ends, a misclosure among them; the pasted cells go to every end of theirs.
TEST(CoordinateTools, PointPasteLeavesTheEndsOfACellNeitherSelectedNorReached) {
    auto grids = [] {
        Grids g;
        // C -> A: C's north and A's height differ from their other ends.
        g.grid.SetRowCount(3);
        g.grid.SetText(3, kCFrom, "C");
        g.grid.SetText(3, kCTo, "A");
        const char* ends[6] = {"120", "191", "54.5", "100", "200", "50.5"};
        for (int c = 0; c < 6; ++c) g.grid.SetEnd(3, c, ends[c]);
        return g;
    };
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
        g.grid.SetEnd(1, 3, typed);
        g.grid.SetEnd(2, 0, typed);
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

// A coordinate of the fixed station beyond the range, its reference end's on any axis or a box's,
// refuses the shift in both directions: nothing moves on any axis and no empty box is filled, so the
// grid is never relative on one axis and absolute on another. The refusal names the value as typed,
// the reference's before the boxes'. Put right, the shift goes on all three axes.
TEST(CoordinateTools, NoShiftFromAReferenceOrBoxBeyondTheRange) {
    const struct {
        const char* what;
        int refEnd;           // the reference end's coordinate typed beyond the range (-1: none)
        const char* refValue; // as typed
        std::array<const char*, 3> boxes;
        const char* refused;
    } cases[] = {
        {"east of the reference", 0, "1e200", {"100", "200", "50"}, "1e200"},
        {"north of the reference, too large to hold", 1, " 1e400", {"100", "200", "50"}, "1e400"},
        {"height of the reference, an empty box", 2, "-2e12", {"", "200", ""}, "-2e12"},
        {"a box", -1, "", {"100", "1e400", "50"}, "1e400"},
        {"a box with blanks", -1, "", {"100", "200", " -1e13 "}, "-1e13"},
        {"the reference before a box", 0, "1e200", {"3e12", "200", "50"}, "1e200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool relative : {true, false}) {
            Grids g;
            if (c.refEnd >= 0) {
                g.points.SetCoordinate(1, c.refEnd + 1, c.refValue);
                g.grid.SetEnd(1, c.refEnd, c.refValue);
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
                for (int col = 1; col <= 3; ++col) {
                    EXPECT_EQ(g.points.CellText(r, col), before.points.CellText(r, col));
                    EXPECT_EQ(g.points.rows[static_cast<std::size_t>(r - 1)].full,
                              before.points.rows[static_cast<std::size_t>(r - 1)].full);
                }
            EXPECT_EQ(g.variants[0].shown, before.variants[0].shown);
        }
    }
    // A coordinate beyond the range elsewhere than at the fixed station refuses nothing (it stays as
    // typed); the reference put right, every axis shifts.
    Grids g;
    g.grid.SetEnd(2, 3, "1e200");
    FixedBoxes boxes{"A", {"100", "200", "50"}};
    EXPECT_EQ(ShiftRefusedBy(g.grid, boxes), std::nullopt);
    g.grid.SetEnd(1, 0, "1e200");
    EXPECT_FALSE(SetRelativeCoordinates(g.grid, g.points, g.variants, boxes, true));
    g.grid.SetEnd(1, 0, "100");
    ASSERT_TRUE(SetRelativeCoordinates(g.grid, g.points, g.variants, boxes, true));
    EXPECT_EQ(g.points.CellText(2, 1), "10");
    EXPECT_EQ(g.points.CellText(2, 2), "-5");
    EXPECT_EQ(g.points.CellText(2, 3), "2");
    EXPECT_EQ(g.grid.End(2, 3), "1e200");
}

TEST(CoordinateTools, PrefixEveryName) {
    Grids g;
    g.variants.push_back({"B (v.1)", {}, ";-1"});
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
