// The point overlay: table editing rules, reading delimited text and point Shapefiles (made by
// ogr2ogr from a CSV the test writes), writing text, DXF and Shapefile sets read back by ogrinfo.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/files/file_io.h"
#include "core/text/binary.h"
#include "core/text/codepage.h"
#include "layers/overlay_readers.h"
#include "layers/overlay_writer.h"
#include "layers/point_table.h"
#include "run_tool.h"

using namespace vl;
using namespace vl::layers;

namespace {

namespace fs = std::filesystem;

PointTable Table(std::initializer_list<std::array<const char*, 7>> rows) {
    PointTable t;
    t.rows.clear();
    for (const auto& r : rows) {
        OverlayRow row{};
        for (int c = 0; c < 7; ++c) row[static_cast<std::size_t>(c + 1)] = r[static_cast<std::size_t>(c)];
        t.rows.push_back(row);
    }
    t.Renumber();
    return t;
}

std::string Col(const PointTable& t, int c) {
    std::string s;
    for (int r = 1; r <= t.rowCount(); ++r) s += (r > 1 ? "|" : "") + t.cell(r, c);
    return s;
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("grid_overlay_" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    std::string operator/(const char* name) const { return (path / name).string(); }
};

} // namespace

TEST(OverlayTable, LabelsExtentsRangesAndRows) {
    PointTable t = Table({{"Jama 1", "100", "200", "", "3", "", ""},
                          {"Velika JAMA", "250.5", "", "", "", "", ""},
                          {"Brezno", "7", "8", "9", "7", "x", "c"}});
    t.ComputeOverlayExtents();
    EXPECT_EQ(t.extents.geoXmin, 7);
    EXPECT_EQ(t.extents.geoXmax, 250.5);
    EXPECT_EQ(t.extents.geoZmax, 200);
    EXPECT_EQ(t.extents.geoYmin, 9);
    t.AttributeRange(0, t.mn1, t.mx1);
    EXPECT_EQ(t.mn1, 0);
    EXPECT_EQ(t.mx1, 8);

    t.labelParts = {true, true, true, false, true};
    t.RebuildLabels();
    EXPECT_EQ(Col(t, kLabelColumn), "1 - Jama 1 (3 )||3 - Brezno (7 c)");
    t.labelParts = {false, true, false, false, false};
    t.labelFilter = "jam";
    t.RebuildLabels();
    t.ApplyLabelFilter();
    EXPECT_EQ(Col(t, kLabelColumn), "Jama 1||");

    t.InsertRow(2);
    EXPECT_EQ(t.rowCount(), 4);
    EXPECT_EQ(Col(t, kKeyColumn), "1|2|3|4");
    EXPECT_EQ(t.cell(3, 1), "Velika JAMA");
    EXPECT_EQ(t.RemoveRows(3, 2, 3), 2);
    EXPECT_EQ(Col(t, kNameColumn), "Jama 1|Brezno");
    EXPECT_EQ(t.RemoveRows(1, 2, 1), 1); // all selected: the first row stays
    EXPECT_EQ(Col(t, kNameColumn), "Jama 1");
    t.DropLastRow();
    EXPECT_EQ(t.cell(1, 1), "");
    EXPECT_EQ(t.cell(1, 0), "1");

    PointTable n;
    EXPECT_TRUE(n.SetRowCountFromAnswer("12,5"));
    EXPECT_EQ(n.rowCount(), 12);
    EXPECT_FALSE(n.SetRowCountFromAnswer("40000"));
    EXPECT_EQ(n.rowCount(), kMaxOverlayRows);
    EXPECT_TRUE(n.SetRowCountFromAnswer("-5"));
    EXPECT_EQ(n.rowCount(), 0);
}

TEST(OverlayTable, RowCountRenumbersEveryKey) {
    // After a sort the keys no longer run 1, 2, ...; the row count rewrites all of them, in the rows'
    // present order, whether it adds rows, keeps them or drops some.
    for (const auto& [answer, keys, names] :
         {std::tuple{"3", "1|2|3", "a|b|c"}, {"4", "1|2|3|4", "a|b|c|"}, {"2", "1|2", "a|b"}}) {
        PointTable t = Table({{"c", "", "", "", "", "", ""}, {"a", "", "", "", "", "", ""}, {"b", "", "", "", "", "", ""}});
        t.SortByColumn(kNameColumn);
        EXPECT_EQ(Col(t, kKeyColumn), "2|3|1");
        EXPECT_TRUE(t.SetRowCountFromAnswer(answer));
        EXPECT_EQ(Col(t, kKeyColumn), keys);
        EXPECT_EQ(Col(t, kNameColumn), names);
    }
}

TEST(OverlayTable, ToolsTitleLinePasteSort) {
    PointTable t = Table({{"a", "1", "2", "100", "", "", ""}, {"b", "3", "4", "", "", "", ""}});
    EXPECT_EQ(t.AddToColumn(kHeightColumn, "2,5"), ValueChange::kApplied);
    EXPECT_EQ(Col(t, kHeightColumn), "102.5|2.5");
    EXPECT_EQ(t.MultiplyColumn(kHeightColumn, "abc"), ValueChange::kNothing);
    t.SwapEastNorth();
    EXPECT_EQ(Col(t, kEastColumn), "2|4");

    t.TitleLineOn();
    EXPECT_EQ(t.header[1], "a");
    EXPECT_EQ(t.header[5], "? (A)");
    EXPECT_EQ(t.rowCount(), 1);
    t.TitleLineOff("X: ", "Y: ", "Z: ");
    EXPECT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.cell(1, 1), "a");
    EXPECT_EQ(t.cell(1, 5), "");
    EXPECT_EQ(t.header[2], "X: ");

    // Linux clipboard: LF line ends; "," becomes "." everywhere; the table does not grow.
    PointTable p = Table({{"", "", "", "", "", "", ""}, {"", "", "", "", "", "", ""}});
    const OverlayBlock b = p.Paste({1, 1, 1, 1}, "Jama, vhod\t1,5\n@x\t2\nz\t3\n");
    EXPECT_EQ(b.bottom(), 2);
    EXPECT_EQ(b.right(), 2);
    EXPECT_EQ(Col(p, 1), "Jama. vhod|@x");
    EXPECT_EQ(Col(p, 2), "1.5|2");
    EXPECT_EQ(p.CopyText({1, 1, 2, 2}), "Jama. vhod\t1.5\r\n@x\t2\r\n");

    PointTable s;
    s.rows.clear();
    for (int i = 1; i <= 12; ++i) {
        OverlayRow r{};
        r[1] = std::string(1, static_cast<char>('a' + (i * 5) % 12));
        s.rows.push_back(r);
    }
    s.Renumber();
    s.SortByColumn(1);
    EXPECT_EQ(s.cell(1, 1), "a");
    s.SortByColumn(1); // sorting back restores the original order
    EXPECT_EQ(Col(s, 0), "1|2|3|4|5|6|7|8|9|10|11|12");
}

TEST(OverlayTable, ConversionSkipsRowsWithoutCoordinates) {
    PointTable t = Table({{"vhod", "5463190", "5103869", "", "", "", ""}, {"", "", "", "", "", "", ""}});
    EXPECT_EQ(t.ConvertCoordinates(true, true, 3), 0);
    EXPECT_EQ(t.cell(1, kEastColumn).substr(0, 9), "14.519299");
    EXPECT_EQ(t.cell(2, kEastColumn), ""); // an empty row is no point at 0, 0
    EXPECT_EQ(t.ConvertCoordinates(false, true, 3), 0);
    EXPECT_EQ(t.cell(1, kEastColumn), "5463190");
    EXPECT_EQ(t.cell(1, kNorthColumn), "5103869");
    PointTable bad = Table({{"x", "1e100", "1e100", "", "", "", ""}});
    EXPECT_EQ(bad.ConvertCoordinates(true, true, 3), 1);
}

// A coordinate that cannot be held at all stops the conversion at its row, whichever of the two cells
// holds it: the row and every later row keep their texts, the rows before it are converted.
TEST(OverlayTable, ConversionStopsAtTheFirstUnreadableCoordinate) {
    struct Case {
        const char* east;
        const char* north;
    };
    for (const Case& c : {Case{"1e400", "5103869"}, Case{"5463190", "1e400"}, Case{"-1e400", "-1e400"}}) {
        for (bool toWgs : {true, false}) {
            PointTable t = Table({{"a", "5463190", "5103869", "", "", "", ""},
                                  {"b", c.east, c.north, "", "", "", ""},
                                  {"c", "5463200", "5103870", "", "", "", ""}});
            if (!toWgs) {
                t.cell(1, kEastColumn) = "14.5";
                t.cell(1, kNorthColumn) = "46.05";
                t.cell(3, kEastColumn) = "14.6";
                t.cell(3, kNorthColumn) = "46.1";
            }
            const std::string first = t.cell(1, kEastColumn), last = t.cell(3, kEastColumn);
            EXPECT_EQ(t.ConvertCoordinates(toWgs, true, 3), 2) << c.east << " " << c.north;
            EXPECT_NE(t.cell(1, kEastColumn), first); // converted before the row that failed
            EXPECT_EQ(t.cell(2, kEastColumn), c.east);
            EXPECT_EQ(t.cell(2, kNorthColumn), c.north);
            EXPECT_EQ(t.cell(3, kEastColumn), last);
        }
    }
}

TEST(OverlayReaders, DelimitedText) {
    PointTable settings;
    settings.separator = ";";
    OverlayReadResult r = ReadOverlayText("Jama, vhod;5,5;6;7;1;2;3\r\n\r\nB;1;2\nC\r", settings, "E", "N", "H");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table.rowCount(), 3);
    EXPECT_EQ(r.table.cell(1, 1), "Jama, vhod"); // names stay as read
    EXPECT_EQ(r.table.cell(1, 2), "5.5");
    EXPECT_EQ(r.table.cell(3, 0), "3");
    EXPECT_EQ(r.table.header[2], "E");

    settings.columns = {false, true, true, false, false, false, false};
    settings.separator = "[Space]";
    settings.titleLine = true;
    r = ReadOverlayText("y x\n1  2\n", settings, "E", "N", "H");
    EXPECT_EQ(r.table.header[2], "y");
    EXPECT_EQ(r.table.cell(1, 2), "1");
    EXPECT_EQ(r.table.cell(1, 3), ""); // two blanks: an empty field

    settings.columns.fill(false);
    r = ReadOverlayText("a", settings, "E", "N", "H");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Nobena rubrika ni obkljukana!");

    // Windows-1250 and UTF-8 both read as the same letters.
    PointTable plain;
    EXPECT_EQ(ReadOverlayText(text::Utf8ToCp1250("Čuk\t1\t2\n"), plain, "E", "N", "H").table.cell(1, 1), "Čuk");
    EXPECT_EQ(ReadOverlayText("Čuk\t1\t2\n", plain, "E", "N", "H").table.cell(1, 1), "Čuk");

    std::string many;
    for (int i = 0; i < 33000; ++i) many += "p\t1\t2\n";
    r = ReadOverlayText(many, plain, "E", "N", "H");
    EXPECT_EQ(r.table.rowCount(), kMaxOverlayRows);
    EXPECT_EQ(r.message, "Število vrstic je omejeno na 32767.");
}

// A text table's line as spreadsheets and GIS programs write it: a field wholly in quotes is its text
// without them, a doubled quote one quote, the separator in it kept, whichever one-character separator
// the window is set to; a table of blanks or of "[Enter]" takes no quotes and splits at every
// separator, quotes and all, as it always did. Each line gives the cells of the same row written
// plainly.
TEST(OverlayReaders, AQuotedFieldIsReadWhole) {
    struct Case {
        const char* line;
        const char* separator;
        std::array<const char*, 7> cells; // name, east, north, height, A, B, C
    } cases[] = {
        {"\"Jama, vhod\",463190.5,123460.25,512.5", ",", {"Jama, vhod", "463190.5", "123460.25", "512.5", "", "", ""}},
        {"Jama,\"463190,5\",\"123460,25\",\"512,5\"", ",", {"Jama", "463190.5", "123460.25", "512.5", "", "", ""}},
        {"V2,\"463200\",\"123470\",\"520\"", ",", {"V2", "463200", "123470", "520", "", "", ""}},
        {"\"Jama\",\"463.190,5\",\"-123.460,25\",\"\",\"1,5\",\"vhod \"\"2\"\"\",\"x\"", ",",
         {"Jama", "463190.5", "-123460.25", "", "1.5", "vhod \"2\"", "x"}},
        {" \"Jama, vhod\" , \"1,5\" ,2", ",", {"Jama, vhod", "1.5", "2", "", "", "", ""}}, // blanks around
        {"\"Jama; vhod\";\"463190,5\";123460", ";", {"Jama; vhod", "463190.5", "123460", "", "", "", ""}},
        {"\"Jama\tvhod\"\t\"463190,5\"\t\"123460\"", "[Tab]", {"Jama\tvhod", "463190.5", "123460", "", "", "", ""}},
        {"\"A|B\"|1|2", "|", {"A|B", "1", "2", "", "", "", ""}},
        // Not wholly in quotes: as it stands.
        {"5\" kamen,1,2", ",", {"5\" kamen", "1", "2", "", "", "", ""}},
        {"\"a\"b,1,2", ",", {"\"a\"b", "1", "2", "", "", "", ""}},
        // No quotes in a table of blanks, nor of a separator of several characters.
        {"\"Jama vhod\" 1 2", "[Space]", {"\"Jama", "vhod\"", "1", "2", "", "", ""}},
        {"\"A[Enter]B\"[Enter]1[Enter]2", "[Enter]", {"\"A", "B\"", "1", "2", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PointTable settings;
        settings.separator = c.separator;
        const OverlayReadResult r = ReadOverlayText(std::string(c.line) + "\r\n", settings, "E", "N", "H");
        ASSERT_TRUE(r.ok) << r.message;
        PointTable want = Table({c.cells});
        want.separator = c.separator;
        want.SetStandardHeader("E", "N", "H");
        ASSERT_EQ(r.table.rowCount(), 1);
        EXPECT_EQ(r.table.header, want.header);
        EXPECT_EQ(r.table.rows[0], want.rows[0]);
    }
    // The title line by the same split.
    PointTable titled;
    titled.separator = ",";
    titled.titleLine = true;
    const OverlayReadResult r =
        ReadOverlayText("\"Ime\",\"GK-Y\",\"GK-X\",\"Z\",\"vrsta, tip\"\r\nA,1,2,3,4\r\n", titled, "E", "N", "H");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table.header[kNameColumn], "Ime");
    EXPECT_EQ(r.table.header[kEastColumn], "GK-Y");
    EXPECT_EQ(r.table.header[kAttributeA], "A (vrsta. tip)");
}

// A row whose east or north is no number (a text, or a quote a file left in it) is no point on any
// route: it gets no label, counts in no extent, is drawn nowhere (overlay_drawing_test), and the DXF and
// the Shapefile save have no point of it, never one at 0; the text save writes it as it stands, and it
// opens again as the same row. The table's real points are where their numbers put them.
TEST(OverlayWriter, ARowWhoseEastOrNorthIsNoNumberIsNoPointOnAnyRoute) {
    PointTable t = Table({{"Jama", "\"463190", "5\"", "512", "", "", ""},
                          {"V1", "abc", "123460", "1", "", "", ""},
                          {"V2", "463200", "sever", "", "", "", ""},
                          {"V3", "463210.5", "123470", "520", "", "", ""}});
    t.separator = ";";
    EXPECT_FALSE(t.isPoint(1));
    EXPECT_FALSE(t.isPoint(2));
    EXPECT_FALSE(t.isPoint(3));
    EXPECT_TRUE(t.isPoint(4));
    t.RebuildLabels();
    EXPECT_EQ(Col(t, kLabelColumn), "|||V3");
    t.ComputeOverlayExtents();
    EXPECT_EQ(t.extents.geoXmin, 463200);
    EXPECT_EQ(t.extents.geoXmax, 463210.5);
    EXPECT_EQ(t.extents.geoZmax, 123470);
    for (OverlayRow& row : t.rows) row[kLabelColumn].clear(); // as a file holds the table

    for (const OverlayFormat f : {OverlayFormat::kDxf, OverlayFormat::kShapefile, OverlayFormat::kText})
        EXPECT_FALSE(CheckOverlaySave(t, f, 3)) << static_cast<int>(f);
    // The DXF: one POINT and one TEXT, at V3.
    const std::string dxf = WriteOverlayDxf(t);
    std::size_t points = 0;
    for (std::size_t at = dxf.find("\r\nPOINT\r\n"); at != std::string::npos; at = dxf.find("\r\nPOINT\r\n", at + 1))
        ++points;
    EXPECT_EQ(points, 1u);
    EXPECT_NE(dxf.find(" 10\r\n463210.5\r\n 20\r\n123470\r\n 30\r\n520\r\n"), std::string::npos) << dxf;
    EXPECT_EQ(dxf.find(" 10\r\n0\r\n"), std::string::npos) << dxf;
    // The Shapefile: one record, V3.
    const ShapefileSet set = WriteOverlayShapefile(t);
    const OverlayReadResult shp = ReadOverlayShapefile(set.shp, std::string_view(set.dbf), std::string_view(set.cpg),
                                                       PointTable{}, 3, "E", "N", "H");
    ASSERT_TRUE(shp.ok);
    ASSERT_EQ(shp.table.rowCount(), 1);
    EXPECT_EQ(shp.table.cell(1, kNameColumn), "V3");
    EXPECT_EQ(shp.table.cell(1, kEastColumn), "463210.5");
    EXPECT_EQ(shp.table.cell(1, kHeightColumn), "520");
    // The text: every row as it stands, opened again as the same rows.
    const OverlayReadResult txt = ReadOverlayText(WriteOverlayText(t), t, "E", "N", "H");
    ASSERT_TRUE(txt.ok);
    EXPECT_EQ(txt.table.rows, t.rows);
}

// Shapefiles made by GDAL from a CSV open with their points and attributes: points with and without Z,
// Z written without its measure (36-byte records), UTF-8 names under a .cpg.
TEST(OverlayReadersGdal, ShapefilesMadeByOgr2ogr) {
    TempDir d;
    ASSERT_TRUE(files::WriteFileAtomically(d / "points.csv",
                                           "ime,vrsta,globina,x,y,z\nČrna jama,brezno,12.5,463190.25,103869.5,512\n"
                                           "Vhod,jama,3,463200,103880,520\n"));
    for (const char* dim : {"XY", "XYZ"}) {
        SCOPED_TRACE(dim);
        int status = -1;
        RunTool("ogr2ogr -f 'ESRI Shapefile' -lco ENCODING=UTF-8 -dim " + std::string(dim) +
                    " -oo X_POSSIBLE_NAMES=x -oo Y_POSSIBLE_NAMES=y -oo Z_POSSIBLE_NAMES=z -oo KEEP_GEOM_COLUMNS=NO '" +
                    (d / "out") + "' '" + (d / "points.csv") + "'",
                &status);
        ASSERT_EQ(status, 0) << "ogr2ogr (gdal-bin) is needed";
        const auto shp = files::ReadWholeFile(d / "out/points.shp");
        const auto dbf = files::ReadWholeFile(d / "out/points.dbf");
        const auto cpg = files::ReadWholeFile(d / "out/points.cpg");
        ASSERT_TRUE(shp && dbf && cpg);
        PointTable start;
        const OverlayReadResult r = ReadOverlayShapefile(*shp, std::string_view(*dbf), std::string_view(*cpg), start,
                                                         2, "E", "N", "H");
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.shapeType, std::string(dim) == "XY" ? 1 : 11);
        ASSERT_EQ(r.table.rowCount(), 2);
        EXPECT_EQ(r.table.cell(1, kNameColumn), "Črna jama");
        EXPECT_EQ(r.table.cell(1, kEastColumn), "463190.25");
        EXPECT_EQ(r.table.cell(2, kNorthColumn), "103880");
        EXPECT_EQ(r.table.cell(1, kAttributeA), "brezno");
        EXPECT_EQ(r.table.cell(1, kAttributeA + 1), "12.5");
        EXPECT_EQ(r.table.header[kNameColumn], "ime");
        EXPECT_EQ(r.table.cell(2, kHeightColumn), std::string(dim) == "XY" ? "" : "520");
        EXPECT_TRUE(r.table.columns[4]);
        fs::remove_all(d / "out");
    }
    // Not a point layer, or no file at all.
    PointTable start;
    std::string poly = std::string(100, '\0');
    poly.replace(32, 4, text::EncodeInt32Bytes(5, false));
    const OverlayReadResult bad = ReadOverlayShapefile(poly, std::nullopt, std::nullopt, start, 3, "E", "N", "H");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message, "Izbrani shapefile ne vsebuje točkovnega sloja!");
    EXPECT_FALSE(ReadOverlayShapefile("", std::nullopt, std::nullopt, start, 3, "E", "N", "H").ok);
}

// The dBASE texts of a point Shapefile are read in the code page the set declares: its .cpg first,
// then the language driver byte of Windows-1250; a set that declares neither, or a code page the
// program does not hold, has each text guessed as before (UTF-8 when it is valid UTF-8 beyond ASCII).
// "ČŽ" in Windows-1250 is C8 8E, which as UTF-8 is "Ȏ". A set GDAL writes in Windows-1250 reads so.
TEST(OverlayReaders, ShapefileTextsInTheCodePageTheSetDeclares) {
    PointTable t = Table({{"ČŽ", "1", "2", "3", "", "", ""}});
    const ShapefileSet set = WriteOverlayShapefile(t);
    struct Case {
        std::optional<std::string> cpg;
        unsigned char driver;
        const char* name;
    } cases[] = {
        {std::nullopt, 0xC8, "ČŽ"},       {"1250", 0x00, "ČŽ"},       {"CP1250\r\n", 0x00, "ČŽ"},
        {"Windows-1250", 0x57, "ČŽ"},     {"", 0xC8, "ČŽ"},           {"UTF-8", 0xC8, "\xC8\x8E"},
        {std::nullopt, 0x00, "\xC8\x8E"}, {"1252", 0xC8, "\xC8\x8E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpg.value_or("no .cpg") + " " + std::to_string(c.driver));
        std::string dbf = set.dbf;
        dbf[29] = static_cast<char>(c.driver);
        const std::optional<std::string_view> cpg =
            c.cpg ? std::optional<std::string_view>(*c.cpg) : std::nullopt;
        const OverlayReadResult r =
            ReadOverlayShapefile(set.shp, std::string_view(dbf), cpg, PointTable{}, 3, "E", "N", "H");
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.table.cell(1, kNameColumn), c.name);
    }

    TempDir d;
    ASSERT_TRUE(files::WriteFileAtomically(d / "points.csv", "ime,x,y\nČŽ,463190,103869\n"));
    int status = -1;
    RunTool("ogr2ogr -f 'ESRI Shapefile' -lco ENCODING=CP1250 -oo X_POSSIBLE_NAMES=x -oo Y_POSSIBLE_NAMES=y "
            "-oo KEEP_GEOM_COLUMNS=NO '" +
                (d / "out") + "' '" + (d / "points.csv") + "'",
            &status);
    ASSERT_EQ(status, 0) << "ogr2ogr (gdal-bin) is needed";
    const auto shp = files::ReadWholeFile(d / "out/points.shp");
    const auto dbf = files::ReadWholeFile(d / "out/points.dbf");
    const auto cpg = files::ReadWholeFile(d / "out/points.cpg");
    ASSERT_TRUE(shp && dbf);
    const OverlayReadResult r = ReadOverlayShapefile(
        *shp, std::string_view(*dbf), cpg ? std::optional<std::string_view>(*cpg) : std::nullopt,
        PointTable{}, 3, "E", "N", "H");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.table.cell(1, kNameColumn), "ČŽ");
}

// What we write reads back in GDAL: type, count, extent, names with č under the CP1250 option; DXF
// points and texts; and our own reader gets the table back.
TEST(OverlayWriterGdal, ShapefileDxfAndTextReadBack) {
    TempDir d;
    PointTable t = Table({{"Čuk", "463190.5", "103869", "512", "1", "", "x"},
                          {"", "", "", "", "", "", ""},
                          {"Vhod", "463200", "103880,5", "520", "2", "", "y"}});
    t.header[2] = "GK-Y: ";
    const ShapefileSet set = WriteOverlayShapefile(t);
    ASSERT_TRUE(WriteFilesTogether({{d / "o.shp", set.shp}, {d / "o.shx", set.shx}, {d / "o.dbf", set.dbf}}, nullptr));
    EXPECT_EQ(text::DecodeInt32Bytes(std::string_view(set.shp).substr(24, 4), true), (100 + 44 * 2) / 2);
    int status = -1;
    const std::string info =
        RunTool("ogrinfo --config SHAPE_ENCODING CP1250 -ro -al '" + (d / "o.shp") + "'", &status);
    ASSERT_EQ(status, 0) << "ogrinfo (gdal-bin) is needed";
    EXPECT_NE(info.find("Geometry: 3D Measured Point"), std::string::npos) << info;
    EXPECT_NE(info.find("Feature Count: 2"), std::string::npos) << info;
    EXPECT_NE(info.find("Extent: (463190.500000, 103869.000000) - (463200.000000, 103880.500000)"), std::string::npos)
        << info;
    EXPECT_NE(info.find("(String) = Čuk"), std::string::npos) << info;
    EXPECT_NE(info.find("(String) = y"), std::string::npos) << info;
    EXPECT_NE(info.find("POINT ZM (463190.5 103869.0 512 0)"), std::string::npos) << info;

    const auto back = ReadOverlayShapefile(set.shp, std::string_view(set.dbf), std::nullopt, PointTable{}, 3, "E", "N", "H");
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.table.rowCount(), 2);
    EXPECT_EQ(back.table.cell(1, kNameColumn), "Čuk");
    // B was empty everywhere: its field of blanks keeps C in its column.
    EXPECT_EQ(back.table.cell(2, kAttributeA + 1), "");
    EXPECT_EQ(back.table.cell(2, kAttributeA + 2), "y");

    PointTable plain = t;
    plain.columns[3] = false;
    for (auto& r : plain.rows) r[1].clear(); // no names at all
    const ShapefileSet two = WriteOverlayShapefile(plain);
    ASSERT_TRUE(WriteFilesTogether({{d / "p.shp", two.shp}, {d / "p.shx", two.shx}, {d / "p.dbf", two.dbf}}, nullptr));
    const std::string info2 = RunTool("ogrinfo -ro -al -so '" + (d / "p.shp") + "'", &status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(info2.find("Geometry: Point"), std::string::npos) << info2;
    EXPECT_NE(info2.find("Feature Count: 2"), std::string::npos) << info2;

    ASSERT_TRUE(files::WriteFileAtomically(d / "o.dxf", WriteOverlayDxf(t)));
    const std::string dxf = RunTool("ogrinfo -ro -al '" + (d / "o.dxf") + "'", &status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(dxf.find("Feature Count: 4"), std::string::npos) << dxf;
    EXPECT_NE(dxf.find("POINT Z (463200.0 103880.5 520)"), std::string::npos) << dxf;
    // The DXF declares no code page, so GDAL takes Windows-1252: the byte C8 written for "Č" shows as "È".
    EXPECT_NE(dxf.find("Text (String) = \xC3\x88uk"), std::string::npos) << dxf;

    t.separator = "";
    const std::string txt = WriteOverlayText(t);
    EXPECT_EQ(txt.substr(0, txt.find("\r\n")), text::Utf8ToCp1250("Čuk 463190.5 103869 512 1  x"));
    const OverlayReadResult again = ReadOverlayText(txt, t, "E", "N", "H");
    EXPECT_EQ(again.table.rowCount(), 3);
    EXPECT_EQ(again.table.cell(3, kNorthColumn), "103880.5");
    EXPECT_EQ(OverlayFormatOf("a.SHP"), OverlayFormat::kText);
    EXPECT_EQ(OverlayFormatOf("a.shp"), OverlayFormat::kShapefile);
    EXPECT_EQ(OverlayFormatOf("a.x"), OverlayFormat::kNothing);
}

// A set of files is replaced whole or not at all: a member that cannot be written (read-only, or a
// folder under its name) leaves every file as it was and reports none replaced; a set that goes
// through reports each of its files.
TEST(OverlayWriter, FilesTogetherReplaceAllOrNoneAndSayWhich) {
    TempDir d;
    for (const char* name : {"s.shp", "s.shx", "s.dbf"}) ASSERT_TRUE(files::WriteFileAtomically(d / name, "old"));
    const std::vector<std::pair<std::string, std::string>> set = {
        {d / "s.shp", "new shp"}, {d / "s.shx", "new shx"}, {d / "s.dbf", "new dbf"}};
    auto contents = [&] {
        std::string all;
        for (const char* name : {"s.shp", "s.shx", "s.dbf"}) all += files::ReadWholeFile(d / name).value_or("?") + "|";
        return all;
    };

    fs::permissions(d / "s.dbf", fs::perms::owner_read);
    std::vector<std::string> replaced;
    std::string error;
    EXPECT_FALSE(WriteFilesTogether(set, &error, &replaced));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(replaced.empty());
    EXPECT_EQ(contents(), "old|old|old|");
    fs::permissions(d / "s.dbf", fs::perms::owner_read | fs::perms::owner_write);

    fs::remove(d / "s.shx");
    fs::create_directory(d / "s.shx");
    EXPECT_FALSE(WriteFilesTogether(set, &error, &replaced));
    EXPECT_TRUE(replaced.empty());
    EXPECT_EQ(files::ReadWholeFile(d / "s.shp").value_or(""), "old");
    fs::remove(d / "s.shx");

    EXPECT_TRUE(WriteFilesTogether(set, &error, &replaced));
    EXPECT_EQ(replaced, (std::vector<std::string>{d / "s.shp", d / "s.shx", d / "s.dbf"}));
    EXPECT_EQ(contents(), "new shp|new shx|new dbf|");
    for (const auto& entry : fs::directory_iterator(d.path))
        EXPECT_EQ(entry.path().filename().string().front(), 's') << "left behind: " << entry.path();
}
