#pragma once
// The QPainter target of the Canvas: the screen (a window's back-buffer image), the printer and
// bitmap export. Canvas units are mapped to the painter's device by a DeviceTransform
// (views/output/page_mapping.h); lines are drawn without anti-aliasing, as on the window's pixels.

#include <QPainter>
#include <QPolygonF>

#include "views/output/canvas.h"
#include "views/output/page_mapping.h"

namespace vl {

QColor ToQColor(Rgb c);
Qt::PenStyle ToQtPenStyle(LineStyle style);

class QPainterCanvas : public Canvas {
  public:
    QPainterCanvas(QPainter& painter, const DeviceTransform& transform);

    void SetPen(const Pen& pen) override;
    void SetFill(const Fill& fill) override;
    void SetFont(const Font& font) override;
    void Line(CanvasPoint a, CanvasPoint b) override;
    void Polyline(std::span<const CanvasPoint> points) override;
    void Polygon(std::span<const CanvasPoint> points) override;
    void Ellipse(CanvasPoint centre, double rx, double ry) override;
    void Text(CanvasPoint topLeft, std::string_view utf8) override;
    void Image(const RasterImage& image, CanvasPoint topLeft, CanvasPoint bottomRight) override;

    QPainter& painter() { return painter_; }
    const DeviceTransform& transform() const { return t_; }

  private:
    QPointF Map(CanvasPoint p) const;
    void ApplyPenForLines();
    void ApplyPenAndBrushForShapes();
    const QPolygonF& MapAll(std::span<const CanvasPoint> points);

    QPainter& painter_;
    DeviceTransform t_;
    Pen pen_;
    Fill fill_;
    Font font_;
    QPen qpen_;
    bool brushSolid_ = false;
    bool qtStateValid_ = false;
    bool fontValid_ = false;
    QPolygonF scratch_;
};

} // namespace vl
