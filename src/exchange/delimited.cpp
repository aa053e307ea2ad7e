#include "exchange/delimited.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/model/survey.h"
#include "core/text/codepage.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "exchange/import_text.h"

namespace vl::exchange {

namespace {

constexpr std::array<const char*, 14> kColumns = {"T1", "T2",  "d",  "azm", "fi",  "lf",  "rg",
                                                  "up", "dw",  "lf2", "rg2", "up2", "dw2", "info"};
constexpr const char* kCrLf = "\r\n";

std::string ReplaceChar(std::string s, char from, char to) {
    return ReplaceAll(std::move(s), std::string_view(&from, 1), std::string_view(&to, 1));
}

// Field of a column name: 1..13 as RawShotField numbers them, 14 the note; 0 for a column that is
// read and dropped.
int ColumnField(const std::string& name) {
    static const std::array<std::pair<const char*, int>, 20> kNames = {{
        {"t1", 1},  {"t2", 2},   {"d", 3},    {"l", 3},     {"azm", 4},  {"a", 4},   {"fi", 5},
        {"f", 5},   {"inc", 5},  {"i", 5},    {"lf", 8},    {"rg", 9},   {"up", 6},  {"dw", 7},
        {"lf2", 12}, {"rg2", 13}, {"up2", 10}, {"dw2", 11}, {"info", 14}, {"note", 14},
    }};
    for (const auto& [n, f] : kNames)
        if (name == n) return f;
    return 0;
}

std::string& ShotField(Shot& s, int field) { return field == 14 ? s.shotnote : RawShotField(s, field); }
const std::string& ShotField(const Shot& s, int field) { return field == 14 ? s.shotnote : RawShotField(s, field); }

// The writer's column order: T1 T2 d azm fi lf rg up dw lf2 rg2 up2 dw2 info.
constexpr std::array<int, 14> kWriteOrder = {1, 2, 3, 4, 5, 8, 9, 6, 7, 12, 13, 10, 11, 14};

bool HeaderKey(const std::string& lower, const char* key) { return lower.rfind(key, 0) == 0; }

// Whether a line, its blanks at the start and one double quote there passed over, begins as a header
// or comment line does.
bool BeginsAsHeaderLine(std::string_view line) {
    line = text::TrimBlanks(line);
    if (!line.empty() && line[0] == '"') line.remove_prefix(1);
    return line.rfind('@', 0) == 0 || line.rfind("//", 0) == 0;
}

// The number of fields of the table's first row (the column header line or the first shot) split at
// `separator`, the lines before it being header and comment lines: the width to which a spreadsheet
// pads every row it saves. 0 for a file of nothing else.
std::size_t TableWidth(const ImportLines& file, char separator) {
    for (std::string_view raw : file.lines) {
        StripByteOrderMark(raw);
        const std::string line = file.Decode(raw);
        if (text::TrimBlanks(line).empty() || BeginsAsHeaderLine(line)) continue;
        return text::SplitQuotedFields(line, separator).size();
    }
    return 0;
}

// A header or comment line as a spreadsheet saves it: a row of its own, padded with the separator to
// the table's width of `tableWidth` fields ("@name=Jama;;;;"), and in double quotes when it holds the
// separator (`"@name=Jama, vhod",,,`). The line is its first field then. Separators at the end of a
// line that is not as wide as the table are its own text ("@name=Jama;", "//merili: Janez, Marko,"),
// kept; tabs at a line's end are white space, dropped whatever the width. A line that begins with
// neither "@" nor "//", and any line of a file split at blanks, stays as it is.
std::string SheetHeaderLine(std::string line, char separator, std::size_t tableWidth) {
    if (separator == ' ') return line;
    const std::string_view trimmed = text::TrimBlanks(line);
    if (!trimmed.empty() && trimmed[0] == '"') {
        const std::vector<std::string> fields = text::SplitQuotedFields(trimmed, separator);
        const bool padded = std::all_of(fields.begin() + 1, fields.end(),
                                        [](const std::string& f) { return text::TrimBlanks(f).empty(); });
        if (padded && (fields[0].rfind('@', 0) == 0 || fields[0].rfind("//", 0) == 0))
            return fields[0];
        return line;
    }
    if (trimmed.rfind('@', 0) != 0 && trimmed.rfind("//", 0) != 0) return line;
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == separator || line[end - 1] == ' ')) --end;
    if (line.find(separator, end) == std::string::npos) return line;
    if (separator == '\t' || text::SplitQuotedFields(line, separator).size() == tableWidth) line.resize(end);
    return line;
}

// A cell as the writer puts it between the separators: as it stands where the reader gives it back so,
// otherwise (it holds the separator, "K,1", or begins with a quoted part, `"1"`) in a spreadsheet's
// quotes, as is the first cell of the first shot's line where it begins as a header or comment line
// does (`firstOfTable`: a station "//1" would make the line a comment). A file split at blanks takes
// no quotes (its reader reads a quote as a character): a blank in a cell is written "_", which every
// station name, note and number cell reads as a blank.
std::string CellAsWritten(std::string cell, char separator, bool firstOfTable) {
    if (separator == ' ') return ReplaceAll(std::move(cell), " ", "_");
    if (firstOfTable && BeginsAsHeaderLine(cell)) return text::QuotedText(cell);
    if (cell.find('"') == std::string::npos && cell.find(separator) == std::string::npos) return cell;
    const std::vector<std::string> back = text::SplitQuotedFields(cell, separator);
    if (back.size() == 1 && back[0] == cell) return cell;
    return text::QuotedText(cell);
}

// A header or comment line as the writer puts it: as it stands where the reader takes it whole, in a
// spreadsheet's quotes where the reader would take its end for a spreadsheet's padding.
std::string HeaderLineAsWritten(std::string line, char separator) {
    if (SheetHeaderLine(line, separator, kColumns.size()) == line) return line;
    return text::QuotedText(line);
}

} // namespace

char DelimitedWriteSeparator(int entry) {
    switch (entry) {
    case 2: return ' ';
    case 3: return ',';
    case 4: return ';';
    default: return '\t';
    }
}

const char* DelimitedExtension(int entry) { return entry >= 3 ? ".csv" : ".txt"; }

std::string WriteDelimited(const SurveyObject& o, char separator) {
    std::string out;
    auto line = [&out](const std::string& s) {
        out += text::Utf8ToCp1250(s);
        out += kCrLf;
    };
    // A header or comment line is read whole: only a line whose end the reader would take for a
    // spreadsheet's padding is quoted.
    auto headerLine = [&line, separator](std::string s) { line(HeaderLineAsWritten(std::move(s), separator)); };
    if (!o.objectname.empty()) headerLine("@name=" + o.objectname);
    // The fixed station as it stands: the line is read whole, and the shot cells naming it in quotes
    // give it back as it stands too. Where the blank separates the fields, a blank in it is written
    // "_" as in the shot cells. A link string names a station of another loaded object and is written
    // as it stands.
    if (!o.fixt.empty()) headerLine("@fix=" + (separator == ' ' ? ReplaceChar(o.fixt, ' ', '_') : o.fixt));
    if (!o.fixx.empty()) headerLine("@x=" + o.fixx);
    if (!o.fixz.empty()) headerLine("@y=" + o.fixz);
    if (!o.fixy.empty()) headerLine("@z=" + o.fixy);
    if (o.declination != 0) line("@dcl=" + text::PlainNumber(o.declination));
    if (!o.objectcomment.empty())
        for (const std::string& piece : text::SplitText(o.objectcomment, kCrLf)) headerLine("//" + piece);
    std::string header;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        if (i) header += separator;
        header += kColumns[i];
    }
    line(header);
    out.reserve(out.size() + static_cast<std::size_t>(o.shotcount()) * 64);
    for (int k = 1; k <= o.shotcount(); ++k) {
        const Shot& s = o.shot(k);
        std::string row;
        for (std::size_t i = 0; i < kWriteOrder.size(); ++i) {
            const int field = kWriteOrder[i];
            std::string value = ShotField(s, field);
            // Numbers are written trimmed: a value stored with a blank in front would otherwise turn
            // into "_12.5" with the blank separator and read back as 0. Where the blank separates the
            // fields, a number is written as the computation reads it, without the blanks inside it:
            // "10 5" (105) would otherwise become "10_5" and read back as 10.
            if (field >= 3 && field <= 13) {
                value = ReplaceChar(std::string(text::TrimBlanks(value)), ',', '.');
                if (separator == ' ') value = text::WithoutBlanksInNumber(value);
            }
            if (i) row += separator;
            row += CellAsWritten(std::move(value), separator, k == 1 && i == 0);
        }
        line(row);
    }
    return out;
}

int DelimitedReadEntry(int writeEntry) {
    switch (writeEntry) {
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    default: return 1;
    }
}

ImportResult ReadDelimited(std::string_view bytes, int entry) {
    ImportResult result;
    ImportedSurvey& s = result.surveys.emplace_back();
    const ImportLines file = ReadImportLines(bytes);
    char separator = entry == 4 ? ',' : entry == 5 ? ';' : entry == 2 || entry == 3 ? ' ' : '\t';
    const bool mergeBlanks = entry == 2;
    std::vector<int> columns;
    for (const char* c : kColumns) columns.push_back(ColumnField(LowerAscii(c)));
    bool headerMode = true;
    // A header line padded to the width of the table's rows is padding there, not text of its own.
    const std::size_t tableWidth = TableWidth(file, separator);
    int commentLines = 0;
    for (std::size_t at = 0; at < file.lines.size(); ++at) {
        std::string_view raw = file.lines[at];
        const std::size_t lineNumber = at + 1;
        // Files joined one after another bring their marks along: before the first shot a mark is
        // no part of its line (a line of nothing else is blank); a shot's line keeps it.
        if (headerMode) StripByteOrderMark(raw);
        std::string line = file.Decode(raw);
        if (text::TrimBlanks(line).empty()) continue;
        if (headerMode) {
            line = SheetHeaderLine(std::move(line), separator, tableWidth);
            const std::string lower = LowerAscii(line);
            auto value = [&line](std::size_t keyLength) {
                return std::string(text::TrimBlanks(std::string_view(line).substr(keyLength)));
            };
            if (HeaderKey(lower, "@name=")) {
                s.name = value(6);
                continue;
            }
            if (HeaderKey(lower, "@fix=")) {
                s.fixt = value(5);
                continue;
            }
            // A coordinate is a number filed as a typed one, or a link string to another object's
            // station; the declination a number.
            // A number followed by its unit (metres) is that number.
            auto coordinate = [&](std::string& to) {
                to = FixedCoordinateAsFiled(value(3));
                if (to.empty() || ParseLinkString(to) || IsFiledNumber(to)) return true;
                std::optional<std::string> number = LeadingNumberAsFiled(to, ImportUnit::Metres);
                if (number) to = std::move(*number);
                return number.has_value();
            };
            if (HeaderKey(lower, "@x=")) {
                if (!coordinate(s.fixx)) return NotANumberFailure(lineNumber, value(3));
                continue;
            }
            if (HeaderKey(lower, "@y=")) {
                if (!coordinate(s.fixz)) return NotANumberFailure(lineNumber, value(3));
                continue;
            }
            if (HeaderKey(lower, "@z=")) {
                if (!coordinate(s.fixy)) return NotANumberFailure(lineNumber, value(3));
                continue;
            }
            if (HeaderKey(lower, "@dcl=")) {
                // The number at the start of the value: "2,5°" and "2,5 stopinj" are 2.5.
                const std::string written = value(5);
                if (written.empty()) continue;
                std::optional<std::string> number = DegreesAsWritten(written);
                if (!number) return NotANumberFailure(lineNumber, written);
                s.declination = std::move(*number);
                continue;
            }
            if (line.rfind("//", 0) == 0) {
                // Every comment line after the first starts on a line of its own.
                if (commentLines++ > 0) s.comment += kCrLf;
                s.comment += text::TrimBlanks(std::string_view(line).substr(2));
                continue;
            }
            // A spreadsheet may write the first name in double quotes.
            const std::string_view head = lower.rfind('"', 0) == 0 ? std::string_view(lower).substr(1) : lower;
            if (head.rfind("t1", 0) == 0 || head.rfind("t2", 0) == 0) {
                bool found = false;
                for (char candidate : {'\t', ' ', ';', ','}) {
                    // A name in double quotes is the name; a blank around a name is none of it (a
                    // script writes "T1, T2, d, azm, fi").
                    auto names = text::SplitQuotedFields(lower, candidate);
                    for (std::string& name : names) name = std::string(text::TrimBlanks(name));
                    if (names.size() < 5) continue;
                    auto has = [&names](std::initializer_list<const char*> wanted) {
                        for (std::size_t i = 0; i < 5; ++i)
                            for (const char* w : wanted)
                                if (names[i] == w) return true;
                        return false;
                    };
                    if (has({"t1"}) && has({"t2"}) && has({"d", "l"}) && has({"azm", "a"}) &&
                        has({"fi", "f", "inc", "i"})) {
                        separator = candidate;
                        columns.clear();
                        for (const std::string& n : names) columns.push_back(ColumnField(n));
                        found = true;
                        break;
                    }
                }
                if (found) continue;
            }
        }
        // A data line.
        if (mergeBlanks) {
            std::string merged;
            merged.reserve(line.size());
            for (std::size_t i = 0; i < line.size(); ++i)
                if (!(line[i] == ' ' && i > 0 && line[i - 1] == ' ')) merged += line[i];
            line = std::move(merged);
        }
        if (s.shots.size() >= static_cast<std::size_t>(kMaxShots) + 1) {
            result.failure = ImportFailure::TooLarge;
            return result;
        }
        Shot& shot = s.shots.emplace_back();
        // A field in double quotes is its text without them, the separators in it kept: a spreadsheet
        // that writes "," between the fields quotes every number written with the decimal comma. Where
        // the blank separates the fields, no spreadsheet quotes them: a quote is a character there.
        const auto fields = separator == ' ' ? text::SplitText(line, " ") : text::SplitQuotedFields(line, separator);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i < columns.size()) {
                const int field = columns[i];
                if (field == 0) continue;
                if (field == 1 || field == 2 || field == 14) {
                    ShotField(shot, field) = fields[i];
                    continue;
                }
                // Split at the separator first, then each number filed as a typed number is ("," as
                // the point where it does not separate); a cell left empty is a value not measured.
                // The computation reads a cell by the number at its start, so a number followed by
                // its unit ("10,5 m", "45.5°": metres, the angles in degrees) is that number, and
                // the cell holds it alone: what the entry window shows and every reader and export
                // take. Another unit ("10 ft", "45g") is refused.
                std::string cell = ShotNumberCellAsFiled(fields[i]);
                if (!cell.empty() && !IsFiledNumber(cell)) {
                    const ImportUnit unit = field == 4 || field == 5 ? ImportUnit::Degrees : ImportUnit::Metres;
                    std::optional<std::string> number = LeadingNumberAsFiled(cell, unit);
                    if (!number) return NotANumberFailure(lineNumber, text::TrimBlanks(fields[i]));
                    cell = std::move(*number);
                }
                ShotField(shot, field) = std::move(cell);
            } else if (!shot.shotnote.empty()) {
                shot.shotnote += separator == '\t' ? ' ' : separator;
                shot.shotnote += fields[i];
            }
        }
        headerMode = false;
    }
    return result;
}

} // namespace vl::exchange
