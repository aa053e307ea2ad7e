#pragma once
// Styling of one plan shot: colours and sizes by colouring mode and ramp, colouring by object and by
// note keyword, the shot's switch record, label texts and the selection mark, in that order (a
// later layer wins for what it sets). Every shot starts from the ramps' first entries, so nothing
// carries over from the shot drawn before.

#include <string>

#include "state/colour.h"
#include "views/output/canvas.h"

namespace vl {

struct Workspace;
struct GraphicSettings;
struct PlanScene;
struct PlanViewState;
struct Shot;
struct SurveyObject;

// The colour a target paints for a setting's colour: theme references resolved, then split.
Rgb PaintThemeColour(const GraphicSettings& gs, Colour c);
// Every element of every repaint asks: a colour that is no theme reference is split here, inline, as
// the theme's split would split it.
inline Rgb PaintColour(const GraphicSettings& gs, Colour c) {
    if (IsSystemColour(c)) return PaintThemeColour(gs, c);
    const Colour rgb = c & 0xFFFFFF;
    return {rgb & 0xFF, (rgb >> 8) & 0xFF, rgb >> 16};
}

// Ramp index of a mode value: the integer part, held to 0..30; a value that is not finite gives 0.
int ClampRampIndex(double value);
// Colour of a switch palette code 0..15 (the 16 colours of the switch text).
Colour SwitchPaletteColour(int code);

struct ShotStyle {
    int legcolourindex = 0; // 0..30, or 99: legcolour holds a direct colour
    Colour legcolour = 0;
    double legwidth = 1;
    int legstyle = 0; // line style code
    Colour modelcolour = 0;
    Colour frompointcolour = 0, topointcolour = 0;
    double frompointsize = 0, topointsize = 0;
    Colour fromlabelcolour = 0, tolabelcolour = 0;
    double fromlabelsize = 0, tolabelsize = 0;
    std::string fromlabel, tolabel;
    int sectionoverride = 0; // 0 none, 1 rectangular, 2 rhomboid
    int updownoverride = 0;  // 0 none, 1 strictly vertical, 2 normal to the shot
};

// What one repaint decides once for all its shots.
struct PlanStyleSwitches {
    bool drawlegs = true, drawrooms = false, drawpoints = true, drawlabels = true;
    bool useswitches = true, markselected = false;
    bool notecolouring = false, objectcolouring = false;
    bool uniformstyle = true;
};
PlanStyleSwitches DecidePlanStyleSwitches(const GraphicSettings& gs, const PlanViewState& view);

// One shot's geometry as the styling needs it.
struct ShotPlace {
    int obj = 0, shot = 0;
    double height1 = 0, height2 = 0; // absolute heights of the ends
    double sy1 = 0, sy2 = 0;         // distance of the ends: screen y (plan), depth (profile)
};

ShotStyle StyleShot(const Workspace& ws, const PlanViewState& view, const PlanScene& scene,
                    const PlanStyleSwitches& sw, const ShotPlace& place);

// The leg colour index of the shot's leg colouring mode alone (fast drawing while the view moves).
int LegColourIndexByMode(const GraphicSettings& gs, const PlanScene& scene, const SurveyObject& object,
                         const ShotPlace& place);

} // namespace vl
