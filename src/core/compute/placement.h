#pragma once
// Placement offsets: where each loaded object sits in the common frame. An object's computed
// coordinates are relative to its own fixed station; adding its offset on an axis gives the absolute
// coordinate. The offset is the number in the object's fixed-station field for that axis, or, when the
// field holds a link string, the linked object's offset plus the position of the named station in it.
// Links chain to any depth and may branch into trees; each axis is resolved on its own.
//
// This is the one implementation of the rule: every view, exporter and tool that places objects calls
// it (and keeps its own copy of the result for as long as it needs it).

#include <vector>

namespace vl {

class SurveyStore;
struct Workspace;

struct PlacementOffsets {
    // Indexed by object 1..objectcount; index 0 belongs to no object and holds 0.
    std::vector<double> x; // east, from fixx and endx1/endx2
    std::vector<double> y; // up, from fixy and endy1/endy2
    std::vector<double> z; // north, from fixz and endz1/endz2

    int objectcount() const { return static_cast<int>(x.size()) - 1; }
};

// Computes the offsets of every loaded object, checked or not, from scratch. Reads only the store.
// Unresolved links (no object with the code, no shot with the station, a field that is not a link
// string because it does not split into exactly three parts at '/') leave the field's numeric value,
// which is 0 for a link string. A number too large to be a coordinate (SurveyValue) places its object
// at 0, and a link to a station whose coordinate is not finite is left unresolved: every offset is finite.
PlacementOffsets ComputePlacementOffsets(const SurveyStore& store);
PlacementOffsets ComputePlacementOffsets(const Workspace& ws);

} // namespace vl
