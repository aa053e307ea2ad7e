#include "views/plan/plan_export.h"

#include <functional>

#include "core/files/output_sink.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "exchange/export_file.h"
#include "graphics/graphic_settings.h"
#include "platform/prompter.h"
#include "views/output/page_mapping.h"
#include "views/output/pdf_canvas.h"
#include "views/output/pdf_document.h"
#include "views/output/pdf_furniture.h"
#include "views/output/svg_canvas.h"
#include "views/output/svg_furniture.h"
#include "views/plan/plan_renderer.h"
#include "views/plan/plan_style.h"

namespace vl {

namespace {

bool Refused(const Workspace& ws, const PlanViewState& view) {
    return !(view.zoom > 0) || !(view.scale > 0) || !(ws.settings.unitfactor > 0);
}

// The view as exported: the page preview on, the whole drawing (not the fast form of a drag).
PlanViewState PageView(const PlanViewState& shown) {
    PlanViewState view = shown;
    view.checks.podrocje = true;
    view.moving = 0;
    return view;
}

// Screen twips to the page through the one page mapping.
DeviceTransform PageTransform(const Workspace& ws, const PlanViewState& view, PageUnit unit) {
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

std::string PlanTitle(const Workspace& ws) {
    const int cur = ws.store.currentobject;
    const std::string name = cur >= 1 && cur <= ws.store.objectcount() ? ws.store.object(cur).objectname : "";
    return DrawingTitle(ws.graphics, name, ViewKind::Plan);
}

using Writer = std::function<PlanExportOutcome(const Workspace&, const PlanViewState&, PlanScene&, files::ByteSink&)>;

bool RunExport(Workspace& ws, PlanViewState& view, PlanScene& scene, const std::string& filter,
               std::string_view extension, const Writer& write) {
    view.checks.podrocje = true;
    if (Refused(ws, view)) {
        if (ws.prompter)
            ws.prompter->MessageBox("Izvoz slike ni mogo" + ws.letters.letterch +
                                    ": merilo, zoom in faktor enote morajo biti ve" + ws.letters.letterch +
                                    "ji od 0.");
        return false;
    }
    const auto target = exchange::AskExportTarget(ws, filter, [extension](const std::string& path, int) {
        return exchange::WithExtension(path, extension, {extension});
    });
    if (!target) return false;
    PlanExportOutcome outcome;
    const bool ok = exchange::WriteExportFile(
        ws, target->path,
        [&](files::ByteSink& out) {
            outcome = write(ws, view, scene, out);
            return outcome.written && !outcome.refused;
        },
        false);
    if (!ok) return false;
    if (!outcome.complete) {
        if (ws.prompter)
            ws.prompter->MessageBox("Datoteka " + target->path + " je zapisana, vendar nepopolna: nekaterih " +
                                    "elementov risbe ni bilo mogo" + ws.letters.letterch + "e postaviti na stran.");
        return false;
    }
    exchange::ExportDone(ws);
    return true;
}

} // namespace

namespace {

// Each writer gets the view as exported and fills in the outcome.
using PageWriter = void (*)(const Workspace&, const PlanViewState&, PlanScene&, files::ByteSink&, PlanExportOutcome&);

PlanExportOutcome WritePage(const Workspace& ws, const PlanViewState& shown, PlanScene& scene, files::ByteSink& out,
                            PageWriter write) {
    PlanExportOutcome result;
    if (Refused(ws, shown))
        result.refused = true;
    else
        write(ws, PageView(shown), scene, out, result);
    return result;
}

void PdfPage(const Workspace& ws, const PlanViewState& view, PlanScene& scene, files::ByteSink& out,
             PlanExportOutcome& result) {
    const GraphicSettings& gs = ws.graphics;
    const PageSetup& setup = ws.pageSetup;
    const PdfPageSize page = PdfPageFor(setup.a3, setup.landscape);
    const double H = page.height;

    PdfTemplate tpl{ws.pdf1, ws.pdf2};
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

    // Title, ruler and compass as one piece.
    std::string furniture;
    const Rgb infra = PaintColour(gs, gs.infracolor);
    if (view.checks.ime)
        AppendPdfTitle(furniture, H, PlanTitle(ws), gs.titlefont.size, PaintColour(gs, gs.titlefont.colour));
    if (view.checks.ravnilo &&
        !AppendPdfRuler(furniture, H, gs.rulertype == 2 ? 2 : 1, gs.RulerSegments(), view.rulerlength, view.scale,
                        ws.settings.unitfactor, ws.settings.unitname, infra))
        result.complete = false;
    if (view.checks.kompas) AppendPdfCompass(furniture, H, gs.compasstype, view.obrat, infra);
    if (!furniture.empty()) doc.content().Write(furniture);

    // The drawing, over the furniture.
    {
        PdfWallOptions walls;
        walls.filled = gs.modelfilled != 0;
        walls.outline = gs.modeloutline == 1;
        walls.outlineColour = PaintColour(gs, gs.modeloutlinecolor);
        walls.dashed = gs.modellinestyle != 0;
        PdfCanvas canvas(doc.content(), PageTransform(ws, view, PageUnit::PdfPoints), H, walls);
        NullCanvas window;
        DrawPlanView(ws, view, scene, window, &canvas, nullptr, PdfPageRules());
        canvas.Flush();
        if (!canvas.complete()) result.complete = false;
    }
    result.written = doc.Finish();
}

void SvgPage(const Workspace& ws, const PlanViewState& view, PlanScene& scene, files::ByteSink& out,
             PlanExportOutcome& result) {
    const GraphicSettings& gs = ws.graphics;
    const PageSetup& setup = ws.pageSetup;
    const double mmPerTwip = PaperMmPerTwip(view.zoom, view.scale, ws.settings.unitfactor);
    const double tppx = view.tppx > 0 ? view.tppx : 1, tppy = view.tppy > 0 ? view.tppy : 1;

    std::string head;
    AppendSvgHead(head, setup.WidthMm(), setup.HeightMm(), setup.WidthMm() / mmPerTwip / tppx,
                  setup.HeightMm() / mmPerTwip / tppy);
    double offset = 0;
    const Rgb infra = PaintColour(gs, gs.infracolor);
    if (view.checks.ime)
        AppendSvgTitle(head, offset, PlanTitle(ws), gs.titlefont.size, PaintColour(gs, gs.titlefont.colour));
    if (view.checks.ravnilo &&
        !AppendSvgRuler(head, offset, gs.rulertype == 2 ? 2 : 1, gs.RulerSegments(), view.rulerlength, view.scale,
                        ws.settings.unitfactor, ws.settings.unitname, gs.labelsizes[0], infra))
        result.complete = false;
    if (view.checks.kompas) AppendSvgCompass(head, offset, gs.compasstype, view.obrat, infra);
    out.Write(head);
    {
        DeviceTransform toMm = PageTransform(ws, view, PageUnit::PaperMm);
        // Stroke widths: half a millimetre per pixel of leg width; the page pass gives them in
        // 600-dpi printer pixels (2.4 twips each).
        toMm.penScale = tppx / 4.8;
        SvgCanvas canvas(out, toMm);
        NullCanvas window;
        DrawPlanView(ws, view, scene, window, &canvas, nullptr, SvgPageRules());
        canvas.Flush();
        if (!canvas.complete()) result.complete = false;
    }
    out.Write(kSvgTail);
    result.written = out.ok();
}

} // namespace

PlanExportOutcome WritePlanPdf(const Workspace& ws, const PlanViewState& view, PlanScene& scene,
                               files::ByteSink& out) {
    return WritePage(ws, view, scene, out, PdfPage);
}

PlanExportOutcome WritePlanSvg(const Workspace& ws, const PlanViewState& view, PlanScene& scene,
                               files::ByteSink& out) {
    return WritePage(ws, view, scene, out, SvgPage);
}

bool ExportPlanPdf(Workspace& ws, PlanViewState& view, PlanScene& scene) {
    return RunExport(ws, view, scene, "Portable document format (*.pdf)|*.pdf", ".pdf", WritePlanPdf);
}

bool ExportPlanSvg(Workspace& ws, PlanViewState& view, PlanScene& scene) {
    return RunExport(ws, view, scene, "Scalable vector graphics (*.svg)|*.svg", ".svg", WritePlanSvg);
}

} // namespace vl
