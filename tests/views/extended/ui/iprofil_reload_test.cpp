// The extended profile left open across a change of the survey made elsewhere: at its reload the
// flips chosen by "Preklopi po izbiri" are laid again over the shots the user has not flipped since,
// while the user's later flips (F9, the undo) stay as made, and "Ponastavi preklope" leaves nothing to
// lay again. Through the real windows as main() joins them: flips made before the change, on the shots
// as they were numbered then, give the same object as the same flips made after it on the shots as
// numbered now (a row inserted or deleted in the shot entry or the coordinate window, a correction
// kept). The object is compared whole (the project file's text, every computed end, the unsaved
// mark) with how the extended profile draws every shot, after the next write-back.
#include <QtTest>
#include <functional>
#include <vector>

#include "correction/ui/korekcija_program.h"

using namespace vl;
using namespace vl::testing;

namespace {

using Gestures = std::function<void(Program&)>;

// "Preklopi po izbiri" answered `answer`.
void Limits(Program& p, const char* answer) {
    p.ExtendedCommand(0, "mnuos", answer);
}
// "Izberi vizuro" `shot`, F9.
void Flip(Program& p, int shot) {
    p.ExtendedCommand(shot, "mnuprekla0");
}
// "L", then in another visit "Preklopi › Undo" (the object back to its flips before).
void LimitsThenUndo(Program& p) {
    Limits(p, "L");
    p.ExtendedCommand(0, "mnuundo");
}
// "L" and, in the same visit, "Ponastavi preklope" answered Yes (back to the flips the records hold).
void LimitsAndReset(Program& p) {
    p.prompter.inputs.push_back("L");
    p.prompter.answers.push_back(kAnswerYes);
    p.OpenExtendedOn(0);
    if (QTest::currentTestFailed()) return;
    p.extended->Item("mnuos")->trigger();
    p.extended->Item("mnukonf")->trigger();
    QVERIFY(UserActivates(p.main));
}

// F4: a row inserted above row 2, holding V1>X1 5/100/0, "Potrdi".
void ShotRowInserted(Program& p) {
    p.Use(Entry::kShots);
    p.RowKey(2, Qt::Key_Insert);
    p.TypeShot(2, entry::kFrom, QStringLiteral("V1"));
    p.TypeShot(2, entry::kTo, QStringLiteral("X1"));
    p.TypeShot(2, entry::kLength, QStringLiteral("5"));
    p.TypeShot(2, entry::kAzimuth, QStringLiteral("100"));
    p.TypeShot(2, entry::kInclination, QStringLiteral("0"));
    p.Commit();
}
// F4: row `row` deleted, "Potrdi".
void ShotRowDeleted(Program& p, int row) {
    p.Use(Entry::kShots);
    p.RowKey(row, Qt::Key_Delete);
    p.Commit();
}

// F4: shot 1's length retyped, "Potrdi".
void ShotOneLength(Program& p) {
    p.ShotCell(1, entry::kLength, QStringLiteral("9"));
    p.Commit();
}
// F5: a row V1-V2 inserted above row 2, "Potrdi".
void ConnectionInserted(Program& p) {
    p.InsertConnection(2, "V1", "V2");
    p.Commit();
}
// "Popravi smeri vizur" 10 in the correction window, OK.
void CorrectionKept(Program& p) {
    p.Correct(true);
    p.Accept();
}

// "Preklopi po izbiri" answered `limits`, then F9 on each of `shots` in turn, each in a visit of its own.
Gestures LimitsThenFlips(const char* limits, std::vector<int> shots) {
    return [limits, shots](Program& p) {
        Limits(p, limits);
        for (int shot : shots) Flip(p, shot);
    };
}

struct Case {
    const char* name;
    Gestures flips;      // in the extended profile, before the change
    Gestures change;     // made elsewhere while the extended profile stays open
    Gestures flipsAfter; // the same flips made after the change, on the shots as numbered then
};

const Case kCases[] = {
    {"L, F9 on shot 4; F4 shot 1's length", LimitsThenFlips("L", {4}), ShotOneLength,
     LimitsThenFlips("L", {4})},
    {"90/270, F9 on shots 4 and 10; F4 shot 1's length", LimitsThenFlips("90/270", {4, 10}), ShotOneLength,
     LimitsThenFlips("90/270", {4, 10})},
    {"L; undo; F4 shot 1's length", LimitsThenUndo, ShotOneLength, LimitsThenUndo},
    {"L and reset; F4 shot 1's length", LimitsAndReset, ShotOneLength, LimitsAndReset},
    {"L, F9 on shot 4; F4 a row inserted above it", LimitsThenFlips("L", {4}), ShotRowInserted,
     LimitsThenFlips("L", {5})},
    {"L, F9 on shot 9; F4 row 8 deleted", LimitsThenFlips("L", {9}), [](Program& p) { ShotRowDeleted(p, 8); },
     LimitsThenFlips("L", {8})},
    {"L, F9 on shot 4; F5 a row inserted above row 2", LimitsThenFlips("L", {4}), ConnectionInserted,
     LimitsThenFlips("L", {5})},
    {"L, F9 on shot 4; a correction kept", LimitsThenFlips("L", {4}), CorrectionKept,
     LimitsThenFlips("L", {4})},
};

// The next write-back (F9 twice on shot 1 marks the flips changed and changes none; the main window
// then leaves the extended profile), then the object as its file holds it and how the extended
// profile draws it.
QStringList Result(Program& p) {
    p.OpenExtendedOn(1);
    if (QTest::currentTestFailed()) return {};
    p.extended->Item("mnuprekla0")->trigger();
    p.extended->Item("mnuprekla0")->trigger();
    const QList<double> drawn = p.Drawn();
    QStringList r = Whole(p.object());
    for (double flip : drawn) r << QString::number(flip);
    return r;
}

} // namespace

class IprofilReloadTest : public QObject {
    Q_OBJECT
  private slots:
    void flipsMadeBeforeAChangeStayAsMade_data();
    void flipsMadeBeforeAChangeStayAsMade();
};

void IprofilReloadTest::flipsMadeBeforeAChangeStayAsMade_data() {
    QTest::addColumn<int>("which");
    for (std::size_t i = 0; i < std::size(kCases); ++i) QTest::newRow(kCases[i].name) << int(i);
}

void IprofilReloadTest::flipsMadeBeforeAChangeStayAsMade() {
    QFETCH(int, which);
    const Case& c = kCases[which];

    QStringList after;
    {
        Program p{Entry::kShots, Survey::kSample};
        c.change(p);
        c.flipsAfter(p);
        if (QTest::currentTestFailed()) return;
        after = Result(p);
    }
    Program p{Entry::kShots, Survey::kSample};
    c.flips(p);
    c.change(p);
    if (QTest::currentTestFailed()) return;
    QVERIFY(p.extended && p.extended->isVisible());
    QCOMPARE(Result(p), after);
}

QTEST_MAIN(IprofilReloadTest)
#include "iprofil_reload_test.moc"
