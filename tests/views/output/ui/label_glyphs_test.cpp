// Labels blitted from a font's glyph atlas against the same labels drawn by QPainter::drawStaticText:
// the pixels must be the same, or the blit must refuse and leave the picture alone.

#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "views/output/page_mapping.h"
#include "views/output/ui/label_glyphs.h"
#include "views/output/ui/qpainter_canvas.h"

using namespace vl;

namespace {

// Checks BlitLabel pixel for pixel against QPainter. Each comparison builds one list of positions
// and cached layouts, blits it into one picture, draws the same list in the same order into
// another, and requires equality with no tolerance. The layouts belong to a TextLayoutCache and
// the lists only point into it, so the cache has to outlive them. Before a reference picture is
// painted from cached layouts, TextIn is called on each, because the painter reads the layout's
// text while the blit relies on its atlas. Other cases expect a refusal, split one picture among
// threads, or go through QPainterCanvas.
constexpr int kWidth = 240, kHeight = 150;

const std::string kTexts[] = {"T1234", "A17",    "čšžČŠŽ", "Žiga 3 in Šime", " x  y ",
                              "WAVE",  "j,q;y_", "0",      "T64999",         "Čop-2.5"};

QFont MakeFont(const char* family, double size, bool bold, bool italic) {
    QFont f{QString::fromLatin1(family)};
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Holds a borrowed pointer to a layout in the cache. Lists of these are built while further texts
// are still being added, so they rely on earlier layouts staying where they are as the cache
// grows.
struct Placed {
    QPointF at;
    const TextLayoutCache::Layout* layout;
};

// The first pixel where two pictures differ, for the message; empty when they are the same.
QByteArray FirstDifference(const QImage& a, const QImage& b) {
    // Scans row by row, so the reported pixel is the topmost difference and the leftmost in its
    // row. The bounds come from `a` alone; `b` must be at least as large.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QByteArray("pixel (") + QByteArray::number(x) + "," + QByteArray::number(y) +
                       "): " + QByteArray::number(a.pixel(x, y), 16) + " against " +
                       QByteArray::number(b.pixel(x, y), 16);
    return {};
}

// Paints the reference picture. `top` and `bottom` are half-open, as in BlitLabel: 37 and 91 give
// a clip 54 rows high, covering rows 37 to 90. Every label's `text` must already exist, since it
// is dereferenced here.
QImage Painted(const QFont& font, const std::vector<Placed>& labels, QRgb pen, QRgb background, int top,
               int bottom) {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(background);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Shape antialiasing is off, so glyph smoothing is asked for separately.
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.setPen(QColor::fromRgb(pen));
    p.setClipRect(QRect(0, top, kWidth, bottom - top));
    // Overlapping labels blend over one another, so the result depends on the list's order; the
    // blitting loops walk the same order.
    for (const Placed& l : labels) p.drawStaticText(l.at, *l.layout->text);
    return img;
}

// Labels scattered over the picture and beyond its edges, each with a second one over most of it.
std::vector<Placed> Scatter(TextLayoutCache& cache, const QFont& font, unsigned seed) {
    TextLayoutCache::Texts& texts = cache.ForFont(font.key());
    // A fixed seed makes a failing picture reproducible from run to run with the same build.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> x(-40, kWidth + 5), y(-25, kHeight + 5), nudge(-3, 3);
    std::vector<Placed> out;
    for (int i = 0; i < 120; ++i) {
        // The index wraps over the ten texts, so the 120 turns use each text twelve times and
        // mostly fetch layouts the cache already holds.
        const std::string& text = kTexts[static_cast<std::size_t>(i) % std::size(kTexts)];
        const TextLayoutCache::Layout& l = cache.Get(texts, font, text);
        // The return value is dropped on purpose: the call is made so that `text` is there when
        // Painted dereferences it.
        l.TextIn(font, text); // the painter's layout, for the reference picture
        const QPointF at(x(rng), y(rng));
        out.push_back({at, &l});
        // Every fourth label gets a second copy at most 3 pixels across and 1 pixel down from the
        // first, so that glyph edges blend over glyph edges. That adds 30 labels to the 120.
        if (i % 4 == 0) out.push_back({at + QPointF(nudge(rng), nudge(rng) / 3), &l});
    }
    return out;
}

} // namespace

// QTest runs each private slot as a test; a slot whose name ends in `_data` supplies the rows for
// the slot it is named after, which is then run once per row.
class LabelGlyphsTest : public QObject {
    Q_OBJECT
  private slots:
    void blitsThePainterPixels_data() {
        QTest::addColumn<QFont>("font");
        QTest::newRow("Arial 6") << MakeFont("Arial", 6, false, false);
        QTest::newRow("Arial 8.25") << MakeFont("Arial", 8.25, false, false);
        QTest::newRow("Arial 10 bold") << MakeFont("Arial", 10, true, false);
        QTest::newRow("Arial 12 italic") << MakeFont("Arial", 12, false, true);
        QTest::newRow("Times New Roman 16 bold italic") << MakeFont("Times New Roman", 16, true, true);
        QTest::newRow("Courier New 9") << MakeFont("Courier New", 9, false, false);
        QTest::newRow("Arial 30") << MakeFont("Arial", 30, false, false);
    }
    void blitsThePainterPixels() {
        QFETCH(QFont, font);
        TextLayoutCache cache;
        const std::vector<Placed> labels = Scatter(cache, font, 7);
        // Checked before any blitting, so that a font without an atlas is reported as such and not
        // as a refused blit.
        for (const Placed& l : labels) QVERIFY2(l.layout->atlas, "the font's labels are blitted here");
        struct Scene {
            QRgb pen, background;
            int top, bottom; // clip rows
        };
        // The row ranges are the whole picture, a band inside it (37 to 90), the single row 5, and
        // a range reaching 20 rows past both the top and the bottom, which must act like the whole
        // picture.
        const Scene scenes[] = {{0xff000000u, 0xffffffffu, 0, kHeight},
                                {0xffffffffu, 0xff000000u, 37, 91},
                                {0xffc02010u, 0xff7fa0c0u, 5, 6},
                                {0xff2f6fbfu, 0xfffff0d8u, -20, kHeight + 20}};
        for (const Scene& s : scenes) {
            QImage blitted(kWidth, kHeight, QImage::Format_RGB32);
            blitted.fill(s.background);
            for (const Placed& l : labels)
                QVERIFY(BlitLabel(blitted, s.top, s.bottom, l.at, *l.layout, s.pen));
            const QImage painted = Painted(font, labels, s.pen, s.background, s.top, s.bottom);
            QVERIFY2(painted == blitted, FirstDifference(painted, blitted).constData());
        }
    }

    // Positions on and either side of the steps where the engine's rounding of a position decides.
    void blitsEveryFractionOfAPixel() {
        const QFont font = MakeFont("Arial", 8.25, false, false);
        TextLayoutCache cache;
        const TextLayoutCache::Layout& l = cache.Get(cache.ForFont(font.key()), font, "T1w");
        QVERIFY(l.atlas);
        l.TextIn(font, "T1w"); // the painter's layout, for the reference picture
        std::vector<Placed> labels;
        // Steps of 1/256 are exact in a double, so the halves and quarters are hit precisely: k =
        // 128 gives f = 0.5.
        for (int k = 0; k < 256; ++k) {
            const double f = k / 256.0;
            // Eight labels to a row, 28 pixels apart, with rows 4.5 pixels apart, so odd rows
            // start half a pixel further down. For k = 9 the position is (30 + f, 7.5 + f) with f
            // = 9/256. The last one, k = 255, starts near (199, 143.5), still inside the picture.
            labels.push_back({QPointF(2 + (k % 8) * 28 + f, 3 + (k / 8) * 4.5 + f), &l});
            // These run from (-3, -5) to almost (-4, -5.5), across the top left corner, so they
            // also test cutting at two edges at once.
            labels.push_back({QPointF(-3 - f, -5 - 0.5 * f), &l}); // negative positions truncate toward zero
        }
        QImage blitted(kWidth, kHeight, QImage::Format_RGB32);
        blitted.fill(Qt::white);
        for (const Placed& p : labels) QVERIFY(BlitLabel(blitted, 0, kHeight, p.at, *p.layout, 0xff000000u));
        const QImage painted = Painted(font, labels, 0xff000000u, 0xffffffffu, 0, kHeight);
        QVERIFY2(painted == blitted, FirstDifference(painted, blitted).constData());
    }

    // Lines drawn with the text, and glyphs the engine draws as outlines rather than from its cache.
    void fontsLeftToThePainter_data() {
        QTest::addColumn<QFont>("font");
        QFont underlined = MakeFont("Arial", 8.25, false, false);
        underlined.setUnderline(true);
        QFont struck = MakeFont("Arial", 8.25, false, false);
        struck.setStrikeOut(true);
        QTest::newRow("underline") << underlined;
        QTest::newRow("strike-out") << struck;
        QTest::newRow("60 pt") << MakeFont("Arial", 60, false, false);
    }
    void fontsLeftToThePainter() {
        QFETCH(QFont, font);
        TextLayoutCache cache;
        const TextLayoutCache::Layout& l = cache.Get(cache.ForFont(font.key()), font, "T12");
        // A null atlas is how a layout says its font is left to the painter; BlitLabel must then
        // return false.
        QVERIFY(!l.atlas);
        QImage img(kWidth, kHeight, QImage::Format_RGB32);
        img.fill(Qt::white);
        QVERIFY(!BlitLabel(img, 0, kHeight, QPointF(10, 10), l, 0xff000000u));
        // Samples the label's origin and a point five pixels in from it, both of which must still
        // be white.
        QVERIFY(img.pixel(10, 10) == 0xffffffffu && img.pixel(15, 15) == 0xffffffffu);
    }

    void refusesWhatItCannotDrawAsThePainterDoes_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<int>("dpi"); // 0: the picture's own
        QTest::addColumn<bool>("shared");
        QTest::addColumn<bool>("blits");
        const QPointF ok(20.3, 10.6);
        const int rgb32 = QImage::Format_RGB32;
        // The one row that must succeed. Each row below changes a single thing from it, so a
        // refusal there can be put down to that change.
        QTest::newRow("blits") << rgb32 << ok << 0xff000000u << 0 << false << true;
        QTest::newRow("premultiplied picture")
            << int(QImage::Format_ARGB32_Premultiplied) << ok << 0xff000000u << 0 << false << false;
        QTest::newRow("24-bit picture")
            << int(QImage::Format_RGB888) << ok << 0xff000000u << 0 << false << false;
        QTest::newRow("translucent colour") << rgb32 << ok << 0x80000000u << 0 << false << false;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("NaN across") << rgb32 << QPointF(nan, 10) << 0xff000000u << 0 << false << false;
        QTest::newRow("NaN down") << rgb32 << QPointF(10, nan) << 0xff000000u << 0 << false << false;
        // Finite, but far outside the range of a 32-bit int, so converting it to a pixel position
        // without a range check would be undefined behaviour.
        QTest::newRow("far away") << rgb32 << QPointF(-1e12, 10) << 0xff000000u << 0 << false << false;
        QTest::newRow("infinity") << rgb32 << QPointF(10, std::numeric_limits<double>::infinity())
                                  << 0xff000000u << 0 << false << false;
        QTest::newRow("another resolution") << rgb32 << ok << 0xff000000u << 150 << false << false;
        QTest::newRow("pixels shared with a copy") << rgb32 << ok << 0xff000000u << 0 << true << false;
    }
    void refusesWhatItCannotDrawAsThePainterDoes() {
        QFETCH(int, format);
        QFETCH(QPointF, at);
        QFETCH(uint, colour);
        QFETCH(int, dpi);
        QFETCH(bool, shared);
        QFETCH(bool, blits);
        const QFont font = MakeFont("Arial", 8.25, false, false);
        TextLayoutCache cache;
        const TextLayoutCache::Layout& l = cache.Get(cache.ForFont(font.key()), font, "TTT");
        QVERIFY(l.atlas);
        QImage img(kWidth, kHeight, static_cast<QImage::Format>(format));
        img.fill(Qt::white);
        if (dpi) {
            // Dots per inch become dots per metre: 150 / 0.0254 is about 5905.5, stored as 5906.
            // With 0 the picture keeps the resolution it was created with.
            img.setDotsPerMeterX(qRound(dpi / 0.0254));
            img.setDotsPerMeterY(qRound(dpi / 0.0254));
        }
        // QImage::copy makes a deep copy, so `img` remains the sole owner of its pixels. The plain
        // assignment to `copy` below shares them instead, and `copy` has to stay alive during the
        // blit for that row to test sharing.
        const QImage before = img.copy();
        const QImage copy = shared ? img : QImage();
        QCOMPARE(BlitLabel(img, 0, kHeight, at, l, colour), blits);
        // Works both ways: a refusal must leave every pixel as it was, and a successful blit must
        // have changed at least one.
        QCOMPARE(img == before, !blits);
        // Writing through the shared pixels would change `copy` as well, which comparing `img`
        // alone would not tell apart from a detach.
        if (shared) QVERIFY(copy == before);
    }

    // Hundreds of labels piled on one place, as a profile seen edge-on piles its stations' names: their
    // pixels reach the colour and are blended over again, in colours that keep themselves under that
    // blending (black, white) and in colours the rounding moves off themselves.
    void pilesOfLabelsBlitAsThePainterDraws() {
        const QFont font = MakeFont("Arial", 8.25, false, false);
        TextLayoutCache cache;
        TextLayoutCache::Texts& texts = cache.ForFont(font.key());
        std::mt19937 rng(5);
        // All 600 labels start within an area 30 pixels wide and 6 high, which is what makes them
        // pile up.
        std::uniform_real_distribution<double> x(60, 90), y(60, 66);
        std::vector<Placed> labels;
        for (int i = 0; i < 600; ++i) {
            const std::string& text = kTexts[static_cast<std::size_t>(i) % std::size(kTexts)];
            const TextLayoutCache::Layout& l = cache.Get(texts, font, text);
            l.TextIn(font, text);
            labels.push_back({QPointF(x(rng), y(rng)), &l});
        }
        // Each colour starts again on a fresh background, so one colour's rounding cannot carry
        // over into the next.
        for (const QRgb pen : {0xff000000u, 0xffffffffu, 0xff808080u, 0xffc02010u, 0xff2f6fbfu}) {
            QImage blitted(kWidth, kHeight, QImage::Format_RGB32);
            blitted.fill(0xffe0f0ffu);
            for (const Placed& l : labels) QVERIFY(BlitLabel(blitted, 0, kHeight, l.at, *l.layout, pen));
            const QImage painted = Painted(font, labels, pen, 0xffe0f0ffu, 0, kHeight);
            QVERIFY2(painted == blitted,
                     (QByteArray::number(pen, 16) + ": " + FirstDifference(painted, blitted)).constData());
        }
    }

    // Bands of one picture, of rows and of columns, blitted side by side on threads of their own,
    // against the whole picture blitted on one.
    void threadsOnBandsBlitAsOneThread() {
        const QFont font = MakeFont("Arial", 8.25, false, false);
        TextLayoutCache cache;
        TextLayoutCache::Texts& texts = cache.ForFont(font.key());
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> x(-20, 620), y(-10, 410);
        std::vector<Placed> labels;
        // The cache is filled here, on one thread, with 20000 different texts. The threads below
        // only read the finished layouts and never call the cache.
        for (int i = 0; i < 20000; ++i)
            labels.push_back({QPointF(x(rng), y(rng)), &cache.Get(texts, font, "T" + std::to_string(i))});
        QImage one(600, 400, QImage::Format_RGB32), banded(600, 400, QImage::Format_RGB32);
        one.fill(0xffe0f0ffu);
        banded.fill(0xffe0f0ffu);
        for (const Placed& l : labels) QVERIFY(BlitLabel(one, 0, 400, l.at, *l.layout, 0xff102040u));
        banded.bits(); // detached once, before the threads share it
        std::vector<std::thread> threads;
        // One char per thread rather than vector<bool>, whose packed bits would make neighbouring
        // threads write to the same memory. The flags are checked only after the joins.
        std::vector<char> refused(8, 0);
        for (int b = 0; b < 8; ++b)
            threads.emplace_back([&, b] {
                // Each thread walks the whole list and lets the row limits cut it, so labels
                // overlap in the same order as in the single-threaded picture. Band 3, for
                // example, writes rows 150 to 199.
                for (const Placed& l : labels)
                    if (!BlitLabel(banded, b * 50, b * 50 + 50, l.at, *l.layout, 0xff102040u))
                        refused[static_cast<std::size_t>(b)] = 1;
            });
        for (std::thread& t : threads) t.join();
        QVERIFY(std::count(refused.begin(), refused.end(), 1) == 0);
        QVERIFY2(one == banded, FirstDifference(one, banded).constData());

        // Bands of columns, most of their edges between the groups of four pixels the blending takes
        // together, one of them a single column wide.
        const int edges[] = {0, 37, 75, 150, 301, 302, 450, 599, 600};
        // A new picture is compared with the same `one`. Columns 301 and 599 each form a band of
        // their own.
        QImage columns(600, 400, QImage::Format_RGB32);
        columns.fill(0xffe0f0ffu);
        columns.bits();
        threads.clear();
        // Nine edges give eight bands, matching the eight flags in `refused`, which are all still
        // zero after the check above.
        for (std::size_t b = 0; b + 1 < std::size(edges); ++b)
            threads.emplace_back([&, b] {
                for (const Placed& l : labels)
                    if (!BlitLabel(columns, 0, 400, l.at, *l.layout, 0xff102040u, edges[b], edges[b + 1]))
                        refused[b] = 1;
            });
        for (std::thread& t : threads) t.join();
        QVERIFY(std::count(refused.begin(), refused.end(), 1) == 0);
        QVERIFY2(one == columns, FirstDifference(one, columns).constData());
    }

    // The canvas blits its labels where the painter would draw them, in the font's colour, through its
    // transform, and leaves a transformed painter's labels to the painter.
    void canvasBlitsAsItsPainterDraws() {
        PageFrame frame;
        frame.tppx = frame.tppy = 15;
        const DeviceTransform screen = PageMapping(frame, PageUnit::ScreenPixels);
        vl::Font font;
        // The three channels differ, so swapping any two of them would show up in the comparison.
        font.colour = {200, 30, 60};
        const std::string texts[] = {"T1", "ŠČ7", "T64999"};
        const CanvasPoint at[] = {{151.3, 202.9}, {1500.7, 33.1}, {-40.2, 1200.5}};
        TextLayoutCache cache;
        QImage blitted(kWidth, kHeight, QImage::Format_RGB32), painted(kWidth, kHeight, QImage::Format_RGB32);
        blitted.fill(Qt::white);
        painted.fill(Qt::white);
        {
            QPainter p(&blitted);
            // This canvas is given the cache and the reference canvas further down is not; both
            // use the same mapping and font.
            QPainterCanvas c(p, screen, &cache);
            c.SetFont(font);
            for (std::size_t i = 0; i < std::size(texts); ++i) {
                c.Text(at[i], texts[i]);
                // The same label again over part of it, on rows that cut it.
                const TextLayoutCache::Layout& l =
                    cache.Get(cache.ForFont(c.CurrentQFont().key()), c.CurrentQFont(), texts[i]);
                // The row limit grows with each label: 60, 68, then 76, exclusive. The reference
                // picture sets painter clips of the same heights.
                QVERIFY(c.BlitText({at[i].x + 20, at[i].y + 50}, l, 0, 60 + 8 * static_cast<int>(i)));
            }
        }
        {
            QPainter p(&painted);
            QPainterCanvas c(p, screen);
            c.SetFont(font);
            const QFont& qfont = c.CurrentQFont();
            for (std::size_t i = 0; i < std::size(texts); ++i) {
                // Laid out afresh and held by value, so the reference does not depend on the cache
                // being tested.
                const TextLayoutCache::Layout l = LayOutLabel(qfont, texts[i]);
                c.TextLayout(at[i], *l.text);
                p.setClipRect(QRect(0, 0, kWidth, 60 + 8 * static_cast<int>(i)));
                c.TextLayout({at[i].x + 20, at[i].y + 50}, *l.text);
                // Without lifting the clip, the next label's first copy would be cut too, though
                // the blitted picture draws it whole.
                p.setClipping(false);
            }
        }
        QVERIFY2(painted == blitted, FirstDifference(painted, blitted).constData());

        QImage img(kWidth, kHeight, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.scale(2, 2);
        QPainterCanvas c(p, screen, &cache);
        c.SetFont(font);
        const TextLayoutCache::Layout& l =
            cache.Get(cache.ForFont(c.CurrentQFont().key()), c.CurrentQFont(), "T1");
        // Shows that the font itself can be blitted, so the refusal on the next line comes from
        // the painter's scaling.
        QVERIFY(l.atlas);
        QVERIFY(!c.BlitText({150, 150}, l, 0, kHeight));
    }
};

// Supplies main() with the application object that fonts need. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(LabelGlyphsTest)
#include "label_glyphs_test.moc"
