/*
 * Edits the overlay's points in a table window, reads them from text or Shapefile data and writes
 * them as text, DXF or Shapefile. Rows and display settings live in ws_.layers.overlay; changes to
 * the shape of the table run inside model->Reset, while cells changed in place are announced with
 * CellsChanged. Keys pass from the event filter through Form_KeyDown and Form_KeyPress to the edit
 * line `pisi` and on into the cell, which LeaveCell normalises. Deactivating the window files the
 * controls' settings, brings extents and labels up to date and asks the views to reload. Table
 * rows and columns count from 1, Qt's from 0.
 */
#include "layers/ui/gis.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <cmath>

#include "core/files/file_io.h"
#include "core/files/project_commands.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "core/workspace.h"
#include "layers/line_text.h"
#include "layers/overlay_readers.h"
#include "layers/overlay_writer.h"
#include "platform/clipboard.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"
#include "services/messages.h"
#include "state/box_mark.h"
#include "layers/layer_state.h"

namespace vl {

using layers::OverlayBlock;
using layers::PointTable;

// ---- model ---------------------------------------------------------------------------------------

QVariant PointTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    // Index (0, 0) of the model is cell (1, 1) of the table. Column 0 of the table holds the row
    // headings, which headerData shows, so it is not among the model's columns.
    return Q(t.cell(index.row() + 1, index.column() + 1));
}

QVariant PointTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Only the vertical heading is tested against the row count. The horizontal one relies on
    // `header` having an entry for each model column plus entry 0, which belongs to the row
    // headings.
    if (orientation == Qt::Vertical) return section < t.rowCount() ? Q(t.cell(section + 1, 0)) : QVariant();
    return Q(t.header[static_cast<std::size_t>(section + 1)]);
}

// ---- window --------------------------------------------------------------------------------------

namespace {

// "Ključ" and "Ločilo:", then the menu items with diacritics.
const PlainLetterList kPlainLetters = {"LabelKey(0)", "LabelLocilo", "calclong",   "calclat",   "calcvisina",
                                       "calclonglat", "calcmnozi",   "mnuvrstice", "mnustolpci"};

// The characters typed into a cell: digits, blank, letters (Slovenian and German ones too) and
// punctuation; the double quote besides. Tab, caret, tilde, grave accent and control characters are not.
const QString kAllowed = QString::fromUtf8(
    "1234567890 qwertzuiopasdfghjklyxcvbnmQWERTZUIOPASDFGHJKLYXCVBNMšđčćžŠĐČĆŽÄÖÜßäöü,.;:+-*/<>!#$%&/()=?_'@{}[]|\\\"");

// Names a control and hands it back, so that making and naming fit into one assignment. The names
// are used as keys elsewhere: kPlainLetters lists controls and menu items by them, so renaming one
// here means renaming it there.
template <class W>
W* Named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

} // namespace

// Builds the controls, connects them and runs Form_Load last, because Form_Load fills and reads
// controls from the whole window. Positions are not set here; Form_Resize places everything.
Gis::Gis(Workspace& ws, QWidget* parent) : LayerWindow("gis", QStringLiteral("Votlinarji - Prosojnica"), parent), ws_(ws) {
    menu = Named(new QMenuBar(this), QStringLiteral("menu"));
    auto item = [this](QMenu* m, const char* name, const char* text, std::function<void()> h, QKeySequence key = {}) {
        return MenuItem(m, name, text, std::move(h), key);
    };
    mnudato = Named(menu->addMenu(QStringLiteral("Datoteka")), QStringLiteral("mnudato"));
    mnuopen = item(mnudato, "mnuopen", "Odpri", [this] { mnuopen_Click(); });
    mnusave = item(mnudato, "mnusave", "Shrani kot", [this] { mnusave_Click(); });
    mnuu = Named(menu->addMenu(QStringLiteral("Uredi")), QStringLiteral("mnuu"));
    mnucopy = item(mnuu, "mnucopy", "Kopiraj", [this] { mnucopy_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
    mnupaste = item(mnuu, "mnupaste", "Prilepi", [this] { mnupaste_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuu->addSeparator();
    mnuiv = item(mnuu, "mnuiv", "Vstavi vrstico", [this] { mnuiv_Click(); });
    mnudv = item(mnuu, "mnudv", "Odstrani vrstice", [this] { mnudv_Click(); });
    mnuvrstice = item(mnuu, "mnuvrstice", "Število vrstic", [this] { mnuvrstice_Click(); });
    mnuu->addSeparator();
    mnustolpci = item(mnuu, "mnustolpci", "Širina stolpcev", [this] { mnustolpci_Click(); });
    mnuorodja = Named(menu->addMenu(QStringLiteral("Orodja")), QStringLiteral("mnuorodja"));
    calclong = item(mnuorodja, "calclong", "Prištej zemljepisno dolžino", [this] {
        calc_Click(layers::kEastColumn, false, "Longitudinalna korekcija",
                   "Vrednost, ki naj bo prišteta longitudinalni koordinati:");
    });
    calclat = item(mnuorodja, "calclat", "Prištej zemljepisno širino", [this] {
        calc_Click(layers::kNorthColumn, false, "Transverzalna korekcija",
                   "Vrednost, ki naj bo prišteta transverzalni koordinati:");
    });
    calcvisina = item(mnuorodja, "calcvisina", "Prištej višino", [this] {
        calc_Click(layers::kHeightColumn, false, "Vertikalna korekcija", "Vrednost, ki naj bo prišteta višini:");
    });
    calclonglat = item(mnuorodja, "calclonglat", "Zamenjaj dolžino/širino", [this] { calclonglat_Click(); });
    calcmnozi = item(mnuorodja, "calcmnozi", "Pomnoži višino", [this] {
        calc_Click(layers::kHeightColumn, true, "Vertikalni razteg", "Vrednost, s katero naj bo pomnožena višina:");
    });
    mnuorodja->addSeparator();
    mnuwgs = item(mnuorodja, "mnuwgs", "Pretvori koordinate v WGS", [this] { mnuwgs_Click(); });
    mnugk = item(mnuorodja, "mnugk", "Pretvori koordinate v GK", [this] { mnugk_Click(); });

    Line1 = Named(new QFrame(this), QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    tabela = Named(new QTableView(this), QStringLiteral("tabela"));
    model = new PointTableModel(ws_.layers.overlay, this);
    tabela->setModel(model);
    // Qt's own cell editors stay off: typing goes through eventFilter into the edit line and from
    // there into the table, so that character filtering and normalising apply to every typed cell.
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionMode(QAbstractItemView::ContiguousSelection);
    tabela->verticalHeader()->setFixedWidth(Twips(400));
    tabela->verticalHeader()->setDefaultSectionSize(TwipsY(240));
    // 850 twips as designed, or wider where this font needs it for a full Gauss-Krüger coordinate.
    tabela->horizontalHeader()->setDefaultSectionSize(
        std::max(Twips(850), tabela->fontMetrics().horizontalAdvance(QStringLiteral("-5463190.125")) + 8));
    // Two filters are needed, because key and focus events arrive at the table itself while wheel
    // and mouse-move events arrive at its viewport.
    tabela->installEventFilter(this);
    tabela->viewport()->installEventFilter(this);
    table_ = tabela;
    // The old cell is left before the new one is entered: EnterCell clears `edited_`, and
    // LeaveCell needs that flag to know whether the old cell has to be normalised. SetCurrentCell
    // relies on this connection whenever it really moves the current cell.
    connect(tabela->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                if (before.isValid()) LeaveCell(before.row() + 1, before.column() + 1);
                if (now.isValid()) EnterCell();
            });
    connect(tabela, &QTableView::doubleClicked, this, [this] { tabela_DblClick(); });
    // A double click on a column heading first makes that column current, in the present row or in
    // row 1 when there is none, because tabela_DblClick sorts by the current column.
    connect(tabela->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        if (table().rowCount() > 0) SetCurrentCell(std::max(Row(), 1), section + 1);
        tabela_DblClick();
    });

    pisi = Named(new QLabel(this), QStringLiteral("pisi"));
    pisi->setFrameShape(QFrame::Panel);
    pisi->setFrameShadow(QFrame::Sunken);
    Probar = Named(new QProgressBar(this), QStringLiteral("Probar"));
    Probar->setRange(0, 100);
    Probar->hide();

    auto label = [this](const QString& name, const QString& text) { return Named(new QLabel(text, this), name); };
    for (int k = 0; k < 7; ++k) {
        rubrika[static_cast<std::size_t>(k)] = Named(new QCheckBox(this), QStringLiteral("rubrika(%1)").arg(k));
        Lrub[static_cast<std::size_t>(k)] = label(QStringLiteral("Lrub(%1)").arg(k), QString());
        Lrub[static_cast<std::size_t>(k)]->installEventFilter(this);
        // `toggled` is used rather than `clicked` because a press on the label beside the box
        // calls toggle(), and Form_Load and ApplyColumnBoxes call setChecked(); neither of these
        // emits `clicked`.
        connect(rubrika[static_cast<std::size_t>(k)], &QCheckBox::toggled, this, [this, k] { rubrika_Click(k); });
    }
    LabelNaslov = label(QStringLiteral("LabelNaslov"), QStringLiteral("Naslovna vrstica"));
    LabelNaslov->setWordWrap(true);
    Check1 = Named(new QCheckBox(this), QStringLiteral("Check1"));
    // `clicked` comes only from the user, so ticking this box from code would not restructure the
    // table. The same holds for the option buttons and for Checkp and Checkb below.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    LabelLocilo = label(QStringLiteral("LabelLocilo"), QStringLiteral("Ločilo:"));
    Combo1 = Named(new QComboBox(this), QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // Filling the list in Form_Load changes the current text as well; `syncing_` keeps those
    // passing values out of the table's separator.
    connect(Combo1, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!syncing_) table().separator = RawS(t);
    });
    LabelPremer = label(QStringLiteral("LabelPremer"), QStringLiteral("Premer:"));
    Text1 = Named(new QLineEdit(QStringLiteral("3"), this), QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignRight);
    Text1->installEventFilter(this);
    UpDown1 = Named(new QSpinBox(this), QStringLiteral("UpDown1"));
    UpDown1->setRange(1, 30);
    UpDown1->setValue(3);
    if (auto* e = UpDown1->findChild<QLineEdit*>()) e->hide(); // arrows beside Text1, which shows the number
    // Connected after setValue(3) above, so the starting value does not run this handler. From
    // here on each change of the arrows goes to the table and to Text1 together.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) {
        table().diameter = v;
        Text1->setText(QString::number(v));
    });
    LabelBarva = label(QStringLiteral("LabelBarva"), QStringLiteral("Barva:"));
    barvabox = Named(new QPushButton(this), QStringLiteral("barvabox"));
    connect(barvabox, &QPushButton::clicked, this, [this] { barvabox_Click(); });
    const char* keys[] = {"Ključ", "Ime", "A", "B", "C"};
    for (int i = 0; i < 5; ++i)
        LabelKey[static_cast<std::size_t>(i)] = label(QStringLiteral("LabelKey(%1)").arg(i), QString::fromUtf8(keys[i]));
    Check2 = Named(new QCheckBox(this), QStringLiteral("Check2"));
    Check3 = Named(new QCheckBox(this), QStringLiteral("Check3"));
    Check4 = Named(new QCheckBox(this), QStringLiteral("Check4"));
    Check5 = Named(new QCheckBox(this), QStringLiteral("Check5"));
    Check6 = Named(new QCheckBox(this), QStringLiteral("Check6"));
    for (QCheckBox* c : {Check2, Check3, Check4, Check5, Check6})
        connect(c, &QCheckBox::toggled, this, [this] { SyncSettingsFromControls(); });
    LabelFilter = label(QStringLiteral("LabelFilter"), QStringLiteral("Filter:"));
    Text3 = Named(new QLineEdit(this), QStringLiteral("Text3"));
    connect(Text3, &QLineEdit::textChanged, this, [this] { SyncSettingsFromControls(); });
    LabelVariranje = label(QStringLiteral("LabelVariranje"), QStringLiteral("Variranje"));
    const char* abc[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        LabelAbc[static_cast<std::size_t>(i)] = label(QStringLiteral("LabelAbc(%1)").arg(i), QString::fromLatin1(abc[i]));
        Option1[static_cast<std::size_t>(i)] = Named(new QRadioButton(this), QStringLiteral("Option1(%1)").arg(i));
        Option2[static_cast<std::size_t>(i)] = Named(new QRadioButton(this), QStringLiteral("Option2(%1)").arg(i));
        // All six option buttons are children of this window, and Qt would treat them as one
        // exclusive group: choosing a colour attribute would clear the size attribute.
        // Option1_Click and Option2_Click keep each row of three exclusive by themselves.
        Option1[static_cast<std::size_t>(i)]->setAutoExclusive(false);
        Option2[static_cast<std::size_t>(i)]->setAutoExclusive(false);
        connect(Option1[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        connect(Option2[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    }
    LabelPremerVar = label(QStringLiteral("LabelPremerVar"), QStringLiteral("premer"));
    LabelBarvaVar = label(QStringLiteral("LabelBarvaVar"), QStringLiteral("barva"));
    Checkp = Named(new QCheckBox(this), QStringLiteral("Checkp"));
    Checkb = Named(new QCheckBox(this), QStringLiteral("Checkb"));
    connect(Checkp, &QCheckBox::clicked, this, [this] { Checkp_Click(); });
    connect(Checkb, &QCheckBox::clicked, this, [this] { Checkb_Click(); });
    for (int i = 0; i < 3; ++i) {
        lines[static_cast<std::size_t>(i)] = new QFrame(this);
        lines[static_cast<std::size_t>(i)]->setFrameShape(QFrame::HLine);
        lines[static_cast<std::size_t>(i)]->setFrameShadow(QFrame::Sunken);
    }
    Command1 = Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("Command1"));
    Command2 = Named(new QPushButton(QStringLiteral("Zapri"), this), QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    Form_Load();
}

Gis::~Gis() = default;

// This is the workspace's own table and not a copy, so an edit is in the store at once. A
// reference taken from it stays valid when the whole table is assigned anew, as Form_Load and
// mnuopen_Click do.
PointTable& Gis::table() {
    return ws_.layers.overlay;
}

// ---- loading, activation, closing ---------------------------------------------------------------

// "Naloži prosojnico s točkami" of the open plan and profile carries its check mark while the overlay
// is loaded, and "Prosojnica s točkami" is offered (checked) only then.
void Gis::SyncDrawingWindows(bool loaded) {
    for (const char* name : {"profil", "tloris"}) {
        // The search goes on after a match, so that each open window of that name is brought into
        // line.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String(name)) continue;
            SyncLayerLoadItem(w->findChild<QAction*>(QStringLiteral("mnuprosoj")), loaded);
            if (auto* show = w->findChild<QAction*>(QStringLiteral("mnuproso"))) {
                show->setEnabled(loaded);
                show->setChecked(loaded);
            }
        }
    }
}

// Starts with a fresh table and standard headings on every loading, so nothing of an earlier
// overlay is carried over. It needs all controls to exist already.
void Gis::Form_Load() {
    ws_.overlayOpen = true;
    SyncDrawingWindows(true);
    model->Reset([this] {
        ws_.layers.overlay = PointTable{};
        ws_.layers.overlay.SetStandardHeader(ws_.settings.kox, ws_.settings.koy, ws_.settings.koz);
    });
    // While `syncing_` is set, the ticks below still reach table().columns through rubrika_Click,
    // but leave the column widths alone. The separator and the tick of Check3 do not reach the
    // table here; the next SyncSettingsFromControls files them.
    syncing_ = true;
    Combo1->addItems({QStringLiteral("[Tab]"), QStringLiteral("[Space]"), QStringLiteral("[Enter]"),
                      QStringLiteral(";"), QStringLiteral(",")});
    Combo1->setCurrentText(QStringLiteral("[Tab]"));
    for (QCheckBox* c : rubrika) c->setChecked(true);
    Check3->setChecked(true);
    syncing_ = false;
    // The label column is part of the model but is kept at width 0, so the user does not see it.
    // The constant counts from 1 as the table does, hence the - 1. RefreshAll and eventFilter
    // restore this width.
    tabela->setColumnWidth(layers::kLabelColumn - 1, 0);
    ShowHeaderLabels();
    ShowColour();
    resize(Twips(9150), TwipsY(6720));
    if (ws_.letters.plain()) ApplyPlainLettersToForm(this, kPlainLetters);
    SetCurrentCell(1, 1);
}

void Gis::Form_Activate() {
    Lrub[1]->setText(Q(ws_.settings.kox));
    Lrub[2]->setText(Q(ws_.settings.koy));
    Lrub[3]->setText(Q(ws_.settings.koz));
    HookMouseWheel(this);
}

// Files what is still pending before the views draw from the table. The order matters: the cell
// being typed is normalised and the controls are read first, since extents, labels and filter are
// then worked out from the table.
void Gis::Form_Deactivate() {
    // The wheel is released before the test of `closing_`, so that a window on its way out does
    // not keep the hook.
    if (HookedWheelWindow() == this) UnhookMouseWheel();
    if (closing_) return;
    if (Row() > 0) LeaveCell(Row(), Col());
    SyncSettingsFromControls();
    // The skip mark stands only while a command of this window has its box open (BoxMark).
    if (skipMark == "!") {
        skipMark.clear();
    } else {
        table().ComputeOverlayExtents();
        table().RebuildLabels();
    }
    // The filter is applied in both cases, also when the skip mark spared the extents and labels,
    // because its text may have just been read from Text3.
    table().ApplyLabelFilter();
    ws_.viewReload = "+++";
}

// Hiding does not unload: ws_.overlayOpen stays set and the items of the drawing windows stay
// checked, both of which Form_Unload takes back.
void Gis::Command1_Click() {
    hide();
}

void Gis::Command2_Click() {
    close();
}

// Returns false when the user keeps the overlay, before anything has been changed. The question is
// asked only when the store holds objects. The rows are not cleared here; Form_Load replaces the
// table at the next loading.
bool Gis::Form_Unload() {
    if (ws_.store.objectcount() != 0 && AskMessage(ws_, "Prosojnica", "Zaprem prosojnico?", kYesNo) == kAnswerNo)
        return false;
    ws_.overlayOpen = false;
    SyncDrawingWindows(false);
    return true;
}

void Gis::Form_Resize() {
    // Too narrow a window takes the designed width; one lower than 6405 twips the designed height of
    // 6720 (not 6405).
    {
        // The limits are meant for the outer window with its frame, whereas resize() takes the
        // inner size. The frame is therefore added for the comparison and subtracted again for the
        // new size.
        const double frameW = PixelsToTwips(frameGeometry().width() - width());
        const double frameH = PixelsToTwips(frameGeometry().height() - height());
        const double outerW = PixelsToTwips(width()) + frameW, outerH = PixelsToTwips(height()) + frameH;
        // resize() can bring this handler in again before it returns; the flag keeps that inner
        // call from enforcing the size a second time.
        if (!enforcingSize_ && (outerW < 9150 || outerH < 6405)) {
            enforcingSize_ = true;
            resize(outerW < 9150 ? Twips(9150 - frameW) : width(), outerH < 6405 ? TwipsY(6720 - frameH) : height());
            enforcingSize_ = false;
        }
    }
    const int menuH = menu->sizeHint().height();
    menu->setGeometry(0, 0, width(), menuH);
    Line1->setGeometry(0, menuH, width(), 2);
    const double top = PixelsToTwips(menuH);
    const double frameH = PixelsToTwips(frameGeometry().height() - height());
    const double frameW = PixelsToTwips(frameGeometry().width() - width());
    const double dw = std::max(0.0, PixelsToTwips(width()) + frameW - 9150);
    // Unlike `dw`, this may be negative, as heights from 6405 to 6720 are allowed. At an outer
    // height of 6500 it is -220: the table becomes 5280 - 220 = 5060 twips high and the buttons
    // move up by 220.
    const double dh = PixelsToTwips(height()) + frameH - 6720;
    // All positions below count from the lower edge of the menu bar, whose height depends on the
    // font; `top` carries that shift in twips.
    auto at = [top](QWidget* w, double l, double t, double wd, double ht) { PlaceTwips(w, l, top + t, wd, ht); };
    at(tabela, 2160, 225, 6735 + dw, std::max(600.0, 5280 + dh));
    at(pisi, 2160, 5520 + dh, 6735 + dw, 255);
    at(Probar, 2160, 5520 + dh, 6735 + dw, 255);
    at(Command1, 120, 5280 + dh, 855, 495);
    at(Command2, 1080, 5280 + dh, 855, 495);
    // The option panel on the left.
    for (int k = 0; k < 7; ++k) {
        at(rubrika[static_cast<std::size_t>(k)], 240, 240 + 240 * k, 300, 240);
        at(Lrub[static_cast<std::size_t>(k)], 560, 240 + 240 * k, 760, 240);
    }
    at(LabelNaslov, 1340, 200, 800, 480);
    at(Check1, 1340, 700, 300, 240);
    at(LabelLocilo, 1340, 1020, 800, 240);
    at(Combo1, 1340, 1280, 800, 300);
    at(lines[0], 60, 2010, 2040, 30);
    at(LabelPremer, 120, 2130, 700, 285);
    at(Text1, 840, 2130, 500, 285);
    at(UpDown1, 1340, 2130, 300, 285);
    at(LabelBarva, 120, 2490, 700, 285);
    at(barvabox, 840, 2490, 800, 285);
    at(lines[1], 60, 2880, 2040, 30);
    for (int i = 0; i < 5; ++i) {
        at(LabelKey[static_cast<std::size_t>(i)], 120 + 400 * i, 2960, 400, 240);
    }
    const std::array<QCheckBox*, 5> keys = {Check2, Check3, Check4, Check5, Check6};
    for (int i = 0; i < 5; ++i) at(keys[static_cast<std::size_t>(i)], 140 + 400 * i, 3200, 300, 240);
    at(LabelFilter, 120, 3540, 700, 285);
    at(Text3, 840, 3540, 1200, 285);
    at(lines[2], 60, 3930, 2040, 30);
    at(LabelVariranje, 120, 4000, 900, 240);
    for (int i = 0; i < 3; ++i) {
        at(LabelAbc[static_cast<std::size_t>(i)], 1180 + 330 * i, 4000, 300, 240);
        at(Option1[static_cast<std::size_t>(i)], 1140 + 330 * i, 4280, 300, 240);
        at(Option2[static_cast<std::size_t>(i)], 1140 + 330 * i, 4580, 300, 240);
    }
    at(LabelPremerVar, 120, 4280, 700, 240);
    at(Checkp, 820, 4280, 300, 240);
    at(LabelBarvaVar, 120, 4580, 700, 240);
    at(Checkb, 820, 4580, 300, 240);
}

// ---- settings controls ---------------------------------------------------------------------------

void Gis::SyncSettingsFromControls() {
    if (syncing_) return;
    PointTable& t = table();
    t.labelParts = {Check2->isChecked(), Check3->isChecked(), Check4->isChecked(), Check5->isChecked(),
                    Check6->isChecked()};
    t.labelFilter = S(Text3->text());
    t.separator = RawS(Combo1->currentText());
    t.titleLine = Check1->isChecked();
    t.sizeVaries = Checkp->isChecked();
    t.colourVaries = Checkb->isChecked();
    t.diameter = UpDown1->value();
}

void Gis::ShowHeaderLabels() {
    for (int k = 0; k < 7; ++k) Lrub[static_cast<std::size_t>(k)]->setText(Q(table().header[static_cast<std::size_t>(k + 1)]));
}

void Gis::ShowColour() {
    barvabox->setStyleSheet(ColourStyle(table().colour));
}

// Brings boxes and column widths into line with table().columns, for instance after a file was
// read. The first loop runs under `syncing_`, so rubrika_Click merely writes back the same values;
// the widths follow in the second loop.
void Gis::ApplyColumnBoxes() {
    syncing_ = true;
    for (int k = 0; k < 7; ++k) rubrika[static_cast<std::size_t>(k)]->setChecked(table().columns[static_cast<std::size_t>(k)]);
    syncing_ = false;
    for (int k = 0; k < 7; ++k) {
        const int w = tabela->columnWidth(k);
        // Only a column still visible has its width saved. Without the test of `w`, a column
        // hidden earlier would save 0 over its real width and come back at the minimum of 50
        // twips.
        if (!table().columns[static_cast<std::size_t>(k)] && w > 0) {
            savedWidths_[static_cast<std::size_t>(k)] = static_cast<int>(PixelsToTwips(w));
            tabela->setColumnWidth(k, 0);
        } else if (table().columns[static_cast<std::size_t>(k)] && w == 0) {
            tabela->setColumnWidth(k, Twips(std::max(savedWidths_[static_cast<std::size_t>(k)], 50)));
        }
    }
}

// The table's flag is set even during `syncing_`, which Form_Load counts on; only the width is
// left alone then. Widths are remembered in twips, and a column with none saved returns 50 twips
// wide.
void Gis::rubrika_Click(int k) {
    const bool on = rubrika[static_cast<std::size_t>(k)]->isChecked();
    table().columns[static_cast<std::size_t>(k)] = on;
    if (syncing_) return;
    if (!on) {
        savedWidths_[static_cast<std::size_t>(k)] = static_cast<int>(PixelsToTwips(tabela->columnWidth(k)));
        tabela->setColumnWidth(k, 0);
    } else {
        tabela->setColumnWidth(k, Twips(std::max(savedWidths_[static_cast<std::size_t>(k)], 50)));
    }
}

// The current cell is left first, while its row and column still mean the same cell. Turning the
// title line on or off can change both headings and rows, so the labels and the current cell are
// set again afterwards.
void Gis::Check1_Click() {
    if (Row() > 0) LeaveCell(Row(), Col());
    model->Reset([this] {
        if (Check1->isChecked())
            table().TitleLineOn();
        else
            table().TitleLineOff(ws_.settings.kox, ws_.settings.koy, ws_.settings.koz);
    });
    table().titleLine = Check1->isChecked();
    ShowHeaderLabels();
    SetCurrentCell(1, 1);
}

// Makes attribute `i` (0 to 2 for A to C) the one that varies the size, and reads its range at
// once into mn1 and mx1. Option2_Click does the same for the colour with mn2 and mx2, so the two
// choices are independent.
void Gis::Option1_Click(int i) {
    for (int k = 0; k < 3; ++k) Option1[static_cast<std::size_t>(k)]->setChecked(k == i);
    table().sizeAttribute = i;
    table().AttributeRange(i, table().mn1, table().mx1);
}

void Gis::Option2_Click(int i) {
    for (int k = 0; k < 3; ++k) Option2[static_cast<std::size_t>(k)]->setChecked(k == i);
    table().colourAttribute = i;
    table().AttributeRange(i, table().mn2, table().mx2);
}

void Gis::Checkp_Click() {
    table().sizeVaries = Checkp->isChecked();
    // A negative index means that no attribute has been chosen yet; A is taken then, so that
    // varying sizes have an attribute to follow.
    if (table().sizeAttribute < 0) Option1_Click(0);
}

void Gis::Checkb_Click() {
    table().colourVaries = Checkb->isChecked();
    if (table().colourAttribute < 0) Option2_Click(0);
}

void Gis::Text1_LostFocus() {
    // A number too large to be held lies beyond the range too (read as 0 it would give the smallest).
    const double v = std::floor(text::NumericValue(S(Text1->text())));
    // Fractions are dropped and the result is held within 1 to 30, the range of UpDown1: 12.9
    // gives 12, 45 gives 30 and 0 gives 1.
    const int n = v < 1 ? 1 : v > 30 ? 30 : static_cast<int>(v);
    Text1->setText(QString::number(n));
    UpDown1->setValue(n);
    // Stored here as well, because UpDown1 emits valueChanged only when its value really changes.
    // The same reason makes the text be written back above.
    table().diameter = n;
}

void Gis::barvabox_Click() {
    const BoxMark mark(skipMark, "!");
    if (chooseColour)
        if (const auto c = chooseColour(table().colour)) table().colour = *c;
    ShowColour();
}

// ---- table, edit line -----------------------------------------------------------------------------

int Gis::Row() const {
    // 0 stands for no current cell, and callers must test for it before using the row. Col()
    // answers 1 in that case, so it cannot serve as the test.
    const QModelIndex i = tabela->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int Gis::Col() const {
    const QModelIndex i = tabela->currentIndex();
    return i.isValid() ? i.column() + 1 : 1;
}

OverlayBlock Gis::Selection() const {
    return SelectionOf(tabela);
}

// Takes any row and column and moves them into the table, so callers may pass a position from
// before rows were removed: row 12 in a table of 10 rows becomes row 10, and row 0 becomes row 1.
// An empty table only gets its edit line cleared.
void Gis::SetCurrentCell(int row, int col) {
    if (table().rowCount() == 0) {
        pisi->clear();
        return;
    }
    const QModelIndex i = model->index(std::clamp(row, 1, table().rowCount()) - 1, std::clamp(col, 1, 8) - 1);
    // Setting the index that is already current emits no currentChanged, so the cell has to be
    // entered by hand; otherwise the edit line would keep the text from before the table changed.
    if (tabela->currentIndex() == i) {
        EnterCell();
        return;
    }
    tabela->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

// Makes the view read everything again after the table was changed. The position is taken before
// the reset, which can drop the current cell; where there was none, row 1 is used.
void Gis::RefreshAll() {
    const int r = Row(), c = Col();
    model->Reset([] {});
    tabela->setColumnWidth(layers::kLabelColumn - 1, 0);
    SetCurrentCell(std::max(r, 1), c);
}

void Gis::EnterCell() {
    // "nova" marks a cell just entered: the first character typed replaces its content instead of
    // being added to it. Form_KeyPress and Backspace clear the mark.
    pisiTag = "nova";
    edited_ = false;
    ShowCurrentCell();
}

void Gis::ShowCurrentCell() {
    pisi->setText(Row() > 0 ? Q(table().cell(Row(), Col())) : QString());
}

void Gis::LeaveCell(int row, int col) {
    // The position may come from before a change of the table, so a row that is no longer there is
    // passed over.
    if (row < 1 || row > table().rowCount()) return;
    // Only a cell typed into is normalised: names read from a file ("Jama, vhod") stay as read.
    if (edited_) {
        table().NormaliseCell(row, col);
        model->CellsChanged(row, col, row, col);
    }
    edited_ = false;
    // This runs for an unedited cell too, so the ranges of the attributes follow whatever else
    // changed in the table.
    table().ComputeAttributeRanges();
}

// Puts the edit line into the table at each keystroke, as typed. Half-finished numbers therefore
// stand in the table until LeaveCell normalises the cell.
void Gis::WriteEditLine() {
    if (Row() == 0) return;
    table().cell(Row(), Col()) = S(pisi->text());
    model->CellsChanged(Row(), Col(), Row(), Col());
}

// Returns true when the key has been dealt with; eventFilter then keeps it from the table view. On
// false the key may still be taken as a typed character or move the current cell.
bool Gis::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Modifiers such as the keypad flag are masked out, so that Ctrl with the keypad's plus
    // compares equal to plain Ctrl.
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    PointTable& t = table();
    const int row = Row(), col = Col();
    if (ctrl && (key == Qt::Key_Plus || key == Qt::Key_Equal)) {
        model->Reset([&] { t.AppendRow(); });
        SetCurrentCell(std::max(row, 1), col);
    } else if (ctrl && (key == Qt::Key_Minus || key == Qt::Key_Slash)) {
        if (t.rowCount() == 0) return true;
        model->Reset([&] { t.DropLastRow(); });
        // With the last of 5 rows current, the cursor goes to row 4. When the only row is dropped,
        // SetCurrentCell finds an empty table and clears the edit line.
        SetCurrentCell(std::min(row, t.rowCount()), 1);
    } else if (ctrl && key == Qt::Key_Insert) {
        mnuiv_Click();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter goes to the first column of the next row. On the last row, or without a current
        // cell, a row is appended and entered, so points can be typed one after another.
        if (row >= 1 && row < t.rowCount()) {
            SetCurrentCell(row + 1, 1);
        } else {
            model->Reset([&] { t.AppendRow(); });
            SetCurrentCell(t.rowCount(), 1);
        }
        tabela->horizontalScrollBar()->setValue(0);
    } else if (ctrl && key == Qt::Key_Delete) {
        mnudv_Click();
    } else if (mods == Qt::NoModifier && key == Qt::Key_Delete) {
        if (row == 0) return true;
        const OverlayBlock b = Selection();
        for (int r = b.top(); r <= b.bottom(); ++r)
            for (int c = b.left(); c <= b.right(); ++c) t.cell(r, c).clear();
        model->CellsChanged(b.top(), b.left(), b.bottom(), b.right());
        pisi->clear();
        // Marks the current cell as edited, so that leaving it treats the deletion like any other
        // typing.
        edited_ = true;
        WriteEditLine();
        return true;
    } else if (key == Qt::Key_Backspace) {
        QString s = pisi->text();
        if (s.isEmpty() || row == 0) return true;
        s.chop(1);
        pisi->setText(s);
        // Clearing the mark lets typing continue after the shortened text: with "1250" in the
        // cell, Backspace and then 7 give "1257". With "nova" still standing, the 7 would replace
        // everything.
        pisiTag.clear();
        edited_ = true;
        WriteEditLine();
        return true;
    } else {
        return false; // the table moves its current cell itself
    }
    ShowCurrentCell();
    return true;
}

void Gis::Form_KeyPress(const QString& typed) {
    if (typed.size() != 1 || Row() == 0) return;
    // A no-break space is the blank, a minus sign or an en dash the "-" the cell takes.
    const QChar ch(static_cast<char16_t>(text::TypedCellCharacter(typed.at(0).unicode())));
    if (!kAllowed.contains(ch, Qt::CaseInsensitive)) return;
    // In a cell just entered that holds "120", typing 4 and then 5 gives "4" and then "45".
    if (pisiTag == "nova") {
        pisi->clear();
        pisiTag.clear();
    }
    pisi->setText(pisi->text() + ch);
    edited_ = true;
    WriteEditLine();
}

// Sorts by the current column. The cursor keeps its row number and not its point, so another point
// may stand under it afterwards.
void Gis::tabela_DblClick() {
    if (table().rowCount() == 0) return;
    const int row = Row(), col = Col();
    model->Reset([&] { table().SortByColumn(col); });
    SetCurrentCell(row, col);
}

bool Gis::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (int k = 0; k < 7; ++k)
            if (watched == Lrub[static_cast<std::size_t>(k)]) rubrika[static_cast<std::size_t>(k)]->toggle();
    if (watched == tabela && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Commands are tried before characters. Printable text with neither Ctrl nor Alt then
        // belongs to the cell and is consumed even if Form_KeyPress refuses the character, so the
        // view's own keyboard search does not start.
        if (Form_KeyDown(ke->key(), ke->modifiers())) return true;
        const QString t = ke->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            Form_KeyPress(t);
            return true;
        }
    }
    if (watched == tabela && event->type() == QEvent::FocusOut && Row() > 0) LeaveCell(Row(), Col());
    // The view's own wheel scrolling is suppressed; Form_Activate hooks the wheel for the window
    // instead.
    if (watched == tabela->viewport() && event->type() == QEvent::Wheel) return true;
    // If the hidden label column has been given a width, for instance by dragging its heading, the
    // next mouse movement over the cells closes it again.
    if (watched == tabela->viewport() && event->type() == QEvent::MouseMove &&
        tabela->columnWidth(layers::kLabelColumn - 1) > 0)
        tabela->setColumnWidth(layers::kLabelColumn - 1, 0);
    if (watched == Text1 && event->type() == QEvent::FocusOut) Text1_LostFocus();
    return QWidget::eventFilter(watched, event);
}

// ---- menus ----------------------------------------------------------------------------------------

void Gis::mnuopen_Click() {
    // The readers are handed the present table along with the bytes, so the separator and title
    // line set in the controls have to be in it first.
    SyncSettingsFromControls();
    const FileDialogResult chosen =
        ws_.fileDialogs ? ws_.fileDialogs->Open("Odpri", layers::kOverlayOpenFilter, false) : FileDialogResult{};
    const std::string path = chosen.cancelled() ? std::string() : chosen.paths.front();
    if (!path.empty() && !text::TrimBlanks(path).empty()) {
        if (ws_.prompter) ws_.prompter->SetBusy(true);
        ShowProgressBar(100, false);
        const layers::PercentProgress progress = [this](int p) { SetProgress(p); };
        // The length test comes first because size() - 4 would wrap around for a shorter path.
        const bool shapefile = path.size() > 3 && path.substr(path.size() - 4) == ".shp";
        const auto bytes = files::ReadWholeFile(path);
        layers::OverlayReadResult r;
        std::string captionPath = path;
        if (bytes && shapefile) {
            // Only the three letters are cut and the dot stays: "jame.shp" gives "jame.", to which
            // "dbf" and "cpg" are added.
            const std::string base = path.substr(0, path.size() - 3);
            const auto dbf = files::ReadWholeFile(base + "dbf");
            const auto cpg = files::ReadWholeFile(base + "cpg");
            // The readers get views into `dbf` and `cpg`, which must live until the call returns.
            // Either file may be absent or unreadable; the reader is then told so with an empty
            // optional.
            r = layers::ReadOverlayShapefile(*bytes, dbf ? std::optional<std::string_view>(*dbf) : std::nullopt,
                                             cpg ? std::optional<std::string_view>(*cpg) : std::nullopt, table(),
                                             ws_.settings.decimals, ws_.settings.kox, ws_.settings.koy,
                                             ws_.settings.koz, progress);
            captionPath = base + "dbf";
        } else if (bytes) {
            r = layers::ReadOverlayText(*bytes, table(), ws_.settings.kox, ws_.settings.koy, ws_.settings.koz,
                                        progress);
        }
        if (ws_.prompter) ws_.prompter->SetBusy(false);
        if (!bytes) {
            ShowMessage(ws_, "Prosojnica", "Datoteke " + path + " ni mogoče prebrati.", kOkOnly);
        } else {
            if (r.ok) {
                // The table is exchanged only after a successful reading, so a file that fails
                // leaves the present points standing, except for the case of no point layer below.
                model->Reset([&] { table() = std::move(r.table); });
                ApplyColumnBoxes();
                ShowHeaderLabels();
                std::string name = captionPath;
                std::replace(name.begin(), name.end(), '\\', '/');
                name = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
                QString caption = windowTitle();
                // The caption is cut at its first dash before the file name is added, so names do
                // not pile up: "Votlinarji - Prosojnica" becomes "Votlinarji - jame.dbf", and the
                // next file replaces that name.
                const int dash = caption.indexOf('-');
                caption = (dash < 0 ? caption : caption.left(dash)).trimmed();
                setWindowTitle(caption + QStringLiteral(" - ") + Q(name));
            } else if (r.shapeType == 99) {
                // No point layer: the table keeps its titles only.
                model->Reset([&] {
                    table().rows.clear();
                    table().SetStandardHeader(ws_.settings.kox, ws_.settings.koy, ws_.settings.koz);
                });
                ShowHeaderLabels();
            }
            if (!r.message.empty()) ShowMessage(ws_, "Prosojnica", r.message, kOkOnly);
        }
    }
    // Closing steps: the progress bar goes; hidden attribute columns come back narrow.
    HideProgressBar();
    for (int k = 4; k < 7; ++k)
        if (tabela->columnWidth(k) == 0) tabela->setColumnWidth(k, Twips(50));
    RefreshAll();
}

// All questions and checks come before the first write, so cancelling or a refusal at any of them
// leaves the files on disk untouched. Settings and the cell being typed are filed first, so that
// the saved table is the one on the screen.
void Gis::mnusave_Click() {
    SyncSettingsFromControls();
    if (Row() > 0) LeaveCell(Row(), Col());
    const PointTable& t = table();
    const int ticked = static_cast<int>(std::count(t.columns.begin(), t.columns.end(), true));
    if (ticked == 0) return;
    if (ticked < 7) {
        std::string list;
        for (int k = 0; k < 7; ++k) {
            if (!t.columns[static_cast<std::size_t>(k)]) continue;
            if (!list.empty()) list += ", ";
            list += "[" + S(Lrub[static_cast<std::size_t>(k)]->text()) + "]";
        }
        if (AskMessage(ws_, "Prosojnica", "Shranjene bodo samo obkljukane rubrike " + list + " .", kOkCancel) ==
            kAnswerCancel)
            return;
    }
    if (!ws_.fileDialogs) return;
    const FileDialogResult chosen = ws_.fileDialogs->Save("Shrani kot", layers::kOverlaySaveFilter, {}, 1);
    if (chosen.cancelled() || text::TrimBlanks(chosen.paths.front()).empty()) return;
    const std::string path = chosen.paths.front();
    if (files::RegularFileSize(path) &&
        AskMessage(ws_, "Datoteka", "Datoteka " + path + " že obstaja. Naj jo povozim?", kOkCancel) == kAnswerCancel)
        return;
    const layers::OverlayFormat format = layers::OverlayFormatOf(path);
    if (format == layers::OverlayFormat::kShapefile && !(t.columns[1] && t.columns[2])) {
        ShowMessage(ws_, "Prosojnica", "Za izvoz v format Shapefile morata biti izbrani rubriki za X in Y koordinato!",
                    kOkOnly);
        return;
    }
    // What the program could not open again as this table is not written: a coordinate too large to
    // be held (DXF and Shapefile hold coordinates as numbers, and the readers refuse the file that
    // holds one), a row of the text the reader would read otherwise (a name holding the delimiter or
    // a line end). Nothing is written, and the old file stays as it was.
    if (const layers::OverlaySaveRefusal refused =
            layers::CheckOverlaySave(t, format, ws_.settings.decimals)) {
        ShowMessage(ws_, "Datoteka", layers::OverlaySaveRefusalText(path, refused), kOkOnly);
        return;
    }
    if (ws_.prompter) ws_.prompter->SetBusy(true);
    // The save sets its own range: a batch conversion may have left another.
    ShowProgressBar(100, false);
    const layers::PercentProgress progress = [this](int p) { SetProgress(p); };
    std::string error;
    bool ok = true;
    std::vector<std::string>
        replaced; // every file the save put in place, the Shapefile's .shx, .dbf and .cpg too
    switch (format) {
    case layers::OverlayFormat::kNothing:
        break;
    case layers::OverlayFormat::kText:
        ok = files::WriteFileAtomically(path, layers::WriteOverlayText(t, progress), &error);
        if (ok) replaced.push_back(path);
        break;
    case layers::OverlayFormat::kDxf:
        ok = files::WriteFileAtomically(path, layers::WriteOverlayDxf(t, progress), &error);
        if (ok) replaced.push_back(path);
        break;
    case layers::OverlayFormat::kShapefile: {
        const layers::ShapefileSet set = layers::WriteOverlayShapefile(t, progress);
        const std::string base = path.substr(0, path.size() - 3);
        ok = layers::WriteFilesTogether(layers::ShapefileSetFiles(base, set), &error, &replaced);
        break;
    }
    }
    // This stands before the test of `ok` on purpose: a save that failed as a whole may still list
    // files it put in place, and those are noted too.
    for (const std::string& file : replaced) NoteFileWritten(ws_, file);
    if (ws_.prompter) ws_.prompter->SetBusy(false);
    HideProgressBar();
    if (!ok) {
        ShowMessage(ws_, "Datoteka", "Datoteke " + path + " ni mogoče shraniti. " + error, kOkOnly);
        return;
    }
    if (ws_.prompter) {
        ws_.prompter->Beep();
        if (format == layers::OverlayFormat::kShapefile) ws_.prompter->Beep();
    }
}

void Gis::mnucopy_Click() {
    if (!ws_.clipboard) return;
    // The clipboard is emptied first, so that copying without a current cell leaves nothing behind
    // to be pasted by mistake.
    ws_.clipboard->SetText("");
    if (Row() == 0) return;
    ws_.clipboard->SetText(table().CopyText(Selection()));
}

void Gis::mnupaste_Click() {
    if (!ws_.clipboard || Row() == 0) return;
    // A block of one cell: pasting starts from the current cell, whatever the extent of the
    // selection.
    const OverlayBlock cur{Row(), Col(), Row(), Col()};
    const OverlayBlock b = table().Paste(cur, ws_.clipboard->Text());
    ShowPastedBlock(b);
    ShowCurrentCell();
}

void Gis::mnuiv_Click() {
    if (Row() == 0) return;
    const int r = Row(), c = Col();
    model->Reset([&] { table().InsertRow(r); });
    SetCurrentCell(r, c);
}

void Gis::mnudv_Click() {
    if (Row() == 0) return;
    // The selection is read before the reset, which can drop it. RemoveRows also gets the block's
    // own row and answers with the row to return to.
    const OverlayBlock b = Selection();
    int back = 1;
    model->Reset([&] { back = table().RemoveRows(b.top(), b.bottom(), b.row); });
    SetCurrentCell(back, b.col);
}

void Gis::mnuvrstice_Click() {
    const BoxMark mark(skipMark, "!");
    const std::string a = AskInput(ws_, "Tabela", "Število vrstic:", text::IntText(table().rowCount()));
    bool within = true;
    model->Reset([&] { within = table().SetRowCountFromAnswer(a); });
    // The message waits until the reset is over, so that no box runs its event loop while the
    // model is in the middle of changing.
    if (!within) ShowMessage(ws_, "Prosojnica", "Število vrstic je omejeno na 32767.", kOkOnly);
    RefreshAll();
}

void Gis::mnustolpci_Click() {
    const BoxMark mark(skipMark, "!");
    const std::string a = AskInput(ws_, "Tabela", "Širina stolpcev:", text::PlainNumber(tabela->columnWidth(0)));
    if (a.empty()) return;
    const double w = text::NumericValue(layers::NormalisedBox(a));
    if (w < 0) return;
    // The width is in pixels, unlike the twips in savedWidths_, and is capped at 10000 before the
    // conversion to int: 72.6 gives 73. The loop covers seven columns, so the label column keeps
    // its width of 0.
    const int px = static_cast<int>(std::lround(std::min(w, 10000.0)));
    for (int c = 0; c < 7; ++c) tabela->setColumnWidth(c, px);
}

// Serves all the menu's corrections: the answer is added to the column, or multiplied into it when
// `multiply` is set. The outcome is kept from inside the reset and told only after the table shows
// its new values.
void Gis::calc_Click(int column, bool multiply, const char* title, const char* prompt) {
    const BoxMark mark(skipMark, "!");
    const std::string a = AskInput(ws_, title, prompt, "");
    layers::ValueChange change = layers::ValueChange::kNothing;
    model->Reset([&] { change = multiply ? table().MultiplyColumn(column, a) : table().AddToColumn(column, a); });
    RefreshAll();
    TellValueChange(ws_, title, a, change);
}

void Gis::calclonglat_Click() {
    model->Reset([this] { table().SwapEastNorth(); });
    RefreshAll();
}

// Both conversions are the coordinate calculator's batch: it loads (hidden) when it is not loaded,
// its offsets and leading-five option take part, and afterwards it shows the last point converted.
void Gis::mnuwgs_Click() {
    const BoxMark mark(skipMark, "!");
    const bool five = AskMessage(ws_, "Prosojnica", "Ali podatki vsebujejo vodilno petico?", kYesNo) == kAnswerYes;
    // Both the connection to the calculator and the calculator it returns may be missing; nothing
    // is converted then. The calculator works on the stored table without telling this window's
    // model, hence the RefreshAll afterwards.
    if (layers::CoordinateCalculator* calc = ws_.layers.calculator ? ws_.layers.calculator() : nullptr)
        calc->ConvertOverlay(true, five, OverlayBatchProgress());
    RefreshAll();
}

void Gis::mnugk_Click() {
    // No question: whether the results carry the zone prefix is the calculator's leading-five option
    // as it stands.
    const BoxMark mark(skipMark, "!");
    if (layers::CoordinateCalculator* calc = ws_.layers.calculator ? ws_.layers.calculator() : nullptr)
        calc->ConvertOverlay(false, std::nullopt, OverlayBatchProgress());
    RefreshAll();
}

// ---- progress bar -----------------------------------------------------------------------------------

void Gis::ShowProgressBar(int maximum, bool hideStatus) {
    Probar->setGeometry(pisi->geometry());
    Probar->setRange(0, std::max(maximum, 0));
    if (hideStatus) pisi->hide();
    Probar->show();
    SetProgress(0);
}

void Gis::SetProgress(int value) {
    // QProgressBar ignores a value outside its range, so the value is clamped: 103 of 100 shows a
    // full bar instead of leaving the old position.
    Probar->setValue(std::clamp(value, Probar->minimum(), Probar->maximum()));
    // Painted at once, because the work reporting progress does not return to the event loop in
    // between.
    Probar->repaint();
}

void Gis::HideProgressBar() {
    Probar->hide();
    pisi->show();
}

// Hands the calculator three calls: one to open the bar with its maximum, one for each advance and
// one to close it. They hold a pointer to this window, so they may be used only while it exists.
layers::BatchProgress Gis::OverlayBatchProgress() {
    return {[this](int maximum) { ShowProgressBar(maximum, true); }, [this](int value) { SetProgress(value); },
            [this] { HideProgressBar(); }};
}

} // namespace vl
