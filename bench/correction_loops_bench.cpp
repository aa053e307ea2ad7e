// The correction window's searches on the largest objects: finding and closing the one open loop of a
// 65,025-shot ring, walking a ladder of 2,000 rungs until the loop and chain lists reach their bound,
// and preparing a section deformation with every shot end marked (on a ring, where ends meet in
// pairs, and on a star, where all of them meet at one station).

#include <benchmark/benchmark.h>

#include <string>

#include "core/compute/compute.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "correction_bench_objects.h"
#include "correction/loop_commands.h"
#include "correction/path_search.h"
#include "state/requests.h"

namespace {

vl::SurveyObject& NewObject(vl::Workspace& ws, int shots) {
    return bench::NewCorrectionObject(ws, shots);
}

void SetShot(vl::Shot& s, const std::string& from, const std::string& to, double length, double azimuth) {
    s.shotfrom = from;
    s.shotto = to;
    s.shotlength = vl::text::PlainNumber(length);
    s.shotazimuth = vl::text::PlainNumber(azimuth);
    s.shotinclination = "0";
}

void ClearMasks(vl::Workspace& ws, char ends) {
    const auto n = static_cast<std::size_t>(ws.store.object(1).shotcount());
    ws.correction.izbrane.assign(n, '1');
    ws.correction.izbraneto.assign(n, ends);
    ws.correction.izbraneta.assign(n, ends);
}

// A ring of 65,025 shots turning once round, its last shot a little long: one misclosure.
void BuildRing(vl::Workspace& ws) {
    const int n = vl::kMaxShots;
    vl::SurveyObject& o = NewObject(ws, n);
    for (int k = 1; k <= n; ++k)
        SetShot(o.shot(k), "R" + std::to_string(k - 1), "R" + std::to_string(k % n), k == n ? 1.5 : 1,
                360.0 * (k - 1) / n);
    vl::ComputeObject(ws);
    ClearMasks(ws, '0');
}

// Two rails of 1,999 shots and 2,000 rungs between them.
void BuildLadder(vl::Workspace& ws, int rungs) {
    vl::SurveyObject& o = NewObject(ws, 3 * rungs - 2);
    int k = 0;
    for (int i = 1; i <= rungs; ++i) {
        const std::string l = "L" + std::to_string(i), r = "R" + std::to_string(i);
        SetShot(o.shot(++k), l, r, i == rungs ? 1.02 : 1, 90);
        if (i < rungs) {
            SetShot(o.shot(++k), l, "L" + std::to_string(i + 1), 1, 0);
            SetShot(o.shot(++k), r, "R" + std::to_string(i + 1), 1, 0);
        }
    }
    vl::ComputeObject(ws);
    ClearMasks(ws, '0');
}

void BM_FindOpenLoopInRing65025(benchmark::State& state) {
    vl::Workspace ws;
    BuildRing(ws);
    std::string hint;
    for (auto _ : state) {
        ws.correction.resumeSet = false;
        ws.correction.lastLoop.clear();
        const vl::OrderResult r = vl::FindNextOpenLoop(ws, hint);
        if (!r.message.empty() || ws.correction.lastLoop.size() != static_cast<std::size_t>(vl::kMaxShots))
            state.SkipWithError("no loop found");
    }
}
BENCHMARK(BM_FindOpenLoopInRing65025)->Unit(benchmark::kMillisecond);

void BM_CloseOpenLoopInRing65025(benchmark::State& state) {
    vl::Workspace ws;
    BuildRing(ws);
    std::string hint;
    vl::FindNextOpenLoop(ws, hint);
    const vl::CorrectionSelection found = ws.correction;
    for (auto _ : state) {
        state.PauseTiming();
        ws.correction = found;
        std::string word(vl::req::kZankaenakomerno);
        state.ResumeTiming();
        const vl::OrderResult r = vl::CloseOpenLoop(ws, word);
        if (!r.post || ws.correction.loopSteps.size() != static_cast<std::size_t>(vl::kMaxShots))
            state.SkipWithError("not posted");
    }
}
BENCHMARK(BM_CloseOpenLoopInRing65025)->Unit(benchmark::kMillisecond);

void BM_LadderLoopsReachTheBound(benchmark::State& state) {
    vl::Workspace ws;
    BuildLadder(ws, 2000);
    std::size_t paths = 0;
    for (auto _ : state) {
        const vl::LoopPathList list = vl::EnumerateLoopPaths(ws.store.object(1), +1);
        if (!list.cut) state.SkipWithError("the bound was not reached");
        paths = list.paths.size();
    }
    state.counters["paths"] = static_cast<double>(paths);
}
BENCHMARK(BM_LadderLoopsReachTheBound)->Unit(benchmark::kMillisecond);

void BM_LadderChainsReachTheBound(benchmark::State& state) {
    vl::Workspace ws;
    BuildLadder(ws, 2000);
    std::vector<vl::Chain> chains;
    for (auto _ : state) {
        bool cut = false;
        // From L1 to the far end of the last rung.
        vl::FindChainBetweenPoints(ws, 1, 1, 1, -(3 * 2000 - 2), chains, cut);
        if (!cut) state.SkipWithError("the bound was not reached");
    }
    state.counters["chains"] = static_cast<double>(chains.size());
}
BENCHMARK(BM_LadderChainsReachTheBound)->Unit(benchmark::kMillisecond);

// Every end of every shot is a stationary point except the point to be moved; the target is another
// station. The marks are spread, the chains searched and ordered: the order up to its request.
void DeformWithAllEndsMarked(benchmark::State& state, vl::Workspace& ws, int point, int target) {
    for (auto _ : state) {
        state.PauseTiming();
        ClearMasks(ws, 's');
        ws.correction.izbraneto[static_cast<std::size_t>(point - 1)] = 'i';
        ws.correction.glavaq = 1;
        ws.correction.glavaw = target;
        std::string word(vl::req::kPoligonenakomerno);
        state.ResumeTiming();
        const vl::OrderResult r = vl::DeformPolygonSection(ws, word);
        if (!r.post) state.SkipWithError("not posted");
    }
}

void BM_DeformAllEndsMarkedRing65025(benchmark::State& state) {
    vl::Workspace ws;
    BuildRing(ws);
    DeformWithAllEndsMarked(state, ws, 100, -30000);
}
BENCHMARK(BM_DeformAllEndsMarkedRing65025)->Unit(benchmark::kMillisecond);

// Every shot meets every other at the centre, so the tie lists grow with the square of the shots: a
// star of 2,000 shots already holds four million tie entries.
void BM_DeformAllEndsMarkedStar2000(benchmark::State& state) {
    vl::Workspace ws;
    const int n = 2000;
    vl::SurveyObject& o = NewObject(ws, n);
    for (int k = 1; k <= n; ++k) SetShot(o.shot(k), "C", "S" + std::to_string(k), 1, 360.0 * k / n);
    vl::ComputeObject(ws);
    DeformWithAllEndsMarked(state, ws, 1, -2);
}
BENCHMARK(BM_DeformAllEndsMarkedStar2000)->Unit(benchmark::kMillisecond);

} // namespace
