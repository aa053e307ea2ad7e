/*
 * Writes the profile view as a PDF or SVG page. The two commands at the end adjust the window's
 * view state and hand RunViewExport a callback that does the writing. Each writer derives a
 * separate page view from that state, then gives the shared page writer its furniture, a page
 * transform and a drawing callback. Both formats run the same drawing pass with their own units
 * and page rules.
 */
#include "views/profile/profile_export.h"

#include "core/files/output_sink.h"
#include "core/workspace.h"
#include "views/output/page_mapping.h"
#include "views/plan/plan_export.h"
#include "views/plan/plan_renderer.h"
#include "views/profile/profile_view.h"

namespace vl {

namespace {

// Callers pass the derived page view, not the window's, so ruler, scale and direction match the
// drawing.
FurnitureChoice ProfileFurniture(const Workspace& ws, const PlanViewState& view, double tilt) {
    return ViewFurniture(ws, view.checks, ViewKind::Profile, view.rulerlength, view.scale, view.obrat, tilt);
}

} // namespace

PdfViewForms ProfilePdfForms() {
    PdfViewForms forms;
    forms.fromStationMark = false;
    forms.spacedLinkDash = true;
    return forms;
}

ViewExportOutcome WriteProfilePdf(const Workspace& ws, const PlanViewState& shown, double tilt, PlanScene& scene,
                                  files::ByteSink& out) {
    // Returns before anything is written to `out`.
    if (PlanExportRefused(ws, shown)) return {true, true, false};
    const PlanViewState view = ExportedPageView(shown);
    return WriteViewPdf(ws, ProfileFurniture(ws, view, tilt), PlanPageTransform(ws, view, PageUnit::PdfPoints),
                        ProfilePdfForms(), out, [&](Canvas& page) {
                            // DrawProfileView wants a window canvas too; this one stands in so
                            // that the drawing goes to `page`.
                            NullCanvas window;
                            DrawProfileView(ws, view, tilt, scene, window, &page, PdfPageRules());
                        });
}

ViewExportOutcome WriteProfileSvg(const Workspace& ws, const PlanViewState& shown, double tilt, PlanScene& scene,
                                  files::ByteSink& out) {
    if (PlanExportRefused(ws, shown)) return {true, true, false};
    const PlanViewState view = ExportedPageView(shown);
    // The page is laid out in paper millimetres while drawing sizes are in twips, hence the extra
    // factor.
    return WriteViewSvg(ws, ProfileFurniture(ws, view, tilt), PlanPageTransform(ws, view, PageUnit::PaperMm),
                        PaperMmPerTwip(view.zoom, view.scale, ws.settings.unitfactor), view.tppx, view.tppy, out,
                        [&](Canvas& page) {
                            NullCanvas window;
                            DrawProfileView(ws, view, tilt, scene, window, &page, SvgPageRules());
                        });
}

bool ExportProfilePdf(Workspace& ws, PlanViewState& view, double tilt, PlanScene& scene) {
    // Set on the caller's own state before the refusal test reads it, so it stays on even if the
    // export is refused.
    view.checks.podrocje = true;
    return RunViewExport(ws, PlanExportRefused(ws, view), std::string(kPdfExportFilter), ".pdf",
                         [&](files::ByteSink& out) { return WriteProfilePdf(ws, view, tilt, scene, out); });
}

bool ExportProfileSvg(Workspace& ws, PlanViewState& view, double tilt, PlanScene& scene) {
    view.checks.podrocje = true;
    return RunViewExport(ws, PlanExportRefused(ws, view), std::string(kSvgExportFilter), ".svg",
                         [&](files::ByteSink& out) { return WriteProfileSvg(ws, view, tilt, scene, out); });
}

} // namespace vl
