#pragma once
// The page grid marks of the drawing windows: a millimetre mesh beneath the drawing or grid crosses
// over it, every step of the page setup, laid out in paper millimetres so that they keep their
// spacing at any zoom. One builder serves every target: the segments come in screen twips and each
// canvas maps them through its page mapping (the window to pixels, the printer to paper). The PDF
// export takes the cross centres in paper millimetres and writes them in its own vocabulary.

#include <vector>

#include "views/output/canvas.h"
#include "state/page_setup.h"

namespace vl {

// Where the page lies on the screen and where the projection has its origin (all screen twips).
struct GridFrame {
    double pageLeft = 0, pageTop = 0; // the page's top-left corner
    double twipsPerMm = 0;            // screen twips per paper millimetre (0: nothing is drawn)
    double width = 0, height = 0;     // the window
    double anchorX = 0, anchorY = 0;  // the point where the drawing's projection has its origin
};

struct GridSegment {
    CanvasPoint a, b;
    bool operator==(const GridSegment&) const = default;
};

inline constexpr Rgb kMeshColour{200, 200, 200};
inline constexpr Rgb kCrossColour{125, 125, 125};
inline constexpr double kCrossArmMm = 5;

// The remainder of o divided by s in [0, s), also for negative o (-30 by 80 gives 50); 0 when s <= 0.
double ReduceByStep(double o, double s);

// Positions first, first + step, ... while not beyond `limit`; none when the step is not positive.
std::vector<double> StepPositions(double first, double step, double limit);

// The millimetre mesh. On the screen the lines start one step inside the page's left and top edges
// and are clipped to the window; on paper they start on the page's edges and cover the page.
std::vector<GridSegment> MeshSegments(const PageSetup& setup, const GridFrame& frame, bool onPaper);

// The cross centres in paper millimetres from the page's top-left corner, laid out so that one
// falls on the anchor; the whole page is covered.
std::vector<double> CrossColumnsMm(const PageSetup& setup, const GridFrame& frame);
std::vector<double> CrossRowsMm(const PageSetup& setup, const GridFrame& frame);
// The crosses (two segments each, arm 5 mm) in screen twips; the same for screen and paper.
std::vector<GridSegment> CrossSegments(const PageSetup& setup, const GridFrame& frame);

// Draws segments with a pen of width 1 in `colour`.
void DrawGridSegments(Canvas& canvas, const std::vector<GridSegment>& segments, Rgb colour);

// One kind of mark as lines on paper (canvas units: screen twips): the mesh from the page's edges,
// the crosses from the anchor.
void DrawGridMarksOnPaper(Canvas& page, PageGridMark kind, const PageSetup& setup, const GridFrame& frame);

// One kind of mark in a repaint: on the window (screen segments) and, when `page` is given, on the
// page (paper segments) unless the page target deals with the marks itself
// (Canvas::PageGridMarks). The mesh goes beneath the drawing, the crosses over it.
void DrawPageGridMarks(PageGridMark kind, Canvas& window, Canvas* page, const PageSetup& setup,
                       const GridFrame& frame);

// The cross centres of a view PDF, in points from the page's lower-left corner, columns outer and
// rows inner: the anchor's offsets from the page's left and top edges taken at 2.834 points per
// millimetre, the step and the page's extent at 1190/420 (so a 297 mm page ends at 841.5 of its
// 842 points), rows counted upwards from the lower edge.
std::vector<CanvasPoint> PdfCrossCentres(const PageSetup& setup, const GridFrame& frame, double pageHeightPt);

} // namespace vl
