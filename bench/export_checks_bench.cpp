// The checks an export or a save adds before writing, at the largest sizes: the delimited file's
// names that its separator would make one (65,025 shots), the On Station file's names held at different
// places in 255 objects and the values its reader would cut (65,025 shots), and the digest a save keeps
// of the geometry it wrote (65,025 shots).
#include <benchmark/benchmark.h>

#include "bench_survey.h"
#include "exchange/delimited.h"
#include "exchange/onstation.h"
#include "state/geometry_backup.h"

namespace {

using namespace vl;
using namespace vl::exchange;

void BM_DelimitedMergedStations65025(benchmark::State& state) {
    SurveyObject o;
    bench::FillPassage(o, kMaxShots, "opomba");
    for (int k = 1; k <= kMaxShots; k += 2) o.shot(k).shotto = "K," + std::to_string(k);
    for (auto _ : state) benchmark::DoNotOptimize(DelimitedMergedStations(o, ','));
}
BENCHMARK(BM_DelimitedMergedStations65025)->Unit(benchmark::kMillisecond);

// 255 objects of 255 computed shots, each fixed at a station "1" of its own place.
void BM_OnStationNameClashes255(benchmark::State& state) {
    SurveyStore store;
    store.ResizeObjectArrays(300, kMaxObjects, "Preserve");
    std::vector<int> rows;
    for (int i = 1; i <= kMaxObjects; ++i) {
        SurveyObject& o = store.object(i);
        bench::FillPassage(o, 255, "");
        o.shotstatus.assign(255, '2');
        o.objectid = "ID" + std::to_string(i);
        o.fixt = "1";
        o.fixx = std::to_string(100 * i);
        o.fixy = "0";
        o.fixz = "0";
        rows.push_back(i);
    }
    for (auto _ : state) benchmark::DoNotOptimize(OnStationNameClashes(store, rows));
}
BENCHMARK(BM_OnStationNameClashes255)->Unit(benchmark::kMillisecond);

// Every value of a 65,025-shot object read back by the reader's line rules.
void BM_OnStationCutValues65025(benchmark::State& state) {
    SurveyStore store;
    store.ResizeObjectArrays(kMaxShots + 1, 1, "Preserve");
    bench::FillPassage(store.object(1), kMaxShots, "opomba");
    for (auto _ : state) benchmark::DoNotOptimize(OnStationCutValues(store, {1}, "jama", 1, nullptr));
}
BENCHMARK(BM_OnStationCutValues65025)->Unit(benchmark::kMillisecond);

void BM_GeometryDigest65025(benchmark::State& state) {
    SurveyObject o;
    bench::FillPassage(o, kMaxShots, "opomba");
    for (auto _ : state) benchmark::DoNotOptimize(GeometryDigest(o));
}
BENCHMARK(BM_GeometryDigest65025)->Unit(benchmark::kMillisecond);

} // namespace
