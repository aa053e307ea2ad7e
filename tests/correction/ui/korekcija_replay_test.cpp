// The correction window's Undo, Redo and "Ne" take back the corrections and make the user's edits of
// the meantime again, as the user made them: after Undo or "Ne" the object is exactly the one the same
// edits give, in the same order, where no correction was made; after Undo and Redo, the one the
// correction and the edits gave. The edits are made through the real windows as main() joins them:
// values and names typed in the shot entry (F4), coordinates, variant cells, variant choices and
// means (also with a coordinate of the point typed after them), rows added and station names retyped
// in the coordinate window (F5), flips, straightening, flips by limits and the undo in the extended
// profile (F3), also with the window left open across the correction's reloads. Each result is
// compared whole: the project file's text, every computed end to the last bit, the unsaved mark, and
// how the extended profile draws every shot.
#include <QtTest>
#include <functional>

#include "korekcija_program.h"

using namespace vl;
using namespace vl::testing;

namespace {

struct Scenario {
    const char* name;
    Survey survey;
    const char* degrees; // "Popravi smeri vizur" by so many degrees
    std::function<void(Program&)> edits;
    std::function<void(Program&)> before = {}; // edits made before the correction (in both runs)
};

// The extended profile (F3) open, and the menu items `items` triggered in turn on shot `shot` ("Izberi
// vizuro"; none chosen for 0), then the main window: one visit of the user's.
void ExtendedVisit(Program& p, int shot, std::initializer_list<const char*> items) {
    p.OpenExtendedOn(shot);
    if (QTest::currentTestFailed()) return;
    for (const char* item : items) p.extended->Item(item)->trigger();
    QVERIFY(UserActivates(p.main));
}

const Scenario kScenarios[] = {
    {"a: F5 V3 north, F4 shot 3 length", Survey::kSample, "10",
     [](Program& p) {
         p.PointCell("V3", 2, QStringLiteral("12.5"));
         p.Commit();
         p.ShotCell(3, entry::kLength, QStringLiteral("20"));
         p.Commit();
     }},
    {"a: F5 V3 north, F4 shot 3 azimuth", Survey::kSample, "10",
     [](Program& p) {
         p.PointCell("V3", 2, QStringLiteral("12.5"));
         p.Commit();
         p.ShotCell(3, entry::kAzimuth, QStringLiteral("101"));
         p.Commit();
     }},
    {"a: F5 V3 north, F4 shot 4 length", Survey::kSample, "10",
     [](Program& p) {
         p.PointCell("V3", 2, QStringLiteral("12.5"));
         p.Commit();
         p.ShotCell(4, entry::kLength, QStringLiteral("9"));
         p.Commit();
     }},
    {"b: F5 V3 north, F4 V3 renamed", Survey::kSample, "10",
     [](Program& p) {
         p.PointCell("V3", 2, QStringLiteral("12.5"));
         p.Commit();
         p.ShotCell(3, entry::kTo, QStringLiteral("V3a"));
         p.ShotCell(4, entry::kFrom, QStringLiteral("V3a"));
         p.ShotCell(7, entry::kFrom, QStringLiteral("V3a"));
         p.Commit();
     }},
    {"c: F5 V3 north, F4 shot 2 length", Survey::kSample, "10",
     [](Program& p) {
         p.PointCell("V3", 2, QStringLiteral("12.5"));
         p.Commit();
         p.ShotCell(2, entry::kLength, QStringLiteral("8"));
         p.Commit();
     }},
    {"d: F5 V4's second place north", Survey::kSample, "10",
     [](Program& p) {
         p.VariantCell("V4", 2, 2, QStringLiteral("7"));
         p.Commit();
     }},
    {"e: F5 V4 variant 1", Survey::kSample, "10",
     [](Program& p) {
         p.ChooseVariant("V4", 1);
         p.Commit();
     }},
    {"e: F5 V4 mean", Survey::kSample, "10",
     [](Program& p) {
         p.ChooseVariant("V4", 0);
         p.Commit();
     }},
    {"e: F5 V4 weighted mean", Survey::kSample, "10",
     [](Program& p) {
         p.ChooseVariant("V4", -1);
         p.Commit();
     }},
    {"e: F5 V4 variant 1, V4 north", Survey::kSample, "10",
     [](Program& p) {
         p.ChooseVariant("V4", 1);
         p.PointCell("V4", 2, QStringLiteral("-7.5"));
         p.Commit();
     }},
    {"e: F5 V4 mean, V4 height", Survey::kSample, "10",
     [](Program& p) {
         p.ChooseVariant("V4", 0);
         p.PointCell("V4", 3, QStringLiteral("-4.5"));
         p.Commit();
     }},
    {"e: F5 V4 weighted mean, V4 east", Survey::kSample, "10",
     [](Program& p) {
         p.ChooseVariant("V4", -1);
         p.PointCell("V4", 1, QStringLiteral("23.5"));
         p.Commit();
     }},
    {"f: F5 row V1-V2 added above row 2", Survey::kSample, "10",
     [](Program& p) {
         p.InsertConnection(2, "V1", "V2");
         p.Commit();
     }},
    {"g: F5 row 5's point retyped", Survey::kSample, "10",
     [](Program& p) {
         p.ConnectionCell(5, entry::kCFrom, QStringLiteral("V4"));
         p.Commit();
     }},
    {"h: F5 A north, F4 row deleted", Survey::kFixedLoop, "10",
     [](Program& p) {
         p.PointCell("A", 2, QStringLiteral("12.5"));
         p.Commit();
         p.Use(Entry::kShots);
         p.RowKey(1, Qt::Key_Delete);
         p.Commit();
     }},
    {"h: F5 B north, F4 row deleted", Survey::kLoop, "10",
     [](Program& p) {
         p.PointCell("B", 2, QStringLiteral("112.5"));
         p.Commit();
         p.Use(Entry::kShots);
         p.RowKey(1, Qt::Key_Delete);
         p.Commit();
     }},
    {"i: F3 Izravnaj objekt", Survey::kSample, "35", [](Program& p) { p.ExtendedCommand(4, "mnuprekla5"); }},
    {"i: F3 L", Survey::kSample, "35", [](Program& p) { p.ExtendedCommand(0, "mnuos", "L"); }},
    {"i: F3 Preklopi po izbiri", Survey::kSample, "35",
     [](Program& p) { p.ExtendedCommand(0, "mnuos", "90/270"); }},
    {"j: F5 V3 east, F3 F9", Survey::kSample, "10",
     [](Program& p) {
         p.PointCell("V3", 1, QStringLiteral("16.028"));
         p.Commit();
         p.ExtendedCommand(4, "mnuprekla0");
     }},
    {"l: F3 L, F9 on shot 4, F3 left open", Survey::kSample, "10",
     [](Program& p) {
         p.ExtendedCommand(0, "mnuos", "L");
         p.ExtendedCommand(4, "mnuprekla0");
     }},
    {"l: F3 90/270, F9 on shot 4, F3 left open", Survey::kSample, "35",
     [](Program& p) {
         p.ExtendedCommand(0, "mnuos", "90/270");
         p.ExtendedCommand(4, "mnuprekla0");
     }},
    {"l: F3 L, F9 on shot 4; F4 shot 1's length; F3 F9 on shot 5", Survey::kSample, "10",
     [](Program& p) {
         p.ExtendedCommand(0, "mnuos", "L");
         p.ExtendedCommand(4, "mnuprekla0");
         p.ShotCell(1, entry::kLength, QStringLiteral("9"));
         p.Commit();
         p.ExtendedCommand(5, "mnuprekla0");
     }},
    {"m: F3 Izravnaj objekt; F3 Undo, F9", Survey::kSample, "35",
     [](Program& p) {
         p.ExtendedCommand(4, "mnuprekla5");
         p.OpenExtendedOn(0);
         if (QTest::currentTestFailed()) return;
         p.extended->Item("mnuundo")->trigger();
         ExtendedVisit(p, 4, {"mnuprekla0"});
     }},
    {"m: F3 F9 twice before; F3 Preklopi po izbiri", Survey::kSample, "90",
     [](Program& p) { p.ExtendedCommand(0, "mnuos", "90/270"); },
     [](Program& p) { ExtendedVisit(p, 1, {"mnuprekla0", "mnuprekla0"}); }},
    {"n: F5 B variant 1, plan Space on D>B, F5 commit", Survey::kLoop, "10",
     [](Program& p) {
         p.ChooseVariant("B", 1);
         p.PlanMoveOn("D", "B");
         p.Commit();
     }},
    {"n: F5 D variant 2, plan Space on D>B, F5 commit", Survey::kLoop, "10",
     [](Program& p) {
         p.ChooseVariant("D", 2);
         p.PlanMoveOn("D", "B");
         p.Commit();
     }},
    {"k: F5 fixed station north twice", Survey::kFixedLoop, "10",
     [](Program& p) {
         p.PointCell("A", 2, QStringLiteral("12.5"));
         p.Commit();
         p.PointCell("A", 2, QStringLiteral("14"));
         p.Commit();
     }},
};

// The object as the user's input leaves it, and how the extended profile draws it.
QStringList Result(Program& p) {
    QStringList r = Whole(p.object());
    for (double flip : p.Drawn()) r << QString::number(flip);
    return r;
}

} // namespace

class KorekcijaReplayTest : public QObject {
    Q_OBJECT
  private slots:
    void theUsersEditsAreMadeAgain_data();
    void theUsersEditsAreMadeAgain();
    void aRowAddedBeforeTheCorrectionFollowsIt();
};

void KorekcijaReplayTest::theUsersEditsAreMadeAgain_data() {
    QTest::addColumn<int>("scenario");
    QTest::addColumn<int>("ending");
    const struct {
        const char* name;
        Ending ending;
    } endings[] = {{"undo", Ending::kUndo},
                   {"undo, redo", Ending::kUndoRedo},
                   {"Ne", Ending::kDiscard},
                   {"undo, Ne", Ending::kUndoDiscard}};
    for (std::size_t i = 0; i < std::size(kScenarios); ++i)
        for (const auto& e : endings)
            QTest::newRow(QStringLiteral("%1; %2").arg(kScenarios[i].name, e.name).toUtf8())
                << int(i) << int(e.ending);
}

void KorekcijaReplayTest::theUsersEditsAreMadeAgain() {
    QFETCH(int, scenario);
    QFETCH(int, ending);
    const Scenario& s = kScenarios[scenario];

    // The user's edits alone.
    QStringList alone;
    {
        Program p{Entry::kShots, s.survey};
        if (s.before) s.before(p);
        s.edits(p);
        if (QTest::currentTestFailed()) return;
        alone = Result(p);
    }

    Program p{Entry::kShots, s.survey};
    if (s.before) s.before(p);
    p.Correct(true, s.degrees);
    if (QTest::currentTestFailed()) return;
    s.edits(p);
    if (QTest::currentTestFailed()) return;
    const QStringList corrected = Result(p);
    QVERIFY2(corrected != alone, "the correction changed nothing the edits left");
    if (Ending(ending) != Ending::kDiscard) p.Toolbar("tbundo");
    if (Ending(ending) == Ending::kUndoRedo) {
        p.Toolbar("tbredo");
        QCOMPARE(Result(p), corrected);
        return;
    }
    if (Ending(ending) != Ending::kUndo) p.Discard();
    QCOMPARE(Result(p), alone);
}

// F5 open: a row added above row 2 naming V1 and V2, not committed; "Popravi smeri vizur" 10 in the
// correction window; back in F5, "Potrdi". The new row follows the correction as the same row added
// in a coordinate window opened after it: the commit is the same.
void KorekcijaReplayTest::aRowAddedBeforeTheCorrectionFollowsIt() {
    QStringList after;
    {
        Program p{Entry::kCoordinates, Survey::kSample};
        p.Correct(true);
        if (QTest::currentTestFailed()) return;
        p.InsertConnection(2, "V1", "V2");
        p.Commit();
        after = Whole(p.object());
    }
    Program p{Entry::kCoordinates, Survey::kSample};
    p.InsertConnection(2, "V1", "V2");
    p.Correct(true);
    if (QTest::currentTestFailed()) return;
    p.Commit();
    QCOMPARE(Whole(p.object()), after);
}

QTEST_MAIN(KorekcijaReplayTest)
#include "korekcija_replay_test.moc"
