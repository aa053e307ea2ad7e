// View-state rules shared by the drawing windows: the zoom floor, the selection check and stepping,
// the manual misclosure move, and the measured path with its texts and file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "core/files/file_io.h"
#include "core/workspace.h"
#include "platform/clipboard.h"
#include "platform/scripted.h"
#include "views/common/view_navigation.h"
#include "views/plan/plan_fixture.h"

namespace vl {
namespace {

using plantest::AddObject;

TEST(ZoomFloor, EveryWayInStaysAtOrAboveTheFloor) {
    EXPECT_DOUBLE_EQ(WheelZoom(100, 120), 112);
    EXPECT_DOUBLE_EQ(WheelZoom(100, -120), 88);
    // A delta of -1000 or less would give 0 or less: the floor instead, and the next notch leaves it.
    EXPECT_DOUBLE_EQ(WheelZoom(100, -1200), kZoomFloor);
    EXPECT_DOUBLE_EQ(WheelZoom(100, -1000), kZoomFloor);
    EXPECT_DOUBLE_EQ(WheelZoom(kZoomFloor, 120), kZoomFloor * 1.12);
    // A zoom drag of more than 1000 twips down in one move.
    EXPECT_DOUBLE_EQ(DragZoom(100, 0, 1500), kZoomFloor);
    EXPECT_DOUBLE_EQ(DragZoom(100, 1000, 0), 200);
    EXPECT_DOUBLE_EQ(KeyZoom(KeyZoom(100, true), false), 100);
    EXPECT_DOUBLE_EQ(KeyZoom(100, true), 110);
    // Panel and prompt answers.
    EXPECT_DOUBLE_EQ(ZoomWithFloor(0, 50), kZoomFloor);
    EXPECT_DOUBLE_EQ(ZoomWithFloor(-3, 50), kZoomFloor);
    EXPECT_DOUBLE_EQ(ZoomWithFloor(std::numeric_limits<double>::quiet_NaN(), 50), 50);
    EXPECT_DOUBLE_EQ(ZoomWithFloor(std::numeric_limits<double>::infinity(), 50), 50);
    // Shrinking step after step never reaches 0.
    double z = 100;
    for (int i = 0; i < 10000; ++i) z = KeyZoom(z, false);
    EXPECT_GE(z, kZoomFloor);
}

TEST(ZoomFloor, PagePreviewFitsTheTighterDirection) {
    // A wide window fits the page to its height, a tall one to its width.
    EXPECT_DOUBLE_EQ(PagePreviewZoom(12000, 9000, 210, 297, 1, 500, 7), 1000 * (9000 / 1.5) / (297 * 500));
    EXPECT_DOUBLE_EQ(PagePreviewZoom(3000, 9000, 210, 297, 1, 500, 7), 1000 * (3000 / 1.5) / (210 * 500));
    EXPECT_DOUBLE_EQ(PagePreviewZoom(3000, 9000, 210, 297, 1, 0, 7), 7);
    EXPECT_DOUBLE_EQ(PagePreviewZoom(0, 0, 210, 297, 1, 500, 7), kZoomFloor);
}

// Objects: 1 checked "202", 2 unchecked "22", 3 checked "12".
struct Three {
    Workspace ws;
    Three() {
        AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 1, 0, 0}, {"2", "3", 1, 0, 0, 2, 0, 0}, {"3", "4", 2, 0, 0, 3, 0, 0}});
        AddObject(ws, "BBBBB", {{"1", "2", 0, 0, 0, 1, 0, 0}, {"2", "3", 1, 0, 0, 2, 0, 0}});
        AddObject(ws, "CCCCC", {{"1", "2", 0, 0, 0, 1, 0, 0}, {"2", "3", 1, 0, 0, 2, 0, 0}});
        ws.store.object(1).shotstatus = "202";
        ws.store.object(2).drawobject = false;
        ws.store.object(3).shotstatus = "12";
    }
};

TEST(Selection, CheckAndStepping) {
    Three t;
    const SurveyStore& s = t.ws.store;
    EXPECT_TRUE(SelectionValid(s, 1, 3));
    EXPECT_FALSE(SelectionValid(s, 1, 4));
    EXPECT_FALSE(SelectionValid(s, 0, 1));
    EXPECT_FALSE(SelectionValid(s, 4, 1));
    EXPECT_FALSE(SelectionValid(s, 2, 0));
    EXPECT_FALSE(HasDrawnShot(s, 4));

    struct Case {
        int o, k;
        bool forward;
        int wantO, wantK;
    };
    const Case cases[] = {
        {1, 1, true, 1, 3},  // the left-out shot 2 is skipped
        {1, 3, true, 3, 1},  // the unchecked object is never stepped into; a hidden shot counts
        {3, 2, true, 1, 1},  // past the last object: back to the first checked one
        {1, 3, false, 1, 1}, // previous valid shot
        {3, 1, false, 1, 3}, // back over the unchecked object 2
        {1, 1, false, 3, 2}, // before the first: the last valid shot of the last object
        {1, 9, true, 3, 1},  // a shot index beyond the object walks on to the next object
    };
    for (const Case& c : cases) {
        int o = c.o, k = c.k;
        StepShot(s, o, k, c.forward);
        EXPECT_EQ(o, c.wantO) << c.o << "," << c.k << (c.forward ? " down" : " up");
        EXPECT_EQ(k, c.wantK) << c.o << "," << c.k << (c.forward ? " down" : " up");
    }

    // Tab from the last object goes to object 1 whatever its state; Shift+Tab from 1 to the last.
    int o = 3, k = 2;
    StepObject(s, o, k, true);
    EXPECT_EQ(o, 1);
    EXPECT_EQ(k, 1);
    o = 1;
    StepObject(s, o, k, false);
    EXPECT_EQ(o, 3);
    EXPECT_EQ(k, 2);
    // Forward from 1 skips the unchecked object 2.
    o = 1;
    StepObject(s, o, k, true);
    EXPECT_EQ(o, 3);
    EXPECT_EQ(k, 1);
}

TEST(Selection, NoCheckedObjectKeepsTheSelection) {
    Three t;
    for (int i = 1; i <= 3; ++i) t.ws.store.object(i).drawobject = false;
    int o = 1, k = 1;
    StepShot(t.ws.store, o, k, true);
    EXPECT_EQ(o, 1);
    EXPECT_EQ(k, 1);
    Workspace empty;
    o = 0, k = 0;
    StepShot(empty.store, o, k, false);
    StepObject(empty.store, o, k, true);
    EXPECT_EQ(o, 0);
    EXPECT_EQ(k, 0);
}

// Shot 2 (A2×A3) touches A1×A2 at its from-end (coinciding) and A5×A6 there too (a misclosure).
struct Loop {
    Workspace ws;
    Loop() {
        AddObject(ws, "LLLLL", {{"A1", "A2", 0, 0, 0, 5, 0, 0},
                                {"A2", "A3", 5, 0, 0, 5, 0, 5},
                                {"A5", "A6", 7, 0, 1, 9, 0, 1}});
        Shot& s = ws.store.object(1).shot(2);
        s.shotties = {{1, '1', '2', 'a', '+'}, {3, '1', '1', 'b', '-'}};
    }
    ManualMoveResult Move(const std::string& measures) {
        ws.store.object(1).ukrep = measures;
        return ManualMisclosureMove(ws.store, 1, 2);
    }
};

TEST(ManualMove, BuildsAndRemovesGroups) {
    Loop l;
    const std::string x = "\xC3\x97";
    const std::string g = "A2" + x + "A3|A5" + x + "A6";
    struct Case {
        std::string before, after;
    } cases[] = {
        {"", "{" + g + "}"},
        // The last group is another one: the new group is appended; misclosure entries stay.
        {"{A2" + x + "A3|A3" + x + "A4}_A2\\+\\A5", "{A2" + x + "A3|A3" + x + "A4}{" + g + "}_A2\\+\\A5"},
        // The last group is the old one: it is removed, and nothing is left.
        {"{A2" + x + "A3|A1" + x + "A2}", ""},
        {"{A2" + x + "A3|A1" + x + "A2}_A2\\\\", "_A2\\\\"},
        // No group yet: the new one alone.
        {"_A2\\\\", "{" + g + "}_A2\\\\"},
    };
    for (const Case& c : cases) {
        const ManualMoveResult r = l.Move(c.before);
        ASSERT_EQ(r.kind, ManualMoveResult::Posted) << c.before;
        EXPECT_EQ(r.measures, c.after) << c.before;
    }
}

TEST(ManualMove, FromEndOnNoCandidateTakesTheFirst) {
    Loop l;
    l.ws.store.object(1).shot(2).endx1 = 4.5; // lies on neither candidate
    const ManualMoveResult r = l.Move("");
    ASSERT_EQ(r.kind, ManualMoveResult::Posted);
    EXPECT_EQ(r.measures, "{A2\xC3\x97" "A3|A1\xC3\x97" "A2}");
}

TEST(ManualMove, RefusedOrNothingToDo) {
    for (const char* bad : {"A_5", "A{5", "A}5", "A|5"}) {
        Loop l;
        l.ws.store.object(1).shot(3).shotfrom = bad;
        const ManualMoveResult r = l.Move("{x|y}");
        EXPECT_EQ(r.kind, ManualMoveResult::Refused) << bad;
        EXPECT_NE(r.message.find(bad), std::string::npos);
    }
    Loop l;
    EXPECT_EQ(ManualMisclosureMove(l.ws.store, 1, 1).kind, ManualMoveResult::None); // no misclosure
    EXPECT_EQ(ManualMisclosureMove(l.ws.store, 1, 4).kind, ManualMoveResult::None); // no such shot
    EXPECT_EQ(ManualMisclosureMove(l.ws.store, 2, 1).kind, ManualMoveResult::None); // no such object
    DetachTieLists(l.ws.store.object(1));
    l.ws.store.object(1).shot(2).shotties.push_back({99, '2', '1', 'b', '-'});      // stale index
    EXPECT_EQ(l.Move("").kind, ManualMoveResult::Posted);
}

// The plan moves a shot only off a loop misclosure ("b-"); the profile off any tie whose ends lie
// apart, such as the one a move has just left ("a-"), which takes the move back.
TEST(ManualMove, WhenTheCallerSays) {
    const std::string x = "\xC3\x97";
    struct Case {
        TieEntry apart;
        MoveWhen when;
        ManualMoveResult::Kind kind;
    } cases[] = {
        {{3, '1', '1', 'b', '-'}, MoveWhen::LoopMisclosure, ManualMoveResult::Posted},
        {{3, '1', '1', 'b', '-'}, MoveWhen::EndsApart, ManualMoveResult::Posted},
        {{3, '1', '1', 'a', '-'}, MoveWhen::LoopMisclosure, ManualMoveResult::None},
        {{3, '1', '1', 'a', '-'}, MoveWhen::EndsApart, ManualMoveResult::Posted},
        {{3, '1', '1', ' ', '-'}, MoveWhen::EndsApart, ManualMoveResult::Posted},
        {{3, '1', '1', 'b', '+'}, MoveWhen::EndsApart, ManualMoveResult::None},
    };
    for (const Case& c : cases) {
        Loop l;
        l.ws.store.object(1).shot(2).shotties[1] = c.apart;
        l.ws.store.object(1).ukrep = "{A2" + x + "A3|A1" + x + "A2}";
        const ManualMoveResult r = ManualMisclosureMove(l.ws.store, 1, 2, c.when);
        EXPECT_EQ(r.kind, c.kind) << c.apart.status1 << c.apart.status2 << static_cast<int>(c.when);
        if (r.kind == ManualMoveResult::Posted) EXPECT_EQ(r.measures, ""); // the last move taken back
    }
}

TEST(MeasuredPath, LengthsRecordsAndTexts) {
    MeasuredPath p;
    p.Add({0, 0}, 3);
    EXPECT_EQ(p.completed(), 0);
    EXPECT_EQ(p.RunningLength({3, 4}, 3), 5);
    EXPECT_EQ(p.ClipboardText(3), "0\t0");
    EXPECT_EQ(p.FileText(3), "0\t0\r\n");
    p.Add({3, 4}, 3);
    p.Add({3, 4.25}, 3);
    EXPECT_DOUBLE_EQ(p.completed(), 5.25);
    EXPECT_EQ(p.ClipboardText(3), "0\t0\r\n3\t4\r\n3\t4.25");
    EXPECT_EQ(p.FileText(3), "0\t0\r\n3\t4\r\n3\t4.25\r\n");
    p.RemoveLast(3);
    EXPECT_DOUBLE_EQ(p.completed(), 5);
    p.RemoveLast(3);
    p.RemoveLast(3);
    EXPECT_TRUE(p.empty());
    p.RemoveLast(3); // on an empty path: nothing, length 0
    EXPECT_EQ(p.completed(), 0);

    // Gauss-Krüger magnitudes keep their millimetres.
    p.Add({5432100.123, 5123456.789}, 3);
    p.Add({5432103.123, 5123460.789}, 3);
    EXPECT_DOUBLE_EQ(p.completed(), 5);
    EXPECT_EQ(p.Record(0, 3), "5432100.123\t5123456.789");
}

TEST(MeasuredPath, SumRoundedAtEveryStepOrOnceAfterRemoval) {
    MeasuredPath p;
    for (int i = 0; i <= 4; ++i) p.Add({0.4 * i, 0}, 0);
    EXPECT_EQ(p.completed(), 0); // 0.4 rounds to 0 at every addition
    p.RemoveLast(0);
    EXPECT_EQ(p.completed(), 1); // 1.2 rounded once
}

TEST(MeasuredPath, EvenOddInside) {
    const std::vector<PathVertex> sq = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        double x, z;
        bool in;
    } cases[] = {{5, 5, true}, {5, 0, true}, {0, 5, true}, {5, 10, false}, {10, 5, false},
                 {0, 0, true}, {10, 0, false}, {11, 5, false}, {-1, 5, false}};
    for (const Case& c : cases) EXPECT_EQ(InsidePath(sq, c.x, c.z), c.in) << c.x << "," << c.z;
    EXPECT_FALSE(InsidePath({{0, 0}, {10, 10}}, 5, 5));
}

struct Env {
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemoryClipboard clipboard;
    Env() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.clipboard = &clipboard;
    }
};

TEST(MeasuredPath, CopyAndSave) {
    Env e;
    MeasuredPath p;
    CopyPath(e.ws, p);
    ASSERT_EQ(e.prompter.shown.size(), 1u);
    EXPECT_EQ(e.prompter.shown.back().title, "Merjenje");
    EXPECT_EQ(e.prompter.shown.back().text, "Pot začnete meriti s pritiskom na desni miškin gumb.");
    SavePath(e.ws, p);
    EXPECT_TRUE(e.dialogs.titles.empty()); // no dialog for an empty path

    p.Add({1.5, 2}, 3);
    p.Add({4.5, 6}, 3);
    p.Add({4.5, 7}, 3);
    CopyPath(e.ws, p);
    EXPECT_EQ(e.clipboard.Text(), "1.5\t2\r\n4.5\t6\r\n4.5\t7");
    EXPECT_EQ(e.prompter.shown.back().text, "Podatki so skopirani na odložišče.");

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vl_path_save_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "pot").string(); // no extension is added
    e.dialogs.results.push_back({{file}, 1});
    SavePath(e.ws, p);
    EXPECT_EQ(files::ReadWholeFile(file).value_or(""), "1.5\t2\r\n4.5\t6\r\n4.5\t7\r\n");
    EXPECT_EQ(e.prompter.beeps, 1);

    // Overwrite: Cancel keeps the old file; OK replaces it.
    p.RemoveLast(3);
    e.dialogs.results.push_back({{file}, 1});
    e.prompter.answers.push_back(kAnswerCancel);
    SavePath(e.ws, p);
    EXPECT_EQ(e.prompter.shown.back().title, "Datoteka");
    EXPECT_EQ(files::ReadWholeFile(file).value_or(""), "1.5\t2\r\n4.5\t6\r\n4.5\t7\r\n");
    e.dialogs.results.push_back({{file}, 1});
    e.prompter.answers.push_back(kAnswerOk);
    SavePath(e.ws, p);
    EXPECT_EQ(files::ReadWholeFile(file).value_or(""), "1.5\t2\r\n4.5\t6\r\n");
    EXPECT_EQ(e.prompter.beeps, 2);

    // A folder that does not exist: a message, no beep, nothing reported as saved.
    const std::size_t before = e.prompter.shown.size();
    e.dialogs.results.push_back({{(dir / "no" / "pot").string()}, 1});
    SavePath(e.ws, p);
    EXPECT_EQ(e.prompter.shown.size(), before + 1);
    EXPECT_EQ(e.prompter.beeps, 2);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vl
