#include "layers/line_text.h"

#include <algorithm>

#include "core/text/strings.h"

namespace vl::layers {

std::vector<std::string_view> SplitAnyLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        if (ch != '\r' && ch != '\n') continue;
        lines.push_back(bytes.substr(start, i - start));
        if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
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

std::string NormalisedBox(std::string_view s) {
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

} // namespace vl::layers
