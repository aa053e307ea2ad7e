// The correction window's point picker with two checked objects: its object list always holds what
// the role it shows offers (every checked object for the target, the current object for a point or a
// stationary point), also when the user chooses another role while it is still open, ticks or unticks
// an object in the main window, or switches the letter mode; and a pick from an object the role no
// longer offers is not handed back and marks nothing in the object under correction.
#include <QAction>
#include <QApplication>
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
#include "services/ui/nasta.h"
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

    explicit Program(bool diacritics = true) : pw(diacritics) {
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

    // Ticks or unticks object `id` in the main window's object list.
    void ClickCheck(const char* id) {
        QTest::mouseClick(pw.main->Check[static_cast<std::size_t>(Index(id))], Qt::LeftButton);
    }

    void ConfirmLetters(bool diacritics) { testing::ConfirmLetters(*pw.main, diacritics); }
};

// Selects the station `station` of the object named `name` in the picker, as the user clicks them.
bool Select(Kortocka* picker, const QString& name, const QString& station) {
    const auto objects = picker->objekti1->findItems(name, Qt::MatchExactly);
    if (objects.size() != 1) return false;
    picker->objekti1->setCurrentItem(objects[0]);
    const auto stations = picker->tocke1->findItems(station, Qt::MatchExactly);
    if (stations.size() != 1) return false;
    picker->tocke1->setCurrentItem(stations[0]);
    return true;
}

QString SelectedText(const QListWidget* list) {
    return list->currentItem() ? list->currentItem()->text() : QString();
}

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
    void theTargetListFollowsTheMainWindowsCheckBoxes_data();
    void theTargetListFollowsTheMainWindowsCheckBoxes();
    void theTargetListHoldsEveryCheckedObjectInEitherLetterMode_data();
    void theTargetListHoldsEveryCheckedObjectInEitherLetterMode();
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
// object is unchecked. OK does not hand back the pick from an object the role no longer offers: the
// picker stays open with what the role offers now and nothing selected, and nothing is marked, in
// particular not the same-numbered shot end of OTHER. A pick from the new list is then taken.
void KortockaTest::aPickFromAnObjectTheRoleNoLongerOffersMarksNothing() {
    QFETCH(QString, role);
    Program p;
    QVERIFY(p.korekcija);
    Kortocka* picker = p.Pick(role);
    QVERIFY(picker);
    const bool target = role == "mnuizborcilj";
    const int loopa = p.Index("LOOPA"), other = p.Index("OTHER");
    // LOOPA's station L1, the to-end of its first shot.
    QVERIFY(Select(picker, QStringLiteral("Zanka"), QStringLiteral("L1")));
    QCOMPARE(picker->tocke1->currentItem()->data(Qt::UserRole).toInt(), -1);

    if (target) {
        p.ClickCheck("LOOPA");
        QVERIFY(!p.pw.ws.store.object(loopa).drawobject);
    } else {
        QTest::mouseClick(p.pw.main->krog[static_cast<std::size_t>(other)], Qt::LeftButton);
        QCOMPARE(p.pw.ws.store.current().objectid, std::string("OTHER"));
    }
    const CorrectionSelection before = p.pw.ws.correction;
    picker->Command2_Click();
    FlushDeletes();
    QVERIFY2(p.pw.main->Window("kortocka") == picker, "the picker stays open");
    QVERIFY(p.pw.ws.mail.korekcija.kortocka.empty());
    QCOMPARE(Texts(picker->objekti1), QStringList{"Druga"});
    QCOMPARE(picker->objekti1->currentItem(), nullptr);
    QCOMPARE(picker->tocke1->count(), 0);
    const CorrectionSelection& sel = p.pw.ws.correction;
    QCOMPARE(sel.glavaq, 0);
    QCOMPARE(sel.glavaw, 0);
    QCOMPARE(sel.izbraneto, before.izbraneto);
    QCOMPARE(sel.izbraneta, before.izbraneta);

    // The user picks OTHER's station B (the to-end of its only shot) and confirms.
    QVERIFY(Select(picker, QStringLiteral("Druga"), QStringLiteral("B")));
    picker->Command2_Click();
    FlushDeletes();
    QVERIFY(!p.pw.main->Window("kortocka"));
    if (target) {
        QCOMPARE(sel.glavaq, other);
        QCOMPARE(sel.glavaw, -1);
        QCOMPARE(sel.izbraneto, before.izbraneto);
        QCOMPARE(sel.izbraneta, before.izbraneta);
    } else {
        // The correction window has taken OTHER: its fixed station A is stationary, B carries the mark.
        QCOMPARE(p.pw.ws.mail.korekcija.okvir, std::string("OTHER"));
        QCOMPARE(sel.glavaq, 0);
        QCOMPARE(sel.izbraneto, std::string("s"));
        QCOMPARE(sel.izbraneta, std::string(role == "mnuizborstart" ? "i" : "s"));
    }
}

void KortockaTest::theTargetListFollowsTheMainWindowsCheckBoxes_data() {
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("way");
    for (const bool tick : {false, true}) {
        const char* change = tick ? "tick" : "untick";
        // The picker stays open behind the main window and the user clicks it again.
        QTest::addRow("%s, picker open, clicked again", change) << tick << "front";
        // The picker stays open and the user chooses "Izbor" -> "Tarčna točka" again.
        QTest::addRow("%s, picker open, shown again", change) << tick << "menu";
        // The picker is hidden meanwhile and shown again from the menu.
        QTest::addRow("%s, picker hidden, shown again", change) << tick << "hidden";
    }
}

// OTHER ("Druga") is unticked or ticked in the main window while the picker shows "Tarčna točka" with
// LOOPA's L1 selected. When the picker comes back, without being opened anew, it lists every checked
// object, and the user's pick stands: OK takes it, or OTHER's station once it is listed.
void KortockaTest::theTargetListFollowsTheMainWindowsCheckBoxes() {
    QFETCH(bool, tick);
    QFETCH(QString, way);
    Program p;
    QVERIFY(p.korekcija);
    const int loopa = p.Index("LOOPA"), other = p.Index("OTHER");
    if (tick) p.ClickCheck("OTHER");
    Kortocka* picker = p.Pick(QStringLiteral("mnuizborcilj"));
    QVERIFY(picker);
    QCOMPARE(Texts(picker->objekti1), tick ? QStringList({"Zanka"}) : QStringList({"Druga", "Zanka"}));
    QVERIFY(Select(picker, QStringLiteral("Zanka"), QStringLiteral("L1")));

    if (way == "hidden") picker->hide();
    WindowHost::show(p.pw.main);
    p.ClickCheck("OTHER");
    QCOMPARE(p.pw.ws.store.object(other).drawobject, tick);
    if (way == "front")
        WindowHost::show(picker);
    else
        QVERIFY2(p.Pick(QStringLiteral("mnuizborcilj")) == picker, "the same picker, not one opened anew");

    QVERIFY(picker->isVisible());
    QCOMPARE(Texts(picker->objekti1), tick ? QStringList({"Druga", "Zanka"}) : QStringList({"Zanka"}));
    QCOMPARE(SelectedText(picker->objekti1), QStringLiteral("Zanka"));
    QCOMPARE(SelectedText(picker->tocke1), QStringLiteral("L1"));
    if (tick) QVERIFY(Select(picker, QStringLiteral("Druga"), QStringLiteral("B")));
    picker->Command2_Click();
    FlushDeletes();
    QVERIFY(!p.pw.main->Window("kortocka"));
    QCOMPARE(p.pw.ws.correction.glavaq, tick ? other : loopa);
    QCOMPARE(p.pw.ws.correction.glavaw, -1);
}

void KortockaTest::theTargetListHoldsEveryCheckedObjectInEitherLetterMode_data() {
    QTest::addColumn<bool>("diacritics");
    QTest::addColumn<bool>("openBefore");
    QTest::newRow("diacritics off, picker opened after") << true << false;
    QTest::newRow("diacritics off, picker open across, Točka and back") << true << true;
    QTest::newRow("diacritics on, picker opened after") << false << false;
    QTest::newRow("diacritics on, picker open across, Točka and back") << false << true;
}

// The program starts in one letter mode and opens the correction window; the letter switch of
// "Nastavitve programa" is then turned the other way, with the picker not yet opened or open under
// "Tarčna točka" (then the user chooses "Točka" and "Tarčna točka" again). "Tarčna točka" still lists
// both checked objects under the caption the correction window's menu shows, and OK makes the picked
// station the target.
void KortockaTest::theTargetListHoldsEveryCheckedObjectInEitherLetterMode() {
    QFETCH(bool, diacritics);
    QFETCH(bool, openBefore);
    Program p(diacritics);
    QVERIFY(p.korekcija);
    QCOMPARE(p.pw.ws.letters.plain(), !diacritics);
    if (openBefore) {
        Kortocka* picker = p.Pick(QStringLiteral("mnuizborcilj"));
        QVERIFY(picker);
        QCOMPARE(Texts(picker->objekti1), QStringList({"Druga", "Zanka"}));
    }
    p.ConfirmLetters(!diacritics);
    QCOMPARE(p.pw.ws.letters.plain(), diacritics);
    QVERIFY(p.pw.main->Window("korekcija") == p.korekcija);
    if (openBefore) {
        Kortocka* picker = p.Pick(QStringLiteral("mnuizborstart"));
        QVERIFY(picker);
        QCOMPARE(Texts(picker->objekti1), QStringList({"Zanka"}));
    }

    Kortocka* picker = p.Pick(QStringLiteral("mnuizborcilj"));
    QVERIFY(picker);
    QCOMPARE(picker->label->text(), p.korekcija->Item("mnuizborcilj")->text());
    QCOMPARE(Texts(picker->objekti1), QStringList({"Druga", "Zanka"}));
    QVERIFY(Select(picker, QStringLiteral("Druga"), QStringLiteral("B")));
    picker->Command2_Click();
    FlushDeletes();
    QVERIFY(!p.pw.main->Window("kortocka"));
    QCOMPARE(p.pw.ws.correction.glavaq, p.Index("OTHER"));
    QCOMPARE(p.pw.ws.correction.glavaw, -1);
}

QTEST_MAIN(KortockaTest)
#include "kortocka_test.moc"
