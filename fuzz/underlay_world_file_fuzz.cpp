// World-file reader on any bytes. An accepted file gives edges in order for a picture of a size taken
// from the first bytes; the world file written for those edges reads again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "layers/underlay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vl::layers;
    if (size < 2) return 0;
    const int width = 1 + data[0] * 37, height = 1 + data[1] * 41;
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::string why;
    const auto placed = EdgesFromWorldFileBytes(bytes, width, height, data[0] % 11, &why);
    if (!placed) {
        if (why.empty()) {
            std::fputs("a refused world file says why\n", stderr);
            std::abort();
        }
        return 0;
    }
    const EdgeTexts& e = *placed;
    const Edges n = EdgesOf(e);
    if (n.right < n.left || n.top < n.bottom) {
        std::fputs("edges from a world file are in order\n", stderr);
        std::abort();
    }
    EdgeTexts filled = e;
    (void)FillAndCheckEdges(filled, width, height);
    const std::string text = WorldFileText(e, width, height);
    if (n.right > n.left && n.top > n.bottom && std::isfinite(n.right - n.left) && std::isfinite(n.top - n.bottom) &&
        !ReadWorldFile(text).has_value()) {
        std::fputs("a written world file reads again\n", stderr);
        std::abort();
    }
    return 0;
}
