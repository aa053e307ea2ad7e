#pragma once
// The window tests' surface grid: a level grid over the whole sample survey in a colour nothing else
// in the drawings takes, and a count of the pixels painted in it.

#include <QImage>

#include "core/workspace.h"
#include "layers/layer_state.h"

namespace vl::testing {

inline constexpr QRgb kGroundColour = 0xFF112233; // packed 0x332211: red 17, green 34, blue 51

// A 3 x 3 grid at height 5 from -500 to 500 east and north, handed to the drawings.
inline void PublishGround(Workspace& ws) {
    layers::GridStore& g = ws.layers.grid;
    g.ResizeTable(3, 3);
    g.x1 = "-500", g.x2 = "500", g.y1 = "500", g.y2 = "-500";
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) g.setCell(r, c, "5");
    g.options.colour = 0x332211;
    ws.layers.PublishGrid();
}

inline int GroundPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == kGroundColour;
    return n;
}

} // namespace vl::testing
