// The correction window opened on one object takes over another when the current object changes
// (another made current in the main window; closing the object the window holds unloads the window).
// The corrections made there are kept or discarded like those of the object it was opened on:
// "Potrdim spremembe?" Yes marks the object unsaved, so that closing it asks to save; No brings it
// back exactly.
#include <QAction>
#include <QRadioButton>
#include <QtTest>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/compute/statistics.h"
#include "core/files/project_format.h"
#include "core/workspace.h"
#include "correction/ui/korekcija.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "support/object_snapshot.h"
#include "correction_program.h"
#include "support/program_windows.h"

using namespace vl;
using vl::testing::AzimuthInFile;
using vl::testing::ProgramWindows;

namespace {

using Row = vl::testing::ShotRow;
using vl::testing::kLoopaRows;
using vl::testing::kOtherRows;
constexpr const auto& kOther = kOtherRows;
constexpr const auto& kLoopa = kLoopaRows;

using vl::testing::Snapshot;

void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The program as main() joins it; the correction window closes without asking when the test ends.
struct Program {
    ProgramWindows pw;

    ~Program() { vl::testing::CloseCorrectionWindows(pw); }

    // A saved object of the rows, its fixed station at 0 (named after the code unless `file` is given).
    template <std::size_t N>
    void Open(const char* id, const char* name, const Row (&rows)[N], const char* file = nullptr) {
        vl::testing::OpenRowsObject(pw, id, name, "0", rows, file);
    }
    std::string Path(const char* file) { return vl::testing::ObjectPath(pw, file); }
    void OpenPath(const std::string& path) { vl::testing::OpenObjectFile(pw, path); }
    // A click on the object's row of the main window makes it current.
    void ClickRow(const char* id) {
        const int row = pw.ws.store.FindObjectById(id);
        QTest::mouseClick(pw.main->krog[static_cast<std::size_t>(row)], Qt::LeftButton);
    }
    // "Zapri objekt" on an unmarked object: closed without a question.
    void CloseCurrent() {
        const std::size_t shown = pw.prompter.shown.size();
        const int count = pw.ws.store.objectcount();
        QVERIFY(!pw.ws.store.current().unsaved());
        pw.main->Item("objclose")->trigger();
        QCOMPARE(pw.ws.store.objectcount(), count - 1);
        QCOMPARE(pw.prompter.shown.size(), shown);
    }
    // The statistics panel as it reads, and as the stored data of the current object give it.
    QStringList Panel() const {
        QStringList l;
        for (int i = 1; i <= kStatisticsRows; ++i)
            l << pw.main->Label5[i]->text() << pw.main->Label7[i]->text();
        return l;
    }
    QStringList StoredFigures() const {
        const StatisticsTexts t = ComputeStatistics(pw.ws);
        QStringList l;
        for (std::size_t i = 0; i < kStatisticsRows; ++i)
            l << QString::fromStdString(t.current[i]) << QString::fromStdString(t.all[i]);
        return l;
    }

    SurveyObject& object(const char* id) { return pw.ws.store.object(pw.ws.store.FindObjectById(id)); }

    // OTHER and LOOPA, in the order that leaves LOOPA current when the correction window is to take
    // OTHER over, and OTHER current when the window is to be opened on it.
    void OpenOtherAndLoopa(bool takenOver) {
        if (takenOver) {
            Open("OTHER", "Druga", kOther);
            Open("LOOPA", "Zanka", kLoopa);
        } else {
            Open("LOOPA", "Zanka", kLoopa);
            Open("OTHER", "Druga", kOther);
        }
    }
    // Opens the correction window on the current object, lets it take OTHER over when asked and turns
    // every azimuth of OTHER by 10 degrees ("Popravi smeri vizur"). The window, or null when it did
    // not open.
    Korekcija* CorrectOther(bool takenOver) {
        pw.main->Item("objcorr")->trigger();
        auto* w = qobject_cast<Korekcija*>(pw.main->Window("korekcija"));
        if (!w) return nullptr;
        if (takenOver) {
            ClickRow("OTHER");
            WindowHost::show(w);
        }
        pw.prompter.inputs.push_back(std::string("10"));
        w->Item("ko1")->trigger();
        return w;
    }
    // Closes the correction window, answering `answer` to its question.
    void CloseAnswering(Korekcija* w, int answer) {
        pw.prompter.answers.push_back(answer);
        w->close();
        FlushDeletes();
    }
    // "Shrani kot..." in the main window into the file at `path`, with "Da" to changing the code.
    void SaveAsNewCode(const std::string& path) {
        FileDialogResult r;
        r.paths = {path};
        pw.dialogs.results.push_back(r);
        pw.prompter.answers.push_back(kAnswerYes);
        pw.main->Item("objsaveas")->trigger();
    }
};

} // namespace

class KorekcijaTakeoverTest : public QObject {
    Q_OBJECT
  private slots:
    void correctionsOfATakenObjectAreKeptOrDiscarded_data();
    void correctionsOfATakenObjectAreKeptOrDiscarded();
    void aClosedObjectsBackupNeverReachesAFileOpenedUnderItsCode_data();
    void aClosedObjectsBackupNeverReachesAFileOpenedUnderItsCode();
    void theStatisticsPanelShowsWhatIsStoredAfterTheAnswer_data();
    void theStatisticsPanelShowsWhatIsStoredAfterTheAnswer();
    void anObjectSavedUnderANewCodeKeepsItsCorrectionsBackedUp_data();
    void anObjectSavedUnderANewCodeKeepsItsCorrectionsBackedUp();
    void noAfterASaveLeavesTheObjectMarkedAsDifferingFromItsFile_data();
    void noAfterASaveLeavesTheObjectMarkedAsDifferingFromItsFile();
    void theAnswerMarksAnObjectThatDiffersFromItsFile_data();
    void theAnswerMarksAnObjectThatDiffersFromItsFile();
};

void KorekcijaTakeoverTest::correctionsOfATakenObjectAreKeptOrDiscarded_data() {
    QTest::addColumn<bool>("keep");
    QTest::newRow("OTHER made current, Yes") << true;
    QTest::newRow("OTHER made current, No") << false;
}

void KorekcijaTakeoverTest::correctionsOfATakenObjectAreKeptOrDiscarded() {
    QFETCH(bool, keep);
    Program p;
    ProgramWindows& pw = p.pw;
    p.Open("OTHER", "Druga", kOther);
    p.Open("LOOPA", "Zanka", kLoopa);
    QCOMPARE(pw.ws.store.objectcount(), 2);
    QCOMPARE(pw.ws.store.current().objectid, std::string("LOOPA"));
    QVERIFY(!p.object("OTHER").unsaved() && !p.object("LOOPA").unsaved());
    const std::string otherBefore = Snapshot(p.object("OTHER"));
    const std::string loopaBefore = Snapshot(p.object("LOOPA"));

    pw.main->Item("objcorr")->trigger();
    auto* w = qobject_cast<Korekcija*>(pw.main->Window("korekcija"));
    QVERIFY(w);
    QCOMPARE(pw.ws.mail.korekcija.okvir, std::string("LOOPA"));

    const int otherRow = pw.ws.store.FindObjectById("OTHER");
    QTest::mouseClick(pw.main->krog[static_cast<std::size_t>(otherRow)], Qt::LeftButton);
    QCOMPARE(pw.ws.store.current().objectid, std::string("OTHER"));

    // Back in the correction window, which takes OTHER and turns every azimuth by 10 degrees.
    WindowHost::show(w);
    QCOMPARE(pw.ws.mail.korekcija.okvir, std::string("OTHER"));
    pw.prompter.inputs.push_back(std::string("10"));
    w->Item("ko1")->trigger();
    QCOMPARE(QString::fromStdString(pw.ws.correctionWindowTag), QStringLiteral("ok"));
    QCOMPARE(p.object("OTHER").shot(1).shotazimuth, std::string("100"));

    pw.prompter.answers.push_back(keep ? kAnswerYes : kAnswerNo);
    w->close();
    FlushDeletes();
    QVERIFY(!pw.main->Window("korekcija"));
    QCOMPARE(QString::fromStdString(pw.prompter.shown.back().text), QStringLiteral("Potrdim spremembe?"));

    if (!keep) {
        // Exactly as before the correction window took it, and not marked.
        QCOMPARE(p.object("OTHER").shot(1).shotazimuth, std::string("90"));
        QVERIFY(Snapshot(p.object("OTHER")) == otherBefore);
        QVERIFY(Snapshot(p.object("LOOPA")) == loopaBefore);
        return;
    }

    // Kept: OTHER carries the unsaved mark, the path box shows it, and closing OTHER asks to save.
    SurveyObject& other = p.object("OTHER");
    QCOMPARE(other.shot(1).shotazimuth, std::string("100"));
    QVERIFY(other.unsaved());
    QCOMPARE(pw.ws.store.current().objectid, std::string("OTHER"));
    QVERIFY(pw.main->dato->text().startsWith(QLatin1Char('*')));
    const std::size_t asked = pw.prompter.shown.size();
    pw.prompter.answers.push_back(kAnswerCancel);
    pw.main->Item("objclose")->trigger();
    QCOMPARE(pw.prompter.shown.size(), asked + 1);
    QCOMPARE(QString::fromStdString(pw.prompter.shown.back().text),
             QStringLiteral("Objekt 'Druga' je bil spremenjen.\r\n\r\nGa shranim?"));
    QCOMPARE(pw.ws.store.FindObjectById("OTHER"), pw.ws.store.currentobject);
    QCOMPARE(p.object("OTHER").shot(1).shotazimuth, std::string("100"));
}

// An object the window corrected is closed while the window holds another one (closing the object it
// holds unloads it) and a file with the same code is opened. So that it closes without a question, its
// correction has been saved, or taken back by "Razveljavi" (a correction still pending asks first,
// korekcija_undo_test). The backups, the undo and the redo step went with the closed object, so neither
// "Razveljavi" and "Uveljavi" nor the answer to "Potrdim spremembe?" changes or marks the object opened
// later. The window takes the new object as any other it has not corrected.
enum class Closed { TakenOverOther, TakenOverOtherSavedAndReopened, OpeningObject };
Q_DECLARE_METATYPE(Closed)

// OTHER2: another file with the code OTHER; LOOPB: another file with the code LOOPA. Each has the
// shot count of its namesake, so that nothing but the object tells the backups apart.
const Row kOther2[] = {{"X", "Y", "20", "45", "5"}};
const Row kLoopb[] = {
    {"M0", "M1", "5", "10", "1"}, {"M1", "M2", "6", "100", "2"}, {"M2", "M0", "7", "200", "3"}};

void KorekcijaTakeoverTest::aClosedObjectsBackupNeverReachesAFileOpenedUnderItsCode_data() {
    QTest::addColumn<Closed>("closed");
    QTest::addColumn<bool>("backToWindow"); // the window activated again, "Razveljavi" and "Uveljavi"
    QTest::addColumn<bool>("keep");
    const std::pair<const char*, Closed> cases[] = {
        {"OTHER taken over, closed, OTHER2 opened", Closed::TakenOverOther},
        {"OTHER taken over, saved, closed, reopened", Closed::TakenOverOtherSavedAndReopened},
        {"LOOPA closed, LOOPB opened", Closed::OpeningObject}};
    for (const auto& [name, closed] : cases)
        for (bool back : {false, true})
            for (bool keep : {false, true})
                QTest::newRow(QStringLiteral("%1%2, %3")
                                  .arg(QLatin1String(name),
                                       back ? QStringLiteral(", undo and redo") : QString(),
                                       keep ? QStringLiteral("Yes") : QStringLiteral("No"))
                                  .toLatin1()
                                  .constData())
                    << closed << back << keep;
}

void KorekcijaTakeoverTest::aClosedObjectsBackupNeverReachesAFileOpenedUnderItsCode() {
    QFETCH(Closed, closed);
    QFETCH(bool, backToWindow);
    QFETCH(bool, keep);
    Program p;
    ProgramWindows& pw = p.pw;
    p.Open("OTHER", "Druga", kOther);
    p.Open("LOOPA", "Zanka", kLoopa);
    const std::string loopaBefore = Snapshot(p.object("LOOPA"));
    pw.main->Item("objcorr")->trigger();
    auto* w = qobject_cast<Korekcija*>(pw.main->Window("korekcija"));
    QVERIFY(w);

    // The window corrects OTHER (taken over) or LOOPA (the object it was opened on): every azimuth
    // turned by 10 degrees.
    const char* corrected = closed == Closed::OpeningObject ? "LOOPA" : "OTHER";
    if (closed != Closed::OpeningObject) {
        p.ClickRow("OTHER");
        WindowHost::show(w);
        QCOMPARE(pw.ws.mail.korekcija.okvir, std::string("OTHER"));
    }
    pw.prompter.inputs.push_back(std::string("10"));
    w->Item("ko1")->trigger();
    QCOMPARE(QString::fromStdString(pw.ws.correctionWindowTag), QStringLiteral("ok"));
    QCOMPARE(p.object(corrected).shot(1).shotazimuth,
             std::string(closed == Closed::OpeningObject ? "10" : "100"));

    // The window takes the other object over; in the main window the corrected object is made
    // current again, saved (in one case) and closed, and a file with its code is opened.
    const char* held = closed == Closed::OpeningObject ? "OTHER" : "LOOPA";
    p.ClickRow(held);
    WindowHost::show(w);
    QCOMPARE(pw.ws.mail.korekcija.okvir, std::string(held));
    if (closed != Closed::TakenOverOtherSavedAndReopened) {
        w->Button("tbundo")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(p.object(corrected).shot(1).shotazimuth,
                 std::string(closed == Closed::OpeningObject ? "0" : "90"));
        QVERIFY(pw.ws.mail.korekcija.tbredoImage == kImageRedoOn);
    }
    p.ClickRow(corrected);
    QCOMPARE(pw.ws.store.current().objectid, std::string(corrected));
    if (closed == Closed::TakenOverOtherSavedAndReopened) {
        pw.main->Item("objsave")->trigger();
        QVERIFY(!pw.ws.store.current().unsaved());
    }
    p.CloseCurrent();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(pw.main->Window("korekcija"), static_cast<QWidget*>(w));
    QCOMPARE(pw.ws.store.FindObjectById(corrected), 0);
    if (closed == Closed::TakenOverOther)
        p.Open("OTHER", "Druga 2", kOther2, "OTHER2");
    else if (closed == Closed::TakenOverOtherSavedAndReopened)
        p.OpenPath(p.Path("OTHER"));
    else
        p.Open("LOOPA", "Zanka 2", kLoopb, "LOOPB");
    QCOMPARE(pw.ws.store.current().objectid, std::string(corrected));
    SurveyObject& opened = pw.ws.store.current();
    QVERIFY(!opened.unsaved());
    if (closed == Closed::TakenOverOtherSavedAndReopened)
        QCOMPARE(opened.shot(1).shotazimuth, std::string("100"));
    const std::string openedAsRead = Snapshot(opened);

    if (backToWindow) {
        WindowHost::show(w);
        QCOMPARE(pw.ws.mail.korekcija.okvir, std::string(corrected));
        for (const char* key : {"tbundo", "tbredo", "tbundo"}) {
            w->Button(key)->trigger();
            QCoreApplication::processEvents();
            QVERIFY2(Snapshot(p.object(corrected)) == openedAsRead, key);
        }
        WindowHost::show(w);
    }

    pw.prompter.answers.push_back(keep ? kAnswerYes : kAnswerNo);
    w->close();
    FlushDeletes();
    QVERIFY(!pw.main->Window("korekcija"));
    QCOMPARE(QString::fromStdString(pw.prompter.shown.back().text), QStringLiteral("Potrdim spremembe?"));

    // The object opened later is byte for byte as it was read and carries no unsaved mark.
    SurveyObject& now = p.object(corrected);
    QVERIFY(Snapshot(now) == openedAsRead);
    QVERIFY(!now.unsaved());
    QVERIFY(!pw.main->dato->text().startsWith(QLatin1Char('*')));
    // An object the window never corrected stays as it was when "Ne" is answered.
    if (closed != Closed::OpeningObject && !keep) QVERIFY(Snapshot(p.object("LOOPA")) == loopaBefore);
    // "Shrani" writes what was read.
    if (closed == Closed::TakenOverOtherSavedAndReopened) {
        pw.main->Item("objsave")->trigger();
        std::ifstream in(p.Path("OTHER"), std::ios::binary);
        SurveyObject reread;
        QVERIFY(files::ReadProjectText(std::string(std::istreambuf_iterator<char>(in), {}), reread).ok);
        QCOMPARE(reread.shot(1).shotazimuth, std::string("100"));
    }
}

// "Popravi dolžino vizur" on the object the window was opened on and on one it took over; after the
// answer to "Potrdim spremembe?" the main window's statistics panel reads what is stored: after "Ne"
// the figures from before the corrections, after "Da" the corrected ones.
void KorekcijaTakeoverTest::theStatisticsPanelShowsWhatIsStoredAfterTheAnswer_data() {
    QTest::addColumn<bool>("keep");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

void KorekcijaTakeoverTest::theStatisticsPanelShowsWhatIsStoredAfterTheAnswer() {
    QFETCH(bool, keep);
    Program p;
    ProgramWindows& pw = p.pw;
    p.Open("OTHER", "Druga", kOther);
    p.Open("LOOPA", "Zanka", kLoopa);
    p.ClickRow("OTHER");
    const QStringList before = p.Panel();
    QCOMPARE(before, p.StoredFigures());
    p.ClickRow("LOOPA");

    pw.main->Item("objcorr")->trigger();
    auto* w = qobject_cast<Korekcija*>(pw.main->Window("korekcija"));
    QVERIFY(w);
    pw.prompter.inputs.push_back(std::string("1.02"));
    w->Item("ko2")->trigger();
    p.ClickRow("OTHER");
    WindowHost::show(w);
    QCOMPARE(pw.ws.mail.korekcija.okvir, std::string("OTHER"));
    pw.prompter.inputs.push_back(std::string("1.02"));
    w->Item("ko2")->trigger();
    QCOMPARE(p.object("OTHER").shot(1).shotlength, std::string("10.2"));
    QCOMPARE(pw.ws.store.current().objectid, std::string("OTHER"));
    pw.main->activateWindow();
    QCoreApplication::processEvents();
    const QStringList corrected = p.StoredFigures();
    QVERIFY(corrected != before);

    pw.prompter.answers.push_back(keep ? kAnswerYes : kAnswerNo);
    w->close();
    FlushDeletes();
    QVERIFY(!pw.main->Window("korekcija"));
    QCOMPARE(pw.ws.store.current().objectid, std::string("OTHER"));
    QCOMPARE(p.Panel(), p.StoredFigures());
    QCOMPARE(p.Panel(), keep ? corrected : before);
}

// OTHER is corrected (azimuth 90 turned to 100) as the object the window was opened on or as one it
// took over, and then saved in the main window through "Shrani kot..." into a new file, answering "Da"
// to changing its code. It is still the object the window corrects: "Razveljavi" and "Uveljavi" act on
// it, "Ne" to "Potrdim spremembe?" brings back azimuth 90 and marks it unsaved (the new file holds
// 100), "Da" keeps 100, which the new file holds: it stays unmarked.
void KorekcijaTakeoverTest::anObjectSavedUnderANewCodeKeepsItsCorrectionsBackedUp_data() {
    QTest::addColumn<bool>("takenOver");
    QTest::addColumn<bool>("backToWindow"); // the window activated again, "Razveljavi" and "Uveljavi"
    QTest::addColumn<bool>("keep");
    for (bool takenOver : {false, true})
        for (bool back : {false, true})
            for (bool keep : {false, true})
                QTest::newRow(QStringLiteral("%1%2, %3")
                                  .arg(takenOver ? QStringLiteral("taken over") : QStringLiteral("opened on"),
                                       back ? QStringLiteral(", undo and redo") : QString(),
                                       keep ? QStringLiteral("Yes") : QStringLiteral("No"))
                                  .toLatin1()
                                  .constData())
                    << takenOver << back << keep;
}

void KorekcijaTakeoverTest::anObjectSavedUnderANewCodeKeepsItsCorrectionsBackedUp() {
    QFETCH(bool, takenOver);
    QFETCH(bool, backToWindow);
    QFETCH(bool, keep);
    Program p;
    ProgramWindows& pw = p.pw;
    // The window opens on LOOPA and takes OTHER over, or opens on OTHER.
    p.OpenOtherAndLoopa(takenOver);
    const std::string loopaBefore = Snapshot(p.object("LOOPA"));
    SurveyObject otherBefore = p.object("OTHER");
    QCOMPARE(otherBefore.shot(1).shotazimuth, std::string("90"));

    Korekcija* w = p.CorrectOther(takenOver);
    QVERIFY(w);
    QCOMPARE(pw.ws.mail.korekcija.okvir, std::string("OTHER"));
    QCOMPARE(QString::fromStdString(pw.ws.correctionWindowTag), QStringLiteral("ok"));
    QCOMPARE(p.object("OTHER").shot(1).shotazimuth, std::string("100"));

    // "Shrani kot..." in the main window: a new file, and "Da" to changing the code.
    QCOMPARE(pw.ws.store.current().objectid, std::string("OTHER"));
    const int row = pw.ws.store.currentobject;
    const std::string newPath = p.Path("NOVA");
    p.SaveAsNewCode(newPath);
    QCOMPARE(QString::fromStdString(pw.prompter.shown.back().text),
             QStringLiteral("Spremenili ste ime datoteke.\r\nNaj bo spremenjena tudi ID koda objekta?"));
    SurveyObject& other = pw.ws.store.object(row);
    const std::string newCode = other.objectid;
    QVERIFY(newCode != "OTHER");
    QCOMPARE(other.objectpath, newPath);
    QCOMPARE(pw.ws.store.FindObjectById("OTHER"), 0);
    QCOMPARE(other.shot(1).shotazimuth, std::string("100"));

    if (backToWindow) {
        // The window still corrects this object: its steps go back and forth on it.
        WindowHost::show(w);
        QCOMPARE(pw.ws.mail.korekcija.okvir, newCode);
        for (const auto& [key, azimuth] : {std::pair{"tbundo", "90"}, std::pair{"tbredo", "100"}}) {
            QVERIFY2(w->Button(key)->isEnabled(), key);
            w->Button(key)->trigger();
            QCoreApplication::processEvents();
            QCOMPARE(pw.ws.store.object(row).shot(1).shotazimuth, std::string(azimuth));
        }
        WindowHost::show(w);
    }

    p.CloseAnswering(w, keep ? kAnswerYes : kAnswerNo);
    QVERIFY(!pw.main->Window("korekcija"));
    QCOMPARE(QString::fromStdString(pw.prompter.shown.back().text), QStringLiteral("Potrdim spremembe?"));
    QCOMPARE(pw.ws.store.currentobject, row);
    SurveyObject& now = pw.ws.store.object(row);
    QCOMPARE(now.objectid, newCode);
    if (keep) {
        QCOMPARE(now.shot(1).shotazimuth, std::string("100"));
        QVERIFY(!now.unsaved());
        QCOMPARE(pw.main->dato->text(), QString::fromStdString(newPath));
        // The object the window was opened on is marked too, as every "Da" marks it.
        QCOMPARE(p.object("LOOPA").unsaved(), takenOver);
        return;
    }
    // Exactly as before the correction, under its new code and path; nothing else changed. The new
    // file was written with the corrections now discarded: the object is marked as differing from it,
    // so that closing it asks to save.
    QCOMPARE(now.shot(1).shotazimuth, std::string("90"));
    otherBefore.objectpath = "*" + newPath;
    QVERIFY(Snapshot(now) == Snapshot(otherBefore));
    QVERIFY(now.unsaved());
    QCOMPARE(pw.main->dato->text(), QString::fromStdString("*" + newPath));
    QVERIFY(Snapshot(p.object("LOOPA")) == loopaBefore);
}

void KorekcijaTakeoverTest::noAfterASaveLeavesTheObjectMarkedAsDifferingFromItsFile_data() {
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved during the correction") << true;
    QTest::newRow("not saved") << false;
}

// "Shrani" during the correction writes the corrected object to its file. "Ne" then takes the
// corrections back in the program, not in the file: the object is marked as differing from its file,
// so that closing it asks to save. Without a save the file already holds what "Ne" brings back.
void KorekcijaTakeoverTest::noAfterASaveLeavesTheObjectMarkedAsDifferingFromItsFile() {
    QFETCH(bool, saved);
    Program p;
    ProgramWindows& pw = p.pw;
    p.Open("OTHER", "Druga", kOther);
    const std::string path = p.object("OTHER").objectpath;
    pw.main->Item("objcorr")->trigger();
    auto* w = qobject_cast<Korekcija*>(pw.main->Window("korekcija"));
    QVERIFY(w);
    pw.prompter.inputs.push_back(std::string("10"));
    w->Item("ko1")->trigger();
    QCOMPARE(p.object("OTHER").shot(1).shotazimuth, std::string("100"));
    if (saved) {
        pw.main->Item("objsave")->trigger();
        QVERIFY(!p.object("OTHER").unsaved());
    }

    pw.prompter.answers.push_back(kAnswerNo);
    w->close();
    FlushDeletes();
    QCOMPARE(QString::fromStdString(pw.prompter.shown.back().text), QStringLiteral("Potrdim spremembe?"));
    const SurveyObject& now = p.object("OTHER");
    QCOMPARE(now.shot(1).shotazimuth, std::string("90"));
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    QCOMPARE(bytes.find("_100") != std::string::npos, saved); // the file holds what was saved
    QCOMPARE(now.unsaved(), saved);
    QCOMPARE(pw.main->dato->text().startsWith(QLatin1Char('*')), saved);
}

// How the corrected object was saved in the main window during the correction, if at all.
enum class SavedBy { Nothing, Save, SaveAsNewCode };
Q_DECLARE_METATYPE(SavedBy)

namespace {

} // namespace

// OTHER (azimuth 90) is corrected to 100, as the object the window was opened on or as one it took
// over; it is saved in the main window ("Shrani", or "Shrani kot..." into a new file with a new code)
// or not; "Razveljavi" takes the correction back or not; the closing question is answered "Ne" or
// "Da". Afterwards the object carries "*" exactly when what it shows may differ from its file, so
// that "Zapri objekt" asks then and only then; saving there and opening the file again gives what
// the object showed.
void KorekcijaTakeoverTest::theAnswerMarksAnObjectThatDiffersFromItsFile_data() {
    QTest::addColumn<bool>("takenOver");
    QTest::addColumn<SavedBy>("saved");
    QTest::addColumn<bool>("undo");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("shown"); // OTHER's azimuth after the answer
    QTest::addColumn<bool>("marked");
    struct Case {
        const char* name;
        bool takenOver;
        SavedBy saved;
        bool undo, keep;
        const char* shown;
        bool marked;
    };
    const Case cases[] = {
        // Saved during the correction: the file holds 100.
        {"opened on, Shrani, Razveljavi, Ne", false, SavedBy::Save, true, false, "90", true},
        {"opened on, Shrani, Ne", false, SavedBy::Save, false, false, "90", true},
        {"opened on, Shrani, Razveljavi, Da", false, SavedBy::Save, true, true, "90", true},
        {"opened on, Shrani, Da", false, SavedBy::Save, false, true, "100", false},
        {"opened on, Shrani kot, Razveljavi, Ne", false, SavedBy::SaveAsNewCode, true, false, "90", true},
        {"opened on, Shrani kot, Ne", false, SavedBy::SaveAsNewCode, false, false, "90", true},
        {"opened on, Shrani kot, Razveljavi, Da", false, SavedBy::SaveAsNewCode, true, true, "90", true},
        {"opened on, Shrani kot, Da", false, SavedBy::SaveAsNewCode, false, true, "100", false},
        {"taken over, Shrani, Razveljavi, Ne", true, SavedBy::Save, true, false, "90", true},
        {"taken over, Shrani, Ne", true, SavedBy::Save, false, false, "90", true},
        {"taken over, Shrani, Razveljavi, Da", true, SavedBy::Save, true, true, "90", true},
        {"taken over, Shrani, Da", true, SavedBy::Save, false, true, "100", false},
        {"taken over, Shrani kot, Razveljavi, Ne", true, SavedBy::SaveAsNewCode, true, false, "90", true},
        {"taken over, Shrani kot, Ne", true, SavedBy::SaveAsNewCode, false, false, "90", true},
        {"taken over, Shrani kot, Razveljavi, Da", true, SavedBy::SaveAsNewCode, true, true, "90", true},
        {"taken over, Shrani kot, Da", true, SavedBy::SaveAsNewCode, false, true, "100", false},
        // Not saved: the file holds 90. "Ne" brings the object back as it was; "Da" marks the object
        // the window was opened on, and one it took over when a correction changed it.
        {"opened on, Razveljavi, Ne", false, SavedBy::Nothing, true, false, "90", false},
        {"opened on, Razveljavi, Da", false, SavedBy::Nothing, true, true, "90", true},
        {"opened on, Da", false, SavedBy::Nothing, false, true, "100", true},
        {"taken over, Razveljavi, Ne", true, SavedBy::Nothing, true, false, "90", false},
        {"taken over, Razveljavi, Da", true, SavedBy::Nothing, true, true, "90", false},
        {"taken over, Da", true, SavedBy::Nothing, false, true, "100", true},
    };
    for (const Case& c : cases)
        QTest::newRow(c.name) << c.takenOver << c.saved << c.undo << c.keep << QString::fromLatin1(c.shown)
                              << c.marked;
}

void KorekcijaTakeoverTest::theAnswerMarksAnObjectThatDiffersFromItsFile() {
    QFETCH(bool, takenOver);
    QFETCH(SavedBy, saved);
    QFETCH(bool, undo);
    QFETCH(bool, keep);
    QFETCH(QString, shown);
    QFETCH(bool, marked);
    Program p;
    ProgramWindows& pw = p.pw;
    p.OpenOtherAndLoopa(takenOver);
    Korekcija* w = p.CorrectOther(takenOver);
    QVERIFY(w);
    QCOMPARE(pw.ws.mail.korekcija.okvir, std::string("OTHER"));
    const int row = pw.ws.store.currentobject;
    QCOMPARE(pw.ws.store.object(row).objectid, std::string("OTHER"));
    QCOMPARE(pw.ws.store.object(row).shot(1).shotazimuth, std::string("100"));

    std::string path = p.Path("OTHER");
    if (saved == SavedBy::Save) {
        pw.main->Item("objsave")->trigger();
    } else if (saved == SavedBy::SaveAsNewCode) {
        path = p.Path("NOVA");
        p.SaveAsNewCode(path);
        QVERIFY(pw.ws.store.object(row).objectid != "OTHER");
    }
    QCOMPARE(pw.ws.store.object(row).objectpath, path);
    const std::string inFile = saved == SavedBy::Nothing ? "90" : "100";
    QCOMPARE(AzimuthInFile(path), inFile);

    if (undo) {
        WindowHost::show(w);
        w->Button("tbundo")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(pw.ws.store.object(row).shot(1).shotazimuth, std::string("90"));
        WindowHost::show(w);
    }

    p.CloseAnswering(w, keep ? kAnswerYes : kAnswerNo);
    QVERIFY(!pw.main->Window("korekcija"));
    QCOMPARE(QString::fromStdString(pw.prompter.shown.back().text), QStringLiteral("Potrdim spremembe?"));
    QCOMPARE(pw.ws.store.currentobject, row);
    const SurveyObject& now = pw.ws.store.object(row);
    QCOMPARE(QString::fromStdString(now.shot(1).shotazimuth), shown);
    QCOMPARE(now.unsaved(), marked);
    QCOMPARE(pw.main->dato->text(), QString::fromStdString((marked ? "*" : "") + path));
    QCOMPARE(AzimuthInFile(path), inFile); // the answer writes no file

    // "Zapri objekt" asks exactly when the object is marked; "Da" there saves it.
    const std::size_t asked = pw.prompter.shown.size();
    const int count = pw.ws.store.objectcount();
    if (marked) pw.prompter.answers.push_back(kAnswerYes);
    pw.main->Item("objclose")->trigger();
    QCOMPARE(pw.ws.store.objectcount(), count - 1);
    QCOMPARE(pw.prompter.shown.size(), asked + (marked ? 1 : 0));
    if (marked)
        QCOMPARE(QString::fromStdString(pw.prompter.shown.back().text),
                 QStringLiteral("Objekt 'Druga' je bil spremenjen.\r\n\r\nGa shranim?"));

    // Opening the file again gives what the object showed.
    p.OpenPath(path);
    QCOMPARE(pw.ws.store.objectcount(), count);
    QCOMPARE(QString::fromStdString(pw.ws.store.current().shot(1).shotazimuth), shown);
    QVERIFY(!pw.ws.store.current().unsaved());
}

QTEST_MAIN(KorekcijaTakeoverTest)
#include "korekcija_takeover_test.moc"
