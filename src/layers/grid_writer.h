#pragma once
// Writing the surface grid as a Surfer text grid, an XYZ list or a delimited table ("Shrani kot").

#include <string>

#include "layers/surface_grid.h"

namespace vl::layers {

// The value a Surfer grid gives a node without a height (its "blank").
inline constexpr double kSurferBlank = 1.70141e38;

// Save-dialog entries: 1 Surfer text grid, 2 XYZ list, 3..6 tables delimited by tab, ";", "," or blank.
inline constexpr const char* kGridSaveFilter =
    "ASCII Grid file (*.grd)|*.grd|DMR XYZ file (*.xyz)|*.xyz|Tab delimited (*.*)|*.*|"
    "Semicolon delimited (*.*)|*.*|Comma delimited (*.*)|*.*|Space delimited (*.*)|*.*";

// The file's bytes for save entry `entry` (1..6), every line ended by CR LF. A node or box text that
// is a complete number goes out as typed (blanks removed, so "0.50" stays "0.50"); any other text as
// the plain number it reads as, so every file reads back in other programs. Empty nodes are Surfer's
// blank value in the Surfer grid (whose height range in the header spans only the nodes with a
// height), "00" in the tables, and are left out of the XYZ list.
std::string WriteGridText(const GridStore& grid, int entry);

} // namespace vl::layers
