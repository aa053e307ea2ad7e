#pragma once
// Survey data shared by the benchmarks.

#include <string>

#include "core/model/survey.h"
#include "core/model/switches.h"

namespace bench {

// A long winding passage of `shots` shots: every shot continues from the last, with passage
// dimensions on every tenth shot and a note on every hundredth.
inline void FillPassage(vl::SurveyObject& o, int shots, const std::string& note) {
    o.SetShotCount(shots);
    for (int k = 1; k <= shots; ++k) {
        vl::Shot& s = o.shot(k);
        s.shotfrom = "T" + std::to_string(k - 1);
        s.shotto = "T" + std::to_string(k);
        s.shotlength = std::to_string(2 + k % 7) + "." + std::to_string(k % 100);
        s.shotazimuth = std::to_string((k * 37) % 360);
        s.shotinclination = std::to_string((k % 61) - 30);
        if (k % 10 == 0) {
            s.up1 = "1.5";
            s.down1 = ".5";
            s.left1 = "2";
            s.right1 = "1.2";
        }
        if (k % 100 == 0) s.shotnote = note;
        s.shotswitches = vl::EmptySwitchRecord();
    }
}

} // namespace bench
