#pragma once
// The extended profile's one repaint: background, ruler, then every drawn shot of the checked
// objects (passage with its joints, leg, station marks and labels, misclosure links, fixed station
// and object name), in object and shot order. The window canvas takes screen twips snapped to whole
// pixels; while printing, a page canvas takes the same screen twips unrounded and maps them to paper
// through the page mapping (views/output/page_mapping.h). The styling is the plan's (plan_style.h)
// with the extended profile's ranges; the ruler and the misclosure-link rule are the plan's builders.

#include <functional>
#include <vector>

#include "views/extended/extended_model.h"
#include "views/output/canvas.h"
#include "views/plan/plan_renderer.h"
#include "views/plan/plan_view.h"

namespace vl {

struct GraphicSettings;

namespace extended {

struct ExtendedView {
    double width = 0, height = 0; // window, twips
    double tppx = 15, tppy = 15;  // screen twips per pixel
    PlanChecks checks;            // the window's display menus (the same items as the plan's)
    bool moving = false;          // a drag is under way (legs only while "Hitro premikanje" is checked)
    double titleheight = 300;     // height of the title label ("Naslov načrta"), twips
};

// Whether the up and down walls of a passage end stand strictly vertical (true) or along the
// normal to the leg: the switch code 1 (vertical) or 2 (normal) wins, otherwise the wall mode of
// the graphic settings ("klasika" vertical). One rule for screen, printer, PDF and SVG.
bool WallModeOf(const GraphicSettings& gs, int switchCode);

// Window position (twips) of an unfolded point of object `o`.
CanvasPoint ExtendedToScreen(const ExtendedModel& m, const ExtendedView& v, int o, const Point3& p);

// The passage of shot k of object o: the quadrilateral (to-top, from-top, from-bottom, to-bottom)
// or, with joining on, one hexagon per neighbour joined at its to-station. `updown` is the shot's
// own wall switch (0 none, 1 vertical, 2 normal); `snap` rounds a window point as it is computed
// (whole pixels on the window, identity on the printed page, whole twips in the files).
// `fileCorners`: a normally placed continuing shot that turns back (above 90 or below -90 degrees)
// puts its wall points at this shot's to-station rather than at its own from-station, as the files
// place them.
struct ExtendedPassage {
    std::vector<std::vector<CanvasPoint>> polygons;
    bool joined = false;
};
ExtendedPassage BuildExtendedPassage(const Workspace& ws, const ExtendedModel& m, const ExtendedView& v, int o,
                                     int k, int updown, const std::function<CanvasPoint(CanvasPoint)>& snap,
                                     bool fileCorners = false);

// Repaints the extended profile onto `window` and, when `page` is given (printing or an export),
// onto the page, by the page target's rules (the printer's by default). Nothing goes to the page
// while zoom is not positive.
void DrawExtendedProfile(const Workspace& ws, const ExtendedModel& m, const ExtendedView& v, Canvas& window,
                         Canvas* page = nullptr, const PageRules& rules = {});

} // namespace extended
} // namespace vl
