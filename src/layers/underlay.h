#pragma once
// The image underlay: one georeferenced picture under the drawings, placed by the map coordinates of
// its four borders. Here is what needs no window: world files (name rule, reading, writing), the
// edges and their check, the fade toward the drawings' background, the pre-scaled copies the views
// paint from, and the arithmetic that places the picture in a view and picks the part to paint.
// The window `georef` (layers/ui/georef.h) loads pictures and fills this store; the drawing windows
// read it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "views/output/canvas.h"

namespace vl::layers {

// ---- world files -------------------------------------------------------------------------------

// The world-file extension of a picture (its extension compared in lower case): ".jgw" for ".jpg" and
// ".jpeg", ".tfw" for ".tif" and ".tiff", ".bpw" for ".bmp", ".gfw" for ".gif"; "" for any other.
std::string WorldFileExtension(std::string_view picturePath);
// The picture's path without its extension followed by the world-file extension; "" when none.
std::string WorldFilePath(std::string_view picturePath);
// The save dialog's filter for a world-file extension ("JPG geo co-file (*.jgw)|*.jgw" ...); "" for
// none.
std::string WorldFileFilter(std::string_view worldExtension);

// The six numbers of a world file: pixel size across, two rotation terms, pixel size down (negative
// for a picture with north up), and the left and top borders. The program's world files give the
// outer border of the picture, not the centre of its corner pixel.
struct WorldFile {
    double pixelx = 0, rotation1 = 0, rotation2 = 0, pixely = 0, left = 0, top = 0;
};

// Largest world file read (six numbers need a few hundred bytes).
inline constexpr std::size_t kMaxWorldFileBytes = 64 * 1024;
// Largest number a world file may hold (the arithmetic on it stays finite).
inline constexpr double kMaxWorldFileNumber = 1e100;

// Reads a world file: lines end at CR LF, CR or LF; blank lines and blanks or tabs around a number
// are skipped; each line's number is filed as a typed one (TrimmedNumberAsFiled: "," the decimal
// point, blanks and no-break spaces between digit groups skipped, any dash in front the minus; the
// text taken as UTF-8 or in the program's code page). Six numbers are needed, each line holding one
// and nothing else (a blank between digits that is no mark between digit groups parts two numbers:
// "1 0" and "405000.5 123" are refused, "405 000,5" is 405000.5); lines after the sixth are not looked at. A pixel size of 0 or a number that is too
// large fails too. On failure the result is empty and `why` (when given) holds a Slovenian reason.
std::optional<WorldFile> ReadWorldFile(std::string_view bytes, std::string* why = nullptr);

// The four edge boxes as text: left and right are east coordinates, top and bottom north ones.
struct EdgeTexts {
    std::string left, right, top, bottom;
    bool operator==(const EdgeTexts&) const = default;
};
// The edges as numbers (the leading number of each box, "." as decimal point, 0 without one).
struct Edges {
    double left = 0, right = 0, top = 0, bottom = 0;
};
Edges EdgesOf(const EdgeTexts& t);

// The edges a world file gives a picture of `width` x `height` pixels: left and top as the file says,
// right = left + width x pixel size, bottom = top + height x pixel size, each rounded to `decimals`
// places (halves to even) and written as plain number text; swapped so that right >= left and
// top >= bottom.
EdgeTexts EdgesFromWorldFile(const WorldFile& w, int width, int height, int decimals);

// What the window does with a world file beside a picture of `width` x `height` pixels: reads it and
// gives the edges. Edges beyond half the largest number a world file may hold are refused as well, so
// that the world file written for them reads again. On failure `why` holds a Slovenian reason.
std::optional<EdgeTexts> EdgesFromWorldFileBytes(std::string_view bytes, int width, int height, int decimals,
                                                 std::string* why = nullptr);

// The world file the window writes for its edges, six lines ended by CR LF: the pixel size across
// ((right - left) / width, plain number text), "0", "0", the pixel size down (-(top - bottom) /
// height, with the leading blank of a number that is not negative), and the left and top edges. An
// edge box that holds one complete number goes out as typed ("0.50" stays); any other text as the
// plain number text of its value, so that the file stays readable.
std::string WorldFileText(const EdgeTexts& e, int width, int height);

// "OK" of the window: empty left and top become "0", an empty right the left + width, an empty
// bottom the top - height (both with the leading blank); then each edge is checked against the
// largest number a world file the window writes for it may hold (half kMaxWorldFileNumber, as for
// the edges a world file gives): a number too large to be held lies beyond it too, and
// `tooLarge` (when given) gets that edge's text; then the order is checked.
enum class EdgeCheck { Ok, TooLarge, RightNotGreater, TopNotGreater };
EdgeCheck FillAndCheckEdges(EdgeTexts& e, int width, int height, std::string* tooLarge = nullptr);
// The check's messages.
inline constexpr const char* kRightEdgeMessage =
    "Koordinata desnega roba mora biti\r\nvečja od koordinate levega roba!";
inline constexpr const char* kTopEdgeMessage =
    "Koordinata geogornjega roba mora biti\r\nvečja od koordinate spodnjega roba!";

// ---- pictures, fading, pre-scaled copies -------------------------------------------------------

// A fade toward a colour: each channel p becomes c + f (p - c), rounded half to even, f = value / 255
// (255 leaves the picture, 0 gives the colour). One table per channel, so each pixel costs three
// lookups.
struct FadeTable {
    std::uint8_t r[256], g[256], b[256];
};
FadeTable MakeFadeTable(Rgb towards, int value);
// Fades the pixels (0xAARRGGBB) in place; the alpha byte stays. `progress` (when given) is called
// with 0..100 about a hundred times.
void FadePixels(RasterImage& image, const FadeTable& t, const std::function<void(int)>& progress = {});

// A picture halved in both directions (odd sizes round up), each pixel the mean of the 2 x 2 block
// it covers (opaque pictures: alpha 255).
RasterImage HalvedImage(const RasterImage& image);

// The picture the views paint from: the picture at full size (level 0) and copies halved again and
// again down to `kSmallestLevel` pixels on the longer side, built once when the picture or its fade
// changes, so that a repaint reads about as many pixels as it paints.
inline constexpr int kSmallestLevel = 256;
struct PictureLevels {
    std::vector<std::shared_ptr<const RasterImage>> levels; // levels[0] is the full picture
    int width() const { return levels.empty() ? 0 : levels[0]->width; }
    int height() const { return levels.empty() ? 0 : levels[0]->height; }
};
std::shared_ptr<const PictureLevels> MakePictureLevels(std::shared_ptr<const RasterImage> full);

// Longest side of the preview (the small picture of the window that the views paint from when the
// picture is shown at a fifteenth of its size or less, and that the fade slider changes live).
inline constexpr int kPreviewSide = 1024;
// The preview of a picture: its smallest pre-scaled copy that still has at least kPreviewSide pixels
// on its longer side (the full picture when it is smaller).
std::shared_ptr<const RasterImage> PreviewOf(const PictureLevels& p);

// ---- what a picture may cost -------------------------------------------------------------------

// Bytes a loaded picture of `width` x `height` pixels holds: the picture at four bytes a pixel and its
// pre-scaled copies (MakePictureLevels), about four thirds of the picture.
std::uint64_t PictureBytes(int width, int height);
// The most a picture may hold: 1 GiB, or half of the memory the system has available when that is
// less (`availableBytes` 0 when unknown).
inline constexpr std::uint64_t kPictureBudgetCap = std::uint64_t{1} << 30;
std::uint64_t PictureBudget(std::uint64_t availableBytes);
// The memory the system has available for new programs (MemAvailable of /proc/meminfo); 0 when unknown.
std::uint64_t AvailableMemoryBytes();
// The message for a picture beyond the budget: its size in pixels, what it would hold and the budget.
std::string PictureTooLargeMessage(const std::string& path, int width, int height, std::uint64_t budgetBytes);
// The message for a picture that is cut short or whose data are broken.
std::string PictureDamagedMessage(const std::string& path);

// Whether a GIF or BMP file is cut short, judged by its first bytes `head` (64 are enough), its last
// bytes `tail` (16) and its size: a GIF ends with its trailer byte (zero bytes after it allowed), an
// uncompressed BMP holds the rows its header counts and as many bytes as its header says. Their
// readers show a cut file as a complete picture, grey where data are missing. Other kinds pass: a
// JPEG's reader says so itself, TIFF's and PNG's fail.
bool PictureCutShort(std::string_view head, std::string_view tail, std::uint64_t fileSize);

// The store of the window `georef` that the drawing windows read.
struct UnderlayState {
    std::string path;                             // the picture last loaded ("" before the first)
    std::shared_ptr<const RasterImage> original;  // the picture as loaded, unfaded (every fade starts here)
    std::shared_ptr<const PictureLevels> picture; // what the views paint: the picture, faded, and its copies
    std::shared_ptr<const RasterImage> previewOriginal; // the preview as loaded
    std::shared_ptr<const RasterImage> preview;   // the preview, faded live by the slider
    int bitsPerPixel = 0;                         // of the picture as the file holds it
    double tppx = 15, tppy = 15;                  // screen twips per pixel: the picture's size in twips
    EdgeTexts edges;                              // the edge boxes as last left
    bool HasPicture() const { return picture && picture->width() > 0 && picture->height() > 0; }
    // A picture as loaded: kept unfaded, with its pre-scaled copies and its preview.
    void SetPicture(std::shared_ptr<const RasterImage> full);
};

// ---- placing the picture in a view -------------------------------------------------------------

// The view's mapping: world (u, v) lies at x = halfw + zoom (u - uc), y = halfh + zoom (vc - v).
struct UnderlayView {
    double zoom = 0, uc = 0, vc = 0, halfw = 0, halfh = 0;
};

// Where a picture of `width` x `height` pixels is painted inside the rectangle (x0, y0)-(x1, y1) of
// the view (canvas units): the destination, clipped to the rectangle, and the matching part of the
// picture. Empty when nothing of the picture lies in the rectangle or the numbers are unusable.
struct PicturePlacement {
    CanvasPoint topLeft, bottomRight;
    PictureRect source;
};
std::optional<PicturePlacement> PlacePicture(const Edges& e, int width, int height, const UnderlayView& v,
                                             double x0, double y0, double x1, double y1);

// Whether the window paints the full picture: the destination is wider than a fifteenth of the
// picture's width in twips and taller than a fifteenth of its height (each ratio rounded to two
// decimals, halves to even, and strictly above 1); otherwise the preview is painted.
bool FullPictureShown(double destWidthTwips, double destHeightTwips, double pictureWidthTwips,
                      double pictureHeightTwips);

// The pre-scaled copy to paint a source rectangle of the full picture into `devWidth` x `devHeight`
// device pixels: the smallest copy that still has at least one pixel per device pixel; the source
// rectangle scaled to that copy goes to `source`.
int ChooseLevel(const PictureLevels& p, PictureRect& source, double devWidth, double devHeight);

// Paints the underlay into a view: the part inside the window (0, 0)-(width, height) onto `window`
// (screen twips), from the full picture or its preview by the fifteenth rule, and, when `page` is given,
// the part on the page (the rectangle (pageLeft, pageTop) of 2 pagehalfw x 2 pagehalfh screen twips)
// onto `page` from the full picture. The caller paints only while the view shows the underlay, zoom is
// above 0 and the edges are in order; a picture-less store paints nothing.
void DrawUnderlay(const UnderlayState& u, const UnderlayView& v, double width, double height, double tppx,
                  double tppy, Canvas& window, Canvas* page, double pageLeft, double pageTop, double pagehalfw,
                  double pagehalfh);

// Whether a view paints the underlay: the store holds a picture, zoom is above 0, and right > left,
// top > bottom.
bool UnderlayDrawable(const UnderlayState& u, double zoom);

} // namespace vl::layers
