/*
 * Keeps a workspace with a scripted prompter, so message boxes raised during a computation are
 * recorded for the test to read. A test fills the shots, sets what else it needs on the object,
 * computes, then reads results from the same shots.
 */
#pragma once
// Builds one-object workspaces for the computation tests.

#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/workspace.h"
#include "platform/scripted.h"

namespace vl::testing {

struct ShotRow {
    std::string from, to, length, azimuth, inclination;
};

class ComputeFixture {
  public:
    ComputeFixture() {
        ws.prompter = &prompter;
        // Object 1 has to exist before obj() is used; the shot capacity is passed on as it stands.
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
        ws.store.currentobject = 1;
        obj().objectname = "Jama";
    }

    SurveyObject& obj() { return ws.store.object(1); }
    Shot& shot(int k) { return obj().shot(k); }

    void SetShots(const std::vector<ShotRow>& rows) {
        // Capacity is ensured before the count is set. Rows count from 0 and shots from 1, so
        // rows[0] fills shot(1). Measurements stay text, and only these five fields are written.
        ws.store.EnsureShotFits(static_cast<int>(rows.size()));
        obj().SetShotCount(static_cast<int>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Shot& s = obj().shot(static_cast<int>(i + 1));
            s.shotfrom = rows[i].from;
            s.shotto = rows[i].to;
            s.shotlength = rows[i].length;
            s.shotazimuth = rows[i].azimuth;
            s.shotinclination = rows[i].inclination;
        }
    }

    void Compute(ComputeOptions options = {}) { ComputeObject(ws, options); }

    // Texts of the message boxes shown so far.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& m : prompter.shown) out.push_back(m.text);
        return out;
    }

    Workspace ws;
    ScriptedPrompter prompter;
};

} // namespace vl::testing
