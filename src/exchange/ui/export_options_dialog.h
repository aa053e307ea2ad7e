#pragma once
// The export-options dialog `izvozi` ("Izvoz"): one set of controls for the six exports that ask
// before they write; each showing lays the dialog out for the kind in ws.mail.izvozi. The dialog
// computes nothing: OK copies what the controls hold into an ExportOptions value, which the
// exporter's second run reads (core: exchange/export_options.h).
//
// RunExportRequest is the whole two-run request as an exporter's menu handler runs it.

#include <QDialog>
#include <functional>
#include <vector>

#include "exchange/export_options.h"
#include "platform/qt/window_host.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vl {

struct Workspace;

class Izvozi : public QDialog, public ActivatedWindow {
    Q_OBJECT
  public:
    explicit Izvozi(Workspace& ws, QWidget* parent = nullptr);

    // Lays the dialog out for the kind in ws.mail.izvozi (an unknown kind shows only the buttons).
    // It runs once per showing, not at every return of the focus, so that switching to another
    // window and back never undoes a choice the user has made.
    void Form_Activate() override;
    void Command1_Click(); // OK
    void Command2_Click(); // Prekliči
    void Label1_Click(int i);
    void Label4_Click(int i);

    // What the controls hold now, as the exporter reads it.
    exchange::ExportOptions Options() const;

    QLabel *Label2 = nullptr, *Label3 = nullptr, *Label5 = nullptr;
    QLabel *Label14 = nullptr, *Label16 = nullptr, *Label17 = nullptr;
    QLabel *Label19 = nullptr, *Label20 = nullptr;
    QRadioButton* Option1[3] = {};
    QLabel* Label1[3] = {};
    QWidget* Frame1 = nullptr;
    QRadioButton* Option2[2] = {};
    QLabel* Label4[2] = {};
    QRadioButton* Option3[2] = {};
    // Check1 .. Check11 at their numbers (index 0 unused) and the labels beside them:
    // Check1..4 -> Label6..9, Check5 -> Label10, Check6 -> Label11, Check7 -> Label12,
    // Check8 -> Label13, Check9 -> Label15, Check10 -> Label17, Check11 -> Label18.
    QCheckBox* Check[12] = {};
    QLabel* CheckLabel[12] = {};
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPlainTextEdit* Text4 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void HideAll();
    Workspace& ws_;
    std::string noteStore_; // the packing note, as loaded
    std::vector<QWidget*> controls_;
};

// An exporter's menu handler: the export request of `kind`. The first run shows the dialog
// modally (`answer`, when given, answers it instead: tests click through it), hands the answer on
// and shows `mainWindow`, whose activation makes the second run; the second run calls `write` with
// the options chosen at OK. A run that finds another kind or a cancelled request does nothing more.
void RunExportRequest(Workspace& ws, exchange::ExportKind kind, QWidget* mainWindow,
                      const std::function<void(const exchange::ExportOptions&)>& write,
                      const std::function<void(Izvozi&)>& answer = {});

} // namespace vl
