/*
 * Leads an export from the choice of a file to the finished write. ChooseExportFile chains the
 * dialog, the extension rule and the overwrite question, and an empty path from it means stop.
 * WriteExportFile then lets the caller's function fill an atomic sink and reports the outcome. The
 * overwrite question is not repeated there, so a caller that wants it must ask first.
 */
#include "core/files/export_preamble.h"

#include <filesystem>

#include "core/files/output_sink.h"
#include "core/workspace.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"

namespace vl::files {

std::string AskExportPath(Workspace& ws, const std::string& filter) {
    if (!ws.fileDialogs) return {};
    FileDialogResult r = ws.fileDialogs->Save("", filter, "");
    if (r.cancelled()) return {};
    return r.paths.front();
}

std::string CompleteExtension(const std::string& path, std::initializer_list<std::string_view> endings) {
    for (std::string_view e : endings) {
        if (path.size() >= e.size() && std::string_view(path).substr(path.size() - e.size()) == e) return path;
    }
    // With no endings given the path is returned unchanged, which also avoids reading the first
    // element of an empty list.
    return endings.size() == 0 ? path : path + std::string(*endings.begin());
}

std::string OverwriteQuestion(const Workspace& ws, const std::string& path) {
    return "Datoteka " + path + " " + ws.letters.letterzh + "e obstaja. Naj jo povozim?";
}

bool ConfirmOverwrite(Workspace& ws, const std::string& path) {
    std::error_code ec;
    // The error_code form keeps a failed lookup from throwing; it then counts as nothing found and
    // no question is asked.
    if (!std::filesystem::exists(path, ec)) return true;
    // Without a prompter nothing is overwritten unasked.
    if (!ws.prompter) return false;
    return ws.prompter->MessageBox(OverwriteQuestion(ws, path), kOkCancel) == kAnswerOk;
}

std::string ChooseExportFile(Workspace& ws, const std::string& filter,
                             std::initializer_list<std::string_view> endings) {
    std::string path = AskExportPath(ws, filter);
    if (path.empty()) return {};
    // The extension is completed before the question so that the file asked about is the one
    // written: "jama" may be free while "jama.dxf" exists.
    path = CompleteExtension(path, endings);
    if (!ConfirmOverwrite(ws, path)) return {};
    return path;
}

bool WriteExportFile(Workspace& ws, const std::string& path, const std::function<bool(ByteSink&)>& write,
                     bool beep) {
    BusyPointer busy(ws);
    AtomicFileSink file(path);
    // A failed write does not return here. It still goes through Commit, so the failure message
    // has a single place.
    if (!write(file)) file.Abandon();
    if (!file.Commit()) {
        ExportFailed(ws, path);
        return false;
    }
    if (beep) ExportDone(ws);
    return true;
}

void ExportDone(Workspace& ws) {
    if (ws.prompter) ws.prompter->Beep();
}

void ExportFailed(Workspace& ws, const std::string& path) {
    if (!ws.prompter) return;
    const auto& l = ws.letters;
    ws.prompter->MessageBox("Datoteke " + path + " ni mogo" + l.letterch + "e zapisati. Obstoje" + l.letterch +
                                "a datoteka ostaja nespremenjena.",
                            kOkOnly | kIconExclamation);
}

BusyPointer::BusyPointer(Workspace& ws) : ws_(ws) {
    if (ws_.prompter) ws_.prompter->SetBusy(true);
}

BusyPointer::~BusyPointer() {
    if (ws_.prompter) ws_.prompter->SetBusy(false);
}

} // namespace vl::files
