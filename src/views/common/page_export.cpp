/*
 * Writes a view as a one-page PDF or SVG and runs the export command around it. RunViewExport asks
 * for the target and calls a writer, which puts out the furniture and then lets the view's
 * callback draw on a page canvas. The writers report through ViewExportOutcome, where a lost
 * element and a failed write are kept apart: the first leaves a file with a warning, the second
 * makes the export fail.
 */
#include "views/common/page_export.h"

#include "core/files/output_sink.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "exchange/export_file.h"
#include "state/graphic_settings.h"
#include "platform/prompter.h"
#include "views/output/pdf_document.h"
#include "views/output/pdf_furniture.h"
#include "views/output/svg_canvas.h"
#include "views/output/svg_furniture.h"
#include "views/plan/plan_style.h"

namespace vl {

// The negated comparisons also refuse NaN, which a plain test for values up to 0 would let
// through.
bool ViewExportRefused(double zoom, double scale, double unitfactor) {
    return !(zoom > 0) || !(scale > 0) || !(unitfactor > 0);
}

ViewExportOutcome WriteViewPdf(const Workspace& ws, const FurnitureChoice& f, const DeviceTransform& toPoints,
                               PdfViewForms forms, files::ByteSink& out, const PageDrawing& draw) {
    ViewExportOutcome result;
    const GraphicSettings& gs = ws.graphics;
    const PageSetup& setup = ws.pageSetup;
    const PdfPageSize page = PdfPageFor(setup.a3, setup.landscape);
    const double H = page.height;

    PdfTemplate tpl{ws.pdf1, ws.pdf2};
    // If either part is missing both are replaced, so the two parts come from the same template.
    if (tpl.pdf1.empty() || tpl.pdf2.empty()) tpl = BuildPdfTemplate();
    PdfDocumentWriter doc(out, tpl, page);

    // Beneath everything: the millimetre grid, one line at a time.
    if (setup.grid == PageSetup::GridMarks::Mesh) {
        files::ChunkBuffer grid(doc.content());
        AppendPdfMillimetreGrid(setup.WidthMm(), setup.HeightMm(), text::NumericValue(setup.meshStep),
                                [&](const std::string& line) {
                                    grid.text += line;
                                    grid.Pass();
                                });
    }

    // Title, ruler and the compass or the view direction as one piece.
    std::string furniture;
    const Rgb infra = PaintColour(gs, gs.infracolor);
    if (f.title)
        AppendPdfTitle(furniture, H, f.titleText, gs.titlefont.size, PaintColour(gs, gs.titlefont.colour));
    // Any ruler type other than 2 is drawn as type 1. A ruler that cannot be placed only marks the
    // result incomplete; the export goes on.
    if (f.ruler && !AppendPdfRuler(furniture, H, gs.rulertype == 2 ? 2 : 1, gs.RulerSegments(), f.rulerlength,
                                   f.scale, ws.settings.unitfactor, ws.settings.unitname, infra))
        result.complete = false;
    if (f.indicator == FurnitureChoice::Indicator::Compass)
        AppendPdfCompass(furniture, H, gs.compasstype, f.obrat, infra);
    if (f.indicator == FurnitureChoice::Indicator::ViewDirection)
        AppendPdfViewDirection(furniture, H, f.obrat, f.tilt, infra);
    if (!furniture.empty()) doc.content().Write(furniture);

    // The drawing, over the furniture.
    {
        PdfWallOptions walls;
        walls.filled = gs.modelfilled != 0;
        walls.outline = gs.modeloutline == 1;
        walls.outlineColour = PaintColour(gs, gs.modeloutlinecolor);
        walls.dashed = gs.modellinestyle != 0;
        // The canvas writes into the document's content, so it lives in its own block and is
        // flushed before Finish ends the document.
        PdfCanvas canvas(doc.content(), toPoints, H, walls, forms);
        draw(canvas);
        canvas.Flush();
        // The flag is only ever lowered here, so a complete drawing does not hide a ruler that
        // failed earlier.
        if (!canvas.complete()) result.complete = false;
    }
    result.written = doc.Finish();
    return result;
}

// The transform is taken by value because its pen scale is set here, without touching the caller's
// copy.
ViewExportOutcome WriteViewSvg(const Workspace& ws, const FurnitureChoice& f, DeviceTransform toMm,
                               double mmPerTwip, double tppx, double tppy, files::ByteSink& out,
                               const PageDrawing& draw) {
    ViewExportOutcome result;
    const GraphicSettings& gs = ws.graphics;
    const PageSetup& setup = ws.pageSetup;
    // A twips-per-pixel value that is zero, negative or NaN becomes 1, since the size below is
    // divided by it. mmPerTwip has no such fallback and must be positive.
    if (!(tppx > 0)) tppx = 1;
    if (!(tppy > 0)) tppy = 1;

    std::string head;
    // Page size in pixels is millimetres to twips to pixels: 300 mm at 0.02 mm per twip is 15000
    // twips, or 1000 pixels at 15 twips each.
    AppendSvgHead(head, setup.WidthMm(), setup.HeightMm(), setup.WidthMm() / mmPerTwip / tppx,
                  setup.HeightMm() / mmPerTwip / tppy);
    double offset = 0;
    const Rgb infra = PaintColour(gs, gs.infracolor);
    if (f.title)
        AppendSvgTitle(head, offset, f.titleText, gs.titlefont.size, PaintColour(gs, gs.titlefont.colour));
    if (f.ruler && !AppendSvgRuler(head, offset, gs.rulertype == 2 ? 2 : 1, gs.RulerSegments(), f.rulerlength,
                                   f.scale, ws.settings.unitfactor, ws.settings.unitname, gs.labelsizes[0], infra))
        result.complete = false;
    if (f.indicator == FurnitureChoice::Indicator::Compass)
        AppendSvgCompass(head, offset, gs.compasstype, f.obrat, infra);
    if (f.indicator == FurnitureChoice::Indicator::ViewDirection)
        AppendSvgViewDirection(head, offset, f.obrat, f.tilt, gs.labelsizes[0], infra);
    out.Write(head);
    {
        // Stroke widths: half a millimetre per pixel of leg width; the page passes give them in
        // 600-dpi printer pixels (2.4 twips each).
        toMm.penScale = tppx / 4.8;
        // The pen scale has to be set before the canvas receives the transform. At 15 twips per
        // pixel it is 15 / 4.8 = 3.125.
        SvgCanvas canvas(out, toMm);
        draw(canvas);
        canvas.Flush();
        if (!canvas.complete()) result.complete = false;
    }
    out.Write(kSvgTail);
    // Asked after the tail, so the answer covers the whole document.
    result.written = out.ok();
    return result;
}

bool RunViewExport(Workspace& ws, bool refused, const std::string& filter, std::string_view extension,
                   const std::function<ViewExportOutcome(files::ByteSink&)>& write) {
    // Refusal comes before the file question, so no name is asked for an export that cannot be
    // made. Without a prompter the message is skipped but the result is the same.
    if (refused) {
        if (ws.prompter)
            ws.prompter->MessageBox("Izvoz slike ni mogo" + ws.letters.letterch +
                                    ": merilo, zoom in faktor enote morajo biti ve" + ws.letters.letterch +
                                    "ji od 0.");
        return false;
    }
    const auto target = exchange::AskExportTarget(
        ws, filter,
        [extension](const std::string& path, int) { return exchange::WithExtension(path, extension, {extension}); },
        "Datoteka");
    // No target ends the command quietly, with no message from here.
    if (!target) return false;
    // Declared outside the callback because the completeness flag is still needed after the file
    // has been written.
    ViewExportOutcome outcome;
    const bool ok = exchange::WriteExportFile(
        ws, target->path,
        [&](files::ByteSink& out) {
            outcome = write(out);
            // Completeness is left out on purpose: an incomplete drawing still counts as a written
            // file, and is reported below.
            return outcome.written && !outcome.refused;
        },
        false);
    if (!ok) return false;
    if (!outcome.complete) {
        if (ws.prompter)
            ws.prompter->MessageBox("Datoteka " + target->path + " je zapisana, vendar nepopolna: nekaterih " +
                                    "elementov risbe ni bilo mogo" + ws.letters.letterch + "e postaviti na stran.");
        // The file stays on disk, yet the caller gets false, as true is kept for a complete one.
        return false;
    }
    exchange::ExportDone(ws);
    return true;
}

} // namespace vl
