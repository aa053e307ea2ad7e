#pragma once
// The listing print dialog `psetup` ("Votlinarji - Tiskanje") and the listing's printer. The entry
// windows' "Natisni tabelo" writes its name into the dialog's caller tag (ws.listingPrint.tag) and
// shows it; "Natisni" prints the caller's listing through QPrinter, "Prekliči" goes back. Either way
// the caller is shown again and the dialog hides. The options stay for the run.

#include <QWidget>
#include <functional>
#include <string>

#include "platform/qt/window_host.h"
#include "views/output/listing.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPrinter;
class QPushButton;

namespace vl {

struct Workspace;

// Prints a listing with `p`, a painter begun on `printer` (paper, orientation and output already
// chosen), as one document.
void PrintListingOn(QPainter& p, QPrinter& printer, const ListingOptions& options, double widthMm,
                    const ListingHeader& header, const ListingGrid& grid, const ListingPoints* points,
                    const text::Letters& letters);

class Psetup : public QWidget, public ActivatedWindow {
    Q_OBJECT
  public:
    // `window` finds a loaded window of the program by name ("vnos", "vnostock"), `show` shows one.
    Psetup(Workspace& ws, std::function<QWidget*(const std::string&)> window,
           std::function<bool(const std::string&)> show, QWidget* parent = nullptr);

    void Form_Activate() override;
    void Command1_Click(); // "Natisni"
    void Command2_Click(); // "Prekliči"

    // Chooses the printer of one print (the printer dialog); false when the user cancels. Tests put
    // a PDF file in its place.
    std::function<bool(QPrinter&)> choosePrinter;

    QLineEdit* Text1 = nullptr;
    QCheckBox *glava = nullptr, *koordinate = nullptr, *tocki = nullptr, *ldgd = nullptr, *ldgd2 = nullptr,
              *opombe = nullptr, *opbreak = nullptr, *noga = nullptr;
    QLabel *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ReadOptions();
    void ReturnToCaller();
    void PlaceRows(bool shotCaller);

    Workspace& ws_;
    std::function<QWidget*(const std::string&)> window_;
    std::function<bool(const std::string&)> show_;
    std::vector<std::pair<QCheckBox*, QLabel*>> rows_;
};

} // namespace vl
