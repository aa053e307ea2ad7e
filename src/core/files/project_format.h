#pragma once
// The project file (".kvx"): the writer of text version "3.0" and the readers of versions "3.0" and
// "2.0", of the UTF-8 variant and of the old fixed-record file. These work on bytes and on one
// object; the commands in project_commands.h do the dialogs, the store and the computation.

#include <optional>
#include <string>
#include <string_view>

#include "core/model/survey.h"
#include "core/model/survey_range.h"

namespace vl::files {

// Sets the object's shot count to n (the shots empty), allocating the shot table in one piece.
void AllocateShots(SurveyObject& object, int n);


// The values the project file holds of an object, in the order of its lines. The writer writes these
// and nothing else, and a check that compares objects as their files would hold them (an export read
// back before it is written) goes through the same list: a value the file comes to hold is compared
// without the check naming it.
enum class ObjectValue {
    Name,                   // "= " line
    Code,                   // the identification code on the count line
    FixedStation,           // "§ " line
    FixedX, FixedY, FixedZ, // "@x ", "@y ", "@z " lines
    Comment,                // "* " lines, joined here by CR LF
    Measures,               // "! " line, left out when empty
    RoomList,               // "& " line, left out when empty
    Declination,            // "ß " line, left out when empty (a declination of 0)
    Colour,                 // "C " line, left out when empty (no colour)
};
inline constexpr int kObjectValues = 11;

// The values of a shot: the fourteen cells of its shot line in column order, then its switch line.
enum class ShotValue {
    From, To, Length, Azimuth, Inclination,
    Up, Down, Left, Right, Up2, Down2, Left2, Right2,
    Note,
    Switches,
};
inline constexpr int kShotValues = 15;

// The text the file holds for a value, as UTF-8 before the code page ("" for a line the writer leaves
// out); the switch line as its bytes.
std::string ObjectValueText(const SurveyObject& object, ObjectValue value);
std::string ShotValueText(const Shot& shot, ShotValue value);
// The same for a field given apart from its shot (`field` as ShotValueField would give it).
std::string ShotValueText(ShotValue value, const std::string& field);
// The field of the shot the value is made from: two shots with equal fields hold equal values.
const std::string& ShotValueField(const Shot& shot, ShotValue value);
// The file's own name of a shot value: its column title ("T1" .. "info"), "" for the switch line.
const char* ShotValueTitle(ShotValue value);

// A text of an object that the file's code page (Windows-1250) cannot hold: a save would write "?"
// in its place and open as another text, so the save is refused, naming it.
struct TextTheFileCannotHold {
    int object = 0;                            // the object (merged file: its index in the store)
    int shot = 0;                              // the shot whose cell it is, 0 for a value of the object
    ShotValue shotValue = ShotValue::From;     // the cell, when `shot` is not 0
    ObjectValue objectValue = ObjectValue::Name; // the value, when `shot` is 0
    std::string text;                          // the whole text (UTF-8)
    std::string characters;                    // the characters of it the code page has not
};
// The first text of the object that WriteProjectText could not hold, if any: its values in the order
// of the file's lines, then its shots' cells.
std::optional<TextTheFileCannotHold> FindTextTheFileCannotHold(const SurveyObject& object);
// The same for the merged file of the checked objects (WriteMergedProjectText): the values of the
// first checked object with a valid shot that the file takes, every checked object's room list, and
// the cells of the valid shots.
std::optional<TextTheFileCannotHold> FindTextTheMergedFileCannotHold(const SurveyStore& store);

// The first value in which two objects differ, "" when there is none: every value the project file
// stores (the object's values and every cell and switch record of every shot, as the object holds
// them), and what a computation of them gives (every shot's status, station indexes, ends and walls,
// the station use, the fixed shot, the room record). An object opened from a file and the object a
// save of it opens as compare so.
std::string FirstStoredDifference(const SurveyObject& a, const SurveyObject& b);

// The project file of one object, Windows-1250 with CR LF line ends. The room list is shortened
// first and the shortened text stored back into the object.
std::string WriteProjectText(SurveyObject& object);

// The project file of the valid shots of every checked object (the "Zlitek" file), with the
// identification code `objectid`. Empty when no checked object has a valid shot.
std::string WriteMergedProjectText(const SurveyStore& store, const std::string& objectid);

// True when shot k of the object counts as valid for the merged file: its status character is
// not '0' (a shot beyond the status string counts as valid).
bool IsValidShotForMerge(const SurveyObject& object, int k);

enum class ProjectFileKind { Text, TextUtf8, OldFixedRecord };

// Tells the forms apart by the file's first line.
ProjectFileKind DetectProjectFileKind(std::string_view bytes);

struct ProjectReadInfo {
    bool ok = false;
    bool utf8 = false;          // the UTF-8 variant
    std::string version;        // "3.0" or "2.0" (text files)
    bool idFromFile = false;    // the count line carried a code of five characters
    int shotCount = 0;          // the count the file declares, once accepted
    bool countAccepted = false; // the count passed the bounds (the capacity is raised for it)
    std::string lastLine;       // the last line read, bytes as in the file (for the repair offer)
    // A file refused for a number too large to compute with (SurveyValue): which value it is and its
    // text as the file holds it (UTF-8). The file is refused whole, as for any other fault.
    bool tooLarge = false;
    SurveyValueKind tooLargeKind = SurveyValueKind::Declination;
    std::string tooLargeText;
};

// Reads a text project file (either text form) into `object`, which should be a fresh object. On
// failure info.ok is false and `object` may hold a part of the file: the caller discards it.
ProjectReadInfo ReadProjectText(std::string_view bytes, SurveyObject& object);

// Record size of the old fixed-record file.
inline constexpr std::size_t kOldRecordSize = 127;

// Reads an old fixed-record project file into `object`. `shotcapacity` is the store's capacity,
// which the file may raise to its shot count + 100; a file with more shot records than that is
// refused. The object's path, code and other values are left to the caller.
ProjectReadInfo ReadOldProjectFile(std::string_view bytes, int shotcapacity, SurveyObject& object);

// The repaired copy of a file whose lines end in bare line feeds: every LF becomes CR, the text is
// split at CR, and every non-empty piece is written as a line ending in CR LF.
std::string RepairLineEnds(std::string_view bytes);

} // namespace vl::files
