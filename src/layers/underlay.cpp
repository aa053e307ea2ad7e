/*
 * Turns world files and edge texts into map borders, prepares the copies of a picture, and paints
 * the part that falls in a view. Edges travel as text: the world-file and checking code fills the
 * boxes, and EdgesOf reads them afresh wherever numbers are needed, so painting uses the rounded
 * values the boxes hold. SetPicture has to run before DrawUnderlay has anything to paint, since it
 * builds the halved levels and the preview. DrawUnderlay then lets PlacePicture clip, ChooseLevel
 * pick a copy, and the canvas paint it. PictureBytes repeats the halving of MakePictureLevels as
 * arithmetic, so the two must change together.
 */
#include "layers/underlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "core/model/survey.h"
#include "core/text/codepage.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "layers/line_text.h"

namespace vl::layers {

namespace {

// Changes ASCII letters alone, so the bytes of a UTF-8 path outside ASCII stay as they are and the
// locale plays no part.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The extension with its point, "" when the last path piece has none.
std::string_view ExtensionOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    // A point before the last slash belongs to a folder: in "maps.v2/plan" the point is at 4 and
    // the slash at 7, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return path.substr(dot);
}

double Leading(std::string_view s) {
    text::NumberReadOptions o;
    o.commaIsPoint = true;
    return text::NumericValue(s, o);
}

// One edge box as a world file carries it: a complete number as typed, anything else as the plain
// number text of its value.
std::string EdgeForFile(const std::string& box) {
    // Inner blanks are not skipped here, so that a text with a blank inside the number is not
    // copied to the file as typed but goes through Leading.
    text::NumberReadOptions o;
    o.skipInnerBlanks = false;
    const std::string_view t = text::TrimBlanks(box);
    if (!t.empty() && text::IsNumber(t, o)) return std::string(t);
    return text::PlainNumber(Leading(box));
}

std::uint8_t FadeChannel(int c, int p, double f) {
    // With c = 200, p = 100 and f = 0.2 this is 200 - 20 = 180. The difference p - c may be
    // negative, which is why the channels come in as int.
    const double v = std::nearbyint(c + f * (p - c)); // the default rounding mode: halves to even
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

// Whether the blanks inside a world-file line (space characters as blanks, tabs too) stand only
// between the digit groups of one number, as a hand-written "405 000,5" or "1 234 567,25" parts
// them: one to three digits before the first blank, then groups of exactly three, all before the
// decimal separator. Elsewhere a blank between digits parts two numbers ("1 0", "405000.5 123",
// "0.5 0"), and a world-file line holds one.
bool BlanksOnlyBetweenDigitGroups(std::string_view plain) {
    // Traced on "1 234 567,25": "1" before "234" passes, then "234" before "567,25" passes, since
    // three digits stand on each side of the second blank. For "1 0" the right group has one
    // digit, so the answer is false.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const std::vector<std::string_view> parts = BlankFields(plain);
    for (std::size_t p = 1; p < parts.size(); ++p) {
        std::string_view left = parts[p - 1];
        const std::string_view right = parts[p];
        // A blank that does not stand between two digits, as after a sign, is left for the number
        // check to judge. The calls to back and front need pieces that are not empty.
        if (!digit(left.back()) || !digit(right.front())) continue;
        if (p == 1) // the first group may follow a sign
            while (!left.empty() && !digit(left.front())) left.remove_prefix(1);
        if (!std::all_of(left.begin(), left.end(), digit)) return false; // a blank after the point
        // The first group may be short ("1 234"), but a later one that has another group after it
        // must be full.
        if (p == 1 ? left.size() > 3 : left.size() != 3) return false;
        std::size_t group = 0;
        while (group < right.size() && digit(right[group])) ++group;
        // The count covers the leading digits of the piece, so the last group may carry decimals
        // ("567,25" counts 3) while a run of four digits is refused.
        if (group != 3) return false;
    }
    return true;
}

} // namespace

// ---- world files -------------------------------------------------------------------------------

std::string WorldFileExtension(std::string_view picturePath) {
    const std::string ext = Lower(ExtensionOf(picturePath));
    if (ext == ".jpg" || ext == ".jpeg") return ".jgw";
    if (ext == ".tif" || ext == ".tiff") return ".tfw";
    if (ext == ".bmp") return ".bpw";
    if (ext == ".gif") return ".gfw";
    return {};
}

std::string WorldFilePath(std::string_view picturePath) {
    const std::string ext = WorldFileExtension(picturePath);
    if (ext.empty()) return {};
    // The cut uses the length of the extension as written, not of its replacement: "PLAN.JPEG"
    // loses five characters and becomes "PLAN.jgw".
    return std::string(picturePath.substr(0, picturePath.size() - ExtensionOf(picturePath).size())) + ext;
}

std::string WorldFileFilter(std::string_view ext) {
    // The comparison is exact, so this expects the lower-case extension that WorldFileExtension
    // returns.
    if (ext == ".jgw") return "JPG geo co-file (*.jgw)|*.jgw";
    if (ext == ".tfw") return "TIFF geo co-file (*.tfw)|*.tfw";
    if (ext == ".bpw") return "BMP geo co-file (*.bpw)|*.bpw";
    if (ext == ".gfw") return "GIF geo co-file (*.gfw)|*.gfw";
    return {};
}

std::optional<WorldFile> ReadWorldFile(std::string_view bytes, std::string* why) {
    auto fail = [why](const std::string& reason) -> std::optional<WorldFile> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // Tested before decoding, so an oversized input costs no conversion. Exactly
    // kMaxWorldFileBytes still passes.
    if (bytes.size() > kMaxWorldFileBytes) return fail("datoteka je prevelika.");
    double v[6] = {};
    int n = 0;
    // Each line is filed as a typed number is (TrimmedNumberAsFiled: "405 000,5" with a blank or a
    // no-break space between the groups is 405000.5, "—0,5" with an em dash -0.5), then it must be
    // one number and nothing else. The text is decoded first (UTF-8, or the program's code page),
    // so that a no-break space or a dash is the character the file means whichever way it is written.
    text::NumberReadOptions whole;
    whole.skipInnerBlanks = false;
    // The pieces looped over below are views into this string, so it has to live as long as the
    // loop.
    const std::string decoded = OutsideTextToUtf8(bytes);
    for (std::string_view raw : SplitAnyLines(decoded)) {
        if (n == 6) break;
        // Tabs around the number are not part of it, as the blanks are not.
        while (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) raw.remove_prefix(1);
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) raw.remove_suffix(1);
        // Both forms are kept: the filed one gives the value, while raw still has the blanks that
        // the digit-group check and the message need.
        const std::string filed = TrimmedNumberAsFiled(std::string(raw));
        std::string_view line = filed;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        // Skipped before n moves on, so n + 1 in the messages counts the filled lines: after one
        // blank line, the fourth line of the file is reported as 3.
        if (line.empty()) continue;
        // A blank between two numbers is no digit-group mark: such a line holds two ("1 0" filed as
        // a typed number would be 10).
        if (!text::IsNumber(line, whole) ||
            !BlanksOnlyBetweenDigitGroups(text::PlainSpacesAndSigns(std::string(raw)))) {
            // The line as the file holds it, cut at a whole character.
            return fail("vrstica " + text::IntText(n + 1) + " ni število (" + std::string(text::Utf8Prefix(raw, 40)) +
                        ").");
        }
        v[n] = text::NumericValue(line, whole);
        // Keeps later sums and products of these numbers finite; the absolute value holds negative
        // numbers to the same limit.
        if (!std::isfinite(v[n]) || std::fabs(v[n]) > kMaxWorldFileNumber)
            return fail("število v vrstici " + text::IntText(n + 1) + " je preveliko.");
        ++n;
    }
    if (n < 6) return fail("namesto šestih števil jih ima " + text::IntText(n) + ".");
    // Either size at 0 would make two opposite edges coincide and leave the picture without a
    // scale. The rotation terms may hold any accepted number, since the edges are computed without
    // them.
    if (v[0] == 0 || v[3] == 0) return fail("velikost slikovne točke je 0.");
    // The initialisers go by position, so the order of the lines in the file is the order of the
    // fields in WorldFile.
    return WorldFile{v[0], v[1], v[2], v[3], v[4], v[5]};
}

Edges EdgesOf(const EdgeTexts& t) {
    text::NumberReadOptions o; // the boxes hold "." as the decimal point (a "," was turned into one)
    // Filled by position in the order of Edges: left, right, top, bottom. A world file has left
    // and top only, in its last two lines.
    return {text::NumericValue(t.left, o), text::NumericValue(t.right, o), text::NumericValue(t.top, o),
            text::NumericValue(t.bottom, o)};
}

EdgeTexts EdgesFromWorldFile(const WorldFile& w, int width, int height, int decimals) {
    EdgeTexts e;
    e.left = text::PlainRoundedNumber(w.left, decimals);
    e.top = text::PlainRoundedNumber(w.top, decimals);
    // Right and bottom are built on the rounded left and top, not on the raw ones. With left
    // 100.126, two decimals, width 1000 and pixel size 0.5, left becomes 100.13 and right 600.13,
    // so the boxes stay 500 apart.
    const Edges n = EdgesOf(e);
    e.right = text::PlainRoundedNumber(width * w.pixelx + n.left, decimals);
    e.bottom = text::PlainRoundedNumber(height * w.pixely + n.top, decimals);
    const Edges m = EdgesOf(e);
    // A positive pixel size down puts the bottom above the top: top 0, size 1 and height 200 give
    // bottom 200, and the swap makes top 200 and bottom 0. The texts are swapped, so nothing is
    // rounded twice.
    if (m.top < m.bottom) std::swap(e.top, e.bottom);
    if (m.right < m.left) std::swap(e.right, e.left);
    return e;
}

std::optional<EdgeTexts> EdgesFromWorldFileBytes(std::string_view bytes, int width, int height, int decimals,
                                                 std::string* why) {
    const auto w = ReadWorldFile(bytes, why);
    if (!w) return std::nullopt;
    EdgeTexts e = EdgesFromWorldFile(*w, width, height, decimals);
    const Edges n = EdgesOf(e);
    for (double v : {n.left, n.right, n.top, n.bottom}) {
        // Two edges at opposite ends of this range differ by at most kMaxWorldFileNumber, and
        // dividing by a size of at least 1 keeps the pixel size within what ReadWorldFile accepts.
        if (!std::isfinite(v) || std::fabs(v) > kMaxWorldFileNumber / 2) {
            if (why) *why = "koordinate robov slike so prevelike.";
            return std::nullopt;
        }
    }
    return e;
}

std::string WorldFileText(const EdgeTexts& e, int width, int height) {
    const Edges n = EdgesOf(e);
    // A size that is not positive counts as 1, so the divisions below stay defined.
    const double w = width > 0 ? width : 1, h = height > 0 ? height : 1;
    std::string out;
    out += text::PlainNumber((n.right - n.left) / w) + "\r\n";
    out += "0\r\n0\r\n";
    // The minus makes a north-up picture negative: top 900, bottom 700 and height 400 give -0.5. A
    // leading blank on a number that is not negative does no harm, since ReadWorldFile strips it.
    out += text::SpacedNumber(-((n.top - n.bottom) / h)) + "\r\n";
    out += EdgeForFile(e.left) + "\r\n";
    out += EdgeForFile(e.top) + "\r\n";
    return out;
}

EdgeCheck FillAndCheckEdges(EdgeTexts& e, int width, int height, std::string* tooLarge) {
    // The defaults are written into the caller's boxes and stay there even when a later check
    // fails. Left and top come first because right and bottom are derived from them.
    if (e.left.empty()) e.left = "0";
    if (e.top.empty()) e.top = "0";
    // An edge beyond the limit places the picture nowhere (read as 0 it stood at 0, and the world
    // file got its pixel size from 0): refused before any other box is filled from it.
    const auto beyond = [&](const std::string& box) {
        const double v = text::NumericValue(box);
        if (std::fabs(v) <= kMaxWorldFileNumber / 2) return false; // also false for NaN, which never comes
        if (tooLarge) *tooLarge = std::string(text::TrimBlanks(box));
        return true;
    };
    // A right or bottom box that is still empty reads as 0 here and passes, to be filled below.
    if (beyond(e.left) || beyond(e.top) || beyond(e.right) || beyond(e.bottom)) return EdgeCheck::TooLarge;
    if (e.right.empty()) e.right = text::SpacedNumber(EdgesOf(e).left + width);
    if (e.bottom.empty()) e.bottom = text::SpacedNumber(EdgesOf(e).top - height);
    const Edges n = EdgesOf(e);
    // Written as a negated "greater", so equal edges are refused and so would be a NaN.
    if (!(n.right > n.left)) return EdgeCheck::RightNotGreater;
    if (!(n.top > n.bottom)) return EdgeCheck::TopNotGreater;
    return EdgeCheck::Ok;
}

// ---- fading and pre-scaled copies --------------------------------------------------------------

FadeTable MakeFadeTable(Rgb c, int value) {
    // Clamping the value keeps f within 0..1, so each channel lands between the colour and the
    // original pixel.
    const double f = std::clamp(value, 0, 255) / 255.0;
    FadeTable t;
    for (int p = 0; p < 256; ++p) {
        t.r[p] = FadeChannel(c.r, p, f);
        t.g[p] = FadeChannel(c.g, p, f);
        t.b[p] = FadeChannel(c.b, p, f);
    }
    return t;
}

void FadePixels(RasterImage& image, const FadeTable& t, const std::function<void(int)>& progress) {
    const std::size_t n = image.argb.size();
    // At least 1, so that the mark moves on for small pictures. With 250 pixels the step is 2 and
    // progress is called 125 times, then once more with 100.
    const std::size_t step = std::max<std::size_t>(1, n / 100);
    std::size_t mark = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (progress && i >= mark) {
            progress(static_cast<int>(i * 100 / n));
            mark += step;
        }
        const std::uint32_t p = image.argb[i];
        // Each colour byte goes through its own table and back to its place, red at bits 16 to 23,
        // green at 8 to 15, blue at 0 to 7; the alpha bits are carried over unchanged.
        image.argb[i] = (p & 0xFF000000u) | (std::uint32_t{t.r[(p >> 16) & 0xFF]} << 16) |
                        (std::uint32_t{t.g[(p >> 8) & 0xFF]} << 8) | t.b[p & 0xFF];
    }
    // Reported even for an empty picture, where the loop and its division by n never run.
    if (progress) progress(100);
}

RasterImage HalvedImage(const RasterImage& in) {
    RasterImage out;
    if (in.width <= 0 || in.height <= 0) return out;
    out.width = (in.width + 1) / 2;
    out.height = (in.height + 1) / 2;
    out.argb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    const std::size_t w = static_cast<std::size_t>(in.width);
    for (int y = 0; y < out.height; ++y) {
        const std::uint32_t* r0 = in.argb.data() + static_cast<std::size_t>(2 * y) * w;
        // With an odd height the last row has no partner and is paired with itself, so nothing is
        // read past the pixel data. The columns below are treated the same way.
        const std::uint32_t* r1 = 2 * y + 1 < in.height ? r0 + w : r0;
        std::uint32_t* o = out.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = 2 * x, x1 = 2 * x + 1 < in.width ? 2 * x + 1 : 2 * x;
            const std::uint32_t a = r0[x0], b = r0[x1], c = r1[x0], d = r1[x1];
            // Two channels at a time: red and blue in one word, green in another; sums of four bytes
            // fit in ten bits.
            const std::uint32_t rb = ((a & 0xFF00FFu) + (b & 0xFF00FFu) + (c & 0xFF00FFu) + (d & 0xFF00FFu) +
                                      0x020002u) >> 2;
            // The added 2 per channel (0x200 in green's place) rounds the mean to nearest, halves
            // up: 10, 10, 11 and 11 sum to 42, and (42 + 2) >> 2 is 11.
            const std::uint32_t g = ((a & 0xFF00u) + (b & 0xFF00u) + (c & 0xFF00u) + (d & 0xFF00u) + 0x200u) >> 2;
            // The shift leaves the low two bits of the red and green sums just below their own
            // bytes; the masks drop them, so they cannot spill into a neighbouring channel.
            o[x] = 0xFF000000u | (rb & 0xFF00FFu) | (g & 0xFF00u);
        }
    }
    return out;
}

std::shared_ptr<const PictureLevels> MakePictureLevels(std::shared_ptr<const RasterImage> full) {
    auto p = std::make_shared<PictureLevels>();
    // An unusable picture gives an object without levels rather than a null pointer, which lets
    // SetPicture dereference the result at once.
    if (!full || full->width <= 0 || full->height <= 0) return p;
    p->levels.push_back(std::move(full));
    // A 1000 x 600 picture gets copies of 500 x 300 and 250 x 150, then stops. The loop ends
    // because halving shrinks any side above kSmallestLevel, even when rounding up.
    while (std::max(p->levels.back()->width, p->levels.back()->height) > kSmallestLevel)
        p->levels.push_back(std::make_shared<const RasterImage>(HalvedImage(*p->levels.back())));
    return p;
}

std::shared_ptr<const RasterImage> PreviewOf(const PictureLevels& p) {
    std::shared_ptr<const RasterImage> best;
    for (const auto& level : p.levels) {
        // Relies on the levels running from large to small, so the last match is the smallest. For
        // 5000 x 3000 the long sides are 5000, 2500, 1250 and 625, and 1250 is taken. Without
        // levels the result is null.
        if (!best || std::max(level->width, level->height) >= kPreviewSide) best = level;
    }
    return best;
}

void UnderlayState::SetPicture(std::shared_ptr<const RasterImage> full) {
    original = std::move(full);
    picture = MakePictureLevels(original);
    // Both pointers share one image at first. It is const, so a fade has to work on a copy and put
    // that into preview, leaving previewOriginal as the source for the next one.
    previewOriginal = preview = PreviewOf(*picture);
}

// ---- what a picture may cost -------------------------------------------------------------------

std::uint64_t PictureBytes(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    std::uint64_t w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height), sum = 0;
    // The levels as MakePictureLevels makes them: halved, odd sizes rounding up, down to kSmallestLevel.
    for (;;) {
        // Added before the size test, so the last level counts too: 1000 x 600 gives 2 400 000 +
        // 600 000 + 150 000 = 3 150 000 bytes.
        sum += 4 * w * h;
        if (std::max(w, h) <= static_cast<std::uint64_t>(kSmallestLevel)) return sum;
        w = (w + 1) / 2;
        h = (h + 1) / 2;
    }
}

std::uint64_t PictureBudget(std::uint64_t availableBytes) {
    // 0 stands for "unknown", not for "no memory left", hence the cap instead of a budget of 0.
    if (availableBytes == 0) return kPictureBudgetCap;
    return std::min(kPictureBudgetCap, availableBytes / 2);
}

std::uint64_t AvailableMemoryBytes() {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemAvailable:", 0) != 0) continue;
        std::uint64_t kb = 0;
        // The label is 13 characters long. Only digits are gathered from the rest, so the padding
        // and the unit fall away: "2048 kB" gives 2048, returned as 2 097 152 bytes.
        for (const char c : line.substr(13))
            if (c >= '0' && c <= '9') kb = kb * 10 + static_cast<std::uint64_t>(c - '0');
        return kb * 1024;
    }
    // Reached when the file cannot be opened or has no such line; PictureBudget then falls back to
    // its cap.
    return 0;
}

namespace {

// Whole numbers with a blank between thousands ("22 000").
std::string Thousands(std::uint64_t v) {
    std::string digits = std::to_string(v), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A blank goes in wherever a multiple of three digits remains; the test on i keeps "123"
        // from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

std::string Megabytes(std::uint64_t bytes) {
    // Rounds up, so a picture one byte over a budget of 1 GiB is reported as 1 025 MB against 1
    // 024 MB instead of as the same size.
    return Thousands((bytes + (std::uint64_t{1} << 20) - 1) >> 20) + " MB";
}

std::uint32_t Le32(std::string_view s, std::size_t at) {
    // The caller must make sure that at + 3 lies inside s. Going through unsigned char keeps bytes
    // from 0x80 up from being sign-extended into the higher ones.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

} // namespace

std::string PictureTooLargeMessage(const std::string& path, int width, int height,
                                   std::uint64_t budgetBytes) {
    return "Slika " + path + " je prevelika: meri " +
           Thousands(static_cast<std::uint64_t>(std::max(width, 0))) + " × " +
           Thousands(static_cast<std::uint64_t>(std::max(height, 0))) +
           " slikovnih pik in bi s pomanjšanimi kopijami zasedla " + Megabytes(PictureBytes(width, height)) +
           " pomnilnika, podlaga pa sme zasesti največ " + Megabytes(budgetBytes) + ".\r\nSlika ni naložena.";
}

std::string PictureDamagedMessage(const std::string& path) {
    return "Slika " + path + " je okvarjena ali nepopolna.\r\nSlika ni naložena.";
}

bool PictureCutShort(std::string_view head, std::string_view tail, std::uint64_t fileSize) {
    if (head.substr(0, 4) == "GIF8") {
        std::size_t end = tail.size();
        while (end > 0 && tail[end - 1] == '\0') --end;
        // A tail that is empty or holds nothing but zeros has no trailer and counts as cut.
        return end == 0 || tail[end - 1] != ';';
    }
    // 34 bytes reach to the end of the compression field at offset 30, the last one read below. A
    // shorter head is not judged.
    if (head.substr(0, 2) == "BM" && head.size() >= 34) {
        const std::uint64_t declared = Le32(head, 2);
        // Only a shortfall counts: a file longer than its header declares goes on to the row
        // check.
        if (declared > fileSize) return true;
        const std::uint32_t infoSize = Le32(head, 14);
        if (infoSize < 40) return false; // the old OS/2 header: left to its reader
        const std::uint64_t offset = Le32(head, 10);
        const auto width = static_cast<std::int32_t>(Le32(head, 18));
        const auto height = static_cast<std::int32_t>(Le32(head, 22));
        const std::uint32_t bits =
            static_cast<std::uint32_t>(static_cast<unsigned char>(head[28])) |
            static_cast<std::uint32_t>(static_cast<unsigned char>(head[29])) << 8;
        const std::uint32_t compression = Le32(head, 30);
        // Uncompressed rows (plain or with bit-field masks), each padded to four bytes.
        if ((compression != 0 && compression != 3) || width <= 0 || height == 0 || bits == 0 || bits > 32)
            return false;
        // A negative height means rows stored from the top down, so its size is what counts.
        // Widening first keeps the most negative 32-bit value from overflowing.
        const auto rows = static_cast<std::uint64_t>(std::llabs(static_cast<long long>(height)));
        // Ten pixels at 24 bits are 240 bits; (240 + 31) / 32 * 4 gives 32 bytes, the 30 of data
        // plus padding. With bits held to 32, the sum below cannot exceed 64 bits even at the
        // largest sizes.
        const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
        return offset + stride * rows > fileSize;
    }
    return false;
}

// ---- placing -----------------------------------------------------------------------------------

std::optional<PicturePlacement> PlacePicture(const Edges& e, int width, int height, const UnderlayView& v,
                                             double x0, double y0, double x1, double y1) {
    if (width <= 0 || height <= 0 || !(v.zoom > 0) || !(e.right > e.left) || !(e.top > e.bottom)) return {};
    // Picture pixels per map unit: 1000 pixels between left 100 and right 600 give kx = 2.
    const double kx = width / (e.right - e.left), ky = height / (e.top - e.bottom);
    // The picture coordinates of the rectangle's edges.
    const double a = kx * (v.uc + (x0 - v.halfw) / v.zoom - e.left);
    const double b = kx * (v.uc + (x1 - v.halfw) / v.zoom - e.left);
    // This undoes the view's mapping; y and picture rows both grow downward, so distances are
    // taken from the top edge. With top 900, ky = 2, vc = 800, zoom 4 and halfh 600, y0 = 0 gives
    // -100 and y1 = 1200 gives 500.
    const double c = ky * (e.top - v.vc + (y0 - v.halfh) / v.zoom);
    const double d = ky * (e.top - v.vc + (y1 - v.halfh) / v.zoom);
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d) || !(b > a) || !(d > c))
        return {};
    // Starts as the whole rectangle with its unclipped source; each side is then cut on its own.
    // The interpolations use the untouched a to d, so the order of the cuts does not matter.
    PicturePlacement p{{x0, y0}, {x1, y1}, {a, c, b, d}};
    if (a < 0) {
        p.topLeft.x = x0 + (x1 - x0) * (-a) / (b - a);
        p.source.left = 0;
    }
    if (c < 0) {
        // In the example above, c = -100 and d = 500 over 1200 units move the top to 1200 * 100 /
        // 600 = 200, where the mapping puts north 900.
        p.topLeft.y = y0 + (y1 - y0) * (-c) / (d - c);
        p.source.top = 0;
    }
    if (b > width) {
        p.bottomRight.x = x0 + (x1 - x0) * (width - a) / (b - a);
        p.source.right = width;
    }
    if (d > height) {
        p.bottomRight.y = y0 + (y1 - y0) * (height - c) / (d - c);
        p.source.bottom = height;
    }
    // Catches a picture wholly outside the rectangle: one ending left of it has b below 0, so its
    // source runs from 0 to a negative right side.
    if (!(p.bottomRight.x > p.topLeft.x) || !(p.bottomRight.y > p.topLeft.y) ||
        !(p.source.right > p.source.left) || !(p.source.bottom > p.source.top))
        return {};
    return p;
}

bool FullPictureShown(double destW, double destH, double picW, double picH) {
    if (!(picW > 0) || !(picH > 0)) return false;
    // For a picture 15000 twips wide, a destination of 1004 gives 1.004, rounded to 1.00, and the
    // preview is used; 1010 gives 1.01 and passes.
    const double rx = text::RoundHalfEven(15 * destW / picW, 2);
    const double ry = text::RoundHalfEven(15 * destH / picH, 2);
    return rx > 1 && ry > 1;
}

int ChooseLevel(const PictureLevels& p, PictureRect& s, double devW, double devH) {
    int chosen = 0;
    const double w0 = p.width(), h0 = p.height();
    for (std::size_t k = 1; k < p.levels.size(); ++k) {
        // Taken from the real sizes, not from powers of two, because odd sizes round up: 5 pixels
        // halve to 3, a factor of 0.6.
        const double fx = p.levels[k]->width / w0, fy = p.levels[k]->height / h0;
        // Levels only shrink, so the search can stop at the first one too small. A source 800 wide
        // for 300 device pixels passes at 400, fails at 200, and level 1 is kept if the height
        // allows it.
        if ((s.right - s.left) * fx < devW || (s.bottom - s.top) * fy < devH) break;
        chosen = static_cast<int>(k);
    }
    // Level 0 leaves the caller's rectangle as it was, already in full-picture pixels.
    if (chosen > 0) {
        const double fx = p.levels[static_cast<std::size_t>(chosen)]->width / w0;
        const double fy = p.levels[static_cast<std::size_t>(chosen)]->height / h0;
        s = {s.left * fx, s.top * fy, s.right * fx, s.bottom * fy};
    }
    return chosen;
}

bool UnderlayDrawable(const UnderlayState& u, double zoom) {
    if (!u.HasPicture() || !(zoom > 0)) return false;
    const Edges e = EdgesOf(u.edges);
    return e.right - e.left > 0 && e.top - e.bottom > 0;
}

void DrawUnderlay(const UnderlayState& u, const UnderlayView& v, double width, double height, double tppx,
                  double tppy, Canvas& window, Canvas* page, double pageLeft, double pageTop, double pagehalfw,
                  double pagehalfh) {
    if (!u.HasPicture()) return;
    const PictureLevels& pic = *u.picture;
    const Edges e = EdgesOf(u.edges);
    // Both are divisors below, so a missing scale counts as one twip per pixel.
    tppx = tppx > 0 ? tppx : 1;
    tppy = tppy > 0 ? tppy : 1;
    if (const auto full = PlacePicture(e, pic.width(), pic.height(), v, 0, 0, width, height)) {
        const double dw = full->bottomRight.x - full->topLeft.x, dh = full->bottomRight.y - full->topLeft.y;
        if (FullPictureShown(dw, dh, pic.width() * u.tppx, pic.height() * u.tppy)) {
            PictureRect s = full->source;
            // ChooseLevel rewrites the rectangle, hence the copy in s. It counts device pixels, so
            // the destination is converted from twips first.
            const int level = ChooseLevel(pic, s, dw / tppx, dh / tppy);
            window.ImagePart(*pic.levels[static_cast<std::size_t>(level)], s, full->topLeft, full->bottomRight);
        } else if (u.preview && u.preview->width > 0 && u.preview->height > 0) {
            // Placed again with the preview's own size, so the source rectangle is in preview
            // pixels; the same edges keep it at the same spot in the window.
            if (const auto q = PlacePicture(e, u.preview->width, u.preview->height, v, 0, 0, width, height))
                window.ImagePart(*u.preview, q->source, q->topLeft, q->bottomRight);
        }
    }
    // The printer always gets the full picture: the part that falls on the page.
    if (page && pagehalfw > 0 && pagehalfh > 0) {
        // The page rectangle is given in the view's coordinates, and so are the points handed to
        // the page canvas: they are not measured from the page corner.
        if (const auto p = PlacePicture(e, pic.width(), pic.height(), v, pageLeft, pageTop, pageLeft + 2 * pagehalfw,
                                        pageTop + 2 * pagehalfh))
            page->ImagePart(*pic.levels[0], p->source, p->topLeft, p->bottomRight);
    }
}

} // namespace vl::layers
