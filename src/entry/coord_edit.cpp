#include "entry/coord_edit.h"

#include <algorithm>
#include <cmath>

#include "core/text/number.h"
#include "core/text/strings.h"
#include "entry/cell_rules.h"
#include "entry/shot_fields.h"

namespace vl::entry {

namespace {
// The value that typed coordinates use for "keep the present value".
constexpr double kKeep = -999999999;
} // namespace

CoordLeave NormaliseConnectionCell(int k, const std::string& text, const std::string& from) {
    CoordLeave out{text, false};
    if (k == kCNote || k < 1 || k > kCoordFields) return out;
    std::string t = text;
    // A dimension is filed as every reader takes it ("1 5" is 15), as the shot grid files it.
    if (IsCoordDimension(k))
        t = EnteredNumberAsFiled(std::move(t));
    else
        std::replace(t.begin(), t.end(), ',', '.');
    t = TrimBlanks(t);
    if (k == kCFrom && !t.empty() && t.front() == '*') {
        t.erase(0, 1);
        out.beep = true;
    } else if (k == kCTo && t == "*") {
        const std::string point = TrimBlanks(from);
        t = point.empty() ? std::string() : "*" + from;
        out.beep = true;
    }
    out.text = std::move(t);
    return out;
}

std::array<bool, 3> TypePointValues(ConnectionGrid& grid, PointGrid& points, int row, const PointValues& values) {
    std::array<bool, 3> typed{};
    if (row < 1 || row > points.RowCount()) return typed;
    PointRow& p = points.rows[static_cast<std::size_t>(row - 1)];
    for (int c = 0; c < 3; ++c) {
        const auto& value = values[static_cast<std::size_t>(c)];
        const std::size_t i = static_cast<std::size_t>(c);
        if (!value || SameCoordinate(*value, p.shown[i], p.full[i])) continue;
        points.SetCoordinate(row, c + 1, *value);
        typed[static_cast<std::size_t>(c)] = true;
    }
    if (typed[0] || typed[1] || typed[2]) grid.PointTyped(p.name, typed);
    return typed;
}

void WriteVariantCell(ConnectionGrid& grid, const std::string& ends, int col, const std::string& text,
                      const std::string& shown) {
    if (col < 1 || col > 3 || SameCoordinate(text, shown)) return;
    // Filed as a number typed into a cell is: "405 193,5" is 405193.5 in the ends as to every reader.
    const std::string filed = EnteredNumberAsFiled(TrimBlanks(text));
    for (const std::string& piece : text::SplitText(ends, ";")) {
        if (piece.empty()) continue;
        const double v = NumVal(piece);
        if (!std::isfinite(v)) continue;
        const int row = static_cast<int>(std::min(std::abs(v), 1e9));
        if (row < 1 || row > grid.RowCount()) continue;
        grid.SetEnd(row, v > 0 ? col - 1 : col + 2, filed);
    }
}

PointValues PlainMean(const std::vector<VariantRow>& variants) {
    PointValues out;
    if (variants.empty()) return out;
    for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (const VariantRow& v : variants) sum += CoordValue(v.shown[static_cast<std::size_t>(c)]);
        out[static_cast<std::size_t>(c)] = CoordFullText(sum / static_cast<double>(variants.size()));
    }
    return out;
}

std::optional<PointValues> WeightedMean(const ConnectionGrid& grid, const std::string& name,
                                        const std::function<bool(int)>& included) {
    double sum[3] = {0, 0, 0};
    int m = 0;
    for (int r = 1; r <= grid.RowCount(); ++r)
        for (int side = 0; side < 2; ++side) {
            if (included && !included(r)) continue;
            if (grid.Text(r, side == 0 ? kCFrom : kCTo) != name) continue;
            for (int c = 0; c < 3; ++c) sum[c] += CoordValue(grid.End(r, side * 3 + c));
            ++m;
        }
    if (m == 0) return std::nullopt;
    PointValues out;
    for (int c = 0; c < 3; ++c) out[static_cast<std::size_t>(c)] = CoordFullText(sum[c] / m);
    return out;
}

std::optional<PointValues> ChosenCoordinates(const ConnectionGrid& grid, const std::string& name,
                                             PointChoice kind, int k,
                                             const std::function<bool(int)>& included) {
    // A shot the computation leaves out lends no end: the choice is made among the variants the window
    // lists, and made again among them.
    const auto listed = [&](int r) { return !grid.LeftOutRow(r) && (!included || included(r)); };
    if (kind == PointChoice::kWeightedMean) return WeightedMean(grid, name, listed);
    const std::vector<VariantRow> variants = ListVariants(grid, name, listed);
    if (kind == PointChoice::kPlainMean) {
        if (variants.empty()) return std::nullopt;
        return PlainMean(variants);
    }
    if (k < 1 || k > static_cast<int>(variants.size())) return std::nullopt;
    const VariantRow& v = variants[static_cast<std::size_t>(k - 1)];
    return PointValues{v.shown[0], v.shown[1], v.shown[2]};
}

std::optional<PointValues> ParseTypedCoordinates(const std::string& answer) {
    const std::vector<std::string> parts = text::SplitText(answer, "/");
    if (parts.size() != 3) return std::nullopt;
    PointValues out;
    for (int c = 0; c < 3; ++c) {
        // Each part is filed as a number typed into a cell is ("405.193,5" is 405193.5, a dash in front the minus),
        // so that the answer and the cell read one number.
        const std::string part = TrimBlanks(EnteredNumberAsFiled(parts[static_cast<std::size_t>(c)]));
        if (part.empty()) continue;
        const double v = NumVal(part);
        if (v == kKeep) continue;
        // A number beyond the survey range stays as typed, for the commit to refuse by that text.
        out[static_cast<std::size_t>(c)] = CoordWithinRange(part) ? CoordFullText(v) : part;
    }
    return out;
}

} // namespace vl::entry
