#pragma once
// The commit's view of a connections grid without a window: what the coordinate-entry window hands
// the coordinate-grid copy, over a plain ConnectionGrid.

#include "core/compute/coordinate_grid.h"
#include "entry/coord_grid.h"

namespace vl::entry {

class TableSource : public CoordinateGridSource {
  public:
    explicit TableSource(const ConnectionGrid& g) : g_(g) {}
    int Rows() const override { return g_.RowCount() + 1; }
    int Column(int f) const override { return g_.map.ColumnOfField(f); }
    std::string Cell(int r, int c) const override {
        const int k = g_.map.FieldOfColumn(c);
        return k == kCSwitches ? g_.Text(r, k) : g_.CommitText(r, k);
    }
    std::string CoordinateCell(int r, int c) const override { return g_.End(r, c); }
    const StoredGeometry* PristineGeometry(int r) const override { return g_.PristineGeometry(r); }
    const std::string* StoredSwitchRecord(int r) const override { return g_.StoredSwitchRecord(r); }
    std::array<double, 3> EndOffset() const override { return g_.EndOffset(); }
    std::optional<double> UnwrittenEnd(int row, int column) const override {
        return g_.UnwrittenEnd(row, column);
    }

  private:
    const ConnectionGrid& g_;
};

} // namespace vl::entry
