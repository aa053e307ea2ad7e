#pragma once
// Shared by the fuzz targets of the survey-format imports: what a reader accepted is stored as an
// import stores it (objects made, tied, computed) in a headless workspace.

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "core/files/project_format.h"
#include "core/workspace.h"
#include "exchange/import_frame.h"

namespace vl::fuzz {

// `then` is given the workspace with the objects made.
inline void StoreAndCompute(exchange::ImportResult&& r, const std::function<void(Workspace&)>& then = {}) {
    if (r.failure != exchange::ImportFailure::None) return;
    Workspace ws;
    const std::size_t n = r.surveys.size();
    if (n == 0 || n > 8) return; // many objects add nothing the first few do not
    // The frame refuses a file with a value beyond the bound before anything is stored.
    if (!exchange::ValueBeyondTheBoundMessage(ws, r.surveys, "fuzz").empty()) return;
    exchange::StoreImportedSurveys(ws, std::move(r.surveys), "fuzz");
    if (ws.store.objectcount() != static_cast<int>(n)) {
        std::fputs("imported objects missing\n", stderr);
        std::abort();
    }
    // What an import loads is never refused for its numbers when its project file is opened again.
    for (int i = 1; i <= ws.store.objectcount(); ++i) {
        SurveyObject saved = ws.store.object(i);
        SurveyObject opened;
        if (files::ReadProjectText(files::WriteProjectText(saved), opened).tooLarge) {
            std::fputs("an imported object's project file is refused\n", stderr);
            std::abort();
        }
    }
    if (then) then(ws);
}

} // namespace vl::fuzz
