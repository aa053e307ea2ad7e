#include "views/output/ui/qpainter_canvas.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "views/output/ui/label_glyphs.h"
#include "views/output/ui/line_raster.h"
#include "views/output/ui/polygon_raster.h"

namespace vl {

QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

Qt::PenStyle ToQtPenStyle(LineStyle style) {
    switch (style) {
    case LineStyle::Dash:
        return Qt::DashLine;
    case LineStyle::Dot:
        return Qt::DotLine;
    case LineStyle::DashDot:
        return Qt::DashDotLine;
    case LineStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case LineStyle::None:
        return Qt::NoPen;
    case LineStyle::Solid:
    case LineStyle::Inside:
        break;
    }
    return Qt::SolidLine;
}

namespace {
std::uint64_t NewGeneration() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The glyphs of a label as its static layout places them (a plain text laid out line by line from the
// top-left corner, leading included), when the font's own face draws them all and no underline,
// overline or strike-out goes with them.
constexpr qreal kNoWrap = std::numeric_limits<int>::max() / 256; // the widest line a layout has

// The size of the label's static layout and, when the font's own face draws it all and no underline,
// overline or strike-out goes with it, its glyphs and their places.
void LinesOf(const QFont& font, const QRawFont& face, const QString& text, TextLayoutCache::Layout& layout) {
    // Made with its font: a layout made without one first takes the application's font, under a lock
    // all the drawing threads would queue for.
    QTextLayout lines(text, font);
    lines.setCacheEnabled(true);
    qreal height = 0;
    lines.beginLayout();
    for (;;) {
        QTextLine line = lines.createLine();
        if (!line.isValid()) break;
        line.setLeadingIncluded(true);
        line.setLineWidth(kNoWrap);
        line.setPosition(QPointF(0.0, height));
        height += line.height();
        if (line.leading() < 0) height += std::ceil(line.leading());
    }
    lines.endLayout();
    const QSizeF size = lines.boundingRect().size();
    layout.width = static_cast<float>(size.width());
    layout.height = static_cast<float>(size.height());
    if (font.underline() || font.overline() || font.strikeOut() || text.isEmpty()) return;
    const QList<QGlyphRun> runs = lines.glyphRuns();
    if (runs.size() != 1 || runs[0].rawFont() != face) return;
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> places = runs[0].positions();
    if (glyphs.size() != places.size()) return;
    layout.glyphs.assign(glyphs.begin(), glyphs.end());
    layout.places.assign(places.begin(), places.end());
}

QStaticText LayOut(const QFont& font, std::string_view utf8) {
    QStaticText st(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    st.setTextFormat(Qt::PlainText);
    st.setPerformanceHint(QStaticText::AggressiveCaching);
    st.prepare(QTransform(), font);
    return st;
}
} // namespace

TextLayoutCache::TextLayoutCache() : generation_(NewGeneration()) {}

void TextLayoutCache::Clear() {
    seen_.clear();
    cursor_ = 0;
    byFont_.clear();
    nextId_ = 0;
    generation_ = NewGeneration();
    copySets_.clear();
    copies_ = 0;
    atlases_.clear();
}

TextLayoutCache::Layout LayOutLabelLines(const QFont& font, const QRawFont& face, std::string_view utf8) {
    TextLayoutCache::Layout layout;
    LinesOf(font, face, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), layout);
    return layout;
}

TextLayoutCache::Layout LayOutLabelLines(const QFont& font, std::string_view utf8) {
    return LayOutLabelLines(font, QRawFont::fromFont(font), utf8);
}

TextLayoutCache::Layout LayOutLabel(const QFont& font, std::string_view utf8) {
    TextLayoutCache::Layout layout = LayOutLabelLines(font, utf8);
    layout.TextIn(font, utf8);
    return layout;
}

const QStaticText& TextLayoutCache::Layout::TextIn(const QFont& font, std::string_view utf8) const {
    if (!text) text = LayOut(font, utf8);
    return *text;
}

GlyphAtlas& TextLayoutCache::AtlasFor(const Texts& texts, const QFont& font) {
    std::shared_ptr<GlyphAtlas>& atlas = atlases_[&texts];
    if (!atlas) atlas = std::make_shared<GlyphAtlas>(font);
    return *atlas;
}

// The label met at this place of the pass, for the next pass to find here first.
void TextLayoutCache::Remember(const Texts& texts, std::string_view utf8, const Layout& layout) {
    if (cursor_ < seen_.size()) {
        Seen& slot = seen_[cursor_];
        slot.font = &texts;
        slot.text.assign(utf8);
        slot.layout = &layout;
    } else {
        seen_.push_back(Seen{&texts, std::string(utf8), &layout});
    }
    ++cursor_;
}

const TextLayoutCache::Layout* TextLayoutCache::Lookup(Texts& texts, std::string_view utf8) {
    if (cursor_ < seen_.size()) {
        const Seen& last = seen_[cursor_];
        if (last.font == &texts && last.text == utf8) {
            ++cursor_;
            return last.layout;
        }
    }
    const Layout* known = texts.Find(utf8);
    if (known) Remember(texts, utf8, *known);
    return known;
}

const TextLayoutCache::Layout& TextLayoutCache::Get(Texts& texts, const QFont& font, std::string_view utf8) {
    if (const Layout* known = Lookup(texts, utf8)) return *known;
    const Layout& made = Add(texts, font, utf8, LayOutLabelLines(font, utf8));
    Remember(texts, utf8, made);
    return made;
}

const TextLayoutCache::Layout& TextLayoutCache::Add(Texts& texts, const QFont& font, std::string_view utf8,
                                                    Layout&& layout) {
    bool made = false;
    Layout& kept = Place(texts, utf8, made);
    if (!made) return kept;
    kept = std::move(layout);
    Number(texts, font, kept);
    return kept;
}

TextLayoutCache::Layout& TextLayoutCache::Place(Texts& texts, std::string_view utf8, bool& made) {
    return texts.Place(utf8, made);
}

const TextLayoutCache::Layout* TextLayoutCache::Texts::Find(std::string_view utf8, std::uint64_t hash) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
        const Slot& s = slots_[i];
        if (!s.entry) return nullptr;
        if (s.hash != hash) continue;
        if (utf8.size() <= kInline
                ? s.length == utf8.size() && std::memcmp(s.bytes, utf8.data(), utf8.size()) == 0
                : s.entry->text == utf8)
            return &s.entry->layout;
    }
}

TextLayoutCache::Layout& TextLayoutCache::Texts::Place(std::string_view utf8, bool& made) {
    const std::uint64_t hash = Hash(utf8);
    if (const Layout* known = Find(utf8, hash)) {
        made = false;
        return const_cast<Layout&>(*known);
    }
    made = true;
    Reserve(entries_.size() + 1);
    Entry& e = entries_.emplace_back();
    e.text.assign(utf8);
    Insert(e, hash);
    return e.layout;
}

void TextLayoutCache::Texts::Reserve(std::size_t texts) {
    if (2 * texts <= slots_.size()) return;
    std::size_t size = 64;
    while (size < 2 * texts) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    for (Entry& e : entries_) Insert(e, Hash(e.text));
}

void TextLayoutCache::Texts::Insert(Entry& entry, std::uint64_t hash) {
    std::size_t i = hash & mask_;
    while (slots_[i].entry) i = (i + 1) & mask_;
    Slot& s = slots_[i];
    s.hash = hash;
    s.entry = &entry;
    // A longer text is compared with the entry's own.
    if (entry.text.size() <= kInline) {
        std::memcpy(s.bytes, entry.text.data(), entry.text.size());
        s.length = static_cast<std::uint8_t>(entry.text.size());
    } else {
        s.length = kLong;
    }
}

void TextLayoutCache::Number(Texts& texts, const QFont& font, Layout& layout) {
    layout.id = nextId_++;
    layout.atlas = nullptr;
    if (!layout.glyphs.empty()) {
        GlyphAtlas& atlas = AtlasFor(texts, font);
        if (atlas.Usable() && atlas.Take(layout)) layout.atlas = &atlas;
    }
}

const QStaticText& TextLayoutCache::CopyOf(std::uint64_t source, std::uint32_t id, const QFont& font,
                                           std::string_view utf8) {
    Copies* set = nullptr;
    for (Copies& c : copySets_)
        if (c.source == source) set = &c;
    if (!set) {
        // A window's labels stay while it lives; more windows than this take turns.
        if (copySets_.size() >= 4) {
            copies_ -= static_cast<std::size_t>(
                std::count(copySets_.front().made.begin(), copySets_.front().made.end(), true));
            copySets_.erase(copySets_.begin());
        }
        set = &copySets_.emplace_back();
        set->source = source;
    }
    if (id >= set->layouts.size()) {
        set->layouts.resize(std::max<std::size_t>(id + 1, set->layouts.size() * 2));
        set->made.resize(set->layouts.size());
    }
    if (!set->made[id]) {
        set->layouts[id] = LayOut(font, utf8);
        set->made[id] = true;
        ++copies_;
    }
    return set->layouts[id];
}

QFont ToQFont(const Font& font) {
    QFont f(QString::fromStdString(font.name));
    f.setPointSizeF(font.size > 0 ? font.size : 1);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

QPainterCanvas::QPainterCanvas(QPainter& painter, const DeviceTransform& transform, TextLayoutCache* texts)
    : painter_(painter), t_(transform), texts_(texts), edges_(std::size_t{1} << kEdgeSlotBits) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    if (texts_) texts_->BeginPass();
}

QPainterCanvas::~QPainterCanvas() {
    Flush();
}

void QPainterCanvas::Flush() {
    if (lines_.empty()) return;
    // A batch in a one-pixel solid pen on a window's picture is drawn straight onto its pixels, as
    // the painter would draw it; what that cannot draw exactly is left to the painter. The lines of
    // a batch are of one opaque colour: in whatever order they are drawn, the pixels are the same.
    // So are lines in a solid pen two or three pixels wide (the profile's fast drawing), with the
    // pixels a painter without a clip gives them, whatever the band's clip.
    const std::vector<QLineF>* painted = &lines_;
    if (pen_.style == LineStyle::Solid && !pen_.invert && PlainPicture()) {
        const bool thin = pen_.width <= 1 && t_.penScale <= 1;
        const double width = pen_.width * t_.penScale;
        QImage& picture = *static_cast<QImage*>(painter_.device());
        if (thin && ThinLinesExact()) {
            linesLeft_.clear();
            DrawThinLines(picture, pictureClip_, ToQRgb(pen_.colour), lines_, linesLeft_);
            painted = &linesLeft_;
        } else if (!thin && WideLinesExact(width)) {
            linesLeft_.clear();
            DrawWideLines(picture, pictureClip_, ToQRgb(pen_.colour), width, lines_, linesLeft_);
            painted = &linesLeft_;
        }
    }
    if (!painted->empty()) {
        ApplyPenForLines();
        painter_.drawLines(painted->data(), static_cast<int>(painted->size()));
    }
    lines_.clear();
    ++batch_; // what comes next may paint over these lines: the edge table forgets them
}

bool QPainterCanvas::PlainPicture() {
    // The painter's state is looked at once: only painter() hands it out for changes.
    if (plainPicture_ < 0) {
        QPaintDevice* device = painter_.device();
        plainPicture_ = device && device->devType() == QInternal::Image &&
                        painter_.deviceTransform().isIdentity() && painter_.opacity() == 1.0 &&
                        !painter_.testRenderHint(QPainter::Antialiasing);
        if (plainPicture_) {
            const QRect picture = static_cast<QImage*>(device)->rect();
            pictureClip_ = picture;
            if (painter_.hasClipping()) {
                // A band's clip is one rectangle; any other clip is left to the painter.
                const QRegion clip = painter_.clipRegion();
                if (clip.rectCount() == 1)
                    pictureClip_ = clip.boundingRect() & picture;
                else
                    plainPicture_ = 0;
            }
        }
    }
    return plainPicture_ == 1;
}

namespace {
std::uint64_t Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
} // namespace

namespace {
bool OnPicture(const QPainter& p) {
    return p.device() && p.device()->devType() == QInternal::Image;
}
} // namespace

bool QPainterCanvas::EdgeInBatch(QPointF a, QPointF b) {
    // The slot from the coordinates' bits (whole pixels on the window, fractions on a page), the
    // same for both directions; the top bits, which depend on every bit of the coordinates.
    const double ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
    const std::uint64_t ha = (Bits(ax) * 0x9E3779B97F4A7C15ULL) ^ (Bits(ay) * 0xC2B2AE3D27D4EB4FULL);
    const std::uint64_t hb = (Bits(bx) * 0x9E3779B97F4A7C15ULL) ^ (Bits(by) * 0xC2B2AE3D27D4EB4FULL);
    EdgeSlot& slot =
        edges_[static_cast<std::size_t>(((ha + hb) * 0x165667B19E3779F9ULL) >> (64 - kEdgeSlotBits))];
    if (slot.batch == batch_) {
        // Exactly the same points, either way round (QPointF's == is fuzzy).
        const double sax = slot.a.x(), say = slot.a.y(), sbx = slot.b.x(), sby = slot.b.y();
        if ((sax == ax && say == ay && sbx == bx && sby == by) ||
            (sax == bx && say == by && sbx == ax && sby == ay))
            return true;
    }
    slot = {a, b, batch_};
    return false;
}

const QImage& QPainterCanvas::StampFor(QColor colour, int diameter) {
    const quint64 key = (static_cast<quint64>(colour.rgb()) << 32) | static_cast<quint32>(diameter);
    if (const auto it = stamps_.find(key); it != stamps_.end()) return it->second;
    QImage img(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(0, 0, diameter, diameter));
    }
    if (stamps_.size() > 4096) stamps_.clear();
    return stamps_.emplace(key, std::move(img)).first->second;
}

void QPainterCanvas::SetPen(const Pen& pen) {
    if (pen == pen_) return;
    Flush();
    pen_ = pen;
    qtStateValid_ = false;
}

void QPainterCanvas::SetFill(const Fill& fill) {
    if (fill == fill_) return;
    Flush();
    fill_ = fill; // the brush is set when a shape is drawn: lines do not use it
}

void QPainterCanvas::SetFont(const Font& font) {
    if (fontValid_ && font == font_) return;
    ApplyFont(font);
}

void QPainterCanvas::ApplyFont(const Font& font) {
    font_ = font;
    const QFont f = ToQFont(font);
    Flush();
    painter_.setFont(f);
    metrics_ = QFontMetricsF(f, painter_.device());
    qfont_ = f;
    fontKey_ = f.key();
    fontTexts_ = nullptr;
    fontValid_ = true;
}

namespace {
constexpr int kTextPen = -2;
// A stamp is placed at a whole pixel the painter holds as an int; a mark farther off is drawn as any
// ellipse is (and clipped away).
constexpr double kStampReach = 1 << 30;
} // namespace

void QPainterCanvas::ForgetPainterState() {
    blitReady_ = -1;
    plainPicture_ = -1;
    polygonPictureOpen_ = -1;
    painterPen_ = -1;
    painterBrush_ = -1;
    painterComposition_ = -1;
    qtStateValid_ = false;
}

void QPainterCanvas::SetQtPen(int id, const QPen& pen) {
    if (painterPen_ == id) return;
    painter_.setPen(pen);
    painterPen_ = id;
}

void QPainterCanvas::SetQtBrush(int kind, Rgb colour) {
    if (painterBrush_ == kind && (kind == 0 || brushColour_ == colour)) return;
    if (kind == 0) {
        painter_.setBrush(Qt::NoBrush);
    } else {
        // The brush of the last colour of each kind is kept: fills alternate with lines and marks.
        QBrush& b = kind == 1 ? solidBrush_ : hatchBrush_;
        Rgb& c = kind == 1 ? solidColour_ : hatchColour_;
        if (b.style() == Qt::NoBrush || !(c == colour)) {
            b = kind == 1 ? QBrush(ToQColor(colour)) : QBrush(ToQColor(colour), Qt::DiagCrossPattern);
            c = colour;
        }
        painter_.setBrush(b);
    }
    painterBrush_ = kind;
    brushColour_ = colour;
}

void QPainterCanvas::SetQtComposition(QPainter::CompositionMode mode) {
    if (painterComposition_ == static_cast<int>(mode)) return;
    painter_.setCompositionMode(mode);
    painterComposition_ = static_cast<int>(mode);
}

namespace {
QPen NewQPen(const Pen& pen, double penScale) {
    QPen p(ToQColor(pen.colour));
    const double w = pen.width * penScale;
    // A width of one screen pixel or less is the thinnest line the device draws.
    if (pen.width <= 1 && penScale <= 1) {
        p.setWidth(0);
        p.setCosmetic(true);
    } else {
        p.setWidthF(w > 0 ? w : 0);
    }
    p.setStyle(ToQtPenStyle(pen.style));
    // Round ends; up to 3 pixels wide a square end differs from them by corner pixels at most and is
    // drawn by the raster engine several times faster (the profile's fast drawing draws 3-pixel legs).
    p.setCapStyle(w > 3 ? Qt::RoundCap : Qt::SquareCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}
} // namespace

void QPainterCanvas::ApplyPenForLines() {
    if (qtStateValid_) return;
    // Every pen that draws nothing is one Qt pen: faces of a colour ramp drawn without outlines
    // would otherwise make the painter take a new pen for each colour.
    const bool none = pen_.style == LineStyle::None;
    int id = -1;
    for (std::size_t i = 0; i < pens_.size() && id < 0; ++i)
        if (none ? pens_[i].pen.style == LineStyle::None : pens_[i].pen == pen_) id = static_cast<int>(i);
    if (id < 0) {
        // A pen that differs from a kept one only by its colour is that pen recoloured. A QPen made
        // new, or made empty and then assigned, counts references on an instance Qt shares between
        // all threads; the drawing threads then queue for that one word (the surface grid's colour
        // ramp spent most of its time there).
        int like = -1;
        for (std::size_t i = 0; i < pens_.size() && like < 0; ++i) {
            const Pen& k = pens_[i].pen;
            if (k.width == pen_.width && k.style == pen_.style && k.invert == pen_.invert)
                like = static_cast<int>(i);
        }
        QPen p = like >= 0 ? pens_[static_cast<std::size_t>(like)].qpen : NewQPen(pen_, t_.penScale);
        if (like >= 0) p.setColor(ToQColor(pen_.colour));
        // A drawing uses a handful of pens; a colour ramp may use a few dozen.
        if (pens_.size() >= 64) {
            pens_.clear();
            if (painterPen_ >= 0) painterPen_ = -1;
        }
        pens_.push_back({pen_, p});
        id = static_cast<int>(pens_.size()) - 1;
    }
    SetQtPen(id, pens_[static_cast<std::size_t>(id)].qpen);
    SetQtComposition(pen_.invert && painter_.device() && painter_.device()->devType() == QInternal::Image
                         ? QPainter::RasterOp_NotDestination
                         : QPainter::CompositionMode_SourceOver);
    qtStateValid_ = true;
}

void QPainterCanvas::ApplyPenAndBrushForShapes() {
    ApplyPenForLines();
    SetQtBrush(fill_.solid ? 1 : fill_.crossHatch ? 2 : 0, fill_.colour);
}

const QPolygonF& QPainterCanvas::MapAll(std::span<const CanvasPoint> points) {
    scratch_.resize(static_cast<qsizetype>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) scratch_[static_cast<qsizetype>(i)] = Map(points[i]);
    return scratch_;
}

bool QPainterCanvas::MapsFinite(std::span<const CanvasPoint> points) const {
    for (const CanvasPoint& p : points) {
        const CanvasPoint d = t_.Apply(p);
        if (!IsFinitePoint(d.x, d.y)) return false;
    }
    return true;
}

namespace {
bool Finite(QPointF p) {
    return IsFinitePoint(p.x(), p.y());
}
} // namespace

void QPainterCanvas::Line(CanvasPoint a, CanvasPoint b) {
    const QPointF from = Map(a), to = Map(b);
    if (!Finite(from) || !Finite(to)) return;
    // On a picture a batch is drawn once it is large (the same lines in one call or in several are
    // the same pixels), so that millions of lines of one pen (a large surface grid) take bounded
    // memory; a printer gets its batches whole, as ever.
    if (lines_.size() >= kLineBatch && OnPicture(painter_)) Flush();
    lines_.emplace_back(from, to);
}

void QPainterCanvas::Polyline(std::span<const CanvasPoint> points) {
    if (points.empty() || !MapsFinite(points)) return;
    Flush();
    ApplyPenForLines();
    painter_.drawPolyline(MapAll(points));
}

bool QPainterCanvas::OpenPolygonPicture() {
    if (polygonPictureOpen_ < 0)
        polygonPictureOpen_ =
            PlainPicture() && polygonPicture_.Open(*static_cast<QImage*>(painter_.device()), pictureClip_);
    return polygonPictureOpen_ == 1;
}

bool QPainterCanvas::ThinOutline() const {
    return !fill_.solid && !fill_.crossHatch && !pen_.invert && pen_.style == LineStyle::Solid &&
           pen_.width <= 1 && t_.penScale <= 1;
}

// A solid polygon in no pen or a one-pixel solid pen on a window's picture is filled and outlined
// straight onto its pixels, as the painter fills and outlines it.
bool QPainterCanvas::FilledOnPicture() {
    return fill_.solid && !pen_.invert &&
           (pen_.style == LineStyle::None ||
            (pen_.style == LineStyle::Solid && pen_.width <= 1 && t_.penScale <= 1)) &&
           PlainPicture();
}

template <class P> int QPainterCanvas::DrawOnPicture(std::span<const P> points) {
    const QRgb pen = ToQRgb(pen_.colour);
    return polygonPicture_.Draw(ToQRgb(fill_.colour), pen_.style == LineStyle::None ? nullptr : &pen, points);
}

// A far-off wall's face in a thin pen, stamped from its shape; false when it is not one.
template <class P> bool QPainterCanvas::StampedEdges(std::span<const P> points) {
    return points.size() == 4 && PlainPicture() && ThinLinesExact() && OpenPolygonPicture() &&
           polygonPicture_.Edges(ToQRgb(pen_.colour), points);
}

void QPainterCanvas::OutlineAlone(std::span<const QPointF> mapped) {
    ApplyPenForLines();
    SetQtBrush(0, {});
    painter_.drawPolygon(mapped.data(), static_cast<int>(mapped.size()), Qt::OddEvenFill);
}

// An outline in a thin solid pen is its edges: they join the batch of lines.
template <class At> void QPainterCanvas::OutlineEdges(std::size_t count, At at) {
    // An edge two faces share is drawn once for the painter, whose lines cost more than the
    // lookup; lines written straight onto the picture cost less than the lookup, and a line
    // drawn twice in one opaque colour is the same pixels.
    const bool direct = PlainPicture() && ThinLinesExact();
    if (direct && count == 4) {
        const QPointF quad[4] = {at(0), at(1), at(2), at(3)};
        if (StampedEdges(std::span<const QPointF>(quad))) return;
    }
    QPointF prev = at(count - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const QPointF q = at(i);
        if (direct || !EdgeInBatch(prev, q)) {
            if (lines_.size() >= kLineBatch && OnPicture(painter_)) Flush();
            lines_.emplace_back(prev, q);
        }
        prev = q;
    }
}

void QPainterCanvas::Polygon(std::span<const CanvasPoint> points) {
    if (points.empty() || !MapsFinite(points)) return;
    if (ThinOutline()) {
        OutlineEdges(points.size(), [&](std::size_t i) { return Map(points[i]); });
        return;
    }
    Flush();
    const QPolygonF& mapped = MapAll(points);
    FilledPolygon({mapped.constData(), static_cast<std::size_t>(mapped.size())});
}

void QPainterCanvas::PolygonOnDevice(std::span<const QPointF> points) {
    if (points.empty() || !std::all_of(points.begin(), points.end(), Finite)) return;
    if (ThinOutline()) {
        OutlineEdges(points.size(), [&](std::size_t i) { return points[i]; });
        return;
    }
    Flush();
    FilledPolygon(points);
}

void QPainterCanvas::PolygonOnDevice(std::span<const QPoint> points) {
    if (points.empty()) return;
    // The points as any polygon's, on the stack for a wall's few.
    std::vector<QPointF> many;
    alignas(QPointF) unsigned char room[64 * sizeof(QPointF)];
    auto asPointsF = [&]() -> std::span<const QPointF> {
        QPointF* mapped = reinterpret_cast<QPointF*>(room);
        if (points.size() > 64) {
            many.resize(points.size());
            mapped = many.data();
        }
        for (std::size_t k = 0; k < points.size(); ++k) new (mapped + k) QPointF(points[k]);
        return {mapped, points.size()};
    };
    if (ThinOutline()) {
        if (StampedEdges(points)) return;
    } else if (FilledOnPicture() && OpenPolygonPicture()) {
        Flush();
        const int drawn = DrawOnPicture(points);
        if (drawn == 2) return;
        if (drawn == 1) {
            OutlineAlone(asPointsF()); // over the fill
            return;
        }
    }
    // Whatever is not drawn from the pixels as they are is drawn as any polygon is.
    PolygonOnDevice(asPointsF());
}

void QPainterCanvas::FilledPolygon(std::span<const QPointF> mapped) {
    const int n = static_cast<int>(mapped.size());
    // What cannot be drawn exactly on the picture is left to the painter.
    if (FilledOnPicture()) {
        QImage& picture = *static_cast<QImage*>(painter_.device());
        if (OpenPolygonPicture()) {
            const int drawn = DrawOnPicture(mapped);
            if (drawn == 2) return;
            if (drawn == 1) {
                OutlineAlone(mapped); // over the fill
                return;
            }
        } else if (FillPolygon(picture, pictureClip_, ToQRgb(fill_.colour), mapped)) {
            if (pen_.style == LineStyle::None ||
                DrawPolygonOutline(picture, pictureClip_, ToQRgb(pen_.colour), mapped))
                return;
            OutlineAlone(mapped); // over the fill
            return;
        }
    }
    ApplyPenAndBrushForShapes();
    painter_.drawPolygon(mapped.data(), n, Qt::OddEvenFill);
}

void QPainterCanvas::Ellipse(CanvasPoint centre, double rx, double ry) {
    const QPointF c = Map(centre);
    const double drx = rx * t_.sx, dry = ry * t_.sy;
    if (!Finite(c) || !IsFinitePoint(drx, dry)) return;
    Flush();
    const double w = pen_.width * t_.penScale;
    // A small circle whose pen fills it (a station mark) is stamped on pictures: a disc of the
    // circle's outer diameter.
    if (!fill_.solid && !fill_.crossHatch && !pen_.invert && pen_.style == LineStyle::Solid && drx == dry &&
        drx <= 4 && w >= 2 * drx - 1 && painter_.device() &&
        painter_.device()->devType() == QInternal::Image && painter_.transform().isIdentity() &&
        std::fabs(c.x()) < kStampReach && std::fabs(c.y()) < kStampReach) {
        const int d = static_cast<int>(std::lround(2 * drx + std::max(w, 1.0)));
        if (d >= 1) {
            // A stamp is painted over what lies under it, whatever mode the last pen left.
            if (painterComposition_ != QPainter::CompositionMode_SourceOver) {
                SetQtComposition(QPainter::CompositionMode_SourceOver);
                qtStateValid_ = false;
            }
            painter_.drawImage(QPointF(std::floor(c.x() - d / 2.0 + 0.5), std::floor(c.y() - d / 2.0 + 0.5)),
                               StampFor(ToQColor(pen_.colour), d));
            return;
        }
    }
    ApplyPenAndBrushForShapes();
    painter_.drawEllipse(c, drx, dry);
}

void QPainterCanvas::Text(CanvasPoint topLeft, std::string_view utf8) {
    if (!MapsFinite({&topLeft, 1})) return;
    Flush();
    if (!fontValid_) ApplyFont(font_);
    // Laid out once and kept, on a plain picture (the layout belongs to the picture's resolution).
    if (texts_ && painter_.transform().isIdentity() && painter_.device() &&
        painter_.device()->devType() == QInternal::Image) {
        if (!fontTexts_) fontTexts_ = &texts_->ForFont(fontKey_);
        const TextLayoutCache::Layout& layout = texts_->Get(*fontTexts_, qfont_, utf8);
        // One painter over the whole picture: its rows are the picture's.
        if (!painter_.hasClipping() && BlitText(topLeft, layout, 0, std::numeric_limits<int>::max())) return;
        TextLayout(topLeft, layout.TextIn(qfont_, utf8));
        return;
    }
    ApplyTextPen();
    const QPointF p = Map(topLeft);
    painter_.drawText(QPointF(p.x(), p.y() + metrics_.ascent()),
                      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void QPainterCanvas::ApplyTextPen() {
    // Text keeps its own colour and ignores the pen's style and raster mode.
    SetQtComposition(QPainter::CompositionMode_SourceOver);
    if (!textPenBuilt_ || !(textColour_ == font_.colour)) {
        textPen_ = QPen(ToQColor(font_.colour));
        textColour_ = font_.colour;
        textPenBuilt_ = true;
        if (painterPen_ == kTextPen) painterPen_ = -1;
    }
    SetQtPen(kTextPen, textPen_);
    qtStateValid_ = false;
}

void QPainterCanvas::TextLayout(CanvasPoint topLeft, const QStaticText& layout) {
    if (!MapsFinite({&topLeft, 1})) return;
    Flush();
    if (!fontValid_) ApplyFont(font_);
    ApplyTextPen();
    painter_.drawStaticText(Map(topLeft), layout);
}

bool QPainterCanvas::BlitReady() {
    // The painter's state is looked at once: only painter() hands it out for changes.
    if (blitReady_ < 0) {
        const QPaintDevice* device = painter_.device();
        blitReady_ = device && device->devType() == QInternal::Image &&
                     painter_.deviceTransform().isIdentity() && painter_.opacity() == 1.0 &&
                     painter_.testRenderHint(QPainter::TextAntialiasing) &&
                     !painter_.testRenderHint(QPainter::VerticalSubpixelPositioning);
        blitAtlas_ = nullptr;
    }
    return blitReady_ != 0;
}

bool QPainterCanvas::BlitText(CanvasPoint topLeft, const TextLayoutCache::Layout& layout, int top, int bottom,
                              int left, int right) {
    if (!layout.atlas || !MapsFinite({&topLeft, 1})) return false;
    // Placed here and blended as a band blends the labels placed beforehand.
    thread_local std::vector<PlacedGlyph> placed;
    placed.clear();
    return PlaceLabel(Map(topLeft), layout, placed) &&
           BlitPlaced(*layout.atlas, placed, top, bottom, left, right);
}

bool QPainterCanvas::BlitPlaced(const GlyphAtlas& atlas, std::span<const PlacedGlyph> glyphs, int top,
                                int bottom, int left, int right) {
    if (!BlitReady()) return false;
    QImage& image = *static_cast<QImage*>(painter_.device());
    const QRgb colour = ToQRgb(font_.colour);
    // The picture's format and resolution hold while the painter is on it; whether its pixels are
    // its own is asked each time.
    if (&atlas != blitAtlas_ || colour != blitColour_) {
        blitAtlas_ = &atlas;
        blitColour_ = colour;
        blitAtlasOk_ = CanBlit(image, &atlas, colour);
    } else if (blitAtlasOk_ && !image.isDetached()) {
        return false;
    }
    if (!blitAtlasOk_) return false;
    Flush(); // the lines before the label lie under it
    BlendGlyphs(image, top, bottom, atlas, glyphs, colour, blendHistory_, left, right);
    return true;
}

void QPainterCanvas::Image(const RasterImage& image, CanvasPoint topLeft, CanvasPoint bottomRight) {
    const CanvasPoint corners[] = {topLeft, bottomRight};
    if (!MapsFinite(corners)) return;
    Flush();
    if (image.width <= 0 || image.height <= 0 ||
        image.argb.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return;
    QImage img(reinterpret_cast<const uchar*>(image.argb.data()), image.width, image.height, image.width * 4,
               QImage::Format_ARGB32);
    SetQtComposition(QPainter::CompositionMode_SourceOver);
    qtStateValid_ = false;
    painter_.drawImage(QRectF(Map(topLeft), Map(bottomRight)), img);
}

void QPainterCanvas::ImagePart(const RasterImage& image, PictureRect source, CanvasPoint topLeft,
                               CanvasPoint bottomRight) {
    const CanvasPoint corners[] = {topLeft, bottomRight};
    if (!MapsFinite(corners)) return;
    Flush();
    if (image.width <= 0 || image.height <= 0 ||
        image.argb.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) ||
        !(source.right > source.left) || !(source.bottom > source.top))
        return;
    // The pixels are wrapped, not copied, and read as opaque: the raster engine then scales only the
    // source part, without converting the whole picture first.
    const QImage img(reinterpret_cast<const uchar*>(image.argb.data()), image.width, image.height,
                     image.width * 4, QImage::Format_RGB32);
    painter_.drawImage(
        QRectF(Map(topLeft), Map(bottomRight)), img,
        QRectF(source.left, source.top, source.right - source.left, source.bottom - source.top));
}

} // namespace vl
