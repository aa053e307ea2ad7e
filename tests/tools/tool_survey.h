#pragma once
// Workspaces for the point-tool tests: objects built from shot rows and computed as the program
// computes them.

#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/workspace.h"
#include "platform/scripted.h"

namespace vl::testing {

struct ToolRow {
    std::string from, to, length, azimuth, inclination;
};

struct ToolSurvey {
    ToolSurvey() { ws.prompter = &prompter; }
    // Appends a computed object; `fix` goes into all three fixed-station fields.
    int Add(const std::string& id, const std::vector<ToolRow>& rows, const std::string& fix = "") {
        const int i = ws.store.objectcount() + 1;
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), i, "Preserve");
        ws.store.EnsureShotFits(static_cast<int>(rows.size()));
        SurveyObject& o = ws.store.object(i);
        o.objectid = id;
        o.objectname = "Jama " + id;
        o.fixx = o.fixy = o.fixz = fix;
        o.SetShotCount(static_cast<int>(rows.size()));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            Shot& s = o.shot(static_cast<int>(r + 1));
            s.shotfrom = rows[r].from, s.shotto = rows[r].to;
            s.shotlength = rows[r].length, s.shotazimuth = rows[r].azimuth, s.shotinclination = rows[r].inclination;
        }
        ws.store.currentobject = i;
        ComputeObject(ws);
        return i;
    }
    Workspace ws;
    ScriptedPrompter prompter;
};

} // namespace vl::testing
