/*
 * Turns the unfolded profile into a PDF or SVG document in two layers. The Write functions draw a
 * view into a byte sink, and the Export functions wrap them in RunViewExport with the format's
 * filter and extension. Both formats share the refusal test, the furniture choice and the drawing
 * pass, and differ in page unit, page rules and the writer called. The refusal is tested in both
 * layers, so a direct call of a Write function is held to it too.
 */
#include "views/extended/extended_export.h"

#include "core/files/output_sink.h"
#include "core/workspace.h"
#include "views/output/page_mapping.h"
#include "views/plan/plan_export.h"
#include "views/plan/plan_renderer.h"

namespace vl::extended {

namespace {

bool Refused(const Workspace& ws, const ExtendedModel& m) {
    return ViewExportRefused(m.zoom, m.drawingscale, ws.settings.unitfactor);
}

FurnitureChoice ExtendedFurniture(const Workspace& ws, const ExtendedModel& m, const ExtendedView& v) {
    return ViewFurniture(ws, v.checks, ViewKind::ExtendedProfile, m.rulerlength, m.drawingscale);
}

} // namespace

// Starts from the shared PDF rules, so a change made there reaches this view as well.
PageRules ExtendedPdfPageRules() {
    PageRules r = PdfPageRules();
    r.fileWallCorners = true;
    return r;
}

PageRules ExtendedSvgPageRules() {
    PageRules r = SvgPageRules();
    r.fileWallCorners = true;
    r.labelScale = 0.5;
    return r;
}

PdfViewForms ExtendedPdfForms() {
    PdfViewForms forms;
    forms.fromStationMark = false;
    forms.spacedLinkDash = true;
    forms.joinLineTwice = true;
    return forms;
}

// Works on a copy: the view on screen keeps its own check marks and its drag state.
ExtendedView ExportedExtendedView(const ExtendedView& shown) {
    ExtendedView v = shown;
    v.checks.podrocje = true;
    v.moving = false;
    return v;
}

DeviceTransform ExtendedPageTransform(const Workspace& ws, const ExtendedModel& m, const ExtendedView& v,
                                      PageUnit unit) {
    const double uf = ws.settings.unitfactor;
    PageFrame frame;
    frame.halfw = v.width / 2;
    frame.halfh = v.height / 2;
    // The page halves use the same zoom, scale and unit factor as the frame fields below; a
    // different value in one place would shift the page against the drawing.
    frame.pagehalfw = PageHalfOnScreen(ws.pageSetup.WidthMm(), m.zoom, m.drawingscale, uf);
    frame.pagehalfh = PageHalfOnScreen(ws.pageSetup.HeightMm(), m.zoom, m.drawingscale, uf);
    frame.zoom = m.zoom;
    frame.scale = m.drawingscale;
    frame.unitfactor = uf;
    frame.tppx = v.tppx;
    frame.tppy = v.tppy;
    return PageMapping(frame, unit);
}

ViewExportOutcome WriteExtendedPdf(const Workspace& ws, const ExtendedModel& m, const ExtendedView& shown,
                                   files::ByteSink& out) {
    if (Refused(ws, m)) return {true, true, false};
    // Made before the furniture and the transform, because the furniture is chosen from this
    // copy's check marks.
    const ExtendedView v = ExportedExtendedView(shown);
    return WriteViewPdf(ws, ExtendedFurniture(ws, m, v), ExtendedPageTransform(ws, m, v, PageUnit::PdfPoints),
                        ExtendedPdfForms(), out, [&](Canvas& page) {
                            // The drawing pass requires a window canvas; this one stands in for
                            // it, so that the output goes to the page alone.
                            NullCanvas window;
                            DrawExtendedProfile(ws, m, v, window, &page, ExtendedPdfPageRules());
                        });
}

ViewExportOutcome WriteExtendedSvg(const Workspace& ws, const ExtendedModel& m, const ExtendedView& shown,
                                   files::ByteSink& out) {
    if (Refused(ws, m)) return {true, true, false};
    const ExtendedView v = ExportedExtendedView(shown);
    // The transform and the millimetres per twip must describe the same paper, so both take the
    // model's zoom and drawing scale.
    return WriteViewSvg(ws, ExtendedFurniture(ws, m, v), ExtendedPageTransform(ws, m, v, PageUnit::PaperMm),
                        PaperMmPerTwip(m.zoom, m.drawingscale, ws.settings.unitfactor), v.tppx, v.tppy, out,
                        [&](Canvas& page) {
                            NullCanvas window;
                            DrawExtendedProfile(ws, m, v, window, &page, ExtendedSvgPageRules());
                        });
}

bool ExportExtendedPdf(Workspace& ws, const ExtendedModel& m, ExtendedView& v) {
    // Set on the caller's own view and ahead of the refusal test, so the page preview stays on
    // even when the export is refused.
    v.checks.podrocje = true;
    return RunViewExport(ws, Refused(ws, m), std::string(kPdfExportFilter), ".pdf",
                         [&](files::ByteSink& out) { return WriteExtendedPdf(ws, m, v, out); });
}

bool ExportExtendedSvg(Workspace& ws, const ExtendedModel& m, ExtendedView& v) {
    // Changes the caller's view as the PDF command does.
    v.checks.podrocje = true;
    return RunViewExport(ws, Refused(ws, m), std::string(kSvgExportFilter), ".svg",
                         [&](files::ByteSink& out) { return WriteExtendedSvg(ws, m, v, out); });
}

} // namespace vl::extended
