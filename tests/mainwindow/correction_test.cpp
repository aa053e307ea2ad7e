// Correction steps with undo and redo, and accepting or discarding the corrections: the backups
// restore exactly what they saved, and only into the object they were taken from.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/compute/measures.h"
#include "core/files/project_commands.h"
#include "core/files/project_format.h"
#include "correction/correction_window.h"
#include "fakes.h"
#include "mainwindow/input_replay.h"
#include "state/requests.h"

namespace vl::testing {
namespace {

using ::testing::ElementsAreArray;

std::vector<ShotGeometry> Geometry(const SurveyObject& o) {
    std::vector<ShotGeometry> g;
    for (int k = 1; k <= o.shotcount(); ++k) {
        const Shot& s = o.shot(k);
        g.push_back({s.endx1, s.endy1, s.endz1, s.endx2, s.endy2, s.endz2, s.shotlength, s.shotazimuth,
                     s.shotinclination});
    }
    return g;
}

// Three objects, two of them with the same shot count; the correction is opened on object 2.
struct CorrectionScene : Bench {
    CorrectionScene() {
        AddObject("AAAAA", 4);
        AddObject("BBBBB", 4);
        AddObject("CCCCC", 6);
        ws.store.currentobject = 2;
        dispatcher.objcorr_Click();
    }
    void Post(const std::string& word) {
        ws.correctionWindowTag = "+";
        ws.mail.korekcija.toolbar = word;
        Activate();
    }
    void Leave(const std::string& answer) {
        ws.correctionWindowTag = answer;
        Activate();
    }
    std::pair<int, int> Images() const {
        return {ws.mail.korekcija.tbundoImage, ws.mail.korekcija.tbredoImage};
    }
};

TEST(CorrectionSteps, OpeningTakesTheCorrBackupAndOffersNoUndo) {
    CorrectionScene s;
    EXPECT_EQ(s.ws.mail.backups.corr.vizure, "4");
    EXPECT_EQ(s.ws.mail.backups.corr.objectid, "BBBBB");
    EXPECT_EQ(s.ws.mail.backups.undo.vizure, "");
    EXPECT_EQ(s.ws.mail.backups.redo.vizure, "");
    EXPECT_EQ(s.Images(), std::make_pair(19, 20));
    EXPECT_EQ(s.ws.mail.korekcija.okvir, "BBBBB");
    EXPECT_EQ(s.ws.correctionTag, "nalozi");
    EXPECT_TRUE(s.ws.correctionOpen);
}

TEST(CorrectionSteps, UndoRedoUndoSwitchesExactlyBetweenTheTwoStates) {
    CorrectionScene s;
    const auto original = Geometry(s.ws.store.object(2));
    const auto otherA = Geometry(s.ws.store.object(1));
    s.ws.extendedProfileOpen = true;

    s.Post("zankaenakomerno");
    EXPECT_THAT(s.log, ElementsAreArray(Log{"apply:zankaenakomerno:2", "show:korekcija"}));
    EXPECT_EQ(s.Images(), std::make_pair(17, 20));
    EXPECT_EQ(s.ws.mail.korekcija.tbok, "+");
    EXPECT_EQ(s.ws.correctionWindowTag, "ok");
    EXPECT_EQ(s.ws.mail.korekcija.toolbar, "");
    EXPECT_EQ(s.ws.extendedProfileTag, "nalozi");
    EXPECT_EQ(s.ws.viewReload, "+++");
    const auto corrected = Geometry(s.ws.store.object(2));
    ASSERT_NE(corrected, original);

    s.Post("undo");
    EXPECT_THAT(s.log, ElementsAreArray(Log{"walls:2", "show:korekcija"}));
    EXPECT_EQ(Geometry(s.ws.store.object(2)), original);
    EXPECT_EQ(s.Images(), std::make_pair(19, 18));

    s.Post("redo");
    EXPECT_EQ(Geometry(s.ws.store.object(2)), corrected);
    EXPECT_EQ(s.Images(), std::make_pair(17, 20));

    s.Post("undo");
    EXPECT_EQ(Geometry(s.ws.store.object(2)), original);
    EXPECT_EQ(s.ws.correctionWindowTag, "ok");

    // Nothing else was touched, and no step marks the object unsaved.
    EXPECT_EQ(Geometry(s.ws.store.object(1)), otherA);
    EXPECT_FALSE(s.ws.store.object(2).unsaved());
    EXPECT_EQ(s.Messages(), 0);
}

// An Undo or a Redo that restores nothing is not shown as done: no Redo is offered after it.
TEST(CorrectionSteps, UndoBeforeAnyStepRestoresNothing) {
    CorrectionScene s;
    const auto original = Geometry(s.ws.store.object(2));
    s.Post("undo");
    EXPECT_THAT(s.log, ElementsAreArray(Log{"show:korekcija"}));
    EXPECT_EQ(Geometry(s.ws.store.object(2)), original);
    EXPECT_EQ(s.Images(), std::make_pair(kImageUndoOff, kImageRedoOff));
    EXPECT_EQ(s.ws.mail.backups.redo.vizure, "");
    s.Post("redo");
    EXPECT_EQ(s.Images(), std::make_pair(kImageUndoOff, kImageRedoOff));
    EXPECT_EQ(Geometry(s.ws.store.object(2)), original);
    EXPECT_EQ(s.Messages(), 0);
}

// The shots changed in a way no backup records: the Undo is refused with a word, offered no longer,
// and no Redo is offered.
TEST(CorrectionSteps, UndoAfterTheShotsChangedRestoresNothing) {
    CorrectionScene s;
    s.Post("objektsmeri");
    s.ws.store.object(2).SetShotCount(5);
    const auto edited = Geometry(s.ws.store.object(2));
    s.Post("undo");
    EXPECT_EQ(Geometry(s.ws.store.object(2)), edited);
    EXPECT_EQ(s.Images(), std::make_pair(kImageUndoOff, kImageRedoOff));
    EXPECT_FALSE(s.ws.mail.backups.redo.exists() && s.ws.mail.backups.redo.vizure != "");
    ASSERT_EQ(s.Messages(), 1);
    EXPECT_EQ(s.prompter.shown.back().text,
              "Popravka ni mogo" + s.ws.letters.letterch +
                  "e razveljaviti, ker je bil objekt medtem drugje spremenjen.");
}

// The window took over another object after a step: Undo and Redo act on the object the step's
// backups were taken from, never on the one the window holds now.
TEST(CorrectionSteps, BackupsNeverGoIntoAnotherObjectWithTheSameShotCount) {
    CorrectionScene s;
    const auto original = Geometry(s.ws.store.object(2));
    s.Post("poligonkoti");
    // The correction window has taken over object 1 (same shot count as the backup's object 2).
    s.ws.store.currentobject = 1;
    ASSERT_TRUE(TakeCurrentObject(s.ws));
    ASSERT_EQ(s.ws.mail.korekcija.okvir, "AAAAA");
    const auto a = Geometry(s.ws.store.object(1));
    const auto b = Geometry(s.ws.store.object(2));
    ASSERT_NE(b, original);
    s.Post("undo");
    EXPECT_EQ(Geometry(s.ws.store.object(1)), a);
    EXPECT_EQ(Geometry(s.ws.store.object(2)), original);
    EXPECT_EQ(s.Images(), std::make_pair(kImageUndoOff, kImageRedoOn));
    s.Post("redo");
    EXPECT_EQ(Geometry(s.ws.store.object(1)), a);
    EXPECT_EQ(Geometry(s.ws.store.object(2)), b);
    EXPECT_EQ(s.Images(), std::make_pair(kImageUndoOn, kImageRedoOff));
    EXPECT_EQ(s.ws.store.currentobject, 1);
    // Discarding with object 1 current restores object 2, which the backup came from.
    s.Leave("ok-");
    EXPECT_EQ(Geometry(s.ws.store.object(1)), a);
    EXPECT_EQ(Geometry(s.ws.store.object(2)), original);
    EXPECT_EQ(s.Messages(), 0);
}

TEST(CorrectionSteps, OperationOnTheObjectWithTheCodeEvenWhenAnotherIsCurrent) {
    CorrectionScene s;
    s.ws.store.currentobject = 3;
    s.Post("novakoordinata");
    EXPECT_THAT(s.log, ElementsAreArray(Log{"apply:novakoordinata:2", "show:korekcija"}));
    EXPECT_EQ(s.ws.store.currentobject, 2);
    EXPECT_EQ(s.ws.mail.backups.undo.objectid, "BBBBB");
}

TEST(CorrectionSteps, OperationForAClosedObjectIsDroppedWithOneMessage) {
    CorrectionScene s;
    s.ws.store.RemoveObject(2);
    const auto a = Geometry(s.ws.store.object(1));
    s.Post("zankadolzine");
    EXPECT_THAT(s.log, ElementsAreArray(Log{"show:korekcija"}));
    EXPECT_EQ(s.Messages(), 1);
    EXPECT_EQ(s.engine.applied, 0);
    EXPECT_EQ(s.ws.correctionWindowTag, "");
    EXPECT_EQ(Geometry(s.ws.store.object(1)), a);
    s.Activate();
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(s.Messages(), 1);
}

TEST(CorrectionSteps, MisclosureMoveKeepsTheBackups) {
    CorrectionScene s;
    const auto original = Geometry(s.ws.store.object(2));
    s.Post("zankakoti");
    const auto images = s.Images();
    s.ws.mail.dis.loaded = true;
    s.ws.mail.dis.groups = "{B1B2}";
    s.ws.mail.dis.rows = {{"B3", "B0", false}};
    s.Post("ukrep");
    EXPECT_THAT(s.log, ElementsAreArray(Log{"unload:dis", "compute:2", "show:korekcija"}));
    EXPECT_EQ(s.ws.store.object(2).ukrep, "{B1B2}_B3\\-\\B0");
    EXPECT_EQ(s.Images(), images);
    EXPECT_FALSE(s.ws.mail.dis.loaded);
    // Undo brings back the object as it was before the operation, its measures string included: the
    // restored coordinates were computed with that string.
    s.Post("undo");
    EXPECT_EQ(Geometry(s.ws.store.object(2)), original);
    EXPECT_EQ(s.ws.store.object(2).ukrep, "");
    s.Post("redo");
    EXPECT_EQ(s.ws.store.object(2).ukrep, "{B1B2}_B3\\-\\B0");
}

// A move made in the correction window after an Undo is a new step: Redo is offered no longer, and
// pressed all the same it takes nothing back.
TEST(CorrectionSteps, AMisclosureMoveAfterAnUndoEndsTheRedo) {
    CorrectionScene s;
    s.Post("zankakoti");
    s.Post("undo");
    const auto undone = Geometry(s.ws.store.object(2));
    EXPECT_EQ(s.Images(), std::make_pair(kImageUndoOff, kImageRedoOn));
    s.ws.mail.dis.loaded = true;
    s.ws.mail.dis.groups = "{B1B2}";
    s.ws.mail.dis.rows = {{"B3", "B0", false}};
    s.Post("ukrep");
    EXPECT_EQ(s.ws.store.object(2).ukrep, "{B1B2}_B3\\-\\B0");
    EXPECT_EQ(s.Images(), std::make_pair(kImageUndoOff, kImageRedoOff));
    s.Post("redo");
    EXPECT_EQ(s.ws.store.object(2).ukrep, "{B1B2}_B3\\-\\B0");
    EXPECT_EQ(Geometry(s.ws.store.object(2)), undone);
}

TEST(CorrectionSteps, ClearedGroupsConfirmedFromTheCorrectionWindow) {
    CorrectionScene s;
    s.ws.store.object(2).ukrep = "{B1B2}_B3\\+\\";
    s.ws.mail.dis.loaded = true;
    s.ws.mail.dis.groups = "{B1B2}";
    s.ws.mail.dis.rows = {{"B3", "", true}};
    s.ws.mail.mnudis = "odstranirocneukrepe";
    s.Post("ukrep");
    EXPECT_EQ(s.ws.store.object(2).ukrep, "_B3\\+\\");
    EXPECT_EQ(s.ws.mail.mnudis, "");
}

TEST(AcceptAndDiscard, DiscardAfterTwoStepsRestoresTheOpeningState) {
    CorrectionScene s;
    const auto original = Geometry(s.ws.store.object(2));
    const auto c = Geometry(s.ws.store.object(3));
    s.Post("zankaenakomerno");
    s.Post("poligondolzine");
    ASSERT_NE(Geometry(s.ws.store.object(2)), original);
    s.Leave("ok-");
    EXPECT_THAT(s.log, ElementsAreArray(Log{"walls:2", "unload:korekcija"}));
    EXPECT_EQ(Geometry(s.ws.store.object(2)), original);
    EXPECT_EQ(Geometry(s.ws.store.object(3)), c);
    EXPECT_FALSE(s.ws.store.object(2).unsaved());
    EXPECT_FALSE(s.ws.mail.backups.corr.exists());
    EXPECT_FALSE(s.ws.mail.backups.undo.exists());
    EXPECT_FALSE(s.ws.mail.backups.redo.exists());
    EXPECT_EQ(s.ws.correctionWindowTag, "");
    EXPECT_FALSE(s.ws.correctionOpen);
    EXPECT_EQ(s.ws.viewReload, "+++");
}

TEST(AcceptAndDiscard, DiscardWithoutStepsAndWithAChangedShotCount) {
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        CorrectionScene s;
        if (changed) s.ws.store.object(2).SetShotCount(5);
        const auto before = Geometry(s.ws.store.object(2));
        s.Leave("ok-");
        EXPECT_THAT(s.log,
                    ElementsAreArray(changed ? Log{"unload:korekcija"} : Log{"walls:2", "unload:korekcija"}));
        EXPECT_EQ(Geometry(s.ws.store.object(2)), before);
        EXPECT_FALSE(s.ws.mail.backups.corr.exists());
    }
}

// A manual move the user makes in the plan while the correction is open is the user's, not the
// correction's: undo and "ok-" take back the corrected texts and keep the measures string the plan
// posted, and the object, marked by the move, is computed from what it now holds.
TEST(AcceptAndDiscard, AManualMoveMadeInThePlanStays) {
    for (const char* ending : {"undo", "ok-"}) {
        SCOPED_TRACE(ending);
        CorrectionScene s;
        std::vector<std::string> original;
        for (const ShotGeometry& g : Geometry(s.ws.store.object(2)))
            original.push_back(g.shotlength + "|" + g.shotazimuth + "|" + g.shotinclination);
        s.Post("zankakoti");
        s.ws.mail.tloris.open = true;
        s.ws.mail.tloris.request = "rocniukrep";
        s.ws.mail.tloris.obizbor = 2;
        s.ws.mail.postedmeasures = "_B3\\+\\B0";
        s.Activate();
        ASSERT_EQ(s.ws.store.object(2).ukrep, "_B3\\+\\B0");
        EXPECT_TRUE(s.ws.store.object(2).unsaved());
        if (std::string(ending) == "undo")
            s.Post("undo");
        else
            s.Leave("ok-");
        EXPECT_EQ(s.log.front(), "compute:2");
        std::vector<std::string> restored;
        for (const ShotGeometry& g : Geometry(s.ws.store.object(2)))
            restored.push_back(g.shotlength + "|" + g.shotazimuth + "|" + g.shotinclination);
        EXPECT_EQ(restored, original);
        EXPECT_EQ(s.ws.store.object(2).ukrep, "_B3\\+\\B0");
        EXPECT_TRUE(s.ws.store.object(2).unsaved());
    }
}

TEST(AcceptAndDiscard, AcceptKeepsTheCorrectionsAndMarksTheObject) {
    for (int steps : {0, 1}) {
        SCOPED_TRACE(steps);
        CorrectionScene s;
        s.ws.extendedProfileOpen = true;
        if (steps) s.Post("objektrazteg");
        const auto corrected = Geometry(s.ws.store.object(2));
        s.Leave("ok+");
        EXPECT_THAT(s.log, ElementsAreArray(Log{"path:*C:/jame/BBBBB.kvx", "unload:korekcija"}));
        EXPECT_EQ(Geometry(s.ws.store.object(2)), corrected);
        EXPECT_TRUE(s.ws.store.object(2).unsaved());
        EXPECT_FALSE(s.ws.store.object(1).unsaved());
        EXPECT_FALSE(s.ws.mail.backups.corr.exists());
        EXPECT_FALSE(s.ws.mail.backups.undo.exists());
        EXPECT_FALSE(s.ws.mail.backups.redo.exists());
        EXPECT_EQ(s.ws.extendedProfileTag, "nalozi");
        EXPECT_EQ(s.ws.toolReload, "++++");
    }
}

// The correction window takes over the current object when it changes (CorrectionScene opened it on
// object 2): `object` is made current and the window's activation takes it.
void TakeOver(CorrectionScene& s, int object) {
    s.ws.store.currentobject = object;
    ASSERT_TRUE(TakeCurrentObject(s.ws));
}

// Object 2 corrected, then object 1 taken over and corrected, then object 3 taken over and left as
// it was: keeping marks the two corrected objects (and only them), discarding brings back both.
TEST(TakenOverObjects, KeptAndDiscardedLikeTheObjectTheWindowOpenedOn) {
    for (const char* answer : {"ok+", "ok-"}) {
        SCOPED_TRACE(answer);
        CorrectionScene s;
        const auto a = Geometry(s.ws.store.object(1)), b = Geometry(s.ws.store.object(2)),
                   c = Geometry(s.ws.store.object(3));
        const std::string ukrepA = s.ws.store.object(1).ukrep;
        s.Post("objektsmeri");
        TakeOver(s, 1);
        s.Post("objektsmeri");
        EXPECT_THAT(s.log, ElementsAreArray(Log{"apply:objektsmeri:1", "show:korekcija"}));
        s.ws.mail.dis = {true, "{AAAAA1}", {}};
        s.Post("ukrep"); // a misclosure move too
        ASSERT_NE(Geometry(s.ws.store.object(1)), a);
        ASSERT_NE(s.ws.store.object(1).ukrep, ukrepA);
        TakeOver(s, 3);
        const auto corrected1 = Geometry(s.ws.store.object(1)), corrected2 = Geometry(s.ws.store.object(2));

        s.Leave(answer);
        if (std::string(answer) == "ok+") {
            EXPECT_TRUE(s.ws.store.object(1).unsaved());
            EXPECT_TRUE(s.ws.store.object(2).unsaved());
            EXPECT_FALSE(s.ws.store.object(3).unsaved());
            EXPECT_EQ(Geometry(s.ws.store.object(1)), corrected1);
            EXPECT_EQ(Geometry(s.ws.store.object(2)), corrected2);
            // The path box shows the current object's path.
            EXPECT_THAT(s.log, ElementsAreArray(Log{"path:C:/jame/CCCCC.kvx", "unload:korekcija"}));
        } else {
            EXPECT_THAT(s.log, ElementsAreArray(Log{"walls:2", "walls:1", "walls:3", "unload:korekcija"}));
            EXPECT_EQ(Geometry(s.ws.store.object(1)), a);
            EXPECT_EQ(s.ws.store.object(1).ukrep, ukrepA);
            EXPECT_EQ(Geometry(s.ws.store.object(2)), b);
            EXPECT_EQ(Geometry(s.ws.store.object(3)), c);
            for (int i = 1; i <= 3; ++i) EXPECT_FALSE(s.ws.store.object(i).unsaved());
        }
        EXPECT_FALSE(s.ws.mail.backups.corr.exists());
    }
}

// Taken over, corrected, left and taken over again: the backup is the one taken the first time,
// before any correction of the object.
TEST(TakenOverObjects, TheFirstTakeoverBackupStays) {
    CorrectionScene s;
    const auto a = Geometry(s.ws.store.object(1));
    TakeOver(s, 1);
    s.Post("poligonkoti");
    TakeOver(s, 2);
    TakeOver(s, 1);
    s.Post("poligondolzine");
    s.Leave("ok-");
    EXPECT_EQ(Geometry(s.ws.store.object(1)), a);
}

// A taken-over object that is closed loses its backup when the window takes the next object: an
// object opened later under the same code is another object, restored to what it was when the window
// took it, never to the closed object's geometry.
TEST(TakenOverObjects, AClosedObjectsBackupIsDroppedAndNeverRestoredIntoAnother) {
    CorrectionScene s;
    TakeOver(s, 1);
    s.Post("objektrazteg");
    s.ws.store.RemoveObject(1); // BBBBB is now object 1, CCCCC object 2
    TakeOver(s, 2);
    // AAAAA opened again with 4 shots of other values.
    s.AddObject("AAAAA", 4);
    const auto reopened = Geometry(s.ws.store.object(3));
    const auto b = Geometry(s.ws.store.object(1));
    TakeOver(s, 3);
    s.Post("objektsmeri");
    ASSERT_NE(Geometry(s.ws.store.object(3)), reopened);
    s.Leave("ok-");
    EXPECT_EQ(Geometry(s.ws.store.object(3)), reopened);
    EXPECT_EQ(Geometry(s.ws.store.object(1)), b);
}

// "Zapri objekt" on an object the window corrected takes its backups and its undo and redo step with
// it, whether it is the object the window opened on or one it took over, and whether or not it was
// given a new code after the corrections: an object loaded later with the code it had last and the
// same shot count is neither undone, redone, restored nor marked.
TEST(TakenOverObjects, ClosingAnObjectTakesItsBackupsAndItsUndoStep) {
    // closed: 1 taken over, 2 the object the window opened on; renamed: given a new code before.
    const std::pair<bool, int> cases[] = {{false, 1}, {false, 2}, {true, 1}, {true, 2}};
    for (const auto& [renamed, closed] : cases)
        for (const char* answer : {"ok+", "ok-"}) {
            SCOPED_TRACE(std::string(renamed ? "renamed " : "") + std::to_string(closed) + answer);
            CorrectionScene s;
            if (closed == 1) TakeOver(s, 1);
            s.Post("objektrazteg");
            s.Post("objektsmeri");
            s.Post("undo"); // "undo" and "redo" both hold the closed object now
            ASSERT_EQ(s.Images(), std::make_pair(19, 18));
            if (renamed) AssignNewObjectId(s.ws, closed);
            const std::string code = s.ws.store.object(closed).objectid;
            s.ws.store.currentobject = closed;
            ASSERT_TRUE(ObjClose(s.ws));
            EXPECT_EQ(s.Images(), std::make_pair(19, 20));
            EXPECT_EQ(s.ws.mail.korekcija.okvir, "");
            EXPECT_EQ(s.ws.mail.backups.undo.ShotCountText(), "");
            EXPECT_EQ(s.ws.mail.backups.redo.ShotCountText(), "");

            const int reopened = s.AddObject(code, 4);
            ASSERT_EQ(reopened, 3);
            EXPECT_NE(s.ws.store.object(reopened).loadnumber, 0u);
            const auto asLoaded = Geometry(s.ws.store.object(reopened));
            TakeOver(s, reopened); // the window takes the object loaded later as any other
            EXPECT_EQ(s.ws.mail.korekcija.okvir, code);
            s.Post("redo");
            s.Post("undo");
            EXPECT_EQ(Geometry(s.ws.store.object(reopened)), asLoaded);
            s.Leave(answer);
            EXPECT_EQ(Geometry(s.ws.store.object(reopened)), asLoaded);
            EXPECT_FALSE(s.ws.store.object(reopened).unsaved());
            // The object the window opened on is marked by "Da" while it is loaded.
            if (closed == 1) EXPECT_EQ(s.ws.store.object(1).unsaved(), std::string(answer) == "ok+");
        }
}

// The object the window opened on (2) or one it took over (1) is corrected and then given a new code
// ("Shrani kot..." answered "Da" to changing the code): it is still the object the window holds, so
// the window does not take it over again, and its undo and redo steps and "Ne" bring its geometry back
// while "Da" marks it. An object opened later under its old code gets nothing.
TEST(TakenOverObjects, AnObjectGivenANewCodeKeepsItsBackupsAndItsSteps) {
    for (int corrected : {1, 2})
        for (bool steps : {false, true})
            for (const char* answer : {"ok+", "ok-"}) {
                SCOPED_TRACE(std::to_string(corrected) + (steps ? " undo and redo " : " ") + answer);
                CorrectionScene s;
                const auto before = Geometry(s.ws.store.object(corrected));
                if (corrected == 1) TakeOver(s, 1);
                s.Post("objektrazteg");
                const auto after = Geometry(s.ws.store.object(corrected));
                ASSERT_NE(after, before);
                const std::string oldCode = s.ws.store.object(corrected).objectid;
                AssignNewObjectId(s.ws, corrected);
                const std::string newCode = s.ws.store.object(corrected).objectid;
                ASSERT_NE(newCode, oldCode);
                const int namesake = s.AddObject(oldCode, 4);
                const auto namesakeAsLoaded = Geometry(s.ws.store.object(namesake));

                // The window's next activation finds the object it holds, under its new code.
                s.ws.store.currentobject = corrected;
                EXPECT_FALSE(TakeCurrentObject(s.ws));
                EXPECT_EQ(s.ws.mail.korekcija.okvir, newCode);
                if (steps) {
                    s.Post("undo");
                    EXPECT_EQ(Geometry(s.ws.store.object(corrected)), before);
                    EXPECT_EQ(s.Images(), std::make_pair(19, 18));
                    s.Post("redo");
                    EXPECT_EQ(Geometry(s.ws.store.object(corrected)), after);
                    EXPECT_EQ(s.Images(), std::make_pair(17, 20));
                }
                s.Post("objektsmeri"); // a step after the new code is served on the object
                EXPECT_THAT(s.log, ElementsAreArray(Log{"apply:objektsmeri:" + std::to_string(corrected),
                                                        "show:korekcija"}));
                const auto corrected2 = Geometry(s.ws.store.object(corrected));
                ASSERT_NE(corrected2, after);

                s.Leave(answer);
                if (std::string(answer) == "ok+") {
                    EXPECT_EQ(Geometry(s.ws.store.object(corrected)), corrected2);
                    EXPECT_TRUE(s.ws.store.object(corrected).unsaved());
                } else {
                    EXPECT_EQ(Geometry(s.ws.store.object(corrected)), before);
                    EXPECT_FALSE(s.ws.store.object(corrected).unsaved());
                }
                EXPECT_EQ(Geometry(s.ws.store.object(namesake)), namesakeAsLoaded);
                EXPECT_FALSE(s.ws.store.object(namesake).unsaved());
            }
}

// The load number tells two loadings under one code apart; it is the store's, never the file's.
TEST(GeometryBackup, BelongsToOneLoadingOfAnObject) {
    SurveyStore store;
    store.ResizeObjectArrays(store.shotcapacity(), 2, "Preserve");
    store.object(1).objectid = "QWERT";
    store.object(2).objectid = "ASDFG";
    store.object(1).SetShotCount(1);
    GeometryBackup b;
    WriteGeometryBackup(b, store.object(1));
    EXPECT_EQ(BackupObject(b, store), 1);
    store.RemoveObject(1);
    store.ResizeObjectArrays(store.shotcapacity(), 2, "Preserve");
    store.object(2).objectid = "QWERT";
    store.object(2).SetShotCount(1);
    EXPECT_NE(store.object(2).loadnumber, b.loadnumber);
    EXPECT_NE(store.object(2).loadnumber, store.object(1).loadnumber);
    EXPECT_EQ(BackupObject(b, store), 0);
    SurveyObject later = store.object(2);
    EXPECT_FALSE(RestoreGeometryBackup(b, later));
}

// A backup follows its loading whatever code the object is given: restored into it under the new
// code, never into an object opened later under the old one.
TEST(GeometryBackup, FollowsItsLoadingUnderANewCode) {
    SurveyStore store;
    store.ResizeObjectArrays(store.shotcapacity(), 1, "Preserve");
    store.object(1).objectid = "QWERT";
    store.object(1).SetShotCount(1);
    store.object(1).shot(1).shotazimuth = "90";
    GeometryBackup b;
    WriteGeometryBackup(b, store.object(1));
    store.object(1).shot(1).shotazimuth = "100";
    store.object(1).objectid = "ZXCVB";
    store.ResizeObjectArrays(store.shotcapacity(), 2, "Preserve");
    store.object(2).objectid = "QWERT";
    store.object(2).SetShotCount(1);
    store.object(2).shot(1).shotazimuth = "100";
    EXPECT_TRUE(BackupBelongsTo(b, store.object(1)));
    EXPECT_FALSE(BackupBelongsTo(b, store.object(2)));
    EXPECT_EQ(BackupObject(b, store), 1);
    EXPECT_FALSE(RestoreGeometryBackup(b, store.object(2)));
    EXPECT_EQ(store.object(2).shot(1).shotazimuth, "100");
    ASSERT_TRUE(RestoreGeometryBackup(b, store.object(1)));
    EXPECT_EQ(store.object(1).shot(1).shotazimuth, "90");
    EXPECT_EQ(store.object(1).objectid, "ZXCVB");
}

TEST(GeometryBackup, KeepsFullPrecisionAndTheLoading) {
    SurveyObject o;
    o.objectid = "QWERT";
    o.loadnumber = 7; // as the store gives it
    o.SetShotCount(1);
    o.shot(1).endx1 = 0.1 + 0.2;
    o.shot(1).endy2 = -123456.78901234567;
    o.shot(1).endz2 = 5e-324;
    o.shot(1).shotlength = " 1,5";
    GeometryBackup b;
    WriteGeometryBackup(b, o);
    SurveyObject copy = o;
    copy.shot(1).endx1 = 0;
    copy.shot(1).endz2 = 0;
    copy.shot(1).shotlength = "";
    copy.shot(1).up1 = "kept";
    ASSERT_TRUE(RestoreGeometryBackup(b, copy));
    EXPECT_EQ(copy.shot(1).endx1, 0.1 + 0.2);
    EXPECT_EQ(copy.shot(1).endz2, 5e-324);
    EXPECT_EQ(copy.shot(1).shotlength, " 1,5");
    EXPECT_EQ(copy.shot(1).up1, "kept");
    copy.loadnumber = 8; // another loading
    EXPECT_FALSE(RestoreGeometryBackup(b, copy));
    copy.loadnumber = 7;
    b.Empty();
    EXPECT_FALSE(RestoreGeometryBackup(b, copy));
    b.Delete();
    EXPECT_EQ(b.ShotCountText(), "0");
}

// The Redo brings the object back whole: a backup with its base and nothing to make again. Nothing
// computes the object after it, so what the computation had given (the height range, the ties, the
// fixed shot, whether it is drawn) comes back with the geometry, as the backup took it.
TEST(GeometryBackup, AnObjectBroughtBackWholeHasWhatItsComputationGave) {
    SurveyObject o;
    o.objectid = "QWERT";
    o.loadnumber = 7;
    o.SetShotCount(2);
    o.shot(1).endz2 = -12.5;
    o.shot(2).endz1 = -12.5;
    o.shot(2).endz2 = 3.25;
    o.glomin = -12.5;
    o.glomax = 3.25;
    o.fixshot = 2;
    o.drawobject = true;
    o.drawable = true;
    GeometryBackup b;
    WriteGeometryBackup(b, o);
    b.base = std::make_shared<const SurveyObject>(o);
    SurveyObject later = o;
    later.shot(2).endz2 = -40;
    later.glomin = -40;
    later.glomax = 0;
    later.fixshot = 1;
    later.drawobject = false;
    later.drawable = false;
    ASSERT_TRUE(RestoreGeometryBackup(b, later));
    EXPECT_EQ(files::WriteProjectText(later), files::WriteProjectText(o));
    EXPECT_EQ(later.shot(2).endz2, 3.25);
    EXPECT_EQ(std::tuple(later.glomin, later.glomax, later.fixshot, later.drawobject, later.drawable),
              std::tuple(o.glomin, o.glomax, o.fixshot, o.drawobject, o.drawable));
}

// A change the user makes outside the corrections is recorded into a backup shot by shot, as the
// change carried the shots over: restored, the backup takes back the corrections' values and keeps
// every value the user wrote, every shot the user added and none the user removed.
// A change of the user's recorded into a correction's backup is made again on the object the backup
// restores: the object is the one the change gives without the corrections, whatever the change did to
// the shots' order and number, and the changes are made in the order they were made. A backup taken
// after a change does not make it again.
struct UserChangeCase {
    const char* name;
    std::vector<std::function<void(SurveyObject&)>> changes; // the user's, one input each
};

// An input that makes its change again as it was made.
class ChangeInput final : public RecordedInput {
  public:
    explicit ChangeInput(std::function<void(SurveyObject&)> change) : change_(std::move(change)) {}
    bool Replay(InputReplay& replay, int object) const override {
        change_(replay.ws.store.object(object));
        return false;
    }

  private:
    std::function<void(SurveyObject&)> change_;
};

// Inserts a shot at `at` and moves the rest down, as an entry window's commit writes them.
void InsertShot(SurveyObject& o, int at, const std::string& from, const std::string& length) {
    Shot s;
    s.shotfrom = from, s.shotlength = length;
    o.shots.insert(o.shots.begin() + at, s);
}

// The object as its project file stores it, with every shot's computed ends.
std::string Whole(SurveyObject o) {
    std::string out = files::WriteProjectText(o);
    for (const ShotGeometry& g : Geometry(o))
        for (double v : {g.endx1, g.endy1, g.endz1, g.endx2, g.endy2, g.endz2}) out += " " + std::to_string(v);
    return out;
}

class UserChangeRecorded : public ::testing::TestWithParam<UserChangeCase> {};

TEST_P(UserChangeRecorded, IsMadeAgainOnTheRestoredObject) {
    const UserChangeCase& c = GetParam();
    Bench b;
    InputReplay replay(b.ws, b.routines);
    b.AddObject("AAAAA", 3);
    SurveyObject& o = b.ws.store.object(1);
    o.ukrep = "{P1}";
    o.objectname = "Jama";
    const SurveyObject original = o;
    CorrectionBackups& backups = b.ws.mail.backups;
    WriteGeometryBackup(backups.corr, o);
    // The corrections rewrite every measured text, the ends and the measures string.
    auto correct = [](SurveyObject& x) {
        for (int k = 1; k <= x.shotcount(); ++k) {
            Shot& s = x.shot(k);
            s.shotlength += "c", s.shotazimuth += "c", s.shotinclination += "c";
            s.endx2 += 1;
        }
        x.ukrep += "c";
    };
    correct(o);
    SurveyObject expected = original;
    for (std::size_t i = 0; i < c.changes.size(); ++i) {
        const PendingUserInput pending = BeforeUserInput(backups, o);
        ASSERT_TRUE(pending);
        c.changes[i](o);
        c.changes[i](expected);
        RecordUserInput(pending, o, std::make_shared<const ChangeInput>(c.changes[i]));
        // The undo backup of a correction made between the changes holds the first only.
        if (i == 0) {
            WriteGeometryBackup(backups.undo, o);
            correct(o);
        }
    }
    const SurveyObject live = o;
    ASSERT_TRUE(RestoreWithInputs(replay, backups.corr, 1));
    EXPECT_EQ(Whole(o), Whole(expected));
    // The undo backup: the first change made with the first correction, then the later changes.
    o = live;
    SurveyObject afterUndo = original;
    correct(afterUndo);
    c.changes[0](afterUndo);
    for (std::size_t i = 1; i < c.changes.size(); ++i) c.changes[i](afterUndo);
    ASSERT_TRUE(RestoreWithInputs(replay, backups.undo, 1));
    EXPECT_EQ(Whole(o), Whole(afterUndo));
}

INSTANTIATE_TEST_SUITE_P(
    GeometryBackup, UserChangeRecorded,
    ::testing::Values(
        UserChangeCase{"ALengthWritten", {[](SurveyObject& o) { o.shot(2).shotlength = "12.5"; }}},
        UserChangeCase{"TheMeasuresWritten", {[](SurveyObject& o) { o.ukrep = "{P2}"; }}},
        UserChangeCase{"AShotAdded", {[](SurveyObject& o) { InsertShot(o, 2, "N", "7"); }}},
        UserChangeCase{"AShotRemovedThenALengthWritten",
                       {[](SurveyObject& o) { o.shots.erase(o.shots.begin() + 2); },
                        [](SurveyObject& o) { o.shot(2).shotlength = "4"; }}},
        UserChangeCase{"TheShotsReversedThenRenamed",
                       {[](SurveyObject& o) { std::reverse(o.shots.begin() + 1, o.shots.end()); },
                        [](SurveyObject& o) { o.shot(1).shotfrom = "Z"; },
                        [](SurveyObject& o) { o.objectname = "Jama 2"; }}},
        UserChangeCase{"ALengthWrittenTwice", {[](SurveyObject& o) { o.shot(1).shotlength = "5"; },
                                               [](SurveyObject& o) { o.shot(1).shotlength += "5"; }}}),
    [](const ::testing::TestParamInfo<UserChangeCase>& info) { return std::string(info.param.name); });

// What the unsaved mark says after the answer to the closing question, for the object the window was
// opened on (2) and one it took over (1): corrected, perhaps saved after the correction (the file then
// holds the corrected geometry), perhaps undone. Saved, the object is marked exactly when it differs
// from what the save wrote; not saved, "ok+" marks the object the window was opened on and a taken-over
// object that differs from its backup, and "ok-" marks nothing.
struct MarkCase {
    const char* name;
    bool takenOver, saved, undo;
    const char* answer;
    bool marked;
};

class MarkAfterTheAnswer : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkAfterTheAnswer, FollowsWhatTheFileHolds) {
    const MarkCase& c = GetParam();
    CorrectionScene s;
    const int o = c.takenOver ? 1 : 2;
    if (c.takenOver) TakeOver(s, o);
    s.Post("objektsmeri");
    const auto corrected = Geometry(s.ws.store.object(o));
    if (c.saved) NoteObjectSaved(s.ws.store.object(o)); // as the save does once the file is written
    if (c.undo) s.Post("undo");
    // The Undo follows the same rule while the window stays open: marked when it differs from the save.
    ASSERT_EQ(s.ws.store.object(o).unsaved(), c.saved && Geometry(s.ws.store.object(o)) != corrected);
    s.Leave(c.answer);
    EXPECT_EQ(s.ws.store.object(o).unsaved(), c.marked);
    // Whatever the mark, it agrees with the geometry the save remembered.
    if (c.saved) EXPECT_EQ(Geometry(s.ws.store.object(o)) != corrected, c.marked);
}

INSTANTIATE_TEST_SUITE_P(
    AcceptAndDiscard, MarkAfterTheAnswer,
    ::testing::Values(MarkCase{"OpenedOnSavedUndoneKept", false, true, true, "ok+", true},
                      MarkCase{"OpenedOnSavedKept", false, true, false, "ok+", false},
                      MarkCase{"OpenedOnSavedUndoneDiscarded", false, true, true, "ok-", true},
                      MarkCase{"OpenedOnSavedDiscarded", false, true, false, "ok-", true},
                      MarkCase{"OpenedOnUndoneKept", false, false, true, "ok+", true},
                      MarkCase{"OpenedOnKept", false, false, false, "ok+", true},
                      MarkCase{"OpenedOnUndoneDiscarded", false, false, true, "ok-", false},
                      MarkCase{"OpenedOnDiscarded", false, false, false, "ok-", false},
                      MarkCase{"TakenOverSavedUndoneKept", true, true, true, "ok+", true},
                      MarkCase{"TakenOverSavedKept", true, true, false, "ok+", false},
                      MarkCase{"TakenOverSavedUndoneDiscarded", true, true, true, "ok-", true},
                      MarkCase{"TakenOverSavedDiscarded", true, true, false, "ok-", true},
                      MarkCase{"TakenOverUndoneKept", true, false, true, "ok+", false},
                      MarkCase{"TakenOverKept", true, false, false, "ok+", true},
                      MarkCase{"TakenOverUndoneDiscarded", true, false, true, "ok-", false},
                      MarkCase{"TakenOverDiscarded", true, false, false, "ok-", false}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

// The digest a save remembers changes with everything a correction changes and with nothing else.
struct DigestCase {
    const char* name;
    void (*change)(SurveyObject&);
    bool differs;
};

class GeometryDigestOf : public ::testing::TestWithParam<DigestCase> {};

TEST_P(GeometryDigestOf, ChangesWithTheGeometryOnly) {
    SurveyObject o;
    o.SetShotCount(2);
    for (int k = 1; k <= 2; ++k) {
        Shot& s = o.shot(k);
        s.shotfrom = "A" + std::to_string(k);
        s.shotlength = "10", s.shotazimuth = "90", s.shotinclination = "0";
        s.endx1 = 0.1 * k, s.endy1 = 0.2 * k, s.endz1 = 0.3 * k;
        s.endx2 = 1.1 * k, s.endy2 = 1.2 * k, s.endz2 = 0.0;
    }
    o.ukrep = "{A1}";
    const std::uint64_t before = GeometryDigest(o);
    SurveyObject changed = o;
    GetParam().change(changed);
    EXPECT_EQ(GeometryDigest(changed) != before, GetParam().differs);
    EXPECT_EQ(GeometryDigest(o), before);
}

INSTANTIATE_TEST_SUITE_P(
    GeometryBackup, GeometryDigestOf,
    ::testing::Values(
        DigestCase{"Nothing", [](SurveyObject&) {}, false},
        DigestCase{"FromEast", [](SurveyObject& o) { o.shot(2).endx1 += 1e-12; }, true},
        DigestCase{"FromUp", [](SurveyObject& o) { o.shot(1).endy1 = 7; }, true},
        DigestCase{"FromNorth", [](SurveyObject& o) { o.shot(1).endz1 = 7; }, true},
        DigestCase{"ToEast", [](SurveyObject& o) { o.shot(1).endx2 = 7; }, true},
        DigestCase{"ToUp", [](SurveyObject& o) { o.shot(1).endy2 = 7; }, true},
        DigestCase{"ToNorth", [](SurveyObject& o) { o.shot(1).endz2 = 7; }, true},
        DigestCase{"NegativeZero", [](SurveyObject& o) { o.shot(2).endz2 = -0.0; }, false},
        DigestCase{"Length", [](SurveyObject& o) { o.shot(1).shotlength = "10.0"; }, true},
        DigestCase{"Azimuth", [](SurveyObject& o) { o.shot(2).shotazimuth = "100"; }, true},
        DigestCase{"Inclination", [](SurveyObject& o) { o.shot(1).shotinclination = "-0"; }, true},
        // One character moved from one text into the next gives the same characters in a row.
        DigestCase{"TextsTradeACharacter",
                   [](SurveyObject& o) { o.shot(1).shotlength = "109", o.shot(1).shotazimuth = "0"; }, true},
        DigestCase{"MeasuresString", [](SurveyObject& o) { o.ukrep.clear(); }, true},
        DigestCase{"ShotCount", [](SurveyObject& o) { o.SetShotCount(3); }, true},
        DigestCase{"StationName", [](SurveyObject& o) { o.shot(1).shotfrom = "B"; }, false},
        DigestCase{"PassageDimension", [](SurveyObject& o) { o.shot(1).up1 = "2"; }, false},
        DigestCase{"Note", [](SurveyObject& o) { o.shot(2).shotnote = "kapniki"; }, false},
        DigestCase{"UnsavedMark", [](SurveyObject& o) { o.MarkUnsaved(); }, false}),
    [](const ::testing::TestParamInfo<DigestCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vl::testing
