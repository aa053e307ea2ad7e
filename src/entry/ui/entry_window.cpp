#include "entry/ui/entry_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <cmath>

#include "core/model/survey_range.h"
#include "core/text/strings.h"
#include "core/workspace.h"
#include "entry/cell_rules.h"
#include "entry/switch_menu.h"
#include "entry/table_layout.h"
#include "entry/ui/entry_keys.h"
#include "entry/ui/navezava.h"
#include "entry/ui/switch_menus.h"
#include "entry/ui/vnos.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"
#include "services/messages.h"
#include "state/requests.h"
#include "views/common/view_link.h"
#include "views/output/listing.h"

namespace vl {

QLabel* MakeTwipsLabel(QWidget* parent, const char* name, const char* text, double left, double top,
                       double width, double height, Qt::Alignment alignment) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(alignment | Qt::AlignVCenter);
    PlaceTwips(l, left, top, width, height);
    return l;
}

QLineEdit* MakeTwipsBox(QWidget* parent, const char* name, double left, double top, double width,
                        double height, QObject* filter) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    PlaceTwips(e, left, top, width, height);
    e->installEventFilter(filter);
    return e;
}

QAction* AddMenuItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& key) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
}

QToolBar* MakeEntryToolbar(QWidget* parent, const std::vector<ToolbarButton>& buttons,
                           const std::function<void(const QString& key)>& click) {
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setIconSize(QSize(14, 14));
    bar->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setSpacing(0);
    for (const ToolbarButton& b : buttons) {
        const QString key = QLatin1String(b.key);
        if (b.icon == QStyle::SP_CustomBase) {
            bar->addSeparator()->setObjectName(key);
            continue;
        }
        QAction* a = bar->addAction(parent->style()->standardIcon(b.icon), QString());
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf8(b.tip));
        if (key == QLatin1String("gauto")) a->setCheckable(true);
        QObject::connect(a, &QAction::triggered, bar, [click, key] { click(key); });
    }
    return bar;
}

QTableView* MakeEntryGrid(QWidget* parent, const char* name, QAbstractItemModel* model, double left,
                          double top, double width, double height, QObject* filter) {
    auto* v = new QTableView(parent);
    v->setObjectName(QLatin1String(name));
    v->setModel(model);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionMode(QAbstractItemView::ContiguousSelection);
    v->setSelectionBehavior(QAbstractItemView::SelectItems);
    v->setTabKeyNavigation(false);
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(TwipsY(255));
    v->horizontalHeader()->setSectionsClickable(false);
    v->horizontalHeader()->setMinimumSectionSize(0); // a hidden group keeps its 30-twip sliver
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    v->setWordWrap(false);
    v->installEventFilter(filter);
    v->viewport()->installEventFilter(filter);
    PlaceTwips(v, left, top, width, height);
    return v;
}

std::pair<int, int> SelectionCorner(const QTableView* grid) {
    const QModelIndex cur = grid->currentIndex();
    for (const QItemSelectionRange& r : grid->selectionModel()->selection())
        if (r.contains(cur))
            return {(r.top() == cur.row() ? r.bottom() : r.top()) + 1,
                    r.left() == cur.column() ? r.right() : r.left()};
    return {cur.isValid() ? cur.row() + 1 : 1, cur.isValid() ? cur.column() : 1};
}

bool ShowNeighbour(VnosHost* host, const QWidget* self, const std::string& name) {
    if (host) return host->ShowWindow(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != self && w->objectName() == Q(name)) {
            WindowHost::show(w);
            return true;
        }
    return false;
}

bool HasNeighbour(VnosHost* host, const QWidget* self, const std::string& name) {
    if (host) return host->HasWindow(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != self && w->objectName() == Q(name)) return true;
    return false;
}

void HandOffPuppets(EntryWindowState& state, std::string& extendedProfileTag,
                    const std::function<bool(const std::string& view)>& show) {
    // The views follow the edit on the program's own: the user stays in the entry window.
    const WindowHost::OnItsOwn own;
    link::HandOffToViews(state, extendedProfileTag, show);
}

bool PuppetsWantCommit(EntryWindowState& state, bool plan, bool profile, bool extended) {
    return link::WantCommit(state, plan, profile, extended);
}

bool MayCloseEntryWindow(Workspace& ws, const std::string& title, const std::string& unsavedMark) {
    if (unsavedMark != "!") return true;
    ShowMessage(ws, title, "Spremembe niso shranjene.\r\n\r\nVseeno zaprem?", kOkCancel | kIconExclamation);
    return !ws.lastanswer.isText && ws.lastanswer.code == kAnswerOk;
}

void ForgetEntryWindow(EntryWindowState& state) {
    state.open = false;
    state.klabel.clear();
    state.ime = 0;
    link::ResetMarks(state);
}

void TypeIntoEditBox(QLineEdit* pisi, std::string& pisiTag, const QString& text,
                     const std::function<void()>& writeBack) {
    for (QChar ch : text) {
        const char32_t c = ch.unicode();
        if (!entry::IsAcceptedChar(c) && c != U'"') continue;
        if (pisiTag == "nova") {
            pisi->clear();
            pisiTag.clear();
        }
        pisi->setText(pisi->text() + ch);
        writeBack();
    }
}

// ---------------------------------------------------------------------------------------------
// EntryWindowBase

EntryWindowBase::EntryWindowBase(Workspace& ws, VnosHost* host, QWidget* parent, const char* title)
    : QMainWindow(parent), ws_(ws), host_(host), title_(title) {}

std::string& EntryWindowBase::mnutlorisTag() {
    return EntryState().puppetPlan;
}
std::string& EntryWindowBase::mnuprofilTag() {
    return EntryState().puppetProfile;
}
std::string& EntryWindowBase::mnuiprofilTag() {
    return EntryState().puppetExtended;
}

void EntryWindowBase::PrintTable() {
    ws_.listingPrint.tag = S(objectName());
    ShowNamed("psetup");
}

void EntryWindowBase::ClearPuppetTags() {
    link::ResetMarks(EntryState());
}

bool EntryWindowBase::PuppetsIdle() {
    return link::MarksIdle(EntryState());
}

void EntryWindowBase::ApplyRowSwitches(const std::string& switchText) {
    stikala->Apply(entry::SwitchMenuStateFromText(switchText));
}

void EntryWindowBase::Message(const std::string& text) {
    ShowMessage(ws_, title_, text, kOkOnly);
}

bool EntryWindowBase::RefuseTooLargeHeader(const QLineEdit* declination) {
    // Read as the commit reads them: the declination by the number reader, the coordinates as the
    // placement does.
    auto refused = [this](const QLineEdit* box, SurveyValueKind kind) {
        const std::string t = S(box->text());
        if (SurveyValue(t)) return false;
        Message(TooLargeValueText(kind, text::TrimBlanks(t), ws_.letters));
        return true;
    };
    if (declination && refused(declination, SurveyValueKind::Declination)) return true;
    for (const QLineEdit* box : {fixx, fixz, fixy})
        if (refused(box, SurveyValueKind::FixedCoordinate)) return true;
    return false;
}

void EntryWindowBase::LimitMessage() {
    Message("Število vizur je omejeno na 65025.");
}

void EntryWindowBase::MakeToolbar(std::initializer_list<vl::ToolbarButton> middle) {
    std::vector<vl::ToolbarButton> buttons{
        {"gok", "Potrdi", QStyle::SP_DialogApplyButton},
        {"gsave", "Shrani", QStyle::SP_DialogSaveButton},
        {"s1", "", QStyle::SP_CustomBase},
        {"ginsert", "Vrini vrstico", QStyle::SP_FileDialogNewFolder},
        {"gdelete", "Odstrani vrstice", QStyle::SP_TrashIcon},
    };
    buttons.insert(buttons.end(), middle.begin(), middle.end());
    buttons.insert(buttons.end(), {
                                      {"s3", "", QStyle::SP_CustomBase},
                                      {"gprint", "Natisni tabelo", QStyle::SP_FileIcon},
                                      {"ginfo", "O programu", QStyle::SP_MessageBoxInformation},
                                      {"ghelp", "Pomoč", QStyle::SP_DialogHelpButton},
                                  });
    Toolbar1 = MakeEntryToolbar(central_, buttons, [this](const QString& key) { Toolbar1_ButtonClick(key); });
}

void EntryWindowBase::MakeHeaderBoxes(const HeaderPlaces& p) {
    auto label = [&](const char* name, const char* text, const TwipsPlace& r,
                     Qt::Alignment a = Qt::AlignLeft) {
        return MakeTwipsLabel(central_, name, text, r.l, r.t, r.w, r.h, a);
    };
    auto box = [&](const char* name, const TwipsPlace& r) {
        return MakeTwipsBox(central_, name, r.l, r.t, r.w, r.h, this);
    };
    Line1 = new QFrame(central_);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Label1 = label("Label1", "Vnos:", p.label1, Qt::AlignRight);
    pisi = box("pisi", p.pisi);
    klabel = label("klabel", "Ime objekta", p.klabel);
    ime = box("ime", p.ime);
    Label12 = label("Label12", "Fiksna točka", p.label12);
    fixt = box("fixt", p.fixt);
    Label13 = label("Label13", "Horizontalnost (X)", p.label13);
    fixx = box("fixx", p.fixx);
    Label14 = label("Label14", "Transverzalnost (Y)", p.label14);
    fixz = box("fixz", p.fixz);
    Label15 = label("Label15", "Vertikalnost (Z)", p.label15);
    fixy = box("fixy", p.fixy);
}

void EntryWindowBase::ConnectCellEvents() {
    connect(tabela->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur, const QModelIndex& prev) {
                if (loading_) return;
                if (prev.isValid()) tabela_LeaveCell(prev.row() + 1, prev.column());
                if (cur.isValid()) tabela_EnterCell();
            });
}

void EntryWindowBase::AddObjectMenuHead(QMenuBar* bar) {
    auto item = [&](QMenu* m, const char* name, const char* caption, const QKeySequence& key = {}) {
        return AddMenuItem(m, name, caption, key);
    };
    mnuobjekt = bar->addMenu(QStringLiteral("Objekt"));
    mnuobjekt->setObjectName(QStringLiteral("mnuobjekt"));
    mnutloriscall = item(mnuobjekt, "mnutloriscall", "Tloris", QKeySequence(Qt::Key_F1));
    mnuprofilcall = item(mnuobjekt, "mnuprofilcall", "Profil", QKeySequence(Qt::Key_F2));
    mnuiprofilcall = item(mnuobjekt, "mnuiprofilcall", "Iztegnjeni profil", QKeySequence(Qt::Key_F3));
    connect(mnutloriscall, &QAction::triggered, this, [this] { ShowNamed("tloris"); });
    connect(mnuprofilcall, &QAction::triggered, this, [this] { ShowNamed("profil"); });
    connect(mnuiprofilcall, &QAction::triggered, this, [this] { ShowNamed("iprofil"); });
    mnuobjekt->addSeparator();
    mnuprint = item(mnuobjekt, "mnuprint", "Natisni tabelo");
    connect(mnuprint, &QAction::triggered, this, [this] { PrintTable(); });
    mnuobjekt->addSeparator();
}

QAction* EntryWindowBase::AddGroupItem(int g, const QString& caption) {
    QAction* a = mnup->addAction(caption);
    a->setObjectName(QStringLiteral("mnusklop(%1)").arg(g));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, g] { SklopToggled(g); });
    return a;
}

void EntryWindowBase::BindPuppetItems() {
    for (QAction* a : {mnutloris, mnuprofil, mnuiprofil}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] {
            PuppetToggled(a, a == mnutloris   ? mnutlorisTag()
                             : a == mnuprofil ? mnuprofilTag()
                                              : mnuiprofilTag());
        });
    }
}

void EntryWindowBase::BindSwitchMenus(QMenuBar* bar, const QString& resetName, const QString& radialName,
                                      const std::function<void()>& onReset) {
    stikala = new SwitchMenus(bar, resetName, radialName, this);
    stikala->setToken = [this](const std::string& key, int value) { SetSwitchToken(key, value); };
    stikala->onReset = onReset;
}

void EntryWindowBase::AddInfoMenu(QMenuBar* bar) {
    mnuinfo = bar->addMenu(QStringLiteral("Info"));
    mnuinfo->setObjectName(QStringLiteral("mnuinfo"));
    mnuhelp = AddMenuItem(mnuinfo, "mnuhelp", "Pomoč");
    mnuabout = AddMenuItem(mnuinfo, "mnuabout", "O programu");
    connect(mnuhelp, &QAction::triggered, this, [this] { ShowNamed("help"); });
    connect(mnuabout, &QAction::triggered, this, [this] { ShowNamed("predstavitev"); });
}

QMenu* EntryWindowBase::mnus() const {
    return stikala->mnus;
}

QAction* EntryWindowBase::ToolbarButton(const QString& key) const {
    for (QAction* a : Toolbar1->actions())
        if (a->objectName() == key) return a;
    return nullptr;
}

void EntryWindowBase::EnableNeighbourMenus() {
    mnuhelp->setEnabled(HasNamed("help"));
    ToolbarButton(QStringLiteral("ghelp"))->setEnabled(mnuhelp->isEnabled());
    mnuabout->setEnabled(HasNamed("predstavitev"));
    ToolbarButton(QStringLiteral("ginfo"))->setEnabled(mnuabout->isEnabled());
    mnutloriscall->setEnabled(HasNamed("tloris"));
    mnuprofilcall->setEnabled(HasNamed("profil"));
    mnuiprofilcall->setEnabled(HasNamed("iprofil"));
    mnurazdaljatock->setEnabled(HasNamed("dalja"));
    ToolbarButton(QStringLiteral("grazdalja"))->setEnabled(mnurazdaljatock->isEnabled());
}

void EntryWindowBase::FitEditBoxes(double W, const TwipsPlace& fixyPlace, const TwipsPlace& pisiPlace,
                                   const TwipsPlace& komentarPlace) {
    const double fixyRight = fixyPlace.l + fixyPlace.w;
    if (fixyRight + 230 > W) {
        pisi->resize(Twips(fixyRight - pisiPlace.l), pisi->height());
        komentar->resize(Twips(fixyRight - komentarPlace.l), komentar->height());
    } else {
        pisi->resize(Twips(W - pisiPlace.l - 230), pisi->height());
        komentar->resize(Twips(W - komentarPlace.l - 230), komentar->height());
    }
}

int EntryWindowBase::ColumnWidthTwips(int c, int setTwips) const {
    const int px = tabela->columnWidth(c);
    return px == Twips(setTwips) ? setTwips
                                 : entry::ClampColumnTwips(static_cast<int>(std::lround(PixelsToTwips(px))));
}

int EntryWindowBase::RowSel() const {
    return SelectionCorner(tabela).first;
}
int EntryWindowBase::ColSel() const {
    return SelectionCorner(tabela).second;
}

void EntryWindowBase::SetCurrentIndex(const QModelIndex& idx) {
    if (tabela->currentIndex() == idx) {
        tabela->selectionModel()->select(idx, QItemSelectionModel::ClearAndSelect);
        return;
    }
    tabela->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
}

std::string EntryWindowBase::HeaderField(EntryHeaderField field) const {
    switch (field) {
    case EntryHeaderField::kIme:
        return S(ime->text());
    case EntryHeaderField::kFixt:
        return S(fixt->text());
    case EntryHeaderField::kFixx:
        return S(fixx->text());
    case EntryHeaderField::kFixy:
        return S(fixy->text());
    case EntryHeaderField::kFixz:
        return S(fixz->text());
    case EntryHeaderField::kDec:
        return DeclinationText();
    case EntryHeaderField::kKomentar:
        return S(komentar->text());
    }
    return {};
}

void EntryWindowBase::closeEvent(QCloseEvent* event) {
    CloseWheelWindow(this, event, closing_, [this] { return Form_Unload(); });
}

void EntryWindowBase::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

bool EntryWindowBase::BoxCopyPaste(QObject* watched, QEvent* event) const {
    // The window's copy and paste serve the text boxes too, through the program's clipboard.
    auto* ke = static_cast<QKeyEvent*>(event);
    return IsTextBox(qobject_cast<QWidget*>(watched)) &&
           (ke->matches(QKeySequence::Copy) || ke->matches(QKeySequence::Paste));
}

bool EntryWindowBase::GridKeyPress(QKeyEvent* ke, bool grid) {
    if (Form_KeyDown(ke->key(), ke->modifiers())) return true;
    if (grid) {
        const QString t = ke->text();
        const bool printable =
            !t.isEmpty() && t.at(0).isPrint() && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (printable) {
            Form_KeyPress(t);
            return true;
        }
    }
    return false;
}

bool EntryWindowBase::PopupFocusChange(QEvent* event) {
    const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
    return r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason || r == Qt::MenuBarFocusReason;
}

bool EntryWindowBase::RowEndKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = CtrlAlone(modifiers);
    const GridRowKey rowKey = ClassifyRowKey(key, modifiers);
    if (ctrl && rowKey == GridRowKey::kAdd) {
        AppendRowAtEnd();
        WriteBackPisi();
        return true;
    }
    if (ctrl && rowKey == GridRowKey::kDrop) {
        DropLastRow();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        EnterKey();
        WriteBackPisi();
        return true;
    }
    return false;
}

bool EntryWindowBase::ShowNamed(const std::string& name) {
    return ShowNeighbour(host_, this, name);
}

bool EntryWindowBase::HasNamed(const std::string& name) {
    return HasNeighbour(host_, this, name);
}

QWidget* EntryWindowBase::BeginCopy() {
    if (!ws_.clipboard) return nullptr;
    ws_.clipboard->SetText({});
    QWidget* a = ActiveControl();
    if (IsTextBox(a)) {
        ws_.clipboard->SetText(S(static_cast<QLineEdit*>(a)->selectedText()));
        return nullptr;
    }
    return a;
}

void EntryWindowBase::CopyText(const std::string& text) {
    ws_.clipboard->SetText(text);
}

std::string EntryWindowBase::PastedText() const {
    return ws_.clipboard ? ws_.clipboard->Text() : std::string();
}

void EntryWindowBase::OpenLinkDialog(const std::string& tag, const std::function<std::string()>& editedId,
                                     const std::function<void(const std::string& link)>& writeLink) {
    zakljucivnosTag = "!";
    if (navezava_) {
        navezava_->close();
        delete navezava_.data();
    }
    auto* dlg = new Navezava(ws_, this);
    dlg->Tag = tag;
    dlg->editedId = editedId;
    dlg->writeLink = writeLink;
    navezava_ = dlg;
    WindowHost::show(dlg);
}

} // namespace vl
