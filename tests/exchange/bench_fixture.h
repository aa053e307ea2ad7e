#pragma once
// A headless workspace with scripted dialogs and a temporary folder, for the import and export
// commands.

#include <array>
#include <cstdlib>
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

// Folder of the survey files written by other programs. These files are not ours to copy into the
// project, so they stay in the shared test data beside the checkout: VOTLINARJI_PEER_DATA names the
// folder, and when it is unset ../shared/data/peers or ../../shared/data/peers beside the source is
// taken (scripts/test looks in the same places). Empty when the folder is absent.
inline std::filesystem::path PeerData() {
    if (const char* named = std::getenv("VOTLINARJI_PEER_DATA"); named && *named) {
        const std::filesystem::path p(named);
        return std::filesystem::is_directory(p) ? p : std::filesystem::path();
    }
    const std::filesystem::path src(VOTLINARJI_SOURCE_DIR);
    for (const auto& p : {src / ".." / "shared" / "data" / "peers", src / ".." / ".." / "shared" / "data" / "peers"})
        if (std::filesystem::is_directory(p)) return p;
    return {};
}

// A missing peer folder fails the test when VOTLINARJI_REQUIRE_PEER_DATA is 1 (CI sets it), and skips
// it otherwise, so that a clone on its own runs everything else.
inline bool PeerDataRequired() {
    const char* v = std::getenv("VOTLINARJI_REQUIRE_PEER_DATA");
    return v && std::string(v) == "1";
}

inline std::string PeerDataMissing() {
    const char* named = std::getenv("VOTLINARJI_PEER_DATA");
    return std::string("peer files not found in ") +
           (named && *named ? named : "../shared/data/peers or ../../shared/data/peers beside the source") +
           " (VOTLINARJI_PEER_DATA names the folder)";
}

} // namespace vl::testing

// First statement of a test that reads peer files: skips or fails it when they are absent.
#define VL_REQUIRE_PEER_DATA()                                                                   \
    do {                                                                                         \
        if (vl::testing::PeerData().empty()) {                                                   \
            if (vl::testing::PeerDataRequired()) FAIL() << vl::testing::PeerDataMissing();       \
            GTEST_SKIP() << vl::testing::PeerDataMissing();                                      \
        }                                                                                        \
    } while (false)
