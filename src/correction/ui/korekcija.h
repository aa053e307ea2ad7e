#pragma once
// The correction window `korekcija` ("Votlinarji - Korekcija in deformacije"): a three-dimensional
// view of the current object among the other checked objects, in which the user marks shots, points,
// stationary points and a target, and orders corrections. It never changes survey data itself: each
// order is a correction request (the operation word in `Toolbar1Tag`, the window's Tag "+") that the
// main window's dispatcher serves with the correction engine before it shows this window again.
//
// The view is drawn from a cached scene (correction/correction_view.h) through the QPainter canvas
// into a picture that the drawing area shows; a drag redraws the reduced picture.

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <map>
#include <string>

#include "correction/correction_view.h"
#include "correction/loop_commands.h"
#include "platform/qt/wheel_hook.h"
#include "platform/qt/window_host.h"
#include "views/output/ui/qpainter_canvas.h"

class QAction;
class QActionGroup;
class QLabel;
class QRubberBand;
class QToolBar;
class QFrame;

namespace vl {

struct Workspace;

class Korekcija : public QMainWindow, public ActivatedWindow, public WheelAware {
    Q_OBJECT
  public:
    // `showWindow` shows another window of the program by its name ("main", "barve", "kontrole",
    // "help", "predstavitev", "korek", "kortocka", "dis"); false when it does not exist.
    Korekcija(Workspace& ws, std::function<bool(const std::string&)> showWindow, QWidget* parent = nullptr);
    ~Korekcija() override;

    void Form_Load();
    void Form_Activate() override;
    // The user goes on here without having left (a close request for another window, a window the
    // window manager kept): the roles they gave and the view stay as they left them.
    void Form_Return() override;
    void Form_Deactivate() override;
    // Leaving the window; false when the close is cancelled.
    bool Form_Unload();
    void MouseWheel(int& Rotation) override;

    // Mouse events of the drawing area; buttons 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt;
    // x, y in twips of the drawing area.
    void Form_MouseDown(int button, int shift, double x, double y);
    void Form_MouseMove(int buttons, int shift, double x, double y);
    void Form_MouseUp(int button, int shift, double x, double y);
    void Form_DblClick();

    void RedrawCorrectionView();
    // Undo and Redo offered as the backups allow (ws.mail.korekcija's pictures): a step whose object
    // was closed meanwhile is offered no longer.
    void ShowStepButtons();
    void Toolbar1_ButtonClick(const std::string& key);
    void mnuodstraniizbor_Click();
    void mndiskrepvse_Click();
    void ko_Click(int which); // 1 azimuths, 2 lengths, 3 vertical stretch
    void mnuprocent_Click();
    void mnuukrep_Click();
    void mnukordt_Click();
    void mnudef00_Click();
    void mnudef0_Click();
    void mnuizbor_Click(const std::string& item); // mnuizborstart, mnuizborcilj, mnuizborsidra
    void mnumagiczanka_Click();                   // "Najdi (naslednjo) zanko" (also the toolbar button)
    void mnuverigamin_Click();                    // "Najdi najkrajšo verigo"
    void mnudef_Click(int which);                 // "Zapri odprto zanko": 1 even, 2 by length, 3 by angles
    void mnupol_Click(int which);                 // "Deformiraj odsek poligona": the same three
    void nas_Click(const std::string& item);      // nasravnilo, naszoom, nassmer
    void SetSwitch(int panel, bool on);           // 1 rotation, 2 tilt, 3 fast move

    QAction* Item(const std::string& name) const;
    QAction* Button(const std::string& key) const;
    CorrectionSelectMode mode() const;
    QString Panel(int i) const; // text of status panel 1..6
    QLabel* PanelLabel(int i) const;
    const QImage& picture() const { return picture_; }
    QWidget* surface() const { return surface_; }

    CorrectionViewState view;
    CorrectionScene scene;
    // Unloads another window of the program by its name (the dialogs "korek", "dis", "kortocka").
    std::function<void(const std::string&)> closeWindow;

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class CorrectionSurface;
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void SyncViewSize();
    void PostRequest(const std::string& word);
    void ShowMain();
    void SetPanel(int i, const std::string& text);
    void PlacePlus();
    void ServePickerReturn();
    void Activate(bool returning);
    bool RunOrder(const std::function<OrderResult()>& order);
    void PostOrder(std::string word, OrderResult (*order)(Workspace&, std::string&));

    Workspace& ws_;
    std::function<bool(const std::string&)> showWindow_;
    QWidget* surface_ = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QFrame* Line1 = nullptr;
    QRubberBand* okvir = nullptr;
    QLabel* plus = nullptr;
    QLabel* panels_[6] = {};
    QActionGroup* modes_ = nullptr;
    QImage picture_;
    TextLayoutCache texts_;
    std::map<std::string, QAction*> items_;
    std::map<std::string, QAction*> buttons_;
    bool taken_ = false;    // the first activation has taken the current object
    bool activating_ = false;
    double lastX_ = 0, lastY_ = 0, anchorX_ = 0, anchorY_ = 0;
    bool rectOn_ = false;
    bool plusAdd_ = true;
};

// Opens the correction window from a drawing window: the view's request "ajmokorekcijo" is left in
// its mailbox and the main window is shown, whose dispatcher opens the correction on the current
// object. `viewRequest` is the drawing window's request field (Workspace::mail.tloris.request,
// mail.profil.request, or mail.iprofil for the extended profile).
void RequestLoopCorrection(std::string& viewRequest, const std::function<bool(const std::string&)>& showWindow);

} // namespace vl

namespace vl {
} // namespace vl
