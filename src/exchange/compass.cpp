#include "exchange/compass.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include "core/model/survey.h"
#include "core/text/codepage.h"
#include "core/model/survey_range.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "exchange/import_text.h"

namespace vl::exchange {

namespace {

constexpr const char* kMissing = "-9999.00";

// Two decimals, halves away from zero ("12.50", "0.00", "-3.25").
std::string TwoDecimals(double v) {
    double r = std::round(v * 100) / 100;
    if (r == 0) r = 0;
    return text::FixedNumber(r, 2);
}

// A dimension beyond the survey range (too large to be held among them) is missing, as the walls take
// it and as the computation's validation reports it.
std::string Dimension(const std::string& stored, double factor) {
    const double v = text::NumericValue(stored);
    if (text::TrimBlanks(stored).empty() || !WithinSurveyRange(v)) return kMissing;
    return TwoDecimals(v * factor);
}

} // namespace

bool ShotWritten(const SurveyObject& o, int k) {
    const auto i = static_cast<std::size_t>(k - 1);
    if (i < o.shotstatus.size()) return o.shotstatus[i] != '0';
    // A shot the computation has not seen: one whose length or angle lies beyond the survey range is
    // left out, as the computation leaves it out (a peer program would read it as 0 or not at all).
    const Shot& s = o.shot(k);
    for (const std::string* v : {&s.shotlength, &s.shotazimuth, &s.shotinclination})
        if (!WithinSurveyRange(text::NumericValue(*v))) return false;
    return true;
}

std::string FileNameWithoutExtension(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

std::string WriteCompass(const SurveyStore& store, const std::vector<int>& objects, const std::string& caveName,
                         double factor) {
    std::string out;
    auto line = [&out](const std::string& s) {
        out += text::Utf8ToCp1250(s);
        out += "\r\n";
    };
    for (int i : objects) {
        const SurveyObject& o = store.object(i);
        line(caveName);
        line("SURVEY NAME: " + o.objectname);
        line("SURVEY DATE: 1 1 2000  COMMENT:" + ReplaceAll(ReplaceAll(o.objectcomment, ";", ":"), "\r\n", "\\\\"));
        line("SURVEY TEAM:");
        line("?");
        line("DECLINATION:    " + text::PlainNumber(o.declination) +
             "  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00");
        line("");
        line("          FROM      TO        LENGTH    BEARING   INC       LEFT      UP        DOWN      RIGHT     "
             "FLAGS     COMMENTS");
        line("");
        for (int k = 1; k <= o.shotcount(); ++k) {
            if (!ShotWritten(o, k)) continue;
            const Shot& s = o.shot(k);
            std::string row(11, ' ');
            auto field = [&row](const std::string& value, std::size_t endColumn) {
                row += value;
                row += ' ';
                if (row.size() < endColumn) row.append(endColumn - row.size(), ' ');
            };
            field(ReplaceAll(s.shotfrom, " ", "_"), 20);
            field(ReplaceAll(s.shotto, " ", "_"), 30);
            field(TwoDecimals(text::NumericValue(s.shotlength) * factor), 40);
            field(TwoDecimals(text::NumericValue(s.shotazimuth)), 50);
            field(TwoDecimals(text::NumericValue(s.shotinclination)), 60);
            field(Dimension(s.left1, factor), 70);
            field(Dimension(s.up1, factor), 80);
            field(Dimension(s.down1, factor), 90);
            field(Dimension(s.right1, factor), 110);
            // A note is one line of the file.
            row += ReplaceAll(ReplaceAll(s.shotnote, "\r\n", " "), "\n", " ");
            line(row);
        }
        line("\x0C");
    }
    // The end of the file, as Compass itself writes it: one character of code 26 and nothing after it
    // (a line end after it is read by cavern as a further, broken line).
    out += '\x1A';
    return out;
}

ImportResult ReadCompass(std::string_view bytes, double factor) {
    ImportResult result;
    const ImportLines file = ReadImportLines(bytes);
    const std::size_t count = file.lines.size();
    std::size_t n = 0;
    auto blank = [](const std::string& l) { return text::TrimBlanks(l).empty(); };
    while (true) {
        ImportedSurvey& s = result.surveys.emplace_back();
        // Header: at most 255 lines until "survey team", then "declination", then "from".
        int state = 0;
        bool complete = false;
        for (int read = 0; read < 255 && n < count; ++read) {
            const std::string line = file.Decode(file.lines[n++]);
            const std::string lower = LowerAscii(line);
            auto after = [&](std::string_view key) {
                return std::string(text::TrimBlanks(std::string_view(line).substr(lower.find(key) + key.size())));
            };
            if (lower.find("survey name:") != std::string::npos) s.name = after("survey name:");
            if (lower.find("comment:") != std::string::npos) s.comment = after("comment:");
            if (lower.find("survey team") != std::string::npos) state = 1;
            if (lower.find("declination") != std::string::npos) {
                if (state == 1) state = 2;
                const std::size_t at = lower.find("declination:");
                if (at != std::string::npos && at + 12 < line.size()) {
                    const std::size_t start = at + 12;
                    const std::size_t end = lower.find("format", start);
                    const std::string written(text::TrimBlanks(
                        std::string_view(line).substr(start, end == std::string::npos ? std::string::npos : end - start)));
                    // The number at the start of the text: its first field, split at the blanks as
                    // the file's fields are (a file without "FORMAT" writes "CORRECTIONS:" and its
                    // numbers after it), its unit after the number aside.
                    s.declination.clear();
                    if (!written.empty()) {
                        const std::string_view first = BlankFields(written).front();
                        std::optional<std::string> number = DegreesAsWritten(first);
                        if (!number) return NotANumberFailure(n, first);
                        s.declination = std::move(*number);
                    }
                }
            }
            if (lower.find("from") != std::string::npos && state == 2) {
                complete = true;
                break;
            }
        }
        if (!complete) return {{}, ImportFailure::NotStandard, {}};
        // Data: up to the form feed; a file that ends inside a survey is not a Compass file. Each
        // number is filed as a typed number is, split from the others at the blanks first.
        bool ended = false;
        std::size_t firstUnread = 0; // a line of the data that is no shot, for a survey that has none
        std::string unread;
        while (n < count) {
            const std::string line = file.Decode(file.lines[n++]);
            if (line.find('\x0C') != std::string::npos) {
                ended = true;
                break;
            }
            if (blank(line)) continue;
            const auto f = BlankFields(line);
            if (f.size() < 5) {
                if (firstUnread == 0) {
                    firstUnread = n;
                    unread = line;
                }
                continue;
            }
            if (static_cast<int>(s.shots.size()) >= kMaxShots) return {{}, ImportFailure::TooLarge, {}};
            Shot& shot = s.shots.emplace_back();
            shot.shotfrom = f[0];
            shot.shotto = f[1];
            // A Compass file writes lengths in feet and angles in degrees, whatever its header's format
            // shows them in: the one unit that may follow each number.
            const auto length = ImportedNumber(f[2], ImportUnit::Feet, factor);
            if (!length) return NotANumberFailure(n, f[2]);
            shot.shotlength = *length;
            // The angles as the computation reads them, by the number at their start.
            for (auto [field, cell] : {std::pair{f[3], &shot.shotazimuth}, {f[4], &shot.shotinclination}}) {
                std::optional<std::string> filed = LeadingNumberAsFiled(field, ImportUnit::Degrees);
                if (!filed) return NotANumberFailure(n, field);
                *cell = std::move(*filed);
            }
            if (f.size() >= 9) {
                std::string* dims[] = {&shot.left1, &shot.up1, &shot.down1, &shot.right1};
                for (std::size_t d = 0; d < 4; ++d) {
                    const std::string_view v = f[5 + d];
                    if (v == kMissing) continue;
                    const auto dim = ImportedNumber(v, ImportUnit::Feet, factor);
                    if (!dim) return NotANumberFailure(n, v);
                    *dims[d] = *dim;
                }
            }
            if (f.size() >= 10) shot.shotnote = f.back();
        }
        if (!ended) return {{}, ImportFailure::NotStandard, {}};
        if (s.shots.empty() && firstUnread != 0) return NoShotFailure(firstUnread, unread);
        // A further survey begins at the next line that is not blank (its cave-name line, not read).
        while (n < count && blank(file.Decode(file.lines[n]))) ++n;
        if (n >= count) break;
        ++n;
    }
    return result;
}

} // namespace vl::exchange
