#pragma once
// The plan's one repaint: background, page frame, then every hall and shot of the draw order with
// its style, then the page frame's edges. Every target draws through the same loop: the window
// canvas always (screen twips, whole pixels), and a page canvas while printing (paper millimetres
// through the page mapping, unrounded).

#include "views/output/canvas.h"
#include "views/output/page_mapping.h"
#include "views/plan/plan_view.h"

namespace vl {

struct Workspace;

struct PlanFrame {
    double halfw = 0, halfh = 0;         // view centre on screen, twips
    double pagehalfw = 0, pagehalfh = 0; // half page on screen, twips (0 without page preview)
};

// The screen frame of a repaint: the window's centre and, with page preview on and zoom above 0,
// the page of the page setup at 1:scale.
PlanFrame PlanFrameOf(const Workspace& ws, const PlanViewState& view);

// The page mapping's frame of the plan's page (printing): the screen frame with the view's zoom,
// drawing scale, unit factor and twips per pixel.
PageFrame PlanPageFrameOf(const Workspace& ws, const PlanViewState& view);

// Whether a shown element is coloured or sized by "oddaljenost" (the range then follows the view).
bool PlanUsesDistance(const Workspace& ws, const PlanViewState& view);

// Draws the plan onto `window` (canvas units: screen twips) and, when `page` is given (printing),
// onto the page as well: the page canvas takes the same screen twips and maps them to paper through
// the page mapping (views/output/page_mapping.h), unrounded. Recomputes the distance range when a
// shown element uses it. Nothing goes to the page when zoom is not positive.
void DrawPlanView(const Workspace& ws, const PlanViewState& view, PlanScene& scene, Canvas& window,
                  Canvas* page = nullptr);

} // namespace vl
