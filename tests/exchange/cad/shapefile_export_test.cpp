// Shapefile export: bytes of the worked examples, file names, questions, the all-or-nothing set, and
// GDAL reading what we write.

#include "exchange/shapefile_export.h"

#include <gtest/gtest.h>

#include "core/files/output_sink.h"
#include "core/text/binary.h"
#include "core/text/number.h"
#include "exchange/cad/export_fixture.h"

namespace vl::exchange {
namespace {

using testing::Count;
using testing::ExportFixture;
namespace fs = std::filesystem;

// Turns bytes into spaced hex pairs, so that a failed comparison prints two readable rows instead
// of raw binary. An empty string gives an empty string, and no blank trails the last pair.
std::string Hex(const std::string& bytes) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    // The loop variable is unsigned on purpose: with a signed char a byte such as 0xB0 would be
    // negative and index in front of the digit table.
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

// Eight bytes, lowest first; the test below pins this with 299, which must end in 72 40.
std::string F(double v) {
    return text::EncodeFloat64Bytes(v);
}
// A shapefile mixes byte orders. File code, file lengths, record numbers, content lengths and
// index offsets are big-endian (Be); version, shape types, counts and part starts are
// little-endian (Le).
std::string Be(int v) {
    return text::EncodeInt32Bytes(v, true);
}
std::string Le(int v) {
    return text::EncodeInt32Bytes(v, false);
}

struct Set {
    std::string shp, shx, dbf;
};
// Runs the writer into three memory sinks, so the byte tests touch no disk. The placement is added
// to x, y, z in that order, and y is the height: the end (3, -1, 4) comes out as easting 1003,
// height 299, northing 2004.
Set Write(const SurveyObject& o, ShapeSet set, bool twoD, Placement at = {1000, 300, 2000}) {
    files::StringSink shp, shx, dbf;
    WriteShapefileSet(o, at, set, twoD, shp, shx, dbf);
    return {shp.bytes(), shx.bytes(), dbf.bytes()};
}

// The worked example: one shot A-B from (0, 0, 0) to (3, -1, 4), offsets 1000 / 300 / 2000.
SurveyObject LineExample() {
    SurveyObject o;
    testing::OneShotObject(o, 3, -1, 4);
    return o;
}

// Lengths in the format count 16-bit words. The 2D record holds type 4 + box 32 + three integers
// 12 + two points 32 = 80 bytes, hence Be(40); with the 8-byte record header and the 100-byte file
// header that makes 188 bytes, or 94 words.
TEST(ShapefileBytes, WorkedExampleLineSet) {
    const SurveyObject o = LineExample();
    const std::string box = F(1000) + F(2000) + F(1003) + F(2004);
    const std::string rec2d = Be(1) + Be(40) + Le(3) + box + Le(1) + Le(2) + Le(0) + box;
    Set s2 = Write(o, ShapeSet::kLines, true);
    ASSERT_EQ(s2.shp.size(), 188u);
    EXPECT_EQ(Hex(s2.shp.substr(100)), Hex(rec2d));
    EXPECT_EQ(Hex(s2.shp.substr(0, 36)), Hex(Be(9994) + std::string(20, '\0') + Be(94) + Le(1000) + Le(3)));
    // The box in the header is the box of the single record; a 2D file leaves the height and
    // measure ranges at zero.
    EXPECT_EQ(Hex(s2.shp.substr(36, 64)), Hex(box + F(0) + F(0) + F(0) + F(0)));
    // The index repeats the main header except for bytes 24 to 27, its own length: 100 + 8 bytes
    // are 54 words. Its one entry says that the record starts at word 50, right after the header,
    // and has 40 words of content.
    EXPECT_EQ(Hex(s2.shx), Hex(s2.shp.substr(0, 24) + Be(54) + s2.shp.substr(28, 72) + Be(50) + Be(40)));
    EXPECT_EQ(Hex(F(299)), "00 00 00 00 00 B0 72 40");

    Set s3 = Write(o, ShapeSet::kLines, false);
    // The 3D record adds a range and two values for the heights and the same again for the
    // measures: 80 + 32 + 32 = 144 bytes, or 72 words. The measures repeat the heights, 300 at A
    // and 299 at B, while the ranges give the smaller number first.
    ASSERT_EQ(s3.shp.size(), 252u);
    const std::string rec3d = Be(1) + Be(72) + Le(13) + box + Le(1) + Le(2) + Le(0) + box + F(299) + F(300) +
                              F(300) + F(299) + F(299) + F(300) + F(300) + F(299);
    EXPECT_EQ(Hex(s3.shp.substr(100)), Hex(rec3d));
    // 252 bytes are 126 words, hex 7E.
    EXPECT_EQ(Hex(s3.shp.substr(24, 4)), "00 00 00 7E");
    EXPECT_EQ(Hex(s3.shp.substr(68, 32)), Hex(F(299) + F(300) + F(299) + F(300)));
    EXPECT_EQ(Hex(s3.shx.substr(100)), "00 00 00 32 00 00 00 48");

    // The table of the worked example.
    const std::string table = std::string("\x03\x6F\x01\x01", 4) + Le(1) +
                              std::string("\x41\x00\x02\x00", 4) + std::string(20, '\0') + "IME" +
                              std::string(8, '\0') + "C" + std::string(4, '\0') + "\x01" +
                              std::string(15, '\0') + "\x0D" + " A" + "\x1A";
    // The field is as wide as the longest station name, here one byte, so a record takes two: the
    // leading blank and the name. The explicit lengths given to std::string above matter, since a
    // literal with zero bytes would otherwise be cut at the first of them.
    EXPECT_EQ(Hex(s2.dbf), Hex(table));
}

// A level shot 10 long towards north with four wall points at each end: a is 1 to the left, b 2 to
// the right, c 3 above and d 4 below. The expected shape has four faces between neighbouring
// walls, in the order c-a, a-d, d-b, b-c.
TEST(ShapefileBytes, WorkedExamplePolygonSet) {
    SurveyObject o = LineExample();
    Shot& s = o.shot(1);
    s.endx2 = 0, s.endy2 = 0, s.endz2 = 10;
    auto set = [](double& x, double& y, double& z, double vx, double vy, double vz) {
        x = vx, y = vy, z = vz;
    };
    set(s.wallax1, s.wallay1, s.wallaz1, -1, 0, 0);
    set(s.wallbx1, s.wallby1, s.wallbz1, 2, 0, 0);
    set(s.wallcx1, s.wallcy1, s.wallcz1, 0, 3, 0);
    set(s.walldx1, s.walldy1, s.walldz1, 0, -4, 0);
    set(s.wallax2, s.wallay2, s.wallaz2, -1, 0, 10);
    set(s.wallbx2, s.wallby2, s.wallbz2, 2, 0, 10);
    set(s.wallcx2, s.wallcy2, s.wallcz2, 0, 3, 10);
    set(s.walldx2, s.walldy2, s.walldz2, 0, -4, 10);
    // Five points a row, one ring each, and the fifth repeats the first to close the ring. The
    // first row is c at the start, c at the end, a at the end, a at the start, and c again.
    const double xy[20][2] = {{1000, 2000}, {1000, 2010}, {999, 2010},  {999, 2000},  {1000, 2000},
                              {999, 2000},  {1000, 2000}, {1000, 2010}, {999, 2010},  {999, 2000},
                              {1000, 2000}, {1000, 2010}, {1002, 2010}, {1002, 2000}, {1000, 2000},
                              {1002, 2000}, {1000, 2000}, {1000, 2010}, {1002, 2010}, {1002, 2000}};
    // Heights of the same 20 points, placed by 300: c lies at 303, d at 296, a and b at 300. Seen
    // in plan c and d coincide, so just these numbers tell an upper face from a lower one.
    const double z[20] = {303, 303, 300, 300, 303, 300, 296, 296, 300, 300,
                          296, 296, 300, 300, 296, 300, 303, 303, 300, 300};
    std::string verts, heights;
    for (auto& p : xy) verts += F(p[0]) + F(p[1]);
    for (double h : z) heights += F(h);
    // The box follows the walls, not the shot line, which would give 1000 to 1000 in easting.
    const std::string box = F(999) + F(2000) + F(1002) + F(2010);
    // Four parts and 20 points, then the index of the first point of each part: 0, 5, 10, 15.
    const std::string body = box + Le(4) + Le(20) + Le(0) + Le(5) + Le(10) + Le(15) + verts;

    Set s2 = Write(o, ShapeSet::kShapes, true);
    // Content is type 4 + box 32 + counts 8 + part starts 16 + points 320 = 380 bytes, 190 words;
    // 488 bytes in all are 244 words, hex F4.
    EXPECT_EQ(s2.shp.size(), 488u);
    EXPECT_EQ(Hex(s2.shp.substr(100)), Hex(Be(1) + Be(190) + Le(5) + body));
    EXPECT_EQ(Hex(s2.shp.substr(24, 4)), "00 00 00 F4");

    Set s3 = Write(o, ShapeSet::kShapes, false);
    // Heights and measures add two times 16 + 160 bytes: 732 bytes of content are 366 words (hex
    // 16E), and the 840 of the file are 420 words (hex 1A4).
    EXPECT_EQ(s3.shp.size(), 840u);
    EXPECT_EQ(Hex(s3.shp.substr(100)),
              Hex(Be(1) + Be(366) + Le(15) + body + F(296) + F(303) + heights + F(296) + F(303) + heights));
    EXPECT_EQ(Hex(s3.shp.substr(24, 4)), "00 00 01 A4");
    EXPECT_EQ(Hex(s3.shp.substr(68, 32)), Hex(F(296) + F(303) + F(296) + F(303)));
    EXPECT_EQ(Hex(s3.shx.substr(100)), "00 00 00 32 00 00 01 6E");
}

// Point records have no box and no counts. In 2D they hold 20 bytes, so with its header each takes
// 14 words and the second starts at word 50 + 14 = 64, hex 40. In 3D they hold 36 bytes, and the
// second starts at word 50 + 22 = 72, hex 48.
TEST(ShapefileBytes, WorkedExamplePointSetAndEmptySet) {
    const SurveyObject o = LineExample();
    Set s2 = Write(o, ShapeSet::kPoints, true);
    EXPECT_EQ(s2.shp.size(), 156u);
    EXPECT_EQ(Hex(s2.shp.substr(24, 4)), "00 00 00 4E");
    EXPECT_EQ(Hex(s2.shx.substr(100)), "00 00 00 32 00 00 00 0A 00 00 00 40 00 00 00 0A");
    EXPECT_EQ(Hex(s2.shp.substr(100, 28)), Hex(Be(1) + Be(10) + Le(1) + F(1000) + F(2000)));
    EXPECT_EQ(s2.dbf.substr(65), " A B\x1A");
    Set s3 = Write(o, ShapeSet::kPoints, false);
    EXPECT_EQ(s3.shp.size(), 188u);
    EXPECT_EQ(Hex(s3.shx.substr(100)), "00 00 00 32 00 00 00 12 00 00 00 48 00 00 00 12");
    // Unlike lines and polygons, points get the measure 0, and so the header's measure range is 0
    // to 0 as well.
    EXPECT_EQ(Hex(s3.shp.substr(144)), Hex(Be(2) + Be(18) + Le(11) + F(1003) + F(2004) + F(299) + F(0)));
    EXPECT_EQ(Hex(s3.shp.substr(68, 32)), Hex(F(299) + F(300) + F(0) + F(0)));

    SurveyObject empty = LineExample();
    // Status "0" takes the single shot out of the export, which leaves a set without records but
    // with complete headers.
    empty.shotstatus = "0";
    Set e = Write(empty, ShapeSet::kLines, false);
    EXPECT_EQ(e.shp.size(), 100u);
    EXPECT_EQ(Hex(e.shp.substr(24, 4)), "00 00 00 32");
    // With no point to narrow them, the ranges stay at their starting values, minimum 2e9 and
    // maximum -2e9, for the plan box, the heights and the measures alike.
    EXPECT_EQ(Hex(e.shp.substr(36, 64)),
              Hex(F(2e9) + F(2e9) + F(-2e9) + F(-2e9) + F(2e9) + F(-2e9) + F(2e9) + F(-2e9)));
    // 65 bytes of header and the end mark. Byte 10 is the record length, now 1 for the leading
    // blank alone, and byte 48 the field width, 0 because the names of a left-out shot do not
    // count.
    EXPECT_EQ(e.dbf.size(), 66u);
    EXPECT_EQ(e.dbf[10], '\x01');
    EXPECT_EQ(e.dbf[48], '\0');
    EXPECT_EQ(e.dbf[65], '\x1A');
}

TEST(ShapefileNames, BasePathAndWidth) {
    // The ending ".shp" goes first, in lower case only. Then "_lines" is tried before "_points",
    // and each at most once: "cave_points_lines" loses both, whereas "cave_lines_points" loses
    // just the last, because the turn of "_lines" has passed.
    const std::pair<const char*, const char*> cases[] = {
        {"cave_lines.shp", "cave"},
        {"cave_points_lines.shp", "cave"},
        {"cave_lines_points.shp", "cave_lines"},
        {"cave.SHP", "cave.SHP"},
        {"cave", "cave"},
        {"a_shapes", "a"},
    };
    for (auto [chosen, base] : cases) EXPECT_EQ(ShapefileBasePath(chosen), base) << chosen;

    SurveyObject o = LineExample();
    o.shot(1).shotto = "Dolga postaja č"; // to-station names count too; č is one byte
    EXPECT_EQ(ShapefileNameWidth(o), 15);
    o.shot(1).shotto = std::string(300, 'x'); // held to what the one-byte field length can say
    EXPECT_EQ(ShapefileNameWidth(o), 254);
    Set s = Write(o, ShapeSet::kPoints, true);
    // The cast is needed where char is signed, since 254 would read as -2 there. A record is then
    // 255 bytes long, and the set has two of them.
    EXPECT_EQ(static_cast<unsigned char>(s.dbf[48]), 254);
    EXPECT_EQ(s.dbf.size(), 65u + 2 * 255 + 1);
}

TEST(ShapefileExport, QuestionsBeforeAnyWriteAndNoPartialSets) {
    testing::TempDir dir;
    ExportFixture f;
    f.OpenSample();
    // Later counts are taken relative to this one, so beeps made while the sample was opened do
    // not matter.
    const int beeps = f.prompter.beeps;
    const fs::path base = dir.path / "jama";
    { std::ofstream(base.string() + "_shapes.shp") << "old"; }
    { std::ofstream(base.string() + "_lines.shp") << "old"; }
    // First question OK, second Cancel: nothing written at all.
    f.ChooseFile(base.string() + "_points.shp");
    // Two sets already have a file under these names, hence two questions. Cancel on the second
    // must also hold back the set that the first answer had allowed.
    f.prompter.answers = {kAnswerOk, kAnswerCancel};
    EXPECT_EQ(ExportShapefiles(f.ws, ShapefileExportOptions{}), 0);
    EXPECT_EQ(testing::ReadAll(base.string() + "_lines.shp"), "old");
    EXPECT_FALSE(fs::exists(base.string() + "_lines.dbf"));
    // Its questions keep the message box's own title.
    ASSERT_FALSE(f.prompter.shown.empty());
    EXPECT_EQ(f.prompter.shown.back().title, "");
    // Only the point set: no question about the others.
    const std::size_t asked = f.prompter.shown.size();
    f.ChooseFile(base.string() + ".shp");
    // The options are two switches for the other sets, then the points, then 3D. No point file
    // exists yet, so nothing has to be asked.
    EXPECT_EQ(ExportShapefiles(f.ws, ShapefileExportOptions{false, false, true, false}), 1);
    EXPECT_EQ(f.prompter.shown.size(), asked);
    EXPECT_EQ(testing::ReadAll(base.string() + "_lines.shp"), "old");
    EXPECT_TRUE(fs::exists(base.string() + "_points.dbf"));
    // One beep for the two calls together: the cancelled export made none.
    EXPECT_EQ(f.prompter.beeps, beeps + 1);
    // Three sets: one beep each; no temporary file stays behind.
    f.ChooseFile(base.string());
    // All three .shp files exist by now, two old ones and the points just written, so three
    // answers are needed.
    f.prompter.answers = {kAnswerOk, kAnswerOk, kAnswerOk};
    EXPECT_EQ(ExportShapefiles(f.ws, ShapefileExportOptions{}), 3);
    EXPECT_EQ(f.prompter.beeps, beeps + 4);
    int files = 0;
    // Names with a leading dot are those of temporary files; they are left out of the count here
    // and ruled out by the loop that follows. Three sets of three files make nine.
    for (auto& e : fs::directory_iterator(dir.path)) files += e.path().filename().string()[0] != '.';
    EXPECT_EQ(files, 9);
    for (auto& e : fs::directory_iterator(dir.path)) EXPECT_NE(e.path().filename().string()[0], '.');
}

TEST(ShapefileExport, GdalReadsTypesCountsExtentsAndNames) {
    testing::TempDir dir;
    ExportFixture f;
    f.OpenSample();
    SurveyObject& o = f.ws.store.current();
    o.fixx = "1000", o.fixy = "300", o.fixz = "2000";
    const std::string renamed = "Čebelja špranja";
    const std::string old = o.shot(1).shotfrom;
    // The station is renamed wherever it occurs, as from and as to; renaming one shot alone would
    // split it into two stations and change the counts below.
    for (int k = 1; k <= o.shotcount(); ++k) {
        if (o.shot(k).shotfrom == old) o.shot(k).shotfrom = renamed;
        if (o.shot(k).shotto == old) o.shot(k).shotto = renamed;
    }
    ComputeObject(f.ws);
    int valid = 0;
    // One status character per shot; those marked '0' are not exported, so this is the number of
    // lines and of polygons.
    for (char c : o.shotstatus) valid += c != '0';
    int stations = 0;
    double xmin = 1e30, xmax = -1e30;
    // Visits the station ends that the point set is made of and says which end of shot k is meant.
    // The computed ends are not placed yet, so fixx is added by hand.
    ForEachStationEnd(o, [&](int k, bool from) {
        ++stations;
        const double x = (from ? o.shot(k).endx1 : o.shot(k).endx2) + 1000;
        xmin = std::min(xmin, x), xmax = std::max(xmax, x);
    });

    for (bool twoD : {true, false}) {
        const fs::path base = dir.path / (twoD ? "d2" : "d3");
        f.ChooseFile(base.string() + ".shp");
        ASSERT_EQ(ExportShapefiles(f.ws, ShapefileExportOptions{true, true, true, !twoD}), 3);
        struct Expect {
            const char* suffix;
            const char* type;
            int count;
        };
        const Expect sets[] = {{"_lines", twoD ? "Line String" : "3D Measured Line String", valid},
                               {"_shapes", twoD ? "Polygon" : "3D Measured Polygon", valid},
                               {"_points", twoD ? "Point" : "3D Measured Point", stations}};
        for (const Expect& e : sets) {
            const std::string file = base.string() + e.suffix + ".shp";
            int rc = 0;
            const std::string info = testing::Output({"ogrinfo", "-ro", "-so", "-al", file}, dir.path, &rc);
            ASSERT_EQ(rc, 0) << "ogrinfo (gdal-bin) is required: " << info;
            EXPECT_NE(info.find("Layer name: " + std::string(twoD ? "d2" : "d3") + e.suffix),
                      std::string::npos);
            EXPECT_NE(info.find(std::string("Geometry: ") + e.type + "\n"), std::string::npos) << info;
            // The line end belongs to the pattern: without it a count of 1 would also match 12.
            EXPECT_NE(info.find("Feature Count: " + std::to_string(e.count) + "\n"), std::string::npos)
                << info;
            // The field name is padded with zero bytes: GDAL reads it as "IME".
            EXPECT_NE(info.find("\nIME: String (" + std::to_string(ShapefileNameWidth(o)) + ".0)"),
                      std::string::npos)
                << info;
        }
        const std::string points = testing::Output(
            {"ogrinfo", "--config", "SHAPE_ENCODING", "CP1250", "-ro", "-al", base.string() + "_points.shp"},
            dir.path);
        // The names are stored one byte per character, so GDAL is told the code page. Exactly one
        // hit shows that a station shared by several shots is written once.
        EXPECT_EQ(Count(points, "(String) = " + renamed + "\n"), 1) << points.substr(0, 1500);
        // The field can be named in a query.
        int sqlRc = 0;
        const std::string layer = std::string(twoD ? "d2" : "d3") + "_points";
        const std::string selected = testing::Output({"ogrinfo", "--config", "SHAPE_ENCODING", "CP1250", "-ro",
                                                      base.string() + "_points.shp", "-sql",
                                                      "SELECT IME FROM " + layer},
                                                     dir.path, &sqlRc);
        EXPECT_EQ(sqlRc, 0) << selected;
        EXPECT_EQ(selected.find("Unrecognized field name"), std::string::npos) << selected;
        EXPECT_EQ(Count(selected, "  IME (String) = "), stations) << selected.substr(0, 1500);
        EXPECT_EQ(Count(selected, "  IME (String) = " + renamed + "\n"), 1);
        const std::string lines = testing::Output(
            {"ogrinfo", "--config", "SHAPE_ENCODING", "CP1250", "-ro", "-al", base.string() + "_lines.shp"},
            dir.path);
        EXPECT_GE(Count(lines, "(String) = " + renamed + "\n"), 1);
        // The extent of the point set is that of the stations, placed.
        const std::string info =
            testing::Output({"ogrinfo", "-ro", "-so", "-al", base.string() + "_points.shp"}, dir.path);
        const std::size_t at = info.find("Extent: (");
        ASSERT_NE(at, std::string::npos);
        // The text is "Extent: (xmin, ymin) - (xmax, ymax)". The opening part is 9 characters long
        // and ") - (" is 5, so both reads start right at an easting and stop at the comma.
        EXPECT_NEAR(text::NumericValue(info.substr(at + 9)), xmin, 1e-6);
        const std::size_t to = info.find(") - (", at);
        EXPECT_NEAR(text::NumericValue(info.substr(to + 5)), xmax, 1e-6);
    }
}

} // namespace
} // namespace vl::exchange
