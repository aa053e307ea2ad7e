// The point overlay at the table's limit of 32,767 points (and 100,000 for the growth): building its
// scene from the table (ranges, sizes, colours, labels), repainting it into an offscreen 1600 x 1000
// picture through the QPainter canvas with every point on the picture (full and fast drawing) and
// zoomed in to a sixteenth of them, and
// writing it onto a PDF and an SVG page.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "core/files/output_sink.h"
#include "core/text/number.h"
#include "views/layers/overlay_drawing.h"
#include "layers/point_table.h"
#include "views/output/page_mapping.h"
#include "views/output/pdf_canvas.h"
#include "views/output/svg_canvas.h"
#include "views/output/ui/qpainter_canvas.h"
#include "views/plan/plan_view.h"

namespace {

using namespace vl;
using namespace vl::layers;

// n points spread over a 1000 x 600 m field, attributes 0..99 driving size and colour, labelled by
// key and name.
PointTable Table(int n) {
    PointTable t;
    t.rows.assign(static_cast<std::size_t>(n), OverlayRow{});
    for (int i = 0; i < n; ++i) {
        OverlayRow& r = t.rows[static_cast<std::size_t>(i)];
        r[kNameColumn] = "Točka " + text::IntText(i);
        r[kEastColumn] = text::IntText(5400000 + (i * 37) % 1000);
        r[kNorthColumn] = text::IntText(5050000 + (i * 53) % 600);
        r[kHeightColumn] = text::IntText(300 + i % 900);
        r[kAttributeA] = text::IntText(i % 100);
    }
    t.Renumber();
    t.diameter = 7;
    t.sizeVaries = t.colourVaries = true;
    t.sizeAttribute = t.colourAttribute = 0;
    t.labelParts = {true, true, false, false, false};
    t.RebuildLabels();
    return t;
}

// The field fitted to the picture: 1.5 pixels (22.5 twips) per metre about its middle; `closer`
// zooms in about the middle (4: a sixteenth of the field on the picture).
PlanProjection Projection(double closer = 1) {
    PlanViewState v;
    v.zoom = 22.5 * closer;
    return PlanProjection(v, 800 * 15, 500 * 15);
}

OverlayPlacement Placement(bool fast) {
    OverlayPlacement at;
    at.centrex = 5400500;
    at.centrez = 5050300;
    at.width = 1600 * 15;
    at.height = 1000 * 15;
    at.fast = fast;
    return at;
}

void BM_OverlayScene(benchmark::State& state) {
    const PointTable t = Table(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(BuildOverlayScene(t)->points.data());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OverlayScene)->Arg(kMaxOverlayRows)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void Repaint(benchmark::State& state, bool fast, double closer = 1) {
    const auto scene = BuildOverlayScene(Table(kMaxOverlayRows));
    const PlanProjection proj = Projection(closer);
    const OverlayPlacement at = Placement(fast);
    QImage img(1600, 1000, QImage::Format_RGB32);
    PageFrame f;
    TextLayoutCache texts; // as the window keeps it between repaints
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        QPainterCanvas canvas(p, PageMapping(f, PageUnit::ScreenPixels), &texts);
        DrawOverlay(*scene, proj, at, {8, {0, 0, 0}}, canvas, nullptr, {});
        canvas.Flush();
    }
}
void BM_OverlayRepaint(benchmark::State& state) { Repaint(state, false); }
void BM_OverlayFastRepaint(benchmark::State& state) { Repaint(state, true); }
void BM_OverlayRepaintZoomedIn(benchmark::State& state) { Repaint(state, false, 4); }
BENCHMARK(BM_OverlayRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlayRepaintZoomedIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlayFastRepaint)->Unit(benchmark::kMillisecond);

void Page(benchmark::State& state, CanvasDevice kind) {
    const auto scene = BuildOverlayScene(Table(kMaxOverlayRows));
    const PlanProjection proj = Projection();
    OverlayPlacement at = Placement(false);
    // 1:5000 on A4 landscape: the field fills the page.
    PageFrame f;
    f.halfw = at.width / 2;
    f.halfh = at.height / 2;
    f.zoom = proj.zoom;
    f.scale = 5000;
    f.pagehalfw = PageHalfOnScreen(297, f.zoom, f.scale, 1);
    f.pagehalfh = PageHalfOnScreen(210, f.zoom, f.scale, 1);
    at.mmPerTwip = PaperMmPerTwip(f.zoom, f.scale, 1);
    at.pagehalfw = f.pagehalfw;
    at.pagehalfh = f.pagehalfh;
    OverlayPageArea area;
    area.right = 297;
    area.bottom = 210;
    area.pageHeightMm = 210;
    area.pdfPageHeight = 595;
    std::size_t bytes = 0;
    for (auto _ : state) {
        files::StringSink sink;
        NullCanvas window;
        if (kind == CanvasDevice::Pdf) {
            PdfCanvas pdf(sink, PageMapping(f, PageUnit::PdfPoints), 595, {});
            DrawOverlay(*scene, proj, at, {8, {0, 0, 0}}, window, &pdf, area);
        } else {
            SvgCanvas svg(sink, PageMapping(f, PageUnit::PaperMm));
            DrawOverlay(*scene, proj, at, {8, {0, 0, 0}}, window, &svg, area);
        }
        bytes = sink.bytes().size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
void BM_OverlayPdfPage(benchmark::State& state) { Page(state, CanvasDevice::Pdf); }
void BM_OverlaySvgPage(benchmark::State& state) { Page(state, CanvasDevice::Svg); }
BENCHMARK(BM_OverlayPdfPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlaySvgPage)->Unit(benchmark::kMillisecond);

} // namespace

#include "offscreen_main.h"
