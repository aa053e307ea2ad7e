#pragma once
// Rules of the shot grid's cells and header boxes that need no window: the characters typing may put
// into a cell, the normalising of a cell when it is left, and of a header box when the focus leaves it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vl::entry {

// The characters a cell accepts from the keyboard (digits, blank, letters of the Slovenian keyboard,
// German umlauts and ß, and , . ; : + - * / < > ! # $ % & ( ) = ? '), letter case disregarded.
bool IsAcceptedChar(char32_t c);
// The UTF-8 text without the characters outside the accepted set (order kept), each taken by
// text::TypedCellCharacter first: a no-break space is the blank, a minus sign or an en dash "-".
std::string FilterAccepted(std::string_view utf8);

// The edit box's text beside what it gives its cell. The program fills the box with a cell's text;
// nothing typed, the cell keeps every character of it, whatever the box may show. What the user types
// or pastes into the box reaches the cell without its characters outside the accepted set
// (FilterAccepted; they stay visible in the box); the characters the box was filled with, and those
// typed and taken, keep their place in the cell however the user edits around them. So a note read
// from a file keeps its quotes, "€" and "é" when the user types a word into it, and loses only what
// the user deletes. A text the box held before in this edit (an undo brings it back) gives the cell
// what it gave then.
class EditBoxText {
  public:
    // The program put `text` into the box: nothing is typed.
    void Fill(std::string text);
    // The user made the box's text `text` (typed, pasted, cut, deleted, undone); `cursor` is where the
    // caret stands after it, in characters from the start (the end of what was typed or pasted, the
    // place of what was deleted).
    void Edit(const std::string& text, std::size_t cursor);
    // Whether the user has changed the box since it was filled.
    bool edited() const { return edited_; }
    // The box's text as this knows it.
    const std::string& text() const { return text_; }
    // What the cell holds from the box.
    std::string CellText() const;

  private:
    // One character of the box: its bytes there, and what it gives the cell ("" for one refused).
    struct Piece {
        std::string shown;
        std::string cell;
    };
    struct State {
        std::string text;
        std::vector<Piece> pieces;
    };
    std::vector<State> states_; // the fill first, the box as it stands last
    std::string text_;
    bool edited_ = false;
};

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
std::string ValidateCoordinate(const std::string& text); // EnteredCoordinateAsFiled
std::string ValidateDeclination(const std::string& text); // EnteredNumberAsFiled

} // namespace vl::entry
