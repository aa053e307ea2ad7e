#pragma once
// The largest realistic object for window tests: 65,025 shots of one long winding passage with
// shafts, passage dimensions on every shot, and a fixed station in Gauss-Krüger coordinates.

#include <string>

#include "core/model/survey.h"
#include "core/model/switches.h"

namespace vl::test {

inline constexpr const char* kFarFixX = "5624999.999"; // east
inline constexpr const char* kFarFixZ = "5169999.999"; // north
inline constexpr const char* kFarFixY = "2863.999";    // up

inline SurveyObject LargeFarObject(const std::string& name, const std::string& id) {
    SurveyObject o;
    o.objectname = name;
    o.objectid = id;
    o.fixt = "T0";
    o.fixx = kFarFixX;
    o.fixz = kFarFixZ;
    o.fixy = kFarFixY;
    o.SetShotCount(kMaxShots);
    for (int k = 1; k <= kMaxShots; ++k) {
        Shot& s = o.shot(k);
        s.shotfrom = "T" + std::to_string(k - 1);
        s.shotto = "T" + std::to_string(k);
        s.shotlength = std::to_string(2 + k % 17) + "." + std::to_string(k % 100);
        s.shotazimuth = std::to_string((k * 37) % 360);
        // A shaft every 500 shots takes the passage some 1,300 m below the entrance.
        s.shotinclination = k % 500 == 0 ? "-80" : std::to_string(k % 61 - 30);
        s.up1 = "2.5";
        s.down1 = "1";
        s.left1 = "3";
        s.right1 = "2";
        s.shotswitches = EmptySwitchRecord();
    }
    return o;
}

} // namespace vl::test
