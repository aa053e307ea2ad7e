// The underlay in the plan window, offscreen: the underlay window enables and checks "Slikovna
// podlaga" in an open plan, the plan paints the picture under the sample survey at its activation, an
// unchecked item comes back at the next activation, and closing the underlay window disables it. The
// printed page carries the picture where the page frame shows it. In the three drawing windows joined
// as the program joins them, "Naloži slikovno podlago" keeps its tick while the underlay is loaded.
#include <QAction>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <fstream>
#include <vector>

#include "core/workspace.h"
#include "layers/ui/georef.h"
#include "layers/underlay.h"
#include "views/output/recording_canvas.h"
#include "views/plan/plan_renderer.h"
#include "platform/qt/window_host.h"
#include "support/program_windows.h"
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
    void loadItemStaysTickedWhileTheUnderlayIsLoaded_data() {
        QTest::addColumn<QString>("view");
        for (const char* v : {"tloris", "profil", "iprofil"}) QTest::newRow(v) << QString::fromLatin1(v);
    }
    // "Naloži slikovno podlago" of every open drawing window carries a tick while the underlay window
    // is loaded: after the click that loads it, after a click that shows it again, and at each
    // activation; closing the window takes the tick away.
    void loadItemStaysTickedWhileTheUnderlayIsLoaded() {
        QFETCH(QString, view);
        vl::testing::ProgramWindows pw;
        pw.OpenSample();
        const std::vector<QWidget*> views = {pw.Show<vl::Tloris>("tloris"), pw.Show<vl::Profil>("profil"),
                                             pw.Show<vl::Iprofil>("iprofil")};
        QWidget* clicked = pw.main->Window(view.toStdString());
        QVERIFY(clicked && std::count(views.begin(), views.end(), clicked) == 1);
        auto load = [](QWidget* w) { return w->findChild<QAction*>(QStringLiteral("mnupodlagaload")); };
        auto ticks = [&](bool loaded, const char* when) {
            for (QWidget* w : views) {
                if (load(w) && load(w)->isChecked() == loaded) continue;
                qWarning("%s, %s: \"Naloži slikovno podlago\" %s", qPrintable(w->objectName()), when,
                         loaded ? "without its tick" : "ticked");
                return false;
            }
            return true;
        };
        QVERIFY(ticks(false, "before the underlay"));

        // This view's item loads the underlay window.
        load(clicked)->trigger();
        QPointer<vl::Georef> georef = qobject_cast<vl::Georef*>(pw.main->Window("georef"));
        QVERIFY(georef && georef->isVisible());
        QVERIFY(pw.ws.underlayOpen);
        QVERIFY(ticks(true, "loaded by the click"));
        georef->Command1_Click(); // OK: hidden, still loaded
        QVERIFY(!georef->isVisible());
        for (QWidget* w : views) vl::WindowHost::show(w);
        QVERIFY(ticks(true, "activated"));

        // A click on the ticked item shows the window again and keeps the tick.
        load(clicked)->trigger();
        QVERIFY(georef->isVisible());
        QVERIFY(ticks(true, "shown again by the click"));
        georef->Command1_Click();
        load(clicked)->trigger();
        QVERIFY(ticks(true, "shown again by a second click"));

        // Closing the underlay window takes the ticks of every open view.
        QVERIFY(georef->close());
        QVERIFY(!pw.ws.underlayOpen);
        QVERIFY(ticks(false, "underlay window closed"));
        for (QWidget* w : views) vl::WindowHost::show(w);
        QVERIFY(ticks(false, "activated after the close"));
    }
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
