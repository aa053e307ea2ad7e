// The QPainter target draws canvas units through its device transform, with the pen, fill and
// font it was given.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "views/output/page_mapping.h"
#include "views/output/ui/qpainter_canvas.h"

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
};

QTEST_MAIN(QPainterCanvasTest)
#include "qpainter_canvas_test.moc"
