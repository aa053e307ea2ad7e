#pragma once
// Block transformations of the shot grid (reversing azimuths and inclinations, exchanging them,
// prefixing station names) and the dive shot, which turns two depths into an inclination.

#include <string>

namespace vl::entry {

class ShotGrid;

// Rows lo..hi (either order) of the grid.
void ReverseAzimuths(ShotGrid& grid, int r1, int r2, int decimals);
void ReverseInclinations(ShotGrid& grid, int r1, int r2, int decimals);
void ReverseShots(ShotGrid& grid, int r1, int r2, int decimals); // azimuth then inclination, row by row
void SwapAzimuthInclination(ShotGrid& grid, int r1, int r2);
void AddPrefix(ShotGrid& grid, int r1, int r2, const std::string& prefix);

// Single-cell rules of the reversals: "" stays ""; otherwise the reversed value rounded to `decimals`
// in the spaced form (" 185.5", "-12.3", " .5").
std::string ReversedAzimuth(const std::string& text, int decimals);
std::string ReversedInclination(const std::string& text, int decimals);

// Dive shot. The checks before the question (empty stations or length, zero length, equal stations)
// give a message; `columnIsInclination` false gives the column message with `inclinationHeading`.
std::string DiveShotPrecheck(const std::string& from, const std::string& to, const std::string& length,
                             bool columnIsInclination, const std::string& inclinationHeading);

struct DiveShotResult {
    std::string message;     // non-empty: refused with this message
    std::string inclination; // number text of the inclination
    std::string note;        // the note with its dive token replaced
};
// `answer` is what the user typed (not empty); `decimals` the window's own rounding decimals.
DiveShotResult DiveShot(const std::string& length, const std::string& answer, const std::string& note,
                        int decimals);

// The text of the dive question.
std::string DiveShotPrompt();

} // namespace vl::entry
