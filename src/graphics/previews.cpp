/*
 * Turns a handful of setting values into Canvas calls that draw a small sample inside a
 * PreviewArea: a line, a dot, the text 123, a box, or a scale bar beside a compass. The canvas
 * holds pen, fill and font as state, so the functions set what they need before they draw. A
 * function that switches on a solid fill puts an empty one back before it returns, so that shapes
 * drawn later stay hollow. Positions are in twips, and sizes given in pixels are converted with
 * the area's tpp.
 */
#include "graphics/previews.h"

#include <cmath>

#include "core/text/number.h"

namespace vl {

// Resolves the colour first, so a theme reference is split by the value it stands for now. Red
// sits in the low byte: 65280 is 0x00FF00 and gives {0, 255, 0}, while 255 gives pure red.
Rgb CanvasRgb(Colour c, const SystemColours& sys) {
    const Colour r = ResolveColour(c, sys);
    // Every element of every repaint asks: a colour in range splits by its bytes, as SplitColour
    // splits it.
    if (r >= 0 && r <= 0xFFFFFF) return {r & 0xFF, (r >> 8) & 0xFF, r >> 16};
    const ColourChannels ch = SplitColour(r);
    return {ch.red, ch.green, ch.blue};
}

namespace {

Pen MakePen(Rgb colour, double width, int style = 0) {
    Pen p;
    p.colour = colour;
    p.width = width;
    p.style = LineStyleFromCode(style);
    return p;
}

// Ties go to the even neighbour, so 2.5 becomes 2 and 0.5 becomes 0, which the callers treat as
// nothing to draw.
int WholeSize(double s) {
    return static_cast<int>(text::RoundHalfEven(s, 0));
}

// A dot of `pixels` pixels' diameter, drawn as a filled circle.
void Dot(Canvas& c, CanvasPoint at, Rgb colour, double pixels, double tpp) {
    c.SetPen(MakePen(colour, 1));
    Fill f;
    f.solid = true;
    f.colour = colour;
    c.SetFill(f);
    // The canvas measures in twips: a dot of 4 pixels at 15 twips per pixel gets a radius of 4 *
    // 15 / 2 = 30.
    const double r = pixels * tpp / 2;
    c.Ellipse(at, r, r);
    c.SetFill(Fill{});
}

} // namespace

void DrawLegPreview(Canvas& c, const PreviewArea& a, Rgb colour, double size) {
    const int w = WholeSize(size);
    // Tested after rounding, so a small positive size such as 0.4 draws nothing too.
    if (w <= 0) return;
    c.SetPen(MakePen(colour, w));
    const double y = a.top + a.height / 2;
    c.Line({a.left + 300, y}, {a.left + a.width - 300, y});
}

void DrawPointPreview(Canvas& c, const PreviewArea& a, Rgb colour, double size) {
    const int w = WholeSize(size);
    if (w <= 0) return;
    Dot(c, {a.left + a.width / 2, a.top + a.height / 2}, colour, w, a.tpp);
}

void DrawLabelPreview(Canvas& c, const PreviewArea& a, Rgb colour, double size) {
    // Written as a negation so that a NaN size is turned away as well; size <= 0 would let it
    // through.
    if (!(size > 0)) return;
    Font f;
    f.name = kWindowFontName;
    f.size = size;
    f.colour = colour;
    c.SetFont(f);
    // At size 30 k is 1, the centring terms vanish and the text starts 50 twips from the left
    // edge. Smaller text moves towards the middle: size 15 in the default area gives k = 0.5 and x
    // = 330 + 360 + 50 = 740.
    const double k = size / 30;
    c.Text({(1 - k) * a.width / 2 + a.left + 50, (1 - k) * a.height / 2 + a.top - k * 50 - 15}, "123");
}

void DrawMisclosurePreview(Canvas& c, const PreviewArea& a, Rgb colour, int misclosurestyle) {
    c.SetPen(MakePen(colour, 1, misclosurestyle));
    const double y = a.top + a.height / 2;
    c.Line({a.left + 300, y}, {a.left + a.width - 300, y});
}

void DrawModelPreview(Canvas& c, const PreviewArea& a, Rgb colour, int linestyle, bool filled, bool outlined,
                      Rgb outlineColour) {
    const double x0 = a.left + 300, x1 = a.left + a.width - 300;
    const double y0 = a.top + a.height / 2 - 100, y1 = a.top + a.height / 2 + 100;
    const CanvasPoint box[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (filled) {
        Fill f;
        f.solid = true;
        f.colour = colour;
        c.SetFill(f);
        // The fill alone first; the border, when wanted, goes over it.
        c.SetPen(MakePen(colour, 1, 5));
        c.Polygon(box);
        // Emptied before the border pass, so the second polygon adds a line without painting the
        // inside again.
        c.SetFill(Fill{});
        if (outlined) {
            c.SetPen(MakePen(outlineColour, 1, linestyle));
            c.Polygon(box);
        }
    } else {
        c.SetFill(Fill{});
        c.SetPen(MakePen(colour, 1, linestyle));
        c.Polygon(box);
    }
}

void DrawRulerCompassPreview(Canvas& c, const PreviewArea& a, Rgb colour, int rulertype, int segments,
                             int compasstype) {
    const double yc = a.top + a.height / 2;
    const double cx = a.left + 230;
    const double x0 = a.left + 450, x1 = a.left + a.width - 150;
    const double len = a.width - 600;
    // With n at 0 or below neither loop runs, so the divisions by n are not reached.
    const int n = segments > 30 ? 30 : segments;
    c.SetFill(Fill{});
    if (rulertype == 2) {
        Fill f;
        f.solid = true;
        f.colour = colour;
        c.SetPen(MakePen(colour, 1));
        // Fills the odd segments and leaves the even ones open. With n = 4 and the default len of
        // 720, the boxes cover 0 to 180 and 360 to 540 from x0.
        for (int i = 1; i <= n; i += 2) {
            const double xa = x0 + (i - 1) * len / n, xb = x0 + i * len / n;
            c.SetFill(f);
            const CanvasPoint box[] = {{xa, yc}, {xb, yc}, {xb, yc + 55}, {xa, yc + 55}};
            c.Polygon(box);
        }
        c.SetFill(Fill{});
        c.Line({x0, yc}, {x1, yc});
        c.Line({x0, yc + 55}, {x1, yc + 55});
    } else {
        c.SetPen(MakePen(colour, 3));
        c.Line({a.left + 465, yc}, {a.left + a.width - 165, yc});
        c.SetPen(MakePen(colour, 1));
        // Inner ticks only; the two end marks are drawn below for both ruler types.
        for (int i = 1; i <= n - 1; ++i) {
            const double x = x0 + i * len / n;
            c.Line({x, yc - 30}, {x, yc});
        }
    }
    c.SetPen(MakePen(colour, 1));
    c.Line({x0, yc - 30}, {x0, yc + 55});
    c.Line({x1, yc - 30}, {x1, yc + 55});

    c.Ellipse({cx, yc}, 150, 150);
    switch (compasstype) {
    case 2:
        c.Line({cx, yc + 150}, {cx, yc - 150});
        c.Line({cx + 50, yc}, {cx, yc - 150});
        c.Line({cx - 50, yc}, {cx, yc - 150});
        break;
    case 3: {
        // Both halves of the needle at whole pixels, as on the window.
        auto px = [&a](double v) { return std::round(v / a.tpp) * a.tpp; };
        const CanvasPoint left[] = {
            {px(cx), px(yc - 150)}, {px(cx), px(yc + 100)}, {px(cx - 80), px(yc + 150)}};
        const CanvasPoint right[] = {
            {px(cx), px(yc - 150)}, {px(cx), px(yc + 100)}, {px(cx + 80), px(yc + 150)}};
        Fill f;
        f.solid = true;
        f.colour = colour;
        c.SetFill(f);
        // The left half is drawn while the solid fill is set and the right half after it is
        // cleared, which makes one dark and one open half.
        c.Polygon(left);
        c.SetFill(Fill{});
        c.Polygon(right);
        break;
    }
    default:
        c.Line({cx, yc}, {cx, yc - 150});
        Dot(c, {cx, yc - 150}, colour, 3, a.tpp);
        break;
    }
}

} // namespace vl
