// The dispatcher with the program's own survey routines: a committed grid is computed and its room
// record compiled, and a discarded correction gives back the computed coordinates and wall points.

#include <gtest/gtest.h>

#include "core/workspace.h"
#include "mainwindow/dispatcher.h"
#include "mainwindow/survey_routines.h"
#include "platform/scripted.h"

namespace vl {
namespace {

// The header is fixed and the rows come from the test. The row index is not checked, so r must lie
// between 1 and DataRowCount().
class Grid : public EntryGrid {
  public:
    std::vector<std::vector<std::string>> rows;
    std::string HeaderField(EntryHeaderField f) const override {
        switch (f) {
        case EntryHeaderField::kIme:
            return "Testna jama";
        case EntryHeaderField::kFixt:
            return "0";
        case EntryHeaderField::kFixx:
            return "100";
        case EntryHeaderField::kFixy:
            return "500";
        case EntryHeaderField::kFixz:
            return "200";
        default:
            return "";
        }
    }
    int DataRowCount() const override { return static_cast<int>(rows.size()); }
    std::string Field(int r, int k) const override {
        const auto& row = rows[static_cast<std::size_t>(r - 1)];
        // Rows may differ in length: a field past the end reads as empty, as fields 14 and 15 of
        // the first row do in the test below.
        return static_cast<std::size_t>(k - 1) < row.size() ? row[static_cast<std::size_t>(k - 1)] : "";
    }
};

class Host : public RequestHost {
  public:
    // Not owned; null until the test sets it. The rest of the host keeps the behaviour of
    // RequestHost.
    EntryGrid* grid = nullptr;
    EntryGrid* ShotEntryGrid() override { return grid; }
};

// Moves every station east by one metre, as a correction would.
class ShiftEast : public CorrectionEngine {
  public:
    bool ApplyCorrection(Workspace& ws, const std::string&) override {
        SurveyObject& o = ws.store.current();
        for (int k = 1; k <= o.shotcount(); ++k) {
            o.shot(k).endx1 += 1;
            o.shot(k).endx2 += 1;
            // The measured text is overwritten too, so the test can see that a discard restores
            // texts as well as coordinates.
            o.shot(k).shotlength = "11";
        }
        return true;
    }
};

// Runs two requests through one dispatcher: first the commit of an entry grid, then a correction
// that is applied and discarded. The correction starts from the coordinates that the commit
// computed, so the order matters.
TEST(ProgramRoutines, CommitComputesAndDiscardRestoresCoordinatesAndWalls) {
    Workspace ws;
    ScriptedPrompter prompter;
    ws.prompter = &prompter;
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
    ws.store.object(1).objectid = "ABCDE";
    ws.store.currentobject = 1;
    Grid grid;
    // Each row starts with from, to, length, azimuth and inclination. The first shot goes 10 east
    // from station 0 to 1, the second 10 north from 1 to 2, hence the expected endx2 and endz2 of
    // 10.
    grid.rows = {{"0", "1", "10", "90", "0", "1", "1", "1", "1", "1", "1", "1", "1"},
                 {"1", "2", "10", "0", "0", "1", "1", "1", "1", "1", "1", "1", "1", "", "nevidno"}};
    Host host;
    host.grid = &grid;
    ProgramSurveyRoutines routines;
    ShiftEast engine;
    Dispatcher dispatcher(ws, host, routines, &engine);

    ws.shotEntry.open = true;
    // Holds the id of object 1, which ties the open entry window to that object.
    ws.shotEntry.klabel = "ABCDE";
    ws.mail.vnos = "+";
    dispatcher.Form_Activate();
    const SurveyObject& o = ws.store.object(1);
    ASSERT_EQ(o.shotcount(), 2);
    EXPECT_NEAR(o.shot(1).endx2, 10, 1e-9); // east along azimuth 90
    EXPECT_NEAR(o.shot(2).endz2, 10, 1e-9); // then north
    EXPECT_NE(o.shot(2).shotswitches, std::string(23, static_cast<char>(255)));
    EXPECT_TRUE(o.unsaved());
    // A copy, because o is a reference and follows the correction made below.
    const SurveyObject computed = o;

    dispatcher.objcorr_Click();
    ws.correctionWindowTag = "+";
    ws.mail.korekcija.toolbar = "objektsmeri";
    dispatcher.Form_Activate();
    // Proves that the correction took effect (10 + 1); without it the restore checks could pass
    // with nothing to undo.
    EXPECT_NEAR(o.shot(1).endx2, 11, 1e-9);
    // This tag discards the correction, where "+" with a toolbar word applied it.
    ws.correctionWindowTag = "ok-";
    dispatcher.Form_Activate();
    for (int k = 1; k <= 2; ++k) {
        // Compared exactly, not within a tolerance: the stored values must come back, and adding 1
        // and taking it off again could lose the last digits.
        EXPECT_EQ(o.shot(k).endx1, computed.shot(k).endx1);
        EXPECT_EQ(o.shot(k).endx2, computed.shot(k).endx2);
        EXPECT_EQ(o.shot(k).shotlength, computed.shot(k).shotlength);
        EXPECT_EQ(o.shot(k).wallax1, computed.shot(k).wallax1);
        EXPECT_EQ(o.shot(k).walldz2, computed.shot(k).walldz2);
    }
    EXPECT_TRUE(prompter.shown.empty());
}

// The first activation uses up the path, so the second finds nothing to open and the object count
// stays at 1.
TEST(ProgramRoutines, CommandLineFileIsOpenedByTheFirstActivationOnly) {
    Workspace ws;
    ScriptedPrompter prompter;
    ws.prompter = &prompter;
    Host host;
    ProgramSurveyRoutines routines;
    Dispatcher dispatcher(ws, host, routines);
    // The macro must expand to a string literal, since it is joined to the rest of the path at
    // compile time.
    ws.commandlinefile = VOTLINARJI_SOURCE_DIR "/examples/sample.kvx";
    dispatcher.Form_Activate();
    ASSERT_EQ(ws.store.objectcount(), 1);
    EXPECT_GT(ws.store.object(1).shotcount(), 0);
    EXPECT_EQ(ws.commandlinefile, "");
    dispatcher.Form_Activate();
    EXPECT_EQ(ws.store.objectcount(), 1);
    EXPECT_TRUE(prompter.shown.empty());
}

} // namespace
} // namespace vl
