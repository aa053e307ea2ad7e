// The program-settings window, driven on the offscreen platform.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "core/workspace.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "services/program_settings.h"
#include "services/ui/nasta.h"

using namespace vl;

namespace {

// Stands in for the main window: its activation serves the confirmed settings.
class StandInMain : public QWidget, public ActivatedWindow {
  public:
    // Keeps a reference to the workspace, so the workspace has to outlive this window; the tests
    // declare it first for that reason.
    explicit StandInMain(Workspace& ws) : ws_(ws) {}
    // Turns null by itself when the settings window is destroyed, so the tests can use it to see
    // that the window is gone.
    QPointer<Nasta> nasta;
    // Counts every activation, including those that find no request waiting.
    int activations = 0;
    void Form_Activate() override {
        ++activations;
        if (ws_.settingsRequest == "+" && nasta) {
            // Cleared before the settings are applied and the window closes, so a further
            // activation set off by the closing finds no request and does not apply them twice.
            ws_.settingsRequest.clear();
            ApplyConfirmedSettingsFrom(ws_, *nasta);
            nasta->close();
        }
    }

  private:
    Workspace& ws_;
};

} // namespace

class NastaTest : public QObject {
    Q_OBJECT
  private slots:
    void confirmedSettingsReachWorkspaceAndSurviveRestart();
    void badEntriesAreRefused();
    void plainLettersConvertOwnTexts();
    void unitWordAndCommaInRatio();
    void resetKeepsRowTicks();
    void cancelChangesNothing();
};

// Runs three program starts in turn. The first two use the same ini file, each with its own
// workspace and store, so what the second one reads can only have come through the file. The third
// starts from an ini file that does not exist yet.
void NastaTest::confirmedSettingsReachWorkspaceAndSurviveRestart() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("votlinarji.ini"));
    {
        Workspace ws;
        QtSettingsStore store(ini);
        ScriptedPrompter prompter;
        ws.settingsStore = &store;
        ws.prompter = &prompter;
        prompter.answers = {kAnswerYes}; // the diacritics question of the first start
        LoadProgramSettings(ws);
        QCOMPARE(prompter.shown.size(), std::size_t(1));

        StandInMain main(ws);
        main.show();
        auto* nasta = new Nasta(ws, &main);
        main.nasta = nasta;
        nasta->show();
        nasta->activateWindow();
        // The focus steps further down need an active window: without one, setFocus brings no
        // focus events and the trimming of os1 would not run.
        QVERIFY(QTest::qWaitForWindowActive(nasta));
        QCOMPARE(nasta->decim->text(), QStringLiteral("3"));
        QCOMPARE(nasta->imeenote->text(), QStringLiteral("m"));
        QCOMPARE(nasta->Command2->text(), QStringLiteral("Prekliči"));

        nasta->decim->setText(QStringLiteral("5"));
        nasta->imeenote->setText(QStringLiteral("km"));
        // Typing the unit word alone fills in the ratio: for "km" the boxes read 1 and 1000, and
        // both sentences below them are rewritten with the new name. The labels drop the leading
        // zero, so a thousandth reads .001.
        QCOMPARE(nasta->razm->text(), QStringLiteral("1"));
        QCOMPARE(nasta->raze->text(), QStringLiteral("1000"));
        QCOMPARE(nasta->Label2->text(), QStringLiteral("Razmerje meter:km ="));
        QCOMPARE(nasta->labelrazm->text(), QStringLiteral("1 meter = .001 km"));
        QCOMPARE(nasta->labelraze->text(), QStringLiteral("1 km = 1000 meter"));
        // Row 1 is the second character of the row mask, so unticking it turns the default
        // "+++++++   " into "+ +++++   ", as checked after confirming.
        nasta->List1->item(1)->setCheckState(Qt::Unchecked);
        nasta->os1->setText(QStringLiteral("  E "));
        nasta->os1->setFocus();
        nasta->os2->setFocus(); // leaving the box trims it
        QCOMPARE(nasta->os1->text(), QStringLiteral("E"));

        // Confirming takes two steps: the click leaves a request in the workspace, and the main
        // window's Form_Activate applies it and closes the settings window. An empty request and
        // changed settings together show that both steps ran.
        QTest::mouseClick(nasta->Command1, Qt::LeftButton);
        // A closed window is deleted through a deferred event, which would otherwise wait for the
        // event loop. Sending these events now makes the pointer null before it is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(ws.settingsRequest.empty());
        QVERIFY(!main.nasta); // closed by the main window once applied
        QCOMPARE(ws.settings.decimals, 5);
        QCOMPARE(ws.settings.unitname, std::string("km"));
        QCOMPARE(ws.settings.unitfactor, 1000.0);
        // The prefix is built from the trimmed axis name followed by a colon and a space: "  E "
        // becomes "E" and then "E: ".
        QCOMPARE(ws.settings.kox, std::string("E: "));
        QCOMPARE(ws.settings.statrows, std::string("+ +++++   "));
    }
    {
        Workspace ws;
        QtSettingsStore store(ini);
        ScriptedPrompter prompter;
        ws.settingsStore = &store;
        ws.prompter = &prompter;
        // No answer is scripted for this start, since the diacritics question was settled in the
        // first one and its outcome is read from the ini file.
        LoadProgramSettings(ws);
        QVERIFY(prompter.shown.empty()); // asked only once
        QCOMPARE(ws.settings.decimals, 5);
        QCOMPARE(ws.settings.unitname, std::string("km"));
        QCOMPARE(ws.settings.unitfactor, 1000.0);
        // The three axis names are kept in one string separated by tabs. Just the first was
        // changed, so Y and Z are still the defaults.
        QCOMPARE(ws.settings.axisnames, std::string("E\tY\tZ"));
        QCOMPARE(ws.settings.statrows, std::string("+ +++++   "));
        QVERIFY(!ws.letters.plain());
        QCOMPARE(store.Get("sistem", "stvizur"), std::string("256"));
    }
    {
        // Every key missing: each read takes its default.
        QTemporaryDir empty;
        Workspace ws;
        QtSettingsStore store(empty.filePath(QStringLiteral("x.ini")));
        ScriptedPrompter prompter;
        ws.settingsStore = &store;
        ws.prompter = &prompter;
        LoadProgramSettings(ws);
        QCOMPARE(ws.settings.decimals, 3);
        QCOMPARE(ws.settings.unitname, std::string("m"));
        QCOMPARE(ws.settings.axisnames, std::string("X\tY\tZ"));
        QCOMPARE(ws.settings.statrows, std::string("+++++++   "));
        // Loading also writes to the store: the file started out without this key, and afterwards
        // it holds the default.
        QCOMPARE(store.Get("sistem", "sumniki"), std::string("true"));
    }
}

// Each case spoils one box, confirms, and expects exactly one message while the window stays open
// and no request reaches the workspace.
void NastaTest::badEntriesAreRefused() {
    Workspace ws;
    ScriptedPrompter prompter;
    ws.prompter = &prompter;
    StandInMain main(ws);
    auto* nasta = new Nasta(ws, &main);
    main.nasta = nasta;
    nasta->show();
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    } cases[] = {
        {"os3", "  ", "Ime vertikalne osi mora biti vneseno."},
        {"raze", "0", "Razmerje med m in metrom ni definirano."},
        {"razm", "-1", "Razmerje med metrom in m mora biti pozitivno število."},
    };
    for (const auto& c : cases) {
        // The boxes are found by object name, so renaming one in the window makes the check below
        // fail rather than skip the case.
        auto* box = nasta->findChild<QLineEdit*>(QString::fromLatin1(c.box));
        QVERIFY(box);
        QString before = box->text();
        box->setText(QString::fromUtf8(c.text));
        // Emptied after the text is set, so that just the messages caused by the click are
        // counted.
        prompter.shown.clear();
        QTest::mouseClick(nasta->Command1, Qt::LeftButton);
        QCOMPARE(prompter.shown.size(), std::size_t(1));
        QCOMPARE(prompter.shown[0].text, std::string(c.message));
        QCOMPARE(prompter.shown[0].title, std::string("Nastavitve"));
        QVERIFY(ws.settingsRequest.empty());
        QVERIFY(main.nasta);
        // Puts the valid entry back; otherwise the next case could be refused because of this box
        // and show the wrong message.
        box->setText(before);
    }
    QCOMPARE(ws.settings.unitfactor, 1.0);
    QCOMPARE(main.activations, 0);
    nasta->close();
}

void NastaTest::plainLettersConvertOwnTexts() {
    Workspace ws;
    // Has to be set before the window is built, because its texts are converted during
    // construction; the checks below run without showing it.
    ws.letters = text::Letters::With(false);
    Nasta nasta(ws, nullptr);
    QVERIFY(!nasta.Check1->isChecked());
    QCOMPARE(nasta.Command2->text(), QStringLiteral("Preklici"));
    QCOMPARE(nasta.Frame4->title(), QStringLiteral("Sumniki"));
    for (int i = 0; i < nasta.List1->count(); ++i) {
        QString t = nasta.List1->item(i)->text();
        for (QChar c : QStringLiteral("šžčŠŽČ")) QVERIFY2(!t.contains(c), qPrintable(t));
    }
    // Ticking the box rewrites the window at once, without confirming. The accented texts cannot
    // be worked out from the plain ones, as a "c" may stand for "c" or "č", so the window needs
    // its designed texts for this.
    nasta.Check1->setChecked(true);
    QCOMPARE(nasta.Command2->text(), QStringLiteral("Prekliči"));
    QCOMPARE(nasta.List1->item(0)->text(), QStringLiteral("Število vizur"));
    QCOMPARE(nasta.List1->item(6)->text(), QStringLiteral("Groba prostornina"));
    QCOMPARE(nasta.Label7->text(),
             QStringLiteral("Število decimalnih mest za zaokroževanje števil (0 - 10):"));
}

void NastaTest::unitWordAndCommaInRatio() {
    Workspace ws;
    Nasta nasta(ws, nullptr);
    nasta.show();
    nasta.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&nasta));
    // Spaces around the word are ignored when the unit is looked up, so "  feet " still gives
    // 0.3048.
    nasta.imeenote->setText(QStringLiteral("  feet "));
    QCOMPARE(nasta.raze->text(), QStringLiteral("0.3048"));
    nasta.imeenote->setText(QStringLiteral("ft"));
    QCOMPARE(nasta.raze->text(), QStringLiteral("0.3048")); // unknown word: ratio kept
    QCOMPARE(nasta.labelraze->text(), QStringLiteral("1 ft = .3048 meter"));
    // A decimal comma is turned into a point in the box itself. The noun in the sentence depends
    // on the number too: .3048 is followed by "meter", .5 by "metrov".
    nasta.raze->setText(QStringLiteral("0,5"));
    QCOMPARE(nasta.raze->text(), QStringLiteral("0.5"));
    QCOMPARE(nasta.labelraze->text(), QStringLiteral("1 ft = .5 metrov"));
    // While the text is being typed, an entry out of range just changes the hint. The box is
    // corrected when it loses the focus: 12 becomes 10, and the hint then shows an example with
    // ten decimals.
    nasta.decim->setText(QStringLiteral("12"));
    QCOMPARE(nasta.Label4->text(), QStringLiteral("Vrednost mora biti med 0 in 10 !!!"));
    // The box must have the focus before it can lose it, so it is focused first and then left for
    // os1.
    nasta.decim->setFocus();
    nasta.os1->setFocus();
    QCOMPARE(nasta.decim->text(), QStringLiteral("10"));
    QCOMPARE(nasta.Label4->text(), QStringLiteral("Primer: 0.1234567890"));
}

void NastaTest::resetKeepsRowTicks() {
    Workspace ws;
    ScriptedPrompter prompter;
    ws.prompter = &prompter;
    ws.letters = text::Letters::With(false);
    // One character per row: "+" is ticked and a space is not, so row 0 starts ticked and row 1
    // unticked.
    ws.settings.statrows = "+ + + +   ";
    Nasta nasta(ws, nullptr);
    QCOMPARE(nasta.List1->item(1)->checkState(), Qt::Unchecked);
    nasta.imeenote->setText(QStringLiteral("km"));
    // The reset asks first. With Cancel the typed "km" must stay; with OK the unit, ratio and
    // diacritics go back to their defaults, while the row ticks are left alone.
    prompter.answers = {kAnswerCancel};
    QTest::mouseClick(nasta.Command3, Qt::LeftButton);
    QCOMPARE(nasta.imeenote->text(), QStringLiteral("km"));
    prompter.answers = {kAnswerOk};
    QTest::mouseClick(nasta.Command3, Qt::LeftButton);
    QCOMPARE(nasta.imeenote->text(), QStringLiteral("m"));
    QCOMPARE(nasta.raze->text(), QStringLiteral("1"));
    QCOMPARE(nasta.labelraze->text(), QStringLiteral("1 m = 1 meter"));
    QVERIFY(nasta.Check1->isChecked());
    QCOMPARE(nasta.List1->item(1)->checkState(), Qt::Unchecked);
    QCOMPARE(nasta.List1->item(0)->checkState(), Qt::Checked);
}

void NastaTest::cancelChangesNothing() {
    Workspace ws;
    // Created on the heap because cancelling deletes the window; one on the stack would be
    // destroyed a second time at the end of the test.
    QPointer<Nasta> nasta = new Nasta(ws, nullptr);
    nasta->show();
    // Differs from the default of 3, so the check on the decimals would notice if the typed value
    // slipped through.
    nasta->decim->setText(QStringLiteral("7"));
    QTest::mouseClick(nasta->Command2, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!nasta);
    QCOMPARE(ws.settings.decimals, 3);
    QVERIFY(ws.settingsRequest.empty());
}

QTEST_MAIN(NastaTest)
#include "nasta_test.moc"
