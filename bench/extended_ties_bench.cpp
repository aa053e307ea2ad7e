// Loading the extended profile where many shot ends meet: 65,025 shots all from one station ("star")
// and 65,025 shots all between the same two stations. The window reads the tie lists from the
// object's station groups, so both cost memory and time in proportion to the shots; the peak heap of
// one load is reported as a counter.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/compute/compute.h"
#include "core/model/switches.h"
#include "core/workspace.h"
#include "peak_memory.h"
#include "views/extended/extended_model.h"
#include "views/extended/extended_renderer.h"
#include "views/output/canvas.h"

namespace {

std::string Reading(int v, int modulo) {
    v %= modulo;
    return std::to_string(v / 100) + "." + std::to_string(v % 100 / 10) + std::to_string(v % 10);
}

std::unique_ptr<vl::Workspace> Build(bool star) {
    auto ws = std::make_unique<vl::Workspace>();
    ws->store.ResizeObjectArrays(ws->store.shotcapacity(), 1, "Preserve");
    ws->store.currentobject = 1;
    ws->store.EnsureShotFits(vl::kMaxShots);
    vl::SurveyObject& o = ws->store.object(1);
    o.objectid = "AAAAA";
    o.objectname = "bench";
    o.SetShotCount(vl::kMaxShots);
    for (int k = 1; k <= o.shotcount(); ++k) {
        vl::Shot& s = o.shot(k);
        s.shotswitches = vl::EmptySwitchRecord();
        s.up1 = "1";
        s.down1 = "0.5";
        if (star) {
            s.shotfrom = "A";
            s.shotto = "S" + std::to_string(k);
            s.shotlength = Reading(k * 7 + 20, 3000);
            s.shotazimuth = Reading(k * 37, 36000);
            s.shotinclination = Reading(k * 11, 8000);
        } else {
            const bool back = k % 3 == 0; // every third measured backwards; all ends meet
            s.shotfrom = back ? "B" : "A";
            s.shotto = back ? "A" : "B";
            s.shotlength = "10";
            s.shotazimuth = back ? "225" : "45";
            s.shotinclination = back ? "-5" : "5";
        }
    }
    vl::ComputeObject(*ws);
    ws->store.object(1).drawobject = true;
    return ws;
}

void Load(benchmark::State& state, bool star) {
    auto ws = Build(star);
    vl::extended::ExtendedModel m;
    for (auto _ : state) {
        vl::extended::LoadExtendedProfile(*ws, m);
        benchmark::DoNotOptimize(m.object(1).unfold.data());
    }
    // One load into a fresh model, for its peak heap above the computed survey.
    vl::extended::ExtendedModel fresh;
    bench::PeakHeap peak;
    vl::extended::LoadExtendedProfile(*ws, fresh);
    state.counters["peak_MB"] = peak.MB();
    state.counters["shots"] = fresh.object(1).shotcount();
}

// One repaint with walls joined at the shots' ends and misclosure links, into a canvas that draws
// nothing (the walk over the shots and their ties is what is measured). Only the star: on the
// two-station object every to-end joins its walls with every other one, n squared polygons.
void Repaint(benchmark::State& state, bool star) {
    auto ws = Build(star);
    ws->graphics.modeljoin = 1;
    ws->graphics.modelfilled = 1;
    vl::extended::ExtendedModel m;
    vl::extended::LoadExtendedProfile(*ws, m);
    vl::extended::ExtendedView v;
    v.width = 1600 * 15;
    v.height = 1000 * 15;
    v.checks.stene = true;
    v.checks.diskrepance = true;
    vl::extended::ActivateExtendedProfile(*ws, m, {v.width, v.height, ""});
    vl::NullCanvas canvas;
    for (auto _ : state) vl::extended::DrawExtendedProfile(*ws, m, v, canvas);
    bench::PeakHeap peak;
    vl::extended::DrawExtendedProfile(*ws, m, v, canvas);
    state.counters["peak_MB"] = peak.MB();
}

void BM_RepaintExtended_65025_Star(benchmark::State& state) { Repaint(state, true); }

void BM_LoadExtended_65025_Star(benchmark::State& state) { Load(state, true); }
void BM_LoadExtended_65025_TwoStations(benchmark::State& state) { Load(state, false); }

} // namespace

BENCHMARK(BM_LoadExtended_65025_Star)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadExtended_65025_TwoStations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintExtended_65025_Star)->Unit(benchmark::kMillisecond);
