#pragma once
// State of the layers laid over the survey (the surface grid, the point overlay) as the rest of the
// program reads it. One member of the Workspace.

#include <functional>
#include <memory>

#include "layers/coordinate_calculator.h"
#include "layers/point_table.h"
#include "layers/surface_grid.h"
#include "layers/underlay.h"

namespace vl::layers {

struct LayerState {
    // The grid window's grid while the window is loaded (Workspace::gridOpen); reset when it loads.
    GridStore grid;
    // What the drawings read: published when the user leaves the grid window (and by a crop); null
    // before the first hand-off and after the window is unloaded.
    std::shared_ptr<const GridSnapshot> gridSnapshot;
    // "zapri": an import unloads the grid window without its question.
    bool gridClosingByImport = false;

    // The point overlay of the window `gis` while it is loaded (Workspace::overlayOpen).
    PointTable overlay;
    // The coordinate calculator `calc` is loaded (its open flag).
    bool calcOpen = false;
    // The coordinate calculator, loaded (hidden) when it is not: the one way to it for the overlay's
    // conversions and the GPX import. Connected by the calculator window (CalculatorWindow); unset
    // where the program runs without windows.
    std::function<CoordinateCalculator*()> calculator;

    // The image underlay of the window `georef` (Workspace::underlayOpen).
    UnderlayState underlay;

    // The hand-off: a fresh snapshot of the grid for the drawings.
    void PublishGrid() { gridSnapshot = grid.MakeSnapshot(); }
};

} // namespace vl::layers
