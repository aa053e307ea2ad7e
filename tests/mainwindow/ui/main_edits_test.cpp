// Edits typed into the main window's object list and fixed-station boxes, with the program built as
// main() builds it: an edit of a stored value marks the object unsaved, and while an entry window
// edits the object (and will commit its name and fixed station as it loaded them) the boxes refuse it.
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>
#include <functional>

#include "core/workspace.h"
#include "entry/coord_fields.h"
#include "entry/shot_fields.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "mainwindow/entry_grid.h"
#include "mainwindow/ui/main.h"

#include "support/entry_sides.h"
#include "support/program_windows.h"

using namespace vl;

namespace {

const std::string kSampleName = "Jama pod Škrbino";

using vl::testing::EntrySide;
using vl::testing::kCoordinates;
using vl::testing::kShots;

// The main window active again, as a click into it makes it.
bool ActivateMain(Main& m) {
    m.activateWindow();
    return QTest::qWaitForWindowActive(&m);
}

// Focus on the box, the cursor at its end.
void EnterAtEnd(QLineEdit* box) {
    box->setFocus();
    box->end(false);
}

} // namespace

class MainEditsTest : public QObject {
    Q_OBJECT
  private slots:
    void editsOfAnObjectAnEntryWindowEditsAreRefused();
    void aFixedStationBoxBeingTypedInIsTakenBeforeTheEntryWindowLoads();
    void editsMarkTheObjectUnsaved();
};

// Both entry windows, with diacritics and in plain letters: with the window open on the object, a
// rename and a new east coordinate typed in the main window are refused with one message per attempt
// and the boxes show the stored values again; the window's commit then leaves the name and the east
// coordinate the main window shows.
void MainEditsTest::editsOfAnObjectAnEntryWindowEditsAreRefused() {
    const struct {
        const EntrySide* side;
        bool diacritics;
        const char* east;
        const char* refusal;
    } cases[] = {
        {&kCoordinates, true, "777", "V drugem oknu že urejate ta objekt. Najprej ga zaprite."},
        {&kShots, false, "12345", "V drugem oknu ze urejate ta objekt. Najprej ga zaprite."},
    };
    for (const auto& c : cases) {
        vl::testing::ProgramWindows p(c.diacritics);
        p.OpenSample();
        Main& m = *p.main;
        const SurveyObject& o = p.ws.store.object(1);
        QCOMPARE(o.objectname, kSampleName);
        QCOMPARE(o.fixx, std::string("0"));

        m.Item(c.side->item)->trigger();
        QWidget* entry = m.Window(c.side->window);
        QVERIFY(entry && entry->isVisible());
        QVERIFY(ActivateMain(m));
        p.prompter.shown.clear();

        // The rename: each key is one refused attempt, the box shows the stored name again.
        m.ime[1]->setFocus();
        m.ime[1]->selectAll();
        QTest::keyClick(m.ime[1], 'P');
        QCOMPARE(p.prompter.shown.size(), std::size_t(1));
        QCOMPARE(p.prompter.shown[0].text, std::string(c.refusal));
        QCOMPARE(p.prompter.shown[0].buttons, kOkOnly);
        QCOMPARE(m.ime[1]->text(), QString::fromStdString(kSampleName));
        QCOMPARE(o.objectname, kSampleName);
        QTest::keyClick(m.ime[1], 'r');
        QCOMPARE(p.prompter.shown.size(), std::size_t(2));
        QCOMPARE(m.ime[1]->text(), QString::fromStdString(kSampleName));

        // The east box, left after typing: refused once, the stored value shown again.
        m.legaa->setFocus();
        m.legaa->selectAll();
        QTest::keyClicks(m.legaa, QString::fromLatin1(c.east));
        m.legab->setFocus();
        QCOMPARE(p.prompter.shown.size(), std::size_t(3));
        QCOMPARE(p.prompter.shown[2].text, std::string(c.refusal));
        QCOMPARE(m.legaa->text(), QStringLiteral("0"));
        QCOMPARE(o.fixx, std::string("0"));
        QVERIFY(!o.unsaved());

        // The entry window's commit writes what the main window shows.
        const QString shownName = m.ime[1]->text(), shownEast = m.legaa->text();
        c.side->typeNote(entry, 5, QStringLiteral("z"));
        c.side->commit(entry);
        QCOMPARE(o.shot(5).shotnote, std::string("z"));
        QCOMPARE(QString::fromStdString(o.objectname), shownName);
        QCOMPARE(QString::fromStdString(o.fixx), shownEast);
        QCOMPARE(m.ime[1]->text(), shownName);
        QCOMPARE(m.legaa->text(), shownEast);
        QCOMPARE(p.prompter.shown.size(), std::size_t(3));

        // Once the window is closed the main window's boxes take edits again.
        entry->close();
        QVERIFY(ActivateMain(m));
        m.legaa->setFocus();
        m.legaa->selectAll();
        QTest::keyClicks(m.legaa, QString::fromLatin1(c.east));
        m.legab->setFocus();
        QCOMPARE(o.fixx, std::string(c.east));
        QCOMPARE(p.prompter.shown.size(), std::size_t(3));
    }
}

// A number typed into a fixed-station box and not yet left when the entry window is opened is the
// object's before the window loads it: the window shows it and commits it, without a message.
void MainEditsTest::aFixedStationBoxBeingTypedInIsTakenBeforeTheEntryWindowLoads() {
    for (const EntrySide* side : {&kShots, &kCoordinates}) {
        vl::testing::ProgramWindows p;
        p.OpenSample();
        Main& m = *p.main;
        const SurveyObject& o = p.ws.store.object(1);
        QVERIFY(ActivateMain(m));
        m.legab->setFocus();
        m.legab->selectAll();
        QTest::keyClicks(m.legab, QStringLiteral("55"));
        p.prompter.shown.clear();

        m.Item(side->item)->trigger();
        QWidget* entry = m.Window(side->window);
        QVERIFY(entry && entry->isVisible());
        QCOMPARE(o.fixz, std::string("55"));
        const auto* header = dynamic_cast<const EntryGrid*>(entry);
        QVERIFY(header);
        QCOMPARE(header->HeaderField(EntryHeaderField::kFixz), std::string("55"));

        QVERIFY(ActivateMain(m));
        m.legac->setFocus();
        side->commit(entry);
        QCOMPARE(o.fixz, std::string("55"));
        QCOMPARE(m.legab->text(), QStringLiteral("55"));
        QVERIFY(p.prompter.shown.empty());
        entry->close();
    }
}

// A saved object edited in the main window: its name, its comment in the list or in the floating box,
// or a fixed-station box. Entering and leaving a box without a change marks nothing; the edit puts the
// unsaved mark before the path, and closing the object or the program asks about it.
void MainEditsTest::editsMarkTheObjectUnsaved() {
    const struct {
        const char* what;
        std::function<QWidget*(Main&)> box;
        std::function<void(Main&)> edit;
        std::function<std::string(const SurveyObject&)> value;
        std::string expected;
    } cases[] = {
        {"name", [](Main& m) -> QWidget* { return m.ime[1]; },
         [](Main& m) {
             EnterAtEnd(m.ime[1]);
             QTest::keyClicks(m.ime[1], QStringLiteral(" X3"));
             QTest::keyClick(m.ime[1], Qt::Key_Tab);
         },
         [](const SurveyObject& o) { return o.objectname; }, kSampleName + " X3"},
        {"comment", [](Main& m) -> QWidget* { return m.komentar[1]; },
         [](Main& m) {
             EnterAtEnd(m.komentar[1]);
             QTest::keyClicks(m.komentar[1], QStringLiteral(" X3"));
             QTest::keyClick(m.komentar[1], Qt::Key_Tab);
         },
         [](const SurveyObject& o) { return o.objectcomment.substr(o.objectcomment.size() - 3); }, " X3"},
        {"floating comment", [](Main& m) -> QWidget* { return m.Text1; },
         [](Main& m) {
             m.Text1->setFocus();
             m.Text1->moveCursor(QTextCursor::End);
             QTest::keyClicks(m.Text1, QStringLiteral(" X3"));
             m.legaa->setFocus();
         },
         [](const SurveyObject& o) { return o.objectcomment.substr(o.objectcomment.size() - 3); }, " X3"},
        {"fixed station", [](Main& m) -> QWidget* { return m.legab; },
         [](Main& m) {
             m.legab->setFocus();
             m.legab->selectAll();
             QTest::keyClicks(m.legab, QStringLiteral("12"));
             m.legaa->setFocus();
         },
         [](const SurveyObject& o) { return o.fixz; }, "12"},
    };
    for (const auto& c : cases) {
        vl::testing::ProgramWindows p;
        p.OpenSample();
        Main& m = *p.main;
        QVERIFY(ActivateMain(m));
        const SurveyObject& o = p.ws.store.object(1);
        const std::string path = o.objectpath;
        QVERIFY2(!o.unsaved() && !path.empty(), c.what);
        QCOMPARE(m.dato->text(), QString::fromStdString(path));

        c.box(m)->setFocus();
        m.krog[1]->setFocus();
        QVERIFY2(!o.unsaved(), c.what);

        c.edit(m);
        QVERIFY2(c.value(o) == c.expected, c.what);
        QVERIFY2(o.unsaved(), c.what);
        QCOMPARE(m.dato->text(), QStringLiteral("*") + QString::fromStdString(path));

        p.prompter.shown.clear();
        p.prompter.answers = {kAnswerCancel};
        m.Item("objclose")->trigger();
        QCOMPARE(p.prompter.shown.size(), std::size_t(1));
        QCOMPARE(p.prompter.shown[0].text,
                 "Objekt '" + o.objectname + "' je bil spremenjen.\r\n\r\nGa shranim?");
        QCOMPARE(p.ws.store.objectcount(), 1);

        p.prompter.shown.clear();
        p.prompter.answers = {kAnswerCancel};
        m.Item("izhod")->trigger();
        QCOMPARE(p.prompter.shown.size(), std::size_t(1));
        QCOMPARE(p.prompter.shown[0].text,
                 "Objekt '" + o.objectname + "' ni shranjen.\r\n\r\nVseeno zaprem program?");
        QCOMPARE(p.ws.store.objectcount(), 1);
    }
}

QTEST_MAIN(MainEditsTest)
#include "main_edits_test.moc"
