#pragma once
// The range of the survey's numbers that coordinates are computed from: what a shot length, a
// fixed-station coordinate or a declination may be, read from a text, and the message that refuses
// one beyond it.

#include <optional>
#include <string>
#include <string_view>

#include "core/text/letters.h"
#include "core/text/number.h"

namespace vl {

// The largest magnitude of a shot length, a fixed-station coordinate or a declination. Beyond it a
// number is no survey value (1e12 lies beyond the Earth in any unit of length, and no direction
// needs such an angle), and held to it every coordinate computed from these numbers, every sum of
// such coordinates over the largest survey and every drawing of them stays finite.
inline constexpr double kLargestSurveyValue = 1e12;

// Whether a number lies within kLargestSurveyValue (false for NaN and the infinities).
bool WithinSurveyRange(double v);
// The value the computation takes for one of those numbers: the number within kLargestSurveyValue,
// 0 beyond it, so that every offset computed from it stays finite.
double UsableSurveyValue(double v);

// The number a text gives one of those values, read by the number reader with `options`: 0 for a
// text that is no number (a link string among them), nullopt for a number too large to be held or
// beyond kLargestSurveyValue. The placement, the project-file readers and the boxes ask this.
std::optional<double> SurveyValue(std::string_view text, text::NumberReadOptions options = {});

// The number a fixed-station coordinate gives, as a box shows it or the object holds it: a decimal
// comma counts as the point (the value FixedCoordinateAsFiled files); otherwise as SurveyValue. The
// placement, the coordinate window and every check of the boxes read the coordinates by it.
std::optional<double> FixedCoordinateValue(std::string_view text);

// The values a too large number is refused for (a station's coordinate is one typed in the
// coordinate window), and the message that names it with the text it was given as (and the object
// it belongs to, when `objectname` is not empty), in the letters in force:
// "Odklon smeri 1E+308 v objektu Jama je prevelik."
enum class SurveyValueKind { Declination, FixedCoordinate, Coordinate };
std::string TooLargeValueText(SurveyValueKind kind, std::string_view value, const text::Letters& letters,
                              std::string_view objectname = {});

} // namespace vl
