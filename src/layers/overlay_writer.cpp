#include "layers/overlay_writer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/files/output_sink.h"
#include "core/text/binary.h"
#include "core/text/codepage.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "layers/line_text.h"
#include "layers/overlay_readers.h"

namespace vl::layers {

namespace {

using text::EncodeFloat64Bytes;
using text::EncodeInt32Bytes;

// The lenient number a coordinate cell reads as ("," taken as the decimal point, as typed). The
// DXF and Shapefile writers run only while CheckOverlaySave finds nothing, so it is finite where they
// write it.
double CellNumber(const std::string& s) {
    return text::NumericValue(NormalisedBox(s));
}

// Row r as the text file holds it: the ticked columns, the name without blanks at its ends, the other
// cells as they stand; nothing else (the key and the labels are not written). Where the blank separates
// the fields, a number is written as the window reads it, without the blanks inside it ("463 190" read
// from a file of another separator is 463190, and as it stands it would be two fields).
OverlayRow WrittenRow(const PointTable& t, int r, const std::string& sep) {
    OverlayRow row{};
    for (int c = 1; c <= 7; ++c) {
        if (!t.columns[static_cast<std::size_t>(c - 1)]) continue;
        std::string& cell = row[static_cast<std::size_t>(c)];
        if (c == kNameColumn)
            cell = std::string(text::TrimBlanks(t.cell(r, c)));
        else if (sep == " " && PointTable::NumberColumn(c))
            cell = text::WithoutBlanksInNumber(t.cell(r, c), true);
        else
            cell = t.cell(r, c);
    }
    return row;
}

// The texts of the ticked columns of `cells` joined by the delimiter: a line of the delimited text,
// without its line end and before the code page. Where the reader takes quoted fields, a text that
// holds the delimiter or a quote is written in quotes, as spreadsheets write it, so that it comes back
// as one field ("Jama, vhod" in a "," file is `"Jama, vhod"`), here and in other programs.
std::string Joined(const PointTable& t, const OverlayRow& cells, const std::string& sep) {
    const bool quoted = OverlayTextQuoted(sep);
    std::string line;
    bool first = true;
    for (int c = 1; c <= 7; ++c) {
        if (!t.columns[static_cast<std::size_t>(c - 1)]) continue;
        if (!first) line += sep;
        first = false;
        const std::string& cell = cells[static_cast<std::size_t>(c)];
        line += quoted ? text::QuotedFieldText(cell, sep[0]) : cell;
    }
    return line;
}

std::string TextLine(const PointTable& t, int r, const std::string& sep) {
    return Joined(t, WrittenRow(t, r, sep), sep);
}

// The title line: the titles of the ticked columns as a title line holds them.
std::string TitleLine(const PointTable& t, const std::string& sep) {
    OverlayRow titles{};
    for (int c = 1; c <= 7; ++c)
        titles[static_cast<std::size_t>(c)] = OverlayTitleText(c, t.header[static_cast<std::size_t>(c)]);
    return Joined(t, titles, sep);
}

// Whether a row read back holds what `written` holds, column by column (its key aside). A coordinate
// that is a number is the number it reads as: "1,5" or "463 190" comes back as "1.5" or "463190",
// filed as the reader files every number, the same place. An attribute is the same number only where
// the table holds one number as it reads its attributes (the symbols' sizes and colours), "463 190"
// as "463190"; any other attribute is a text and comes back as it stands, or the row is refused: a
// text "1.234,5" or "Jama, vhod" (from a dBASE text field) would come back as another text, "1234.5"
// or "Jama. vhod".
bool SameRow(OverlayRow read, const OverlayRow& written) {
    read[kKeyColumn].clear();
    for (int c = kEastColumn; c < kLabelColumn; ++c) {
        const auto k = static_cast<std::size_t>(c);
        if (read[k] == written[k] || written[k].empty() || read[k].empty()) continue;
        const bool same = c < kAttributeA
                              ? text::IsNumber(NormalisedBox(written[k])) && CellNumber(read[k]) == CellNumber(written[k])
                              : text::IsNumber(written[k]) && text::IsNumber(read[k]) &&
                                    text::NumericValue(read[k]) == text::NumericValue(written[k]);
        if (same) read[k] = written[k];
    }
    return read == written;
}

// Whether the reader takes row r's line back with every coordinate held. The line goes through the
// code page both ways, as the file holds it and the reader converts it (a character the code page
// lacks is "?" there), and a line end inside a cell makes more than one line of it.
bool TextLineHeld(const PointTable& t, int r, const std::string& sep) {
    const std::string back = text::Cp1250ToUtf8(text::Utf8ToCp1250(TextLine(t, r, sep)));
    AnyLines lines(back);
    for (std::string_view line; lines.Next(line);)
        if (!line.empty() && !OverlayTextRowHeld(OverlayTextRow(line, t.columns, sep))) return false;
    return true;
}

} // namespace

OverlayFormat OverlayFormatOf(const std::string& path) {
    if (path.size() <= 3) return OverlayFormat::kNothing;
    const std::string end = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    if (end == ".shp") return OverlayFormat::kShapefile;
    if (end == ".dxf") return OverlayFormat::kDxf;
    return OverlayFormat::kText;
}

int FirstPointTooLarge(const PointTable& t, bool withHeight) {
    for (int r = 1; r <= t.rowCount(); ++r) {
        if (!t.isPoint(r)) continue;
        for (int k = 0; k < (withHeight ? 3 : 2); ++k)
            if (!std::isfinite(CellNumber(t.cell(r, kEastColumn + k)))) return r;
    }
    return 0;
}

OverlaySaveRefusal CheckOverlaySave(const PointTable& t, OverlayFormat format, int decimals) {
    using Why = OverlaySaveRefusal::Why;
    switch (format) {
    case OverlayFormat::kNothing:
        return {};
    case OverlayFormat::kDxf:
        if (const int r = FirstPointTooLarge(t, true)) return {Why::kTooLarge, r};
        return {};
    case OverlayFormat::kShapefile: {
        // The record holds the number the cell reads as; the reader gives it back as a rounded text,
        // which must be a number the program holds.
        const int axes = t.columns[3] ? 3 : 2;
        for (int r = 1; r <= t.rowCount(); ++r) {
            if (!t.isPoint(r)) continue;
            for (int k = 0; k < axes; ++k)
                if (!ShapefileCoordinateHeld(CellNumber(t.cell(r, kEastColumn + k)), decimals))
                    return {Why::kTooLarge, r};
        }
        // The set as written, opened again: its records are the table's points, in order.
        const ShapefileSet set = WriteOverlayShapefile(t);
        const OverlayReadResult back = ReadOverlayShapefile(
            set.shp, std::string_view(set.dbf), std::string_view(set.cpg), t, decimals, "", "", "");
        int k = 0;
        for (int r = 1; r <= t.rowCount(); ++r) {
            if (!t.isPoint(r)) continue;
            ++k;
            for (int c : {int{kNameColumn}, int{kAttributeA}, kAttributeA + 1, kAttributeA + 2}) {
                if (c != kNameColumn && !t.columns[static_cast<std::size_t>(c - 1)]) continue;
                if (!back.ok || k > back.table.rowCount() ||
                    back.table.cell(k, c) != text::TrimBlanks(t.cell(r, c)))
                    return {Why::kReadOtherwise, r};
            }
        }
        return {};
    }
    case OverlayFormat::kText:
        break;
    }
    // No column ticked: the window saves nothing.
    if (std::none_of(t.columns.begin(), t.columns.end(), [](bool b) { return b; })) return {};
    const std::string sep = OverlayTextSeparator(t.separator);
    for (int r = 1; r <= t.rowCount(); ++r)
        if (!TextLineHeld(t, r, sep)) return {Why::kTooLarge, r};
    // The whole file, as the reader opens it with the window's settings: whatever the file as a whole
    // does to its lines (the code page the reader recognises, a byte-order mark, an empty line it
    // skips) shows in the table it gives.
    const OverlayReadResult back = ReadOverlayText(WriteOverlayText(t), t, "", "", "");
    if (!back.ok) return {Why::kReadOtherwise, 1};
    if (t.titleLine)
        for (int c = 1; c <= 7; ++c) {
            const auto k = static_cast<std::size_t>(c);
            if (t.columns[k - 1] &&
                OverlayTitleText(c, back.table.header[k]) != OverlayTitleText(c, t.header[k]))
                return {Why::kReadOtherwise, 0};
        }
    const int n = t.rowCount(), m = back.table.rowCount();
    for (int r = 1; r <= n; ++r)
        if (r > m || !SameRow(back.table.rows[static_cast<std::size_t>(r - 1)], WrittenRow(t, r, sep)))
            return {Why::kReadOtherwise, r};
    if (m > n) return {Why::kReadOtherwise, std::max(n, 1)};
    return {};
}

std::string OverlaySaveRefusalText(const std::string& path, const OverlaySaveRefusal& refusal) {
    const std::string cannot = "Datoteke " + path + " ni mogoče shraniti. ";
    if (refusal.why == OverlaySaveRefusal::Why::kTooLarge)
        return cannot + "Koordinata točke v vrstici " + text::IntText(refusal.row) + " je prevelika.";
    if (refusal.row == 0)
        return cannot + "Naslovne vrstice ni mogoče zapisati tako, da bi se prebrala enako.";
    return cannot + "Točke v vrstici " + text::IntText(refusal.row) +
           " ni mogoče zapisati tako, da bi se prebrala enako.";
}

std::string WriteOverlayText(const PointTable& t, const PercentProgress& progress) {
    const std::string sep = OverlayTextSeparator(t.separator);
    std::string out;
    if (t.titleLine) out += TitleLine(t, sep) + "\r\n";
    PercentSteps steps(progress);
    const auto rows = static_cast<std::uint64_t>(t.rowCount()) + 1;
    for (int r = 1; r <= t.rowCount(); ++r) {
        steps.At(static_cast<std::uint64_t>(r), rows);
        out += TextLine(t, r, sep) + "\r\n";
    }
    return text::Utf8ToCp1250(out);
}

std::string WriteOverlayDxf(const PointTable& t, const PercentProgress& progress) {
    std::string out;
    auto item = [&out](const char* code, const std::string& value) {
        out += code;
        out += "\r\n" + value + "\r\n";
    };
    item("  0", "SECTION");
    item("  2", "ENTITIES");
    const std::string h = text::IntText(t.diameter);
    PercentSteps steps(progress);
    const auto rows = static_cast<std::uint64_t>(t.rowCount()) + 1;
    for (int r = 1; r <= t.rowCount(); ++r) {
        steps.At(static_cast<std::uint64_t>(r), rows);
        if (!t.isPoint(r)) continue;
        const std::string x = text::PlainNumber(CellNumber(t.cell(r, kEastColumn)));
        const std::string y = text::PlainNumber(CellNumber(t.cell(r, kNorthColumn)));
        const std::string z = text::PlainNumber(CellNumber(t.cell(r, kHeightColumn)));
        item("  0", "POINT");
        item("  8", "0");
        item(" 62", "3");
        item(" 10", x);
        item(" 20", y);
        item(" 30", z);
        if (!t.columns[0]) continue;
        item("  0", "TEXT");
        item("  8", "1");
        item(" 62", "0");
        item(" 10", x);
        item(" 20", y);
        item(" 30", z);
        item(" 40", h);
        item("  1", t.cell(r, kNameColumn));
    }
    item("  0", "ENDSEC");
    item("  0", "EOF");
    return text::Utf8ToCp1250(out);
}

ShapefileSet WriteOverlayShapefile(const PointTable& t, const PercentProgress& progress) {
    const bool z = t.columns[3];
    const int type = z ? 11 : 1;
    const int recordBytes = z ? 44 : 28;
    const int contentWords = z ? 18 : 10;

    // Fields: the name always, then A..C up to the last that is ticked and not empty everywhere; a
    // reader fills the attribute columns with the fields in turn, so one before it that is unticked
    // or empty everywhere keeps its place as a field of blanks. Widths in bytes of the code page, at
    // most 250; a field needs at least one byte to be a valid table.
    struct Field {
        int column;
        std::string title;
        bool ticked;
        std::size_t width = 0;
    };
    std::vector<Field> fields;
    for (int c : {int{kNameColumn}, int{kAttributeA}, kAttributeA + 1, kAttributeA + 2}) {
        const bool ticked = c == kNameColumn || t.columns[static_cast<std::size_t>(c - 1)];
        fields.push_back({c, t.header[static_cast<std::size_t>(c)], ticked});
        if (ticked)
            for (int r = 1; r <= t.rowCount(); ++r)
                fields.back().width = std::max(fields.back().width, text::Utf8ToCp1250(t.cell(r, c)).size());
    }
    while (fields.size() > 1 && fields.back().width == 0) fields.pop_back();
    for (Field& f : fields) f.width = std::clamp<std::size_t>(f.width, 1, 250);

    std::vector<int> written;
    double mn[3] = {2000000000, 2000000000, 2000000000}, mx[3] = {-2000000000, -2000000000, -2000000000};
    for (int r = 1; r <= t.rowCount(); ++r) {
        if (!t.isPoint(r)) continue;
        written.push_back(r);
        for (int k = 0; k < (z ? 3 : 2); ++k) {
            const double v = CellNumber(t.cell(r, kEastColumn + k));
            mn[k] = std::min(mn[k], v);
            mx[k] = std::max(mx[k], v);
        }
    }
    if (!z) mn[2] = mx[2] = 0;
    const auto n = static_cast<std::int64_t>(written.size());

    auto mainHeader = [&](std::int64_t words) {
        std::string h = EncodeInt32Bytes(9994, true);
        for (int i = 0; i < 5; ++i) h += EncodeInt32Bytes(0, true);
        h += EncodeInt32Bytes(words, true) + EncodeInt32Bytes(1000, false) + EncodeInt32Bytes(type, false);
        for (double v : {mn[0], mn[1], mx[0], mx[1], mn[2], mx[2], 0.0, 0.0}) h += EncodeFloat64Bytes(v);
        return h;
    };
    ShapefileSet set;
    set.shp = mainHeader((100 + recordBytes * n) / 2);
    set.shx = mainHeader((100 + 8 * n) / 2);

    std::size_t recordLength = 1;
    for (const Field& f : fields) recordLength += f.width;
    const std::size_t headerLength = 32 + 32 * fields.size() + 1;
    // Bytes 12..31 of the header: reserved but for the language driver at 29.
    std::string reserved(20, '\0');
    reserved[kDbaseLanguageDriverAt - 12] = static_cast<char>(kDbaseWindows1250);
    set.dbf = std::string("\x03\x6F\x01\x01", 4) + EncodeInt32Bytes(n, false) +
              text::EncodeUInt16Bytes(static_cast<std::uint32_t>(headerLength), false) +
              text::EncodeUInt16Bytes(static_cast<std::uint32_t>(recordLength), false) + reserved;
    set.cpg = kCodePage1250;
    for (const Field& f : fields) {
        std::string title = text::Utf8ToCp1250(f.title) + std::string(10, ' ');
        title.resize(10);
        set.dbf += title + '\0' + 'C' + std::string(4, '\0') + static_cast<char>(f.width) + std::string(15, '\0');
    }
    set.dbf += '\x0D';

    PercentSteps steps(progress);
    const auto rows = static_cast<std::uint64_t>(t.rowCount()) + 1;
    for (int r : written) {
        steps.At(static_cast<std::uint64_t>(r), rows);
        const std::int64_t offsetWords = static_cast<std::int64_t>(set.shp.size() / 2);
        set.shp += EncodeInt32Bytes(r, true) + EncodeInt32Bytes(contentWords, true) + EncodeInt32Bytes(type, false);
        set.shp += EncodeFloat64Bytes(CellNumber(t.cell(r, kEastColumn)));
        set.shp += EncodeFloat64Bytes(CellNumber(t.cell(r, kNorthColumn)));
        if (z) set.shp += EncodeFloat64Bytes(CellNumber(t.cell(r, kHeightColumn))) + EncodeFloat64Bytes(0);
        set.shx += EncodeInt32Bytes(offsetWords, true) + EncodeInt32Bytes(contentWords, true);
        set.dbf += ' ';
        for (const Field& f : fields) {
            std::string v = (f.ticked ? text::Utf8ToCp1250(t.cell(r, f.column)) : std::string()) +
                            std::string(f.width, ' ');
            v.resize(f.width);
            set.dbf += v;
        }
    }
    set.dbf += '\x1A';
    return set;
}

std::vector<std::pair<std::string, std::string>> ShapefileSetFiles(const std::string& base,
                                                                   const ShapefileSet& set) {
    return {
        {base + "shp", set.shp}, {base + "shx", set.shx}, {base + "dbf", set.dbf}, {base + "cpg", set.cpg}};
}

bool WriteFilesTogether(const std::vector<std::pair<std::string, std::string>>& files, std::string* error,
                        std::vector<std::string>* replaced) {
    std::vector<std::unique_ptr<files::AtomicFileSink>> sinks;
    std::vector<files::AtomicFileSink*> all;
    for (const auto& [path, bytes] : files) {
        sinks.push_back(std::make_unique<files::AtomicFileSink>(path));
        sinks.back()->Write(bytes);
        all.push_back(sinks.back().get());
    }
    const bool ok = files::CommitAll(all, error);
    if (replaced)
        for (const files::AtomicFileSink* s : all)
            if (s->committed()) replaced->push_back(s->path());
    return ok;
}

} // namespace vl::layers
