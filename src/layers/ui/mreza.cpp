/*
 * Edits the surface grid that lives in the workspace: the cells, the row and column counts, the
 * extent and cell size, and the drawing options. Controls write straight into the store, and
 * RefreshAll brings the table, counts and boxes back in line after a structural change. A typed
 * character goes to the edit line `pisi` and from there into the current cell; leaving the cell
 * lets the store finish it. When the window is deactivated or hidden, HandOff publishes the grid
 * once and marks the views for reloading. Every command that changes what the current cell holds
 * must also refresh the edit line, because the key handler writes that line back.
 */
#include "layers/ui/mreza.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <cmath>

#include "core/files/file_io.h"
#include "core/files/project_commands.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "core/workspace.h"
#include "layers/grid_readers.h"
#include "layers/grid_writer.h"
#include "layers/line_text.h"
#include "platform/clipboard.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"
#include "services/messages.h"
#include "layers/layer_state.h"

namespace vl {

using layers::CellBlock;
using layers::ExtentBox;
using layers::GridStore;

// ---- model ---------------------------------------------------------------------------------------

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    // Display and edit roles give the same stored text, not a number. Qt's indexes count from 0
    // and the store's cells from 1, hence the + 1.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return Q(g.cell(index.row() + 1, index.column() + 1));
}

// Orientation is ignored, as rows and columns are both numbered from 1.
QVariant GridTableModel::headerData(int section, Qt::Orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    return QString::number(section + 1);
}

// ---- window --------------------------------------------------------------------------------------

namespace {

const PlainLetterList kPlainLetters = {"caption", "mnupristej", "mnupomnozi", "mnusirina", "Label3", "Label4"};

// Hands the widget back with its own type, so that creating, naming and storing it fit in one
// expression. The names matter: other code finds controls and menu items by them.
template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

Mreza::Mreza(Workspace& ws, QWidget* parent)
    : LayerWindow("mreza", QStringLiteral("Votlinarji - Mreža površja"), parent), ws_(ws) {
    menu = Named(new QMenuBar(this), "menu");
    // Takes a member function, so each menu entry is one line; the lambda binds it to this window
    // and MenuItem adds the shortcut, if there is one.
    auto item = [this](QMenu* m, const char* name, const char* text, void (Mreza::*h)(), QKeySequence key = {}) {
        return MenuItem(m, name, text, [this, h] { (this->*h)(); }, key);
    };
    mnudat = Named(menu->addMenu(QStringLiteral("Datoteka")), "mnudat");
    mnuopen = item(mnudat, "mnuopen", "Odpri", &Mreza::mnuopen_Click);
    mnusave = item(mnudat, "mnusave", "Shrani kot", &Mreza::mnusave_Click);
    mnuuredi = Named(menu->addMenu(QStringLiteral("Uredi")), "mnuuredi");
    mnucopy = item(mnuuredi, "mnucopy", "Kopiraj", &Mreza::mnucopy_Click, QKeySequence(Qt::CTRL | Qt::Key_C));
    mnupaste = item(mnuuredi, "mnupaste", "Prilepi", &Mreza::mnupaste_Click, QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuuredi->addSeparator()->setObjectName(QStringLiteral("crta73"));
    mnuzrcali = item(mnuuredi, "mnuzrcali", "Zrcali levo/desno", &Mreza::mnuzrcali_Click);
    mnuprekucni = item(mnuuredi, "mnuprekucni", "Prekucni gor/dol", &Mreza::mnuprekucni_Click);
    mnuobrni = item(mnuuredi, "mnuobrni", "Obrni predzanke", &Mreza::mnuobrni_Click);
    mnupristej = item(mnuuredi, "mnupristej", "Prištej", &Mreza::mnupristej_Click);
    mnupomnozi = item(mnuuredi, "mnupomnozi", "Pomnoži", &Mreza::mnupomnozi_Click);
    mnuuredi->addSeparator()->setObjectName(QStringLiteral("crta1"));
    mnuizbrisis = item(mnuuredi, "mnuizbrisis", "Odstrani stolpce", &Mreza::mnuizbrisis_Click);
    mnuizbrisiv = item(mnuuredi, "mnuizbrisiv", "Odstrani vrstice", &Mreza::mnuizbrisiv_Click);
    crta534 = Named(menu->addMenu(QStringLiteral("Nastavitve")), "crta534");
    mnusirina = item(crta534, "mnusirina", "Širina stolpcev", &Mreza::mnusirina_Click);
    mnumax = item(crta534, "mnumax", "Maksimalna velikost tabele: 255", &Mreza::mnumax_Click);

    Line1 = Named(new QFrame(this), "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    tabela = Named(new QTableView(this), "tabela");
    model = new GridTableModel(ws_.layers.grid, this);
    tabela->setModel(model);
    // The table's own editor stays off, since typed keys build the edit line instead.
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A selection is one rectangle, which is what SelectionOf can describe with two corners.
    tabela->setSelectionMode(QAbstractItemView::ContiguousSelection);
    tabela->verticalHeader()->setDefaultSectionSize(TwipsY(240));
    tabela->horizontalHeader()->setDefaultSectionSize(Twips(900));
    tabela->verticalHeader()->setFixedWidth(Twips(500));
    // Key presses arrive at the table itself but wheel events at its viewport, so both need the
    // filter.
    tabela->installEventFilter(this);
    tabela->viewport()->installEventFilter(this);
    table_ = tabela;
    // The connection has to follow setModel, which gives the view a new selection model.
    connect(tabela->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                // After a model reset there is no previous cell, so only the entering half runs.
                // On an ordinary move the old cell is finished before the new one fills the edit
                // line.
                if (before.isValid()) LeaveCell(before);
                if (now.isValid()) EnterCell();
            });

    pisi = Named(new QLabel(this), "pisi");
    pisi->setFrameShape(QFrame::Panel);
    pisi->setFrameShadow(QFrame::Sunken);

    auto label = [this](const char* name, const char* text, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
        auto* l = Named(new QLabel(QString::fromUtf8(text), this), name);
        l->setAlignment(align);
        return l;
    };
    auto box = [this](const char* name) {
        auto* e = Named(new QLineEdit(this), name);
        e->installEventFilter(this);
        return e;
    };
    // The starting value is set before the caller connects valueChanged, so building the window
    // does not resize the grid.
    auto spin = [this](QWidget* parent, const char* name, int lo, int hi, int value) {
        auto* s = Named(new QSpinBox(parent), name);
        s->setRange(lo, hi);
        s->setValue(value);
        s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        return s;
    };
    // The row and column up-downs are arrows beside their count boxes: their own number stays hidden.
    auto arrowsOnly = [](QSpinBox* s) {
        if (auto* e = s->findChild<QLineEdit*>()) e->hide();
    };
    Label1 = label("Label1", "Vrstice:");
    Label2 = label("Label2", "Stolpci:");
    Label3 = label("Label3", "");
    Label4 = label("Label4", "");
    Label3->setWordWrap(true);
    Label4->setWordWrap(true);
    Label9 = label("Label9", "georef:", Qt::AlignLeft | Qt::AlignVCenter);
    vrstice = box("vrstice");
    stolpci = box("stolpci");
    UpDown1 = spin(this, "UpDown1", 2, 255, 10);
    UpDown2 = spin(this, "UpDown2", 2, 255, 10);
    arrowsOnly(UpDown1);
    arrowsOnly(UpDown2);
    x1 = box("x1");
    x2 = box("x2");
    y1 = box("y1");
    y2 = box("y2");
    dimx = box("dimx");
    dimy = box("dimy");
    // RefreshAll ends up setting this same box, but ShowCounts blocks its signals while doing so;
    // otherwise the two would call each other.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) {
        grid().SetRowCount(v, Decimals());
        RefreshAll();
    });
    connect(UpDown2, &QSpinBox::valueChanged, this, [this](int v) {
        grid().SetColumnCount(v, Decimals());
        RefreshAll();
    });
    // Each keystroke stores the raw text of the box. textEdited does not fire for setText, so
    // ShowBoxes can fill the boxes without writing back into the store. The check for a usable
    // number waits until the box loses the focus.
    for (QLineEdit* e : {x1, x2, y1, y2, dimx, dimy})
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString& t) {
            GridStore& g = grid();
            std::string& s = e == x1 ? g.x1 : e == x2 ? g.x2 : e == y1 ? g.y1 : e == y2 ? g.y2 : e == dimx ? g.dimx : g.dimy;
            s = S(t);
        });

    Frame1 = Named(new QFrame(this), "Frame1");
    Frame2 = Named(new QFrame(this), "Frame2");
    const char* modes[] = {"Enakomerno", "Po globini", "Po naklonu", "Hibridno"};
    // Radio buttons exclude one another among siblings, so the separate parents Frame1 and Frame2
    // keep the two choices independent. The captions are labels of their own, and the event filter
    // makes a press on them act like a press on the button.
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Label7[i] = new QLabel(QString::fromUtf8(modes[i]), Frame1);
        Label7[i]->setObjectName(QStringLiteral("Label7(%1)").arg(i));
        Label7[i]->installEventFilter(this);
        PlaceTwips(Option1[i], 180, 135 + 255 * i, 300, 240);
        PlaceTwips(Label7[i], 550, 165 + 255 * i, 1145, 240);
        // `clicked` comes from the user and not from setChecked, so Option1_Click can check the
        // button itself without being called again.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    const char* forms[] = {"Ogrodje", "Ploskve"};
    for (int i = 0; i < 2; ++i) {
        Option2[i] = new QRadioButton(Frame2);
        Option2[i]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        Label8[i] = new QLabel(QString::fromUtf8(forms[i]), Frame2);
        Label8[i]->setObjectName(QStringLiteral("Label8(%1)").arg(i));
        Label8[i]->installEventFilter(this);
        PlaceTwips(Option2[i], 120, 120 + 330 * i, 300, 240);
        PlaceTwips(Label8[i], i == 0 ? 480 : 460, 150 + 330 * i, 900, 240);
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    }
    Check1 = Named(new QCheckBox(Frame2), "Check1");
    Label6 = Named(new QLabel(QStringLiteral("Obrobe"), Frame2), "Label6");
    Label6->installEventFilter(this);
    PlaceTwips(Check1, 135, 750, 300, 240);
    PlaceTwips(Label6, 480, 780, 900, 240);
    // `toggled` also fires for setChecked, which is how a press on the caption Label6 reaches the
    // store.
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) { grid().options.edges = on; });

    Slider = Named(new QSlider(Qt::Vertical, this), "Slider");
    Slider->setRange(0, 10);
    Slider->setSingleStep(1);
    Slider->setPageStep(5);
    Slider->setToolTip(QStringLiteral("Kontrast"));
    connect(Slider, &QSlider::valueChanged, this, [this](int v) { grid().options.contrast = v; });
    barvabox = Named(new QPushButton(this), "barvabox");
    // -1 stands for the single colour, 0 to 5 for the colour stops.
    connect(barvabox, &QPushButton::clicked, this, [this] { EditColourStop(-1); });
    // The stops have no `clicked` connection: StopPress takes their mouse events, because a press
    // may turn into a drag that swaps two colours.
    for (int i = 0; i < 6; ++i) {
        barvabox1[i] = new QPushButton(this);
        barvabox1[i]->setObjectName(QStringLiteral("barvabox1(%1)").arg(i));
        barvabox1[i]->installEventFilter(this);
    }
    UpDown3 = spin(this, "UpDown3", 2, 6, 2);
    connect(UpDown3, &QSpinBox::valueChanged, this, [this](int v) {
        grid().options.stopCount = v;
        UpDown3_Change();
    });
    Command1 = Named(new QPushButton(QStringLiteral("OK"), this), "Command1");
    Command2 = Named(new QPushButton(QStringLiteral("Zapri"), this), "Command2");
    connect(Command1, &QPushButton::clicked, this, &Mreza::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Mreza::Command2_Click);

    // Comes last, because loading sets nearly every control created above.
    Form_Load();
}

Mreza::~Mreza() = default;

// The store belongs to the workspace and the window keeps no copy. Loading and opening assign a
// new value to the same object, so the model's reference to it stays valid.
GridStore& Mreza::grid() {
    return ws_.layers.grid;
}

// Read at each use, so a changed setting applies to the next operation while the window stays
// open.
int Mreza::Decimals() const {
    return ws_.settings.decimals;
}

// ---- loading, activation, closing ---------------------------------------------------------------

// The grid items of the drawing windows that are loaded, as this window loads (`loaded`) or unloads:
// "Naloži mrežo površja" ticked while it is loaded; "Mreža površja" enabled and ticked as it loads,
// unticked and disabled as it unloads (the item's toggle repaints its window). Windows loaded later
// take the state at their activation.
void Mreza::SyncDrawingWindows(bool loaded) {
    // Each top-level window with one of these names is treated, and one that lacks an item is
    // passed over.
    for (const char* name : {"profil", "tloris", "iprofil"}) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String(name)) continue;
            SyncLayerLoadItem(w->findChild<QAction*>(QStringLiteral("mnumreza")), loaded);
            if (auto* show = w->findChild<QAction*>(QStringLiteral("mnumre"))) {
                show->setEnabled(loaded);
                show->setChecked(loaded);
            }
        }
    }
}

// Starts from a fresh GridStore, so whatever grid the workspace held is discarded, and then copies
// the store's default options into the controls. The replacement runs inside the model's reset
// because the table is already attached.
void Mreza::Form_Load() {
    ws_.gridOpen = true;
    SyncDrawingWindows(true);
    ws_.layers.gridClosingByImport = false;
    model->Reset([this] { ws_.layers.grid = GridStore{}; });
    const GridStore& g = ws_.layers.grid;
    Option1[static_cast<std::size_t>(g.options.colouring)]->setChecked(true);
    Option2[static_cast<std::size_t>(g.options.form)]->setChecked(true);
    Check1->setChecked(g.options.edges);
    Slider->setValue(g.options.contrast);
    // setChecked above does not emit `clicked`, so the handlers are called directly to show or
    // hide the controls that belong to each choice.
    Option1_Click(g.options.colouring);
    Option2_Click(g.options.form);
    ShowColours();
    RefreshAll();
    resize(Twips(8760), TwipsY(6645));
    setMinimumSize(Twips(8760) - (frameGeometry().width() - width()),
                   TwipsY(6645) - (frameGeometry().height() - height()));
    if (ws_.letters.plain()) ApplyPlainLettersToForm(this, kPlainLetters);
    // Gives the keys and the clipboard commands a cell to work on from the start.
    tabela->setCurrentIndex(model->index(0, 0));
}

// The captions are rebuilt at each activation because the unit may have changed meanwhile: with
// the unit "m" Label3 reads "Širina celice (m):", or "Sirina celice (m):" with plain letters.
// Clearing `handedOff_` allows the next departure to publish again.
void Mreza::Form_Activate() {
    const std::string& sh = ws_.letters.lettersh;
    const std::string Sh = ws_.letters.plain() ? "S" : "Š";
    Label3->setText(Q(Sh + "irina celice (" + ws_.settings.unitname + "):"));
    Label4->setText(Q("Vi" + sh + "ina celice (" + ws_.settings.unitname + "):"));
    handedOff_ = false;
    HookMouseWheel(this);
}

// Hiding the window can bring both a hide event and a loss of activation, and the flag lets the
// first of them do the work. The current cell is finished before PublishGrid, so that the
// published grid contains what was typed last. The views are marked after publishing.
void Mreza::HandOff() {
    if (handedOff_) return;
    handedOff_ = true;
    if (tabela->currentIndex().isValid()) LeaveCell(tabela->currentIndex());
    ws_.layers.PublishGrid();
    ws_.viewReload = "+++";
}

void Mreza::Form_Deactivate() {
    if (HookedWheelWindow() == this) UnhookMouseWheel();
    // A window being closed publishes nothing; Form_Unload has already dropped the snapshot.
    if (closing_) return;
    HandOff();
}

void Mreza::Command1_Click() {
    // The extent must be filled in before hide(), since hiding runs the hand-off that publishes
    // the grid.
    grid().FillDefaultExtent();
    ShowBoxes();
    hide();
}

void Mreza::Command2_Click() {
    close();
}

// Asks only when the workspace has objects and no import is closing the window. The question comes
// before any change, so a "no" leaves the window, its snapshot and the drawing windows' items as
// they were.
bool Mreza::Form_Unload() {
    if (!ws_.layers.gridClosingByImport && ws_.store.objectcount() != 0) {
        if (AskMessage(ws_, "Mreža površja", "Zaprem mrežo?", kYesNo) == kAnswerNo) return false;
    }
    ws_.layers.gridSnapshot.reset();
    SyncDrawingWindows(false);
    ws_.layers.gridClosingByImport = false;
    ws_.gridOpen = false;
    return true;
}

// ---- layout ---------------------------------------------------------------------------------------

void Mreza::Form_Resize() {
    // Positions are in twips for a window of 8760 by 6645 including its frame, and dW and dH are
    // what it has beyond that. At 9060 twips wide dW is 300: the table widens by 300, the extent
    // boxes move right by 100, Frame1 by 200, and Frame2 and the buttons by 300. The lower limit
    // of 0 keeps the design's layout when the window is smaller.
    const double W = PixelsToTwips(width()), H = PixelsToTwips(height());
    const double frameW = PixelsToTwips(frameGeometry().width() - width());
    const double frameH = PixelsToTwips(frameGeometry().height() - height());
    const double dW = std::max(0.0, W + frameW - 8760), dH = std::max(0.0, H + frameH - 6645);
    const int menuH = menu->sizeHint().height();
    menu->setGeometry(0, 0, width(), menuH);
    const double top = PixelsToTwips(menuH);
    // The design's tops count from below the menu bar, which here is part of the window.
    auto at = [top](QWidget* w, double l, double t, double wd, double ht) { PlaceTwips(w, l, top + t, wd, ht); };
    Line1->setGeometry(0, menuH, width(), 2);
    at(tabela, 120, 240, 8415 + dW, 3395 + dH);
    at(pisi, 120, 3650 + dH, 8415 + dW, 255);
    const double b = dH; // the lower controls follow the bottom edge
    // The count captions are right-aligned before their boxes; this font needs more than the design's
    // 615 twips, so they reach to the window's left edge.
    at(Label1, 0, 4130 + b, 920, 255);
    at(vrstice, 960, 4100 + b, 495, 285);
    at(UpDown1, 1440, 4100 + b, 240, 285);
    at(Label2, 0, 4475 + b, 920, 255);
    at(stolpci, 960, 4460 + b, 495, 285);
    at(UpDown2, 1440, 4460 + b, 240, 285);
    at(Label9, 1920 + dW / 3, 4100 + b, 855, 255);
    at(y1, 2640 + dW / 3, 4085 + b, 1335, 285);
    at(x1, 1920 + dW / 3, 4475 + b, 1335, 285);
    at(x2, 3360 + dW / 3, 4475 + b, 1335, 285);
    at(y2, 2640 + dW / 3, 4880 + b, 1335, 285);
    // The cell-size captions take two lines in this font: they grow upwards into the free space.
    at(Label3, 120, 5260 + b, 960, 500);
    // The cell sizes carry 12 decimals ("111.111111111111"): their boxes take the room up to the next
    // control, a little more than the design's 1100 twips.
    at(dimx, 1100, 5400 + b, 1360 + dW / 3, 285);
    at(Label4, 2480 + dW / 3, 5260 + b, 920, 500);
    at(dimy, 3420 + dW / 3, 5400 + b, 1340 + dW / 3, 285);
    at(Frame1, 4800 + 2 * dW / 3, 4580 + b, 1695, 1215);
    at(barvabox, 5040 + 2 * dW / 3, 4100 + b, 1020, 500);
    at(Frame2, 6960 + dW, 3950 + b, 1455, 1215);
    at(Command1, 6480 + dW, 5150 + b, 900, 495);
    at(Command2, 7560 + dW, 5150 + b, 900, 495);
    // Needs the new position of `barvabox` from above, as the stops divide its rectangle among
    // themselves.
    UpDown3_Change();
    const QRect bb = barvabox->geometry();
    for (QPushButton* s : barvabox1) s->move(s->x(), bb.top());
    UpDown3->setGeometry(bb.left(), bb.top() + TwipsY(260), Twips(500), TwipsY(285));
    // As tall as the colour box and its margin: longer, it would cover the colouring options below.
    Slider->setGeometry(bb.right() + 1, bb.top() - TwipsY(65), Twips(300), TwipsY(600));
}

// ---- options and colours -------------------------------------------------------------------------

void Mreza::Option1_Click(int i) {
    grid().options.colouring = i;
    Option1[static_cast<std::size_t>(i)]->setChecked(true);
    Slider->setVisible(i == 2 || i == 3);
    const bool stops = i == 1 || i == 3;
    // Must be set before UpDown3_Change, which reads this visibility to decide whether stops 1 to
    // 5 are shown. Stop 0 gets its visibility from the loop below.
    UpDown3->setVisible(stops);
    for (int k = 0; k < grid().options.stopCount; ++k) barvabox1[static_cast<std::size_t>(k)]->setVisible(stops);
    UpDown3_Change();
}

void Mreza::Option2_Click(int i) {
    grid().options.form = i;
    Option2[static_cast<std::size_t>(i)]->setChecked(true);
    // The edges option applies to form 1 and disappears together with its caption for form 0.
    Check1->setVisible(i == 1);
    Label6->setVisible(i == 1);
}

// Splits the colour box evenly among the stops in use. The division drops the remainder: a box 68
// pixels wide with 3 stops gives 22 each and leaves 2 pixels at the right edge. The up-down's
// lower limit of 2 rules out a division by zero.
void Mreza::UpDown3_Change() {
    const int n = UpDown3->value();
    const QRect bb = barvabox->geometry();
    const int w = bb.width() / n;
    for (int i = 0; i < 6; ++i) {
        barvabox1[static_cast<std::size_t>(i)]->setGeometry(bb.left() + i * w, bb.top(), w, bb.height());
        // isVisibleTo answers for the time when the window is shown, so the result is right even
        // while the window itself is still hidden.
        if (i > 0) barvabox1[static_cast<std::size_t>(i)]->setVisible(UpDown3->isVisibleTo(this) && i < n);
    }
}

void Mreza::ShowColours() {
    barvabox->setStyleSheet(ColourStyle(grid().options.colour));
    for (int i = 0; i < 6; ++i)
        barvabox1[static_cast<std::size_t>(i)]->setStyleSheet(ColourStyle(grid().options.stops[static_cast<std::size_t>(i)]));
    // The store is the source here; with its signals on, the up-down would write the count back
    // and lay out the stops again.
    UpDown3->blockSignals(true);
    UpDown3->setValue(grid().options.stopCount);
    UpDown3->blockSignals(false);
}

void Mreza::EditColourStop(int stop) {
    // A reference, so the chosen colour lands directly in the options. A negative number picks the
    // single colour; others are kept within the six stops.
    std::uint32_t& c = stop < 0 ? grid().options.colour : grid().options.stops[static_cast<std::size_t>(std::clamp(stop, 0, 5))];
    if (!chooseColour) return;
    if (const auto chosen = chooseColour(c)) c = *chosen;
    ShowColours();
}

// Tells a click from a drag with one number: the whole part is the stop, and a fraction means the
// mouse has not moved yet. Pressing stop 2 sets 2.1, and the first move makes it 2.0. A release at
// 2.1 opens the colour dialog, while a release at 2.0 looks for the stop under the mouse.
// Returning true keeps press, move and release from the button itself.
bool Mreza::StopPress(int stop, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        dragstop_ = stop + 0.1;
        return true;
    case QEvent::MouseMove:
        if (dragstop_ >= 0 && dragstop_ != std::floor(dragstop_)) {
            dragstop_ = std::floor(dragstop_);
            setCursor(Qt::DragMoveCursor);
        }
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(event);
        unsetCursor();
        if (dragstop_ < 0) return true;
        const int from = static_cast<int>(std::floor(dragstop_));
        const bool dragged = dragstop_ == std::floor(dragstop_);
        dragstop_ = 0;
        if (!dragged) {
            EditColourStop(from);
            return true;
        }
        // The button pressed receives the release wherever the mouse is, so the target is looked
        // up from the global position. A drop outside the stops matches none and changes nothing;
        // a drop back on the starting stop counts as a click.
        QWidget* target = childAt(mapFromGlobal(me->globalPosition().toPoint()));
        for (int k = 0; k < 6; ++k)
            if (target == barvabox1[static_cast<std::size_t>(k)] && target->isVisible()) {
                if (k == from)
                    EditColourStop(k);
                else
                    std::swap(grid().options.stops[static_cast<std::size_t>(k)], grid().options.stops[static_cast<std::size_t>(from)]);
                ShowColours();
            }
        return true;
    }
    default:
        return false;
    }
}

// ---- table, boxes, edit line ---------------------------------------------------------------------

QLineEdit* Mreza::BoxOf(ExtentBox b) const {
    switch (b) {
    case ExtentBox::x1: return x1;
    case ExtentBox::x2: return x2;
    case ExtentBox::dimx: return dimx;
    case ExtentBox::y1: return y1;
    case ExtentBox::y2: return y2;
    case ExtentBox::dimy: return dimy;
    }
    return x1;
}

void Mreza::ShowBoxes() {
    const GridStore& g = ws_.layers.grid;
    auto set = [](QLineEdit* e, const std::string& s) {
        // Setting an unchanged text would still move the cursor and clear the box's undo history,
        // so equal texts are left alone.
        if (S(e->text()) != s) e->setText(Q(s));
    };
    set(x1, g.x1);
    set(x2, g.x2);
    set(y1, g.y1);
    set(y2, g.y2);
    set(dimx, g.dimx);
    set(dimy, g.dimy);
}

// Both up-downs are silenced before either is changed. Lowering the maximum can itself force a
// smaller value, and a signal from that would resize the grid in the middle of the update.
void Mreza::ShowCounts() {
    const GridStore& g = ws_.layers.grid;
    for (QSpinBox* s : {UpDown1, UpDown2}) {
        s->blockSignals(true);
        // The maximum goes first, because a row count above the old maximum would be cut by
        // setValue.
        s->setMaximum(g.maxtablesize());
    }
    UpDown1->setValue(g.rows());
    UpDown2->setValue(g.cols());
    UpDown1->blockSignals(false);
    UpDown2->blockSignals(false);
    vrstice->setText(QString::number(g.rows()));
    stolpci->setText(QString::number(g.cols()));
    mnumax->setText(QStringLiteral("Maksimalna velikost tabele: %1").arg(g.maxtablesize()));
}

// Called after the store has changed; the empty reset only makes the view read it anew. The reset
// drops the current cell without a currentChanged signal, so the position is noted first and put
// back within the new size: index row 11 in a grid that now has 10 rows becomes row 10.
void Mreza::RefreshAll() {
    const QModelIndex cur = tabela->currentIndex();
    const int r = cur.isValid() ? cur.row() : 0, c = cur.isValid() ? cur.column() : 0;
    model->Reset([] {});
    ShowCounts();
    ShowBoxes();
    SetCurrentCell(std::min(r + 1, grid().rows()), std::min(c + 1, grid().cols()));
}

// Takes over a grid supplied by the caller. `cut` says that it was shortened to the table's limit,
// and the user is told after the table already shows the result.
void Mreza::LoadImportedGrid(const GridStore& imported, bool cut) {
    model->Reset([&] { grid().ReplaceGrid(imported); });
    RefreshAll();
    EditLineFromCell();
    if (cut) ShowMessage(ws_, "Datoteka", layers::GridSizeMessage(grid().maxtablesize()), kOkOnly);
}

void Mreza::SetCurrentCell(int row, int col) {
    const QModelIndex i = model->index(row - 1, col - 1);
    // Setting the cell that is already current emits no signal, so the tooltip and the edit line
    // are refreshed by hand; the selection is left as it is. In the other case currentChanged runs
    // LeaveCell and EnterCell.
    if (tabela->currentIndex() == i) {
        EnterCell();
        return;
    }
    tabela->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

CellBlock Mreza::Selection() const {
    return SelectionOf(tabela);
}

void Mreza::EnterCell() {
    const QModelIndex cur = tabela->currentIndex();
    if (!cur.isValid()) return;
    tabela->setToolTip(Q(grid().NodeTip(cur.row() + 1, cur.column() + 1, Decimals())));
    EditLineFromCell();
}

// "nova" marks the line as freshly loaded: the next typed character replaces the text instead of
// extending it.
void Mreza::EditLineFromCell() {
    const QModelIndex cur = tabela->currentIndex();
    pisiTag = "nova";
    pisi->setText(cur.isValid() ? Q(grid().cell(cur.row() + 1, cur.column() + 1)) : QString());
}

void Mreza::LeaveCell(const QModelIndex& i) {
    // The index may come from before the table shrank and then points past the last row or column,
    // where the store has no cell.
    if (i.row() >= grid().rows() || i.column() >= grid().cols()) return;
    grid().LeaveCell(i.row() + 1, i.column() + 1);
    model->CellsChanged(i.row() + 1, i.column() + 1, i.row() + 1, i.column() + 1);
}

// Runs after each accepted key, so the store holds the unfinished text as it is typed, and
// LeaveCell completes it later.
void Mreza::WriteEditLine() {
    const QModelIndex cur = tabela->currentIndex();
    if (!cur.isValid()) return;
    grid().setCell(cur.row() + 1, cur.column() + 1, S(pisi->text()));
    model->CellsChanged(cur.row() + 1, cur.column() + 1, cur.row() + 1, cur.column() + 1);
}

// ---- keys -----------------------------------------------------------------------------------------

bool Mreza::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Drops other flags such as the keypad's, so Ctrl with the keypad plus still counts as plain
    // Ctrl.
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    GridStore& g = grid();
    const CellBlock sel = Selection();
    const int row = sel.row, col = sel.col;
    bool matched = true;
    // Add: the main keyboard's "=/+" key and the keypad plus. Remove: "-" (main or keypad) and "/",
    // which is where the Slovenian layout's "-" sits on other layouts.
    if (ctrl && (key == Qt::Key_Plus || key == Qt::Key_Equal)) {
        if (g.AppendRow(Decimals())) RefreshAll();
        // Uses the row and column read before the change, so adding a row does not move the user.
        SetCurrentCell(row, col);
    } else if (ctrl && (key == Qt::Key_Minus || key == Qt::Key_Slash)) {
        g.RemoveLastRowKey(Decimals());
        RefreshAll();
        // The current row may be the one removed: row 10 of a grid cut to 9 rows becomes row 9.
        SetCurrentCell(std::min(row, g.rows()), 1);
        EditLineFromCell();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter goes to the first column of the next row. On the last row it adds a row first, up
        // to the table's limit, and at the limit it leaves the cell where it is and says why.
        if (row < g.rows()) {
            SetCurrentCell(row + 1, 1);
        } else if (g.rows() < g.maxtablesize()) {
            g.AppendRow(Decimals());
            RefreshAll();
            SetCurrentCell(g.rows(), 1);
        } else {
            ShowMessage(ws_, "Tabela",
                        "Število vrstic je omejeno na " + text::IntText(g.maxtablesize()) + ".", kOkOnly);
        }
        tabela->horizontalScrollBar()->setValue(0);
    } else if (ctrl && key == Qt::Key_Delete) {
        // The store decides which row is current after the removal, as it knows how many rows were
        // really taken out.
        const int back = g.RemoveSelectedRowsKey(sel.top(), sel.bottom(), row, Decimals());
        RefreshAll();
        SetCurrentCell(back, col);
        EditLineFromCell();
    } else if (mods == Qt::NoModifier && key == Qt::Key_Delete) {
        g.ClearBlock(sel);
        model->CellsChanged(sel.top(), sel.left(), sel.bottom(), sel.right());
        // The line is emptied too, since the WriteEditLine at the end would otherwise put the old
        // value back into the current cell.
        pisi->clear();
    } else if (key == Qt::Key_Backspace) {
        QString t = pisi->text();
        if (t.isEmpty()) return true;
        t.chop(1);
        pisi->setText(t);
        // The text has now been edited, so further characters are added to it. With "12.5" in the
        // cell, Backspace and then 7 give "12.7".
        pisiTag.clear();
    } else {
        matched = false;
    }
    if (!matched) return false; // arrows, Home, End...: the table moves its current cell itself
    WriteEditLine();
    return true;
}

// Adds one character to the edit line and stores it in the cell. If the cell held "12.5" and was
// just entered, typing 7 gives "7" and then 3 gives "73". Characters other than digits, comma,
// point and minus are ignored.
void Mreza::Form_KeyPress(const QString& typed) {
    if (typed.size() != 1) return;
    // A minus sign or an en dash is the "-" the cell takes.
    const QChar ch(static_cast<char16_t>(text::TypedCellCharacter(typed.at(0).unicode())));
    if (!QStringLiteral("1234567890,.-").contains(ch)) return;
    if (pisiTag == "nova") {
        pisi->clear();
        pisiTag.clear();
    }
    pisi->setText(pisi->text() + ch);
    WriteEditLine();
}

// Gathers the events of several controls. The colour stops are settled first, as their mouse
// events belong to StopPress. A press on a caption acts for its option but is passed on, whereas
// keys the table must not see are stopped here.
bool Mreza::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 6; ++i)
        if (watched == barvabox1[static_cast<std::size_t>(i)]) {
            if (StopPress(i, event)) return true;
            return QWidget::eventFilter(watched, event);
        }
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 4; ++i)
            if (watched == Label7[static_cast<std::size_t>(i)]) Option1_Click(i);
        for (int i = 0; i < 2; ++i)
            if (watched == Label8[static_cast<std::size_t>(i)]) Option2_Click(i);
        if (watched == Label6) Check1->setChecked(!Check1->isChecked());
    }
    if (watched == tabela && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Commands come before plain characters: Enter, Delete and Backspace can carry text of
        // their own.
        if (Form_KeyDown(ke->key(), ke->modifiers())) return true;
        const QString t = ke->text();
        // Combinations with Ctrl or Alt are left alone so that they do not end up as text in the
        // cell.
        if (!t.isEmpty() && t.at(0).isPrint() && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            Form_KeyPress(t);
            return true; // typed characters build the edit line, never a search in the table
        }
    }
    if (watched == tabela->viewport() && event->type() == QEvent::Wheel) return true; // MouseWheel scrolls
    if (event->type() == QEvent::FocusIn) {
        // Keeps the text the box had on entry, which LeaveExtentBox receives when the box is left.
        if (auto* e = qobject_cast<QLineEdit*>(watched)) boxBefore_ = S(e->text());
    }
    if (event->type() == QEvent::FocusOut) {
        auto* e = qobject_cast<QLineEdit*>(watched);
        if (e == vrstice || e == stolpci) {
            // The store returns the text the box is to show. It is set after RefreshAll, because
            // that writes the plain counts into both boxes.
            const std::string shown = grid().LeaveCountBox(e == vrstice, S(e->text()), Decimals());
            RefreshAll();
            e->setText(Q(shown));
        } else if (e) {
            for (ExtentBox b : {ExtentBox::x1, ExtentBox::x2, ExtentBox::dimx, ExtentBox::y1, ExtentBox::y2, ExtentBox::dimy})
                if (BoxOf(b) == e) {
                    // The typed text is saved first: ShowBoxes may replace it with the store's
                    // value, and the message has to quote what the user entered.
                    const std::string typed(text::TrimBlanks(S(e->text())));
                    const bool taken = grid().LeaveExtentBox(b, Decimals(), boxBefore_);
                    ShowBoxes();
                    if (!taken) ShowMessage(ws_, "Mreža površja", TooLargeNumberText(typed, ws_.letters), kOkOnly);
                    // Moves the remembered text on to what the box shows now.
                    boxBefore_ = S(e->text());
                }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- menu commands --------------------------------------------------------------------------------

void Mreza::mnuopen_Click() {
    const FileDialogResult chosen =
        ws_.fileDialogs ? ws_.fileDialogs->Open("Odpri", layers::kGridOpenFilter, false) : FileDialogResult{};
    const std::string path = chosen.cancelled() ? std::string() : chosen.paths.front();
    // Stays false for a cancelled dialog, an unreadable file and a failed parse, and then the grid
    // already in the table gets the closing steps below.
    bool replaced = false;
    if (!path.empty() && path.find_first_not_of(' ') != std::string::npos) {
        if (ws_.prompter) ws_.prompter->SetBusy(true);
        const auto bytes = files::ReadWholeFile(path);
        layers::GridReadResult r;
        // The result goes into `r` and is moved into the store only when the read succeeded.
        if (bytes) r = layers::ReadGridBytes(*bytes, chosen.filterIndex, grid(), Decimals());
        // Ended before the branches below, so a message box does not open in the busy state.
        if (ws_.prompter) ws_.prompter->SetBusy(false);
        if (!bytes) {
            ShowMessage(ws_, "Datoteka", "Datoteke " + path + " ni mogoče prebrati.", kOkOnly);
        } else if (!r.ok) {
            ShowMessage(ws_, "Datoteka", "Mreže iz datoteke " + path + " ni mogoče prebrati: " + r.error, kOkOnly);
        } else {
            model->Reset([&] { grid() = std::move(r.grid); });
            replaced = true;
            QString caption = windowTitle();
            // Keeps the part before the first hyphen and puts the file name after it, so repeated
            // opening does not lengthen the title: "Votlinarji - Mreža površja" and a file
            // relief.grd give "Votlinarji - relief.grd".
            caption = caption.left(caption.indexOf('-') < 0 ? caption.size() : caption.indexOf('-')).trimmed();
            const std::size_t slash = path.find_last_of("/\\");
            setWindowTitle(caption + QStringLiteral(" - ") + Q(slash == std::string::npos ? path : path.substr(slash + 1)));
            if (ws_.prompter) ws_.prompter->Beep();
            if (r.cut && chosen.filterIndex != layers::kGridEntryXyz)
                ShowMessage(ws_, "Datoteka", layers::GridSizeMessage(grid().maxtablesize()), kOkOnly);
        }
    }
    // The closing steps run in every case, after a cancelled dialog and a failed read too: the
    // table keeps at least 2 x 2 nodes and the cell sizes follow the extent in the boxes.
    if (!replaced) model->Reset([&] { layers::FinishGridRead(grid()); });
    RefreshAll();
    EditLineFromCell();
}

void Mreza::mnusave_Click() {
    if (!ws_.fileDialogs) return;
    const FileDialogResult chosen = ws_.fileDialogs->Save("Shrani kot", layers::kGridSaveFilter, {}, saveFilter_);
    if (chosen.cancelled()) return;
    const std::string path = chosen.paths.front();
    // Remembered for the next save dialog, even if this save is later declined or refused.
    saveFilter_ = std::clamp(chosen.filterIndex, 1, 6);
    if (files::RegularFileSize(path) &&
        AskMessage(ws_, "Datoteka", "Datoteka " + path + " že obstaja. Naj jo povozim?", kOkCancel) == kAnswerCancel)
        return;
    // The cell still being typed is finished first, so the checks and the file see its final
    // value.
    if (tabela->currentIndex().isValid()) LeaveCell(tabela->currentIndex());
    // A node too large to be held has no number any grid program reads: the grid is not written.
    if (!grid().AllHeld()) {
        ShowMessage(ws_, "Datoteka", "Datoteke " + path + " ni mogoče shraniti: " + layers::kGridNumberTooLarge, kOkOnly);
        return;
    }
    // Nor is a grid that the reader of this form would open otherwise, a node read otherwise or at
    // another place (a height Surfer takes for its blank, an XYZ list's column without a height, an
    // extent the form cannot carry): the message says why, and the old file stays as it was.
    if (const layers::GridSaveRefusal refused = layers::CheckGridSave(grid(), saveFilter_, Decimals())) {
        ShowMessage(ws_, "Datoteka", layers::GridSaveRefusalText(path, refused), kOkOnly);
        return;
    }
    if (ws_.prompter) ws_.prompter->SetBusy(true);
    std::string error;
    const bool ok = files::WriteFileAtomically(path, layers::WriteGridText(grid(), saveFilter_), &error);
    if (ws_.prompter) ws_.prompter->SetBusy(false);
    if (!ok) {
        ShowMessage(ws_, "Datoteka", "Datoteke " + path + " ni mogoče shraniti. " + error, kOkOnly);
        return;
    }
    NoteFileWritten(ws_, path);
    if (ws_.prompter) ws_.prompter->Beep();
}

void Mreza::mnucopy_Click() {
    if (!ws_.clipboard) return;
    // The clipboard is emptied beforehand, so copying with another control focused leaves it empty
    // and not with old contents.
    ws_.clipboard->SetText("");
    QWidget* f = focusWidget();
    for (QLineEdit* e : {x1, x2, y1, y2})
        if (f == e) {
            ws_.clipboard->SetText(S(e->selectedText()));
            return;
        }
    if (f != tabela) return;
    ws_.clipboard->SetText(grid().CopyText(Selection()));
}

void Mreza::mnupaste_Click() {
    if (!ws_.clipboard) return;
    std::string t = ws_.clipboard->Text();
    // Read before the next line shrinks the selection to the current cell, since Paste needs the
    // whole block.
    const CellBlock cur = Selection();
    tabela->selectionModel()->select(tabela->currentIndex(), QItemSelectionModel::ClearAndSelect);
    QWidget* f = focusWidget();
    for (QLineEdit* e : {x1, x2, y1, y2})
        if (f == e) {
            while (!t.empty() && (t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.pop_back();
            e->insert(Q(t));
            return;
        }
    if (f != tabela) return;
    const CellBlock b = grid().Paste(cur, t);
    // Shows and selects the block that Paste reports, which may differ from the selection it was
    // given.
    ShowPastedBlock(b);
    EditLineFromCell();
}

void Mreza::mnuzrcali_Click() {
    ResetTable([this] { grid().Mirror(); });
    // The current cell keeps its place while the value beneath it may be another, so the edit line
    // has to be read again. The same holds for the commands that follow.
    EditLineFromCell();
}

void Mreza::mnuprekucni_Click() {
    ResetTable([this] { grid().Flip(); });
    EditLineFromCell();
}

void Mreza::mnuobrni_Click() {
    ResetTable([this] { grid().Negate(); });
    EditLineFromCell();
}

void Mreza::mnupristej_Click() {
    const std::string a = AskInput(ws_, "Vertikalna korekcija", "Prišteta naj bo vrednost:", "0");
    // Starts as "nothing", for which TellValueChange shows no message. The message comes after the
    // reset, when table and edit line are up to date.
    GridStore::Change change = GridStore::Change::kNothing;
    ResetTable([&] { change = grid().AddConstant(a, Decimals()); });
    EditLineFromCell();
    TellValueChange(ws_, "Vertikalna korekcija", a, change);
}

void Mreza::mnupomnozi_Click() {
    const std::string a = AskInput(ws_, "Vertikalni razteg", "Faktor raztega:", "1");
    GridStore::Change change = GridStore::Change::kNothing;
    ResetTable([&] { change = grid().MultiplyBy(a, Decimals()); });
    EditLineFromCell();
    TellValueChange(ws_, "Vertikalni razteg", a, change);
}

void Mreza::mnuizbrisis_Click() {
    // The selection may have been drawn in either direction; left() and right() give its columns
    // in order, and both ends are removed.
    const CellBlock b = Selection();
    grid().RemoveColumns(b.left(), b.right(), Decimals());
    RefreshAll();
}

void Mreza::mnuizbrisiv_Click() {
    const CellBlock b = Selection();
    grid().RemoveRows(b.top(), b.bottom(), Decimals());
    RefreshAll();
}

void Mreza::mnusirina_Click() {
    const std::string a = AskInput(ws_, "Širina stolpcev", "Širina stolpcev:",
                                   text::IntText(tabela->columnWidth(0)));
    // An empty answer leaves the widths alone, as does a negative one below.
    if (a.empty()) return;
    const double w = text::NumericValue(layers::NormalisedBox(a));
    if (w < 0) return;
    // Pixels at most a screen's width: a larger answer cannot be meant and would overflow the view.
    const int px = static_cast<int>(std::lround(std::min(w, 10000.0)));
    // The width goes to the columns that exist now; an answer of 25000 is applied as 10000.
    for (int c = 0; c < grid().cols(); ++c) tabela->setColumnWidth(c, px);
}

void Mreza::mnumax_Click() {
    const std::string a =
        AskInput(ws_, "Tabela", "Maksimalna velikost tabele: ", text::IntText(grid().maxtablesize()));
    bool ok = true;
    model->Reset([&] { ok = grid().SetMaxTableSize(a, Decimals()); });
    if (!ok) ShowMessage(ws_, "Tabela", "Ni mogoče alocirati toliko spomina!", kOkOnly);
    // Also renews the limit shown in the menu and the maxima of both up-downs, through ShowCounts,
    // whether or not the new limit was accepted.
    RefreshAll();
}

} // namespace vl
