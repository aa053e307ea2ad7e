// The coordinate listing of a 65,025-connection chain: variants collected through the name index
// and the whole listing laid out on a line printer that only counts (goal: 1 s).
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "core/text/number.h"
#include "views/output/listing.h"

namespace {

// Builds a synthetic survey chain in memory and times two stages on it: collecting coordinate
// variants alone, and laying out the whole listing. The chain hands its strings out through
// callbacks, and the printer discards what it is given, so no printing or file output enters the
// timing. Chain and callbacks are built before the timed loop.
class CountingPrinter : public vl::LinePrinter {
  public:
    long long texts = 0, pages = 1;
    void SetFont(double, bool) override {}
    // The same height whatever SetFont was given; a 287 mm page is exactly 82 such lines.
    double LineHeightMm() const override { return 3.5; }
    double PageHeightMm() const override { return 287; }
    void Text(double, double, std::string_view t) override { texts += static_cast<long long>(t.size() > 0); }
    void NewPage() override { ++pages; }
    void Line(double, double, double, double) override {}
    void Picture(double, double, double, double) override {}
};

struct Chain {
    static constexpr int kRows = 65025;
    std::vector<std::array<std::string, 13>> rows; // fields 1..12
    std::vector<std::array<std::string, 6>> ends;
    std::vector<std::string> points;
    Chain() {
        rows.resize(kRows);
        ends.resize(kRows);
        for (int c = 0; c < kRows; ++c) {
            rows[c][1] = "P" + vl::text::IntText(c);
            rows[c][2] = "P" + vl::text::IntText(c + 1);
            rows[c][3] = "1.5";
            rows[c][11] = c % 10 == 0 ? "opomba" : "";
            // j 0..2 is one end, 3..5 the other, 1.25 further on. Row c = 2 gives 2.5, 3.5, 4.5
            // and 3.75, 4.75, 5.75; row 3 starts with those last three, so neighbours agree on
            // their shared point.
            for (int j = 0; j < 6; ++j) ends[c][j] = vl::text::PlainNumber(c * 1.25 + (j % 3) + (j >= 3 ? 1.25 : 0));
        }
        // One point more than connections: the last row ends at P65025.
        for (int p = 0; p <= kRows; ++p) points.push_back("P" + vl::text::IntText(p));
    }
    vl::ListingGrid Grid() const {
        vl::ListingGrid g;
        g.rows = kRows;
        // Rows arrive counted from 1, fields index directly. The lambdas hold this, so the Chain
        // must outlive the grid.
        g.text = [this](int r, int k) { return rows[r - 1][k]; };
        g.heading = [](int k) { return "H" + vl::text::IntText(k); };
        return g;
    }
    vl::ListingPoints Points() const {
        vl::ListingPoints p;
        p.rows = static_cast<int>(points.size());
        p.name = [this](int i) { return points[i - 1]; };
        p.end = [this](int c, int j) { return ends[c - 1][j]; };
        p.decimals = 3;
        return p;
    }
};

void BM_CoordinateListing65025(benchmark::State& state) {
    const Chain chain;
    const vl::ListingGrid g = chain.Grid();
    const vl::ListingPoints p = chain.Points();
    vl::ListingOptions o;
    for (auto _ : state) {
        // A fresh printer per pass restarts the counts.
        CountingPrinter printer;
        vl::PrintListing(o, 14, {}, g, &p, vl::text::Letters{}, printer);
        benchmark::DoNotOptimize(printer.texts);
    }
}
BENCHMARK(BM_CoordinateListing65025)->Unit(benchmark::kMillisecond);

void BM_CoordinateVariants65025(benchmark::State& state) {
    const Chain chain;
    const vl::ListingGrid g = chain.Grid();
    const vl::ListingPoints p = chain.Points();
    for (auto _ : state) benchmark::DoNotOptimize(vl::CollectCoordinateVariants(g, p));
}
BENCHMARK(BM_CoordinateVariants65025)->Unit(benchmark::kMillisecond);

} // namespace
