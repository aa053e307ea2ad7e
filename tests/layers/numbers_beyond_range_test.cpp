// Numbers too large to be held ("1e999", "-1E400"), typed into the surface grid's boxes and
// commands and the point overlay's: they lie beyond every limit. A count or size is refused (the
// table stays as it is, where read as 0 it was cut to two rows or emptied), an extent gives no other
// box a value, and a node or cell holding one stays as it stands through the arithmetic commands
// (never becoming 0).
#include <gtest/gtest.h>

#include <functional>

#include "layers/point_table.h"
#include "layers/surface_grid.h"
#include "support/grid_store_whole.h"

using namespace vl::layers;

namespace {

// A 4 x 3 grid with the extent x 5..25, y 30..0 and every node filled; node (2, 2) too large to hold.
GridStore Filled() {
    GridStore g;
    g.SetRowCount(4, 3);
    g.SetColumnCount(3, 3);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) g.setCell(r, c, std::to_string(r * 10 + c));
    g.setCell(2, 2, "1e999");
    g.x1 = "5";
    g.x2 = "25";
    g.dimx = "10";
    g.y1 = "30";
    g.y2 = "0";
    g.dimy = "10";
    return g;
}


} // namespace

TEST(SurfaceGridBeyondRange, CountsAndSizesTooLargeToHoldChangeNothing) {
    struct Case {
        const char* name;
        std::function<bool(GridStore&)> command; // false: refused, as the window reports it
        bool refused;
    } cases[] = {
        {"row box 1e999", [](GridStore& g) { return g.LeaveCountBox(true, "1e999", 3) == "4"; }, false},
        {"row box -1e999", [](GridStore& g) { return g.LeaveCountBox(true, "-1e999", 3) == "4"; }, false},
        {"column box 1E400", [](GridStore& g) { return g.LeaveCountBox(false, "1E400", 3) == "3"; }, false},
        {"maximum 1e999", [](GridStore& g) { return g.SetMaxTableSize("1e999", 3); }, true},
        {"maximum -1e999", [](GridStore& g) { return g.SetMaxTableSize("-1e999", 3); }, true},
        {"add 1e999", [](GridStore& g) { return g.AddConstant("1e999", 3) == ValueChange::kApplied; }, true},
        {"multiply by -1,5e999", [](GridStore& g) { return g.MultiplyBy("-1,5e999", 3) == ValueChange::kApplied; }, true},
        {"multiply by 1e307", [](GridStore& g) { return g.MultiplyBy("1e307", 3) == ValueChange::kApplied; }, true},
    };
    for (const Case& c : cases) {
        GridStore g = Filled();
        const auto before = vl::testing::GridStoreWhole(g);
        EXPECT_EQ(c.command(g), !c.refused) << c.name;
        EXPECT_EQ(vl::testing::GridStoreWhole(g), before) << c.name;
    }
}

TEST(SurfaceGridBeyondRange, NodesTooLargeToHoldStayThroughTheArithmetic) {
    struct Case {
        const char* name;
        std::function<void(GridStore&)> command;
        const char* node11; // what the usable node (1, 1) of "11" becomes
    } cases[] = {
        {"negate", [](GridStore& g) { g.Negate(); }, "-11"},
        {"add 2", [](GridStore& g) { g.AddConstant("2", 3); }, "13"},
        {"multiply by 2", [](GridStore& g) { g.MultiplyBy("2", 3); }, "22"},
    };
    for (const Case& c : cases) {
        GridStore g = Filled();
        c.command(g);
        EXPECT_EQ(g.cell(2, 2), "1e999") << c.name;
        EXPECT_EQ(g.cell(1, 1), c.node11) << c.name;
    }
}

TEST(SurfaceGridBeyondRange, ExtentBoxTooLargeToHoldFillsNoOtherBox) {
    struct Case {
        ExtentBox box;
        const char* typed;
    } cases[] = {{ExtentBox::x1, "1e999"}, {ExtentBox::x2, "-1e999"}, {ExtentBox::dimx, "1E400"},
                 {ExtentBox::y1, "1e999"}, {ExtentBox::dimy, "-1e999"}};
    for (const Case& c : cases) {
        GridStore g = Filled();
        std::string* own = c.box == ExtentBox::x1 ? &g.x1 : c.box == ExtentBox::x2 ? &g.x2
                           : c.box == ExtentBox::dimx ? &g.dimx : c.box == ExtentBox::y1 ? &g.y1 : &g.dimy;
        *own = c.typed;
        auto before = vl::testing::GridStoreWhole(g);
        g.LeaveExtentBox(c.box, 3);
        EXPECT_EQ(vl::testing::GridStoreWhole(g), before) << c.typed;
    }
    // The count change keeps the first edge and the cell size; with an edge too large to hold it
    // moves no other edge either.
    GridStore g = Filled();
    g.x1 = "1e999";
    g.SetColumnCount(5, 3);
    EXPECT_EQ(g.x2, "25");
    EXPECT_EQ(g.dimx, "10");
}

TEST(PointTableBeyondRange, RowCountAndColumnToolsTooLargeToHoldChangeNothing) {
    auto table = [] {
        PointTable t;
        t.SetRowCountFromAnswer("3");
        const char* east[] = {"10", "1e999", ""};
        for (int r = 1; r <= 3; ++r) {
            t.cell(r, kNameColumn) = "T" + std::to_string(r);
            t.cell(r, kEastColumn) = east[r - 1];
            t.cell(r, kNorthColumn) = "5";
        }
        return t;
    };
    struct Case {
        const char* name;
        std::function<bool(PointTable&)> command;
        bool result;
    } cases[] = {
        {"rows 1e999", [](PointTable& t) { return t.SetRowCountFromAnswer("1e999"); }, false},
        {"rows -1e999", [](PointTable& t) { return t.SetRowCountFromAnswer("-1e999"); }, false},
        {"add 1e999", [](PointTable& t) { return t.AddToColumn(kEastColumn, "1e999") == ValueChange::kApplied; }, false},
        {"multiply by -1,5E400",
         [](PointTable& t) { return t.MultiplyColumn(kEastColumn, "-1,5E400") == ValueChange::kApplied; }, false},
        {"multiply by 1e308",
         [](PointTable& t) { return t.MultiplyColumn(kEastColumn, "1e308") == ValueChange::kApplied; }, false},
    };
    for (const Case& c : cases) {
        PointTable t = table();
        const auto before = t.rows;
        EXPECT_EQ(c.command(t), c.result) << c.name;
        EXPECT_EQ(t.rows, before) << c.name;
    }
    // A number above the limit that can be held still gives the limit, as before.
    PointTable t = table();
    EXPECT_FALSE(t.SetRowCountFromAnswer("1e5"));
    EXPECT_EQ(t.rowCount(), kMaxOverlayRows);
    // The column tools leave a cell too large to hold as it stands.
    t = table();
    EXPECT_EQ(t.AddToColumn(kEastColumn, "2"), ValueChange::kApplied);
    EXPECT_EQ(t.cell(1, kEastColumn), "12");
    EXPECT_EQ(t.cell(2, kEastColumn), "1e999");
    EXPECT_EQ(t.MultiplyColumn(kEastColumn, "3"), ValueChange::kApplied);
    EXPECT_EQ(t.cell(1, kEastColumn), "36");
    EXPECT_EQ(t.cell(2, kEastColumn), "1e999");
}
