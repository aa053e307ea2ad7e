#include "layers/ui/underlay_picture.h"

#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <algorithm>
#include <cstring>

#include "layers/underlay.h"

namespace vl::layers {

namespace {

// What the image plugins warned of during one read. The JPEG reader ends a cut file with grey rows and
// says so only as a warning ("Corrupt JPEG data: premature end of data segment", "Premature end of
// JPEG file"), so warnings are caught while the picture is read.
struct Warnings {
    bool damaged = false;
};
Warnings* g_warnings = nullptr;
QtMessageHandler g_previousHandler = nullptr;
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

bool ImageCategory(const char* name) {
    return name && std::strncmp(name, "qt.gui.imageio", 14) == 0;
}

bool Damage(const QString& text) {
    return text.contains(QLatin1String("premature end"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("Huffman"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("resync"), Qt::CaseInsensitive);
}

void CatchWarning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_warnings && type == QtWarningMsg && ImageCategory(context.category)) {
        if (Damage(text)) g_warnings->damaged = true;
        return;
    }
    if (g_previousHandler) g_previousHandler(type, context, text);
}

// The plugins' warnings are heard even where logging rules silence them.
void EnableImageWarnings(QLoggingCategory* category) {
    if (g_previousFilter) g_previousFilter(category);
    if (ImageCategory(category->categoryName())) category->setEnabled(QtWarningMsg, true);
}

// Catches the plugins' warnings for its lifetime, and holds Qt's own allocation limit to the budget
// (for readers that cannot tell a size before decoding).
class ReadGuard {
  public:
    ReadGuard(Warnings& w, std::uint64_t budgetBytes) : oldLimit_(QImageReader::allocationLimit()) {
        g_warnings = &w;
        g_previousHandler = qInstallMessageHandler(CatchWarning);
        g_previousFilter = QLoggingCategory::installFilter(EnableImageWarnings);
        const std::uint64_t mb = std::max<std::uint64_t>(1, (budgetBytes + (1u << 20) - 1) >> 20);
        QImageReader::setAllocationLimit(static_cast<int>(std::min<std::uint64_t>(mb, 1u << 30)));
    }
    ~ReadGuard() {
        QImageReader::setAllocationLimit(oldLimit_);
        QLoggingCategory::installFilter(g_previousFilter);
        qInstallMessageHandler(g_previousHandler);
        g_previousFilter = nullptr;
        g_previousHandler = nullptr;
        g_warnings = nullptr;
    }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;

  private:
    int oldLimit_;
};

std::string Unreadable(const std::string& path) {
    return "Slike " + path + " ni mogoče prebrati.";
}

} // namespace

UnderlayPicture ReadUnderlayPicture(QIODevice& device, const std::string& path, std::uint64_t budgetBytes) {
    UnderlayPicture out;
    // The first and the last bytes tell whether a GIF or BMP is whole.
    const qint64 size = device.size();
    const QByteArray head = device.peek(64);
    QByteArray tail;
    if (!device.isSequential() && size > 0) {
        const qint64 start = device.pos();
        if (device.seek(std::max<qint64>(0, size - 16))) tail = device.read(16);
        device.seek(start);
    }
    if (PictureCutShort(std::string_view(head.constData(), static_cast<std::size_t>(head.size())),
                        std::string_view(tail.constData(), static_cast<std::size_t>(tail.size())),
                        static_cast<std::uint64_t>(std::max<qint64>(size, 0)))) {
        out.message = PictureDamagedMessage(path);
        return out;
    }

    Warnings warnings;
    ReadGuard guard(warnings, budgetBytes);
    QImageReader reader(&device);
    // The size from the header first: what is too large is refused before it is decoded.
    const QSize claimed = reader.size();
    if (claimed.isValid() && PictureBytes(claimed.width(), claimed.height()) > budgetBytes) {
        out.message = PictureTooLargeMessage(path, claimed.width(), claimed.height(), budgetBytes);
        return out;
    }
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        out.message = Unreadable(path);
        return out;
    }
    if (PictureBytes(image.width(), image.height()) > budgetBytes) {
        out.message = PictureTooLargeMessage(path, image.width(), image.height(), budgetBytes);
        return out;
    }
    if (warnings.damaged) {
        out.message = PictureDamagedMessage(path);
        return out;
    }
    out.image = std::move(image);
    return out;
}

UnderlayPicture ReadUnderlayPictureFile(const std::string& path, std::uint64_t budgetBytes) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        UnderlayPicture out;
        out.message = Unreadable(path);
        return out;
    }
    return ReadUnderlayPicture(file, path, budgetBytes);
}

} // namespace vl::layers
