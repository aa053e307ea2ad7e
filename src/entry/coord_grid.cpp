#include "entry/coord_grid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <unordered_set>

#include "core/compute/compute.h"
#include "core/model/survey.h"
#include "core/model/survey_range.h"
#include "core/model/switches.h"
#include "core/model/ties.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "entry/cell_rules.h"
#include "entry/coord_edit.h"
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
    return a.length == shot.shotlength && a.azimuth == shot.shotazimuth &&
           a.inclination == shot.shotinclination;
}
// Shot s of `o` is one the computation left out (it has no place).
bool LeftOut(const SurveyObject& o, int s) {
    return s >= 1 && s <= o.shotcount() && static_cast<std::size_t>(s) <= o.shotstatus.size() &&
           o.shotstatus[static_cast<std::size_t>(s - 1)] == '0';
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
    nextId_ = 1;
    rows_[0].id = NewId();
    choices_.clear();
    loadnumber_ = 0;
    shotcount_ = 0;
    pieces_.clear();
    pieceOfName_.reset();
    joined_.clear();
    tiedEnds_.clear();
    ties_.clear();
}

void ConnectionGrid::Load(const SurveyObject& o, int decimals, double x0, double y0, double z0) {
    decimals_ = std::clamp(decimals, 0, 10);
    const int n = std::max(o.shotcount(), 0);
    // The rows and what is stored are written over where they are: a grid loaded again (the window
    // opened anew, a correction's undo making several commits again) takes no memory afresh.
    stored_.resize(static_cast<std::size_t>(n) + 1);
    stored_[0] = Stored{};
    rows_.resize(static_cast<std::size_t>(std::max(n, 1)));
    nextId_ = 1;
    choices_.clear();
    offset_ = {x0, z0, y0};
    endsShifted_ = false;
    tiedEnds_.clear();
    ties_.clear();
    for (int s = 1; s <= n; ++s) {
        const Shot& shot = o.shot(s);
        Stored& st = stored_[static_cast<std::size_t>(s)];
        for (int k = kCFrom; k <= kCSwitches; ++k) st.value[k] = StoredValueOf(shot, k);
        st.geometry.length = shot.shotlength;
        st.geometry.azimuth = shot.shotazimuth;
        st.geometry.inclination = shot.shotinclination;
        st.ends = EndsOf(shot);
    }
    for (int r = 1; r <= static_cast<int>(rows_.size()); ++r) {
        Row& row = rows_[static_cast<std::size_t>(r - 1)];
        row.id = NewId();
        row.source = r <= n ? r : 0;
        row.own = row.edited = 0;
        row.endsWritten = row.endsTyped = row.endsCarried = 0;
        row.chosen = {};
        row.text[0].clear();
        for (int k = kCFrom; k <= kCSwitches; ++k) {
            if (r > n)
                row.text[k].clear();
            else
                row.text[k] = Shown(k, stored_[static_cast<std::size_t>(r)].value[k]);
        }
        for (int c = 0; c < 6; ++c) {
            std::string& end = row.ends[static_cast<std::size_t>(c)];
            if (r > n) {
                end = CoordFullText(offset_[static_cast<std::size_t>(c % 3)]);
                continue;
            }
            const double v = ComputedEnd(r, c);
            // A station's from-end is mostly the target of the shot before: its text is taken, not
            // made again.
            if (r > 1 && c < 3 && ComputedEnd(r - 1, c + 3) == v)
                end = rows_[static_cast<std::size_t>(r - 2)].ends[static_cast<std::size_t>(c + 3)];
            else
                end = CoordFullText(v);
        }
    }
    loadnumber_ = o.loadnumber;
    shotcount_ = n;
    joined_.clear();
    TakePieces(o);
}

void ConnectionGrid::TakePieces(const SurveyObject& o) {
    pieces_ = ShotPieces(o);
    pieceOfName_.reset();
    fixedName_ = o.fixt;
}

bool ConnectionGrid::LeftOutRow(int r) const {
    const Row* row = RowAt(r);
    return row && row->source >= 1 && row->source < static_cast<int>(pieces_.size()) &&
           pieces_[static_cast<std::size_t>(row->source)] == 0;
}

std::optional<std::string> ConnectionGrid::FirstTypedPointOffItsPiece(const PointGrid& points) const {
    if (std::none_of(points.rows.begin(), points.rows.end(),
                     [](const PointRow& p) { return p.typed[0] || p.typed[1] || p.typed[2]; }))
        return std::nullopt;
    // The first station of each piece the computation places by convention, with its first shot.
    std::unordered_map<std::string_view, int> origins;
    const std::size_t n = std::min(stored_.size(), pieces_.size());
    // The fixed station's piece: the first shot naming it mostly stands near the top, so the shots are
    // read up to it (a map of every name, made at each commit, would cost more than the commit).
    int fixedPiece = 0;
    for (std::size_t s = 1; s < n && fixedPiece == 0 && !fixedName_.empty(); ++s)
        if (pieces_[s] != 0 && (stored_[s].value[kCFrom] == fixedName_ || stored_[s].value[kCTo] == fixedName_))
            fixedPiece = pieces_[s];
    for (std::size_t s = 1; s < n; ++s) {
        const int piece = pieces_[s];
        if (piece != static_cast<int>(s) || piece == fixedPiece ||
            std::find(joined_.begin(), joined_.end(), piece) != joined_.end())
            continue;
        origins.emplace(stored_[s].value[kCFrom], piece);
    }
    if (origins.empty()) return std::nullopt;
    for (const PointRow& p : points.rows) {
        if (!(p.typed[0] || p.typed[1] || p.typed[2])) continue;
        const auto it = origins.find(p.name);
        if (it == origins.end()) continue;
        const std::array<double, 3> place{ComputedEnd(it->second, 0), ComputedEnd(it->second, 1),
                                          ComputedEnd(it->second, 2)};
        if (TypedElsewhere(p, place, decimals_)) return p.name;
    }
    return std::nullopt;
}

bool TypedElsewhere(const PointRow& p, const std::array<double, 3>& place, int decimals) {
    // Within half a unit of the last decimal shown, a coordinate typed as shown is where it stands.
    const double near = 0.5 * std::pow(10.0, -decimals);
    for (int c = 0; c < 3; ++c) {
        if (!p.typed[static_cast<std::size_t>(c)]) continue;
        const std::string& t = p.full[static_cast<std::size_t>(c)];
        if (!CoordWithinRange(t) || std::fabs(CoordValue(t) - place[static_cast<std::size_t>(c)]) > near)
            return true;
    }
    return false;
}

int ConnectionGrid::PieceOfName(const std::string& name) const {
    if (!pieceOfName_) {
        pieceOfName_.emplace();
        const std::size_t n = std::min(stored_.size(), pieces_.size());
        for (std::size_t s = 1; s < n; ++s) {
            if (pieces_[s] == 0) continue;
            for (int k : {kCFrom, kCTo})
                if (!stored_[s].value[k].empty()) pieceOfName_->try_emplace(stored_[s].value[k], pieces_[s]);
        }
    }
    const auto it = pieceOfName_->find(name);
    return it == pieceOfName_->end() ? 0 : it->second;
}

ConnectionGrid::Followed ConnectionGrid::TakeObjectChanges(const SurveyObject& o, PointGrid& points) {
    Followed out;
    if (loadnumber_ == 0 || o.loadnumber != loadnumber_ || o.shotcount() != shotcount_) return out;
    // Names and statuses may have changed elsewhere (a shot-entry commit): the pieces with them.
    TakePieces(o);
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
    // Ties typed since place their pieces where the computation puts them: made again on the object as
    // it now stands, each end moved is the one that shows another place than before.
    if (anyMoved && !tiedEnds_.empty()) {
        const std::vector<std::optional<std::array<double, 6>>> before = tiedEnds_;
        ComputeTies(o);
        for (std::size_t s = 1; s < moved.size() && s < before.size(); ++s) {
            if (!before[s] && !tiedEnds_[s]) continue;
            const std::array<double, 6>& was = before[s] ? *before[s] : stored_[s].ends;
            const std::array<double, 6>& is = tiedEnds_[s] ? *tiedEnds_[s] : stored_[s].ends;
            moved[s] = 0;
            for (int c = 0; c < 6; ++c)
                if (!(was[static_cast<std::size_t>(c)] == is[static_cast<std::size_t>(c)]))
                    moved[s] |= EndBit(c);
        }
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
                row.ends[static_cast<std::size_t>(c)] = CoordFullText(ComputedEnd(row.source, c));
                out.coordinates = true;
            }
    }
    if (!anyMoved) return out;

    // The points: every end of each name, the first one first.
    const auto endsOf = EndsByName(*this);
    const Stations stations(o);
    for (PointRow& p : points.rows) {
        if (p.name.empty() || (p.typed[0] && p.typed[1] && p.typed[2])) continue;
        const auto it = endsOf.find(p.name);
        if (it != endsOf.end() && FollowPoint(p, it->second, stations, &moved)) out.coordinates = true;
    }
    // A choice is held as the choice: it is made on the ends as they now stand, and its point shows it.
    for (const std::string& name : MakeChoicesAgain(o)) {
        out.coordinates = true;
        const int p = points.Find(name);
        const auto it = endsOf.find(name);
        if (p != 0 && it != endsOf.end())
            FollowPoint(points.rows[static_cast<std::size_t>(p - 1)], it->second, stations, nullptr);
    }
    return out;
}

bool ConnectionGrid::FollowPoint(PointRow& p, const std::vector<std::pair<int, int>>& ends,
                                 const Stations& stations, const std::vector<std::uint8_t>* moved) {
    // The point's row shows its first end that holds a value of its own: the coordinates the user did
    // not type follow it where it is the station of a loaded shot, still under the name it was loaded
    // with (a row added since has no end of its own: the point is found further on).
    bool changed = false;
    for (int c = 0; c < 3; ++c) {
        if (p.typed[static_cast<std::size_t>(c)]) continue;
        const auto own = FirstOwnEnd(ends, p.name, c, stations);
        if (!own) continue;
        if (moved && (own->typed || !((*moved)[static_cast<std::size_t>(own->shot)] & EndBit(own->end))))
            continue;
        std::string full, shown;
        if (own->typed) {
            const std::string& t =
                rows_[static_cast<std::size_t>(own->row - 1)].ends[static_cast<std::size_t>(own->end)];
            full = EndFullText(t);
            shown = EndDisplayText(t, decimals_);
        } else {
            const double v = ComputedEnd(own->shot, own->end);
            full = CoordFullText(v);
            shown = CoordDisplayText(v, decimals_);
        }
        if (full == p.full[static_cast<std::size_t>(c)] && shown == p.shown[static_cast<std::size_t>(c)])
            continue;
        p.full[static_cast<std::size_t>(c)] = std::move(full);
        p.shown[static_cast<std::size_t>(c)] = std::move(shown);
        changed = true;
    }
    if (!changed) return false;
    // The ends that carry the point take its coordinates again.
    for (const auto& [er, ebase] : ends) {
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
    return true;
}

std::optional<std::pair<int, int>> ConnectionGrid::Stations::Find(std::string_view name) const {
    if (!map_) {
        map_.emplace();
        const int n = o_.shotcount();
        for (int s = 1; s <= n; ++s) {
            if (LeftOut(o_, s) || static_cast<std::size_t>(s) > o_.shotstatus.size()) continue;
            const Shot& shot = o_.shot(s);
            if (!shot.shotfrom.empty()) map_->try_emplace(shot.shotfrom, s, 0);
            if (!shot.shotto.empty()) map_->try_emplace(shot.shotto, s, 3);
        }
    }
    const auto it = map_->find(name);
    if (it == map_->end()) return std::nullopt;
    return it->second;
}

std::optional<ConnectionGrid::OwnEnd>
ConnectionGrid::FirstOwnEnd(const std::vector<std::pair<int, int>>& ends, const std::string& name, int c,
                            const Stations& stations) const {
    for (const auto& [r, base] : ends) {
        const Row& row = rows_[static_cast<std::size_t>(r - 1)];
        const int e = base + c;
        if (row.endsTyped & EndBit(e)) return OwnEnd{r, row.source, e, true};
        // A shot the computation left out has no place to give.
        if (row.source >= 1 && row.source <= shotcount_ && LeftOutRow(r)) continue;
        if (row.source >= 1 && row.source <= shotcount_ &&
            stored_[static_cast<std::size_t>(row.source)].value[base == 0 ? kCFrom : kCTo] == name)
            return OwnEnd{r, row.source, e, false};
    }
    // Every row naming the station was retyped (D3-D4 into D4-N1): the point is where the object has it.
    if (const auto at = stations.Find(name); at && at->first <= shotcount_)
        return OwnEnd{0, at->first, at->second + c, false};
    return std::nullopt;
}

double ConnectionGrid::ComputedEnd(int shot, int end) const {
    const auto s = static_cast<std::size_t>(shot);
    const std::array<double, 6>& ends =
        s < tiedEnds_.size() && tiedEnds_[s] ? *tiedEnds_[s] : stored_[s].ends;
    return ends[static_cast<std::size_t>(end)] + offset_[static_cast<std::size_t>(end % 3)];
}

void ConnectionGrid::HandedOver(const SurveyObject& o, PointGrid& points) {
    const int n = std::max(o.shotcount(), 0);
    // Which rows held a shot the computation left out: where that changes, the points look again.
    std::vector<bool> wasLeftOut(rows_.size());
    for (int r = 1; r <= RowCount(); ++r) wasLeftOut[static_cast<std::size_t>(r - 1)] = LeftOutRow(r);
    // Row r held shot r and the grid keeps its shots: what is stored is brought up to date where it is.
    bool inPlace = n == shotcount_ && n <= RowCount();
    for (int r = 1; inPlace && r <= n; ++r) inPlace = rows_[static_cast<std::size_t>(r - 1)].source == r;
    std::vector<Stored> next(inPlace ? 0 : static_cast<std::size_t>(n) + 1);
    // Bit c of shown[r - 1]: end c of row r shows its shot's computed end as the object still has it
    // (nobody wrote it since, and the commit left the station where it was), so that its text stands.
    std::vector<std::uint8_t> shown(static_cast<std::size_t>(std::min(n, RowCount())), 0);
    for (int r = 1; r <= n; ++r) {
        Stored& st = inPlace ? stored_[static_cast<std::size_t>(r)] : next[static_cast<std::size_t>(r)];
        std::uint8_t same = 0;
        if (r <= RowCount()) {
            // Mostly the same texts as before: moved, and compared before they are copied.
            const Row& row = rows_[static_cast<std::size_t>(r - 1)];
            if (row.source >= 1 && row.source < static_cast<int>(stored_.size())) {
                if (!inPlace) st = std::move(stored_[static_cast<std::size_t>(row.source)]);
                // An end a tie placed shows no computed end of the object's.
                const bool tied = static_cast<std::size_t>(row.source) < tiedEnds_.size() &&
                                  tiedEnds_[static_cast<std::size_t>(row.source)].has_value();
                if (!endsShifted_ && !tied)
                    same = static_cast<std::uint8_t>(~(row.endsWritten | row.endsTyped | row.endsCarried) &
                                                     0x3Fu);
            }
        }
        const Shot& shot = o.shot(r);
        for (int k = kCFrom; k <= kCSwitches; ++k)
            if (const std::string& now = StoredValueOf(shot, k); st.value[k] != now) st.value[k] = now;
        if (!SameGeometry(st.geometry, shot)) st.geometry = GeometryOf(shot);
        const std::array<double, 6> now = EndsOf(shot);
        for (int c = 0; c < 6; ++c)
            if (!(now[static_cast<std::size_t>(c)] == st.ends[static_cast<std::size_t>(c)]))
                same = static_cast<std::uint8_t>(same & ~EndBit(c));
        st.ends = now;
        if (r <= RowCount()) shown[static_cast<std::size_t>(r - 1)] = same;
    }
    if (!inPlace) stored_ = std::move(next);
    // The ties are committed: the object's computed ends are where they put the pieces.
    tiedEnds_.clear();
    ties_.clear();
    // Row r holds a shot the computation took (the others have no place: their ends stay as given).
    const auto placed = [&](int r) {
        return r >= 1 && r <= n && r <= static_cast<int>(o.shotstatus.size()) && !LeftOut(o, r);
    };
    // Bit c of redone[r - 1]: end c of row r shows another text now.
    std::vector<std::uint8_t> redone(static_cast<std::size_t>(RowCount()), 0);
    // Rows added, removed or named anew may give a point another first end: every point looks again.
    bool all = RowCount() != shotcount_;
    for (int r = 1; r <= RowCount(); ++r) {
        Row& row = rows_[static_cast<std::size_t>(r - 1)];
        const std::uint8_t same = r <= n ? shown[static_cast<std::size_t>(r - 1)] : 0;
        if (row.source != r || (row.edited & ((1u << kCFrom) | (1u << kCTo)))) all = true;
        if (wasLeftOut[static_cast<std::size_t>(r - 1)] != (r <= n && LeftOut(o, r))) all = true;
        row.source = r <= n ? r : 0;
        row.edited = 0;
        row.endsWritten = 0;
        row.endsTyped = 0;
        row.endsCarried = 0;
        row.chosen = {};
        // The ends show where the object has the stations now, as a window opened on it would: the
        // commit derived the shots from the ends typed, and the computation placed the stations. A
        // shot the computation left out has no place: its ends stay as they were given.
        if (!placed(r)) continue;
        for (int c = 0; c < 6; ++c) {
            if (same & EndBit(c)) continue;
            const double v = ComputedEnd(row.source, c);
            // A station's from-end is mostly the target of the row before: its text is taken, not made again.
            const Row* before = r > 1 && c < 3 ? &rows_[static_cast<std::size_t>(r - 2)] : nullptr;
            std::string text = before && placed(r - 1) && ComputedEnd(r - 1, c + 3) == v
                                   ? before->ends[static_cast<std::size_t>(c + 3)]
                                   : CoordFullText(v);
            std::string& end = row.ends[static_cast<std::size_t>(c)];
            if (text == end) continue;
            end = std::move(text);
            redone[static_cast<std::size_t>(r - 1)] |= EndBit(c);
        }
    }
    endsShifted_ = false;
    choices_.clear();
    joined_.clear();
    loadnumber_ = o.loadnumber;
    shotcount_ = n;
    TakePieces(o);
    // No coordinate of a point counts as typed any longer: each point shows its first end, which, the
    // rows now holding the object's shots under their stored names, is the first end that names it.
    bool any = all;
    for (std::size_t i = 0; !any && i < redone.size(); ++i) any = redone[i] != 0;
    std::vector<bool> typed(points.rows.size(), false);
    for (std::size_t i = 0; i < points.rows.size(); ++i) {
        PointRow& p = points.rows[i];
        typed[i] = p.typed[0] || p.typed[1] || p.typed[2];
        any = any || typed[i];
        p.typed = {};
    }
    if (!any) return;
    std::vector<bool> seen(points.rows.size(), false);
    for (int r = 1; r <= RowCount(); ++r) {
        const Row& row = rows_[static_cast<std::size_t>(r - 1)];
        for (int side = 0; side < 2; ++side) {
            const std::string& name = row.text[side == 0 ? kCFrom : kCTo];
            // A shot the computation left out gives its stations no place, as in a window opened afresh.
            if (name.empty() || (r <= n && LeftOut(o, r))) continue;
            const int at = points.Find(name);
            if (at == 0 || seen[static_cast<std::size_t>(at - 1)]) continue;
            seen[static_cast<std::size_t>(at - 1)] = true;
            PointRow& p = points.rows[static_cast<std::size_t>(at - 1)];
            if (!all && !typed[static_cast<std::size_t>(at - 1)] &&
                !((redone[static_cast<std::size_t>(r - 1)] >> (side * 3)) & 7u))
                continue;
            const bool computed = placed(r);
            for (int c = 0; c < 3; ++c) {
                const std::string& end = row.ends[static_cast<std::size_t>(side * 3 + c)];
                p.full[static_cast<std::size_t>(c)] = computed ? end : EndFullText(end);
                p.shown[static_cast<std::size_t>(c)] =
                    computed ? CoordDisplayText(ComputedEnd(r, side * 3 + c), decimals_)
                             : EndDisplayText(end, decimals_);
            }
        }
    }
    // A point only shots left out name has no place.
    for (int r = 1; r <= std::min(n, RowCount()); ++r) {
        if (!LeftOut(o, r)) continue;
        const Row& row = rows_[static_cast<std::size_t>(r - 1)];
        for (int side = 0; side < 2; ++side) {
            const std::string& name = row.text[side == 0 ? kCFrom : kCTo];
            const int at = name.empty() ? 0 : points.Find(name);
            if (at == 0 || seen[static_cast<std::size_t>(at - 1)]) continue;
            PointRow& p = points.rows[static_cast<std::size_t>(at - 1)];
            p.full = {};
            p.shown = {};
        }
    }
}

int ConnectionGrid::ShotOfRow(int r, const SurveyObject& o) const {
    const Row* row = RowAt(r);
    if (!row || loadnumber_ == 0 || o.loadnumber != loadnumber_ || o.shotcount() != shotcount_) return -1;
    return row->source >= 1 && row->source <= shotcount_ ? row->source : 0;
}

ConnectionEdits ConnectionGrid::Edits(const SurveyObject& o, const PointGrid& points) const {
    ConnectionEdits e;
    e.decimals = decimals_;
    e.offset = offset_;
    e.nextId = nextId_;
    e.choices = choices_;
    e.ties = ties_;
    e.sources.reserve(rows_.size());
    e.ids.reserve(rows_.size());
    std::unordered_set<std::string_view> carried;
    for (int r = 1; r <= RowCount(); ++r) {
        const Row& row = rows_[static_cast<std::size_t>(r - 1)];
        const int shot = ShotOfRow(r, o);
        e.sources.push_back(shot >= 0 ? shot : r <= o.shotcount() ? r : 0);
        e.ids.push_back(row.id);
        ConnectionEdits::Row out;
        out.at = static_cast<std::size_t>(r - 1);
        out.written = row.edited;
        for (int k = 1; k <= kCoordFields; ++k)
            if (row.edited & (1u << k)) out.texts.push_back(row.text[k]);
        out.endsWritten = row.endsWritten;
        out.endsTyped = row.endsTyped;
        out.endsCarried = row.endsCarried;
        for (int c = 0; c < 6; ++c) {
            if (row.endsWritten & EndBit(c)) out.ends.push_back(row.ends[static_cast<std::size_t>(c)]);
            if (const std::uint16_t ch = row.chosen[static_cast<std::size_t>(c)])
                out.chosen.emplace_back(c, ch);
        }
        // A shot the computation left out keeps, in the window, the ends it was committed with
        // (HandedOver), which a window opened afresh would not show: they go with the edits.
        if (LeftOut(o, shot) && row.source >= 1 && row.source < static_cast<int>(stored_.size())) {
            const Stored& st = stored_[static_cast<std::size_t>(row.source)];
            for (int c = 0; c < 6; ++c) {
                const std::string& end = row.ends[static_cast<std::size_t>(c)];
                if ((row.endsWritten & EndBit(c)) ||
                    end == CoordFullText(st.ends[static_cast<std::size_t>(c)] +
                                         offset_[static_cast<std::size_t>(c % 3)]))
                    continue;
                out.endsHeld |= EndBit(c);
                out.held.push_back(end);
            }
        }
        for (int side = 0; side < 2; ++side)
            if (row.endsCarried & (7u << (side * 3))) carried.insert(row.text[side == 0 ? kCFrom : kCTo]);
        if (out.written || out.endsWritten || out.endsTyped || out.endsCarried || out.endsHeld ||
            !out.chosen.empty())
            e.rows.push_back(std::move(out));
    }
    for (std::string_view name : carried)
        if (const int p = points.Find(std::string(name)))
            e.points.push_back(points.rows[static_cast<std::size_t>(p - 1)]);
    return e;
}

void ConnectionGrid::LoadEdits(const SurveyObject& o, const ConnectionEdits& edits) {
    Load(o, edits.decimals, edits.offset[0], edits.offset[2], edits.offset[1]);
    // Each row of the edits takes the loaded row of its shot, which is moved rather than copied; where
    // the rows still hold the shots in their order (no row added or removed), they stay where they are.
    const std::size_t count = std::min(edits.sources.size(), edits.ids.size());
    bool inPlace = count != 0 && count == rows_.size();
    for (std::size_t i = 0; inPlace && i < count; ++i) inPlace = edits.sources[i] == static_cast<int>(i) + 1;
    std::vector<Row> rows;
    if (!inPlace) rows.reserve(std::max<std::size_t>(count, 1));
    std::vector<int> uses(rows_.size(), 0); // rows of the edits still to take each loaded row
    for (std::size_t i = 0; !inPlace && i < count; ++i)
        if (edits.sources[i] >= 1 && edits.sources[i] <= shotcount_)
            ++uses[static_cast<std::size_t>(edits.sources[i] - 1)];
    auto written = edits.rows.begin();
    for (std::size_t i = 0; i < count; ++i) {
        const int source = edits.sources[i];
        const bool loaded = source >= 1 && source <= shotcount_;
        Row fresh;
        if (!inPlace && loaded) {
            Row& from = rows_[static_cast<std::size_t>(source - 1)];
            fresh = --uses[static_cast<std::size_t>(source - 1)] == 0 ? std::move(from) : from;
        }
        Row& row = inPlace ? rows_[i] : fresh;
        row.id = edits.ids[i];
        while (written != edits.rows.end() && written->at < i) ++written;
        if (written == edits.rows.end() || written->at != i) {
            if (!inPlace) rows.push_back(std::move(fresh));
            continue;
        }
        const ConnectionEdits::Row& e = *written;
        std::size_t t = 0;
        for (int k = 1; k <= kCoordFields && t < e.texts.size(); ++k)
            if (e.written & (1u << k)) {
                row.text[k] = e.texts[t++];
                row.own = static_cast<std::uint16_t>(row.own | (1u << k));
                row.edited = static_cast<std::uint16_t>(row.edited | (1u << k));
            }
        row.endsWritten = e.endsWritten;
        row.endsTyped = e.endsTyped;
        row.endsCarried = e.endsCarried;
        if (loaded && LeftOut(o, source)) {
            std::size_t h = 0;
            for (int c = 0; c < 6 && h < e.held.size(); ++c)
                if (e.endsHeld & EndBit(c)) row.ends[static_cast<std::size_t>(c)] = e.held[h++];
        }
        std::size_t x = 0;
        for (int c = 0; c < 6 && x < e.ends.size(); ++c)
            if (e.endsWritten & EndBit(c)) row.ends[static_cast<std::size_t>(c)] = e.ends[x++];
        for (const auto& [c, choice] : e.chosen)
            if (c >= 0 && c < 6) row.chosen[static_cast<std::size_t>(c)] = choice;
        if (!inPlace) rows.push_back(std::move(fresh));
    }
    if (!inPlace) {
        if (rows.empty()) {
            rows.emplace_back();
            rows[0].id = edits.nextId;
        }
        rows_ = std::move(rows);
    }
    nextId_ = std::max(edits.nextId, nextId_);
    choices_ = edits.choices;
    // Each tie is made again, as the name typed again makes it, on the pieces of this object: the piece
    // it moves shows its ends where the computation will place it, and the points take their places
    // from there.
    if (!edits.ties.empty()) {
        std::unordered_map<std::uint32_t, int> rowOf;
        for (int r = 1; r <= RowCount(); ++r) rowOf.emplace(rows_[static_cast<std::size_t>(r - 1)].id, r);
        for (const ConnectionEdits::Tie& tie : edits.ties) {
            const auto it = rowOf.find(tie.row);
            if (it == rowOf.end()) continue;
            const Row& row = rows_[static_cast<std::size_t>(it->second - 1)];
            if (row.source < 1 || row.source >= static_cast<int>(pieces_.size())) continue;
            const int mine = pieces_[static_cast<std::size_t>(row.source)], theirs = PieceOfName(tie.name);
            if (mine == 0 || theirs == 0 || mine == theirs) continue;
            PointRow point;
            point.name = tie.name;
            point.typed = tie.typed;
            JoinPieces(mine, theirs, it->second, tie.side, point, nullptr);
        }
        // The names as the rows now hold them, ties and all, placed once by the computation.
        if (!ties_.empty()) PlaceTies(o);
    }
    // The carried ends take the points as this object has them; each choice is made among the
    // variants the ends then give, and what it chose is carried on in turn.
    CarryPoints(o, edits.points);
    MakeChoicesAgain(o);
    CarryPoints(o, edits.points);
}

void ConnectionGrid::CarryPoints(const SurveyObject& o, const std::vector<PointRow>& points) {
    // The names some end carries, with every end of each, in order.
    std::unordered_map<std::string_view, std::vector<std::pair<int, int>>> endsOf;
    for (const Row& row : rows_)
        for (int side = 0; side < 2; ++side)
            if (row.endsCarried & (7u << (side * 3))) endsOf.try_emplace(row.text[side == 0 ? kCFrom : kCTo]);
    if (endsOf.empty()) return;
    for (int r = 1; r <= RowCount(); ++r)
        for (int side = 0; side < 2; ++side) {
            const auto it =
                endsOf.find(rows_[static_cast<std::size_t>(r - 1)].text[side == 0 ? kCFrom : kCTo]);
            if (it != endsOf.end()) it->second.emplace_back(r, side * 3);
        }
    std::unordered_map<std::string_view, const PointRow*> given;
    for (const PointRow& p : points) given.emplace(p.name, &p);
    const Stations stations(o);
    for (const auto& [name, ends] : endsOf) {
        const std::string point(name);
        const auto rec = given.find(name);
        for (int c = 0; c < 3; ++c) {
            std::string value;
            if (const auto own = FirstOwnEnd(ends, point, c, stations)) {
                value = own->typed ? rows_[static_cast<std::size_t>(own->row - 1)]
                                         .ends[static_cast<std::size_t>(own->end)]
                                   : CoordFullText(ComputedEnd(own->shot, own->end));
            } else if (rec != given.end()) {
                value = rec->second->full[static_cast<std::size_t>(c)];
            } else {
                continue;
            }
            for (const auto& [r, base] : ends) {
                Row& row = rows_[static_cast<std::size_t>(r - 1)];
                const int e = base + c;
                if ((row.endsCarried & EndBit(e)) && !(row.endsTyped & EndBit(e)))
                    row.ends[static_cast<std::size_t>(e)] = value;
            }
        }
    }
}

std::uint16_t ConnectionGrid::BeginChoice(const std::string& name, PointChoice kind, int k) {
    // A grid holds as many choices as one bit pattern counts; beyond them a choice stays the numbers
    // it wrote.
    if (choices_.size() >= 0xFFFF) return 0;
    ConnectionChoice choice;
    choice.name = name;
    choice.kind = kind;
    choice.k = kind == PointChoice::kVariant ? k : 0;
    // The ends of a shot the computation left out are no place of the point: the choice leaves them.
    for (int r = 1; r <= RowCount(); ++r)
        for (int side = 0; side < 2; ++side) {
            const Row& row = rows_[static_cast<std::size_t>(r - 1)];
            if (row.text[side == 0 ? kCFrom : kCTo] != name || LeftOutRow(r)) continue;
            ConnectionChoice::End end;
            end.row = row.id;
            end.side = side;
            end.written = static_cast<std::uint8_t>((row.endsWritten >> (side * 3)) & 7u);
            end.typed = static_cast<std::uint8_t>((row.endsTyped >> (side * 3)) & 7u);
            end.carried = static_cast<std::uint8_t>((row.endsCarried >> (side * 3)) & 7u);
            end.chosen = row.chosen[static_cast<std::size_t>(side * 3)];
            for (int c = 0; c < 3; ++c)
                end.text[static_cast<std::size_t>(c)] = row.ends[static_cast<std::size_t>(side * 3 + c)];
            choice.before.push_back(std::move(end));
        }
    if (kind == PointChoice::kVariant) {
        // The variant is the ends at its place.
        const std::vector<VariantRow> variants =
            ListVariants(*this, name, [this](int r) { return !LeftOutRow(r); });
        if (k >= 1 && k <= static_cast<int>(variants.size()))
            for (int r = 1; r <= RowCount(); ++r)
                for (int side = 0; side < 2; ++side)
                    if (Text(r, side == 0 ? kCFrom : kCTo) == name && !LeftOutRow(r) &&
                        VariantPlace(*this, r, side) == variants[static_cast<std::size_t>(k - 1)].shown)
                        choice.place.emplace_back(rows_[static_cast<std::size_t>(r - 1)].id, side);
    }
    choices_.push_back(std::move(choice));
    return static_cast<std::uint16_t>(choices_.size());
}

void ConnectionGrid::MarkChosen(std::uint16_t choice) {
    if (choice == 0 || choice > choices_.size()) return;
    const std::string& name = choices_[choice - 1u].name;
    for (int r = 1; r <= RowCount(); ++r) {
        Row& row = rows_[static_cast<std::size_t>(r - 1)];
        if (LeftOutRow(r)) continue; // the choice wrote nothing there
        for (int side = 0; side < 2; ++side)
            if (row.text[side == 0 ? kCFrom : kCTo] == name)
                for (int c = 0; c < 3; ++c) row.chosen[static_cast<std::size_t>(side * 3 + c)] = choice;
    }
}

std::vector<std::string> ConnectionGrid::MakeChoicesAgain(const SurveyObject& o) {
    std::vector<std::string> names;
    if (choices_.empty()) return names;
    std::unordered_map<std::uint32_t, int> rowOf;
    for (int r = 1; r <= RowCount(); ++r) rowOf.emplace(rows_[static_cast<std::size_t>(r - 1)].id, r);
    const Stations stations(o);
    // made[i]: the coordinates choice i gave each end of its point, by row index * 6 + end.
    std::vector<std::unordered_map<std::size_t, std::string>> made(choices_.size() + 1);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        const auto id = static_cast<std::uint16_t>(i + 1);
        const ConnectionChoice& choice = choices_[i];
        bool holds = false;
        for (const Row& row : rows_)
            for (std::uint16_t ch : row.chosen) holds = holds || ch == id;
        if (!holds) continue;
        // The point's ends as they stood just before the choice, in the object as it now is: a value the
        // user gave as given (or as the earlier choice it came from now makes it), an end carrying the
        // point as the point's own end gives it, any other end as the shot's computed end.
        struct Before {
            int row = 0;
            const ConnectionChoice::End* end = nullptr;
            std::size_t at = 0; // row index * 6 + the side's first end
            std::array<std::string, 3> value;
        };
        std::vector<Before> ends;
        std::unordered_set<int> rows;
        for (const ConnectionChoice::End& b : choice.before) {
            const auto it = rowOf.find(b.row);
            // A shot the computation now leaves out lends no end to the choice, nor takes one from it.
            if (it == rowOf.end() || LeftOutRow(it->second)) continue;
            Before x{it->second,
                     &b,
                     static_cast<std::size_t>(it->second - 1) * 6 + static_cast<std::size_t>(b.side) * 3,
                     {}};
            const Row& row = rows_[static_cast<std::size_t>(x.row - 1)];
            for (int c = 0; c < 3; ++c) {
                std::string& v = x.value[static_cast<std::size_t>(c)];
                if (b.typed & (1u << c)) {
                    const auto& earlier = made[b.chosen <= i ? b.chosen : 0];
                    const auto found = earlier.find(x.at + static_cast<std::size_t>(c));
                    v = found != earlier.end() ? found->second : b.text[static_cast<std::size_t>(c)];
                } else if (!(b.carried & (1u << c)) && row.source >= 1) {
                    v = CoordFullText(ComputedEnd(row.source, b.side * 3 + c));
                }
            }
            rows.insert(x.row);
            ends.push_back(std::move(x));
        }
        for (int c = 0; c < 3; ++c) {
            const auto bit = static_cast<std::uint8_t>(1u << c);
            std::optional<std::string>
                point; // the point's coordinate before the choice, as its first own end gave it
            bool sought = false;
            for (Before& x : ends) {
                if (!(x.end->carried & bit) || (x.end->typed & bit)) continue;
                if (!sought) {
                    sought = true;
                    for (const Before& y : ends) {
                        const Row& row = rows_[static_cast<std::size_t>(y.row - 1)];
                        if (y.end->typed & bit) {
                            point = y.value[static_cast<std::size_t>(c)];
                        } else if (row.source >= 1 && row.source <= shotcount_ &&
                                   stored_[static_cast<std::size_t>(row.source)]
                                           .value[y.end->side == 0 ? kCFrom : kCTo] == choice.name) {
                            point = CoordFullText(ComputedEnd(row.source, y.end->side * 3 + c));
                        } else {
                            continue;
                        }
                        break;
                    }
                    if (!point)
                        if (const auto at = stations.Find(choice.name); at && at->first <= shotcount_)
                            point = CoordFullText(ComputedEnd(at->first, at->second + c));
                }
                x.value[static_cast<std::size_t>(c)] =
                    point ? *point
                          : rows_[static_cast<std::size_t>(x.row - 1)]
                                .ends[static_cast<std::size_t>(x.end->side * 3 + c)];
            }
        }
        // The choice made on those ends: the values each end takes.
        std::vector<std::array<std::string, 3>> now(ends.size());
        for (std::size_t k = 0; k < ends.size(); ++k)
            for (int c = 0; c < 3; ++c) {
                std::string& end = rows_[ends[k].at / 6].ends[ends[k].at % 6 + static_cast<std::size_t>(c)];
                now[k][static_cast<std::size_t>(c)] = std::move(end);
                end = ends[k].value[static_cast<std::size_t>(c)];
            }
        // What the choice gives every end of the point: one value for all, or none (the ends then stand
        // as they did before it).
        std::optional<std::array<std::string, 3>> value;
        const auto included = [&](int r) { return rows.count(r) != 0; };
        if (choice.kind == PointChoice::kVariant) {
            // The place the variant was made of, while its ends still lie together.
            bool apart = false;
            for (const auto& [rid, side] : choice.place) {
                const auto it = rowOf.find(rid);
                if (it == rowOf.end() || !rows.count(it->second) ||
                    Text(it->second, side == 0 ? kCFrom : kCTo) != choice.name)
                    continue;
                const std::array<std::string, 3> at = VariantPlace(*this, it->second, side);
                if (!value) {
                    value = at;
                } else if (at != *value) {
                    apart = true;
                    break;
                }
            }
            if (apart || !value) {
                value.reset();
                if (const auto again = ChosenCoordinates(*this, choice.name, choice.kind, choice.k, included))
                    value = std::array<std::string, 3>{(*again)[0].value_or(""), (*again)[1].value_or(""),
                                                       (*again)[2].value_or("")};
            }
        } else if (const auto mean = ChosenCoordinates(*this, choice.name, choice.kind, 0, included)) {
            value = std::array<std::string, 3>{(*mean)[0].value_or(""), (*mean)[1].value_or(""),
                                               (*mean)[2].value_or("")};
        }
        for (std::size_t k = 0; k < ends.size(); ++k)
            for (int c = 0; c < 3; ++c)
                rows_[ends[k].at / 6].ends[ends[k].at % 6 + static_cast<std::size_t>(c)] =
                    std::move(now[k][static_cast<std::size_t>(c)]);
        // Each end bound to the choice takes its value as the choice wrote it on the ends before it, or,
        // when the choice gives none, stands as before it.
        bool changed = false;
        for (std::size_t k = 0; k < ends.size(); ++k) {
            const Before& x = ends[k];
            Row& row = rows_[x.at / 6];
            for (int c = 0; c < 3; ++c) {
                made[id][x.at + static_cast<std::size_t>(c)] =
                    value ? (*value)[static_cast<std::size_t>(c)] : x.value[static_cast<std::size_t>(c)];
                const int e = x.end->side * 3 + c;
                if (row.chosen[static_cast<std::size_t>(e)] != id) continue;
                const auto bit = EndBit(e);
                const auto set = [&](std::uint8_t& bits, std::uint8_t before) {
                    bits = static_cast<std::uint8_t>((before & (1u << c)) ? bits | bit : bits & ~bit);
                };
                set(row.endsWritten, x.end->written);
                set(row.endsTyped, x.end->typed);
                set(row.endsCarried, x.end->carried);
                std::string was = std::move(row.ends[static_cast<std::size_t>(e)]);
                row.ends[static_cast<std::size_t>(e)] = x.value[static_cast<std::size_t>(c)];
                if (value) WriteEnd(row, e, (*value)[static_cast<std::size_t>(c)], EndWrite::kTyped);
                changed = changed || row.ends[static_cast<std::size_t>(e)] != was;
            }
        }
        if (changed) names.push_back(choice.name);
    }
    return names;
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

bool ConnectionGrid::Chosen(int r, int c) const {
    const Row* row = RowAt(r);
    return row && c >= 0 && c <= 5 && row->chosen[static_cast<std::size_t>(c)] != 0;
}

void ConnectionGrid::SetEnd(int r, int c, std::string text, EndWrite how) {
    if (r < 1 || r > RowCount() || c < 0 || c > 5) return;
    Row& row = rows_[static_cast<std::size_t>(r - 1)];
    row.chosen[static_cast<std::size_t>(c)] = 0; // a value written now is no longer a choice's
    WriteEnd(row, c, std::move(text), how);
}

void ConnectionGrid::WriteEnd(Row& row, int c, std::string text, EndWrite how) {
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

bool ConnectionGrid::CarryPoint(int r, int side, const PointRow& point) {
    const Row* row = RowAt(r);
    if (!row || side < 0 || side > 1) return false;
    const auto sideBits = static_cast<std::uint8_t>(7u << (side * 3));
    const bool noCoordinates = point.full[0].empty() && point.full[1].empty() && point.full[2].empty();
    if (noCoordinates && row->source != 0 &&
        !((row->endsWritten | row->endsTyped | row->endsCarried) & sideBits))
        return false;
    if (row->source >= 1 && row->source < static_cast<int>(pieces_.size()) &&
        !(point.typed[0] && point.typed[1] && point.typed[2])) {
        const int mine = pieces_[static_cast<std::size_t>(row->source)], theirs = PieceOfName(point.name);
        if (mine != 0 && theirs != 0 && mine != theirs) {
            // The end keeps what the user typed into it; one that carried a point goes back to the
            // shot's own and follows no point.
            Row& own = rows_[static_cast<std::size_t>(r - 1)];
            for (int c = side * 3; c < side * 3 + 3; ++c) {
                const auto bit = EndBit(c);
                if (!(own.endsCarried & bit) || (own.endsTyped & bit)) continue;
                own.ends[static_cast<std::size_t>(c)] = CoordFullText(ComputedEnd(own.source, c));
                own.endsCarried = static_cast<std::uint8_t>(own.endsCarried & ~bit);
                own.endsWritten = static_cast<std::uint8_t>(own.endsWritten & ~bit);
                own.chosen[static_cast<std::size_t>(c)] = 0;
            }
            return JoinPieces(mine, theirs, r, side, point, objectSource_ ? objectSource_() : nullptr);
        }
    }
    for (int c = 0; c < 3; ++c)
        SetEnd(r, side * 3 + c, point.full[static_cast<std::size_t>(c)], PointWrite(point.typed, c));
    return false;
}

bool ConnectionGrid::JoinPieces(int mine, int theirs, int r, int side, const PointRow& point,
                                const SurveyObject* o) {
    ties_.push_back({rows_[static_cast<std::size_t>(r - 1)].id, side, point.name, point.typed});
    for (const int piece : {mine, theirs})
        if (std::find(joined_.begin(), joined_.end(), piece) == joined_.end()) joined_.push_back(piece);
    return o != nullptr && PlaceTies(*o);
}

void ConnectionGrid::ComputeTies(const SurveyObject& o) {
    // A copy of the object with the station names as the rows hold them, computed as the commit will
    // compute it: where a tie joins pieces, only the computation knows where it puts them (the walk's
    // order, the misclosure moves, the shift to the fixed station and its last bits). The scratch
    // workspace has no prompter: its computation shows no report.
    Workspace scratch;
    scratch.store.ResizeObjectArrays(std::max(scratch.store.shotcapacity(), o.shotcount()), 1, "");
    SurveyObject& copy = scratch.store.object(1);
    copy = o;
    const int n = std::min(copy.shotcount(), static_cast<int>(stored_.size()) - 1);
    for (const Row& row : rows_) {
        if (row.source < 1 || row.source > n) continue;
        Shot& shot = copy.shot(row.source);
        if (row.own & (1u << kCFrom)) shot.shotfrom = row.text[kCFrom];
        if (row.own & (1u << kCTo)) shot.shotto = row.text[kCTo];
    }
    scratch.store.currentobject = 1;
    ComputeOptions options;
    options.wallPoints = false;
    ComputeObject(scratch, options);
    tiedEnds_.assign(stored_.size(), std::nullopt);
    for (int s = 1; s <= n; ++s)
        if (static_cast<std::size_t>(s) <= copy.shotstatus.size() && !LeftOut(copy, s))
            tiedEnds_[static_cast<std::size_t>(s)] = EndsOf(copy.shot(s));
}

bool ConnectionGrid::PlaceTies(const SurveyObject& o) {
    ComputeTies(o);
    // Every end nobody has written, typed or carried a point into shows where the computation puts its
    // station, as a window opened afresh after the tie was committed shows it: a station's from-end equal
    // to the target of the row before takes that text.
    bool changed = false;
    std::array<std::string, 3> before;
    int beforeShot = 0;
    for (Row& x : rows_) {
        const auto s = static_cast<std::size_t>(x.source);
        if (x.source < 1 || s >= tiedEnds_.size() || !tiedEnds_[s]) {
            beforeShot = 0;
            continue;
        }
        std::array<std::string, 6> fresh;
        for (int c = 0; c < 6; ++c) {
            const double v = ComputedEnd(x.source, c);
            fresh[static_cast<std::size_t>(c)] =
                c < 3 && beforeShot != 0 && ComputedEnd(beforeShot, c + 3) == v
                    ? before[static_cast<std::size_t>(c)]
                    : CoordFullText(v);
        }
        for (int c = 0; c < 6; ++c) {
            std::string& end = x.ends[static_cast<std::size_t>(c)];
            if (((x.endsWritten | x.endsTyped | x.endsCarried) & EndBit(c)) ||
                end == fresh[static_cast<std::size_t>(c)])
                continue;
            end = fresh[static_cast<std::size_t>(c)];
            changed = true;
        }
        for (int c = 0; c < 3; ++c)
            before[static_cast<std::size_t>(c)] = fresh[static_cast<std::size_t>(c + 3)];
        beforeShot = x.source;
    }
    return changed;
}

std::optional<double> ConnectionGrid::UnwrittenEnd(int r, int c) const {
    const Row* row = RowAt(r);
    if (!row || c < 0 || c > 5 || row->source < 1 || row->source >= static_cast<int>(stored_.size()) ||
        ((row->endsWritten | row->endsTyped | row->endsCarried) & EndBit(c)))
        return std::nullopt;
    return stored_[static_cast<std::size_t>(row->source)].ends[static_cast<std::size_t>(c)];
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
    endsShifted_ = true;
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
    for (int i = 0; i < count; ++i) rows_[static_cast<std::size_t>(r - 1 + i)].id = NewId();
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
    if (n < RowCount()) {
        rows_.erase(rows_.begin() + n, rows_.end());
        return;
    }
    const std::size_t was = rows_.size();
    rows_.resize(static_cast<std::size_t>(n));
    for (std::size_t i = was; i < rows_.size(); ++i) rows_[i].id = NewId();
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
    for (int r = 1; r <= grid.RowCount(); ++r) {
        if (included && !included(r)) continue;
        for (int side = 0; side < 2; ++side) {
            if (grid.Text(r, side == 0 ? kCFrom : kCTo) != name) continue;
            std::array<std::string, 3> shown = VariantPlace(grid, r, side);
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

std::array<std::string, 3> VariantPlace(const ConnectionGrid& grid, int r, int side) {
    std::array<std::string, 3> shown;
    const int d = grid.decimals();
    for (int c = 0; c < 3; ++c) {
        const std::string& e = grid.End(r, side * 3 + c);
        shown[static_cast<std::size_t>(c)] = e.empty() ? CoordDisplayText(0, d) : EndDisplayText(e, d);
    }
    return shown;
}

std::unordered_map<std::string_view, std::vector<std::pair<int, int>>>
EndsByName(const ConnectionGrid& grid) {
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

namespace {
// The row whose end named by point p's first end ("+3" the from-end of row 3, "-12" the to-end of row
// 12) holds p's name; 0 when it does not (the grid changed since the point was listed).
int RowNamingAtFirstEnd(const ConnectionGrid& grid, const PointRow& p) {
    if (p.end.size() < 2 || (p.end[0] != '+' && p.end[0] != '-')) return 0;
    int r = 0;
    const auto [rest, ec] = std::from_chars(p.end.data() + 1, p.end.data() + p.end.size(), r);
    if (ec != std::errc() || rest != p.end.data() + p.end.size() || r < 1 || r > grid.RowCount()) return 0;
    return grid.Text(r, p.end[0] == '+' ? kCFrom : kCTo) == p.name ? r : 0;
}
} // namespace

std::optional<std::string> FirstTypedPointWithoutPlace(const ConnectionGrid& grid, const PointGrid& points) {
    if (std::none_of(points.rows.begin(), points.rows.end(),
                     [](const PointRow& p) { return p.typed[0] || p.typed[1] || p.typed[2]; }))
        return std::nullopt;
    // Mostly a point typed is named where its first end says, by a row the computation placed.
    const auto placedAtItsEnd = [&](const PointRow& p) {
        const int r = RowNamingAtFirstEnd(grid, p);
        return r != 0 && !grid.LeftOutRow(r);
    };
    if (std::all_of(points.rows.begin(), points.rows.end(), [&](const PointRow& p) {
            return !(p.typed[0] || p.typed[1] || p.typed[2]) || placedAtItsEnd(p);
        }))
        return std::nullopt;
    std::unordered_set<std::string_view> placed;
    for (int r = 1; r <= grid.RowCount(); ++r) {
        if (grid.LeftOutRow(r)) continue;
        for (int k : {kCFrom, kCTo})
            if (!grid.Text(r, k).empty()) placed.insert(grid.Text(r, k));
    }
    for (const PointRow& p : points.rows)
        if ((p.typed[0] || p.typed[1] || p.typed[2]) && !placed.count(p.name)) return p.name;
    return std::nullopt;
}

namespace {
std::unordered_set<std::string_view> ConnectionNames(const ConnectionGrid& grid) {
    std::unordered_set<std::string_view> named;
    for (int r = 1; r <= grid.RowCount(); ++r)
        for (int k : {kCFrom, kCTo})
            if (!grid.Text(r, k).empty()) named.insert(grid.Text(r, k));
    return named;
}
} // namespace

bool ListsUnnamedPoint(const ConnectionGrid& grid, const PointGrid& points) {
    // Mostly every point is named where its first end says (a look at one cell each); the names of all
    // connections are gathered only when one is not.
    const auto namedAtItsEnd = [&](const PointRow& p) { return RowNamingAtFirstEnd(grid, p) != 0; };
    if (std::all_of(points.rows.begin(), points.rows.end(),
                    [&](const PointRow& p) { return p.name.empty() || namedAtItsEnd(p); }))
        return false;
    const auto named = ConnectionNames(grid);
    return std::any_of(points.rows.begin(), points.rows.end(),
                       [&](const PointRow& p) { return !p.name.empty() && !named.count(p.name); });
}

void DropUnnamedPoints(const ConnectionGrid& grid, PointGrid& points) {
    const auto named = ConnectionNames(grid);
    const auto gone = [&](const PointRow& p) { return !p.name.empty() && !named.count(p.name); };
    points.rows.erase(std::remove_if(points.rows.begin(), points.rows.end(), gone), points.rows.end());
    points.Touch();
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
    }
    // A station only shots the computation left out name has no place: it is listed without
    // coordinates, so that every name of the connections is a point and a commit stays possible.
    {
        std::unordered_set<std::string_view> named;
        for (const PointRow& p : points.rows) named.insert(p.name);
        std::vector<PointRow> unplaced;
        for (int k = 1; k <= n; ++k) {
            if (included(k)) continue;
            const Shot& s = o.shot(k);
            for (int side = 0; side < 2; ++side) {
                const std::string& name = side == 0 ? s.shotfrom : s.shotto;
                if (name.empty() || named.count(name)) continue;
                named.insert(name);
                PointRow p;
                p.name = name;
                p.end = (side == 0 ? "+" : "-") + text::IntText(k);
                unplaced.push_back(std::move(p));
            }
        }
        for (PointRow& p : unplaced) points.rows.push_back(std::move(p));
    }
    if (!points.rows.empty()) points.Sort(sortMode);
    points.Touch();

    into.variants->clear();
    if (!points.rows.empty() && !points.rows[0].name.empty())
        *into.variants = ListVariants(*into.connections, points.rows[0].name, included);
}

} // namespace vl::entry
