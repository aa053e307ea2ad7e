#include "layers/grid_writer.h"

#include <algorithm>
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

// The frame of an XYZ list: the extent and counts that place each node.
struct XyzFrame {
    explicit XyzFrame(const GridStore& g)
        : m(g.rows()), n(g.cols()), x1(GridStore::Value(g.x1)), x2(GridStore::Value(g.x2)),
          y1(GridStore::Value(g.y1)), y2(GridStore::Value(g.y2)) {}
    // Node (r, c)'s line (its node field `v` not empty), without its line end.
    std::string Line(int r, int c, const std::string& v) const {
        const double x = x1 + ((c - 1) * (x2 - x1)) / (n - 1);
        const double y = y2 + (1 - static_cast<double>(r - 1) / (m - 1)) * (y1 - y2);
        return text::PlainNumber(x) + " " + text::PlainNumber(y) + " " + v;
    }
    int m, n;
    double x1, x2, y1, y2;
};

// Whether a node read back (`read`) is node `node` of the window: no height where it has none; where
// it has one, the text the reader makes of its number, and one the program holds.
bool SameNode(const std::string& node, const std::string& read, int decimals) {
    if (NodeField(node).empty()) return read.empty();
    return !read.empty() && GridStore::Held(read) && read == RoundedText(GridStore::Value(node), decimals);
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

GridNodeRef FirstNodeNotReadBack(const GridStore& g, int entry, int decimals) {
    const int n = g.cols();
    const XyzFrame frame(g);
    std::vector<std::string> nodes;
    for (int r = 1; r <= g.rows(); ++r) {
        if (entry == 2) {
            // Each node with a height is a line of its own; one without is left out, as it reads back.
            for (int c = 1; c <= n; ++c) {
                const std::string v = NodeField(g.cell(r, c));
                if (v.empty()) continue;
                double x = 0, y = 0;
                std::string z;
                if (ReadXyzLine(frame.Line(r, c, v), x, y, z) != XyzLine::kPoint || z != v) return {r, c};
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
                if (!GridStore::Held(NodeField(g.cell(r, c)))) return {r, c};
                continue;
            }
            if (k >= nodes.size() || !SameNode(g.cell(r, c), nodes[k], decimals)) return {r, c};
        }
        if (!read) return {r, 1};
    }
    return {};
}

std::string GridNodeRefusalText(const std::string& path, GridNodeRef node) {
    return "Datoteke " + path + " ni mogoče shraniti. Vozlišča v vrstici " + text::IntText(node.row) +
           ", stolpcu " + text::IntText(node.col) + " ni mogoče zapisati tako, da bi se prebralo enako.";
}

} // namespace vl::layers
