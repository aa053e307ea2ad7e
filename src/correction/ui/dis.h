#pragma once
// The misclosure-move dialog `dis` ("Nesklenjenosti"): one row per misclosure of the current object
// (its station, the station to which the computation is to carry it, and the direction), and the
// object's extra shifts. It changes no data: OK, "Prekliči" and "Počisti premike" answer through
// request tags and the main window's dispatcher rebuilds the measures string from its rows
// (Workspace::mail.dis, copied there by every answer).
//
// The rows are a table, so any number of them is reachable; they are filled when the dialog opens
// and again only when the current object changes, so edits survive a look at another window.

#include <QWidget>
#include <functional>
#include <string>

#include "platform/qt/window_host.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace vl {

struct Workspace;

class Dis : public QWidget, public ActivatedWindow {
    Q_OBJECT
  public:
    // `caller`: "tloris", "profil", "iprofil", "main", or "" for the correction window.
    Dis(Workspace& ws, std::string caller, std::function<bool(const std::string&)> showWindow,
        QWidget* parent = nullptr);
    ~Dis() override;

    void Form_Activate() override;
    void Form_Return() override;
    void Command2_Click(); // OK
    void Command1_Click(); // Prekliči
    void Command3_Click(); // Počisti premike

    QLabel* imeobjekta = nullptr;
    QTableWidget* rows = nullptr; // columns: station, target, "po zanki naprej ..."
    QPlainTextEdit* Text2 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
    std::string caller;

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Fill();
    void CopyToMailbox();
    void TargetEdited(QTableWidgetItem* item);
    Workspace& ws_;
    std::function<bool(const std::string&)> showWindow_;
    std::string filledObject_; // code of the object the rows were filled from
    bool filling_ = false;
};

// The caller word of a window that opens the dialog, by the window's object name; "" for the
// correction window and any other.
std::string MisclosureDialogCaller(const std::string& windowName);
// The caller of an opening from `active` (the window active while the dialog is shown; null: none):
// "" while the correction window's opening is marked ("+"), else a view's word or "main".
std::string MisclosureDialogOpener(const Workspace& ws, const QWidget* active);

} // namespace vl
