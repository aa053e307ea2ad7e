#pragma once
// The Compass survey file (.dat): one survey block per object (a short header, a column header,
// one fixed-column line per shot, a form-feed line), and an end line.

#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_frame.h"

namespace vl::exchange {

inline constexpr const char* kCompassFilter = "Compass Editor 4.03 (*.dat)|*.dat";

// The file of `objects` (rows of `store`), Windows-1250, every line ended by CR LF. `caveName` is the
// first line of every block; lengths and passage dimensions are multiplied by `lengthfactor`.
std::string WriteCompass(const SurveyStore& store, const std::vector<int>& objects, const std::string& caveName,
                         double lengthfactor);

// One survey per block; lengths and passage dimensions multiplied by `lengthfactor`.
ImportResult ReadCompass(std::string_view bytes, double lengthfactor);

// Shared by the survey-format exports: whether shot k is written (its status is not "0"; a shot
// beyond the status string is written too, unless its length or an angle lies beyond the survey
// range, a number too large to be held among them).
bool ShotWritten(const SurveyObject& object, int k);

// The file name without its folder and its last four characters (the extension).
std::string FileNameWithoutExtension(const std::string& path);

} // namespace vl::exchange
