#include "views/extended/ui/iprofil.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>

#include "core/workspace.h"
#include "graphics/graphic_settings.h"
#include "platform/prompter.h"
#include "views/output/page_mapping.h"
#include "views/output/ui/picture_surface.h"
#include "views/plan/ui/drawing_title.h"
#include "views/plan/ui/view_checks.h"

namespace vl {

Iprofil::Iprofil(Workspace& ws, QWidget* parent) : QMainWindow(parent), ws_(ws) {
    setObjectName(QStringLiteral("iprofil"));
    setWindowTitle(QStringLiteral("Votlinarji - Iztegnjeni profil"));
    surface_ = new PictureSurface(picture_, this);
    surface_->setObjectName(QStringLiteral("slika"));
    setCentralWidget(surface_);
    ime = new QLabel(surface_);
    ime->setObjectName(QStringLiteral("ime"));
    ime->move(1, 1);
    ime->hide();
    // The extended profile's own defaults for the display menus.
    view.checks.stene = false;
    view.checks.kompas = false;
    BuildMenus();
    resize(900, 650);
    Form_Load();
}

QAction* Iprofil::Item(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

void Iprofil::BuildMenus() {
    QMenu* okno = menuBar()->addMenu(QStringLiteral("Okno"));
    AddViewCheck(okno, this, view.checks, items_, "mnupodrocje", "Predogled strani", &PlanChecks::podrocje,
                 [this](bool PlanChecks::*) { DrawExtendedProfile(); });
    auto* print = new QAction(QStringLiteral("Natisni"), this);
    print->setObjectName(QStringLiteral("mnuprint"));
    okno->addAction(print);
    items_["mnuprint"] = print;
    connect(print, &QAction::triggered, this, &Iprofil::mnuprint_Click);

    QMenu* pogled = menuBar()->addMenu(QStringLiteral("Pogled"));
    auto check = [&](const char* name, const char* caption, bool PlanChecks::*flag) {
        AddViewCheck(pogled, this, view.checks, items_, name, caption, flag,
                     [this](bool PlanChecks::*f) {
                         if (f == &PlanChecks::ime) SetTitle();
                         DrawExtendedProfile();
                     });
    };
    check("mnuizbor", "Označi izbrano vizuro", &PlanChecks::izbor);
    check("mnufix", "Fiksne točke", &PlanChecks::fix);
    check("mnutocke", "Točke", &PlanChecks::tocke);
    check("mnutekst", "Oznake točk", &PlanChecks::tekst);
    check("mnuvizure", "Poligon", &PlanChecks::vizure);
    check("mnustene", "Prostori", &PlanChecks::stene);
    check("mnuimeobj", "Imena objektov", &PlanChecks::imeobj);
    check("mnudiskrepance", "Nesklenjenosti", &PlanChecks::diskrepance);
    check("mnuime", "Naslov načrta", &PlanChecks::ime);
    check("mnuravnilo", "Ravnilo", &PlanChecks::ravnilo);
    check("mnustikala", "Upoštevaj stikala", &PlanChecks::stikala);
}

void Iprofil::SyncViewSize() {
    const TwipsSize t = SizeInTwips(surface_);
    view.tppx = t.tppx;
    view.tppy = t.tppy;
    view.width = t.width;
    view.height = t.height;
}

void Iprofil::SetTitle() {
    view.titleheight = ShowDrawingTitle(ime, ws_, ViewKind::ExtendedProfile, view.checks.ime);
}

void Iprofil::Form_Load() { extended::LoadExtendedProfile(ws_, model); }

void Iprofil::Form_Activate() {
    // Closing only hides the window: showing it again loads it afresh.
    if (unloaded_) {
        unloaded_ = false;
        Form_Load();
    }
    SyncViewSize();
    const int cur = ws_.store.currentobject;
    extended::ActivationInput in;
    in.widthTwips = PixelsToTwips(width());
    in.heightTwips = PixelsToTwips(height());
    in.koda = cur >= 1 && cur <= ws_.store.objectcount() ? ws_.store.object(cur).objectid : "";
    SetTitle();
    const extended::ActivationResult r = extended::ActivateExtendedProfile(ws_, model, in);
    if (texts_.Size() > 200000) texts_.Clear();
    if (r.redraw) DrawExtendedProfile();
}

void Iprofil::Form_Deactivate() {
    if (!unloaded_) extended::DeactivateExtendedProfile(ws_, model, false);
}

void Iprofil::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    extended::UnloadExtendedProfile(ws_, model);
}

void Iprofil::DrawExtendedProfile() {
    // A request word beginning with "+" (changed misclosure moves) unfolds the selected object again.
    if (model.unfoldReady && !ws_.extendedProfileTag.empty() && ws_.extendedProfileTag[0] == '+')
        extended::UnfoldExtendedProfile(ws_, model, false);
    SyncViewSize();
    const QSize s = surface_->size();
    if (s.isEmpty()) return;
    if (picture_.size() != s) picture_ = QImage(s, QImage::Format_RGB32);
    {
        QPainter p(&picture_);
        PageFrame f;
        f.tppx = view.tppx;
        f.tppy = view.tppy;
        QPainterCanvas canvas(p, PageMapping(f, PageUnit::ScreenPixels), &texts_);
        extended::DrawExtendedProfile(ws_, model, view, canvas);
    }
    surface_->update();
}

bool Iprofil::PrintPage(QPrinter& printer) {
    SyncViewSize();
    PageFrame f;
    f.halfw = view.width / 2;
    f.halfh = view.height / 2;
    f.zoom = model.zoom;
    f.scale = model.drawingscale;
    f.unitfactor = ws_.settings.unitfactor;
    f.pagehalfw = PageHalfOnScreen(ws_.pageSetup.WidthMm(), f.zoom, f.scale, f.unitfactor);
    f.pagehalfh = PageHalfOnScreen(ws_.pageSetup.HeightMm(), f.zoom, f.scale, f.unitfactor);
    f.tppx = view.tppx;
    f.tppy = view.tppy;
    f.printerDpi = printer.resolution();
    QPainter p;
    bool ok = model.zoom > 0 && p.begin(&printer);
    if (ok) {
        {
            QPainter wp(&picture_);
            PageFrame wf;
            wf.tppx = view.tppx;
            wf.tppy = view.tppy;
            QPainterCanvas window(wp, PageMapping(wf, PageUnit::ScreenPixels), &texts_);
            QPainterCanvas page(p, PageMapping(f, PageUnit::PrinterPixels));
            extended::DrawExtendedProfile(ws_, model, view, window, &page);
        }
        ok = p.end();
    }
    if (!ok) {
        if (p.isActive()) p.end();
        printer.abort();
        if (ws_.prompter) ws_.prompter->MessageBox("Tiskanje ni uspelo.", kOkOnly);
    }
    surface_->update();
    return ok;
}

void Iprofil::mnuprint_Click() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(ws_.pageSetup.a3 ? QPageSize::A3 : QPageSize::A4));
    printer.setPageOrientation(ws_.pageSetup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintPage(printer);
}

void Iprofil::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

void Iprofil::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!picture_.isNull()) DrawExtendedProfile();
}

void Iprofil::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QMainWindow::closeEvent(event);
}

} // namespace vl
