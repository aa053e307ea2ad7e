#include "views/output/ui/print_view.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "core/files/file_io.h"
#include "core/files/output_sink.h"
#include "core/files/project_commands.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "exchange/export_file.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "platform/qt/window_host.h"
#include "services/messages.h"
#include "views/output/grid_marks.h"
#include "views/output/pdf_whole.h"
#include "views/output/recording_canvas.h"
#include "views/output/ui/qpainter_canvas.h"

namespace vl {

bool ApplyPageSetup(QPrinter& printer, const PageSetup& setup) {
    printer.setFullPage(true); // paper millimetres count from the sheet's corner
    const bool paper = printer.setPageSize(QPageSize(setup.a3 ? QPageSize::A3 : QPageSize::A4));
    printer.setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return paper;
}

bool AskDrawingScale(Workspace& ws, double& scale) {
    const std::string answer =
        AskInput(ws, "Merilo", "Dolo" + ws.letters.letterch + "i merilo   1:", text::PlainNumber(scale));
    if (answer.empty()) return false;
    const double n = text::NumericValue(answer);
    if (!(n > 0)) {
        ShowMessage(ws, "Merilo", "Merilo mora biti pozitivno!", kOkOnly);
        return false;
    }
    // A scale too large to be held draws nothing at any size.
    if (!std::isfinite(n)) {
        ShowMessage(ws, "Merilo", "Merilo je preveliko!", kOkOnly);
        return false;
    }
    scale = n;
    return true;
}

PrinterChooser PrinterDialogChooser(QWidget* parent) {
    return [parent](QPrinter& printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
}

namespace {

// The page as recorded for a print, knowing which of its strokes are the page's grid marks: they
// belong to the page and are cut at its edges (a cross's arm reaches past an edge), so they never
// make the drawing spread over the page.
class PrintedPage : public RecordingCanvas {
  public:
    bool PageGridMarks(PageGridMark kind, const PageSetup& setup, const GridFrame& frame) override {
        const std::size_t from = ops().size();
        DrawGridMarksOnPaper(*this, kind, setup, frame);
        marks_.push_back({from, ops().size()});
        return true;
    }
    bool IsMark(std::size_t op) const {
        for (const auto& [from, to] : marks_)
            if (op >= from && op < to) return true;
        return false;
    }

  private:
    std::vector<std::pair<std::size_t, std::size_t>> marks_;
};

// True when the drawing on a recorded page reaches beyond the page of the frame (screen twips,
// half a millimetre of tolerance).
bool SpillsOverPage(const PrintedPage& rec, const PageFrame& f) {
    const double mm = PaperMmPerTwip(f.zoom, f.scale, f.unitfactor);
    if (!(mm > 0)) return false;
    const double tol = 0.5 / mm;
    const double l = f.halfw - f.pagehalfw - tol, r = f.halfw + f.pagehalfw + tol;
    const double t = f.halfh - f.pagehalfh - tol, b = f.halfh + f.pagehalfh + tol;
    for (std::size_t i = 0; i < rec.ops().size(); ++i) {
        if (rec.IsMark(i)) continue;
        for (const CanvasPoint& p : rec.ops()[i].points)
            if (p.x < l || p.x > r || p.y < t || p.y > b) return true;
    }
    return false;
}

} // namespace

bool PrintDrawing(Workspace& ws, const PrinterChooser& choose, const DrawingPrintJob& job) {
    if (job.showPagePreview) job.showPagePreview();
    QPrinter printer(QPrinter::HighResolution);
    if (!choose || !choose(printer)) return false;
    // The page setup overrides what the dialog chose; a refused paper leaves the printer's own.
    ApplyPageSetup(printer, ws.pageSetup);

    PrintedPage page;
    PageFrame frame = job.drawPage(page);
    const bool spills = SpillsOverPage(page, frame);
    if (spills &&
        AskMessage(ws, "Tiskanje",
                   "Na" + ws.letters.letterch + "rt se je prelomil preko strani!" + job.questionBreak + "Ali naj bo vseeno natisnjen?",
                   kYesNo) != kAnswerYes)
        return false;
    const PrintEnd end = PaintPrintJob(printer, [&](QPainter& p) {
        frame.printerDpi = printer.resolution();
        QPainterCanvas canvas(p, PageMapping(frame, PageUnit::PrinterPixels));
        page.Replay(canvas);
    });
    if (end == PrintEnd::NotPainted) ShowMessage(ws, "Tiskanje", "Tiskanje ni uspelo.", kOkOnly);
    NotePrintedToFile(ws, printer, end);
    if (end != PrintEnd::Printed) return false;
    // A drawing that fits its page ends with the beep; one printed after the question does not.
    if (!spills && ws.prompter) ws.prompter->Beep();
    return true;
}

namespace {

bool PrintsToFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

bool Paint(QPrinter& printer, const std::function<void(QPainter&)>& paint) {
    QPainter p;
    if (!p.begin(&printer)) return false;
    paint(p);
    return p.end();
}

} // namespace

PrintEnd PaintPrintJob(QPrinter& printer, const std::function<void(QPainter&)>& paint) {
    if (!PrintsToFile(printer)) return Paint(printer, paint) ? PrintEnd::Printed : PrintEnd::NotPainted;
    const QString target = printer.outputFileName();
    // The export preamble's atomic write: its temporary file (beside the target, with the target's
    // permissions, refused for a read-only file) is filled by the printer, then synced and renamed.
    files::AtomicFileSink aside(target.toStdString());
    if (!aside.ok()) return PrintEnd::NotWritten;
    printer.setOutputFileName(QString::fromStdString(aside.temporaryPath()));
    const bool painted = Paint(printer, paint);
    printer.setOutputFileName(target);
    if (!painted) return PrintEnd::NotPainted; // the temporary file goes with `aside`
    // Qt's PDF writer does not report a failed write: what it left is read back and checked whole.
    const auto written = files::ReadWholeFile(aside.temporaryPath());
    if (!written || !IsWholePdf(*written) || !aside.Commit()) return PrintEnd::NotWritten;
    return PrintEnd::Printed;
}

void NotePrintedToFile(Workspace& ws, const QPrinter& printer, PrintEnd end) {
    if (!PrintsToFile(printer)) return;
    const std::string path = printer.outputFileName().toStdString();
    if (end == PrintEnd::Printed) NoteFileWritten(ws, path);
    if (end == PrintEnd::NotWritten) exchange::ExportFailed(ws, path);
}

std::string BitmapFileName(const std::string& chosen) {
    const std::string ext = ".bmp";
    if (chosen.size() >= ext.size() && chosen.compare(chosen.size() - ext.size(), ext.size(), ext) == 0)
        return chosen;
    return chosen + ext;
}

bool ExportBitmap(Workspace& ws, QWidget* client, const std::function<void(bool hide)>& hideFurniture) {
    if (!ws.fileDialogs || !client) return false;
    const FileDialogResult chosen = ws.fileDialogs->Save("Izvozi sliko", "Bitmap (*.bmp)|*.bmp", {});
    if (chosen.cancelled()) return false;
    const std::string path = BitmapFileName(chosen.paths.front());
    if (files::RegularFileSize(path) &&
        AskMessage(ws, "Datoteka", "Datoteka " + path + " " + ws.letters.letterzh + "e obstaja. Naj jo povozim?",
                   kOkCancel) == kAnswerCancel)
        return false;
    if (ws.prompter) ws.prompter->SetBusy(true);
    // The window's picture as it stands: grab() paints the widget into a pixmap at once, so no
    // event is served in the middle of the command.
    if (hideFurniture) hideFurniture(true);
    const QImage image = client->grab().toImage();
    if (hideFurniture) hideFurniture(false);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    std::string error;
    const bool ok = !image.isNull() && image.save(&buffer, "BMP") &&
                    files::WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &error);
    if (ws.prompter) ws.prompter->SetBusy(false);
    if (!ok) {
        ShowMessage(ws, "Datoteka", "Datoteke " + path + " ni mogo" + ws.letters.letterch + "e shraniti. " + error,
                    kOkOnly);
        return false;
    }
    NoteFileWritten(ws, path);
    if (ws.prompter) ws.prompter->Beep();
    return true;
}

namespace {

// The window's menu of that name or caption; made when there is none, inside `parent` when given.
QMenu* MenuNamed(QMainWindow& w, const char* name, const char* caption, QMenu* parent = nullptr) {
    if (auto* m = w.menuBar()->findChild<QMenu*>(QLatin1String(name))) return m;
    for (QAction* a : w.menuBar()->actions())
        if (a->menu() && a->text().remove(QLatin1Char('&')) == QString::fromUtf8(caption)) return a->menu();
    QMenu* m = parent ? parent->addMenu(QString::fromUtf8(caption)) : w.menuBar()->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QLatin1String(name));
    return m;
}

// A window that already lists the item (disabled until printing exists) keeps its place in the menu:
// the item is taken over, enabled and given this command instead of its old one.
void AddItem(QMainWindow& w, QMenu* menu, const char* name, const char* caption, const std::function<void()>& run) {
    if (!run) return;
    QAction* a = nullptr;
    for (QAction* found : w.findChildren<QAction*>(QLatin1String(name)))
        if (!a) a = found;
    if (a) {
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        a->setEnabled(true);
    } else {
        a = new QAction(QString::fromUtf8(caption), menu);
        a->setObjectName(QLatin1String(name));
        menu->addAction(a);
    }
    QObject::connect(a, &QAction::triggered, menu, [run] { run(); });
}

} // namespace

void ShowPageSetupWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("robovi")) {
            WindowHost::show(w);
            w->raise();
            return;
        }
}

void AddDrawingPrintMenus(QMainWindow& window, const DrawingPrintMenus& menus) {
    QMenu* okno = MenuNamed(window, "mnuokno", "Okno");
    AddItem(window, okno, "mnuprintrobovi", "Nastavitev strani", menus.pageSetup);
    AddItem(window, okno, "mnuprintsetup", "Merilo", menus.scale);
    QMenu* izvoz = MenuNamed(window, "mnuizvoz", "Izvozi sliko", okno); // before "Natisni"
    AddItem(window, okno, "mnuprint", "Natisni", menus.print);
    AddItem(window, izvoz, "mnuexpbmp", "Raster bitmap (.BMP)", menus.bitmap);
}

} // namespace vl
