#include "views/output/ui/line_raster.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vl {

namespace {

// The engine steps along a line in 16.16 fixed point held in an int: beyond this coordinate its sums
// could overflow, and what it draws there is not ours to guess.
constexpr int kCoordinateLimit = 32767;

struct Target {
    std::uint32_t* bits = nullptr;
    qsizetype stride = 0;                           // in pixels
    int lastX = -1, lastY = -1;                     // the largest whole-pixel endpoint taken
    int left = 0, top = 0, right = -1, bottom = -1; // the clip, inclusive, within the picture
    std::uint32_t pixel = 0;
};

// The whole number `v` is, when it is one within [0, limit].
bool WholeIn(double v, int limit, int& out) {
    if (!(v >= 0 && v <= limit)) return false; // NaN too
    const int i = static_cast<int>(v);
    if (i != v) return false;
    out = i;
    return true;
}

// The engine's pixels of a line between the whole pixels (x1, y1) and (x2, y2), which lie in the
// picture. It steps one pixel at a time along the longer axis (x when both are as long), from the end
// with the smaller coordinate there, so the direction of the line does not matter; both end pixels
// are drawn (the square cap's half pixel reaches the end pixel's middle). Across the steps it carries
// the other coordinate in 16.16 fixed point: it starts at the first endpoint's own coordinate, plus
// half the slope (rounded up) when the slope is positive, adds the slope (truncated toward zero) per
// step, and each pixel takes the row or column that value floors to. A lone point is its own pixel.
// None of it reaches past the endpoints' bounding box.
void Rasterise(const Target& t, int x1, int y1, int x2, int y2) {
    const int minX = std::min(x1, x2), maxX = std::max(x1, x2);
    const int minY = std::min(y1, y2), maxY = std::max(y1, y2);
    if (maxX < t.left || minX > t.right || maxY < t.top || minY > t.bottom) return;
    const bool whole = minX >= t.left && maxX <= t.right && minY >= t.top && maxY <= t.bottom;
    // Along the major axis from a, n steps; across it from b, d in all. The directions come at random,
    // so they are chosen by selection rather than by branches the processor would mispredict.
    const int xSpan = maxX - minX, ySpan = maxY - minY;
    const bool xMajor = xSpan >= ySpan;
    const int a1 = xMajor ? x1 : y1, a2 = xMajor ? x2 : y2, b1 = xMajor ? y1 : x1, b2 = xMajor ? y2 : x2;
    const bool flip = a2 < a1;
    const int a = flip ? a2 : a1, b = flip ? b2 : b1;
    const int d = flip ? b1 - b2 : b2 - b1;
    const int n = xMajor ? xSpan : ySpan;
    const qsizetype stride = t.stride;
    const qsizetype along = xMajor ? 1 : stride, aside = xMajor ? stride : 1;
    const std::uint32_t pixel = t.pixel;
    std::uint32_t* const start = t.bits + a * along;
    if (n == 0) { // a point, within the clip since its box meets it
        start[b * aside] = pixel;
        return;
    }
    // |d| <= n <= kCoordinateLimit: the slope fits an int, as in the engine. The sum goes a step past
    // the last pixel, so it is held wider.
    const int slope = d * 65536 / n;
    std::int64_t across = static_cast<std::int64_t>(b) * 65536 + (slope > 0 ? slope - (slope >> 1) : 0);
    if (whole) {
        std::uint32_t* p = start;
        for (int k = 0; k <= n; ++k, p += along, across += slope) p[(across >> 16) * aside] = pixel;
        return;
    }
    // Cut by the clip: only the steps within it along the major axis, each pixel tested across.
    const int lo = xMajor ? t.left : t.top, hi = xMajor ? t.right : t.bottom;
    const int minorLo = xMajor ? t.top : t.left, minorHi = xMajor ? t.bottom : t.right;
    const int k0 = std::max(0, lo - a), k1 = std::min(n, hi - a);
    across += static_cast<std::int64_t>(slope) * k0;
    for (int k = k0; k <= k1; ++k, across += slope) {
        const int m = static_cast<int>(across >> 16);
        if (m >= minorLo && m <= minorHi) start[k * along + m * aside] = pixel;
    }
}

// DrawThinLines without asking whether its rule holds here: the self-check's own drawing.
void Draw(QImage& image, const QRect& clip, QRgb colour, std::span<const QLineF> lines,
          std::vector<QLineF>& rest) {
    if (!DirectlyWritable(image, colour)) {
        rest.insert(rest.end(), lines.begin(), lines.end());
        return;
    }
    const QRect cut = clip & image.rect();
    Target t;
    t.bits = reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(image.constBits()));
    t.stride = image.bytesPerLine() / 4;
    t.lastX = std::min(image.width() - 1, kCoordinateLimit);
    t.lastY = std::min(image.height() - 1, kCoordinateLimit);
    if (!cut.isEmpty()) {
        t.left = cut.left();
        t.top = cut.top();
        t.right = cut.right();
        t.bottom = cut.bottom();
    } // else nothing can be within it: every line on the picture draws nothing
    // Opaque, so the same word in all three formats.
    t.pixel = colour;
    for (const QLineF& l : lines) {
        int x1, y1, x2, y2;
        // The engine cuts lines in floating point to the picture (with about a pixel to spare) before
        // it steps along them, and only then to the clip, pixel by pixel: a line within the picture
        // keeps its endpoints.
        if (WholeIn(l.x1(), t.lastX, x1) && WholeIn(l.y1(), t.lastY, y1) && WholeIn(l.x2(), t.lastX, x2) &&
            WholeIn(l.y2(), t.lastY, y2))
            Rasterise(t, x1, y1, x2, y2);
        else
            rest.push_back(l);
    }
}

// The pixels of two scratch pictures, reused by every sample of the check: fresh memory is what costs
// most here.
class Scratch {
  public:
    explicit Scratch(QSize size)
        : size_(size),
          painted_(static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height())),
          drawn_(painted_.size()) {}

    // Every line of `lines` drawn by the painter with each clip of `bands` in turn (or, with none,
    // without a clip), and here with the same clips, on pictures of `format` filled with `background`
    // first: whether both agree to the bit.
    bool Agree(QImage::Format format, QRgb background, QRgb colour, std::span<const QLineF> lines,
               std::span<const QRect> bands) {
        const qsizetype rowBytes = static_cast<qsizetype>(size_.width()) * 4;
        QImage painted(reinterpret_cast<uchar*>(painted_.data()), size_.width(), size_.height(), rowBytes,
                       format);
        QImage drawn(reinterpret_cast<uchar*>(drawn_.data()), size_.width(), size_.height(), rowBytes,
                     format);
        painted.fill(background);
        drawn.fill(background);
        std::vector<QLineF> rest;
        const QRect whole(QPoint(0, 0), size_);
        const std::span<const QRect> passes = bands.empty() ? std::span<const QRect>(&whole, 1) : bands;
        for (const QRect& band : passes) {
            QPainter p(&painted);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(ThinLinePen(colour));
            if (!bands.empty()) p.setClipRect(band);
            p.drawLines(lines.data(), static_cast<int>(lines.size()));
            p.end();
            Draw(drawn, band, colour, lines, rest);
            if (!rest.empty()) return false; // every sample is one to draw here
        }
        return painted_ == drawn_;
    }

  private:
    QSize size_;
    std::vector<std::uint32_t> painted_, drawn_;
};

// Every direction up to kReach pixels along either axis, drawn both ways, each line alone in a cell of
// its own (so that no other line hides a stray or missing pixel), the cells packed edge to edge from
// the picture's borders; lines across the whole picture, near the axes and at odd slopes, where the
// truncated fixed-point steps drift furthest; points. The pictures are drawn in bands whose edges cut
// through many lines, and without a clip, in each of the three formats.
// Bands of a self-check's square picture `side` across, with rows and columns between them that no
// band covers, where a line let out of its band would show.
struct CheckBands {
    QRect rows[3], columns[4];
    explicit CheckBands(int side)
        : rows{{0, 0, side, side / 3},
               {0, side / 3 + 2, side, side / 3 - 5},
               {0, 2 * side / 3 - 1, side, side}},
          columns{{0, 0, side / 2 + 3, side},
                  {side / 2 + 5, 0, side, side / 2 - 5},
                  {side / 2 + 5, side / 2 - 3, 17, 40},
                  {side / 2 + 23, side / 2 - 3, side, side}} {}
};

bool SelfCheck() {
    constexpr int kReach = 16;
    // One shelf per dy, one cell per dx; a pixel between cells.
    int side = -1;
    for (int dx = -kReach; dx <= kReach; ++dx) side += std::abs(dx) + 2;
    std::vector<QLineF> forward, backward;
    int top = 0;
    for (int dy = -kReach; dy <= kReach; ++dy) {
        int left = 0;
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const QPointF a(left + (dx < 0 ? -dx : 0), top + (dy < 0 ? -dy : 0));
            const QPointF b = a + QPointF(dx, dy);
            forward.emplace_back(a, b);
            backward.emplace_back(b, a);
            left += std::abs(dx) + 2;
        }
        top += std::abs(dy) + 2;
    }
    std::vector<QLineF> across, acrossBackward;
    const int last = side - 1;
    for (int i = 0; i < 24; ++i) {
        const int y = (i * 37) % side, y2 = (i * 53 + 11) % side;
        const int x = (i * 89) % side, x2 = (i * 131 + 7) % side;
        const int px = (i * 29) % side, py = (i * 41) % side;
        const QLine lines[] = {{0, y, last, std::min(y + i % 5, last)},
                               {x, last, x2, 0},
                               {last, y2, x, 0},
                               {x2, last - i, x2 + (x2 < side / 2 ? i + 1 : -i - 1), 0},
                               {px, py, px, py}};
        for (const QLine& l : lines) {
            across.emplace_back(l);
            acrossBackward.emplace_back(l.p2(), l.p1());
        }
    }
    const CheckBands bands(side);
    const auto& rows = bands.rows;
    const auto& columns = bands.columns;
    Scratch s({side, side});
    return s.Agree(QImage::Format_RGB32, 0xff3c5a78u, 0xffe0c010u, forward, rows) &&
           s.Agree(QImage::Format_ARGB32_Premultiplied, 0xfff0f0e8u, 0xff000000u, backward, columns) &&
           s.Agree(QImage::Format_ARGB32, 0xff204020u, 0xff80ff80u, forward, {}) &&
           s.Agree(QImage::Format_RGB32, 0xff000000u, 0xffffffffu, across, rows) &&
           s.Agree(QImage::Format_ARGB32_Premultiplied, 0xff808080u, 0xff2040f0u, acrossBackward, {});
}

} // namespace

bool ThinLinesExact() {
    static const bool exact = SelfCheck();
    return exact;
}

void DrawThinLines(QImage& image, const QRect& clip, QRgb colour, std::span<const QLineF> lines,
                   std::vector<QLineF>& rest) {
    if (!ThinLinesExact()) {
        rest.insert(rest.end(), lines.begin(), lines.end());
        return;
    }
    Draw(image, clip, colour, lines, rest);
}

bool DirectlyWritable(const QImage& image, QRgb colour) {
    const QImage::Format f = image.format();
    return qAlpha(colour) == 255 &&
           (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
            f == QImage::Format_ARGB32_Premultiplied) &&
           image.devicePixelRatio() == 1.0 && !image.isNull() && image.isDetached();
}

QPen ThinLinePen(QRgb colour) {
    QPen pen{QColor::fromRgb(colour)};
    pen.setWidth(0);
    pen.setCosmetic(true);
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// ---- Wide lines ----------------------------------------------------------------------------------

namespace {

// The engine holds a wide line's edges in 16.16 fixed point in an int, and steps each edge's crossing
// once past its last row, by up to the line's length: within this coordinate that stays in an int.
constexpr int kWideCoordinateLimit = 16383;

bool WideWidth(double width) {
    return width == 2 || width == 3;
}

// How far inside the picture's edges the endpoints must lie for all of a line's ink to be on the
// picture: half the width along the line (the square cap) and across it, width / sqrt(2) in all at a
// corner, rounded up. Within it nothing of the line is cut by the picture, and every coordinate the
// engine works with is positive, where its conversions to whole numbers need not be told apart.
int WideReach(double width) {
    return width == 2 ? 2 : 3;
}

// The whole number `v` is, when it is one within [lo, hi].
bool WholeWithin(double v, int lo, int hi, int& out) {
    if (!(v >= lo && v <= hi)) return false; // NaN too
    const int i = static_cast<int>(v);
    if (i != v) return false;
    out = i;
    return true;
}

// Where DrawWideLines takes endpoints on a picture of `size`: whole pixels from `first` to `lastX`
// across and to `lastY` down.
struct WideBounds {
    int first, lastX, lastY;
    WideBounds(double width, QSize size)
        : first(WideReach(width)), lastX(std::min(size.width() - first, kWideCoordinateLimit)),
          lastY(std::min(size.height() - first, kWideCoordinateLimit)) {}
    // The endpoints of `l` as whole pixels, when DrawWideLines draws it.
    bool Take(const QLineF& l, int (&c)[4]) const {
        return WholeWithin(l.x1(), first, lastX, c[0]) && WholeWithin(l.y1(), first, lastY, c[1]) &&
               WholeWithin(l.x2(), first, lastX, c[2]) && WholeWithin(l.y2(), first, lastY, c[3]);
    }
};

// A 16.16 fixed-point value, truncated toward zero as the engine converts. Values out of an int's
// range (an edge that is flat after the snapping below has an infinite slope) are given as 0: the
// engine never steps along such an edge, so what it holds there is never used.
int Fixed(double v) {
    const double f = v * 65536.0;
    return f > -2147483648.0 && f < 2147483648.0 ? static_cast<int>(f) : 0;
}

// Down to the 1/64 pixel below, as the engine snaps the rectangle's corners (all positive here).
double Snapped(double v) {
    return static_cast<double>(static_cast<int>(v * 64.0)) / 64.0;
}

// A wide line's pixels, row by row from `top` to `bottom` (none when bottom < top): in each row from the
// column the left edge's crossing (16.16 fixed point) floors to, to the one the right edge's floors to.
// The edges change at the rows of the left and the right corner: down to the upper of them the
// crossings are leftA and rightA, each moved on by its step per row; below the left corner the left
// crossing is leftB, below the right one the right crossing is rightB, moving alike.
struct WideRows {
    int top = 0, left = -1, right = -1, bottom = -1;
    int leftA = 0, rightA = 0, leftB = 0, rightB = 0;
    int stepLeftA = 0, stepRightA = 0, stepLeftB = 0, stepRightB = 0;
};

// The engine's rows of the rectangle a wide line covers. The line runs from (ax, ay) to (bx, by);
// `width` is the pen's width as a share of that length; with `squareCap` each end is first pushed out
// by half the width along the line.
//
// The order and the kind of every operation matter: the corners are worked out in double precision
// and rounded on the way, and where an edge passes through a pixel's middle exactly (lines whose
// directions are Pythagorean triples, the caps of lines along the axes) that rounding decides the
// pixel. So this is the engine's own arithmetic, step for step:
// - A line along an axis (within the engine's fuzzy comparison) is a rectangle along the axes; a
//   horizontal one is first turned into the vertical rectangle of the same box, through the width's
//   reciprocal. Its pixels are those whose middles lie right of its left edge and at or left of its
//   right one, below its top and at or above its bottom.
// - Any other line is a rotated rectangle whose four corners (top, left, right, bottom) are snapped
//   down to 1/64 pixel. Each row from the one whose middle lies below the top corner to the one whose
//   middle lies at or above the bottom corner is filled between a left and a right edge: the edge
//   from the top corner down to the left one and, from the first row whose middle lies below the left
//   corner, the edge from there to the bottom one; the right alike. Each edge's crossing of the rows'
//   middles is held in 16.16 fixed point, plus half a pixel on the left and less half a pixel on the
//   right: worked out in floating point at the edge's first row and truncated, then carried down by
//   the edge's slope (a column per row, truncated toward zero) per row. Each row takes the pixels from
//   the column the left crossing floors to, to the one the right crossing floors to.
// Nothing here reaches past the rectangle's corners by more than the snapping, and for the lines
// taken (whole-pixel endpoints, all the ink on the picture) every corner is positive.
WideRows WideRectangle(double ax, double ay, double bx, double by, double width, bool squareCap) {
    WideRows out;
    double pax = ax, pay = ay, pbx = bx, pby = by;
    if (squareCap) {
        const double dx = pbx - pax, dy = pby - pay, half = 0.5 * width;
        pax -= half * dx;
        pay -= half * dy;
        pbx += half * dx;
        pby += half * dy;
    }
    {
        // The width, a share of the length, as a share of the new length.
        const double d0x = ax - bx, d0y = ay - by;
        const double w0 = d0x * d0x + d0y * d0y;
        const double dx = pax - pbx, dy = pay - pby;
        const double w = dx * dx + dy * dy;
        if (w == 0) return out;
        width *= std::sqrt(w0 / w);
    }
    if (qFuzzyCompare(pay, pby)) {
        const double x = (pax + pbx) * 0.5, dx = std::abs(pbx - pax) * 0.5;
        const double y = pay, dy = width * dx;
        pax = pbx = x;
        pay = y - dy;
        pby = y + dy;
        width = 1 / width;
    }
    if (qFuzzyCompare(pax, pbx)) {
        if (pay > pby) {
            std::swap(pax, pbx);
            std::swap(pay, pby);
        }
        const double halfWidth = 0.5 * width * (pby - pay);
        // One run of rows, the same pixels in each.
        out.top = static_cast<int>(pay + 0.5);
        out.left = out.right = out.bottom = static_cast<int>(pby - 0.5);
        out.leftA = static_cast<int>(pax - halfWidth + 0.5) * 65536;
        out.rightA = static_cast<int>(pax + halfWidth - 0.5) * 65536;
        return out;
    }
    if (pay > pby) {
        std::swap(pax, pbx);
        std::swap(pay, pby);
    }
    const double half = 0.5 * width;
    const double dx = (pbx - pax) * half, dy = (pby - pay) * half;
    const double px = dy, py = -dx; // across the line, half the width long
    // The corners on either side of either end; which of them is the top, left, right and bottom
    // corner depends on which way the line leans, which comes at random: chosen by selection.
    const double apx = pax + px, apy = pay + py, amx = pax - px, amy = pay - py;
    const double bpx = pbx + px, bpy = pby + py, bmx = pbx - px, bmy = pby - py;
    const bool leansRight = pax < pbx;
    const double tx = Snapped(leansRight ? apx : amx), ty = Snapped(leansRight ? apy : amy);
    const double lx = Snapped(leansRight ? amx : bmx), ly = Snapped(leansRight ? amy : bmy);
    const double rx = Snapped(leansRight ? bpx : apx), ry = Snapped(leansRight ? bpy : apy);
    const double bx2 = Snapped(leansRight ? bmx : bpx), by2 = Snapped(leansRight ? bmy : bpy);
    const double topLeftSlope = (lx - tx) / (ly - ty), topRightSlope = (rx - tx) / (ry - ty);
    const double bottomLeftSlope = (bx2 - lx) / (by2 - ly), bottomRightSlope = (bx2 - rx) / (by2 - ry);
    out.top = static_cast<int>(ty + 0.5);
    out.left = static_cast<int>(ly - 0.5);
    out.right = static_cast<int>(ry - 0.5);
    out.bottom = static_cast<int>(by2 - 0.5);
    out.leftA = Fixed(tx + 0.5 + (out.top + 0.5 - ty) * topLeftSlope);
    out.leftB = Fixed(lx + 0.5 + (out.left + 1.5 - ly) * bottomLeftSlope);
    out.rightA = Fixed(tx - 0.5 + (out.top + 0.5 - ty) * topRightSlope);
    out.rightB = Fixed(rx - 0.5 + (out.right + 1.5 - ry) * bottomRightSlope);
    out.stepLeftA = Fixed(topLeftSlope);
    out.stepRightA = Fixed(topRightSlope);
    out.stepLeftB = Fixed(bottomLeftSlope);
    out.stepRightB = Fixed(bottomRightSlope);
    return out;
}

// The rows of `r`, each as put(y, x1, x2) for its pixels x1 .. x2 (none where x2 < x1). The crossings
// are carried as the engine carries them, but held wider: a step past an edge's last row, which the
// engine takes too and never uses, cannot overflow here.
template <class Put> void Rows(const WideRows& r, Put&& put) {
    std::int64_t leftA = r.leftA, rightA = r.rightA, leftB = r.leftB, rightB = r.rightB;
    int y = r.top;
    const auto run = [&](int last, std::int64_t& left, std::int64_t& right, int stepLeft, int stepRight) {
        for (; y <= last; ++y, left += stepLeft, right += stepRight)
            put(y, static_cast<int>(left >> 16), static_cast<int>(right >> 16));
    };
    // Down to the upper of the left and right corners, then on to the lower, then to the bottom.
    run(std::min(r.left, r.right), leftA, rightA, r.stepLeftA, r.stepRightA);
    run(r.right, leftB, rightA, r.stepLeftB, r.stepRightA);
    run(r.left, leftA, rightB, r.stepLeftA, r.stepRightB);
    run(r.bottom, leftB, rightB, r.stepLeftB, r.stepRightB);
}

// The pen's width as a share of the length of each line of up to kShort pixels along either axis (dx,
// dy), as the engine works it out first: worked out once, by QLineF::length itself, which is slow.
constexpr int kShort = 31;
using ShortShares = std::array<double, (2 * kShort + 1) * (2 * kShort + 1)>;
std::size_t ShortIndex(int dx, int dy) {
    return static_cast<std::size_t>((dy + kShort) * (2 * kShort + 1) + dx + kShort);
}
ShortShares MakeShares(double width) {
    ShortShares out;
    for (int dy = -kShort; dy <= kShort; ++dy)
        for (int dx = -kShort; dx <= kShort; ++dx)
            out[ShortIndex(dx, dy)] = width / QLineF(0, 0, dx, dy).length();
    return out;
}
const ShortShares& Shares(double width) { // 2 or 3
    if (width == 2) {
        static const ShortShares two = MakeShares(2);
        return two;
    }
    static const ShortShares three = MakeShares(3);
    return three;
}

// The painter's rows of the line (x1, y1) - (x2, y2), whole pixels, in a pen `width` wide.
WideRows WideLine(int x1, int y1, int x2, int y2, double width, const ShortShares& shares) {
    if (x1 == x2 && y1 == y2) {
        // A point: the engine draws a line across it as long as the pen is wide, without caps.
        const QLineF across(x1 - width * 0.5, y1, x1 + width * 0.5, y1);
        return WideRectangle(across.x1(), across.y1(), across.x2(), across.y2(), width / across.length(),
                             false);
    }
    // The engine's first step puts the end with the smaller y first; what it works out before that is
    // the same, to the bit, either way round (it negates and adds differences), so the ends are put in
    // that order here, by their whole coordinates, where the order is cheaper to find. The directions
    // come at random, so the order is chosen by selection rather than by a branch the processor would
    // mispredict.
    const bool flip = y2 < y1;
    const int ax = flip ? x2 : x1, ay = flip ? y2 : y1, bx = flip ? x1 : x2, by = flip ? y1 : y2;
    const int dx = bx - ax, dy = by - ay;
    const double share = std::abs(dx) <= kShort && std::abs(dy) <= kShort
                             ? shares[ShortIndex(dx, dy)]
                             : width / QLineF(ax, ay, bx, by).length();
    return WideRectangle(ax, ay, bx, by, share, true);
}

// DrawWideLines without asking whether its rule holds here: the self-check's own drawing.
void DrawWide(QImage& image, const QRect& clip, QRgb colour, double width, std::span<const QLineF> lines,
              std::vector<QLineF>& rest) {
    if (!WideWidth(width) || !DirectlyWritable(image, colour)) {
        rest.insert(rest.end(), lines.begin(), lines.end());
        return;
    }
    auto* const bits = reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(image.constBits()));
    const qsizetype stride = image.bytesPerLine() / 4;
    // The clip within the picture, inclusive; when nothing is, right < left. A clip of negative width
    // or height is taken as the painter takes it, counted from its other side.
    const QRect cut = clip & image.rect();
    int left = 0, top = 0, right = -1, bottom = -1;
    if (!cut.isEmpty()) {
        left = cut.left();
        top = cut.top();
        right = cut.right();
        bottom = cut.bottom();
    }
    // Opaque, so the same word in all three formats.
    const std::uint32_t pixel = colour;
    const WideBounds bounds(width, image.size());
    const int reach = bounds.first;
    const ShortShares& shares = Shares(width);
    // Each line's rows are written while the next line's are worked out: the arithmetic of one line is
    // a long chain of divisions and conversions, which the processor then runs alongside the writing.
    struct Line {
        WideRows rows;
        int x0, x9, y0, y9; // where it is written: its ink's box within the clip
    };
    const auto write = [&](const Line& l) {
        Rows(l.rows, [&](int y, int x1, int x2) {
            if (y < l.y0 || y > l.y9) return;
            std::uint32_t* const row = bits + y * stride;
            for (int x = std::max(x1, l.x0), end = std::min(x2, l.x9); x <= end; ++x) row[x] = pixel;
        });
    };
    Line pending{};
    bool any = false;
    for (const QLineF& l : lines) {
        int c[4];
        if (!bounds.Take(l, c)) {
            rest.push_back(l);
            continue;
        }
        // All the ink lies within `reach` of the endpoints' box: of the whole line's pixels, those in
        // that box and the clip are written. The box also keeps every write on the picture, whatever
        // the arithmetic gives.
        Line next;
        next.x0 = std::max(std::min(c[0], c[2]) - reach, left);
        next.x9 = std::min(std::max(c[0], c[2]) + reach, right);
        next.y0 = std::max(std::min(c[1], c[3]) - reach, top);
        next.y9 = std::min(std::max(c[1], c[3]) + reach, bottom);
        if (next.x0 > next.x9 || next.y0 > next.y9) continue;
        next.rows = WideLine(c[0], c[1], c[2], c[3], width, shares);
        if (any) write(pending);
        pending = next;
        any = true;
    }
    if (any) write(pending);
}

// The pixels of two scratch pictures, reused by every sample of a check: fresh memory is what costs
// most here.
class WideScratch {
  public:
    explicit WideScratch(QSize size)
        : size_(size),
          painted_(static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height())),
          drawn_(painted_.size()) {}

    // Every line of `lines` drawn by one painter without a clip, and here band by band with each clip of
    // `bands` (or, with none, with the whole picture as the clip), on pictures of `format` filled with
    // `background` first: whether every line was drawn here, each band holds the painter's pixels to
    // the bit, and what lies outside every band is as it was.
    bool Agree(double width, QImage::Format format, QRgb background, QRgb colour,
               std::span<const QLineF> lines, std::span<const QRect> bands) {
        const int w = size_.width(), h = size_.height();
        const qsizetype rowBytes = static_cast<qsizetype>(w) * 4;
        QImage painted(reinterpret_cast<uchar*>(painted_.data()), w, h, rowBytes, format);
        QImage drawn(reinterpret_cast<uchar*>(drawn_.data()), w, h, rowBytes, format);
        painted.fill(background);
        drawn.fill(background);
        const std::uint32_t blank = drawn_.front();
        {
            QPainter p(&painted);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(WideLinePen(colour, width));
            p.drawLines(lines.data(), static_cast<int>(lines.size()));
        }
        const QRect whole(QPoint(0, 0), size_);
        const std::span<const QRect> passes = bands.empty() ? std::span<const QRect>(&whole, 1) : bands;
        std::vector<QLineF> rest;
        for (const QRect& band : passes) {
            DrawWide(drawn, band, colour, width, lines, rest);
            if (!rest.empty()) return false; // every sample is one to draw here
        }
        // Each band as the painter's picture; then, with the bands blanked, nothing anywhere else.
        for (const QRect& band : passes) {
            const QRect cut = band & whole;
            for (int y = cut.top(); y <= cut.bottom(); ++y) {
                const auto at = static_cast<std::ptrdiff_t>(y) * w + cut.left();
                if (!std::equal(drawn_.begin() + at, drawn_.begin() + at + cut.width(),
                                painted_.begin() + at))
                    return false;
            }
        }
        for (const QRect& band : passes) {
            const QRect cut = band & whole;
            for (int y = cut.top(); y <= cut.bottom(); ++y)
                std::fill_n(drawn_.begin() + static_cast<std::ptrdiff_t>(y) * w + cut.left(), cut.width(),
                            blank);
        }
        return std::all_of(drawn_.begin(), drawn_.end(), [blank](std::uint32_t v) { return v == blank; });
    }

  private:
    QSize size_;
    std::vector<std::uint32_t> painted_, drawn_;
};

// Every direction up to kReach pixels along either axis, drawn both ways, each line alone in a cell of
// its own (so that no other line hides a stray or missing pixel), the cells packed from the picture's
// edges as near as lines are taken; points; long lines near the axes, where the rectangle's caps
// become nearly flat and their corners meet on one 1/64 pixel, and where the fixed-point steps drift
// furthest; long lines in every direction through the picture. The pictures are drawn in bands whose
// edges cut through many lines, and whole, in each of the three formats.
bool WideSelfCheck(double width) {
    constexpr int kReach = 16;
    const int reach = WideReach(width);
    // One shelf per dy, one cell per dx, with a gap of a clean pixel or more between the cells' ink.
    int side = 0;
    for (int dx = -kReach; dx <= kReach; ++dx) side += std::abs(dx) + 2 * reach;
    std::vector<QLineF> forward, backward;
    int top = 0;
    for (int dy = -kReach; dy <= kReach; ++dy) {
        int left = 0;
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const QPointF a(left + reach + (dx < 0 ? -dx : 0), top + reach + (dy < 0 ? -dy : 0));
            const QPointF b = a + QPointF(dx, dy);
            forward.emplace_back(a, b);
            backward.emplace_back(b, a);
            left += std::abs(dx) + 2 * reach;
        }
        top += std::abs(dy) + 2 * reach;
    }
    const int first = reach, last = side - reach;
    // Lines from edge to edge a few pixels off the axes, each in a lane of its own, down and across.
    std::vector<QLineF> down, flat;
    for (int i = 0; first + 12 * i + 8 <= last; ++i) {
        const int at = first + 12 * i + 4, lean = i % 9 - 4;
        down.emplace_back(at, first + i % 3, at + lean, last - i % 4);
        flat.emplace_back(last - i % 3, at, first + i % 4, at + lean);
    }
    // Lines through the picture in many directions, among them those of Pythagorean triples, whose
    // edges pass through pixels' middles all along.
    std::vector<QLineF> across, acrossBackward;
    const int span = last - first + 1;
    constexpr int kTriples[][2] = {{3, 4}, {5, 12}, {8, 15}, {20, 21}, {7, 24}, {12, 35}};
    for (int i = 0; i < 24; ++i) {
        const int y = first + (i * 37) % span, y2 = first + (i * 53 + 11) % span;
        const int x = first + (i * 89) % span, x2 = first + (i * 131 + 7) % span;
        const int* t = kTriples[i % 6];
        const int m = (span - 25) / std::max(t[0], t[1]) - i % 3;
        const int dx = (i % 12 < 6 ? t[0] : t[1]) * m, dy = (i % 12 < 6 ? t[1] : t[0]) * m;
        const int tx = first + (i * 13) % (span - dx), ty = first + (i * 29) % (span - dy);
        const QLine lines[] = {{first, y, last, std::min(y + i % 5, last)},
                               {x, last, x2, first},
                               {last, y2, x, first},
                               i % 4 < 2 ? QLine(tx, ty, tx + dx, ty + dy) : QLine(tx + dx, ty, tx, ty + dy)};
        for (const QLine& l : lines) {
            across.emplace_back(l);
            acrossBackward.emplace_back(l.p2(), l.p1());
        }
    }
    const CheckBands bands(side);
    const auto& rows = bands.rows;
    const auto& columns = bands.columns;
    WideScratch s({side, side});
    return s.Agree(width, QImage::Format_RGB32, 0xff3c5a78u, 0xffe0c010u, forward, rows) &&
           s.Agree(width, QImage::Format_ARGB32_Premultiplied, 0xfff0f0e8u, 0xff000000u, backward, columns) &&
           s.Agree(width, QImage::Format_ARGB32, 0xff204020u, 0xff80ff80u, forward, {}) &&
           s.Agree(width, QImage::Format_RGB32, 0xff000000u, 0xffffffffu, down, rows) &&
           s.Agree(width, QImage::Format_ARGB32, 0xff000000u, 0xffffffffu, flat, columns) &&
           s.Agree(width, QImage::Format_RGB32, 0xff102030u, 0xfff0e0d0u, across, rows) &&
           s.Agree(width, QImage::Format_ARGB32_Premultiplied, 0xff808080u, 0xff2040f0u, acrossBackward, {});
}

} // namespace

QPen WideLinePen(QRgb colour, double width) {
    QPen pen{QColor::fromRgb(colour)};
    pen.setWidthF(width);
    pen.setCosmetic(false);
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

bool WideLinesExact(double width) {
    if (width == 2) {
        static const bool exact = WideSelfCheck(2);
        return exact;
    }
    if (width == 3) {
        static const bool exact = WideSelfCheck(3);
        return exact;
    }
    return false;
}

bool WideLineDirect(const QLineF& line, double width, QSize picture) {
    int c[4];
    return WideLinesExact(width) && WideBounds(width, picture).Take(line, c);
}

void DrawWideLines(QImage& image, const QRect& clip, QRgb colour, double width, std::span<const QLineF> lines,
                   std::vector<QLineF>& rest) {
    if (!WideLinesExact(width)) {
        rest.insert(rest.end(), lines.begin(), lines.end());
        return;
    }
    DrawWide(image, clip, colour, width, lines, rest);
}

} // namespace vl
