#include "exchange/export_file.h"

#include <filesystem>

#include "core/files/file_io.h"
#include "core/workspace.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"

namespace vl::exchange {

std::string WithExtension(const std::string& path, std::string_view extension,
                          std::initializer_list<std::string_view> accepted) {
    for (std::string_view a : accepted)
        if (path.size() >= a.size() && path.compare(path.size() - a.size(), a.size(), a) == 0) return path;
    return path + std::string(extension);
}

std::optional<ExportTarget> AskExportTarget(Workspace& ws, const std::string& filter,
                                            const std::function<std::string(const std::string&, int)>& extend) {
    if (!ws.fileDialogs) return std::nullopt;
    FileDialogResult r = ws.fileDialogs->Save("Izvozi objekt", filter);
    if (r.cancelled() || r.paths.front().empty()) return std::nullopt;
    ExportTarget target;
    target.filterIndex = r.filterIndex;
    ws.exchange.exchangepath = r.paths.front();
    target.path = extend(r.paths.front(), r.filterIndex);
    std::error_code ec;
    if (std::filesystem::exists(target.path, ec)) {
        const std::string question =
            "Datoteka " + target.path + " " + ws.letters.letterzh + "e obstaja. Naj jo povozim?";
        if (!ws.prompter || ws.prompter->MessageBox(question, kOkCancel) != kAnswerOk) return std::nullopt;
    }
    return target;
}

bool WriteExportFile(Workspace& ws, const std::string& path, std::string_view bytes) {
    if (ws.prompter) ws.prompter->SetBusy(true);
    const bool ok = files::WriteFileAtomically(path, bytes);
    if (ws.prompter) {
        ws.prompter->SetBusy(false);
        if (ok)
            ws.prompter->Beep();
        else
            ws.prompter->MessageBox("Datoteke " + path + " ni mogo" + ws.letters.letterch +
                                    "e shraniti. Obstoje" + ws.letters.letterch +
                                    "a datoteka ostaja nespremenjena.");
    }
    return ok;
}

} // namespace vl::exchange
