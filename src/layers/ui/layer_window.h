#pragma once
// What the layer windows (the surface grid `mreza`, the point overlay `gis`) share: a store window
// that runs its hand-off when the user leaves it or hides it with "OK", asks its own question before it
// is closed, scrolls its table one row per wheel turn, and offers a colour dialog that tests replace.

#include <QAbstractTableModel>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "layers/cell_block.h"
#include "platform/qt/wheel_hook.h"
#include "platform/qt/window_host.h"

class QAction;
class QMenu;
class QTableView;

namespace vl {

// A table model over a layer store that the window changes directly: a whole change runs inside
// Reset, a change of some cells is announced by CellsChanged (1-based rows and model columns).
// A drawing window's load item of a layer ("Naloži mrežo površja", "Naloži slikovno podlago", "Naloži
// prosojnico s točkami"): a check item ticked while the layer's window is loaded (`open`, its open flag).
// Set at every activation of the drawing window and when the layer window loads or unloads; after a
// click (which shows the layer window) it is set again, so the click never clears the tick.
void SyncLayerLoadItem(QAction* load, bool open);

struct Workspace;
// Says, under `title`, why a command that adds a typed number to a layer table's values (or multiplies
// them by it) changed nothing when a number too large to be held was why; nothing otherwise.
void TellValueChange(Workspace& ws, const std::string& title, const std::string& answer, layers::ValueChange change);

class LayerTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    void Reset(const std::function<void()>& change);
    void CellsChanged(int r1, int c1, int r2, int c2);
};

class LayerWindow : public QWidget, public ActivatedWindow, public WheelAware {
    Q_OBJECT
  public:
    LayerWindow(const char* name, const QString& caption, QWidget* parent);
    ~LayerWindow() override;

    // The colour dialog (packed RGB, red in the lowest byte); nullopt on Cancel. Tests replace it.
    std::function<std::optional<std::uint32_t>(std::uint32_t)> chooseColour;

    // The window's closing question and clean-up; false keeps the window.
    virtual bool Form_Unload() = 0;
    // The layout of the controls for the window's size.
    virtual void Form_Resize() = 0;
    // One row up or down per call while the table has the focus.
    void MouseWheel(int& Rotation) override;

    // A button's face in a packed RGB colour.
    static QString ColourStyle(std::uint32_t colour);
    // The table's current cell (1-based) and the other end of its selection.
    static layers::CellBlock SelectionOf(const QTableView* table);

  protected:
    QAction* MenuItem(QMenu* menu, const char* name, const char* text, std::function<void()> handler,
                      QKeySequence key = {});
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // After a paste: the block's cells are shown anew and selected.
    void ShowPastedBlock(const layers::CellBlock& block);
    // A change of the whole table through the model's reset, which drops the table's current cell:
    // the cell is put back where it was (within the table as it is now), so the keys, the clipboard
    // commands and the edit line never work without one.
    void ResetTable(const std::function<void()>& change);

    QTableView* table_ = nullptr; // the window's table (wheel, paste)
    bool closing_ = false;
};

} // namespace vl
