#include "entry/ui/vnos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "core/model/switches.h"
#include "core/text/letters.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "entry/cell_rules.h"
#include "entry/numbering.h"
#include "entry/recorded_commits.h"
#include "entry/shot_transforms.h"
#include "entry/switch_tokens.h"
#include "entry/ui/entry_keys.h"
#include "entry/ui/table_layout_dialog.h"
#include "platform/prompter.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/stored_geometry.h"
#include "platform/settings_store.h"
#include "services/messages.h"
#include "state/requests.h"

namespace vl {

using namespace entry;

namespace {
const char* const kTitle = "Urejanje vizur";

// Designed places of the controls, in twips: left, top, width, height.
using Place = TwipsPlace;
constexpr Place kToolbar{0, 15, 4215, 420};
constexpr Place kLabel1{4440, 120, 645, 225};
constexpr Place kPisi{5160, 105, 4590, 285};
constexpr Place kKlabel{105, 530, 1380, 225};
constexpr Place kIme{105, 750, 1890, 285};
constexpr Place kLabel12{2205, 530, 1065, 225};
constexpr Place kFixt{2190, 750, 1110, 285};
constexpr Place kLabel13{3480, 525, 1575, 225};
constexpr Place kFixx{3480, 750, 1600, 285};
constexpr Place kLabel14{5145, 525, 1740, 225};
constexpr Place kFixz{5145, 750, 1600, 285};
constexpr Place kLabel15{6810, 530, 1380, 225};
constexpr Place kFixy{6810, 750, 1600, 285};
constexpr Place kLabel2{8600, 525, 1185, 225};
constexpr Place kDec{8600, 750, 750, 285};
constexpr Place kLabel16{105, 1230, 855, 225};
constexpr Place kKomentar{960, 1200, 8850, 285};
constexpr Place kTabela{105, 1650, 9705, 2565};
} // namespace

// ---------------------------------------------------------------------------------------------
// Model

QVariant ShotTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int r = index.row() + 1, c = index.column();
    if (role == Qt::DisplayRole) return Q(g.CellText(r, c));
    if (role == Qt::TextAlignmentRole) {
        const int k = g.map.FieldOfColumn(c);
        if (c == 0) return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (k == kFrom || k == kTo || IsNumericField(k)) return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role == Qt::BackgroundRole && c == 0) return QApplication::palette().button();
    return {};
}

QVariant ShotTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= kGridColumns) return {};
        return Q(g.map.Headings()[static_cast<std::size_t>(section)]);
    }
    return section + 1;
}

Qt::ItemFlags ShotTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.column() == 0) return Qt::NoItemFlags; // the row keys stay fixed
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ShotTableModel::CellsChanged(int r1, int c1, int r2, int c2) {
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    r1 = std::max(r1, 1);
    r2 = std::min(r2, g.RowCount());
    if (r1 > r2) return;
    emit dataChanged(index(r1 - 1, std::max(c1, 0)), index(r2 - 1, std::min(c2, kGridColumns - 1)));
}

void ShotTableModel::RowsInserted(int r, int count) {
    beginInsertRows({}, r - 1, r + count - 2);
    g.InsertRows(r, count);
    endInsertRows();
    CellsChanged(r, 0, g.RowCount(), 0);
}

void ShotTableModel::RowsRemoved(int r1, int r2) {
    if (r1 > r2) std::swap(r1, r2);
    const int before = g.RowCount();
    if (r1 == 1 && r2 >= before) r1 = 2; // row 1 stays
    r2 = std::min(r2, before);
    if (r1 > r2) return;
    beginRemoveRows({}, r1 - 1, r2 - 1);
    g.RemoveRows(r1, r2);
    endRemoveRows();
    CellsChanged(r1, 0, g.RowCount(), 0);
}

void ShotTableModel::Reset(const std::function<void()>& change) {
    beginResetModel();
    change();
    endResetModel();
}

// ---------------------------------------------------------------------------------------------
// Window

Vnos::Vnos(Workspace& ws, VnosHost* host, QWidget* parent) : EntryWindowBase(ws, host, parent, kTitle) {
    setObjectName(QStringLiteral("vnos"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Votlinarji - Urejanje vizur"));
    central_ = new QWidget(this);
    setCentralWidget(central_);

    auto label = [&](const char* name, const char* text, const Place& p, Qt::Alignment a = Qt::AlignLeft) {
        return MakeTwipsLabel(central_, name, text, p.l, p.t, p.w, p.h, a);
    };
    auto box = [&](const char* name, const Place& p) {
        return MakeTwipsBox(central_, name, p.l, p.t, p.w, p.h, this);
    };

    // Toolbar, keyed buttons in their order; "s1" and "s3" carry no action.
    MakeToolbar({
        {"grazdalja", "Razdalja med točkami", QStyle::SP_ArrowRight},
        {"gnavezi", "Navezava na drug objekt", QStyle::SP_FileLinkIcon},
        {"gauto", "Avtomatsko stevilčenje točk", QStyle::SP_ArrowDown},
        {"gpotop", "Potapljaška vizura", QStyle::SP_ArrowUp},
    });
    MakeHeaderBoxes(
        {kLabel1, kPisi, kKlabel, kIme, kLabel12, kFixt, kLabel13, kFixx, kLabel14, kFixz, kLabel15, kFixy});
    klabel->installEventFilter(this);
    Label2 = label("Label2", "Odklon smeri", kLabel2);
    dec = box("dec", kDec);
    Label16 = label("Label16", "Pritikline", kLabel16);
    komentar = box("komentar", kKomentar);

    model = new ShotTableModel(grid, this);
    tabela = MakeEntryGrid(central_, "tabela", model, kTabela.l, kTabela.t, kTabela.w, kTabela.h, this);
    model->setParent(tabela);
    ConnectCellEvents();

    for (QLineEdit* b : {fixt, fixx, fixy, fixz, dec})
        connect(b, &QLineEdit::textChanged, this, [this] { HeaderChange(); });

    // Menus.
    QMenuBar* bar = menuBar();
    AddObjectMenuHead(bar);
    auto item = [&](QMenu* m, const char* name, const char* caption, void (Vnos::*handler)(),
                    const QKeySequence& key = {}) {
        QAction* a = AddMenuItem(m, name, caption, key);
        if (handler) connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    zakljucivnos = item(mnuobjekt, "zakljucivnos", "Potrdi", &Vnos::zakljucivnos_Click);
    mnusave = item(mnuobjekt, "mnusave", "Shrani", &Vnos::mnusave_Click, QKeySequence(Qt::CTRL | Qt::Key_S));

    mnuuredi = bar->addMenu(QStringLiteral("Uredi"));
    mnuuredi->setObjectName(QStringLiteral("mnuuredi"));
    mnucopy = item(mnuuredi, "mnucopy", "Kopiraj", &Vnos::mnucopy_Click, QKeySequence(Qt::CTRL | Qt::Key_C));
    mnupaste =
        item(mnuuredi, "mnupaste", "Prilepi", &Vnos::mnupaste_Click, QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuuredi->addSeparator();
    mnunajdi = item(mnuuredi, "mnunajdi", "Najdi", &Vnos::mnunajdi_Click, QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuuredi->addSeparator();
    vizdodaj = item(mnuuredi, "vizdodaj", "Vstavi vrstico", &Vnos::vizdodaj_Click);
    vizodstrani = item(mnuuredi, "vizodstrani", "Odstrani vrstice", &Vnos::vizodstrani_Click);
    mnustevilo = item(mnuuredi, "mnustevilo", "Število vrstic", &Vnos::mnustevilo_Click);
    mnuuredi->addSeparator();
    mnuobrni1 = item(mnuuredi, "mnuobrni1", "Obrni smer", &Vnos::mnuobrni1_Click);
    mnuobrni2 = item(mnuuredi, "mnuobrni2", "Obrni naklon", &Vnos::mnuobrni2_Click);
    mnuobrni = item(mnuuredi, "mnuobrni", "Obrni smer in naklon vizure", &Vnos::mnuobrni_Click);
    mnuzamenjaj = item(mnuuredi, "mnuzamenjaj", "Zamenjaj smer in naklon", &Vnos::mnuzamenjaj_Click);
    mnupredpona = item(mnuuredi, "mnupredpona", "Dodaj predpono", &Vnos::mnupredpona_Click);

    mnup = bar->addMenu(QStringLiteral("Pogled"));
    mnup->setObjectName(QStringLiteral("mnup"));
    for (int g = 1; g <= kGroupCount; ++g)
        mnusklop[static_cast<std::size_t>(g)] = AddGroupItem(g, Q(GroupCaption(g)));
    mnup->addSeparator();
    mnured = item(mnup, "mnured", "Tabela po meri", &Vnos::mnured_Click);

    mnuorodja = bar->addMenu(QStringLiteral("Orodja"));
    mnuorodja->setObjectName(QStringLiteral("mnuorodja"));
    mnurazdaljatock = item(mnuorodja, "mnurazdaljatock", "Razdalja med točkami", nullptr);
    connect(mnurazdaljatock, &QAction::triggered, this, [this] { ShowNamed("dalja"); });
    mnunavezi = item(mnuorodja, "mnunavezi", "Navezava na drug objekt", &Vnos::mnunavezi_Click);
    mnuorodja->addSeparator();
    mnuavto = item(mnuorodja, "mnuavto", "Avtomatsko številčenje točk", nullptr);
    mnuavto->setCheckable(true);
    connect(mnuavto, &QAction::triggered, this, [this] { AvtoToggled(); });
    mnupotop = item(mnuorodja, "mnupotop", "Potapljaška vizura", &Vnos::mnupotop_Click);
    mnuorodja->addSeparator();
    mnutloris = item(mnuorodja, "mnutloris", "Tloris - marioneta", nullptr);
    mnuprofil = item(mnuorodja, "mnuprofil", "Profil - marioneta", nullptr);
    mnuiprofil = item(mnuorodja, "mnuiprofil", "Iztegnjeni profi - marioneta", nullptr);
    BindPuppetItems();

    BindSwitchMenus(bar, QStringLiteral("mnustreset"), QStringLiteral("stradialna"),
                    [this] { mnustreset_Click(); });
    AddInfoMenu(bar);

    Form_Load();
}

Vnos::~Vnos() {
    // The grid's model reads this window's grid data: the view and model go while it still exists.
    loading_ = true;
    tabela->removeEventFilter(this);
    tabela->viewport()->removeEventFilter(this);
    delete tabela;
    tabela = nullptr;
    if (navezava_) delete navezava_.data();
    if (vnosred) delete vnosred.data();
    if (HookedWheelWindow() == this) UnhookMouseWheel();
}

EntryWindowState& Vnos::EntryState() {
    return ws_.shotEntry;
}

bool Vnos::autoNumbering() const {
    return mnuavto->isChecked();
}

// ---- loading, sizes, closing --------------------------------------------------------------------

void Vnos::Form_Load() {
    SettingsStore* st = ws_.settingsStore;
    grid.map = LoadColumnMap(st);
    ws_.shotEntry.open = true;
    ClearPuppetTags();
    // 281 screen pixels wide whatever the resolution, unless the style's buttons need more to show all
    // of them (it ends before the "Vnos:" caption in any case).
    Toolbar1->setGeometry(Twips(kToolbar.l), TwipsY(kToolbar.t),
                          std::min(std::max(281, Toolbar1->sizeHint().width()), Twips(kLabel1.l - 30)),
                          TwipsY(kToolbar.h));
    mnuzaokroziTag = st ? st->Get("decimalke", "vnos", "3") : "3";
    RefreshHeadings();
    const auto widths = LoadColumnWidths(st, grid.map);
    ApplyColumnWidths(widths);
    for (int g = 1; g <= kGroupCount; ++g) mnusklop[g]->setChecked(GroupShown(g, grid.map, widths));

    widthTwips_ = StoredWindowTwips(st, "okno", "vnos-wdth", 10005, false);
    heightTwips_ = StoredWindowTwips(st, "okno", "vnos-hght", 5010, true);
    resize(Twips(widthTwips_), TwipsY(heightTwips_));
    CentreOnScreen(this);

    if (ws_.letters.plain()) {
        auto plain = [](QAction* a) { a->setText(Q(text::StripDiacritics(S(a->text())))); };
        Label12->setText(Q(text::StripDiacritics(S(Label12->text()))));
        for (const char* key : {"grazdalja", "gauto", "gpotop", "ghelp"})
            if (QAction* a = ToolbarButton(QLatin1String(key)))
                a->setToolTip(Q(text::StripDiacritics(S(a->toolTip()))));
        for (QAction* a : {mnustevilo, mnusklop[1], mnusklop[2], mnurazdaljatock, mnuavto, mnupotop, mnuhelp})
            plain(a);
    }

    // Windows that do not exist in this program yet stay visible but disabled.
    mnuprint->setEnabled(HasNamed("psetup"));
    ToolbarButton(QStringLiteral("gprint"))->setEnabled(HasNamed("psetup"));
    EnableNeighbourMenus();
    mnus()->setEnabled(false);

    loading_ = true;
    model->Reset([this] { grid.Clear(); });
    loading_ = false;
    SetCurrentSilently(1, 1);
    Form_Resize();
}

void Vnos::RefreshHeadings() {
    model->headerDataChanged(Qt::Horizontal, 0, kGridColumns - 1);
}

void Vnos::ApplyColumnWidths(const std::array<int, kGridColumns>& widths) {
    widthsTwips_ = widths;
    for (int c = 0; c < kGridColumns; ++c) tabela->setColumnWidth(c, Twips(widths[c]));
}

void Vnos::Form_Resize() {
    const double W = PixelsToTwips(width());
    const double H = PixelsToTwips(central_->height());
    Line1->setGeometry(0, 0, std::max(1, Twips(W)), 2);
    if (W - 300 > 0) tabela->resize(Twips(W - 300), tabela->height());
    // Heights here are those of the client area below the menu bar: the grid fills it to a margin.
    if (H > kTabela.t + 1000 - 850)
        tabela->resize(tabela->width(), std::max(TwipsY(150), TwipsY(H - kTabela.t - 105)));
    FitEditBoxes(W, kFixy, kPisi, kKomentar);
}

void Vnos::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (central_ && tabela) Form_Resize();
}

std::array<int, kGridColumns> Vnos::CurrentWidthsTwips() const {
    std::array<int, kGridColumns> w{};
    for (int c = 0; c < kGridColumns; ++c) w[c] = ColumnWidthTwips(c, widthsTwips_[c]);
    return w;
}

void Vnos::SaveSettings() {
    SettingsStore* st = ws_.settingsStore;
    if (!st) return;
    const auto widths = CurrentWidthsTwips();
    st->Set("stolpci", "kljuc-wdth", text::IntText(widths[0]));
    for (int k = 1; k <= kFieldCount; ++k)
        st->Set("stolpci", KeyStem(k) + "-wdth", text::IntText(widths[grid.map.red[k]]));
    st->Set("decimalke", "vnos", mnuzaokroziTag);
    for (int g = 1; g <= kGroupCount; ++g)
        st->Set("stolpci", "vidni-sklop" + text::IntText(g), mnusklop[g]->isChecked() ? "+" : "-");
    const int w =
        width() == Twips(widthTwips_) ? widthTwips_ : static_cast<int>(std::lround(PixelsToTwips(width())));
    const int h = height() == TwipsY(heightTwips_) ? heightTwips_
                                                   : static_cast<int>(std::lround(PixelsToTwips(height())));
    st->Set("okno", "vnos-wdth", text::IntText(w));
    st->Set("okno", "vnos-hght", text::IntText(h));
}

bool Vnos::Form_Unload() {
    if (!MayCloseEntryWindow(ws_, kTitle, zakljucivnosTag)) return false;
    try {
        SaveSettings();
    } catch (...) {
        // A settings store that refuses a write ends the storing; the window closes all the same.
    }
    ForgetEntryWindow(ws_.shotEntry);
    if (navezava_) navezava_->close();
    return true;
}

// ---- activation and loading ---------------------------------------------------------------------

void Vnos::Form_Activate() {
    // The shot a following view selects.
    const EntryWindowState& st = ws_.shotEntry;
    if (st.puppetPlan == "+" || st.puppetProfile == "+" || st.puppetExtended == "+") ws_.shotEntry.row = Row();
    HandOffPuppets(ws_.shotEntry, ws_.extendedProfileTag,
                   [this](const std::string& view) { return ShowNamed(view); });
    bool loaded = false;
    if (PuppetsIdle()) {
        Label13->setText(Q(ws_.settings.kox));
        Label14->setText(Q(ws_.settings.koy));
        Label15->setText(Q(ws_.settings.koz));
        if (ws_.tableLayout.vnosred == "+") ApplyShotTableLayout();
        if (Tag == "main") {
            LoadCurrentObject();
            loaded = true;
        }
        if (Tag == "psetup") Tag.clear();
    }
    // Also while a view follows the window: the user may have flipped a shot in it meanwhile.
    if (!loaded) FollowObject();
    HookMouseWheel(this);
}

void Vnos::Form_Deactivate() {
    if (HookedWheelWindow() == this) UnhookMouseWheel();
}

void Vnos::LoadCurrentObject() {
    Tag.clear();
    const int i = ws_.store.currentobject;
    ws_.shotEntry.ime = i;
    const bool exists = i >= 1 && i <= ws_.store.objectcount();
    loading_ = true;
    model->Reset([&] {
        if (exists)
            grid.Load(ws_.store.object(i), ws_.settings.decimals);
        else
            grid.Clear();
    });
    if (exists) {
        const SurveyObject& o = ws_.store.object(i);
        ime->setText(Q(o.objectname));
        komentar->setText(Q(o.roomlist));
        fixt->setText(Q(o.fixt));
        fixx->setText(Q(o.fixx));
        fixy->setText(Q(o.fixy));
        fixz->setText(Q(o.fixz));
        // Written with "." whatever the user's number format, so that the commit reads it back whole.
        dec->setText(o.declination == 0 ? QString() : Q(text::PlainNumber(o.declination)));
    } else {
        for (QLineEdit* b : {ime, komentar, fixt, fixx, fixy, fixz, dec}) b->clear();
    }
    loading_ = false;
    // The cursor goes to row 1, column 1 without a cell entry: a load never starts a commit.
    SetCurrentSilently(1, 1);
    ShowRowSwitches();
    SetPisiFromCell();
    pisiTag = "nova";
}

// ---- EntryGrid ---------------------------------------------------------------------------------

std::string Vnos::DeclinationText() const {
    // As the box files it once left ("2,5" is 2.5): a commit made while the box is still being typed in
    // takes the number the box is about to show, not the one a reader stopping at the comma gives.
    return ValidateDeclination(S(dec->text()));
}

std::string Vnos::Field(int row, int k) const {
    return CommitField(grid, row, k);
}

const std::string* Vnos::StoredSwitchRecord(int row) const {
    return CommitSwitchRecord(grid, row);
}

std::shared_ptr<const RecordedInput> Vnos::RecordCommit(const SurveyObject& object) const {
    return RecordShotEntry(grid, *this, object);
}

void Vnos::TakeObjectChanges(const SurveyObject& object) {
    if (grid.TakeObjectChanges(object)) ShowObjectChanges();
}

void Vnos::HandedOver(const SurveyObject& object) {
    const std::string shown = grid.CellText(Row(), Col());
    grid.HandedOver(object);
    if (grid.CellText(Row(), Col()) != shown) ShowObjectChanges();
}

void Vnos::FollowObject() {
    const int o = ws_.store.FindObjectByLoadNumber(grid.loadnumber());
    if (o != 0) TakeObjectChanges(ws_.store.object(o));
}

void Vnos::ShowObjectChanges() {
    model->CellsChanged(1, 1, grid.RowCount(), kFieldCount);
    const int k = grid.map.FieldOfColumn(Col());
    if (k != 0 && !grid.Edited(Row(), k) && S(pisi->text()) != grid.Text(Row(), k)) SetPisiFromCell();
    ApplyRowSwitches(grid.Text(Row(), kSwitches));
}

// ---- current cell ------------------------------------------------------------------------------

QModelIndex Vnos::Index(int row, int col) const {
    return model->index(row - 1, col);
}

int Vnos::Row() const {
    QModelIndex i = tabela->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}
int Vnos::Col() const {
    QModelIndex i = tabela->currentIndex();
    return i.isValid() ? i.column() : 1;
}

void Vnos::SetCurrentCell(int row, int col) {
    row = std::clamp(row, 1, grid.RowCount());
    col = std::clamp(col, 1, kFieldCount);
    SetCurrentIndex(Index(row, col));
}

void Vnos::SetCurrentSilently(int row, int col) {
    const bool was = loading_;
    loading_ = true;
    SetCurrentCell(row, col);
    loading_ = was;
}

void Vnos::SetSelection(int row, int col, int rowSel, int colSel) {
    SetCurrentCell(row, col);
    QItemSelection sel(Index(std::min(row, rowSel), std::min(col, colSel)),
                       Index(std::max(row, rowSel), std::max(col, colSel)));
    tabela->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

int Vnos::TopRow() const {
    return tabela->verticalScrollBar()->value() + 1;
}
void Vnos::SetTopRow(int row) {
    tabela->verticalScrollBar()->setValue(row - 1);
}

// ---- cell editing ------------------------------------------------------------------------------

bool Vnos::IsTextBox(const QWidget* w) const {
    return w && (w == ime || w == pisi || w == fixt || w == fixx || w == fixy || w == fixz || w == dec ||
                 w == komentar);
}

QWidget* Vnos::ActiveControl() const {
    QWidget* f = focusWidget();
    if (f == tabela->viewport()) return tabela;
    return f;
}

void Vnos::SetPisiFromCell() {
    FillPisi(Q(grid.CellText(Row(), Col())));
}

void Vnos::WriteBackPisi() {
    const int r = Row(), c = Col();
    grid.SetCell(r, c, S(pisi->text()));
    model->CellsChanged(r, c, r, c);
}

void Vnos::ShowRowSwitches() {
    mnus()->setEnabled(Col() == grid.map.red[kSwitches]);
    ApplyRowSwitches(grid.Text(Row(), kSwitches));
}

void Vnos::tabela_EnterCell() {
    EnterCellQuietly();
    PuppetCommitCheck();
}

void Vnos::EnterCellQuietly() {
    ShowRowSwitches();
    SetPisiFromCell();
    pisiTag = "nova";
    if (!Label1Tag.empty()) Label1Tag = text::IntText(Row()) + ";" + text::IntText(Col()); // binding follows
}

void Vnos::tabela_LeaveCell(int row, int col) {
    const int k = grid.map.FieldOfColumn(col);
    if (k == 0) return;
    const std::string text = grid.Text(row, k);
    LeaveResult res = ApplyLeaveRules(k, text, grid.Text(row, kFrom));
    if (res.text != text) {
        grid.SetText(row, k, res.text);
        model->CellsChanged(row, col, row, col);
    }
    if (res.beep && ws_.prompter) ws_.prompter->Beep();
}

void Vnos::tabela_GotFocus() {
    if (Col() == grid.map.red[kSwitches]) mnus()->setEnabled(true);
}

void Vnos::tabela_LostFocus(QWidget* newFocus) {
    mnus()->setEnabled(false);
    if (newFocus != pisi) tabela_LeaveCell(Row(), Col());
}

void Vnos::pisi_GotFocus() {
    Label1Tag = text::IntText(Row()) + ";" + text::IntText(Col());
}

void Vnos::pisi_Change() {
    if (Label1Tag.empty() || ActiveControl() != pisi) return;
    const auto semi = Label1Tag.find(';');
    const int r = static_cast<int>(NumVal(Label1Tag.substr(0, semi)));
    const int c = static_cast<int>(NumVal(Label1Tag.substr(semi + 1)));
    grid.SetCell(r, c, PisiCellText());
    model->CellsChanged(r, c, r, c);
}

void Vnos::pisi_Validate(QWidget* next) {
    if (Label1Tag.empty()) return;
    const auto semi = Label1Tag.find(';');
    const int r = static_cast<int>(NumVal(Label1Tag.substr(0, semi)));
    const int c = static_cast<int>(NumVal(Label1Tag.substr(semi + 1)));
    // Only what the user typed or pasted into the box is written: a cell nothing was typed into keeps
    // its text, the characters the keys cannot give (a note's quotes, "€", a name's "é") included.
    if (PisiEdited()) {
        grid.SetCell(r, c, PisiCellText());
        model->CellsChanged(r, c, r, c);
    }
    // Leaving the box for the grid, the grid leaves its cell as the click moves on (or stays in it);
    // on every other route (another box, a command, another window) the box's cell is left here, as
    // leaving the cell leaves it, and the box shows what the cell then holds.
    if (next != tabela && next != tabela->viewport()) {
        tabela_LeaveCell(r, c);
        if (r == Row() && c == Col()) PisiTaken(grid.CellText(r, c));
    }
    // For a command or another window the box keeps the focus, and stays the cell's editor.
    if (next) Label1Tag.clear();
}

void Vnos::Form_KeyPress(const QString& text) {
    if (IsTextBox(ActiveControl())) return;
    TypeIntoEditBox(pisi, pisiTag, text, [this] { WriteBackPisi(); });
}

void Vnos::HeaderChange() {
    ClearPuppetTags();
}

void Vnos::HeaderValidate(QLineEdit* box) {
    const std::string t = S(box->text());
    std::string v = t;
    if (box == fixt)
        v = ValidateFixt(t);
    else if (box == fixx || box == fixy || box == fixz)
        v = ValidateCoordinate(t);
    else if (box == dec)
        v = ValidateDeclination(t);
    // Compared with the box's own text, not with `t`: a minus sign or a no-break space typed shows as
    // the "-" or the blank the program takes it for, as it does in a cell.
    if (Q(v) != box->text()) box->setText(Q(v));
}

void Vnos::HeaderLostFocus() {
    PuppetCommitCheck();
}

bool Vnos::eventFilter(QObject* watched, QEvent* event) {
    if (!tabela) return QMainWindow::eventFilter(watched, event); // being destroyed
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (BoxCopyPaste(watched, event)) return true;
        break;
    case QEvent::KeyPress:
        if (watched != tabela && !IsTextBox(qobject_cast<QWidget*>(watched))) break;
        if (GridKeyPress(static_cast<QKeyEvent*>(event), watched == tabela)) return true;
        break;
    case QEvent::FocusIn:
        if (watched == tabela)
            tabela_GotFocus();
        else if (watched == pisi)
            pisi_GotFocus();
        break;
    case QEvent::FocusOut: {
        if (PopupFocusChange(event)) break;
        QWidget* next = QApplication::focusWidget();
        if (watched == tabela) {
            tabela_LostFocus(next);
        } else if (watched == pisi) {
            pisi_Validate(next);
        } else if (watched == fixt || watched == fixx || watched == fixy || watched == fixz ||
                   watched == dec) {
            HeaderValidate(static_cast<QLineEdit*>(watched));
            HeaderLostFocus();
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == klabel) klabel_Click();
        break;
    case QEvent::Wheel:
        // The wheel moves the grid one row per notch through MouseWheel, not by the view's own steps.
        if (watched == tabela->viewport()) return true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Vnos::MouseWheel(int& Rotation) {
    if (ActiveControl() != tabela) return;
    const int top = TopRow();
    if (top > 1 && Rotation > 0)
        SetTopRow(top - 1);
    else if (top < grid.RowCount() && Rotation < 0)
        SetTopRow(top + 1);
}

// ---- keyboard ----------------------------------------------------------------------------------

bool Vnos::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    zakljucivnosTag = "!";
    ClearPuppetTags();
    if (IsTextBox(ActiveControl())) return false;
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrlAlone = CtrlAlone(modifiers);
    if (RowEndKey(key, modifiers)) return true;
    if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
        grid.ClearBlock(Row(), Col(), RowSel(), ColSel());
        model->CellsChanged(Row(), Col(), RowSel(), ColSel());
        pisi->clear();
        WriteBackPisi();
        return true;
    }
    if (key == Qt::Key_Backspace && !pisi->text().isEmpty()) {
        QString t = pisi->text();
        t.chop(1);
        pisi->setText(t);
        pisiTag.clear();
        WriteBackPisi();
        return true;
    }
    if (key == Qt::Key_Insert && ctrlAlone) {
        InsertRowCommand();
        WriteBackPisi();
        return true;
    }
    if (key == Qt::Key_Delete && ctrlAlone) {
        const bool single = grid.RowCount() == 1;
        RemoveRowsCommand();
        if (!single) WriteBackPisi();
        return true;
    }
    WriteBackPisi();
    return key == Qt::Key_Backspace || key == Qt::Key_Delete; // not for the view's own handling
}

void Vnos::AfterRowsChanged(int row, int col) {
    SetCurrentCell(row, col);
    SetPisiFromCell();
}

void Vnos::AppendRowAtEnd() {
    if (grid.RowCount() >= kMaxShotRows) {
        LimitMessage();
        return;
    }
    const int r0 = Row(), c0 = Col();
    // As every row command: the cell is left (its rules) and entered again (a fresh edit box).
    tabela_LeaveCell(r0, c0);
    loading_ = true;
    model->RowsInserted(grid.RowCount() + 1, 1);
    loading_ = false;
    const int n = grid.RowCount();
    if (autoNumbering()) {
        const std::string t = grid.Text(n - 1, kTo);
        std::string from, to;
        NumbersAfter(t, from, to);
        grid.SetText(n, kFrom, from);
        grid.SetText(n, kTo, to);
        model->CellsChanged(n, 0, n, kFieldCount);
    }
    SetCurrentSilently(r0, c0);
    tabela_EnterCell();
}

void Vnos::DropLastRow() {
    const int n = grid.RowCount();
    const int r0 = Row();
    tabela_LeaveCell(r0, Col());
    if (n > 1) {
        loading_ = true;
        model->RowsRemoved(n, n);
        loading_ = false;
        SetCurrentSilently(std::min(r0, n - 1), 1);
    } else {
        grid.ClearRow(1);
        model->CellsChanged(1, 0, 1, kFieldCount);
    }
    tabela_EnterCell(); // the shot under the cursor may be another one now, or emptied
}

void Vnos::ShowFromColumnOne(int row) {
    // The row comes into view and the grid is scrolled fully left, so that the next shot is typed
    // from its first field with the row keys in sight.
    tabela->scrollTo(Index(row, 1));
    tabela->horizontalScrollBar()->setValue(tabela->horizontalScrollBar()->minimum());
}

void Vnos::EnterKey() {
    const int r = Row();
    if (r < grid.RowCount()) {
        SetCurrentCell(r + 1, 1);
        ShowFromColumnOne(r + 1);
        if (autoNumbering()) {
            std::string from = grid.Text(r + 1, kFrom), to = grid.Text(r + 1, kTo);
            if (NumberFromAbove(grid.Text(r, kTo), from, to)) {
                grid.SetText(r + 1, kFrom, from);
                grid.SetText(r + 1, kTo, to);
                model->CellsChanged(r + 1, 0, r + 1, kFieldCount);
            }
        }
        SetPisiFromCell();
        return;
    }
    if (grid.RowCount() >= kMaxShotRows) {
        LimitMessage();
        return;
    }
    model->RowsInserted(r + 1, 1);
    SetCurrentCell(r + 1, 1);
    ShowFromColumnOne(r + 1);
    if (autoNumbering()) {
        const std::string t = grid.Text(r, kTo);
        if (!t.empty()) {
            std::string from, to;
            NumberFromAbove(t, from, to);
            grid.SetText(r + 1, kFrom, from);
            grid.SetText(r + 1, kTo, to);
            model->CellsChanged(r + 1, 0, r + 1, kFieldCount);
        }
    }
    SetPisiFromCell();
}

// ---- commit and live views ---------------------------------------------------------------------

void Vnos::zakljucivnos_Click() {
    CommitCommand(false);
}

void Vnos::mnusave_Click() {
    CommitCommand(true);
}

void Vnos::CommitCommand(bool save) {
    // The commit moves the cursor as a row command does: the cell is left before it (its rules) and,
    // once handed over, entered again, so that the key typed next starts a new value instead of
    // extending the one committed. A refused commit leaves the cell being typed in. The entry makes no
    // commit of its own for the live views: they follow the one just made.
    tabela_LeaveCell(Row(), Col());
    if (!Commit(save)) return;
    EnterCellQuietly();
}

bool Vnos::Commit(bool save) {
    // The mark stays: the edits have not been handed over, and closing must still ask.
    if (RefuseTooLargeHeader(dec)) return false;
    zakljucivnosTag.clear();
    // The grid shows the station names as they are stored and as the project file gives them back.
    for (int r = 1; r <= grid.RowCount(); ++r)
        for (int k : {kFrom, kTo})
            if (!grid.Pristine(r, k)) grid.SetText(r, k, StationNameAsFiled(grid.Text(r, k)));
    model->CellsChanged(1, 1, grid.RowCount(), kFieldCount);
    // The save request goes with this commit alone: written only once the commit is handed over, and
    // withdrawn by one that is no save, so that a refused "Shrani" never makes a later commit save.
    ws_.mail.vnosMnusave = save ? std::string(req::kPlus) : std::string();
    ws_.mail.vnos = std::string(req::kPlus);
    ShowNamed("main");
    return true;
}

void Vnos::PuppetToggled(QAction* item, std::string& tag) {
    if (!item->isChecked()) return;
    tag = "+";
    Commit(false);
}

void Vnos::mnutloris_Click() {
    mnutloris->setChecked(!mnutloris->isChecked());
    PuppetToggled(mnutloris, mnutlorisTag());
}
void Vnos::mnuprofil_Click() {
    mnuprofil->setChecked(!mnuprofil->isChecked());
    PuppetToggled(mnuprofil, mnuprofilTag());
}
void Vnos::mnuiprofil_Click() {
    mnuiprofil->setChecked(!mnuiprofil->isChecked());
    PuppetToggled(mnuiprofil, mnuiprofilTag());
}

void Vnos::PuppetCommitCheck() {
    if (PuppetsWantCommit(ws_.shotEntry, mnutloris->isChecked(), mnuprofil->isChecked(),
                          mnuiprofil->isChecked()))
        Commit(false);
}

// ---- other windows -----------------------------------------------------------------------------

// ---- clipboard ---------------------------------------------------------------------------------

void Vnos::mnucopy_Click() {
    if (BeginCopy() == tabela) CopyText(grid.CopyBlock(Row(), Col(), RowSel(), ColSel()));
}

void Vnos::mnupaste_Click() {
    zakljucivnosTag = "!";
    std::string text = PastedText();
    while (!text.empty() && (text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    const GridBlock block = SelectedBlock(tabela);
    SetSelection(Row(), Col(), Row(), Col());
    QWidget* a = ActiveControl();
    if (IsTextBox(a)) {
        // The boxes hold one line each, and the project file has no room for a line break in them.
        std::string line;
        for (char c : text)
            if (c != '\r' && c != '\n') line += c;
        static_cast<QLineEdit*>(a)->insert(Q(line));
        return;
    }
    if (a != tabela) return;
    // The text fills the selected block from its top-left cell, whichever corner the user began at: the
    // cursor goes there first, as a click would take it, so the cell left gets its leave rules before
    // the text may overwrite it, and the cell entered shows its row's switches.
    SetCurrentCell(block.top, block.left);
    const int r = Row(), c = Col();
    auto [r2, c2] = grid.Paste(text, r, c);
    model->CellsChanged(r, c, r2, c2);
    SetSelection(r, c, r2, c2);
    SetPisiFromCell();
}

// ---- rows and find -----------------------------------------------------------------------------

bool Vnos::InsertRowCommand() {
    if (grid.RowCount() >= kMaxShotRows) {
        LimitMessage();
        return false;
    }
    zakljucivnosTag = "!";
    const int r = Row(), c = Col();
    // The row commands move the cursor as any move does: the cell left gets its leave rules before
    // its row moves or goes, and the cell under the cursor afterwards is entered (fresh edit box).
    tabela_LeaveCell(r, c);
    loading_ = true;
    model->RowsInserted(r, 1);
    loading_ = false;
    SetCurrentSilently(r, c); // the cursor stays on row r, now the new row
    if (autoNumbering() && r > 1) {
        const std::string f = grid.Text(r - 1, kFrom), t = grid.Text(r - 1, kTo);
        if (!f.empty()) grid.SetText(r, kFrom, NumberText(StationNameNumber(f)));
        if (!t.empty()) grid.SetText(r, kTo, NumberText(StationNameNumber(t) + 1));
        model->CellsChanged(r, 0, r, kFieldCount);
    }
    // Another shot now stands under the cursor: the switch menu shows its switches, or a toggle
    // chosen next would invert the mark of the shot that stood here before.
    tabela_EnterCell();
    return true;
}

void Vnos::vizdodaj_Click() {
    InsertRowCommand();
}

void Vnos::RemoveRowsCommand() {
    const int R = Row(), C = Col();
    zakljucivnosTag = "!";
    tabela_LeaveCell(R, C);
    if (grid.RowCount() > 1) {
        const int r1 = std::min(R, RowSel()), r2 = std::max(R, RowSel());
        loading_ = true;
        model->RowsRemoved(r1, r2);
        loading_ = false;
        SetCurrentSilently(std::min(R, grid.RowCount()), C);
    } else {
        grid.ClearRow(1);
        model->CellsChanged(1, 0, 1, kFieldCount);
    }
    tabela_EnterCell(); // the shot under the cursor may be another one now
}

void Vnos::vizodstrani_Click() {
    RemoveRowsCommand();
}

void Vnos::mnustevilo_Click() {
    const int before = grid.RowCount();
    const std::string answer =
        TrimBlanks(AskInput(ws_, "Število vizur", "Željeno število vizur:", text::IntText(before)));
    bool overLimit = false;
    const int n = AskedRowCount(answer, before, kMaxShotRows, overLimit);
    if (overLimit) LimitMessage();
    zakljucivnosTag = "!";
    const int R = Row(), C = Col();
    tabela_LeaveCell(R, C);
    loading_ = true;
    model->Reset([&] { grid.SetRowCount(n); });
    // In automatic numbering the rows added here are numbered by their row number; existing rows keep
    // their station names.
    if (autoNumbering())
        for (int k = before + 1; k <= n; ++k) {
            grid.SetText(k, kFrom, text::IntText(k));
            grid.SetText(k, kTo, text::IntText(k + 1));
        }
    loading_ = false;
    SetCurrentSilently(std::min(R, n), C);
    tabela_EnterCell(); // the shot under the cursor may be another one now
}

void Vnos::mnunajdi_Click() {
    const std::string answer = AskInput(ws_, "Najdi", "Najdi:", mnunajdiTag);
    if (answer.empty()) return;
    mnunajdiTag = answer;
    auto [r, c] = grid.Find(answer, Row(), Col(), RowSel(), ColSel());
    if (r == 0) return;
    SetCurrentCell(r, c);
    SetTopRow(r);
}

void Vnos::mnuavto_Click() {
    mnuavto->setChecked(!mnuavto->isChecked());
    AvtoToggled();
}

void Vnos::AvtoToggled() {
    if (QAction* b = ToolbarButton(QStringLiteral("gauto"))) b->setChecked(mnuavto->isChecked());
    if (!mnuavto->isChecked()) return;
    const int r = Row();
    if (r <= 1) return;
    std::string from = grid.Text(r, kFrom), to = grid.Text(r, kTo);
    if (NumberFromAbove(grid.Text(r - 1, kTo), from, to)) {
        grid.SetText(r, kFrom, from);
        grid.SetText(r, kTo, to);
        model->CellsChanged(r, 0, r, kFieldCount);
        // The edit box follows, or the next key would write its old text back over the numbering.
        SetPisiFromCell();
    }
}

// ---- transformations ---------------------------------------------------------------------------

void Vnos::mnuobrni1_Click() {
    zakljucivnosTag = "!";
    ReverseAzimuths(grid, Row(), RowSel(), ws_.settings.decimals);
    model->CellsChanged(Row(), 1, RowSel(), kFieldCount);
    SetPisiFromCell(); // else the next key would write the old text back into the current cell
}
void Vnos::mnuobrni2_Click() {
    zakljucivnosTag = "!";
    ReverseInclinations(grid, Row(), RowSel(), ws_.settings.decimals);
    model->CellsChanged(Row(), 1, RowSel(), kFieldCount);
    SetPisiFromCell(); // else the next key would write the old text back into the current cell
}
void Vnos::mnuobrni_Click() {
    zakljucivnosTag = "!";
    ReverseShots(grid, Row(), RowSel(), ws_.settings.decimals);
    model->CellsChanged(Row(), 1, RowSel(), kFieldCount);
    SetPisiFromCell(); // else the next key would write the old text back into the current cell
}
void Vnos::mnuzamenjaj_Click() {
    zakljucivnosTag = "!";
    SwapAzimuthInclination(grid, Row(), RowSel());
    model->CellsChanged(Row(), 1, RowSel(), kFieldCount);
    SetPisiFromCell(); // else the next key would write the old text back into the current cell
}
void Vnos::mnupredpona_Click() {
    const std::string prefix = TrimBlanks(AskInput(ws_, "Predpona", "Vpiši predpono:", ""));
    if (prefix.empty()) return;
    zakljucivnosTag = "!";
    AddPrefix(grid, Row(), RowSel(), prefix);
    model->CellsChanged(Row(), 1, RowSel(), kFieldCount);
    SetPisiFromCell(); // else the next key would write the old text back into the current cell
}

void Vnos::mnupotop_Click() {
    const int r = Row();
    const std::string heading = grid.map.Headings()[static_cast<std::size_t>(grid.map.red[kInclination])];
    std::string msg = DiveShotPrecheck(grid.Text(r, kFrom), grid.Text(r, kTo), grid.Text(r, kLength),
                                       Col() == grid.map.red[kInclination], heading);
    if (!msg.empty()) {
        Message(msg);
        return;
    }
    const std::string answer = AskInput(ws_, "Potapljaška vizura", DiveShotPrompt(), "g1 / g2");
    if (answer.empty()) return;
    const int decimals =
        static_cast<int>(std::clamp(text::RoundHalfEven(NumVal(mnuzaokroziTag), 0), 0.0, 10.0));
    DiveShotResult res = DiveShot(grid.Text(r, kLength), answer, grid.Text(r, kNote), decimals);
    if (!res.message.empty()) {
        Message(res.message);
        return;
    }
    zakljucivnosTag = "!";
    grid.SetText(r, kInclination, res.inclination);
    pisi->setText(Q(res.inclination));
    grid.SetText(r, kNote, res.note);
    model->CellsChanged(r, 1, r, kFieldCount);
}

// ---- header, groups, toolbar -------------------------------------------------------------------

void Vnos::mnusklop_Click(int g) {
    if (g < 1 || g > kGroupCount) return;
    mnusklop[g]->setChecked(!mnusklop[g]->isChecked());
    SklopToggled(g);
}

void Vnos::SklopToggled(int g) {
    const int w = mnusklop[g]->isChecked() ? kShownWidth : kHiddenWidth;
    for (int k : GroupFields(g))
        if (k) {
            widthsTwips_[grid.map.red[k]] = w;
            tabela->setColumnWidth(grid.map.red[k], Twips(w));
        }
}

void Vnos::klabel_Click() {
    klabel->setText(Q(ws_.shotEntry.klabel));
}

void Vnos::mnunavezi_Click() {
    OpenLinkDialog(
        "vnos", [this] { return ws_.shotEntry.klabel; },
        [this](const std::string& link) {
            fixx->setText(Q(link));
            fixy->setText(Q(link));
            fixz->setText(Q(link));
        });
}

void Vnos::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("gprint"))
        PrintTable();
    else if (key == QLatin1String("gok"))
        zakljucivnos_Click();
    else if (key == QLatin1String("gsave"))
        mnusave_Click();
    else if (key == QLatin1String("ginsert")) {
        zakljucivnosTag = "!";
        InsertRowCommand();
    } else if (key == QLatin1String("gdelete")) {
        zakljucivnosTag = "!";
        RemoveRowsCommand();
    } else if (key == QLatin1String("grazdalja"))
        ShowNamed("dalja");
    else if (key == QLatin1String("gnavezi"))
        mnunavezi_Click();
    else if (key == QLatin1String("gauto"))
        mnuavto_Click();
    else if (key == QLatin1String("gpotop")) {
        Label16->setText(QStringLiteral("Pritiklinc"));
        Label16_Change();
    } else if (key == QLatin1String("ginfo"))
        ShowNamed("predstavitev");
    else if (key == QLatin1String("ghelp"))
        ShowNamed("help");
}

void Vnos::Label16_Change() {
    const QString caption = Label16->text();
    if (caption == QLatin1String("Pritikline")) return;
    if (caption == QLatin1String("Pritiklinc")) mnupotop_Click();
    Label16->setText(QStringLiteral("Pritikline"));
}

// ---- switches ----------------------------------------------------------------------------------

void Vnos::SetSwitchToken(const std::string& key, int value) {
    zakljucivnosTag = "!";
    ClearPuppetTags();
    const int r1 = std::min(Row(), RowSel()), r2 = std::max(Row(), RowSel());
    for (int r = r1; r <= r2; ++r)
        grid.SetText(r, kSwitches, SetSwitchTokenText(grid.Text(r, kSwitches), key, value));
    model->CellsChanged(r1, 1, r2, kFieldCount);
    SetPisiFromCell();
    PuppetCommitCheck();
}

void Vnos::mnustreset_Click() {
    const int n = grid.RowCount();
    for (int r = 1; r <= n; ++r) grid.SetText(r, kSwitches, ResetSwitchText(grid.Text(r, kSwitches)));
    model->CellsChanged(1, 1, n, kFieldCount);
    tabela_EnterCell();
}

} // namespace vl

namespace vl {

// ---- custom table layout ------------------------------------------------------------------------

std::vector<bool> Vnos::GroupTicks() const {
    std::vector<bool> groups(kGroupCount + 1, true);
    for (int g = 1; g <= kGroupCount; ++g) groups[static_cast<std::size_t>(g)] = mnusklop[g]->isChecked();
    return groups;
}

void Vnos::mnured_Click() {
    TableLayoutDialog::Open(vnosred, ws_, TableKind::kShots, this, GroupTicks());
}

void Vnos::ApplyShotTableLayout() {
    // The cell being edited is settled under the map it was typed into.
    if (Row() >= 1 && Col() >= 1) tabela_LeaveCell(Row(), Col());
    const LayoutDraft d = TableLayoutDialog::Requested(vnosred, ws_, TableKind::kShots, red.data(), GroupTicks());
    auto widths = CurrentWidthsTwips();
    ApplyLayoutToMap(d, red.data(), redime.data(), widths.data());
    grid.map.Rebuild();
    RefreshHeadings();
    model->CellsChanged(1, 0, grid.RowCount(), kGridColumns - 1);
    ApplyColumnWidths(widths);
    for (int g = 1; g <= kGroupCount; ++g) mnusklop[g]->setChecked(d.groups[static_cast<std::size_t>(g)]);
    TableLayoutDialog::EndRequest(vnosred, ws_, TableKind::kShots);
    ShowRowSwitches();
    SetPisiFromCell();
    pisiTag = "nova";
}

} // namespace vl
