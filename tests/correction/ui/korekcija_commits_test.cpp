// The correction window's undo, redo and discarding take back the corrections only. While the
// correction window is open with a correction applied, the user commits their own edit from the shot
// entry (F4) or the coordinate window (F5): a length typed, a point's north typed, rows inserted or
// removed. Undo, undo and redo, and closing the correction window with "Ne" keep that edit and take
// back the correction, whatever the edit did to the order and number of the shots. The program runs
// as main() joins its windows, and each result is compared whole (the object as the project file
// stores it, the computed coordinates and the unsaved mark) with what the user's own input gives:
// the same edit committed in a program where no correction was made, or, after a redo, the object as
// it stood right after the user's commit.
#include <QAction>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/workspace.h"
#include "correction/ui/dis.h"
#include "correction/ui/korekcija.h"
#include "correction_program.h"
#include "entry/coord_fields.h"
#include "entry/shot_fields.h"
#include "entry/ui/vnos.h"
#include "entry/ui/vnostock.h"
#include "platform/prompter.h"
#include "support/grid_clicks.h"
#include "support/object_snapshot.h"
#include "support/program_windows.h"
#include "support/window_system.h"
#include "views/extended/ui/iprofil.h"
#include "views/plan/ui/tloris.h"

#include "korekcija_program.h"

using namespace vl;
using namespace vl::testing;

// What changes the object while the coordinate window is open.
enum class Change {
    kCorrection, // "Popravi smeri vizur" 10
    kUndo,       // the same, then the correction window's Undo
    kRedo,       // the same, Undo and Redo
    kDiscard,    // the same, then the correction window closed, "Ne"
    kPlanMove,   // a misclosure move made in the plan (Space on a shot)
};

class KorekcijaCommitsTest : public QObject {
    Q_OBJECT
  private slots:
    void theUsersCommitOutlivesUndoRedoAndDiscard_data();
    void theUsersCommitOutlivesUndoRedoAndDiscard();
    void aCoordinateTypedWhileTheObjectChangesLandsWhereTyped_data();
    void aCoordinateTypedWhileTheObjectChangesLandsWhereTyped();
    void aChoiceLeftOpenIsMadeOnTheObjectAsItNowStands_data();
    void aChoiceLeftOpenIsMadeOnTheObjectAsItNowStands();
    void aChoiceWhosePlaceCameApartIsTheSameCommandOnTheObjectNow_data();
    void aChoiceWhosePlaceCameApartIsTheSameCommandOnTheObjectNow();
    void theCoordinatesNotTypedAfterAChoiceStayTheChoices_data();
    void theCoordinatesNotTypedAfterAChoiceStayTheChoices();
    void aMisclosureMoveInThePlanOutlivesOnlyItsOwnEntry_data();
    void aMisclosureMoveInThePlanOutlivesOnlyItsOwnEntry();
    void aFlipOutlivesTheCorrectionButNotTheDirectionsItGave_data();
    void aFlipOutlivesTheCorrectionButNotTheDirectionsItGave();
};

namespace {

void MakeChange(Program& p, Change change) {
    if (change == Change::kPlanMove) {
        if (p.survey == Survey::kSample)
            p.PlanMoveOn("V3", "V4");
        else
            p.PlanMoveOn("D", "B");
        return;
    }
    p.Correct(true);
    if (QTest::currentTestFailed()) return;
    switch (change) {
    case Change::kUndo:
        return p.Toolbar("tbundo");
    case Change::kRedo:
        p.Toolbar("tbundo");
        return p.Toolbar("tbredo");
    case Change::kDiscard:
        return p.Discard();
    default:
        return;
    }
}

} // namespace

// The coordinate window is open while the object changes elsewhere: a correction, its undo or redo,
// its discarding, a misclosure move in the plan. The point's north typed there, before the change or
// after it, lands where the user typed it, and every other value is the object's as it now stands:
// the commit, and the points grid before it, are those of the same typing into a coordinate window
// opened after the change.
void KorekcijaCommitsTest::aCoordinateTypedWhileTheObjectChangesLandsWhereTyped_data() {
    QTest::addColumn<int>("survey");
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("typedBefore");
    const struct {
        const char* name;
        Change change;
    } changes[] = {{"correction", Change::kCorrection},
                   {"undo", Change::kUndo},
                   {"redo", Change::kRedo},
                   {"Ne", Change::kDiscard},
                   {"plan move", Change::kPlanMove}};
    for (Survey survey : {Survey::kSample, Survey::kLoop})
        for (const auto& c : changes)
            for (bool before : {false, true})
                QTest::newRow(QStringLiteral("%1, %2, typed %3")
                                  .arg(survey == Survey::kSample ? "sample" : "loop", c.name,
                                       before ? "before" : "after")
                                  .toLatin1())
                    << int(survey) << int(c.change) << before;
}

void KorekcijaCommitsTest::aCoordinateTypedWhileTheObjectChangesLandsWhereTyped() {
    QFETCH(int, survey);
    QFETCH(int, change);
    QFETCH(bool, typedBefore);
    const char* point = TypedPointOf(Survey(survey));

    // The user's own input: the change, then a coordinate window opened on what it left.
    QStringList fresh, freshPoints;
    {
        Program p{Entry::kCoordinates, Survey(survey)};
        MakeChange(p, Change(change));
        if (QTest::currentTestFailed()) return;
        p.OpenEntry();
        p.TypeNorthAndLeave(point, QStringLiteral("12.5"));
        freshPoints = p.Points();
        p.Commit();
        fresh = Whole(p.object());
    }

    Program p{Entry::kCoordinates, Survey(survey)};
    p.OpenEntry();
    const QStringList loaded = p.Points();
    if (typedBefore) p.TypeNorthAndLeave(point, QStringLiteral("12.5"));
    MakeChange(p, Change(change));
    if (QTest::currentTestFailed()) return;
    // Entered again, the window shows where the object has its points now.
    QVERIFY(UserActivates(p.window));
    if (!typedBefore) {
        if (Change(change) != Change::kUndo && Change(change) != Change::kDiscard)
            QVERIFY2(p.Points() != loaded, "the change moved no point");
        p.TypeNorthAndLeave(point, QStringLiteral("12.5"));
    }
    QCOMPARE(p.Points(), freshPoints);
    p.Commit();
    QCOMPARE(Whole(p.object()), fresh);
}

// What the user does in the coordinate window and leaves uncommitted while the object changes.
enum class Choice {
    kVariant,      // V4: "Izberi varianto 1"
    kMean,         // V4: "Povpreči variante"
    kWeightedMean, // V4: "Utežno povpreči variante"
    kRetypedRow,   // row 12 (D3-D4) retyped as D4-N1: D4 carried into it, N1 a new point
};

void MakeChoice(Program& p, Choice choice) {
    switch (choice) {
    case Choice::kVariant:
        return p.ChooseVariant("V4", 1);
    case Choice::kMean:
        return p.ChooseVariant("V4", 0);
    case Choice::kWeightedMean:
        return p.ChooseVariant("V4", -1);
    case Choice::kRetypedRow:
        p.ConnectionCell(12, entry::kCFrom, QStringLiteral("D4"));
        return p.ConnectionCell(12, entry::kCTo, QStringLiteral("N1"));
    }
}

// The coordinate window holds a variant choice, a mean or a row whose retyped name carries a point,
// not committed, while the object changes: "Popravi smeri vizur" 10, or that correction made first
// and the choice then taken back by the correction window's Undo or "Ne". The window holds the
// choice as the choice (which place of the point) and a carried point as the point: entered again,
// and committed, it equals the same choice made in a coordinate window opened after the change (the
// points grid and every connection's ends before "Potrdi", the whole object and the grids after it).
void KorekcijaCommitsTest::aChoiceLeftOpenIsMadeOnTheObjectAsItNowStands_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("change");
    const struct {
        const char* name;
        Choice choice;
    } choices[] = {{"variant 1", Choice::kVariant},
                   {"mean", Choice::kMean},
                   {"weighted mean", Choice::kWeightedMean},
                   {"row retyped", Choice::kRetypedRow}};
    // kCorrection: the choice made before it; kUndo, kDiscard: made after the correction, before these.
    const struct {
        const char* name;
        Change change;
    } changes[] = {{"correction", Change::kCorrection}, {"undo", Change::kUndo}, {"Ne", Change::kDiscard}};
    for (const auto& c : choices)
        for (const auto& ch : changes)
            QTest::newRow(QStringLiteral("%1, %2").arg(c.name, ch.name).toLatin1())
                << int(c.choice) << int(ch.change);
}

void KorekcijaCommitsTest::aChoiceLeftOpenIsMadeOnTheObjectAsItNowStands() {
    QFETCH(int, choice);
    QFETCH(int, change);

    QStringList fresh, freshPoints;
    {
        Program p{Entry::kCoordinates, Survey::kSample};
        MakeChange(p, Change(change));
        if (QTest::currentTestFailed()) return;
        p.OpenEntry();
        MakeChoice(p, Choice(choice));
        freshPoints = p.Points();
        p.Commit();
        fresh = Whole(p.object()) + p.Points();
    }

    Program p{Entry::kCoordinates, Survey::kSample};
    p.OpenEntry();
    if (Change(change) == Change::kCorrection) MakeChoice(p, Choice(choice));
    p.Correct(true);
    if (QTest::currentTestFailed()) return;
    if (Change(change) != Change::kCorrection) {
        MakeChoice(p, Choice(choice));
        if (Change(change) == Change::kUndo)
            p.Toolbar("tbundo");
        else
            p.Discard();
    }
    QVERIFY(UserActivates(p.window));
    QCOMPARE(p.Points(), freshPoints);
    p.Commit();
    QCOMPARE(Whole(p.object()) + p.Points(), fresh);
}

// The number of places (variants) the coordinate window lists for `point`.
int PlacesOf(Program& p, const char* point) {
    return static_cast<int>(entry::ListVariants(p.coordinates()->connections, point).size());
}

// A correction that brings the sample's V4 together: the loop misses V4, which has two places; "Zapri
// odprto zanko" on the loop "Najdi (naslednjo) zanko" selects closes it, and "Prestavi nesklenjenost"
// moves V4's misclosure on to V5.
enum class Joining { kCloseLoop, kMisclosureOnToV5 };

void JoinV4(Program& p, Joining joining) {
    p.OpenCorrection();
    if (QTest::currentTestFailed()) return;
    if (joining == Joining::kCloseLoop) {
        p.CorrectionItem("mnumagiczanka");
        p.CorrectionItem("mnudef1");
    } else {
        p.MoveMisclosure(1, QStringLiteral("V5"), false);
    }
}

// With V4 brought together by a correction, F5 lists it at one place and the user chooses that place
// ("Izberi varianto 1"), and commits it ("Potrdi") or holds it; the correction is then taken back
// (Undo, or the correction window closed, "Ne"), and a held choice committed. The place the choice was
// made of has come apart again. The choice is made again on the whole point, as the same command chooses
// on the object as it now stands: the object, and the grids after the commit, are those of variant 1
// chosen in a coordinate window opened on the sample as it is without the correction. (Made again on
// one end of the point, the others kept, V4 would be left at two places, its shots half rewritten and
// its misclosure still in the measures.)
void KorekcijaCommitsTest::aChoiceWhosePlaceCameApartIsTheSameCommandOnTheObjectNow_data() {
    QTest::addColumn<int>("joining");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<int>("ending");
    const struct {
        const char* name;
        Joining joining;
        Ending ending;
    } cases[] = {{"loop closed, undo", Joining::kCloseLoop, Ending::kUndo},
                 {"loop closed, Ne", Joining::kCloseLoop, Ending::kDiscard},
                 {"misclosure on to V5, Ne", Joining::kMisclosureOnToV5, Ending::kDiscard}};
    for (const auto& c : cases)
        for (bool committed : {true, false})
            QTest::newRow(
                QStringLiteral("%1, %2").arg(c.name, committed ? "committed before" : "held").toLatin1())
                << int(c.joining) << committed << int(c.ending);
}

void KorekcijaCommitsTest::aChoiceWhosePlaceCameApartIsTheSameCommandOnTheObjectNow() {
    QFETCH(int, joining);
    QFETCH(bool, committed);
    QFETCH(int, ending);

    QStringList fresh;
    {
        Program p{Entry::kCoordinates, Survey::kSample};
        p.OpenEntry();
        QCOMPARE(PlacesOf(p, "V4"), 2);
        p.ChooseVariant("V4", 1);
        p.Commit();
        fresh = Whole(p.object()) + p.Points();
    }

    Program p{Entry::kCoordinates, Survey::kSample};
    JoinV4(p, Joining(joining));
    if (QTest::currentTestFailed()) return;
    p.OpenEntry();
    QCOMPARE(PlacesOf(p, "V4"), 1);
    p.ChooseVariant("V4", 1);
    if (committed) p.Commit();
    if (Ending(ending) == Ending::kUndo)
        p.Toolbar("tbundo");
    else
        p.Discard();
    QVERIFY(UserActivates(p.window));
    if (!committed) p.Commit();
    QCOMPARE(Whole(p.object()) + p.Points(), fresh);
}

// How the object changes after the user's choice and typing in F5.
enum class Later {
    kStretch,       // "Vertikalni razteg objekta" 1.5, F5 held
    kTurn,          // "Popravi smeri vizur" 10, F5 held
    kStretchUndone, // "Vertikalni razteg objekta" 1.5 first; the choice and the typing then committed,
                    // and the correction taken back (Undo)
};

// F5: V4's variant 1, "Povpreči variante" or "Utežno povpreči variante", then V4's north typed and left;
// the object then changes elsewhere, and the user commits ("Potrdi"). V4's coordinates that were not
// typed are still the choice's, made on the object as it now stands (the listed, rounded values of the
// variant, or the mean), the north the one typed: the object and the grids are those of the same
// choice and the same typing in a coordinate window opened after the change.
void KorekcijaCommitsTest::theCoordinatesNotTypedAfterAChoiceStayTheChoices_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("later");
    const struct {
        const char* name;
        Choice choice;
    } choices[] = {
        {"variant 1", Choice::kVariant}, {"mean", Choice::kMean}, {"weighted mean", Choice::kWeightedMean}};
    const struct {
        const char* name;
        Later later;
    } changes[] = {
        {"stretch", Later::kStretch}, {"turn", Later::kTurn}, {"stretch undone", Later::kStretchUndone}};
    for (const auto& c : choices)
        for (const auto& ch : changes)
            QTest::newRow(QStringLiteral("%1, %2").arg(c.name, ch.name).toLatin1())
                << int(c.choice) << int(ch.later);
}

void KorekcijaCommitsTest::theCoordinatesNotTypedAfterAChoiceStayTheChoices() {
    QFETCH(int, choice);
    QFETCH(int, later);
    const auto correct = [&](Program& p) {
        p.OpenCorrection();
        if (QTest::currentTestFailed()) return;
        if (Later(later) == Later::kTurn)
            p.CorrectWhole(1, "10");
        else
            p.CorrectWhole(3, "1.5");
        QCOMPARE(QString::fromStdString(p.ws.correctionWindowTag), QStringLiteral("ok"));
    };
    const auto chooseAndType = [&](Program& p) {
        MakeChoice(p, Choice(choice));
        p.PointCell("V4", 2, QStringLiteral("-7.5"));
    };

    QStringList fresh;
    {
        Program p{Entry::kCoordinates, Survey::kSample};
        if (Later(later) != Later::kStretchUndone) correct(p);
        if (QTest::currentTestFailed()) return;
        p.OpenEntry();
        chooseAndType(p);
        p.Commit();
        fresh = Whole(p.object()) + p.Points();
    }

    Program p{Entry::kCoordinates, Survey::kSample};
    if (Later(later) == Later::kStretchUndone) {
        correct(p);
        if (QTest::currentTestFailed()) return;
        chooseAndType(p);
        p.Commit();
        p.Toolbar("tbundo");
        QVERIFY(UserActivates(p.window));
    } else {
        chooseAndType(p);
        correct(p);
        if (QTest::currentTestFailed()) return;
        QVERIFY(UserActivates(p.window));
        p.Commit();
    }
    QCOMPARE(Whole(p.object()) + p.Points(), fresh);
}

void KorekcijaCommitsTest::theUsersCommitOutlivesUndoRedoAndDiscard_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("survey");
    QTest::addColumn<int>("ending");
    const Survey sample = Survey::kSample, loop = Survey::kLoop;
    const struct {
        const char* name;
        Entry entry;
        Edit edit;
        std::optional<Survey> survey; // the edit's own when not given
        Ending ending;
    } cases[] = {
        {"F4 length, undo", Entry::kShots, Edit::kValue, {}, Ending::kUndo},
        {"F4 length, undo, redo", Entry::kShots, Edit::kValue, {}, Ending::kUndoRedo},
        {"F4 length, Ne", Entry::kShots, Edit::kValue, {}, Ending::kDiscard},
        {"F4 length, undo, Ne", Entry::kShots, Edit::kValue, {}, Ending::kUndoDiscard},
        {"F4 length, no correction, closed", Entry::kShots, Edit::kValue, {}, Ending::kNoStep},
        {"F4 length typed after the correction, undo", Entry::kShots, Edit::kValueAfter, {}, Ending::kUndo},
        {"F4 row inserted and length, undo, redo", Entry::kShots, Edit::kRowInserted, {}, Ending::kUndoRedo},
        {"F4 row inserted and length, Ne", Entry::kShots, Edit::kRowInserted, {}, Ending::kDiscard},
        {"F4 row removed and length, undo, redo", Entry::kShots, Edit::kRowRemoved, {}, Ending::kUndoRedo},
        {"F4 row removed and length, Ne", Entry::kShots, Edit::kRowRemoved, {}, Ending::kDiscard},
        {"F5 north, undo", Entry::kCoordinates, Edit::kValue, sample, Ending::kUndo},
        {"F5 north, undo, redo", Entry::kCoordinates, Edit::kValue, sample, Ending::kUndoRedo},
        {"F5 north, Ne", Entry::kCoordinates, Edit::kValue, sample, Ending::kDiscard},
        {"F5 north, loop, undo, redo", Entry::kCoordinates, Edit::kValue, loop, Ending::kUndoRedo},
        {"F5 north, loop, Ne", Entry::kCoordinates, Edit::kValue, loop, Ending::kDiscard},
        {"F5 opened after, north, undo", Entry::kCoordinates, Edit::kValueAfter, sample, Ending::kUndo},
        {"F5 opened after, north, undo, redo", Entry::kCoordinates, Edit::kValueAfter, sample,
         Ending::kUndoRedo},
        {"F5 opened after, north, Ne", Entry::kCoordinates, Edit::kValueAfter, sample, Ending::kDiscard},
        {"F5 opened after, north, undo, Ne", Entry::kCoordinates, Edit::kValueAfter, sample,
         Ending::kUndoDiscard},
        {"F5 opened after, north, loop, undo", Entry::kCoordinates, Edit::kValueAfter, loop, Ending::kUndo},
        {"F5 opened after, north, loop, undo, redo", Entry::kCoordinates, Edit::kValueAfter, loop,
         Ending::kUndoRedo},
        {"F5 opened after, north, loop, Ne", Entry::kCoordinates, Edit::kValueAfter, loop, Ending::kDiscard},
    };
    for (const auto& c : cases)
        QTest::newRow(c.name) << int(c.entry) << int(c.edit)
                              << int(c.survey.value_or(SurveyOf(c.entry, c.edit))) << int(c.ending);
}

void KorekcijaCommitsTest::theUsersCommitOutlivesUndoRedoAndDiscard() {
    QFETCH(int, entry);
    QFETCH(int, edit);
    QFETCH(int, survey);
    QFETCH(int, ending);
    // The coordinate window of an edit made after the correction is opened then.
    const bool openedAfter = Entry(entry) == Entry::kCoordinates && Edit(edit) == Edit::kValueAfter;

    // The user's own input alone: the same edit committed where no correction was made.
    QStringList alone;
    {
        Program p{Entry(entry), Survey(survey)};
        p.OpenEntry();
        p.EditBefore(Edit(edit));
        p.EditAfter(Edit(edit));
        p.Commit();
        alone = Whole(p.object());
        QVERIFY(p.object().unsaved());
    }

    Program p{Entry(entry), Survey(survey)};
    if (!openedAfter) p.OpenEntry();
    p.EditBefore(Edit(edit));
    p.Correct(Ending(ending) != Ending::kNoStep);
    if (QTest::currentTestFailed()) return;
    const std::size_t said = p.prompter.shown.size();
    p.EditAfter(Edit(edit));
    p.Commit();
    const QStringList committed = Whole(p.object());
    if (Ending(ending) != Ending::kNoStep) QVERIFY2(committed != alone, "the correction did not reach the commit");

    switch (Ending(ending)) {
    case Ending::kUndo:
        p.Toolbar("tbundo");
        QCOMPARE(Whole(p.object()), alone);
        break;
    case Ending::kUndoRedo:
        p.Toolbar("tbundo");
        QCOMPARE(Whole(p.object()), alone);
        p.Toolbar("tbredo");
        QCOMPARE(Whole(p.object()), committed);
        break;
    case Ending::kDiscard:
        p.Discard();
        QCOMPARE(Whole(p.object()), alone);
        break;
    case Ending::kUndoDiscard:
        p.Toolbar("tbundo");
        p.Discard();
        QCOMPARE(Whole(p.object()), alone);
        break;
    case Ending::kNoStep:
        QCOMPARE(committed, alone);
        p.Discard();
        QCOMPARE(Whole(p.object()), alone);
        break;
    }
    // Nothing was refused: no message but the closing question.
    for (std::size_t i = said; i < p.prompter.shown.size(); ++i)
        QVERIFY2(p.prompter.shown[i].text == "Potrdim spremembe?", p.prompter.shown[i].text.c_str());
}

// The correction window moves the sample's misclosure at V4 on to V5 ("Prestavi nesklenjenost"), and the
// user then makes a misclosure move in the plan (Space on V3>V4). Undo and "Ne" take back the correction
// window's move and make the plan's move again on the object as it was: the object is the one the same
// Space in the plan gives where no correction was made.
void KorekcijaCommitsTest::aMisclosureMoveInThePlanOutlivesOnlyItsOwnEntry_data() {
    QTest::addColumn<int>("ending");
    QTest::newRow("undo") << int(Ending::kUndo);
    QTest::newRow("Ne") << int(Ending::kDiscard);
    QTest::newRow("undo, Ne") << int(Ending::kUndoDiscard);
}

void KorekcijaCommitsTest::aMisclosureMoveInThePlanOutlivesOnlyItsOwnEntry() {
    QFETCH(int, ending);
    // The plan's move entered by hand where no correction was made: the sample's project file with
    // the measures string the plan posted, less the correction window's entry, written into it.
    QStringList alone;
    {
        Program p{Entry::kCoordinates, Survey::kSample};
        p.PlanMoveOn("V3", "V4");
        if (QTest::currentTestFailed()) return;
        alone = Whole(p.object());
    }

    Program p{Entry::kCoordinates, Survey::kSample};
    p.Correct(true);
    if (QTest::currentTestFailed()) return;
    // "Prestavi nesklenjenost": V4's misclosure moves on to V5.
    QVERIFY(UserActivates(p.korekcija));
    p.korekcija->Item("mnuukrep")->trigger();
    auto* dis = qobject_cast<Dis*>(p.main->Window("dis"));
    QVERIFY(dis);
    QVERIFY(UserActivates(dis));
    QCOMPARE(dis->rows->item(0, 0)->text(), QStringLiteral("V4"));
    dis->rows->item(0, 1)->setText(QStringLiteral("V5"));
    QTest::mouseClick(dis->Command2, Qt::LeftButton);
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QString::fromStdString(p.object().ukrep), QStringLiteral("_V4\\+\\V5"));

    p.PlanMoveOn("V3", "V4");
    QCOMPARE(QString::fromStdString(p.object().ukrep), QStringLiteral("{V3×V4|V4×D1}_V4\\+\\V5"));
    if (Ending(ending) != Ending::kDiscard) p.Toolbar("tbundo");
    if (Ending(ending) != Ending::kUndo) p.Discard();
    QCOMPARE(Whole(p.object()), alone); // the plan's move is still to be saved
    QVERIFY(p.object().unsaved());
}

// The user flips shot 4 in the extended profile (F9) while a correction that turned every azimuth by
// 35 degrees is open; leaving the extended profile writes how every shot is drawn into the shots, most
// of them from their corrected azimuths. Undo and "Ne" keep the user's flip and take back what the
// corrected azimuths gave: the extended profile draws every shot, and the object stores it, as the
// same steps without the correction; after a redo, as with the correction.
void KorekcijaCommitsTest::aFlipOutlivesTheCorrectionButNotTheDirectionsItGave_data() {
    QTest::addColumn<int>("ending");
    QTest::newRow("undo") << int(Ending::kUndo);
    QTest::newRow("undo, redo") << int(Ending::kUndoRedo);
    QTest::newRow("Ne") << int(Ending::kDiscard);
    QTest::newRow("undo, Ne") << int(Ending::kUndoDiscard);
}

void KorekcijaCommitsTest::aFlipOutlivesTheCorrectionButNotTheDirectionsItGave() {
    QFETCH(int, ending);
    QStringList alone;
    QList<double> aloneDrawn;
    {
        Program p{Entry::kShots, Survey::kSample};
        p.FlipInTheExtendedProfile(4);
        aloneDrawn = p.Drawn();
        alone = Whole(p.object());
    }

    Program p{Entry::kShots, Survey::kSample};
    p.Correct(true, "35");
    if (QTest::currentTestFailed()) return;
    p.FlipInTheExtendedProfile(4);
    const QList<double> flipped = p.Drawn();
    const QStringList committed = Whole(p.object());
    QVERIFY2(flipped != aloneDrawn, "the correction turned no shot the other way");
    if (Ending(ending) != Ending::kDiscard) p.Toolbar("tbundo");
    if (Ending(ending) == Ending::kUndoRedo) {
        p.Toolbar("tbredo");
        QCOMPARE(p.Drawn(), flipped);
        QCOMPARE(Whole(p.object()), committed);
        return;
    }
    if (Ending(ending) != Ending::kUndo) p.Discard();
    QCOMPARE(p.Drawn(), aloneDrawn);
    QCOMPARE(Whole(p.object()), alone);
}

QTEST_MAIN(KorekcijaCommitsTest)
#include "korekcija_commits_test.moc"
