/*
 * Carries the drawing style between GraphicSettings and one section of a SettingsStore. Writing
 * turns the settings into text, sets the keys one by one and then flushes. Reading goes through
 * ProfileReader, which supplies defaults and forces numbers into range, and puts the results
 * straight into the workspace's settings. Of a colour ramp just the two ends are stored and of a
 * size ramp just the base, so reading ends by rebuilding what lies between. The two workspace
 * functions wrap this with a beep or a message and do nothing when there is no store.
 */
#include "graphics/style_profile.h"

#include <algorithm>
#include <cmath>

#include "core/text/number.h"
#include "core/workspace.h"
#include "state/graphic_settings.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "services/messages.h"

namespace vl {

namespace {

const char* const kSection = kStyleProfileSection;

std::string Num(double v) { return text::PlainNumber(v); }
std::string Flag(bool b) { return b ? "1" : "0"; }

// Reads keys with the profile's defaults and holds each value to its range.
class ProfileReader {
public:
    explicit ProfileReader(const SettingsStore& s) : store_(s) {}

    std::string Text(const char* key, const std::string& def) const { return store_.Get(kSection, key, def); }
    double Number(const char* key, const std::string& def) const { return text::NumericValue(Text(key, def)); }
    // Rounds, then limits the value before the cast, because converting a double that does not fit
    // into long long is undefined. The limit of 1e15 lies far beyond the ranges the callers
    // accept, so their own checks still see such a value as out of range.
    long long Whole(const char* key, const std::string& def) const {
        const double v = text::RoundHalfEven(Number(key, def), 0);
        if (v > 1e15) return static_cast<long long>(1e15);
        if (v < -1e15) return static_cast<long long>(-1e15);
        return static_cast<long long>(v);
    }
    // A value that IsKnownColour turns down is pulled to the nearer end of the RGB range: a
    // negative one to 0, which is black, any other to 0xFFFFFF, which is white.
    Colour Colour_(const char* key, const std::string& def) const {
        const long long c = Whole(key, def);
        if (IsKnownColour(c)) return static_cast<Colour>(c);
        return c < 0 ? 0 : 0xFFFFFF;
    }
    // The end of a colour ramp: a plain colour only, since the ramp mixes channels (a system colour,
    // valid elsewhere, would make colours out of range); held like any other colour out of range.
    Colour RampEnd(const char* key, const std::string& def) const {
        // For example, 16777216 is one past the top and becomes 16777215, and -5 becomes 0.
        const long long c = Whole(key, def);
        if (c >= 0 && c <= 0xFFFFFF) return static_cast<Colour>(c);
        return c < 0 ? 0 : 0xFFFFFF;
    }
    double Size(const char* key, const std::string& def) const { return std::clamp(Number(key, def), 0.0, 30.0); }
    // Just the number 1 counts as ticked; a missing key reads as 0 and any other number is
    // unticked.
    bool Check(const char* key) const { return Number(key, "0") == 1; }
    // A missing key and a word that ModeFromWord does not know both end as Normal.
    ColouringMode Mode(const char* key) const {
        return ModeFromWord(Text(key, "normal")).value_or(ColouringMode::Normal);
    }

private:
    // Held by reference, so a reader must not outlive the store it was made from.
    const SettingsStore& store_;
};

} // namespace

// Built on the first call and kept for the rest of the run, so the reference stays valid. The
// names repeat those in WriteStyleProfile in the same order: a new key belongs in both lists and
// in ReadStyleProfile.
const std::vector<std::string>& StyleProfileKeys() {
    static const std::vector<std::string> keys = {
        "fixb",          "fixs",           "tockab",          "tockab2",       "tockas",
        "tockabnacin",   "tockasnacin",    "oznakab",         "oznakab2",      "oznakas",
        "oznakabnacin",  "oznakasnacin",   "vizurab",         "vizurab2",      "vizuras",
        "vizurabnacin",  "vizurasnacin",   "pasazab",         "pasazab2",      "pasazas",
        "pasazabnacin",  "pasazaobroba",   "modelb",          "modelb2",       "modelbnacin",
        "modelobroba",   "modellinija",    "modelpolnost",    "modelobrobe",   "modelsnacin",
        "modelpresek",   "modelpovezanost", "modelkot",       "ozadjeb",       "kompasb",
        "imefont",       "imefontcolor",   "imefontsize",     "imefontunderline", "imefontbold",
        "imefontitalic", "diskrepbarva",   "diskrepnacin",    "ravnilo",       "kompas",
        "ravniloprekati",
    };
    return keys;
}

bool WriteStyleProfile(const GraphicSettings& gs, SettingsStore& store) {
    // The title's text and the two options that govern it, titlefollowsobject and
    // titleappendsview, are not among the values, so loading a profile leaves them as they are.
    const std::vector<std::pair<const char*, std::string>> values = {
        {"fixb", Num(gs.fixcolor)},
        {"fixs", Num(gs.fixsize)},
        {"tockab", Num(gs.pointcolors[0])},
        {"tockab2", Num(gs.pointcolors[kSpekter])},
        {"tockas", Num(gs.pointsizes[0])},
        {"tockabnacin", ModeWord(gs.pointcolormode)},
        {"tockasnacin", ModeWord(gs.pointsizemode)},
        {"oznakab", Num(gs.labelcolors[0])},
        {"oznakab2", Num(gs.labelcolors[kSpekter])},
        {"oznakas", Num(gs.labelsizes[0])},
        {"oznakabnacin", ModeWord(gs.labelcolormode)},
        {"oznakasnacin", ModeWord(gs.labelsizemode)},
        {"vizurab", Num(gs.shotcolors[0])},
        {"vizurab2", Num(gs.shotcolors[kSpekter])},
        {"vizuras", Num(gs.shotwidths[0])},
        {"vizurabnacin", ModeWord(gs.shotcolormode)},
        {"vizurasnacin", ModeWord(gs.shotwidthmode)},
        {"pasazab", Num(gs.passagecolors[0])},
        {"pasazab2", Num(gs.passagecolors[kSpekter])},
        {"pasazas", Num(gs.passagesize)},
        {"pasazabnacin", ModeWord(gs.passagecolormode)},
        {"pasazaobroba", Num(gs.passageoutlinecolorbox)},
        {"modelb", Num(gs.modelcolors[0])},
        {"modelb2", Num(gs.modelcolors[kSpekter])},
        {"modelbnacin", ModeWord(gs.modelcolormode)},
        {"modelobroba", Num(gs.modeloutlinecolorbox)},
        {"modellinija", Flag(gs.modeldottedbox)},
        {"modelpolnost", Flag(gs.modelfilledbox)},
        {"modelobrobe", Flag(gs.modeloutlinebox)},
        {"modelsnacin", WallModeWord(gs.wallmode)},
        {"modelpresek", gs.modelrectangular ? "2" : "1"},
        {"modelpovezanost", Flag(gs.modeljoinbox)},
        {"modelkot", Num(gs.modeljoinangle)},
        {"ozadjeb", Num(gs.backgroundcolor)},
        {"kompasb", Num(gs.infracolor)},
        {"imefont", gs.titlefont.name},
        {"imefontcolor", Num(gs.titlefont.colour)},
        {"imefontsize", Num(gs.titlefont.size)},
        {"imefontunderline", Flag(gs.titlefont.underline)},
        {"imefontbold", Flag(gs.titlefont.bold)},
        {"imefontitalic", Flag(gs.titlefont.italic)},
        {"diskrepbarva", Num(gs.misclosurecolor)},
        {"diskrepnacin", Num(gs.misclosurestyle)},
        {"ravnilo", Num(gs.rulertype)},
        {"kompas", Num(gs.compasstype)},
        {"ravniloprekati", Num(gs.rulersegments)},
    };
    // Keys are written even when they hold their default, so an older value in the store cannot
    // survive a save. Success is judged by the flush alone.
    for (const auto& [key, value] : values) store.Set(kSection, key, value);
    return store.Flush();
}

// Changes ws.graphics key by key, with no copy to fall back on. The ramps are rebuilt at the end
// because they need their ends and bases loaded first. Controls that show these settings are not
// touched; the caller has to refresh them.
void ReadStyleProfile(Workspace& ws, const SettingsStore& store) {
    GraphicSettings& gs = ws.graphics;
    const ProfileReader r(store);

    gs.fixcolor = r.Colour_("fixb", "65535");
    gs.fixsize = r.Size("fixs", "3");
    // The default ends run from 65280, a full green of {0, 255, 0}, to 3840, a very dark green of
    // {0, 15, 0}.
    gs.pointcolors[0] = r.RampEnd("tockab", "65280");
    gs.pointcolors[kSpekter] = r.RampEnd("tockab2", "3840");
    gs.pointsizes[0] = r.Size("tockas", "2");
    gs.pointcolormode = r.Mode("tockabnacin");
    gs.pointsizemode = r.Mode("tockasnacin");
    gs.labelcolors[0] = r.RampEnd("oznakab", "0");
    gs.labelcolors[kSpekter] = r.RampEnd("oznakab2", "0");
    gs.labelsizes[0] = r.Size("oznakas", "8.25");
    gs.labelcolormode = r.Mode("oznakabnacin");
    gs.labelsizemode = r.Mode("oznakasnacin");
    gs.shotcolors[0] = r.RampEnd("vizurab", "0");
    gs.shotcolors[kSpekter] = r.RampEnd("vizurab2", "0");
    gs.shotwidths[0] = r.Size("vizuras", "1");
    gs.shotcolormode = r.Mode("vizurabnacin");
    gs.shotwidthmode = r.Mode("vizurasnacin");
    gs.passagecolors[0] = r.RampEnd("pasazab", "0");
    gs.passagecolors[kSpekter] = r.RampEnd("pasazab2", "0");
    gs.passagesize = r.Size("pasazas", "1");
    gs.passagecolormode = r.Mode("pasazabnacin");
    // 8438015 is 0x80C0FF, which splits into the light orange {255, 192, 128}.
    gs.passageoutlinecolorbox = r.Colour_("pasazaobroba", "8438015");
    gs.modelcolors[0] = r.RampEnd("modelb", "0");
    gs.modelcolors[kSpekter] = r.RampEnd("modelb2", "0");
    gs.modelcolormode = r.Mode("modelbnacin");
    gs.modeloutlinecolorbox = r.Colour_("modelobroba", "8438015");
    // Uses the same setter as the window's check box instead of assigning the field, so both ways
    // of changing the option have the same effect.
    SetModelDotted(gs, r.Check("modellinija"));
    gs.modelfilledbox = r.Check("modelpolnost");
    gs.modeloutlinebox = r.Check("modelobrobe");
    // The comparison is exact: a missing key gives Klasika through the default, while any other
    // word, a different spelling in capitals included, gives Normale.
    gs.wallmode = r.Text("modelsnacin", "klasika") == "klasika" ? WallMode::Klasika : WallMode::Normale;
    // The shape is applied with the wall mode just read, as the option's own click would.
    SetCrossSection(ws, r.Number("modelpresek", "1") != 1);
    gs.modeljoinbox = r.Check("modelpovezanost");
    // Limited while still a long long, so the narrowing to int cannot overflow.
    gs.modeljoinangle = static_cast<int>(std::clamp<long long>(r.Whole("modelkot", "135"), 0, 180));
    gs.backgroundcolor = r.Colour_("ozadjeb", text::IntText(kSysButtonFace));
    gs.infracolor = r.Colour_("kompasb", "0");
    gs.titlefont.name = r.Text("imefont", "");
    // Covers a missing key and a name stored as empty text alike.
    if (gs.titlefont.name.empty()) gs.titlefont.name = kWindowFontName;
    gs.titlefont.colour = r.Colour_("imefontcolor", text::IntText(kSysButtonText));
    std::string size = r.Text("imefontsize", "8.25");
    // Accepts a decimal comma as well, so 8,25 is read as 8.25 before the limits of 1 and 400
    // apply.
    std::replace(size.begin(), size.end(), ',', '.');
    gs.titlefont.size = std::clamp(text::NumericValue(size), 1.0, 400.0);
    gs.titlefont.underline = r.Check("imefontunderline");
    gs.titlefont.bold = r.Check("imefontbold");
    gs.titlefont.italic = r.Check("imefontitalic");
    gs.misclosurecolor = r.Colour_("diskrepbarva", "255");
    const long long style = r.Whole("diskrepnacin", "2");
    // A style outside 0 to 7 falls back to the dotted line and is not pulled to the nearer end.
    gs.misclosurestyle = style >= 0 && style <= 7 ? static_cast<int>(style) : kLineDotted;
    const long long ruler = r.Whole("ravnilo", "1");
    // A type other than 1 or 2 is ignored and the present setting stays, unlike the values above
    // that fall back to a default. The compass type below is handled the same way.
    if (ruler == 1 || ruler == 2) gs.rulertype = static_cast<int>(ruler);
    gs.rulersegments = static_cast<int>(std::clamp<long long>(r.Whole("ravniloprekati", "1"), 1, 30));
    const long long compass = r.Whole("kompas", "1");
    if (compass >= 1 && compass <= 3) gs.compasstype = static_cast<int>(compass);

    // TwoColourRamp works from the ends at index 0 and kSpekter, both of which must be read by
    // now.
    for (ColourRamp* ramp : {&gs.pointcolors, &gs.labelcolors, &gs.shotcolors, &gs.passagecolors, &gs.modelcolors})
        TwoColourRamp(*ramp);
    for (SizeRamp* ramp : {&gs.pointsizes, &gs.labelsizes, &gs.shotwidths}) BuildSizeRamp(*ramp);
}

void SaveStyleProfile(Workspace& ws) {
    if (!ws.settingsStore) return;
    // Success is a beep and nothing else; the message further down is reached when the flush
    // fails.
    if (WriteStyleProfile(ws.graphics, *ws.settingsStore)) {
        if (ws.prompter) ws.prompter->Beep();
        return;
    }
    // The accented letters come from the workspace, so the message follows the same plain or
    // accented spelling as the window.
    const auto& l = ws.letters;
    ShowMessage(ws, "Votlinarji",
                "Osebnega profila ni bilo mogo" + l.letterch + "e shraniti v uporabni" + l.letterzh +
                    "ke nastavitve.",
                kOkOnly | kIconExclamation);
}

// Updates the settings alone. The window reloads its controls after this call, as
// uprofilload_Click does.
void ApplyStyleProfile(Workspace& ws) {
    if (!ws.settingsStore) return;
    ReadStyleProfile(ws, *ws.settingsStore);
    if (ws.prompter) ws.prompter->Beep();
}

} // namespace vl
