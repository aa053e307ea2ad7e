// The main window driven on the offscreen platform: opening, selecting, checking, the fixed-station
// boxes, the statistics panel, merging, saving, closing, settings, printing and quitting.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "core/workspace.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "services/startup/startup.h"
#include "services/ui/nasta.h"

using namespace vl;

namespace {

// A started program in a temporary directory, with scripted answers in place of dialogs. Members
// are destroyed in reverse order, so main goes before the workspace it was built on and before the
// prompter, dialogs and settings that the workspace points to. Keep main declared after them.
struct Fixture {
    QTemporaryDir dir;
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore settings;
    std::unique_ptr<Main> main;
    std::string a, b;

    Fixture() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        // Diacritics are switched on before start-up and before the window is built, because the
        // tests compare captions such as "Število vizur" letter by letter.
        settings.Set("sistem", "sumniki", "true");
        RunStartUp(ws, dir.path().toStdString(), "");
        for (const char* name : {"jama_a.kvx", "jama_b.kvx"}) {
            // The tests edit and save objects, so they work on copies in the temporary directory
            // and the shared test data stays as it is. A failed copy throws and ends the test
            // early.
            std::filesystem::copy_file(std::string(VOTLINARJI_TEST_DATA) + "/mainwindow/" + name,
                                       dir.filePath(QString::fromLatin1(name)).toStdString());
        }
        a = dir.filePath(QStringLiteral("jama_a.kvx")).toStdString();
        b = dir.filePath(QStringLiteral("jama_b.kvx")).toStdString();
        main = std::make_unique<Main>(ws);
        WindowHost::show(main.get());
    }
    // Opens both fixtures in one dialog selection: opened from the last named to the first, so Jama B
    // is row 1 and Jama A row 2, the current object.
    void OpenBoth() {
        FileDialogResult r;
        r.paths = {a, b};
        // The scripted answer has to be queued before the trigger, since the file dialog is
        // answered while the action runs.
        dialogs.results.push_back(r);
        main->Item("objopen")->trigger();
    }
    // Current reads the column of the selected object and All the column summed over the open
    // objects. Rows count from 1.
    QString Current(int row) const { return main->Label5[row]->text(); }
    QString All(int row) const { return main->Label7[row]->text(); }
};

// Gives a box the focus and takes it away again without typing. The window must be active,
// otherwise Qt delivers no focus events and the check after it would prove nothing.
void Leave(QWidget* box, QWidget* next) {
    box->setFocus();
    next->setFocus();
}

} // namespace

// Each slot builds its own workspace and window, so no test relies on objects or settings left by
// another one and a slot can be run alone.
class MainTest : public QObject {
    Q_OBJECT
  private slots:
    void startsEmpty();
    void openSelectCheckEditMergeSaveCloseQuit();
    void keysMoveTheCurrentRow();
    void confirmedSettingsReachThePanel();
    void printingRestoresTheWindow();
    void mergeRefusals();
    void manyObjectsScroll();
    void shutdownQuestions();
    void giCiPiAndCode();
    void plainLettersAtStartKeepTheAxisNamesAsStored();
    void newObjectNameBoxTakesTheFocus();
    void ctrlXClosesTheObjectExceptInATextBox();
    void closingScrolledRowsMovesTheRowsDown();
};

void MainTest::startsEmpty() {
    Fixture f;
    // isVisibleTo asks whether the widget would show inside the main window, so the answer does
    // not depend on the window itself being on screen. The sheep stands in the empty window and is
    // gone once objects are open, as the next test checks.
    QVERIFY(f.main->sheep->isVisibleTo(f.main.get()));
    QVERIFY(!f.main->Shape->isVisibleTo(f.main.get()));
    QVERIFY(!f.main->Item("objsave")->isEnabled());
    QVERIFY(!f.main->Item("mnuzlivanje")->isEnabled());
    QVERIFY(f.main->Item("objnew")->isEnabled());
    QVERIFY(!f.main->ToolbarAvailable(QStringLiteral("gsave")));
    // Windows that do not exist yet are present with their names and disabled.
    QVERIFY(f.main->Item("mnutloris"));
    QCOMPARE(f.main->Item("mnutloris")->text(), QStringLiteral("Tloris"));
    QVERIFY(!f.main->Item("mnutloris")->isEnabled());
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Votlinarji 4.4"));
    QVERIFY(!f.main->Item("crta38")->isVisible());
}

// One long session in which the steps build on each other: the height typed for Jama B changes the
// sums and leaves it unsaved, the merge needs both objects checked, and the question on quitting
// names Jama B because of the earlier edits. Moving a step changes the expected values after it.
void MainTest::openSelectCheckEditMergeSaveCloseQuit() {
    Fixture f;
    Main& m = *f.main;
    f.OpenBoth();
    QCOMPARE(f.ws.store.objectcount(), 2);
    QCOMPARE(m.ime[1]->text(), QStringLiteral("Jama B"));
    QCOMPARE(m.ime[2]->text(), QStringLiteral("Jama A"));
    QCOMPARE(f.ws.store.currentobject, 2);
    QVERIFY(m.krog[2]->isChecked());
    QCOMPARE(m.koda->text(), QStringLiteral("AAAAA"));
    QCOMPARE(m.dato->text(), QString::fromStdString(f.a));
    QCOMPARE(m.Label8->text(), QStringLiteral("Jama A"));
    QCOMPARE(m.Label9->text(), QStringLiteral("Vsi objekti (2)"));
    QVERIFY(m.Item("mnuzlivanje")->isEnabled());
    QVERIFY(m.ToolbarAvailable(QStringLiteral("gsave")));
    QVERIFY(!m.sheep->isVisibleTo(&m));
    QCOMPARE(m.Text1->toPlainText(), QStringLiteral("Prva jama"));
    QVERIFY(m.Item("spomin(1)")->isVisible());

    // Hand computation. Jama A: 10 m level, 5 m at 30 deg up (horizontal 4.330127), one 2x2 m
    // section over 10 m without switches (x 3/4): 30 m3; heights 0 .. 2.5.
    // Jama B at height 100: 4 m straight down, 6 m level with a 1 x 2 m rectangular, strict section:
    // 12 m3; heights -4 .. 0 relative to its fixed station.
    QCOMPARE(m.Label5[1]->text(), QStringLiteral(" 2"));
    QCOMPARE(m.Label5[2]->text(), QStringLiteral(" 3"));
    QCOMPARE(m.Label5[3]->text(), QStringLiteral("15 m"));
    QCOMPARE(m.Label5[4]->text(), QStringLiteral("14.33 m"));
    QCOMPARE(m.Label5[5]->text(), QStringLiteral("2.5 m"));
    QCOMPARE(m.Label5[6]->text(), QStringLiteral("0 m"));
    QCOMPARE(m.Label5[7]->text(), QStringLiteral("30 m3"));
    QCOMPARE(m.Label7[1]->text(), QStringLiteral(" 4"));
    QCOMPARE(m.Label7[2]->text(), QStringLiteral(" 6"));
    QCOMPARE(m.Label7[3]->text(), QStringLiteral("25 m"));
    // The horizontal lengths add up as 10 + 4.33 + 6 = 20.33.
    QCOMPARE(m.Label7[4]->text(), QStringLiteral("20.33 m"));
    // Row 5 is the height difference between the highest and the lowest point, row 6 the lowest
    // point seen from the current object's fixed station. Jama B reaches from 96 to 100 and Jama A
    // from 0 to 2.5, which gives 100 - 0 = 100, with the lowest point at 0 for Jama A.
    QCOMPARE(m.Label7[5]->text(), QStringLiteral("100 m"));
    QCOMPARE(m.Label7[6]->text(), QStringLiteral("0 m"));
    QCOMPARE(m.Label7[7]->text(), QStringLiteral("42 m3"));

    // Select the other row.
    QTest::mouseClick(m.krog[1], Qt::LeftButton);
    QCOMPARE(f.ws.store.currentobject, 1);
    QCOMPARE(m.koda->text(), QStringLiteral("BBBBB"));
    QCOMPARE(m.Label5[3]->text(), QStringLiteral("10 m"));
    QCOMPARE(m.Label5[4]->text(), QStringLiteral("6 m"));
    QCOMPARE(m.Label5[5]->text(), QStringLiteral("4 m"));
    QCOMPARE(m.Label5[6]->text(), QStringLiteral("-4 m"));
    QCOMPARE(m.Label5[7]->text(), QStringLiteral("12 m3"));
    // The sums now refer to Jama B's fixed station at height 100, so the lowest point, Jama A's 0,
    // reads 0 - 100 = -100.
    QCOMPARE(m.Label7[6]->text(), QStringLiteral("-100 m"));
    QCOMPARE(m.legac->text(), QStringLiteral("100"));

    // Check and uncheck.
    f.ws.viewReload = "---";
    QVERIFY(f.ws.store.object(1).drawobject); // the computation checks an object with valid shots
    QVERIFY(m.Check[1]->isChecked());
    // The view's reload marks were set to minuses just before, so the pluses can come from nothing
    // but this click.
    m.Check[1]->click();
    QVERIFY(!f.ws.store.object(1).drawobject);
    QCOMPARE(f.ws.viewReload, std::string("+++"));
    m.Check[1]->click();
    QVERIFY(f.ws.store.object(1).drawobject);
    // mnuobnic unchecks the two objects and mnuobvse checks them again. Both must be checked when
    // the session reaches the merge below.
    m.Item("mnuobnic")->trigger();
    QVERIFY(!f.ws.store.object(1).drawobject && !f.ws.store.object(2).drawobject);
    QVERIFY(!m.Check[2]->isChecked());
    m.Item("mnuobvse")->trigger();
    QVERIFY(f.ws.store.object(1).drawobject && f.ws.store.object(2).drawobject);

    // Fixed-station box: Jama B moves to height 50; only its placement changes.
    m.activateWindow();
    // The box is taken over when the focus leaves it, and focus moves between widgets only in an
    // active window, so the test waits for activation before it types.
    QVERIFY(QTest::qWaitForWindowActive(&m));
    f.ws.viewReload = "---";
    f.ws.toolReload = "----";
    m.legac->setFocus();
    m.legac->setText(QStringLiteral("50"));
    m.legaa->setFocus();
    // The box legac belongs to fixy, the height, while legab belongs to fixz. The letters of the
    // boxes and of the fields do not run in the same order.
    QCOMPARE(f.ws.store.object(1).fixy, std::string("50"));
    QCOMPARE(f.ws.viewReload, std::string("+++"));
    QCOMPARE(f.ws.toolReload, std::string("++++"));
    // Jama B now reaches from 46 to 50 and Jama A still from 0 to 2.5: the difference is 50, and
    // the lowest point seen from Jama B's station is 0 - 50 = -50.
    QCOMPARE(m.Label7[5]->text(), QStringLiteral("50 m"));
    QCOMPARE(m.Label7[6]->text(), QStringLiteral("-50 m"));
    // The new height is the object's: it is marked unsaved.
    QVERIFY(f.ws.store.object(1).unsaved());
    QCOMPARE(m.dato->text(), QString::fromStdString("*" + f.b));
    // Leaving a box unchanged touches no flag.
    f.ws.viewReload = "---";
    Leave(m.legab, m.legaa);
    QCOMPARE(f.ws.viewReload, std::string("---"));

    // Comment edited in the floating box reaches the row.
    QVERIFY(m.Text1->isVisible());
    m.Text1->setFocus();
    QVERIFY(m.Text1->hasFocus());
    QTest::keyClicks(m.Text1, QStringLiteral("!"));
    // The test looks for the character anywhere in the comment, because the cursor position on
    // entering the box is not fixed here.
    QVERIFY(f.ws.store.object(1).objectcomment.find('!') != std::string::npos);
    QCOMPARE(m.komentar[1]->text(), QString::fromStdString(f.ws.store.object(1).objectcomment));

    // Merge the two checked objects.
    f.prompter.shown.clear();
    // The merge asks before it acts, so the confirmation is queued first. The messages were
    // cleared above, which makes shown[0] the merge's own question.
    f.prompter.answers = {kAnswerOk};
    m.Item("mnuzlivanje")->trigger();
    QCOMPARE(f.ws.store.objectcount(), 3);
    QCOMPARE(f.ws.store.currentobject, 3);
    QCOMPARE(m.ime[3]->text(), QStringLiteral("Zlitek 1"));
    // The merged object is added as row 3 and the two sources stay. It takes the shots in row
    // order: two of Jama B as shots 1 and 2, then two of Jama A as shots 3 and 4.
    QCOMPARE(f.ws.store.object(3).shotcount(), 4);
    QCOMPARE(f.ws.store.object(3).shot(1).shotfrom, std::string("B0"));
    QCOMPARE(f.ws.store.object(3).shot(3).shotfrom, std::string("A0"));
    QVERIFY(!f.prompter.shown.empty());
    // rfind with position 0 tests for a prefix, so the rest of the question may vary. The count is
    // preceded by two spaces.
    QVERIFY(f.prompter.shown[0].text.rfind("Izbrana  2 objekta bosta zlita", 0) == 0);
    QCOMPARE(m.Label9->text(), QStringLiteral("Vsi objekti (3)"));

    // Save the merged object through the save dialog.
    const std::string saved = f.dir.filePath(QStringLiteral("zlitek.kvx")).toStdString();
    FileDialogResult r;
    r.paths = {saved};
    f.dialogs.results.push_back(r);
    m.Item("objsave")->trigger();
    QVERIFY(std::filesystem::exists(saved));
    // Saving gives the object its path, and the label shows that path without the asterisk of an
    // unsaved object.
    QCOMPARE(f.ws.store.object(3).objectpath, saved);
    QCOMPARE(m.dato->text(), QString::fromStdString(saved));

    // Close it.
    f.prompter.answers.clear();
    m.Item("objclose")->trigger();
    QCOMPARE(f.ws.store.objectcount(), 2);
    QCOMPARE(m.Label9->text(), QStringLiteral("Vsi objekti (2)"));

    // Quit: the question names the object edited in the main window.
    f.prompter.shown.clear();
    // The section is filled right before quitting, so its absence afterwards shows that quitting
    // removes it.
    f.settings.Set("corr", "vizure", "3");
    m.Item("izhod")->trigger();
    // One question for two open objects: Jama A was not edited, so it is not asked about. No
    // answer is queued, and the window still closes.
    QCOMPARE(f.prompter.shown.size(), std::size_t(1));
    QCOMPARE(f.prompter.shown[0].text, std::string("Objekt 'Jama B' ni shranjen.\r\n\r\nVseeno zaprem program?"));
    QVERIFY(!f.settings.HasSection("corr"));
    QVERIFY(!m.isVisible());
}

void MainTest::keysMoveTheCurrentRow() {
    Fixture f;
    Main& m = *f.main;
    f.OpenBoth();
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    m.ime[2]->setFocus();
    QCOMPARE(f.ws.store.currentobject, 2);
    // The key must move three things together: the current object, the focus to that row's name
    // box, and the panel, here seen in the code label.
    QTest::keyClick(m.ime[2], Qt::Key_Up);
    QCOMPARE(f.ws.store.currentobject, 1);
    QVERIFY(m.ime[1]->hasFocus());
    QCOMPARE(m.koda->text(), QStringLiteral("BBBBB"));
    QTest::keyClick(m.ime[1], Qt::Key_Up); // the first row stays
    QCOMPARE(f.ws.store.currentobject, 1);
    QTest::keyClick(m.ime[1], Qt::Key_Down);
    QCOMPARE(f.ws.store.currentobject, 2);
    // Keys in a fixed-station box stay there.
    m.legaa->setFocus();
    // The current object is row 2, so a key that got through to the list would move it to row 1
    // and the check would notice.
    QTest::keyClick(m.legaa, Qt::Key_Up);
    QCOMPARE(f.ws.store.currentobject, 2);
}

void MainTest::confirmedSettingsReachThePanel() {
    Fixture f;
    Main& m = *f.main;
    f.OpenBoth();
    m.Item("mnunasta")->trigger();
    // The settings window need not be a child of the application object, so the search falls back
    // to the top-level widgets.
    auto* nasta = qApp->findChild<Nasta*>();
    if (!nasta)
        for (QWidget* w : QApplication::topLevelWidgets())
            if ((nasta = qobject_cast<Nasta*>(w))) break;
    QVERIFY(nasta);
    nasta->decim->setText(QStringLiteral("1"));
    nasta->imeenote->setText(QStringLiteral("cm"));
    // List items count from 0 and panel rows from 1: item 1 is panel row 2, the one expected to be
    // hidden below.
    nasta->List1->item(1)->setCheckState(Qt::Unchecked);
    nasta->Check1->setChecked(false);
    QTest::mouseClick(nasta->Command1, Qt::LeftButton);
    // Deferred deletions normally wait for the event loop, which does not run here. Carrying them
    // out now keeps a closed settings window from turning up in the later search through the
    // top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.ws.settings.decimals, 1);
    QCOMPARE(f.ws.settings.unitname, std::string("cm"));
    QCOMPARE(f.ws.settings.unitfactor, 0.01);
    QVERIFY(f.ws.letters.plain());
    // The figures are not converted: 14.33 is shown with one decimal as 14.3 and 30 stays 30, with
    // the new unit name behind them.
    QCOMPARE(m.Label5[4]->text(), QStringLiteral("14.3 cm"));
    QCOMPARE(m.Label5[7]->text(), QStringLiteral("30 cm3"));
    QVERIFY(!m.Label4[2]->isVisibleTo(&m));
    QCOMPARE(m.Label4[1]->text(), QStringLiteral("Stevilo vizur"));
    QCOMPARE(m.Item("mnuobnic")->text(), QStringLiteral("Ne obkljukaj nic"));
    // One character for each panel row, a plus for shown and a space for hidden. The space in
    // second place is the item unchecked above.
    QCOMPARE(f.settings.Get("sistem", "rubrike"), std::string("+ +++++   "));
    // Diacritics back on: the main window's texts are restored.
    m.Item("mnunasta")->trigger();
    // Visibility tells the window just opened from an earlier one that may still exist.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* n = qobject_cast<Nasta*>(w); n && n->isVisible()) nasta = n;
    nasta->Check1->setChecked(true);
    QTest::mouseClick(nasta->Command1, Qt::LeftButton);
    QCOMPARE(m.Item("mnuobnic")->text(), QStringLiteral("Ne obkljukaj nič"));
    QCOMPARE(m.Label4[1]->text(), QStringLiteral("Število vizur"));
    QCOMPARE(m.legaa->toolTip(), QStringLiteral("X: "));
}

void MainTest::printingRestoresTheWindow() {
    Fixture f;
    Main& m = *f.main;
    f.OpenBoth();
    const QString pdf = f.dir.filePath(QStringLiteral("main.pdf"));
    bool asked = false;
    // Replaces the choice of a printer, so no dialog blocks the test. Returning true goes on with
    // the printer as set up here, a PDF file, and false stands for cancel. The lambda refers to
    // local variables, so it must not be called once they are gone.
    m.choosePrinter = [&](QPrinter& printer) {
        asked = true;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    const QString dato = m.dato->text();
    m.Image1->click();
    QVERIFY(asked);
    QVERIFY(QFileInfo(pdf).size() > 0);
    // The label's text and its tool tip must both be the full path again after the printing.
    QCOMPARE(m.dato->text(), dato);
    QCOMPARE(m.dato->toolTip(), dato);
    QCOMPARE(m.koda->text(), QStringLiteral("AAAAA"));
    QVERIFY(m.Toolbar1->isVisibleTo(&m));
    // Cancel changes nothing.
    m.choosePrinter = [](QPrinter&) { return false; };
    m.Image1->click();
    QCOMPARE(m.dato->text(), dato);
}

void MainTest::mergeRefusals() {
    Fixture f;
    Main& m = *f.main;
    f.OpenBoth();
    f.ws.store.object(1).drawobject = true;
    f.ws.store.object(2).drawobject = false;
    f.prompter.shown.clear();
    m.Item("mnuzlivanje")->trigger();
    // One checked object is too few. The message comes without a question, and the number of
    // objects stays at 2.
    QCOMPARE(f.prompter.shown.back().text, std::string("Izbrana morata biti vsaj 2 objekta."));
    QCOMPARE(f.ws.store.objectcount(), 2);
    // Cancel on the question.
    f.ws.store.object(2).drawobject = true;
    f.prompter.answers = {kAnswerCancel};
    m.Item("mnuzlivanje")->trigger();
    QCOMPARE(f.ws.store.objectcount(), 2);
    // No row left: the limit message, no object overwritten.
    f.ws.store.ResizeObjectArrays(f.ws.store.shotcapacity(), kMaxObjects, "Preserve");
    for (int i = 3; i <= kMaxObjects; ++i) f.ws.store.object(i).objectname = "x" + std::to_string(i);
    f.prompter.shown.clear();
    f.prompter.answers = {kAnswerOk};
    m.Item("mnuzlivanje")->trigger();
    QCOMPARE(f.ws.store.objectcount(), kMaxObjects);
    // The last object still has its own name, so the refused merge did not write over it.
    QCOMPARE(f.ws.store.object(kMaxObjects).objectname, std::string("x255"));
    QVERIFY(f.prompter.shown.back().text.find("255") != std::string::npos);
}

void MainTest::manyObjectsScroll() {
    Fixture f;
    Main& m = *f.main;
    SurveyStore& st = f.ws.store;
    st.ResizeObjectArrays(st.shotcapacity(), kMaxObjects, "Preserve");
    for (int i = 1; i <= kMaxObjects; ++i) {
        st.object(i).objectname = "Objekt" + std::to_string(i);
        st.object(i).objectid = "ABCDE";
    }
    // The objects are put straight into the store, which tells the window nothing. The current
    // object has to be set first, then the two calls bring the rows and the selection into line
    // with the store.
    st.currentobject = 1;
    m.RefreshObjectList();
    m.SelectObjectRow();
    // Entry 0 is the template row, so the list holds one box more than there are objects.
    QCOMPARE(static_cast<int>(m.ime.size()), kMaxObjects + 1);
    QVERIFY(m.scrol->isVisibleTo(&m));
    // A row is 300 twips high and a scroll step 100, so three steps pass one row. At the maximum,
    // 3 * 255 - 2 = 763, the last row lies 76500 - 76300 = 200 twips below the template's top.
    QCOMPARE(m.scrol->maximum(), 3 * kMaxObjects - 2);
    const int top0 = m.ime[0]->y();
    m.scrol->setValue(m.scrol->maximum());
    // Row i at the template's top + 300 i - 100 p twips, with no jump at any position.
    const int expected = top0 + Twips(300.0 * kMaxObjects - 100.0 * m.scrol->maximum());
    QVERIFY(std::abs(m.ime[kMaxObjects]->y() - expected) <= 1);
    m.scrol->setValue(3);
    // Row 10 at position 3 lies 3000 - 300 = 2700 twips below the template. One pixel of
    // difference is allowed for rounding.
    QVERIFY(std::abs(m.ime[10]->y() - (top0 + Twips(2700))) <= 1);
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    m.ime[1]->setFocus();
    QElapsedTimer timer;
    timer.start();
    // Each press moves the focus to the next row's box, so the receiver is looked up anew each
    // time. Twenty presses from row 1 end in row 21.
    for (int k = 0; k < 20; ++k) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    qInfo("20 key presses with 255 objects: %lld ms",
          static_cast<long long>(timer.elapsed())); // measured only
    QCOMPARE(st.currentobject, 21);
    QCOMPARE(m.koda->text(), QStringLiteral("ABCDE"));
    QCOMPARE(m.Label8->text(), QStringLiteral("Objekt21"));
}

void MainTest::shutdownQuestions() {
    Fixture f;
    Main& m = *f.main;
    f.OpenBoth();
    f.ws.store.object(1).MarkUnsaved();
    f.ws.store.object(2).MarkUnsaved();
    f.prompter.shown.clear();
    // Both objects are unsaved, but a cancel on the first question ends the closing, so the second
    // object is never asked about.
    f.prompter.answers = {kAnswerCancel};
    m.close();
    QVERIFY(m.isVisible());
    QCOMPARE(f.prompter.shown.size(), std::size_t(1));
    QCOMPARE(f.prompter.shown[0].text,
             std::string("Objekt 'Jama B' ni shranjen.\r\n\r\nVseeno zaprem program?"));
    // An open entry window refuses.
    f.ws.shotEntry.open = true;
    f.prompter.shown.clear();
    m.Item("izhod")->trigger();
    QCOMPARE(f.prompter.shown.back().text, std::string("Najprej prosim zaprite tabelo z vnosom podatkov."));
    m.close();
    QCOMPARE(f.prompter.shown.back().text, std::string("Najprej prosim zaprite tabelo z vnosom podatkov"));
    QVERIFY(m.isVisible());
    f.ws.shotEntry.open = false;
    // Both confirmed: the window closes and stores the shot limit.
    f.prompter.shown.clear();
    // One answer for each unsaved object. The flag has to be cleared before this, or the refusal
    // would come again.
    f.prompter.answers = {kAnswerOk, kAnswerOk};
    // A value that cannot be the result is stored first, so the 256 found afterwards must have
    // been written by the closing.
    f.settings.Set("sistem", "stvizur", "x");
    m.close();
    QCOMPARE(f.prompter.shown.size(), std::size_t(2));
    QCOMPARE(f.settings.Get("sistem", "stvizur"), std::string("256"));
    QVERIFY(!m.isVisible());
}

void MainTest::giCiPiAndCode() {
    Fixture f;
    Main& m = *f.main;
    f.OpenBoth();
    f.prompter.shown.clear();
    m.Item("objgcp")->trigger();
    QCOMPARE(f.prompter.shown.size(), std::size_t(1));
    QVERIFY(f.prompter.shown[0].text.rfind("Gi-Ci-Pi faktor:\r\n\r\n", 0) == 0);
    f.prompter.answers = {kAnswerCancel};
    m.Item("mnukoda")->trigger();
    QCOMPARE(f.ws.store.object(2).objectid, std::string("AAAAA"));
    f.prompter.answers = {kAnswerOk};
    m.Item("mnukoda")->trigger();
    // The new code is checked just for being different from the old one, then against the label,
    // so the test does not depend on which code is drawn.
    QVERIFY(f.ws.store.object(2).objectid != "AAAAA");
    QCOMPARE(m.koda->text(), QString::fromStdString(f.ws.store.object(2).objectid));
    // A new code alone does not mark the object unsaved, unlike an edit of its fixed station.
    QVERIFY(!f.ws.store.object(2).unsaved());
}

void MainTest::plainLettersAtStartKeepTheAxisNamesAsStored() {
    // Plain letters rewrite the window's designed texts; the axis captions set after that are the
    // user's own names, shown as stored.
    Workspace ws;
    ScriptedPrompter prompter;
    MemorySettingsStore settings;
    ws.prompter = &prompter;
    ws.settingsStore = &settings;
    settings.Set("sistem", "sumniki", "false");
    // Three axis names in one value, separated by tabs. Višina carries a diacritic on purpose:
    // plain letters are on, yet the tool tip must keep it.
    settings.Set("sistem", "osi", "Vzhod\tSever\tVišina");
    RunStartUp(ws, "", "");
    Main m(ws);
    QCOMPARE(m.legaa->toolTip(), QStringLiteral("Vzhod: "));
    QCOMPARE(m.legac->toolTip(), QStringLiteral("Višina: "));
    QCOMPARE(m.Item("mnuobnic")->text(), QStringLiteral("Ne obkljukaj nic"));
    QCOMPARE(m.Label4[1]->text(), QStringLiteral("Stevilo vizur:"));
}

void MainTest::newObjectNameBoxTakesTheFocus() {
    Fixture f;
    Main& m = *f.main;
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    m.Item("objnew")->trigger();
    // focusWidget of the window names the child that has its focus, whichever widget the
    // application as a whole reports.
    QCOMPARE(m.focusWidget(), static_cast<QWidget*>(m.ime[1]));
    m.Item("objnew")->trigger();
    QCOMPARE(m.focusWidget(), static_cast<QWidget*>(m.ime[2]));
    QCOMPARE(m.ime[2]->text(), QStringLiteral("Objekt2"));
    // An opened object: its row's name box, which shows the object's name.
    m.Text1->setFocus();
    FileDialogResult r;
    r.paths = {f.a};
    f.dialogs.results.push_back(r);
    m.Item("objopen")->trigger();
    QCOMPARE(f.ws.store.currentobject, 3);
    QCOMPARE(m.focusWidget(), static_cast<QWidget*>(m.ime[3]));
    QCOMPARE(m.ime[3]->text(), QStringLiteral("Jama A"));
}

void MainTest::ctrlXClosesTheObjectExceptInATextBox() {
    Fixture f;
    Main& m = *f.main;
    f.OpenBoth();
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    // The menu action and the text box want the same keys. A Qt line edit claims its own editing
    // keys before shortcuts are tried, so what holds the focus decides.
    QCOMPARE(m.Item("objclose")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    // In a text box Ctrl+X is the box's cut.
    m.komentar[2]->setFocus();
    m.komentar[2]->setText(QStringLiteral("opomba"));
    // Cut needs a selection. With the whole text selected the box ends up empty and the clipboard
    // holds the word.
    m.komentar[2]->selectAll();
    QTest::keyClick(m.komentar[2], Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(f.ws.store.objectcount(), 2);
    QCOMPARE(m.komentar[2]->text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("opomba"));
    // Elsewhere it closes the current object.
    m.krog[2]->setFocus();
    // A radio button has no use for Ctrl+X, so the shortcut fires and closes Jama A, the current
    // object in row 2. Jama B remains as row 1.
    QTest::keyClick(m.krog[2], Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(f.ws.store.objectcount(), 1);
    QCOMPARE(m.ime[1]->text(), QStringLiteral("Jama B"));
}

void MainTest::closingScrolledRowsMovesTheRowsDown() {
    // 20 objects scrolled to the end; closing the last 8 brings the rows above back into the frame
    // by whole hundreds of twips, leaving the scroll position as it is.
    Fixture f;
    Main& m = *f.main;
    SurveyStore& st = f.ws.store;
    st.ResizeObjectArrays(st.shotcapacity(), 20, "Preserve");
    for (int i = 1; i <= 20; ++i) {
        st.object(i).objectname = "Objekt" + std::to_string(i);
        st.object(i).objectid = "ABCDE";
    }
    st.currentobject = 20;
    m.RefreshObjectList();
    m.SelectObjectRow();
    m.scrol->setValue(m.scrol->maximum());
    QVERIFY(m.ime[11]->y() + m.ime[11]->height() <= 0); // rows 1 to 11 above the frame
    // The current object is the last one, so each close removes the last row and makes the row
    // above it current: from 20 down to 12.
    for (int k = 0; k < 8; ++k) m.Item("objclose")->trigger();
    QCOMPARE(st.objectcount(), 12);
    QCOMPARE(st.currentobject, 12);
    const int p = m.scrol->value();
    // The maximum falls by 3 with each row, from 3 * 20 - 2 = 58 to 3 * 12 - 2 = 34, and the
    // scroll bar holds its value to the maximum.
    QCOMPARE(m.scrol->maximum(), 34);
    QCOMPARE(p, 34);
    const double frame = PixelsToTwips(m.Frame1->height());
    // Where the position alone would put row 12, the room below it, and the move of whole hundreds.
    const double lastTop = -180 + 300.0 * 12 - 100.0 * p;
    // By position alone row 12 would start at -180 + 3600 - 3400 = 20 twips. In a frame of 3000
    // twips that leaves 2695, rounded down to a move of 2600. The cap of 100 * 34 = 3400 keeps the
    // rows from going lower than they stand unscrolled.
    const double d = std::min(std::floor((frame - lastTop - 285) / 100) * 100, 100.0 * p);
    QVERIFY(d > 0);
    // Row 0, the template, does not scroll, so the rows are measured from it. Rows 12 and 1 must
    // have moved by the same amount.
    QVERIFY(std::abs(m.ime[12]->y() - (m.ime[0]->y() + Twips(300.0 * 12 + d))) <= 1);
    QVERIFY(std::abs(m.ime[1]->y() - (m.ime[0]->y() + Twips(300.0 + d))) <= 1);
    QVERIFY(m.ime[12]->y() + m.ime[12]->height() <= m.Frame1->height());
    // More than one row in sight again.
    int seen = 0;
    // Adds 1 for each row whose upper edge lies inside the frame.
    for (int i = 1; i <= 12; ++i) seen += m.ime[static_cast<std::size_t>(i)]->y() >= 0 &&
                                          m.ime[static_cast<std::size_t>(i)]->y() < m.Frame1->height();
    QVERIFY(seen > 1);
    // The next scroll places the rows by the position alone.
    m.scrol->setValue(0);
    // Row 1 is back at 300 twips below the template, so nothing of the extra move is left over.
    QVERIFY(std::abs(m.ime[1]->y() - (m.ime[0]->y() + Twips(300))) <= 1);
}

QTEST_MAIN(MainTest)
#include "main_test.moc"
