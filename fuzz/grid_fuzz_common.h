#pragma once
// Shared body of the grid-reader fuzz targets: a read from any bytes, and for an accepted grid what
// the window does next (the hand-off snapshot, every save form with its check, and reading the
// Surfer form back, which must give the same size).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "layers/grid_readers.h"
#include "layers/grid_writer.h"

namespace grid_fuzz {

inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

inline void ReadAndUse(std::string_view bytes, int entry) {
    vl::layers::GridStore start;
    start.SetMaxTableSize("40", 3); // small tables keep the fuzzer fast; cutting is exercised more
    const vl::layers::GridReadResult r = vl::layers::ReadGridBytes(bytes, entry, start, 3);
    if (!r.ok) {
        Check(!r.error.empty(), "a refused read names its reason");
        return;
    }
    Check(r.grid.AllHeld(), "an accepted grid holds no number too large to be held");
    const vl::layers::GridStore& g = r.grid;
    Check(g.rows() >= 2 && g.cols() >= 2 && g.rows() <= 40 && g.cols() <= 40, "grid size within bounds");
    const auto snap = g.MakeSnapshot();
    Check(snap->gridheight.size() == static_cast<std::size_t>(g.rows() + 1) * (g.cols() + 1), "snapshot size");
    // Every save form with the save's check, which opens the written file again.
    for (int form = 1; form <= 6; ++form) (void)vl::layers::CheckGridSave(g, form, 3);
    const vl::layers::GridReadResult back = vl::layers::ReadGridBytes(vl::layers::WriteGridText(g, 1), 1, start, 3);
    Check(back.ok && back.grid.rows() == g.rows() && back.grid.cols() == g.cols(), "Surfer text reads back");
}

} // namespace grid_fuzz
