// Coordinate-entry window at the largest object (65,025 connections, a long passage with a loop
// every hundred shots): loading the object into the window's grids, "Potrdi" through the dispatcher
// (the commit computes the object), and the look-ups the editing runs on every row. Runs on the
// offscreen platform. VOTLINARJI_BENCH_PIECES=1 builds the passage as it was first built here, where
// each loop shot took the name of the passage's next station, so that the passage falls into pieces
// of a hundred shots that no tie joins (the computation walks each from its own first shot).
#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "bench_survey.h"
#include "bench_window.h"
#include "core/compute/compute.h"
#include "core/compute/coordinate_grid.h"
#include "core/compute/measures.h"
#include "state/geometry_backup.h"
#include "core/workspace.h"
#include "entry/coord_edit.h"
#include "entry/ui/vnostock.h"
#include "mainwindow/dispatcher.h"
#include "mainwindow/input_replay.h"
#include "mainwindow/survey_routines.h"
#include "platform/clipboard.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"

namespace {

constexpr int kShots = 65025;

using bench::App;

class Host : public vl::RequestHost {
  public:
    vl::Vnostock* window = nullptr;
    vl::EntryGrid* CoordinateEntryHeader() override { return window; }
    const vl::CoordinateGridSource* CoordinateEntryGrid() override { return window; }
};

using bench::MainStandIn;

struct Env {
    vl::Workspace ws;
    vl::ScriptedPrompter prompter;
    vl::MemorySettingsStore settings;
    vl::MemoryClipboard clipboard;
    vl::ProgramSurveyRoutines routines;
    Host host;
    vl::Dispatcher dispatcher{ws, host, routines};
    MainStandIn mainHost;
    vl::Vnostock* window = nullptr;

    Env() {
        App();
        ws.prompter = &prompter;
        ws.settingsStore = &settings;
        ws.clipboard = &clipboard;
        ws.store.SetShotCapacity(kShots + 100);
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
        ws.store.currentobject = 1;
        vl::SurveyObject& o = ws.store.object(1);
        o.objectname = "Velika";
        o.objectid = "ABCDE";
        o.objectpath = "/tmp/velika.kvx";
        o.fixx = "457000.25";
        o.fixy = "1200";
        o.fixz = "96000.5";
        bench::FillPassage(o, kShots, "opomba");
        // Every hundredth shot closes back to a station fifty shots earlier, and the passage goes on
        // from the station before it: the passage has loops, so points have several coordinate
        // variants.
        const bool pieces = std::getenv("VOTLINARJI_BENCH_PIECES") != nullptr;
        for (int k = 100; k <= kShots; k += 100) {
            o.shot(k).shotto = "T" + std::to_string(k - 50);
            if (k < kShots && !pieces) o.shot(k + 1).shotfrom = "T" + std::to_string(k - 1);
        }
        vl::ComputeObject(ws);
        mainHost.dispatcher = &dispatcher;
        window = new vl::Vnostock(ws, &mainHost);
        host.window = window;
        ws.coordEntry.klabel = "ABCDE";
    }
    ~Env() {
        window->zakljucivnosTag.clear();
        delete window;
    }
    void Load() {
        window->Tag = "main";
        window->Form_Activate();
    }
};

void BM_LoadIntoWindow(benchmark::State& state) {
    Env env;
    for (auto _ : state) {
        env.Load();
        benchmark::DoNotOptimize(env.window->points.RowCount());
    }
    state.counters["points"] = env.window->points.RowCount();
}
BENCHMARK(BM_LoadIntoWindow)->Unit(benchmark::kMillisecond);

// First argument 1: before each commit every point's north but the fixed station's is typed a
// millimetre further, so every shot is derived from its coordinates. Second argument 1: a correction
// holds the object's backup, so the commit is recorded into it.
void BM_CommitFromWindow(benchmark::State& state) {
    Env env;
    env.Load();
    if (state.range(1)) vl::WriteGeometryBackup(env.ws.mail.backups.corr, env.ws.store.object(1));
    // Every point's north typed a millimetre further (each time anew: the commit hands them over).
    const auto typeEveryNorth = [&] {
        vl::entry::PointGrid& points = env.window->points;
        for (int p = 1; p <= points.RowCount(); ++p) {
            // The fixed station stands at the boxes: its coordinates are typed there.
            if (points.rows[static_cast<std::size_t>(p - 1)].name == env.ws.store.object(1).fixt) continue;
            const std::string north = points.rows[static_cast<std::size_t>(p - 1)].full[1];
            points.SetCoordinate(p, 2, vl::entry::CoordFullText(vl::entry::CoordValue(north) + 0.001));
            env.window->connections.PointTyped(points.rows[static_cast<std::size_t>(p - 1)].name, {false, true, false});
        }
        // The window shows the places after each point typed: the user's typing has resolved them
        // before "Potrdi".
        env.window->connections.Resolve();
    };
    bool served = true;
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            typeEveryNorth();
            state.ResumeTiming();
        }
        env.ws.mail.vnostockMnushrani.clear();
        env.window->zakljucivnos_Click();
        benchmark::DoNotOptimize(env.ws.store.object(1).shotcount());
        served = served && env.ws.mail.vnostockMnushrani == "-";
    }
    // A refused commit measures the refusal, not the commit.
    if (!served) state.SkipWithError("commit refused");
}
BENCHMARK(BM_CommitFromWindow)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_NameCheck(benchmark::State& state) {
    Env env;
    env.Load();
    for (auto _ : state) {
        env.window->points.Touch(); // the index is rebuilt as after a change of the points
        benchmark::DoNotOptimize(vl::entry::FirstUnlistedName(env.window->connections, env.window->points));
    }
}
BENCHMARK(BM_NameCheck)->Unit(benchmark::kMillisecond);

void BM_ListVariants(benchmark::State& state) {
    Env env;
    env.Load();
    for (auto _ : state) benchmark::DoNotOptimize(vl::entry::ListVariants(env.window->connections, "T32450"));
}
BENCHMARK(BM_ListVariants)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// "Odstrani vrstice" over every row but the first: one removal of 65,024 rows.
void BM_RemoveRows(benchmark::State& state) {
    Env env;
    for (auto _ : state) {
        state.PauseTiming();
        env.Load();
        env.window->show();
        env.window->activateWindow();
        env.window->tabela->setFocus();
        QApplication::processEvents();
        env.window->SetSelection(2, 1, kShots, 1);
        state.ResumeTiming();
        env.window->mnuodstrani_Click();
        benchmark::DoNotOptimize(env.window->connections.RowCount());
    }
    state.counters["rows_left"] = env.window->connections.RowCount();
}
BENCHMARK(BM_RemoveRows)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Pasting 65,025 rows of names none of which is a point yet: every name becomes a point.
void BM_PasteNewNames(benchmark::State& state) {
    Env env;
    std::string text;
    for (int k = 1; k <= kShots; ++k) text += "N" + std::to_string(k) + "\tM" + std::to_string(k) + "\r\n";
    env.clipboard.SetText(text);
    for (auto _ : state) {
        state.PauseTiming();
        env.Load();
        env.window->show();
        env.window->activateWindow();
        env.window->tabela->setFocus();
        QApplication::processEvents();
        env.window->SetCurrentCell(1, 1);
        state.ResumeTiming();
        env.window->mnupaste_Click();
    }
    state.counters["points"] = env.window->points.RowCount();
}
BENCHMARK(BM_PasteNewNames)->Unit(benchmark::kMillisecond);

// Ticking and clearing "Prikazuj relativne koordinate": every coordinate of the window shifted.
void BM_RelativeShift(benchmark::State& state) {
    Env env;
    env.Load();
    bool relative = true;
    for (auto _ : state) {
        env.window->SetRelativeCoordinates(relative);
        relative = !relative;
    }
}
BENCHMARK(BM_RelativeShift)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The window is entered again after every computed end of the object moved (a correction turned the
// survey): the ends nobody wrote and the points nobody typed follow, one point typed among them.
void BM_FollowTheObject(benchmark::State& state) {
    Env env;
    env.Load();
    vl::entry::PointGrid& points = env.window->points;
    const int p = points.Find("T32450");
    points.SetCoordinate(p, 2, "96123.5");
    env.window->connections.PointTyped("T32450", {false, true, false});
    vl::SurveyObject& o = env.ws.store.object(1);
    double by = 0.5;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 1; k <= o.shotcount(); ++k) {
            o.shot(k).endx1 += by;
            o.shot(k).endx2 += by;
        }
        by = -by;
        state.ResumeTiming();
        env.window->TakeObjectChanges(o);
    }
}
BENCHMARK(BM_FollowTheObject)->Unit(benchmark::kMillisecond);

// Ten commits of the coordinate window while a correction holds the object's backup, each a point's
// north typed and "Potrdi" (the commit derives the point's shots and computes the object), and the
// correction's undo that restores the backup and makes the ten commits again. The undo should take no
// longer than the ten commits and one computation (BM_ComputeLargest below gives the computation).
struct TenCommits {
    Env env;
    TenCommits() {
        env.Load();
        vl::WriteGeometryBackup(env.ws.mail.backups.corr, env.ws.store.object(1));
    }
    void Commit(int i) {
        vl::entry::PointGrid& points = env.window->points;
        const int p = points.Find("T" + std::to_string(3001 + 6000 * i));
        points.SetCoordinate(p, 2, std::to_string(96000 + 10 * i) + ".5");
        env.window->connections.PointTyped(points.rows[static_cast<std::size_t>(p - 1)].name, {false, true, false});
        env.ws.mail.vnostockMnushrani.clear();
        env.window->zakljucivnos_Click();
        served = served && env.ws.mail.vnostockMnushrani == "-";
    }
    bool served = true;
};

void BM_TenCoordinateCommitsHeld(benchmark::State& state) {
    bool refused = false;
    for (auto _ : state) {
        state.PauseTiming();
        TenCommits t;
        state.ResumeTiming();
        for (int i = 0; i < 10; ++i) t.Commit(i);
        state.counters["inputs"] = static_cast<double>(t.env.ws.mail.backups.corr.inputs.size());
        refused = refused || !t.served;
    }
    if (refused) state.SkipWithError("commit refused");
}
BENCHMARK(BM_TenCoordinateCommitsHeld)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoMakingTenCommitsAgain(benchmark::State& state) {
    TenCommits t;
    for (int i = 0; i < 10; ++i) t.Commit(i);
    vl::ProgramSurveyRoutines routines;
    vl::InputReplay replay(t.env.ws, routines);
    for (auto _ : state) {
        vl::RestoreWithInputs(replay, t.env.ws.mail.backups.corr, 1);
        benchmark::DoNotOptimize(t.env.ws.store.object(1).shot(1).shotlength);
    }
    state.counters["inputs"] = static_cast<double>(t.env.ws.mail.backups.corr.inputs.size());
}
BENCHMARK(BM_UndoMakingTenCommitsAgain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ComputeLargest(benchmark::State& state) {
    Env env;
    for (auto _ : state) vl::ComputeObject(env.ws);
}
BENCHMARK(BM_ComputeLargest)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
