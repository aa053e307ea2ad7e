// The extended profile left open across a change of the survey made elsewhere: at its reload the
// flips chosen by "Preklopi po izbiri" are laid again over the shots the user has not flipped since,
// while the user's later flips (F9, the undo) stay as made, and "Ponastavi preklope" leaves nothing to
// lay again. Through the real windows as main() joins them: flips made before the change, on the shots
// as they were numbered then, give the same object as the same flips made after it on the shots as
// numbered now (a row inserted or deleted in the shot entry or the coordinate window, a correction
// kept). The object is compared whole (the project file's text, every computed end, the unsaved
// mark) with how the extended profile draws every shot, after the next write-back.
//
// The limits decide only the objects they were given for, as those objects were loaded: an object
// saved, closed and opened again while the extended profile stays open, or one left unchecked when the
// limits were given, keeps the flips its file holds, as the same object opened in a program where no
// limits were ever given.
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/files/file_io.h"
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

// ---- the line of shots loaded first, the sample after it ----

// The sample's row in the object list.
constexpr int kSampleRow = 2;

std::string SamplePath(Program& p) { return p.dir.filePath(QStringLiteral("sample.kvx")).toStdString(); }

// "Shrani" (Ctrl+S) on the sample, "Zapri objekt", "Odpri" its file again: a new loading of the same
// file in the sample's row, while the extended profile stays open.
void SavedClosedOpenedAgain(Program& p) {
    QVERIFY(UserActivates(p.main));
    QCOMPARE(p.ws.store.currentobject, kSampleRow);
    p.main->Item("objsave")->trigger();
    QVERIFY(!p.ws.store.object(kSampleRow).unsaved());
    p.main->Item("objclose")->trigger();
    QCOMPARE(p.ws.store.objectcount(), 1);
    OpenObjectFile(p, SamplePath(p));
    QCOMPARE(p.ws.store.objectcount(), kSampleRow);
    QCOMPARE(p.ws.store.currentobject, kSampleRow);
    QVERIFY(!p.ws.store.object(kSampleRow).unsaved());
}

// The sample's check box in the main window clicked.
void SampleCheckClicked(Program& p) {
    QVERIFY(UserActivates(p.main));
    const bool was = p.ws.store.object(kSampleRow).drawobject;
    p.main->Check[kSampleRow]->click();
    QCOMPARE(p.ws.store.object(kSampleRow).drawobject, !was);
}

// "Korekcija" on the sample, "Popravi smeri vizur" 10; F3 F9 on shot 4; "Undo" in the correction
// window (the flip made again on the sample as it was).
void CorrectionFlipUndone(Program& p) {
    const std::string before = ProjectText(p.ws.store.object(kSampleRow));
    p.OpenCorrection();
    if (QTest::currentTestFailed()) return;
    p.CorrectWhole(1, "10");
    QCOMPARE(QString::fromStdString(p.ws.correctionWindowTag), QStringLiteral("ok"));
    QVERIFY2(ProjectText(p.ws.store.object(kSampleRow)) != before, "the correction changed nothing");
    Flip(p, 4);
    p.Toolbar("tbundo");
}

struct LoadingCase {
    const char* name;
    Gestures before;  // made on the sample as first opened
    bool openedAgain; // then saved, closed and opened again
    Gestures after;   // made in both runs on the sample as opened last
};

const LoadingCase kLoadingCases[] = {
    {"L, F9 on shot 4; opened again", LimitsThenFlips("L", {4}), true, [](Program&) {}},
    {"90/270, F9 on shots 4 and 10; opened again", LimitsThenFlips("90/270", {4, 10}), true, [](Program&) {}},
    {"L; undo; opened again", LimitsThenUndo, true, [](Program&) {}},
    {"L, F9 on shot 4; opened again; F4 shot 1's length", LimitsThenFlips("L", {4}), true, ShotOneLength},
    {"L, F9 on shot 4; opened again; a correction, F9 on shot 4, undone", LimitsThenFlips("L", {4}), true,
     CorrectionFlipUndone},
    {"sample unchecked, L, sample checked; F4 shot 1's length",
     [](Program& p) {
         SampleCheckClicked(p);
         Limits(p, "L");
         SampleCheckClicked(p);
     },
     false, ShotOneLength},
};

// The next write-back (F9 twice on shot 1 of the sample), then the sample as its file would hold it
// and how the extended profile draws it.
QStringList SampleResult(Program& p) {
    p.OpenExtendedOn(1);
    if (QTest::currentTestFailed()) return {};
    if (p.extended->model.obizbor != kSampleRow) {
        QTest::qFail("F3 has not selected the sample", __FILE__, __LINE__);
        return {};
    }
    p.extended->Item("mnuprekla0")->trigger();
    p.extended->Item("mnuprekla0")->trigger();
    if (!UserActivates(p.main)) return {};
    QStringList r = Whole(p.ws.store.object(kSampleRow));
    // F3 again: how it draws every shot.
    p.main->Item("mnuiprofil")->trigger();
    auto* w = qobject_cast<Iprofil*>(p.main->Window("iprofil"));
    if (!w || !UserActivates(w)) return {};
    const auto& flips = w->model.object(kSampleRow).preklop;
    for (std::size_t k = 1; k < flips.size(); ++k) r << QString::number(flips[k]);
    UserActivates(p.main);
    return r;
}

} // namespace

class IprofilReloadTest : public QObject {
    Q_OBJECT
  private slots:
    void flipsMadeBeforeAChangeStayAsMade_data();
    void flipsMadeBeforeAChangeStayAsMade();
    void limitsDecideOnlyTheLoadingsTheyWereGivenFor_data();
    void limitsDecideOnlyTheLoadingsTheyWereGivenFor();
    void flipsTheLimitsDecideAtAReloadAreSaved_data();
    void flipsTheLimitsDecideAtAReloadAreSaved();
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

void IprofilReloadTest::limitsDecideOnlyTheLoadingsTheyWereGivenFor_data() {
    QTest::addColumn<int>("which");
    for (std::size_t i = 0; i < std::size(kLoadingCases); ++i) QTest::newRow(kLoadingCases[i].name) << int(i);
}

// The line of shots, then the sample; the gestures before, with F3 left open; the sample saved, closed
// and opened again where the case says so; the gestures after. The sample then is the one its file
// gives in a program where the line and that file are opened and only the gestures after are made.
void IprofilReloadTest::limitsDecideOnlyTheLoadingsTheyWereGivenFor() {
    QFETCH(int, which);
    const LoadingCase& c = kLoadingCases[which];

    QStringList made;
    std::string file;
    {
        Program p{Entry::kShots, Survey::kLine};
        p.OpenSample();
        QCOMPARE(p.ws.store.currentobject, kSampleRow);
        c.before(p);
        if (QTest::currentTestFailed()) return;
        if (c.openedAgain) SavedClosedOpenedAgain(p);
        if (QTest::currentTestFailed()) return;
        QVERIFY(p.extended && p.extended->isVisible());
        c.after(p);
        if (QTest::currentTestFailed()) return;
        made = SampleResult(p);
        if (QTest::currentTestFailed()) return;
        file = files::ReadWholeFile(SamplePath(p)).value_or("");
    }
    QVERIFY(!file.empty());

    Program p{Entry::kShots, Survey::kLine};
    {
        std::ofstream out(SamplePath(p), std::ios::binary);
        out << file;
    }
    OpenObjectFile(p, SamplePath(p));
    QCOMPARE(p.ws.store.currentobject, kSampleRow);
    c.after(p);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(made, SampleResult(p));
}

void IprofilReloadTest::flipsTheLimitsDecideAtAReloadAreSaved_data() {
    QTest::addColumn<int>("shot");
    QTest::addColumn<QString>("azimuth");
    QTest::newRow("shot 4 (40) turned into the limits") << 4 << QStringLiteral("200");
    QTest::newRow("shot 3 (95) turned out of them") << 3 << QStringLiteral("20");
}

// "Preklopi po izbiri" 90/270; F4 a shot's azimuth retyped, "Potrdi"; F3 (the reload, where the limits
// decide the shot anew) and back to the main window, no flip of the user's; Ctrl+S. The file then
// draws in a program opened afresh on it as the session drew it.
void IprofilReloadTest::flipsTheLimitsDecideAtAReloadAreSaved() {
    QFETCH(int, shot);
    QFETCH(QString, azimuth);
    Program p{Entry::kShots, Survey::kSample};
    Limits(p, "90/270");
    p.ShotCell(shot, entry::kAzimuth, azimuth);
    p.Commit();
    p.CloseEntry();
    if (QTest::currentTestFailed()) return;
    const QList<double> drawn = p.Drawn();
    QVERIFY(!drawn.isEmpty());
    QVERIFY(UserActivates(p.main));
    p.main->Item("objsave")->trigger();
    QVERIFY(!p.object().unsaved());
    const std::string file = files::ReadWholeFile(p.object().objectpath).value_or("");
    QVERIFY(!file.empty());
    Program fresh(file, "sample");
    QCOMPARE(fresh.Drawn(), drawn);
    QCOMPARE(fresh.DrawnAfresh(), drawn);
}

QTEST_MAIN(IprofilReloadTest)
#include "iprofil_reload_test.moc"
