#pragma once
// Drawing the surface grid into the views: the wire frame and the faces in the plan (and, through
// its own projection, in the profile), the ground line and the ground faces along the unfolded
// survey in the extended profile.
//
// The builders read only a published GridSnapshot (sizes, extent, heights, ranges, stops) and the
// grid window's display options, so a repaint while the grid window edits its table never reads
// past the heights. They draw through the Canvas, in screen twips, onto every output of the
// repaint in the same pass (the window always, the page while printing or exporting); the outputs
// differ only in the fixed colours and line widths each one takes.

#include <span>
#include <vector>

#include "layers/surface_grid.h"
#include "views/output/canvas.h"

namespace vl::layers {

// Twips a projected point may lie from the window's origin; beyond, the element is left out.
inline constexpr double kGridGuard = 200000;

// A computed colour: three channels 0..255 that may carry fractions.
struct GridColour {
    double r = 0, g = 0, b = 0;
};

// Packed RGB (red in the lowest byte) to channels.
GridColour BaseColour(std::uint32_t packed);
// Nearest whole channels, halves to the even neighbour (window and printer).
Rgb RoundedColour(const GridColour& c);
// Whole parts of the channels (SVG).
Rgb TruncatedColour(const GridColour& c);
// Colour of height h between the stops, counted from `base` over the height range
// (gggmax - gggmin + 0.1). The stop index is clamped to the stop table; a non-finite position
// takes stop 0.
GridColour StopColour(const GridSnapshot& g, double h, double base);
// Slope shading with s = contrast x (height of A - height of B) and d the horizontal distance:
// s >= 0 darkens by d / (d + s), s < 0 lightens towards white by |s| / (|s| + d). A level segment of
// no length (d + s = 0) keeps its colour.
GridColour ShadeBySlope(GridColour c, double s, double d);

// Which device an output of the repaint is: the window, the printer, a PDF or an SVG page.
enum class GridTarget { Window, Printer, Pdf, Svg };

struct GridOutput {
    Canvas* canvas = nullptr;
    GridTarget kind = GridTarget::Window;
    double tppx = 15, tppy = 15;  // screen twips per pixel: the window snaps to whole pixels, the
                                  // page converts printer pixels to the canvas's screen pixels
    double width = 0, height = 0; // the window's size in twips: an element wholly beside it is not
                                  // drawn there (0: no limit)
};

// Affine projection of a grid node (east, north, height) to screen twips, about a centre:
// u = east - ce, v = cn - north, w = ch - height; x = xu u + xv v + xw w + x0, y likewise.
struct GridProjection {
    double ce = 0, cn = 0, ch = 0;
    double xu = 1, xv = 0, xw = 0, x0 = 0;
    double yu = 0, yv = 1, yw = 0, y0 = 0;
    CanvasPoint operator()(double east, double north, double height) const {
        const double u = east - ce, v = cn - north, w = ch - height;
        return {xu * u + xv * v + xw * w + x0, yu * u + yv * v + yw * w + y0};
    }
};

// The plan's projection: rotation obrat (degrees) about the centre, pans dx, dy (length units),
// zoom (twips per unit), view centre (halfw, halfh); heights do not enter.
GridProjection PlanGridProjection(double zoom, double obrat, double dx, double dy, double centreEast,
                                  double centreNorth, double halfw, double halfh);
// The profile's projection: rotation obrat and tilt (degrees) about the centre (east, height,
// north), pans dx and vertical pan, zoom, view centre.
GridProjection ProfileGridProjection(double zoom, double obrat, double tilt, double dx, double dy,
                                     double centreEast, double centreHeight, double centreNorth, double halfw,
                                     double halfh);

// The plan's surface grid: with `fastOutline` (fast moving while a button is held) only the black
// outline of the extent, on the window alone; otherwise the wire frame or the faces, as the display
// options say, onto every output. Nothing is drawn when zoom is 0 or the grid has fewer than two
// node rows or columns.
void DrawGridPlan(const GridSnapshot& g, const GridDisplayOptions& opt, const GridProjection& proj,
                  double zoom, bool fastOutline, std::span<const GridOutput> outputs);

// The profile's surface grid: as the plan's, with the profile's projection (heights enter it), the
// outline through the corner nodes' heights (an empty corner at the lowest node height), two pixels
// wide when the tilt is above 0, and the faces painted far side first: columns descending when
// obrat > 180, rows descending when 90 < obrat <= 270 (obrat in degrees, 0..360).
void DrawGridProfile(const GridSnapshot& g, const GridDisplayOptions& opt, const GridProjection& proj,
                     double zoom, double obrat, double tilt, bool fastOutline,
                     std::span<const GridOutput> outputs);

// One shot of the extended profile as the ground line needs it: the screen x of its two ends and
// their geographic east and north.
struct GroundShotEnds {
    double x1 = 0, x2 = 0;        // screen twips
    double east1 = 0, north1 = 0; // from-end
    double east2 = 0, north2 = 0; // to-end
    bool selected = false;        // the window's selected shot
};

// Ground height above (east, north), interpolated between the four nodes around it (along the
// row, then across rows); false when the point lies outside the extent or a node it uses is empty.
bool GroundHeight(const GridSnapshot& g, double east, double north, double& height);

// The vertical mapping of the extended profile: y = halfh + zoom x (vertical pan - height).
struct GroundView {
    double zoom = 100, pany = 0, halfh = 0;
};

// The ground of every shot: a line (wire-frame style) or a face down to the lowest node height
// (faces style), then the selected shot's ground in yellow when `highlight` is on.
void DrawGround(const GridSnapshot& g, const GridDisplayOptions& opt, const GroundView& view,
                std::span<const GroundShotEnds> shots, bool highlight, std::span<const GridOutput> outputs);

} // namespace vl::layers
