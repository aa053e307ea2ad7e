/*
 * Exercises whole-file reading, atomic replacement and extension matching against real files on a
 * POSIX system. Each test that touches the disk works in its own temporary folder, whose entry
 * count afterwards shows whether a failed or finished write left a stray file beside the target.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/files/file_io.h"

namespace vl::files {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path dir;
    TempDir() {
        // The process id keeps test programs running at the same time apart.
        dir = fs::temp_directory_path() / ("votlinarji-fileio-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~TempDir() {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    int Entries() const {
        int n = 0;
        for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++n;
        return n;
    }
};

TEST(FileIo, AtomicWriteReplacesTheFileAndKeepsItsPermissions) {
    TempDir t;
    const std::string p = (t.dir / "a.kvx").string();
    ASSERT_TRUE(WriteFileAtomically(p, "staro"));
    ::chmod(p.c_str(), 0640);
    // The length is given because the text holds a zero byte, at which a plain literal would end;
    // all six bytes have to come back.
    ASSERT_TRUE(WriteFileAtomically(p, std::string("novo\0\xFF", 6)));
    EXPECT_EQ(ReadWholeFile(p).value(), std::string("novo\0\xFF", 6));
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(t.Entries(), 1); // no temporary file is left
}

TEST(FileIo, FailedWriteLeavesNothingBehind) {
    TempDir t;
    std::string error;
    EXPECT_FALSE(WriteFileAtomically((t.dir / "ni" / "a.kvx").string(), "x", &error));
    EXPECT_FALSE(error.empty());
    fs::create_directories(t.dir / "mapa");
    EXPECT_FALSE(WriteFileAtomically((t.dir / "mapa").string(), "x"));
    EXPECT_TRUE(fs::is_directory(t.dir / "mapa"));
    // Only the folder made above remains.
    EXPECT_EQ(t.Entries(), 1);
    EXPECT_FALSE(WriteFileAtomically("", "x"));
}

TEST(FileIo, ReadOnlyFileIsNotReplaced) {
    TempDir t;
    const std::string p = (t.dir / "a.kvx").string();
    ASSERT_TRUE(WriteFileAtomically(p, "staro"));
    ::chmod(p.c_str(), 0444);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(p, "novo", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadWholeFile(p).value(), "staro");
    EXPECT_EQ(t.Entries(), 1);
    ::chmod(p.c_str(), 0644);
    EXPECT_TRUE(WriteFileAtomically(p, "novo"));
}

TEST(FileIo, ALinkStaysALinkAndItsFileIsReplaced) {
    TempDir t;
    const fs::path real = t.dir / "prava.kvx";
    const fs::path link = t.dir / "povezava.kvx";
    ASSERT_TRUE(WriteFileAtomically(real.string(), "staro"));
    fs::create_symlink(real, link);
    // A rename onto the link's path would replace the link itself, so the write has to go to the
    // file it points to.
    ASSERT_TRUE(WriteFileAtomically(link.string(), "novo"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(real.string()).value(), "novo");
    EXPECT_EQ(t.Entries(), 2);
}

TEST(FileIo, ReadsAreBounded) {
    TempDir t;
    const std::string p = (t.dir / "b").string();
    // The stream is a temporary, closed at the end of the statement, so the bytes are on file
    // before the first read.
    std::ofstream(p, std::ios::binary) << "0123456789";
    EXPECT_EQ(ReadWholeFile(p, 10).value(), "0123456789");
    // The limit is inclusive, and a longer file gives no value instead of its first nine bytes.
    EXPECT_FALSE(ReadWholeFile(p, 9).has_value());
    EXPECT_FALSE(ReadWholeFile((t.dir / "ni").string()).has_value());
    EXPECT_FALSE(ReadWholeFile(t.dir.string()).has_value());
    EXPECT_EQ(RegularFileSize(p).value(), 10u);
}

TEST(FileIo, ExtensionIsTheTextAfterTheLastPoint) {
    EXPECT_TRUE(HasExtension("/a/b.kvx", "kvx", true));
    EXPECT_TRUE(HasExtension("/a/b.KVX", "kvx", true));
    EXPECT_FALSE(HasExtension("/a/b.KVX", "kvx", false));
    EXPECT_FALSE(HasExtension("/a/b.dat", "kvx", true));
    // A point in a folder name does not count.
    EXPECT_FALSE(HasExtension("/a.kvx/b", "kvx", true));
    EXPECT_FALSE(HasExtension("/a/b", "kvx", true));
    EXPECT_FALSE(HasExtension("/a/b.kvxx", "kvx", true));
}

} // namespace
} // namespace vl::files
