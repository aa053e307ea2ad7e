#pragma once
// The dialog `html` ("Izvoz v HTML"): the applet's size, the model's scale and whether only the legs
// are exported; OK writes the OBJ model and the HTML page (core: exchange/html_export.h).

#include <QDialog>

#include "exchange/html_export.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vl {

struct Workspace;

class Html : public QDialog {
    Q_OBJECT
  public:
    explicit Html(Workspace& ws, QWidget* parent = nullptr);

    void Command1_Click(); // OK: the export; the dialog closes whatever its outcome
    void Command2_Click(); // Prekliči
    void Text3_Change();

    exchange::HtmlValues Values() const;

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPlainTextEdit* Text4 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

  protected:
    // The dialog sees every key before its controls: Ctrl+C copies the note's selection.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Workspace& ws_;
};

} // namespace vl
