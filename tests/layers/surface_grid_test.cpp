// The surface grid store: extent rules, counts, removals, editing, paste, ranges and the snapshot.
#include <gtest/gtest.h>

#include "layers/grid_writer.h"
#include "layers/surface_grid.h"

using namespace vl::layers;

namespace {

// Both counts are set before any value goes in, because setCell ignores cells outside the table.
// Values fill row by row and are turned into 1-based cells: with cols = 5, the value at i = 5
// lands in row 2, column 1. A short list leaves the remaining cells empty, and cols must not be 0
// when values are given.
GridStore Grid(int rows, int cols, std::initializer_list<const char*> values = {}) {
    GridStore g;
    g.SetRowCount(rows, 3);
    g.SetColumnCount(cols, 3);
    int i = 0;
    for (const char* v : values) {
        g.setCell(i / cols + 1, i % cols + 1, v);
        ++i;
    }
    return g;
}

// Joins one row with bars so that empty cells stay visible: two empty cells read as "|". The
// parentheses matter, since without them the cell text would be appended only in the branch for
// the first column.
std::string Row(const GridStore& g, int r) {
    std::string s;
    for (int c = 1; c <= g.cols(); ++c) s += (c > 1 ? "|" : "") + g.cell(r, c);
    return s;
}

} // namespace

TEST(SurfaceGridExtent, RulesFillOneBoxAndCountsFollow) {
    GridStore g; // 10 x 10
    g.y1 = "100";
    g.dimy = "5";
    // Text is put in the boxes first, then the call names the box just left, which decides what
    // gets derived. Ten rows have nine intervals, so y2 = 100 - 9 x 5 = 55; y falls as the row
    // number rises.
    g.LeaveExtentBox(ExtentBox::dimy, 3);
    EXPECT_EQ(g.y2, "55");
    // A new count keeps y1 and dimy and moves y2: 100 - 11 x 5 = 45.
    g.SetRowCount(12, 3);
    EXPECT_EQ(g.y2, "45");
    EXPECT_EQ(g.y1, "100");

    GridStore h;
    h.x1 = "0";
    h.x2 = "90";
    h.LeaveExtentBox(ExtentBox::x2, 3);
    EXPECT_EQ(h.dimx, "10");
    h.x1 = "30";
    h.LeaveExtentBox(ExtentBox::x1, 3); // both edges known: the cell size follows
    // (90 - 30) / 9, written with twelve decimals although the call passes 3, so a derived cell
    // size is not cut to the coordinate precision.
    EXPECT_EQ(h.dimx, "6.666666666667");
    h.dimx = "12,5";
    h.LeaveExtentBox(ExtentBox::dimx, 3); // typed cell size keeps x1 and moves x2
    EXPECT_EQ(h.dimx, "12.5");
    // The comma was taken as a decimal point: 30 + 9 x 12.5 = 142.5.
    EXPECT_EQ(h.x2, "142.5");

    GridStore k;
    k.x2 = "90";
    k.dimx = "10";
    // With x1 still empty, the known edge is x2 and the calculation runs backwards: 90 - 9 x 10 =
    // 0.
    k.LeaveExtentBox(ExtentBox::dimx, 3);
    EXPECT_EQ(k.x1, "0");

    GridStore thirds = Grid(2, 4);
    thirds.x1 = "0";
    thirds.x2 = "100";
    thirds.LeaveExtentBox(ExtentBox::x2, 3);
    EXPECT_EQ(thirds.dimx, "33.333333333333");
    thirds.dimx = "1,234.5";
    thirds.LeaveExtentBox(ExtentBox::dimx, 1);
    // Every comma becomes a point, even a thousands separator. The box keeps the odd text, while
    // the number read from it ends before the second point.
    EXPECT_EQ(thirds.dimx, "1.234.5");
    EXPECT_EQ(thirds.x2, "3.7"); // 0 + 3 x 1.234 at one decimal
}

TEST(SurfaceGridExtent, CountBoxesAreClampedAndWholeNumbers) {
    GridStore g = Grid(2, 2);
    // The returned text is what the count came to be after clamping: at least 2, fractions cut off
    // rather than rounded, and at most 255 here.
    EXPECT_EQ(g.LeaveCountBox(true, "0", 3), "2");
    EXPECT_EQ(g.LeaveCountBox(true, "12.7", 3), "12");
    EXPECT_EQ(g.rows(), 12);
    EXPECT_EQ(g.LeaveCountBox(false, "1000", 3), "255");
    EXPECT_EQ(g.cols(), 255);
}

TEST(SurfaceGridExtent, RemovingColumnsAndRows) {
    GridStore g = Grid(2, 5, {"A", "B", "C", "D", "E", "a", "b", "c", "d", "e"});
    g.x1 = "0";
    g.dimx = "10";
    g.RemoveColumns(3, 2, 3); // corners in any order
    EXPECT_EQ(Row(g, 1), "A|D|E");
    EXPECT_EQ(Row(g, 2), "a|d|e");
    // Three columns are left, so x2 follows as 0 + 2 x 10 = 20.
    EXPECT_EQ(g.x2, "20");
    g.RemoveColumns(1, 3, 3); // all of them: two empty columns remain
    EXPECT_EQ(g.cols(), 2);
    EXPECT_EQ(Row(g, 1), "|");

    GridStore h = Grid(6, 2, {"1", "", "2", "", "3", "", "4", "", "5", "", "6", ""});
    // Rows 2 to 5 go and the old row 6 moves up to row 2. The result equals the last remaining row
    // here.
    const int back = h.RemoveSelectedRowsKey(2, 5, 5, 3);
    EXPECT_EQ(h.rows(), 2);
    EXPECT_EQ(h.cell(2, 1), "6");
    EXPECT_EQ(back, 2);
    GridStore five = Grid(5, 1 + 1);
    five.RemoveSelectedRowsKey(1, 5, 1, 3);
    // Selecting all five rows still leaves two, the smallest table the store keeps.
    EXPECT_EQ(five.rows(), 2);
    GridStore two = Grid(2, 2, {"1", "2", "7", "8"});
    two.RemoveSelectedRowsKey(2, 2, 2, 3);
    // At two rows nothing can be taken away, so the selected row is emptied instead and 7 and 8
    // disappear.
    EXPECT_EQ(Row(two, 2), "|");
    two.RemoveLastRowKey(3);
    EXPECT_EQ(Row(two, 1), "|");
}

TEST(SurfaceGridExtent, MaximumTableSize) {
    GridStore g = Grid(20, 30);
    g.x1 = "0";
    g.dimx = "1";
    g.x2 = "29";
    g.y1 = "5";
    g.y2 = "0";
    // Text without a number is accepted and gives a limit of 255, which leaves this 20 x 30 table
    // as it is.
    EXPECT_TRUE(g.SetMaxTableSize("abc", 3));
    EXPECT_EQ(g.maxtablesize(), 255);
    EXPECT_TRUE(g.SetMaxTableSize("10.9", 3));
    EXPECT_EQ(g.maxtablesize(), 10);
    // Lowering the limit cuts the table at once, from 30 columns to 10, so x2 becomes 0 + 9 x 1 =
    // 9.
    EXPECT_EQ(g.cols(), 10);
    EXPECT_EQ(g.x2, "9"); // placed anew from x1 and dimx
    EXPECT_EQ(g.rows(), 10);
    EXPECT_EQ(g.y2, ""); // no dimy: stays empty
    EXPECT_TRUE(g.SetMaxTableSize("1", 3));
    EXPECT_EQ(g.maxtablesize(), 2);
    EXPECT_EQ(g.rows(), 2);
    // Beyond the memory budget: refused, nothing changes.
    EXPECT_FALSE(g.SetMaxTableSize("100000000", 3));
    EXPECT_EQ(g.maxtablesize(), 2);
    EXPECT_TRUE(g.SetMaxTableSize("300", 3));
    EXPECT_EQ(g.maxtablesize(), 300);
    // Raising the limit only allows growth; rows cut off earlier do not come back.
    EXPECT_EQ(g.rows(), 2);
}

TEST(SurfaceGridEdit, TransformsAndTip) {
    // The second row holds the awkward inputs: an empty cell, a fraction, more than three
    // decimals, a word and a number with a space inside.
    GridStore g = Grid(2, 5, {"1", "2", "3", "4", "5", "", "0.25", "1.23456", "x", "1 2"});
    GridStore m = g;
    m.Mirror();
    EXPECT_EQ(Row(m, 1), "5|4|3|2|1");
    m.Mirror();
    EXPECT_EQ(Row(m, 2), Row(g, 2));
    m.Flip();
    // Two mirrors cancel out, so m equals g again before the flip and its first row must be the
    // old second one.
    EXPECT_EQ(Row(m, 1), Row(g, 2));

    GridStore n = g;
    n.Negate();
    // Empty and non-numeric cells become 0, the space in "1 2" is dropped to give 12, and the zero
    // before the decimal point is left out. Negating does not round, unlike the multiplication
    // below, where 2.46912 becomes 2.469.
    EXPECT_EQ(Row(n, 2), "0|-.25|-1.23456|0|-12");
    EXPECT_EQ(n.AddConstant("abc", 3), ValueChange::kNothing);
    // A factor of 0 is refused just like unreadable text, so it cannot wipe the table.
    EXPECT_EQ(n.MultiplyBy("0", 3), ValueChange::kNothing);
    GridStore p = g;
    EXPECT_EQ(p.MultiplyBy("2", 3), ValueChange::kApplied);
    EXPECT_EQ(Row(p, 2), "0|.5|2.469|0|24");
    GridStore a = g;
    EXPECT_EQ(a.AddConstant("1,5", 3), ValueChange::kApplied);
    EXPECT_EQ(a.cell(2, 1), "1.5");

    GridStore t = Grid(2, 3);
    t.x1 = "0";
    t.x2 = "20";
    t.y1 = "100";
    t.y2 = "90";
    // dimx was never typed; the middle node still lies halfway between 0 and 20.
    EXPECT_EQ(t.NodeTip(1, 2, 3), "x = 10;  y = 100");
    EXPECT_EQ(t.NodeTip(2, 3, 3), "x = 20;  y = 90");
}

TEST(SurfaceGridEdit, CopyAndPaste) {
    GridStore g = Grid(3, 3, {"1", "2", "3", "4", "", "6", "7", "8", "9"});
    // The corners may come in any order. Cells are separated by tabs, each row ends in CR LF, and
    // the empty cell at row 2, column 2 shows as nothing before the first tab.
    EXPECT_EQ(g.CopyText({3, 3, 2, 2}), "\t6\r\n8\t9\r\n");
    EXPECT_EQ(g.CopyText({2, 2, 3, 3}), g.CopyText({3, 3, 2, 2}));

    // A block from another Linux program: LF line ends, a decimal comma.
    GridStore p = Grid(3, 3);
    // The 3 x 3 text starts at row 2, column 2, so only its upper left 2 x 2 part fits. The table
    // does not grow, and the returned block covers what was filled.
    const CellBlock filled = p.Paste({2, 2, 2, 2}, "a\tb\tc\nd\te\tf\ng\th\ti\n");
    EXPECT_EQ(filled.bottom(), 3);
    EXPECT_EQ(filled.right(), 3);
    EXPECT_EQ(Row(p, 2), "|a|b");
    EXPECT_EQ(Row(p, 3), "|d|e");
    GridStore q = Grid(2, 3, {"x", "y", "z"});
    q.Paste({1, 1, 1, 1}, "12,5\t2\t\t\r\n");
    // The trailing tabs carry no text, so z survives instead of being overwritten with an empty
    // cell.
    EXPECT_EQ(Row(q, 1), "12.5|2|z");
    GridStore r = Grid(2, 2);
    // CR LF, a lone CR and a lone LF each end a row, even mixed in one text; the third row falls
    // outside the table and is dropped.
    r.Paste({1, 1, 1, 1}, "1\r\n2\r3\n");
    EXPECT_EQ(Row(r, 1), "1|");
    EXPECT_EQ(Row(r, 2), "2|");
}

TEST(SurfaceGridRanges, HeightsRangesAndStops) {
    GridStore g = Grid(2, 3, {"1", "3", "", "5", "7", "abc"});
    std::vector<float> h;
    GridRanges r;
    g.ComputeGridRanges(h, r);
    // Heights are stored with 1-based indices, row x (cols + 1) + column, so the stride is 4 for
    // three columns.
    EXPECT_EQ(h[1 * 4 + 3], kEmptyNode);
    EXPECT_EQ(h[2 * 4 + 3], 0.0f); // no number: height 0, not empty
    EXPECT_EQ(r.gggmin, 0);
    EXPECT_EQ(r.gggmax, 7);
    // Matches the mean of the one cell whose four corners all have heights: (1 + 3 + 5 + 7) / 4 =
    // 4. The other cell touches the empty node and does not count.
    EXPECT_EQ(r.gmin, 4);
    EXPECT_EQ(r.gmax, 4);
    // Matches the means of neighbours in a row: (1 + 3) / 2 = 2 and (5 + 7) / 2 = 6, with (7 + 0)
    // / 2 = 3.5 in between.
    EXPECT_EQ(r.ggmin, 2);
    EXPECT_EQ(r.ggmax, 6);

    GridStore empty = Grid(2, 2);
    empty.ComputeGridRanges(h, r);
    // With no heights at all the ranges keep their starting values, minimum above maximum, which
    // callers can recognise as no data.
    EXPECT_EQ(r.gggmin, 2000000000);
    EXPECT_EQ(r.ggmax, -2000000000);

    GridStore column = Grid(2, 2, {"0.1", "", "1e39", ""});
    column.ComputeGridRanges(h, r);
    // The range comes from the single precision height, so comparing with the double 0.1 would
    // fail.
    EXPECT_EQ(r.gggmin, static_cast<double>(0.1f));
    EXPECT_EQ(h[2 * 3 + 1], kEmptyNode); // beyond single precision: empty
    EXPECT_EQ(r.ggmin, 2000000000);      // no pair in a row

    GridStore s = Grid(3, 2, {"1", "2", "3", "4", "5", "6"});
    s.x1 = "0";
    s.x2 = "10";
    s.y1 = "20";
    s.y2 = "";
    s.options.stops[0] = 0x0000FF;
    s.options.stops[1] = 0xFF0000;
    const auto snap = s.MakeSnapshot();
    EXPECT_EQ(snap->rows, 3);
    EXPECT_EQ(snap->gridstoplast, 1);
    // Red sits in the lowest byte of a stop colour. From the first stop to the second, red goes
    // from 255 to 0 and blue from 0 to 255, hence the steps -255 and 255.
    EXPECT_EQ(snap->gridstepred[0], -255);
    EXPECT_EQ(snap->gridstepgreen[0], 0);
    EXPECT_EQ(snap->gridstepblue[0], 255);
    EXPECT_EQ(snap->gridstepred[1], 0);
    EXPECT_EQ(snap->height(3, 2), 6.0f);
    // The empty y2 counts as 0 in the snapshot.
    EXPECT_EQ(snap->nodeY(3), 0);
    EXPECT_EQ(snap->nodeX(2), 10);
    // The snapshot stays as published while the store changes.
    s.SetRowCount(2, 3);
    EXPECT_EQ(snap->rows, 3);
    EXPECT_EQ(snap->gridheight.size(), 4u * 3u);
}

TEST(SurfaceGridWriter, FormsOfTheSmallGrid) {
    GridStore g = Grid(2, 2, {"1", "2", "3", ""});
    g.x1 = "0";
    g.x2 = "10";
    g.y1 = "10";
    g.y2 = "0";
    // Edges are written smaller first, and rows from the lowest y upwards, so table row 2 comes
    // before row 1. The empty node gets the large blank value and stays out of the 1 to 3 height
    // range.
    EXPECT_EQ(WriteGridText(g, 1), "DSAA\r\n2 2\r\n0 10\r\n0 10\r\n1 3\r\n3 1.70141E+38\r\n1 2\r\n");
    // One line per node in x, y, height order; the empty node is left out altogether.
    EXPECT_EQ(WriteGridText(g, 2), "0 0 3\r\n0 10 1\r\n10 10 2\r\n");
    // Forms 5 and 3 keep the table's own row order and differ in the separator; an empty cell is
    // written as 00.
    EXPECT_EQ(WriteGridText(g, 5), "1,2\r\n3,00\r\n");
    EXPECT_EQ(WriteGridText(g, 3), "1\t2\r\n3\t00\r\n");
    GridStore t = Grid(2, 2, {"1 234", "0.50", "1-2", "300"});
    t.x1 = "";
    t.x2 = "100";
    t.y1 = "abc";
    const std::string s = WriteGridText(t, 1);
    EXPECT_NE(s.find("\r\n0 100\r\n"), std::string::npos) << s; // empty box as 0, never a bare blank
    EXPECT_NE(s.find("\r\n0 0\r\n"), std::string::npos) << s;
    // Numbers are tidied without being reformatted: the space in "1 234" goes, but 0.50 keeps its
    // last zero. In the next check "1-2" is read only up to the minus sign.
    EXPECT_NE(s.find("1234 0.50\r\n"), std::string::npos) << s;
    EXPECT_NE(s.find("1 300\r\n"), std::string::npos) << s;
}

TEST(SurfaceGridStore, ReplaceGridKeepsOptions) {
    GridStore g;
    g.options.colouring = 2;
    GridStore other = Grid(3, 4, {"9"});
    other.x1 = "5";
    g.ReplaceGrid(other);
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cell(1, 1), "9");
    EXPECT_EQ(g.x1, "5");
    EXPECT_EQ(g.options.colouring, 2);
    g.FillDefaultExtent();
    // The default extent replaces the copied one and follows the counts: 4 columns give x2 = 4,
    // while y runs from 3 in row 1 down to 1 in row 3.
    EXPECT_EQ(g.x2, "4");
    EXPECT_EQ(g.y1, "3");
    EXPECT_EQ(g.y2, "1");
}

// Cells outside the table (row or column 0, or past the counts: what a table without a current cell
// hands over) read as empty and take nothing, for every way the window reaches the cells.
TEST(SurfaceGridStore, CellsOutsideTheTableAreNeverReached) {
    GridStore g = Grid(2, 3, {"1", "2", "3", "4", "5", "6"});
    struct Outside {
        int r, c;
    };
    for (const Outside o : {Outside{0, 1}, Outside{1, 0}, Outside{0, 0}, Outside{3, 1}, Outside{1, 4}, Outside{-5, 2}}) {
        EXPECT_FALSE(g.Contains(o.r, o.c));
        EXPECT_EQ(g.cell(o.r, o.c), "");
        g.setCell(o.r, o.c, "9");
        g.LeaveCell(o.r, o.c);
        CellBlock b;
        b.row = b.rowSel = o.r;
        b.col = b.colSel = o.c;
        // An outside cell still yields one row with an empty field, so only the line end remains.
        EXPECT_EQ(g.CopyText(b), "\r\n");
        g.ClearBlock(b);
    }
    // A block from row 0 to row 1 clears and copies only what lies inside.
    CellBlock half;
    half.row = 0, half.rowSel = 1, half.col = 1, half.colSel = 1;
    EXPECT_EQ(g.CopyText(half), "\r\n1\r\n");
    // Checked after the loop, this shows that none of the writes, leaves and clears above landed
    // in a neighbouring cell.
    EXPECT_EQ(Row(g, 1), "1|2|3");
    EXPECT_EQ(Row(g, 2), "4|5|6");
    g.ClearBlock(half);
    EXPECT_EQ(Row(g, 1), "|2|3");
    EXPECT_TRUE(g.Contains(2, 3));
}
