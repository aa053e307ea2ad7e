#include "entry/ui/entry_window.h"

#include <QApplication>
#include <QBasicTimer>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTimerEvent>
#include <QToolBar>
#include <algorithm>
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

namespace {

// A grid as the entry windows' commands expect it: its current cell is where the user began the
// selection, and the selection's other corner is the one that moves. Qt's own view moves its current
// index to the end of a drag, of a Shift+click and of Shift with a cursor key; a window that took that
// index as its current cell would paste, type, find and insert rows from the wrong end, and would run
// the leaving and entering of every cell a drag passes over. So the gestures that extend a selection
// are handled here: they move the corner and select the rectangle, and leave the current index (and
// with it every cell event) alone. A plain click, a plain key and a heading click set both.
//
// Column 0 is every entry grid's fixed column (row keys or point names): a press there takes the row,
// from column 1 to the last column, and a drag down it takes more rows. A click on a column's heading
// takes that column from the first row to the last; on the fixed column's heading, the whole grid.
class EntryGridView : public QTableView {
  public:
    explicit EntryGridView(QWidget* parent) : QTableView(parent) {
        horizontalHeader()->viewport()->installEventFilter(this);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { headingResized_ = true; });
    }

    // The whole grid: the first cell current, the corner in the last row's last column.
    void selectAll() override {
        if (Rows() == 0) return;
        SetBoth(0, kFirstColumn, Rows() - 1, LastColumn());
    }

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        drag_ = Drag::kNone;
        basePress_ = false;
        const QModelIndex at = indexAt(e->position().toPoint());
        if (e->button() != Qt::LeftButton || !at.isValid()) {
            BasePress(e);
            return;
        }
        const bool extend = (e->modifiers() & Qt::ShiftModifier) && currentIndex().isValid();
        if (at.column() < kFirstColumn) {
            if (extend)
                MoveCorner(at.row(), LastColumn());
            else
                SetBoth(at.row(), kFirstColumn, at.row(), LastColumn());
            drag_ = Drag::kRows;
        } else {
            if (extend)
                MoveCorner(at.row(), at.column());
            else
                BasePress(e);
            drag_ = Drag::kCells;
        }
        e->accept();
    }

    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton)) {
            if (e->buttons() == Qt::NoButton) QTableView::mouseMoveEvent(e); // hovering
            return;
        }
        e->accept();
        if (drag_ == Drag::kNone) return; // the button went down elsewhere: nothing is dragged here
        dragPos_ = e->position().toPoint();
        DragTo(dragPos_);
        // At the edge and beyond it the grid scrolls on while the button is held.
        if (!Inner().contains(dragPos_)) {
            if (!scrollTimer_.isActive()) scrollTimer_.start(kScrollInterval, this);
        } else {
            scrollTimer_.stop();
        }
    }

    void timerEvent(QTimerEvent* e) override {
        if (e->timerId() != scrollTimer_.timerId()) {
            QTableView::timerEvent(e);
            return;
        }
        const QRect inner = Inner();
        auto scroll = [](QScrollBar* bar, int pos, int low, int high) {
            const int was = bar->value();
            if (pos < low) bar->setValue(was - bar->singleStep());
            if (pos > high) bar->setValue(was + bar->singleStep());
            return bar->value() != was;
        };
        const bool down = scroll(verticalScrollBar(), dragPos_.y(), inner.top(), inner.bottom());
        const bool across = scroll(horizontalScrollBar(), dragPos_.x(), inner.left(), inner.right());
        if (drag_ == Drag::kNone || !(down || across)) {
            scrollTimer_.stop();
            return;
        }
        DragTo(dragPos_);
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        drag_ = Drag::kNone;
        scrollTimer_.stop();
        if (basePress_) {
            basePress_ = false;
            // After a press on a cell already selected, Qt's release selects what is under the pointer:
            // where that is no cell (a drag let go beyond the grid's edge or below its last row), it
            // would empty the selection, and the block the drag reached would be lost. There Qt's
            // release has nothing else to do.
            if (indexAt(e->position().toPoint()).isValid())
                Plain(e, [this](QMouseEvent* p) { QTableView::mouseReleaseEvent(p); });
            else
                e->accept();
            return;
        }
        e->accept();
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->modifiers() & Qt::ShiftModifier) {
            mousePressEvent(e);
            return;
        }
        Plain(e, [this](QMouseEvent* p) { QTableView::mouseDoubleClickEvent(p); });
    }

    void keyPressEvent(QKeyEvent* e) override {
        if ((e->modifiers() & Qt::ShiftModifier) && currentIndex().isValid() && ExtendByKey(e)) {
            e->accept();
            return;
        }
        QTableView::keyPressEvent(e);
    }

    // A click on a column heading (not the end of a column's resizing, nor a press that moved).
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != horizontalHeader()->viewport()) return QTableView::eventFilter(watched, event);
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            headingPress_ = me->button() == Qt::LeftButton ? me->position().toPoint() : QPoint(-1, -1);
            headingResized_ = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            const QPoint pos = me->position().toPoint();
            const int section = horizontalHeader()->logicalIndexAt(pos);
            const bool click = me->button() == Qt::LeftButton && headingPress_.x() >= 0 && !headingResized_ &&
                               section >= 0 && section == horizontalHeader()->logicalIndexAt(headingPress_) &&
                               (pos - headingPress_).manhattanLength() < QApplication::startDragDistance();
            headingPress_ = QPoint(-1, -1);
            if (click) HeadingClick(section, me->modifiers() & Qt::ShiftModifier);
        }
        return QTableView::eventFilter(watched, event);
    }

  private:
    static constexpr int kFirstColumn = 1;
    static constexpr int kScrollInterval = 100; // ms between the rows a held drag scrolls on
    enum class Drag { kNone, kCells, kRows };

    // The viewport less its scrolling margin.
    QRect Inner() const {
        const int m = autoScrollMargin();
        return viewport()->rect().adjusted(m, m, -m, -m);
    }
    // The corner goes to the cell under the pointer, or to the nearest cell in view when the pointer is
    // beyond the cells; a drag begun on the fixed column takes whole rows.
    void DragTo(QPoint pos) {
        const QRect area = viewport()->rect();
        if (area.isEmpty() || Rows() == 0) return;
        const QPoint inside(std::clamp(pos.x(), area.left(), area.right()),
                            std::clamp(pos.y(), area.top(), area.bottom()));
        int r = rowAt(inside.y()), c = columnAt(inside.x());
        if (r < 0) r = inside.y() < rowViewportPosition(0) ? 0 : Rows() - 1;
        if (c < 0) c = LastShownColumn();
        if (drag_ == Drag::kRows)
            MoveCorner(r, LastColumn());
        else
            MoveCorner(r, std::max(c, kFirstColumn));
    }

    int Rows() const { return model() ? model()->rowCount() : 0; }
    int LastColumn() const { return model() ? model()->columnCount() - 1 : 0; }
    // The last column the user can see (a grid's hidden column has no width).
    int LastShownColumn() const {
        int c = LastColumn();
        while (c > kFirstColumn && (isColumnHidden(c) || columnWidth(c) == 0)) --c;
        return c;
    }
    bool Shown(int c) const { return !isColumnHidden(c) && columnWidth(c) > 0; }

    // Qt's own handling of the event without the modifiers with which it would extend the selection
    // from its anchor.
    template <class Handle> static void Plain(QMouseEvent* e, Handle handle) {
        QMouseEvent plain(e->type(), e->position(), e->scenePosition(), e->globalPosition(), e->button(),
                          e->buttons(), Qt::NoModifier, e->pointingDevice());
        plain.setTimestamp(e->timestamp());
        handle(&plain);
        e->setAccepted(plain.isAccepted());
    }
    // Qt's own press: the cell pressed becomes current and the whole selection.
    void BasePress(QMouseEvent* e) {
        Plain(e, [this](QMouseEvent* p) { QTableView::mousePressEvent(p); });
        basePress_ = true;
    }

    QItemSelection Rectangle(int r1, int c1, int r2, int c2) const {
        return QItemSelection(model()->index(std::min(r1, r2), std::min(c1, c2)),
                              model()->index(std::max(r1, r2), std::max(c1, c2)));
    }
    // The corner moves; the current cell stays.
    void MoveCorner(int row, int col) {
        const QModelIndex cur = currentIndex();
        if (!cur.isValid() || Rows() == 0) return;
        row = std::clamp(row, 0, Rows() - 1);
        col = std::clamp(col, kFirstColumn, LastColumn());
        const QItemSelection rect = Rectangle(cur.row(), cur.column(), row, col);
        if (selectionModel()->selection() != rect)
            selectionModel()->select(rect, QItemSelectionModel::ClearAndSelect);
    }
    // The cell (row, col) becomes current (the window's cell events run), then the corner goes to
    // (rowSel, colSel).
    void SetBoth(int row, int col, int rowSel, int colSel) {
        if (Rows() == 0) return;
        row = std::clamp(row, 0, Rows() - 1);
        col = std::clamp(col, kFirstColumn, LastColumn());
        selectionModel()->setCurrentIndex(model()->index(row, col), QItemSelectionModel::ClearAndSelect);
        MoveCorner(rowSel, colSel);
    }

    // Shift with a cursor key moves the corner as the key alone would move the current cell.
    bool ExtendByKey(const QKeyEvent* e) {
        const auto [rowSel, colSel] = SelectionCorner(this);
        int r = rowSel - 1, c = colSel;
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(0)));
        auto step = [&](int from, int by) {
            int to = from + by;
            while (to > kFirstColumn && to < LastColumn() && !Shown(to)) to += by;
            return to >= kFirstColumn && to <= LastColumn() && Shown(to) ? to : from;
        };
        switch (e->key()) {
        case Qt::Key_Up:
            r -= 1;
            break;
        case Qt::Key_Down:
            r += 1;
            break;
        case Qt::Key_PageUp:
            r -= page;
            break;
        case Qt::Key_PageDown:
            r += page;
            break;
        case Qt::Key_Left:
            c = step(c, -1);
            break;
        case Qt::Key_Right:
            c = step(c, 1);
            break;
        case Qt::Key_Home:
            c = kFirstColumn;
            if (ctrl) r = 0;
            break;
        case Qt::Key_End:
            c = LastShownColumn();
            if (ctrl) r = Rows() - 1;
            break;
        default:
            return false;
        }
        r = std::clamp(r, 0, Rows() - 1);
        MoveCorner(r, c);
        scrollTo(model()->index(r, c));
        return true;
    }

    void HeadingClick(int section, bool extend) {
        if (Rows() == 0) return;
        setFocus(Qt::MouseFocusReason); // as a click into the cells: the control left is left first
        if (extend && currentIndex().isValid())
            MoveCorner(Rows() - 1, section < kFirstColumn ? LastColumn() : section);
        else if (section < kFirstColumn)
            SetBoth(0, kFirstColumn, Rows() - 1, LastColumn());
        else
            SetBoth(0, section, Rows() - 1, section);
    }

    Drag drag_ = Drag::kNone;
    QPoint dragPos_;
    QBasicTimer scrollTimer_;
    bool basePress_ = false; // the press went to Qt's own handling, and so goes its release
    QPoint headingPress_{-1, -1};
    bool headingResized_ = false;
};

} // namespace

QTableView* MakeEntryGrid(QWidget* parent, const char* name, QAbstractItemModel* model, double left,
                          double top, double width, double height, QObject* filter) {
    auto* v = new EntryGridView(parent);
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

GridBlock SelectedBlock(const QTableView* grid) {
    const QModelIndex cur = grid->currentIndex();
    const int row = cur.isValid() ? cur.row() + 1 : 1, col = cur.isValid() ? cur.column() : 1;
    const auto [rowSel, colSel] = SelectionCorner(grid);
    return {std::min(row, rowSel), std::min(col, colSel), std::max(row, rowSel), std::max(col, colSel)};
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
    for (QChar typed : text) {
        // A no-break space is the blank, a minus sign or an en dash the "-" the cell takes.
        const char32_t c = text::TypedCellCharacter(typed.unicode());
        if (!entry::IsAcceptedChar(c) && c != U'"') continue;
        if (pisiTag == "nova") {
            pisi->clear();
            pisiTag.clear();
        }
        pisi->setText(pisi->text() + QChar(static_cast<char16_t>(c)));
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
        if (kind == SurveyValueKind::FixedCoordinate ? FixedCoordinateValue(t) : SurveyValue(t)) return false;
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

class EntryWindowBase::EditBoxDrops : public QObject {
  public:
    explicit EditBoxDrops(EntryWindowBase* w) : QObject(w), w_(w) {}
    // Only a drag or a drop reaches the window: the box sends other events while the window is being
    // destroyed (it hides as it goes), when the window's part of the object is gone.
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
        return w_->EditBoxDrop(event);
    }

  private:
    EntryWindowBase* w_;
};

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
    pisi->installEventFilter(new EditBoxDrops(this));
    // The user's edits come first (Qt reports an edit before the change it makes), so a change with
    // a text the box does not hold yet is the program's filling. Qt reports every edit of the user's
    // here, whatever made it (a key, the box's own context menu, a middle-click paste, a drop): each
    // is an edit of the window, as a key is, and reaches the cell.
    connect(pisi, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString before = text.left(pisi->cursorPosition());
        pisiText_.Edit(RawS(text), static_cast<std::size_t>(before.toUcs4().size()));
        zakljucivnosTag = "!";
        ClearPuppetTags();
        pisi_Change();
    });
    connect(pisi, &QLineEdit::textChanged, this, [this](const QString& text) {
        std::string now = RawS(text);
        if (now != pisiText_.text()) pisiText_.Fill(std::move(now));
    });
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

bool EntryWindowBase::EditBoxDrop(QEvent* event) {
    const QEvent::Type type = event->type();
    // Dropped into a window the user is not in, the text would reach no cell: the drop is refused,
    // and the text stays where it came from.
    if (!isActiveWindow()) {
        event->ignore();
        return true;
    }
    // As a click into the box before a paste: the control left is left, and the box edits its cell.
    if (type == QEvent::Drop && focusWidget() != pisi) pisi->setFocus(Qt::MouseFocusReason);
    if (type == QEvent::Drop && focusWidget() != pisi) {
        event->ignore();
        return true;
    }
    return false;
}

void EntryWindowBase::TakeBoxBeingTyped() {
    if (focusWidget() == pisi) LeaveEditBox(nullptr);
}

void EntryWindowBase::FillPisi(const QString& text) {
    pisi->setText(text);
    pisiText_.Fill(RawS(text));
}

void EntryWindowBase::PisiTaken(const std::string& cellText) {
    if (RawS(pisi->text()) != cellText)
        FillPisi(Q(cellText));
    else
        pisiText_.Fill(cellText);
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
    // A pasted text is filed where it comes in, whichever clipboard gave it: its spaces, hyphens and
    // signs as the program holds them, as a typed one (a note keeps no U+2010 the project file cannot
    // hold, a name pasted names the station the keys name).
    return ws_.clipboard ? text::PlainSpacesAndSigns(ws_.clipboard->Text()) : std::string();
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
