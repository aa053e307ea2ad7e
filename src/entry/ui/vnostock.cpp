#include "entry/ui/vnostock.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <cmath>

#include "core/model/survey_range.h"
#include "core/text/letters.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "entry/cell_rules.h"
#include "entry/coord_commit.h"
#include "entry/coord_edit.h"
#include "entry/coord_tools.h"
#include "entry/numbering.h"
#include "entry/recorded_commits.h"
#include "entry/switch_tokens.h"
#include "entry/ui/entry_keys.h"
#include "entry/ui/table_layout_dialog.h"
#include "platform/prompter.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/stored_geometry.h"
#include "platform/settings_store.h"
#include "services/messages.h"
#include "state/requests.h"

namespace vl {

using namespace entry;

namespace {
const char* const kTitle = "Urejanje koordinat";

using Place = TwipsPlace;
constexpr Place kToolbar{0, 15, 3870, 420};
constexpr Place kLabel1{3840, 135, 885, 225};
constexpr Place kPisi{4800, 100, 4950, 285};
constexpr Place kKlabel{105, 530, 1380, 225};
constexpr Place kIme{105, 750, 1890, 285};
constexpr Place kLabel12{2190, 525, 1065, 225};
constexpr Place kFixt{2190, 750, 1110, 285};
constexpr Place kLabel13{3480, 525, 1695, 225};
constexpr Place kFixx{3480, 750, 1600, 285};
constexpr Place kLabel14{5145, 525, 1425, 225};
constexpr Place kFixz{5145, 750, 1600, 285};
constexpr Place kLabel15{6810, 525, 1380, 225};
constexpr Place kFixy{6810, 750, 1600, 285};
constexpr Place kCheck1{8580, 700, 255, 255};
constexpr Place kLabel2{8880, 525, 855, 615};
constexpr Place kLabel16{105, 1200, 855, 225};
constexpr Place kKomentar{960, 1170, 8850, 285};
constexpr Place kSlider{80, 1530, 9855, 135};
constexpr Place kTabela2{120, 1650, 3700, 2945};
constexpr Place kTabela3{120, 4700, 3700, 1225};
constexpr Place kTabela{3855, 1650, 5985, 4290};

// Reads " r; c;grid" back into its three pieces.
bool ParseEditTarget(const std::string& tag, int& r, int& c, std::string& grid) {
    const auto a = tag.find(';');
    if (a == std::string::npos) return false;
    const auto b = tag.find(';', a + 1);
    if (b == std::string::npos) return false;
    r = static_cast<int>(NumVal(tag.substr(0, a)));
    c = static_cast<int>(NumVal(tag.substr(a + 1, b - a - 1)));
    grid = tag.substr(b + 1);
    return true;
}

// Whether a shot the computation takes names station `name` (it then has a place).
bool PlacesStation(const SurveyObject& o, const std::string& name) {
    if (name.empty()) return false;
    const int n = std::min(o.shotcount(), static_cast<int>(o.shotstatus.size()));
    for (int k = 1; k <= n; ++k)
        if (o.shotstatus[static_cast<std::size_t>(k - 1)] != '0' &&
            (o.shot(k).shotfrom == name || o.shot(k).shotto == name))
            return true;
    return false;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Model

QVariant CoordTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int r = index.row() + 1, c = index.column();
    if (role == Qt::DisplayRole) return Q(cell(r, c));
    if (role == Qt::TextAlignmentRole) {
        const bool right = rightAligned && rightAligned(c);
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role == Qt::BackgroundRole && c == 0) return QApplication::palette().button();
    // The fixed column cannot be selected, but its names are read like any text.
    if (role == Qt::ForegroundRole && c == 0) return QApplication::palette().buttonText();
    return {};
}

QVariant CoordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return Q(heading(section));
    return section + 1;
}

Qt::ItemFlags CoordTableModel::flags(const QModelIndex& index) const {
    // Column 0 is the grids' fixed column: neither selected nor edited.
    if (!index.isValid() || index.column() == 0) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void CoordTableModel::CellsChanged(int r1, int c1, int r2, int c2) {
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    r1 = std::max(r1, 1);
    r2 = std::min(r2, rows());
    if (r1 > r2) return;
    emit dataChanged(index(r1 - 1, std::max(c1, 0)), index(r2 - 1, std::min(c2, columns_ - 1)));
}

void CoordTableModel::Reset(const std::function<void()>& change) {
    beginResetModel();
    change();
    endResetModel();
}

// ---------------------------------------------------------------------------------------------
// Window

Vnostock::Vnostock(Workspace& ws, VnosHost* host, QWidget* parent)
    : EntryWindowBase(ws, host, parent, kTitle) {
    setObjectName(QStringLiteral("vnostock"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Votlinarji - Urejanje koordinat"));
    central_ = new QWidget(this);
    setCentralWidget(central_);

    auto label = [&](const char* name, const char* text, const Place& p, Qt::Alignment a = Qt::AlignLeft) {
        QLabel* l = MakeTwipsLabel(central_, name, text, p.l, p.t, p.w, p.h, a);
        l->setWordWrap(p.h > 300);
        return l;
    };
    auto box = [&](const char* name, const Place& p) {
        return MakeTwipsBox(central_, name, p.l, p.t, p.w, p.h, this);
    };
    auto grid = [&](const char* name, CoordTableModel* m, const Place& p) {
        QTableView* v = MakeEntryGrid(central_, name, m, p.l, p.t, p.w, p.h, this);
        m->setParent(v);
        return v;
    };

    // Toolbar, keyed buttons in their order; the separators carry no action.
    MakeToolbar({
        {"s2", "", QStyle::SP_CustomBase},
        {"grazdalja", "Razdalja med točkami", QStyle::SP_ArrowRight},
        {"gnavezi", "Navezava na drug objekt", QStyle::SP_FileLinkIcon},
        {"gauto", "Avtomatsko številčenje točk", QStyle::SP_ArrowDown},
    });
    // The header's labels are one line high: none of them wraps.
    MakeHeaderBoxes(
        {kLabel1, kPisi, kKlabel, kIme, kLabel12, kFixt, kLabel13, kFixx, kLabel14, kFixz, kLabel15, kFixy});
    Check1 = new QCheckBox(central_);
    Check1->setObjectName(QStringLiteral("Check1"));
    PlaceTwips(Check1, kCheck1.l, kCheck1.t, kCheck1.w, kCheck1.h);
    Label2 = label("Label2", "Prikazuj relativne koordinate", kLabel2);
    Label16 = label("Label16", "Pritikline", kLabel16);
    komentar = box("komentar", kKomentar);
    Slider = new QSlider(Qt::Horizontal, central_);
    Slider->setObjectName(QStringLiteral("Slider"));
    Slider->setMinimum(80);
    PlaceTwips(Slider, kSlider.l, kSlider.t, kSlider.w, kSlider.h);
    connect(Slider, &QSlider::valueChanged, this, [this] { Form_Resize(); });

    model = new CoordTableModel(CoordTableModel::kConnections, kCoordColumns, this);
    // The ends take the points' typed coordinates, and the points show where the ends place them.
    connections.Attach(&points);
    model->rows = [this] { return connections.RowCount(); };
    model->cell = [this](int r, int c) { return connections.CellText(r, c); };
    model->heading = [this](int c) {
        return c >= 0 && c < kCoordColumns ? connections.map.Headings()[static_cast<std::size_t>(c)]
                                           : std::string();
    };
    model->rightAligned = [this](int c) {
        const int k = connections.map.FieldOfColumn(c);
        return k == kCFrom || k == kCTo;
    };
    model2 = new CoordTableModel(CoordTableModel::kPoints, 5, this);
    model2->rows = [this] { return points.RowCount(); };
    model2->cell = [this](int r, int c) { return points.CellText(r, c); };
    model2->heading = [this](int c) -> std::string {
        switch (c) {
        case 0:
            return "To" + ws_.letters.letterch + "ka";
        case 1:
            return ws_.settings.kox;
        case 2:
            return ws_.settings.koy;
        case 3:
            return ws_.settings.koz;
        default:
            return {};
        }
    };
    model2->rightAligned = [](int c) { return c == 0; };
    model3 = new CoordTableModel(CoordTableModel::kVariants, 5, this);
    model3->rows = [this] { return static_cast<int>(variants.size()); };
    model3->cell = [this](int r, int c) -> std::string {
        if (r < 1 || r > static_cast<int>(variants.size())) return {};
        const VariantRow& v = variants[static_cast<std::size_t>(r - 1)];
        if (c == 0) return v.name;
        if (c >= 1 && c <= 3) return v.shown[static_cast<std::size_t>(c - 1)];
        return c == 4 ? v.ends : std::string();
    };
    model3->heading = [this](int c) { return c == 0 ? std::string("Varianta") : model2->heading(c); };
    model3->rightAligned = [](int c) { return c == 0; };

    tabela2 = grid("tabela2", model2, kTabela2);
    tabela3 = grid("tabela3", model3, kTabela3);
    tabela3->setStyleSheet(QStringLiteral("QTableView { background-color: rgb(255, 128, 128); }"));
    tabela3->hide();
    tabela = grid("tabela", model, kTabela);

    ConnectCellEvents();
    connect(tabela2->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur, const QModelIndex& prev) {
                if (loading_) return;
                if (prev.isValid()) tabela2_LeaveCell(prev.row() + 1, prev.column());
                if (cur.isValid()) tabela2_EnterCell();
            });
    connect(tabela2->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { KeepSelectionOnPoint(); });
    connect(tabela3->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur, const QModelIndex& prev) {
                if (loading_) return;
                if (prev.isValid()) tabela3_LeaveCell(prev.row() + 1, prev.column());
                if (cur.isValid()) tabela3_EnterCell();
            });

    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    for (QLineEdit* b : {fixt, fixx, fixy, fixz})
        connect(b, &QLineEdit::textEdited, this, [this] {
            zakljucivnosTag = "!";
            ClearPuppetTags();
        });

    // Menus.
    QMenuBar* bar = menuBar();
    AddObjectMenuHead(bar);
    auto item = [&](QMenu* m, const char* name, const char* caption, void (Vnostock::*handler)(),
                    const QKeySequence& key = {}) {
        QAction* a = AddMenuItem(m, name, caption, key);
        if (handler) connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    zakljucivnos = item(mnuobjekt, "zakljucivnos", "Potrdi", &Vnostock::zakljucivnos_Click);
    mnushrani = item(mnuobjekt, "mnushrani", "Shrani", &Vnostock::mnushrani_Click,
                     QKeySequence(Qt::CTRL | Qt::Key_S));

    mnuuredi = bar->addMenu(QStringLiteral("Uredi"));
    mnuuredi->setObjectName(QStringLiteral("mnuuredi"));
    mnucopy =
        item(mnuuredi, "mnucopy", "Kopiraj", &Vnostock::mnucopy_Click, QKeySequence(Qt::CTRL | Qt::Key_C));
    mnupaste =
        item(mnuuredi, "mnupaste", "Prilepi", &Vnostock::mnupaste_Click, QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuuredi->addSeparator();
    mnunajdi =
        item(mnuuredi, "mnunajdi", "Najdi", &Vnostock::mnunajdi_Click, QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuuredi->addSeparator()->setObjectName(QStringLiteral("crta72"));
    mnudodaj = item(mnuuredi, "mnudodaj", "Vstavi vrstico", &Vnostock::mnudodaj_Click);
    mnuodstrani = item(mnuuredi, "mnuodstrani", "Odstrani vrstice", &Vnostock::mnuodstrani_Click);
    mnustevilo = item(mnuuredi, "mnustevilo", "Število vrstic", &Vnostock::mnustevilo_Click);
    mnuuredi->addSeparator();
    mnupredpona = item(mnuuredi, "mnupredpona", "Dodaj predpono", &Vnostock::mnupredpona_Click);
    mnusort = mnuuredi->addMenu(QStringLiteral("Sortiranje točk"));
    mnusort->setObjectName(QStringLiteral("mnusort"));
    mnugenericno = item(mnusort, "mnugenericno", "Generično", &Vnostock::mnusorttocke_generic_Click);
    mnutekstovno = item(mnusort, "mnutekstovno", "Tekstovno", &Vnostock::mnusorttocke_string_Click);
    mnugenericno->setCheckable(true);
    mnutekstovno->setCheckable(true);
    mnugenericno->setChecked(true);

    mnup = bar->addMenu(QStringLiteral("Pogled"));
    mnup->setObjectName(QStringLiteral("mnup"));
    for (int g = 1; g <= kCoordGroups; ++g)
        mnusklop[static_cast<std::size_t>(g)] = AddGroupItem(g, Q(CoordGroupCaption(g)));
    mnup->addSeparator();
    mnured = item(mnup, "mnured", "Tabela po meri", &Vnostock::mnured_Click);

    mnuorodja = bar->addMenu(QStringLiteral("Orodja"));
    mnuorodja->setObjectName(QStringLiteral("mnuorodja"));
    mnurazdaljatock = item(mnuorodja, "mnurazdaljatock", "Razdalja med točkami", nullptr);
    connect(mnurazdaljatock, &QAction::triggered, this, [this] { ShowNamed("dalja"); });
    mnunavezi = item(mnuorodja, "mnunavezi", "Navezava na drug objekt", &Vnostock::mnunavezi_Click);
    mnuorodja->addSeparator();
    mnuavto = item(mnuorodja, "mnuavto", "Avtomatsko številčenje točk", nullptr);
    mnuavto->setCheckable(true);
    connect(mnuavto, &QAction::triggered, this, [this] { AvtoToggled(); });
    mnuorodja->addSeparator();
    mnutloris = item(mnuorodja, "mnutloris", "Tloris - marioneta", nullptr);
    mnuprofil = item(mnuorodja, "mnuprofil", "Profil - marioneta", nullptr);
    mnuiprofil = item(mnuorodja, "mnuiprofil", "Iztegnjeni profil - marioneta", nullptr);
    BindPuppetItems();
    mnuzaokrozi = item(mnuorodja, "mnuzaokrozi", "", nullptr);
    mnuzaokrozi->setVisible(false);

    mnud = bar->addMenu(QStringLiteral("Nesklenjenost"));
    mnud->setObjectName(QStringLiteral("mnud"));
    mnudvarianta = mnud->addMenu(QStringLiteral("Izberi varianto"));
    mnudvarianta->setObjectName(QStringLiteral("mnudvarianta"));
    for (int k = 1; k <= 9; ++k) {
        QAction* a = mnudvarianta->addAction(QString());
        a->setObjectName(QStringLiteral("dvar(%1)").arg(k));
        a->setVisible(k == 1);
        connect(a, &QAction::triggered, this, [this, k] { dvar_Click(k); });
        dvar[static_cast<std::size_t>(k)] = a;
    }
    mnudpovp = item(mnud, "mnudpovp", "Povpreči variante", &Vnostock::mnudpovp_Click);
    mnudutez = item(mnud, "mnudutez", "Utežno povpreči variante", &Vnostock::mnudutez_Click);
    mnudvpis = item(mnud, "mnudvpis", "Vpiši pravilne koordinate", &Vnostock::mnudvpis_Click);
    mnud->menuAction()->setVisible(false);

    BindSwitchMenus(bar, QStringLiteral("streset"), QStringLiteral("mnuradialna"),
                    [this] { streset_Click(); });

    AddInfoMenu(bar);

    Form_Load();
}

Vnostock::~Vnostock() {
    loading_ = true; // no cell or focus handling while the window is taken apart
    // The grids and their models read this window's data: they go while it still exists, before the
    // widget base class hides and destroys its children.
    for (QTableView** v : {&tabela, &tabela2, &tabela3}) {
        (*v)->removeEventFilter(this);
        (*v)->viewport()->removeEventFilter(this);
        delete *v;
        *v = nullptr;
    }
    if (navezava_) delete navezava_.data();
    if (vnostockred) delete vnostockred.data();
    if (HookedWheelWindow() == this) UnhookMouseWheel();
}

EntryWindowState& Vnostock::EntryState() {
    return ws_.coordEntry;
}
std::string& Vnostock::mnushraniTag() {
    return ws_.mail.vnostockMnushrani;
}

// ---- creation, layout, closing ------------------------------------------------------------------

void Vnostock::Form_Load() {
    SettingsStore* st = ws_.settingsStore;
    pointsortmode = kSortGeneric;
    // The toolbar keeps its design width of 258 screen pixels, or what its buttons need in this
    // style, up to the text of the edit box's label.
    const int roomForToolbar =
        Twips(kLabel1.l + kLabel1.w) - Label1->fontMetrics().horizontalAdvance(Label1->text()) - 6;
    Toolbar1->setGeometry(0, TwipsY(kToolbar.t),
                          std::clamp(Toolbar1->sizeHint().width(), 258, std::max(258, roomForToolbar)),
                          TwipsY(kToolbar.h));
    ws_.coordEntry.open = true;
    ClearPuppetTags();
    mnuzaokroziTag = st ? st->Get("decimalke", "vnostock", "3") : "3";
    connections.map = LoadCoordColumnMap(st);
    RefreshHeadings();

    widthTwips_ = StoredWindowTwips(st, "okno", "vnostock-wdth", 10005, false);
    heightTwips_ = StoredWindowTwips(st, "okno", "vnostock-hght", 6705, true);
    resize(Twips(widthTwips_), TwipsY(heightTwips_));
    CentreOnScreen(this);

    // Column 4 of the points and variants grids (the connection ends) is never shown.
    for (QTableView* v : {tabela2, tabela3}) {
        v->setColumnWidth(4, 0);
        v->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Fixed);
    }
    const auto widths = LoadCoordColumnWidths(st, connections.map);
    ApplyColumnWidths(widths);
    for (int c = 0; c <= 3; ++c) {
        static const char* const keys[] = {"co0-wdth", "co1-wdth", "co2-wdth", "co3-wdth"};
        const int w = std::max(ReadColumnTwips(st, "tstolpci", keys[c]), kHiddenWidth);
        tabela2->setColumnWidth(c, Twips(w));
        tabela3->setColumnWidth(c, Twips(w));
    }
    Slider->setMaximum(std::max(80, static_cast<int>(PixelsToTwips(width())) - 120));
    Slider->setValue(SettingInt(st, "tstolpci", "slider-value", 3855));
    for (int g = 1; g <= kCoordGroups; ++g)
        mnusklop[g]->setChecked(CoordGroupShown(g, connections.map, widths));

    if (ws_.letters.plain())
        ApplyPlainLettersToForm(this, {"Label12", "mnustevilo", "mnusort", "mnugenericno", "mnusklop(1)",
                                       "mnurazdaljatock", "mnuavto", "mnudpovp", "mnudutez", "mnudvpis",
                                       "mnuhelp", "Toolbar1#7", "Toolbar1#9", "Toolbar1#13"});

    // Windows this program does not have yet, and the commands still to come, stay visible but disabled.
    mnuprint->setEnabled(HasNamed("psetup"));
    ToolbarButton(QStringLiteral("gprint"))->setEnabled(HasNamed("psetup"));
    // The row commands serve the connections grid while it has the focus.
    SetRowCommandsEnabled(false);
    EnableNeighbourMenus();
    for (QAction* a : {mnutloris, mnuprofil, mnuiprofil}) a->setEnabled(true);
    mnus()->setEnabled(false);
    Form_Resize();
}

void Vnostock::RefreshHeadings() {
    model->headerDataChanged(Qt::Horizontal, 0, kCoordColumns - 1);
    model2->headerDataChanged(Qt::Horizontal, 0, 4);
    model3->headerDataChanged(Qt::Horizontal, 0, 4);
}

void Vnostock::ApplyColumnWidths(const std::array<int, kCoordColumns>& widths) {
    widthsTwips_ = widths;
    for (int c = 0; c < kCoordColumns; ++c) tabela->setColumnWidth(c, Twips(widths[c]));
}

void Vnostock::Form_Resize() {
    if (!central_ || !Slider || !tabela) return;
    if (pressing_) {
        layoutAfterPress_ = true;
        return;
    }
    const double W = PixelsToTwips(width());
    const double H = PixelsToTwips(central_->height());
    const double S = Slider->value();
    Line1->setGeometry(0, 0, std::max(1, Twips(W)), 2);
    FitEditBoxes(W, kFixy, kPisi, kKomentar);
    {
        const QSignalBlocker block(Slider);
        Slider->resize(std::max(1, Twips(W - 200)), Slider->height());
        Slider->setMaximum(std::max(80, static_cast<int>(W) - 120));
    }
    // Heights are those of the client area below the menu bar: the grids end a margin above its foot.
    const double gridH = std::max(150.0, H - kTabela.t - 105);
    tabela->setGeometry(Twips(S), TwipsY(kTabela.t), S + 185 <= W ? Twips(W - S - 185) : 0, TwipsY(gridH));
    double w2 = S > 150 ? S - 150 : 0;
    if (S - 120 > W && W >= 120) w2 = W - 130;
    if (!variantsShown_) {
        tabela2->setGeometry(Twips(kTabela2.l), TwipsY(kTabela.t), Twips(w2), TwipsY(gridH));
    } else {
        tabela3->setGeometry(Twips(kTabela3.l), TwipsY(kTabela.t), Twips(w2), TwipsY(1225));
        const double top2 = kTabela.t + 1325;
        const double bottom = kTabela.t + gridH;
        tabela2->setGeometry(Twips(kTabela2.l), TwipsY(top2), Twips(w2),
                             TwipsY(std::max(0.0, bottom - top2)));
        const QModelIndex cur = tabela2->currentIndex();
        if (cur.isValid()) tabela2->verticalScrollBar()->setValue(cur.row());
    }
}

void Vnostock::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

std::array<int, kCoordColumns> Vnostock::CurrentWidthsTwips() const {
    std::array<int, kCoordColumns> w{};
    for (int c = 0; c < kCoordColumns; ++c) w[c] = ColumnWidthTwips(c, widthsTwips_[c]);
    return w;
}

void Vnostock::SaveSettings() {
    SettingsStore* st = ws_.settingsStore;
    if (!st) return;
    auto twips = [](int px, int known) {
        return px == Twips(known) ? known : static_cast<int>(std::lround(PixelsToTwips(px)));
    };
    const auto widths = CurrentWidthsTwips();
    st->Set("tstolpci", "kljuc-wdth", text::IntText(widths[0]));
    for (int k = 1; k <= kCoordFields; ++k)
        st->Set("tstolpci", CoordKeyStem(k) + "-wdth", text::IntText(widths[red[k]]));
    for (int c = 0; c <= 3; ++c)
        st->Set("tstolpci", "co" + text::IntText(c) + "-wdth",
                text::IntText(twips(tabela2->columnWidth(c), kShownWidth)));
    st->Set("tstolpci", "slider-value", text::IntText(Slider->value()));
    st->Set("decimalke", "vnostock", mnuzaokroziTag);
    for (int g = 1; g <= kCoordGroups; ++g)
        st->Set("tstolpci", "vidni-sklop" + text::IntText(g), mnusklop[g]->isChecked() ? "+" : "-");
    st->Set("okno", "vnostock-wdth", text::IntText(twips(width(), widthTwips_)));
    st->Set("okno", "vnostock-hght", text::IntText(twips(height(), heightTwips_)));
}

bool Vnostock::Form_Unload() {
    if (!MayCloseEntryWindow(ws_, kTitle, zakljucivnosTag)) return false;
    try {
        SaveSettings();
    } catch (...) {
        // A settings store that refuses a write ends the storing; the window closes all the same.
    }
    ForgetEntryWindow(ws_.coordEntry);
    if (navezava_) navezava_->close();
    return true;
}

void Vnostock::MouseWheel(int& Rotation) {
    QWidget* a = ActiveControl();
    QTableView* v = a == tabela ? tabela : a == tabela2 ? tabela2 : a == tabela3 ? tabela3 : nullptr;
    if (!v || Rotation == 0) return;
    QScrollBar* bar = v->verticalScrollBar();
    const int top = bar->value() + 1;
    const int rows = v->model()->rowCount();
    if (Rotation > 0 && top > 1)
        bar->setValue(top - 2);
    else if (Rotation < 0 && top < rows)
        bar->setValue(top);
}

// ---- activation and loading ---------------------------------------------------------------------

void Vnostock::Form_Activate() {
    ws_.coordEntry.row = Row(); // the shot a following view selects
    HandOffPuppets(ws_.coordEntry, ws_.extendedProfileTag,
                   [this](const std::string& view) { return ShowNamed(view); });
    const bool puppetsIdle = PuppetsIdle();
    bool loaded = false;
    if (puppetsIdle) {
        if (!mnushraniTag().empty()) {
            mnushraniTag().clear();
        } else {
            if (Tag == "psetup") Tag.clear();
            if (ws_.tableLayout.vnostockred == "+") ApplyCoordTableLayout();
            const bool load = Tag == "main";
            if (S(Label13->text()) != ws_.settings.kox || S(Label14->text()) != ws_.settings.koy ||
                S(Label15->text()) != ws_.settings.koz || load) {
                Label13->setText(Q(ws_.settings.kox));
                Label14->setText(Q(ws_.settings.koy));
                Label15->setText(Q(ws_.settings.koz));
                RefreshHeadings();
                for (int c = 0; c <= 3; ++c) {
                    tabela2->setColumnWidth(c, Twips(kShownWidth));
                    tabela3->setColumnWidth(c, Twips(kShownWidth));
                }
                if (load) LoadCurrentObject();
            }
            loaded = load;
        }
    }
    // Also while a view follows the window: the user may have flipped a shot in it meanwhile.
    if (!loaded) FollowObject();
    HookMouseWheel(this);
}

void Vnostock::Form_Deactivate() {
    if (HookedWheelWindow() == this) UnhookMouseWheel();
}

void Vnostock::LoadCurrentObject() {
    Tag.clear();
    const int o = ws_.store.currentobject;
    ws_.coordEntry.ime = o;
    Check1->setChecked(false);
    const bool exists = o >= 1 && o <= ws_.store.objectcount();
    loading_ = true;
    model->Reset([&] {
        model2->Reset([&] {
            model3->Reset([&] {
                if (exists) {
                    LoadCoordinateEditor(ws_.store.object(o), ws_.settings.decimals, pointsortmode,
                                         {&connections, &points, &variants});
                } else {
                    connections.Clear();
                    points.rows.clear();
                    points.Touch();
                    variants.clear();
                }
            });
        });
    });
    ShowVariants();
    FitCoordinateColumns();
    if (exists) {
        const SurveyObject& obj = ws_.store.object(o);
        ime->setText(Q(obj.objectname));
        komentar->setText(Q(obj.roomlist));
        fixt->setText(Q(obj.fixt));
        fixx->setText(Q(obj.fixx));
        fixy->setText(Q(obj.fixy));
        fixz->setText(Q(obj.fixz));
    }
    if (points.RowCount() > 0)
        tabela2->selectionModel()->setCurrentIndex(model2->index(0, 1), QItemSelectionModel::ClearAndSelect);
    SetCurrentCell(1, 1);
    loading_ = false;
    ShowRowSwitches();
    SetPisi(connections.CellText(1, 1));
    pisiTag = "nova";
    Form_Resize();
}

// The coordinate columns are as wide as the largest coordinate of the points needs, and never
// narrower than their own width: Gauss-Krüger coordinates (seven whole digits and the decimals) are
// read whole, while a small cave keeps the narrow columns.
void Vnostock::FitCoordinateColumns() {
    double largest = 0;
    for (const PointRow& p : points.rows)
        for (const std::string& t : p.shown) {
            // A coordinate too large to be held shows as its text, which needs no more digits.
            const double v = std::abs(CoordValue(t));
            if (std::isfinite(v)) largest = std::max(largest, v);
        }
    const int digits = largest < 1 ? 1 : static_cast<int>(std::floor(std::log10(largest))) + 1;
    const int d = connections.decimals();
    const QString widest = QStringLiteral("-") + QString(digits, QLatin1Char('0')) +
                           (d > 0 ? QStringLiteral(".") + QString(d, QLatin1Char('0')) : QString());
    const int need = tabela2->fontMetrics().horizontalAdvance(widest) + 8;
    for (int c = 1; c <= 3; ++c)
        for (QTableView* v : {tabela2, tabela3})
            if (v->columnWidth(c) < need) v->setColumnWidth(c, need);
}

void Vnostock::SetVariantsToolTip(const std::string& point) {
    tabela3->setToolTip(Q("Variante to" + ws_.letters.letterch + "ke " + point));
}

// The variants grid and the "Nesklenjenost" menu, its "Izberi varianto" commands included, show the
// variants listed for the current point: also when a load lists them, with no cell entered.
void Vnostock::ShowVariants() {
    const int n = static_cast<int>(variants.size());
    const bool shown = n >= 2;
    variantsShown_ = shown;
    tabela3->setVisible(shown);
    mnud->menuAction()->setVisible(shown);
    if (shown)
        for (int k = 1; k <= 9; ++k) {
            QAction* a = dvar[static_cast<std::size_t>(k)];
            a->setVisible(k <= n);
            if (k <= n) {
                const VariantRow& v = variants[static_cast<std::size_t>(k - 1)];
                a->setText(Q(v.shown[0] + " / " + v.shown[1] + " / " + v.shown[2]));
            }
        }
    Form_Resize();
}

// ---- commit source -----------------------------------------------------------------------------

std::string Vnostock::Cell(int row, int column) const {
    return ConnectionSource(connections).Cell(row, column);
}

std::shared_ptr<const RecordedInput> Vnostock::RecordCommit(const SurveyObject& object) const {
    return RecordCoordinateEntry(connections, *this, object);
}

void Vnostock::TakeObjectChanges(const SurveyObject& object) {
    // A point or variant cell being typed is settled first, as typed; then the ends and the points
    // show where the object as it now stands places them.
    SettlePointEdits();
    const ConnectionGrid::Followed followed = connections.TakeObjectChanges(object);
    if (followed.cells) ShowObjectChanges();
    if (followed.coordinates) ShowPlaces();
}

void Vnostock::HandedOver(const SurveyObject& object) {
    const std::string shown = connections.CellText(Row(), Col());
    // The commit put the fixed station at its boxes. Where a box was retyped after the station's own
    // coordinate (which then stood at the box already, so that nothing shifted), the window still
    // shows the object over the boxes it was loaded with: it now shows it over the boxes committed,
    // as a window opened afresh does.
    if (PlacesStation(object, object.fixt)) {
        const std::array<double, 3> at = FixedStationShownAt();
        const std::array<double, 3>& offset = connections.EndOffset();
        const std::array<double, 3> by{at[0] - offset[0], at[1] - offset[1], at[2] - offset[2]};
        if (by != std::array<double, 3>{}) connections.ShiftEnds(by[0], by[1], by[2]);
    }
    connections.HandedOver(object);
    if (connections.CellText(Row(), Col()) != shown) ShowObjectChanges();
    // A name no connection holds any longer is no point of the object: a window opened afresh does not
    // list it. With the names the rows hold and the points listed as when that was last seen, it holds.
    if (const std::pair named{connections.NamesBuild(), points.Listing()}; named != namedPoints_) {
        if (ListsUnnamedPoint(connections, points))
            RebuildPoints([&] { DropUnnamedPoints(connections, points); });
        namedPoints_ = {connections.NamesBuild(), points.Listing()};
    }
    // The points and their variants show where the object has them now.
    model2->CellsChanged(1, 1, points.RowCount(), 3);
    FollowCurrentPoint();
}

void Vnostock::FollowObject() {
    const int o = ws_.store.FindObjectByLoadNumber(connections.loadnumber());
    if (o != 0) TakeObjectChanges(ws_.store.object(o));
}

void Vnostock::ShowObjectChanges() {
    model->CellsChanged(1, 1, connections.RowCount(), kCoordFields);
    const int k = connections.map.FieldOfColumn(Col());
    if (crta72Tag == "tabela" && k != 0 && !connections.Edited(Row(), k) &&
        S(pisi->text()) != connections.Text(Row(), k))
        SetPisi(connections.Text(Row(), k));
    ApplyRowSwitches(connections.Text(Row(), kCSwitches));
}

// ---- current cells -----------------------------------------------------------------------------

int Vnostock::RowOf(const QTableView* v) const {
    const QModelIndex i = v->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}
int Vnostock::ColOf(const QTableView* v) const {
    const QModelIndex i = v->currentIndex();
    return i.isValid() ? i.column() : 1;
}

std::pair<int, int> Vnostock::Corner(const QTableView* v) const {
    return SelectionCorner(v);
}

void Vnostock::SelectAllPoints() {
    if (points.RowCount() == 0) return;
    SetPointCell(1, 1);
    tabela2->selectionModel()->select(
        QItemSelection(model2->index(0, 1), model2->index(points.RowCount() - 1, 4)),
        QItemSelectionModel::ClearAndSelect);
}

void Vnostock::SelectPoints(const GridBlock& block) {
    if (points.RowCount() == 0) return;
    tabela2->selectionModel()->select(QItemSelection(model2->index(block.top - 1, block.left),
                                                     model2->index(block.bottom - 1, block.right)),
                                      QItemSelectionModel::ClearAndSelect);
}

void Vnostock::SetCurrentCell(int row, int col) {
    row = std::clamp(row, 1, connections.RowCount());
    col = std::clamp(col, 1, kCoordFields);
    SetCurrentIndex(model->index(row - 1, col));
}

void Vnostock::SetSelection(int row, int col, int rowSel, int colSel) {
    SetCurrentCell(row, col);
    QItemSelection sel(model->index(std::min(row, rowSel) - 1, std::min(col, colSel)),
                       model->index(std::max(row, rowSel) - 1, std::max(col, colSel)));
    tabela->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

void Vnostock::SetPointCell(int row, int col) {
    if (points.RowCount() == 0) return;
    row = std::clamp(row, 1, points.RowCount());
    col = std::clamp(col, 1, 3);
    tabela2->selectionModel()->setCurrentIndex(model2->index(row - 1, col),
                                               QItemSelectionModel::ClearAndSelect);
}

void Vnostock::SetVariantCell(int row, int col) {
    if (variants.empty()) return;
    row = std::clamp(row, 1, static_cast<int>(variants.size()));
    col = std::clamp(col, 1, 3);
    tabela3->selectionModel()->setCurrentIndex(model3->index(row - 1, col),
                                               QItemSelectionModel::ClearAndSelect);
}

// ---- editing -----------------------------------------------------------------------------------

bool Vnostock::IsTextBox(const QWidget* w) const {
    return w && (w == ime || w == pisi || w == fixt || w == fixx || w == fixy || w == fixz || w == komentar);
}

QWidget* Vnostock::ActiveControl() const {
    QWidget* f = focusWidget();
    for (QTableView* v : {tabela, tabela2, tabela3})
        if (f == v->viewport()) return v;
    return f;
}

QTableView* Vnostock::GridNamed(const std::string& name) const {
    if (name == "tabela") return tabela;
    if (name == "tabela2") return tabela2;
    if (name == "tabela3") return tabela3;
    return nullptr;
}

std::string Vnostock::GridCell(const QTableView* grid, int r, int c) const {
    if (grid == tabela) return connections.CellText(r, c);
    if (grid == tabela2) return points.CellText(r, c);
    if (grid == tabela3) return model3->cell(r, c);
    return {};
}

// Writes a cell of one of the visible grids; a cell outside its grid is never written.
void Vnostock::WriteGridCell(QTableView* grid, int r, int c, const std::string& text) {
    if (grid == tabela) {
        if (r < 1 || r > connections.RowCount() || c < 1 || c > kCoordFields) return;
        if (connections.CellText(r, c) != text && r == Row() && c == Col()) cellWritten_ = true;
        connections.SetCell(r, c, text);
        model->CellsChanged(r, c, r, c);
    } else if (grid == tabela2) {
        // A write that changes nothing is no edit: it must not carry the point's values over the
        // differing ends of a misclosure, nor replace a cell's unrounded value by its rounded text.
        if (r < 1 || r > points.RowCount() || c < 1 || c > 3 || points.CellText(r, c) == text) return;
        if (tabela2Tag != "+" || !pointBefore_ || pointBefore_->col != c ||
            pointBefore_->name != points.rows[static_cast<std::size_t>(r - 1)].name)
            pointBefore_ = CellBefore{points.rows[static_cast<std::size_t>(r - 1)].name, c,
                                      points.rows[static_cast<std::size_t>(r - 1)], points.CellText(r, c)};
        points.SetCoordinate(r, c, text);
        tabela2Tag = "+";
        model2->CellsChanged(r, c, r, c);
    } else if (grid == tabela3) {
        if (r < 1 || r > static_cast<int>(variants.size()) || c < 1 || c > 3 || model3->cell(r, c) == text)
            return;
        if (tabela3Tag != "+" || !variantBefore_ || variantBefore_->col != c ||
            variantBefore_->name != variants[static_cast<std::size_t>(r - 1)].ends)
            variantBefore_ = CellBefore{variants[static_cast<std::size_t>(r - 1)].ends, c, {}, model3->cell(r, c)};
        variants[static_cast<std::size_t>(r - 1)].shown[static_cast<std::size_t>(c - 1)] = text;
        tabela3Tag = "+";
        model3->CellsChanged(r, c, r, c);
    }
}

void Vnostock::SetPisi(const std::string& text) {
    FillPisi(Q(text));
}

// The key path: the edit box's text goes into the current cell of the grid that has the focus.
void Vnostock::WriteBackPisi() {
    QWidget* a = ActiveControl();
    const std::string text = S(pisi->text());
    if (a == tabela)
        WriteGridCell(tabela, Row(), Col(), text);
    else if (a == tabela2)
        WriteGridCell(tabela2, Row2(), Col2(), text);
    else if (a == tabela3)
        WriteGridCell(tabela3, Row3(), Col3(), text);
}

void Vnostock::ShowRowSwitches() {
    mnus()->setEnabled(Col() == red[kCSwitches] && ActiveControl() == tabela);
    ApplyRowSwitches(connections.Text(Row(), kCSwitches));
}

void Vnostock::Beep() {
    if (ws_.prompter) ws_.prompter->Beep();
}

void Vnostock::tabela_EnterCell() {
    mnus()->setEnabled(Col() == red[kCSwitches]);
    ApplyRowSwitches(connections.Text(Row(), kCSwitches));
    SetPisi(connections.CellText(Row(), Col()));
    pisiTag = "nova";
    cellWritten_ = false;
    PuppetCommitCheck();
}

void Vnostock::tabela_LeaveCell(int row, int col) {
    const int k = connections.map.FieldOfColumn(col);
    if (k == 0 || row < 1 || row > connections.RowCount()) return;
    const std::string before = connections.Text(row, k);
    const CoordLeave res = NormaliseConnectionCell(k, before, connections.Text(row, kCFrom));
    if (res.text != before) {
        connections.SetText(row, k, res.text);
        model->CellsChanged(row, col, row, col);
    }
    if (res.beep) Beep();
    const bool written = cellWritten_ || res.text != before;
    cellWritten_ = false;
    if (k != kCFrom && k != kCTo) return;
    // A name new to the window becomes a point; every end then shows where the names the rows hold
    // place it (a name typed over the same name renames nothing).
    if (!res.text.empty() && points.Find(res.text) == 0) {
        AddPoint(res.text, (k == kCFrom ? "+" : "-") + text::IntText(row));
        return;
    }
    if (!written) return;
    ShowPlaces();
}

std::array<double, 3> Vnostock::FixedStationShownAt() const {
    if (Check1->isChecked()) return {};
    // Read as the load reads the object's boxes: a link string or an empty box as 0.
    return {FixedCoordinateValue(HeaderField(EntryHeaderField::kFixx)).value_or(0),
            FixedCoordinateValue(HeaderField(EntryHeaderField::kFixz)).value_or(0),
            FixedCoordinateValue(HeaderField(EntryHeaderField::kFixy)).value_or(0)};
}

void Vnostock::ShowPlaces(bool relist) {
    connections.Resolve();
    model->CellsChanged(1, 1, connections.RowCount(), kCoordFields);
    model2->CellsChanged(1, 1, points.RowCount(), 3);
    if (relist) FollowCurrentPoint();
}

void Vnostock::AddPoint(const std::string& name, const std::string& end) {
    PointRow p;
    p.name = name;
    p.end = end;
    RebuildPoints([&] {
        points.rows.push_back(std::move(p));
        SortPoints();
        connections.PointsChanged();
        connections.Resolve();
    });
}

// The points grid's current cell names the point whose variants are listed and on which every variant
// command acts. A rebuild that left the cursor on the same row and column numbers would leave it on
// another point while the variants (and "Nesklenjenost") still showed the chosen one's, and the next
// variant command would write them into that other point. So the cursor follows its point; where the
// point is gone, the variants follow the cursor.
void Vnostock::RebuildPoints(const std::function<void()>& change) {
    SettlePointEdits();
    const QModelIndex cur = tabela2->currentIndex();
    const int row = cur.isValid() ? cur.row() + 1 : 1, col = cur.isValid() ? cur.column() : 1;
    const std::string chosen = cur.isValid() ? points.CellText(row, 0) : std::string();
    int er = 0, ec = 0;
    std::string eg, edited;
    const bool editsPoint = ParseEditTarget(Label1Tag, er, ec, eg) && eg == "tabela2";
    if (editsPoint) edited = points.CellText(er, 0);

    const bool wasLoading = loading_;
    const std::string saved = tabela2Tag;
    loading_ = true;
    tabela2Tag = "sort";
    model2->Reset(change);
    const int found = chosen.empty() ? 0 : points.Find(chosen);
    if (points.RowCount() > 0) {
        SetPointCell(found != 0 ? found : row, col);
        tabela2->scrollTo(tabela2->currentIndex());
    }
    tabela2Tag = saved;
    loading_ = wasLoading;
    if (editsPoint) {
        const int r = edited.empty() ? 0 : points.Find(edited);
        Label1Tag = r != 0 ? " " + text::IntText(r) + "; " + text::IntText(ec) + ";tabela2" : std::string();
    }
    FollowCurrentPoint();
}

void Vnostock::SettlePointEdits() {
    if (tabela2Tag == "+") tabela2_LeaveCell(Row2(), Col2());
    if (tabela3Tag == "+") tabela3_LeaveCell(Row3(), Col3());
}

void Vnostock::FollowCurrentPoint() {
    // The variants grid keeps its cursor on the same row and column: a relisting of the same point
    // gives the same rows, and the key typed next goes into a cell the user sees.
    const QModelIndex cur3 = tabela3->currentIndex();
    ListVariants();
    if (cur3.isValid() && !variants.empty()) {
        const bool wasLoading = loading_;
        loading_ = true;
        SetVariantCell(cur3.row() + 1, cur3.column());
        loading_ = wasLoading;
    }
    KeepSelectionOnPoint();
    QWidget* a = ActiveControl();
    if (a == tabela2 || a == tabela3) {
        auto* g = static_cast<QTableView*>(a);
        SetPisi(GridCell(g, RowOf(g), ColOf(g)));
        pisiTag = "nova";
    }
}

void Vnostock::KeepSelectionOnPoint() {
    if (loading_ || !variantsShown_) return;
    const QModelIndex cur = tabela2->currentIndex();
    const auto sel = tabela2->selectionModel()->selection();
    if (!cur.isValid() || sel.isEmpty()) return;
    // The moving corner comes to the current row and keeps its column: a click selects the cell
    // clicked, and a paste starts in the row of the point whose variants are listed.
    const int corner = Corner(tabela2).second;
    const QItemSelection kept(model2->index(cur.row(), std::min(cur.column(), corner)),
                              model2->index(cur.row(), std::max(cur.column(), corner)));
    if (sel == kept) return;
    loading_ = true;
    tabela2->selectionModel()->select(kept, QItemSelectionModel::ClearAndSelect);
    loading_ = false;
}

void Vnostock::NotePointsSeen() {
    PointsSeen seen;
    seen.vertical = tabela2->verticalScrollBar()->value();
    seen.horizontal = tabela2->horizontalScrollBar()->value();
    const int height = tabela2->viewport()->height();
    for (int r = std::max(tabela2->rowAt(0), 0); r < points.RowCount(); ++r) {
        const int y = tabela2->rowViewportPosition(r);
        if (y >= height) break;
        seen.rows.push_back({y, y + tabela2->rowHeight(r), points.CellText(r + 1, 0)});
    }
    for (int c = 1; c <= 3; ++c) {
        const int x = tabela2->columnViewportPosition(c);
        seen.columns.push_back({x, x + tabela2->columnWidth(c), c});
    }
    pointsSeen_ = std::move(seen);
    // The press that moved the focus follows at once; a focus move with no press into the cells (onto
    // the grid's header) leaves nothing for a later one.
    QTimer::singleShot(0, this, [this] { pointsSeen_.reset(); });
}

// The grid is shown again as it was seen, with the noted cell's point on the row where it was seen;
// returns where to press it.
QPoint Vnostock::PlaceOnSeenCell(const PointsSeen& seen, QPoint pos) {
    tabela2->verticalScrollBar()->setValue(seen.vertical);
    tabela2->horizontalScrollBar()->setValue(seen.horizontal);
    const auto row = std::find_if(seen.rows.begin(), seen.rows.end(),
                                  [&](const SeenRow& r) { return pos.y() >= r.top && pos.y() < r.bottom; });
    const auto column = std::find_if(seen.columns.begin(), seen.columns.end(), [&](const SeenColumn& c) {
        return pos.x() >= c.left && pos.x() < c.right;
    });
    if (row == seen.rows.end() || column == seen.columns.end()) return pos;
    const int found = points.Find(row->point);
    if (found == 0) return pos;
    const QModelIndex cell = model2->index(found - 1, column->column);
    const int moved = tabela2->rowViewportPosition(cell.row()) - row->top;
    if (const int h = tabela2->rowHeight(cell.row()); moved != 0 && h > 0)
        tabela2->verticalScrollBar()->setValue(seen.vertical + moved / h); // the grid scrolls by rows
    if (tabela2->visualRect(cell).contains(pos) && tabela2->viewport()->rect().contains(pos)) return pos;
    // The point cannot stand where it was seen (at the grid's end, or the grid got smaller): it is
    // brought into view and pressed there.
    tabela2->scrollTo(cell);
    return tabela2->visualRect(cell).center();
}

bool Vnostock::PointsPress(QMouseEvent* event) {
    if (pressing_) return false; // the press handed on below, for the grid's own handling
    QPoint pos = event->position().toPoint();
    if (pointsSeen_) {
        const PointsSeen seen = std::move(*pointsSeen_);
        pointsSeen_.reset();
        pos = PlaceOnSeenCell(seen, pos);
    }
    QMouseEvent press(event->type(), pos, tabela2->viewport()->mapToGlobal(QPointF(pos)), event->button(),
                      event->buttons(), event->modifiers(), event->pointingDevice());
    press.setTimestamp(event->timestamp());
    pressing_ = true;
    QCoreApplication::sendEvent(tabela2->viewport(), &press);
    pressing_ = false;
    event->setAccepted(press.isAccepted());
    pressMovedGrid_ = false;
    if (layoutAfterPress_) {
        layoutAfterPress_ = false;
        const QRect grid = tabela2->geometry();
        const int top = tabela2->verticalScrollBar()->value();
        Form_Resize();
        pressMovedGrid_ = tabela2->geometry() != grid || tabela2->verticalScrollBar()->value() != top;
    }
    return true;
}

void Vnostock::SortPoints() {
    points.Sort(pointsortmode);
}

void Vnostock::SetRowCommandsEnabled(bool on) {
    for (QAction* a : {mnudodaj, mnuodstrani, mnustevilo}) a->setEnabled(on);
    for (const char* key : {"ginsert", "gdelete"}) ToolbarButton(QLatin1String(key))->setEnabled(on);
}

void Vnostock::tabela_GotFocus() {
    crta72Tag = "tabela";
    SetRowCommandsEnabled(true);
    if (Col() == red[kCSwitches]) mnus()->setEnabled(true);
    SetPisi(connections.CellText(Row(), Col()));
    pisiTag = "nova";
}

void Vnostock::tabela_LostFocus(QWidget* newFocus) {
    if (newFocus != pisi) tabela_LeaveCell(Row(), Col());
    SetRowCommandsEnabled(false);
    mnus()->setEnabled(false);
    Label1Tag = "tabela";
}

void Vnostock::tabela2_GotFocus() {
    crta72Tag = "tabela2";
    if (points.RowCount() == 0)
        RebuildPoints([&] {
            points.rows.emplace_back();
            points.Touch();
        });
    SetPisi(points.CellText(Row2(), Col2()));
    pisiTag = "nova";
}

void Vnostock::tabela2_EnterCell() {
    if (tabela2Tag == "sort") return;
    ListVariants();
    SetPisi(points.CellText(Row2(), Col2()));
    pisiTag = "nova";
    PuppetCommitCheck();
    Form_Resize();
}

void Vnostock::tabela2_LeaveCell(int row, int col) {
    if (tabela2Tag == "sort" || row < 1 || row > points.RowCount() || col < 1 || col > 3) return;
    const std::string t = points.CellText(row, col);
    if (!t.empty()) {
        // A number beyond the survey range stays as typed, for the commit to refuse by that text.
        const std::string normal = CoordWithinRange(t) ? CoordFullText(CoordValue(t)) : t;
        if (normal != t) {
            points.SetCoordinate(row, col, normal, false);
            model2->CellsChanged(row, col, row, col);
        }
    }
    if (tabela2Tag != "+") return;
    tabela2Tag.clear();
    PointRow& p = points.rows[static_cast<std::size_t>(row - 1)];
    const std::size_t c = static_cast<std::size_t>(col - 1);
    // A value typed that equals what the cell showed, or the point's value behind it, is no edit: the
    // point stays as it was.
    if (pointBefore_ && pointBefore_->name == p.name && pointBefore_->col == col &&
        SameCoordinate(p.full[c], pointBefore_->shown, pointBefore_->point.full[c])) {
        p.typed[c] = pointBefore_->point.typed[c];
        p.full[c] = pointBefore_->point.full[c];
        p.shown[c] = pointBefore_->point.shown[c];
        pointBefore_.reset();
        model2->CellsChanged(row, col, row, col);
        return;
    }
    pointBefore_.reset();
    // Every end of the point takes the row: the value typed, and the point's other coordinates as it
    // shows them, so that the point stands at one place.
    p.follows = {true, true, true};
    connections.PointTyped(p.name, {true, true, true});
    ShowPlaces(false);
}

void Vnostock::tabela2_LostFocus(QWidget* newFocus) {
    if (newFocus != pisi) tabela2_LeaveCell(Row2(), Col2());
    for (const char* key : {"ginsert", "gdelete"}) ToolbarButton(QLatin1String(key))->setEnabled(false);
    Label1Tag = "tabela2";
}

void Vnostock::tabela3_EnterCell() {
    SetPisi(model3->cell(Row3(), Col3()));
    pisiTag = "nova";
    PuppetCommitCheck();
}

void Vnostock::tabela3_LeaveCell(int row, int col) {
    if (tabela3Tag != "+") return;
    tabela3Tag.clear();
    if (row < 1 || row > static_cast<int>(variants.size()) || col < 1 || col > 3) return;
    const VariantRow& v = variants[static_cast<std::size_t>(row - 1)];
    const std::string before = variantBefore_ && variantBefore_->name == v.ends && variantBefore_->col == col
                                   ? variantBefore_->shown
                                   : std::string();
    variantBefore_.reset();
    WriteVariantCell(connections, v.ends, col, v.shown[static_cast<std::size_t>(col - 1)], before);
    ShowPlaces(false);
}

void Vnostock::tabela3_LostFocus(QWidget* newFocus) {
    if (newFocus != pisi) tabela3_LeaveCell(Row3(), Col3());
    Label1Tag = "tabela3";
}

void Vnostock::pisi_GotFocus() {
    if (QTableView* g = GridNamed(Label1Tag))
        Label1Tag = " " + text::IntText(RowOf(g)) + "; " + text::IntText(ColOf(g)) + ";" + Label1Tag;
}

void Vnostock::pisi_Change() {
    if (Label1Tag.empty() || ActiveControl() != pisi) return;
    int r = 0, c = 0;
    std::string g;
    if (ParseEditTarget(Label1Tag, r, c, g))
        if (QTableView* grid = GridNamed(g)) WriteGridCell(grid, r, c, PisiCellText());
}

void Vnostock::pisi_Validate(QWidget* next) {
    int r = 0, c = 0;
    std::string g;
    QTableView* grid = ParseEditTarget(Label1Tag, r, c, g) ? GridNamed(g) : nullptr;
    // Only what the user typed or pasted into the box is written: a cell nothing was typed into keeps
    // its text, the characters the keys cannot give included.
    if (grid && PisiEdited()) WriteGridCell(grid, r, c, PisiCellText());
    // Leaving the box for the grid it edits, the grid leaves its cell as the click moves on (or stays
    // in it); on every other route (another box, a command, another window) the box's cell is left
    // here, as leaving the cell leaves it (a new name becomes a point), and the box shows what the
    // cell then holds.
    if (grid && next != grid && next != grid->viewport()) {
        if (grid == tabela)
            tabela_LeaveCell(r, c);
        else if (grid == tabela2)
            tabela2_LeaveCell(r, c);
        else
            tabela3_LeaveCell(r, c);
        // The points may have been sorted anew: the binding follows its point.
        if (ParseEditTarget(Label1Tag, r, c, g) && GridNamed(g) == grid && r == RowOf(grid) && c == ColOf(grid))
            PisiTaken(GridCell(grid, r, c));
    }
    // For a command or another window the box keeps the focus, and stays the cell's editor; left for
    // another control, it still shows that grid's cell, and edits it again when it takes the focus.
    if (next) Label1Tag = grid ? g : std::string();
}

// ---- variants ----------------------------------------------------------------------------------

void Vnostock::ListVariants() {
    const int r = Row2();
    const bool point =
        points.RowCount() > 0 && r >= 1 && r <= points.RowCount() && !points.CellText(r, Col2()).empty();
    model3->Reset([&] {
        variants.clear();
        if (!point) return;
        PointRow& p = points.rows[static_cast<std::size_t>(r - 1)];
        SetVariantsToolTip(p.name);
        variants = entry::ListVariants(connections, p.name);
        model2->CellsChanged(r, 1, r, 3);
    });
    ShowVariants();
}

void Vnostock::SetPointEnds(const std::array<std::optional<std::string>, 3>& values) {
    const int r = Row2();
    if (r < 1 || r > points.RowCount()) return;
    TypePointValues(connections, points, r, values);
    ShowPlaces(false);
    tabela2_EnterCell();
}

bool Vnostock::ChoosePoint(PointChoice kind, int k) {
    const int r = Row2();
    if (r < 1 || r > points.RowCount()) return false;
    const std::string name = points.rows[static_cast<std::size_t>(r - 1)].name;
    if (connections.Choose(name, kind, k) == 0) return false;
    ShowPlaces(false);
    tabela2_EnterCell();
    zakljucivnosTag = "!";
    return true;
}

void Vnostock::dvar_Click(int k) {
    if (k < 1 || k > static_cast<int>(variants.size())) return;
    ChoosePoint(PointChoice::kVariant, k);
}

void Vnostock::mnudpovp_Click() {
    if (variants.empty()) return;
    ChoosePoint(PointChoice::kPlainMean, 0);
}

void Vnostock::mnudutez_Click() {
    // The point no longer meets any connection: there is nothing to average.
    if (!ChoosePoint(PointChoice::kWeightedMean, 0)) Beep();
}

std::string Vnostock::AskTypedCoordinates() {
    return AskInput(ws_, "Koordinate",
                    "Vpiši nove koordinate v obliki '" + ws_.settings.kox + "/" + ws_.settings.koy + "/" +
                        ws_.settings.koz + "':",
                    "");
}

void Vnostock::mnudvpis_Click() {
    const auto typed = ParseTypedCoordinates(AskTypedCoordinates());
    if (!typed) {
        Message("Nepravilen zapis.");
        return;
    }
    SetPointEnds(*typed);
    zakljucivnosTag = "!";
}

// ---- keyboard ----------------------------------------------------------------------------------

bool Vnostock::eventFilter(QObject* watched, QEvent* event) {
    if (!tabela || !tabela2 || !tabela3) return QMainWindow::eventFilter(watched, event); // being destroyed
    // The wheel moves a grid one row per notch through MouseWheel, not by the view's own steps.
    if (event->type() == QEvent::Wheel &&
        (watched == tabela->viewport() || watched == tabela2->viewport() || watched == tabela3->viewport()))
        return true;
    if (event->type() == QEvent::MouseButtonDblClick && watched == tabela3->viewport()) {
        tabela3_DblClick();
        return true;
    }
    if (watched == tabela2->viewport()) {
        if (event->type() == QEvent::MouseButtonPress && PointsPress(static_cast<QMouseEvent*>(event)))
            return true;
        if (event->type() == QEvent::MouseMove && pressMovedGrid_ &&
            static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) pressMovedGrid_ = false;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (BoxCopyPaste(watched, event)) return true;
        break;
    case QEvent::KeyPress: {
        const bool grid = watched == tabela || watched == tabela2 || watched == tabela3;
        if (watched == tabela2 && static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
            SelectAllPoints();
            return true;
        }
        if (!grid && !IsTextBox(qobject_cast<QWidget*>(watched))) break;
        if (GridKeyPress(static_cast<QKeyEvent*>(event), grid)) return true;
        break;
    }
    case QEvent::FocusIn:
        if (watched == tabela)
            tabela_GotFocus();
        else if (watched == tabela2)
            tabela2_GotFocus();
        else if (watched == tabela3) {
            SetPisi(model3->cell(Row3(), Col3()));
            pisiTag = "nova";
        } else if (watched == pisi)
            pisi_GotFocus();
        break;
    case QEvent::FocusOut: {
        if (PopupFocusChange(event)) break;
        QWidget* next = QApplication::focusWidget();
        if (watched != tabela2 && (next == tabela2 || next == tabela2->viewport()) &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            NotePointsSeen(); // before the cell left here rebuilds the points
        if (watched == tabela)
            tabela_LostFocus(next);
        else if (watched == tabela2)
            tabela2_LostFocus(next);
        else if (watched == tabela3)
            tabela3_LostFocus(next);
        else if (watched == pisi)
            pisi_Validate(next);
        else if (watched == fixt || watched == fixx || watched == fixy || watched == fixz) {
            // A refused shift has given its message: a live-view commit would refuse the same value again.
            if (BoxValidate(static_cast<QLineEdit*>(watched))) PuppetCommitCheck();
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool Vnostock::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    zakljucivnosTag = "!";
    ClearPuppetTags();
    QWidget* a = ActiveControl();
    if (a == tabela) return ConnectionsKey(key, modifiers);
    if (a == tabela2 || a == tabela3)
        return PointsOrVariantsKey(a == tabela2 ? tabela2 : tabela3, key, modifiers);
    return false;
}

void Vnostock::PisiBackspace() {
    QString t = pisi->text();
    t.chop(1);
    SetPisi(S(t));
    pisiTag.clear();
}

bool Vnostock::ConnectionsKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = CtrlAlone(modifiers);
    const bool plain = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (RowEndKey(key, modifiers)) return true;
    if (key == Qt::Key_Delete && plain) {
        connections.ClearBlock(Row(), Col(), RowSel(), ColSel());
        model->CellsChanged(Row(), Col(), RowSel(), ColSel());
        cellWritten_ = true;
        FollowCurrentPoint(); // names may have gone from the connections
        SetPisi({});
        WriteBackPisi();
        return true;
    }
    if (key == Qt::Key_Backspace && !pisi->text().isEmpty()) {
        PisiBackspace();
        WriteBackPisi();
        return true;
    }
    if (key == Qt::Key_Insert && ctrl) {
        InsertRowCommand();
        WriteBackPisi();
        return true;
    }
    if (key == Qt::Key_Delete && ctrl) {
        const bool single = connections.RowCount() == 1;
        RemoveRowsCommand(Col());
        if (!single) WriteBackPisi();
        return true;
    }
    WriteBackPisi();
    return key == Qt::Key_Backspace || key == Qt::Key_Delete;
}

bool Vnostock::PointsOrVariantsKey(QTableView* grid, int key, Qt::KeyboardModifiers modifiers) {
    const bool variantsGrid = grid == tabela3;
    const int rows = variantsGrid ? static_cast<int>(variants.size()) : points.RowCount();
    const int r = RowOf(grid);
    const bool plain = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && r < rows) {
        if (variantsGrid)
            SetVariantCell(r + 1, 1);
        else
            SetPointCell(r + 1, 1);
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->minimum());
        SetPisi(GridCell(grid, r + 1, 1));
        WriteGridCell(grid, RowOf(grid), ColOf(grid), S(pisi->text()));
        return true;
    }
    if (variantsGrid && key == Qt::Key_Delete && plain) {
        const QModelIndex cur = grid->currentIndex();
        for (const QItemSelectionRange& range : grid->selectionModel()->selection())
            if (range.contains(cur))
                for (int i = range.top(); i <= range.bottom(); ++i)
                    for (int c = std::max(range.left(), 1); c <= std::min(range.right(), 3); ++c)
                        WriteGridCell(grid, i + 1, c, {});
        SetPisi({});
    } else if (key == Qt::Key_Backspace && !pisi->text().isEmpty()) {
        PisiBackspace();
    } else if (variantsGrid && key == Qt::Key_Delete && CtrlAlone(modifiers)) {
        if (rows == 1) {
            model3->Reset([&] { variants[0] = VariantRow{}; });
            SetPisi(GridCell(grid, RowOf(grid), ColOf(grid)));
            return true;
        }
    }
    WriteGridCell(grid, RowOf(grid), ColOf(grid), S(pisi->text()));
    return key == Qt::Key_Backspace || key == Qt::Key_Delete;
}

// ---- row tools ---------------------------------------------------------------------------------

bool Vnostock::autoNumbering() const {
    return mnuavto->isChecked();
}

void Vnostock::InsertConnectionRows(int r, int count) {
    loading_ = true;
    model->beginInsertRows({}, r - 1, r + count - 2);
    connections.InsertRows(r, count);
    model->endInsertRows();
    model->CellsChanged(r, 0, connections.RowCount(), 0);
    loading_ = false;
}

void Vnostock::RemoveConnectionRows(int r1, int r2) {
    loading_ = true;
    model->beginRemoveRows({}, r1 - 1, r2 - 1);
    connections.RemoveRows(r1, r2);
    model->endRemoveRows();
    model->CellsChanged(r1, 0, connections.RowCount(), 0);
    loading_ = false;
}

// The variants list names connection rows: after the rows move it is listed afresh, so that a
// variant edit never lands on another connection.
void Vnostock::AfterConnectionRowsChanged() {
    ShowPlaces();
    ShowRowSwitches();
}

void Vnostock::FillFromAbove(int r) {
    if (r < 2 || r > connections.RowCount()) return;
    std::string from = connections.Text(r, kCFrom), to = connections.Text(r, kCTo);
    if (!NumberFromAbove(connections.Text(r - 1, kCTo), from, to)) return;
    connections.SetText(r, kCFrom, from);
    connections.SetText(r, kCTo, to);
    // Names the program gives take their points' places, as typed names do.
    model->CellsChanged(r, 0, r, kCoordFields);
    ShowPlaces();
}

bool Vnostock::InsertRowCommand() {
    if (ActiveControl() != tabela) return false;
    if (connections.RowCount() >= kMaxConnectionRows) {
        LimitMessage();
        return false;
    }
    zakljucivnosTag = "!";
    const int r = Row(), c = Col();
    // The row commands move the cursor as any move does: the cell left gets its leave rules before
    // its row moves or goes, and the cell under the cursor afterwards is entered (fresh edit box).
    tabela_LeaveCell(r, c);
    InsertConnectionRows(r, 1);
    loading_ = true;
    SetCurrentCell(r, c);
    loading_ = false;
    if (autoNumbering() && r > 1) {
        const std::string f = connections.Text(r - 1, kCFrom), t = connections.Text(r - 1, kCTo);
        if (!f.empty()) connections.SetText(r, kCFrom, NumberText(StationNameNumber(f)));
        if (!t.empty()) connections.SetText(r, kCTo, NumberText(StationNameNumber(t) + 1));
        model->CellsChanged(r, 0, r, kCoordFields);
    }
    tabela_EnterCell();
    AfterConnectionRowsChanged();
    return true;
}

void Vnostock::RemoveRowsCommand(int colAfter) {
    QWidget* a = ActiveControl();
    if (a == tabela2) {
        SetPisi(points.CellText(Row2(), Col2()));
        return;
    }
    if (a != tabela) return;
    tabela_LeaveCell(Row(), Col());
    if (connections.RowCount() > 1) {
        zakljucivnosTag = "!";
        const int R = Row();
        const int top = std::min(R, RowSel()), bottom = std::max(R, RowSel());
        // At least one row stays: with every row selected row 1 keeps its contents.
        const int from = top == 1 && bottom >= connections.RowCount() ? 2 : top;
        if (from <= bottom) RemoveConnectionRows(from, bottom);
        loading_ = true;
        SetCurrentCell(std::min(R, connections.RowCount()), colAfter);
        loading_ = false;
    } else {
        for (int k = 1; k <= kCoordFields; ++k) connections.SetText(1, k, {});
        model->CellsChanged(1, 0, 1, kCoordFields);
    }
    tabela_EnterCell();
    AfterConnectionRowsChanged();
}

void Vnostock::mnudodaj_Click() {
    InsertRowCommand();
}

void Vnostock::mnuodstrani_Click() {
    RemoveRowsCommand(1);
}

void Vnostock::mnustevilo_Click() {
    const int before = connections.RowCount();
    const std::string answer =
        TrimBlanks(AskInput(ws_, "Število vizur", "Željeno število vizur:", text::IntText(before)));
    bool overLimit = false;
    const int n = AskedRowCount(answer, before, kMaxConnectionRows, overLimit);
    if (overLimit) LimitMessage();
    zakljucivnosTag = "!";
    const int R = Row(), C = Col();
    tabela_LeaveCell(R, C);
    loading_ = true;
    model->Reset([&] { connections.SetRowCount(n); });
    // The rows this count added get their numbers; existing rows keep their names.
    if (autoNumbering())
        for (int k = before + 1; k <= n; ++k) {
            connections.SetText(k, kCFrom, text::IntText(k));
            connections.SetText(k, kCTo, text::IntText(k + 1));
        }
    SetCurrentCell(std::min(R, n), C);
    loading_ = false;
    tabela_EnterCell();
    AfterConnectionRowsChanged();
}

void Vnostock::mnuavto_Click() {
    mnuavto->setChecked(!mnuavto->isChecked());
    AvtoToggled();
}

void Vnostock::AvtoToggled() {
    if (QAction* b = ToolbarButton(QStringLiteral("gauto"))) b->setChecked(mnuavto->isChecked());
    if (!mnuavto->isChecked()) return;
    FillFromAbove(Row());
    SetPisi(connections.CellText(Row(), Col()));
}

void Vnostock::AppendRowAtEnd() {
    if (connections.RowCount() >= kMaxConnectionRows) {
        LimitMessage();
        return;
    }
    const int n0 = connections.RowCount();
    const int r0 = Row(), c0 = Col();
    tabela_LeaveCell(r0, c0);
    InsertConnectionRows(n0 + 1, 1);
    const int n = connections.RowCount();
    if (autoNumbering()) {
        const std::string t = connections.Text(n - 1, kCTo);
        if (!t.empty()) {
            std::string from, to;
            NumbersAfter(t, from, to);
            connections.SetText(n, kCFrom, from);
            connections.SetText(n, kCTo, to);
            model->CellsChanged(n, 0, n, kCoordFields);
        }
    }
    loading_ = true;
    SetCurrentCell(r0, c0);
    loading_ = false;
    tabela_EnterCell();
    AfterConnectionRowsChanged();
}

void Vnostock::DropLastRow() {
    const int n = connections.RowCount();
    const int r0 = Row();
    tabela_LeaveCell(r0, Col());
    if (n > 1) {
        RemoveConnectionRows(n, n);
        loading_ = true;
        SetCurrentCell(std::min(r0, n - 1), 1);
        loading_ = false;
    } else {
        for (int k = 1; k <= kCoordFields; ++k) connections.SetText(1, k, {});
        model->CellsChanged(1, 0, 1, kCoordFields);
    }
    tabela_EnterCell();
    AfterConnectionRowsChanged();
}

void Vnostock::EnterKey() {
    const int r = Row();
    if (r < connections.RowCount()) {
        SetCurrentCell(r + 1, 1);
    } else {
        if (connections.RowCount() >= kMaxConnectionRows) {
            LimitMessage();
            return;
        }
        InsertConnectionRows(r + 1, 1);
        SetCurrentCell(r + 1, 1);
        AfterConnectionRowsChanged();
    }
    tabela->scrollTo(model->index(Row() - 1, 1));
    tabela->horizontalScrollBar()->setValue(tabela->horizontalScrollBar()->minimum());
    if (autoNumbering()) FillFromAbove(Row());
    SetPisi(connections.CellText(Row(), Col()));
}

void Vnostock::tabela3_DblClick() {
    ShowMessage(ws_, kTitle,
                "To" + ws_.letters.letterch + "ka ima ve" + ws_.letters.letterch + " razli" +
                    ws_.letters.letterch + "nih vrednosti. Jih " + ws_.letters.letterzh + "elite poenotiti?",
                kYesNo);
    if (ws_.lastanswer.isText || ws_.lastanswer.code != kAnswerYes) return;
    const auto typed = ParseTypedCoordinates(AskTypedCoordinates());
    if (!typed) {
        Message("Nepravilen zapis!");
        return;
    }
    SetPointEnds(*typed);
}

void Vnostock::Form_KeyPress(const QString& text) {
    if (IsTextBox(ActiveControl())) return;
    TypeIntoEditBox(pisi, pisiTag, text, [this] { WriteBackPisi(); });
}

// ---- commit and live views ---------------------------------------------------------------------

void Vnostock::zakljucivnos_Click() {
    CommitCommand(false);
}

void Vnostock::mnushrani_Click() {
    CommitCommand(true);
}

void Vnostock::CommitCommand(bool save) {
    // The commit moves the cursor as a row command does: the current cell of the grid being typed in
    // is left before it (its rules; the points grid's is left by the commit itself) and, once the
    // commit is handed over, entered again with a fresh edit box, so that the key typed next starts a
    // new value instead of extending the one committed. A refused commit leaves the cell being typed
    // in. The live views follow the commit just made: the entry makes no commit of its own for them.
    QWidget* a = ActiveControl();
    if (a == tabela)
        tabela_LeaveCell(Row(), Col());
    else if (a == tabela3)
        tabela3_LeaveCell(Row3(), Col3());
    else if (a == pisi)
        pisi_Validate(nullptr); // the box is its cell's editor: the cell is left as the grid's would be
    if (!Commit(save)) return;
    if (a == pisi) {
        int r = 0, c = 0;
        std::string g;
        if (ParseEditTarget(Label1Tag, r, c, g))
            if (QTableView* grid = GridNamed(g)) SetPisi(GridCell(grid, r, c));
        return;
    }
    if (a == tabela) {
        SetPisi(connections.CellText(Row(), Col()));
        cellWritten_ = false;
    } else if (a == tabela2) {
        SetPisi(points.CellText(Row2(), Col2()));
    } else if (a == tabela3) {
        SetPisi(model3->cell(Row3(), Col3()));
    } else {
        return; // each grid enters its cell afresh when it takes the focus
    }
    pisiTag = "nova";
}

bool Vnostock::Commit(bool save) {
    if (tabela2Tag == "+") tabela2_LeaveCell(Row2(), Col2());
    if (tabela3Tag == "+") tabela3_LeaveCell(Row3(), Col3());
    // On a refusal the mark stays: the edits have not been handed over, and closing must still ask.
    if (const auto missing = FirstUnlistedName(connections, points)) {
        Message("To" + ws_.letters.letterch + "ka " + *missing + " nima definiranih koordinat!");
        return false;
    }
    // The boxes as the object files them (a number's decimal comma as the point, a link string as it
    // is): the window shows what the commit stores.
    for (QLineEdit* b : {fixy, fixx, fixz}) {
        const QString filed = Q(EnteredCoordinateAsFiled(S(b->text())));
        if (filed != b->text()) b->setText(filed);
    }
    if (RefuseTooLargeHeader()) return false;
    connections.SetFixedStation(HeaderField(EntryHeaderField::kFixt));
    // A station's coordinate is held to the bound of the fixed station's: beyond it no shot could be
    // derived (the length would not be finite).
    if (const auto end = FirstEndBeyondRange(connections)) {
        Message(TooLargeValueText(SurveyValueKind::Coordinate, *end, ws_.letters));
        return false;
    }
    // Every value the user gave stands where it was given after the commit, or nothing is committed.
    if (const auto refusal = CoordinateCommitRefusal(connections, *this, ws_.letters)) {
        Message(CommitRefusalText(*refusal, ws_.letters));
        return false;
    }
    zakljucivnosTag.clear();
    // The grid shows the station names as they are stored and as the project file gives them back.
    for (int r = 1; r <= connections.RowCount(); ++r)
        for (int k : {kCFrom, kCTo}) {
            const std::string& t = connections.Text(r, k);
            if (std::string name = StationNameAsFiled(t); name != t)
                connections.SetText(r, k, std::move(name));
        }
    model->CellsChanged(1, 1, connections.RowCount(), kCoordFields);
    // The save request goes with this commit alone: written only once the commit is handed over, and
    // withdrawn by one that is no save, so that a refused "Shrani" never makes a later commit save.
    if (save)
        mnushraniTag() = std::string(req::kPlus);
    else if (mnushraniTag() == req::kPlus)
        mnushraniTag().clear();
    ws_.mail.vnostock = std::string(req::kPlus);
    ShowNamed("main");
    return true;
}

void Vnostock::PuppetToggled(QAction* item, std::string& tag) {
    if (!item->isChecked()) return;
    tag = "+";
    Commit(false);
}

void Vnostock::PuppetCommitCheck() {
    if (PuppetsWantCommit(ws_.coordEntry, mnutloris->isChecked(), mnuprofil->isChecked(),
                          mnuiprofil->isChecked()))
        Commit(false);
}

void Vnostock::SklopToggled(int g) {
    const int w = mnusklop[g]->isChecked() ? 1000 : kHiddenWidth;
    for (int k : CoordGroupFields(g))
        if (k) {
            widthsTwips_[red[k]] = w;
            tabela->setColumnWidth(red[k], Twips(w));
        }
}

// ---- other windows -----------------------------------------------------------------------------

// ---- switches ----------------------------------------------------------------------------------

void Vnostock::SetSwitchToken(const std::string& key, int value) {
    zakljucivnosTag = "!";
    ClearPuppetTags();
    const int r1 = std::min(Row(), RowSel()), r2 = std::max(Row(), RowSel());
    for (int r = r1; r <= r2; ++r)
        connections.SetText(r, kCSwitches, SetSwitchTokenText(connections.Text(r, kCSwitches), key, value));
    model->CellsChanged(r1, 1, r2, kCoordFields);
    SetPisi(connections.CellText(Row(), Col()));
}

void Vnostock::streset_Click() {
    // Like every other switch edit the reset is an edit that the commit must hand over.
    zakljucivnosTag = "!";
    ClearPuppetTags();
    const int n = connections.RowCount();
    for (int r = 1; r <= n; ++r)
        connections.SetText(r, kCSwitches, ResetSwitchText(connections.Text(r, kCSwitches)));
    model->CellsChanged(1, 1, n, kCoordFields);
    tabela_EnterCell();
}

// ---- clipboard ---------------------------------------------------------------------------------

void Vnostock::mnucopy_Click() {
    QWidget* a = BeginCopy();
    if (a == tabela) {
        CopyText(CopyConnectionBlock(connections, Row(), Col(), RowSel(), ColSel()));
    } else if (a == tabela2) {
        const auto [rs, cs] = Corner(tabela2);
        CopyText(CopyPointBlock(points, Row2(), Col2(), rs, cs));
    }
}

void Vnostock::mnupaste_Click() {
    zakljucivnosTag = "!";
    std::string text = PastedText();
    const GridBlock block = SelectedBlock(tabela);
    loading_ = true;
    SetSelection(Row(), Col(), Row(), Col());
    loading_ = false;
    TrimTrailingBreaks(text);
    QWidget* a = ActiveControl();
    if (IsTextBox(a)) {
        auto* box = static_cast<QLineEdit*>(a);
        // A box holds one line, and the project file has no room for a line break in it.
        std::string line;
        for (char c : text)
            if (c != '\r' && c != '\n') line += c;
        box->insert(Q(line));
        if (box == pisi) pisi_Change();
        return;
    }
    // The text fills the selected block from its top-left cell, whichever corner the user began at: the
    // cursor goes there first, as a click would take it, so the cell left gets its leave rules before
    // the text may overwrite it.
    if (a == tabela) {
        SetCurrentCell(block.top, block.left);
        const int r = Row(), c = Col();
        BlockRect b;
        RebuildPoints([&] { b = PasteConnections(connections, points, text, r, c, pointsortmode); });
        model->CellsChanged(b.r1, b.c1, b.r2, b.c2);
        loading_ = true;
        SetSelection(r, c, b.r2, b.c2);
        loading_ = false;
        SetPisi(connections.CellText(Row(), Col()));
        return;
    }
    if (a != tabela2) return;
    // In the points grid the block the user selected is kept: its cells that the text does not reach
    // are carried to their ends too.
    const GridBlock sel = SelectedBlock(tabela2);
    if (Row2() != sel.top || Col2() != sel.left) {
        SetPointCell(sel.top, sel.left);
        SelectPoints(sel);
    }
    const int rs = sel.bottom, cs = sel.right;
    if (WholePointGrid(points, Row2(), rs, cs) && PointLines(text)) {
        ShowMessage(ws_, kTitle, "Želite na novo inicializirati tabelo točk?", kYesNo);
        if (!ws_.lastanswer.isText && ws_.lastanswer.code == kAnswerYes) {
            RebuildPoints([&] { ReinitialisePoints(connections, points, text, connections.decimals()); });
            FitCoordinateColumns();
            SetPisi(points.CellText(Row2(), Col2()));
            return;
        }
    }
    const BlockRect b = PastePoints(connections, points, text, Row2(), Col2(), rs, cs);
    model2->CellsChanged(b.r1, b.c1, b.r2, b.c2);
    SetPisi(points.CellText(Row2(), Col2()));
}

// ---- relative coordinates and the fixed-station boxes ------------------------------------------

bool Vnostock::SetRelativeCoordinates(bool relative, bool moveTyped) {
    FixedBoxes boxes{S(fixt->text()), {S(fixx->text()), S(fixz->text()), S(fixy->text())}};
    if (const auto beyond = ShiftRefusedBy(connections, boxes)) {
        Message(RelativeShiftRefusedText(*beyond, ws_.letters));
        return false;
    }
    // Every coordinate moves: the variants are listed afresh for the point the user chose, and the
    // captions of "Izberi varianto" with them.
    RebuildPoints([&] {
        model3->Reset([&] { entry::SetRelativeCoordinates(connections, points, variants, boxes, relative, moveTyped); });
    });
    FitCoordinateColumns();
    QLineEdit* order[3] = {fixx, fixz, fixy};
    for (int c = 0; c < 3; ++c)
        if (order[c]->text() != Q(boxes.coords[static_cast<std::size_t>(c)]))
            order[c]->setText(Q(boxes.coords[static_cast<std::size_t>(c)]));
    return true;
}

void Vnostock::Check1_Click() {
    // The switch shows how the grids are shown: a refused shift leaves it as it was.
    if (!SetRelativeCoordinates(Check1->isChecked())) Check1->setChecked(!Check1->isChecked());
}

bool Vnostock::BoxValidate(QLineEdit* box) {
    const std::string t = S(box->text());
    const std::string v = box == fixt ? ValidateFixt(t) : ValidateCoordinate(t);
    if (v != t) box->setText(Q(v));
    // The ends show where the computation from the fixed station the box names puts them, before the
    // display is referred to it.
    if (box == fixt) {
        // A shift the new station's coordinates refuse leaves the window as it was.
        const FixedBoxes boxes{S(fixt->text()), {S(fixx->text()), S(fixz->text()), S(fixy->text())}};
        if (const auto beyond = ShiftRefusedBy(connections, boxes)) {
            Message(RelativeShiftRefusedText(*beyond, ws_.letters));
            return false;
        }
        connections.SetFixedStation(S(fixt->text()));
        connections.Resolve();
    }
    // In the absolute display the boxes move the fixed station, and the survey with it; a coordinate
    // typed stays where it was typed. In the relative display they only re-base what is shown.
    return SetRelativeCoordinates(Check1->isChecked(), Check1->isChecked());
}

// ---- find, prefix, sorting ---------------------------------------------------------------------

void Vnostock::mnunajdi_Click() {
    QTableView* grid = crta72Tag == "tabela" ? tabela : crta72Tag == "tabela2" ? tabela2 : nullptr;
    if (!grid) return;
    const std::string answer = AskInput(ws_, "Najdi", "Najdi:", mnunajdiTag);
    if (answer.empty()) return;
    mnunajdiTag = answer;
    const auto [rs, cs] = Corner(grid);
    const bool connectionsGrid = grid == tabela;
    const auto [r, c] = FindInCells(answer, RowOf(grid), ColOf(grid), rs, cs,
                                    connectionsGrid ? connections.RowCount() : points.RowCount(),
                                    connectionsGrid ? kCoordFields : 4,
                                    [&](int row, int col) { return GridCell(grid, row, col); });
    if (r == 0) return;
    if (connectionsGrid)
        SetCurrentCell(r, c);
    else
        tabela2->selectionModel()->setCurrentIndex(model2->index(r - 1, c),
                                                   QItemSelectionModel::ClearAndSelect);
    grid->verticalScrollBar()->setValue(r - 1);
}

void Vnostock::mnupredpona_Click() {
    const std::string prefix = TrimBlanks(AskInput(ws_, "Predpona", "Vpiši predpono:", ""));
    if (prefix.empty()) return;
    zakljucivnosTag = "!";
    // Names change, rows do not: the grids are told of their name cells only, so that the points grid's
    // current cell and selection stay with the point the user chose, and its variants are listed again
    // under the prefixed name (labels, tool tip).
    SettlePointEdits();
    // The fixed station is one of the stations renamed: its box names it under the prefix too, so that
    // the survey stays where it was, tied to its fixed station.
    const std::string fixed = StationNameAsFiled(S(fixt->text()));
    bool named = false;
    for (int r = 1; r <= connections.RowCount() && !named && !fixed.empty(); ++r)
        named = StationNameAsFiled(connections.Text(r, kCFrom)) == fixed ||
                StationNameAsFiled(connections.Text(r, kCTo)) == fixed;
    AddNamePrefix(connections, points, variants, prefix);
    if (named) {
        fixt->setText(Q(StationNameAsFiled(prefix + fixed)));
        connections.SetFixedStation(S(fixt->text()));
        connections.Resolve();
    }
    model->CellsChanged(1, 1, connections.RowCount(), kCoordFields);
    model2->CellsChanged(1, 0, points.RowCount(), 0);
    FollowCurrentPoint();
    if (ActiveControl() == tabela) SetPisi(connections.CellText(Row(), Col()));
}

void Vnostock::SortPointsGrid() {
    RebuildPoints([&] { points.Sort(pointsortmode); });
}

void Vnostock::mnusorttocke_generic_Click() {
    pointsortmode = kSortGeneric;
    mnugenericno->setChecked(true);
    mnutekstovno->setChecked(false);
    SortPointsGrid();
}

void Vnostock::mnusorttocke_string_Click() {
    pointsortmode = kSortText;
    mnugenericno->setChecked(false);
    mnutekstovno->setChecked(true);
    SortPointsGrid();
}

void Vnostock::mnusklop_Click(int g) {
    if (g < 1 || g > kCoordGroups) return;
    mnusklop[g]->setChecked(!mnusklop[g]->isChecked());
    SklopToggled(g);
}

// ---- toolbar and other windows -----------------------------------------------------------------

void Vnostock::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("gprint"))
        PrintTable();
    else if (key == QLatin1String("gok")) {
        zakljucivnos_Click();
    } else if (key == QLatin1String("gsave")) {
        mnushrani_Click();
    } else if (key == QLatin1String("ginsert") || key == QLatin1String("gdelete")) {
        // The row buttons serve the connections grid only; they mark the window edited even when
        // the insertion is refused at the limit or the only row is just emptied.
        if (ActiveControl() != tabela) return;
        zakljucivnosTag = "!";
        if (key == QLatin1String("ginsert"))
            InsertRowCommand();
        else
            RemoveRowsCommand(Col());
    } else if (key == QLatin1String("grazdalja")) {
        ShowNamed("dalja");
    } else if (key == QLatin1String("gnavezi")) {
        mnunavezi_Click();
    } else if (key == QLatin1String("gauto")) {
        mnuavto_Click();
    } else if (key == QLatin1String("ginfo")) {
        ShowNamed("predstavitev");
    } else if (key == QLatin1String("ghelp")) {
        ShowNamed("help");
    }
}

void Vnostock::mnunavezi_Click() {
    OpenLinkDialog(
        "vnostock", [this] { return ws_.coordEntry.klabel; },
        [this](const std::string& link) {
            for (QLineEdit* b : {fixx, fixy, fixz}) b->setText(Q(link));
        });
}

} // namespace vl

namespace vl {

// ---- custom table layout ------------------------------------------------------------------------

std::vector<bool> Vnostock::GroupTicks() const {
    std::vector<bool> groups(kCoordGroups + 1, true);
    for (int g = 1; g <= kCoordGroups; ++g) groups[static_cast<std::size_t>(g)] = mnusklop[g]->isChecked();
    return groups;
}

void Vnostock::mnured_Click() {
    TableLayoutDialog::Open(vnostockred, ws_, TableKind::kCoordinates, this, GroupTicks());
}

void Vnostock::ApplyCoordTableLayout() {
    // The cell being edited is settled under the map it was typed into.
    if (Row() >= 1 && Col() >= 1) tabela_LeaveCell(Row(), Col());
    const LayoutDraft d =
        TableLayoutDialog::Requested(vnostockred, ws_, TableKind::kCoordinates, red.data(), GroupTicks());
    auto widths = CurrentWidthsTwips();
    ApplyLayoutToMap(d, red.data(), redime.data(), widths.data());
    connections.map.Rebuild();
    RefreshHeadings();
    model->CellsChanged(1, 0, connections.RowCount(), kCoordColumns - 1);
    ApplyColumnWidths(widths);
    for (int g = 1; g <= kCoordGroups; ++g) mnusklop[g]->setChecked(d.groups[static_cast<std::size_t>(g)]);
    TableLayoutDialog::EndRequest(vnostockred, ws_, TableKind::kCoordinates);
    ShowRowSwitches();
    SetPisi(connections.CellText(Row(), Col()));
    pisiTag = "nova";
    cellWritten_ = false;
}

} // namespace vl
