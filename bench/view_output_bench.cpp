// The plan's PDF and SVG pages of 65,025 shots with walls, joins and labels written into a sink
// that only counts the bytes; and the same for 16,000 shots, to see how the time grows with them.

#include <benchmark/benchmark.h>

#include "core/files/output_sink.h"
#include "plan_bench_survey.h"
#include "views/output/pdf_template.h"
#include "views/plan/plan_export.h"

namespace {

struct CountingSink : vl::files::ByteSink {
    void Write(std::string_view bytes) override {
        count += bytes.size();
        ++writes;
    }
    std::size_t count = 0, writes = 0;
};

struct Scene {
    vl::Workspace ws;
    vl::PlanViewState view;
    vl::PlanScene scene;
    explicit Scene(int shots) {
        bench::BuildPlanSurvey(ws, 1, shots);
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
    }
};

template <auto Write>
void PlanPage(benchmark::State& state) {
    static Scene* scenes[2] = {};
    const int shots = static_cast<int>(state.range(0));
    Scene*& s = scenes[shots == vl::kMaxShots ? 1 : 0];
    if (!s) s = new Scene(shots);
    CountingSink sink;
    for (auto _ : state) {
        sink = CountingSink();
        benchmark::DoNotOptimize(Write(s->ws, s->view, s->scene, sink));
    }
    state.counters["bytes"] = static_cast<double>(sink.count);
    state.counters["writes"] = static_cast<double>(sink.writes);
}

} // namespace

void PlanPdf(benchmark::State& state) {
    PlanPage<vl::WritePlanPdf>(state);
}
void PlanSvg(benchmark::State& state) {
    PlanPage<vl::WritePlanSvg>(state);
}

BENCHMARK(PlanPdf)->Arg(16000)->Arg(vl::kMaxShots)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanSvg)->Arg(16000)->Arg(vl::kMaxShots)->Unit(benchmark::kMillisecond);
