#pragma once
// The extended-profile window ("Iztegnjeni profil", F3): shows the checked objects unrolled along
// their shots. Loading builds the model (views/extended/extended_model.h); the activation serves the
// request word and redraws when needed; leaving or closing the window writes the flips back into
// the shots' switch records. The picture is drawn into a back buffer through the QPainter canvas.

#include <QImage>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "views/common/ui/drawing_window.h"
#include "views/common/ui/extended_driver.h"
#include "platform/qt/window_host.h"
#include "views/common/view_navigation.h"
#include "views/plan/ui/tloris.h"
#include "views/extended/extended_model.h"
#include "views/extended/extended_renderer.h"
#include "views/output/ui/banded_canvas.h"
#include "views/output/ui/qpainter_canvas.h"

class QAction;
class QLabel;
class QPrinter;
class QTimer;

namespace vl {

struct Workspace;

class Iprofil : public QMainWindow, public ActivatedWindow, public ExtendedDriver, public DrawingWindow {
    Q_OBJECT
  public:
    // `host` shows the program's other windows (the same services the plan window gets).
    explicit Iprofil(Workspace& ws, QWidget* parent = nullptr, TlorisHost host = {});

    void Form_Load();
    void Form_Activate() override;
    // The user never left the window: served as a round trip, so that the selection, the object and
    // the menus stay as the user left them and their next key acts on them.
    void Form_Return() override;
    void Form_Deactivate() override;
    void Form_Unload();
    // An object has been closed in the main window: the status bar names no shot of it.
    void ForgetClosedShot();
    // Keys of the drawing area: key is a Qt key code, mask 1 Shift, 2 Ctrl, 4 Alt.
    void Form_KeyDown(int key, int mask);
    void Form_KeyUp();
    // Mouse of the drawing area, positions in twips: button 1 left, 2 right, 4 middle (buttons: held
    // ones or'ed). A left drag pans, a right drag turns the view direction, a middle (or left and right)
    // drag zooms; a double click centres the selected object and resets the direction; the wheel zooms.
    void Form_MouseDown(int button, double x, double y);
    void Form_MouseMove(int buttons, int mask, double x, double y);
    void Form_MouseUp(int button, double x, double y);
    void Form_DblClick();
    void MouseWheel(int rotation);
    int mousemode = 0;
    // Path measuring ("Orodja" / "Merjenje poti"): vertices in profile coordinates (running distance
    // with the placement, height), lengths summed unrounded and rounded only for display.
    MeasuredPath path;
    bool Measuring() const;
    void mnurazdalje_Click();
    void mnurazdaljezadnja_Click();
    // The length label's text (the path up to the pointer), empty while there is no path.
    QString PathLabel() const;
    void PaintPath(QPainter& p) const;
    // The "Preklopi" menu: the five flip commands by their menu index (0, 1, 2, 4, 5), the two ways
    // of choosing the shot, flips by limits, reset and undo.
    void mnuprekla_Click(int index);
    void mnuskoci_Click();
    void mnuskocitocka_Click();
    void mnuos_Click();
    void mnukonf_Click();
    void mnuundo_Click();
    // "Pozicioniranje nepovezanih objektov": the lever's cosine in the view direction, or the whole lever.
    void SetLeverMode(bool cosine);
    // Status panel texts (3 shot, 5 zoom, 6 view direction), 1-based.
    QString PanelText(int panel) const;
    int keystep = 1;
    // Repaints the extended profile into the window's picture.
    void DrawExtendedProfile();
    void RedrawDrawing() override { DrawExtendedProfile(); }
    // "Predogled strani": toggles the page preview; switched on, the page at the drawing scale fits
    // the window. Redraws.
    void mnupodrocje_Click();
    // "Natisni": prints the page preview's page at the drawing scale on the printer `choose` gives
    // (views/output/ui/print_view.h). True when the page was printed.
    bool PrintExtendedProfile(const std::function<bool(QPrinter&)>& choose);

    extended::ExtendedModel model;
    extended::ExtendedView view;
    const QImage& picture() const { return picture_; }
    QAction* Item(const std::string& name) const;
    QLabel* ime = nullptr;
    // A shared display mark switched in the plan or the profile: this window's item and check take
    // the state quietly; the next repaint shows it.
    void TakeSharedMark(const std::string& name, bool on) override;
    bool DrivesView(bool profile) const override;
    double DriverDirection() const override { return model.obrat; }
    bool MarksSelection() const override { return view.checks.izbor; }
    int SelectedObject() const override { return model.obizbor; }
    int SelectedShot() const override { return model.izbor; }
    // Status-bar click by panel number (1 "hitro", 2 "razda", 3 "verti", 4 "meri", 5 "zoom", 6 none).
    void StatusBar_PanelClick(int panel);
    QLabel* Panel(int panel) const { return panels_.at(static_cast<std::size_t>(panel - 1)); }
    // The puppet link: "Tloris - marioneta" and "Profil - marioneta" make this window drive the plan
    // or the profile; Timer1 (350 ms) shows the follower after a view change.
    void mnuklic_Click(bool plan);
    void Timer1_Timer();
    void Timer2_Timer();
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr; // the redraw after a resize, 100 ms
    int countdown = 0;        // Timer2's countdown
    int repaints = 0;         // pictures drawn since creation

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();
    void BuildFlipMenus();
    void BuildToolMenus();
    bool ShowNamed(const std::string& name);
    PathVertex ProfileAt(double x, double y) const;
    void AfterBulkChange();
    void SetPanel(int panel, const std::string& text);
    void ShowSelectedShot();
    void SyncViewSize();
    void SetTitle();
    void SyncUnderlayItems();
    void ApplyLetters();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void HandBackToEditors(); // the end of a repaint

    Workspace& ws_;
    QWidget* surface_ = nullptr;
    QImage picture_;
    TextLayoutCache texts_;
    BandedCanvas banded_{DeviceTransform{}}; // the repaint's calls; its arrays' memory is kept
    std::map<std::string, QAction*> items_;
    std::vector<std::string> designedTexts_; // of the plain-letters entries, as built
    bool unloaded_ = false;
    std::vector<QLabel*> panels_;
    // The loading of the object whose shot panel 3 names; 0 while it shows anything else.
    std::uint64_t namedShotLoad_ = 0;
    double downx_ = 0, downy_ = 0, lastx_ = 0, lasty_ = 0;
    bool moved_ = false; // the press has dragged the view (the picture may be the fast one)
    bool afterDoubleClick_ = false;
    TlorisHost host_;
    bool pointerKnown_ = false;
    double pointerx_ = 0, pointery_ = 0;
};

} // namespace vl
