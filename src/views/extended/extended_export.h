#pragma once
// The extended profile's page exports: the view PDF and the view SVG of the unfolded survey as the
// page preview shows it, through the views' page exports (views/common/page_export.h). The
// furniture is the title and the ruler alone; the drawing is the extended profile's page pass
// (DrawExtendedProfile) with the target's page rules, the walls built from up, down and inclination
// with their corners on whole twips.

#include "views/extended/extended_model.h"
#include "views/extended/extended_renderer.h"
#include "views/common/page_export.h"

namespace vl {

struct Workspace;
namespace files {
class ByteSink;
}

namespace extended {

// The page rules and the PDF element forms of the extended profile's files.
PageRules ExtendedPdfPageRules();
PageRules ExtendedSvgPageRules();
PdfViewForms ExtendedPdfForms();

// The view as exported: the page preview on, the whole drawing (not the fast form of a drag).
ExtendedView ExportedExtendedView(const ExtendedView& shown);
// Window twips of the extended profile to the page through the one page mapping.
DeviceTransform ExtendedPageTransform(const Workspace& ws, const ExtendedModel& m, const ExtendedView& v,
                                      PageUnit unit);

// Write the whole document to `out` (the page preview is taken as on).
ViewExportOutcome WriteExtendedPdf(const Workspace& ws, const ExtendedModel& m, const ExtendedView& v,
                                   files::ByteSink& out);
ViewExportOutcome WriteExtendedSvg(const Workspace& ws, const ExtendedModel& m, const ExtendedView& v,
                                   files::ByteSink& out);

// The extended-profile window's commands "Portable document format (.PDF)" and "Scalable vector
// graphics (.SVG)": as the plan's (refusal, file question, atomic writing, beep, messages).
bool ExportExtendedPdf(Workspace& ws, const ExtendedModel& m, ExtendedView& v);
bool ExportExtendedSvg(Workspace& ws, const ExtendedModel& m, ExtendedView& v);

} // namespace extended
} // namespace vl
