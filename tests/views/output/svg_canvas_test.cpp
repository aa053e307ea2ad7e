// The view SVG's elements and furniture: each element kind's line, the walls group, the worked
// example of the page mapping, and the title, ruler and compass at their millimetres.
#include <gtest/gtest.h>

#include <limits>

#include "core/files/output_sink.h"
#include "views/output/svg_canvas.h"
#include "views/output/svg_furniture.h"

namespace vl {
namespace {

// The worked example's page: window 12000 x 9000 twips, zoom 100, 1:500, A4 upright; stroke
// widths half a millimetre per pixel of leg width given in 600-dpi printer pixels.
DeviceTransform ExamplePage() {
    PageFrame f;
    f.halfw = 6000;
    f.halfh = 4500;
    // Half the page in window twips at this zoom: at 0.02 mm a twip, 5250 and 7425 make 105 and
    // 148.5 mm, the centre of the 210 x 297 sheet.
    f.pagehalfw = 5250;
    f.pagehalfh = 7425;
    f.zoom = 100;
    f.scale = 500;
    f.unitfactor = 1;
    // The window's centre lands on the page's centre, so (6000, 4500) becomes (105, 148.5). 100
    // twips at zoom 100 are one metre, which is 2 mm at 1:500; the tests' x of 6100 therefore
    // comes out as 107.
    DeviceTransform t = PageMapping(f, PageUnit::PaperMm);
    // Set after the mapping, on the finished transform, and applied to pen widths only;
    // coordinates don't depend on it.
    t.penScale = 15 / 4.8;
    return t;
}

// Passage polygons share one group that carries their style, and the group is closed once another
// element begins. The other elements carry their style on each line.
TEST(SvgCanvasForms, WorkedExampleLegDotLabelAndWalls) {
    files::StringSink sink;
    {
        // The canvas lives in its own block and is gone before the bytes are compared; there is no
        // Flush call here.
        SvgCanvas c(sink, ExamplePage());
        c.BeginElement(CanvasElement::Passage);
        c.SetPen({{0, 0, 255}, 1});
        c.SetFill({});
        // The odd corners show the rounding of wall points: 6100.4 maps to 107.008 and is written
        // as 107, 4599.5 maps to 150.49 and is written as 150.5.
        const CanvasPoint corners[] = {{6000, 4500}, {6100, 4500}, {6100.4, 4600}, {6000, 4599.5}};
        c.Polygon(corners);
        // 775 lies 5225 twips left of the centre, 104.5 mm, which leaves 0.5 mm; it is written
        // without the leading zero.
        const CanvasPoint second[] = {{775, 4500}, {6000, 4500}, {6000, 4600}};
        c.Polygon(second);
        c.BeginElement(CanvasElement::Leg);
        // 2.4 / 15 is 0.16, and times the pen scale of 3.125 gives the expected width of .5. The
        // walls' pen of 1 is not scaled this way: their group has a fixed 0.3.
        c.SetPen({{255, 0, 0}, 1 * 2.4 / 15});
        c.Line({6000, 4500}, {6100, 4600});
        c.BeginElement(CanvasElement::FromStation);
        c.SetFill({true, {0, 255, 0}});
        // The radius is given in twips, so dividing by 0.02 cancels the mapping and leaves 2/3 mm,
        // written to 15 significant digits.
        c.Ellipse({6000, 4500}, 2.0 / 3 / 0.02, 2.0 / 3 / 0.02); // point size 2
        Font f;
        f.size = 8;
        c.SetFont(f);
        // The caron is dropped and the markup characters are escaped, in that one label.
        c.Text({6000, 4500}, "Č1 <&>");
    }
    EXPECT_EQ(sink.bytes(),
              "<g style='stroke:rgb(0,0,255); stroke-width:0.3; fill:none;'>\r\n"
              "<polygon points='105,148.5 107,148.5 107,150.5 105,150.5'/>\r\n"
              "<polygon points='.5,148.5 105,148.5 105,150.5'/>\r\n"
              "</g>\r\n"
              "<line stroke='rgb(255,0,0)' stroke-width='.5' fill='none' x1='105' y1='148.5' x2='107' y2='150.5'/>\r\n"
              "<circle r='.666666666666667' fill='rgb(0,255,0)' cx='105' cy='148.5'/>\r\n"
              "<text font-size='8' fill='rgb(0,0,0)' x='105' y='148.5'>C1 &lt;&amp;&gt;</text>\r\n");
}

TEST(SvgCanvasForms, FilledWallsHallAndAnElementLeftOut) {
    files::StringSink sink;
    bool complete = true;
    {
        SvgCanvas c(sink, ExamplePage());
        c.BeginElement(CanvasElement::Passage);
        c.SetPen({{128, 128, 128}, 1});
        c.SetFill({true, {10, 20, 30}});
        const CanvasPoint tri[] = {{6000, 4500}, {6100, 4500}, {6100, 4600}};
        c.Polygon(tri);
        c.BeginElement(CanvasElement::Hall);
        // Not solid, but with the third member set: the hall still gets its colour as the fill,
        // has no stroke although the grey pen is still selected, and stands outside the walls'
        // group.
        c.SetFill({false, {1, 2, 3}, true});
        c.Polygon(tri);
        c.BeginElement(CanvasElement::Leg);
        // A line with an end that is not a number is left out whole, and the canvas remembers it.
        c.Line({6000, 4500}, {std::numeric_limits<double>::quiet_NaN(), 0});
        c.Flush();
        // Read inside the block, while the canvas still exists.
        complete = c.complete();
    }
    EXPECT_FALSE(complete);
    EXPECT_EQ(sink.bytes(), "<g style='stroke:rgb(128,128,128); stroke-width:0.3; fill:rgb(10,20,30);'>\r\n"
                            "<polygon points='105,148.5 107,148.5 107,150.5'/>\r\n</g>\r\n"
                            "<polygon fill='rgb(1,2,3)' points='105,148.5 107,148.5 107,150.5'/>\r\n");
}

TEST(SvgCanvasForms, SurfaceGridAndGroundInTheirFixedForms) {
    // Mesh lines at 0.2 without a fill, ending in "' />"; faces one filled and stroked polygon at
    // 0.1 with their points as given; the ground line and its mark at 0.5. The widths are the
    // forms' own, whatever the pen says.
    files::StringSink sink;
    {
        SvgCanvas c(sink, ExamplePage());
        c.BeginElement(CanvasElement::GridMesh);
        c.SetPen({{10, 10, 10}, 3});
        c.Line({6000, 4500}, {6100, 4600});
        c.BeginElement(CanvasElement::GridMesh);
        c.SetPen({{204, 102, 51}, 3});
        c.Line({6100, 4600}, {6000, 4500});
        c.BeginElement(CanvasElement::GridFace);
        c.SetPen({{100, 100, 100}, 3});
        c.SetFill({true, {204, 102, 51}});
        const CanvasPoint cell[] = {{6000, 4500}, {6100, 4500}, {6100, 4600}, {6000, 4600}};
        c.Polygon(cell);
        c.BeginElement(CanvasElement::GroundFace);
        c.SetPen({{204, 102, 51}, 3});
        // The last point repeats the first and is kept in the output, so five points are expected.
        const CanvasPoint ground[] = {{6000, 4500}, {6100, 4550}, {6100, 4600}, {6000, 4600}, {6000, 4500}};
        c.Polygon(ground);
        c.BeginElement(CanvasElement::GroundLine);
        c.SetPen({{255, 255, 0}, 3});
        c.Line({6000, 4500}, {6100, 4550});
    }
    EXPECT_EQ(sink.bytes(),
              "<line stroke='rgb(10,10,10)' stroke-width='0.2' x1='105' y1='148.5' x2='107' y2='150.5' />\r\n"
              "<line stroke='rgb(204,102,51)' stroke-width='0.2' x1='107' y1='150.5' x2='105' y2='148.5' />\r\n"
              "<polygon fill='rgb(204,102,51)' stroke='rgb(100,100,100)' stroke-width='0.1' "
              "points='105,148.5 107,148.5 107,150.5 105,150.5'/>\r\n"
              "<polygon fill='rgb(204,102,51)' stroke='rgb(204,102,51)' stroke-width='0.1' "
              "points='105,148.5 107,149.5 107,150.5 105,150.5 105,148.5'/>\r\n"
              "<line stroke='rgb(255,255,0)' stroke-width='0.5' fill='none' x1='105' y1='148.5' x2='107' "
              "y2='149.5'/>\r\n");
}

TEST(SvgFurniture, HeadTitleRulerAndCompass) {
    std::string head;
    // The first pair, in millimetres, becomes the viewBox and the second pair the width and
    // height, here 1.25 times as large.
    AppendSvgHead(head, 420, 297, 525, 371.25);
    EXPECT_EQ(head, "<?xml version='1.0'?>\r\n<svg xmlns='http://www.w3.org/2000/svg' "
                    "xmlns:xlink='http://www.w3.org/1999/xlink' width='525' height='371.25' viewBox='0 0 420 297'>\r\n");

    double offset = 0;
    std::string t;
    // Apostrophes are removed and the caron is dropped, while double quotes stay.
    AppendSvgTitle(t, offset, "Jama 'pri mlinu' Škocjanka \"x\"", 8.25, {0, 0, 0});
    EXPECT_EQ(t, "<text x='10' y='10' font-size='8.25' fill='rgb(0,0,0)'>Jama pri mlinu Skocjanka \"x\"</text>\r\n");
    EXPECT_EQ(offset, 10);
    double big = 0;
    std::string t14;
    // The baseline follows the letter size once that exceeds 10: size 8.25 sits at 10, size 14 at
    // 14. The offset is handed back with the same value.
    AppendSvgTitle(t14, big, "T", 14, {0, 0, 0});
    EXPECT_NE(t14.find("y='14'"), std::string::npos);
    EXPECT_EQ(big, 14);

    double o = 0;
    std::string r1;
    // 10 m at 1:500 are 20 mm, so the ruler runs from x 10 to 30. Five parts of 4 mm put the short
    // ticks at 14, 18, 22 and 26, with longer ones at both ends; the label starts 2 mm past the
    // end.
    ASSERT_TRUE(AppendSvgRuler(r1, o, 1, 5, 10, 500, 1, "m", 8.25, {0, 0, 0}));
    EXPECT_EQ(r1, "<g style='stroke:rgb(0,0,0); stroke-width:0.3;'>\r\n"
                  "<line x1='14' y1='10' x2='14' y2='11'/>\r\n<line x1='18' y1='10' x2='18' y2='11'/>\r\n"
                  "<line x1='22' y1='10' x2='22' y2='11'/>\r\n<line x1='26' y1='10' x2='26' y2='11'/>\r\n"
                  "<line x1='10' y1='10' x2='10' y2='13'/>\r\n<line x1='30' y1='10' x2='30' y2='13'/>\r\n</g>\r\n"
                  "<line stroke='rgb(0,0,0)' stroke-width='1' x1='10' y1='11.5' x2='30' y2='11.5'/>\r\n"
                  "<text x='32' y='13' font-size='8.25' fill='rgb(0,0,0)'>10 m</text>\r\n");
    EXPECT_EQ(o, 10);
    std::string r2;
    // Back to zero, as the ruler above left 10 in it and the boxes are expected at the same height
    // as from the top.
    o = 0;
    // The second kind draws the parts as boxes, alternately filled and empty: the first and fifth
    // are filled, the second is empty.
    ASSERT_TRUE(AppendSvgRuler(r2, o, 2, 5, 10, 500, 1, "m", 8, {0, 0, 0}));
    for (const char* rect : {"<rect fill='rgb(0,0,0)' x='10' y='11' width='4' height='2'/>",
                             "<rect fill='none' x='14' y='11' width='4' height='2'/>",
                             "<rect fill='rgb(0,0,0)' x='26' y='11' width='4' height='2'/>"})
        EXPECT_NE(r2.find(rect), std::string::npos) << rect;
    std::string r0;
    // No parts means no boxes, but the call still succeeds.
    ASSERT_TRUE(AppendSvgRuler(r0, o, 2, 0, 10, 500, 1, "m", 8, {0, 0, 0}));
    EXPECT_EQ(r0.find("<rect"), std::string::npos);
    std::string bad;
    // A scale of zero is refused, and nothing may have been appended by then.
    EXPECT_FALSE(AppendSvgRuler(bad, o, 1, 5, 10, 0, 1, "m", 8, {0, 0, 0}));
    EXPECT_TRUE(bad.empty());

    std::string c1;
    AppendSvgCompass(c1, 0, 1, 0, {0, 0, 0});
    EXPECT_EQ(c1, "<circle r='10' stroke='rgb(0,0,0)' stroke-width='0.5' fill='none' cx='20' cy='20'/>\r\n"
                  "<line stroke='rgb(0,0,0)' stroke-width='0.5' x1='20' y1='20' x2='20' y2='10' />\r\n"
                  "<circle r='1' fill='rgb(0,0,0)' stroke='rgb(0,0,0)' stroke-width='0.3' cx='20' cy='10'/>\r\n");
    std::string c90;
    // Angles turn clockwise from the top: at 90 the needle's tip moves from (20, 10) to (30, 20).
    AppendSvgCompass(c90, 0, 1, 90, {0, 0, 0});
    EXPECT_NE(c90.find("x2='30' y2='20'"), std::string::npos) << c90;
    std::string c3;
    AppendSvgCompass(c3, 0, 3, 0, {0, 0, 0});
    // The arrow's two halves share the tail and the tip. Their outer corners lie on the circle of
    // radius 10, 30 degrees either side of straight down: 20 ± 5 across and 20 + 8.66 down. The
    // left half must be unfilled.
    EXPECT_NE(c3.find("points='20,26 20,10 25,28.6602540378444' />"), std::string::npos) << c3;
    EXPECT_NE(c3.find("fill='none' points='20,26 20,10 15,28.6602540378444' />"), std::string::npos) << c3;
}

} // namespace
} // namespace vl
