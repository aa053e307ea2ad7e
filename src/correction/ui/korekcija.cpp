/*
 * Runs the correction window: it draws the current object, lets the user select points and shots
 * with the mouse, and turns menu and toolbar commands into requests. A command usually asks for
 * input or lets a prepare function check the selection; PostRequest then leaves a word in
 * mail.korekcija.toolbar, marks correctionWindowTag with "+" and shows the main window, whose
 * dispatcher does the work. Answers of the dialogs come back through tags that Activate reads.
 * RedrawCorrectionView paints scene and view into picture_, which the surface merely copies. The
 * kStart tag holds drawing on resize back until the first activation has fitted the view.
 */
#include "correction/ui/korekcija.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStyle>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "core/text/number.h"
#include "core/workspace.h"
#include "correction/correction_window.h"
#include "correction/loop_commands.h"
#include "state/requests.h"
#include "platform/prompter.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"
#include "services/messages.h"
#include "views/common/view_navigation.h"
#include "views/output/page_mapping.h"

namespace vl {

namespace {

const char* const kTitle = "Korekcija";

// Texts with diacritics that the plain-letters mode rewrites.
const PlainLetterList kPlainLetters = {
    "mnufix", "mnutocke", "mnuoznake", "mnuvizure", "mnunas", "mnureset", "nasravnilo", "naszoom", "nassmer",
    "nasvrtenje", "nasnagibanje", "mnupol2", "mnudef2", "mnuizborstart", "mnuizborcilj", "mnuizborsidra",
    "mnukordt", "mnudef00", "mnudef0",
    "mnupos", "mnupoll", "mnuc", "ko1", "ko2", "ko3", "mnuprogram", "mnupomoc", "mnumagiczanka",
    "mnuverigamin", "mndiskrepvse", "tip:tbtocke", "tip:tbglava", "tip:tbsidro", "tip:tbhelp", "tip:tbok",
    "StatusBar1#5"};

// A toolbar picture: a short text on a button-sized square.
QIcon LetterIcon(const QString& text, QColor colour = Qt::black) {
    // Text of more than two characters gets the smaller type, so that it fits the 24-pixel square.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(text.size() > 2 ? 9 : 13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return QIcon(pm);
}

// Shift counts 1, Ctrl 2 and Alt 4, added up. Ctrl with Shift gives 3, which Form_MouseDown
// accepts neither as adding nor as removing.
int ShiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// The one button that caused an event: left 1, right 2, middle 4, any other 0. Form_MouseDown
// keeps this value as the kind of drag.
int ButtonOf(Qt::MouseButton b) {
    return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0;
}

// The buttons held during a move, added up with the same values, so left and right together give
// 3, the sum Form_MouseMove looks for.
int ButtonsOf(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

} // namespace

// The drawing area: shows the picture and turns mouse events into the window's twips events.
class CorrectionSurface : public QWidget {
  public:
    explicit CorrectionSurface(Korekcija& owner) : QWidget(&owner), owner_(owner) {
        // Qt does not erase the background before painting, so the picture has to cover the whole
        // surface; RedrawCorrectionView makes it the surface's size.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Moves arrive without a pressed button too, so Form_MouseMove redraws just while a drag
        // is on.
        setMouseTracking(true);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Painting copies the finished picture and draws nothing new; a change becomes visible
        // through RedrawCorrectionView.
        p.drawImage(0, 0, owner_.picture_);
    }
    void mousePressEvent(QMouseEvent* e) override {
        owner_.Form_MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers()), X(e), Y(e));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        owner_.Form_MouseMove(ButtonsOf(e->buttons()), ShiftOf(e->modifiers()), X(e), Y(e));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        owner_.Form_MouseUp(ButtonOf(e->button()), ShiftOf(e->modifiers()), X(e), Y(e));
    }
    // Qt sends the second press of a double click as this event instead of a press, so it starts
    // no new drag.
    void mouseDoubleClickEvent(QMouseEvent*) override { owner_.Form_DblClick(); }

  private:
    // Qt gives pixels, while the window's handlers work in twips; the factors are those
    // SyncViewSize last put in the view.
    double X(QMouseEvent* e) const { return e->position().x() * owner_.view.tppx; }
    double Y(QMouseEvent* e) const { return e->position().y() * owner_.view.tppy; }
    Korekcija& owner_;
};

// The order of the build steps matters. The surface is the parent of the toolbar, rectangle and
// sign; the menus must exist before the status bar, whose SetSwitch calls tick menu items;
// Form_Load comes last, as the plain-letters pass works on the finished, named widgets.
Korekcija::Korekcija(Workspace& ws, std::function<bool(const std::string&)> showWindow, QWidget* parent)
    : QMainWindow(parent), ws_(ws), showWindow_(std::move(showWindow)) {
    setObjectName(QStringLiteral("korekcija"));
    setWindowTitle(QStringLiteral("Votlinarji - Korekcija in deformacije"));
    setAttribute(Qt::WA_DeleteOnClose);
    surface_ = new CorrectionSurface(*this);
    surface_->setObjectName(QStringLiteral("slika"));
    setCentralWidget(surface_);
    BuildMenus();
    BuildToolbar();
    BuildStatusBar();
    okvir = new QRubberBand(QRubberBand::Rectangle, surface_);
    okvir->setObjectName(QStringLiteral("okvir"));
    plus = new QLabel(surface_);
    plus->setObjectName(QStringLiteral("plus"));
    // The sign lies over the drawing, so the mouse must pass through it to the surface.
    plus->setAttribute(Qt::WA_TransparentForMouseEvents);
    plus->hide();
    resize(900, 650);
    Form_Load();
}

Korekcija::~Korekcija() {
    // Another window may have taken the wheel over meanwhile; its hook is left alone.
    if (HookedWheelWindow() == this) UnhookMouseWheel();
}

// An unknown name gives null. The callers here use the result without a check, so a name they pass
// must be one registered in BuildMenus.
QAction* Korekcija::Item(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

QAction* Korekcija::Button(const std::string& key) const {
    auto it = buttons_.find(key);
    return it == buttons_.end() ? nullptr : it->second;
}

void Korekcija::BuildMenus() {
    auto item = [&](QMenu* menu, const char* name, const char* caption, std::function<void()> click,
                    bool checkable = false) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        // A checkable item starts ticked; mnufix is unticked again below.
        a->setChecked(checkable);
        menu->addAction(a);
        items_[name] = a;
        // triggered comes from the user's action and not from setChecked, so code can tick an item
        // without running its command.
        if (click) connect(a, &QAction::triggered, this, [click] { click(); });
        return a;
    };
    auto menu = [&](QMenu* parent, const char* name, const char* caption) {
        QMenu* m = parent ? parent->addMenu(QString::fromUtf8(caption)) : menuBar()->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        items_[name] = m->menuAction();
        return m;
    };

    // "Pogled": display switches; each click redraws.
    QMenu* pogled = menu(nullptr, "mnupogled", "Pogled");
    // Makes the handler of a plain display switch. The action has already changed its state when
    // triggered arrives, so the flag just copies it.
    auto toggle = [this](bool CorrectionViewState::*flag, const char* name) {
        return [this, flag, name] {
            view.*flag = Item(name)->isChecked();
            RedrawCorrectionView();
        };
    };
    QAction* fix = item(pogled, "mnufix", "Fiksna točka", nullptr, true);
    fix->setChecked(false);
    fix->setVisible(false);
    fix->setEnabled(false);
    item(pogled, "mnutocke", "Točke", [this] {
        view.tocke = Item("mnutocke")->isChecked();
        // Labels are not shown without their points: switching the points off also switches the
        // labels off, and mnuoznake does the reverse. setChecked runs no handler, so tick and flag
        // are both set by hand.
        if (!view.tocke) Item("mnuoznake")->setChecked(false), view.oznake = false;
        RedrawCorrectionView();
    }, true);
    item(pogled, "mnuoznake", "Oznake točk", [this] {
        view.oznake = Item("mnuoznake")->isChecked();
        if (view.oznake) Item("mnutocke")->setChecked(true), view.tocke = true;
        RedrawCorrectionView();
    }, true);
    item(pogled, "mnuvizure", "Poligon", toggle(&CorrectionViewState::vizure, "mnuvizure"), true);
    pogled->addSeparator();
    item(pogled, "mnudiskrep", "Nesklenjenosti", toggle(&CorrectionViewState::diskrep, "mnudiskrep"), true);
    pogled->addSeparator();
    item(pogled, "mnuravnilo", "Ravnilo", toggle(&CorrectionViewState::ravnilo, "mnuravnilo"), true);
    item(pogled, "mnukompas", "Kompas", toggle(&CorrectionViewState::kompas, "mnukompas"), true);

    QMenu* nas = menu(nullptr, "mnunas", "Nastavitve");
    item(nas, "mnureset", "Grafične nastavitve", [this] { showWindow_("barve"); })->setShortcut(Qt::Key_F8);
    nas->addSeparator();
    item(nas, "nasravnilo", "Določi ravnilo", [this] { nas_Click("nasravnilo"); });
    item(nas, "naszoom", "Določi zoom", [this] { nas_Click("naszoom"); });
    item(nas, "nassmer", "Določi smer", [this] { nas_Click("nassmer"); });
    nas->addSeparator();
    // These three go through SetSwitch, which also updates the status bar panel of the same
    // switch.
    item(nas, "nasvrtenje", "Omogoči vrtenje", [this] { SetSwitch(1, Item("nasvrtenje")->isChecked()); }, true);
    item(nas, "nasnagibanje", "Omogoči nagibanje", [this] { SetSwitch(2, Item("nasnagibanje")->isChecked()); }, true);
    item(nas, "nashitro", "Hitro premikanje", [this] { SetSwitch(3, Item("nashitro")->isChecked()); }, true);

    QMenu* izbor = menu(nullptr, "mnuizbor", "Izbor");
    item(izbor, "mnuizborstart", "Točka", [this] { mnuizbor_Click("mnuizborstart"); });
    item(izbor, "mnuizborcilj", "Tarčna točka", [this] { mnuizbor_Click("mnuizborcilj"); });
    item(izbor, "mnuizborsidra", "Stacionarna točka", [this] { mnuizbor_Click("mnuizborsidra"); });
    izbor->addSeparator();
    item(izbor, "mnuodstraniizbor", "Odstrani izbor", [this] { mnuodstraniizbor_Click(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

    QMenu* anal = menu(nullptr, "mnuanal", "Analiza");
    item(anal, "mndiskrepvse", "Pokaži vse diskrepance", [this] { mndiskrepvse_Click(); });
    item(anal, "mnumagiczanka", "Najdi (naslednjo) zanko", [this] { mnumagiczanka_Click(); });
    item(anal, "mnuverigamin", "Najdi najkrajšo verigo", [this] { mnuverigamin_Click(); });

    QMenu* popravi = menu(nullptr, "mnupopravi", "Korekcija");
    item(popravi, "mnuprocent", "% korekcije", [this] { mnuprocent_Click(); });
    popravi->addSeparator();
    QMenu* pos = menu(popravi, "mnupos", "Premik posameznih točk");
    item(pos, "mnukordt", "Določi nove koordinate", [this] { mnukordt_Click(); });
    item(pos, "mnudef00", "Premakni k tarčni točki", [this] { mnudef00_Click(); });
    item(pos, "mnudef0", "Povpreči koordinate izbranih točk", [this] { mnudef0_Click(); });
    QMenu* zanke = menu(popravi, "mnuzanke", "Zapri odprto zanko");
    QMenu* poll = menu(popravi, "mnupoll", "Deformiraj odsek poligona");
    const char* weightings[] = {"Enakomerno porazdeli napako", "Porazdeli napako glede na dolžino vizur",
                                "Popravi predvsem kote vizur"};
    const char* zankeNames[] = {"mnudef1", "mnudef2", "mnudef3"};
    const char* pollNames[] = {"mnupol1", "mnupol2", "mnupol3"};
    // Closing a loop and deforming a section offer the same three weightings. The handlers get i +
    // 1, which mnudef_Click and mnupol_Click turn back into an index of their request words.
    for (int i = 0; i < 3; ++i) {
        item(zanke, zankeNames[i], weightings[i], [this, i] { mnudef_Click(i + 1); });
        item(poll, pollNames[i], weightings[i], [this, i] { mnupol_Click(i + 1); });
    }
    QMenu* celoten = menu(popravi, "mnuc", "Celoten objekt");
    item(celoten, "ko1", "Popravi smeri vizur", [this] { ko_Click(1); });
    item(celoten, "ko2", "Popravi dolžino vizur", [this] { ko_Click(2); });
    item(celoten, "ko3", "Vertikalni razteg objekta", [this] { ko_Click(3); });
    popravi->addSeparator();
    item(popravi, "mnuukrep", "Prestavi nesklenjenost", [this] { mnuukrep_Click(); });

    QMenu* info = menu(nullptr, "mnuinfo", "Info");
    item(info, "mnukontrole", "Kontrole", [this] { showWindow_("kontrole"); });
    item(info, "mnupomoc", "Pomoč", [this] { showWindow_("help"); });
    item(info, "mnuprogram", "O programu", [this] { showWindow_("predstavitev"); });
}

void Korekcija::BuildToolbar() {
    // The toolbar lies over the top of the drawing area, 289 pixels wide, as the view's ruler and
    // compass start below it.
    Toolbar1 = new QToolBar(surface_);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setAutoFillBackground(true);
    modes_ = new QActionGroup(this);
    // One mode button is down at a time, and mode() reads the selection mode from that, so there
    // is no separate variable to keep in step.
    modes_->setExclusive(true);
    auto button = [&](const char* key, const char* tip, const QIcon& icon, bool group = false) {
        QAction* a = Toolbar1->addAction(icon, QString());
        a->setObjectName(QString::fromLatin1(key));
        a->setToolTip(QString::fromUtf8(tip));
        if (group) {
            a->setCheckable(true);
            modes_->addAction(a);
        }
        buttons_[key] = a;
        // Each button reports its key to one handler, which tells the commands apart by that word.
        connect(a, &QAction::triggered, this, [this, k = std::string(key)] { Toolbar1_ButtonClick(k); });
        return a;
    };
    const QStyle* st = style();
    button("tbundo", "Undo", st->standardIcon(QStyle::SP_ArrowBack));
    button("tbredo", "Redo", st->standardIcon(QStyle::SP_ArrowForward));
    button("tbok", "Potrdi in zapusti korekcijo", st->standardIcon(QStyle::SP_DialogApplyButton));
    Toolbar1->addSeparator();
    button("tbraz", "Odstrani izbor", st->standardIcon(QStyle::SP_DialogResetButton));
    Toolbar1->addSeparator();
    button("tbtocke", "Izbor točk za korekcijo ali deformacijo", LetterIcon(QStringLiteral("o"), Qt::blue), true)
        ->setChecked(true);
    QAction* hidden = button("tbsidroxxx", "Izbor stacionarnih tock", LetterIcon(QStringLiteral("s")), true);
    hidden->setVisible(false);
    hidden->setEnabled(false);
    button("tbvizure", "Izbor vizur, ki naj se prilagodijo", LetterIcon(QStringLiteral("/"), Qt::blue), true);
    button("tbglava", "Izbor tarčne točke", LetterIcon(QStringLiteral("◎"), Qt::red), true);
    button("tbsidro", "Izbor stacionarnih točk", LetterIcon(QStringLiteral("●"), QColor(200, 170, 0)), true);
    Toolbar1->addSeparator();
    button("tbmagiczanka", "Najdi (naslednjo) zanko", LetterIcon(QStringLiteral("∞")));
    Toolbar1->addSeparator();
    button("tbinfo", "O programu", st->standardIcon(QStyle::SP_MessageBoxInformation));
    button("tbhelp", "Pomoč", st->standardIcon(QStyle::SP_DialogHelpButton));
    // 289 pixels as the window was laid out, or wider when this platform's buttons need more room.
    Toolbar1->setFixedWidth(std::max(289, Toolbar1->sizeHint().width()));
    Toolbar1->adjustSize();
    Toolbar1->move(0, 0);
    // The line gets its place in resizeEvent, when the surface's width is known.
    Line1 = new QFrame(surface_);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
}

// Builds six panels. The array counts from 0, while SetPanel, Panel, PanelLabel and SetSwitch
// count from 1, so panels_[4] is panel 5, the one for hints.
void Korekcija::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const char* texts[6] = {"<•>", "/•/", "FM", "Korekcija: 100 %", "", ""};
    const char* keys[6] = {"vrtenje", "nagib", "hitro", "procent", "", ""};
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(QString::fromUtf8(texts[i]), bar);
        l->setObjectName(QString::fromLatin1(keys[i][0] ? keys[i] : (i == 4 ? "panel5" : "panel6")));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(4, 0, 4, 0);
        // The first three panels act as switches; a plain label has no click signal, so
        // eventFilter catches the press.
        if (i < 3) l->installEventFilter(this);
        // The hint panel takes the spare width, the others keep the size of their text.
        bar->addWidget(l, i == 4 ? 1 : 0);
        panels_[i] = l;
    }
    panels_[4]->setText(QString::fromStdString(SelectionHint(ws_)));
    SetSwitch(1, true);
    SetSwitch(2, true);
    SetSwitch(3, true);
}

QLabel* Korekcija::PanelLabel(int i) const {
    return i >= 1 && i <= 6 ? panels_[i - 1] : nullptr;
}

QString Korekcija::Panel(int i) const {
    return i >= 1 && i <= 6 ? panels_[i - 1]->text() : QString();
}

// i must lie between 1 and 6; unlike Panel and PanelLabel, this does not check it.
void Korekcija::SetPanel(int i, const std::string& text) {
    panels_[i - 1]->setText(QString::fromStdString(text));
}

// The one place where a switch changes: view flag, menu tick, and the look and tip of the panel
// move together. Both the menu item and a click on the panel end up here.
void Korekcija::SetSwitch(int panel, bool on) {
    static const char* items[3] = {"nasvrtenje", "nasnagibanje", "nashitro"};
    static const char* names[3] = {"VRTENJE", "NAGIBANJE", "HITRO PREMIKANJE"};
    if (panel < 1 || panel > 3) return;
    bool CorrectionViewState::*flags[3] = {&CorrectionViewState::vrtenje, &CorrectionViewState::nagibanje,
                                           &CorrectionViewState::hitro};
    view.*flags[panel - 1] = on;
    Item(items[panel - 1])->setChecked(on);
    QLabel* l = panels_[panel - 1];
    // The label's enabled state shows the switch and also stores it: eventFilter reads it to find
    // the opposite setting.
    l->setEnabled(on);
    l->setToolTip(QString::fromLatin1(names[panel - 1]) + (on ? QStringLiteral(": vklopljeno") : QStringLiteral(": izklopljeno")));
}

// With none of the three other buttons down, points are selected.
CorrectionSelectMode Korekcija::mode() const {
    if (Button("tbvizure")->isChecked()) return CorrectionSelectMode::kShots;
    if (Button("tbglava")->isChecked()) return CorrectionSelectMode::kTarget;
    if (Button("tbsidro")->isChecked()) return CorrectionSelectMode::kStationary;
    return CorrectionSelectMode::kPoints;
}

// ---- Lifecycle -----------------------------------------------------------------------------------

void Korekcija::Form_Load() {
    ws_.correctionWindowTag = std::string(req::kStart);
    ws_.correction.chainpaths.clear();
    ws_.correction.chainOrder.clear();
    ws_.correction.resumeSet = false;
    ws_.correction.lastLoop.clear();
    view = CorrectionViewState{};
    const int c = ws_.store.currentobject;
    // An invalid object number counts as an object without shots, so store.object is not called
    // with it.
    ResetCorrectionMasks(ws_, c >= 1 && c <= ws_.store.objectcount() ? ws_.store.object(c).shotcount() : 0);
    // Kept as text, as it is offered again in mnuprocent_Click; it matches the "100 %" that
    // BuildStatusBar shows.
    ws_.correction.mnuprocent = "100";
    if (ws_.letters.plain()) ApplyPlainLettersToForm(this, kPlainLetters);
}

// Refreshes the scale, size and upper margin of the view from the window. It runs before each
// drawing, so a resize or a move to another screen needs no bookkeeping.
void Korekcija::SyncViewSize() {
    view.tppx = PixelsToTwips(1);
    view.tppy = view.tppx;
    // The projection centres on the window's outer size, as the window has always done.
    const QRect outer = frameGeometry();
    view.width = outer.width() * view.tppx;
    view.height = outer.height() * view.tppy;
    // The furniture starts below the toolbar and its line, at least as low as it always has.
    view.top = std::max(450.0, (Toolbar1->height() + 4) * view.tppy);
}

void Korekcija::ShowMain() {
    if (showWindow_) showWindow_("main");
}

void Korekcija::ServePickerReturn() {
    CorrectionWindowState& kor = ws_.mail.korekcija;
    if (kor.kortocka == "kt+" && kor.pickerRow) {
        // The picker hands back only what its role offers. Should a pick still be refused (an object
        // the role does not offer), nothing is marked and the picker stays open for another pick.
        const bool taken = ApplyPointPick(ws_, kor.pickerRole, kor.pickerObject, kor.pickerEnd);
        // The answer is cleared even when the pick was refused, or the next activation would try
        // the same pick again.
        kor.kortocka.clear();
        kor.pickerRow = false;
        if (taken && closeWindow) closeWindow("kortocka");
    } else if (kor.kortocka == "kt-") {
        kor.kortocka.clear();
        if (closeWindow) closeWindow("kortocka");
    }
}

void Korekcija::Form_Activate() { Activate(false); }

void Korekcija::Form_Return() { Activate(true); }

// An ordinary activation follows the rest of the program: a new current object is taken, the view
// centres on the object's place, and after a served correction or a change of the data the target and
// the point to move become ordinary selected points, once: the main window says so by "nalozi". The
// corrections applied so far (state "ok") are no such change: the roles the user gives afterwards,
// with the mouse or through the point picker, stay when the user goes to a dialog of this window or to
// another window and comes back. A return changes none of what the user sees or acts on; it still hooks the
// wheel, serves the answers of this window's dialogs (the user gave them) and, should the current
// object have changed after all, takes it as an activation does. The point picker's answer is served
// after the role reset, so that a station picked while the data changed elsewhere keeps its role.
void Korekcija::Activate(bool returning) {
    // Steps below close windows, which can change the activation and call this again; the nested
    // call does nothing.
    if (activating_) return;
    activating_ = true;
    HookMouseWheel(this);
    CorrectionWindowState& kor = ws_.mail.korekcija;
    // A change of the current object turns a return into a full activation, since the scene must
    // then be rebuilt. The very first call passes true here, as taken_ is still off.
    if (TakeCurrentObject(ws_, !taken_)) returning = false;
    taken_ = true;
    // The first fitting further down needs a built scene, so a pending start counts as a full
    // activation too.
    if (ws_.correctionWindowTag == req::kStart) returning = false;

    // "--" and "++" are left by the misclosure dialog's cancel and OK when this window opened it.
    if (kor.mnuukrep == "--") {
        if (closeWindow) closeWindow("dis");
        kor.mnuukrep.clear();
    } else if (kor.mnuukrep == "++") {
        // Cleared first, so that the next activation does not post the same answer again.
        kor.mnuukrep.clear();
        kor.toolbar = std::string(req::kUkrep);
        ws_.correctionWindowTag = std::string(req::kPlus);
        // Shown once this activation has ended, so that the dispatcher never runs inside it.
        QTimer::singleShot(0, this, [this] { ShowMain(); });
    }
    // The engine has read the new-coordinates dialog: it goes.
    if (!ws_.correction.korek.loaded && closeWindow) closeWindow("korek");

    if (!returning) {
        // Both steps are left out on a return, so the user finds the view where it was.
        BuildCorrectionScene(ws_, scene);
        SetCorrectionViewCentre(ws_, scene, view);
    }
    // First activation: the window now has its real size, which the fit needs, so SyncViewSize
    // goes first. Clearing the tag lets resizeEvent draw from here on.
    if (ws_.correctionWindowTag == req::kStart) {
        SyncViewSize();
        FitCorrectionView(scene, view);
        ws_.correctionWindowTag.clear();
    }
    // A change of the data waits ("nalozi") for the next activation.
    if (!returning && ws_.correctionTag == req::kNalozi) ResetCorrectionRoles(ws_);
    ServePickerReturn();

    ShowStepButtons();
    RedrawCorrectionView();
    activating_ = false;
}

// The image names in the mailbox say whether a step can be undone or redone; Toolbar1_ButtonClick
// tests the same names before it posts.
void Korekcija::ShowStepButtons() {
    const CorrectionWindowState& kor = ws_.mail.korekcija;
    Button("tbundo")->setEnabled(kor.tbundoImage == kImageUndoOn);
    Button("tbredo")->setEnabled(kor.tbredoImage == kImageRedoOn);
}

void Korekcija::Form_Deactivate() {
    if (HookedWheelWindow() == this) UnhookMouseWheel();
}

// Decides whether the window may close. True lets it go. In the cases that need the object kept or
// restored it leaves kOkPlus or kOkMinus in the tag, shows the main window and returns false.
bool Korekcija::Form_Unload() {
    std::string& tag = ws_.correctionWindowTag;
    bool cancel = false;
    if (tag == req::kOk) {
        const int answer = AskMessage(ws_, kTitle, "Potrdim spremembe?", kYesNoCancel);
        if (answer == kAnswerYes) {
            // With a data table open the window stays and the tag remains kOk, so the next attempt
            // to close asks again.
            if (ws_.shotEntry.open || ws_.coordEntry.open) {
                ShowMessage(ws_, kTitle, "Najprej prosim zaprite tabelo z vnosom podatkov.", kOkOnly);
                return false;
            }
            tag = std::string(req::kOkPlus);
        } else if (answer == kAnswerNo) {
            tag = std::string(req::kOkMinus);
        } else {
            // Cancelling leaves the tag untouched and sends no request.
            return false;
        }
        cancel = true;
    } else if (tag.empty()) {
        tag = std::string(req::kOkMinus);
        cancel = true;
    } else if (tag == "finito") {
        if (closeWindow) closeWindow("korek"), closeWindow("dis");
        return true;
    }
    if (!cancel) {
        // Any other tag lets the window go, and its dialogs go with it.
        if (closeWindow) closeWindow("korek"), closeWindow("dis"), closeWindow("kortocka");
        return true;
    }
    // The dispatcher keeps or restores the object and then unloads this window.
    ShowMain();
    return false;
}

void Korekcija::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

void Korekcija::closeEvent(QCloseEvent* event) {
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

void Korekcija::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (Line1) Line1->setGeometry(0, Toolbar1->height(), surface_->width(), 2);
    // Until the first activation has built and fitted the scene there is nothing to draw. The
    // kStart test also keeps an early resize from drawing an unfitted view.
    if (ws_.correctionWindowTag != req::kStart && scene.built) RedrawCorrectionView();
}

bool Korekcija::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 3; ++i)
            if (watched == panels_[i]) {
                // A switched-off panel is a disabled label, but event filters run before the
                // widget discards mouse events, so a click can switch it on again.
                SetSwitch(i + 1, !panels_[i]->isEnabled());
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Drawing --------------------------------------------------------------------------------------

void Korekcija::RedrawCorrectionView() {
    const QSize s = surface_->size();
    // A surface without area has no image to paint on.
    if (s.isEmpty()) return;
    SyncViewSize();
    // The scene names objects and shots by number: after an object was closed or changed its shot
    // count in another window (before this one is activated again), it is built afresh.
    if (!CorrectionSceneCurrent(ws_, scene)) BuildCorrectionScene(ws_, scene);
    // The image is made anew just when the size changed; otherwise its memory is used again and
    // the fill below wipes the old drawing.
    if (picture_.size() != s) picture_ = QImage(s, QImage::Format_RGB32);
    picture_.fill(palette().color(QPalette::Window));
    {
        // The inner block ends the painter before the image is handed on to the surface.
        QPainter p(&picture_);
        PageFrame f;
        f.tppx = view.tppx;
        f.tppy = view.tppy;
        QPainterCanvas canvas(p, PageMapping(f, PageUnit::ScreenPixels), &texts_);
        DrawCorrectionView(ws_, view, scene, canvas);
    }
    // Keeps the store of texts from growing without limit. It is emptied after the canvas that
    // points to it is gone.
    if (texts_.Size() > 200000) texts_.Clear();
    surface_->update();
}

// ---- Navigation -----------------------------------------------------------------------------------

void Korekcija::PlacePlus() {
    const QRect g = okvir->geometry();
    plus->adjustSize();
    plus->move(g.left() + g.width() / 2 - Twips(45), g.top() - TwipsY(180));
}

// Starts a drag. The left button with Shift alone or Ctrl alone opens a selection rectangle,
// adding or removing; other presses just note the button and the position, from which
// Form_MouseMove works.
void Korekcija::Form_MouseDown(int button, int shift, double x, double y) {
    view.dragButton = button;
    lastX_ = x, lastY_ = y;
    if (button == 1 && (shift == 1 || shift == 2)) {
        anchorX_ = x, anchorY_ = y;
        rectOn_ = true;
        plusAdd_ = shift == 1;
        // The anchor is kept in twips, but the rectangle is a widget and takes pixels.
        okvir->setGeometry(QRect(QPoint(static_cast<int>(x / view.tppx), static_cast<int>(y / view.tppy)), QSize(0, 0)));
        okvir->show();
        plus->setText(plusAdd_ ? QStringLiteral("+") : QStringLiteral("-"));
        PlacePlus();
        plus->show();
    }
}

void Korekcija::Form_MouseMove(int buttons, int shift, double x, double y) {
    // Left and right held together turn the drag into a zoom, the same code 4 that the middle
    // button gives. It stays a zoom until a button is released.
    if (buttons == 3 && (view.dragButton == 1 || view.dragButton == 2)) view.dragButton = 4;
    if (rectOn_) {
        // The pointer may go any way from the anchor. From anchor 300, 300 to 150, 450 the corner
        // becomes 150, 300 and both sides are 150 long.
        const double left = std::min(x, anchorX_), top = std::min(y, anchorY_);
        okvir->setGeometry(static_cast<int>(left / view.tppx), static_cast<int>(top / view.tppy),
                           static_cast<int>(std::fabs(x - anchorX_) / view.tppx),
                           static_cast<int>(std::fabs(y - anchorY_) / view.tppy));
        PlacePlus();
        // While a rectangle is drawn the view stays still, although the left button would
        // otherwise pan it.
        return;
    }
    if (view.dragButton == 1) {
        // Divided by the zoom so that the picture keeps up with the pointer: at zoom 2, a move of
        // 100 twips changes the pan by 50.
        view.hpan += (x - lastX_) / view.zoom;
        view.vpan += (y - lastY_) / view.zoom;
    }
    // Turns by one degree for each pixel: 30 twips to the left at 15 twips to a pixel add 2. The
    // menu's switches can lock rotation and tilt separately.
    if (view.dragButton == 2 && view.vrtenje) view.rotation += std::floor(lastX_ - x) / view.tppx;
    if (view.dragButton == 2 && view.nagibanje) view.tilt -= std::floor(y - lastY_) / view.tppy;
    view.tilt = std::clamp(view.tilt, -90.0, 90.0);
    // Keeps the direction within a full turn: -5 becomes 355 and 365 becomes 5, while 360 itself
    // stays.
    if (view.rotation < 0) view.rotation += 360;
    if (view.rotation > 360) view.rotation -= 360;
    // The zoom goes through the drawing windows' one setter, whose floor keeps it above 0.
    if (view.dragButton == 4 && shift == 0) view.zoom = DragZoom(view.zoom, lastY_, y);
    view.zoom = ZoomWithFloor(view.zoom, view.zoom);
    if (view.dragButton != 0) RedrawCorrectionView();
    // The next move is measured from here, so a drag adds up small steps.
    lastX_ = x, lastY_ = y;
}

void Korekcija::Form_MouseUp(int button, int /*shift*/, double /*x*/, double /*y*/) {
    view.dragButton = 0;
    if (button == 1 && rectOn_) {
        rectOn_ = false;
        const QRect g = okvir->geometry();
        okvir->hide();
        plus->hide();
        // The rectangle in twips: from its anchor to the last pointer position.
        SelectionRect r{g.left() * view.tppx, g.top() * view.tppy, g.width() * view.tppx, g.height() * view.tppy};
        // The selection refers to objects and shots by number, so an outdated scene has to be
        // rebuilt before it is used and not just at the redraw below.
        if (!CorrectionSceneCurrent(ws_, scene)) BuildCorrectionScene(ws_, scene);
        SetPanel(5, ApplyRectangleSelection(ws_, view, scene, r, plusAdd_, mode()));
    }
    RedrawCorrectionView();
}

void Korekcija::Form_DblClick() {
    // Pan, rotation and tilt go back to 0; the zoom stays as it is.
    view.hpan = view.vpan = view.rotation = view.tilt = 0;
    RedrawCorrectionView();
}

void Korekcija::MouseWheel(int& Rotation) {
    view.zoom = WheelZoom(view.zoom, Rotation);
    RedrawCorrectionView();
}

// Asks for one number and stores it in the view. The table pairs a menu item with its question and
// with the field it sets, so a further setting needs just another row.
void Korekcija::nas_Click(const std::string& name) {
    struct Typed {
        const char* name;
        const char* title;
        const char* prompt;
        double CorrectionViewState::*value;
    };
    static const Typed typed[] = {{"nasravnilo", "Ravnilo", "Vpiši dolžino ravnila:", &CorrectionViewState::ruler},
                                  {"naszoom", "Zoom", "Vpiši zoom:", &CorrectionViewState::zoom},
                                  {"nassmer", "Smer", "Vpiši smer:", &CorrectionViewState::rotation}};
    for (const Typed& t : typed) {
        if (name != t.name) continue;
        std::string prompt = t.prompt;
        const std::string answer = AskInput(ws_, t.title, prompt, text::PlainNumber(view.*t.value));
        // An answer that PositiveSetting does not accept leaves the old value. The zoom also
        // passes through ZoomWithFloor, as it does for the mouse.
        if (auto v = PositiveSetting(answer)) view.*t.value = t.value == &CorrectionViewState::zoom ? ZoomWithFloor(*v, view.zoom) : *v;
        RedrawCorrectionView();
    }
}

// ---- Commands -------------------------------------------------------------------------------------

void Korekcija::PostRequest(const std::string& word) {
    ws_.mail.korekcija.toolbar = word;
    ws_.correctionWindowTag = std::string(req::kPlus);
    ShowMain();
}

void Korekcija::Toolbar1_ButtonClick(const std::string& key) {
    CorrectionWindowState& kor = ws_.mail.korekcija;
    // When the step is not available the key falls through the tests below and nothing happens,
    // not even to the hint panel.
    if (key == "tbundo" && kor.tbundoImage == kImageUndoOn) {
        PostRequest(std::string(req::kUndo));
        return;
    }
    if (key == "tbredo" && kor.tbredoImage == kImageRedoOn) {
        PostRequest(std::string(req::kRedo));
        return;
    }
    const bool modeButton = key == "tbtocke" || key == "tbvizure" || key == "tbglava" || key == "tbsidro";
    // This comes before the commands because removing the selection and finding a loop write their
    // own text into panel 5, which would otherwise be wiped.
    if (key != "tbundo" && key != "tbredo") SetPanel(5, modeButton ? SelectionHint(ws_) : std::string());
    if (key == "tbraz") mnuodstraniizbor_Click();
    if (key == "tbmagiczanka") mnumagiczanka_Click();
    if (key == "tbinfo") showWindow_("predstavitev");
    if (key == "tbhelp") showWindow_("help");
    if (key == "tbok") {
        if (ws_.shotEntry.open || ws_.coordEntry.open) {
            ShowMessage(ws_, kTitle, "Najprej prosim zaprite tabelo z vnosom podatkov.", kOkOnly);
            return;
        }
        // The question is asked when the tag holds "+"; otherwise the window is confirmed straight
        // away.
        if (kor.tbok == req::kPlus &&
            AskMessage(ws_, kTitle,
                       "Ali " + ws_.letters.letterzh +
                           "elite potrditi spremembe? Spremenjeni bodo izvorni podatki objekta.",
                       kOkCancel) != kAnswerOk)
            return;
        // The same word that the answer "yes" leaves in Form_Unload, so both ways of confirming
        // end alike.
        ws_.correctionWindowTag = std::string(req::kOkPlus);
        ShowMain();
    }
}

void Korekcija::mnuodstraniizbor_Click() {
    ClearCorrectionSelection(ws_);
    SetPanel(5, SelectionHint(ws_));
    RedrawCorrectionView();
}

void Korekcija::mndiskrepvse_Click() {
    ShowAllMisclosures(ws_);
    RedrawCorrectionView();
}

// Corrects the whole object by one number. which picks the row: title, question, offered value,
// request word and the field that takes the answer.
void Korekcija::ko_Click(int which) {
    struct Whole {
        const char* title;
        const char* prompt;
        const char* def;
        // The same number as the offered default, 0 for an angle and 1 for a factor: the value
        // that would leave the object unchanged.
        double refused;
        std::string_view word;
        std::string CorrectionSelection::*tag;
    };
    static const Whole whole[3] = {
        {"Poporavek smeri", "Vpiši popravek vizur od -360 do +360 kotnih stopinj:", "0", 0, req::kObjektsmeri,
         &CorrectionSelection::ko1},
        {"Popravek dolžin", "Vpiši faktor popravka dolžine vizur:", "1", 1, req::kObjektdolzine,
         &CorrectionSelection::ko2},
        {"Vertikalni razteg", "Vpiši faktor vertikalnega raztega:", "1", 1, req::kObjektrazteg,
         &CorrectionSelection::ko3}};
    if (which < 1 || which > 3) return;
    const Whole& w = whole[which - 1];
    const auto value = WholeObjectValue(AskInput(ws_, w.title, w.prompt, w.def), w.refused);
    if (!value) return;
    // The value is stored before the request goes out, so it is in place when the dispatcher runs.
    ws_.correction.*w.tag = *value;
    PostRequest(std::string(w.word));
}

// Sets the degree of correction for later commands and posts no request itself. The stored text is
// also the value offered next time.
void Korekcija::mnuprocent_Click() {
    const auto value =
        PercentValue(AskInput(ws_, "Stopnja korekcije", "Procent korekcije (0-100):", ws_.correction.mnuprocent));
    if (!value) return;
    ws_.correction.mnuprocent = *value;
    SetPanel(4, "Korekcija: " + *value + " %");
}

void Korekcija::mnuukrep_Click() {
    // The mark has to stand before the dialog is shown: MisclosureDialogOpener reads it there and
    // gives the empty caller, so OK and cancel come back to this window.
    ws_.mail.korekcija.mnuukrep = std::string(req::kPlus);
    showWindow_("dis");
}

// Posts nothing itself: the dialog sends the request from its own OK. A message from
// PrepareNewCoordinates means the dialog is not opened.
void Korekcija::mnukordt_Click() {
    const std::string message = PrepareNewCoordinates(ws_);
    if (!message.empty()) {
        ShowMessage(ws_, kTitle, message, kOkOnly);
        return;
    }
    showWindow_("korek");
}

// An empty message from the prepare step means the selection will do, and the request goes out
// without a further question.
void Korekcija::mnudef00_Click() {
    const std::string message = PrepareMoveToTarget(ws_);
    if (!message.empty()) {
        ShowMessage(ws_, kTitle, message, kOkOnly);
        return;
    }
    PostRequest(std::string(req::kTockeksidru));
}

void Korekcija::mnudef0_Click() {
    const std::string message = PrepareAverage(ws_);
    if (!message.empty()) {
        ShowMessage(ws_, kTitle, message, kOkOnly);
        RedrawCorrectionView();
        return;
    }
    PostRequest(std::string(req::kPovpreci));
}

// ---- Loops and sections ---------------------------------------------------------------------------

namespace {

// The busy pointer while a search runs, back to normal however the search ends.
class BusyPointer {
  public:
    explicit BusyPointer(Workspace& ws) : ws_(ws) {
        // The prompter may be absent; the same test in the destructor keeps the two calls paired.
        if (ws_.prompter) ws_.prompter->SetBusy(true);
    }
    ~BusyPointer() {
        if (ws_.prompter) ws_.prompter->SetBusy(false);
    }
    // A copy would switch the busy pointer off a second time, and too early.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    Workspace& ws_;
};

} // namespace

// Runs an order on loops or sections. A failure inside it (memory for a search, above all) ends the
// order without a request, and the selection stays as the order left it.
bool Korekcija::RunOrder(const std::function<OrderResult()>& order) {
    OrderResult result;
    try {
        // Lives inside the try block, so the pointer is back to normal before a message is shown,
        // and after an exception too.
        BusyPointer busy(ws_);
        result = order();
    } catch (const std::exception&) {
        return false;
    }
    // Both messages can follow one order: first that a list was cut short, then the order's own.
    if (result.cut) ShowMessage(ws_, kTitle, ListCutMessage(ws_), kOkOnly);
    if (!result.message.empty()) ShowMessage(ws_, kTitle, result.message, kOkOnly);
    return result.post;
}

void Korekcija::mnumagiczanka_Click() {
    std::string hint;
    bool done = false;
    RunOrder([&] {
        OrderResult r = FindNextOpenLoop(ws_, hint);
        // RunOrder also returns false for an order that ran but posts nothing, so this flag is
        // what tells a failed search apart.
        done = true;
        return r;
    });
    // A search that failed leaves no resume position, no redraw and no readout.
    if (!done) {
        ws_.correction.resumeSet = false;
        return;
    }
    if (!hint.empty()) SetPanel(5, hint);
    RedrawCorrectionView();
}

void Korekcija::mnuverigamin_Click() {
    std::string hint;
    RunOrder([&] { return SelectShortestChain(ws_, hint); });
    // The redraw follows a failed search as well, as the selection may have changed before it
    // ended.
    RedrawCorrectionView();
    if (!hint.empty()) SetPanel(5, hint);
}

// The operation word stands in the toolbar's tag whether or not the order posts it; an order handed
// from the loop closing to the section deformation (or back) leaves its new word there.
void Korekcija::PostOrder(std::string word, OrderResult (*order)(Workspace&, std::string&)) {
    // The order gets the word by reference and may replace it, so the word is read again after the
    // run.
    const bool post = RunOrder([&] { return order(ws_, word); });
    ws_.mail.korekcija.toolbar = word;
    if (post) PostRequest(word);
}

void Korekcija::mnudef_Click(int which) {
    static const std::string_view words[3] = {req::kZankaenakomerno, req::kZankadolzine, req::kZankakoti};
    // which counts from 1, as the menu passes it; other numbers do nothing.
    if (which >= 1 && which <= 3) PostOrder(std::string(words[which - 1]), &CloseOpenLoop);
}

void Korekcija::mnupol_Click(int which) {
    static const std::string_view words[3] = {req::kPoligonenakomerno, req::kPoligondolzine, req::kPoligonkoti};
    if (which >= 1 && which <= 3) PostOrder(std::string(words[which - 1]), &DeformPolygonSection);
}

void Korekcija::mnuizbor_Click(const std::string& name) {
    // The role is a value; the picker shows the item's caption as the menu shows it now.
    static const std::pair<const char*, PickRole> roles[] = {{"mnuizborstart", PickRole::kPoint},
                                                             {"mnuizborcilj", PickRole::kTarget},
                                                             {"mnuizborsidra", PickRole::kStationary}};
    for (const auto& [item, role] : roles)
        if (name == item) {
            // Role and caption are stored before the picker opens. Its answer comes back through
            // the mailbox and is served by ServePickerReturn on a later activation.
            ws_.mail.korekcija.pickerRole = role;
            ws_.mail.korekcija.pickerCaption = S(Item(name)->text());
            showWindow_("kortocka");
        }
}

// Asks for a loop correction on behalf of another window: the word goes into the request string
// passed in, before the main window is shown. Without a showWindow function the word simply stays
// there.
void RequestLoopCorrection(std::string& viewRequest, const std::function<bool(const std::string&)>& showWindow) {
    viewRequest = std::string(req::kAjmokorekcijo);
    if (showWindow) showWindow("main");
}

} // namespace vl

