#pragma once
// Block tools of the coordinate-entry window that need no window: copy and paste of cell blocks
// (TAB between cells, CR LF after rows), re-initialising the points from pasted lines, the shift
// between absolute and relative coordinates, and the name prefix.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "entry/coord_grid.h"

namespace vl::entry {

// Cells of the connections grid (grid columns 0..12) as a clipboard block.
std::string CopyConnectionBlock(const ConnectionGrid& grid, int r1, int c1, int r2, int c2);
// Cells of the points grid; a block that reaches into the hidden column 4 ends at column 3 and every
// line begins with the point's name and a TAB (whole rows give name, east, north, height).
std::string CopyPointBlock(const PointGrid& points, int r1, int c1, int r2, int c2);

// Drops TAB, CR and LF from the end of a pasted text.
void TrimTrailingBreaks(std::string& text);

struct BlockRect {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0; // normalised: r1 <= r2, c1 <= c2
};

// Paste into the connections grid at its current cell (row, col): the block grows right by the TABs
// of the first line and down by the line breaks (LF, CR or CR LF), never beyond the grid. Dimension
// cells take "." for ","; point and target cells are looked up among the points: a known point's
// coordinates go to that end of the connection, a new name becomes a point (sorted in once, in
// `sortMode`). Returns the filled rectangle.
BlockRect PasteConnections(ConnectionGrid& grid, PointGrid& points, std::string text, int row, int col,
                           int sortMode);

// True when the whole points grid is selected in the sense of the paste: the current cell in row 1,
// the moving corner in the last row and in the hidden column.
inline bool WholePointGrid(const PointGrid& points, int row, int rowSel, int colSel) {
    return row == 1 && rowSel == points.RowCount() && colSel >= 4;
}
// True when every line of the text is empty or has exactly four fields (name, east, north, height).
bool PointLines(const std::string& text);
// Paste into the points grid's selection (current cell and moving corner in any order): coordinates
// with "." for ",", each carried to every end of its point. Returns the filled rectangle.
BlockRect PastePoints(ConnectionGrid& grid, PointGrid& points, std::string text, int row, int col, int rowSel,
                      int colSel);
// Replaces the points with the pasted lines (name, east, north, height; repeated names keep the
// first), carries each to the ends of its connections, then adds every point a connection names
// that the lines lack, with that end's coordinates. The points are left in this order.
void ReinitialisePoints(ConnectionGrid& grid, PointGrid& points, const std::string& text, int decimals);

// Fixed-station boxes as the shift reads and fills them: east, north, height.
struct FixedBoxes {
    std::string station;
    std::array<std::string, 3> coords;
};
// What keeps the shift below from being made: the first coordinate of the fixed station beyond the
// survey range, its reference end's east, north and height, then the boxes' (an empty box would be
// filled from the reference), as it stands without the blanks at its ends; nullopt when there is
// none. The grid is shifted on all three axes or on none: an axis left out would stay absolute while
// the others turned relative, and a commit from such a grid would move the stations.
std::optional<std::string> ShiftRefusedBy(const ConnectionGrid& grid, const FixedBoxes& boxes);
// Shifts every coordinate of the window (ends unrounded, points and variants rounded to the ends'
// decimals) so that the fixed station's end shows 0, 0, 0 (relative) or the boxes' values
// (absolute). The reference is the first end named like the station (row 1's from-end when none
// is), where the computation places it, whatever the user typed there: turning the display relative
// and back leaves every coordinate as it was. Empty boxes are first filled from it. The values the
// user typed move with the display unless `moveTyped` is false (the fixed station moved by its
// boxes: a coordinate typed stands where it was typed). A coordinate beyond the survey range stays as
// typed. Returns false, changing nothing (the boxes neither), when there is nothing to shift or
// ShiftRefusedBy names a coordinate.
bool SetRelativeCoordinates(ConnectionGrid& grid, PointGrid& points, std::vector<VariantRow>& variants,
                            FixedBoxes& boxes, bool relative, bool moveTyped = true);

// Puts `prefix` before every non-empty point and target name, point name and variant label.
void AddNamePrefix(ConnectionGrid& grid, PointGrid& points, std::vector<VariantRow>& variants,
                   const std::string& prefix);

} // namespace vl::entry
