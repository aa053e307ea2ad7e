// Closing what the correction window works on, through the real windows as main() joins them.
// - "Zapri objekt" on an object whose corrections the user has neither confirmed nor saved (the
//   object the window holds, one it corrected before it took another, the last object), and "Izhod",
//   ask the window's own "Potrdim spremembe?" first. Each answer leaves what the same answer leaves
//   where the user closes the correction window first and then the object (or the program): the same
//   questions in the same order, the same objects, file and windows. "Prekliči" closes nothing.
// - The window's dialogs (the point picker, "Določi nove koordinate", the misclosure dialog) go with
//   the window whichever way it goes: OK, "Ne", or its object closed. A dialog opened and left then
//   changes nothing the user sees against the same steps without it.
#include <QtTest>
#include <fstream>
#include <iterator>

#include "korekcija_program.h"

using namespace vl;
using namespace vl::testing;

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Clicks the row of the object with the code `id` in the main window: it becomes current.
void ClickRow(Program& p, const std::string& id) {
    QVERIFY(UserActivates(p.main));
    const int row = p.ws.store.FindObjectById(id);
    QVERIFY(row > 0);
    QTest::mouseClick(p.main->krog[static_cast<std::size_t>(row)], Qt::LeftButton);
    Settle();
    QCOMPARE(p.ws.store.currentobject, row);
}

// The object with the code `id`, whole, or a line saying it is closed.
QStringList WholeOf(Program& p, const std::string& id) {
    const int o = p.ws.store.FindObjectById(id);
    return o ? Whole(p.ws.store.object(o)) : QStringList{QString::fromStdString(id) + " closed"};
}

// The correction window and its dialogs that are loaded.
QStringList LoadedWindows(Program& p) {
    FlushDeletes();
    QStringList names;
    for (const char* name : {"korekcija", "korek", "kortocka", "dis"})
        if (p.main->Window(name)) names << QString::fromLatin1(name);
    return names;
}

// What the user sees after the close: the questions asked since `asked`, both objects whole, the
// sample's file, the windows loaded, and what the correction window offers and holds where it stays.
QStringList Outcome(Program& p, const std::string& sample, const std::string& path, std::size_t asked) {
    QStringList log;
    for (std::size_t i = asked; i < p.prompter.shown.size(); ++i)
        log << QString::fromStdString("asked " + p.prompter.shown[i].title + ": " + p.prompter.shown[i].text);
    for (const std::string& id : {sample, std::string("OTHER")}) log << WholeOf(p, id);
    log << QString::fromLatin1(QByteArray::fromStdString(FileBytes(path)));
    log << LoadedWindows(p) << QStringLiteral("main shown %1").arg(p.main->isVisible());
    log << QStringLiteral("current %1").arg(p.ws.store.currentobject);
    if (auto* k = qobject_cast<Korekcija*>(p.main->Window("korekcija"))) {
        log << QStringLiteral("Undo %1, Redo %2")
                   .arg(k->Button("tbundo")->isEnabled())
                   .arg(k->Button("tbredo")->isEnabled());
        log << QString::fromStdString("holds " + p.ws.mail.korekcija.okvir + ", tag " +
                                      p.ws.correctionWindowTag);
    }
    return log;
}

// What the user did before the close: nothing else; a shot's length typed in the shot entry (F4,
// committed and closed) before "Korekcija"; the sample open alone (the last object closes); the
// window taking OTHER over after the correction of the sample (OTHER's row clicked, back in the
// window), the sample made current again; OTHER taken over so and corrected too ("Popravi smeri vizur"
// 10), and closed instead of the sample.
enum class Before { kNothing, kShotEdit, kLast, kTakenOver, kTakenOverCorrected };
// "Zapri objekt" on the sample (on OTHER after kTakenOverCorrected), or "Izhod".
enum class Route { kCloseObject, kQuit };

struct CloseCase {
    const char* name;
    Before before;
    Route route;
    int answer; // to "Potrdim spremembe?"
};

const CloseCase kCloseCases[] = {
    {"corrected, closed, Da", Before::kNothing, Route::kCloseObject, kAnswerYes},
    {"corrected, closed, Ne", Before::kNothing, Route::kCloseObject, kAnswerNo},
    {"corrected, closed, Prekliči", Before::kNothing, Route::kCloseObject, kAnswerCancel},
    {"F4 edit, corrected, closed, Da", Before::kShotEdit, Route::kCloseObject, kAnswerYes},
    {"F4 edit, corrected, closed, Ne", Before::kShotEdit, Route::kCloseObject, kAnswerNo},
    {"F4 edit, corrected, closed, Prekliči", Before::kShotEdit, Route::kCloseObject, kAnswerCancel},
    {"the last object corrected, closed, Da", Before::kLast, Route::kCloseObject, kAnswerYes},
    {"the last object corrected, closed, Ne", Before::kLast, Route::kCloseObject, kAnswerNo},
    {"the last object corrected, closed, Prekliči", Before::kLast, Route::kCloseObject, kAnswerCancel},
    {"corrected, OTHER taken over, closed, Da", Before::kTakenOver, Route::kCloseObject, kAnswerYes},
    {"corrected, OTHER taken over, closed, Ne", Before::kTakenOver, Route::kCloseObject, kAnswerNo},
    {"corrected, OTHER taken over, closed, Prekliči", Before::kTakenOver, Route::kCloseObject, kAnswerCancel},
    {"both corrected, OTHER held and closed, Da", Before::kTakenOverCorrected, Route::kCloseObject,
     kAnswerYes},
    {"both corrected, OTHER held and closed, Ne", Before::kTakenOverCorrected, Route::kCloseObject,
     kAnswerNo},
    {"both corrected, OTHER held and closed, Prekliči", Before::kTakenOverCorrected, Route::kCloseObject,
     kAnswerCancel},
    {"corrected, Izhod, Da", Before::kNothing, Route::kQuit, kAnswerYes},
    {"corrected, Izhod, Ne", Before::kNothing, Route::kQuit, kAnswerNo},
    {"corrected, Izhod, Prekliči", Before::kNothing, Route::kQuit, kAnswerCancel},
    {"corrected, OTHER taken over, Izhod, Ne", Before::kTakenOver, Route::kQuit, kAnswerNo},
};

// The sample (and OTHER after it, unless the sample is to be the last object), the steps of `before`
// and "Popravi smeri vizur" 10 on the sample. Every later question is answered by `answer` first and
// then as the program proposes ("Da" to saving, OK to quitting). `byHand`: the user closes the
// correction window first, answering its question, makes the sample current and then closes it (or
// quits); otherwise the sample is made current and closed (or the program quit) with the window open.
void Run(const CloseCase& c, bool byHand, QStringList& log) {
    Program p{Entry::kShots, Survey::kSample};
    const std::string sample = p.object().objectid;
    const std::string path = p.object().objectpath;
    if (c.before != Before::kLast) {
        OpenRowsObject(p, "OTHER", "Druga", "0", kOtherRows);
        ClickRow(p, sample);
    }
    if (c.before == Before::kShotEdit) {
        p.OpenEntry();
        p.TypeShot(2, entry::kLength, QStringLiteral("12.5"));
        p.Commit();
        p.CloseEntry();
        QVERIFY2(p.object().unsaved(), "the edit left the object unmarked");
    }
    p.Correct(true);
    if (QTest::currentTestFailed()) return;
    const std::string closing = c.before == Before::kTakenOverCorrected ? "OTHER" : sample;
    if (c.before == Before::kTakenOver || c.before == Before::kTakenOverCorrected) {
        ClickRow(p, "OTHER");
        QVERIFY2(UserActivates(p.korekcija), "the window was not entered again");
        QCOMPARE(p.ws.mail.korekcija.okvir, std::string("OTHER"));
        if (c.before == Before::kTakenOverCorrected) p.CorrectWhole(1, "10");
        if (!byHand) ClickRow(p, closing);
    }
    if (QTest::currentTestFailed()) return;

    const std::size_t asked = p.prompter.shown.size();
    p.prompter.answers = {c.answer};
    if (byHand) {
        QVERIFY2(UserActivates(p.korekcija), "the window was not entered again");
        p.korekcija->close();
        Settle();
        FlushDeletes();
        ClickRow(p, closing);
        if (QTest::currentTestFailed()) return;
        if (c.answer == kAnswerCancel) {
            log = Outcome(p, sample, path, asked);
            return;
        }
    } else {
        QVERIFY(UserActivates(p.main));
    }
    const int count = p.ws.store.objectcount();
    p.main->Item(c.route == Route::kQuit ? "izhod" : "objclose")->trigger();
    Settle();
    if (!byHand && c.answer == kAnswerCancel) QCOMPARE(p.ws.store.objectcount(), count); // nothing closed
    log = Outcome(p, sample, path, asked);
}

// Where the user leaves the correction window: OK, "Ne", or "Zapri objekt" on the object it holds
// with the correction pending ("Potrdim spremembe?" answered "Ne").
enum class Leave { kOk, kNe, kCloseHeld };
// The dialog of the window the user opened and left open before.
enum class Dialog { kNone, kPicker, kNewCoordinates, kMisclosure };

// The sample and OTHER, the sample corrected ("Popravi smeri vizur" 10), then the dialog opened (and
// left), the window left by `leave`; the outcome as Outcome gives it.
void LeaveWithDialog(Leave leave, Dialog dialog, QStringList& log) {
    Program p{Entry::kShots, Survey::kSample};
    const std::string sample = p.object().objectid;
    const std::string path = p.object().objectpath;
    OpenRowsObject(p, "OTHER", "Druga", "0", kOtherRows);
    ClickRow(p, sample);
    p.Correct(true);
    if (QTest::currentTestFailed()) return;
    // "Določi nove koordinate" asks for a point: one is picked in both runs.
    p.Pick("mnuizborstart", QStringLiteral("V3"));
    if (QTest::currentTestFailed()) return;
    const char* item = dialog == Dialog::kPicker           ? "mnuizborcilj"
                       : dialog == Dialog::kNewCoordinates ? "mnukordt"
                       : dialog == Dialog::kMisclosure     ? "mnuukrep"
                                                           : nullptr;
    const char* name = dialog == Dialog::kPicker           ? "kortocka"
                       : dialog == Dialog::kNewCoordinates ? "korek"
                                                           : "dis";
    if (item) {
        QVERIFY(UserActivates(p.korekcija));
        p.korekcija->Item(item)->trigger();
        Settle();
        QVERIFY2(p.main->Window(name), name);
    }
    const std::size_t asked = p.prompter.shown.size();
    switch (leave) {
    case Leave::kOk:
        p.Accept();
        break;
    case Leave::kNe:
        p.Discard();
        break;
    case Leave::kCloseHeld:
        QVERIFY(UserActivates(p.main));
        p.prompter.answers = {kAnswerNo};
        p.main->Item("objclose")->trigger();
        Settle();
        break;
    }
    if (QTest::currentTestFailed()) return;
    log = Outcome(p, sample, path, asked);
}

} // namespace

class KorekcijaCloseTest : public QObject {
    Q_OBJECT
  private slots:
    void closingWithAPendingCorrectionAsksTheWindowsQuestion_data();
    void closingWithAPendingCorrectionAsksTheWindowsQuestion();
    void theWindowsDialogsGoWithIt_data();
    void theWindowsDialogsGoWithIt();
};

void KorekcijaCloseTest::closingWithAPendingCorrectionAsksTheWindowsQuestion_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < std::size(kCloseCases); ++i) QTest::newRow(kCloseCases[i].name) << int(i);
}

void KorekcijaCloseTest::closingWithAPendingCorrectionAsksTheWindowsQuestion() {
    QFETCH(int, index);
    const CloseCase& c = kCloseCases[index];
    QStringList byHand, closed;
    Run(c, true, byHand);
    if (QTest::currentTestFailed()) return;
    Run(c, false, closed);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(!byHand.isEmpty() && byHand.front() == QStringLiteral("asked Korekcija: Potrdim spremembe?"),
             qPrintable(byHand.join(QLatin1Char('\n'))));
    QCOMPARE(closed, byHand);
}

void KorekcijaCloseTest::theWindowsDialogsGoWithIt_data() {
    QTest::addColumn<int>("leave");
    QTest::addColumn<int>("dialog");
    const std::pair<const char*, Leave> leaves[] = {
        {"OK", Leave::kOk}, {"Ne", Leave::kNe}, {"its object closed", Leave::kCloseHeld}};
    const std::pair<const char*, Dialog> dialogs[] = {{"the point picker", Dialog::kPicker},
                                                      {"Določi nove koordinate", Dialog::kNewCoordinates},
                                                      {"the misclosure dialog", Dialog::kMisclosure}};
    for (const auto& [dn, d] : dialogs)
        for (const auto& [ln, l] : leaves)
            QTest::newRow(QStringLiteral("%1 open, %2")
                              .arg(QString::fromUtf8(dn), QLatin1String(ln))
                              .toUtf8()
                              .constData())
                << int(l) << int(d);
}

void KorekcijaCloseTest::theWindowsDialogsGoWithIt() {
    QFETCH(int, leave);
    QFETCH(int, dialog);
    QStringList without, with;
    LeaveWithDialog(Leave(leave), Dialog::kNone, without);
    if (QTest::currentTestFailed()) return;
    LeaveWithDialog(Leave(leave), Dialog(dialog), with);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(with, without);
}

QTEST_MAIN(KorekcijaCloseTest)
#include "korekcija_close_test.moc"
