#pragma once
// The plan's one repaint: background, page frame, then every hall and shot of the draw order with
// its style, then the page frame's edges. Every target draws through the same loop: the window
// canvas always (screen twips, whole pixels), and a page canvas while printing (paper millimetres
// through the page mapping, unrounded).

#include "views/output/canvas.h"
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

// Whether a shown element is coloured or sized by "oddaljenost" (the range then follows the view).
bool PlanUsesDistance(const Workspace& ws, const PlanViewState& view);

// Where the page targets differ. The printer draws the furniture on the page itself and sizes dots
// and names for a 600-dpi printer; the PDF export writes its furniture before the drawing, makes a
// dot 0.96 x size points across and sets an object's name 8 points below its station (the PDF
// canvas sets every text on its baseline at the point given).
struct PageRules {
    bool furniture = true;                   // ruler, compass, margin masks and title on the page
    double dotRadiusMmPerSize = 25.4 / 240;  // dot radius per unit of point size, paper mm
    double nameRiseMmPerPt = 6 * 25.4 / 600; // object name above its station, per point of its size
    double nameDropMm = 0;                   // object name below its station, fixed
    bool nameAtEachEnd = true;               // the name at each end on the fixed station (else once)
    bool linkWidthFromLeg = false;           // misclosure links as wide as the shot's leg
    bool hallOnPixels = false;               // hall corners on the window's whole pixels
};
// The PDF page's and the SVG page's rules.
PageRules PdfPageRules();
PageRules SvgPageRules();

// Draws the plan onto `window` (canvas units: screen twips) and, when `page` is given (printing),
// onto the page as well: the page canvas takes the same screen twips and maps them to paper through
// the page mapping (views/output/page_mapping.h), unrounded. Recomputes the distance range when a
// shown element uses it. Nothing goes to the page when zoom is not positive.
void DrawPlanView(const Workspace& ws, const PlanViewState& view, PlanScene& scene, Canvas& window,
                  Canvas* page = nullptr, const PageRules& rules = {});

} // namespace vl
