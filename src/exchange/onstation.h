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

struct OnStationFile {
    ImportResult result;
    std::optional<SurfaceGrid> grid; // only when the file carries a height other than 0
};

// `lengthfactor` for metres; `adapt` and `unitfactor` give the factor of a survey in feet.
OnStationFile ReadOnStation(std::string_view bytes, double lengthfactor, bool adapt, double unitfactor);

} // namespace vl::exchange
