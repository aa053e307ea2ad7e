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
#include <vector>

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

// A node that a text grid file gives as a no-data word (IsNoDataWord: "nan", "NAN", "-nan"; an ESRI
// header's "NODATA_value nan") is a node without a height, as the form's own no-data value is.
//
// Every number a grid file gives (a corner, a cell size, a count, the nodata value, a height) is filed
// as a typed number is (TrimmedNumberAsFiled: "," as the point, the blanks and no-break spaces inside
// it skipped, any dash in front of its digits the minus, "." between three-digit groups before a
// decimal comma a group mark), after the file's fields are split by the format's own separators and
// its letters beyond ASCII read as UTF-8 or Windows-1250. A field that is no number refuses the file,
// naming the line and the text ("v vrstici 7 »abc« ni število.").
//
// How the readers take one line of nodes, for the grid writer to write only what reads back. Each
// gives the texts the grid keeps for the line's first `maxFields` nodes ("" a node without a height),
// or false when the reader refuses the file for one of them: a number too large to be held, or a
// field that is no number (its index from 0 then in `noNumber`, which is left as it is otherwise).
// `utf8` false reads the letters beyond ASCII as Windows-1250.
// A delimited table's line: split at its tab, else its ";", else its ",", else its blanks, the one
// that stands outside double quotes (a quoted field is its text without them, as spreadsheets write
// `"195,5"`); "00" and a no-data word (IsNoDataWord) are a node without a height, an empty field a
// height of 0, any other field goes in rounded to `decimals`.
inline constexpr const char* kGridEmptyNode = "00";
bool DelimitedGridLine(std::string_view line, int decimals, std::size_t maxFields,
                       std::vector<std::string>& nodes, std::size_t* noNumber = nullptr, bool utf8 = true);
// A row of a Surfer text grid: fields between blanks, "00", a no-data word ("NAN" as GDAL writes it)
// and Surfer's blank value (from 1.7E38 on) nodes without a height, any other field rounded to
// `decimals`.
bool SurferTextGridRow(std::string_view row, int decimals, std::size_t maxFields,
                       std::vector<std::string>& nodes, std::size_t* noNumber = nullptr, bool utf8 = true);
// A line of an XYZ list: a point when it has three fields, the first two numbers (split by the
// format's own rule first: blanks, tabs and ";" separate, and "," in a line with a "." or next to a
// blank; then as spreadsheets write rows, XyzFields says how); `z` then gets the height's text as
// filed, which the grid keeps as it stands ("" for a no-data word). A point whose height is no
// number, or whose x, y or height is too large to be held, refuses the file.
enum class XyzLine { kNoPoint, kPoint, kTooLarge, kNoNumber };
XyzLine ReadXyzLine(std::string_view line, double& x, double& y, std::string& z);
// Where an XYZ list places a point along one axis: the slot (1..k) of `v` among k slots spread
// evenly from `lo` to `hi` (the smallest and largest value the list holds on that axis), counted
// from the low end; a value a hair below a slot (1e-9 of a cell) still counts as in it, anything
// further below it falls into the slot before.
int XyzSlot(double v, double lo, double hi, int k);

// The closing steps of every open: at least 2 rows and columns, cell sizes from the extent.
void FinishGridRead(GridStore& grid);

// "Mreža presega 255 x 255 polj! Uvožena bo le deloma" for the table's maximum.
std::string GridSizeMessage(int maxtablesize);

} // namespace vl::layers
