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
    // The hyphens and the figure dash that PDFs and word processors set, which the project file's
    // code page has not, are its hyphen; the horizontal bar its em dash. So a name pasted from a
    // document names the station the same keys typed name, and a note holding one saves.
    if (c >= 0x2010 && c <= 0x2012) return U'-';
    if (c == 0x2015) return 0x2014;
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
    bool stray = false, dropped = false;
    while (i < utf8.size()) {
        char32_t c = 0;
        const std::size_t len = DecodeUtf8(utf8, i, c);
        if (len == 0) {
            out.push_back(utf8[i++]);
            stray = true;
            continue;
        }
        const char32_t plain = PlainCharacter(c);
        if (plain == c)
            out.append(utf8, i, len);
        else if (plain != 0)
            AppendUtf8(out, plain);
        else
            dropped = true;
        i += len;
    }
    // A space of no width dropped between bytes that are no UTF-8 may join them into a character
    // ("\xEF" U+FEFF "\xBB\xBF" gives U+FEFF again): taken again until nothing changes, so that the
    // text filed is filed as it stands, as a save and reopen give it back.
    if (stray && dropped) return PlainSpacesAndSigns(std::move(out));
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

std::vector<std::string> SplitQuotedFields(std::string_view line, char separator) {
    std::vector<std::string> fields;
    QuotedFields walk(line, separator);
    for (std::string_view field; walk.Next(field);) fields.emplace_back(field);
    return fields;
}

bool QuotedFields::Next(std::string_view& field) {
    if (done_) return false;
    const std::size_t n = line_.size();
    // Blanks around a quoted field count as nothing, unless the blank is the separator.
    const auto skipBlanks = [&](std::size_t k) {
        while (separator_ != ' ' && k < n && line_[k] == ' ') ++k;
        return k;
    };
    const std::size_t open = skipBlanks(at_);
    if (open < n && line_[open] == '"') {
        // Where the quotes close, looked at before any text is made: a quote that never closes, or
        // closes before more text, makes no copy of what follows it.
        std::size_t k = open + 1;
        bool closed = false, doubled = false;
        while (k < n) {
            if (line_[k] != '"') {
                ++k;
            } else if (k + 1 < n && line_[k + 1] == '"') {
                doubled = true;
                k += 2;
            } else {
                closed = true;
                break;
            }
        }
        const std::size_t after = closed ? skipBlanks(k + 1) : n;
        if (closed && (after == n || line_[after] == separator_)) {
            const std::string_view inside = line_.substr(open + 1, k - open - 1);
            if (doubled) {
                text_.clear();
                for (std::size_t j = 0; j < inside.size(); ++j) {
                    text_.push_back(inside[j]);
                    if (inside[j] == '"') ++j; // the second of a doubled quote
                }
                field = text_;
            } else {
                field = inside;
            }
            if (after == n)
                done_ = true;
            else
                at_ = after + 1;
            return true;
        }
    }
    // Not a quoted field: the text up to the next separator, as it stands.
    const std::size_t end = line_.find(separator_, at_);
    if (end == std::string_view::npos) {
        field = line_.substr(at_);
        done_ = true;
        return true;
    }
    field = line_.substr(at_, end - at_);
    at_ = end + 1;
    return true;
}

std::string QuotedFieldText(std::string_view field, char separator) {
    if (field.find(separator) == std::string_view::npos && field.find('"') == std::string_view::npos)
        return std::string(field);
    return QuotedText(field);
}

std::string QuotedText(std::string_view field) {
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

char SeparatorOutsideQuotes(std::string_view line, std::string_view candidates) {
    bool quoted = false;
    std::size_t best = candidates.size();
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            const std::size_t k = candidates.find(c);
            if (k < best) best = k;
        }
    }
    return best < candidates.size() ? candidates[best] : '\0';
}

} // namespace vl::text
