#pragma once
// The graphic settings: colour, size and colouring mode of every drawing component (fixed station,
// stations, station labels, survey legs, passages and passage model, misclosure lines, ruler and
// compass, background), the 31-entry ramps through which a colouring mode spreads a component over a
// range, the passage-model, ruler, compass and title options, and the colouring by note keyword and
// by object. The graphic-settings window `barve` edits this value; every renderer, exporter and the
// wall-point computation read it (Workspace::graphics). Plain C++: no Qt.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/colour.h"
#include "state/colouring.h"

namespace vl {

struct Workspace;

// ---------------------------------------------------------------------------------------------
// Ramps and modes

constexpr int kSpekter = 30;            // last index of every ramp
constexpr int kRampSize = kSpekter + 1; // 31 entries, 0..30
using ColourRamp = std::array<Colour, kRampSize>;
using SizeRamp = std::array<double, kRampSize>;

// Fade rule (the defaults): entry i (1..30) = floor((31 - i) * channel of entry 0 / 31) per channel.
void FadeColourRamp(ColourRamp& ramp);
// Two-colour rule (profile load, colour editing): entries 0 and 30 are kept; per channel the step
// d = (end - start) / 30 and entry i (1..29) = floor(d * i + start).
void TwoColourRamp(ColourRamp& ramp);
// Size rule: entry i (1..30) = entry 0 * (31 - i) / 31, not rounded; a result below 1 becomes 1.
void BuildSizeRamp(SizeRamp& ramp);

// How a component's colour or size is spread over its ramp (option rows 1..5 of the window).
enum class ColouringMode {
    Normal = 1,      // "normal": entry 0 for every shot ("Enotna")
    Zaporedje = 2,   // "zaporedje": by shot sequence ("Po zaporedju vizur")
    Globina = 3,     // "globina": by depth ("Po globini")
    Oddaljenost = 4, // "oddaljenost": by distance from the viewer ("Po oddaljenosti")
    Naklon = 5,      // "naklon": by shot inclination ("Po naklonu vizure"); legs and passages only
};
const char* ModeWord(ColouringMode m);
std::optional<ColouringMode> ModeFromWord(std::string_view word);

// How the up and down dimensions place the wall points.
enum class WallMode {
    Klasika, // "klasika": up, down, left and right strictly vertical and horizontal
    Normale, // "normale": up and down along the normals to the shot's axis
};
const char* WallModeWord(WallMode m);

// Line styles of passage outlines, misclosure and survey lines.
constexpr int kLineSolid = 0;
constexpr int kLineDotted = 2;

// The kind of drawing a title belongs to.
enum class ViewKind { Plan, Profile, ExtendedProfile };

// A font as the font dialog gives it.
struct FontChoice {
    std::string name;
    double size = 8.25;
    Colour colour = 0;
    bool bold = false, italic = false, underline = false;
};

constexpr const char* kWindowFontName = "Arial"; // the font the drawings name; fontconfig maps it
constexpr double kWindowFontSize = 8.25;         // the settings window's font size in points

// ---------------------------------------------------------------------------------------------

struct GraphicSettings {
    GraphicSettings(); // the default set

    // Fixed-station mark ("Fiksna točka").
    Colour fixcolor = 65535;
    double fixsize = 3;

    // Station marks ("Točke").
    ColourRamp pointcolors{};
    SizeRamp pointsizes{};
    ColouringMode pointcolormode = ColouringMode::Normal;
    ColouringMode pointsizemode = ColouringMode::Normal;

    // Station labels ("Oznake"); sizes are font sizes in points.
    ColourRamp labelcolors{};
    SizeRamp labelsizes{};
    ColouringMode labelcolormode = ColouringMode::Normal;
    ColouringMode labelsizemode = ColouringMode::Normal;

    // Survey legs ("Poligon").
    ColourRamp shotcolors{};
    SizeRamp shotwidths{};
    ColouringMode shotcolormode = ColouringMode::Normal;
    ColouringMode shotwidthmode = ColouringMode::Normal;

    // Passage ramp (no tab edits it; the renderers read entry 0 only, the profile keeps its ends).
    ColourRamp passagecolors{};
    ColouringMode passagecolormode = ColouringMode::Normal;
    double passagesize = 1;

    // Passage model ("Prostori").
    ColourRamp modelcolors{};
    ColouringMode modelcolormode = ColouringMode::Normal;
    int modelsize = 1;
    int modellinestyle = kLineSolid; // outlines: 0 solid, 2 dotted; follows modeldottedbox at once
    WallMode wallmode = WallMode::Normale;
    // Cross-section shape of every passage: false rhomboid ("Romboidni"), true rectangular
    // ("Pravokotni"). One value for the wall computation and every renderer; a change recomputes the
    // wall points of every loaded object at once (SetCrossSection).
    bool modelrectangular = false;

    // Passage-model check boxes as the window shows them ...
    bool modeldottedbox = false;                       // "Črtkana linija" (barve.Checkmod)
    bool modelfilledbox = false;                       // "Polni obrisi" (barve.Checkmod2)
    bool modeloutlinebox = false;                      // border on filled outlines (barve.obrobacheck)
    Colour modeloutlinecolorbox = RgbColour(128, 128, 128); // "Barva obrobe:" (barve.obrobabox2)
    Colour passageoutlinecolorbox = RgbColour(128, 128, 128); // barve.obrobabox (profile only)
    bool modeljoinbox = true;                          // "Povezovanje prostorov..." (barve.kotcheck)
    int modeljoinangle = 135;                          // join limit angle 0..180 (barve.kotbox)
    // ... and the copies the screen renderers read, taken by CommitModelOptions when the settings
    // window is left (so a change shows from the first repaint after leaving the window).
    int modelfilled = 0;
    int modeloutline = 0;
    Colour modeloutlinecolor = RgbColour(128, 128, 128);
    int modeljoin = 1;

    // Misclosure lines ("Nesklenjenosti").
    Colour misclosurecolor = 255;
    int misclosurestyle = kLineDotted;

    // Ruler and compass ("Infrastruktura").
    Colour infracolor = 0;
    int rulertype = 1;     // 1 or 2 (barve.ravnilo)
    int rulersegments = 5; // segment count as the box holds it (barve.Text1 / UpDown2)
    int compasstype = 1;   // 1..3 (barve.kompas)
    // Segments to draw: the count held to at most 30; 0 or less draws the ruler without inner ticks
    // or boxes.
    int RulerSegments() const { return rulersegments > 30 ? 30 : rulersegments; }

    // Title of the drawings ("Naslov načrta").
    std::string title;               // barve.ime text
    FontChoice titlefont;            // barve.ime font and colour
    bool titlefollowsobject = true;  // "Uporabi ime trenutno izbranega objekta" (barve.Check1)
    bool titleappendsview = true;    // "Pripiši vrsto pogleda ..." (barve.Check2)
    FontChoice dialogfont;           // the font dialog's last font; printing reads its size
    double windowfontsize = kWindowFontSize; // size the renderers return their font to

    // Background of the plan, profile and extended-profile windows ("Ozadje").
    Colour backgroundcolor = kSysButtonFace;

    // RGB of the theme colours, for resolving references.
    SystemColours system;
    Colour Resolve(Colour c) const { return ResolveColour(c, system); }

    // Colouring by note keyword (window `opomb`) and by object (window `obj`).
    NoteColouring notes;
    ObjectColouring objects;
};

// The default set: ramps, modes, colours, passage-model, ruler, compass and title options. The title
// text, its bold and underline, the colouring windows' state and the theme colours stay; the
// passage-model copies are committed at the end.
void SetGraphicDefaults(GraphicSettings& gs);

// Copies the passage-model check boxes into the values the screen renderers read.
void CommitModelOptions(GraphicSettings& gs);

// The default set on the program's settings; a change of the cross-section shape recomputes the
// wall points of every loaded object ("Ponastavi").
void ResetGraphicSettings(Workspace& ws);

// Sets the cross-section shape and the wall mode; when either changes, the wall points of every
// loaded object are recomputed at once.
void SetCrossSection(Workspace& ws, bool rectangular);
void SetWallMode(Workspace& ws, WallMode mode);

// "Črtkana linija": the check box and the outline line style together.
void SetModelDotted(GraphicSettings& gs, bool dotted);

// Normalised join angle and segment count as the boxes show them after they are left: the integer
// part of the text's leading number (none reads 0), held to 0..180 and to 1..30 respectively; ","
// counts as "." in the segment count.
int NormaliseJoinAngle(std::string_view text);
int NormaliseRulerSegments(std::string_view text);

// While the title follows the current object, copies that object's name (empty when none is
// loaded) into the title text; true when it did.
bool FollowObjectTitle(Workspace& ws);

// The title of a drawing: the current object's name when the title follows it, else the title text;
// with the view kind appended (" (tloris)", " (profil)", " (iztegnjeni profil)") when so chosen.
std::string DrawingTitle(const GraphicSettings& gs, const std::string& currentObjectName, ViewKind view);

} // namespace vl
