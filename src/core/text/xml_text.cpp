/*
 * Copies UTF-8 text in one pass: ASCII bytes go through a switch, longer sequences are decoded
 * only for their length and looked up in a small table, and those without an entry pass unchanged.
 */
#include "core/text/xml_text.h"

#include <array>

#include "core/text/codepage.h"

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

} // namespace

// Call it once per text: a second pass turns "&amp;" into "&amp;amp;".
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
        char32_t decoded = 0;
        const std::size_t n = DecodeUtf8(s, i, decoded);
        // Skipping a single byte lets decoding resume at the next one, so a valid character after
        // a stray byte is kept.
        if (n == 0) {
            ++i; // not UTF-8: cannot stand in the document
            continue;
        }
        const std::string_view ch = s.substr(i, n);
        bool replaced = false;
        // Matches the whole sequence, so a letter written as "c" plus a combining caron finds no
        // entry and keeps its mark.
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
