#pragma once
// The exporters' shared preamble and ending: the save dialog, the extension rule, the overwrite
// question, the busy pointer, and a write that never leaves a half-written file (the bytes go to a
// temporary file that replaces the target only when complete). A failed write shows a message,
// leaves an existing file as it was and does not beep.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace vl {

struct Workspace;

namespace files {
class ByteSink;
}

namespace exchange {

struct ExportTarget {
    std::string path;
    int filterIndex = 1;
};

// `path` + `extension` unless the path already ends in one of `accepted` (letter case as given).
std::string WithExtension(const std::string& path, std::string_view extension,
                          std::initializer_list<std::string_view> accepted);

// Shows the save dialog with `filter`; the chosen path goes into exchangepath and through
// `extend` (given the path and the filter entry). Asks before an existing file is replaced, under
// `overwriteTitle` (empty: the message box's default title). None when the user cancelled.
std::optional<ExportTarget>
AskExportTarget(Workspace& ws, const std::string& filter,
                const std::function<std::string(const std::string&, int)>& extend,
                const std::string& overwriteTitle = {});

// The save dialog alone (for an export that names its files itself): the chosen path, also kept in
// exchangepath; "" when cancelled.
std::string AskExportPath(Workspace& ws, const std::string& filter);

// "Datoteka <path> že obstaja. Naj jo povozim?" when a file stands under `path`, under `title`
// (each exporter gives its own; empty: the message box's default title); true when none stands
// there or the user answered OK.
bool ConfirmOverwrite(Workspace& ws, const std::string& path, const std::string& title = {});

// Writes the file (busy pointer shown meanwhile); beeps on success, shows a message on failure. A
// loaded object whose project file it replaced carries the unsaved mark.
bool WriteExportFile(Workspace& ws, const std::string& path, std::string_view bytes);

// The same for a file written in pieces: `write` streams it (and returns false when it could not
// produce the whole file). `beep` false leaves the beep to the caller.
bool WriteExportFile(Workspace& ws, const std::string& path,
                     const std::function<bool(files::ByteSink&)>& write, bool beep = true);

// The ending of an export: a beep; or the message that `path` could not be written.
void ExportDone(Workspace& ws);
void ExportFailed(Workspace& ws, const std::string& path);

// Busy pointer for the lifetime of the guard.
class BusyPointer {
  public:
    explicit BusyPointer(Workspace& ws);
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    Workspace& ws_;
};

} // namespace exchange
} // namespace vl
