// Polygons filled by FillPolygon and outlined by DrawPolygonOutline (and, for what they refuse, by the
// painter) against the same polygons drawn by QPainter::drawPolygon alone: the pixels must be the same,
// and only the polygons they cannot draw may be left to the painter. Also what a polygon drawn with a
// cosmetic pen is made of.
//
// everyEdge compares every edge shape up to a reach; VOTLINARJI_POLYGON_EDGE_REACH raises it (1024,
// the longest edge FillPolygon takes, runs for a few minutes).

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "support/picture_difference.h"
#include "views/output/ui/line_raster.h"
#include "views/output/ui/polygon_raster.h"

using namespace vl;
using vl::testing::Bands;
using vl::testing::FirstDifference;
using vl::testing::MakeBands;

namespace {

// FillPolygon's and DrawPolygonOutline's stated limits, for telling what they must refuse.
constexpr int kCoordinateLimit = 16383;
constexpr int kEdgeLimit = 1024;
constexpr int kVertexLimit = 64;

QPen ThinPen(QRgb colour, Qt::PenCapStyle cap = Qt::SquareCap, Qt::PenJoinStyle join = Qt::RoundJoin) {
    QPen pen{QColor::fromRgb(colour)};
    pen.setWidth(0);
    pen.setCosmetic(true);
    pen.setCapStyle(cap);
    pen.setJoinStyle(join);
    return pen;
}

// The painter's clips the polygons are drawn with, each over the whole list in turn (as the drawing
// threads' bands are); none means a painter without a clip.

std::span<const QPointF> Points(const QPolygonF& p) {
    return {p.constData(), static_cast<std::size_t>(p.size())};
}

// How the polygons are drawn: with a brush of `fill` or none, with a cosmetic pen of `*pen` or none.
struct Style {
    bool brush = true;
    QRgb fill = 0xff4080c0u;
    const QRgb* pen = nullptr;
    Qt::PenCapStyle cap = Qt::SquareCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

void Paint(QImage& image, const Style& style, const std::vector<QPolygonF>& polygons, const QRect* band) {
    if (polygons.empty()) return;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (style.pen)
        p.setPen(ThinPen(*style.pen, style.cap, style.join));
    else
        p.setPen(Qt::NoPen);
    if (style.brush)
        p.setBrush(QColor::fromRgb(style.fill));
    else
        p.setBrush(Qt::NoBrush);
    if (band) p.setClipRect(*band);
    for (const QPolygonF& polygon : polygons) p.drawPolygon(polygon, Qt::OddEvenFill);
}

QImage Painted(QImage image, const Style& style, const std::vector<QPolygonF>& polygons, const Bands& bands) {
    if (bands.isEmpty()) Paint(image, style, polygons, nullptr);
    for (const QRect& band : bands) Paint(image, style, polygons, &band);
    return image;
}

// What FillPolygon and DrawPolygonOutline left to the painter, band after band.
struct Left {
    std::vector<QPolygonF> fills, outlines;
};

// Each polygon filled by FillPolygon and then, with a pen, outlined by DrawPolygonOutline (or both by
// a PolygonPicture opened on each band); a refused fill goes to the painter whole (brush and pen), a
// refused outline to the painter alone (no brush), after the fill. The painter draws the leftovers in
// order with the others, one polygon at a time.
QImage Drawn(QImage image, const Style& style, const std::vector<QPolygonF>& polygons, const Bands& bands,
             Left* left = nullptr, bool onPicture = false) {
    image.bits(); // the caller's detach: writing is refused on pictures that share their pixels
    Style outlineOnly = style;
    outlineOnly.brush = false;
    const auto one = [&](const QRect* band) {
        const QRect clip = band ? *band : image.rect();
        PolygonPicture picture;
        const bool open = onPicture && picture.Open(image, clip);
        for (const QPolygonF& polygon : polygons) {
            if (onPicture) {
                // Not open for the clip alone: every polygon to the painter, as FillPolygon would.
                const int drawn = open ? picture.Draw(style.fill, style.pen, Points(polygon)) : 0;
                if (drawn == 0) {
                    Paint(image, style, {polygon}, band);
                    if (left) left->fills.push_back(polygon);
                } else if (drawn == 1) {
                    Paint(image, outlineOnly, {polygon}, band);
                    if (left) left->outlines.push_back(polygon);
                }
                continue;
            }
            if (!FillPolygon(image, clip, style.fill, Points(polygon))) {
                Paint(image, style, {polygon}, band);
                if (left) left->fills.push_back(polygon);
                continue;
            }
            if (style.pen && !DrawPolygonOutline(image, clip, *style.pen, Points(polygon))) {
                Paint(image, outlineOnly, {polygon}, band);
                if (left) left->outlines.push_back(polygon);
            }
        }
    };
    if (bands.isEmpty()) one(nullptr);
    for (const QRect& band : bands) one(&band);
    return image;
}

QByteArray Describe(const QPolygonF& p) {
    QByteArray out;
    for (const QPointF& q : p)
        out += " (" + QByteArray::number(q.x(), 'g', 17) + "," + QByteArray::number(q.y(), 'g', 17) + ")";
    return out;
}

bool Whole(double v, double lo, double hi) {
    return std::isfinite(v) && v == std::floor(v) && v >= lo && v <= hi;
}

// Whether FillPolygon must refuse `p` within `clip` on a picture of `size`: more vertices than it
// takes, a vertex that is not a whole number within its range, or an edge longer than it takes when
// the polygon's pixels could reach into the clip.
bool FillMustRefuse(const QPolygonF& p, const QRect& clip, QSize size) {
    if (p.size() > kVertexLimit) return true;
    for (const QPointF& q : p)
        if (!Whole(q.x(), -kCoordinateLimit, kCoordinateLimit) ||
            !Whole(q.y(), -kCoordinateLimit, kCoordinateLimit))
            return true;
    if (p.size() < 3) return false;
    const QRectF box = p.boundingRect();
    const QRect cut = clip & QRect(QPoint(0, 0), size);
    // Pixels from the box's left column and top row up to, not including, its right and bottom.
    if (cut.isEmpty() || box.right() - 1 < cut.left() || box.left() > cut.right() ||
        box.bottom() - 1 < cut.top() || box.top() > cut.bottom())
        return false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QPointF d = p[(i + 1) % p.size()] - p[i];
        if (std::abs(d.x()) > kEdgeLimit || std::abs(d.y()) > kEdgeLimit) return true;
    }
    return false;
}

// Whether DrawPolygonOutline must refuse `p`: a vertex that is not a whole pixel of the picture.
bool OutlineMustRefuse(const QPolygonF& p, QSize size) {
    if (p.size() > kVertexLimit) return true;
    for (const QPointF& q : p)
        if (!Whole(q.x(), 0, std::min(size.width() - 1, 32767)) ||
            !Whole(q.y(), 0, std::min(size.height() - 1, 32767)))
            return true;
    return false;
}

// Random polygons for the tables below.
struct Recipe {
    int count = 1000;
    int minVertices = 3, maxVertices = 8;
    int reach = 10;        // how far vertices lie from the polygon's centre
    int margin = 0;        // how far centres may lie off the picture
    double degenerate = 0; // share of vertices repeated, on a line with the last two, or level with the last
    double closed = 0;     // share of polygons that repeat their first point at the end
    double slivers = 0;    // share of polygons that are wedges a pixel or less across
    double onBands = 0;    // share of vertices moved onto a band's edge (or next to it)
    double fractional = 0; // share of polygons with a coordinate off whole pixels
    double oddValues = 0;  // share of polygons with an infinite, NaN or huge coordinate
};

std::vector<QPolygonF> MakePolygons(const Recipe& r, QSize size, const Bands& bands, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<int> edgeRows, edgeColumns;
    for (const QRect& b : bands) {
        edgeRows.insert(edgeRows.end(), {b.top(), b.bottom() + 1});
        edgeColumns.insert(edgeColumns.end(), {b.left(), b.right() + 1});
    }
    constexpr double kFractions[] = {0.5, -0.5, 0.25, 1 / 64.0, 1 / 128.0, 0.999, 1e-9, -1e-12};
    const double kOdd[] = {std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           1e300,
                           -3e9,
                           16384,
                           -16384,
                           40000};
    std::vector<QPolygonF> out;
    for (int k = 0; k < r.count; ++k) {
        const QPoint c(between(-r.margin, size.width() - 1 + r.margin),
                       between(-r.margin, size.height() - 1 + r.margin));
        QPolygonF p;
        if (unit(rng) < r.slivers) {
            // From a vertex to two neighbouring points far off: a wedge under a pixel wide.
            const QPoint far(c.x() + between(-r.reach, r.reach), c.y() + between(-r.reach, r.reach));
            const QPoint step(between(-1, 1), between(-1, 1));
            p << QPointF(c) << QPointF(far) << QPointF(far + step);
            if (unit(rng) < 0.3) p << QPointF(c + step);
        } else {
            const int n = between(r.minVertices, r.maxVertices);
            for (int i = 0; i < n; ++i) {
                QPointF q(c.x() + between(-r.reach, r.reach), c.y() + between(-r.reach, r.reach));
                if (i > 0 && unit(rng) < r.degenerate) {
                    const QPointF prev = p.back();
                    switch (between(0, 3)) {
                    case 0:
                        q = p[between(0, i - 1)];
                        break;
                    case 1:
                        if (i > 1) q = prev + (prev - p[i - 2]) * between(-2, 2);
                        break;
                    case 2:
                        q.setX(prev.x());
                        break;
                    default:
                        q.setY(prev.y());
                        break;
                    }
                }
                if (!edgeRows.empty() && unit(rng) < r.onBands) {
                    q.setY(edgeRows[static_cast<std::size_t>(between(0, int(edgeRows.size()) - 1))] +
                           between(-1, 1));
                    if (unit(rng) < 0.5)
                        q.setX(
                            edgeColumns[static_cast<std::size_t>(between(0, int(edgeColumns.size()) - 1))] +
                            between(-1, 1));
                }
                p << q;
            }
        }
        if (unit(rng) < r.closed) p << p.front();
        if (unit(rng) < r.fractional) {
            QPointF& q = p[between(0, int(p.size()) - 1)];
            const double f = kFractions[between(0, int(std::size(kFractions)) - 1)];
            if (unit(rng) < 0.5)
                q.rx() += f;
            else
                q.ry() += f;
        }
        if (unit(rng) < r.oddValues) {
            QPointF& q = p[between(0, int(p.size()) - 1)];
            const double v = kOdd[between(0, int(std::size(kOdd)) - 1)];
            if (unit(rng) < 0.5)
                q.rx() = v;
            else
                q.ry() = v;
        }
        out.push_back(p);
    }
    return out;
}

// The kinds of polygons the tables draw, by name.
struct Kinds {
    const char* name;
    Recipe recipe;
};
const Kinds kKinds[] = {
    {"small", {.count = 3000, .reach = 6}},
    {"walls", {.count = 1500, .minVertices = 4, .reach = 25, .degenerate = 0.1}},
    {"degenerate", {.count = 2000, .maxVertices = 12, .reach = 8, .degenerate = 0.5, .closed = 0.3}},
    {"large", {.count = 300, .maxVertices = 12, .reach = 300, .margin = 100}},
    {"slivers", {.count = 2000, .reach = 60, .slivers = 1}},
    {"on bands", {.count = 2000, .reach = 12, .degenerate = 0.2, .onBands = 0.6}},
    {"off the picture", {.count = 2000, .reach = 40, .margin = 45, .degenerate = 0.1}},
    {"far and long", {.count = 400, .maxVertices = 6, .reach = 900, .margin = 800}},
    {"refusals",
     {.count = 2000, .maxVertices = 10, .reach = 15, .margin = 10, .fractional = 0.3, .oddValues = 0.1}},
};

Recipe Kind(const QByteArray& name) {
    for (const Kinds& k : kKinds)
        if (name == k.name) return k.recipe;
    qFatal("no polygons of kind %s", name.constData());
}

} // namespace

class PolygonRasterTest : public QObject {
    Q_OBJECT
  private slots:
    // First, so that the threads race for the one-time checks.
    void threads();
    void exactHere();
    void everyEdge_data();
    void everyEdge();
    void scattered_data();
    void scattered();
    void withPen_data();
    void withPen();
    void everySmallQuad_data();
    void everySmallQuad();
    void outlineIsNotItsEdges();
    void limits_data();
    void limits();
    void refused_data();
    void refused();
};

// The rules must hold on this machine: otherwise every polygon goes to the painter and the windows
// repaint at the painter's pace.
void PolygonRasterTest::exactHere() {
    QVERIFY(PolygonsExact());
    QVERIFY(OutlinesExact());
}

void PolygonRasterTest::everyEdge_data() {
    QTest::addColumn<int>("reach");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("bands");
    const int wide = std::clamp(qEnvironmentVariableIntValue("VOTLINARJI_POLYGON_EDGE_REACH"), 0, kEdgeLimit);
    QTest::newRow("forward rgb32") << std::max(wide, 256) << false << 1 << int(QImage::Format_RGB32) << 0;
    QTest::newRow("backward premultiplied row bands")
        << 120 << true << 1 << int(QImage::Format_ARGB32_Premultiplied) << 1;
    QTest::newRow("three wide argb32 column bands") << 120 << false << 3 << int(QImage::Format_ARGB32) << 2;
    QTest::newRow("backward rgb32 gapped bands") << 64 << true << 1 << int(QImage::Format_RGB32) << 3;
}

// Every edge shape (dx, dy) within `reach`: for each, a parallelogram `width` pixels wide whose two
// slanted sides have that shape, one walked down and the other up (and the other way round when
// `backward`), so that each row shows where both cross it. One picture per dy; in it the
// parallelograms fanned out by slope so that none touches another, from the picture's left to its
// right edge.
void PolygonRasterTest::everyEdge() {
    QFETCH(int, reach);
    QFETCH(bool, backward);
    QFETCH(int, width);
    QFETCH(int, format);
    QFETCH(int, bands);
    Style style;
    style.fill = 0xffffd020u;
    QImage blank;
    for (int dy = 1; dy <= reach; ++dy) {
        std::vector<QPolygonF> polygons;
        int left = reach, right = 0;
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPointF a(left, 0), b(left + dx, dy), across(width, 0);
            QPolygonF p({a, b, b + across, a + across});
            if (backward) std::reverse(p.begin(), p.end());
            polygons.push_back(p);
            right = std::max(right, std::max(left, left + dx) + width);
            left += width + 1;
        }
        const QSize size(right, dy);
        if (blank.size() != size) {
            blank = QImage(size, static_cast<QImage::Format>(format));
            blank.fill(0xff304050u);
        }
        const Bands b = MakeBands(bands, size);
        Left leftOver;
        const QImage drawn = Drawn(blank, style, polygons, b, &leftOver);
        const QByteArray diff = FirstDifference(Painted(blank, style, polygons, b), drawn);
        QVERIFY2(diff.isEmpty(), "dy " + QByteArray::number(dy) + ": " + diff);
        if (!leftOver.fills.empty()) QFAIL("left to the painter:" + Describe(leftOver.fills.front()));
    }
}

void PolygonRasterTest::scattered_data() {
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("bands");
    const QSize window(320, 240);
    int seed = 1;
    for (const Kinds& k : kKinds) {
        const char* kind = k.name;
        for (int bands : {0, 1, 2, 3}) {
            const int format = bands == 2   ? QImage::Format_ARGB32_Premultiplied
                               : bands == 3 ? QImage::Format_ARGB32
                                            : QImage::Format_RGB32;
            QTest::addRow("%s, bands %d", kind, bands)
                << QByteArray(kind) << unsigned(seed++) << window << format << bands;
        }
    }
    QTest::newRow("walls, empty clip")
        << QByteArray("walls") << 90u << window << int(QImage::Format_RGB32) << 4;
    QTest::newRow("off the picture, clip past the picture")
        << QByteArray("off the picture") << 91u << QSize(97, 61) << int(QImage::Format_RGB32) << 5;
    QTest::newRow("large, tall picture")
        << QByteArray("large") << 92u << QSize(40, 900) << int(QImage::Format_RGB32) << 1;
}

// Random polygons, many on one picture, filled here and by the painter (with the painter's clip of
// each band in turn); what is left to the painter is exactly what must be.
void PolygonRasterTest::scattered() {
    QFETCH(QByteArray, kind);
    QFETCH(unsigned, seed);
    QFETCH(QSize, size);
    QFETCH(int, format);
    QFETCH(int, bands);
    const Bands b = MakeBands(bands, size);
    const std::vector<QPolygonF> polygons = MakePolygons(Kind(kind), size, b, seed);
    QImage blank(size, static_cast<QImage::Format>(format));
    blank.fill(0xfff4eedcu);
    Style style;
    style.fill = 0xff1a2b3cu;
    Left left;
    const QImage drawn = Drawn(blank, style, polygons, b, &left);
    const QByteArray diff = FirstDifference(Painted(blank, style, polygons, b), drawn);
    QVERIFY2(diff.isEmpty(), diff);

    std::vector<QPolygonF> expected;
    const QList<QRect> clips = b.isEmpty() ? QList<QRect>{QRect(QPoint(0, 0), size)} : b;
    for (const QRect& clip : clips)
        for (const QPolygonF& p : polygons)
            if (FillMustRefuse(p, clip, size)) expected.push_back(p);
    QCOMPARE(left.fills.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(std::memcmp(left.fills[i].constData(), expected[i].constData(),
                             sizeof(QPointF) * std::size_t(expected[i].size())) == 0 &&
                     left.fills[i].size() == expected[i].size(),
                 "left" + Describe(left.fills[i]) + " where" + Describe(expected[i]) + " was due");
    if (kind == "refusals") QVERIFY(!expected.empty()); // the row must test refusals
}

void PolygonRasterTest::withPen_data() {
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<bool>("sameColour");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("join");
    int seed = 100;
    for (const Kinds& k : kKinds)
        for (int bands : {0, 1, 2, 3})
            QTest::addRow("%s, bands %d", k.name, bands)
                << QByteArray(k.name) << unsigned(seed++) << (bands == 2) << bands << int(Qt::SquareCap)
                << int(Qt::RoundJoin);
    // The outline of a closed polygon has no caps, and a one-pixel pen no joins.
    QTest::newRow("walls, flat cap, miter join")
        << QByteArray("walls") << 150u << false << 1 << int(Qt::FlatCap) << int(Qt::MiterJoin);
    QTest::newRow("degenerate, round cap, bevel join")
        << QByteArray("degenerate") << 151u << false << 0 << int(Qt::RoundCap) << int(Qt::BevelJoin);
}

// A polygon drawn with a brush and a cosmetic pen is its fill, then its outline: the painter's
// drawPolygon with both is the painter's fill (no pen) followed by the painter's outline (no brush),
// and FillPolygon followed by DrawPolygonOutline draws the same, with every polygon whose vertices are
// whole pixels of the picture drawn here; the cap and join styles make no difference.
void PolygonRasterTest::withPen() {
    QFETCH(QByteArray, kind);
    QFETCH(unsigned, seed);
    QFETCH(bool, sameColour);
    QFETCH(int, bands);
    QFETCH(int, cap);
    QFETCH(int, join);
    const QSize size(300, 200);
    const Bands b = MakeBands(bands, size);
    const std::vector<QPolygonF> polygons = MakePolygons(Kind(kind), size, b, seed);
    QImage blank(size, QImage::Format_RGB32);
    blank.fill(0xff000000u);
    const QRgb pen = sameColour ? 0xff80c040u : 0xffffffffu;
    Style both;
    both.fill = 0xff80c040u;
    both.pen = &pen;
    both.cap = static_cast<Qt::PenCapStyle>(cap);
    both.join = static_cast<Qt::PenJoinStyle>(join);
    Style defaultPen = both;
    defaultPen.cap = Qt::SquareCap;
    defaultPen.join = Qt::RoundJoin;
    const QImage painted = Painted(blank, both, polygons, b);

    // Fill then outline, by the painter, polygon after polygon.
    QImage parts = blank.copy();
    Style fillOnly = both, outlineOnly = both;
    fillOnly.pen = nullptr;
    outlineOnly.brush = false;
    for (const QPolygonF& p : polygons) {
        if (b.isEmpty()) {
            Paint(parts, fillOnly, {p}, nullptr);
            Paint(parts, outlineOnly, {p}, nullptr);
        }
        for (const QRect& band : b) {
            Paint(parts, fillOnly, {p}, &band);
            Paint(parts, outlineOnly, {p}, &band);
        }
    }
    // The bands do not overlap, so drawing band after band or polygon after polygon is the same.
    const QByteArray split = FirstDifference(painted, parts);
    QVERIFY2(split.isEmpty(), "painter's fill then outline: " + split);
    QCOMPARE(Painted(blank, defaultPen, polygons, b), painted);

    Left left, leftOnPicture;
    const QImage drawn = Drawn(blank, both, polygons, b, &left);
    const QByteArray diff = FirstDifference(painted, drawn);
    QVERIFY2(diff.isEmpty(), "FillPolygon then DrawPolygonOutline: " + diff);
    const QByteArray onPicture =
        FirstDifference(painted, Drawn(blank, both, polygons, b, &leftOnPicture, true));
    QVERIFY2(onPicture.isEmpty(), "PolygonPicture: " + onPicture);
    QCOMPARE(leftOnPicture.fills.size(), left.fills.size());
    QCOMPARE(leftOnPicture.outlines.size(), left.outlines.size());
    std::size_t due = 0;
    const QList<QRect> clips = b.isEmpty() ? QList<QRect>{QRect(QPoint(0, 0), size)} : b;
    for (const QRect& clip : clips)
        for (const QPolygonF& p : polygons)
            if (!FillMustRefuse(p, clip, size) && OutlineMustRefuse(p, size)) ++due;
    QCOMPARE(left.outlines.size(), due);
    for (const QPolygonF& p : left.outlines) QVERIFY2(OutlineMustRefuse(p, size), "left" + Describe(p));
}

void PolygonRasterTest::everySmallQuad_data() {
    QTest::addColumn<int>("bands");
    for (int bands : {0, 1, 2, 3}) QTest::addRow("bands %d", bands) << bands;
}

// Every quad whose vertices lie within two pixels of each other each way (as the walls of a far-off
// view do, drawn by a table of their shapes), each in a cell of its own, the first row and column on
// the picture's edges, with bands cut through the cells: filled and outlined as the painter draws
// them, none left to it.
void PolygonRasterTest::everySmallQuad() {
    QFETCH(int, bands);
    constexpr int kCell = 6; // the quad's box, its outline's pixel beyond it each way, and a gap
    const QSize size(81 * kCell, 81 * kCell);
    std::vector<QPolygonF> quads;
    for (int shape = 0; shape < 6561; ++shape) {
        const QPointF cell(shape % 81 * kCell, shape / 81 * kCell);
        QPolygonF q;
        for (int i = 0, code = shape; i < 4; ++i, code /= 9) q << cell + QPointF(code % 9 / 3, code % 3);
        quads.push_back(q);
    }
    const Bands b = MakeBands(bands, size);
    QImage blank(size, QImage::Format_RGB32);
    blank.fill(0xff000000u);
    const QRgb pen = 0xffffffffu;
    Style both;
    both.fill = 0xff80c040u;
    both.pen = &pen;
    const QImage painted = Painted(blank, both, quads, b);
    for (const bool onPicture : {false, true}) {
        Left left;
        const QByteArray diff = FirstDifference(painted, Drawn(blank, both, quads, b, &left, onPicture));
        QVERIFY2(diff.isEmpty(), diff);
        QVERIFY(left.fills.empty() && left.outlines.empty());
    }
    // Their edges as thin lines (an outline drawn as lines, not as the painter strokes a polygon).
    QImage lines = blank.copy(), stamped = blank.copy();
    for (const QRect& band : b.isEmpty() ? Bands{QRect(QPoint(0, 0), size)} : b) {
        QPainter p(&lines);
        p.setPen(ThinLinePen(pen));
        if (!b.isEmpty()) p.setClipRect(band);
        PolygonPicture picture;
        QVERIFY(picture.Open(stamped, band));
        for (const QPolygonF& q : quads) {
            const QLineF edges[] = {{q[3], q[0]}, {q[0], q[1]}, {q[1], q[2]}, {q[2], q[3]}};
            p.drawLines(edges, 4);
            QVERIFY(picture.Edges(pen, Points(q)));
        }
    }
    const QByteArray edgeDiff = FirstDifference(lines, stamped);
    QVERIFY2(edgeDiff.isEmpty(), "edges: " + edgeDiff);
    // The fill alone too: the outline hides most of it.
    Style fill;
    const QByteArray fillDiff = FirstDifference(Painted(blank, fill, quads, b), Drawn(blank, fill, quads, b));
    QVERIFY2(fillDiff.isEmpty(), fillDiff);
}

// The painter does not outline a polygon as its edges drawn one by one as lines: of many small
// polygons, some come out otherwise (so the walls' outlines cannot be drawn with DrawThinLines).
void PolygonRasterTest::outlineIsNotItsEdges() {
    const QSize size(120, 100);
    Recipe r = Kind("walls");
    r.count = 300;
    const std::vector<QPolygonF> polygons = MakePolygons(r, size, {}, 7);
    QImage blank(size, QImage::Format_RGB32);
    blank.fill(0xff000000u);
    const QRgb pen = 0xffffffffu;
    Style outline;
    outline.brush = false;
    outline.pen = &pen;
    int differ = 0, compared = 0;
    for (const QPolygonF& p : polygons) {
        if (OutlineMustRefuse(p, size)) continue; // lines off the picture are left to the painter
        ++compared;
        std::vector<QLineF> edges, rest;
        for (qsizetype i = 0; i < p.size(); ++i) edges.emplace_back(p[i], p[(i + 1) % p.size()]);
        QImage lines = blank.copy();
        DrawThinLines(lines, lines.rect(), pen, edges, rest);
        QVERIFY(rest.empty());
        if (Painted(blank, outline, {p}, {}) != lines) ++differ;
    }
    QVERIFY(compared > 100);
    QVERIFY2(differ > 0, "every outline was its edges as lines");
}

void PolygonRasterTest::limits_data() {
    QTest::addColumn<QPolygonF>("polygon");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("outlined");
    const int L = kEdgeLimit, C = kCoordinateLimit;
    QPolygonF many;
    for (int i = 0; i < kVertexLimit; ++i) many << QPointF(10 + (i * 37) % 180, 5 + (i * 53) % 140);
    QPolygonF tooMany = many;
    tooMany << QPointF(3, 3);
    QTest::newRow("longest edges") << QPolygonF({{10, 20}, {10 + L, 21}, {7 + L, 20 + L}}) << true << false;
    QTest::newRow("edge one too long across")
        << QPolygonF({{10, 20}, {11 + L, 21}, {12, 60}}) << false << false;
    QTest::newRow("edge one too long down")
        << QPolygonF({{10, 20}, {30, 21 + L}, {12, 60}}) << false << false;
    // Pixels reach up to, not including, the rightmost and lowest vertex: these touch the picture
    // and have none in it.
    QTest::newRow("too long, touching the picture's left edge")
        << QPolygonF({{-2000, 10}, {0, 20}, {-1500, 90}}) << true << false;
    QTest::newRow("too long, touching the picture's top edge")
        << QPolygonF({{10, -2000}, {20, 0}, {90, -1500}}) << true << false;
    QTest::newRow("too long, one pixel in")
        << QPolygonF({{-2000, 10}, {1, 20}, {-1500, 90}}) << false << false;
    // From the farthest vertex taken into the picture and back, in edges short enough.
    QPolygonF far;
    for (int x = -C; x < 100; x += 1000) far << QPointF(x, 5 + (x + C) / 400);
    far << QPointF(100, 70);
    for (int x = -600; x > -C; x -= 1000) far << QPointF(x, 140);
    far << QPointF(-C, 140);
    QTest::newRow("farthest vertices, reaching in") << far << true << false;
    QTest::newRow("farthest vertices, far off")
        << QPolygonF({{-C, -C}, {-C + 900, -C}, {-C, -C + 1000}}) << true << false;
    QTest::newRow("one past the farthest")
        << QPolygonF({{-C - 1, 0}, {-C + 20, 0}, {-C, 40}}) << false << false;
    QTest::newRow("vertices on the picture's corners")
        << QPolygonF({{0, 0}, {199, 0}, {199, 149}, {0, 149}, {100, 70}}) << true << true;
    QTest::newRow("vertex on the picture's right edge")
        << QPolygonF({{0, 0}, {200, 5}, {20, 30}}) << true << false;
    QTest::newRow("most vertices") << many << true << true;
    QTest::newRow("too many vertices") << tooMany << false << false;
    QTest::newRow("two points") << QPolygonF({{3, 4}, {50, 60}}) << true << true;
    QTest::newRow("one point") << QPolygonF({{3, 4}}) << true << true;
    QTest::newRow("no points") << QPolygonF() << true << true;
}

// At the edges of what is taken: what is taken is drawn as the painter draws it, and what is refused
// leaves the picture as it was.
void PolygonRasterTest::limits() {
    QFETCH(QPolygonF, polygon);
    QFETCH(bool, filled);
    QFETCH(bool, outlined);
    QImage blank(200, 150, QImage::Format_RGB32);
    blank.fill(0xff102030u);
    const QRgb pen = 0xfff0f0f0u;
    for (bool withPen : {false, true}) {
        Style style;
        style.fill = 0xff30c060u;
        if (withPen) style.pen = &pen;
        const QImage painted = Painted(blank, style, {polygon}, {});
        QImage image = blank.copy();
        const bool fill = FillPolygon(image, image.rect(), style.fill, Points(polygon));
        QCOMPARE(fill, filled);
        if (!fill) QCOMPARE(image, blank);
        if (!withPen) {
            if (fill) QCOMPARE(image, painted);
            continue;
        }
        const QImage before = image.copy();
        const bool outline = DrawPolygonOutline(image, image.rect(), pen, Points(polygon));
        QCOMPARE(outline, outlined);
        if (!outline) QCOMPARE(image, before);
        if (fill && outline) QCOMPARE(image, painted);
    }
}

void PolygonRasterTest::refused_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<double>("pixelRatio");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<QPolygonF>("polygon");
    QTest::addColumn<QRect>("clip"); // the picture's own when empty
    const QPolygonF quad({{1, 1}, {20, 7}, {30, 40}, {2, 30}});
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    const QRgb opaque = 0xff102030u;
    const int rgb32 = QImage::Format_RGB32;
    QTest::newRow("half a pixel") << rgb32 << opaque << 1.0 << false
                                  << QPolygonF({{1, 1}, {20.5, 7}, {3, 30}}) << QRect();
    QTest::newRow("a hair off") << rgb32 << opaque << 1.0 << false
                                << QPolygonF({{1, 1}, {20, 7}, {3, 30 - 1e-12}}) << QRect();
    QTest::newRow("NaN") << rgb32 << opaque << 1.0 << false << QPolygonF({{1, 1}, {nan, 7}, {3, 30}})
                         << QRect();
    QTest::newRow("infinite") << rgb32 << opaque << 1.0 << false << QPolygonF({{1, 1}, {20, 7}, {3, -inf}})
                              << QRect();
    QTest::newRow("fraction outside the clip")
        << rgb32 << opaque << 1.0 << false << QPolygonF({{-100.5, -100}, {-90, -100}, {-95, -90}}) << QRect();
    QTest::newRow("translucent colour") << rgb32 << QRgb(0xfe102030u) << 1.0 << false << quad << QRect();
    QTest::newRow("transparent colour")
        << int(QImage::Format_ARGB32_Premultiplied) << QRgb(0x00102030u) << 1.0 << false << quad << QRect();
    QTest::newRow("24-bit picture") << int(QImage::Format_RGB888) << opaque << 1.0 << false << quad
                                    << QRect();
    QTest::newRow("16-bit picture") << int(QImage::Format_RGB16) << opaque << 1.0 << false << quad << QRect();
    QTest::newRow("byte order RGBA") << int(QImage::Format_RGBA8888) << opaque << 1.0 << false << quad
                                     << QRect();
    QTest::newRow("device pixel ratio 2") << rgb32 << opaque << 2.0 << false << quad << QRect();
    QTest::newRow("shared pixels") << rgb32 << opaque << 1.0 << true << quad << QRect();
    QTest::newRow("clip of negative width")
        << rgb32 << opaque << 1.0 << false << quad << QRect(40, 0, -20, 48);
}

// Where either cannot draw as the painter would, it draws nothing and says so; a picture that shares
// its pixels is neither written nor detached.
void PolygonRasterTest::refused() {
    QFETCH(int, format);
    QFETCH(QRgb, colour);
    QFETCH(double, pixelRatio);
    QFETCH(bool, shared);
    QFETCH(QPolygonF, polygon);
    QFETCH(QRect, clip);
    QImage image(64, 48, static_cast<QImage::Format>(format));
    image.fill(Qt::white);
    image.setDevicePixelRatio(pixelRatio);
    const QImage before = image.copy();
    QImage other;
    if (shared) other = image;
    const uchar* bits = image.constBits();
    if (clip.isNull()) clip = image.rect();
    QVERIFY(!FillPolygon(image, clip, colour, Points(polygon)));
    QVERIFY(!DrawPolygonOutline(image, clip, colour, Points(polygon)));
    QCOMPARE(image.constBits(), bits);
    QVERIFY(image == before);
    if (shared) QVERIFY(other == before);
}

// Several threads, each its own colours within its own band of one picture (with rows between the
// bands that nobody draws), asking for the one-time checks together, filling and outlining onto the
// picture at once and leaving the rest to a painter of their own (on a picture of its own over the
// same pixels, as the drawing threads do): the picture is the one the painter draws band after band.
void PolygonRasterTest::threads() {
    const QSize size(640, 480);
    Recipe r = Kind("walls");
    r.count = 6000;
    r.margin = 5;
    r.fractional = 0.02;
    const std::vector<QPolygonF> polygons = MakePolygons(r, size, {}, 42);
    constexpr int kThreads = 6;
    std::vector<QRect> bands;
    std::vector<QRgb> fills, pens;
    for (int i = 0; i < kThreads; ++i) {
        bands.emplace_back(i % 2 ? 320 : 0, 80 * i + 1, i % 2 ? 320 : 400, 77);
        fills.push_back(qRgb(40 * i, 255 - 30 * i, (97 * i) % 256));
        pens.push_back(qRgb((71 * i) % 256, 20 * i, 200));
    }
    QImage reference(size, QImage::Format_RGB32);
    reference.fill(0xff808080u);
    for (int round = 0; round < 3; ++round) {
        QImage image = reference.copy();
        QImage expected = reference.copy();
        for (std::size_t k = 0; k < kThreads; ++k) {
            Style style;
            style.fill = fills[k];
            if (k % 2) style.pen = &pens[k];
            Paint(expected, style, polygons, &bands[k]);
        }
        uchar* const pixels = image.bits(); // the caller's detach, before the threads start
        std::vector<std::thread> workers;
        for (int i = 0; i < kThreads; ++i)
            workers.emplace_back([&, i] {
                const auto k = static_cast<std::size_t>(i);
                Style style;
                style.fill = fills[k];
                if (k % 2) style.pen = &pens[k];
                Style outlineOnly = style;
                outlineOnly.brush = false;
                QImage band(pixels, image.width(), image.height(), image.bytesPerLine(), image.format());
                for (const QPolygonF& p : polygons) {
                    if (!FillPolygon(image, bands[k], style.fill, Points(p)))
                        Paint(band, style, {p}, &bands[k]);
                    else if (style.pen && !DrawPolygonOutline(image, bands[k], *style.pen, Points(p)))
                        Paint(band, outlineOnly, {p}, &bands[k]);
                }
            });
        for (std::thread& t : workers) t.join();
        const QByteArray diff = FirstDifference(expected, image);
        QVERIFY2(diff.isEmpty(), "round " + QByteArray::number(round) + ": " + diff);
    }
}

QTEST_MAIN(PolygonRasterTest)
#include "polygon_raster_test.moc"
