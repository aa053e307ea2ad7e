#pragma once
// The shot grid as data: one row per shot with the fifteen field texts, addressed by logical field
// (1..15) or by grid column through the column map. Row 0 is the heading and is never stored; rows
// 1..RowCount() are the shot rows (at least one).
//
// Loading keeps the object's stored values beside the grid. A cell that nobody has written since the
// load shows its stored value formatted for editing (numbers rounded to the program's decimals, switch
// records as switch text) but hands its stored value back to the commit unchanged, so opening an object
// and confirming changes no data. A cell that has been written holds its own text and commits that.
//
// The rows follow the object while the window holds it: other windows may write into it meanwhile (a
// flip of the extended profile into a switch record, a correction into lengths and angles). Before a
// commit writes the object, and when the window is entered again, a cell that nobody has written since
// the load or the last commit takes what the object holds now, so the commit keeps the other window's
// change; a cell written since keeps the user's text, typed last. After the commit the rows are the
// object's shots 1..n as they were committed.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/shot_fields.h"

namespace vl {
struct SurveyObject;
}

namespace vl::entry {

// One shot's values as the store holds them: fields 1..14 as text, field 15 the switch record bytes.
struct StoredShot {
    std::array<std::string, kFieldCount> value; // index k-1
};

// What the commit takes from one cell.
struct CommitCell {
    const std::string* text = nullptr; // the cell's text, or the stored value when `pristine`
    bool pristine = false;             // unwritten since the load: `text` is the stored value
                                       // (for field 15 the switch record bytes, not switch text)
};

// The cells of a shot grid the user has written since the rows were taken or last committed, by row:
// each row with the shot of the object it was taken from (0 for a row added since), and each written
// field with its text. Together with the object, they are the grid the commit reads (ShotGrid::LoadEdits).
struct ShotEdits {
    struct Row {
        int source = 0;
        std::uint16_t written = 0;                // bit k: field k was written
        std::vector<std::string> texts;           // the written fields' texts, in field order
    };
    std::vector<Row> rows;
    int decimals = 3;
};

class ShotGrid {
  public:
    ShotGrid();

    ColumnMap map = ColumnMap::Default();

    // Replaces every row with the shots of `o` (one empty row when it has none); numbers are shown
    // rounded to `decimals`.
    void Load(const SurveyObject& o, int decimals);
    // Empty grid of one row (object slot 0).
    void Clear();

    // The cells nobody has written since the load or the last commit take what `o` holds now, where
    // `o` is the loading of the object the rows were taken from and still has the shots they were
    // taken from (the same shot count; only this window's commits change an object's shots while it
    // holds it); otherwise nothing changes. A cell whose own text was committed and whose value
    // another window changed since shows that value again. Returns true when a cell shows another
    // text.
    bool TakeObjectChanges(const SurveyObject& o);
    // The rows have just been committed into `o`: row r is its shot r now, holding what the commit
    // wrote; the cells count as unwritten from here on, those with their own text keep showing it.
    void HandedOver(const SurveyObject& o);
    // The shot of `o` row r was taken from (1..shotcount), 0 for a row added since the load or the
    // last commit; -1 when the rows are not those of `o` as it stands (another loading or shot count)
    // or r is outside the grid.
    int ShotOfRow(int r, const SurveyObject& o) const;
    // The cells written since the load or the last commit, the rows by the shots of `o` they hold
    // (a row whose shot cannot be told holds the shot of its place).
    ShotEdits Edits(const SurveyObject& o) const;
    // The grid a window holding the object would have with `edits` made in it: the shots of `o`, in
    // the rows of `edits`, with their written cells.
    void LoadEdits(const SurveyObject& o, const ShotEdits& edits);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int decimals() const { return decimals_; }
    // The loading of the object the rows were taken from (SurveyObject::loadnumber), 0 for none.
    std::uint64_t loadnumber() const { return loadnumber_; }

    // Text of field k (1..15) of row r (1..RowCount()); "" outside the grid.
    std::string Text(int r, int k) const;
    // Writes field k of row r. Writing the text the cell already shows changes nothing (the cell
    // stays unwritten).
    void SetText(int r, int k, std::string text);
    // True when field k of row r has not been written since the load.
    bool Pristine(int r, int k) const;
    // True when field k of row r has been written since the load or the last commit.
    bool Edited(int r, int k) const;
    CommitCell Commit(int r, int k) const;

    // Grid-column access through the column map; column 0 is the row key.
    std::string CellText(int r, int col) const;
    void SetCell(int r, int col, std::string text);

    // Row shape. Positions are clamped to the grid; none of these lets the grid fall below one row.
    // Inserts `count` empty rows before row r (r = RowCount()+1 appends).
    void InsertRows(int r, int count = 1);
    // Removes rows r1..r2 in one step, keeping at least one row: when every row is named, row 1 stays.
    void RemoveRows(int r1, int r2);
    // Drops rows beyond n or appends empty rows up to n (n at least 1).
    void SetRowCount(int n);
    // Empties the fifteen fields of row r.
    void ClearRow(int r);

    // Blocks of cells by grid column. Rows and columns in either order.
    void ClearBlock(int r1, int c1, int r2, int c2);
    // Tab-separated cells, CR LF after every row.
    std::string CopyBlock(int r1, int c1, int r2, int c2) const;
    // Pastes a clipboard block at (r, c); returns the bottom-right cell of the filled rectangle, or
    // {r, c} when nothing was pasted.
    std::pair<int, int> Paste(const std::string& block, int r, int c);

    // Find: the first cell at or after the search start that contains `needle`, letter case
    // disregarded. With a single-cell selection the search starts right of (r, c) and runs to the end
    // of the grid; with a block it scans the block row by row. Returns {0, 0} when nothing matches.
    std::pair<int, int> Find(const std::string& needle, int r, int c, int rowSel, int colSel) const;

  private:
    struct Row {
        int source = 0;           // index in snapshot_ (1-based); 0: the row started empty
        std::uint16_t own = 0;    // bit k: field k holds its own text
        std::uint16_t edited = 0; // bit k: field k written since the load or the last commit
        std::unique_ptr<std::array<std::string, kFieldCount>> texts;
    };
    std::string StoredDisplay(const Row& row, int k) const;
    const Row* RowAt(int r) const;

    std::vector<StoredShot> snapshot_; // [0] unused
    std::vector<Row> rows_;
    int decimals_ = 3;
    // The loading of the object the rows map to (SurveyObject::loadnumber, 0 for none) and its shot
    // count when they were taken.
    std::uint64_t loadnumber_ = 0;
    int shotcount_ = 0;
    static const std::string kEmptyText;
};

// Helpers over any grid whose cells a function gives (rows 1.., columns as the grid numbers them).
using CellReader = std::function<std::string(int row, int col)>;
// Tab-separated cells of the block (corners in either order), CR LF after every row.
std::string CopyCells(int r1, int c1, int r2, int c2, const CellReader& cell);
// Find with the rules of ShotGrid::Find on a grid of `rows` rows whose columns 1..lastCol are searched.
std::pair<int, int> FindInCells(const std::string& needle, int r, int c, int rowSel, int colSel, int rows, int lastCol,
                                const CellReader& cell);

// Case-insensitive containment on UTF-8 text (Latin letters with and without diacritics).
bool ContainsFolded(const std::string& haystack, const std::string& needleFolded);
std::string FoldCase(const std::string& s);

} // namespace vl::entry
