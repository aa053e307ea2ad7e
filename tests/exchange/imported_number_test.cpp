// The measured numbers the imports write: the plain (or spaced) number text of the value of the
// field's number, whichever way it is found. A field already written as a plain number is written
// from its own digits where they are the plain form's; the text must be the one the number writer
// gives, for every form of number a file may hold.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/text/number.h"
#include "exchange/import_text.h"

namespace vl::exchange {
namespace {

// What ImportedNumber stands for: the writer's text of the value the field's number holds.
std::string Expected(const std::string& field, double factor, bool spaced) {
    const std::string filed = *LeadingNumberAsFiled(field);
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
                EXPECT_EQ(ImportedNumber(f, factor, spaced).value(), Expected(f, factor, spaced));
            }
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
        ASSERT_EQ(ImportedNumber(f).value(), Expected(f, 1, false));
        ASSERT_EQ(ImportedNumber(f, 1, true).value(), Expected(f, 1, true));
    }
}

} // namespace
} // namespace vl::exchange
