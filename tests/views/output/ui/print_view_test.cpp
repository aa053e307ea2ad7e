// Printing the drawing windows (plan, profile, extended profile) at a scale through QPrinter into a
// PDF file (paper, orientation, the ruler's length, the grid crosses), the page-spill question, the
// scale prompt, the page-setup window and the bitmap export read back with ImageMagick.
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <cmath>
#include <memory>

#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "views/output/grid_marks.h"
#include "views/output/ui/print_view.h"
#include "views/output/ui/robovi.h"
#include "views/plan/plan_renderer.h"
#include "views/plan/ui/tloris.h"
#include "views/profile/ui/profil.h"
#include "views/extended/ui/iprofil.h"
#include "support/outside_tools.h"
#include "support/view_print.h"

namespace {

QString Run(const std::vector<std::string>& args) {
    return QString::fromStdString(vl::testing::RunCapture(args).out);
}

// The sample survey opened, with a folder for the files a test writes.
struct SampleEnv : vl::testing::SampleEnv {
    QTemporaryDir dir;
};

} // namespace

class PrintViewTest : public QObject {
    Q_OBJECT
  private slots:
    // Each drawing window prints its own page through QPrinter into a PDF file: the paper and the
    // orientation of the page setup, the ruler of 10 m at 1:500 20 mm long, and the grid crosses
    // where the window's pan puts them (one on the point where the projection has its origin, then
    // every step), computed here from the page frame and the pan.
    void eachDrawingWindowPrintsItsPage() {
        enum Kind { Plan, Profile, Extended };
        struct Case {
            Kind kind;
            bool a3, landscape;
            double width, height; // the page in points, as pdfinfo gives it
        } cases[] = {{Plan, false, true, 841.89, 595.28},
                     {Profile, true, false, 841.89, 1190.55},
                     {Extended, false, false, 595.28, 841.89},
                     {Extended, true, true, 1190.55, 841.89}};
        for (const Case& c : cases) {
            const QString name = QStringLiteral("window %1, %2 %3").arg(c.kind).arg(c.a3 ? "A3" : "A4")
                                     .arg(c.landscape ? "landscape" : "portrait");
            SampleEnv e;
            e.ws.store.object(1).drawobject = true;
            e.ws.pageSetup.SetPaper(c.a3);
            e.ws.pageSetup.SetOrientation(c.landscape);
            e.ws.pageSetup.grid = vl::PageSetup::GridMarks::Crosses;
            e.ws.pageSetup.crossStep = "40";
            std::unique_ptr<QMainWindow> window;
            std::function<bool(std::function<bool(QPrinter&)>)> print;
            // What the crosses are laid out from, read after the print: zoom, pan, scale, half page.
            std::function<std::array<double, 6>()> frame;
            if (c.kind == Extended) {
                auto* w = new vl::Iprofil(e.ws);
                window.reset(w);
                w->resize(800, 600);
                vl::WindowHost::show(w);
                w->view.checks.ravnilo = true;
                w->model.panx += 3.3; // the origin off the step's lattice
                w->model.pany -= 1.7;
                print = [w](auto choose) { return w->PrintExtendedProfile(choose); };
                frame = [w, &e] {
                    const double z = w->model.zoom, s = w->model.drawingscale, uf = e.ws.settings.unitfactor;
                    return std::array<double, 6>{z, w->model.panx, w->model.pany, s,
                                                 vl::PageHalfOnScreen(e.ws.pageSetup.WidthMm(), z, s, uf),
                                                 vl::PageHalfOnScreen(e.ws.pageSetup.HeightMm(), z, s, uf)};
                };
            } else {
                vl::Tloris* w = c.kind == Plan ? new vl::Tloris(e.ws) : new vl::Profil(e.ws);
                window.reset(w);
                w->resize(800, 600);
                vl::WindowHost::show(w);
                w->view.checks.kompas = false;
                w->view.checks.ravnilo = true;
                w->view.dx += 3.3;
                w->view.dy -= 1.7;
                print = [w](auto choose) { return w->PrintPlan(choose); };
                frame = [w, &e] {
                    const vl::PlanFrame f = vl::PlanFrameOf(e.ws, w->view);
                    return std::array<double, 6>{w->view.zoom, w->view.dx, w->view.dy, w->view.scale, f.pagehalfw,
                                                 f.pagehalfh};
                };
            }
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            const QString pdf = e.dir.filePath("page.pdf");
            QFile::remove(pdf);
            const int beeps = e.prompter.beeps;
            QVERIFY2(print(vl::testing::ToPdf(pdf)), qPrintable(name));
            QVERIFY2(e.prompter.beeps == beeps + 1, qPrintable(name)); // a page that holds the drawing beeps
            QVERIFY2(e.prompter.shown.empty(), qPrintable(name + ": " + (e.prompter.shown.empty() ? QString() : QString::fromStdString(e.prompter.shown[0].text)))); // the page held the whole drawing

            const QString info = Run({"pdfinfo", pdf.toStdString()});
            const auto size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts \\((A[34])\\)").match(info);
            QVERIFY2(size.hasMatch(), qPrintable(name + "\n" + info));
            QVERIFY2(std::fabs(size.captured(1).toDouble() - c.width) < 0.5 &&
                         std::fabs(size.captured(2).toDouble() - c.height) < 0.5 &&
                         size.captured(3) == (c.a3 ? "A3" : "A4"),
                     qPrintable(name + "\n" + info));
            QVERIFY(info.contains(QRegularExpression("Pages:\\s+1\\b")));

            const QImage img = vl::testing::RenderPageAt10PerMm(pdf, e.dir.filePath("page"));
            QVERIFY(!img.isNull());
            const int W = e.ws.pageSetup.WidthMm(), H = e.ws.pageSetup.HeightMm();
            QVERIFY(std::abs(img.width() - W * 10) <= 2 && std::abs(img.height() - H * 10) <= 2);
            // The ruler: black, 20 mm long from 5 mm, across y = 10 mm (grey crosses do not count).
            double startMm = 0, lengthMm = 0;
            QVERIFY2(vl::testing::DarkRunMm(img, 10, 60, startMm, lengthMm, 60), qPrintable(name));
            QVERIFY2(std::fabs(startMm - 5) < 0.3 && std::fabs(lengthMm - 20) < 0.3,
                     qPrintable(QString("%1: ruler from %2 mm, %3 mm long").arg(name).arg(startMm).arg(lengthMm)));

            // The crosses: the origin's offsets from the page's edges in paper millimetres, reduced by
            // the step, then every step across the page; each arm grey over whatever lies beneath.
            const auto [zoom, panx, pany, scale, pagehalfw, pagehalfh] = frame();
            const double toMm = 1000 * e.ws.settings.unitfactor / (zoom * scale), T = 40;
            auto first = [T](double o) { return o - std::floor(o / T) * T; };
            const double fx = first((zoom * panx + pagehalfw) * toMm), fy = first((zoom * pany + pagehalfh) * toMm);
            auto grey = [&](double xm, double ym) {
                const int px = static_cast<int>(std::lround(xm * 10)), py = static_cast<int>(std::lround(ym * 10));
                if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) return -1;
                const int g = qGray(img.pixel(px, py));
                return g > 60 && g < 215 ? 1 : 0;
            };
            int crosses = 0, found = 0;
            for (double x = fx; x <= W; x += T)
                for (double y = fy; y <= H; y += T) {
                    if (x + 3 > W || y + 3 > H) continue;
                    ++crosses;
                    if (grey(x + 3, y) == 1 && grey(x, y + 3) == 1) ++found;
                }
            QVERIFY2(crosses >= 20, qPrintable(name));
            QVERIFY2(found >= crosses - 1, qPrintable(QString("%1: %2 of %3").arg(name).arg(found).arg(crosses)));
            // Half a step off the lattice the page shows no cross arm (white or the drawing, not grey).
            int between = 0;
            for (double x = fx + T / 2; x + 3 <= W; x += T)
                for (double y = fy + T / 2; y + 3 <= H; y += T) between += grey(x + 3, y) == 1 && grey(x, y + 3) == 1;
            QVERIFY2(between <= 1, qPrintable(QString("%1: %2 crosses off the lattice").arg(name).arg(between)));
            window->close();
        }
    }

    // The question's two lines: the plan's after a line break, the profile's after an empty line.
    void aDrawingBeyondThePageAsksFirst() {
        for (const bool profile : {false, true}) {
            aDrawingBeyondThePageAsksFirst(profile,
                                           profile ? "Načrt se je prelomil preko strani!\r\n\r\nAli naj bo vseeno natisnjen?"
                                                   : "Načrt se je prelomil preko strani!\r\nAli naj bo vseeno natisnjen?");
            if (QTest::currentTestFailed()) return;
        }
    }

  private:
    void aDrawingBeyondThePageAsksFirst(bool profile, const char* question) {
        SampleEnv e;
        std::unique_ptr<vl::Tloris> window(profile ? new vl::Profil(e.ws) : new vl::Tloris(e.ws));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        vl::Tloris& w = *window;
        w.resize(800, 600);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.view.checks.podrocje = true;
        w.view.zoom *= 40; // the cave spreads far beyond the page
        w.view.scale = 20;
        e.prompter.answers = {vl::kAnswerNo};
        const int beeps = e.prompter.beeps;
        const QString pdf = e.dir.filePath("spill.pdf");
        QVERIFY(!w.PrintPlan(vl::testing::ToPdf(pdf)));
        QCOMPARE(e.prompter.shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(e.prompter.shown[0].title), QStringLiteral("Tiskanje"));
        QCOMPARE(QString::fromStdString(e.prompter.shown[0].text), QString::fromUtf8(question));
        QVERIFY(!QFile::exists(pdf)); // nothing went to the printer
        e.prompter.answers = {vl::kAnswerYes};
        QVERIFY(w.PrintPlan(vl::testing::ToPdf(pdf)));
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(e.prompter.beeps, beeps); // no beep after the page-break question, either answer
        // The printer dialog cancelled: nothing printed, nothing said, the page preview stays.
        e.prompter.shown.clear();
        QVERIFY(!w.PrintPlan([](QPrinter&) { return false; }));
        QVERIFY(e.prompter.shown.empty());
        QVERIFY(w.view.checks.podrocje);
    }

  private slots:
    void scalePrompt() {
        SampleEnv e;
        struct Case { std::optional<std::string> answer; double scale; bool message; } cases[] = {
            {"250", 250, false}, {"1:250", 1, false}, {"0", 500, true}, {"-3", 500, true}, {"abc", 500, true},
            {std::nullopt, 500, false}};
        for (const Case& c : cases) {
            double scale = 500;
            e.prompter.shown.clear();
            e.prompter.inputs = {c.answer};
            vl::AskDrawingScale(e.ws, scale);
            QCOMPARE(scale, c.scale);
            bool message = false;
            for (const auto& m : e.prompter.shown) message |= m.text == "Merilo mora biti pozitivno!";
            QCOMPARE(message, c.message);
        }
    }

    void pageSetupWindow() {
        SampleEnv e;
        vl::Robovi r(e.ws);
        vl::WindowHost::show(&r);
        QVERIFY(r.Option2[0]->isChecked()); // A4 without a printer
        QCOMPARE(r.sldh2->maximum(), 210);
        r.Option1[1]->click();
        QCOMPARE(r.sldh2->maximum(), 297);
        QCOMPARE(r.sldv2->value(), 210);
        r.Option2[1]->click();
        QCOMPARE(e.ws.pageSetup.WidthMm(), 420);
        r.sldh1->setValue(400);
        r.sldh2->setValue(100); // cannot pass the left edge
        QCOMPARE(e.ws.pageSetup.right, 400);
        QCOMPARE(e.ws.pageSetup.left, 400);
        r.Option7->click();
        QVERIFY(r.Text1->isEnabled());
        QVERIFY(!r.Text2->isEnabled());
        r.Text1->setText("5");
        e.ws.pageSetup.crossStep = "5";
        e.ws.viewReload = "---";
        r.Form_Deactivate();
        QCOMPARE(r.Text1->text(), QStringLiteral("10"));
        QCOMPARE(e.ws.viewReload, std::string("+++"));
        r.Command2_Click(); // "Ponastavi": whole page, no marks, paper kept
        QCOMPARE(e.ws.pageSetup.left, 0);
        QCOMPARE(e.ws.pageSetup.right, 420);
        QVERIFY(r.Option6->isChecked());
        QVERIFY(e.ws.pageSetup.a3);
        r.close();
        QVERIFY(!r.isVisible()); // closing only hides
    }

    void bitmapExport() {
        QCOMPARE(vl::BitmapFileName("a"), std::string("a.bmp"));
        QCOMPARE(vl::BitmapFileName("a.BMP"), std::string("a.BMP.bmp"));
        QCOMPARE(vl::BitmapFileName("x/b.bmp"), std::string("x/b.bmp"));
        SampleEnv e;
        vl::Tloris w(e.ws);
        w.resize(640, 480);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const std::string path = e.dir.filePath("plan").toStdString();
        e.dialogs.results.push_back({{path}, 1});
        QVERIFY(vl::ExportBitmap(e.ws, w.surface(), {}));
        const QString id = Run({"identify", path + ".bmp"});
        QVERIFY2(id.contains(QStringLiteral(" BMP")), qPrintable(id));
        QVERIFY2(id.contains(QStringLiteral("%1x%2").arg(w.surface()->width()).arg(w.surface()->height())), qPrintable(id));
        // An existing file is overwritten only when the user agrees.
        e.dialogs.results.push_back({{path + ".bmp"}, 1});
        e.prompter.answers = {vl::kAnswerCancel};
        QVERIFY(!vl::ExportBitmap(e.ws, w.surface(), {}));
        // A folder that does not exist: reported, nothing written.
        e.dialogs.results.push_back({{e.dir.filePath("none/x").toStdString()}, 1});
        e.prompter.shown.clear();
        QVERIFY(!vl::ExportBitmap(e.ws, w.surface(), {}));
        QCOMPARE(e.prompter.shown.size(), size_t(1));
    }
};

QTEST_MAIN(PrintViewTest)
#include "print_view_test.moc"
