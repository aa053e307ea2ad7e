// VRML world: head, surface grid, object blocks with legs, halls, boxes and joins, viewpoints, and a
// viewer's parser reading what we write, compressed or not.

#include "exchange/vrml_export.h"

#include <gtest/gtest.h>

#include "core/compute/room_list.h"
#include "core/files/output_sink.h"
#include "exchange/cad/export_fixture.h"

namespace vl::exchange {
namespace {

using testing::Count;
using testing::ExportFixture;
namespace fs = std::filesystem;

// Sets just the scope and the two switches the tests vary. The other options, such as the surface
// grid and compression, keep their defaults.
ExportOptions Vrml(bool legs, bool passages, ExportScope scope = ExportScope::CurrentObject) {
    ExportOptions o;
    o.scope = scope;
    o.vrml.legs = legs;
    o.vrml.passages = passages;
    return o;
}

// Writes the world into a string, so most tests compare text without touching the disk. With no
// grid given there is no surface block.
std::string World(const Workspace& ws, const ExportOptions& opt, VrmlStyle style = {},
                  const SurfaceGrid* grid = nullptr, int decimals = 3) {
    files::StringSink s;
    WriteVrml(ws, opt, style, decimals, grid, s);
    return s.bytes();
}

// The only object is unchecked and the scope asks for checked objects, so nothing is left to draw.
// The head, the viewpoints and the closing light must still be written.
TEST(VrmlExport, HeadAndViewpointsOfAnEmptyChoice) {
    ExportFixture f;
    f.NewObject();
    f.SetShots({{"A", "B", "10", "0", "0"}});
    f.ws.store.current().drawobject = false;
    // The colour keeps red in its low byte, so 0xFF4080 is red 0x80, green 0x40 and blue 0xFF,
    // written as .5 .25 1.
    const std::string w =
        World(f.ws, Vrml(true, true, ExportScope::CheckedObjects), VrmlStyle{0xFF4080, true});
    // Compares everything ahead of the first viewpoint, so even one line written for the unchecked
    // object would fail the test.
    EXPECT_EQ(
        w.substr(0, w.find("DEF front-view")),
        "#VRML V2.0 utf8\r\n"
        "Background { skyColor [.5 .25 1] }\r\n"
        "WorldInfo {title \"Votlinarji 3D pogled\" info \"Votlinarji 3D pogled\"}\r\n"
        "NavigationInfo {headlight FALSE speed 30 type [\"EXAMINE\" \"FLY\" \"WALK\" \"NONE\"]}\r\n"
        "Shape { appearance DEF DWM Appearance { material Material {ambientIntensity 0 transparency 0.2 "
        "diffuseColor 1 1 1 specularColor 0.2 0 0 shininess 0 }} }\r\n");
    // With no extent to fit, the three viewpoints stand 2.2 from the origin, along positive z,
    // negative x and positive y.
    EXPECT_NE(w.find("DEF front-view Viewpoint { position 0 0 2.2 orientation"), std::string::npos);
    EXPECT_NE(w.find("DEF side-view Viewpoint { position -2.2 0 0 orientation"), std::string::npos);
    EXPECT_NE(w.find("DEF top-view Viewpoint { position 0 2.2 0 orientation"), std::string::npos);
    EXPECT_TRUE(w.ends_with("intensity 0.7 on TRUE}\r\n"));
}

TEST(VrmlExport, SurfaceGridBlock) {
    ExportFixture f;
    f.NewObject();
    f.SetShots({{"A", "B", "10", "0", "0"}});
    // Two rows of three heights with a spacing of 10. The corner 100 and 50 is written as
    // translation 100 0 -50, because north runs along negative z in the world.
    SurfaceGrid g{"100", "120", "40", "50", "10", 2, 3, {"1", " 2.5 ", "3", "4", "1,5", ""}};
    ExportOptions opt = Vrml(false, false);
    const std::string w = World(f.ws, opt, {}, &g);
    EXPECT_NE(w.find("DEF tr Transform\r\n{\r\ntranslation 100 0 -50\r\n children [\r\nShape\r\n"),
              std::string::npos);
    // The columns give xDimension and the rows zDimension, so swapping the counts 2 and 3 would
    // show here.
    EXPECT_NE(w.find("  xDimension 3 zDimension 2 xSpacing 10 zSpacing 10 normalPerVertex TRUE"),
              std::string::npos);
    // Heights as the numbers they read as; a cell that is not a number has none.
    EXPECT_NE(w.find("  [\r\n1 2.5 3 \r\n4 -1 -1 \r\n  ]\r\n"), std::string::npos) << w;
    EXPECT_NE(w.find("transparency 0\r\n"), std::string::npos);
    // The surface is opaque when legs are off and gets transparency 0.2 when they are on.
    EXPECT_NE(World(f.ws, Vrml(true, false), {}, &g).find("transparency 0.2\r\n"), std::string::npos);
    // Surface option off, or fewer than two nodes a side: no grid block.
    opt.vrml.surfaceGrid = false;
    EXPECT_EQ(World(f.ws, opt, {}, &g).find("ElevationGrid"), std::string::npos);
    // One row of three nodes has enough columns but too few rows to span a surface.
    SurfaceGrid thin{"100", "120", "40", "50", "10", 1, 3, {"1", "2", "3"}};
    EXPECT_EQ(World(f.ws, Vrml(false, false), {}, &thin).find("ElevationGrid"), std::string::npos);
}

// Writing with no decimals makes the length 12.5 a tie, which comes out as 12 rather than 13. The
// three shots meet at B, so the first passage has two continuations to join.
TEST(VrmlExport, LegsBoxesJoinsAndRounding) {
    ExportFixture f;
    f.NewObject();
    f.SetShots({{"A", "B", "12.5", "90", "0"}, {"B", "C", "5", "0", "0"}, {"B", "D", "5", "180", "0"}});
    const std::string w = World(f.ws, Vrml(true, true), VrmlStyle{0xFFFFFF, true}, nullptr, 0);
    // Station points in station-number order (B at east 12.5 is written 12, north 5 as -5), the extra
    // point, and the legs by station number.
    const SurveyObject& o = f.ws.store.current();
    // Five slots for four stations, because station numbers start at 1 and slot 0 stays unused.
    // The slots are filled through the shots' own indexes, so the test does not depend on how
    // stations get numbered.
    std::vector<std::string> points(5);
    points[static_cast<std::size_t>(o.shot(1).fromindex)] = "0 0 0,";
    points[static_cast<std::size_t>(o.shot(1).toindex)] = "12 0 0,";
    points[static_cast<std::size_t>(o.shot(2).toindex)] = "12 0 -5,";
    points[static_cast<std::size_t>(o.shot(3).toindex)] = "12 0 5,";
    std::string legs = "geometry IndexedLineSet {\r\n  coord Coordinate { point [\r\n";
    for (int st = 1; st <= 4; ++st) legs += points[static_cast<std::size_t>(st)] + "\r\n";
    legs += "-1 -1 -1\r\n  ]}\r\n  coordIndex [\r\n";
    // The point list counts from 0 and stations from 1, hence the minus one. The -1 after the two
    // indexes ends the line.
    for (int k = 1; k <= 3; ++k)
        legs += std::to_string(o.shot(k).fromindex - 1) + ", " + std::to_string(o.shot(k).toindex - 1) +
                ", -1,\r\n";
    legs += "-1, -1\r\n  ]}}\r\n";
    EXPECT_NE(w.find(legs), std::string::npos) << w;
    // Three boxes; the first shot's to-station continues into two shots: two joins of 8 points, 8 faces.
    EXPECT_EQ(Count(w, "geometry IndexedFaceSet"), 3);
    // Cuts out the first face set up to its closing braces, so that faces of the later boxes are
    // not counted.
    const std::size_t box1 = w.find("geometry IndexedFaceSet");
    const std::string first = w.substr(box1, w.find(" }}", box1) - box1);
    // Two joins with four side faces apiece make the eight. The box itself uses points 0 to 7, the
    // first join 8 to 15 and the second 16 to 23, so the second repeats the first with 8 added:
    // 11, 15 becomes 19, 23.
    EXPECT_EQ(Count(first, ", -1, "), 8);
    EXPECT_NE(
        first.find("11, 15, 13, 9, -1, 9, 13, 14, 10, -1, 10, 14, 12, 8, -1, 8, 12, 15, 11, -1, 19, 23"),
        std::string::npos)
        << first;
    // Without joins both join lines are empty.
    const std::string plain = World(f.ws, Vrml(false, true), VrmlStyle{0xFFFFFF, false});
    // The pattern has to occur three times, once for each box.
    EXPECT_EQ(Count(plain, "3, 0, 4, 7, -1,\r\n\r\n-1, -1\r\n"), 3);
    // The object's block sits at its placement offset.
    f.ws.store.current().fixx = "100.5", f.ws.store.current().fixz = "20";
    // With legs and passages off the block has no children, so the closing bracket follows
    // directly. The offset 20 in fixz changes sign, like the north coordinates.
    EXPECT_NE(World(f.ws, Vrml(false, false)).find("translation 100.5 0 -20\r\n children [\r\n]}\r\n"),
              std::string::npos);
}

// Two of the hall's four points name shots that exist. They must be numbered 0 and 1 without gaps
// for the ones left out, or the face would point at coordinates that were not written.
TEST(VrmlExport, HallPointsNameShotsOfTheObject) {
    ExportFixture f;
    f.NewObject();
    f.SetShots({{"A", "B", "10", "0", "0"}, {"B", "C", "10", "90", "0"}});
    SurveyObject& o = f.ws.store.current();
    // One hall of four points: shot 0 and shot 9 do not exist and are left out.
    o.roomrecord = std::string("\x01\x00\x04", 3) + std::string("\x00\x01+", 3) +
                   std::string("\x00\x00+", 3) + std::string("\x00\x09-", 3) + std::string("\x00\x02-", 3) +
                   std::string(3, '\0');
    const std::string w = World(f.ws, Vrml(false, true));
    EXPECT_NE(w.find("  coordIndex [\r\n0, 1,  -1\r\n  ]\r\n  solid FALSE\r\n"), std::string::npos) << w;
}

// tovrmlx3d parses the world; any warning or a failure fails the test.
void ExpectViewerReads(const fs::path& world, const fs::path& folder) {
    // The parser gets a copy with the usual .wrl extension. Because of that extension the copy
    // also stays out of the .vrml count at the end of the sample test.
    const fs::path copy = folder / (world.stem().string() + "_copy.wrl");
    fs::copy_file(world, copy, fs::copy_options::overwrite_existing);
    const fs::path out = folder / "parsed.x3dv";
    // The paths travel as the shell's $0 and $1, so spaces in them need no extra quoting.
    // Redirecting the converted scene to a file keeps it out of the log, and an empty log then
    // means no warnings.
    std::vector<std::string> args = {"sh", "-c", "tovrmlx3d \"$0\" > \"$1\"", copy.string(), out.string()};
    int rc = 0;
    const std::string log = testing::Output(args, folder, &rc);
    EXPECT_EQ(rc, 0) << "tovrmlx3d (view3dscene) is required: " << log;
    EXPECT_EQ(log, "") << log.substr(0, 2000);
}

// Exports the sample twice with the same options except compression, then unpacks the second file
// with gzip and compares it with the first.
TEST(VrmlExport, ViewerParsesTheSampleAndCompressionIsGzipOfTheSameBytes) {
    testing::TempDir dir;
    ExportFixture f;
    f.OpenSample();
    // The blank fourth height makes the parser read a cell without a number as well.
    SurfaceGrid g{"-50", "50", "-50", "50", "50", 3, 3, {"10", "11", "12", "", "13", "14", "15", "16", "17"}};
    ExportOptions opt = Vrml(true, true);
    // A name without an extension gets ".vrml". The compressed export below starts from a name
    // that already has it, and it is not added twice.
    f.ChooseFile((dir.path / "jama").string());
    ASSERT_TRUE(ExportVrml(f.ws, opt, VrmlStyleFrom(f.ws.graphics), &g));
    const fs::path plain = dir.path / "jama.vrml";
    ASSERT_TRUE(fs::exists(plain));
    ExpectViewerReads(plain, dir.path);

    opt.vrml.compress = true;
    f.ChooseFile((dir.path / "packed.vrml").string());
    ASSERT_TRUE(ExportVrml(f.ws, opt, VrmlStyleFrom(f.ws.graphics), &g));
    const fs::path packed = dir.path / "packed.vrml";
    int rc = 0;
    // Checks the packed file's integrity first, so a damaged archive shows up here and not as a
    // difference in the bytes.
    testing::Output({"gzip", "-t", packed.string()}, dir.path, &rc);
    EXPECT_EQ(rc, 0);
    const fs::path unpacked = dir.path / "unpacked.vrml";
    rc = testing::Run({"sh", "-c", "gzip -dc \"$0\" > \"$1\"", packed.string(), unpacked.string()},
                      dir.path / "z.log");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(testing::ReadAll(unpacked), testing::ReadAll(plain));
    // Nothing else stays behind (no working copies).
    int files = 0;
    // Adds 1 for a .vrml file and 0 for anything else.
    for (auto& e : fs::directory_iterator(dir.path)) files += e.path().extension() == ".vrml";
    // The three are jama, packed and unpacked. The last was made by this test, so the exports
    // themselves left two.
    EXPECT_EQ(files, 3);
}

} // namespace
} // namespace vl::exchange
