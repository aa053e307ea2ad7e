#pragma once
// The graphic-settings window `barve` ("Grafične nastavitve", F8). Its eight tabs edit the graphic
// settings (Workspace::graphics) directly: colours with the colour dialog and their ramps, sizes
// with the arrows and their ramps, the colouring modes, the passage model, the ruler, compass and
// drawing title. A preview at the bottom shows the edited component. The window has no cancel: every
// change holds at once; the drawing windows show it from their next repaint, and "OK" repaints them.

#include <QWidget>
#include <functional>
#include <string>

#include "core/workspace.h"
#include "graphics/previews.h"
#include "graphics/ui/qt_colour.h"
#include "platform/qt/window_host.h"

class QCheckBox;
class QFontDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabBar;

namespace vl {

struct FontChoice;

class BarvePreview;

class Barve : public QWidget, public ActivatedWindow {
    Q_OBJECT
  public:
    explicit Barve(Workspace& ws, QWidget* parent = nullptr);
    ~Barve() override;

    // ---- handlers ----
    void Form_Load(); // the default set ("Ponastavi" runs it again)
    void Form_Activate() override;
    void Form_Deactivate() override;
    // The angle, ruler and title boxes are left with the window, before the views redraw.
    void TakeBoxBeingTyped() override { LeaveFocusedBox(this); }
    void strip_Click();
    void barvabox_Click();
    void barvabox2_Click();
    void bnacin_Click(int k);
    void snacin_Click(int k);
    void UpDown_Change();
    void Checkmod_Click();
    void Checkmod2_Click();
    void obrobacheck_Click();
    void obrobabox2_Click();
    void presek_Click(int k);
    void kotcheck_Click();
    void kotbox_LostFocus();
    void ravnilo_Click(int k);
    void kompas_Click(int k);
    void Text1_Validate();
    void UpDown2_Change();
    void ime_Change();
    void ime_LostFocus();
    void Check1_Click();
    void Command1_Click(); // "OK"
    void Command2_Click(); // "Ponastavi"
    void Command3_Click(); // "Pisava"
    void imebarva_Click(); // colour of the title (the font dialog has none)
    void uprofilload_Click();
    void uprofilsave_Click();
    // Shows the title text after the main window has copied the current object's name into it.
    Q_INVOKABLE void ShowTitle();
    // Rewrites the window's fixed texts for the letters mode in force (plain letters or diacritics).
    Q_INVOKABLE void ApplyLetters();

    // The key of the selected tab ("Fiksna tocka", "Tocke", ... "Ozadje").
    std::string SelectedKey() const;
    // Replays what the preview area shows now onto `c`.
    void ReplayPreview(Canvas& c) const;
    void SelectTab(const std::string& key);

    // ---- controls ----
    QTabBar* strip = nullptr;
    QFrame* stripBody = nullptr;
    QGroupBox *Frameb = nullptr, *Frames = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    ColourButton *barvabox = nullptr, *barvabox2 = nullptr;
    QRadioButton* bnacin[7] = {};
    QRadioButton* snacin[7] = {};
    QLineEdit* velikostbox = nullptr;
    QSpinBox* UpDown = nullptr;
    // "Prostori"
    QCheckBox *Checkmod = nullptr, *Checkmod2 = nullptr, *obrobacheck = nullptr, *kotcheck = nullptr;
    QLabel *Label10 = nullptr, *Label6 = nullptr, *Label8 = nullptr;
    ColourButton* obrobabox2 = nullptr;
    QWidget* Frame1 = nullptr;
    QRadioButton* presek[3] = {};
    QLineEdit* kotbox = nullptr;
    QSpinBox* UpDown1 = nullptr;
    // "Infrastruktura"
    QGroupBox *Frame2 = nullptr, *Frame3 = nullptr;
    QRadioButton* ravnilo[3] = {};
    QRadioButton* kompas[4] = {};
    QLabel* Label17 = nullptr;
    QLineEdit* Text1 = nullptr;
    QSpinBox* UpDown2 = nullptr;
    QLabel *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr;
    QLineEdit* ime = nullptr;
    QPushButton* Command3 = nullptr;
    ColourButton* imebarva = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr;
    // Buttons and preview
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *uprofilload = nullptr, *uprofilsave = nullptr;
    BarvePreview* pikado = nullptr;

    // The colour and font dialogs; tests replace them. The font dialog returns the font it held
    // when cancelled.
    ColourChooser chooseColour = ChooseColourWithDialog;
    std::function<FontChoice(QWidget*, const FontChoice&)> chooseFont;

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void ShowSize(double size);
    void ShowModelControls();
    void ShowInfraControls();
    void ApplyBackground();
    // "OK": the open drawing windows draw their pictures anew, so the background and every other
    // change show at once rather than at the next pan or zoom.
    void RedrawOpenViews();
    void ClearPreview();
    void PreviewModel();
    void PreviewRuler(int rulertype, int compasstype);
    void PreviewSize();
    void PreviewMisclosure();
    void SetChecked(QCheckBox* box, bool on); // as the program sets a box: its handler runs on a change
    Rgb Edited(ColourButton* b) const;

    Workspace& ws_;
    bool settingTitle_ = false; // the title box is being filled by the program
    bool loading_ = false;
};

} // namespace vl
