/*
 * Measures and reads whole files within a size limit, hands writes to AtomicFileSink, and tests
 * file extensions. Failures come back as nullopt or false.
 */
#include "core/files/file_io.h"

#include "core/files/output_sink.h"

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
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (!size || *size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(*size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // If the file shrank after it was measured, fewer bytes arrive; cutting to gcount drops the
    // unused zero bytes.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A file that grew while it was read is taken as far as it was when it was measured.
    return bytes;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    AtomicFileSink file(path);
    // The result of the write is not looked at here; Commit decides whether the whole operation
    // succeeded.
    file.Write(bytes);
    if (file.Commit()) return true;
    if (error) *error = file.error();
    return false;
}

bool HasExtension(const std::string& path, std::string_view ext, bool ignoreCase) {
    auto dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    // Only the part after the last dot counts, and `ext` is given without its dot: "a.tar.gz"
    // matches "gz" but not "tar.gz".
    std::string_view tail(path.data() + dot + 1, path.size() - dot - 1);
    if (tail.size() != ext.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char a = tail[i], b = ext[i];
        if (ignoreCase) {
            // Only the letters A to Z are folded, so the result does not depend on the locale.
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        }
        if (a != b) return false;
    }
    return true;
}

} // namespace vl::files
