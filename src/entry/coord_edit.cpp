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

int CopyPointToEnds(ConnectionGrid& grid, const std::string& name, const PointValues& values,
                    const std::array<bool, 3>& typed) {
    int written = 0;
    for (int r = 1; r <= grid.RowCount(); ++r)
        for (int side = 0; side < 2; ++side) {
            // A shot the computation left out has no place for the point to take: it keeps its measures.
            if (grid.Text(r, side == 0 ? kCFrom : kCTo) != name || grid.LeftOutRow(r)) continue;
            for (int c = 0; c < 3; ++c) {
                const auto& value = values[static_cast<std::size_t>(c)];
                if (!value) continue;
                const int e = side * 3 + c;
                // A coordinate the user did not type is carried as the point shows it, from its first
                // end; where a choice wrote that, the end stays the choice's, to be made again with it
                // when the object changes, rather than follow the shot's unrounded end.
                if (!typed[static_cast<std::size_t>(c)] && grid.Chosen(r, e) && grid.End(r, e) == *value)
                    continue;
                grid.SetEnd(r, e, *value, PointWrite(typed, c));
            }
            ++written;
        }
    return written;
}

bool NamedElsewhere(const ConnectionGrid& grid, const std::string& name, int row, int side) {
    for (int r = 1; r <= grid.RowCount(); ++r)
        for (int s = 0; s < 2; ++s)
            if ((r != row || s != side) && grid.Text(r, s == 0 ? kCFrom : kCTo) == name) return true;
    return false;
}

int TakeKnownPointEnds(ConnectionGrid& grid, const PointGrid& points, int row, const std::string& fromBefore,
                       const std::string& toBefore) {
    if (row < 1 || row > grid.RowCount()) return 0;
    int written = 0;
    for (int side = 0; side < 2; ++side) {
        const std::string& name = grid.Text(row, side == 0 ? kCFrom : kCTo);
        if (name.empty() || name == (side == 0 ? fromBefore : toBefore)) continue;
        const int p = points.Find(name);
        if (p == 0) continue;
        grid.CarryPoint(row, side, points.rows[static_cast<std::size_t>(p - 1)]);
        ++written;
    }
    return written;
}

std::optional<std::pair<int, int>> FirstOccurrence(const ConnectionGrid& grid, const std::string& name) {
    for (int r = 1; r <= grid.RowCount(); ++r) {
        if (grid.LeftOutRow(r)) continue;
        if (grid.Text(r, kCFrom) == name) return std::make_pair(r, 0);
        if (grid.Text(r, kCTo) == name) return std::make_pair(r, 3);
    }
    return std::nullopt;
}

void WriteVariantCell(ConnectionGrid& grid, const std::string& ends, int col, const std::string& text) {
    if (col < 1 || col > 3) return;
    for (const std::string& piece : text::SplitText(ends, ";")) {
        if (piece.empty()) continue;
        const double v = NumVal(piece);
        if (!std::isfinite(v)) continue;
        const int row = static_cast<int>(std::min(std::abs(v), 1e9));
        if (row < 1 || row > grid.RowCount()) continue;
        grid.SetEnd(row, v > 0 ? col - 1 : col + 2, text);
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
    if (kind == PointChoice::kWeightedMean) return WeightedMean(grid, name, included);
    const std::vector<VariantRow> variants = ListVariants(grid, name, included);
    if (kind == PointChoice::kPlainMean) {
        if (variants.empty()) return std::nullopt;
        return PlainMean(variants);
    }
    if (k < 1 || k > static_cast<int>(variants.size())) return std::nullopt;
    const VariantRow& v = variants[static_cast<std::size_t>(k - 1)];
    return PointValues{v.shown[0], v.shown[1], v.shown[2]};
}

bool ChoosePointCoordinates(ConnectionGrid& grid, const std::string& name, PointChoice kind, int k) {
    const auto values = ChosenCoordinates(grid, name, kind, k);
    if (!values) return false;
    const std::uint16_t choice = grid.BeginChoice(name, kind, k);
    CopyPointToEnds(grid, name, *values);
    grid.MarkChosen(choice);
    return true;
}

std::optional<PointValues> ParseTypedCoordinates(const std::string& answer) {
    std::string a = answer;
    std::replace(a.begin(), a.end(), ',', '.');
    const std::vector<std::string> parts = text::SplitText(a, "/");
    if (parts.size() != 3) return std::nullopt;
    PointValues out;
    for (int c = 0; c < 3; ++c) {
        const std::string part = TrimBlanks(parts[static_cast<std::size_t>(c)]);
        if (part.empty()) continue;
        const double v = NumVal(part);
        if (v == kKeep) continue;
        // A number beyond the survey range stays as typed, for the commit to refuse by that text.
        out[static_cast<std::size_t>(c)] = CoordWithinRange(part) ? CoordFullText(v) : part;
    }
    return out;
}

} // namespace vl::entry
