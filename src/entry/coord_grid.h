#pragma once
// The coordinate-entry window's grids as data, without a window:
//   - ConnectionGrid: the connections (`tabela`, row i is shot i, twelve fields through the column
//     map) with, per row, the unrounded end coordinates of both stations (the hidden `tabelax`);
//   - PointGrid: the points (`tabela2`): name, east, north, height and the signed connection end
//     of its first occurrence;
//   - the variants of one point (`tabela3`).
//
// Opening and confirming changes no data: every row remembers the shot it was loaded from, and a
// cell or an end nobody has written since hands the stored value back to the commit. The rows follow
// the object as the shot grid's do (ShotGrid): before a commit, and whenever the window is entered
// again, a cell nobody has written since the load or the last commit takes what the object holds now
// (a flip another window wrote into a switch record), and so does the geometry of a row whose ends
// nobody has written (a correction's lengths and angles); after it, row r is the object's shot r as
// committed. The coordinates follow the object the same way: an end coordinate nobody has written
// takes the end the object has computed now (a correction, its undo, a misclosure move made in a
// drawing window), and so does a point's coordinate the user has not typed, with the ends that carry
// it; what the user typed stays, so that a commit derives the shots from the typed coordinates and
// the stored ends around them, as a window opened afresh would. A variant chosen or a mean taken is
// held as the choice and made again on the ends as they then stand (ConnectionChoice). A point's
// coordinate cell keeps an unrounded shadow beside the rounded text it shows, so that carrying a
// point into its connections never rounds away precision.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/compute/coordinate_grid.h"
#include "entry/coord_fields.h"

namespace vl {
struct SurveyObject;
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

// The stored geometry of a shot, handed back for a row that was not edited.
using StoredGeometry = CoordinateGridSource::StoredGeometry;

// How an end coordinate is written: a value the user gave it (typed into the point, the variant or
// the coordinates asked for, pasted, a variant or a mean chosen), or one carried over from a point's
// row (the coordinates the user did not type in it), which follows the point.
enum class EndWrite { kTyped, kCarried };

class PointGrid;

struct PointRow {
    std::string name;
    std::array<std::string, 3> shown; // east, north, height as shown (columns 1..3)
    std::array<std::string, 3> full;  // the unrounded value behind each shown text
    std::string end;                  // signed connection end of the first occurrence ("+3", "-12")
    std::array<bool, 3> typed{};      // the user typed the coordinate since the load or the last commit
};

// How the user chose a point's coordinates among its variants: one variant as the variants grid lists
// it ("Izberi varianto"), the plain mean of the listed variants, or the mean of every end unrounded.
enum class PointChoice : std::uint8_t { kVariant, kPlainMean, kWeightedMean };

// A choice the user made in a connection grid, with the state of the point's ends just before it (each
// end by the grid row it lies in and its side), so that the same choice can be made again on the grid
// of another state of the object: whenever the window follows the object (a correction, its undo, a
// misclosure move elsewhere), at the commit, and when a correction's undo makes the commit again.
// Made again, a choice is made on the whole point or not at all, never on some of its ends:
//   - a variant is held by what it is, the ends it was made of (`place`), while those ends still lie
//     together, wherever the variants are listed then; once another change has taken them apart, the
//     place is no longer one, and the choice is what the same command, variant `k` among the variants
//     then listed, chooses; when fewer than k are listed, the command chooses nothing, and the ends
//     stand as they would without it;
//   - a mean is the mean of the ends as they then stand.
struct ConnectionChoice {
    struct End {
        std::uint32_t row = 0;                            // the row's identity (ConnectionEdits::ids)
        int side = 0;                                     // 0 the point, 1 the target
        std::uint8_t written = 0, typed = 0, carried = 0; // bits 0..2: east, north, height
        std::uint16_t chosen = 0;                         // the earlier choice its coordinates came from
        std::array<std::string, 3> text;                  // the typed coordinates
    };
    std::string name;
    PointChoice kind = PointChoice::kVariant;
    int k = 0; // for kVariant: the variant's number (1..) as the user chose it
    std::vector<End> before;
    // For kVariant: the ends (row identity, side) of the chosen variant, in row order.
    std::vector<std::pair<std::uint32_t, int>> place;
};

// What the user wrote into a connection grid since it took the object's shots or last committed them
// (ConnectionGrid::Edits): the rows by the shots they hold, the cells and ends written, the choices
// made, and the points whose coordinates the carried ends follow. Together with the object they give
// the grid the commit reads (ConnectionGrid::LoadEdits).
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
        std::uint8_t endsWritten = 0, endsTyped = 0, endsCarried = 0;
        std::vector<std::string> ends;                     // the written ends' texts, in end order
        std::vector<std::pair<int, std::uint16_t>> chosen; // (end, choice) for the ends a choice wrote
        // Bit c: end c as the window holds it where the object's shot has no place (the computation
        // left it out) and the window shows the end it was given rather than the one the object
        // holds; `held` their texts, in end order.
        std::uint8_t endsHeld = 0;
        std::vector<std::string> held;
    };
    std::vector<Row> rows;
    std::vector<ConnectionChoice> choices;
    // The ties the user typed that joined two pieces of the survey (ConnectionGrid::CarryPoint), in
    // order: the row (by its identity) and side named, the point's name and which of its coordinates
    // the user had typed then. Made again on the object as it then stands, they place the ends as the
    // computation of that object with the names the rows hold puts them (ConnectionGrid::PlaceTies).
    struct Tie {
        std::uint32_t row = 0;
        int side = 0;
        std::string name;
        std::array<bool, 3> typed{};
    };
    std::vector<Tie> ties;
    std::vector<PointRow> points; // the points of the names that carried ends follow
    int decimals = 3;
    std::array<double, 3> offset{}; // east, north, height (see ConnectionGrid::Load)
    std::uint32_t nextId = 1;
};

// True when a coordinate the user typed for point `p` lies elsewhere than `place` (east, north,
// height): beyond half a unit of the last of `decimals` decimals shown, or beyond the survey range.
bool TypedElsewhere(const PointRow& p, const std::array<double, 3>& place, int decimals);

// How a point's coordinate c (0..2) goes into its ends: as typed when the user typed it.
inline EndWrite PointWrite(const std::array<bool, 3>& typed, int c) {
    return typed[static_cast<std::size_t>(c)] ? EndWrite::kTyped : EndWrite::kCarried;
}

class ConnectionGrid {
  public:
    ConnectionGrid();

    CoordColumnMap map = CoordColumnMap::Default();

    // Replaces every row with the shots of `o` (one empty row when it has none): names and note as
    // stored, dimensions rounded to `decimals`, switch records as switch text, and the computed ends
    // of each shot with (x0, y0, z0) added (east, height, north of the fixed station).
    void Load(const SurveyObject& o, int decimals, double x0, double y0, double z0);
    void Clear();

    // As ShotGrid::TakeObjectChanges, for the cells, the ends and the points: the ends nobody has
    // written take the object's computed ends where these moved; a point's coordinate the user has
    // not typed takes the computed coordinate of the point's first end, where that moved, and carries
    // it into the ends that carry the point; each choice is then made again on the ends as they stand.
    // What changed is told apart: a cell's text, or an end or a point's coordinate (the points grid
    // and the variants then show it).
    struct Followed {
        bool cells = false;
        bool coordinates = false;
    };
    Followed TakeObjectChanges(const SurveyObject& o, PointGrid& points);
    // As ShotGrid::HandedOver; the ends count as unwritten again, the row's geometry being the one
    // the commit derived from them, and show the object's computed ends (only those that changed are
    // written again); no coordinate of a point counts as typed.
    void HandedOver(const SurveyObject& o, PointGrid& points);
    // As ShotGrid::ShotOfRow.
    int ShotOfRow(int r, const SurveyObject& o) const;
    // What the user wrote since the load or the last commit, the rows by the shots of `o` they hold
    // (a row whose shot cannot be told holds the shot of its place); `points` gives the points the
    // carried ends follow.
    ConnectionEdits Edits(const SurveyObject& o, const PointGrid& points) const;
    // The grid a coordinate window opened on `o` would hold with `edits` made in it: the shots of `o`
    // in the rows of `edits`, with the cells and ends written; the ends that carry a point take the
    // point's coordinates as `o` gives them, and each choice is made again among the variants the
    // point's ends then have. A row whose shot `o` leaves out of the computation takes the ends the
    // window held for it (the ones it was committed with), which a load from `o` would not give.
    void LoadEdits(const SurveyObject& o, const ConnectionEdits& edits);
    // A choice among the variants of `name` (variant k, 1.., as ListVariants lists them, for kVariant)
    // is about to be written into its ends: the grid notes the ends' state (their values before it),
    // and MarkChosen then binds the ends it wrote to it.
    std::uint16_t BeginChoice(const std::string& name, PointChoice kind, int k);
    void MarkChosen(std::uint16_t choice);
    std::uint64_t loadnumber() const { return loadnumber_; }
    // True when field k of row r has been written since the load or the last commit.
    bool Edited(int r, int k) const;

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int decimals() const { return decimals_; }

    // Text of field k (1..12) of row r as the grid shows it; "" outside the grid.
    const std::string& Text(int r, int k) const;
    // Writes field k of row r; writing the text it already shows changes nothing.
    void SetText(int r, int k, std::string text);
    bool Pristine(int r, int k) const;
    // Column access through the map; column 0 is the row number.
    std::string CellText(int r, int col) const;
    void SetCell(int r, int col, std::string text);

    // End coordinate c (0..5: east, north, height of the point, then of the target) of row r.
    const std::string& End(int r, int c) const;
    // True while end c of row r holds the value a choice wrote into it (BeginChoice, MarkChosen).
    bool Chosen(int r, int c) const;
    // Writes an end; a text equal to the present one changes nothing.
    void SetEnd(int r, int c, std::string text, EndWrite how = EndWrite::kTyped);
    // Row r's station on side 0 (point) or 1 (target) has been named `point`: its end takes the point's
    // coordinates (PointWrite). A point without coordinates (a name new to the window) leaves an end
    // that is still the shot's own as it is: the renamed shot keeps its length and angles rather than
    // lose them to ends that say nothing; any other end is emptied with it. So does a point whose place
    // (not typed) the computation gave in another piece of the survey than the row's shot: pieces that
    // no tie joins are each placed from their own first shot, so their places say nothing of one
    // another, and the row, as the same name typed in the shot entry, keeps its measured shot, by
    // which the computation then joins the two pieces. Every end nobody has written then shows where the
    // computation puts its station with the names the rows hold (a scratch computation of the object,
    // SetObjectSource), as a window opened after the tie was committed shows it, so that a coordinate
    // typed now is derived against places of one origin. True when an end moved.
    bool CarryPoint(int r, int side, const PointRow& point);
    // The object the rows hold (null when there is none): a tie that joins pieces asks it for the
    // computation (PlaceTies). Set by the grid's owner.
    void SetObjectSource(std::function<const SurveyObject*()> source) { objectSource_ = std::move(source); }
    // True when row r holds a shot the computation left out: its ends are no place, so a point neither
    // is listed from them nor carries its coordinates into them, and the shot keeps what was measured.
    bool LeftOutRow(int r) const;
    // The first point among `points` with a coordinate typed that cannot stand where it was typed: the
    // first station of a piece of the survey that neither holds the fixed station nor was tied to
    // another piece in this window (the computation places such a piece from that station, at a
    // conventional place no shot relates to the fixed station), typed elsewhere than it stands.
    std::optional<std::string> FirstTypedPointOffItsPiece(const PointGrid& points) const;
    // What the ends are shown with over the object's own (east, north, height), and end c of row r
    // as the object holds it while nobody has written it nor carried a point into it (nullopt
    // otherwise, and for a row added since): what the commit hands back, in the object's own frame.
    const std::array<double, 3>& EndOffset() const { return offset_; }
    std::optional<double> UnwrittenEnd(int r, int c) const;
    // Moves every end by the same amounts (east, north, height) without counting as an edit: the
    // differences between the ends, and so each row's shot, stay as they were. An empty end (no
    // coordinates yet) stays empty, and an end beyond the survey range stays as typed.
    void ShiftEnds(double east, double north, double height);

    // What the commit stores for field k (1..11) of row r: the cell's text once written, else the
    // value the shot held when it was loaded.
    const std::string& CommitText(int r, int k) const;
    // The loaded switch record of row r while its switch cell is untouched and the record is not
    // empty; null otherwise.
    const std::string* StoredSwitchRecord(int r) const;
    // The loaded length, azimuth and inclination of row r while its ends have not been written; null
    // otherwise (also for a row that did not come from a shot).
    const StoredGeometry* PristineGeometry(int r) const;
    // What the commit is to take instead of deriving row r's shot from its ends: the pristine
    // geometry; or, when a named station of the row has no coordinates at all (its three end cells
    // empty, as in a new row whose name is not a known point), no geometry (empty length, azimuth and
    // inclination), so that the shot is left out of the computation rather than measured from 0, 0, 0;
    // null when the shot is to be derived from the ends.
    const StoredGeometry* CommitGeometry(int r) const;
    // True when station side 0 (point) or 1 (target) of row r is named and its end has no coordinates.
    bool NamedEndWithoutCoordinates(int r, int side) const;

    // Row shape; positions are clamped, the grid keeps at least one row.
    void InsertRows(int r, int count = 1);
    void RemoveRows(int r1, int r2);
    void SetRowCount(int n);
    void ClearRow(int r);
    // Empties the cells of a block of grid columns (1..12); rows and columns in either order.
    void ClearBlock(int r1, int c1, int r2, int c2);

  private:
    struct Stored {
        std::array<std::string, kCoordColumns> value; // 1..11 as stored, 12 the switch record
        StoredGeometry geometry;
        std::array<double, 6> ends{}; // the shot's computed ends, east, north, height of each
    };
    struct Row {
        int source = 0;               // shot the row was loaded from (index into stored_), 0 for a new row
        std::uint32_t id = 0;         // the row's identity, kept while rows are inserted and removed
        std::uint16_t own = 0;        // bit k: field k holds its own text
        std::uint16_t edited = 0;     // bit k: field k written since the load or the last commit
        std::uint8_t endsWritten = 0; // bit c: end c written since the load or the last commit
        std::uint8_t endsTyped = 0;   // bit c: end c holds a value the user gave it
        // Bit c: end c carries its point's coordinate (written or found equal) and follows the point.
        std::uint8_t endsCarried = 0;
        std::array<std::string, kCoordColumns> text;
        std::array<std::string, 6> ends;
        // Per end coordinate: the choice (1.. into choices_) its value came from, while it holds it.
        std::array<std::uint16_t, 6> chosen{};
    };
    const Row* RowAt(int r) const;
    std::uint32_t NewId() { return nextId_++; }
    // The first end of point `name` (among `ends`, its ends in order) that holds coordinate c (0..2) of
    // its own: one the user typed, or a loaded shot's station still under the name it was loaded with.
    // Where no row holds one (the rows naming the station retyped), the object's own place of the
    // station: its first shot in the computation that names it (`stations`), the point before the
    // target. `row` is 0 for such an end; `shot` is the stored shot of an end not typed.
    struct OwnEnd {
        int row = 0, shot = 0, end = 0;
        bool typed = false;
    };
    // The stations of an object by name, each at the first shot the computation takes that names it
    // (shot, end 0 or 3), as a window opened on the object lists its points; built at the first look-up.
    class Stations {
      public:
        explicit Stations(const SurveyObject& o) : o_(o) {}
        std::optional<std::pair<int, int>> Find(std::string_view name) const;

      private:
        const SurveyObject& o_;
        mutable std::optional<std::unordered_map<std::string_view, std::pair<int, int>>> map_;
    };
    // Row r (in piece `mine`) was tied to `point` of piece `theirs` (CarryPoint): the tie is noted and,
    // given the object `o` the rows hold, its ends placed (PlaceTies). True when an end moved.
    bool JoinPieces(int mine, int theirs, int r, int side, const PointRow& point, const SurveyObject* o);
    // The computation run on a copy of `o` with the station names as the rows hold them: where it puts
    // each shot's ends (tiedEnds_).
    void ComputeTies(const SurveyObject& o);
    // ComputeTies, and every end nobody has written, typed or carried a point into shows where it puts
    // the station, as a window opened afresh after the ties were committed shows it. True when an end
    // changed.
    bool PlaceTies(const SurveyObject& o);
    std::optional<OwnEnd> FirstOwnEnd(const std::vector<std::pair<int, int>>& ends, const std::string& name,
                                      int c, const Stations& stations) const;
    // End `end` (0..5) of stored shot `shot` as the object has computed it, with the window's offset,
    // or where the computation puts it with the ties typed since (tiedEnds_).
    double ComputedEnd(int shot, int end) const;
    // The pieces of the survey (ShotPieces) of the object the rows took; the piece of a station name
    // (0 when no shot the computation took names it), found at the first question.
    void TakePieces(const SurveyObject& o);
    int PieceOfName(const std::string& name) const;
    // Point p's coordinates the user did not type show its first own end (or the object's place of the
    // station), and the ends of `ends` (the point's) that carry the point take them again. With `moved`
    // (bit c of moved[s]: end c of shot s moved), only a coordinate whose own end is a computed one that
    // moved is looked at. True when the point changed.
    bool FollowPoint(PointRow& p, const std::vector<std::pair<int, int>>& ends, const Stations& stations,
                     const std::vector<std::uint8_t>* moved);
    // The carried ends of every point take the point's coordinates (PointSource, else `points`).
    void CarryPoints(const SurveyObject& o, const std::vector<PointRow>& points);
    // Makes every choice still bound to an end again on the ends as they now stand (see
    // ConnectionChoice); the names whose ends it changed are returned.
    std::vector<std::string> MakeChoicesAgain(const SurveyObject& o);
    // Writes end c of `row` as SetEnd does, without touching the choice it came from.
    static void WriteEnd(Row& row, int c, std::string text, EndWrite how);
    // What a cell of field k shows for the stored value.
    std::string Shown(int k, const std::string& value) const;

    std::vector<Stored> stored_; // [0] unused
    std::vector<Row> rows_;
    int decimals_ = 3;
    // What is added to the object's computed ends to show them (east, north, height): the fixed
    // station's coordinates at the load, moved by every shift since.
    std::array<double, 3> offset_{};
    // The ends were shifted since they last took the computed ends (ShiftEnds): their texts are no
    // longer exactly the computed ends with the offset.
    bool endsShifted_ = false;
    // The loading of the object the rows map to, and its shot count then (see ShotGrid).
    std::uint64_t loadnumber_ = 0;
    int shotcount_ = 0;
    std::uint32_t nextId_ = 1;
    std::vector<ConnectionChoice> choices_; // made since the load or the last commit
    std::vector<int> pieces_;               // per stored shot: the first shot of its piece, 0 left out
    std::string fixedName_;                 // the object's fixed station
    std::vector<int> joined_; // the pieces tied to another one since the load or the last commit
    // While a tie typed since joined pieces: per stored shot, its ends (object frame) as the computation
    // puts them with the names the rows hold (none for a shot it leaves out); and the ties themselves.
    std::vector<std::optional<std::array<double, 6>>> tiedEnds_;
    std::vector<ConnectionEdits::Tie> ties_;
    std::function<const SurveyObject*()> objectSource_;
    mutable std::optional<std::unordered_map<std::string, int>> pieceOfName_;
    static const std::string kEmptyText;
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
    void Touch() { indexValid_ = false; }
    // Sorts rows in the given order (stable; the name is the key, coordinates break ties).
    void Sort(int mode);

  private:
    mutable std::unordered_map<std::string_view, int> index_;
    mutable bool indexValid_ = false;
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
// order, rows for which `included` says false skipped), merged when their three shown texts agree.
std::vector<VariantRow> ListVariants(const ConnectionGrid& grid, const std::string& name,
                                     const std::function<bool(int)>& included = {});

// Connection ends by point name: (row, 0) for a from-end, (row, 3) for a to-end, in row order.
std::unordered_map<std::string_view, std::vector<std::pair<int, int>>> EndsByName(const ConnectionGrid& grid);

// The first point or target of the connections (rows in order, the point before the target) that
// the points grid does not list; nullopt when all are listed. Exact comparison.
std::optional<std::string> FirstUnlistedName(const ConnectionGrid& grid, const PointGrid& points);

// The first point (in the grid's order) with a coordinate the user typed that no connection places:
// no row names it but rows whose shot the computation left out (ConnectionGrid::LeftOutRow), whose
// ends are no place, so that the coordinate could not stand where it was typed; nullopt when none.
std::optional<std::string> FirstTypedPointWithoutPlace(const ConnectionGrid& grid, const PointGrid& points);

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
// name, sorted in `sortMode`, and the variants of the first point. The
// fixed station's numeric coordinates (0 for a link string) are added to every coordinate.
void LoadCoordinateEditor(const SurveyObject& o, int decimals, int sortMode, const CoordinateLoad& into);

} // namespace vl::entry
