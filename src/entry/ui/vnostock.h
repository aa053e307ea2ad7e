#pragma once
// The coordinate-entry window `vnostock` ("Votlinarji - Urejanje kartezijskih koordinat (CODE)"):
// one object as points with coordinates (`tabela2`) and connections between them (`tabela`), with
// the coordinate variants of the current point (`tabela3`) and the hidden end coordinates of every
// connection (`tabelax`, held by the connections grid). Edits stay in the window until "Potrdi"
// hands them to the main window's dispatcher (mailbox ws.mail.vnostock), which turns every
// connection into the shot of the same number and computes the object.
//
// Opening: the opener creates the window, writes "main" into `Tag`, the object's code into
// ws.coordEntry.klabel and the caption, and shows it with WindowHost::show.

#include <QAbstractTableModel>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/compute/coordinate_grid.h"
#include "entry/coord_grid.h"
#include "entry/ui/vnos.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QSlider;
class QTableView;

namespace vl {

struct Workspace;
class TableLayoutDialog;

// One model for the three visible grids: grid rows 1..N are model rows 0..N-1.
class CoordTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Kind { kConnections, kPoints, kVariants };
    CoordTableModel(Kind kind, int columns, QObject* parent)
        : QAbstractTableModel(parent), kind_(kind), columns_(columns) {}
    std::function<int()> rows;
    std::function<std::string(int r, int c)> cell;
    std::function<std::string(int c)> heading;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns_; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void CellsChanged(int r1, int c1, int r2, int c2);
    void Reset(const std::function<void()>& change);
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;
    std::function<bool(int col)> rightAligned;

  private:
    Kind kind_;
    int columns_;
};

class Vnostock : public EntryWindowBase, public CoordinateGridSource {
    Q_OBJECT
  public:
    explicit Vnostock(Workspace& ws, VnosHost* host = nullptr, QWidget* parent = nullptr);
    ~Vnostock() override;

    // ---- EntryGrid (the header boxes are read by the base) ----
    int DataRowCount() const override { return connections.RowCount(); }
    std::string Field(int, int) const override { return {}; }
    // ---- CoordinateGridSource (connections and ends read by the coordinate-grid copy) ----
    int Rows() const override { return connections.RowCount() + 1; }
    int Column(int field) const override { return connections.map.ColumnOfField(field); }
    // The text a cell commits: its own text once written, else the value the shot held when loaded.
    std::string Cell(int row, int column) const override;
    std::string CoordinateCell(int row, int column) const override { return connections.End(row, column); }
    const StoredGeometry* PristineGeometry(int row) const override { return connections.CommitGeometry(row); }
    const std::string* StoredSwitchRecord(int row) const override {
        return connections.StoredSwitchRecord(row);
    }
    std::array<double, 3> EndOffset() const override { return connections.EndOffset(); }
    std::optional<double> UnwrittenEnd(int row, int column) const override {
        return connections.UnwrittenEnd(row, column);
    }
    ComputedAside* Aside() const override { return connections.Aside(); }
    // ---- the commit's object (EntryGrid): the connections follow what other windows wrote ----
    void TakeObjectChanges(const SurveyObject& object) override;
    void HandedOver(const SurveyObject& object) override;
    int ShotOfRow(int row, const SurveyObject& object) const override {
        return connections.ShotOfRow(row, object);
    }
    std::shared_ptr<const RecordedInput> RecordCommit(const SurveyObject& object) const override;

    // ---- window state (the base's Tag also takes "+", a commit request kept in ws.mail;
    // mnuzaokroziTag: decimals of the printed listing; Label1Tag: edit target, "", a grid name, or
    // " r; c;grid") ----
    std::string crta72Tag;  // grid that had the focus last ("tabela" / "tabela2")
    std::string tabela2Tag; // "+" edited point cell, "sort" while sorting
    std::string tabela3Tag; // "+" edited variant cell
    // The cell being typed in the points or the variants grid as it stood before the first key: a
    // value typed that equals it is no edit.
    struct CellBefore {
        std::string name; // the point (points grid) or the variant's ends (variants grid)
        int col = 0;
        entry::PointRow point;
        std::string shown;
    };
    std::optional<CellBefore> pointBefore_, variantBefore_;
    // The names the rows held (ConnectionGrid::NamesBuild) and the points listed (PointGrid::Listing)
    // when every point listed was last seen named by a row.
    std::pair<std::uint64_t, std::uint64_t> namedPoints_{~std::uint64_t{0}, ~std::uint64_t{0}};
    int pointsortmode = entry::kSortGeneric;
    std::string& mnushraniTag(); // save request ("+") / served ("-"), kept in ws.mail

    // Grid data.
    entry::ConnectionGrid connections;       // `tabela` and `tabelax`
    entry::PointGrid points;                 // `tabela2`
    std::vector<entry::VariantRow> variants; // `tabela3`
    std::array<int, entry::kCoordColumns>& red = connections.map.red;
    std::array<std::string, entry::kCoordColumns>& redime = connections.map.redime;

    // Current cells in grid coordinates (rows 1..).
    int Row() const { return RowOf(tabela); }
    int Col() const { return ColOf(tabela); }
    int Row2() const { return RowOf(tabela2); }
    int Col2() const { return ColOf(tabela2); }
    int Row3() const { return RowOf(tabela3); }
    int Col3() const { return ColOf(tabela3); }
    void SetCurrentCell(int row, int col);
    void SetSelection(int row, int col, int rowSel, int colSel);
    void SetPointCell(int row, int col);
    void SetVariantCell(int row, int col);

    // ---- controls of this window alone (the shared ones are the base's) ----
    QCheckBox* Check1 = nullptr;
    QSlider* Slider = nullptr;
    QTableView* tabela2 = nullptr;
    QTableView* tabela3 = nullptr;
    CoordTableModel* model = nullptr;
    CoordTableModel* model2 = nullptr;
    CoordTableModel* model3 = nullptr;

    // Menus.
    QMenu *mnud = nullptr, *mnusort = nullptr;
    QAction* mnushrani = nullptr;
    QAction *mnudodaj = nullptr, *mnuodstrani = nullptr;
    QAction *mnugenericno = nullptr, *mnutekstovno = nullptr;
    std::array<QAction*, entry::kCoordGroups + 1> mnusklop{}; // 1..5
    QAction* mnuzaokrozi = nullptr;
    QMenu* mnudvarianta = nullptr;
    std::array<QAction*, 10> dvar{}; // 1..9
    QAction *mnudpovp = nullptr, *mnudutez = nullptr, *mnudvpis = nullptr;
    bool variantsShown() const { return variantsShown_; }

    // ---- handlers ----
    void Form_Load();
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize();
    bool Form_Unload() override; // false when the closing is refused
    void MouseWheel(int& Rotation) override;
    void LoadCurrentObject();

    void tabela_EnterCell() override;
    void tabela_LeaveCell(int row, int col) override;
    void tabela_GotFocus();
    void tabela_LostFocus(QWidget* newFocus);
    void tabela2_EnterCell();
    void tabela2_LeaveCell(int row, int col);
    void tabela2_GotFocus();
    void tabela2_LostFocus(QWidget* newFocus);
    void tabela3_EnterCell();
    void tabela3_LeaveCell(int row, int col);
    void tabela3_LostFocus(QWidget* newFocus);
    void pisi_GotFocus();
    void pisi_Change() override;
    void pisi_Validate(QWidget* next);
    void LeaveEditBox(QWidget* next) override { pisi_Validate(next); }
    // KeyDown sees every key of the window first; true when the key is used up.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
    void Form_KeyPress(const QString& text) override;

    void zakljucivnos_Click(); // "Potrdi"
    void mnushrani_Click();    // "Shrani"
    void PuppetCommitCheck();

    void ListVariants(); // the variants of the points grid's current point
    void dvar_Click(int k);
    void mnudpovp_Click();
    void mnudutez_Click();
    void mnudvpis_Click();

    void SetSwitchToken(const std::string& key, int value) override;
    void streset_Click();

    void mnudodaj_Click();    // "Vstavi vrstico"
    void mnuodstrani_Click(); // "Odstrani vrstice"
    void mnustevilo_Click();  // "Število vrstic"
    void mnuavto_Click();     // "Avtomatsko številčenje točk"
    void tabela3_DblClick();
    bool autoNumbering() const;

    void mnucopy_Click();
    void mnupaste_Click();
    void Check1_Click();
    // The shift of every coordinate between absolute and relative display; false when it is refused
    // (a coordinate of the fixed station too large to be carried), with a message, nothing shifted.
    // The display shifted relative to the fixed station or back (`moveTyped`: the values typed move
    // with it), or to the fixed station's boxes (they stay where typed).
    bool SetRelativeCoordinates(bool relative, bool moveTyped = true);
    bool BoxValidate(QLineEdit* box); // a fixed-station box left; false when its shift was refused
    void mnunajdi_Click();
    void mnupredpona_Click();
    void mnusorttocke_generic_Click();
    void mnusorttocke_string_Click();
    void SortPointsGrid();
    void mnusklop_Click(int g);
    void mnured_Click(); // "Tabela po meri"
    // The layout dialog, created on first use; destroyed when its layout has been applied.
    QPointer<TableLayoutDialog> vnostockred;
    void Toolbar1_ButtonClick(const QString& key) override;
    void mnunavezi_Click();
    // The whole points grid, as the paste's re-initialisation expects it (Ctrl+A in the points grid).
    void SelectAllPoints();
    // The points grid's selection becomes the block, its current cell staying where it is.
    void SelectPoints(const GridBlock& block);
    // Moving corner of a grid's selection: {row, column}.
    std::pair<int, int> Corner(const QTableView* v) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    int RowOf(const QTableView* v) const;
    int ColOf(const QTableView* v) const;
    EntryWindowState& EntryState() override;
    bool IsTextBox(const QWidget* w) const override;
    QWidget* ActiveControl() const override;
    QTableView* GridNamed(const std::string& name) const;
    std::string GridCell(const QTableView* grid, int r, int c) const;
    void WriteGridCell(QTableView* grid, int r, int c, const std::string& text);
    void SetPisi(const std::string& text);
    void WriteBackPisi() override;
    // After the connections took what another window wrote into the object: the grid, the edit box
    // (where it shows an unwritten connection cell) and the switch menus show it.
    void ShowObjectChanges();
    // Entered again: the connections show what the object holds now where the user has not written.
    void FollowObject();
    void ShowRowSwitches();
    // After the ends were resolved again (a name, a row, a coordinate or the object changed): the
    // grids show where they now place each point, and the variants of the current point are listed
    // afresh unless `relist` is false (a cell of the points or variants grid being left).
    void ShowPlaces(bool relist = true);
    // Where the commit puts the fixed station, as the window shows it (east, north, height): at the
    // fixed-station boxes, or at 0, 0, 0 while the coordinates are shown relative to it.
    std::array<double, 3> FixedStationShownAt() const;
    void AddPoint(const std::string& name, const std::string& end);
    void SortPoints();
    // Every command that rebuilds the points grid (its rows added, replaced, reordered or shifted)
    // makes `change` through here: the points grid's and the variants grid's pending edits are settled
    // first, the cursor then stays on the point the user chose, in the same column (on the same row
    // and column numbers when that point is gone), and the edit box keeps writing into the cell of the
    // point it was opened on. FollowCurrentPoint ends it.
    void RebuildPoints(const std::function<void()>& change);
    // After the points grid or the connections changed under the listed variants: the variants grid, its
    // tool tip and "Nesklenjenost" show the variants of the point in the points grid's current cell
    // (none when the cell has none), and the edit box the current cell of the points or variants grid
    // being typed in.
    void FollowCurrentPoint();
    void SettlePointEdits();     // a typed point or variant cell is left before its grid is rebuilt
    void KeepSelectionOnPoint(); // while variants are listed the selection stays on one point
    // A click into the points grid lands on the cell the user saw under the pointer. What the click sets
    // off can move the grid's rows first: the focus leaving a cell elsewhere (a new point name settled,
    // the fixed station's shift) rebuilds the points and scrolls to the chosen point, and entering the
    // clicked cell lists or hides the variants, which moves the grid. So the rows in view are noted as
    // the focus moves to the grid by the mouse, the press is placed on the noted cell, and the layout
    // that entering it asks for waits until the press has made its cell current and selected.
    struct SeenRow {
        int top = 0, bottom = 0; // in the viewport
        std::string point;
    };
    struct SeenColumn {
        int left = 0, right = 0, column = 0;
    };
    struct PointsSeen {
        int vertical = 0, horizontal = 0; // scroll values
        std::vector<SeenRow> rows;
        std::vector<SeenColumn> columns;
    };
    void NotePointsSeen();
    QPoint PlaceOnSeenCell(const PointsSeen& seen, QPoint pos);
    bool PointsPress(QMouseEvent* event); // true when the press was handled here
    std::optional<PointsSeen> pointsSeen_;
    bool pressing_ = false;         // a press on the points grid is being handled
    bool layoutAfterPress_ = false; // the layout asked for meanwhile
    // The press's layout moved the grid under the pointer: the cell the button was held on is no longer
    // under it, so moving the pointer until the release drags no selection (nor the current cell) away.
    bool pressMovedGrid_ = false;
    void SetPointEnds(const std::array<std::optional<std::string>, 3>& values);
    // A choice among the current point's variants (ConnectionGrid::Choose); false when there was none.
    bool ChoosePoint(entry::PointChoice kind, int k);
    void ShowVariants();
    void SetVariantsToolTip(const std::string& point); // the variants grid names its point
    void FitCoordinateColumns();
    void RefreshHeadings();
    void ApplyColumnWidths(const std::array<int, entry::kCoordColumns>& widths);
    void SaveSettings();
    std::array<int, entry::kCoordColumns> CurrentWidthsTwips() const;
    std::vector<bool> GroupTicks() const; // 1..5 as the "Pogled" menu ticks them
    void ApplyCoordTableLayout();
    void Beep();
    bool ConnectionsKey(int key, Qt::KeyboardModifiers modifiers);
    bool PointsOrVariantsKey(QTableView* grid, int key, Qt::KeyboardModifiers modifiers);
    void PisiBackspace();
    void InsertConnectionRows(int r, int count);
    void RemoveConnectionRows(int r1, int r2);
    void AfterConnectionRowsChanged();
    void FillFromAbove(int r);
    bool InsertRowCommand(); // false when nothing was inserted
    void RemoveRowsCommand(int colAfter);
    void AppendRowAtEnd() override; // Ctrl with an add key
    void DropLastRow() override;    // Ctrl with a drop key
    void EnterKey() override;
    void AvtoToggled();
    void SetRowCommandsEnabled(bool on);
    std::string AskTypedCoordinates();
    // "Potrdi" (save false) and "Shrani" (save true) as the user gives them: the current cell of the
    // grid with the focus is left, the grids committed, and the cell entered again once the commit is
    // handed over.
    void CommitCommand(bool save);
    // The commit itself (the live views ask for it too): false when it is refused and nothing is
    // handed over; a save is requested only with a commit that is handed over.
    bool Commit(bool save);

    bool variantsShown_ = false;
    bool cellWritten_ = false; // the connections grid's current cell was written since it was entered
    std::array<int, entry::kCoordColumns> widthsTwips_{};
    void PuppetToggled(QAction* item, std::string& tag) override;
    void SklopToggled(int g) override;
    friend class CoordTableModel;
};

} // namespace vl
