// Leaving the page-setup window for another window (the system's activation, not a call of the
// handler) asks the drawing windows to take the new page: the plan the user goes back to draws itself
// anew, the other views are asked to reload, and the step boxes are clamped.
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "core/workspace.h"
#include "platform/qt/window_host.h"
#include "support/view_print.h"
#include "views/output/ui/robovi.h"
#include "views/plan/ui/tloris.h"

namespace {

QString Flags(const vl::Workspace& ws) { return QString::fromStdString(ws.viewReload); }

void Activate(QWidget* w) {
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

class PageSetupLeaveTest : public QObject {
    Q_OBJECT
  private slots:
    void leavingThePageSetupReloadsTheViews() {
        vl::testing::SampleEnv e;
        vl::Tloris plan(e.ws);
        plan.resize(500, 400);
        vl::WindowHost::show(&plan);
        QVERIFY(QTest::qWaitForWindowActive(&plan));
        QTRY_VERIFY_WITH_TIMEOUT(!plan.Timer2->isActive(), 60000); // the deferred redraw after the first resize

        vl::Robovi robovi(e.ws);
        robovi.show();
        Activate(&robovi);
        e.ws.viewReload = "---";
        robovi.Option7->click(); // grid crosses on the page, every 5 mm as typed
        robovi.Text1->selectAll();
        QTest::keyClicks(robovi.Text1, QStringLiteral("5"));
        QCOMPARE(e.ws.pageSetup.grid, vl::PageSetup::GridMarks::Crosses);
        const int before = plan.repaints;

        Activate(&plan);
        QVERIFY(!robovi.isActiveWindow());
        QVERIFY(plan.repaints > before); // the plan the user went back to shows the new page
        QCOMPARE(Flags(e.ws).at(0), QLatin1Char('+')); // the profile and the extended profile
        QCOMPARE(Flags(e.ws).at(2), QLatin1Char('+')); // reload when they are activated
        QCOMPARE(robovi.Text1->text(), QStringLiteral("10")); // the step is clamped on leaving
        QCOMPARE(e.ws.pageSetup.crossStep, std::string("10"));

        // Back and away again without a change: the leaving itself asks the views, before the plan's
        // activation, which takes its own flag at once and draws.
        Activate(&robovi);
        e.ws.viewReload = "---";
        const int again = plan.repaints;
        Activate(&plan);
        QCOMPARE(Flags(e.ws), QStringLiteral("+-+"));
        QVERIFY(plan.repaints > again);
        robovi.hide();
    }
};

QTEST_MAIN(PageSetupLeaveTest)
#include "page_setup_leave_test.moc"
