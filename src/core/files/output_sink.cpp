/*
 * Collects output bytes in memory and writes them to a temporary file that a rename later puts in
 * place of the target, and compresses a stream to gzip in front of another sink. Bytes given to
 * the gzip sink go through deflate into its 64 KB area and from there to the next sink, so Close()
 * must come before the file sink below it is finished. In the file sink the first error sticks:
 * ok() turns false, further bytes are dropped and Commit() discards the temporary file. Several
 * files are committed in two passes, finishing them all before the first rename.
 */
#include "core/files/output_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace vl::files {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
}

AtomicFileSink::AtomicFileSink(const std::string& path) : target_(path) {
    if (path.empty()) {
        Fail("empty path");
        return;
    }
    fs::path target(path);
    std::error_code ec;
    // A link stays a link: the file it points to is replaced.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    renameTo_ = target.string();
    if (fs::is_directory(target, ec)) {
        Fail("target is a folder");
        return;
    }
    // A file the user marked read-only (no write bit for anyone) is not replaced: the rename would
    // otherwise get round the mark, also for root.
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        (existing.st_mode & 0222) == 0) {
        Fail("file is read-only");
        return;
    }
    // The temporary file must lie in the target's folder because rename() works only within one
    // file system; a bare file name has no parent, so "." stands for it.
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::random_device rd;
    for (int attempt = 0; attempt < 20 && fd_ < 0; ++attempt) {
        tmp_ =
            (folder / ("." + target.filename().string() + ".tmp" + std::to_string(rd() % 1000000u))).string();
        // O_EXCL refuses a name that is already taken, so another writer's temporary file is never
        // opened; only that case draws a new number, any other error ends the attempt.
        fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            tmp_.clear();
            Fail(std::strerror(errno));
            return;
        }
    }
    if (fd_ < 0) {
        tmp_.clear();
        Fail("no temporary file");
        return;
    }
    // Keep the permissions of a file that is replaced.
    if (::stat(target.c_str(), &existing) == 0) ::fchmod(fd_, existing.st_mode & 07777);
    // The size is checked after appending, so the buffer may pass 1 MB; the spare 4096 bytes let
    // small pieces do so without a reallocation.
    buffer_.reserve(kFlushBytes + 4096);
}

AtomicFileSink::~AtomicFileSink() {
    if (!finished_ || !tmp_.empty()) Abandon();
}

// Keeps the first cause, since later failures are often its consequences. Returns false so that
// callers can return the call itself.
bool AtomicFileSink::Fail(const std::string& why) {
    if (error_.empty()) error_ = why.empty() ? "write failed" : why;
    return false;
}

void AtomicFileSink::Write(std::string_view bytes) {
    if (!ok() || finished_) return;
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushBytes) Flush();
}

// write() may take fewer bytes than offered, so the loop goes on from where it stopped. The buffer
// is emptied even after a failure, as the file is then discarded anyway.
void AtomicFileSink::Flush() {
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0 && ok()) {
        ssize_t w = ::write(fd_, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            Fail(std::strerror(errno));
            break;
        }
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    buffer_.clear();
}

// A repeated call returns the first result, which lets CommitAll() finish a sink before Commit()
// finishes it again. The descriptor is closed even after an error, so it does not leak.
bool AtomicFileSink::Finish() {
    if (finished_) return ok();
    if (fd_ < 0) return Fail("not open");
    if (ok()) Flush();
    if (ok() && ::fsync(fd_) != 0) Fail(std::strerror(errno));
    if (::close(fd_) != 0) Fail(std::strerror(errno));
    fd_ = -1;
    finished_ = true;
    return ok();
}

bool AtomicFileSink::Commit() {
    if (!Finish()) {
        Abandon();
        return false;
    }
    if (::rename(tmp_.c_str(), renameTo_.c_str()) != 0) {
        Fail(std::strerror(errno));
        Abandon();
        return false;
    }
    tmp_.clear();
    committed_ = true;
    return true;
}

// May be called repeatedly: fd_ and tmp_ are reset, so nothing is closed or unlinked twice. An
// earlier error text is kept.
void AtomicFileSink::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    finished_ = true;
    if (!tmp_.empty()) ::unlink(tmp_.c_str());
    tmp_.clear();
    buffer_.clear();
    if (error_.empty()) error_ = "abandoned";
}

bool CommitAll(const std::vector<AtomicFileSink*>& sinks, std::string* error) {
    bool allOk = true;
    for (AtomicFileSink* s : sinks) {
        // Finish() stands first in the condition so that it runs for every sink, even after one
        // has failed; `error` gets the first failure.
        if (!s->Finish() && allOk) {
            allOk = false;
            if (error) *error = s->error();
        }
    }
    if (!allOk) {
        for (AtomicFileSink* s : sinks) s->Abandon();
        return false;
    }
    for (AtomicFileSink* s : sinks) {
        if (!s->Commit()) {
            if (error) *error = s->error();
            allOk = false;
        }
    }
    return allOk;
}

// ---- gzip ----

struct GzipSink::State {
    z_stream zs{};
    std::string out;
};

GzipSink::GzipSink(ByteSink& out) : out_(out), z_(std::make_unique<State>()) {
    // 15 window bits + 16: a gzip header and trailer around the deflate data.
    if (deflateInit2(&z_->zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        ok_ = false;
    z_->out.resize(1 << 16);
}

GzipSink::~GzipSink() {
    deflateEnd(&z_->zs);
}

// Runs deflate until it leaves room in the output area, which means the input is used up, or with
// Z_FINISH until the stream ends. 150,000 compressed bytes take rounds of 65,536, 65,536 and
// 18,928.
bool GzipSink::Pump(int flush) {
    z_stream& zs = z_->zs;
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(z_->out.data());
        zs.avail_out = static_cast<uInt>(z_->out.size());
        int rc = deflate(&zs, flush);
        // Z_BUF_ERROR is no failure here: it comes when the previous round exactly filled the area
        // and nothing is left to do.
        if (rc == Z_STREAM_ERROR) return ok_ = false;
        std::size_t produced = z_->out.size() - zs.avail_out;
        if (produced > 0) out_.Write(std::string_view(z_->out.data(), produced));
        if (flush == Z_FINISH) {
            if (rc == Z_STREAM_END) return true;
        } else if (zs.avail_out != 0) {
            return true;
        }
    }
}

void GzipSink::Write(std::string_view bytes) {
    if (!ok() || closed_) return;
    z_stream& zs = z_->zs;
    while (!bytes.empty() && ok_) {
        // avail_in is 32 bits wide: hand over at most 1 GB at a time.
        std::size_t part = std::min<std::size_t>(bytes.size(), std::size_t{1} << 30);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        zs.avail_in = static_cast<uInt>(part);
        Pump(Z_NO_FLUSH);
        // Pump() has consumed the whole part by now, so the next one can start right behind it.
        bytes.remove_prefix(part);
    }
}

bool GzipSink::Close() {
    if (closed_) return ok();
    closed_ = true;
    if (!ok_) return false;
    z_->zs.next_in = nullptr;
    z_->zs.avail_in = 0;
    return Pump(Z_FINISH) && ok();
}

} // namespace vl::files
