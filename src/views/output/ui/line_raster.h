#pragma once
// Thin lines drawn onto a window's picture without the painter. The passage walls are thousands of
// short lines in a one-pixel pen; for such a line the raster engine spends most of its time on the
// machinery around its few pixels (the stroker set up per call, the pen taken anew per colour), not
// on the pixels. With whole-pixel endpoints the engine's pixels follow a small integer rule, which
// DrawThinLines repeats.
//
// That rule is how this build of Qt happens to rasterise, not a promise of Qt's, so ThinLinesExact
// first draws sample lines both ways and compares the pixels: if any differs, every line is left
// to the painter.
//
// Lines in a pen two or three pixels wide (the profile's fast drawing draws every leg in one) cost the
// engine as much per call, and their pixels too follow a rule, in floating point and 16.16 fixed
// point, which DrawWideLines repeats; WideLinesExact checks it as ThinLinesExact does. The engine cuts
// such a line to its clip before it rasterises it, which moves the line's ends: a line cut by a band's
// edge then differs by a few pixels from the same line drawn whole. DrawWideLines always works out the
// pixels of the whole line and then writes those within its clip, so that the bands of a picture,
// each drawn with a clip of its own, add up to the picture one painter draws without a clip.

#include <QImage>
#include <QLineF>
#include <QPen>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <span>
#include <vector>

namespace vl {

// Whether shapes in the opaque `colour` may be written straight onto `image` as the painter writes
// them: a 32-bit format the rules hold for, a device pixel ratio of 1, and pixels of its own (they are
// written through its constant bits, since bits() would detach it, which is not safe from several
// threads).
bool DirectlyWritable(const QImage& image, QRgb colour);

// The painter's pen whose lines DrawThinLines draws: cosmetic (width 0), solid, square ends.
QPen ThinLinePen(QRgb colour);

// Whether DrawThinLines draws lines as the painter does on this platform. Checked once per process
// against QPainter on scratch pictures (a few milliseconds, on whichever thread asks first); safe to
// call from several threads at once.
bool ThinLinesExact();

// Draws onto `image` (Format_RGB32, ARGB32 or ARGB32_Premultiplied) those of `lines` that it can draw
// exactly as QPainter::drawLines does with a cosmetic solid pen of the opaque `colour` (width 0,
// SquareCap, no antialiasing, no transform, SourceOver) and a clip to the rectangle `clip` (the whole
// picture when the painter has no clip); appends the others, in order, to `rest`, for the painter.
// A line is drawn here when both its endpoints are whole pixels of the picture (up to 32767 across and
// down); the others have a fractional, non-finite or off-picture endpoint. Lines that leave the clip are cut
// to it pixel by pixel. Everything goes to `rest` when ThinLinesExact() is false, the colour is not opaque,
// the picture has another format or a device pixel ratio other than 1, or it shares its pixels with another
// image (writing would detach it).
// Several threads may draw onto one image at once, each within a clip of its own.
void DrawThinLines(QImage& image, const QRect& clip, QRgb colour, std::span<const QLineF> lines,
                   std::vector<QLineF>& rest);

// The painter's pen whose lines DrawWideLines draws: `width` pixels wide (not cosmetic, which with no
// transform draws the same), solid, square ends, round joins.
QPen WideLinePen(QRgb colour, double width);

// Whether DrawWideLines draws lines in a pen `width` wide as the painter does on this platform: false
// for any width but 2 and 3; for those, checked once per width per process against QPainter on scratch
// pictures (a few milliseconds, on whichever thread asks first); safe to call from several threads at
// once.
bool WideLinesExact(double width);

// Whether DrawWideLines draws `line` in a pen `width` wide itself on a picture of `picture`'s size, W by
// H, that it may write (DirectlyWritable with the colour), rather than leaving it to the painter: the
// width is 2 or 3, WideLinesExact(width) holds, and both endpoints are whole pixels (x, y) with
// r <= x <= W - r and r <= y <= H - r, r being 2 for width 2 and 3 for width 3 (all the line's ink then
// lies on the picture), and x, y <= 16383. A lone point is a line too. Cheap after the first call for
// the width. Such a line needs no drawing whole where a band's edge cuts it.
bool WideLineDirect(const QLineF& line, double width, QSize picture);

// Draws onto `image` (Format_RGB32, ARGB32 or ARGB32_Premultiplied) those of `lines` that it can draw
// exactly as QPainter::drawLines draws them with WideLinePen(colour, width) (the opaque `colour`, no
// antialiasing, no transform, SourceOver) and no clip but the picture, and writes only their pixels
// within the rectangle `clip` (one of negative width or height counted from its other side, as the
// painter takes a clip): a line cut by the clip keeps the pixels it has whole, whatever the painter
// would draw with that clip. Appends the others, in order, to `rest`, for the painter: those for which
// WideLineDirect is false. Everything goes to `rest` when the colour is not opaque, the picture has
// another format or a device pixel ratio other than 1, or it shares its pixels with another image
// (writing would detach it).
// Several threads may draw onto one image at once, each within a clip of its own; bands so drawn add up
// to the picture a painter without a clip draws.
void DrawWideLines(QImage& image, const QRect& clip, QRgb colour, double width, std::span<const QLineF> lines,
                   std::vector<QLineF>& rest);

} // namespace vl
