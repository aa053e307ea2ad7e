/*
 * Shows a message or an input box through the workspace's prompter and keeps the outcome in
 * `ws.lastanswer`, from which the two Ask forms read their result. Both boxes clear that shared
 * answer first, so a caller that needs an earlier one must copy it before asking again. Without a
 * prompter a message counts as cancelled and an input gives "".
 */
#include "services/messages.h"

#include "core/text/letters.h"
#include "core/workspace.h"
#include "platform/prompter.h"

namespace vl {

void ShowMessage(Workspace& ws, const std::string& title, const std::string& text, int buttons) {
    std::string t = text, ti = title;
    if (ws.letters.plain()) {
        t = text::StripDiacritics(t);
        ti = text::StripDiacritics(ti);
    }
    ws.lastanswer = {};
    // The prompter's MessageBox takes the text before the title, while its InputBox takes the
    // title first.
    int code = ws.prompter ? ws.prompter->MessageBox(t, buttons, ti) : kAnswerCancel;
    ws.lastanswer.isText = false;
    ws.lastanswer.code = code;
}

void ShowInputBox(Workspace& ws, const std::string& title, const std::string& prompt, int,
                  const std::string& defaultText) {
    std::string p = prompt, ti = title;
    if (ws.letters.plain()) {
        p = text::StripDiacritics(p);
        ti = text::StripDiacritics(ti);
    }
    ws.lastanswer = {};
    // The cleared answer already holds "", so a missing prompter, a cancel and an empty entry look
    // the same to AskInput.
    if (!ws.prompter) return;
    auto answer = ws.prompter->InputBox(ti, p, defaultText);
    if (answer) ws.lastanswer.text = *answer;
}

int AskMessage(Workspace& ws, const std::string& title, const std::string& text, int buttons) {
    ShowMessage(ws, title, text, buttons);
    return ws.lastanswer.code;
}

std::string AskInput(Workspace& ws, const std::string& title, const std::string& prompt,
                     const std::string& defaultText) {
    ShowInputBox(ws, title, prompt, 0, defaultText);
    return ws.lastanswer.text;
}

std::string RelativeShiftRefusedText(std::string_view value, const text::Letters& letters) {
    std::string t = "Koordinata fiksne to" + letters.letterch + "ke ";
    t.append(value);
    t += " je prevelika za prera" + letters.letterch + "un med absolutnimi in relativnimi koordinatami.";
    return t;
}

std::string TooLargeNumberText(std::string_view typed, const text::Letters& letters) {
    std::string t = letters.capitalsh + "tevilo ";
    t.append(typed);
    t += " je preveliko.";
    return t;
}

std::string ResultTooLargeText() {
    return "Rezultat bi bil prevelik. Podatki niso bili spremenjeni.";
}

} // namespace vl
