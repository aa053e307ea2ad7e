#pragma once
// Labels drawn onto a window's picture without the painter. The raster engine draws a label as its
// glyphs, one by one, each a coverage mask from its glyph cache blended in the pen's colour; for a
// label of a few small glyphs nearly all of the time goes to the text machinery around that (and to
// locks that every drawing thread shares), not to the pixels. A GlyphAtlas keeps, for one font, the
// mask of each glyph at each of the 64 horizontal fractions of a pixel a glyph may stand at, caught by
// letting a painter draw the glyph alone; BlitLabel blends them the way the raster engine does.
//
// How the engine places and blends glyphs depends on the platform (its font engine, sub-pixel
// positioning, gamma, desktop settings), so each atlas first draws sample labels both ways and
// compares the pixels: where any differs, labels of that font are left to the painter.

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRawFont>
#include <QRgb>
#include <cstdint>
#include <limits>
#include <span>
#include <unordered_map>
#include <vector>

#include "views/output/ui/qpainter_canvas.h"

namespace vl {

class GlyphAtlas {
  public:
    // Made on the thread that lays the font's labels out; compares itself with the painter there.
    explicit GlyphAtlas(const QFont& font);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Whether labels of this font come out of BlitLabel as the painter draws them.
    bool Usable() const { return usable_; }

    // Takes `layout` (laid out in this atlas's font): catches the masks of its glyphs not yet held.
    // False when the layout cannot be blitted (a glyph that cannot be caught, a place that is not on
    // the engine's 1/64-pixel grid or is out of bounds); the painter then draws it. Not to be called
    // while another thread blits with this atlas.
    bool Take(const TextLayoutCache::Layout& layout);

    struct Mask {
        std::int32_t left = 0, top = 0; // from the glyph's whole-pixel position
        std::int32_t width = 0, height = 0;
        std::uint32_t offset = 0; // into the coverage bytes, row after row
    };
    // The mask of `glyph` at `fraction` (0..63) sixty-fourths of a pixel right of a whole pixel, or
    // null when it is not held.
    const Mask* Find(quint32 glyph, int fraction) const {
        if (glyph >= slots_.size()) return nullptr;
        const std::uint32_t slot = slots_[glyph];
        if (slot == kNone || slot == kFailed) return nullptr;
        return &masks_[byFraction_[static_cast<std::size_t>(slot) * 64 + static_cast<std::size_t>(fraction)]];
    }
    const std::uint8_t* Coverage(std::uint32_t offset) const { return coverage_.data() + offset; }

    // Distinct masks held (equal masks of one glyph's fractions are kept once).
    std::size_t MaskCount() const { return masks_.size(); }
    // The resolution the font's labels are laid out and caught at: a picture of another resolution
    // makes the painter lay them out anew.
    int DpiX() const { return dpiX_; }
    int DpiY() const { return dpiY_; }

  private:
    bool Catch(quint32 glyph);
    bool SelfCheck();

    static constexpr std::uint32_t kNone = 0xffffffffu, kFailed = 0xfffffffeu;
    QFont font_;
    QRawFont raw_;
    bool usable_ = false;
    int dpiX_ = 0, dpiY_ = 0;
    std::vector<std::uint32_t> slots_;      // by glyph index: its row in byFraction_, kNone or kFailed
    std::vector<std::uint32_t> byFraction_; // 64 mask numbers per row
    std::vector<Mask> masks_;
    std::vector<std::uint8_t> coverage_;
    std::unordered_multimap<std::uint64_t, std::uint32_t> byHash_; // mask numbers by their contents
};

// A glyph of a label placed on a picture: where the top-left pixel of its mask lands, and the mask.
struct PlacedGlyph {
    std::int32_t x, y;
    std::uint32_t offset; // of the mask's coverage among its atlas's
    std::uint16_t width, height;
};

// Places the glyphs of `layout` (which has an atlas) with the label's top-left corner at `topLeft`
// (device pixels), as BlitLabel places them, appending those with any pixels to `out`. False,
// appending none, where the position is not a finite one the engine's fixed-point coordinates hold.
// Only reads the atlas: several threads may place labels of one atlas at once.
bool PlaceLabel(QPointF topLeft, const TextLayoutCache::Layout& layout, std::vector<PlacedGlyph>& out);

// Whether labels laid out with `atlas` may be blitted onto `image` in `colour` (see BlitLabel).
bool CanBlit(const QImage& image, const GlyphAtlas* atlas, QRgb colour);

// Blends `glyphs`, placed by PlaceLabel for a layout of `atlas`, onto rows [top, bottom) and columns
// [left, right) of an image that CanBlit allows, in `colour`: BlitLabel's pixels.
void BlendGlyphs(QImage& image, int top, int bottom, const GlyphAtlas& atlas,
                 std::span<const PlacedGlyph> glyphs, QRgb colour, BlendHistory& history, int left = 0,
                 int right = std::numeric_limits<int>::max());

// Draws `layout`, laid out in the font of `layout.atlas`, with its top-left corner at `topLeft` (device
// pixels) in the opaque `colour` onto rows [top, bottom) of `image`: the pixels QPainter::drawStaticText
// gives there with the same layout, position and pen, SourceOver, text antialiasing, no transform and a
// clip to those rows. False, drawing nothing, when it cannot: the layout has no atlas, the image is
// not RGB32 or shares its pixels with another image, the colour is not opaque, or the position is not
// a finite one the engine's fixed-point coordinates hold.
// Several threads may blit onto one image at once, each onto rows of its own.
// Columns left of `left` and from `right` on are left alone as well.
bool BlitLabel(QImage& image, int top, int bottom, QPointF topLeft, const TextLayoutCache::Layout& layout,
               QRgb colour, int left = 0, int right = std::numeric_limits<int>::max());

} // namespace vl
