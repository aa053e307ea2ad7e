#include "layers/overlay_readers.h"

#include <algorithm>
#include <cmath>

#include "core/text/binary.h"
#include "core/text/codepage.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "layers/line_text.h"
#include "layers/surface_grid.h"

namespace vl::layers {

namespace {

const char* kRowLimit = "Število vrstic je omejeno na 32767.";

std::string Commas(std::string s) {
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

// A point's name, or an attribute that is a text, as a file gives it, filed as the names the window
// takes in are: every space character a blank and every minus sign "-", the blanks at both ends
// dropped (as the writer writes it), so that a text read from a file and the same text typed or
// pasted are one text to the label filter, the labels and every save. Its commas stay: "Jama, vhod".
std::string TextAsFiled(std::string field) {
    std::string plain = text::PlainSpacesAndSigns(std::move(field));
    const std::string_view trimmed = text::TrimBlanks(plain);
    if (trimmed.size() == plain.size()) return plain; // mostly: no copy
    return std::string(trimmed);
}

} // namespace

std::string OverlayPointTooLargeText(int point) {
    return "Koordinata točke " + text::IntText(point) + " v datoteki je prevelika. Datoteka ni prebrana.";
}

std::string OverlayTextSeparator(const std::string& combo) {
    if (combo == "[Tab]") return "\t";
    if (combo == "[Space]" || text::TrimBlanks(combo).empty()) return " ";
    return combo;
}

bool OverlayTextQuoted(std::string_view separator) {
    return separator.size() == 1 && separator[0] != ' ' && separator[0] != '"';
}

OverlayRow OverlayTextRow(std::string_view line, const std::array<bool, 7>& columns,
                          std::string_view separator) {
    OverlayRow row{};
    SeparatedFields fields(line, separator, OverlayTextQuoted(separator));
    std::string_view field;
    for (int b = 0; b < 7; ++b) {
        if (!columns[static_cast<std::size_t>(b)] || !fields.Next(field)) continue;
        // The line is split at the file's own separator first (a "," file keeps "," between its
        // fields), and each field is filed after: the name as a text, with its commas; every other
        // column by the number rule, whose "," is the point (a text there keeps its characters but
        // for the comma, made a "."). A coordinate or a height given as a no-data word ("nan", as
        // scripts write one not known) is no value: an empty cell, so the row is no point placed at 0.
        row[static_cast<std::size_t>(b + 1)] =
            b == 0 ? TextAsFiled(std::string(field)) : PointTable::NumberCellAsFiled(b + 1, field);
    }
    return row;
}

std::string OverlayAttributeTitle(int column, const std::string& text) {
    return std::string(1, static_cast<char>('A' + (column - kAttributeA))) + " (" + text + ")";
}

std::string OverlayTitleText(int column, const std::string& title) {
    if (column < kAttributeA || column > kAttributeA + 2) return title;
    const std::string letter(1, static_cast<char>('A' + (column - kAttributeA)));
    const std::string front = letter + " (", back = " (" + letter + ")";
    if (title.size() >= front.size() + 1 && title.compare(0, front.size(), front) == 0 && title.back() == ')')
        return title.substr(front.size(), title.size() - front.size() - 1);
    if (title.size() >= back.size() && title.compare(title.size() - back.size(), back.size(), back) == 0)
        return title.substr(0, title.size() - back.size());
    return title;
}

OverlayRow OverlayTextTitles(std::string_view line, const std::array<bool, 7>& columns,
                             std::string_view separator, OverlayRow header) {
    SeparatedFields fields(line, separator, OverlayTextQuoted(separator));
    std::string_view field;
    for (int b = 0; b < 7; ++b) {
        if (!columns[static_cast<std::size_t>(b)] || !fields.Next(field)) continue;
        std::string title = Commas(text::PlainSpacesAndSigns(std::string(field)));
        header[static_cast<std::size_t>(b + 1)] = b >= 4 ? OverlayAttributeTitle(b + 1, title) : title;
    }
    return header;
}

bool OverlayTextRowHeld(const OverlayRow& row) {
    for (int k = kEastColumn; k <= kHeightColumn; ++k)
        if (!std::isfinite(text::NumericValue(row[static_cast<std::size_t>(k)]))) return false;
    return true;
}

OverlayReadResult ReadOverlayText(std::string_view bytes, const PointTable& current, const std::string& kox,
                                  const std::string& koy, const std::string& koz, const PercentProgress& progress) {
    OverlayReadResult res;
    if (std::none_of(current.columns.begin(), current.columns.end(), [](bool b) { return b; })) {
        res.message = "Nobena rubrika ni obkljukana!";
        return res;
    }
    res.table = current;
    PointTable& t = res.table;
    t.rows.clear();
    t.sortMemory = -1;
    bool headerLine = current.titleLine;
    if (!headerLine) t.SetStandardHeader(kox, koy, koz);
    const std::string sep = OverlayTextSeparator(current.separator);
    // Line by line, and of each line only the fields that fill checked columns: what the reader holds
    // grows with the rows it makes, not with the file (a file of line feeds, a line of separators).
    const OutsideText source = ClassifyOutsideText(bytes);
    const std::size_t skipped = bytes.size() - source.bytes.size(); // a byte-order mark
    PercentSteps steps(progress);
    std::string converted;
    AnyLines lines(source.bytes);
    for (std::string_view raw; lines.Next(raw);) {
        if (raw.empty()) continue;
        std::string_view line = raw;
        // Windows-1250 lines are converted whole (a separator may be a letter beyond ASCII), and only
        // when they hold such letters.
        if (!source.utf8 && std::any_of(raw.begin(), raw.end(),
                                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            converted = text::Cp1250ToUtf8(raw);
            line = converted;
        }
        if (headerLine) {
            t.header = OverlayTextTitles(line, current.columns, sep, std::move(t.header));
            headerLine = false;
            continue;
        }
        if (t.rowCount() >= kMaxOverlayRows) {
            res.message = kRowLimit;
            break;
        }
        OverlayRow row = OverlayTextRow(line, current.columns, sep);
        row[kKeyColumn] = text::IntText(t.rowCount() + 1);
        // A coordinate too large to be held places the point nowhere: the file is refused, the table
        // stays as it was (read as 0 the point stood at the origin and was written there).
        if (!OverlayTextRowHeld(row)) {
            res.message = OverlayPointTooLargeText(t.rowCount() + 1);
            return res;
        }
        t.rows.push_back(std::move(row));
        steps.At(skipped + lines.Position() + 1, bytes.size());
    }
    res.ok = true;
    return res;
}

namespace {

constexpr const char* kNoPointLayer = "Izbrani shapefile ne vsebuje točkovnega sloja!";

// The code page of a set's dBASE texts, as the set declares it (ReadOverlayShapefile).
enum class DbaseText { kGuess, kUtf8, kCp1250 };

DbaseText DbaseTextOf(std::optional<std::string_view> cpg, std::string_view dbf) {
    if (cpg) {
        // Letters and digits only, upper case: "CP1250", "Windows-1250" and "ANSI 1250" alike.
        std::string page;
        for (char ch : *cpg)
            if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))
                page += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
        if (page.find("UTF") != std::string::npos && page.find('8') != std::string::npos)
            return DbaseText::kUtf8;
        for (const char* name : {"1250", "CP1250", "WINDOWS1250", "ANSI1250", "MSCP1250"})
            if (page == name) return DbaseText::kCp1250;
        if (!page.empty()) return DbaseText::kGuess;
    }
    if (dbf.size() > kDbaseLanguageDriverAt &&
        static_cast<unsigned char>(dbf[kDbaseLanguageDriverAt]) == kDbaseWindows1250)
        return DbaseText::kCp1250;
    return DbaseText::kGuess;
}

std::string DbaseTextToUtf8(std::string_view raw, DbaseText page) {
    if (page == DbaseText::kCp1250) return text::Cp1250ToUtf8(raw);
    return OutsideTextToUtf8(raw, page == DbaseText::kUtf8);
}

// A dBASE field's value by its type (the descriptor's byte 11). "N" and "F" hold a number, written
// right-aligned with "." as the point: it is filed as a typed number is. Every other type is a text,
// as its bytes give it ("C" characters; "D" a date as YYYYMMDD, "L" T, F, Y or N, "M" the memo's
// block number; the binary types of other dBASE dialects as their bytes, as GDAL reads them too):
// filed as a text, its commas kept ("Jama, vhod", "1.234,5"). A field its writer left without a
// value is an empty cell: a number of "*" only, a date of "0" only, a logical "?" (GDAL and the other
// dBASE writers mark one so). The name (`column`) is a text whatever its field's type: a number
// field's name keeps its digits as written.
std::string DbaseValueAsFiled(std::string_view bytes, DbaseText page, char type, int column) {
    // A field is padded with blanks, which are the same byte in every code page the table may be in:
    // trimmed before it is decoded, an empty field costs nothing.
    const std::string_view v = text::TrimBlanks(bytes);
    const bool number = type == 'N' || type == 'F';
    if (v.empty() || (number && v.find_first_not_of('*') == std::string_view::npos) ||
        (type == 'D' && v.find_first_not_of('0') == std::string_view::npos) || (type == 'L' && v == "?"))
        return {};
    std::string value = DbaseTextToUtf8(v, page);
    if (number && column != kNameColumn) return PointTable::NumberCellAsFiled(column, value);
    return TextAsFiled(std::move(value));
}

// The dBASE table: field names and values of the records paired with the rows by position.
void ReadDbase(std::string_view dbf, DbaseText page, PointTable& t) {
    if (dbf.size() <= 10) return;
    text::ByteReader in(dbf);
    std::string_view head;
    if (!in.Take(32, head)) return;
    const std::size_t headerLength = text::DecodeUInt16Bytes(head.substr(8, 2), false);
    const std::size_t recordLength = text::DecodeUInt16Bytes(head.substr(10, 2), false);
    struct Field {
        std::string name;
        std::size_t length;
        char type;
    };
    std::vector<Field> fields;
    // Descriptors up to the header's end or the 0x0D terminator, whichever comes first.
    for (std::size_t at = 32; at + 32 <= std::min(headerLength, dbf.size()); at += 32) {
        if (static_cast<unsigned char>(dbf[at]) == 0x0D) break;
        std::string_view raw = dbf.substr(at, 10);
        raw = raw.substr(0, raw.find('\0'));
        fields.push_back({TextAsFiled(DbaseTextToUtf8(raw, page)), static_cast<unsigned char>(dbf[at + 16]),
                          dbf[at + 11]});
    }
    if (fields.empty() || recordLength == 0) return;
    const std::size_t columns[] = {kNameColumn, kAttributeA, kAttributeA + 1, kAttributeA + 2};
    for (std::size_t f = 0; f < fields.size() && f < 4; ++f) {
        t.header[columns[f]] = fields[f].name;
        t.columns[f == 0 ? 0 : 3 + f] = true;
    }
    int r = 1;
    for (std::size_t start = headerLength; start + recordLength <= dbf.size() && r <= t.rowCount();
         start += recordLength, ++r) {
        const std::string_view record = dbf.substr(start, recordLength);
        if (record[0] == '*') continue; // deleted: its row stays without name and attributes
        std::size_t pos = 1;
        for (std::size_t f = 0; f < fields.size() && f < 4 && pos < record.size(); ++f) {
            const std::string_view value = record.substr(pos, fields[f].length);
            pos += fields[f].length;
            t.cell(r, static_cast<int>(columns[f])) = DbaseValueAsFiled(value, page, fields[f].type, static_cast<int>(columns[f]));
        }
    }
}

} // namespace

std::string ShapefileCoordinateText(double v, int decimals) {
    return RoundedText(v, decimals);
}

namespace {

// The coordinate's text into `text`, and whether the program holds it (ShapefileCoordinateHeld):
// the text is written once, for the check and the cell.
bool HeldCoordinateText(double v, int decimals, std::string& text) {
    if (!std::isfinite(v)) return false;
    text = ShapefileCoordinateText(v, decimals);
    return std::isfinite(text::NumericValue(text));
}

} // namespace

bool ShapefileCoordinateHeld(double v, int decimals) {
    std::string text;
    return HeldCoordinateText(v, decimals, text);
}

OverlayReadResult ReadOverlayShapefile(std::string_view shp, std::optional<std::string_view> dbf,
                                       std::optional<std::string_view> cpg, const PointTable& current,
                                       int decimals, const std::string& kox, const std::string& koy,
                                       const std::string& koz, const PercentProgress& progress) {
    OverlayReadResult res;
    text::ByteReader in(shp);
    std::string_view header;
    std::int32_t type = 0;
    if (in.Take(100, header)) type = text::DecodeInt32Bytes(header.substr(32, 4), false);
    if (type != 1 && type != 11) {
        res.shapeType = 99;
        res.message = kNoPointLayer;
        return res;
    }
    res.shapeType = type;
    res.table = current;
    PointTable& t = res.table;
    t.rows.clear();
    t.sortMemory = -1;
    t.SetStandardHeader(kox, koy, koz);
    t.columns = {false, true, true, type == 11, false, false, false};
    PercentSteps steps(progress);
    // Records are stepped by their own content length: writers differ in what a point with Z carries
    // (with or without its measure).
    for (;;) {
        std::uint32_t words = 0;
        std::string_view content;
        if (!in.Skip(4) || !in.ReadUInt32(words, true) || !in.Take(std::size_t{2} * words, content)) break;
        text::ByteReader rec(content);
        std::int32_t recordType = 0;
        double x = 0, y = 0, z = 0;
        if (!rec.ReadInt32(recordType) || recordType != type || !rec.ReadFloat64(x) || !rec.ReadFloat64(y)) break;
        if (type == 11 && !rec.ReadFloat64(z)) break;
        // A coordinate that is no number (an infinity, NaN), or whose text the program would read as
        // too large to be held, is refused with the file, as in the text reader.
        OverlayRow row{};
        if (!HeldCoordinateText(x, decimals, row[kEastColumn]) || !HeldCoordinateText(y, decimals, row[kNorthColumn]) ||
            (type == 11 && !HeldCoordinateText(z, decimals, row[kHeightColumn]))) {
            res.message = OverlayPointTooLargeText(t.rowCount() + 1);
            res.ok = false;
            return res;
        }
        if (t.rowCount() >= kMaxOverlayRows) {
            res.message = kRowLimit;
            break;
        }
        row[kKeyColumn] = text::IntText(t.rowCount() + 1);
        t.rows.push_back(std::move(row));
        steps.At(in.Position() + 1, shp.size());
    }
    if (dbf) ReadDbase(*dbf, DbaseTextOf(cpg, *dbf), t);
    res.ok = true;
    return res;
}

} // namespace vl::layers
