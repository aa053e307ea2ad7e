#pragma once
// A surface grid as the On Station file carries it, handed between the exchange and the surface-grid
// window: node heights on a regular square mesh, row 1 at the northern edge, column 1 at the western.

#include <string>
#include <vector>

namespace vl::exchange {

// Largest node counts a file may bring (per side, and in all).
inline constexpr int kMaxGridSide = 10000;
inline constexpr long long kMaxGridNodes = 16'000'000;

struct SurfaceGrid {
    std::string west, east, south, north; // the edge boxes x1, x2, y2, y1 as text
    std::string cellSize;                 // dimx and dimy
    int rows = 0, cols = 0;               // node rows (north to south) and node columns (west to east)
    std::vector<std::string> cells;       // rows × cols, row by row; "" is a node without a height
    std::string& at(int row, int col) { return cells[static_cast<std::size_t>(row * cols + col)]; }
    const std::string& at(int row, int col) const { return cells[static_cast<std::size_t>(row * cols + col)]; }
};

} // namespace vl::exchange
