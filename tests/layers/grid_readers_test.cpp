// Grid file reading: the worked cases of each format, files written by GDAL checked against GDAL's
// own reading of them, our Surfer output read back by GDAL, cuts, and refused files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "core/files/output_sink.h"
#include "core/files/file_io.h"
#include "core/text/binary.h"
#include "core/workspace.h"
#include "exchange/vrml_export.h"
#include "layers/exchange_seams.h"
#include "core/text/number.h"
#include "layers/grid_readers.h"
#include "layers/grid_writer.h"
#include "layers/line_text.h"
#include "run_tool.h"
#include "support/number_spellings.h"
#include "support/outside_tools.h"

using namespace vl;
using namespace vl::layers;

namespace {

const std::string kData = std::string(VOTLINARJI_TEST_DATA) + "/layers/";

std::string Row(const GridStore& g, int r) {
    std::string s;
    for (int c = 1; c <= g.cols(); ++c) s += (c > 1 ? "|" : "") + g.cell(r, c);
    return s;
}

GridReadResult Read(const std::string& bytes, int entry = kGridEntrySurfer, int decimals = 3) {
    return ReadGridBytes(bytes, entry, GridStore{}, decimals);
}

std::string Surfer6(std::int16_t nx, std::int16_t ny, double xlo, double xhi, double ylo, double yhi,
                    const std::vector<float>& v) {
    std::string b = "DSBB" + text::EncodeUInt16Bytes(static_cast<std::uint16_t>(nx), false) +
                    text::EncodeUInt16Bytes(static_cast<std::uint16_t>(ny), false);
    for (double d : {xlo, xhi, ylo, yhi, 0.0, 0.0}) b += text::EncodeFloat64Bytes(d);
    for (float f : v) b += text::EncodeFloat32Bytes(f);
    return b;
}

std::string Section(const std::string& tag, const std::string& content) {
    return tag + text::EncodeInt32Bytes(static_cast<std::int64_t>(content.size()), false) + content;
}

std::string Surfer7(std::int32_t rows, std::int32_t cols, double xll, double yll, double xs, double ys,
                    const std::vector<double>& v, const std::string& extra = {}) {
    std::string grid = text::EncodeInt32Bytes(rows, false) + text::EncodeInt32Bytes(cols, false);
    for (double d : {xll, yll, xs, ys, 0.0, 0.0, 0.0, 1.70141e38}) grid += text::EncodeFloat64Bytes(d);
    std::string data;
    for (double d : v) data += text::EncodeFloat64Bytes(d);
    return Section("DSRB", text::EncodeInt32Bytes(1, false)) + extra + Section("GRID", grid) + Section("DATA", data);
}

} // namespace

TEST(GridReaders, CheckedByteReadFailsShortReads) {
    text::ByteReader in(std::string_view("\x01\x00\x00", 3));
    std::int32_t v = 7;
    EXPECT_FALSE(in.ReadInt32(v));
    EXPECT_EQ(v, 7);
    EXPECT_EQ(in.Remaining(), 3u);
    std::int16_t s = 0;
    EXPECT_TRUE(in.ReadInt16(s));
    EXPECT_EQ(s, 1);
    EXPECT_FALSE(in.Skip(2));
    EXPECT_TRUE(in.Skip(1));
}

TEST(GridReaders, LinesEndAtAnyLineEnd) {
    const auto lines = SplitAnyLines("a\r\nb\rc\nd");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "d");
    EXPECT_EQ(SplitAnyLines("a\n\nb\n").size(), 3u);
}

TEST(GridReaders, EsriWorkedCaseAndTolerance) {
    // Key case, blank runs, LF ends: what GIS programs write. The corner is the cell's outer corner.
    const std::string f = "NCOLS  3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value -999\n"
                          "1 2 3\n 4  5 -999\n";
    GridReadResult r = Read(f);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.grid.rows(), 2);
    EXPECT_EQ(r.grid.cols(), 3);
    EXPECT_EQ(Row(r.grid, 1), "1|2|3");
    EXPECT_EQ(Row(r.grid, 2), "4|5|");
    EXPECT_EQ(r.grid.x1, "105");
    EXPECT_EQ(r.grid.x2, "125");
    EXPECT_EQ(r.grid.y2, "205");
    EXPECT_EQ(r.grid.y1, "215");
    EXPECT_EQ(r.grid.dimx, "10");
    EXPECT_FALSE(r.cut);

    EXPECT_FALSE(Read("ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n4 5\n").ok);
    EXPECT_FALSE(Read("ncols x\nnrows 2\n").ok);
    EXPECT_FALSE(Read("ncols 3000000\nnrows 3000000\nxllcorner 0\nyllcorner 0\ncellsize 1\n1\n").ok);
    EXPECT_FALSE(Read("abcd").ok);
}

TEST(GridReaders, SurferTextRowAndStreamModes) {
    GridReadResult r = Read("DSAA\r\n3 2\r\n0 20\r\n0 10\r\n1 6\r\n1 2 3\r\n4 5 6\r\n");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Row(r.grid, 2), "1|2|3");
    EXPECT_EQ(Row(r.grid, 1), "4|5|6");
    EXPECT_EQ(r.grid.x2, "20");
    EXPECT_EQ(r.grid.y1, "10");
    EXPECT_EQ(r.grid.dimx, "10");
    EXPECT_EQ(r.grid.dimy, "10");

    r = Read("DSAA\r\n3 2\r\n20 0\r\n0 10\r\n1 6\r\n1 2 \r\n3\r\n4 00 6\r\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Row(r.grid, 2), "1|2|3");
    EXPECT_EQ(Row(r.grid, 1), "4||6");
    EXPECT_EQ(r.grid.x1, "0"); // edges exchanged
    EXPECT_EQ(r.grid.x2, "20");

    r = Read("DSAA\r\n3 2\r\n0 20\r\n0 10\r\n1 6\r\n1 2.50 3 4 5 6\r\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Row(r.grid, 2), "1|2.50|3"); // stream mode keeps texts as written
    EXPECT_EQ(Row(r.grid, 1), "4|5|6");

    EXPECT_FALSE(Read("DSAA\r\n3 2\r\n0 20\r\n0 10\r\n1 6\r\n1 2 3 4\r\n").ok);
}

TEST(GridReaders, SurferTextCutKeepsWestAndSouth) {
    std::string f = "DSAA\r\n300 257\r\n0 299\r\n0 256\r\n0 1\r\n";
    for (int k = 1; k <= 257; ++k) {
        for (int c = 1; c <= 300; ++c) f += (c > 1 ? " " : "") + text::IntText(k * 1000 + c);
        f += "\r\n";
    }
    GridReadResult r = Read(f);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.cut);
    EXPECT_EQ(r.grid.cols(), 255);
    EXPECT_EQ(r.grid.rows(), 255);
    EXPECT_EQ(r.grid.x2, "254");
    EXPECT_EQ(r.grid.y2, "0");
    EXPECT_EQ(r.grid.y1, "254");
    EXPECT_EQ(r.grid.cell(255, 1), "1001"); // southern row at the bottom
    EXPECT_EQ(r.grid.cell(1, 255), "255255");
    EXPECT_EQ(GridSizeMessage(255), "Mreža presega 255 x 255 polj! Uvožena bo le deloma");
}

// Header counts whose product does not fit in 64 bits (2^32 × 2^32 wraps to 0) are refused as a
// file shorter than its header, never taken as an empty, cut grid; the old grid stays.
TEST(GridReaders, HugeHeaderCountsDoNotWrap) {
    GridStore current;
    current.setCell(1, 1, "7");
    const std::string huge = "4294967296";
    const std::string files[] = {
        "ncols " + huge + "\nnrows " + huge + "\nxllcorner 0\nyllcorner 0\ncellsize 1\n",
        "ncols " + huge + "\nnrows " + huge + "\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n",
        "ncols 1000000000000\nnrows 1000000000000\nxllcorner 0\nyllcorner 0\ncellsize 1\n5\n",
        "DSAA\n" + huge + " " + huge + "\n0 1\n0 1\n0 1\n",
        "DSAA\n" + huge + " " + huge + "\n0 1\n0 1\n0 1\n1 2\n",
    };
    for (const std::string& f : files) {
        const GridReadResult r = ReadGridBytes(f, kGridEntrySurfer, current, 3);
        EXPECT_FALSE(r.ok) << f;
        EXPECT_FALSE(r.cut) << f;
        EXPECT_EQ(r.error, "datoteka je krajša, kot pove njena glava.") << f;
    }
    EXPECT_EQ(current.cell(1, 1), "7");
}

TEST(GridReaders, SurferBinaryGrids) {
    GridReadResult r = Read(Surfer6(3, 2, 20, 0, 0, 10, {1, 2, 3, 4, 5, 1.70141e38f}));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Row(r.grid, 2), "1|2|3");
    EXPECT_EQ(Row(r.grid, 1), "4|5|"); // Surfer's blank value is an empty node
    EXPECT_EQ(r.grid.x1, "0");
    EXPECT_EQ(r.grid.x2, "20");
    EXPECT_EQ(r.grid.dimy, "10");
    EXPECT_EQ(Read(Surfer6(3, 2, 0.12345, 20, 0, 10, {1, 2, 3, 4, 5, 6})).grid.x1, ".123");

    const std::string s7 = Surfer7(2, 3, 100, 200, 10, 5, {1, 2, 3, 4, 5, 6},
                                   Section("XTRA", "12345"));
    r = Read(s7);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Row(r.grid, 2), "1|2|3");
    EXPECT_EQ(Row(r.grid, 1), "4|5|6");
    EXPECT_EQ(r.grid.x2, "120");
    EXPECT_EQ(r.grid.y1, "205");

    // Truncated files and impossible sizes are refused, the old grid stays.
    GridStore old;
    old.setCell(1, 1, "keep");
    for (std::size_t cut : {std::size_t{10}, std::size_t{60}, s7.size() - 1}) {
        GridReadResult bad = ReadGridBytes(s7.substr(0, cut), kGridEntrySurfer, old, 3);
        EXPECT_FALSE(bad.ok);
        EXPECT_FALSE(bad.error.empty());
    }
    const std::string s6 = Surfer6(3, 2, 0, 20, 0, 10, {1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(Read(s6.substr(0, s6.size() - 2)).ok);
    EXPECT_FALSE(Read(Surfer6(-3, 2, 0, 20, 0, 10, {})).ok);
    // No GRID section, a zero-length section: the walk ends at the end of the file.
    EXPECT_FALSE(Read(Section("DSRB", "") + Section("ABCD", "")).ok);
    EXPECT_FALSE(Read("DSRB\xff\xff\xff\xff").ok);
}

TEST(GridReaders, XyzLists) {
    GridReadResult r = Read("0 0 5\n10 0 6\n0 10 7\n10 10 8.50\n", kGridEntryXyz);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Row(r.grid, 1), "7|8.50");
    EXPECT_EQ(Row(r.grid, 2), "5|6");
    EXPECT_EQ(r.grid.x2, "10");
    EXPECT_EQ(r.grid.y1, "10");
    // A header is no point; nor is a line whose coordinates are no numbers.
    r = Read("X Y Z\r\n0.0 0 5\r\n0.1 0 6\r\n0.2 0 7\r\n0.3 0 1\r\n0 .3 2\r\n", kGridEntryXyz);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.grid.cols(), 5); // 0.0 and 0 are two x texts, as texts count
    EXPECT_EQ(r.grid.x1, "0");
    // 0.3 * 4 / 0.3 is 3.9999999...: still the last column
    EXPECT_EQ(r.grid.cell(r.grid.rows(), 5), "1");
    EXPECT_FALSE(Read("X Y Z\n", kGridEntryXyz).ok);

    std::string many;
    for (int i = 0; i < 400; ++i) many += text::IntText(i) + " 0 1\n" + text::IntText(i) + " 1 2\n";
    r = Read(many, kGridEntryXyz);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.grid.cols(), 255);
    EXPECT_EQ(r.grid.x2, "399");
    EXPECT_FALSE(r.cut);
}

TEST(GridReaders, DelimitedTables) {
    GridReadResult r = Read("1;2;3\n4 5\n", kGridEntryDelimited);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Row(r.grid, 1), "1|2|3");
    EXPECT_EQ(Row(r.grid, 2), "4|5|");
    EXPECT_EQ(r.grid.x1, "0");
    EXPECT_EQ(r.grid.x2, "2");
    EXPECT_EQ(r.grid.y1, "1");
    EXPECT_EQ(r.grid.dimx, "1");
    r = Read("1,5;2,5\r\n00;\r\n", kGridEntryDelimited);
    EXPECT_EQ(Row(r.grid, 1), "1.5|2.5"); // the comma is the point, as in a typed number
    EXPECT_EQ(Row(r.grid, 2), "|0");
    std::string tall;
    for (int i = 0; i < 300; ++i) tall += "1 2\n";
    r = Read(tall, kGridEntryDelimited);
    EXPECT_EQ(r.grid.rows(), 255);
    EXPECT_TRUE(r.cut);
    EXPECT_FALSE(Read("", kGridEntryDelimited).ok);
}

// Each file GDAL writes from one source grid loads with the values GDAL reads from it, at the node
// positions GDAL gives (cell centres: its corner extent shrunk by half a cell).
TEST(GridReadersGdal, FilesWrittenByGdalMatchGdalsReading) {
    struct Case {
        const char* file;
        int entry;
        bool nodataEmpty; // GDAL's nodata value loads as an empty node
    } cases[] = {{"esri_plain.asc", kGridEntrySurfer, false}, {"esri_nodata.asc", kGridEntrySurfer, true},
                 {"esri_dxdy.asc", kGridEntrySurfer, true},  {"surfer_text.grd", kGridEntrySurfer, true},
                 {"surfer6.grd", kGridEntrySurfer, true},    {"surfer7.grd", kGridEntrySurfer, true},
                 {"grid.xyz", kGridEntryXyz, false},         {"grid_header_comma.xyz", kGridEntryXyz, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = files::ReadWholeFile(kData + c.file);
        ASSERT_TRUE(bytes);
        const GridReadResult r = Read(*bytes, c.entry, 6);
        ASSERT_TRUE(r.ok) << r.error;
        int status = -1;
        const std::string gdal = RunTool("gdal_translate -q -of XYZ '" + kData + c.file + "' /vsistdout/", &status);
        ASSERT_EQ(status, 0) << "gdal_translate (gdal-bin) is needed";
        std::istringstream in(gdal);
        std::string line;
        int points = 0;
        const auto snap = r.grid.MakeSnapshot();
        while (std::getline(in, line)) {
            const auto f = BlankFields(line);
            ASSERT_EQ(f.size(), 3u);
            const double x = text::NumericValue(f[0]), y = text::NumericValue(f[1]), z = text::NumericValue(f[2]);
            const int col = points % r.grid.cols() + 1, row = points / r.grid.cols() + 1;
            ++points;
            EXPECT_NEAR(snap->nodeX(col), x, 1e-9);
            EXPECT_NEAR(snap->nodeY(row), y, 1e-9);
            const bool gdalNodata = z == -9999 || z >= 1.7e38;
            if (gdalNodata && c.nodataEmpty)
                EXPECT_EQ(r.grid.cell(row, col), "");
            else
                EXPECT_EQ(text::NumericValue(r.grid.cell(row, col)), z);
        }
        EXPECT_EQ(points, r.grid.rows() * r.grid.cols());
    }
}

TEST(GridReadersGdal, OurSurferGridReadsBackInGdal) {
    const GridStore src = Read(*files::ReadWholeFile(kData + "esri_plain.asc")).grid;
    const std::string path = (std::filesystem::temp_directory_path() / "grid_roundtrip_test.grd").string();
    ASSERT_TRUE(files::WriteFileAtomically(path, WriteGridText(src, 1)));
    int status = -1;
    const std::string gdal = RunTool("gdal_translate -q -of XYZ '" + path + "' /vsistdout/", &status);
    ASSERT_EQ(status, 0);
    std::istringstream in(gdal);
    std::string line;
    int i = 0;
    const auto snap = src.MakeSnapshot();
    while (std::getline(in, line)) {
        const auto f = BlankFields(line);
        const int col = i % src.cols() + 1, row = i / src.cols() + 1;
        ++i;
        EXPECT_NEAR(text::NumericValue(f[0]), snap->nodeX(col), 1e-9);
        EXPECT_NEAR(text::NumericValue(f[1]), snap->nodeY(row), 1e-9);
        EXPECT_EQ(text::NumericValue(f[2]), text::NumericValue(src.cell(row, col)));
    }
    EXPECT_EQ(i, 12);
    // And our own reader gets the same grid back from each form.
    for (int entry : {1, 2, 3, 4, 5, 6}) {
        const GridReadResult back = Read(WriteGridText(src, entry), entry == 1 ? 1 : entry == 2 ? 2 : 3);
        ASSERT_TRUE(back.ok) << entry;
        for (int r = 1; r <= src.rows(); ++r) EXPECT_EQ(Row(back.grid, r), Row(src, r)) << entry;
    }
    std::filesystem::remove(path);
}

TEST(GridReadersGdal, EmptyNodesOfOurSurferGridAreNoDataInGdal) {
    // Heights of 1,300 to 1,700 m with three nodes that have none: in GDAL (and every GIS reading
    // through it) those are no data, not pits down to 0 m.
    GridStore g;
    g.ResizeTable(4, 5);
    g.x1 = "1000", g.x2 = "1400", g.y1 = "5300", g.y2 = "5000";
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 5; ++c) g.setCell(r, c, text::IntText(1300 + 20 * ((r - 1) * 5 + (c - 1))));
    g.setCell(4, 5, "1700");
    for (const auto& [r, c] : {std::pair{1, 2}, std::pair{2, 4}, std::pair{3, 1}}) g.setCell(r, c, "");
    const std::string bytes = WriteGridText(g, 1);
    EXPECT_NE(bytes.find("\r\n1300 1700\r\n"), std::string::npos) << bytes;
    std::size_t blanks = 0;
    for (std::size_t at = bytes.find("1.70141E+38"); at != std::string::npos; at = bytes.find("1.70141E+38", at + 1))
        ++blanks;
    EXPECT_EQ(blanks, 3u) << bytes;

    vl::testing::TempDir dir;
    const std::string path = (dir.path / "gaps.grd").string();
    ASSERT_TRUE(files::WriteFileAtomically(path, bytes));
    int status = -1;
    const std::string info = RunTool("gdalinfo -stats '" + path + "'", &status);
    ASSERT_EQ(status, 0) << info;
    EXPECT_NE(info.find("Minimum=1300.000, Maximum=1700.000"), std::string::npos) << info;
    EXPECT_NE(info.find("NoData Value=1.70141"), std::string::npos) << info;
    EXPECT_NE(info.find("STATISTICS_VALID_PERCENT=85"), std::string::npos) << info;

    // Our reader takes the blank value back as an empty node.
    const GridReadResult back = Read(bytes);
    ASSERT_TRUE(back.ok);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(Row(back.grid, r), Row(g, r)) << r;
}

namespace {

// The whole grid as the store holds it: counts, extent, cell sizes and every node's text.
std::string WholeGrid(const GridStore& g) {
    std::string s = text::IntText(g.rows()) + "x" + text::IntText(g.cols()) + " x1=" + g.x1 + " x2=" + g.x2 +
                    " y1=" + g.y1 + " y2=" + g.y2 + " dimx=" + g.dimx + " dimy=" + g.dimy + "\n";
    for (int r = 1; r <= g.rows(); ++r) s += Row(g, r) + "\n";
    return s;
}

using vl::testing::NumberSpelling;

// A grid file with its numbers given as `{0}`, `{1}`...: the text with each replaced by `numbers[k]`
// spelled by `s`.
std::string FillFile(const std::string& file, const std::vector<std::string>& numbers, const NumberSpelling& s) {
    return vl::testing::FilledWith(file, numbers, s);
}

} // namespace

// Every text grid format read with its numbers in every spelling a document or a spreadsheet gives
// them (a decimal comma, blanks or no-break spaces between the digit groups, "." groups before a
// decimal comma, a minus sign or a dash in front) gives the grid store the same file written plainly
// gives: every node's text, the corners and the cell sizes. So the cell shows, and the drawing, every
// export and every save take, the number the file means. (The binary Surfer grids hold numbers, not
// texts.)
TEST(GridReaders, EveryFormatFilesEveryNumberAsATypedNumber) {
    const NumberSpelling plain{"plain", ".", "", "-"};
    std::vector<NumberSpelling> spellings = vl::testing::DocumentSpellings();
    spellings.push_back({"no-break space between groups and an em dash", ",", "\u00a0", "\u2014"});
    spellings.push_back({"Windows-1250 no-break space and en dash", ",", "\xA0", "\x96"});
    // Heights with thousands, negative ones among them; corners of Gauss-Krüger size.
    const std::vector<std::string> n = {"-1195.5", "1196.25", "1197.5", "-1198.125", "1199.75", "1200.5",
                                        "405000.5", "405020.5", "123500.25", "123510.25", "10.5", "-9999.5"};
    struct Format {
        const char* name;
        int entry;
        bool blanksSeparate; // a blank between the fields: no blank between digit groups
        std::string file;
    } formats[] = {
        {"ESRI", kGridEntrySurfer, true,
         "ncols 3\nnrows 2\nxllcorner {6}\nyllcorner {8}\ncellsize {10}\nNODATA_value {11}\n{0} {1} {2}\n{3} {4} {11}\n"},
        {"ESRI centres", kGridEntrySurfer, true,
         "NCOLS 3\r\nNROWS 2\r\nXLLCENTER {6}\r\nYLLCENTER {8}\r\nDX {10}\r\nDY {10}\r\n{0} {1} {2} {3} {4} {5}\r\n"},
        {"Surfer text in rows", kGridEntrySurfer, true,
         "DSAA\r\n3 2\r\n{6} {7}\r\n{8} {9}\r\n{3} {5}\r\n{0} {1} {2}\r\n{3} {4} {5}\r\n"},
        {"Surfer text as a stream", kGridEntrySurfer, true,
         "DSAA\r\n3 2\r\n{6} {7}\r\n{8} {9}\r\n{3} {5}\r\n{0} {1} {2} {3} {4} {5}\r\n"},
        {"XYZ between blanks", kGridEntryXyz, true,
         "{6} {8} {0}\n{7} {8} {1}\n{6} {9} {2}\n{7} {9} {3}\n"},
        {"XYZ between semicolons", kGridEntryXyz, false,
         "X;Y;Z\r\n{6};{8};{0}\r\n{7};{8};{1}\r\n{6};{9};{2}\r\n{7};{9};{3}\r\n"},
        {"XYZ between tabs", kGridEntryXyz, false, "X\tY\tZ\n{6}\t{8}\t{0}\n{7}\t{8}\t{1}\n{6}\t{9}\t{2}\n{7}\t{9}\t{3}\n"},
        {"table between semicolons", kGridEntryDelimited, false, "{0};{1};{2}\r\n{3};{4};{5}\r\n"},
        {"table between tabs", kGridEntryDelimited, false, "{0}\t{1}\t{2}\n{3}\t{4}\t{5}\n"},
    };
    for (const Format& f : formats) {
        const GridReadResult expected = Read(FillFile(f.file, n, plain), f.entry);
        ASSERT_TRUE(expected.ok) << f.name << ": " << expected.error;
        for (const NumberSpelling& s : spellings) {
            if (s.blankInside() && f.blanksSeparate) continue;
            const std::string file = FillFile(f.file, n, s);
            const GridReadResult got = Read(file, f.entry);
            EXPECT_TRUE(got.ok) << f.name << ", " << s.name << ": " << got.error << "\n" << file;
            if (got.ok) EXPECT_EQ(WholeGrid(got.grid), WholeGrid(expected.grid)) << f.name << ", " << s.name << "\n" << file;
        }
    }
}

// The list from a Slovenian spreadsheet: each height as the number it writes, so the cell,
// the drawing's height and every save agree; a field that is no number refuses the file naming the
// line and the text, and a line split by commas keeps them as its separator.
TEST(GridReaders, XyzListsWithDecimalCommasAndCommaSeparatedLists) {
    GridReadResult r = Read("X;Y;Z\r\n405000;123500;195,5\r\n405010;123500;196,25\r\n405000;123510;197,5\r\n"
                            "405010;123510;198\r\n",
                            kGridEntryXyz);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Row(r.grid, 1), "197.5|198");
    EXPECT_EQ(Row(r.grid, 2), "195.5|196.25");
    const auto snap = r.grid.MakeSnapshot();
    EXPECT_EQ(snap->height(1, 1), 197.5f);
    EXPECT_EQ(snap->height(2, 1), 195.5f);
    for (int entry = 1; entry <= 6; ++entry) {
        EXPECT_FALSE(CheckGridSave(r.grid, entry, 3)) << entry;
        const GridReadResult back = Read(WriteGridText(r.grid, entry), GridOpenEntryOf(entry));
        ASSERT_TRUE(back.ok) << entry;
        EXPECT_EQ(Row(back.grid, 1), "197.5|198") << entry;
        EXPECT_EQ(Row(back.grid, 2), "195.5|196.25") << entry;
    }

    r = Read("405000,123500,195.5\n405010,123500,196\n405000,123510,197.5\n405010,123510,198\n", kGridEntryXyz);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Row(r.grid, 2), "195.5|196");
    EXPECT_EQ(r.grid.x2, "405010");
    r = Read("1,2,3\n2,2,4\n1,3,5\n2,3,6\n", kGridEntryXyz);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Row(r.grid, 1), "5|6");

    EXPECT_EQ(Read("X;Y;Z\n405000;123500;195,5\n405010;123500;19x5\n", kGridEntryXyz).error,
              "v vrstici 3 »19x5« ni število.");
    EXPECT_EQ(Read("ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n195,5 1-2\n").error,
              "v vrstici 6 »1-2« ni število.");
    EXPECT_EQ(Read("DSAA\n2 2\n0 1\n0 1\n0 1\n1 2 \n3 \nvišina\n").error, "v vrstici 8 »višina« ni število.");
    EXPECT_EQ(Read("1;2\n3;4,5,6\n", kGridEntryDelimited).error, "v vrstici 2 »4,5,6« ni število.");
}

// An XYZ list whose columns a comma and a blank part, as scripts write millimetres ("x, y, z" with
// three decimals), and its kin: each is the list written with blanks alone, every box and node as
// the store holds them, never a number made of two ("405000.500," is no 405000500). The line is
// split by the format's own rule first: in a line with a "." every "," separates, so a field that
// begins with a comma is no decimal fraction either.
TEST(GridReaders, XyzListsWithACommaBetweenTheColumnsReadAsTheirNumbers) {
    const std::string plain = "405000.500 123500.000 195.500\n405010.500 123500.000 196.250\n"
                              "405000.500 123510.000 197.500\n405010.500 123510.000 198.000\n";
    const GridReadResult twin = Read(plain, kGridEntryXyz);
    ASSERT_TRUE(twin.ok) << twin.error;
    ASSERT_EQ(twin.grid.x1, "405000.5");
    ASSERT_EQ(twin.grid.y1, "123510");
    const auto each = [&plain](const std::string& before, const std::string& between, const std::string& after,
                               const std::string& lineEnd) {
        std::string out;
        for (std::string_view line : SplitAnyLines(plain)) {
            const auto f = BlankFields(line);
            out += before + std::string(f[0]) + between + std::string(f[1]) + between + std::string(f[2]) + after + lineEnd;
        }
        return out;
    };
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"\", \" between the columns", each("", ", ", "", "\n")},
        {"\",\\t\" between the columns", each("", ",\t", "", "\n")},
        {"\",\" and no blank", each("", ",", "", "\n")},
        {"a \",\" after the height", each("", ", ", ",", "\n")},
        {"\" ,\" before each column, CR LF", each("", " ,", "", "\r\n")},
        {"a header \"x, y, z\" and CR LF", "x, y, z\r\n" + each("", ", ", "", "\r\n")},
        {"tabs", each("", "\t", "", "\n")},
        {"quoted, \",\" between", each("\"", "\",\"", "\"", "\r\n")},
        {"quoted, \", \" between", each("\"", "\", \"", "\"", "\r\n")},
    };
    for (const auto& c : cases) {
        const GridReadResult r = Read(c.file, kGridEntryXyz);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        EXPECT_EQ(WholeGrid(r.grid), WholeGrid(twin.grid)) << c.name << "\n" << c.file;
    }

    // A comma next to a blank separates in a line without a "." too: whole numbers after a comma
    // that leads each column, and decimal commas in columns parted by ", ".
    const GridReadResult whole = Read("405000 123500 195.5\n405010 123500 196\n405000 123510 197.5\n", kGridEntryXyz);
    for (const char* file : {"405000 ,123500 ,195.5\n405010 ,123500 ,196\n405000 ,123510 ,197.5\n",
                             "405000, 123500, 195,5\n405010, 123500, 196\n405000, 123510, 197,5\n"}) {
        const GridReadResult r = Read(file, kGridEntryXyz);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(WholeGrid(r.grid), WholeGrid(whole.grid)) << file;
    }
    const GridReadResult decimal = Read("405000,5, 123500, 195,5\n405010,5, 123500, 196\n405000,5, 123510, 197,5\n", kGridEntryXyz);
    ASSERT_TRUE(decimal.ok) << decimal.error;
    EXPECT_EQ(WholeGrid(decimal.grid), WholeGrid(Read("405000.5 123500 195.5\n405010.5 123500 196\n405000.5 123510 197.5\n",
                                                      kGridEntryXyz).grid));

    // What the window's consumers take from the list: the drawing's nodes and heights, the
    // VRML world's place, spacing and heights, and "Shrani kot" as an XYZ list.
    const GridStore g = Read(each("", ", ", "", "\n"), kGridEntryXyz).grid;
    const auto snap = g.MakeSnapshot();
    EXPECT_EQ(snap->nodeX(1), 405000.5);
    EXPECT_EQ(snap->nodeX(2), 405010.5);
    EXPECT_EQ(snap->nodeY(1), 123510);
    EXPECT_EQ(snap->nodeY(2), 123500);
    EXPECT_EQ(snap->height(1, 1), 197.5f);
    EXPECT_EQ(snap->height(2, 2), 196.25f);
    const exchange::SurfaceGrid ex = GridToExchange(g);
    const Workspace ws;
    exchange::ExportOptions options;
    options.scope = exchange::ExportScope::CheckedObjects;
    files::StringSink sink;
    exchange::WriteVrml(ws, options, exchange::VrmlStyle{}, 3, &ex, sink);
    const std::string& world = sink.bytes();
    EXPECT_NE(world.find("translation 405000.5 0 -123510\r\n"), std::string::npos) << world;
    EXPECT_NE(world.find("xDimension 2 zDimension 2 xSpacing 10 zSpacing 10 "), std::string::npos) << world;
    EXPECT_NE(world.find("  [\r\n197.5 198 \r\n195.5 196.25 \r\n  ]"), std::string::npos) << world;
    EXPECT_EQ(WriteGridText(g, 2), "405000.5 123500 195.500\r\n405000.5 123510 197.500\r\n"
                                   "405010.5 123500 196.250\r\n405010.5 123510 198.000\r\n");
}

// A field that says "no value" ("nan" in any case, with a sign; "NODATA_value nan" in an ESRI
// header) is a node without a height in every text grid form, as the form's own no-data value is;
// every other node keeps its height. A NaN in a Surfer binary grid is likewise no height, as its
// blank value is. Each file gives the whole grid its twin gives, which marks the same nodes as the
// form always did.
TEST(GridReaders, NoDataWordsAreNodesWithoutAHeightInEveryForm) {
    for (const char* word : {"nan", "NaN", "NAN", "-nan", "+NaN", "-nan(ind)", "nan(0x7ff8)"}) EXPECT_TRUE(IsNoDataWord(word)) << word;
    for (const char* word : {"", "n", "na", "nana", "nan5", "--nan", "inf", "-", "nan(", "nan(a b)", "1nan", "NODATA"})
        EXPECT_FALSE(IsNoDataWord(word)) << word;

    const struct {
        const char* name;
        int entry;
        std::string file, twin;
    } cases[] = {
        {"ESRI, NODATA_value nan", kGridEntrySurfer,
         "ncols 3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value nan\nnan 0 3\n4 NaN -nan\n",
         "ncols 3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value -9999\n-9999 0 3\n4 -9999 -9999\n"},
        {"ESRI, NODATA_value -9999 and nan nodes", kGridEntrySurfer,
         "ncols 3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value -9999\n1 +NaN 3\n-9999 5 NAN\n",
         "ncols 3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value -9999\n1 -9999 3\n-9999 5 -9999\n"},
        {"ESRI without NODATA_value", kGridEntrySurfer,
         "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n-9999 nan\n0 1\n",
         "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value 7\n-9999 7\n0 1\n"},
        // The program's own list leaves a node without a height out.
        {"XYZ", kGridEntryXyz, "0 0 nan\n10 0 6\n0 10 7\n10 10 -NaN\n", "10 0 6\n0 10 7\n"},
        {"Surfer text, rows", kGridEntrySurfer, "DSAA\n3 2\n0 20\n0 10\n1 6\n1 NAN 3\n4 5 nan\n",
         "DSAA\n3 2\n0 20\n0 10\n1 6\n1 1.70141E+38 3\n4 5 00\n"},
        {"Surfer text, a stream", kGridEntrySurfer, "DSAA\n3 2\n0 20\n0 10\n1 6\n1 NAN 3 4 5 nan\n",
         "DSAA\n3 2\n0 20\n0 10\n1 6\n1 1.70141E+38 3 4 5 1.70141E+38\n"},
        {"table", kGridEntryDelimited, "1;nan;3\r\n-NAN;5;6\r\n", "1;00;3\r\n00;5;6\r\n"},
        {"Surfer 6", kGridEntrySurfer, Surfer6(3, 2, 0, 20, 0, 10, {1, std::nanf(""), 3, 4, 5, -std::nanf("")}),
         Surfer6(3, 2, 0, 20, 0, 10, {1, 1.70141e38f, 3, 4, 5, 1.70141e38f})},
        {"Surfer 7", kGridEntrySurfer, Surfer7(2, 3, 100, 200, 10, 5, {1, std::nan(""), 3, 4, 5, -std::nan("")}),
         Surfer7(2, 3, 100, 200, 10, 5, {1, 1.70141e38, 3, 4, 5, 1.70141e38})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GridReadResult got = Read(c.file, c.entry), twin = Read(c.twin, c.entry);
        ASSERT_TRUE(got.ok) << got.error;
        ASSERT_TRUE(twin.ok) << twin.error;
        EXPECT_EQ(WholeGrid(got.grid), WholeGrid(twin.grid));
    }
    // A header that names no-data by a word takes the nodes it writes so, and keeps a node of -9999
    // (or 0) as the height it is.
    const GridReadResult r =
        Read("ncols 3\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value nan\n-9999 0 nan\n");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Row(r.grid, 1), "-9999|0|");
    // A no-data word where the grid needs a number (a corner, a cell size) is no number.
    EXPECT_EQ(Read("ncols 2\nnrows 2\nxllcorner nan\nyllcorner 0\ncellsize 1\n1 2\n3 4\n").error,
              "v vrstici 3 »nan« ni število.");
    EXPECT_EQ(Read("DSAA\n2 2\n0 nan\n0 1\n0 1\n1 2\n3 4\n").error, "v vrstici 3 »nan« ni število.");
}

// A delimited table saved by a spreadsheet with its numbers in double quotes: each field is the
// number without them, and the line's separator is the one outside the quotes. A quoted field with
// no number is refused naming the line and the text without its quotes.
TEST(GridReaders, DelimitedTablesWithQuotedNumbers) {
    const GridReadResult twin = Read("405000.5;123500;195.5\n405010.5;123510;-196.25\n", kGridEntryDelimited);
    ASSERT_TRUE(twin.ok);
    for (const char* file : {"\"405.000,500\",\"123.500,000\",\"195,500\"\r\n\"405.010,500\",\"123.510,000\",\"-196,250\"\r\n",
                             "\"405.000,500\";\"123.500,000\";\"195,500\"\n405.010,500;123.510,000;\"-196,25\"\n",
                             "\"405000,5\"\t\"123500\"\t195,5\n405010,5\t\"123 510\"\t−196,25\n",
                             "\"405000.5\" \"123500\" \"195.5\"\n\"405010.5\" 123510 \"-196.25\"\n"}) {
        const GridReadResult r = Read(file, kGridEntryDelimited);
        ASSERT_TRUE(r.ok) << file << ": " << r.error;
        EXPECT_EQ(WholeGrid(r.grid), WholeGrid(twin.grid)) << file;
    }
    EXPECT_EQ(Read("\"1,5\",\"2,5\"\n\"3,5\",\"vrh, jama\"\n", kGridEntryDelimited).error,
              "v vrstici 2 »vrh, jama« ni število.");
}

namespace {

// A small elevation model of Gauss-Krüger size: 3 rows (north first) by 4 columns, nodes 10 m apart
// from (405005, 123525), heights of thousands that single precision holds exactly; `hole` marks the
// two nodes without a height.
constexpr int kToolRows = 3, kToolCols = 4;
constexpr double kToolHeights[kToolRows][kToolCols] = {
    {1195.5, 1196.25, 1197, 1198}, {1199, 1200.125, 1201, 1201.5}, {1202.5, 1203, 1204.75, 1205}};
bool Hole(int r, int c) {
    return (r == 0 && c == 2) || (r == 1 && c == 3);
}
double ToolX(int c) {
    return 405005 + 10 * c;
}
double ToolY(int r) {
    return 123525 - 10 * r;
}

// The source grid a GIS program holds, as an ESRI grid with its no-data value `nodata`.
std::string ToolSource(const std::string& nodata) {
    std::string s = "ncols 4\nnrows 3\nxllcorner 405000\nyllcorner 123500\ncellsize 10\nNODATA_value " + nodata + "\n";
    for (int r = 0; r < kToolRows; ++r) {
        for (int c = 0; c < kToolCols; ++c)
            s += (c ? " " : "") + (Hole(r, c) ? nodata : text::PlainNumber(kToolHeights[r][c]));
        s += "\n";
    }
    return s;
}

// "%.3f" of a height, as scripts and GDAL's DECIMAL_PRECISION=3 write it.
std::string ThreeDecimals(double v) {
    return text::FixedNumber(v, 3);
}

// The same grid written plainly in each form, its nodes without a height as the program's own saves
// mark them (Surfer's blank value, left out of an XYZ list); `xyzHeight` gives an XYZ node's text
// where a file writes every node (a list has no no-data value: GDAL writes -9999 as a height).
std::string PlainEsri() {
    return ToolSource("-9999");
}
std::string PlainXyz(const std::function<std::string(int, int)>& height) {
    std::string s;
    for (int r = 0; r < kToolRows; ++r)
        for (int c = 0; c < kToolCols; ++c) {
            const std::string z = height(r, c);
            if (!z.empty()) s += text::PlainNumber(ToolX(c)) + " " + text::PlainNumber(ToolY(r)) + " " + z + "\n";
        }
    return s;
}
std::string PlainSurferText() {
    std::string s = "DSAA\n4 3\n405005 405035\n123505 123525\n1195.5 1205\n";
    for (int r = kToolRows - 1; r >= 0; --r) {
        for (int c = 0; c < kToolCols; ++c) s += (c ? " " : "") + (Hole(r, c) ? std::string("1.70141E+38") : text::PlainNumber(kToolHeights[r][c]));
        s += "\n";
    }
    return s;
}
template <class T>
std::vector<T> SouthFirst(T blank) {
    std::vector<T> v;
    for (int r = kToolRows - 1; r >= 0; --r)
        for (int c = 0; c < kToolCols; ++c) v.push_back(Hole(r, c) ? blank : static_cast<T>(kToolHeights[r][c]));
    return v;
}

// A Python script that writes the grid's points (x, y, z: None for a node without a height) or its
// rows of heights to the file named by its first argument.
std::string PythonData(bool points, bool withHoles) {
    std::string s = points ? "pts = [" : "rows = [";
    for (int r = 0; r < kToolRows; ++r) {
        if (!points) s += "[";
        for (int c = 0; c < kToolCols; ++c) {
            const std::string z = withHoles && Hole(r, c) ? "float('nan')" : text::PlainNumber(kToolHeights[r][c]);
            s += points ? "(" + text::PlainNumber(ToolX(c)) + ", " + text::PlainNumber(ToolY(r)) + ", " + z + "), " : z + ", ";
        }
        if (!points) s += "], ";
    }
    return s + "]\n";
}

} // namespace

// Files as real tools write them, read by our reader, each giving the whole grid store (every node,
// the extent, the counts and the cell sizes) its twin written plainly gives: gdal_translate in every
// grid form it offers, from a source grid with NaN no-data and one with -9999 no-data; XYZ lists and
// height tables as scripts and spreadsheets write them (Python's print and its csv module, which
// writes rows as spreadsheets do: CR LF, a field holding the separator in double quotes). The tools
// are run here (gdal-bin and python3, from scripts/setup); a tool that is missing fails the test.
TEST(GridReadersTools, FilesWrittenByToolsReadAsTheirPlainTwins) {
    vl::testing::TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string p = (dir.path / name).string();
        EXPECT_TRUE(files::WriteFileAtomically(p, bytes));
        return p;
    };
    const auto run = [&](const std::vector<std::string>& args) {
        const vl::testing::ToolRun r = vl::testing::RunCapture(args);
        EXPECT_EQ(r.status, 0) << args[0] << " (from scripts/setup) failed: " << r.out;
        return r.status == 0;
    };
    const auto read = [](const std::string& path, int entry) {
        const auto bytes = files::ReadWholeFile(path);
        return bytes ? Read(*bytes, entry) : GridReadResult{};
    };
    const GridReadResult esri = Read(PlainEsri());
    ASSERT_TRUE(esri.ok) << esri.error;
    const auto heights = [&](const std::function<std::string(double)>& spell, const std::string& hole) {
        return [spell, hole](int r, int c) { return Hole(r, c) ? hole : spell(kToolHeights[r][c]); };
    };
    const auto plainHeights = [](double v) { return text::PlainNumber(v); };

    struct Case {
        std::string name;
        int entry;
        std::vector<std::string> tool; // {file} stands for the file written
        std::string twin;               // the same grid written plainly
    };
    std::vector<Case> cases;
    for (const std::string nodata : {"nan", "-9999"}) {
        const std::string src = write("source_" + nodata + ".asc", ToolSource(nodata));
        const auto gdal = [&](std::vector<std::string> options) {
            std::vector<std::string> args = {"gdal_translate", "-q"};
            args.insert(args.end(), options.begin(), options.end());
            args.push_back(src);
            args.push_back("{file}");
            return args;
        };
        const std::string xyzHole = nodata == "nan" ? std::string() : nodata;
        const std::string xyzHole3 = nodata == "nan" ? std::string() : ThreeDecimals(-9999);
        const std::string s6 = Surfer6(4, 3, 405005, 405035, 123505, 123525, SouthFirst<float>(1.70141e38f));
        const std::string s7 = Surfer7(3, 4, 405005, 123505, 10, 10, SouthFirst<double>(1.70141e38));
        cases.push_back({"AAIGrid, " + nodata, kGridEntrySurfer, gdal({"-of", "AAIGrid"}), PlainEsri()});
        cases.push_back({"AAIGrid DECIMAL_PRECISION=3, " + nodata, kGridEntrySurfer,
                         gdal({"-of", "AAIGrid", "-co", "DECIMAL_PRECISION=3"}), PlainEsri()});
        cases.push_back({"XYZ, " + nodata, kGridEntryXyz, gdal({"-of", "XYZ"}), PlainXyz(heights(plainHeights, xyzHole))});
        cases.push_back({"XYZ \",\" DECIMAL_PRECISION=3 and a header, " + nodata, kGridEntryXyz,
                         gdal({"-of", "XYZ", "-co", "COLUMN_SEPARATOR=,", "-co", "DECIMAL_PRECISION=3", "-co",
                               "ADD_HEADER_LINE=YES"}),
                         PlainXyz(heights(ThreeDecimals, xyzHole3))});
        cases.push_back({"XYZ \";\", " + nodata, kGridEntryXyz, gdal({"-of", "XYZ", "-co", "COLUMN_SEPARATOR=;"}),
                         PlainXyz(heights(plainHeights, xyzHole))});
        cases.push_back({"XYZ tabs, " + nodata, kGridEntryXyz, gdal({"-of", "XYZ", "-co", "COLUMN_SEPARATOR=\t"}),
                         PlainXyz(heights(plainHeights, xyzHole))});
        cases.push_back({"GSAG, " + nodata, kGridEntrySurfer, gdal({"-of", "GSAG"}), PlainSurferText()});
        cases.push_back({"GSBG, " + nodata, kGridEntrySurfer, gdal({"-of", "GSBG"}), s6});
        cases.push_back({"GS7BG, " + nodata, kGridEntrySurfer, gdal({"-of", "GS7BG"}), s7});
    }
    // Scripts and spreadsheets. A Slovenian sheet prints its numbers with "." digit groups and a
    // decimal comma; saved with "," its csv quotes each of them.
    const std::string slovenian = "def sl(v): return f'{v:,.3f}'.replace(',', '_').replace('.', ',').replace('_', '.')\n";
    const auto python = [](const std::string& script) { return std::vector<std::string>{"python3", "-c", script, "{file}"}; };
    const std::string threeHoles = PlainXyz(heights(ThreeDecimals, ""));
    const auto full = [](int r, int c) { return ThreeDecimals(kToolHeights[r][c]); };
    cases.push_back({"a script's \"x, y, z\" with nan", kGridEntryXyz,
                     python("import sys\n" + PythonData(true, true) +
                            "with open(sys.argv[1], 'w') as f:\n"
                            "    for x, y, z in pts: f.write(f'{x:.3f}, {y:.3f}, {z:.3f}\\n')\n"),
                     threeHoles});
    cases.push_back({"a script's \"x,\\ty,\\tz\" with nan", kGridEntryXyz,
                     python("import sys\n" + PythonData(true, true) +
                            "with open(sys.argv[1], 'w') as f:\n"
                            "    for x, y, z in pts: f.write(f'{x:.3f},\\t{y:.3f},\\t{z:.3f}\\n')\n"),
                     threeHoles});
    cases.push_back({"csv with a header, CR LF", kGridEntryXyz,
                     python("import sys, csv\n" + PythonData(true, true) +
                            "with open(sys.argv[1], 'w', newline='') as f:\n"
                            "    w = csv.writer(f); w.writerow(['x', 'y', 'z'])\n"
                            "    for p in pts: w.writerow([f'{v:.3f}' for v in p])\n"),
                     threeHoles});
    cases.push_back({"a Slovenian sheet saved with \";\"", kGridEntryXyz,
                     python("import sys, csv\n" + PythonData(true, false) + slovenian +
                            "with open(sys.argv[1], 'w', newline='') as f:\n"
                            "    w = csv.writer(f, delimiter=';'); w.writerow(['X', 'Y', 'Z'])\n"
                            "    for p in pts: w.writerow([sl(v) for v in p])\n"),
                     PlainXyz(full)});
    cases.push_back({"a Slovenian sheet saved with \",\", its numbers quoted", kGridEntryXyz,
                     python("import sys, csv\n" + PythonData(true, false) + slovenian +
                            "with open(sys.argv[1], 'w', newline='') as f:\n"
                            "    w = csv.writer(f); w.writerow(['X', 'Y', 'Z'])\n"
                            "    for p in pts: w.writerow([sl(v) for v in p])\n"),
                     PlainXyz(full)});
    std::string table; // the heights as a table written plainly
    for (int r = 0; r < kToolRows; ++r) {
        for (int c = 0; c < kToolCols; ++c) table += (c ? " " : "") + text::PlainNumber(kToolHeights[r][c]);
        table += "\n";
    }
    for (const auto& [name, delimiter] : {std::pair{"\";\"", ";"}, std::pair{"\",\", its numbers quoted", ","},
                                          std::pair{"tabs", "\\t"}})
        cases.push_back({std::string("a Slovenian sheet's heights saved with ") + name, kGridEntryDelimited,
                         python("import sys, csv\n" + PythonData(false, false) + slovenian +
                                "with open(sys.argv[1], 'w', newline='') as f:\n"
                                "    w = csv.writer(f, delimiter='" + delimiter + "')\n"
                                "    for row in rows: w.writerow([sl(v) for v in row])\n"),
                         table});

    int n = 0;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.path / ("tool_" + text::IntText(n++))).string();
        for (std::string& a : c.tool)
            if (a == "{file}") a = path;
        if (!run(c.tool)) continue;
        const GridReadResult got = read(path, c.entry), twin = Read(c.twin, c.entry);
        ASSERT_TRUE(twin.ok) << twin.error << "\n" << c.twin;
        EXPECT_TRUE(got.ok) << got.error << "\n" << *files::ReadWholeFile(path);
        EXPECT_EQ(WholeGrid(got.grid), WholeGrid(twin.grid)) << *files::ReadWholeFile(path);
        // Every grid form holds the same grid the plain ESRI file holds (a table has no extent; an
        // XYZ node keeps the text the list writes, and a list holds -9999 as the height it writes).
        if (c.entry == kGridEntrySurfer) {
            EXPECT_EQ(WholeGrid(twin.grid), WholeGrid(esri.grid));
        }
    }
}
