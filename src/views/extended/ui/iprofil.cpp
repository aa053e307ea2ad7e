#include "views/extended/ui/iprofil.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <cmath>

#include "layers/ui/georef.h"
#include "layers/ui/mreza.h"
#include "core/model/survey.h"
#include "core/workspace.h"
#include "state/graphic_settings.h"
#include "core/text/number.h"
#include "core/text/letters.h"
#include "platform/prompter.h"
#include "platform/qt/plain_letters.h"
#include "services/messages.h"
#include "state/box_mark.h"
#include "state/requests.h"
#include "views/common/view_navigation.h"
#include "views/extended/flips.h"
#include "views/extended/recorded_flips.h"
#include "views/extended/manual_move.h"
#include "views/output/page_mapping.h"
#include "views/extended/ui/extended_exports.h"
#include "views/output/ui/print_view.h"
#include "views/output/ui/picture_surface.h"
#include "views/plan/ui/drawing_title.h"
#include "views/plan/ui/view_checks.h"
#include "layers/layer_state.h"
#include "views/common/view_link.h"
#include "views/plan/ui/layer_load_items.h"

namespace vl {

namespace {

// The window's texts that plain-letters mode writes without diacritics, in the order they are
// rewritten (the point-filter items are "mnusfilter0" to "mnusfilter2" here).
const PlainLetterList kPlainLetters = {
    "mnuizbor",      "mnufix",         "mnutocke",        "mnutekst",   "mnumre",       "mnuime",
    "propbarve",     "setravnilo",     "setzoom",         "setsmer",    "mnuroc1",      "mnuroc2",
    "mnustikala",    "mnuskocitocka",  "mnupodlagaload",  "mnumreza",   "mnurazdaljatock", "mnuravnina",
    "mnupomoc",      "mnusflt",        "mnusfilter0",     "mnusfilter1", "mnusfilter2"};

} // namespace

Iprofil::Iprofil(Workspace& ws, QWidget* parent, TlorisHost host)
    : QMainWindow(parent), ws_(ws), host_(std::move(host)) {
    setObjectName(QStringLiteral("iprofil"));
    setWindowTitle(QStringLiteral("Votlinarji - Iztegnjeni profil"));
    surface_ = new ViewSurface<Iprofil>(*this, picture_);
    surface_->setObjectName(QStringLiteral("slika"));
    setCentralWidget(surface_);
    ime = new QLabel(surface_);
    ime->setObjectName(QStringLiteral("ime"));
    ime->move(1, 1);
    ime->hide();
    // The extended profile's own defaults for the display menus.
    view.checks.stene = false;
    view.checks.kompas = false;
    view.checks.izbor = true; // the arrows flip the shot the user sees
    view.checks.stikala = ws_.viewChecks.stikala;
    BuildMenus();
    BuildFlipMenus();
    BuildToolMenus();
    ConnectExtendedExports(*this, ws_);
    const char* const keys[] = {"hitro", "razda", "verti", "meri", "zoom", ""};
    for (int i = 1; i <= 6; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(keys[i - 1]));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(l, i == 4 ? 2 : 1);
        l->installEventFilter(this); // a click runs the panel's command
        panels_.push_back(l);
    }
    // The two toggle panels: fast move on (raised), path measuring off (inset, greyed).
    SetPanel(1, "FM");
    panels_[0]->setFrameShadow(QFrame::Raised);
    panels_[0]->setToolTip(QStringLiteral("HITRO PREMIKANJE: vklopljeno"));
    SetPanel(2, "-----");
    panels_[1]->setEnabled(false);
    panels_[1]->setToolTip(QStringLiteral("MERJENJE POTI: izklopljeno"));
    surface_->setFocus();
    Timer1 = new QTimer(this);
    Timer1->setInterval(350);
    connect(Timer1, &QTimer::timeout, this, &Iprofil::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(100);
    connect(Timer2, &QTimer::timeout, this, &Iprofil::Timer2_Timer);
    countdown = 0;
    Timer2->start(); // the first tick redraws once
    // The designed size, or larger where the menus and panels need more for their texts.
    resize(QSize(Twips(6690), TwipsY(6120)).expandedTo(minimumSizeHint()));
    Form_Load();
}

bool Iprofil::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (std::size_t i = 0; i < panels_.size(); ++i) {
            if (watched == panels_[i]) {
                StatusBar_PanelClick(static_cast<int>(i) + 1);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Iprofil::TakeSharedMark(const std::string& name, bool on) {
    QAction* a = Item(name);
    if (!a) return;
    const QSignalBlocker quiet(a); // no coupling and no repaint here
    a->setChecked(on);
    SetSharedCheck(view.checks, name, on);
}

void Iprofil::StatusBar_PanelClick(int panel) {
    const int dec = ws_.settings.decimals;
    // The panel prompts read "," as the decimal point and take the leading number, blanks inside it
    // skipped; one too large to be held is refused (as an infinity it passes no check here), never
    // taken as 0.
    auto number = [](const std::string& a) {
        text::NumberReadOptions o;
        o.commaIsPoint = true;
        return text::NumericValue(a, o);
    };
    if (panel == 1) {
        Item("mnuhitro")->setChecked(!panels_[0]->isEnabled());
    } else if (panel == 2) {
        Item("mnurazdalje")->setChecked(!panels_[1]->isEnabled());
        mnurazdalje_Click();
    } else if (panel == 3) {
        const std::string a = AskInput(ws_, "Koordinate", "Vertikalna koordinata  (" + ws_.settings.koz + "):",
                                       ViewNumber(model.pany, dec));
        const double v = number(a);
        if (a.empty() || !std::isfinite(v)) return;
        model.pany = v;
        DrawExtendedProfile();
    } else if (panel == 4) {
        const std::string a = AskInput(ws_, "Merilo", "Merilo 1: ?", ViewNumber(model.drawingscale, dec));
        if (a.empty()) return;
        const double v = number(a);
        if (!(v > 0) || !std::isfinite(v)) return;
        model.drawingscale = v;
        SetPanel(4, "Merilo 1: " + text::PlainNumber(v));
        DrawExtendedProfile();
    } else if (panel == 5) {
        const std::string a = AskInput(ws_, "Zoom", "Zoom:", text::PlainNumber(model.zoom));
        if (a.empty()) return;
        const double v = number(a);
        if (!(v >= 0) || !std::isfinite(v)) return;
        model.zoom = v;
        SetPanel(5, "Zoom: " + ViewNumber(model.zoom, dec));
        DrawExtendedProfile();
    }
}

void Iprofil::mnuklic_Click(bool plan) {
    QAction* item = Item(plan ? "mnuklictloris" : "mnuklicprofil");
    QAction* other = Item(plan ? "mnuklicprofil" : "mnuklictloris");
    if (item->isChecked()) {
        Timer1->stop();
        item->setChecked(false);
        model.klic = 0;
    } else {
        item->setChecked(true);
        other->setChecked(false);
        // The follower, loaded hidden when it is not open, takes this window's display marks
        // before the timer first shows it.
        if (auto* t = qobject_cast<Tloris*>(LoadHidden(host_, plan ? "tloris" : "profil")))
            link::PassMarksToFollower(
                [this](std::string_view n) {
                    const QAction* a = Item(std::string(n));
                    return a && a->isChecked();
                },
                [t](const std::string& n, bool on) { t->TakeSharedMark(n, on); });
        model.klic = 1;
        link::Send(ws_.extendedProfileTag);
        Timer1->start();
    }
    DrawExtendedProfile();
}

void Iprofil::Timer1_Timer() {
    if (!link::DriverTick(ws_.extendedProfileTag, model.klic)) return;
    // The follower is shown on the link's clock, wherever the user is typing by then.
    const WindowHost::OnItsOwn own;
    ShowNamed(Item("mnuklictloris")->isChecked() ? "tloris" : "profil");
}

void Iprofil::Timer2_Timer() {
    --countdown;
    if (countdown > 0) return;
    Timer2->stop();
    DrawExtendedProfile();
}

bool Iprofil::DrivesView(bool profile) const {
    QAction* linkItem = Item(profile ? "mnuklicprofil" : "mnuklictloris");
    return linkItem && linkItem->isChecked();
}

QAction* Iprofil::Item(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

void Iprofil::BuildMenus() {
    QMenu* okno = menuBar()->addMenu(QStringLiteral("Okno"));
    AddViewCheck(okno, this, view.checks, items_, "mnupodrocje", "Predogled strani", &PlanChecks::podrocje,
                 [this](bool PlanChecks::*) {
                     // Switched on, the page at the drawing scale fits the window.
                     if (view.checks.podrocje) {
                         SyncViewSize();
                         model.zoom = PagePreviewZoom(view.width, view.height, ws_.pageSetup.WidthMm(),
                                                      ws_.pageSetup.HeightMm(), ws_.settings.unitfactor,
                                                      model.drawingscale, model.zoom);
                         SetPanel(5, "Zoom: " + ViewNumber(model.zoom, ws_.settings.decimals));
                     }
                     DrawExtendedProfile();
                 });
    AddDrawingPrintMenus(*this, {[] { ShowPageSetupWindow(); },
                                 [this] {
                                     if (!AskDrawingScale(ws_, model.drawingscale)) return;
                                     SetPanel(4, "Merilo 1: " + text::PlainNumber(model.drawingscale));
                                     DrawExtendedProfile();
                                 },
                                 [this] { PrintExtendedProfile(PrinterDialogChooser(this)); },
                                 [this] {
                                     ExportBitmap(ws_, surface_, {});
                                     DrawExtendedProfile();
                                 }});
    for (const char* name : {"mnuprintrobovi", "mnuprintsetup", "mnuprint", "mnuexpbmp"})
        items_[name] = findChild<QAction*>(QLatin1String(name));

    QMenu* pogled = menuBar()->addMenu(QStringLiteral("Pogled"));
    auto check = [&](const char* name, const char* caption, bool PlanChecks::*flag) {
        AddViewCheck(pogled, this, view.checks, items_, name, caption, flag,
                     [this, n = std::string(name)](bool PlanChecks::*f) {
                         const bool on = view.checks.*f;
                         if (f == &PlanChecks::ime) SetTitle();
                         if (link::IsSharedMark(n)) {
                             // One setting of every open drawing window; "Točke" and "Oznake točk"
                             // are coupled in this window only.
                             for (QWidget* w : QApplication::topLevelWidgets()) {
                                 auto* t = qobject_cast<Tloris*>(w);
                                 if (!t) continue;
                                 const bool profile = w->objectName() == QStringLiteral("profil");
                                 if (profile ? ws_.mail.profil.open : ws_.mail.tloris.open) t->TakeSharedMark(n, on);
                             }
                             if (const auto c = link::Coupled(n, on)) {
                                 QAction* a = Item(std::string(c->name));
                                 const QSignalBlocker quiet(a);
                                 a->setChecked(c->on);
                                 TakeSharedMark(std::string(c->name), c->on);
                             }
                         }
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
    check("mnumre", "Mreža površja", &PlanChecks::mre);
    Item("mnumre")->setEnabled(false); // until a surface grid is loaded
    check("mnuime", "Naslov načrta", &PlanChecks::ime);
    check("mnuravnilo", "Ravnilo", &PlanChecks::ravnilo);
    check("mnupodlaga", "Slikovna podlaga", &PlanChecks::podlaga);
    Item("mnupodlaga")->setEnabled(false);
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

void Iprofil::Form_Load() {
    extended::LoadExtendedProfile(ws_, model);
    ApplyLetters();
    // A window not yet shown goes to the top right corner of the screen, 300 twips in from its
    // edges, as wide as its texts then need; one on the screen keeps its place. (Showing it keeps
    // it inside the screen.)
    if (!isVisible())
        if (const QScreen* s = screen()) {
            if (layout()) layout()->activate();
            resize(size().expandedTo(minimumSizeHint()));
            const QRect g = s->geometry();
            move(g.left() + g.width() - frameGeometry().width() - Twips(300), g.top() + TwipsY(300));
        }
}

void Iprofil::ApplyLetters() {
    // Each load shows the designed texts, or in plain-letters mode the same without diacritics, so a
    // window loaded again after the mode changed follows the new mode.
    if (designedTexts_.empty())
        for (const char* entry : kPlainLetters) designedTexts_.push_back(FormText(this, entry));
    const bool plain = ws_.letters.plain();
    for (std::size_t i = 0; i < kPlainLetters.size(); ++i)
        SetFormText(this, kPlainLetters[i], plain ? text::StripDiacritics(designedTexts_[i]) : designedTexts_[i]);
}

void Iprofil::Form_Activate() {
    // Closing only hides the window: showing it again loads it afresh.
    if (unloaded_) {
        unloaded_ = false;
        // A window opened again drives no follower until a link item is checked anew.
        for (const char* n : {"mnuklictloris", "mnuklicprofil"}) Item(n)->setChecked(false);
        Form_Load();
    }
    ForgetClosedShot();
    SyncViewSize();
    const int cur = ws_.store.currentobject;
    extended::ActivationInput in;
    in.widthTwips = PixelsToTwips(width());
    in.heightTwips = PixelsToTwips(height());
    in.koda = cur >= 1 && cur <= ws_.store.objectcount() ? ws_.store.object(cur).objectid : "";
    // The menus, the title and the underlay follow the rest of the program only at an ordinary
    // activation; coming back from a round trip or from a follower leaves them as the user set them.
    if (extended::ActivationRefreshes(ws_, model)) {
        SetTitle();
        SyncUnderlayItems();
        // "Upoštevaj stikala" is one setting of the drawing windows.
        view.checks.stikala = ws_.viewChecks.stikala;
        Item("mnustikala")->setChecked(view.checks.stikala);
    }
    const bool follows = link::EditorRow(ws_.shotEntry, link::LiveView::Extended) ||
                         link::EditorRow(ws_.coordEntry, link::LiveView::Extended);
    extended::ActivationResult r = extended::ActivateExtendedProfile(ws_, model, in);
    if (follows) {
        // The entry window's current row is the selected shot of the object it edits.
        for (const EntryWindowState* e : {&ws_.shotEntry, &ws_.coordEntry}) {
            if (const auto row = link::EditorRow(*e, link::LiveView::Extended)) {
                if (e->ime >= 1 && e->ime <= std::min(ws_.store.objectcount(), model.objectcount()))
                    model.obizbor = e->ime;
                model.izbor = *row;
            }
        }
        ShowSelectedShot();
    }
    if (follows && !r.redraw) r.redraw = true; // the entry window waits for the hand-back
    if (r.reloaded || model.undo.empty()) Item("mnuundo")->setEnabled(!model.undo.empty());
    if (!r.panel4.empty()) SetPanel(4, r.panel4);
    if (!r.panel5.empty()) SetPanel(5, r.panel5);
    if (!r.panel5.empty()) {
        // Panel 6 shows the direction only while two or more objects are checked.
        panels_[5]->setEnabled(r.panel6Enabled);
        SetPanel(6, r.panel6);
    }
    if (texts_.Size() > 200000) texts_.Clear();
    // "Mreža površja" follows the loaded grid: enabled while one is loaded, checked when one appears
    // and again at every ordinary activation, as in the plan and the profile (a user's untick lasts
    // until then).
    QAction* mre = Item("mnumre");
    const bool grid = ws_.gridOpen || ws_.layers.gridSnapshot != nullptr;
    const bool ground = grid && (r.refreshed || view.checks.mre || !mre->isEnabled());
    const bool groundChanged = ground != view.checks.mre;
    view.checks.mre = ground;
    mre->setChecked(ground);
    mre->setEnabled(grid);
    SyncLayerLoadItem(Item("mnumreza"), ws_.gridOpen);
    if (r.redraw || groundChanged) DrawExtendedProfile();
}

void Iprofil::ForgetClosedShot() {
    if (namedShotLoad_ == 0 || ws_.store.FindObjectByLoadNumber(namedShotLoad_) != 0) return;
    SetPanel(3, "");
    namedShotLoad_ = 0;
}

void Iprofil::Form_Return() {
    // A first activation still pending ("start") is served as it is.
    if (unloaded_ || !model.activationmark.empty()) {
        Form_Activate();
        return;
    }
    const BoxMark mark(model.activationmark, req::kPlus);
    Form_Activate();
}

void Iprofil::SyncUnderlayItems() {
    vl::SyncUnderlayItems(Item("mnupodlagaload"), Item("mnupodlaga"), ws_.underlayOpen, view.checks.podlaga);
}

void Iprofil::Form_Deactivate() {
    if (!unloaded_) extended::DeactivateExtendedProfile(ws_, model);
}

void Iprofil::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    // A choice by limits lasts as long as the window, and so does what the user flipped after it.
    model.flipLimits.clear();
    model.flippedSinceLimits.clear();
    extended::UnloadExtendedProfile(ws_, model);
}

void Iprofil::DrawExtendedProfile() {
    // A request word beginning with "+" (changed misclosure moves) unfolds the selected object again.
    if (model.unfoldReady && !ws_.extendedProfileTag.empty() && ws_.extendedProfileTag[0] == '+')
        extended::UnfoldExtendedProfile(ws_, model, false);
    SyncViewSize();
    const QSize s = surface_->size();
    if (s.isEmpty()) {
        HandBackToEditors();
        return;
    }
    if (picture_.size() != s) picture_ = BandedCanvas::Picture(s);
    {
        // The view's calls go into flat arrays and are painted in bands on the drawing threads.
        PageFrame f;
        f.tppx = view.tppx;
        f.tppy = view.tppy;
        banded_.Reset(PageMapping(f, PageUnit::ScreenPixels), &picture_, &texts_);
        extended::DrawExtendedProfile(ws_, model, view, banded_);
        banded_.Paint(picture_, &texts_);
    }
    surface_->update();
    ++repaints;
    HandBackToEditors();
}

void Iprofil::HandBackToEditors() {
    // An entry window that showed this view to follow its edit is shown again, as the link's own show.
    const WindowHost::OnItsOwn own;
    if (link::HandBackToEditor(ws_.shotEntry, link::LiveView::Extended)) ShowNamed("vnos");
    if (link::HandBackToEditor(ws_.coordEntry, link::LiveView::Extended)) ShowNamed("vnostock");
}

// ---- flip commands ----------------------------------------------------------------------------------

void Iprofil::BuildFlipMenus() {
    auto add = [this](QMenu* menu, const char* name, const QString& caption, QKeySequence key = {}) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        menu->addAction(a);
        items_[name] = a;
        return a;
    };
    QMenu* prlek = menuBar()->addMenu(QStringLiteral("Preklopi"));
    connect(add(prlek, "mnuskoci", QStringLiteral("Izberi vizuro")), &QAction::triggered, this,
            &Iprofil::mnuskoci_Click);
    connect(add(prlek, "mnuskocitocka", QStringLiteral("Izberi vizuro s točko")), &QAction::triggered, this,
            &Iprofil::mnuskocitocka_Click);
    prlek->addSeparator();
    const struct {
        int index;
        const char* name;
        const char* caption;
        QKeySequence key;
    } flips[] = {
        {0, "mnuprekla0", "Preklopi vizuro", QKeySequence(Qt::Key_F9)},
        {1, "mnuprekla1", "Preklopi odsek", QKeySequence(Qt::Key_F11)},
        {2, "mnuprekla2", "Preklopi objekt", QKeySequence(Qt::Key_F12)},
        {4, "mnuprekla4", "Izravnaj odsek", QKeySequence(Qt::SHIFT | Qt::Key_F11)},
        {5, "mnuprekla5", "Izravnaj objekt", QKeySequence(Qt::SHIFT | Qt::Key_F12)},
    };
    for (const auto& f : flips) {
        if (f.index == 4) prlek->addSeparator();
        connect(add(prlek, f.name, QString::fromUtf8(f.caption), f.key), &QAction::triggered, this,
                [this, i = f.index] { mnuprekla_Click(i); });
    }
    prlek->addSeparator();
    connect(add(prlek, "mnuos", QStringLiteral("Preklopi po izbiri")), &QAction::triggered, this, &Iprofil::mnuos_Click);
    connect(add(prlek, "mnukonf", QStringLiteral("Ponastavi preklope")), &QAction::triggered, this,
            &Iprofil::mnukonf_Click);
    QAction* undo = add(prlek, "mnuundo", QStringLiteral("Undo"));
    undo->setEnabled(false);
    connect(undo, &QAction::triggered, this, &Iprofil::mnuundo_Click);

    QMenu* nast = menuBar()->addMenu(QStringLiteral("Nastavitve"));
    // Typed view settings: a number above 0; the ruler and the direction read "," as the end of the
    // number, the zoom as a decimal point. A refused answer changes nothing and still redraws; a number
    // too large to be held is refused as one not above 0 is (no view can be drawn with it).
    auto typed = [this](const char* title, const char* prompt, double current, bool comma) {
        text::NumberReadOptions opt;
        opt.commaIsPoint = comma;
        const double v = text::NumericValue(AskInput(ws_, title, prompt, text::PlainNumber(current)), opt);
        return std::isfinite(v) ? v : 0.0;
    };
    connect(add(nast, "setravnilo", QStringLiteral("Določi ravnilo")), &QAction::triggered, this, [this, typed] {
        const double v = typed("Ravnilo", "Vpiši dolžino ravnila:", model.rulerlength, false);
        if (v > 0) model.rulerlength = v;
        DrawExtendedProfile();
    });
    connect(add(nast, "setzoom", QStringLiteral("Določi zoom")), &QAction::triggered, this, [this, typed] {
        const double v = typed("Zoom", "Vpiši zoom:", model.zoom, true);
        if (v > 0) model.zoom = ZoomWithFloor(v, model.zoom);
        SetPanel(5, "Zoom: " + ViewNumber(model.zoom, ws_.settings.decimals));
        DrawExtendedProfile();
    });
    connect(add(nast, "setsmer", QStringLiteral("Določi smer")), &QAction::triggered, this, [this, typed] {
        const double v = typed("Smer", "Vpiši smer:", model.obrat, false);
        if (v > 0) model.obrat = v; // kept as typed
        extended::MarkConnectedObjects(ws_, model);
        DrawExtendedProfile();
    });
    QAction* hitro = add(nast, "mnuhitro", QStringLiteral("Hitro premikanje"));
    hitro->setCheckable(true);
    hitro->setChecked(view.checks.hitro);
    connect(hitro, &QAction::toggled, this, [this](bool on) {
        view.checks.hitro = on;
        QLabel* panel = panels_[0];
        panel->setEnabled(on);
        panel->setFrameShadow(on ? QFrame::Raised : QFrame::Sunken);
        panel->setToolTip(on ? QStringLiteral("HITRO PREMIKANJE: vklopljeno") : QStringLiteral("HITRO PREMIKANJE: izklopljeno"));
    });
    QAction* stikala = add(nast, "mnustikala", QStringLiteral("Upoštevaj stikala"));
    stikala->setCheckable(true);
    stikala->setChecked(view.checks.stikala);
    connect(stikala, &QAction::triggered, this, [this](bool on) {
        // One setting for every drawing window and the wall points; the plan and the profile take
        // it when they are next activated.
        link::SetSharedSwitches(ws_, on);
        view.checks.stikala = on;
        DrawExtendedProfile();
    });
    QMenu* sfilter = nast->addMenu(QStringLiteral("Filter za točke"));
    sfilter->setObjectName(QStringLiteral("mnusflt"));
    const char* filters[] = {"Prikazuj vse točke", "Prikazuj samo križiščne in krajiščne točke",
                             "Prikazuj samo križiščne točke"};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "mnusfilter" + std::to_string(i);
        QAction* a = add(sfilter, name.c_str(), QString::fromUtf8(filters[i]));
        a->setCheckable(true);
        a->setChecked(view.checks.pointfilter == i);
        connect(a, &QAction::triggered, this, [this, i] {
            view.checks.pointfilter = i; // exactly one item is checked
            for (int j = 0; j < 3; ++j) Item("mnusfilter" + std::to_string(j))->setChecked(j == i);
            DrawExtendedProfile();
        });
    }
    QMenu* vfilter = nast->addMenu(QStringLiteral("Filter za vizure"));
    QAction* rad = add(vfilter, "mnuvfilterrad", QStringLiteral("Prikazuj radialne vizure"));
    rad->setCheckable(true);
    rad->setChecked(view.checks.radials);
    connect(rad, &QAction::toggled, this, [this](bool on) {
        view.checks.radials = on;
        DrawExtendedProfile();
    });
    QMenu* rocica = nast->addMenu(QStringLiteral("Pozicioniranje nepovezanih objektov"));
    QAction* roc1 = add(rocica, "mnuroc1", QStringLiteral("Ročica med fiksnimi točkami"));
    QAction* roc2 = add(rocica, "mnuroc2", QStringLiteral("Kosinus ročice v smeri pogleda"));
    roc1->setCheckable(true);
    roc2->setCheckable(true);
    roc2->setChecked(true);
    connect(roc1, &QAction::triggered, this, [this] { SetLeverMode(false); });
    connect(roc2, &QAction::triggered, this, [this] { SetLeverMode(true); });
}

void Iprofil::mnuprekla_Click(int index) {
    if (!extended::ApplyFlipCommand(ws_, model, static_cast<extended::FlipCommand>(index))) return;
    Item("mnuundo")->setEnabled(true);
    DrawExtendedProfile();
}

// The bulk commands change every checked object: all of them are unfolded again at once, so that the
// picture never shows flips the objects do not have.
void Iprofil::AfterBulkChange() {
    Item("mnuundo")->setEnabled(!model.undo.empty());
    if (model.unfoldReady) {
        extended::UnfoldExtendedProfile(ws_, model, true);
        extended::MarkConnectedObjects(ws_, model);
        ws_.extendedProfileTag.clear();
    }
    DrawExtendedProfile();
}

void Iprofil::mnuos_Click() {
    const std::string answer = AskInput(
        ws_, "Preklop",
        "Meje preklopa (npr. 90/270). Meje naj bodo v kotnih stopinjah, ločene s poševnico, pri tem pa ni "
        "nujno, da je razlika smeri ravno 180 stopinj. Če želite vse vizure obrniti v isto smer, napišite "
        "samo L (kot levo) ali D (kot desno).",
        "");
    const extended::LimitsResult r = extended::FlipByLimits(ws_, model, answer, false);
    if (r == extended::LimitsResult::Malformed) ShowMessage(ws_, "Preklop", "Napačna oblika podatka!", kOkOnly);
    if (r == extended::LimitsResult::Applied) AfterBulkChange();
    else DrawExtendedProfile();
}

void Iprofil::mnukonf_Click() {
    if (AskMessage(ws_, "Preklop", "Naj se iztegnjeni profil vrne v izhodiščno stanje?", kYesNo) != kAnswerYes)
        return;
    extended::ResetFlips(ws_, model);
    AfterBulkChange();
}

void Iprofil::mnuundo_Click() {
    extended::UndoFlips(ws_, model);
    Item("mnuundo")->setEnabled(false);
    DrawExtendedProfile();
}

void Iprofil::mnuskoci_Click() {
    const int o = model.obizbor;
    if (o < 1 || o > ws_.store.objectcount()) return;
    const int n = ws_.store.object(o).shotcount();
    std::string answer;
    {
        // The activation after the box changes nothing.
        const BoxMark mark(model.activationmark, req::kPlus);
        answer = AskInput(ws_, "Vizura", "V objektu je " + std::to_string(n) + " vizur. Izberi vizuro številka...",
                          std::to_string(model.izbor));
    }
    const double v = text::NumericValue(answer);
    // Below 1 names no shot (0.5 is not shot 0).
    if (v >= 1 && v <= n) model.izbor = static_cast<int>(std::floor(v));
    ShowSelectedShot();
    DrawExtendedProfile();
}

void Iprofil::mnuskocitocka_Click() {
    const SurveyStore& st = ws_.store;
    const int o = model.obizbor;
    if (!SelectionValid(st, o, model.izbor) && !(o >= 1 && o <= st.objectcount())) return;
    const std::string def = SelectionValid(st, o, model.izbor) ? st.object(o).shot(model.izbor).shotfrom : "";
    std::string t;
    {
        const BoxMark mark(model.activationmark, req::kPlus);
        t = AskInput(ws_, "Točka", "Izberi vizuro v kateri je točka...", def);
    }
    // The name is read as the objects hold their names ("_" a blank, the ends trimmed), so that a name
    // typed as the project file spells it finds its station. An empty answer is a cancel: it would find
    // shots with an empty station name.
    if (const std::string name = StationNameAsFiled(t); !name.empty()) {
        const SurveyObject& sel = st.object(o);
        int found = 0;
        for (int k = 1; k <= sel.shotcount() && !found; ++k)
            if (sel.shot(k).shotfrom == name) found = k;
        for (int k = 1; k <= sel.shotcount() && !found; ++k)
            if (sel.shot(k).shotto == name) found = k;
        if (found) {
            model.izbor = found;
        } else {
            for (int j = 1; j <= st.objectcount() && !found; ++j) {
                const SurveyObject& obj = st.object(j);
                if (!obj.drawobject) continue;
                for (int k = 1; k <= obj.shotcount(); ++k) {
                    const char c = extended::ShotStatus(obj, k);
                    if (c != '2' && !(c == '1' && !view.checks.stikala)) continue;
                    if (obj.shot(k).shotfrom != name && obj.shot(k).shotto != name) continue;
                    model.obizbor = j;
                    model.izbor = found = k;
                    break;
                }
            }
        }
    }
    ShowSelectedShot();
    DrawExtendedProfile();
}

void Iprofil::SetLeverMode(bool cosine) {
    model.leverCosine = cosine;
    Item("mnuroc1")->setChecked(!cosine);
    Item("mnuroc2")->setChecked(cosine);
    extended::MarkConnectedObjects(ws_, model);
    DrawExtendedProfile();
}

// ---- keys ---------------------------------------------------------------------------------------------

void Iprofil::SetPanel(int panel, const std::string& text) {
    panels_[static_cast<std::size_t>(panel - 1)]->setText(QString::fromStdString(text));
}

QString Iprofil::PanelText(int panel) const { return panels_[static_cast<std::size_t>(panel - 1)]->text(); }

void Iprofil::ShowSelectedShot() {
    if (!SelectionValid(ws_.store, model.obizbor, model.izbor)) return;
    const Shot& s = ws_.store.object(model.obizbor).shot(model.izbor);
    SetPanel(3, s.shotfrom + " - " + s.shotto);
    namedShotLoad_ = ws_.store.object(model.obizbor).loadnumber;
}

void Iprofil::Form_KeyDown(int key, int mask) {
    if (!HasDrawnShot(ws_.store, model.obizbor)) return;
    const int before = model.obizbor;
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const bool marking = view.checks.izbor;
    const bool measuring = Measuring();
    if (arrow && (mask == 2 || (mask == 0 && !marking))) {
        if (model.zoom > 0) {
            const double step = 15.0 * keystep / model.zoom;
            if (key == Qt::Key_Left) model.panx -= step;
            if (key == Qt::Key_Right) model.panx += step;
            if (key == Qt::Key_Up) model.pany -= step;
            if (key == Qt::Key_Down) model.pany += step;
        }
        ++keystep;
    } else if (key == Qt::Key_Space && marking && extended::HasApartTie(ws_, model, model.obizbor, model.izbor)) {
        // The manual misclosure move: the main window merges the groups into the measures string,
        // computes the object again and shows this window back.
        const extended::ExtendedMoveResult r = extended::ExtendedManualMove(ws_, model);
        if (r.kind == extended::ExtendedMoveResult::Refused) {
            ShowMessage(ws_, "Nesklenjenosti", r.message, kOkOnly);
        } else if (r.kind == extended::ExtendedMoveResult::Moved) {
            ws_.mail.iprofilUkrep = model.object(model.obizbor).ukrep;
            ws_.mail.iprofilMove = extended::ExtendedMoveInput(model.izbor);
            ws_.mail.iprofilObizbor = model.obizbor;
            ws_.mail.iprofil = std::string(req::kRocniukrep);
            ShowNamed("main");
        }
    } else if (marking && arrow && (mask == 0 || mask == 1 || mask == 3) && (horizontal || mask != 0)) {
        // The arrows flip like the menu items (which redraw and take the undo record themselves).
        const int index = horizontal ? (mask == 0 ? 0 : mask == 1 ? 1 : 2) : (mask == 1 ? 4 : 5);
        mnuprekla_Click(index);
        return;
    } else if (marking && mask == 0 && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        StepShot(ws_.store, model.obizbor, model.izbor, key == Qt::Key_Down);
        ShowSelectedShot();
    } else if (arrow && mask == 6 && !measuring) {
        model.zoom = KeyZoom(model.zoom, key == Qt::Key_Up || key == Qt::Key_Right);
        if (model.zoom > 0) SetPanel(5, "Zoom: " + ViewNumber(model.zoom, ws_.settings.decimals));
    } else if (horizontal && mask == 4 && !measuring) {
        model.obrat += key == Qt::Key_Left ? keystep : -keystep;
        ++keystep;
        if (model.obrat < 0) model.obrat += 360;
        else if (model.obrat > 360) model.obrat -= 360;
        if (panels_[5]->isEnabled()) SetPanel(6, "Pogled v smer: " + text::PlainNumber(model.obrat));
        extended::MarkConnectedObjects(ws_, model);
    } else if (key == Qt::Key_Tab) {
        // Forward or (with any modifier) backward to the next checked object with a drawn shot; with
        // none the selection stays.
        const bool forward = mask == 0;
        const int n = ws_.store.objectcount();
        for (int i = 1; i <= n; ++i) {
            const int o = ((model.obizbor - 1 + (forward ? i : -i)) % n + n) % n + 1;
            if (o == model.obizbor || !ws_.store.object(o).drawobject || !HasDrawnShot(ws_.store, o)) continue;
            int from = forward ? o - 1 : o + 1;
            StepObject(ws_.store, from, model.izbor, forward);
            model.obizbor = from;
            ShowSelectedShot();
            break;
        }
    }
    if (model.obizbor != before) model.reloadMoves = true;
    DrawExtendedProfile();
}

void Iprofil::Form_KeyUp() {
    keystep = 1; // held keys accelerate until released
    link::Send(ws_.extendedProfileTag);
}

// ---- window and tool commands ------------------------------------------------------------------------

bool Iprofil::ShowNamed(const std::string& name) {
    if (host_.show) return host_.show(name);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->objectName() == QString::fromStdString(name)) {
            WindowHost::show(w);
            return true;
        }
    }
    return false;
}

void Iprofil::BuildToolMenus() {
    auto add = [this](QMenu* menu, const char* name, const char* caption, bool enabled = true) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        menu->addAction(a);
        items_[name] = a;
        return a;
    };
    // A window of the program that this one only shows (disabled where the program has none).
    auto opener = [&](QMenu* menu, const char* name, const char* caption, const char* window) {
        const bool has = host_.has ? host_.has(window) : true;
        QAction* a = add(menu, name, caption, has);
        connect(a, &QAction::triggered, this, [this, w = std::string(window)] { ShowNamed(w); });
        return a;
    };
    QMenu* okno = menuBar()->actions().front()->menu(); // "Okno"
    okno->addSeparator();
    opener(okno, "mnutloris", "Tloris", "tloris")->setShortcut(QKeySequence(Qt::Key_F1));
    opener(okno, "mnuprofil", "Profil", "profil")->setShortcut(QKeySequence(Qt::Key_F2));
    QAction* vnos = add(okno, "mnuvnos", "Urejanje vizur");
    vnos->setShortcut(QKeySequence(Qt::Key_F4));
    connect(vnos, &QAction::triggered, this, [this] {
        if (host_.openShotEntry) host_.openShotEntry();
        else ShowNamed("vnos");
    });
    okno->addSeparator();
    connect(add(okno, "mnuclose", "Zapri"), &QAction::triggered, this, &QWidget::close);

    QMenu* nast = nullptr;
    for (QAction* a : menuBar()->actions())
        if (a->text() == QStringLiteral("Nastavitve")) nast = a->menu();
    nast->addSeparator();
    opener(nast, "propbarve", "Grafične nastavitve", "barve")->setShortcut(QKeySequence(Qt::Key_F8));
    opener(nast, "propobjekti", "Barvanje po objektih", "obj");
    opener(nast, "propopombe", "Barvanje po opombah", "opomb");

    QMenu* orodja = menuBar()->addMenu(QStringLiteral("Orodja"));
    QAction* meri = add(orodja, "mnurazdalje", "Merjenje poti");
    meri->setCheckable(true);
    connect(meri, &QAction::triggered, this, [this] { mnurazdalje_Click(); });
    connect(add(orodja, "mnurazdaljezadnja", "Odstrani zadnji segment poti", false), &QAction::triggered, this,
            &Iprofil::mnurazdaljezadnja_Click);
    connect(add(orodja, "mnurazdaljecopy", "Kopiraj pot", false), &QAction::triggered, this,
            [this] { CopyPath(ws_, path); });
    connect(add(orodja, "mnurazdaljeshrani", "Shrani pot", false), &QAction::triggered, this,
            [this] { SavePath(ws_, path); });
    orodja->addSeparator();
    opener(orodja, "mnupodlagaload", "Naloži slikovno podlago", "georef");
    SyncLayerLoadItem(opener(orodja, "mnumreza", "Naloži mrežo površja", "mreza"), ws_.gridOpen);
    KeepLayerLoadTicks(*this, ws_); // a click shows the layer's window and never clears the tick
    opener(orodja, "mnurazdaljatock", "Razdalja med točkami", "dalja");
    opener(orodja, "mnuravnina", "Ravnine med točkami", "enacbe");
    orodja->addSeparator();
    connect(add(orodja, "mnudef", "Korekcija zank in deformacije poligona"), &QAction::triggered, this, [this] {
        ws_.mail.iprofil = std::string(req::kAjmokorekcijo);
        ShowNamed("main");
    });
    opener(orodja, "mnudis", "Prestavi nesklenjenost", "dis");
    orodja->addSeparator();
    // The puppet link: this window drives the plan or the profile, one at a time.
    for (const bool plan : {true, false}) {
        QAction* a = add(orodja, plan ? "mnuklictloris" : "mnuklicprofil", plan ? "Tloris - marioneta" : "Profil - marioneta");
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a, plan] {
            a->setChecked(!a->isChecked()); // the handler switches it
            mnuklic_Click(plan);
        });
    }

    QMenu* info = menuBar()->addMenu(QStringLiteral("Info"));
    opener(info, "mnukontrole", "Kontrole", "kontrole");
    opener(info, "mnupomoc", "Pomoč", "help");
    opener(info, "mnuabout", "O programu", "predstavitev");
}

// ---- path measuring -----------------------------------------------------------------------------------

// Path lengths are summed from the vertices unrounded; only the shown numbers are rounded.
constexpr int kPathKeptDecimals = 15;

bool Iprofil::Measuring() const { return Item("mnurazdalje")->isChecked(); }

void Iprofil::mnurazdalje_Click() {
    // The menu item has already toggled its check: switching either way starts an empty path.
    const bool on = Measuring();
    for (const char* n : {"mnurazdaljezadnja", "mnurazdaljecopy", "mnurazdaljeshrani"}) Item(n)->setEnabled(on);
    QLabel* panel = panels_[1];
    panel->setEnabled(on);
    panel->setFrameShadow(on ? QFrame::Raised : QFrame::Sunken);
    panel->setToolTip(on ? QStringLiteral("MERJENJE POTI: vklopljeno") : QStringLiteral("MERJENJE POTI: izklopljeno"));
    const bool dragging = mousemode != 0;
    path.Clear();
    pointerKnown_ = false;
    mousemode = 0;
    if (!on && dragging) DrawExtendedProfile();
    surface_->update();
}

void Iprofil::mnurazdaljezadnja_Click() {
    path.RemoveLast(kPathKeptDecimals);
    mousemode = 0;
    surface_->update();
}

PathVertex Iprofil::ProfileAt(double x, double y) const {
    return {(x - view.width / 2) / model.zoom - model.panx, model.pany - (y - view.height / 2) / model.zoom};
}

QString Iprofil::PathLabel() const {
    if (path.empty()) return {};
    const double len = pointerKnown_ && model.zoom > 0 ? path.RunningLength(ProfileAt(pointerx_, pointery_), kPathKeptDecimals)
                                                       : path.completed();
    return QString::fromStdString(ViewNumber(len, ws_.settings.decimals) + " " + ws_.settings.unitname);
}

void Iprofil::PaintPath(QPainter& p) const {
    if (path.empty() || model.zoom <= 0) return;
    QPen pen(QColor(255, 0, 255));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    auto px = [&](const PathVertex& v) {
        return QPointF((view.width / 2 + model.zoom * (model.panx + v.x)) / view.tppx,
                       (view.height / 2 + model.zoom * (model.pany - v.z)) / view.tppy);
    };
    const auto& v = path.vertices();
    for (std::size_t k = 1; k < v.size(); ++k) p.drawLine(px(v[k - 1]), px(v[k]));
    if (!pointerKnown_) return;
    const QPointF at(pointerx_ / view.tppx, pointery_ / view.tppy);
    p.drawLine(px(v.back()), at);
    p.drawText(at + QPointF(0, 19 + p.fontMetrics().ascent()), PathLabel());
}

// ---- mouse --------------------------------------------------------------------------------------------

void Iprofil::Form_MouseDown(int button, double x, double y) {
    afterDoubleClick_ = false;
    if (model.pressmarker < 1) model.pressmarker = 1;
    mousemode = button;
    moved_ = false;
    lastx_ = downx_ = x;
    lasty_ = downy_ = y;
}

void Iprofil::Form_MouseMove(int buttons, int, double x, double y) {
    if (countdown > 0) {
        // A redraw after a resize is still pending: it comes now, and this move does nothing else.
        countdown = 0;
        Timer2_Timer();
        return;
    }
    SyncViewSize();
    if (Measuring() && (buttons == 2 || !path.empty())) {
        // The rubber band follows the pointer; a left drag still pans (the path moves with the picture).
        pointerKnown_ = true;
        pointerx_ = x;
        pointery_ = y;
        if (mousemode == 1 && model.zoom > 0) {
            model.panx += (x - lastx_) / model.zoom;
            model.pany += (y - lasty_) / model.zoom;
            DrawExtendedProfile();
        }
        surface_->update();
        lastx_ = x;
        lasty_ = y;
    } else {
        if (buttons == 3 && (mousemode == 1 || mousemode == 2)) mousemode = 4;
        // The survey changed since the window was loaded ("nalozi"), or nothing is loaded: the window
        // loads again and starts the view afresh.
        if (ws_.store.objectcount() < 1) {
            Form_Load();
        } else if (ws_.extendedProfileTag == req::kNalozi) {
            ws_.extendedProfileTag.clear();
            Form_Load();
        }
        if (mousemode != 0) {
            if (mousemode == 1 && model.zoom > 0) {
                model.panx += (x - lastx_) / model.zoom;
                model.pany += (y - lasty_) / model.zoom;
            } else if (mousemode == 2) {
                // One degree per pixel, falling as the pointer moves right.
                model.obrat += std::floor(lastx_ - x) / view.tppx;
                if (model.obrat < 0) model.obrat += 360;
                else if (model.obrat > 360) model.obrat -= 360;
                if (panels_[5]->isEnabled()) SetPanel(6, "Pogled v smer: " + text::PlainNumber(model.obrat));
                extended::MarkConnectedObjects(ws_, model);
            } else if (mousemode == 4) {
                model.zoom = DragZoom(model.zoom, lasty_, y);
                SetPanel(5, "Zoom: " + ViewNumber(model.zoom, ws_.settings.decimals));
            }
            view.moving = true; // drawn fast while "Hitro premikanje" is on
            moved_ = true;
            DrawExtendedProfile();
        }
        lastx_ = x;
        lasty_ = y;
    }
    // The height under the pointer, also while a path is measured; a follower's hand-back ("ok") is
    // taken out by the first move instead.
    if (mousemode == 0 && model.zoom > 0) {
        if (ws_.extendedProfileTag == link::kOk) {
            ws_.extendedProfileTag.clear();
        } else {
            const double height = model.pany - (y - view.height / 2) / model.zoom;
            SetPanel(3, ws_.settings.koz + ViewNumber(height, ws_.settings.decimals) + " " + ws_.settings.unitname);
            namedShotLoad_ = 0;
        }
    }
}

void Iprofil::Form_MouseUp(int button, double x, double y) {
    if (afterDoubleClick_) {
        afterDoubleClick_ = false;
        return;
    }
    if (button == 2 && Measuring()) {
        if (model.zoom > 0) {
            SyncViewSize();
            path.Add(ProfileAt(x, y), kPathKeptDecimals);
            pointerKnown_ = true;
            pointerx_ = x;
            pointery_ = y;
            surface_->update();
        }
        return;
    }
    if (mousemode == 0) return;
    mousemode = 0;
    view.moving = false;
    // A click without a move redraws nothing. A drag, also one that came back to where it began,
    // draws the full picture again in place of the fast one and is shown to a follower.
    if (moved_ || x != downx_ || y != downy_) {
        link::Send(ws_.extendedProfileTag);
        DrawExtendedProfile();
    }
}

void Iprofil::Form_DblClick() {
    if (Measuring()) {
        path.Clear();
        pointerKnown_ = false;
    }
    model.obrat = 0;
    if (panels_[5]->isEnabled()) SetPanel(6, "Pogled v smer: 0"); // empty while one object is checked
    if (model.obizbor >= 1 && model.obizbor <= model.objectcount()) {
        model.panx = -model.object(model.obizbor).placex;
        model.pany = model.object(model.obizbor).placey;
    }
    mousemode = 0;
    afterDoubleClick_ = true;
    extended::MarkConnectedObjects(ws_, model);
    DrawExtendedProfile();
}

void Iprofil::MouseWheel(int rotation) {
    if (rotation == 0 || (Measuring() && !path.empty())) return;
    model.zoom = ZoomWithFloor(WheelZoom(model.zoom, rotation), model.zoom);
    SetPanel(5, "Zoom: " + ViewNumber(model.zoom, ws_.settings.decimals));
    link::Send(ws_.extendedProfileTag);
    DrawExtendedProfile();
}

void Iprofil::mnupodrocje_Click() {
    Item("mnupodrocje")->toggle();
}

bool Iprofil::PrintExtendedProfile(const std::function<bool(QPrinter&)>& choose) {
    DrawingPrintJob job;
    job.showPagePreview = [this] {
        if (!view.checks.podrocje) mnupodrocje_Click(); // fits the page and redraws
        else DrawExtendedProfile();
    };
    job.drawPage = [this](Canvas& page) {
        SyncViewSize();
        NullCanvas none;
        extended::DrawExtendedProfile(ws_, model, view, none, &page);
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
        return f;
    };
    return PrintDrawing(ws_, choose, job);
}

void Iprofil::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

void Iprofil::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Timer2 gathers the resize events of one resizing into one redraw.
    countdown = 5;
    if (Timer2) Timer2->start();
}

void Iprofil::closeEvent(QCloseEvent* event) {
    Timer1->stop();
    Timer2->stop();
    Form_Unload();
    QMainWindow::closeEvent(event);
}

} // namespace vl
