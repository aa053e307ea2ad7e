#pragma once
// Workspaces, temporary folders and outside readers for the export tests.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/compute/compute.h"
#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "platform/scripted.h"
#include "support/outside_tools.h"

namespace vl::testing {

namespace fs = std::filesystem;

// Runs the program and returns what it printed; `rc` gets the exit code.
inline std::string Output(const std::vector<std::string>& args, const fs::path& folder, int* rc = nullptr) {
    const fs::path log = folder / "tool.log";
    int code = Run(args, log);
    if (rc) *rc = code;
    return ReadAll(log);
}

inline int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
}

// A workspace with scripted dialogs.
class ExportFixture {
  public:
    ExportFixture() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
    }

    // Opens the sample survey of the examples folder (computed on opening).
    void OpenSample() {
        ObjOpen(ws, std::string(VOTLINARJI_SOURCE_DIR) + "/examples/sample.kvx");
        ASSERT_EQ(ws.store.objectcount(), 1);
        ws.store.currentobject = 1;
    }

    // One empty object, current.
    SurveyObject& NewObject() {
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), ws.store.objectcount() + 1, "Preserve");
        ws.store.currentobject = ws.store.objectcount();
        return ws.store.current();
    }

    struct Row {
        std::string from, to, length, azimuth, inclination;
    };
    // Sets the current object's shots and computes it.
    void SetShots(const std::vector<Row>& rows) {
        SurveyObject& o = ws.store.current();
        ws.store.EnsureShotFits(static_cast<int>(rows.size()));
        o.SetShotCount(static_cast<int>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Shot& s = o.shot(static_cast<int>(i + 1));
            s.shotfrom = rows[i].from;
            s.shotto = rows[i].to;
            s.shotlength = rows[i].length;
            s.shotazimuth = rows[i].azimuth;
            s.shotinclination = rows[i].inclination;
        }
        ComputeObject(ws);
    }

    // The save dialog answers with `path`.
    void ChooseFile(const std::string& path) {
        FileDialogResult r;
        r.paths = {path};
        dialogs.results.push_back(r);
    }

    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
};

// A single-shot object with chosen computed values (no computation): shot A-B, status "2".
inline void OneShotObject(SurveyObject& o, double x2, double y2, double z2) {
    o.SetShotCount(1);
    Shot& s = o.shot(1);
    s.shotfrom = "A";
    s.shotto = "B";
    s.fromindex = 1;
    s.toindex = 2;
    s.endx2 = x2;
    s.endy2 = y2;
    s.endz2 = z2;
    s.wallax2 = s.wallbx2 = s.wallcx2 = s.walldx2 = x2;
    s.wallay2 = s.wallby2 = s.wallcy2 = s.walldy2 = y2;
    s.wallaz2 = s.wallbz2 = s.wallcz2 = s.walldz2 = z2;
    o.shotstatus = "2";
    o.stationuse = "11";
}

} // namespace vl::testing
