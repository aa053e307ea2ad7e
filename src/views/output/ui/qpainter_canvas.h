#pragma once
// The QPainter target of the Canvas: the screen (a window's back-buffer image), the printer and
// bitmap export. Canvas units are mapped to the painter's device by a DeviceTransform
// (views/output/page_mapping.h); lines are drawn without anti-aliasing, as on the window's pixels.

#include <QPainter>
#include <QFontMetricsF>
#include <QImage>
#include <QPolygonF>
#include <QStaticText>
#include <unordered_map>
#include <vector>

#include "views/output/canvas.h"
#include "views/output/page_mapping.h"

namespace vl {

// Laid-out label texts kept between repaints: a window that repaints the same labels again and
// again lays each one out once per font. Clear it when the texts may have changed for good.
class TextLayoutCache {
  public:
    const QStaticText& Get(const QFont& font, const QString& fontKey, const QString& text);
    void Clear() { byFont_.clear(); }
    std::size_t Size() const {
        std::size_t n = 0;
        for (const auto& [key, texts] : byFont_) n += texts.size();
        return n;
    }

  private:
    std::unordered_map<QString, std::unordered_map<QString, QStaticText>> byFont_;
};

QColor ToQColor(Rgb c);
Qt::PenStyle ToQtPenStyle(LineStyle style);

class QPainterCanvas : public Canvas {
  public:
    QPainterCanvas(QPainter& painter, const DeviceTransform& transform, TextLayoutCache* texts = nullptr);
    ~QPainterCanvas() override;

    void SetPen(const Pen& pen) override;
    void SetFill(const Fill& fill) override;
    void SetFont(const Font& font) override;
    void Line(CanvasPoint a, CanvasPoint b) override;
    void Polyline(std::span<const CanvasPoint> points) override;
    void Polygon(std::span<const CanvasPoint> points) override;
    void Ellipse(CanvasPoint centre, double rx, double ry) override;
    void Text(CanvasPoint topLeft, std::string_view utf8) override;
    void Image(const RasterImage& image, CanvasPoint topLeft, CanvasPoint bottomRight) override;
    void ImagePart(const RasterImage& image, PictureRect source, CanvasPoint topLeft, CanvasPoint bottomRight) override;

    // The painter, with every batched primitive drawn.
    QPainter& painter() {
        Flush();
        return painter_;
    }
    // Draws what is batched (consecutive lines and small station marks of one pen).
    void Flush();
    const DeviceTransform& transform() const { return t_; }

  private:
    QPointF Map(CanvasPoint p) const;
    void ApplyFont(const Font& font);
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
    QFontMetricsF metrics_{QFont()};
    TextLayoutCache* texts_ = nullptr;
    QFont qfont_;
    QString fontKey_;
    // Batches: consecutive lines of one pen go to the device in one call; small round marks on a
    // picture are stamped from a cached image.
    std::vector<QLineF> lines_;
    // Keyed by colour and diameter: a layer that colours every mark by a value (the point overlay)
    // needs hundreds of them in one repaint.
    std::unordered_map<quint64, QImage> stamps_;
    const QImage& StampFor(QColor colour, int diameter);
};

} // namespace vl
