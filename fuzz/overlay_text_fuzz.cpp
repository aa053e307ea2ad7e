// Point-overlay reader on any bytes: delimited text. The first byte picks the separator and the
// title-line switch, so one corpus covers all of them; an accepted table is then labelled, measured,
// converted and written in every form. Every cell is filed as it came in (a number as a typed one, a
// no-data word in a coordinate as no value, a name with plain blanks and signs), and a table the
// text save does not refuse reads back from it as the same table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/text/strings.h"
#include "layers/line_text.h"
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
    // Filed at the door: filing a cell again changes nothing, so every reader after it takes the
    // number the window shows.
    for (int i = 1; i <= t.rowCount(); ++i) {
        const std::string& name = t.cell(i, kNameColumn);
        if (vl::text::PlainSpacesAndSigns(name) != name || vl::text::TrimBlanks(name).size() != name.size()) {
            std::fputs("a name read from a file is filed as the window files one\n", stderr);
            std::abort();
        }
        for (int c = kEastColumn; c < kLabelColumn; ++c)
            if (PointTable::NumberCellAsFiled(c, t.cell(i, c)) != t.cell(i, c)) {
                std::fputs("a number read from a file is filed as a typed one\n", stderr);
                std::abort();
            }
    }
    // The text save, where it writes, opens again as the table it saved.
    if (!CheckOverlaySave(t, OverlayFormat::kText, 3)) {
        const OverlayReadResult again = ReadOverlayText(WriteOverlayText(t), t, "E", "N", "H");
        bool same = again.ok && again.table.rowCount() == t.rowCount();
        for (int i = 1; same && i <= t.rowCount(); ++i)
            for (int c = 0; c < kLabelColumn; ++c) same = same && again.table.cell(i, c) == t.cell(i, c);
        if (same && t.titleLine)
            for (int c = 1; c <= 7; ++c)
                if (t.columns[static_cast<std::size_t>(c - 1)])
                    same = same && OverlayTitleText(c, again.table.header[static_cast<std::size_t>(c)]) ==
                                       OverlayTitleText(c, t.header[static_cast<std::size_t>(c)]);
        if (!same) {
            std::fputs("a table the text save writes opens again as the same table\n", stderr);
            std::abort();
        }
    }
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
