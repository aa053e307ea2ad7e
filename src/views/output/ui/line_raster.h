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

#include <QImage>
#include <QLineF>
#include <QPen>
#include <QRect>
#include <QRgb>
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

} // namespace vl
