// The correction window opened on one object takes over another when the current object changes
// (the object it was opened on closed, or another made current in the main window). The corrections
// made there are kept or discarded like those of the object it was opened on: "Potrdim spremembe?"
// Yes marks the object unsaved, so that closing it asks to save; No brings it back exactly.
#include <QAction>
#include <QRadioButton>
#include <QtTest>
#include <cstring>
#include <fstream>

#include "core/files/project_format.h"
#include "core/workspace.h"
#include "correction/ui/korekcija.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"

using namespace vl;
using vl::testing::ProgramWindows;

namespace {

struct Row {
    const char *from, *to, *length, *azimuth, *inclination;
};

// OTHER: one shot due east. LOOPA: a small loop whose last shot misses its start.
const Row kOther[] = {{"A", "B", "10", "90", "0"}};
const Row kLoopa[] = {{"L0", "L1", "10", "0", "0"}, {"L1", "L2", "10", "90", "0"}, {"L2", "L0", "14.3", "226", "0"}};

using vl::testing::Snapshot;

// The program as main() joins it; the correction window closes without asking when the test ends.
struct Program {
    ProgramWindows pw;

    ~Program() {
        pw.ws.correctionWindowTag = "finito";
        for (const char* name : {"korekcija", "korek", "kortocka", "dis"})
            if (QWidget* w = pw.main->Window(name)) delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Writes a project file of the rows and opens it through the open dialog: a saved object.
    template <std::size_t N>
    void Open(const char* id, const char* name, const Row (&rows)[N]) {
        SurveyObject o;
        o.objectid = id;
        o.objectname = name;
        o.fixt = rows[0].from;
        o.fixx = o.fixy = o.fixz = "0";
        o.SetShotCount(static_cast<int>(N));
        for (std::size_t r = 0; r < N; ++r) {
            Shot& s = o.shot(static_cast<int>(r + 1));
            s.shotfrom = rows[r].from, s.shotto = rows[r].to, s.shotlength = rows[r].length;
            s.shotazimuth = rows[r].azimuth, s.shotinclination = rows[r].inclination;
            s.shotswitches.assign(kSwitchRecordLength, static_cast<char>(kSwitchUnset));
        }
        const std::string path = pw.dir.filePath(QString::fromLatin1(id) + QStringLiteral(".kvx")).toStdString();
        std::ofstream(path, std::ios::binary) << files::WriteProjectText(o);
        FileDialogResult r;
        r.paths = {path};
        pw.dialogs.results.push_back(r);
        pw.main->Item("objopen")->trigger();
    }

    SurveyObject& object(const char* id) { return pw.ws.store.object(pw.ws.store.FindObjectById(id)); }
};

void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class KorekcijaTakeoverTest : public QObject {
    Q_OBJECT
  private slots:
    void correctionsOfATakenObjectAreKeptOrDiscarded_data();
    void correctionsOfATakenObjectAreKeptOrDiscarded();
};

void KorekcijaTakeoverTest::correctionsOfATakenObjectAreKeptOrDiscarded_data() {
    QTest::addColumn<bool>("closeLoopa");
    QTest::addColumn<bool>("keep");
    QTest::newRow("LOOPA closed, Yes") << true << true;
    QTest::newRow("LOOPA closed, No") << true << false;
    QTest::newRow("OTHER made current, Yes") << false << true;
    QTest::newRow("OTHER made current, No") << false << false;
}

void KorekcijaTakeoverTest::correctionsOfATakenObjectAreKeptOrDiscarded() {
    QFETCH(bool, closeLoopa);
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
    if (closeLoopa) {
        const std::size_t shown = pw.prompter.shown.size();
        pw.main->Item("objclose")->trigger(); // saved and unchanged: closed without a question
        QCOMPARE(pw.ws.store.objectcount(), 1);
        QCOMPARE(pw.prompter.shown.size(), shown);
    } else {
        QTest::mouseClick(pw.main->krog[static_cast<std::size_t>(otherRow)], Qt::LeftButton);
    }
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
        if (!closeLoopa) QVERIFY(Snapshot(p.object("LOOPA")) == loopaBefore);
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

QTEST_MAIN(KorekcijaTakeoverTest)
#include "korekcija_takeover_test.moc"
