#include "views/output/ui/label_glyphs.h"

#include <QGlyphRun>
#include <QPainter>
#include <QStaticText>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vl {

namespace {

// Places and positions are kept well inside the engine's fixed-point range (a 32-bit count of 1/64
// pixels), where its sums cannot wrap.
constexpr double kPlaceLimit = 1 << 20;            // pixels
constexpr double kPositionLimit = double{1 << 30}; // sixty-fourths of a pixel
// A glyph's cell on the scratch picture stays small: a bounding box beyond this is not a label's.
constexpr int kCellLimit = 512;

// A colour's channels times a / 255, each rounded as the raster engine rounds them.
inline std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
    std::uint32_t t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
    x &= 0xff00ff00u;
    return x | t;
}

// A pixel of `coverage` in `colour` over `dst`: no coverage leaves it, full coverage gives the colour,
// and the rest is blended as the engine blends text on an opaque picture.
inline void BlendPixel(QRgb& dst, std::uint32_t coverage, QRgb colour) {
    if (coverage == 0) return;
    if (coverage == 255) {
        dst = colour;
    } else {
        const std::uint32_t s = ByteMul(colour, coverage);
        dst = s + ByteMul(dst, 255 - qAlpha(s));
    }
}

#if defined(__SSE2__)
// The same sums, four pixels at a time, each channel in a 16-bit lane.
inline __m128i Div255(__m128i v) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), _mm_set1_epi16(0x80)), 8);
}
// Lanes 0..3 of `v` spread over the channels of two pixels: the first pair, or the second.
inline __m128i FirstPair(__m128i v) {
    return _mm_unpacklo_epi64(_mm_shufflelo_epi16(v, 0x00), _mm_shufflelo_epi16(v, 0x55));
}
inline __m128i SecondPair(__m128i v) {
    return _mm_unpacklo_epi64(_mm_shufflelo_epi16(v, 0xaa), _mm_shufflelo_epi16(v, 0xff));
}
#endif

#if defined(__SSE2__)
// Four pixels of coverage `four` (one byte each, the first pixel lowest) in `colour` over dst[0..4).
// A pixel without coverage comes out as it was: 255 x d / 255 rounds back to d for every byte.
// Groups looked at for being the colour already, and those that were.
struct Alike {
    std::uint32_t looked = 0, were = 0;
};

// With `alike` (the colour KeepsItself) four pixels that already are the colour are passed over.
inline void BlendFour(QRgb* dst, std::uint32_t four, QRgb colour, Alike* alike) {
    if (four == 0) return;
    const __m128i colours = _mm_set1_epi32(static_cast<int>(colour));
    if (four == 0xffffffffu) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), colours);
        return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    if (alike) {
        ++alike->looked;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(d, colours)) == 0xffff) {
            ++alike->were;
            return;
        }
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour16 = _mm_unpacklo_epi8(colours, zero);
    const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
    // What shows through: 255 less the blended colour's alpha, which for an opaque colour is a.
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), a);
    const __m128i s = _mm_packus_epi16(Div255(_mm_mullo_epi16(colour16, FirstPair(a))),
                                       Div255(_mm_mullo_epi16(colour16, SecondPair(a))));
    const __m128i under =
        _mm_packus_epi16(Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), FirstPair(rest))),
                         Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), SecondPair(rest))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_add_epi32(s, under));
}
#endif

// Whether the colour blended over a pixel of that very colour leaves it as it was at every coverage
// (black and white do; most colours do not quite, by the rounding). Many labels stacked on one place
// then mostly find their pixels done and pass over them, rather than each waiting for the last one's
// blend of the same pixels.
bool KeepsItself(QRgb colour) {
    for (std::uint32_t a = 1; a < 255; ++a) {
        QRgb d = colour;
        BlendPixel(d, a, colour);
        if (d != colour) return false;
    }
    return true;
}

// Columns c0..c1 of a picture row, coverage[0] being column c0's, where only columns clipLeft..
// clipRight may be touched. Four pixels are blended at a time at columns that are multiples of four:
// overlapping labels then read back exactly the groups the one before stored, which the processor
// hands on from its store queue, where a group read across two stored ones would wait for both.
// The pixels of a group beside the glyph take no coverage and stay as they were; a group that would
// reach past the clip is left to pixel-by-pixel blending.
void BlendRow(QRgb* row, std::int64_t c0, std::int64_t c1, const std::uint8_t* coverage, QRgb colour,
              std::int64_t clipLeft, std::int64_t clipRight, Alike* alike) {
    std::int64_t x = c0;
#if defined(__SSE2__)
    auto group = [&](std::int64_t g, std::int64_t from, std::int64_t to) {
        std::uint32_t four = 0;
        for (std::int64_t c = from; c < to; ++c)
            four |= static_cast<std::uint32_t>(coverage[c - c0]) << (8 * static_cast<unsigned>(c - g));
        BlendFour(row + g, four, colour, alike);
    };
    if (const std::int64_t g = c0 & ~std::int64_t{3}; g < c0) {
        const std::int64_t end = std::min(g + 4, c1);
        if (g >= clipLeft && g + 4 <= clipRight)
            group(g, c0, end);
        else
            for (std::int64_t c = c0; c < end; ++c) BlendPixel(row[c], coverage[c - c0], colour);
        x = end;
    }
    for (; x + 4 <= c1; x += 4) {
        std::uint32_t four;
        std::memcpy(&four, coverage + (x - c0), 4);
        BlendFour(row + x, four, colour, alike);
    }
    if (x < c1 && x + 4 <= clipRight) {
        group(x, x, c1);
        x = c1;
    }
#else
    (void)clipLeft;
    (void)clipRight;
    (void)alike;
#endif
    for (; x < c1; ++x) BlendPixel(row[x], coverage[x - c0], colour);
}

std::uint64_t HashMask(const GlyphAtlas::Mask& m, const std::uint8_t* bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ULL; };
    mix(static_cast<std::uint32_t>(m.left));
    mix(static_cast<std::uint32_t>(m.top));
    mix(static_cast<std::uint32_t>(m.width));
    mix(static_cast<std::uint32_t>(m.height));
    const std::size_t n = static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height);
    for (std::size_t i = 0; i < n; ++i) mix(bytes[i]);
    return h;
}

// The engine draws glyphs of this pixel size and larger as outlines, not from its glyph cache.
double CachedGlyphLimit() {
    const int env = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
    return env > 0 ? env : 64;
}

} // namespace

GlyphAtlas::GlyphAtlas(const QFont& font) : font_(font), raw_(QRawFont::fromFont(font)) {
    const QImage probe(1, 1, QImage::Format_RGB32);
    dpiX_ = probe.logicalDpiX();
    dpiY_ = probe.logicalDpiY();
    const double size = raw_.pixelSize();
    usable_ = raw_.isValid() && std::isfinite(size) && size > 0 && size < CachedGlyphLimit() && SelfCheck();
}

bool GlyphAtlas::Take(const TextLayoutCache::Layout& layout) {
    if (layout.glyphs.empty() || layout.glyphs.size() != layout.places.size()) return false;
    for (const QPointF& p : layout.places) {
        const double x = p.x() * 64, y = p.y() * 64;
        if (!(std::abs(p.x()) < kPlaceLimit && std::abs(p.y()) < kPlaceLimit) || x != std::floor(x) ||
            y != std::floor(y))
            return false;
    }
    for (const quint32 g : layout.glyphs) {
        if (g >= slots_.size() || slots_[g] == kNone) {
            if (!Catch(g)) return false;
        } else if (slots_[g] == kFailed) {
            return false;
        }
    }
    return true;
}

// Lets a painter draw the glyph at each of the 64 fractions, side by side in cells of a transparent
// scratch picture, in opaque white: each pixel's alpha is then the coverage the engine blends.
bool GlyphAtlas::Catch(quint32 glyph) {
    if (glyph >= (1u << 20)) return false; // not a glyph of a font
    if (glyph >= slots_.size()) slots_.resize(static_cast<std::size_t>(glyph) + 1, kNone);
    slots_[glyph] = kFailed; // until caught
    const QRectF box = raw_.boundingRect(glyph);
    if (!std::isfinite(box.left()) || !std::isfinite(box.top()) || !std::isfinite(box.right()) ||
        !std::isfinite(box.bottom()) || std::abs(box.left()) > kCellLimit ||
        std::abs(box.top()) > kCellLimit || std::abs(box.right()) > kCellLimit ||
        std::abs(box.bottom()) > kCellLimit)
        return false;
    // Room for the antialiased edge and hinting beyond the outline's box; ink on a cell's border means
    // the room was too little (and might have reached the next cell).
    const int margin = 3 + static_cast<int>(std::ceil(raw_.pixelSize() / 16));
    const int ox = margin + std::max(0, static_cast<int>(std::ceil(-box.left())));
    const int oy = margin + std::max(0, static_cast<int>(std::ceil(-box.top())));
    const int cw = ox + std::max(0, static_cast<int>(std::ceil(box.right()))) + 1 + margin;
    const int ch = oy + std::max(0, static_cast<int>(std::ceil(box.bottom()))) + margin;
    if (cw > kCellLimit || ch > kCellLimit) return false;
    QImage scratch(64 * cw, ch, QImage::Format_ARGB32_Premultiplied);
    if (scratch.isNull()) return false;
    scratch.fill(Qt::transparent);
    {
        QList<quint32> indexes(64, glyph);
        QList<QPointF> positions(64);
        for (int f = 0; f < 64; ++f) positions[f] = QPointF(f * cw + ox + f / 64.0, oy);
        QGlyphRun run;
        run.setRawFont(raw_);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setPen(QColor(255, 255, 255));
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    std::uint32_t numbers[64];
    std::vector<std::uint8_t> bytes;
    for (int f = 0; f < 64; ++f) {
        const int x0 = f * cw;
        int left = cw, right = -1, top = ch, bottom = -1;
        for (int y = 0; y < ch; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y)) + x0;
            for (int x = 0; x < cw; ++x) {
                const QRgb c = row[x];
                if (c == 0) continue;
                // Coverage only: a glyph with colours of its own is not drawn by a mask.
                if (c != static_cast<QRgb>(qAlpha(c)) * 0x01010101u) return false;
                if (x == 0 || y == 0 || x == cw - 1 || y == ch - 1) return false;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        Mask m;
        bytes.clear();
        if (right >= 0) {
            m.left = left - ox;
            m.top = top - oy;
            m.width = right - left + 1;
            m.height = bottom - top + 1;
            for (int y = top; y <= bottom; ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y)) + x0;
                for (int x = left; x <= right; ++x)
                    bytes.push_back(static_cast<std::uint8_t>(qAlpha(row[x])));
            }
        }
        const std::uint64_t h = HashMask(m, bytes.data());
        std::uint32_t number = kNone;
        for (auto [it, end] = byHash_.equal_range(h); it != end && number == kNone; ++it) {
            const Mask& o = masks_[it->second];
            if (o.left == m.left && o.top == m.top && o.width == m.width && o.height == m.height &&
                std::equal(bytes.begin(), bytes.end(), coverage_.begin() + o.offset))
                number = it->second;
        }
        if (number == kNone) {
            m.offset = static_cast<std::uint32_t>(coverage_.size());
            coverage_.insert(coverage_.end(), bytes.begin(), bytes.end());
            number = static_cast<std::uint32_t>(masks_.size());
            masks_.push_back(m);
            byHash_.emplace(h, number);
        }
        numbers[f] = number;
    }
    slots_[glyph] = static_cast<std::uint32_t>(byFraction_.size() / 64);
    byFraction_.insert(byFraction_.end(), std::begin(numbers), std::end(numbers));
    return true;
}

// Sample labels drawn by the painter and blitted, on several backgrounds, in several colours, at many
// fractions of a pixel across and down, partly outside the picture and cut by clip rows: the atlas is
// used only if every pixel agrees.
bool GlyphAtlas::SelfCheck() {
    static constexpr std::string_view kSamples[] = {
        " !\"#$%&'()*+,-./", "0123456789:;<=>?@", "ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "[\\]^_`{|}~",
        "abcdefghijklm",     "nopqrstuvwxyz",     "čšžČŠŽ",        "T1234",         "Šmarna gora 7 Wj"};
    std::vector<TextLayoutCache::Layout> labels;
    double wide = 0, high = 0;
    for (const std::string_view s : kSamples) {
        TextLayoutCache::Layout l = LayOutLabel(font_, s);
        if (!Take(l)) continue; // not drawn by the atlas anyway
        l.atlas = this;
        wide = std::max(wide, static_cast<double>(l.width));
        high = std::max(high, static_cast<double>(l.height));
        labels.push_back(std::move(l));
    }
    if (labels.empty() || !(wide < kCellLimit * 4) || !(high < kCellLimit)) return false;
    const int rowHeight = static_cast<int>(std::ceil(high)) + 1;
    const int w = static_cast<int>(std::ceil(wide)) + 24;
    const int h = rowHeight * static_cast<int>(labels.size()) + 4;
    // Fractions where rounding, truncation and the engine's sub-pixel steps part ways.
    static constexpr double kFractionsX[] = {0,   1 / 128.0, 13 / 64.0, 0.25, 0.3,  0.49,
                                             0.5, 40.5 / 64, 0.7,       0.75, 0.999};
    static constexpr double kFractionsY[] = {0, 0.25, 0.3, 31.5 / 64, 0.5, 32.5 / 64, 0.51, 0.75, 0.999};
    struct Case {
        QRgb pen, background;
        double dx, dy;      // where the labels start, as a share of the picture
        double top, bottom; // clip rows, as shares of the picture's height
    };
    static constexpr Case kCases[] = {
        {0xff000000u, 0xffffffffu, 0.02, 0.0, 0, 1},
        {0xffffffffu, 0xff000000u, 0.05, 0.0, 0.31, 0.77},
        {0xff2f6fbfu, 0xfffff0d8u, -0.04, 0.01, 0, 1},
        {0xffd00000u, 0xff808080u, 0.6, 0.2, 0.1, 1},
        {0xff00a000u, 0xff102030u, 0.01, -0.03, 0.02, 0.97},
        {0xff7f7f7fu, 0xffffffffu, -0.6, -0.5, 0, 1},
    };
    QImage painted(w, h, QImage::Format_RGB32), blitted(w, h, QImage::Format_RGB32);
    int k = 0;
    for (const Case& c : kCases) {
        const int top = static_cast<int>(c.top * h), bottom = static_cast<int>(c.bottom * h);
        painted.fill(c.background);
        blitted.fill(c.background);
        QPainter p(&painted);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font_);
        p.setPen(QColor::fromRgb(c.pen));
        p.setClipRect(QRect(0, top, w, bottom - top));
        for (std::size_t i = 0; i < labels.size(); ++i, ++k) {
            // Each label twice, the second over most of the first.
            const double x = std::floor(c.dx * w) + static_cast<double>((k * 7) % 11) +
                             kFractionsX[static_cast<std::size_t>(k) % std::size(kFractionsX)];
            const double y = std::floor(c.dy * h) + static_cast<double>(i) * rowHeight +
                             kFractionsY[static_cast<std::size_t>(k * 5) % std::size(kFractionsY)];
            const QPointF at[] = {
                {x, y},
                {x + 2 + kFractionsX[static_cast<std::size_t>(k * 3) % std::size(kFractionsX)],
                 y + kFractionsY[static_cast<std::size_t>(k + 1) % std::size(kFractionsY)]}};
            for (const QPointF& q : at) {
                p.drawStaticText(q, *labels[i].text);
                if (!BlitLabel(blitted, top, bottom, q, labels[i], c.pen)) return false;
            }
        }
        p.end();
        if (painted != blitted) return false;
    }
    return true;
}

bool PlaceLabel(QPointF topLeft, const TextLayoutCache::Layout& layout, std::vector<PlacedGlyph>& out) {
    const GlyphAtlas* atlas = layout.atlas;
    if (!atlas) return false;
    const double x64 = topLeft.x() * 64, y64 = topLeft.y() * 64;
    if (!(std::abs(x64) < kPositionLimit && std::abs(y64) < kPositionLimit)) return false; // NaN too
    // The engine takes a label's position in sixty-fourths of a pixel, dropping the rest toward zero,
    // and adds the glyph's place; a glyph stands at the whole pixel left of that, at the fraction its
    // mask was caught at, and on the row nearest to it (half a row rounds down the picture). Places
    // are within kPlaceLimit, so a glyph's pixel fits 32 bits.
    const std::int64_t baseX = static_cast<std::int64_t>(x64), baseY = static_cast<std::int64_t>(y64);
    const std::size_t n = std::min(layout.glyphs.size(), layout.places.size());
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF place = layout.places[i];
        const std::int64_t gx = baseX + static_cast<std::int64_t>(place.x() * 64);
        const std::int64_t gy = baseY + static_cast<std::int64_t>(place.y() * 64);
        const GlyphAtlas::Mask* m = atlas->Find(layout.glyphs[i], static_cast<int>(gx & 63));
        // A glyph not met is not drawn: the atlas took every glyph of the layout.
        if (!m || m->width <= 0 || m->height <= 0) continue;
        out.push_back({static_cast<std::int32_t>((gx >> 6) + m->left),
                       static_cast<std::int32_t>(((gy + 32) >> 6) + m->top), m->offset,
                       static_cast<std::uint16_t>(m->width), static_cast<std::uint16_t>(m->height)});
    }
    return true;
}

bool CanBlit(const QImage& image, const GlyphAtlas* atlas, QRgb colour) {
    // Only an image whose pixels are its own is written through its constant bits: bits() would detach
    // it, which is not safe from several threads.
    return atlas && qAlpha(colour) == 255 && image.format() == QImage::Format_RGB32 && image.isDetached() &&
           image.devicePixelRatio() == 1.0 && image.logicalDpiX() == atlas->DpiX() &&
           image.logicalDpiY() == atlas->DpiY();
}

void BlendGlyphs(QImage& image, int top, int bottom, const GlyphAtlas& atlas,
                 std::span<const PlacedGlyph> glyphs, QRgb colour, BlendHistory& history, int left,
                 int right) {
    top = std::max(top, 0);
    bottom = std::min(bottom, image.height());
    const std::int64_t leftEdge = std::max(left, 0), rightEdge = std::min(right, image.width());
    if (top >= bottom || leftEdge >= rightEdge) return;
    uchar* const bits = const_cast<uchar*>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    // Whether to look for pixels that are the colour already: only where the colour keeps itself,
    // and only while most of the groups recent labels looked at were so (a pile of labels, as a
    // profile seen edge-on makes). Where fewer are, which of them are is a guess the processor often
    // gets wrong, and looking costs more than it spares. Every sixteenth label looks, to notice a
    // pile. Labels come in few colours: the last one's answer is kept.
    BlendHistory& recent = history;
    if (colour != recent.colour || !recent.known) {
        recent = BlendHistory{};
        recent.colour = colour;
        recent.known = true;
        recent.keeps = KeepsItself(colour);
    }
    const bool look = recent.keeps && ((++recent.labels & 15) == 0 ||
                                       8 * std::uint64_t{recent.were} > 5 * std::uint64_t{recent.looked});
    Alike alike;
    for (const PlacedGlyph& g : glyphs) {
        const std::int64_t r0 = std::max<std::int64_t>(g.y, top),
                           r1 = std::min<std::int64_t>(g.y + g.height, bottom);
        const std::int64_t c0 = std::max<std::int64_t>(g.x, leftEdge),
                           c1 = std::min<std::int64_t>(g.x + g.width, rightEdge);
        if (r0 >= r1 || c0 >= c1) continue;
        const std::uint8_t* cov = atlas.Coverage(g.offset) + (r0 - g.y) * g.width + (c0 - g.x);
        for (std::int64_t r = r0; r < r1; ++r, cov += g.width)
            BlendRow(reinterpret_cast<QRgb*>(bits + r * stride), c0, c1, cov, colour, leftEdge, rightEdge,
                     look ? &alike : nullptr);
    }
    if (look) { // each label's count weighs a sixteenth of all before it
        recent.looked = recent.looked - recent.looked / 16 + alike.looked;
        recent.were = recent.were - recent.were / 16 + alike.were;
    }
}

bool BlitLabel(QImage& image, int top, int bottom, QPointF topLeft, const TextLayoutCache::Layout& layout,
               QRgb colour, int left, int right) {
    if (!CanBlit(image, layout.atlas, colour)) return false;
    thread_local std::vector<PlacedGlyph> placed;
    placed.clear();
    if (!PlaceLabel(topLeft, layout, placed)) return false;
    thread_local BlendHistory history;
    BlendGlyphs(image, top, bottom, *layout.atlas, placed, colour, history, left, right);
    return true;
}

} // namespace vl
