// The point tools' station list of the largest object: 65,025 shots, with a closing shot every 100
// shots so that several hundred stations also get misclosure variants.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_survey.h"
#include "core/compute/compute.h"
#include "core/workspace.h"
#include "tools/point_tools.h"

namespace {

void BM_StationList65025(benchmark::State& state) {
    vl::Workspace ws;
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
    ws.store.currentobject = 1;
    ws.store.EnsureShotFits(vl::kMaxShots);
    vl::SurveyObject& o = ws.store.object(1);
    bench::FillPassage(o, vl::kMaxShots, "");
    for (int k = 100; k <= vl::kMaxShots; k += 100) o.shot(k).shotto = "T" + std::to_string(k - 97);
    vl::ComputeObject(ws);
    std::size_t items = 0;
    for (auto _ : state) {
        const auto list = vl::BuildStationList(o);
        items = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_StationList65025)->Unit(benchmark::kMillisecond);

} // namespace
