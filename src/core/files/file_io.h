#pragma once
// Whole-file reads with a size bound, and writes that never leave a half-written file behind: the
// bytes go to a temporary file in the target's folder, which is renamed over the target only when
// it is complete.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vl::files {

// Largest file the readers take in one piece (a project file of 65,025 long shots is far smaller).
inline constexpr std::size_t kMaxReadBytes = std::size_t{512} * 1024 * 1024;

// The whole file, or nullopt when it cannot be read or is larger than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes = kMaxReadBytes);

// Size of a regular file, or nullopt when there is no such file.
std::optional<std::uintmax_t> RegularFileSize(const std::string& path);

// Writes `bytes` to `path` through a temporary file beside it and an atomic rename. On failure the
// old file (if any) is as it was, the temporary file is gone, `error` (when given) says why, and the
// result is false.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// True when `path` ends in "." + `ext` (letter case ignored when `ignoreCase`).
bool HasExtension(const std::string& path, std::string_view ext, bool ignoreCase);

} // namespace vl::files
