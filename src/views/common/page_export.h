#pragma once
// The one-page picture exports of the drawing windows (plan, profile, extended profile): the view
// PDF (the millimetre grid, the furniture, then the drawing, in the vocabulary of pdf_canvas.h) and
// the view SVG (the furniture, then the drawing, in page millimetres, svg_canvas.h), and the command
// around them: refusal, file question, atomic writing, outcome and messages. Each view supplies its
// furniture, its page mapping and a pass that draws the view onto the page canvas.

#include <functional>
#include <string>
#include <string_view>

#include "views/output/canvas.h"
#include "views/output/page_mapping.h"
#include "views/output/pdf_canvas.h"

namespace vl {

struct Workspace;
namespace files {
class ByteSink;
}

struct ViewExportOutcome {
    bool refused = false;  // zoom, scale or unit factor not positive: nothing was written
    bool complete = true;  // false: some element could not be placed and was left out
    bool written = false;  // every byte reached the sink
};

// An export cannot place anything on paper unless zoom, drawing scale and unit factor are positive.
bool ViewExportRefused(double zoom, double scale, double unitfactor);

// The furniture at the page's top left: title, ruler and, below them, the compass (plan) or the
// view-direction texts (profile) or nothing (extended profile).
struct FurnitureChoice {
    enum class Indicator { None, Compass, ViewDirection };
    bool title = false;
    std::string titleText;
    bool ruler = false;
    double rulerlength = 10, scale = 500;
    Indicator indicator = Indicator::None;
    double obrat = 0, tilt = 0;
};

// A view's drawing onto the page canvas (canvas units: the window's twips).
using PageDrawing = std::function<void(Canvas& page)>;

// Writes the view PDF: `toPoints` maps the window's twips to points from the page's top-left corner
// (PageMapping with PageUnit::PdfPoints); `forms` chooses the view's element forms (the wall
// options come from the graphic settings).
ViewExportOutcome WriteViewPdf(const Workspace& ws, const FurnitureChoice& furniture, const DeviceTransform& toPoints,
                               PdfViewForms forms, files::ByteSink& out, const PageDrawing& draw);
// Writes the view SVG: `toMm` maps the window's twips to page millimetres; `mmPerTwip` and the
// window's twips per pixel give the document's size in pixels.
ViewExportOutcome WriteViewSvg(const Workspace& ws, const FurnitureChoice& furniture, DeviceTransform toMm,
                               double mmPerTwip, double tppx, double tppy, files::ByteSink& out,
                               const PageDrawing& draw);

// The commands "Portable document format (.PDF)" and "Scalable vector graphics (.SVG)" once the
// window shows its page: refused with a message when `refused`; otherwise asks for the file
// (`extension` appended unless the name ends in it; an existing file only after a question), writes
// it atomically through `write`, beeps on success and says so when the file is incomplete. True when
// a complete file was written.
bool RunViewExport(Workspace& ws, bool refused, const std::string& filter, std::string_view extension,
                   const std::function<ViewExportOutcome(files::ByteSink&)>& write);
inline constexpr std::string_view kPdfExportFilter = "Portable document format (*.pdf)|*.pdf";
inline constexpr std::string_view kSvgExportFilter = "Scalable vector graphics (*.svg)|*.svg";

} // namespace vl
