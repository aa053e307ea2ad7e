#pragma once
// Window-test helpers shared by the drawing windows' tests (Qt side only): a workspace with the
// sample survey opened, and a view printed through QPrinter into a one-page A4 PDF file.

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <functional>

#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "views/output/page_mapping.h"
#include "views/output/ui/qpainter_canvas.h"
#include "views/plan/plan_renderer.h"

namespace vl::testing {

struct SampleEnv {
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore settings;
    SampleEnv() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        ObjOpen(ws, VOTLINARJI_SOURCE_DIR "/examples/sample.kvx");
    }
};

// Prints the view onto an A4 portrait page (the whole sheet) in `pdf`: `draw` gets the page canvas
// (screen twips mapped to printer pixels) and the frame it maps with.
template <class Draw>
void PrintViewToPdf(const QString& pdf, const Workspace& ws, const PlanViewState& view, Draw draw) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);
    QPainter p(&printer);
    const PageFrame f = PrintPageFrame(ws, view, printer.resolution());
    QPainterCanvas page(p, PageMapping(f, PageUnit::PrinterPixels));
    draw(page);
}

// A printer "chosen" for one print: it writes a PDF file instead of asking the printer dialog.
inline std::function<bool(QPrinter&)> ToPdf(const QString& path) {
    return [path](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
}

// The first page of `pdf` rendered at 10 pixels per millimetre (pdftoppm, poppler-utils) into
// `pngBase`.png; a null picture when that fails.
inline QImage RenderPageAt10PerMm(const QString& pdf, const QString& pngBase) {
    QProcess ppm;
    ppm.start("pdftoppm", {"-r", "254", "-png", "-singlefile", pdf, pngBase});
    if (!ppm.waitForFinished(30000) || ppm.exitCode() != 0) return {};
    return QImage(pngBase + ".png");
}

// The dark run across the row `rowMm` millimetres from the top, within the first `withinMm`
// millimetres: its start and length in millimetres (at 10 pixels per millimetre). False when the row
// holds nothing dark (grey below `darkBelow`).
inline bool DarkRunMm(const QImage& img, double rowMm, double withinMm, double& startMm, double& lengthMm,
                      int darkBelow = 128) {
    const int row = static_cast<int>(rowMm * 10);
    int first = -1, last = -1;
    for (int x = 0; x < static_cast<int>(withinMm * 10) && x < img.width(); ++x) {
        if (qGray(img.pixel(x, row)) < darkBelow) {
            if (first < 0) first = x;
            last = x;
        }
    }
    if (first < 0) return false;
    startMm = first / 10.0;
    lengthMm = (last - first + 1) / 10.0;
    return true;
}

} // namespace vl::testing
