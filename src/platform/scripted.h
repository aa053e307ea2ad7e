#pragma once
// Scripted stand-ins of the platform interfaces for tests and headless runs: answers are queued in
// advance and everything shown is recorded.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_dialogs.h"
#include "platform/prompter.h"

namespace vl {

class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        std::string title, text;
        int buttons = 0;
    };
    std::deque<int> answers;                           // message-box answers; OK/Yes when none is left
    std::deque<std::optional<std::string>> inputs;     // input-box answers; cancelled when none is left
    std::vector<Shown> shown;
    int beeps = 0;
    int busyDepth = 0;

    int MessageBox(const std::string& text, int buttons, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                        const std::string& defaultText) override;
    void Beep() override { ++beeps; }
    void SetBusy(bool on) override { busyDepth = on ? 1 : 0; }
};

class ScriptedFileDialogs : public FileDialogs {
public:
    std::deque<FileDialogResult> results; // cancelled when none is left
    std::vector<std::string> titles;
    std::vector<std::string> savedNames; // the name each save dialog proposed
    FileDialogResult Open(const std::string& title, const std::string& filter, bool multiSelect,
                          const std::string& startDir) override;
    FileDialogResult Save(const std::string& title, const std::string& filter, const std::string& defaultName,
                          int filterIndex) override;

private:
    FileDialogResult Next(const std::string& title);
};

} // namespace vl
