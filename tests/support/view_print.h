#pragma once
// Window-test helpers shared by the drawing windows' tests (Qt side only): a workspace with the
// sample survey opened, and a view printed through QPrinter into a one-page A4 PDF file.

#include <QImage>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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

// A word of a PDF page as pdftotext -bbox (poppler-utils) reads it: its text and the top-left corner
// of its box in millimetres from the page's corner.
struct PageWord {
    QString text;
    double xMm = 0, yMm = 0;
};
// The words of `pdf` in reading order; empty when pdftotext fails.
inline std::vector<PageWord> PageWords(const QString& pdf) {
    QProcess bbox;
    bbox.start("pdftotext", {"-bbox", pdf, "-"});
    if (!bbox.waitForFinished(30000) || bbox.exitCode() != 0) return {};
    const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
    static const QRegularExpression word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>");
    std::vector<PageWord> words;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        words.push_back({w.captured(3), w.captured(1).toDouble() * 25.4 / 72, w.captured(2).toDouble() * 25.4 / 72});
    }
    return words;
}
// The words on the line of the first word `text` (tops within half a millimetre of its top), left
// to right; empty when no word reads `text`.
inline std::vector<PageWord> LineOfWord(const std::vector<PageWord>& words, const QString& text) {
    std::vector<PageWord> line;
    for (const PageWord& w : words) {
        if (w.text != text) continue;
        for (const PageWord& o : words)
            if (std::abs(o.yMm - w.yMm) < 0.5) line.push_back(o);
        std::sort(line.begin(), line.end(), [](const PageWord& a, const PageWord& b) { return a.xMm < b.xMm; });
        break;
    }
    return line;
}
inline QStringList Texts(const std::vector<PageWord>& words) {
    QStringList t;
    for (const PageWord& w : words) t << w.text;
    return t;
}

} // namespace vl::testing
