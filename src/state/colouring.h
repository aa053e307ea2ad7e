#pragma once
// Colouring by note keyword (window `opomb`) and by object (window `obj`): the stores the windows
// edit and the look-ups the renderers call per shot or per object.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/colour.h"

namespace vl {

class SurveyStore;
struct SurveyObject;

// Which drawing components a colouring applies to ("Uporabi za:"). Only the legs at first.
struct ColouringComponents {
    bool points = false;   // "Točke"
    bool labels = false;   // "Oznake točk"
    bool legs = true;      // "Vizure"
    bool passages = false; // "Prostori"
};

// ---------------------------------------------------------------------------------------------
// Colouring by note keyword

// Largest and smallest value a value keyword starts from before the notes are scanned.
constexpr double kKeywordMinStart = 2000000000;
constexpr double kKeywordMaxStart = -2000000000;

struct KeywordRow {
    std::string keyword;             // a word, or a value key ending in "=" ("sirina=")
    Colour colour = kSysButtonFace;  // the face colour: no colour chosen yet
    // Value range of a value key over the notes of every loaded object (FindNoteKeywordExtents).
    double minvalue = kKeywordMinStart;
    double maxvalue = kKeywordMaxStart;
};

struct NoteColouring {
    std::vector<KeywordRow> rows = std::vector<KeywordRow>(1); // the window starts with one empty row
    ColouringComponents components;

    // Colouring by note keyword is on while at least one keyword is not blank. Computed from the rows,
    // so removing or blanking a row switches it off at once.
    bool Active() const;
    // "Zapri": one empty row, no colour, only the legs chosen: colouring is off.
    void Reset();
};

// A value keyword ends in "=" and selects one of 16 shades by the number after it in a note item.
bool IsValueKeyword(std::string_view keyword);
// Shade k (0..15) of colour c (RGB): shade 0 is c, shade k keeps (17 - k) / 18 of each channel,
// cut to its integer part.
Colour KeywordShade(Colour c, int k);
// The shade a value v selects in a row whose largest value is `maxvalue`:
// floor((maxvalue - v) / maxvalue * 15), held to 0..15 (0 when maxvalue is 0 or below).
int KeywordShadeIndex(double v, double maxvalue);

// Whether the plain keyword occurs in the note, letters compared without regard to case. A blank
// keyword matches nothing.
bool NoteHasKeyword(std::string_view note, std::string_view keyword);
// The value a value keyword carries in the note: the note is split at ";", and the first item that,
// without outer blanks, begins with the keyword (without outer blanks, same letter case) gives the
// number at the start of the rest (none reads 0). Nothing when no item begins with the keyword.
std::optional<double> NoteKeywordValue(std::string_view note, std::string_view keyword);

// The colour a shot's note gets from the keyword rows, resolved to RGB, or nothing. Rows are examined
// in order: a matching plain row gives its colour and ends the scan; a matching value row gives its
// shade and the scan goes on, so a later match replaces it. Blank rows are skipped. Call only while
// Active(); apply the colour to the chosen components.
std::optional<Colour> NoteKeywordColour(const NoteColouring& nc, std::string_view note,
                                        const SystemColours& sys);

// Sets minvalue and maxvalue of every value row from the notes of every loaded object (one pass over
// the notes); rows that are not value keywords keep theirs.
void FindNoteKeywordExtents(NoteColouring& nc, const SurveyStore& store);

// ---------------------------------------------------------------------------------------------
// Colouring by object

// One row per loaded object. A row belongs to its object by the object's code (`objectid`), so rows
// follow their objects when an object before them is closed or objects are merged.
struct ObjectColourRow {
    std::string objectid;
    bool checked = false;           // the object is drawn in this colour
    Colour colour = kSysButtonFace; // the face colour: the object has no colour
};

struct ObjectColouring {
    std::vector<ObjectColourRow> rows; // in object order as of the last SyncObjectColourRows
    ColouringComponents components;

    // Colouring by object is on while at least one row is checked.
    bool Active() const;
    // "Zapri": every row unchecked and in the face colour, only the legs chosen.
    void Reset();
    // The row of an object, or null.
    ObjectColourRow* RowOf(const std::string& objectid);
    const ObjectColourRow* RowOf(const std::string& objectid) const;
};

// The window's activation: one row per loaded object in object order; rows of closed objects go, a
// new object gets an unchecked row in the face colour, and every row whose object holds a stored
// colour (`objectcolor`) shows it.
void SyncObjectColourRows(ObjectColouring& oc, const SurveyStore& store);
// The window's deactivation: every row not in the face colour hands its colour to its own object's
// `objectcolor` (the object is not marked as changed).
void StoreObjectColours(const ObjectColouring& oc, SurveyStore& store);
// The colour an object is drawn in (resolved to RGB) while its row exists and is checked, else nothing.
std::optional<Colour> ObjectColourOf(const ObjectColouring& oc, const SurveyObject& object,
                                     const SystemColours& sys);
// The same for every loaded object at once, indexed by object (slot 0 unused): one look-up per
// repaint instead of one per shot.
std::vector<std::optional<Colour>> ObjectColours(const ObjectColouring& oc, const SurveyStore& store,
                                                 const SystemColours& sys);

} // namespace vl
