// The underlay in the plan window, offscreen: the underlay window enables and checks "Slikovna
// podlaga" in an open plan, the plan paints the picture under the sample survey at its activation, an
// unchecked item comes back at the next activation, and closing the underlay window disables it. The
// printed page carries the picture where the page frame shows it.
#include <QAction>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

#include "core/workspace.h"
#include "layers/ui/georef.h"
#include "layers/underlay.h"
#include "views/output/recording_canvas.h"
#include "views/plan/plan_renderer.h"
#include "platform/qt/window_host.h"
#include "support/view_print.h"
#include "views/plan/ui/tloris.h"
#include "layers/layer_state.h"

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
    void printedPageCarriesThePicture();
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


void UnderlayViewsTest::printedPageCarriesThePicture() {
    vl::testing::SampleEnv e;
    auto img = std::make_shared<vl::RasterImage>();
    img->width = 80;
    img->height = 60;
    img->argb.assign(80 * 60, 0xFF000000u | kPicture);
    vl::layers::UnderlayState& u = e.ws.layers.underlay;
    u.SetPicture(img);
    u.edges = {"-20", "60", "20", "-40"};
    e.ws.underlayOpen = true;

    vl::PlanViewState view;
    view.tppx = view.tppy = 15;
    view.width = 12000;
    view.height = 9000;
    vl::PlanScene scene;
    QVERIFY(vl::ActivatePlan(e.ws, view, scene));
    view.checks.podrocje = true; // printing shows the page
    view.checks.podlaga = true;
    view.checks.kompas = view.checks.ravnilo = false;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("tloris.pdf");
    vl::testing::PrintViewToPdf(pdf, e.ws, view, [&](vl::Canvas& page) {
        vl::RecordingCanvas window;
        vl::DrawPlanView(e.ws, view, scene, window, &page);
    });
    const QImage png = vl::testing::RenderPageAt10PerMm(pdf, dir.filePath("tloris"));
    QVERIFY2(!png.isNull(), "pdftoppm (poppler-utils) must run");

    // The page millimetres of a world point: its screen twips through the page mapping.
    const vl::PlanFrame frame = vl::PlanFrameOf(e.ws, view);
    const double k = vl::PaperMmPerTwip(view.zoom, view.scale, e.ws.settings.unitfactor);
    const vl::PlanProjection proj(view, frame.halfw, frame.halfh);
    auto pixelAt = [&](double east, double north, double dxMm, double dyMm) {
        const vl::CanvasPoint t = proj.ToTwips(east - scene.centrex, scene.centrez - north);
        const double x = (t.x - frame.halfw + frame.pagehalfw) * k + dxMm, y = (t.y - frame.halfh + frame.pagehalfh) * k + dyMm;
        return png.pixel(static_cast<int>(x * 10), static_cast<int>(y * 10));
    };
    auto isPicture = [](QRgb c) {
        return std::abs(qRed(c) - 200) < 12 && std::abs(qGreen(c) - 100) < 12 && std::abs(qBlue(c) - 50) < 12;
    };
    // 1 mm inside and outside the top-left corner (-20, 20) and the bottom-right corner (60, -40).
    QVERIFY(isPicture(pixelAt(-20, 20, 1, 1)));
    QVERIFY(!isPicture(pixelAt(-20, 20, -1, 1)));
    QVERIFY(!isPicture(pixelAt(-20, 20, 1, -1)));
    QVERIFY(isPicture(pixelAt(60, -40, -1, -1)));
    QVERIFY(!isPicture(pixelAt(60, -40, 1, -1)));
    QVERIFY(!isPicture(pixelAt(60, -40, -1, 1)));
}

QTEST_MAIN(UnderlayViewsTest)
#include "underlay_views_test.moc"
