#include "layers/line_text.h"

#include <algorithm>

#include "core/model/survey.h"
#include "core/text/codepage.h"
#include "core/text/strings.h"

namespace vl::layers {

std::vector<std::string_view> SplitAnyLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    AnyLines walk(bytes);
    for (std::string_view line; walk.Next(line);) lines.push_back(line);
    return lines;
}

bool AnyLines::Next(std::string_view& line) {
    if (at_ >= bytes_.size()) return false;
    // A plain walk to the next CR or LF: find_first_of looks each byte up in its set of two, a
    // dozen steps a byte on files of millions.
    std::size_t end = at_;
    while (end < bytes_.size() && bytes_[end] != '\r' && bytes_[end] != '\n') ++end;
    if (end == bytes_.size()) {
        line = bytes_.substr(at_);
        at_ = bytes_.size();
        return true;
    }
    line = bytes_.substr(at_, end - at_);
    at_ = end + 1;
    if (bytes_[end] == '\r' && at_ < bytes_.size() && bytes_[at_] == '\n') ++at_;
    return true;
}

bool SeparatedFields::Next(std::string_view& field) {
    if (quoted_) return quotedFields_.Next(field);
    if (done_) return false;
    const std::size_t end = separator_.empty() ? std::string_view::npos : line_.find(separator_, at_);
    if (end == std::string_view::npos) {
        field = line_.substr(at_);
        done_ = true;
        return true;
    }
    field = line_.substr(at_, end - at_);
    at_ = end + separator_.size();
    return true;
}

std::string OneLineEnd(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue; // the LF follows as CR
        out += s[i] == '\n' ? '\r' : s[i];
    }
    return out;
}

std::string NormalisedBox(std::string_view s, bool number) {
    if (number) return TrimmedNumberAsFiled(std::string(s));
    std::string out(text::TrimBlanks(s));
    std::replace(out.begin(), out.end(), ',', '.');
    return out;
}

std::vector<std::string_view> BlankFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool IsNoDataWord(std::string_view f) {
    if (!f.empty() && (f[0] == '-' || f[0] == '+')) f.remove_prefix(1);
    if (f.size() < 3) return false;
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    if (lower(f[0]) != 'n' || lower(f[1]) != 'a' || lower(f[2]) != 'n') return false;
    f.remove_prefix(3);
    if (f.empty()) return true;
    // "nan(" letters, digits and "_" ")", as C reads and writes it.
    if (f.front() != '(' || f.back() != ')') return false;
    return std::all_of(f.begin() + 1, f.end() - 1, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    });
}

std::string ValueBoxAsFiled(std::string_view s) {
    std::string filed = NormalisedBox(s);
    if (IsNoDataWord(filed)) filed.clear();
    return filed;
}

OutsideText ClassifyOutsideText(std::string_view bytes, bool utf8) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
        utf8 = true;
    }
    // Bytes are UTF-8 only where they are well formed: under a byte-order mark or a declared code page
    // bytes that are no UTF-8 are read as Windows-1250, as the project file and the imports read them.
    return {bytes, utf8 ? text::IsWellFormedUtf8(bytes) : text::IsUtf8BeyondAscii(bytes)};
}

std::string OutsideTextToUtf8(std::string_view bytes, bool utf8) {
    const OutsideText t = ClassifyOutsideText(bytes, utf8);
    return t.utf8 ? std::string(t.bytes) : text::Cp1250ToUtf8(t.bytes);
}

} // namespace vl::layers
