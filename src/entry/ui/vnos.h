#pragma once
// The shot-entry window `vnos` ("Votlinarji - Urejanje vizur"): one object's shots in a fifteen-field
// grid with the object's header above it. Edits stay in the window until "Potrdi" hands them to the
// main window's dispatcher (mailbox ws.mail.vnos), which writes them into the object, computes it and,
// after "Shrani", saves it.
//
// Opening: the opener creates the window (its loading runs in the constructor), writes "main" into
// `Tag`, the object's code into ws.shotEntry.klabel and the caption, and shows it with WindowHost::show.
// The main window reads the grid through the EntryGrid interface this window implements.

#include <QAbstractTableModel>
#include <QPointer>
#include <array>
#include <memory>
#include <string>

#include "entry/shot_grid.h"
#include "entry/ui/entry_window.h"

class QAction;
class QLineEdit;

namespace vl {

struct Workspace;
class TableLayoutDialog;

// What the window asks of the rest of the program: showing other windows. The main window provides
// it; without one, windows are looked up among the top-level widgets by their object names
// ("main", "tloris", "profil", "iprofil", "dalja", "help", "predstavitev", "navezava").
class VnosHost {
  public:
    virtual ~VnosHost() = default;
    // Shows the named window (creating it when needed) and runs its activation; false when this
    // program has no such window.
    virtual bool ShowWindow(const std::string& name) = 0;
    virtual bool HasWindow(const std::string& name) = 0;
};

// The grid model: grid rows 1..N are model rows 0..N-1; column 0 holds the row keys.
class ShotTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ShotTableModel(entry::ShotGrid& grid, QObject* parent = nullptr)
        : QAbstractTableModel(parent), g(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : g.RowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : entry::kGridColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Notifications after the grid has been changed directly.
    void CellsChanged(int r1, int c1, int r2, int c2);
    void RowsInserted(int r, int count);
    void RowsRemoved(int r1, int r2);
    void Reset(const std::function<void()>& change);

    entry::ShotGrid& g;
};

class Vnos : public EntryWindowBase {
    Q_OBJECT
  public:
    explicit Vnos(Workspace& ws, VnosHost* host = nullptr, QWidget* parent = nullptr);
    ~Vnos() override;

    // ---- EntryGrid (read by the main window's commit; the header boxes are read by the base) ----
    int DataRowCount() const override { return grid.RowCount(); }
    // The text a row's field commits: the cell's own text once it has been written, else the value
    // the object held when it was loaded (for the switch field, that record's switch text).
    std::string Field(int row, int k) const override;
    const std::string* StoredSwitchRecord(int row) const override;
    std::shared_ptr<const RecordedInput> RecordCommit(const SurveyObject& object) const override;
    void TakeObjectChanges(const SurveyObject& object) override;
    void HandedOver(const SurveyObject& object) override;
    int ShotOfRow(int row, const SurveyObject& object) const override { return grid.ShotOfRow(row, object); }

    // ---- window state (the base's mnuzaokroziTag: the window's own rounding decimals, dive shot;
    // Label1Tag: cell binding of the edit box, "row;col" while it is bound) ----
    std::string navezavaTag;     // caller tag of the link dialog it opened
    bool autoNumbering() const;

    // Grid data and column map.
    entry::ShotGrid grid;
    std::array<int, entry::kGridColumns>& red = grid.map.red;
    std::array<std::string, entry::kGridColumns>& redime = grid.map.redime;

    // Current cell and selection corner in grid coordinates (rows 1.., columns 0..15).
    int Row() const;
    int Col() const;
    void SetCurrentCell(int row, int col);                       // selection shrinks to the cell
    void SetSelection(int row, int col, int rowSel, int colSel); // current cell (row, col)
    int TopRow() const;
    void SetTopRow(int row);

    // ---- controls of this window alone (the shared ones are the base's) ----
    QLineEdit* dec = nullptr;
    ShotTableModel* model = nullptr;

    // Menus.
    QAction* mnusave = nullptr;
    QAction *vizdodaj = nullptr, *vizodstrani = nullptr;
    QAction *mnuobrni1 = nullptr, *mnuobrni2 = nullptr, *mnuobrni = nullptr, *mnuzamenjaj = nullptr;
    std::array<QAction*, 7> mnusklop{}; // 1..6
    QAction* mnupotop = nullptr;

    // ---- handlers ----
    void Form_Load();
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize();
    // Returns false when the closing is refused.
    bool Form_Unload() override;
    void MouseWheel(int& Rotation) override;
    void LoadCurrentObject();

    void tabela_EnterCell() override;
    void tabela_LeaveCell(int row, int col) override;
    void tabela_GotFocus();
    void tabela_LostFocus(QWidget* newFocus);
    void pisi_GotFocus();
    void pisi_Change() override;
    void pisi_Validate(QWidget* next);
    void LeaveEditBox(QWidget* next) override { pisi_Validate(next); }
    // The window's key handlers: KeyDown sees every key first; true when the key is used up.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
    void Form_KeyPress(const QString& text) override;
    void HeaderChange();
    void HeaderValidate(QLineEdit* box);
    void HeaderLostFocus();

    void zakljucivnos_Click(); // "Potrdi"
    void mnusave_Click();      // "Shrani"
    void mnutloris_Click();
    void mnuprofil_Click();
    void mnuiprofil_Click();
    void PuppetCommitCheck();

    void mnucopy_Click();
    void mnupaste_Click();
    void vizdodaj_Click();
    void vizodstrani_Click();
    void mnustevilo_Click();
    void mnunajdi_Click();
    void mnuavto_Click();

    void mnuobrni1_Click();
    void mnuobrni2_Click();
    void mnuobrni_Click();
    void mnuzamenjaj_Click();
    void mnupredpona_Click();
    void mnupotop_Click();
    void mnunavezi_Click();
    void mnusklop_Click(int g);
    void mnured_Click(); // "Tabela po meri"
    // The layout dialog, created on first use; destroyed when its layout has been applied.
    QPointer<TableLayoutDialog> vnosred;
    void klabel_Click();
    void Toolbar1_ButtonClick(const QString& key) override;
    void Label16_Change();

    void ShowRowSwitches();
    void SetSwitchToken(const std::string& key, int value) override;
    void mnustreset_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    EntryWindowState& EntryState() override;
    bool IsTextBox(const QWidget* w) const override;
    QWidget* ActiveControl() const override;
    std::string DeclinationText() const override;
    void SetPisiFromCell();
    void WriteBackPisi() override;
    // After the grid took what another window wrote into the object: the grid, the edit box and the
    // switch menus show it (the edit box only where it shows an unwritten cell: a key would otherwise
    // write its old text back).
    void ShowObjectChanges();
    // Entered again: the grid shows what the object holds now where the user has not written.
    void FollowObject();
    void AppendRowAtEnd() override; // Ctrl with an add key
    void DropLastRow() override;    // Ctrl with a drop key
    void EnterKey() override;
    void ShowFromColumnOne(int row); // Enter: the row shown, the grid scrolled fully left
    void AfterRowsChanged(int row, int col);
    QModelIndex Index(int row, int col) const;
    void ApplyColumnWidths(const std::array<int, entry::kGridColumns>& widths);
    void RefreshHeadings();
    void SaveSettings();
    std::array<int, entry::kGridColumns> CurrentWidthsTwips() const;
    std::vector<bool> GroupTicks() const; // 1..6 as the "Pogled" menu ticks them
    void ApplyShotTableLayout();
    bool InsertRowCommand(); // false at the limit
    void RemoveRowsCommand();

    std::array<int, entry::kGridColumns> widthsTwips_{}; // widths as set in twips (no pixel drift)
    // Checkable menu items whose mark has just been inverted by the user.
    void PuppetToggled(QAction* item, std::string& tag) override;
    void AvtoToggled();
    void SklopToggled(int g) override;
    void SetCurrentSilently(int row, int col);
    // "Potrdi" (save false) and "Shrani" (save true) as the user gives them: the current cell is left,
    // the grid committed, and the cell entered again once the commit is handed over.
    void CommitCommand(bool save);
    // The commit itself (the live views ask for it too): false when it is refused and nothing is
    // handed over; a save is requested only with a commit that is handed over.
    bool Commit(bool save);
    // Entering the current cell without the live views' commit check: the switch menu, a fresh edit
    // box, the edit box's binding.
    void EnterCellQuietly();
};

} // namespace vl
