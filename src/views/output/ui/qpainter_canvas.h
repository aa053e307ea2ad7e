#pragma once
// The QPainter target of the Canvas: the screen (a window's back-buffer image), the printer and
// bitmap export. Canvas units are mapped to the painter's device by a DeviceTransform
// (views/output/page_mapping.h); lines are drawn without anti-aliasing, as on the window's pixels.

#include <QPainter>
#include <QFontMetricsF>
#include <QImage>
#include <QPolygonF>
#include <QStaticText>
#include <cstdint>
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
        ForgetPainterState(); // the caller may change the painter's pen, brush or mode
        return painter_;
    }
    // Draws what is batched (consecutive lines and small station marks of one pen).
    void Flush();
    const DeviceTransform& transform() const { return t_; }

  private:
    // Inline: every wall edge maps two points.
    QPointF Map(CanvasPoint p) const {
        const CanvasPoint d = t_.Apply(p);
        return {d.x, d.y};
    }
    void ApplyFont(const Font& font);
    void ApplyPenForLines();
    void ApplyPenAndBrushForShapes();
    void ForgetPainterState();
    void SetQtPen(int id, const QPen& pen);
    void SetQtBrush(int kind, Rgb colour);
    void SetQtComposition(QPainter::CompositionMode mode);
    const QPolygonF& MapAll(std::span<const CanvasPoint> points);

    QPainter& painter_;
    DeviceTransform t_;
    Pen pen_;
    Fill fill_;
    Font font_;
    // What the painter holds, so that a pen, brush or mode the painter already has is not set
    // again: pens and brushes are built once per style, and setting them costs the raster engine a
    // full pen update even for an equal one built anew.
    struct PenEntry {
        Pen pen;
        QPen qpen;
    };
    std::vector<PenEntry> pens_;
    int painterPen_ = -1;       // index into pens_, kTextPen, or -1 when unknown
    Rgb textColour_;
    QPen textPen_;
    bool textPenBuilt_ = false;
    int painterBrush_ = -1;     // 0 none, 1 solid, 2 cross-hatch, -1 unknown
    Rgb brushColour_;
    QBrush solidBrush_, hatchBrush_;
    Rgb solidColour_, hatchColour_;
    int painterComposition_ = -1;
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
    static constexpr std::size_t kLineBatch = 65536;
    // Outline edges already in the batch of lines. Neighbouring wall faces share edges (each of
    // the profile's four faces shares two); such an edge is the same pixels in the same colour
    // (a thin line's pixels do not depend on its direction), so it is drawn once. A small
    // direct-mapped table: an edge it has lost is merely drawn twice.
    struct EdgeSlot {
        QPointF a, b;
        std::uint32_t batch = 0;
    };
    static constexpr int kEdgeSlotBits = 8;
    std::vector<EdgeSlot> edges_;
    std::uint32_t batch_ = 1;
    bool EdgeInBatch(QPointF a, QPointF b);
    // Keyed by colour and diameter: a layer that colours every mark by a value (the point overlay)
    // needs hundreds of them in one repaint.
    std::unordered_map<quint64, QImage> stamps_;
    const QImage& StampFor(QColor colour, int diameter);
};

} // namespace vl
