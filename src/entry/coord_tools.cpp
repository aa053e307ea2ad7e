#include "entry/coord_tools.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/model/survey.h"
#include "core/model/survey_range.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "entry/cell_rules.h"
#include "entry/shot_fields.h"
#include "entry/shot_grid.h"

namespace vl::entry {

namespace {

// Every LF becomes CR LF and every CR CR LF then CR LF: afterwards CR alone or CR LF ends a line.
std::string NormaliseLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    std::string fixed;
    fixed.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\r' && i + 2 < out.size() && out[i + 1] == '\r' && out[i + 2] == '\n') continue;
        fixed += out[i];
    }
    return fixed;
}

// Moves the corner right by the TABs of the first line and down by the line breaks, within the
// grid; every LF becomes the "@" that marks a line's start.
void ScanBlock(std::string& text, int& rowSel, int& colSel, int lastRow, int lastCol) {
    bool firstLine = true;
    for (char& ch : text) {
        if (ch == '\t') {
            if (firstLine && colSel < lastCol) ++colSel;
        } else if (ch == '\r') {
            if (rowSel < lastRow) {
                ++rowSel;
                firstLine = false;
            }
        } else if (ch == '\n') {
            ch = '@';
        }
    }
}

// Lines at CR, fields at TAB, into the rectangle from its top-left cell; cells without a field keep
// their text.
template <typename Set> void Fill(const std::string& text, const BlockRect& b, Set set) {
    std::size_t pos = 0;
    for (int r = b.r1; r <= b.r2 && pos <= text.size(); ++r) {
        std::size_t end = text.find('\r', pos);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + pos, end - pos);
        std::size_t f = 0;
        for (int c = b.c1; c <= b.c2; ++c) {
            const std::size_t tab = line.find('\t', f);
            set(r, c, std::string(line.substr(f, tab == std::string_view::npos ? line.npos : tab - f)));
            if (tab == std::string_view::npos) break;
            f = tab + 1;
        }
        if (end == text.size()) break;
        pos = end + 1;
    }
}

BlockRect Normalised(int r1, int c1, int r2, int c2) {
    return {std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
}

std::string CleanCoordinate(std::string t) {
    std::replace(t.begin(), t.end(), ',', '.');
    if (!t.empty() && t.front() == '@') t.erase(0, 1);
    return t;
}

std::string Rounded(const std::string& t, int decimals) {
    return CoordDisplayText(CoordValue(t), decimals);
}

// The end the shift is referred to: the first named like the fixed station, row 1's from-end when
// none is. {row, first end column (0 or 3)}.
std::pair<int, int> ReferenceEnd(const ConnectionGrid& grid, const std::string& station) {
    for (int r = 1; r <= grid.RowCount(); ++r) {
        if (grid.Text(r, kCFrom) == station) return {r, 0};
        if (grid.Text(r, kCTo) == station) return {r, 3};
    }
    return {1, 0};
}

} // namespace

std::string CopyConnectionBlock(const ConnectionGrid& grid, int r1, int c1, int r2, int c2) {
    return CopyCells(r1, c1, r2, c2, [&](int r, int c) { return grid.CellText(r, c); });
}

std::string CopyPointBlock(const PointGrid& points, int r1, int c1, int r2, int c2) {
    if (std::max(c1, c2) < 4)
        return CopyCells(r1, c1, r2, c2, [&](int r, int c) { return points.CellText(r, c); });
    // The hidden column never leaves the window: the rows go out with their names instead.
    return CopyCells(r1, 0, r2, 3, [&](int r, int c) { return points.CellText(r, c); });
}

void TrimTrailingBreaks(std::string& text) {
    while (!text.empty() && (text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
}

BlockRect PasteConnections(ConnectionGrid& grid, PointGrid& points, std::string text, int row, int col,
                           int sortMode) {
    TrimTrailingBreaks(text);
    text = NormaliseLineEnds(text);
    row = std::clamp(row, 1, grid.RowCount());
    col = std::clamp(col, 1, kCoordFields);
    int rowSel = row, colSel = col;
    ScanBlock(text, rowSel, colSel, grid.RowCount(), kCoordFields);
    const BlockRect b = Normalised(row, col, rowSel, colSel);
    Fill(text, b, [&](int r, int c, std::string field) { grid.SetCell(r, c, std::move(field)); });

    // New names are collected and sorted in once, at the end.
    std::vector<PointRow> added;
    std::unordered_map<std::string, std::size_t> addedIndex;
    for (int c = b.c1; c <= b.c2; ++c) {
        const int k = grid.map.FieldOfColumn(c);
        for (int r = b.r1; r <= b.r2; ++r) {
            // Typing refuses "_"; a pasted one becomes the blank the project file will hold, and a
            // station name is taken as the file gives it back.
            std::string t = UnderscoresAsBlanks(grid.CellText(r, c));
            if (IsCoordDimension(k)) std::replace(t.begin(), t.end(), ',', '.');
            if (!t.empty() && t.front() == '@') t.erase(0, 1);
            if (k == kCFrom || k == kCTo) t = StationNameAsFiled(std::move(t));
            grid.SetCell(r, c, t);
            if ((k != kCFrom && k != kCTo) || t.empty()) continue;
            const int side = k == kCFrom ? 0 : 1;
            if (const int p = points.Find(t)) {
                grid.CarryPoint(r, side, points.rows[static_cast<std::size_t>(p - 1)]);
            } else if (auto it = addedIndex.find(t); it != addedIndex.end()) {
                // The new point has no coordinates yet: the end takes them as they are.
                grid.CarryPoint(r, side, added[it->second]);
            } else {
                addedIndex.emplace(t, added.size());
                PointRow p;
                p.name = t;
                p.end = (k == kCFrom ? "+" : "-") + text::IntText(r);
                added.push_back(std::move(p));
            }
        }
    }
    if (!added.empty()) {
        points.rows.insert(points.rows.end(), std::make_move_iterator(added.begin()),
                           std::make_move_iterator(added.end()));
        points.Sort(sortMode);
    }
    return b;
}

bool PointLines(const std::string& text) {
    for (const std::string& line : text::SplitText(NormaliseLineEnds(text), "\r\n")) {
        if (line.empty()) continue;
        if (std::count(line.begin(), line.end(), '\t') != 3) return false;
    }
    return true;
}

BlockRect PastePoints(ConnectionGrid& grid, PointGrid& points, std::string text, int row, int col, int rowSel,
                      int colSel) {
    TrimTrailingBreaks(text);
    text = NormaliseLineEnds(text);
    const int last = std::max(points.RowCount(), 1);
    row = std::clamp(row, 1, last);
    col = std::clamp(col, 1, 3);
    rowSel = std::clamp(rowSel, 1, last);
    colSel = std::clamp(colSel, 1, 4);
    const BlockRect selected = Normalised(row, col, rowSel, std::min(colSel, 3));
    ScanBlock(text, rowSel, colSel, points.RowCount(), 4);
    colSel = std::min(colSel, 3); // the hidden column never receives text
    // The block is the normalised rectangle, whichever way the selection was made, so that every
    // filled cell is also cleaned and carried to the ends.
    const BlockRect b = Normalised(row, col, rowSel, colSel);
    if (points.RowCount() == 0) return b;
    const int width = b.c2 - b.c1 + 1;
    std::vector<char> reached(static_cast<std::size_t>((b.r2 - b.r1 + 1) * width), 0);
    Fill(text, b, [&](int r, int c, std::string field) {
        points.SetCoordinate(r, c, std::move(field));
        reached[static_cast<std::size_t>((r - b.r1) * width + c - b.c1)] = 1;
    });
    const auto ends = EndsByName(grid);
    for (int c = b.c1; c <= b.c2; ++c)
        for (int r = b.r1; r <= b.r2; ++r) {
            // The lines and fields of the text move the corner on from where the user left it, so a
            // block of several selected cells reaches further than both the selection and the text. A
            // cell out there that no field reached was neither chosen nor pasted into: it keeps its
            // point's ends, and with them a misclosure the point has in that coordinate.
            const bool chosen = r >= selected.r1 && r <= selected.r2 && c >= selected.c1 && c <= selected.c2;
            if (!chosen && !reached[static_cast<std::size_t>((r - b.r1) * width + c - b.c1)]) continue;
            const std::string shown = points.CellText(r, c);
            const std::string t = CleanCoordinate(shown);
            if (t != shown) points.SetCoordinate(r, c, t, false);
            // A cell of the block that the text did not reach carries its unrounded value.
            const PointRow& p = points.rows[static_cast<std::size_t>(r - 1)];
            auto it = ends.find(p.name);
            if (it == ends.end()) continue;
            for (const auto& [cr, base] : it->second)
                grid.SetEnd(cr, base + c - 1, p.full[static_cast<std::size_t>(c - 1)],
                            PointWrite(p.typed, c - 1));
        }
    return b;
}

void ReinitialisePoints(ConnectionGrid& grid, PointGrid& points, const std::string& text, int decimals) {
    points.rows.clear();
    std::unordered_set<std::string> taken;
    std::vector<std::pair<std::string, std::array<std::string, 3>>> lines;
    for (const std::string& line : text::SplitText(NormaliseLineEnds(text), "\r\n")) {
        std::vector<std::string> fields = text::SplitText(line, "\t");
        if (fields.size() != 4) continue;
        // The name is taken as a pasted connection's name is (the rule of station names), so that the two
        // grids name a point alike; characters that typing refuses are dropped.
        for (std::string& f : fields) f = TrimBlanks(FilterAccepted(UnderscoresAsBlanks(f)));
        fields[0] = StationNameAsFiled(std::move(fields[0]));
        if (fields[0].empty() || !taken.insert(fields[0]).second) continue;
        PointRow p;
        p.name = fields[0];
        std::array<std::string, 3> cleaned;
        for (int c = 0; c < 3; ++c) {
            cleaned[static_cast<std::size_t>(c)] = CleanCoordinate(fields[static_cast<std::size_t>(c) + 1]);
            p.shown[static_cast<std::size_t>(c)] = Rounded(cleaned[static_cast<std::size_t>(c)], decimals);
            p.full[static_cast<std::size_t>(c)] =
                CoordFullText(CoordValue(cleaned[static_cast<std::size_t>(c)]));
        }
        p.typed = {true, true, true};
        points.rows.push_back(std::move(p));
        lines.emplace_back(fields[0], cleaned);
    }
    const auto ends = EndsByName(grid);
    for (const auto& [name, cleaned] : lines) {
        auto it = ends.find(name);
        if (it == ends.end()) continue;
        for (const auto& [r, base] : it->second)
            for (int c = 0; c < 3; ++c) grid.SetEnd(r, base + c, cleaned[static_cast<std::size_t>(c)]);
    }
    // Every point a connection names stays, with the coordinates of that end.
    for (int r = 1; r <= grid.RowCount(); ++r)
        for (int k : {kCFrom, kCTo}) {
            const std::string& name = grid.Text(r, k);
            if (TrimBlanks(name).empty() || !taken.insert(name).second) continue;
            PointRow p;
            p.name = name;
            const int base = k == kCFrom ? 0 : 3;
            for (int c = 0; c < 3; ++c) {
                const std::string& e = grid.End(r, base + c);
                p.shown[static_cast<std::size_t>(c)] = Rounded(e, decimals);
                p.full[static_cast<std::size_t>(c)] = CoordFullText(CoordValue(e));
            }
            points.rows.push_back(std::move(p));
        }
    points.Touch();
}

std::optional<std::string> ShiftRefusedBy(const ConnectionGrid& grid, const FixedBoxes& boxes) {
    if (grid.RowCount() < 1) return std::nullopt;
    const auto [refRow, refBase] = ReferenceEnd(grid, boxes.station);
    for (int c = 0; c < 3; ++c)
        if (const std::string& e = grid.End(refRow, refBase + c); !CoordWithinRange(e)) return TrimBlanks(e);
    // Read as the commit reads the boxes.
    for (const std::string& box : boxes.coords)
        if (!SurveyValue(box)) return TrimBlanks(box);
    return std::nullopt;
}

bool SetRelativeCoordinates(ConnectionGrid& grid, PointGrid& points, std::vector<VariantRow>& variants,
                            FixedBoxes& boxes, bool relative) {
    if (grid.RowCount() < 1 || ShiftRefusedBy(grid, boxes)) return false;
    const auto [refRow, refBase] = ReferenceEnd(grid, boxes.station);
    std::array<double, 3> by{};
    for (int c = 0; c < 3; ++c) {
        const std::string& e = grid.End(refRow, refBase + c);
        std::string& box = boxes.coords[static_cast<std::size_t>(c)];
        if (TrimBlanks(box).empty()) box = e;
        by[static_cast<std::size_t>(c)] = (relative ? 0 : NumVal(box)) - CoordValue(e);
    }
    grid.ShiftEnds(by[0], by[1], by[2]);
    const int d = grid.decimals();
    for (PointRow& p : points.rows)
        for (int c = 0; c < 3; ++c) {
            std::string& full = p.full[static_cast<std::size_t>(c)];
            std::string& shown = p.shown[static_cast<std::size_t>(c)];
            const auto v = ShiftedCoordinate(full.empty() ? shown : full, by[static_cast<std::size_t>(c)]);
            if (!v) continue;
            full = CoordFullText(*v);
            shown = CoordDisplayText(*v, d);
        }
    for (VariantRow& v : variants)
        for (int c = 0; c < 3; ++c) {
            std::string& shown = v.shown[static_cast<std::size_t>(c)];
            if (const auto w = ShiftedCoordinate(shown, by[static_cast<std::size_t>(c)]))
                shown = CoordDisplayText(*w, d);
        }
    return true;
}

void AddNamePrefix(ConnectionGrid& grid, PointGrid& points, std::vector<VariantRow>& variants,
                   const std::string& prefix) {
    // A prefixed name is taken as the project file gives it back ("_" as a blank, trimmed).
    for (int r = 1; r <= grid.RowCount(); ++r)
        for (int k : {kCFrom, kCTo})
            if (!grid.Text(r, k).empty()) grid.SetText(r, k, StationNameAsFiled(prefix + grid.Text(r, k)));
    for (PointRow& p : points.rows)
        if (!p.name.empty()) p.name = StationNameAsFiled(prefix + p.name);
    points.Touch();
    for (VariantRow& v : variants)
        if (!v.name.empty()) v.name = StationNameAsFiled(prefix + v.name);
}

} // namespace vl::entry
