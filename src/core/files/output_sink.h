#pragma once
// Where the exporters stream their bytes. A file is written through a temporary file beside the
// target and renamed over it only when complete, so an export that fails half-way leaves the old file
// as it was; a set of files (a Shapefile set) is renamed only when every member is complete. The gzip
// sink compresses in process on its way to another sink.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vl::files {

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void Write(std::string_view bytes) = 0;
    // False once a write has failed; later writes are dropped.
    virtual bool ok() const { return true; }
};

// Collects the bytes in memory (tests, small documents).
class StringSink : public ByteSink {
  public:
    void Write(std::string_view bytes) override { bytes_.append(bytes); }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

// Gathers small pieces in front of a sink and hands them on in chunks of about 64 KB, so that a writer
// of millions of short lines makes few calls on the sink. Whatever is left is handed on by Flush() or
// at the end of the buffer's life.
class ChunkBuffer {
  public:
    explicit ChunkBuffer(ByteSink& out) : out_(out) { text.reserve(kChunk + 4096); }
    ~ChunkBuffer() { Flush(); }
    ChunkBuffer(const ChunkBuffer&) = delete;
    ChunkBuffer& operator=(const ChunkBuffer&) = delete;

    std::string text; // the writer appends here

    // Hands the text on once it has grown to a chunk.
    void Pass() {
        if (text.size() >= kChunk) Flush();
    }
    void Flush() {
        if (text.empty()) return;
        out_.Write(text);
        text.clear();
    }

  private:
    static constexpr std::size_t kChunk = std::size_t{1} << 16;
    ByteSink& out_;
};

// A file that becomes visible under its name only when Commit() succeeds. Until then the bytes go to
// a hidden temporary file in the target's folder; a writer destroyed without Commit() removes it.
class AtomicFileSink : public ByteSink {
  public:
    explicit AtomicFileSink(const std::string& path);
    ~AtomicFileSink() override;
    AtomicFileSink(const AtomicFileSink&) = delete;
    AtomicFileSink& operator=(const AtomicFileSink&) = delete;

    void Write(std::string_view bytes) override;
    bool ok() const override { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& path() const { return target_; }
    // The temporary file the bytes go to until Commit(). A writer that can only be given a file name
    // (the printer) may fill it by that name instead of Write(); Commit() then syncs and renames what
    // it wrote. Empty when no temporary file could be made.
    const std::string& temporaryPath() const { return tmp_; }

    // Writes out the buffer, syncs and closes the temporary file; it stays under its temporary name.
    bool Finish();
    // Finish() and rename over the target.
    bool Commit();
    // True once the file stands under its name (a set whose later member failed may hold some).
    bool committed() const { return committed_; }
    // Drops the temporary file; the target is left as it was.
    void Abandon();

  private:
    void Flush();
    bool Fail(const std::string& why);

    std::string target_;   // path the file will have
    std::string renameTo_; // the target with a symbolic link resolved
    std::string tmp_;
    int fd_ = -1;
    bool finished_ = false;
    bool committed_ = false;
    std::string buffer_;
    std::string error_;
};

// Commits every sink when all of them finished cleanly; otherwise abandons all of them. On failure
// `error` says why and no target has been touched (unless a rename itself failed part-way).
bool CommitAll(const std::vector<AtomicFileSink*>& sinks, std::string* error = nullptr);

// Compresses what it is given into the gzip format (one member, best speed/size balance) and passes
// the compressed bytes on. Close() writes the gzip trailer; a sink destroyed without Close() leaves
// its output unfinished.
class GzipSink : public ByteSink {
  public:
    explicit GzipSink(ByteSink& out);
    ~GzipSink() override;
    GzipSink(const GzipSink&) = delete;
    GzipSink& operator=(const GzipSink&) = delete;

    void Write(std::string_view bytes) override;
    bool ok() const override { return ok_ && out_.ok(); }
    bool Close();

  private:
    bool Pump(int flush);

    ByteSink& out_;
    struct State;
    std::unique_ptr<State> z_;
    bool ok_ = true;
    bool closed_ = false;
};

} // namespace vl::files
