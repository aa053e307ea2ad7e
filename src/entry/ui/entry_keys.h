#pragma once
// The row keys of the entry windows' grids, from Qt's key codes. The program was designed around
// Windows virtual keys; this is the one table that maps them:
//   add  (VK_OEM_PLUS, VK_ADD): the main keyboard's plus key ("+" on the Slovenian layout, "=" on
//        the US one) and the keypad's plus;
//   drop (VK_OEM_2, VK_SUBTRACT): VK_OEM_2 is layout-dependent; it is taken as the main keyboard's
//        "/" (with or without Shift, "?"), and the keypad's minus. The keypad's divide key is
//        neither: it must not drop a row.

#include <Qt>

namespace vl {

enum class GridRowKey { kNone, kAdd, kDrop };

inline GridRowKey ClassifyRowKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (key == Qt::Key_Plus || (key == Qt::Key_Equal && !keypad)) return GridRowKey::kAdd;
    if (((key == Qt::Key_Slash || key == Qt::Key_Question) && !keypad) || (key == Qt::Key_Minus && keypad))
        return GridRowKey::kDrop;
    return GridRowKey::kNone;
}

// Exactly Ctrl among Shift, Ctrl and Alt (the keypad flag does not count).
inline bool CtrlAlone(Qt::KeyboardModifiers modifiers) {
    return (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
}

} // namespace vl
