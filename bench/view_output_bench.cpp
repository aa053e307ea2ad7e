// The PDF and SVG pages of the plan, the profile and the extended profile of 65,025 shots with
// walls, joins and labels written into a sink that only counts the bytes; and the same for 16,000
// shots, to see how the time grows with them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/files/output_sink.h"
#include "plan_bench_survey.h"
#include "views/output/pdf_template.h"
#include "views/extended/extended_export.h"
#include "views/plan/plan_export.h"
#include "views/profile/profile_export.h"
#include "views/profile/profile_view.h"

namespace {

// With VOTLINARJI_BENCH_HASH set it also hashes the bytes (32-bit FNV-1a, printed on the error
// stream), to compare the pages of two builds.
struct CountingSink : vl::files::ByteSink {
    // The hash runs on from one call to the next, so it depends on the byte sequence alone and not
    // on how a writer splits it into calls. The multiplication wraps at 32 bits, as FNV-1a
    // expects.
    void Write(std::string_view bytes) override {
        count += bytes.size();
        ++writes;
        if (hashing)
            for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    std::size_t count = 0, writes = 0;
    bool hashing = std::getenv("VOTLINARJI_BENCH_HASH") != nullptr;
    std::uint32_t hash = 2166136261u;
};

// One survey of the given size made ready for all three views, so that the page writers only read
// what is set up here. The sizes are 1600 x 1000 pixels at 15 units a pixel, so the width is
// 24,000.
struct Scene {
    vl::Workspace ws;
    vl::PlanViewState view;
    vl::PlanScene scene;
    vl::PlanViewState profileView;
    vl::PlanScene profileScene;
    double tilt = 25;
    vl::extended::ExtendedModel model;
    vl::extended::ExtendedView extendedView;
    explicit Scene(int shots) {
        bench::BuildPlanSurvey(ws, 1, shots);
        // The page writers are handed no template of their own, so its two parts go into the
        // workspace they receive.
        const vl::PdfTemplate t = vl::BuildPdfTemplate();
        ws.pdf1 = t.pdf1;
        ws.pdf2 = t.pdf2;
        view.tppx = view.tppy = 15;
        view.width = 1600 * 15;
        view.height = 1000 * 15;
        vl::ActivatePlan(ws, view, scene);
        view.checks.stene = true;
        view.checks.imeobj = true;
        ws.pageSetup.grid = vl::PageSetup::GridMarks::Mesh;
        ws.graphics.modeljoin = 1;
        ws.graphics.modelfilled = 1;
        profileView.tppx = profileView.tppy = 15;
        profileView.width = view.width;
        profileView.height = view.height;
        profileView.obrat = 30;
        vl::ActivateProfile(ws, profileView, tilt, profileScene);
        // Copied once the plan's checks are set, so the profile draws walls and labels like the
        // plan; the extended view gets the same copy below.
        profileView.checks = view.checks;
        extendedView.tppx = extendedView.tppy = 15;
        extendedView.width = view.width;
        extendedView.height = view.height;
        vl::extended::LoadExtendedProfile(ws, model);
        vl::extended::ActivateExtendedProfile(ws, model, {extendedView.width, extendedView.height, ""});
        extendedView.checks = view.checks;
    }
};

// Builds a scene on first use and keeps it until the process ends, so the six benchmarks share it.
// There is one slot for the full size and one for any other: a third size would get the scene
// already in slot 0.
Scene& SceneOf(int shots) {
    static Scene* scenes[2] = {};
    Scene*& s = scenes[shots == vl::kMaxShots ? 1 : 0];
    if (!s) s = new Scene(shots);
    return *s;
}

// Times one page writer; `write` takes the scene and the sink, and its return value is kept from
// being optimised away.
template <typename Write>
void Page(benchmark::State& state, const char* name, Write write) {
    // Fetched ahead of the loop, so building the survey is not timed.
    Scene& s = SceneOf(static_cast<int>(state.range(0)));
    CountingSink sink;
    for (auto _ : state) {
        // A new sink for each page restarts the counts and the hash, so the figures below describe
        // one page and not the sum of the repeats.
        sink = CountingSink();
        benchmark::DoNotOptimize(write(s, sink));
    }
    state.counters["bytes"] = static_cast<double>(sink.count);
    state.counters["writes"] = static_cast<double>(sink.writes);
    if (sink.hashing) std::fprintf(stderr, "%s/%d fnv32 %08x\n", name, static_cast<int>(state.range(0)), static_cast<unsigned>(sink.hash));
}

} // namespace

void PlanPdf(benchmark::State& state) {
    // `__func__` is taken outside the lambda, where it still names the benchmark; inside it would
    // name the lambda's call operator.
    Page(state, __func__, [](Scene& s, CountingSink& out) { return vl::WritePlanPdf(s.ws, s.view, s.scene, out); });
}
void PlanSvg(benchmark::State& state) {
    Page(state, __func__, [](Scene& s, CountingSink& out) { return vl::WritePlanSvg(s.ws, s.view, s.scene, out); });
}
void ProfilePdf(benchmark::State& state) {
    Page(state, __func__, [](Scene& s, CountingSink& out) {
        return vl::WriteProfilePdf(s.ws, s.profileView, s.tilt, s.profileScene, out);
    });
}
void ProfileSvg(benchmark::State& state) {
    Page(state, __func__, [](Scene& s, CountingSink& out) {
        return vl::WriteProfileSvg(s.ws, s.profileView, s.tilt, s.profileScene, out);
    });
}
void ExtendedPdf(benchmark::State& state) {
    Page(state, __func__, [](Scene& s, CountingSink& out) {
        return vl::extended::WriteExtendedPdf(s.ws, s.model, s.extendedView, out);
    });
}
void ExtendedSvg(benchmark::State& state) {
    Page(state, __func__, [](Scene& s, CountingSink& out) {
        return vl::extended::WriteExtendedSvg(s.ws, s.model, s.extendedView, out);
    });
}

// The full size is about four times 16,000 shots (65,025 / 16,000 = 4.06), so a time that grows
// linearly rises about fourfold.
BENCHMARK(PlanPdf)->Arg(16000)->Arg(vl::kMaxShots)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanSvg)->Arg(16000)->Arg(vl::kMaxShots)->Unit(benchmark::kMillisecond);
BENCHMARK(ProfilePdf)->Arg(16000)->Arg(vl::kMaxShots)->Unit(benchmark::kMillisecond);
BENCHMARK(ProfileSvg)->Arg(16000)->Arg(vl::kMaxShots)->Unit(benchmark::kMillisecond);
BENCHMARK(ExtendedPdf)->Arg(16000)->Arg(vl::kMaxShots)->Unit(benchmark::kMillisecond);
BENCHMARK(ExtendedSvg)->Arg(16000)->Arg(vl::kMaxShots)->Unit(benchmark::kMillisecond);
