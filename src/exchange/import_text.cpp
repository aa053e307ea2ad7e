#include "exchange/import_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/model/survey.h"
#include "core/text/codepage.h"
#include "core/text/number.h"
#include "core/text/strings.h"

namespace vl::exchange {

std::string FiledNumber(std::string_view field) { return TrimmedNumberAsFiled(std::string(field)); }

namespace {
// Whether a text holds the letter "D" (either case): in a text that is a number, or in the leading
// number of one, the only place it can stand is the exponent's letter.
bool HoldsExponentD(std::string_view s) { return s.find_first_of("dD") != std::string_view::npos; }

// Whether a field is one number as it is filed (FiledNumber gives it back as it stands): the fields
// of the largest surveys, told without a copy.
bool NumberAsItStands(std::string_view field) {
    // A plain number ("46.05", "-12.5") holds nothing the filing changes: one look.
    return text::IsPlainNumber(field) || (TypedNumberFiledAsItStands(field) && IsFiledNumber(field));
}

char LowerAsciiChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view s, std::string_view lower) {
    if (s.size() != lower.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (LowerAsciiChar(s[i]) != lower[i]) return false;
    return true;
}

// Whether `rest`, what follows a number in a filed field, is nothing or the reader's own unit with
// blanks around it.
bool IsOwnUnit(std::string_view rest, ImportUnit unit) {
    rest = text::TrimBlanks(rest);
    if (rest.empty()) return true;
    static constexpr std::string_view kMetres[] = {"m", "m.", "meter", "metra", "metri", "metrov"};
    static constexpr std::string_view kFeet[] = {"ft", "ft.", "feet", "foot"};
    static constexpr std::string_view kDegrees[] = {"\u00B0",   "st.",      "stopinja",
                                                    "stopinji", "stopinje", "stopinj"};
    auto any = [rest](const auto& words) {
        return std::any_of(std::begin(words), std::end(words), [rest](std::string_view w) { return EqualsNoCase(rest, w); });
    };
    switch (unit) {
    case ImportUnit::Metres: return any(kMetres);
    case ImportUnit::Feet: return any(kFeet);
    case ImportUnit::Degrees: return any(kDegrees);
    case ImportUnit::Count: return false;
    }
    return false;
}

// How the number at the start of a filed field stands: the length of the number (0 for none) and
// whether what follows it is the reader's unit. A "D" exponent ends the number before its letter.
struct LeadingNumber {
    std::size_t length = 0;
    bool ownUnit = false;
};

LeadingNumber LeadingNumberOf(std::string_view filed, ImportUnit unit) {
    std::size_t length = text::LeadingNumberLength(filed, {.commaIsPoint = true});
    if (length == 0) return {};
    if (const std::size_t d = filed.substr(0, length).find_first_of("dD"); d != std::string_view::npos) length = d;
    const std::string_view rest = filed.substr(length);
    // A unit or a word holds no digit: "45°30'" or "10.5.3" would be read as a number they are not.
    const bool digits = std::any_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
    return {length, !digits && IsOwnUnit(rest, unit)};
}
} // namespace

bool IsFiledNumber(std::string_view filed) {
    if (text::IsPlainNumber(filed)) return true;
    return !HoldsExponentD(filed) && text::IsNumber(filed, {.commaIsPoint = true});
}

double FiledNumberValue(std::string_view filed) { return text::NumericValue(filed, {.commaIsPoint = true}); }

std::optional<std::string> LeadingNumberAsFiled(std::string_view field, ImportUnit unit) {
    if (NumberAsItStands(field)) return std::string(field);
    std::string filed = FiledNumber(field);
    if (IsFiledNumber(filed)) return filed; // as a rule a number and nothing else: one look
    const LeadingNumber number = LeadingNumberOf(filed, unit);
    if (number.length == 0 || !number.ownUnit) return std::nullopt;
    filed.resize(number.length);
    return filed;
}

bool NumberWithForeignUnit(std::string_view field, ImportUnit unit) {
    if (NumberAsItStands(field)) return false;
    const std::string filed = FiledNumber(field);
    if (IsFiledNumber(filed)) return false;
    const LeadingNumber number = LeadingNumberOf(filed, unit);
    return number.length != 0 && !number.ownUnit;
}

std::optional<std::string> DegreesAsWritten(std::string_view written) {
    const std::string_view trimmed = text::TrimBlanks(written);
    if (IsFiledNumber(FiledNumber(trimmed))) return std::string(trimmed);
    return LeadingNumberAsFiled(trimmed, ImportUnit::Degrees);
}

std::optional<std::string_view> LeadingNumberAsFiled(std::string_view field, ImportUnit unit, std::string& buffer) {
    if (NumberAsItStands(field)) return field;
    std::optional<std::string> filed = LeadingNumberAsFiled(field, unit);
    if (!filed) return std::nullopt;
    buffer = std::move(*filed);
    return std::string_view(buffer);
}

namespace {
// PlainNumber(v) for the value `v` of `written`, a plain number as it stands ("12.50", "0.5", "-3"),
// without writing v out where the text's own digits are the ones the plain form gives: the text
// without the zeros after its point at its end (and the point, then), and without the 0 before its
// point, when the number reader's writer says that this is the plain text of v (PlainNumberHolds).
// Any other text (an exponent, zeros in front, more digits than the plain form keeps) and a value at
// the edge of the digits get PlainNumber itself. The imports write every measured number of the
// largest files so; most of them are already in this form or differ from it by zeros.
std::string PlainNumberOf(std::string_view written, double v) {
    std::string_view t = written;
    if (t.find('.') != std::string_view::npos) {
        while (!t.empty() && t.back() == '0') t.remove_suffix(1);
        if (!t.empty() && t.back() == '.') t.remove_suffix(1);
    }
    const bool negative = !t.empty() && t[0] == '-';
    std::string_view digits = negative ? t.substr(1) : t;
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.remove_prefix(1);
    if (digits.empty() || digits[0] == '0') return text::PlainNumber(v);
    std::string candidate = negative ? "-" : "";
    candidate += digits;
    return text::PlainNumberHolds(candidate, v) ? candidate : text::PlainNumber(v);
}
} // namespace

std::optional<std::string> ImportedNumber(std::string_view field, ImportUnit unit, double factor, bool spaced) {
    if (NumberAsItStands(field)) { // read from the field itself
        const double v = FiledNumberValue(field);
        if (!std::isfinite(v)) return std::string(field);
        if (factor != 1) return spaced ? text::SpacedNumber(v * factor) : text::PlainNumber(v * factor);
        std::string plain = PlainNumberOf(field, v);
        // SpacedNumber: a blank in front of a number that is not negative.
        return !spaced || plain[0] == '-' ? plain : " " + plain;
    }
    std::optional<std::string> filed = LeadingNumberAsFiled(field, unit);
    if (!filed) return std::nullopt;
    const double v = FiledNumberValue(*filed);
    if (!std::isfinite(v)) return filed;
    return spaced ? text::SpacedNumber(v * factor) : text::PlainNumber(v * factor);
}

bool IsValidUtf8(std::string_view s) {
    return text::IsWellFormedUtf8(s);
}

std::string ImportLines::Decode(std::string_view raw) const {
    return utf8 ? std::string(raw) : text::Cp1250ToUtf8(raw);
}

std::string_view ImportLines::Text(std::string_view raw, std::string& buffer) const {
    // Windows-1250 and UTF-8 agree on the first 128 characters.
    if (utf8 || std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return raw;
    buffer = text::Cp1250ToUtf8(raw);
    return buffer;
}

bool StripByteOrderMark(std::string_view& bytes) {
    if (bytes.substr(0, 3) != "\xEF\xBB\xBF") return false;
    bytes.remove_prefix(3);
    return true;
}

ImportLines ReadImportLines(std::string_view bytes) {
    ImportLines out;
    if (const std::size_t eof = bytes.find('\x1A'); eof != std::string_view::npos) bytes = bytes.substr(0, eof);
    StripByteOrderMark(bytes);
    out.utf8 = IsValidUtf8(bytes);
    std::size_t start = 0;
    const std::size_t n = bytes.size();
    // Room for the lines at once (all of them unless CR alone ends lines): the views of a large file
    // take megabytes.
    std::size_t lineFeeds = 0;
    for (std::size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at + 1)) ++lineFeeds;
    out.lines.reserve(lineFeeds + 1);
    // The next CR and the next LF, each found by a search of its own.
    std::size_t cr = bytes.find('\r'), lf = bytes.find('\n');
    while (start < n) {
        if (cr < start) cr = bytes.find('\r', start);
        if (lf < start) lf = bytes.find('\n', start);
        const std::size_t end = std::min({cr, lf, n});
        out.lines.push_back(bytes.substr(start, end - start));
        if (end == n) break;
        start = end + 1;
        if (bytes[end] == '\r' && start < n && bytes[start] == '\n') ++start;
    }
    return out;
}

std::vector<std::string_view> BlankFields(std::string_view line) {
    std::vector<std::string_view> fields;
    fields.reserve(8); // the fields of a survey line, as a rule, in one allocation
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        std::size_t j = line.find(' ', i);
        if (j == std::string_view::npos) j = line.size();
        fields.push_back(line.substr(i, j - i));
        i = j;
    }
    return fields;
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    if (from.empty()) return s;
    std::size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        at += to.size();
    }
    return s;
}

std::string LowerAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = LowerAsciiChar(c);
    return r;
}

bool ContainsNoCase(std::string_view s, std::string_view word) {
    auto at = [&](std::size_t i) {
        for (std::size_t k = 0; k < word.size(); ++k)
            if (LowerAsciiChar(s[i + k]) != word[k]) return false;
        return true;
    };
    // Where the word has a character without case (such as "="), the search runs to that character.
    std::size_t anchor = 0;
    while (anchor < word.size() && word[anchor] >= 'a' && word[anchor] <= 'z') ++anchor;
    if (anchor == word.size()) {
        for (std::size_t i = 0; i + word.size() <= s.size(); ++i)
            if (at(i)) return true;
        return false;
    }
    for (std::size_t p = s.find(word[anchor], anchor); p != std::string_view::npos; p = s.find(word[anchor], p + 1))
        if (p - anchor + word.size() <= s.size() && at(p - anchor)) return true;
    return false;
}

} // namespace vl::exchange
