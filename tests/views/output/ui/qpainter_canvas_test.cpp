// The QPainter target draws canvas units through its device transform, with the pen, fill and
// font it was given.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <vector>

#include "views/output/page_mapping.h"
#include "views/output/ui/qpainter_canvas.h"

namespace {

// The thin pen the canvas draws one-pixel outlines with, for drawing the same picture by hand.
QPen ThinPen(QColor colour) {
    QPen pen(colour);
    pen.setWidth(0);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QImage Blank() {
    QImage img(120, 90, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

vl::Pen CanvasPen(vl::Rgb colour, double width = 1) {
    vl::Pen pen;
    pen.colour = colour;
    pen.width = width;
    return pen;
}

// The four faces of a passage between two end sections a1..d1 and a2..d2, as the profile draws
// them: each face shares two edges with its neighbours.
std::vector<std::vector<QPointF>> Faces(const QPointF (&e)[8]) {
    const QPointF &a1 = e[0], &b1 = e[1], &c1 = e[2], &d1 = e[3], &a2 = e[4], &b2 = e[5], &c2 = e[6],
                  &d2 = e[7];
    return {{b1, b2, c2, c1}, {a1, a2, d2, d1}, {c1, c2, a2, a1}, {d1, d2, b2, b1}};
}

std::vector<vl::CanvasPoint> ToCanvas(const std::vector<QPointF>& poly) {
    std::vector<vl::CanvasPoint> out;
    for (const QPointF& p : poly) out.push_back({p.x(), p.y()});
    return out;
}

} // namespace

class QPainterCanvasTest : public QObject {
    Q_OBJECT
  private slots:
    void drawsThroughTheTransform() {
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            vl::PageFrame f;
            f.tppx = f.tppy = 15;
            vl::QPainterCanvas c(p, vl::PageMapping(f, vl::PageUnit::ScreenPixels));
            vl::Pen pen;
            pen.colour = {255, 0, 0};
            c.SetPen(pen);
            c.Line({150, 300}, {1500, 300}); // pixels (10,20)-(100,20)
            vl::Fill fill{true, {0, 0, 255}};
            c.SetFill(fill);
            pen.colour = {0, 0, 255};
            c.SetPen(pen);
            const vl::CanvasPoint sq[] = {{1800, 900}, {2700, 900}, {2700, 1350}, {1800, 1350}};
            c.Polygon(sq); // pixels 120..180 x 60..90
            c.SetFill({});
            pen.colour = {0, 128, 0};
            c.SetPen(pen);
            c.Ellipse({750, 1050}, 150, 150); // centre (50,70), radius 10 px
            vl::Font font;
            font.size = 14;
            font.colour = {0, 0, 0};
            c.SetFont(font);
            c.Text({150, 1200}, "Č5");
        }
        QCOMPARE(img.pixelColor(50, 20), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(150, 75), QColor(0, 0, 255));
        QCOMPARE(img.pixelColor(40, 70), QColor(0, 128, 0));
        QCOMPARE(img.pixelColor(50, 70), QColor(Qt::white)); // outlined only
        // Some dark text pixels below and right of (10, 80).
        int dark = 0;
        for (int y = 80; y < 100; ++y)
            for (int x = 10; x < 40; ++x)
                if (img.pixelColor(x, y).lightness() < 100) ++dark;
        QVERIFY(dark > 5);
    }

    // Faces that share edges draw each shared edge once; the picture is the one every edge drawn
    // gives, on whole pixels, on fractions and with edges running either way.
    void sharedEdgesGiveTheSamePicture() {
        const QPointF cases[][8] = {
            {{10, 10}, {10, 30}, {20, 20}, {5, 22}, {90, 15}, {88, 40}, {100, 25}, {80, 30}},
            {{10.3, 10.6},
             {10.5, 30.2},
             {20.7, 20.1},
             {5.4, 22.9},
             {90.2, 15.5},
             {88.6, 40.4},
             {100.1, 25.5},
             {80.5, 30.5}},
            {{40, 40}, {40, 40}, {41, 42}, {39, 41}, {43, 44}, {43, 44}, {45, 47}, {42, 47}}, // collapsed
                                                                                              // points
            {{110, 80}, {5, 5}, {60, 2}, {2, 85}, {12, 12}, {100, 60}, {30, 70}, {70, 30}}, // crossing faces
        };
        for (const auto& ends : cases) {
            const auto faces = Faces(ends);
            QImage got = Blank(), want = Blank();
            {
                QPainter p(&got);
                vl::QPainterCanvas c(p, vl::DeviceTransform{});
                c.SetPen(CanvasPen({200, 0, 0}));
                for (const auto& f : faces) c.Polygon(ToCanvas(f));
                c.SetPen(CanvasPen({0, 0, 200})); // the leg after the walls
                c.Line({ends[0].x(), ends[0].y()}, {ends[4].x(), ends[4].y()});
                c.SetPen(CanvasPen({200, 0, 0})); // the next shot's faces: the same edges again
                for (const auto& f : faces) c.Polygon(ToCanvas(f));
            }
            {
                QPainter p(&want);
                for (int pass = 0; pass < 2; ++pass) {
                    p.setPen(ThinPen(QColor(200, 0, 0)));
                    for (const auto& f : faces)
                        for (std::size_t i = 0; i < f.size(); ++i)
                            p.drawLine(f[(i + f.size() - 1) % f.size()], f[i]);
                    if (pass == 0) {
                        p.setPen(ThinPen(QColor(0, 0, 200)));
                        p.drawLine(ends[0], ends[4]);
                    }
                }
            }
            QCOMPARE(got, want);
        }
    }

    // An edge drawn again after another colour painted over it is painted again.
    void edgeAgainAfterAnotherColour() {
        QImage img = Blank();
        {
            QPainter p(&img);
            vl::QPainterCanvas c(p, vl::DeviceTransform{});
            const vl::CanvasPoint quad[] = {{10, 10}, {60, 10}, {60, 50}, {10, 50}};
            c.SetPen(CanvasPen({255, 0, 0}));
            c.Polygon(quad);
            c.SetPen(CanvasPen({0, 0, 255}));
            c.Line({10, 10}, {60, 10});
            const vl::CanvasPoint over[] = {{60, 50}, {60, 10}, {100, 30}};
            c.Polygon(over);
            c.SetPen(CanvasPen({255, 0, 0}));
            c.Polygon(quad);
        }
        QCOMPARE(img.pixelColor(35, 10), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(60, 30), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(80, 20), QColor(0, 0, 255)); // the blue triangle's own edge stays
    }

    // Pens, fills and modes switched back and forth give the picture a painter set afresh for every
    // shape gives, also when a caller used the painter in between.
    void switchedStylesDrawAsSetAfresh() {
        const vl::Rgb colours[] = {{200, 0, 0}, {0, 150, 0}, {0, 0, 200}, {200, 0, 0}};
        QImage got = Blank(), want = Blank();
        {
            QPainter p(&got);
            vl::QPainterCanvas c(p, vl::DeviceTransform{});
            for (int i = 0; i < 48; ++i) {
                const vl::Rgb col = colours[i % 4];
                const double x = 5 + (i * 17) % 100, y = 5 + (i * 7) % 70;
                const vl::CanvasPoint shape[] = {{x, y}, {x + 14, y + 3}, {x + 9, y + 15}, {x - 2, y + 9}};
                c.SetFill(i % 3 == 0 ? vl::Fill{} : vl::Fill{true, colours[(i + 1) % 4], false});
                if (i % 7 == 0) c.SetFill({false, colours[(i + 2) % 4], true});
                c.SetPen(CanvasPen(col, i % 5 == 0 ? 3 : 1));
                c.Polygon(shape);
                c.Line({x, y}, {x + 20, y - 4});
                if (i % 6 == 0) {
                    vl::Font f;
                    f.colour = colours[(i + 3) % 4];
                    c.SetFont(f);
                    c.Text({x, y}, "T1");
                }
                if (i % 11 == 0) {
                    c.painter().setPen(Qt::magenta);
                    c.painter().setBrush(Qt::yellow);
                    c.painter().setCompositionMode(QPainter::RasterOp_NotDestination);
                }
            }
        }
        {
            QPainter p(&want);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            for (int i = 0; i < 48; ++i) {
                const vl::Rgb col = colours[i % 4];
                const double x = 5 + (i * 17) % 100, y = 5 + (i * 7) % 70;
                const QPointF shape[] = {{x, y}, {x + 14, y + 3}, {x + 9, y + 15}, {x - 2, y + 9}};
                QPen pen = ThinPen(vl::ToQColor(col));
                if (i % 5 == 0) pen.setWidthF(3), pen.setCosmetic(false);
                p.setPen(pen);
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                if (i % 7 == 0)
                    p.setBrush(QBrush(vl::ToQColor(colours[(i + 2) % 4]), Qt::DiagCrossPattern));
                else if (i % 3 == 0)
                    p.setBrush(Qt::NoBrush);
                else
                    p.setBrush(vl::ToQColor(colours[(i + 1) % 4]));
                if (p.brush().style() == Qt::NoBrush && i % 5 != 0) {
                    for (int k = 0; k < 4; ++k) p.drawLine(shape[(k + 3) % 4], shape[k]);
                } else {
                    p.drawPolygon(shape, 4, Qt::OddEvenFill);
                }
                p.drawLine(QPointF(x, y), QPointF(x + 20, y - 4));
                if (i % 6 == 0) {
                    QFont f(QStringLiteral("Arial"));
                    f.setPointSizeF(8.25);
                    p.setFont(f);
                    p.setPen(vl::ToQColor(colours[(i + 3) % 4]));
                    p.drawText(QPointF(x, y + QFontMetricsF(f, p.device()).ascent()), QStringLiteral("T1"));
                }
            }
        }
        QCOMPARE(got, want);
    }

    // A station mark stamped after an inverting pen is painted, not inverted.
    void stampAfterInvertedLine() {
        QImage img = Blank();
        {
            QPainter p(&img);
            vl::QPainterCanvas c(p, vl::DeviceTransform{});
            vl::Pen inv;
            inv.invert = true;
            c.SetPen(inv);
            c.Line({0, 5}, {100, 5});
            c.SetPen(CanvasPen({0, 0, 255}, 3));
            c.Ellipse({50, 50}, 1, 1);
        }
        QCOMPARE(img.pixelColor(10, 5), QColor(0, 0, 0));
        QCOMPARE(img.pixelColor(50, 50), QColor(0, 0, 255));
    }

    void invertedLinesOnImages() {
        QImage img(20, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            vl::QPainterCanvas c(p, vl::DeviceTransform{});
            vl::Pen pen;
            pen.invert = true;
            c.SetPen(pen);
            c.Line({0, 5}, {19, 5});
        }
        QCOMPARE(img.pixelColor(10, 5), QColor(0, 0, 0));
    }

    // Label layouts kept from earlier repaints are found first where the label stood last time;
    // repaints that draw other labels, in another order or in another font, must still get each
    // label's own layout: the picture is the one a new cache gives.
    void keptLabelLayoutsFollowTheLabelNotItsPlace() {
        struct Label {
            const char* text;
            double size;
        };
        const std::vector<std::vector<Label>> repaints = {
            {{"V1", 8}, {"V2", 8}, {"A12", 12}},
            {{"V2", 8}, {"V1", 8}, {"A12", 12}},
            {{"V2", 8}, {"V1", 12}},
            {{"V1", 8}, {"V2", 8}, {"A12", 12}, {"B", 8}},
            {{"V1", 8}, {"V2", 8}, {"A12", 12}, {"B", 8}},
        };
        auto draw = [](vl::TextLayoutCache& cache, const std::vector<Label>& labels) {
            QImage img(240, 40, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            vl::QPainterCanvas c(p, vl::DeviceTransform{}, &cache);
            double x = 2;
            for (const Label& l : labels) {
                vl::Font f;
                f.name = "DejaVu Sans";
                f.size = l.size;
                c.SetFont(f);
                c.Text({x, 5}, l.text);
                x += 55;
            }
            return img;
        };
        vl::TextLayoutCache kept;
        for (const auto& labels : repaints) {
            vl::TextLayoutCache fresh;
            const QImage expected = draw(fresh, labels);
            QCOMPARE(draw(kept, labels), expected);
        }
        QCOMPARE(kept.Size(), std::size_t{5}); // V1 and V2 at 8, A12 at 12, V1 at 12, B at 8
    }

    // A font's table finds each text by all its bytes: short and long ones, ones that share their
    // first bytes, the empty one; its layouts stay where they are while the table grows.
    void textTableFindsEachTextByItsBytes() {
        std::vector<std::string> texts = {"",
                                          "A",
                                          "čšž",
                                          std::string(15, 'x'),
                                          std::string(16, 'x'),
                                          std::string(15, 'x') + "y",
                                          std::string("a\0b", 3)};
        for (int k = 0; k < 3000; ++k) {
            texts.push_back("T" + std::to_string(k));
            texts.push_back("Dolga postaja številka " + std::to_string(k)); // past the slot's bytes
        }
        vl::TextLayoutCache::Texts table;
        std::vector<const vl::TextLayoutCache::Layout*> at;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i == 100) table.Reserve(5000); // grown ahead, as a repaint of many new labels does
            bool made = false;
            vl::TextLayoutCache::Layout& l = table.Place(texts[i], made);
            QVERIFY(made);
            l.id = static_cast<std::uint32_t>(i);
            at.push_back(&l);
        }
        QCOMPARE(table.Size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            QCOMPARE(table.Find(texts[i]), at[i]);
            QCOMPARE(table.Find(texts[i])->id, static_cast<std::uint32_t>(i));
            bool made = true;
            QCOMPARE(&table.Place(texts[i], made), at[i]);
            QVERIFY(!made);
        }
        for (const std::string& absent : {std::string(14, 'x'), std::string(17, 'x'), std::string("T3000"),
                                          std::string("Dolga postaja številka 3000"), std::string("a")})
            QVERIFY(!table.Find(absent));
        QVERIFY(!vl::TextLayoutCache::Texts{}.Find("A"));
    }
};

QTEST_MAIN(QPainterCanvasTest)
#include "qpainter_canvas_test.moc"
