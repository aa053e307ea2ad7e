#pragma once
// One object with one shot 10 m north, inclined 30 degrees, with every from-station dimension 1:
// enough to tell rhomboid from rectangular sections and strict from normal walls by one vertex.

#include <string>

#include "core/workspace.h"

namespace vl::testing_graphics {

inline void AddPassageObject(Workspace& ws, const char* id) {
    const int k = ws.store.objectcount() + 1;
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), k, "Preserve");
    SurveyObject& o = ws.store.object(k);
    o.objectid = id;
    o.objectname = std::string("Jama ") + id;
    o.SetShotCount(1);
    Shot& s = o.shot(1);
    s.shotazimuth = "0";
    s.shotinclination = "30";
    s.left1 = s.right1 = s.up1 = s.down1 = "1";
    s.shotswitches = std::string(kSwitchRecordLength, static_cast<char>(kSwitchUnset));
    s.endz2 = 10;
    ws.store.currentobject = k;
}

} // namespace vl::testing_graphics
