#pragma once
// Where two pictures of the direct drawing tests differ.

#include <QByteArray>
#include <QImage>
#include <cstring>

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

} // namespace vl::testing
