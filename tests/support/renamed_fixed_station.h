#pragma once
// The drawing tests of a fixed station the user renamed away: every call of a recording as text, so
// that two drawings compare whole, and the survey they draw.

#include <array>
#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/workspace.h"
#include "views/output/recording_canvas.h"

namespace vl::testing {

// Every call of a recording, to compare two drawings whole.
inline std::vector<std::string> RecordedCalls(const RecordingCanvas& rec) {
    std::vector<std::string> out;
    for (const CanvasOp& op : rec.ops()) {
        std::string s = std::to_string(static_cast<int>(op.kind)) + " " + op.text;
        for (const CanvasPoint& p : op.points) s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        s += " r " + std::to_string(op.rx) + "," + std::to_string(op.ry);
        s += " pen " + std::to_string(op.pen.colour.r) + "," + std::to_string(op.pen.colour.g) + "," +
             std::to_string(op.pen.colour.b) + " " + std::to_string(op.pen.width);
        s += " fill " + std::to_string(op.fill.solid) + " " + std::to_string(op.fill.colour.r) + "," +
             std::to_string(op.fill.colour.g) + "," + std::to_string(op.fill.colour.b);
        s += " font " + std::to_string(op.font.size) + " " + std::to_string(op.font.colour.r);
        out.push_back(s);
    }
    return out;
}

// The one object of `ws` (its prompter set by the caller): "Jama", code AAAAA, checked, shots 1-2 and
// 2-3 with `measures` (length, azimuth, inclination), the fixed station "1" at 0/0/0, computed.
// `renamed`: shot 1 then names its from-station "R", and the object is computed again, so that the
// fixed station names no shot; `once`: not computed before the rename, as a file opened again is not.
inline void RenamedFixedStationSurvey(Workspace& ws, const std::array<std::array<const char*, 3>, 2>& measures,
                                      bool renamed, bool once) {
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
    ws.store.currentobject = 1;
    SurveyObject& o = ws.store.object(1);
    o.objectid = "AAAAA";
    o.objectname = "Jama";
    o.drawobject = true;
    o.fixt = "1";
    o.fixx = o.fixy = o.fixz = "0";
    o.SetShotCount(2);
    const char* stations[2][2] = {{"1", "2"}, {"2", "3"}};
    for (int k = 1; k <= 2; ++k) {
        Shot& s = o.shot(k);
        s.shotfrom = stations[k - 1][0], s.shotto = stations[k - 1][1];
        s.shotlength = measures[static_cast<std::size_t>(k - 1)][0];
        s.shotazimuth = measures[static_cast<std::size_t>(k - 1)][1];
        s.shotinclination = measures[static_cast<std::size_t>(k - 1)][2];
    }
    if (!once) ComputeObject(ws);
    if (renamed) o.shot(1).shotfrom = "R";
    ComputeObject(ws);
}

} // namespace vl::testing
