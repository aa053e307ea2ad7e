#pragma once
// The plan's painting order: every drawn shot and every hall of the checked objects, lowest first,
// so that what lies higher covers what lies lower. Records ascend by their height truncated toward
// zero; among records of the same truncated height the order is the one that inserting each record
// in turn by halving gives (a record whose height is a whole number lands where the halving stops).
// The order is computed in O(n log n) without performing the insertions.

#include <functional>
#include <string_view>
#include <vector>

namespace vl {

class SurveyStore;
struct SurveyObject;
struct PlacementOffsets;

struct DrawOrderRecord {
    int obj = 0;        // object index 1..objectcount
    int index = 0;      // shot 1..shotcount, or the hall's place (from 0) in the object's room record
    bool hall = false;  // a hall record
    bool operator==(const DrawOrderRecord&) const = default;
};

// The halls of a room record: the record splits at three zero bytes; a part that starts with the
// byte 1 is a hall, whose stations (shot index in two bytes, then '+' for the shot's from-station or
// any other byte for its to-station) are read only as far as its count says and the part holds.
struct HallStation {
    int shot = 0;
    bool fromEnd = true;
};
struct HallPart {
    int part = 0; // place of the part in the record, from 0
    std::vector<HallStation> stations;
};
std::vector<HallPart> ReadHalls(std::string_view roomrecord);

// A record with the height it is ordered by.
struct DrawOrderInput {
    DrawOrderRecord record;
    double height = 0;
};

// Key of a height: the height truncated toward zero; beyond +-16581375 the key is +-16777215.
double DrawOrderKey(double height);

// The order in which the records, inserted one after another in `inputs` order, end up.
std::vector<DrawOrderRecord> OrderByInsertion(const std::vector<DrawOrderInput>& inputs);

// The records of the checked objects in insertion order: for each checked object in object order,
// its shots 1..shotcount (status '0' left out, status '1' left out when switches are obeyed) at the
// height of the leg's midpoint, then its halls at the height of their lowest station that names an
// existing shot (a hall without such a station is left out). Heights include the object's offset.
std::vector<DrawOrderInput> DrawOrderInputs(const SurveyStore& store, const PlacementOffsets& offsets,
                                            bool useSwitches);
// The same records with another ordering value: a shot at the value of its leg's midpoint, a hall at
// the smallest value of its usable stations. `value` takes the object and a point of its own frame
// (x east, y up, z north) and must be affine in the point (the heights of the plan, minus the
// profile's depth).
using PointValue = std::function<double(int obj, double x, double y, double z)>;
std::vector<DrawOrderInput> DrawOrderInputs(const SurveyStore& store, bool useSwitches, const PointValue& value);
// The smallest value of a hall's stations that name an existing shot of object `obj`; false when
// there is none.
bool HallLowestValue(const SurveyObject& o, int obj, const HallPart& hall, const PointValue& value, double& lowest);

// Both steps.
std::vector<DrawOrderRecord> BuildDrawOrder(const SurveyStore& store, const PlacementOffsets& offsets,
                                            bool useSwitches);

} // namespace vl
