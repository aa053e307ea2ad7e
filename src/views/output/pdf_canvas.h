#pragma once
// The PDF target of the views: a Canvas that writes the content-stream vocabulary of the view PDF,
// one operator per line, each line ending in CR LF. Every element kind has its fixed form (walls,
// legs, station dots with their labels, object names, misclosure links, halls, the faces of the
// surface grid and of the ground), chosen by the
// element marks the scene's draw loop gives (Canvas::BeginElement). Canvas units (screen twips) go
// to PDF points through the page mapping; the PDF's y axis runs upwards from the page's lower edge.
// Each element is assembled whole and handed on only when every number in it is finite; an element
// that cannot be placed is left out and the canvas reports the page incomplete.

#include <string>
#include <string_view>

#include "views/output/element_canvas.h"

namespace vl {

// Colour operands: each channel / 255 with two decimals ("0.78 0.78 0.78"), then " " + op + CR LF.
void AppendPdfColour(std::string& out, Rgb c, std::string_view op);
// A text as a PDF string operand without its parentheses: UTF-8 to Windows-1250 (the page font's
// encoding), "\" doubled, "(" and ")" escaped.
std::string PdfStringText(std::string_view utf8);
// Appends an operator line: the operands as they stand, one blank, the operator, CR LF.
void AppendPdfLine(std::string& out, std::string_view line);

// How wall polygons are painted (the passage-model options in force).
struct PdfWallOptions {
    bool filled = false;      // "Polni obrisi"
    bool outline = false;     // a filled polygon also gets an outline
    Rgb outlineColour{128, 128, 128};
    bool dashed = false;      // "Črtkana linija"
    bool roundToTwips = true; // wall corners are placed at whole twips (halves to even) before mapping
};

// Where the views' pieces differ in their bytes (the defaults are the plan's).
struct PdfViewForms {
    bool fromStationMark = true; // the from-station dot's piece holds "1. 0. 0. rg" before its colour
    bool spacedLinkDash = false; // a dotted misclosure link dashes "[ 1 5 ] 0 d" (else "[ 1 5] 0 d")
    bool joinLineTwice = false;  // a filled wall polygon sets "0 j" twice
};

class PdfCanvas : public PieceCanvas {
  public:
    // `toPoints`: canvas units to points from the page's top-left corner, y downwards (PageMapping
    // with PageUnit::PdfPoints); `pageHeight` in points.
    PdfCanvas(files::ByteSink& out, const DeviceTransform& toPoints, double pageHeight, PdfWallOptions walls,
              PdfViewForms forms = {});
    ~PdfCanvas() override;
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    // Hands on the element in progress and everything buffered.
    void Flush() { FlushAll(); }
    CanvasDevice Device() const override { return CanvasDevice::Pdf; }

    void BeginElement(CanvasElement e) override;
    void Line(CanvasPoint a, CanvasPoint b) override;
    void Polyline(std::span<const CanvasPoint> points) override;
    void Polygon(std::span<const CanvasPoint> points) override;
    // Station dots and other discs: four quarter arcs clockwise from the top, control points half
    // the radius from the arc ends; the radius is rx on the page.
    void Ellipse(CanvasPoint centre, double rx, double ry) override;
    // Text with its baseline starting at the point (the PDF text matrix), upright.
    void Text(CanvasPoint at, std::string_view utf8) override;
    // The crosses in their own form, one piece each, where the grid-marks builder puts them
    // (PdfCrossCentres); the mesh is the export's, written beneath everything, so none here.
    bool PageGridMarks(PageGridMark kind, const PageSetup& setup, const GridFrame& frame) override;
  private:
    void Point(CanvasPoint p, bool roundToTwips = false);
    void Number(double v);
    void Path(std::span<const CanvasPoint> points, bool roundToTwips);
    void ClosedPath(std::span<const CanvasPoint> points, bool roundToTwips);
    void FillState(std::string_view dash, bool joinTwice);
    void OutlineState(Rgb colour, std::string_view dash, bool joinTwice);
    void JoinLine(bool twice);
    void WallPolygon(std::span<const CanvasPoint> points);
    void HallPolygon(std::span<const CanvasPoint> points);
    void FacePolygon(std::span<const CanvasPoint> points, bool repeatFirst);

    double pageHeight_;
    PdfWallOptions walls_;
    PdfViewForms forms_;
};

} // namespace vl
