#include "exchange/survey_text_readers.h"

#include <tuple>

#include "core/model/survey.h"
#include "core/model/survey_range.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "exchange/import_text.h"

namespace vl::exchange {

namespace {

// A measured number in `unit` as spaced number text of the number at the start of the field, filed as
// a typed number is; none for a field that gives no number or another unit (LeadingNumberAsFiled).
std::optional<std::string> Spaced(std::string_view field, ImportUnit unit) {
    return ImportedNumber(field, unit, 1, true);
}

// A fixed-station coordinate (in metres): spaced number text, or the number as filed when it lies
// beyond the bound (rewritten it would read as another number, or as 0), for the frame to refuse by
// that text; none for a field that gives no number or another unit.
std::optional<std::string> FixedCoordinate(std::string_view field) {
    const std::optional<std::string> filed = LeadingNumberAsFiled(field, ImportUnit::Metres);
    if (!filed) return std::nullopt;
    return SurveyValue(*filed, {.commaIsPoint = true}) ? Spaced(*filed, ImportUnit::Metres) : *filed;
}

// Whether the first `count` fields are numbers as a typed number is read ("," as the point, a dash in
// front the sign).
bool AllNumeric(const std::vector<std::string_view>& fields, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!IsFiledNumber(FiledNumber(fields[i]))) return false;
    return true;
}

// Whether a line looks like a survey shot of some layout: at least four fields, split at blanks and
// tabs, the first of them (a station) and the next but one numbers. Such a line is named when a file
// gives no shot at all, rather than an empty object loaded without a word.
bool LooksLikeShot(std::string_view line) {
    std::vector<std::string_view> f;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) f.push_back(line.substr(i, j - i));
        i = j;
    }
    if (f.size() < 4) return false;
    std::size_t numbers = 0;
    for (std::string_view v : f) numbers += IsFiledNumber(FiledNumber(v));
    return IsFiledNumber(FiledNumber(f[0])) && numbers >= 3;
}

// The quoted note of a PocketTopo line: the text after the first double quote up to the next one,
// when at least three characters follow the first quote and the text is not empty.
std::string QuotedNote(std::string_view line) {
    const std::size_t q = line.find('"');
    if (q == std::string_view::npos || line.size() - q - 1 < 3) return {};
    const std::size_t end = line.find('"', q + 1);
    if (end == std::string_view::npos) return {};
    return std::string(line.substr(q + 1, end - q - 1));
}

// A Jama station field: the plain number text of its leading number, without a minus sign.
std::string JamaStation(std::string_view field) {
    std::string s = text::PlainNumber(text::NumericValue(field));
    if (!s.empty() && s[0] == '-') s.erase(0, 1);
    return s;
}

bool TooMany(const ImportedSurvey& s) { return static_cast<int>(s.shots.size()) >= kMaxShots; }

} // namespace

ImportResult ReadPocketTopo(std::string_view bytes) {
    ImportResult result;
    ImportedSurvey& s = result.surveys.emplace_back();
    const ImportLines file = ReadImportLines(bytes);
    if (file.lines.empty()) return result;
    const std::string first(text::TrimBlanks(file.Decode(file.lines[0])));
    if (first.empty()) return result;
    s.comment = first;
    s.name = first.substr(0, first.find('('));
    bool haveLeg = false;
    std::string legFrom, legTo;
    std::size_t firstUnread = 0; // a line that looks like a shot but is none of this layout
    std::string unread;
    for (std::size_t n = 1; n < file.lines.size(); ++n) {
        const std::string line = file.Decode(file.lines[n]);
        const auto f = BlankFields(line);
        // Split at the blanks first; a field is numeric when it reads as a typed number does, and a
        // measured number is filed so.
        const bool leg = f.size() >= 5 && AllNumeric(f, 5);
        const bool splay = !leg && f.size() >= 4 && AllNumeric(f, 4);
        if (!leg && !splay) {
            haveLeg = false;
            if (firstUnread == 0 && LooksLikeShot(line)) {
                firstUnread = n + 1;
                unread = line;
            }
            continue;
        }
        if (s.shots.empty()) {
            s.fixt = f[0];
            s.fixx = s.fixy = s.fixz = "0";
        }
        // The fields are numbers (AllNumeric): each gives its spaced text.
        auto length = [](std::string_view v) { return Spaced(v, ImportUnit::Metres).value_or(std::string()); };
        auto angle = [](std::string_view v) { return Spaced(v, ImportUnit::Degrees).value_or(std::string()); };
        if (leg) {
            if (haveLeg && f[0] == legFrom && f[1] == legTo) continue; // the same leg measured again
            if (TooMany(s)) return {{}, ImportFailure::TooLarge, {}};
            Shot& shot = s.shots.emplace_back();
            shot.shotfrom = f[0];
            shot.shotto = f[1];
            shot.shotlength = length(f[2]);
            shot.shotazimuth = angle(f[3]);
            shot.shotinclination = angle(f[4]);
            shot.shotnote = QuotedNote(line);
            haveLeg = true;
            legFrom = f[0];
            legTo = f[1];
        } else {
            if (TooMany(s)) return {{}, ImportFailure::TooLarge, {}};
            Shot& shot = s.shots.emplace_back();
            shot.shotfrom = f[0];
            shot.shotto = "*" + std::string(f[0]);
            shot.shotlength = length(f[1]);
            shot.shotazimuth = angle(f[2]);
            shot.shotinclination = angle(f[3]);
            shot.shotnote = QuotedNote(line);
            haveLeg = false;
        }
    }
    if (s.shots.empty() && firstUnread != 0) return NoShotFailure(firstUnread, unread);
    return result;
}

ImportResult ReadJama(std::string_view bytes) {
    ImportResult result;
    ImportedSurvey& s = result.surveys.emplace_back();
    const ImportLines file = ReadImportLines(bytes);
    if (file.lines.empty()) return result;
    s.name = std::string(text::TrimBlanks(file.Decode(file.lines[0])));
    std::size_t n = 1;
    int separators = 0;
    for (int read = 0; read < 255 && n < file.lines.size(); ++read) {
        // A read that reaches the end of the file ends the header unused.
        if (n + 1 >= file.lines.size()) {
            n = file.lines.size();
            break;
        }
        const std::string_view raw = file.lines[n++];
        const std::string_view trimmed = text::TrimBlanks(raw);
        if (trimmed == "\xD8") {
            if (++separators == 2) break;
            continue;
        }
        s.comment += text::TrimBlanks(file.Decode(raw));
        s.comment += "\r\n";
    }
    for (; n < file.lines.size(); ++n) {
        const std::string line = file.Decode(file.lines[n]);
        const auto f = BlankFields(line);
        if (f.size() < 6) continue;
        const std::string reference = JamaStation(f[4]);
        const std::string station = JamaStation(f[0]);
        // Split at the blanks first, then each number filed as a typed number is.
        if (reference == "0") {
            s.fixt = station;
            for (auto [field, to] : {std::pair{f[1], &s.fixx}, {f[2], &s.fixz}, {f[3], &s.fixy}}) {
                auto value = FixedCoordinate(field);
                if (!value) return NotANumberFailure(n + 1, field);
                *to = std::move(*value);
            }
            continue;
        }
        if (TooMany(s)) return {{}, ImportFailure::TooLarge, {}};
        Shot& shot = s.shots.emplace_back();
        shot.shotfrom = reference;
        shot.shotto = station;
        for (auto [field, to, unit] : {std::tuple{f[1], &shot.shotlength, ImportUnit::Metres},
                                       {f[2], &shot.shotinclination, ImportUnit::Degrees},
                                       {f[3], &shot.shotazimuth, ImportUnit::Degrees}}) {
            auto value = Spaced(field, unit);
            if (!value) return NotANumberFailure(n + 1, field);
            *to = std::move(*value);
        }
    }
    return result;
}

} // namespace vl::exchange
