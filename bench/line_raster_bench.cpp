// Thin lines onto a window-sized picture: QPainter::drawLines with a cosmetic pen against
// DrawThinLines, for the short wall lines of a survey (a few pixels, whole-pixel endpoints), for long
// ones, and for short ones in batches of a few lines per colour (a pen change per batch for the
// painter). Items processed are lines.
// Also the profile's fast drawing: 65,025 short legs (3 to 10 pixels, any direction) in a pen 3 pixels
// wide, QPainter::drawLines against DrawWideLines, over the whole picture and band by band.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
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

// Legs as the profile draws them: 3 to 10 pixels long in a random direction, whole-pixel endpoints
// within the picture.
std::vector<QLineF> Legs(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586), length(3, 10);
    std::uniform_int_distribution<int> x(3, kWidth - 4), y(3, kHeight - 4);
    std::vector<QLineF> out;
    out.reserve(static_cast<std::size_t>(count));
    while (static_cast<int>(out.size()) < count) {
        const double a = angle(rng), l = length(rng);
        const int x1 = x(rng), y1 = y(rng);
        const int x2 = x1 + static_cast<int>(std::lround(l * std::cos(a)));
        const int y2 = y1 + static_cast<int>(std::lround(l * std::sin(a)));
        if (x2 < 3 || x2 > kWidth - 3 || y2 < 3 || y2 > kHeight - 3) continue;
        out.emplace_back(x1, y1, x2, y2);
    }
    return out;
}

constexpr int kLegs = 65025;
constexpr double kLegWidth = 3;

// Bands of 40 rows, as the drawing threads cut the picture: each draws the legs that meet its rows.
std::vector<QRect> LegBands() {
    std::vector<QRect> bands;
    for (int y = 0; y < kHeight; y += 40) bands.emplace_back(0, y, kWidth, 40);
    return bands;
}

// The legs that meet each band's rows (within the pen's reach).
std::vector<std::vector<QLineF>> PerBand(const std::vector<QLineF>& lines, const std::vector<QRect>& bands) {
    std::vector<std::vector<QLineF>> out(bands.size());
    for (const QLineF& l : lines)
        for (std::size_t b = 0; b < bands.size(); ++b)
            if (std::min(l.y1(), l.y2()) - 3 <= bands[b].bottom() &&
                std::max(l.y1(), l.y2()) + 3 >= bands[b].top())
                out[b].push_back(l);
    return out;
}

void BM_PainterWideLegs(benchmark::State& state) {
    const std::vector<QLineF> lines = Legs(kLegs, 11);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter p(&image);
        p.setPen(vl::WideLinePen(0xff203040u, kLegWidth));
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void BM_DirectWideLegs(benchmark::State& state) {
    const std::vector<QLineF> lines = Legs(kLegs, 11);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!vl::WideLinesExact(kLegWidth)) { // the one-time check, outside the timing
        state.SkipWithError("the wide-line rule does not hold here");
        return;
    }
    std::vector<QLineF> rest;
    for (auto _ : state) {
        vl::DrawWideLines(image, image.rect(), 0xff203040u, kLegWidth, lines, rest);
        benchmark::DoNotOptimize(rest.data());
    }
    if (!rest.empty()) state.SkipWithError("lines were left to the painter");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

// Band by band on one thread, each band given the legs that meet its rows (the painter with the band's
// clip, for comparison, draws lines cut by the edge differently from the whole picture's).
void BM_PainterWideLegsInBands(benchmark::State& state) {
    const std::vector<QLineF> lines = Legs(kLegs, 11);
    const std::vector<QRect> bands = LegBands();
    const std::vector<std::vector<QLineF>> perBand = PerBand(lines, bands);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        for (std::size_t b = 0; b < bands.size(); ++b) {
            QPainter p(&image);
            p.setClipRect(bands[b]);
            p.setPen(vl::WideLinePen(0xff203040u, kLegWidth));
            p.drawLines(perBand[b].data(), static_cast<int>(perBand[b].size()));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void BM_DirectWideLegsInBands(benchmark::State& state) {
    const std::vector<QLineF> lines = Legs(kLegs, 11);
    const std::vector<QRect> bands = LegBands();
    const std::vector<std::vector<QLineF>> perBand = PerBand(lines, bands);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!vl::WideLinesExact(kLegWidth)) {
        state.SkipWithError("the wide-line rule does not hold here");
        return;
    }
    std::vector<QLineF> rest;
    for (auto _ : state) {
        for (std::size_t b = 0; b < bands.size(); ++b)
            vl::DrawWideLines(image, bands[b], 0xff203040u, kLegWidth, perBand[b], rest);
        benchmark::DoNotOptimize(rest.data());
    }
    if (!rest.empty()) state.SkipWithError("lines were left to the painter");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

BENCHMARK(BM_PainterShort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectShort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterLong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectLong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterShortBy8Colours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectShortBy8Colours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterWideLegs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectWideLegs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterWideLegsInBands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectWideLegsInBands)->Unit(benchmark::kMillisecond);

} // namespace

#include "offscreen_main.h"
