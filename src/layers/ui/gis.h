#pragma once
// The point-overlay window `gis` ("Votlinarji - Prosojnica"): the table of named points
// (ws.layers.overlay, core) with its edit line, the column boxes, the file and label settings and the
// symbol options; menus to open and save overlays, edit rows, shift and convert coordinates. Leaving
// the window rebuilds the extents and labels (not while a box of its own is open) and marks the
// drawing windows for redrawing.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "layers/coordinate_calculator.h"
#include "layers/point_table.h"
#include "layers/ui/layer_window.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace vl {

struct Workspace;

// Model columns 0..7 are table columns 1..8 (name .. label); the key column is the row header.
class PointTableModel : public LayerTableModel {
    Q_OBJECT
  public:
    explicit PointTableModel(layers::PointTable& table, QObject* parent = nullptr)
        : LayerTableModel(parent), t(table) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : t.rowCount(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 8; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    layers::PointTable& t;
};

class Gis : public LayerWindow {
    Q_OBJECT
  public:
    explicit Gis(Workspace& ws, QWidget* parent = nullptr);
    ~Gis() override;

    // ---- handlers ----
    void Form_Load();
    void Form_Activate() override;
    void Form_Deactivate() override;
    // The point size box and the table's cell are left with the window, before the views rebuild.
    void TakeBoxBeingTyped() override { LeaveFocusedBox(this); }
    bool Form_Unload() override;
    void Form_Resize() override;
    void Command1_Click();
    void Command2_Click();
    void mnuopen_Click();
    void mnusave_Click();
    void mnucopy_Click();
    void mnupaste_Click();
    void mnuiv_Click();
    void mnudv_Click();
    void mnuvrstice_Click();
    void mnustolpci_Click();
    void calc_Click(int column, bool multiply, const char* title, const char* prompt);
    void calclonglat_Click();
    void mnuwgs_Click();
    void mnugk_Click();
    void Check1_Click();
    void Checkp_Click();
    void Checkb_Click();
    void Option1_Click(int i);
    void Option2_Click(int i);
    void rubrika_Click(int k);
    void Text1_LostFocus();
    void barvabox_Click();
    void tabela_DblClick();
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void Form_KeyPress(const QString& ch);

    // Current cell as table row (1..) and table column (1..8); 0 when the table has no row.
    int Row() const;
    int Col() const;
    layers::OverlayBlock Selection() const;
    void SetCurrentCell(int row, int col);
    void RefreshAll();

    // ---- controls ----
    QMenuBar* menu = nullptr;
    QMenu *mnudato = nullptr, *mnuu = nullptr, *mnuorodja = nullptr;
    QAction *mnuopen = nullptr, *mnusave = nullptr, *mnucopy = nullptr, *mnupaste = nullptr, *mnuiv = nullptr,
            *mnudv = nullptr, *mnuvrstice = nullptr, *mnustolpci = nullptr, *calclong = nullptr, *calclat = nullptr,
            *calcvisina = nullptr, *calclonglat = nullptr, *calcmnozi = nullptr, *mnuwgs = nullptr, *mnugk = nullptr;
    QFrame* Line1 = nullptr;
    QTableView* tabela = nullptr;
    PointTableModel* model = nullptr;
    QLabel* pisi = nullptr;
    std::string pisiTag; // "nova"
    QProgressBar* Probar = nullptr;
    std::array<QCheckBox*, 7> rubrika{};
    std::array<QLabel*, 7> Lrub{};
    QLabel* LabelNaslov = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* LabelLocilo = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* LabelPremer = nullptr;
    QLineEdit* Text1 = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QLabel* LabelBarva = nullptr;
    QPushButton* barvabox = nullptr;
    std::array<QLabel*, 5> LabelKey{};
    QCheckBox *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr, *Check5 = nullptr, *Check6 = nullptr;
    // "!" in Check2's tag while a command's box is open: a deactivation then rebuilds nothing.
    std::string skipMark;
    QLabel* LabelFilter = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* LabelVariranje = nullptr;
    std::array<QLabel*, 3> LabelAbc{};
    QLabel *LabelPremerVar = nullptr, *LabelBarvaVar = nullptr;
    QCheckBox *Checkp = nullptr, *Checkb = nullptr;
    std::array<QRadioButton*, 3> Option1{}, Option2{};
    std::array<QFrame*, 3> lines{};
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    layers::PointTable& table();
    void EnterCell();
    void LeaveCell(int row, int col);
    void WriteEditLine();
    void ShowCurrentCell();
    void SyncSettingsFromControls();
    void ShowHeaderLabels();
    void ApplyColumnBoxes();
    void ShowColour();
    void SyncDrawingWindows(bool loaded);
    // The progress bar laid over the status line, with the range 0..maximum at 0; with `hideStatus`
    // the status line is hidden beneath it. A value is shown (and the bar repainted) at once.
    void ShowProgressBar(int maximum, bool hideStatus);
    void SetProgress(int value);
    void HideProgressBar();
    layers::BatchProgress OverlayBatchProgress();

    Workspace& ws_;
    std::array<int, 7> savedWidths_{}; // twips; 0 = empty
    bool edited_ = false;              // the current cell was typed into since it was entered
    bool syncing_ = false;
    bool enforcingSize_ = false;
};

} // namespace vl
