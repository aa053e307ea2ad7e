// The underlay in the plan window, offscreen: the underlay window enables and checks "Slikovna
// podlaga" in an open plan, the plan paints the picture under the sample survey at its activation, an
// unchecked item comes back at the next activation, and closing the underlay window disables it.
#include <QAction>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

#include "core/workspace.h"
#include "layers/ui/georef.h"
#include "platform/qt/window_host.h"
#include "support/view_print.h"
#include "views/plan/ui/tloris.h"

namespace {

const QRgb kPicture = qRgb(200, 100, 50);

// The share of the plan's pixels that show the picture's colour.
double PictureShare(vl::Tloris& w) {
    const QImage img = w.surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    long n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == kPicture ? 1 : 0;
    return img.isNull() ? 0 : static_cast<double>(n) / (img.width() * img.height());
}

} // namespace

class UnderlayViewsTest : public QObject {
    Q_OBJECT
  private slots:
    void planShowsAndHidesTheUnderlay() {
        vl::testing::SampleEnv e;
        vl::Tloris plan(e.ws);
        plan.resize(800, 600);
        vl::WindowHost::show(&plan);
        QVERIFY(QTest::qWaitForWindowExposed(&plan));
        QAction* show = plan.findChild<QAction*>(QStringLiteral("mnupodlaga"));
        QAction* load = plan.findChild<QAction*>(QStringLiteral("mnupodlagaload"));
        QVERIFY(show && load);
        QVERIFY(!show->isEnabled());

        // A picture of one colour over east -20..60 and north -40..20, the whole sample survey.
        QTemporaryDir dir;
        const std::string bmp = (dir.path() + QStringLiteral("/karta.bmp")).toStdString();
        QImage img(800, 600, QImage::Format_RGB32);
        img.fill(kPicture);
        QVERIFY(img.save(QString::fromStdString(bmp)));
        std::ofstream(dir.path().toStdString() + "/karta.bpw", std::ios::binary) << "0.1\r\n0\r\n0\r\n-0.1\r\n-20\r\n20\r\n";

        QPointer<vl::Georef> georef = new vl::Georef(e.ws);
        vl::WindowHost::show(georef);
        QVERIFY(show->isEnabled());
        QVERIFY(show->isChecked());
        QVERIFY(load->isChecked());
        QVERIFY(georef->LoadPicture(bmp));
        georef->Command1_Click(); // OK: the edges are in order, the window hides
        QVERIFY(!georef->isVisible());
        vl::WindowHost::show(&plan);
        QVERIFY(PictureShare(plan) > 0.3); // under the survey, over much of the window

        // Unchecked, the picture goes; the next activation brings it back while the window is loaded.
        show->trigger();
        QVERIFY(!show->isChecked());
        QCOMPARE(PictureShare(plan), 0.0);
        e.ws.viewReload = "+++";
        vl::WindowHost::show(&plan);
        QVERIFY(show->isChecked());
        QVERIFY(PictureShare(plan) > 0.3);

        // Closing the underlay window (Yes) disables the item and the plan paints no picture.
        e.prompter.answers.push_back(vl::kAnswerYes);
        QVERIFY(georef->close());
        QVERIFY(!show->isEnabled());
        QVERIFY(!load->isChecked());
        QVERIFY(!e.ws.underlayOpen);
        QCOMPARE(PictureShare(plan), 0.0);
    }
};

QTEST_MAIN(UnderlayViewsTest)
#include "underlay_views_test.moc"
