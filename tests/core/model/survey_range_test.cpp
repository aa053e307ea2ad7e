// The range of the numbers coordinates are computed from, and the message that refuses one beyond it.

#include "core/model/survey_range.h"

#include <gtest/gtest.h>

#include <limits>

namespace vl {
namespace {

TEST(SurveyValue, NumbersBeyondTheSurveyRangeAreRefused) {
    struct Case {
        const char* text;
        bool usable;
        double value;
    } cases[] = {
        {"", true, 0},
        {"5123456.25", true, 5123456.25},
        {"-1e12", true, -1e12},
        {"1e12", true, 1e12},
        {"1.000001e12", false, 0},
        {"1e307", false, 0},
        {"1E+308", false, 0},
        {"-1e308", false, 0},
        {"1e400", false, 0}, // too large to be held: the reader's 0 is no usable value either
        {"@/KRTQZ/12", true, 0},
        {"abc", true, 0},
    };
    for (const Case& c : cases) {
        const std::optional<double> v = SurveyValue(c.text);
        ASSERT_EQ(v.has_value(), c.usable) << c.text;
        if (v) {
            EXPECT_EQ(*v, c.value) << c.text;
        }
    }
    EXPECT_FALSE(WithinSurveyRange(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(WithinSurveyRange(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(WithinSurveyRange(-kLargestSurveyValue));
    // The comma counts as a point only when the caller says so (as the project file's declination).
    EXPECT_TRUE(SurveyValue("1,5e300").has_value());
    EXPECT_FALSE(SurveyValue("1,5e300", {.commaIsPoint = true}).has_value());
}

TEST(SurveyValue, MessageNamesTheValueAndTheObject) {
    const text::Letters full = text::Letters::With(true), plain = text::Letters::With(false);
    EXPECT_EQ(TooLargeValueText(SurveyValueKind::Declination, "1E+308", full), "Odklon smeri 1E+308 je prevelik.");
    EXPECT_EQ(TooLargeValueText(SurveyValueKind::FixedCoordinate, "1e307", full, "Jama"),
              "Koordinata fiksne točke 1e307 v objektu Jama je prevelika.");
    EXPECT_EQ(TooLargeValueText(SurveyValueKind::FixedCoordinate, "1e307", plain),
              "Koordinata fiksne tocke 1e307 je prevelika.");
}


} // namespace
} // namespace vl
