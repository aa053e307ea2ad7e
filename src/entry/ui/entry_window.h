#pragma once
// Pieces both entry windows (shot entry `vnos`, coordinate entry `vnostock`) are built from: the grid
// views over their models, the selection's moving corner, reaching the other windows, the live-view
// puppet cycle and typing into a grid through the edit box.

#include <QKeySequence>
#include <QString>
#include <QStyle>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

class QAbstractItemModel;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QObject;
class QTableView;
class QWidget;

namespace vl {

struct EntryWindowState;
struct Workspace;
class VnosHost;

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
QToolBar* MakeEntryToolbar(QWidget* parent, std::initializer_list<ToolbarButton> buttons,
                           const std::function<void(const QString& key)>& click);

// A grid view as the entry windows use it: no editor of its own (typing goes through the edit box),
// contiguous cell selection, fixed row height, no row header, one row per wheel step; `filter` sees
// its events and those of its viewport. Placed at a twips rectangle.
QTableView* MakeEntryGrid(QWidget* parent, const char* name, QAbstractItemModel* model, double left,
                          double top, double width, double height, QObject* filter);

// The moving corner of a grid's selection (the corner opposite the current cell): {row from 1,
// column}; the current cell when nothing is selected.
std::pair<int, int> SelectionCorner(const QTableView* grid);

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

} // namespace vl
