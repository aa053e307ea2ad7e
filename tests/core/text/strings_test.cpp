#include <gtest/gtest.h>

#include "core/text/strings.h"

using namespace vl::text;

namespace {

TEST(TrimBlanks, RemovesOnlySpacesAtBothEnds) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""}, {"   ", ""}, {" a b ", "a b"}, {"\tA1 ", "\tA1"}, {"x\r\n", "x\r\n"}};
    for (const auto& c : cases) EXPECT_EQ(TrimBlanks(c.in), c.out) << '"' << c.in << '"';
}

TEST(SplitText, KeepsEmptyPartsAndTakesLongSeparators) {
    EXPECT_EQ(SplitText("", "_"), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitText("_a__b_", "_"), (std::vector<std::string>{"", "a", "", "b", ""}));
    EXPECT_EQ(SplitText("a\r\nb\rc", "\r\n"), (std::vector<std::string>{"a", "b\rc"}));
    EXPECT_EQ(SplitText("1\t2\t", "\t"), (std::vector<std::string>{"1", "2", ""}));
}

TEST(SplitQuotedFields, AQuotedFieldIsItsTextWithItsSeparators) {
    using V = std::vector<std::string>;
    const struct {
        const char* line;
        char separator;
        V fields;
    } cases[] = {
        {"\"405.000,500\",\"123.500,000\",\"195,500\"", ',', {"405.000,500", "123.500,000", "195,500"}},
        {"A,B,\"10,500\",\"45,250\",\"-12,500\"", ',', {"A", "B", "10,500", "45,250", "-12,500"}},
        {"\"a \"\"b\"\"\";c", ';', {"a \"b\"", "c"}},
        {" \"1,5\" ,2", ',', {"1,5", "2"}},                    // blanks around the quotes
        {"\"1 5\" 2", ' ', {"1 5", "2"}},
        {"\"\",,x,", ',', {"", "", "x", ""}},
        {"5\" kamen,\"ok", ',', {"5\" kamen", "\"ok"}},      // not quoted fields: as they stand
        {"\"a\"b,c", ',', {"\"a\"b", "c"}},
        {"\"a,b", ',', {"\"a", "b"}},                          // a quote never closed
        {"1\t2\t", '\t', {"1", "2", ""}},
        {"", ',', {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitQuotedFields(c.line, c.separator), c.fields) << c.line;
        // One field at a time, the same fields.
        V walked;
        QuotedFields walk(c.line, c.separator);
        for (std::string_view f; walk.Next(f);) walked.emplace_back(f);
        EXPECT_EQ(walked, c.fields) << c.line;
    }
    EXPECT_EQ(SeparatorOutsideQuotes("\"1;5\",\"2\"", "\t;,"), ',');
    EXPECT_EQ(SeparatorOutsideQuotes("1,5;2", "\t;,"), ';');
    EXPECT_EQ(SeparatorOutsideQuotes("\"1,5\" \"2\"", "\t;,"), '\0');
}

// A field written as a spreadsheet writes it is read back by the split as that field, whatever it
// holds; a field without the separator or a quote is written as it stands.
TEST(QuotedFieldText, ReadsBackAsTheFieldItWasWrittenFrom) {
    const struct {
        const char* field;
        char separator;
        const char* written;
    } cases[] = {
        {"Jama, vhod", ',', "\"Jama, vhod\""},
        {"463190,5", ',', "\"463190,5\""},
        {"463190,5", ';', "463190,5"},
        {"a;b", ';', "\"a;b\""},
        {"A\tB", '\t', "\"A\tB\""},
        {"\"Jama\"", ',', "\"\"\"Jama\"\"\""},   // begins with a quote
        {"  \"x\"", ';', "\"  \"\"x\"\"\""},         // after blanks, which the split skips
        {"5\" kamen", ',', "\"5\"\" kamen\""},      // a quote inside
        {"Jama vhod", ' ', "\"Jama vhod\""},
        {"vhod \"2\", desni", ',', "\"vhod \"\"2\"\", desni\""},
        {"", ',', ""},
        {"\"", ',', "\"\"\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuotedFieldText(c.field, c.separator), c.written) << c.field;
        const std::string line = "a" + std::string(1, c.separator) + QuotedFieldText(c.field, c.separator) +
                                 std::string(1, c.separator) + "b";
        EXPECT_EQ(SplitQuotedFields(line, c.separator), (std::vector<std::string>{"a", c.field, "b"})) << line;
    }
}

TEST(PlainSpacesAndSigns, EverySpaceIsTheBlankAndEveryMinusSignTheHyphen) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"405\u202F193", "405 193"},
        {"123\u00A0866,5", "123 866,5"},
        {"a\u2000b\u200Ac\u2007d\u2009e\u205Ff\u3000g\u1680h", "a b c d e f g h"},
        {"\u221212,5", "-12,5"},
        {"405\u200B193\uFEFF", "405193"}, // spaces of no width: nothing the user sees
        {"\uFE63\uFF0D", "--"},
        // The en and em dash stay in a text (a name, a note); only the number reader takes them for a
        // sign. The hyphens, the figure dash and the bar, which the code page lacks, are its dashes.
        {"Jama \u2013 vhod \u2014 rov", "Jama \u2013 vhod \u2014 rov"},
        {"kapnik \u2010 velik", "kapnik - velik"},
        {"A\u20111 A\u20121 x\u2015y", "A-1 A-1 x\u2014y"},
        {"\u010Crna jama\t\r\n", "\u010Crna jama\t\r\n"},
        {"\xA0x\xFF", "\xA0x\xFF"}, // no UTF-8: as it stands
        // Bytes that are no UTF-8, joined into a character by a space of no width dropped between
        // them, are taken again: filed once is filed for good.
        {"\xEF\xEF\xBB\xBF\xEF\xBB\xBF\xBB\xBFT\xFF", "T\xFF"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlainSpacesAndSigns(c.in), c.out) << c.in;
        EXPECT_EQ(PlainSpacesAndSigns(c.out), c.out) << c.in;
    }
    for (char32_t dash = 0x2010; dash <= 0x2015; ++dash) EXPECT_EQ(TypedCellCharacter(dash), U'-') << static_cast<unsigned>(dash);
    EXPECT_EQ(TypedCellCharacter(0x2016), char32_t{0x2016});
    EXPECT_EQ(TypedCellCharacter(0x2212), U'-');
    EXPECT_EQ(TypedCellCharacter(0x202F), U' ');
    EXPECT_EQ(TypedCellCharacter(0x010D), char32_t{0x010D});
}

} // namespace
