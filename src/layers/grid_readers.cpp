#include "layers/grid_readers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/model/survey.h"
#include "core/text/binary.h"
#include "core/text/codepage.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "layers/line_text.h"

namespace vl::layers {

using text::IsNumber;
using text::PlainNumber;

namespace {

constexpr const char* kShortFile = "datoteka je krajša, kot pove njena glava.";
constexpr const char* kBadHeader = "glava datoteke ni popolna ali ni v pričakovani obliki.";
constexpr const char* kBadSize = "velikost mreže v datoteki ni veljavna.";

// A number field of a file: false when its number is too large to be held.
bool Held(std::string_view s) {
    return GridStore::Held(s);
}

bool HasByteBeyondAscii(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// A field of a text grid file as the program holds it: its letters beyond ASCII read from the file's
// own code page (`utf8`, else Windows-1250, as a spreadsheet on Windows saves its no-break spaces and
// dashes), then filed as a typed number is (TrimmedNumberAsFiled: "195,5" is "195.5", "1 195,5" and
// "463.190,5" lose their group marks, "−12,5" is "-12.5"), so that the grid's cell, the drawing, every
// export and every save take one number from it, and walking through the cells changes nothing.
std::string FieldText(std::string_view field, bool utf8) {
    return utf8 || !HasByteBeyondAscii(field) ? std::string(field) : text::Cp1250ToUtf8(field);
}

std::string Filed(std::string_view field, bool utf8) {
    if (TypedNumberFiledAsItStands(field)) return std::string(field); // mostly: a plain number
    return TrimmedNumberAsFiled(FieldText(field, utf8));
}

// What a node's field of a text grid file holds: a number (its text as filed in `filed`: the field
// itself where it stands filed, as most do, else `own`), no height (a no-data word, IsNoDataWord), or
// neither, which refuses the file.
enum class Node { kNumber, kNoData, kNoNumber };
// Most nodes of the largest grids are plain numbers ("400.25", "-3"), told in one look.
Node NodeOf(std::string_view field, bool utf8, std::string& own, std::string_view& filed) {
    if (text::IsPlainNumber(field)) {
        filed = field;
        return Node::kNumber;
    }
    if (TypedNumberFiledAsItStands(field)) {
        filed = field;
    } else {
        own = TrimmedNumberAsFiled(FieldText(field, utf8));
        filed = own;
    }
    if (IsNumber(filed)) return Node::kNumber;
    return IsNoDataWord(filed) ? Node::kNoData : Node::kNoNumber;
}

// A delimited table's fields as a spreadsheet writes a row: split at its tab, else its ";", else
// its ",", else its blanks, whichever stands outside double quotes; a field in quotes is its text
// without them, its separators kept (a Slovenian sheet saved with "," quotes "195,5").
std::vector<std::string> DelimitedFields(std::string_view line) {
    const char sep = text::SeparatorOutsideQuotes(line, "\t;,");
    return text::SplitQuotedFields(line, sep == '\0' ? ' ' : sep);
}

// Why a file is refused for a field that is no number: the line (from 1) and the text as the file
// gives it (a long one cut short, at a whole letter).
std::string NoNumber(std::size_t line, std::string_view field, bool utf8) {
    std::string shown = FieldText(field, utf8);
    if (shown.size() > 40) shown = std::string(text::Utf8Prefix(shown, 40)) + "…";
    return "v vrstici " + text::IntText(static_cast<long long>(line)) + " »" + shown + "« ni število.";
}

// Surfer marks a node without a value by 1.70141E+38 (and a Surfer 7 file by its BlankValue).
bool IsSurferBlank(double v) {
    return !std::isfinite(v) || std::fabs(v) >= 1.7e38;
}

double Num(std::string_view s) {
    return GridStore::Value(s);
}

std::string SurferCell(double v, int decimals) {
    return IsSurferBlank(v) ? std::string() : RoundedText(v, decimals);
}

// A count from a header: a whole number from 1 up; false otherwise.
bool ReadCount(std::string_view s, std::int64_t& n) {
    if (!IsNumber(s)) return false;
    const double v = Num(s);
    if (!(v >= 1) || v > 1e12 || v != std::floor(v)) return false;
    n = static_cast<std::int64_t>(v);
    return true;
}

// True when rows × cols values cannot fit in `limit`: compared by division, since the product of two
// header counts (each up to 10^12) does not fit in 64 bits.
bool MoreValuesThan(std::int64_t rows, std::int64_t cols, std::int64_t limit) {
    return rows > 0 && cols > limit / rows;
}

GridReadResult Fail(std::string why) {
    GridReadResult r;
    r.error = std::move(why);
    return r;
}

// Sets both counts through the count change, as the spin controls would.
void SetCounts(GridStore& g, int cols, int rows, int decimals) {
    g.SetColumnCount(cols, decimals);
    g.SetRowCount(rows, decimals);
}

// The file's rows are kept from the south: file row k (1 = southern) goes to data row m - k + 1
// while k <= m; the northern rows beyond the maximum are dropped, and y1 moves south to match.
int KeptRow(std::int64_t k, int m) {
    return k <= m ? m - static_cast<int>(k) + 1 : 0;
}

// ---- ESRI ASCII grid ----
GridReadResult ReadEsri(std::string_view bytes, const GridStore& current, int decimals, bool utf8) {
    const std::vector<std::string_view> lines = SplitAnyLines(bytes);
    std::int64_t ncols = 0, nrows = 0;
    std::string xll, yll;
    bool xCenter = false, yCenter = false;
    double cellsize = 0, dx = 0, dy = 0;
    bool haveCell = false, haveDx = false, haveDy = false, haveNodata = false;
    double nodata = 0;
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        const std::vector<std::string_view> f = BlankFields(lines[i]);
        if (f.empty()) continue;
        // The first data line: its first value filed as every value is ("195,5", "−3").
        const std::string first = Filed(f[0], utf8);
        if (!first.empty() && (IsNumber(first) || IsNoDataWord(first) || first[0] == '-' || first[0] == '.')) break;
        std::string key(f[0]);
        for (char& ch : key) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
        if (f.size() < 2) return Fail(kBadHeader);
        const std::string value = Filed(f[1], utf8);
        const bool countKey = key == "ncols" || key == "nrows";
        // "NODATA_value nan": the file's nodes without a height are its no-data words, as every
        // grid file's are.
        if (key == "nodata_value" && IsNoDataWord(value)) {
            haveNodata = false;
            continue;
        }
        if (!countKey && !IsNumber(value)) {
            const bool known = key == "xllcorner" || key == "xllcenter" || key == "yllcorner" ||
                               key == "yllcenter" || key == "cellsize" || key == "dx" || key == "dy" ||
                               key == "nodata_value";
            return Fail(known ? NoNumber(i + 1, f[1], utf8) : std::string(kBadHeader));
        }
        if (key == "ncols") {
            if (!ReadCount(value, ncols)) return Fail(kBadSize);
        } else if (key == "nrows") {
            if (!ReadCount(value, nrows)) return Fail(kBadSize);
        } else if (key == "xllcorner" || key == "xllcenter") {
            xll = value;
            xCenter = key == "xllcenter";
        } else if (key == "yllcorner" || key == "yllcenter") {
            yll = value;
            yCenter = key == "yllcenter";
        } else if (key == "cellsize") {
            cellsize = Num(value);
            haveCell = true;
        } else if (key == "dx") {
            dx = Num(value);
            haveDx = true;
        } else if (key == "dy") {
            dy = Num(value);
            haveDy = true;
        } else if (key == "nodata_value") {
            nodata = Num(value);
            haveNodata = true;
            if (!std::isfinite(nodata)) return Fail(kGridNumberTooLarge);
        } else {
            return Fail(kBadHeader);
        }
    }
    if (!haveDx) dx = cellsize;
    if (!haveDy) dy = cellsize;
    if (ncols == 0 || nrows == 0 || xll.empty() || yll.empty() || !((haveDx && haveDy) || haveCell))
        return Fail(kBadHeader);
    // Every value takes at least one byte and a separator.
    std::size_t rest = 0;
    for (std::size_t j = i; j < lines.size(); ++j) rest += lines[j].size() + 1;
    if (MoreValuesThan(nrows, ncols, static_cast<std::int64_t>(rest / 2 + 1))) return Fail(kShortFile);

    GridReadResult res;
    res.grid = current;
    GridStore& g = res.grid;
    const int max = g.maxtablesize();
    const int n = static_cast<int>(std::min<std::int64_t>(ncols, max));
    const int m = static_cast<int>(std::min<std::int64_t>(nrows, max));
    res.cut = ncols > max || nrows > max;
    SetCounts(g, n, m, decimals);
    // The lower-left corner of the file is the corner of the outer cell: the first node lies half a
    // cell inside it.
    const double x1 = xCenter ? Num(xll) : Num(xll) + dx / 2;
    const double y2 = yCenter ? Num(yll) : Num(yll) + dy / 2;
    g.x1 = xCenter ? xll : PlainNumber(x1);
    g.y2 = yCenter ? yll : PlainNumber(y2);
    g.x2 = PlainNumber(x1 + (n - 1) * dx);
    g.y1 = PlainNumber(y2 + (m - 1) * dy);

    // Data: rows from the north; only the southern m rows and the western n columns are kept. Every
    // value is looked at, kept or not: a file is refused for a field that is no number wherever it
    // stands.
    const std::int64_t skipRows = nrows - m;
    std::int64_t index = 0, fileRow = 0, c = 0; // the value's row (from 0) and column (from 1)
    const std::int64_t total = ncols * nrows;
    std::string own;
    for (std::size_t j = i; j < lines.size() && index < total; ++j) {
        BlankFieldWalk walk(lines[j]);
        for (std::string_view t; index < total && walk.Next(t);) {
            ++index;
            if (++c > ncols) c = 1, ++fileRow;
            std::string_view filed;
            const Node node = NodeOf(t, utf8, own, filed);
            if (node == Node::kNoNumber) return Fail(NoNumber(j + 1, t, utf8));
            if (fileRow < skipRows || c > n) continue;
            const int r = static_cast<int>(fileRow - skipRows) + 1;
            if (node == Node::kNoData) {
                g.setCell(r, static_cast<int>(c), std::string());
                continue;
            }
            const double v = Num(filed);
            if (!std::isfinite(v)) return Fail(kGridNumberTooLarge);
            g.setCell(r, static_cast<int>(c), haveNodata && v == nodata ? std::string() : RoundedText(v, decimals));
        }
    }
    if (index < total) return Fail("v datoteki manjka " + text::IntText(total - index) + " vrednosti.");
    res.ok = true;
    return res;
}

// ---- Surfer text grid ----
GridReadResult ReadSurferText(std::string_view bytes, const GridStore& current, int decimals, bool utf8) {
    const std::vector<std::string_view> lines = SplitAnyLines(bytes);
    if (lines.size() < 5) return Fail(kBadHeader);
    std::vector<std::string_view> h[4];
    for (int k = 0; k < 3; ++k) {
        h[k] = BlankFields(lines[static_cast<std::size_t>(k) + 1]);
        if (h[k].size() < 2) return Fail(kBadHeader);
    }
    std::int64_t nx = 0, ny = 0;
    if (!ReadCount(Filed(h[0][0], utf8), nx) || !ReadCount(Filed(h[0][1], utf8), ny)) return Fail(kBadSize);
    // The edges (lines 3 and 4), each a number.
    std::string edge[2][2];
    for (int k = 1; k <= 2; ++k)
        for (int e = 0; e < 2; ++e) {
            edge[k - 1][e] = Filed(h[k][static_cast<std::size_t>(e)], utf8);
            if (!IsNumber(edge[k - 1][e]))
                return Fail(NoNumber(static_cast<std::size_t>(k) + 2, h[k][static_cast<std::size_t>(e)], utf8));
        }
    std::size_t rest = 0;
    for (std::size_t j = 5; j < lines.size(); ++j) rest += lines[j].size() + 1;
    if (MoreValuesThan(ny, nx, static_cast<std::int64_t>(rest / 2 + 1))) return Fail(kShortFile);

    GridReadResult res;
    res.grid = current;
    GridStore& g = res.grid;
    const int max = g.maxtablesize();
    const int n = static_cast<int>(std::min<std::int64_t>(nx, max));
    const int m = static_cast<int>(std::min<std::int64_t>(ny, max));
    res.cut = nx > max || ny > max;
    SetCounts(g, n, m, decimals);
    g.x1 = std::move(edge[0][0]);
    g.x2 = std::move(edge[0][1]);
    if (Num(g.x2) < Num(g.x1)) std::swap(g.x1, g.x2);
    if (nx > n) g.x2 = RoundedText(Num(g.x1) + (Num(g.x2) - Num(g.x1)) * (n - 1) / (nx - 1), 10);
    g.y2 = std::move(edge[1][0]);
    g.y1 = std::move(edge[1][1]);
    if (Num(g.y1) < Num(g.y2)) std::swap(g.y1, g.y2);
    if (ny > m) g.y1 = RoundedText(Num(g.y2) + (Num(g.y1) - Num(g.y2)) * (m - 1) / (ny - 1), 10);

    // Row mode: a row may run over several lines, each but its last ending in a blank.
    GridStore rowMode = g;
    std::vector<std::string> nodes;
    std::size_t li = 5;
    bool rowsOk = true;
    for (std::int64_t k = 1; k <= ny && rowsOk; ++k) {
        if (li >= lines.size()) {
            rowsOk = false;
            break;
        }
        const std::size_t firstLine = li;
        std::string row(lines[li++]);
        while (!row.empty() && row.back() == ' ' && li < lines.size()) row += lines[li++];
        const int r = KeptRow(k, m);
        if (r == 0) continue;
        std::size_t bad = std::string_view::npos;
        if (!SurferTextGridRow(row, decimals, static_cast<std::size_t>(n), nodes, &bad, utf8)) {
            if (bad == std::string_view::npos) return Fail(kGridNumberTooLarge);
            // The line of the row that holds the field.
            for (std::size_t l = firstLine; l < li; ++l) {
                const std::vector<std::string_view> f = BlankFields(lines[l]);
                if (bad < f.size()) return Fail(NoNumber(l + 1, f[bad], utf8));
                bad -= f.size();
            }
            return Fail(kBadHeader); // not reached: the field lies on one of the row's lines
        }
        for (std::size_t c = 1; c <= nodes.size(); ++c)
            rowMode.setCell(r, static_cast<int>(c), std::move(nodes[c - 1]));
    }
    if (rowsOk) {
        res.grid = std::move(rowMode);
        res.ok = true;
        return res;
    }
    // Stream mode: the values in file order, whatever the lines; each text filed as it is written.
    std::int64_t index = 0;
    const std::int64_t total = nx * ny;
    for (std::size_t j = 5; j < lines.size() && index < total; ++j)
        for (std::string_view t : BlankFields(lines[j])) {
            if (index >= total) break;
            const std::int64_t k = index / nx + 1, c = index % nx + 1;
            ++index;
            const int r = KeptRow(k, m);
            std::string own;
            std::string_view filed;
            const Node node = NodeOf(t, utf8, own, filed);
            if (node == Node::kNoNumber) return Fail(NoNumber(j + 1, t, utf8));
            if (!Held(filed)) return Fail(kGridNumberTooLarge);
            if (r == 0 || c > n) continue;
            const bool none = node == Node::kNoData || IsSurferBlank(Num(filed));
            g.setCell(r, static_cast<int>(c), none ? std::string() : std::string(filed));
        }
    if (index < total) return Fail("v datoteki manjka " + text::IntText(total - index) + " vrednosti.");
    res.ok = true;
    return res;
}

// ---- Surfer 6 binary grid ----
GridReadResult ReadSurfer6(std::string_view bytes, const GridStore& current, int decimals) {
    text::ByteReader in(bytes);
    std::int16_t nx = 0, ny = 0;
    double xlo, xhi, ylo, yhi, zlo, zhi;
    if (!in.Skip(4) || !in.ReadInt16(nx) || !in.ReadInt16(ny) || !in.ReadFloat64(xlo) || !in.ReadFloat64(xhi) ||
        !in.ReadFloat64(ylo) || !in.ReadFloat64(yhi) || !in.ReadFloat64(zlo) || !in.ReadFloat64(zhi))
        return Fail(kBadHeader);
    if (nx < 1 || ny < 1) return Fail(kBadSize);
    if (std::uint64_t{4} * static_cast<std::uint64_t>(nx) * static_cast<std::uint64_t>(ny) > in.Remaining())
        return Fail(kShortFile);

    GridReadResult res;
    res.grid = current;
    GridStore& g = res.grid;
    const int max = g.maxtablesize();
    const int n = std::min<int>(nx, max), m = std::min<int>(ny, max);
    res.cut = nx > max || ny > max;
    SetCounts(g, n, m, decimals);
    g.x1 = RoundedText(xlo, decimals);
    g.x2 = RoundedText(xhi, decimals);
    if (Num(g.x2) < Num(g.x1)) std::swap(g.x1, g.x2);
    if (nx > n) g.x2 = RoundedText(Num(g.x1) + (Num(g.x2) - Num(g.x1)) * (n - 1) / (nx - 1), 10);
    g.y2 = RoundedText(ylo, decimals);
    g.y1 = RoundedText(yhi, decimals);
    if (Num(g.y1) < Num(g.y2)) std::swap(g.y1, g.y2);
    if (ny > m) g.y1 = RoundedText(Num(g.y2) + (Num(g.y1) - Num(g.y2)) * (m - 1) / (ny - 1), 10);
    for (int k = 1; k <= ny; ++k) {
        const int r = KeptRow(k, m);
        for (int c = 1; c <= nx; ++c) {
            float v = 0;
            if (!in.ReadFloat32(v)) return Fail(kShortFile);
            if (r != 0 && c <= n) g.setCell(r, c, SurferCell(v, decimals));
        }
    }
    res.ok = true;
    return res;
}

// ---- Surfer 7 binary grid ----
GridReadResult ReadSurfer7(std::string_view bytes, const GridStore& current, int decimals) {
    text::ByteReader in(bytes);
    // Walk the sections up to "GRID"; a length beyond the file ends the walk (no endless loop on a
    // file without a GRID section).
    for (;;) {
        std::string_view tag;
        std::uint32_t len = 0;
        if (!in.Take(4, tag)) return Fail("v datoteki ni odseka GRID.");
        if (tag == "GRID") break;
        if (!in.ReadUInt32(len) || !in.Skip(len)) return Fail("v datoteki ni odseka GRID.");
    }
    std::uint32_t sectionLength = 0;
    std::int32_t nRow = 0, nCol = 0;
    double xLL, yLL, xSize, ySize, zMin, zMax, rotation, blank;
    if (!in.ReadUInt32(sectionLength) || !in.ReadInt32(nRow) || !in.ReadInt32(nCol) || !in.ReadFloat64(xLL) ||
        !in.ReadFloat64(yLL) || !in.ReadFloat64(xSize) || !in.ReadFloat64(ySize) || !in.ReadFloat64(zMin) ||
        !in.ReadFloat64(zMax) || !in.ReadFloat64(rotation) || !in.ReadFloat64(blank) || !in.Skip(8))
        return Fail(kBadHeader);
    if (nRow < 1 || nCol < 1) return Fail(kBadSize);
    if (std::uint64_t{8} * static_cast<std::uint64_t>(nRow) * static_cast<std::uint64_t>(nCol) > in.Remaining())
        return Fail(kShortFile);

    GridReadResult res;
    res.grid = current;
    GridStore& g = res.grid;
    const int max = g.maxtablesize();
    const int m = std::min<std::int32_t>(nRow, max), n = std::min<std::int32_t>(nCol, max);
    res.cut = nRow > max || nCol > max;
    g.SetRowCount(m, decimals);
    g.SetColumnCount(n, decimals);
    g.x1 = RoundedText(xLL, decimals);
    g.y2 = RoundedText(yLL, decimals);
    g.x2 = RoundedText(Num(g.x1) + xSize * (g.cols() - 1), decimals);
    g.y1 = RoundedText(Num(g.y2) + ySize * (g.rows() - 1), decimals);
    for (std::int32_t k = 1; k <= nRow; ++k) {
        const int r = KeptRow(k, m);
        for (std::int32_t c = 1; c <= nCol; ++c) {
            double v = 0;
            if (!in.ReadFloat64(v)) return Fail(kShortFile);
            if (r != 0 && c <= n) g.setCell(r, c, v == blank ? std::string() : SurferCell(v, decimals));
        }
    }
    res.ok = true;
    return res;
}

// ---- XYZ list ----
struct XyzPoint {
    double x, y;
    std::string z;
};

// The fields of an XYZ line, each filed as a typed number is (`filed`; a no-data word as the empty
// height), and the height's field as the line writes it (`rawZ`). The line is split by the format's
// own rule first, and only where that gives no point by the rules spreadsheets and GIS programs
// write rows by, so that no comma between two numbers is ever read as a decimal comma:
// 1. The format's preparation: tabs and ";" are blanks and, in a line that holds a ".", every ","
//    separates too ("405000.500, 123500.000, 195.500", "1.5,2.5,3.5", "405000.5,\t123500,\t195.5,");
//    a line without a "." keeps the commas between digits in its fields ("405000,5 123500,5 195,5"
//    holds decimal commas), while a comma next to a blank separates there as well.
// 2. At its tabs and ";", as spreadsheets write a row, a blank or "," inside a field belonging to its
//    number ("405 000;123 500;195,5", "405.000,5;123.500,5;195,5"); a line with double quotes at the
//    one of tab, ";" and "," that stands outside them, each quoted field without its quotes
//    (`"405.000,500","123.500,000","195,500"`).
// 3. At its blanks, tabs and ";" alone: numbers printed with digit groups ("405.000,5 123.500,5
//    195,5") and decimal commas beside decimal points ("405000,5 ;123500.25 ;195,5").
// 4. Whole numbers between two commas, as GIS programs write them ("1,2,3").
// The first split that gives three numbers (the height may be a no-data word) is the point; else the
// first that gives three fields of which the first two are numbers, whose height is then no number.
enum class XyzSplit { kNone, kPoint, kNoHeight };
// A line of three plain numbers between blanks (most lines of the largest lists), told without a
// copy: what the split at blanks below gives it, each field filed as it stands.
bool PlainXyzLine(std::string_view line, std::string (&filed)[3], std::string& rawZ) {
    std::string_view f[3];
    int n = 0;
    for (std::size_t i = 0; i < line.size();) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i == line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (n == 3) return false;
        f[n++] = line.substr(start, i - start);
    }
    if (n != 3) return false;
    for (const std::string_view t : f)
        if (!TypedNumberFiledAsItStands(t) || t.find(';') != std::string_view::npos || !IsNumber(t)) return false;
    for (int k = 0; k < 3; ++k) filed[k].assign(f[k]);
    rawZ.assign(f[2]);
    return true;
}

XyzSplit XyzFields(std::string_view line, bool utf8, std::string (&filed)[3], std::string& rawZ) {
    if (PlainXyzLine(line, filed, rawZ)) return XyzSplit::kPoint;
    XyzSplit found = XyzSplit::kNone;
    std::string fl[3];
    const auto take = [&](const auto& fields) {
        if (fields.size() != 3) return false;
        for (int k = 0; k < 3; ++k) fl[k] = Filed(fields[static_cast<std::size_t>(k)], utf8);
        if (!IsNumber(fl[0]) || !IsNumber(fl[1])) return false;
        const bool none = IsNoDataWord(fl[2]);
        if (none) fl[2].clear();
        const bool point = none || IsNumber(fl[2]);
        if (point || found == XyzSplit::kNone) {
            for (int k = 0; k < 3; ++k) filed[k] = std::move(fl[k]);
            rawZ.assign(fields[2]);
            found = point ? XyzSplit::kPoint : XyzSplit::kNoHeight;
        }
        return point;
    };
    // The fields of a split that are not empty (blanks around a separator give none).
    const auto notEmpty = [&](const auto& parts) {
        std::vector<std::string_view> f;
        for (const auto& part : parts)
            if (!text::TrimBlanks(FieldText(part, utf8)).empty()) f.emplace_back(part);
        return f;
    };
    const bool point = line.find('.') != std::string_view::npos;
    // 1. The format's own preparation. A comma next to a blank, a tab or a line's end stands between
    // two fields in any line (a decimal comma stands between digits): "405000,5, 123500,5, 195,5" and
    // "405000 ,123500 ,195" part there too.
    {
        const auto blank = [&](std::size_t i) {
            return i >= line.size() || line[i] == ' ' || line[i] == '\t' || line[i] == ';';
        };
        std::string work(line);
        for (std::size_t i = 0; i < work.size(); ++i)
            if (work[i] == ';' || (work[i] == ',' && (point || i == 0 || blank(i - 1) || blank(i + 1)))) work[i] = ' ';
        if (take(BlankFields(work))) return XyzSplit::kPoint;
    }
    // 2. As spreadsheets write a row.
    if (line.find('"') != std::string_view::npos) {
        const char sep = text::SeparatorOutsideQuotes(line, "\t;,");
        if (take(notEmpty(text::SplitQuotedFields(line, sep == '\0' ? ' ' : sep)))) return XyzSplit::kPoint;
    } else if (line.find_first_of(";\t") != std::string_view::npos) {
        std::vector<std::string_view> parts;
        for (std::size_t at = 0;;) {
            const std::size_t next = line.find_first_of(";\t", at);
            parts.push_back(line.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
            if (next == std::string_view::npos) break;
            at = next + 1;
        }
        if (take(notEmpty(parts))) return XyzSplit::kPoint;
    }
    // 3. At blanks, tabs and ";" alone, every comma inside a field.
    std::string work(line);
    std::replace(work.begin(), work.end(), ';', ' ');
    if (line.find(',') != std::string_view::npos && take(BlankFields(work))) return XyzSplit::kPoint;
    // 4. "1,2,3".
    const std::vector<std::string_view> whole = BlankFields(work);
    if (!point && whole.size() == 1 && std::count(line.begin(), line.end(), ',') == 2) {
        std::vector<std::string_view> parts;
        std::string_view s = whole[0];
        for (std::size_t at; (at = s.find(',')) != std::string_view::npos; s.remove_prefix(at + 1))
            parts.push_back(s.substr(0, at));
        parts.push_back(s);
        take(parts);
    }
    return found;
}

// The point of an XYZ line, its fields filed in `f`.
XyzLine XyzPointOf(std::string_view line, bool utf8, std::string (&f)[3], std::string& rawZ, double& x,
                   double& y) {
    const XyzSplit split = XyzFields(line, utf8, f, rawZ);
    if (split == XyzSplit::kNone) return XyzLine::kNoPoint; // a header ("X Y Z") or any other line
    if (split == XyzSplit::kNoHeight) return XyzLine::kNoNumber;
    x = Num(f[0]);
    y = Num(f[1]);
    return std::isfinite(x) && std::isfinite(y) && Held(f[2]) ? XyzLine::kPoint : XyzLine::kTooLarge;
}

GridReadResult ReadXyz(std::string_view bytes, const GridStore& current, bool utf8) {
    std::vector<XyzPoint> points;
    std::unordered_set<std::string> xs, ys;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    std::string f[3], rawZ;
    std::size_t lineNo = 0;
    for (std::string_view line : SplitAnyLines(bytes)) {
        ++lineNo;
        double x = 0, y = 0;
        const XyzLine kind = XyzPointOf(line, utf8, f, rawZ, x, y);
        if (kind == XyzLine::kNoPoint) continue;
        if (kind == XyzLine::kNoNumber) return Fail(NoNumber(lineNo, rawZ, utf8));
        if (kind == XyzLine::kTooLarge) return Fail(kGridNumberTooLarge);
        if (points.empty()) xmin = xmax = x, ymin = ymax = y;
        xmin = std::min(xmin, x), xmax = std::max(xmax, x);
        ymin = std::min(ymin, y), ymax = std::max(ymax, y);
        xs.emplace(f[0]);
        ys.emplace(f[1]);
        // The height's text as filed: the number the file writes, in the program's spelling.
        points.push_back({x, y, std::move(f[2])});
    }
    if (points.empty()) return Fail("v datoteki ni nobene točke x y z.");

    GridReadResult res;
    res.grid = current;
    GridStore& g = res.grid;
    const int max = g.maxtablesize();
    const int kx = static_cast<int>(std::min<std::size_t>(xs.size(), static_cast<std::size_t>(max)));
    const int ky = static_cast<int>(std::min<std::size_t>(ys.size(), static_cast<std::size_t>(max)));
    g.ResizeTable(ky, kx);
    for (int r = 1; r <= ky; ++r)
        for (int c = 1; c <= kx; ++c) g.setCell(r, c, {});
    g.x1 = PlainNumber(xmin);
    g.x2 = PlainNumber(xmax);
    g.y1 = PlainNumber(ymax);
    g.y2 = PlainNumber(ymin);
    for (XyzPoint& p : points) {
        const int c = XyzSlot(p.x, xmin, xmax, kx);
        const int j = XyzSlot(p.y, ymin, ymax, ky);
        g.setCell(ky + 1 - j, c, std::move(p.z));
    }
    res.ok = true;
    return res;
}

// ---- Delimited table ----
GridReadResult ReadDelimited(std::string_view bytes, const GridStore& current, int decimals, bool utf8) {
    GridReadResult res;
    res.grid = current;
    GridStore& g = res.grid;
    const int max = g.maxtablesize();
    std::vector<std::vector<std::string>> rows;
    std::size_t width = 0;
    std::size_t lineNo = 0;
    for (std::string_view line : SplitAnyLines(bytes)) {
        ++lineNo;
        if (static_cast<int>(rows.size()) >= max) {
            res.cut = true;
            continue;
        }
        std::vector<std::string> fields;
        std::size_t bad = std::string_view::npos;
        if (!DelimitedGridLine(line, decimals, static_cast<std::size_t>(max), fields, &bad, utf8)) {
            if (bad == std::string_view::npos) return Fail(kGridNumberTooLarge);
            return Fail(NoNumber(lineNo, DelimitedFields(line)[bad], utf8));
        }
        width = std::max(width, fields.size());
        rows.push_back(std::move(fields));
    }
    if (rows.empty()) return Fail("datoteka je prazna.");
    const int m = static_cast<int>(rows.size()), n = static_cast<int>(width);
    g.ResizeTable(std::max(m, 2), std::max(n, 2));
    for (int r = 1; r <= g.rows(); ++r)
        for (int c = 1; c <= g.cols(); ++c) {
            const bool has = r <= m && static_cast<std::size_t>(c) <= rows[static_cast<std::size_t>(r - 1)].size();
            g.setCell(r, c, has ? std::move(rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)])
                                : std::string());
        }
    // The table's own index space.
    g.x1 = "0";
    g.x2 = text::IntText(n - 1);
    g.y1 = text::IntText(m - 1);
    g.y2 = "0";
    g.dimx = "1";
    g.dimy = "1";
    res.ok = true;
    return res;
}

} // namespace

bool DelimitedGridLine(std::string_view line, int decimals, std::size_t maxFields,
                       std::vector<std::string>& nodes, std::size_t* noNumber, bool utf8) {
    nodes = DelimitedFields(line);
    if (nodes.size() > maxFields) nodes.resize(maxFields);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        std::string& t = nodes[k];
        t = Filed(t, utf8);
        // An empty field is a height of 0, as it always was; "00" a node without one, and so is a
        // no-data word.
        if (t.empty()) t = "0";
        if (IsNoDataWord(t)) {
            t.clear();
            continue;
        }
        if (!IsNumber(t)) {
            if (noNumber) *noNumber = k;
            return false;
        }
        if (!Held(t)) return false;
        t = t == kGridEmptyNode ? std::string() : RoundedText(Num(t), decimals);
    }
    return true;
}

bool SurferTextGridRow(std::string_view row, int decimals, std::size_t maxFields,
                       std::vector<std::string>& nodes, std::size_t* noNumber, bool utf8) {
    nodes.clear();
    const std::vector<std::string_view> f = BlankFields(row);
    for (std::size_t c = 0; c < f.size() && c < maxFields; ++c) {
        const std::string t = Filed(f[c], utf8);
        if (IsNoDataWord(t)) {
            nodes.emplace_back();
            continue;
        }
        if (!IsNumber(t)) {
            if (noNumber) *noNumber = c;
            return false;
        }
        // A node too large to be held is no Surfer blank (1.70141E+38 is): the file is refused.
        const double v = Num(t);
        if (!std::isfinite(v)) return false;
        nodes.push_back(t == kGridEmptyNode ? std::string() : SurferCell(v, decimals));
    }
    return true;
}

int XyzSlot(double v, double lo, double hi, int k) {
    if (!(hi > lo) || k < 2) return 1;
    // Taken on halves, the same quotient, so that no difference overflows where the points span the
    // whole range of numbers; a small tolerance, so that 2.9999999 counts as 3.
    const double i = std::floor((v / 2 - lo / 2) * (k - 1) / (hi / 2 - lo / 2) + 1e-9);
    if (!(i >= 0)) return 1;
    return static_cast<int>(std::min(i, static_cast<double>(k - 1))) + 1;
}

XyzLine ReadXyzLine(std::string_view line, double& x, double& y, std::string& z) {
    std::string f[3], rawZ;
    const XyzLine kind = XyzPointOf(line, true, f, rawZ, x, y);
    if (kind == XyzLine::kPoint) z = std::move(f[2]);
    return kind;
}

void FinishGridRead(GridStore& g) {
    g.ResizeTable(std::max(g.rows(), 2), std::max(g.cols(), 2));
    if (!g.x1.empty() && !g.x2.empty())
        g.dimx = RoundedText(std::fabs(Num(g.x2) - Num(g.x1)) / (g.cols() - 1), 10);
    if (!g.y1.empty() && !g.y2.empty())
        g.dimy = RoundedText(std::fabs(Num(g.y1) - Num(g.y2)) / (g.rows() - 1), 10);
}

GridReadResult ReadGridBytes(std::string_view bytes, int entry, const GridStore& current, int decimals) {
    GridReadResult res;
    // A text file's letters beyond ASCII are UTF-8 or the program's code page, told once for the file;
    // a UTF-8 byte-order mark (as a spreadsheet writes one) is no part of its first line.
    const OutsideText textFile = ClassifyOutsideText(bytes);
    const std::string_view body = textFile.bytes;
    const bool utf8 = textFile.utf8;
    if (entry == kGridEntryXyz) {
        res = ReadXyz(body, current, utf8);
    } else if (entry == kGridEntryDelimited) {
        res = ReadDelimited(body, current, decimals, utf8);
    } else {
        std::string key(body.substr(0, 4));
        std::string lower = key;
        for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
        if (lower == "ncol")
            res = ReadEsri(body, current, decimals, utf8);
        else if (key == "DSAA")
            res = ReadSurferText(body, current, decimals, utf8);
        else if (key == "DSBB")
            res = ReadSurfer6(bytes, current, decimals);
        else if (key == "DSRB")
            res = ReadSurfer7(bytes, current, decimals);
        else
            res = Fail("datoteka ni mreža ESRI ASCII ali Surfer.");
    }
    if (res.ok) FinishGridRead(res.grid);
    // Every number the grid now holds, the extent computed from the file's corner and cell sizes too
    // (a size of 1e308 puts the far edge beyond every number), can be held, or the file is refused.
    if (res.ok && !res.grid.AllHeld()) return Fail(kGridNumberTooLarge);
    return res;
}

std::string GridSizeMessage(int max) {
    const std::string n = text::IntText(max);
    return "Mreža presega " + n + " x " + n + " polj! Uvožena bo le deloma";
}

} // namespace vl::layers
