#pragma once
// The one page mapping of the views. The views draw in screen twips (x to the right, y downwards);
// a target maps them to its device: screen pixels, page millimetres, PDF points or printer pixels.
// The page is the page setup's paper at the drawing scale 1:scale, centred on the view centre
// (halfw, halfh); one paper millimetre is zoom x scale / (1000 x unitfactor) twips.

#include "views/output/canvas.h"

namespace vl {

// Affine map from canvas units to a device: device = canvas x s + o, per axis. Pen widths (given in
// screen pixels) are multiplied by penScale.
struct DeviceTransform {
    double sx = 1, sy = 1, ox = 0, oy = 0;
    double penScale = 1;
    CanvasPoint Apply(CanvasPoint p) const { return {p.x * sx + ox, p.y * sy + oy}; }
};

enum class PageUnit {
    Twips,         // identity: the canvas units themselves
    ScreenPixels,  // twips / twips per pixel
    PaperMm,       // millimetres from the page's top-left corner
    PdfPoints,     // paper millimetres x 2.834, origin at the page's top-left corner, y downwards
    PrinterPixels, // paper millimetres at the printer's resolution
};

// What the mapping needs to know of the view and the page.
struct PageFrame {
    double halfw = 0, halfh = 0;         // view centre on screen, twips
    double pagehalfw = 0, pagehalfh = 0; // half page on screen, twips (0 without page preview)
    double zoom = 100;                   // twips per program unit
    double scale = 500;                  // drawing scale denominator (1:scale)
    double unitfactor = 1;               // metres per program unit
    double tppx = 15, tppy = 15;         // screen twips per pixel
    double printerDpi = 600;             // printer pixels per inch (PrinterPixels only)
};

inline constexpr double kPdfPointsPerMm = 2.834;

// Paper millimetres per screen twip at this zoom and scale: 1000 x unitfactor / (zoom x scale);
// 0 when zoom, scale or unitfactor is not positive (nothing can be placed on paper then).
double PaperMmPerTwip(double zoom, double scale, double unitfactor);

// Half the page's width or height on screen, twips, for a page side of `sideMm` millimetres:
// side x scale x zoom / (2000 x unitfactor); 0 when unitfactor is not positive.
double PageHalfOnScreen(double sideMm, double zoom, double scale, double unitfactor);

// A pen `printerPixels` pixels of a 600-dpi printer wide (2.4 twips each), in the screen pixels
// that pen widths are given in, on a screen of `tppx` twips per pixel (0 or below counts as 1).
double PrinterPixelPen(double printerPixels, double tppx);

// The mapping from screen twips to `unit`. Screen pixels divide by the twips per pixel (a value of
// 0 or below counts as 1). Paper units place the page's top-left corner at (halfw - pagehalfw,
// halfh - pagehalfh) on screen.
DeviceTransform PageMapping(const PageFrame& frame, PageUnit unit);

} // namespace vl
