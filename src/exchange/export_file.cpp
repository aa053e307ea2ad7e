/*
 * Carries an export from the save dialog to the finished file. AskExportTarget gets the path,
 * completes its extension and asks about overwriting; the caller then gives that path to
 * WriteExportFile with ready bytes or a writing callback. The write goes through an atomic sink
 * under a busy pointer, and its outcome is reported by a beep or a message.
 */
#include "exchange/export_file.h"

#include <filesystem>

#include "core/files/output_sink.h"
#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "exchange/exchange_state.h"

namespace vl::exchange {

std::string WithExtension(const std::string& path, std::string_view extension,
                          std::initializer_list<std::string_view> accepted) {
    // Endings are compared with case: given ".DAT" and ".dat", "a.DAT" stays, while "a.Dat"
    // becomes "a.Dat.dat".
    for (std::string_view a : accepted)
        if (path.size() >= a.size() && path.compare(path.size() - a.size(), a.size(), a) == 0) return path;
    // Appended, never swapped: "map.txt" with ".dxf" gives "map.txt.dxf".
    return path + std::string(extension);
}

namespace {

std::optional<FileDialogResult> SaveDialog(Workspace& ws, const std::string& filter) {
    if (!ws.fileDialogs) return std::nullopt;
    FileDialogResult r = ws.fileDialogs->Save("Izvozi objekt", filter);
    if (r.cancelled() || r.paths.front().empty()) return std::nullopt;
    // Remembered as picked, before the extension is added and even if the overwrite question is
    // then declined.
    ws.exchange.exchangepath = r.paths.front();
    return r;
}

} // namespace

std::optional<ExportTarget>
AskExportTarget(Workspace& ws, const std::string& filter,
                const std::function<std::string(const std::string&, int)>& extend,
                const std::string& overwriteTitle) {
    const auto r = SaveDialog(ws, filter);
    if (!r) return std::nullopt;
    ExportTarget target;
    target.filterIndex = r->filterIndex;
    // The extension comes first, so that the overwrite question is about the file really written.
    target.path = extend(r->paths.front(), r->filterIndex);
    if (!ConfirmOverwrite(ws, target.path, overwriteTitle)) return std::nullopt;
    return target;
}

// Returns the picked path without extension or overwrite question, which are left to the caller;
// empty means no choice was made.
std::string AskExportPath(Workspace& ws, const std::string& filter) {
    const auto r = SaveDialog(ws, filter);
    return r ? r->paths.front() : std::string();
}

bool ConfirmOverwrite(Workspace& ws, const std::string& path, const std::string& title) {
    std::error_code ec;
    // With the error code this does not throw; a check that fails counts as no file, and no
    // question is asked.
    if (!std::filesystem::exists(path, ec)) return true;
    const std::string question =
        "Datoteka " + path + " " + ws.letters.letterzh + "e obstaja. Naj jo povozim?";
    // Without a prompter nobody can agree, so an existing file is kept.
    return ws.prompter && ws.prompter->MessageBox(question, kOkCancel, title) == kAnswerOk;
}

bool WriteExportFile(Workspace& ws, const std::string& path, std::string_view bytes) {
    return WriteExportFile(ws, path, [bytes](files::ByteSink& out) {
        out.Write(bytes);
        return true;
    });
}

bool WriteExportFile(Workspace& ws, const std::string& path,
                     const std::function<bool(files::ByteSink&)>& write, bool beep) {
    bool ok = false;
    {
        // The inner block ends the busy state before a message box can open below.
        BusyPointer busy(ws);
        files::AtomicFileSink file(path);
        if (!write(file)) file.Abandon();
        // Called after Abandon too: its result alone decides between success and failure.
        ok = file.Commit();
    }
    if (ok) NoteFileWritten(ws, path);
    if (!ok)
        ExportFailed(ws, path);
    else if (beep)
        ExportDone(ws);
    return ok;
}

void ExportDone(Workspace& ws) {
    if (ws.prompter) ws.prompter->Beep();
}

void ExportFailed(Workspace& ws, const std::string& path) {
    if (!ws.prompter) return;
    ws.prompter->MessageBox("Datoteke " + path + " ni mogo" + ws.letters.letterch + "e shraniti. Obstoje" +
                            ws.letters.letterch + "a datoteka ostaja nespremenjena.");
}

// Clears the busy state on scope exit, also when the write throws; the workspace must outlive it.
BusyPointer::BusyPointer(Workspace& ws) : ws_(ws) {
    if (ws_.prompter) ws_.prompter->SetBusy(true);
}

BusyPointer::~BusyPointer() {
    if (ws_.prompter) ws_.prompter->SetBusy(false);
}

} // namespace vl::exchange
