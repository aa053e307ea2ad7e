// Point Shapefiles as GDAL's ogr2ogr writes them from a CSV (UTF-8 and Windows-1250, points with and
// without Z, text fields and number fields), opened by the overlay reader and compared whole with the
// table of the same points written plainly: every cell, every title and the column boxes. A text
// field keeps its text ("Jama, vhod", "1.234,5", "10,5 m"), a number field is its number, a number
// field without a value (GDAL writes a run of "*") an empty cell. What the window then saves opens
// again as that table (a point Shapefile, read by this program and by ogrinfo; a DXF, by ogrinfo).
// A dBASE table of every field type is read by the same rule. Delimited text tables as ogr2ogr writes
// them to CSV, and as a spreadsheet saves a Slovenian sheet, open as the same table written plainly.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/files/file_io.h"
#include "core/text/binary.h"
#include "core/text/codepage.h"
#include "core/text/strings.h"
#include "layers/overlay_readers.h"
#include "layers/overlay_writer.h"
#include "layers/point_table.h"
#include "support/outside_tools.h"

using namespace vl;
using namespace vl::layers;

namespace {

constexpr int kDecimals = 3;

// Everything the table holds: the titles, every cell of every row (key and label included) and the
// column boxes.
std::string Whole(const PointTable& t) {
    std::string all = "titles:";
    for (const std::string& title : t.header) all += title + "|";
    all += "\nboxes:";
    for (bool b : t.columns) all += b ? "1" : "0";
    all += "\n";
    for (const OverlayRow& row : t.rows) {
        for (const std::string& cell : row) all += cell + "|";
        all += "\n";
    }
    return all;
}

// A CSV and the table of its points written plainly: each row's name, A, B, C as the file means them,
// and its east, north and height.
struct Layout {
    const char* what;
    std::string csv;  // UTF-8, "x", "y" and "z" columns last
    std::string csvt; // GDAL's column types
    std::vector<std::string> fields;                 // the names of the first four columns
    std::vector<std::array<std::string, 7>> points; // name, east, north, height, A, B, C
};

std::vector<Layout> Layouts() {
    return {
        {"text fields with commas, an en dash, an Integer and a Real field",
         "ime,opis,vrednost,stevilo,x,y,z\n"
         "\"Jama, vhod\",\"1.234,5\",12.5,12,463190.25,103869.5,512.25\n"
         "Vhod – spodnji,\"Jama, vhod\",-0.125,-3,463200,103880,-20.5\n"
         "Čuk žleb,,,,463210.5,103890,0\n",
         "\"String\",\"String\",\"Real\",\"Integer\",\"Real\",\"Real\",\"Real\"\n",
         {"ime", "opis", "vrednost", "stevilo"},
         {{"Jama, vhod", "463190.25", "103869.5", "512.25", "1.234,5", "12.500000000000000", "12"},
          {"Vhod – spodnji", "463200", "103880", "-20.5", "Jama, vhod", "-0.125000000000000", "-3"},
          {"Čuk žleb", "463210.5", "103890", "0", "", "", ""}}},
        {"a number field as the name, a date, a text with a unit, a Real of three decimals",
         "st,datum,opomba,dolzina,x,y,z\n"
         "7,2024-01-31,\"10,5 m\",10.5,463190.25,103869.5,512.25\n"
         "12,,\"463.190,5; 103.869\",-1250.125,463200,103880,-20.5\n",
         "\"Integer\",\"Date\",\"String\",\"Real(10.3)\",\"Real\",\"Real\",\"Real\"\n",
         {"st", "datum", "opomba", "dolzina"},
         {{"7", "463190.25", "103869.5", "512.25", "20240131", "10,5 m", "10.500"},
          {"12", "463200", "103880", "-20.5", "", "463.190,5; 103.869", "-1250.125"}}},
    };
}

PointTable Plainly(const Layout& l, bool z) {
    PointTable t;
    t.SetStandardHeader("E", "N", "H");
    t.header[kNameColumn] = l.fields[0];
    for (int k = 0; k < 3; ++k) t.header[static_cast<std::size_t>(kAttributeA + k)] = l.fields[k + 1];
    t.columns = {true, true, true, z, true, true, true};
    t.rows.clear();
    for (const auto& p : l.points) {
        OverlayRow row{};
        for (int c = 0; c < 7; ++c) row[static_cast<std::size_t>(c + 1)] = p[static_cast<std::size_t>(c)];
        if (!z) row[kHeightColumn].clear();
        t.rows.push_back(row);
    }
    t.Renumber();
    return t;
}

struct SetFiles {
    std::optional<std::string> shp, dbf, cpg;
};

SetFiles ReadSet(const std::string& base) {
    return {files::ReadWholeFile(base + "shp"), files::ReadWholeFile(base + "dbf"),
            files::ReadWholeFile(base + "cpg")};
}

OverlayReadResult Open(const SetFiles& f) {
    return ReadOverlayShapefile(*f.shp, f.dbf ? std::optional<std::string_view>(*f.dbf) : std::nullopt,
                                f.cpg ? std::optional<std::string_view>(*f.cpg) : std::nullopt, PointTable{},
                                kDecimals, "E", "N", "H");
}

std::string OgrInfo(const std::string& path, const std::vector<std::string>& options = {}) {
    vl::testing::TempDir d;
    std::vector<std::string> args = {"ogrinfo", "-ro", "-al"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(path);
    const auto log = d.path / "ogrinfo.log";
    EXPECT_EQ(vl::testing::Run(args, log), 0) << "ogrinfo (gdal-bin) is needed";
    return vl::testing::ReadAll(log);
}

// Bytes read as Latin-1, in UTF-8.
std::string Latin1(const std::string& bytes) {
    std::string out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

} // namespace

TEST(OverlayShapefilesFromOgr2ogr, OpenAsTheTableOfTheSamePointsWrittenPlainly) {
    struct Encoding {
        const char* what;
        const char* option;
        bool keepCpg;
    } encodings[] = {
        {"UTF-8", "ENCODING=UTF-8", true},
        {"Windows-1250", "ENCODING=CP1250", true},
        {"Windows-1250 without its .cpg", "ENCODING=CP1250", false},
    };
    for (const Layout& l : Layouts())
        for (const Encoding& e : encodings)
            for (const bool z : {false, true}) {
                SCOPED_TRACE(std::string(l.what) + ", " + e.what + (z ? ", XYZ" : ", XY"));
                vl::testing::TempDir d;
                const std::string csv = (d.path / "tocke.csv").string();
                ASSERT_TRUE(files::WriteFileAtomically(csv, l.csv));
                ASSERT_TRUE(files::WriteFileAtomically((d.path / "tocke.csvt").string(), l.csvt));
                const std::string out = (d.path / "out").string();
                const int status = vl::testing::Run(
                    {"ogr2ogr", "-f", "ESRI Shapefile", "-lco", e.option, "-dim", z ? "XYZ" : "XY", "-oo",
                     "X_POSSIBLE_NAMES=x", "-oo", "Y_POSSIBLE_NAMES=y", "-oo", "Z_POSSIBLE_NAMES=z", "-oo",
                     "KEEP_GEOM_COLUMNS=NO", out, csv},
                    d.path / "ogr2ogr.log");
                ASSERT_EQ(status, 0) << "ogr2ogr (gdal-bin) is needed: " << vl::testing::ReadAll(d.path / "ogr2ogr.log");
                const std::string base = out + "/tocke.";
                SetFiles set = ReadSet(base);
                ASSERT_TRUE(set.shp && set.dbf && set.cpg);
                if (!e.keepCpg) set.cpg.reset();

                const OverlayReadResult r = Open(set);
                ASSERT_TRUE(r.ok) << r.message;
                EXPECT_EQ(r.shapeType, z ? 11 : 1);
                const PointTable plain = Plainly(l, z);
                EXPECT_EQ(Whole(r.table), Whole(plain));

                // "Shrani kot" .shp: the save is not refused, and opens again as the same table, in this
                // program and in GDAL, where the texts are String fields holding the texts.
                ASSERT_FALSE(CheckOverlaySave(r.table, OverlayFormat::kShapefile, kDecimals));
                const std::string saved = (d.path / "shranjeno.shp").string();
                const std::string savedBase = saved.substr(0, saved.size() - 3);
                ASSERT_TRUE(WriteFilesTogether(ShapefileSetFiles(savedBase, WriteOverlayShapefile(r.table)), nullptr));
                const OverlayReadResult back = Open(ReadSet(savedBase));
                ASSERT_TRUE(back.ok) << back.message;
                EXPECT_EQ(Whole(back.table), Whole(plain));
                const std::string info = OgrInfo(saved);
                for (const auto& p : l.points)
                    for (int k : {0, 4, 5, 6}) {
                        const std::string& v = p[static_cast<std::size_t>(k)];
                        if (v.empty()) continue;
                        EXPECT_NE(info.find("(String) = " + v + "\n"), std::string::npos) << v << "\n" << info;
                    }

                // The DXF carries each name as its TEXT, in Windows-1250; GDAL takes a DXF that names
                // no code page byte by byte as Latin-1.
                const std::string dxf = (d.path / "shranjeno.dxf").string();
                ASSERT_TRUE(files::WriteFileAtomically(dxf, WriteOverlayDxf(r.table)));
                const std::string dxfInfo = OgrInfo(dxf);
                for (const auto& p : l.points)
                    EXPECT_NE(dxfInfo.find("Text (String) = " + Latin1(text::Utf8ToCp1250(p[0])) + "\n"),
                              std::string::npos)
                        << p[0] << "\n"
                        << dxfInfo;
            }
}

namespace {

// A dBASE table of one record: a name field and attribute A of the type and bytes given.
std::string DbaseOf(char nameType, const std::string& name, char type, const std::string& value) {
    const std::string fields[2] = {name, value};
    const char types[2] = {nameType, type};
    const char* titles[2] = {"ime", "a"};
    std::string dbf = std::string("\x03\x7E\x01\x01", 4) + text::EncodeInt32Bytes(1, false) +
                      text::EncodeUInt16Bytes(32 + 32 * 2 + 1, false) +
                      text::EncodeUInt16Bytes(static_cast<std::uint32_t>(1 + name.size() + value.size()), false) +
                      std::string(20, '\0');
    for (int f = 0; f < 2; ++f) {
        std::string title = titles[f];
        title.resize(11, '\0');
        dbf += title + types[f] + std::string(4, '\0') + static_cast<char>(fields[f].size()) + std::string(15, '\0');
    }
    return dbf + "\x0D" + " " + name + value + "\x1A";
}

} // namespace

// Each dBASE field type by its byte in the descriptor: "N" and "F" a number, every other type a text
// as its bytes give it, commas and inner blanks kept; a field marked as without a value ("*" runs in a
// number, "0" runs in a date, "?" as a logical) an empty cell, and only there; the name a text
// whatever its type.
TEST(OverlayDbaseFields, ATextFieldKeepsItsTextANumberFieldIsItsNumber) {
    struct Case {
        const char* what;
        char nameType;
        std::string name;
        char type;
        std::string value;
        std::string wantName, wantA;
    } cases[] = {
        {"text with a comma", 'C', "Jama, vhod    ", 'C', " Jama, vhod ", "Jama, vhod", "Jama, vhod"},
        {"text printed as a number with groups", 'C', "T1", 'C', "1.234,5   ", "T1", "1.234,5"},
        {"text with a decimal comma", 'C', "T1", 'C', "12,5", "T1", "12,5"},
        {"text holding two numbers", 'C', "T1", 'C', "405000.500, 123500.000", "T1", "405000.500, 123500.000"},
        {"text with blanks between digit groups", 'C', "T1", 'C', "463 190,5", "T1", "463 190,5"},
        {"text with an en dash", 'C', "T1", 'C', "Vhod \xE2\x80\x93 spodnji", "T1", "Vhod \xE2\x80\x93 spodnji"},
        {"text with a minus sign and a no-break space", 'C', "T1", 'C', "\xE2\x88\x92" "5\xC2\xA0m", "T1", "-5 m"},
        {"number, right-aligned", 'C', "T1", 'N', "   1234.50", "T1", "1234.50"},
        {"negative number", 'C', "T1", 'N', "    -3", "T1", "-3"},
        {"floating number", 'C', "T1", 'F', "  -0.125", "T1", "-0.125"},
        {"number in exponent form", 'C', "T1", 'F', " 1.5E+03", "T1", "1.5E+03"},
        {"number without a value", 'C', "T1", 'N', "**********", "T1", ""},
        {"number of blanks", 'C', "T1", 'N', "      ", "T1", ""},
        {"date", 'C', "T1", 'D', "20240131", "T1", "20240131"},
        {"date without a value", 'C', "T1", 'D', "00000000", "T1", ""},
        {"logical", 'C', "T1", 'L', "T", "T1", "T"},
        {"logical without a value", 'C', "T1", 'L', "?", "T1", ""},
        {"text of zeros", 'C', "T1", 'C', "00000000", "T1", "00000000"},
        {"text of a question mark", 'C', "T1", 'C', "?", "T1", "?"},
        {"text of stars", 'C', "T1", 'C', "***", "T1", "***"},
        {"memo's block number", 'C', "T1", 'M', "        12", "T1", "12"},
        {"a number field as the name", 'N', "    12", 'C', "a, b", "12", "a, b"},
        {"a number field as the name, no value", 'N', "******", 'C', "a", "", "a"},
    };
    std::string shp = std::string(100, '\0');
    shp.replace(32, 4, text::EncodeInt32Bytes(1, false));
    shp += text::EncodeInt32Bytes(1, true) + text::EncodeInt32Bytes(10, true) + text::EncodeInt32Bytes(1, false) +
           text::EncodeFloat64Bytes(463190.5) + text::EncodeFloat64Bytes(103869);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dbf = DbaseOf(c.nameType, c.name, c.type, c.value);
        const OverlayReadResult r = ReadOverlayShapefile(shp, std::string_view(dbf), std::string_view("UTF-8"),
                                                         PointTable{}, kDecimals, "E", "N", "H");
        ASSERT_TRUE(r.ok) << r.message;
        PointTable want;
        want.SetStandardHeader("E", "N", "H");
        want.header[kNameColumn] = "ime";
        want.header[kAttributeA] = "a";
        want.columns = {true, true, true, false, true, false, false};
        want.rows.assign(1, OverlayRow{});
        want.cell(1, kNameColumn) = c.wantName;
        want.cell(1, kEastColumn) = "463190.5";
        want.cell(1, kNorthColumn) = "103869";
        want.cell(1, kAttributeA) = c.wantA;
        want.Renumber();
        EXPECT_EQ(Whole(r.table), Whole(want));
    }
}

namespace {

// The overlay text reader with the window's settings: `separator` as the box holds it, the title line
// on, the columns ticked.
OverlayReadResult OpenText(const std::string& bytes, const std::string& separator, std::array<bool, 7> columns) {
    PointTable settings;
    settings.separator = separator;
    settings.titleLine = true;
    settings.columns = columns;
    return ReadOverlayText(bytes, settings, "E", "N", "H");
}

// The table saved as the window saves a text file with its settings, and opened again.
OverlayReadResult SavedAndReopened(const PointTable& t) {
    EXPECT_FALSE(CheckOverlaySave(t, OverlayFormat::kText, kDecimals));
    return ReadOverlayText(WriteOverlayText(t), t, "E", "N", "H");
}

// Points of a CSV as GDAL writes it: name, east, north, height, and three attributes (a text with a
// comma or a ";", quotes in a name, a Slovenian name, empty values).
constexpr std::array<std::array<const char*, 7>, 4> kCsvPoints = {{
    {"Jama, vhod", "463190.5", "123460.25", "512.5", "pravi \"vhod\"", "1", "12.5"},
    {"V2", "463200", "123470", "520", "", "2", "3"},
    {"Čuk žleb", "463210.125", "123480.5", "-20.5", "a;b", "3", ""},
    {"Brezno \"Zgornje\"", "463220.75", "123490.5", "0.5", "ozko, blatno", "4", "-1.5"},
}};

} // namespace

// Point tables as ogr2ogr writes them to CSV, quoting its texts always, where needed or where they
// could be taken for numbers, with "," ";" or a tab between the fields, as a table of attributes
// (the coordinates text fields, quoted as texts are) and with the point's geometry as X, Y and Z
// columns: each opens, title line and all, as the same table written plainly (tabs, no quotes), every
// cell compared; each row is a point at its place, and the window's text save of it opens again as
// that table, in this program and in GDAL.
TEST(OverlayTextFromOgr2ogr, OpensAsTheTableOfTheSamePointsWrittenPlainly) {
    vl::testing::TempDir d;
    std::string csv = "ime,x,y,z,opis,vrsta,globina\n";
    for (const auto& p : kCsvPoints) {
        for (std::size_t k = 0; k < p.size(); ++k)
            csv += (k ? "," : "") + text::QuotedFieldText(p[k], ',');
        csv += "\n";
    }
    const std::string source = (d.path / "tocke.csv").string();
    ASSERT_TRUE(files::WriteFileAtomically(source, csv));
    struct Shape {
        const char* what;
        const char* csvt;
        std::vector<std::string> options;
        std::array<int, 7> order; // the point's fields in the file's order (0 name ... 6 C), -1 none
        std::array<bool, 7> columns;
        const char* titles;
    } shapes[] = {
        {"attributes",
         "\"String\",\"String\",\"String\",\"String\",\"String\",\"Integer\",\"Real\"\n",
         {},
         {0, 1, 2, 3, 4, 5, 6},
         {true, true, true, true, true, true, true},
         "ime\tx\ty\tz\topis\tvrsta\tglobina"},
        {"geometry as X, Y, Z",
         "\"String\",\"Real\",\"Real\",\"Real\",\"String\",\"Integer\",\"Real\"\n",
         {"-lco", "GEOMETRY=AS_XYZ", "-oo", "X_POSSIBLE_NAMES=x", "-oo", "Y_POSSIBLE_NAMES=y", "-oo",
          "Z_POSSIBLE_NAMES=z", "-oo", "KEEP_GEOM_COLUMNS=NO"},
         {1, 2, 3, 0, 4, 5, -1},
         {false, true, true, true, true, true, true},
         "X\tY\tZ\time\topis\tvrsta"},
    };
    const struct {
        const char* option;
        const char* box;
        char separator;
    } separators[] = {{"COMMA", ",", ','}, {"SEMICOLON", ";", ';'}, {"TAB", "[Tab]", '\t'}};
    std::optional<PointTable> commaSave; // the attribute table, saved with ","
    for (const Shape& s : shapes)
        for (const char* quoting : {"ALWAYS", "IF_NEEDED", "IF_AMBIGUOUS"})
            for (const auto& sep : separators) {
                SCOPED_TRACE(std::string(s.what) + ", " + quoting + ", " + sep.option);
                ASSERT_TRUE(files::WriteFileAtomically((d.path / "tocke.csvt").string(), s.csvt));
                const std::string out =
                    (d.path / (std::string(s.order[0] ? "xyz_" : "") + quoting + "_" + sep.option + ".csv")).string();
                std::vector<std::string> args = {"ogr2ogr", "-f", "CSV", "-lco", std::string("STRING_QUOTING=") + quoting,
                                                 "-lco", std::string("SEPARATOR=") + sep.option};
                args.insert(args.end(), s.options.begin(), s.options.end());
                args.push_back(out);
                args.push_back(source);
                ASSERT_EQ(vl::testing::Run(args, d.path / "ogr2ogr.log"), 0)
                    << "ogr2ogr (gdal-bin) is needed: " << vl::testing::ReadAll(d.path / "ogr2ogr.log");
                const std::string written = vl::testing::ReadAll(out);
                if (std::string(quoting) == "ALWAYS")
                    ASSERT_NE(written.find("\"Jama, vhod\""), std::string::npos) << written;

                // The same table written plainly.
                std::string plain = std::string(s.titles) + "\r\n";
                for (const auto& p : kCsvPoints) {
                    bool first = true;
                    for (const int k : s.order) {
                        if (k < 0) continue;
                        plain += (first ? "" : "\t") + std::string(p[static_cast<std::size_t>(k)]);
                        first = false;
                    }
                    plain += "\r\n";
                }
                const OverlayReadResult twin = OpenText(plain, "[Tab]", s.columns);
                ASSERT_TRUE(twin.ok) << twin.message;
                const OverlayReadResult r = OpenText(written, sep.box, s.columns);
                ASSERT_TRUE(r.ok) << r.message;
                EXPECT_EQ(Whole(r.table), Whole(twin.table)) << written;
                ASSERT_EQ(r.table.rowCount(), static_cast<int>(kCsvPoints.size()));
                for (int row = 1; row <= r.table.rowCount(); ++row) {
                    EXPECT_TRUE(r.table.isPoint(row)) << row;
                    EXPECT_EQ(r.table.cell(row, kEastColumn), kCsvPoints[static_cast<std::size_t>(row - 1)][1]);
                }

                // Saved with the same settings: the same table again.
                PointTable saved = r.table;
                saved.separator = sep.box;
                const OverlayReadResult back = SavedAndReopened(saved);
                ASSERT_TRUE(back.ok) << back.message;
                EXPECT_EQ(Whole(back.table), Whole(twin.table));
                if (s.order[0] == 0 && sep.separator == ',') commaSave = saved;
            }

    // GDAL reads the window's "," save of the attribute table with each text whole.
    ASSERT_TRUE(commaSave);
    ASSERT_FALSE(CheckOverlaySave(*commaSave, OverlayFormat::kText, kDecimals));
    const std::string ours = (d.path / "shranjeno.csv").string();
    ASSERT_TRUE(files::WriteFileAtomically(ours, WriteOverlayText(*commaSave)));
    const std::string info = OgrInfo(ours, {"-oo", "AUTODETECT_TYPE=NO"});
    for (const char* want : {"ime (String) = Jama, vhod\n", "opis (String) = pravi \"vhod\"\n",
                             "opis (String) = a;b\n", "ime (String) = Brezno \"Zgornje\"\n",
                             "x (String) = 463210.125\n", "opis (String) = ozko. blatno\n"})
        EXPECT_NE(info.find(want), std::string::npos) << want << "\n" << info;
}

// A Slovenian sheet saved as CSV by a spreadsheet program (as LibreOffice Calc in a Slovenian locale
// writes it: "," with every number of a decimal comma and every text with a comma quoted, in
// Windows-1250 with CR LF; ";" and a tab, in UTF-8 with LF, quoting only a text with the separator or
// a quote; numbers shown with "." digit groups; a row whose coordinates were text cells, quoted) opens,
// title line and all, as the same table written plainly, every cell compared; the save opens again as
// that table.
TEST(OverlayTextFromSpreadsheets, ASlovenianSheetOpensAsItsPlainTwin) {
    const std::string data = std::string(VOTLINARJI_TEST_DATA) + "/layers/";
    const std::array<bool, 7> all = {true, true, true, true, true, true, true};
    const auto plainBytes = files::ReadWholeFile(data + "sheet_sl_plain.txt");
    ASSERT_TRUE(plainBytes);
    const OverlayReadResult twin = OpenText(*plainBytes, "[Tab]", all);
    ASSERT_TRUE(twin.ok);
    ASSERT_EQ(twin.table.rowCount(), 4);
    EXPECT_EQ(twin.table.cell(1, kNameColumn), "Jama, vhod");
    EXPECT_EQ(twin.table.cell(2, kEastColumn), "463200.75");
    EXPECT_EQ(twin.table.header[kAttributeA + 2], "C (Opomba)");
    for (const auto& [file, separator] : {std::pair{"sheet_sl_comma.csv", ","}, std::pair{"sheet_sl_semicolon.csv", ";"},
                                          std::pair{"sheet_sl_tab.txt", "[Tab]"}}) {
        SCOPED_TRACE(file);
        const auto bytes = files::ReadWholeFile(data + file);
        ASSERT_TRUE(bytes);
        const OverlayReadResult r = OpenText(*bytes, separator, all);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(Whole(r.table), Whole(twin.table));
        PointTable saved = r.table;
        saved.separator = separator;
        const OverlayReadResult back = SavedAndReopened(saved);
        ASSERT_TRUE(back.ok) << back.message;
        EXPECT_EQ(Whole(back.table), Whole(twin.table));
    }
}
