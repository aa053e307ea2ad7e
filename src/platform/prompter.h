#pragma once
// Questions and messages to the user. The Qt side shows real dialogs; tests use ScriptedPrompter.

#include <optional>
#include <string>

namespace vl {

// The style word of the platform message box: buttons plus icon.
enum MessageButtons : int {
    kOkOnly = 0,
    kOkCancel = 1,
    kYesNoCancel = 3,
    kYesNo = 4,
    kIconExclamation = 48,
};
// Answer codes of the message box.
enum MessageAnswer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

class Prompter {
public:
    virtual ~Prompter() = default;
    // The toolkit message box: shows `text` under `title` (the application's title "Votlinarji" when
    // empty) with the buttons of `buttons` and returns the answer code.
    virtual int MessageBox(const std::string& text, int buttons = kOkOnly, const std::string& title = {}) = 0;
    // One line of text; nullopt when cancelled.
    virtual std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                                const std::string& defaultText) = 0;
    virtual void Beep() {}
    // Busy pointer on and off.
    virtual void SetBusy(bool) {}
};

} // namespace vl
