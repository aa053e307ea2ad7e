#pragma once
// The surface grid: one regular grid of ground heights (a digital elevation model) with its extent,
// cell sizes, display options and colour stops, as the grid window `mreza` edits it, and the
// snapshot it hands to the drawings when the user leaves the window.
//
// The store keeps texts, as the user typed or a file gave them; every reader of the grid converts a
// node when it reads it. Data rows and columns are counted from 1 (row 1 is the northern row, column 1
// the western one); the header numbers of the table are not stored, they are always 1..n.
//
// The drawings never read the store: they read the last published GridSnapshot, which holds the sizes,
// the numeric extent, the heights, the value ranges and the colour-stop arrays of one moment together,
// so a count change or a file read in the open window cannot leave them indexing past their arrays.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "layers/cell_block.h"

namespace vl::layers {

// Height of an empty node in the snapshot's height array.
inline constexpr float kEmptyNode = 99999.0f;
// Largest table size the window takes: the table of (N + 1)^2 cells must fit this many bytes.
inline constexpr std::size_t kGridMemoryBudget = std::size_t{512} * 1024 * 1024;

// The display options read by the drawing windows at each redraw.
struct GridDisplayOptions {
    int colouring = 0;                  // Option1: 0 one colour, 1 by height, 2 by slope, 3 hybrid
    int form = 0;                       // Option2: 0 wire frame, 1 faces
    bool edges = false;                 // Check1 "Obrobe" (drawn only with faces)
    int contrast = 4;                   // Slider 0..10
    std::uint32_t colour = 0x00FF00;    // barvabox, packed RGB (red in the lowest byte)
    int stopCount = 2;                  // UpDown3, 2..6
    std::array<std::uint32_t, 6> stops = {0x64AF64, 0x197DAF, 0x0040C0, 0x0000C0, 0xC0C000, 0xFFFFFF};
    bool drawEdges() const { return form == 1 && edges; }
};

struct GridRanges {
    double gggmin = 2000000000, gggmax = -2000000000; // node heights
    double gmin = 2000000000, gmax = -2000000000;     // cell means (four corners)
    double ggmin = 2000000000, ggmax = -2000000000;   // means of neighbouring nodes in one row
};

// What the drawings read: one consistent picture of the grid as it was at the last hand-off.
struct GridSnapshot {
    int rows = 0, cols = 0;             // data rows and columns
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0; // extent numbers (an empty box counts as 0)
    // gridheight, indexed like the table: (rows + 1) x (cols + 1), row 0 and column 0 unused (0);
    // kEmptyNode for an empty node.
    std::vector<float> gridheight;
    GridRanges ranges;
    int gridstoplast = 1;
    std::vector<int> gridstopred, gridstopgreen, gridstopblue;
    std::vector<int> gridstepred, gridstepgreen, gridstepblue;

    float height(int r, int c) const { return gridheight[static_cast<std::size_t>(r) * (cols + 1) + c]; }
    // Position of node (r, c): column 1 at x1, column cols at x2, row 1 at y1, row rows at y2.
    double nodeX(int c) const { return x1 + (c - 1) * (x2 - x1) / (cols - 1); }
    double nodeY(int r) const { return y1 - (r - 1) * (y1 - y2) / (rows - 1); }
};

// Which extent box a rule starts from.
enum class ExtentBox { x1, x2, dimx, y1, y2, dimy };

class GridStore {
public:
    GridStore();

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int maxtablesize() const { return maxtablesize_; }
    // Cells outside the table (a row or column below 1 or beyond the counts) read as empty and take
    // no text: every cell access goes through Slot, so no caller can reach past the table.
    bool Contains(int r, int c) const { return r >= 1 && r <= rows_ && c >= 1 && c <= cols_; }
    const std::string& cell(int r, int c) const {
        const std::string* t = Slot(r, c);
        return t ? *t : NoCell();
    }
    void setCell(int r, int c, std::string text) {
        if (std::string* t = Slot(r, c)) *t = std::move(text);
    }

    // Extent and cell sizes as the boxes hold them ("" when not given).
    std::string x1, x2, y1, y2, dimx, dimy;
    GridDisplayOptions options;

    // Count change (the spin controls): resizes the table, keeping the cells that remain and adding
    // empty ones, and lets the extent follow (first edge and cell size stay). Setting the current
    // count does nothing. `count` is clamped to 2..maxtablesize.
    void SetRowCount(int count, int decimals);
    void SetColumnCount(int count, int decimals);
    // Resizes the table without the count change's extent rule (the XYZ reader, the closing steps).
    void ResizeTable(int rows, int cols);

    // Leaving an extent or cell-size box: files its number (NormalisedBox) and fills one
    // other box by the first rule that holds. A number too large to be held is refused: the box gets
    // back `before` (its text when the user entered it), nothing else changes, and the result is false
    // (the window says so).
    bool LeaveExtentBox(ExtentBox box, int decimals, const std::string& before = {});
    // Leaving a count box with `text`: the count it sets (whole part, clamped) runs the count change;
    // a number too large to be held sets none. Returns the text the box shows afterwards.
    std::string LeaveCountBox(bool rowsBox, const std::string& text, int decimals);

    // Removes the selected rows (or columns) lo..hi at once; at least two remain (empty ones are
    // added when fewer would). The extent follows as for a count change.
    void RemoveRows(int lo, int hi, int decimals);
    void RemoveColumns(int lo, int hi, int decimals);

    // Maximum table size from an answer of the input box. Returns false when the answer asked for a
    // table beyond the memory budget, a number too large to be held of either sign among them (the
    // caller shows "Ni mogoče alocirati toliko spomina!"); the table then stays as it is.
    bool SetMaxTableSize(const std::string& answer, int decimals);
    // Largest maximum the memory budget allows.
    static int LargestTableSize();

    // Cell editing.
    void LeaveCell(int r, int c); // the node's number filed (NormalisedBox)
    std::string CopyText(const CellBlock& block) const;
    // Pastes `text` at the current cell of `block`, each node filed as a typed one is on leaving its
    // cell; returns the block the paste filled.
    CellBlock Paste(const CellBlock& block, std::string text);
    void Mirror();
    void Flip();
    void Negate();
    // Adds `a` to (or multiplies by `a`) every node, rounded to `decimals`. A node too large to be
    // held stays as it stands (also for Negate). An answer that changes nothing (0, cancelled, no
    // number) changes nothing; an answer too large to be held, or one that would make a node too
    // large to be held, changes nothing either and is reported (the window says so).
    using Change = ValueChange;
    Change AddConstant(const std::string& answer, int decimals);
    Change MultiplyBy(const std::string& answer, int decimals);
    void ClearBlock(const CellBlock& block);
    // Tool tip of node (r, c): "x = ...;  y = ...".
    std::string NodeTip(int r, int c, int decimals) const;

    // Row keys of the window.
    bool AppendRow(int decimals); // false at the maximum
    // Removes the last row (more than 2) or empties row 1 (2 rows).
    void RemoveLastRowKey(int decimals);
    // Removes the selected rows from the bottom up while more than two remain; with 2 rows empties
    // row 2. Returns the row the current cell goes back to.
    int RemoveSelectedRowsKey(int top, int bottom, int currentRow, int decimals);

    // "OK": empty extent boxes get the index extent (x1 1, x2 cols, y1 rows, y2 1).
    void FillDefaultExtent();

    // Replaces the whole grid (table, extent, cell sizes) by `other`'s, keeping this store's display
    // options and maximum: the hand-over of a grid read elsewhere (an import).
    void ReplaceGrid(const GridStore& other);

    // gridheight and the six ranges from the table.
    void ComputeGridRanges(std::vector<float>& gridheight, GridRanges& ranges) const;
    // The hand-off: a complete snapshot of the grid and its colour stops.
    std::shared_ptr<const GridSnapshot> MakeSnapshot() const;

    // Numeric value of a node text or box text ("." point, blanks ignored, no number reads as 0).
    static double Value(std::string_view text);
    // False for a node or box text whose number is too large to be held at all: it is no height or
    // extent to compute with, and the commands leave it as it stands.
    static bool Held(std::string_view text);
    // Height of a node as the drawings take it: kEmptyNode for an empty node or one that cannot be
    // held in single precision.
    static float NodeHeight(const std::string& text);
    // True when every extent and cell-size box and every node holds a number that can be held (or no
    // number): what a grid read from a file must be, so that nothing too large reaches the drawings.
    bool AllHeld() const;

private:
    // The one accessor of the cells: null outside the table.
    std::string* Slot(int r, int c) {
        if (!Contains(r, c)) return nullptr;
        return &cells_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c - 1)];
    }
    const std::string* Slot(int r, int c) const { return const_cast<GridStore*>(this)->Slot(r, c); }
    static const std::string& NoCell(); // the empty text of a cell outside the table
    void FollowCount(bool rowsDir, int decimals);
    Change Transform(const std::string& answer, int decimals, bool multiply);

    int rows_ = 10, cols_ = 10;
    int maxtablesize_ = 255;
    std::vector<std::string> cells_;
};

// Rounded cell text: plain number text of `v` rounded to `decimals` places.
std::string RoundedText(double v, int decimals);

} // namespace vl::layers
