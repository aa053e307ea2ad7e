#pragma once
// Everything a surface grid store holds that its commands may change, as one comparable value: the
// counts, the maximum, the extent and every node.

#include <string>
#include <vector>

#include "layers/surface_grid.h"

namespace vl::testing {

inline std::vector<std::string> GridStoreWhole(const layers::GridStore& g) {
    std::vector<std::string> all = {std::to_string(g.rows()), std::to_string(g.cols()),
                                    std::to_string(g.maxtablesize()), g.x1, g.x2, g.dimx, g.y1, g.y2, g.dimy};
    for (int r = 1; r <= g.rows(); ++r)
        for (int c = 1; c <= g.cols(); ++c) all.push_back(g.cell(r, c));
    return all;
}

} // namespace vl::testing
