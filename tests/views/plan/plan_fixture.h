#pragma once
// Small plan scenes for the tests: objects with coordinates set by hand.

#include <string>

#include "core/workspace.h"
#include "views/plan/plan_view.h"

namespace vl::plantest {

struct ShotSpec {
    std::string from, to;
    double x1, y1, z1, x2, y2, z2; // east, height, north of both ends
    std::string inclination = "0";
};

// Adds a checked object with these shots (status '2', both ends drawn and marked).
inline int AddObject(Workspace& ws, const std::string& id, std::initializer_list<ShotSpec> shots) {
    SurveyStore& st = ws.store;
    const int n = st.objectcount() + 1;
    st.ResizeObjectArrays(st.shotcapacity(), n, "Preserve2D");
    SurveyObject& o = st.object(n);
    o.objectid = id;
    o.objectname = "Jama " + id;
    o.drawobject = true;
    o.SetShotCount(static_cast<int>(shots.size()));
    int k = 0;
    double lo = 1e9, hi = -1e9;
    for (const ShotSpec& s : shots) {
        Shot& sh = o.shot(++k);
        sh.shotfrom = s.from;
        sh.shotto = s.to;
        sh.shotinclination = s.inclination;
        sh.endx1 = s.x1;
        sh.endy1 = s.y1;
        sh.endz1 = s.z1;
        sh.endx2 = s.x2;
        sh.endy2 = s.y2;
        sh.endz2 = s.z2;
        sh.fromindex = k;
        sh.toindex = k + 1;
        sh.drawflags = 4 | 8 | 16 | 32;
        sh.shotswitches = std::string(23, static_cast<char>(255));
        lo = std::min({lo, s.y1, s.y2});
        hi = std::max({hi, s.y1, s.y2});
    }
    o.shotstatus = std::string(static_cast<std::size_t>(k), '2');
    o.tmin = 1;
    o.tmax = k + 1;
    o.glomin = lo;
    o.glomax = hi;
    o.fixx = o.fixy = o.fixz = "0";
    o.fixshot = 1;
    st.currentobject = n;
    return n;
}

// A view of 12000 x 9000 twips at 15 twips per pixel.
inline PlanViewState View() {
    PlanViewState v;
    v.width = 12000;
    v.height = 9000;
    v.tppx = v.tppy = 15;
    v.checks.tezisce = false;
    v.checks.ravnilo = false; // the shots alone unless a test asks for the furniture
    v.checks.kompas = false;
    return v;
}

} // namespace vl::plantest
