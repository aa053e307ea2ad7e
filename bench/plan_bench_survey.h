#pragma once
// Computed surveys for the plan benchmarks: one object of the most shots an object may hold, or 255
// objects of 2,000 shots each tied into a chain by links.

#include <string>

#include "core/model/switches.h"
#include "core/compute/compute.h"
#include "core/compute/walls.h"
#include "core/workspace.h"

namespace bench {

inline std::string ObjectCode(int i) {
    std::string id = "AAAAA";
    for (int k = 4; k >= 0 && i > 0; --k, i /= 26) id[static_cast<std::size_t>(k)] = static_cast<char>('A' + i % 26);
    return id;
}

// A maze of parallel passages: rows of 255 shots of about 5 m running east and west in turn, each
// row one shot north of the previous one, with passage dimensions on every shot and a note on every
// hundredth. Legs are a few pixels long when the whole maze fills the window, as in a large cave.
inline void FillMaze(vl::SurveyObject& o, int shots) {
    o.SetShotCount(shots);
    for (int k = 1; k <= shots; ++k) {
        vl::Shot& s = o.shot(k);
        s.shotfrom = "T" + std::to_string(k - 1);
        s.shotto = "T" + std::to_string(k);
        const int row = (k - 1) / 256, col = (k - 1) % 256;
        const int az = col == 255 ? (k * 13) % 20 : (row % 2 ? 270 : 90) + (k * 7) % 31 - 15;
        s.shotlength = std::to_string(4 + k % 3) + "." + std::to_string(k % 10);
        s.shotazimuth = std::to_string((az + 360) % 360);
        s.shotinclination = std::to_string((k % 41) - 20);
        s.up1 = "1.5", s.down1 = ".5", s.left1 = "1", s.right1 = "1.2";
        if (k % 100 == 0) s.shotnote = "ozko; sirina=3";
        s.shotswitches = vl::EmptySwitchRecord();
    }
}

inline void BuildPlanSurvey(vl::Workspace& ws, int objects, int shots) {
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), objects, "Preserve");
    ws.store.EnsureShotFits(shots);
    for (int i = 1; i <= objects; ++i) {
        ws.store.currentobject = i;
        vl::SurveyObject& o = ws.store.object(i);
        o.objectname = "jama " + std::to_string(i);
        o.objectid = ObjectCode(i);
        o.drawobject = true;
        FillMaze(o, shots);
        o.fixt = "T0";
        if (i == 1) {
            o.fixx = "100", o.fixy = "200", o.fixz = "300";
        } else {
            const std::string link = vl::BuildLinkString(ObjectCode(i - 1), "T" + std::to_string(shots / 2));
            o.fixx = o.fixy = o.fixz = link;
        }
        vl::ComputeObject(ws);
    }
    vl::ComputeAllPassageWallPoints(ws);
    ws.store.currentobject = 1;
}

} // namespace bench
