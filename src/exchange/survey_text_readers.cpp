#include "exchange/survey_text_readers.h"

#include "core/model/survey_range.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "exchange/import_text.h"

namespace vl::exchange {

namespace {

std::string Spaced(std::string_view field) { return ImportedNumber(field, 1, true); }

// A fixed-station coordinate: spaced number text, or the field as written when it lies beyond the
// bound (rewritten it would read as another number, or as 0), for the frame to refuse by that text.
std::string FixedCoordinate(std::string_view field) {
    return SurveyValue(field) ? Spaced(field) : std::string(field);
}

bool AllNumeric(const std::vector<std::string_view>& fields, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!text::IsNumber(fields[i])) return false;
    return true;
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
    for (std::size_t n = 1; n < file.lines.size(); ++n) {
        const std::string line = file.Decode(file.lines[n]);
        const auto f = BlankFields(line);
        const bool leg = f.size() >= 5 && AllNumeric(f, 5);
        const bool splay = !leg && f.size() >= 4 && AllNumeric(f, 4);
        if (!leg && !splay) {
            haveLeg = false;
            continue;
        }
        if (s.shots.empty()) {
            s.fixt = f[0];
            s.fixx = s.fixy = s.fixz = "0";
        }
        if (leg) {
            if (haveLeg && f[0] == legFrom && f[1] == legTo) continue; // the same leg measured again
            if (TooMany(s)) return {{}, ImportFailure::TooLarge, {}};
            Shot& shot = s.shots.emplace_back();
            shot.shotfrom = f[0];
            shot.shotto = f[1];
            shot.shotlength = Spaced(f[2]);
            shot.shotazimuth = Spaced(f[3]);
            shot.shotinclination = Spaced(f[4]);
            shot.shotnote = QuotedNote(line);
            haveLeg = true;
            legFrom = f[0];
            legTo = f[1];
        } else {
            if (TooMany(s)) return {{}, ImportFailure::TooLarge, {}};
            Shot& shot = s.shots.emplace_back();
            shot.shotfrom = f[0];
            shot.shotto = "*" + std::string(f[0]);
            shot.shotlength = Spaced(f[1]);
            shot.shotazimuth = Spaced(f[2]);
            shot.shotinclination = Spaced(f[3]);
            shot.shotnote = QuotedNote(line);
            haveLeg = false;
        }
    }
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
        if (reference == "0") {
            s.fixt = station;
            s.fixx = FixedCoordinate(f[1]);
            s.fixz = FixedCoordinate(f[2]);
            s.fixy = FixedCoordinate(f[3]);
            continue;
        }
        if (TooMany(s)) return {{}, ImportFailure::TooLarge, {}};
        Shot& shot = s.shots.emplace_back();
        shot.shotfrom = reference;
        shot.shotto = station;
        shot.shotlength = Spaced(f[1]);
        shot.shotinclination = Spaced(f[2]);
        shot.shotazimuth = Spaced(f[3]);
    }
    return result;
}

} // namespace vl::exchange
