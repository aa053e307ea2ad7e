#pragma once
// A headless workspace with scripted dialogs and a temporary folder, for the import and export
// commands.

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/files/file_io.h"
#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"

namespace vl::testing {

struct ExchangeBench {
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore settings;
    std::filesystem::path dir;

    ExchangeBench() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("vl-exchange-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    ~ExchangeBench() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string p = Path(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // The next open or save dialog answers `path` with filter entry `index`.
    void Choose(const std::string& path, int index = 1) {
        FileDialogResult r;
        r.paths = {path};
        r.filterIndex = index;
        dialogs.results.push_back(r);
    }
    std::string Read(const std::string& path) const { return files::ReadWholeFile(path).value_or(""); }
    SurveyObject& Last() { return ws.store.object(ws.store.objectcount()); }
    // Adds an object row with the given shots (from, to, length, azimuth, inclination).
    SurveyObject& AddObject(const std::string& name,
                            std::initializer_list<std::array<const char*, 5>> shots) {
        ObjNew(ws);
        SurveyObject& o = Last();
        o.objectname = name;
        for (const auto& s : shots) {
            Shot& shot = o.shots.emplace_back();
            shot.shotfrom = s[0];
            shot.shotto = s[1];
            shot.shotlength = s[2];
            shot.shotazimuth = s[3];
            shot.shotinclination = s[4];
        }
        return o;
    }
};

// Folder of the survey files written by other programs (shared test data beside the checkout).
inline std::filesystem::path PeerData() {
    const std::filesystem::path src(VOTLINARJI_SOURCE_DIR);
    for (const auto& p : {src / ".." / "shared" / "data" / "peers", src / ".." / ".." / "shared" / "data" / "peers"})
        if (std::filesystem::exists(p)) return p;
    return src / ".." / "shared" / "data" / "peers";
}

} // namespace vl::testing
