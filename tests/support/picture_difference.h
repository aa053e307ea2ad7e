#pragma once
// The direct drawing tests' clips and lines, and where two of their pictures differ.

#include <QByteArray>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

namespace vl::testing {

// The first pixel where two pictures differ, for the message; empty when they are the same.
inline QByteArray FirstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) return "pictures of different size or format";
    const std::size_t rowBytes = static_cast<std::size_t>(a.width()) * 4;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) == 0) continue;
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (ra[x] != rb[x])
                return QByteArray("pixel (") + QByteArray::number(x) + "," + QByteArray::number(y) +
                       "): " + QByteArray::number(ra[x], 16) + " against " + QByteArray::number(rb[x], 16);
    }
    return {};
}

using Bands = QList<QRect>;

// Bands over a picture of `size` by `kind`: 0 none (no clip), 1 three of rows, 2 columns, one of them
// split in three, 3 rows with gaps between them (pixels outside every band stay as they were), 4 a clip with
// nothing in it, 5 a clip reaching past the picture on every side.
inline Bands MakeBands(int kind, QSize size) {
    const int w = size.width(), h = size.height();
    switch (kind) {
    case 1:
        return {QRect(0, 0, w, h / 3 + 1), QRect(0, h / 3 + 1, w, h / 3), QRect(0, 2 * h / 3 + 1, w, h)};
    case 2:
        return {QRect(0, 0, w / 2 + 3, h), QRect(w / 2 + 3, 0, w, h / 2), QRect(w / 2 + 3, h / 2, 17, 9),
                QRect(w / 2 + 20, h / 2, w, h)};
    case 3:
        return {QRect(0, 0, w, h / 4), QRect(3, h / 4 + 2, w - 9, h / 4), QRect(1, 2 * h / 3, w / 2, h / 5)};
    case 4:
        return {QRect(5, 5, 0, 0)};
    case 5:
        return {QRect(-20, -30, w + 50, h + 60)};
    default:
        return {};
    }
}

// 20,000 short lines scattered over a picture of `size` and a little past its edges, every ninth
// steep, every fiftieth with a fractional end: the threads tests' lines.
inline std::vector<QLineF> ScatteredLines(QSize size) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> x(-2, size.width() + 1), y(-2, size.height() + 1), step(-30, 30);
    std::vector<QLineF> lines;
    for (int i = 0; i < 20000; ++i) {
        const int x1 = x(rng), y1 = y(rng);
        lines.emplace_back(x1, y1, x1 + step(rng), y1 + (i % 9 == 0 ? step(rng) * 5 : step(rng)));
        if (i % 50 == 0) lines.back().setP2(lines.back().p2() + QPointF(0.5, 0));
    }
    return lines;
}

// `count` random lines over a picture of `size`, drawn from `seed`: each from a point at most `margin`
// pixels off the picture (a negative margin keeps both ends that far inside it) to up to `length`
// pixels away each way; a share `points` of them single points, a share `fractional` with one
// coordinate off the whole pixel, and with `oddValues` one line in twenty with a coordinate no picture
// holds (infinite, NaN, huge, just past the fixed-point range).
inline std::vector<QLineF> RandomLines(unsigned seed, QSize size, int count, int length, int margin,
                                       double fractional, double points, bool oddValues) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> x(-margin, size.width() - 1 + margin),
        y(-margin, size.height() - 1 + margin);
    std::uniform_int_distribution<int> step(-length, length);
    std::uniform_real_distribution<double> unit(0, 1);
    constexpr double kFractions[] = {0.5,   -0.5, 0.25,   1 / 64.0, 1 / 128.0,
                                     0.999, 1e-9, -1e-12, 0.75,     63 / 64.0};
    const double kOdd[] = {std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           1e300,
                           -3e9,
                           4294967296.0,
                           32768.0};
    std::vector<QLineF> lines;
    for (int i = 0; i < count; ++i) {
        const double x1 = x(rng), y1 = y(rng);
        double c[4] = {x1, y1, x1 + step(rng), y1 + step(rng)};
        if (margin < 0) {
            c[2] = std::clamp<double>(c[2], -margin, size.width() - 1 + margin);
            c[3] = std::clamp<double>(c[3], -margin, size.height() - 1 + margin);
        }
        if (unit(rng) < points) {
            c[2] = c[0];
            c[3] = c[1];
        }
        if (unit(rng) < fractional) c[rng() % 4] += kFractions[rng() % std::size(kFractions)];
        if (oddValues && unit(rng) < 0.05) c[rng() % 4] = kOdd[rng() % std::size(kOdd)];
        lines.emplace_back(c[0], c[1], c[2], c[3]);
    }
    return lines;
}

} // namespace vl::testing
