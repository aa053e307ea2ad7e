#pragma once
// A canvas that keeps every call with the drawing state in force, for tests and for output that
// must be looked at before it is committed (a print that may spill over its page is recorded, asked
// about, then replayed or dropped).

#include <string>
#include <vector>

#include "views/output/canvas.h"

namespace vl {

struct CanvasOp {
    enum class Kind { Line, Polyline, Polygon, Ellipse, Text, Image };
    Kind kind = Kind::Line;
    std::vector<CanvasPoint> points; // Line: 2; Ellipse: centre; Text: top-left; Image: 2 corners
    double rx = 0, ry = 0;           // Ellipse radii
    std::string text;                // Text
    const RasterImage* image = nullptr; // Image (the caller keeps the picture alive)
    bool part = false;                  // Image drawn by ImagePart, from `source`
    PictureRect source;
    Pen pen;
    Fill fill;
    Font font;
};

class RecordingCanvas : public Canvas {
  public:
    void SetPen(const Pen& pen) override { pen_ = pen; }
    void SetFill(const Fill& fill) override { fill_ = fill; }
    void SetFont(const Font& font) override { font_ = font; }
    void Line(CanvasPoint a, CanvasPoint b) override;
    void Polyline(std::span<const CanvasPoint> points) override;
    void Polygon(std::span<const CanvasPoint> points) override;
    void Ellipse(CanvasPoint centre, double rx, double ry) override;
    void Text(CanvasPoint topLeft, std::string_view utf8) override;
    void Image(const RasterImage& image, CanvasPoint topLeft, CanvasPoint bottomRight) override;
    void ImagePart(const RasterImage& image, PictureRect source, CanvasPoint topLeft, CanvasPoint bottomRight) override;

    const std::vector<CanvasOp>& ops() const { return ops_; }
    void Clear() { ops_.clear(); }
    // Ops of one kind, in drawing order.
    std::vector<const CanvasOp*> OfKind(CanvasOp::Kind kind) const;
    // Draws every recorded op onto `target`, setting the state each op was drawn with.
    void Replay(Canvas& target) const;

  private:
    CanvasOp Start(CanvasOp::Kind kind) const;
    std::vector<CanvasOp> ops_;
    Pen pen_;
    Fill fill_;
    Font font_;
};

} // namespace vl
