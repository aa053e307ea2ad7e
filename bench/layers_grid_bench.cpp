// Reading large grid files: a 1,000 x 1,000 XYZ lattice and an ESRI ASCII grid of the same size
// (both cut or squeezed into the table's default 255 x 255), and the hand-off snapshot of a full table.

#include <benchmark/benchmark.h>

#include <string>

#include "core/text/number.h"
#include "layers/grid_readers.h"

namespace {

constexpr int kSide = 1000;

// Height at a node, rising 0.25 a row and 0.125 a column with a ripple of 0 to 8 on top. Height(1,
// 1) is 400 + 0.375 + 20 % 17 * 0.5 = 401.875. Every term is a multiple of 0.125, so no height
// needs more than three decimals.
double Height(int r, int c) {
    return 400 + 0.25 * r + 0.125 * c + (r * 7 + c * 13) % 17 * 0.5;
}

std::string Xyz() {
    std::string s;
    // A line such as "450005 85000 406.625" takes 21 bytes with its newline, so 24 a node avoids
    // regrowth.
    s.reserve(std::size_t{kSide} * kSide * 24);
    // Northing falls from 85000 to 80005 as r grows, so rows run north to south, as in an ESRI
    // grid.
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            s += vl::text::IntText(450000 + c * 5) + ' ' + vl::text::IntText(80000 + (kSide - r) * 5) + ' ' +
                 vl::text::PlainNumber(Height(r, c)) + '\n';
    return s;
}

std::string Esri() {
    std::string s = "ncols 1000\nnrows 1000\nxllcorner 450000\nyllcorner 80000\ncellsize 5\nNODATA_value -9999\n";
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) s += ' ' + vl::text::PlainNumber(Height(r, c));
        s += '\n';
    }
    return s;
}

void BM_ReadXyzLattice(benchmark::State& state) {
    const std::string bytes = Xyz();
    // Const, so every pass reads against the same untouched table.
    const vl::layers::GridStore start;
    for (auto _ : state) {
        auto r = vl::layers::ReadGridBytes(bytes, vl::layers::kGridEntryXyz, start, 3);
        benchmark::DoNotOptimize(r.ok);
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadXyzLattice)->Unit(benchmark::kMillisecond);

// One number a node instead of three: bytes per second don't compare directly with the lattice's.
void BM_ReadEsriGrid(benchmark::State& state) {
    const std::string bytes = Esri();
    const vl::layers::GridStore start;
    for (auto _ : state) {
        auto r = vl::layers::ReadGridBytes(bytes, vl::layers::kGridEntrySurfer, start, 3);
        benchmark::DoNotOptimize(r.ok);
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadEsriGrid)->Unit(benchmark::kMillisecond);

void BM_HandOffSnapshot(benchmark::State& state) {
    vl::layers::GridStore g;
    g.SetRowCount(255, 3);
    g.SetColumnCount(255, 3);
    // Cells count from 1; filling all 65,025 stays outside the timing.
    for (int r = 1; r <= 255; ++r)
        for (int c = 1; c <= 255; ++c) g.setCell(r, c, vl::text::PlainNumber(Height(r, c)));
    for (auto _ : state) benchmark::DoNotOptimize(g.MakeSnapshot());
}
BENCHMARK(BM_HandOffSnapshot)->Unit(benchmark::kMillisecond);

} // namespace
