#include "entry/ui/entry_window.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolBar>

#include "core/workspace.h"
#include "entry/cell_rules.h"
#include "entry/ui/vnos.h"
#include "state/requests.h"
#include "platform/prompter.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"
#include "services/messages.h"
#include "views/common/view_link.h"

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

QToolBar* MakeEntryToolbar(QWidget* parent, std::initializer_list<ToolbarButton> buttons,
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

} // namespace vl
