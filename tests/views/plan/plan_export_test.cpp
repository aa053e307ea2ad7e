// The plan's PDF export: the whole document on the sample survey checked with outside readers
// (qpdf, poppler), the element forms of a small scene, and the command's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "core/files/output_sink.h"
#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "support/outside_tools.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "views/output/grid_marks.h"
#include "views/output/pdf_cross_checks.h"
#include "views/output/page_mapping.h"
#include "views/output/pdf_template.h"
#include "views/output/view_file_checks.h"
#include "views/plan/plan_fixture.h"
#include "views/plan/plan_export.h"
#include "views/output/recording_canvas.h"
#include "views/plan/plan_renderer.h"

namespace vl {
namespace {

using testing::RunCapture;
namespace fs = std::filesystem;

struct Sample : testing::ExportStand {
    PlanViewState view;
    PlanScene scene;
    Sample() {
        view.tppx = view.tppy = 15;
        view.width = 12000;
        view.height = 9000;
        ActivatePlan(ws, view, scene);
    }
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path WritePdf(Sample& s, const std::string& name, PlanPdfOutcome* outcome = nullptr) {
    const fs::path path = fs::path(::testing::TempDir()) / name;
    files::StringSink sink;
    const PlanPdfOutcome o = WritePlanPdf(s.ws, s.view, s.scene, sink);
    if (outcome) *outcome = o;
    std::ofstream(path, std::ios::binary) << sink.bytes();
    return path;
}

TEST(PlanPdf, SampleDocumentPassesTheReadersOnEveryPageSetup) {
    for (const testing::PaperCase& c : testing::kPaperCases) {
        Sample s;
        s.ws.pageSetup.SetPaper(c.a3);
        s.ws.pageSetup.SetOrientation(c.landscape);
        s.ws.pageSetup.grid = PageSetup::GridMarks::Mesh;
        s.ws.pageSetup.meshStep = "10";
        s.view.checks.stene = true;
        s.view.checks.ime = true;
        s.view.checks.imeobj = true;
        PlanPdfOutcome o;
        const fs::path pdf = WritePdf(s, "plan_" + std::to_string(c.a3) + std::to_string(c.landscape) + ".pdf", &o);
        EXPECT_TRUE(o.complete && o.written && !o.refused);
        testing::ExpectPdfStructure(Slurp(pdf));
        testing::ExpectPdfReadersAgree(pdf, c.mediabox);
    }
}

TEST(PlanPdf, TextsComeBackLiterallyAndLabelsSitOnTheirStations) {
    Sample s;
    SurveyObject& o = s.ws.store.object(1);
    // Two labels made of awkward letters: Windows-1250 letters and the PDF string's own specials.
    o.shot(1).shotfrom = "č ć đ š ž";
    o.shot(2).shotto = "A(1) \\x";
    s.scene = PlanScene{};
    s.view.tag = "start";
    ActivatePlan(s.ws, s.view, s.scene);
    s.view.checks.ime = true;
    s.ws.graphics.titlefont.size = 14;
    const fs::path pdf = WritePdf(s, "plan_texts.pdf");
    EXPECT_EQ(RunCapture({"qpdf", "--check", pdf.string()}).status, 0);

    // One Windows-1250 byte per letter in the stream; a reader gives the letters back (pdftotext
    // drops the blanks between single letters of a font without widths).
    EXPECT_NE(Slurp(pdf).find("(\xE8 \xE6 \xF0 \x9A \x9E)Tj"), std::string::npos);
    const auto txt = RunCapture({"pdftotext", "-enc", "UTF-8", pdf.string(), "-"});
    EXPECT_NE(txt.out.find("čćđšž"), std::string::npos) << txt.out;
    EXPECT_NE(txt.out.find("A(1) \\x"), std::string::npos) << txt.out;
    EXPECT_NE(txt.out.find("10 m"), std::string::npos) << txt.out;
    EXPECT_NE(txt.out.find(o.objectname), std::string::npos) << txt.out; // the title

    // Each label's word starts at its station's page point (baseline start, y from the top).
    const PlanFrame frame = PlanFrameOf(s.ws, [&] {
        PlanViewState v = s.view;
        v.checks.podrocje = true;
        return v;
    }());
    const double k = PaperMmPerTwip(s.view.zoom, s.view.scale, 1) * kPdfPointsPerMm;
    const PlanProjection proj(s.view, frame.halfw, frame.halfh);
    std::map<std::string, std::pair<double, double>> expected; // x and baseline, points from top-left
    for (const PlanItem& it : s.scene.items) {
        if (it.record.hall) continue;
        const Shot& sh = o.shot(it.record.index);
        const CanvasPoint a = proj.ToTwips(it.u1, it.v1), b = proj.ToTwips(it.u2, it.v2);
        expected[sh.shotfrom] = {(a.x - frame.halfw + frame.pagehalfw) * k, (a.y - frame.halfh + frame.pagehalfh) * k};
        expected[sh.shotto] = {(b.x - frame.halfw + frame.pagehalfw) * k, (b.y - frame.halfh + frame.pagehalfh) * k};
    }
    const auto bbox = RunCapture({"pdftotext", "-bbox", pdf.string(), "-"});
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    int matched = 0;
    for (auto it = std::sregex_iterator(bbox.out.begin(), bbox.out.end(), word); it != std::sregex_iterator(); ++it) {
        const auto e = expected.find((*it)[4].str());
        if (e == expected.end()) continue;
        const double x = std::stod((*it)[1].str()), yMin = std::stod((*it)[2].str()), yMax = std::stod((*it)[3].str());
        EXPECT_NEAR(x, e->second.first, 1.0) << e->first;
        // The baseline lies between the word box's top and bottom, near the bottom.
        EXPECT_LT(yMin, e->second.second) << e->first;
        EXPECT_NEAR(yMax, e->second.second, 3.0) << e->first;
        ++matched;
    }
    EXPECT_GE(matched, 8);
}

TEST(PlanPdf, RefusesZoomScaleOrUnitFactorOfZeroOrLess) {
    for (int which = 0; which < 3; ++which) {
        Sample s;
        if (which == 0) s.view.zoom = 0;
        if (which == 1) s.view.scale = -5;
        if (which == 2) s.ws.settings.unitfactor = 0;
        files::StringSink sink;
        const PlanPdfOutcome o = WritePlanPdf(s.ws, s.view, s.scene, sink);
        EXPECT_TRUE(o.refused);
        EXPECT_TRUE(sink.bytes().empty());
        // The command says so and asks for no file.
        const int beeps = s.prompter.beeps;
        const std::size_t shown = s.prompter.shown.size();
        EXPECT_FALSE(ExportPlanPdf(s.ws, s.view, s.scene));
        ASSERT_EQ(s.prompter.shown.size(), shown + 1);
        EXPECT_NE(s.prompter.shown.back().text.find("merilo"), std::string::npos);
        EXPECT_EQ(s.prompter.beeps, beeps);
        EXPECT_TRUE(s.dialogs.titles.empty());
    }
}

TEST(PlanPdf, CommandAppendsTheEndingAsksBeforeReplacingAndBeeps) {
    Sample s;
    const fs::path dir = fs::path(::testing::TempDir()) / "plan_pdf_cmd";
    fs::remove_all(dir);
    fs::create_directories(dir);
    s.dialogs.results.push_back({{(dir / "jama").string()}, 1});
    const int beeps = s.prompter.beeps;
    EXPECT_TRUE(ExportPlanPdf(s.ws, s.view, s.scene));
    EXPECT_TRUE(s.view.checks.podrocje); // the page preview stays on
    EXPECT_TRUE(fs::exists(dir / "jama.pdf"));
    EXPECT_EQ(s.prompter.beeps, beeps + 1);
    const std::string first = Slurp(dir / "jama.pdf");
    EXPECT_EQ(first.substr(0, 8), "%PDF-1.1");
    EXPECT_EQ(first.back(), '\r');

    // Over an existing file: Cancel leaves it; OK replaces it whole.
    std::ofstream(dir / "jama.pdf", std::ios::binary) << std::string(first.size() * 2, 'x');
    s.dialogs.results.push_back({{(dir / "jama.pdf").string()}, 1});
    s.prompter.answers.push_back(kAnswerCancel);
    EXPECT_FALSE(ExportPlanPdf(s.ws, s.view, s.scene));
    EXPECT_EQ(fs::file_size(dir / "jama.pdf"), first.size() * 2);
    s.dialogs.results.push_back({{(dir / "jama.pdf").string()}, 1});
    s.prompter.answers.push_back(kAnswerOk);
    EXPECT_TRUE(ExportPlanPdf(s.ws, s.view, s.scene));
    EXPECT_EQ(Slurp(dir / "jama.pdf"), first);
    // ".PDF" is not the ending: ".pdf" goes after it.
    s.dialogs.results.push_back({{(dir / "x.PDF").string()}, 1});
    EXPECT_TRUE(ExportPlanPdf(s.ws, s.view, s.scene));
    EXPECT_TRUE(fs::exists(dir / "x.PDF.pdf"));
}

// A small scene whose every element is known: the stream holds them in the fixed order and forms.
TEST(PlanPdf, ShotElementsInTheirOrder) {
    Workspace ws;
    plantest::AddObject(ws, "A", {{"1", "2", 0, 0, 0, 10, 0, 0}});
    SurveyObject& o = ws.store.object(1);
    o.fixt = "1";
    PlanViewState view = plantest::View();
    view.checks.imeobj = true;
    PlanScene scene;
    ActivatePlan(ws, view, scene);
    files::StringSink sink;
    ASSERT_TRUE(WritePlanPdf(ws, view, scene, sink).complete);
    const std::string& pdf = sink.bytes();
    const std::size_t leg = pdf.find(" w\r\n[ ] 0 d\r\n");
    const std::size_t dot1 = pdf.find("1. 0. 0. rg");
    const std::size_t label1 = pdf.find("(1)Tj");
    const std::size_t label2 = pdf.find("(2)Tj");
    const std::size_t name = pdf.find("(Jama A)Tj");
    ASSERT_NE(leg, std::string::npos);
    EXPECT_LT(leg, dot1);
    EXPECT_LT(dot1, label1);
    EXPECT_LT(label1, label2);
    EXPECT_LT(label2, name);
    // The leg is 1 pixel wide: .12 points.
    EXPECT_NE(pdf.find("\r\n.12 w\r\n[ ] 0 d\r\n"), std::string::npos);
    // The name sits 8 points below the fixed station, which is the from-station's label point.
    const std::regex tm("1\\.000 0\\.000 0\\.000 1\\.000 ([-0-9.]+) ([-0-9.]+) Tm\r\n/F1 [0-9.]+ Tf\r\n[0-9. ]+rg\r\n\\(([^)]*)\\)Tj");
    std::map<std::string, std::pair<double, double>> at;
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), tm); it != std::sregex_iterator(); ++it)
        at[(*it)[3].str()] = {std::stod((*it)[1].str()), std::stod((*it)[2].str())};
    ASSERT_TRUE(at.count("1") && at.count("Jama A"));
    EXPECT_DOUBLE_EQ(at["Jama A"].first, at["1"].first);
    EXPECT_NEAR(at["1"].second - at["Jama A"].second, 8, 1e-9);
    // 10 m at 1:500 is 20 mm = 56.68 points between the two labels.
    EXPECT_NEAR(at["2"].first - at["1"].first, 56.68, 1e-9);
}

// The grid crosses of the page setup in the plan's PDF: each at the centre the Part's PDF rule
// gives for the plan's origin (the anchor offsets at 2.834 points per millimetre, the step at
// 1190/420, rows from the lower edge), within a fifth of a point of the cross the printer gets from
// the same builder, and visible where they are when the page is rendered.
TEST(PlanPdf, GridCrossesWhereThePageSetupPutsThem) {
    Sample s;
    s.ws.pageSetup.SetOrientation(true); // A4 landscape
    s.ws.pageSetup.grid = PageSetup::GridMarks::Crosses;
    s.ws.pageSetup.crossStep = "40";
    s.view.dx += 3.3; // the origin off the page's millimetre lattice
    s.view.dy -= 1.7;
    s.view.checks.kompas = false;
    const fs::path pdf = WritePdf(s, "plan_crosses.pdf");
    const std::string doc = Slurp(pdf);
    EXPECT_EQ(RunCapture({"qpdf", "--check", pdf.string()}).status, 0);

    const auto found = testing::PdfCrossesInStream(doc);

    // Expected: the plan's origin in paper millimetres from the page's left and top edges.
    PlanViewState view = s.view;
    view.checks.podrocje = true;
    const PlanFrame f = PlanFrameOf(s.ws, view);
    const double k = PaperMmPerTwip(view.zoom, view.scale, 1);
    const double mx = (view.zoom * view.dx + f.pagehalfw) * k, my = (view.zoom * view.dy + f.pagehalfh) * k;
    const auto want = testing::PdfCrossesByRule(mx, my, 40, 297, 210, 595);
    const double c = 1190.0 / 420;
    ASSERT_EQ(found.size(), want.size());
    ASSERT_GE(want.size(), 35u); // 8 columns by 5 rows
    const GridFrame g{f.halfw - f.pagehalfw, f.halfh - f.pagehalfh, 1 / k, view.width, view.height,
                      f.halfw + view.zoom * view.dx, f.halfh + view.zoom * view.dy};
    const auto cols = CrossColumnsMm(s.ws.pageSetup, g), rows = CrossRowsMm(s.ws.pageSetup, g);
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(found[i].first, want[i].first, 1e-9) << i;
        EXPECT_NEAR(found[i].second, want[i].second, 1e-9) << i;
        // The printer's cross of the same column and row (rows counted from the top there).
        const std::size_t col = i / rows.size(), row = rows.size() - 1 - i % rows.size();
        ASSERT_LT(col, cols.size());
        EXPECT_NEAR(found[i].first, cols[col] * kPdfPointsPerMm, 0.2) << i;
        EXPECT_NEAR(595 - found[i].second, rows[row] * kPdfPointsPerMm, 0.2) << i;
    }

    // Rendered at 254 dpi (10 pixels per millimetre, 72 / 25.4 points each): grey 3 mm along each arm.
    const fs::path base = pdf.string() + ".grey";
    ASSERT_EQ(RunCapture({"pdftoppm", "-gray", "-r", "254", "-singlefile", pdf.string(), base.string()}).status, 0);
    const std::string pgm = Slurp(base.string() + ".pgm");
    int w = 0, h = 0, max = 0, used = 0;
    ASSERT_EQ(std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &w, &h, &max, &used), 3);
    ASSERT_NEAR(w, 2970, 2);
    const std::size_t start = static_cast<std::size_t>(used) + 1;
    auto grey = [&](double xpt, double ypt) { // the darkest pixel around a point (points from the lower-left)
        const long cx = std::lround(xpt / 72 * 254), cy = std::lround((595 - ypt) / 72 * 254);
        int darkest = 255;
        for (long py = cy - 1; py <= cy + 1; ++py)
            for (long px = cx - 1; px <= cx + 1; ++px)
                if (px >= 0 && py >= 0 && px < w && py < h)
                    darkest = std::min(darkest, static_cast<int>(static_cast<unsigned char>(
                                                    pgm[start + static_cast<std::size_t>(py * w + px)])));
        return darkest;
    };
    int shown = 0;
    for (const auto& [x, y] : found) {
        const int a = grey(x + 3 * c, y), b = grey(x, y - 3 * c);
        shown += a < 215 && b < 215;
    }
    EXPECT_GE(shown, static_cast<int>(found.size()) - 1);
}

// The millimetre mesh is written once, beneath everything, by the export; the SVG carries no grid
// marks at all.
TEST(PlanPdf, MeshOnceInThePdfAndNoGridMarksInTheSvg) {
    Sample s;
    s.ws.pageSetup.grid = PageSetup::GridMarks::Mesh;
    s.ws.pageSetup.meshStep = "5";
    const fs::path pdf = WritePdf(s, "plan_mesh.pdf");
    EXPECT_EQ(RunCapture({"qpdf", "--check", pdf.string()}).status, 0);
    const std::string doc = Slurp(pdf);
    std::size_t lines = 0;
    for (std::size_t at = doc.find("0.78 0.78 0.78 RG"); at != std::string::npos; at = doc.find("0.78 0.78 0.78 RG", at + 1))
        ++lines;
    EXPECT_EQ(lines, 42u + 60u); // 1, 6, ..., 206 and 1, 6, ..., 296 mm
    EXPECT_LT(doc.find("0.78 0.78 0.78 RG"), doc.find(")Tj")); // beneath the ruler's label

    std::string svgs[3];
    const PageSetup::GridMarks marks[] = {PageSetup::GridMarks::None, PageSetup::GridMarks::Mesh,
                                          PageSetup::GridMarks::Crosses};
    for (int i = 0; i < 3; ++i) {
        s.ws.pageSetup.grid = marks[i];
        files::StringSink sink;
        ASSERT_TRUE(WritePlanSvg(s.ws, s.view, s.scene, sink).complete);
        svgs[i] = sink.bytes();
    }
    EXPECT_EQ(svgs[1], svgs[0]);
    EXPECT_EQ(svgs[2], svgs[0]);
}

fs::path WriteSvg(Sample& s, const std::string& name) {
    const fs::path path = fs::path(::testing::TempDir()) / name;
    files::StringSink sink;
    const PlanExportOutcome o = WritePlanSvg(s.ws, s.view, s.scene, sink);
    EXPECT_TRUE(o.written && o.complete && !o.refused);
    std::ofstream(path, std::ios::binary) << sink.bytes();
    return path;
}

TEST(PlanSvg, SampleIsWellFormedAndRendersWhereThePageMappingSays) {
    Sample s;
    s.view.checks.stene = true;
    s.view.checks.ime = true;
    s.view.checks.imeobj = true;
    s.ws.graphics.modelfilled = 1;
    s.ws.store.object(1).shot(3).shotto = "<&č>";
    const fs::path svg = WriteSvg(s, "plan_sample.svg");
    const auto lint = RunCapture({"xmllint", "--noout", svg.string()});
    EXPECT_EQ(lint.status, 0) << lint.out;
    EXPECT_EQ(lint.out, "");
    const std::string doc = Slurp(svg);
    EXPECT_NE(doc.find(">&lt;&amp;c&gt;</text>"), std::string::npos);
    EXPECT_EQ(doc.rfind("</svg>\r\n"), doc.size() - 8);

    // Rendered at 4 pixels per millimetre.
    const fs::path png = svg.string() + ".png";
    const auto render = RunCapture({"rsvg-convert", "-w", "840", "-h", "1188", "-b", "white", "-o", png.string(), svg.string()});
    ASSERT_EQ(render.status, 0) << render.out;
    const auto pixel = [&](double xmm, double ymm) {
        const auto r = RunCapture({"convert", png.string(), "-format",
                                   "%[pixel:p{" + std::to_string(int(xmm * 4)) + "," + std::to_string(int(ymm * 4)) + "}]",
                                   "info:"});
        return r.out;
    };
    // Where the page mapping puts the sample's stations: a dot in the station colour; the middle of
    // a leg between two stations: the leg's colour over the wall.
    const PlanViewState view = [&] {
        PlanViewState v = s.view;
        v.checks.podrocje = true;
        return v;
    }();
    const PlanFrame frame = PlanFrameOf(s.ws, view);
    const double k = PaperMmPerTwip(view.zoom, view.scale, 1);
    const PlanProjection proj(view, frame.halfw, frame.halfh);
    const PlanItem* longest = nullptr;
    double longestLen = 0;
    for (const PlanItem& it : s.scene.items) {
        if (it.record.hall || it.passage < 0) continue;
        const CanvasPoint a = proj.ToTwips(it.u1, it.v1), b = proj.ToTwips(it.u2, it.v2);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len > longestLen) longestLen = len, longest = &it;
    }
    ASSERT_NE(longest, nullptr);
    const CanvasPoint a = proj.ToTwips(longest->u1, longest->v1), b = proj.ToTwips(longest->u2, longest->v2);
    auto mm = [&](CanvasPoint p) {
        return std::pair{(p.x - frame.halfw + frame.pagehalfw) * k, (p.y - frame.halfh + frame.pagehalfh) * k};
    };
    const auto [bx, by] = mm(b);
    EXPECT_NE(pixel(bx, by).find("srgb(0,255,0)"), std::string::npos) << pixel(bx, by); // green dot
    const auto [ax, ay] = mm(a);
    const std::string mid = pixel((ax + bx) / 2, (ay + by) / 2);
    EXPECT_NE(mid.find("srgb(0,0,0)"), std::string::npos) << mid; // black leg
    // A point of the wall next to the leg, a millimetre to its side: the walls' fill colour.
    const std::smatch fill = [&] {
        std::smatch m;
        std::regex_search(doc, m, std::regex("fill:rgb\\((\\d+),(\\d+),(\\d+)\\)"));
        return m;
    }();
    ASSERT_FALSE(fill.empty());
    const double len = std::hypot(bx - ax, by - ay);
    const double nx = -(by - ay) / len, ny = (bx - ax) / len;
    const std::string wall = pixel((ax + bx) / 2 + nx * 0.5, (ay + by) / 2 + ny * 0.5) +
                             pixel((ax + bx) / 2 - nx * 0.5, (ay + by) / 2 - ny * 0.5);
    const std::string want = "srgb(" + fill[1].str() + "," + fill[2].str() + "," + fill[3].str() + ")";
    EXPECT_NE(wall.find(want), std::string::npos) << wall << " " << want;
}

// The walls and joins of a fixture: as many polygons in the SVG's wall groups as the plan's
// passage builder gives, one group per shot with walls.
TEST(PlanSvg, WallPolygonsAreThePassageBuildersPolygons) {
    Sample s;
    s.view.checks.stene = true;
    s.view.checks.tocke = false;
    const fs::path svg = WriteSvg(s, "plan_walls.svg");
    auto count = [&](const std::string& xpath) {
        const auto r = RunCapture({"xmllint", "--xpath", xpath, svg.string()});
        return std::stoi(r.out);
    };
    RecordingCanvas page, window;
    PlanViewState view = s.view;
    view.checks.podrocje = true;
    DrawPlanView(s.ws, view, s.scene, window, &page, nullptr, SvgPageRules());
    // Recorded polygons of the page: walls (no halls in the sample).
    const std::size_t polygons = page.OfKind(CanvasOp::Kind::Polygon).size();
    ASSERT_GT(polygons, 10u);
    EXPECT_EQ(count("count(//*[local-name()='g']/*[local-name()='polygon'])"), static_cast<int>(polygons));
    int walled = 0;
    for (const PlanItem& it : s.scene.items) walled += !it.record.hall && it.passage >= 0;
    EXPECT_EQ(count("count(//*[local-name()='g'][*[local-name()='polygon']])"), walled);
}

} // namespace
} // namespace vl
