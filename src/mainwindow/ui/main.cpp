/*
 * Runs the main window: menus, tool bar, the scrolled list of survey objects, the statistics
 * panel, and the other windows, made by name from registered factories. The store in ws_ holds the
 * data; SyncRows copies it into the row widgets and the change handlers write edits back, with
 * syncing_ telling the two directions apart. Core routines reach the window through ws_.hooks.
 * RefreshStatistics brings the panel up to date, with sums from cache_ until that is invalidated.
 * Menu commands pass through Command, which first takes over a fixed-station box still being typed
 * in.
 */
#include "mainwindow/ui/main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "core/compute/coordinate_grid.h"
#include "core/files/merge.h"
#include "core/files/project_commands.h"
#include "core/model/survey_range.h"
#include "core/text/number.h"
#include "correction/correction_engine.h"
#include "correction/ui/dis.h"
#include "correction/ui/korekcija.h"
#include "mainwindow/input_replay.h"
#include "mainwindow/survey_routines.h"
#include "mainwindow/ui/dxf_shapefile_web_menu.h"
#include "platform/prompter.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"
#include "platform/settings_store.h"
#include "services/program_settings.h"
#include "services/ui/nasta.h"
#include "state/graphic_settings.h"
#include "views/extended/ui/iprofil.h"
#include "views/output/ui/print_view.h"

namespace vl {

namespace {

// Outer frame of the window (borders, caption and menu bar) in twips: the layout works from the
// outer size, Qt gives the client area.
constexpr double kFrameWidth = 90, kFrameHeight = 735;
constexpr double kMinWidth = 10000, kMinHeight = 4700;
// Tops of the statistics lines in twips. RefreshStatistics counts the visible lines, not the row
// numbers: the third visible line lies at 1400 + 2 * 284.17, about 1968.
constexpr double kStatTop = 1400, kStatPitch = 1705.0 / 6.0, kStatHeight = 255;

const QColor kGrey(192, 192, 192);
const QColor kPanelYellow(255, 255, 192);
const QColor kBoxBlue(226, 247, 250);
const QColor kRowCurrent(255, 255, 190);
const QColor kRowOther(255, 255, 255);

// Rows count from 1, so entry 0 is a filler. BuildPanel indexes this array up to kStatisticsRows,
// which therefore must not exceed 7 unless captions are added here.
const char* const kDesignedStatCaptions[8] = {"",
                                              "Število vizur:",
                                              "Število točk:",
                                              "Dolžina poligona:",
                                              "Horizontirana dolžina:",
                                              "Višinska razlika:",
                                              "Globina od fiksne točke:",
                                              "Groba prostornina:"};

// Texts of the main window rewritten in plain-letters mode, and restored when diacritics come back.
const PlainLetterList kMainPlainLetters = {"mnuobnic",        "mnunpodlaga", "mnunmreza",   "mnunprosojnica",
                                           "mnurazdaljatock", "mnuravnine",  "crta321",     "proghelp",
                                           "Label4(1)",       "Label4(2)",   "Label4(3)",   "Label4(4)",
                                           "Label4(5)",       "Label4(6)",   "Toolbar1#12", "Toolbar1#13",
                                           "Toolbar1#17",     "tip:legaa",   "tip:legab",   "tip:legac"};
const RestoreList kMainRestore = {
    {"mnuobnic", "Ne obkljukaj nič"},
    {"mnunpodlaga", "Naloži slikovno podlago"},
    {"mnunmreza", "Naloži mrežo površja"},
    {"mnunprosojnica", "Naloži prosojnico s točkami"},
    {"mnurazdaljatock", "Razdalja med točkami"},
    {"mnuravnine", "Ravnine med točkami"},
    {"crta321", "Grafične nastavitve"},
    {"proghelp", "Pomoč"},
    {"Label4(1)", "Število vizur"},
    {"Label4(2)", "Število točk"},
    {"Label4(3)", "Dolžina poligona"},
    {"Label4(4)", "Horizontalna dolžina"},
    {"Label4(5)", "Višinska razlika"},
    {"Label4(6)", "Globina od fiksne točke"},
    {"Toolbar1#12", "Razdalja med točkami"},
    {"Toolbar1#13", "Ravnine med točkami"},
    {"Toolbar1#17", "Pomoč"},
    {"tip:legaa", "Geografska dolžina"},
    {"tip:legab", "Geografska širina"},
    {"tip:legac", "Geografska višina"},
};

// Menu items switched with the loaded state, and the window each opener shows.
const char* const kLoadedItems[] = {
    "objsave",         "objsaveas",  "objexp",   "objclose", "mnutloris", "mnuprofil",   "mnuiprofil",
    "mnurazdaljatock", "mnuravnine", "mnuobvse", "mnuobnic", "mnudis",    "mnunpodlaga", "mnunmreza",
    "mnunprosojnica",  "objcorr",    "mnukoda",  "objgcp",   "mnucalc"};
// SetLoadedState and RegisterWindow use this map to keep an item disabled while no factory is
// registered for its window. An item that is not listed needs no window and depends on the loaded
// state alone.
const std::map<std::string, std::string> kItemWindow = {
    {"mnutloris", "tloris"},      {"mnuprofil", "profil"},  {"mnuiprofil", "iprofil"},
    {"mnunpodlaga", "georef"},    {"mnunmreza", "mreza"},   {"mnunprosojnica", "gis"},
    {"mnurazdaljatock", "dalja"}, {"mnuravnine", "enacbe"}, {"mnudis", "dis"},
    {"mnucalc", "calc"},          {"objcorr", "korekcija"}, {"crta321", "barve"},
    {"mnukontrole", "kontrole"},  {"proghelp", "help"},     {"infoprog", "predstavitev"},
    {"objvnos", "vnos"},          {"mnutocke", "vnostock"},
};

// The key becomes the action's object name and its key in buttons_ and buttonAvailable_. A
// separator gets neither entry, so its tip and icon are never read.
struct ToolbarButton {
    const char* key;
    const char* tip;
    QStyle::StandardPixmap icon;
    const char* item; // menu item it runs, "" for a separator
};
// The order matters beyond the look: the numbers in "Toolbar1#12", "Toolbar1#13" and "Toolbar1#17"
// of the text lists above match positions in this table, counted from 1 with separators included
// (grazdalja is 12, genacbe 13, ghelp 17). A button inserted before them shifts those numbers.
const ToolbarButton kButtons[] = {
    {"gnew", "Nov objekt", QStyle::SP_FileIcon, "objnew"},
    {"gopen", "Odpri objekt", QStyle::SP_DialogOpenButton, "objopen"},
    {"gsave", "Shrani objekt", QStyle::SP_DialogSaveButton, "objsave"},
    {"s1", "", QStyle::SP_CustomBase, ""},
    {"geditv", "Urejanje vizur", QStyle::SP_FileDialogDetailedView, "objvnos"},
    {"geditt", "Urejanje koordinat", QStyle::SP_FileDialogListView, "mnutocke"},
    {"s2", "", QStyle::SP_CustomBase, ""},
    {"gtloris", "Tloris", QStyle::SP_DesktopIcon, "mnutloris"},
    {"gprofil", "Profil in freeform", QStyle::SP_TitleBarShadeButton, "mnuprofil"},
    {"giprofil", "Iztegnjeni profil", QStyle::SP_TitleBarUnshadeButton, "mnuiprofil"},
    {"s3", "", QStyle::SP_CustomBase, ""},
    {"grazdalja", "Razdalja med točkami", QStyle::SP_ArrowRight, "mnurazdaljatock"},
    {"genacbe", "Ravnine med točkami", QStyle::SP_ArrowUp, "mnuravnine"},
    {"gcorr", "Korekcija zank in deformacije poligona", QStyle::SP_BrowserReload, "objcorr"},
    {"s4", "", QStyle::SP_CustomBase, ""},
    {"ginfo", "O programu", QStyle::SP_MessageBoxInformation, "infoprog"},
    {"ghelp", "Pomoč", QStyle::SP_DialogHelpButton, "proghelp"},
};
// The seven buttons that show their command's availability by their image.
const char* const kConditionalButtons[] = {"gsave",     "gtloris", "gprofil", "giprofil",
                                           "grazdalja", "genacbe", "gcorr"};

// Text boxes paint their background with the Base colour and plain widgets with Window, so both
// are set. The palette is copied first to keep the other roles, such as the blue text of Text1.
// Without the auto-fill a plain child widget would let its parent show through.
void SetBack(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Refreshes run at every key press, so an unchanged text is left alone: setting it again would
// move the cursor and drop the selection of a box in use.
void SetTextIfDifferent(QLineEdit* box, const std::string& text) {
    QString t = Q(text);
    if (box->text() == t) return;
    box->setText(t);
    if (!box->hasFocus()) box->setCursorPosition(0); // show the beginning of a long text
}

// An entry window commits every header box it loaded: while one edits an object, no other window
// may change what it would write back.
std::string EditedInOtherWindowText(const text::Letters& letters) {
    return "V drugem oknu " + letters.letterzh + "e urejate ta objekt. Najprej ga zaprite.";
}

// The label counts only while the window is open; a klabel left in a closed window's state blocks
// nothing.
bool EditsObject(const EntryWindowState& entry, const std::string& objectid) {
    return entry.open && entry.klabel == objectid;
}

// Draws the picture shown while no object is loaded. All positions are fractions of the pixmap's
// size, and the pen is 6 % of its height, so the drawing keeps its proportions at every screen
// resolution.
QPixmap SheepPicture() {
    QPixmap pm(Twips(6315), TwipsY(3825));
    pm.fill(QColor(192, 192, 192));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath cave;
    const double w = pm.width(), h = pm.height();
    cave.moveTo(0.05 * w, 0.55 * h);
    cave.cubicTo(0.25 * w, 0.25 * h, 0.45 * w, 0.85 * h, 0.65 * w, 0.5 * h);
    cave.cubicTo(0.75 * w, 0.35 * h, 0.85 * w, 0.7 * h, 0.95 * w, 0.45 * h);
    p.setPen(QPen(QColor(90, 70, 50), h * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cave);
    p.setPen(QColor(40, 40, 90));
    QFont f = p.font();
    f.setPointSizeF(f.pointSizeF() * 2.2);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 0.05 * h, w, 0.3 * h), Qt::AlignCenter, QStringLiteral("Votlinarji 4.4"));
    return pm;
}

} // namespace

Main::Main(Workspace& ws, QWidget* parent)
    : QMainWindow(parent), ws_(ws), routines_(std::make_unique<ProgramSurveyRoutines>()) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Votlinarji 4.4"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    // From here on core routines can call back into this window. The destructor takes the pointer
    // away again.
    ws_.hooks = this;
    correctionEngine_ = std::make_unique<ProgramCorrectionEngine>();
    // The dispatcher works with the routines and the correction engine that this window owns, so
    // both are created before it.
    dispatcher_ = std::make_unique<Dispatcher>(ws_, *this, *routines_, correctionEngine_.get());
    // Kept as a replaceable function: Image1_Click calls whatever is stored here and prints
    // nothing when it is empty or returns false.
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };

    // The order is needed: Form_Load at the end switches menu items and tool bar buttons and fills
    // the panel, so all three parts must exist by then.
    BuildMenus();
    BuildPanel();
    BuildToolbar();
    // Installed on the application, because key and focus events go to the child widgets and not
    // to the window. It comes after the building steps, since the filter compares against panel
    // widgets and asks Frame1 for its children.
    qApp->installEventFilter(this);
    Form_Load();
}

Main::~Main() {
    // Cleared only if it still points here, so that hooks set by another owner in the meantime
    // stay in place.
    if (ws_.hooks == this) ws_.hooks = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building the window

void Main::BuildMenus() {
    // Creates a menu item and files it in items_ under its name. Item() finds it there, and
    // kLoadedItems, kItemWindow and kButtons refer to it by the same name, so a renamed item must
    // be renamed in those tables too.
    auto item = [this](QMenu* menu, const char* name, const char* caption, QKeySequence key = {}) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) a->setShortcut(key);
        menu->addAction(a);
        items_[name] = a;
        return a;
    };
    // Both helpers connect through Command and not directly, so that a value still being typed in
    // a fixed-station box is stored before the handler runs.
    auto on = [this](QAction* a, void (Main::*handler)()) {
        Command(a, [this, handler] { (this->*handler)(); });
    };
    auto opener = [this](QAction* a, const std::string& window) {
        Command(a, [this, window] { ShowWindow(window); });
    };

    QMenu* objekt = menuBar()->addMenu(QStringLiteral("Objekt"));
    on(item(objekt, "objnew", "Nov", QKeySequence(Qt::CTRL | Qt::Key_N)), &Main::objnew_Click);
    on(item(objekt, "objopen", "Odpri", QKeySequence(Qt::CTRL | Qt::Key_O)), &Main::objopen_Click);
    on(item(objekt, "objsave", "Shrani", QKeySequence(Qt::CTRL | Qt::Key_S)), &Main::objsave_Click);
    on(item(objekt, "objsaveas", "Shrani kot..."), &Main::objsaveas_Click);
    on(item(objekt, "objsavetoone", "Shrani vse v enega"), &Main::objsavetoone_Click);
    on(item(objekt, "mnuzlivanje", "Zlij objekte"), &Main::mnuzlivanje_Click);
    objekt->addSeparator();
    mnuim_ = objekt->addMenu(QStringLiteral("Uvozi objekt"));
    mnuim_->setObjectName(QStringLiteral("mnuim"));
    mnuim_->menuAction()->setObjectName(QStringLiteral("mnuim"));
    // The menu's own action is filed, since that is what can be enabled and disabled: switching
    // off "objexp" with the loaded state closes the whole submenu.
    items_["mnuim"] = mnuim_->menuAction();
    objexp_ = objekt->addMenu(QStringLiteral("Izvozi objekt"));
    objexp_->setObjectName(QStringLiteral("objexp"));
    objexp_->menuAction()->setObjectName(QStringLiteral("objexp"));
    items_["objexp"] = objexp_->menuAction();
    BuildExchangeMenus();
    AddCadAndWebExports(*this, ws_);
    objekt->addSeparator();
    on(item(objekt, "mnuobvse", "Obkljukaj vse"), &Main::mnuobvse_Click);
    on(item(objekt, "mnuobnic", "Ne obkljukaj nič"), &Main::mnuobnic_Click);
    on(item(objekt, "mnukoda", "ID koda objekta"), &Main::mnukoda_Click);
    objekt->addSeparator();
    // Ctrl+X closes the object, except where a text box has the focus: the box claims the key for its
    // own cut before the shortcut is looked up.
    on(item(objekt, "objclose", "Zapri objekt", QKeySequence(Qt::CTRL | Qt::Key_X)), &Main::objclose_Click);
    QAction* crta38 = objekt->addSeparator();
    crta38->setObjectName(QStringLiteral("crta38"));
    // The separator gets a name so that RecentFilesChanged can hide it while the list of recent
    // files is empty.
    items_["crta38"] = crta38;
    // The eight slots for recent files are made once, empty and hidden. RecentFilesChanged later
    // changes only their text and visibility, and the slot number k, counted from 1, is what
    // ObjOpenRecent receives.
    for (int k = 1; k <= 8; ++k) {
        std::string name = "spomin(" + std::to_string(k) + ")";
        QAction* a = item(objekt, name.c_str(), "");
        a->setVisible(false);
        Command(a, [this, k] { spomin_Click(k); });
    }
    objekt->addSeparator();
    on(item(objekt, "izhod", "Izhod", QKeySequence(Qt::CTRL | Qt::Key_Q)), &Main::izhod_Click);

    QMenu* vnos = menuBar()->addMenu(QStringLiteral("Vnos"));
    on(item(vnos, "objvnos", "Urejanje vizur", QKeySequence(Qt::Key_F4)), &Main::objvnos_Click);
    on(item(vnos, "mnutocke", "Urejanje koordinat", QKeySequence(Qt::Key_F5)), &Main::mnutocke_Click);

    QMenu* risanje = menuBar()->addMenu(QStringLiteral("Risanje"));
    opener(item(risanje, "mnutloris", "Tloris", QKeySequence(Qt::Key_F1)), "tloris");
    opener(item(risanje, "mnuprofil", "Profil", QKeySequence(Qt::Key_F2)), "profil");
    opener(item(risanje, "mnuiprofil", "Iztegnjeni profil", QKeySequence(Qt::Key_F3)), "iprofil");

    QMenu* orodja = menuBar()->addMenu(QStringLiteral("Orodja"));
    opener(item(orodja, "mnunpodlaga", "Naloži slikovno podlago"), "georef");
    opener(item(orodja, "mnunmreza", "Naloži mrežo površja"), "mreza");
    opener(item(orodja, "mnunprosojnica", "Naloži prosojnico s točkami"), "gis");
    orodja->addSeparator();
    opener(item(orodja, "mnurazdaljatock", "Razdalja med točkami"), "dalja");
    opener(item(orodja, "mnuravnine", "Ravnine med točkami"), "enacbe");
    opener(item(orodja, "mnudis", "Prestavi nesklenjenost"), "dis");
    on(item(orodja, "objcorr", "Korekcija zank in deformacije poligona"), &Main::objcorr_Click);
    opener(item(orodja, "mnucalc", "Koordinatni kalkulator"), "calc");
    on(item(orodja, "objgcp", "Gi-Ci-Pi faktor"), &Main::objgcp_Click);

    QMenu* nastavitve = menuBar()->addMenu(QStringLiteral("Nastavitve"));
    on(item(nastavitve, "mnunasta", "Nastavitve programa"), &Main::mnunasta_Click);
    opener(item(nastavitve, "crta321", "Grafične nastavitve", QKeySequence(Qt::Key_F8)), "barve");

    QMenu* info = menuBar()->addMenu(QStringLiteral("Info"));
    opener(item(info, "mnukontrole", "Kontrole"), "kontrole");
    opener(item(info, "proghelp", "Pomoč"), "help");
    opener(item(info, "infoprog", "O programu"), "predstavitev");
}

void Main::BuildToolbar() {
    Toolbar1 = new QToolBar(central);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(14, 14));
    Toolbar1->setContentsMargins(0, 0, 0, 0);
    Toolbar1->layout()->setSpacing(0);
    for (const ToolbarButton& b : kButtons) {
        QString key = QString::fromLatin1(b.key);
        // A separator is not entered in buttons_, so SetToolbarAvailable and the click handler
        // never deal with it.
        if (!*b.item) {
            QAction* s = Toolbar1->addSeparator();
            s->setObjectName(key);
            continue;
        }
        QAction* a = Toolbar1->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.tip));
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf8(b.tip));
        buttons_[key] = a;
        buttonAvailable_[key] = true;
        // A button runs its menu item's command, and so through that item's Command.
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    // The tool bar is 335 screen pixels wide whatever the resolution, unless the style's buttons
    // need more to show all of them (it ends before the path box in any case).
    Toolbar1->setGeometry(0, 0, std::min(std::max(335, Toolbar1->sizeHint().width()), Twips(5700)),
                          Toolbar1->sizeHint().height());
}

// Creates the widgets of the panel once. Apart from the headings they get no useful place here:
// Form_Resize lays them out, and RefreshStatistics decides which are visible.
void Main::BuildPanel() {
    Line1 = new QFrame(central);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    sheep = new QLabel(central);
    sheep->setObjectName(QStringLiteral("sheep"));
    sheep->setPixmap(SheepPicture());
    // A disabled label draws its picture in the style's greyed look, which suits a background
    // picture.
    sheep->setEnabled(false);

    Shape = new QFrame(central);
    Shape->setObjectName(QStringLiteral("Shape"));
    SetBack(Shape, kPanelYellow);

    uiber = new QFrame(central);
    uiber->setObjectName(QStringLiteral("uiber"));
    uiber->setFrameShape(QFrame::Box);

    Frame1 = new QWidget(central);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    // The headings share the top at 550 twips. Form_Resize later moves Label3 and Label6 sideways
    // with the columns and keeps the top given here.
    auto heading = [this](const char* name, const char* text, double left) {
        auto* l = new QLabel(QString::fromUtf8(text), central);
        l->setObjectName(QString::fromLatin1(name));
        PlaceTwips(l, left, 550, 1200, 255);
        return l;
    };
    Label1 = heading("Label1", "Izbor", 150);
    Label2 = heading("Label2", "Ime objekta", 649);
    Label3 = heading("Label3", "Komentar", 2028);
    Label6 = heading("Label6", "Risanje", 5088);

    auto box = [this](const char* name, bool readOnly) {
        auto* b = new QLineEdit(central);
        b->setObjectName(QString::fromLatin1(name));
        b->setReadOnly(readOnly);
        SetBack(b, kBoxBlue);
        return b;
    };
    dato = box("dato", true);
    dato->setToolTip(QStringLiteral("Datoteka na disku"));
    // A path can be longer than the box, so the tool tip follows the text. The designed tip
    // therefore lasts until the first path is shown.
    connect(dato, &QLineEdit::textChanged, dato, [this](const QString& t) { dato->setToolTip(t); });
    koda = box("koda", true);
    koda->setToolTip(QStringLiteral("Enolicna ID koda"));
    // These three boxes have no change handler. Their text is taken as a whole, when the focus
    // leaves them or just before a command runs, so a half-typed number never reaches the object.
    legaa = box("legaa", false);
    legab = box("legab", false);
    legac = box("legac", false);
    legaa->setToolTip(QStringLiteral("Geografska dolžina"));
    legab->setToolTip(QStringLiteral("Geografska širina"));
    legac->setToolTip(QStringLiteral("Geografska višina"));

    // Each statistics row is made of a caption, the current object's value and the value for all
    // objects. Rows switched off in the settings are hidden, not destroyed.
    for (int i = 1; i <= kStatisticsRows; ++i) {
        auto label = [this, i](const char* base, const QString& text, const QColor& colour,
                               Qt::Alignment align) {
            auto* l = new QLabel(text, central);
            l->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(base)).arg(i));
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, colour);
            l->setPalette(p);
            l->setAlignment(align | Qt::AlignVCenter);
            return l;
        };
        Label4[i] = label("Label4", QString::fromUtf8(kDesignedStatCaptions[i]), Qt::black, Qt::AlignLeft);
        Label5[i] = label("Label5", QString(), Qt::blue, Qt::AlignHCenter);
        Label7[i] = label("Label7", QString(), Qt::black, Qt::AlignHCenter);
    }
    QFont bold = font();
    bold.setBold(true);
    Label8 = new QLabel(central);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setFont(bold);
    Label8->setAlignment(Qt::AlignCenter);
    Label8->setWordWrap(true);
    QPalette p8 = Label8->palette();
    p8.setColor(QPalette::WindowText, Qt::blue);
    Label8->setPalette(p8);
    Label9 = new QLabel(QStringLiteral("Vsi objekti"), central);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setFont(bold);
    Label9->setAlignment(Qt::AlignCenter);
    Label9->setWordWrap(true);

    Text1 = new QPlainTextEdit(central);
    Text1->setObjectName(QStringLiteral("Text1"));
    SetBack(Text1, kPanelYellow);
    QPalette pt = Text1->palette();
    pt.setColor(QPalette::Text, Qt::blue);
    Text1->setPalette(pt);
    // The signal also comes when the program fills the box. Text1_Change tells the two apart by
    // Text1Tag, which is "+" only while the box has the focus.
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] { Text1_Change(); });

    Image1 = new QToolButton(central);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAutoRaise(true);
    Image1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Image1->setToolTip(QStringLiteral("Printform"));
    connect(Image1, &QToolButton::clicked, this, [this] { Image1_Click(); });

    scrol = new QScrollBar(Qt::Vertical, central);
    scrol->setObjectName(QStringLiteral("scrol"));
    // One step moves the list by 100 twips and a row takes 300, so the page step of 3 below moves
    // it by exactly one row.
    scrol->setSingleStep(1);
    scrol->setPageStep(3);
    connect(scrol, &QScrollBar::valueChanged, this, [this] { scrol_Change(); });

    EnsureRows(0); // the hidden template row
}

// ---------------------------------------------------------------------------------------------
// Start-up, activation, layout

void Main::Form_Load() {
    // Centred on the screen with its designed size; grey until an object is loaded.
    // The layout's minimum outer size, 10000 x 4700 twips, is the client area's minimum here; the
    // start-up height leaves room for the comment box under the panel.
    central->setMinimumSize(Twips(kMinWidth - kFrameWidth), TwipsY(kMinHeight - kFrameHeight));
    // The menu bar is part of a main window's client area in Qt but is counted in kFrameHeight, so
    // its real height is added back. The central widget thus starts 5400 - 735 = 4665 twips high,
    // 700 more than its minimum of 3965.
    resize(Twips(kMinWidth - kFrameWidth), TwipsY(5400 - kFrameHeight) + menuBar()->sizeHint().height());
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    SetBack(central, kGrey);
    // The designed texts go to plain letters first; the axis captions set after that are the user's
    // own names and are shown as typed.
    if (ws_.letters.plain()) ApplyPlainLettersToForm(this, kMainPlainLetters);
    legaa->setToolTip(Q(ws_.settings.kox));
    legab->setToolTip(Q(ws_.settings.koy));
    legac->setToolTip(Q(ws_.settings.koz));
    RecentFilesChanged();
    // Fills or hides the panel first; the layout after it depends on which widgets are visible,
    // because the object list reaches lower when Text1 is shown.
    RefreshStatistics(true);
    Form_Resize();
}

void Main::Form_Activate() {
    // Requests of other windows change survey data behind the statistics cache's back.
    cache_.Invalidate();
    // Runs after the cache is dropped, so that whatever the dispatcher refreshes is computed from
    // the present data.
    if (dispatcher_) dispatcher_->Form_Activate();
}

void Main::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
    QMainWindow::changeEvent(event);
}

void Main::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

// Turns the client size back into the outer size the layout is written for: a central widget 9910
// twips wide gives 10000.
double Main::OuterWidthTwips() const {
    return PixelsToTwips(central->width()) + kFrameWidth;
}
double Main::OuterHeightTwips() const {
    return PixelsToTwips(central->height()) + kFrameHeight;
}

void Main::Form_Resize() {
    // Placing widgets below can lead back here, which inResize_ stops. A resize event that arrives
    // before BuildPanel has made the scroll bar is ignored; Form_Load lays the window out
    // afterwards.
    if (inResize_ || !scrol) return;
    inResize_ = true;
    const double W = OuterWidthTwips(), H = OuterHeightTwips();
    const double px = PixelsToTwips(1), py = px;
    Line1->setGeometry(0, 0, central->width(), 2);
    // The comment box needs more than the minimum height. isVisibleTo asks whether a widget would
    // show once the window does, so the test also works during start-up, when nothing is on the
    // screen yet.
    if (Shape->isVisibleTo(this)) Text1->setVisible(H > kMinHeight + py);
    PlaceTwips(scrol, W - 350, 15, 255, H - 690 > 0 ? H - 690 : 1);

    // Extra width is shared out: a quarter each to the name and comment columns and half to the
    // panel. With W = 10000 the names are 1830 wide, comments start at 2555, check boxes at 4645
    // and the panel at 5141 with a width of 4500. The panel always ends at W - 359, just left of
    // the scroll bar at W - 350. PlaceRows repeats the first three formulas and must change with
    // them.
    const double nameWidth = (W - 9600) / 4 + 1730;
    const double commentLeft = 650 + nameWidth + 75;
    const double checkLeft = commentLeft + nameWidth + 260;
    Label6->move(Twips(checkLeft - 190), Label6->y());
    Label3->move(Twips(commentLeft), Label3->y());

    const double shapeLeft = checkLeft + 496, shapeWidth = (W - 9600) / 2 + 4300;
    const double shapeTop = 735, shapeHeight = 2715;
    PlaceTwips(Shape, shapeLeft, shapeTop, shapeWidth, shapeHeight);
    // The comment box begins 15 twips above the panel's lower edge, so their borders meet. With H
    // = 5400 it starts at 3435 and is 940 high; for a very low window the height is held at 0.
    const double textTop = shapeTop + shapeHeight - 15, textHeight = H - 4460 > 0 ? H - 4460 : 0;
    PlaceTwips(Text1, shapeLeft, textTop, shapeWidth, textHeight);
    const double frameTop = 840, frameLeft = 30;
    // The list ends 5 pixels before the panel. Its height follows what stands beside it: down to
    // the bottom of the comment box if that is shown, else to the bottom of the panel.
    const double frameWidth = shapeLeft - frameLeft - 5 * px;
    const double frameHeight = Text1->isVisibleTo(this) ? textTop + textHeight - frameTop - py
                                                        : shapeTop + shapeHeight - frameTop - py;
    PlaceTwips(Frame1, frameLeft, frameTop, frameWidth, frameHeight);
    PlaceTwips(uiber, frameLeft - px, frameTop - py, frameWidth + 2 * px, frameHeight + 2 * py);
    PlaceRows();

    const double kodaWidth = 705;
    PlaceTwips(dato, shapeLeft, 135, shapeWidth - kodaWidth - 30, 285);
    PlaceTwips(koda, shapeLeft + shapeWidth - kodaWidth, 135, kodaWidth, 285);
    const double g = 30;
    // The width is rounded down, and the third box takes what is left so that its right edge meets
    // the panel's. For a panel 4500 wide at 5141 the first two boxes are 1470 wide and the third,
    // at 8141, is 1500.
    const double legaWidth = std::floor((shapeWidth - 3 * g) / 3);
    const double aLeft = std::floor(shapeLeft), bLeft = aLeft + legaWidth + g, cLeft = bLeft + legaWidth + g;
    PlaceTwips(legaa, aLeft, 435, legaWidth, 285);
    PlaceTwips(legab, bLeft, 435, legaWidth, 285);
    PlaceTwips(legac, cLeft, 435, shapeLeft + shapeWidth - cLeft, 285);

    const double l4Left = shapeLeft + 105, l4Width = (shapeWidth - 4448.619) / 10 + 1899.68;
    const double l5Left = l4Left + l4Width, l5Width = (shapeWidth - l4Width - 100) / 2;
    const double l7Left = l5Left + l5Width, l7Width = l5Width - 60;
    for (int k = 1; k <= kStatisticsRows; ++k) {
        // The top is read back from the label and kept, because RefreshStatistics has stacked the
        // visible rows without gaps. Only left edges and widths are set here.
        const double top = PixelsToTwips(Label4[k]->y());
        PlaceTwips(Label4[k], l4Left, top, l4Width, kStatHeight);
        PlaceTwips(Label5[k], l5Left, top, l5Width, kStatHeight);
        PlaceTwips(Label7[k], l7Left, top, l7Width, kStatHeight);
    }
    PlaceTwips(Label8, l5Left, 850, l5Width, 465);
    PlaceTwips(Label9, l7Left, 850, l7Width, 465);
    Image1->setGeometry(Twips(shapeLeft + 100), TwipsY(shapeTop + 100), Twips(240) + 4, TwipsY(240) + 4);
    // Must follow the placing of Frame1, whose new height decides whether the scroll bar is
    // needed.
    UpdateScrollBar();
    PlaceTwips(sheep, (W - 10440) / 2 + 1967, (H - 4485) / 2 + 15, 6315, 3825);
    Toolbar1->raise();
    // Remembers the number of objects this layout was made for; RefreshStatistics compares it and
    // lays out again when it differs.
    laidOutCount_ = ws_.store.objectcount();
    inResize_ = false;
}

// ---------------------------------------------------------------------------------------------
// Object rows

void Main::EnsureRows(int count) {
    // Index 0 is the hidden template row, so the vectors hold one entry more than there are
    // objects: three objects give four. The four vectors always grow and shrink together, and row
    // i belongs to object i of the store.
    while (static_cast<int>(krog.size()) <= count) {
        const int i = static_cast<int>(krog.size());
        auto* k = new QRadioButton(Frame1);
        k->setObjectName(QStringLiteral("krog(%1)").arg(i));
        k->setAutoExclusive(false); // one group for the whole list, kept by SelectObjectRow
        auto* n = new QLineEdit(Frame1);
        n->setObjectName(QStringLiteral("ime(%1)").arg(i));
        auto* c = new QLineEdit(Frame1);
        c->setObjectName(QStringLiteral("komentar(%1)").arg(i));
        auto* ch = new QCheckBox(Frame1);
        ch->setObjectName(QStringLiteral("Check(%1)").arg(i));
        for (QWidget* w : {static_cast<QWidget*>(k), static_cast<QWidget*>(n), static_cast<QWidget*>(c),
                           static_cast<QWidget*>(ch)}) {
            // The event filter reads this property to learn which row a focused box belongs to.
            w->setProperty("row", i);
            w->setVisible(i > 0);
        }
        // "clicked" comes from the user alone, so setChecked on a radio button selects nothing by
        // itself. "textChanged" and "toggled" also come from program changes; syncing_ or a signal
        // blocker has to cover those.
        connect(k, &QRadioButton::clicked, this, [this, i] { krog_Click(i); });
        connect(n, &QLineEdit::textChanged, this, [this, i] { ime_Change(i); });
        connect(c, &QLineEdit::textChanged, this, [this, i] { komentar_Change(i); });
        connect(ch, &QCheckBox::toggled, this, [this, i] { Check_Click(i); });
        krog.push_back(k);
        ime.push_back(n);
        komentar.push_back(c);
        Check.push_back(ch);
    }
    // Surplus rows are taken from the end and deleted at once. This must therefore not run from
    // within a signal of a row that is about to go. The remaining rows keep their numbers and get
    // their new contents from SyncRows.
    while (static_cast<int>(krog.size()) > count + 1) {
        delete krog.back();
        delete ime.back();
        delete komentar.back();
        delete Check.back();
        krog.pop_back();
        ime.pop_back();
        komentar.pop_back();
        Check.pop_back();
    }
}

// Brings the row widgets in line with the store: first the number of rows, then names, comments,
// check marks and path tips. It writes only what differs, so it can be called on every refresh.
void Main::SyncRows() {
    const int n = ws_.store.objectcount();
    const int before = static_cast<int>(krog.size()) - 1;
    // True for any change of the number of rows, also when there are fewer.
    const bool grew = before != n;
    EnsureRows(n);
    // Tells ime_Change and komentar_Change that the texts come from the store, so that they are
    // not taken for edits and do not mark the object as unsaved.
    syncing_ = true;
    for (int i = 1; i <= n; ++i) {
        const SurveyObject& o = ws_.store.object(i);
        SetTextIfDifferent(ime[static_cast<std::size_t>(i)], o.objectname);
        SetTextIfDifferent(komentar[static_cast<std::size_t>(i)], o.objectcomment);
        QCheckBox* ch = Check[static_cast<std::size_t>(i)];
        if (ch->isChecked() != o.drawobject) {
            // syncing_ is not enough here: Check_Click sets viewReload even while syncing, so the
            // signal itself is held back.
            QSignalBlocker block(ch);
            ch->setChecked(o.drawobject);
        }
        ch->setEnabled(o.drawable);
        krog[static_cast<std::size_t>(i)]->setToolTip(Q(o.objectpath));
    }
    syncing_ = false;
    if (grew) {
        PlaceRows();
        UpdateScrollBar();
        // Fewer rows than before, but not none, means that an object was closed. The scroll bar
        // has been updated just above, so the position used for the move is valid.
        if (n > 0 && n < before) MoveRowsDownAfterClose();
    }
}

// After a close, a scrolled list whose frame has room below the last row is moved down by whole
// hundreds of twips, at most by the distance it was scrolled, so that the rows above come back into
// sight. The scroll position stays; the next scroll places the rows by it again.
void Main::MoveRowsDownAfterClose() {
    // Example with 5 objects left, scroll position 6, no earlier shift and a frame 3520 high: the
    // first row is at -480 and the last at 720. Below the last row there is room for 2500, the
    // list was scrolled by 600, so the rows move down by 600 and the first one stands at 120
    // again.
    const int n = ws_.store.objectcount();
    const double frameHeight = PixelsToTwips(Frame1->height());
    const double rowHeight = 285, top0 = -180;
    const double p = scrol->value();
    const double top1 = top0 + 300 - 100.0 * p + rowShift_;
    const double lastTop = top0 + 300.0 * n - 100.0 * p + rowShift_;
    if (!(top1 < top0 + 300) || !(frameHeight - 100 > rowHeight + lastTop)) return;
    const double room = std::floor((frameHeight - lastTop - rowHeight) / 100) * 100;
    const double scrolled = std::floor((top0 + 300 - top1) / 100) * 100;
    const double d = std::min(room, scrolled);
    if (d <= 0) return;
    // Added to the shift already in force, since both tops above were computed with it. A scroll
    // sets the shift back to 0.
    rowShift_ += d;
    PlaceRows();
    UpdateScrollBar();
}

void Main::PlaceRows() {
    const double W = OuterWidthTwips();
    const double nameWidth = (W - 9600) / 4 + 1730;
    const double commentLeft = 650 + nameWidth + 75;
    const double checkLeft = commentLeft + nameWidth + 260;
    const double p = scrol ? scrol->value() : 0;
    // The top of a name box is -180 + 300 * i - 100 * p, so row 1 stands at 120 with the list
    // unscrolled and at 20 after one step. The shift left by a close applies to real rows, not to
    // the template.
    for (std::size_t i = 0; i < krog.size(); ++i) {
        // Rows are 300 twips apart; one scroll step moves them by 100.
        const double shift = 300.0 * static_cast<double>(i) - 100.0 * p + (i > 0 ? rowShift_ : 0);
        PlaceTwips(krog[i], 120, -150 + shift, 225, 195);
        PlaceTwips(ime[i], 650, -180 + shift, nameWidth, 285);
        PlaceTwips(komentar[i], commentLeft, -180 + shift, nameWidth, 285);
        PlaceTwips(Check[i], checkLeft, -150 + shift, 225, 225);
    }
}

void Main::UpdateScrollBar() {
    const int n = ws_.store.objectcount();
    // Lowering the maximum can change the value, and scrol_Change would then call this method
    // again. The signal is held back and the changed position is handled here instead.
    QSignalBlocker block(scrol);
    const int before = scrol->value();
    // At the last position the last row still shows: for 5 objects the maximum is 13, and the
    // row's top is -180 + 1500 - 1300 = 20. The result is the same for any number of objects.
    scrol->setMaximum(std::max(0, 3 * n - 2));
    // A lowered maximum that takes the position with it places the rows anew for the new position.
    if (scrol->value() != before) {
        rowShift_ = 0;
        PlaceRows();
    }
    const double frameHeight = PixelsToTwips(Frame1->height());
    const double lastTop = -180 + 300.0 * n - 100.0 * scrol->value() + rowShift_;
    // While the rows are displaced upwards the bar stays, even if all of them would fit, so that
    // the user can scroll back.
    const bool scrolled = 100.0 * scrol->value() - rowShift_ > 0;
    // In a frame 3520 high 11 rows end at 3405 and need no bar; 12 rows end at 3705 and do.
    const bool visible = n > 0 && (scrolled || 285 + lastTop >= frameHeight);
    scrol->setVisible(visible);
}

void Main::scrol_Change() {
    // A scroll gives up the shift left by a close: from now on the position alone places the rows.
    rowShift_ = 0;
    PlaceRows();
    UpdateScrollBar();
}

void Main::krog_Click(int i) {
    if (ws_.batchClosing()) return;
    if (i < 1 || i > ws_.store.objectcount()) return;
    ws_.store.currentobject = i;
    // Choosing another row changes no survey data, so the cached sums stay in use.
    SelectRow(false);
}

void Main::ime_GotFocus(int i) {
    if (i < 1 || i > ws_.store.objectcount()) return;
    // Nothing to do for the row already chosen. This also ends the chain when Form_KeyDown selects
    // a row and then puts the focus into its box.
    if (i == ws_.store.currentobject && krog[static_cast<std::size_t>(i)]->isChecked()) return;
    // Setting the button from the program emits no "clicked", so the selection is called by hand.
    krog[static_cast<std::size_t>(i)]->setChecked(true);
    krog_Click(i);
}

void Main::ime_Change(int i) {
    // Row 0 is let through as far as the tool tip; the check below stops it before the store is
    // touched.
    if (i < 0 || static_cast<std::size_t>(i) >= ime.size()) return;
    QLineEdit* box = ime[static_cast<std::size_t>(i)];
    box->setToolTip(box->text());
    if (syncing_ || i < 1 || i > ws_.store.objectcount()) return;
    SurveyObject& o = ws_.store.object(i);
    const std::string name = S(box->text());
    if (name == o.objectname) return;
    // An open entry window holds its own copy of the header and would overwrite the new name when
    // it commits, so the name is refused here.
    if (EditedInEntryWindow(i)) {
        // The stored name comes back before the message, so the box holds no refused text.
        syncing_ = true;
        box->setText(Q(o.objectname));
        syncing_ = false;
        ShowEditedInOtherWindow();
        return;
    }
    // The name goes into the store with every typed letter, through EditObjectHeader and not by
    // direct assignment as the comment does.
    EditObjectHeader(ws_, i, ObjectHeaderField::kName, name);
    MarkEdited(i);
}

void Main::komentar_Change(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= komentar.size()) return;
    QLineEdit* box = komentar[static_cast<std::size_t>(i)];
    box->setToolTip(box->text());
    if (!syncing_ && i >= 1 && i <= ws_.store.objectcount()) {
        SurveyObject& o = ws_.store.object(i);
        std::string comment = S(box->text());
        if (comment != o.objectcomment) {
            o.objectcomment = std::move(comment);
            MarkEdited(i);
        }
    }
    // An empty tag means that Text1 has no focus, and it then shows the comment typed in the list.
    // With the focus it is itself the source, and setting its text here would throw its cursor
    // back to the start.
    if (Text1Tag.empty() && Text1->toPlainText() != box->text()) {
        QSignalBlocker block(Text1);
        Text1->setPlainText(box->text());
    }
}

void Main::Text1_Change() {
    // Without the focus the text was set by the program, for another object perhaps, and must not
    // be stored as an edit.
    if (Text1Tag != "+") return;
    const int c = CurrentRow();
    if (c < 1 || c > ws_.store.objectcount()) return;
    // The list's comment boxes are single lines; the floating box keeps the lines joined by CR LF.
    QString t = Text1->toPlainText();
    // Two lines typed as "a" and "b" arrive joined by LF and are stored joined by CR LF.
    // RefreshStatistics turns them back before it compares, so an unchanged comment is not set
    // again.
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    SurveyObject& o = ws_.store.object(c);
    std::string comment = S(t);
    if (comment != o.objectcomment) {
        o.objectcomment = std::move(comment);
        MarkEdited(c);
    }
    // The comment is already stored; the flag keeps komentar_Change from treating the copy in the
    // list as a further edit.
    syncing_ = true;
    komentar[static_cast<std::size_t>(c)]->setText(t);
    syncing_ = false;
}

void Main::Check_Click(int i) {
    if (!syncing_ && i >= 1 && i <= ws_.store.objectcount())
        ws_.store.object(i).drawobject = Check[static_cast<std::size_t>(i)]->isChecked();
    // Set on every change of a check mark, also one made by the program. The mark itself does not
    // make the object unsaved, since MarkEdited is not called.
    ws_.viewReload = "+++";
}

// Remembers the stored text at the moment the box is entered; lega_LostFocus compares with it to
// see whether anything was typed. The pairing is legaa with fixx, legab with fixz and legac with
// fixy. It is repeated in lega_LostFocus and RefreshStatistics and must be the same in all of
// them.
void Main::lega_GotFocus(QLineEdit* box) {
    const int c = CurrentRow();
    std::string value;
    if (c >= 1 && c <= ws_.store.objectcount()) {
        const SurveyObject& o = ws_.store.object(c);
        value = box == legaa ? o.fixx : box == legab ? o.fixz : o.fixy;
    }
    (box == legaa ? legaaTag : box == legab ? legabTag : legacTag) = value;
}

// Takes over the text of a fixed-station box. The result is false only when a value was refused,
// and Command and closeEvent then stop; with no current object, or nothing typed, it is true.
bool Main::lega_LostFocus(QLineEdit* box) {
    const int c = CurrentRow();
    if (c < 1 || c > ws_.store.objectcount()) return true;
    SurveyObject& o = ws_.store.object(c);
    std::string& stored = box == legaa ? o.fixx : box == legab ? o.fixz : o.fixy;
    // The value is taken as the project file gives it back: trimmed, the station of a link string by
    // the rule of station names, a list of numbers pasted whole as its first number.
    const std::string text = EnteredCoordinateAsFiled(S(box->text()));
    // With "100" remembered, a typed " 100 " is trimmed to "100" and counts as unchanged. The
    // second comparison covers a stored text that EnteredCoordinateAsFiled would itself give back
    // in another form.
    const std::string& tag = box == legaa ? legaaTag : box == legab ? legabTag : legacTag;
    // Nothing typed (the box holds the stored text, or what gives it): the box shows the stored value,
    // which a commit may have changed while the box kept the focus.
    if (text == tag || S(box->text()) == tag) {
        SetTextIfDifferent(box, stored);
        return true;
    }
    // Only a real change is refused, so passing through the box while an entry window is open
    // brings no message.
    if (EditedInEntryWindow(c)) {
        box->setText(Q(stored));
        ShowEditedInOtherWindow();
        return false;
    }
    // A number too large to place the object by is refused: the box shows the stored value again.
    if (!FixedCoordinateValue(text)) {
        box->setText(Q(tag));
        if (ws_.prompter)
            ws_.prompter->MessageBox(TooLargeValueText(SurveyValueKind::FixedCoordinate, text, ws_.letters), kOkOnly);
        return false;
    }
    if (ws_.extendedProfileOpen) ws_.extendedProfileTag = "nalozi";
    ws_.SetReloadFlags();
    // The box shows the text in the form in which it is stored, not as it was typed.
    SetTextIfDifferent(box, text);
    // The text can differ from the remembered one and still equal the stored one, if a commit
    // brought the same value while the box had the focus. The object is then not marked.
    if (text != stored) {
        EditObjectHeader(ws_, c,
                         box == legaa   ? ObjectHeaderField::kFixx
                         : box == legab ? ObjectHeaderField::kFixz
                                        : ObjectHeaderField::kFixy,
                         text);
        MarkEdited(c);
    }
    // Only the placement offsets change: the panel is refreshed from the cached sums.
    RefreshStatistics(false);
    return true;
}

// The index must be valid, as it is used without a check; the callers test the range first.
bool Main::EditedInEntryWindow(int i) const {
    const std::string& id = ws_.store.object(i).objectid;
    return EditsObject(ws_.shotEntry, id) || EditsObject(ws_.coordEntry, id);
}

void Main::ShowEditedInOtherWindow() {
    if (ws_.prompter) ws_.prompter->MessageBox(EditedInOtherWindowText(ws_.letters), kOkOnly);
}

void Main::MarkEdited(int i) {
    SurveyObject& o = ws_.store.object(i);
    // Typing calls this for every letter, so an object already marked is left at once and the path
    // is shown again only for the first edit.
    if (o.unsaved()) return;
    o.MarkUnsaved();
    ObjectMarked(i);
}

void Main::ObjectMarked(int i) {
    // The rows can lag behind the store, for instance just after an object was added, so the
    // number of row widgets is checked as well.
    if (i < 1 || i > ws_.store.objectcount() || i >= static_cast<int>(krog.size())) return;
    const SurveyObject& o = ws_.store.object(i);
    krog[static_cast<std::size_t>(i)]->setToolTip(Q(o.objectpath));
    if (i == CurrentRow()) ShowObjectPath(o.objectpath);
}

// A shortcut or a tool bar button can run while the box keeps the focus, so no focus-out event has
// stored its text yet. True means that nothing stands in the way of the command.
bool Main::CommitFocusedFixedBox() {
    QWidget* focus = QApplication::focusWidget();
    if (focus != legaa && focus != legab && focus != legac) return true;
    auto* box = static_cast<QLineEdit*>(focus);
    const bool taken = lega_LostFocus(box);
    // The box keeps the focus: its next leaving compares with what it now holds.
    lega_GotFocus(box);
    return taken;
}

// Connects an action so that its handler runs only after a pending coordinate was accepted. If the
// user types a number that is too large and presses Ctrl+S, the message appears and nothing is
// saved.
void Main::Command(QAction* action, std::function<void()> run) {
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
        if (CommitFocusedFixedBox()) run();
    });
}

bool Main::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // The window previews every key; the focused control still receives it. A key that the
        // control ignores travels on to its parents: only its first receiver counts.
        QWidget* focus = QApplication::focusWidget();
        const bool first = focus ? w == focus : w == this;
        if (w && first && w->window() == this && !quitting_)
            Form_KeyDown(static_cast<QKeyEvent*>(event)->key());
        // The key is only looked at; returning false lets it go on to the focused control.
        return false;
    }
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const bool in = type == QEvent::FocusIn;
        if (watched == legaa || watched == legab || watched == legac) {
            auto* box = static_cast<QLineEdit*>(watched);
            if (in)
                lega_GotFocus(box);
            else
                lega_LostFocus(box);
        } else if (watched == Text1) {
            // Text1Tag is the sign of the comment box having the focus, and both comment handlers
            // and RefreshStatistics depend on it.
            Text1Tag = in ? "+" : "";
        } else if (in) {
            QVariant row = watched->property("row");
            auto* box = qobject_cast<QLineEdit*>(watched);
            // The text boxes of a row select it when they get the focus. Its radio button and
            // check box carry the same property but are no line edits, so tabbing to them or
            // ticking a check box leaves the selection alone.
            if (row.isValid() && box && Frame1->isAncestorOf(box)) ime_GotFocus(row.toInt());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool Main::Form_KeyDown(int key) {
    const int n = ws_.store.objectcount();
    if (n <= 0) return false;
    QWidget* focus = QApplication::focusWidget();
    // In these boxes the arrow keys belong to the text and must not change the current object.
    if (focus == Text1 || focus == legaa || focus == legab || focus == legac) return false;
    int c = CurrentRow();
    // Up in the first row and Down in the last do nothing; the list does not wrap round.
    if (key == Qt::Key_Up && c > 1) {
        ws_.store.currentobject = c - 1;
        krog[static_cast<std::size_t>(c - 1)]->setChecked(true);
        SelectRow(false);
        // Comes last: the focus event leads to ime_GotFocus, which finds the row already current
        // and checked and does not select it a second time.
        ime[static_cast<std::size_t>(c - 1)]->setFocus();
    } else if (key == Qt::Key_Down && c < n) {
        ws_.store.currentobject = c + 1;
        krog[static_cast<std::size_t>(c + 1)]->setChecked(true);
        SelectRow(false);
        ime[static_cast<std::size_t>(c + 1)]->setFocus();
    }
    // Runs for every key, which is bearable only because the sums come from the cache.
    RefreshStatistics(false);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Hooks

void Main::RefreshObjectList() {
    // Counted before SyncRows adds or removes widgets, and less one for the template row.
    const int before = static_cast<int>(krog.size()) - 1;
    cache_.Invalidate();
    SyncRows();
    // A new row (a new, opened, merged or imported object) puts the focus into its name box.
    const int c = CurrentRow();
    if (!ws_.batchClosing() && ws_.store.objectcount() > before && c >= 1 && c <= ws_.store.objectcount())
        ime[static_cast<std::size_t>(c)]->setFocus();
}

void Main::SelectObjectRow() {
    // Called by core routines after they changed the store: nothing cached may be trusted.
    SelectRow(true);
}

// Shows the store's current object as the chosen row: radio buttons, colours, path and code, then
// the statistics. While objects are closed in a batch it does nothing, as the intermediate states
// need not be drawn.
void Main::SelectRow(bool invalidate) {
    if (ws_.batchClosing()) return;
    // Must be read before SyncRows. Changed rows have no valid colours yet, so all of them are
    // then coloured.
    const bool rebuilt = static_cast<int>(krog.size()) != ws_.store.objectcount() + 1;
    SyncRows();
    const int c = CurrentRow();
    const int n = ws_.store.objectcount();
    for (int i = 1; i <= n; ++i) {
        const bool on = i == c;
        QRadioButton* k = krog[static_cast<std::size_t>(i)];
        if (k->isChecked() != on) k->setChecked(on);
        // Only the rows whose highlight changes are repainted (a key press must stay quick with
        // 255 rows).
        if (rebuilt || invalidate || on || i == highlighted_) {
            SetBack(ime[static_cast<std::size_t>(i)], on ? kRowCurrent : kRowOther);
            SetBack(komentar[static_cast<std::size_t>(i)], on ? kRowCurrent : kRowOther);
        }
        if (on) {
            SetTextIfDifferent(dato, ws_.store.object(i).objectpath);
            SetTextIfDifferent(koda, ws_.store.object(i).objectid);
        }
    }
    // Kept for the next call: going from row 2 to row 3 colours row 3 as current and row 2,
    // remembered here, as ordinary, and leaves the others alone.
    highlighted_ = c;
    RefreshStatistics(invalidate);
}

void Main::UpdateStatistics() {
    if (ws_.batchClosing()) return;
    RefreshStatistics(true);
}

void Main::SetLoadedState(bool loaded) {
    // RefreshStatistics calls this on every key press, so items, buttons and background are redone
    // only when the state turns over.
    if (loaded != loadedState_) {
        loadedState_ = loaded;
        SetBack(central, loaded ? palette().color(QPalette::Window) : kGrey);
        for (const char* name : kLoadedItems) {
            QAction* a = Item(name);
            if (!a) continue;
            auto w = kItemWindow.find(name);
            const bool exists = w == kItemWindow.end() || HasWindow(w->second);
            a->setEnabled(loaded && exists);
        }
        for (const char* key : kConditionalButtons) {
            const QString k = QString::fromLatin1(key);
            bool exists = true;
            // A button is available under the same condition as its menu item, so its window is
            // looked up through the item's name.
            for (const ToolbarButton& b : kButtons)
                if (k == QLatin1String(b.key)) {
                    auto w = kItemWindow.find(b.item);
                    exists = w == kItemWindow.end() || HasWindow(w->second);
                }
            SetToolbarAvailable(k, loaded && exists);
        }
        if (!loaded) {
            Item("mnuzlivanje")->setEnabled(false);
            Item("objsavetoone")->setEnabled(false);
        }
    }
    if (loaded) {
        // Merging and saving into one file need at least two objects. The number can change while
        // the state stays loaded, so this is set on each call, outside the block above.
        const bool several = ws_.store.objectcount() > 1;
        Item("mnuzlivanje")->setEnabled(several);
        Item("objsavetoone")->setEnabled(several);
    }
}

void Main::RefreshStatistics(bool invalidate) {
    // In a batch close nothing is computed or drawn.
    if (ws_.batchClosing()) return;
    // The plan title follows the current object while "Uporabi ime trenutno izbranega objekta" is on.
    if (FollowObjectTitle(ws_))
        if (QWidget* barve = Window("barve")) QMetaObject::invokeMethod(barve, "ShowTitle");
    // The caller passes true when survey data may have changed. After a change of selection, or of
    // a coordinate that only moves the object, false keeps the sums.
    if (invalidate) cache_.Invalidate();
    SyncRows();
    const int n = ws_.store.objectcount();
    int c = CurrentRow();
    SetLoadedState(n >= 1);
    const bool several = n > 1;
    QWidget* panel[] = {dato, koda, legaa, legab, legac, Shape, Frame1, uiber};
    if (n != 0) {
        // If the current row is out of range, the last object stands in for it in this display.
        if (c < 1 || c > n) c = n;
        const SurveyObject& o = ws_.store.object(c);
        sheep->hide();
        for (QWidget* w : panel) w->show();
        for (QWidget* w :
             {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
              static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label8)})
            w->show();
        Text1->setVisible(OuterHeightTwips() > kMinHeight + PixelsToTwips(1));
        Label9->setVisible(several);
        SetTextIfDifferent(koda, o.objectid);
        SetTextIfDifferent(dato, o.objectpath);

        // One character per row, "+" for shown; rows beyond the end of the string are hidden. With
        // "+-+" rows 1 and 3 appear, at 1400 and about 1684 twips, so the hidden row leaves no
        // gap.
        const std::string& rows = ws_.settings.statrows;
        int shown = 0;
        for (int i = 1; i <= kStatisticsRows; ++i) {
            const bool on =
                static_cast<std::size_t>(i) <= rows.size() && rows[static_cast<std::size_t>(i - 1)] == '+';
            Label4[i]->setVisible(on);
            Label5[i]->setVisible(on);
            Label7[i]->setVisible(on && several);
            if (on) {
                const int top = TwipsY(kStatTop + kStatPitch * shown);
                for (QLabel* l : {Label4[i], Label5[i], Label7[i]}) l->move(l->x(), top);
                ++shown;
            }
        }
        // The comment box is left alone while the user types in it.
        if (Text1Tag.empty()) {
            QString comment = Q(o.objectcomment);
            comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (Text1->toPlainText() != comment) {
                QSignalBlocker block(Text1);
                Text1->setPlainText(comment);
            }
        }
        Label8->setText(Q(o.objectname));
        Label9->setText(QStringLiteral("Vsi objekti (") + Q(text::IntText(n)) + QStringLiteral(")"));

        const int saved = ws_.store.currentobject;
        // ComputeStatistics works on the store's current object, so the row chosen above is put in
        // for the call and the former value is put back after it.
        ws_.store.currentobject = c;
        const StatisticsTexts t = ComputeStatistics(ws_, &cache_);
        ws_.store.currentobject = saved;
        for (int i = 1; i <= kStatisticsRows; ++i) {
            Label5[i]->setText(Q(t.current[static_cast<std::size_t>(i - 1)]));
            Label7[i]->setText(Q(t.all[static_cast<std::size_t>(i - 1)]));
            Label5[i]->setToolTip(Label5[i]->text());
            Label7[i]->setToolTip(Label7[i]->text());
        }
        // A focused box may hold a value not yet stored, and a refresh must not wipe it out.
        if (QApplication::focusWidget() != legaa) SetTextIfDifferent(legaa, o.fixx);
        if (QApplication::focusWidget() != legab) SetTextIfDifferent(legab, o.fixz);
        if (QApplication::focusWidget() != legac) SetTextIfDifferent(legac, o.fixy);
        // A changed number of objects calls for a new layout, most of all when the first object
        // makes the panel visible. Form_Resize notes the new number, so this does not repeat.
        if (n != laidOutCount_) Form_Resize();
    } else {
        for (QWidget* w : panel) w->hide();
        sheep->show();
        for (QWidget* w :
             {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Text1), static_cast<QWidget*>(Label1),
              static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label6),
              static_cast<QWidget*>(Label8), static_cast<QWidget*>(Label9)})
            w->hide();
        for (int i = 1; i <= kStatisticsRows; ++i) {
            Label4[i]->hide();
            Label5[i]->hide();
            Label7[i]->hide();
        }
        scrol->hide();
    }
    // The end of a refresh also ends the busy state that a longer routine may have set.
    if (ws_.prompter) ws_.prompter->SetBusy(false);
}

void Main::ApplyRestoreOrPlainLetters() {
    if (ws_.letters.plain())
        ApplyPlainLettersToForm(this, kMainPlainLetters);
    else
        RestoreFormTexts(this, kMainRestore);
    // The other windows that stay loaded rewrite their own texts, in this order: the colouring
    // windows, the page setup, the graphic settings.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The names form the outer loop, so the order holds however Qt lists the windows. A window
    // with one of these names but without an ApplyLetters method is passed over.
    for (const char* name : {"obj", "opomb", "robovi", "barve"})
        for (QWidget* w : windows)
            if (w != this && w->objectName() == QLatin1String(name) &&
                w->metaObject()->indexOfMethod("ApplyLetters()") >= 0)
                QMetaObject::invokeMethod(w, "ApplyLetters");
}

void Main::ApplyConfirmedSettings() {
    Nasta* form = nasta_;
    std::unique_ptr<Nasta> fresh;
    if (!form) {
        // A request left by a settings window that has been closed since: read a fresh one, which
        // shows the settings in force, so nothing changes.
        fresh = std::make_unique<Nasta>(ws_, this);
        form = fresh.get();
    }
    // Read as a value, because the settings window may be closed below while the row texts are
    // still needed.
    const SettingsForm f = form->Form();
    ApplyProgramSettings(ws_, f);
    // Needs the new settings in force, since it reads the letter mode. It also rewrites the
    // captions and the coordinate tips, so the user's own axis names and row texts are set again
    // after it.
    ApplyRestoreOrPlainLetters();
    legaa->setToolTip(Q(ws_.settings.kox));
    legab->setToolTip(Q(ws_.settings.koy));
    legac->setToolTip(Q(ws_.settings.koz));
    for (int i = 1; i <= kStatisticsRows; ++i)
        Label4[i]->setText(Q(f.rowTexts[static_cast<std::size_t>(i - 1)]));
    if (nasta_) nasta_->close();
    RefreshStatistics(false);
}

void Main::RecentFilesChanged() {
    // Without a settings store there is no list, and the slots stay hidden as they were built.
    if (!ws_.settingsStore) return;
    std::vector<std::string> recent = RecentFiles(*ws_.settingsStore);
    bool any = false;
    for (int k = 1; k <= 8; ++k) {
        QAction* a = Item("spomin(" + std::to_string(k) + ")");
        // With three recent files slots 1 to 3 get a path; slots 4 to 8 get an empty text and are
        // hidden.
        const std::string path = static_cast<std::size_t>(k) <= recent.size()
                                     ? recent[static_cast<std::size_t>(k - 1)]
                                     : std::string();
        a->setText(Q(path));
        a->setVisible(!path.empty());
        any = any || !path.empty();
    }
    Item("crta38")->setVisible(any);
}

void Main::ObjectIdChanged() {
    const int c = CurrentRow();
    if (c >= 1 && c <= ws_.store.objectcount()) SetTextIfDifferent(koda, ws_.store.object(c).objectid);
    struct Entry {
        const char* name;
        EntryWindowState* state;
        const char* caption;
    } entries[] = {{"vnos", &ws_.shotEntry, "Urejanje vizur ("},
                   {"vnostock", &ws_.coordEntry, "Urejanje kartezijskih koordinat ("}};
    for (const Entry& e : entries) {
        QWidget* w = Window(e.name);
        if (!w || !e.state->open || e.state->klabel.empty()) continue;
        // The title is built from the window's own klabel and not from the current object, because
        // the entry window may be editing another one. A title that already contains the code is
        // left as it is.
        if (!w->windowTitle().contains(Q(e.state->klabel)))
            w->setWindowTitle(QString::fromUtf8(e.caption) + Q(e.state->klabel) + QStringLiteral(")"));
    }
}

void Main::CloseWindowsAfterLastObject() {
    // The listed windows are only hidden and so remain loaded; the others are asked to close.
    // UnloadWindow comes after the loop because it erases from windows_, which must not happen to
    // the entry being visited.
    for (auto& [name, w] : windows_) {
        if (!w) continue;
        if (name == "barve" || name == "obj" || name == "opomb" || name == "robovi" || name == "mreza" ||
            name == "georef" || name == "gis")
            w->hide();
        else
            w->close();
    }
    // Closing the extended profile only hides it, for its user to open it again as it was left;
    // with no object left it goes, as the plan and the profile do.
    UnloadWindow("iprofil");
}

void Main::CloseEntryWindow(bool coordinateEntry) {
    if (QWidget* w = Window(coordinateEntry ? "vnostock" : "vnos")) w->close();
}

// ---------------------------------------------------------------------------------------------
// RequestHost

void Main::Show(RequestWindow window) {
    switch (window) {
    case RequestWindow::kTloris:
        ShowWindow("tloris");
        break;
    case RequestWindow::kProfil:
        ShowWindow("profil");
        break;
    case RequestWindow::kIprofil:
        ShowWindow("iprofil");
        break;
    case RequestWindow::kVnos:
        ShowWindow("vnos");
        break;
    case RequestWindow::kVnostock:
        ShowWindow("vnostock");
        break;
    case RequestWindow::kKorekcija:
        ShowWindow("korekcija");
        break;
    }
}

void Main::ShowObjectPath(const std::string& path) {
    SetTextIfDifferent(dato, path);
}

void Main::FocusObjectName() {
    const int c = CurrentRow();
    // The row of a new object may not exist yet, so the rows are brought up to date before one is
    // indexed.
    SyncRows();
    if (c >= 1 && c <= ws_.store.objectcount()) {
        krog[static_cast<std::size_t>(c)]->setChecked(true);
        SelectObjectRow();
        ime[static_cast<std::size_t>(c)]->setFocus();
    }
}

EntryGrid* Main::ShotEntryGrid() {
    // The flag is tested besides the pointer, since a closed window may still exist as an object.
    // The cast gives null if the registered window does not offer an EntryGrid.
    if (!ws_.shotEntry.open) return nullptr;
    return dynamic_cast<EntryGrid*>(Window("vnos"));
}

EntryGrid* Main::CoordinateEntryHeader() {
    if (!ws_.coordEntry.open) return nullptr;
    return dynamic_cast<EntryGrid*>(Window("vnostock"));
}

const CoordinateGridSource* Main::CoordinateEntryGrid() {
    if (!ws_.coordEntry.open) return nullptr;
    return dynamic_cast<const CoordinateGridSource*>(Window("vnostock"));
}

// ---------------------------------------------------------------------------------------------
// Windows

void Main::RegisterWindow(const std::string& name, WindowFactory factory) {
    factories_[name] = std::move(factory);
    for (const auto& [item, window] : kItemWindow)
        if (window == name) {
            if (QAction* a = Item(item)) {
                // These items can be used without an object: settings, help and information, and
                // the two entry windows, which first create an object if there is none.
                bool always = item == "crta321" || item == "mnukontrole" || item == "proghelp" ||
                              item == "infoprog" || item == "objvnos" || item == "mnutocke" ||
                              item == "objimp";
                a->setEnabled(always || loadedState_);
            }
        }
    // Refresh the toolbar images for the new window.
    loadedState_ = !loadedState_;
    // The state was flipped just above, so the argument is the true state and differs from the
    // stored one. SetLoadedState therefore goes through all items and buttons again and leaves the
    // right state behind.
    SetLoadedState(!loadedState_);
}

void Main::RegisterEntryWindow(const std::string& name, WindowFactory factory,
                               std::function<void(QWidget*)> prepare) {
    // Stored before the window is registered. OpenEntryWindow calls it once for each window it
    // creates, after the factory and before the window is shown.
    prepare_[name] = std::move(prepare);
    RegisterWindow(name, std::move(factory));
}

bool Main::HasWindow(const std::string& name) const {
    return factories_.count(name) > 0;
}

QWidget* Main::Window(const std::string& name) const {
    auto it = windows_.find(name);
    // The map holds guarded pointers, so a window that has been destroyed reads as null here and
    // not as a dangling address.
    return it == windows_.end() ? nullptr : it->second.data();
}

QWidget* Main::LoadWindow(const std::string& name) {
    if (name == "main") return this;
    QWidget* w = Window(name);
    // Creates the window on first use, and again after it was unloaded or destroyed. A null result
    // means that no factory is registered or that the factory gave no window.
    if (!w) {
        auto f = factories_.find(name);
        if (f == factories_.end()) return nullptr;
        w = f->second(*this);
        if (!w) return nullptr;
        windows_[name] = w;
    }
    return w;
}

bool Main::ShowWindow(const std::string& name) {
    QWidget* w = LoadWindow(name);
    if (!w) return false;
    WindowHost::show(w);
    return true;
}

QAction* Main::Item(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

void Main::SetToolbarAvailable(const QString& key, bool available) {
    auto it = buttons_.find(key);
    if (it == buttons_.end()) return;
    buttonAvailable_[key] = available;
    // The button shows its command's availability by its image; it can still be pressed.
    QIcon icon;
    for (const ToolbarButton& b : kButtons)
        if (key == QLatin1String(b.key)) icon = style()->standardIcon(b.icon);
    if (available) {
        it->second->setIcon(icon);
    } else {
        // The greyed picture is made from the normal icon. The action itself stays enabled, so
        // Toolbar1_ButtonClick has to check the availability.
        QIcon grey(icon.pixmap(Toolbar1->iconSize(), QIcon::Disabled));
        it->second->setIcon(grey);
    }
}

bool Main::ToolbarAvailable(const QString& key) const {
    auto it = buttonAvailable_.find(key);
    return it != buttonAvailable_.end() && it->second;
}

void Main::Toolbar1_ButtonClick(const QString& key) {
    for (const ToolbarButton& b : kButtons) {
        if (key != QLatin1String(b.key) || !*b.item) continue;
        if (buttonAvailable_.count(key) &&
            std::find(std::begin(kConditionalButtons), std::end(kConditionalButtons), std::string(b.key)) !=
                std::end(kConditionalButtons)) {
            if (!ToolbarAvailable(key)) return;
        }
        if (QAction* a = Item(b.item)) {
            // Triggering the menu item, and not calling its handler, takes the click through
            // Command like any menu choice. A disabled item makes the click do nothing.
            if (a->isEnabled()) a->trigger();
        }
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Menu commands

void Main::objnew_Click() {
    ObjNew(ws_);
}
void Main::objopen_Click() {
    ObjOpen(ws_);
}
void Main::objsave_Click() {
    if (ws_.store.objectcount() >= 1) ObjSave(ws_);
    // Runs whether or not the file was saved, so that the list and the path box show the state the
    // store is in now.
    SelectObjectRow();
}
void Main::objsaveas_Click() {
    if (ws_.store.objectcount() >= 1) ObjSaveAs(ws_);
    SelectObjectRow();
}
void Main::objsavetoone_Click() {
    ObjSaveToOne(ws_);
}
void Main::objclose_Click() {
    if (ws_.store.objectcount() >= 1) {
        const int c = ws_.store.currentobject;
        // Corrections of the object that the user has neither confirmed nor saved are not dropped
        // without a word: the correction window's own closing question comes first ("Da" keeps them,
        // and the object, now marked, asks to be saved; "Ne" takes them back; "Prekliči" closes
        // nothing). An object an entry window edits is refused by the close itself, before any
        // question.
        const bool refused = c >= 1 && c <= ws_.store.objectcount() && EditedInEntryWindow(c);
        if (!refused && !dispatcher_->SettleCorrectionBeforeClosing({c})) {
            // The close was called off, but the closing question may have changed the objects, so
            // the display is brought up to date before returning.
            SyncRows();
            RefreshStatistics(true);
            return;
        }
        // The object the correction window holds goes, and the window with it (and its dialogs),
        // without a further question: left open it would follow another object and offer steps
        // that no longer act. Closing any other object leaves the window as it was, but for a step
        // of the closed object, which is offered no longer. (The last object takes every window
        // with it.)
        const bool held = ws_.correctionOpen && c >= 1 && c <= ws_.store.objectcount() &&
                          ws_.mail.korekcija.okvirLoad == ws_.store.object(c).loadnumber;
        // Whether the correction window held this object was settled before the close: afterwards
        // number c belongs to another object or to none.
        if (ObjClose(ws_) && ws_.store.objectcount() >= 1) {
            if (held)
                dispatcher_->HeldObjectClosed();
            else if (auto* k = qobject_cast<Korekcija*>(Window("korekcija")))
                k->ShowStepButtons();
            if (auto* e = qobject_cast<Iprofil*>(Window("iprofil"))) e->ForgetClosedShot();
        }
    }
    SyncRows();
    RefreshStatistics(true);
}
void Main::mnuzlivanje_Click() {
    MergeObjects(ws_);
    SelectObjectRow();
}
void Main::spomin_Click(int k) {
    ObjOpenRecent(ws_, k);
}

void Main::mnuobvse_Click() {
    // Only boxes that change emit "toggled", and Check_Click then stores the mark. The flag below
    // is set even if none changed.
    for (int i = 1; i <= ws_.store.objectcount(); ++i) Check[static_cast<std::size_t>(i)]->setChecked(true);
    ws_.viewReload = "+++";
}

void Main::mnuobnic_Click() {
    for (int i = 1; i <= ws_.store.objectcount(); ++i) Check[static_cast<std::size_t>(i)]->setChecked(false);
    ws_.viewReload = "+++";
}

void Main::mnukoda_Click() {
    const int c = CurrentRow();
    if (c < 1 || c > ws_.store.objectcount() || !ws_.prompter) return;
    const int answer = ws_.prompter->MessageBox("Trenutna identifikacijska koda objekta je " +
                                                    ws_.store.object(c).objectid + "\r\nSpremenim kodo?",
                                                kOkCancel | 32);
    if (answer != kAnswerOk) return;
    AssignNewObjectId(ws_, c);
    // Called after the new code is in the store: it fills the code box and the titles of the open
    // entry windows from there.
    ObjectIdChanged();
}

void Main::objgcp_Click() {
    const int c = CurrentRow();
    if (c < 1 || c > ws_.store.objectcount() || !ws_.prompter) return;
    ws_.prompter->SetBusy(true);
    const std::string text = GiCiPiMessage(ComputeGiCiPi(ws_.store.object(c)));
    // The busy state ends before the message opens, since that waits for the user.
    ws_.prompter->SetBusy(false);
    ws_.prompter->MessageBox(text, kOkOnly);
}

// Opens one of the two entry windows for the current object. It may first have to create an
// object, and it refuses if the window is busy with another object or if the other entry window
// edits this one. A window already open on the same object is just shown again.
void Main::OpenEntryWindow(const std::string& name, EntryWindowState& state,
                           const std::string& captionPrefix) {
    if (!HasWindow(name)) return;
    if (ws_.store.objectcount() == 0) {
        // Names the window for which the new object is wanted; it has to be set before ObjNew
        // runs. If ObjNew returns false there is nothing to edit, and the window stays closed.
        ws_.newObjectRequest = name;
        if (!ObjNew(ws_)) return;
    }
    const int c = CurrentRow();
    if (c < 1 || c > ws_.store.objectcount()) return;
    // A reference into the store: until the title is set below, nothing may remove or move the
    // object.
    const std::string& id = ws_.store.object(c).objectid;
    QWidget* w = Window(name);
    // The flag and the widget must both be there; otherwise the window is built anew, even if a
    // closed one still exists.
    const bool loaded = state.open && w;
    if (loaded && !state.klabel.empty() && state.klabel != id) {
        if (ws_.prompter)
            ws_.prompter->MessageBox(
                "V oknu " + ws_.letters.letterzh + "e urejate drug objekt. Najprej ga zaprite.", kOkOnly);
        return;
    }
    // Each entry window commits every row it loaded: two of them on one object would each overwrite
    // what the other committed since it loaded, so the object is edited in one window at a time.
    const EntryWindowState& other = &state == &ws_.shotEntry ? ws_.coordEntry : ws_.shotEntry;
    // The other entry window's state was picked by comparing addresses, so callers must pass
    // ws_.shotEntry or ws_.coordEntry itself and not a copy.
    if (EditsObject(other, id)) {
        ShowEditedInOtherWindow();
        return;
    }
    if (!loaded) {
        // A fixed-station box still being typed in has been taken before the command ran (Command):
        // the window loads what the user sees, and the box refuses edits once the window edits its object.
        w = factories_[name](*this);
        if (!w) return;
        windows_[name] = w;
        if (auto p = prepare_.find(name); p != prepare_.end() && p->second) p->second(w);
        // From here on the window counts as the editor of this object, and EditsObject refuses
        // changes to it elsewhere while the window is open.
        state.klabel = id;
        w->setWindowTitle(Q(captionPrefix + id + ")"));
    }
    WindowHost::show(w);
}

void Main::objvnos_Click() {
    OpenEntryWindow("vnos", ws_.shotEntry, "Votlinarji - Urejanje vizur (");
}
void Main::mnutocke_Click() {
    OpenEntryWindow("vnostock", ws_.coordEntry, "Votlinarji - Urejanje kartezijskih koordinat (");
}

void Main::mnunasta_Click() {
    if (!nasta_) nasta_ = new Nasta(ws_, this);
    WindowHost::show(nasta_);
}

void Main::UnloadWindow(const std::string& name) {
    auto it = windows_.find(name);
    if (it == windows_.end()) return;
    QPointer<QWidget> w = it->second;
    // Erased first, so that Window() no longer finds it and the next ShowWindow builds a fresh
    // one. The widget is deleted later, from the event loop, because the call may come from one of
    // its own handlers.
    windows_.erase(it);
    if (!w) return;
    w->hide();
    w->deleteLater();
}

void Main::ShowCorrectionWindowAfresh() {
    UnloadCorrectionWindow();
    ShowWindow("korekcija");
}

void Main::UnloadCorrectionWindow() {
    UnloadWindow("korekcija");
    // Its dialogs name the window's object and answer to it: left open, their OK would open a
    // correction window nobody asked for, or act on what the window no longer holds. A misclosure
    // dialog opened from another window is that window's and stays.
    UnloadWindow("korek");
    UnloadWindow("kortocka");
    if (auto* dis = qobject_cast<Dis*>(Window("dis")); dis && dis->caller.empty()) {
        UnloadMisclosureDialog();
        // The dialog's record goes back to its defaults together with the dialog, so that no data
        // of the former object is left in it.
        ws_.mail.dis = MisclosureDialog{};
    }
}

void Main::UnloadMisclosureDialog() {
    UnloadWindow("dis");
}

void Main::objcorr_Click() {
    if (!HasWindow("korekcija")) return;
    dispatcher_->objcorr_Click();
}

// ---------------------------------------------------------------------------------------------
// Printing

void Main::Image1_Click() {
    QPrinter printer(QPrinter::HighResolution);
    // The dialog sets up this printer object only; the system default printer stays as it is.
    if (!choosePrinter || !choosePrinter(printer)) return;
    // The page is painted from the live widgets, so the window is changed for printing and put
    // back afterwards. Everything altered below must be saved here.
    const bool toolbarShown = Toolbar1->isVisible(), lineShown = Line1->isVisible();
    const QPalette back = central->palette();
    const QString datoText = dato->text(), kodaText = koda->text();
    Toolbar1->hide();
    Line1->hide();
    SetBack(central, Qt::white);
    dato->setText(QStringLiteral("Votlinarji"));
    koda->setText(QStringLiteral("4.X"));
    const PrintEnd end = PaintPrintJob(printer, [this](QPainter& painter) {
        const QRect page = painter.viewport();
        // The smaller ratio keeps the proportions and fits the whole window on the page: 4000 by
        // 6000 dots for a window of 800 by 400 pixels gives 5 and 15, so the scale is 5.
        const double scale = std::min(static_cast<double>(page.width()) / central->width(),
                                      static_cast<double>(page.height()) / central->height());
        painter.scale(scale, scale);
        central->render(&painter);
    });
    Toolbar1->setVisible(toolbarShown);
    Line1->setVisible(lineShown);
    central->setPalette(back);
    dato->setText(datoText);
    koda->setText(kodaText);
    if (end == PrintEnd::NotPainted && ws_.prompter) ws_.prompter->MessageBox("Tiskanje ni uspelo.", kOkOnly);
    // After the boxes are back: a mark shows in the path box, a message over the window as it is.
    NotePrintedToFile(ws_, printer, end);
}

// ---------------------------------------------------------------------------------------------
// Shutdown

bool Main::Form_Unload() {
    const int n = ws_.store.objectcount();
    // True lets the window close. Without objects there is nothing to lose; otherwise both entry
    // windows have to be closed first.
    if (n < 1) return true;
    if (ws_.shotEntry.open || ws_.coordEntry.open) {
        if (ws_.prompter)
            ws_.prompter->MessageBox("Najprej prosim zaprite tabelo z vnosom podatkov", kOkOnly);
        return false;
    }
    return true;
}

namespace {
// Asks once for each unsaved object, and the first refusal ends the attempt. The general question
// comes only if nothing is unsaved: with two unsaved objects out of three the user answers two
// questions, not three.
bool AskShutdown(Workspace& ws) {
    const int n = ws.store.objectcount();
    bool anyUnsaved = false;
    for (int i = 1; i <= n; ++i) {
        const SurveyObject& o = ws.store.object(i);
        if (!o.unsaved()) continue;
        anyUnsaved = true;
        // Without a prompter nobody can be asked, and the shutdown goes ahead.
        if (!ws.prompter) continue;
        if (ws.prompter->MessageBox("Objekt '" + o.objectname +
                                        "' ni shranjen.\r\n\r\nVseeno zaprem program?",
                                    kOkCancel | kIconExclamation) != kAnswerOk)
            return false;
    }
    if (!anyUnsaved && ws.prompter && ws.prompter->MessageBox("Zaprem program?", kOkCancel | 32) != kAnswerOk)
        return false;
    return true;
}

// Removes what is kept for undo, redo and corrections. Both ways of quitting call it only after
// the last question was answered with consent.
void DeleteBackups(Workspace& ws) {
    if (!ws.settingsStore) return;
    for (const char* s : {"undo", "redo", "corr"})
        if (ws.settingsStore->HasSection(s)) ws.settingsStore->DeleteSection(s);
}
} // namespace

// Quitting drops what the correction window holds as closing its objects does: the same question
// first, then the unsaved objects (those the kept corrections marked among them).
bool Main::SettleCorrectionBeforeQuitting() {
    std::vector<int> all;
    for (int i = 1; i <= ws_.store.objectcount(); ++i) all.push_back(i);
    return dispatcher_->SettleCorrectionBeforeClosing(all);
}

void Main::izhod_Click() {
    if (ws_.store.objectcount() >= 1) {
        if (ws_.shotEntry.open || ws_.coordEntry.open) {
            if (ws_.prompter)
                ws_.prompter->MessageBox("Najprej prosim zaprite tabelo z vnosom podatkov.", kOkOnly);
            return;
        }
        // The order matters: corrections the user decides to keep mark their object as unsaved,
        // and AskShutdown must see that mark.
        if (!SettleCorrectionBeforeQuitting() || !AskShutdown(ws_)) return;
        DeleteBackups(ws_);
    }
    // Set before close(), so that closeEvent accepts at once and does not ask the same questions a
    // second time.
    quitting_ = true;
    close();
    // Every other window vanishes at once: exit, not quit, which would ask each window to close.
    QCoreApplication::exit(0);
}

void Main::closeEvent(QCloseEvent* event) {
    // The window's close box is a command too: what is typed in a fixed-station box is taken first
    // (the unsaved question then names the object), and a refused value ends the attempt as in Command.
    if (!quitting_ && !CommitFocusedFixedBox()) {
        event->ignore();
        return;
    }
    // Reached from izhod_Click, which has done the asking and will end the program itself; only
    // the windows are left to hide.
    if (quitting_) {
        for (auto& [name, w] : windows_)
            if (w) w->hide();
        if (nasta_) nasta_->hide();
        event->accept();
        return;
    }
    if (ws_.store.objectcount() >= 1) {
        // Evaluated from left to right and stopped at the first refusal: open entry windows, then
        // corrections, then unsaved objects.
        if (!Form_Unload() || !SettleCorrectionBeforeQuitting() || !AskShutdown(ws_)) {
            event->ignore();
            return;
        }
        if (ws_.settingsStore) {
            // The shot limit as the settings window shows it (the capacity, unless the window has stayed
            // open since before it last grew); never above 1024.
            std::string limit =
                nasta_ ? S(nasta_->vizmax->text().trimmed()) : text::IntText(ws_.store.shotcapacity());
            // A limit of 1500 is written as 1024; 1024 and less are written as they are.
            if (text::NumericValue(limit) >= 1025) limit = "1024";
            ws_.settingsStore->Set(kSettingsSection, "stvizur", limit);
        }
        DeleteBackups(ws_);
    }
    // From now on the event filter passes no more keys to Form_KeyDown, and a second close event
    // takes the short way above.
    quitting_ = true;
    for (auto& [name, w] : windows_)
        if (w) w->hide();
    if (nasta_) nasta_->hide();
    event->accept();
    // Every other window vanishes at once: exit, not quit, which would ask each window to close.
    QCoreApplication::exit(0);
}

} // namespace vl
