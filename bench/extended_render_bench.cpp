// One repaint of the extended profile of 65,025 shots into an offscreen 1600 x 1000 picture through
// the QPainter canvas: the fast drawing of a moving view, a full repaint with passage walls, and
// with walls and station labels.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "bench_pictures.h"
#include "plan_bench_survey.h"
#include "views/extended/extended_renderer.h"
#include "views/output/page_mapping.h"
#include "views/output/ui/banded_canvas.h"
#include "views/output/ui/qpainter_canvas.h"

namespace {

struct Scene {
    vl::Workspace ws;
    vl::extended::ExtendedModel model;
    vl::extended::ExtendedView view;
    vl::TextLayoutCache texts;
    Scene() {
        bench::BuildPlanSurvey(ws, 1, vl::kMaxShots);
        ws.graphics.modelfilled = 1;
        view.tppx = view.tppy = 15;
        view.width = 1600 * 15;
        view.height = 1000 * 15;
        vl::extended::LoadExtendedProfile(ws, model);
        vl::extended::ActivateExtendedProfile(ws, model, {view.width, view.height, ""});
    }
};

Scene& Shared() {
    static Scene s;
    return s;
}

void Repaint(benchmark::State& state, const char* name, void (*setup)(vl::extended::ExtendedView&)) {
    Scene& s = Shared();
    vl::extended::ExtendedView view = s.view;
    setup(view);
    QImage img(1600, 1000, QImage::Format_RGB32);
    vl::PageFrame f;
    f.tppx = f.tppy = 15;
    // banded 0: one painter over the picture, as before; 1: the calls kept in flat arrays and painted
    // in bands on the drawing threads (both parts of every repaint measured); 2: only the first part,
    // the view's walk over its scene into the arrays.
    const bool banded = state.range(0) != 0;
    const bool walkOnly = state.range(0) == 2;
    vl::BandedCanvas canvas(vl::PageMapping(f, vl::PageUnit::ScreenPixels));
    for (auto _ : state) {
        if (banded) {
            canvas.Reset(vl::PageMapping(f, vl::PageUnit::ScreenPixels), nullptr, &s.texts);
            vl::extended::DrawExtendedProfile(s.ws, s.model, view, canvas);
            if (!walkOnly) canvas.Paint(img, &s.texts);
            continue;
        }
        QPainter p(&img);
        vl::QPainterCanvas painter(p, vl::PageMapping(f, vl::PageUnit::ScreenPixels), &s.texts);
        vl::extended::DrawExtendedProfile(s.ws, s.model, view, painter);
    }
    bench::KeepPicture(state, name, img);
}

void BM_ExtendedRepaint_FastDraw(benchmark::State& state) {
    Repaint(state, __func__, [](vl::extended::ExtendedView& v) { v.moving = true; });
}
void BM_ExtendedRepaint_Walls(benchmark::State& state) {
    Repaint(state, __func__, [](vl::extended::ExtendedView& v) {
        v.checks.stene = true;
        v.checks.tekst = false;
    });
}
void BM_ExtendedRepaint_WallsAndLabels(benchmark::State& state) {
    Repaint(state, __func__, [](vl::extended::ExtendedView& v) { v.checks.stene = true; });
}

} // namespace

BENCHMARK(BM_ExtendedRepaint_FastDraw)->ArgName("banded")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtendedRepaint_Walls)->ArgName("banded")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtendedRepaint_WallsAndLabels)->ArgName("banded")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

#include "offscreen_main.h"
