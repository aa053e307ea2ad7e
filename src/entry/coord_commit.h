#pragma once
// The coordinate-entry window's commit, read by the dispatcher (and by a correction's undo making it
// again) through CoordinateGridSource: each row's shot is derived from the ends ConnectionGrid::Resolve
// gives, or keeps its stored geometry. Before it is handed over, the commit is computed on a copy of
// the object, and every value the user gave an end (a point's coordinate typed, a variant cell, a
// choice) must stand there where it was given: a commit that would move one elsewhere is refused,
// naming the point, rather than write shots around a place the computation does not keep.

#include <optional>
#include <string>
#include <vector>

#include "core/compute/coordinate_grid.h"
#include "core/text/letters.h"
#include "entry/coord_grid.h"

namespace vl {
class EntryGrid;
struct SurveyObject;
} // namespace vl

namespace vl::entry {

// What the coordinate commit reads of a connection grid (CoordinateGridSource over it).
class ConnectionSource final : public CoordinateGridSource {
  public:
    explicit ConnectionSource(const ConnectionGrid& grid) : grid_(grid) {}
    int Rows() const override { return grid_.RowCount() + 1; }
    int Column(int field) const override { return grid_.map.ColumnOfField(field); }
    // The text a cell commits: its own text once written, else the value the shot held when loaded.
    std::string Cell(int row, int column) const override;
    std::string CoordinateCell(int row, int column) const override { return grid_.End(row, column); }
    const StoredGeometry* PristineGeometry(int row) const override { return grid_.CommitGeometry(row); }
    const std::string* StoredSwitchRecord(int row) const override { return grid_.StoredSwitchRecord(row); }
    std::array<double, 3> EndOffset() const override { return grid_.EndOffset(); }
    std::optional<double> UnwrittenEnd(int row, int column) const override {
        return grid_.UnwrittenEnd(row, column);
    }
    ComputedAside* Aside() const override { return grid_.Aside(); }

  private:
    const ConnectionGrid& grid_;
};

// Why a commit cannot make a value the user gave stand where it was given.
enum class RefusalReason : std::uint8_t {
    kFixedStation,  // the computation puts the fixed station at its boxes
    kNoPlace,       // no shot the computation takes names the point
    kFirstOfAPiece, // the first station of a piece no shot joins to the fixed station
    kElsewhere,     // the computation puts the point elsewhere
};
struct CommitRefusal {
    std::string point;
    RefusalReason reason = RefusalReason::kElsewhere;
};

// The commit of `grid` (its points attached) with the header boxes `header` computed on a copy of
// the object the grid holds: the first value the user gave that would not stand where it was given
// (rows in order, each row's point before its target; then a point typed that no shot of the commit
// places, in the points' order), with why. nullopt when every value stands: the grid then keeps the
// computation (ConnectionGrid::Aside), its reports written with `letters`, for the commit to take over.
std::optional<CommitRefusal> CoordinateCommitRefusal(const ConnectionGrid& grid, const EntryGrid& header,
                                                     const text::Letters& letters);

// The window's message for a refused commit, in the letters in force.
std::string CommitRefusalText(const CommitRefusal& refusal, const text::Letters& letters);
// The message of a commit a correction's undo made again without the values of `dropped`, which
// cannot stand on the object as it then is.
std::string CommitMadeAgainWithoutText(const std::vector<CommitRefusal>& dropped, const text::Letters& letters);

} // namespace vl::entry
