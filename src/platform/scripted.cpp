/*
 * Records every request before answering it from the front of a queue, so a test can check what
 * was asked even when no answer was queued. An empty queue yields a default and never blocks.
 */
#include "platform/scripted.h"

namespace vl {

int ScriptedPrompter::MessageBox(const std::string& text, int buttons, const std::string& title) {
    shown.push_back({title, text, buttons});
    if (!answers.empty()) {
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    // Only the low three bits choose the default, so kYesNo + 32 still answers Yes.
    int style = buttons & 7;
    return (style == kYesNo || style == kYesNoCancel) ? kAnswerYes : kAnswerOk;
}

std::optional<std::string> ScriptedPrompter::InputBox(const std::string& title, const std::string& prompt,
                                                      const std::string&) {
    // The -1 marks an input box among the message boxes in the shared list.
    shown.push_back({title, prompt, -1});
    if (inputs.empty()) return std::nullopt;
    // A queued nullopt cancels this one box and leaves later inputs queued.
    auto a = inputs.front();
    inputs.pop_front();
    return a;
}

FileDialogResult ScriptedFileDialogs::Next(const std::string& title) {
    titles.push_back(title);
    if (results.empty()) return {};
    auto r = results.front();
    results.pop_front();
    return r;
}

FileDialogResult ScriptedFileDialogs::Open(const std::string& title, const std::string&, bool,
                                           const std::string&) {
    return Next(title);
}

FileDialogResult ScriptedFileDialogs::Save(const std::string& title, const std::string&,
                                           const std::string& defaultName, int) {
    savedNames.push_back(defaultName);
    return Next(title);
}

} // namespace vl
