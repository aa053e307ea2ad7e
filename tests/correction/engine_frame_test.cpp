// The engine behind the dispatcher: undo, redo and discard bring back every field, and a refused or
// failing correction leaves the object and the undo state as they were.

#include <gtest/gtest.h>

#include <stdexcept>

#include "correction_fixture.h"
#include "mainwindow/dispatcher.h"
#include "mainwindow/survey_routines.h"

namespace vl::testing {
namespace {

// Runs the real engine, or throws half-way through when asked to.
class Engine : public CorrectionEngine {
  public:
    bool throwAfterWriting = false;
    bool ApplyCorrection(Workspace& ws, const std::string& operation) override {
        const bool applied = real.ApplyCorrection(ws, operation);
        if (throwAfterWriting) throw std::runtime_error("fault");
        return applied;
    }
    ProgramCorrectionEngine real;
};

struct Frame : CorrectionBench {
    Frame() {
        AddObject({{"A", "B", "10", "90", "0"},
                   {"B", "C", "10", "0", "0"},
                   {"C", "D", "10", "270", "0"},
                   {"D", "A", "9.9", "180", "0"}});
        AddObject({{"x", "y", "3", "30", "3"}}); // another object, never touched
        ws.store.currentobject = 1;
        dispatcher.objcorr_Click();
        EXPECT_TRUE(SelectRingLoop(1, 4));
    }
    void Post(const std::string& word) {
        ws.correctionWindowTag = "+";
        ws.mail.korekcija.toolbar = word;
        dispatcher.Form_Activate();
    }
    RequestHost host;
    ProgramSurveyRoutines routines;
    Engine engine;
    Dispatcher dispatcher{ws, host, routines, &engine};
};

TEST(CorrectionFrame, UndoRedoAndDiscardRestoreEveryField) {
    Frame f;
    const ObjectSnapshot opened = Snapshot(f.obj());
    const ObjectSnapshot other = Snapshot(f.obj(2));
    ASSERT_FALSE(opened.ukrep.empty()); // the open loop has its misclosure entry

    f.Post("zankaenakomerno");
    const ObjectSnapshot closed = Snapshot(f.obj());
    ASSERT_FALSE(closed == opened);
    EXPECT_EQ(f.ws.correctionWindowTag, "ok");

    f.Post("undo");
    EXPECT_TRUE(Snapshot(f.obj()) == opened);
    f.Post("redo");
    EXPECT_TRUE(Snapshot(f.obj()) == closed);

    // A second operation, and a misclosure move made in between, are discarded with the rest.
    f.ws.correction.ko2 = "1.01";
    f.Post("objektdolzine");
    f.ws.mail.dis.loaded = true;
    f.ws.mail.dis.rows = {{"D", "B", true}};
    f.Post("ukrep");
    ASSERT_NE(f.obj().ukrep, opened.ukrep);
    f.ws.correctionWindowTag = "ok-";
    f.dispatcher.Form_Activate();
    EXPECT_TRUE(Snapshot(f.obj()) == opened);
    EXPECT_TRUE(Snapshot(f.obj(2)) == other);
    EXPECT_FALSE(f.obj().unsaved());
    EXPECT_EQ(f.Messages(), 0);
}

TEST(CorrectionFrame, RefusedCorrectionKeepsTheLastUndo) {
    Frame f;
    f.Post("zankaenakomerno");
    const ObjectSnapshot closed = Snapshot(f.obj());
    const GeometryBackup undo = f.ws.mail.backups.undo;

    f.ws.correction.loopSteps.clear();
    f.Post("zankadolzine");
    EXPECT_EQ(f.Messages(), 1);
    EXPECT_TRUE(Snapshot(f.obj()) == closed);
    EXPECT_EQ(f.ws.correctionWindowTag, "ok");
    EXPECT_EQ(f.ws.mail.korekcija.tbundoImage, kImageUndoOn);
    EXPECT_EQ(f.ws.mail.backups.undo.records, undo.records);
    // Undo still goes back to before the loop was closed.
    f.Post("undo");
    EXPECT_NE(Snapshot(f.obj()).shots[0].shotazimuth, closed.shots[0].shotazimuth);
}

TEST(CorrectionFrame, RefusedFirstCorrectionLeavesNothingToConfirm) {
    Frame f;
    f.ws.correction.loopSteps.clear();
    f.Post("zankakoti");
    EXPECT_EQ(f.ws.correctionWindowTag, "");
    EXPECT_EQ(f.ws.mail.korekcija.tbok, "");
    EXPECT_EQ(f.ws.mail.korekcija.tbundoImage, kImageUndoOff);
    EXPECT_EQ(f.ws.mail.korekcija.toolbar, "");
}

TEST(CorrectionFrame, AFaultRestoresTheObjectAndIsReportedOnce) {
    Frame f;
    const ObjectSnapshot opened = Snapshot(f.obj());
    f.engine.throwAfterWriting = true;
    f.Post("zankaenakomerno");
    EXPECT_TRUE(Snapshot(f.obj()) == opened);
    EXPECT_EQ(f.Messages(), 1);
    // The request was taken out of its mailbox: the next activation does not serve it again.
    EXPECT_EQ(f.ws.mail.korekcija.toolbar, "");
    EXPECT_NE(f.ws.correctionWindowTag, "+");
    f.engine.throwAfterWriting = false;
    f.dispatcher.Form_Activate();
    EXPECT_TRUE(Snapshot(f.obj()) == opened);
    EXPECT_EQ(f.Messages(), 1);
}

TEST(CorrectionFrame, AcceptKeepsTheClosedLoop) {
    Frame f;
    f.Post("zankaenakomerno");
    const ObjectSnapshot closed = Snapshot(f.obj());
    f.ws.correctionWindowTag = "ok+";
    f.dispatcher.Form_Activate();
    EXPECT_TRUE(Snapshot(f.obj()) == closed);
    EXPECT_FALSE(f.ws.mail.backups.corr.exists());
    EXPECT_TRUE(f.ws.correction.loopSteps.empty());
}

} // namespace
} // namespace vl::testing
