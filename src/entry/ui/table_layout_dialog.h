#pragma once
// The layout dialogs of the two entry grids, "Votlinarji - Tabela po meri": `vnosred` for the shot
// grid (15 fields, 6 groups) and `vnostockred` for the coordinate grid (12 fields, 5 groups). The
// dialog edits a draft in its controls; "OK" stores it, leaves "+" in both request tags and shows
// its entry window, whose next activation applies the layout and destroys the dialog.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "entry/table_layout.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace vl {

struct Workspace;

class TableLayoutDialog : public QWidget {
    Q_OBJECT
  public:
    TableLayoutDialog(Workspace& ws, entry::TableKind kind, QWidget* parent = nullptr);

    // The draft as the controls hold it (captions from the boxes).
    entry::LayoutDraft Draft() const;
    // True once "OK" stored this dialog's layout.
    bool confirmed = false;
    // Shows the entry window after "OK".
    std::function<void()> showEntryWindow;

    // Controls, rows and groups from 1 (element 0 unused).
    std::vector<QLineEdit*> ime;
    std::vector<QFrame*> Frame1;
    std::vector<QButtonGroup*> Option; // Option1 .. Option15: the row's buttons, id = position
    std::vector<QCheckBox*> Check1;
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Ponastavi

    void Form_Load();
    void Option_Click(int k, int p);
    void Command1_Click();
    void Command2_Click();
    // The entry window's group ticks copied in before it shows the dialog.
    void SetGroups(const std::vector<bool>& groups);

    // What an entry window does with its dialog (held in `dialog`, created on first use):
    // opening it from "Tabela po meri" with the window's group ticks copied in;
    static void Open(QPointer<TableLayoutDialog>& dialog, Workspace& ws, entry::TableKind kind, QWidget* entryWindow,
                     const std::vector<bool>& groups);
    // the layout a waiting request asks for: the dialog's own confirmed one, or, for a request from
    // the other grid's dialog, this grid's order (`red`, 1..N) and groups; captions always as stored,
    // where "OK" of either dialog left the newest;
    static entry::LayoutDraft Requested(const QPointer<TableLayoutDialog>& dialog, Workspace& ws,
                                        entry::TableKind kind, const int* red, const std::vector<bool>& groups);
    // ending the request once applied: the tag cleared and the dialog gone (after its own "OK"
    // handler has returned, which may be what is running now).
    static void EndRequest(QPointer<TableLayoutDialog>& dialog, Workspace& ws, entry::TableKind kind);

  private:
    void Show(const entry::LayoutDraft& d);
    Workspace& ws_;
    entry::LayoutDraft draft_;
};

} // namespace vl
