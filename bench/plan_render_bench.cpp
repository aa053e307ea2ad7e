// One repaint of the plan of 65,025 shots into an offscreen 1600 x 1000 picture through the QPainter
// canvas: legs, stations and labels; without labels; with passage walls and joins, without and with
// labels; with walls filled; and the fast drawing of a moving view.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "bench_pictures.h"
#include "plan_bench_survey.h"
#include "views/output/page_mapping.h"
#include "views/output/ui/banded_canvas.h"
#include "views/output/ui/qpainter_canvas.h"
#include "views/plan/plan_renderer.h"

namespace {

struct Scene {
    vl::Workspace ws;
    vl::PlanViewState view;
    vl::PlanScene scene;
    vl::TextLayoutCache texts;
    Scene() {
        bench::BuildPlanSurvey(ws, 1, vl::kMaxShots);
        view.tppx = view.tppy = 15;
        view.width = 1600 * 15;
        view.height = 1000 * 15;
        vl::ActivatePlan(ws, view, scene);
    }
};

Scene& Shared() {
    static Scene s;
    return s;
}

void Repaint(benchmark::State& state, const char* name, void (*setup)(vl::PlanViewState&)) {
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
        if (banded) {
            canvas.Reset(vl::PageMapping(f, vl::PageUnit::ScreenPixels), nullptr, &s.texts);
            vl::DrawPlanView(s.ws, view, s.scene, canvas);
            if (!walkOnly) canvas.Paint(img, &s.texts);
            continue;
        }
        QPainter p(&img);
        vl::QPainterCanvas painter(p, vl::PageMapping(f, vl::PageUnit::ScreenPixels), &s.texts);
        vl::DrawPlanView(s.ws, view, s.scene, painter);
    }
    bench::KeepPicture(state, name, img);
}

void BM_PlanRepaint_Full(benchmark::State& state) {
    Repaint(state, __func__, [](vl::PlanViewState&) {});
}
void BM_PlanRepaint_NoLabels(benchmark::State& state) {
    Repaint(state, __func__, [](vl::PlanViewState& v) { v.checks.tekst = false; });
}
void BM_PlanRepaint_WallsNoLabels(benchmark::State& state) {
    Repaint(state, __func__, [](vl::PlanViewState& v) {
        v.checks.stene = true;
        v.checks.tekst = false;
    });
}
void BM_PlanRepaint_WallsAndLabels(benchmark::State& state) {
    Repaint(state, __func__, [](vl::PlanViewState& v) { v.checks.stene = true; });
}
void BM_PlanRepaint_FastDraw(benchmark::State& state) {
    Repaint(state, __func__, [](vl::PlanViewState& v) { v.moving = 1; });
}

// Walls filled with the passage colour (each wall a filled polygon instead of its outline).
void BM_PlanRepaint_FilledWalls(benchmark::State& state) {
    Shared().ws.graphics.modelfilled = 1;
    Repaint(state, __func__, [](vl::PlanViewState& v) {
        v.checks.stene = true;
        v.checks.tekst = false;
    });
    Shared().ws.graphics.modelfilled = 0;
}

// The first repaint of a window just opened: no label laid out yet.
void BM_PlanRepaint_First(benchmark::State& state) {
    Scene& s = Shared();
    QImage img(1600, 1000, QImage::Format_RGB32);
    vl::PageFrame f;
    for (auto _ : state) {
        auto texts = std::make_unique<vl::TextLayoutCache>();
        auto canvas = std::make_unique<vl::BandedCanvas>(vl::PageMapping(f, vl::PageUnit::ScreenPixels));
        canvas->Reset(vl::PageMapping(f, vl::PageUnit::ScreenPixels), &img, texts.get());
        vl::DrawPlanView(s.ws, s.view, s.scene, *canvas);
        canvas->Paint(img, texts.get());
        // Letting the window's labels go belongs to closing it, not to its first picture.
        state.PauseTiming();
        canvas.reset();
        texts.reset();
        state.ResumeTiming();
    }
    bench::KeepPicture("BM_PlanRepaint_First", img);
}

} // namespace

BENCHMARK(BM_PlanRepaint_First)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanRepaint_Full)->ArgName("banded")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanRepaint_NoLabels)->ArgName("banded")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanRepaint_WallsNoLabels)
    ->ArgName("banded")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanRepaint_WallsAndLabels)
    ->ArgName("banded")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanRepaint_FastDraw)->ArgName("banded")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanRepaint_FilledWalls)
    ->ArgName("banded")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

#include "offscreen_main.h"
