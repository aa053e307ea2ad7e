// The extended profile's model at the store's limits: unfolding the largest object with and without a
// thousand misclosure moves, loading the flip model of 255 linked objects, and the flip write-back.

#include <benchmark/benchmark.h>

#include "bench_survey.h"
#include "core/compute/compute.h"
#include "core/workspace.h"
#include "views/extended/extended_model.h"

namespace {

// One 65,025-shot passage computed, with `loops` bypass shots that each close a small loop; with
// `moves`, every loop misclosure gets a move that carries the gap five shots on.
void BuildPassage(vl::Workspace& ws, int loops, bool moves) {
    ws.store.ResizeObjectArrays(vl::kMaxShots, 1, "Preserve");
    ws.store.currentobject = 1;
    vl::SurveyObject& o = ws.store.object(1);
    o.objectid = "AAAAA";
    o.fixt = "T0";
    o.fixx = o.fixy = o.fixz = "0";
    bench::FillPassage(o, vl::kMaxShots - loops, "");
    const int main = o.shotcount();
    o.SetShotCount(vl::kMaxShots);
    for (int i = 0; i < loops; ++i) {
        vl::Shot& s = o.shot(main + 1 + i);
        const int at = 30 + i * (main / (loops + 1));
        s.shotfrom = "T" + std::to_string(at);
        s.shotto = "T" + std::to_string(at + 2);
        s.shotlength = "3.5";
        s.shotazimuth = "45";
        s.shotinclination = "2";
        s.shotswitches = vl::EmptySwitchRecord();
    }
    vl::ComputeObject(ws);
    o.drawobject = true;
    if (!moves) return;
    std::string measures;
    for (int k = 1; k <= o.shotcount(); ++k) {
        for (const vl::TieEntry& e : vl::TieList(o, k)) {
            if (e.status1 != 'b' || e.other < k) continue;
            const std::string& station = e.thisEnd == '1' ? o.shot(k).shotfrom : o.shot(k).shotto;
            const int n = std::atoi(station.c_str() + 1);
            measures += "_" + station + "\\+\\T" + std::to_string(n + 5);
        }
    }
    o.ukrep = measures;
}

void Unfold(benchmark::State& state, int loops, bool moves) {
    vl::Workspace ws;
    BuildPassage(ws, loops, moves);
    vl::extended::ExtendedModel m;
    vl::extended::LoadExtendedProfile(ws, m);
    int gaps = 0;
    for (int k = 1; k <= m.object(1).shotcount(); ++k)
        for (const auto& e : vl::extended::WindowTieList(ws, m, 1, k)) gaps += e.status1 == 'b' ? 1 : 0;
    // Shots that the moves carry away from where the walk put them.
    vl::extended::ExtendedModel plain = m;
    const std::string measures = ws.store.object(1).ukrep;
    ws.store.object(1).ukrep.clear();
    plain.reloadMoves = true;
    vl::extended::UnfoldExtendedProfile(ws, plain, false);
    ws.store.object(1).ukrep = measures;
    int moved = 0;
    for (std::size_t k = 1; k < m.object(1).unfold.size(); ++k)
        moved += m.object(1).unfold[k].p1 == plain.object(1).unfold[k].p1 ? 0 : 1;
    state.counters["moved_shots"] = moved;
    for (auto _ : state) {
        m.reloadMoves = true; // rebuild the moves every time, as after a change of the selected object
        vl::extended::UnfoldExtendedProfile(ws, m, false);
        benchmark::DoNotOptimize(m.object(1).unfold.data());
    }
    state.counters["misclosure_entries"] = gaps;
}

void BM_Unfold_65025_Chain(benchmark::State& state) { Unfold(state, 0, false); }
void BM_Unfold_65025_1000Moves(benchmark::State& state) { Unfold(state, 1000, true); }

// 255 objects of 255 shots, each hanging from the last station of the one before.
void BuildLinked(vl::Workspace& ws) {
    ws.store.ResizeObjectArrays(256, 255, "Preserve");
    for (int i = 1; i <= 255; ++i) {
        ws.store.currentobject = i;
        vl::SurveyObject& o = ws.store.object(i);
        o.objectid = std::string(1, static_cast<char>('A' + i / 26 % 26)) + static_cast<char>('A' + i % 26) + "QQQ";
        bench::FillPassage(o, 255, "");
        o.fixt = "T0";
        if (i == 1) o.fixx = o.fixy = o.fixz = "0";
        else o.fixx = o.fixy = o.fixz = vl::BuildLinkString(ws.store.object(i - 1).objectid, "T255");
        vl::ComputeObject(ws);
        o.drawobject = true;
    }
    ws.store.currentobject = 1;
}

void BM_Load_255Linked(benchmark::State& state) {
    vl::Workspace ws;
    BuildLinked(ws);
    vl::extended::ExtendedModel m;
    for (auto _ : state) {
        vl::extended::LoadExtendedProfile(ws, m);
        benchmark::DoNotOptimize(m.objects.data());
    }
}

void BM_WriteBack_255Linked(benchmark::State& state) {
    vl::Workspace ws;
    BuildLinked(ws);
    vl::extended::ExtendedModel m;
    vl::extended::LoadExtendedProfile(ws, m);
    for (auto _ : state) {
        for (int o = 1; o <= 255; ++o)
            for (double& f : m.object(o).preklop) f = f == 90 ? 270 : f == 270 ? 90 : f;
        vl::extended::WriteFlipsToSwitches(ws, m);
    }
}

} // namespace

BENCHMARK(BM_Unfold_65025_Chain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unfold_65025_1000Moves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_255Linked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBack_255Linked)->Unit(benchmark::kMillisecond);
