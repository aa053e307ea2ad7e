#pragma once
// The SVG target of the views: a Canvas that writes the view SVG's elements, one per line, each
// line ending in CR LF, in page millimetres (origin at the sheet's top-left corner, y downwards).
// Walls of a shot go into one group that sets their stroke and fill; legs and misclosure links are
// lines, station dots circles, labels and names texts, halls filled polygons, the faces of the
// surface grid and of the ground filled and outlined polygons. Texts are written
// with plain letters and escaped. An element with a number that is not finite is left out and the
// canvas reports the page incomplete.

#include <string>
#include <string_view>

#include "views/output/element_canvas.h"

namespace vl {

// "rgb(R,G,B)".
void AppendSvgColour(std::string& out, Rgb c);
// A text for element content: plain letters, "&", "<" and ">" as entities.
std::string SvgText(std::string_view utf8);

class SvgCanvas : public PieceCanvas {
  public:
    // `toMm`: canvas units to page millimetres (PageMapping with PageUnit::PaperMm); its pen scale
    // turns pen widths into millimetres of stroke.
    SvgCanvas(files::ByteSink& out, const DeviceTransform& toMm);
    ~SvgCanvas() override;
    SvgCanvas(const SvgCanvas&) = delete;
    SvgCanvas& operator=(const SvgCanvas&) = delete;

    // Closes an open walls group and hands on everything buffered.
    void Flush();
    CanvasDevice Device() const override { return CanvasDevice::Svg; }

    void BeginElement(CanvasElement e) override;
    void Line(CanvasPoint a, CanvasPoint b) override;
    void Polyline(std::span<const CanvasPoint> points) override;
    // In a passage: a wall polygon of the shot's walls group, corners at whole twips; otherwise a
    // polygon filled in the fill colour.
    void Polygon(std::span<const CanvasPoint> points) override;
    void Ellipse(CanvasPoint centre, double rx, double ry) override;
    // Text with its baseline starting at the point; the font size is taken as page millimetres.
    void Text(CanvasPoint at, std::string_view utf8) override;
    // The SVG page carries no grid marks.
    bool PageGridMarks(PageGridMark, const PageSetup&, const GridFrame&) override { return true; }

  private:
    void Number(double v);
    void Point(CanvasPoint p, bool roundToTwips = false);
    void Attr(std::string_view name, double v);
    void OverlayCircle(CanvasPoint centre, double r);
    void FacePolygon(std::span<const CanvasPoint> points);

    bool groupOpen_ = false;
};

} // namespace vl
