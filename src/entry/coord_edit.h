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
// "," becomes ".", blanks at both ends go; a point loses a leading "*"; a lone "*" target becomes
// "*" + the point (empty without one). The note keeps its text as typed. Corrections beep.
CoordLeave NormaliseConnectionCell(int k, const std::string& text, const std::string& from);

// Three new coordinates of a point (east, north, height); an empty one keeps each end's own value.
using PointValues = std::array<std::optional<std::string>, 3>;

// Writes the values into every end where `name` occurs (exact comparison), from-end and to-end, of
// the rows whose shot the computation took or that were added since (ConnectionGrid::LeftOutRow):
// the coordinates `typed` names as values the user gave, the others as carried from the point; an end
// a choice wrote keeps, for a coordinate not typed that it holds already, the choice it came from.
// Returns the number of ends written.
int CopyPointToEnds(ConnectionGrid& grid, const std::string& name, const PointValues& values,
                    const std::array<bool, 3>& typed = {true, true, true});

// A connection row whose point or target the program has just named (automatic numbering, an
// inserted or appended row) takes the coordinates of each name that is a known point, as a typed
// name does (ConnectionGrid::CarryPoint). A name that equals `fromBefore` / `toBefore` was not
// changed and keeps the row's ends. Returns the number of ends written.
int TakeKnownPointEnds(ConnectionGrid& grid, const PointGrid& points, int row, const std::string& fromBefore,
                       const std::string& toBefore);

// Whether an end other than side `side` (0 the point, 1 the target) of row `row` names `name`.
bool NamedElsewhere(const ConnectionGrid& grid, const std::string& name, int row, int side);

// The first end where `name` occurs, among the rows whose shot is not left out of the computation:
// {row, first end column (0 or 3)}.
std::optional<std::pair<int, int>> FirstOccurrence(const ConnectionGrid& grid, const std::string& name);

// An edited variant cell (col 1..3) goes into the ends of its occurrence list (";+3;-12"), as typed.
// Entries outside the grid are skipped.
void WriteVariantCell(ConnectionGrid& grid, const std::string& ends, int col, const std::string& text);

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
// The user's choice: the chosen coordinates go into every end of `name` as values the user gave, and
// the grid keeps the choice, so that the grid made again on another state of the object chooses again
// (ConnectionGrid::LoadEdits). False, changing nothing, when there is nothing to choose.
bool ChoosePointCoordinates(ConnectionGrid& grid, const std::string& name, PointChoice kind, int k);
// "east/north/height" as typed ("," counts as "."): nullopt unless there are exactly three parts; an
// empty part keeps the present value; a part that is no number gives 0; a number beyond the survey
// range is kept as typed.
std::optional<PointValues> ParseTypedCoordinates(const std::string& answer);

} // namespace vl::entry
