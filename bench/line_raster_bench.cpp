// Thin lines onto a window-sized picture: QPainter::drawLines with a cosmetic pen against
// DrawThinLines, for the short wall lines of a survey (a few pixels, whole-pixel endpoints), for long
// ones, and for short ones in batches of a few lines per colour (a pen change per batch for the
// painter). Items processed are lines.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <random>
#include <span>
#include <vector>

#include "views/output/ui/line_raster.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1000;

// Outlines as the walls are: runs of 20 lines, each from where the last ended, in steps up to `length`.
std::vector<QLineF> Lines(int count, int length, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), step(-length, length);
    std::vector<QLineF> out;
    out.reserve(static_cast<std::size_t>(count));
    int x1 = 0, y1 = 0;
    for (int i = 0; i < count; ++i) {
        if (i % 20 == 0) {
            x1 = x(rng);
            y1 = y(rng);
        }
        const int x2 = std::clamp(x1 + step(rng), 0, kWidth - 1),
                  y2 = std::clamp(y1 + step(rng), 0, kHeight - 1);
        out.emplace_back(x1, y1, x2, y2);
        x1 = x2;
        y1 = y2;
    }
    return out;
}

QRgb Colour(std::size_t batch) {
    return 0xff000000u | static_cast<QRgb>((batch * 0x9e3779b1u) & 0xffffffu);
}

// `batch` lines per colour; a band of the picture's middle rows as the clip, as a drawing thread has.
void Painter(benchmark::State& state, int length, std::size_t batch) {
    const std::vector<QLineF> lines = Lines(65536, length, 7);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect band(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        QPainter p(&image);
        p.setClipRect(band);
        for (std::size_t i = 0; i < lines.size(); i += batch) {
            p.setPen(vl::ThinLinePen(Colour(i / batch)));
            p.drawLines(lines.data() + i, static_cast<int>(std::min(batch, lines.size() - i)));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void Direct(benchmark::State& state, int length, std::size_t batch) {
    const std::vector<QLineF> lines = Lines(65536, length, 7);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect band(0, 0, kWidth, kHeight);
    vl::ThinLinesExact(); // the one-time check, outside the timing
    std::vector<QLineF> rest;
    for (auto _ : state) {
        for (std::size_t i = 0; i < lines.size(); i += batch)
            vl::DrawThinLines(image, band, Colour(i / batch),
                              std::span<const QLineF>(lines.data() + i, std::min(batch, lines.size() - i)),
                              rest);
        benchmark::DoNotOptimize(rest.data());
    }
    if (!rest.empty()) state.SkipWithError("lines were left to the painter");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void BM_PainterShort(benchmark::State& s) {
    Painter(s, 6, 65536);
}
void BM_DirectShort(benchmark::State& s) {
    Direct(s, 6, 65536);
}
void BM_PainterLong(benchmark::State& s) {
    Painter(s, 200, 65536);
}
void BM_DirectLong(benchmark::State& s) {
    Direct(s, 200, 65536);
}
void BM_PainterShortBy8Colours(benchmark::State& s) {
    Painter(s, 6, 8);
}
void BM_DirectShortBy8Colours(benchmark::State& s) {
    Direct(s, 6, 8);
}
BENCHMARK(BM_PainterShort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectShort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterLong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectLong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterShortBy8Colours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectShortBy8Colours)->Unit(benchmark::kMillisecond);

} // namespace

#include "offscreen_main.h"
