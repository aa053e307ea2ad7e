#include "views/output/ui/qpainter_canvas.h"

#include <QFont>
#include <QImage>

namespace vl {

QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

Qt::PenStyle ToQtPenStyle(LineStyle style) {
    switch (style) {
    case LineStyle::Dash:
        return Qt::DashLine;
    case LineStyle::Dot:
        return Qt::DotLine;
    case LineStyle::DashDot:
        return Qt::DashDotLine;
    case LineStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case LineStyle::None:
        return Qt::NoPen;
    case LineStyle::Solid:
    case LineStyle::Inside:
        break;
    }
    return Qt::SolidLine;
}

QPainterCanvas::QPainterCanvas(QPainter& painter, const DeviceTransform& transform)
    : painter_(painter), t_(transform) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

QPointF QPainterCanvas::Map(CanvasPoint p) const {
    const CanvasPoint d = t_.Apply(p);
    return {d.x, d.y};
}

void QPainterCanvas::SetPen(const Pen& pen) {
    if (qtStateValid_ && pen == pen_) return;
    pen_ = pen;
    qtStateValid_ = false;
}

void QPainterCanvas::SetFill(const Fill& fill) {
    if (qtStateValid_ && fill == fill_) return;
    fill_ = fill;
    qtStateValid_ = false;
}

void QPainterCanvas::SetFont(const Font& font) {
    if (fontValid_ && font == font_) return;
    font_ = font;
    QFont f(QString::fromStdString(font.name));
    f.setPointSizeF(font.size > 0 ? font.size : 1);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    painter_.setFont(f);
    fontValid_ = true;
}

void QPainterCanvas::ApplyPenForLines() {
    if (qtStateValid_) return;
    QPen p(ToQColor(pen_.colour));
    const double w = pen_.width * t_.penScale;
    // A width of one screen pixel or less is the thinnest line the device draws.
    if (pen_.width <= 1 && t_.penScale <= 1) {
        p.setWidth(0);
        p.setCosmetic(true);
    } else {
        p.setWidthF(w > 0 ? w : 0);
    }
    p.setStyle(ToQtPenStyle(pen_.style));
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(p);
    if (fill_.solid)
        painter_.setBrush(QBrush(ToQColor(fill_.colour)));
    else
        painter_.setBrush(Qt::NoBrush);
    painter_.setCompositionMode(pen_.invert && painter_.device() && painter_.device()->devType() == QInternal::Image
                                    ? QPainter::RasterOp_NotDestination
                                    : QPainter::CompositionMode_SourceOver);
    qtStateValid_ = true;
}

void QPainterCanvas::ApplyPenAndBrushForShapes() {
    ApplyPenForLines();
}

const QPolygonF& QPainterCanvas::MapAll(std::span<const CanvasPoint> points) {
    scratch_.resize(static_cast<qsizetype>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) scratch_[static_cast<qsizetype>(i)] = Map(points[i]);
    return scratch_;
}

void QPainterCanvas::Line(CanvasPoint a, CanvasPoint b) {
    ApplyPenForLines();
    painter_.drawLine(Map(a), Map(b));
}

void QPainterCanvas::Polyline(std::span<const CanvasPoint> points) {
    if (points.empty()) return;
    ApplyPenForLines();
    painter_.drawPolyline(MapAll(points));
}

void QPainterCanvas::Polygon(std::span<const CanvasPoint> points) {
    if (points.empty()) return;
    ApplyPenAndBrushForShapes();
    painter_.drawPolygon(MapAll(points), Qt::OddEvenFill);
}

void QPainterCanvas::Ellipse(CanvasPoint centre, double rx, double ry) {
    ApplyPenAndBrushForShapes();
    painter_.drawEllipse(Map(centre), rx * t_.sx, ry * t_.sy);
}

void QPainterCanvas::Text(CanvasPoint topLeft, std::string_view utf8) {
    if (!fontValid_) SetFont(font_);
    // Text keeps its own colour and ignores the pen's style and raster mode.
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setPen(ToQColor(font_.colour));
    qtStateValid_ = false;
    const QPointF p = Map(topLeft);
    painter_.drawText(QRectF(p, QSizeF(1e6, 1e6)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void QPainterCanvas::Image(const RasterImage& image, CanvasPoint topLeft, CanvasPoint bottomRight) {
    if (image.width <= 0 || image.height <= 0 ||
        image.argb.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return;
    QImage img(reinterpret_cast<const uchar*>(image.argb.data()), image.width, image.height,
               image.width * 4, QImage::Format_ARGB32);
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.drawImage(QRectF(Map(topLeft), Map(bottomRight)), img);
    painter_.restore();
}

} // namespace vl
