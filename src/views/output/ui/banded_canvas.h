#pragma once
// A window's picture drawn and painted on all the drawing threads. The view draws onto a BandedCanvas
// as onto any canvas; the calls are kept in flat arrays (points, texts, styles as small numbers, and
// each shape's box on the picture), and Paint then draws them in tiles of the picture (a grid of
// columns and rows, or bands of either) side by side, each tile with its own painter clipped to it,
// skipping the shapes whose box misses the tile. A view's long loop over its shots may itself run on the
// drawing threads (InParts): each stretch of the loop keeps its calls in arrays of its own, and Paint takes
// the stretches in order. Non-antialiased shapes, stamped marks, pictures and laid-out labels come out the
// same pixel for pixel however the picture is split; a thin line that crosses a tile's edge is clipped there
// by the raster engine, which may step it differently by a pixel near that edge (the pixel test bounds it).

#include <QImage>
#include <QRect>
#include <cstdint>
#include <memory>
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
    ~BandedCanvas() override;

    void SetPen(const Pen& pen) override;
    void SetFill(const Fill& fill) override;
    void SetFont(const Font& font) override;
    void Line(CanvasPoint a, CanvasPoint b) override;
    void Polyline(std::span<const CanvasPoint> points) override;
    void Polygon(std::span<const CanvasPoint> points) override;
    void Polygons(std::span<const CanvasPoint> points, std::span<const std::size_t> ends) override;
    void Ellipse(CanvasPoint centre, double rx, double ry) override;
    void Text(CanvasPoint topLeft, std::string_view utf8) override;
    // Pictures are kept by address: they must live until Paint.
    void Image(const RasterImage& image, CanvasPoint topLeft, CanvasPoint bottomRight) override;
    void ImagePart(const RasterImage& image, PictureRect source, CanvasPoint topLeft,
                   CanvasPoint bottomRight) override;
    // The stretches run on the drawing threads, each onto a canvas of its own, unless the picture is
    // painted as it is drawn (Reset with a target) or the loop is short.
    void InParts(std::size_t count, const PartDraw& draw) override;
    // The tasks on the drawing threads.
    void Alongside(std::size_t count, const Task& task) override;

    // Paints what was drawn onto `target` (no painter may be active on it) in up to `bands` tiles on
    // the drawing threads (0: as many as suit them): a grid of columns and rows cut where the shapes
    // lie, each column and each row with about as many shapes; of the grids of that many tiles, the one
    // that puts the fewest shapes in several tiles (a shape across a cut is painted in each tile it
    // reaches). `split` may ask for bands of rows, of columns, or a grid about as many columns as
    // rows. `texts` holds the calling thread's label layouts, as for a QPainterCanvas: each label is
    // laid out (or found) there first, so that its box is its own and the drawing threads blit it or
    // find their copy of it by its number.
    enum class Split { Auto, Rows, Columns, Square };
    // An RGB32 picture for Paint whose rows each begin on a cache line: bands of columns then cut
    // between cache lines on every row, and no two drawing threads write one line.
    static QImage Picture(QSize size);
    void Paint(QImage& target, TextLayoutCache* texts, int bands = 0, Split split = Split::Auto);

    // Forgets what was drawn, keeping the arrays' memory for the next picture (a window keeps one
    // BandedCanvas and starts each repaint with Reset). With a `target`, what is drawn is painted
    // onto it whenever the arrays reach their bound (some 32 MB), so that a picture of any number of
    // shapes (a surface grid of millions of faces) takes bounded memory; Paint onto the same target
    // with the same `texts` then paints the rest.
    void Reset(const DeviceTransform& transform, QImage* target = nullptr, TextLayoutCache* texts = nullptr);

    // Shapes, labels and pictures drawn so far.
    std::size_t Size() const;
    const DeviceTransform& transform() const { return t_; }

    class Stretch;

  private:
    Stretch& Current() { return *stretches_[used_ - 1]; }
    Stretch& NextStretch();
    void RunStretches(std::size_t begin, std::size_t end, std::size_t stretches, const PartDraw& draw);
    void Stream();
    void MaybeStream();
    void LayOutLabels(TextLayoutCache* texts, QImage& target);
    bool WholeWhenCut(const Stretch& part, std::uint32_t item, const QImage& target) const;
    void PaintTile(QImage& target, std::size_t band, QRect tile, TextLayoutCache* texts, bool own,
                   bool whole) const;

    DeviceTransform t_;
    std::vector<std::unique_ptr<Stretch>> stretches_; // stretches_[0..used_) hold the picture, in order
    std::size_t used_ = 0;
    // The items are sorted into bands a slice of a stretch at a time, side by side: each slice keeps
    // the numbers of its items in each band (lists_[slice][band]), kept for their memory.
    struct Slice {
        std::uint32_t stretch = 0, begin = 0, end = 0;
    };
    std::vector<Slice> slices_;
    std::vector<std::vector<std::vector<std::uint32_t>>> lists_;
    QImage* target_ = nullptr;
    TextLayoutCache* targetTexts_ = nullptr;
    std::uint64_t textsGeneration_ = 0;
};

} // namespace vl
