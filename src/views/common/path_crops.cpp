/*
 * Cuts the overlay table or the surface grid down to the area enclosed by a measured path. The two
 * commands first check that the layer is open and the path has at least three vertices, then round
 * the path into a polygon and test each point or filled node against it. Overlay rows outside are
 * removed, whereas grid nodes are only emptied.
 */
#include "views/common/path_crops.h"

#include <algorithm>

#include "core/text/number.h"
#include "core/workspace.h"
#include "layers/point_table.h"
#include "layers/surface_grid.h"
#include "platform/prompter.h"
#include "services/messages.h"
#include "layers/layer_state.h"

namespace vl {

namespace {

constexpr const char* kTooFewVertices =
    "Pot mora imeti vsaj tri oglišča, da omeji območje. Dodajte oglišča z desnim miškinim gumbom.";

// Position of node `k` of `n` along an axis from `a` (node 1) to `b` (node n). A single node lies
// at `a`.
double NodeAt(double a, double b, int k, int n) {
    // Node 3 of 5 between 100 and 200 lies at 100 + 2 * 100 / 4 = 150. The test for n avoids
    // dividing by zero.
    return n > 1 ? a + (k - 1) * (b - a) / (n - 1) : a;
}

// Shows at most one message, with the missing layer taking precedence over a short path.
bool Refused(Workspace& ws, bool loaded, const char* notLoaded, const MeasuredPath& path) {
    if (!loaded) {
        ShowMessage(ws, kMeasuringTitle, notLoaded, kOkOnly);
        return true;
    }
    if (path.size() < 3) {
        ShowMessage(ws, kMeasuringTitle, kTooFewVertices, kOkOnly);
        return true;
    }
    return false;
}

} // namespace

// Vertices are rounded to the given decimals, ties going to the even digit: 2.5 becomes 2 at 0
// decimals. The order of the vertices is kept.
std::vector<PathVertex> CropPolygon(const MeasuredPath& path, int decimals) {
    std::vector<PathVertex> polygon;
    polygon.reserve(path.vertices().size());
    for (const PathVertex& v : path.vertices())
        polygon.push_back({text::RoundHalfEven(v.x, decimals), text::RoundHalfEven(v.z, decimals)});
    return polygon;
}

int CropOverlay(layers::PointTable& table, const std::vector<PathVertex>& polygon) {
    const int before = table.rowCount();
    int kept = 0;
    for (int r = 1; r <= before; ++r) {
        // Rows that are not points are dropped as well, and count in the returned number.
        const bool inside = table.isPoint(r) && InsidePath(polygon, text::NumericValue(table.cell(r, layers::kEastColumn)),
                                                           text::NumericValue(table.cell(r, layers::kNorthColumn)));
        if (!inside) continue;
        // Kept rows close up in place, in their order. If row 2 of 4 goes, row 3 moves to index 1
        // and row 4 to index 2. The test avoids moving a row onto itself.
        if (kept != r - 1) table.rows[static_cast<std::size_t>(kept)] = std::move(table.rows[static_cast<std::size_t>(r - 1)]);
        ++kept;
    }
    table.rows.resize(static_cast<std::size_t>(kept));
    // Numbers and extents are worked out only after the resize, so they reflect just the kept
    // rows.
    table.Renumber();
    table.ComputeOverlayExtents();
    return before - kept;
}

int CropGrid(layers::GridStore& grid, const std::vector<PathVertex>& polygon) {
    const double x1 = layers::GridStore::Value(grid.x1), x2 = layers::GridStore::Value(grid.x2);
    const double y1 = layers::GridStore::Value(grid.y1), y2 = layers::GridStore::Value(grid.y2);
    int emptied = 0;
    for (int r = 1; r <= grid.rows(); ++r) {
        const double z = NodeAt(y1, y2, r, grid.rows());
        for (int c = 1; c <= grid.cols(); ++c) {
            if (grid.cell(r, c).empty() || InsidePath(polygon, NodeAt(x1, x2, c, grid.cols()), z)) continue;
            // Only the value is cleared; rows, columns and corners stay, so the other nodes keep
            // their positions.
            grid.setCell(r, c, std::string());
            ++emptied;
        }
    }
    return emptied;
}

bool CropOverlayToPath(Workspace& ws, const MeasuredPath& path) {
    if (Refused(ws, ws.overlayOpen, "Prosojnica ni naložena.", path)) return false;
    CropOverlay(ws.layers.overlay, CropPolygon(path, ws.settings.decimals));
    return true;
}

bool CropGridToPath(Workspace& ws, const MeasuredPath& path) {
    if (Refused(ws, ws.gridOpen, "Mreža površja ni naložena.", path)) return false;
    CropGrid(ws.layers.grid, CropPolygon(path, ws.settings.decimals));
    // Publishing follows the crop so that what is published already has the emptied nodes.
    ws.layers.PublishGrid();
    return true;
}

} // namespace vl
