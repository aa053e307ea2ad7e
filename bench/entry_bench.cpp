// Shot-entry window: loading a 65,025-shot object into the grid, committing it through the
// dispatcher, and pasting 10,000 rows from the clipboard. Runs on the offscreen platform.
#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "bench_window.h"
#include "core/workspace.h"
#include "entry/ui/vnos.h"
#include "mainwindow/dispatcher.h"
#include "mainwindow/survey_routines.h"
#include "platform/clipboard.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"

namespace {

using bench::App;

// The commit's own work: the grid copied into the object; computing is measured apart.
class CopyOnlyRoutines : public vl::ProgramSurveyRoutines {
  public:
    // Off unless a benchmark sets it; BM_CommitFromGrid takes it from its second argument, so both
    // kinds of commit run through the same dispatcher.
    bool compute = false;
    void ComputeObject(vl::Workspace& ws) override {
        if (compute) vl::ProgramSurveyRoutines::ComputeObject(ws);
    }
    // Left empty so that compiling the room list adds no time to a commit.
    void CompileRoomList(vl::Workspace&) override {}
};

// Gives the dispatcher its way to the grid; the pointer stays null until Env has made the window.
class Host : public vl::RequestHost {
  public:
    vl::Vnos* vnos = nullptr;
    vl::EntryGrid* ShotEntryGrid() override { return vnos; }
};

using bench::MainStandIn;

// Members are initialised in the order they are declared, so ws, host and routines must stay above
// dispatcher, whose initialiser takes them.
struct Env {
    vl::Workspace ws;
    vl::ScriptedPrompter prompter;
    vl::MemorySettingsStore settings;
    vl::MemoryClipboard clipboard;
    CopyOnlyRoutines routines;
    Host host;
    vl::Dispatcher dispatcher{ws, host, routines};
    MainStandIn mainHost;
    vl::Vnos* vnos = nullptr;

    explicit Env(int shots) {
        // Comes first because Qt needs its application object before any widget, and the window is
        // made further down.
        App();
        ws.prompter = &prompter;
        ws.settingsStore = &settings;
        ws.clipboard = &clipboard;
        ws.store.SetShotCapacity(shots + 100);
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
        ws.store.currentobject = 1;
        vl::SurveyObject& o = ws.store.object(1);
        o.objectname = "Velika";
        o.objectid = "ABCDE";
        o.objectpath = "/tmp/velika.kvx";
        o.SetShotCount(shots);
        for (int k = 1; k <= shots; ++k) {
            vl::Shot& s = o.shot(k);
            // Shot k runs from station k-1 to station k, so the object is one unbranched chain.
            s.shotfrom = std::to_string(k - 1);
            s.shotto = std::to_string(k);
            // The texts vary with k: shot 361 gets length 3.21 and azimuth 1.5, and every seventh
            // shot gets a note.
            s.shotlength = "3.2" + std::to_string(k % 10);
            s.shotazimuth = std::to_string(k % 360) + ".5";
            s.shotinclination = "-12.25";
            s.left1 = "0.5";
            s.right1 = "1.25";
            s.up1 = "2";
            s.down1 = "0.3";
            s.shotnote = k % 7 ? "" : "opomba";
        }
        mainHost.dispatcher = &dispatcher;
        vnos = new vl::Vnos(ws, &mainHost);
        host.vnos = vnos;
        ws.shotEntry.klabel = "ABCDE";
    }
    // The window is deleted in the destructor's body, while the workspace and dispatcher it was
    // wired to still exist; members are destroyed only after the body ends.
    ~Env() {
        vnos->zakljucivnosTag.clear();
        delete vnos;
    }
    void Load() {
        // Set again before every activation, so repeated loads start from the same tag.
        vnos->Tag = "main";
        vnos->Form_Activate();
    }
};

void BM_LoadIntoGrid(benchmark::State& state) {
    Env env(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        env.Load();
        benchmark::DoNotOptimize(env.vnos->grid.RowCount());
    }
}
BENCHMARK(BM_LoadIntoGrid)->Arg(65025)->Unit(benchmark::kMillisecond);

void BM_CommitFromGrid(benchmark::State& state) {
    Env env(static_cast<int>(state.range(0)));
    env.routines.compute = state.range(1) != 0;
    // The grid is filled once, outside the timing; the loop then commits the same rows again and
    // again.
    env.Load();
    for (auto _ : state) {
        env.vnos->zakljucivnos_Click();
        benchmark::DoNotOptimize(env.ws.store.object(1).shotcount());
    }
}
// Second argument 1: the commit includes computing the object.
BENCHMARK(BM_CommitFromGrid)->Args({65025, 0})->Args({65025, 1})->Unit(benchmark::kMillisecond);

void BM_ScrollThroughGrid(benchmark::State& state) {
    Env env(65025);
    env.Load();
    env.vnos->resize(1000, 700);
    for (auto _ : state) {
        // Sixteen jumps, to rows 1, 4097 and so on up to 61441, followed by one grab that renders
        // the viewport where the last jump left it.
        for (int top = 1; top < 65025; top += 4096) env.vnos->SetTopRow(top);
        env.vnos->tabela->viewport()->grab();
    }
}
BENCHMARK(BM_ScrollThroughGrid)->Unit(benchmark::kMillisecond);

void BM_Paste(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Env env(1);
    env.Load();
    // The answer is queued before the click that asks for the number of rows; the object starts
    // with a single shot.
    env.prompter.inputs.push_back(std::to_string(rows));
    env.vnos->mnustevilo_Click();
    std::string block;
    // Each row has nine tab-separated fields and ends in CR LF; row 0 starts with stations 0 and
    // 1. The length is written with a decimal comma, the last field with a point.
    for (int r = 0; r < rows; ++r)
        block += std::to_string(r) + "\t" + std::to_string(r + 1) + "\t4,5\t123\t-5\t1\t1\t2\t0.5\r\n";
    env.clipboard.SetText(block);
    env.vnos->tabela->setFocus();
    env.vnos->SetCurrentCell(1, 1);
    for (auto _ : state) {
        env.vnos->mnupaste_Click();
        benchmark::DoNotOptimize(env.vnos->grid.RowCount());
    }
}
BENCHMARK(BM_Paste)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
