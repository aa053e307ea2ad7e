#include "views/output/ui/banded_canvas.h"

#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <thread>
#include <unordered_map>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "views/output/ui/draw_threads.h"
#include "views/output/ui/label_glyphs.h"
#include "views/output/ui/line_raster.h"
#include "views/output/ui/qpainter_canvas.h"

namespace vl {

namespace {

// A style goes into its table once in a row of equal ones; a few recent entries are searched first.
template <class T> int Intern(std::vector<T>& table, const T& value) {
    const std::size_t n = table.size();
    for (std::size_t k = 0; k < std::min<std::size_t>(n, 8); ++k)
        if (table[n - 1 - k] == value) return static_cast<int>(n - 1 - k);
    table.push_back(value);
    return static_cast<int>(n);
}

constexpr float kHuge = 1e30f;
constexpr std::size_t kStreamBound = std::size_t{32} << 20; // bytes kept before a streamed picture is painted
constexpr std::size_t kMostStretches = 256;

// Whether a band's edge may change the pixels of a shape in this pen that it cuts: the raster engine
// draws a pen of more than one and up to three pixels as thin rectangles, which it clips before it
// steps along them, and a wider broken pen as a stroke outline it clips before it fills it.
bool CutChanges(const Pen& pen, double penScale) {
    if (pen.invert || pen.style == LineStyle::None || (pen.width <= 1 && penScale <= 1)) return false;
    const double w = pen.width * penScale;
    const bool broken = pen.style != LineStyle::Solid && pen.style != LineStyle::Inside;
    return w <= 3 || broken;
}

float Clamp(double v) {
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(std::clamp(v, -1e30, 1e30));
}

} // namespace

// One stretch of the picture's calls, kept by the thread that draws it: shapes with their boxes on
// the picture, and the styles they use.
namespace {
// Whether the picture being painted takes labels blitted from their glyphs (see CanBlit: an RGB32
// picture at one device pixel a pixel), and its resolution, which an atlas must share.
struct BlitTarget {
    bool blits = false;
    int dpiX = 0, dpiY = 0;
};

// A picture of its own over the target's pixels, which a band paints (with a painter of its own).
QImage OverPixels(QImage& target) {
    return QImage(target.bits(), target.width(), target.height(), target.bytesPerLine(), target.format());
}
} // namespace

// On cache lines of its own: each drawing thread writes its stretch's arrays' ends with every shape, and a
// line shared with a neighbouring stretch would pass between the threads.
class alignas(64) BandedCanvas::Stretch : public Canvas {
  public:
    enum class Kind : std::uint8_t { Line, Polyline, Polygon, Polygons, Ellipse, Text, Image, ImagePart };
    struct Item {
        Kind kind;
        bool onDevice; // its points are whole pixels of the picture, in `pixels`, not in `points`
        std::int32_t pen, fill, font;
        // Points of the item (or its label or picture number; polygons: where their sizes begin in
        // `sizes`, the number of polygons first).
        std::uint32_t first, count;
        float left, top, right, bottom; // box on the picture, pixels, with room for the pen
    };
    struct Label {
        std::uint32_t offset, length;                    // in text
        const TextLayoutCache::Layout* layout = nullptr; // laid out by Paint's thread; null: when painted
        // Its glyphs placed on the picture, in `glyphs`, and the atlas of their masks (null: not placed).
        std::uint32_t firstGlyph = 0, glyphCount = 0;
        const GlyphAtlas* atlas = nullptr;
    };
    struct Picture {
        const RasterImage* image;
        PictureRect source;
        bool part;
    };

    // A point mapped onto the picture that came out a whole pixel: a quarter of a canvas point's
    // bytes, which a picture of many small shapes writes once and reads once per repaint.
    struct Pixel {
        std::int16_t x, y;
    };

    DeviceTransform t;
    std::vector<Item> items;
    std::vector<CanvasPoint> points;
    std::vector<Pixel> pixels;
    std::string text;
    std::vector<Label> labels;
    std::vector<PlacedGlyph> glyphs;
    std::vector<Pen> pens;
    std::vector<Fill> fills;
    std::vector<Font> fonts;
    std::vector<Picture> pictures;
    std::vector<std::uint32_t> sizes;
    int pen = -1, fill = -1, font = -1;
    // Styles set since the part began (a part that sets none leaves those in force before it).
    bool penSet = false, fillSet = false, fontSet = false;
    double penMargin = 2;

    // Forgets what was drawn and starts in the given drawing state (null: none set yet).
    void Start(const DeviceTransform& transform, const Pen* p, const Fill* f, const Font* fo) {
        t = transform;
        items.clear();
        points.clear();
        pixels.clear();
        text.clear();
        labels.clear();
        glyphs.clear();
        pictures.clear();
        sizes.clear();
        pens.clear();
        fills.clear();
        fonts.clear();
        pen = fill = font = -1;
        if (p) pen = Intern(pens, *p);
        if (f) fill = Intern(fills, *f);
        if (fo) font = Intern(fonts, *fo);
        penSet = fillSet = fontSet = false;
        penMargin = PenMargin();
    }
    // Forgets what was drawn, keeping the styles in force (as the first entries of their tables).
    void Forget() {
        const Pen* p = pen >= 0 ? &pens[static_cast<std::size_t>(pen)] : nullptr;
        const Fill* f = fill >= 0 ? &fills[static_cast<std::size_t>(fill)] : nullptr;
        const Font* fo = font >= 0 ? &fonts[static_cast<std::size_t>(font)] : nullptr;
        const Pen kp = p ? *p : Pen{};
        const Fill kf = f ? *f : Fill{};
        const Font kfo = fo ? *fo : Font{};
        const bool ps = penSet, fs = fillSet, fos = fontSet;
        Start(t, p ? &kp : nullptr, f ? &kf : nullptr, fo ? &kfo : nullptr);
        penSet = ps, fillSet = fs, fontSet = fos;
    }
    const Pen* CurrentPen() const { return pen >= 0 ? &pens[static_cast<std::size_t>(pen)] : nullptr; }
    const Fill* CurrentFill() const { return fill >= 0 ? &fills[static_cast<std::size_t>(fill)] : nullptr; }
    const Font* CurrentFont() const { return font >= 0 ? &fonts[static_cast<std::size_t>(font)] : nullptr; }

    std::size_t Bytes() const {
        return items.size() * sizeof(Item) + points.size() * sizeof(CanvasPoint) +
               pixels.size() * sizeof(Pixel) + text.size() + labels.size() * sizeof(Label) +
               pens.size() * sizeof(Pen) + fills.size() * sizeof(Fill) + fonts.size() * sizeof(Font) +
               pictures.size() * sizeof(Picture) + sizes.size() * sizeof(std::uint32_t);
    }

    double PenMargin() const {
        // Pixels a shape's ink may reach beyond its points: half the pen's width with round or square
        // ends and joins, the thinnest line's own pixel, and a pixel of rounding on each side.
        const Pen p = pen >= 0 ? pens[static_cast<std::size_t>(pen)] : Pen{};
        const double w = std::abs(p.width * t.penScale);
        return (std::isfinite(w) ? w : 1e6) + 3;
    }

    void SetPen(const Pen& p) override {
        penSet = true;
        if (pen >= 0 && pens[static_cast<std::size_t>(pen)] == p) return;
        pen = Intern(pens, p);
        penMargin = PenMargin();
    }
    void SetFill(const Fill& f) override {
        fillSet = true;
        if (fill >= 0 && fills[static_cast<std::size_t>(fill)] == f) return;
        fill = Intern(fills, f);
    }
    void SetFont(const Font& f) override {
        fontSet = true;
        if (font >= 0 && fonts[static_cast<std::size_t>(font)] == f) return;
        font = Intern(fonts, f);
    }

    void AddBox(Kind kind, std::uint32_t first, std::uint32_t count, double left, double top, double right,
                double bottom) {
        items.push_back({kind, false, pen, fill, font, first, count, Clamp(left), Clamp(top), Clamp(right),
                         Clamp(bottom)});
    }
    // The box is taken from the caller's points, not read back from the copy just written: a read of
    // half a point just stored waits for the store. False, adding nothing, when a point does not map
    // onto a finite one: such a shape is not drawn.
    bool Add(Kind kind, std::uint32_t first, std::span<const CanvasPoint> pts, double margin) {
        double l = kHuge, tp = kHuge, r = -kHuge, b = -kHuge;
        bool finite = true;
        for (const CanvasPoint& p : pts) {
            const CanvasPoint d = t.Apply(p);
            finite = finite && IsFinitePoint(d.x, d.y);
            l = std::min(l, d.x), r = std::max(r, d.x);
            tp = std::min(tp, d.y), b = std::max(b, d.y);
        }
        if (!finite) return false;
        AddBox(kind, first, static_cast<std::uint32_t>(pts.size()), l - margin, tp - margin, r + margin,
               b + margin);
        return true;
    }

    void Line(CanvasPoint a, CanvasPoint b) override {
        const CanvasPoint ends[] = {a, b};
        if (!Add(Kind::Line, static_cast<std::uint32_t>(points.size()), ends, penMargin)) return;
        points.push_back(a);
        points.push_back(b);
    }
    void Polyline(std::span<const CanvasPoint> pts) override {
        if (pts.empty() || !Add(Kind::Polyline, static_cast<std::uint32_t>(points.size()), pts, penMargin))
            return;
        points.insert(points.end(), pts.begin(), pts.end());
    }
    void Polygon(std::span<const CanvasPoint> pts) override {
        if (pts.empty() || !Add(Kind::Polygon, static_cast<std::uint32_t>(points.size()), pts, penMargin))
            return;
        points.insert(points.end(), pts.begin(), pts.end());
    }
    // Kept as one shape where each polygon comes out of a band as it would alone: not in a pen whose
    // pixels a band's edge would change (see WholeWhenCut).
    void Polygons(std::span<const CanvasPoint> pts, std::span<const std::size_t> ends) override {
        if (ends.empty() || ends.back() > pts.size() ||
            ends.size() >= std::numeric_limits<std::uint32_t>::max() ||
            (pen >= 0 && CutChanges(pens[static_cast<std::size_t>(pen)], t.penScale))) {
            Canvas::Polygons(pts, ends);
            return;
        }
        const auto first = static_cast<std::uint32_t>(points.size());
        const auto at = static_cast<std::uint32_t>(sizes.size());
        sizes.push_back(static_cast<std::uint32_t>(ends.size()));
        std::size_t begin = 0;
        for (const std::size_t end : ends) {
            sizes.push_back(static_cast<std::uint32_t>(end - begin));
            begin = end;
        }
        const std::span<const CanvasPoint> all = pts.first(ends.back());
        if (!AddOnDevice(Kind::Polygons, all)) {
            if (!Add(Kind::Polygons, first, all, penMargin)) {
                // One at a time: those with a point that is not finite are left out.
                sizes.resize(at);
                Canvas::Polygons(pts, ends);
                return;
            }
            points.insert(points.end(), all.begin(), all.end());
        }
        items.back().count = at;
    }
    // Keeps the shape's points as pixels when each maps onto a whole pixel (as the views' snapped
    // points do on the window), with its box; false, keeping nothing, when one does not. The band's
    // canvas maps a point with the same transform, so the pixel is the very point it would map.
    bool AddOnDevice(Kind kind, std::span<const CanvasPoint> pts) {
        constexpr std::size_t kMost = 256;
        if (pts.size() > kMost) return false;
        Pixel mapped[kMost];
        double l = kHuge, tp = kHuge, r = -kHuge, b = -kHuge;
#if defined(__SSE2__) && !defined(__FMA__)
        // Both coordinates of a point at once, as Apply maps them (a multiply, then an add: without
        // FMA the compiler cannot fuse Apply's either), and without a branch per point: each shot's
        // walls come this way, sixteen points a shot.
        static_assert(sizeof(CanvasPoint) == 2 * sizeof(double) &&
                      offsetof(CanvasPoint, y) == sizeof(double));
        const __m128d scale = _mm_set_pd(t.sy, t.sx), offset = _mm_set_pd(t.oy, t.ox);
        const __m128d least = _mm_set1_pd(-32768), most = _mm_set1_pd(32767);
        __m128d bad = _mm_setzero_pd();
        __m128i low = _mm_set1_epi16(32767), high = _mm_set1_epi16(-32768);
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const __m128d d = _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(&pts[k].x), scale), offset);
            const __m128i whole = _mm_cvttpd_epi32(d);
            // Not a whole pixel, not a number (no comparison holds) or off the range of a pixel.
            bad = _mm_or_pd(bad, _mm_cmpneq_pd(_mm_cvtepi32_pd(whole), d));
            bad = _mm_or_pd(bad, _mm_or_pd(_mm_cmplt_pd(d, least), _mm_cmpgt_pd(d, most)));
            const __m128i pixel = _mm_packs_epi32(whole, whole);
            const auto xy = static_cast<std::uint32_t>(_mm_cvtsi128_si32(pixel));
            std::memcpy(&mapped[k], &xy, sizeof xy);
            low = _mm_min_epi16(low, pixel);
            high = _mm_max_epi16(high, pixel);
        }
        if (_mm_movemask_pd(bad) != 0) return false;
        if (!pts.empty()) {
            l = static_cast<std::int16_t>(_mm_extract_epi16(low, 0));
            tp = static_cast<std::int16_t>(_mm_extract_epi16(low, 1));
            r = static_cast<std::int16_t>(_mm_extract_epi16(high, 0));
            b = static_cast<std::int16_t>(_mm_extract_epi16(high, 1));
        }
#else
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const CanvasPoint d = t.Apply(pts[k]);
            // False for NaN too.
            if (!(d.x >= -32768 && d.x <= 32767 && d.y >= -32768 && d.y <= 32767)) return false;
            const auto x = static_cast<std::int16_t>(d.x), y = static_cast<std::int16_t>(d.y);
            if (x != d.x || y != d.y) return false;
            mapped[k] = {x, y};
            l = std::min(l, d.x), r = std::max(r, d.x);
            tp = std::min(tp, d.y), b = std::max(b, d.y);
        }
#endif
        const auto first = static_cast<std::uint32_t>(pixels.size());
        pixels.insert(pixels.end(), mapped, mapped + pts.size());
        AddBox(kind, first, static_cast<std::uint32_t>(pts.size()), l - penMargin, tp - penMargin,
               r + penMargin, b + penMargin);
        items.back().onDevice = true;
        return true;
    }
    void Ellipse(CanvasPoint centre, double rx, double ry) override {
        const CanvasPoint c = t.Apply(centre);
        const double ex = std::abs(rx * t.sx) + penMargin, ey = std::abs(ry * t.sy) + penMargin;
        if (!IsFinitePoint(c.x, c.y) || !IsFinitePoint(ex, ey)) return;
        const auto first = static_cast<std::uint32_t>(points.size());
        points.push_back(centre);
        points.push_back({rx, ry});
        AddBox(Kind::Ellipse, first, 2, c.x - ex, c.y - ey, c.x + ex, c.y + ey);
    }
    void Text(CanvasPoint topLeft, std::string_view utf8) override {
        if (const CanvasPoint p = t.Apply(topLeft); !IsFinitePoint(p.x, p.y)) return;
        const auto first = static_cast<std::uint32_t>(points.size());
        points.push_back(topLeft);
        labels.push_back({static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(utf8.size())});
        text.append(utf8);
        const auto label = static_cast<std::uint32_t>(labels.size() - 1);
        AddBox(Kind::Text, first, label, 0, 0, 0, 0);
        GenerousTextBox(items.back());
    }
    // A box without laying the text out: a character cell is well under three times the font's
    // size in points, in pixels at 96 per inch, and a character is at least one byte.
    void GenerousTextBox(Item& it) const {
        const double size =
            std::abs(it.font >= 0 ? fonts[static_cast<std::size_t>(it.font)].size : Font{}.size);
        const double cell = (std::isfinite(size) ? std::max(size, 1.0) : 1e6) * 3 + 4;
        const CanvasPoint p = t.Apply(points[it.first]);
        const double bytes = labels[it.count].length;
        if (std::isnan(p.x + p.y))
            it.left = it.top = -kHuge, it.right = it.bottom = kHuge;
        else
            it.left = Clamp(p.x - cell), it.top = Clamp(p.y - cell),
            it.right = Clamp(p.x + cell * (bytes + 1)), it.bottom = Clamp(p.y + 2 * cell);
    }
    // The box of a laid-out label: its own, with room for the ink that leaves it (a slanted letter's
    // tail, an accent over a capital, the underline).
    // Boxes the label by its layout and places its glyphs: a band then reads them in the order the labels
    // were drawn, not from the layouts, which lie all over the cache.
    // Where the picture takes labels blitted (`onto`: its resolution), such a label's box is its glyphs'
    // pixels: a band beside them has nothing of it to draw.
    void Laid(Item& it, Label& label, const BlitTarget& onto) {
        LaidTextBox(it, *label.layout);
        label.firstGlyph = static_cast<std::uint32_t>(glyphs.size());
        const CanvasPoint p = t.Apply(points[it.first]);
        const GlyphAtlas* atlas = label.layout->atlas;
        label.atlas = atlas && PlaceLabel(QPointF(p.x, p.y), *label.layout, glyphs) ? atlas : nullptr;
        label.glyphCount = static_cast<std::uint32_t>(glyphs.size()) - label.firstGlyph;
        if (!label.atlas || !onto.blits || atlas->DpiX() != onto.dpiX || atlas->DpiY() != onto.dpiY) return;
        if (label.glyphCount == 0) {
            it.left = it.top = it.right = it.bottom = -kHuge;
            return;
        }
        std::int64_t x0 = std::numeric_limits<std::int64_t>::max(), y0 = x0;
        std::int64_t x1 = std::numeric_limits<std::int64_t>::min(), y1 = x1;
        for (std::uint32_t g = label.firstGlyph; g < glyphs.size(); ++g) {
            const PlacedGlyph& q = glyphs[g];
            x0 = std::min<std::int64_t>(x0, q.x), y0 = std::min<std::int64_t>(y0, q.y);
            x1 = std::max<std::int64_t>(x1, std::int64_t{q.x} + q.width);
            y1 = std::max<std::int64_t>(y1, std::int64_t{q.y} + q.height);
        }
        // The last column and row inked, as a shape's box has them.
        it.left = Clamp(static_cast<double>(x0)), it.top = Clamp(static_cast<double>(y0));
        it.right = Clamp(static_cast<double>(x1 - 1)), it.bottom = Clamp(static_cast<double>(y1 - 1));
    }
    void LaidTextBox(Item& it, const TextLayoutCache::Layout& layout) const {
        const CanvasPoint p = t.Apply(points[it.first]);
        const double w = layout.width, h = layout.height;
        const double mx = h / 2 + 3, my = h / 4 + 3;
        if (std::isnan(p.x + p.y) || !(h < 1e5) || !(w < 1e7))
            it.left = it.top = -kHuge, it.right = it.bottom = kHuge;
        else
            it.left = Clamp(p.x - mx), it.top = Clamp(p.y - my), it.right = Clamp(p.x + w + mx),
            it.bottom = Clamp(p.y + h + my);
    }
    void Image(const RasterImage& image, CanvasPoint topLeft, CanvasPoint bottomRight) override {
        const CanvasPoint corners[] = {topLeft, bottomRight};
        if (!Add(Kind::Image, static_cast<std::uint32_t>(points.size()), corners, 3)) return;
        points.push_back(topLeft);
        points.push_back(bottomRight);
        pictures.push_back({&image, {}, false});
        items.back().count = static_cast<std::uint32_t>(pictures.size() - 1);
    }
    void ImagePart(const RasterImage& image, PictureRect source, CanvasPoint topLeft,
                   CanvasPoint bottomRight) override {
        const CanvasPoint corners[] = {topLeft, bottomRight};
        if (!Add(Kind::ImagePart, static_cast<std::uint32_t>(points.size()), corners, 3)) return;
        points.push_back(topLeft);
        points.push_back(bottomRight);
        pictures.push_back({&image, source, true});
        items.back().count = static_cast<std::uint32_t>(pictures.size() - 1);
    }
};

BandedCanvas::BandedCanvas(const DeviceTransform& transform) : t_(transform) {
    Reset(transform);
}

BandedCanvas::~BandedCanvas() = default;

QImage BandedCanvas::Picture(QSize size) {
    constexpr qsizetype kLine = 64;
    if (size.isEmpty()) return QImage(size, QImage::Format_RGB32);
    const qsizetype stride = (qsizetype{size.width()} * 4 + kLine - 1) / kLine * kLine;
    // As large as the image's own pixels may be; beyond that QImage refuses the size itself.
    if (stride > std::numeric_limits<int>::max() / size.height()) return QImage(size, QImage::Format_RGB32);
    void* bits = std::aligned_alloc(kLine, static_cast<std::size_t>(stride * size.height()));
    if (!bits) return QImage(size, QImage::Format_RGB32);
    return QImage(
        static_cast<uchar*>(bits), size.width(), size.height(), stride, QImage::Format_RGB32,
        [](void* b) { std::free(b); }, bits);
}

BandedCanvas::Stretch& BandedCanvas::NextStretch() {
    if (used_ == stretches_.size()) stretches_.push_back(std::make_unique<Stretch>());
    return *stretches_[used_++];
}

void BandedCanvas::Reset(const DeviceTransform& transform, QImage* target, TextLayoutCache* texts) {
    t_ = transform;
    target_ = target;
    targetTexts_ = texts;
    used_ = 0;
    NextStretch().Start(t_, nullptr, nullptr, nullptr);
    // A window's picture rarely needs many parts; the memory of the others is let go.
    if (stretches_.size() > kMostStretches) stretches_.resize(kMostStretches);
}

std::size_t BandedCanvas::Size() const {
    std::size_t n = 0;
    for (std::size_t k = 0; k < used_; ++k) n += stretches_[k]->items.size();
    return n;
}

void BandedCanvas::Stream() {
    Paint(*target_, targetTexts_);
    Stretch& last = Current();
    // The styles in force stay in force in one part that holds nothing.
    if (used_ > 1) {
        std::swap(stretches_[0], stretches_[used_ - 1]);
        used_ = 1;
    }
    last.Forget();
}

void BandedCanvas::MaybeStream() {
    // Checked every few thousand items: the bound is loose, the check cheap.
    if (!target_) return;
    const Stretch& p = Current();
    if ((p.items.size() & 4095) == 4095 && p.Bytes() > kStreamBound) Stream();
}

void BandedCanvas::SetPen(const Pen& pen) {
    Current().SetPen(pen);
}
void BandedCanvas::SetFill(const Fill& fill) {
    Current().SetFill(fill);
}
void BandedCanvas::SetFont(const Font& font) {
    Current().SetFont(font);
}
void BandedCanvas::Line(CanvasPoint a, CanvasPoint b) {
    MaybeStream();
    Current().Line(a, b);
}
void BandedCanvas::Polyline(std::span<const CanvasPoint> points) {
    MaybeStream();
    Current().Polyline(points);
}
void BandedCanvas::Polygon(std::span<const CanvasPoint> points) {
    MaybeStream();
    Current().Polygon(points);
}
void BandedCanvas::Polygons(std::span<const CanvasPoint> points, std::span<const std::size_t> ends) {
    MaybeStream();
    Current().Polygons(points, ends);
}
void BandedCanvas::Ellipse(CanvasPoint centre, double rx, double ry) {
    MaybeStream();
    Current().Ellipse(centre, rx, ry);
}
void BandedCanvas::Text(CanvasPoint topLeft, std::string_view utf8) {
    MaybeStream();
    Current().Text(topLeft, utf8);
}
void BandedCanvas::Image(const RasterImage& image, CanvasPoint topLeft, CanvasPoint bottomRight) {
    MaybeStream();
    Current().Image(image, topLeft, bottomRight);
}
void BandedCanvas::ImagePart(const RasterImage& image, PictureRect source, CanvasPoint topLeft,
                             CanvasPoint bottomRight) {
    MaybeStream();
    Current().ImagePart(image, source, topLeft, bottomRight);
}

void BandedCanvas::InParts(std::size_t count, const PartDraw& draw) {
    DrawThreads& pool = DrawThreads::Get();
    // A short loop is not worth the threads.
    constexpr std::size_t kFewest = 4096;
    if (pool.Workers() <= 1 || count < kFewest) {
        draw(*this, 0, count);
        return;
    }
    // More stretches than threads, so that a thread done early takes another. A picture painted as it
    // is drawn takes the loop a window at a time and paints what it holds once that passes its bound.
    const std::size_t stretches = static_cast<std::size_t>(pool.Workers()) * 4;
    const std::size_t window = target_ ? stretches * 2048 : count;
    for (std::size_t begin = 0; begin < count;) {
        const std::size_t end = std::min(count, begin + window);
        if (used_ + stretches + 1 > kMostStretches) {
            if (!target_) { // never in practice: a window draws only a few loops
                draw(*this, begin, count);
                return;
            }
            Stream();
        }
        RunStretches(begin, end, std::min(stretches, (end - begin + 1023) / 1024), draw);
        begin = end;
        if (target_) {
            std::size_t bytes = 0;
            for (std::size_t k = 0; k < used_; ++k) bytes += stretches_[k]->Bytes();
            if (bytes > kStreamBound) Stream();
        }
    }
}

void BandedCanvas::Alongside(std::size_t count, const Task& task) {
    DrawThreads& pool = DrawThreads::Get();
    if (pool.Workers() <= 1 || count < 2) {
        for (std::size_t k = 0; k < count; ++k) task(k);
        return;
    }
    pool.Run(static_cast<int>(count), [&](int k, int) { task(static_cast<std::size_t>(k)); });
}

void BandedCanvas::RunStretches(std::size_t begin, std::size_t end, std::size_t stretches,
                                const PartDraw& draw) {
    const Stretch& before = Current();
    const Pen pen = before.CurrentPen() ? *before.CurrentPen() : Pen{};
    const Fill fill = before.CurrentFill() ? *before.CurrentFill() : Fill{};
    const Font font = before.CurrentFont() ? *before.CurrentFont() : Font{};
    const bool hasPen = before.CurrentPen(), hasFill = before.CurrentFill(), hasFont = before.CurrentFont();
    const std::size_t first = used_;
    for (std::size_t k = 0; k < stretches; ++k)
        NextStretch().Start(t_, hasPen ? &pen : nullptr, hasFill ? &fill : nullptr,
                            hasFont ? &font : nullptr);
    const std::size_t n = end - begin;
    DrawThreads::Get().Run(static_cast<int>(stretches), [&](int task, int) {
        const std::size_t k = static_cast<std::size_t>(task);
        draw(*stretches_[first + k], begin + n * k / stretches, begin + n * (k + 1) / stretches);
    });
    // What follows starts in the state the stretches left, as if they had run one after another.
    const Pen* endPen = hasPen ? &pen : nullptr;
    const Fill* endFill = hasFill ? &fill : nullptr;
    const Font* endFont = hasFont ? &font : nullptr;
    for (std::size_t k = first; k < used_; ++k) {
        const Stretch& p = *stretches_[k];
        if (p.penSet) endPen = p.CurrentPen();
        if (p.fillSet) endFill = p.CurrentFill();
        if (p.fontSet) endFont = p.CurrentFont();
    }
    const Pen kp = endPen ? *endPen : Pen{};
    const Fill kf = endFill ? *endFill : Fill{};
    const Font kfo = endFont ? *endFont : Font{};
    NextStretch().Start(t_, endPen ? &kp : nullptr, endFill ? &kf : nullptr, endFont ? &kfo : nullptr);
}

void BandedCanvas::LayOutLabels(TextLayoutCache* texts, QImage& target) {
    textsGeneration_ = texts ? texts->Generation() : 0;
    if (!texts) {
        for (std::size_t k = 0; k < used_; ++k) {
            Stretch& part = *stretches_[k];
            for (auto& label : part.labels) label.layout = nullptr, label.atlas = nullptr;
        }
        return;
    }
    // The labels by their place in the order they were drawn: a repaint meets most of them where the
    // last one did; the others are found by their text (the profile's nearest-first order changes
    // with every turn). Stretch by stretch, side by side. Labels never laid out before (all of them
    // in a window's first picture) are laid out afterwards, side by side too, and kept here.
    struct Font_ {
        Font spec;
        QFont font;
        TextLayoutCache::Texts* table;
    };
    std::vector<Font_> fonts;
    // Each stretch's fonts among `fonts`, and where its labels begin in the pass.
    std::vector<std::vector<std::size_t>> fontOf(used_);
    std::vector<std::size_t> firstPlace(used_ + 1, 0);
    for (std::size_t k = 0; k < used_; ++k) {
        const Stretch& part = *stretches_[k];
        firstPlace[k + 1] = firstPlace[k] + part.labels.size();
        if (part.labels.empty()) continue;
        for (const Font& f : part.fonts) {
            std::size_t n = 0;
            while (n < fonts.size() && !(fonts[n].spec == f)) ++n;
            if (n == fonts.size()) {
                QFont q = ToQFont(f);
                TextLayoutCache::Texts* table = &texts->ForFont(q.key());
                fonts.push_back({f, std::move(q), table});
            }
            fontOf[k].push_back(n);
        }
    }
    // A label drawn before any font was set is drawn in the default font.
    std::size_t defaultFont = fonts.size();
    auto fontIndex = [&](std::size_t k, std::int32_t font) {
        if (font >= 0) return fontOf[k][static_cast<std::size_t>(font)];
        return defaultFont;
    };
    for (std::size_t k = 0; k < used_ && defaultFont == fonts.size(); ++k)
        if (!stretches_[k]->labels.empty())
            for (const Stretch::Item& it : stretches_[k]->items)
                if (it.kind == Stretch::Kind::Text && it.font < 0) {
                    QFont q = ToQFont(Font{});
                    TextLayoutCache::Texts* table = &texts->ForFont(q.key());
                    fonts.push_back({Font{}, std::move(q), table});
                    break;
                }
    struct New {
        Stretch* part;
        Stretch::Item* item;
        std::size_t font;
        std::size_t place;
    };
    std::vector<std::vector<New>> unknownOf(used_);
    // As the bands will see the picture.
    const QImage over = OverPixels(target);
    BlitTarget onto;
    onto.blits = over.format() == QImage::Format_RGB32 && over.devicePixelRatio() == 1.0;
    onto.dpiX = over.logicalDpiX();
    onto.dpiY = over.logicalDpiY();
    texts->BeginPass(firstPlace[used_]);
    auto lookUp = [&](std::size_t k) {
        Stretch& part = *stretches_[k];
        if (part.labels.empty()) return;
        part.glyphs.clear();
        auto textOf = [&part](const Stretch::Label& label) {
            return std::string_view(part.text).substr(label.offset, label.length);
        };
        // First where each label stood last time; the others are looked up by their text, each a
        // miss or two of its own, so their slots and layouts are asked for a few labels ahead.
        struct Wanted {
            Stretch::Label* label;
            const TextLayoutCache::Texts* table;
            std::uint64_t hash;
            std::size_t place;
        };
        thread_local std::vector<Stretch::Item*> laid;
        thread_local std::vector<Wanted> wanted;
        laid.clear();
        wanted.clear();
        std::size_t place = firstPlace[k];
        for (Stretch::Item& it : part.items) {
            if (it.kind != Stretch::Kind::Text) continue;
            const TextLayoutCache::Texts& table = *fonts[fontIndex(k, it.font)].table;
            Stretch::Label& label = part.labels[it.count];
            const std::string_view text = textOf(label);
            label.layout = texts->Recall(place, table, text);
            if (!label.layout) wanted.push_back({&label, &table, TextLayoutCache::Texts::Hash(text), place});
            laid.push_back(&it);
            ++place;
        }
        constexpr std::size_t kAhead = 8;
        for (std::size_t j = 0; j < wanted.size(); ++j) {
            if (j + kAhead < wanted.size()) wanted[j + kAhead].table->Expect(wanted[j + kAhead].hash);
            if (j + kAhead / 2 < wanted.size())
                wanted[j + kAhead / 2].table->ExpectLayout(wanted[j + kAhead / 2].hash);
            const Wanted& w = wanted[j];
            const std::string_view text = textOf(*w.label);
            w.label->layout = w.table->Find(text, w.hash);
            if (w.label->layout) texts->Note(w.place, *w.table, text, *w.label->layout);
        }
        // Then each label's box and glyphs, in the order drawn; the layouts' glyphs ahead.
        for (std::size_t j = 0; j < laid.size(); ++j) {
            if (j + 2 * kAhead < laid.size())
                __builtin_prefetch(part.labels[laid[j + 2 * kAhead]->count].layout);
            if (j + kAhead < laid.size())
                if (const TextLayoutCache::Layout* l = part.labels[laid[j + kAhead]->count].layout) {
                    __builtin_prefetch(l->glyphs.data());
                    __builtin_prefetch(l->places.data());
                }
            Stretch::Item& it = *laid[j];
            Stretch::Label& label = part.labels[it.count];
            if (label.layout)
                part.Laid(it, label, onto);
            else
                unknownOf[k].push_back({&part, &it, fontIndex(k, it.font), firstPlace[k] + j});
        }
    };
    DrawThreads& pool = DrawThreads::Get();
    if (firstPlace[used_] < 4096 || used_ < 2 || pool.Workers() <= 1)
        for (std::size_t k = 0; k < used_; ++k) lookUp(k);
    else
        pool.Run(static_cast<int>(used_), [&](int k, int) { lookUp(static_cast<std::size_t>(k)); });
    std::vector<New> unknown;
    for (const auto& u : unknownOf) unknown.insert(unknown.end(), u.begin(), u.end());
    if (unknown.empty()) return;
    // Each new text once, straight into its font's table: the first label of it gets an empty layout
    // there, which a thread then fills, and the others find it. The tables take them on this thread
    // while the others already lay out the labels placed so far: a table keeps its layouts where they
    // are as it grows, and is grown beforehand so that it is not rehashed meanwhile.
    {
        std::vector<std::size_t> adding(fonts.size(), 0);
        for (const New& u : unknown) ++adding[u.font];
        for (std::size_t f = 0; f < fonts.size(); ++f)
            if (adding[f] > 0) fonts[f].table->Reserve(fonts[f].table->Size() + adding[f]);
    }
    // The layout each new label has made for it, null where an earlier label of its text has one.
    std::vector<TextLayoutCache::Layout*> made(unknown.size(), nullptr);
    std::atomic<std::size_t> placed{0};
    auto placeAll = [&] {
        constexpr std::size_t kStep = 256;
        for (std::size_t n = 0; n < unknown.size(); ++n) {
            const New& u = unknown[n];
            Stretch::Label& label = u.part->labels[u.item->count];
            const std::string_view text = std::string_view(u.part->text).substr(label.offset, label.length);
            bool isNew = false;
            TextLayoutCache::Layout& layout = texts->Place(*fonts[u.font].table, text, isNew);
            if (isNew) made[n] = &layout;
            label.layout = &layout;
            if ((n + 1) % kStep == 0) placed.store(n + 1, std::memory_order_release);
        }
        placed.store(unknown.size(), std::memory_order_release);
        // A font's glyph atlas checks itself against the painter when it is made: made here, while the
        // others lay out, not when the first layout with glyphs is numbered.
        std::vector<bool> atlas(fonts.size(), false);
        for (std::size_t n = 0; n < unknown.size(); ++n)
            if (made[n]) atlas[unknown[n].font] = true;
        for (std::size_t f = 0; f < fonts.size(); ++f)
            if (atlas[f] && !fonts[f].spec.underline) texts->MakeAtlas(*fonts[f].table, fonts[f].font);
    };
    auto layOut = [&](std::size_t from, std::size_t to) {
        while (placed.load(std::memory_order_acquire) < to) std::this_thread::yield();
        // Fonts made on the thread that lays out with them.
        std::vector<std::optional<QFont>> own(fonts.size());
        std::vector<QRawFont> faces(fonts.size());
        for (std::size_t n = from; n < to; ++n) {
            if (!made[n]) continue;
            const New& u = unknown[n];
            if (!own[u.font]) {
                own[u.font] = ToQFont(fonts[u.font].spec);
                faces[u.font] = QRawFont::fromFont(*own[u.font]);
            }
            const Stretch::Label& label = u.part->labels[u.item->count];
            *made[n] = LayOutLabelLines(*own[u.font], faces[u.font],
                                        std::string_view(u.part->text).substr(label.offset, label.length));
        }
    };
    if (unknown.size() < 256 || pool.Workers() <= 1) {
        placeAll();
        layOut(0, unknown.size());
    } else {
        const std::size_t tasks = static_cast<std::size_t>(pool.Workers()) * 4;
        pool.Run(
            static_cast<int>(tasks),
            [&](int task, int) {
                const auto t = static_cast<std::size_t>(task);
                layOut(unknown.size() * t / tasks, unknown.size() * (t + 1) / tasks);
            },
            placeAll);
    }
    // Numbered in the order made; each layout's glyphs asked for a few layouts ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t n = 0; n < unknown.size(); ++n) {
        if (n + 2 * kAhead < unknown.size()) __builtin_prefetch(made[n + 2 * kAhead]);
        if (n + kAhead < unknown.size())
            if (const TextLayoutCache::Layout* l = made[n + kAhead]) {
                __builtin_prefetch(l->glyphs.data());
                __builtin_prefetch(l->places.data());
            }
        if (made[n]) texts->Number(*fonts[unknown[n].font].table, fonts[unknown[n].font].font, *made[n]);
    }
    // Each stretch's new labels placed side by side: each writes its own stretch and places.
    auto place = [&](std::size_t k) {
        for (const New& u : unknownOf[k]) {
            Stretch::Label& label = u.part->labels[u.item->count];
            const std::string_view text = std::string_view(u.part->text).substr(label.offset, label.length);
            texts->Note(u.place, *fonts[u.font].table, text, *label.layout);
            u.part->Laid(*u.item, label, onto);
        }
    };
    if (unknown.size() < 4096 || used_ < 2 || pool.Workers() <= 1)
        for (std::size_t k = 0; k < used_; ++k) place(k);
    else
        pool.Run(static_cast<int>(used_), [&](int k, int) { place(static_cast<std::size_t>(k)); });
}

// Shapes whose pixels a band's clip may change where the band's edge cuts them: lines and outlines in
// a pen the raster engine draws as thin rectangles (wider than the thinnest line, up to three pixels,
// square ends), which it clips before it steps along them, and in a wider broken pen, whose stroke
// outline it clips before it fills it (see CutChanges). A band draws such a shape whole (see
// PaintWhole) where its edge cuts it.
bool BandedCanvas::WholeWhenCut(const Stretch& part, std::uint32_t item, const QImage& target) const {
    const Stretch::Item& it = part.items[item];
    // Polygons are kept together only in pens that no band's edge changes.
    if (it.pen < 0 || it.kind == Stretch::Kind::Ellipse || it.kind == Stretch::Kind::Text ||
        it.kind == Stretch::Kind::Image || it.kind == Stretch::Kind::ImagePart ||
        it.kind == Stretch::Kind::Polygons)
        return false;
    const Pen& pen = part.pens[static_cast<std::size_t>(it.pen)];
    if (!CutChanges(pen, t_.penScale)) return false;
    // A line the band's canvas writes straight onto the picture gets the pixels a painter without a
    // clip gives it, in whichever band.
    if (it.kind == Stretch::Kind::Line && pen.style == LineStyle::Solid) {
        const CanvasPoint a = t_.Apply(part.points[it.first]), b = t_.Apply(part.points[it.first + 1]);
        if (WideLineDirect(QLineF(a.x, a.y, b.x, b.y), pen.width * t_.penScale, target.size()) &&
            DirectlyWritable(target, ToQRgb(pen.colour)))
            return false;
    }
    // A hatch is laid from the picture's corner: not on a picture of its own.
    return it.kind != Stretch::Kind::Polygon || it.fill < 0 ||
           !part.fills[static_cast<std::size_t>(it.fill)].crossHatch;
}

namespace {

// Such a shape across the band's edge is drawn whole onto a picture of its own, placed at whole
// pixels, and that picture's pixels are laid on the band: the shape's pixels are those one painter
// over the whole picture gives (its pen and fill are opaque and without anti-aliasing). False when the
// shape is not drawn this way (the band then draws it itself).
bool PaintWhole(QPainterCanvas& canvas, const DeviceTransform& t, const CanvasPoint* pts, std::uint32_t count,
                int kind, float l, float tp, float r, float b, const Pen& pen, const Fill& fill,
                QSize picture) {
    if (t.ox != 0 || t.oy != 0 || !(l > -1e6f && r < 1e6f && tp > -1e6f && b < 1e6f)) return false;
    // The part of the picture the line may touch: where the line leaves the picture, the small
    // picture's edge is the picture's edge, and the raster engine cuts it there as it cuts it on
    // the whole picture.
    const int left = std::max(0, static_cast<int>(std::floor(l)));
    const int top = std::max(0, static_cast<int>(std::floor(tp)));
    const int width = std::min(picture.width(), static_cast<int>(std::ceil(r)) + 1) - left;
    const int height = std::min(picture.height(), static_cast<int>(std::ceil(b)) + 1) - top;
    if (width <= 0 || height <= 0 || static_cast<double>(width) * height > 4e6) return false;
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter lp(&img);
        DeviceTransform shifted = t;
        shifted.ox = -left;
        shifted.oy = -top;
        QPainterCanvas c(lp, shifted);
        c.SetPen(pen);
        c.SetFill(fill);
        if (kind == 0)
            c.Line(pts[0], pts[1]);
        else if (kind == 1)
            c.Polyline({pts, count});
        else
            c.Polygon({pts, count});
    }
    QPainter& p = canvas.painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(QPoint(left, top), img);
    return true;
}

} // namespace

namespace {
constexpr std::size_t kItemsAhead = 16;
} // namespace

void BandedCanvas::PaintTile(QImage& target, std::size_t band, QRect clip, TextLayoutCache* texts, bool own,
                             bool whole) const {
    // A picture of its own over the same pixels: each tile's painter is a painter of its own device.
    QImage pixels = OverPixels(target);
    QPainter p(&pixels);
    // The tile's edges, the right and bottom ones just past it.
    const float x0 = static_cast<float>(clip.left()), x1 = static_cast<float>(clip.left() + clip.width());
    const float y0 = static_cast<float>(clip.top()), y1 = static_cast<float>(clip.top() + clip.height());
    // One band is the whole picture, painted as one painter paints it, without a clip.
    if (!whole) p.setClipRect(clip);
    QPainterCanvas canvas(p, t_, texts);
    int pen = -1, fill = -1, font = -1;
    std::uint32_t at = std::numeric_limits<std::uint32_t>::max();
    const Stretch* part = nullptr;
    for (std::size_t s = 0; s < slices_.size(); ++s) {
        const std::vector<std::uint32_t>& list = lists_[s][band];
        const Stretch& slicePart = *stretches_[slices_[s].stretch];
        for (std::size_t j = 0; j < list.size(); ++j) {
            // A band takes a thin share of the items, each on a cache line of its own: the next
            // ones are asked for ahead, their points and the layouts of labels a little later, and
            // the labels' glyphs later still.
            if (j + kItemsAhead < list.size()) __builtin_prefetch(&slicePart.items[list[j + kItemsAhead]]);
            if (j + kItemsAhead / 2 < list.size()) {
                const Stretch::Item& soon = slicePart.items[list[j + kItemsAhead / 2]];
                // The points too: a band reads a thin share of them, each a miss of its own.
                if (soon.onDevice) {
                    const Stretch::Pixel* at = slicePart.pixels.data() + soon.first;
                    __builtin_prefetch(at);
                    __builtin_prefetch(at + 16);
                    __builtin_prefetch(slicePart.sizes.data() + soon.count);
                } else {
                    const CanvasPoint* at = slicePart.points.data() + soon.first;
                    __builtin_prefetch(at);
                    if (soon.kind == Stretch::Kind::Polygon || soon.kind == Stretch::Kind::Polyline)
                        __builtin_prefetch(at + soon.count - 1);
                    if (soon.kind == Stretch::Kind::Polygons) {
                        __builtin_prefetch(slicePart.sizes.data() + soon.count);
                        for (int line = 1; line < 4; ++line) __builtin_prefetch(at + 4 * line);
                    }
                }
                if (soon.kind == Stretch::Kind::Text) {
                    const Stretch::Label& label = slicePart.labels[soon.count];
                    if (label.atlas) __builtin_prefetch(slicePart.glyphs.data() + label.firstGlyph);
                }
            }
            const std::uint32_t i = list[j];
            const std::uint32_t k = slices_[s].stretch;
            if (k != at) {
                // Each part numbers its styles apart.
                at = k;
                part = stretches_[k].get();
                pen = fill = font = -1;
            }
            const Stretch::Item& it = part->items[i];
            if (it.pen != pen && it.pen >= 0)
                canvas.SetPen(part->pens[static_cast<std::size_t>(pen = it.pen)]);
            if (it.fill != fill && it.fill >= 0)
                canvas.SetFill(part->fills[static_cast<std::size_t>(fill = it.fill)]);
            const CanvasPoint* pts = it.onDevice ? nullptr : part->points.data() + it.first;
            if (!whole && (it.left < x0 || it.right > x1 || it.top < y0 || it.bottom > y1) &&
                WholeWhenCut(*part, i, target) &&
                PaintWhole(canvas, t_, pts, it.count,
                           it.kind == Stretch::Kind::Line       ? 0
                           : it.kind == Stretch::Kind::Polyline ? 1
                                                                : 2,
                           it.left, it.top, it.right, it.bottom, part->pens[static_cast<std::size_t>(it.pen)],
                           it.fill >= 0 ? part->fills[static_cast<std::size_t>(it.fill)] : Fill{},
                           target.size()))
                continue;
            switch (it.kind) {
            case Stretch::Kind::Line:
                canvas.Line(pts[0], pts[1]);
                break;
            case Stretch::Kind::Polyline:
                canvas.Polyline({pts, it.count});
                break;
            case Stretch::Kind::Polygon:
                canvas.Polygon({pts, it.count});
                break;
            case Stretch::Kind::Polygons: {
                const std::uint32_t* size = part->sizes.data() + it.count;
                if (it.onDevice) {
                    const Stretch::Pixel* p = part->pixels.data() + it.first;
                    // Room for the points without clearing it first (a QPoint array would be cleared:
                    // 2 KB for each shot's walls).
                    alignas(QPoint) unsigned char room[256 * sizeof(QPoint)];
                    QPoint* const mapped = reinterpret_cast<QPoint*>(room);
                    for (std::uint32_t k = 1; k <= size[0]; ++k) {
                        for (std::uint32_t v = 0; v < size[k]; ++v) new (mapped + v) QPoint(p[v].x, p[v].y);
                        canvas.PolygonOnDevice(std::span<const QPoint>(mapped, size[k]));
                        p += size[k];
                    }
                    break;
                }
                const CanvasPoint* p = pts;
                for (std::uint32_t k = 1; k <= size[0]; ++k) {
                    canvas.Polygon({p, size[k]});
                    p += size[k];
                }
                break;
            }
            case Stretch::Kind::Ellipse:
                canvas.Ellipse(pts[0], pts[1].x, pts[1].y);
                break;
            case Stretch::Kind::Text: {
                if (it.font != font && it.font >= 0)
                    canvas.SetFont(part->fonts[static_cast<std::size_t>(font = it.font)]);
                const Stretch::Label& label = part->labels[it.count];
                const std::string_view utf8 = std::string_view(part->text).substr(label.offset, label.length);
                if (!label.layout)
                    canvas.Text(pts[0], utf8);
                else if (label.atlas &&
                         canvas.BlitPlaced(*label.atlas,
                                           {part->glyphs.data() + label.firstGlyph, label.glyphCount},
                                           clip.top(), clip.bottom() + 1, clip.left(), clip.right() + 1))
                    ;         // blended from the glyph masks placed with it: any thread may read them
                else if (own) // the thread that laid it out
                    canvas.TextLayout(pts[0], label.layout->TextIn(canvas.CurrentQFont(), utf8));
                else
                    canvas.TextLayout(pts[0], texts->CopyOf(textsGeneration_, label.layout->id,
                                                            canvas.CurrentQFont(), utf8));
                break;
            }
            case Stretch::Kind::Image:
            case Stretch::Kind::ImagePart: {
                const Stretch::Picture& pic = part->pictures[it.count];
                if (pic.part)
                    canvas.ImagePart(*pic.image, pic.source, pts[0], pts[1]);
                else
                    canvas.Image(*pic.image, pts[0], pts[1]);
                break;
            }
            }
        }
    }
}

namespace {

// The sampled shapes' centres along one side of the picture, counted by whole pixel (a cut needs
// only the pixel of each).
struct Centres {
    std::vector<std::uint32_t> count; // per pixel, 0..length
    std::size_t total = 0;
    Centres(const std::vector<std::pair<float, float>>& spans, int length) : total(spans.size()) {
        count.assign(static_cast<std::size_t>(std::max(length, 0)) + 1, 0);
        for (const auto& [lo, hi] : spans) {
            const float centre = (std::max(lo, 0.0f) + std::min(hi, static_cast<float>(length))) / 2;
            ++count[static_cast<std::size_t>(std::clamp(static_cast<int>(centre), 0, length))];
        }
    }
    int Length() const { return static_cast<int>(count.size()) - 1; }

    // Where the side is cut into `bands` of about as many shapes each (a survey often fills a strip
    // of the picture): the cuts from 0 to the length, each at a multiple of `align` past `phase`. The
    // one a given share of the way along is found by adding the counts up.
    std::vector<int> Cuts(int bands, int align, int phase = 0) const {
        const int length = Length();
        std::vector<int> at{0};
        if (total > 0 && length > 0) {
            std::size_t below = 0; // centres left of pixel x
            int x = 0;
            for (int b = 1; b < bands; ++b) {
                const std::size_t k = total * static_cast<std::size_t>(b) / static_cast<std::size_t>(bands);
                while (below + count[static_cast<std::size_t>(x)] <= k)
                    below += count[static_cast<std::size_t>(x++)];
                const int from = x - phase;
                const int cut = (from >= 0 ? from / align : -((align - 1 - from) / align)) * align + phase;
                if (cut > at.back() && cut < length) at.push_back(cut);
            }
        }
        at.push_back(std::max(length, 0));
        at.erase(std::unique(at.begin(), at.end()), at.end());
        return at;
    }
};

// The band of each pixel along a side cut at `cuts`, and the bands a shape's span reaches (a NaN
// edge reaches the end of the side).
struct BandsAlong {
    std::vector<int> of;
    int count = 1;
    explicit BandsAlong(const std::vector<int>& cuts) {
        const int length = cuts.back();
        count = static_cast<int>(cuts.size()) - 1;
        of.assign(static_cast<std::size_t>(std::max(length, 1)), 0);
        for (int b = 0; b < count; ++b)
            for (int x = cuts[static_cast<std::size_t>(b)]; x < cuts[static_cast<std::size_t>(b) + 1]; ++x)
                of[static_cast<std::size_t>(x)] = b;
    }
    // For a span that reaches the picture (hi >= 0 and lo below its length, or a NaN edge).
    int First(float lo) const { return lo >= 0 ? of[static_cast<std::size_t>(lo)] : 0; }
    int Last(float hi) const {
        return hi < static_cast<float>(of.size()) ? of[static_cast<std::size_t>(hi)] : count - 1;
    }
};

} // namespace

void BandedCanvas::Paint(QImage& target, TextLayoutCache* texts, int bands, Split split) {
    if (target.isNull()) return;
    LayOutLabels(texts, target);
    DrawThreads& pool = DrawThreads::Get();
    const int w = target.width(), h = target.height();
    if (bands <= 0) bands = pool.Workers() <= 1 ? 1 : pool.Workers() * 3;
    auto inPicture = [&](const Stretch::Item& it) {
        // A box with a NaN edge is not skipped (no comparison with NaN holds).
        return !(it.right < 0 || it.left >= static_cast<float>(w) || it.bottom < 0 ||
                 it.top >= static_cast<float>(h));
    };
    // A grid of tiles cut where the shapes lie, from a sample of them.
    std::vector<int> colCuts{0, w}, rowCuts{0, h};
    if (bands > 1) {
        std::size_t visible = 0;
        for (std::size_t k = 0; k < used_; ++k) visible += stretches_[k]->items.size();
        const std::size_t stride = std::max<std::size_t>(1, visible / 8192);
        std::vector<std::pair<float, float>> rows, cols;
        rows.reserve(visible / stride + used_);
        cols.reserve(visible / stride + used_);
        // Every stride-th item of the picture, stepped to, not counted to.
        std::size_t base = 0;
        for (std::size_t k = 0; k < used_; ++k) {
            const std::vector<Stretch::Item>& items = stretches_[k]->items;
            for (std::size_t i = (stride - base % stride) % stride; i < items.size(); i += stride) {
                const Stretch::Item& it = items[i];
                if (!inPicture(it)) continue;
                // A NaN edge reaches across the picture.
                auto edge = [](float v, float ifNan) { return std::isnan(v) ? ifNan : v; };
                rows.emplace_back(edge(it.top, -kHuge), edge(it.bottom, kHuge));
                cols.emplace_back(edge(it.left, -kHuge), edge(it.right, kHuge));
            }
            base += items.size();
        }
        // Columns cut at whole cache lines of pixels, so that no two threads write one line: where
        // each row is whole cache lines (see Picture), at the columns that begin one.
        const int phase =
            target.depth() == 32 && target.bytesPerLine() % 64 == 0
                ? static_cast<int>((64 - reinterpret_cast<std::uintptr_t>(target.constBits()) % 64) % 64 / 4)
                : 0;
        const Centres alongX(cols, w), alongY(rows, h);
        auto columnsCutInto = [&](int n) {
            const int align = w >= 16 * n ? 16 : 1;
            return alongX.Cuts(std::min(n, w), align, phase % align);
        };
        auto rowsCutInto = [&](int n) { return alongY.Cuts(std::min(n, h), 1); };
        if (split == Split::Rows) {
            rowCuts = rowsCutInto(bands);
        } else if (split == Split::Columns) {
            colCuts = columnsCutInto(bands);
        } else if (split == Split::Square) {
            const int n = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(bands))));
            colCuts = columnsCutInto(n);
            rowCuts = rowsCutInto(std::max(1, bands / n));
        } else {
            // Each grid of that many tiles, its columns and rows cut as above: the one that puts the
            // fewest of the sampled shapes in several tiles (as bands of rows or of columns were
            // chosen), each grid judged on its own side by side.
            struct Grid {
                int across = 1;
                std::vector<int> cols, rows;
                std::size_t total = 0; // tiles the sampled shapes reach, added up
            };
            std::vector<Grid> grids;
            for (int across = 1; across <= bands; ++across)
                if (bands % across == 0) grids.push_back({across, {}, {}, 0});
            pool.Run(static_cast<int>(grids.size()), [&](int task, int) {
                Grid& g = grids[static_cast<std::size_t>(task)];
                g.cols = columnsCutInto(g.across);
                g.rows = rowsCutInto(bands / g.across);
                const BandsAlong x(g.cols), y(g.rows);
                for (std::size_t i = 0; i < cols.size(); ++i)
                    g.total += static_cast<std::size_t>(x.Last(cols[i].second) - x.First(cols[i].first) + 1) *
                               static_cast<std::size_t>(y.Last(rows[i].second) - y.First(rows[i].first) + 1);
            });
            const Grid* best = &grids.front();
            for (const Grid& g : grids)
                if (g.total < best->total) best = &g;
            colCuts = best->cols;
            rowCuts = best->rows;
        }
    }
    // The items of each tile, tile by tile along the rows of tiles; a slice of a stretch at a time,
    // each by a thread of its own.
    constexpr std::uint32_t kSlice = 16384;
    slices_.clear();
    for (std::size_t k = 0; k < used_; ++k) {
        const auto n = static_cast<std::uint32_t>(stretches_[k]->items.size());
        for (std::uint32_t b = 0; b < n; b += kSlice)
            slices_.push_back({static_cast<std::uint32_t>(k), b, std::min(n, b + kSlice)});
    }
    if (lists_.size() < slices_.size()) lists_.resize(slices_.size());
    std::vector<std::size_t> crossings(slices_.size());
    int tiles = 1;
    // Returns how many lines of a narrow wide pen cross a tile's edge.
    auto assign = [&] {
        const BandsAlong x(colCuts), y(rowCuts);
        tiles = x.count * y.count;
        auto sort = [&](int task, int) {
            const auto s = static_cast<std::size_t>(task);
            auto& lists = lists_[s];
            lists.resize(static_cast<std::size_t>(tiles));
            for (auto& l : lists) l.clear();
            std::size_t crossing = 0;
            const Stretch& part = *stretches_[slices_[s].stretch];
            for (std::uint32_t i = slices_[s].begin; i < slices_[s].end; ++i) {
                const Stretch::Item& it = part.items[i];
                if (!inPicture(it)) continue;
                const int c0 = x.First(it.left), c1 = x.Last(it.right);
                const int r0 = y.First(it.top), r1 = y.Last(it.bottom);
                for (int ty = r0; ty <= r1; ++ty)
                    for (int tx = c0; tx <= c1; ++tx)
                        lists[static_cast<std::size_t>(ty * x.count + tx)].push_back(i);
                if ((c1 > c0 || r1 > r0) && WholeWhenCut(part, i, target)) ++crossing;
            }
            crossings[s] = crossing;
        };
        if (slices_.size() > 1)
            pool.Run(static_cast<int>(slices_.size()), sort);
        else if (!slices_.empty())
            sort(0, 0);
        std::size_t crossing = 0;
        for (const std::size_t c : crossings) crossing += c;
        return crossing;
    };
    // Each such line costs a tile a picture of its own: where there are many (the profile's fast
    // drawing of a flat cave, its wide legs all along one cut), one painter does better.
    if (assign() > 256 && tiles > 1) {
        colCuts = {0, w};
        rowCuts = {0, h};
        assign();
    }
    const int across = static_cast<int>(colCuts.size()) - 1;
    target.bits(); // detached here, once, before the tiles share its pixels
    // The tiles with the most shapes first: the threads then end about together, where a large tile
    // taken last would keep the others waiting.
    std::vector<int> byWork(static_cast<std::size_t>(tiles));
    {
        std::vector<std::size_t> work(static_cast<std::size_t>(tiles), 0);
        for (std::size_t s = 0; s < slices_.size(); ++s)
            for (std::size_t b = 0; b < work.size(); ++b) work[b] += lists_[s][b].size();
        for (int b = 0; b < tiles; ++b) byWork[static_cast<std::size_t>(b)] = b;
        std::stable_sort(byWork.begin(), byWork.end(), [&](int a, int b) {
            return work[static_cast<std::size_t>(a)] > work[static_cast<std::size_t>(b)];
        });
    }
    pool.Run(tiles, [&](int task, int worker) {
        const int b = byWork[static_cast<std::size_t>(task)];
        TextLayoutCache* cache = worker == 0 && texts ? texts : &pool.Texts(worker);
        if (worker != 0 && cache->Size() > 200000) cache->Clear();
        const auto tx = static_cast<std::size_t>(b % across), ty = static_cast<std::size_t>(b / across);
        const QRect tile(QPoint(colCuts[tx], rowCuts[ty]), QPoint(colCuts[tx + 1] - 1, rowCuts[ty + 1] - 1));
        // Labels laid out above belong to the calling thread and its cache.
        const bool own = worker == 0 && texts;
        PaintTile(target, static_cast<std::size_t>(b), tile, cache, own, tiles == 1);
    });
}

} // namespace vl
