// The correction window's point picker with two checked objects: its object list always holds what
// the role it shows offers (every checked object for the target, the current object for a point or a
// stationary point), also when the user chooses another role while it is still open; and a pick from
// an object the role no longer offers marks nothing in the object under correction.
#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>
#include <fstream>

#include "core/files/project_format.h"
#include "core/workspace.h"
#include "correction/ui/korekcija.h"
#include "correction/ui/kortocka.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/window_host.h"
#include "correction_program.h"
#include "support/program_windows.h"

using namespace vl;
using vl::testing::ProgramWindows;

namespace {

// The program as main() joins it, with OTHER and LOOPA opened from saved files (LOOPA current) and the
// correction window opened on LOOPA.
struct Program {
    ProgramWindows pw;
    Korekcija* korekcija = nullptr;

    Program() {
        // OTHER ("Druga") with its fixed station at 100, LOOPA ("Zanka") at 0.
        vl::testing::OpenRowsObject(pw, "OTHER", "Druga", "100", vl::testing::kOtherRows);
        vl::testing::OpenRowsObject(pw, "LOOPA", "Zanka", "0", vl::testing::kLoopaRows);
        pw.main->Item("objcorr")->trigger();
        korekcija = qobject_cast<Korekcija*>(pw.main->Window("korekcija"));
    }
    ~Program() { vl::testing::CloseCorrectionWindows(pw); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    int Index(const char* id) { return pw.ws.store.FindObjectById(id); }

    // "Izbor" -> the menu item, as the user chooses it in the correction window.
    Kortocka* Pick(const QString& item) {
        WindowHost::show(korekcija);
        korekcija->Item(item.toStdString())->trigger();
        return qobject_cast<Kortocka*>(pw.main->Window("kortocka"));
    }
};

QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int r = 0; r < list->count(); ++r) texts << list->item(r)->text();
    return texts;
}

void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class KortockaTest : public QObject {
    Q_OBJECT
  private slots:
    void theListFollowsTheRoleShown_data();
    void theListFollowsTheRoleShown();
    void aPickFromAnObjectTheRoleNoLongerOffersMarksNothing_data();
    void aPickFromAnObjectTheRoleNoLongerOffersMarksNothing();
};

void KortockaTest::theListFollowsTheRoleShown_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("objects");
    QTest::newRow("target, then point") << "mnuizborcilj" << "mnuizborstart" << QStringLiteral("Točka")
                                        << QStringList{"Zanka"};
    QTest::newRow("target, then stationary") << "mnuizborcilj" << "mnuizborsidra"
                                             << QStringLiteral("Stacionarna točka") << QStringList{"Zanka"};
    QTest::newRow("point, then target") << "mnuizborstart" << "mnuizborcilj" << QStringLiteral("Tarčna točka")
                                        << QStringList{"Druga", "Zanka"};
    QTest::newRow("target alone") << "" << "mnuizborcilj" << QStringLiteral("Tarčna točka")
                                  << QStringList{"Druga", "Zanka"};
    QTest::newRow("point alone") << "" << "mnuizborstart" << QStringLiteral("Točka") << QStringList{"Zanka"};
}

// The picker is left open (no OK, no Cancel) under the first role; the user goes back to the
// correction window and chooses the second. OK then takes the first station of the first object listed.
void KortockaTest::theListFollowsTheRoleShown() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, caption);
    QFETCH(QStringList, objects);
    Program p;
    QVERIFY(p.korekcija);
    QCOMPARE(p.pw.ws.mail.korekcija.okvir, std::string("LOOPA"));
    const int loopa = p.Index("LOOPA");
    if (!first.isEmpty()) QVERIFY(p.Pick(first));
    Kortocka* picker = p.Pick(second);
    QVERIFY(picker);

    QCOMPARE(picker->label->text(), caption);
    QCOMPARE(Texts(picker->objekti1), objects);
    QCOMPARE(picker->objekti1->currentRow(), 0);
    // The station list belongs to the object selected in the object list.
    const int listed = picker->objekti1->item(0)->data(Qt::UserRole).toInt();
    const QStringList stations = Texts(picker->tocke1);
    if (listed == loopa) {
        // L0, L1, L2, and L0 once more for the loop's misclosure.
        QVERIFY(stations.contains(QStringLiteral("L1")));
        for (const QString& station : stations) QVERIFY2(station.startsWith('L'), qPrintable(station));
    } else {
        QCOMPARE(stations, QStringList({"A", "B"}));
    }

    const int end = picker->tocke1->currentItem()->data(Qt::UserRole).toInt();
    const CorrectionSelection before = p.pw.ws.correction;
    picker->Command2_Click();
    FlushDeletes();
    QVERIFY(!p.pw.main->Window("kortocka"));
    const CorrectionSelection& sel = p.pw.ws.correction;
    if (second == "mnuizborcilj") {
        QCOMPARE(sel.glavaq, listed);
        QCOMPARE(sel.glavaw, end);
    } else {
        // A mark on the picked end of LOOPA, nothing else.
        QCOMPARE(listed, loopa);
        const char mark = second == "mnuizborstart" ? 'i' : 's';
        std::string to = before.izbraneto, ta = before.izbraneta;
        (end > 0 ? to : ta)[static_cast<std::size_t>(std::abs(end) - 1)] = mark;
        QCOMPARE(sel.izbraneto, to);
        QCOMPARE(sel.izbraneta, ta);
        QCOMPARE(sel.glavaq, before.glavaq);
    }
}

void KortockaTest::aPickFromAnObjectTheRoleNoLongerOffersMarksNothing_data() {
    QTest::addColumn<QString>("role");
    QTest::newRow("point") << "mnuizborstart";
    QTest::newRow("stationary") << "mnuizborsidra";
    QTest::newRow("target") << "mnuizborcilj";
}

// A station is picked and, before OK, the main window changes what the role offers: OTHER is made
// current (the correction window takes it on its next activation), or, for the target, the picked
// object is unchecked. OK hands back the pick from an object the role no longer offers: nothing is
// marked, in particular not the same-numbered shot end of OTHER.
void KortockaTest::aPickFromAnObjectTheRoleNoLongerOffersMarksNothing() {
    QFETCH(QString, role);
    Program p;
    QVERIFY(p.korekcija);
    Kortocka* picker = p.Pick(role);
    QVERIFY(picker);
    const bool target = role == "mnuizborcilj";
    const int loopa = p.Index("LOOPA"), other = p.Index("OTHER");
    // LOOPA's station L1, the to-end of its first shot.
    const auto loopaRows = picker->objekti1->findItems(QStringLiteral("Zanka"), Qt::MatchExactly);
    QCOMPARE(loopaRows.size(), 1);
    picker->objekti1->setCurrentItem(loopaRows[0]);
    const auto l1 = picker->tocke1->findItems(QStringLiteral("L1"), Qt::MatchExactly);
    QCOMPARE(l1.size(), 1);
    picker->tocke1->setCurrentItem(l1[0]);
    QCOMPARE(l1[0]->data(Qt::UserRole).toInt(), -1);

    if (target) {
        QTest::mouseClick(p.pw.main->Check[static_cast<std::size_t>(loopa)], Qt::LeftButton);
        QVERIFY(!p.pw.ws.store.object(loopa).drawobject);
    } else {
        QTest::mouseClick(p.pw.main->krog[static_cast<std::size_t>(other)], Qt::LeftButton);
        QCOMPARE(p.pw.ws.store.current().objectid, std::string("OTHER"));
    }
    const CorrectionSelection before = p.pw.ws.correction;
    picker->Command2_Click();
    FlushDeletes();
    QVERIFY(!p.pw.main->Window("kortocka"));
    const CorrectionSelection& sel = p.pw.ws.correction;
    QCOMPARE(sel.glavaq, 0);
    QCOMPARE(sel.glavaw, 0);
    if (!target) {
        // The correction window has taken OTHER: its fixed station A is stationary and nothing else.
        QCOMPARE(p.pw.ws.mail.korekcija.okvir, std::string("OTHER"));
        QCOMPARE(sel.izbraneto, std::string("s"));
        QCOMPARE(sel.izbraneta, std::string("0"));
    } else {
        QCOMPARE(sel.izbraneto, before.izbraneto);
        QCOMPARE(sel.izbraneta, before.izbraneta);
    }
}

QTEST_MAIN(KortockaTest)
#include "kortocka_test.moc"
