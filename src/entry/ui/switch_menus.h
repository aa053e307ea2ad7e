#pragma once
// The "Stikala" menu of the entry windows: built from the tables of entry/switch_menu.h, it keeps
// the check marks, turns each click into a key and value for the window's switch-token editor, and
// shows a row's switch text as check marks. The shot-entry window and the coordinate-entry window
// each own one, bound to their own token editor and reset.

#include <QObject>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "entry/switch_menu.h"

class QAction;
class QMenu;
class QMenuBar;

namespace vl {

class SwitchMenus : public QObject {
    Q_OBJECT
  public:
    // Builds the menu "Stikala" into `bar` (the caller places it). `resetName` is the control name of
    // "Reset stikal" ("mnustreset" in the shot entry, "streset" in the coordinate entry) and
    // `radialName` that of the hidden "Radialna vizura" ("stradialna" / "mnuradialna").
    SwitchMenus(QMenuBar* bar, const QString& resetName, const QString& radialName,
                QObject* parent = nullptr);

    QMenu* mnus = nullptr;
    QAction* stradialna = nullptr;
    QAction* reset = nullptr;
    // One-of lists: stLists[l][i] is item i (item 1 is the separator).
    std::array<std::vector<QAction*>, entry::kSwitchListCount> stLists;
    std::array<QAction*, entry::kSwitchToggleCount> stToggles{};

    // Called with the key and value of every choice, after the check marks have been set.
    std::function<void(const std::string& key, int value)> setToken;
    std::function<void()> onReset;

    // Check marks of the whole menu.
    void Apply(const entry::SwitchMenuState& state);
    entry::SwitchMenuState State() const;

    // The handlers of the menu family (also callable from tests).
    void List_Click(entry::SwitchList list, int index);
    void Toggle_Click(entry::SwitchToggle toggle);

  private:
    // A toggle whose check mark has just been inverted.
    void ToggleChanged(entry::SwitchToggle toggle);
};

} // namespace vl
