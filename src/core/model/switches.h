#pragma once
// The switch record of a shot (23 bytes, one per position, 255 = not set) and its two other forms:
// the switch text the user types ("barvavizure=rdeca; nevidno; ") and the switch line of the
// project file. One key table and one colour-word table serve all of them.

#include <string>
#include <string_view>

namespace vl {

struct Workspace;

// Positions of the switch record, counted from 1.
enum SwitchPosition : int {
    kSwMarker = 1,         // 1 when any switch other than the flip is set
    kSwHidden = 2,         // nevidno
    kSwFlip = 3,           // preklop: 1 levo, 2 desno
    kSwLegColour = 4,      // barvavizure
    kSwLineType = 5,       // tiplinije: 0 polna, 2 crtkana, 3 pikasto-crtkana
    kSwLegAlways = 6,      // linijavedno
    kSwPoint1Colour = 7,   // barvatocke1
    kSwPoint1Size = 8,     // velikosttocke1
    kSwPoint1Always = 9,   // tocka1vedno
    kSwPoint2Colour = 10,  // barvatocke2
    kSwPoint2Size = 11,    // velikosttocke2
    kSwPoint2Always = 12,  // tocka2vedno
    kSwLabel1Colour = 13,  // barvaoznake1
    kSwLabel1Size = 14,    // velikostoznake1
    kSwLabel1Always = 15,  // oznaka1vedno
    kSwLabel2Colour = 16,  // barvaoznake2
    kSwLabel2Size = 17,    // velikostoznake2
    kSwLabel2Always = 18,  // oznaka2vedno
    kSwPassageColour = 19, // barvaprostora
    kSwSection = 20,       // prerez: 1 pravokotnik, 2 romboid
    kSwUpDown = 21,        // gordol: 1 striktno, 2 normale
    kSwLabel1Content = 22, // oznaka1: 1 opomba, 2 globina, 3 opombaglobina
    kSwLabel2Content = 23, // oznaka2
};

// The colour word of a palette index 0..15 as the switch text shows it: "crna", "modra", "zelena",
// "rdeca", "vijolicna", "rumena", "bela", or the index in digits for the palette's other colours;
// "" for 16 and above.
std::string SwitchColourWord(int code);
// The palette index of one of the seven colour words, -1 for any other text.
int SwitchColourCode(std::string_view word);

// The empty record: 23 bytes of 255.
std::string EmptySwitchRecord();
// Value at a position (1-based); 255 when the record is shorter.
int SwitchValue(const std::string& record, int position);
// Pads a record with 255 up to 23 bytes; a longer record stays as it is.
std::string PadSwitchRecord(std::string record);

// Codes of the flip position: the shot runs to the left or to the right in the extended profile.
inline constexpr int kFlipCodeLeft = 1;
inline constexpr int kFlipCodeRight = 2;
// The flip a shot takes from its azimuth when its record sets none: right for an azimuth in
// [0, 180), left in [180, 360], 0 (none) for any other value or a text that is no number.
int FlipCodeOfAzimuth(const std::string& azimuth);

// Builds the 23-byte record from a switch text. Blanks are ignored, keys and values are exact and
// case-sensitive, later tokens win, tokens that match nothing are skipped in silence.
std::string ParseSwitchText(std::string_view text);
// Stores the record of `text` as the switch record of shot `shot` of the current object. A shot or
// current object outside the store changes nothing. Defined in core/compute/switch_text.cpp.
void ParseSwitchText(Workspace& ws, int shot, const std::string& text);

// The switch text of a record: one "key; " or "key=value; " token per set position, "" for a record
// shorter than 21 bytes; with position 1 at 255 only the flip is shown.
std::string DecodeSwitchRecord(const std::string& record);

// The switch line of the project file for a record, and the record of a line read back. Records
// without the byte 13 travel byte for byte as they are.
std::string EncodeSwitchLine(const std::string& record);
std::string DecodeSwitchLine(const std::string& line);

} // namespace vl
