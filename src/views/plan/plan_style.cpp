/*
 * Turns a shot's values, the graphic settings and the shot's own switch record into the colours,
 * sizes and texts it is drawn with. The decisions shared by a whole repaint are made first and
 * handed to the styling of a shot, which layers its results in one ShotStyle. Mode values become
 * indices from 0 to 30 into the settings' ramps, scaled by the depth, distance and sequence ranges
 * in PlanScene, so those ranges must be current before styling starts. The leg colour travels as
 * an index through the layers and is looked up at the very end, unless a layer has set a direct
 * colour.
 */
#include "views/plan/plan_style.h"

#include <cmath>

#include "core/model/switches.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "graphics/previews.h"
#include "state/graphic_settings.h"
#include "views/plan/plan_view.h"

namespace vl {

namespace {

// Lies outside the ramp's 0 to 30, so the last step of StyleShot can tell a direct leg colour from
// a ramp entry.
constexpr int kDirect = 99;

// a / b, or 0 when b is 0: a zero range gives index 0.
double Ratio(double a, double b) {
    return b == 0 ? 0 : a / b;
}

// Index of one value per shot (leg colour, leg width, passage model). `width` picks the leg-width
// form of "naklon".
int ShotIndex(ColouringMode mode, bool width, const PlanScene& sc, const SurveyObject& o,
              const ShotPlace& p) {
    switch (mode) {
    case ColouringMode::Globina: {
        // The mean height stands for the whole shot, and the highest shots get entry 0. With
        // depthmax 500, depthmin 400 and ends at 480 and 470, the mean 475 gives 0.25 * 30 = 7.5,
        // so entry 7.
        const double y = (p.height1 + p.height2) / 2;
        return ClampRampIndex(Ratio(sc.depthmax - y, sc.depthmax - sc.depthmin) * 30);
    }
    case ColouringMode::Oddaljenost: {
        const double m = (p.sy1 + p.sy2) / 2;
        const int i = ClampRampIndex(Ratio(sc.distmax - m, sc.distmax - sc.distmin) * 30);
        // The index falls as the distance value grows, and both flags turn that round. With a
        // range of 0 to 100 and a mean of 25, 22.5 becomes 22, or 8 when reversed. A zero range
        // therefore gives 30 in the reversed case.
        return sc.northward || sc.nearestFirst ? 30 - i : i;
    }
    case ColouringMode::Zaporedje:
        // Ratio takes doubles, so the two counts are not divided as integers: shot 20 of 40 gives
        // 0.5 * 30 = 15.
        return ClampRampIndex(Ratio(p.shot, o.shotcount()) * 30);
    case ColouringMode::Naklon: {
        const double i = text::NumericValue(o.shot(p.shot).shotinclination);
        // The sign is dropped, so up and down look alike, and 90 reaches the last entry. An
        // inclination of -60 gives 20, but 10 for the width, where flat legs take the last entry
        // and steep ones the first.
        const int steep = ClampRampIndex(std::fabs(i) / 3);
        return width ? 30 - steep : steep;
    }
    case ColouringMode::Normal:
        break;
    }
    return 0;
}

// Index of one value per station end (points and labels); `end` 1 or 2.
int EndIndex(ColouringMode mode, int end, const PlanScene& sc, const SurveyObject& o, const ShotPlace& p) {
    const Shot& s = o.shot(p.shot);
    switch (mode) {
    case ColouringMode::Globina: {
        const double y = end == 1 ? p.height1 : p.height2;
        return ClampRampIndex(Ratio((sc.depthmax - y) * 30, sc.depthmax - sc.depthmin));
    }
    case ColouringMode::Oddaljenost:
        // Only a northward scene tells the two ends apart by distance. Otherwise both ends share
        // the index of the shot's mean, including its nearestFirst reversal.
        if (sc.northward) {
            const double n = end == 1 ? p.sy1 : p.sy2;
            return 30 - ClampRampIndex(Ratio(sc.distmax - n, sc.distmax - sc.distmin) * 30);
        }
        return ShotIndex(mode, false, sc, o, p);
    case ColouringMode::Zaporedje: {
        const double n = end == 1 ? s.fromindex : s.toindex;
        // Runs upwards from the lowest index: station 12 in a range of 2 to 22 gives 0.5 * 30 =
        // 15.
        return ClampRampIndex(Ratio(n - sc.seqmin, sc.seqmax - sc.seqmin) * 30);
    }
    case ColouringMode::Naklon: // no per-station form: the first entry
    case ColouringMode::Normal:
        break;
    }
    return 0;
}

// Overwrites just the components switched on, so the others keep what an earlier layer gave them.
// Sizes and widths are never touched.
void ApplyColouring(ShotStyle& st, const ColouringComponents& c, Colour colour) {
    if (c.points) st.frompointcolour = st.topointcolour = colour;
    if (c.labels) st.fromlabelcolour = st.tolabelcolour = colour;
    if (c.legs) {
        st.legcolourindex = kDirect;
        st.legcolour = colour;
    }
    if (c.passages) st.modelcolour = colour;
}

std::string HeightText(double h, int decimals) {
    return text::PlainNumber(text::RoundHalfEven(h, decimals));
}

// Appends to the station name already in the label. Name A1, note "sump" and height 412.5 with
// code 3 give "A1 sump (412.5)"; codes other than 1, 2 and 3 add nothing.
void AddLabelContent(std::string& label, int code, const std::string& note, double height, int decimals) {
    if (code == 1 || code == 3) label += " " + note;
    if (code == 2 || code == 3) label += " (" + HeightText(height, decimals) + ")";
}

} // namespace

Rgb PaintThemeColour(const GraphicSettings& gs, Colour c) {
    return CanvasRgb(c, gs.system);
}

// The limits are tested on the double, before the cast, because converting NaN or a value too
// large for int is undefined. Rounding is downwards, so 29.9 gives 29 and the last entry is met
// only at the very end of a range.
int ClampRampIndex(double value) {
    if (!std::isfinite(value)) return 0;
    const double f = std::floor(value);
    if (f < 0) return 0;
    if (f > kSpekter) return kSpekter;
    return static_cast<int>(f);
}

Colour SwitchPaletteColour(int code) {
    static constexpr Colour kPalette[16] = {
        RgbColour(0, 0, 0),       RgbColour(0, 0, 128),   RgbColour(0, 128, 0),   RgbColour(0, 128, 128),
        RgbColour(128, 0, 0),     RgbColour(128, 0, 128), RgbColour(128, 128, 0), RgbColour(192, 192, 192),
        RgbColour(128, 128, 128), RgbColour(0, 0, 255),   RgbColour(0, 255, 0),   RgbColour(0, 255, 255),
        RgbColour(255, 0, 0),     RgbColour(255, 0, 255), RgbColour(255, 255, 0), RgbColour(255, 255, 255),
    };
    return code >= 0 && code < 16 ? kPalette[code] : 0;
}

PlanStyleSwitches DecidePlanStyleSwitches(const GraphicSettings& gs, const PlanViewState& view) {
    PlanStyleSwitches sw;
    const PlanChecks& c = view.checks;
    sw.drawlegs = c.vizure;
    sw.drawrooms = c.stene;
    sw.drawpoints = c.tocke;
    sw.drawlabels = c.tekst;
    sw.useswitches = c.stikala;
    sw.markselected = c.izbor;
    sw.notecolouring = gs.notes.Active();
    sw.objectcolouring = gs.objects.Active();
    const auto N = ColouringMode::Normal;
    // True promises that the first ramp entries are right for every shot, since StyleShot then
    // skips the mode and object layers. A new mode or layer inside that block must be added here,
    // or it would have no effect while all else is normal.
    sw.uniformstyle = !((sw.drawlegs && (gs.shotcolormode != N || gs.shotwidthmode != N)) ||
                        (sw.drawrooms && gs.modelcolormode != N) ||
                        (sw.drawpoints && (gs.pointcolormode != N || gs.pointsizemode != N)) ||
                        (sw.drawlabels && gs.labelcolormode != N) || gs.labelsizemode != N ||
                        sw.objectcolouring || sw.notecolouring);
    return sw;
}

// Goes through the same ShotIndex as StyleShot's mode layer, so both pick the same ramp entry, but
// object, note, switch and selection colours are not considered.
int LegColourIndexByMode(const GraphicSettings& gs, const PlanScene& scene, const SurveyObject& object,
                         const ShotPlace& place) {
    return ShotIndex(gs.shotcolormode, false, scene, object, place);
}

// The order of the blocks is the order of precedence, so moving one changes which colour wins. The
// place must name an existing object and shot in the store.
ShotStyle StyleShot(const Workspace& ws, const PlanViewState& view, const PlanScene& sc,
                    const PlanStyleSwitches& sw, const ShotPlace& p) {
    const GraphicSettings& gs = ws.graphics;
    const SurveyObject& o = ws.store.object(p.obj);
    const Shot& s = o.shot(p.shot);
    ShotStyle st;
    // Every shot starts from the first entries.
    st.legcolourindex = 0;
    st.legwidth = gs.shotwidths[0];
    st.modelcolour = gs.modelcolors[0];
    st.frompointcolour = st.topointcolour = gs.pointcolors[0];
    st.frompointsize = st.topointsize = gs.pointsizes[0];
    st.fromlabelcolour = st.tolabelcolour = gs.labelcolors[0];
    st.fromlabelsize = st.tolabelsize = gs.labelsizes[0];

    if (!sw.uniformstyle) {
        if (sw.drawlegs) {
            st.legcolourindex = ShotIndex(gs.shotcolormode, false, sc, o, p);
            // The index functions return 0 to 30, so each ramp read here needs 31 entries.
            st.legwidth =
                gs.shotwidths[static_cast<std::size_t>(ShotIndex(gs.shotwidthmode, true, sc, o, p))];
        }
        if (sw.drawrooms)
            st.modelcolour =
                gs.modelcolors[static_cast<std::size_t>(ShotIndex(gs.modelcolormode, false, sc, o, p))];
        if (sw.drawpoints) {
            st.frompointcolour =
                gs.pointcolors[static_cast<std::size_t>(EndIndex(gs.pointcolormode, 1, sc, o, p))];
            st.topointcolour =
                gs.pointcolors[static_cast<std::size_t>(EndIndex(gs.pointcolormode, 2, sc, o, p))];
            st.frompointsize =
                gs.pointsizes[static_cast<std::size_t>(EndIndex(gs.pointsizemode, 1, sc, o, p))];
            st.topointsize = gs.pointsizes[static_cast<std::size_t>(EndIndex(gs.pointsizemode, 2, sc, o, p))];
        }
        if (sw.drawlabels) {
            st.fromlabelcolour =
                gs.labelcolors[static_cast<std::size_t>(EndIndex(gs.labelcolormode, 1, sc, o, p))];
            st.tolabelcolour =
                gs.labelcolors[static_cast<std::size_t>(EndIndex(gs.labelcolormode, 2, sc, o, p))];
            st.fromlabelsize =
                gs.labelsizes[static_cast<std::size_t>(EndIndex(gs.labelsizemode, 1, sc, o, p))];
            st.tolabelsize = gs.labelsizes[static_cast<std::size_t>(EndIndex(gs.labelsizemode, 2, sc, o, p))];
        }
        if (sw.objectcolouring) {
            if (const auto c = ObjectColourOf(gs.objects, o, gs.system))
                ApplyColouring(st, gs.objects.components, *c);
        }
    }

    // Runs after the object colouring: if objects colour legs and points and the keyword colours
    // legs alone, the leg takes the keyword's colour and the points keep the object's.
    if (sw.notecolouring && !s.shotnote.empty()) {
        if (const auto c = NoteKeywordColour(gs.notes, s.shotnote, gs.system))
            ApplyColouring(st, gs.notes.components, *c);
    }

    // The names must be in place before the switch record is read, because its label content is
    // appended to them.
    if (sw.drawlabels) {
        st.fromlabel = s.shotfrom;
        st.tolabel = s.shotto;
    }

    const std::string& rec = s.shotswitches;
    // Without the marker the whole record is ignored. With it, each field has codes that mean
    // "leave as is": 16 and up for colours, 255 and up for sizes, so a size of 0 does count.
    if (sw.useswitches && SwitchValue(rec, kSwMarker) == 1) {
        auto colourAt = [&](int pos, Colour& target) {
            const int c = SwitchValue(rec, pos);
            if (c < 16) target = SwitchPaletteColour(c);
        };
        auto sizeAt = [&](int pos, double& target) {
            const int c = SwitchValue(rec, pos);
            if (c < 255) target = c;
        };
        if (const int c = SwitchValue(rec, kSwLegColour); c < 16) {
            // Without the direct index the final ramp lookup would replace this colour.
            st.legcolourindex = kDirect;
            st.legcolour = SwitchPaletteColour(c);
        }
        if (const int c = SwitchValue(rec, kSwLineType); c < 8) st.legstyle = c;
        colourAt(kSwPoint1Colour, st.frompointcolour);
        sizeAt(kSwPoint1Size, st.frompointsize);
        colourAt(kSwPoint2Colour, st.topointcolour);
        sizeAt(kSwPoint2Size, st.topointsize);
        colourAt(kSwLabel1Colour, st.fromlabelcolour);
        sizeAt(kSwLabel1Size, st.fromlabelsize);
        colourAt(kSwLabel2Colour, st.tolabelcolour);
        sizeAt(kSwLabel2Size, st.tolabelsize);
        colourAt(kSwPassageColour, st.modelcolour);
        if (const int c = SwitchValue(rec, kSwSection); c == 1 || c == 2) st.sectionoverride = c;
        if (const int c = SwitchValue(rec, kSwUpDown); c == 1 || c == 2) st.updownoverride = c;
        const int decimals = ws.settings.decimals;
        if (const int c = SwitchValue(rec, kSwLabel1Content); c != 255)
            AddLabelContent(st.fromlabel, c, s.shotnote, p.height1, decimals);
        if (const int c = SwitchValue(rec, kSwLabel2Content); c != 255)
            AddLabelContent(st.tolabel, c, s.shotnote, p.height2, decimals);
    }

    // Both numbers must match, since shot numbers are counted within an object. Coming after the
    // switches, the mark wins for leg and passage, while points and labels keep their colours; the
    // width grows from whatever was chosen, say 2 to 3.
    if (sw.markselected && p.shot == view.izbor && p.obj == view.obizbor) {
        st.legcolourindex = kDirect;
        st.legcolour = gs.fixcolor;
        st.modelcolour = gs.fixcolor;
        st.legwidth += 1;
    }
    // Must stay last, when no layer can change the index any more: 15 reads shotcolors[15], while
    // 99 leaves the direct colour alone.
    if (st.legcolourindex < kDirect)
        st.legcolour = gs.shotcolors[static_cast<std::size_t>(ClampRampIndex(st.legcolourindex))];
    return st;
}

} // namespace vl
