/*
 * Converts text between Windows-1250 and UTF-8, checks and measures UTF-8, and splits bytes into
 * lines. The UTF-8 readers share one decoder, Decode, which returns 0 where a sequence is
 * malformed: validation stops there, while conversion, cutting and counting take that one byte by
 * itself and go on. Both code page directions use the table kHigh, indexed by the byte minus 0x80.
 * LineReader keeps its place in the data between calls, and SplitLines drains it.
 */
#include "core/text/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vl::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code points of the bytes 0x80..0xFF; 0xFFFD marks the five bytes the code page leaves undefined.
constexpr char32_t kHigh[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

} // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // Six bits go in each continuation byte and the rest in the lead byte: U+010D gives 0xC0 |
        // 4 and 0x80 | 0x0D, that is C4 8D.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

namespace {

// The decoder itself, kept inline for the code page converters, which run over every text a file
// holds.
inline std::size_t Decode(std::string_view s, std::size_t i, char32_t& c) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = b(i);
    std::size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        // `min` is the smallest value that needs this length, so the final test can refuse
        // overlong forms: C0 80 decodes to 0, which is below 0x80.
        len = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        // A continuation byte (80 to BF) or F8 and above cannot begin a sequence.
        return 0;
    }
    // Must come before the loop, which reads up to s[i + len - 1].
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b(i + k) & 0x3F);
    }
    // Surrogates pass the bit patterns above and are caught here: ED A0 80 decodes to 0xD800.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return len;
}

} // namespace

std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& c) {
    return Decode(s, i, c);
}

namespace {

// The length of the run of ASCII bytes at s[i], eight bytes at a time: most files are ASCII all
// through, and the check runs over a whole file before it is read.
std::size_t AsciiRun(std::string_view s, std::size_t i) {
    const std::size_t from = i;
    for (std::uint64_t eight = 0; i + 8 <= s.size(); i += 8) {
        // Copied rather than read through a cast pointer, since the position need not be aligned
        // for a 64-bit read.
        std::memcpy(&eight, s.data() + i, 8);
        // The mask tests the top bit of all eight bytes at once, so the machine's byte order does
        // not matter. The loop below then finds the exact byte, and also covers a tail shorter
        // than eight.
        if (eight & 0x8080808080808080u) break;
    }
    while (i < s.size() && static_cast<std::uint8_t>(s[i]) < 0x80) ++i;
    return i - from;
}

} // namespace

bool IsWellFormedUtf8(std::string_view s) {
    std::size_t i = AsciiRun(s, 0);
    while (i < s.size()) {
        char32_t c = 0;
        const std::size_t len = Decode(s, i, c);
        if (len == 0) return false;
        i += len;
        // Skips to the next byte beyond ASCII, so Decode is called just where a longer sequence
        // should begin. Empty input never enters the loop and counts as well-formed.
        i += AsciiRun(s, i);
    }
    return true;
}

bool IsUtf8BeyondAscii(std::string_view s) {
    // The ASCII test comes first: it answers false for empty or pure ASCII text without a second
    // pass.
    return AsciiRun(s, 0) < s.size() && IsWellFormedUtf8(s);
}

std::string Cp1250ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (b < 0x80)
            out.push_back(ch);
        else
            AppendUtf8(out, kHigh[b - 0x80]);
    }
    return out;
}

// `lossless` is set to false on a loss but never to true, so the caller must start it at true; one
// flag can then gather the result of several calls.
std::string Utf8ToCp1250(std::string_view utf8, bool* lossless) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        const std::size_t len = Decode(utf8, i, c);
        // Advances a single byte, so decoding can pick up again at the next one. `lossless` stays
        // as it is: a lone E8 comes out as E8.
        if (len == 0) {
            out.push_back(utf8[i]); // not UTF-8: taken as a Windows-1250 byte as it stands
            ++i;
            continue;
        }
        i += len;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        int found = -1;
        // U+FFFD also fills the undefined slots of kHigh. Without this test it would match the
        // first of them and be written as byte 0x81 instead of "?".
        if (c != kReplacement)
            for (int k = 0; k < 128; ++k)
                if (kHigh[k] == c) {
                    found = k;
                    break;
                }
        if (found >= 0) {
            // The table index gives the byte back: U+0160 stands at index 10, so it becomes 0x8A.
            out.push_back(static_cast<char>(0x80 + found));
        } else {
            out.push_back('?');
            if (lossless) *lossless = false;
        }
    }
    return out;
}

std::string_view Utf8Prefix(std::string_view utf8, std::size_t maxBytes) {
    if (utf8.size() <= maxBytes) return utf8;
    // Character by character as the decoder reads them (a byte that is no UTF-8 one of its own), so a
    // cut never splits what Utf8Length counts as one.
    std::size_t cut = 0;
    // The text is longer than maxBytes here, so `cut` is a valid index for Decode throughout the
    // loop.
    while (cut < maxBytes) {
        char32_t c = 0;
        const std::size_t len = std::max<std::size_t>(Decode(utf8, cut, c), 1);
        // A character that would cross the limit is left out whole: C4 8D with maxBytes 1 gives an
        // empty view.
        if (cut + len > maxBytes) break;
        cut += len;
    }
    return utf8.substr(0, cut);
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t n = 0, i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        const std::size_t len = Decode(utf8, i, c);
        // A malformed byte counts as one character, and the step of at least 1 keeps the loop
        // moving: the bytes 61 C4 8D FF count as 3.
        i += len == 0 ? 1 : len;
        ++n;
    }
    return n;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    LineReader reader(bytes);
    std::string line;
    while (reader.Next(line)) lines.push_back(line);
    return lines;
}

bool LineReader::Next(std::string& line) {
    // A CR at the very end leaves nothing to read, so "a\r" is one line, with no empty line after
    // it; "a\r\rb" gives "a", "" and "b".
    if (pos_ >= data_.size()) return false;
    const std::size_t cr = data_.find('\r', pos_);
    if (cr == std::string_view::npos) {
        line.assign(data_.substr(pos_));
        pos_ = data_.size();
        return true;
    }
    line.assign(data_.substr(pos_, cr - pos_));
    pos_ = cr + 1;
    // Swallows the LF of a CR LF pair, which would otherwise begin the next line. The bounds test
    // covers a CR that is the last byte.
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    return true;
}

} // namespace vl::text
