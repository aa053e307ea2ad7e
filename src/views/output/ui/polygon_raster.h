#pragma once
// Small polygons filled (and outlined) onto a window's picture without the painter. With filled walls
// every shot brings a few polygons of a handful of vertices and a few dozen pixels; for those the
// raster engine spends most of its time setting up its outline, scan converter and span callbacks,
// not on the pixels. With whole-pixel vertices the engine's pixels follow a small integer rule, which
// FillPolygon and DrawPolygonOutline repeat.
//
// The rules are how this build of Qt happens to rasterise, not a promise of Qt's, so PolygonsExact and
// OutlinesExact first draw sample polygons both ways and compare the pixels: if any differs, the
// polygons (or their outlines) are left to the painter.
//
// A polygon with a cosmetic pen is drawn by the engine as its fill followed by its outline, so
// FillPolygon then DrawPolygonOutline draw it as the painter does. Its outline is not the polygon's
// edges drawn as separate lines (DrawThinLines): the engine strokes the outline as one path, without
// caps, and mends the joins, which puts other pixels at many corners and along many edges.

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <cstdint>
#include <span>

namespace vl {

// Whether FillPolygon fills as the painter does on this platform. Checked once per process against
// QPainter on scratch pictures (a few milliseconds, on whichever thread asks first); safe to call from
// several threads at once.
bool PolygonsExact();

// Whether DrawPolygonOutline draws as the painter's cosmetic pen does on this platform; checked as
// PolygonsExact is.
bool OutlinesExact();

// Fills `points` (a closed polygon, odd-even rule) in the opaque `colour` onto `image` (Format_RGB32,
// ARGB32 or ARGB32_Premultiplied) exactly as QPainter::drawPolygon(points, Qt::OddEvenFill) does with a
// solid brush of that colour and no pen, no antialiasing, no transform, SourceOver, clipped to the
// rectangle `clip` (the whole picture when the painter has no clip). Returns false, having drawn
// nothing, when it cannot: a vertex that is not a whole number within +-16383, more than 64 vertices,
// an edge longer than 1024 pixels along either axis (a polygon wholly outside the clip is accepted
// whatever its edges, as nothing of it is drawn), PolygonsExact() false, a translucent colour, a clip
// of negative width or height, another format, a device pixel ratio other than 1, or a picture that
// shares its pixels with another image (writing would detach it). The caller then lets the painter
// draw the polygon.
// Several threads may fill onto one image at once, each within a clip of its own.
bool FillPolygon(QImage& image, const QRect& clip, QRgb colour, std::span<const QPointF> points);

// Draws the outline of the closed polygon `points` in the opaque `colour` exactly as
// QPainter::drawPolygon does with a cosmetic solid pen of that colour (width 0; caps and joins do not
// matter to a one-pixel outline) and no antialiasing, no transform, SourceOver, clipped to `clip`.
// Returns false, having drawn nothing, when a vertex is not a whole pixel of the picture (nor within
// 32767 across and down), there are more than 64 vertices, OutlinesExact() is false, or the colour or
// picture is refused as by FillPolygon. For a polygon with brush and pen, call FillPolygon and then
// this; when only this refuses, the painter may draw the outline alone (no brush) after the fill.
// Several threads may draw onto one image at once, each within a clip of its own.
bool DrawPolygonOutline(QImage& image, const QRect& clip, QRgb colour, std::span<const QPointF> points);

// A picture and clip looked at once for many polygons: a band's canvas draws a few hundred thousand
// wall faces of a few pixels each, for which asking the picture for its format, size and pixels twice
// per face is a large part of the cost.
class PolygonPicture {
  public:
    // False when FillPolygon would refuse every polygon on this picture with this clip (PolygonsExact
    // false, a clip of negative size, a format or pixel ratio it does not take, pixels shared).
    bool Open(QImage& image, const QRect& clip);
    // FillPolygon with `fill` and then, with a `pen`, DrawPolygonOutline with *pen, onto the picture
    // opened, with the same pixels and refusals: 0 when the fill was refused and nothing drawn (the
    // painter then draws the polygon), 1 when the fill was drawn but the outline refused (the painter
    // then draws the outline alone), 2 when all was drawn. 0 when not open, and when the picture has
    // come to share its pixels since.
    int Draw(QRgb fill, const QRgb* pen, std::span<const QPointF> points) const;
    int Draw(QRgb fill, const QRgb* pen, std::span<const QPoint> points) const;
    // The edges of `points` drawn as DrawThinLines draws them in the opaque `colour`, when they are those
    // of a quad whose vertices are whole pixels of the picture within two pixels of each other each way
    // (the walls of a far-off view); false, drawing nothing, for any other polygon, when ThinLinesExact()
    // is false, or as Draw refuses. Lines of one colour come out the same in whatever order they are
    // drawn, so these may be drawn before lines of the colour batched earlier.
    bool Edges(QRgb colour, std::span<const QPointF> points) const;
    bool Edges(QRgb colour, std::span<const QPoint> points) const;

  private:
    template <class P> int DrawAny(QRgb fill, const QRgb* pen, std::span<const P> points) const;
    template <class P> bool EdgesAny(QRgb colour, std::span<const P> points) const;

    QImage* image_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    qsizetype stride_ = 0;
    int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1, width_ = 0, height_ = 0;
    bool outlines_ = false;
};

} // namespace vl
