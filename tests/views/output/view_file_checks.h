#pragma once
// Checks shared by the tests of the view PDF and SVG exports: the PDF's own structure (object 7
// holds the stream's length, the cross-reference entries and "startxref" point at the right bytes)
// and the outside readers' verdicts on a written file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <unistd.h>

#include "core/files/output_sink.h"
#include "support/outside_tools.h"
#include "views/output/export_stand.h"
#include "views/common/page_export.h"

namespace vl::testing {


// Where an object of the document starts, as its cross-reference entry says.
inline void ExpectPdfStructure(const std::string& pdf) {
    const std::size_t stream = pdf.find("stream\r\n");
    const std::size_t end = pdf.find("endstream\r\n");
    ASSERT_NE(stream, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::size_t length = end - (stream + 8);
    // Object 7 holds the stream's length.
    const std::size_t obj7 = pdf.find("7 0 obj\r\n", end);
    ASSERT_NE(obj7, std::string::npos);
    EXPECT_EQ(pdf.substr(obj7 + 9, pdf.find("\r\n", obj7 + 9) - (obj7 + 9)), std::to_string(length));
    // startxref names the byte of "xref"; each entry of the table the byte of its object.
    const std::size_t startxref = pdf.rfind("startxref\r\n");
    ASSERT_NE(startxref, std::string::npos);
    const std::size_t xref = std::stoul(pdf.substr(startxref + 11));
    ASSERT_EQ(pdf.compare(xref, 6, "xref\r\n"), 0);
    const std::size_t entries = pdf.find("0 8\r\n", xref);
    ASSERT_NE(entries, std::string::npos);
    for (int n = 1; n <= 7; ++n) {
        const std::size_t at = std::stoul(pdf.substr(entries + 5 + 20 * static_cast<std::size_t>(n), 10));
        const std::string head = std::to_string(n) + " 0 obj";
        EXPECT_EQ(pdf.compare(at, head.size(), head), 0) << "object " << n;
    }
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\r");
}

// What a page writer wrote, which it says is whole.
template <typename Write>
std::string WrittenPage(Write&& write) {
    files::StringSink sink;
    const ViewExportOutcome o = write(sink);
    EXPECT_TRUE(o.written && o.complete && !o.refused);
    return sink.bytes();
}

// A file in the temporary folder, named for this test process so that parallel runs never share it.
inline std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) / ("votlinarji_" + std::to_string(::getpid()) + "_" + name);
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// qpdf finds nothing wrong, poppler renders the page without a word and reports the media box.
inline void ExpectPdfReadersAgree(const std::filesystem::path& pdf, const std::string& mediabox) {
    const auto check = RunCapture({"qpdf", "--check", pdf.string()});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos) << check.out;
    const auto ppm = RunCapture({"pdftoppm", "-r", "40", "-png", pdf.string(), pdf.string()});
    EXPECT_EQ(ppm.status, 0);
    EXPECT_EQ(ppm.out, "") << ppm.out;
    const std::string info =
        std::regex_replace(RunCapture({"pdfinfo", "-box", pdf.string()}).out, std::regex(" +"), " ");
    EXPECT_NE(info.find(mediabox), std::string::npos) << info;
}

// The four papers and orientations with the media box pdfinfo reports for each.
struct PaperCase {
    bool a3, landscape;
    const char* mediabox;
};
inline constexpr PaperCase kPaperCases[] = {{false, false, "MediaBox: 0.00 0.00 595.00 842.00"},
                                            {true, false, "MediaBox: 0.00 0.00 842.00 1190.00"},
                                            {false, true, "MediaBox: 0.00 0.00 842.00 595.00"},
                                            {true, true, "MediaBox: 0.00 0.00 1190.00 842.00"}};

// xmllint reads the SVG without a word.
inline void ExpectSvgWellFormed(const std::filesystem::path& svg) {
    const auto lint = RunCapture({"xmllint", "--noout", svg.string()});
    EXPECT_EQ(lint.status, 0) << lint.out;
    EXPECT_EQ(lint.out, "");
}

// The count an XPath expression gives over the SVG.
inline int SvgCount(const std::filesystem::path& svg, const std::string& xpath) {
    const auto r = RunCapture({"xmllint", "--xpath", xpath, svg.string()});
    return r.status == 0 ? std::stoi(r.out) : -1;
}

// Renders the SVG at `pxPerMm` pixels per millimetre onto white and reads pixels back ("srgb(r,g,b)").
struct RenderedSvg {
    std::filesystem::path png;
    double pxPerMm = 4;
    bool ok = false;
    RenderedSvg(const std::filesystem::path& svg, int widthMm, int heightMm, double perMm = 4) : pxPerMm(perMm) {
        png = svg.string() + ".png";
        const auto r = RunCapture({"rsvg-convert", "-w", std::to_string(int(widthMm * perMm)), "-h",
                                   std::to_string(int(heightMm * perMm)), "-b", "white", "-o", png.string(),
                                   svg.string()});
        ok = r.status == 0;
    }
    std::string Pixel(double xmm, double ymm) const {
        return RunCapture({"convert", png.string(), "-format",
                           "%[pixel:p{" + std::to_string(int(xmm * pxPerMm)) + "," +
                               std::to_string(int(ymm * pxPerMm)) + "}]",
                           "info:"})
            .out;
    }
};

} // namespace vl::testing
