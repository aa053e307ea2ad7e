#pragma once
// The page-setup window `robovi` ("Votlinarji - Nastavitev strani"): edits the one page setup of
// the program (ws.pageSetup) — paper, orientation, drawing area and grid marks — that printing,
// the page preview, the grid marks and the PDF and SVG exports read. Loaded hidden at start-up and
// kept for the run; closing it only hides it. Leaving it asks the drawing windows to redraw.

#include <QWidget>

#include "platform/qt/window_host.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace vl {

struct Workspace;

class Robovi : public QWidget, public ActivatedWindow {
    Q_OBJECT
  public:
    explicit Robovi(Workspace& ws, QWidget* parent = nullptr);

    void Form_Activate() override;
    void Form_Deactivate() override;
    void Command2_Click(); // "Ponastavi"
    // The captions in the letters in force: plain, or restored with diacritics. The main window calls
    // it when confirmed program settings switch the mode.
    Q_INVOKABLE void ApplyLetters();

    QRadioButton *Option1[2] = {}, *Option2[2] = {};       // orientation, paper
    QRadioButton *Option6 = nullptr, *Option7 = nullptr, *Option8 = nullptr; // grid marks
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QSlider *sldh1 = nullptr, *sldh2 = nullptr, *sldv1 = nullptr, *sldv2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    QWidget* preview = nullptr;

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void SyncFromSetup(); // controls from ws.pageSetup
    void PageChanged();   // a control changed the page: the views are asked to reload, the controls follow
    void LeaveSteps();

    Workspace& ws_;
    bool syncing_ = false;
};

} // namespace vl
