// Point-overlay reader on any bytes: delimited text. The first byte picks the separator and the
// title-line switch, so one corpus covers all of them; an accepted table is then labelled, measured,
// converted and written in every form.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "layers/overlay_readers.h"
#include "layers/overlay_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vl::layers;
    if (size == 0) return 0;
    PointTable settings;
    const char* separators[] = {"[Tab]", "[Space]", "[Enter]", ";", ",", ""};
    settings.separator = separators[data[0] % 6];
    settings.titleLine = (data[0] & 0x08) != 0;
    for (int k = 0; k < 7; ++k) settings.columns[static_cast<std::size_t>(k)] = ((data[0] >> 4) + k) % 5 != 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    OverlayReadResult r = ReadOverlayText(bytes, settings, "E", "N", "H");
    if (!r.ok) return 0;
    PointTable& t = r.table;
    if (t.rowCount() > kMaxOverlayRows) std::abort();
    // An accepted table holds no coordinate too large to be held: the writers may run on it.
    if (FirstPointTooLarge(t, true) != 0) std::abort();
    t.ComputeOverlayExtents();
    t.RebuildLabels();
    t.ComputeAttributeRanges();
    (void)WriteOverlayText(t);
    (void)WriteOverlayDxf(t);
    const ShapefileSet set = WriteOverlayShapefile(t);
    const OverlayReadResult back = ReadOverlayShapefile(set.shp, std::string_view(set.dbf), std::nullopt, t, 3, "E", "N", "H");
    int points = 0;
    for (int i = 1; i <= t.rowCount(); ++i) points += t.isPoint(i) ? 1 : 0;
    if (!back.ok || back.table.rowCount() != points) {
        std::fputs("a written Shapefile set reads back with its points\n", stderr);
        std::abort();
    }
    (void)t.ConvertCoordinates(true, true, 3);
    return 0;
}
