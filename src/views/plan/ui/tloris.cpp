#include "views/plan/ui/tloris.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>

#include "core/workspace.h"
#include "graphics/graphic_settings.h"
#include "graphics/previews.h"
#include "views/output/page_mapping.h"
#include "views/output/ui/print_view.h"
#include "views/output/ui/qpainter_canvas.h"
#include "views/plan/plan_renderer.h"

namespace vl {

// The drawing area: shows the window's picture.
class PlanSurface : public QWidget {
  public:
    explicit PlanSurface(Tloris& owner) : QWidget(&owner), owner_(owner) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, owner_.picture_);
    }

  private:
    Tloris& owner_;
};

Tloris::Tloris(Workspace& ws, QWidget* parent) : QMainWindow(parent), ws_(ws) {
    setObjectName(QStringLiteral("tloris"));
    setWindowTitle(QStringLiteral("Tloris"));
    surface_ = new PlanSurface(*this);
    surface_->setObjectName(QStringLiteral("slika"));
    setCentralWidget(surface_);
    ime = new QLabel(surface_);
    ime->setObjectName(QStringLiteral("ime"));
    ime->move(0, 0);
    ime->hide();
    BuildMenus();
    view.obizbor = ws_.store.currentobject;
    view.tppx = view.tppy = PixelsToTwips(1);
    resize(900, 650);
}

QAction* Tloris::Item(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

void Tloris::BuildMenus() {
    QMenu* pogled = menuBar()->addMenu(QStringLiteral("Pogled"));
    auto check = [&](const char* name, const char* caption, bool PlanChecks::*flag) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setChecked(view.checks.*flag);
        pogled->addAction(a);
        items_[name] = a;
        connect(a, &QAction::toggled, this, [this, flag](bool on) {
            view.checks.*flag = on;
            if (flag == &PlanChecks::ime) SetTitle();
            DrawPlanView();
        });
    };
    check("mnuizbor", "Označi izbrano vizuro", &PlanChecks::izbor);
    check("mnufix", "Fiksne točke", &PlanChecks::fix);
    check("mnutocke", "Točke", &PlanChecks::tocke);
    check("mnutekst", "Oznake točk", &PlanChecks::tekst);
    check("mnuvizure", "Poligon", &PlanChecks::vizure);
    check("mnustene", "Prostori", &PlanChecks::stene);
    check("mnuimeobj", "Imena objektov", &PlanChecks::imeobj);
    check("mnupritikline", "Pritikline", &PlanChecks::pritikline);
    check("mnudiskrepance", "Nesklenjenosti", &PlanChecks::diskrepance);
    check("mnuime", "Naslov načrta", &PlanChecks::ime);
    check("mnuravnilo", "Ravnilo", &PlanChecks::ravnilo);
    check("mnukompas", "Kompas", &PlanChecks::kompas);
    AddDrawingPrintMenus(*this, {[] { ShowPageSetupWindow(); },
                                 [this] {
                                     if (AskDrawingScale(ws_, view.scale)) DrawPlanView();
                                 },
                                 [this] { PrintPlan(PrinterDialogChooser(this)); },
                                 [this] {
                                     ExportBitmap(ws_, surface_, {});
                                     DrawPlanView();
                                 }});
}

bool Tloris::PrintPlan(const std::function<bool(QPrinter&)>& choose) {
    DrawingPrintJob job;
    job.showPagePreview = [this] {
        if (!view.checks.podrocje) {
            view.checks.podrocje = true;
            if (QAction* a = Item("mnupodrocje")) a->setChecked(true);
            SyncViewSize();
            const double z = PageFitZoom(ws_.pageSetup, view.width, view.height, view.scale, ws_.settings.unitfactor);
            if (z > 0) view.zoom = z;
        }
        DrawPlanView();
    };
    job.drawPage = [this](Canvas& page) {
        NullCanvas none;
        vl::DrawPlanView(ws_, view, scene, none, &page);
        return PlanPageFrameOf(ws_, view);
    };
    return PrintDrawing(ws_, choose, job);
}

void Tloris::SyncViewSize() {
    const QSize s = surface_->size();
    view.tppx = view.tppy = PixelsToTwips(1);
    view.width = s.width() * view.tppx;
    view.height = s.height() * view.tppy;
}

// The title label: the graphic settings' title text and font (or the current object's name), with
// the kind of view appended when so chosen.
void Tloris::SetTitle() {
    const GraphicSettings& gs = ws_.graphics;
    const int cur = ws_.store.currentobject;
    const std::string name = cur >= 1 && cur <= ws_.store.objectcount() ? ws_.store.object(cur).objectname : "";
    QFont f(QString::fromStdString(gs.titlefont.name.empty() ? kWindowFontName : gs.titlefont.name));
    f.setPointSizeF(gs.titlefont.size > 0 ? gs.titlefont.size : kWindowFontSize);
    f.setBold(gs.titlefont.bold);
    f.setItalic(gs.titlefont.italic);
    f.setUnderline(gs.titlefont.underline);
    ime->setFont(f);
    QPalette pal = ime->palette();
    pal.setColor(QPalette::WindowText, ToQColor(CanvasRgb(gs.titlefont.colour, gs.system)));
    ime->setPalette(pal);
    ime->setText(QString::fromStdString(DrawingTitle(gs, name, ViewKind::Plan)));
    ime->adjustSize();
    ime->setVisible(view.checks.ime);
    view.titleheight = PixelsToTwips(ime->height());
}

void Tloris::Form_Activate() {
    SyncViewSize();
    SetTitle();
    const bool redraw = ActivatePlan(ws_, view, scene);
    if (texts_.Size() > 200000) texts_.Clear();
    if (redraw) DrawPlanView();
}

void Tloris::DrawPlanView() {
    SyncViewSize();
    const QSize s = surface_->size();
    if (s.isEmpty()) return;
    if (picture_.size() != s) picture_ = QImage(s, QImage::Format_RGB32);
    if (!scene.built) BuildPlanScene(ws_, view, scene);
    const bool busy = !(view.checks.hitro && view.moving != 0);
    if (busy) QApplication::setOverrideCursor(Qt::BusyCursor);
    {
        QPainter p(&picture_);
        PageFrame f;
        f.tppx = view.tppx;
        f.tppy = view.tppy;
        QPainterCanvas canvas(p, PageMapping(f, PageUnit::ScreenPixels), &texts_);
        vl::DrawPlanView(ws_, view, scene, canvas);
    }
    if (busy) QApplication::restoreOverrideCursor();
    surface_->update();
}

void Tloris::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

void Tloris::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (scene.built) DrawPlanView();
}

} // namespace vl
