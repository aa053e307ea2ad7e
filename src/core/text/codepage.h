#pragma once
// Windows-1250, the single-byte code page of every file the program reads and writes, and the
// line reader shared by all text readers.

#include <string>
#include <string_view>
#include <vector>

namespace vl::text {

// Bytes in Windows-1250 to UTF-8. Bytes that the code page leaves undefined become U+FFFD.
std::string Cp1250ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1250. Characters the code page cannot hold become "?" and, when `lossless` is
// given, set it to false. Invalid UTF-8 bytes are taken as Windows-1250 bytes as they stand.
std::string Utf8ToCp1250(std::string_view utf8, bool* lossless = nullptr);

// Decodes one well-formed UTF-8 sequence at s[i] into `c`; returns its length, or 0 when the bytes
// there are not well-formed UTF-8 (overlong forms, surrogates and values above U+10FFFF included).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& c);
// Whether the bytes are UTF-8 throughout: every sequence one that DecodeUtf8 takes (the well-formed
// sequences of the Unicode standard; no surrogate, overlong form, value above U+10FFFF, stray
// continuation byte or sequence cut short). This is the one test every reader asks before it takes
// bytes as UTF-8 rather than Windows-1250, so that all of them agree with the decoders.
bool IsWellFormedUtf8(std::string_view s);
// The same, with at least one character beyond ASCII (a text whose bytes tell it is UTF-8).
bool IsUtf8BeyondAscii(std::string_view s);
// Appends the UTF-8 form of `c`.
void AppendUtf8(std::string& out, char32_t c);

// The longest start of a UTF-8 text of at most `maxBytes` bytes that ends at a whole character (a
// text quoted in a message, cut short).
std::string_view Utf8Prefix(std::string_view utf8, std::size_t maxBytes);

// Number of characters (code points) of a UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);

// Splits bytes into lines: CR or CR LF ends a line; a lone LF does not end a line and stays in it.
// A last line without an end is returned too; an empty input gives no lines.
std::vector<std::string> SplitLines(std::string_view bytes);

// Reads lines one by one with the same rule as SplitLines.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : data_(bytes) {}
    // Next line into `line`; false at the end of the data.
    bool Next(std::string& line);
    bool AtEnd() const { return pos_ >= data_.size(); }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

} // namespace vl::text
