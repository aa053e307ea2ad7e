// The profile of 65,025 shots: sorting the draw order for a new rotation and tilt, and one repaint
// into an offscreen 1600 x 1000 picture through the QPainter canvas: the fast drawing of a moving
// view, a full repaint with passage walls (no labels), with walls and labels, and with walls filled.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "bench_pictures.h"
#include "plan_bench_survey.h"
#include "views/output/page_mapping.h"
#include "views/output/ui/banded_canvas.h"
#include "views/output/ui/qpainter_canvas.h"
#include "views/profile/profile_view.h"

namespace {

struct Scene {
    vl::Workspace ws;
    vl::PlanViewState view;
    vl::PlanScene scene;
    vl::TextLayoutCache texts;
    double tilt = 25;
    Scene() {
        bench::BuildPlanSurvey(ws, 1, vl::kMaxShots);
        view.tppx = view.tppy = 15;
        view.width = 1600 * 15;
        view.height = 1000 * 15;
        view.obrat = 30;
        vl::ActivateProfile(ws, view, tilt, scene);
    }
};

Scene& Shared() {
    static Scene s;
    return s;
}

void BM_ProfileDrawOrder(benchmark::State& state) {
    Scene& s = Shared();
    vl::PlanViewState view = s.view;
    for (auto _ : state) {
        view.obrat = view.obrat + 7 > 360 ? 1 : view.obrat + 7;
        vl::SortProfileDrawOrder(s.ws, view, s.tilt, s.scene);
        benchmark::DoNotOptimize(s.scene.items.data());
    }
    state.counters["records"] = static_cast<double>(s.scene.items.size());
}

// With `turn`, each repaint turns the view by a degree first, as a key held down does: the depth order
// is worked out again each time (a repaint that does not turn keeps it).
void Repaint(benchmark::State& state, const char* name, void (*setup)(vl::PlanViewState&),
             bool turn = false) {
    Scene& s = Shared();
    vl::PlanViewState view = s.view;
    setup(view);
    QImage img(1600, 1000, QImage::Format_RGB32);
    vl::PageFrame f;
    // banded 0: one painter over the picture, as before; 1: the calls kept in flat arrays and painted
    // in bands on the drawing threads (both parts of every repaint measured); 2: only the first part,
    // the view's walk over its scene into the arrays.
    const bool banded = state.range(0) != 0;
    const bool walkOnly = state.range(0) == 2;
    vl::BandedCanvas canvas(vl::PageMapping(f, vl::PageUnit::ScreenPixels));
    for (auto _ : state) {
        if (turn) view.obrat = view.obrat + 1 > 360 ? 1 : view.obrat + 1;
        if (banded) {
            canvas.Reset(vl::PageMapping(f, vl::PageUnit::ScreenPixels), nullptr, &s.texts);
            vl::DrawProfileView(s.ws, view, s.tilt, s.scene, canvas);
            if (!walkOnly) canvas.Paint(img, &s.texts);
            continue;
        }
        QPainter p(&img);
        vl::QPainterCanvas painter(p, vl::PageMapping(f, vl::PageUnit::ScreenPixels), &s.texts);
        vl::DrawProfileView(s.ws, view, s.tilt, s.scene, painter);
    }
    bench::KeepPicture(state, name, img);
}

void BM_ProfileRepaint_FastDraw(benchmark::State& state) {
    Repaint(state, __func__, [](vl::PlanViewState& v) { v.moving = 1; });
}
void BM_ProfileRepaint_WallsNoLabels(benchmark::State& state) {
    Repaint(state, __func__, [](vl::PlanViewState& v) {
        v.checks.stene = true;
        v.checks.tekst = false;
    });
}
void BM_ProfileRepaint_WallsTurning(benchmark::State& state) {
    Repaint(
        state, __func__,
        [](vl::PlanViewState& v) {
            v.checks.stene = true;
            v.checks.tekst = false;
        },
        true);
}
void BM_ProfileRepaint_WallsAndLabels(benchmark::State& state) {
    Repaint(state, __func__, [](vl::PlanViewState& v) { v.checks.stene = true; });
}

// Walls filled with the passage colour (each wall a filled polygon instead of its outline).
void BM_ProfileRepaint_FilledWalls(benchmark::State& state) {
    Shared().ws.graphics.modelfilled = 1;
    Repaint(state, __func__, [](vl::PlanViewState& v) {
        v.checks.stene = true;
        v.checks.tekst = false;
    });
    Shared().ws.graphics.modelfilled = 0;
}

} // namespace

BENCHMARK(BM_ProfileDrawOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileRepaint_FastDraw)
    ->ArgName("banded")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileRepaint_WallsNoLabels)
    ->ArgName("banded")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileRepaint_WallsTurning)
    ->ArgName("banded")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileRepaint_WallsAndLabels)
    ->ArgName("banded")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileRepaint_FilledWalls)
    ->ArgName("banded")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

#include "offscreen_main.h"
