#pragma once
// The profile's page exports: the view PDF and the view SVG of the profile as its page preview shows
// it, through the views' page exports (views/common/page_export.h). The furniture carries the view's
// direction and tilt as two lines of text ("Smer pogleda", "Naklon pogleda") in place of the plan's
// compass; the drawing is the profile's page pass (DrawProfileView) with the target's page rules.

#include "views/common/page_export.h"
#include "views/plan/plan_view.h"

namespace vl {

struct Workspace;
namespace files {
class ByteSink;
}

// The profile's element forms in the view PDF: the station dots without the plan's marker colour
// line and dotted misclosure links dashed "[ 1 5 ] 0 d".
PdfViewForms ProfilePdfForms();

// Write the whole document to `out` (the page preview is taken as on).
ViewExportOutcome WriteProfilePdf(const Workspace& ws, const PlanViewState& view, double tilt, PlanScene& scene,
                                  files::ByteSink& out);
ViewExportOutcome WriteProfileSvg(const Workspace& ws, const PlanViewState& view, double tilt, PlanScene& scene,
                                  files::ByteSink& out);

// The profile window's commands "Portable document format (.PDF)" and "Scalable vector graphics
// (.SVG)": as the plan's (refusal, file question, atomic writing, beep, messages).
bool ExportProfilePdf(Workspace& ws, PlanViewState& view, double tilt, PlanScene& scene);
bool ExportProfileSvg(Workspace& ws, PlanViewState& view, double tilt, PlanScene& scene);

} // namespace vl
