// The object computation on a large and a small survey. The large one has the most shots an object
// may hold (65,025): a long traverse with a closing shot every 100 shots (over 600 loops, each with a
// small misclosure), splay shots and passage dimensions. The "Measures" variants also give every
// misclosure a target inside its loop and carry manual placement groups.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/compute/compute.h"
#include "core/workspace.h"
#include "peak_memory.h"

namespace {

// Fixed notation with two decimals, so 2.5 becomes "2.50". to_chars ignores the locale, so the
// separator is always a point, and it writes no terminating zero, so the string ends at r.ptr. The
// values passed here stay below 1,000 and fit the buffer easily.
std::string Num(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

// Mixes two kinds of names without a clash: odd numbers get a T, even ones become the next odd
// number. Stations 0, 1, 2, 3 are "1", "T1", "3", "T3".
std::string Station(int i) {
    return i % 2 ? "T" + std::to_string(i) : std::to_string(i + 1);
}

// The computed workspace together with what the generator knows about its loops. Each loop holds
// four station names in traverse order, and loopOf gives the index into loops.
struct Built {
    vl::Workspace ws;
    std::unordered_map<std::string, int> loopOf; // station -> loop
    std::vector<std::vector<std::string>> loops;
};

// Fills object 1 with exactly the given number of shots. Splays and closing shots count towards
// it, so the traverse has fewer legs than that: with 1,000 shots it ends before leg 900 and has 8
// loops.
void Build(Built& b, int shots, bool measures) {
    vl::Workspace& ws = b.ws;
    ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
    ws.store.currentobject = 1;
    ws.store.EnsureShotFits(shots);
    vl::SurveyObject& o = ws.store.object(1);
    o.objectname = "bench";
    o.declination = 2.5;
    std::vector<vl::Shot> list;
    // Unrounded station positions, indexed by station number with station 0 at the origin. y is
    // the height; x and z lie in the horizontal plane.
    std::vector<double> x{0}, y{0}, z{0};
    const double pi = 3.14159265358979;
    int t = 0;
    while (static_cast<int>(list.size()) < shots) {
        ++t;
        // Leg 1, for example, has azimuth 37, inclination -3 and length 4.
        double az = (t * 37) % 360, inc = (t * 7) % 21 - 10.0, len = 3 + (t % 11);
        double h = len * std::cos(inc * pi / 180);
        x.push_back(x.back() + h * std::sin(az * pi / 180));
        z.push_back(z.back() + h * std::cos(az * pi / 180));
        y.push_back(y.back() + len * std::sin(inc * pi / 180));
        vl::Shot s;
        s.shotfrom = Station(t - 1);
        s.shotto = Station(t);
        s.shotlength = Num(len), s.shotazimuth = Num(az), s.shotinclination = Num(inc);
        s.up1 = "1.5", s.down1 = "0.5", s.left1 = "2", s.right1 = "2.5";
        list.push_back(s);
        // Both splays or neither: a pair that would pass the requested count is left out.
        if (t % 15 == 0 && static_cast<int>(list.size()) + 2 <= shots) {
            for (int k = 0; k < 2; ++k) {
                vl::Shot splay;
                splay.shotfrom = Station(t);
                splay.shotto = "*";
                splay.shotlength = "2.5", splay.shotazimuth = Num(90 + 180 * k), splay.shotinclination = "0";
                list.push_back(splay);
            }
        }
        // Loops are a hundred stations apart and span four, so no station belongs to two and
        // loopOf never overwrites an entry. The first runs over stations 97 to 100, named T97, 99,
        // T99 and 101.
        if (t % 100 == 0 && t >= 3 && static_cast<int>(list.size()) < shots) {
            // A closing shot over the last three stations, rounded to centimetres: a small misclosure.
            double dx = x[t] - x[t - 3], dy = y[t] - y[t - 3], dz = z[t] - z[t - 3];
            double hd = std::sqrt(dx * dx + dz * dz);
            vl::Shot c;
            c.shotfrom = Station(t - 3);
            c.shotto = Station(t);
            // The extra 0.013 survives the rounding: the written length is one or two hundredths
            // more than the rounded distance.
            c.shotlength = Num(std::sqrt(hd * hd + dy * dy) + 0.013);
            double a = std::atan2(dx, dz) * 180 / pi;
            // atan2 gives -180 to 180 degrees; negative angles are turned into azimuths, -90 into
            // 270.
            c.shotazimuth = Num(a < 0 ? a + 360 : a);
            c.shotinclination = Num(std::atan2(dy, hd) * 180 / pi);
            list.push_back(c);
            std::vector<std::string> loop;
            for (int k = t - 3; k <= t; ++k) {
                b.loopOf[Station(k)] = static_cast<int>(b.loops.size());
                loop.push_back(Station(k));
            }
            b.loops.push_back(loop);
        }
    }
    o.SetShotCount(shots);
    // Each append above is guarded, so the list holds exactly this many shots; shots count from 1,
    // the list from 0.
    for (int k = 1; k <= shots; ++k) o.shot(k) = list[static_cast<std::size_t>(k - 1)];
    o.fixt = Station(0);
    o.fixx = "100", o.fixy = "200", o.fixz = "300";

    if (!measures) return;
    // Give every misclosure the other stations of its loop as targets, then add manual groups.
    vl::ComputeObject(ws);
    std::string rebuilt = "";
    std::string groups;
    // Every fifth loop gets a group. The two escaped bytes are the multiplication sign in UTF-8,
    // so loop 0 gives {T99×101|99×T99}.
    for (std::size_t l = 0; l < b.loops.size(); l += 5) {
        const auto& st = b.loops[l];
        groups += "{" + st[2] + "\xC3\x97" + st[3] + "|" + st[1] + "\xC3\x97" + st[2] + "}";
    }
    rebuilt = groups;
    // A view into o.ukrep, so the new text is gathered in rebuilt and assigned only after the
    // walk; assigning earlier would leave the view dangling.
    std::string_view u = o.ukrep;
    std::size_t p = u.find('_');
    while (p != std::string_view::npos) {
        std::size_t q = u.find('_', p + 1);
        // An entry runs from behind one underscore to the next, or to the end of the string for
        // the last one. Its station is the part before the first backslash.
        std::string_view entry =
            u.substr(p + 1, q == std::string_view::npos ? std::string_view::npos : q - p - 1);
        std::string station(entry.substr(0, entry.find('\\')));
        std::string targets;
        auto it = b.loopOf.find(station);
        if (it != b.loopOf.end())
            for (const auto& s : b.loops[static_cast<std::size_t>(it->second)])
                if (s != station) targets += (targets.empty() ? "" : ",") + s;
        // An entry for T97 in loop 0 becomes _T97\-\99,T99,101. Odd loops get a plus; a station
        // outside the loops gets a minus and no targets.
        rebuilt +=
            "_" + station + "\\" + ((it != b.loopOf.end() && it->second % 2) ? "+" : "-") + "\\" + targets;
        p = q;
    }
    o.ukrep = rebuilt;
}

// Building stays outside the timed loop. The iterations compute the same object again, each
// starting from what the last one left in it.
void Compute(benchmark::State& state, bool measures) {
    Built b;
    Build(b, static_cast<int>(state.range(0)), measures);
    for (auto _ : state) {
        vl::ComputeObject(b.ws);
        benchmark::DoNotOptimize(b.ws.store.object(1).shot(1).endx2);
    }
    {
        // The heap peak is taken on one more computation, after the timed loop, so that measuring
        // it does not enter the times.
        bench::PeakHeap peak;
        vl::ComputeObject(b.ws);
        state.counters["peak_MB"] = peak.MB();
    }
    const vl::SurveyObject& o = b.ws.store.object(1);
    int misclosures = 0, closed = 0;
    // Counting only ties to a later shot takes a tie that both shots list once: one between shots
    // 97 and 101 counts at 97. The closed ones are counted among these.
    for (int k = 1; k <= o.shotcount(); ++k)
        for (const vl::TieEntry& e : vl::TieList(o, k))
            if (e.status1 == 'b' && e.other > k) ++misclosures, closed += e.status2 == '+';
    state.counters["shots"] = static_cast<double>(o.shotcount());
    state.counters["misclosures"] = misclosures;
    state.counters["closed"] = closed;
    state.counters["loops"] = static_cast<double>(b.loops.size());
}

void BM_ComputeObject(benchmark::State& state) {
    Compute(state, false);
}
void BM_ComputeObjectMeasures(benchmark::State& state) {
    Compute(state, true);
}

// The argument is the number of shots, read through state.range(0).
BENCHMARK(BM_ComputeObject)->Arg(65025)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeObjectMeasures)->Arg(65025)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
