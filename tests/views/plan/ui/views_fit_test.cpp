// The plan and profile windows at their default sizes show their status panels whole with the
// application font, also over a survey placed in Gauss-Krüger coordinates (seven-digit metres) with
// a scale of 1:1000 and a zoom that is no round number; and the controls reference "Kontrole" shows
// every cell of every tab whole.
#include <QHeaderView>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "core/compute/compute.h"
#include "core/workspace.h"
#include "help/ui/kontrole.h"
#include "platform/qt/window_host.h"
#include "services/ui/app_font.h"
#include "support/text_fit.h"
#include "support/view_print.h"
#include "views/profile/ui/profil.h"

using namespace vl;

class ViewsFitTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { SetApplicationFont(); }
    void statusPanelsFitWithGaussKrugerCoordinates();
    void controlsReferenceCellsFit();
};

void ViewsFitTest::statusPanelsFitWithGaussKrugerCoordinates() {
    for (bool profile : {false, true}) {
        testing::SampleEnv e;
        SurveyObject& o = e.ws.store.object(1);
        o.fixx = "5404910.923";
        o.fixz = "5103869.125";
        o.fixy = "1234.5";
        e.ws.store.currentobject = 1;
        ComputeObject(e.ws);
        std::unique_ptr<Tloris> w(profile ? new Profil(e.ws) : new Tloris(e.ws));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        WindowHost::show(w.get());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(test::UsesLiberationSans(w->Panel("zoom")));
        // The pointer over the drawing's middle, the scale 1:1000 typed, one wheel notch.
        e.prompter.inputs.push_back(std::string("1000"));
        w->StatusBar_PanelClick("meri");
        w->MouseWheel(120);
        w->Form_MouseMove(0, 0, w->view.width / 2 + 7, w->view.height / 2 + 7);
        const QString coordinate = w->Panel(profile ? "verti" : "hori")->text();
        QVERIFY2(coordinate.contains(profile ? QStringLiteral("1") : QStringLiteral("54049")), qPrintable(coordinate));
        QCOMPARE(w->Panel("meri")->text(), QStringLiteral("Merilo 1: 1000"));
        QVERIFY(w->Panel("zoom")->text().contains(QLatin1Char('.')));
        QStringList cut = test::CutTexts(w->statusBar());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // Every panel lies inside the window.
        for (QToolButton* b : w->statusBar()->findChildren<QToolButton*>()) {
            const QRect r(b->mapTo(w.get(), QPoint(0, 0)), b->size());
            QVERIFY2(w->rect().contains(r), qPrintable(b->objectName() + QStringLiteral(" beyond the window")));
        }
        // The widest coordinate the panels are made for fits as well.
        for (const char* key : {"hori", "trans", "verti"}) {
            QToolButton* b = w->Panel(key);
            if (!b) continue;
            b->setText(std::string(key) == "verti" ? QStringLiteral("Z: -9999.999 m") : QStringLiteral("X: 5999999.999 m"));
            cut = test::CutTexts(w->statusBar());
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        }
        w->close();
    }
}

// Every cell of every tab: its words fit the column and its wrapped lines the row.
void ViewsFitTest::controlsReferenceCellsFit() {
    Workspace ws;
    Kontrole k(ws);
    k.setAttribute(Qt::WA_DeleteOnClose, false);
    WindowHost::show(&k);
    QVERIFY(QTest::qWaitForWindowExposed(&k));
    QStringList cut;
    for (int tab = 0; tab < k.strip->count(); ++tab) {
        k.strip->setCurrentIndex(tab);
        QTableWidget* t = k.tabela;
        const QFontMetrics fm(t->font());
        // The room a cell leaves its text: the style's text margin on each side.
        const int margin = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c) {
                const QTableWidgetItem* item = t->item(r, c);
                if (!item || item->text().isEmpty()) continue;
                const QRect room(0, 0, t->columnWidth(c) - 2 * margin, t->rowHeight(r) - 1);
                const QRect need = fm.boundingRect(room, Qt::TextWordWrap | Qt::AlignCenter, item->text());
                bool fits = need.height() <= room.height();
                for (const QString& word : item->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    fits = fits && fm.horizontalAdvance(word) <= room.width();
                if (!fits)
                    cut << QStringLiteral("%1 (%2, %3): '%4' needs %5x%6 px, has %7x%8 px")
                               .arg(k.strip->tabText(tab)).arg(r).arg(c).arg(item->text())
                               .arg(need.width()).arg(need.height()).arg(room.width()).arg(room.height());
            }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(ViewsFitTest)
#include "views_fit_test.moc"
