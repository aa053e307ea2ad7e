// Thin lines drawn by DrawThinLines (and, for what it leaves, by the painter) against the same lines
// drawn by QPainter::drawLines alone: the pixels must be the same, and only the lines it cannot draw
// may be left to the painter.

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

// The painter's clips the lines are drawn with, each over the whole list in turn (as the drawing
// threads' bands are); none means a painter without a clip.

void Paint(QImage& image, QRgb colour, const std::vector<QLineF>& lines, const QRect* band) {
    if (lines.empty()) return;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(ThinLinePen(colour));
    if (band) p.setClipRect(*band);
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
}

QImage Painted(QImage image, QRgb colour, const std::vector<QLineF>& lines, const Bands& bands) {
    if (bands.isEmpty()) Paint(image, colour, lines, nullptr);
    for (const QRect& band : bands) Paint(image, colour, lines, &band);
    return image;
}

// DrawThinLines, then the painter for what it left; `left` gathers what was left over all bands.
QImage Drawn(QImage image, QRgb colour, const std::vector<QLineF>& lines, const Bands& bands,
             std::vector<QLineF>* left = nullptr) {
    image.bits(); // the caller's detach: DrawThinLines writes only pictures whose pixels are their own
    const auto one = [&](const QRect* band) {
        std::vector<QLineF> rest;
        DrawThinLines(image, band ? *band : image.rect(), colour, lines, rest);
        Paint(image, colour, rest, band);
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

// What the painter must be left: lines with an endpoint that is not a whole pixel of the picture.
bool MustBeLeft(const QLineF& l, QSize size) {
    const auto whole = [](double v, int extent) {
        return std::isfinite(v) && v == std::floor(v) && v >= 0 && v < extent;
    };
    return !(whole(l.x1(), size.width()) && whole(l.y1(), size.height()) && whole(l.x2(), size.width()) &&
             whole(l.y2(), size.height()));
}

} // namespace

class LineRasterTest : public QObject {
    Q_OBJECT
  private slots:
    // First, so that the threads race for the one-time check.
    void threads();
    void exactHere();
    void everyDirection_data();
    void everyDirection();
    void scattered_data();
    void scattered();
    void refused_data();
    void refused();
};

// The rule must hold on this machine: otherwise every line goes to the painter and the windows
// repaint at the painter's pace.
void LineRasterTest::exactHere() {
    QVERIFY(ThinLinesExact());
}

void LineRasterTest::everyDirection_data() {
    QTest::addColumn<int>("reach");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("bands");
    QTest::newRow("64 forward rgb32") << 64 << false << int(QImage::Format_RGB32) << 0;
    QTest::newRow("64 backward premultiplied") << 64 << true << int(QImage::Format_ARGB32_Premultiplied) << 0;
    QTest::newRow("48 forward argb32 row bands") << 48 << false << int(QImage::Format_ARGB32) << 1;
    QTest::newRow("48 backward rgb32 column bands") << 48 << true << int(QImage::Format_RGB32) << 2;
    QTest::newRow("48 forward rgb32 gapped bands") << 48 << false << int(QImage::Format_RGB32) << 3;
}

// Every (dx, dy) within `reach`, each line alone in a cell of its own so that no other line hides a
// stray or a missing pixel: one picture per dy, its cells side by side, touching the picture's edges.
void LineRasterTest::everyDirection() {
    QFETCH(int, reach);
    QFETCH(bool, backward);
    QFETCH(int, format);
    QFETCH(int, bands);
    int width = -1;
    for (int dx = -reach; dx <= reach; ++dx) width += std::abs(dx) + 2;
    for (int dy = -reach; dy <= reach; ++dy) {
        const QSize size(width, std::abs(dy) + 1);
        std::vector<QLineF> lines;
        int left = 0;
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPointF a(left + (dx < 0 ? -dx : 0), dy < 0 ? -dy : 0), b = a + QPointF(dx, dy);
            lines.push_back(backward ? QLineF(b, a) : QLineF(a, b));
            left += std::abs(dx) + 2;
        }
        QImage blank(size, static_cast<QImage::Format>(format));
        blank.fill(0xff304050u);
        const Bands b = MakeBands(bands, size);
        std::vector<QLineF> leftOver;
        const QImage drawn = Drawn(blank, 0xffffd020u, lines, b, &leftOver);
        const QByteArray diff = FirstDifference(Painted(blank, 0xffffd020u, lines, b), drawn);
        QVERIFY2(diff.isEmpty(), "dy " + QByteArray::number(dy) + ": " + diff);
        if (!leftOver.empty()) QFAIL("left to the painter: " + Describe(leftOver.front()));
    }
}

void LineRasterTest::scattered_data() {
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("length");        // largest |dx| and |dy|
    QTest::addColumn<int>("margin");        // how far endpoints may lie off the picture
    QTest::addColumn<double>("fractional"); // share of lines with a fractional coordinate
    QTest::addColumn<double>("points");     // share of lines of no length
    QTest::addColumn<bool>("oddValues");    // some coordinates infinite, NaN or huge
    QTest::newRow("short, within, no clip")
        << 1u << QSize(300, 200) << int(QImage::Format_RGB32) << 0 << 4000 << 6 << 0 << 0.0 << 0.05 << false;
    QTest::newRow("short, row bands, off the edges")
        << 2u << QSize(300, 200) << int(QImage::Format_RGB32) << 1 << 4000 << 8 << 3 << 0.0 << 0.05 << false;
    QTest::newRow("short, column bands, fractions")
        << 3u << QSize(257, 301) << int(QImage::Format_ARGB32_Premultiplied) << 2 << 4000 << 8 << 2 << 0.2
        << 0.05 << false;
    QTest::newRow("gapped bands, mixed") << 4u << QSize(320, 240) << int(QImage::Format_ARGB32) << 3 << 3000
                                         << 40 << 20 << 0.3 << 0.1 << false;
    QTest::newRow("long, row bands") << 5u << QSize(1500, 1100) << int(QImage::Format_RGB32) << 1 << 600
                                     << 1500 << 0 << 0.0 << 0.0 << false;
    QTest::newRow("long, far off the picture")
        << 6u << QSize(900, 700) << int(QImage::Format_ARGB32_Premultiplied) << 2 << 600 << 1200 << 400 << 0.1
        << 0.0 << false;
    QTest::newRow("empty clip") << 7u << QSize(100, 80) << int(QImage::Format_RGB32) << 4 << 500 << 10 << 2
                                << 0.1 << 0.1 << false;
    QTest::newRow("odd values") << 8u << QSize(200, 150) << int(QImage::Format_RGB32) << 1 << 1000 << 10 << 1
                                << 0.1 << 0.05 << true;
    QTest::newRow("widest picture") << 9u << QSize(32768, 40) << int(QImage::Format_RGB32) << 0 << 300
                                    << 32768 << 1 << 0.0 << 0.0 << false;
    QTest::newRow("tallest picture") << 10u << QSize(40, 32768) << int(QImage::Format_RGB32) << 2 << 300
                                     << 32768 << 1 << 0.0 << 0.0 << false;
}

// Random lines, many in one call, drawn here and by the painter; what is left to the painter is
// exactly the lines with an endpoint that is not a whole pixel of the picture, in their order.
void LineRasterTest::scattered() {
    QFETCH(unsigned, seed);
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
    QImage blank(size, static_cast<QImage::Format>(format));
    blank.fill(0xfff4eedcu);
    const Bands b = MakeBands(bands, size);
    std::vector<QLineF> left;
    const QImage drawn = Drawn(blank, 0xff1a2b3cu, lines, b, &left);
    const QByteArray diff = FirstDifference(Painted(blank, 0xff1a2b3cu, lines, b), drawn);
    QVERIFY2(diff.isEmpty(), diff);

    std::vector<QLineF> must;
    for (const QLineF& l : lines)
        if (MustBeLeft(l, size)) must.push_back(l);
    std::vector<QLineF> expected;
    for (qsizetype k = 0; k < std::max<qsizetype>(1, b.size()); ++k)
        expected.insert(expected.end(), must.begin(), must.end());
    QCOMPARE(left.size(), expected.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        QVERIFY2(std::memcmp(&left[i], &expected[i], sizeof(QLineF)) == 0,
                 "left " + Describe(left[i]) + " where " + Describe(expected[i]) + " was due");
}

void LineRasterTest::refused_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<double>("pixelRatio");
    QTest::addColumn<bool>("shared");
    QTest::newRow("translucent colour") << int(QImage::Format_RGB32) << QRgb(0xfe102030u) << 1.0 << false;
    QTest::newRow("transparent colour")
        << int(QImage::Format_ARGB32_Premultiplied) << QRgb(0x00102030u) << 1.0 << false;
    QTest::newRow("24-bit picture") << int(QImage::Format_RGB888) << QRgb(0xff102030u) << 1.0 << false;
    QTest::newRow("16-bit picture") << int(QImage::Format_RGB16) << QRgb(0xff102030u) << 1.0 << false;
    QTest::newRow("byte order RGBA") << int(QImage::Format_RGBA8888) << QRgb(0xff102030u) << 1.0 << false;
    QTest::newRow("device pixel ratio 2") << int(QImage::Format_RGB32) << QRgb(0xff102030u) << 2.0 << false;
    QTest::newRow("shared pixels") << int(QImage::Format_RGB32) << QRgb(0xff102030u) << 1.0 << true;
}

// Where it cannot write as the painter would, it writes nothing and leaves every line to the
// painter; a picture that shares its pixels is neither written nor detached.
void LineRasterTest::refused() {
    QFETCH(int, format);
    QFETCH(QRgb, colour);
    QFETCH(double, pixelRatio);
    QFETCH(bool, shared);
    QImage image(64, 48, static_cast<QImage::Format>(format));
    image.fill(Qt::white);
    image.setDevicePixelRatio(pixelRatio);
    const QImage before = image.copy();
    QImage other;
    if (shared) other = image;
    const uchar* bits = image.constBits();
    const std::vector<QLineF> lines = {{1, 1, 20, 7}, {5, 5, 5, 5}, {30, 40, 2, 3}, {0, 0, 63, 47}};
    std::vector<QLineF> rest = {QLineF(9, 9, 9, 9)};
    DrawThinLines(image, image.rect(), colour, lines, rest);
    QCOMPARE(rest.size(), lines.size() + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) QCOMPARE(rest[i + 1], lines[i]);
    QCOMPARE(image.constBits(), bits);
    QVERIFY(image == before);
    if (shared) QVERIFY(other == before);
}

// Several threads, each its own colour within its own band of one picture (with rows between the
// bands that nobody draws), asking for the one-time check together and drawing onto the picture at once and
// leaving the rest to a painter of their own (on a picture of its own over the same pixels, as the drawing
// threads do): the picture is the one the painter draws band after band.
void LineRasterTest::threads() {
    const QSize size(640, 480);
    const std::vector<QLineF> lines = vl::testing::ScatteredLines(size);
    constexpr int kThreads = 6;
    std::vector<QRect> bands;
    std::vector<QRgb> colours;
    for (int i = 0; i < kThreads; ++i) {
        bands.emplace_back(i % 2 ? 320 : 0, 80 * i + 1, i % 2 ? 320 : 400, 77);
        colours.push_back(qRgb(40 * i, 255 - 30 * i, (97 * i) % 256));
    }
    QImage reference(size, QImage::Format_RGB32);
    reference.fill(0xff808080u);
    for (int round = 0; round < 3; ++round) {
        QImage image = reference.copy();
        QImage expected = reference.copy();
        for (int i = 0; i < kThreads; ++i)
            Paint(expected, colours[static_cast<std::size_t>(i)], lines, &bands[static_cast<std::size_t>(i)]);
        uchar* const pixels = image.bits(); // the caller's detach, before the threads start
        std::vector<std::thread> workers;
        for (int i = 0; i < kThreads; ++i)
            workers.emplace_back([&, i] {
                const auto k = static_cast<std::size_t>(i);
                std::vector<QLineF> rest;
                DrawThinLines(image, bands[k], colours[k], lines, rest);
                QImage band(pixels, image.width(), image.height(), image.bytesPerLine(), image.format());
                Paint(band, colours[k], rest, &bands[k]);
            });
        for (std::thread& t : workers) t.join();
        const QByteArray diff = FirstDifference(expected, image);
        QVERIFY2(diff.isEmpty(), "round " + QByteArray::number(round) + ": " + diff);
    }
}

QTEST_MAIN(LineRasterTest)
#include "line_raster_test.moc"
