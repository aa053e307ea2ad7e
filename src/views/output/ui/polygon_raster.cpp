#include "views/output/ui/polygon_raster.h"

#include "views/output/ui/line_raster.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vl {

namespace {

// The engine holds crossings in 16.16 fixed point in an int; within +-16383 neither they nor an edge's
// slope can overflow.
constexpr int kCoordinateLimit = 16383;
// The longest edge (along either axis) whose crossings have been compared with the engine's, every
// shape up to it one by one (the polygon test's everyEdge, run with a wider reach).
constexpr int kEdgeLimit = 1024;
// The engine takes polygons of up to 65535 points; these are walls of a few, and the scratch space
// for their edges is kept on the stack.
constexpr int kVertexLimit = 64;
// The stroker steps along edges in 16.16 fixed point as well, in the picture's own coordinates.
constexpr int kOutlineLimit = 32767;

// Where and what to write: the picture's pixels and the clip, inclusive, within the picture.
struct Target {
    std::uint32_t* bits = nullptr;
    qsizetype stride = 0; // in pixels
    int left = 0, top = 0, right = -1, bottom = -1;
    int width = 0, height = 0;
    std::uint32_t pixel = 0;
};

// Whether `image` can be written as the painter would write `colour`, and where: only an image whose
// pixels are its own is written through its constant bits, as bits() would detach it, which is not
// safe from several threads.
bool OpenTarget(QImage& image, const QRect& clip, QRgb colour, Target& t) {
    // A clip of negative size is left to the painter, which may read it otherwise.
    if (clip.width() < 0 || clip.height() < 0 || !DirectlyWritable(image, colour)) return false;
    t.width = image.width();
    t.height = image.height();
    t.bits = reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(image.constBits()));
    if (!t.bits) return false; // a null image
    t.stride = image.bytesPerLine() / 4;
    // The clip within the picture; when nothing is, right < left and bottom < top.
    t.left = std::max(clip.left(), 0);
    t.top = std::max(clip.top(), 0);
    t.right = std::min(clip.right(), t.width - 1);
    t.bottom = std::min(clip.bottom(), t.height - 1);
    if (t.left > t.right || t.top > t.bottom) {
        t.left = t.top = 0;
        t.right = t.bottom = -1;
    }
    // Opaque, so the same word in all three formats.
    t.pixel = colour;
    return true;
}

// The whole number `v` is, when it is one within [lo, hi].
bool WholeIn(double v, int lo, int hi, int& out) {
    if (!(v >= lo && v <= hi)) return false; // NaN too
    const int i = static_cast<int>(v);
    if (i != v) return false;
    out = i;
    return true;
}

// A coordinate as a whole number within [lo, hi].
bool Coordinate(double v, int lo, int hi, int& out) {
    return WholeIn(v, lo, hi, out);
}
bool Coordinate(int v, int lo, int hi, int& out) {
    out = v;
    return v >= lo && v <= hi;
}

// A polygon's vertices as whole pixels, and their box.
struct Vertices {
    int n = 0;
    int xs[kVertexLimit], ys[kVertexLimit];
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;

    // False when there are too many points or one is not a whole number within [lo, hiX] across and
    // [lo, hiY] down.
    template <class P> bool Take(std::span<const P> points, int lo, int hiX, int hiY) {
        if (points.size() > static_cast<std::size_t>(kVertexLimit)) return false;
        n = static_cast<int>(points.size());
        for (int i = 0; i < n; ++i) {
            const P& p = points[static_cast<std::size_t>(i)];
            if (!Coordinate(p.x(), lo, hiX, xs[i]) || !Coordinate(p.y(), lo, hiY, ys[i])) return false;
            minX = std::min(minX, xs[i]);
            maxX = std::max(maxX, xs[i]);
            minY = std::min(minY, ys[i]);
            maxY = std::max(maxY, ys[i]);
        }
        return true;
    }
    bool Within(int lo, int hiX, int hiY) const {
        return minX >= lo && minY >= lo && maxX <= hiX && maxY <= hiY;
    }
    // A quad within two pixels each way (see below).
    bool Small() const { return n == 4 && maxX - minX <= 2 && maxY - minY <= 2; }
};

// ---- Small quads --------------------------------------------------------------------------------

// Most walls on a far-off view are quads whose vertices lie within two pixels of each other each way.
// Drawn as any polygon, each costs its set-up (edges, slopes, joins), some thousand instructions, for a
// handful of pixels. Fill and Outline move with their vertices whole pixel by whole pixel and are cut by
// the clip pixel by pixel, so such a quad's pixels follow from where its vertices lie within its 3 by 3
// box: 3^8 shapes, each worked out once (by Fill and Outline themselves, on a scratch picture) the first
// time it is drawn, and then stamped.
constexpr int kSmallShapes = 6561;
// Per shape: the fill's pixels in the box's top-left 2 by 2 (bits 0-3, row by row), the outline's in
// the box widened by a pixel each way, 5 by 5 (bits 4-28), bit 30 when a pixel fell elsewhere (the
// shape is then drawn as any polygon), and bit 31 once worked out.
std::atomic<std::uint32_t> smallShapes[kSmallShapes];
constexpr std::uint32_t kShapeKnown = 0x80000000u, kShapeElsewhere = 0x40000000u;

bool Fill(QImage& image, const QRect& clip, QRgb colour, std::span<const QPointF> points, bool small);
bool Outline(QImage& image, const QRect& clip, QRgb colour, std::span<const QPointF> points, bool small);

// The shape of a small quad.
int SmallShape(const Vertices& v) {
    int shape = 0;
    for (int i = 3; i >= 0; --i) shape = shape * 9 + (v.xs[i] - v.minX) * 3 + (v.ys[i] - v.minY);
    return shape;
}

// The quad of a shape with its box's corner at (2, 2), as the shapes are worked out on a scratch
// picture of 7 by 7 (the outline's reach within it).
std::array<QPointF, 4> SmallQuadAt2(int shape) {
    std::array<QPointF, 4> quad;
    for (QPointF& p : quad) {
        p = QPointF(2 + shape % 9 / 3, 2 + shape % 3);
        shape /= 9;
    }
    return quad;
}

// The pixels in `ink` of a shape's scratch picture as bits, row by row, of the square `across` wide
// from `reach` up and left of the box's corner at (2, 2); kShapeElsewhere when one lies outside it.
std::uint32_t InkBits(const QImage& scratch, QRgb ink, int reach, int across) {
    std::uint32_t bits = 0;
    const int from = 2 - reach;
    for (int y = 0; y < scratch.height(); ++y)
        for (int x = 0; x < scratch.width(); ++x) {
            if (scratch.pixel(x, y) != ink) continue;
            if (x < from || y < from || x >= from + across || y >= from + across)
                bits |= kShapeElsewhere;
            else
                bits |= std::uint32_t{1} << ((y - from) * across + (x - from));
        }
    return bits;
}

// Worked out once per shape, out of the way of the lookup.
[[gnu::noinline, gnu::cold]] std::uint32_t WorkOutSmallShape(int shape) {
    // Two threads working out the same shape store the same bits.
    const std::array<QPointF, 4> quad = SmallQuadAt2(shape);
    std::uint32_t bits = kShapeKnown;
    constexpr QRgb kInk = 0xffffffffu;
    for (const bool outline : {false, true}) {
        QImage scratch(7, 7, QImage::Format_RGB32);
        scratch.fill(0xff000000u);
        if (!(outline ? Outline(scratch, scratch.rect(), kInk, quad, false)
                      : Fill(scratch, scratch.rect(), kInk, quad, false)))
            return 0; // never: the quad lies within the picture
        const std::uint32_t found = outline ? InkBits(scratch, kInk, 1, 5) : InkBits(scratch, kInk, 0, 2);
        bits |= (found & kShapeElsewhere) | (found & ~kShapeElsewhere) << (outline ? 4 : 0);
    }
    smallShapes[shape].store(bits, std::memory_order_relaxed);
    return bits;
}

inline std::uint32_t SmallShapePixels(int shape) {
    const std::uint32_t known = smallShapes[shape].load(std::memory_order_relaxed);
    return known & kShapeKnown ? known : WorkOutSmallShape(shape);
}

// A small quad's fill from its shape's pixels (the fill's: every pixel lies in the top-left 2 by 2 of
// the box), cut by the clip.
void StampFill(const Target& t, const Vertices& v, std::uint32_t bits) {
    for (int k = 0; k < 4; ++k) {
        const int x = v.minX + (k & 1), y = v.minY + (k >> 1);
        if ((bits >> k & 1) && x >= t.left && x <= t.right && y >= t.top && y <= t.bottom)
            t.bits[static_cast<qsizetype>(y) * t.stride + x] = t.pixel;
    }
}

// A small quad's outline from its shape's pixels (within a pixel of the box), cut by the clip.
void StampOutline(const Target& t, const Vertices& v, std::uint32_t bits) {
    bits = bits >> 4 & 0x1ffffffu;
    if (v.minX - 1 >= t.left && v.maxX + 1 <= t.right && v.minY - 1 >= t.top && v.maxY + 1 <= t.bottom) {
        // Wholly within the clip, as most are.
        std::uint32_t* const corner = t.bits + static_cast<qsizetype>(v.minY - 1) * t.stride + (v.minX - 1);
        while (bits) {
            const int k = std::countr_zero(bits);
            bits &= bits - 1;
            corner[static_cast<qsizetype>(k / 5) * t.stride + k % 5] = t.pixel;
        }
        return;
    }
    while (bits) {
        const int k = std::countr_zero(bits);
        bits &= bits - 1;
        const int x = v.minX - 1 + k % 5, y = v.minY - 1 + k / 5;
        if (x >= t.left && x <= t.right && y >= t.top && y <= t.bottom)
            t.bits[static_cast<qsizetype>(y) * t.stride + x] = t.pixel;
    }
}

// The same small quads' edges drawn as thin lines, one by one (DrawThinLines): per shape the pixels
// of the box, 3 by 3 (bits 0-8; a line reaches no further than its endpoints' box), bit 30 when one
// fell elsewhere and bit 31 once worked out.
std::atomic<std::uint32_t> smallEdges[kSmallShapes];

[[gnu::noinline, gnu::cold]] std::uint32_t WorkOutSmallEdges(int shape) {
    const std::array<QPointF, 4> quad = SmallQuadAt2(shape);
    const QLineF edges[] = {{quad[3], quad[0]}, {quad[0], quad[1]}, {quad[1], quad[2]}, {quad[2], quad[3]}};
    constexpr QRgb kInk = 0xffffffffu;
    QImage scratch(7, 7, QImage::Format_RGB32);
    scratch.fill(0xff000000u);
    std::vector<QLineF> rest;
    DrawThinLines(scratch, scratch.rect(), kInk, edges, rest);
    const std::uint32_t bits =
        kShapeKnown | (rest.empty() ? 0 : kShapeElsewhere) | InkBits(scratch, kInk, 0, 3);
    smallEdges[shape].store(bits, std::memory_order_relaxed);
    return bits;
}

inline std::uint32_t SmallEdgePixels(int shape) {
    const std::uint32_t known = smallEdges[shape].load(std::memory_order_relaxed);
    return known & kShapeKnown ? known : WorkOutSmallEdges(shape);
}

// ---- Fill ----------------------------------------------------------------------------------------

// One row's run of pixels, count >= 1. Short runs are most, and of every length: they are written
// with a few stores that overlap rather than a loop whose end the processor would have to guess.
inline void Span(std::uint32_t* p, int count, std::uint32_t pixel) {
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
    const auto put4 = [&](std::uint32_t* q) { _mm_storeu_si128(reinterpret_cast<__m128i*>(q), four); };
    if (count >= 4) {
        for (int i = 0; i < count - 4; i += 4) put4(p + i);
        put4(p + count - 4);
        return;
    }
    const std::uint64_t two = pixel * 0x100000001u;
    if (count >= 2) {
        std::memcpy(p, &two, 8);
        std::memcpy(p + count - 2, &two, 8);
        return;
    }
    p[0] = pixel;
#else
    for (int i = 0; i < count; ++i) p[i] = pixel;
#endif
}

// The engine's scan conversion, for whole-pixel vertices. Each row y is sampled along its middle,
// y + 0.5; an edge between rows y1 < y2 crosses rows y1 .. y2 - 1 (direction does not matter:
// the engine walks every edge from its upper end). At those rows it carries the crossing plus half a
// pixel in 16.16 fixed point: from the upper end's x, plus half a pixel, plus half the slope
// (rounded down), plus the slope per row, the slope being dx / dy in 16.16 truncated toward zero;
// the crossing's column is that value rounded down. Horizontal edges cross nothing. A pixel of the
// row is filled when an odd number of the row's crossing columns are at or left of it, so pixels
// are filled from each odd crossing column up to, not including, the next one; that is a pixel
// whose middle lies right of one crossing and at or left of the next, with ties settled by the
// rounding. The clip cuts the rows and the spans, which is the same as cutting the polygon.
// The vertices taken within +-kCoordinateLimit; false, having drawn nothing, for an edge too long.
bool FillOn(const Target& t, const Vertices& v, bool small) {
    const int n = v.n;
    const int *xs = v.xs, *ys = v.ys;
    const int minX = v.minX, maxX = v.maxX, minY = v.minY, maxY = v.maxY;
    if (n < 3) return true; // no area
    if (small && v.Small()) {
        const std::uint32_t bits = SmallShapePixels(SmallShape(v));
        if (bits & kShapeElsewhere) return FillOn(t, v, false);
        StampFill(t, v, bits);
        return true;
    }
    // Rows minY .. maxY - 1 and columns minX .. maxX - 1 hold all that can be filled.
    const int rowFrom = std::max(minY, t.top), rowTo = std::min(maxY - 1, t.bottom);
    if (rowFrom > rowTo || maxX - 1 < t.left || minX > t.right) return true;

    struct Edge {
        int top, bottom; // the rows it crosses, top .. bottom - 1
        int x;           // the crossing plus half a pixel at its next row to draw, 16.16
        int slope;       // per row, 16.16
    };
    Edge edges[kVertexLimit];
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        int x1 = xs[i], y1 = ys[i], x2 = xs[j], y2 = ys[j];
        if (std::abs(x2 - x1) > kEdgeLimit || std::abs(y2 - y1) > kEdgeLimit) return false;
        if (y1 == y2) continue;
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        if (y2 <= rowFrom || y1 > rowTo) continue; // crosses no row drawn
        Edge& e = edges[count++];
        e.top = std::max(y1, rowFrom);
        e.bottom = std::min(y2, rowTo + 1);
        // In floating point, as the engine divides: the quotient is within 2^31 and the divisor
        // within 2^15, far too little for its rounding to cross a whole number, so truncating it is
        // truncating the exact quotient.
        e.slope = static_cast<int>(static_cast<double>(x2 - x1) * 65536.0 / static_cast<double>(y2 - y1));
        // At its first row drawn; the slope is a whole number of 16.16 steps, so this is the sum the
        // engine reaches row by row. Within +-2^30: no overflow.
        e.x = x1 * 65536 + 32768 + (e.slope >> 1) + e.slope * (e.top - y1);
    }

    const int left = t.left, end = t.right + 1;
    const std::uint32_t pixel = t.pixel;
    constexpr int kBand = 64;
    if (maxX - minX < 64) {
        // Narrow: a row's pixels as bits from minX, each crossing flipping every bit from its column
        // on, so that what is left set is the pixels with an odd number of crossings at or left of
        // them; no sorting. Crossings lie within minX .. maxX, as the slopes are truncated toward
        // the upper ends.
        const int first = std::max(left, minX), last = std::min(end, maxX); // last exclusive
        if (first >= last) return true;
        const std::uint64_t within =
            (~std::uint64_t{0} << (first - minX)) & (~std::uint64_t{0} >> (64 - (last - minX)));
        std::uint64_t bits[kBand];
        for (int from = rowFrom; from <= rowTo; from += kBand) {
            const int to = std::min(from + kBand, rowTo + 1); // exclusive
            std::fill_n(bits, to - from, std::uint64_t{0});
            for (int i = 0; i < count; ++i) {
                Edge& e = edges[i];
                const int r1 = std::min(e.bottom, to);
                for (int r = std::max(e.top, from); r < r1; ++r, e.x += e.slope)
                    bits[r - from] ^= ~std::uint64_t{0} << ((e.x >> 16) - minX);
            }
            std::uint32_t* row = t.bits + static_cast<qsizetype>(from) * t.stride + first;
            for (int r = 0; r < to - from; ++r, row += t.stride) {
                std::uint64_t m = (bits[r] & within) >> (first - minX);
                while (m) {
                    const int a = std::countr_zero(m);
                    Span(row + a, std::countr_one(m >> a), pixel);
                    m &= m + (m & (0 - m)); // the lowest run of bits cleared by carrying through it
                }
            }
        }
        return true;
    }
    // Wide: each edge lays its crossings into a band of rows, then each row is filled between them,
    // in order. Most rows have two.
    int crossings[kBand][kVertexLimit];
    int found[kBand];
    for (int from = rowFrom; from <= rowTo; from += kBand) {
        const int to = std::min(from + kBand, rowTo + 1); // exclusive
        std::fill_n(found, to - from, 0);
        for (int i = 0; i < count; ++i) {
            Edge& e = edges[i];
            const int r1 = std::min(e.bottom, to);
            for (int r = std::max(e.top, from); r < r1; ++r, e.x += e.slope) {
                int& k = found[r - from];
                crossings[r - from][k++] = e.x >> 16;
            }
        }
        std::uint32_t* row = t.bits + static_cast<qsizetype>(from) * t.stride;
        for (int r = 0; r < to - from; ++r, row += t.stride) {
            int* c = crossings[r];
            const int k = found[r];
            for (int i = 1; i < k; ++i) { // in order, by insertion: a row has a few crossings
                const int v = c[i];
                int m = i;
                for (; m > 0 && c[m - 1] > v; --m) c[m] = c[m - 1];
                c[m] = v;
            }
            for (int i = 0; i + 1 < k; i += 2) {
                const int a = std::max(c[i], left), b = std::min(c[i + 1], end);
                if (a < b) Span(row + a, b - a, pixel);
            }
        }
    }
    return true;
}

bool Fill(QImage& image, const QRect& clip, QRgb colour, std::span<const QPointF> points, bool small) {
    Vertices v;
    if (!v.Take(points, -kCoordinateLimit, kCoordinateLimit, kCoordinateLimit)) return false;
    Target t;
    if (!OpenTarget(image, clip, colour, t)) return false;
    return FillOn(t, v, small);
}

// ---- Outline -------------------------------------------------------------------------------------

// The directions of a run of pixels, as the stroker tells them apart.
enum Direction : int {
    kNoDirection = 0,
    kDown = 1,
    kUp = 2,
    kRight = 4,
    kLeft = 8,
    kVerticalMask = kDown | kUp,
    kHorizontalMask = kRight | kLeft,
};

struct Pixel {
    int x, y;
    bool operator==(const Pixel&) const = default;
};
constexpr Pixel kNoPixel{INT_MIN, INT_MIN};

// The engine's cosmetic stroke of a closed polygon with whole-pixel vertices within the picture.
// Every edge is one run of pixels, one per row or column along its longer axis (columns when both
// are as long), from the end with the smaller coordinate there: the end pixel with the smaller
// coordinate is drawn, the other is not, so each edge draws its end vertex or its start vertex by its
// direction. Across the run the other coordinate is carried in 16.16 fixed point: from that end's
// own coordinate (plus half the slope, rounded down, when the slope is positive), the slope per step
// (truncated toward zero), each pixel taking the row or column it floors to. Then the joins are
// mended against the previous edge's last pixel, in the order of the path, the first edge against the
// closing one: a run that turns straight back along its axis gets the vertex's pixel (a square cap at
// that end, which also starts it half a slope further on); a run whose first pixel repeats the last
// is cut by it, so a run of one pixel from its upper end moves to the pixel after; a run whose first
// pixel leaves a gap after a turn gets one more pixel before it. Edges of no length draw nothing and
// keep what the last edge left.
class Outliner {
  public:
    // `clipped` when some pixel might fall outside the clip.
    Outliner(const Target& t, bool clipped) : t_(t), clipped_(clipped) {}

    void Polygon(const int* xs, const int* ys, int n) {
        if (n < 2) return;
        // The first edge's join is mended against the closing edge, which the engine works out before
        // it draws anything: from the last point, or from the one before it when the polygon repeats
        // its first point at its end.
        const int last = (xs[n - 1] == xs[0] && ys[n - 1] == ys[0] && n > 2) ? n - 2 : n - 1;
        Predict(xs[last], ys[last], xs[0], ys[0]);
        for (int i = 1; i < n; ++i) Run(xs[i - 1], ys[i - 1], xs[i], ys[i]);
        Run(xs[n - 1], ys[n - 1], xs[0], ys[0]);
    }

  private:
    // One edge, (a1, b1) to (a2, b2) along its longer axis a and across it b, in the direction of the
    // path; `vertical` when a is y.
    struct Along {
        bool vertical, swapped;
        int dir;
        int a1, a2, b1;     // a1 < a2 once swapped
        std::int64_t slope; // across per step, 16.16
    };

    static bool Measure(int x1, int y1, int x2, int y2, Along& e) {
        const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
        if (dx == 0 && dy == 0) return false;
        e.vertical = dx < dy;
        int a1 = e.vertical ? y1 : x1, a2 = e.vertical ? y2 : x2;
        int b1 = e.vertical ? x1 : y1, b2 = e.vertical ? x2 : y2;
        e.swapped = a1 > a2;
        if (e.swapped) {
            std::swap(a1, a2);
            std::swap(b1, b2);
        }
        e.dir = e.vertical ? (e.swapped ? kUp : kDown) : (e.swapped ? kLeft : kRight);
        e.a1 = a1;
        e.a2 = a2;
        e.b1 = b1;
        // Divided in floating point, exactly as in integers for these magnitudes (see Fill).
        e.slope =
            static_cast<std::int64_t>(static_cast<double>(b2 - b1) * 65536.0 / static_cast<double>(a2 - a1));
        return true;
    }

    static Pixel At(const Along& e, std::int64_t b, int a) {
        const int across = static_cast<int>(b >> 16);
        return e.vertical ? Pixel{across, a} : Pixel{a, across};
    }

    static bool AxisAligned(std::int64_t slope) { return std::abs(slope) < (1 << 14); }

    // The last pixel and direction the closing edge will leave, without drawing it (and without the
    // mending it will get, as in the engine).
    void Predict(int x1, int y1, int x2, int y2) {
        lastPixel_ = kNoPixel;
        Along e;
        if (!Measure(x1, y1, x2, y2, e)) return;
        const std::int64_t b = static_cast<std::int64_t>(e.b1) * 65536 + (e.slope > 0 ? e.slope >> 1 : 0);
        lastPixel_ = e.swapped ? At(e, b, e.a1) : At(e, b + (e.a2 - e.a1 - 1) * e.slope, e.a2 - 1);
        lastDir_ = e.dir;
        lastAxisAligned_ = AxisAligned(e.slope);
    }

    void Run(int x1, int y1, int x2, int y2) {
        Along e;
        if (!Measure(x1, y1, x2, y2, e)) return;
        const std::int64_t slope = e.slope;
        // Turning straight back: a cap at the shared vertex.
        const int mask = e.vertical ? kVerticalMask : kHorizontalMask;
        const bool turnsBack = (lastDir_ ^ mask) == e.dir;
        const bool capBegin = turnsBack && !e.swapped, capEnd = turnsBack && e.swapped;
        int a = e.a1, end = e.a2 + (capEnd ? 1 : 0); // end exclusive
        std::int64_t b = static_cast<std::int64_t>(e.b1) * 65536;
        if (slope > 0) b += capBegin ? slope - (slope >> 1) : slope >> 1;
        Pixel first = At(e, b, a), last = At(e, b + (end - a - 1) * slope, end - 1);
        if (e.swapped) std::swap(first, last);
        const bool axisAligned = AxisAligned(slope);
        if (lastPixel_ != kNoPixel) {
            if (first == lastPixel_) {
                // Drawn already: dropped from the run's start in the path's order.
                if (e.swapped) {
                    --end;
                } else {
                    ++a;
                    b += slope;
                }
            } else if (lastDir_ != e.dir &&
                       ((axisAligned && lastAxisAligned_ && lastPixel_.x != first.x &&
                         lastPixel_.y != first.y) ||
                        std::abs(lastPixel_.x - first.x) > 1 || std::abs(lastPixel_.y - first.y) > 1)) {
                // A gap at the turn: one pixel more at the run's start in the path's order.
                if (e.swapped) {
                    ++end;
                } else {
                    --a;
                    b -= slope;
                }
            }
            // The engine also shifts a run by half a step when it goes on in the last one's direction
            // but starts more than a pixel further along: with whole-pixel vertices consecutive runs
            // always meet within a pixel, so that never happens here.
        }
        lastDir_ = e.dir;
        lastAxisAligned_ = axisAligned;
        // At least one pixel, even where the cut above emptied the run (then the pixel after it).
        do {
            Plot(At(e, b, a));
            b += slope;
        } while (++a < end);
        lastPixel_ = last;
    }

    void Plot(Pixel p) const {
        if (!clipped_ || (p.x >= t_.left && p.x <= t_.right && p.y >= t_.top && p.y <= t_.bottom))
            t_.bits[static_cast<qsizetype>(p.y) * t_.stride + p.x] = t_.pixel;
    }

    const Target& t_;
    const bool clipped_;
    Pixel lastPixel_ = kNoPixel;
    int lastDir_ = kNoDirection;
    bool lastAxisAligned_ = false;
};

// The stroker cuts edges that leave the picture in floating point, which moves their ends off whole
// pixels: only polygons within the picture are drawn here, within these.
int OutlineLastX(const Target& t) {
    return std::min(t.width - 1, kOutlineLimit);
}
int OutlineLastY(const Target& t) {
    return std::min(t.height - 1, kOutlineLimit);
}

// The vertices taken within [0, OutlineLastX] and [0, OutlineLastY].
void OutlineOn(const Target& t, const Vertices& v, bool small) {
    if (v.n < 2) return;
    if (small && v.Small()) {
        const std::uint32_t bits = SmallShapePixels(SmallShape(v));
        if (!(bits & kShapeElsewhere)) {
            StampOutline(t, v, bits);
            return;
        }
    }
    // Every pixel lies within a pixel of the vertices' box (the mended joins reach one step past an
    // edge's end); two to spare.
    const int minX = v.minX - 2, minY = v.minY - 2, maxX = v.maxX + 2, maxY = v.maxY + 2;
    if (maxX < t.left || minX > t.right || maxY < t.top || minY > t.bottom) return;
    const bool clipped = minX < t.left || maxX > t.right || minY < t.top || maxY > t.bottom;
    Outliner(t, clipped).Polygon(v.xs, v.ys, v.n);
}

bool Outline(QImage& image, const QRect& clip, QRgb colour, std::span<const QPointF> points, bool small) {
    if (points.size() > static_cast<std::size_t>(kVertexLimit)) return false;
    Target t;
    if (!OpenTarget(image, clip, colour, t)) return false;
    Vertices v;
    if (!v.Take(points, 0, OutlineLastX(t), OutlineLastY(t))) return false;
    OutlineOn(t, v, small);
    return true;
}

// ---- Self-checks ---------------------------------------------------------------------------------

// The pixels of two scratch pictures of up to `capacity` pixels, reused by every sample of a check:
// fresh memory is what costs most here.
class Scratch {
  public:
    explicit Scratch(int capacity) : painted_(static_cast<std::size_t>(capacity)), drawn_(painted_.size()) {}

    // Every polygon of `polygons` drawn by the painter (brush `colour`, or with `outline` only the
    // cosmetic pen) with each clip of `bands` in turn, and here with the same clips, on pictures of
    // `size` and `format` filled with `background` first: whether every polygon was drawn here and
    // both agree to the bit.
    bool Agree(QSize size, QImage::Format format, QRgb background, QRgb colour, bool outline,
               const std::vector<QPolygonF>& polygons, std::span<const QRect> bands) {
        const auto pixels = static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height());
        if (pixels > painted_.size()) return false;
        const qsizetype rowBytes = static_cast<qsizetype>(size.width()) * 4;
        QImage painted(reinterpret_cast<uchar*>(painted_.data()), size.width(), size.height(), rowBytes,
                       format);
        QImage drawn(reinterpret_cast<uchar*>(drawn_.data()), size.width(), size.height(), rowBytes, format);
        painted.fill(background);
        drawn.fill(background);
        for (const QRect& band : bands) {
            QPainter p(&painted);
            p.setRenderHint(QPainter::Antialiasing, false);
            if (outline) {
                QPen pen{QColor::fromRgb(colour)};
                pen.setWidth(0);
                pen.setCosmetic(true);
                pen.setCapStyle(Qt::SquareCap);
                pen.setJoinStyle(Qt::RoundJoin);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgb(colour));
            }
            p.setClipRect(band);
            for (const QPolygonF& polygon : polygons) p.drawPolygon(polygon, Qt::OddEvenFill);
            p.end();
            for (const QPolygonF& polygon : polygons) {
                const std::span<const QPointF> points(polygon.constData(),
                                                      static_cast<std::size_t>(polygon.size()));
                if (!(outline ? Outline(drawn, band, colour, points, true)
                              : Fill(drawn, band, colour, points, true)))
                    return false; // every sample is one to draw here
            }
        }
        return std::equal(painted_.begin(), painted_.begin() + static_cast<std::ptrdiff_t>(pixels),
                          drawn_.begin());
    }

  private:
    std::vector<std::uint32_t> painted_, drawn_;
};

QPolygonF Polygon(std::initializer_list<QPoint> points) {
    QPolygonF p;
    for (const QPoint& q : points) p << QPointF(q);
    return p;
}

// Every edge shape up to kReach pixels along either axis, each as a parallelogram one pixel wide
// whose two slanted sides are that shape, walked down and up: alone on its rows, so a crossing one
// column off shows. The parallelograms of one dy are fanned out along a shelf by slope, so that they
// never touch, the shelves one under another.
std::vector<QPolygonF> EdgeShapes(int reach, int& width, int& height) {
    std::vector<QPolygonF> out;
    width = 0;
    int top = 0;
    for (int dy = 1; dy <= reach; ++dy) {
        int left = reach; // room for the steepest edge leaning left
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint a(left, top), b(left + dx, top + dy);
            out.push_back(Polygon({a, b, b + QPoint(1, 0), a + QPoint(1, 0)}));
            width = std::max(width, std::max(left, left + dx) + 2);
            left += 2;
        }
        top += dy + 1;
    }
    height = top;
    return out;
}

// Polygons at random within a picture of `size` (a fixed sequence): 3 to 9 vertices, often repeated,
// on a line with the last one, or back on the first; small, thin and self-intersecting ones.
std::vector<QPolygonF> Scattered(QSize size, int count, int reach, unsigned seed) {
    std::minstd_rand rng(seed);
    const auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<QPolygonF> out;
    for (int k = 0; k < count; ++k) {
        const int n = 3 + below(7);
        const QPoint c(below(size.width()), below(size.height()));
        QPolygonF p;
        for (int i = 0; i < n; ++i) {
            QPoint q(std::clamp(c.x() + below(2 * reach + 1) - reach, 0, size.width() - 1),
                     std::clamp(c.y() + below(2 * reach + 1) - reach, 0, size.height() - 1));
            if (i > 0) {
                const QPoint prev = p.back().toPoint();
                switch (below(6)) {
                case 0:
                    q = p[below(i)].toPoint();
                    break;
                case 1:
                    q.setX(prev.x());
                    break;
                case 2:
                    q.setY(prev.y());
                    break;
                default:
                    break;
                }
            }
            p << QPointF(q);
        }
        if (below(4) == 0) p << p.front();
        out.push_back(p);
    }
    return out;
}

// Four bands over a picture of `size`, two by two, with a row and a column between them that none
// covers: edges cut by bands across and down, and pixels that must be left as they were.
std::array<QRect, 4> Quarters(QSize size) {
    const int w = size.width(), h = size.height(), x = w / 2, y = h / 2;
    return {QRect(0, 0, x, y), QRect(x + 1, 0, w, y - 3), QRect(0, y + 1, x - 5, h),
            QRect(x - 4, y + 1, w, h)};
}

// Every edge shape up to 12 pixels each way; slivers a pixel or less across at every slope, nearly
// flat and nearly upright; bow ties and stars (crossing edges), edges over edges and points on points;
// polygons leaning far out of the picture; random small and mid-sized polygons; the far ends of long
// edges. Each set is drawn in bands whose edges cut through it or over the whole picture, in the
// three formats.
bool FillSelfCheck() {
    // The odd ones are drawn six of a kind at a time, each in a cell of its own so that none hides
    // another's pixels; the pictures are kept small.
    constexpr int kCell = 64, kAcross = 3, kDown = 2;
    const QSize cells(kCell * kAcross, kCell * kDown);
    const QRect whole(QPoint(0, 0), cells);
    int w = 0, h = 0;
    const std::vector<QPolygonF> shapes = EdgeShapes(12, w, h);
    Scratch s(std::max(w * h, cells.width() * cells.height()));
    if (!s.Agree({w, h}, QImage::Format_RGB32, 0xff3c5a78u, 0xffe0c010u, false, shapes, Quarters({w, h})))
        return false;

    using Make = QPolygonF (*)(int i, int x, int y);
    const Make kinds[] = {
        // Slivers from a vertex to two neighbouring points far off: wedges under a pixel wide.
        [](int i, int x, int y) {
            return Polygon({{x, y}, {x + 40 + i, y + i % 7}, {x + 41 + i, y + i % 7 + 1}});
        },
        [](int i, int x, int y) {
            return Polygon({{x + 3, y}, {x + 3 + i % 5, y + 45}, {x + 4 + i % 5, y + 44}});
        },
        [](int i, int x, int y) {
            return Polygon({{x, y + 20}, {x + 50, y + 20 + i}, {x + 50, y + 21 + i}, {x, y + 20}});
        },
        // Bow ties and five-pointed stars: crossing edges, odd-even holes.
        [](int i, int x, int y) {
            return Polygon({{x, y}, {x + i, y + i + 3}, {x + i, y}, {x, y + i + 3}});
        },
        [](int i, int x, int y) {
            return Polygon({{x + 10 + i, y},
                            {x + 16 + i, y + 19 + i},
                            {x, y + 7},
                            {x + 20 + 2 * i, y + 7},
                            {x + 4, y + 19 + i}});
        },
        // An edge walked there and back, points on points, and a zero-area zig-zag.
        [](int i, int x, int y) {
            return Polygon({{x, y}, {x + 9, y + i}, {x + 20, y}, {x + 9, y + i}, {x + 2, y + 30}});
        },
        [](int i, int x, int y) {
            return Polygon({{x, y}, {x, y}, {x + i, y + 5}, {x + i, y + 5}, {x + 3, y + 12}, {x, y}});
        },
        [](int i, int x, int y) {
            return Polygon({{x, y}, {x + 5, y + i}, {x + 10, y + 2 * i}, {x + 5, y + i}});
        },
    };
    for (const Make make : kinds) {
        for (int from = 0; from < 24; from += kAcross * kDown) {
            std::vector<QPolygonF> some;
            for (int k = 0; k < kAcross * kDown; ++k)
                some.push_back(make(from + k, kCell * (k % kAcross), kCell * (k / kAcross)));
            if (!s.Agree(cells, QImage::Format_ARGB32, 0xff204020u, 0xff80ff80u, false, some,
                         Quarters(cells)))
                return false;
        }
    }
    // Leaning far out of the picture on every side, a few at a time.
    std::vector<QPolygonF> out;
    for (int i = 0; i < 4; ++i) {
        const int x = 30 + 40 * i, y = 20 + 25 * i;
        out.push_back(Polygon({{-300 + i, y}, {x, -200}, {x + 7, y + 9}}));
        out.push_back(
            Polygon({{cells.width() + 500, y + i}, {x, cells.height() + 300 + i}, {x - 9, y}, {x, y - 4}}));
    }
    if (!s.Agree(cells, QImage::Format_RGB32, 0xff000000u, 0xffffffffu, false, out, Quarters(cells)) ||
        !s.Agree(cells, QImage::Format_ARGB32_Premultiplied, 0xff808080u, 0xff2040f0u, false,
                 Scattered(cells, 150, 6, 1), std::span(&whole, 1)) ||
        !s.Agree(cells, QImage::Format_RGB32, 0xff102030u, 0xfff0e0d0u, false, Scattered(cells, 8, 40, 2),
                 Quarters(cells)))
        return false;

    // The last rows of long edges (up to the longest taken, and a quarter as wide), where the per-row
    // sums have drifted furthest from the exact crossings: parallelograms a pixel wide reaching down
    // from far above into a strip of 48 rows, side by side; over those rows each moves at most 14
    // pixels, within its 32. Two of them come so near a column in some row that only the rounding
    // of half the slope (down, not toward zero) settles it.
    constexpr int kStride = 32, kRows = 48;
    const QSize strip(cells.width() * cells.height() / kRows / kStride * kStride, kRows);
    std::vector<QSize> shapesOfTails = {{-38, 201}, {-58, 205}};
    std::minstd_rand rng(5);
    while (static_cast<int>(shapesOfTails.size()) < strip.width() / kStride) {
        const int dy = kEdgeLimit - static_cast<int>(rng() % 800);
        const int lean = dy / 4;
        shapesOfTails.emplace_back(static_cast<int>(rng() % static_cast<unsigned>(2 * lean + 1)) - lean, dy);
    }
    std::vector<QPolygonF> tails;
    for (int i = 0; i < static_cast<int>(shapesOfTails.size()); ++i) {
        const QSize d = shapesOfTails[static_cast<std::size_t>(i)];
        const QPoint b(kStride * i + kStride / 2, kRows - i % 5), a = b - QPoint(d.width(), d.height());
        tails.push_back(Polygon({a, b, b + QPoint(1, 0), a + QPoint(1, 0)}));
    }
    const QRect stripRect(QPoint(0, 0), strip);
    return s.Agree(strip, QImage::Format_RGB32, 0xff000000u, 0xffffffffu, false, tails,
                   std::span(&stripRect, 1));
}

// Every edge shape up to 10 pixels each way in both directions (the two-point polygon, drawn there
// and back) and in triangles; random polygons with edges of every length to 40, repeated points,
// edges on a line with the last, turns straight back and polygons closed on their first point, which
// between them take every way the joins are mended; vertices on the picture's edges. In bands and
// whole, in the three formats.
bool OutlineSelfCheck() {
    constexpr int kReach = 10;
    std::vector<QPolygonF> shapes;
    int top = 0, width = 0;
    for (int dy = -kReach; dy <= kReach; ++dy) {
        int left = 0;
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const QPoint a(left + (dx < 0 ? -dx : 0), top + (dy < 0 ? -dy : 0)), b = a + QPoint(dx, dy);
            shapes.push_back(Polygon({a, b}));
            left += std::abs(dx) + 2;
        }
        width = std::max(width, left);
        top += std::abs(dy) + 2;
    }
    const QSize size(width, top);
    const QRect whole(QPoint(0, 0), size);
    std::vector<QPolygonF> triangles;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const QPointF a = shapes[i][0], b = shapes[i][1];
        const QPointF c(i % 3 == 0 ? a.x() : b.x(), i % 3 == 1 ? b.y() : a.y());
        triangles.push_back(i % 2 ? QPolygonF({a, b, c}) : QPolygonF({c, b, a}));
    }
    Scratch s(size.width() * size.height());
    return s.Agree(size, QImage::Format_RGB32, 0xff3c5a78u, 0xffe0c010u, true, shapes, Quarters(size)) &&
           s.Agree(size, QImage::Format_ARGB32_Premultiplied, 0xfff0f0e8u, 0xff000000u, true, triangles,
                   std::span(&whole, 1)) &&
           s.Agree(size, QImage::Format_RGB32, 0xff204020u, 0xff80ff80u, true, Scattered(size, 300, 5, 3),
                   Quarters(size)) &&
           s.Agree(size, QImage::Format_RGB32, 0xff000000u, 0xffffffffu, true, Scattered(size, 60, 40, 4),
                   std::span(&whole, 1)) &&
           s.Agree(size, QImage::Format_ARGB32, 0xff102030u, 0xfff0e0d0u, true, Scattered(size, 30, 8, 5),
                   std::span(&whole, 1));
}

} // namespace

bool PolygonsExact() {
    static const bool exact = FillSelfCheck();
    return exact;
}

bool OutlinesExact() {
    static const bool exact = OutlineSelfCheck();
    return exact;
}

bool FillPolygon(QImage& image, const QRect& clip, QRgb colour, std::span<const QPointF> points) {
    return PolygonsExact() && Fill(image, clip, colour, points, true);
}

bool DrawPolygonOutline(QImage& image, const QRect& clip, QRgb colour, std::span<const QPointF> points) {
    return OutlinesExact() && Outline(image, clip, colour, points, true);
}

bool PolygonPicture::Open(QImage& image, const QRect& clip) {
    image_ = nullptr;
    Target t;
    if (!PolygonsExact() || !OpenTarget(image, clip, 0xff000000u, t)) return false;
    image_ = &image;
    bits_ = t.bits;
    stride_ = t.stride;
    left_ = t.left, top_ = t.top, right_ = t.right, bottom_ = t.bottom;
    width_ = t.width, height_ = t.height;
    outlines_ = OutlinesExact();
    return true;
}

int PolygonPicture::Draw(QRgb fill, const QRgb* pen, std::span<const QPointF> points) const {
    return DrawAny(fill, pen, points);
}
int PolygonPicture::Draw(QRgb fill, const QRgb* pen, std::span<const QPoint> points) const {
    return DrawAny(fill, pen, points);
}
bool PolygonPicture::Edges(QRgb colour, std::span<const QPointF> points) const {
    return EdgesAny(colour, points);
}
bool PolygonPicture::Edges(QRgb colour, std::span<const QPoint> points) const {
    return EdgesAny(colour, points);
}

template <class P> int PolygonPicture::DrawAny(QRgb fill, const QRgb* pen, std::span<const P> points) const {
    if (!image_ || qAlpha(fill) != 255 || !image_->isDetached()) return 0;
    Vertices v;
    if (!v.Take(points, -kCoordinateLimit, kCoordinateLimit, kCoordinateLimit)) return 0;
    Target t;
    t.bits = bits_;
    t.stride = stride_;
    t.left = left_, t.top = top_, t.right = right_, t.bottom = bottom_;
    t.width = width_, t.height = height_;
    t.pixel = fill;
    const bool outline =
        pen && outlines_ && qAlpha(*pen) == 255 && v.Within(0, OutlineLastX(t), OutlineLastY(t));
    // A small quad's shape is looked up once for both.
    if (v.Small()) {
        const std::uint32_t bits = SmallShapePixels(SmallShape(v));
        if (!(bits & kShapeElsewhere)) {
            StampFill(t, v, bits);
            if (!outline) return pen ? 1 : 2;
            t.pixel = *pen;
            StampOutline(t, v, bits);
            return 2;
        }
    }
    if (!FillOn(t, v, false)) return 0;
    if (!outline) return pen ? 1 : 2;
    t.pixel = *pen;
    OutlineOn(t, v, false);
    return 2;
}

template <class P> bool PolygonPicture::EdgesAny(QRgb colour, std::span<const P> points) const {
    if (!image_ || qAlpha(colour) != 255 || !image_->isDetached() || points.size() != 4 || !ThinLinesExact())
        return false;
    Target t;
    t.width = width_, t.height = height_;
    Vertices v;
    if (!v.Take(points, 0, OutlineLastX(t), OutlineLastY(t)) || !v.Small()) return false;
    std::uint32_t bits = SmallEdgePixels(SmallShape(v));
    if (bits & kShapeElsewhere) return false;
    bits &= 0x1ffu;
    while (bits) {
        const int k = std::countr_zero(bits);
        bits &= bits - 1;
        const int x = v.minX + k % 3, y = v.minY + k / 3;
        if (x >= left_ && x <= right_ && y >= top_ && y <= bottom_)
            bits_[static_cast<qsizetype>(y) * stride_ + x] = colour;
    }
    return true;
}

} // namespace vl
