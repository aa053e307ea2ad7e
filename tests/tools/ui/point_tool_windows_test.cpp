// The distance and plane tools as the user works them: stations chosen in the lists, the results
// read from the boxes, Ctrl+C copying a result.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTest>

#include "core/compute/compute.h"
#include "core/workspace.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "tools/ui/dalja.h"
#include "tools/ui/enacbe.h"
#include "tools/tool_survey.h"
#include "core/text/number.h"

namespace vl {

class PointToolWindowsTest : public QObject {
    Q_OBJECT

    testing::ToolSurvey survey;
    Workspace& ws = survey.ws;
    MemoryClipboard clipboard;

    // Selects the station with this text in station list k.
    static void Choose(PointToolWindow& w, int k, const QString& station) {
        QAbstractItemModel* m = w.StationList(k)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == station) {
                w.StationList(k)->setCurrentIndex(m->index(r, 0));
                return;
            }
        QFAIL(qPrintable("no station " + station));
    }

  private slots:
    void initTestCase() {
        ws.clipboard = &clipboard;
        ws.settings.decimals = 2;
        // Object 1: A to B 3 east, B to C 4 north and 1 up (horizontal 4); object 2 hangs on C.
        survey.Add("AAAAA",
                   {{"A", "B", "3", "90", "0"},
                    {"B", "C", text::PlainNumber(std::sqrt(17.0)), "0",
                     text::PlainNumber(std::atan(0.25) * 180 / kComputePi)}},
                   "10");
        survey.Add("BBBBB", {{"P", "Q", "2", "180", "-90"}}, "@/AAAAA/C");
    }

    void distanceBetweenTwoObjectsAndCopy() {
        Dalja w(ws);
        WindowHost::show(&w);
        QCOMPARE(w.ObjectList(1)->count(), 2);
        QCOMPARE(w.StationList(1)->model()->rowCount(), 3);
        // Both points start at the first station of the first object.
        QCOMPARE(w.rezultat->text(), QStringLiteral("0 m"));
        Choose(w, 1, QStringLiteral("A"));
        w.ObjectList(2)->setCurrentRow(1);
        QCOMPARE(w.StationList(2)->model()->rowCount(), 2);
        Choose(w, 2, QStringLiteral("Q"));
        // Q lies on C (3 east, 4 north, 1 up of A) and 2 below it.
        QCOMPARE(w.ccx->text(), QStringLiteral("13"));
        QCOMPARE(w.ccy->text(), QStringLiteral("14"));
        QCOMPARE(w.ccz->text(), QStringLiteral("9"));
        QCOMPARE(w.rezultat->text(), QStringLiteral("5.1 m"));
        QCOMPARE(w.rezultat2->text(), QStringLiteral("36.87 °"));
        QCOMPARE(w.rezultat3->text(), QStringLiteral("1 m"));
        QCOMPARE(w.rezultat4->text(), QStringLiteral("5 m"));

        // Relative coordinates: Q is 2 below its own fixed station P.
        w.Check1->click();
        QCOMPARE(w.ccz->text(), QStringLiteral("-2"));
        QCOMPARE(w.rezultat3->text(), QStringLiteral("2 m"));
        w.Check1->click();

        w.rezultat2->setFocus();
        w.rezultat2->selectAll();
        QTest::keyClick(w.rezultat2, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard.Text(), std::string("36.87 °"));
        // With a list focused the copy key leaves the clipboard empty.
        w.ObjectList(1)->setFocus();
        QTest::keyClick(w.ObjectList(1), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard.Text(), std::string());

        // A second activation with nothing changed keeps the choices.
        w.Form_Activate();
        QCOMPARE(w.rezultat->text(), QStringLiteral("5.1 m"));
        ws.toolReload = "++++";
        w.Form_Activate();
        QCOMPARE(w.rezultat->text(), QStringLiteral("0 m"));
    }

    void planeThroughThreeStations() {
        Enacbe w(ws);
        WindowHost::show(&w);
        Choose(w, 1, QStringLiteral("A"));
        Choose(w, 2, QStringLiteral("B"));
        Choose(w, 3, QStringLiteral("C"));
        // A (10, 10, 10), B (13, 10, 10), C (13, 14, 11): the plane rises 1 in 4 towards the north.
        QCOMPARE(w.box[2][0]->text(), QStringLiteral("13"));
        QCOMPARE(w.box[2][2]->text(), QStringLiteral("11"));
        QCOMPARE(w.Text8->text(), QStringLiteral(" y   +   -4 z   +   30   =   0"));
        QCOMPARE(w.vpadsmer->text(), QStringLiteral("180"));
        QCOMPARE(w.vpadkot->text(), QStringLiteral("14.04"));

        // Leaving a coordinate box drops its station's selection and keeps the results.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.box[1][1]->setFocus();
        w.Text8->setFocus();
        QVERIFY(!w.StationList(2)->currentIndex().isValid());
        QCOMPARE(w.vpadkot->text(), QStringLiteral("14.04"));

        // Switching to another window with a box focused keeps its station; the box is left only for
        // another control of this window.
        w.box[0][0]->setFocus();
        QWidget other;
        other.setWindowTitle(QStringLiteral("drugo okno"));
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(w.StationList(1)->currentIndex().isValid());
        QCOMPARE(w.StationList(1)->currentIndex().data().toString(), QStringLiteral("A"));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.box[0][0]));
        QVERIFY(w.StationList(1)->currentIndex().isValid());
        w.box[0][1]->setFocus();
        QVERIFY(!w.StationList(1)->currentIndex().isValid());

        w.Text8->selectAll();
        QTest::keyClick(w.Text8, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(" y   +   -4 z   +   30   =   0"));
    }
};

} // namespace vl

QTEST_MAIN(vl::PointToolWindowsTest)
#include "point_tool_windows_test.moc"
