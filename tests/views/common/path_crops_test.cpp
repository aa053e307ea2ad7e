// Cropping the point overlay and the surface grid to a measured path.

#include <gtest/gtest.h>

#include "core/workspace.h"
#include "layers/point_table.h"
#include "layers/surface_grid.h"
#include "platform/scripted.h"
#include "views/common/path_crops.h"
#include "layers/layer_state.h"

namespace vl {
namespace {

using layers::GridStore;
using layers::PointTable;

// A square path (0, 0), (10, 0), (10, 10), (0, 10): its south and west edges are inside, its north
// and east edges outside.
MeasuredPath Square(int decimals = 3) {
    MeasuredPath p;
    for (PathVertex v : {PathVertex{0, 0}, PathVertex{10, 0}, PathVertex{10, 10}, PathVertex{0, 10}})
        p.Add(v, decimals);
    return p;
}

void AddPoint(PointTable& t, const std::string& name, const std::string& e, const std::string& n,
              const std::string& h = "") {
    // A fresh table holds one empty row: the first point goes there.
    if (t.rowCount() == 1 && t.cell(1, layers::kNameColumn).empty() && !t.isPoint(1)) t.rows.clear();
    t.AppendRow();
    const int r = t.rowCount();
    t.cell(r, layers::kNameColumn) = name;
    t.cell(r, layers::kEastColumn) = e;
    t.cell(r, layers::kNorthColumn) = n;
    t.cell(r, layers::kHeightColumn) = h;
}

struct Env {
    Workspace ws;
    ScriptedPrompter prompter;
    Env() { ws.prompter = &prompter; }
};

TEST(PathCrops, OverlayKeepsInsidePointsInOrder) {
    PointTable t;
    AddPoint(t, "sredina", "5", "5", "300");
    AddPoint(t, "vzhod", "12", "5", "900");        // outside to the east
    AddPoint(t, "jug", "5", "0", "310");           // on the south edge: inside
    AddPoint(t, "sever", "5", "10", "320");        // on the north edge: outside
    AddPoint(t, "zahod", " 0", "5 ", "330");       // on the west edge, blanks read around the numbers
    AddPoint(t, "brez", "", "", "1000");           // no coordinates: not a point
    AddPoint(t, "kot", "0", "0", "100");           // corner vertex: inside
    t.cell(1, layers::kAttributeA) = "a1";
    const layers::OverlayRow title = t.header;

    EXPECT_EQ(CropOverlay(t, Square().vertices()), 3);
    ASSERT_EQ(t.rowCount(), 4);
    const char* names[] = {"sredina", "jug", "zahod", "kot"};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(t.cell(r, layers::kNameColumn), names[r - 1]);
        EXPECT_EQ(t.cell(r, layers::kKeyColumn), std::to_string(r)); // keys follow the rows
    }
    EXPECT_EQ(t.cell(1, layers::kAttributeA), "a1"); // whole rows move, attributes with them
    EXPECT_EQ(t.header, title);
    // The extents are those of the rows left, heights included.
    EXPECT_DOUBLE_EQ(t.extents.geoXmin, 0);
    EXPECT_DOUBLE_EQ(t.extents.geoXmax, 5);
    EXPECT_DOUBLE_EQ(t.extents.geoYmin, 100);
    EXPECT_DOUBLE_EQ(t.extents.geoYmax, 330);
}

TEST(PathCrops, GridEmptiesNodesOutsideAndKeepsItsSize) {
    // 5 x 5 nodes every 5 units over east 0..20, north 20..0 (row 1 is the northern row). Inside the
    // square: east 0 and 5 by north 0 and 5, the west and south edges included; the nodes on its
    // east edge (east 10) and north edge (north 10) are outside.
    GridStore g;
    g.ResizeTable(5, 5);
    g.x1 = "0";
    g.x2 = "20";
    g.y1 = "20";
    g.y2 = " 0";
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c) g.setCell(r, c, std::to_string(r * 10 + c));
    g.setCell(1, 5, ""); // already empty: stays empty, not counted

    EXPECT_EQ(CropGrid(g, Square().vertices()), 20);
    EXPECT_EQ(g.rows(), 5);
    EXPECT_EQ(g.cols(), 5);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c) {
            const bool inside = r >= 4 && c <= 2;
            EXPECT_EQ(g.cell(r, c), inside ? std::to_string(r * 10 + c) : "") << r << "," << c;
        }

    // A grid of a single node column lies at x1 (no spacing to divide by).
    GridStore one;
    one.ResizeTable(2, 1);
    one.x1 = one.x2 = "5";
    one.y1 = "5";
    one.y2 = "50";
    one.setCell(1, 1, "1");
    one.setCell(2, 1, "2");
    EXPECT_EQ(CropGrid(one, Square().vertices()), 1);
    EXPECT_EQ(one.cell(1, 1), "1");
    EXPECT_EQ(one.cell(2, 1), "");
}

TEST(PathCrops, PolygonIsThePathAsItsRecordsGiveIt) {
    MeasuredPath p;
    p.Add({0.0004, 0}, 3);
    p.Add({10, 0}, 3);
    p.Add({10, 10}, 3);
    const std::vector<PathVertex> poly = CropPolygon(p, 3);
    ASSERT_EQ(poly.size(), 3u);
    EXPECT_DOUBLE_EQ(poly[0].x, 0); // rounded as in "0<TAB>0"
    // (0, 0) lies on the polygon's first vertex: inside by the comparisons, as with the record.
    EXPECT_TRUE(InsidePath(poly, 0, 0));
}

TEST(PathCrops, CommandsRefuseWithoutLayerOrWithFewerThanThreeVertices) {
    Env e;
    AddPoint(e.ws.layers.overlay, "a", "5", "5");
    e.ws.layers.grid.ResizeTable(2, 2);
    e.ws.layers.grid.setCell(1, 1, "7");

    // Layers not loaded: the message, nothing touched.
    EXPECT_FALSE(CropOverlayToPath(e.ws, Square()));
    EXPECT_EQ(e.prompter.shown.back().title, "Merjenje");
    EXPECT_EQ(e.prompter.shown.back().text, "Prosojnica ni naložena.");
    EXPECT_FALSE(CropGridToPath(e.ws, Square()));
    EXPECT_EQ(e.prompter.shown.back().text, "Mreža površja ni naložena.");

    // Loaded, but a path of 0, 1 or 2 vertices encloses nothing: refused, nothing wiped.
    e.ws.overlayOpen = e.ws.gridOpen = true;
    MeasuredPath p;
    for (int n = 0; n < 3; ++n) {
        const std::size_t before = e.prompter.shown.size();
        EXPECT_FALSE(CropOverlayToPath(e.ws, p));
        EXPECT_FALSE(CropGridToPath(e.ws, p));
        ASSERT_EQ(e.prompter.shown.size(), before + 2);
        EXPECT_NE(e.prompter.shown.back().text.find("vsaj tri"), std::string::npos);
        p.Add({double(n * 10), double(n * 5)}, 3);
    }
    EXPECT_EQ(e.ws.layers.overlay.rowCount(), 1);
    EXPECT_EQ(e.ws.layers.grid.cell(1, 1), "7");
    EXPECT_EQ(e.ws.layers.gridSnapshot, nullptr);

    // Three or more vertices: cropped without a message; the grid is handed to the drawings.
    const std::size_t before = e.prompter.shown.size();
    EXPECT_TRUE(CropOverlayToPath(e.ws, Square()));
    EXPECT_TRUE(CropGridToPath(e.ws, Square()));
    EXPECT_EQ(e.prompter.shown.size(), before);
    EXPECT_EQ(e.ws.layers.overlay.rowCount(), 1); // (5, 5) is inside
    ASSERT_NE(e.ws.layers.gridSnapshot, nullptr);
    // The 2 x 2 grid's extent is empty (all 0): every node lies at (0, 0), the square's inside corner.
    EXPECT_EQ(e.ws.layers.gridSnapshot->height(1, 1), 7.0f);
}

} // namespace
} // namespace vl
