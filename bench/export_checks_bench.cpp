// The checks an export or a save adds before writing, at the largest sizes: the delimited file read
// back through its import (65,025 shots), the On Station file read back through the
// import beside the writer's own time (65,025 shots; 255 objects), and the digest a save keeps of the
// geometry it wrote (65,025 shots); and the On Station file of the largest grid.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>

#include "bench_survey.h"
#include "core/compute/compute.h"
#include "core/workspace.h"
#include "exchange/delimited.h"
#include "exchange/onstation.h"
#include "state/geometry_backup.h"

namespace {

using namespace vl;
using namespace vl::exchange;

// The delimited export's read-back at its largest: one object of 65,025 computed shots, every other
// to-station holding the separator (quoted, so nothing differs), written and read back through the
// comma entry; and the same through the blank entry, where every note's blank comes back as itself.
void BM_DelimitedReadBack65025(benchmark::State& state) {
    Workspace ws;
    ws.store.ResizeObjectArrays(kMaxShots, 1, "Preserve2D");
    SurveyObject& o = ws.store.object(1);
    bench::FillPassage(o, kMaxShots, "opomba, velika");
    o.objectname = "Jama";
    for (int k = 1; k <= kMaxShots; k += 2) o.shot(k).shotto = "K," + std::to_string(k);
    ws.store.currentobject = 1;
    ComputeObject(ws);
    const int entry = static_cast<int>(state.range(0));
    const std::string bytes = WriteDelimited(o, DelimitedWriteSeparator(entry));
    std::size_t differences = 0;
    for (auto _ : state)
        differences =
            ImportReadBack(ws, {1}, ReadDelimited(bytes, DelimitedReadEntry(entry)), kDelimitedFormat, "jama.csv").size();
    state.counters["differences"] = static_cast<double>(differences);
}
BENCHMARK(BM_DelimitedReadBack65025)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

// The On Station export at its largest: the file written, and the file read back through the import
// (reading, tying, computing, placing) and compared with the objects, once for one object of 65,025
// computed shots and once for 255 objects of 255 computed shots each (every object its own station
// names, fixed at a place of its own, so that nothing differs); and once more with 65,025 differences
// (every shot's passage dimensions at its to-station, which the file does not carry).
struct OnStationExport {
    Workspace ws;
    std::vector<int> rows;
    std::string bytes;
    OnStationExport(int objects, int shots, bool toStation) {
        for (int i = 1; i <= objects; ++i) {
            ws.store.ResizeObjectArrays(std::max(shots, kInitialShotCapacity), i, "Preserve2D");
            SurveyObject& o = ws.store.object(i);
            bench::FillPassage(o, shots, "opomba");
            for (int k = 1; k <= shots; ++k) {
                Shot& s = o.shot(k);
                s.shotfrom = std::to_string(i) + "." + s.shotfrom;
                s.shotto = std::to_string(i) + "." + s.shotto;
                if (toStation) s.up2 = "1";
            }
            o.objectname = "Objekt " + std::to_string(i);
            o.objectid = "ID" + std::to_string(i);
            o.fixt = o.shot(1).shotfrom;
            o.fixx = std::to_string(100 * i);
            o.fixy = "0";
            o.fixz = "0";
            ws.store.currentobject = i;
            ComputeObject(ws);
            rows.push_back(i);
        }
        bytes = WriteOnStation(ws.store, rows, "jama", 1, nullptr);
    }
};

void BM_OnStationWrite(benchmark::State& state) {
    const OnStationExport e(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    for (auto _ : state) benchmark::DoNotOptimize(WriteOnStation(e.ws.store, e.rows, "jama", 1, nullptr));
}
BENCHMARK(BM_OnStationWrite)->Args({1, kMaxShots})->Args({kMaxObjects, 255})->Unit(benchmark::kMillisecond);

// Page faults (first touches of fresh memory) are counted beside the time: on a virtual machine each
// costs tens of microseconds, and the read-back makes the survey twice more (the reader's shots, the
// objects they fill).
long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void BM_OnStationReadBack(benchmark::State& state) {
    const OnStationExport e(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                            state.range(2) != 0);
    std::size_t differences = 0;
    long faults = 0;
    for (auto _ : state) {
        const long before = MinorFaults();
        differences = OnStationReadBack(e.ws, e.rows, e.bytes, 1, nullptr, "jama.cdi").size();
        faults += MinorFaults() - before;
    }
    state.counters["differences"] = static_cast<double>(differences);
    state.counters["page_faults"] =
        benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OnStationReadBack)
    ->Args({1, kMaxShots, 0})
    ->Args({kMaxObjects, 255, 0})
    ->Args({1, kMaxShots, 1})
    ->Unit(benchmark::kMillisecond);

// The On Station export with the largest grid a file may bring (16,000,000 nodes, 4000 x 4000): every
// height is written as the grid files it, whatever text the node holds.
void BM_OnStationWriteLargestGrid(benchmark::State& state) {
    SurveyStore store;
    store.ResizeObjectArrays(kInitialShotCapacity, 1, "Preserve2D");
    bench::FillPassage(store.object(1), 10, "opomba");
    SurfaceGrid grid;
    grid.rows = grid.cols = 4000;
    grid.west = "405000";
    grid.east = "445000";
    grid.south = "120000";
    grid.north = "160000";
    grid.cellSize = "10";
    grid.cells.resize(static_cast<std::size_t>(grid.rows) * grid.cols);
    for (std::size_t k = 0; k < grid.cells.size(); ++k) grid.cells[k] = std::to_string(1000 + k % 997) + ".25";
    for (auto _ : state) benchmark::DoNotOptimize(WriteOnStation(store, {1}, "jama", 1, &grid));
}
BENCHMARK(BM_OnStationWriteLargestGrid)->Unit(benchmark::kMillisecond);

void BM_GeometryDigest65025(benchmark::State& state) {
    SurveyObject o;
    bench::FillPassage(o, kMaxShots, "opomba");
    for (auto _ : state) benchmark::DoNotOptimize(GeometryDigest(o));
}
BENCHMARK(BM_GeometryDigest65025)->Unit(benchmark::kMillisecond);

} // namespace
