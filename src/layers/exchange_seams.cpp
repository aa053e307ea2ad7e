/*
 * Carries points and surface grids between the exchange code and the layer tables.
 * ConnectExchangeSeams hands the exchange two callbacks: one leads to GpxToGaussKruger, which
 * prefers a connected calculator over the plain conversion, the other to GridToExchange.
 * GridFromExchange is the way back and fills a copy, leaving `current` as it is.
 */
#include "layers/exchange_seams.h"

#include <algorithm>

#include "core/text/number.h"
#include "core/workspace.h"
#include "layers/coordinate_conversion.h"
#include "layers/grid_readers.h"
#include "exchange/exchange_state.h"
#include "layers/layer_state.h"

namespace vl::layers {

bool GpxToGaussKruger(Workspace& ws, std::string_view lon, std::string_view lat, std::string& east,
                      std::string& north) {
    const std::string longitude(lon), latitude(lat);
    // Tested before the calculator is asked for, so a point off the globe neither loads it nor
    // changes its fields.
    if (!WgsTextsOnTheGlobe(longitude, latitude)) return false;
    // An unset callback or a null calculator falls through to the plain conversion; a calculator
    // that refuses the point does not.
    if (CoordinateCalculator* calc = ws.layers.calculator ? ws.layers.calculator() : nullptr)
        return calc->ConvertToGaussKruger(longitude, latitude, false, east, north);
    return GpxToGaussKruger(lon, lat, east, north);
}

bool GpxToGaussKruger(std::string_view lon, std::string_view lat, std::string& east, std::string& north) {
    if (!WgsTextsOnTheGlobe(std::string(lon), std::string(lat))) return false;
    const auto gk = WgsTextToGk(std::string(lon), std::string(lat), false);
    if (!gk) return false;
    east = gk->y;
    north = gk->x;
    return true;
}

GridStore GridFromExchange(const exchange::SurfaceGrid& in, const GridStore& current, bool* cut) {
    GridStore g = current;
    const int max = g.maxtablesize();
    const int n = std::clamp(in.cols, 1, max), m = std::clamp(in.rows, 1, max);
    if (cut) *cut = in.cols > max || in.rows > max;
    g.ResizeTable(m, n);
    // Rows run north to south in both; of a taller grid the southern rows stay.
    const int skip = std::max(in.rows - m, 0);
    for (int r = 1; r <= m; ++r)
        for (int c = 1; c <= n; ++c) {
            // With 300 rows and a maximum of 255, skip is 45: row 1 takes source row 45 (counted
            // from 0), row 255 takes 299. Positions beyond the end of `cells` become empty.
            const int sr = r - 1 + skip, sc = c - 1;
            const bool inside = sr < in.rows && sc < in.cols &&
                                static_cast<std::size_t>(sr) * static_cast<std::size_t>(in.cols) + sc < in.cells.size();
            g.setCell(r, c, inside ? in.at(sr, sc) : std::string());
        }
    g.x1 = in.west;
    g.x2 = in.east;
    g.y1 = in.north;
    g.y2 = in.south;
    g.dimx = g.dimy = in.cellSize;
    const double x1 = GridStore::Value(g.x1), x2 = GridStore::Value(g.x2);
    const double y1 = GridStore::Value(g.y1), y2 = GridStore::Value(g.y2);
    // A cut grid keeps its node spacing: 401 columns over 4000 m cut to 255 give x2 = x1 + 4000 *
    // 254 / 400 = x1 + 2540. The north edge moves likewise, measured from the south.
    if (in.cols > n) g.x2 = RoundedText(x1 + (x2 - x1) * (n - 1) / (in.cols - 1), 10);
    if (in.rows > m) g.y1 = RoundedText(y2 + (y1 - y2) * (m - 1) / (in.rows - 1), 10);
    FinishGridRead(g);
    return g;
}

exchange::SurfaceGrid GridToExchange(const GridStore& g) {
    exchange::SurfaceGrid out;
    out.west = g.x1;
    out.east = g.x2;
    out.north = g.y1;
    out.south = g.y2;
    out.cellSize = g.dimx;
    out.rows = g.rows();
    out.cols = g.cols();
    out.cells.reserve(static_cast<std::size_t>(out.rows) * static_cast<std::size_t>(out.cols));
    for (int r = 1; r <= g.rows(); ++r)
        for (int c = 1; c <= g.cols(); ++c) out.cells.push_back(g.cell(r, c));
    return out;
}

// Both callbacks hold a reference to `ws`, which must outlive them and stay at its address. The
// grid is read at each call, so an export gets its state at that moment.
void ConnectExchangeSeams(Workspace& ws) {
    ws.exchange.toGaussKruger = [&ws](std::string_view lon, std::string_view lat, std::string& east,
                                      std::string& north) { return GpxToGaussKruger(ws, lon, lat, east, north); };
    ws.exchange.currentSurfaceGrid = [&ws]() -> std::optional<exchange::SurfaceGrid> {
        if (!ws.gridOpen) return std::nullopt;
        return GridToExchange(ws.layers.grid);
    };
}

} // namespace vl::layers
