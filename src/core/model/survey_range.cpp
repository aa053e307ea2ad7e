/*
 * Applies one magnitude limit to the numbers coordinates are computed from, whether they arrive as
 * numbers or as text, and words the refusal of a larger one.
 */
#include "core/model/survey_range.h"

#include <cmath>

namespace vl {

// The comparison is false for NaN; turned into a negated "greater than" it would let NaN through.
bool WithinSurveyRange(double v) {
    return std::fabs(v) <= kLargestSurveyValue;
}

double UsableSurveyValue(double v) {
    return WithinSurveyRange(v) ? v : 0.0;
}

// "2e12" gives nullopt, not the 0 of UsableSurveyValue, so a caller can tell it from "0".
std::optional<double> SurveyValue(std::string_view text, text::NumberReadOptions options) {
    const double v = text::NumericValue(text, options);
    if (!WithinSurveyRange(v)) return std::nullopt; // a number too large to be held among them
    return v;
}

std::optional<double> FixedCoordinateValue(std::string_view text) {
    text::NumberReadOptions options;
    options.commaIsPoint = true;
    return SurveyValue(text, options);
}

std::string TooLargeValueText(SurveyValueKind kind, std::string_view value, const text::Letters& letters,
                              std::string_view objectname) {
    // The noun chosen here fixes the last word: "Odklon" takes "prevelik", "Koordinata" takes
    // "prevelika".
    std::string t = kind == SurveyValueKind::Declination ? std::string("Odklon smeri ")
                    : kind == SurveyValueKind::FixedCoordinate
                        ? "Koordinata fiksne to" + letters.letterch + "ke "
                        : "Koordinata to" + letters.letterch + "ke ";
    t.append(value);
    if (!objectname.empty()) t.append(" v objektu ").append(objectname);
    t.append(kind == SurveyValueKind::Declination ? " je prevelik." : " je prevelika.");
    return t;
}

} // namespace vl
