// Picture loading as the image underlay does it, on any bytes: Qt's image plugins (JPEG, GIF, BMP,
// TIFF and the rest Qt has) behind the memory budget and the checks for pictures cut short. The budget
// here is small, so that the fuzzer's memory limits stand for the real one: a header claiming a huge
// picture must be refused before anything is decoded. A fault inside Qt's decoders is guarded by these
// checks, not mended in Qt.
#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "layers/ui/underlay_picture.h"
#include "layers/underlay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vl::layers;
    constexpr std::uint64_t kBudget = std::uint64_t{64} << 20;
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return 0;
    const UnderlayPicture read = ReadUnderlayPicture(buffer, "fuzz", kBudget);
    if (read.ok()) {
        if (read.image.isNull() || read.image.width() <= 0 || read.image.height() <= 0) {
            std::fputs("a picture read has pixels\n", stderr);
            std::abort();
        }
        if (PictureBytes(read.image.width(), read.image.height()) > kBudget) {
            std::fputs("a picture read fits the budget\n", stderr);
            std::abort();
        }
    } else if (!read.image.isNull()) {
        std::fputs("a refused picture keeps no pixels\n", stderr);
        std::abort();
    }
    return 0;
}
