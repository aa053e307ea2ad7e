/*
 * Base behaviour for the windows that edit a layer's table. A change of the whole store runs
 * inside the model's reset, a change of some cells is announced to the view, and both use the
 * table the derived window puts in `table_`. Qt's activation, hide, resize and close events are
 * turned into the Form_ handlers, and `closing_` keeps the hide that belongs to a close from
 * running the hand-off. Block positions count from 1, while Qt's indexes count from 0.
 */
#include "layers/ui/layer_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "core/text/strings.h"
#include "core/workspace.h"
#include "graphics/ui/qt_colour.h"
#include "services/messages.h"

namespace vl {

void TellValueChange(Workspace& ws, const std::string& title, const std::string& answer, layers::ValueChange change) {
    if (change == layers::ValueChange::kAnswerTooLarge)
        ShowMessage(ws, title, TooLargeNumberText(text::TrimBlanks(answer), ws.letters), 0);
    else if (change == layers::ValueChange::kResultTooLarge)
        ShowMessage(ws, title, ResultTooLargeText(), 0);
}

void SyncLayerLoadItem(QAction* load, bool open) {
    // A drawing window may have no such item; callers pass the result of findChild unchecked.
    if (!load) return;
    load->setCheckable(true);
    load->setChecked(open);
}

void LayerTableModel::Reset(const std::function<void()>& change) {
    // The change has to lie between begin and end: the view drops its indexes and reads the row
    // and column counts again afterwards.
    beginResetModel();
    change();
    endResetModel();
}

void LayerTableModel::CellsChanged(int r1, int c1, int r2, int c2) {
    // An empty table, or a block that starts at 0 because no cell is current, has no index to
    // announce.
    if (rowCount() == 0 || r1 < 1 || c1 < 1) return;
    emit dataChanged(index(r1 - 1, c1 - 1), index(r2 - 1, c2 - 1));
}

LayerWindow::LayerWindow(const char* name, const QString& caption, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    chooseColour = [this](std::uint32_t c) -> std::optional<std::uint32_t> {
        return static_cast<std::uint32_t>(FromQColor(ChooseColourWithDialog(this, ToQColor(static_cast<Colour>(c)))));
    };
}

LayerWindow::~LayerWindow() {
    // The hook may already belong to another window, which must keep its wheel.
    if (HookedWheelWindow() == this) UnhookMouseWheel();
}

QString LayerWindow::ColourStyle(std::uint32_t c) {
    return QStringLiteral("background-color: %1; border: 1px solid gray;")
        .arg(ToQColor(static_cast<Colour>(c)).name());
}

// The current cell is one corner and the far corner of its range becomes the other end. With row
// 5, column 2 current in a range of rows 3 to 5 and columns 2 to 4, rowSel is 3 and colSel is 4.
// Without a current cell the row is 0 and the column 1.
layers::CellBlock LayerWindow::SelectionOf(const QTableView* table) {
    const QModelIndex cur = table->currentIndex();
    layers::CellBlock b;
    b.row = b.rowSel = cur.isValid() ? cur.row() + 1 : 0;
    b.col = b.colSel = cur.isValid() ? cur.column() + 1 : 1;
    for (const QItemSelectionRange& range : table->selectionModel()->selection()) {
        if (!range.contains(cur)) continue;
        b.rowSel = range.top() + 1 == b.row ? range.bottom() + 1 : range.top() + 1;
        b.colSel = range.left() + 1 == b.col ? range.right() + 1 : range.left() + 1;
    }
    return b;
}

QAction* LayerWindow::MenuItem(QMenu* menu, const char* name, const char* text, std::function<void()> handler,
                               QKeySequence key) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    connect(a, &QAction::triggered, this, std::move(handler));
    return a;
}

void LayerWindow::MouseWheel(int& Rotation) {
    if (!table_ || focusWidget() != table_) return;
    QScrollBar* bar = table_->verticalScrollBar();
    if (Rotation > 0 && bar->value() > bar->minimum())
        bar->setValue(bar->value() - 1);
    else if (Rotation < 0 && bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1);
}

void LayerWindow::ShowPastedBlock(const layers::CellBlock& b) {
    auto* m = static_cast<LayerTableModel*>(table_->model());
    m->CellsChanged(b.top(), b.left(), b.bottom(), b.right());
    table_->selectionModel()->select(
        QItemSelection(m->index(b.top() - 1, b.left() - 1), m->index(b.bottom() - 1, b.right() - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void LayerWindow::ResetTable(const std::function<void()>& change) {
    auto* m = static_cast<LayerTableModel*>(table_->model());
    // The position is read before the reset invalidates the index. Index row 9 in a table that now
    // has 6 rows becomes index row 5.
    const QModelIndex cur = table_->currentIndex();
    const int row = cur.isValid() ? cur.row() : 0, col = cur.isValid() ? cur.column() : 0;
    m->Reset(change);
    if (m->rowCount() == 0 || m->columnCount() == 0) return;
    table_->selectionModel()->setCurrentIndex(
        m->index(std::min(row, m->rowCount() - 1), std::min(col, m->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void LayerWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) HandleActivationChange(isActiveWindow());
}

void LayerWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // "OK" hides the window: the drawings take its data even where no other window becomes active.
    if (!closing_) Form_Deactivate();
}

void LayerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void LayerWindow::closeEvent(QCloseEvent* event) {
    CloseWheelWindow(this, event, closing_, [this] { return Form_Unload(); });
}

} // namespace vl
