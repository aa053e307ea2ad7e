/*
 * Turns the view's zoom, drawing scale and unit factor into lengths on paper and into the affine
 * map that each output target applies to screen twips. PageMapping builds every paper unit from
 * the millimetre map, then multiplies it by the unit's own factor.
 */
#include "views/output/page_mapping.h"

namespace vl {

double PaperMmPerTwip(double zoom, double scale, double unitfactor) {
    if (!(zoom > 0) || !(scale > 0) || !(unitfactor > 0)) return 0;
    // Zoom 100, scale 500 and unit factor 1 give 0.02 mm per twip, or 50 twips per millimetre.
    return 1000 * unitfactor / (zoom * scale);
}

double PrinterPixelPen(double printerPixels, double tppx) {
    return printerPixels * (2.4 / (tppx > 0 ? tppx : 1));
}

double PageHalfOnScreen(double sideMm, double zoom, double scale, double unitfactor) {
    if (!(unitfactor > 0)) return 0;
    // With the same values a 420 mm side gives 10500 twips.
    return sideMm * scale * zoom / (2000 * unitfactor);
}

DeviceTransform PageMapping(const PageFrame& f, PageUnit unit) {
    DeviceTransform t;
    const double tppx = f.tppx > 0 ? f.tppx : 1;
    const double tppy = f.tppy > 0 ? f.tppy : 1;
    switch (unit) {
    case PageUnit::Twips:
        return t;
    case PageUnit::ScreenPixels:
        t.sx = 1 / tppx;
        t.sy = 1 / tppy;
        return t;
    case PageUnit::PaperMm:
    case PageUnit::PdfPoints:
    case PageUnit::PrinterPixels: {
        const double k = PaperMmPerTwip(f.zoom, f.scale, f.unitfactor);
        // x_mm = (sx - halfw + pagehalfw) x k
        double sx = k, sy = k;
        double ox = (f.pagehalfw - f.halfw) * k, oy = (f.pagehalfh - f.halfh) * k;
        // A screen pixel is tppx twips, i.e. tppx / 1440 inch.
        double penScale = 1;
        double m = 1;
        if (unit == PageUnit::PdfPoints) {
            m = kPdfPointsPerMm;
            // A point is 20 twips, so 15 twips per pixel give 0.75; pen widths do not follow the
            // zoom.
            penScale = tppx / 20.0; // points per screen pixel
        } else if (unit == PageUnit::PrinterPixels) {
            m = f.printerDpi / 25.4;
            penScale = f.printerDpi * tppx / 1440.0;
        } else {
            penScale = tppx / 1440.0 * 25.4; // millimetres per screen pixel
        }
        // The offsets are in millimetres up to here, so they need the factor as well.
        t.sx = sx * m;
        t.sy = sy * m;
        t.ox = ox * m;
        t.oy = oy * m;
        t.penScale = penScale;
        return t;
    }
    }
    return t;
}

} // namespace vl
