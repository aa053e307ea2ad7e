// Numbers too large to be held ("1e999", "-1E400"), typed into the surface grid's boxes and
// commands and the point overlay's: they lie beyond every limit. A count or size is refused (the
// table stays as it is, where read as 0 it was cut to two rows or emptied), an extent gives no other
// box a value, and a node or cell holding one stays as it stands through the arithmetic commands
// (never becoming 0).
#include <gtest/gtest.h>

#include <functional>

#include "layers/grid_readers.h"
#include "layers/overlay_readers.h"
#include "layers/overlay_writer.h"
#include "layers/point_table.h"
#include "layers/surface_grid.h"
#include "layers/underlay.h"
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
        // Typed over the box's text, then left: refused, the box takes back what it held.
        const auto before = vl::testing::GridStoreWhole(g);
        const std::string was = *own;
        *own = c.typed;
        EXPECT_FALSE(g.LeaveExtentBox(c.box, 3, was)) << c.typed;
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

// The same values through every reading of a number in the layers' files and boxes, one row per path.
// A number too large to be held ("1e999", "-1e999", "1e400") is refused with the path's message and
// changes nothing; a text that is no number ("abc") reads as 0 as before where the path takes it so
// (a box), and a grid file is refused for it, naming the line and the text. Where a number that can be
// held still gives one too large (an edge from a corner and a cell size of 1e308, an edge of 1e300
// beyond what a world file holds), the row gives that value too. Read as 0, each of them placed or
// filled the layer wrongly without a word. The overlay saves refuse a row holding one wherever they
// would write it where it cannot be held or where their reader would refuse it; a value in a cell a
// save does not write refuses nothing.
TEST(LayerFilesBeyondRange, EveryReadingPathRefusesNumbersTooLargeToHold) {
    // What a path gives for one value: "" when it was taken (read), else the message it refused with.
    using Path = std::function<std::string(const std::string& value)>;
    auto grid = [](int entry, std::string file) -> Path {
        return [entry, file](const std::string& value) {
            std::string f = file;
            f.replace(f.find('%'), 1, value);
            const GridReadResult r = ReadGridBytes(f, entry, GridStore(), 3);
            if (r.ok) EXPECT_TRUE(r.grid.AllHeld());
            return r.ok ? std::string() : r.error;
        };
    };
    const std::string esri = "ncols 3\nnrows 2\nxllcorner A\nyllcorner 0\ncellsize C\nnodata_value -9999\n1 2 N\n4 5 6\n";
    auto esriWith = [&esri](const char* key) {
        std::string f = esri;
        for (const char* k : {"A", "C", "N"}) f.replace(f.find(k), 1, k == std::string(key) ? "%" : k[0] == 'C' ? "10" : "3");
        return f;
    };
    auto edges = [](int which) -> Path {
        return [which](const std::string& value) {
            EdgeTexts e{"0", "10", "10", "0"};
            std::string* box[] = {&e.left, &e.right, &e.top, &e.bottom};
            *box[which] = value;
            const EdgeTexts before = e;
            std::string named;
            const EdgeCheck c = FillAndCheckEdges(e, 640, 480, &named);
            if (c != EdgeCheck::TooLarge) return std::string(c == EdgeCheck::Ok ? "" : "order");
            EXPECT_EQ(e, before);
            return "too large: " + named;
        };
    };
    // The overlay saves: row 1 a point T1 at 1, 2, 3; row 2 "T2" at value, 5, 6 as `place` puts the
    // value there; every column ticked, ";" the separator. What is refused is "row N". Every delimited
    // text that is not refused opens again, and every one the reader refuses is.
    auto overlaySave = [](OverlayFormat format, std::function<void(PointTable&, const std::string&)> place,
                          bool height = true) -> Path {
        return [format, place, height](const std::string& value) {
            PointTable t;
            t.separator = ";";
            t.columns[3] = height;
            t.SetRowCountFromAnswer("2");
            for (int r = 1; r <= 2; ++r) {
                t.cell(r, kNameColumn) = "T" + std::to_string(r);
                t.cell(r, kEastColumn) = r == 1 ? "1" : "4";
                t.cell(r, kNorthColumn) = r == 1 ? "2" : "5";
                t.cell(r, kHeightColumn) = r == 1 ? "3" : "6";
            }
            place(t, value);
            const OverlaySaveRefusal refused = CheckOverlaySave(t, format, 3);
            if (format == OverlayFormat::kText) {
                const OverlayReadResult back = ReadOverlayText(WriteOverlayText(t), t, "E", "N", "H");
                EXPECT_EQ(back.ok, refused.why != OverlaySaveRefusal::Why::kTooLarge)
                    << value << ": " << back.message;
            }
            return refused ? "row " + std::to_string(refused.row) : std::string();
        };
    };
    auto east = [](PointTable& t, const std::string& v) { t.cell(2, kEastColumn) = v; };
    auto height = [](PointTable& t, const std::string& v) { t.cell(2, kHeightColumn) = v; };
    auto eastOfNoPoint = [](PointTable& t, const std::string& v) {
        t.cell(2, kEastColumn) = v;
        t.cell(2, kNorthColumn).clear();
    };
    // A name holding the separator, which the text save writes in quotes: read back as the name, it
    // gives the reader no east of what follows the separator.
    auto afterName = [](PointTable& t, const std::string& v) { t.cell(2, kNameColumn) = "T2;" + v; };
    const std::string kGrid = kGridNumberTooLarge;
    // A grid file's refusal of "abc" on line `n`.
    const auto NoNumberAt = [](int n) { return "v vrstici " + std::to_string(n) + " »abc« ni število."; };
    struct Row {
        const char* path;
        Path run;
        std::string tooLarge;    // the refusal for "1e999", "-1e999", "1e400"
        std::string noNumber;    // what "abc" gives
        const char* held;        // a number that can be held but gives one too large ("" none)
    } rows[] = {
        {"ESRI xllcorner", grid(kGridEntrySurfer, esriWith("A")), kGrid, NoNumberAt(3), ""},
        {"ESRI cellsize", grid(kGridEntrySurfer, esriWith("C")), kGrid, NoNumberAt(5), "1e308"},
        {"ESRI node", grid(kGridEntrySurfer, esriWith("N")), kGrid, NoNumberAt(7), ""},
        {"ESRI nodata",
         grid(kGridEntrySurfer, "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
                                "nodata_value %\n1 2\n3 4\n"),
         kGrid, NoNumberAt(6), ""},
        {"Surfer x line", grid(kGridEntrySurfer, "DSAA\n3 2\n% 20\n0 10\n1 6\n1 2 3\n4 5 6\n"), kGrid,
         NoNumberAt(3), ""},
        {"Surfer node", grid(kGridEntrySurfer, "DSAA\n3 2\n0 20\n0 10\n1 6\n1 % 3\n4 5 6\n"), kGrid, NoNumberAt(6), ""},
        {"XYZ x", grid(kGridEntryXyz, "0 0 1\n10 0 2\n0 10 3\n% 10 4\n"), kGrid, "", ""},
        {"XYZ height", grid(kGridEntryXyz, "0 0 1\n10 0 2\n0 10 3\n10 10 %\n"), kGrid, NoNumberAt(4), ""},
        {"delimited node", grid(kGridEntryDelimited, "1;2\n%;4\n"), kGrid, NoNumberAt(2), ""},
        {"underlay left edge", edges(0), "too large: ", "", "1e300"},
        {"underlay top edge", edges(2), "too large: ", "order", "-1e300"},
        {"world file pixel size",
         [](const std::string& value) {
             std::string why;
             return ReadWorldFile(value + "\n0\n0\n-1\n100\n200\n", &why) ? std::string() : why;
         },
         "število v vrstici 1 je preveliko.", "vrstica 1 ni število (abc).", "1e300"},
        {"overlay text east",
         [](const std::string& value) {
             PointTable settings;
             settings.separator = ";";
             const OverlayReadResult r = ReadOverlayText("T1;1;2;3\nT2;" + value + ";5;6\n", settings, "E", "N", "H");
             return r.ok ? std::string() : r.message;
         },
         OverlayPointTooLargeText(2), "", ""},
        {"overlay Shapefile east",
         [](const std::string& value) {
             // As a Shapefile from elsewhere holds it: its number, which the reader gives back as text.
             PointTable t;
             t.SetRowCountFromAnswer("2");
             t.cell(1, kEastColumn) = "1", t.cell(1, kNorthColumn) = "2";
             t.cell(2, kEastColumn) = value, t.cell(2, kNorthColumn) = "5";
             const ShapefileSet set = WriteOverlayShapefile(t);
             const OverlayReadResult r = ReadOverlayShapefile(set.shp, std::string_view(set.dbf),
                                                              std::nullopt, PointTable{}, 3, "E", "N", "H");
             if (r.ok) {
                 EXPECT_EQ(FirstPointTooLarge(r.table, true), 0) << value;
             }
             return r.ok ? std::string() : r.message;
         },
         OverlayPointTooLargeText(2), "", "1.7976931348623157e308"},
        {"overlay DXF save east", overlaySave(OverlayFormat::kDxf, east), "row 2", "", ""},
        {"overlay Shapefile save east at the edge", overlaySave(OverlayFormat::kShapefile, east), "row 2", "",
         "1.7976931348623157e308"},
        {"overlay DXF save east of no point", overlaySave(OverlayFormat::kDxf, eastOfNoPoint), "", "", ""},
        {"overlay Shapefile save height", overlaySave(OverlayFormat::kShapefile, height), "row 2", "", ""},
        {"overlay Shapefile save height unticked", overlaySave(OverlayFormat::kShapefile, height, false), "",
         "", ""},
        {"overlay text save east", overlaySave(OverlayFormat::kText, east), "row 2", "", ""},
        {"overlay text save height", overlaySave(OverlayFormat::kText, height), "row 2", "", ""},
        {"overlay text save height unticked", overlaySave(OverlayFormat::kText, height, false), "", "", ""},
        {"overlay text save east of no point", overlaySave(OverlayFormat::kText, eastOfNoPoint), "row 2", "",
         ""},
        {"overlay text save name holding the separator", overlaySave(OverlayFormat::kText, afterName), "", "",
         ""},
    };
    for (const Row& row : rows) {
        for (const char* value : {"1e999", "-1e999", "1e400"}) {
            const std::string got = row.run(value);
            // The underlay names the edge as it was typed.
            const std::string expected = row.tooLarge == "too large: " ? row.tooLarge + value : row.tooLarge;
            EXPECT_EQ(got, expected) << row.path << " " << value;
        }
        EXPECT_EQ(row.run("abc"), row.noNumber) << row.path << " abc";
        if (*row.held) {
            const std::string expected = row.tooLarge == "too large: " ? row.tooLarge + row.held : row.tooLarge;
            EXPECT_EQ(row.run(row.held), expected) << row.path << " " << row.held;
        }
    }
}
