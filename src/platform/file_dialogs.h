#pragma once
// Open and save dialogs. Paths are UTF-8 Linux paths. The Qt side uses QFileDialog; tests script them.

#include <string>
#include <vector>

namespace vl {

struct FileDialogResult {
    std::vector<std::string> paths; // empty when cancelled
    int filterIndex = 1;            // 1-based index of the chosen filter entry
    bool cancelled() const { return paths.empty(); }
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // `filter` lists entries as "Description|*.ext|Description2|*.ext2" (the pipe form of the original).
    virtual FileDialogResult Open(const std::string& title, const std::string& filter, bool multiSelect,
                                  const std::string& startDir = {}) = 0;
    virtual FileDialogResult Save(const std::string& title, const std::string& filter,
                                  const std::string& defaultName = {}, int filterIndex = 1) = 0;
};

} // namespace vl
