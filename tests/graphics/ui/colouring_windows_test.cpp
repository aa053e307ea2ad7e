// The colouring windows `obj` and `opomb`, driven on the offscreen platform.
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "state/colouring.h"
#include "graphics/ui/barve.h"
#include "graphics/ui/obj.h"
#include "graphics/ui/opomb.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"

using namespace vl;

namespace {

// Drives the windows as a user would, with scripted answers in place of dialogs. Each test builds
// its own Env, gives the windows a chooseColour lambda that returns a fixed colour, and then sends
// clicks and keys or calls a window's methods directly. The results are read back from the
// window's rows, from the settings in ws.graphics and, for object colours, from the objects in
// ws.store. Window rows and objects count from 1, while the rows vectors in the settings count
// from 0.
struct Env {
    Env() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &store;
    }
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore store;
};

// The tests work on a copy in a temporary folder because one of them saves the project. A copy
// takes over the permissions of its source, so one made from a read-only source tree could not be
// written; setting owner read and write rights lets ObjSave succeed there too.
QString CopyFixture(const QTemporaryDir& dir, const char* name) {
    const QString to = dir.filePath(QString::fromLatin1(name));
    QFile::copy(QStringLiteral(VOTLINARJI_TEST_DATA "/mainwindow/") + QString::fromLatin1(name), to);
    QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return to;
}

// Paths and captions go over as UTF-8 bytes, so a caption with "č" compares equal to the
// std::string that the store holds.
std::string S8(const QString& s) { return s.toUtf8().toStdString(); }

} // namespace

// Qt Test runs each private slot as a separate test. No slot relies on another, since the Env, the
// windows and the copied files are local to each.
class ColouringWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    void objectColourStaysWithItsObjectThroughCloseSaveAndReopen();
    void dragOfAColourButtonExchangesTwoColours();
    void zapriTurnsObjectColouringOff();
    void keywordRowMatchesExactlyTheNotesThatHoldIt();
    void plainLettersRewriteTheCaptions();
};

// Follows one colour through the window row, the settings and the object, and then through the
// file. The steps build on each other: the close needs both colours handed over, and the reopening
// needs the saved file.
void ColouringWindowsTest::objectColourStaysWithItsObjectThroughCloseSaveAndReopen() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Env e;
    const QString a = CopyFixture(dir, "jama_a.kvx"), b = CopyFixture(dir, "jama_b.kvx");
    // The opening order fixes the numbers: jama_a becomes object 1 and jama_b object 2, and the
    // window rows follow the same numbers.
    ObjOpen(e.ws, S8(a));
    ObjOpen(e.ws, S8(b));
    QCOMPARE(e.ws.store.objectcount(), 2);
    const std::string nameA = e.ws.store.object(1).objectname, nameB = e.ws.store.object(2).objectname;

    Obj obj(e.ws);
    const QColor red(255, 0, 0), blue(0, 0, 255);
    QColor next;
    // The lambda holds `next` by reference, so each assignment below decides what the following
    // colour choice returns.
    obj.chooseColour = [&next](QWidget*, const QColor&) { return next; };
    WindowHost::show(&obj);
    QCOMPARE(obj.rowCount(), 2);
    QCOMPARE(S8(obj.objekt(1)->text()), nameA);
    next = red;
    obj.ChooseObjectColor(1);
    next = blue;
    obj.ChooseObjectColor(2);
    QVERIFY(obj.Check(1)->isChecked()); // choosing a colour checks the row
    QVERIFY(e.ws.graphics.objects.Active());
    QTest::mouseClick(obj.Command2, Qt::LeftButton); // "OK" hides: the colours go to the objects
    QVERIFY(!obj.isVisible());
    QCOMPARE(e.ws.store.object(2).objectcolor, std::optional<std::int64_t>(RgbColour(0, 0, 255)));

    // Close the first object: the second moves up and keeps its own colour and check mark.
    e.ws.store.currentobject = 1;
    // The answer has to be in place before ObjClose runs, because nobody is there to give it
    // during the call.
    e.prompter.answers = {kAnswerNo};
    QVERIFY(ObjClose(e.ws));
    QCOMPARE(e.ws.store.objectcount(), 1);
    QCOMPARE(e.ws.store.object(1).objectname, nameB);
    // Before the close number 1 was red and number 2 blue. If the colouring rows stayed in place
    // while the store moved up, the remaining object would now be drawn in red; blue proves that
    // both moved together.
    QCOMPARE(ObjectColourOf(e.ws.graphics.objects, e.ws.store.object(1), e.ws.graphics.system),
             std::optional<Colour>(RgbColour(0, 0, 255)));
    // The same window object is shown again, so its rows must be built anew from the store: two
    // before, one now.
    WindowHost::show(&obj);
    QCOMPARE(obj.rowCount(), 1);
    QCOMPARE(S8(obj.objekt(1)->text()), nameB);
    QCOMPARE(obj.barva(1)->colour(), RgbColour(0, 0, 255));
    QVERIFY(obj.Check(1)->isChecked());
    // A plain hide, without a click on "OK", must leave the object's colour in place as well.
    obj.hide();
    QCOMPARE(e.ws.store.object(1).objectcolor, std::optional<std::int64_t>(RgbColour(0, 0, 255)));

    // Save, close and open again: the colour comes back from the file.
    e.ws.store.currentobject = 1;
    // Marking the object changed gives the save something to write, whatever state the earlier
    // steps left it in.
    e.ws.store.object(1).MarkUnsaved();
    QCOMPARE(ObjSave(e.ws), SaveOutcome::Saved);
    QVERIFY(ObjClose(e.ws));
    QCOMPARE(e.ws.store.objectcount(), 0);
    ObjOpen(e.ws, S8(b));
    QCOMPARE(e.ws.store.objectcount(), 1);
    // Checked before the window is shown, so the value can only come from the file and not from a
    // row that the window still held.
    QCOMPARE(e.ws.store.object(1).objectcolor, std::optional<std::int64_t>(RgbColour(0, 0, 255)));
    WindowHost::show(&obj);
    QCOMPARE(obj.barva(1)->colour(), RgbColour(0, 0, 255));
    obj.hide();
}

// Two rows start out different in both colour and check mark, which shows that a drop exchanges
// the colours and nothing else.
void ColouringWindowsTest::dragOfAColourButtonExchangesTwoColours() {
    QTemporaryDir dir;
    Env e;
    ObjOpen(e.ws, S8(CopyFixture(dir, "jama_a.kvx")));
    ObjOpen(e.ws, S8(CopyFixture(dir, "jama_b.kvx")));
    Obj obj(e.ws);
    QColor next(10, 20, 30);
    int dialogs = 0;
    obj.chooseColour = [&](QWidget*, const QColor&) {
        ++dialogs;
        return next;
    };
    WindowHost::show(&obj);
    obj.ChooseObjectColor(1);
    QCOMPARE(dialogs, 1);
    // Row 1 is checked and row 2 is not. If the drop also exchanged the marks, the two checks
    // after it would fail.
    obj.Check(2)->setChecked(false);
    obj.barva_DragDrop(2, 1);
    QCOMPARE(obj.barva(2)->colour(), RgbColour(10, 20, 30));
    QCOMPARE(obj.barva(1)->colour(), kSysButtonFace);
    QVERIFY(obj.Check(1)->isChecked()); // check marks stay as they were
    QVERIFY(!obj.Check(2)->isChecked());
    // The count is still 1, so exchanging two different rows opens no colour dialog.
    QCOMPARE(dialogs, 1);
    obj.barva_DragDrop(2, 2); // dropped on its own button: the colour dialog
    QCOMPARE(dialogs, 2);
    obj.hide();
}

// Turning the colouring off clears the check marks and the passages setting but must not erase the
// colour kept with the object.
void ColouringWindowsTest::zapriTurnsObjectColouringOff() {
    QTemporaryDir dir;
    Env e;
    ObjOpen(e.ws, S8(CopyFixture(dir, "jama_a.kvx")));
    Obj obj(e.ws);
    obj.chooseColour = [](QWidget*, const QColor&) { return QColor(1, 2, 3); };
    WindowHost::show(&obj);
    obj.ChooseObjectColor(1);
    obj.Check4->setChecked(true);
    // The setting follows the check box at once, without waiting for "OK".
    QVERIFY(e.ws.graphics.objects.components.passages);
    obj.hide();
    WindowHost::show(&obj);
    QTest::mouseClick(obj.Command3, Qt::LeftButton);
    QVERIFY(!e.ws.graphics.objects.Active());
    QVERIFY(!e.ws.graphics.objects.components.passages);
    QVERIFY(e.ws.graphics.objects.components.legs);
    // The stored colour stays with the object and shows again, unchecked.
    WindowHost::show(&obj);
    QCOMPARE(obj.barva(1)->colour(), RgbColour(1, 2, 3));
    QVERIFY(!obj.Check(1)->isChecked());
    // Showing a window whose row has a stored colour must not switch the colouring on again by
    // itself.
    QVERIFY(!e.ws.graphics.objects.Active());
    obj.hide();
}

// Takes one keyword from typing through trimming to matching, then removes rows until none is
// left. Active() has to follow the keywords at each step.
void ColouringWindowsTest::keywordRowMatchesExactlyTheNotesThatHoldIt() {
    Env e;
    Opomb opomb(e.ws);
    opomb.chooseColour = [](QWidget*, const QColor&) { return QColor(0, 0, 255); };
    WindowHost::show(&opomb);
    QCOMPARE(opomb.rowCount(), 1);
    QVERIFY(!e.ws.graphics.notes.Active());
    QTest::keyClicks(opomb.opom(1), QStringLiteral("   "));
    QVERIFY(!e.ws.graphics.notes.Active()); // blanks only: still off
    // Without the clear, the new keys would be added to the three blanks already in the field.
    opomb.opom(1)->clear();
    QTest::keyClicks(opomb.opom(1), QStringLiteral(" Voda "));
    QVERIFY(e.ws.graphics.notes.Active());
    QTest::mouseClick(opomb.barva(1), Qt::LeftButton);
    QCOMPARE(opomb.barva(1)->colour(), RgbColour(0, 0, 255));
    QTest::mouseClick(opomb.Command2, Qt::LeftButton); // "OK" trims the keyword and hides
    // The stored keyword has lost its outer blanks but keeps its capital letter, so ignoring case
    // is left to the matching.
    QCOMPARE(e.ws.graphics.notes.rows[0].keyword, std::string("Voda"));
    QVERIFY(!opomb.isVisible());

    // The keyword is "Voda". It is found inside "vodah" and in "VODA", so case and word ends do
    // not matter, but the blank in "vod a" breaks the match. An empty note gets no colour.
    const struct {
        const char* note;
        bool coloured;
    } notes[] = {
        {"voda", true}, {"Stoječa VODA; blato", true}, {"rov ob vodah", true},
        {"suh rov", false}, {"", false}, {"vod a", false},
    };
    for (const auto& n : notes) {
        const auto c = NoteKeywordColour(e.ws.graphics.notes, n.note, e.ws.graphics.system);
        QVERIFY2(c.has_value() == n.coloured, n.note);
        if (c) QCOMPARE(*c, RgbColour(0, 0, 255));
    }

    WindowHost::show(&opomb);
    QTest::mouseClick(opomb.Command5, Qt::LeftButton); // "Dodaj": a second, empty row
    QCOMPARE(opomb.rowCount(), 2);
    // The second row gets a keyword of its own; colouring stays on after its removal because
    // "Voda" in row 1 is still there.
    QTest::keyClicks(opomb.opom(2), QStringLiteral("blato"));
    QTest::mouseClick(opomb.Command4, Qt::LeftButton); // "Odvzemi" removes the last row
    QCOMPARE(opomb.rowCount(), 1);
    QVERIFY(e.ws.graphics.notes.Active());
    QTest::mouseClick(opomb.Command4, Qt::LeftButton); // and the row that held the keyword
    QCOMPARE(opomb.rowCount(), 0);
    QVERIFY(!e.ws.graphics.notes.Active()); // colouring switches off with it
    QVERIFY(!NoteKeywordColour(e.ws.graphics.notes, "voda", e.ws.graphics.system));
    QTest::mouseClick(opomb.Command5, Qt::LeftButton);
    QCOMPARE(opomb.barva(1)->colour(), kSysButtonFace); // a new row has no colour chosen
    QTest::mouseClick(opomb.Command3, Qt::LeftButton); // "Zapri"
    QCOMPARE(opomb.rowCount(), 1);
    QVERIFY(!e.ws.graphics.notes.Active());
}

// Checks the captions twice: as the windows are built with plain letters, and after a switch while
// they are loaded.
void ColouringWindowsTest::plainLettersRewriteTheCaptions() {
    Env e;
    // The letters must be set before the windows are constructed, since the first captions are
    // checked without any call to ApplyLetters.
    e.ws.letters = text::Letters::With(false);
    Obj obj(e.ws);
    Opomb opomb(e.ws);
    QCOMPARE(obj.Check1->text(), QStringLiteral("Tocke"));
    QCOMPARE(obj.Check2->text(), QStringLiteral("Oznake tock"));
    QCOMPARE(opomb.Label1->text(), QStringLiteral("Kljucna beseda"));
    QCOMPARE(opomb.Check2->text(), QStringLiteral("Oznake tock"));

    Barve barve(e.ws);
    QCOMPARE(barve.windowTitle(), QStringLiteral("Graficne nastavitve"));
    QCOMPARE(barve.strip->tabText(0), QStringLiteral("Fiksna tocka"));
    QCOMPARE(barve.Checkmod->text(), QStringLiteral("Crtkana linija"));
    QCOMPARE(barve.Label17->text(), QStringLiteral("Stevilo prekatov:"));
    // These captions are read only after their own tab has been selected.
    barve.SelectTab("Nesklenjenosti");
    QCOMPARE(barve.snacin[2]->text(), QStringLiteral("Crtkana"));
    barve.SelectTab("Prostori");
    QCOMPARE(barve.Frames->title(), QStringLiteral("Moznosti"));

    // Diacritics switched back on while the windows stay loaded.
    e.ws.letters = text::Letters::With(true);
    for (QWidget* w : {static_cast<QWidget*>(&obj), static_cast<QWidget*>(&opomb), static_cast<QWidget*>(&barve)})
        QVERIFY(QMetaObject::invokeMethod(w, "ApplyLetters"));
    QCOMPARE(obj.Check2->text(), QStringLiteral("Oznake točk"));
    QCOMPARE(opomb.Label1->text(), QStringLiteral("Ključna beseda"));
    QCOMPARE(barve.Checkmod->text(), QStringLiteral("Črtkana linija"));
    QCOMPARE(barve.strip->tabText(1), QStringLiteral("Točke"));
    QCOMPARE(barve.Frames->title(), QStringLiteral("Možnosti"));
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ColouringWindowsTest)
#include "colouring_windows_test.moc"
