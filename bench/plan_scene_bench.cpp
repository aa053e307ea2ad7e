// Preparing the plan's scene on activation (placement through links, ranges, centroid, selection,
// note-keyword extents, draw order, distance range, view fit) for the largest object and for the
// most objects.

#include <benchmark/benchmark.h>

#include "plan_bench_survey.h"
#include "views/plan/plan_view.h"

namespace {

void Prepare(benchmark::State& state, int objects, int shots) {
    vl::Workspace ws;
    bench::BuildPlanSurvey(ws, objects, shots);
    ws.graphics.notes.rows = {vl::KeywordRow{"sirina=", vl::RgbColour(200, 0, 0)}};
    for (auto _ : state) {
        vl::PlanViewState view;
        view.width = 24000;
        view.height = 15000;
        vl::PlanScene scene;
        benchmark::DoNotOptimize(vl::ActivatePlan(ws, view, scene));
        benchmark::DoNotOptimize(scene.items.data());
    }
    state.counters["records"] = static_cast<double>(objects) * shots;
}

void BM_PlanScene_1x65025(benchmark::State& state) {
    Prepare(state, 1, vl::kMaxShots);
}
void BM_PlanScene_255x2000(benchmark::State& state) {
    Prepare(state, 255, 2000);
}

// The draw order alone on heights that are mostly whole numbers (many ties for the halving).
void BM_PlanDrawOrder_65025(benchmark::State& state) {
    std::vector<vl::DrawOrderInput> in;
    for (int k = 1; k <= vl::kMaxShots; ++k)
        in.push_back({{1, k, false}, static_cast<double>((k * 7919) % 301) - 150 + (k % 5 == 0 ? 0.5 : 0)});
    for (auto _ : state) benchmark::DoNotOptimize(vl::OrderByInsertion(in).data());
}

} // namespace

BENCHMARK(BM_PlanScene_1x65025)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanScene_255x2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanDrawOrder_65025)->Unit(benchmark::kMillisecond);
