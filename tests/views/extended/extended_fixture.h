#pragma once
// Small hand-built surveys for the extended profile: shots with computed statuses and tie lists made
// from the shared station names, so that each test controls which tie is a loop misclosure.

#include <string>
#include <vector>

#include "core/model/switches.h"
#include "core/workspace.h"

namespace vl::testing {

struct XShot {
    std::string from, to, length, azimuth, inclination = "0";
};

// Fills object `o` with the shots, all valid and drawn; every pair of shots that share a station is
// tied ('a'), except the pairs listed in `misclosures` (shot numbers, lower first), which get 'b'.
inline void FillObject(Workspace& ws, int o, const std::vector<XShot>& rows,
                       const std::vector<std::pair<int, int>>& misclosures = {}) {
    if (ws.store.objectcount() < o) ws.store.ResizeObjectArrays(ws.store.shotcapacity(), o, "Preserve");
    SurveyObject& obj = ws.store.object(o);
    obj.objectid = std::string(5, static_cast<char>('A' + o - 1));
    obj.objectname = "Jama " + std::to_string(o);
    obj.drawable = true;
    obj.drawobject = true;
    obj.fixt = rows.empty() ? "" : rows[0].from;
    if (obj.fixx.empty()) obj.fixx = obj.fixy = obj.fixz = "0";
    obj.SetShotCount(static_cast<int>(rows.size()));
    obj.shotstatus.assign(rows.size(), '2');
    obj.stationuse = "1";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Shot& s = obj.shot(static_cast<int>(i) + 1);
        s.shotfrom = rows[i].from;
        s.shotto = rows[i].to;
        s.shotlength = rows[i].length;
        s.shotazimuth = rows[i].azimuth;
        s.shotinclination = rows[i].inclination;
        s.shotswitches = EmptySwitchRecord();
    }
    auto isMis = [&](int a, int b) {
        for (auto [p, q] : misclosures) {
            if ((p == a && q == b) || (p == b && q == a)) return true;
        }
        return false;
    };
    const int n = obj.shotcount();
    for (int k = 1; k <= n; ++k) {
        for (int j = 1; j <= n; ++j) {
            if (j == k) continue;
            for (char ek : {'1', '2'}) {
                for (char ej : {'1', '2'}) {
                    const std::string& nk = ek == '1' ? obj.shot(k).shotfrom : obj.shot(k).shotto;
                    const std::string& nj = ej == '1' ? obj.shot(j).shotfrom : obj.shot(j).shotto;
                    if (nk != nj) continue;
                    TieEntry e;
                    e.other = j;
                    e.thisEnd = ek;
                    e.otherEnd = ej;
                    e.status1 = isMis(k, j) ? 'b' : 'a';
                    e.status2 = isMis(k, j) ? '-' : '+';
                    obj.shot(k).shotties.push_back(e);
                }
            }
        }
    }
    ws.store.currentobject = 1;
}

} // namespace vl::testing
