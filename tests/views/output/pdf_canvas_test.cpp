// The view PDF's vocabulary: numbers, colours and strings, the fixed forms of each element kind,
// the page furniture to the byte, and the document frame around a streamed content stream.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/files/output_sink.h"
#include "core/text/number.h"
#include "support/outside_tools.h"
#include "views/output/grid_marks.h"
#include "views/output/pdf_canvas.h"
#include "views/output/pdf_document.h"
#include "views/output/pdf_furniture.h"

namespace vl {
namespace {

std::string Pdf(double v) {
    std::string s;
    EXPECT_TRUE(text::PdfNumber(v, s));
    return s;
}

TEST(PdfVocabulary, NumbersNeverTakeTheExponentForm) {
    const std::pair<double, const char*> cases[] = {
        {0.5, ".5"},       {-0.25, "-.25"},   {1133, "1133"},  {26.336, "26.336"},
        {1e-05, ".00001"}, {-2.5e-7, "-.00000025"}, {1e16, "10000000000000000"}, {0, "0"},
        {1e-12, "0"},      {2.8333333333333335, "2.83333333333333"}, {100.123456789, "100.123456789"}};
    for (const auto& [v, want] : cases) EXPECT_EQ(Pdf(v), want) << v;
    // Where the plain form has no exponent, the PDF form is the plain form.
    std::uint64_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double mant = static_cast<double>(seed >> 11) / 9007199254740992.0;
        const double v = (i % 2 ? -1 : 1) * mant * std::pow(10.0, static_cast<int>(seed % 19) - 4);
        if (std::fabs(v) < 1e-4) continue;
        ASSERT_EQ(Pdf(v), text::PlainNumber(v)) << v;
    }
    std::string s;
    EXPECT_FALSE(text::PdfNumber(std::numeric_limits<double>::quiet_NaN(), s));
    EXPECT_FALSE(text::PdfNumber(std::numeric_limits<double>::infinity(), s));
}

TEST(PdfVocabulary, ColoursAndStrings) {
    const std::pair<Rgb, const char*> cases[] = {{{0, 0, 0}, "0.00 0.00 0.00 RG\r\n"},
                                                 {{255, 0, 0}, "1.00 0.00 0.00 RG\r\n"},
                                                 {{200, 200, 200}, "0.78 0.78 0.78 RG\r\n"},
                                                 {{128, 128, 128}, "0.50 0.50 0.50 RG\r\n"},
                                                 {{255, 255, 255}, "1.00 1.00 1.00 RG\r\n"}};
    for (const auto& [c, want] : cases) {
        std::string s;
        AppendPdfColour(s, c, "RG");
        EXPECT_EQ(s, want);
    }
    EXPECT_EQ(PdfStringText("Jama (glavni rov) C:\\x"), "Jama \\(glavni rov\\) C:\\\\x");
    EXPECT_EQ(PdfStringText("A(1"), "A\\(1");
    EXPECT_EQ(PdfStringText("č"), "\xE8"); // one Windows-1250 byte
}

// Canvas units as points from the top-left (identity), page 842 high.
struct Page {
    files::StringSink sink;
    DeviceTransform map; // identity; pen scale 1
    std::unique_ptr<PdfCanvas> c;
    explicit Page(PdfWallOptions w = {}) { c = std::make_unique<PdfCanvas>(sink, map, 842, w); }
    std::string Done() {
        c->Flush();
        return sink.bytes();
    }
};

TEST(PdfCanvasForms, WallPolygonUnfilledFilledOutlinedAndDashed) {
    const CanvasPoint corners[] = {{10, 20}, {30.4, 20}, {30.6, 40}, {10, 40.5}};
    {
        Page p;
        p.c->BeginElement(CanvasElement::Passage);
        p.c->SetPen({{0, 0, 255}, 1});
        p.c->Polygon(corners);
        // Nine lines; corners rounded to whole twips (halves to even) before mapping.
        EXPECT_EQ(p.Done(), "0.00 0.00 1.00 RG\r\n0.216 w\r\n[ ] 0 d\r\n10 822 m\r\n30 822 l\r\n31 802 l\r\n"
                            "10 802 l\r\n10 822 l\r\ns\r\n");
    }
    {
        PdfWallOptions w;
        w.filled = true;
        w.outline = true;
        w.dashed = true;
        Page p(w);
        p.c->BeginElement(CanvasElement::Passage);
        p.c->SetFill({true, {255, 0, 0}});
        p.c->Polygon(std::span(corners, 3));
        EXPECT_EQ(p.Done(), "0.000 0.000 0.000 RG\r\n0.000 w\r\n[ 4 6] 0 d\r\n0 j\r\n1.00 0.00 0.00 rg\r\n"
                            "10 822 m\r\n30 822 l\r\n31 802 l\r\n10 822 l\r\nh\r\nf*\r\n"
                            "0.50 0.50 0.50 RG\r\n0.216 w\r\n[ 4 6] 0 d\r\n0 j\r\n"
                            "10 822 m\r\n30 822 l\r\n31 802 l\r\n10 822 l\r\nS\r\n");
    }
}

TEST(PdfCanvasForms, GridAndGroundFacesFilledThenOutlined) {
    // Each face is 24 lines: the fill with "0 j" twice, then the outline with "0 j" twice, in the
    // pen's colour at 0.216 points; both paths end on the first corner. A grid face gives its four
    // corners and the writer repeats the first, a ground face gives its five points closed.
    const std::string fill = "0.000 0.000 0.000 RG\r\n0.000 w\r\n[ ] 0 d\r\n0 j\r\n0 j\r\n";
    const std::string path = "10 822 m\r\n20.5 822 l\r\n20.5 812 l\r\n10 812 l\r\n10 822 l\r\n";
    const std::string want = fill + "0.80 0.40 0.20 rg\r\n" + path + "h\r\nf*\r\n" +
                             "0.30 0.30 0.30 RG\r\n0.216 w\r\n[ ] 0 d\r\n0 j\r\n0 j\r\n" + path + "S\r\n";
    const CanvasPoint corners[] = {{10, 20}, {20.5, 20}, {20.5, 30}, {10, 30}, {10, 20}};
    for (const auto& [e, n] : {std::pair{CanvasElement::GridFace, 4}, std::pair{CanvasElement::GroundFace, 5}}) {
        Page p;
        p.c->BeginElement(e);
        p.c->SetPen({{77, 77, 77}, 1});
        p.c->SetFill({true, {204, 102, 51}});
        p.c->Polygon(std::span(corners, static_cast<std::size_t>(n)));
        const std::string bytes = p.Done();
        EXPECT_EQ(bytes, want) << n;
        std::size_t lines = 0;
        for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
        EXPECT_EQ(lines, 24u);
    }
}

TEST(PdfCanvasForms, LegDotLabelNameAndLink) {
    Page p;
    p.c->BeginElement(CanvasElement::Leg);
    p.c->SetPen({{0, 0, 0}, 0.12});
    p.c->Line({100, 100}, {150.5, 42});
    p.c->BeginElement(CanvasElement::FromStation);
    p.c->SetFill({true, {0, 255, 0}});
    p.c->Ellipse({100, 100}, 0.48 * 5, 0.48 * 5); // point size 5
    Font f;
    f.size = 8.25;
    p.c->SetFont(f);
    p.c->Text({100, 100}, "(x)");
    p.c->BeginElement(CanvasElement::ToStation);
    p.c->Ellipse({150.5, 42}, 0, 0);
    p.c->BeginElement(CanvasElement::MisclosureLink);
    Pen dotted{{255, 0, 0}, 1, LineStyle::Dot};
    p.c->SetPen(dotted);
    p.c->Line({0, 0}, {1, 1});
    p.c->SetPen({{255, 0, 0}, 1, LineStyle::Dash});
    p.c->Line({0, 0}, {1, 1});
    EXPECT_EQ(p.Done(),
              "0.00 0.00 0.00 RG\r\n.12 w\r\n[ ] 0 d\r\n100 742 m\r\n150.5 800 l\r\ns\r\n"
              "0.000 0.000 0.000 RG\r\n0.000 w\r\n[ ] 0 d\r\n1. 0. 0. rg\r\n0.00 1.00 0.00 rg\r\n"
              "100 744.4 m\r\n101.2 744.4 102.4 743.2 102.4 742 c\r\n102.4 740.8 101.2 739.6 100 739.6 c\r\n"
              "98.8 739.6 97.6 740.8 97.6 742 c\r\n97.6 743.2 98.8 744.4 100 744.4 c\r\nh\r\nf*\r\n"
              "BT\r\n1.000 0.000 0.000 1.000 100 742 Tm\r\n/F1 8.25 Tf\r\n0.00 0.00 0.00 rg\r\n(\\(x\\))Tj\r\nET\r\n"
              "0.000 0.000 0.000 RG\r\n0.000 w\r\n[ ] 0 d\r\n0.00 1.00 0.00 rg\r\n"
              "150.5 800 m\r\n150.5 800 150.5 800 150.5 800 c\r\n150.5 800 150.5 800 150.5 800 c\r\n"
              "150.5 800 150.5 800 150.5 800 c\r\n150.5 800 150.5 800 150.5 800 c\r\nh\r\nf*\r\n"
              "1.00 0.00 0.00 RG\r\n0.216 w\r\n[ 1 5] 0 d\r\n0 842 m\r\n1 841 l\r\ns\r\n"
              "1.00 0.00 0.00 RG\r\n0.216 w\r\n[ ] 0 d\r\n0 842 m\r\n1 841 l\r\ns\r\n");
}

// Grid crosses every 80 mm on an A4 portrait page, the projection's origin on the page's top-left
// corner: step and arm at 1190/420 points per millimetre, the anchor at 2.834, rows counted up from
// the lower edge (842 reduced by the step leaves 162) and ending at 841.5, columns ending at 595.
TEST(PdfCanvasForms, GridCrossesInTheirOwnForm) {
    Page p;
    PageSetup a4;
    a4.grid = PageSetup::GridMarks::Crosses;
    a4.crossStep = "80";
    const GridFrame frame{0, 0, 1, 4000, 4000, 0, 0}; // one twip per millimetre
    p.c->BeginElement(CanvasElement::Leg);            // the mark before does not shape the crosses
    EXPECT_TRUE(p.c->PageGridMarks(PageGridMark::Crosses, a4, frame));
    EXPECT_TRUE(p.c->PageGridMarks(PageGridMark::Mesh, a4, frame)); // the export's own, beneath everything
    const std::string out = p.Done();
    const std::string arm = "0.49 0.49 0.49 RG\r\n0.12 w\r\n[ ] 0 d\r\n";
    // The first cross, on the left edge: its horizontal arm, then its vertical arm; the next one up.
    const std::string first = arm + "-14.1666666666667 162 m\r\n14.1666666666667 162 l\r\ns\r\n" + arm +
                              "0 147.833333333333 m\r\n0 176.166666666667 l\r\ns\r\n";
    EXPECT_EQ(out.substr(0, first.size()), first);
    EXPECT_EQ(out.compare(first.size(), arm.size() + 17, arm + "-14.1666666666667"), 0) << out;
    EXPECT_NE(out.find("388.666666666667 m\r\n"), std::string::npos);
    // Three columns (0, 226.67, 453.33) by three rows (162, 388.67, 615.33): nine crosses, two arms each.
    std::size_t arms = 0;
    for (std::size_t at = out.find(arm); at != std::string::npos; at = out.find(arm, at + 1)) ++arms;
    EXPECT_EQ(arms, 18u);
    EXPECT_NE(out.find("453.333333333333 601.166666666667 m\r\n453.333333333333 629.5 l\r\ns\r\n"), std::string::npos);
    EXPECT_EQ(out.find("842 m"), std::string::npos);
    EXPECT_TRUE(p.c->complete());
}

TEST(PdfCanvasForms, AnElementThatCannotBePlacedIsLeftOutWhole) {
    Page p;
    p.c->BeginElement(CanvasElement::Leg);
    p.c->Line({0, 0}, {std::numeric_limits<double>::infinity(), 1});
    p.c->BeginElement(CanvasElement::Leg);
    p.c->Line({0, 0}, {1, 1});
    const std::string out = p.Done();
    EXPECT_FALSE(p.c->complete());
    EXPECT_EQ(out.find("inf"), std::string::npos);
    EXPECT_EQ(out, "0.00 0.00 0.00 RG\r\n1 w\r\n[ ] 0 d\r\n0 842 m\r\n1 841 l\r\ns\r\n");
}

TEST(PdfFurniture, DefaultRulerOnA4Landscape) {
    std::string s;
    ASSERT_TRUE(AppendPdfRuler(s, 595, 1, 5, 10, 500, 1, "m", {0, 0, 0}));
    std::string want;
    for (const char* x : {"26.336", "37.672", "49.008", "60.344"})
        want += std::string("0.00 0.00 0.00 RG\r\n0.216 w\r\n[ ] 0 d\r\n") + x + " 538 m\r\n" + x + " 543 l\r\ns\r\n";
    want += "0.00 0.00 0.00 RG\r\n1 w\r\n[ ] 0 d\r\n15 538 m\r\n15 533 l\r\n15 543 l\r\n15 538 l\r\n71.68 538 l\r\n"
            "71.68 543 l\r\n71.68 533 l\r\n71.68 538 l\r\ns\r\n"
            "BT\r\n1.000 0.000 0.000 1.000 16 544 Tm\r\n/F1 8. Tf\r\n0.00 0.00 0.00 rg\r\n(10 m)Tj\r\nET\r\n";
    EXPECT_EQ(s, want);

    // Type 2: blocks for the odd segments; no segments: bar and label only; the unit name escaped.
    std::string t2;
    ASSERT_TRUE(AppendPdfRuler(t2, 842, 2, 2, 10, 500, 1, "m", {0, 0, 0}));
    EXPECT_EQ(t2.find("f*"), t2.rfind("f*")); // one block of two segments
    EXPECT_NE(t2.find("15 785 m\r\n43.34 785 l\r\n43.34 780 l\r\n15 780 l\r\n15 785 l\r\nh\r\nf*"), std::string::npos);
    std::string none;
    ASSERT_TRUE(AppendPdfRuler(none, 1190, 1, 0, 10, 500, 1, "m(\\)", {0, 0, 0}));
    EXPECT_EQ(none.find("0.216 w"), std::string::npos);
    EXPECT_NE(none.find("(10 m\\(\\\\\\))Tj"), std::string::npos);
    EXPECT_NE(none.find("16 1139 Tm"), std::string::npos);
    std::string bad;
    EXPECT_FALSE(AppendPdfRuler(bad, 595, 1, 5, 10, 500, 0, "m", {0, 0, 0}));
    EXPECT_TRUE(bad.empty());
}

TEST(PdfFurniture, CompassCircleNeedleAndTitle) {
    std::string s;
    AppendPdfCompass(s, 595, 1, 0, {0, 0, 0});
    EXPECT_EQ(s.substr(0, s.find("h\r\ns\r\n") + 6),
              "0.00 0.00 0.00 RG\r\n0.5 w\r\n[ ] 0 d\r\n0 J\r\n0 j\r\n0.000 0.000 0.000 rg\r\n43.935 522.305 m\r\n"
              "27.932 522.305 14.880 509.253 14.880 493.250 c\r\n14.880 477.247 27.932 464.195 43.935 464.195 c\r\n"
              "59.938 464.195 72.990 477.247 72.990 493.250 c\r\n72.990 509.253 59.938 522.305 43.935 522.305 c\r\n"
              "h\r\ns\r\n");
    // Rotation 0: the needle ends 28.4 points straight above (44, 493); 90: to the right. (The
    // window's pi of 15 digits leaves a trace in the 15th digit.)
    auto needleEnd = [](const std::string& text, double yc) {
        const std::string from = "44 " + Pdf(yc) + " m\r\n";
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << text;
        std::size_t used = 0;
        const double x = std::stod(text.substr(at + from.size()), &used);
        const double y = std::stod(text.substr(at + from.size() + used));
        return std::pair{x, y};
    };
    const auto up = needleEnd(s, 493);
    EXPECT_NEAR(up.first, 44, 1e-9);
    EXPECT_NEAR(up.second, 521.4, 1e-9);
    std::string r;
    AppendPdfCompass(r, 842, 1, 90, {0, 0, 0});
    const auto right = needleEnd(r, 740);
    EXPECT_NEAR(right.first, 72.4, 1e-9);
    EXPECT_NEAR(right.second, 740, 1e-9);
    EXPECT_NE(r.find("1. 0. 0. rg\r\n0.00 0.00 0.00 rg\r\n"), std::string::npos) << r;
    for (int type : {2, 3}) {
        std::string other;
        AppendPdfCompass(other, 595, type, 30, {0, 0, 0});
        EXPECT_NE(other.find(type == 2 ? "1 w" : "f*"), std::string::npos);
    }
    std::string t;
    AppendPdfTitle(t, 1190, "Jama (glavni rov) C:\\x", 14.25, {0, 0, 128});
    EXPECT_EQ(t, "BT\r\n1.000 0.000 0.000 1.000 15 1155 Tm\r\n/F1 14.25 Tf\r\n0.00 0.00 0.50 rg\r\n"
                 "(Jama \\(glavni rov\\) C:\\\\x)Tj\r\nET\r\n");
}

TEST(PdfFurniture, MillimetreGridFromOneMillimetreOffTheEdge) {
    std::vector<std::string> lines;
    AppendPdfMillimetreGrid(210, 297, 5, [&](const std::string& l) { lines.push_back(l); });
    ASSERT_EQ(lines.size(), 42u + 60u); // 1, 6, ..., 206 and 1, 6, ..., 296
    const double k = 1190.0 / 420;
    EXPECT_EQ(lines[0], "0.78 0.78 0.78 RG\r\n0.12 w\r\n[ ] 0 d\r\n" + Pdf(k) + " " + Pdf(k * 297) + " m\r\n" +
                            Pdf(k) + " 0 l\r\ns\r\n");
    EXPECT_EQ(lines[42], "0.78 0.78 0.78 RG\r\n0.12 w\r\n[ ] 0 d\r\n0 " + Pdf(k) + " m\r\n" + Pdf(k * 210) + " " +
                             Pdf(k) + " l\r\ns\r\n");
    // One millimetre: 210 and 297 lines, none at 0. A step of 0 or less would never end: it counts as 1.
    for (double step : {1.0, 0.0, -3.0}) {
        std::size_t n = 0;
        AppendPdfMillimetreGrid(210, 297, step, [&](const std::string&) { ++n; });
        EXPECT_EQ(n, 507u) << step;
    }
}

TEST(PdfDocument, EmptyPageAndStreamedContentPassQpdf) {
    const PdfTemplate t = BuildPdfTemplate();
    for (std::string content : {std::string(), std::string("0.00 0.00 0.00 RG\r\n1 w\r\n[ ] 0 d\r\n10 10 m\r\n"
                                                           "200 300 l\r\ns\r\nBT\r\n1.000 0.000 0.000 1.000 20 "
                                                           "20 Tm\r\n/F1 12 Tf\r\n0.00 0.00 0.00 rg\r\n(\x9A\x9E)Tj\r\nET\r\n")}) {
        files::StringSink sink;
        PdfDocumentWriter doc(sink, t, PdfPageFor(true, true));
        // In two writes, as the producers stream it.
        doc.content().Write(content.substr(0, content.size() / 2));
        doc.content().Write(content.substr(content.size() / 2));
        ASSERT_TRUE(doc.Finish());
        const std::string& pdf = sink.bytes();
        EXPECT_EQ(pdf, AssemblePdf(t, PdfPageFor(true, true), content));
        const std::size_t obj7 = t.pdf1.size() + content.size() + 19;
        EXPECT_EQ(pdf.compare(obj7, 9, "7 0 obj\r\n"), 0);
        EXPECT_EQ(pdf.substr(obj7 + 9, std::to_string(content.size()).size()), std::to_string(content.size()));
        const auto path = std::filesystem::path(::testing::TempDir()) / "pdf_document.pdf";
        std::ofstream(path, std::ios::binary) << pdf;
        const auto check = testing::RunCapture({"qpdf", "--check", path.string()});
        EXPECT_EQ(check.status, 0) << check.out;
    }
}

} // namespace
} // namespace vl
