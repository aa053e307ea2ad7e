// A point overlay at the table's limit: opening 32,767 points from delimited text (and 10 MB files that
// make no rows), converting them to WGS84 and back, and writing them as text, DXF and a Shapefile set;
// and all three in one go; opening the Shapefile set of those points and checking its save.

#include <benchmark/benchmark.h>

#include <string>

#include "core/text/number.h"
#include "layers/overlay_readers.h"
#include "layers/overlay_writer.h"

namespace {

using namespace vl::layers;

std::string Text() {
    std::string s;
    for (int i = 0; i < kMaxOverlayRows; ++i)
        s += "Točka " + vl::text::IntText(i) + '\t' + vl::text::IntText(5400000 + (i * 37) % 120000) + '\t' +
             vl::text::IntText(5050000 + (i * 53) % 90000) + '\t' + vl::text::IntText(300 + i % 900) + "\t1\t2\t3\r\n";
    return s;
}

void BM_OpenOverlay(benchmark::State& state) {
    const std::string bytes = Text();
    const PointTable settings;
    for (auto _ : state) benchmark::DoNotOptimize(ReadOverlayText(bytes, settings, "E", "N", "H").ok);
}
BENCHMARK(BM_OpenOverlay)->Unit(benchmark::kMillisecond);

// Files picked by mistake: 10 MB of line feeds (no row) and 10 MB of tabs on one line (one row).
void BM_OpenOverlayLineFeeds(benchmark::State& state) {
    const std::string bytes(10u << 20, state.range(0) ? '\t' : '\n');
    const PointTable settings;
    for (auto _ : state) benchmark::DoNotOptimize(ReadOverlayText(bytes, settings, "E", "N", "H").table.rowCount());
}
BENCHMARK(BM_OpenOverlayLineFeeds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ConvertOverlay(benchmark::State& state) {
    const PointTable start = ReadOverlayText(Text(), PointTable{}, "E", "N", "H").table;
    for (auto _ : state) {
        PointTable t = start;
        t.ConvertCoordinates(true, true, 3);
        t.ConvertCoordinates(false, true, 3);
        benchmark::DoNotOptimize(t.rows.data());
    }
}
BENCHMARK(BM_ConvertOverlay)->Unit(benchmark::kMillisecond);

void BM_SaveOverlay(benchmark::State& state) {
    const PointTable t = ReadOverlayText(Text(), PointTable{}, "E", "N", "H").table;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteOverlayText(t).size());
        benchmark::DoNotOptimize(WriteOverlayDxf(t).size());
        benchmark::DoNotOptimize(WriteOverlayShapefile(t).shp.size());
    }
}
BENCHMARK(BM_SaveOverlay)->Unit(benchmark::kMillisecond);

// The Shapefile set of the 32,767 points (a dBASE table of four text fields), opened, and the
// save's check that reads the set back.
void BM_OpenOverlayShapefile(benchmark::State& state) {
    const PointTable t = ReadOverlayText(Text(), PointTable{}, "E", "N", "H").table;
    const ShapefileSet set = WriteOverlayShapefile(t);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadOverlayShapefile(set.shp, std::string_view(set.dbf), std::string_view(set.cpg),
                                                      PointTable{}, 3, "E", "N", "H")
                                     .table.rowCount());
}
BENCHMARK(BM_OpenOverlayShapefile)->Unit(benchmark::kMillisecond);

void BM_CheckOverlayShapefileSave(benchmark::State& state) {
    const PointTable t = ReadOverlayText(Text(), PointTable{}, "E", "N", "H").table;
    for (auto _ : state) benchmark::DoNotOptimize(static_cast<bool>(CheckOverlaySave(t, OverlayFormat::kShapefile, 3)));
}
BENCHMARK(BM_CheckOverlayShapefileSave)->Unit(benchmark::kMillisecond);

void BM_OpenConvertSave(benchmark::State& state) {
    const std::string bytes = Text();
    for (auto _ : state) {
        OverlayReadResult r = ReadOverlayText(bytes, PointTable{}, "E", "N", "H");
        r.table.ConvertCoordinates(true, true, 3);
        benchmark::DoNotOptimize(WriteOverlayShapefile(r.table).dbf.size());
    }
}
BENCHMARK(BM_OpenConvertSave)->Unit(benchmark::kMillisecond);

} // namespace
