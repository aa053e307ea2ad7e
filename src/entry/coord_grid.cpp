#include "entry/coord_grid.h"

#include <algorithm>
#include <numeric>

#include "core/model/survey.h"
#include "core/model/survey_range.h"
#include "core/model/switches.h"
#include "core/text/number.h"
#include "entry/cell_rules.h"
#include "entry/shot_fields.h"
#include "entry/shot_grid.h"

namespace vl::entry {

const std::string ConnectionGrid::kEmptyText;

namespace {
std::string ZeroSafe(double v) {
    return NumberTextZero(v == 0 ? 0.0 : v);
}
} // namespace

std::string CoordDisplayText(double v, int decimals) {
    return ZeroSafe(text::RoundHalfEven(v, std::clamp(decimals, 0, 10)));
}

std::string CoordFullText(double v) {
    return ZeroSafe(v);
}

double CoordValue(const std::string& t) {
    return NumValComma(t);
}

bool CoordWithinRange(const std::string& t) {
    text::NumberReadOptions options;
    options.commaIsPoint = true;
    return SurveyValue(t, options).has_value();
}

std::optional<double> ShiftedCoordinate(const std::string& t, double by) {
    if (!CoordWithinRange(t)) return std::nullopt;
    return CoordValue(t) + by;
}

std::string EndFullText(const std::string& e) {
    if (e.empty()) return {};
    const auto v = ShiftedCoordinate(e, 0);
    return v ? CoordFullText(*v) : e;
}

std::string EndDisplayText(const std::string& e, int decimals) {
    if (e.empty()) return {};
    const auto v = ShiftedCoordinate(e, 0);
    return v ? CoordDisplayText(*v, decimals) : e;
}

// ---- connections -------------------------------------------------------------------------------

ConnectionGrid::ConnectionGrid() {
    Clear();
}

namespace {
// What the store holds for connection field k (1..12) of a shot.
const std::string& StoredValueOf(const Shot& shot, int k) {
    if (k == kCNote) return shot.shotnote;
    if (k == kCSwitches) return shot.shotswitches;
    return RawShotField(shot, StoreFieldOf(ShotFieldOfCoord(k)));
}
StoredGeometry GeometryOf(const Shot& shot) {
    return {shot.shotlength, shot.shotazimuth, shot.shotinclination};
}
// The computed ends of a shot in the order of the window's end columns.
std::array<double, 6> EndsOf(const Shot& shot) {
    return {shot.endx1, shot.endz1, shot.endy1, shot.endx2, shot.endz2, shot.endy2};
}
constexpr std::uint8_t EndBit(int c) {
    return static_cast<std::uint8_t>(1u << c);
}
bool SameGeometry(const StoredGeometry& a, const Shot& shot) {
    return a.length == shot.shotlength && a.azimuth == shot.shotazimuth && a.inclination == shot.shotinclination;
}
} // namespace

std::string ConnectionGrid::Shown(int k, const std::string& value) const {
    if (k == kCSwitches) return DecodeSwitchRecord(value);
    return IsCoordDimension(k) ? DisplayText(ShotFieldOfCoord(k), value, decimals_) : value;
}

void ConnectionGrid::Clear() {
    stored_.assign(1, Stored{});
    rows_.clear();
    rows_.resize(1);
    loadnumber_ = 0;
    shotcount_ = 0;
}

void ConnectionGrid::Load(const SurveyObject& o, int decimals, double x0, double y0, double z0) {
    decimals_ = std::clamp(decimals, 0, 10);
    const int n = std::max(o.shotcount(), 0);
    stored_.clear();
    stored_.resize(static_cast<std::size_t>(n) + 1);
    rows_.clear();
    rows_.resize(static_cast<std::size_t>(std::max(n, 1)));
    for (int s = 1; s <= n; ++s) {
        const Shot& shot = o.shot(s);
        Stored& st = stored_[static_cast<std::size_t>(s)];
        Row& row = rows_[static_cast<std::size_t>(s - 1)];
        row.source = s;
        for (int k = kCFrom; k <= kCSwitches; ++k) {
            st.value[k] = StoredValueOf(shot, k);
            row.text[k] = Shown(k, st.value[k]);
        }
        st.geometry = GeometryOf(shot);
        st.ends = EndsOf(shot);
        row.ends = {CoordFullText(shot.endx1 + x0), CoordFullText(shot.endz1 + z0),
                    CoordFullText(shot.endy1 + y0), CoordFullText(shot.endx2 + x0),
                    CoordFullText(shot.endz2 + z0), CoordFullText(shot.endy2 + y0)};
    }
    offset_ = {x0, z0, y0};
    if (n == 0) {
        Row& row = rows_[0];
        row.ends = {CoordFullText(x0), CoordFullText(z0), CoordFullText(y0),
                    CoordFullText(x0), CoordFullText(z0), CoordFullText(y0)};
    }
    loadnumber_ = o.loadnumber;
    shotcount_ = n;
}

ConnectionGrid::Followed ConnectionGrid::TakeObjectChanges(const SurveyObject& o, PointGrid& points) {
    Followed out;
    if (loadnumber_ == 0 || o.loadnumber != loadnumber_ || o.shotcount() != shotcount_) return out;
    // Bit c of moved[s]: the computed end c of shot s is no longer the one the rows were given.
    std::vector<std::uint8_t> moved(stored_.size(), 0);
    bool anyMoved = false;
    for (int s = 1; s <= shotcount_; ++s) {
        Stored& st = stored_[static_cast<std::size_t>(s)];
        const std::array<double, 6> now = EndsOf(o.shot(s));
        for (int c = 0; c < 6; ++c)
            if (!(now[static_cast<std::size_t>(c)] == st.ends[static_cast<std::size_t>(c)])) {
                moved[static_cast<std::size_t>(s)] |= EndBit(c);
                anyMoved = true;
            }
        st.ends = now;
    }
    for (Row& row : rows_) {
        if (row.source <= 0 || row.source > shotcount_) continue;
        Stored& st = stored_[static_cast<std::size_t>(row.source)];
        const Shot& shot = o.shot(row.source);
        for (int k = kCFrom; k <= kCSwitches; ++k) {
            const std::string& now = StoredValueOf(shot, k);
            if (now == st.value[k]) continue;
            st.value[k] = now;
            const auto bit = static_cast<std::uint16_t>(1u << k);
            // Written since: the user's text wins, and the cell shows it still.
            if (row.edited & bit) continue;
            row.own = static_cast<std::uint16_t>(row.own & ~bit);
            std::string text = Shown(k, now);
            if (text != row.text[k]) out.cells = true;
            row.text[k] = std::move(text);
        }
        // Taken only while the ends stay unwritten (PristineGeometry).
        if (!SameGeometry(st.geometry, shot)) st.geometry = GeometryOf(shot);
        // An end nobody has written nor carried a point into shows where the object has the station now.
        const std::uint8_t take =
            static_cast<std::uint8_t>(moved[static_cast<std::size_t>(row.source)] &
                                      ~(row.endsWritten | row.endsTyped | row.endsCarried));
        for (int c = 0; c < 6; ++c)
            if (take & EndBit(c)) {
                row.ends[static_cast<std::size_t>(c)] = CoordFullText(
                    st.ends[static_cast<std::size_t>(c)] + offset_[static_cast<std::size_t>(c % 3)]);
                out.coordinates = true;
            }
    }
    if (!anyMoved) return out;

    // The points: every end of each name, the first one first.
    const auto endsOf = EndsByName(*this);
    for (PointRow& p : points.rows) {
        if (p.name.empty() || (p.typed[0] && p.typed[1] && p.typed[2])) continue;
        const auto it = endsOf.find(p.name);
        if (it == endsOf.end()) continue;
        // The point's row shows its first end. Where that end is a station of a loaded shot, still
        // under the name it was loaded with, the coordinates the user did not type follow it.
        const auto [r, base] = it->second.front();
        const int side = base / 3;
        const Row& first = rows_[static_cast<std::size_t>(r - 1)];
        if (first.source <= 0 || first.source > shotcount_) continue;
        const Stored& st = stored_[static_cast<std::size_t>(first.source)];
        if (st.value[side == 0 ? kCFrom : kCTo] != p.name) continue;
        bool changed = false;
        for (int c = 0; c < 3; ++c) {
            const int e = side * 3 + c;
            if (p.typed[static_cast<std::size_t>(c)] ||
                !(moved[static_cast<std::size_t>(first.source)] & EndBit(e)) || (first.endsTyped & EndBit(e)))
                continue;
            const double v = st.ends[static_cast<std::size_t>(e)] + offset_[static_cast<std::size_t>(c)];
            p.full[static_cast<std::size_t>(c)] = CoordFullText(v);
            p.shown[static_cast<std::size_t>(c)] = CoordDisplayText(v, decimals_);
            changed = true;
        }
        if (!changed) continue;
        out.coordinates = true;
        // The ends that carry the point take its coordinates again.
        for (const auto& [er, ebase] : it->second) {
            Row& row = rows_[static_cast<std::size_t>(er - 1)];
            for (int c = 0; c < 3; ++c) {
                const int e = ebase + c;
                std::string& end = row.ends[static_cast<std::size_t>(e)];
                if (!(row.endsCarried & EndBit(e)) || (row.endsTyped & EndBit(e)) ||
                    end == p.full[static_cast<std::size_t>(c)])
                    continue;
                end = p.full[static_cast<std::size_t>(c)];
                row.endsWritten |= EndBit(e);
            }
        }
    }
    return out;
}

void ConnectionGrid::HandedOver(const SurveyObject& o, PointGrid& points) {
    const int n = std::max(o.shotcount(), 0);
    std::vector<Stored> next(static_cast<std::size_t>(n) + 1);
    for (int r = 1; r <= n; ++r) {
        Stored& st = next[static_cast<std::size_t>(r)];
        if (r <= RowCount()) {
            // Mostly the same texts as before: moved, and compared before they are copied.
            const int from = rows_[static_cast<std::size_t>(r - 1)].source;
            if (from >= 1 && from < static_cast<int>(stored_.size()))
                st = std::move(stored_[static_cast<std::size_t>(from)]);
        }
        const Shot& shot = o.shot(r);
        for (int k = kCFrom; k <= kCSwitches; ++k)
            if (const std::string& now = StoredValueOf(shot, k); st.value[k] != now) st.value[k] = now;
        if (!SameGeometry(st.geometry, shot)) st.geometry = GeometryOf(shot);
        st.ends = EndsOf(shot);
    }
    stored_ = std::move(next);
    for (int r = 1; r <= RowCount(); ++r) {
        Row& row = rows_[static_cast<std::size_t>(r - 1)];
        row.source = r <= n ? r : 0;
        row.edited = 0;
        row.endsWritten = 0;
        row.endsTyped = 0;
        row.endsCarried = 0;
    }
    for (PointRow& p : points.rows) p.typed = {};
    loadnumber_ = o.loadnumber;
    shotcount_ = n;
}

int ConnectionGrid::ShotOfRow(int r, const SurveyObject& o) const {
    const Row* row = RowAt(r);
    if (!row || loadnumber_ == 0 || o.loadnumber != loadnumber_ || o.shotcount() != shotcount_) return -1;
    return row->source >= 1 && row->source <= shotcount_ ? row->source : 0;
}

const ConnectionGrid::Row* ConnectionGrid::RowAt(int r) const {
    if (r < 1 || r > RowCount()) return nullptr;
    return &rows_[static_cast<std::size_t>(r - 1)];
}

const std::string& ConnectionGrid::Text(int r, int k) const {
    const Row* row = RowAt(r);
    if (!row || k < 1 || k > kCoordFields) return kEmptyText;
    return row->text[k];
}

void ConnectionGrid::SetText(int r, int k, std::string text) {
    if (r < 1 || r > RowCount() || k < 1 || k > kCoordFields) return;
    Row& row = rows_[static_cast<std::size_t>(r - 1)];
    if (row.text[k] == text) return;
    row.text[k] = std::move(text);
    row.own = static_cast<std::uint16_t>(row.own | (1u << k));
    row.edited = static_cast<std::uint16_t>(row.edited | (1u << k));
}

bool ConnectionGrid::Pristine(int r, int k) const {
    const Row* row = RowAt(r);
    return row && k >= 1 && k <= kCoordFields && !(row->own & (1u << k));
}

bool ConnectionGrid::Edited(int r, int k) const {
    const Row* row = RowAt(r);
    return row && k >= 1 && k <= kCoordFields && (row->edited & (1u << k));
}

std::string ConnectionGrid::CellText(int r, int col) const {
    if (col == 0) return r >= 1 && r <= RowCount() ? text::IntText(r) : std::string();
    return Text(r, map.FieldOfColumn(col));
}

void ConnectionGrid::SetCell(int r, int col, std::string text) {
    if (const int k = map.FieldOfColumn(col)) SetText(r, k, std::move(text));
}

const std::string& ConnectionGrid::End(int r, int c) const {
    const Row* row = RowAt(r);
    if (!row || c < 0 || c > 5) return kEmptyText;
    return row->ends[static_cast<std::size_t>(c)];
}

void ConnectionGrid::SetEnd(int r, int c, std::string text, EndWrite how) {
    if (r < 1 || r > RowCount() || c < 0 || c > 5) return;
    Row& row = rows_[static_cast<std::size_t>(r - 1)];
    std::string& e = row.ends[static_cast<std::size_t>(c)];
    // A point's coordinate carried into an end binds the end to the point, also where it holds the
    // value already: it follows the point from now on, not the shot's own computed end.
    if (how == EndWrite::kCarried) {
        row.endsCarried |= EndBit(c);
        row.endsTyped = static_cast<std::uint8_t>(row.endsTyped & ~EndBit(c));
    } else if (row.endsWritten & EndBit(c)) {
        // A value given again is given all the same.
        row.endsTyped |= EndBit(c);
        row.endsCarried = static_cast<std::uint8_t>(row.endsCarried & ~EndBit(c));
    }
    if (e == text) return;
    e = std::move(text);
    row.endsWritten |= EndBit(c);
    if (how == EndWrite::kTyped) {
        row.endsTyped |= EndBit(c);
        row.endsCarried = static_cast<std::uint8_t>(row.endsCarried & ~EndBit(c));
    }
}

void ConnectionGrid::CarryPoint(int r, int side, const PointRow& point) {
    const Row* row = RowAt(r);
    if (!row || side < 0 || side > 1) return;
    const auto sideBits = static_cast<std::uint8_t>(7u << (side * 3));
    const bool noCoordinates = point.full[0].empty() && point.full[1].empty() && point.full[2].empty();
    if (noCoordinates && row->source != 0 &&
        !((row->endsWritten | row->endsTyped | row->endsCarried) & sideBits))
        return;
    for (int c = 0; c < 3; ++c)
        SetEnd(r, side * 3 + c, point.full[static_cast<std::size_t>(c)], PointWrite(point.typed, c));
}

std::vector<TypedPoint> ConnectionGrid::TypedPoints() const {
    struct Axis {
        bool given = true; // every end seen so far holds the same value the user gave
        const std::string* text = nullptr;
    };
    std::vector<std::string_view> order;
    std::unordered_map<std::string_view, std::array<Axis, 3>> axes;
    for (const Row& row : rows_)
        for (int side = 0; side < 2; ++side) {
            const std::string& name = row.text[side == 0 ? kCFrom : kCTo];
            if (name.empty()) continue;
            auto [it, fresh] = axes.try_emplace(name);
            if (fresh) order.push_back(name);
            for (int c = 0; c < 3; ++c) {
                Axis& a = it->second[static_cast<std::size_t>(c)];
                const int e = side * 3 + c;
                const std::string& text = row.ends[static_cast<std::size_t>(e)];
                if (!(row.endsTyped & EndBit(e)) || text.empty() || (a.text && *a.text != text))
                    a.given = false;
                a.text = &text;
            }
        }
    std::vector<TypedPoint> out;
    for (std::string_view name : order) {
        TypedPoint p;
        bool any = false;
        for (int c = 0; c < 3; ++c) {
            const Axis& a = axes[name][static_cast<std::size_t>(c)];
            if (!a.given || !a.text || !CoordWithinRange(*a.text)) continue;
            p.value[static_cast<std::size_t>(c)] = CoordValue(*a.text);
            any = true;
        }
        if (!any) continue;
        p.name = std::string(name);
        p.offset = offset_;
        out.push_back(std::move(p));
    }
    return out;
}

void ConnectionGrid::ShiftEnds(double east, double north, double height) {
    const double by[3] = {east, north, height};
    for (Row& row : rows_)
        for (int c = 0; c < 6; ++c) {
            std::string& e = row.ends[static_cast<std::size_t>(c)];
            if (e.empty()) continue;
            if (const auto v = ShiftedCoordinate(e, by[c % 3])) e = CoordFullText(*v);
        }
    for (int c = 0; c < 3; ++c) offset_[static_cast<std::size_t>(c)] += by[c];
}

const std::string& ConnectionGrid::CommitText(int r, int k) const {
    const Row* row = RowAt(r);
    if (!row || k < 1 || k > kCNote) return kEmptyText;
    if ((row->own & (1u << k)) || row->source == 0) return row->text[k];
    return stored_[static_cast<std::size_t>(row->source)].value[k];
}

const std::string* ConnectionGrid::StoredSwitchRecord(int r) const {
    const Row* row = RowAt(r);
    if (!row || row->source == 0 || (row->own & (1u << kCSwitches))) return nullptr;
    const std::string& rec = stored_[static_cast<std::size_t>(row->source)].value[kCSwitches];
    return rec.empty() ? nullptr : &rec;
}

const StoredGeometry* ConnectionGrid::PristineGeometry(int r) const {
    const Row* row = RowAt(r);
    // The names do not count: a renamed station (a prefix, a corrected spelling) leaves the shot's
    // geometry as it was, and a name that takes another point's coordinates writes the ends.
    if (!row || row->source == 0 || row->endsWritten != 0) return nullptr;
    return &stored_[static_cast<std::size_t>(row->source)].geometry;
}

bool ConnectionGrid::NamedEndWithoutCoordinates(int r, int side) const {
    const Row* row = RowAt(r);
    if (!row || side < 0 || side > 1 || row->text[side == 0 ? kCFrom : kCTo].empty()) return false;
    for (int c = 0; c < 3; ++c)
        if (!row->ends[static_cast<std::size_t>(side * 3 + c)].empty()) return false;
    return true;
}

const StoredGeometry* ConnectionGrid::CommitGeometry(int r) const {
    if (const StoredGeometry* kept = PristineGeometry(r)) return kept;
    static const StoredGeometry kNone;
    if (NamedEndWithoutCoordinates(r, 0) || NamedEndWithoutCoordinates(r, 1)) return &kNone;
    return nullptr;
}

void ConnectionGrid::InsertRows(int r, int count) {
    if (count <= 0) return;
    r = std::clamp(r, 1, RowCount() + 1);
    rows_.insert(rows_.begin() + (r - 1), static_cast<std::size_t>(count), Row{});
}

void ConnectionGrid::RemoveRows(int r1, int r2) {
    if (r1 > r2) std::swap(r1, r2);
    r1 = std::max(r1, 1);
    r2 = std::min(r2, RowCount());
    if (r1 == 1 && r2 == RowCount()) r1 = 2; // row 1 stays
    if (r1 > r2) return;
    rows_.erase(rows_.begin() + (r1 - 1), rows_.begin() + r2);
}

void ConnectionGrid::SetRowCount(int n) {
    n = std::max(n, 1);
    if (n < RowCount())
        rows_.erase(rows_.begin() + n, rows_.end());
    else
        rows_.resize(static_cast<std::size_t>(n));
}

void ConnectionGrid::ClearRow(int r) {
    for (int k = 1; k <= kCoordFields; ++k) SetText(r, k, {});
}

void ConnectionGrid::ClearBlock(int r1, int c1, int r2, int c2) {
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    for (int r = std::max(r1, 1); r <= std::min(r2, RowCount()); ++r)
        for (int c = std::max(c1, 1); c <= std::min(c2, kCoordFields); ++c) SetCell(r, c, {});
}

// ---- points ------------------------------------------------------------------------------------

std::string PointGrid::CellText(int r, int col) const {
    if (r < 1 || r > RowCount()) return {};
    const PointRow& p = rows[static_cast<std::size_t>(r - 1)];
    if (col == 0) return p.name;
    if (col >= 1 && col <= 3) return p.shown[static_cast<std::size_t>(col - 1)];
    if (col == 4) return p.end;
    return {};
}

void PointGrid::SetCoordinate(int r, int col, std::string text, bool typed) {
    if (r < 1 || r > RowCount() || col < 1 || col > 3) return;
    PointRow& p = rows[static_cast<std::size_t>(r - 1)];
    if (typed) p.typed[static_cast<std::size_t>(col - 1)] = true;
    p.full[static_cast<std::size_t>(col - 1)] = text;
    p.shown[static_cast<std::size_t>(col - 1)] = std::move(text);
}

int PointGrid::Find(const std::string& name) const {
    if (!indexValid_) {
        index_.clear();
        index_.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) index_.emplace(rows[i].name, static_cast<int>(i) + 1);
        indexValid_ = true;
    }
    auto it = index_.find(name);
    return it == index_.end() ? 0 : it->second;
}

namespace {
text::NumberReadOptions WholeNumber() {
    text::NumberReadOptions o;
    o.skipInnerBlanks = false;
    return o;
}

struct SortKey {
    bool numeric = false;
    double value = 0;
    std::string text; // folded in the text order
};

SortKey MakeKey(const std::string& name, int mode) {
    SortKey k;
    if (mode == kSortText) {
        k.text = FoldCase(name);
        return k;
    }
    k.numeric = !name.empty() && text::IsNumber(name, WholeNumber());
    if (k.numeric) k.value = text::NumericValue(name, WholeNumber());
    k.text = name;
    return k;
}

// Numbers go before names; numbers by value, names character by character.
bool KeyLess(const SortKey& a, const SortKey& b) {
    if (a.numeric != b.numeric) return a.numeric;
    if (a.numeric && a.value != b.value) return a.value < b.value;
    return a.text < b.text;
}
} // namespace

bool PointNameLess(const std::string& a, const std::string& b, int mode) {
    return KeyLess(MakeKey(a, mode), MakeKey(b, mode));
}

void PointGrid::Sort(int mode) {
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    for (const PointRow& p : rows) keys.push_back(MakeKey(p.name, mode));
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        if (KeyLess(keys[x], keys[y])) return true;
        if (KeyLess(keys[y], keys[x])) return false;
        return rows[x].shown < rows[y].shown;
    });
    std::vector<PointRow> sorted;
    sorted.reserve(rows.size());
    for (int i : order) sorted.push_back(std::move(rows[static_cast<std::size_t>(i)]));
    rows = std::move(sorted);
    Touch();
}

// ---- variants ----------------------------------------------------------------------------------

namespace {
struct TripleHash {
    std::size_t operator()(const std::array<std::string, 3>& t) const {
        std::hash<std::string> h;
        return h(t[0]) ^ (h(t[1]) * 1000003u) ^ (h(t[2]) * 998244353u);
    }
};
} // namespace

std::vector<VariantRow> ListVariants(const ConnectionGrid& grid, const std::string& name,
                                     const std::function<bool(int)>& included) {
    std::vector<VariantRow> out;
    if (name.empty()) return out;
    std::unordered_map<std::array<std::string, 3>, std::size_t, TripleHash> seen;
    const int d = grid.decimals();
    for (int r = 1; r <= grid.RowCount(); ++r) {
        if (included && !included(r)) continue;
        for (int side = 0; side < 2; ++side) {
            if (grid.Text(r, side == 0 ? kCFrom : kCTo) != name) continue;
            std::array<std::string, 3> shown;
            for (int c = 0; c < 3; ++c)
                shown[static_cast<std::size_t>(c)] = grid.End(r, side * 3 + c).empty()
                                                         ? CoordDisplayText(0, d)
                                                         : EndDisplayText(grid.End(r, side * 3 + c), d);
            const std::string end = (side == 0 ? ";+" : ";-") + text::IntText(r);
            auto [it, fresh] = seen.emplace(shown, out.size());
            if (!fresh) {
                out[it->second].ends += end;
                continue;
            }
            out.push_back({name + " (v." + text::IntText(r) + ")", std::move(shown), end});
        }
    }
    return out;
}

std::unordered_map<std::string_view, std::vector<std::pair<int, int>>> EndsByName(const ConnectionGrid& grid) {
    std::unordered_map<std::string_view, std::vector<std::pair<int, int>>> ends;
    ends.reserve(static_cast<std::size_t>(grid.RowCount()) * 2);
    for (int r = 1; r <= grid.RowCount(); ++r) {
        const std::string& from = grid.Text(r, kCFrom);
        const std::string& to = grid.Text(r, kCTo);
        if (!from.empty()) ends[from].push_back({r, 0});
        if (!to.empty()) ends[to].push_back({r, 3});
    }
    return ends;
}

std::optional<std::string> FirstUnlistedName(const ConnectionGrid& grid, const PointGrid& points) {
    for (int r = 1; r <= grid.RowCount(); ++r) {
        for (int k : {kCFrom, kCTo}) {
            const std::string& name = grid.Text(r, k);
            if (!name.empty() && points.Find(name) == 0) return name;
        }
    }
    return std::nullopt;
}

std::optional<std::string> FirstEndBeyondRange(const ConnectionGrid& grid) {
    for (int r = 1; r <= grid.RowCount(); ++r) {
        if (grid.CommitGeometry(r)) continue;
        for (int c = 0; c < 6; ++c)
            if (!CoordWithinRange(grid.End(r, c))) return TrimBlanks(grid.End(r, c));
    }
    return std::nullopt;
}

// ---- load --------------------------------------------------------------------------------------

void LoadCoordinateEditor(const SurveyObject& o, int decimals, int sortMode, const CoordinateLoad& into) {
    // A link string or an empty box reads as 0: the object is then shown relative to its own fixed
    // station.
    const double x0 = NumVal(o.fixx), y0 = NumVal(o.fixy), z0 = NumVal(o.fixz);
    into.connections->Load(o, decimals, x0, y0, z0);
    const int d = into.connections->decimals();

    PointGrid& points = *into.points;
    points.rows.clear();
    const int n = o.shotcount();
    const int L = static_cast<int>(o.shotstatus.size());
    auto included = [&](int k) {
        return k >= 1 && k <= n && k <= L && o.shotstatus[static_cast<std::size_t>(k - 1)] != '0';
    };
    const int stations = static_cast<int>(o.stationuse.size());
    if (stations > 0) {
        std::vector<bool> listed(static_cast<std::size_t>(stations) + 1, false);
        auto add = [&](int station, const std::string& name, double e, double nn, double h, char sign,
                       int k) {
            // A station number outside the occupancy string has no flag: it is not listed.
            if (station < 1 || station > stations || listed[static_cast<std::size_t>(station)]) return;
            listed[static_cast<std::size_t>(station)] = true;
            PointRow p;
            p.name = name;
            p.full = {CoordFullText(e), CoordFullText(nn), CoordFullText(h)};
            p.shown = {CoordDisplayText(e, d), CoordDisplayText(nn, d), CoordDisplayText(h, d)};
            p.end = std::string(1, sign) + text::IntText(k);
            points.rows.push_back(std::move(p));
        };
        for (int k = 1; k <= n; ++k) {
            if (!included(k)) continue;
            const Shot& s = o.shot(k);
            add(s.fromindex, s.shotfrom, s.endx1 + x0, s.endz1 + z0, s.endy1 + y0, '+', k);
            add(s.toindex, s.shotto, s.endx2 + x0, s.endz2 + z0, s.endy2 + y0, '-', k);
        }
        if (!points.rows.empty()) points.Sort(sortMode);
    }
    points.Touch();

    into.variants->clear();
    if (!points.rows.empty() && !points.rows[0].name.empty())
        *into.variants = ListVariants(*into.connections, points.rows[0].name, included);
}

} // namespace vl::entry
