// The readers of the tie lists on the objects where many shot ends meet at one station: 65,025 shots
// from one station ("star") and 65,025 shots between two stations (with equal readings, every end
// meets every other; with differing readings, every pair at the far station is a misclosure). The
// misclosure flag of every shot (as the plan and the correction view draw them), the walk over the
// ties (as the extended profile's unfolding does it) and the correction's search for the next open
// loop. Each reports its peak heap above the level before the run (peak_MB, from the last run).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/compute/compute.h"
#include "core/model/ties_walk.h"
#include "core/workspace.h"
#include "correction/loop_commands.h"
#include "peak_memory.h"

namespace {

enum Shape { kStar, kTwoEqual, kTwoDiffering };

std::unique_ptr<vl::Workspace> Build(Shape shape, int shots) {
    auto ws = std::make_unique<vl::Workspace>();
    ws->store.ResizeObjectArrays(ws->store.shotcapacity(), 1, "Preserve");
    ws->store.currentobject = 1;
    ws->store.EnsureShotFits(shots);
    vl::SurveyObject& o = ws->store.object(1);
    o.objectname = "bench";
    o.SetShotCount(shots);
    for (int k = 1; k <= shots; ++k) {
        vl::Shot& s = o.shot(k);
        if (shape == kStar) {
            s.shotfrom = "A";
            s.shotto = "S" + std::to_string(k);
            s.shotlength = std::to_string(2 + k % 17);
            s.shotazimuth = std::to_string(k % 360);
            s.shotinclination = std::to_string(k % 61 - 30);
        } else {
            bool back = k % 3 == 0;
            s.shotfrom = back ? "B" : "A";
            s.shotto = back ? "A" : "B";
            s.shotlength = shape == kTwoEqual ? "10" : "10." + std::to_string(k);
            s.shotazimuth = back ? "225" : "45";
            s.shotinclination = back ? "-5" : "5";
        }
    }
    vl::ComputeObject(*ws);
    const auto n = static_cast<std::size_t>(shots);
    ws->correction.izbrane.assign(n, '1');
    ws->correction.izbraneto.assign(n, '0');
    ws->correction.izbraneta.assign(n, '0');
    return ws;
}

template <class Work> void Run(benchmark::State& state, Work&& work) {
    auto ws = Build(static_cast<Shape>(state.range(0)), static_cast<int>(state.range(1)));
    double result = 0;
    for (auto _ : state) result = work(*ws);
    bench::PeakHeap peak;
    work(*ws);
    state.counters["peak_MB"] = peak.MB();
    state.counters["result"] = result;
}

void BM_MisclosureFlags(benchmark::State& state) {
    Run(state, [](vl::Workspace& ws) {
        const vl::SurveyObject& o = ws.store.object(1);
        int flagged = 0;
        for (int k = 1; k <= o.shotcount(); ++k) flagged += vl::HasTieWithStatus(o, k, 0, '-');
        return static_cast<double>(flagged);
    });
}

void BM_WalkTies(benchmark::State& state) {
    Run(state, [](vl::Workspace& ws) {
        const vl::SurveyObject& o = ws.store.object(1);
        int reached = 0;
        vl::WalkTies(o, 1, [](int) { return true; }, [&](int, int, int, int) { ++reached; });
        return static_cast<double>(reached);
    });
}

void BM_FindNextOpenLoop(benchmark::State& state) {
    Run(state, [](vl::Workspace& ws) {
        ws.correction.resumeSet = false;
        ws.correction.lastLoop.clear();
        std::string hint;
        vl::FindNextOpenLoop(ws, hint);
        return static_cast<double>(ws.correction.lastLoop.size());
    });
}

void Shapes(benchmark::internal::Benchmark* b) {
    for (int shape : {kStar, kTwoEqual, kTwoDiffering}) b->Args({shape, 65025});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MisclosureFlags)->Apply(Shapes);
BENCHMARK(BM_WalkTies)->Apply(Shapes);
BENCHMARK(BM_FindNextOpenLoop)->Apply(Shapes);

} // namespace
