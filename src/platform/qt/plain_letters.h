#pragma once
// Rewriting a window's fixed texts in plain letters, from the window's own list of controls.
// Each window keeps its list as data next to its code. A list entry names one text:
//   "caption"        the window title
//   "Name"           the text of the child object called Name (label, button, check box, group box
//                    title, menu title, action, line edit, text edit); control arrays are named
//                    with their index, "Label4(1)"
//   "tip:Name"       the tool tip of that child
//   "Toolbar1#12"    the tool tip of button 12 (counted from 1, separators included) of the tool
//                    bar called Toolbar1
//   "StatusBar1#5"   the text of panel 5 (the status bar's labels, counted from 1)
// Entries whose control does not exist are skipped.

#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace vl {

using PlainLetterList = std::vector<const char*>;
using RestoreList = std::vector<std::pair<const char*, const char*>>;

// Replaces each listed text by its text without diacritics.
void ApplyPlainLettersToForm(QWidget* form, const PlainLetterList& controls);
// Writes the fixed texts of `texts` (the restore of the windows that stay loaded).
void RestoreFormTexts(QWidget* form, const RestoreList& texts);

// Reads and writes one text of the scheme above (for tests and for the restore).
std::string FormText(QWidget* form, const std::string& entry);
void SetFormText(QWidget* form, const std::string& entry, const std::string& text);

} // namespace vl
