// Point-overlay reader on any bytes: a point Shapefile, its dBASE table and its .cpg file. The input
// is split at its first "|||" into the .shp bytes and the rest (no split: no dBASE table), the rest
// at its first "|||" into the .dbf bytes and the .cpg text (no split: no .cpg). A table the
// Shapefile save does not refuse opens again from the set it writes as the same rows: every cell, a
// text field's text ("Jama, vhod") as the text it is.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "layers/overlay_readers.h"
#include "layers/overlay_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vl::layers;
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = in.find("|||");
    const std::string_view shp = in.substr(0, cut);
    std::optional<std::string_view> dbf, cpg;
    if (cut != std::string_view::npos) {
        const std::string_view rest = in.substr(cut + 3);
        const std::size_t second = rest.find("|||");
        dbf = rest.substr(0, second);
        if (second != std::string_view::npos) cpg = rest.substr(second + 3);
    }
    const OverlayReadResult r = ReadOverlayShapefile(shp, dbf, cpg, PointTable{}, 3, "E", "N", "H");
    if (r.ok && r.table.rowCount() > kMaxOverlayRows) std::abort();
    // An accepted table holds no coordinate too large to be held.
    if (r.ok && FirstPointTooLarge(r.table, true) != 0) std::abort();
    if (!r.ok && r.message.empty()) std::abort();
    if (!r.ok || CheckOverlaySave(r.table, OverlayFormat::kShapefile, 3)) return 0;
    const ShapefileSet set = WriteOverlayShapefile(r.table);
    const OverlayReadResult back =
        ReadOverlayShapefile(set.shp, std::string_view(set.dbf), std::string_view(set.cpg), r.table, 3, "E", "N", "H");
    if (!back.ok || back.table.rows != r.table.rows) {
        std::fputs("a table the Shapefile save writes opens again as the same rows\n", stderr);
        std::abort();
    }
    return 0;
}
