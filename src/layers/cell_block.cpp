#include "layers/cell_block.h"

#include <algorithm>

#include "core/text/strings.h"
#include "layers/line_text.h"

namespace vl::layers {

std::string CopyBlockText(const CellBlock& b, const CellText& cell) {
    std::string out;
    for (int r = b.top(); r <= b.bottom(); ++r) {
        for (int c = b.left(); c <= b.right(); ++c) {
            if (c > b.left()) out += '\t';
            out += cell(r, c);
        }
        out += "\r\n";
    }
    return out;
}

CellBlock PasteBlockText(const CellBlock& current, std::string t, int lastRow, int lastCol, const SetCellText& set) {
    CellBlock b{current.row, current.col, current.row, current.col};
    t = OneLineEnd(t);
    while (!t.empty() && (t.back() == '\t' || t.back() == '\r')) t.pop_back();
    // Each line's cells as a spreadsheet copies them: split at the tabs outside double quotes, and a
    // cell wholly in quotes (`"1.000,5"`, `"Jama, vhod"`) its text without them.
    std::vector<std::vector<std::string>> cells;
    for (const std::string& line : text::SplitText(t, "\r")) cells.push_back(text::SplitQuotedFields(line, '\t'));
    // The block grows by the first line's cells and by the lines, as far as the table reaches.
    const auto grown = [](int from, std::size_t count, int last) {
        return from + static_cast<int>(std::min<std::size_t>(count - 1, static_cast<std::size_t>(std::max(last - from, 0))));
    };
    b.colSel = grown(b.col, cells.front().size(), lastCol);
    b.rowSel = grown(b.row, cells.size(), lastRow);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int r = b.row + static_cast<int>(i);
        if (r > b.rowSel) break;
        for (std::size_t j = 0; j < cells[i].size(); ++j) {
            const int c = b.col + static_cast<int>(j);
            if (c > b.colSel) break;
            set(r, c, std::move(cells[i][j]));
        }
    }
    return b;
}

} // namespace vl::layers
