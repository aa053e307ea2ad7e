/*
 * Prints a listing from top to bottom through one Cursor, whose y is the only position that the
 * header, the tables and the footer share. PrintListing runs the optional header block, then for a
 * coordinate listing the table of point coordinates, then the grid table and the footer. Text is
 * placed without moving down, so each step must end its own line, and page breaks happen only
 * where PageTest is called. The Fields numbers tell PrintGridTable which grid fields form each
 * column group.
 */
#include "views/output/listing.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "core/text/number.h"

namespace vl {

double ListingColumnWidth(std::string& box) {
    text::NumberReadOptions o;
    o.commaIsPoint = false;
    // A width too large to be held lies beyond the range too (read as 0 it would be the narrowest).
    const double w = text::NumericValue(box, o);
    // The bounds themselves pass unchanged, while 0.4 becomes 1 and 255.5 becomes 255. The box is
    // rewritten along with the result so that the two agree.
    if (w < 1) {
        box = "1";
        return 1;
    }
    if (w > 255) {
        box = "255";
        return 255;
    }
    return w;
}

std::string ListingTockiCaption(bool shotListing, const text::Letters& letters) {
    if (shotListing)
        return "To" + letters.letterch + "ka, tar" + letters.letterch + "a, dol" + letters.letterzh +
               "ina, smer, naklon";
    return "To" + letters.letterch + "ka, tar" + letters.letterch + "a, koordinate";
}

namespace {

constexpr double kLeft = 10, kCoordX = 40, kTop = 10;
// Distances from the page's lower end: a row or a table starts on a new page once y is within its
// room, and the footer is left out within its own.
constexpr double kRowRoom = 10, kTableRoom = 25, kFooterRoom = 20;

// The printer's current position: texts are placed in the line, ending the line moves down by the
// font's line height.
class Cursor {
  public:
    explicit Cursor(LinePrinter& p) : p_(p) {}
    void InLine(double x, std::string_view text) {
        if (!text.empty()) p_.Text(x, y, text);
    }
    // The step depends on the font set at this moment, so a font change must come after the line
    // end of the larger text.
    void EndLine() { y += p_.LineHeightMm(); }
    void PageTest(double room) {
        // On a 277 mm page with a room of 10, a row starting beyond 267 goes to the next page. The
        // test looks only at the start position and must come before the row's first text.
        if (y > p_.PageHeightMm() - room) {
            p_.NewPage();
            y = kTop;
        }
    }
    LinePrinter& p_;
    double y = 0;
};

// Strips blanks and tabs only, not line ends; a text of nothing else becomes empty.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Field numbers as the grid's text and heading callbacks expect them, in the order the columns are
// printed.
struct Fields {
    std::vector<int> tocki, ldgd, ldgd2;
    int note = 0;
};

void PrintHeader(const ListingHeader& h, const text::Letters& letters, Cursor& cur) {
    // The name is set in the larger bold font, and its two line ends are measured in that font
    // too.
    cur.p_.SetFont(12, true);
    cur.y = kTop;
    const std::string name = Trim(h.name);
    if (!name.empty()) {
        cur.InLine(kLeft, name);
        cur.EndLine();
        cur.EndLine();
    }
    // This font stays in force for everything printed after the header block.
    cur.p_.SetFont(8.25, false);
    // Comment lines up to the last non-empty one.
    std::vector<std::string> lines;
    // Splits at CR LF: "a", CR LF, "b" gives two lines, the second search starting at 3. An empty
    // comment gives one empty line, which is dropped again below.
    for (std::size_t at = 0;;) {
        const std::size_t nl = h.comment.find("\r\n", at);
        lines.push_back(h.comment.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
        if (nl == std::string::npos) break;
        at = nl + 2;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (!lines.empty()) {
        // Empty lines inside the comment still move down, since only the text is skipped.
        for (const std::string& l : lines) {
            cur.InLine(kLeft, l);
            cur.EndLine();
        }
        cur.EndLine();
    }
    if (Trim(h.fixt).empty() && Trim(h.fixx).empty() && Trim(h.fixz).empty() && Trim(h.fixy).empty()) return;
    // The line is not ended here, so the first coordinate stands beside the point's name and the
    // others below it.
    cur.InLine(kLeft, "Fiksna to" + letters.letterch + "ka: " + Trim(h.fixt));
    // The second caption, koy, goes with fixz and the third, koz, with fixy; the order of the
    // pairs is also the print order.
    const std::pair<const std::string*, const std::string*> coords[] = {
        {&h.fixx, &h.kox}, {&h.fixz, &h.koy}, {&h.fixy, &h.koz}};
    for (const auto& [box, caption] : coords) {
        const std::string t = Trim(*box);
        if (t.empty()) continue;
        // A box starting with "@" prints its caption alone. The text after a caption is the
        // untrimmed box.
        cur.InLine(kCoordX, t[0] == '@' ? *caption : *caption + *box);
        cur.EndLine();
    }
    cur.EndLine();
}

void PrintGridTable(const ListingOptions& o, double w, const ListingGrid& g, const Fields& f, Cursor& cur) {
    // The columns: the station group at x = 10 (its room stays empty when unchecked), every further
    // field one width on.
    std::vector<std::pair<double, int>> cols; // x, field
    double x = kLeft;
    bool firstPlaced = false;
    // Moves x on before every field but the first placed. With a width of 14, five fields stand at
    // 10, 24, 38, 52 and 66, and the next group starts at 80.
    auto group = [&](const std::vector<int>& fields, bool on) {
        if (!on) return;
        for (int k : fields) {
            if (firstPlaced) x += w;
            cols.emplace_back(x, k);
            firstPlaced = true;
        }
    };
    if (o.tocki) group(f.tocki, true);
    else firstPlaced = true; // an unchecked first group leaves its first column empty
    group(f.ldgd, o.ldgd);
    group(f.ldgd2, o.ldgd2);
    const bool noteColumn = o.opombe && !o.opbreak;
    if (noteColumn) group({f.note}, true);
    for (const auto& [cx, k] : cols) cur.InLine(cx, g.heading(k));
    cur.EndLine();
    // Without the note column, notes follow one width beyond the last printed column.
    const double noteX = noteColumn ? cols.back().first : (cols.empty() ? kLeft : cols.back().first + w);
    for (int r = 1; r <= g.rows; ++r) {
        // One test covers the row and a note on its own line, so the two stay on the same page.
        cur.PageTest(kRowRoom);
        for (const auto& [cx, k] : cols)
            if (k != f.note) cur.InLine(cx, g.text(r, k));
        // An empty note prints nothing and takes no extra line; the note field was left out of the
        // loop above because it needs its "; " prefix.
        if (o.opombe) {
            const std::string note = g.text(r, f.note);
            if (!note.empty()) {
                if (!o.opbreak) {
                    cur.InLine(noteX, "; " + note);
                } else {
                    cur.EndLine();
                    cur.InLine(kLeft, "     ; " + note);
                }
            }
        }
        cur.EndLine();
    }
}

} // namespace

std::vector<std::vector<CoordinateVariant>> CollectCoordinateVariants(const ListingGrid& connections,
                                                                     const ListingPoints& points) {
    // Every connection end by point name, in the order the connections are scanned: row by row,
    // the station's end before the target's.
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(connections.rows) * 2);
    for (int c = 1; c <= connections.rows; ++c) {
        names.push_back(connections.text(c, 1));
        names.push_back(connections.text(c, 2));
    }
    // The keys are views into names, which must therefore stay unchanged while the map is in use.
    std::unordered_map<std::string_view, std::vector<int>> ends; // value: 2(c-1) + (0 from, 1 to)
    ends.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) ends[names[i]].push_back(static_cast<int>(i));

    text::NumberReadOptions o;
    o.commaIsPoint = true;
    // Coordinates are compared as rounded texts, so with two decimals 100.001 and 100.004 count as
    // the same value.
    auto number = [&](int c, int j) {
        return text::PlainRoundedNumber(text::NumericValue(points.end(c, j), o), points.decimals);
    };
    std::vector<std::vector<CoordinateVariant>> out(static_cast<std::size_t>(std::max(0, points.rows)));
    for (int p = 1; p <= points.rows; ++p) {
        const std::string name = points.name(p);
        auto it = ends.find(name);
        // A point without connections keeps its empty list, so the result stays aligned with the
        // point rows.
        if (it == ends.end()) continue;
        std::vector<CoordinateVariant>& vs = out[static_cast<std::size_t>(p - 1)];
        for (int e : it->second) {
            // Undoes the index: 5 is connection 3, target end, whose coordinates begin at end
            // column 3.
            const int c = e / 2 + 1, j0 = (e % 2) * 3;
            CoordinateVariant v{number(c, j0), number(c, j0 + 1), number(c, j0 + 2), text::IntText(c)};
            bool found = false;
            // Variants keep the order of first appearance; a repeat only adds its connection
            // number, as in "2, 5".
            for (CoordinateVariant& have : vs)
                if (have.east == v.east && have.north == v.north && have.height == v.height) {
                    have.shots += ", " + v.shots;
                    found = true;
                    break;
                }
            if (!found) vs.push_back(std::move(v));
        }
    }
    return out;
}

void PrintListing(const ListingOptions& o, double w, const ListingHeader& header, const ListingGrid& grid,
                  const ListingPoints* points, const text::Letters& letters, LinePrinter& printer) {
    Cursor cur(printer);
    if (o.glava) PrintHeader(header, letters, cur);
    cur.EndLine();
    Fields f;
    if (!points) {
        // The two listings number their grid fields differently: notes are field 14 for shots and
        // 11 for coordinates.
        f = {{1, 2, 3, 4, 5}, {6, 7, 8, 9}, {10, 11, 12, 13}, 14};
        PrintGridTable(o, w, grid, f, cur);
    } else {
        f = {{1, 2}, {3, 4, 5, 6}, {7, 8, 9, 10}, 11};
        cur.PageTest(kTableRoom);
        if (o.koordinate) {
            cur.InLine(kLeft, "To" + letters.letterch + "ka");
            cur.InLine(kLeft + w, header.kox);
            cur.InLine(kLeft + 2 * w, header.koy);
            cur.InLine(kLeft + 3 * w, header.koz);
            cur.EndLine();
            const auto variants = CollectCoordinateVariants(grid, *points);
            for (int p = 1; p <= points->rows; ++p) {
                const auto& vs = variants[static_cast<std::size_t>(p - 1)];
                const std::string name = vs.empty() ? std::string() : points->name(p);
                for (std::size_t i = 0; i < vs.size(); ++i) {
                    cur.PageTest(kRowRoom);
                    cur.InLine(kLeft, name);
                    cur.InLine(kLeft + w, vs[i].east);
                    cur.InLine(kLeft + 2 * w, vs[i].north);
                    cur.InLine(kLeft + 3 * w, vs[i].height);
                    // The connections are named only when a point has more than one set of
                    // coordinates, to show which shots disagree.
                    if (vs.size() > 1) cur.InLine(kLeft + 4 * w, "(v vizuri " + vs[i].shots + ")");
                    if (i + 1 < vs.size()) cur.EndLine();
                }
                // A point without variants still ends its line and leaves an empty one. The last
                // row is left open for the line end after the table.
                if (p < points->rows) cur.EndLine();
            }
        }
        // The first line end closes the last coordinate row and the second leaves a gap before the
        // grid table.
        cur.EndLine();
        cur.EndLine();
        cur.PageTest(kTableRoom);
        PrintGridTable(o, w, grid, f, cur);
    }
    // The footer never starts a page of its own; on a 277 mm page it is printed only while y is
    // below 257.
    if (o.noga && cur.y < printer.PageHeightMm() - kFooterRoom) {
        cur.y += 10;
        printer.Line(0, cur.y, 420, cur.y);
        // The picture ends 0.2 mm above the footer line.
        printer.Picture(2, cur.y - 3.5, 3.3, 3.3);
        printer.Text(7, cur.y - 3.7, "Votlinarji");
        cur.EndLine();
    }
}

} // namespace vl
