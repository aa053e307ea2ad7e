#pragma once
// The surface-grid window `mreza` ("Votlinarji - Mreža površja"): the grid table with its edit line,
// the row and column counts, the extent and cell sizes, the display options and colour stops, and
// the menus that open, save and edit the grid. The grid itself is ws.layers.grid (core); this window
// shows and edits it. Leaving the window publishes a snapshot for the drawings (ws.layers.gridSnapshot)
// and marks the drawing windows for redrawing.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "layers/surface_grid.h"
#include "layers/ui/layer_window.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTableView;
class QWidget;

namespace vl {

struct Workspace;

// The table model over the grid store: model row/column i is data row/column i + 1; the headers
// show the numbers.
class GridTableModel : public LayerTableModel {
    Q_OBJECT
  public:
    explicit GridTableModel(layers::GridStore& grid, QObject* parent = nullptr)
        : LayerTableModel(parent), g(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : g.rows(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : g.cols(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    layers::GridStore& g;
};

class Mreza : public LayerWindow {
    Q_OBJECT
  public:
    explicit Mreza(Workspace& ws, QWidget* parent = nullptr);
    ~Mreza() override;

    // ---- handlers ----
    void Form_Load();
    void Form_Activate() override;
    void Form_Deactivate() override;
    // The extent and count boxes are left with the window, before the grid is handed to the views.
    void TakeBoxBeingTyped() override { LeaveFocusedBox(this); }
    bool Form_Unload() override; // false: the unload is cancelled
    void Form_Resize() override;
    void Command1_Click();
    void Command2_Click();
    void mnuopen_Click();
    void mnusave_Click();
    void mnucopy_Click();
    void mnupaste_Click();
    void mnuzrcali_Click();
    void mnuprekucni_Click();
    void mnuobrni_Click();
    void mnupristej_Click();
    void mnupomnozi_Click();
    void mnuizbrisis_Click();
    void mnuizbrisiv_Click();
    void mnusirina_Click();
    void mnumax_Click();
    void Option1_Click(int i);
    void Option2_Click(int i);
    void UpDown3_Change();
    void EditColourStop(int stop); // -1: the single surface colour `barvabox`
    // Key handling of the grid (key preview): true when the key is used up.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void Form_KeyPress(const QString& ch);

    // The current cell (1-based) and the selection corner opposite it.
    layers::CellBlock Selection() const;
    void SetCurrentCell(int row, int col);
    // The grid changed under the view: the model, the counts and the boxes follow.
    void RefreshAll();
    // An imported grid (On Station) replaces the window's grid; the size message when it was cut.
    void LoadImportedGrid(const layers::GridStore& grid, bool cut);

    // ---- controls ----
    QMenuBar* menu = nullptr;
    QMenu *mnudat = nullptr, *mnuuredi = nullptr, *crta534 = nullptr;
    QAction *mnuopen = nullptr, *mnusave = nullptr, *mnucopy = nullptr, *mnupaste = nullptr,
            *mnuzrcali = nullptr, *mnuprekucni = nullptr, *mnuobrni = nullptr, *mnupristej = nullptr,
            *mnupomnozi = nullptr, *mnuizbrisis = nullptr, *mnuizbrisiv = nullptr, *mnusirina = nullptr,
            *mnumax = nullptr;
    QFrame* Line1 = nullptr;
    QTableView* tabela = nullptr;
    GridTableModel* model = nullptr;
    QLabel* pisi = nullptr;
    std::string pisiTag; // "nova": the next typed character starts a new value
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label9 = nullptr;
    QLineEdit *vrstice = nullptr, *stolpci = nullptr;
    QSpinBox *UpDown1 = nullptr, *UpDown2 = nullptr, *UpDown3 = nullptr;
    QLineEdit *x1 = nullptr, *x2 = nullptr, *y1 = nullptr, *y2 = nullptr, *dimx = nullptr, *dimy = nullptr;
    QFrame *Frame1 = nullptr, *Frame2 = nullptr;
    std::array<QRadioButton*, 4> Option1{};
    std::array<QLabel*, 4> Label7{};
    std::array<QRadioButton*, 2> Option2{};
    std::array<QLabel*, 2> Label8{};
    QCheckBox* Check1 = nullptr;
    QLabel* Label6 = nullptr;
    QSlider* Slider = nullptr;
    QPushButton* barvabox = nullptr;
    std::array<QPushButton*, 6> barvabox1{};
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    layers::GridStore& grid();
    int Decimals() const;
    QLineEdit* BoxOf(layers::ExtentBox box) const;
    void ShowBoxes();
    void ShowCounts();
    void EnterCell();
    void LeaveCell(const QModelIndex& index);
    void EditLineFromCell();
    void WriteEditLine();
    void ShowColours();
    void HandOff();
    void SyncDrawingWindows(bool loaded);
    bool StopPress(int stop, QEvent* event);

    Workspace& ws_;
    double dragstop_ = -1; // -1 empty; i + 0.1 pressed; i dragging
    bool handedOff_ = false;
    int saveFilter_ = 1;
    std::string boxBefore_; // an extent box's text when the user entered it, given back on a refusal
};

} // namespace vl
