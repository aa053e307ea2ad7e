// The correction engine on the largest objects: closing a loop of 65,025 shots, and bending a section
// along 1,000 chains of 500 steps each (chains that share their first 440 shots, so that every bent
// shot of the shared part reduces the displacement of 999 later chains). Each run includes the
// recomputations of the object that the operation ends with.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "core/compute/compute.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "correction_bench_objects.h"
#include "correction/correction_engine.h"

namespace {

constexpr double kPi = 3.14159265358979;

vl::SurveyObject& NewObject(vl::Workspace& ws, int shots) {
    return bench::NewCorrectionObject(ws, shots);
}

void SetShot(vl::Shot& s, const std::string& from, const std::string& to, double length, double azimuth,
             double inclination) {
    s.shotfrom = from;
    s.shotto = to;
    s.shotlength = vl::text::PlainNumber(length);
    s.shotazimuth = vl::text::PlainNumber(azimuth);
    s.shotinclination = vl::text::PlainNumber(inclination);
}

// A ring of 65,025 shots whose azimuths turn once round, with a small error in every shot; selects
// the two ends that the computation leaves apart and every shot of the walk between them.
void BuildRing(vl::Workspace& ws) {
    const int n = vl::kMaxShots;
    vl::SurveyObject& o = NewObject(ws, n);
    for (int k = 1; k <= n; ++k) {
        const double azimuth = 360.0 * (k - 1) / n + 0.01 * ((k * 13) % 5);
        SetShot(o.shot(k), "R" + std::to_string(k - 1), "R" + std::to_string(k % n), 1 + 0.001 * (k % 7),
                azimuth < 360 ? azimuth : azimuth - 360, (k % 9) - 4.0);
    }
    vl::ComputeObject(ws);
    vl::CorrectionSelection& sel = ws.correction;
    sel.repq = sel.glavaq = 1;
    for (int a = 1; a <= n && sel.repw == 0; ++a) {
        const int next = a == n ? 1 : a + 1;
        for (const vl::TieEntry& e : vl::TieList(o, a)) {
            if (e.other != next || e.thisEnd != '2' || e.status1 != 'b') continue;
            sel.repw = next > a ? -a : 1;
            sel.glavaw = next > a ? next : -n;
            for (int i = 0; i < n; ++i)
                sel.loopSteps.push_back(next > a ? vl::WalkStep{(a - 1 - i + n) % n + 1, false}
                                                 : vl::WalkStep{1 + i, true});
        }
    }
}

// Runs the operation words[range(0)] on a fresh copy of the object in every iteration.
void RunOperation(benchmark::State& state, vl::Workspace& ws, const char* const (&words)[3]) {
    const vl::SurveyObject original = ws.store.object(1);
    for (auto _ : state) {
        state.PauseTiming();
        ws.store.object(1) = original;
        state.ResumeTiming();
        if (vl::ApplyCorrection(ws, words[state.range(0)]) != vl::CorrectionOutcome::kApplied)
            state.SkipWithError("refused");
    }
    state.SetLabel(words[state.range(0)]);
}

void BM_CloseLoop65025(benchmark::State& state) {
    vl::Workspace ws;
    BuildRing(ws);
    if (ws.correction.loopSteps.empty()) state.SkipWithError("the ring has no misclosure");
    const char* const words[] = {"zankaenakomerno", "zankadolzine", "zankakoti"};
    RunOperation(state, ws, words);
}
BENCHMARK(BM_CloseLoop65025)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A trunk of 440 shots from the point to be moved, then 1,000 branches of 60 shots, each ending at a
// stationary point: chain j walks the trunk and branch j.
void BuildFan(vl::Workspace& ws) {
    const int trunk = 440, branches = 1000, branch = 60;
    vl::SurveyObject& o = NewObject(ws, trunk + branches * branch);
    int k = 0;
    for (int i = 0; i < trunk; ++i)
        SetShot(o.shot(++k), "T" + std::to_string(i), "T" + std::to_string(i + 1), 2, (i * 7) % 360, (i % 11) - 5.0);
    vl::CorrectionSelection& sel = ws.correction;
    for (int j = 0; j < branches; ++j) {
        vl::Chain chain;
        for (int i = 1; i <= trunk; ++i) chain.steps.push_back({i, true});
        for (int i = 0; i < branch; ++i) {
            const std::string from = i == 0 ? "T" + std::to_string(trunk) : "B" + std::to_string(j) + "_" + std::to_string(i);
            SetShot(o.shot(++k), from, "B" + std::to_string(j) + "_" + std::to_string(i + 1), 1.5,
                    (j * 0.36 + i * 3), (i % 5) - 2.0);
            chain.steps.push_back({k, true});
        }
        chain.end = vl::ChainEnd::kStationary;
        sel.chainOrder.push_back(j);
        sel.chainpaths.push_back(std::move(chain));
    }
    o.fixt = "T100"; // the point to be moved is not the fixed station
    vl::ComputeObject(ws);
    sel.izbrane.assign(static_cast<std::size_t>(o.shotcount()), '1');
    sel.repq = sel.glavaq = 1;
    sel.repw = 1;    // T0
    sel.glavaw = -3; // T3
}

void BM_DeformSection1000x500(benchmark::State& state) {
    vl::Workspace ws;
    BuildFan(ws);
    const char* const words[] = {"poligonenakomerno", "poligondolzine", "poligonkoti"};
    RunOperation(state, ws, words);
}
BENCHMARK(BM_DeformSection1000x500)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The object's recomputation alone, for comparison: the operations above include one or two.
void BM_RecomputeRing(benchmark::State& state) {
    vl::Workspace ws;
    BuildRing(ws);
    vl::ComputeOptions keep;
    keep.keepStatuses = true;
    for (auto _ : state) vl::ComputeObject(ws, keep);
}
BENCHMARK(BM_RecomputeRing)->Unit(benchmark::kMillisecond);

} // namespace
