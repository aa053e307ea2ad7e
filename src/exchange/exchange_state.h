#pragma once
// The survey-format exchange's share of the Workspace: the path of the last import or export file
// and the options of the export request waiting for its second run.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/export_options.h"
#include "exchange/surface_grid.h"

namespace vl::exchange {

// WGS84 longitude and latitude (as the file writes them) to Gauss-Krüger east and north in whole
// metres, as decimal text; false when the point cannot be converted. The coordinate calculator
// provides it; until it is set the GPX import takes the degrees as they stand and does not ask.
using GaussKrugerConversion =
    std::function<bool(std::string_view lon, std::string_view lat, std::string& east, std::string& north)>;

struct ExchangeState {
    // Full path of the file chosen in the last import or export dialog (`exchangepath`).
    std::string exchangepath;
    // The options the export-options dialog's OK handed over; read by the exporter's second run.
    ExportOptions exportOptions;
    // The GPX import's conversion to Gauss-Krüger metres (the one seam to the coordinate calculator).
    GaussKrugerConversion toGaussKruger;

    // Surface grids (the seam to the surface-grid window). An On Station import that read a real
    // grid keeps it in `importedGrid` and hands it to `loadSurfaceGrid` when that is set (the window
    // asks its own question before it replaces an open grid); a file without a grid touches nothing.
    // The On Station export asks `currentSurfaceGrid` for the open window's grid (none: no window).
    std::optional<SurfaceGrid> importedGrid;
    std::function<void(const SurfaceGrid&)> loadSurfaceGrid;
    std::function<std::optional<SurfaceGrid>()> currentSurfaceGrid;
};

} // namespace vl::exchange
