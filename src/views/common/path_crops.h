#pragma once
// Cropping the layers laid over the plan (the point overlay and the surface grid) to the closed
// polygon of a measured path. Plain C++: the plan window's "Orodja" items call these.

#include <vector>

#include "views/common/view_navigation.h"

namespace vl {

struct Workspace;
namespace layers {
class PointTable;
class GridStore;
} // namespace layers

// The polygon a crop uses: the path's vertices as its records give them (rounded to `decimals`), so
// the crop agrees with the coordinates the user copied or saved.
std::vector<PathVertex> CropPolygon(const MeasuredPath& path, int decimals);

// Keeps the overlay points (rows with east and north filled) that lie inside `polygon`, in their old
// order with fresh keys; every other row goes, the title row stays. The extents are recomputed.
// Returns the number of rows removed.
int CropOverlay(layers::PointTable& table, const std::vector<PathVertex>& polygon);

// Empties every grid node outside `polygon`; the table's size and the nodes inside stay. Node
// positions come from the extent boxes: column 1 at x1, the last column at x2, row 1 at y1, the last
// row at y2. Returns the number of nodes emptied.
int CropGrid(layers::GridStore& grid, const std::vector<PathVertex>& polygon);

// The two commands of the plan window: refused with a message when the layer is not loaded or the
// path has fewer than three vertices (it would enclose nothing, and the crop would wipe the layer);
// otherwise the layer is cropped (the grid is then handed to the drawings). True when cropped.
bool CropOverlayToPath(Workspace& ws, const MeasuredPath& path);
bool CropGridToPath(Workspace& ws, const MeasuredPath& path);

} // namespace vl
