#pragma once
// The plan window ("Tloris", F1): shows the plan of the checked objects. Its activation rebuilds the
// scene (views/plan/plan_view.h); its repaint draws the scene into a back-buffer picture through the
// QPainter canvas (views/plan/plan_renderer.h), which the window shows until the next repaint.

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <map>
#include <string>

#include "platform/qt/window_host.h"
#include "views/output/ui/qpainter_canvas.h"
#include "graphics/graphic_settings.h"
#include "views/plan/plan_view.h"

class QAction;
class QLabel;
class QPrinter;

namespace vl {

struct Workspace;

class Tloris : public QMainWindow, public ActivatedWindow {
    Q_OBJECT
  public:
    explicit Tloris(Workspace& ws, QWidget* parent = nullptr);

    void Form_Activate() override;
    // Repaints the plan into the window's picture (the profile window repaints its own view).
    virtual void DrawPlanView();
    // "Natisni": prints the page preview's page at the drawing scale on the printer `choose` gives.
    // A window built on this one prints its own view by overriding it; until then it prints nothing.
    virtual bool PrintPlan(const std::function<bool(QPrinter&)>& choose);

    PlanViewState view;
    PlanScene scene;
    const QImage& picture() const { return picture_; }
    QWidget* surface() const { return surface_; }
    QAction* Item(const std::string& name) const;
    QLabel* ime = nullptr; // the title at the top-left corner ("Naslov načrta")

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The profile window (views/profile/ui/profil.h) is this window with its own activation and
    // repaint; the members below are shared with it.
    void BuildMenus();
    void SyncViewSize();
    void SetTitle();
    // Paints into the picture through `paint` with the busy pointer unless a fast drag is under way.
    void PaintPicture(const std::function<void(Canvas&)>& paint);

    ViewKind titleKind_ = ViewKind::Plan; // the view the title names
    Workspace& ws_;
    QWidget* surface_ = nullptr;
    QImage picture_;
    TextLayoutCache texts_; // label layouts, kept while the scene stays
    std::map<std::string, QAction*> items_;
};

} // namespace vl
