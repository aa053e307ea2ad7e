// Opening the views on objects where very many shot ends meet at one station. The plan and the
// profile of a star (every shot leaving one station) with passage dimensions, whose walls join only
// at each shot's own to-station; and the extended profile's load and unfolding of an object whose
// shots all join the same two stations with lengths that disagree, so that every pair of ends at
// the far station is a misclosure, with the space bar's manual misclosure move of one of its shots
// in the profile and in the extended profile. Each is measured at the largest object and at a few
// thousand shots, for comparing with builds that cost the square of the shots.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/compute/compute.h"
#include "core/compute/walls.h"
#include "core/model/switches.h"
#include "core/workspace.h"
#include "views/common/view_navigation.h"
#include "views/extended/extended_model.h"
#include "views/extended/manual_move.h"
#include "views/plan/plan_view.h"
#include "views/profile/profile_view.h"

namespace {

// v modulo `modulo`, divided by 100, as text.
std::string Reading(int v, int modulo) {
    v %= modulo;
    return std::to_string(v / 100) + "." + std::to_string(v % 100 / 10) + std::to_string(v % 10);
}

std::unique_ptr<vl::Workspace> OneObject(int shots) {
    auto ws = std::make_unique<vl::Workspace>();
    ws->store.ResizeObjectArrays(ws->store.shotcapacity(), 1, "Preserve");
    ws->store.currentobject = 1;
    ws->store.EnsureShotFits(shots);
    vl::SurveyObject& o = ws->store.object(1);
    o.objectid = "AAAAA";
    o.objectname = "bench";
    o.SetShotCount(shots);
    return ws;
}

// Every shot from station "A" to a station of its own (the star of the large-inputs benchmark),
// with passage dimensions at both ends.
std::unique_ptr<vl::Workspace> Star(int shots) {
    auto ws = OneObject(shots);
    vl::SurveyObject& o = ws->store.object(1);
    for (int k = 1; k <= shots; ++k) {
        vl::Shot& s = o.shot(k);
        s.shotfrom = "A";
        s.shotto = "S" + std::to_string(k);
        s.shotlength = Reading(k * 7 + 20, 3000);
        s.shotazimuth = Reading(k * 37, 36000);
        s.shotinclination = Reading(k * 11, 8000);
        s.up1 = "1.5", s.down1 = ".5", s.left1 = "1", s.right1 = "1.2";
        s.up2 = "1", s.down2 = ".4", s.left2 = ".8", s.right2 = "1";
        s.shotswitches = vl::EmptySwitchRecord();
    }
    vl::ComputeObject(*ws);
    vl::ComputeAllPassageWallPoints(*ws);
    o.drawobject = true;
    return ws;
}

// Every shot between "A" and "B", every third measured backwards, each of its own length.
std::unique_ptr<vl::Workspace> TwoStationsApart(int shots) {
    auto ws = OneObject(shots);
    vl::SurveyObject& o = ws->store.object(1);
    for (int k = 1; k <= shots; ++k) {
        vl::Shot& s = o.shot(k);
        const bool back = k % 3 == 0;
        s.shotfrom = back ? "B" : "A";
        s.shotto = back ? "A" : "B";
        s.shotlength = "10." + std::to_string(k);
        s.shotazimuth = back ? "225" : "45";
        s.shotinclination = back ? "-5" : "5";
        s.shotswitches = vl::EmptySwitchRecord();
    }
    vl::ComputeObject(*ws);
    o.drawobject = true;
    return ws;
}

vl::PlanViewState Window() {
    vl::PlanViewState view;
    view.tppx = view.tppy = 15;
    view.width = 1600 * 15;
    view.height = 1000 * 15;
    return view;
}

// The plan window's first activation: a fresh view state and scene each time.
void BM_StarPlanOpen(benchmark::State& state) {
    auto ws = Star(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        vl::PlanViewState view = Window();
        vl::PlanScene scene;
        benchmark::DoNotOptimize(vl::ActivatePlan(*ws, view, scene));
        benchmark::DoNotOptimize(scene.passages.data());
    }
    state.counters["shots"] = static_cast<double>(state.range(0));
}

void BM_StarProfileOpen(benchmark::State& state) {
    auto ws = Star(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        vl::PlanViewState view = Window();
        vl::PlanScene scene;
        benchmark::DoNotOptimize(vl::ActivateProfile(*ws, view, 25, scene));
        benchmark::DoNotOptimize(scene.profileWalls.data());
    }
    state.counters["shots"] = static_cast<double>(state.range(0));
}

// The extended profile's load (which unfolds and rebuilds the misclosure moves).
void BM_TwoStationsApartExtendedLoad(benchmark::State& state) {
    auto ws = TwoStationsApart(static_cast<int>(state.range(0)));
    vl::extended::ExtendedModel m;
    for (auto _ : state) {
        vl::extended::LoadExtendedProfile(*ws, m);
        benchmark::DoNotOptimize(m.object(1).unfold.data());
    }
    state.counters["shots"] = static_cast<double>(state.range(0));
}

// The unfolding again after a flip, as the window does before it repaints.
void BM_TwoStationsApartExtendedUnfold(benchmark::State& state) {
    auto ws = TwoStationsApart(static_cast<int>(state.range(0)));
    vl::extended::ExtendedModel m;
    vl::extended::LoadExtendedProfile(*ws, m);
    vl::extended::ObjectModel& om = m.object(1);
    int flip = 0;
    for (auto _ : state) {
        state.PauseTiming();
        flip = flip % om.shotcount() + 1;
        om.preklop[static_cast<std::size_t>(flip)] = om.preklop[static_cast<std::size_t>(flip)] ==
                                                              vl::extended::kFlipRight
                                                          ? vl::extended::kFlipLeft
                                                          : vl::extended::kFlipRight;
        state.ResumeTiming();
        vl::extended::UnfoldExtendedProfile(*ws, m, false);
        benchmark::DoNotOptimize(om.unfold.data());
    }
    state.counters["shots"] = static_cast<double>(state.range(0));
}

// Space in the profile on a shot in the middle of the object: its candidate places are the other
// shots' ends at both stations, nearly all of them apart. The press only posts a measures string,
// so every press is the same.
void BM_TwoStationsApartProfileSpace(benchmark::State& state) {
    const int shots = static_cast<int>(state.range(0));
    auto ws = TwoStationsApart(shots);
    if (vl::ManualMisclosureMove(ws->store, 1, shots / 2 + 1, vl::MoveWhen::EndsApart).kind !=
        vl::ManualMoveResult::Posted)
        state.SkipWithError("the shot has nothing to move to");
    for (auto _ : state) {
        const vl::ManualMoveResult r =
            vl::ManualMisclosureMove(ws->store, 1, shots / 2 + 1, vl::MoveWhen::EndsApart);
        benchmark::DoNotOptimize(r.measures.data());
    }
    state.counters["shots"] = static_cast<double>(state.range(0));
}

// Space in the extended profile, as the window runs it: the check for a tie whose ends lie apart,
// then the move, which lays the shot on its next place and marks its ties again. Each press starts
// from the model as the window loaded it.
void BM_TwoStationsApartExtendedSpace(benchmark::State& state) {
    const int shots = static_cast<int>(state.range(0));
    auto ws = TwoStationsApart(shots);
    vl::extended::ExtendedModel loaded;
    vl::extended::LoadExtendedProfile(*ws, loaded);
    loaded.obizbor = 1;
    loaded.izbor = shots / 2 + 1;
    vl::extended::ExtendedModel m = loaded;
    if (!vl::extended::HasApartTie(*ws, m, m.obizbor, m.izbor) ||
        vl::extended::ExtendedManualMove(*ws, m).kind != vl::extended::ExtendedMoveResult::Moved)
        state.SkipWithError("the shot has nothing to move to");
    for (auto _ : state) {
        state.PauseTiming();
        m = loaded;
        state.ResumeTiming();
        if (vl::extended::HasApartTie(*ws, m, m.obizbor, m.izbor))
            benchmark::DoNotOptimize(vl::extended::ExtendedManualMove(*ws, m).kind);
        benchmark::DoNotOptimize(m.object(1).unfold.data());
    }
    state.counters["shots"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_StarPlanOpen)->Arg(vl::kMaxShots)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StarProfileOpen)->Arg(vl::kMaxShots)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoStationsApartExtendedLoad)->Arg(vl::kMaxShots)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoStationsApartExtendedUnfold)->Arg(vl::kMaxShots)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoStationsApartProfileSpace)->Arg(vl::kMaxShots)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoStationsApartExtendedSpace)->Arg(vl::kMaxShots)->Arg(3000)->Unit(benchmark::kMillisecond);
