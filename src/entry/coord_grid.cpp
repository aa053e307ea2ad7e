#include "entry/coord_grid.h"

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_set>

#include "core/compute/compute.h"
#include "core/compute/coordinate_grid.h"
#include "core/model/survey.h"
#include "core/model/survey_range.h"
#include "core/model/switches.h"
#include "core/model/ties.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "entry/cell_rules.h"
#include "entry/coord_edit.h"
#include "entry/numbering.h"
#include "entry/shot_fields.h"
#include "entry/shot_grid.h"

namespace vl::entry {

const std::string ConnectionGrid::kEmptyText;

namespace {
std::string ZeroSafe(double v) {
    return NumberTextZero(v == 0 ? 0.0 : v);
}
// A point the user typed a coordinate of, or whose ends take its place.
bool Flagged(const PointRow& p) {
    return p.typed != std::array<bool, 3>{} || p.follows != std::array<bool, 3>{};
}
} // namespace

std::string CoordDisplayText(double v, int decimals) {
    return ZeroSafe(text::RoundHalfEven(v, std::clamp(decimals, 0, 10)));
}

std::string CoordFullText(double v) {
    return ZeroSafe(v);
}

bool FullTextHolds(const std::string& text, double v) {
    // The full text is the plain number ("0" before a point, and no "-0", being all it adds).
    return text::PlainNumberHolds(text, v);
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

namespace {
bool SameAs(const std::string& typed, const std::string& held) {
    const bool a = CoordWithinRange(typed), b = CoordWithinRange(held);
    if (!a || !b) return !a && !b && TrimBlanks(typed) == TrimBlanks(held);
    // A cell that holds nothing has no value: a number typed there gives it one.
    if (TrimBlanks(held).empty()) return TrimBlanks(typed).empty();
    // The number typed against the number held, never rounded: a digit beyond those shown is an
    // edit, however small.
    return CoordValue(typed) == CoordValue(held);
}
} // namespace

bool SameCoordinate(const std::string& typed, const std::string& shown, const std::string& full) {
    // The point's full value counts only where there is one: a cell showing nothing holds no value.
    return SameAs(typed, shown) ||
           (!TrimBlanks(shown).empty() && !TrimBlanks(full).empty() && SameAs(typed, full));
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
// The computed ends of a shot in the order of the window's end columns.
std::array<double, 6> EndsOf(const Shot& shot) {
    return {shot.endx1, shot.endz1, shot.endy1, shot.endx2, shot.endz2, shot.endy2};
}
constexpr std::uint8_t EndBit(int c) {
    return static_cast<std::uint8_t>(1u << c);
}
constexpr std::uint8_t SideBits(int side) {
    return static_cast<std::uint8_t>(7u << (side * 3));
}
constexpr int NameField(int side) {
    return side == 0 ? kCFrom : kCTo;
}
// The object's own values, all but its shots: what a computation of its shots reads besides them.
std::shared_ptr<const SurveyObject> HeaderOf(const SurveyObject& o) {
    auto h = std::make_shared<SurveyObject>();
    CopyObjectValues(o, *h);
    return h;
}
} // namespace

std::string ConnectionGrid::Shown(int k, const std::string& value) const {
    if (k == kCSwitches) return DecodeSwitchRecord(value);
    return IsCoordDimension(k) ? DisplayText(ShotFieldOfCoord(k), value, decimals_) : value;
}

void ConnectionGrid::Clear() {
    stored_.assign(1, Stored{});
    aside_.reset();
    spareShots_ = {};
    rows_.clear();
    rows_.resize(1);
    nextId_ = 1;
    rows_[0].id = NewId();
    choices_.clear();
    loadnumber_ = 0;
    shotcount_ = 0;
    header_.reset();
    fixed_.clear();
    Changed(true);
}

bool ConnectionGrid::TakeStored(const SurveyObject& o, bool* computedFrom, std::optional<std::vector<int>>* moved) {
    const int n = std::max(o.shotcount(), 0);
    // Mostly the object is as the grid last took it (a commit's own computation, a window following
    // an object nobody changed): then nothing the ends are resolved from changes.
    bool changed = stored_.size() != static_cast<std::size_t>(n) + 1;
    bool beyondEnds = changed; // anything but the ends, lengths, angles and texts besides the stations
    std::vector<int> movedShots;
    stored_.resize(static_cast<std::size_t>(n) + 1);
    stored_[0] = Stored{};
    const std::vector<int> pieces = ShotPieces(o);
    const auto take = [&changed](auto& to, const auto& from) {
        if (to == from) return false;
        to = from;
        changed = true;
        return true;
    };
    for (int s = 1; s <= n; ++s) {
        const Shot& shot = o.shot(s);
        Stored& st = stored_[static_cast<std::size_t>(s)];
        for (int k = kCFrom; k <= kCSwitches; ++k)
            if (take(st.value[k], StoredValueOf(shot, k)) && (k == kCFrom || k == kCTo)) beyondEnds = true;
        take(st.geometry.length, shot.shotlength);
        take(st.geometry.azimuth, shot.shotazimuth);
        take(st.geometry.inclination, shot.shotinclination);
        if (take(st.ends, EndsOf(shot))) movedShots.push_back(s);
        const bool placed = static_cast<std::size_t>(s) <= o.shotstatus.size() && o.shotstatus[static_cast<std::size_t>(s - 1)] != '0';
        if (take(st.placed, placed)) beyondEnds = true;
        if (take(st.piece, static_cast<std::size_t>(s) < pieces.size() ? pieces[static_cast<std::size_t>(s)] : 0)) beyondEnds = true;
    }
    const bool shots = changed;
    bool values = !header_;
    if (!header_ || !SameObjectValues(*header_, o)) {
        values = values || ComputationValuesOf(*header_) != ComputationValuesOf(o);
        header_ = HeaderOf(o);
        changed = true;
    }
    if (computedFrom) *computedFrom = shots || values;
    if (moved) {
        if (beyondEnds || values)
            moved->reset();
        else
            *moved = std::move(movedShots);
    }
    if (!changed) return false;
    stationsOf_.reset();
    objectFixedPiece_ = -2;
    for (int s = 1; s <= n && objectFixedPiece_ == -2; ++s)
        if (stored_[static_cast<std::size_t>(s)].placed && !o.fixt.empty() &&
            (o.shot(s).shotfrom == o.fixt || o.shot(s).shotto == o.fixt))
            objectFixedPiece_ = stored_[static_cast<std::size_t>(s)].piece;
    return true;
}

void ConnectionGrid::Load(const SurveyObject& o, int decimals, double x0, double y0, double z0) {
    DropAside();
    decimals_ = std::clamp(decimals, 0, 10);
    const int n = std::max(o.shotcount(), 0);
    TakeStored(o);
    fixed_ = o.fixt;
    // The rows are written over where they are: a grid loaded again (the window opened anew, a
    // correction's undo making several commits again) takes no memory afresh.
    rows_.resize(static_cast<std::size_t>(std::max(n, 1)));
    nextId_ = 1;
    choices_.clear();
    offset_ = {x0, z0, y0};
    for (int r = 1; r <= static_cast<int>(rows_.size()); ++r) {
        Row& row = rows_[static_cast<std::size_t>(r - 1)];
        row.id = NewId();
        row.source = r <= n ? r : 0;
        row.own = row.edited = 0;
        row.endsTyped = 0;
        row.chosen = {};
        for (std::string& t : row.typed) t.clear();
        row.text[0].clear();
        for (int k = kCFrom; k <= kCSwitches; ++k) {
            if (r > n)
                row.text[k].clear();
            else
                row.text[k] = Shown(k, stored_[static_cast<std::size_t>(r)].value[k]);
        }
    }
    loadnumber_ = o.loadnumber;
    shotcount_ = n;
    prefixes_.clear();
    // What the rows were resolved to stays as a cache: an end whose value is the one resolved before
    // keeps its text (a grid loaded again on the object, as a correction's undo does for every commit
    // it makes again, writes no number out afresh).
    Changed(true);
}

std::string ConnectionGrid::Prefixed(const std::string& name) const {
    std::string n = name;
    for (const std::string& p : prefixes_)
        if (!n.empty()) n = StationNameAsFiled(p + n);
    return n;
}

void ConnectionGrid::Attach(PointGrid* points) {
    DropAside();
    points_ = points;
    Changed(false);
}

void ConnectionGrid::SetFixedStation(const std::string& name) {
    DropAside();
    std::string filed = StationNameAsFiled(name);
    if (filed == fixed_) return;
    fixed_ = std::move(filed);
    Changed(false);
}

ConnectionGrid::Followed ConnectionGrid::TakeObjectChanges(const SurveyObject& o) {
    Followed out;
    if (loadnumber_ == 0 || o.loadnumber != loadnumber_ || o.shotcount() != shotcount_) return out;
    for (Row& row : rows_) {
        if (row.source <= 0 || row.source > shotcount_) continue;
        const Stored& st = stored_[static_cast<std::size_t>(row.source)];
        const Shot& shot = o.shot(row.source);
        for (int k = kCFrom; k <= kCSwitches; ++k) {
            const std::string& now = StoredValueOf(shot, k);
            const auto bit = static_cast<std::uint16_t>(1u << k);
            // Written since: the user's text wins, and the cell shows it still.
            if (now == st.value[k] || (row.edited & bit)) continue;
            row.own = static_cast<std::uint16_t>(row.own & ~bit);
            std::string text = Shown(k, now);
            if (text != row.text[k]) {
                out.cells = true;
                if (k == kCFrom || k == kCTo) textsDirty_ = true;
            }
            row.text[k] = std::move(text);
        }
    }
    // The path's unsaved mark that a commit sets, and the like, change nothing the computation reads:
    // no end moves, and what was computed aside from the grid stands.
    bool computedFrom = false;
    if (TakeStored(o, &computedFrom) && computedFrom) Changed(false);
    out.coordinates = ResolveCounting() != 0;
    return out;
}

void ConnectionGrid::HandedOver(const SurveyObject& o) {
    const int n = std::max(o.shotcount(), 0);
    // Whether the grid held names, rows or choices of the user's: then every end is resolved again.
    // Mostly it held a few values typed, and the rows are the object's shots under its names.
    bool names = RowCount() != n || !choices_.empty() || !prefixes_.empty() || fixed_ != o.fixt;
    std::vector<int> given; // rows holding values typed into their ends
    for (int r = 1; r <= RowCount(); ++r) {
        Row& row = rows_[static_cast<std::size_t>(r - 1)];
        names = names || row.source != r || row.edited != 0;
        if (row.endsTyped != 0 || row.chosen != decltype(row.chosen){}) given.push_back(r);
        row.source = r <= n ? r : 0;
        row.edited = 0;
        row.endsTyped = 0;
        row.chosen = {};
        for (std::string& t : row.typed) t.clear();
    }
    choices_.clear();
    prefixes_.clear();
    std::optional<std::vector<int>> moved;
    const bool stored = TakeStored(o, nullptr, &moved);
    fixed_ = o.fixt;
    loadnumber_ = o.loadnumber;
    shotcount_ = n;
    // Nothing the user typed is pending any longer: every point shows where the object has it.
    // A coordinate typed showed as typed; it now shows as any other, rounded to the decimals.
    std::vector<std::string> typed;
    if (points_)
        for (PointRow& p : points_->rows) {
            if (!Flagged(p)) continue;
            typed.push_back(p.name);
            for (std::size_t c = 0; c < 3; ++c)
                if (p.typed[c]) p.shown[c] = EndDisplayText(p.full[c], decimals_);
            p.typed = p.follows = {};
        }
    // Where the names are the object's own and stay so, and the commit moved ends alone, an end
    // depends on its own row only: the rows that held a value given or whose shot moved are resolved
    // again, with the points they name.
    // (Where most rows are to be resolved again, all of them are: that is quicker than by the row.)
    const bool rowsAlone = !names && moved && namesOwn_ && !textsDirty_ && !namesDirty_ &&
                           (given.size() + moved->size() + typed.size()) * 8 < rows_.size();
    if (!rowsAlone) {
        if (names || stored || !given.empty() || !typed.empty()) Changed(false);
    } else {
        for (const std::vector<int>* rows : {&given, &*moved})
            for (const int r : *rows) {
                if (r < 1 || r > RowCount()) continue;
                const Row& row = rows_[static_cast<std::size_t>(r - 1)];
                pendingRows_.push_back(r);
                for (int side = 0; side < 2; ++side)
                    if (!NameAt(row, side).empty()) pendingNames_.push_back(NameAt(row, side));
            }
        for (const std::string& name : typed) ChangedPoint(name);
    }
    Resolve();
    DropAside();
}

void ConnectionGrid::KeepAside(ComputedAside&& aside) const {
    aside_ = std::move(aside);
    FlaggedPoints(asidePoints_);
}

ComputedAside* ConnectionGrid::Aside() const {
    // The points grid's rows are the window's to write: a point typed anew since is seen here.
    if (!aside_) return nullptr;
    FlaggedPoints(flaggedNow_);
    return flaggedNow_ == asidePoints_ ? &*aside_ : nullptr;
}

void ConnectionGrid::FlaggedPoints(std::string& out) const {
    out.clear(); // its memory is kept for the next time
    if (!points_) return;
    const auto put = [&out](const void* bytes, std::size_t n) { out.append(static_cast<const char*>(bytes), n); };
    const auto text = [&](const std::string& t) {
        const std::size_t n = t.size();
        put(&n, sizeof n);
        out += t;
    };
    for (std::size_t i = 0; i < points_->rows.size(); ++i) {
        const PointRow& p = points_->rows[i];
        if (!Flagged(p)) continue;
        put(&i, sizeof i);
        for (int c = 0; c < 3; ++c)
            out += static_cast<char>((p.typed[static_cast<std::size_t>(c)] ? 1 : 0) |
                                     (p.follows[static_cast<std::size_t>(c)] ? 2 : 0));
        text(p.name);
        for (const std::string& f : p.full) text(f);
    }
}

void ConnectionGrid::DropAside() const {
    if (!aside_) return;
    if (aside_->object.shots.size() > spareShots_.size()) spareShots_.swap(aside_->object.shots);
    aside_.reset();
}

int ConnectionGrid::ShotOfRow(int r, const SurveyObject& o) const {
    const Row* row = RowAt(r);
    if (!row || loadnumber_ == 0 || o.loadnumber != loadnumber_ || o.shotcount() != shotcount_) return -1;
    return row->source >= 1 && row->source <= shotcount_ ? row->source : 0;
}

ConnectionEdits ConnectionGrid::Edits(const SurveyObject& o) const {
    ConnectionEdits e;
    e.decimals = decimals_;
    e.offset = offset_;
    e.nextId = nextId_;
    e.choices = choices_;
    e.prefixes = prefixes_;
    e.sources.reserve(rows_.size());
    e.ids.reserve(rows_.size());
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
        out.endsTyped = row.endsTyped;
        for (int c = 0; c < 6; ++c) {
            if (row.endsTyped & EndBit(c)) out.typed.push_back(row.typed[static_cast<std::size_t>(c)]);
            if (const std::uint16_t ch = row.chosen[static_cast<std::size_t>(c)]) out.chosen.emplace_back(c, ch);
        }
        if (out.written || out.endsTyped || !out.chosen.empty()) e.rows.push_back(std::move(out));
    }
    if (points_)
        for (const PointRow& p : points_->rows)
            if (Flagged(p)) e.points.push_back(p);
    return e;
}

void ConnectionGrid::LoadEdits(const SurveyObject& o, const ConnectionEdits& edits, PointGrid& points) {
    DropAside();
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
        if (!loaded) row.source = 0;
        while (written != edits.rows.end() && written->at < i) ++written;
        if (written != edits.rows.end() && written->at == i) {
            const ConnectionEdits::Row& e = *written;
            std::size_t t = 0;
            for (int k = 1; k <= kCoordFields && t < e.texts.size(); ++k)
                if (e.written & (1u << k)) {
                    row.text[k] = e.texts[t++];
                    row.own = static_cast<std::uint16_t>(row.own | (1u << k));
                    row.edited = static_cast<std::uint16_t>(row.edited | (1u << k));
                }
            row.endsTyped = e.endsTyped;
            std::size_t x = 0;
            for (int c = 0; c < 6 && x < e.typed.size(); ++c)
                if (e.endsTyped & EndBit(c)) row.typed[static_cast<std::size_t>(c)] = e.typed[x++];
            for (const auto& [c, choice] : e.chosen)
                if (c >= 0 && c < 6) row.chosen[static_cast<std::size_t>(c)] = choice;
        }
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
    prefixes_ = edits.prefixes;
    points.rows = edits.points;
    points.Touch();
    Attach(&points);
}

// ---- cells -------------------------------------------------------------------------------------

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
    DropAside();
    if (r < 1 || r > RowCount() || k < 1 || k > kCoordFields) return;
    Row& row = rows_[static_cast<std::size_t>(r - 1)];
    if (row.text[k] == text) return;
    if (k == kCFrom || k == kCTo) {
        // Another station at the end: what the user gave the end belonged to the one named before.
        // A name only tidied (a blank dropped) names the same station.
        if (StationNameAsFiled(row.text[k]) != StationNameAsFiled(text)) {
            const int side = k == kCFrom ? 0 : 1;
            row.endsTyped = static_cast<std::uint8_t>(row.endsTyped & ~SideBits(side));
            for (int c = side * 3; c < side * 3 + 3; ++c) {
                row.typed[static_cast<std::size_t>(c)].clear();
                row.chosen[static_cast<std::size_t>(c)] = 0;
            }
        }
        Changed(true);
    }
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
    DropAside();
    if (const int k = map.FieldOfColumn(col)) SetText(r, k, std::move(text));
}

void ConnectionGrid::PrefixNames(const std::string& prefix) {
    DropAside();
    // A prefixed name is taken as the project file gives it back ("_" as a blank, trimmed).
    for (Row& row : rows_)
        for (int k : {kCFrom, kCTo}) {
            if (row.text[k].empty()) continue;
            row.text[k] = StationNameAsFiled(prefix + row.text[k]);
            row.own = static_cast<std::uint16_t>(row.own | (1u << k));
            row.edited = static_cast<std::uint16_t>(row.edited | (1u << k));
        }
    for (ConnectionChoice& choice : choices_)
        if (!choice.name.empty()) choice.name = StationNameAsFiled(prefix + choice.name);
    prefixes_.push_back(prefix);
    stationsOf_.reset();
    Changed(true);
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

void ConnectionGrid::InsertRows(int r, int count) {
    DropAside();
    if (count <= 0) return;
    r = std::clamp(r, 1, RowCount() + 1);
    rows_.insert(rows_.begin() + (r - 1), static_cast<std::size_t>(count), Row{});
    for (int i = 0; i < count; ++i) rows_[static_cast<std::size_t>(r - 1 + i)].id = NewId();
    Changed(true);
}

void ConnectionGrid::RemoveRows(int r1, int r2) {
    DropAside();
    if (r1 > r2) std::swap(r1, r2);
    r1 = std::max(r1, 1);
    r2 = std::min(r2, RowCount());
    if (r1 == 1 && r2 == RowCount()) r1 = 2; // row 1 stays
    if (r1 > r2) return;
    rows_.erase(rows_.begin() + (r1 - 1), rows_.begin() + r2);
    Changed(true);
}

void ConnectionGrid::SetRowCount(int n) {
    DropAside();
    n = std::max(n, 1);
    if (n == RowCount()) return;
    Changed(true);
    if (n < RowCount()) {
        rows_.erase(rows_.begin() + n, rows_.end());
        return;
    }
    const std::size_t was = rows_.size();
    rows_.resize(static_cast<std::size_t>(n));
    for (std::size_t i = was; i < rows_.size(); ++i) rows_[i].id = NewId();
}

void ConnectionGrid::ClearRow(int r) {
    DropAside();
    for (int k = 1; k <= kCoordFields; ++k) SetText(r, k, {});
}

void ConnectionGrid::ClearBlock(int r1, int c1, int r2, int c2) {
    DropAside();
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    for (int r = std::max(r1, 1); r <= std::min(r2, RowCount()); ++r)
        for (int c = std::max(c1, 1); c <= std::min(c2, kCoordFields); ++c) SetCell(r, c, {});
}

// ---- ends --------------------------------------------------------------------------------------

const std::string& ConnectionGrid::End(int r, int c) const {
    if (r < 1 || r > RowCount() || c < 0 || c > 5) return kEmptyText;
    Resolve();
    return EndText(resolved_[static_cast<std::size_t>(r - 1)], c);
}

std::string& ConnectionGrid::EndText(Resolved& res, int e) {
    const auto bit = EndBit(e);
    std::string& text = res.ends[static_cast<std::size_t>(e)];
    if (res.stale & bit) {
        res.stale = static_cast<std::uint8_t>(res.stale & ~bit);
        // Most ends a commit moves move by a last bit: their texts stay.
        if (!FullTextHolds(text, res.value[static_cast<std::size_t>(e)])) text = CoordFullText(res.value[static_cast<std::size_t>(e)]);
    }
    return text;
}

void ConnectionGrid::SetEnd(int r, int c, std::string text) {
    DropAside();
    if (r < 1 || r > RowCount() || c < 0 || c > 5) return;
    Row& row = rows_[static_cast<std::size_t>(r - 1)];
    const bool typedAlready = row.endsTyped & EndBit(c);
    // A value the end shows already is no edit (unless it stands there as typed, which it then stays).
    if (!typedAlready && SameCoordinate(text, End(r, c))) return;
    if (typedAlready && row.typed[static_cast<std::size_t>(c)] == text) return;
    row.endsTyped |= EndBit(c);
    row.typed[static_cast<std::size_t>(c)] = std::move(text);
    row.chosen[static_cast<std::size_t>(c)] = 0;
    ChangedRow(r, NameAt(row, c / 3));
    ChangedPoint(NameAt(row, c / 3));
}

bool ConnectionGrid::Given(int r, int c) const {
    return c >= 0 && c <= 5 && (GivenEnds(r) & EndBit(c));
}

std::uint8_t ConnectionGrid::GivenEnds(int r) const {
    if (r < 1 || r > RowCount()) return 0;
    Resolve();
    return resolved_[static_cast<std::size_t>(r - 1)].given;
}

EndSource ConnectionGrid::Source(int r, int c) const {
    if (r < 1 || r > RowCount() || c < 0 || c > 5) return EndSource::kEmpty;
    Resolve();
    return resolved_[static_cast<std::size_t>(r - 1)].source[static_cast<std::size_t>(c)];
}

bool ConnectionGrid::Chosen(int r, int c) const {
    const Row* row = RowAt(r);
    return row && c >= 0 && c <= 5 && row->chosen[static_cast<std::size_t>(c)] != 0;
}

void ConnectionGrid::PointTyped(const std::string& name, const std::array<bool, 3>& which) {
    DropAside();
    if (name.empty()) return;
    // The rows naming the point: from the ends of each name while they are current.
    std::vector<int> rows;
    if (!textsDirty_) {
        if (const NameEnds* ends = EndsOfName(name))
            for (const auto& [r, side] : ends->ends) rows.push_back(r);
    } else {
        for (int r = 1; r <= RowCount(); ++r)
            if (NameAt(rows_[static_cast<std::size_t>(r - 1)], 0) == name || NameAt(rows_[static_cast<std::size_t>(r - 1)], 1) == name)
                rows.push_back(r);
    }
    bool renamed = false;
    for (const int r : rows) {
        Row& row = rows_[static_cast<std::size_t>(r - 1)];
        for (int side = 0; side < 2; ++side) {
            if (NameAt(row, side) != name) continue;
            if (static_cast<std::size_t>(r) <= resolved_.size() && (resolved_[static_cast<std::size_t>(r - 1)].renamed & (1u << side)))
                renamed = true;
            for (int c = 0; c < 3; ++c) {
                if (!which[static_cast<std::size_t>(c)]) continue;
                const int e = side * 3 + c;
                row.endsTyped = static_cast<std::uint8_t>(row.endsTyped & ~EndBit(e));
                row.typed[static_cast<std::size_t>(e)].clear();
                row.chosen[static_cast<std::size_t>(e)] = 0;
            }
        }
    }
    // A point typed whole lends its place to a name retyped anywhere: where a row names it anew, the
    // computation of the names may differ. Otherwise only its rows and the point itself change.
    if (renamed || textsDirty_ || namesDirty_) {
        Changed(false);
        return;
    }
    ChangedPoint(name);
}

void ConnectionGrid::ChangedPoint(const std::string& name) {
    DropAside();
    if (textsDirty_ || namesDirty_) {
        valuesDirty_ = true;
        return;
    }
    pendingNames_.push_back(name);
    pendingRows_.push_back(0);
    if (const NameEnds* ends = EndsOfName(name))
        for (const auto& [r, side] : ends->ends) pendingRows_.push_back(r);
}

bool ConnectionGrid::Gives(const Row& row, int side) {
    if (row.endsTyped & SideBits(side)) return true;
    for (int c = side * 3; c < side * 3 + 3; ++c)
        if (row.chosen[static_cast<std::size_t>(c)] != 0) return true;
    return false;
}

bool ConnectionGrid::DropGiven(const std::string& name) {
    DropAside();
    bool held = false;
    for (const Row& row : rows_)
        for (int side = 0; side < 2 && !held; ++side) held = NameAt(row, side) == name && Gives(row, side);
    PointTyped(name, {true, true, true});
    if (points_)
        if (const int p = points_->Find(name)) {
            PointRow& pt = points_->rows[static_cast<std::size_t>(p - 1)];
            held = held || Flagged(pt);
            pt.typed = pt.follows = {};
        }
    return held;
}

std::vector<std::string> ConnectionGrid::GivenPoints() const {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    const auto add = [&](const std::string& name) {
        if (!name.empty() && seen.insert(name).second) out.push_back(name);
    };
    for (const Row& row : rows_)
        for (int side = 0; side < 2; ++side)
            if (Gives(row, side)) add(NameAt(row, side));
    if (points_)
        for (const PointRow& p : points_->rows)
            if (Flagged(p)) add(p.name);
    return out;
}

void ConnectionGrid::PointsChanged() {
    DropAside();
    Changed(false);
}

bool ConnectionGrid::LeftOutRow(int r) const {
    if (r < 1 || r > RowCount()) return false;
    Resolve();
    return resolved_[static_cast<std::size_t>(r - 1)].leftOut;
}

void ConnectionGrid::ShiftEnds(double east, double north, double height, bool typed) {
    DropAside();
    const double by[3] = {east, north, height};
    const auto shift = [typed](std::string& t, double d) {
        if (t.empty() || !typed) return;
        if (const auto v = ShiftedCoordinate(t, d)) t = CoordFullText(*v);
    };
    for (Row& row : rows_)
        for (int c = 0; c < 6; ++c)
            if (row.endsTyped & EndBit(c)) shift(row.typed[static_cast<std::size_t>(c)], by[c % 3]);
    for (ConnectionChoice& choice : choices_)
        for (ConnectionChoice::End& b : choice.before)
            for (int c = 0; c < 3; ++c)
                if (b.given & (1u << c)) shift(b.text[static_cast<std::size_t>(c)], by[c]);
    if (points_ && typed)
        for (PointRow& p : points_->rows)
            for (int c = 0; c < 3; ++c) {
                if (!p.typed[static_cast<std::size_t>(c)]) continue;
                std::string& full = p.full[static_cast<std::size_t>(c)];
                if (full.empty()) full = p.shown[static_cast<std::size_t>(c)];
                const auto v = ShiftedCoordinate(full, by[c]);
                if (!v) continue;
                full = CoordFullText(*v);
                p.shown[static_cast<std::size_t>(c)] = CoordDisplayText(*v, decimals_);
            }
    for (int c = 0; c < 3; ++c) offset_[static_cast<std::size_t>(c)] += by[c];
    valuesDirty_ = true;
}

std::uint16_t ConnectionGrid::Choose(const std::string& name, PointChoice kind, int k) {
    DropAside();
    // A grid holds as many choices as one bit pattern counts; beyond them a choice is refused.
    if (choices_.size() >= 0xFFFF || name.empty()) return 0;
    if (!ChosenCoordinates(*this, name, kind, k)) return 0;
    Resolve();
    ConnectionChoice choice;
    choice.name = name;
    choice.kind = kind;
    choice.k = kind == PointChoice::kVariant ? k : 0;
    // The ends of a shot the computation leaves out are no place of the point: the choice leaves them.
    std::vector<std::pair<int, int>> ends;
    for (int r = 1; r <= RowCount(); ++r)
        for (int side = 0; side < 2; ++side) {
            const Row& row = rows_[static_cast<std::size_t>(r - 1)];
            Resolved& res = resolved_[static_cast<std::size_t>(r - 1)];
            if (NameAt(row, side) != name || res.leftOut) continue;
            ConnectionChoice::End end;
            end.row = row.id;
            end.side = side;
            end.given = static_cast<std::uint8_t>((res.given >> (side * 3)) & 7u);
            end.chosen = row.chosen[static_cast<std::size_t>(side * 3)];
            for (int c = 0; c < 3; ++c)
                end.text[static_cast<std::size_t>(c)] = EndText(res, side * 3 + c);
            choice.before.push_back(std::move(end));
            ends.emplace_back(r, side);
        }
    if (kind == PointChoice::kVariant) {
        // The variant is the ends at its place.
        const std::vector<VariantRow> variants = ListVariants(*this, name);
        if (k >= 1 && k <= static_cast<int>(variants.size()))
            for (const auto& [r, side] : ends)
                if (VariantPlace(*this, r, side) == variants[static_cast<std::size_t>(k - 1)].shown)
                    choice.place.emplace_back(rows_[static_cast<std::size_t>(r - 1)].id, side);
    }
    choices_.push_back(std::move(choice));
    const auto id = static_cast<std::uint16_t>(choices_.size());
    for (const auto& [r, side] : ends) {
        Row& row = rows_[static_cast<std::size_t>(r - 1)];
        row.endsTyped = static_cast<std::uint8_t>(row.endsTyped & ~SideBits(side));
        for (int c = side * 3; c < side * 3 + 3; ++c) {
            row.typed[static_cast<std::size_t>(c)].clear();
            row.chosen[static_cast<std::size_t>(c)] = id;
        }
    }
    // The point now stands where the choice puts it: what was typed for it is held by the choice.
    if (points_)
        if (const int p = points_->Find(name)) {
            PointRow& pt = points_->rows[static_cast<std::size_t>(p - 1)];
            pt.typed = pt.follows = {};
        }
    Changed(false);
    return id;
}

std::optional<double> ConnectionGrid::PlacedEnd(int r, int c) const {
    if (r < 1 || r > RowCount() || c < 0 || c > 5) return std::nullopt;
    Resolve();
    return OwnEnd(r, c);
}

// ---- the commit --------------------------------------------------------------------------------

const StoredGeometry* ConnectionGrid::CommitGeometry(int r) const {
    if (r < 1 || r > RowCount()) return nullptr;
    Resolve();
    const Row& row = rows_[static_cast<std::size_t>(r - 1)];
    const Resolved& res = resolved_[static_cast<std::size_t>(r - 1)];
    static const StoredGeometry kNone;
    if (res.keeps) return &stored_[static_cast<std::size_t>(row.source)].geometry;
    // A row without two different stations is no connection: nothing is derived from its ends. It
    // keeps the measures of its own shot, and a row added since has none.
    const std::string& from = NameAt(row, 0);
    const std::string& to = NameAt(row, 1);
    if (from.empty() || to.empty() || StationNameAsFiled(from) == StationNameAsFiled(to))
        return row.source != 0 ? &stored_[static_cast<std::size_t>(row.source)].geometry : &kNone;
    for (int side = 0; side < 2; ++side) {
        if (NameAt(row, side).empty()) continue;
        bool none = true;
        // (A value the computation gives is never empty.)
        for (int c = side * 3; c < side * 3 + 3; ++c)
            none = none && !(res.computed & EndBit(c)) && res.ends[static_cast<std::size_t>(c)].empty();
        if (none) return &kNone;
    }
    return nullptr;
}

std::optional<double> ConnectionGrid::UnwrittenEnd(int r, int c) const {
    if (r < 1 || r > RowCount() || c < 0 || c > 5) return std::nullopt;
    Resolve();
    const Row& row = rows_[static_cast<std::size_t>(r - 1)];
    if (!resolved_[static_cast<std::size_t>(r - 1)].keeps) return std::nullopt;
    return stored_[static_cast<std::size_t>(row.source)].ends[static_cast<std::size_t>(c)];
}

// ---- resolution --------------------------------------------------------------------------------

namespace {
using enum EndSource;
constexpr bool GivenKind(EndSource k) {
    return k == kTypedEnd || k == kChosen || k == kPointTyped;
}
} // namespace

std::size_t ConnectionGrid::ResolveCounting() const {
    if (!Dirty() || resolving_) return 0;
    struct Guard {
        bool& b;
        explicit Guard(bool& x) : b(x) { b = true; }
        ~Guard() { b = false; }
    } guard(resolving_);
    typedNames_.clear();
    if (points_)
        for (std::size_t i = 0; i < points_->rows.size(); ++i)
            if (const PointRow& p = points_->rows[i]; Flagged(p)) typedNames_.emplace(p.name, static_cast<int>(i));
    if (namesDirty_) ResolveNames();
    std::size_t changed;
    if (valuesDirty_ || resolved_.size() != rows_.size() || !choices_.empty()) {
        changed = ResolveValues();
    } else {
        std::sort(pendingRows_.begin(), pendingRows_.end());
        pendingRows_.erase(std::unique(pendingRows_.begin(), pendingRows_.end()), pendingRows_.end());
        if (!pendingRows_.empty() && pendingRows_.front() == 0) pendingRows_.erase(pendingRows_.begin());
        std::sort(pendingNames_.begin(), pendingNames_.end());
        pendingNames_.erase(std::unique(pendingNames_.begin(), pendingNames_.end()), pendingNames_.end());
        changed = ResolveValues(&pendingRows_, &pendingNames_);
    }
    textsDirty_ = namesDirty_ = valuesDirty_ = false;
    pendingRows_.clear();
    pendingNames_.clear();
    return changed;
}

const PointRow* ConnectionGrid::TypedPoint(const std::string& name) const {
    if (!points_ || typedNames_.empty()) return nullptr;
    const auto it = typedNames_.find(name);
    if (it == typedNames_.end()) return nullptr;
    const auto i = static_cast<std::size_t>(it->second);
    if (i < points_->rows.size() && points_->rows[i].name == name) return &points_->rows[i];
    const int p = points_->Find(name); // the points were listed anew since
    return p ? &points_->rows[static_cast<std::size_t>(p - 1)] : nullptr;
}

namespace {
// The memory of a large array about to be filled: in large pages where the system gives them, so
// that filling it does not stop at every small page.
void AdviseLargePages(void* at, std::size_t bytes) {
#ifdef __linux__
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(at) + page - 1) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t>(at) + bytes;
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)at, (void)bytes;
#endif
}
} // namespace

AsideWorkspace::AsideWorkspace(const ConnectionGrid& grid, int shots, bool written)
    : grid_(grid), ws_(std::make_unique<Workspace>()) {
    shots = std::max(shots, 0);
    ws_->store.ResizeObjectArrays(std::max(ws_->store.shotcapacity(), shots), 1, "");
    ws_->store.currentobject = 1;
    SurveyObject& o = object();
    if (grid.header_) CopyObjectValues(*grid.header_, o);
    std::vector<Shot>& spare = grid.spareShots_;
    const std::size_t need = static_cast<std::size_t>(shots) + 1;
    if (spare.capacity() < need) {
        std::vector<Shot> fresh;
        fresh.reserve(need);
        AdviseLargePages(fresh.data(), need * sizeof(Shot));
        spare.swap(fresh);
    }
    // Every shot as a fresh one, or as much of it as the caller does not write: nothing of the last
    // computation aside is left in what the computation reads.
    if (spare.size() > static_cast<std::size_t>(shots) + 1) spare.resize(static_cast<std::size_t>(shots) + 1);
    for (Shot& s : spare) {
        if (!written) {
            s = Shot{};
            continue;
        }
        s.shotazimuth.clear();
        s.shotinclination.clear();
    }
    spare.resize(static_cast<std::size_t>(shots) + 1);
    o.shots.swap(spare);
}

AsideWorkspace::~AsideWorkspace() {
    grid_.spareShots_.swap(object().shots);
}

SurveyObject& AsideWorkspace::object() {
    return ws_->store.object(1);
}

std::optional<std::pair<int, int>> ConnectionGrid::StationOf(const std::string& name) const {
    if (!stationsOf_) {
        stationsOf_.emplace();
        stationsOf_->reserve(stored_.size() * 2);
        for (std::size_t s = 1; s < stored_.size(); ++s) {
            const Stored& st = stored_[s];
            if (!st.placed) continue;
            if (!st.value[kCFrom].empty()) stationsOf_->try_emplace(Prefixed(st.value[kCFrom]), static_cast<int>(s), 0);
            if (!st.value[kCTo].empty()) stationsOf_->try_emplace(Prefixed(st.value[kCTo]), static_cast<int>(s), 1);
        }
    }
    const auto it = stationsOf_->find(name);
    if (it == stationsOf_->end()) return std::nullopt;
    return it->second;
}

bool ConnectionGrid::TypedWhole(const std::string& name) const {
    const PointRow* pt = TypedPoint(name);
    return pt && pt->typed[0] && pt->typed[1] && pt->typed[2];
}

bool ConnectionGrid::Carries(const Row& row, const std::string& name) const {
    if (TypedWhole(name)) return true;
    const auto at = StationOf(StationNameAsFiled(name));
    const int mine = stored_[static_cast<std::size_t>(row.source)].piece;
    return at && mine != 0 && stored_[static_cast<std::size_t>(at->first)].piece == mine;
}

void ConnectionGrid::ResolveNames() const {
    const int R = RowCount();
    resolved_.resize(static_cast<std::size_t>(R));
    // Mostly the rows name what they named at the last build (a grid loaded again on the same object,
    // another cell of a row written): the ends of each name stand as they are.
    bool sameNames = textsDirty_ && rowEnds_.size() == static_cast<std::size_t>(R) * 2;
    for (int r = 1; sameNames && r <= R; ++r)
        for (int side = 0; sameNames && side < 2; ++side) {
            const NameEnds* e = rowEnds_[static_cast<std::size_t>(r - 1) * 2 + static_cast<std::size_t>(side)];
            const std::string& name = NameAt(rows_[static_cast<std::size_t>(r - 1)], side);
            sameNames = e ? *e->name == name : name.empty();
        }
    if (sameNames) textsDirty_ = false;
    if (textsDirty_) {
        endsOf_.clear();
        endsOf_.reserve(static_cast<std::size_t>(R) * 2);
        rowEnds_.assign(static_cast<std::size_t>(R) * 2, nullptr);
        ++endsBuild_;
        for (int r = 1; r <= R; ++r)
            for (int side = 0; side < 2; ++side)
                if (const std::string& name = NameAt(rows_[static_cast<std::size_t>(r - 1)], side); !name.empty()) {
                    // The map's entries stay where they are as it grows.
                    auto [it, fresh] = endsOf_.try_emplace(name);
                    if (fresh) {
                        it->second.id = endsOf_.size() - 1;
                        it->second.name = &it->first;
                    }
                    it->second.ends.emplace_back(r, side);
                    rowEnds_[static_cast<std::size_t>(r - 1) * 2 + static_cast<std::size_t>(side)] = &it->second;
                }
        textsDirty_ = false; // the ends of each name are current
    }
    // The rows hold the object's shots under the object's names and its fixed station: the
    // computation of those names is the object's own.
    bool own = R == shotcount_ && header_ && fixed_ == Prefixed(header_->fixt);
    for (int r = 1; r <= R; ++r) {
        const Row& row = rows_[static_cast<std::size_t>(r - 1)];
        Resolved& res = resolved_[static_cast<std::size_t>(r - 1)];
        res.carry = 0;
        res.renamed = 0;
        if (row.source == 0) {
            own = false;
            res.renamed = 3;
            for (int side = 0; side < 2; ++side)
                if (!NameAt(row, side).empty()) res.carry |= static_cast<std::uint8_t>(1u << side);
            continue;
        }
        if (row.source != r) own = false;
        const Stored& st = stored_[static_cast<std::size_t>(row.source)];
        for (int side = 0; side < 2; ++side) {
            const std::string& name = NameAt(row, side);
            const std::string& stored = st.value[NameField(side)];
            if (prefixes_.empty() ? name == stored || StationNameAsFiled(name) == stored
                                  : StationNameAsFiled(name) == Prefixed(stored))
                continue;
            own = false;
            res.renamed |= static_cast<std::uint8_t>(1u << side);
            if (!name.empty() && Carries(row, name)) res.carry |= static_cast<std::uint8_t>(1u << side);
        }
    }
    if (own) {
        namesOwn_ = true;
        namesEnds_.clear();
        namesLeftOut_.clear();
        namesPiece_.clear();
    } else {
        // A renamed station takes its point's place only where that place and the other station's lie
        // in one piece of the computation of the names: two pieces apart are each placed by a convention
        // of their own, so that no shot may be derived from both. Such a row keeps its measured shot
        // instead, which joins the pieces, and the computation is made again with it; a row never takes
        // a place again once it keeps its shot, so this ends.
        for (int round = 0;; ++round) {
            ComputeNames();
            bool kept = false;
            for (int r = 1; r <= R; ++r) {
                const Row& row = rows_[static_cast<std::size_t>(r - 1)];
                Resolved& res = resolved_[static_cast<std::size_t>(r - 1)];
                if (row.source == 0 || res.carry == 0) continue;
                const long a = FrameOf(NameAt(row, 0)), b = FrameOf(NameAt(row, 1));
                if (a == b || a == kTypedFrame || b == kTypedFrame) continue;
                res.carry = 0;
                kept = true;
            }
            if (!kept || round > R) break;
        }
    }
    for (int r = 1; r <= R; ++r) {
        const Row& row = rows_[static_cast<std::size_t>(r - 1)];
        Resolved& res = resolved_[static_cast<std::size_t>(r - 1)];
        res.inNames = row.source != 0 && res.carry == 0;
        res.leftOut = res.inNames && (namesOwn_ ? !stored_[static_cast<std::size_t>(row.source)].placed
                                                : namesLeftOut_[static_cast<std::size_t>(r - 1)] != 0);
    }
}

long ConnectionGrid::FrameOf(const std::string& name) const {
    // A point whose three coordinates the user typed stands where typed, in no piece's convention.
    if (TypedWhole(name)) return kTypedFrame;
    // The first row the computation of the names takes that names it: its piece there.
    if (const NameEnds* ends = EndsOfName(name))
        for (const auto& [r, side] : ends->ends) {
            const Row& row = rows_[static_cast<std::size_t>(r - 1)];
            if (row.source == 0 || resolved_[static_cast<std::size_t>(r - 1)].carry != 0) continue;
            const int piece = namesPiece_[static_cast<std::size_t>(r - 1)];
            if (piece == 0) continue;
            return piece == namesFixedPiece_ ? kFixedFrame : piece;
        }
    // Where the object has it: in the piece of the fixed station the box names (the frame both
    // computations share, once moved to that station), or in a piece of its own.
    if (const auto at = StationOf(StationNameAsFiled(name))) {
        const int piece = stored_[static_cast<std::size_t>(at->first)].piece;
        return ObjectShift(piece) ? kFixedFrame : -1 - piece;
    }
    return kNoFrame;
}

void ConnectionGrid::ComputeNames() const {
    // A copy of the object with its shots in the rows' order, under the names the rows hold and from
    // the fixed station the box names, computed as the commit will compute it: where a name joins
    // pieces, cuts one off or moves the fixed station, only the computation knows where it puts them
    // (the walk's order, the misclosure moves, the shift to the fixed station and its last bits). A
    // row added since has no measurement of its own: it places no point and goes in as no shot (its
    // ends take the places the other rows give). A renamed station's row takes its points' places too,
    // but its other station may be reached by it alone: it goes in as the shot between the places the
    // window lists its points at (typed, or where the object has them), which it joins where they are,
    // or not at all where a point has none. The scratch workspace has no prompter: its computation
    // shows no report.
    const int R = RowCount();
    AsideWorkspace aside(*this, R);
    Workspace& scratch = aside.ws();
    SurveyObject& copy = aside.object();
    copy.fixt = fixed_;
    // Where the window lists a point before the names take their places: where the object has it (a
    // coordinate typed is a place of the user's, no measure of the survey around it), else, for a point
    // the object does not place, its three coordinates typed; nullopt without them.
    const auto listed = [&](const std::string& name) -> std::optional<std::array<double, 3>> {
        std::array<double, 3> at{};
        if (const auto o = StationOf(StationNameAsFiled(name))) {
            for (int c = 0; c < 3; ++c)
                at[static_cast<std::size_t>(c)] =
                    stored_[static_cast<std::size_t>(o->first)].ends[static_cast<std::size_t>(o->second * 3 + c)] +
                    offset_[static_cast<std::size_t>(c)];
            return at;
        }
        const PointRow* typed = TypedPoint(name);
        if (!typed) return std::nullopt;
        const PointRow& pt = *typed;
        for (int c = 0; c < 3; ++c) {
            const auto v = pt.typed[static_cast<std::size_t>(c)] ? ShiftedCoordinate(pt.full[static_cast<std::size_t>(c)], 0)
                                                                 : std::nullopt;
            if (!v) return std::nullopt;
            at[static_cast<std::size_t>(c)] = *v;
        }
        return at;
    };
    for (int r = 1; r <= R; ++r) {
        const Row& row = rows_[static_cast<std::size_t>(r - 1)];
        Shot& s = copy.shot(r);
        if (row.source == 0) continue;
        if (resolved_[static_cast<std::size_t>(r - 1)].carry != 0) {
            const std::string from = NameAt(row, 0), to = NameAt(row, 1);
            if (from.empty() || to.empty()) continue;
            const auto a = listed(from), b = listed(to);
            if (!a || !b) continue;
            s.shotfrom = StationNameAsFiled(from);
            s.shotto = StationNameAsFiled(to);
            s.endx1 = (*a)[0], s.endz1 = (*a)[1], s.endy1 = (*a)[2];
            s.endx2 = (*b)[0], s.endz2 = (*b)[1], s.endy2 = (*b)[2];
            DeriveShotFromEnds(s, copy.declination);
            continue;
        }
        const Stored& st = stored_[static_cast<std::size_t>(row.source)];
        s.shotfrom = StationNameAsFiled(NameAt(row, 0));
        s.shotto = StationNameAsFiled(NameAt(row, 1));
        s.shotlength = st.geometry.length;
        s.shotazimuth = st.geometry.azimuth;
        s.shotinclination = st.geometry.inclination;
        for (int k = kCLeft1; k <= kCDown2; ++k) RawShotField(s, StoreFieldOf(ShotFieldOfCoord(k))) = st.value[k];
        s.shotswitches = st.value[kCSwitches];
    }
    ComputeOptions options;
    options.wallPoints = false;
    ComputeObject(scratch, options);
    namesEnds_.assign(static_cast<std::size_t>(R), {});
    namesLeftOut_.assign(static_cast<std::size_t>(R), 1);
    namesPiece_.assign(static_cast<std::size_t>(R), 0);
    namesFixedPiece_ = -2;
    const std::vector<int> pieces = ShotPieces(copy);
    for (int r = 1; r <= R; ++r) {
        namesEnds_[static_cast<std::size_t>(r - 1)] = EndsOf(copy.shot(r));
        namesLeftOut_[static_cast<std::size_t>(r - 1)] =
            static_cast<std::size_t>(r) > copy.shotstatus.size() || copy.shotstatus[static_cast<std::size_t>(r - 1)] == '0';
        namesPiece_[static_cast<std::size_t>(r - 1)] = static_cast<std::size_t>(r) < pieces.size() ? pieces[static_cast<std::size_t>(r)] : 0;
        if (namesFixedPiece_ == -2 && !namesLeftOut_[static_cast<std::size_t>(r - 1)] && !fixed_.empty() &&
            (copy.shot(r).shotfrom == fixed_ || copy.shot(r).shotto == fixed_))
            namesFixedPiece_ = namesPiece_[static_cast<std::size_t>(r - 1)];
    }
    namesOwn_ = false;
}

std::optional<double> ConnectionGrid::OwnEnd(int r, int c) const {
    const Row& row = rows_[static_cast<std::size_t>(r - 1)];
    const Resolved& res = resolved_[static_cast<std::size_t>(r - 1)];
    const double off = offset_[static_cast<std::size_t>(c % 3)];
    if (!res.inNames || res.leftOut) return std::nullopt;
    return (namesOwn_ ? stored_[static_cast<std::size_t>(row.source)].ends[static_cast<std::size_t>(c)]
                      : namesEnds_[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)]) +
           off;
}

int ConnectionGrid::NameNumber(int r, int side) const {
    ResolveCounting();
    if (r < 1 || r > RowCount() || side < 0 || side > 1) return -1;
    const NameEnds* ends = RowEnds(r, side);
    return ends ? static_cast<int>(ends->id) : -1;
}

std::size_t ConnectionGrid::NameCount() const {
    ResolveCounting();
    return endsOf_.size();
}

const ConnectionGrid::NameEnds* ConnectionGrid::EndsOfName(const std::string& name) const {
    const auto it = endsOf_.find(name);
    return it == endsOf_.end() ? nullptr : &it->second;
}

const ConnectionGrid::NameEnds* ConnectionGrid::EndsOfPoint(std::size_t i) const {
    const std::size_t n = points_->rows.size();
    if (pointEndsBuild_ != endsBuild_ || pointEndsListing_ != points_->Listing() || pointEnds_.size() != n) {
        pointEnds_.assign(n, nullptr);
        pointLooked_.assign(n, 0);
        pointEndsBuild_ = endsBuild_;
        pointEndsListing_ = points_->Listing();
    }
    const std::string& name = points_->rows[i].name;
    const NameEnds*& ends = pointEnds_[i];
    // A point renamed where it stands names other ends than those looked up.
    const bool current = pointLooked_[i] && (!ends || NameAt(rows_[static_cast<std::size_t>(ends->ends.front().first - 1)],
                                                             ends->ends.front().second) == name);
    if (!current) {
        ends = EndsOfName(name);
        pointLooked_[i] = 1;
    }
    return ends;
}

bool ConnectionGrid::LendsAsShown(const Resolved& res, int e, bool chosen) {
    const EndSource k = res.source[static_cast<std::size_t>(e)];
    return k == kTypedEnd || (chosen && k == kChosen) || (res.inNames && k == kOwn);
}

std::array<std::string, 3> ConnectionGrid::PlaceOf(const std::string& name, bool chosen) const {
    return PlaceOf(name, EndsOfName(name), chosen);
}

std::array<std::string, 3> ConnectionGrid::PlaceOf(const std::string& name, const NameEnds* ends, bool chosen) const {
    std::array<std::string, 3> place;
    std::array<bool, 3> found{};
    if (const PointRow* pt = TypedPoint(name))
        for (int c = 0; c < 3; ++c)
            if (pt->typed[static_cast<std::size_t>(c)]) {
                place[static_cast<std::size_t>(c)] = pt->full[static_cast<std::size_t>(c)];
                found[static_cast<std::size_t>(c)] = true;
            }
    if (found[0] && found[1] && found[2]) return place;
    // The point's first end that lends it a place, for each coordinate: a value the user typed into
    // it alone or chose, or, in a row the computation of the names takes, where it puts the end. A
    // renamed station's row, and a row added since, take the places of their stations.
    if (ends)
        for (const auto& [r, side] : ends->ends) {
            Resolved& res = resolved_[static_cast<std::size_t>(r - 1)];
            if (res.leftOut) continue;
            for (int c = 0; c < 3; ++c) {
                if (found[static_cast<std::size_t>(c)]) continue;
                const int e = side * 3 + c;
                const EndSource k = res.source[static_cast<std::size_t>(e)];
                std::optional<std::string> v;
                if (LendsAsShown(res, e, chosen)) {
                    v = EndText(res, e);
                } else if (res.inNames && (k == kPlace || k == kChosen)) {
                    // An end that follows its point (a coordinate of it typed), or a choice made afresh,
                    // lends the place the computation gives it.
                    if (const auto own = OwnEnd(r, e)) v = CoordFullText(*own);
                }
                if (!v) continue;
                place[static_cast<std::size_t>(c)] = std::move(*v);
                found[static_cast<std::size_t>(c)] = true;
            }
            if (found[0] && found[1] && found[2]) return place;
        }
    // No row places it: where the object has it, as the window listed it (from the fixed station the
    // box names, where that is another of the object's stations).
    if (const auto at = StationOf(StationNameAsFiled(name))) {
        const std::array<double, 3> by = ObjectShift(stored_[static_cast<std::size_t>(at->first)].piece).value_or(std::array<double, 3>{});
        for (int c = 0; c < 3; ++c)
            if (!found[static_cast<std::size_t>(c)])
                place[static_cast<std::size_t>(c)] =
                    CoordFullText(stored_[static_cast<std::size_t>(at->first)].ends[static_cast<std::size_t>(at->second * 3 + c)] +
                                  offset_[static_cast<std::size_t>(c)] + by[static_cast<std::size_t>(c)]);
    }
    return place;
}

std::optional<std::array<double, 3>> ConnectionGrid::ObjectShift(int piece) const {
    // The object holds its fixed station at 0; the computation of the names holds the fixed station
    // the box names there. A station of the object's piece of that station is moved with it.
    if (header_ && fixed_ == Prefixed(header_->fixt)) {
        if (piece == objectFixedPiece_) return std::array<double, 3>{};
        return std::nullopt;
    }
    const auto at = StationOf(fixed_);
    if (!at || piece == 0 || stored_[static_cast<std::size_t>(at->first)].piece != piece) return std::nullopt;
    const std::array<double, 6>& ends = stored_[static_cast<std::size_t>(at->first)].ends;
    return std::array<double, 3>{-ends[static_cast<std::size_t>(at->second * 3)], -ends[static_cast<std::size_t>(at->second * 3 + 1)],
                                 -ends[static_cast<std::size_t>(at->second * 3 + 2)]};
}

std::size_t ConnectionGrid::ResolveValues(const std::vector<int>* only, const std::vector<std::string>* names) const {
    const int R = RowCount();
    resolved_.resize(static_cast<std::size_t>(R));
    // Every row, or the rows asked for.
    const auto each = [&](const auto& f) {
        if (only) {
            for (const int r : *only)
                if (r >= 1 && r <= R) f(r);
        } else {
            for (int r = 1; r <= R; ++r) f(r);
        }
    };
    std::size_t changed = 0;
    const auto setValue = [&](Resolved& res, int e, double v) {
        const auto bit = EndBit(e);
        if ((res.computed & bit) && res.value[static_cast<std::size_t>(e)] == v) return;
        // A text that is no computed one (typed, or none) is no text of the value either.
        if (!(res.computed & bit)) res.ends[static_cast<std::size_t>(e)].clear();
        res.value[static_cast<std::size_t>(e)] = v;
        res.computed |= bit;
        res.stale |= bit;
        ++changed;
    };
    const auto setText = [&](Resolved& res, int e, const std::string& text) {
        res.computed = static_cast<std::uint8_t>(res.computed & ~EndBit(e));
        res.stale = static_cast<std::uint8_t>(res.stale & ~EndBit(e));
        if (text == res.ends[static_cast<std::size_t>(e)]) return;
        res.ends[static_cast<std::size_t>(e)] = text;
        ++changed;
    };
    // Each name's place, looked up once in this resolution (by the name's number, where the ends of
    // each name are current).
    std::vector<std::array<std::string, 3>> places;
    std::vector<char> placed;
    std::unordered_map<std::string, std::array<std::string, 3>> otherPlaces;
    const auto placeOf = [&](const std::string& name, const NameEnds* ends) -> const std::array<std::string, 3>& {
        if (!ends) {
            auto it = otherPlaces.find(name);
            if (it == otherPlaces.end()) it = otherPlaces.emplace(name, PlaceOf(name, true)).first;
            return it->second;
        }
        if (places.size() != endsOf_.size()) {
            places.assign(endsOf_.size(), {});
            placed.assign(endsOf_.size(), 0);
        }
        if (!placed[ends->id]) {
            places[ends->id] = PlaceOf(name, ends, true);
            placed[ends->id] = 1;
        }
        return places[ends->id];
    };
    // First every end that takes no point's place; the others wait for the places.
    bool pending = false;
    each([&](int r) {
        const Row& row = rows_[static_cast<std::size_t>(r - 1)];
        Resolved& res = resolved_[static_cast<std::size_t>(r - 1)];
        std::array<EndSource, 6>& kind = res.source;
        res.given = 0;
        for (int side = 0; side < 2; ++side) {
            const std::string& name = NameAt(row, side);
            const PointRow* pt = name.empty() ? nullptr : TypedPoint(name);
            for (int c = 0; c < 3; ++c) {
                const int e = side * 3 + c;
                EndSource& k = kind[static_cast<std::size_t>(e)];
                if (res.leftOut) {
                    k = kHeld;
                    setValue(res, e,
                             stored_[static_cast<std::size_t>(row.source)].ends[static_cast<std::size_t>(e)] +
                                 offset_[static_cast<std::size_t>(c)]);
                } else if (row.endsTyped & EndBit(e)) {
                    k = kTypedEnd;
                    setText(res, e, row.typed[static_cast<std::size_t>(e)]);
                } else if (row.chosen[static_cast<std::size_t>(e)] != 0 &&
                           row.chosen[static_cast<std::size_t>(e)] <= choices_.size()) {
                    k = kChosen;
                } else if (pt && pt->typed[static_cast<std::size_t>(c)]) {
                    k = kPointTyped;
                    setText(res, e, pt->full[static_cast<std::size_t>(c)]);
                } else if (pt && pt->follows[static_cast<std::size_t>(c)]) {
                    k = kPlace;
                    res.given |= EndBit(e);
                } else if (name.empty() && (row.source == 0 || !res.inNames)) {
                    k = kEmpty;
                    setText(res, e, kEmptyText);
                } else if ((res.carry & (1u << side)) || (row.source != 0 && !res.inNames)) {
                    // A renamed station takes its point's place, and so does the other station of its
                    // row: the row's shot is derived from places of one computation.
                    k = kPlace;
                } else if (const auto v = OwnEnd(r, e)) {
                    k = kOwn;
                    setValue(res, e, *v);
                } else {
                    k = name.empty() ? kEmpty : kPlace;
                    if (k == kEmpty) setText(res, e, kEmptyText);
                }
                if (GivenKind(k)) res.given |= EndBit(e);
                pending = pending || k == kPlace || k == kChosen;
            }
        }
    });
    if (pending) {
        if (!only) changed += MakeChoices();
        // The ends that take their point's place, once every other end has its value.
        each([&](int r) {
            const Row& row = rows_[static_cast<std::size_t>(r - 1)];
            Resolved& res = resolved_[static_cast<std::size_t>(r - 1)];
            for (int side = 0; side < 2; ++side) {
                if (res.source[static_cast<std::size_t>(side * 3)] != kPlace &&
                    res.source[static_cast<std::size_t>(side * 3 + 1)] != kPlace &&
                    res.source[static_cast<std::size_t>(side * 3 + 2)] != kPlace)
                    continue;
                const std::array<std::string, 3>& place = placeOf(NameAt(row, side), RowEnds(r, side));
                for (int c = 0; c < 3; ++c)
                    if (res.source[static_cast<std::size_t>(side * 3 + c)] == kPlace)
                        setText(res, side * 3 + c, place[static_cast<std::size_t>(c)]);
            }
        });
    }
    each([&](int r) {
        const Row& row = rows_[static_cast<std::size_t>(r - 1)];
        Resolved& res = resolved_[static_cast<std::size_t>(r - 1)];
        res.keeps = row.source != 0 && (res.leftOut || (res.inNames && res.given == 0 && res.carry == 0));
    });
    // The points show every coordinate the user did not type where the ends place them.
    if (points_) {
        const int d = decimals_;
        const auto show = [&](std::size_t i) {
            PointRow& p = points_->rows[i];
            if (p.typed[0] && p.typed[1] && p.typed[2]) return;
            const NameEnds* ends = EndsOfPoint(i);
            // Mostly the point's first end the computation takes holds its place as it is (PlaceOf):
            // its texts are taken where they are.
            std::array<const std::string*, 3> place{};
            if (ends)
                for (const auto& [r, side] : ends->ends) {
                    Resolved& res = resolved_[static_cast<std::size_t>(r - 1)];
                    if (res.leftOut) continue;
                    if (LendsAsShown(res, side * 3, true) && LendsAsShown(res, side * 3 + 1, true) &&
                        LendsAsShown(res, side * 3 + 2, true))
                        for (int c = 0; c < 3; ++c) place[static_cast<std::size_t>(c)] = &EndText(res, side * 3 + c);
                    break;
                }
            if (!place[0]) {
                const std::array<std::string, 3>& at = placeOf(p.name, ends);
                for (int c = 0; c < 3; ++c) place[static_cast<std::size_t>(c)] = &at[static_cast<std::size_t>(c)];
            }
            for (int c = 0; c < 3; ++c) {
                if (p.typed[static_cast<std::size_t>(c)]) continue;
                const std::string& at = *place[static_cast<std::size_t>(c)];
                std::string& full = p.full[static_cast<std::size_t>(c)];
                std::string& shown = p.shown[static_cast<std::size_t>(c)];
                // Mostly the place is the one shown already: its text is the full one, unchanged.
                if (at == full && shown.empty() == full.empty()) continue;
                std::string fresh = EndFullText(at);
                if (fresh == full && shown.empty() == fresh.empty()) continue;
                shown = EndDisplayText(at, d);
                full = std::move(fresh);
                ++changed;
            }
        };
        if (names) {
            for (const std::string& n : *names)
                if (const int p = points_->Find(n)) show(static_cast<std::size_t>(p - 1));
        } else {
            for (std::size_t i = 0; i < points_->rows.size(); ++i) show(i);
        }
    }
    return changed;
}

std::size_t ConnectionGrid::MakeChoices() const {
    std::size_t changed = 0;
    if (choices_.empty()) return changed;
    const int R = RowCount();
    std::unordered_map<std::uint32_t, int> rowOf;
    for (int r = 1; r <= R; ++r) rowOf.emplace(rows_[static_cast<std::size_t>(r - 1)].id, r);
    // made[i]: the coordinates choice i gave each end of its point, by row index * 6 + end.
    std::vector<std::unordered_map<std::size_t, std::string>> made(choices_.size() + 1);
    // The ends each choice holds.
    std::vector<std::vector<std::size_t>> held(choices_.size() + 1);
    for (int r = 1; r <= R; ++r)
        for (int e = 0; e < 6; ++e)
            if (resolved_[static_cast<std::size_t>(r - 1)].source[static_cast<std::size_t>(e)] == kChosen)
                held[rows_[static_cast<std::size_t>(r - 1)].chosen[static_cast<std::size_t>(e)]].push_back(
                    static_cast<std::size_t>(r - 1) * 6 + static_cast<std::size_t>(e));
    std::vector<char> written(static_cast<std::size_t>(R) * 6, 0);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        const auto id = static_cast<std::uint16_t>(i + 1);
        if (held[id].empty()) continue;
        const ConnectionChoice& choice = choices_[i];
        // The point's ends as they stood just before the choice, in the object as it now is: a value
        // the user gave as given (or as the earlier choice it came from now makes it), any other end
        // where it is resolved without the choice.
        struct Before {
            int row = 0, side = 0;
            std::uint8_t given = 0; // what the user gave before the choice
            std::array<std::string, 3> value;
        };
        std::vector<Before> ends;
        std::unordered_set<int> rows;
        std::optional<std::array<std::string, 3>> place0;
        for (const ConnectionChoice::End& b : choice.before) {
            const auto it = rowOf.find(b.row);
            // A shot the computation now leaves out lends no end to the choice, nor takes one from it.
            if (it == rowOf.end() || resolved_[static_cast<std::size_t>(it->second - 1)].leftOut ||
                NameAt(rows_[static_cast<std::size_t>(it->second - 1)], b.side) != choice.name)
                continue;
            Before x{it->second, b.side, b.given, {}};
            for (int c = 0; c < 3; ++c) {
                const int e = b.side * 3 + c;
                const EndSource k = resolved_[static_cast<std::size_t>(x.row - 1)].source[static_cast<std::size_t>(e)];
                std::string& v = x.value[static_cast<std::size_t>(c)];
                if (b.given & (1u << c)) {
                    const auto& earlier = made[b.chosen <= i ? b.chosen : 0];
                    const auto found = earlier.find(static_cast<std::size_t>(x.row - 1) * 6 + static_cast<std::size_t>(e));
                    v = found != earlier.end() ? found->second : b.text[static_cast<std::size_t>(c)];
                } else if (k == kChosen || k == kOwn) {
                    if (!resolved_[static_cast<std::size_t>(x.row - 1)].inNames) {
                        if (!place0) place0 = PlaceOf(choice.name, false);
                        v = (*place0)[static_cast<std::size_t>(c)];
                    } else if (const auto own = OwnEnd(x.row, e)) {
                        v = CoordFullText(*own);
                    }
                } else {
                    v = EndText(resolved_[static_cast<std::size_t>(x.row - 1)], e);
                }
            }
            rows.insert(x.row);
            ends.push_back(std::move(x));
        }
        // The choice made on those ends.
        std::vector<std::array<std::string, 3>> now(ends.size());
        for (std::size_t k = 0; k < ends.size(); ++k)
            for (int c = 0; c < 3; ++c) {
                // Written out first: the value stood in for below is read as text.
                Resolved& res = resolved_[static_cast<std::size_t>(ends[k].row - 1)];
                std::string& end = EndText(res, ends[k].side * 3 + c);
                now[k][static_cast<std::size_t>(c)] = std::move(end);
                end = ends[k].value[static_cast<std::size_t>(c)];
            }
        // What the choice gives every end of the point: one value for all, or none (the ends then stand
        // as they did before it).
        std::optional<std::array<std::string, 3>> value;
        const auto included = [&](int r) { return rows.count(r) != 0; };
        const auto asValue = [](const PointValues& v) {
            return std::array<std::string, 3>{v[0].value_or(""), v[1].value_or(""), v[2].value_or("")};
        };
        if (choice.kind == PointChoice::kVariant) {
            // The place the variant was made of, while its ends still lie together.
            bool apart = false;
            for (const auto& [rid, side] : choice.place) {
                const auto it = rowOf.find(rid);
                if (it == rowOf.end() || !rows.count(it->second) ||
                    NameAt(rows_[static_cast<std::size_t>(it->second - 1)], side) != choice.name)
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
                    value = asValue(*again);
            }
        } else if (const auto mean = ChosenCoordinates(*this, choice.name, choice.kind, 0, included)) {
            value = asValue(*mean);
        }
        for (std::size_t k = 0; k < ends.size(); ++k)
            for (int c = 0; c < 3; ++c)
                resolved_[static_cast<std::size_t>(ends[k].row - 1)].ends[static_cast<std::size_t>(ends[k].side * 3 + c)] =
                    std::move(now[k][static_cast<std::size_t>(c)]);
        for (const Before& x : ends)
            for (int c = 0; c < 3; ++c) {
                const int e = x.side * 3 + c;
                const std::size_t at = static_cast<std::size_t>(x.row - 1) * 6 + static_cast<std::size_t>(e);
                const std::string& v = value ? (*value)[static_cast<std::size_t>(c)] : x.value[static_cast<std::size_t>(c)];
                made[id][at] = v;
                if (rows_[static_cast<std::size_t>(x.row - 1)].chosen[static_cast<std::size_t>(e)] != id) continue;
                Resolved& res = resolved_[static_cast<std::size_t>(x.row - 1)];
                // A choice that chooses nothing gives nothing: the end stands as it would without it.
                if (!value && !(x.given & (1u << c))) res.given = static_cast<std::uint8_t>(res.given & ~EndBit(e));
                res.computed = static_cast<std::uint8_t>(res.computed & ~EndBit(e));
                res.stale = static_cast<std::uint8_t>(res.stale & ~EndBit(e));
                if (res.ends[static_cast<std::size_t>(e)] != v) {
                    res.ends[static_cast<std::size_t>(e)] = v;
                    ++changed;
                }
                written[at] = 1;
            }
    }
    // An end a choice holds that it could not be made on stands where the computation puts it.
    for (int r = 1; r <= R; ++r)
        for (int e = 0; e < 6; ++e) {
            const std::size_t at = static_cast<std::size_t>(r - 1) * 6 + static_cast<std::size_t>(e);
            if (resolved_[static_cast<std::size_t>(r - 1)].source[static_cast<std::size_t>(e)] != kChosen || written[at])
                continue;
            Resolved& res = resolved_[static_cast<std::size_t>(r - 1)];
            res.given = static_cast<std::uint8_t>(res.given & ~EndBit(e));
            const auto v = OwnEnd(r, e);
            std::string text = v ? CoordFullText(*v)
                                 : PlaceOf(NameAt(rows_[static_cast<std::size_t>(r - 1)], e / 3), false)[static_cast<std::size_t>(e % 3)];
            res.computed = static_cast<std::uint8_t>(res.computed & ~EndBit(e));
            res.stale = static_cast<std::uint8_t>(res.stale & ~EndBit(e));
            if (res.ends[static_cast<std::size_t>(e)] != text) {
                res.ends[static_cast<std::size_t>(e)] = std::move(text);
                ++changed;
            }
        }
    return changed;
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
    k.numeric = !name.empty() && text::IsNumber(name, StationNameReading());
    if (k.numeric) k.value = StationNameNumber(name);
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
        if ((included && !included(r)) || grid.LeftOutRow(r)) continue;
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

std::optional<std::optional<std::string>> ConnectionGrid::FirstUnlistedByEnds() const {
    if (!points_ || textsDirty_ || rowEnds_.size() != rows_.size() * 2) return std::nullopt;
    std::vector<char> listed(endsOf_.size(), 0);
    for (std::size_t i = 0; i < points_->rows.size(); ++i)
        if (const NameEnds* ends = EndsOfPoint(i)) listed[ends->id] = 1;
    for (std::size_t i = 0; i < rowEnds_.size(); ++i)
        if (rowEnds_[i] && !listed[rowEnds_[i]->id])
            return std::optional<std::string>(NameAt(rows_[i / 2], static_cast<int>(i % 2)));
    return std::optional<std::string>();
}

std::optional<std::string> FirstUnlistedName(const ConnectionGrid& grid, const PointGrid& points) {
    // Mostly the names are looked up already: each row's and each point's.
    if (grid.Points() == &points)
        if (auto first = grid.FirstUnlistedByEnds()) return *first;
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
    // Read as the placement reads them: a link string or an empty box reads as 0, and the object is
    // then shown relative to its own fixed station.
    const double x0 = FixedCoordinateValue(o.fixx).value_or(0), y0 = FixedCoordinateValue(o.fixy).value_or(0),
                 z0 = FixedCoordinateValue(o.fixz).value_or(0);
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
    into.connections->Attach(&points);

    into.variants->clear();
    if (!points.rows.empty() && !points.rows[0].name.empty())
        *into.variants = ListVariants(*into.connections, points.rows[0].name);
}

} // namespace vl::entry
