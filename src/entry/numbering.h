#pragma once
// Automatic station numbering of the shot grid: a new shot starts where the shot above ended and
// ends at the next station name.

#include <string>

#include "core/text/number.h"

namespace vl::entry {

// How a station name is read as a number ("." the point): a name is no typed number, so a blank inside
// ends it ("12 a" is 12 as "12a" is, and "1 2" counts on from 1). The numbering and the point order
// read names so.
text::NumberReadOptions StationNameReading();
// The number a station name begins with by StationNameReading (0 for none).
double StationNameNumber(const std::string& t);

// The station name after `t`: its numeric value plus 1 when that value is not 0; otherwise `t` with its
// last character advanced to the next character of the Windows-1250 code page ("A1" -> "A2", "B" -> "C");
// nullopt-like "" with `ok` false when `t` ends in "Z" or "z" (or in a character with no successor), or
// is a number too large to be held.
std::string NextStationName(const std::string& t, bool& ok);

// Numbers a row from the row above: with `above` (the to-station of the row above) not empty and
// `from` empty or equal to it, `from` becomes `above` and `to` the next station name (kept when there
// is none). Returns false when the rule does not apply (nothing changes).
bool NumberFromAbove(const std::string& above, std::string& from, std::string& to);

// True when `t` is a whole number written in digits only ("7", "012").
bool IsDigitsOnly(const std::string& t);

// The stations of a row appended below a row ending at `t` (Ctrl with an add key, automatic
// numbering on): a number in digits gives its value and the value plus 1; anything else (a number
// too large to be held among them) is numbered from above.
void NumbersAfter(const std::string& t, std::string& from, std::string& to);

} // namespace vl::entry
