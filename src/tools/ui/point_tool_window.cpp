/*
 * Turns choices in paired object and station lists into points. Form_Load marks the lists stale;
 * Form_Activate then refills the object lists and offsets and selects each first row, which leads
 * through objekti_Click and SelectStation to the subclass's tocke_Click. Chosen and ChosenPoint
 * read the current rows back as store indexes and coordinates. refreshcount and shownObject_
 * together decide whether a station list is rebuilt. Point numbers k start at 1, the vectors
 * behind them at 0.
 */
#include "tools/ui/point_tool_window.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>

#include "core/workspace.h"
#include "platform/qt/qt_platform.h"

namespace vl {

// The model reset makes the attached view drop its current index, so a row has to be selected
// again afterwards.
void StationListModel::SetItems(std::vector<StationItem> items) {
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

const StationItem* StationListModel::Item(int row) const {
    return row >= 0 && row < static_cast<int>(items_.size()) ? &items_[static_cast<std::size_t>(row)] : nullptr;
}

int StationListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

// An invalid index has row -1, for which Item gives null, so it yields an empty value.
// Qt::UserRole carries the signed shot end that Chosen reads back.
QVariant StationListModel::data(const QModelIndex& index, int role) const {
    const StationItem* item = Item(index.row());
    if (!item) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return Q(item->text);
    if (role == Qt::UserRole) return item->end;
    return {};
}

PointToolWindow::PointToolWindow(Workspace& ws, int tool, int points, QWidget* parent)
    : QWidget(parent, Qt::Window), ws_(ws), tool_(tool), points_(points),
      shownObject_(static_cast<std::size_t>(points), -1) {
    // Closing deletes the window, so it must be created with new and no plain pointer to it may be
    // used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // The twips layout is sized for a small dialog font, as in the main window.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    for (int k = 1; k <= points; ++k) {
        auto* objects = new QListWidget(this);
        objectLists_.push_back(objects);
        connect(objects, &QListWidget::currentRowChanged, this, [this, k] { objekti_Click(k); });
        auto* stations = new QListView(this);
        stations->setUniformItemSizes(true);
        stations->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto* model = new StationListModel(stations);
        stations->setModel(model);
        models_.push_back(model);
        stationLists_.push_back(stations);
        // Connected after setModel, because setModel gives the view a new selection model and a
        // connection to the earlier one would be lost.
        connect(stations->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, k] { tocke_Click(k); });
    }
}

void PointToolWindow::Form_Load() {
    // Padding to four flags keeps the index by tool_ within the string, which may still be short
    // or empty.
    if (ws_.toolReload.size() < 4) ws_.toolReload.resize(4, '-');
    ws_.toolReload[static_cast<std::size_t>(tool_)] = '+';
    firstShow = "+";
}

void PointToolWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event on gaining and on losing activation, so the present state is passed
    // along.
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

void PointToolWindow::Form_Activate() {
    if (ws_.toolReload.size() < 4) ws_.toolReload.resize(4, '-');
    char& flag = ws_.toolReload[static_cast<std::size_t>(tool_)];
    // Either flag is enough for a rebuild: the one in the workspace or the window's own first-show
    // flag. Both are lowered before the work starts.
    if (flag != '+' && firstShow != "+") return;
    firstShow.clear();
    flag = '-';
    refreshcount = points_;
    for (QListWidget* list : objectLists_) {
        const QSignalBlocker block(list);
        list->clear();
    }
    // Axis captions: point 1's from the program settings, the other points' from point 1's.
    const std::string captions[] = {ws_.settings.kox, ws_.settings.koy, ws_.settings.koz};
    for (int row = 0; row < 3; ++row) {
        if (QLabel* first = AxisLabel(1, row)) first->setText(Q(captions[row]));
        // The caption is copied from point 1's label, so a subclass that returns a label for a
        // later point must return one for point 1 as well.
        for (int k = 2; k <= points_; ++k)
            if (QLabel* l = AxisLabel(k, row)) l->setText(AxisLabel(1, row)->text());
    }
    // Must precede the selections below: they run tocke_Click, and ChosenPoint reads these
    // offsets.
    offsets = ComputePlacementOffsets(ws_);
    const std::vector<ObjectItem> objects = PointToolObjects(ws_.store);
    for (QListWidget* list : objectLists_) {
        const QSignalBlocker block(list);
        for (const ObjectItem& o : objects) {
            auto* item = new QListWidgetItem(Q(o.text), list);
            item->setData(Qt::UserRole, o.object);
        }
    }
    // Lists are handled in ascending k because refreshcount counts down in step with them. A later
    // list has no current object until its turn, so Chosen is false for it meanwhile.
    for (int k = 1; k <= points_; ++k) {
        QListWidget* list = ObjectList(k);
        if (list->count() == 0) {
            models_[static_cast<std::size_t>(k - 1)]->SetItems({});
            continue;
        }
        list->setCurrentRow(0); // runs objekti_Click when the row changes
        // Covers the case where row 0 was already current and no signal came. After a signal, this
        // second call finds the count lowered and the same object shown, and returns.
        objekti_Click(k);
    }
}

void PointToolWindow::objekti_Click(int k) {
    QListWidget* list = ObjectList(k);
    QListWidgetItem* selected = list->currentItem();
    if (!selected) return;
    const int obj = selected->data(Qt::UserRole).toInt();
    int& shown = shownObject_[static_cast<std::size_t>(k - 1)];
    // During a refresh, list k is due when the count is N - k + 1, and is then rebuilt even if its
    // object number is unchanged. With three points the count goes 3, 2, 1, 0 as lists 1, 2 and 3
    // are done. Otherwise only a different object causes a rebuild.
    if (refreshcount != points_ - k + 1 && obj == shown) return;
    refreshcount = points_ - k;
    std::vector<StationItem> items;
    if (obj >= 1 && obj <= ws_.store.objectcount()) items = BuildStationList(ws_.store.object(obj));
    StationListModel* model = models_[static_cast<std::size_t>(k - 1)];
    {
        // Keeps the exchange of items from running tocke_Click; the selection of row 0 below does
        // that once the new list is in place.
        const QSignalBlocker block(StationList(k)->selectionModel());
        model->SetItems(std::move(items));
    }
    shown = obj;
    if (model->rowCount() > 0) SelectStation(k, 0);
}

void PointToolWindow::SelectStation(int k, int row) {
    QListView* view = StationList(k);
    if (row < 0) {
        view->selectionModel()->clear(); // clears the current index too, which runs tocke_Click
        return;
    }
    // The view signals only a change of index, hence the direct call when the row is already
    // current.
    const QModelIndex index = view->model()->index(row, 0);
    if (view->currentIndex() == index)
        tocke_Click(k); // selecting the selected item again still computes
    else
        view->setCurrentIndex(index);
}

bool PointToolWindow::Chosen(int k, int& object, int& end) const {
    QListWidgetItem* o = ObjectList(k)->currentItem();
    const QModelIndex s = StationList(k)->currentIndex();
    if (!o || !s.isValid()) return false;
    object = o->data(Qt::UserRole).toInt();
    end = s.data(Qt::UserRole).toInt();
    if (object < 1 || object > ws_.store.objectcount()) return false;
    const int shots = ws_.store.object(object).shotcount();
    // The store is checked afresh since it may have changed after the lists were filled. For an
    // object with 5 shots the valid ends are -5 to -1 and 1 to 5. The output arguments may already
    // be set when this returns false.
    return end != 0 && end >= -shots && end <= shots;
}

bool PointToolWindow::ChosenPoint(int k, bool relative, ToolPoint& p) const {
    int object = 0, end = 0;
    if (!Chosen(k, object, end)) return false;
    // The offset vectors are indexed by the object number itself, not by the number less one.
    const std::size_t i = static_cast<std::size_t>(object);
    // Offsets of an object loaded after the last rebuild are not known yet: it stays in its own frame.
    if (relative || i >= offsets.x.size())
        p = StationPoint(ws_.store.object(object), end, 0, 0, 0);
    else
        p = StationPoint(ws_.store.object(object), end, offsets.x[i], offsets.y[i], offsets.z[i]);
    return true;
}

// The window is the parent of each control made here, so Qt deletes the controls along with it.
QLabel* PointToolWindow::MakeLabel(const char* name, const char* text, bool rightAligned) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(QString::fromLatin1(name));
    if (rightAligned) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit* PointToolWindow::MakeBox(const QString& name) {
    auto* b = new QLineEdit(this);
    b->setObjectName(name);
    b->setReadOnly(true);
    return b;
}

QFrame* PointToolWindow::MakeLine(const char* name, bool vertical) {
    auto* f = new QFrame(this);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

std::string PointToolWindow::ChosenText(int k) const {
    const QModelIndex s = StationList(k)->currentIndex();
    return s.isValid() ? S(s.data(Qt::DisplayRole).toString()) : std::string();
}

} // namespace vl
