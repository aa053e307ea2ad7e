/*
 * Checks conversion between Windows-1250 and UTF-8 together with the helpers that count, cut,
 * escape and split text. Single bytes go to UTF-8 and back, with a lossless flag reporting any
 * character replaced by "?". A shared table of edge sequences then runs through the validity check
 * and the decoders, so that they cannot drift apart on what counts as a character. The last tests
 * compare splitting lines at once with reading them one by one.
 */
#include "core/text/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/strings.h"
#include "core/text/xml_text.h"
#include "support/utf8_sequences.h"

using namespace vl::text;

namespace {

// These five bytes have no character in the code page, so the round trip skips them. The test of
// undefined bytes lists the same values, and the two lists must stay equal.
bool Undefined(int b) {
    return b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98;
}

TEST(Cp1250, EveryDefinedByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        if (Undefined(b)) continue;
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = Cp1250ToUtf8(byte);
        bool lossless = true;
        EXPECT_EQ(Utf8ToCp1250(utf8, &lossless), byte) << b;
        EXPECT_TRUE(lossless) << b;
        EXPECT_EQ(Utf8Length(utf8), 1u) << b;
    }
}

TEST(Cp1250, UndefinedBytesBecomeReplacementCharacter) {
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98}) {
        EXPECT_EQ(Cp1250ToUtf8(std::string(1, static_cast<char>(b))), "\xEF\xBF\xBD") << b;
    }
    bool lossless = true;
    // An undefined byte therefore does not survive a round trip: 0x81 becomes U+FFFD, which comes
    // back as "?" with the flag cleared.
    EXPECT_EQ(Utf8ToCp1250("\xEF\xBF\xBD", &lossless), "?");
    EXPECT_FALSE(lossless);
}

TEST(Cp1250, KnownLetters) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    } cases[] = {{0x8A, "Š"}, {0x9A, "š"}, {0x8E, "Ž"},        {0x9E, "ž"}, {0xC8, "Č"}, {0xE8, "č"},
                 {0xC6, "Ć"}, {0xE6, "ć"}, {0xD0, "Đ"},        {0xF0, "đ"}, {0xB0, "°"}, {0xA7, "§"},
                 {0xDF, "ß"}, {0x80, "€"}, {0xA0, "\xC2\xA0"}, {0xFF, "˙"}};
    for (const auto& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(Cp1250ToUtf8(byte), c.utf8) << int(c.byte);
        EXPECT_EQ(Utf8ToCp1250(c.utf8), byte) << int(c.byte);
    }
    EXPECT_EQ(Cp1250ToUtf8("Jama \xE8rna"), "Jama črna");
}

TEST(Cp1250, UnmappableAndInvalidInput) {
    bool lossless = true;
    EXPECT_EQ(Utf8ToCp1250("añb", &lossless), "a?b"); // ñ is not in the code page
    EXPECT_FALSE(lossless);
    // Set back to true so that a false after the next call can only come from that call.
    lossless = true;
    // One four-byte character gives one "?", not one for each byte.
    EXPECT_EQ(Utf8ToCp1250("\xF0\x9F\x98\x80", &lossless), "?");
    EXPECT_FALSE(lossless);
    // Bytes that are not UTF-8 are taken as Windows-1250 bytes as they stand.
    lossless = true;
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xE8 escape.
    EXPECT_EQ(Utf8ToCp1250("a\xE8"
                           "b",
                           &lossless),
              "a\xE8"
              "b");
    EXPECT_TRUE(lossless);
    EXPECT_EQ(Utf8ToCp1250("\xC0\x80"), "\xC0\x80");         // overlong
    EXPECT_EQ(Utf8ToCp1250("\xED\xA0\x80"), "\xED\xA0\x80"); // surrogate
    EXPECT_EQ(Utf8ToCp1250("\xC5"), "\xC5");                 // cut short
    EXPECT_EQ(Utf8ToCp1250(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Utf8Length, CountsCodePoints) {
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Length("abc"), 3u);
    EXPECT_EQ(Utf8Length("čšž"), 3u);
    EXPECT_EQ(Utf8Length("€1"), 2u);
    EXPECT_EQ(Utf8Length("\xFF\xFE"), 2u);
}

// A text is UTF-8 only where it is well formed, and every decoder agrees with the check on what is: a
// well-formed sequence is one character, anything else a byte of its own (kept by the space rule,
// taken as a Windows-1250 byte for saving, counted as one character, dropped from an XML document,
// never split nor joined when a text is cut short).
TEST(WellFormedUtf8, TheCheckAndEveryDecoderAgreeOnEachSequence) {
    for (const auto& c : vl::testing::Utf8EdgeSequences()) {
        SCOPED_TRACE(c.what);
        const std::string& b = c.bytes;
        const std::size_t chars = c.wellFormed ? 1 : b.size();
        // The sequence is tried alone, at offset 8 after ASCII, before ASCII, and after a valid
        // two-byte letter, since a check may take a different path in each place.
        for (const std::string& text : {b, "kapniki " + b, b + "x", "\xC4\x8D" + b + "x"}) {
            EXPECT_EQ(IsWellFormedUtf8(text), c.wellFormed) << text;
            // Equal to the result above only because the well-formed sequences go beyond ASCII;
            // pure ASCII is well formed yet gives false here, as the checks after the loop show.
            EXPECT_EQ(IsUtf8BeyondAscii(text), c.wellFormed) << text;
        }
        char32_t cp = 0;
        // The result is the number of bytes taken, with 0 for a malformed sequence, so cp is used
        // below only when the sequence is well formed.
        EXPECT_EQ(DecodeUtf8(b, 0, cp), c.wellFormed ? b.size() : 0u);
        EXPECT_EQ(Utf8Length("a" + b + "z"), chars + 2);
        EXPECT_EQ(PlainSpacesAndSigns("a" + b + "z"), "a" + b + "z");
        if (c.wellFormed) {
            std::string back;
            AppendUtf8(back, cp);
            EXPECT_EQ(back, b);
        } else {
            bool lossless = true;
            EXPECT_EQ(Utf8ToCp1250("a" + b + "z", &lossless), "a" + b + "z");
            EXPECT_TRUE(lossless);
            EXPECT_EQ(EscapeXmlText("a" + b + "z"), "az");
        }
        // A text cut short ends at a whole character: one the decoder reads as one.
        const std::string text = "a" + b + "z";
        for (std::size_t max = 1; max < text.size(); ++max) {
            const std::size_t kept = Utf8Prefix(text, max).size();
            // With a two-byte character the text has 4 bytes: limits 1 and 2 keep only "a", and
            // limit 3 keeps "a" and the whole character. Malformed bytes stand alone, so there the
            // cut falls exactly at the limit.
            const std::size_t expected = c.wellFormed ? (max < 1 + b.size() ? 1 : 1 + b.size()) : max;
            EXPECT_EQ(kept, expected) << max;
        }
    }
    EXPECT_TRUE(IsWellFormedUtf8(""));
    EXPECT_TRUE(IsWellFormedUtf8("plain ASCII text longer than eight bytes"));
    EXPECT_FALSE(IsUtf8BeyondAscii("plain ASCII text longer than eight bytes"));
    EXPECT_FALSE(IsWellFormedUtf8("plain ASCII text longer than eight bytes\xC4"));
}

// A line end closes a line rather than opening another, so "a\r\n" gives one line and "\r" gives
// one empty line. In "a\r\r\nb" the first CR ends "a" and the CR LF pair ends an empty line.
TEST(SplitLines, CrAndCrLfEndLinesLoneLfStays) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\rb", {"a", "b"}},
        {"a\nb\r\n", {"a\nb"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n", {"\n"}},
        {"\r", {""}},
        {"a\n\r\nb", {"a\n", "b"}},
        {"x\r\ny\r\nz", {"x", "y", "z"}},
        {"\n\r\n", {"\n"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLines(c.bytes), c.lines) << c.bytes;
}

TEST(LineReader, ReadsTheSameLines) {
    const std::string data = "one\r\ntwo\nstill two\rthree";
    LineReader r(data);
    std::string line;
    std::vector<std::string> got;
    EXPECT_FALSE(r.AtEnd());
    while (r.Next(line)) got.push_back(line);
    EXPECT_TRUE(r.AtEnd());
    // Reading past the end keeps returning false, and the last line, "three", was delivered
    // although no line end follows it.
    EXPECT_FALSE(r.Next(line));
    EXPECT_EQ(got, (std::vector<std::string>{"one", "two\nstill two", "three"}));
}

} // namespace
