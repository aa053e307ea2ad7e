// Panning the plan over a 10,000 x 10,000 pixel image underlay: one repaint of a 1600 x 1000 window
// through the QPainter canvas (a small survey over the picture) per step, the view moved by 40
// pixels each time over the picture, at full size, at a quarter, at a twelfth (pre-scaled copies) and zoomed out to
// the preview; and what a load or a committed fade costs once (pre-scaled copies, fade).

#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <QPainter>

#include "core/text/number.h"
#include "layers/layer_state.h"
#include "layers/underlay.h"
#include "plan_bench_survey.h"
#include "views/output/page_mapping.h"
#include "views/output/ui/qpainter_canvas.h"
#include "views/plan/plan_renderer.h"

namespace {

constexpr int kSide = 10000;

std::shared_ptr<const vl::RasterImage> Picture() {
    static std::shared_ptr<const vl::RasterImage> p = [] {
        auto r = std::make_shared<vl::RasterImage>();
        r->width = r->height = kSide;
        r->argb.resize(static_cast<std::size_t>(kSide) * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                r->argb[static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)] =
                    0xFF000000u | static_cast<std::uint32_t>((x * 7) & 0xFF) << 16 |
                    static_cast<std::uint32_t>((y * 3) & 0xFF) << 8 | static_cast<std::uint32_t>((x ^ y) & 0xFF);
        return r;
    }();
    return p;
}

struct Scene {
    vl::Workspace ws;
    vl::PlanViewState view;
    vl::PlanScene scene;
    vl::TextLayoutCache texts;
    Scene() {
        bench::BuildPlanSurvey(ws, 1, 200);
        view.tppx = view.tppy = 15;
        view.width = 1600 * 15;
        view.height = 1000 * 15;
        vl::ActivatePlan(ws, view, scene);
        // 10,000 pixels of 0.1 units each, centred on the survey.
        vl::layers::UnderlayState& u = ws.layers.underlay;
        u.SetPicture(Picture());
        u.bitsPerPixel = 24;
        const double cx = scene.centrex, cz = scene.centrez;
        u.edges = {vl::text::PlainNumber(cx - 500), vl::text::PlainNumber(cx + 500), vl::text::PlainNumber(cz + 500),
                   vl::text::PlainNumber(cz - 500)};
        ws.underlayOpen = true;
        view.checks.podlaga = true;
    }
};

Scene& Shared() {
    static Scene s;
    return s;
}

// zoom: twips per unit; 150 shows one picture pixel per screen pixel.
void Pan(benchmark::State& state, double zoom) {
    Scene& s = Shared();
    vl::PlanViewState view = s.view;
    view.zoom = zoom;
    view.dx = view.dy = 0;
    QImage img(1600, 1000, QImage::Format_RGB32);
    vl::PageFrame f;
    // 40 screen pixels a step, back and forth, as far as the picture still fills the window (or 200
    // pixels either way where it is smaller than the window).
    const double picturePx = 1000 * zoom / 15;
    const int steps = std::max(5, static_cast<int>((picturePx - 1600) / 2 / 40));
    int step = 0;
    for (auto _ : state) {
        const int k = step++ % (2 * steps);
        view.dx = (k < steps ? k : 2 * steps - k) * 40 * 15 / zoom;
        view.dy = view.dx / 2;
        QPainter p(&img);
        vl::QPainterCanvas canvas(p, vl::PageMapping(f, vl::PageUnit::ScreenPixels), &s.texts);
        vl::DrawPlanView(s.ws, view, s.scene, canvas);
    }
}

void BM_UnderlayPan_FullSize(benchmark::State& state) { Pan(state, 150); }
void BM_UnderlayPan_Quarter(benchmark::State& state) { Pan(state, 37.5); }
void BM_UnderlayPan_Twelfth(benchmark::State& state) { Pan(state, 12.5); }
void BM_UnderlayPan_Preview(benchmark::State& state) { Pan(state, 5); }

void BM_UnderlayPan_NoUnderlay(benchmark::State& state) {
    Scene& s = Shared();
    s.view.checks.podlaga = false;
    Pan(state, 37.5);
    s.view.checks.podlaga = true;
}

void BM_UnderlayLevels(benchmark::State& state) {
    const auto full = Picture();
    for (auto _ : state) benchmark::DoNotOptimize(vl::layers::MakePictureLevels(full));
}

void BM_UnderlayFadeCommit(benchmark::State& state) {
    const auto full = Picture();
    const vl::layers::FadeTable t = vl::layers::MakeFadeTable({255, 255, 255}, 128);
    for (auto _ : state) {
        auto faded = std::make_shared<vl::RasterImage>(*full);
        vl::layers::FadePixels(*faded, t, [](int) {});
        benchmark::DoNotOptimize(vl::layers::MakePictureLevels(std::move(faded)));
    }
}

} // namespace

BENCHMARK(BM_UnderlayPan_FullSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnderlayPan_Quarter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnderlayPan_Twelfth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnderlayPan_Preview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnderlayPan_NoUnderlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnderlayLevels)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnderlayFadeCommit)->Unit(benchmark::kMillisecond)->Iterations(3);

#include "offscreen_main.h"
