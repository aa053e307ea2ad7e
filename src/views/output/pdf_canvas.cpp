/*
 * Writes drawing calls as PDF content operators, gathered as text in piece_. The element set by
 * BeginElement selects the form of lines, polygons and point marks, while pen, fill and font
 * supply colours and sizes. Coordinates pass through map_ and are then flipped, because PDF counts
 * y upwards from the lower edge. Each shape writes its colour, width and dash before its path, so
 * it does not rely on what an earlier shape left behind.
 */
#include "views/output/pdf_canvas.h"

#include <array>
#include <cmath>

#include "core/text/codepage.h"
#include "core/text/number.h"
#include "views/output/grid_marks.h"
#include "views/output/pdf_furniture.h"

namespace vl {

namespace {

constexpr std::string_view kEol = "\r\n";

// "0.00" .. "1.00" for the channel values 0..255, made once.
const std::array<std::string, 256>& Components() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = text::FixedNumber(i / 255.0, 2);
        return t;
    }();
    return table;
}

int Channel(int v) {
    // Keeps the value a valid index into the table: -3 becomes 0 and 300 becomes 255.
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

} // namespace

// The operator decides the use: "RG" sets the stroke colour, "rg" the fill colour. Grey 125 with
// "RG" gives "0.49 0.49 0.49 RG".
void AppendPdfColour(std::string& out, Rgb c, std::string_view op) {
    const auto& t = Components();
    out += t[static_cast<std::size_t>(Channel(c.r))];
    out += ' ';
    out += t[static_cast<std::size_t>(Channel(c.g))];
    out += ' ';
    out += t[static_cast<std::size_t>(Channel(c.b))];
    out += ' ';
    out += op;
    out += kEol;
}

std::string PdfStringText(std::string_view utf8) {
    const std::string bytes = text::Utf8ToCp1250(utf8);
    std::string out;
    out.reserve(bytes.size() + 4);
    for (char ch : bytes) {
        // Brackets delimit a PDF string and the backslash escapes, so each gets a backslash in
        // front. This runs on the converted bytes, after the change of code page.
        if (ch == '\\' || ch == '(' || ch == ')') out += '\\';
        out += ch;
    }
    return out;
}

void AppendPdfLine(std::string& out, std::string_view line) {
    out += line;
    out += kEol;
}

PdfCanvas::PdfCanvas(files::ByteSink& out, const DeviceTransform& toPoints, double pageHeight, PdfWallOptions walls,
                     PdfViewForms forms)
    : PieceCanvas(out, toPoints), pageHeight_(pageHeight), walls_(walls), forms_(forms) {}

PdfCanvas::~PdfCanvas() {
    Flush();
}

void PdfCanvas::BeginElement(CanvasElement e) {
    // Commit comes before the change, so that the output of two elements does not share a piece.
    Commit();
    element_ = e;
}

void PdfCanvas::Number(double v) {
    // A number that cannot be written only marks the piece; the calls go on appending to it.
    if (!text::AppendPdfNumber(piece_, v)) pieceOk_ = false;
}

void PdfCanvas::Point(CanvasPoint p, bool roundToTwips) {
    // Rounds in screen twips, before the mapping, so corners snap to the screen's grid and not to
    // the page's.
    if (roundToTwips) p = {std::nearbyint(p.x), std::nearbyint(p.y)};
    const CanvasPoint q = map_.Apply(p);
    Number(q.x);
    piece_ += ' ';
    // On an 842 point page a mapped y of 100 becomes 742.
    Number(pageHeight_ - q.y);
}

void PdfCanvas::Path(std::span<const CanvasPoint> points, bool roundToTwips) {
    // The first point moves and the others draw lines; nothing is closed here, so the caller
    // chooses the operator that ends the path.
    for (std::size_t i = 0; i < points.size(); ++i) {
        Point(points[i], roundToTwips);
        piece_ += i == 0 ? " m" : " l";
        piece_ += kEol;
    }
}

void PdfCanvas::Line(CanvasPoint a, CanvasPoint b) {
    const CanvasPoint ends[] = {a, b};
    AppendPdfColour(piece_, pen_.colour, "RG");
    // Misclosure links have a fixed width and are the only lines that can come out dotted; other
    // lines are solid whatever the pen's style.
    if (element_ == CanvasElement::MisclosureLink) {
        AppendPdfLine(piece_, "0.216 w");
        // Both spellings mean one point on and five off; they differ only in a space.
        const std::string_view dotted = forms_.spacedLinkDash ? "[ 1 5 ] 0 d" : "[ 1 5] 0 d";
        AppendPdfLine(piece_, pen_.style == LineStyle::Dot ? dotted : "[ ] 0 d");
    } else {
        Number(pen_.width * map_.penScale);
        AppendPdfLine(piece_, " w");
        AppendPdfLine(piece_, "[ ] 0 d");
    }
    Path(ends, false);
    AppendPdfLine(piece_, "s");
}

void PdfCanvas::Polyline(std::span<const CanvasPoint> points) {
    if (points.empty()) return;
    AppendPdfColour(piece_, pen_.colour, "RG");
    Number(pen_.width * map_.penScale);
    AppendPdfLine(piece_, " w");
    AppendPdfLine(piece_, "[ ] 0 d");
    Path(points, false);
    // "S" strokes the path as it is, where "s" would first join the last point to the first.
    AppendPdfLine(piece_, "S");
}

// The state a filled shape starts with: no stroke, the dash and the join line, which some forms
// set twice.
void PdfCanvas::FillState(std::string_view dash, bool joinTwice) {
    AppendPdfLine(piece_, "0.000 0.000 0.000 RG");
    AppendPdfLine(piece_, "0.000 w");
    AppendPdfLine(piece_, dash);
    JoinLine(joinTwice);
}

// The state an outline of a filled shape starts with: its colour, 0.216 points, the dash and the
// join line.
void PdfCanvas::OutlineState(Rgb colour, std::string_view dash, bool joinTwice) {
    AppendPdfColour(piece_, colour, "RG");
    AppendPdfLine(piece_, "0.216 w");
    AppendPdfLine(piece_, dash);
    JoinLine(joinTwice);
}

void PdfCanvas::JoinLine(bool twice) {
    AppendPdfLine(piece_, "0 j");
    // Setting the same join again changes nothing in the drawing, only the text of the file.
    if (twice) AppendPdfLine(piece_, "0 j");
}

// The corners and the first corner once more.
void PdfCanvas::ClosedPath(std::span<const CanvasPoint> points, bool roundToTwips) {
    // Needs at least one point, since front() is read below; Polygon turns empty input away before
    // any shape gets here.
    Path(points, roundToTwips);
    Point(points.front(), roundToTwips);
    piece_ += " l";
    piece_ += kEol;
}

// A wall polygon: filled (and then optionally outlined) or only stroked, by the passage-model
// options; the path returns explicitly to its first corner.
void PdfCanvas::WallPolygon(std::span<const CanvasPoint> points) {
    const std::string_view dash = walls_.dashed ? "[ 4 6] 0 d" : "[ ] 0 d";
    if (walls_.filled) {
        FillState(dash, forms_.joinLineTwice);
        // Without a solid fill the walls are filled in the pen's colour.
        AppendPdfColour(piece_, fill_.solid ? fill_.colour : pen_.colour, "rg");
        ClosedPath(points, walls_.roundToTwips);
        AppendPdfLine(piece_, "h");
        AppendPdfLine(piece_, "f*");
        // Painting uses up the path, so the outline has to write the corners a second time, with
        // the same rounding to lie exactly on the fill.
        if (walls_.outline) {
            OutlineState(walls_.outlineColour, dash, forms_.joinLineTwice);
            ClosedPath(points, walls_.roundToTwips);
            AppendPdfLine(piece_, "S");
        }
        return;
    }
    AppendPdfColour(piece_, pen_.colour, "RG");
    AppendPdfLine(piece_, "0.216 w");
    AppendPdfLine(piece_, dash);
    ClosedPath(points, walls_.roundToTwips);
    AppendPdfLine(piece_, "s");
}

// A hall: filled or only stroked like the walls, dashed by the passage model's line style; the
// points come closed (the first repeated) and the join line is set twice in every view.
void PdfCanvas::HallPolygon(std::span<const CanvasPoint> points) {
    const std::string_view dash = walls_.dashed ? "[ 4 6] 0 d" : "[ ] 0 d";
    // Unlike the walls, a hall is filled by the fill's own state and not by walls_.filled. It also
    // gets no outline and no rounding.
    if (fill_.solid) {
        FillState(dash, true);
        AppendPdfColour(piece_, fill_.colour, "rg");
        Path(points, false);
        AppendPdfLine(piece_, "h");
        AppendPdfLine(piece_, "f*");
        return;
    }
    AppendPdfColour(piece_, pen_.colour, "RG");
    AppendPdfLine(piece_, "0.216 w");
    AppendPdfLine(piece_, dash);
    Path(points, false);
    AppendPdfLine(piece_, "s");
}

// A face of the surface grid or of the ground: filled by the even-odd rule, then outlined in the
// pen's colour (which also covers the seams between neighbouring faces); both paths end on the
// first point, a grid face's by repeating its first corner, a ground face's points come so.
void PdfCanvas::FacePolygon(std::span<const CanvasPoint> points, bool repeatFirst) {
    // Fill and outline each need the whole path, and sharing one builder keeps their corners
    // identical.
    auto path = [&] {
        if (repeatFirst)
            ClosedPath(points, false);
        else
            Path(points, false);
    };
    FillState("[ ] 0 d", true);
    AppendPdfColour(piece_, fill_.colour, "rg");
    path();
    AppendPdfLine(piece_, "h");
    AppendPdfLine(piece_, "f*");
    OutlineState(pen_.colour, "[ ] 0 d", true);
    path();
    AppendPdfLine(piece_, "S");
}

void PdfCanvas::Polygon(std::span<const CanvasPoint> points) {
    if (points.empty()) return;
    // The special elements return early; what follows is the plain form for every other kind.
    if (element_ == CanvasElement::Passage) {
        WallPolygon(points);
        return;
    }
    if (element_ == CanvasElement::Hall) {
        HallPolygon(points);
        return;
    }
    if (element_ == CanvasElement::GridFace || element_ == CanvasElement::GroundFace) {
        FacePolygon(points, element_ == CanvasElement::GridFace);
        return;
    }
    // A solid fill wins: the shape is then painted without an outline, even when the pen has a
    // style.
    if (fill_.solid) {
        FillState("[ ] 0 d", false);
        AppendPdfColour(piece_, fill_.colour, "rg");
        Path(points, false);
        AppendPdfLine(piece_, "h");
        AppendPdfLine(piece_, "f*");
        return;
    }
    // Neither fill nor pen means there is nothing to write.
    if (pen_.style == LineStyle::None) return;
    AppendPdfColour(piece_, pen_.colour, "RG");
    AppendPdfLine(piece_, "0.216 w");
    AppendPdfLine(piece_, "[ ] 0 d");
    Path(points, false);
    AppendPdfLine(piece_, "s");
}

void PdfCanvas::Ellipse(CanvasPoint centre, double rx, double /*ry*/) {
    const CanvasPoint c = map_.Apply(centre);
    const double x = c.x, y = pageHeight_ - c.y;
    // The mark is a circle: the radius is rx at the horizontal scale and ry is not used. The
    // control points lie half a radius along the tangents.
    const double r = rx * std::fabs(map_.sx), k = r / 2;
    AppendPdfLine(piece_, "0.000 0.000 0.000 RG");
    AppendPdfLine(piece_, "0.000 w");
    AppendPdfLine(piece_, "[ ] 0 d");
    if ((element_ == CanvasElement::FromStation && forms_.fromStationMark) || element_ == CanvasElement::OverlayPoint)
        AppendPdfLine(piece_, "1. 0. 0. rg");
    AppendPdfColour(piece_, fill_.solid ? fill_.colour : pen_.colour, "rg");
    auto pt = [&](double px, double py) {
        Number(px);
        piece_ += ' ';
        Number(py);
    };
    pt(x, y + r);
    AppendPdfLine(piece_, " m");
    // Four curves run from the top by way of the right, the bottom and the left back to the top,
    // each row holding two control points and the end point. With k at r / 2 the middle of an arc
    // lies about 0.97 r from the centre, slightly inside a true circle.
    const double arcs[4][6] = {
        {x + k, y + r, x + r, y + k, x + r, y},
        {x + r, y - k, x + k, y - r, x, y - r},
        {x - k, y - r, x - r, y - k, x - r, y},
        {x - r, y + k, x - k, y + r, x, y + r},
    };
    for (const auto& a : arcs) {
        pt(a[0], a[1]);
        piece_ += ' ';
        pt(a[2], a[3]);
        piece_ += ' ';
        pt(a[4], a[5]);
        AppendPdfLine(piece_, " c");
    }
    AppendPdfLine(piece_, "h");
    AppendPdfLine(piece_, "f*");
}

void PdfCanvas::Text(CanvasPoint at, std::string_view utf8) {
    AppendPdfLine(piece_, "BT");
    // The first four numbers leave the text unscaled and upright; the point that follows places
    // it.
    piece_ += "1.000 0.000 0.000 1.000 ";
    Point(at);
    AppendPdfLine(piece_, " Tm");
    piece_ += "/F1 ";
    // The font size is written as it stands, without the map's scale, so text does not grow with
    // the zoom.
    Number(font_.size);
    AppendPdfLine(piece_, " Tf");
    AppendPdfColour(piece_, font_.colour, "rg");
    piece_ += '(';
    piece_ += PdfStringText(utf8);
    AppendPdfLine(piece_, ")Tj");
    AppendPdfLine(piece_, "ET");
}

bool PdfCanvas::PageGridMarks(PageGridMark kind, const PageSetup& setup, const GridFrame& frame) {
    // Nothing is written for the mesh, yet it counts as handled; returning false would make
    // DrawPageGridMarks draw it as lines.
    if (kind == PageGridMark::Mesh) return true;
    Commit();
    // 5 mm at 1190/420 points per millimetre is about 14.17 points.
    const double arm = kCrossArmMm * kPdfGridPointsPerMm;
    // Each arm: the colour, "0.12 w", "[ ] 0 d", its two ends, "s".
    auto stroke = [&](double x1, double y1, double x2, double y2) {
        AppendPdfColour(piece_, kCrossColour, "RG");
        AppendPdfLine(piece_, "0.12 w");
        AppendPdfLine(piece_, "[ ] 0 d");
        Number(x1);
        piece_ += ' ';
        Number(y1);
        AppendPdfLine(piece_, " m");
        Number(x2);
        piece_ += ' ';
        Number(y2);
        AppendPdfLine(piece_, " l");
        AppendPdfLine(piece_, "s");
    };
    // The centres are already points from the lower-left corner, so neither map_ nor the flip of y
    // is applied to them.
    for (const CanvasPoint& c : PdfCrossCentres(setup, frame, pageHeight_)) {
        stroke(c.x - arm, c.y, c.x + arm, c.y);
        stroke(c.x, c.y - arm, c.x, c.y + arm);
        // Commits after both arms, so that a piece holds one whole cross.
        Commit();
    }
    return true;
}

} // namespace vl
