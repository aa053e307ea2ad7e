// Printing the plan through QPrinter into a PDF file: the station labels land where the page
// mapping puts them, and the ruler of 10 m at 1:500 measures 20 mm on paper.
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <map>

#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "views/output/page_mapping.h"
#include "views/output/recording_canvas.h"
#include "views/output/ui/qpainter_canvas.h"
#include "views/plan/plan_renderer.h"

class PlanPrintTest : public QObject {
    Q_OBJECT
  private slots:
    void printedLabelsAndRuler() {
        vl::Workspace ws;
        vl::ScriptedPrompter prompter;
        vl::ScriptedFileDialogs dialogs;
        vl::MemorySettingsStore settings;
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        vl::ObjOpen(ws, VOTLINARJI_SOURCE_DIR "/examples/sample.kvx");
        QCOMPARE(ws.store.objectcount(), 1);

        vl::PlanViewState view;
        view.tppx = view.tppy = 15;
        view.width = 12000;
        view.height = 9000;
        vl::PlanScene scene;
        QVERIFY(vl::ActivatePlan(ws, view, scene));
        view.checks.podrocje = true; // printing shows the page
        view.checks.kompas = false;

        QTemporaryDir dir;
        const QString pdf = dir.filePath("tloris.pdf");
        vl::PlanFrame frame;
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(QPageLayout::Portrait);
            printer.setFullPage(true);
            QPainter p(&printer);
            frame = vl::PlanFrameOf(ws, view);
            vl::PageFrame f;
            f.halfw = frame.halfw;
            f.halfh = frame.halfh;
            f.pagehalfw = frame.pagehalfw;
            f.pagehalfh = frame.pagehalfh;
            f.zoom = view.zoom;
            f.scale = view.scale;
            f.unitfactor = ws.settings.unitfactor;
            f.tppx = f.tppy = view.tppx;
            f.printerDpi = printer.resolution();
            vl::QPainterCanvas page(p, vl::PageMapping(f, vl::PageUnit::PrinterPixels));
            vl::RecordingCanvas window;
            vl::DrawPlanView(ws, view, scene, window, &page);
        }

        // Where each label should be: its station's screen position through the page mapping.
        const double k = vl::PaperMmPerTwip(view.zoom, view.scale, ws.settings.unitfactor);
        const vl::PlanProjection proj(view, frame.halfw, frame.halfh);
        std::map<QString, QPointF> expected; // label -> top-left in mm
        for (const vl::PlanItem& it : scene.items) {
            if (it.record.hall) continue;
            const vl::Shot& s = ws.store.object(1).shot(it.record.index);
            const vl::CanvasPoint a = proj.ToTwips(it.u1, it.v1), b = proj.ToTwips(it.u2, it.v2);
            expected[QString::fromStdString(s.shotfrom)] =
                QPointF((a.x - frame.halfw + frame.pagehalfw) * k, (a.y - frame.halfh + frame.pagehalfh) * k);
            expected[QString::fromStdString(s.shotto)] =
                QPointF((b.x - frame.halfw + frame.pagehalfw) * k, (b.y - frame.halfh + frame.pagehalfh) * k);
        }

        QProcess bbox;
        bbox.start("pdftotext", {"-bbox", pdf, "-"});
        QVERIFY2(bbox.waitForFinished(30000), "pdftotext (poppler-utils) must be installed");
        QCOMPARE(bbox.exitCode(), 0);
        const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
        static const QRegularExpression word(
            "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>");
        int matched = 0;
        bool rulerLabel = false;
        for (auto m = word.globalMatch(html); m.hasNext();) {
            const auto w = m.next();
            const QString text = w.captured(3);
            if (text == "(merilo") rulerLabel = true;
            auto e = expected.find(text);
            if (e == expected.end()) continue;
            const double x = w.captured(1).toDouble() * 25.4 / 72, y = w.captured(2).toDouble() * 25.4 / 72;
            // The word's box starts at the label's top-left corner (within the font's side bearing
            // and internal leading).
            QVERIFY2(std::fabs(x - e->second.x()) < 1.0 && std::fabs(y - e->second.y()) < 1.5,
                     qPrintable(QString("%1 at %2,%3 mm, expected %4,%5").arg(text).arg(x).arg(y)
                                    .arg(e->second.x()).arg(e->second.y())));
            ++matched;
        }
        QVERIFY2(matched >= 8, qPrintable(QString::number(matched)));
        QVERIFY(rulerLabel);

        // The ruler bar: at 10 pixels per millimetre, the dark run across y = 10 mm from x = 5 mm.
        QProcess ppm;
        ppm.start("pdftoppm", {"-r", "254", "-png", "-singlefile", pdf, dir.filePath("page")});
        QVERIFY(ppm.waitForFinished(30000));
        QCOMPARE(ppm.exitCode(), 0);
        const QImage img(dir.filePath("page.png"));
        QVERIFY(!img.isNull());
        const int row = 100;
        int first = -1, last = -1;
        for (int x = 0; x < 600; ++x) {
            if (qGray(img.pixel(x, row)) < 128) {
                if (first < 0) first = x;
                last = x;
            }
        }
        QVERIFY(first >= 0);
        QVERIFY2(std::fabs(first / 10.0 - 5) < 0.3, qPrintable(QString::number(first)));
        QVERIFY2(std::fabs((last - first + 1) / 10.0 - 20) < 0.3, qPrintable(QString::number(last - first + 1)));
    }
};

QTEST_MAIN(PlanPrintTest)
#include "plan_print_test.moc"
