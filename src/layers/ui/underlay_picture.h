#pragma once
// Reading a picture for the image underlay with Qt's image plugins, bounded and checked: the size its
// header gives is weighed against the memory budget before anything is decoded, and a picture that is
// cut short or whose data are broken is refused, although Qt's readers would show it as complete.

#include <QImage>
#include <cstdint>
#include <string>

class QIODevice;

namespace vl::layers {

struct UnderlayPicture {
    QImage image;        // the picture (null when refused)
    std::string message; // why it was refused (Slovenian), empty when read
    bool ok() const { return message.empty(); }
};

// Reads the picture from `device` (open for reading); `path` names it in messages. A picture whose
// PictureBytes exceed `budgetBytes` is refused before decoding.
UnderlayPicture ReadUnderlayPicture(QIODevice& device, const std::string& path, std::uint64_t budgetBytes);
// The same for a file.
UnderlayPicture ReadUnderlayPictureFile(const std::string& path, std::uint64_t budgetBytes);

} // namespace vl::layers
