// OBJ model and plot file: the worked examples, the file preamble, and assimp reading the OBJ.

#include <gtest/gtest.h>

#include "core/files/output_sink.h"
#include "exchange/cad/export_fixture.h"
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
    EXPECT_EQ(obj, "v 0 0 0\r\nv 10 0 0\r\nv 10 0 5\r\nv .5 -.25 .123456789\r\nl 1 2\r\nl 3 4\r\n");
    // No shot: an empty file (no closing NUL byte).
    o.shotstatus = "000";
    EXPECT_EQ(Obj(o), "");
}

TEST(ObjExport, HtmlModelIsScaledTurnedAndOutlined) {
    SurveyObject o;
    testing::OneShotObject(o, 3, -1, 4);
    ObjModelOptions opt{2, true, true};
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
