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
    bool rowsStarted = false;
    for (char ch : t) {
        if (ch == '\t' && !rowsStarted && b.colSel < lastCol) ++b.colSel;
        if (ch == '\r') {
            rowsStarted = true;
            if (b.rowSel < lastRow) ++b.rowSel;
        }
    }
    const std::vector<std::string> lines = text::SplitText(t, "\r");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int r = b.row + static_cast<int>(i);
        if (r > b.rowSel) break;
        const std::vector<std::string> fields = text::SplitText(lines[i], "\t");
        for (std::size_t j = 0; j < fields.size(); ++j) {
            const int c = b.col + static_cast<int>(j);
            if (c > b.colSel) break;
            set(r, c, fields[j]);
        }
    }
    return b;
}

} // namespace vl::layers
