#pragma once
// Rules of the shot grid's cells and header boxes that need no window: the characters typing may put
// into a cell, the normalising of a cell when it is left, and of a header box when the focus leaves it.

#include <string>
#include <string_view>

namespace vl::entry {

// The characters a cell accepts from the keyboard (digits, blank, letters of the Slovenian keyboard,
// German umlauts and ß, and , . ; : + - * / < > ! # $ % & ( ) = ? '), letter case disregarded.
bool IsAcceptedChar(char32_t c);
// The UTF-8 text without the characters outside the accepted set (order kept), each taken by
// text::TypedCellCharacter first: a no-break space is the blank, a minus sign or an en dash "-".
std::string FilterAccepted(std::string_view utf8);

// A cell after it has been left. `fromStation` is the text of the row's from-station (field 1).
struct LeaveResult {
    std::string text;
    bool beep = false;
};
LeaveResult ApplyLeaveRules(int field, const std::string& text, const std::string& fromStation);

// Brings an azimuth into [0, 360); false when it already lies there (the text then stays as typed).
bool WrapAzimuth(double v, double& wrapped);

// Header boxes when the focus leaves them.
std::string TrimBlanks(std::string_view s);
std::string ValidateFixt(const std::string& text);       // StationNameAsFiled
std::string ValidateCoordinate(const std::string& text); // FixedCoordinateAsFiled
std::string ValidateDeclination(const std::string& text); // TypedNumberAsFiled

} // namespace vl::entry
