// The profile's PDF and SVG exports: the sample survey's documents checked with outside readers,
// the view-direction texts, the element forms and wall faces of a small scene, our own empty-stream
// document as a golden file, and the command's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>

#include "core/files/output_sink.h"
#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "support/outside_tools.h"
#include "views/output/page_mapping.h"
#include "views/output/pdf_furniture.h"
#include "views/output/pdf_template.h"
#include "views/output/svg_furniture.h"
#include "views/output/view_file_checks.h"
#include "views/plan/plan_export.h"
#include "views/plan/plan_fixture.h"
#include "views/plan/plan_renderer.h"
#include "views/profile/profile_export.h"
#include "views/profile/profile_view.h"

namespace vl {
namespace {

using namespace vl::testing;
namespace fs = std::filesystem;

struct Sample : ExportStand {
    PlanViewState view;
    PlanScene scene;
    double tilt = 0;
    explicit Sample(bool load = true) : ExportStand(load) {
        view.tppx = view.tppy = 15;
        view.width = 12000;
        view.height = 9000;
        ActivateProfile(ws, view, tilt, scene);
    }
    std::string Pdf() {
        return WrittenPage([&](files::ByteSink& out) { return WriteProfilePdf(ws, view, tilt, scene, out); });
    }
    std::string Svg() {
        return WrittenPage([&](files::ByteSink& out) { return WriteProfileSvg(ws, view, tilt, scene, out); });
    }
};

TEST(ProfilePdf, SampleDocumentPassesTheReadersOnEveryPageSetup) {
    for (const PaperCase& c : kPaperCases) {
        Sample s;
        s.ws.pageSetup.SetPaper(c.a3);
        s.ws.pageSetup.SetOrientation(c.landscape);
        s.ws.pageSetup.grid = PageSetup::GridMarks::Mesh;
        s.ws.pageSetup.meshStep = "10";
        s.ws.graphics.modelfilled = 1;
        s.view.checks.stene = true;
        s.view.checks.ime = true;
        s.view.checks.imeobj = true;
        s.view.obrat = 90;
        s.tilt = -12.5;
        const std::string pdf = s.Pdf();
        ExpectPdfStructure(pdf);
        // The millimetre mesh once, from the page's edge: 10 mm apart, the first 1 mm in.
        std::size_t greys = 0;
        for (std::size_t at = pdf.find("0.78 0.78 0.78 RG"); at != std::string::npos; at = pdf.find("0.78 0.78 0.78 RG", at + 1))
            ++greys;
        const int w = s.ws.pageSetup.WidthMm(), h = s.ws.pageSetup.HeightMm();
        EXPECT_EQ(greys, static_cast<std::size_t>((w - 1) / 10 + 1 + (h - 1) / 10 + 1));
        const fs::path path = TempPath("profile_" + std::to_string(c.a3) + std::to_string(c.landscape) + ".pdf");
        WriteFile(path, pdf);
        ExpectPdfReadersAgree(path, c.mediabox);
        const auto txt = RunCapture({"pdftotext", "-enc", "UTF-8", path.string(), "-"});
        EXPECT_NE(txt.out.find("Smer pogleda: 270°"), std::string::npos) << txt.out;
        EXPECT_NE(txt.out.find("Naklon pogleda: -13°"), std::string::npos) << txt.out;
        EXPECT_NE(txt.out.find("(profil)"), std::string::npos) << txt.out; // the drawing title names the view
    }
}

TEST(ProfilePdf, ViewDirectionTexts) {
    struct Case {
        double obrat, tilt;
        const char *direction, *slope;
    };
    const Case cases[] = {{0, 0, "360", "0"},     {90, -12.5, "270", "-13"}, {359.5, 45.9, "0", "45"},
                          {360, 90, "0", "90"},   {12.25, -90, "347", "-90"}};
    for (const Case& c : cases) {
        std::string out;
        AppendPdfViewDirection(out, 842, c.obrat, c.tilt, {0, 0, 0});
        EXPECT_EQ(out, std::string("BT\r\n1.000 0.000 0.000 1.000 15 760 Tm\r\n/F1 8. Tf\r\n0.00 0.00 0.00 rg\r\n"
                                   "(Smer pogleda: ") +
                           c.direction + "\xB0)Tj\r\nET\r\nBT\r\n1.000 0.000 0.000 1.000 15 746 Tm\r\n/F1 8. Tf\r\n"
                                         "0.00 0.00 0.00 rg\r\n(Naklon pogleda: " +
                           c.slope + "\xB0)Tj\r\nET\r\n");
        std::string svg;
        AppendSvgViewDirection(svg, 10, c.obrat, c.tilt, 8, {1, 2, 3});
        EXPECT_EQ(svg, std::string("<text x='10' y='25' font-size='8' fill='rgb(1,2,3)'>Smer pogleda: ") +
                           c.direction + "</text>\r\n<text x='10' y='35' font-size='8' fill='rgb(1,2,3)'>Naklon pogleda: " +
                           c.slope + "</text>\r\n");
    }
    // In the document: below the ruler on an A3 portrait page; none without "Kompas".
    Sample s;
    s.ws.pageSetup.SetPaper(true);
    s.ws.pageSetup.SetOrientation(false);
    std::string pdf = s.Pdf();
    EXPECT_NE(pdf.find("15 1108 Tm\r\n/F1 8. Tf\r\n0.00 0.00 0.00 rg\r\n(Smer pogleda: 360\xB0)Tj"), std::string::npos);
    EXPECT_NE(pdf.find("15 1094 Tm\r\n/F1 8. Tf\r\n0.00 0.00 0.00 rg\r\n(Naklon pogleda: 0\xB0)Tj"), std::string::npos);
    EXPECT_LT(pdf.find("(10 m)Tj"), pdf.find("Smer pogleda"));
    std::string svg = s.Svg();
    EXPECT_TRUE(std::regex_search(svg, std::regex("<text x='10' y='25' font-size='[0-9.]+' fill='rgb\\(0,0,0\\)'>Smer pogleda: 360</text>")));
    s.view.checks.kompas = false;
    pdf = s.Pdf();
    svg = s.Svg();
    EXPECT_EQ(pdf.find("pogleda"), std::string::npos);
    EXPECT_EQ(svg.find("pogleda"), std::string::npos);
    // The profile's page never carries the plan's compass.
    s.view.checks.kompas = true;
    EXPECT_EQ(s.Pdf().find("29.055"), std::string::npos);
    EXPECT_EQ(s.Svg().find("<circle r='10'"), std::string::npos);
}

// Two shots with square sections joined at b, and a misclosure link from shot 2 back to shot 1.
struct Tube {
    Workspace ws;
    PlanViewState view = plantest::View();
    PlanScene scene;
    Tube() {
        plantest::AddObject(ws, "P", {{"a", "b", 0, 0, 0, 0, 0, 10}, {"b", "c", 0, 0, 10, 0, 0, 20}});
        SurveyObject& o = ws.store.object(1);
        for (int k = 1; k <= 2; ++k) {
            Shot& s = o.shot(k);
            s.shotazimuth = "0";
            s.drawflags |= 128;
            for (int end = 1; end <= 2; ++end) {
                const double z = end == 1 ? s.endz1 : s.endz2;
                // a left, b right, c up, d down; 1.013 units off the leg, so that corners fall between twips
                const double w = 1.013;
                (end == 1 ? s.wallax1 : s.wallax2) = -w, (end == 1 ? s.wallaz1 : s.wallaz2) = z;
                (end == 1 ? s.wallbx1 : s.wallbx2) = w, (end == 1 ? s.wallbz1 : s.wallbz2) = z;
                (end == 1 ? s.wallcy1 : s.wallcy2) = w, (end == 1 ? s.wallcz1 : s.wallcz2) = z;
                (end == 1 ? s.walldy1 : s.walldy2) = -w, (end == 1 ? s.walldz1 : s.walldz2) = z;
            }
        }
        TieEntry join;
        join.other = 2, join.thisEnd = '2', join.otherEnd = '1', join.status1 = 'a', join.status2 = '+';
        o.shot(1).shotties = {join};
        TieEntry mis;
        mis.other = 1, mis.thisEnd = '2', mis.otherEnd = '1', mis.status1 = 'b', mis.status2 = '-';
        o.shot(2).shotties = {mis};
        ws.graphics.modeljoin = 1;
        ws.graphics.modelfilled = 1;
        ws.graphics.misclosurestyle = 2;
        view.obrat = 300;
        view.checks.stene = true;
        ActivateProfile(ws, view, 20, scene);
        view.zoom = 100; // not the fit to the level extent of zero
        view.dx = view.dy = 0;
    }
};

TEST(ProfilePdf, ShotFormsWallFacesAndWholeTwipCorners) {
    Tube t;
    files::StringSink sink;
    ASSERT_TRUE(WriteProfilePdf(t.ws, t.view, 20, t.scene, sink).complete);
    const std::string& pdf = sink.bytes();
    ExpectPdfStructure(pdf);
    // Shot 1: four join faces and four side faces; shot 2: four side faces. Each a filled polygon.
    const std::regex face(" l\r\nh\r\nf\\*\r\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), face), std::sregex_iterator()), 12);
    // The profile's station dots carry no marker colour; its dotted link is dashed with a blank.
    EXPECT_EQ(pdf.find("1. 0. 0. rg"), std::string::npos);
    EXPECT_NE(pdf.find("0.216 w\r\n[ 1 5 ] 0 d\r\n"), std::string::npos);
    EXPECT_EQ(pdf.find("[ 1 5] 0 d"), std::string::npos);
    // Every face corner lies on a whole twip of the window: points / (2.834 x 0.02) whole numbers
    // (the page's corner lies at whole twips too: 6000 - 5250 across, 4500 - 7425 down).
    const std::regex facePath("0 j\r\n[0-9. ]+rg\r\n((?:[-0-9.]+ [-0-9.]+ [ml]\r\n)+)h\r\nf\\*");
    const std::regex point("([-0-9.]+) ([-0-9.]+) [ml]");
    int corners = 0;
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), facePath); it != std::sregex_iterator(); ++it) {
        const std::string path = (*it)[1].str();
        for (auto p = std::sregex_iterator(path.begin(), path.end(), point); p != std::sregex_iterator(); ++p) {
            const double x = std::stod((*p)[1].str()) / (kPdfPointsPerMm * 0.02);
            const double y = (842 - std::stod((*p)[2].str())) / (kPdfPointsPerMm * 0.02);
            EXPECT_NEAR(x, std::nearbyint(x), 1e-6);
            EXPECT_NEAR(y, std::nearbyint(y), 1e-6);
            ++corners;
        }
    }
    EXPECT_EQ(corners, 12 * 5);
}

TEST(ProfilePdf, EmptyStreamDocumentIsOurGoldenFile) {
    Sample s(false);
    s.view.checks.ravnilo = false;
    s.view.checks.kompas = false;
    const std::string pdf = s.Pdf();
    ExpectPdfStructure(pdf);
    const std::string golden = ReadAll(VOTLINARJI_TEST_DATA "/views/output/empty_stream.pdf");
    EXPECT_EQ(pdf, golden);
    EXPECT_NE(pdf.find("stream\r\nendstream\r\nendobj\r\n7 0 obj\r\n0\r\nendobj\r\n"), std::string::npos);
    const fs::path path = TempPath("profile_empty.pdf");
    WriteFile(path, pdf);
    ExpectPdfReadersAgree(path, kPaperCases[0].mediabox);
}

TEST(ProfileSvg, SampleIsWellFormedAndRendersWhereThePageMappingSays) {
    Sample s;
    s.view.checks.ime = true;
    s.view.checks.imeobj = true;
    s.ws.graphics.modelfilled = 1;
    s.view.obrat = 30;
    s.tilt = 15;
    s.view.scale = 250;
    s.ws.store.object(1).shot(3).shotto = "<&č>";
    const PlanViewState view = ExportedPageView(s.view);
    const PlanFrame frame = PlanFrameOf(s.ws, view);
    const double k = PaperMmPerTwip(view.zoom, view.scale, 1);
    const PlanProjection proj = ProfileProjection(view, s.tilt, frame.halfw, frame.halfh);
    auto ends = [&](const PlanItem& it) {
        auto mm = [&](CanvasPoint p) {
            return CanvasPoint{(p.x - frame.halfw + frame.pagehalfw) * k, (p.y - frame.halfh + frame.pagehalfh) * k};
        };
        return std::pair{mm(proj.ToTwips(it.u1, it.v1, s.scene.centrey - it.height1)),
                         mm(proj.ToTwips(it.u2, it.v2, s.scene.centrey - it.height2))};
    };
    s.ws.pageSetup.grid = PageSetup::GridMarks::Mesh; // never in a view SVG
    for (const bool walls : {false, true}) {
        s.view.checks.stene = walls;
        const fs::path svg = TempPath(walls ? "profile_sample_walls.svg" : "profile_sample.svg");
        const std::string doc = s.Svg();
        WriteFile(svg, doc);
        ExpectSvgWellFormed(svg);
        EXPECT_NE(doc.find(">&lt;&amp;c&gt;</text>"), std::string::npos);
        EXPECT_NE(doc.find(">Smer pogleda: 330</text>"), std::string::npos);
        EXPECT_NE(doc.find(">Naklon pogleda: 15</text>"), std::string::npos);
        EXPECT_EQ(doc.rfind("</svg>\r\n"), doc.size() - 8);
        EXPECT_EQ(doc.find("rgb(200,200,200)"), std::string::npos);
        // The pixels without the labels and names over the dots.
        s.view.checks.tekst = s.view.checks.imeobj = false;
        WriteFile(svg, s.Svg());
        s.view.checks.tekst = s.view.checks.imeobj = true;
        const RenderedSvg png(svg, 210, 297);
        ASSERT_TRUE(png.ok);
        if (!walls) {
            // The shot drawn last (the nearest) by the profile's projection: its to-station dot in the
            // station colour, the middle of its leg in the leg's colour.
            const auto [a, b] = ends(s.scene.items.back());
            const std::string dot = png.Pixel(b.x, b.y);
            EXPECT_NE(dot.find("srgb(0,255,0)"), std::string::npos) << dot;
            // The nearest leg of some length: black in its middle.
            auto leg = s.scene.items.rbegin();
            while (leg != s.scene.items.rend() &&
                   std::hypot(ends(*leg).second.x - ends(*leg).first.x, ends(*leg).second.y - ends(*leg).first.y) < 3)
                ++leg;
            ASSERT_NE(leg, s.scene.items.rend());
            const auto [c, d] = ends(*leg);
            const std::string mid = png.Pixel((c.x + d.x) / 2, (c.y + d.y) / 2);
            // Its colour is the stroke of the line element that starts at its from-station.
            const std::string drawn = ReadAll(svg);
            const std::regex line("<line stroke='rgb\\((\\d+),(\\d+),(\\d+)\\)' stroke-width='[0-9.]+' fill='none' "
                                  "x1='([-0-9.]+)' y1='([-0-9.]+)'");
            std::string stroke;
            for (auto it = std::sregex_iterator(drawn.begin(), drawn.end(), line); it != std::sregex_iterator(); ++it)
                if (std::fabs(std::stod((*it)[4].str()) - c.x) < 1e-6 && std::fabs(std::stod((*it)[5].str()) - c.y) < 1e-6)
                    stroke = "srgb(" + (*it)[1].str() + "," + (*it)[2].str() + "," + (*it)[3].str() + ")";
            ASSERT_FALSE(stroke.empty());
            EXPECT_NE(mid.find(stroke), std::string::npos) << mid << " " << stroke;
            continue;
        }
        // With walls, nearer passages cover farther ones: the nearest shot (drawn last) keeps its dot,
        // and the walls' fill colour covers part of the page.
        const auto [a, b] = ends(s.scene.items.back());
        const std::string dot = png.Pixel(b.x, b.y);
        EXPECT_NE(dot.find("srgb(0,255,0)"), std::string::npos) << dot;
        std::smatch fill;
        ASSERT_TRUE(std::regex_search(doc, fill, std::regex("fill:rgb\\((\\d+),(\\d+),(\\d+)\\)")));
        const auto histogram = RunCapture({"convert", png.png.string(), "-format", "%c", "histogram:info:-"});
        EXPECT_NE(histogram.out.find("srgb(" + fill[1].str() + "," + fill[2].str() + "," + fill[3].str() + ")"),
                  std::string::npos);
    }
}

// The walls groups hold the profile's faces: as many polygons as its page pass draws, one group
// per shot with walls.
TEST(ProfileSvg, WallPolygonsAreTheFacesOfThePagePass) {
    Tube t;
    files::StringSink sink;
    ASSERT_TRUE(WriteProfileSvg(t.ws, t.view, 20, t.scene, sink).complete);
    const fs::path svg = TempPath("profile_tube.svg");
    WriteFile(svg, sink.bytes());
    ExpectSvgWellFormed(svg);
    EXPECT_EQ(SvgCount(svg, "count(//*[local-name()='g']/*[local-name()='polygon'])"), 12);
    EXPECT_EQ(SvgCount(svg, "count(//*[local-name()='g'][*[local-name()='polygon']])"), 2);
    // Whole twips: with 0.02 mm to the twip, every corner a multiple of 0.02 mm.
    const std::string& doc = sink.bytes();
    const std::regex pts("<polygon points='([^']*)'");
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), pts); it != std::sregex_iterator(); ++it) {
        const std::string p = (*it)[1].str();
        const std::regex num("-?[0-9.]+");
        for (auto n = std::sregex_iterator(p.begin(), p.end(), num); n != std::sregex_iterator(); ++n) {
            const double v = std::stod(n->str()) / 0.02;
            EXPECT_NEAR(v, std::nearbyint(v), 1e-6) << p;
        }
    }
}

// A hall of the profile in the SVG: one filled polygon, its stations on the window's whole pixels,
// closed on its first vertex, filled also where the screen hatches it.
TEST(ProfileSvg, HallPolygonOnWholePixels) {
    Workspace ws;
    plantest::AddObject(ws, "H", {{"a", "b", 0, 0, 1, 3.33, 1.1, 2}, {"b", "c", 3.33, 1.1, 2, 6.71, -2.5, 9}});
    std::string rec = "\x01";
    rec += std::string("\x00\x03", 2);
    rec += std::string("\x00\x01+", 3) + std::string("\x00\x01-", 3) + std::string("\x00\x02-", 3);
    ws.store.object(1).roomrecord = rec;
    ws.graphics.modelcolors[0] = 255 * 256; // green
    ws.graphics.modelfilledbox = false;     // hatched on the screen
    PlanViewState view = plantest::View();
    view.obrat = 20;
    PlanScene scene;
    ActivateProfile(ws, view, 10, scene);
    view.zoom = 100;
    view.dx = view.dy = 0;
    files::StringSink sink;
    ASSERT_TRUE(WriteProfileSvg(ws, view, 10, scene, sink).complete);
    const fs::path svg = TempPath("profile_hall.svg");
    WriteFile(svg, sink.bytes());
    ExpectSvgWellFormed(svg);
    EXPECT_EQ(SvgCount(svg, "count(/*/*[local-name()='polygon'])"), 1);
    std::smatch hall;
    const std::string& doc = sink.bytes();
    ASSERT_TRUE(std::regex_search(doc, hall, std::regex("<polygon fill='rgb\\(0,255,0\\)' points='([^']*)'/>")));
    std::vector<std::pair<double, double>> vertices;
    const std::string pts = hall[1].str();
    const std::regex pair("(-?[0-9.]+),(-?[0-9.]+)");
    for (auto it = std::sregex_iterator(pts.begin(), pts.end(), pair); it != std::sregex_iterator(); ++it)
        vertices.emplace_back(std::stod((*it)[1].str()), std::stod((*it)[2].str()));
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices.front(), vertices.back());
    // Page mm back to window twips: whole multiples of the 15 twips of a pixel.
    for (const auto& [x, y] : vertices) {
        const double tx = x / 0.02 + 750, ty = y / 0.02 - 2925;
        EXPECT_NEAR(tx / 15, std::nearbyint(tx / 15), 1e-6) << x;
        EXPECT_NEAR(ty / 15, std::nearbyint(ty / 15), 1e-6) << y;
    }
}

// A hall in the PDF of the plan and of the profile: dashed by the passage model's line style also
// when filled, the join line twice on a filled hall, and every corner on the window's whole pixels
// (the same grid as the window and the SVG).
TEST(ViewPdf, HallPolygonFormsAndWholePixels) {
    struct Case {
        bool profile, filled;
        int linestyle;
    };
    const Case cases[] = {{false, true, 0}, {false, true, 2}, {false, false, 0}, {false, false, 1},
                          {true, true, 0},  {true, true, 3},  {true, false, 0},  {true, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "profile " << c.profile << " filled " << c.filled << " style "
                                          << c.linestyle);
        Workspace ws;
        plantest::AddObject(ws, "H", {{"a", "b", 0, 0, 1, 3.33, 1.1, 2}, {"b", "c", 3.33, 1.1, 2, 6.71, -2.5, 9}});
        std::string rec = "\x01";
        rec += std::string("\x00\x03", 2);
        rec += std::string("\x00\x01+", 3) + std::string("\x00\x01-", 3) + std::string("\x00\x02-", 3);
        ws.store.object(1).roomrecord = rec;
        ws.graphics.modelcolors[0] = 255 * 256; // green
        ws.graphics.modelfilledbox = c.filled;
        ws.graphics.modelfilled = c.filled;
        ws.graphics.modellinestyle = c.linestyle;
        PlanViewState view = plantest::View();
        view.obrat = 20;
        PlanScene scene;
        if (c.profile)
            ActivateProfile(ws, view, 10, scene);
        else
            ActivatePlan(ws, view, scene);
        view.zoom = 100;
        view.dx = view.dy = 0;
        files::StringSink sink;
        const ViewExportOutcome o = c.profile ? WriteProfilePdf(ws, view, 10, scene, sink)
                                              : WritePlanPdf(ws, view, scene, sink);
        ASSERT_TRUE(o.complete);
        ExpectPdfStructure(sink.bytes());
        WriteFile(TempPath(std::string(c.profile ? "profile" : "plan") + "_hall_" + (c.filled ? "filled" : "outline") +
                           std::to_string(c.linestyle) + ".pdf"),
                  sink.bytes());
        const std::string dash = c.linestyle != 0 ? "\\[ 4 6\\] 0 d" : "\\[ \\] 0 d";
        const std::string path = "([^\r\n]* m\r\n(?:[^\r\n]* l\r\n){3})";
        const std::string form = c.filled ? "0\\.000 0\\.000 0\\.000 RG\r\n0\\.000 w\r\n" + dash +
                                                "\r\n0 j\r\n0 j\r\n0\\.00 1\\.00 0\\.00 rg\r\n" + path + "h\r\nf\\*\r\n"
                                          : "0\\.00 1\\.00 0\\.00 RG\r\n0\\.216 w\r\n" + dash + "\r\n" + path + "s\r\n";
        std::smatch hall;
        const std::string& doc = sink.bytes();
        ASSERT_TRUE(std::regex_search(doc, hall, std::regex(form))) << doc;
        std::vector<std::pair<double, double>> vertices;
        const std::string pts = hall[1].str();
        const std::regex pair("(-?[0-9.]+) (-?[0-9.]+) [ml]");
        for (auto it = std::sregex_iterator(pts.begin(), pts.end(), pair); it != std::sregex_iterator(); ++it)
            vertices.emplace_back(std::stod((*it)[1].str()), std::stod((*it)[2].str()));
        ASSERT_EQ(vertices.size(), 4u);
        EXPECT_EQ(vertices.front(), vertices.back());
        // Points back to window twips (2.834 points to the millimetre, 0.02 mm to the twip, the
        // A4 page's corner at 750, -2925 twips): whole multiples of the 15 twips of a pixel.
        for (const auto& [x, y] : vertices) {
            const double tx = x / 2.834 / 0.02 + 750, ty = (842 - y) / 2.834 / 0.02 - 2925;
            EXPECT_NEAR(tx / 15, std::nearbyint(tx / 15), 1e-6) << x;
            EXPECT_NEAR(ty / 15, std::nearbyint(ty / 15), 1e-6) << y;
        }
    }
}

// The overwrite question of the plan's and the profile's PDF and SVG exports has the title
// "Datoteka"; Cancel leaves the file, OK replaces it.
TEST(ViewExport, OverwriteQuestionUnderDatoteka) {
    struct Case {
        const char* name;
        std::function<bool(Sample&)> run;
    };
    const Case cases[] = {
        {"plan.pdf", [](Sample& s) { return ExportPlanPdf(s.ws, s.view, s.scene); }},
        {"plan.svg", [](Sample& s) { return ExportPlanSvg(s.ws, s.view, s.scene); }},
        {"profil.pdf", [](Sample& s) { return ExportProfilePdf(s.ws, s.view, s.tilt, s.scene); }},
        {"profil.svg", [](Sample& s) { return ExportProfileSvg(s.ws, s.view, s.tilt, s.scene); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        const TempDir dir;
        const fs::path path = dir.path / c.name;
        for (int answer : {kAnswerCancel, kAnswerOk}) {
            WriteFile(path, "old");
            s.dialogs.results.push_back({{path.string()}, 1});
            s.prompter.answers.push_back(answer);
            const std::size_t asked = s.prompter.shown.size();
            EXPECT_EQ(c.run(s), answer == kAnswerOk);
            ASSERT_EQ(s.prompter.shown.size(), asked + 1);
            EXPECT_EQ(s.prompter.shown.back().title, "Datoteka");
            EXPECT_EQ(s.prompter.shown.back().text, "Datoteka " + path.string() + " že obstaja. Naj jo povozim?");
            EXPECT_EQ(ReadAll(path) == "old", answer == kAnswerCancel);
        }
    }
}

TEST(ProfileExport, RefusalsAndTheCommand) {
    for (int which = 0; which < 3; ++which) {
        Sample s;
        if (which == 0) s.view.zoom = 0;
        if (which == 1) s.view.scale = -5;
        if (which == 2) s.ws.settings.unitfactor = 0;
        files::StringSink sink;
        EXPECT_TRUE(WriteProfilePdf(s.ws, s.view, s.tilt, s.scene, sink).refused);
        EXPECT_TRUE(WriteProfileSvg(s.ws, s.view, s.tilt, s.scene, sink).refused);
        EXPECT_TRUE(sink.bytes().empty());
        EXPECT_FALSE(ExportProfilePdf(s.ws, s.view, s.tilt, s.scene));
        EXPECT_FALSE(ExportProfileSvg(s.ws, s.view, s.tilt, s.scene));
        ASSERT_EQ(s.prompter.shown.size(), 2u);
        EXPECT_NE(s.prompter.shown.back().text.find("merilo"), std::string::npos);
        EXPECT_TRUE(s.dialogs.titles.empty());
    }
    Sample s;
    const TempDir dir;
    s.dialogs.results.push_back({{(dir.path / "jama").string()}, 1});
    s.dialogs.results.push_back({{(dir.path / "jama").string()}, 1});
    const int beeps = s.prompter.beeps;
    EXPECT_TRUE(ExportProfilePdf(s.ws, s.view, s.tilt, s.scene));
    EXPECT_TRUE(ExportProfileSvg(s.ws, s.view, s.tilt, s.scene));
    EXPECT_TRUE(s.view.checks.podrocje);
    EXPECT_EQ(s.prompter.beeps, beeps + 2);
    EXPECT_EQ(ReadAll(dir.path / "jama.pdf").substr(0, 8), "%PDF-1.1");
    EXPECT_EQ(ReadAll(dir.path / "jama.svg").substr(0, 21), "<?xml version='1.0'?>");
    // Cancel on the question leaves the file as it was.
    WriteFile(dir.path / "jama.pdf", "old");
    s.dialogs.results.push_back({{(dir.path / "jama.pdf").string()}, 1});
    s.prompter.answers.push_back(kAnswerCancel);
    EXPECT_FALSE(ExportProfilePdf(s.ws, s.view, s.tilt, s.scene));
    EXPECT_EQ(ReadAll(dir.path / "jama.pdf"), "old");
}

} // namespace
} // namespace vl
