#pragma once
// Objects for the correction benchmarks.

#include "core/workspace.h"

namespace bench {

// Object 1 of the workspace, made current and emptied to `shots` shots.
inline vl::SurveyObject& NewCorrectionObject(vl::Workspace& ws, int shots) {
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
    ws.store.currentobject = 1;
    ws.store.EnsureShotFits(shots);
    vl::SurveyObject& o = ws.store.object(1);
    o.objectid = "BENCH";
    o.SetShotCount(shots);
    return o;
}

} // namespace bench
