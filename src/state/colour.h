#pragma once
// Colours as the drawings and the files hold them, and their theme references.

#include <cstdint>

namespace vl {

// A colour as the drawings and the files hold it: red + 256 * green + 65536 * blue (0..0xFFFFFF), or
// a reference to a colour of the desktop theme (highest bit set, the theme colour's index in the low
// byte; negative as a signed number), resolved when painted or written.
using Colour = std::int32_t;

constexpr Colour kSysButtonFace = static_cast<Colour>(0x8000000Fu); // faces of buttons and dialogs
constexpr Colour kSysButtonText = static_cast<Colour>(0x80000012u); // text on buttons and labels
constexpr Colour kSysWindowText = static_cast<Colour>(0x80000008u); // text in text boxes
constexpr Colour kSysWindow = static_cast<Colour>(0x80000005u);     // background of text boxes

constexpr Colour RgbColour(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }
constexpr bool IsSystemColour(Colour c) { return c < 0; }
// True for an RGB colour or one of the four theme colours above.
bool IsKnownColour(long long c);

struct ColourChannels {
    int red = 0, green = 0, blue = 0;
};
// Splits a colour taken as a real number into its channels: red = c - 256 * floor(c / 256),
// green = floor((c - 65536 * floor(c / 65536)) / 256), blue = floor(c / 65536).
ColourChannels SplitColour(double c);
Colour JoinColour(ColourChannels ch);

// The theme colours in RGB; the window side fills them from the desktop palette at start-up, so that
// core code (PDF, SVG, exports) resolves references the same way the screen does.
struct SystemColours {
    Colour buttonFace = RgbColour(239, 239, 239);
    Colour buttonText = 0;
    Colour windowText = 0;
    Colour window = RgbColour(255, 255, 255);
};
// The RGB colour of `c`: an RGB colour as it is, a theme reference through `sys` (an unknown theme
// index gives the button face).
Colour ResolveColour(Colour c, const SystemColours& sys);

} // namespace vl
