// Where an object's stations lie, as the views place them: for the tests that check that an export
// read back brings every station to where it was.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>

#include "core/compute/placement.h"
#include "core/workspace.h"

namespace vl::testing {

using Place = std::array<double, 3>; // east, north, height

// Each station of object `row` (computed) at its place through the object's placement; the first
// drawn shot holding the station gives it.
inline std::map<std::string, Place> StationPlaces(const Workspace& ws, int row) {
    std::map<std::string, Place> out;
    const PlacementOffsets off = ComputePlacementOffsets(ws);
    const auto r = static_cast<std::size_t>(row);
    const SurveyObject& o = ws.store.object(row);
    for (int k = 1; k <= o.shotcount(); ++k) {
        if (k > static_cast<int>(o.shotstatus.size()) || o.shotstatus[static_cast<std::size_t>(k - 1)] == '0')
            continue;
        const Shot& s = o.shot(k);
        out.try_emplace(s.shotfrom, Place{s.endx1 + off.x[r], s.endz1 + off.z[r], s.endy1 + off.y[r]});
        out.try_emplace(s.shotto, Place{s.endx2 + off.x[r], s.endz2 + off.z[r], s.endy2 + off.y[r]});
    }
    return out;
}

} // namespace vl::testing
