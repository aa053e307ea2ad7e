#pragma once
// The direct drawing tests' clips, and where two of their pictures differ.

#include <QByteArray>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRect>
#include <QSize>
#include <cstring>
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

} // namespace vl::testing
