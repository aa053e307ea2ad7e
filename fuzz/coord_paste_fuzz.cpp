// Clipboard text from other programs pasted into the coordinate-entry grids: into the connections
// (names looked up and added as points), into a point selection in either direction, and over the
// whole points grid (re-initialised from the lines). The first two bytes choose the operation and
// the cells; the rest is the clipboard text. The grids must keep their shape and their invariants:
// no row is gained or lost in the connections, every point has a name index entry, and every name a
// connection uses is still a point after a re-initialisation.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "entry/coord_grid.h"
#include "entry/coord_tools.h"

namespace {

using namespace vl::entry;

[[noreturn]] void Fail(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int op = data[0] % 3;
    const int where = data[1];
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);

    ConnectionGrid grid;
    grid.SetRowCount(5);
    const char* names[5][2] = {{"A", "B"}, {"B", "C"}, {"C", "A"}, {"", "D"}, {"D", ""}};
    for (int r = 1; r <= 5; ++r) {
        grid.SetText(r, kCFrom, names[r - 1][0]);
        grid.SetText(r, kCTo, names[r - 1][1]);
        for (int c = 0; c < 6; ++c) grid.SetEnd(r, c, std::to_string(r * 10 + c) + ".25");
    }
    PointGrid points;
    for (const char* n : {"A", "B", "C", "D"})
        points.rows.push_back({n, {"1", "2", "3"}, {"1.0001", "2", "3"}, "+1"});
    points.Touch();

    if (op == 0) {
        const BlockRect b =
            PasteConnections(grid, points, text, 1 + where % 6, 1 + (where / 6) % 13, where & 1 ? 1 : 5);
        if (b.r1 < 1 || b.r2 > 5 || b.c1 < 1 || b.c2 > kCoordFields) Fail("paste block outside the grid");
    } else if (op == 1) {
        const BlockRect b = PastePoints(grid, points, text, 1 + where % 5, 1 + (where / 5) % 4,
                                        1 + (where / 20) % 5, 1 + (where / 100) % 5);
        if (b.r1 < 1 || b.r2 > points.RowCount() || b.c1 < 1 || b.c2 > 3)
            Fail("paste block outside the points");
    } else {
        ReinitialisePoints(grid, points, text, where % 11);
        for (int r = 1; r <= grid.RowCount(); ++r)
            for (int k : {kCFrom, kCTo})
                if (!grid.Text(r, k).empty() && grid.Text(r, k).find_first_not_of(' ') != std::string::npos &&
                    points.Find(grid.Text(r, k)) == 0)
                    Fail("a connected point was lost");
    }
    if (grid.RowCount() != 5) Fail("the connections changed their row count");
    for (int r = 1; r <= points.RowCount(); ++r)
        if (points.Find(points.rows[static_cast<std::size_t>(r - 1)].name) == 0)
            Fail("a point is missing from the index");
    (void)FirstUnlistedName(grid, points);
    return 0;
}
