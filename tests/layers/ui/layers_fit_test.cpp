// The grid window, the point-overlay window and the coordinate calculator show every caption and
// value whole with the application font at their designed sizes, also with a loaded grid whose extent
// holds full Gauss-Krüger coordinates.
#include <QLineEdit>
#include <QtTest>

#include "core/workspace.h"
#include "layers/ui/calc.h"
#include "layers/ui/gis.h"
#include "layers/ui/mreza.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "services/ui/app_font.h"
#include "support/text_fit.h"
#include "layers/layer_state.h"

using namespace vl;

class LayersFitTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { SetApplicationFont(); }
    void windowsFit();
};

void LayersFitTest::windowsFit() {
    Workspace ws;
    ScriptedPrompter prompter;
    ws.prompter = &prompter;
    ws.settings.kox = "GK-Y: ";
    {
        Mreza w(ws);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        ws.layers.grid.x1 = "5463190.125";
        ws.layers.grid.x2 = "5464190.125";
        ws.layers.grid.y1 = "5104869.125";
        ws.layers.grid.y2 = "5103869.125";
        ws.layers.grid.dimx = "111.111111111111";
        w.RefreshAll();
        w.Option1_Click(3); // every option control shown: stops, their count, contrast, edges
        w.Option2_Click(1);
        WindowHost::show(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(test::UsesLiberationSans(w.Command1));
        const QStringList cut = test::CutTexts(&w);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
    {
        Gis g(ws);
        g.setAttribute(Qt::WA_DeleteOnClose, false);
        WindowHost::show(&g);
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QStringList cut = test::CutTexts(&g);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
    {
        Calc c(ws);
        c.setAttribute(Qt::WA_DeleteOnClose, false);
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        c.Command1_Click();
        QStringList cut = test::CutTexts(&c);
        // The unrounded decimal degrees are longer than their boxes by design; they show from their
        // start. Degrees, minutes and seconds fit, also the widest seconds.
        cut.erase(std::remove_if(cut.begin(), cut.end(),
                                 [](const QString& s) {
                                     return s.startsWith(QStringLiteral("long0:")) || s.startsWith(QStringLiteral("lat0:"));
                                 }),
                  cut.end());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        c.longa->setText(QStringLiteral("-180"));
        c.longb->setText(QStringLiteral("59"));
        c.longc->setText(QStringLiteral("59.99999"));
        c.latc->setText(QStringLiteral("59.99999"));
        cut = test::CutTexts(&c);
        cut.erase(std::remove_if(cut.begin(), cut.end(),
                                 [](const QString& s) {
                                     return s.startsWith(QStringLiteral("long0:")) || s.startsWith(QStringLiteral("lat0:"));
                                 }),
                  cut.end());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
}

QTEST_MAIN(LayersFitTest)
#include "layers_fit_test.moc"
