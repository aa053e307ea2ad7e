#include "layers/grid_writer.h"

#include <algorithm>

#include "core/text/number.h"

namespace vl::layers {

namespace {

std::string WithoutBlanks(const std::string& s) {
    std::string out = s;
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

// A text as a number field: as typed when it is a number, else the number it reads as.
std::string NumberField(const std::string& s) {
    const std::string t = WithoutBlanks(s);
    return text::IsNumber(t) ? t : text::PlainNumber(GridStore::Value(t));
}

// A node: "" for an empty node, else its number field.
std::string NodeField(const std::string& s) {
    const std::string t = WithoutBlanks(s);
    return t.empty() ? t : NumberField(t);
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
        const std::string blank = text::PlainNumber(kSurferBlank);
        for (int r = m; r >= 1; --r) {
            for (int c = 1; c <= n; ++c) {
                if (c > 1) out += ' ';
                const std::string v = NodeField(g.cell(r, c));
                out += v.empty() ? blank : v;
            }
            out += "\r\n";
        }
        return out;
    }
    if (entry == 2) {
        const double x1 = GridStore::Value(g.x1), x2 = GridStore::Value(g.x2);
        const double y1 = GridStore::Value(g.y1), y2 = GridStore::Value(g.y2);
        for (int c = 1; c <= n; ++c)
            for (int r = m; r >= 1; --r) {
                const std::string v = NodeField(g.cell(r, c));
                if (v.empty()) continue;
                const double x = x1 + ((c - 1) * (x2 - x1)) / (n - 1);
                const double y = y2 + (1 - static_cast<double>(r - 1) / (m - 1)) * (y1 - y2);
                out += text::PlainNumber(x) + " " + text::PlainNumber(y) + " " + v + "\r\n";
            }
        return out;
    }
    const char sep = entry == 3 ? '\t' : entry == 4 ? ';' : entry == 5 ? ',' : ' ';
    for (int r = 1; r <= m; ++r) {
        for (int c = 1; c <= n; ++c) {
            if (c > 1) out += sep;
            const std::string v = NodeField(g.cell(r, c));
            out += v.empty() ? "00" : v;
        }
        out += "\r\n";
    }
    return out;
}

} // namespace vl::layers
