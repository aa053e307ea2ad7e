#pragma once
// A window's picture painted on all the drawing threads. The view draws onto a BandedCanvas as onto
// any canvas; the calls are kept in flat arrays (points, texts, styles as small numbers, and each
// shape's box on the picture), and Paint then draws them in horizontal bands of the picture side by
// side, each band with its own painter clipped to it, skipping the shapes whose box misses the band.
// Non-antialiased shapes, stamped marks, pictures and laid-out labels come out the same pixel for
// pixel however the picture is split; a thin line that crosses a band's edge is clipped there by the
// raster engine, which may step it differently by a pixel near that edge (the pixel test bounds it).

#include <QFont>
#include <QImage>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "views/output/canvas.h"
#include "views/output/page_mapping.h"
#include "views/output/ui/qpainter_canvas.h"

namespace vl {

class BandedCanvas : public Canvas {
  public:
    explicit BandedCanvas(const DeviceTransform& transform);

    void SetPen(const Pen& pen) override;
    void SetFill(const Fill& fill) override;
    void SetFont(const Font& font) override;
    void Line(CanvasPoint a, CanvasPoint b) override;
    void Polyline(std::span<const CanvasPoint> points) override;
    void Polygon(std::span<const CanvasPoint> points) override;
    void Ellipse(CanvasPoint centre, double rx, double ry) override;
    void Text(CanvasPoint topLeft, std::string_view utf8) override;
    // Pictures are kept by address: they must live until Paint.
    void Image(const RasterImage& image, CanvasPoint topLeft, CanvasPoint bottomRight) override;
    void ImagePart(const RasterImage& image, PictureRect source, CanvasPoint topLeft, CanvasPoint bottomRight) override;

    // Paints what was drawn onto `target` (no painter may be active on it) in `bands` horizontal bands
    // on the drawing threads (0: as many as suit them). `texts` holds the calling thread's label
    // layouts, as for a QPainterCanvas.
    void Paint(QImage& target, TextLayoutCache* texts, int bands = 0) const;

    // Forgets what was drawn, keeping the arrays' memory for the next picture (a window keeps one
    // BandedCanvas and starts each repaint with Reset). With a `target`, what is drawn is painted
    // onto it whenever the arrays reach their bound (some 32 MB), so that a picture of any number of
    // shapes (a surface grid of millions of faces) takes bounded memory; Paint onto the same target
    // then paints the rest. With `texts`, each label is laid out (or found) there as it is drawn:
    // its box is then its own, and the drawing threads find their copy by its number. `texts` must
    // be the one Paint is given, on the same thread.
    void Reset(const DeviceTransform& transform, QImage* target = nullptr, TextLayoutCache* texts = nullptr);

    // Shapes, labels and pictures drawn so far.
    std::size_t Size() const { return items_.size(); }
    const DeviceTransform& transform() const { return t_; }

  private:
    enum class Kind : std::uint8_t { Line, Polyline, Polygon, Ellipse, Text, Image, ImagePart };
    struct Item {
        Kind kind;
        std::int32_t pen, fill, font;
        std::uint32_t first, count; // points (or text bytes, or picture number) of the item
        float left, top, right, bottom; // box on the picture, pixels, with room for the pen
    };
    void Add(Kind kind, std::uint32_t first, std::uint32_t count, double margin);
    void AddBox(Kind kind, std::uint32_t first, std::uint32_t count, double left, double top, double right,
                double bottom);
    double PenMargin() const;
    std::size_t Bytes() const;
    // Paints what is kept onto the streaming target and forgets it, keeping the current styles.
    void Stream();
    void MaybeStream();
    bool NarrowWidePen(const Pen& pen) const;
    bool PaintWholeLine(QPainterCanvas& canvas, const Item& it, const Pen& pen, QSize picture) const;
    void PaintBand(QImage& target, const std::vector<std::uint32_t>& items, int top, int bottom,
                   TextLayoutCache* texts, bool own, bool whole) const;
    struct LaidFont;
    // The painter font and laid-out labels' table of the current font.
    LaidFont& LayoutFont();

    DeviceTransform t_;
    std::vector<Item> items_;
    mutable std::vector<std::vector<std::uint32_t>> lists_; // the items of each band, kept for their memory
    std::vector<CanvasPoint> points_;
    std::string text_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> labels_; // offset and length in text_
    // Each label's layout in targetTexts_ (null: laid out when painted).
    struct Laid {
        const TextLayoutCache::Layout* layout = nullptr;
    };
    std::vector<Laid> laid_;
    std::uint64_t textsGeneration_ = 0;
    // The painter font and layout table of each font of fonts_, made when a label first needs them.
    struct LaidFont {
        QFont font;
        TextLayoutCache::Texts* texts = nullptr;
    };
    std::vector<LaidFont> laidFonts_;
    std::vector<Pen> pens_;
    std::vector<Fill> fills_;
    std::vector<Font> fonts_;
    struct Picture {
        const RasterImage* image;
        PictureRect source;
        bool part;
    };
    std::vector<Picture> pictures_;
    int pen_ = -1, fill_ = -1, font_ = -1;
    QImage* target_ = nullptr;
    TextLayoutCache* targetTexts_ = nullptr;
    double penMargin_ = 2;
};

} // namespace vl
