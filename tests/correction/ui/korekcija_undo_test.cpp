// The correction window's Undo and Redo through the real windows as main() joins them.
// - After a save made during the correction ("Shrani" in the main window), each step leaves the object
//   marked exactly when it differs from its file, so that "Zapri objekt" with the window still open asks
//   then and only then, and the file opened again holds what the object showed.
// - With two objects open, the other one made current (by its row in the main window, or by a commit
//   of its shot entry) after a correction of the first: Undo, Redo, "Ne" and OK act as where the other
//   one never became current, compared whole (both objects' project files, computed ends and unsaved
//   marks, and the buttons the window offers); the window draws what is stored.
// - "Zapri objekt" on the object the window holds, with no correction of it pending, unloads the window
//   without a question; on any other object it leaves the window as it was, offering no step of the
//   closed object. (A pending correction asks first: korekcija_close_test.)
#include <QtTest>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "correction/correction_view.h"
#include "korekcija_program.h"

using namespace vl;
using namespace vl::testing;

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The object whole (Whole) but its unsaved mark.
QStringList WholeButTheMark(const SurveyObject& o) {
    QStringList lines = Whole(o);
    lines.removeLast();
    return lines;
}

// Every drawn shot of a correction scene with both ends, to the last bit.
QStringList SceneText(const CorrectionScene& scene) {
    QStringList lines;
    for (const CorrectionSceneShot& s : scene.shots) {
        QString line = QStringLiteral("%1/%2:").arg(s.object).arg(s.shot);
        for (double v : {s.e1, s.u1, s.n1, s.e2, s.u2, s.n2}) {
            char b[32];
            const auto r = std::to_chars(b, b + sizeof b, v);
            line += QLatin1Char(' ') + QString::fromLatin1(b, static_cast<int>(r.ptr - b));
        }
        lines << line;
    }
    return lines;
}

// "Shrani" in the main window, a correction ("Popravi smeri vizur" 5), Undo, Redo, or the object's
// name retyped in the main window.
enum class Step { kSave, kCorrect, kUndo, kRedo, kName };

struct SaveCase {
    const char* name;
    std::vector<Step> steps; // after "Popravi smeri vizur" 10
};

const SaveCase kSaveCases[] = {
    {"Shrani, Undo", {Step::kSave, Step::kUndo}},
    {"Shrani, Undo, Redo", {Step::kSave, Step::kUndo, Step::kRedo}},
    {"Shrani, Undo, Redo, Undo", {Step::kSave, Step::kUndo, Step::kRedo, Step::kUndo}},
    {"Undo, Shrani, Redo", {Step::kUndo, Step::kSave, Step::kRedo}},
    {"Undo, Shrani, Redo, Undo", {Step::kUndo, Step::kSave, Step::kRedo, Step::kUndo}},
    {"Shrani, correction, Undo", {Step::kSave, Step::kCorrect, Step::kUndo}},
    {"Shrani, correction, Undo, Redo", {Step::kSave, Step::kCorrect, Step::kUndo, Step::kRedo}},
    {"Shrani, correction", {Step::kSave, Step::kCorrect}},
    {"Shrani, Undo, name, Redo", {Step::kSave, Step::kUndo, Step::kName, Step::kRedo}},
};

// How the second object is made current after the correction of the first.
enum class MadeCurrent { kByRow, kByCommit };
// Undo, Redo, "Ne", OK; "Zapri objekt" on the second object or on the corrected one.
enum class Act { kUndo, kRedo, kDiscard, kAccept, kCloseOther, kCloseSample };

struct OtherCase {
    const char* name;
    MadeCurrent made;
    std::vector<Act> acts;
};

const OtherCase kOtherCases[] = {
    {"row; Undo", MadeCurrent::kByRow, {Act::kUndo}},
    {"row; Undo, Redo", MadeCurrent::kByRow, {Act::kUndo, Act::kRedo}},
    {"row; Undo, Ne", MadeCurrent::kByRow, {Act::kUndo, Act::kDiscard}},
    {"row; Undo, OK", MadeCurrent::kByRow, {Act::kUndo, Act::kAccept}},
    {"row; Undo, Redo, Undo, OK", MadeCurrent::kByRow, {Act::kUndo, Act::kRedo, Act::kUndo, Act::kAccept}},
    {"row; Undo, Redo, Ne", MadeCurrent::kByRow, {Act::kUndo, Act::kRedo, Act::kDiscard}},
    {"row; Ne", MadeCurrent::kByRow, {Act::kDiscard}},
    {"row; the second closed, Undo, Redo, Ne",
     MadeCurrent::kByRow,
     {Act::kCloseOther, Act::kUndo, Act::kRedo, Act::kDiscard}},
    {"row; the corrected closed, Ne", MadeCurrent::kByRow, {Act::kCloseSample}},
    {"commit; Undo", MadeCurrent::kByCommit, {Act::kUndo}},
    {"commit; Undo, Redo, Ne", MadeCurrent::kByCommit, {Act::kUndo, Act::kRedo, Act::kDiscard}},
    {"commit; Undo, OK", MadeCurrent::kByCommit, {Act::kUndo, Act::kAccept}},
};

// Clicks the row of the object with the code `id` in the main window: it becomes current.
void ClickRow(Program& p, const std::string& id) {
    QVERIFY(UserActivates(p.main));
    const int row = p.ws.store.FindObjectById(id);
    QVERIFY(row > 0);
    QTest::mouseClick(p.main->krog[static_cast<std::size_t>(row)], Qt::LeftButton);
    Settle();
    QCOMPARE(p.ws.store.currentobject, row);
}

// "Zapri objekt" on the object with the code `id`, made current by its row; it is unmarked and closes
// without a question, or, where a correction of it is pending, after the correction window's
// question, answered `correctionAnswer`.
void CloseObject(Program& p, const std::string& id, std::optional<int> correctionAnswer = std::nullopt) {
    ClickRow(p, id);
    if (QTest::currentTestFailed()) return;
    const int count = p.ws.store.objectcount();
    const std::size_t shown = p.prompter.shown.size();
    if (correctionAnswer) p.prompter.answers = {*correctionAnswer};
    p.main->Item("objclose")->trigger();
    Settle();
    QCOMPARE(p.ws.store.objectcount(), count - 1);
    QCOMPARE(p.prompter.shown.size(), shown + (correctionAnswer ? 1 : 0));
    if (correctionAnswer) QCOMPARE(p.prompter.shown.back().text, std::string("Potrdim spremembe?"));
}

// The sample and a second object OTHER; the sample corrected ("Popravi smeri vizur" 10); OTHER made
// current after the correction (`switched`) or never; then the acts. `log` gets, after each act, the
// buttons the window offers and both objects whole. Where OTHER is made current by a commit of its
// shot entry, the run without the switch commits the same edit before the correction.
void RunWithTwoObjects(const OtherCase& c, bool switched, QStringList& log) {
    Program p{Entry::kShots, Survey::kSample};
    OpenRowsObject(p, "OTHER", "Druga", "0", kOtherRows);
    QCOMPARE(p.ws.store.objectcount(), 2);
    const std::string sample = p.ws.store.object(1).objectid;
    if (c.made == MadeCurrent::kByCommit) {
        ClickRow(p, "OTHER");
        p.ShotCell(1, entry::kLength, QStringLiteral("12"));
        if (!switched) p.Commit();
    }
    ClickRow(p, sample);
    p.Correct(true);
    if (QTest::currentTestFailed()) return;
    if (switched) {
        if (c.made == MadeCurrent::kByRow)
            ClickRow(p, "OTHER");
        else
            p.Commit();
        QCOMPARE(p.ws.store.current().objectid, std::string("OTHER"));
    }
    for (Act a : c.acts) {
        switch (a) {
        case Act::kUndo:
            p.Toolbar("tbundo");
            break;
        case Act::kRedo:
            p.Toolbar("tbredo");
            break;
        case Act::kDiscard:
            p.Discard();
            break;
        case Act::kAccept:
            p.Accept();
            break;
        case Act::kCloseOther:
            CloseObject(p, "OTHER");
            break;
        case Act::kCloseSample:
            CloseObject(p, sample, kAnswerNo); // its correction is pending
            break;
        }
        if (QTest::currentTestFailed()) return;
        log << QStringLiteral("after act %1").arg(int(a));
        if (p.ws.correctionOpen) {
            // Back in the window: it draws what is stored, whichever object it holds.
            QVERIFY(UserActivates(p.korekcija));
            CorrectionScene fresh;
            BuildCorrectionScene(p.ws, fresh);
            QCOMPARE(SceneText(p.korekcija->scene), SceneText(fresh));
            log << QStringLiteral("Undo %1, Redo %2")
                       .arg(p.korekcija->Button("tbundo")->isEnabled())
                       .arg(p.korekcija->Button("tbredo")->isEnabled());
        }
        for (const std::string& id : {sample, std::string("OTHER")}) {
            const int o = p.ws.store.FindObjectById(id);
            log << (o ? Whole(p.ws.store.object(o)) : QStringList{QString::fromStdString(id) + " closed"});
        }
    }
}

// The object with the code `id`, whole, or a line saying it is closed.
QStringList WholeOf(Program& p, const std::string& id) {
    const int o = p.ws.store.FindObjectById(id);
    return o ? Whole(p.ws.store.object(o)) : QStringList{QString::fromStdString(id) + " closed"};
}

// The buttons Undo and Redo as the correction window offers them.
QString StepButtons(const Program& p) {
    return QStringLiteral("Undo %1, Redo %2")
        .arg(p.korekcija->Button("tbundo")->isEnabled())
        .arg(p.korekcija->Button("tbredo")->isEnabled());
}

// What the correction window holds besides its step buttons: the object, its state, the selection
// and the percentage.
QStringList WindowState(const Program& p) {
    const CorrectionWindowState& kor = p.ws.mail.korekcija;
    const CorrectionSelection& sel = p.ws.correction;
    return {QString::fromStdString("object " + kor.okvir), QString::fromStdString("tag " + p.ws.correctionWindowTag),
            QString::fromStdString("tbok " + kor.tbok),
            QString::fromStdString("masks " + sel.izbrane + " " + sel.izbraneto + " " + sel.izbraneta),
            QStringLiteral("target %1 %2, point %3 %4").arg(sel.glavaq).arg(sel.glavaw).arg(sel.repq).arg(sel.repw),
            p.korekcija->Panel(4)};
}

// The window opened on the sample, OTHER loaded after it; what the user does in the window before an
// object is closed in the main window: the sample corrected ("Popravi smeri vizur" 10), OTHER taken
// over (its row clicked, back in the window), OTHER corrected, the last correction undone; then one of
// the window's dialogs opened: the point picker ("Izbor" -> "Tarčna točka") or the misclosure dialog
// ("Prestavi nesklenjenost").
struct BeforeTheClose {
    const char* name;
    bool correctSample, takeOver, correctOther, undo;
    const char* dialog = nullptr; // "kortocka", "dis"
};

// Opens the correction window on the sample and makes `c`'s steps.
void StepsBeforeTheClose(Program& p, const BeforeTheClose& c) {
    ClickRow(p, p.object().objectid);
    p.Correct(c.correctSample);
    if (QTest::currentTestFailed()) return;
    if (c.takeOver) {
        ClickRow(p, "OTHER");
        QVERIFY(UserActivates(p.korekcija));
        QCOMPARE(p.ws.mail.korekcija.okvir, std::string("OTHER"));
        if (c.correctOther) p.CorrectWhole(1, "10");
    }
    if (c.undo) p.Toolbar("tbundo");
    if (c.dialog) {
        QVERIFY(UserActivates(p.korekcija));
        p.korekcija->Item(std::string(c.dialog) == "dis" ? "mnuukrep" : "mnuizborcilj")->trigger();
        Settle();
        QVERIFY(p.main->Window(c.dialog));
    }
}

// The object closed holds no pending correction (none made, or taken back by Undo).
const BeforeTheClose kHeldCases[] = {
    {"opened, the sample closed", false, false, false, false},
    {"the sample corrected, Undo, closed", true, false, false, true},
    {"the sample corrected, OTHER taken over and closed", true, true, false, false},
    {"OTHER taken over, corrected, Undo, closed", false, true, true, true},
    {"the sample corrected, Undo, the point picker open, closed", true, false, false, true, "kortocka"},
    {"the sample corrected, Undo, the misclosure dialog open, closed", true, false, false, true, "dis"},
};

const BeforeTheClose kOtherClosedCases[] = {
    {"opened, OTHER closed", false, false, false, false},
    {"the sample corrected, OTHER closed", true, false, false, false},
    {"the sample corrected, Undo, OTHER closed", true, false, false, true},
    {"the sample corrected, OTHER taken over, Undo, the sample closed", true, true, false, true},
    {"OTHER taken over and corrected, the sample closed", false, true, true, false},
};

} // namespace

class KorekcijaUndoTest : public QObject {
    Q_OBJECT
  private slots:
    void aStepAfterASaveMarksWhatDiffersFromTheFile_data();
    void aStepAfterASaveMarksWhatDiffersFromTheFile();
    void undoActsOnTheObjectItsBackupHolds_data();
    void undoActsOnTheObjectItsBackupHolds();
    void theFiguresFollowUndoAndRedo_data();
    void theFiguresFollowUndoAndRedo();
    void closingTheHeldObjectUnloadsTheWindow_data();
    void closingTheHeldObjectUnloadsTheWindow();
    void closingAnotherObjectLeavesTheWindowAsItWas_data();
    void closingAnotherObjectLeavesTheWindowAsItWas();
};

void KorekcijaUndoTest::aStepAfterASaveMarksWhatDiffersFromTheFile_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < std::size(kSaveCases); ++i) QTest::newRow(kSaveCases[i].name) << int(i);
}

void KorekcijaUndoTest::aStepAfterASaveMarksWhatDiffersFromTheFile() {
    QFETCH(int, index);
    const SaveCase& c = kSaveCases[index];
    Program p{Entry::kShots, Survey::kSample};
    const std::string path = p.object().objectpath;
    p.Correct(true);
    if (QTest::currentTestFailed()) return;
    bool saved = false;
    for (Step s : c.steps) {
        switch (s) {
        case Step::kSave:
            QVERIFY(UserActivates(p.main));
            p.main->Item("objsave")->trigger();
            Settle();
            QVERIFY(!p.object().unsaved());
            QCOMPARE(FileBytes(path), ProjectText(p.object()));
            saved = true;
            continue;
        case Step::kCorrect:
            p.CorrectWhole(1, "5");
            break;
        case Step::kUndo:
            p.Toolbar("tbundo");
            break;
        case Step::kRedo:
            p.Toolbar("tbredo");
            break;
        case Step::kName:
            p.MainName(QStringLiteral("Jama pod skrbino 2"));
            break;
        }
        if (QTest::currentTestFailed()) return;
        QVERIFY(p.ws.correctionOpen);
        if (!saved) continue;
        // Saved during the correction: the mark, in the object and in the path box, says whether the
        // object differs from what its file holds.
        const bool differs = ProjectText(p.object()) != FileBytes(path);
        QCOMPARE(p.object().unsaved(), differs);
        QCOMPARE(p.main->dato->text(), QString::fromStdString((differs ? "*" : "") + path));
    }

    // "Zapri objekt" with the correction window still open: asked exactly when the object is marked,
    // answered "Da"; the file opened again holds what the object showed.
    const QStringList shown = WholeButTheMark(p.object());
    const std::string text = ProjectText(p.object());
    const bool marked = p.object().unsaved();
    QVERIFY(UserActivates(p.main));
    const std::size_t asked = p.prompter.shown.size();
    if (marked) p.prompter.answers.push_back(kAnswerYes);
    p.main->Item("objclose")->trigger();
    Settle();
    QCOMPARE(p.ws.store.objectcount(), 0);
    QCOMPARE(p.prompter.shown.size(), asked + (marked ? 1 : 0));
    QCOMPARE(FileBytes(path), text);
    OpenObjectFile(p, path);
    QCOMPARE(p.ws.store.objectcount(), 1);
    QCOMPARE(WholeButTheMark(p.object()), shown);
}

void KorekcijaUndoTest::undoActsOnTheObjectItsBackupHolds_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < std::size(kOtherCases); ++i) QTest::newRow(kOtherCases[i].name) << int(i);
}

void KorekcijaUndoTest::undoActsOnTheObjectItsBackupHolds() {
    QFETCH(int, index);
    const OtherCase& c = kOtherCases[index];
    QStringList unswitched, switched;
    RunWithTwoObjects(c, false, unswitched);
    if (QTest::currentTestFailed()) return;
    RunWithTwoObjects(c, true, switched);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(switched, unswitched);
}

// The figures the main window shows of the object (its statistics rows).
QStringList Figures(Program& p) {
    QStringList figures;
    if (!UserActivates(p.main)) return {QStringLiteral("the main window was not activated")};
    for (int i = 1; i <= kStatisticsRows; ++i) figures << p.main->Label5[i]->text();
    return figures;
}

// After the correction window's Undo, and after its Redo, the main window shows the figures of the
// object as it then stands: those it shows where the user made by hand only what the object now
// holds (a shot's length typed in the shot entry, with or without the correction). The survey is
// level: the correction (E moved onto A) and the length change the lengths, not the heights.
void KorekcijaUndoTest::theFiguresFollowUndoAndRedo_data() {
    QTest::addColumn<bool>("redo");
    QTest::newRow("Undo") << false;
    QTest::newRow("Undo, Redo") << true;
}

void KorekcijaUndoTest::theFiguresFollowUndoAndRedo() {
    QFETCH(bool, redo);
    auto typeALength = [](Program& p) {
        p.OpenEntry();
        p.TypeShot(2, entry::kLength, QStringLiteral("12.5"));
        p.Commit();
    };
    QStringList byHand;
    {
        Program p{Entry::kShots, Survey::kLine};
        if (redo) p.Correct(true);
        typeALength(p);
        if (QTest::currentTestFailed()) return;
        byHand = Figures(p);
    }
    Program p{Entry::kShots, Survey::kLine};
    const QStringList before = Figures(p);
    p.Correct(true);
    typeALength(p);
    p.Toolbar("tbundo");
    if (redo) p.Toolbar("tbredo");
    if (QTest::currentTestFailed()) return;
    QVERIFY(byHand != before);
    QCOMPARE(Figures(p), byHand);
}

// "Zapri objekt" on the object the correction window holds, no correction of it pending, another
// object loaded: the window unloads without a question (no step of the closed object is left to offer), with
// the dialog of its own that was open, and the object left is the one the user's input gives: untouched, or,
// where the window corrected it before it took the closed one, with that correction kept and marked unsaved,
// as "Potrdi in zapusti korekcijo" would leave it. A correction opened again afterwards starts afresh, asking
// nothing.
void KorekcijaUndoTest::closingTheHeldObjectUnloadsTheWindow_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < std::size(kHeldCases); ++i) QTest::newRow(kHeldCases[i].name) << int(i);
}

void KorekcijaUndoTest::closingTheHeldObjectUnloadsTheWindow() {
    QFETCH(int, index);
    const BeforeTheClose& c = kHeldCases[index];
    // The object closed is the one the window holds; the other is left.
    const bool sampleLeft = c.takeOver;
    const bool leftCorrected = sampleLeft && c.correctSample;

    // By hand: the correction of the object left (if any) confirmed with OK, the other object closed.
    QStringList byHand;
    {
        Program p{Entry::kShots, Survey::kSample};
        OpenRowsObject(p, "OTHER", "Druga", "0", kOtherRows);
        const std::string sample = p.object().objectid;
        if (leftCorrected) {
            ClickRow(p, sample);
            p.Correct(true);
            p.Accept();
        }
        CloseObject(p, sampleLeft ? "OTHER" : sample);
        if (QTest::currentTestFailed()) return;
        byHand = WholeOf(p, sampleLeft ? sample : "OTHER");
    }

    Program p{Entry::kShots, Survey::kSample};
    OpenRowsObject(p, "OTHER", "Druga", "0", kOtherRows);
    const std::string sample = p.object().objectid;
    StepsBeforeTheClose(p, c);
    if (QTest::currentTestFailed()) return;
    const std::string closed = sampleLeft ? "OTHER" : sample;
    QCOMPARE(p.ws.mail.korekcija.okvir, closed);
    CloseObject(p, closed); // asks nothing
    if (QTest::currentTestFailed()) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!p.main->Window("korekcija"));
    QVERIFY(!p.ws.correctionOpen);
    if (c.dialog) QVERIFY(!p.main->Window(c.dialog)); // the window's dialog goes with it
    const std::string left = sampleLeft ? sample : "OTHER";
    QCOMPARE(p.ws.store.current().objectid, left);
    QCOMPARE(WholeOf(p, left), byHand);

    // "Korekcija" again: a fresh window on the object left, no question, no step offered; closed, it
    // leaves the object as it is.
    QVERIFY(UserActivates(p.main));
    const std::size_t shown = p.prompter.shown.size();
    p.main->Item("objcorr")->trigger();
    Settle();
    QCOMPARE(p.prompter.shown.size(), shown);
    p.korekcija = qobject_cast<Korekcija*>(p.main->Window("korekcija"));
    QVERIFY(p.korekcija);
    QVERIFY(UserActivates(p.korekcija));
    QCOMPARE(p.ws.mail.korekcija.okvir, left);
    QCOMPARE(StepButtons(p), QStringLiteral("Undo 0, Redo 0"));
    p.Discard();
    QCOMPARE(p.prompter.shown.size(), shown);
    QCOMPARE(WholeOf(p, left), byHand);
}

// "Zapri objekt" on an object the correction window does not hold leaves the window open as it was:
// the same object, state and selection, and the same steps offered, unless the step is of the closed
// object, which is offered no longer from the moment it is closed. The user then goes on as where
// nothing was closed: the next step (or the closing question's "Ne") leaves the object the window
// holds as it leaves it there.
void KorekcijaUndoTest::closingAnotherObjectLeavesTheWindowAsItWas_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < std::size(kOtherClosedCases); ++i)
        QTest::newRow(kOtherClosedCases[i].name) << int(i);
}

void KorekcijaUndoTest::closingAnotherObjectLeavesTheWindowAsItWas() {
    QFETCH(int, index);
    const BeforeTheClose& c = kOtherClosedCases[index];
    // The window holds OTHER when it took it over, the sample otherwise; the other one is closed.
    // The step the window offers belongs to the closed object when the sample was corrected last
    // before the window took OTHER over.
    const bool stepOfTheClosed = c.takeOver && c.correctSample && !c.correctOther;
    QStringList log[2];
    for (int closing = 0; closing < 2; ++closing) {
        Program p{Entry::kShots, Survey::kSample};
        OpenRowsObject(p, "OTHER", "Druga", "0", kOtherRows);
        const std::string sample = p.object().objectid;
        const std::string holds = c.takeOver ? "OTHER" : sample;
        StepsBeforeTheClose(p, c);
        if (QTest::currentTestFailed()) return;
        QVERIFY(UserActivates(p.korekcija));
        const QStringList state = WindowState(p);
        const QString buttons = StepButtons(p);
        if (closing) {
            CloseObject(p, c.takeOver ? sample : "OTHER"); // asks nothing
            if (QTest::currentTestFailed()) return;
            QCOMPARE(p.ws.store.current().objectid, holds);
            QCOMPARE(p.main->Window("korekcija"), static_cast<QWidget*>(p.korekcija));
            QVERIFY(p.ws.correctionOpen);
            // Before the user is back in the window, and when they are.
            for (bool back : {false, true}) {
                if (back) QVERIFY(UserActivates(p.korekcija));
                QCOMPARE(StepButtons(p), stepOfTheClosed ? QStringLiteral("Undo 0, Redo 0") : buttons);
                QCOMPARE(WindowState(p), state);
            }
        }
        if (QTest::currentTestFailed()) return;
        // Going on: Redo after an Undo, Undo after a correction; a correction where none was made.
        if (!c.takeOver) {
            if (c.undo)
                p.Toolbar("tbredo");
            else if (c.correctSample)
                p.Toolbar("tbundo");
            else
                p.CorrectWhole(1, "10");
            if (QTest::currentTestFailed()) return;
            QVERIFY(UserActivates(p.korekcija));
            log[closing] << StepButtons(p);
        } else {
            p.Discard();
            if (QTest::currentTestFailed()) return;
        }
        log[closing] << WholeOf(p, holds);
    }
    QCOMPARE(log[1], log[0]);
}

QTEST_MAIN(KorekcijaUndoTest)
#include "korekcija_undo_test.moc"
