// The correction view on the largest object (65,025 shots) among 254 small grey objects: the full
// picture and the reduced picture of a drag on a recording canvas, the scene build of an activation,
// and a selection rectangle over everything.
#include <benchmark/benchmark.h>

#include "correction/correction_view.h"
#include "correction/correction_window.h"
#include "plan_bench_survey.h"
#include "views/output/recording_canvas.h"

namespace {

// Times drawing, scene building and rectangle selection against one survey that the benchmarks
// share. The constructor sizes the store, fills and computes the objects one by one, marks some
// shots, and only then builds the scene that the centring and fitting of the view take. Shared()
// builds it on first use, ahead of the timed loop, and later benchmarks get the same instance.
// What one benchmark changes through that reference is therefore seen by those that run after it.
struct Survey {
    vl::Workspace ws;
    vl::CorrectionViewState view;
    vl::CorrectionScene scene;
    Survey() {
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 255, "Preserve");
        ws.store.EnsureShotFits(vl::kMaxShots);
        for (int i = 1; i <= 255; ++i) {
            // ComputeObject below is given no object number, so the object being filled has to be
            // the current one.
            ws.store.currentobject = i;
            vl::SurveyObject& o = ws.store.object(i);
            o.objectid = bench::ObjectCode(i);
            o.drawobject = true;
            bench::FillMaze(o, i == 1 ? vl::kMaxShots : 20);
            o.fixt = "T0";
            // Spreads the objects along a diagonal: object 1 is fixed at x = z = 7, object 255 at
            // x = z = 1785.
            const std::string at = std::to_string(i * 7);
            o.fixx = at, o.fixy = "0", o.fixz = at;
            vl::ComputeObject(ws);
        }
        ws.store.currentobject = 1;
        vl::ResetCorrectionMasks(ws, vl::kMaxShots);
        for (std::size_t k = 0; k < ws.correction.izbrane.size(); k += 3) ws.correction.izbrane[k] = '1';
        for (std::size_t k = 0; k < ws.correction.izbraneto.size(); k += 50) ws.correction.izbraneto[k] = 'i';
        view.width = 15000, view.height = 11000;
        view.tilt = -30, view.rotation = 20;
        vl::BuildCorrectionScene(ws, scene);
        vl::SetCorrectionViewCentre(ws, scene, view);
        vl::FitCorrectionView(scene, view);
    }
};

Survey& Shared() {
    static Survey s;
    return s;
}

void BM_FullPicture(benchmark::State& state) {
    Survey& s = Shared();
    vl::RecordingCanvas c;
    for (auto _ : state) {
        // Emptied on each pass, so the count after the loop is that of one picture.
        c.Clear();
        vl::DrawCorrectionView(s.ws, s.view, s.scene, c);
        benchmark::DoNotOptimize(c.ops().size());
    }
    state.counters["ops"] = static_cast<double>(c.ops().size());
}
BENCHMARK(BM_FullPicture)->Unit(benchmark::kMillisecond);

void BM_FastMovePicture(benchmark::State& state) {
    Survey& s = Shared();
    // A copy, so the drag button set here does not reach the shared view that the rectangle
    // benchmark reads.
    vl::CorrectionViewState v = s.view;
    v.dragButton = 1;
    vl::RecordingCanvas c;
    for (auto _ : state) {
        c.Clear();
        vl::DrawCorrectionView(s.ws, v, s.scene, c);
        benchmark::DoNotOptimize(c.ops().size());
    }
}
BENCHMARK(BM_FastMovePicture)->Unit(benchmark::kMillisecond);

void BM_SceneBuild(benchmark::State& state) {
    Survey& s = Shared();
    vl::CorrectionScene scene;
    for (auto _ : state) {
        vl::BuildCorrectionScene(s.ws, scene);
        benchmark::DoNotOptimize(scene.shots.size());
    }
}
BENCHMARK(BM_SceneBuild)->Unit(benchmark::kMillisecond);

void BM_RectangleSelection(benchmark::State& state) {
    Survey& s = Shared();
    // One unit inside the picture on each side: from 1,1 to 14998,10998 in a view of 15000 by
    // 11000.
    const vl::SelectionRect r{1, 1, s.view.width - 2, s.view.height - 2};
    for (auto _ : state) {
        auto readout = vl::ApplyRectangleSelection(s.ws, s.view, s.scene, r, true, vl::CorrectionSelectMode::kShots);
        benchmark::DoNotOptimize(readout);
    }
}
BENCHMARK(BM_RectangleSelection)->Unit(benchmark::kMillisecond);

} // namespace
