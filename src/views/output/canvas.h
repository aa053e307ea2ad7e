#pragma once
// The one drawing surface of the views. A view's scene builder draws its styled primitives onto a
// Canvas; the targets (screen, printer and bitmap through QPainter, the PDF and SVG writers, the
// recording canvas of the tests) implement it. Coordinates are in the caller's canvas units (the
// views use screen twips); each target maps them to its device with a DeviceTransform
// (views/output/page_mapping.h), so one draw loop serves every target.

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

struct PageSetup;
struct GridFrame;

// The two kinds of page grid marks (views/output/grid_marks.h).
enum class PageGridMark { Mesh, Crosses };

// A colour as a target paints it (theme references already resolved; graphics/colour.h holds the
// packed form and its split).
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct CanvasPoint {
    double x = 0, y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

// The nearest whole number, halves to the even neighbour: std::nearbyint in the default rounding
// mode, without the library call that saves and restores the floating-point environment (the window
// snaps every point of every repaint to whole pixels). Adding and taking away 2^52 leaves a whole
// number rounded by the processor's own rounding.
constexpr double kAllWhole = 4503599627370496.0; // 2^52: from here on every double is whole
inline double NearestWhole(double v) {
    constexpr double k = kAllWhole;
    const double a = std::fabs(v);
    if (!(a < k)) return v; // whole already, or not a number
    return std::copysign((a + k) - k, v);
}

// Whether both coordinates of a point are finite. A drawing target draws no shape that has a point
// (in canvas units or mapped onto its device) that is not: a damaged coordinate must not reach a
// painter, and a file must never hold "inf" or "nan".
inline bool IsFinitePoint(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

// Line styles by their drawing-style numbers: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot,
// 5 no line, 6 solid inside the frame (drawn as solid).
enum class LineStyle : int {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    None = 5,
    Inside = 6
};
// Style number to line style; numbers outside 0..6 draw solid.
LineStyle LineStyleFromCode(int code);

struct Pen {
    Rgb colour;
    double width = 1; // device pixels of the screen; a target scales it by its pen scale; 0 = thinnest
    LineStyle style = LineStyle::Solid;
    bool invert = false; // lines invert what lies under them (the page frame's edges)
    bool operator==(const Pen&) const = default;
};

struct Fill {
    bool solid = false; // false: shapes are outlined only
    Rgb colour;
    bool crossHatch = false; // with solid false: a diagonal cross-hatch in the colour
    bool operator==(const Fill&) const = default;
};

struct Font {
    std::string name = "Arial";
    double size = 8.25; // points
    bool bold = false, italic = false, underline = false;
    Rgb colour;
    bool operator==(const Font&) const = default;
};

// A picture handed to a canvas: 0xAARRGGBB pixels, row by row from the top.
struct RasterImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

// A rectangle of a picture in its pixels: left and top edges inclusive, right and bottom exclusive;
// fractions allowed.
struct PictureRect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PictureRect&) const = default;
};

// What the next calls draw, for targets whose file format writes each kind of element in its own
// fixed form (the PDF and SVG writers); drawing targets ignore it.
enum class CanvasElement {
    Other,
    Passage,        // a wall polygon of a shot (join, outline or end section)
    Leg,            // the survey leg
    FromStation,    // the from-station's dot and its label
    ToStation,      // the to-station's dot and its label
    ObjectName,     // the object's name at its fixed station
    MisclosureLink, // a misclosure link
    Hall,           // a hall polygon
    OverlayPoint,   // a point of the point overlay: its symbol and its label
    GridMesh,       // a line of the surface grid's wire frame
    GridFace,       // a face of the surface grid: its corners, the first not repeated
    GroundLine,     // the extended profile's ground under a shot, or the selected shot's mark on it
    GroundFace,     // a ground face of the extended profile: its points, the last equal to the first
};

// The kind of device behind a canvas, for the layers whose look the page format decides (the
// surface grid's fixed greys and line widths): a drawing surface (window, printer, bitmap, tests),
// a PDF page or an SVG page.
enum class CanvasDevice { Drawing, Pdf, Svg };

class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual CanvasDevice Device() const { return CanvasDevice::Drawing; }

    // Marks the start of an element; it lasts until the next mark.
    virtual void BeginElement(CanvasElement) {}

    // Drawing state; it stays set until changed, like a device context's pen, brush and font.
    virtual void SetPen(const Pen& pen) = 0;
    virtual void SetFill(const Fill& fill) = 0;
    virtual void SetFont(const Font& font) = 0;

    virtual void Line(CanvasPoint a, CanvasPoint b) = 0;
    virtual void Polyline(std::span<const CanvasPoint> points) = 0;
    // Closed polygon, outlined with the pen and filled with the fill by the even-odd rule.
    virtual void Polygon(std::span<const CanvasPoint> points) = 0;
    // Polygons one after another, each drawn as Polygon draws it: polygon k runs from points[ends[k - 1]]
    // (from points[0] for the first) up to points[ends[k]]. A target may keep them as one shape (a
    // shot's passage walls are many small polygons).
    virtual void Polygons(std::span<const CanvasPoint> points, std::span<const std::size_t> ends) {
        std::size_t begin = 0;
        for (const std::size_t end : ends) {
            Polygon(points.subspan(begin, end - begin));
            begin = end;
        }
    }
    // Ellipse with its centre and radii in canvas units, outlined and filled like a polygon.
    virtual void Ellipse(CanvasPoint centre, double rx, double ry) = 0;
    // Text in the current font with the top-left corner of its first character cell at `topLeft`.
    virtual void Text(CanvasPoint topLeft, std::string_view utf8) = 0;
    // A picture stretched over the rectangle from `topLeft` to `bottomRight`.
    virtual void Image(const RasterImage& image, CanvasPoint topLeft, CanvasPoint bottomRight) = 0;
    // The `source` part of a picture stretched over the rectangle from `topLeft` to `bottomRight`,
    // opaque (the alpha byte is not read). Only the part is touched, so a large picture costs what
    // the rectangle shows. Targets without pictures (the PDF and SVG writers) draw nothing.
    virtual void ImagePart(const RasterImage& /*image*/, PictureRect /*source*/, CanvasPoint /*topLeft*/,
                           CanvasPoint /*bottomRight*/) {}

    // Draws a long loop of `count` steps as draw(canvas, begin, end) over consecutive stretches that
    // together cover 0..count. A target that can keep stretches apart (a window's banded picture)
    // may run them at once on several threads, each onto a canvas of its own that starts in this
    // canvas's drawing state, and keeps what they draw in their order, as if drawn one after the
    // other; `draw` must then only read what the stretches share and draw only onto the canvas it is
    // given. Other targets draw the whole loop onto themselves.
    using PartDraw = std::function<void(Canvas& canvas, std::size_t begin, std::size_t end)>;
    virtual void InParts(std::size_t count, const PartDraw& draw) { draw(*this, 0, count); }

    // Runs task(k) for k = 0..count-1: work for the picture that draws nothing (the profile's depth
    // order). A target with drawing threads may run the tasks at once, so each may write only what is
    // its own; the call returns when all have run.
    using Task = std::function<void(std::size_t k)>;
    virtual void Alongside(std::size_t count, const Task& task) {
        for (std::size_t k = 0; k < count; ++k) task(k);
    }

    // The page's grid marks where a page target has its own way with them (the PDF writes its
    // crosses in their own form and its mesh beneath everything itself, the SVG carries none): true
    // when the target has dealt with them, false when they are to be drawn as lines.
    virtual bool PageGridMarks(PageGridMark, const PageSetup&, const GridFrame&) { return false; }
};

// Draws nothing (a pass that only writes a page).
class NullCanvas : public Canvas {
  public:
    void SetPen(const Pen&) override {}
    void SetFill(const Fill&) override {}
    void SetFont(const Font&) override {}
    void Line(CanvasPoint, CanvasPoint) override {}
    void Polyline(std::span<const CanvasPoint>) override {}
    void Polygon(std::span<const CanvasPoint>) override {}
    void Ellipse(CanvasPoint, double, double) override {}
    void Text(CanvasPoint, std::string_view) override {}
    void Image(const RasterImage&, CanvasPoint, CanvasPoint) override {}
};

} // namespace vl
