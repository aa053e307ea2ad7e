// Lines in a pen 2 or 3 pixels wide drawn by DrawWideLines (and, for what it leaves, by the painter)
// against the same lines drawn by QPainter::drawLines: the pixels must be those of one painter without
// a clip, however the picture is cut into bands, and only the lines it cannot draw may be left to the
// painter.

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "support/picture_difference.h"
#include "views/output/ui/line_raster.h"

using namespace vl;
using vl::testing::Bands;
using vl::testing::FirstDifference;
using vl::testing::MakeBands;

namespace {

// How far inside the picture's edges a line's endpoints must lie to be drawn directly.
int Reach(double width) {
    return width == 2 ? 2 : 3;
}

// Bands over a picture of `size` by `kind`: those of MakeBands, and 6, strips seven rows high one under
// another and one of them cut into columns five pixels wide, as the drawing threads cut a picture when
// many shapes cross it: nearly every line is cut by a band's edge.
Bands BandsOf(int kind, QSize size) {
    if (kind != 6) return MakeBands(kind, size);
    Bands out;
    for (int y = 0; y < size.height(); y += 7) {
        if (y == 14) {
            for (int x = 0; x < size.width(); x += 5) out.push_back(QRect(x, y, 5, 7));
            continue;
        }
        out.push_back(QRect(0, y, size.width(), 7));
    }
    return out;
}

void Paint(QImage& image, QRgb colour, double width, const std::vector<QLineF>& lines, const QRect* band) {
    if (lines.empty()) return;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(WideLinePen(colour, width));
    if (band) p.setClipRect(*band);
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
}

// What the picture must hold: `direct` drawn by one painter without a clip, kept within the bands (all
// of it without bands), and `left` drawn by the painter band by band with each band's clip.
QImage Expected(const QImage& blank, QRgb colour, double width, const std::vector<QLineF>& direct,
                const std::vector<QLineF>& left, const Bands& bands) {
    QImage whole = blank.copy();
    Paint(whole, colour, width, direct, nullptr);
    if (bands.isEmpty()) {
        Paint(whole, colour, width, left, nullptr);
        return whole;
    }
    QImage out = blank.copy();
    {
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& band : bands) {
            const QRect cut = band & out.rect();
            if (!cut.isEmpty()) p.drawImage(cut.topLeft(), whole, cut);
        }
    }
    for (const QRect& band : bands) Paint(out, colour, width, left, &band);
    return out;
}

// DrawWideLines band by band (or over the whole picture), then the painter for what it left with the
// band's clip; `left` gathers what was left over all bands.
QImage Drawn(QImage image, QRgb colour, double width, const std::vector<QLineF>& lines, const Bands& bands,
             std::vector<QLineF>* left = nullptr) {
    image.bits(); // the caller's detach: DrawWideLines writes only pictures whose pixels are their own
    const auto one = [&](const QRect* band) {
        std::vector<QLineF> rest;
        DrawWideLines(image, band ? *band : image.rect(), colour, width, lines, rest);
        Paint(image, colour, width, rest, band);
        if (left) left->insert(left->end(), rest.begin(), rest.end());
    };
    if (bands.isEmpty()) one(nullptr);
    for (const QRect& band : bands) one(&band);
    return image;
}

QByteArray Describe(const QLineF& l) {
    return QByteArray::number(l.x1(), 'g', 17) + "," + QByteArray::number(l.y1(), 'g', 17) + " - " +
           QByteArray::number(l.x2(), 'g', 17) + "," + QByteArray::number(l.y2(), 'g', 17);
}

// What the painter must be left, worked out here on its own: lines with an endpoint that is not a whole
// pixel at least Reach(width) pixels inside the picture's edges (and within 16383).
bool MustBeLeft(const QLineF& l, double width, QSize size) {
    const int r = Reach(width);
    const auto inside = [r](double v, int extent) {
        return std::isfinite(v) && v == std::floor(v) && v >= r && v <= extent - r && v <= 16383;
    };
    return !(inside(l.x1(), size.width()) && inside(l.y1(), size.height()) && inside(l.x2(), size.width()) &&
             inside(l.y2(), size.height()));
}

// Each line drawn here and by the painter with every band; the pictures must agree and what was left
// must be, band after band, exactly the lines MustBeLeft names, in their order.
void Compare(QSize size, int format, double width, QRgb background, QRgb colour,
             const std::vector<QLineF>& lines, const Bands& bands, const QByteArray& what) {
    std::vector<QLineF> direct, must;
    for (const QLineF& l : lines) (MustBeLeft(l, width, size) ? must : direct).push_back(l);
    QImage blank(size, static_cast<QImage::Format>(format));
    blank.fill(background);
    std::vector<QLineF> left;
    const QImage drawn = Drawn(blank, colour, width, lines, bands, &left);
    const QByteArray diff = FirstDifference(Expected(blank, colour, width, direct, must, bands), drawn);
    QVERIFY2(diff.isEmpty(), what + ": " + diff);
    std::vector<QLineF> expected;
    for (qsizetype k = 0; k < std::max<qsizetype>(1, bands.size()); ++k)
        expected.insert(expected.end(), must.begin(), must.end());
    QVERIFY2(left.size() == expected.size(), what + ": " + QByteArray::number(left.size()) + " lines left, " +
                                                 QByteArray::number(expected.size()) + " due");
    for (std::size_t i = 0; i < left.size(); ++i)
        QVERIFY2(std::memcmp(&left[i], &expected[i], sizeof(QLineF)) == 0,
                 what + ": left " + Describe(left[i]) + " where " + Describe(expected[i]) + " was due");
}

} // namespace

class WideLineTest : public QObject {
    Q_OBJECT
  private slots:
    // First, so that the threads race for the one-time checks.
    void threads();
    void exactHere();
    void everyDirection_data();
    void everyDirection();
    void lanes_data();
    void lanes();
    void scattered_data();
    void scattered();
    void predicate_data();
    void predicate();
    void refused_data();
    void refused();
};

// The rule must hold on this machine for both widths: otherwise every such line goes to the painter and
// the profile repaints at the painter's pace. No other width is drawn here.
void WideLineTest::exactHere() {
    QVERIFY(WideLinesExact(2));
    QVERIFY(WideLinesExact(3));
    for (const double other :
         {0.0, 1.0, 1.5, 2.5, 2.0000001, 4.0, -3.0, std::numeric_limits<double>::quiet_NaN()})
        QVERIFY2(!WideLinesExact(other), QByteArray::number(other));
}

void WideLineTest::everyDirection_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("reach");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("offset");      // of every line, from the picture's left edge
    QTest::addColumn<bool>("transposed"); // x and y swapped: the offset from the top edge
    QTest::newRow("3, forward, rgb32") << 3.0 << 48 << false << int(QImage::Format_RGB32) << 0 << 0 << false;
    QTest::newRow("3, backward, premultiplied, row bands")
        << 3.0 << 48 << true << int(QImage::Format_ARGB32_Premultiplied) << 1 << 1 << false;
    QTest::newRow("3, forward, argb32, strips, transposed")
        << 3.0 << 48 << false << int(QImage::Format_ARGB32) << 6 << 5 << true;
    QTest::newRow("3, backward, far right, column bands")
        << 3.0 << 48 << true << int(QImage::Format_RGB32) << 2 << 9000 << false;
    QTest::newRow("3, forward, far down, row bands")
        << 3.0 << 48 << false << int(QImage::Format_RGB32) << 1 << 7000 << true;
    QTest::newRow("2, forward, rgb32") << 2.0 << 48 << false << int(QImage::Format_RGB32) << 0 << 0 << false;
    QTest::newRow("2, backward, argb32, gapped bands, transposed")
        << 2.0 << 48 << true << int(QImage::Format_ARGB32) << 3 << 3 << true;
    QTest::newRow("2, forward, far down, strips")
        << 2.0 << 48 << false << int(QImage::Format_RGB32) << 6 << 9000 << true;
    QTest::newRow("2, backward, premultiplied, column bands")
        << 2.0 << 48 << true << int(QImage::Format_ARGB32_Premultiplied) << 2 << 7 << false;
}

// Every (dx, dy) within `reach`, points among them, each line alone in a cell of its own so that no
// other line hides a stray or a missing pixel: one picture per dy, its cells side by side with a clean
// pixel between their ink, the outermost lines as near the picture's edges as lines are drawn here.
void WideLineTest::everyDirection() {
    QFETCH(double, width);
    QFETCH(int, reach);
    QFETCH(bool, backward);
    QFETCH(int, format);
    QFETCH(int, bands);
    QFETCH(int, offset);
    QFETCH(bool, transposed);
    const int r = Reach(width);
    int cells = 0;
    for (int dx = -reach; dx <= reach; ++dx) cells += std::abs(dx) + 2 * r;
    for (int dy = -reach; dy <= reach; ++dy) {
        QSize size(offset + cells, std::abs(dy) + 2 * r);
        std::vector<QLineF> lines;
        int left = offset;
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPointF a(left + r + (dx < 0 ? -dx : 0), r + (dy < 0 ? -dy : 0));
            const QPointF b = a + QPointF(dx, dy);
            lines.push_back(backward ? QLineF(b, a) : QLineF(a, b));
            left += std::abs(dx) + 2 * r;
        }
        if (transposed) {
            size.transpose();
            for (QLineF& l : lines) l = QLineF(l.y1(), l.x1(), l.y2(), l.x2());
        }
        Compare(size, format, width, 0xff304050u, 0xffffd020u, lines, BandsOf(bands, size),
                "dy " + QByteArray::number(dy));
        if (QTest::currentTestFailed()) return;
    }
}

void WideLineTest::lanes_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("down"); // lanes down the picture, or across it
    QTest::addColumn<int>("lean");  // largest sideways step of a lane's line
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("count"); // of lanes
    QTest::addColumn<int>("bands");
    QTest::newRow("3, down the axis, every length") << 3.0 << true << 0 << 700 << 701 << 0;
    QTest::newRow("3, across the axis, every length, strips") << 3.0 << false << 0 << 700 << 701 << 6;
    QTest::newRow("2, down the axis, every length, row bands") << 2.0 << true << 0 << 700 << 701 << 1;
    QTest::newRow("2, across the axis, every length") << 2.0 << false << 0 << 700 << 701 << 0;
    QTest::newRow("3, steep and long") << 3.0 << true << 6 << 3000 << 160 << 2;
    QTest::newRow("3, flat and long, strips") << 3.0 << false << 6 << 3000 << 160 << 6;
    QTest::newRow("2, steep and long, gapped bands") << 2.0 << true << 6 << 3000 << 160 << 3;
    QTest::newRow("2, flat and long") << 2.0 << false << 6 << 3000 << 160 << 0;
    QTest::newRow("3, leaning, far along") << 3.0 << false << 40 << 16370 << 8 << 1;
    QTest::newRow("2, leaning, far down") << 2.0 << true << 40 << 16370 << 8 << 2;
}

// Long lines near an axis, each in a lane of its own: along the axis the caps' edges lie on pixels'
// middles, and the rounding of the cap's half width, which differs with the line's length, decides
// them; a few pixels off it the caps are nearly flat and their corners meet within one 1/64 pixel, and
// over a long way the edges' fixed-point steps drift furthest. The lanes' lengths run down from
// `length` one by one (along the axis: a lane for every length), or by a step of their own; the lines
// go either way.
void WideLineTest::lanes() {
    QFETCH(double, width);
    QFETCH(bool, down);
    QFETCH(int, lean);
    QFETCH(int, length);
    QFETCH(int, count);
    QFETCH(int, bands);
    const int r = Reach(width);
    const int lane = 2 * lean + 2 * r;
    std::vector<QLineF> lines;
    for (int i = 0; i < count; ++i) {
        const int along = lean == 0 ? i : length - (i * 97) % (length / 2);
        const int side = lean == 0 ? 0 : (i * 7) % (2 * lean + 1) - lean;
        const int a = r + lane * i + lean, b = r;
        QLineF l = down ? QLineF(a, b, a + side, b + along) : QLineF(b, a, b + along, a + side);
        if (i % 2) l = QLineF(l.p2(), l.p1());
        lines.push_back(l);
    }
    const int across = lane * count, extent = length + 2 * r + 1;
    const QSize size = down ? QSize(across, extent) : QSize(extent, across);
    Compare(size, QImage::Format_RGB32, width, 0xff000000u, 0xffffffffu, lines, BandsOf(bands, size),
            "lanes");
}

void WideLineTest::scattered_data() {
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<double>("width");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("length");        // largest |dx| and |dy|
    QTest::addColumn<int>("margin");        // how far endpoints may lie off the picture
    QTest::addColumn<double>("fractional"); // share of lines with a fractional coordinate
    QTest::addColumn<double>("points");     // share of lines of no length
    QTest::addColumn<bool>("oddValues");    // some coordinates infinite, NaN or huge
    QTest::newRow("3, short, within, no clip") << 1u << 3.0 << QSize(300, 200) << int(QImage::Format_RGB32)
                                               << 0 << 3000 << 8 << -3 << 0.0 << 0.05 << false;
    QTest::newRow("3, short, strips") << 2u << 3.0 << QSize(300, 200) << int(QImage::Format_RGB32) << 6
                                      << 3000 << 10 << -3 << 0.0 << 0.05 << false;
    QTest::newRow("2, short, strips") << 3u << 2.0 << QSize(257, 301) << int(QImage::Format_ARGB32) << 6
                                      << 3000 << 10 << -2 << 0.0 << 0.05 << false;
    QTest::newRow("3, near and off the edges, row bands")
        << 4u << 3.0 << QSize(120, 90) << int(QImage::Format_RGB32) << 1 << 2000 << 6 << 4 << 0.0 << 0.1
        << false;
    QTest::newRow("2, near and off the edges, column bands")
        << 5u << 2.0 << QSize(90, 120) << int(QImage::Format_ARGB32_Premultiplied) << 2 << 2000 << 6 << 4
        << 0.0 << 0.1 << false;
    QTest::newRow("3, fractions, gapped bands") << 6u << 3.0 << QSize(320, 240) << int(QImage::Format_ARGB32)
                                                << 3 << 2000 << 30 << 5 << 0.3 << 0.1 << false;
    QTest::newRow("3, long, strips") << 7u << 3.0 << QSize(1200, 900) << int(QImage::Format_RGB32) << 6 << 300
                                     << 1200 << 0 << 0.0 << 0.0 << false;
    QTest::newRow("2, long, far off the picture")
        << 8u << 2.0 << QSize(900, 700) << int(QImage::Format_ARGB32_Premultiplied) << 2 << 300 << 1000 << 300
        << 0.1 << 0.0 << false;
    QTest::newRow("3, empty clip") << 9u << 3.0 << QSize(100, 80) << int(QImage::Format_RGB32) << 4 << 500
                                   << 10 << 2 << 0.1 << 0.1 << false;
    QTest::newRow("2, clip past the picture") << 10u << 2.0 << QSize(100, 80) << int(QImage::Format_RGB32)
                                              << 5 << 500 << 10 << 2 << 0.1 << 0.1 << false;
    QTest::newRow("3, odd values") << 11u << 3.0 << QSize(200, 150) << int(QImage::Format_RGB32) << 1 << 1000
                                   << 10 << 1 << 0.1 << 0.05 << true;
    QTest::newRow("3, beyond the coordinate limit")
        << 12u << 3.0 << QSize(16400, 24) << int(QImage::Format_RGB32) << 2 << 400 << 16400 << 0 << 0.0 << 0.0
        << false;
    QTest::newRow("2, beyond the coordinate limit, down")
        << 13u << 2.0 << QSize(24, 16400) << int(QImage::Format_RGB32) << 1 << 400 << 16400 << 0 << 0.0 << 0.0
        << false;
}

// Random lines, many in one call, drawn here and by the painter. A negative margin keeps the endpoints
// that far inside the picture's edges.
void WideLineTest::scattered() {
    QFETCH(unsigned, seed);
    QFETCH(double, width);
    QFETCH(QSize, size);
    QFETCH(int, format);
    QFETCH(int, bands);
    QFETCH(int, count);
    QFETCH(int, length);
    QFETCH(int, margin);
    QFETCH(double, fractional);
    QFETCH(double, points);
    QFETCH(bool, oddValues);
    const std::vector<QLineF> lines =
        vl::testing::RandomLines(seed, size, count, length, margin, fractional, points, oddValues);
    Compare(size, format, width, 0xfff4eedcu, 0xff1a2b3cu, lines, BandsOf(bands, size), "scattered");
}

void WideLineTest::predicate_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<QSize>("size");
    QTest::newRow("2") << 2.0 << QSize(40, 30);
    QTest::newRow("3") << 3.0 << QSize(40, 30);
    QTest::newRow("2, past the coordinate limit across") << 2.0 << QSize(16400, 9);
    QTest::newRow("3, past the coordinate limit down") << 3.0 << QSize(11, 16400);
    QTest::newRow("2.5, not drawn here") << 2.5 << QSize(40, 30);
    QTest::newRow("1, not drawn here") << 1.0 << QSize(40, 30);
    QTest::newRow("4, not drawn here") << 4.0 << QSize(40, 30);
    QTest::newRow("NaN, not drawn here") << std::numeric_limits<double>::quiet_NaN() << QSize(40, 30);
}

// WideLineDirect says of each line, one at a time, what DrawWideLines then does with it: draws it (and
// leaves nothing), or leaves it to the painter. The lines lie near every edge of the picture, around
// the largest coordinate taken and on the picture, with whole, fractional and odd coordinates.
void WideLineTest::predicate() {
    QFETCH(double, width);
    QFETCH(QSize, size);
    const auto near = [](int extent) {
        std::vector<double> out;
        for (int v = -2; v <= 8; ++v) {
            out.push_back(v);
            out.push_back(extent - v);
        }
        if (extent > 16383)
            for (int v = 16377; v <= 16389; ++v) out.push_back(v);
        for (const double odd : {2.5, 3.0000001, 4.75, -0.0, 16383.0, std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN(), 1e300})
            out.push_back(odd);
        return out;
    };
    const std::vector<double> xs = near(size.width()), ys = near(size.height());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    int drawn = 0, left = 0;
    for (std::size_t i = 0; i < xs.size(); ++i)
        for (std::size_t j = 0; j < ys.size(); ++j) {
            const QLineF l(xs[i], ys[j], xs[(i * 7 + j) % xs.size()], ys[(j * 5 + i + 3) % ys.size()]);
            for (const QLineF& line : {l, QLineF(l.p1(), l.p1())}) {
                std::vector<QLineF> rest;
                DrawWideLines(image, image.rect(), 0xff000000u, width, {&line, 1}, rest);
                const bool direct = WideLineDirect(line, width, size);
                QVERIFY2(direct == rest.empty(), Describe(line));
                QVERIFY2(direct == (!MustBeLeft(line, width, size) && WideLinesExact(width)), Describe(line));
                ++(direct ? drawn : left);
            }
        }
    // Both kinds come up for the widths drawn here.
    if (WideLinesExact(width)) QVERIFY(drawn > 20 && left > 100);
}

void WideLineTest::refused_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<double>("pixelRatio");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<double>("width");
    QTest::newRow("translucent colour")
        << int(QImage::Format_RGB32) << QRgb(0xfe102030u) << 1.0 << false << 3.0;
    QTest::newRow("transparent colour")
        << int(QImage::Format_ARGB32_Premultiplied) << QRgb(0x00102030u) << 1.0 << false << 2.0;
    QTest::newRow("24-bit picture") << int(QImage::Format_RGB888) << QRgb(0xff102030u) << 1.0 << false << 3.0;
    QTest::newRow("byte order RGBA") << int(QImage::Format_RGBA8888) << QRgb(0xff102030u) << 1.0 << false
                                     << 2.0;
    QTest::newRow("device pixel ratio 2")
        << int(QImage::Format_RGB32) << QRgb(0xff102030u) << 2.0 << false << 3.0;
    QTest::newRow("shared pixels") << int(QImage::Format_RGB32) << QRgb(0xff102030u) << 1.0 << true << 3.0;
    QTest::newRow("width 2.5") << int(QImage::Format_RGB32) << QRgb(0xff102030u) << 1.0 << false << 2.5;
    QTest::newRow("width 1") << int(QImage::Format_RGB32) << QRgb(0xff102030u) << 1.0 << false << 1.0;
    QTest::newRow("width 0") << int(QImage::Format_RGB32) << QRgb(0xff102030u) << 1.0 << false << 0.0;
    QTest::newRow("width 4") << int(QImage::Format_RGB32) << QRgb(0xff102030u) << 1.0 << false << 4.0;
}

// Where it cannot write as the painter would, it writes nothing and leaves every line to the painter; a
// picture that shares its pixels is neither written nor detached.
void WideLineTest::refused() {
    QFETCH(int, format);
    QFETCH(QRgb, colour);
    QFETCH(double, pixelRatio);
    QFETCH(bool, shared);
    QFETCH(double, width);
    QImage image(64, 48, static_cast<QImage::Format>(format));
    image.fill(Qt::white);
    image.setDevicePixelRatio(pixelRatio);
    const QImage before = image.copy();
    QImage other;
    if (shared) other = image;
    const uchar* bits = image.constBits();
    const std::vector<QLineF> lines = {{3, 3, 20, 7}, {5, 5, 5, 5}, {30, 40, 4, 3}, {3, 3, 60, 44}};
    std::vector<QLineF> rest = {QLineF(9, 9, 9, 9)};
    DrawWideLines(image, image.rect(), colour, width, lines, rest);
    QCOMPARE(rest.size(), lines.size() + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) QCOMPARE(rest[i + 1], lines[i]);
    QCOMPARE(image.constBits(), bits);
    QVERIFY(image == before);
    if (shared) QVERIFY(other == before);
}

// Several threads, each its own colour and width within its own band of one picture (with rows between
// the bands that nobody draws), asking for the one-time checks together and drawing onto the picture at
// once, and leaving the rest to a painter of their own (on a picture of its own over the same pixels, as
// the drawing threads do): each band holds what one painter without a clip draws, and what is left is
// drawn with the band's clip.
void WideLineTest::threads() {
    const QSize size(640, 480);
    const std::vector<QLineF> lines = vl::testing::ScatteredLines(size);
    constexpr int kThreads = 6;
    std::vector<QRect> bands;
    std::vector<QRgb> colours;
    std::vector<double> widths;
    for (int i = 0; i < kThreads; ++i) {
        bands.emplace_back(i % 2 ? 320 : 0, 80 * i + 1, i % 2 ? 320 : 400, 77);
        colours.push_back(qRgb(40 * i, 255 - 30 * i, (97 * i) % 256));
        widths.push_back(i % 3 ? 3.0 : 2.0);
    }
    QImage reference(size, QImage::Format_RGB32);
    reference.fill(0xff808080u);
    for (int round = 0; round < 3; ++round) {
        QImage image = reference.copy();
        QImage expected = reference.copy();
        for (int i = 0; i < kThreads; ++i) {
            const auto k = static_cast<std::size_t>(i);
            std::vector<QLineF> direct, must;
            for (const QLineF& l : lines) (MustBeLeft(l, widths[k], size) ? must : direct).push_back(l);
            const QImage one = Expected(reference, colours[k], widths[k], direct, must, {bands[k]});
            QPainter p(&expected);
            p.drawImage(bands[k].topLeft(), one, bands[k]);
        }
        uchar* const pixels = image.bits(); // the caller's detach, before the threads start
        std::vector<std::thread> workers;
        for (int i = 0; i < kThreads; ++i)
            workers.emplace_back([&, i] {
                const auto k = static_cast<std::size_t>(i);
                std::vector<QLineF> rest;
                DrawWideLines(image, bands[k], colours[k], widths[k], lines, rest);
                QImage band(pixels, image.width(), image.height(), image.bytesPerLine(), image.format());
                Paint(band, colours[k], widths[k], rest, &bands[k]);
            });
        for (std::thread& t : workers) t.join();
        const QByteArray diff = FirstDifference(expected, image);
        QVERIFY2(diff.isEmpty(), "round " + QByteArray::number(round) + ": " + diff);
    }
}

QTEST_MAIN(WideLineTest)
#include "wide_line_test.moc"
