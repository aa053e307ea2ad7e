#pragma once
// The menu bar of a view window shows which of its menus has the keys while it is in keyboard mode.

class QMenuBar;

namespace vl {

// The bar draws the menu that has the keys highlighted while the bar has them (Alt pressed alone, a
// menu closed with Escape), as it draws a menu that is open. Qt's styles differ here: Fusion, the
// style Qt gives this program on most Linux desktops, highlights a menu only while it is open, and
// the arrows would then move between menus nobody can see.
void ShowKeyboardModeOf(QMenuBar* bar);

} // namespace vl
