#pragma once
// The survey store: every loaded object with its shots, its per-object values and the counters that
// bound them. Text fields hold UTF-8; the project-file codecs convert to and from Windows-1250 at the
// file boundary. Switch records and room records are byte strings (one byte per position), not text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/ties.h"

namespace vl {

// Hard limits of the store: a file or commit that would exceed them is refused before anything is allocated.
inline constexpr int kMaxShots = 65025;
inline constexpr int kMaxObjects = 255;
inline constexpr int kInitialShotCapacity = 256;
inline constexpr int kSwitchRecordLength = 23;
inline constexpr unsigned char kSwitchUnset = 255;

// One meeting of this shot's end with an end of another shot of the same object.
struct TieEntry {
    int other = 0;          // the other shot's number, 1..shotcount
    char thisEnd = '1';     // '1' from-end, '2' to-end of this shot
    char otherEnd = '1';    // '1' from-end, '2' to-end of the other shot
    char status1 = ' ';     // ' ' not judged, 'a' coincided after propagation, 'b' a misclosure
    char status2 = ' ';     // ' ' not judged, '+' coincide now, '-' do not
    bool operator==(const TieEntry&) const = default;
};

// One shot. Raw fields hold the text exactly as entered ("" when missing); computed fields are numbers.
struct Shot {
    std::string shotfrom, shotto;
    std::string shotlength, shotazimuth, shotinclination;
    std::string up1, down1, left1, right1;
    std::string up2, down2, left2, right2;
    std::string shotnote;
    std::string shotswitches; // switch record: bytes, 23 positions, 255 = not set

    int fromindex = 0, toindex = 0;
    double endx1 = 0, endy1 = 0, endz1 = 0, endx2 = 0, endy2 = 0, endz2 = 0;
    // Wall points: X, Y, Z of the four section vertices a, b, c, d at the from-end (1) and the to-end (2).
    double wallax1 = 0, wallay1 = 0, wallaz1 = 0, wallbx1 = 0, wallby1 = 0, wallbz1 = 0;
    double wallcx1 = 0, wallcy1 = 0, wallcz1 = 0, walldx1 = 0, walldy1 = 0, walldz1 = 0;
    double wallax2 = 0, wallay2 = 0, wallaz2 = 0, wallbx2 = 0, wallby2 = 0, wallbz2 = 0;
    double wallcx2 = 0, wallcy2 = 0, wallcz2 = 0, walldx2 = 0, walldy2 = 0, walldz2 = 0;
    // A tie list made by hand (fixtures, stale states); the computation leaves it empty and keeps
    // its lists in SurveyObject::ties. Read every tie list through TieList().
    std::vector<TieEntry> shotties;
    std::uint8_t drawflags = 0;
};

// The thirteen raw text fields of a shot in file/grid order (from, to, length, azimuth, inclination,
// up1, down1, left1, right1, up2, down2, left2, right2); the note and switches are separate.
inline constexpr int kRawShotFields = 13;
std::string& RawShotField(Shot& s, int field);             // field 1..13
const std::string& RawShotField(const Shot& s, int field); // field 1..13

// One loaded object: its row in the object list and its per-object values.
struct SurveyObject {
    // Row of the object list.
    std::string objectpath; // "" until saved; a leading '*' marks unsaved changes
    std::string objectname;
    std::string objectcomment; // lines joined by CR LF
    bool drawobject = false;   // checked: drawn and part of operations on checked objects
    bool drawable = false;     // has at least one valid shot
    std::string objectid;      // five capital letters A..Z
    // Given by the store when the object gets its row (a new object, an opened or imported file),
    // never given again during the run and never written to a file: it tells this loading of an
    // object from any object loaded later under the same code.
    std::uint64_t loadnumber = 0;
    // Times this loading of the object has been written to a file: whoever holds an older copy of
    // its data (a correction backup) can tell that the file has moved on since.
    std::uint64_t savecount = 0;
    // A digest of the geometry the last of those saves wrote (the coordinates, measured texts and
    // measures string a correction changes), never written to a file: tells whether the object
    // still holds what its file holds. Meaningful once savecount is not 0.
    std::uint64_t savedgeometry = 0;

    // Shots 1..shotcount live in shots[1..]; shots[0] is never a shot. The room list and room
    // record, which the original kept in shot slot 0, have fields of their own.
    std::vector<Shot> shots = std::vector<Shot>(1);
    std::string roomlist;   // the object's appendage text with its "dvorana" groups
    std::string roomrecord; // compiled hall stations (bytes)

    // Per-object values.
    int tmin = 0, tmax = 0;
    double glomin = 0, glomax = 0;
    std::string fixt;
    int fixshot = 0;
    double declination = 0;
    std::optional<std::int64_t> objectcolor; // packed RGB, none when the object has no colour
    std::string objectcolortext;              // a colour line that is not a number is kept as read
    std::string fixx, fixy, fixz;             // as entered, or the same link string in all three
    std::string shotstatus;                   // '0' left out, '1' valid hidden, '2' valid drawn
    std::string stationuse;                   // station occupancy string
    std::string ukrep;                        // measures string
    TieGroups ties;                           // the tie lists of the last computation

    int shotcount() const { return static_cast<int>(shots.size()) - 1; }
    // Sets the number of shots; new shots are empty, shots beyond n are dropped.
    void SetShotCount(int n);
    Shot& shot(int k) { return shots[static_cast<std::size_t>(k)]; }
    const Shot& shot(int k) const { return shots[static_cast<std::size_t>(k)]; }
    bool unsaved() const { return !objectpath.empty() && objectpath[0] == '*'; }
    // Puts the unsaved mark in front of the path (once).
    void MarkUnsaved();
    // The signed shot end that bears the fixed station (fixshot) while it does: 0 once the fixed
    // station names no valid shot, where the computation keeps fixshot from an earlier run. What is
    // drawn at the fixed station is drawn where it stands, as for the object opened again, which
    // never had the earlier run.
    int FixedStationEnd() const;
};

// The objects and the three counters that bound them. Objects are numbered 1..objectcount;
// slot 0 exists and never holds an object.
class SurveyStore {
public:
    SurveyStore();

    int objectcount() const { return static_cast<int>(objects_.size()) - 1; }
    int currentobject = 0;
    int shotcapacity() const { return shotcapacity_; }

    SurveyObject& object(int i) { return objects_[static_cast<std::size_t>(i)]; }
    const SurveyObject& object(int i) const { return objects_[static_cast<std::size_t>(i)]; }
    SurveyObject& current() { return object(currentobject); }

    // Creates, grows and shrinks the store. mode "Preserve": only the object bound changes (new
    // objects are empty, objects beyond the bound are dropped). "Preserve2D": both bounds may change,
    // every shot whose index fits stays. Any other text (case matters): everything is created anew.
    // Every object created here gets a load number of its own.
    void ResizeObjectArrays(int shotBound, int objectBound, const std::string& mode);
    // Stores the capacity and resizes with "Preserve2D".
    void SetShotCapacity(int capacity);
    // Grows the capacity to n + 100 when a shot of index n does not fit.
    void EnsureShotFits(int n);
    // Removes object i, shifting every later object down by one.
    void RemoveObject(int i);

    // Index of the loaded object with this identification code, 0 when none has it.
    int FindObjectById(const std::string& id) const;
    // Index of the loaded object with this load number, 0 when none has it (0 is no loading's).
    int FindObjectByLoadNumber(std::uint64_t loadnumber) const;

private:
    std::vector<SurveyObject> objects_;
    int shotcapacity_ = kInitialShotCapacity;
    std::uint64_t lastLoadNumber_ = 0;
};

// A link string "@/" + code + "/" + station ties an object's fixed station to a station of another
// object. A value is a link when it begins with '@' and splitting it at every '/' gives exactly three parts.
struct LinkTarget {
    std::string objectid;
    std::string station;
};
std::optional<LinkTarget> ParseLinkString(const std::string& value);
std::string BuildLinkString(const std::string& objectid, const std::string& station);

// A shot cell or a station name as the project file holds it. The cells of a shot line are separated
// by "_", so the writer writes a "_" in them as a blank; every station name it writes (shot cells,
// fixed station, the station of a link string) follows that rule. It also keeps "_", the element
// separator of the measures string, out of station names.
std::string UnderscoresAsBlanks(std::string text);

// A station name as the project file gives it back: every space character a blank and every minus
// sign "-" (text::PlainSpacesAndSigns, as the file's reader decodes it), every "_" a blank
// (UnderscoresAsBlanks) and every line end a blank (the name stands on one line), then the blanks at
// both ends dropped, as the reader trims each cell that the writer pads. The project-file reader and
// every way a name comes in (the entry commits, paste into a grid, the fixed-station boxes, a typed
// link string, the prefix tool, the misclosure dialog's targets, the imports) take names through this
// one rule, so that what the user sees before saving is what opens again: "_b", " b" and "b " are all
// "b". A name of nothing but blanks and "_" is empty, as the file gives it back: a shot without that
// station, or an object without a fixed station of its own.
std::string StationNameAsFiled(std::string name);
// A link string with its station by StationNameAsFiled; any other value as it is.
std::string LinkStationAsFiled(std::string value);
// A number the user typed, as it is filed: every space character a blank and every minus sign "-"
// (text::PlainSpacesAndSigns), every "," as the point, the blanks inside the number taken out and its
// sign written "-" ("123 866,5" is "123866.5", "10 5" is "105", "–12,5" with an en dash "-12.5"), so
// that what a cell or a box shows, what is stored and what every reader and export take are one
// number, whether a reader skips such blanks or stops at them. Blanks around the number and a text
// after it stay; a text that is no number keeps its characters but for the comma.
std::string TypedNumberAsFiled(std::string value);
// Whether TypedNumberAsFiled gives `value` back as it stands: it holds no blank, comma or character
// beyond ASCII (most of what the grids and the exports file at the largest sizes).
bool TypedNumberFiledAsItStands(std::string_view value);
// A number typed into a box or a cell that is trimmed when it is left (the layer windows', the grid
// an export carries): TypedNumberAsFiled, then the blanks at both ends dropped ("1 195,5 " is
// "1195.5").
std::string TrimmedNumberAsFiled(std::string value);
// A number the user gives a measured cell or a number box of the entry windows and the main window
// (typed, pasted into a cell or a block, written through the edit box), as it is filed: by
// TypedNumberAsFiled, and where that is a number followed by another (a list of x, y, z pasted whole,
// "10.500,45.000,-5.250" or "405193.500,123865.870"), as the one number every reader takes it for,
// the first, written plainly ("10.5", "405193.5"; as it stands where the plain form would read as
// another number), so that the cell or box shows, the object holds and every export writes one
// number that its import reads. Any other text is filed as TypedNumberAsFiled files it: one number
// ("10,5" is "10.5" and "1 160,5" "1160.5" as before, so a cell given the text it holds is no edit),
// a text with no number in front, a number followed by a word, and a first number beyond the survey
// range, which the commit or the computation refuses by the text given.
std::string EnteredNumberAsFiled(std::string value);
// A fixed-station coordinate as the project file gives it back: space characters and line ends as
// blanks, minus signs as "-", the blanks at both ends dropped, and the station of a link string by
// StationNameAsFiled. So a link typed with a blank in front is a link before saving too. A number is
// filed by TypedNumberAsFiled ("100,5" is 100.5 and "405 201,12" is 405201.12, as in every number
// cell of the program): the object holds one spelling of the number, which every reader and every
// export takes alike.
std::string FixedCoordinateAsFiled(std::string value);
// A fixed-station coordinate given in a box of the entry windows or the main window:
// FixedCoordinateAsFiled, and a number of several as EnteredNumberAsFiled takes it.
std::string EnteredCoordinateAsFiled(std::string value);
// Copies every value of object `from` but its shots and what a computation of them gives (statuses,
// station use, tie lists), and its load number, which names a loading, into `to`: what a computation of
// shots reads besides them.
void CopyObjectValues(const SurveyObject& from, SurveyObject& to);
// Whether the two objects hold the same values CopyObjectValues copies.
bool SameObjectValues(const SurveyObject& a, const SurveyObject& b);
// A shot's measured cell (length, azimuth, inclination, a passage dimension) as the project file
// gives it back: the number filed as a typed one (TypedNumberAsFiled: "6,5" is "6.5", "10 5" "105",
// "—12,5" "-12.5"), every "_" and line end a blank and the blanks at both ends dropped, so that a
// cell of "_" or a line end alone is empty, as it is after a save.
std::string ShotNumberCellAsFiled(std::string cell);
// A shot's note as the project file gives it back: PlainSpacesAndSigns, "_" and line ends as blanks,
// the blanks at both ends dropped.
std::string ShotNoteAsFiled(std::string note);
// A shot's text cells as the project file gives them back: its two stations by StationNameAsFiled,
// its eleven measured cells by ShotNumberCellAsFiled and its note by ShotNoteAsFiled. Every door a
// shot comes in by (a file of any version, an import, a replayed entry) files it so.
void ShotCellsAsFiled(Shot& shot);
// A shot's text cells as an entry grid commits them: its two stations by StationNameAsFiled, every
// other cell as the grid holds it (the grid filed its numbers when they were typed) with a "_" as the
// blank the project file writes for it, and its blanks at the ends as the cell shows them.
void ShotCellsAsEntered(Shot& shot);

} // namespace vl
