#pragma once
// The QPainter target of the Canvas: the screen (a window's back-buffer image), the printer and
// bitmap export. Canvas units are mapped to the painter's device by a DeviceTransform
// (views/output/page_mapping.h); lines are drawn without anti-aliasing, as on the window's pixels.

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRawFont>
#include <QStaticText>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "views/output/canvas.h"
#include "views/output/page_mapping.h"
#include "views/output/ui/polygon_raster.h"

namespace vl {

class GlyphAtlas;
struct PlacedGlyph;

// What the labels blended before found (see BlendGlyphs): one for each thread or canvas that blends.
struct BlendHistory {
    QRgb colour = 0;
    bool known = false, keeps = false;
    std::uint32_t labels = 0, looked = 0, were = 0;
};

// Laid-out label texts kept between repaints: a window that repaints the same labels again and
// again lays each one out once per font. Clear it when the texts may have changed for good.
// A repaint meets its labels in the order of the one before, so each pass first looks where the
// label stood last time (one sequential read) before the hash table (cache misses per label).
// Each layout has a number of its own, so that the drawing threads, which must lay a text out on
// their own thread, find their copy of it by that number instead of by its text.
// Each font whose labels can be drawn without the painter (views/output/ui/label_glyphs.h) has an
// atlas of its glyphs here, which every layout of the font with glyphs in it points to; the drawing
// threads read it while the cache lays out nothing new.
class TextLayoutCache {
  public:
    TextLayoutCache();
    struct Layout {
        // The painter's layout, made on first use (see TextIn) by the thread the cache belongs to;
        // a label blitted from its glyphs never needs it. Not even made empty before then: an empty
        // one takes a copy of the application's font, under a lock every drawing thread shares.
        mutable std::optional<QStaticText> text;
        std::uint32_t id = 0;        // dense, from 0, in the order the layouts were made
        float width = 0, height = 0; // the layout's size, pixels
        // The label's glyphs in the font's own face and their places from the label's top-left
        // corner, when that face draws all of it and no line goes with it (empty otherwise).
        std::vector<quint32> glyphs;
        std::vector<QPointF> places;
        // The font's glyph atlas, holding every glyph of the layout, when BlitLabel may draw it
        // (null otherwise). Valid while the cache lives and is not cleared.
        const GlyphAtlas* atlas = nullptr;
        // The painter's layout of this label (`utf8`, in `font`, the layout's own).
        const QStaticText& TextIn(const QFont& font, std::string_view utf8) const;
    };
    // The layouts of one font, looked up by the label's own UTF-8 bytes. Layouts stay where they are
    // until Clear(). A table of slots, each with the text's hash and, for a short text (as nearly
    // every station's name is), its bytes: a label is found with one cache line, which may be asked
    // for ahead (Expect) while other labels are looked up.
    class Texts {
      public:
        static std::uint64_t Hash(std::string_view utf8) { return std::hash<std::string_view>{}(utf8); }
        // The layout of `utf8`, whose Hash is `hash`, or null.
        const Layout* Find(std::string_view utf8, std::uint64_t hash) const;
        const Layout* Find(std::string_view utf8) const { return Find(utf8, Hash(utf8)); }
        // Asks for the slot of a text of this hash, and then for the layout it holds.
        void Expect(std::uint64_t hash) const {
            if (!slots_.empty()) __builtin_prefetch(&slots_[hash & mask_]);
        }
        void ExpectLayout(std::uint64_t hash) const {
            if (slots_.empty()) return;
            const Slot& s = slots_[hash & mask_];
            if (s.entry) __builtin_prefetch(&s.entry->layout);
        }
        // The layout of `utf8`, an empty one made for it when it had none (`made`).
        Layout& Place(std::string_view utf8, bool& made);
        void Reserve(std::size_t texts);
        std::size_t Size() const { return entries_.size(); }

      private:
        struct Entry {
            std::string text;
            Layout layout;
        };
        static constexpr std::size_t kInline = 15;
        static constexpr std::uint8_t kLong = 0xff; // the length of a slot whose text is longer
        struct Slot {
            std::uint64_t hash = 0;
            Entry* entry = nullptr; // null: empty
            char bytes[kInline];    // the text's, when it is this short
            std::uint8_t length = 0;
        };
        std::deque<Entry> entries_;
        std::vector<Slot> slots_; // a power of two of them, at most half in use
        std::size_t mask_ = 0;
        void Insert(Entry& entry, std::uint64_t hash);
    };
    Texts& ForFont(const QString& fontKey) { return byFont_[fontKey]; }
    // A new pass over the labels (one canvas's painting) begins.
    void BeginPass() { cursor_ = 0; }
    // The same for a pass whose labels are looked up by their place in it (0, 1, ...), side by side:
    // Recall and Find only read, so that several threads may call them at once, and Note only writes
    // the place it is given.
    void BeginPass(std::size_t labels) {
        cursor_ = labels;
        if (seen_.size() < labels) seen_.resize(labels);
    }
    // The layout the label at `place` had in the last pass when it is the same text in the same table.
    const Layout* Recall(std::size_t place, const Texts& texts, std::string_view utf8) const {
        if (place >= seen_.size()) return nullptr;
        const Seen& last = seen_[place];
        return last.font == &texts && last.text == utf8 ? last.layout : nullptr;
    }
    // The layout of `utf8` in `texts`, or null when it was never laid out.
    static const Layout* Find(const Texts& texts, std::string_view utf8) { return texts.Find(utf8); }
    // Notes what the label at `place` of this pass is (a place below the pass's size).
    void Note(std::size_t place, const Texts& texts, std::string_view utf8, const Layout& layout) {
        Seen& slot = seen_[place];
        slot.font = &texts;
        slot.text.assign(utf8);
        slot.layout = &layout;
    }
    const Layout& Get(Texts& texts, const QFont& font, std::string_view utf8);
    // As Get, but null (and nothing laid out) when `utf8` was never laid out in `texts`.
    const Layout* Lookup(Texts& texts, std::string_view utf8);
    // Keeps `layout` (of LayOutLabelLines, perhaps made on another thread) as the layout of `utf8`
    // in `texts`, whose font is `font`, unless it has one already.
    const Layout& Add(Texts& texts, const QFont& font, std::string_view utf8, Layout&& layout);
    // The same in two steps, for many new texts at once: Place gives the layout of `utf8` in `texts`,
    // an empty one made for it when it had none (`made`), whose fields any thread may then fill (one
    // thread each, nothing added to the table meanwhile); Number then gives it its number and atlas,
    // on the cache's own thread.
    Layout& Place(Texts& texts, std::string_view utf8, bool& made);
    void Number(Texts& texts, const QFont& font, Layout& layout);
    // Makes the glyph atlas of the font of `texts` now, on the cache's own thread, as Number makes it
    // for the font's first layout with glyphs (making it lays labels out and paints them).
    void MakeAtlas(Texts& texts, const QFont& font) { AtlasFor(texts, font); }
    void Clear();
    std::size_t Size() const { return nextId_ + copies_; }
    // Names these layouts: no other cache, nor this one after a Clear, has the same.
    std::uint64_t Generation() const { return generation_; }

    // This thread's own layout of the text that cache `source` (of another thread) numbers `id`, laid
    // out in `font`, the font of that layout.
    const QStaticText& CopyOf(std::uint64_t source, std::uint32_t id, const QFont& font,
                              std::string_view utf8);

  private:
    struct Seen {
        const Texts* font = nullptr;
        std::string text;
        const Layout* layout = nullptr;
    };
    std::vector<Seen> seen_; // the labels of the last pass, in order
    void Remember(const Texts& texts, std::string_view utf8, const Layout& layout);
    std::size_t cursor_ = 0;
    std::unordered_map<QString, Texts> byFont_;
    // The glyph atlas of each font's table, made with its first layout that has glyphs.
    std::unordered_map<const Texts*, std::shared_ptr<GlyphAtlas>> atlases_;
    GlyphAtlas& AtlasFor(const Texts& texts, const QFont& font);
    std::uint32_t nextId_ = 0;
    std::uint64_t generation_ = 0;
    // Copies of other caches' layouts, by their number; a few sources (windows) at a time.
    struct Copies {
        std::uint64_t source = 0;
        std::vector<QStaticText> layouts;
        std::vector<bool> made;
    };
    std::vector<Copies> copySets_;
    std::size_t copies_ = 0;
};

// `utf8` laid out in `font` as the cache lays out its labels (number 0, no atlas).
TextLayoutCache::Layout LayOutLabel(const QFont& font, std::string_view utf8);
// The same without the painter's layout (its size, glyphs and places only): any thread may make it.
TextLayoutCache::Layout LayOutLabelLines(const QFont& font, std::string_view utf8);
// The same, with the font's own face (QRawFont::fromFont(font)) made once by the caller for many labels.
TextLayoutCache::Layout LayOutLabelLines(const QFont& font, const QRawFont& face, std::string_view utf8);

// The font a label of `font` is drawn in on a painter.
QFont ToQFont(const Font& font);

QColor ToQColor(Rgb c);
// The pixel of ToQColor(c).rgb(), without a QColor for channels in range (a label or face drawn
// straight onto a picture asks for it each time).
inline QRgb ToQRgb(Rgb c) {
    if (c.r >= 0 && c.r <= 255 && c.g >= 0 && c.g <= 255 && c.b >= 0 && c.b <= 255)
        return qRgb(c.r, c.g, c.b);
    return ToQColor(c).rgb();
}
Qt::PenStyle ToQtPenStyle(LineStyle style);

class QPainterCanvas : public Canvas {
  public:
    QPainterCanvas(QPainter& painter, const DeviceTransform& transform, TextLayoutCache* texts = nullptr);
    ~QPainterCanvas() override;

    void SetPen(const Pen& pen) override;
    void SetFill(const Fill& fill) override;
    void SetFont(const Font& font) override;
    void Line(CanvasPoint a, CanvasPoint b) override;
    void Polyline(std::span<const CanvasPoint> points) override;
    void Polygon(std::span<const CanvasPoint> points) override;
    // A polygon whose points are already on the device (as Polygon maps them), drawn as Polygon draws
    // it: a picture that kept its shapes' points on the device paints them without mapping again.
    void PolygonOnDevice(std::span<const QPointF> points);
    // The same with points that are whole pixels: a small wall face is drawn from them as they are.
    void PolygonOnDevice(std::span<const QPoint> points);
    void Ellipse(CanvasPoint centre, double rx, double ry) override;
    void Text(CanvasPoint topLeft, std::string_view utf8) override;
    void Image(const RasterImage& image, CanvasPoint topLeft, CanvasPoint bottomRight) override;
    void ImagePart(const RasterImage& image, PictureRect source, CanvasPoint topLeft,
                   CanvasPoint bottomRight) override;
    // A label laid out beforehand in the current font (on this thread), drawn as Text draws it on a
    // plain picture.
    void TextLayout(CanvasPoint topLeft, const QStaticText& layout);
    // The same label blitted from its font's glyph atlas onto rows [top, bottom) and columns [left,
    // right) of the painter's picture (the caller's clip, if the painter has one, must be those): the pixels
    // TextLayout gives there with the painter clipped to them. False, drawing nothing, when the layout has no
    // atlas or the painter is not on a plain RGB32 picture without transform; TextLayout then draws it.
    // Several canvases on several threads may blit onto one picture, each onto pixels of its own.
    bool BlitText(CanvasPoint topLeft, const TextLayoutCache::Layout& layout, int top, int bottom,
                  int left = 0, int right = std::numeric_limits<int>::max());
    // The same label with its glyphs placed beforehand (by PlaceLabel, at the label's top-left corner
    // mapped as this canvas maps it), from `atlas`, the atlas of its layout.
    bool BlitPlaced(const GlyphAtlas& atlas, std::span<const PlacedGlyph> glyphs, int top, int bottom,
                    int left = 0, int right = std::numeric_limits<int>::max());
    // The current font as the painter has it.
    const QFont& CurrentQFont() {
        if (!fontValid_) ApplyFont(font_);
        return qfont_;
    }

    // The painter, with every batched primitive drawn.
    QPainter& painter() {
        Flush();
        ForgetPainterState(); // the caller may change the painter's pen, brush or mode
        return painter_;
    }
    // Draws what is batched (consecutive lines and small station marks of one pen).
    void Flush();
    const DeviceTransform& transform() const { return t_; }

  private:
    // Inline: every wall edge maps two points.
    QPointF Map(CanvasPoint p) const {
        const CanvasPoint d = t_.Apply(p);
        return {d.x, d.y};
    }
    // Whether the points all map onto finite device points (a shape with one that does not is skipped).
    bool MapsFinite(std::span<const CanvasPoint> points) const;
    void ApplyFont(const Font& font);
    void ApplyTextPen();
    void ApplyPenForLines();
    void ApplyPenAndBrushForShapes();
    void ForgetPainterState();
    void SetQtPen(int id, const QPen& pen);
    void SetQtBrush(int kind, Rgb colour);
    void SetQtComposition(QPainter::CompositionMode mode);
    const QPolygonF& MapAll(std::span<const CanvasPoint> points);
    bool ThinOutline() const;
    bool OpenPolygonPicture();
    bool FilledOnPicture();
    template <class P> int DrawOnPicture(std::span<const P> points);
    template <class P> bool StampedEdges(std::span<const P> points);
    void OutlineAlone(std::span<const QPointF> mapped);
    template <class At> void OutlineEdges(std::size_t count, At at);
    void FilledPolygon(std::span<const QPointF> mapped);

    QPainter& painter_;
    DeviceTransform t_;
    Pen pen_;
    Fill fill_;
    Font font_;
    // What the painter holds, so that a pen, brush or mode the painter already has is not set
    // again: pens and brushes are built once per style, and setting them costs the raster engine a
    // full pen update even for an equal one built anew.
    struct PenEntry {
        Pen pen;
        QPen qpen;
    };
    std::vector<PenEntry> pens_;
    int painterPen_ = -1; // index into pens_, kTextPen, or -1 when unknown
    Rgb textColour_;
    QPen textPen_;
    bool textPenBuilt_ = false;
    int painterBrush_ = -1; // 0 none, 1 solid, 2 cross-hatch, -1 unknown
    Rgb brushColour_;
    QBrush solidBrush_, hatchBrush_;
    Rgb solidColour_, hatchColour_;
    int painterComposition_ = -1;
    bool qtStateValid_ = false;
    bool fontValid_ = false;
    int blitReady_ = -1; // whether labels may be blitted onto the painter's picture; -1 unknown
    // The last atlas and colour placed labels were blitted with, and whether the picture took them.
    const GlyphAtlas* blitAtlas_ = nullptr;
    QRgb blitColour_ = 0;
    bool blitAtlasOk_ = false;
    BlendHistory blendHistory_;
    // Whether the painter paints a plain picture (no transform, no antialiasing, opaque, its clip one
    // rectangle, pictureClip_), onto which thin lines and small polygons may be drawn straight; -1
    // unknown.
    int plainPicture_ = -1;
    QRect pictureClip_;
    // The plain picture opened for filled polygons; -1 not yet asked.
    PolygonPicture polygonPicture_;
    int polygonPictureOpen_ = -1;
    std::vector<QLineF> linesLeft_; // of a batch, those the painter draws
    bool PlainPicture();
    bool BlitReady();
    QPolygonF scratch_;
    QFontMetricsF metrics_{QFont()};
    TextLayoutCache* texts_ = nullptr;
    QFont qfont_;
    QString fontKey_;
    TextLayoutCache::Texts* fontTexts_ = nullptr; // texts_'s layouts for the current font
    // Batches: consecutive lines of one pen go to the device in one call; small round marks on a
    // picture are stamped from a cached image.
    std::vector<QLineF> lines_;
    static constexpr std::size_t kLineBatch = 65536;
    // Outline edges already in the batch of lines. Neighbouring wall faces share edges (each of
    // the profile's four faces shares two); such an edge is the same pixels in the same colour
    // (a thin line's pixels do not depend on its direction), so it is drawn once. A small
    // direct-mapped table: an edge it has lost is merely drawn twice.
    struct EdgeSlot {
        QPointF a, b;
        std::uint32_t batch = 0;
    };
    static constexpr int kEdgeSlotBits = 8;
    std::vector<EdgeSlot> edges_;
    std::uint32_t batch_ = 1;
    bool EdgeInBatch(QPointF a, QPointF b);
    // Keyed by colour and diameter: a layer that colours every mark by a value (the point overlay)
    // needs hundreds of them in one repaint.
    std::unordered_map<quint64, QImage> stamps_;
    const QImage& StampFor(QColor colour, int diameter);
};

} // namespace vl
