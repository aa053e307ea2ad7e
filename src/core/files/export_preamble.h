#pragma once
// The preamble every exporter shares: the save dialog with its one filter entry, the extension rule,
// the overwrite question, the busy pointer, and the end of an export (a beep when the file is in
// place, a message and no beep when it could not be written). What differs between the formats
// (filter, accepted endings, whether the question is asked) is given by the caller.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vl {
struct Workspace;
}

namespace vl::files {

// Shows the save dialog with `filter` ("Description|*.ext") and an empty file name; "" when cancelled.
std::string AskExportPath(Workspace& ws, const std::string& filter);

// Appends the first of `endings` to `path` unless the path already ends in one of them (letter case
// counts: "JAMA.DXF" with endings {".dxf"} becomes "JAMA.DXF.dxf"). A path shorter than an ending
// cannot end in it, so the "fewer than n characters" rule of the formats needs no test of its own.
std::string CompleteExtension(const std::string& path, std::initializer_list<std::string_view> endings);

// "Datoteka <path> že obstaja. Naj jo povozim?" with the letter variables.
std::string OverwriteQuestion(const Workspace& ws, const std::string& path);

// True when nothing stands under `path` or the user answered OK to the overwrite question.
bool ConfirmOverwrite(Workspace& ws, const std::string& path);

class ByteSink;

// The whole choice of a single export file: the save dialog, the extension rule and the overwrite
// question. "" when the user cancelled any of them.
std::string ChooseExportFile(Workspace& ws, const std::string& filter,
                             std::initializer_list<std::string_view> endings);

// Writes `path` atomically through `write` (which returns false when it could not produce the
// whole file) under the busy pointer; beeps when the file is in place (unless `beep` is false), shows
// the failure message otherwise. True when the file was written.
bool WriteExportFile(Workspace& ws, const std::string& path, const std::function<bool(ByteSink&)>& write,
                     bool beep = true);

// The export is complete: a beep.
void ExportDone(Workspace& ws);

// The export could not write `path`: a message says so; an existing file stayed as it was.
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

} // namespace vl::files
