#pragma once
// Shared by the fuzz targets of the survey-format imports: what a reader accepted is stored as an
// import stores it (objects made, tied, computed) in a headless workspace.

#include <cstdio>
#include <cstdlib>

#include "core/workspace.h"
#include "exchange/import_frame.h"

namespace vl::fuzz {

inline void StoreAndCompute(exchange::ImportResult&& r) {
    if (r.failure != exchange::ImportFailure::None) return;
    Workspace ws;
    const std::size_t n = r.surveys.size();
    if (n == 0 || n > 8) return; // many objects add nothing the first few do not
    exchange::StoreImportedSurveys(ws, std::move(r.surveys), "fuzz");
    if (ws.store.objectcount() != static_cast<int>(n)) {
        std::fputs("imported objects missing\n", stderr);
        std::abort();
    }
}

} // namespace vl::fuzz
