#include "entry/numbering.h"

#include <cmath>

#include "core/text/codepage.h"
#include "entry/shot_fields.h"

namespace vl::entry {

namespace {
// Start of the last UTF-8 character of a non-empty text, the characters read as the decoder reads
// them (a byte that is no UTF-8 one of its own).
std::size_t LastCharStart(const std::string& s) {
    std::size_t i = 0, last = 0;
    while (i < s.size()) {
        char32_t c = 0;
        const std::size_t len = text::DecodeUtf8(s, i, c);
        last = i;
        i += len == 0 ? 1 : len;
    }
    return last;
}
} // namespace

text::NumberReadOptions StationNameReading() {
    return {.commaIsPoint = false, .skipInnerBlanks = false};
}

double StationNameNumber(const std::string& t) {
    return text::NumericValue(t, StationNameReading());
}

std::string NextStationName(const std::string& t, bool& ok) {
    ok = false;
    if (t.empty()) return {};
    // A number too large to be held has no next number (and read as 0 its last digit would be
    // counted on as a letter).
    const double v = StationNameNumber(t);
    if (!std::isfinite(v)) return {};
    if (v != 0) {
        ok = true;
        return NumberText(v + 1);
    }
    const std::size_t start = LastCharStart(t);
    const std::string last = t.substr(start);
    if (last == "Z" || last == "z") return {};
    bool lossless = true;
    std::string byte = text::Utf8ToCp1250(last, &lossless);
    if (!lossless || byte.size() != 1 || static_cast<unsigned char>(byte[0]) == 255) return {};
    byte[0] = static_cast<char>(static_cast<unsigned char>(byte[0]) + 1);
    std::string next = text::Cp1250ToUtf8(byte);
    if (next == "\xEF\xBF\xBD") return {}; // a byte the code page leaves undefined
    ok = true;
    return t.substr(0, start) + next;
}

bool NumberFromAbove(const std::string& above, std::string& from, std::string& to) {
    if (above.empty() || !(from.empty() || from == above)) return false;
    from = above;
    bool ok = false;
    std::string next = NextStationName(above, ok);
    if (ok) to = next;
    return true;
}

bool IsDigitsOnly(const std::string& t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

void NumbersAfter(const std::string& t, std::string& from, std::string& to) {
    if (IsDigitsOnly(t) && std::isfinite(StationNameNumber(t))) {
        const double v = StationNameNumber(t);
        from = NumberText(v);
        to = NumberText(v + 1);
    } else {
        NumberFromAbove(t, from, to);
    }
}

} // namespace vl::entry
