#include "core/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace vl::files {

namespace fs = std::filesystem;

std::optional<std::uintmax_t> RegularFileSize(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return std::nullopt;
    auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    auto size = RegularFileSize(path);
    if (!size || *size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(*size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A file that grew while it was read is taken as far as it was when it was measured.
    return bytes;
}

namespace {
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}
} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    if (path.empty()) return Fail(error, "empty path");
    fs::path target(path);
    std::error_code ec;
    // A link to a project file stays a link: the file it points to is replaced.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (fs::is_directory(target, ec)) return Fail(error, "target is a folder");
    // A file the user marked read-only (no write bit for anyone) is not replaced: the rename below
    // would otherwise get round the mark, also for root.
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && (existing.st_mode & 0222) == 0)
        return Fail(error, "file is read-only");

    // The temporary name is unique and hidden; it lives in the target's folder so that the rename
    // stays on one file system and is atomic.
    std::random_device rd;
    std::string tmpName;
    int fd = -1;
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        tmpName =
            (folder / ("." + target.filename().string() + ".tmp" + std::to_string(rd() % 1000000u))).string();
        fd = ::open(tmpName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Fail(error, std::strerror(errno));
    }
    if (fd < 0) return Fail(error, "no temporary file");

    // Keep the permissions of a file that is replaced.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);

    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(tmpName.c_str());
            return Fail(error, why);
        }
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(tmpName.c_str());
        return Fail(error, why);
    }
    if (::rename(tmpName.c_str(), target.c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(tmpName.c_str());
        return Fail(error, why);
    }
    return true;
}

bool HasExtension(const std::string& path, std::string_view ext, bool ignoreCase) {
    auto dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string_view tail(path.data() + dot + 1, path.size() - dot - 1);
    if (tail.size() != ext.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char a = tail[i], b = ext[i];
        if (ignoreCase) {
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        }
        if (a != b) return false;
    }
    return true;
}

} // namespace vl::files
