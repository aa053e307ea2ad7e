// The point-overlay window's commands that ask in a box of their own (the row count, the column
// width, the tools menu's values, the question of the conversion, the colour dialog). A box does not
// leave the window, so nothing the window set for the box may outlive the command: the user's next
// move to another window rebuilds the labels and extents from the table as after any edit, and the
// plan draws and exports what the table holds.
//
// The suite runs this binary twice: on the offscreen platform and on an X server with a window
// manager (Xvfb and openbox, tests/support/on_x_server), where the boxes and the moves between windows
// go through the window manager as on a user's desktop.
#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <fstream>

#include "core/files/file_io.h"
#include "layers/layer_state.h"
#include "layers/ui/gis.h"
#include "platform/qt/qt_platform.h"
#include "support/program_windows.h"
#include "support/window_system.h"

using namespace vl;
using namespace vl::testing;

namespace {

QAction* ItemOf(QWidget* w, const QString& name) { return w->findChild<QAction*>(name); }

// The sample in the plan, the overlay window opened from the plan's menu with the points A (1, 1, 10)
// and B (3, -2, 20) read from a file; the user has looked at the plan once and come back.
struct PlanWithOverlay {
    ProgramWindows pw;
    Tloris* plan = nullptr;
    Gis* gis = nullptr;

    PlanWithOverlay() {
        pw.OpenSample();
        plan = pw.Show<Tloris>("tloris");
        if (!plan) return;
        Settle();
        ItemOf(plan, QStringLiteral("mnuprosoj"))->trigger();
        gis = qobject_cast<Gis*>(pw.main->Window("gis"));
        if (!gis) return;
        Settle();
        const std::string points = pw.dir.filePath(QStringLiteral("tocke.txt")).toStdString();
        std::ofstream(points, std::ios::binary) << "A\t1\t1\t10\r\nB\t3\t-2\t20\r\n";
        FileDialogResult r;
        r.paths = {points};
        pw.dialogs.results.push_back(r);
        ItemOf(gis, QStringLiteral("mnuopen"))->trigger();
    }
    layers::PointTable& table() { return pw.ws.layers.overlay; }
    std::string Label(int row) { return table().cell(row, layers::kLabelColumn); }
};

} // namespace

class GisBoxLeavingTest : public QObject {
    Q_OBJECT
  private slots:
    void theMoveAfterABoxRebuildsTheOverlay_data();
    void theMoveAfterABoxRebuildsTheOverlay();
};

void GisBoxLeavingTest::theMoveAfterABoxRebuildsTheOverlay_data() {
    QTest::addColumn<QString>("command"); // a menu item, or the colour button
    QTest::addColumn<QString>("answer");  // typed into the input box, or the button chosen
    QTest::addColumn<double>("highest");  // the highest height of the table afterwards
    QTest::newRow("Število vrstic") << QStringLiteral("mnuvrstice") << QStringLiteral("2") << 20.0;
    QTest::newRow("Širina stolpcev") << QStringLiteral("mnustolpci") << QStringLiteral("900") << 20.0;
    QTest::newRow("Prištej zemljepisno dolžino") << QStringLiteral("calclong") << QStringLiteral("5") << 20.0;
    QTest::newRow("Prištej višino") << QStringLiteral("calcvisina") << QStringLiteral("5") << 25.0;
    QTest::newRow("Pomnoži višino") << QStringLiteral("calcmnozi") << QStringLiteral("2") << 40.0;
    QTest::newRow("Pretvori koordinate v WGS") << QStringLiteral("mnuwgs") << QStringLiteral("Ne") << 20.0;
    QTest::newRow("barva") << QStringLiteral("barvabox") << QString() << 20.0;
}

// The user runs the command and answers its real box, renames A to A2 and goes to the plan: the
// overlay's labels and extents are those of the table, and the plan's SVG names A2.
void GisBoxLeavingTest::theMoveAfterABoxRebuildsTheOverlay() {
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(double, highest);
    PlanWithOverlay s;
    QVERIFY(s.plan && s.gis);
    QCOMPARE(s.table().rowCount(), 2);
    QVERIFY(UserActivates(s.plan));
    QCOMPARE(s.Label(1), std::string("A"));
    QVERIFY(UserActivates(s.gis));

    QtPrompter boxes;
    s.pw.ws.prompter = &boxes;
    AnswerNextBox(answer);
    if (command == QLatin1String("barvabox")) {
        s.gis->barvabox->click();
    } else {
        QAction* item = ItemOf(s.gis, command);
        QVERIFY(item);
        item->trigger();
    }
    s.pw.ws.prompter = &s.pw.prompter;
    FocusComesBack(s.gis);

    s.gis->SetCurrentCell(1, 1);
    QTest::keyClicks(s.gis->tabela, "A2");
    QCOMPARE(s.table().cell(1, layers::kNameColumn), std::string("A2"));
    QVERIFY(UserActivates(s.plan));

    QCOMPARE(s.Label(1), std::string("A2"));
    layers::PointTable fresh = s.table();
    fresh.ComputeOverlayExtents();
    const layers::OverlayExtents& e = s.table().extents;
    QCOMPARE(e.geoXmin, fresh.extents.geoXmin);
    QCOMPARE(e.geoXmax, fresh.extents.geoXmax);
    QCOMPARE(e.geoZmin, fresh.extents.geoZmin);
    QCOMPARE(e.geoZmax, fresh.extents.geoZmax);
    QCOMPARE(e.geoYmin, fresh.extents.geoYmin);
    QCOMPARE(e.geoYmax, fresh.extents.geoYmax);
    QCOMPARE(e.geoYmax, highest);

    const QString svg = s.pw.dir.filePath(QStringLiteral("tloris.svg"));
    s.pw.dialogs.results.push_back({{svg.toStdString()}, 1});
    ItemOf(s.plan, QStringLiteral("mnuexpsvg"))->trigger();
    const auto written = files::ReadWholeFile(svg.toStdString());
    QVERIFY(written);
    QVERIFY2(written->find(">A2<") != std::string::npos, "the plan's SVG does not name A2");
    QVERIFY2(written->find(">A<") == std::string::npos, "the plan's SVG still names A");
}

QTEST_MAIN(GisBoxLeavingTest)
#include "gis_box_leaving_test.moc"
