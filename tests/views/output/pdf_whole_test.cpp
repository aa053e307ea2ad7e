// The check that a PDF file reached the disc whole: a whole document passes; the same cut short
// anywhere before its end, or missing a piece anywhere before its trailer, fails.
#include <gtest/gtest.h>

#include <string>

#include "core/files/output_sink.h"
#include "views/output/pdf_document.h"
#include "views/output/pdf_whole.h"

namespace vl {
namespace {

// A one-page view PDF as the exporters write it, with a content stream of some size.
std::string ViewPdf() {
    files::StringSink sink;
    PdfDocumentWriter doc(sink, BuildPdfTemplate(), PdfPageFor(false, false));
    for (int i = 0; i < 40; ++i) doc.content().Write("0.00 0.00 0.00 RG\r\n" + std::to_string(i) + " 10 m\r\n200 300 l\r\ns\r\n");
    EXPECT_TRUE(doc.Finish());
    return sink.bytes();
}

TEST(WholePdf, AWholeDocumentPasses) {
    const std::string pdf = ViewPdf();
    EXPECT_TRUE(IsWholePdf(pdf));
    EXPECT_TRUE(IsWholePdf(pdf + "\r\n\r\n")); // blank lines after the end
}

TEST(WholePdf, ADocumentCutShortFails) {
    const std::string pdf = ViewPdf();
    const std::size_t eof = pdf.rfind("%%EOF");
    ASSERT_NE(eof, std::string::npos);
    for (std::size_t n = 0; n < eof + 5; ++n) ASSERT_FALSE(IsWholePdf(pdf.substr(0, n))) << n;
}

TEST(WholePdf, ADocumentMissingAPieceFails) {
    const std::string pdf = ViewPdf();
    const std::size_t trailer = pdf.rfind("trailer");
    ASSERT_NE(trailer, std::string::npos);
    for (std::size_t length : {1u, 2u, 7u, 20u, 333u})
        for (std::size_t at = 0; at + length <= trailer + 7; ++at) {
            std::string cut = pdf;
            cut.erase(at, length);
            // A blank run the file holds twice over may be shortened without harm; anything else may not.
            if (IsWholePdf(cut)) {
                ASSERT_TRUE(pdf.substr(at, length).find_first_not_of(" \r\n") == std::string::npos)
                    << at << " " << length;
            }
        }
}

TEST(WholePdf, OddEndingsAndTablesFail) {
    const std::string pdf = ViewPdf();
    const std::size_t startxref = pdf.rfind("startxref");
    const std::string head = pdf.substr(0, startxref);
    const std::string cases[] = {
        "",
        "%PDF-",
        "%PDF-1.4\n%%EOF\n",
        head + "startxref\n\n%%EOF\n",
        head + "startxref\n999999999\n%%EOF\n",
        head + "startxref\n0\n%%EOF\n",
        head + "startxref\n12x\n%%EOF\n",
        head + "startxre\n12\n%%EOF\n",
        "x" + pdf,
    };
    for (const std::string& c : cases) EXPECT_FALSE(IsWholePdf(c)) << c.substr(c.size() > 40 ? c.size() - 40 : 0);
    // A cross-reference stream where "startxref" points is taken as it stands.
    const std::string streamed = "%PDF-1.5\n1 0 obj\n<</Type/Catalog>>\nendobj\n2 0 obj\n<</Type/XRef>>stream\nendstream\nendobj\n";
    EXPECT_TRUE(IsWholePdf(streamed + "startxref\n" + std::to_string(streamed.find("2 0 obj")) + "\n%%EOF\n"));
    EXPECT_FALSE(IsWholePdf(streamed + "startxref\n" + std::to_string(streamed.find("2 0 obj") + 1) + "\n%%EOF\n"));
}

} // namespace
} // namespace vl
