#pragma once
// The plan's one repaint: background, page frame, then every hall and shot of the draw order with
// its style, then the page frame's edges. Every target draws through the same loop: the window
// canvas always (screen twips, whole pixels), and a page canvas while printing (paper millimetres
// through the page mapping, unrounded).

#include <functional>
#include <vector>

#include "graphics/graphic_settings.h"
#include "views/output/canvas.h"
#include "views/output/page_mapping.h"
#include "views/plan/plan_elements.h"
#include "views/plan/plan_view.h"

namespace vl {

struct Workspace;
struct ShotStyle;

// What another view changes in the plan's one draw loop (the profile, views/profile/): the tilted
// projection, the shape of a shot's passage, the furniture in place of the compass and the view
// named in the printed title. The records, styling, stations, labels, links, halls, fixed points,
// targets, page preview and ruler stay the plan's.
struct ViewVariant {
    ViewKind kind = ViewKind::Plan;
    bool tilted = false; // project with PlanProjection::Tilt(tilt); the scene's distance range is the caller's
    double tilt = 0;     // degrees; fast drawing draws legs 3 pixels wide while it is above 0
    // Polygons of a shot's passage in screen twips, through the target's mapper (null: the plan's).
    std::function<std::vector<std::vector<CanvasPoint>>(const PlanItem&, const ShotStyle&, const PlanMapper&)>
        passage;
    // Drawn below the ruler in place of the compass (null: the compass).
    std::function<void(Canvas&, const FurnitureTarget&, double top)> indicator;
};

struct PlanFrame {
    double halfw = 0, halfh = 0;         // view centre on screen, twips
    double pagehalfw = 0, pagehalfh = 0; // half page on screen, twips (0 without page preview)
};

// The screen frame of a repaint: the window's centre and, with page preview on and zoom above 0,
// the page of the page setup at 1:scale.
PlanFrame PlanFrameOf(const Workspace& ws, const PlanViewState& view);

// The page mapping's frame for printing this view on a printer of `printerDpi` dots per inch.
PageFrame PrintPageFrame(const Workspace& ws, const PlanViewState& view, double printerDpi);

// Whether a shown element is coloured or sized by "oddaljenost" (the range then follows the view).
bool PlanUsesDistance(const Workspace& ws, const PlanViewState& view);

// Draws the plan onto `window` (canvas units: screen twips) and, when `page` is given (printing),
// onto the page as well: the page canvas takes the same screen twips and maps them to paper through
// the page mapping (views/output/page_mapping.h), unrounded. Recomputes the distance range when a
// shown element uses it. Nothing goes to the page when zoom is not positive.
void DrawPlanView(const Workspace& ws, const PlanViewState& view, PlanScene& scene, Canvas& window,
                  Canvas* page = nullptr, const ViewVariant* variant = nullptr);

} // namespace vl
