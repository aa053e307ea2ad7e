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
#include "exchange/surface_grid.h"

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

// The objects of the world: the current object, every checked object, or (scope "all") every object
// that has a valid shot, in list order.
std::vector<int> VrmlObjects(const SurveyStore& store, ExportScope scope);

// Writes the world. `grid` is the surface grid as the grid window holds it, null when none is
// loaded; a grid of fewer than 2 × 2 nodes is left out (its spacing would divide by zero).
void WriteVrml(const Workspace& ws, const ExportOptions& options, const VrmlStyle& style, int decimals,
               const SurfaceGrid* grid, files::ByteSink& out);

// The command's second half: save dialog (".vrml" appended unless present, exact case), overwrite
// question, atomic write (compressed when chosen, under the same name), beep.
bool ExportVrml(Workspace& ws, const ExportOptions& options, const VrmlStyle& style, const SurfaceGrid* grid);

} // namespace vl::exchange
