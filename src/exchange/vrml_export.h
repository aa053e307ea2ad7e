#pragma once
// VRML 2.0 world of the chosen objects: scene head (background, title, navigation, a shared
// appearance), the optional surface grid as an ElevationGrid, one transform per object at its
// placement offset holding its survey legs, halls and passage boxes (with joins between continuing
// passages), three viewpoints and two lights. World axes: x east, y up, z south.

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/export_options.h"
#include "exchange/shapefile_walk.h"

namespace vl {
struct GraphicSettings;
struct Workspace;
namespace files {
class ByteSink;
}
} // namespace vl

namespace vl::exchange {

// What the world takes from the graphic settings.
struct VrmlStyle {
    std::uint32_t background = 0xFFFFFF; // packed RGB (red in the low byte), system colours resolved
    bool join = true;                    // `modeljoin`: passages joined where a shot continues
};

VrmlStyle VrmlStyleFrom(const GraphicSettings& gs);

// The surface grid as the grid window holds it: node columns west to east, node rows north to south,
// the heights as the cells' text ("" = no height), row by row.
struct VrmlSurfaceGrid {
    double west = 0, east = 0, north = 0, south = 0; // x1, x2, y1, y2 of the grid window
    int columns = 0, rows = 0;
    std::vector<std::string> cells; // rows × columns
};

// The objects of the world: the current object, every checked object, or (scope "all") every object
// that has a valid shot, in list order.
std::vector<int> VrmlObjects(const SurveyStore& store, ExportScope scope);

// Writes the world. `grid` is null when no surface grid is loaded; a grid of fewer than 2 × 2 nodes
// is left out (its spacing would divide by zero).
void WriteVrml(const Workspace& ws, const ExportOptions& options, const VrmlStyle& style, int decimals,
               const VrmlSurfaceGrid* grid, files::ByteSink& out);

// The command's second half: save dialog (".vrml" appended unless present, exact case), overwrite
// question, atomic write (compressed when chosen, under the same name), beep.
bool ExportVrml(Workspace& ws, const ExportOptions& options, const VrmlStyle& style,
                const VrmlSurfaceGrid* grid);

} // namespace vl::exchange
