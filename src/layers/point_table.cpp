#include "layers/point_table.h"

#include <algorithm>
#include <cmath>

#include "core/text/number.h"
#include "core/text/strings.h"
#include "layers/coordinate_conversion.h"
#include "layers/line_text.h"

namespace vl::layers {

namespace {

double Value(const std::string& s) {
    return text::NumericValue(s);
}

// A cell or answer whose number is too large to be held: no value to compute with.
bool Held(const std::string& s) {
    return std::isfinite(text::NumericValue(s));
}

std::string Lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
    return s;
}

// Sort key of a cell: letter case ignored, and the Slovenian letters with diacritics right after their
// base letter (c, č, ć, d, đ ... s, š ... z, ž), as a reader of the table expects.
std::string SortKey(const std::string& s) {
    static const std::pair<const char*, const char*> kLetters[] = {
        {"č", "c\x7f"}, {"Č", "c\x7f"}, {"ć", "c\x7f\x7f"}, {"Ć", "c\x7f\x7f"}, {"đ", "d\x7f"},
        {"Đ", "d\x7f"}, {"š", "s\x7f"}, {"Š", "s\x7f"},      {"ž", "z\x7f"},      {"Ž", "z\x7f"}};
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        bool mapped = false;
        for (const auto& [from, to] : kLetters) {
            const std::size_t n = std::char_traits<char>::length(from);
            if (s.compare(i, n, from) == 0) {
                out += to;
                i += n;
                mapped = true;
                break;
            }
        }
        if (mapped) continue;
        const char ch = s[i++];
        out += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
    }
    return out;
}

// Start values of a minimum and a maximum.
constexpr double kStartMin = 2000000000, kStartMax = -2000000000;

} // namespace

PointTable::PointTable() {
    SetStandardHeader("X: ", "Y: ", "Z: ");
    rows.resize(1);
    Renumber();
}

void PointTable::SetStandardHeader(const std::string& kox, const std::string& koy, const std::string& koz) {
    header = {"", "Ime", kox, koy, koz, "A", "B", "C", ""};
}

void PointTable::Renumber(int from) {
    for (int r = std::max(from, 1); r <= rowCount(); ++r) cell(r, kKeyColumn) = text::IntText(r);
}

namespace {

// A coordinate cell that places a point: a number, or a text beginning with one.
bool Coordinate(const std::string& s) {
    return !s.empty() && (text::IsPlainNumber(s) || text::BeginsWithNumber(s));
}

} // namespace

bool PointTable::IsPoint(const OverlayRow& row) {
    return Coordinate(row[kEastColumn]) && Coordinate(row[kNorthColumn]);
}

void PointTable::ComputeOverlayExtents() {
    double mn[3] = {kStartMin, kStartMin, kStartMin}, mx[3] = {kStartMax, kStartMax, kStartMax};
    for (const OverlayRow& row : rows)
        for (int k = 0; k < 3; ++k) {
            const std::string& t = row[static_cast<std::size_t>(kEastColumn + k)];
            if (!Coordinate(t)) continue; // no value, or a text that is none
            const double v = text::NumericValue(t);
            if (!std::isfinite(v)) continue; // too large to be held: not a coordinate
            mn[k] = std::min(mn[k], v);
            mx[k] = std::max(mx[k], v);
        }
    for (int k = 0; k < 3; ++k)
        if (mn[k] == kStartMin) mn[k] = mx[k] = 0;
    extents = {mn[0], mx[0], mn[1], mx[1], mn[2], mx[2]};
}

void PointTable::AttributeRange(int attribute, double& mn, double& mx) const {
    const std::size_t col = static_cast<std::size_t>(kAttributeA + std::clamp(attribute, 0, 2));
    mn = kStartMin;
    mx = kStartMax;
    for (const OverlayRow& row : rows) {
        const double v = Value(row[col]);
        if (v < mn) mn = v;
        if (v > mx) mx = v;
    }
    mx += 1;
}

void PointTable::ComputeAttributeRanges() {
    AttributeRange(sizeAttribute < 0 ? 0 : sizeAttribute, mn1, mx1);
    AttributeRange(colourAttribute < 0 ? 0 : colourAttribute, mn2, mx2);
}

void PointTable::RebuildLabels() {
    const bool any = std::any_of(labelParts.begin(), labelParts.end(), [](bool b) { return b; });
    const bool attrs = labelParts[2] || labelParts[3] || labelParts[4];
    for (int r = 1; r <= rowCount(); ++r) {
        std::string& label = cell(r, kLabelColumn);
        if (!any || !isPoint(r)) {
            label.clear();
            continue;
        }
        label.clear();
        if (labelParts[0]) label += cell(r, kKeyColumn) + " - ";
        if (labelParts[1]) label += cell(r, kNameColumn);
        if (attrs) label += " (";
        if (labelParts[2]) label += cell(r, kAttributeA) + " ";
        if (labelParts[3]) label += cell(r, kAttributeA + 1) + " ";
        if (labelParts[4]) label += cell(r, kAttributeA + 2);
        if (attrs) label += ")";
    }
}

void PointTable::ApplyLabelFilter() {
    if (labelFilter.empty()) return;
    const std::string f = Lower(labelFilter);
    for (int r = 1; r <= rowCount(); ++r)
        if (Lower(cell(r, kNameColumn)).find(f) == std::string::npos) cell(r, kLabelColumn).clear();
}

void PointTable::TitleLineOn() {
    if (rows.empty()) return; // no row to take the titles from
    for (int c = 1; c <= 8; ++c) {
        const std::string& t = cell(1, c);
        header[static_cast<std::size_t>(c)] = t.empty() ? "?" : t;
    }
    header[5] += " (A)";
    header[6] += " (B)";
    header[7] += " (C)";
    if (rows.size() > 1) rows.erase(rows.begin());
    Renumber();
}

void PointTable::TitleLineOff(const std::string& kox, const std::string& koy, const std::string& koz) {
    OverlayRow first{};
    for (int c = 1; c <= 8; ++c) {
        const std::string& t = header[static_cast<std::size_t>(c)];
        first[static_cast<std::size_t>(c)] = t == "?" ? std::string() : t;
    }
    const char* suffix[] = {" (A)", " (B)", " (C)"};
    for (int k = 0; k < 3; ++k) {
        std::string& t = first[static_cast<std::size_t>(5 + k)];
        if (t.size() >= 4 && t.compare(t.size() - 4, 4, suffix[k]) == 0) t.resize(t.size() - 4);
        if (t == "?") t.clear();
    }
    rows.insert(rows.begin(), first);
    SetStandardHeader(kox, koy, koz);
    Renumber();
}

namespace {

// Every new cell of the column is looked at before any is written: one too large to be held leaves
// the whole column as it was.
template <typename Op>
ValueChange ChangeColumn(std::vector<OverlayRow>& rows, int col, const std::string& answer, Op op) {
    const std::string a = NormalisedBox(answer);
    const double v = Value(a);
    if (v == 0) return ValueChange::kNothing;
    if (!std::isfinite(v)) return ValueChange::kAnswerTooLarge;
    const auto cell = [col](OverlayRow& row) -> std::string& { return row[static_cast<std::size_t>(col)]; };
    for (OverlayRow& row : rows)
        if (Held(cell(row)) && !std::isfinite(op(Value(cell(row)), v))) return ValueChange::kResultTooLarge;
    for (OverlayRow& row : rows)
        if (Held(cell(row))) cell(row) = text::PlainNumber(op(Value(cell(row)), v));
    return ValueChange::kApplied;
}

} // namespace

ValueChange PointTable::AddToColumn(int col, const std::string& answer) {
    return ChangeColumn(rows, col, answer, [](double t, double v) { return t + v; });
}

ValueChange PointTable::MultiplyColumn(int col, const std::string& answer) {
    return ChangeColumn(rows, col, answer, [](double t, double v) { return t * v; });
}

void PointTable::SwapEastNorth() {
    for (OverlayRow& row : rows) std::swap(row[kEastColumn], row[kNorthColumn]);
}

void PointTable::AppendRow() {
    rows.emplace_back();
    Renumber(rowCount());
}

void PointTable::InsertRow(int r) {
    if (rows.empty()) return AppendRow();
    r = std::clamp(r, 1, rowCount());
    rows.insert(rows.begin() + (r - 1), OverlayRow{});
    Renumber(r);
}

void PointTable::DropLastRow() {
    if (rows.empty()) return;
    if (rows.size() == 1) {
        for (int c = 1; c <= 7; ++c) cell(1, c).clear();
        return;
    }
    rows.pop_back();
}

int PointTable::RemoveRows(int lo, int hi, int currentRow) {
    if (rows.empty()) return 0;
    if (rows.size() == 1) {
        for (int c = 1; c <= 7; ++c) cell(1, c).clear();
        return 1;
    }
    if (lo > hi) std::swap(lo, hi);
    lo = std::clamp(lo, 1, rowCount());
    hi = std::clamp(hi, lo, rowCount());
    // The first row of the range stays when every row would go.
    if (lo == 1 && hi == rowCount()) lo = 2;
    if (lo <= hi) rows.erase(rows.begin() + (lo - 1), rows.begin() + hi);
    Renumber(lo);
    return std::min(currentRow, rowCount());
}

bool PointTable::SetRowCountFromAnswer(const std::string& answer) {
    if (answer.empty()) return true;
    // A number too large to be held lies beyond the limit whatever its sign: it sets no count (read
    // as 0 it would empty the table).
    if (!Held(answer)) return false;
    double v = std::floor(Value(answer));
    bool within = true;
    if (v < 0) v = 0;
    if (v > kMaxOverlayRows) {
        v = kMaxOverlayRows;
        within = false;
    }
    rows.resize(static_cast<std::size_t>(v));
    // Every row's key is rewritten, not only the added ones: after a sort the keys no longer run 1, 2, ...
    Renumber();
    return within;
}

bool PointTable::NumberColumn(int c) {
    return c >= kEastColumn && c < kLabelColumn;
}

std::string PointTable::NumberCellAsFiled(int c, std::string_view text) {
    // A place takes no value from a no-data word; an attribute keeps it as a text.
    return c >= kEastColumn && c <= kHeightColumn ? ValueBoxAsFiled(text) : NormalisedBox(text);
}

void PointTable::NormaliseCell(int r, int c) {
    std::string& t = cell(r, c);
    t = NumberColumn(c) ? NumberCellAsFiled(c, t) : NormalisedBox(t, false);
}

std::string PointTable::CopyText(const OverlayBlock& b) const {
    return CopyBlockText(b, [this](int r, int c) -> const std::string& { return cell(r, c); });
}

OverlayBlock PointTable::Paste(const OverlayBlock& current, std::string t) {
    if (rows.empty()) return current;
    // Paste reaches up to the label column, never into the key column.
    // A pasted coordinate or attribute is filed as a typed one is when its cell is left, from the text
    // as it was pasted ("463 190,5" and "463.190,5" copied from a document are 463190.5); a name keeps
    // the blanks it was pasted with, its commas made points as a typed name's are.
    return PasteBlockText(current, std::move(t), rowCount(), kLabelColumn, [this](int r, int c, std::string v) {
        if (NumberColumn(c)) {
            cell(r, c) = NumberCellAsFiled(c, v);
        } else {
            std::replace(v.begin(), v.end(), ',', '.');
            cell(r, c) = std::move(v);
        }
    });
}

void PointTable::SortByColumn(int col) {
    col = std::clamp(col, 0, kOverlayColumns - 1);
    if (sortMemory != col) {
        sortMemory = col;
        std::vector<std::pair<std::string, OverlayRow>> keyed;
        keyed.reserve(rows.size());
        for (OverlayRow& r : rows) keyed.emplace_back(SortKey(r[static_cast<std::size_t>(col)]), std::move(r));
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i) rows[i] = std::move(keyed[i].second);
        return;
    }
    // Sorting back restores the order the rows had: by their keys as numbers.
    sortMemory = -1;
    std::stable_sort(rows.begin(), rows.end(), [](const OverlayRow& a, const OverlayRow& b) {
        return Value(a[kKeyColumn]) < Value(b[kKeyColumn]);
    });
}

int PointTable::ConvertCoordinates(bool toWgs, bool leadingFive, int decimals, const GkOffsets& offsets,
                                   const std::function<void(int row)>& onRow, TakenPoint* last) {
    for (int r = 1; r <= rowCount(); ++r) {
        if (onRow) onRow(r);
        if (!isPoint(r)) continue; // an empty row is no point at 0, 0
        if (last) *last = {r, cell(r, kEastColumn), cell(r, kNorthColumn)};
        const double e = text::NumericValue(cell(r, kEastColumn));
        const double n = text::NumericValue(cell(r, kNorthColumn));
        if (!std::isfinite(e) || !std::isfinite(n)) return r;
        if (toWgs) {
            const auto w = GkToWgs(e, n, leadingFive, offsets);
            if (!w) return r;
            cell(r, kEastColumn) = DegreesText(w->lon, decimals);
            cell(r, kNorthColumn) = DegreesText(w->lat, decimals);
        } else {
            const auto g = WgsToGk(e, n, leadingFive, offsets);
            if (!g) return r;
            cell(r, kEastColumn) = text::PlainNumber(text::RoundHalfEven(g->y, decimals));
            cell(r, kNorthColumn) = text::PlainNumber(text::RoundHalfEven(g->x, decimals));
        }
    }
    return 0;
}

} // namespace vl::layers
