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
// tables, and are left out of the XYZ list. An XYZ list gives each node the place it has in the grid
// in the 15 digits of the plain form; where those digits would put a node a hair short of its place
// for the XYZ reader (which counts a point a hair short of a node as in the cell before), the next
// 15-digit value towards the node is written (a hundred-millionth of a metre at Gauss-Krüger
// coordinates).
std::string WriteGridText(const GridStore& grid, int entry);

// The open-dialog entry (GridFileEntry) whose reader opens the file of save entry `entry`.
int GridOpenEntryOf(int entry);

// Why a save writes nothing, and the node, row or column it names (from 1, as the window shows them).
struct GridSaveRefusal {
    enum class Why {
        kNone,
        kNode,        // a node's text is refused by the reader or reads otherwise
        kPlace,       // a node reads back at another place
        kFlatX,       // x1 equals x2: an XYZ list puts every column at one place
        kFlatY,       // y1 equals y2: likewise every row
        kReversedX,   // x1 lies east of x2: the form holds columns from west to east
        kReversedY,   // y2 lies north of y1: the form holds rows from south to north
        kEmptyColumn, // an XYZ list holds only nodes with a height: a column without one is lost
        kEmptyRow,    // likewise a row
        kExtent,      // the reader refuses the extent as written (its cell size cannot be held)
    };
    Why why = Why::kNone;
    int row = 0, col = 0;
    explicit operator bool() const { return why != Why::kNone; }
};
// The save's check, before anything is written: the file of save entry `entry` as WriteGridText
// writes it, opened by the grid reader of its form with `decimals`, must give the grid back with each
// node at its place: the same counts, the same extent as the form holds it (a table's reader gives
// every table the extent of its own indexes), and node by node the same height or no height. Before
// that, every node is read alone with the reader's own rule for its form, so that a node the reader
// would refuse or read otherwise (a height Surfer takes for its blank, a value at the edge of the
// range that its rounded text carries beyond it) is named as such. When the whole file reads back
// otherwise, the refusal says why: the first of the extent's faults the form cannot carry, an XYZ
// list's row or column without a height, an extent the reader refuses, else the first node that lands
// elsewhere.
GridSaveRefusal CheckGridSave(const GridStore& grid, int entry, int decimals);
// The window's message for a refused save of `path`, "Datoteke X ni mogoče shraniti. " and why: for a
// node read otherwise "Vozlišča v vrstici 2, stolpcu 3 ni mogoče zapisati tako, da bi se prebralo
// enako."
std::string GridSaveRefusalText(const std::string& path, const GridSaveRefusal& refusal);

} // namespace vl::layers
