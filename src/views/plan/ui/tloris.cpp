/*
 * Builds and runs the drawing window that shows either the plan or the profile, as IsProfile()
 * tells. Menu items, status bar panels, keys and the mouse change `view` and `tilt`; DrawPlanView
 * then paints `scene` through them into picture_, building the scene first if there is none. The
 * measured path is kept apart from that picture and painted over it, so a surface update is enough
 * when only the path changes. Items and panels are found by name, and some exist in one kind of
 * window only. Windows drive each other through view.tag and the mail records: a change is sent,
 * taken over when the follower activates, and handed back after its repaint.
 */
#include "views/plan/ui/tloris.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QLayout>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/compute/walls.h"
#include "core/text/letters.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "state/graphic_settings.h"
#include "graphics/previews.h"
#include "state/requests.h"
#include "platform/qt/qt_platform.h"
#include "layers/ui/georef.h"
#include "layers/ui/gis.h"
#include "layers/ui/mreza.h"
#include "services/messages.h"
#include "views/common/path_crops.h"
#include "views/common/recorded_moves.h"
#include "views/output/page_mapping.h"
#include "views/output/ui/picture_surface.h"
#include "views/plan/ui/drawing_title.h"
#include "views/plan/ui/view_checks.h"
#include "views/output/ui/print_view.h"
#include "views/output/ui/qpainter_canvas.h"
#include "views/plan/plan_renderer.h"
#include "views/profile/profile_view.h"
#include "views/plan/ui/plan_exports.h"
#include "layers/layer_state.h"
#include "views/common/view_link.h"
#include "views/common/ui/extended_driver.h"
#include "views/plan/ui/layer_load_items.h"

namespace vl {

namespace {

constexpr double kPi = 3.14159265358979;

// A typed number: the leading number, blanks inside it skipped, with "." as the decimal point; `comma`
// also reads "," as one. A number too large to be held reads as an infinity, which no view setting
// takes: the answer is refused as one out of range, never taken as 0.
double Answer(const std::string& s, bool comma) {
    text::NumberReadOptions o;
    // Passed as false for the ruler length and the direction, and as true for the zoom, the
    // coordinates and the scale panel, so a decimal comma counts as a point only in the latter
    // prompts.
    o.commaIsPoint = comma;
    return text::NumericValue(s, o);
}

} // namespace

// A host that supplies a loader decides alone. Without one this only finds a window that already
// exists, so the answer may be null, and it may be a widget of another type than the caller wants.
QWidget* LoadHidden(const TlorisHost& host, const std::string& name) {
    if (host.load) return host.load(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == Q(name)) return w;
    return nullptr;
}

// The order in here matters: mail_ and host_ are used by the menus, the status bar shows the scale
// and zoom set under the creation defaults, and both must exist before the exports are connected
// and the captions are stripped. mail_ points at the same record for the window's whole life.
Tloris::Tloris(Workspace& ws, QWidget* parent, TlorisHost host, ViewKind kind)
    : QMainWindow(parent), titleKind_(kind), ws_(ws), host_(std::move(host)),
      mail_(kind == ViewKind::Profile ? &ws.mail.profil : &ws.mail.tloris) {
    // The object name is how the other drawing windows find this one; OtherView looks for exactly
    // these two names.
    setObjectName(kind == ViewKind::Profile ? QStringLiteral("profil") : QStringLiteral("tloris"));
    // The window is destroyed after it closes, so a pointer to it must not be kept. OtherView and
    // ExtendedView search afresh at every call for the same reason.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Votlinarji - Tloris"));
    surface_ = new ViewSurface<Tloris>(*this, picture_);
    surface_->setObjectName(QStringLiteral("slika"));
    setCentralWidget(surface_);
    surface_->setFocus(); // keys steer the plan from the start
    ime = new QLabel(surface_);
    ime->setObjectName(QStringLiteral("ime"));
    ime->move(Twips(15), TwipsY(15));
    ime->hide();
    Label1 = new QLabel(surface_);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameShape(QFrame::Box);
    // A child label is transparent unless told to fill itself, and the running length would then
    // be hard to read over the drawing.
    Label1->setAutoFillBackground(true);
    {
        QPalette pal = Label1->palette();
        pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
        pal.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
        Label1->setPalette(pal);
    }
    Label1->hide();

    // Creation defaults.
    view.tag = "start";
    // The other windows read this flag beside the view's tag before they take anything from this
    // window. The destructor and closeEvent clear it.
    mail_->open = true;
    view.obizbor = ws_.store.currentobject;
    view.rulerlength = 10;
    view.zoom = 100;
    view.obrat = 0;
    keystep = 1;
    view.scale = 500;
    // Provisional values: SyncViewSize replaces them with those of the surface before anything is
    // drawn.
    view.tppx = view.tppy = PixelsToTwips(1);

    BuildMenus();
    BuildStatusBar();
    // Comes after BuildMenus, because the export items are looked up by name in the menus made
    // there.
    if (!IsProfile()) ConnectPlanExports(*this, ws_); // the profile connects its own (profile_exports.h)

    Timer1 = new QTimer(this);
    Timer1->setInterval(350);
    connect(Timer1, &QTimer::timeout, this, &Tloris::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(100);
    connect(Timer2, &QTimer::timeout, this, &Tloris::Timer2_Timer);
    // With 0 the first tick counts down to -1, which is not above 0, so it stops the timer and
    // draws without a further wait.
    countdown = 0;
    Timer2->start(); // the first tick redraws once

    // Walks the finished items, menus and panels, so it has to follow both builders. Tool tips
    // that SetSwitchPanel writes later are stripped there.
    if (ws_.letters.plain()) {
        setWindowTitle(Q(text::StripDiacritics(S(windowTitle()))));
        for (auto& [name, a] : items_) a->setText(Q(text::StripDiacritics(S(a->text()))));
        for (QMenu* m : menuBar()->findChildren<QMenu*>()) m->setTitle(Q(text::StripDiacritics(S(m->title()))));
        for (auto& [key, b] : panels_) b->setToolTip(Q(text::StripDiacritics(S(b->toolTip()))));
    }
    move(Twips(300), TwipsY(300));
    // At 96 dots per inch a pixel is 15 twips, which makes this 446 by 408 pixels; the minimum
    // width set by the status bar can make the window wider.
    resize(Twips(6690), TwipsY(6120));
}

// Clears the flag as well when the window is deleted without a close event, for instance together
// with its parent.
Tloris::~Tloris() {
    mail_->open = false;
}

// Null for a name this kind of window lacks, such as "mnurazdaljemreza" in the profile or
// "mnulockvrtenje" in the plan. Many callers use the result unchecked, so they must ask for names
// that BuildMenus made for their kind.
QAction* Tloris::Item(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

// "nagib" and "verti" exist in the profile only, "hori" and "trans" in the plan only; for the
// other kind the result is null.
QToolButton* Tloris::Panel(const std::string& key) const {
    auto it = panels_.find(key);
    return it == panels_.end() ? nullptr : it->second;
}

// Finds the window by name and then checks its type. The callers that exchange views or marks also
// ask the mail's open flag, since being found here does not mean being open.
Tloris* Tloris::OtherView() const {
    const QString name = IsProfile() ? QStringLiteral("tloris") : QStringLiteral("profil");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            if (auto* t = qobject_cast<Tloris*>(w)) return t;
    return nullptr;
}

// BuildMenus asks this once for each opener item, so an item's enabled state reflects which
// windows were known when this one was created.
bool Tloris::HasNamed(const std::string& name) const {
    if (host_.has) return host_.has(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == Q(name)) return true;
    return false;
}

// False when no such window exists; nothing is created here unless the host's own function does
// it.
bool Tloris::ShowNamed(const std::string& name) {
    if (host_.show) return host_.show(name);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == Q(name)) {
            WindowHost::show(w);
            return true;
        }
    }
    return false;
}

// ---- menus -------------------------------------------------------------------------------------

void Tloris::BuildMenus() {
    // Files each item in items_ under its name, which is what Item() searches. Using a name twice
    // would put the second item in the first one's place.
    auto add = [&](QMenu* menu, const char* name, const char* caption, bool enabled = true) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        menu->addAction(a);
        items_[name] = a;
        return a;
    };
    // A check item of "Pogled" and of the filters: toggles its check and repaints.
    auto check = [&](QMenu* menu, const char* name, const char* caption, bool PlanChecks::*flag,
                     bool enabled = true) {
        QAction* a = AddViewCheck(menu, this, view.checks, items_, name, caption, flag,
                                  [this, n = std::string(name)](bool PlanChecks::*f) {
            const bool on = view.checks.*f;
            // "Točke" off takes the labels with it; "Oznake točk" on brings the stations back.
            // The coupling stays in this window.
            const bool share = !coupling_;
            // Ticking the partner item runs this same handler again, nested. With coupling_
            // already true the nested run neither shares its mark nor repaints, and leaves
            // coupling_ true; the outer run then sets it back to false and draws once for both
            // changes.
            coupling_ = true;
            if (const auto c = link::Coupled(n, on)) Item(std::string(c->name))->setChecked(c->on);
            coupling_ = !share;
            // The title has to be refreshed before the repaint, as its height goes to the drawing
            // through view.titleheight.
            if (f == &PlanChecks::ime) SetTitle();
            // The marks of stations, labels, legs and passages are one setting of every drawing
            // window: the other open windows take the new state and show it at their next repaint.
            if (share && link::IsSharedMark(n)) {
                // TakeSharedMark blocks the receiving item's signals, so the mark does not come
                // back here from the other window.
                if (Tloris* o = OtherView(); o && (o->IsProfile() ? ws_.mail.profil.open : ws_.mail.tloris.open))
                    o->TakeSharedMark(n, on);
                if (ExtendedDriver* e = ExtendedView()) e->TakeSharedMark(n, on);
            }
            if (coupling_) return; // the clicked window repaints once
            DrawPlanView();
        });
        a->setEnabled(enabled);
        return a;
    };
    // A window of this program that the plan only shows.
    auto opener = [&](QMenu* menu, const char* name, const char* caption, const char* window) {
        QAction* a = add(menu, name, caption, HasNamed(window));
        connect(a, &QAction::triggered, this, [this, w = std::string(window)] { ShowNamed(w); });
        return a;
    };

    QMenu* okno = menuBar()->addMenu(QStringLiteral("Okno"));
    if (IsProfile()) opener(okno, "mnutloris", "Tloris", "tloris")->setShortcut(QKeySequence(Qt::Key_F1));
    else opener(okno, "mnuprofil", "Profil", "profil")->setShortcut(QKeySequence(Qt::Key_F2));
    opener(okno, "mnuiprofil", "Iztegnjeni profil", "iprofil")->setShortcut(QKeySequence(Qt::Key_F3));
    QAction* vnos = add(okno, "mnuvnos", "Urejanje vizur", HasNamed("vnos"));
    vnos->setShortcut(QKeySequence(Qt::Key_F4));
    connect(vnos, &QAction::triggered, this, [this] {
        if (host_.openShotEntry) host_.openShotEntry();
        else ShowNamed("vnos");
    });
    okno->addSeparator();
    QAction* podrocje = add(okno, "mnupodrocje", "Predogled strani");
    podrocje->setCheckable(true);
    // Qt has already flipped the check when `triggered` arrives. It is put back to the flag first,
    // so that the handler can flip flag and check together, which it also does when printing calls
    // it without a click.
    connect(podrocje, &QAction::triggered, this, [this] {
        Item("mnupodrocje")->setChecked(view.checks.podrocje); // the handler decides the check
        mnupodrocje_Click();
    });
    // Page setup, scale, printing and the bitmap take their commands from AddDrawingPrintMenus.
    add(okno, "mnuprintrobovi", "Nastavitev strani");
    add(okno, "mnuprintsetup", "Merilo");
    // The profile's menus carry more separators than the plan's.
    if (IsProfile()) okno->addSeparator();
    QMenu* izvoz = okno->addMenu(QStringLiteral("Izvozi sliko"));
    izvoz->setObjectName(QStringLiteral("mnuizvoz"));
    add(izvoz, "mnuexpbmp", "Raster bitmap (.BMP)", false);
    // The PDF and SVG items start disabled and have no handler here; whoever connects the exports
    // finds them by these names and enables them.
    add(izvoz, "mnuexppdf", "Portable document format (.PDF)", false);
    add(izvoz, "mnuexpsvg", "Scalable vector graphics (.SVG)", false);
    add(okno, "mnuprint", "Natisni", false);
    if (IsProfile()) {
        // The profile keeps a second, hidden "Natisni" with its one disabled item.
        QMenu* p = okno->addMenu(QStringLiteral("Natisni"));
        p->setObjectName(QStringLiteral("mnup"));
        p->menuAction()->setObjectName(QStringLiteral("mnup"));
        p->menuAction()->setVisible(false);
        // Entered by hand because this is the submenu's own action, which add() does not create.
        items_["mnup"] = p->menuAction();
        add(p, "mnuprintform", "PrintForm tiskanje", false);
    }
    okno->addSeparator();
    connect(add(okno, "mnuclose", "Zapri"), &QAction::triggered, this, &QWidget::close);

    QMenu* pogled = menuBar()->addMenu(QStringLiteral("Pogled"));
    check(pogled, "mnuizbor", "Označi izbrano vizuro", &PlanChecks::izbor);
    if (IsProfile()) pogled->addSeparator();
    check(pogled, "mnufix", "Fiksne točke", &PlanChecks::fix);
    check(pogled, "mnutocke", "Točke", &PlanChecks::tocke);
    check(pogled, "mnutekst", "Oznake točk", &PlanChecks::tekst);
    check(pogled, "mnuvizure", "Poligon", &PlanChecks::vizure);
    if (IsProfile()) {
        // "Provizorične cevi" is one of the display marks every drawing window carries, but it is
        // never shown, so it stays unchecked.
        QAction* pasaze = add(pogled, "mnupasaze", "Provizorične cevi");
        pasaze->setCheckable(true);
        pasaze->setVisible(false);
    }
    check(pogled, "mnustene", "Prostori", &PlanChecks::stene);
    if (IsProfile()) pogled->addSeparator();
    check(pogled, "mnuimeobj", "Imena objektov", &PlanChecks::imeobj);
    check(pogled, "mnupritikline", "Pritikline", &PlanChecks::pritikline);
    check(pogled, "mnudiskrepance", "Nesklenjenosti", &PlanChecks::diskrepance);
    pogled->addSeparator();
    // The three layer items start disabled; SyncLayerItems brings them in line with the loaded
    // layers at each ordinary activation.
    check(pogled, "mnupodlaga", "Slikovna podlaga", &PlanChecks::podlaga, false);
    check(pogled, "mnumre", "Mreža površja", &PlanChecks::mre, false);
    check(pogled, "mnuproso", "Prosojnica s točkami", &PlanChecks::proso, false);
    pogled->addSeparator();
    check(pogled, "mnuime", "Naslov načrta", &PlanChecks::ime);
    check(pogled, "mnuravnilo", "Ravnilo", &PlanChecks::ravnilo);
    check(pogled, "mnukompas", "Kompas", &PlanChecks::kompas);

    QMenu* nast = menuBar()->addMenu(QStringLiteral("Nastavitve"));
    opener(nast, "propsplosno", "Grafične nastavitve", "barve")->setShortcut(QKeySequence(Qt::Key_F8));
    opener(nast, "propobjekti", "Barvanje po objektih", "obj");
    opener(nast, "propopombe", "Barvanje po opombah", "opomb");
    nast->addSeparator();
    connect(add(nast, "setravnilo", "Določi ravnilo"), &QAction::triggered, this, [this] {
        const std::string a = AskInput(ws_, "Ravnilo", "Vpiši dolžino ravnila:", text::PlainNumber(view.rulerlength));
        const double v = Answer(a, false);
        // Zero, negative and infinite answers leave the old length in place. The finite test is
        // needed because Answer turns a number too large to hold into an infinity.
        if (v > 0 && std::isfinite(v)) view.rulerlength = v;
        DrawPlanView();
    });
    connect(add(nast, "setzoom", "Določi zoom"), &QAction::triggered, this, [this] {
        const std::string a = AskInput(ws_, "Zoom", "Vpiši zoom:", text::PlainNumber(view.zoom));
        const double v = Answer(a, true);
        if (v > 0) view.zoom = ZoomWithFloor(v, view.zoom);
        ShowZoom();
        DrawPlanView();
    });
    connect(add(nast, "setsmer", "Določi smer"), &QAction::triggered, this, [this] {
        const std::string a = AskInput(ws_, "Smer", "Vpiši smer:", text::PlainNumber(view.obrat));
        const double v = Answer(a, false);
        if (v > 0 && std::isfinite(v)) view.obrat = v;
        // A typed angle can lie outside the range the view keeps, so it is brought back before the
        // picture is drawn.
        KeepViewInRange();
        DrawPlanView();
    });
    nast->addSeparator();
    // The profile names its rotation lock "mnulockvrtenje"; its "mnulock" is the tilt lock.
    QAction* lock = add(nast, IsProfile() ? "mnulockvrtenje" : "mnulock", "Omogoči vrtenje");
    lock->setCheckable(true);
    lock->setChecked(true);
    connect(lock, &QAction::triggered, this, [this](bool on) { SetRotationAllowed(on); });
    if (IsProfile()) {
        // The profile turns and tilts with the right-button drag; each can be locked on its own.
        QAction* nagib = add(nast, "mnulock", "Omogoči nagibanje");
        nagib->setCheckable(true);
        nagib->setChecked(true);
        connect(nagib, &QAction::triggered, this, [this](bool on) { SetTiltAllowed(on); });
    }
    QAction* hitro = add(nast, "mnuhitro", "Hitro premikanje");
    hitro->setCheckable(true);
    hitro->setChecked(view.checks.hitro);
    connect(hitro, &QAction::triggered, this, [this](bool on) { SetFastDrawing(on); });
    QAction* tezisce = add(nast, "mnutezisce", "Rotacija okoli težišča");
    tezisce->setCheckable(true);
    tezisce->setChecked(view.checks.tezisce);
    connect(tezisce, &QAction::triggered, this, [this] {
        // Undoes Qt's own flip, as for the page preview, since mnutezisce_Click decides from the
        // flag and sets the check itself.
        Item("mnutezisce")->setChecked(view.checks.tezisce);
        mnutezisce_Click();
    });
    if (IsProfile()) nast->addSeparator();
    QAction* stikala = add(nast, "mnustikala", "Upoštevaj stikala");
    stikala->setCheckable(true);
    // The shared setting lives in ws_.viewChecks; this is the window's copy, refreshed from there
    // at each activation.
    view.checks.stikala = ws_.viewChecks.stikala;
    stikala->setChecked(view.checks.stikala);
    connect(stikala, &QAction::triggered, this, [this](bool on) {
        // One setting for every drawing window and the wall points; the others take it when they
        // are next activated. The view stays where it is.
        link::SetSharedSwitches(ws_, on);
        view.checks.stikala = on;
        RebuildKeepingCentre();
        DrawPlanView();
    });
    QMenu* sflt = nast->addMenu(QStringLiteral("Filter za točke"));
    sflt->setObjectName(QStringLiteral("mnusflt"));
    auto* filters = new QActionGroup(this);
    // The plan's third item has always read "Prikazuje", the profile's "Prikazuj".
    const char* const filterNames[] = {"Prikazuj vse točke", "Prikazuj samo križiščne in krajiščne točke",
                                       IsProfile() ? "Prikazuj samo križiščne točke"
                                                   : "Prikazuje samo križiščne točke"};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "mnusfilter(" + text::IntText(i) + ")";
        QAction* a = add(sflt, "", filterNames[i]);
        // add() has filed the item under the name it was given. That entry is removed and the item
        // is filed under its indexed name, mnusfilter(0) to mnusfilter(2), whose number is also
        // the value stored in pointfilter.
        items_.erase("");
        a->setObjectName(Q(name));
        items_[name] = a;
        a->setCheckable(true);
        a->setChecked(i == view.checks.pointfilter);
        filters->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] {
            view.checks.pointfilter = i;
            DrawPlanView();
        });
    }
    QMenu* vflt = nast->addMenu(QStringLiteral("Filter za vizure"));
    vflt->setObjectName(QStringLiteral("mnuvflt"));
    check(vflt, "mnuvfilterrad", "Prikazuj radialne vizure", &PlanChecks::radials);

    QMenu* orodja = menuBar()->addMenu(QStringLiteral("Orodja"));
    opener(orodja, "mnupodlagaload", "Naloži slikovno podlago", "georef");
    SyncLayerLoadItem(opener(orodja, "mnumreza", "Naloži mrežo površja", "mreza"), ws_.gridOpen);
    // Checked while the overlay window is loaded.
    opener(orodja, "mnuprosoj", "Naloži prosojnico s točkami", "gis")->setCheckable(true);
    // A click shows the layer's window and never clears its item's tick.
    KeepLayerLoadTicks(*this, ws_);
    orodja->addSeparator();
    QAction* razdalje = add(orodja, "mnurazdalje", "Merjenje poti");
    razdalje->setCheckable(true);
    // mnurazdalje_Click inverts the item's check, so the flip Qt made for the click has to be
    // undone first. From unchecked: Qt checks it, this line unchecks it, the handler checks it and
    // measuring starts; without this line the click would cancel itself.
    connect(razdalje, &QAction::triggered, this, [this] {
        Item("mnurazdalje")->setChecked(!Item("mnurazdalje")->isChecked()); // the handler switches it
        mnurazdalje_Click();
    });
    connect(add(orodja, "mnurazdaljezadnja", "Odstrani zadnji segment poti", false), &QAction::triggered, this,
            [this] {
                // Only the path changes here, so the surface is updated and the picture stays as
                // it is. Removing the last remaining point also hides the length label.
                path.RemoveLast(ws_.settings.decimals);
                if (path.empty()) HideRunningLength();
                view.moving = 0;
                surface_->update();
            });
    connect(add(orodja, "mnurazdaljecopy", "Kopiraj pot", false), &QAction::triggered, this,
            [this] { CopyPath(ws_, path); });
    connect(add(orodja, "mnurazdaljeshrani", "Shrani pot", false), &QAction::triggered, this,
            [this] { SavePath(ws_, path); });
    // The crops take the path as a plan polygon: the profile's path lies in another plane, so the
    // profile has no crops.
    if (!IsProfile()) {
        connect(add(orodja, "mnurazdaljemreza", "Obreži mrežo površja", false), &QAction::triggered, this,
                [this] { mnurazdaljemreza_Click(); });
        connect(add(orodja, "mnurazdaljefilter", "Obreži prosojnico s točkami", false), &QAction::triggered,
                this, [this] { mnurazdaljefilter_Click(); });
    }
    orodja->addSeparator();
    opener(orodja, "mnurazdaljatock", "Razdalja med točkami", "dalja");
    opener(orodja, "mnuravnina", "Ravnine med točkami", "enacbe");
    if (!IsProfile()) orodja->addSeparator();
    connect(add(orodja, "mnudef", "Korekcija zank in deformacije poligona"), &QAction::triggered, this, [this] {
        // Written before the window is shown, so that the request is already waiting when it comes
        // up.
        mail_->request = std::string(req::kAjmokorekcijo);
        ShowNamed("main");
    });
    opener(orodja, "mnudis", "Prestavi nesklenjenost", "dis");
    if (IsProfile()) orodja->addSeparator();
    // The puppet link: this window drives the other one (the plan drives the profile and back).
    QAction* klicprofil = IsProfile() ? add(orodja, "mnuklictloris", "Tloris - marioneta")
                                      : add(orodja, "mnuklicprofil", "Profil - marioneta", HasNamed("profil"));
    klicprofil->setCheckable(true);
    connect(klicprofil, &QAction::triggered, this, [this](bool on) {
        if (!on) {
            Timer1->stop();
            klic = 0;
        } else {
            // The follower, loaded hidden when it is not open, takes this window's display marks
            // before the timer first shows it.
            if (auto* other = qobject_cast<Tloris*>(LoadHidden(host_, IsProfile() ? "tloris" : "profil")))
                link::PassMarksToFollower(
                    [this](std::string_view n) {
                        const QAction* a = Item(std::string(n));
                        return a && a->isChecked();
                    },
                    [other](const std::string& n, bool on) { other->TakeSharedMark(n, on); });
            klic = 1;
            // The current view is sent at once, as after a user's move, so the follower need not
            // wait for the next change. The timer then asks every 350 ms whether it should be
            // shown.
            link::Send(view.tag);
            Timer1->start();
        }
        DrawPlanView();
    });

    QMenu* info = menuBar()->addMenu(QStringLiteral("Info"));
    opener(info, "mnukontrole", "Kontrole", "kontrole");
    opener(info, "mnupom", "Pomoč", "help");
    if (IsProfile()) info->addSeparator();
    opener(info, "mnuabout", "O programu", "predstavitev");

    AddDrawingPrintMenus(*this, {[] { ShowPageSetupWindow(); },
                                 [this] {
                                     // When this returns false the scale counts as unchanged and
                                     // nothing is redrawn. Otherwise the panel is updated as well,
                                     // because it shows the same number.
                                     if (!AskDrawingScale(ws_, view.scale)) return;
                                     if (QToolButton* meri = Panel("meri"))
                                         meri->setText(Q("Merilo 1: " + text::PlainNumber(view.scale)));
                                     DrawPlanView();
                                 },
                                 [this] { PrintPlan(PrinterDialogChooser(this)); },
                                 [this] {
                                     ExportBitmap(ws_, surface_, {});
                                     DrawPlanView();
                                 }});
}

// Only gathers what PrintDrawing needs: how to bring up the preview, how to draw the page and, for
// the profile, another line break in the question. `choose` picks and sets up the printer.
bool Tloris::PrintPlan(const std::function<bool(QPrinter&)>& choose) {
    DrawingPrintJob job;
    job.showPagePreview = [this] {
        // The click handler is a toggle, so calling it with the preview already on would switch it
        // off. In that case the view is only redrawn, and a zoom the user has changed since is
        // kept.
        if (!view.checks.podrocje) mnupodrocje_Click(); // fits the page and redraws
        else DrawPlanView();
    };
    job.drawPage = [this](Canvas& page) {
        // The page is drawn from the same `view` as the screen, so its size must be current before
        // the drawing and the frame use it.
        SyncViewSize();
        DrawPage(page);
        return PrintPageFrame(ws_, view, 600);
    };
    if (IsProfile()) job.questionBreak = "\r\n\r\n";
    return PrintDrawing(ws_, choose, job);
}

void Tloris::DrawPage(Canvas& page) {
    NullCanvas none;
    // The screen's share of the drawing goes to a canvas that discards it, and the page canvas
    // gets the rest. The scene is not built here, so DrawPlanView must have run before. The vl::
    // is needed, since the plain name would find the member function.
    vl::DrawPlanView(ws_, view, scene, none, &page);
}

// ---- status bar ----------------------------------------------------------------------------------

void Tloris::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    auto panel = [&](const char* key, const char* text, double widthTwips) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(key));
        b->setText(QString::fromUtf8(text));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Widths below 1000 twips mark the switch panels, which keep that width as their minimum.
        // For the value panels the number given serves only to choose the other branch.
        if (widthTwips < 1000) {
            b->setMinimumWidth(Twips(widthTwips));
            bar->addWidget(b);
        } else {
            // The value panels share what the switches leave, equally, as wide as the window allows.
            b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            bar->addWidget(b, 1);
        }
        panels_[key] = b;
        connect(b, &QToolButton::clicked, this, [this, k = std::string(key)] { StatusBar_PanelClick(k); });
        return b;
    };
    panel("vrtenje", "<•>", 688);
    if (IsProfile()) panel("nagib", "/•/", 688);
    panel("hitro", "FM", 688);
    panel("razda", "-----", 688);
    if (IsProfile()) {
        panel("verti", "", 2293);
    } else {
        panel("hori", "", 2293);
        panel("trans", "", 2293);
    }
    panel("meri", "", 2293)->setText(Q("Merilo 1: " + text::PlainNumber(view.scale)));
    panel("zoom", "", 2293);
    // Each value panel is at least as wide as its widest realistic text (Gauss-Krüger coordinates
    // with their leading zone digit, a scale of 1:50000, a zoom in the thousands), so that none is cut.
    const int dec = std::max(0, ws_.settings.decimals);
    const std::string fraction = dec > 0 ? "." + std::string(static_cast<std::size_t>(dec), '8') : std::string();
    // Measures by putting the widest text in, reading the size hint and restoring the shown text.
    // Panels this kind of window lacks are skipped, so one list of calls serves both kinds.
    auto atLeast = [&](const char* key, const std::string& widest) {
        QToolButton* b = Panel(key);
        if (!b) return;
        const QString shown = b->text();
        b->setText(Q(widest));
        b->setMinimumWidth(b->sizeHint().width());
        b->setText(shown);
    };
    const std::string coordinate = "5888888" + fraction + " " + ws_.settings.unitname;
    atLeast("hori", ws_.settings.kox + coordinate);
    atLeast("trans", ws_.settings.koy + coordinate);
    atLeast("verti", ws_.settings.koz + "-8888" + fraction + " " + ws_.settings.unitname);
    atLeast("meri", "Merilo 1: 50000");
    atLeast("zoom", "Zoom: 8888" + fraction);
    // The window is never narrower than its status bar, so that every panel lies inside it.
    bar->layout()->activate();
    setMinimumWidth(std::max(minimumWidth(), bar->minimumSizeHint().width()));
    // These starting states have to agree with the checks BuildMenus gave the items: turning and
    // tilting allowed, measuring off.
    SetSwitchPanel("vrtenje", true);
    if (IsProfile()) SetSwitchPanel("nagib", true);
    SetSwitchPanel("hitro", view.checks.hitro);
    SetSwitchPanel("razda", false);
    ShowZoom();
}

// A switch panel shows its state three ways: text greyed or not, inset or raised, tool tip.
void Tloris::SetSwitchPanel(const std::string& key, bool on) {
    // Used without a null test, so "nagib" may be passed for the profile only.
    QToolButton* b = Panel(key);
    const char* what = key == "vrtenje" ? "VRTENJE: "
                       : key == "nagib" ? "NAGIBANJE: "
                       : key == "hitro" ? "HITRO PREMIKANJE: "
                                        : "MERJENJE POTI: ";
    std::string tip = std::string(what) + (on ? "vklopljeno" : "izklopljeno");
    if (ws_.letters.plain()) tip = text::StripDiacritics(tip);
    b->setToolTip(Q(tip));
    b->setCheckable(true);
    b->setChecked(!on); // inset while off
    b->setAutoRaise(false);
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, on ? QApplication::palette().color(QPalette::ButtonText)
                                          : QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
    b->setPalette(pal);
    // StatusBar_PanelClick reads the state back from this property and not from the button's
    // check, which is inverted here and which Qt has already flipped when a click arrives.
    b->setProperty("on", on);
}

void Tloris::ShowZoom() {
    Panel("zoom")->setText(Q("Zoom: " + ViewNumber(view.zoom, ws_.settings.decimals)));
}

// The item's check is the only record of the measuring mode; there is no separate flag to keep in
// step.
bool Tloris::Measuring() const {
    return Item("mnurazdalje")->isChecked();
}

// Turning and measuring exclude each other, as both use the right button. Allowing rotation while
// measuring therefore ends the measurement, which clears the path and, in the profile, allows
// tilting again too. setChecked does not emit `triggered`, so the menu handler is not entered a
// second time.
void Tloris::SetRotationAllowed(bool on) {
    RotationLock()->setChecked(on);
    SetSwitchPanel("vrtenje", on);
    if (on && Measuring()) mnurazdalje_Click();
}

// In the profile "mnulock" is the tilt lock, so code that means rotation in either window has to
// go through this.
QAction* Tloris::RotationLock() const { return Item(IsProfile() ? "mnulockvrtenje" : "mnulock"); }

// For the profile only: in the plan "mnulock" would be the rotation lock and there is no "nagib"
// panel. Ends a running measurement as SetRotationAllowed does.
void Tloris::SetTiltAllowed(bool on) {
    Item("mnulock")->setChecked(on);
    SetSwitchPanel("nagib", on);
    if (on && Measuring()) mnurazdalje_Click();
}

void Tloris::SetFastDrawing(bool on) {
    Item("mnuhitro")->setChecked(on);
    view.checks.hitro = on;
    SetSwitchPanel("hitro", on);
}

void Tloris::StatusBar_PanelClick(const std::string& key) {
    const int dec = ws_.settings.decimals;
    if (key == "vrtenje") {
        SetRotationAllowed(!Panel("vrtenje")->property("on").toBool());
    } else if (key == "nagib") {
        SetTiltAllowed(!Panel("nagib")->property("on").toBool());
    } else if (key == "verti") {
        // Heights can be typed only while the view is level (the panel is disabled when tilted).
        if (!Panel("verti")->isEnabled()) return;
        const std::string a = AskInput(ws_, "Koordinate", "Vertikalna koordinata  (" + ws_.settings.koz + "):",
                                       ViewNumber(scene.centrey + view.dy, dec));
        const double v = Answer(a, true);
        // An empty answer is tested on its own, because 0 is a legitimate coordinate and cannot
        // stand for no answer.
        if (a.empty() || !std::isfinite(v)) return;
        // Inverts the value offered in the prompt, centrey + dy: with centrey 300 a typed 350
        // gives dy = 50, and the prompt would then offer 350.
        view.dy = v - scene.centrey;
        DrawPlanView();
    } else if (key == "hitro") {
        SetFastDrawing(!Panel("hitro")->property("on").toBool());
    } else if (key == "razda") {
        mnurazdalje_Click();
    } else if (key == "hori") {
        const std::string a = AskInput(ws_, "Koordinate", "Horizontalna koordinata (" + ws_.settings.kox + "):",
                                       ViewNumber(scene.centrex - view.dx, dec));
        const double v = Answer(a, true);
        if (a.empty() || !std::isfinite(v)) return;
        // The horizontal pan has the opposite sign: the middle of the view lies at centrex - dx,
        // so with centrex 100 a typed 120 gives dx = -20.
        view.dx = scene.centrex - v;
        DrawPlanView();
    } else if (key == "trans") {
        const std::string a = AskInput(ws_, "Koordinate", "Transverzalna koordinata (" + ws_.settings.koy + "):",
                                       ViewNumber(scene.centrez + view.dy, dec));
        const double v = Answer(a, true);
        if (a.empty() || !std::isfinite(v)) return;
        // The middle of the view lies at centrez + dy, so dy is the typed value less centrez.
        view.dy = v - scene.centrez;
        DrawPlanView();
    } else if (key == "meri") {
        const std::string a = AskInput(ws_, "Merilo", "Merilo 1: ?:", text::PlainNumber(view.scale));
        if (a.empty()) return;
        const double v = Answer(a, true);
        if (v > 0 && std::isfinite(v)) {
            view.scale = v;
            Panel("meri")->setText(Q("Merilo 1: " + text::PlainNumber(v)));
            DrawPlanView();
        }
    } else if (key == "zoom") {
        const std::string a = AskInput(ws_, "Zoom", "Zoom:", text::PlainNumber(view.zoom));
        if (a.empty()) return;
        const double v = Answer(a, true);
        // Zero is passed on here, and ZoomWithFloor decides which zoom results from it and the
        // present one.
        if (v >= 0) {
            view.zoom = ZoomWithFloor(v, view.zoom);
            ShowZoom();
            DrawPlanView();
        }
    }
}

// ---- path measuring ------------------------------------------------------------------------------

void Tloris::mnurazdalje_Click() {
    // Both starting and stopping begin with an empty path. The rotation and tilt locks are set to
    // the opposite of the measuring state, since while measuring the right button adds path
    // points.
    const bool on = !Measuring();
    Item("mnurazdalje")->setChecked(on);
    for (const char* n : {"mnurazdaljezadnja", "mnurazdaljecopy", "mnurazdaljeshrani"}) Item(n)->setEnabled(on);
    // The profile has no crop items, and Item() would give null for them.
    if (!IsProfile())
        for (const char* n : {"mnurazdaljemreza", "mnurazdaljefilter"}) Item(n)->setEnabled(on);
    SetSwitchPanel("razda", on);
    RotationLock()->setChecked(!on);
    SetSwitchPanel("vrtenje", !on);
    if (IsProfile()) {
        Item("mnulock")->setChecked(!on);
        SetSwitchPanel("nagib", !on);
    }
    // Decided before view.moving is cleared below. Adding a path point leaves it at 2, because
    // Form_MouseUp returns early there, so ending a measurement often needs this repaint with no
    // movement under way.
    const bool repaint = !on && view.moving != 0;
    path.Clear();
    HideRunningLength();
    view.moving = 0;
    lastx_ = lasty_ = 0;
    if (repaint) DrawPlanView();
    surface_->update();
}

void Tloris::mnurazdaljefilter_Click() {
    // A false answer ends the command with nothing refreshed or drawn. The path is not cleared
    // here after a crop either.
    if (!CropOverlayToPath(ws_, path)) return;
    scene.overlay.reset(); // drawn again from the cropped table
    // The open layer windows are refreshed before the drawing, right after their table has
    // changed.
    RefreshLayerWindows();
    view.moving = 0;
    DrawPlanView();
}

void Tloris::mnurazdaljemreza_Click() {
    if (!CropGridToPath(ws_, path)) return;
    RefreshLayerWindows();
    view.moving = 0;
    DrawPlanView();
}

void Tloris::RefreshLayerWindows() {
    // An open layer window shows the table that was just cropped: its view must not keep rows that
    // are gone.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* g = qobject_cast<Gis*>(w)) g->RefreshAll();
        if (auto* m = qobject_cast<Mreza*>(w)) m->RefreshAll();
    }
}

void Tloris::SyncLayerItems() {
    // A loaded grid is switched on again at every activation; without one its item is disabled.
    const bool grid = ws_.gridOpen || ws_.layers.gridSnapshot != nullptr;
    QAction* mre = Item("mnumre");
    mre->setEnabled(grid);
    if (grid && !view.checks.mre) {
        view.checks.mre = true; // the activation repaints; the item's own repaint is not needed
        mre->setChecked(true);
    }
    SyncLayerLoadItem(Item("mnumreza"), ws_.gridOpen);
    SyncOverlayItem();
    SyncUnderlayItems();
}

void Tloris::SyncOverlayItem() {
    // The overlay's item is enabled and switched on again at every activation while the overlay
    // window is loaded, as the grid's is; without it the item is disabled and off.
    QAction* proso = Item("mnuproso");
    view.checks.proso = ws_.overlayOpen;
    proso->setEnabled(ws_.overlayOpen);
    proso->setChecked(view.checks.proso);
    if (QAction* load = Item("mnuprosoj")) load->setChecked(ws_.overlayOpen);
}

void Tloris::SyncUnderlayItems() {
    // The vl:: selects the free function; the unqualified name would be this member itself.
    vl::SyncUnderlayItems(Item("mnupodlagaload"), Item("mnupodlaga"), ws_.underlayOpen, view.checks.podlaga);
}

void Tloris::HideRunningLength() {
    Label1->hide();
    // PaintPath draws no line to the pointer until the next call of UpdateRubberBand gives a
    // position.
    pointerKnown_ = false;
}

// Takes the pointer in twips. The label shows the length of the path with the stretch to the
// pointer added. Dividing by the twips per pixel gives its place: at 15 twips per pixel, (1500,
// 1500) puts it at pixel (100, 119), 19 pixels below the pointer.
void Tloris::UpdateRubberBand(double x, double y) {
    pointerKnown_ = true;
    pointerx_ = x;
    pointery_ = y;
    if (!path.empty()) {
        const int dec = ws_.settings.decimals;
        Label1->setText(Q(ViewNumber(path.RunningLength(WorldAt(x, y), dec), dec) + " " + ws_.settings.unitname));
        Label1->adjustSize();
        Label1->move(static_cast<int>(std::lround(x / view.tppx)), static_cast<int>(std::lround(y / view.tppy)) + 19);
    }
    surface_->update();
}

// To be called after steps, drags or typed values have changed an angle. A tilt of 85 raised by a
// step of 10 becomes 95 and is cut to 90.
void Tloris::KeepViewInRange() {
    view.obrat = NormaliseRotation(view.obrat);
    tilt = std::clamp(tilt, -90.0, 90.0);
}

// Turns a point in twips on the surface into coordinates. In the profile y grows downwards on the
// screen and height grows upwards, hence the subtraction: with a view 6000 high, zoom 100, centrey
// 300 and no pan, y = 2000 gives 300 - (2000 - 3000) / 100 = 310.
PathVertex Tloris::WorldAt(double x, double y) const {
    if (IsProfile()) {
        // Written as a negation so that a zoom that is not a number is caught together with zero
        // and negative ones before the division.
        if (!(view.zoom > 0)) return {};
        return {(x - view.width / 2) / view.zoom - view.dx - scene.centrex,
                scene.centrey + view.dy - (y - view.height / 2) / view.zoom};
    }
    const PlanProjection p(view, view.width / 2, view.height / 2);
    const PlanPoint q = p.ToPlan(x, y);
    return {scene.centrex + q.u, scene.centrez - q.v};
}

// The inverse of WorldAt for each kind of window. Both must be changed together, or path points
// would be painted away from where they were clicked.
CanvasPoint Tloris::ScreenOf(PathVertex w) const {
    if (IsProfile())
        return {view.zoom * (w.x + scene.centrex + view.dx) + view.width / 2,
                view.zoom * (scene.centrey + view.dy - w.z) + view.height / 2};
    const PlanProjection p(view, view.width / 2, view.height / 2);
    return p.ToTwips(w.x - scene.centrex, scene.centrez - w.z);
}

// The vertices are kept in coordinates and converted at every paint, so the path stays on its
// places when the view is panned. A single vertex has no leg yet and shows only the line to the
// pointer.
void Tloris::PaintPath(QPainter& p) const {
    if (path.empty()) return;
    QPen pen(QColor(255, 0, 255));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    auto px = [&](CanvasPoint c) { return QPointF(c.x / view.tppx, c.y / view.tppy); };
    const auto& v = path.vertices();
    for (std::size_t k = 1; k < v.size(); ++k) p.drawLine(px(ScreenOf(v[k - 1])), px(ScreenOf(v[k])));
    if (pointerKnown_) p.drawLine(px(ScreenOf(v.back())), QPointF(pointerx_ / view.tppx, pointery_ / view.tppy));
}

// ---- keys --------------------------------------------------------------------------------------

void Tloris::PanByKey(int key) {
    // Dividing by the zoom makes the step constant on the screen: 15 twips, a pixel at 96 dots per
    // inch, for the first press. A held key adds 30, 45 and so on, as keystep grows until
    // Form_KeyUp sets it back to 1.
    const double step = 15.0 * keystep / view.zoom;
    if (key == Qt::Key_Left) view.dx -= step;
    if (key == Qt::Key_Right) view.dx += step;
    if (key == Qt::Key_Up) view.dy -= step;
    if (key == Qt::Key_Down) view.dy += step;
    ++keystep;
}

// Works in two rounds: the first handles panning and the manual move and sets `done`, the second
// handles turning, stepping and zooming when it is still unset. While a selection is marked, plain
// Up and Down step through the shots and panning needs mask 2. The view is redrawn once at the end
// whichever branch ran.
void Tloris::Form_KeyDown(int key, int mask) {
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    const bool marking = view.checks.izbor;
    const bool measuring = Measuring();
    bool done = false;
    if (marking && !HasDrawnShot(ws_.store, view.obizbor)) {
        done = true; // nothing to step through or move
    } else if (arrow && ((mask == 0 && !marking) || mask == 2)) {
        PanByKey(key);
        done = true;
    } else if (key == Qt::Key_Space && marking) {
        // The two windows move a shot on different conditions. An outcome that is neither refused
        // nor posted leaves `done` unset, and as no later branch acts on the space key, only the
        // redraw remains.
        const MoveWhen when = IsProfile() ? MoveWhen::EndsApart : MoveWhen::LoopMisclosure;
        const ManualMoveResult r = ManualMisclosureMove(ws_.store, view.obizbor, view.izbor, when);
        if (r.kind == ManualMoveResult::Refused) {
            ShowMessage(ws_, "Nesklenjenosti", r.message, 0);
            done = true;
        } else if (r.kind == ManualMoveResult::Posted) {
            // The measures, the move and the object are put in place before the request is posted
            // and the main window shown, so that the request finds them complete.
            ws_.mail.postedmeasures = r.measures;
            ws_.mail.postedmove = MisclosureMoveInput(when, view.izbor);
            mail_->obizbor = view.obizbor;
            mail_->request = std::string(req::kRocniukrep);
            ShowNamed("main");
            done = true;
        }
    }
    if (!done) {
        if (key == Qt::Key_Left && mask == 4 && !measuring) {
            // The step is used first and raised afterwards, so a held key turns by 1, 2 and 3
            // degrees, 6 in all after three repeats.
            view.obrat += keystep++;
        } else if (key == Qt::Key_Right && mask == 4 && !measuring) {
            view.obrat -= keystep++;
        } else if (key == Qt::Key_Up && mask == 4 && !measuring && IsProfile()) {
            tilt += keystep++;
        } else if (key == Qt::Key_Down && mask == 4 && !measuring && IsProfile()) {
            tilt -= keystep++;
        } else if (key == Qt::Key_Up && mask == 0 && marking) {
            StepShot(ws_.store, view.obizbor, view.izbor, false);
        } else if (key == Qt::Key_Down && mask == 0 && marking) {
            StepShot(ws_.store, view.obizbor, view.izbor, true);
        } else if (key == Qt::Key_Tab && mask == 0 && marking) {
            // Mask 0 steps in one direction. The next branch takes the other masks for the
            // opposite direction, except 6, which is left to the zoom.
            StepObject(ws_.store, view.obizbor, view.izbor, true);
        } else if (key == Qt::Key_Tab && mask != 6 && marking) {
            StepObject(ws_.store, view.obizbor, view.izbor, false);
        } else if (mask == 6 && !measuring) {
            if (key == Qt::Key_Up || key == Qt::Key_Right) view.zoom = KeyZoom(view.zoom, true);
            if (key == Qt::Key_Down || key == Qt::Key_Left) view.zoom = KeyZoom(view.zoom, false);
            ShowZoom(); // the coordinate panels stay as the pointer left them
        }
        if (mask == 4) KeepViewInRange();
    }
    DrawPlanView();
}

// The view goes to the follower when a key is released, not at each repeat of a held key; the
// growing step starts again from 1.
void Tloris::Form_KeyUp() {
    link::Send(view.tag);
    keystep = 1;
}

// ---- mouse -------------------------------------------------------------------------------------

void Tloris::Form_MouseDown(int button, double x, double y) {
    // Overwrites the 99 that a double click leaves, so that the next click counts as an ordinary
    // one again.
    pressMarker_ = button;
    if (view.mousepressed < 1) view.mousepressed = 1;
    // The button number doubles as the kind of drag: 1 pans and 2 turns. Form_MouseMove changes
    // either to 4, zooming, when both buttons are held.
    view.moving = button;
    // The down position stays fixed until the next press and tells Form_MouseUp whether the
    // pointer moved; the last position follows the drag.
    lastx_ = downx_ = x;
    lasty_ = downy_ = y;
    moved_ = false;
}

void Tloris::Form_MouseMove(int buttons, int mask, double x, double y) {
    if (countdown > 0) {
        // A resize still waits for its redraw, so it is done now instead of dragging a picture of
        // the wrong size. This move is dropped, but lastx_ and lasty_ stay as they were, so the
        // next one makes up the distance.
        countdown = 0;
        Timer2_Timer();
        return;
    }
    // Once the path has a point each move stretches the line to the pointer, and a left drag can
    // still pan. With no point yet and no right button held, the ordinary branch below applies.
    if (Measuring() && (buttons == 2 || !path.empty())) {
        UpdateRubberBand(x, y);
        if (view.moving == 1) {
            // Dividing by the zoom keeps the drawing under the pointer: a move of 300 twips at
            // zoom 100 pans by 3 units.
            view.dx += (x - lastx_) / view.zoom;
            view.dy += (y - lasty_) / view.zoom;
            DrawPlanView();
            lastx_ = x;
            lasty_ = y;
        }
    } else {
        moved_ = true;
        if (buttons == 3 && (view.moving == 1 || view.moving == 2)) view.moving = 4;
        if (view.moving == 1) {
            view.dx += (x - lastx_) / view.zoom;
            view.dy += (y - lasty_) / view.zoom;
        } else if (view.moving == 2) {
            // One degree per pixel: at 15 twips per pixel a move of 30 twips to the left adds 2
            // degrees.
            if (RotationLock()->isChecked()) view.obrat += std::floor(lastx_ - x) / view.tppx;
            // Moving up raises the profile's tilt, one degree per pixel.
            if (IsProfile() && Item("mnulock")->isChecked()) tilt -= std::floor(y - lasty_) / view.tppy;
            KeepViewInRange();
        } else if (view.moving == 4) {
            if (mask == 0) view.zoom = DragZoom(view.zoom, lasty_, y);
            ShowZoom();
        }
        if (view.moving != 0) DrawPlanView();
        lastx_ = x;
        lasty_ = y;
    }
    if (view.moving == 0 && IsProfile()) {
        // The height under the pointer; with a tilt the screen no longer shows heights.
        if (view.zoom > 0) {
            const int dec = ws_.settings.decimals;
            const PathVertex w = WorldAt(x, y);
            Panel("verti")->setEnabled(tilt == 0);
            Panel("verti")->setText(Q((tilt == 0 ? ws_.settings.koz : std::string("XXX: ")) + ViewNumber(w.z, dec) +
                                      " " + ws_.settings.unitname));
        }
    } else if (view.moving == 0) {
        const int dec = ws_.settings.decimals;
        const PathVertex w = WorldAt(x, y);
        Panel("hori")->setText(Q(ws_.settings.kox + ViewNumber(w.x, dec) + " " + ws_.settings.unitname));
        Panel("trans")->setText(Q(ws_.settings.koy + ViewNumber(w.z, dec) + " " + ws_.settings.unitname));
    }
}

void Tloris::Form_MouseUp(int button, double x, double y) {
    // The release that ends a double click still arrives after Form_DblClick has cleared the path;
    // with the button set to 0 it cannot add a point.
    if (pressMarker_ == 99) button = 0;
    if (button == 2 && Measuring()) {
        if (path.empty()) {
            Label1->show();
            pointerKnown_ = false;
        }
        path.Add(WorldAt(x, y), ws_.settings.decimals);
        UpdateRubberBand(x, y);
        return;
    }
    if (view.moving == 0) return;
    view.moving = 0;
    // Panning while measuring does not set moved_, so the release position is compared with the
    // press as well. A click without movement causes neither a send nor a redraw.
    if (moved_ || x != downx_ || y != downy_) {
        link::Send(view.tag);
        DrawPlanView();
    }
}

void Tloris::Form_DblClick() {
    if (Measuring()) {
        path.Clear();
        HideRunningLength();
    }
    // A double click resets pan, rotation and tilt but leaves the zoom alone.
    view.dx = view.dy = view.obrat = 0;
    tilt = 0;
    link::Send(view.tag);
    view.moving = 0;
    // Marks the release that is still to come, see Form_MouseUp.
    pressMarker_ = 99;
    DrawPlanView();
}

void Tloris::MouseWheel(int rotation) {
    // With a point on the path the wheel is ignored; in measuring mode before the first point it
    // still zooms.
    if (Measuring() && path.size() > 0) return;
    view.zoom = WheelZoom(view.zoom, rotation);
    ShowZoom();
    link::Send(view.tag);
    DrawPlanView();
}

// ---- other menu commands -------------------------------------------------------------------------

void Tloris::mnupodrocje_Click() {
    QAction* a = Item("mnupodrocje");
    // Switching the preview off keeps the zoom that it set; the zoom from before is not stored.
    if (view.checks.podrocje) {
        view.checks.podrocje = false;
        a->setChecked(false);
        DrawPlanView();
        return;
    }
    view.checks.podrocje = true;
    a->setChecked(true);
    // The zoom is fitted from the view's width and height, so they must be measured first.
    SyncViewSize();
    view.zoom = PagePreviewZoom(view.width, view.height, ws_.pageSetup.WidthMm(), ws_.pageSetup.HeightMm(),
                                ws_.settings.unitfactor, view.scale, view.zoom);
    ShowZoom();
    DrawPlanView();
}

void Tloris::mnutezisce_Click() {
    QAction* a = Item("mnutezisce");
    if (view.checks.tezisce) {
        view.checks.tezisce = false;
        a->setChecked(false);
        Form_Activate();
        DrawPlanView();
        return;
    }
    view.checks.tezisce = true;
    a->setChecked(true);
    CentreOnCentroid(ws_, scene, IsProfile() ? SceneWalls::Profile : SceneWalls::Plan);
    // A caller that will draw anyway sets quietcentroid to avoid a second repaint.
    if (!quietcentroid) DrawPlanView();
}

// ---- frame -------------------------------------------------------------------------------------

void Tloris::SyncViewSize() {
    // Measured anew before each drawing, because both the size of the surface and its twips per
    // pixel can change between two of them.
    const TwipsSize t = SizeInTwips(surface_);
    view.tppx = t.tppx;
    view.tppy = t.tppy;
    view.width = t.width;
    view.height = t.height;
}

void Tloris::SetTitle() { view.titleheight = ShowDrawingTitle(ime, ws_, titleKind_, view.checks.ime); }

// Brings the window up to date with what others changed while it was inactive: the switches, size
// and title first, then the layers and the driver's view, then the scene and the selection. It
// draws only when one of the last two asks for it.
void Tloris::Form_Activate() {
    mail_->open = true;
    view.checks.stikala = ws_.viewChecks.stikala; // another window may have switched it
    Item("mnustikala")->setChecked(view.checks.stikala);
    SyncViewSize();
    SetTitle();
    // Read once before the steps below, as ActivateScene is given the view and the tag is cleared
    // further down.
    const bool handBack = view.tag == link::kOk; // a follower of this window has redrawn: nothing to do
    // The layer items are switched on again at an ordinary activation only: a user who never left the
    // window keeps the ticks they set (the layer windows tick and untick them as they load and unload).
    if (!handBack && !returning_) SyncLayerItems();
    if (!handBack && !returning_) TakeDriverViews();
    bool redraw = ActivateScene();
    // FollowSelection stands before the test of `redraw` on purpose: it copies the selection as it
    // answers, and this must happen even when a redraw is already due.
    if (!handBack && !returning_ && FollowSelection() && !redraw) {
        // A driver or an entry window waits for the repaint that hands the focus back.
        redraw = true;
        view.tag.clear();
        const std::size_t i = IsProfile() ? 0 : 1;
        // Slot 0 belongs to the profile and slot 1 to the plan; the length is tested first because
        // the string may be shorter.
        if (ws_.viewReload.size() > i) ws_.viewReload[i] = '-';
        // Form_Deactivate sets mousepressed to 0, so a drag left unfinished when the window lost
        // the focus ends here, while one with the button pressed since goes on.
        if (view.mousepressed != 1) view.moving = 0;
    }
    ShowZoom();
    // Keeps the text cache from growing without end. It is emptied between paints, since
    // PaintPicture hands its address to the canvas while painting.
    if (texts_.Size() > 200000) texts_.Clear();
    if (redraw) DrawPlanView();
}

// Activates with returning_ set, so the layer ticks, the driver's view and the selection are left
// as the user had them.
void Tloris::Form_Return() {
    returning_ = true;
    Form_Activate();
    returning_ = false;
}

bool Tloris::ActivateScene() { return ActivatePlan(ws_, view, scene); }

void Tloris::RebuildKeepingCentre() {
    // Building the scene sets its centre anew, which would make the picture jump. The old centre
    // is put back, and only then are the items placed, so that they are placed with the centre
    // that is kept.
    const double x = scene.centrex, y = scene.centrey, z = scene.centrez;
    BuildPlanScene(ws_, view, scene);
    scene.centrex = x;
    scene.centrey = y;
    scene.centrez = z;
    PlacePlanItems(ws_, scene);
}

ExtendedDriver* Tloris::ExtendedView() const {
    if (!ws_.extendedProfileOpen) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("iprofil"))
            if (auto* e = dynamic_cast<ExtendedDriver*>(w)) return e;
    return nullptr;
}

void Tloris::TakeSharedMark(const std::string& name, bool on) {
    QAction* a = Item(name);
    // A mark this window has no item for is ignored: "mnupasaze", for example, exists in the
    // profile only.
    if (!a) return;
    const QSignalBlocker quiet(a); // no coupling and no repaint here
    a->setChecked(on);
    // With the signals blocked the item's handler does not run, so the flag must be set here or
    // the tick and the drawing would disagree.
    SetSharedCheck(view.checks, name, on);
}

bool Tloris::TakeDriverViews() {
    // The plan takes the profile's rotation and horizontal pan, the profile the plan's; from the
    // extended profile only its direction. A view fitted for the first time keeps its fit.
    bool took = false;
    auto take = [&](double obrat, const double* dx) {
        view.obrat = obrat;
        if (dx) view.dx = *dx;
        took = true;
    };
    if (Tloris* o = OtherView()) {
        const bool open = o->IsProfile() ? ws_.mail.profil.open : ws_.mail.tloris.open;
        if (link::TakeDriverView(open, o->view.tag)) take(o->view.obrat, &o->view.dx);
    }
    // The extended profile drives the view its link item names.
    if (ExtendedDriver* e = ExtendedView()) {
        // Asked after the other view: when both have something to give, the extended profile's
        // direction replaces the one just taken, while the pan taken from the other view stays.
        if (e->DrivesView(IsProfile()) && link::TakeDriverView(true, ws_.extendedProfileTag))
            take(e->DriverDirection(), nullptr);
    }
    return took;
}

bool Tloris::FollowSelection() {
    // Sources in their order, a later one overriding: the other view that drove this one, the
    // extended profile linked to this window, an entry window that showed it.
    auto copySelection = [&](bool marking, int izbor, int obizbor) {
        QAction* a = Item("mnuizbor");
        // Without the blocker the tick would run the item's handler and repaint in the middle of
        // an activation.
        const QSignalBlocker quiet(a);
        a->setChecked(marking);
        view.checks.izbor = marking;
        // With marking off, the shot and object chosen earlier stay in the view untouched.
        if (marking) {
            view.izbor = izbor;
            view.obizbor = obizbor;
        }
    };
    bool follows = false;
    if (Tloris* o = OtherView()) {
        const bool open = o->IsProfile() ? ws_.mail.profil.open : ws_.mail.tloris.open;
        if (link::DriverWaits(open, o->view.tag)) {
            copySelection(o->view.checks.izbor, o->view.izbor, o->view.obizbor);
            follows = true;
        }
    }
    if (ExtendedDriver* e = ExtendedView()) {
        // The selection is copied whenever the extended profile drives this view, but only a
        // waiting driver makes the activation repaint.
        if (e->DrivesView(IsProfile()))
            copySelection(e->MarksSelection(), e->SelectedShot(), e->SelectedObject());
        if (link::DriverWaits(true, ws_.extendedProfileTag)) follows = true;
    }
    const link::LiveView me = IsProfile() ? link::LiveView::Profile : link::LiveView::Plan;
    for (const EntryWindowState* e : {&ws_.shotEntry, &ws_.coordEntry}) {
        if (const auto row = link::EditorRow(*e, me)) {
            view.izbor = *row;
            // The row is a shot of the object the entry window edits.
            if (e->ime >= 1 && e->ime <= ws_.store.objectcount()) view.obizbor = e->ime;
            follows = true;
        }
    }
    return follows;
}

void Tloris::Form_Deactivate() {
    view.mousepressed = 0;
}

// Runs after the picture is painted, so a waiting window is brought back only once its change has
// been drawn here.
void Tloris::AfterEditorFollow() {
    // An entry window that showed this view to follow its edit is shown again; so is a view whose
    // change this one has taken. Both are the link's own shows: the user's keys stay where they are.
    const WindowHost::OnItsOwn own;
    const link::LiveView me = IsProfile() ? link::LiveView::Profile : link::LiveView::Plan;
    if (link::HandBackToEditor(ws_.shotEntry, me)) ShowNamed("vnos");
    if (link::HandBackToEditor(ws_.coordEntry, me)) ShowNamed("vnostock");
    if (Tloris* o = OtherView()) {
        const bool open = o->IsProfile() ? ws_.mail.profil.open : ws_.mail.tloris.open;
        if (link::HandBackToDriver(open, o->view.tag)) ShowNamed(o->IsProfile() ? "profil" : "tloris");
    }
    if (ExtendedView() && link::HandBackToDriver(true, ws_.extendedProfileTag)) ShowNamed("iprofil");
}

// The one way to a fresh picture on the screen: measure, build the scene if there is none, paint,
// then hand the focus back to a window that waits. Callers must finish their changes to `view`
// first, since a hand-back shows another window.
void Tloris::DrawPlanView() {
    SyncViewSize();
    if (!scene.built) BuildPlanScene(ws_, view, scene);
    PaintPicture([this](Canvas& canvas) { vl::DrawPlanView(ws_, view, scene, canvas); });
    AfterEditorFollow();
}

void Tloris::PaintPicture(const std::function<void(Canvas&)>& paint) {
    SyncViewSize();
    const QSize s = surface_->size();
    // A surface without any area, as while the window is collapsed, is not painted and not counted
    // as a repaint.
    if (!s.isEmpty()) {
        if (picture_.size() != s) picture_ = BandedCanvas::Picture(s);
        // The busy cursor is left out during a drag with fast drawing on, where it would flicker
        // at every move. Qt stacks override cursors, so the restore below must run under the same
        // condition as the set.
        const bool busy = !(view.checks.hitro && view.moving != 0);
        if (busy) QApplication::setOverrideCursor(Qt::BusyCursor);
        {
            // The view's calls go into flat arrays and are painted in bands on the drawing threads.
            PageFrame f;
            f.tppx = view.tppx;
            f.tppy = view.tppy;
            // The order is fixed: Reset sets up the mapping for this frame, paint() records into
            // banded_, and only banded_.Paint puts the result into picture_.
            banded_.Reset(PageMapping(f, PageUnit::ScreenPixels), &picture_, &texts_);
            paint(banded_);
            banded_.Paint(picture_, &texts_);
        }
        if (busy) QApplication::restoreOverrideCursor();
        surface_->update();
        ++repaints;
    }
}

void Tloris::Timer1_Timer() {
    if (!link::DriverTick(view.tag, klic)) return;
    // The follower is shown on the link's clock, wherever the user is typing by then.
    const WindowHost::OnItsOwn own;
    ShowNamed(IsProfile() ? "tloris" : "profil");
}

void Tloris::Timer2_Timer() {
    // A resize sets the count to 5: four ticks take it to 1 and the fifth to 0, so the redraw
    // comes about half a second after the last change of size. Form_MouseMove sets it to 0 and
    // calls this directly to draw at once.
    --countdown;
    if (countdown > 0) return;
    Timer2->stop();
    DrawPlanView();
}

void Tloris::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

void Tloris::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // While the tag is still the one from the constructor, the first drawing is yet to come and
    // will use the new size anyway.
    if (view.tag == "start") return;
    countdown = 5;
    Timer2->start();
}

void Tloris::closeEvent(QCloseEvent* event) {
    // The window can still be found by name until Qt deletes it, so the flag and the tag are
    // cleared at once and the timers stopped, to keep it from driving or drawing in the meantime.
    mail_->open = false;
    view.tag.clear();
    klic = 0;
    Timer1->stop();
    Timer2->stop();
    event->accept();
}

} // namespace vl
