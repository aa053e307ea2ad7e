/*
 * Checks the fixed parts of the view PDF, first byte by byte and then with outside programs. The
 * tests start from BuildPdfTemplate, whose pdf1 runs up to the opening of the content stream and
 * whose pdf2 holds the cross-reference table and ends at "startxref". AssemblePdf puts a content
 * stream between them for the page that PdfPageFor picks. The last two tests write the result to a
 * temporary file, run a tool on it and judge by its exit status and output.
 */
#include "views/output/pdf_template.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/text/codepage.h"

namespace vl {
namespace {

// Runs a program with an argument vector (no shell); its standard output and exit status.
struct ToolResult {
    int status = -1;
    std::string out;
};
ToolResult RunTool(const std::vector<std::string>& args) {
    int fds[2];
    ToolResult r;
    // A failed pipe leaves status at -1, which a check for 0 reports as a failure.
    if (pipe(fds) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        // Error output shares the pipe, so warnings and messages also land in `out`.
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // _exit skips the exit handlers and stdio buffers copied from the test process, which must
        // not run or be flushed twice.
        _exit(127);
    }
    // The parent's write end has to go before the loop: while it is open, read never reports the
    // end and the test hangs.
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int st = 0;
    // Waiting comes after reading, since a child with more output than the pipe holds would block
    // and never exit.
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::filesystem::path WriteTemp(const std::string& name, const std::string& bytes) {
    // The process id keeps test processes running at the same time off each other's files.
    auto p = std::filesystem::temp_directory_path() / ("votlinarji_" + std::to_string(getpid()) + "_" + name);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

std::size_t Offset(const std::string& doc, const std::string& what) {
    return doc.find(what);
}

TEST(PdfTemplate, CrossReferenceOffsetsPointAtTheObjects) {
    PdfTemplate t = BuildPdfTemplate();
    ASSERT_EQ(t.pdf1.substr(0, 8), "%PDF-1.1");
    ASSERT_EQ(t.pdf1.substr(t.pdf1.size() - 8), "stream\r\n");
    ASSERT_EQ(t.pdf2.substr(t.pdf2.size() - 11), "startxref\r\n");
    // Every entry of the table is 20 bytes and names the offset of its object in the head.
    std::size_t table = t.pdf2.find("0000000000 65535 f\r\n");
    ASSERT_NE(table, std::string::npos);
    for (int i = 1; i <= 6; ++i) {
        // Entry 0 is the free one just found, so object 3, for example, has its entry 60 bytes
        // further on: ten digits of offset, then ten fixed bytes.
        std::string entry = t.pdf2.substr(table + 20 * static_cast<std::size_t>(i), 20);
        std::size_t off = std::stoul(entry.substr(0, 10));
        EXPECT_EQ(t.pdf1.substr(off, 7), std::to_string(i) + " 0 obj") << i;
        EXPECT_EQ(entry.substr(10), " 00000 n\r\n");
    }
    // Every line ends in CR LF.
    for (std::size_t i = 0; i < t.pdf1.size(); ++i)
        if (t.pdf1[i] == '\n') {
            EXPECT_EQ(t.pdf1[i - 1], '\r');
        }
    EXPECT_NE(t.pdf1.find("/BaseEncoding /WinAnsiEncoding"), std::string::npos);
    EXPECT_NE(t.pdf1.find("/ccaron"), std::string::npos);
    EXPECT_NE(t.pdf1.find("/dcroat"), std::string::npos);
}

TEST(PdfTemplate, MediaBoxPatchesKeepTheLength) {
    PdfTemplate t = BuildPdfTemplate();
    struct Case {
        bool a3, landscape;
        const char* box;
    } cases[] = {{false, false, "/MediaBox [ 0 0 595  842 ]"},
                 {true, false, "/MediaBox [ 0 0 842  1190]"},
                 {false, true, "/MediaBox [ 0 0 842  595 ]"},
                 {true, true, "/MediaBox [ 0 0 1190 842 ]"}};
    for (const auto& c : cases) {
        // The offsets in pdf2 count on an unchanged head length, so shorter sizes are padded: "595
        // 842 " and "1190 842" with its space both take nine bytes.
        std::string h = PdfHead(t.pdf1, PdfPageFor(c.a3, c.landscape));
        EXPECT_EQ(h.size(), t.pdf1.size());
        EXPECT_NE(h.find(c.box), std::string::npos) << c.box;
    }
    EXPECT_NE(t.pdf1.find("/MediaBox [ 0 0 595  842 ]"), std::string::npos); // the template is unchanged
}

TEST(PdfTemplate, EmptyDocumentLayout) {
    PdfTemplate t = BuildPdfTemplate();
    std::string doc = AssemblePdf(t, PdfPageFor(false, false), "");
    std::size_t obj7 = t.pdf1.size() + 19;
    EXPECT_EQ(doc.substr(obj7, 7), "7 0 obj");
    EXPECT_EQ(doc.substr(obj7 + 9, 3), "0\r\n");
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010zu", obj7);
    // "startxref" contains this text too, but stands after the table, so the first match is the
    // table.
    std::size_t xref = Offset(doc, "xref\r\n");
    // Six bytes of "xref" line and five of the subsection line precede entry 0; seven entries of
    // 20 bytes then lead to object 7.
    EXPECT_EQ(doc.substr(xref + 11 + 7 * 20, 10), digits);
    std::string end = "startxref\r\n" + std::to_string(xref) + "\r\n%%EOF\r";
    EXPECT_EQ(doc.substr(doc.size() - end.size()), end);
    EXPECT_EQ(doc.back(), '\r');
}

TEST(PdfTemplate, EmptyDocumentPassesQpdf) {
    PdfTemplate t = BuildPdfTemplate();
    auto path = WriteTemp("empty.pdf", AssemblePdf(t, PdfPageFor(true, true), ""));
    ToolResult r = RunTool({"qpdf", "--check", path.string()});
    EXPECT_EQ(r.status, 0) << r.out; // 127: qpdf is missing, which fails the test as well
    EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;
    std::filesystem::remove(path);
}

TEST(PdfTemplate, LettersOfWindows1250PrintAsThemselves) {
    PdfTemplate t = BuildPdfTemplate();
    // The text goes in as single Windows-1250 bytes, so it reads back as the same letters only if
    // the font's encoding names them rightly.
    std::string stream =
        "BT\r\n/F1 24 Tf\r\n100 700 Td\r\n(" + text::Utf8ToCp1250("čćđšž ČĆĐŠŽ") + ") Tj\r\nET\r\n";
    auto path = WriteTemp("letters.pdf", AssemblePdf(t, PdfPageFor(false, false), stream));
    ToolResult check = RunTool({"qpdf", "--check", path.string()});
    EXPECT_EQ(check.status, 0) << check.out;
    auto txt = path;
    txt += ".txt";
    ToolResult r = RunTool({"pdftotext", "-enc", "UTF-8", path.string(), txt.string()});
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream in(txt, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(got.find("čćđšž"), std::string::npos) << got;
    EXPECT_NE(got.find("ČĆĐŠŽ"), std::string::npos) << got;
    std::filesystem::remove(path);
    std::filesystem::remove(txt);
}

} // namespace
} // namespace vl
