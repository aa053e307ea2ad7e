/*
 * Puts the plan shown on the window onto one page as PDF or SVG, and gathers what such a page
 * needs: the mapping from screen twips to page units and the furniture. An Export function
 * switches the page preview on and hands RunViewExport a callback, which runs the matching Write
 * function on the sink it is given. That function refuses unusable scales, takes a copy of the
 * view fit for export and passes the page writer a callback that draws the plan through
 * DrawPlanView.
 */
#include "views/plan/plan_export.h"

#include "core/files/output_sink.h"
#include "core/workspace.h"
#include "views/output/page_mapping.h"
#include "views/plan/plan_renderer.h"

namespace vl {

// With moving at 0 DrawPlanView cannot take its fast branch, which ends a shot before the page
// gets it. The preview check makes PlanFrameOf work out the page's half sizes. The window's own
// view stays as it was.
PlanViewState ExportedPageView(const PlanViewState& shown) {
    PlanViewState view = shown;
    view.checks.podrocje = true;
    view.moving = 0;
    return view;
}

// Expects the view from ExportedPageView: with the preview off, PlanFrameOf does not compute the
// page halves the mapping is built on.
DeviceTransform PlanPageTransform(const Workspace& ws, const PlanViewState& view, PageUnit unit) {
    const PlanFrame f = PlanFrameOf(ws, view);
    PageFrame frame;
    frame.halfw = f.halfw;
    frame.halfh = f.halfh;
    frame.pagehalfw = f.pagehalfw;
    frame.pagehalfh = f.pagehalfh;
    frame.zoom = view.zoom;
    frame.scale = view.scale;
    frame.unitfactor = ws.settings.unitfactor;
    frame.tppx = view.tppx;
    frame.tppy = view.tppy;
    return PageMapping(frame, unit);
}

std::string ViewTitle(const Workspace& ws, ViewKind kind) {
    const int cur = ws.store.currentobject;
    const std::string name = cur >= 1 && cur <= ws.store.objectcount() ? ws.store.object(cur).objectname : "";
    return DrawingTitle(ws.graphics, name, kind);
}

FurnitureChoice ViewFurniture(const Workspace& ws, const PlanChecks& checks, ViewKind kind, double rulerlength,
                                double scale, double obrat, double tilt) {
    FurnitureChoice f;
    f.title = checks.ime;
    if (f.title) f.titleText = ViewTitle(ws, kind);
    f.ruler = checks.ravnilo;
    f.rulerlength = rulerlength;
    f.scale = scale;
    // The extended profile, or an unchecked compass, leaves the indicator at its initial value.
    if (checks.kompas && kind != ViewKind::ExtendedProfile)
        f.indicator = kind == ViewKind::Plan ? FurnitureChoice::Indicator::Compass
                                             : FurnitureChoice::Indicator::ViewDirection;
    f.obrat = obrat;
    f.tilt = tilt;
    return f;
}

namespace {

FurnitureChoice PlanFurniture(const Workspace& ws, const PlanViewState& view) {
    return ViewFurniture(ws, view.checks, ViewKind::Plan, view.rulerlength, view.scale, view.obrat);
}

} // namespace

bool PlanExportRefused(const Workspace& ws, const PlanViewState& view) {
    return ViewExportRefused(view.zoom, view.scale, ws.settings.unitfactor);
}

PlanExportOutcome WritePlanPdf(const Workspace& ws, const PlanViewState& shown, PlanScene& scene,
                               files::ByteSink& out) {
    // Tested before the transform is built, so a refused export leaves the sink untouched.
    if (PlanExportRefused(ws, shown)) return {true, true, false};
    const PlanViewState view = ExportedPageView(shown);
    return WriteViewPdf(ws, PlanFurniture(ws, view), PlanPageTransform(ws, view, PageUnit::PdfPoints), {}, out,
                        [&](Canvas& page) {
                            // DrawPlanView draws a window in every case; here that half goes to a
                            // null canvas. The ruler, compass and title come from PlanFurniture,
                            // as the page rules switch the renderer's own off.
                            NullCanvas window;
                            DrawPlanView(ws, view, scene, window, &page, nullptr, PdfPageRules());
                        });
}

PlanExportOutcome WritePlanSvg(const Workspace& ws, const PlanViewState& shown, PlanScene& scene,
                               files::ByteSink& out) {
    if (PlanExportRefused(ws, shown)) return {true, true, false};
    const PlanViewState view = ExportedPageView(shown);
    return WriteViewSvg(ws, PlanFurniture(ws, view), PlanPageTransform(ws, view, PageUnit::PaperMm),
                        PaperMmPerTwip(view.zoom, view.scale, ws.settings.unitfactor), view.tppx, view.tppy, out,
                        [&](Canvas& page) {
                            NullCanvas window;
                            DrawPlanView(ws, view, scene, window, &page, nullptr, SvgPageRules());
                        });
}

bool ExportPlanPdf(Workspace& ws, PlanViewState& view, PlanScene& scene) {
    // Set on the caller's view, so the preview stays on afterwards, even when the export is
    // refused.
    view.checks.podrocje = true;
    return RunViewExport(ws, PlanExportRefused(ws, view), std::string(kPdfExportFilter), ".pdf",
                         [&](files::ByteSink& out) { return WritePlanPdf(ws, view, scene, out); });
}

bool ExportPlanSvg(Workspace& ws, PlanViewState& view, PlanScene& scene) {
    view.checks.podrocje = true;
    return RunViewExport(ws, PlanExportRefused(ws, view), std::string(kSvgExportFilter), ".svg",
                         [&](files::ByteSink& out) { return WritePlanSvg(ws, view, scene, out); });
}

} // namespace vl
