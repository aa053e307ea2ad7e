// Printing the plan through QPrinter into a PDF file: the station labels land where the page
// mapping puts them, and the ruler of 10 m at 1:500 measures 20 mm on paper.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <map>

#include "support/view_print.h"
#include "views/output/recording_canvas.h"

class PlanPrintTest : public QObject {
    Q_OBJECT
  private slots:
    void printedLabelsAndRuler() {
        vl::testing::SampleEnv env;
        vl::Workspace& ws = env.ws;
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
        vl::testing::PrintViewToPdf(pdf, ws, view, [&](vl::Canvas& page) {
            vl::RecordingCanvas window;
            vl::DrawPlanView(ws, view, scene, window, &page);
        });
        const vl::PlanFrame frame = vl::PlanFrameOf(ws, view);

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
        const QImage img = vl::testing::RenderPageAt10PerMm(pdf, dir.filePath("page"));
        QVERIFY2(!img.isNull(), "pdftoppm (poppler-utils) must be installed");
        double start = 0, length = 0;
        QVERIFY(vl::testing::DarkRunMm(img, 10, 60, start, length));
        QVERIFY2(std::fabs(start - 5) < 0.3, qPrintable(QString::number(start)));
        QVERIFY2(std::fabs(length - 20) < 0.3, qPrintable(QString::number(length)));
    }
};

QTEST_MAIN(PlanPrintTest)
#include "plan_print_test.moc"
