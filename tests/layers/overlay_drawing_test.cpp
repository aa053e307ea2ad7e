// The point overlay in the plan and the profile: where its points land, how they are sized and
// coloured, what survives a stale table, the profile's one call above or below the survey, and the
// exact PDF and SVG forms of a point, checked with the outside readers on whole exported pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/files/output_sink.h"
#include "core/workspace.h"
#include "views/layers/overlay_drawing.h"
#include "layers/point_table.h"
#include "support/outside_tools.h"
#include "views/output/view_file_checks.h"
#include "views/output/page_mapping.h"
#include "views/output/pdf_canvas.h"
#include "views/output/pdf_template.h"
#include "views/output/recording_canvas.h"
#include "views/output/svg_canvas.h"
#include "views/plan/plan_export.h"
#include "views/plan/plan_fixture.h"
#include "views/plan/plan_renderer.h"
#include "views/profile/profile_export.h"
#include "views/profile/profile_view.h"
#include "layers/layer_state.h"

namespace vl::layers {
namespace {

using plantest::AddObject;
using plantest::View;
using Kind = CanvasOp::Kind;

struct Row {
    std::string name, east, north, height, a, label;
};

void Fill(PointTable& t, const std::vector<Row>& rows) {
    t.rows.assign(rows.size(), OverlayRow{});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        t.rows[i] = {"", r.name, r.east, r.north, r.height, r.a, "", "", r.label};
    }
    t.Renumber();
}

// A workspace with one object (a shot from (100, 50 up, 200) east 10) and the overlay loaded.
struct Scene {
    Workspace ws;
    PlanViewState view = View();
    PlanScene scene;
    Scene() {
        AddObject(ws, "A", {{"1", "2", 100, 50, 200, 110, 50, 200}});
        ws.overlayOpen = true;
        view.checks.proso = true;
        view.checks.tocke = true;
        view.checks.tekst = false;
        Rebuild();
    }
    PointTable& table() { return ws.layers.overlay; }
    // The scene again (the overlay too), centred on the shot's middle at the station height.
    void Rebuild() {
        BuildPlanScene(ws, view, scene);
        scene.centrex = 105;
        scene.centrey = 50;
        scene.centrez = 200;
        PlacePlanItems(ws, scene);
    }
};

// The overlay's dots on the window: zero-radius ellipses (the point primitive).
std::vector<const CanvasOp*> Dots(const RecordingCanvas& c) {
    std::vector<const CanvasOp*> out;
    for (const CanvasOp* op : c.OfKind(Kind::Ellipse))
        if (op->rx == 0 && op->ry == 0) out.push_back(op);
    return out;
}

std::vector<const CanvasOp*> TextsOf(const RecordingCanvas& c, const std::string& text) {
    std::vector<const CanvasOp*> out;
    for (const CanvasOp* op : c.OfKind(Kind::Text))
        if (op->text == text) out.push_back(op);
    return out;
}

// Index of the first op whose text is `text`, and of the first survey line.
std::ptrdiff_t IndexOfText(const RecordingCanvas& c, const std::string& text) {
    const auto& ops = c.ops();
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (ops[i].kind == Kind::Text && ops[i].text == text) return static_cast<std::ptrdiff_t>(i);
    return -1;
}
std::ptrdiff_t IndexOfLine(const RecordingCanvas& c) {
    const auto& ops = c.ops();
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (ops[i].kind == Kind::Line) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

TEST(OverlayDrawing, PointsLieOnTheStationsWithTheSameCoordinatesAtEveryRotation) {
    for (const double obrat : {0.0, 90.0, 33.0, 270.0}) {
        Scene s;
        s.view.obrat = obrat;
        s.view.dx = 3;
        s.view.dy = -2;
        // Both ends of the shot, and a label at the to-station.
        Fill(s.table(), {{"a", "100", "200", "50", "", "od"}, {"b", "110", "200", "50", "", "do"}});
        s.Rebuild();
        RecordingCanvas c;
        DrawPlanView(s.ws, s.view, s.scene, c);
        const PlanProjection p(s.view, s.view.width / 2, s.view.height / 2);
        const auto dots = Dots(c);
        ASSERT_EQ(dots.size(), 2u) << obrat;
        for (int k = 0; k < 2; ++k) {
            const CanvasPoint want = p.ToTwips(100 + 10 * k - s.scene.centrex, s.scene.centrez - 200);
            const CanvasPoint got = dots[static_cast<std::size_t>(k)]->points[0];
            // On the window the dot lies on the whole pixel nearest to its position.
            EXPECT_NEAR(got.x, want.x, 7.5) << obrat;
            EXPECT_NEAR(got.y, want.y, 7.5) << obrat;
            EXPECT_EQ(std::fmod(got.x, 15), 0);
        }
        // The label's top-left corner lies at its dot.
        const auto label = TextsOf(c, "do");
        ASSERT_EQ(label.size(), 1u);
        EXPECT_EQ(label[0]->points[0], dots[1]->points[0]);
    }
}

TEST(OverlayDrawing, ObratNinetyPutsAPointEastOfTheCentreBelowIt) {
    Scene s;
    s.view.obrat = 90;
    Fill(s.table(), {{"e", "115", "200", "", "", ""}});
    RecordingCanvas c;
    DrawPlanView(s.ws, s.view, s.scene, c);
    const auto dots = Dots(c);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_NEAR(dots[0]->points[0].x, s.view.width / 2, 7.5);
    EXPECT_NEAR(dots[0]->points[0].y, s.view.height / 2 + 10 * s.view.zoom, 7.5);
}

// A row is drawn only where its east and north are numbers: an empty cell, or a text that is no
// number (as a quote a file left in it, "\"463190"), places it nowhere, never at (0, 0).
TEST(OverlayDrawing, RowsWithoutBothCoordinatesAreSkippedAndTextPlacesNoPoint) {
    Scene s;
    Fill(s.table(), {{"no east", "", "200", "", "", "x"},
                     {"no north", "100", "", "", "", "y"},
                     {"text", "abc", "def", "", "", ""},
                     {"east a text", "\"463190", "5\"", "", "", ""},
                     {"north a text", "100", "abc", "", "", ""},
                     {"ok", "100", "200", "", "", ""}});
    s.Rebuild();
    RecordingCanvas c;
    DrawPlanView(s.ws, s.view, s.scene, c);
    ASSERT_EQ(Dots(c).size(), 1u);
    EXPECT_TRUE(c.OfKind(Kind::Text).empty()); // no skipped row's label, no empty label
    const auto scene = BuildOverlayScene(s.table());
    ASSERT_EQ(scene->points.size(), 1u);
    EXPECT_EQ(scene->points[0].east, 100);
    EXPECT_EQ(scene->points[0].north, 200);
}

TEST(OverlayDrawing, SizesAndColoursFollowTheAttributeRangesOfTheTableAsItStands) {
    PointTable t;
    t.diameter = 11;
    t.colour = 0x0080FF; // red 255, green 128, blue 0
    t.sizeVaries = t.colourVaries = true;
    t.sizeAttribute = t.colourAttribute = 0;
    Fill(t, {{"lo", "1", "1", "", "10", ""}, {"mid", "2", "2", "", "15", ""}, {"hi", "3", "3", "", "19", ""},
             {"no coordinates", "", "", "", "", ""}});
    // Stale ranges, as a paste or a sort leaves them: the scene does not read them.
    t.mn1 = t.mn2 = 100;
    t.mx1 = t.mx2 = 101;
    // A sort by the attribute keeps every value; the empty row (reads 0) stays in the range.
    t.SortByColumn(kAttributeA);
    const auto scene = BuildOverlayScene(t);
    ASSERT_EQ(scene->points.size(), 3u);
    // Range 0..20 (the empty cell reads 0, the largest value 19 plus one).
    for (const OverlayScenePoint& p : scene->points) {
        EXPECT_GE(p.size, 1);
        EXPECT_LT(p.size, 11);
        EXPECT_GE(p.r, 0);
        EXPECT_LE(p.r, 255);
    }
    const OverlayScenePoint& hi = scene->points[2];
    EXPECT_DOUBLE_EQ(hi.size, 1 + 19 * 10 / 20.0);
    EXPECT_DOUBLE_EQ(hi.r, 19 * 255 / 20.0);
    EXPECT_DOUBLE_EQ(hi.g, 19 * 128 / 20.0);
    EXPECT_DOUBLE_EQ(hi.b, 0);

    // Without the empty row the smallest value is the range's start: a one-pixel black dot.
    t.SortByColumn(kAttributeA); // sorts back
    t.rows.pop_back();
    const auto tight = BuildOverlayScene(t);
    ASSERT_EQ(tight->points.size(), 3u);
    EXPECT_EQ(tight->points[0].size, 1);
    EXPECT_EQ(tight->points[0].r + tight->points[0].g + tight->points[0].b, 0);

    // A paste of values far beyond the old range: sizes and channels stay within their bounds.
    OverlayBlock at{1, 5, 1, 5};
    t.Paste(at, "1e300");
    const auto pasted = BuildOverlayScene(t);
    for (const OverlayScenePoint& p : pasted->points) {
        EXPECT_TRUE(p.size >= 1 && p.size <= 11) << p.size;
        EXPECT_TRUE(p.r >= 0 && p.r <= 255 && p.g >= 0 && p.g <= 128) << p.r << " " << p.g;
    }
}

TEST(OverlayDrawing, AFarPointIsLeftOutAndTheSurveyIsStillDrawn) {
    Scene s;
    s.view.checks.tekst = true;
    Fill(s.table(), {{"far", "1e15", "-1e15", "", "", "daleč"},
                     {"degrees", "14.5", "46.05", "", "", "stopinje"},
                     {"near", "105", "200", "", "", "blizu"}});
    s.Rebuild();
    RecordingCanvas c;
    DrawPlanView(s.ws, s.view, s.scene, c);
    EXPECT_EQ(Dots(c).size(), 1u);
    EXPECT_TRUE(TextsOf(c, "daleč").empty());
    EXPECT_EQ(TextsOf(c, "blizu").size(), 1u);
    // The survey's leg and its station labels follow the overlay.
    EXPECT_EQ(c.OfKind(Kind::Line).size(), 1u);
    EXPECT_GT(IndexOfLine(c), IndexOfText(c, "blizu"));

    // The same on a printed page: the far points are outside the drawing area, the near one inside.
    s.view.checks.podrocje = true;
    s.view.scale = 100;
    RecordingCanvas window, page;
    DrawPlanView(s.ws, s.view, s.scene, window, &page);
    EXPECT_TRUE(TextsOf(page, "daleč").empty());
    EXPECT_EQ(TextsOf(page, "blizu").size(), 1u);
}

TEST(OverlayDrawing, FastMovingDrawsOnePixelDotsInTheBaseColourWithoutLabels) {
    Scene s;
    s.table().colour = 0x00FF00;
    s.table().diameter = 9;
    Fill(s.table(), {{"a", "100", "200", "", "", "a"}, {"b", "110", "200", "", "", "b"}});
    s.Rebuild();
    s.view.checks.hitro = true;
    s.view.moving = 1;
    RecordingCanvas c;
    DrawPlanView(s.ws, s.view, s.scene, c);
    const auto dots = Dots(c);
    ASSERT_EQ(dots.size(), 2u);
    for (const CanvasOp* d : dots) {
        EXPECT_EQ(d->pen.width, 1);
        EXPECT_EQ(d->pen.colour, (Rgb{0, 255, 0}));
    }
    EXPECT_TRUE(TextsOf(c, "a").empty());
    s.view.moving = 0;
    RecordingCanvas full;
    DrawPlanView(s.ws, s.view, s.scene, full);
    EXPECT_EQ(Dots(full)[0]->pen.width, 9);
    EXPECT_EQ(TextsOf(full, "a").size(), 1u);
}

TEST(OverlayDrawing, UncheckedOrUnloadedOverlayDrawsNothing) {
    Scene s;
    Fill(s.table(), {{"a", "100", "200", "", "", "a"}});
    s.Rebuild();
    s.view.checks.proso = false;
    RecordingCanvas c;
    DrawPlanView(s.ws, s.view, s.scene, c);
    EXPECT_TRUE(Dots(c).empty());
    s.view.checks.proso = true;
    s.ws.overlayOpen = false;
    RecordingCanvas d;
    DrawPlanView(s.ws, s.view, s.scene, d);
    EXPECT_TRUE(Dots(d).empty());
}

TEST(OverlayDrawing, WithoutADrawnShotThePlanAndProfileFitTheOverlay) {
    for (const bool profile : {false, true}) {
        Workspace ws;
        ws.overlayOpen = true;
        PointTable& t = ws.layers.overlay;
        Fill(t, {{"a", "5400000", "5050000", "300", "", "a"},
                 {"b", "5400400", "5050100", "340", "", "b"},
                 {"row without a point", "", "", "", "", ""}});
        t.ComputeOverlayExtents();
        PlanViewState view = View();
        PlanScene scene;
        const bool redraw = profile ? ActivateProfile(ws, view, 0, scene) : ActivatePlan(ws, view, scene);
        EXPECT_TRUE(redraw);
        EXPECT_EQ(scene.centrex, 5400200);
        EXPECT_EQ(scene.centrez, 5050050);
        EXPECT_EQ(scene.centrey, 320);
        EXPECT_EQ(view.dx, 0);
        EXPECT_EQ(view.dy, 0);
        EXPECT_EQ(view.lastcode, "xxx");
        // Both points lie on the window, across its middle.
        view.checks.proso = true;
        RecordingCanvas c;
        if (profile)
            DrawProfileView(ws, view, 0, scene, c);
        else
            DrawPlanView(ws, view, scene, c);
        const auto dots = Dots(c);
        ASSERT_EQ(dots.size(), 2u) << profile;
        EXPECT_LT(dots[0]->points[0].x, view.width / 2);
        EXPECT_GT(dots[1]->points[0].x, view.width / 2);
        EXPECT_GT(dots[0]->points[0].x, 0);
        EXPECT_LT(dots[1]->points[0].x, view.width);

        // Without an overlay point (or with a survey) nothing is fitted to the overlay.
        Workspace empty;
        empty.overlayOpen = true;
        PlanViewState v2 = View();
        PlanScene s2;
        profile ? ActivateProfile(empty, v2, 0, s2) : ActivatePlan(empty, v2, s2);
        EXPECT_NE(v2.lastcode, "xxx");
    }
}

// ---- the profile ----------------------------------------------------------------------------

TEST(OverlayProfile, PointsLieOnTheStationsAtAnyTiltAndHeightsMoveThem) {
    for (const double tilt : {0.0, 30.0, -45.0, 90.0}) {
        Scene s;
        s.view.obrat = 20;
        s.view.checks.tekst = true;
        Fill(s.table(), {{"to", "110", "200", "50", "", "P"}, {"up", "100", "200", "60", "", "Q"}});
        s.Rebuild();
        RecordingCanvas c;
        DrawProfileView(s.ws, s.view, tilt, s.scene, c);
        // The overlay label "P" sits where the station label "2" sits: the same spot.
        const auto p = TextsOf(c, "P"), st = TextsOf(c, "2");
        ASSERT_EQ(p.size(), 1u) << tilt;
        ASSERT_EQ(st.size(), 1u) << tilt;
        EXPECT_NEAR(p[0]->points[0].x, st[0]->points[0].x, 15) << tilt;
        EXPECT_NEAR(p[0]->points[0].y, st[0]->points[0].y, 15) << tilt;
        // A point 10 units above the from-station lies 10 x zoom x cos(tilt) twips higher on screen.
        const auto q = TextsOf(c, "Q"), from = TextsOf(c, "1");
        ASSERT_EQ(q.size(), 1u);
        ASSERT_EQ(from.size(), 1u);
        const double up = 10 * s.view.zoom * std::cos(tilt * 3.14159265358979 / 180);
        EXPECT_NEAR(from[0]->points[0].y - q[0]->points[0].y, up, 15) << tilt;
    }
}

TEST(OverlayProfile, TheOverlayIsDrawnOnceUnderTheSurveyOrOverItByTheTiltsSign) {
    struct Case {
        double tilt;
        bool hitro;
        bool over;
    };
    const Case cases[] = {{30, false, false}, {0, true, false}, {-30, false, true}, {-30, true, true}};
    for (const Case& k : cases) {
        Scene s;
        s.view.checks.hitro = k.hitro;
        s.view.checks.podrocje = true;
        s.view.scale = 100;
        Fill(s.table(), {{"a", "105", "200", "50", "", "Ovl"}});
        s.Rebuild();
        RecordingCanvas c, page;
        DrawProfileView(s.ws, s.view, k.tilt, s.scene, c, &page);
        for (const RecordingCanvas* r : {&c, &page}) {
            ASSERT_EQ(TextsOf(*r, "Ovl").size(), 1u) << k.tilt << " " << k.hitro;
            const bool after = IndexOfText(*r, "Ovl") > IndexOfLine(*r);
            EXPECT_EQ(after, k.over) << k.tilt << " " << k.hitro;
        }
    }
}

// ---- PDF and SVG forms ------------------------------------------------------------------------

// A page mapping with 0.1 paper millimetre per twip and the page's corner at the window's origin:
// a point at east e, north n (centre 0, zoom 1) lies e / 10 mm from the left and -n / 10 from the top.
struct PageCase {
    OverlayPlacement at;
    PageFrame frame;
    PlanProjection proj;
    OverlayPageArea area;
    PageCase() {
        frame.zoom = 1;
        frame.scale = 10000;
        at.mmPerTwip = PaperMmPerTwip(frame.zoom, frame.scale, 1);
        proj.zoom = 1;
        area.right = 210;
        area.bottom = 297;
    }
    std::string Write(const OverlayScene& scene, CanvasDevice kind, double labelSize = 8) {
        files::StringSink sink;
        {
            NullCanvas window;
            const OverlayLabelStyle label{labelSize, {0, 0, 0}};
            if (kind == CanvasDevice::Pdf) {
                PdfCanvas pdf(sink, PageMapping(frame, PageUnit::PdfPoints), area.pdfPageHeight, {});
                DrawOverlay(scene, proj, at, label, window, &pdf, area);
            } else {
                SvgCanvas svg(sink, PageMapping(frame, PageUnit::PaperMm));
                DrawOverlay(scene, proj, at, label, window, &svg, area);
            }
        }
        return sink.bytes();
    }
};

OverlayScene OnePoint(double xmm, double ymm, const std::string& label, double size = 3, Rgb colour = {0, 0, 255}) {
    OverlayScene s;
    OverlayScenePoint p;
    p.east = xmm * 10;
    p.north = -ymm * 10;
    p.size = size;
    p.r = colour.r;
    p.g = colour.g;
    p.b = colour.b;
    p.label = label;
    s.points.push_back(p);
    return s;
}

TEST(OverlayPage, APointIsWrittenInThePdfAndSvgFormsOfTheDrawing) {
    PageCase pc;
    const OverlayScene s = OnePoint(100.5, 150.25, "Vhod Č (1)");
    const std::string pdf = pc.Write(s, CanvasDevice::Pdf);
    EXPECT_EQ(pdf,
              "0.000 0.000 0.000 RG\r\n0.000 w\r\n[ ] 0 d\r\n1. 0. 0. rg\r\n0.00 0.00 1.00 rg\r\n"
              "284.817 417.6315 m\r\n"
              "285.537 417.6315 286.257 416.9115 286.257 416.1915 c\r\n"
              "286.257 415.4715 285.537 414.7515 284.817 414.7515 c\r\n"
              "284.097 414.7515 283.377 415.4715 283.377 416.1915 c\r\n"
              "283.377 416.9115 284.097 417.6315 284.817 417.6315 c\r\n"
              "h\r\nf*\r\nBT\r\n1.000 0.000 0.000 1.000 284.817 416.1915 Tm\r\n/F1 8 Tf\r\n0.00 0.00 0.00 rg\r\n"
              "(Vhod \xC8 \\(1\\))Tj\r\nET\r\n");
    EXPECT_EQ(pc.Write(s, CanvasDevice::Svg),
              "<circle fill='rgb(0,0,255)' r='.6' cx='100.5' cy='150.25'/>\r\n"
              "<text font-size='5.28' fill='rgb(0,0,0)' x='101.5' y='150.25'>Vhod C (1)</text>\r\n");

    // A colour halfway along its range: two decimals in the PDF, the whole part in the SVG; no label.
    const OverlayScene half = OnePoint(100.5, 150.25, "", 5, {0, 0, 0});
    OverlayScene h = half;
    h.points[0].b = 127.5;
    const std::string hp = pc.Write(h, CanvasDevice::Pdf);
    EXPECT_NE(hp.find("0.00 0.00 0.50 rg\r\n"), std::string::npos);
    EXPECT_EQ(hp.find("BT"), std::string::npos);
    EXPECT_EQ(pc.Write(h, CanvasDevice::Svg), "<circle fill='rgb(0,0,127)' r='1' cx='100.5' cy='150.25'/>\r\n");
}

TEST(OverlayPage, OnlyPointsStrictlyInsideTheDrawingAreaAreWritten) {
    PageCase pc;
    pc.area.top = 10;
    pc.area.bottom = 247;
    struct Case {
        double ymm;
        bool svg, pdf;
    };
    // In the PDF the area is compared in points from the lower edge of an 842-point page.
    const Case cases[] = {{20, true, true}, {260, false, false}, {5, false, false}, {10, false, false},
                          {247, false, true}, {246.9, true, true}};
    for (const Case& c : cases) {
        const OverlayScene s = OnePoint(100, c.ymm, "x");
        EXPECT_EQ(!pc.Write(s, CanvasDevice::Svg).empty(), c.svg) << c.ymm;
        EXPECT_EQ(!pc.Write(s, CanvasDevice::Pdf).empty(), c.pdf) << c.ymm;
    }
    // Exactly on the left edge: left out.
    pc.area.left = 20;
    EXPECT_TRUE(pc.Write(OnePoint(20, 100, "x"), CanvasDevice::Svg).empty());
    EXPECT_FALSE(pc.Write(OnePoint(20.5, 100, "x"), CanvasDevice::Svg).empty());
}

TEST(OverlayPage, LabelsAreWrittenAsEachFormatWantsThem) {
    PageCase pc;
    const std::string pdf = pc.Write(OnePoint(50, 50, "a\\b(c Žaba's"), CanvasDevice::Pdf);
    EXPECT_NE(pdf.find("(a\\\\b\\(c \x8E" "aba's)Tj"), std::string::npos) << pdf;
    const std::string svg = pc.Write(OnePoint(50, 50, "a\\b(c Žaba's <&>"), CanvasDevice::Svg, 10);
    EXPECT_NE(svg.find("font-size='6.6'"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">a\\b(c Zaba's &lt;&amp;&gt;</text>"), std::string::npos) << svg;
    // A blank is a label.
    EXPECT_NE(pc.Write(OnePoint(50, 50, " "), CanvasDevice::Svg).find("<text"), std::string::npos);
}

// ---- whole exported pages through the outside readers ------------------------------------------

struct Exported {
    Scene s;
    Exported() {
        const PdfTemplate t = BuildPdfTemplate();
        s.ws.pdf1 = t.pdf1;
        s.ws.pdf2 = t.pdf2;
        s.view.checks.podrocje = true;
        s.view.scale = 200;
        s.table().labelParts = {true, true, false, false, false};
        Fill(s.table(), {{"Vhod Č", "100", "200", "50", "3", ""},
                         {"Brezno & <jama>", "108", "203", "45", "7", ""},
                         {"far", "1e12", "1e12", "", "", ""}});
        s.table().sizeVaries = s.table().colourVaries = true;
        s.table().sizeAttribute = s.table().colourAttribute = 0;
        s.table().RebuildLabels();
        s.Rebuild();
    }
};

std::size_t Count(const std::string& b, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t p = b.find(what); p != std::string::npos; p = b.find(what, p + 1)) ++n;
    return n;
}

// The PDF passes the readers and gives its labels back, Č included.
void ExpectPdfWithLabels(const std::string& bytes, const std::string& name) {
    const auto path = testing::TempPath(name);
    testing::WriteFile(path, bytes);
    testing::ExpectPdfReadersAgree(path, "MediaBox: 0.00 0.00 595.00 842.00");
    const auto txt = testing::RunCapture({"pdftotext", "-enc", "UTF-8", path.string(), "-"});
    EXPECT_EQ(txt.status, 0);
    EXPECT_NE(txt.out.find("1 - Vhod Č"), std::string::npos) << txt.out;
    EXPECT_NE(txt.out.find("Brezno & <jama>"), std::string::npos) << txt.out;
}

// The SVG is well formed and holds the two overlay points on the page, plain-lettered and escaped.
void ExpectSvgWithLabels(const std::string& bytes, const std::string& name) {
    const auto path = testing::TempPath(name);
    testing::WriteFile(path, bytes);
    testing::ExpectSvgWellFormed(path);
    EXPECT_EQ(Count(bytes, ">1 - Vhod C</text>"), 1u);
    EXPECT_EQ(Count(bytes, ">2 - Brezno &amp; &lt;jama&gt;</text>"), 1u);
    EXPECT_EQ(Count(bytes, "<circle fill="), 2u); // the far point is not on the page
}

TEST(OverlayPage, PlanPdfAndSvgWithOverlayPointsPassTheReaders) {
    Exported e;
    ExpectPdfWithLabels(testing::WrittenPage([&](files::ByteSink& out) {
                            return WritePlanPdf(e.s.ws, e.s.view, e.s.scene, out);
                        }),
                        "overlay_plan.pdf");
    const std::string svg = testing::WrittenPage(
        [&](files::ByteSink& out) { return WritePlanSvg(e.s.ws, e.s.view, e.s.scene, out); });
    ExpectSvgWithLabels(svg, "overlay_plan.svg");
    // Under the survey: the overlay's circles come before the leg.
    EXPECT_LT(svg.find("<circle fill="), svg.find("<line"));
}

TEST(OverlayPage, ProfilePdfAndSvgCarryTheOverlayOnceAndPassTheReaders) {
    for (const double tilt : {20.0, -20.0}) {
        Exported e;
        e.s.view.checks.hitro = true; // with a negative tilt the overlay is still written once
        const std::string pdf = testing::WrittenPage(
            [&](files::ByteSink& out) { return WriteProfilePdf(e.s.ws, e.s.view, tilt, e.s.scene, out); });
        const std::string svg = testing::WrittenPage(
            [&](files::ByteSink& out) { return WriteProfileSvg(e.s.ws, e.s.view, tilt, e.s.scene, out); });
        EXPECT_EQ(Count(pdf, "(1 - Vhod \xC8)Tj"), 1u) << tilt;
        ExpectPdfWithLabels(pdf, "overlay_profile.pdf");
        ExpectSvgWithLabels(svg, "overlay_profile.svg");
        // Under the survey's first leg at a tilt of 0 or more, over its last one below level.
        const std::size_t circle = svg.find("<circle fill="), leg = svg.rfind("<line");
        ASSERT_NE(leg, std::string::npos);
        EXPECT_EQ(circle > leg, tilt < 0) << tilt;
    }
}

// The profile's printer places every overlay point on the sheet, also one in the page's margin
// outside the drawing area; the plan's printer and both views' PDF and SVG leave such a point out.
TEST(OverlayPage, OnlyTheProfilesPrinterDrawsPointsInTheMargins) {
    struct {
        Scene s;
    } e;
    const PdfTemplate t = BuildPdfTemplate();
    e.s.ws.pdf1 = t.pdf1;
    e.s.ws.pdf2 = t.pdf2;
    PageSetup& setup = e.s.ws.pageSetup;
    setup.left = 20, setup.top = 20, setup.right = 190, setup.bottom = 277;
    e.s.view.checks.podrocje = true;
    e.s.view.scale = 100; // ten millimetres a unit: the margin point lies 15 mm from the left edge
    // In the middle, in the left margin, and off the sheet (45 mm left of its edge).
    Fill(e.s.table(), {{"sredina", "105", "200", "50", "", "S"},
                       {"rob", "96", "200", "50", "", "R"},
                       {"zunaj", "80", "200", "50", "", "Z"}});
    e.s.Rebuild();
    for (const bool profile : {false, true}) {
        RecordingCanvas window, page;
        if (profile)
            DrawProfileView(e.s.ws, e.s.view, 0, e.s.scene, window, &page);
        else
            DrawPlanView(e.s.ws, e.s.view, e.s.scene, window, &page);
        EXPECT_EQ(TextsOf(page, "S").size(), 1u) << profile;
        EXPECT_EQ(TextsOf(page, "R").size(), profile ? 1u : 0u) << profile;
        EXPECT_TRUE(TextsOf(page, "Z").empty()) << profile;
        // Both lie on the window.
        EXPECT_EQ(TextsOf(window, "R").size(), 1u) << profile;
        const std::string pdf = testing::WrittenPage([&](files::ByteSink& out) {
            return profile ? WriteProfilePdf(e.s.ws, e.s.view, 0, e.s.scene, out)
                           : WritePlanPdf(e.s.ws, e.s.view, e.s.scene, out);
        });
        const std::string svg = testing::WrittenPage([&](files::ByteSink& out) {
            return profile ? WriteProfileSvg(e.s.ws, e.s.view, 0, e.s.scene, out)
                           : WritePlanSvg(e.s.ws, e.s.view, e.s.scene, out);
        });
        EXPECT_EQ(Count(pdf, "(S)Tj"), 1u) << profile;
        EXPECT_EQ(Count(pdf, "(R)Tj"), 0u) << profile;
        EXPECT_EQ(Count(svg, ">S</text>"), 1u) << profile;
        EXPECT_EQ(Count(svg, ">R</text>"), 0u) << profile;
    }
}

} // namespace
} // namespace vl::layers
