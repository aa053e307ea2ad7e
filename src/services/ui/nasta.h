#pragma once
// The program-settings window `nasta` ("Osnovne nastavitve programa"): unit name and ratio,
// decimals, axis names, diacritics and the statistics rows. It edits copies; "OK" checks them,
// leaves "+" in the settings request and shows the main window, whose activation applies them
// (ApplyConfirmedSettingsFrom) and closes this window.

#include <QWidget>

#include "services/program_settings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vl {

struct Workspace;

class Nasta : public QWidget {
    Q_OBJECT
  public:
    // `mainWindow` is shown after a confirmation (may be null in tests).
    Nasta(Workspace& ws, QWidget* mainWindow, QWidget* parent = nullptr);

    // The entries as the main window reads them when it applies them.
    SettingsForm Form() const;

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr,
              *Frame6 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr;
    QLabel *labelrazm = nullptr, *labelraze = nullptr;
    QLineEdit *imeenote = nullptr, *razm = nullptr, *raze = nullptr, *vizmax = nullptr, *decim = nullptr;
    QLineEdit *os1 = nullptr, *os2 = nullptr, *os3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr;

    void Form_Load();
    void Check1_Click();
    void imeenote_Change();
    void imeenote_Validate();
    void razm_Change();
    void raze_Change();
    void decim_Change();
    void decim_LostFocus();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void RatioBoxChanged(QLineEdit* box);
    void FillRatioLabels(const std::string& suffix);
    Workspace& ws_;
    QWidget* main_;
};

// Applies the settings window's entries to the workspace and the settings store (the core part of
// serving a confirmed settings request). The main window adds its own captions and closes `nasta`.
void ApplyConfirmedSettingsFrom(Workspace& ws, const Nasta& nasta);

} // namespace vl
