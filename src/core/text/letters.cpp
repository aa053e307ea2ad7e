#include "core/text/letters.h"

namespace vl::text {

namespace {

struct Mapping {
    std::string_view from; // UTF-8 of the letter
    std::string_view to;
};

constexpr Mapping kPlain[] = {
    {"\xC5\xA1", "s"},  // š
    {"\xC4\x8D", "c"},  // č
    {"\xC5\xBE", "z"},  // ž
    {"\xC5\xA0", "S"},  // Š
    {"\xC4\x8C", "C"},  // Č
    {"\xC5\xBD", "Z"},  // Ž
    {"\xC4\x87", "c"},  // ć
    {"\xC4\x86", "C"},  // Ć
    {"\xC4\x91", "dj"}, // đ
    {"\xC4\x90", "Dj"}, // Đ
};

} // namespace

std::string StripDiacritics(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Every letter of the table is two bytes beginning with C4 or C5.
        const char c = utf8[i];
        if ((c == '\xC4' || c == '\xC5') && i + 1 < utf8.size()) {
            const std::string_view pair = utf8.substr(i, 2);
            bool mapped = false;
            for (const auto& m : kPlain)
                if (m.from == pair) {
                    out += m.to;
                    mapped = true;
                    break;
                }
            if (mapped) {
                i += 2;
                continue;
            }
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

Letters Letters::With(bool diacritics) {
    if (diacritics) return Letters{};
    Letters l;
    l.lettersh = "s";
    l.letterch = "c";
    l.letterzh = "z";
    l.capitalsh = "S";
    l.capitalch = "C";
    l.capitalzh = "Z";
    return l;
}

} // namespace vl::text
