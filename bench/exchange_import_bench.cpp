// Survey-format imports at the largest sizes: 65,025-shot delimited, Compass and On Station files
// (every shot with a comment and walls; once more with station names and notes in Slovenian letters),
// a 65,026-point GPX track, and the tying of 255 surveys of 255 shots. Each import is measured whole: reading, making the objects, tying and computing.
#include <benchmark/benchmark.h>

#include "bench_survey.h"
#include "core/workspace.h"
#include "exchange/compass.h"
#include "exchange/delimited.h"
#include "exchange/gpx.h"
#include "exchange/import_frame.h"
#include "exchange/onstation.h"

namespace {

using namespace vl;
using namespace vl::exchange;

// Times whole imports of large survey files, and apart from them the linking of many surveys.
// BigStore makes the source survey and BigStoreSlovenian rewrites its texts; a format's own writer
// turns the store into bytes once, before timing, and Import then reads and stores those bytes
// repeatedly. The GPX benchmark builds its text by hand. The two linking benchmarks bypass Import
// and give each pass a fresh copy of a prepared store.
SurveyStore BigStore() {
    SurveyStore store;
    // Room for all the shots is made before the object is filled.
    store.ResizeObjectArrays(kMaxShots, 1, "Preserve");
    bench::FillPassage(store.object(1), kMaxShots, "opomba");
    for (int k = 1; k <= kMaxShots; ++k) {
        Shot& s = store.object(1).shot(k);
        // Replaces the note given by FillPassage with one that differs from shot to shot, such as
        // "opomba 12".
        s.shotnote = "opomba " + std::to_string(k);
        s.up1 = "1";
        s.down1 = "2";
        s.left1 = "3";
        s.right1 = "4";
    }
    store.currentobject = 1;
    return store;
}

// The same survey with names and notes in Slovenian letters: the files are Windows-1250, so each line
// that holds one is decoded.
SurveyStore BigStoreSlovenian() {
    SurveyStore store = BigStore();
    SurveyObject& o = store.object(1);
    for (int k = 1; k <= kMaxShots; ++k) {
        Shot& s = o.shot(k);
        // Both ends are renamed by the same rule, so shot k still starts at the station where shot
        // k-1 ended and the chain holds together.
        s.shotfrom = "Žleb" + std::to_string(k - 1);
        s.shotto = "Žleb" + std::to_string(k);
        s.shotnote = "kapnik čšž " + std::to_string(k);
    }
    o.objectname = "Jama pod Šmarno goro";
    return store;
}

// The reader is passed in, so every format goes through the same measured steps. Callers hand over
// a temporary string, which lives until this call returns, so the view given to the reader stays
// valid.
void Import(benchmark::State& state, const std::string& bytes,
            const std::function<ImportResult(std::string_view)>& read) {
    for (auto _ : state) {
        // A new workspace for every pass, so no import meets the surveys of the one before; making
        // and destroying it is part of the measured time.
        Workspace ws;
        ImportResult r = read(bytes);
        // The surveys are moved rather than copied, and r must not be relied on for them
        // afterwards.
        StoreImportedSurveys(ws, std::move(r.surveys), "bench");
        benchmark::DoNotOptimize(ws.store.object(1).shotstatus);
    }
}

void BM_ImportDelimited65025(benchmark::State& state) {
    const SurveyStore store = BigStore();
    // The writer takes the separator itself but the reader takes an entry number, so the two
    // arguments have to be changed together.
    Import(state, WriteDelimited(store.object(1), '\t'), [](std::string_view b) { return ReadDelimited(b, 1); });
}
BENCHMARK(BM_ImportDelimited65025)->Unit(benchmark::kMillisecond);

void BM_ImportCompass65025(benchmark::State& state) {
    const SurveyStore store = BigStore();
    Import(state, WriteCompass(store, {1}, "jama", 1), [](std::string_view b) { return ReadCompass(b, 1); });
}
BENCHMARK(BM_ImportCompass65025)->Unit(benchmark::kMillisecond);

void BM_ImportOnStation65025(benchmark::State& state) {
    const SurveyStore store = BigStore();
    // The null last argument means no surface grid is written. The reader returns more than the
    // surveys, so the lambda passes on only its result member.
    Import(state, WriteOnStation(store, {1}, "jama", 1, nullptr),
           [](std::string_view b) { return ReadOnStation(b, 1, false, 1).result; });
}
BENCHMARK(BM_ImportOnStation65025)->Unit(benchmark::kMillisecond);

void BM_ImportDelimited65025Slovenian(benchmark::State& state) {
    const SurveyStore store = BigStoreSlovenian();
    // The same calls as in the plain-letter benchmark, so the two times can be compared for the
    // cost of the text.
    Import(state, WriteDelimited(store.object(1), '\t'), [](std::string_view b) { return ReadDelimited(b, 1); });
}
BENCHMARK(BM_ImportDelimited65025Slovenian)->Unit(benchmark::kMillisecond);

void BM_ImportCompass65025Slovenian(benchmark::State& state) {
    const SurveyStore store = BigStoreSlovenian();
    Import(state, WriteCompass(store, {1}, "jama", 1), [](std::string_view b) { return ReadCompass(b, 1); });
}
BENCHMARK(BM_ImportCompass65025Slovenian)->Unit(benchmark::kMillisecond);

void BM_ImportOnStation65025Slovenian(benchmark::State& state) {
    const SurveyStore store = BigStoreSlovenian();
    Import(state, WriteOnStation(store, {1}, "jama", 1, nullptr),
           [](std::string_view b) { return ReadOnStation(b, 1, false, 1).result; });
}
BENCHMARK(BM_ImportOnStation65025Slovenian)->Unit(benchmark::kMillisecond);

void BM_ImportGpx65026Points(benchmark::State& state) {
    std::string gpx = "<?xml version=\"1.0\"?>\n<gpx><trk><trkseg>\n";
    // The bound is inclusive: 65,026 points leave 65,025 legs between them. Longitude grows by
    // 0.000001 a point, the smallest step that the six decimals of std::to_string keep, while
    // latitude starts again at 46 every 1,000 points.
    for (int i = 0; i <= kMaxShots; ++i)
        gpx += "<trkpt lat=\"" + std::to_string(46 + (i % 1000) * 1e-5) + "\" lon=\"" + std::to_string(14 + i * 1e-6) +
               "\"><ele>" + std::to_string(300 + i % 50) + "</ele><time>2020-01-01T10:00:00Z</time></trkpt>\n";
    gpx += "</trkseg></trk></gpx>\n";
    Import(state, gpx, [](std::string_view b) { return ReadGpx(b, nullptr); });
}
BENCHMARK(BM_ImportGpx65026Points)->Unit(benchmark::kMillisecond);

// 255 surveys of 255 shots in a chain: each shares its first station with the one before it.
void BM_Link255Surveys(benchmark::State& state) {
    SurveyStore base;
    // Capacity for 300 shots is enough for the 255 that each object gets.
    base.ResizeObjectArrays(300, kMaxObjects, "Preserve");
    for (int i = 1; i <= kMaxObjects; ++i) {
        SurveyObject& o = base.object(i);
        o.objectid = "ID" + std::to_string(i);
        o.SetShotCount(255);
        for (int k = 1; k <= 255; ++k) {
            // Survey 2 starts at S1_255, the last station of survey 1, so the name S2_0 is never
            // used. Survey 1 has no predecessor and starts at S1_0.
            o.shot(k).shotfrom = k == 1 && i > 1 ? "S" + std::to_string(i - 1) + "_255" : "S" + std::to_string(i) + "_" + std::to_string(k - 1);
            o.shot(k).shotto = "S" + std::to_string(i) + "_" + std::to_string(k);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Linking works on the store it is given, so each pass needs an unlinked copy; the copying
        // is kept out of the time.
        SurveyStore store = base;
        state.ResumeTiming();
        LinkImportedSubsurveys(store, 0);
        benchmark::DoNotOptimize(store.object(kMaxObjects).fixx);
    }
}
BENCHMARK(BM_Link255Surveys)->Unit(benchmark::kMillisecond);

// The worst case for the search: no survey shares a station, every pair is looked at.
void BM_Link255SurveysUnrelated(benchmark::State& state) {
    SurveyStore base;
    base.ResizeObjectArrays(300, kMaxObjects, "Preserve");
    for (int i = 1; i <= kMaxObjects; ++i) {
        SurveyObject& o = base.object(i);
        o.SetShotCount(255);
        for (int k = 1; k <= 255; ++k) {
            // The survey number is part of every station name, so S1_255 and S2_0 stay different
            // and no two surveys meet. With 255 surveys that makes 32,385 pairs without a match.
            o.shot(k).shotfrom = "S" + std::to_string(i) + "_" + std::to_string(k - 1);
            o.shot(k).shotto = "S" + std::to_string(i) + "_" + std::to_string(k);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        SurveyStore store = base;
        state.ResumeTiming();
        LinkImportedSubsurveys(store, 0);
        benchmark::DoNotOptimize(store.object(kMaxObjects).fixx);
    }
}
BENCHMARK(BM_Link255SurveysUnrelated)->Unit(benchmark::kMillisecond);

} // namespace
