#pragma once
// The point overlay in the plan and the profile: every overlay point (a row with east and north
// filled) as a round dot, sized and coloured by an attribute when the overlay window says so, with
// its label beside it, on the window and, while printing or exporting, on the page.
//
// The scene is built from the overlay table when the view's scene is built, not at every repaint:
// the attribute ranges are taken from the table's values then, so they hold after a paste, a sort,
// an open or a conversion, whatever the table's own range fields say. A pan, zoom, rotation or tilt
// only projects the points again. Every position is tested in double before it reaches a device: a
// point far off the window (degrees among metres) is left out and never stops the repaint.

#include <memory>
#include <string>
#include <vector>

#include "views/output/canvas.h"

namespace vl {

struct Workspace;
struct PlanViewState;
struct PlanScene;
struct PlanProjection;

namespace layers {

class PointTable;

struct OverlayScenePoint {
    double east = 0, north = 0, height = 0;
    double size = 3;         // dot diameter: the symbol size, or 1..symbol size by the size attribute
    double r = 0, g = 0, b = 0; // colour channels 0..255, unrounded (each target rounds its own way)
    std::string label;       // drawn as it stands; empty draws no text
};

struct OverlayScene {
    std::vector<OverlayScenePoint> points; // table order: a later point paints over an earlier one
    double symbolSize = 3;                 // the overlay window's "Premer"
    Rgb base{0, 0, 255};                   // the overlay window's "Barva"
};

// The scene of `table`: its overlay points with their sizes and colours from the attribute ranges
// computed now (a zero range, possible only with values beyond 2^53, gives every point the range's
// start). Sizes are held to 1..symbol size and channels to 0..the base colour's.
std::shared_ptr<const OverlayScene> BuildOverlayScene(const PointTable& table);

// Where on the window and the page the overlay goes. `proj` is the survey's own projection (with
// its tilt in the profile) about the scene centre (centrex east, centrey height, centrez north), so
// a point and a station with the same coordinates fall on the same spot.
struct OverlayPlacement {
    double centrex = 0, centrey = 0, centrez = 0;
    double width = 0, height = 0;     // window, twips
    double tppx = 15, tppy = 15;      // screen twips per pixel
    bool fast = false;                // fast moving while a button is held: one-pixel dots, no labels
    double mmPerTwip = 0;             // paper millimetres per screen twip (page only)
    double pagehalfw = 0, pagehalfh = 0; // half the page on screen, twips: the page preview centres
                                         // the page on the window, so its left and top edges map to 0
};

// The label's look: the first entries of the label ramps.
struct OverlayLabelStyle {
    double size = 8;  // points
    Rgb colour;
};

// The drawing area on the page in which points are placed: left, right from the page's left edge,
// top, bottom from its top edge, millimetres; the page height in millimetres and, for a PDF, in
// points. Every comparison is strict: a point on an edge is left out.
struct OverlayPageArea {
    double left = 0, top = 0, right = 0, bottom = 0;
    double pageHeightMm = 297;
    double pdfPageHeight = 842;
};

// Draws the scene onto `window` (screen twips) and, when given, `page` (the same screen twips,
// mapped by the page canvas) in the form of the page's device: the printer's (any drawing page) dots of 5 printer pixels (600 dpi)
// per unit of size with the label's top-left corner at the dot; the PDF's discs of 0.48 points
// radius per unit of size with the label's baseline at the centre; the SVG's circles of a fifth of
// a millimetre per unit of size with the label 1 mm to the right at 0.66 mm per point.
void DrawOverlay(const OverlayScene& scene, const PlanProjection& proj, const OverlayPlacement& at,
                 const OverlayLabelStyle& label, Canvas& window, Canvas* page, const OverlayPageArea& area);

// The plan's and the profile's overlay layer: the scene of the loaded overlay (built on first use
// after the view's scene was rebuilt), drawn with the view's projection. A fault ends only the layer.
// The profile's printer (`profile`) draws the points in the page's margins as well: its area is the
// whole sheet.
void DrawOverlayLayer(const Workspace& ws, const PlanViewState& view, PlanScene& scene, const PlanProjection& proj,
                      Canvas& window, Canvas* page, bool profile = false);

// The view fitted to the overlay when no drawn shot gives it an extent and no surface grid is loaded:
// the rotation centre in the middle of the overlay's extents, both pans 0, the zoom fitted to the
// east and north extents (the plan) or the east and height extents (`heightUp`, the profile). Needs
// the overlay window loaded with at least one overlay point; marks the view as fitted to a layer
// ("xxx"). False when it does not apply.
bool FitViewToOverlay(const Workspace& ws, PlanViewState& view, PlanScene& scene, bool heightUp);

} // namespace layers
} // namespace vl
