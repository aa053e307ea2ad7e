#pragma once
// The coordinate-entry window's grids as data, without a window:
//   - ConnectionGrid: the connections (`tabela`, row i is shot i, twelve fields through the column
//     map) with, per row, the end coordinates of both stations (the hidden `tabelax`);
//   - PointGrid: the points (`tabela2`): name, east, north, height and the signed connection end
//     of its first occurrence;
//   - the variants of one point (`tabela3`).
//
// What the user gives the window is kept as given: the cells typed, the rows inserted and removed,
// a point's coordinate typed, a variant cell typed, a variant or a mean chosen. Every end coordinate
// the window shows, and the commit derives the shots from, follows from that and the object by one
// rule (ConnectionGrid::Resolve), the same whenever it is asked: after an edit, after the object
// changed in another window, in a window opened afresh with the same keys, and when a correction's
// undo makes the commit again. So the window shows what the commit uses, and a window kept open acts
// as one opened afresh.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/compute/compute.h"
#include "core/compute/coordinate_grid.h"
#include "core/model/survey.h"
#include "entry/coord_fields.h"

namespace vl {
struct Workspace;
}

namespace vl::entry {

inline constexpr int kMaxConnectionRows = 65025;

// The point orders of the points grid: generic (numbers by value, other names as text) and text
// (letter case ignored). The values are those the window stores.
enum PointSortMode : int { kSortGeneric = 1, kSortText = 5 };

// Number texts of the window: shown values rounded to `decimals` (halves to even), full values
// unrounded; both with "." and at most 15 significant digits ("0.5", "-2", "12.25").
std::string CoordDisplayText(double v, int decimals);
std::string CoordFullText(double v);
// Whether CoordFullText(v) is `text` (a text CoordFullText gave), told without writing v out: from
// the fifteen digits of the text and the values that round to them. False where v lies at the edge
// of those values, or the text is of another form (exponent, 0): the caller then writes v out.
bool FullTextHolds(const std::string& text, double v);
// A coordinate or dimension text as typed: "," counts as ".", blanks before the number are skipped,
// 0 when there is no number.
double CoordValue(const std::string& text);
// Whether a coordinate text lies within the survey range (kLargestSurveyValue) as the commit reads
// an end coordinate ("," counts as "."); a text that is no number reads as 0 and lies within.
bool CoordWithinRange(const std::string& text);
// The value of a coordinate text moved by `by`; nullopt for a number beyond the survey range, which a
// shift cannot carry (it would come back as another number, or as 0 when too large to be held at
// all): such a text stays as typed, for the commit to refuse by the text the user gave.
std::optional<double> ShiftedCoordinate(const std::string& text, double by);
// An end coordinate as a point or variant row shows it: unrounded or rounded to `decimals`; an empty
// end stays empty and one beyond the survey range shows as typed.
std::string EndFullText(const std::string& end);
std::string EndDisplayText(const std::string& end, int decimals);
// Whether a coordinate typed as `typed` is the value a cell showing `shown`, with the unrounded value
// `full` behind it, holds already: it reads as the same number as either ("405192", "405192.0",
// "405 192" and "405192,00" over "405192"; the full value 405192.12 typed over "405192" shown; but
// "405192.2" is another). A cell given what it shows or holds is no edit; a digit typed beyond the
// shown ones that is not the value held is one. Texts beyond the survey range are compared as texts;
// a cell showing nothing holds no value.
bool SameCoordinate(const std::string& typed, const std::string& shown, const std::string& full = {});

// The stored geometry of a shot, handed back for a row that was not edited.
using StoredGeometry = CoordinateGridSource::StoredGeometry;

class PointGrid;

// Where an end coordinate takes its value from (ConnectionGrid::Resolve).
enum class EndSource : std::uint8_t {
    kHeld,       // a row the computation leaves out: the object's end, no place
    kTypedEnd,   // typed into the end alone (a variant cell)
    kChosen,     // held by a choice among the point's variants
    kPointTyped, // its point's coordinate typed
    kPlace,      // takes its point's place (a renamed station, a row added, a point typed)
    kOwn,        // where the computation puts it
    kEmpty,      // no station
};

struct PointRow {
    std::string name;
    std::array<std::string, 3> shown; // east, north, height as shown (columns 1..3)
    std::array<std::string, 3> full;  // the unrounded value behind each shown text
    std::string end;                  // signed connection end of the first occurrence ("+3", "-12")
    std::array<bool, 3> typed{};      // the user typed the coordinate since the load or the last commit
    // Every end of the point takes the coordinate as the point shows it (typed, or where its first
    // end places it): typing a coordinate into the points grid puts the point at one place.
    std::array<bool, 3> follows{};
};

// How the user chose a point's coordinates among its variants: one variant as the variants grid lists
// it ("Izberi varianto"), the plain mean of the listed variants, or the mean of every end unrounded.
enum class PointChoice : std::uint8_t { kVariant, kPlainMean, kWeightedMean };

// A choice the user made among the variants of a point, with what its ends held just before it (each
// end by the grid row it lies in and its side), so that the same choice is made again whenever the
// ends are resolved: after the object changed elsewhere (a correction, its undo, a misclosure move),
// at the commit, and when a correction's undo makes the commit again. Made again, a choice is made
// on the whole point or not at all, never on some of its ends:
//   - a variant is held by what it is, the ends it was made of (`place`), while those ends still lie
//     together, wherever the variants are listed then; once another change has taken them apart, the
//     place is no longer one, and the choice is what the same command, variant `k` among the variants
//     then listed, chooses; when fewer than k are listed, the command chooses nothing, and the ends
//     stand as they would without it;
//   - a mean is the mean of the ends as they then stand.
struct ConnectionChoice {
    struct End {
        std::uint32_t row = 0;           // the row's identity (ConnectionEdits::ids)
        int side = 0;                    // 0 the point, 1 the target
        std::uint8_t given = 0;          // bits 0..2: east, north, height held a value the user gave
        std::uint16_t chosen = 0;        // the earlier choice those values came from, if one did
        std::array<std::string, 3> text; // the values given
    };
    std::string name;
    PointChoice kind = PointChoice::kVariant;
    int k = 0; // for kVariant: the variant's number (1..) as the user chose it
    std::vector<End> before;
    // For kVariant: the ends (row identity, side) of the chosen variant, in row order.
    std::vector<std::pair<std::uint32_t, int>> place;
};

// What the user gave a connection grid since it took the object's shots or last committed them
// (ConnectionGrid::Edits): the rows by the shots they hold, the cells written, the end coordinates
// typed, the choices made, and the points with a coordinate typed. Together with the object they give
// the grid a window opened on that object would hold with the same keys (ConnectionGrid::LoadEdits).
struct ConnectionEdits {
    // Per grid row, in order: the shot the row holds (0 for a row added since), and the row's identity
    // in the grid (choices name their rows by it).
    std::vector<int> sources;
    std::vector<std::uint32_t> ids;
    // The rows something was written into, in order.
    struct Row {
        std::size_t at = 0;             // the row's place among the grid rows (0..)
        std::uint16_t written = 0;      // bit k: field k written
        std::vector<std::string> texts; // their texts, in field order
        std::uint8_t endsTyped = 0;     // bit c: end coordinate c typed (a variant cell)
        std::vector<std::string> typed; // their texts, in end order
        std::vector<std::pair<int, std::uint16_t>> chosen; // (end, choice) for the ends a choice holds
    };
    std::vector<Row> rows;
    std::vector<ConnectionChoice> choices;
    std::vector<PointRow> points; // the points with a coordinate typed
    std::vector<std::string> prefixes; // the name prefixes added, in order (ConnectionGrid::PrefixNames)
    int decimals = 3;
    std::array<double, 3> offset{}; // east, north, height (see ConnectionGrid::Load)
    std::uint32_t nextId = 1;
};

class ConnectionGrid {
  public:
    ConnectionGrid();

    CoordColumnMap map = CoordColumnMap::Default();

    // ---- the object and what the ends are resolved against ----------------------------------------

    // Replaces every row with the shots of `o` (one empty row when it has none): names and note as
    // stored, dimensions rounded to `decimals`, switch records as switch text; the ends show the
    // computed ends of each shot with (x0, y0, z0) added (east, height, north of the fixed station).
    // The fixed station the ends are resolved from is the object's until SetFixedStation says
    // otherwise.
    void Load(const SurveyObject& o, int decimals, double x0, double y0, double z0);
    void Clear();
    // The points grid whose typed coordinates the ends take, and whose other coordinates show where
    // the ends place each point. Null: no point has a coordinate typed.
    void Attach(PointGrid* points);
    // The fixed station as the window's box names it (taken as the project file gives a name back):
    // the computation of the names the rows hold starts from it.
    void SetFixedStation(const std::string& name);
    const std::string& FixedStation() const { return fixed_; }

    // As ShotGrid::TakeObjectChanges: a cell nobody has written since the load or the last commit
    // takes what the object holds now, and every end and point is resolved again against the object
    // as it now stands. What changed is told apart: a cell's text, or an end or a point's coordinate.
    struct Followed {
        bool cells = false;
        bool coordinates = false;
    };
    Followed TakeObjectChanges(const SurveyObject& o);
    // As ShotGrid::HandedOver: row r holds the object's shot r as committed, nothing counts as
    // written or typed any longer (the attached points neither), and the ends show the object's.
    void HandedOver(const SurveyObject& o);
    // As ShotGrid::ShotOfRow.
    int ShotOfRow(int r, const SurveyObject& o) const;
    // What the user gave since the load or the last commit, the rows by the shots of `o` they hold
    // (a row whose shot cannot be told holds the shot of its place).
    ConnectionEdits Edits(const SurveyObject& o) const;
    // The grid a coordinate window opened on `o` would hold with `edits` made in it; `points` receives
    // the points of the edits and is attached.
    void LoadEdits(const SurveyObject& o, const ConnectionEdits& edits, PointGrid& points);
    std::uint64_t loadnumber() const { return loadnumber_; }
    // Counts the changes of the names the rows hold (as resolved now).
    std::uint64_t NamesBuild() const {
        Resolve();
        return endsBuild_;
    }
    // The commit computed aside by its check (CoordinateCommitRefusal) from the grid as it stands, for
    // the commit to take over; null without one. Every change of the grid, or of a point typed, lets it
    // go, as do a load and the commit handed over (its shots' memory then serves the next computation
    // aside).
    ComputedAside* Aside() const;
    void KeepAside(ComputedAside&& aside) const;
    void DropAside() const;

    // ---- cells ----------------------------------------------------------------------------------

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int decimals() const { return decimals_; }
    // True when field k of row r has been written since the load or the last commit.
    bool Edited(int r, int k) const;
    // Text of field k (1..12) of row r as the grid shows it; "" outside the grid.
    const std::string& Text(int r, int k) const;
    // Writes field k of row r; writing the text it already shows changes nothing. A station renamed
    // leaves what the user gave the end of the name it had.
    void SetText(int r, int k, std::string text);
    bool Pristine(int r, int k) const;
    // Column access through the map; column 0 is the row number.
    std::string CellText(int r, int col) const;
    void SetCell(int r, int col, std::string text);
    // Puts `prefix` before every station name of the rows; what the user gave an end stays with it, as
    // the points keep theirs under the prefixed names. The stations are renamed, not the ends: a name
    // that is the object's own with the prefixes added since is no rename.
    void PrefixNames(const std::string& prefix);

    // What the commit stores for field k (1..11) of row r: the cell's text once written, else the
    // value the shot held when it was loaded.
    const std::string& CommitText(int r, int k) const;
    // The loaded switch record of row r while its switch cell is untouched and the record is not
    // empty; null otherwise.
    const std::string* StoredSwitchRecord(int r) const;

    // Row shape; positions are clamped, the grid keeps at least one row.
    void InsertRows(int r, int count = 1);
    void RemoveRows(int r1, int r2);
    void SetRowCount(int n);
    void ClearRow(int r);
    // Empties the cells of a block of grid columns (1..12); rows and columns in either order.
    void ClearBlock(int r1, int c1, int r2, int c2);

    // ---- ends -----------------------------------------------------------------------------------

    // End coordinate c (0..5: east, north, height of the point, then of the target) of row r, as the
    // window shows it and the commit uses it (Resolve).
    const std::string& End(int r, int c) const;
    // A value the user gave end c of row r alone (a variant cell typed): it stands there until the end
    // is renamed or its point's coordinate is typed. A text equal to what the end shows is no edit.
    void SetEnd(int r, int c, std::string text);
    // True while end c of row r holds a value the user gave it or its point (typed or chosen), or
    // takes the place of a point the user typed: the row's shot is derived from its ends.
    bool Given(int r, int c) const;
    // The ends of row r that Given tells, as bits 1 << c (none outside the grid).
    std::uint8_t GivenEnds(int r) const;
    EndSource Source(int r, int c) const;
    // The number of the name row r holds on `side` (0 the point, 1 the target) among the names the rows
    // hold, the same for each row holding the same text, below NameCount(); -1 for no name.
    int NameNumber(int r, int side) const;
    std::size_t NameCount() const;
    bool Chosen(int r, int c) const;
    // The points' typed coordinates changed (a point's coordinate typed or no longer typed, a point
    // renamed, added or removed): `name`'s coordinates `which` were typed anew, so its ends leave what a
    // variant cell or a choice gave them there.
    void PointTyped(const std::string& name, const std::array<bool, 3>& which);
    void PointsChanged();
    // True when row r holds a shot the computation of the names the rows hold leaves out: its ends
    // are no place, so a point is neither listed from them nor gives them its coordinates, and the
    // shot keeps what was measured.
    bool LeftOutRow(int r) const;
    // A choice among the variants of `name` (variant k, 1.., as ListVariants lists them, for kVariant):
    // the grid notes what the point's ends held, and every end of the point then holds the choice,
    // which is made again on the ends as they stand whenever they are resolved. 0 when nothing was
    // chosen.
    std::uint16_t Choose(const std::string& name, PointChoice kind, int k);
    // What the ends are shown with over the object's own (east, north, height).
    const std::array<double, 3>& EndOffset() const { return offset_; }
    // Moves what the window shows by the same amounts (east, north, height) without counting as an
    // edit: the ends, the points and, with `typed`, every value the user typed, so that the
    // differences between the ends, and so each row's shot, stay as they were. Without `typed` the
    // values typed stay where they were typed (the fixed station moved, not the display). A value
    // beyond the survey range stays as typed.
    void ShiftEnds(double east, double north, double height, bool typed = true);
    // Where the computation of the names the rows hold puts end c of row r, with the offset: the end
    // without any value the user gave it (the place a shift of the display is referred to).
    std::optional<double> PlacedEnd(int r, int c) const;

    // ---- the commit -----------------------------------------------------------------------------

    // What the commit is to take instead of deriving row r's shot from its ends: the row's stored
    // geometry while it keeps the shot it holds (no end of it holds a value the user gave, no station
    // of it was renamed to a point whose place it takes, it holds a shot), or while it names no two
    // different stations (a row added so has none); or, when a named station of the row has no
    // coordinates at all, no geometry (empty length, azimuth and inclination), so that the shot is
    // left out of the computation rather than measured from 0, 0, 0; null when the shot is to be
    // derived from the ends.
    const StoredGeometry* CommitGeometry(int r) const;
    // End c of row r as the object holds it (its own frame) while the row keeps its shot: handed back
    // to the bit. nullopt otherwise.
    std::optional<double> UnwrittenEnd(int r, int c) const;
    // The attached points grid (null when none), and the object's own values the rows were taken
    // with (null before a load).
    const PointGrid* Points() const { return points_; }
    // The first name a row holds (rows in order, the point before the target) that no point of the
    // attached grid has; nullopt when every one is listed. Without the ends of each name current, or
    // without points attached, null: the caller looks the names up itself.
    std::optional<std::optional<std::string>> FirstUnlistedByEnds() const;
    const SurveyObject* Header() const { return header_.get(); }
    // What the user gave point `name` goes: its typed coordinates, the values typed into its ends
    // alone and the choices that hold them (a commit made again where they cannot stand). False when
    // the point held none of them.
    bool DropGiven(const std::string& name);
    // The points the user gave a value (a coordinate typed, a value typed into an end alone, a choice
    // holding an end), each once: the rows' in order, then those of the points grid. Those DropGiven
    // finds something of.
    std::vector<std::string> GivenPoints() const;

    // Brings the ends and the points up to date when something changed since: every getter of the
    // ends does, and the window's views call it before they show the points. Each end coordinate is
    // resolved by one rule, in this order:
    //   - a row whose shot the computation of the names the rows hold leaves out keeps its shot, and
    //     its ends are no place (they show what the object holds);
    //   - a value typed into the end alone (a variant cell), then a choice that holds it, then its
    //     point's coordinate typed, stands as the user gave it;
    //   - a station renamed to a point whose place it takes (see below), and a station of a row added
    //     since, shows where the points grid shows that point: its first end that takes no other
    //     point's place, else where the object has it;
    //   - any other end shows where the computation of the object with the names the rows hold (and
    //     the fixed station the box names) puts it; a row that computation does not take (a renamed
    //     station's row) shows the object's own ends.
    // A renamed station takes its point's place when the point is one the object places in the same
    // piece of the survey as the row's shot, or one whose three coordinates the user typed; otherwise
    // (a name new to the object, a point of another piece) the row keeps its measured shot, which
    // then joins the pieces, as the same name typed in the shot entry does. The points grid then shows
    // every coordinate the user did not type where that rule puts the point.
    void Resolve() const { ResolveCounting(); }

  private:
    struct Stored {
        std::array<std::string, kCoordColumns> value; // 1..11 as stored, 12 the switch record
        StoredGeometry geometry;
        std::array<double, 6> ends{}; // the shot's computed ends, east, north, height of each
        bool placed = false;          // the computation took the shot
        int piece = 0;                // the first shot of its piece, 0 when left out
    };
    struct Row {
        int source = 0;               // shot the row was loaded from (index into stored_), 0 for a new row
        std::uint32_t id = 0;         // the row's identity, kept while rows are inserted and removed
        std::uint16_t own = 0;        // bit k: field k holds its own text
        std::uint16_t edited = 0;     // bit k: field k written since the load or the last commit
        std::uint8_t endsTyped = 0;   // bit c: end c holds a value typed into it alone
        std::array<std::string, kCoordColumns> text;
        std::array<std::string, 6> typed; // the values typed into ends alone
        // Per end coordinate: the choice (1.. into choices_) that holds it.
        std::array<std::uint16_t, 6> chosen{};
    };
    // What Resolve makes of a row.
    struct Resolved {
        std::array<std::string, 6> ends;
        std::array<double, 6> value{};  // the number behind a computed end's text
        std::uint8_t computed = 0;      // bit c: ends[c] is the text of value[c]
        std::uint8_t stale = 0;         // bit c: ... once written out (EndText); till then ends[c]
                                        // is the text of an earlier value, or empty
        std::uint8_t given = 0;         // bit c: end c holds a value the user gave
        std::array<EndSource, 6> source{};
        std::uint8_t carry = 0;         // bit side: the side takes its point's place
        bool inNames = false;           // the computation of the names takes the row's shot
        bool leftOut = false;           // ... and leaves it out
        std::uint8_t renamed = 0;       // bit side: the station is not the one of the shot the row holds
        bool keeps = false;             // the row keeps the shot it holds (CommitGeometry)
    };
    // Every end of a name, rows in order, the point before the target: (row, side).
    struct NameEnds {
        std::vector<std::pair<int, int>> ends;
        std::size_t id = 0;                // the name's number among the names the rows hold
        const std::string* name = nullptr; // the name (the map's key)
    };
    const Row* RowAt(int r) const;
    // Whether side `side` of the row holds a value the user gave its point: one typed into an end, or
    // a choice.
    static bool Gives(const Row& row, int side);
    // End e's text: a computed value is written out when its text is first asked for (a commit reads
    // the ends of the rows it derives alone, and most ends it moves move by a last bit).
    static std::string& EndText(Resolved& res, int e);
    std::uint32_t NewId() { return nextId_++; }
    // Whether anything the ends are resolved from changed.
    // `computedFrom`: whether the shots or a value the computation reads changed.
    // `moved`: the shots whose ends alone moved (their lengths, angles and texts but the stations
    // with them); nullopt when anything else changed (shots added or removed, a station, which shots
    // the computation takes or how they join, a value the computation reads).
    bool TakeStored(const SurveyObject& o, bool* computedFrom = nullptr,
                    std::optional<std::vector<int>>* moved = nullptr);
    // What the next Resolve has to do again: the ends of each name (the rows or their texts changed),
    // the computation of the names (a name, the fixed station, the object or a point's typing changed),
    // every end, or only the ends of some rows and points.
    void Changed(bool texts, bool names = true, bool dropAside = true) {
        if (dropAside) DropAside();
        textsDirty_ = textsDirty_ || texts;
        namesDirty_ = namesDirty_ || names || texts;
        valuesDirty_ = true;
    }
    void ChangedRow(int r, const std::string& name) {
        DropAside();
        pendingRows_.push_back(r);
        pendingNames_.push_back(name);
    }
    // Point `name`'s ends and the point changed: every row naming it (the rows taking its place with
    // them) is resolved again, or every row while the ends of each name are not current.
    void ChangedPoint(const std::string& name);
    bool Dirty() const { return textsDirty_ || namesDirty_ || valuesDirty_ || !pendingRows_.empty(); }
    // The parts of Resolve; each returns how many texts it changed.
    std::size_t ResolveCounting() const;
    void ResolveNames() const;
    bool Carries(const Row& row, const std::string& name) const;
    // Which convention places station `name` as the ends would take its place: a piece of the
    // computation of the names (the fixed station's piece, shared with the object's, being one), a piece
    // of the object's where no row of that computation names it, or the user's typed coordinates.
    static constexpr long kFixedFrame = 0, kTypedFrame = -1000000000, kNoFrame = -1000000001;
    long FrameOf(const std::string& name) const;
    // What moves the object's places of its piece `piece` to where the computation from the fixed
    // station the box names puts them: nothing while that is the object's own fixed station; nullopt
    // for a piece that station does not lie in.
    std::optional<std::array<double, 3>> ObjectShift(int piece) const;
    void ComputeNames() const;
    // Every row, or only the rows `only` and the points `names`.
    std::size_t ResolveValues(const std::vector<int>* only = nullptr, const std::vector<std::string>* names = nullptr) const;
    std::size_t MakeChoices() const;
    std::optional<std::pair<int, int>> StationOf(const std::string& name) const;
    std::optional<double> OwnEnd(int r, int c) const;
    // Where the points grid shows point `name`: `chosen` false leaves out what choices hold (the
    // place a choice is made again from).
    std::array<std::string, 3> PlaceOf(const std::string& name, bool chosen) const;
    std::array<std::string, 3> PlaceOf(const std::string& name, const NameEnds* ends, bool chosen) const;
    // Whether end e of a resolved row lends its point the place its text shows as it stands (a value
    // typed into it, a choice where `chosen`, or where the computation of the names puts it).
    static bool LendsAsShown(const Resolved& res, int e, bool chosen);
    // What a cell of field k shows for the stored value.
    std::string Shown(int k, const std::string& value) const;
    const std::string& NameAt(const Row& row, int side) const { return row.text[side == 0 ? kCFrom : kCTo]; }

    std::vector<Stored> stored_; // [0] unused
    std::vector<Row> rows_;
    std::shared_ptr<const SurveyObject> header_; // the object's own values, without its shots
    std::string fixed_;
    PointGrid* points_ = nullptr;
    int decimals_ = 3;
    // What is added to the object's computed ends to show them (east, north, height): the fixed
    // station's coordinates at the load, moved by every shift since.
    std::array<double, 3> offset_{};
    std::uint64_t loadnumber_ = 0;
    int shotcount_ = 0;
    std::uint32_t nextId_ = 1;
    std::vector<ConnectionChoice> choices_; // made since the load or the last commit

    // Resolved state.
    mutable bool textsDirty_ = true, namesDirty_ = true, valuesDirty_ = true, resolving_ = false;
    // The names of the points with a coordinate typed or following (mostly none), taken at each Resolve,
    // and such a point by its name (null for any other).
    mutable std::unordered_map<std::string_view, int> typedNames_;
    const PointRow* TypedPoint(const std::string& name) const;
    // Whether point `name` has its three coordinates typed: it stands where typed, in no piece's frame.
    bool TypedWhole(const std::string& name) const;
    mutable std::vector<int> pendingRows_;
    mutable std::vector<std::string> pendingNames_;
    mutable std::vector<Resolved> resolved_;
    // The computation of the names the rows hold, per row (index r - 1): its ends (object frame) and
    // whether it left the shot out. Empty while it is the object's own (no name, row or fixed station
    // differs from the object's).
    mutable std::vector<std::array<double, 6>> namesEnds_;
    mutable std::vector<char> namesLeftOut_;
    mutable std::vector<int> namesPiece_; // per row: the first shot of its piece there, 0 left out
    mutable int namesFixedPiece_ = -2;    // the fixed station's piece there
    int objectFixedPiece_ = -2;           // the fixed station's piece in the object
    mutable bool namesOwn_ = true;
    // The ends of each name.
    mutable std::unordered_map<std::string, NameEnds> endsOf_;
    mutable std::uint64_t endsBuild_ = 0; // counts the builds of endsOf_
    // The entry of each row's station (index (r - 1) * 2 + side), null for no name; built with endsOf_.
    mutable std::vector<const NameEnds*> rowEnds_;
    // The entry of each point's name (index into the points' rows), looked up once for the build of
    // endsOf_ and the listing of the points it was looked up for.
    mutable std::vector<const NameEnds*> pointEnds_;
    mutable std::vector<char> pointLooked_;
    mutable std::uint64_t pointEndsBuild_ = 0, pointEndsListing_ = 0;
    const NameEnds* EndsOfName(const std::string& name) const;
    const NameEnds* EndsOfPoint(std::size_t i) const;
    // The entry of row r's station on `side`, null where the ends of each name are not current.
    const NameEnds* RowEnds(int r, int side) const {
        const std::size_t i = static_cast<std::size_t>(r - 1) * 2 + static_cast<std::size_t>(side);
        return !textsDirty_ && i < rowEnds_.size() ? rowEnds_[i] : nullptr;
    }
    // The object's place of each station: its first shot the computation took that names it (shot,
    // side).
    mutable std::optional<std::unordered_map<std::string, std::pair<int, int>>> stationsOf_;
    std::vector<std::string> prefixes_; // added by PrefixNames since the load or the last commit
    // A name of the object as the rows name it now: with the prefixes added since.
    std::string Prefixed(const std::string& name) const;
    static const std::string kEmptyText;
    // The shots of the last computation aside, kept for the next (see AsideWorkspace).
    mutable std::vector<Shot> spareShots_;
    mutable std::optional<ComputedAside> aside_;
    // The points typed or following as they stood when the computation aside was kept: each one's
    // row, flags, name and coordinate texts, one after another in one string (quicker to make and
    // compare for every point of a large object than as many strings).
    void FlaggedPoints(std::string& out) const;
    mutable std::string asidePoints_, flaggedNow_;
    friend class AsideWorkspace;
};

// A workspace of its own for a computation aside of grid's rows (`shots` of them): object 1, current,
// with the object's values as the grid took them and `shots` empty shots. The shots' memory is the
// grid's, given back when the workspace ends: at the largest object the next computation aside takes
// no memory afresh.
class AsideWorkspace {
  public:
    // `written`: the caller writes every text and end of every shot (as a commit does), so that only
    // the angles a derived shot keeps are cleared of the last computation aside.
    AsideWorkspace(const ConnectionGrid& grid, int shots, bool written = false);
    ~AsideWorkspace();
    AsideWorkspace(const AsideWorkspace&) = delete;
    AsideWorkspace& operator=(const AsideWorkspace&) = delete;
    Workspace& ws() { return *ws_; }
    SurveyObject& object();

  private:
    const ConnectionGrid& grid_;
    std::unique_ptr<Workspace> ws_;
};

class PointGrid {
  public:
    std::vector<PointRow> rows; // grid row r is rows[r - 1]

    PointGrid() = default;
    // The name index points into the rows it was built from: a copy builds its own.
    PointGrid(const PointGrid& other) : rows(other.rows) {}
    PointGrid& operator=(const PointGrid& other) {
        rows = other.rows;
        Touch();
        return *this;
    }

    int RowCount() const { return static_cast<int>(rows.size()); }
    // Column 0 the name, 1..3 the coordinates shown, 4 the signed end; "" outside the grid.
    std::string CellText(int r, int col) const;
    // A typed coordinate (col 1..3): shown and unrounded value become the text. `typed` false keeps the
    // cell's typed mark as it was (a cell only tidied, not typed).
    void SetCoordinate(int r, int col, std::string text, bool typed = true);
    // The first row (1..) whose name equals `name` exactly, 0 when none. Uses an index that is
    // rebuilt after the rows change (Touch()).
    int Find(const std::string& name) const;
    // Call after rows were added, removed, renamed or reordered (the index points into the rows).
    void Touch() {
        indexValid_ = false;
        ++listing_;
    }
    // Counts the listings of the rows (each Touch()).
    std::uint64_t Listing() const { return listing_; }
    // Sorts rows in the given order (stable; the name is the key, coordinates break ties).
    void Sort(int mode);

  private:
    mutable std::unordered_map<std::string_view, int> index_;
    mutable bool indexValid_ = false;
    std::uint64_t listing_ = 1;
};

// True when `a` goes before `b` in point order `mode`.
bool PointNameLess(const std::string& a, const std::string& b, int mode);

struct VariantRow {
    std::string name;                 // "A4 (v.12)"
    std::array<std::string, 3> shown; // east, north, height as shown
    std::string ends;                 // ";+3;-12": every connection end of the variant, in row order
};

// The place end `side` (0 the point, 1 the target) of row r shows among the variants: its coordinates
// rounded to the grid's decimals, 0 for an empty one. Ends of one place make one variant.
std::array<std::string, 3> VariantPlace(const ConnectionGrid& grid, int r, int side);

// The variants of point `name`: every end where the name occurs (from-end before to-end, rows in
// order, rows the computation leaves out and rows for which `included` says false skipped), merged
// when their three shown texts agree.
std::vector<VariantRow> ListVariants(const ConnectionGrid& grid, const std::string& name,
                                     const std::function<bool(int)>& included = {});

// Connection ends by point name: (row, 0) for a from-end, (row, 3) for a to-end, in row order.
std::unordered_map<std::string_view, std::vector<std::pair<int, int>>> EndsByName(const ConnectionGrid& grid);

// The first point or target of the connections (rows in order, the point before the target) that
// the points grid does not list; nullopt when all are listed. Exact comparison.
std::optional<std::string> FirstUnlistedName(const ConnectionGrid& grid, const PointGrid& points);

// Whether the points grid lists a (named) point that no connection names any longer; the removal of
// every such point, as a window opened afresh does not list them.
bool ListsUnnamedPoint(const ConnectionGrid& grid, const PointGrid& points);
void DropUnnamedPoints(const ConnectionGrid& grid, PointGrid& points);

// The first end coordinate beyond the survey range among the rows whose shot the commit derives from
// their ends (rows in order, each row's six ends in order), as it stands without the blanks at its
// ends; nullopt when there is none. Rows that keep their loaded geometry are not read.
std::optional<std::string> FirstEndBeyondRange(const ConnectionGrid& grid);

// Everything a load puts into the window's grids.
struct CoordinateLoad {
    ConnectionGrid* connections = nullptr;
    PointGrid* points = nullptr;
    std::vector<VariantRow>* variants = nullptr;
};
// Loads object `o` into the grids: connections and ends, one point per station that an included
// shot touches (status not "0"), and, without coordinates, one per station that only shots left out
// name, sorted in `sortMode`, and the variants of the first point. The fixed station's numeric
// coordinates (0 for a link string) are added to every coordinate. The points grid is attached.
void LoadCoordinateEditor(const SurveyObject& o, int decimals, int sortMode, const CoordinateLoad& into);

} // namespace vl::entry
