// The extended profile's flip editor at the store's limits, without the redraw: flipping the section
// of a 65,025-shot passage (almost the whole passage hangs beyond the selected shot), and flipping
// every checked object by direction limits, by a letter and back to the azimuth rule over 255 objects
// of 4,096 shots (about a million shots).

#include <benchmark/benchmark.h>

#include "bench_survey.h"
#include "core/compute/compute.h"
#include "core/workspace.h"
#include "views/extended/extended_model.h"
#include "views/extended/flips.h"

namespace {

void BM_FlipSection_65025(benchmark::State& state) {
    vl::Workspace ws;
    ws.store.ResizeObjectArrays(vl::kMaxShots, 1, "Preserve");
    ws.store.currentobject = 1;
    vl::SurveyObject& o = ws.store.object(1);
    o.objectid = "AAAAA";
    o.fixt = "T0";
    o.fixx = o.fixy = o.fixz = "0";
    bench::FillPassage(o, vl::kMaxShots, "");
    vl::ComputeObject(ws);
    o.drawobject = true;
    vl::extended::ExtendedModel m;
    vl::extended::LoadExtendedProfile(ws, m);
    m.obizbor = 1;
    m.izbor = 1000;
    std::size_t section = vl::extended::SectionShots(ws, m, 1, m.izbor).size();
    for (auto _ : state) {
        vl::extended::ApplyFlipCommand(ws, m, vl::extended::FlipCommand::FlipSection);
        benchmark::DoNotOptimize(m.object(1).preklop.data());
    }
    state.counters["section_shots"] = static_cast<double>(section);
}

// 255 checked objects of 4,096 shots; the flip model sized as the window's load sizes it.
void BuildMany(vl::Workspace& ws, vl::extended::ExtendedModel& m) {
    constexpr int kObjects = 255, kShots = 4096;
    ws.store.ResizeObjectArrays(kShots, kObjects, "Preserve");
    m.objects.assign(kObjects + 1, vl::extended::ObjectModel{});
    m.object(0).preklop.assign(1, 0);
    for (int i = 1; i <= kObjects; ++i) {
        vl::SurveyObject& o = ws.store.object(i);
        bench::FillPassage(o, kShots, "");
        o.shotstatus.assign(kShots, '2');
        o.drawable = o.drawobject = true;
        m.object(i).preklop.assign(kShots + 1, 90);
    }
    m.obizbor = 1;
    m.izbor = 1;
}

void Bulk(benchmark::State& state, const char* answer) {
    vl::Workspace ws;
    vl::extended::ExtendedModel m;
    BuildMany(ws, m);
    for (auto _ : state) {
        if (answer) vl::extended::FlipByLimits(ws, m, answer, false);
        else vl::extended::ResetFlips(ws, m);
        benchmark::DoNotOptimize(m.object(255).preklop.data());
    }
    state.counters["shots"] = 255.0 * 4096;
}

void BM_FlipByLimits_255x4096(benchmark::State& state) { Bulk(state, "90/270"); }
void BM_FlipAllLeft_255x4096(benchmark::State& state) { Bulk(state, "L"); }
void BM_ResetFlips_255x4096(benchmark::State& state) { Bulk(state, nullptr); }

} // namespace

BENCHMARK(BM_FlipSection_65025)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipByLimits_255x4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipAllLeft_255x4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResetFlips_255x4096)->Unit(benchmark::kMillisecond);
