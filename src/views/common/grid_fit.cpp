/*
 * Centres the scene on the surface grid and zooms to its half extents, taking the vertical extent
 * from the northings or, for a profile, from the node heights.
 */
#include "views/common/grid_fit.h"

#include <cmath>

#include "core/workspace.h"
#include "views/plan/plan_view.h"
#include "layers/layer_state.h"

namespace vl {

bool FitViewToGrid(const Workspace& ws, PlanViewState& view, PlanScene& scene, bool heightUp) {
    const layers::GridSnapshot* g = ws.layers.gridSnapshot.get();
    if (!g || g->rows < 1 || g->cols < 1) return false;
    scene.centrex = g->x1 / 2 + g->x2 / 2;
    scene.centrez = g->y1 / 2 + g->y2 / 2;
    double hv = (g->y1 - g->y2) / 2;
    if (heightUp) {
        const layers::GridRanges& r = g->ranges;
        // A maximum below the minimum means there is no height range; centre and half height then
        // become 0.
        const bool heights = r.gggmax >= r.gggmin;
        scene.centrey = heights ? r.gggmin / 2 + r.gggmax / 2 : 0;
        hv = heights ? (r.gggmax - r.gggmin) / 2 : 0;
    }
    PlacePlanItems(ws, scene, heightUp ? SceneWalls::Profile : SceneWalls::Plan);
    view.dx = view.dy = 0;
    const double hu = (g->x2 - g->x1) / 2;
    // Absolute values let the corners come in either order: eastings 300 and 100 give -100 to 100.
    FitZoomToExtent(view, -std::abs(hu), std::abs(hu), -std::abs(hv), std::abs(hv));
    view.lastcode = "xxx";
    return true;
}

} // namespace vl
