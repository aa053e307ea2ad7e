#include "layers/grid_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/text/number.h"
#include "layers/grid_readers.h"

namespace vl::layers {

namespace {

std::string WithoutBlanks(const std::string& s) {
    std::string out = s;
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

// A text as a number field: as typed when it is a number the readers take as that number, else the
// number it reads as.
std::string NumberField(const std::string& s) {
    const std::string t = WithoutBlanks(s);
    return text::IsNumber(t) && t != kGridEmptyNode ? t : text::PlainNumber(GridStore::Value(t));
}

// A node: "" for an empty node, else its number field.
std::string NodeField(const std::string& s) {
    const std::string t = WithoutBlanks(s);
    return t.empty() ? t : NumberField(t);
}

// The table's separator for save entries 3..6.
char TableSeparator(int entry) {
    return entry == 3 ? '\t' : entry == 4 ? ';' : entry == 5 ? ',' : ' ';
}

// Row r of a delimited table (entries 3..6), without its line end.
std::string TableLine(const GridStore& g, int r, char sep) {
    std::string out;
    for (int c = 1; c <= g.cols(); ++c) {
        if (c > 1) out += sep;
        const std::string v = NodeField(g.cell(r, c));
        out += v.empty() ? kGridEmptyNode : v;
    }
    return out;
}

// Row r of a Surfer text grid, without its line end: empty nodes carry Surfer's blank value.
std::string SurferLine(const GridStore& g, int r) {
    const std::string blank = text::PlainNumber(kSurferBlank);
    std::string out;
    for (int c = 1; c <= g.cols(); ++c) {
        if (c > 1) out += ' ';
        const std::string v = NodeField(g.cell(r, c));
        out += v.empty() ? blank : v;
    }
    return out;
}

// The texts of an XYZ list's positions along one axis: k positions spread evenly from `lo` (slot 1)
// to `hi` (slot k), each in the 15 digits of the plain form. Where those digits put a position a
// hair short of its slot by the reader's rule, the neighbouring 15-digit value towards the slot is
// taken when the reader places that one in it.
std::vector<std::string> AxisTexts(double lo, double hi, int k) {
    std::vector<std::string> t(static_cast<std::size_t>(k));
    for (int j = 1; j <= k; ++j)
        t[static_cast<std::size_t>(j - 1)] =
            text::PlainNumber(j == 1   ? lo
                              : j == k ? hi
                                       : lo + ((j - 1) * (hi - lo)) / (k - 1));
    const double a = GridStore::Value(t.front()), b = GridStore::Value(t.back());
    if (!(a < b) || !std::isfinite(b - a)) return t;
    for (int j = 2; j < k; ++j) {
        std::string& tj = t[static_cast<std::size_t>(j - 1)];
        const double v = GridStore::Value(tj);
        const int slot = XyzSlot(v, a, b, k);
        if (slot == j || v == 0) continue;
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 14);
        const std::string next = text::PlainNumber(slot < j ? v + unit : v - unit);
        if (XyzSlot(GridStore::Value(next), a, b, k) == j) tj = next;
    }
    return t;
}

// The frame of an XYZ list: the texts of each column's x and each row's y (row 1 the northern, at y1).
struct XyzFrame {
    explicit XyzFrame(const GridStore& g)
        : xs(AxisTexts(GridStore::Value(g.x1), GridStore::Value(g.x2), g.cols())),
          ys(AxisTexts(GridStore::Value(g.y2), GridStore::Value(g.y1), g.rows())) {}
    const std::string& X(int c) const { return xs[static_cast<std::size_t>(c - 1)]; }
    const std::string& Y(int r) const { return ys[ys.size() - static_cast<std::size_t>(r)]; }
    // Node (r, c)'s line (its node field `v` not empty), without its line end.
    std::string Line(int r, int c, const std::string& v) const { return X(c) + " " + Y(r) + " " + v; }
    std::vector<std::string> xs, ys;
};

// Whether a node read back (`read`) is node `node` of the window: no height where it has none; where
// it has one, the text the reader makes of its number, and one the program holds.
bool SameNode(const std::string& node, const std::string& read, int decimals) {
    if (NodeField(node).empty()) return read.empty();
    return !read.empty() && GridStore::Held(read) && read == RoundedText(GridStore::Value(node), decimals);
}

// Node (r, c) as the file of `entry` gives it back, compared with the window's: an XYZ list keeps
// the height's text as written.
bool SameNodeIn(int entry, const std::string& node, const std::string& read, int decimals) {
    return entry == 2 ? read == NodeField(node) : SameNode(node, read, decimals);
}

// The first node, row by row, that the reader's own rule for the form's lines refuses (a number too
// large to be held) or reads otherwise than the node, each read alone: as no height where it has one
// (a Surfer grid takes every value from 1.7E38 on for its blank), as a height where it has none, or
// as a text the program cannot hold (1.7976931348623157E308 rounded to 15 digits is too large).
GridSaveRefusal FirstNodeReadOtherwise(const GridStore& g, int entry, int decimals) {
    using Why = GridSaveRefusal::Why;
    const int n = g.cols();
    std::vector<std::string> nodes;
    for (int r = 1; r <= g.rows(); ++r) {
        if (entry == 2) {
            // Each node with a height is a line of its own, its place apart; one without is left out.
            for (int c = 1; c <= n; ++c) {
                const std::string v = NodeField(g.cell(r, c));
                if (v.empty()) continue;
                double x = 0, y = 0;
                std::string z;
                if (ReadXyzLine("0 0 " + v, x, y, z) != XyzLine::kPoint || z != v) return {Why::kNode, r, c};
            }
            continue;
        }
        const bool read =
            entry == 1 ? SurferTextGridRow(SurferLine(g, r), decimals, static_cast<std::size_t>(n), nodes)
                       : DelimitedGridLine(TableLine(g, r, TableSeparator(entry)), decimals,
                                           static_cast<std::size_t>(n), nodes);
        for (int c = 1; c <= n; ++c) {
            const auto k = static_cast<std::size_t>(c - 1);
            // A line the reader refuses names its first node that it refuses alone.
            if (!read) {
                if (!GridStore::Held(NodeField(g.cell(r, c)))) return {Why::kNode, r, c};
                continue;
            }
            if (k >= nodes.size() || !SameNode(g.cell(r, c), nodes[k], decimals)) return {Why::kNode, r, c};
        }
        if (!read) return {Why::kNode, r, 1};
    }
    return {};
}

// The extent as the file of `entry` writes it: x1, x2, y1, y2.
struct WrittenExtent {
    double x1, x2, y1, y2;
};
WrittenExtent ExtentOf(const GridStore& g, int entry) {
    if (entry == 2) {
        const XyzFrame frame(g);
        return {GridStore::Value(frame.X(1)), GridStore::Value(frame.X(g.cols())),
                GridStore::Value(frame.Y(1)), GridStore::Value(frame.Y(g.rows()))};
    }
    return {GridStore::Value(NumberField(g.x1)), GridStore::Value(NumberField(g.x2)),
            GridStore::Value(NumberField(g.y1)), GridStore::Value(NumberField(g.y2))};
}

bool RowHasHeight(const GridStore& g, int r) {
    for (int c = 1; c <= g.cols(); ++c)
        if (!NodeField(g.cell(r, c)).empty()) return true;
    return false;
}

bool ColumnHasHeight(const GridStore& g, int c) {
    for (int r = 1; r <= g.rows(); ++r)
        if (!NodeField(g.cell(r, c)).empty()) return true;
    return false;
}

} // namespace

std::string WriteGridText(const GridStore& g, int entry) {
    const int m = g.rows(), n = g.cols();
    std::string out;
    if (entry == 1) {
        // The height range covers the nodes that have a height: an empty node is no 0 m.
        double zmin = 999999999, zmax = -999999999;
        for (int r = 1; r <= m; ++r)
            for (int c = 1; c <= n; ++c) {
                const std::string f = NodeField(g.cell(r, c));
                if (f.empty()) continue;
                const double v = GridStore::Value(f);
                zmin = std::min(zmin, v);
                zmax = std::max(zmax, v);
            }
        if (zmin == 999999999) zmin = 0;
        if (zmax == -999999999) zmax = 0;
        out += "DSAA\r\n" + text::IntText(n) + " " + text::IntText(m) + "\r\n";
        out += NumberField(g.x1) + " " + NumberField(g.x2) + "\r\n";
        out += NumberField(g.y2) + " " + NumberField(g.y1) + "\r\n";
        out += text::PlainNumber(zmin) + " " + text::PlainNumber(zmax) + "\r\n";
        // Empty nodes carry Surfer's blank value, which Surfer, GDAL and our reader take as no height.
        for (int r = m; r >= 1; --r) out += SurferLine(g, r) + "\r\n";
        return out;
    }
    if (entry == 2) {
        const XyzFrame frame(g);
        for (int c = 1; c <= n; ++c)
            for (int r = m; r >= 1; --r) {
                const std::string v = NodeField(g.cell(r, c));
                if (!v.empty()) out += frame.Line(r, c, v) + "\r\n";
            }
        return out;
    }
    for (int r = 1; r <= m; ++r) out += TableLine(g, r, TableSeparator(entry)) + "\r\n";
    return out;
}

int GridOpenEntryOf(int entry) {
    return entry == 1 ? kGridEntrySurfer : entry == 2 ? kGridEntryXyz : kGridEntryDelimited;
}

GridSaveRefusal CheckGridSave(const GridStore& g, int entry, int decimals) {
    using Why = GridSaveRefusal::Why;
    if (const GridSaveRefusal node = FirstNodeReadOtherwise(g, entry, decimals)) return node;
    // The whole file as the reader of its form opens it in this window (its maximum kept): the
    // counts, the extent and the node placement are the reader's own.
    GridStore fresh;
    fresh.SetMaxTableSize(text::IntText(g.maxtablesize()), decimals);
    const GridReadResult back =
        ReadGridBytes(WriteGridText(g, entry), GridOpenEntryOf(entry), fresh, decimals);
    const bool table = entry != 1 && entry != 2; // a table's reader gives it the extent of its indexes
    const WrittenExtent written = ExtentOf(g, entry);
    const int m = g.rows(), n = g.cols();
    bool same = back.ok && back.grid.rows() == m && back.grid.cols() == n;
    if (same && !table) {
        const WrittenExtent read{GridStore::Value(back.grid.x1), GridStore::Value(back.grid.x2),
                                 GridStore::Value(back.grid.y1), GridStore::Value(back.grid.y2)};
        same =
            read.x1 == written.x1 && read.x2 == written.x2 && read.y1 == written.y1 && read.y2 == written.y2;
    }
    GridSaveRefusal moved;
    for (int r = 1; r <= m && !moved; ++r)
        for (int c = 1; c <= n && !moved; ++c)
            if (!back.ok || !SameNodeIn(entry, g.cell(r, c), back.grid.cell(r, c), decimals))
                moved = {Why::kPlace, r, c};
    if (same && !moved) return {};

    // Why, as the user can mend it: first the extent, then what an XYZ list cannot carry.
    if (!table) {
        if (entry == 2 && written.x1 == written.x2) return {Why::kFlatX};
        if (entry == 2 && written.y1 == written.y2) return {Why::kFlatY};
        if (written.x1 > written.x2) return {Why::kReversedX};
        if (written.y2 > written.y1) return {Why::kReversedY};
    }
    if (entry == 2) {
        for (int r = 1; r <= m; ++r)
            if (!RowHasHeight(g, r)) return {Why::kEmptyRow, r};
        for (int c = 1; c <= n; ++c)
            if (!ColumnHasHeight(g, c)) return {Why::kEmptyColumn, 0, c};
    }
    if (!back.ok) return {Why::kExtent};
    return moved ? moved : GridSaveRefusal{Why::kPlace, 1, 1};
}

std::string GridSaveRefusalText(const std::string& path, const GridSaveRefusal& refusal) {
    using Why = GridSaveRefusal::Why;
    const std::string row = text::IntText(refusal.row), col = text::IntText(refusal.col);
    std::string why;
    switch (refusal.why) {
    case Why::kNone:
        return {};
    case Why::kNode:
        why = "Vozlišča v vrstici " + row + ", stolpcu " + col +
              " ni mogoče zapisati tako, da bi se prebralo enako.";
        break;
    case Why::kPlace:
        why = "Vozlišča v vrstici " + row + ", stolpcu " + col +
              " ni mogoče zapisati tako, da bi se prebralo na svojem mestu.";
        break;
    case Why::kFlatX:
        why = "Robova x1 in x2 sta enaka, zato bi seznam XYZ vse stolpce zapisal na isto mesto. "
              "Vpišite obseg mreže.";
        break;
    case Why::kFlatY:
        why = "Robova y1 in y2 sta enaka, zato bi seznam XYZ vse vrstice zapisal na isto mesto. "
              "Vpišite obseg mreže.";
        break;
    case Why::kReversedX:
        why = "Rob x1 leži vzhodno od x2, ta oblika datoteke pa zapiše stolpce od zahoda proti vzhodu, "
              "zato bi se prebrali v obratnem redu.";
        break;
    case Why::kReversedY:
        why = "Rob y2 leži severno od y1, ta oblika datoteke pa zapiše vrstice od juga proti severu, "
              "zato bi se prebrale v obratnem redu.";
        break;
    case Why::kEmptyColumn:
        why = "V stolpcu " + col +
              " ni nobene višine: seznam XYZ zapiše le vozlišča z višino, zato bi se stolpec izgubil.";
        break;
    case Why::kEmptyRow:
        why = "V vrstici " + row +
              " ni nobene višine: seznam XYZ zapiše le vozlišča z višino, zato bi se vrstica izgubila.";
        break;
    case Why::kExtent:
        why = "Obseg mreže je tako velik, da ga ta oblika datoteke ne more zapisati tako, da bi se prebral "
              "enako.";
        break;
    }
    return "Datoteke " + path + " ni mogoče shraniti. " + why;
}

} // namespace vl::layers
