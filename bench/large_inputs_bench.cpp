// Inputs that used to grow with the square of their size: the computation of an object whose shots
// all leave one station ("star") or all join the same two stations, a hall line of many names that
// match no station, one misclosure entry with very many targets, and the commit of a full
// coordinate grid. Each reports the peak heap memory above the level before the measured work
// (peak_MB), measured on one extra run outside the timing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/compute/coordinate_grid.h"
#include "core/compute/room_list.h"
#include "core/workspace.h"
#include "peak_memory.h"

namespace {

// v modulo `modulo`, divided by 100, as text.
std::string Reading(int v, int modulo) {
    v %= modulo;
    return std::to_string(v / 100) + "." + std::to_string(v % 100 / 10) + std::to_string(v % 10);
}

vl::SurveyObject& OneObject(vl::Workspace& ws, int shots) {
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
    ws.store.currentobject = 1;
    ws.store.EnsureShotFits(shots);
    vl::SurveyObject& o = ws.store.object(1);
    o.objectname = "bench";
    o.SetShotCount(shots);
    return o;
}

// Every shot from station "A", to a station of its own.
void FillStar(vl::SurveyObject& o) {
    for (int k = 1; k <= o.shotcount(); ++k) {
        vl::Shot& s = o.shot(k);
        s.shotfrom = "A";
        s.shotto = "S" + std::to_string(k);
        s.shotlength = Reading(k * 7 + 20, 3000);
        s.shotazimuth = Reading(k * 37, 36000);
        s.shotinclination = Reading(k * 11, 8000);
    }
}

// Every shot between "A" and "B", every third one measured backwards. With `same` all readings agree
// (every end at B meets every other); otherwise each length differs (every pair at B is a misclosure).
void FillTwoStations(vl::SurveyObject& o, bool same) {
    for (int k = 1; k <= o.shotcount(); ++k) {
        vl::Shot& s = o.shot(k);
        bool back = k % 3 == 0;
        s.shotfrom = back ? "B" : "A";
        s.shotto = back ? "A" : "B";
        s.shotlength = same ? "10" : "10." + std::to_string(k);
        s.shotazimuth = back ? "225" : "45";
        s.shotinclination = back ? "-5" : "5";
    }
}

// Times `work` after `setup` (untimed) on the benchmark's own data, then measures the peak heap of
// one run of `work` on data made afresh by `make` (a first run: nothing reused from earlier runs).
template <class Make, class Setup, class Work>
void Measure(benchmark::State& state, Make&& make, Setup&& setup, Work&& work) {
    auto data = make();
    for (auto _ : state) {
        state.PauseTiming();
        setup(*data);
        state.ResumeTiming();
        work(*data);
    }
    auto fresh = make();
    setup(*fresh);
    bench::PeakHeap peak;
    work(*fresh);
    state.counters["peak_MB"] = peak.MB();
}

void BM_ComputeStar(benchmark::State& state) {
    auto make = [&] {
        auto ws = std::make_unique<vl::Workspace>();
        FillStar(OneObject(*ws, static_cast<int>(state.range(0))));
        return ws;
    };
    Measure(state, make, [](vl::Workspace&) {}, [](vl::Workspace& ws) { vl::ComputeObject(ws); });
    state.counters["shots"] = static_cast<double>(state.range(0));
}

void BM_ComputeTwoStations(benchmark::State& state) {
    auto make = [&] {
        auto ws = std::make_unique<vl::Workspace>();
        FillTwoStations(OneObject(*ws, static_cast<int>(state.range(0))), state.range(1) != 0);
        return ws;
    };
    Measure(state, make, [](vl::Workspace&) {}, [](vl::Workspace& ws) { vl::ComputeObject(ws); });
    state.counters["shots"] = static_cast<double>(state.range(0));
}

// A hall line of 20,000 names that match no station, on a 65,025-shot object.
void BM_RoomListUnmatched(benchmark::State& state) {
    std::string line = "dvorana(";
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) line += (i ? "," : "") + std::string("X") + std::to_string(i);
    line += ",T65025)";
    auto make = [] {
        auto ws = std::make_unique<vl::Workspace>();
        vl::SurveyObject& o = OneObject(*ws, 65025);
        for (int k = 1; k <= o.shotcount(); ++k) {
            o.shot(k).shotfrom = "T" + std::to_string(k - 1);
            o.shot(k).shotto = "T" + std::to_string(k);
        }
        return ws;
    };
    Measure(state, make, [&](vl::Workspace& ws) { ws.store.object(1).roomlist = line; },
            [](vl::Workspace& ws) { vl::CompileRoomList(ws); });
}

// A ring of 20,000 shots that does not close, whose one misclosure has 20,000 targets: all but one
// name no station, the last is the station half way round.
void BM_MisclosureTargets(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string measures;
    auto make = [&] {
        auto ws = std::make_unique<vl::Workspace>();
        vl::SurveyObject& o = OneObject(*ws, n);
        for (int k = 1; k <= n; ++k) {
            vl::Shot& s = o.shot(k);
            s.shotfrom = "R" + std::to_string(k - 1);
            s.shotto = "R" + std::to_string(k % n);
            s.shotlength = k == n ? "2.5" : "2"; // one shot a little long: the ring does not close
            s.shotazimuth = std::to_string(360.0 * (k - 1) / n);
            s.shotinclination = "0";
        }
        vl::ComputeObject(*ws);
        if (measures.empty() && o.ukrep.size() > 2) {
            // The target is the station across the ring from the misclosure: the search walks half of it.
            std::string station = o.ukrep.substr(1, o.ukrep.find('\\') - 1);
            int m = std::stoi(station.substr(1));
            std::string targets;
            for (int i = 1; i < n; ++i) targets += "Y" + std::to_string(i) + ",";
            targets += "R" + std::to_string((m + n / 2) % n);
            measures = "_" + station + "\\-\\" + targets;
        }
        return ws;
    };
    Measure(state, make, [&](vl::Workspace& ws) { ws.store.object(1).ukrep = measures; },
            [](vl::Workspace& ws) { vl::ComputeObject(ws); });
    state.counters["misclosure_entries"] = static_cast<double>(std::count(measures.begin(), measures.end(), '_'));
}

// The coordinate-entry window's grids as plain tables: a traverse of `rows` connections.
class Grid : public vl::CoordinateGridSource {
  public:
    explicit Grid(int rows) : rows_(rows) {}
    int Rows() const override { return rows_ + 1; }
    int Column(int field) const override { return field; }
    std::string Cell(int row, int column) const override {
        if (column == kFrom) return "P" + std::to_string(row - 1);
        if (column == kTo) return "P" + std::to_string(row);
        return {};
    }
    std::string CoordinateCell(int row, int column) const override {
        int r = column < 3 ? row - 1 : row;
        switch (column % 3) {
        case 0: return std::to_string(r * 3 % 1000) + ".25";
        case 1: return std::to_string(r * 7 % 1000) + ".5";
        default: return std::to_string(r % 50);
        }
    }

  private:
    int rows_;
};

void BM_CoordinateCommit(benchmark::State& state) {
    Grid grid(static_cast<int>(state.range(0)));
    auto make = [] { return std::make_unique<vl::Workspace>(); };
    auto fresh = [](vl::Workspace& ws) {
        ws.store.ResizeObjectArrays(vl::kInitialShotCapacity, 1, "");
        ws.store.currentobject = 1;
        ws.store.object(1).objectname = "bench";
    };
    Measure(state, make, fresh, [&](vl::Workspace& ws) { vl::ApplyCoordinateGrid(ws, grid); });
    state.counters["shots"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_ComputeStar)->Arg(65025)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeTwoStations)->Args({65025, 0})->Args({65025, 1})->Args({5000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomListUnmatched)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MisclosureTargets)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoordinateCommit)->Arg(65025)->Unit(benchmark::kMillisecond);

} // namespace
