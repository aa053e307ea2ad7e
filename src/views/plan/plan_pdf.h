#pragma once
// The plan's PDF export: one page of the page setup's paper holding the millimetre grid, the
// title, the ruler, the compass and then the plan as the page preview shows it, every element in
// the view PDF's content vocabulary (views/output/pdf_canvas.h).

#include "views/plan/plan_view.h"

namespace vl {

struct Workspace;
namespace files {
class ByteSink;
}

struct PlanPdfOutcome {
    bool refused = false;  // zoom, scale or unit factor not positive: nothing was written
    bool complete = true;  // false: some element could not be placed and was left out
    bool written = false;  // every byte reached the sink
};

// Writes the whole document to `out` (the page preview is taken as on).
PlanPdfOutcome WritePlanPdf(const Workspace& ws, const PlanViewState& view, PlanScene& scene, files::ByteSink& out);

// The command "Portable document format (.PDF)": switches the page preview on, asks for the file
// (".pdf" appended unless the name ends in it; an existing file only after a question) and writes
// it atomically. A beep on success; a message when the export is refused, fails or is incomplete.
// True when a complete file was written.
bool ExportPlanPdf(Workspace& ws, PlanViewState& view, PlanScene& scene);

} // namespace vl
