#include "views/output/ui/banded_canvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "views/output/ui/draw_threads.h"
#include "views/output/ui/qpainter_canvas.h"

namespace vl {

namespace {

// A style goes into its table once in a row of equal ones; a few recent entries are searched first.
template <class T>
int Intern(std::vector<T>& table, const T& value) {
    const std::size_t n = table.size();
    for (std::size_t k = 0; k < std::min<std::size_t>(n, 8); ++k)
        if (table[n - 1 - k] == value) return static_cast<int>(n - 1 - k);
    table.push_back(value);
    return static_cast<int>(n);
}

constexpr float kHuge = 1e30f;

float Clamp(double v) {
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(std::clamp(v, -1e30, 1e30));
}

} // namespace

BandedCanvas::BandedCanvas(const DeviceTransform& transform) : t_(transform) {
    penMargin_ = PenMargin();
}

void BandedCanvas::Reset(const DeviceTransform& transform, QImage* target, TextLayoutCache* texts) {
    t_ = transform;
    target_ = target;
    targetTexts_ = texts;
    textsGeneration_ = texts ? texts->Generation() : 0;
    if (texts) texts->BeginPass();
    laidFonts_.clear();
    items_.clear();
    points_.clear();
    text_.clear();
    labels_.clear();
    laid_.clear();
    pens_.clear();
    fills_.clear();
    fonts_.clear();
    pictures_.clear();
    pen_ = fill_ = font_ = -1;
    penMargin_ = PenMargin();
}

std::size_t BandedCanvas::Bytes() const {
    return items_.size() * sizeof(Item) + points_.size() * sizeof(CanvasPoint) + text_.size() +
           labels_.size() * sizeof(labels_[0]) + laid_.size() * sizeof(Laid) + pens_.size() * sizeof(Pen) + fills_.size() * sizeof(Fill) +
           fonts_.size() * sizeof(Font) + pictures_.size() * sizeof(Picture);
}

void BandedCanvas::Stream() {
    Paint(*target_, targetTexts_);
    items_.clear();
    points_.clear();
    text_.clear();
    labels_.clear();
    laid_.clear();
    pictures_.clear();
    // The label layouts of the next part are looked up as if in a pass of their own.
    if (targetTexts_) targetTexts_->BeginPass();
    laidFonts_.clear();
    // The styles in force stay in force, as the first entries of their tables.
    auto keep = [](auto& table, int& current) {
        if (current < 0) return;
        auto value = table[static_cast<std::size_t>(current)];
        table.clear();
        table.push_back(std::move(value));
        current = 0;
    };
    keep(pens_, pen_);
    keep(fills_, fill_);
    keep(fonts_, font_);
}

double BandedCanvas::PenMargin() const {
    // Pixels a shape's ink may reach beyond its points: half the pen's width with round or square
    // ends and joins, the thinnest line's own pixel, and a pixel of rounding on each side.
    const Pen p = pen_ >= 0 ? pens_[static_cast<std::size_t>(pen_)] : Pen{};
    const double w = std::abs(p.width * t_.penScale);
    return (std::isfinite(w) ? w : 1e6) + 3;
}

void BandedCanvas::SetPen(const Pen& pen) {
    if (pen_ >= 0 && pens_[static_cast<std::size_t>(pen_)] == pen) return;
    pen_ = Intern(pens_, pen);
    penMargin_ = PenMargin();
}

void BandedCanvas::SetFill(const Fill& fill) {
    if (fill_ >= 0 && fills_[static_cast<std::size_t>(fill_)] == fill) return;
    fill_ = Intern(fills_, fill);
}

void BandedCanvas::SetFont(const Font& font) {
    if (font_ >= 0 && fonts_[static_cast<std::size_t>(font_)] == font) return;
    font_ = Intern(fonts_, font);
}

void BandedCanvas::AddBox(Kind kind, std::uint32_t first, std::uint32_t count, double left, double top, double right,
                          double bottom) {
    items_.push_back({kind, pen_, fill_, font_, first, count, Clamp(left), Clamp(top), Clamp(right), Clamp(bottom)});
}

void BandedCanvas::MaybeStream() {
    // Checked every few thousand items: the bound is loose, the check cheap.
    constexpr std::size_t kBound = std::size_t{32} << 20;
    if (target_ && (items_.size() & 4095) == 4095 && Bytes() > kBound) Stream();
}

void BandedCanvas::Add(Kind kind, std::uint32_t first, std::uint32_t count, double margin) {
    double l = kHuge, t = kHuge, r = -kHuge, b = -kHuge;
    bool nan = false;
    for (std::uint32_t i = first; i < first + count; ++i) {
        const CanvasPoint d = t_.Apply(points_[i]);
        if (std::isnan(d.x) || std::isnan(d.y)) nan = true;
        l = std::min(l, d.x), r = std::max(r, d.x);
        t = std::min(t, d.y), b = std::max(b, d.y);
    }
    if (nan) l = t = -kHuge, r = b = kHuge; // drawn in every band, as the painter sees fit
    AddBox(kind, first, count, l - margin, t - margin, r + margin, b + margin);
}

void BandedCanvas::Line(CanvasPoint a, CanvasPoint b) {
    MaybeStream();
    const auto first = static_cast<std::uint32_t>(points_.size());
    points_.push_back(a);
    points_.push_back(b);
    Add(Kind::Line, first, 2, penMargin_);
}

void BandedCanvas::Polyline(std::span<const CanvasPoint> points) {
    if (points.empty()) return;
    MaybeStream();
    const auto first = static_cast<std::uint32_t>(points_.size());
    points_.insert(points_.end(), points.begin(), points.end());
    Add(Kind::Polyline, first, static_cast<std::uint32_t>(points.size()), penMargin_);
}

void BandedCanvas::Polygon(std::span<const CanvasPoint> points) {
    if (points.empty()) return;
    MaybeStream();
    const auto first = static_cast<std::uint32_t>(points_.size());
    points_.insert(points_.end(), points.begin(), points.end());
    Add(Kind::Polygon, first, static_cast<std::uint32_t>(points.size()), penMargin_);
}

void BandedCanvas::Ellipse(CanvasPoint centre, double rx, double ry) {
    MaybeStream();
    const auto first = static_cast<std::uint32_t>(points_.size());
    points_.push_back(centre);
    points_.push_back({rx, ry});
    const CanvasPoint c = t_.Apply(centre);
    const double ex = std::abs(rx * t_.sx) + penMargin_, ey = std::abs(ry * t_.sy) + penMargin_;
    if (std::isnan(c.x + c.y + ex + ey))
        AddBox(Kind::Ellipse, first, 2, -kHuge, -kHuge, kHuge, kHuge);
    else
        AddBox(Kind::Ellipse, first, 2, c.x - ex, c.y - ey, c.x + ex, c.y + ey);
}

BandedCanvas::LaidFont& BandedCanvas::LayoutFont() {
    const std::size_t k = static_cast<std::size_t>(font_ + 1); // 0: no font set, the default one
    if (laidFonts_.size() <= k) laidFonts_.resize(k + 1);
    LaidFont& f = laidFonts_[k];
    if (!f.texts) {
        f.font = ToQFont(font_ >= 0 ? fonts_[static_cast<std::size_t>(font_)] : Font{});
        f.texts = &targetTexts_->ForFont(f.font.key());
    }
    return f;
}

void BandedCanvas::Text(CanvasPoint topLeft, std::string_view utf8) {
    MaybeStream();
    const auto first = static_cast<std::uint32_t>(points_.size());
    points_.push_back(topLeft);
    labels_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(utf8.size())});
    text_.append(utf8);
    const CanvasPoint p = t_.Apply(topLeft);
    const auto label = static_cast<std::uint32_t>(labels_.size() - 1);
    if (targetTexts_) {
        // Laid out now, on this thread: the box is the layout's own, with room for the ink that
        // leaves it (a slanted letter's tail, an accent over a capital, the underline).
        const LaidFont& font = LayoutFont();
        const TextLayoutCache::Layout& layout = targetTexts_->Get(*font.texts, font.font, utf8);
        laid_.push_back({&layout});
        const double w = layout.width, h = layout.height;
        const double mx = h / 2 + 3, my = h / 4 + 3;
        if (std::isnan(p.x + p.y) || !(h < 1e5) || !(w < 1e7))
            AddBox(Kind::Text, first, label, -kHuge, -kHuge, kHuge, kHuge);
        else
            AddBox(Kind::Text, first, label, p.x - mx, p.y - my, p.x + w + mx, p.y + h + my);
        return;
    }
    laid_.push_back({});
    // A generous box without laying the text out: a character cell is well under three times the
    // font's size in points, in pixels at 96 per inch, and a character is at least one byte.
    const double size = std::abs(font_ >= 0 ? fonts_[static_cast<std::size_t>(font_)].size : Font{}.size);
    const double cell = (std::isfinite(size) ? std::max(size, 1.0) : 1e6) * 3 + 4;
    if (std::isnan(p.x + p.y))
        AddBox(Kind::Text, first, label, -kHuge, -kHuge, kHuge, kHuge);
    else
        AddBox(Kind::Text, first, label, p.x - cell, p.y - cell, p.x + cell * (static_cast<double>(utf8.size()) + 1),
               p.y + 2 * cell);
}

void BandedCanvas::Image(const RasterImage& image, CanvasPoint topLeft, CanvasPoint bottomRight) {
    MaybeStream();
    const auto first = static_cast<std::uint32_t>(points_.size());
    points_.push_back(topLeft);
    points_.push_back(bottomRight);
    pictures_.push_back({&image, {}, false});
    Add(Kind::Image, first, 2, 3);
    items_.back().count = static_cast<std::uint32_t>(pictures_.size() - 1);
}

void BandedCanvas::ImagePart(const RasterImage& image, PictureRect source, CanvasPoint topLeft,
                             CanvasPoint bottomRight) {
    MaybeStream();
    const auto first = static_cast<std::uint32_t>(points_.size());
    points_.push_back(topLeft);
    points_.push_back(bottomRight);
    pictures_.push_back({&image, source, true});
    Add(Kind::ImagePart, first, 2, 3);
    items_.back().count = static_cast<std::uint32_t>(pictures_.size() - 1);
}

// A pen the raster engine draws lines of as thin rectangles (wider than the thinnest line, up to three
// pixels, square ends): it clips such a line to the painter's clip before it steps along it, so a
// line cut by a band's edge may come out a pixel different there.
bool BandedCanvas::NarrowWidePen(const Pen& pen) const {
    const double w = pen.width * t_.penScale;
    return !pen.invert && pen.style != LineStyle::None && !(pen.width <= 1 && t_.penScale <= 1) && w <= 3;
}

// Such a line across the band's edge is drawn whole onto a picture of its own, placed at whole pixels,
// and that picture's pixels are laid on the band: the line's pixels are those one painter over the
// whole picture gives. False when the line is not drawn this way (the band then draws it itself).
bool BandedCanvas::PaintWholeLine(QPainterCanvas& canvas, const Item& it, const Pen& pen, QSize picture) const {
    if (t_.ox != 0 || t_.oy != 0 || !(it.left > -1e6f && it.right < 1e6f && it.top > -1e6f && it.bottom < 1e6f))
        return false;
    // The part of the picture the line may touch: where the line leaves the picture, the small
    // picture's edge is the picture's edge, and the raster engine cuts it there as it cuts it on
    // the whole picture.
    const int left = std::max(0, static_cast<int>(std::floor(it.left)));
    const int top = std::max(0, static_cast<int>(std::floor(it.top)));
    const int width = std::min(picture.width(), static_cast<int>(std::ceil(it.right)) + 1) - left;
    const int height = std::min(picture.height(), static_cast<int>(std::ceil(it.bottom)) + 1) - top;
    if (width <= 0 || height <= 0 || static_cast<double>(width) * height > 4e6) return false;
    QImage line(width, height, QImage::Format_ARGB32_Premultiplied);
    line.fill(Qt::transparent);
    {
        QPainter lp(&line);
        DeviceTransform shifted = t_;
        shifted.ox = -left;
        shifted.oy = -top;
        QPainterCanvas c(lp, shifted);
        c.SetPen(pen);
        const CanvasPoint* pts = points_.data() + it.first;
        if (it.kind == Kind::Line)
            c.Line(pts[0], pts[1]);
        else
            c.Polyline({pts, it.count});
    }
    QPainter& p = canvas.painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(QPoint(left, top), line);
    return true;
}

void BandedCanvas::PaintBand(QImage& target, const std::vector<std::uint32_t>& items, int top, int bottom,
                             TextLayoutCache* texts, bool own, bool whole) const {
    // A picture of its own over the same pixels: each band's painter is a painter of its own device.
    QImage band(target.bits(), target.width(), target.height(), target.bytesPerLine(), target.format());
    QPainter p(&band);
    // One band is the whole picture, painted as one painter paints it, without a clip.
    if (!whole) p.setClipRect(QRect(0, top, target.width(), bottom - top));
    QPainterCanvas canvas(p, t_, texts);
    int pen = -1, fill = -1, font = -1;
    for (const std::uint32_t k : items) {
        const Item& it = items_[k];
        if (it.pen != pen) canvas.SetPen(pens_[static_cast<std::size_t>(pen = it.pen)]);
        if (it.fill != fill) canvas.SetFill(fills_[static_cast<std::size_t>(fill = it.fill)]);
        const CanvasPoint* pts = points_.data() + it.first;
        if (!whole && (it.kind == Kind::Line || it.kind == Kind::Polyline) && pen >= 0 &&
            (it.top < top || it.bottom > bottom) &&
            NarrowWidePen(pens_[static_cast<std::size_t>(pen)]) &&
            PaintWholeLine(canvas, it, pens_[static_cast<std::size_t>(pen)], target.size()))
            continue;
        switch (it.kind) {
        case Kind::Line:
            canvas.Line(pts[0], pts[1]);
            break;
        case Kind::Polyline:
            canvas.Polyline({pts, it.count});
            break;
        case Kind::Polygon:
            canvas.Polygon({pts, it.count});
            break;
        case Kind::Ellipse:
            canvas.Ellipse(pts[0], pts[1].x, pts[1].y);
            break;
        case Kind::Text: {
            if (it.font != font) canvas.SetFont(fonts_[static_cast<std::size_t>(font = it.font)]);
            const std::string_view utf8 =
                std::string_view(text_).substr(labels_[it.count].first, labels_[it.count].second);
            const Laid& laid = laid_[it.count];
            if (!laid.layout) {
                canvas.Text(pts[0], utf8);
            } else if (own) { // the thread that laid it out
                canvas.TextLayout(pts[0], laid.layout->text);
            } else {
                canvas.TextLayout(pts[0], texts->CopyOf(textsGeneration_, laid.layout->id, canvas.CurrentQFont(), utf8));
            }
            break;
        }
        case Kind::Image:
        case Kind::ImagePart: {
            const Picture& pic = pictures_[it.count];
            if (pic.part)
                canvas.ImagePart(*pic.image, pic.source, pts[0], pts[1]);
            else
                canvas.Image(*pic.image, pts[0], pts[1]);
            break;
        }
        }
    }
}

void BandedCanvas::Paint(QImage& target, TextLayoutCache* texts, int bands) const {
    if (target.isNull()) return;
    DrawThreads& pool = DrawThreads::Get();
    const int w = target.width(), h = target.height();
    if (bands <= 0) bands = pool.Workers() <= 1 ? 1 : pool.Workers() * 3;
    bands = std::clamp(bands, 1, std::max(1, h));
    int bandHeight = 0;
    std::vector<std::vector<std::uint32_t>>& lists = lists_;
    // The items of each band; returns how many lines of a narrow wide pen cross a band's edge.
    auto assign = [&] {
        bandHeight = (h + bands - 1) / bands;
        bands = (h + bandHeight - 1) / bandHeight;
        lists.resize(static_cast<std::size_t>(bands));
        for (auto& l : lists) l.clear();
        std::size_t crossing = 0;
        for (std::uint32_t k = 0; k < items_.size(); ++k) {
            const Item& it = items_[k];
            // A box with a NaN edge is not skipped (no comparison with NaN holds).
            if (it.right < 0 || it.left >= static_cast<float>(w) || it.bottom < 0 || it.top >= static_cast<float>(h))
                continue;
            const int b0 = it.top >= 0 ? std::min(bands - 1, static_cast<int>(it.top) / bandHeight) : 0;
            const int b1 = it.bottom < static_cast<float>(h)
                               ? std::min(bands - 1, static_cast<int>(it.bottom) / bandHeight)
                               : bands - 1;
            for (int b = b0; b <= b1; ++b) lists[static_cast<std::size_t>(b)].push_back(k);
            if (b1 > b0 && (it.kind == Kind::Line || it.kind == Kind::Polyline) && it.pen >= 0 &&
                NarrowWidePen(pens_[static_cast<std::size_t>(it.pen)]))
                ++crossing;
        }
        return crossing;
    };
    // Each such line costs a band a picture of its own: where there are many (the profile's fast
    // drawing of a flat cave, its wide legs all along one band edge), one painter does better.
    if (assign() > 256 && bands > 1) {
        bands = 1;
        assign();
    }
    target.bits(); // detached here, once, before the bands share its pixels
    pool.Run(bands, [&](int b, int worker) {
        TextLayoutCache* cache = worker == 0 && texts ? texts : &pool.Texts(worker);
        if (worker != 0 && cache->Size() > 200000) cache->Clear();
        const int top = b * bandHeight, bottom = std::min(h, top + bandHeight);
        // Labels laid out while drawing belong to the calling thread and its cache.
        const bool own = worker == 0 && texts == targetTexts_;
        PaintBand(target, lists[static_cast<std::size_t>(b)], top, bottom, cache, own, bands == 1);
    });
}

} // namespace vl
