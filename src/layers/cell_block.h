#pragma once
// A rectangle of table cells and the clipboard forms of the layer tables (the surface grid and the
// point overlay share them): copying a block as tab-separated lines, each ended by CR LF, and laying
// pasted text over the table from the current cell.

#include <functional>
#include <string>

namespace vl::layers {

// What a command that adds a typed number to the values of a layer table (or multiplies them by it)
// did: changed them; changed nothing because the answer asks for nothing (0, cancelled, no number);
// or changed nothing because the answer, or a value it would give, is too large to be held (the
// window says so: as 0 such a value was written without a word).
enum class ValueChange { kApplied, kNothing, kAnswerTooLarge, kResultTooLarge };

// A selection of cells, corners in any order (the table's current cell and the other end).
struct CellBlock {
    int row = 1, col = 1, rowSel = 1, colSel = 1;
    int top() const { return row < rowSel ? row : rowSel; }
    int bottom() const { return row < rowSel ? rowSel : row; }
    int left() const { return col < colSel ? col : colSel; }
    int right() const { return col < colSel ? colSel : col; }
};

using CellText = std::function<const std::string&(int row, int col)>;
using SetCellText = std::function<void(int row, int col, std::string text)>;

// The block's cells row by row, a tab between two cells and CR LF after every row, the last one too.
std::string CopyBlockText(const CellBlock& block, const CellText& cell);

// Pastes `text` at the current cell of `current`: the block grows by the cells of the first line
// (up to column `lastCol`) and by the line breaks (up to row `lastRow`); the text's cells fill it
// (each handed to `set` as the pasted text holds it, for the table to file it as its cells are filed:
// "1.195,5" reaches the number rule whole and is 1195.5, not the 1.195 of "1.195.5") and whatever does
// not fit is dropped. A line's cells are split at its tabs as a spreadsheet copy means them
// (text::SplitQuotedFields): a cell wholly in double quotes is its text without them, a doubled quote
// one quote, a tab in it kept, so `"1.000,5"` copied from a quoted tab file is the typed 1.000,5. Any line end (CR LF, CR or the lone LF of
// the Linux clipboard) starts a row; trailing tabs and line ends are dropped first. Returns the block
// filled; the table never grows.
CellBlock PasteBlockText(const CellBlock& current, std::string text, int lastRow, int lastCol, const SetCellText& set);

} // namespace vl::layers
