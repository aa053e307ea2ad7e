// The surface grid drawn into an offscreen 1600 x 1000 picture through the QPainter canvas: wire
// frame and faces of a 255 x 255 grid coloured by height and slope, and the growth to 1,000 x 1,000.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "core/files/output_sink.h"
#include "layers/grid_drawing.h"
#include "views/output/page_mapping.h"
#include "views/output/pdf_canvas.h"
#include "views/output/svg_canvas.h"
#include "views/output/ui/banded_canvas.h"
#include "views/output/ui/qpainter_canvas.h"

namespace {

// A wavy surface of n x n nodes, 10 units apart, with stops from green to white.
std::shared_ptr<const vl::layers::GridSnapshot> Surface(int n) {
    static std::map<int, std::shared_ptr<const vl::layers::GridSnapshot>> cache;
    auto& slot = cache[n];
    if (slot) return slot;
    auto g = std::make_shared<vl::layers::GridSnapshot>();
    g->rows = g->cols = n;
    g->x1 = 0, g->x2 = 10.0 * (n - 1), g->y1 = 10.0 * (n - 1), g->y2 = 0;
    g->gridheight.assign(static_cast<std::size_t>(n + 1) * (n + 1), 0.f);
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            g->gridheight[static_cast<std::size_t>(r) * (n + 1) + c] =
                static_cast<float>(500 + 40 * std::sin(r * 0.05) * std::cos(c * 0.07));
    g->ranges.gggmin = g->ranges.gmin = g->ranges.ggmin = 460;
    g->ranges.gggmax = g->ranges.gmax = g->ranges.ggmax = 540;
    g->gridstoplast = 2;
    g->gridstopred = {100, 25, 255};
    g->gridstopgreen = {175, 125, 255};
    g->gridstopblue = {100, 175, 255};
    g->gridstepred = {-75, 230, 0};
    g->gridstepgreen = {-50, 130, 0};
    g->gridstepblue = {75, 80, 0};
    slot = g;
    return slot;
}

// A grid of n x n nodes in one drawing style, coloured by height and slope, fitted to the picture.
struct Case {
    std::shared_ptr<const vl::layers::GridSnapshot> grid;
    vl::layers::GridDisplayOptions opt;
    double zoom = 0;
    vl::layers::GridProjection proj;
    Case(int n, int form, int colouring = 3, double magnify = 1) : grid(Surface(n)) {
        opt.form = form;
        opt.colouring = colouring;
        opt.contrast = 4;
        // The whole grid fits the picture's height (magnified: the middle of it fills the picture).
        zoom = magnify * 950.0 * 15 / (10.0 * (n - 1));
        const double half = 5.0 * (n - 1);
        proj = vl::layers::PlanGridProjection(zoom, 0, 0, 0, half, half, 800 * 15, 500 * 15);
    }
};

void Draw(benchmark::State& state, int form, int colouring = 3, double magnify = 1) {
    const int n = static_cast<int>(state.range(0));
    const Case k(n, form, colouring, magnify);
    const auto& [grid, opt, zoom, proj] = k;
    QImage img(1600, 1000, QImage::Format_RGB32);
    vl::PageFrame f;
    for (auto _ : state) {
        QPainter p(&img);
        vl::QPainterCanvas canvas(p, vl::PageMapping(f, vl::PageUnit::ScreenPixels));
        const vl::layers::GridOutput out[] = {
            {&canvas, vl::layers::GridTarget::Window, 15, 15, 1600 * 15, 1000 * 15}};
        vl::layers::DrawGridPlan(*grid, opt, proj, zoom, false, out);
        canvas.Flush();
    }
    state.SetComplexityN(static_cast<std::int64_t>(n) * n);
}

// Resident memory of the process from /proc/self/status ("VmRSS" now, "VmHWM" the peak), kB.
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string k = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(k, 0) == 0) return std::stol(line.substr(k.size()));
    return 0;
}
// Starts the peak over again at the present size (Linux: "5" to clear_refs).
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// One repaint of the window's picture as the windows paint it: the calls kept in flat arrays and
// painted in bands on the drawing threads (banded 1), or through one painter (banded 0). The
// counter "peakMB" is the most memory the repaint took beyond what the process held before it.
void Window(benchmark::State& state, int form) {
    const int n = static_cast<int>(state.range(0));
    const bool banded = state.range(1) != 0;
    const Case k(n, form);
    const auto& [grid, opt, zoom, proj] = k;
    QImage img(1600, 1000, QImage::Format_RGB32);
    img.fill(Qt::white);
    vl::PageFrame f;
    vl::BandedCanvas recorder(vl::PageMapping(f, vl::PageUnit::ScreenPixels));
    double peak = 0, recordMs = 0, paintMs = 0;
    int rounds = 0;
    for (auto _ : state) {
        const long before = StatusKb("VmRSS");
        ResetPeak();
        if (banded) {
            recorder.Reset(vl::PageMapping(f, vl::PageUnit::ScreenPixels), &img, nullptr);
            const vl::layers::GridOutput out[] = {
                {&recorder, vl::layers::GridTarget::Window, 15, 15, 1600 * 15, 1000 * 15}};
            const auto t0 = std::chrono::steady_clock::now();
            vl::layers::DrawGridPlan(*grid, opt, proj, zoom, false, out);
            const auto t1 = std::chrono::steady_clock::now();
            recorder.Paint(img, nullptr);
            const auto t2 = std::chrono::steady_clock::now();
            recordMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
            paintMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
            ++rounds;
        } else {
            QPainter p(&img);
            vl::QPainterCanvas canvas(p, vl::PageMapping(f, vl::PageUnit::ScreenPixels));
            const vl::layers::GridOutput out[] = {
                {&canvas, vl::layers::GridTarget::Window, 15, 15, 1600 * 15, 1000 * 15}};
            vl::layers::DrawGridPlan(*grid, opt, proj, zoom, false, out);
        }
        peak = std::max(peak, static_cast<double>(StatusKb("VmHWM") - before) / 1024);
    }
    state.counters["peakMB"] = peak;
    // The two halves of a banded repaint: drawing into the arrays, and painting the bands.
    if (rounds > 0) {
        state.counters["recordMs"] = recordMs / rounds;
        state.counters["paintMs"] = paintMs / rounds;
    }
}

// The builders alone, onto a canvas that draws nothing.
class NullCanvas : public vl::Canvas {
  public:
    void SetPen(const vl::Pen&) override {}
    void SetFill(const vl::Fill&) override {}
    void SetFont(const vl::Font&) override {}
    void Line(vl::CanvasPoint a, vl::CanvasPoint) override { sink += a.x; }
    void Polyline(std::span<const vl::CanvasPoint>) override {}
    void Polygon(std::span<const vl::CanvasPoint> p) override { sink += p[0].x; }
    void Ellipse(vl::CanvasPoint, double, double) override {}
    void Text(vl::CanvasPoint, std::string_view) override {}
    void Image(const vl::RasterImage&, vl::CanvasPoint, vl::CanvasPoint) override {}
    double sink = 0;
};

void Build(benchmark::State& state, int form) {
    const Case k(static_cast<int>(state.range(0)), form);
    const auto& [grid, opt, zoom, proj] = k;
    NullCanvas canvas;
    const vl::layers::GridOutput out[] = {{&canvas, vl::layers::GridTarget::Window, 15, 15}};
    for (auto _ : state) vl::layers::DrawGridPlan(*grid, opt, proj, zoom, false, out);
    benchmark::DoNotOptimize(canvas.sink);
}

// Counts the bytes of a page without keeping them.
class CountingSink : public vl::files::ByteSink {
  public:
    void Write(std::string_view bytes) override { count += bytes.size(); }
    std::size_t count = 0;
};

// The grid onto a PDF or an SVG page as the exports draw it (the window a canvas that draws nothing).
void Page(benchmark::State& state, int form, bool pdf) {
    const int n = static_cast<int>(state.range(0));
    const Case k(n, form);
    const auto& [grid, opt, zoom, proj] = k;
    vl::PageFrame f;
    f.halfw = 800 * 15, f.halfh = 500 * 15, f.pagehalfw = 800 * 15, f.pagehalfh = 500 * 15;
    std::size_t bytes = 0;
    for (auto _ : state) {
        CountingSink sink;
        NullCanvas window;
        if (pdf) {
            vl::PdfCanvas canvas(sink, vl::PageMapping(f, vl::PageUnit::PdfPoints), 595, {});
            const vl::layers::GridOutput out[] = {{&window, vl::layers::GridTarget::Window, 15, 15},
                                                  {&canvas, vl::layers::GridTarget::Pdf, 15, 15}};
            vl::layers::DrawGridPlan(*grid, opt, proj, zoom, false, out);
            canvas.Flush();
        } else {
            vl::DeviceTransform toMm = vl::PageMapping(f, vl::PageUnit::PaperMm);
            toMm.penScale = 15 / 4.8;
            vl::SvgCanvas canvas(sink, toMm);
            const vl::layers::GridOutput out[] = {{&window, vl::layers::GridTarget::Window, 15, 15},
                                                  {&canvas, vl::layers::GridTarget::Svg, 15, 15}};
            vl::layers::DrawGridPlan(*grid, opt, proj, zoom, false, out);
            canvas.Flush();
        }
        bytes = sink.count;
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetComplexityN(static_cast<std::int64_t>(n) * n);
}

void BM_GridWireFrame(benchmark::State& state) {
    Draw(state, 0);
}
void BM_GridWireFramePdf(benchmark::State& state) {
    Page(state, 0, true);
}
void BM_GridWireFrameSvg(benchmark::State& state) {
    Page(state, 0, false);
}
void BM_GridFacesPdf(benchmark::State& state) {
    Page(state, 1, true);
}
void BM_GridFacesSvg(benchmark::State& state) {
    Page(state, 1, false);
}
void BM_GridWireFrameBuildOnly(benchmark::State& state) {
    Build(state, 0);
}
void BM_GridFacesBuildOnly(benchmark::State& state) {
    Build(state, 1);
}
void BM_GridFaces(benchmark::State& state) {
    Draw(state, 1);
}
// One colour: what drawing the lines and polygons alone costs.
void BM_GridWireFrameOneColour(benchmark::State& state) {
    Draw(state, 0, 0);
}
void BM_GridFacesOneColour(benchmark::State& state) {
    Draw(state, 1, 0);
}
// Zoomed in four times: three quarters of the grid lie beside the picture.
void BM_GridWireFrameZoomedIn(benchmark::State& state) {
    Draw(state, 0, 3, 4);
}
void BM_GridFacesZoomedIn(benchmark::State& state) {
    Draw(state, 1, 3, 4);
}
// Coloured by height alone: neighbours often share a colour.
void BM_GridWireFrameByHeight(benchmark::State& state) {
    Draw(state, 0, 1);
}
void BM_GridFacesByHeight(benchmark::State& state) {
    Draw(state, 1, 1);
}

void BM_GridWindowWireFrame(benchmark::State& state) {
    Window(state, 0);
}
void BM_GridWindowFaces(benchmark::State& state) {
    Window(state, 1);
}

} // namespace

// 255 x 255: the repaint's time; 4,000 x 4,000 (the largest grid the window takes): its memory.
BENCHMARK(BM_GridWindowWireFrame)
    ->ArgNames({"n", "banded"})
    ->ArgsProduct({{255, 4000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridWindowFaces)
    ->ArgNames({"n", "banded"})
    ->ArgsProduct({{255, 4000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridWireFramePdf)
    ->Arg(255)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_GridWireFrameSvg)
    ->Arg(255)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_GridFacesPdf)
    ->Arg(255)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_GridFacesSvg)
    ->Arg(255)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_GridWireFrame)
    ->Arg(255)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_GridWireFrameBuildOnly)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFacesBuildOnly)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridWireFrameOneColour)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFacesOneColour)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridWireFrameZoomedIn)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFacesZoomedIn)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridWireFrameByHeight)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFacesByHeight)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFaces)
    ->Arg(255)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

#include "offscreen_main.h"
