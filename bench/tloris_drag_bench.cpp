// The plan window over 65,025 shots, offscreen at 1600 x 1000 pixels: one move of a pan drag (the
// fast picture of a moving view, with the measured path painted over it) and one wheel notch (a
// full repaint).

#include <benchmark/benchmark.h>

#include <QApplication>

#include "plan_bench_survey.h"
#include "platform/qt/window_host.h"
#include "views/plan/ui/tloris.h"

namespace {

struct Window {
    vl::Workspace ws;
    vl::Tloris* w = nullptr;
    Window() {
        bench::BuildPlanSurvey(ws, 1, vl::kMaxShots);
        w = new vl::Tloris(ws);
        w->resize(1600, 1000);
        vl::WindowHost::show(w);
        w->view.checks.tekst = false;
    }
};

Window& Shared() {
    static Window s;
    return s;
}

void BM_TlorisPanDragMove(benchmark::State& state) {
    vl::Tloris& w = *Shared().w;
    w.Form_MouseDown(1, 3000, 3000);
    double x = 3000;
    for (auto _ : state) {
        x = x > 9000 ? 3000 : x + 15;
        w.Form_MouseMove(1, 0, x, 3000);
        w.surface()->repaint();
    }
    w.Form_MouseUp(1, x, 3000);
}

void BM_TlorisWheelNotch(benchmark::State& state) {
    vl::Tloris& w = *Shared().w;
    int sign = 1;
    for (auto _ : state) {
        w.MouseWheel(120 * sign);
        sign = -sign;
        w.surface()->repaint();
    }
}

} // namespace

BENCHMARK(BM_TlorisPanDragMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TlorisWheelNotch)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
