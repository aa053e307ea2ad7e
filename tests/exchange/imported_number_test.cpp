// The measured numbers the imports write: the plain (or spaced) number text of the value of the
// field's number, whichever way it is found. A field already written as a plain number is written
// from its own digits where they are the plain form's; the text must be the one the number writer
// gives, for every form of number a file may hold.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "core/text/number.h"
#include "exchange/import_text.h"

namespace vl::exchange {
namespace {

// The unit of the fields below: degrees for the one written with "°", metres for the others ("10,5 m").
ImportUnit UnitOf(std::string_view field) {
    return field.ends_with("\u00B0") ? ImportUnit::Degrees : ImportUnit::Metres;
}

// What ImportedNumber stands for: the writer's text of the value the field's number holds.
std::string Expected(const std::string& field, double factor, bool spaced) {
    const std::string filed = *LeadingNumberAsFiled(field, UnitOf(field));
    const double v = FiledNumberValue(filed);
    return spaced ? text::SpacedNumber(v * factor) : text::PlainNumber(v * factor);
}

TEST(ImportedNumber, IsTheNumberWritersTextOfTheFieldsValue) {
    const char* fields[] = {"12.5",   "12.50",  "0.5",     ".5",      "-.25",   "-0.25",  "-3",     "-3.00",
                            "0",      "0.00",   "-0.00",   "-0",      "270",    "270.00", "007",    "00.5",
                            "12.",    "1e5",    "1E-05",   "0.00001", "0.0001", ".0001",  "1000000000000000",
                            "100000000000000", "99999999999999.9", "123456789012345", "1234567890123456",
                            "0.1",    "0.3",    "2.675",   "1.005",   "-999.999", "10,5",  "10,5 m", "45.5°",
                            "1.160,5", "−12,5", "0.10",    "-0.10",   "5.000"};
    for (const char* f : fields)
        for (double factor : {1.0, 0.3048, 1 / 0.3048})
            for (bool spaced : {false, true}) {
                SCOPED_TRACE(std::string(f) + " " + std::to_string(factor) + (spaced ? " spaced" : ""));
                EXPECT_EQ(ImportedNumber(f, UnitOf(f), factor, spaced).value(), Expected(f, factor, spaced));
            }
}

// The number at the start of a field is taken with the reader's own unit after it (with blanks before
// and after it or none, its letters in either case) and with nothing else: another unit, a word, more
// digits or a "D" after digits (an exponent to the number reader, which "45d30'" made 4.5e31) are no
// number of the reader's.
TEST(ImportedNumber, ANumberIsTakenWithItsOwnUnitAlone) {
    constexpr auto M = ImportUnit::Metres, F = ImportUnit::Feet, D = ImportUnit::Degrees, C = ImportUnit::Count;
    const struct {
        const char* field;
        ImportUnit unit;
        std::optional<std::string> filed;
    } rows[] = {
        {"10,5 m", M, "10.5"},      {"10,5m", M, "10.5"},     {"10,5 M", M, "10.5"},    {"10,5 m.", M, "10.5"},
        {"10,5 metra", M, "10.5"},  {"3 Metri ", M, "3"},     {"5 metrov", M, "5"},     {"1 meter", M, "1"},
        {"10,5\u00A0m", M, "10.5"}, {"\u2212 1 160,5 m", M, "-1160.5"}, {"1e5 m", M, "1e5"}, {"1E-05m", M, "1E-05"},
        {"10 ft", F, "10"},         {"10FT", F, "10"},        {"10 ft.", F, "10"},      {"10 feet", F, "10"},
        {"45.5\u00B0", D, "45.5"},  {"45.5 \u00B0", D, "45.5"}, {"2,5 stopinj", D, "2.5"}, {"1 stopinja", D, "1"},
        {"2 stopinji", D, "2"},     {"3 Stopinje", D, "3"},   {"45 st.", D, "45"},      {"12", C, "12"},
        {"10 ft", M, {}},           {"10 m", F, {}},          {"45 m", D, {}},          {"10\u00B0", M, {}},
        {"2 m", C, {}},             {"33ft", M, {}},          {"45g", D, {}},           {"400 grad", D, {}},
        {"-28g", D, {}},            {"10 mm", M, {}},         {"10 km", M, {}},         {"10 m2", M, {}},
        {"10 m\u00B2", M, {}},      {"10 m desno", M, {}},    {"10 m m", M, {}},        {"45 st", D, {}},
        {"45 deg", D, {}},          {"10 metre", M, {}},      {"45d30'", D, {}},        {"45d30", D, {}},
        {"45D30\u00B0", D, {}},     {"1d5", M, {}},           {"1d", M, {}},            {"10e", M, {}},
        {"10 e", M, {}},            {"10.5.3 m", M, {}},      {"45\u00B030'", D, {}},   {"m", M, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        EXPECT_EQ(LeadingNumberAsFiled(row.field, row.unit), row.filed);
        std::string buffer;
        const auto view = LeadingNumberAsFiled(row.field, row.unit, buffer);
        EXPECT_EQ(view.has_value(), row.filed.has_value());
        if (view && row.filed) EXPECT_EQ(std::string(*view), *row.filed);
        // A number with another unit, as a reader that takes a word as no value tells it.
        EXPECT_EQ(NumberWithForeignUnit(row.field, row.unit), !row.filed && std::string(row.field) != "m");
        // The measured number is refused alike.
        EXPECT_EQ(ImportedNumber(row.field, row.unit).has_value(), row.filed.has_value());
    }
    // Whole numbers with a "D" exponent are no filed number; with "E" they are.
    EXPECT_FALSE(IsFiledNumber("1d5"));
    EXPECT_FALSE(IsFiledNumber("1D5"));
    EXPECT_TRUE(IsFiledNumber("1e5"));
    EXPECT_TRUE(IsFiledNumber("1E-05"));
    // A declination in degrees: as written when it is one number, the number alone before its unit.
    EXPECT_EQ(DegreesAsWritten(" 2,5 "), "2,5");
    EXPECT_EQ(DegreesAsWritten("2,5 stopinj"), "2.5");
    EXPECT_EQ(DegreesAsWritten("2,5g"), std::nullopt);
    EXPECT_EQ(DegreesAsWritten("2d5"), std::nullopt);
}

// Random plain numbers of every shape a file writes: signs, zeros in front and behind, points
// anywhere, up to eighteen digits.
TEST(ImportedNumber, RandomPlainNumbersGiveTheWritersText) {
    std::mt19937 random(134);
    std::uniform_int_distribution<int> digit(0, 9), length(1, 18), coin(0, 3);
    for (int n = 0; n < 50000; ++n) {
        std::string f;
        if (coin(random) == 0) f += '-';
        const int digits = length(random);
        const int point = std::uniform_int_distribution<int>(-1, digits)(random);
        for (int i = 0; i < digits; ++i) {
            if (i == point) f += '.';
            f += static_cast<char>('0' + (coin(random) == 0 ? 0 : digit(random)));
        }
        if (point == digits) f += '.';
        if (f == "-" || f == "." || f == "-.") continue;
        SCOPED_TRACE(f);
        ASSERT_EQ(ImportedNumber(f, ImportUnit::Metres).value(), Expected(f, 1, false));
        ASSERT_EQ(ImportedNumber(f, ImportUnit::Metres, 1, true).value(), Expected(f, 1, true));
    }
}

} // namespace
} // namespace vl::exchange
