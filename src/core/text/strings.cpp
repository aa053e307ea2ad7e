#include "core/text/strings.h"

#include "core/text/codepage.h"

namespace vl::text {

std::string_view TrimBlanks(std::string_view s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool IsSpaceCharacter(char32_t c) {
    return c == U' ' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool IsZeroWidthSpace(char32_t c) {
    return c == 0x200B || c == 0xFEFF;
}

bool IsMinusSign(char32_t c) {
    return c == 0x2212 || c == 0xFE63 || c == 0xFF0D;
}

bool IsDashBeforeNumber(char32_t c) {
    return c >= 0x2010 && c <= 0x2015;
}

char32_t PlainCharacter(char32_t c) {
    if (c < 0x80) return c;
    if (IsSpaceCharacter(c)) return U' ';
    if (IsMinusSign(c)) return U'-';
    if (IsZeroWidthSpace(c)) return 0;
    return c;
}

char32_t TypedCellCharacter(char32_t c) {
    return IsDashBeforeNumber(c) ? U'-' : PlainCharacter(c);
}

std::string PlainSpacesAndSigns(std::string utf8) {
    // Almost every text is plain already: those come back as they are, without a copy.
    std::size_t i = 0;
    while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80) ++i;
    if (i == utf8.size()) return utf8;
    std::string out = utf8.substr(0, i);
    out.reserve(utf8.size());
    while (i < utf8.size()) {
        char32_t c = 0;
        const std::size_t len = DecodeUtf8(utf8, i, c);
        if (len == 0) {
            out.push_back(utf8[i++]);
            continue;
        }
        const char32_t plain = PlainCharacter(c);
        if (plain == c)
            out.append(utf8, i, len);
        else if (plain != 0)
            AppendUtf8(out, plain);
        i += len;
    }
    return out;
}

std::vector<std::string> SplitText(std::string_view s, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, at - start));
        start = at + separator.size();
    }
}

} // namespace vl::text
