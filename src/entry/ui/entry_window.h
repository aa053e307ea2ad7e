#pragma once
// Pieces both entry windows (shot entry `vnos`, coordinate entry `vnostock`) are built from: the grid
// views over their models, the selection's moving corner, reaching the other windows, the live-view
// puppet cycle and typing into a grid through the edit box.

#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStyle>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "entry/cell_rules.h"
#include "mainwindow/entry_grid.h"
#include "platform/qt/wheel_hook.h"
#include "platform/qt/window_host.h"

class QAbstractItemModel;
class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QModelIndex;
class QToolBar;
class QObject;
class QTableView;
class QWidget;

namespace vl {

struct EntryWindowState;
struct Workspace;
class VnosHost;
class Navezava;
class SwitchMenus;

// A label and a text box placed at twips rectangles; the box's events go to `filter`.
QLabel* MakeTwipsLabel(QWidget* parent, const char* name, const char* text, double left, double top,
                       double width, double height, Qt::Alignment alignment = Qt::AlignLeft);
QLineEdit* MakeTwipsBox(QWidget* parent, const char* name, double left, double top, double width,
                        double height, QObject* filter);
// A menu item with its control name and shortcut.
QAction* AddMenuItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& key = {});

// The entry windows' toolbar: small pictures and no gaps, so that every button fits the designed
// width. Buttons in their order; an entry with the icon SP_CustomBase is a separator. "gauto" is a
// toggle. `click` gets the key of the button clicked.
struct ToolbarButton {
    const char* key;
    const char* tip;
    QStyle::StandardPixmap icon;
};
QToolBar* MakeEntryToolbar(QWidget* parent, const std::vector<ToolbarButton>& buttons,
                           const std::function<void(const QString& key)>& click);

// A grid view as the entry windows use it: no editor of its own (typing goes through the edit box),
// contiguous cell selection, fixed row height, no row header, one row per wheel step; `filter` sees
// its events and those of its viewport. Placed at a twips rectangle. Its current index is the grid's
// current cell, where the user began the selection: a drag, a Shift+click and Shift with a cursor key
// move only the selection's other corner (SelectionCorner). A press on the fixed column 0 takes the
// row, a click on a column's heading the column, on column 0's heading the whole grid.
QTableView* MakeEntryGrid(QWidget* parent, const char* name, QAbstractItemModel* model, double left,
                          double top, double width, double height, QObject* filter);

// The moving corner of a grid's selection (the corner opposite the current cell): {row from 1,
// column}; the current cell when nothing is selected.
std::pair<int, int> SelectionCorner(const QTableView* grid);

// The selected block with its corners in order, whichever corner the user began at: rows from 1,
// grid columns. A paste fills it from its top-left cell.
struct GridBlock {
    int top = 1, left = 1, bottom = 1, right = 1;
};
GridBlock SelectedBlock(const QTableView* grid);

// Shows another window of the program by name ("main", "tloris", "dalja"...) through the host, or
// among the top-level widgets when there is none; false when the program has no such window.
bool ShowNeighbour(VnosHost* host, const QWidget* self, const std::string& name);
bool HasNeighbour(VnosHost* host, const QWidget* self, const std::string& name);

// The activation's part of the live views: every "+" becomes "-" and its view is shown, the plan
// first, then the profile, then the extended profile (which is first told to reload everything).
// A view this program does not have cannot follow: its cycle ends at once with "ok".
void HandOffPuppets(EntryWindowState& state, std::string& extendedProfileTag,
                    const std::function<bool(const std::string& view)>& show);
// The live-view commit rule: every checked view whose mark is idle gets "+"; true when any mark is
// "+" afterwards (the window then commits).
bool PuppetsWantCommit(EntryWindowState& state, bool plan, bool profile, bool extended);

// Closing with uncommitted edits ("!") asks "Spremembe niso shranjene. Vseeno zaprem?" under `title`;
// true when the window may close.
bool MayCloseEntryWindow(Workspace& ws, const std::string& title, const std::string& unsavedMark);
// The window has closed: its open flag, its object and its live-view marks are cleared.
void ForgetEntryWindow(EntryWindowState& state);

// Typing into a grid: characters outside the input set (and not a double quote) are ignored; the first
// accepted character after a cell was entered ("nova") replaces the edit box's text. `writeBack`
// runs after every accepted character.
void TypeIntoEditBox(QLineEdit* pisi, std::string& pisiTag, const QString& text,
                     const std::function<void()>& writeBack);

// A control's designed place, in twips: left, top, width, height.
struct TwipsPlace {
    double l, t, w, h;
};

// The places of the header row both entry windows share, from "Vnos:" to the fixed point's Z box.
struct HeaderPlaces {
    TwipsPlace label1, pisi, klabel, ime, label12, fixt, label13, fixx, label14, fixz, label15, fixy;
};

// What the shot-entry and the coordinate-entry window have in common: the header boxes above the
// grid, the toolbar's and the menus' shared items, the connections/shots grid `tabela` with its
// cursor, the grid keys both know, copying out of a text box, the link dialog, the live-view menus,
// the switch menus and the closing. Each window builds the rest itself and answers the hooks below.
class EntryWindowBase : public QMainWindow, public ActivatedWindow, public WheelAware, public EntryGrid {
    Q_OBJECT
  public:
    // `title` heads the window's messages ("Urejanje vizur", "Urejanje koordinat").
    EntryWindowBase(Workspace& ws, VnosHost* host, QWidget* parent, const char* title);

    // ---- EntryGrid: the header boxes ----
    std::string HeaderField(EntryHeaderField field) const override;

    // ---- window state ----
    std::string Tag;             // request word: "main" (load), "psetup"
    std::string zakljucivnosTag; // changed mark: "!" while edits are not committed
    std::string mnuzaokroziTag;  // rounding decimals
    std::string mnunajdiTag;     // last search text
    std::string pisiTag;         // "nova": the edit box still holds the text of the cell just entered
    std::string Label1Tag;       // what the edit box is bound to

    // Moving corner of the grid's selection, in grid coordinates.
    int RowSel() const;
    int ColSel() const;

    // ---- controls (names as the program has always called them) ----
    QToolBar* Toolbar1 = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* pisi = nullptr;
    QLabel* klabel = nullptr;
    QLineEdit* ime = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* fixt = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* fixx = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* fixz = nullptr;
    QLabel* Label15 = nullptr;
    QLineEdit* fixy = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* komentar = nullptr;
    QTableView* tabela = nullptr;

    // Menus both windows have.
    QMenu *mnuobjekt = nullptr, *mnuuredi = nullptr, *mnup = nullptr, *mnuorodja = nullptr,
          *mnuinfo = nullptr;
    QAction *mnutloriscall = nullptr, *mnuprofilcall = nullptr, *mnuiprofilcall = nullptr,
            *mnuprint = nullptr;
    QAction* zakljucivnos = nullptr;
    QAction *mnucopy = nullptr, *mnupaste = nullptr, *mnunajdi = nullptr, *mnustevilo = nullptr,
            *mnupredpona = nullptr;
    QAction* mnured = nullptr;
    QAction *mnurazdaljatock = nullptr, *mnunavezi = nullptr, *mnuavto = nullptr;
    QAction *mnutloris = nullptr, *mnuprofil = nullptr, *mnuiprofil = nullptr;
    QAction *mnuhelp = nullptr, *mnuabout = nullptr;
    SwitchMenus* stikala = nullptr; // the menu "Stikala" (`mnus`)
    QMenu* mnus() const;
    QAction* ToolbarButton(const QString& key) const;

    // Editor puppet states of the three live-view menus (tags of mnutloris, mnuprofil, mnuiprofil).
    std::string& mnutlorisTag();
    std::string& mnuprofilTag();
    std::string& mnuiprofilTag();
    // "Natisni tabelo": the listing print dialog prints this window's table (its caller tag is the
    // window's name).
    void PrintTable();

    // ---- what each window answers ----
    // Returns false when the closing is refused.
    virtual bool Form_Unload() = 0;
    // The window's key handlers: KeyDown sees every key first; true when the key is used up.
    virtual bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) = 0;
    virtual void Form_KeyPress(const QString& text) = 0;
    virtual void tabela_EnterCell() = 0;
    virtual void tabela_LeaveCell(int row, int col) = 0;
    virtual void Toolbar1_ButtonClick(const QString& key) = 0;
    virtual void SetSwitchToken(const std::string& key, int value) = 0;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The window's slot in the workspace (open flag, object code, live-view marks).
    virtual EntryWindowState& EntryState() = 0;
    virtual bool IsTextBox(const QWidget* w) const = 0;
    virtual QWidget* ActiveControl() const = 0;
    virtual void WriteBackPisi() = 0;
    virtual void PuppetToggled(QAction* item, std::string& tag) = 0;
    virtual void SklopToggled(int g) = 0;
    virtual void AppendRowAtEnd() = 0; // Ctrl with an add key
    virtual void DropLastRow() = 0;    // Ctrl with a drop key
    virtual void EnterKey() = 0;
    // The user changed the edit box's text (by a key, the box's context menu, a middle-click paste, a
    // drop...): the text reaches the cell the box is bound to.
    virtual void pisi_Change() = 0;
    // The user leaves the edit box for `next` (nullptr: for a command or another window, the box
    // keeping the focus): what was typed there is written into its cell and, unless `next` is the grid
    // whose cell it edits (that grid leaves its cell itself), the cell's leave step runs, once.
    virtual void LeaveEditBox(QWidget* next) = 0;
    // Leaving the window is leaving its edit box.
    void TakeBoxBeingTyped() override;
    // The text of the declination box; the windows without one commit none.
    virtual std::string DeclinationText() const { return {}; }

    // Building: the toolbar from the buttons between "Odstrani vrstice" and the printing ones; the
    // header row; the grid's cell events; the menus' shared items.
    void MakeToolbar(std::initializer_list<vl::ToolbarButton> middle);
    void MakeHeaderBoxes(const HeaderPlaces& p);
    void ConnectCellEvents();
    void AddObjectMenuHead(QMenuBar* bar);
    QAction* AddGroupItem(int g, const QString& caption);
    void BindPuppetItems();
    void BindSwitchMenus(QMenuBar* bar, const QString& resetName, const QString& radialName,
                         const std::function<void()>& onReset);
    void AddInfoMenu(QMenuBar* bar);
    // The menu items and buttons that open other windows are enabled when those windows exist.
    void EnableNeighbourMenus();
    // The edit box and the comment box reach to the window's right edge (W in twips), but never end
    // left of the fixed point's Z box.
    void FitEditBoxes(double W, const TwipsPlace& fixyPlace, const TwipsPlace& pisiPlace,
                      const TwipsPlace& komentarPlace);
    // A grid column's width in twips: as it was set when the view still shows that, else from pixels.
    int ColumnWidthTwips(int c, int setTwips) const;
    // The cell becomes current and the selection shrinks to it.
    void SetCurrentIndex(const QModelIndex& idx);

    // Events: copy and paste of the text boxes go through the program's clipboard; a key pressed in a
    // grid or a text box (true when used up); a focus change to a popup or another window.
    bool BoxCopyPaste(QObject* watched, QEvent* event) const;
    bool GridKeyPress(QKeyEvent* ke, bool grid);
    static bool PopupFocusChange(QEvent* event);
    // Ctrl with an add or drop key, and Enter; true when the key was one of them.
    bool RowEndKey(int key, Qt::KeyboardModifiers modifiers);

    bool ShowNamed(const std::string& name);
    bool HasNamed(const std::string& name);
    void Message(const std::string& text);
    void LimitMessage(); // the grid is full
    // A commit whose fixed-station boxes (or `declination`, when given) hold a number too large to
    // compute with is refused: the message names the value, and true is returned.
    bool RefuseTooLargeHeader(const QLineEdit* declination = nullptr);
    // An edit drops the live views' marks; the views follow again after the next commit.
    void ClearPuppetTags();
    bool PuppetsIdle();
    // The "Stikala" menu shows the switches of the current row.
    void ApplyRowSwitches(const std::string& switchText);
    // Copying: the clipboard is emptied, a text box copies its selected text; returns the control a
    // grid copy comes from (nullptr when there is nothing more to copy).
    QWidget* BeginCopy();
    void CopyText(const std::string& text);
    std::string PastedText() const; // "" without a clipboard
    // The link dialog, opened anew under the caller's tag: it edits the object `editedId` names and
    // writes the link it makes with `writeLink`.
    void OpenLinkDialog(const std::string& tag, const std::function<std::string()>& editedId,
                        const std::function<void(const std::string& link)>& writeLink);

    // The cell text the edit box gives the cell it edits: the text the program filled it with, but for
    // what the user typed or pasted there since, which is taken without the characters outside the
    // accepted set. Nothing typed, the box writes nothing: a cell keeps its text on every route out.
    std::string PisiCellText() const { return pisiText_.CellText(); }
    bool PisiEdited() const { return pisiText_.edited(); }
    // The program fills the edit box with a cell's text: nothing is typed there, even when the box
    // showed that text already.
    void FillPisi(const QString& text);
    // The edit box's cell was left and holds `cellText`: the box shows that text, and nothing is typed
    // there any more (the caret and the selection stay where the box shows that text already), so that
    // leaving it again writes nothing the user did not type since.
    void PisiTaken(const std::string& cellText);

    Workspace& ws_;
    VnosHost* host_;
    const char* title_;
    QWidget* central_ = nullptr;
    bool loading_ = false; // no cell events while a grid is being filled
    bool closing_ = false;
    int widthTwips_ = 0, heightTwips_ = 0;
    QPointer<QWidget> navezava_;

  private:
    // A drop into the edit box edits it as a paste there does: the box takes the focus first (the cell
    // it edits is bound to it), and a window the user is not in takes no drop.
    bool EditBoxDrop(QEvent* event);
    class EditBoxDrops;

    entry::EditBoxText pisiText_;
};

} // namespace vl
