#pragma once
// Reading grid files into the surface grid: ESRI ASCII grids and the Surfer grids (text, Surfer 6 and
// Surfer 7 binary) under the first entry of the open dialog, told apart by their first bytes; XYZ
// lists under the second; delimited tables under the third.
//
// A read works on a copy of the current grid and hands it back only when the whole file was read, so a
// failure leaves the window's grid as it was and names the reason. Every count read from a file is
// checked against the bytes that remain before anything is allocated; grids beyond the table's
// maximum are cut (the western columns and the southern rows stay, with the extent to match).

#include <string>
#include <string_view>

#include "layers/surface_grid.h"

namespace vl::layers {

// Open-dialog entries.
enum GridFileEntry : int { kGridEntrySurfer = 1, kGridEntryXyz = 2, kGridEntryDelimited = 3 };

inline constexpr const char* kGridOpenFilter =
    "Surfer Grid file (*.grd)|*.grd|DMR XYZ file (*.xyz)|*.xyz|"
    "space/tab/comma/semicolon seperated (*.*)|*.*";

struct GridReadResult {
    bool ok = false;
    GridStore grid;      // the grid read, closing steps applied (when ok)
    bool cut = false;    // the file was larger than the table's maximum: the size message is due
    std::string error;   // why the read failed (Slovenian), when not ok
};

// Why a grid is refused when it holds a number too large to be held (a file read, a save).
inline constexpr const char* kGridNumberTooLarge = "število v mreži je preveliko.";

// Reads a grid file's bytes under dialog entry `entry`. A file holding a number too large to be held
// where the grid takes a number (an extent, a cell size, the nodata value, a node) is refused whole,
// whatever its format: read as 0 such a number placed or filled the grid wrongly without a word. `current` is the window's grid: its display
// options and maximum carry over, and cells a Surfer or ESRI file does not reach keep their texts.
// Values that are rounded go in with `decimals` places.
GridReadResult ReadGridBytes(std::string_view bytes, int entry, const GridStore& current, int decimals);

// The closing steps of every open: at least 2 rows and columns, cell sizes from the extent.
void FinishGridRead(GridStore& grid);

// "Mreža presega 255 x 255 polj! Uvožena bo le deloma" for the table's maximum.
std::string GridSizeMessage(int maxtablesize);

} // namespace vl::layers
