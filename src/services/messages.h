#pragma once
// The shared message box and input box. Both leave their answer in `ws.lastanswer` (a button code
// after ShowMessage, the typed text or "" after ShowInputBox) and follow the plain-letters mode:
// while it is on, the title, the text and the prompt are shown without diacritics.

#include <string>
#include <string_view>

#include "core/text/letters.h"

namespace vl {

struct Workspace;

// Shows `text` under `title` with the buttons-and-icon word `buttons` (0 OK, 1 OK/Cancel,
// 3 Yes/No/Cancel, 4 Yes/No, +48 exclamation) and leaves the answer code in ws.lastanswer.
void ShowMessage(Workspace& ws, const std::string& title, const std::string& text, int buttons);

// Asks for one line of text; ws.lastanswer gets the text exactly as typed on OK, "" on cancel.
// The default text is shown as given, also in plain-letters mode. `reserved` is unused (callers pass 0).
void ShowInputBox(Workspace& ws, const std::string& title, const std::string& prompt, int reserved,
                  const std::string& defaultText);

// Short forms that return what they leave in ws.lastanswer.
int AskMessage(Workspace& ws, const std::string& title, const std::string& text, int buttons);
std::string AskInput(Workspace& ws, const std::string& title, const std::string& prompt,
                     const std::string& defaultText);

// The refusal of the coordinate window's shift between absolute and relative coordinates while a
// coordinate of the fixed station (its own in the grid, or a fixed-station box) is too large to be
// carried, named as it was typed, in the letters in force:
// "Koordinata fiksne točke 1e200 je prevelika za preračun med absolutnimi in relativnimi koordinatami."
std::string RelativeShiftRefusedText(std::string_view value, const text::Letters& letters);

// A typed number too large to be held, refused and named as it was typed, in the letters in force:
// "Število 1e999 je preveliko."
std::string TooLargeNumberText(std::string_view typed, const text::Letters& letters);

// An operation whose result would hold a number too large to be held, refused as a whole:
// "Rezultat bi bil prevelik. Podatki niso bili spremenjeni."
std::string ResultTooLargeText();

} // namespace vl
