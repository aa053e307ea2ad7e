// The statistics panel's figures with 255 objects of 1,000 shots: a full walk (after survey data
// changed) and a refresh from the cache (a key press in the object list).
#include <benchmark/benchmark.h>

#include <string>

#include "core/compute/statistics.h"
#include "core/model/switches.h"
#include "core/workspace.h"

namespace {

// Times ComputeStatistics on a store built by hand, once without a cache and once with a cache
// passed in. Fill writes shots, statuses, station range and height limits straight into each
// object, with no compute step run here, so these fields have to agree with the shot count. Each
// benchmark fills its own workspace before its timed loop.
void Fill(vl::Workspace& ws, int objects, int shots) {
    vl::SurveyStore& st = ws.store;
    st.SetShotCapacity(shots + 100);
    st.ResizeObjectArrays(st.shotcapacity(), objects, "Preserve");
    const std::string empty = vl::EmptySwitchRecord();
    for (int i = 1; i <= objects; ++i) {
        vl::SurveyObject& o = st.object(i);
        o.objectname = "Objekt" + std::to_string(i);
        o.objectid = "ABCDE";
        o.fixx = o.fixz = "0";
        o.fixy = std::to_string(i);
        // Leaves just slot 0, so the pushes below put shot k at index k.
        o.shots.resize(1);
        o.shots.reserve(static_cast<std::size_t>(shots) + 1);
        for (int k = 1; k <= shots; ++k) {
            vl::Shot s;
            s.shotfrom = std::to_string(k - 1);
            // Shot 50 ends at "*50", while shot 51 starts from "50".
            s.shotto = (k % 50 == 0 ? "*" : "") + std::to_string(k);
            s.shotlength = std::to_string(3 + k % 7) + ".25";
            s.shotazimuth = std::to_string(k % 360);
            // Whole part runs from -20 to 19: k = 19 gives "-1.5", k = 40 gives "-20.5".
            s.shotinclination = std::to_string(k % 40 - 20) + ".5";
            s.left1 = "1.2";
            s.right1 = "0.8";
            s.up1 = "2";
            s.down1 = "0.4";
            s.shotswitches = empty;
            o.shots.push_back(std::move(s));
        }
        o.shotstatus.assign(static_cast<std::size_t>(shots), '2');
        o.tmin = 1;
        o.tmax = shots + 1;
        // One entry per number from tmin to tmax: 1001 for 1000 shots.
        o.stationuse.assign(static_cast<std::size_t>(shots) + 1, '1');
        o.glomin = -10.0 * i;
        o.glomax = 5;
    }
    st.currentobject = 1;
}

void BM_UpdateStatisticsFullWalk(benchmark::State& state) {
    vl::Workspace ws;
    Fill(ws, vl::kMaxObjects, 1000);
    for (auto _ : state) {
        vl::StatisticsTexts t = vl::ComputeStatistics(ws);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_UpdateStatisticsFullWalk)->Unit(benchmark::kMillisecond);

void BM_UpdateStatisticsFromCache(benchmark::State& state) {
    vl::Workspace ws;
    Fill(ws, vl::kMaxObjects, 1000);
    vl::StatisticsCache cache;
    // Untimed first call with the cache, so the loop doesn't measure its first use.
    vl::ComputeStatistics(ws, &cache);
    int current = 1;
    for (auto _ : state) {
        ws.store.currentobject = current; // a key press moves the current row
        // Wraps within 1 to kMaxObjects: with 255 objects, 254 leads to 255 and 255 to 1.
        current = current % vl::kMaxObjects + 1;
        vl::StatisticsTexts t = vl::ComputeStatistics(ws, &cache);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_UpdateStatisticsFromCache)->Unit(benchmark::kMillisecond);

} // namespace
