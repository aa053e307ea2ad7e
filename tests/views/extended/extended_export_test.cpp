// The extended profile's PDF and SVG exports: the sample survey's documents checked with outside
// readers, the element forms and wall corners of small scenes (the worked examples of the wall
// polygon), the empty-stream golden file, and the command's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>

#include "core/files/output_sink.h"
#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "state/graphic_settings.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "support/outside_tools.h"
#include "views/extended/extended_export.h"
#include "views/extended/extended_fixture.h"
#include "views/output/page_mapping.h"
#include "views/output/pdf_cross_checks.h"
#include "views/output/pdf_template.h"
#include "views/output/view_file_checks.h"
#include "views/plan/plan_style.h"

namespace vl::extended {
namespace {

using namespace vl::testing;
namespace fs = std::filesystem;

// Stand for whole-document exports: it loads the profile model from the workspace and activates it
// with the view's own size, so model, view and window agree before anything is written. The order
// matters, because activation works on the model that the load filled. Workspace and view switches
// can still be changed afterwards, since Pdf() and Svg() pass them on as they are at the call.
// With load false the stand is built without the sample survey.
struct Sample : ExportStand {
    ExtendedModel model;
    ExtendedView view;
    explicit Sample(bool load = true) : ExportStand(load) {
        view.tppx = view.tppy = 15;
        view.width = 12000;
        view.height = 9000;
        LoadExtendedProfile(ws, model);
        ActivationInput in;
        in.widthTwips = view.width;
        in.heightTwips = view.height;
        ActivateExtendedProfile(ws, model, in);
    }
    std::string Pdf() {
        return WrittenPage([&](files::ByteSink& out) { return WriteExtendedPdf(ws, model, view, out); });
    }
    std::string Svg() {
        return WrittenPage([&](files::ByteSink& out) { return WriteExtendedSvg(ws, model, view, out); });
    }
};

TEST(ExtendedPdf, SampleDocumentPassesTheReadersOnEveryPageSetup) {
    for (const PaperCase& c : kPaperCases) {
        // A fresh stand for each paper case keeps the settings of one page setup from reaching the
        // next.
        Sample s;
        s.ws.pageSetup.SetPaper(c.a3);
        s.ws.pageSetup.SetOrientation(c.landscape);
        s.ws.pageSetup.grid = PageSetup::GridMarks::Mesh;
        s.ws.pageSetup.meshStep = "10";
        s.ws.graphics.modelfilled = 1;
        s.ws.graphics.modeljoin = 1;
        s.ws.graphics.titleappendsview = true;
        s.view.checks.stene = true;
        s.view.checks.ime = true;
        s.view.checks.imeobj = true;
        const std::string pdf = s.Pdf();
        ExpectPdfStructure(pdf);
        // Both flags go into the name, so an upright A4 page becomes extended_00.pdf and the cases
        // do not overwrite each other.
        const fs::path path = TempPath("extended_" + std::to_string(c.a3) + std::to_string(c.landscape) + ".pdf");
        WriteFile(path, pdf);
        ExpectPdfReadersAgree(path, c.mediabox);
        // The title's parentheses escaped; no view-direction texts on this page.
        EXPECT_NE(pdf.find(" \\(iztegnjeni profil\\))Tj"), std::string::npos);
        EXPECT_EQ(pdf.find("pogleda"), std::string::npos);
        // The raw bytes hold the parentheses with backslashes. An outside reader must give them
        // back without, which shows that the escaping is valid PDF and not just present.
        const auto txt = RunCapture({"pdftotext", "-enc", "UTF-8", path.string(), "-"});
        EXPECT_NE(txt.out.find("(iztegnjeni profil)"), std::string::npos) << txt.out;
        EXPECT_NE(txt.out.find("10 m"), std::string::npos) << txt.out;
    }
}

// One level shot from (6000, 4500) to (6100, 4500) of a 12000 x 9000 window at zoom 100, 1:500, on
// an upright A4 page: page x = (screen x - 750) x 0.02 mm, page y = (screen y + 2925) x 0.02 mm.
struct OneShot {
    // The workspace must outlive the model's use, as tests change shots in it after the load and
    // pass both to the writers together.
    Workspace ws;
    ExtendedModel m;
    ExtendedView v;
    // A row is from, to, length, direction and, where given, inclination. The default leg is 1
    // long in direction 90, which at zoom 100 becomes 100 screen units to the right.
    OneShot(std::vector<XShot> rows = {{"a", "b", "1", "90"}}) {
        FillObject(ws, 1, rows);
        SurveyObject& o = ws.store.object(1);
        // Shots count from 1. Bit 128 is the one that gives a shot its walls; the sample test
        // below skips shots without it when it counts polygons.
        for (int k = 1; k <= o.shotcount(); ++k) o.shot(k).drawflags = 1 | 2 | 16 | 32 | 128;
        Shot& s = o.shot(1);
        // The empty up2 is deliberate: the upper wall then keeps the from-station's value. Up is 1
        // at both ends (screen y 4400), while down goes from 2 (4700) to 3 (4800).
        s.up1 = "1", s.down1 = "2", s.up2 = "", s.down2 = "3";
        ws.graphics.modelcolors[0] = 255; // red
        ws.graphics.wallmode = WallMode::Klasika;
        LoadExtendedProfile(ws, m);
        // Zoom and pan are set after the load so that the worked coordinates hold: with no pan the
        // from-station falls on the window's middle, 12000 / 2 and 9000 / 2.
        m.zoom = 100;
        m.panx = m.pany = 0;
        v.width = 12000, v.height = 9000, v.tppx = v.tppy = 15;
        // Everything but the walls is switched off, so the expected strings can be matched as one
        // unbroken run. Tests that need dots, legs or names switch them on again.
        v.checks.ravnilo = false;
        v.checks.stene = true;
        v.checks.tocke = false;
        v.checks.vizure = false;
    }
};

TEST(ExtendedPdf, WallPolygonOfTheWorkedExample) {
    OneShot t;
    // Outline only: the nine lines of the example, the polygon closed on its first corner.
    t.ws.graphics.modelfilled = 0;
    // All four measures become 1, replacing the constructor's uneven ones, so the polygon is a
    // plain rectangle 100 units above and below the leg. The model is not reloaded: the writer is
    // expected to take these measures from the workspace.
    t.ws.store.object(1).shot(1).up1 = "1";
    t.ws.store.object(1).shot(1).down1 = "1";
    t.ws.store.object(1).shot(1).down2 = "1";
    t.ws.store.object(1).shot(1).up2 = "1";
    // Corners (6100, 4400), (6000, 4400), (6000, 4600), (6100, 4600).
    files::StringSink sink;
    ASSERT_TRUE(WriteExtendedPdf(t.ws, t.m, t.v, sink).complete);
    const std::string& pdf = sink.bytes();
    ExpectPdfStructure(pdf);
    // Points are millimetres x 2.834, with y counted up from the bottom of an 842 point page.
    // Corner (6100, 4400) is 107 mm across and 146.5 mm down, so x = 107 x 2.834 = 303.238 and y =
    // 842 - 146.5 x 2.834 = 426.819. The lower wall at 4600 is 150.5 mm down, giving 415.483.
    EXPECT_NE(pdf.find("1.00 0.00 0.00 RG\r\n0.216 w\r\n[ ] 0 d\r\n303.238 426.819 m\r\n297.57 426.819 l\r\n"
                       "297.57 415.483 l\r\n303.238 415.483 l\r\n303.238 426.819 l\r\ns\r\n"),
              std::string::npos)
        << pdf.substr(pdf.find("stream"), 600);
    // Filled: the join line twice, the fill, then (with a border) the outline twice over.
    t.ws.graphics.modelfilled = 1;
    t.ws.graphics.modeloutline = 1;
    // Style 1 is what turns the empty dash array of the first document into [ 4 6] here.
    t.ws.graphics.modellinestyle = 1;
    files::StringSink filled;
    WriteExtendedPdf(t.ws, t.m, t.v, filled);
    EXPECT_NE(filled.bytes().find("0.000 0.000 0.000 RG\r\n0.000 w\r\n[ 4 6] 0 d\r\n0 j\r\n0 j\r\n1.00 0.00 0.00 rg\r\n"
                                  "303.238 426.819 m\r\n"),
              std::string::npos);
    EXPECT_NE(filled.bytes().find(" RG\r\n0.216 w\r\n[ 4 6] 0 d\r\n0 j\r\n0 j\r\n303.238 426.819 m\r\n"),
              std::string::npos);
}

TEST(ExtendedPdf, StationsNamesAndLinks) {
    // The three shots close on themselves: 1 right to b, 1 right to c, then 2 back to a. Shots 1
    // and 3 therefore meet at a, while shot 2 does not touch it.
    OneShot t({{"a", "b", "1", "90"}, {"b", "c", "1", "90"}, {"c", "a", "2", "270"}});
    SurveyObject& o = t.ws.store.object(1);
    // The tie lists are detached before their entries are edited below.
    DetachTieLists(o);
    // A misclosure between shots 1 and 3 at a: shot 3 writes it, dotted.
    for (TieEntry& e : o.shot(3).shotties)
        if (e.other == 1) e.status1 = 'b', e.status2 = '-';
    // The same tie is also listed from shot 1's side, and both entries get the same status so that
    // the two shots agree about the misclosure.
    for (TieEntry& e : o.shot(1).shotties)
        if (e.other == 3) e.status1 = 'b', e.status2 = '-';
    // The model is loaded again because the ties changed after the constructor's load. The zoom is
    // then set once more, as it is there.
    LoadExtendedProfile(t.ws, t.m);
    t.m.zoom = 100;
    t.ws.graphics.misclosurestyle = 2;
    // An unusual colour that serves as a marker: the SVG part finds the link by rgb(1,2,3), which
    // no other line of this scene is given.
    t.ws.graphics.misclosurecolor = RgbColour(1, 2, 3);
    t.v.checks.stene = false;
    t.v.checks.tocke = true;
    t.v.checks.vizure = true;
    t.v.checks.imeobj = true;
    t.v.checks.diskrepance = true;
    files::StringSink sink;
    ASSERT_TRUE(WriteExtendedPdf(t.ws, t.m, t.v, sink).complete);
    const std::string& pdf = sink.bytes();
    EXPECT_EQ(pdf.find("1. 0. 0. rg"), std::string::npos);
    EXPECT_NE(pdf.find("0.216 w\r\n[ 1 5 ] 0 d\r\n"), std::string::npos);
    // The object's name once per shot that touches the fixed station a, 8 points below it.
    const std::regex name("1\\.000 0\\.000 0\\.000 1\\.000 ([-0-9.]+) ([-0-9.]+) Tm\r\n/F1 [0-9.]+ Tf\r\n[0-9. ]+rg\r\n\\(Jama 1\\)Tj");
    // Both patterns capture the x and y of the text matrix, so the positions of the name and the
    // station label can be compared directly.
    const std::regex label("1\\.000 0\\.000 0\\.000 1\\.000 ([-0-9.]+) ([-0-9.]+) Tm\r\n/F1 [0-9.]+ Tf\r\n[0-9. ]+rg\r\n\\(a\\)Tj");
    std::smatch n, l;
    ASSERT_TRUE(std::regex_search(pdf, n, name));
    ASSERT_TRUE(std::regex_search(pdf, l, label));
    EXPECT_DOUBLE_EQ(std::stod(n[1].str()), std::stod(l[1].str()));
    // PDF y grows upwards, so a label y that is 8 larger means the name stands 8 points lower on
    // the page.
    EXPECT_NEAR(std::stod(l[2].str()) - std::stod(n[2].str()), 8, 1e-9);
    auto count = [&](const std::regex& r) {
        return std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), r), std::sregex_iterator());
    };
    EXPECT_EQ(count(name), 2); // shots 1 and 3
    // Shot 3 writes its name (it ends on a) before its link.
    std::size_t lastName = 0;
    // The loop keeps the position of the final match, which is the name written by shot 3.
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), name); it != std::sregex_iterator(); ++it)
        lastName = static_cast<std::size_t>(it->position());
    // A dash that was not found would give npos, the largest value, and pass this comparison. The
    // earlier check that the dotted line exists is what gives this one its meaning.
    EXPECT_LT(lastName, pdf.find("[ 1 5 ] 0 d"));
    files::StringSink svgSink;
    ASSERT_TRUE(WriteExtendedSvg(t.ws, t.m, t.v, svgSink).complete);
    const std::string& svg = svgSink.bytes();
    const std::size_t svgLink = svg.find("<line stroke='rgb(1,2,3)'");
    ASSERT_NE(svgLink, std::string::npos) << svg;
    // The last name is compared with the link, as in the PDF. A missing name gives npos and fails
    // here, and the link's presence has been asserted just before.
    EXPECT_LT(svg.rfind(">Jama 1<"), svgLink) << svg;
    // Dots: 0.48 x size points in radius; shot 1's from-station at page x (6000 - 750) x 0.02 x 2.834.
    EXPECT_NE(pdf.find("\r\n0.000 0.000 0.000 RG\r\n0.000 w\r\n[ ] 0 d\r\n"), std::string::npos);
}

TEST(ExtendedSvg, WallPolygonsOfTheWorkedExamples) {
    {
        OneShot t;
        files::StringSink sink;
        ASSERT_TRUE(WriteExtendedSvg(t.ws, t.m, t.v, sink).complete);
        // Corners run to-station up, from-station up, from-station down, to-station down. The
        // lower ones are uneven: (4700 + 2925) x 0.02 = 152.5 and (4800 + 2925) x 0.02 = 154.5.
        // The upper ones are both 146.5, since the empty up2 falls back on up1.
        EXPECT_NE(sink.bytes().find("<g style='stroke:rgb(255,0,0); stroke-width:0.3; fill:none;'>\r\n"
                                    "<polygon points='107,146.5 105,146.5 105,152.5 107,154.5'/>\r\n</g>\r\n"),
                  std::string::npos)
            << sink.bytes();
    }
    {
        // Joined: a continuing shot of inclination -70 and up 2 pulls the upper wall back.
        OneShot t({{"a", "b", "1", "90"}, {"b", "c", "1", "90", "-70"}});
        t.ws.store.object(1).shot(2).up1 = "2";
        t.ws.graphics.modeljoin = 1;
        LoadExtendedProfile(t.ws, t.m);
        t.m.zoom = 100;
        files::StringSink sink;
        ASSERT_TRUE(WriteExtendedSvg(t.ws, t.m, t.v, sink).complete);
        // The last two corners belong to the continuing shot: 2 up from its start is screen y
        // 4300, and (4300 + 2925) x 0.02 = 144.5. They coincide here. The first corner moves from
        // 107 to 106.4 mm, which is 30 screen units back along the leg.
        EXPECT_NE(sink.bytes().find("<polygon points='106.4,146.5 105,146.5 105,152.5 107,154.5 107,144.5 107,144.5'/>"),
                  std::string::npos)
            << sink.bytes();
    }
}

TEST(ExtendedSvg, SampleIsWellFormedRendersWhereThePageMappingSaysAndCountsItsWalls) {
    Sample s;
    s.ws.graphics.modelfilled = 1;
    s.ws.graphics.modeljoin = 1;
    s.view.checks.stene = true;
    s.view.checks.ime = true;
    // One name covers both conversions of the SVG text: markup characters become entities, and č
    // is written as a plain c.
    s.ws.store.object(1).shot(3).shotto = "<&č>";
    const std::string doc = s.Svg();
    const fs::path svg = TempPath("extended_sample.svg");
    WriteFile(svg, doc);
    ExpectSvgWellFormed(svg);
    EXPECT_NE(doc.find(">&lt;&amp;c&gt;</text>"), std::string::npos);
    EXPECT_EQ(doc.find("pogleda"), std::string::npos);
    EXPECT_EQ(doc.find("<circle r='10'"), std::string::npos);

    // As many polygons in the walls groups as the passage builder gives, one group per walled shot.
    const SurveyObject& o = s.ws.store.object(1);
    // The view in the form the export uses. The polygon count and the pixel positions below must
    // be worked out with this one, or they would describe the window instead of the page.
    const ExtendedView v = ExportedExtendedView(s.view);
    int polygons = 0, walled = 0;
    for (int k = 1; k <= o.shotcount(); ++k) {
        // Shots without the walls bit or with status '0' write no walls group. The status list
        // counts from 0 while shots count from 1, hence k - 1.
        if (!(o.shot(k).drawflags & 128) || o.shotstatus[static_cast<std::size_t>(k - 1)] == '0') continue;
        ++walled;
        // The identity mapping is enough because just the number of polygons is used. The final
        // true asks for the files' variant of the passage, not the window's.
        polygons += static_cast<int>(BuildExtendedPassage(s.ws, s.model, v, 1, k, 0, [](CanvasPoint p) { return p; }, true)
                                         .polygons.size());
    }
    // Without this, a sample that lost its walls would satisfy the two counts below with zero on
    // both sides.
    ASSERT_GT(walled, 3);
    // SVG elements are in a namespace, so a plain name in XPath would match nothing; local-name()
    // gets round that.
    EXPECT_EQ(SvgCount(svg, "count(//*[local-name()='g']/*[local-name()='polygon'])"), polygons);
    EXPECT_EQ(SvgCount(svg, "count(//*[local-name()='g'][*[local-name()='polygon']])"), walled);

    // Rendered without labels: the longest walled leg's end dot, the leg's middle, and the wall
    // beside it.
    s.view.checks.tekst = false;
    const fs::path bare = TempPath("extended_sample_bare.svg");
    WriteFile(bare, s.Svg());
    const RenderedSvg png(bare, 210, 297);
    ASSERT_TRUE(png.ok);
    // Model points go first to screen units through ExtendedToScreen and then to paper millimetres
    // through this transform, the unit in which the rendered page is sampled.
    const DeviceTransform toMm = ExtendedPageTransform(s.ws, s.model, v, PageUnit::PaperMm);
    int longest = 0;
    double longestLen = 0;
    // The longest leg is taken because its middle lies farthest from the dots at its ends, which
    // leaves room to sample the line and the wall beside it.
    for (int k = 1; k <= o.shotcount(); ++k) {
        if (!(o.shot(k).drawflags & 128)) continue;
        const CanvasPoint a = ExtendedToScreen(s.model, v, 1, s.model.object(1).unfold[k].p1);
        const CanvasPoint b = ExtendedToScreen(s.model, v, 1, s.model.object(1).unfold[k].p2);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len > longestLen) longestLen = len, longest = k;
    }
    ASSERT_GT(longest, 0);
    const CanvasPoint a = toMm.Apply(ExtendedToScreen(s.model, v, 1, s.model.object(1).unfold[longest].p1));
    const CanvasPoint b = toMm.Apply(ExtendedToScreen(s.model, v, 1, s.model.object(1).unfold[longest].p2));
    // The last shot's to-station: nothing is drawn over its dot.
    const int last = o.shotcount();
    const CanvasPoint end = toMm.Apply(ExtendedToScreen(s.model, v, 1, s.model.object(1).unfold[last].p2));
    EXPECT_NE(png.Pixel(end.x, end.y).find("srgb(0,255,0)"), std::string::npos) << png.Pixel(end.x, end.y);
    const std::string mid = png.Pixel((a.x + b.x) / 2, (a.y + b.y) / 2);
    EXPECT_NE(mid.find("srgb(0,0,0)"), std::string::npos) << mid;
    // The match refers into doc rather than copying from it, so doc has to stay alive and
    // unchanged while the three colour parts are read.
    const std::smatch fill = [&] {
        std::smatch m;
        std::regex_search(doc, m, std::regex("fill:rgb\\((\\d+),(\\d+),(\\d+)\\)"));
        return m;
    }();
    ASSERT_FALSE(fill.empty());
    const std::string want = "srgb(" + fill[1].str() + "," + fill[2].str() + "," + fill[3].str() + ")";
    // Half a millimetre above and below the leg's middle: the passage of up or down.
    const std::string wall = png.Pixel((a.x + b.x) / 2, (a.y + b.y) / 2 - 0.5) + png.Pixel((a.x + b.x) / 2, (a.y + b.y) / 2 + 0.5);
    // The two samples are joined into one string, so it is enough that the fill colour appears on
    // one side of the leg.
    EXPECT_NE(wall.find(want), std::string::npos) << wall << " " << want;
}

TEST(ExtendedSvg, LabelsAtHalfSizeNamesWhole) {
    OneShot t;
    t.ws.graphics.labelsizes[0] = 9;
    t.ws.store.object(1).fixt = "a";
    t.v.checks.tocke = true;
    t.v.checks.tekst = true;
    t.v.checks.imeobj = true;
    files::StringSink sink;
    WriteExtendedSvg(t.ws, t.m, t.v, sink);
    const std::string& doc = sink.bytes();
    std::smatch label, name;
    ASSERT_TRUE(std::regex_search(doc, label, std::regex("<text font-size='([0-9.]+)'[^>]*>a</text>"))) << doc;
    ASSERT_TRUE(std::regex_search(doc, name, std::regex("<text font-size='([0-9.]+)'[^>]*>Jama 1</text>")));
    EXPECT_EQ(name[1].str(), "9");
    // The label's size as the window styles it, halved.
    PlanViewState pv;
    // The plan's styling is asked with the same switches as the exported view, so the size it
    // returns is comparable with the one in the file.
    pv.checks = t.v.checks;
    PlanScene sc;
    const PlanStyleSwitches sw = DecidePlanStyleSwitches(t.ws.graphics, pv);
    ShotPlace place;
    place.obj = 1, place.shot = 1;
    const double styled = StyleShot(t.ws, pv, sc, sw, place).fromlabelsize;
    // The size read from the file is doubled instead of halving the styled one; the object's name
    // above is written at the full 9.
    EXPECT_DOUBLE_EQ(std::stod(label[1].str()) * 2, styled);
}

// The files measure a normally placed continuation that turns back from this shot's to-station; the
// window from the continuation's own from-station. Where both coincide nothing differs.
TEST(ExtendedWalls, FilesPlaceATurningBackContinuationAtThisShotsToStation) {
    // The bends lie on both sides of the limit: 120 and -120 turn back, 30 does not, and 90 itself
    // still counts as not turning back.
    for (const double bend : {120.0, -120.0, 90.0, 30.0}) {
        for (const WallMode mode : {WallMode::Normale, WallMode::Klasika}) {
            Workspace ws;
            ws.graphics.wallmode = mode;
            ws.graphics.modeljoin = 1;
            // The first shot is level, so the second one's inclination alone makes the bend
            // between them.
            FillObject(ws, 1, {{"a", "b", "10", "0"}, {"b", "c", "5", "0", std::to_string(-bend)}});
            ws.store.object(1).shot(2).up1 = "3";
            ws.store.object(1).shot(2).down1 = "2";
            ExtendedModel m;
            LoadExtendedProfile(ws, m);
            ExtendedView v;
            auto id = [](CanvasPoint q) { return q; };
            // While the continuation starts exactly at this shot's to-station, the files' and the
            // window's variants must give the same polygon, whatever the mode and bend.
            const auto same = BuildExtendedPassage(ws, m, v, 1, 1, 0, id, true).polygons.at(0);
            EXPECT_EQ(same, BuildExtendedPassage(ws, m, v, 1, 1, 0, id, false).polygons.at(0));
            // The continuation's from-end moved by one unit across and up.
            m.object(1).unfold[2].p1.x += 1;
            m.object(1).unfold[2].p1.y += 1;
            const auto window = BuildExtendedPassage(ws, m, v, 1, 1, 0, id, false).polygons.at(0);
            const auto files = BuildExtendedPassage(ws, m, v, 1, 1, 0, id, true).polygons.at(0);
            const bool fromToStation = mode == WallMode::Normale && std::fabs(bend) > 90;
            const std::string what = std::to_string(bend) + (mode == WallMode::Normale ? " normale" : " klasika");
            // Corners 4 and 5, counted from 0, are the continuation's. One model unit is zoom
            // screen units, and screen y runs downwards. The window's corners follow the moved
            // start by +zoom in x and -zoom in y; where the files stay at the to-station, they
            // differ by -zoom and +zoom. In the other cases both follow and the difference is 0.
            for (std::size_t c = 4; c < 6; ++c) {
                EXPECT_NEAR(files[c].x, window[c].x - (fromToStation ? m.zoom : 0), 1e-9) << what;
                EXPECT_NEAR(files[c].y, window[c].y + (fromToStation ? m.zoom : 0), 1e-9) << what;
            }
        }
    }
}

TEST(ExtendedPdf, EmptyStreamDocumentIsTheProfilesGoldenFile) {
    Sample s(false);
    // This switch is turned off too, so that the page stream has nothing at all to carry.
    s.view.checks.ravnilo = false;
    const std::string pdf = s.Pdf();
    ExpectPdfStructure(pdf);
    // The comparison is byte for byte, so a change in line ends, number format or object order
    // shows up here even if readers would accept it.
    EXPECT_EQ(pdf, ReadAll(VOTLINARJI_TEST_DATA "/views/output/empty_stream.pdf"));
}

TEST(ExtendedExport, RefusalsAndTheCommand) {
    // A fresh stand for each of three unusable values: zoom 0, drawing scale 0 and a negative unit
    // factor. The writers refuse and leave the sink empty.
    for (int which = 0; which < 3; ++which) {
        Sample s;
        if (which == 0) s.model.zoom = 0;
        if (which == 1) s.model.drawingscale = 0;
        if (which == 2) s.ws.settings.unitfactor = -1;
        files::StringSink sink;
        EXPECT_TRUE(WriteExtendedPdf(s.ws, s.model, s.view, sink).refused);
        EXPECT_TRUE(WriteExtendedSvg(s.ws, s.model, s.view, sink).refused);
        EXPECT_TRUE(sink.bytes().empty());
        EXPECT_FALSE(ExportExtendedPdf(s.ws, s.model, s.view));
        EXPECT_FALSE(ExportExtendedSvg(s.ws, s.model, s.view));
        // Two messages for four calls: the commands tell the user, one message each, while the
        // writers refuse silently. No file dialog is opened either, as the next check shows.
        ASSERT_EQ(s.prompter.shown.size(), 2u);
        EXPECT_TRUE(s.dialogs.titles.empty());
    }
    Sample s;
    const TempDir dir;
    // Scripted dialog answers are used in order, so the PDF name has to be queued before the SVG
    // name.
    s.dialogs.results.push_back({{(dir.path / "x.PDF").string()}, 1});
    s.dialogs.results.push_back({{(dir.path / "x.svg").string()}, 1});
    const int beeps = s.prompter.beeps;
    EXPECT_TRUE(ExportExtendedPdf(s.ws, s.model, s.view));
    EXPECT_TRUE(ExportExtendedSvg(s.ws, s.model, s.view));
    EXPECT_TRUE(s.view.checks.podrocje);
    EXPECT_EQ(s.prompter.beeps, beeps + 2);
    // The upper-case ending is not taken as the extension, so .pdf is added to it, while x.svg
    // keeps its name.
    EXPECT_TRUE(fs::exists(dir.path / "x.PDF.pdf"));
    EXPECT_TRUE(fs::exists(dir.path / "x.svg"));
    // Replacing asks under the title "Datoteka".
    for (const char* name : {"x.PDF.pdf", "x.svg"}) {
        s.dialogs.results.push_back({{(dir.path / name).string()}, 1});
        // Cancelling the question makes the command return false, after exactly one further
        // message.
        s.prompter.answers.push_back(kAnswerCancel);
        const std::size_t asked = s.prompter.shown.size();
        EXPECT_FALSE(std::string(name) == "x.svg" ? ExportExtendedSvg(s.ws, s.model, s.view)
                                                  : ExportExtendedPdf(s.ws, s.model, s.view));
        ASSERT_EQ(s.prompter.shown.size(), asked + 1);
        EXPECT_EQ(s.prompter.shown.back().title, "Datoteka");
    }
}

} // namespace
} // namespace vl::extended

namespace vl::extended {
namespace {

// The grid crosses of the page setup reach the extended profile's PDF in their own form, laid out
// from the point where the unfolding has its origin (the extended profile's own pan).
TEST(ExtendedPdf, GridCrossesFromTheUnfoldingsOrigin) {
    Sample s;
    s.ws.pageSetup.grid = PageSetup::GridMarks::Crosses;
    s.ws.pageSetup.crossStep = "40";
    // An uneven shift of the pan moves the origin off its usual place, so crosses laid out from
    // the page's middle or corner would not match.
    s.model.panx += 3.3;
    s.model.pany -= 1.7;
    const std::string pdf = s.Pdf();
    const auto found = testing::PdfCrossesInStream(pdf);
    const double uf = s.ws.settings.unitfactor, z = s.model.zoom, n = s.model.drawingscale;
    const double k = PaperMmPerTwip(z, n, uf);
    // Pan times zoom is the origin's offset on the screen; adding half the page gives its distance
    // from the page's edge, and k turns that into paper millimetres.
    const double mx = (z * s.model.panx + PageHalfOnScreen(210, z, n, uf)) * k;
    const double my = (z * s.model.pany + PageHalfOnScreen(297, z, n, uf)) * k;
    const auto want = testing::PdfCrossesByRule(mx, my, 40, 210, 297, 842);
    // This has to stop the test on a mismatch, because the loop below indexes found by the size of
    // want.
    ASSERT_EQ(found.size(), want.size());
    // At a 40 mm step a 210 x 297 mm page holds at least 5 columns and 7 rows wherever the origin
    // falls, so 35 crosses; an empty pair of lists cannot pass.
    EXPECT_GE(want.size(), 35u);
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(found[i].first, want[i].first, 1e-9) << i;
        EXPECT_NEAR(found[i].second, want[i].second, 1e-9) << i;
    }
    // The SVG carries none.
    s.ws.pageSetup.grid = PageSetup::GridMarks::None;
    const std::string plain = s.Svg();
    s.ws.pageSetup.grid = PageSetup::GridMarks::Crosses;
    // The two documents are compared whole, so even an empty group left behind by the grid setting
    // would be noticed.
    EXPECT_EQ(s.Svg(), plain);
}

} // namespace
} // namespace vl::extended
