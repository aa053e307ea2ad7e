// Note-keyword colouring as the plan's styling calls it: once per drawn shot, on the largest object,
// and the one-pass value-range scan over every note.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/model/survey.h"
#include "state/colouring.h"

namespace {

// Repeats the seven pool notes in turn, so the 7 in the index must follow the pool's size. With
// 65,025 notes the empty one occurs 9,289 times.
std::vector<std::string> Notes(int n) {
    const char* const pool[] = {"Ozek ROV, blato", "x; sirina=10 ;y", "", "Stoječa voda v ČRNEM jezeru",
                                "kapniki; globina=35.5", "suho", "sirina=2.5;blato"};
    std::vector<std::string> notes;
    notes.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) notes.emplace_back(pool[i % 7]);
    return notes;
}

// Clears the rows first, so that exactly these five remain, in this order. BM_NoteKeywordExtents
// relies on it: its rows[1] is "sirina=".
vl::NoteColouring Rows() {
    vl::NoteColouring nc;
    nc.rows.clear();
    for (const char* k : {"rovi", "sirina=", "jezero", "globina=", "blato"}) {
        vl::KeywordRow r;
        r.keyword = k;
        r.colour = vl::RgbColour(200, 100, 50);
        // Above each number in the pool's notes: 10, 35.5 and 2.5.
        r.maxvalue = 40;
        nc.rows.push_back(r);
    }
    return nc;
}

void BM_NoteKeywordColourPerShot(benchmark::State& state) {
    const auto notes = Notes(65025);
    const vl::NoteColouring nc = Rows();
    const vl::SystemColours sys;
    for (auto _ : state) {
        // Counting the notes that got a colour gives every call a result that is used.
        int coloured = 0;
        for (const std::string& n : notes) coloured += vl::NoteKeywordColour(nc, n, sys).has_value() ? 1 : 0;
        benchmark::DoNotOptimize(coloured);
    }
}
BENCHMARK(BM_NoteKeywordColourPerShot)->Unit(benchmark::kMillisecond);

void BM_NoteKeywordExtents(benchmark::State& state) {
    vl::SurveyStore st;
    st.ResizeObjectArrays(65100, 1, "Preserve2D");
    const auto notes = Notes(65025);
    st.object(1).SetShotCount(65025);
    // Shots are numbered from 1 and the notes from 0, so shot 1 takes notes[0].
    for (int i = 1; i <= 65025; ++i) st.object(1).shot(i).shotnote = notes[static_cast<std::size_t>(i - 1)];
    // Made once, before the loop: each later scan starts with the rows as the one before left
    // them.
    vl::NoteColouring nc = Rows();
    for (auto _ : state) {
        vl::FindNoteKeywordExtents(nc, st);
        benchmark::DoNotOptimize(nc.rows[1].maxvalue);
    }
}
BENCHMARK(BM_NoteKeywordExtents)->Unit(benchmark::kMillisecond);

} // namespace
