#include "views/output/pdf_whole.h"

#include <algorithm>
#include <cstdint>

namespace vl {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == '\0';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the unsigned whole number at `at` (at most 15 digits); false when there is none.
bool ReadNumber(std::string_view s, std::size_t& at, std::uint64_t& value) {
    const std::size_t start = at;
    value = 0;
    while (at < s.size() && IsDigit(s[at]) && at - start < 15) value = value * 10 + static_cast<unsigned>(s[at++] - '0');
    return at > start && (at >= s.size() || !IsDigit(s[at]));
}

void SkipSpace(std::string_view s, std::size_t& at) {
    while (at < s.size() && IsSpace(s[at])) ++at;
}

// True when "<number> <generation> obj" begins at `at`, with `number` as given when it is not 0.
bool ObjectAt(std::string_view s, std::size_t at, std::uint64_t number) {
    std::uint64_t n = 0, g = 0;
    if (!ReadNumber(s, at, n) || (number != 0 && n != number)) return false;
    const std::size_t afterNumber = at;
    SkipSpace(s, at);
    if (at == afterNumber || !ReadNumber(s, at, g)) return false;
    const std::size_t afterGeneration = at;
    SkipSpace(s, at);
    return at > afterGeneration && s.substr(at, 3) == "obj";
}

// Checks the classic cross-reference table that begins at `at` (just after "xref") and the trailer
// after it, up to `end` (where "startxref" stands).
bool TableHolds(std::string_view s, std::size_t at, std::size_t end) {
    std::uint64_t size = 0; // the entries the table holds: what the trailer's /Size must say
    for (;;) {
        SkipSpace(s, at);
        if (at >= end) return false;
        if (s.substr(at, 7) == "trailer") break;
        std::uint64_t first = 0, count = 0;
        if (!ReadNumber(s, at, first)) return false;
        SkipSpace(s, at);
        if (!ReadNumber(s, at, count)) return false;
        // The end of the subsection line, then 20-byte entries.
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
        if (at < s.size() && s[at] == '\r') ++at;
        if (at < s.size() && s[at] == '\n') ++at;
        if (count > (end - std::min(at, end)) / 20) return false;
        for (std::uint64_t k = 0; k < count; ++k, at += 20) {
            const std::string_view entry = s.substr(at, 20);
            std::size_t p = 0;
            std::uint64_t offset = 0, generation = 0;
            if (!ReadNumber(entry, p, offset) || p != 10 || entry[10] != ' ') return false;
            p = 11;
            if (!ReadNumber(entry, p, generation) || p != 16 || entry[16] != ' ') return false;
            const char kind = entry[17];
            if (kind == 'f') continue;
            if (kind != 'n') return false;
            const std::uint64_t number = first + k;
            if (number == 0 || offset >= s.size() || !ObjectAt(s, static_cast<std::size_t>(offset), number))
                return false;
        }
        size = std::max(size, first + count);
    }
    // "trailer", one dictionary naming the table's size, and nothing else before "startxref".
    std::string_view trailer = s.substr(at + 7, end - (at + 7));
    while (!trailer.empty() && IsSpace(trailer.front())) trailer.remove_prefix(1);
    while (!trailer.empty() && IsSpace(trailer.back())) trailer.remove_suffix(1);
    if (trailer.size() < 4 || trailer.substr(0, 2) != "<<" || trailer.substr(trailer.size() - 2) != ">>") return false;
    const std::size_t key = trailer.find("/Size");
    if (key == std::string_view::npos) return false;
    std::size_t p = key + 5;
    SkipSpace(trailer, p);
    std::uint64_t declared = 0;
    return size > 0 && ReadNumber(trailer, p, declared) && declared == size;
}

} // namespace

bool IsWholePdf(std::string_view s) {
    if (s.substr(0, 5) != "%PDF-") return false;
    std::size_t end = s.size();
    while (end > 0 && IsSpace(s[end - 1])) --end;
    if (end < 5 || s.substr(end - 5, 5) != "%%EOF") return false;
    // "startxref", its offset and "%%EOF" close the file; only blanks stand between them.
    std::size_t k = end - 5;
    while (k > 0 && IsSpace(s[k - 1])) --k;
    std::size_t digits = k;
    while (digits > 0 && IsDigit(s[digits - 1])) --digits;
    if (digits == k) return false;
    std::size_t at = digits;
    std::uint64_t offset = 0;
    if (!ReadNumber(s, at, offset) || at != k) return false;
    std::size_t key = digits;
    while (key > 0 && IsSpace(s[key - 1])) --key;
    if (key == digits || key < 9 || s.substr(key - 9, 9) != "startxref") return false;
    if (offset >= key - 9) return false;
    const std::size_t table = static_cast<std::size_t>(offset);
    if (s.substr(table, 4) == "xref") return TableHolds(s, table + 4, key - 9);
    return ObjectAt(s, table, 0);
}

} // namespace vl
