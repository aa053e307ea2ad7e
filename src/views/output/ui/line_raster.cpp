#include "views/output/ui/line_raster.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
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
    // Bands with rows and columns between them that no band covers, where a line let out of its
    // band would show.
    const QRect rows[] = {
        {0, 0, side, side / 3}, {0, side / 3 + 2, side, side / 3 - 5}, {0, 2 * side / 3 - 1, side, side}};
    const QRect columns[] = {{0, 0, side / 2 + 3, side},
                             {side / 2 + 5, 0, side, side / 2 - 5},
                             {side / 2 + 5, side / 2 - 3, 17, 40},
                             {side / 2 + 23, side / 2 - 3, side, side}};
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

} // namespace vl
