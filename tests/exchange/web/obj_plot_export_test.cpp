// OBJ model and plot file: the worked examples, the file preamble, and assimp reading the OBJ.

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <charconv>
#include <vector>

#include "core/files/output_sink.h"
#include "exchange/cad/export_fixture.h"
#include "exchange/dxf_export.h"
#include "exchange/obj_export.h"
#include "exchange/plot_export.h"

namespace vl::exchange {
namespace {

using testing::Count;
using testing::ExportFixture;
namespace fs = std::filesystem;

std::string Obj(const SurveyObject& o, const ObjModelOptions& opt = {}) {
    files::StringSink s;
    WriteObj(o, opt, s);
    return s.bytes();
}

std::string Plot(const SurveyObject& o) {
    files::StringSink s;
    WritePlot(o, s);
    return s.bytes();
}

TEST(ObjExport, VerticesPerShotEndAndLinesPerValidShot) {
    ExportFixture f;
    f.NewObject();
    f.SetShots({{"A", "B", "10", "90", "0"}, {"B", "C", "5", "0", "0"}, {"C", "D", "3", "0", "0"}});
    SurveyObject& o = f.ws.store.current();
    o.shotstatus = "202";
    o.shot(3).endx2 = .5, o.shot(3).endy2 = -.25, o.shot(3).endz2 = 0.12345678901234;
    const std::string obj = Obj(o);
    // x east, y up, z = -north; a 0 before every point.
    EXPECT_EQ(obj, "v 0 0 0\r\nv 10 0 0\r\nv 10 0 -5\r\nv 0.5 -0.25 -0.123456789\r\nl 1 2\r\nl 3 4\r\n");
    // No shot: an empty file (no closing NUL byte).
    o.shotstatus = "000";
    EXPECT_EQ(Obj(o), "");
}

TEST(ObjExport, HtmlModelIsScaledTurnedAndOutlined) {
    SurveyObject o;
    testing::OneShotObject(o, 3, -1, 4);
    ObjModelOptions opt{2, true};
    const std::string obj = Obj(o, opt);
    EXPECT_EQ(Count(obj, "v "), 10);
    EXPECT_EQ(Count(obj, "l "), 13);
    EXPECT_NE(obj.find("v 6 -2 -8\r\n"), std::string::npos);
    EXPECT_NE(obj.find("l 1 2\r\nl 3 4\r\nl 5 6\r\nl 7 8\r\nl 9 10\r\nl 3 7\r\nl 7 5\r\nl 5 9\r\nl 9 3\r\n"
                       "l 4 8\r\nl 8 6\r\nl 6 10\r\nl 10 4\r\n"),
              std::string::npos);
}

TEST(ObjExport, AssimpReadsTheSampleWithItsCounts) {
    testing::TempDir dir;
    ExportFixture f;
    f.OpenSample();
    const SurveyObject& o = f.ws.store.current();
    int valid = 0;
    for (char c : o.shotstatus) valid += c != '0';
    const std::pair<std::string, std::string> names[] = {
        {"jama", "jama.obj"}, {"x.OBJ", "x.OBJ"}, {"x.Obj", "x.Obj.obj"}};
    for (const auto& [typed, written] : names) {
        f.ChooseFile((dir.path / typed).string());
        ASSERT_TRUE(ExportObj(f.ws));
        EXPECT_TRUE(fs::exists(dir.path / written)) << typed;
    }
    int rc = 0;
    const std::string info =
        testing::Output({"assimp", "info", (dir.path / "jama.obj").string(), "--raw"}, dir.path, &rc);
    ASSERT_EQ(rc, 0) << "assimp (assimp-utils) is required: " << info;
    EXPECT_NE(info.find("Vertices:           " + std::to_string(2 * valid) + "\n"), std::string::npos)
        << info;
    EXPECT_NE(info.find("Faces:              " + std::to_string(valid) + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Primitive Types:    lines"), std::string::npos);
}

// The numbers of an outside reader's text from `from` on: every run of digits, sign, point and exponent.
std::vector<double> NumbersIn(const std::string& s, std::size_t from, std::size_t to) {
    std::vector<double> v;
    for (std::size_t i = from; i < to && i < s.size();) {
        const char c = s[i];
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            double d = 0;
            const auto r = std::from_chars(s.data() + i, s.data() + std::min(to, s.size()), d);
            if (r.ec == std::errc()) {
                v.push_back(d);
                i = static_cast<std::size_t>(r.ptr - s.data());
                continue;
            }
        }
        ++i;
    }
    return v;
}

// Outside check of the axes and the number form: assimp loads the OBJ of a survey whose coordinates
// all lie between -1 and 1 (the short form ".5" made it refuse such files), and the bounds it gives
// are those of the DXF's legs as GDAL reads them, with OBJ x = DXF x (east), OBJ y = DXF z (up) and
// OBJ z = -DXF y (north): the same right-handed cave, not its mirror image.
TEST(ObjExport, AssimpBoundsMatchTheDxfLegs) {
    testing::TempDir dir;
    ExportFixture f;
    f.NewObject();
    f.SetShots({{"A", "B", "0.6", "135", "-30"}, {"B", "C", "0.9", "270", "20"}, {"C", "D", "0.7", "20", "10"}});
    f.ChooseFile((dir.path / "mala.obj").string());
    ASSERT_TRUE(ExportObj(f.ws));
    f.ChooseFile((dir.path / "mala.dxf").string());
    ASSERT_TRUE(ExportDxf(f.ws, DxfExportOptions{}));

    int rc = 0;
    const std::string info = testing::Output({"assimp", "info", (dir.path / "mala.obj").string()}, dir.path, &rc);
    ASSERT_EQ(rc, 0) << "assimp (assimp-utils) must load the file: " << info;
    auto point = [&info](const std::string& key) {
        const std::size_t at = info.find(key);
        EXPECT_NE(at, std::string::npos) << info;
        const std::vector<double> v = at == std::string::npos ? std::vector<double>{}
                                                              : NumbersIn(info, at + key.size(), info.find(')', at));
        EXPECT_EQ(v.size(), 3u) << info;
        std::array<double, 3> p{};
        for (std::size_t i = 0; i < 3 && i < v.size(); ++i) p[i] = v[i];
        return p;
    };
    const std::array<double, 3> lo = point("Minimum point"), hi = point("Maximum point");

    const std::string dxf =
        testing::Output({"ogrinfo", "-ro", "-al", (dir.path / "mala.dxf").string()}, dir.path, &rc);
    ASSERT_EQ(rc, 0) << "ogrinfo (gdal-bin) is required: " << dxf;
    std::array<double, 3> dlo{1e9, 1e9, 1e9}, dhi{-1e9, -1e9, -1e9};
    int legs = 0;
    for (std::size_t at = dxf.find("LINESTRING Z ("); at != std::string::npos; at = dxf.find("LINESTRING Z (", at + 1)) {
        ++legs;
        const std::vector<double> v = NumbersIn(dxf, at + 14, dxf.find(')', at));
        ASSERT_EQ(v.size() % 3, 0u);
        for (std::size_t i = 0; i < v.size(); ++i) {
            dlo[i % 3] = std::min(dlo[i % 3], v[i]);
            dhi[i % 3] = std::max(dhi[i % 3], v[i]);
        }
    }
    ASSERT_EQ(legs, 3) << dxf.substr(0, 2000);
    for (int k = 0; k < 3; ++k) {
        EXPECT_GT(lo[k], -1.0);
        EXPECT_LT(hi[k], 1.0);
    }
    const double tol = 1e-3; // the DXF has the program's 3 decimals
    EXPECT_NEAR(lo[0], dlo[0], tol);
    EXPECT_NEAR(hi[0], dhi[0], tol);
    EXPECT_NEAR(lo[1], dlo[2], tol);
    EXPECT_NEAR(hi[1], dhi[2], tol);
    EXPECT_NEAR(lo[2], -dhi[1], tol);
    EXPECT_NEAR(hi[2], -dlo[1], tol);
    // The survey runs both ways along every axis, so a mirrored axis could not pass.
    for (int k = 0; k < 3; ++k) {
        EXPECT_LT(dlo[k], -0.05);
        EXPECT_GT(dhi[k], 0.05);
    }
}

TEST(PlotExport, WorkedExampleLines) {
    SurveyObject o;
    testing::OneShotObject(o, 3.5, -1.2, 10.25);
    Shot& s = o.shot(1);
    s.left1 = "1.5", s.right1 = "2", s.up1 = "0.5", s.down1 = "";
    EXPECT_EQ(Plot(o), "M    0    0    0   S1   P    1.5    2    .5    0   \r\n"
                       "D    10.25    3.5   -1.2   S2   P   0   0   0   0\r\n");
    o.shotstatus = "0";
    EXPECT_EQ(Plot(o), "");
}

TEST(PlotExport, FileNamesAndRadialShots) {
    testing::TempDir dir;
    ExportFixture f;
    f.NewObject();
    f.SetShots({{"A", "B", "10", "90", "0"}, {"B", "*", "2", "0", "0"}, {"B", "*", "3", "45", "0"}});
    const std::string plot = Plot(f.ws.store.current());
    EXPECT_EQ(Count(plot, "\r\n"), 6);
    // Both radial shots end at one station number.
    const SurveyObject& o = f.ws.store.current();
    ASSERT_EQ(o.shot(2).toindex, o.shot(3).toindex);
    EXPECT_EQ(Count(plot, "   S" + std::to_string(o.shot(2).toindex) + "   P   0"), 2);
    for (auto [typed, written] : {std::pair{"survey", "survey.plt"}, std::pair{"s.PLT", "s.PLT.plt"}}) {
        f.ChooseFile((dir.path / typed).string());
        ASSERT_TRUE(ExportPlot(f.ws));
        EXPECT_EQ(testing::ReadAll(dir.path / written), plot);
    }
}

} // namespace
} // namespace vl::exchange
