// Wall polygons onto a window-sized picture: QPainter::drawPolygon with a solid brush (and with a
// cosmetic pen as well) against FillPolygon (and DrawPolygonOutline after it), for quads as the
// walls of short shots are (a few pixels across) and of longer ones (tens of pixels), some of them
// twisted into bow ties. Items processed are polygons.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <cmath>
#include <random>
#include <span>
#include <vector>

#include "views/output/ui/line_raster.h"
#include "views/output/ui/polygon_raster.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1000;

// Quads around shots up to `length` pixels long, with walls up to half that on either side at both
// ends, on whole pixels; one in ten twisted. As a survey is drawn: runs of 20 shots, each from where
// the last ended.
std::vector<QPolygonF> Quads(int count, int length, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> x(0, kWidth - 1), y(0, kHeight - 1), turn(0, 2 * M_PI),
        along(1, length), wall(0, length / 2.0 + 1);
    std::vector<QPolygonF> out;
    out.reserve(static_cast<std::size_t>(count));
    QPointF from;
    for (int i = 0; i < count; ++i) {
        if (i % 20 == 0) from = QPointF(x(rng), y(rng));
        const double a = turn(rng), l = along(rng);
        const QPointF dir(std::cos(a), std::sin(a)), side(-dir.y(), dir.x());
        QPointF to = from + dir * l;
        to = QPointF(std::clamp(to.x(), 0.0, kWidth - 1.0), std::clamp(to.y(), 0.0, kHeight - 1.0));
        const double l1 = wall(rng), r1 = wall(rng), l2 = wall(rng), r2 = wall(rng);
        QPolygonF q({from + side * l1, to + side * l2, to - side * r2, from - side * r1});
        if (i % 10 == 0) std::swap(q[2], q[3]);
        for (QPointF& p : q)
            p = QPointF(std::clamp(std::round(p.x()), 0.0, kWidth - 1.0),
                        std::clamp(std::round(p.y()), 0.0, kHeight - 1.0));
        out.push_back(q);
        from = to;
    }
    return out;
}

// With a band of the picture as the clip, as a drawing thread has; the painter keeps one brush (and
// pen) throughout, its fastest case.
void Painter(benchmark::State& state, int length, bool withPen) {
    const std::vector<QPolygonF> quads = Quads(65536, length, 7);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect band(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        QPainter p(&image);
        p.setClipRect(band);
        p.setBrush(QColor(0x80, 0x60, 0x40));
        if (withPen)
            p.setPen(vl::ThinLinePen(0xff203040u));
        else
            p.setPen(Qt::NoPen);
        for (const QPolygonF& q : quads) p.drawPolygon(q, Qt::OddEvenFill);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(quads.size()));
}

void Direct(benchmark::State& state, int length, bool withPen) {
    const std::vector<QPolygonF> quads = Quads(65536, length, 7);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect band(0, 0, kWidth, kHeight);
    vl::PolygonsExact(); // the one-time checks, outside the timing
    vl::OutlinesExact();
    bool all = true;
    for (auto _ : state) {
        for (const QPolygonF& q : quads) {
            const std::span<const QPointF> points(q.constData(), static_cast<std::size_t>(q.size()));
            all &= vl::FillPolygon(image, band, 0xff806040u, points);
            if (withPen) all &= vl::DrawPolygonOutline(image, band, 0xff203040u, points);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    if (!all) state.SkipWithError("polygons were left to the painter");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(quads.size()));
}

void BM_PainterSmall(benchmark::State& s) {
    Painter(s, 6, false);
}
void BM_DirectSmall(benchmark::State& s) {
    Direct(s, 6, false);
}
void BM_PainterMid(benchmark::State& s) {
    Painter(s, 40, false);
}
void BM_DirectMid(benchmark::State& s) {
    Direct(s, 40, false);
}
void BM_PainterSmallWithPen(benchmark::State& s) {
    Painter(s, 6, true);
}
void BM_DirectSmallWithPen(benchmark::State& s) {
    Direct(s, 6, true);
}
void BM_PainterMidWithPen(benchmark::State& s) {
    Painter(s, 40, true);
}
void BM_DirectMidWithPen(benchmark::State& s) {
    Direct(s, 40, true);
}
BENCHMARK(BM_PainterSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterMid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectMid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterSmallWithPen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectSmallWithPen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterMidWithPen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectMidWithPen)->Unit(benchmark::kMillisecond);

} // namespace

#include "offscreen_main.h"
