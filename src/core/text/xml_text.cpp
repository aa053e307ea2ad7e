#include "core/text/xml_text.h"

#include <array>

namespace vl::text {

namespace {

struct Replacement {
    std::string_view from, to;
};
// Multi-byte characters (UTF-8) with their plain forms.
constexpr std::array<Replacement, 19> kLetters = {{
    {"š", "s"}, {"Š", "S"}, {"ž", "z"}, {"Ž", "Z"}, {"č", "c"}, {"Č", "C"}, {"ć", "c"},
    {"Ć", "C"}, {"đ", "dj"}, {"Đ", "Dj"}, {"÷", "/"}, {"×", "*"}, {"Ä", "Ae"}, {"Ö", "Oe"},
    {"Ü", "Ue"}, {"ß", "ss"}, {"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"},
}};

// Length of the valid UTF-8 sequence at s[i], 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

} // namespace

std::string EscapeXmlText(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default:
                if (u >= 0x20 || c == '\t' || c == '\r' || c == '\n') out += c;
                break;
            }
            ++i;
            continue;
        }
        const std::size_t n = Utf8SequenceLength(s, i);
        if (n == 0) {
            ++i; // not UTF-8: cannot stand in the document
            continue;
        }
        const std::string_view ch = s.substr(i, n);
        bool replaced = false;
        for (const Replacement& r : kLetters)
            if (ch == r.from) {
                out += r.to;
                replaced = true;
                break;
            }
        if (!replaced) out += ch;
        i += n;
    }
    return out;
}

} // namespace vl::text
