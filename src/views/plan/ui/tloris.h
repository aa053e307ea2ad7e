#pragma once
// The plan window ("Votlinarji - Tloris", F1): shows the plan of the checked objects and is steered
// by keys, mouse and wheel, with a status bar, five menus and path measurement. Its activation
// rebuilds the scene (views/plan/plan_view.h); its repaint draws the scene into a back-buffer
// picture through the QPainter canvas (views/plan/plan_renderer.h); the measured path and its rubber
// band are painted over that picture from world coordinates, so no repaint of the plan touches them.

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <map>
#include <string>

#include "views/common/ui/drawing_window.h"
#include "platform/qt/window_host.h"
#include "state/mailboxes.h"
#include "views/common/view_navigation.h"
#include "views/output/ui/banded_canvas.h"
#include "views/output/ui/qpainter_canvas.h"
#include "state/graphic_settings.h"
#include "views/plan/plan_view.h"

class QAction;
class QLabel;
class QTimer;
class QToolButton;
class QPrinter;

namespace vl {

struct Workspace;
class ExtendedDriver;

// How the plan reaches other windows. Without these, windows are looked up among the top-level
// widgets by their object names ("main", "profil", "vnos", ...).
struct TlorisHost {
    std::function<bool(const std::string&)> show; // shows the named window and runs its activation
    std::function<bool(const std::string&)> has;  // this program has such a window
    // The named window, loaded without being shown when it is not loaded; nullptr when unknown.
    std::function<QWidget*(const std::string&)> load;
    std::function<void()> openShotEntry;          // "Urejanje vizur" on the current object
};

// The named window loaded hidden through `host` (without a loader: the one already loaded, if any).
QWidget* LoadHidden(const TlorisHost& host, const std::string& name);

class Tloris : public QMainWindow, public ActivatedWindow, public DrawingWindow {
    Q_OBJECT
  public:
    // `kind` Profile makes the frame of the profile window (views/profile/ui/profil.h): its object
    // name and mailbox.
    explicit Tloris(Workspace& ws, QWidget* parent = nullptr, TlorisHost host = {},
                    ViewKind kind = ViewKind::Plan);
    ~Tloris() override;

    void Form_Activate() override;
    // The user never left the view (the window asked for from it stayed in the background, or a close
    // request went to another window): it keeps its selection, its turn and the layer ticks the user
    // set; a driver or an entry window does not move it.
    void Form_Return() override;
    void Form_Deactivate() override;
    // Repaints the plan into the window's picture (the profile window repaints its own view).
    virtual void DrawPlanView();
    void RedrawDrawing() override { DrawPlanView(); }
    // "Natisni": prints the page preview's page at the drawing scale on the printer `choose` gives
    // (the profile window prints the profile: DrawPage).
    bool PrintPlan(const std::function<bool(QPrinter&)>& choose);

    // Keys: key code as the Qt key, modifier mask 1 Shift, 2 Ctrl, 4 Alt.
    void Form_KeyDown(int key, int mask);
    void Form_KeyUp();
    // Mouse, positions in twips of the drawing area; button 1 left, 2 right, 4 middle; `buttons` the
    // sum of the buttons held, `mask` the modifiers as for keys.
    void Form_MouseDown(int button, double x, double y);
    void Form_MouseMove(int buttons, int mask, double x, double y);
    void Form_MouseUp(int button, double x, double y);
    void Form_DblClick();
    // Wheel delta: 120 per notch, positive away from the user.
    void MouseWheel(int rotation);
    // Status-bar click by panel key ("vrtenje", "hitro", "razda", "hori", "trans", "meri", "zoom").
    void StatusBar_PanelClick(const std::string& key);

    // Menu commands that others call.
    void mnurazdalje_Click();
    void mnupodrocje_Click();
    void mnutezisce_Click();
    void mnurazdaljefilter_Click(); // crops the point overlay to the measured path
    void mnurazdaljemreza_Click();  // crops the surface grid to the measured path

    // The pointer's world position for a point of the drawing area in twips: (east, north) in the
    // plan; in the profile (distance along the view's horizontal axis less the centre's easting,
    // height), the height exact only without tilt.
    PathVertex WorldAt(double x, double y) const;
    // A world point's position in the drawing area, twips.
    CanvasPoint ScreenOf(PathVertex w) const;

    PlanViewState view;
    PlanScene scene;
    MeasuredPath path;
    int keystep = 1;
    double tilt = 0; // the profile's tilt in degrees within [-90, 90], positive looks up (0 in the plan)
    int klic = 0;
    bool quietcentroid = false;
    int countdown = 0; // Timer2's countdown

    const QImage& picture() const { return picture_; }
    QWidget* surface() const { return surface_; }
    QAction* Item(const std::string& name) const;
    QToolButton* Panel(const std::string& key) const;
    // A shared display mark switched in another drawing window: this window's item and check take
    // the state quietly; the next repaint shows it.
    void TakeSharedMark(const std::string& name, bool on);
    QLabel* ime = nullptr;    // the title at the top-left corner ("Naslov načrta")
    QLabel* Label1 = nullptr; // running length of the measured path
    QTimer* Timer1 = nullptr; // puppet link, 350 ms
    QTimer* Timer2 = nullptr; // deferred redraw after a resize, 100 ms
    int repaints = 0; // pictures drawn since creation

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The profile window (views/profile/ui/profil.h) is this window with its own activation and
    // repaint; the members below are shared with it.
    template <class> friend class ViewSurface;
    void BuildMenus();
    void BuildStatusBar();
    void SyncViewSize();
    void SetTitle();
    void Timer1_Timer();
    void Timer2_Timer();
    void ShowZoom();
    void SetSwitchPanel(const std::string& key, bool on);
    void SetRotationAllowed(bool on);
    void SetTiltAllowed(bool on); // the profile's tilt lock
    QAction* RotationLock() const;
    void SetFastDrawing(bool on);
    bool Measuring() const;
    void UpdateRubberBand(double x, double y);
    void HideRunningLength();
    void PaintPath(class QPainter& p) const;
    bool ShowNamed(const std::string& name);
    bool HasNamed(const std::string& name) const;
    // The loaded plan window of a profile, or the loaded profile window of a plan.
    Tloris* OtherView() const;
    void PanByKey(int key);
    // The end of a repaint: an entry window or a view that this window followed is shown again.
    void AfterEditorFollow();
    // The activation's part of the links: takes the view of a driver that sent it (before the scene
    // is built) ...
    bool TakeDriverViews();
    // ... and the selection of the window it follows (after); true when this window must redraw.
    bool FollowSelection();
    // The loaded extended-profile window, when it is open.
    ExtendedDriver* ExtendedView() const;
    // Builds the scene again (after "Upoštevaj stikala") about the same rotation centre.
    virtual void RebuildKeepingCentre();
    // The activation of the scene: the plan's or the profile's; true when the view is to redraw.
    virtual bool ActivateScene();
    // Rotation back into [0, 360] by whole turns, tilt into [-90, 90].
    void KeepViewInRange();
    bool IsProfile() const { return titleKind_ == ViewKind::Profile; }
    // Draws the view onto a printed page (canvas units: the window's twips).
    virtual void DrawPage(Canvas& page);
    // Paints into the picture through `paint` with the busy pointer unless a fast drag is under way.
    void PaintPicture(const std::function<void(Canvas&)>& paint);
    void RefreshLayerWindows();
    void SyncLayerItems();
    void SyncOverlayItem();
    void SyncUnderlayItems();

    ViewKind titleKind_ = ViewKind::Plan; // the view the title names
    Workspace& ws_;
    TlorisHost host_;
    ViewRequests* mail_; // this window's mailbox in the workspace
    QWidget* surface_ = nullptr;
    QImage picture_;
    TextLayoutCache texts_; // label layouts, kept while the scene stays
    BandedCanvas banded_{DeviceTransform{}}; // the repaint's calls; its arrays' memory is kept
    std::map<std::string, QAction*> items_;
    std::map<std::string, QToolButton*> panels_;
    // Mouse state: last and press positions (twips), press marker (button, 99 after a double
    // click), whether the press moved, and the pointer for the rubber band.
    double lastx_ = 0, lasty_ = 0, downx_ = 0, downy_ = 0;
    int pressMarker_ = 0;
    bool coupling_ = false; // a display mark is following another of this window
    bool returning_ = false; // the activation running is the user's return (Form_Return)
    bool moved_ = false;
    bool pointerKnown_ = false;
    double pointerx_ = 0, pointery_ = 0;
};

} // namespace vl
