// A commit of the coordinate window that a correction's Undo (or "Ne") makes again, on an object where a
// value the user typed can no longer stand: the value is left out and the user is told which and why,
// and every other edit of the commit is made, as the same commit without that value makes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/model/survey.h"
#include "core/model/switches.h"
#include "core/workspace.h"
#include "entry/coord_commit.h"
#include "entry/coord_grid.h"
#include "entry/recorded_commits.h"
#include "mainwindow/entry_grid.h"
#include "mainwindow/input_replay.h"
#include "mainwindow/survey_routines.h"
#include "platform/scripted.h"
#include "support/header_boxes.h"
#include "support/object_snapshot.h"

namespace vl::entry {
namespace {

using Boxes = testing::HeaderBoxes;

// A>B north, B>C east, C>D south from A at east 100, north 200, height 300.
struct Survey {
    Workspace ws;
    ScriptedPrompter prompter;
    ProgramSurveyRoutines routines;
    Survey() {
        ws.prompter = &prompter;
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve2D");
        ws.store.currentobject = 1;
        SurveyObject& o = object();
        o.objectname = "Jama";
        o.objectid = "JAMAA";
        o.loadnumber = 1;
        o.fixt = "A";
        o.fixx = "100";
        o.fixy = "300";
        o.fixz = "200";
        const char* const shots[][5] = {{"A", "B", "10", "0", "0"}, {"B", "C", "10", "90", "0"}, {"C", "D", "10", "180", "0"}};
        o.SetShotCount(3);
        for (int k = 1; k <= 3; ++k) {
            Shot& s = o.shot(k);
            s.shotfrom = shots[k - 1][0], s.shotto = shots[k - 1][1], s.shotlength = shots[k - 1][2];
            s.shotazimuth = shots[k - 1][3], s.shotinclination = shots[k - 1][4];
            s.shotswitches = EmptySwitchRecord();
        }
        ComputeObject(ws);
        prompter.shown.clear();
    }
    SurveyObject& object() { return ws.store.object(1); }
};

// The user's edits in a window opened on `o`: row 1's note, and (with `north`) D's north typed.
void Edit(const SurveyObject& o, ConnectionGrid& grid, PointGrid& points, bool north) {
    std::vector<VariantRow> variants;
    LoadCoordinateEditor(o, 3, kSortGeneric, {&grid, &points, &variants});
    grid.SetText(1, kCNote, "vhod");
    if (!north) return;
    const int d = points.Find("D");
    ASSERT_GT(d, 0);
    points.SetCoordinate(d, 2, "215");
    grid.PointTyped("D", {false, true, false});
}

TEST(RecordedCoordinateCommit, MadeAgainWithoutAValueThatCannotStandItNamesTheValue) {
    Survey s;
    ConnectionGrid grid;
    PointGrid points;
    Edit(s.object(), grid, points, true);
    const Boxes header(s.object());
    ASSERT_FALSE(CoordinateCommitRefusal(grid, header, s.ws.letters)); // it stands where it was typed
    const auto input = RecordCoordinateEntry(grid, header, s.object());

    // The object it is made again on: C>D left out there (an inclination of 95), so that no shot
    // places D.
    s.object().shot(3).shotinclination = "95";
    ComputeObject(s.ws);
    Survey alone; // the same object, and the commit of the note alone made on it
    alone.object().shot(3).shotinclination = "95";
    ComputeObject(alone.ws);
    {
        ConnectionGrid g;
        PointGrid p;
        Edit(alone.object(), g, p, false);
        ASSERT_FALSE(CoordinateCommitRefusal(g, Boxes(alone.object()), alone.ws.letters));
        alone.prompter.shown.clear();
        WriteCoordinateEntry(alone.ws, alone.routines, Boxes(alone.object()), ConnectionSource(g));
    }

    s.prompter.shown.clear();
    InputReplay replay(s.ws, s.routines);
    ASSERT_TRUE(input->Replay(replay, 1));
    // Besides the computation's own report of C>D, which the commit of the note alone shows too.
    std::string said;
    for (const auto& m : s.prompter.shown)
        if (m.text.find("znova narejen brez vpisanih koordinat") != std::string::npos) said = m.text;
    ASSERT_FALSE(said.empty());
    EXPECT_NE(said.find("\n- to" + s.ws.letters.letterch + "ke D ne postavi nobena vizura"), std::string::npos) << said;
    EXPECT_EQ(s.prompter.shown.size(), alone.prompter.shown.size() + 1);
    EXPECT_EQ(testing::ProjectText(s.object()), testing::ProjectText(alone.object()));
    EXPECT_EQ(s.object().shot(1).shotnote, "vhod");
}

// What the replay leaves out of a refused point, and whether there was anything: a point refused with
// nothing of its own left would have the replay leave out every value given (each named).
TEST(RecordedCoordinateCommit, LeavingAPointOutTellsWhetherItHeldAValue) {
    Survey s;
    ConnectionGrid grid;
    PointGrid points;
    Edit(s.object(), grid, points, true);
    EXPECT_EQ(grid.GivenPoints(), std::vector<std::string>{"D"});
    EXPECT_FALSE(grid.DropGiven("C")); // C holds nothing the user gave
    EXPECT_TRUE(grid.DropGiven("D"));
    EXPECT_TRUE(grid.GivenPoints().empty());
    EXPECT_FALSE(grid.DropGiven("D"));
}

} // namespace
} // namespace vl::entry
