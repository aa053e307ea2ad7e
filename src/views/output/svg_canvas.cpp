/*
 * Writes drawing calls as SVG elements, building their text in piece_ after mapping points through
 * map_. BeginElement closes the piece before it and sets element_, which then decides how lines,
 * polygons and ellipses are written: fixed widths, a shared walls group, outlined faces or plain
 * shapes. A number that is not finite marks the piece as bad through pieceOk_. Flush, also run by
 * the destructor, ends the last piece and passes the buffer on.
 */
#include "views/output/svg_canvas.h"

#include <cmath>

#include "core/text/letters.h"
#include "core/text/number.h"
#include "core/text/xml_text.h"

namespace vl {

namespace {

constexpr std::string_view kEol = "\r\n";

// Clamps to what rgb() takes: -5 gives 0 and 300 gives 255.
int Channel(int v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

} // namespace

void AppendSvgColour(std::string& out, Rgb c) {
    out += "rgb(";
    out += text::IntText(Channel(c.r));
    out += ',';
    out += text::IntText(Channel(c.g));
    out += ',';
    out += text::IntText(Channel(c.b));
    out += ')';
}

std::string SvgText(std::string_view utf8) {
    return text::EscapeXmlText(text::StripDiacritics(utf8));
}

SvgCanvas::SvgCanvas(files::ByteSink& out, const DeviceTransform& toMm) : PieceCanvas(out, toMm) {}

SvgCanvas::~SvgCanvas() {
    // Closes a walls group left open, so the output stays well formed without an explicit Flush;
    // the sink must still be alive here.
    Flush();
}

void SvgCanvas::Flush() {
    // Leaves element_ at Other, so polygons drawn after a Flush are not walls until the next
    // BeginElement.
    BeginElement(CanvasElement::Other);
    FlushAll();
}

void SvgCanvas::BeginElement(CanvasElement e) {
    // The closing tag must join piece_ before Commit, so that a group's start, its polygons and
    // its end stay in one piece. The drawing methods here do not commit, so one bad corner marks
    // the whole group.
    if (groupOpen_) {
        piece_ += "</g>";
        piece_ += kEol;
        groupOpen_ = false;
    }
    Commit();
    element_ = e;
}

void SvgCanvas::Number(double v) {
    if (!std::isfinite(v)) pieceOk_ = false;
    piece_ += text::PlainNumber(v);
}

void SvgCanvas::Attr(std::string_view name, double v) {
    piece_ += ' ';
    piece_ += name;
    piece_ += "='";
    Number(v);
    piece_ += '\'';
}

void SvgCanvas::Point(CanvasPoint p, bool roundToTwips) {
    // Rounds in canvas units, before the mapping: 10.4 becomes 10 and only then millimetres.
    // Rounding afterwards would snap to whole millimetres.
    if (roundToTwips) p = {std::nearbyint(p.x), std::nearbyint(p.y)};
    const CanvasPoint q = map_.Apply(p);
    Number(q.x);
    piece_ += ',';
    Number(q.y);
}

// A line; the surface grid's mesh and the ground line have their fixed widths, the mesh no fill.
void SvgCanvas::Line(CanvasPoint a, CanvasPoint b) {
    const CanvasPoint p = map_.Apply(a), q = map_.Apply(b);
    const bool mesh = element_ == CanvasElement::GridMesh;
    piece_ += "<line stroke='";
    AppendSvgColour(piece_, pen_.colour);
    piece_ += "' stroke-width='";
    // Each branch writes the quote that closes stroke-width. The two fixed widths are already
    // millimetres; the pen's own width needs penScale.
    if (mesh) {
        piece_ += "0.2'";
    } else if (element_ == CanvasElement::GroundLine) {
        piece_ += "0.5' fill='none'";
    } else {
        Number(pen_.width * map_.penScale);
        piece_ += "' fill='none'";
    }
    Attr("x1", p.x);
    Attr("y1", p.y);
    Attr("x2", q.x);
    Attr("y2", q.y);
    piece_ += mesh ? " />" : "/>";
    piece_ += kEol;
}

void SvgCanvas::Polyline(std::span<const CanvasPoint> points) {
    if (points.empty()) return;
    piece_ += "<polyline stroke='";
    AppendSvgColour(piece_, pen_.colour);
    piece_ += "' stroke-width='";
    Number(pen_.width * map_.penScale);
    piece_ += "' fill='none' points='";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i) piece_ += ' ';
        Point(points[i]);
    }
    piece_ += "'/>";
    piece_ += kEol;
}

void SvgCanvas::Polygon(std::span<const CanvasPoint> points) {
    if (points.empty()) return;
    // Tested before the walls group, so a face never opens one.
    if (element_ == CanvasElement::GridFace || element_ == CanvasElement::GroundFace) {
        FacePolygon(points);
        return;
    }
    const bool wall = element_ == CanvasElement::Passage;
    // Opened by the first wall polygon after BeginElement, with the pen and fill of that moment; a
    // style set between later walls of the same group does not show.
    if (wall && !groupOpen_) {
        // The shot's walls group: stroke in the pen's colour, fill in the fill colour or none.
        piece_ += "<g style='stroke:";
        AppendSvgColour(piece_, pen_.colour);
        piece_ += "; stroke-width:0.3; fill:";
        if (fill_.solid)
            AppendSvgColour(piece_, fill_.colour);
        else
            piece_ += "none";
        piece_ += ";'>";
        piece_ += kEol;
        groupOpen_ = true;
    }
    piece_ += "<polygon ";
    if (!wall) {
        piece_ += "fill='";
        // A cross-hatched fill comes out as its plain colour; with neither solid nor hatch the
        // polygon is filled in the pen's colour.
        AppendSvgColour(piece_, fill_.solid || fill_.crossHatch ? fill_.colour : pen_.colour);
        piece_ += "' ";
    }
    piece_ += "points='";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i) piece_ += ' ';
        Point(points[i], wall);
    }
    piece_ += "'/>";
    piece_ += kEol;
}

// A face of the surface grid or of the ground: filled, and outlined in the pen's colour, one
// element; the points as they come.
void SvgCanvas::FacePolygon(std::span<const CanvasPoint> points) {
    piece_ += "<polygon fill='";
    AppendSvgColour(piece_, fill_.colour);
    piece_ += "' stroke='";
    AppendSvgColour(piece_, pen_.colour);
    piece_ += "' stroke-width='0.1' points='";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i) piece_ += ' ';
        Point(points[i]);
    }
    piece_ += "'/>";
    piece_ += kEol;
}

void SvgCanvas::Ellipse(CanvasPoint centre, double rx, double /*ry*/) {
    const CanvasPoint c = map_.Apply(centre);
    if (element_ == CanvasElement::OverlayPoint) {
        // Only the x scale counts, as the element is a circle and ry is ignored. The absolute
        // value keeps the radius positive on a mirrored axis: rx 50 with sx -0.02 gives 1.
        OverlayCircle(c, rx * std::fabs(map_.sx));
        return;
    }
    piece_ += "<circle";
    Attr("r", rx * std::fabs(map_.sx));
    piece_ += " fill='";
    AppendSvgColour(piece_, fill_.solid ? fill_.colour : pen_.colour);
    piece_ += '\'';
    Attr("cx", c.x);
    Attr("cy", c.y);
    piece_ += "/>";
    piece_ += kEol;
}

// An overlay point's symbol: its fill before its radius, no stroke.
void SvgCanvas::OverlayCircle(CanvasPoint c, double r) {
    piece_ += "<circle fill='";
    AppendSvgColour(piece_, fill_.colour);
    piece_ += '\'';
    Attr("r", r);
    Attr("cx", c.x);
    Attr("cy", c.y);
    piece_ += "/>";
    piece_ += kEol;
}

void SvgCanvas::Text(CanvasPoint at, std::string_view utf8) {
    const CanvasPoint p = map_.Apply(at);
    piece_ += "<text";
    // Written as it is, not through map_: only the position is mapped.
    Attr("font-size", font_.size);
    piece_ += " fill='";
    AppendSvgColour(piece_, font_.colour);
    piece_ += '\'';
    Attr("x", p.x);
    Attr("y", p.y);
    piece_ += '>';
    piece_ += SvgText(utf8);
    piece_ += "</text>";
    piece_ += kEol;
}

} // namespace vl
