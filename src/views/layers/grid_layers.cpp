#include "views/layers/grid_layers.h"

#include <exception>
#include <vector>

#include "core/workspace.h"
#include "layers/grid_drawing.h"
#include "views/extended/extended_model.h"
#include "views/extended/extended_renderer.h"
#include "views/plan/plan_view.h"
#include "layers/layer_state.h"

namespace vl::layers {

namespace {

// Which target a page canvas is: a PDF or an SVG page writes its own fixed colours and widths;
// any other drawing page is the printer.
GridTarget PageTarget(const Canvas& page) {
    switch (page.Device()) {
    case CanvasDevice::Pdf:
        return GridTarget::Pdf;
    case CanvasDevice::Svg:
        return GridTarget::Svg;
    case CanvasDevice::Drawing:
        break;
    }
    return GridTarget::Printer;
}

// The window of `width` x `height` twips and, when given, the page (the page canvas takes the same
// screen twips).
std::vector<GridOutput> OutputsOf(Canvas& window, Canvas* page, double tppx, double tppy, double width,
                                  double height) {
    std::vector<GridOutput> out{{&window, GridTarget::Window, tppx, tppy, width, height}};
    if (page) out.push_back({page, PageTarget(*page), tppx, tppy});
    return out;
}

} // namespace

void DrawPlanGridLayer(const Workspace& ws, const PlanViewState& view, const PlanScene& scene, double halfw,
                       double halfh, Canvas& window, Canvas* page) {
    const std::shared_ptr<const GridSnapshot> grid = ws.layers.gridSnapshot;
    if (!grid || view.zoom == 0) return;
    try {
        const GridProjection proj = PlanGridProjection(view.zoom, view.obrat, view.dx, view.dy, scene.centrex,
                                                       scene.centrez, halfw, halfh);
        const bool fast = view.checks.hitro && view.moving != 0;
        DrawGridPlan(*grid, ws.layers.grid.options, proj, view.zoom, fast,
                     OutputsOf(window, page, view.tppx, view.tppy, view.width, view.height));
    } catch (const std::exception&) {
        // The grid layer ends here; the survey is still drawn.
    }
}

void DrawProfileGridLayer(const Workspace& ws, const PlanViewState& view, double tilt, const PlanScene& scene,
                          double halfw, double halfh, Canvas& window, Canvas* page) {
    const std::shared_ptr<const GridSnapshot> grid = ws.layers.gridSnapshot;
    if (!grid || view.zoom == 0) return;
    try {
        const GridProjection proj =
            ProfileGridProjection(view.zoom, view.obrat, tilt, view.dx, view.dy, scene.centrex, scene.centrey,
                                  scene.centrez, halfw, halfh);
        const bool fast = view.checks.hitro && view.moving != 0;
        DrawGridProfile(*grid, ws.layers.grid.options, proj, view.zoom, view.obrat, tilt, fast,
                        OutputsOf(window, page, view.tppx, view.tppy, view.width, view.height));
    } catch (const std::exception&) {
        // The grid layer ends here; the survey is still drawn.
    }
}

void DrawExtendedGroundLayer(const Workspace& ws, const extended::ExtendedModel& m,
                             const extended::ExtendedView& v, Canvas& window, Canvas* page) {
    const std::shared_ptr<const GridSnapshot> grid = ws.layers.gridSnapshot;
    if (!grid) return;
    try {
        std::vector<GroundShotEnds> shots;
        const SurveyStore& store = ws.store;
        const int count = std::min(store.objectcount(), m.objectcount());
        for (int o = 1; o <= count; ++o) {
            const SurveyObject& obj = store.object(o);
            if (!obj.drawobject) continue;
            const extended::ObjectModel& om = m.object(o);
            const int n = std::min({obj.shotcount(), om.shotcount(), static_cast<int>(om.unfold.size()) - 1});
            for (int k = 1; k <= n; ++k) {
                // Hidden shots ('1') get their ground like drawn ones; left-out shots ('0') none.
                if (extended::ShotStatus(obj, k) == '0') continue;
                const Shot& s = obj.shot(k);
                GroundShotEnds e;
                e.x1 = extended::ExtendedToScreen(m, v, o, om.unfold[static_cast<std::size_t>(k)].p1).x;
                e.x2 = extended::ExtendedToScreen(m, v, o, om.unfold[static_cast<std::size_t>(k)].p2).x;
                e.east1 = s.endx1 + om.fixpointx;
                e.north1 = s.endz1 + om.fixpointz;
                e.east2 = s.endx2 + om.fixpointx;
                e.north2 = s.endz2 + om.fixpointz;
                e.selected = o == m.obizbor && k == m.izbor;
                shots.push_back(e);
            }
        }
        const GroundView gv{m.zoom, m.pany, v.height / 2};
        DrawGround(*grid, ws.layers.grid.options, gv, shots, v.checks.izbor,
                   OutputsOf(window, page, v.tppx, v.tppy, v.width, v.height));
    } catch (const std::exception&) {
        // The ground layer ends here; the survey is still drawn.
    }
}

} // namespace vl::layers
