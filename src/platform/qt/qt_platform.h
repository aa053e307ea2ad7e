#pragma once
// Qt side of the platform interfaces.

#include <QString>
#include <memory>

#include "core/text/strings.h"
#include "platform/clipboard.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"

class QFileDialog;
class QSettings;
class QWidget;

namespace vl {

inline QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
// Text the user typed, pasted or chose, as the program takes it in: every space character (a no-break
// space between digit groups pasted from a document...) the blank, every minus sign "-"
// (text::PlainSpacesAndSigns), so that every reader after it sees one number where the user sees one.
inline std::string S(const QString& s) {
    return text::PlainSpacesAndSigns(s.toUtf8().toStdString());
}
// A text the system gives that names something outside the program (a file path, a separator chosen
// for a file's fields): as it stands, every character kept.
inline std::string RawS(const QString& s) {
    return s.toUtf8().toStdString();
}

namespace text {
struct Letters;
}

class QtPrompter : public Prompter {
  public:
    // The program's letters; the input box rewrites its own texts when they are plain.
    const text::Letters* letters = nullptr;

    int MessageBox(const std::string& text, int buttons, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& title, const std::string& prompt,
                                        const std::string& defaultText) override;
    void Beep() override;
    void SetBusy(bool on) override;

  private:
    int busy_ = 0;
};

// QSettings with organisation and application "Votlinarji"; sections are groups.
class QtSettingsStore : public SettingsStore {
  public:
    QtSettingsStore();
    // Settings kept in an INI file at `path` (tests point this at a temporary folder).
    explicit QtSettingsStore(const QString& path);
    ~QtSettingsStore() override;
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& defaultValue = {}) const override;
    void Set(const std::string& section, const std::string& key, const std::string& value) override;
    void DeleteSection(const std::string& section) override;
    bool HasSection(const std::string& section) const override;
    bool Flush() override;

  private:
    std::unique_ptr<QSettings> settings_;
};

class QtFileDialogs : public FileDialogs {
  public:
    FileDialogResult Open(const std::string& title, const std::string& filter, bool multiSelect,
                          const std::string& startDir) override;
    FileDialogResult Save(const std::string& title, const std::string& filter, const std::string& defaultName,
                          int filterIndex) override;
};

class QtClipboard : public Clipboard {
  public:
    std::string Text() const override;
    void SetText(const std::string& text) override;
};

// Qt's file lists write sizes and dates in the system's language, which need not be Slovenian; this
// makes `dialog` write them in Slovenian like the rest of the dialog. Harmless when done twice.
void WriteFileColumnsInSlovenian(QFileDialog& dialog);

// Makes every file dialog write Slovenian sizes and dates when it is shown, also those Qt's own
// dialogs open (the print dialog's browser for the output file). Start-up calls this once.
void WriteEveryFileDialogsColumnsInSlovenian();

// "Desc|*.a|Desc2|*.b" -> Qt's "Desc (*.a);;Desc2 (*.b)".
QString ToQtFilter(const std::string& filter, int* count = nullptr);

} // namespace vl
