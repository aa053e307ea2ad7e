#pragma once
// What the reference windows share: the built-in text resources and the copy command of their
// read-only text boxes.

#include <QString>
#include <Qt>
#include <string>

class QPlainTextEdit;
class QWidget;

namespace vl {

class Clipboard;

// The bytes of a built-in resource (":/help/..."), "" when it is missing.
std::string ReadHelpResource(const QString& path);

// Ctrl+C (no Shift, no Alt) while `box` has the focus: the clipboard takes the box's selected text,
// or is emptied when nothing is selected. Any other key, or another focus, changes nothing.
void CopySelectionOnCtrlC(QPlainTextEdit* box, const QWidget* focus, int key, Qt::KeyboardModifiers modifiers,
                          Clipboard* clipboard);

} // namespace vl
