/*
 * Provides the colour arithmetic, the ramps, the default settings and the changes to settings that
 * need further work. A ramp grows from its slot 0, so SetGraphicDefaults fills the first slots
 * before it builds the rest. SetCrossSection and SetWallMode recompute the passage walls of the
 * workspace; writing those fields directly would leave walls of the former kind. The model's box
 * fields take effect in their counterparts through CommitModelOptions.
 */
#include "state/graphic_settings.h"

#include <cmath>

#include "core/compute/walls.h"
#include "core/text/number.h"
#include "core/workspace.h"

namespace vl {

// Accepts plain RGB numbers and the four system colours. The wide parameter lets a number too
// large for a Colour be refused before a caller narrows it.
bool IsKnownColour(long long c) {
    if (c >= 0 && c <= 0xFFFFFF) return true;
    return c == kSysButtonFace || c == kSysButtonText || c == kSysWindowText || c == kSysWindow;
}

// Takes the channels apart by division, red lowest: 16770730 gives red 170, green 230 and blue
// 255. The channels stay within 0 to 255 for c from 0 to 0xFFFFFF.
ColourChannels SplitColour(double c) {
    ColourChannels ch;
    ch.red = static_cast<int>(c - 256 * std::floor(c / 256));
    ch.green = static_cast<int>(std::floor((c - 65536 * std::floor(c / 65536)) / 256));
    ch.blue = static_cast<int>(std::floor(c / 65536));
    return ch;
}

Colour JoinColour(ColourChannels ch) { return RgbColour(ch.red, ch.green, ch.blue); }

Colour ResolveColour(Colour c, const SystemColours& sys) {
    if (!IsSystemColour(c)) return c & 0xFFFFFF;
    switch (c) {
    case kSysButtonText:
        return sys.buttonText;
    case kSysWindowText:
        return sys.windowText;
    case kSysWindow:
        return sys.window;
    // A system colour without a case of its own is drawn as button face.
    default:
        return sys.buttonFace;
    }
}

// ---------------------------------------------------------------------------------------------

void FadeColourRamp(ColourRamp& ramp) {
    const ColourChannels base = SplitColour(ramp[0]);
    auto fade = [](int channel, int i) {
        return static_cast<int>(std::floor(static_cast<double>(kRampSize - i) * channel / kRampSize));
    };
    for (int i = 1; i <= kSpekter; ++i)
        ramp[i] = JoinColour({fade(base.red, i), fade(base.green, i), fade(base.blue, i)});
}

// Fills the slots between two given end colours, which must already be in slot 0 and slot
// kSpekter. Steps may be negative; the start is added before rounding down, so halfway between 0
// and 255 gives 127 in both directions.
void TwoColourRamp(ColourRamp& ramp) {
    const ColourChannels a = SplitColour(ramp[0]);
    const ColourChannels b = SplitColour(ramp[kSpekter]);
    const double dr = static_cast<double>(b.red - a.red) / kSpekter;
    const double dg = static_cast<double>(b.green - a.green) / kSpekter;
    const double db = static_cast<double>(b.blue - a.blue) / kSpekter;
    auto step = [](double d, int i, int start) { return static_cast<int>(std::floor(d * i + start)); };
    for (int i = 1; i < kSpekter; ++i)
        ramp[i] = JoinColour({step(dr, i, a.red), step(dg, i, a.green), step(db, i, a.blue)});
}

void BuildSizeRamp(SizeRamp& ramp) {
    for (int i = 1; i <= kSpekter; ++i) {
        // Sizes shrink in the same proportion as the fading colours but stop at 1, so the far end
        // remains visible. A slot 0 below 1 is kept as given.
        const double v = ramp[0] * (kRampSize - i) / kRampSize;
        ramp[i] = v < 1 ? 1 : v;
    }
}

const char* ModeWord(ColouringMode m) {
    switch (m) {
    case ColouringMode::Zaporedje:
        return "zaporedje";
    case ColouringMode::Globina:
        return "globina";
    case ColouringMode::Oddaljenost:
        return "oddaljenost";
    case ColouringMode::Naklon:
        return "naklon";
    case ColouringMode::Normal:
        break;
    }
    return "normal";
}

// Compares against the words of ModeWord, exact in case, so reading and writing cannot drift
// apart. A new mode has to be added to this list as well, or its word is not recognised.
std::optional<ColouringMode> ModeFromWord(std::string_view word) {
    for (ColouringMode m : {ColouringMode::Normal, ColouringMode::Zaporedje, ColouringMode::Globina,
                            ColouringMode::Oddaljenost, ColouringMode::Naklon})
        if (word == ModeWord(m)) return m;
    return std::nullopt;
}

const char* WallModeWord(WallMode m) { return m == WallMode::Klasika ? "klasika" : "normale"; }

// ---------------------------------------------------------------------------------------------

GraphicSettings::GraphicSettings() { SetGraphicDefaults(*this); }

void SetGraphicDefaults(GraphicSettings& gs) {
    for (ColourRamp* r : {&gs.pointcolors, &gs.labelcolors, &gs.shotcolors, &gs.passagecolors, &gs.modelcolors})
        r->fill(0);
    for (SizeRamp* r : {&gs.pointsizes, &gs.labelsizes, &gs.shotwidths}) r->fill(0);

    gs.fixcolor = 65535;
    gs.fixsize = 3;

    gs.pointcolors[0] = RgbColour(0, 255, 0);
    gs.pointsizes[0] = 2;
    gs.labelcolors[0] = 0;
    // The window font size is read but not set here, so the label size follows whatever the
    // settings hold at the moment.
    gs.labelsizes[0] = gs.windowfontsize;
    gs.shotcolors[0] = 0;
    gs.shotwidths[0] = 1;
    gs.passagecolors[0] = 0;
    gs.modelcolors[0] = RgbColour(170, 230, 255);
    gs.passagesize = 1;
    gs.modelsize = 1;

    for (ColouringMode* m : {&gs.pointcolormode, &gs.pointsizemode, &gs.labelcolormode, &gs.labelsizemode,
                             &gs.shotcolormode, &gs.shotwidthmode, &gs.modelcolormode, &gs.passagecolormode})
        *m = ColouringMode::Normal;
    gs.wallmode = WallMode::Normale;

    gs.misclosurecolor = 255;
    gs.misclosurestyle = kLineDotted;
    gs.backgroundcolor = kSysButtonFace;
    gs.infracolor = 0;

    SetModelDotted(gs, false);
    gs.modelfilledbox = false;
    gs.modeljoinbox = true;
    gs.modeljoinangle = 135;
    gs.modeloutlinecolorbox = RgbColour(128, 128, 128);
    gs.passageoutlinecolorbox = RgbColour(128, 128, 128);
    gs.modelrectangular = false;

    gs.dialogfont.name = kWindowFontName;

    gs.rulertype = 1;
    gs.compasstype = 1;
    gs.titlefollowsobject = true;
    gs.titleappendsview = true;
    gs.modeloutlinebox = false;
    gs.rulersegments = 5;

    // The title takes the font of the window's text boxes; its text, bold and underline stay.
    gs.titlefont.name = kWindowFontName;
    gs.titlefont.size = kWindowFontSize;
    gs.titlefont.colour = kSysWindowText;
    gs.titlefont.italic = false;

    // Has to come after the slot 0 values above, because the other slots are computed from them.
    for (ColourRamp* r : {&gs.pointcolors, &gs.labelcolors, &gs.shotcolors, &gs.passagecolors, &gs.modelcolors})
        FadeColourRamp(*r);
    for (SizeRamp* r : {&gs.pointsizes, &gs.labelsizes, &gs.shotwidths}) BuildSizeRamp(*r);

    // Comes last so that the working fields receive the box values just set.
    CommitModelOptions(gs);
}

void CommitModelOptions(GraphicSettings& gs) {
    gs.modelfilled = gs.modelfilledbox ? 1 : 0;
    gs.modeloutline = gs.modeloutlinebox ? 1 : 0;
    gs.modeloutlinecolor = gs.modeloutlinecolorbox;
    gs.modeljoin = gs.modeljoinbox ? 1 : 0;
}

void ResetGraphicSettings(Workspace& ws) {
    const bool rectangular = ws.graphics.modelrectangular;
    SetGraphicDefaults(ws.graphics);
    // The default set selects the rhomboid shape; walls computed for the other shape follow at once.
    if (rectangular != ws.graphics.modelrectangular) ComputeAllPassageWallPoints(ws);
}

// An unchanged shape returns early and spares the recomputation. The new shape is stored first,
// since the computation receives nothing but the workspace and has to find it there.
void SetCrossSection(Workspace& ws, bool rectangular) {
    if (ws.graphics.modelrectangular == rectangular) return;
    ws.graphics.modelrectangular = rectangular;
    ComputeAllPassageWallPoints(ws);
}

void SetWallMode(Workspace& ws, WallMode mode) {
    if (ws.graphics.wallmode == mode) return;
    ws.graphics.wallmode = mode;
    ComputeAllPassageWallPoints(ws);
}

// Sets the box and the line style together so that the two agree.
void SetModelDotted(GraphicSettings& gs, bool dotted) {
    gs.modeldottedbox = dotted;
    gs.modellinestyle = dotted ? kLineDotted : kLineSolid;
}

namespace {
int ClampedIntegerPart(std::string_view text, bool commaIsPoint, int lo, int hi) {
    text::NumberReadOptions o;
    o.commaIsPoint = commaIsPoint;
    // A number too large to be held lies beyond the range on its side (as 0 it would be the lowest).
    const double v = std::floor(text::NumericValue(text, o));
    if (!(v >= lo)) return lo;
    if (v > hi) return hi;
    return static_cast<int>(v);
}
} // namespace

int NormaliseJoinAngle(std::string_view text) { return ClampedIntegerPart(text, false, 0, 180); }

int NormaliseRulerSegments(std::string_view text) { return ClampedIntegerPart(text, true, 1, 30); }

// Returns whether the title follows the object, not whether its text changed. Without a valid
// current object the title becomes empty.
bool FollowObjectTitle(Workspace& ws) {
    if (!ws.graphics.titlefollowsobject) return false;
    const SurveyStore& st = ws.store;
    const int c = st.currentobject;
    ws.graphics.title = c >= 1 && c <= st.objectcount() ? st.object(c).objectname : std::string();
    return true;
}

std::string DrawingTitle(const GraphicSettings& gs, const std::string& currentObjectName, ViewKind view) {
    // The view's suffix goes on a copy, so repeated calls do not pile up suffixes in the stored
    // title. An empty title still receives one.
    std::string t = gs.titlefollowsobject ? currentObjectName : gs.title;
    if (gs.titleappendsview) {
        switch (view) {
        case ViewKind::Plan:
            t += " (tloris)";
            break;
        case ViewKind::Profile:
            t += " (profil)";
            break;
        case ViewKind::ExtendedProfile:
            t += " (iztegnjeni profil)";
            break;
        }
    }
    return t;
}

} // namespace vl
