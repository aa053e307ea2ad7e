#pragma once
// Committing the coordinate-entry window's connections as shots of the current object: each connection
// becomes a shot whose length, azimuth and inclination are derived from its two stations' coordinates,
// and the object is then recomputed like any measured survey.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>


namespace vl {

struct Workspace;
struct Shot;
struct SurveyObject;
struct ComputeOptions;
struct ComputedAside;

// What the commit reads of the coordinate-entry window: the connections grid, its column map and the
// hidden grid of the connections' end coordinates. The window implements it over its own grids; a test
// implements it over plain tables.
class CoordinateGridSource {
  public:
    virtual ~CoordinateGridSource() = default;

    // Logical fields of a connection, the argument of Column().
    enum Field {
        kFrom = 1,
        kTo,
        kLeft1,
        kRight1,
        kUp1,
        kDown1,
        kLeft2,
        kRight2,
        kUp2,
        kDown2,
        kNote,
        kSwitches,
    };

    // Number of rows of the connections grid, the title row 0 included.
    virtual int Rows() const = 0;
    // Column of the connections grid that holds logical field 1..12 (the window's column map `red`).
    virtual int Column(int field) const = 0;
    // Text of a cell of the connections grid `tabela` (UTF-8), exactly as it stands; "" outside the grid.
    virtual std::string Cell(int row, int column) const = 0;
    // Text of a cell of the hidden end-coordinate grid `tabelax`: columns 0, 1, 2 hold the from-station's
    // east, north and height, columns 3, 4, 5 the to-station's; "." or "," is the decimal separator;
    // "" outside the grid.
    virtual std::string CoordinateCell(int row, int column) const = 0;

    // The shot a row was loaded from, as far as the user has left it alone. Opening an object and
    // confirming must change no data: a shot left out of the computation or not connected has no
    // computed ends to derive its length and angles from, and a colour the switch text writes as a
    // digit would be lost by re-encoding.
    struct StoredGeometry {
        std::string length, azimuth, inclination;
    };
    // The stored length, azimuth and inclination of the row's shot while its end coordinates have
    // not been written; null when they must be derived from the ends.
    virtual const StoredGeometry* PristineGeometry(int /*row*/) const { return nullptr; }
    // The stored switch record while the row's switch cell is untouched; null otherwise.
    virtual const std::string* StoredSwitchRecord(int /*row*/) const { return nullptr; }

    // The window shows the object's ends with an offset added (east, north, height: the fixed
    // station's coordinates, or what the relative display leaves of them). The commit derives the
    // shots from the ends as shown, and hands the ends back without the offset, in the object's own
    // frame: a shot the computation does not place (one it leaves out, a piece not tied to the rest)
    // then stays where it is, however often the window commits.
    virtual std::array<double, 3> EndOffset() const { return {}; }
    // End coordinate `column` (as CoordinateCell) of the row's shot as the object holds it, while the
    // row has not written that end: handed back to the bit. nullopt otherwise.
    virtual std::optional<double> UnwrittenEnd(int /*row*/, int /*column*/) const { return std::nullopt; }

    // The computation of this commit made aside before it (the window computes the commit to see that
    // every value typed stands) from what the grid holds now, for the object to take over
    // (TakeOverComputation); null without one, or once the grid changed.
    virtual ComputedAside* Aside() const { return nullptr; }
};

// Commits the connections into the current object (ws.store.currentobject), which the caller has made
// current and given its header. The object gets one shot per connection row (the grid's rows less the
// title row); the copy grows the shot capacity as the rows outgrow it. Copies the eleven text fields of
// every row, encodes its switch text, takes the end coordinates, derives the shot's length and, when
// both stations are named and differ, its inclination and azimuth (declination taken off), takes the
// first from-station as the fixed station when none is set, keeps the ends in the object's own frame
// (EndOffset, UnwrittenEnd), and finally computes the object with ComputeObject (with `options` when
// given). Each shot is written anew: nothing an earlier computation left in its slot stays. With `keep`,
// the object is computed aside into it (ComputeAside); without `options` and `keep`, the object takes
// over the grid's computation aside (its shots with it) where that is this commit's computation. With
// no current object nothing happens.
void ApplyCoordinateGrid(Workspace& ws, const CoordinateGridSource& grid, const ComputeOptions* options = nullptr,
                         ComputedAside* keep = nullptr);

// The length and, when both stations are named and differ, the inclination and azimuth of a shot
// from the coordinates of its two ends (endx1.. as east, height, north), as the commit derives them.
void DeriveShotFromEnds(Shot& shot, double declination);


} // namespace vl
