// Interactive SVG: the document values of the worked example, the elements and their ids, colours,
// the refusal of an object without shots, xmllint, compression, and the script run in a browser.

#include "exchange/svg3d_export.h"

#include <gtest/gtest.h>

#include "core/files/output_sink.h"
#include "exchange/cad/export_fixture.h"
#include "exchange/svg3d_script.h"

namespace vl::exchange {
namespace {

using testing::Count;
using testing::ExportFixture;
namespace fs = std::filesystem;

std::string Svg(const SurveyObject& o, const SvgExportOptions& opt = {}, const Svg3dStyle& st = {}) {
    files::StringSink s;
    EXPECT_TRUE(WriteSvg3d(o, opt, st, s));
    return s.bytes();
}

// One shot from (-50, 0, 0) to (50, 0, 0): walls a, b at X ±50, c and d at heights 20 and -20.
SurveyObject Wide() {
    SurveyObject o;
    testing::OneShotObject(o, 50, 0, 0);
    Shot& s = o.shot(1);
    s.endx1 = -50;
    s.wallax1 = s.wallbx1 = s.wallcx1 = s.walldx1 = -50;
    s.wallax2 = s.wallbx2 = s.wallcx2 = s.walldx2 = 50;
    s.wallcy1 = s.wallcy2 = 20;
    s.walldy1 = s.walldy2 = -20;
    return o;
}

TEST(Svg3dExport, WorkedExampleValues) {
    const std::string svg = Svg(Wide());
    EXPECT_NE(
        svg.find("width='360' height='180' viewBox='0 0 120 60'>\r\n<polygon id='0' fill='rgb(255,255,255)' "
                 "points='0,0 120,0 120,60 0,60'/>\r\n"),
        std::string::npos);
    EXPECT_NE(
        svg.find(
            "<polygon id='+' onmousedown='kvxClick(-10)' onmouseup='kvxAkcija=254' stroke='rgb(50,50,50)' "
            "stroke-width='.333' fill='rgb(220,220,180)' points='3.333,5.83275 8.3325,3.333 "
            "8.3325,8.3325'/>"),
        std::string::npos);
    EXPECT_NE(svg.find("points='19.998,3.333 24.9975,5.83275 19.998,8.3325'/>"), std::string::npos);
    EXPECT_NE(svg.find("points='9.16575,3.333 19.16475,3.333 19.16475,8.3325 9.16575,8.3325'/>"),
              std::string::npos);
    EXPECT_NE(
        svg.find("<text id='dir' font-size='3.9996' fill='rgb(50,50,50)' x='10.83225' y='7.3326'>0</text>"),
        std::string::npos);
    EXPECT_NE(
        svg.find("<script type='text/ecmascript'>\r\nvar centerX=60;\r\nvar centerY=30;\r\nvar centerZ=0;\r\n"
                 "var faktor=.333;\r\nvar kvxObrat=0;\r\n"),
        std::string::npos);
    // The leg: x = X + W/2 - cx, y = cy + H/2 - Y, z = Z - cz.
    EXPECT_NE(svg.find("display='' x1='10' y1='30' x2='110' y2='30' z1='0' z2='0'/>"), std::string::npos);
    EXPECT_TRUE(svg.ends_with("kvxLoad();\r\n</script>\r\n</svg>\r\n"));
    // The script stands as plain character data.
    const std::string script = Svg3dScript(120, 60, .333, false);
    EXPECT_EQ(script.find('<'), std::string::npos);
    EXPECT_EQ(script.find('&'), std::string::npos);
}

TEST(Svg3dExport, ElementIdsAndStationChoice) {
    ExportFixture f;
    f.NewObject();
    f.SetShots({{"A", "B", "10", "0", "0"}, {"B", "C", "10", "90", "0"}, {"C", "D", "10", "0", "0"}});
    const SurveyObject& o = f.ws.store.current();
    const std::string all = Svg(o);
    EXPECT_NE(all.find("<text id='end' elements='13'/>"), std::string::npos);
    for (int id = 1; id <= 12; ++id)
        EXPECT_NE(all.find(" id='" + std::to_string(id) + "' "), std::string::npos) << id;
    // A straight survey shows A, B and D (the last shot gives its to-station).
    EXPECT_EQ(Count(all, ">A</text>") + Count(all, ">B</text>") + Count(all, ">D</text>"), 3);
    EXPECT_EQ(Count(all, ">C</text>"), 0);
    // Legs are always written; hidden when not chosen.
    SvgExportOptions opt;
    opt.legs = opt.passages = opt.stations = opt.names = false;
    const std::string legs = Svg(o, opt);
    EXPECT_EQ(Count(legs, "display='none'"), 3);
    EXPECT_NE(legs.find("elements='4'"), std::string::npos);
    // Labels without circles: an empty group keeps each label at its leg's id + 2.
    opt.names = true;
    const std::string labels = Svg(o, opt);
    EXPECT_NE(labels.find("<line id='1' "), std::string::npos);
    EXPECT_NE(labels.find("<g id='2'/>\r\n<text id='3' "), std::string::npos);
    EXPECT_NE(labels.find("elements='10'"), std::string::npos);
}

TEST(Svg3dExport, ColoursByMode) {
    ExportFixture f;
    f.NewObject();
    // Heights 0, -10, -30: depth runs from 0 at the top to 30 at the bottom.
    f.SetShots({{"A", "B", "10", "0", "-90"}, {"B", "C", "20", "0", "-90"}});
    Svg3dStyle st;
    for (std::uint32_t i = 0; i < 31; ++i) st.shotcolors[i] = st.pointcolors[i] = st.labelcolors[i] = i;
    st.shotmode = "globina";
    st.pointmode = "globina";
    const std::string svg = Svg(f.ws.store.current(), SvgExportOptions{}, st);
    EXPECT_NE(svg.find("<line id='2' stroke='rgb(5,0,0)'"), std::string::npos) << svg.substr(0, 1500);
    EXPECT_NE(svg.find("<line id='6' stroke='rgb(20,0,0)'"), std::string::npos);
    EXPECT_NE(svg.find("<circle id='3' r='.2' fill='rgb(0,0,0)'"), std::string::npos) << svg.substr(0, 1500);
    EXPECT_NE(svg.find("<circle id='7' r='.2' fill='rgb(30,0,0)'"), std::string::npos);
    // A flat object cannot be coloured by depth: every colour stays at entry 0.
    SurveyObject flat = Wide();
    flat.shot(1).wallcy1 = flat.shot(1).wallcy2 = flat.shot(1).walldy1 = flat.shot(1).walldy2 = 0;
    st.shotcolors[0] = 0x0000FF;
    EXPECT_NE(Svg(flat, SvgExportOptions{}, st).find("<line id='2' stroke='rgb(255,0,0)'"),
              std::string::npos);
    EXPECT_EQ(ColourText(0xFF8040), "rgb(64,128,255)");
}

TEST(Svg3dExport, LabelsAreEscapedAndPlain) {
    SurveyObject o = Wide();
    o.shot(1).shotto = "Š<&>đ"; // the only shot is the last one: it gives its to-station
    const std::string svg = Svg(o);
    EXPECT_NE(svg.find(">S&lt;&amp;&gt;dj</text>"), std::string::npos);
    EXPECT_EQ(o.shot(1).shotto, "Š<&>đ");
}

TEST(Svg3dExport, ObjectWithoutShotsIsRefused) {
    testing::TempDir dir;
    ExportFixture f;
    SurveyObject& o = f.NewObject();
    testing::OneShotObject(o, 1, 1, 1);
    o.shotstatus = "0";
    files::StringSink s;
    EXPECT_FALSE(WriteSvg3d(o, SvgExportOptions{}, Svg3dStyle{}, s));
    EXPECT_EQ(s.bytes(), "");
    f.ChooseFile((dir.path / "x.svg").string());
    EXPECT_FALSE(ExportSvg3d(f.ws, SvgExportOptions{}, Svg3dStyle{}));
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_NE(f.prompter.shown[0].text.find("nima nobene veljavne vizure"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir.path));
}

// The sample survey written plain and compressed; the plain file checked by xmllint and run in Chromium.
class Svg3dFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        f.OpenSample();
        f.ChooseFile((dir.path / "jama").string());
        ASSERT_TRUE(ExportSvg3d(f.ws, SvgExportOptions{}, Svg3dStyleFrom(f.ws.graphics)));
        plain = dir.path / "jama.svg";
        ASSERT_TRUE(fs::exists(plain));
    }
    testing::TempDir dir;
    ExportFixture f;
    fs::path plain;
};

TEST_F(Svg3dFiles, XmllintAndCompression) {
    int rc = 0;
    const std::string lint = testing::Output({"xmllint", "--noout", plain.string()}, dir.path, &rc);
    EXPECT_EQ(rc, 0) << "xmllint (libxml2-utils) is required: " << lint;
    EXPECT_EQ(lint, "");

    SvgExportOptions opt;
    opt.compress = true;
    f.ChooseFile((dir.path / "jama.svg").string());
    ASSERT_TRUE(ExportSvg3d(f.ws, opt, Svg3dStyleFrom(f.ws.graphics)));
    const fs::path packed = dir.path / "jama.svgz";
    testing::Output({"gzip", "-t", packed.string()}, dir.path, &rc);
    EXPECT_EQ(rc, 0);
    const fs::path unpacked = dir.path / "unpacked.svg";
    testing::Run({"sh", "-c", "gzip -dc \"$0\" > \"$1\"", packed.string(), unpacked.string()},
                 dir.path / "z.log");
    EXPECT_EQ(testing::ReadAll(unpacked), testing::ReadAll(plain));
    EXPECT_FALSE(fs::exists(dir.path / "jama.tmp"));
}

TEST_F(Svg3dFiles, BrowserRunsTheRotationScript) {
    // A copy with a probe that drags 30 pixels to the right and releases, then marks the document.
    std::string doc = testing::ReadAll(plain);
    const std::string tail = "</svg>\r\n";
    ASSERT_TRUE(doc.ends_with(tail));
    doc.resize(doc.size() - tail.size());
    doc += "<script type='text/ecmascript'>\r\n"
           "function kvxProbe(){try{\r\n"
           "var ev=function(t,x){var e=document.createEvent('MouseEvents');"
           "e.initMouseEvent(t,true,true,window,0,x,10,x,10,false,false,false,false,0,null);return e;};\r\n"
           "var root=document.documentElement;\r\n"
           "root.dispatchEvent(ev('mousedown',100));\r\n"
           "root.dispatchEvent(ev('mousemove',130));\r\n"
           "root.dispatchEvent(ev('mouseup',130));\r\n"
           "root.setAttribute('data-probe','done');\r\n"
           "}catch(x){document.documentElement.setAttribute('data-error',''+x);}}\r\n"
           "kvxProbe();\r\n</script>\r\n</svg>\r\n";
    const fs::path probe = dir.path / "probe.svg";
    { std::ofstream(probe, std::ios::binary) << doc; }
    int rc = 0;
    const fs::path dom = dir.path / "dom.txt";
    rc = testing::Run(
        {"sh", "-c",
         "chromium --headless --no-sandbox --disable-gpu --dump-dom \"file://$0\" > \"$1\" 2>/dev/null",
         probe.string(), dom.string()},
        dir.path / "chromium.log");
    ASSERT_EQ(rc, 0) << "chromium is required";
    const std::string out = testing::ReadAll(dom);
    EXPECT_NE(out.find("data-probe=\"done\""), std::string::npos) << out.substr(0, 2000);
    EXPECT_EQ(out.find("data-error=\""), std::string::npos) << out.substr(0, 600);
    // The script gave every element its kind and turned the model by 30 degrees.
    const SurveyObject& o = f.ws.store.current();
    int valid = 0;
    for (char c : o.shotstatus) valid += c != '0';
    EXPECT_EQ(Count(out, "type=\"ln\""), valid);
    EXPECT_EQ(Count(out, "type=\"pn\""), valid);
    EXPECT_EQ(Count(out, "type=\"ci\""), valid);
    EXPECT_EQ(Count(out, "type=\"tx\""), valid);
    const std::size_t dir = out.find("<text id=\"dir\"");
    ASSERT_NE(dir, std::string::npos);
    EXPECT_EQ(out.substr(out.find('>', dir) + 1, 3), "30<");
}

} // namespace
} // namespace vl::exchange
