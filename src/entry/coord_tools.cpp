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
    if (!t.empty() && t.front() == '@') t.erase(0, 1);
    // Filed as typed numbers are: "405 192,5" is 405192.5 in the cell and to every reader.
    return EnteredNumberAsFiled(std::move(t));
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
    // Each cell takes its field as the rules of its column make it; a cell given the text it holds
    // is no edit (a name pasted over the same name renames nothing).
    Fill(text, b, [&](int r, int c, std::string field) {
        const int k = grid.map.FieldOfColumn(c);
        // Typing refuses "_"; a pasted one becomes the blank the project file will hold, and a station
        // name is taken as the file gives it back.
        std::string t = UnderscoresAsBlanks(std::move(field));
        if (IsCoordDimension(k)) t = EnteredNumberAsFiled(std::move(t));
        if (!t.empty() && t.front() == '@') t.erase(0, 1);
        if (k == kCFrom || k == kCTo) t = StationNameAsFiled(std::move(t));
        grid.SetCell(r, c, std::move(t));
    });

    // A name no point has yet becomes a point; the new ones are sorted in once, at the end.
    std::vector<PointRow> added;
    std::unordered_set<std::string> addedNames;
    for (int c = b.c1; c <= b.c2; ++c) {
        const int k = grid.map.FieldOfColumn(c);
        if (k != kCFrom && k != kCTo) continue;
        for (int r = b.r1; r <= b.r2; ++r) {
            const std::string& t = grid.Text(r, k);
            if (t.empty() || points.Find(t) != 0 || !addedNames.insert(t).second) continue;
            PointRow p;
            p.name = t;
            p.end = (k == kCFrom ? "+" : "-") + text::IntText(r);
            added.push_back(std::move(p));
        }
    }
    if (!added.empty()) {
        points.rows.insert(points.rows.end(), std::make_move_iterator(added.begin()),
                           std::make_move_iterator(added.end()));
        points.Sort(sortMode);
        grid.PointsChanged();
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
    ScanBlock(text, rowSel, colSel, points.RowCount(), 4);
    colSel = std::min(colSel, 3); // the hidden column never receives text
    // The block is the normalised rectangle, whichever way the selection was made, so that every
    // filled cell is also cleaned.
    const BlockRect b = Normalised(row, col, rowSel, colSel);
    if (points.RowCount() == 0) return b;
    // Each field reached is typed into its point, unless it is the value the cell shows; a cell the
    // text did not reach keeps its value, and its point's ends keep theirs.
    std::vector<std::array<bool, 3>> typed(static_cast<std::size_t>(b.r2 - b.r1 + 1));
    Fill(text, b, [&](int r, int c, std::string field) {
        const std::string t = CleanCoordinate(std::move(field));
        const PointRow& p = points.rows[static_cast<std::size_t>(r - 1)];
        if (SameCoordinate(t, points.CellText(r, c), p.full[static_cast<std::size_t>(c - 1)])) return;
        points.SetCoordinate(r, c, t);
        typed[static_cast<std::size_t>(r - b.r1)][static_cast<std::size_t>(c - 1)] = true;
    });
    for (int r = b.r1; r <= b.r2; ++r) {
        const std::array<bool, 3>& which = typed[static_cast<std::size_t>(r - b.r1)];
        if (which[0] || which[1] || which[2]) grid.PointTyped(points.rows[static_cast<std::size_t>(r - 1)].name, which);
    }
    return b;
}

void ReinitialisePoints(ConnectionGrid& grid, PointGrid& points, const std::string& text, int decimals) {
    // Each point as it was before: a line giving a point the value it showed or held types nothing.
    std::unordered_map<std::string, const PointRow*> before;
    const std::vector<PointRow> was = std::move(points.rows);
    for (const PointRow& p : was) before.try_emplace(p.name, &p);
    points.rows.clear();
    std::unordered_set<std::string> taken;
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
        const auto held = before.find(p.name);
        for (int c = 0; c < 3; ++c) {
            const std::size_t i = static_cast<std::size_t>(c);
            const std::string cleaned = CleanCoordinate(fields[i + 1]);
            if (held != before.end() && SameCoordinate(cleaned, held->second->shown[i], held->second->full[i]))
                continue;
            p.shown[i] = Rounded(cleaned, decimals);
            p.full[i] = CoordFullText(CoordValue(cleaned));
            p.typed[i] = true;
        }
        grid.PointTyped(p.name, p.typed);
        points.rows.push_back(std::move(p));
    }
    // Every point a connection names stays, where its ends place it.
    for (int r = 1; r <= grid.RowCount(); ++r)
        for (int k : {kCFrom, kCTo}) {
            const std::string& name = grid.Text(r, k);
            if (TrimBlanks(name).empty() || !taken.insert(name).second) continue;
            PointRow p;
            p.name = name;
            points.rows.push_back(std::move(p));
        }
    points.Touch();
    grid.PointsChanged();
    grid.Resolve();
}

namespace {
// The reference end's coordinates where the computation places it: a value the user typed there is
// no place of the fixed station (the commit refuses it), so the display is never based on one.
std::array<std::string, 3> ReferenceCoordinates(const ConnectionGrid& grid, const std::string& station) {
    const auto [refRow, refBase] = ReferenceEnd(grid, station);
    std::array<std::string, 3> at;
    for (int c = 0; c < 3; ++c) {
        const auto placed = grid.PlacedEnd(refRow, refBase + c);
        at[static_cast<std::size_t>(c)] = placed ? CoordFullText(*placed) : grid.End(refRow, refBase + c);
    }
    return at;
}
} // namespace

std::optional<std::string> ShiftRefusedBy(const ConnectionGrid& grid, const FixedBoxes& boxes) {
    if (grid.RowCount() < 1) return std::nullopt;
    // A value beyond the range shown at the fixed station (typed there) is refused by its text first:
    // the user is told why the display cannot turn, rather than see it turn around a place elsewhere.
    const auto [refRow, refBase] = ReferenceEnd(grid, boxes.station);
    for (int c = 0; c < 3; ++c)
        if (const std::string& e = grid.End(refRow, refBase + c); !CoordWithinRange(e)) return TrimBlanks(e);
    for (const std::string& e : ReferenceCoordinates(grid, boxes.station))
        if (!CoordWithinRange(e)) return TrimBlanks(e);
    // Read as the commit reads the boxes.
    for (const std::string& box : boxes.coords)
        if (!FixedCoordinateValue(box)) return TrimBlanks(box);
    return std::nullopt;
}

bool SetRelativeCoordinates(ConnectionGrid& grid, PointGrid& points, std::vector<VariantRow>& variants,
                            FixedBoxes& boxes, bool relative, bool moveTyped) {
    if (grid.RowCount() < 1 || ShiftRefusedBy(grid, boxes)) return false;
    const std::array<std::string, 3> ref = ReferenceCoordinates(grid, boxes.station);
    std::array<double, 3> by{};
    for (int c = 0; c < 3; ++c) {
        const std::string& e = ref[static_cast<std::size_t>(c)];
        std::string& box = boxes.coords[static_cast<std::size_t>(c)];
        if (TrimBlanks(box).empty()) box = e;
        by[static_cast<std::size_t>(c)] = (relative ? 0 : FixedCoordinateValue(box).value_or(0)) - CoordValue(e);
    }
    grid.ShiftEnds(by[0], by[1], by[2], moveTyped);
    grid.Resolve();
    (void)points;
    const int d = grid.decimals();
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
    grid.PrefixNames(prefix);
    for (PointRow& p : points.rows)
        if (!p.name.empty()) p.name = StationNameAsFiled(prefix + p.name);
    points.Touch();
    grid.PointsChanged();
    for (VariantRow& v : variants)
        if (!v.name.empty()) v.name = StationNameAsFiled(prefix + v.name);
}

} // namespace vl::entry
