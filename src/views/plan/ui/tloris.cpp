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
#include "views/output/ui/picture_surface.h"
#include "views/plan/ui/drawing_title.h"
#include "views/plan/ui/view_checks.h"
#include "views/output/ui/print_view.h"
#include "views/output/ui/qpainter_canvas.h"
#include "views/plan/plan_renderer.h"

namespace vl {

Tloris::Tloris(Workspace& ws, QWidget* parent) : QMainWindow(parent), ws_(ws) {
    setObjectName(QStringLiteral("tloris"));
    setWindowTitle(QStringLiteral("Tloris"));
    surface_ = new PictureSurface(picture_, this);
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
        AddViewCheck(pogled, this, view.checks, items_, name, caption, flag, [this](bool PlanChecks::*f) {
            if (f == &PlanChecks::ime) SetTitle();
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
    if (objectName() != QLatin1String("tloris")) return false; // the plan's page only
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
        return PrintPageFrame(ws_, view, 600);
    };
    return PrintDrawing(ws_, choose, job);
}

void Tloris::SyncViewSize() {
    const TwipsSize t = SizeInTwips(surface_);
    view.tppx = t.tppx;
    view.tppy = t.tppy;
    view.width = t.width;
    view.height = t.height;
}

void Tloris::SetTitle() { view.titleheight = ShowDrawingTitle(ime, ws_, titleKind_, view.checks.ime); }

void Tloris::Form_Activate() {
    SyncViewSize();
    SetTitle();
    const bool redraw = ActivatePlan(ws_, view, scene);
    if (texts_.Size() > 200000) texts_.Clear();
    if (redraw) DrawPlanView();
}

void Tloris::DrawPlanView() {
    SyncViewSize();
    if (!scene.built) BuildPlanScene(ws_, view, scene);
    PaintPicture([this](Canvas& canvas) { vl::DrawPlanView(ws_, view, scene, canvas); });
}

void Tloris::PaintPicture(const std::function<void(Canvas&)>& paint) {
    SyncViewSize();
    const QSize s = surface_->size();
    if (s.isEmpty()) return;
    if (picture_.size() != s) picture_ = QImage(s, QImage::Format_RGB32);
    const bool busy = !(view.checks.hitro && view.moving != 0);
    if (busy) QApplication::setOverrideCursor(Qt::BusyCursor);
    {
        QPainter p(&picture_);
        PageFrame f;
        f.tppx = view.tppx;
        f.tppy = view.tppy;
        QPainterCanvas canvas(p, PageMapping(f, PageUnit::ScreenPixels), &texts_);
        paint(canvas);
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
