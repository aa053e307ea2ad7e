#pragma once
// The On Station survey file (.cdi): key=value lines in Begin=/End= blocks; one survey section per
// object, the fixed stations after the folder, a surface grid and constant settings blocks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_frame.h"
#include "exchange/surface_grid.h"

namespace vl::exchange {

inline constexpr const char* kOnStationFilter = "On Station 3.0a (*.cdi)|*.cdi";

// The file of `objects` (rows of `store`); lengths and passage dimensions × `lengthfactor`. `grid`
// null (or with fewer than 2 node columns) writes the placeholder grid of 11 × 11 empty nodes.
std::string WriteOnStation(const SurveyStore& store, const std::vector<int>& objects, const std::string& folderName,
                           double lengthfactor, const SurfaceGrid* grid);

// Whether the file gives the object's fixed station an entry of its own, and the location it writes
// there ("east north height", plain numbers).
bool WritesFixedStation(const SurveyObject& object);
std::string FixedStationLocation(const SurveyObject& object);

// A station name that the file would fix at two or more different places. The file holds one station
// of each name: the reader fixes every survey holding the name at the last location given and ties the
// surveys together there, so the objects come back moved.
struct FixedStationClash {
    struct Entry {
        int object = 0;       // row of the store
        std::string location; // as written
    };
    std::string station;        // the name as the file gives it back
    std::vector<Entry> entries; // every exported object fixing it, in row order
};
// The clashes among the fixed-station entries that `WriteOnStation` writes for `objects`, in order of
// first entry. One name at one location in several objects is no clash: the reader ties those objects
// at that station, where each of them already lies.
std::vector<FixedStationClash> OnStationFixedClashes(const SurveyStore& store,
                                                     const std::vector<int>& objects);

struct OnStationFile {
    ImportResult result;
    std::optional<SurfaceGrid> grid; // only when the file carries a height other than 0
};

// `lengthfactor` for metres; `adapt` and `unitfactor` give the factor of a survey in feet.
OnStationFile ReadOnStation(std::string_view bytes, double lengthfactor, bool adapt, double unitfactor);

} // namespace vl::exchange
