#pragma once
// The plan's page exports: one page of the page setup's paper as the page preview shows it, as a
// view PDF (the millimetre grid, title, ruler and compass, then the plan, in the PDF vocabulary of
// views/output/pdf_canvas.h) or as a view SVG (title, ruler and compass, then the plan, in page
// millimetres, views/output/svg_canvas.h). Both draw the plan through the one page pass of the
// plan renderer.

#include "views/plan/plan_view.h"

namespace vl {

struct Workspace;
namespace files {
class ByteSink;
}

struct PlanExportOutcome {
    bool refused = false;  // zoom, scale or unit factor not positive: nothing was written
    bool complete = true;  // false: some element could not be placed and was left out
    bool written = false;  // every byte reached the sink
};
using PlanPdfOutcome = PlanExportOutcome;

// Write the whole document to `out` (the page preview is taken as on).
PlanExportOutcome WritePlanPdf(const Workspace& ws, const PlanViewState& view, PlanScene& scene, files::ByteSink& out);
PlanExportOutcome WritePlanSvg(const Workspace& ws, const PlanViewState& view, PlanScene& scene, files::ByteSink& out);

// The commands "Portable document format (.PDF)" and "Scalable vector graphics (.SVG)": switch the
// page preview on, ask for the file (".pdf" / ".svg" appended unless the name ends in it; an
// existing file only after a question) and write it atomically. A beep on success; a message when
// the export is refused, fails or is incomplete. True when a complete file was written.
bool ExportPlanPdf(Workspace& ws, PlanViewState& view, PlanScene& scene);
bool ExportPlanSvg(Workspace& ws, PlanViewState& view, PlanScene& scene);

} // namespace vl
