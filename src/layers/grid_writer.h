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
// the plain number it reads as, so every file reads back in other programs. "00", which the readers
// take for a node without a height, goes out as "0". Empty nodes are Surfer's blank value in the
// Surfer grid (whose height range in the header spans only the nodes with a height), "00" in the
// tables, and are left out of the XYZ list.
std::string WriteGridText(const GridStore& grid, int entry);

// A node (row and column from 1, as the window shows them) that a save cannot write so that the
// grid reader opens it again as the same node; row 0 when there is none.
struct GridNodeRef {
    int row = 0, col = 0;
    explicit operator bool() const { return row != 0; }
};
// The first node, row by row, whose text in the file of save entry `entry`, read back with the
// reader's own rule for that form and `decimals`, is refused (a number too large to be held) or
// reads otherwise than the node: as no height where it has one (a Surfer grid takes every value from
// 1.7E38 on for its blank), as a height where it has none, or as a text the program cannot hold
// (1.7976931348623157E308 rounded to 15 digits is too large). While there is one the window writes
// nothing and names it.
GridNodeRef FirstNodeNotReadBack(const GridStore& grid, int entry, int decimals);
// "Datoteke X ni mogoče shraniti. Vozlišča v vrstici 2, stolpcu 3 ni mogoče zapisati tako, da bi se
// prebralo enako."
std::string GridNodeRefusalText(const std::string& path, GridNodeRef node);

} // namespace vl::layers
