#pragma once
// The plan's page exports: one page of the page setup's paper as the page preview shows it, as a
// view PDF (the millimetre grid, title, ruler and compass, then the plan) or as a view SVG (title,
// ruler and compass, then the plan, in page millimetres), through the views' page exports
// (views/common/page_export.h). Both draw the plan through the one page pass of the plan renderer.

#include "state/graphic_settings.h"
#include "views/common/page_export.h"
#include "views/plan/plan_view.h"

namespace vl {

struct Workspace;
namespace files {
class ByteSink;
}

using PlanExportOutcome = ViewExportOutcome;
using PlanPdfOutcome = ViewExportOutcome;

// The view as exported: the page preview on, the whole drawing (not the fast form of a drag).
PlanViewState ExportedPageView(const PlanViewState& shown);
// Screen twips of the plan (or the profile, which shares its frame) to the page through the one page
// mapping; the view as exported.
DeviceTransform PlanPageTransform(const Workspace& ws, const PlanViewState& view, PageUnit unit);
// Zoom, scale or unit factor not positive: the plan's or the profile's page cannot be exported.
bool PlanExportRefused(const Workspace& ws, const PlanViewState& view);
// The title as the current object's drawing title for the view.
std::string ViewTitle(const Workspace& ws, ViewKind kind);
// The page furniture a drawing window's display checks ask for: the title, the ruler of
// `rulerlength` at 1:scale and, with "Kompas" checked, the plan's compass or the profile's
// view-direction texts (the extended profile has neither).
FurnitureChoice ViewFurniture(const Workspace& ws, const PlanChecks& checks, ViewKind kind, double rulerlength,
                                double scale, double obrat = 0, double tilt = 0);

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
