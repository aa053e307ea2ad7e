#pragma once
// Printing a drawing window at a scale and saving it as a bitmap: the commands every drawing window
// (plan, profile, extended profile) puts in its menus. The window hands over what differs: how to
// switch its page preview on and how to draw its page. The page setup (ws.pageSetup) gives paper
// and orientation; the window's drawing scale gives the size on paper.

#include <QString>
#include <functional>
#include <string>

#include "views/output/canvas.h"
#include "views/output/page_mapping.h"
#include "state/page_setup.h"

class QMainWindow;
class QMenu;
class QPainter;
class QPrinter;
class QWidget;

namespace vl {

struct Workspace;

// Sets the printer's paper (A4 or A3) and orientation from the page setup, measuring from the
// paper's corner. False when the printer refuses the paper; it then prints on its own paper.
bool ApplyPageSetup(QPrinter& printer, const PageSetup& setup);

// "Merilo": asks the drawing scale 1:N. True when a positive N was given (it is then in `scale`);
// a non-positive or non-numeric answer says "Merilo mora biti pozitivno!", Cancel says nothing.
bool AskDrawingScale(Workspace& ws, double& scale);

struct DrawingPrintJob {
    std::function<void()> showPagePreview;                 // page preview on, window redrawn
    std::function<PageFrame(Canvas& page)> drawPage;       // draws the page in screen twips
    // Between the two lines of the page-break question: a line break, or in the profile a line
    // break and an empty line.
    std::string questionBreak = "\r\n";
};

// Chooses the printer of one print (the printer dialog); false on Cancel. Tests write a PDF file.
using PrinterChooser = std::function<bool(QPrinter&)>;
PrinterChooser PrinterDialogChooser(QWidget* parent);

// "Natisni": page preview on, the printer chosen, paper and orientation from the page setup, the
// page drawn once into a recording; a drawing that reaches beyond the page asks whether to print
// anyway before anything goes to the printer. A drawing that fits its page ends with a beep. True
// when the page was printed.
bool PrintDrawing(Workspace& ws, const PrinterChooser& choose, const DrawingPrintJob& job);

// How a print job ended.
enum class PrintEnd { Printed, NotPainted, NotWritten };

// Paints one print job: `paint` draws on a painter begun on `printer`. A print the printer dialog
// sends to a PDF file ("Print to File") is written aside: the printer fills a temporary file in the
// target's folder, which is checked to be a whole PDF file (a printer that meets a full disc or a
// file-size limit half way may report nothing) and only then renamed over the target, so the file
// under the chosen name is whole or as it was. NotPainted: the painter could not begin or end;
// NotWritten: the file could not be written whole. The printer names the target again afterwards.
PrintEnd PaintPrintJob(QPrinter& printer, const std::function<void(QPainter&)>& paint);

// Where a print command ends, after its job: a print written to a file ("Print to File") has
// written that file over, and a loaded object whose project file it was carries the unsaved mark; a
// file that could not be written is reported with the exporters' message and marks nothing. Every
// print command calls this (its own message covers NotPainted).
void NotePrintedToFile(Workspace& ws, const QPrinter& printer, PrintEnd end);

// The bitmap name rule: ".bmp" is appended unless the name already ends in it (letter case counts).
std::string BitmapFileName(const std::string& chosen);

// "Raster bitmap (.BMP)": saves what `client` shows as a BMP file of its size, written atomically.
// `hideFurniture(true)` hides the window's status bar and separator before the capture, `false`
// shows them again. True when a file was written.
bool ExportBitmap(Workspace& ws, QWidget* client, const std::function<void(bool hide)>& hideFurniture);

// Shows the page-setup window (loaded at start-up and kept) modeless.
void ShowPageSetupWindow();

// The drawing windows' menu items for these commands, added to the window's "Okno" menu (made
// when the window has none yet) and to its "Izvozi sliko" menu (inside "Okno" when made here): "Nastavitev strani"
// (`mnuprintrobovi`), "Merilo" (`mnuprintsetup`), "Natisni" (`mnuprint`) and "Raster bitmap
// (.BMP)" (`mnuexpbmp`). Each item calls the given function; an item the window already lists is
// taken over in its place.
struct DrawingPrintMenus {
    std::function<void()> pageSetup, scale, print, bitmap;
};
void AddDrawingPrintMenus(QMainWindow& window, const DrawingPrintMenus& menus);

} // namespace vl
