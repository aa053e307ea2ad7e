/*
 * Turns the pan, zoom and centre of the plan, the profile or the extended profile into an
 * UnderlayView, which DrawUnderlay paints on the window and page. Both drawing functions return
 * early when the underlay is not open or UnderlayDrawable refuses the zoom. Fitting runs the other
 * way: it derives centre, pans and zoom from the picture's edges.
 */
#include "views/layers/underlay_layer.h"

#include "core/workspace.h"
#include "layers/underlay.h"
#include "views/extended/extended_model.h"
#include "views/extended/extended_renderer.h"
#include "views/plan/plan_view.h"
#include "layers/layer_state.h"

namespace vl::layers {

void DrawPlanUnderlay(const Workspace& ws, const PlanViewState& view, const PlanScene& scene, bool heightUp,
                      double halfw, double halfh, Canvas& window, Canvas* page, double pagehalfw, double pagehalfh) {
    const UnderlayState& u = ws.layers.underlay;
    if (!ws.underlayOpen || !UnderlayDrawable(u, view.zoom)) return;
    UnderlayView v;
    v.zoom = view.zoom;
    // Panning by dx brings what lies dx further left to the window's middle: centrex 500 with dx
    // 20 gives 480. The vertical pan has the opposite sign.
    v.uc = scene.centrex - view.dx;
    v.vc = (heightUp ? scene.centrey : scene.centrez) + view.dy;
    v.halfw = halfw;
    v.halfh = halfh;
    DrawUnderlay(u, v, view.width, view.height, view.tppx, view.tppy, window, page, halfw - pagehalfw,
                 halfh - pagehalfh, pagehalfw, pagehalfh);
}

bool FitViewToUnderlay(const Workspace& ws, PlanViewState& view, PlanScene& scene, bool heightUp) {
    if (!ws.underlayOpen || ws.gridOpen || ws.layers.gridSnapshot) return false;
    const Edges e = EdgesOf(ws.layers.underlay.edges);
    // Written as negations so that NaN edges are refused along with equal or swapped ones.
    if (!(e.right > e.left) || !(e.top > e.bottom)) return false;
    scene.centrex = (e.left + e.right) / 2;
    (heightUp ? scene.centrey : scene.centrez) = (e.bottom + e.top) / 2;
    PlacePlanItems(ws, scene, heightUp ? SceneWalls::Profile : SceneWalls::Plan);
    view.dx = view.dy = 0;
    // Half extents suffice because the centre is now the middle: edges 100 and 300 give centre 200
    // and -100..100.
    const double hu = (e.right - e.left) / 2, hv = (e.top - e.bottom) / 2;
    FitZoomToExtent(view, -hu, hu, -hv, hv);
    view.lastcode = "xxx";
    return true;
}

void DrawExtendedUnderlay(const Workspace& ws, const extended::ExtendedModel& m, const extended::ExtendedView& v,
                          Canvas& window, Canvas* page, double pagehalfw, double pagehalfh) {
    const UnderlayState& u = ws.layers.underlay;
    if (!ws.underlayOpen || !UnderlayDrawable(u, m.zoom)) return;
    UnderlayView uv;
    uv.zoom = m.zoom;
    uv.uc = -m.panx;
    uv.vc = m.pany;
    uv.halfw = v.width / 2;
    uv.halfh = v.height / 2;
    DrawUnderlay(u, uv, v.width, v.height, v.tppx, v.tppy, window, page, uv.halfw - pagehalfw, uv.halfh - pagehalfh,
                 pagehalfw, pagehalfh);
}

} // namespace vl::layers
