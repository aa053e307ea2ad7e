#pragma once
// The layers' side of the survey-format exchange: the GPX import's conversion of track points to
// Gauss-Krüger (the coordinate calculator's `togk`), and the surface grid as the On Station files
// carry it.

#include <string>
#include <string_view>

#include "exchange/surface_grid.h"
#include "layers/surface_grid.h"

namespace vl {
struct Workspace;
}

namespace vl::layers {

// The GPX import's conversion of one track point: WGS84 longitude and latitude as the file writes
// them to Gauss-Krüger east and north in whole metres without the zone prefix; false when the point
// cannot be converted, and for a point off the globe (longitude beyond ±180, latitude beyond ±90).
// It is the coordinate calculator's `togk` with the leading-five option cleared: the calculator is
// loaded (hidden) when needed, its offsets take part and it shows the point afterwards. Where no
// calculator is connected (a program without windows) the point converts as in a freshly loaded one.
bool GpxToGaussKruger(Workspace& ws, std::string_view lon, std::string_view lat, std::string& east,
                      std::string& north);
// The same without a Workspace: as in a freshly loaded calculator.
bool GpxToGaussKruger(std::string_view lon, std::string_view lat, std::string& east, std::string& north);

// An On Station grid as the grid window holds it, cut to `current`'s maximum like a file read (the
// western columns and southern rows stay); `cut` tells whether the size message is due. The display
// options and the maximum of `current` carry over. Use GridStore::ReplaceGrid to put it in place.
GridStore GridFromExchange(const exchange::SurfaceGrid& grid, const GridStore& current, bool* cut = nullptr);
// The grid window's grid as the On Station export writes it.
exchange::SurfaceGrid GridToExchange(const GridStore& grid);

// Connects the seams the exchange offers: the GPX conversion (through ws.layers.calculator), and the open grid window's grid for
// the On Station export. Loading an imported grid into the window is the main window's to connect (it
// shows the window and asks first).
void ConnectExchangeSeams(Workspace& ws);

} // namespace vl::layers
