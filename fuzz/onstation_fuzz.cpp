// On Station import with its surface grid: the first byte picks the answer to the unit question. What
// it loads is exported again and read back as the export reads its file back before writing it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/workspace.h"
#include "exchange/compass.h"
#include "exchange/onstation.h"
#include "exchange_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool adapt = data[0] & 1;
    vl::exchange::OnStationFile file =
        vl::exchange::ReadOnStation(bytes, adapt ? 1 / 0.3048 : 1, adapt, 0.3048);
    if (file.grid && file.grid->cells.size() != static_cast<std::size_t>(file.grid->rows) *
                                                    static_cast<std::size_t>(file.grid->cols)) {
        std::fputs("grid cells do not match its size\n", stderr);
        std::abort();
    }
    // A grid of millions of nodes adds nothing to the read-back but time.
    const vl::exchange::SurfaceGrid* grid =
        file.grid && file.grid->cells.size() <= 65536 ? &*file.grid : nullptr;
    vl::fuzz::StoreAndCompute(std::move(file.result), [grid](vl::Workspace& ws) {
        std::vector<int> rows;
        for (int i = 1; i <= ws.store.objectcount(); ++i) rows.push_back(i);
        const std::string written = vl::exchange::WriteOnStation(ws.store, rows, "fuzz", 1, grid);
        for (const vl::exchange::ReadBackDifference& d :
             vl::exchange::OnStationReadBack(ws, rows, written, 1, grid, "fuzz.cdi")) {
            if (d.object < 0 || d.object > ws.store.objectcount() ||
                (d.shot && (d.shot < 1 || d.shot > ws.store.object(d.object).shotcount()))) {
                std::fputs("a read-back difference names no object or shot\n", stderr);
                std::abort();
            }
            // A shot named as left out is one the writer skips; a value of a shot, one it writes.
            if ((d.kind == vl::exchange::ReadBackKind::LeftOut || d.kind == vl::exchange::ReadBackKind::Shot) &&
                vl::exchange::ShotWritten(ws.store.object(d.object), d.shot) !=
                    (d.kind == vl::exchange::ReadBackKind::Shot)) {
                std::fputs("a read-back difference names a shot the file does not treat so\n", stderr);
                std::abort();
            }
        }
    });
    return 0;
}
