// Printing the plan window at a scale through QPrinter into a PDF file (paper, orientation, the
// ruler's length, the grid crosses), the page-spill question, the scale prompt, the page-setup
// window and the bitmap export read back with ImageMagick.
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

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

std::function<bool(QPrinter&)> ToPdf(const QString& path) {
    return [path](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
}

} // namespace

class PrintViewTest : public QObject {
    Q_OBJECT
  private slots:
    void printsThePlanOnThePageOfThePageSetup() {
        SampleEnv e;
        vl::Tloris w(e.ws);
        w.resize(800, 600);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        e.ws.pageSetup.SetPaper(false);
        e.ws.pageSetup.SetOrientation(true); // A4 landscape
        e.ws.pageSetup.grid = vl::PageSetup::GridMarks::Crosses;
        w.view.checks.kompas = false;
        w.view.checks.ravnilo = true;
        QVERIFY(!w.view.checks.podrocje);
        const QString pdf = e.dir.filePath("plan.pdf");
        QVERIFY(w.PrintPlan(ToPdf(pdf)));
        QVERIFY(w.view.checks.podrocje); // the page preview was switched on and stays on

        const QString info = Run({"pdfinfo", pdf.toStdString()});
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+84[12][.\\d]* x 595[.\\d]* pts \\(A4\\)")), qPrintable(info));
        QVERIFY(info.contains(QRegularExpression("Pages:\\s+1\\b")));

        const QImage img = vl::testing::RenderPageAt10PerMm(pdf, e.dir.filePath("page"));
        QVERIFY(!img.isNull());
        QVERIFY(std::abs(img.width() - 2970) <= 2); // 10 pixels per millimetre, landscape
        // The ruler: 10 m at 1:500 is 20 mm long, at y = 10 mm.
        double startMm = 0, lengthMm = 0;
        QVERIFY(vl::testing::DarkRunMm(img, 10, 60, startMm, lengthMm));
        QVERIFY2(std::fabs(lengthMm - 20) < 0.3, qPrintable(QString::number(lengthMm)));

        // The crosses: grey at every centre the builder gives, on the page's own millimetres.
        const vl::PlanFrame f = vl::PlanFrameOf(e.ws, w.view);
        const double mmTw = 1 / vl::PaperMmPerTwip(w.view.zoom, w.view.scale, e.ws.settings.unitfactor);
        vl::GridFrame g{f.halfw - f.pagehalfw, f.halfh - f.pagehalfh, mmTw, w.view.width, w.view.height,
                        f.halfw + w.view.zoom * w.view.dx, f.halfh + w.view.zoom * w.view.dy};
        int crosses = 0, found = 0;
        for (double xm : vl::CrossColumnsMm(e.ws.pageSetup, g))
            for (double ym : vl::CrossRowsMm(e.ws.pageSetup, g)) {
                const int px = static_cast<int>(std::lround(xm * 10 + 30)), py = static_cast<int>(std::lround(ym * 10));
                if (px >= img.width() || py >= img.height() || py < 150) continue; // clear of the ruler
                ++crosses;
                const int gray = qGray(img.pixel(px, py));
                if (gray < 200) ++found; // the arm 3 mm right of the centre
            }
        QVERIFY(crosses >= 4);
        QVERIFY2(found >= crosses - 1, qPrintable(QString("%1 of %2").arg(found).arg(crosses)));
    }

    void aDrawingBeyondThePageAsksFirst() {
        SampleEnv e;
        vl::Tloris w(e.ws);
        w.resize(800, 600);
        vl::WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.view.checks.podrocje = true;
        w.view.zoom *= 40; // the cave spreads far beyond the page
        w.view.scale = 20;
        e.prompter.answers = {vl::kAnswerNo};
        const QString pdf = e.dir.filePath("spill.pdf");
        QVERIFY(!w.PrintPlan(ToPdf(pdf)));
        QCOMPARE(e.prompter.shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(e.prompter.shown[0].title), QStringLiteral("Tiskanje"));
        QVERIFY(!QFile::exists(pdf)); // nothing went to the printer
        e.prompter.answers = {vl::kAnswerYes};
        QVERIFY(w.PrintPlan(ToPdf(pdf)));
        QVERIFY(QFile::exists(pdf));
    }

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
