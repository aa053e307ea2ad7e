#pragma once
// Test helpers for the grid crosses of a view PDF: the crosses read back from a content stream, and
// where the page setup's rule puts them, worked out here independently of the grid-marks builder.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace vl::testing {

using PdfPoint = std::pair<double, double>; // points from the page's lower-left corner

// The centres of the crosses in `pdf`: each a horizontal arm then a vertical arm of the cross
// colour, 0.12 points wide, 10 mm across (1190/420 points per millimetre), in stream order.
inline std::vector<PdfPoint> PdfCrossesInStream(const std::string& pdf) {
    static const std::regex cross(
        "0\\.49 0\\.49 0\\.49 RG\r\n0\\.12 w\r\n\\[ \\] 0 d\r\n([-0-9.]+) ([-0-9.]+) m\r\n([-0-9.]+) ([-0-9.]+) l\r\ns\r\n"
        "0\\.49 0\\.49 0\\.49 RG\r\n0\\.12 w\r\n\\[ \\] 0 d\r\n([-0-9.]+) ([-0-9.]+) m\r\n([-0-9.]+) ([-0-9.]+) l\r\ns\r\n");
    const double across = 10 * 1190.0 / 420;
    std::vector<PdfPoint> found;
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), cross); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        const double x = (std::stod(m[1]) + std::stod(m[3])) / 2, y = std::stod(m[2]);
        EXPECT_NEAR(std::stod(m[3]) - std::stod(m[1]), across, 1e-9);
        EXPECT_NEAR(std::stod(m[5]), x, 1e-9);
        EXPECT_NEAR(std::stod(m[8]) - std::stod(m[6]), across, 1e-9);
        EXPECT_NEAR((std::stod(m[6]) + std::stod(m[8])) / 2, y, 1e-9);
        found.push_back({x, y});
    }
    return found;
}

// The rule: the projection's origin `mx`, `my` millimetres from the page's left and top edges, taken
// at 2.834 points per millimetre, rows measured up from the lower edge of a page `pageHeightPt`
// high; columns then rows every `stepMm` (1190/420 points per millimetre), each reduced into the
// first step, up to `widthMm` x `heightMm` at 1190/420.
inline std::vector<PdfPoint> PdfCrossesByRule(double mx, double my, double stepMm, double widthMm, double heightMm,
                                              double pageHeightPt) {
    const double c = 1190.0 / 420, P = stepMm * c;
    auto reduce = [P](double o) { return o - std::floor(o / P) * P; };
    std::vector<PdfPoint> want;
    for (double x = reduce(2.834 * mx); x <= c * widthMm; x += P)
        for (double y = reduce(pageHeightPt - 2.834 * my); y <= c * heightMm; y += P) want.push_back({x, y});
    return want;
}

} // namespace vl::testing
