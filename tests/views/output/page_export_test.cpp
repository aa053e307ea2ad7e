// The views' page exports: the eight-byte stream document beside the empty one (golden files of our
// own head), and the command's report of a page with an element that could not be placed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "core/files/output_sink.h"
#include "core/workspace.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "support/outside_tools.h"
#include "views/common/page_export.h"
#include "views/output/pdf_document.h"
#include "views/output/pdf_template.h"
#include "views/output/view_file_checks.h"

namespace vl {
namespace {

using namespace vl::testing;
namespace fs = std::filesystem;

// The length in object 7 takes one digit in both files, so the stream's eight bytes alone account
// for the difference in size and offsets.
TEST(ViewPdf, EightByteStreamShiftsTheTailByEightBytes) {
    const std::string empty = ReadAll(VOTLINARJI_TEST_DATA "/views/output/empty_stream.pdf");
    const std::string golden = ReadAll(VOTLINARJI_TEST_DATA "/views/output/eight_byte_stream.pdf");
    files::StringSink sink;
    {
        PdfDocumentWriter doc(sink, BuildPdfTemplate(), PdfPageFor(false, false));
        // Five bytes for "0 w" and three for "n", each counted with its CR LF, make the eight.
        doc.content().Write("0 w\r\nn\r\n");
        ASSERT_TRUE(doc.Finish());
    }
    EXPECT_EQ(sink.bytes(), golden);
    ExpectPdfStructure(golden);
    ASSERT_EQ(golden.size(), empty.size() + 8);
    // Object 7 holds 8; its entry and startxref lie 8 bytes further on.
    EXPECT_NE(golden.find("endstream\r\nendobj\r\n7 0 obj\r\n8\r\nendobj\r\n"), std::string::npos);
    // Reads object 7's offset from the cross-reference table: past the five characters of the "0
    // 8" header line, entries are 20 bytes each and start with a ten-digit offset, so entry 7
    // begins 140 bytes on.
    auto entry7 = [](const std::string& pdf) {
        return std::stoul(pdf.substr(pdf.find("0 8\r\n") + 5 + 7 * 20, 10));
    };
    // Searches from the end for the keyword and skips its 11 characters, line end included; stoul
    // stops at the first non-digit after the number.
    auto startxref = [](const std::string& pdf) { return std::stoul(pdf.substr(pdf.rfind("startxref\r\n") + 11)); };
    EXPECT_EQ(entry7(golden), entry7(empty) + 8);
    EXPECT_EQ(startxref(golden), startxref(empty) + 8);
    const TempDir dir;
    WriteFile(dir.path / "eight.pdf", golden);
    ExpectPdfReadersAgree(dir.path / "eight.pdf", kPaperCases[0].mediabox);
}

TEST(ViewExportCommand, AnElementLeftOutIsReportedAndNotBeeped) {
    // No sample survey is opened, since the page content comes from the draw callback alone.
    ExportStand stand(false);
    Workspace& ws = stand.ws;
    ScriptedPrompter& prompter = stand.prompter;
    ScriptedFileDialogs& dialogs = stand.dialogs;
    const TempDir dir;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DeviceTransform map;
    // Two elements, the second with a NaN end: the first must reach the file, and the second must
    // be left out and reported.
    auto draw = [&](Canvas& page) {
        page.BeginElement(CanvasElement::Leg);
        page.Line({0, 0}, {10, 10});
        page.BeginElement(CanvasElement::Leg);
        page.Line({0, 0}, {nan, 10});
    };
    for (const bool pdf : {true, false}) {
        const fs::path target = dir.path / (pdf ? "page.pdf" : "page.svg");
        // The file dialog's answer has to be queued before the command runs, because the command
        // asks for the target itself.
        dialogs.results.push_back({{target.string()}, 1});
        // The prompter keeps its messages and beeps over both rounds of the loop, so each round is
        // measured against the counts before it.
        const std::size_t shown = prompter.shown.size();
        const int beeps = prompter.beeps;
        const bool ok = RunViewExport(ws, false, pdf ? std::string(kPdfExportFilter) : std::string(kSvgExportFilter),
                                      pdf ? ".pdf" : ".svg", [&](files::ByteSink& out) {
                                          // Both writers get the same draw callback, so the PDF
                                          // and the SVG must leave out the same element.
                                          return pdf ? WriteViewPdf(ws, {}, map, {}, out, draw)
                                                     : WriteViewSvg(ws, {}, map, 0.02, 15, 15, out, draw);
                                      });
        // An incomplete page counts as a failure even though its file is written, and the user
        // learns of it by exactly one message.
        EXPECT_FALSE(ok);
        EXPECT_EQ(prompter.beeps, beeps);
        ASSERT_EQ(prompter.shown.size(), shown + 1);
        EXPECT_NE(prompter.shown.back().text.find("nepopolna"), std::string::npos);
        // The file holds what could be placed and stays readable.
        ASSERT_TRUE(fs::exists(target));
        const std::string bytes = ReadAll(target);
        // The bad coordinate must not leak into the file as text, where it would break the number
        // syntax of either format.
        EXPECT_EQ(bytes.find("nan"), std::string::npos);
        if (pdf) {
            ExpectPdfStructure(bytes);
            ExpectPdfReadersAgree(target, kPaperCases[0].mediabox);
        } else {
            ExpectSvgWellFormed(target);
            // One line element is left of the two drawn; local-name() matches it whatever the SVG
            // namespace.
            EXPECT_EQ(SvgCount(target, "count(//*[local-name()='line'])"), 1);
        }
    }
    // Refused: the message, no question for a file.
    EXPECT_FALSE(RunViewExport(ws, ViewExportRefused(100, 0, 1), std::string(kPdfExportFilter), ".pdf",
                               [](files::ByteSink&) { return ViewExportOutcome{}; }));
    // No dialog answer was queued for this call; the refusal shows its own message, which names
    // the scale.
    EXPECT_NE(prompter.shown.back().text.find("merilo"), std::string::npos);
    // A zero in either of the first two values or a NaN in the third refuses the export, while a
    // fractional unit such as 0.3048 passes.
    EXPECT_TRUE(ViewExportRefused(0, 500, 1));
    EXPECT_TRUE(ViewExportRefused(100, 500, nan));
    EXPECT_FALSE(ViewExportRefused(100, 500, 0.3048));
}

} // namespace
} // namespace vl
