#include "core/text/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <limits>
#include <string>

using namespace vl::text;

namespace {

struct ReadCase {
    const char* text;
    double value;
};

TEST(NumericValue, DefaultReadingIsLenient) {
    const ReadCase cases[] = {
        {"", 0},         {"12a", 12},   {"A5", 0},        {"  12.5", 12.5}, {"-3", -3},
        {"+4", 4},       {"1 2", 12},   {"1\t2\n3", 123}, {".5", 0.5},      {"-.25", -0.25},
        {"5.", 5},       {".", 0},      {"-", 0},         {"--5", 0},       {"- 5", -5},
        {"1.2.3", 1.2},  {"1,5", 1},    {"1e3", 1000},    {"1E-2", 0.01},   {"2D2", 200},
        {"2d+2", 200},   {"1e", 1},     {"1e+", 1},       {"1ex", 1},       {"e5", 0},
        {"1 e 2", 100},  {"0x10", 0},   {"12abc", 12},    {"007", 7},       {"1e0000000000000000002", 100},
        {"1e-400", 0},   {"nan", 0},    {"inf", 0},
        {"Infinity", 0}, {"-inf", 0},   {"\n\t 3", 3},    {"3;4", 3},       {"1.5E+3x", 1500},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumericValue, NeverNegativeZeroOrNaN) {
    const char* texts[] = {"-0", "-0.0", "-", "-0e5", "-1e-999999", "NaN", "0e999999999", "-0e999"};
    for (const char* t : texts) {
        const double v = NumericValue(t);
        EXPECT_EQ(v, 0) << t;
        EXPECT_FALSE(std::signbit(v)) << t;
    }
    EXPECT_EQ(NumericValue("1e308"), 1e308);
}

TEST(NumericValue, CommaAsPoint) {
    NumberReadOptions o;
    o.commaIsPoint = true;
    EXPECT_DOUBLE_EQ(NumericValue("1,5", o), 1.5);
    EXPECT_DOUBLE_EQ(NumericValue("1,5,3", o), 1.5);
    EXPECT_DOUBLE_EQ(NumericValue("1.5,3", o), 1.5);
    EXPECT_DOUBLE_EQ(NumericValue("-,25", o), -0.25);
}

TEST(NumericValue, OnlyLeadingBlanksWhenInnerBlanksAreNotSkipped) {
    NumberReadOptions o;
    o.skipInnerBlanks = false;
    EXPECT_DOUBLE_EQ(NumericValue("   12 3", o), 12);
    EXPECT_DOUBLE_EQ(NumericValue("\t7", o), 7);
    EXPECT_DOUBLE_EQ(NumericValue("1 e2", o), 1);
    EXPECT_DOUBLE_EQ(NumericValue("- 5", o), 0);
}

// Filed without the blanks inside it, a typed number reads as the same number whether a reader skips
// such blanks or stops at them; what stands around the number stays.
TEST(WithoutBlanksInNumber, OneNumberToEveryReader) {
    const std::pair<const char*, const char*> cases[] = {
        {"405 193", "405193"},   {"123 866,5", "123866,5"}, {"- 1 000 .5", "-1000.5"}, {"1 e 5", "1e5"},
        {"10 5 m", "105 m"},     {"  12 3 ", "  123 "},     {"10 e", "10 e"},          {"abc 12", "abc 12"},
        {"", ""},                {"  ", "  "},              {"@/ABCDE/a 1", "@/ABCDE/a 1"}, {"1.5", "1.5"},
    };
    for (const auto& [typed, filed] : cases) EXPECT_EQ(WithoutBlanksInNumber(typed), filed) << typed;
    EXPECT_EQ(WithoutBlanksInNumber("123 866,5 5", true), "123866,55");
    EXPECT_EQ(WithoutBlanksInNumber("1,5 5"), "1,5 5"); // the comma ends the number here
    NumberReadOptions stops;
    stops.skipInnerBlanks = false;
    for (const char* typed : {"405 193", "- 1 000 .5", "1 e 5", "10 5 m", "7", "1 2 3e-2", "12 , 5"})
        EXPECT_EQ(NumericValue(WithoutBlanksInNumber(typed), stops), NumericValue(typed)) << typed;
}

// The spaces and signs that documents print: each spelling is the number the same text with ordinary
// blanks and "-" gives, to every reader, and is filed with them.
TEST(NumericValue, SpacesAndMinusSignsOfDocumentsAreBlanksAndTheSign) {
    const std::string nbsp = "\u00A0", narrow = "\u202F", figure = "\u2007", thin = "\u2009",
                      ideographic = "\u3000";
    const std::string minus = "\u2212", enDash = "\u2013", fullWidth = "\uFF0D";
    struct Case {
        std::string typed;
        std::string plain; // the same text with ordinary blanks and "-"
        std::string filed; // WithoutBlanksInNumber(typed, true)
    };
    const Case cases[] = {
        {"405" + narrow + "193", "405 193", "405193"},
        {"123" + nbsp + "866,5", "123 866,5", "123866,5"},
        {"1" + figure + "000" + thin + "000", "1 000 000", "1000000"},
        {nbsp + "12" + ideographic + "3" + nbsp, " 12 3 ", nbsp + "123" + nbsp},
        {minus + "12,5", "-12,5", "-12,5"},
        {enDash + "12,5", "-12,5", "-12,5"},
        {fullWidth + "7", "-7", "-7"},
        {minus + nbsp + "1" + nbsp + "780", "- 1 780", "-1780"},
        {"1,5E" + minus + "3", "1,5E-3", "1,5E-3"},
        {"+" + nbsp + "4", "+ 4", "+4"},
        {"405\u200B193", "405 193", "405193"},
        {minus, "-", minus},                            // a sign alone is no number: kept as typed
        {enDash + " vhod", "- vhod", enDash + " vhod"}, // a dash before a word is no sign
        {"Jama" + enDash + "1", "Jama-1", "Jama" + enDash + "1"},
        // Every dash that documents print for the minus, in front of the digits.
        {"\u2010" "1780", "-1780", "-1780"},
        {"\u2011" "1780", "-1780", "-1780"},
        {"\u2012" "12,5", "-12,5", "-12,5"},
        {"\u2014" "1 2,5", "-1 2,5", "-12,5"},
        {"\u2015" "5", "-5", "-5"},
        {"\u2014" + nbsp + "197,5", "- 197,5", "-197,5"},
        {"Jama\u2014" "1", "Jama-1", "Jama\u2014" "1"}, // a dash after a word is no sign
    };
    NumberReadOptions comma;
    comma.commaIsPoint = true;
    NumberReadOptions stops = comma;
    stops.skipInnerBlanks = false;
    for (const Case& c : cases) {
        EXPECT_EQ(NumericValue(c.typed, comma), NumericValue(c.plain, comma)) << c.typed;
        EXPECT_EQ(NumericValue(c.typed), NumericValue(c.plain)) << c.typed;
        EXPECT_EQ(IsNumber(c.typed, comma), IsNumber(c.plain, comma)) << c.typed;
        EXPECT_EQ(BeginsWithNumber(c.typed), BeginsWithNumber(c.plain)) << c.typed;
        EXPECT_EQ(WithoutBlanksInNumber(c.typed, true), c.filed) << c.typed;
        // What is filed reads as the same number to a reader that stops at blanks.
        if (BeginsWithNumber(c.typed, comma)) {
            EXPECT_EQ(NumericValue(WithoutBlanksInNumber(c.typed, true), stops), NumericValue(c.plain, comma))
                << c.typed;
        }
    }
    EXPECT_DOUBLE_EQ(NumericValue(minus + "12,5", comma), -12.5);
    EXPECT_DOUBLE_EQ(NumericValue("405" + narrow + "193"), 405193);
    // A reader that stops at blanks stops at a no-break space as at the blank.
    EXPECT_DOUBLE_EQ(NumericValue("10" + nbsp + "5", stops), 10);
    // Bytes that are no UTF-8 (a Windows-1250 no-break space) are no blank: the number ends there.
    EXPECT_DOUBLE_EQ(NumericValue("10\xA0"
                                  "5"),
                     10);
}

// Where "," is the point, a "." between groups of three digits in front of it marks the groups, as
// Slovenian documents print a number; without a comma after the groups a "." is the point as ever.
TEST(NumericValue, DotsBetweenDigitGroupsBeforeADecimalComma) {
    NumberReadOptions comma;
    comma.commaIsPoint = true;
    struct Case {
        const char* text;
        double value;        // read with "," as the point
        const char* filed;   // WithoutBlanksInNumber(text, true)
    };
    const Case cases[] = {
        {"463.190,5", 463190.5, "463190,5"},
        {"405.193,5", 405193.5, "405193,5"},
        {"1.234.567,25", 1234567.25, "1234567,25"},
        {"-1.780,5", -1780.5, "-1780,5"},
        {"1.234,5 m", 1234.5, "1234,5 m"},
        {"463.190,5 ", 463190.5, "463190,5 "},
        // Anything else keeps its first "." as the point, and the number ends at its next "." or ",".
        {"1.234,", 1.234, "1.234,"},        // no digit after the comma
        {"1.234", 1.234, "1.234"},          // no comma
        {"1.234.567", 1.234, "1.234.567"},  // nor here: the number ends at the second "."
        {"1.5,2", 1.5, "1.5,2"},            // one digit after the "."
        {"1.50,5", 1.5, "1.50,5"},          // two
        {"1.2345,6", 1.2345, "1.2345,6"},   // four
        {"1.234.56,7", 1.234, "1.234.56,7"},
        {"1234.567,5", 1234.567, "1234.567,5"},  // four digits before the first "."
        {"0.123,5", .123, "0.123,5"},       // a first group of 0
        {"1.234,5.6", 1.234, "1.234,5.6"},  // a "." after the decimal comma
        {"463.190,5,2", 463.19, "463.190,5,2"},
        {"10.500,45.000,-5.250", 10.5, "10.500,45.000,-5.250"},  // three numbers
        {"405000.500,", 405000.5, "405000.500,"},
        {"195.500,", 195.5, "195.500,"},
        {"1 234.567,5", 1234.567, "1234.567,5"},  // the blank makes the first group four digits
        {"12,345.6", 12.345, "12,345.6"},
        {".123,5", .123, ".123,5"},         // no digit before it: the point
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(NumericValue(c.text, comma), c.value) << c.text;
        EXPECT_EQ(WithoutBlanksInNumber(c.text, true), c.filed) << c.text;
    }
    // Where "," is no point the "." stays the point.
    EXPECT_DOUBLE_EQ(NumericValue("463.190,5"), 463.19);
    EXPECT_TRUE(IsNumber("463.190,5", comma));
    EXPECT_FALSE(IsNumber("463.190,5"));
}

TEST(NumericValue, ExponentCanBeSwitchedOff) {
    NumberReadOptions o;
    o.allowExponent = false;
    EXPECT_DOUBLE_EQ(NumericValue("1e3", o), 1);
    EXPECT_DOUBLE_EQ(NumericValue("2D2", o), 2);
}

TEST(IsNumber, WholeTextMustBeOneNumber) {
    struct Case {
        const char* text;
        bool number;
    } cases[] = {{"12", true}, {" 12 ", true}, {"12a", false}, {"", false},     {"   ", false},
                 {".", false}, {"-", false},   {"1e5", true},  {"1e", false},   {"1 2", true},
                 {".5", true}, {"5.", true},   {"1,5", false}, {"-.5e-3", true}};
    for (const auto& c : cases) EXPECT_EQ(IsNumber(c.text), c.number) << '"' << c.text << '"';
    NumberReadOptions o;
    o.commaIsPoint = true;
    EXPECT_TRUE(IsNumber("1,5", o));
}

struct WriteCase {
    double value;
    const char* text;
};

TEST(PlainNumber, FifteenDigitsNoLeadingZeroExponentAtTheEdges) {
    const WriteCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.5, ".5"},
        {-0.25, "-.25"},
        {-0.5, "-.5"},
        {1, "1"},
        {-1, "-1"},
        {12.5, "12.5"},
        {100, "100"},
        {2.5, "2.5"},
        {0.1 + 0.2, ".3"},
        {1.0 / 3, ".333333333333333"},
        {2.0 / 3, ".666666666666667"},
        {0.0001, ".0001"},
        {0.00012345, ".00012345"},
        {0.00001, "1E-05"},
        {-0.00001, "-1E-05"},
        {1.5e-7, "1.5E-07"},
        {999999999999999, "999999999999999"},
        {123456789012345.6, "123456789012346"},
        {999999999999999.9, "1E+15"},
        {1e15, "1E+15"},
        {1e16, "1E+16"},
        {1234567890123456, "1.23456789012346E+15"},
        {1e100, "1E+100"},
        {1e-100, "1E-100"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "1E+999"},
        {std::numeric_limits<double>::infinity(), "1E+999"},
        {-std::numeric_limits<double>::infinity(), "-1E+999"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlainNumber(c.value), c.text) << c.value;
}

TEST(PlainNumber, ReadsBackToFifteenDigits) {
    const double values[] = {0.1, -0.25, 1e-5, 12345.678, 1e15, -9.87654321e-12, 6.02214076e23, 1.0 / 7};
    for (double v : values) {
        const double back = NumericValue(PlainNumber(v));
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
        EXPECT_EQ(PlainNumber(back), PlainNumber(v));
    }
}

TEST(SpacedNumber, BlankInFrontOfNonNegative) {
    const WriteCase cases[] = {{5, " 5"},    {-5, "-5"},    {0, " 0"},       {-0.0, " 0"},
                               {0.5, " .5"}, {-0.5, "-.5"}, {1e-5, " 1E-05"}};
    for (const auto& c : cases) EXPECT_EQ(SpacedNumber(c.value), c.text) << c.value;
}

TEST(PrintedNumber, SpacedFormWithABlankBehind) {
    const WriteCase cases[] = {{10, " 10 "}, {-5, "-5 "}, {0, " 0 "}, {2.5, " 2.5 "}, {-0.25, "-.25 "}};
    for (const auto& c : cases) EXPECT_EQ(PrintedNumber(c.value), c.text) << c.value;
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {192.5, 0, 192},    {193.5, 0, 194},  {2.5, 0, 2},         {-2.5, 0, -2},
        {-3.5, 0, -4},      {0.125, 2, 0.12}, {0.135, 2, 0.14},    {2.675, 2, 2.68},
        {2.665, 2, 2.66},   {1.005, 2, 1},    {0.1 + 0.2, 3, 0.3}, {1234.5678, -2, 1200},
        {0.4, 0, 0},        {0.6, 0, 1},      {0.0004, 3, 0},      {0.0005, 3, 0},
        {0.0015, 3, 0.002}, {9.995, 2, 10},   {1e20, 2, 1e20},     {12.3456, 10, 12.3456},
        {0.5, 0, 0},        {1.5, 0, 2},      {1e-20, 3, 0},       {99.5, 0, 100},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
    EXPECT_FALSE(std::signbit(RoundHalfEven(-0.4, 0)));
    EXPECT_EQ(RoundHalfEven(0.1 + 0.2, 1), 0.3); // exactly the double nearest to 0.3
}

TEST(FixedNumber, ExactlyThatManyDecimals) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {12.5, 3, "12.500"},
        {-0.25, 2, "-0.25"},
        {0.5, 0, "0"},
        {1.5, 0, "2"},
        {-0.0001, 3, "0.000"},
        {2.675, 2, "2.68"},
        {3, 0, "3"},
        {0.1 + 0.2, 10, "0.3000000000"},
        {1e20, 1, "100000000000000000000.0"},
        {-1234.5678, 2, "-1234.57"},
        {7, -1, "7"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "1E+999"},
    };
    for (const auto& c : cases) EXPECT_EQ(FixedNumber(c.value, c.decimals), c.text) << c.value;
}

TEST(IntText, Digits) {
    EXPECT_EQ(IntText(0), "0");
    EXPECT_EQ(IntText(-42), "-42");
    EXPECT_EQ(IntText(65025), "65025");
}

} // namespace

namespace {

// A number too large to be held reads as an infinity of its sign, in every spelling the reader
// takes (exponent letters, "," as the point where the caller reads so, blanks inside, a mantissa of
// many digits): never as 0. One too small to be held reads as 0, and so does a text with no number.
TEST(NumericValue, TooLargeReadsBeyondEveryLimit) {
    const double inf = std::numeric_limits<double>::infinity();
    const NumberReadOptions comma{.commaIsPoint = true};
    const NumberReadOptions strict{.commaIsPoint = false, .skipInnerBlanks = false};
    struct Case {
        const char* text;
        NumberReadOptions options;
        double value;
    } cases[] = {{"1e999", {}, inf},           {"1E400", {}, inf},          {"-1e999", {}, -inf},
                 {"1,5e999", comma, inf},      {"-1,5D400", comma, -inf},   {" - 1 e 999", {}, -inf},
                 {"1e999 rows", strict, inf},  {"+1e400", {}, inf},         {"0.0001e313", {}, inf},
                 {"1e99999999999999", {}, inf}, {"0.0001e309", {}, 1e305},  {"100e-320", {}, 1e-318},
                 {"1,5e999", {}, 1},           {"1e-999", {}, 0},           {"0e999999999", {}, 0},
                 {"12.5", {}, 12.5},           {"-3", {}, -3},              {"abc", {}, 0},
                 {"", {}, 0},                  {"1e308", {}, 1e308},        {"65025", {}, 65025},
                 {"1E+999", {}, inf},          {"-1E+999", {}, -inf},       {"inf", {}, 0}};
    for (const Case& c : cases) EXPECT_EQ(NumericValue(c.text, c.options), c.value) << c.text;
    EXPECT_EQ(NumericValue("1" + std::string(400, '0')), inf);
    EXPECT_EQ(NumericValue("-" + std::string(400, '9') + ".5"), -inf);
}

// Every writer gives a value that is not finite as the text the reader takes back beyond every
// limit, of its sign: never as 0.
TEST(NumberWriters, NotFiniteIsWrittenTooLargeNeverZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {inf, -inf, nan}) {
        const double back = v < 0 ? -inf : inf;
        EXPECT_EQ(NumericValue(PlainNumber(v)), back) << v;
        EXPECT_EQ(NumericValue(PlainRoundedNumber(v, 2)), back) << v;
        EXPECT_EQ(NumericValue(SpacedNumber(v)), back) << v;
        EXPECT_EQ(NumericValue(PrintedNumber(v)), back) << v;
        EXPECT_EQ(NumericValue(FixedNumber(v, 3)), back) << v;
    }
    EXPECT_EQ(SpacedNumber(inf), " 1E+999");
    EXPECT_EQ(FixedNumber(-inf, 3), "-1E+999");
}

} // namespace

namespace {

// Plain numbers are read by a short path; a leading blank sends the same text through the full
// scan. Both must give the same double, bit for bit.
TEST(NumericValue, ShortPathAgreesWithFullScan) {
    std::mt19937_64 rng(12345);
    std::uniform_int_distribution<int> len(1, 19), digit(0, 9), pointAt(-1, 19);
    for (int n = 0; n < 20000; ++n) {
        std::string s = (n % 3 == 0) ? "-" : "";
        const int l = len(rng), p = pointAt(rng);
        for (int k = 0; k < l; ++k) {
            if (k == p) s += '.';
            s += static_cast<char>('0' + digit(rng));
        }
        const double fast = NumericValue(s);
        const double full = NumericValue(" " + s);
        ASSERT_EQ(std::memcmp(&fast, &full, sizeof fast), 0) << s;
    }
    for (const char* s : {"0", "-0", "-.0", "0.", ".5", "5.", "123456789012345", "1234567890123456789"}) {
        const double fast = NumericValue(s);
        const double full = NumericValue(std::string(" ") + s);
        EXPECT_EQ(std::memcmp(&fast, &full, sizeof fast), 0) << s;
    }
}

} // namespace
