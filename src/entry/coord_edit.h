#pragma once
// Editing rules of the coordinate-entry window that need no window: normalising a connection cell
// when it is left, carrying a point's coordinates to the ends of its connections, and the ways of
// resolving a point's coordinate variants.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "entry/coord_grid.h"

namespace vl::entry {

// A connection cell of field k after it has been left; `from` is the row's point (field 1).
struct CoordLeave {
    std::string text;
    bool beep = false;
};
// "," becomes ".", blanks at both ends go, a dimension loses the blanks inside its number; a point
// loses a leading "*"; a lone "*" target becomes "*" + the point (empty without one). The note keeps
// its text as typed. Corrections beep.
CoordLeave NormaliseConnectionCell(int k, const std::string& text, const std::string& from);

// Three new coordinates of a point (east, north, height); an empty one keeps each end's own value.
using PointValues = std::array<std::optional<std::string>, 3>;

// The user typed `values` for point row `row` (east, north, height; an empty one keeps the point's
// value): each coordinate that is not the value the point shows already (SameCoordinate) is typed,
// and the point's ends take it. Returns the coordinates typed.
std::array<bool, 3> TypePointValues(ConnectionGrid& grid, PointGrid& points, int row, const PointValues& values);

// An edited variant cell (col 1..3) goes into the ends of its occurrence list (";+3;-12"), as typed,
// unless it is the value the cell showed (`shown`, SameCoordinate). Entries outside the grid are
// skipped.
void WriteVariantCell(ConnectionGrid& grid, const std::string& ends, int col, const std::string& text,
                      const std::string& shown);

// The mean of the listed (rounded) variants, each counted once.
PointValues PlainMean(const std::vector<VariantRow>& variants);
// The mean over every end where `name` occurs (in the rows `included` admits, all when it is empty),
// from the unrounded ends; nullopt when there is none.
std::optional<PointValues> WeightedMean(const ConnectionGrid& grid, const std::string& name,
                                        const std::function<bool(int)>& included = {});
// The coordinates a choice among the variants of `name` gives (the variants and ends of the rows
// `included` admits): variant k (1..) as the variants grid shows it, the plain mean of the variants, or
// the weighted mean of the ends; nullopt when there is nothing to choose.
std::optional<PointValues> ChosenCoordinates(const ConnectionGrid& grid, const std::string& name,
                                             PointChoice kind, int k,
                                             const std::function<bool(int)>& included = {});
// "east/north/height" as typed ("," counts as "."): nullopt unless there are exactly three parts; an
// empty part keeps the present value; a part that is no number gives 0; a number beyond the survey
// range is kept as typed.
std::optional<PointValues> ParseTypedCoordinates(const std::string& answer);

} // namespace vl::entry
