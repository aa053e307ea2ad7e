// The surface grid on the PDF and SVG pages of every view, written by the views' exports. Each
// document must pass the outside readers (qpdf, poppler, xmllint, rsvg), and a face rendered from it
// must show the colour of the colour stop it was given. With VL_GRID_PAGES set, the documents are
// also saved there to be looked at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <utility>

#include "core/files/output_sink.h"
#include "core/workspace.h"
#include "layers/grid_drawing.h"
#include "layers/surface_grid.h"
#include "support/outside_tools.h"
#include "views/extended/extended_export.h"
#include "views/extended/extended_fixture.h"
#include "views/extended/extended_model.h"
#include "views/extended/extended_renderer.h"
#include "views/output/page_mapping.h"
#include "views/output/pdf_template.h"
#include "views/plan/plan_export.h"
#include "views/plan/plan_fixture.h"
#include "views/plan/plan_renderer.h"
#include "views/profile/profile_export.h"
#include "views/profile/profile_view.h"
#include "layers/layer_state.h"

namespace vl {
namespace {

namespace fs = std::filesystem;
using testing::RunCapture;

constexpr std::uint32_t kStop = 0x3366CC; // rgb(204, 102, 51): exact in the PDF's two decimals
constexpr Rgb kStopRgb{204, 102, 51};
constexpr double kDpi = 50;

// A flat grid of 5 x 5 nodes, 250 units apart, around the survey at the origin, in faces coloured
// by height: every face sits at the lowest cell mean and takes stop 0.
layers::GridStore FlatGrid() {
    layers::GridStore g;
    g.ResizeTable(5, 5);
    g.x1 = "-500", g.x2 = "500", g.y1 = "500", g.y2 = "-500";
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c) g.setCell(r, c, "0");
    g.options.form = 1;
    g.options.colouring = 1;
    g.options.stops[0] = kStop;
    return g;
}

void Publish(Workspace& ws, const layers::GridStore& g) {
    ws.layers.grid = g;
    ws.layers.PublishGrid();
}

// A rendered page; points are given in page millimetres of a page `pageWmm` x `pageHmm` (an SVG page
// declares its size in pixels, so the rendered page's own scale is not the paper's).
struct Picture {
    int width = 0, height = 0;
    std::string rgb; // 3 bytes a pixel, row by row
    double pageWmm = 297, pageHmm = 210;
    Rgb At(double xmm, double ymm) const {
        const int x = static_cast<int>(xmm / pageWmm * width), y = static_cast<int>(ymm / pageHmm * height);
        if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3;
        return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
                static_cast<unsigned char>(rgb[i + 2])};
    }
};

// The first page rendered by pdftoppm (it must say nothing) as a binary PPM.
Picture Render(const fs::path& pdf) {
    const fs::path base = pdf.string() + ".render";
    const auto r = RunCapture({"pdftoppm", "-r", std::to_string(static_cast<int>(kDpi)), "-singlefile",
                               pdf.string(), base.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "") << "pdftoppm: " << r.out;
    const std::string ppm = testing::ReadAll(base.string() + ".ppm");
    Picture p;
    std::smatch m;
    static const std::regex head("^P6\\s+(\\d+)\\s+(\\d+)\\s+255\\s");
    if (!std::regex_search(ppm, m, head)) {
        ADD_FAILURE() << "no picture from " << pdf;
        return p;
    }
    p.width = std::stoi(m[1]);
    p.height = std::stoi(m[2]);
    p.rgb = ppm.substr(static_cast<std::size_t>(m.length(0)));
    if (p.rgb.size() < static_cast<std::size_t>(p.width) * p.height * 3) ADD_FAILURE() << "short picture";
    return p;
}

fs::path Saved(const testing::TempDir& dir, const std::string& name, const std::string& bytes) {
    const fs::path path = dir.path / name;
    std::ofstream(path, std::ios::binary) << bytes;
    if (const char* keep = std::getenv("VL_GRID_PAGES"))
        std::ofstream(fs::path(keep) / name, std::ios::binary) << bytes;
    return path;
}

// Checks a PDF with qpdf and renders it.
Picture CheckedPdf(const testing::TempDir& dir, const std::string& name, const std::string& bytes) {
    const fs::path path = Saved(dir, name, bytes);
    const auto q = RunCapture({"qpdf", "--check", path.string()});
    EXPECT_EQ(q.status, 0) << q.out;
    return Render(path);
}

// Checks an SVG with xmllint and renders it through rsvg-convert's PDF.
Picture CheckedSvg(const testing::TempDir& dir, const std::string& name, const std::string& bytes) {
    const fs::path path = Saved(dir, name, bytes);
    const auto x = RunCapture({"xmllint", "--noout", path.string()});
    EXPECT_EQ(x.status, 0) << x.out;
    EXPECT_EQ(x.out, "") << x.out;
    const fs::path pdf = path.string() + ".pdf";
    const auto r = RunCapture({"rsvg-convert", "-f", "pdf", "-o", pdf.string(), path.string()});
    EXPECT_EQ(r.status, 0) << r.out;
    return Render(pdf);
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::vector<std::string> Lines(const std::string& text, const std::string& end) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at = text.find(end); at != std::string::npos; at = text.find(end, from)) {
        out.push_back(text.substr(from, at - from));
        from = at + end.size();
    }
    out.push_back(text.substr(from));
    return out;
}

// Every face of the PDF filled with `rg`: its 24 lines, the fill with "0 j" twice, the outline in
// `stroke` at 0.216 points with "0 j" twice, both paths over the same five points, the fifth the
// first again. Returns the number of faces.
std::size_t CheckPdfFaces(const std::string& pdf, const std::string& rg, const std::string& stroke) {
    const std::vector<std::string> lines = Lines(pdf, "\r\n");
    std::size_t faces = 0;
    auto ends = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    auto head = [](const std::string& s) { return s.substr(0, s.size() - 2); };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != rg) continue;
        ++faces;
        if (i < 5 || i + 19 > lines.size()) {
            ADD_FAILURE() << "face cut short at line " << i;
            continue;
        }
        const std::vector<std::string> f(lines.begin() + static_cast<long>(i - 5), lines.begin() + static_cast<long>(i + 19));
        const std::vector<std::string> fixed[] = {
            {f[0], "0.000 0.000 0.000 RG"}, {f[1], "0.000 w"}, {f[2], "[ ] 0 d"}, {f[3], "0 j"}, {f[4], "0 j"},
            {f[11], "h"}, {f[12], "f*"}, {f[13], stroke}, {f[14], "0.216 w"}, {f[15], "[ ] 0 d"},
            {f[16], "0 j"}, {f[17], "0 j"}, {f[23], "S"}};
        for (const auto& pair : fixed) EXPECT_EQ(pair[0], pair[1]) << "face at line " << i;
        EXPECT_TRUE(ends(f[6], " m")) << f[6];
        for (int k = 7; k <= 10; ++k) EXPECT_TRUE(ends(f[static_cast<std::size_t>(k)], " l")) << f[static_cast<std::size_t>(k)];
        EXPECT_EQ(head(f[10]), head(f[6])) << "the first corner closes the path";
        for (int k = 6; k <= 10; ++k) EXPECT_EQ(f[static_cast<std::size_t>(k + 12)], f[static_cast<std::size_t>(k)]);
    }
    return faces;
}

// Every polygon of the SVG filled in `fill`: one element and stroked in `stroke` at 0.1, with
// `points` points (a ground face's fifth the first again). Returns the number of polygons.
std::size_t CheckSvgFaces(const std::string& svg, const std::string& fill, const std::string& stroke,
                          int points) {
    const std::string start = "<polygon fill='" + fill + "' stroke='" + stroke + "' stroke-width='0.1' points='";
    std::size_t faces = 0;
    for (const std::string& line : Lines(svg, "\r\n")) {
        if (line.rfind("<polygon fill='" + fill + "'", 0) != 0) continue;
        ++faces;
        EXPECT_EQ(line.rfind(start, 0), 0u) << line;
        EXPECT_TRUE(line.size() > 3 && line.compare(line.size() - 3, 3, "'/>") == 0) << line;
        const std::size_t at = line.find("points='");
        const std::vector<std::string> pts =
            Lines(line.substr(at + 8, line.size() - at - 8 - 3), " ");
        EXPECT_EQ(pts.size(), static_cast<std::size_t>(points)) << line;
        if (points == 5 && pts.size() == 5) {
            EXPECT_EQ(pts[4], pts[0]) << line;
        }
        for (const std::string& p : pts) EXPECT_EQ(Count(p, ","), 1u) << line;
    }
    return faces;
}

struct PlanCase {
    Workspace ws;
    PlanViewState view = plantest::View();
    PlanScene scene;
    PlanCase() {
        plantest::AddObject(ws, "AAAAA", {{"1", "2", 0, 0, 0, 10, 0, 0}});
        ws.pageSetup.landscape = true;
        const PdfTemplate t = BuildPdfTemplate();
        ws.pdf1 = t.pdf1, ws.pdf2 = t.pdf2;
        Publish(ws, FlatGrid());
        view.checks.mre = true;
        view.checks.ime = false;
        view.checks.podrocje = true;
        BuildPlanScene(ws, view, scene);
        view.zoom = 100, view.scale = 500, view.dx = view.dy = 0;
    }
    // The plan's PDF and SVG documents.
    std::pair<std::string, std::string> Pages() {
        files::StringSink pdf, svg;
        EXPECT_TRUE(WritePlanPdf(ws, view, scene, pdf).written);
        EXPECT_TRUE(WritePlanSvg(ws, view, scene, svg).written);
        return {pdf.bytes(), svg.bytes()};
    }
};

TEST(GridPages, PlanPdfAndSvgShowTheStopColour) {
    testing::TempDir dir;
    PlanCase k;
    const double w = k.ws.pageSetup.WidthMm(), h = k.ws.pageSetup.HeightMm();
    const auto [pdf, svg] = k.Pages();
    // 16 faces, each filled and then outlined in its own colour.
    EXPECT_EQ(Count(pdf, "0.80 0.40 0.20 rg"), 16u);
    EXPECT_EQ(CheckPdfFaces(pdf, "0.80 0.40 0.20 rg", "0.80 0.40 0.20 RG"), 16u);
    EXPECT_EQ(CheckSvgFaces(svg, "rgb(204,102,51)", "rgb(204,102,51)", 4), 16u);
    EXPECT_EQ(Count(svg, "<polyline"), 0u);
    for (const Picture& p : {CheckedPdf(dir, "plan.pdf", pdf), CheckedSvg(dir, "plan.svg", svg)}) {
        EXPECT_EQ(p.At(w * 0.75, h * 0.5), kStopRgb);
        EXPECT_EQ(p.At(w * 0.2, h * 0.8), kStopRgb);
    }

    // With edges, the outlines in the pages' grey.
    layers::GridStore edged = FlatGrid();
    edged.options.edges = true;
    Publish(k.ws, edged);
    const auto [pdfEdged, svgEdged] = k.Pages();
    EXPECT_EQ(CheckPdfFaces(pdfEdged, "0.80 0.40 0.20 rg", "0.30 0.30 0.30 RG"), 16u);
    EXPECT_EQ(CheckSvgFaces(svgEdged, "rgb(204,102,51)", "rgb(100,100,100)", 4), 16u);
    // Off the edges through the centre, which are grey now.
    for (const Picture& p : {CheckedPdf(dir, "plan-edges.pdf", pdfEdged), CheckedSvg(dir, "plan-edges.svg", svgEdged)})
        EXPECT_EQ(p.At(w * 0.2, h * 0.8), kStopRgb);

    // The wire frame: grey columns and stop-coloured rows at the widths of each page.
    layers::GridStore wire = FlatGrid();
    wire.options.form = 0;
    Publish(k.ws, wire);
    const auto [pdf2, svg2] = k.Pages();
    EXPECT_EQ(Count(pdf2, "0.30 0.30 0.30 RG\r\n0 w\r\n"), 20u);
    EXPECT_EQ(Count(pdf2, "0.80 0.40 0.20 RG\r\n0 w\r\n"), 20u);
    EXPECT_EQ(Count(svg2, "<line stroke='rgb(10,10,10)' stroke-width='0.2' x1='"), 20u);
    EXPECT_EQ(Count(svg2, "<line stroke='rgb(204,102,51)' stroke-width='0.2' x1='"), 20u);
    static const std::regex mesh("^<line stroke='rgb\\(\\d+,\\d+,\\d+\\)' stroke-width='0\\.2' x1='[-.0-9]+' "
                                 "y1='[-.0-9]+' x2='[-.0-9]+' y2='[-.0-9]+' />$");
    std::size_t meshLines = 0;
    for (const std::string& line : Lines(svg2, "\r\n"))
        if (line.rfind("<line stroke='rgb(10,10,10)'", 0) == 0 || line.rfind("<line stroke='rgb(204,102,51)'", 0) == 0) {
            ++meshLines;
            EXPECT_TRUE(std::regex_match(line, mesh)) << line;
        }
    EXPECT_EQ(meshLines, 40u);
    CheckedPdf(dir, "plan-wire.pdf", pdf2);
    CheckedSvg(dir, "plan-wire.svg", svg2);
}

TEST(GridPages, ProfilePdfAndSvgShowTheStopColour) {
    testing::TempDir dir;
    PlanCase k;
    const double tilt = -60;
    ActivateProfile(k.ws, k.view, tilt, k.scene);
    k.view.zoom = 100, k.view.scale = 500, k.view.dx = k.view.dy = 0, k.view.obrat = 30;
    k.view.checks.mre = true;
    files::StringSink pdfSink, svgSink;
    ASSERT_TRUE(WriteProfilePdf(k.ws, k.view, tilt, k.scene, pdfSink).written);
    ASSERT_TRUE(WriteProfileSvg(k.ws, k.view, tilt, k.scene, svgSink).written);
    const std::string &pdf = pdfSink.bytes(), &svg = svgSink.bytes();
    EXPECT_EQ(CheckPdfFaces(pdf, "0.80 0.40 0.20 rg", "0.80 0.40 0.20 RG"), 16u);
    EXPECT_EQ(CheckSvgFaces(svg, "rgb(204,102,51)", "rgb(204,102,51)", 4), 16u);
    const double w = k.ws.pageSetup.WidthMm(), h = k.ws.pageSetup.HeightMm();
    for (const Picture& p : {CheckedPdf(dir, "profile.pdf", pdf), CheckedSvg(dir, "profile.svg", svg)}) {
        // Away from the survey at the centre and inside the page setup's drawing area (the page
        // pass masks the rest).
        EXPECT_EQ(p.At(w * 0.62, h * 0.55), kStopRgb);
        EXPECT_EQ(p.At(w * 0.25, h * 0.3), kStopRgb);
    }
}

TEST(GridPages, ExtendedPdfAndSvgShowTheStopColour) {
    testing::TempDir dir;
    Workspace ws;
    ws.pageSetup.landscape = true;
    vl::testing::FillObject(ws, 1, {{"a", "b", "100", "90"}});
    ws.store.object(1).shot(1).endx2 = 100; // east, under ground at height 150
    // Four node rows 200 apart (north 300 .. -300); the shot runs between rows 2 and 3, all 150.
    // Row 1 spans the heights 0 .. 199.9, so the ground faces reach down to 0 and, with three
    // stops, the mean 150 lies between stop 1 and stop 2, which are the same colour.
    layers::GridStore g;
    g.ResizeTable(4, 3);
    g.x1 = "-200", g.x2 = "200", g.y1 = "300", g.y2 = "-300";
    const char* rows[4][3] = {
        {"0", "150", "199.9"}, {"150", "150", "150"}, {"150", "150", "150"}, {"150", "150", "150"}};
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) g.setCell(r, c, rows[r - 1][c - 1]);
    g.options.form = 1;
    g.options.colouring = 1;
    g.options.stopCount = 3;
    g.options.stops[0] = 0xFF0000;
    g.options.stops[1] = kStop;
    g.options.stops[2] = kStop;
    Publish(ws, g);
    extended::ExtendedModel m;
    extended::LoadExtendedProfile(ws, m);
    m.zoom = 20, m.drawingscale = 2000, m.panx = 0, m.pany = 75;
    extended::ExtendedView v;
    v.width = 12000, v.height = 9000;
    v.tppx = v.tppy = 15;
    v.checks.ravnilo = v.checks.ime = false;
    v.checks.mre = true;

    files::StringSink pdfSink, svgSink;
    ASSERT_TRUE(extended::WriteExtendedPdf(ws, m, v, pdfSink).written);
    ASSERT_TRUE(extended::WriteExtendedSvg(ws, m, v, svgSink).written);
    const std::string &pdf = pdfSink.bytes(), &svg = svgSink.bytes();
    EXPECT_EQ(CheckPdfFaces(pdf, "0.80 0.40 0.20 rg", "0.80 0.40 0.20 RG"), 1u);
    EXPECT_EQ(CheckSvgFaces(svg, "rgb(204,102,51)", "rgb(204,102,51)", 5), 1u);
    EXPECT_EQ(Count(svg, "<polyline"), 0u);
    // Halfway along the shot, halfway between the ground (150) and the foot of the faces (0).
    const double x = (extended::ExtendedToScreen(m, v, 1, m.object(1).unfold[1].p1).x +
                      extended::ExtendedToScreen(m, v, 1, m.object(1).unfold[1].p2).x) /
                     2;
    const CanvasPoint mid =
        extended::ExtendedPageTransform(ws, m, extended::ExportedExtendedView(v), PageUnit::PaperMm)
            .Apply({x, v.height / 2 + m.zoom * (m.pany - 75)});
    for (const Picture& p : {CheckedPdf(dir, "extended.pdf", pdf), CheckedSvg(dir, "extended.svg", svg)}) {
        EXPECT_EQ(p.At(mid.x, mid.y), kStopRgb);
        EXPECT_EQ(p.At(mid.x, mid.y - 45), (Rgb{255, 255, 255})); // above the ground: the paper
    }

    // The ground line instead: one line at its fixed width.
    g.options.form = 0;
    Publish(ws, g);
    files::StringSink lineSink;
    ASSERT_TRUE(extended::WriteExtendedSvg(ws, m, v, lineSink).written);
    EXPECT_EQ(Count(lineSink.bytes(), "<line stroke='rgb(204,102,51)' stroke-width='0.5' fill='none' x1='"), 1u);
    CheckedSvg(dir, "extended-line.svg", lineSink.bytes());
}

} // namespace
} // namespace vl
