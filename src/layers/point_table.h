#pragma once
// The point overlay: a table of named points (name, east, north, height, attributes A, B, C) with the
// symbol and label settings with which the plan and profile draw them, as the overlay window `gis`
// edits it. Cells are texts as typed or read; every reader of the table converts a cell when it reads
// it (lenient reading: the number at the start, blanks ignored, no number reads as 0).
//
// Columns: 0 key (the row's number), 1 name, 2 east, 3 north, 4 height, 5..7 attributes A..C, 8 the
// label drawn beside the symbol (rebuilt when the user leaves the window). Data rows are counted from
// 1 as the window shows them.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "layers/cell_block.h"
#include "layers/coordinate_conversion.h"

namespace vl::layers {

inline constexpr int kOverlayColumns = 9;
// The table's and the readers' bound on points.
inline constexpr int kMaxOverlayRows = 32767;

enum OverlayColumn : int {
    kKeyColumn = 0,
    kNameColumn = 1,
    kEastColumn = 2,
    kNorthColumn = 3,
    kHeightColumn = 4,
    kAttributeA = 5,
    kLabelColumn = 8,
};

using OverlayRow = std::array<std::string, kOverlayColumns>;

struct OverlayExtents {
    double geoXmin = 0, geoXmax = 0; // east
    double geoZmin = 0, geoZmax = 0; // north
    double geoYmin = 0, geoYmax = 0; // height
};

// A selection of cells (rows from 1, columns 1..8).
using OverlayBlock = CellBlock;

class PointTable {
public:
    PointTable();

    // ---- data ----
    OverlayRow header;              // row 0: the column titles
    std::vector<OverlayRow> rows;   // data rows 1..n are rows[0..n-1]

    int rowCount() const { return static_cast<int>(rows.size()); }
    std::string& cell(int r, int c) { return rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)]; }
    const std::string& cell(int r, int c) const {
        return rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)];
    }
    // An overlay point: a row whose east and north cells both hold a number (begin with one, as every
    // reader of a cell reads it). Only such rows are drawn, converted, labelled and exported: an empty
    // cell, or a text that is no number ("abc", a quote a file left in it), places the point nowhere,
    // never at 0.
    static bool IsPoint(const OverlayRow& row);
    bool isPoint(int r) const { return IsPoint(rows[static_cast<std::size_t>(r - 1)]); }

    // ---- settings ----
    int diameter = 3;                         // Text1/UpDown1, 1..30
    std::uint32_t colour = 0xFF0000;          // barvabox, packed RGB (red lowest): blue
    bool sizeVaries = false;                  // Checkp
    bool colourVaries = false;                // Checkb
    int sizeAttribute = -1;                   // Option1: 0..2 for A..C, -1 none
    int colourAttribute = -1;                 // Option2
    std::array<bool, 5> labelParts = {false, true, false, false, false}; // key, name, A, B, C
    std::string labelFilter;                  // Text3
    std::string separator = "[Tab]";          // Combo1
    bool titleLine = false;                   // Check1
    std::array<bool, 7> columns = {true, true, true, true, true, true, true}; // rubrika: columns 1..7

    // ---- derived ----
    OverlayExtents extents;
    double mn1 = 0, mx1 = 1, mn2 = 0, mx2 = 1;

    // The standard title row: "Ime", the axis captions, "A", "B", "C".
    void SetStandardHeader(const std::string& kox, const std::string& koy, const std::string& koz);
    // Row keys 1..n from row `from` on.
    void Renumber(int from = 1);

    // Extents of the east, north and height columns (empty cells skipped; an axis without any value
    // gets 0 and 0).
    void ComputeOverlayExtents();
    // Smallest value and largest value + 1 of attribute column 5 + `attribute` over all rows.
    void AttributeRange(int attribute, double& mn, double& mx) const;
    void ComputeAttributeRanges();
    // The label column from the label options; then the label filter.
    void RebuildLabels();
    void ApplyLabelFilter();

    // Title line switch: the first row becomes the titles, or the titles the first row.
    void TitleLineOn();
    void TitleLineOff(const std::string& kox, const std::string& koy, const std::string& koz);

    // Tools: add `answer`'s value to (or multiply) column `col` of every row, at full precision;
    // nothing changes when the value is 0 (an empty, cancelled or non-numeric answer), too large to be
    // held, or would make a cell too large to be held. A cell too large to be held stays as it
    // stands. Swap exchanges east and north.
    ValueChange AddToColumn(int col, const std::string& answer);
    ValueChange MultiplyColumn(int col, const std::string& answer);
    void SwapEastNorth();

    // Rows.
    void AppendRow();
    void InsertRow(int r);                // a new empty row at r; keys renumbered
    void DropLastRow();                   // Ctrl+minus: the last row, or empties a single row
    // Removes rows lo..hi at once, never the last remaining row (which is emptied instead when it is
    // the only one). Returns the row the current cell goes back to.
    int RemoveRows(int lo, int hi, int currentRow);
    // "Število vrstic": the number of rows from an answer; false when it was above the limit (the caller
    // shows "Število vrstic je omejeno na 32767."). An empty answer changes nothing, and so does a
    // number too large to be held, which lies above the limit too.
    bool SetRowCountFromAnswer(const std::string& answer);

    // Whether column `c` holds numbers (east, north, height, the attributes), filed as typed numbers
    // are; the name and the label are texts.
    static bool NumberColumn(int c);
    // A number column's cell (`c` from east to attribute C) as it is filed wherever it comes in, typed,
    // pasted or read from a file: the number as the user types one (NormalisedBox: "463 190,5" is
    // "463190.5"), and an east, north or height that is a no-data word ("nan", "-NaN": IsNoDataWord)
    // no value, an empty cell, so that the row is no point drawn or saved at 0.
    static std::string NumberCellAsFiled(int c, std::string_view text);
    // Leaving a cell that was edited: a number filed (NumberCellAsFiled), a text with its end blanks
    // off and "," -> ".".
    void NormaliseCell(int r, int c);

    // Clipboard. A pasted number is filed as NormaliseCell files a typed one.
    std::string CopyText(const OverlayBlock& block) const;
    OverlayBlock Paste(const OverlayBlock& current, std::string text);

    // Sort by column `col` (text, case ignored; stable); a second sort by the same column sorts back by
    // the key column.
    void SortByColumn(int col);
    int sortMemory = -1;

    // Batch conversion of the east and north columns of every overlay point: to WGS84 (`toWgs`, from
    // Gauss-Krüger with or without the zone prefix) or to Gauss-Krüger (with or without it), with the
    // calculator's offsets. Degrees are written with at least 8 decimals, metres rounded to `decimals`.
    // Returns 0, or the first row that could not be converted (rows before it stay converted).
    // `onRow` is told of every row before it is taken; `last` (when given) gets the last point taken,
    // the one that failed included, with its east and north cells as they were.
    struct TakenPoint {
        int row = 0; // 0: none
        std::string east, north;
    };
    int ConvertCoordinates(bool toWgs, bool leadingFive, int decimals, const GkOffsets& offsets = {},
                           const std::function<void(int row)>& onRow = {}, TakenPoint* last = nullptr);
};

} // namespace vl::layers
