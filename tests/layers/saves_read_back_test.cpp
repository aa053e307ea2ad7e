// What the layer windows' "Shrani kot" writes, the program's own reader opens again as the same data,
// with the window's settings as they are; what it cannot write so, it refuses before anything is
// written, naming the row or node, and the old file keeps its bytes. Each case goes through the save
// as the window makes it (the check, then the writer into a file) and the real reader on that file.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/files/file_io.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "layers/grid_readers.h"
#include "layers/grid_writer.h"
#include "layers/overlay_readers.h"
#include "layers/overlay_writer.h"
#include "layers/point_table.h"
#include "layers/surface_grid.h"
#include "run_tool.h"
#include "support/outside_tools.h"

using namespace vl;
using namespace vl::layers;
using Why = OverlaySaveRefusal::Why;

namespace {

constexpr const char* kOld = "old bytes\r\n";
constexpr int kDecimals = 3;

// The overlay save as the window makes it over `path`, which holds kOld (or `old`): the check, then
// the writer. Returns the refusal (nothing written) or none (the file written).
OverlaySaveRefusal SaveOverlay(const PointTable& t, const std::string& path) {
    const OverlayFormat format = OverlayFormatOf(path);
    const OverlaySaveRefusal refused = CheckOverlaySave(t, format, kDecimals);
    if (refused) return refused;
    if (format == OverlayFormat::kShapefile) {
        EXPECT_TRUE(WriteFilesTogether(
            ShapefileSetFiles(path.substr(0, path.size() - 3), WriteOverlayShapefile(t)), nullptr));
    } else {
        EXPECT_TRUE(files::WriteFileAtomically(path, WriteOverlayText(t)));
    }
    return {};
}

// A point Shapefile saved as the window saves it over an old set at t.shp (its .shp, .shx and .dbf
// holding kOld): the save's refusal, and the set as the save left it.
struct SavedOverOldSet {
    vl::testing::TempDir dir;
    std::string path = (dir.path / "t.shp").string();
    std::string base = path.substr(0, path.size() - 3);
    OverlaySaveRefusal refused;
    explicit SavedOverOldSet(const PointTable& t) {
        for (const char* ext : {"shp", "shx", "dbf"}) EXPECT_TRUE(files::WriteFileAtomically(base + ext, kOld));
        refused = SaveOverlay(t, path);
    }
    // Refused for `why`, naming row 2, with the message ending in `text`: the old set keeps its bytes
    // and gains no .cpg.
    void ExpectRefused(Why why, const std::string& text) const {
        EXPECT_EQ(refused.why, why);
        EXPECT_EQ(refused.row, 2);
        EXPECT_EQ(OverlaySaveRefusalText(path, refused), "Datoteke " + path + " ni mogoče shraniti. " + text);
        for (const char* ext : {"shp", "shx", "dbf"}) EXPECT_EQ(files::ReadWholeFile(base + ext), std::string(kOld));
        EXPECT_FALSE(files::ReadWholeFile(base + "cpg"));
    }
};

// A table of the rows given (name, east, north, height, A, B, C), keyed 1..n, with `separator` and
// `columns`; the cells of unticked columns stay empty, so that the table is what its file holds.
PointTable Overlay(const std::vector<std::array<std::string, 7>>& rows, const std::string& separator,
                   std::array<bool, 7> columns = {true, true, true, true, true, true, true}) {
    PointTable t;
    t.separator = separator;
    t.columns = columns;
    t.rows.clear();
    for (const auto& cells : rows) {
        OverlayRow row{};
        for (int c = 1; c <= 7; ++c)
            if (columns[static_cast<std::size_t>(c - 1)])
                row[static_cast<std::size_t>(c)] = cells[static_cast<std::size_t>(c - 1)];
        t.rows.push_back(row);
    }
    t.Renumber();
    return t;
}

std::string Rows(const PointTable& t) {
    std::string s;
    for (const OverlayRow& r : t.rows) {
        for (const std::string& c : r) s += c + "|";
        s += "\n";
    }
    return s;
}


// Saves `t` as a text file over an old one: refused naming row `refusedRow` (0: not refused) with the
// old file kept, or read back as `expected`, every cell of every row.
void ExpectTextSaveReadsBack(const PointTable& t, int refusedRow, const PointTable& expected) {
    vl::testing::TempDir dir;
    const std::string path = (dir.path / "t.txt").string();
    ASSERT_TRUE(files::WriteFileAtomically(path, kOld));
    const OverlaySaveRefusal refused = SaveOverlay(t, path);
    if (refusedRow) {
        EXPECT_EQ(refused.why, Why::kReadOtherwise);
        EXPECT_EQ(refused.row, refusedRow);
        EXPECT_EQ(OverlaySaveRefusalText(path, refused),
                  "Datoteke " + path + " ni mogoče shraniti. Točke v vrstici " + std::to_string(refusedRow) +
                      " ni mogoče zapisati tako, da bi se prebrala enako.");
        EXPECT_EQ(files::ReadWholeFile(path), std::string(kOld));
        return;
    }
    ASSERT_FALSE(refused) << refused.row;
    const OverlayReadResult back = ReadOverlayText(*files::ReadWholeFile(path), t, "E", "N", "H");
    ASSERT_TRUE(back.ok) << back.message;
    EXPECT_EQ(Rows(back.table), Rows(expected));
}

} // namespace

// Delimited text, title line off: a row that the reader would split otherwise (a name holding a
// delimiter the reader takes no quotes for, the blank or "[Enter]", or a line end, an empty line the
// reader skips, a letter the code page lacks, a file the reader takes for UTF-8) is refused with its
// row; every other table comes back whole, whatever the delimiter, a delimiter of blanks only read as
// one blank, a coordinate as the number it is, and a name holding a delimiter of one character or
// quotes as that name: it is written in quotes, as spreadsheets write it.
TEST(OverlayTextSave, OpensAgainAsTheSameTableOrRefusesNamingTheRow) {
    const std::array<bool, 7> all = {true, true, true, true, true, true, true};
    const std::array<bool, 7> names = {true, false, false, false, false, false, false};
    struct Case {
        const char* what;
        std::string separator;
        std::string name2; // row 2's name; row 1 is "T1" at 100, 200, 300
        std::array<bool, 7> columns;
        int refused; // the row named, 0 none
        std::string east2 = "400";
        std::string eastBack = ""; // row 2's east as the reader gives it back, when not as written
    } cases[] = {
        {"a name holding a blank, [Space]", "[Space]", "Vhod 1", all, 2},
        {"a name holding the quote that delimits", "\"", "A\"B", all, 2},
        {"a name holding the delimiter [Enter]", "[Enter]", "A[Enter]B", all, 2},
        {"a name holding a line feed", ";", "A\nB", all, 2},
        {"a name holding CR LF", ";", "A\r\nB", all, 2},
        {"a name holding a CR, names only", "[Tab]", "A\rB", names, 2},
        {"an empty name, names only: an empty line", ";", "", names, 2},
        {"a letter the code page lacks", ";", "Jama \xE6\x97\xA5", all, 2},
        {"a name whose code page bytes are UTF-8", ";", "\xC4\xB9\xC2\xBB", all,
         2}, // "Ĺ»" is C5 BB, "Ż" in UTF-8
        // The same number, the same place: saved, and given back with a point.
        {"a decimal comma the reader makes a point", ";", "T2", all, 0, "400,5", "400.5"},
        // A coordinate holding a blank (or a no-break space), which no door files so: where the blank
        // delimits, it is written as the number it reads as; elsewhere as it stands, and it is read
        // back filed as every number of a file is.
        {"a coordinate holding a blank, [Space]", "[Space]", "T2", all, 0, "463 190", "463190"},
        {"a coordinate holding a no-break space, [Space]", "[Space]", "T2", all, 0, "- 463\u00A0190,5", "-463190.5"},
        {"a coordinate holding a blank, ';'", ";", "T2", all, 0, "463 190", "463190"},
        {"two blanks", "  ", "Vhod", all, 0},
        {"one blank typed", " ", "Vhod", all, 0},
        {"an empty delimiter", "", "Vhod", all, 0},
        {"[Space]", "[Space]", "Vhod", all, 0},
        {"a name holding a blank, ';'", ";", "Vhod 1", all, 0},
        {"a name holding ';', [Tab]", "[Tab]", "A;B", all, 0},
        {"a name holding ',', ';'", ";", "Jama, vhod", all, 0},
        {"Slovenian letters", ";", "Čuk žleb Šipa", all, 0},
        {"[Enter] between the fields", "[Enter]", "Vhod 1;2", all, 0},
        {"an empty name among others", ";", "", all, 0},
        {"an empty row, every column", ";", "", all, 0, ""},
        // Written in quotes, read back whole.
        {"a name holding ';', ';'", ";", "A;B", all, 0},
        {"a name holding ',', ','", ",", "A,B", all, 0},
        {"a name holding ',', ',', names only", ",", "Jama, vhod", names, 0},
        {"a name holding a tab, [Tab]", "[Tab]", "A\tB", all, 0},
        {"a name holding '|', '|'", "|", "A|B", all, 0},
        {"a name in quotes, ','", ",", "\"Jama\"", all, 0},
        {"a name in quotes, names only", "[Tab]", "\"Jama\"", names, 0},
        {"a name holding quotes and ',', ','", ",", "vhod \"2\", desni", all, 0},
        {"a name holding a quote, ';'", ";", "5\" kamen", all, 0},
        {"a name of one quote, ','", ",", "\"", all, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PointTable t = Overlay(
            {{"T1", "100", "200", "300", "1", "", "x"}, {c.name2, c.east2, "500", "600", "2", "b", ""}},
            c.separator, c.columns);
        PointTable expected = t;
        if (!c.eastBack.empty()) expected.cell(2, kEastColumn) = c.eastBack;
        ExpectTextSaveReadsBack(t, c.refused, expected);
    }
}

// An attribute that is a text (a dBASE text field gives "1.234,5" or "Jama, vhod" as it stands) is
// compared as a text: the text file's reader makes its comma a point, so such a row is refused,
// naming it, and the old file keeps its bytes; an attribute that is one number as the table reads it
// comes back as that number, and a text without a comma as itself.
TEST(OverlayTextSave, ATextAttributeComesBackAsItsTextOrTheRowIsRefused) {
    struct Case {
        const char* what;
        std::string a;     // row 2's attribute A
        bool refused;
        std::string aBack; // as the reader gives it back, when not as written
    } cases[] = {
        {"a text printed as a number with groups", "1.234,5", true, ""},
        {"a text with a decimal comma", "12,5", true, ""},
        {"a text with an em dash and a decimal comma", "\u2014" "3,5", true, ""},
        {"a text with a comma between words", "Jama, vhod", true, ""},
        {"a text with a comma and a unit", "10,5 m", true, ""},
        {"a text with an en dash", "Vhod \u2013 spodnji", false, ""},
        {"a number", "12.5", false, ""},
        {"a number with a blank between its groups", "463 190", false, "463190"},
        {"a number of sixteen digits", "12.500000000000000", false, ""},
        {"a text holding the delimiter, in quotes", "a;b", false, ""},
        {"a text in quotes", "\"suho\"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PointTable t = Overlay(
            {{"T1", "100", "200", "300", "1", "", "x"}, {"T2", "400", "500", "600", c.a, "b", ""}}, ";");
        PointTable expected = t;
        if (!c.aBack.empty()) expected.cell(2, kAttributeA) = c.aBack;
        ExpectTextSaveReadsBack(t, c.refused ? 2 : 0, expected);
    }
}

// Title line on: the save writes the titles first, so a file with a title line opened and saved
// over itself is the same file and opens again with both its points and its titles; titles the
// title-line switch took from the first row come back as the same titles; a title the reader would
// read otherwise is refused, naming the title line.
TEST(OverlayTextSave, TitleLineIsWrittenAndReadBack) {
    vl::testing::TempDir dir;
    const std::string path = (dir.path / "naslovi.txt").string();
    const std::string file = "Ime;GK-Y;GK-X;Z;vrsta;globina;opomba\r\n"
                             "Vhod 1;463190;103869;512;1;20;suh\r\n"
                             "Brezno;463100;103800;480;2;;\r\n";
    ASSERT_TRUE(files::WriteFileAtomically(path, file));
    PointTable settings;
    settings.separator = ";";
    settings.titleLine = true;
    const OverlayReadResult opened = ReadOverlayText(*files::ReadWholeFile(path), settings, "E", "N", "H");
    ASSERT_TRUE(opened.ok);
    ASSERT_EQ(opened.table.rowCount(), 2);
    ASSERT_FALSE(SaveOverlay(opened.table, path));
    EXPECT_EQ(files::ReadWholeFile(path), file);
    const OverlayReadResult again = ReadOverlayText(*files::ReadWholeFile(path), settings, "E", "N", "H");
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.table.header, opened.table.header);
    EXPECT_EQ(Rows(again.table), Rows(opened.table));

    // Titles from the switch: the first row's texts, the attributes' with their letter behind.
    PointTable typed = Overlay({{"Ime", "Y", "X", "Z", "a", "", "c"},
                                {"T1", "1", "2", "3", "4", "5", "6"},
                                {"T2", "7", "8", "9", "", "", ""}},
                               "[Tab]");
    typed.TitleLineOn();
    typed.titleLine = true;
    ASSERT_EQ(typed.header[kAttributeA], "a (A)");
    ASSERT_FALSE(SaveOverlay(typed, path));
    EXPECT_EQ(files::ReadWholeFile(path),
              std::string("Ime\tY\tX\tZ\ta\t?\tc\r\nT1\t1\t2\t3\t4\t5\t6\r\nT2\t7\t8\t9\t\t\t\r\n"));
    const OverlayReadResult reopened = ReadOverlayText(*files::ReadWholeFile(path), typed, "E", "N", "H");
    ASSERT_TRUE(reopened.ok);
    EXPECT_EQ(Rows(reopened.table), Rows(typed));
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(OverlayTitleText(c, reopened.table.header[static_cast<std::size_t>(c)]),
                  OverlayTitleText(c, typed.header[static_cast<std::size_t>(c)]))
            << c;

    // Titles the reader would read otherwise: the title line is named, the old file stays.
    struct Case {
        const char* what;
        int column;
        std::string title;
        std::array<bool, 7> columns;
    } cases[] = {
        {"a title holding a line end", kAttributeA, "A (a\r\nb)", {true, true, true, true, true, true, true}},
        {"a title holding a comma", kEastColumn, "Y, m", {true, true, true, true, true, true, true}},
        {"an empty title alone: an empty line",
         kNameColumn,
         "",
         {true, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointTable t = opened.table;
        t.columns = c.columns;
        t.header[static_cast<std::size_t>(c.column)] = c.title;
        ASSERT_TRUE(files::WriteFileAtomically(path, kOld));
        const OverlaySaveRefusal refused = SaveOverlay(t, path);
        EXPECT_EQ(refused.why, Why::kReadOtherwise);
        EXPECT_EQ(refused.row, 0);
        EXPECT_EQ(
            OverlaySaveRefusalText(path, refused),
            "Datoteke " + path +
                " ni mogoče shraniti. Naslovne vrstice ni mogoče zapisati tako, da bi se prebrala enako.");
        EXPECT_EQ(files::ReadWholeFile(path), std::string(kOld));
    }

    // Titles holding the delimiter or quotes are written in quotes and come back as the same titles.
    PointTable quoted = opened.table;
    quoted.header[kNameColumn] = "Ime;x";
    quoted.header[kEastColumn] = "\"GK-Y\"";
    quoted.header[kAttributeA] = OverlayAttributeTitle(kAttributeA, "vrsta \"a\"; b");
    ASSERT_FALSE(SaveOverlay(quoted, path));
    const std::string quotedFile = *files::ReadWholeFile(path);
    EXPECT_EQ(quotedFile.substr(0, quotedFile.find('\n') + 1),
              "\"Ime;x\";\"\"\"GK-Y\"\"\";GK-X;Z;\"vrsta \"\"a\"\"; b\";globina;opomba\r\n");
    const OverlayReadResult quotedBack = ReadOverlayText(*files::ReadWholeFile(path), settings, "E", "N", "H");
    ASSERT_TRUE(quotedBack.ok);
    EXPECT_EQ(quotedBack.table.header, quoted.header);
    EXPECT_EQ(Rows(quotedBack.table), Rows(quoted));
}

// The point Shapefile: a coordinate whose number its reader would give back as a text too large to be
// held (1.7976931348623157E308 rounded to 15 digits) is refused with its row; one just inside the
// range comes back as its number.
TEST(OverlayShapefileSave, OpensAgainAsTheSameNumbersOrRefusesNamingTheRow) {
    struct Case {
        const char* what;
        int column;
        std::string value;
        bool heights;
        int refused;
        std::string readBack; // the cell after reopening (when not refused)
    } cases[] = {
        {"east at the edge", kEastColumn, "1.7976931348623157e308", true, 2, ""},
        {"north at the negative edge", kNorthColumn, "-1.7976931348623157e308", false, 2, ""},
        {"height at the edge", kHeightColumn, "1.7976931348623157E308", true, 2, ""},
        {"height at the edge, unticked", kHeightColumn, "1.7976931348623157E308", false, 0, ""},
        {"east just inside", kEastColumn, "1.7976931348623e308", true, 0, "1.7976931348623E+308"},
        {"east with more decimals than kept", kEastColumn, "463190.12345", true, 0, "463190.123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<bool, 7> columns = {true, true, true, c.heights, true, true, true};
        PointTable t = Overlay(
            {{"T1", "100", "200", "300", "", "", ""}, {"T2", "400", "500", "600", "", "", ""}}, ";", columns);
        t.cell(2, c.column) = c.value;
        const SavedOverOldSet saved(t);
        if (c.refused) {
            saved.ExpectRefused(Why::kTooLarge, "Koordinata točke v vrstici 2 je prevelika.");
            continue;
        }
        ASSERT_FALSE(saved.refused);
        const std::string& base = saved.base;
        const auto shp = files::ReadWholeFile(base + "shp");
        const auto dbf = files::ReadWholeFile(base + "dbf");
        const OverlayReadResult back = ReadOverlayShapefile(*shp, std::string_view(*dbf), std::nullopt,
                                                            PointTable{}, kDecimals, "E", "N", "H");
        ASSERT_TRUE(back.ok) << back.message;
        PointTable expected = t;
        expected.cell(2, c.column) = c.readBack;
        if (c.column == kHeightColumn && !c.heights) expected.cell(2, c.column).clear();
        EXPECT_EQ(Rows(back.table), Rows(expected));
    }
}

// The point Shapefile's names and attributes: what the save writes, the reader opens again as the same
// table from the set's own files (its .cpg read as the window reads it), and so does GDAL's ogrinfo
// with no code page given (a name "ČŽ", whose Windows-1250 bytes are valid UTF-8, once came back as
// "Ȏ"); a text Windows-1250 cannot hold or a dBASE field cannot take is refused, naming its row, and
// nothing is written. Blanks at the ends of a text are the field's padding: the reader drops them.
TEST(OverlayShapefileSave, TextsOpenAgainAsTypedOrTheRowIsRefused) {
    const std::array<bool, 7> all = {true, true, true, true, true, true, true};
    const std::array<bool, 7> noA = {true, true, true, true, false, true, true};
    const std::array<bool, 7> noB = {true, true, true, true, true, false, true};
    struct Case {
        const char* what;
        int column;
        std::string value; // row 2's cell in `column`
        std::array<bool, 7> columns;
        int refused; // the row named, 0 none
        std::string emptyB = "b";
    } cases[] = {
        {"a name whose code page bytes are valid UTF-8", kNameColumn, "ČŽ", all, 0},
        {"another such name", kNameColumn, "\xC4\xB9\xC2\xBB", all, 0}, // "Ĺ»" is C5 BB, "Ż" in UTF-8
        {"the letters of the code page", kNameColumn, "čćđšžČĆĐŠŽ äöüß ÁÉÍÓÚ", all, 0},
        {"blanks at the ends", kNameColumn, "  Vhod 1 ", all, 0},
        {"a name of 250 bytes", kNameColumn, std::string(250, 'x'), all, 0},
        {"a letter the code page lacks, in the name", kNameColumn,
         "\xCE\xA9"
         "1",
         all, 2}, // "Ω1"
        {"a letter the code page lacks, in attribute C", kAttributeA + 2, "\xE6\x97\xA5", all, 2},
        {"the same in an unticked column", kAttributeA, "\xE6\x97\xA5", noA, 0},
        {"a name of 251 bytes", kNameColumn, std::string(251, 'x'), all, 2},
        {"attribute B empty everywhere, C written", kAttributeA + 2, "suh", all, 0, ""},
        {"attribute B unticked, C written", kAttributeA + 2, "suh", noB, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointTable t = Overlay({{"T1", "100", "200", "300", "1", c.emptyB, "x"},
                                {"T2", "400", "500", "600", "2", c.emptyB, ""},
                                {"T3", "700", "800", "900", "3", c.emptyB, "z"}},
                               ";", c.columns);
        t.cell(2, c.column) = c.value;
        const SavedOverOldSet saved(t);
        if (c.refused) {
            saved.ExpectRefused(Why::kReadOtherwise,
                                "Točke v vrstici 2 ni mogoče zapisati tako, da bi se prebrala enako.");
            continue;
        }
        ASSERT_FALSE(saved.refused) << saved.refused.row;
        const std::string& base = saved.base;
        const auto shp = files::ReadWholeFile(base + "shp");
        const auto dbf = files::ReadWholeFile(base + "dbf");
        const auto cpg = files::ReadWholeFile(base + "cpg");
        ASSERT_TRUE(shp && dbf && cpg);
        const OverlayReadResult back = ReadOverlayShapefile(
            *shp, std::string_view(*dbf), std::string_view(*cpg), PointTable{}, kDecimals, "E", "N", "H");
        ASSERT_TRUE(back.ok) << back.message;
        PointTable expected = t;
        for (OverlayRow& row : expected.rows)
            for (int k = kNameColumn; k <= kAttributeA + 2; ++k)
                row[static_cast<std::size_t>(k)] =
                    k != kNameColumn && !c.columns[static_cast<std::size_t>(k - 1)]
                        ? std::string()
                        : std::string(text::TrimBlanks(row[static_cast<std::size_t>(k)]));
        EXPECT_EQ(Rows(back.table), Rows(expected));

        // GDAL's reading of the set, with no code page given: each name as the table holds it.
        if (std::all_of(c.value.begin(), c.value.end(), [](char ch) { return ch > 0; })) continue;
        int status = -1;
        const std::string info = RunTool("ogrinfo -ro -al '" + saved.path + "'", &status);
        ASSERT_EQ(status, 0) << "ogrinfo (gdal-bin) is needed";
        for (int r = 1; r <= 3; ++r)
            EXPECT_NE(info.find("(String) = " + expected.cell(r, kNameColumn) + "\n"), std::string::npos)
                << expected.cell(r, kNameColumn) << "\n"
                << info;
    }
}

// The grid in every form the window saves: a node its reader would refuse or read otherwise is
// refused, naming it; "00", which the readers take for no height, is written as the 0 it is; every
// other grid opens again with the same nodes.
TEST(GridSave, OpensAgainAsTheSameNodesOrRefusesNamingTheNode) {
    struct Case {
        std::string value; // node (2, 2)
        std::vector<int> refusedIn;
        std::string readBack; // node (2, 2) after reopening where it is written
        std::string readBackXyz;
    } cases[] = {
        {"1.7976931348623157e308", {1, 3, 4, 5, 6}, "", "1.7976931348623157e308"},
        {"-1.7976931348623157e308", {1, 3, 4, 5, 6}, "", "-1.7976931348623157e308"},
        {"1.7976931348623e308", {1}, "1.7976931348623E+308", "1.7976931348623e308"},
        {"1e39", {1}, "1E+39", "1e39"},
        {"00", {}, "0", "0"},
        {"-12.5", {}, "-12.5", "-12.5"},
        {"1,5", {}, "1", "1"},
    };
    for (const Case& c : cases)
        for (int entry = 1; entry <= 6; ++entry) {
            SCOPED_TRACE(c.value + " in form " + std::to_string(entry));
            GridStore g;
            g.ResizeTable(3, 3);
            for (int r = 1; r <= 3; ++r)
                for (int k = 1; k <= 3; ++k) g.setCell(r, k, std::to_string(r * 10 + k));
            g.setCell(1, 2, "");
            g.setCell(2, 2, c.value);
            g.x1 = "0", g.x2 = "20", g.dimx = "10", g.y1 = "20", g.y2 = "0", g.dimy = "10";
            vl::testing::TempDir dir;
            const std::string path = (dir.path / "m.grd").string();
            ASSERT_TRUE(files::WriteFileAtomically(path, kOld));
            const GridSaveRefusal node = CheckGridSave(g, entry, kDecimals);
            const bool refuse = std::find(c.refusedIn.begin(), c.refusedIn.end(), entry) != c.refusedIn.end();
            if (refuse) {
                EXPECT_EQ(node.why, GridSaveRefusal::Why::kNode);
                EXPECT_EQ(node.row, 2);
                EXPECT_EQ(node.col, 2);
                EXPECT_EQ(GridSaveRefusalText(path, node),
                          "Datoteke " + path +
                              " ni mogoče shraniti. Vozlišča v vrstici 2, stolpcu 2 ni mogoče zapisati tako, "
                              "da bi se prebralo enako.");
                EXPECT_EQ(files::ReadWholeFile(path), std::string(kOld));
                continue;
            }
            ASSERT_FALSE(node) << node.row << ", " << node.col;
            ASSERT_TRUE(files::WriteFileAtomically(path, WriteGridText(g, entry)));
            const GridReadResult back =
                ReadGridBytes(*files::ReadWholeFile(path), GridOpenEntryOf(entry), GridStore(), kDecimals);
            ASSERT_TRUE(back.ok) << back.error;
            ASSERT_EQ(back.grid.rows(), 3);
            ASSERT_EQ(back.grid.cols(), 3);
            GridStore expected = g;
            expected.setCell(2, 2, entry == 2 ? c.readBackXyz : c.readBack);
            for (int r = 1; r <= 3; ++r)
                for (int k = 1; k <= 3; ++k)
                    EXPECT_EQ(back.grid.cell(r, k), expected.cell(r, k)) << r << ", " << k;
        }
}

namespace {

// A grid as the window makes it: the counts set, then the western edge and the cell size typed (the
// eastern edge follows), the southern edge and the cell size typed (the northern edge follows); an
// empty text leaves its box untyped. Node (r, c) holds 100 + 10 r + c and a quarter, but where `empty`
// says "r,c" (a row "r,0", a column "0,c").
GridStore MadeGrid(int rows, int cols, const std::string& x1, const std::string& dimx, const std::string& y2,
                   const std::string& dimy, const std::vector<std::pair<int, int>>& empty = {}) {
    GridStore g;
    g.SetRowCount(rows, kDecimals);
    g.SetColumnCount(cols, kDecimals);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            bool none = false;
            for (const auto& [er, ec] : empty) none = none || ((er == 0 || er == r) && (ec == 0 || ec == c));
            g.setCell(r, c, none ? std::string() : text::IntText(100 + 10 * r + c) + ".25");
        }
    auto type = [&g](std::string& box, ExtentBox which, const std::string& text) {
        if (text.empty()) return;
        box = text;
        g.LeaveExtentBox(which, kDecimals);
    };
    type(g.x1, ExtentBox::x1, x1);
    type(g.dimx, ExtentBox::dimx, dimx);
    type(g.y2, ExtentBox::y2, y2);
    type(g.dimy, ExtentBox::dimy, dimy);
    return g;
}

// `g` with the extent's boxes typed as given, none following another.
GridStore Extent(GridStore g, const char* x1, const char* x2, const char* y1, const char* y2) {
    g.x1 = x1, g.x2 = x2, g.y1 = y1, g.y2 = y2;
    return g;
}

// Where a grid puts its heights: the counts, the extent as numbers (a table's reader gives a table
// the extent of its own indexes, so `table` leaves it out) and every node. The cell sizes are not
// compared: every reader derives them from the extent.
std::vector<std::string> Placement(const GridStore& g, bool table) {
    std::vector<std::string> all = {text::IntText(g.rows()), text::IntText(g.cols())};
    if (!table)
        for (const std::string* b : {&g.x1, &g.x2, &g.y1, &g.y2})
            all.push_back(text::PlainNumber(GridStore::Value(*b)));
    for (int r = 1; r <= g.rows(); ++r)
        for (int c = 1; c <= g.cols(); ++c) all.push_back(g.cell(r, c));
    return all;
}

// The save of `g` in form `entry` as the window makes it, read back by the reader of its form: the
// refusal, or the grid read.
GridSaveRefusal SaveAndRead(const GridStore& g, int entry, GridReadResult& back) {
    const GridSaveRefusal refused = CheckGridSave(g, entry, kDecimals);
    if (!refused)
        back = ReadGridBytes(WriteGridText(g, entry), GridOpenEntryOf(entry), GridStore(), kDecimals);
    return refused;
}

} // namespace

// Every form the window saves: a grid whose file the reader of its form would open with a node at
// another place is refused, saying why (an extent the form cannot carry, an XYZ list's row or column
// without a height, an extent too large for the reader); every other grid opens again with each
// height at its node.
TEST(GridSave, EachNodeReopensAtItsPlaceOrIsRefusedSayingWhy) {
    using Why = GridSaveRefusal::Why;
    const std::string p = "m.xyz";
    const std::string cannot = "Datoteke m.xyz ni mogoče shraniti. ";
    struct Case {
        const char* what;
        GridStore grid;
        std::vector<int> entries;
        Why why; // kNone: saved and read back with every node at its place
        std::string message;
    } cases[] = {
        {"a new 3x3 grid, no extent typed",
         MadeGrid(3, 3, "", "", "", ""),
         {2},
         Why::kFlatX,
         "Robova x1 in x2 sta enaka, zato bi seznam XYZ vse stolpce zapisal na isto mesto. Vpišite obseg "
         "mreže."},
        {"the same in the Surfer grid and the tables",
         MadeGrid(3, 3, "", "", "", ""),
         {1, 3, 4, 5, 6},
         Why::kNone,
         ""},
        {"rows at one y",
         MadeGrid(3, 3, "0", "10", "", ""),
         {2},
         Why::kFlatY,
         "Robova y1 in y2 sta enaka, zato bi seznam XYZ vse vrstice zapisal na isto mesto. Vpišite obseg "
         "mreže."},
        {"4x5 at x1 100, cells of 10, column 2 empty",
         MadeGrid(4, 5, "100", "10", "0", "10", {{0, 2}}),
         {2},
         Why::kEmptyColumn,
         "V stolpcu 2 ni nobene višine: seznam XYZ zapiše le vozlišča z višino, zato bi se stolpec izgubil."},
        {"the eastern column empty",
         MadeGrid(4, 5, "100", "10", "0", "10", {{0, 5}}),
         {2},
         Why::kEmptyColumn,
         "V stolpcu 5 ni nobene višine: seznam XYZ zapiše le vozlišča z višino, zato bi se stolpec izgubil."},
        {"row 3 empty",
         MadeGrid(4, 5, "100", "10", "0", "10", {{3, 0}}),
         {2},
         Why::kEmptyRow,
         "V vrstici 3 ni nobene višine: seznam XYZ zapiše le vozlišča z višino, zato bi se vrstica "
         "izgubila."},
        {"no height at all",
         MadeGrid(2, 2, "0", "1", "0", "1", {{0, 0}}),
         {2},
         Why::kEmptyRow,
         "V vrstici 1 ni nobene višine: seznam XYZ zapiše le vozlišča z višino, zato bi se vrstica "
         "izgubila."},
        {"empty rows and columns in the other forms",
         MadeGrid(4, 5, "100", "10", "0", "10", {{0, 2}, {3, 0}}),
         {1, 3, 4, 5, 6},
         Why::kNone,
         ""},
        {"a full 3x6 grid at 5100000.125 with cells of 0.1",
         MadeGrid(3, 6, "5100000.125", "0.1", "5100000.125", "0.1"),
         {1, 2, 3, 4, 5, 6},
         Why::kNone,
         ""},
        {"x1 east of x2",
         MadeGrid(3, 3, "90", "-10", "0", "10"),
         {1, 2},
         Why::kReversedX,
         "Rob x1 leži vzhodno od x2, ta oblika datoteke pa zapiše stolpce od zahoda proti vzhodu, zato bi se "
         "prebrali v obratnem redu."},
        {"y2 north of y1",
         MadeGrid(3, 3, "0", "10", "90", "-10"),
         {1, 2},
         Why::kReversedY,
         "Rob y2 leži severno od y1, ta oblika datoteke pa zapiše vrstice od juga proti severu, zato bi se "
         "prebrale v obratnem redu."},
        {"reversed extents in the tables",
         MadeGrid(3, 3, "90", "-10", "90", "-10"),
         {3, 4, 5, 6},
         Why::kNone,
         ""},
        {"extents near +-1e308",
         Extent(MadeGrid(3, 3, "", "", "", ""), "-1e308", "1e308", "1e308", "-1e308"),
         {1, 2},
         Why::kExtent,
         "Obseg mreže je tako velik, da ga ta oblika datoteke ne more zapisati tako, da bi se prebral "
         "enako."},
    };
    for (const Case& c : cases) {
        for (int entry : c.entries) {
            SCOPED_TRACE(std::string(c.what) + " in form " + std::to_string(entry));
            GridReadResult back;
            const GridSaveRefusal refused = SaveAndRead(c.grid, entry, back);
            EXPECT_EQ(refused.why, c.why);
            if (c.why != Why::kNone) {
                EXPECT_EQ(GridSaveRefusalText(p, refused), cannot + c.message);
                continue;
            }
            ASSERT_TRUE(back.ok) << back.error;
            const bool table = entry > 2;
            EXPECT_EQ(Placement(back.grid, table), Placement(c.grid, table));
        }
    }
}

// Full grids with round cells at round and Gauss-Krüger origins, in the Surfer grid and the XYZ
// list: each opens again with every height at its node (an XYZ list's 15-digit coordinates once put
// some nodes of such grids a column or a row short).
TEST(GridSave, RoundCellGridsReopenWithEveryNodeAtItsPlace) {
    const char* origins[] = {"0",           "100",         "-250.5",     "463190",   "103869.7",
                             "5100000.125", "5100000.375", "5463190.05", "5000000.1"};
    const char* cells[] = {".01", ".05", ".1", ".2", ".25", ".5", "1", "2", "5", "10"};
    int grids = 0;
    for (const char* origin : origins)
        for (const char* cell : cells)
            for (int m = 2; m <= 8; ++m)
                for (int n = 2; n <= 8; ++n) {
                    const GridStore g = MadeGrid(m, n, origin, cell, origin, cell);
                    for (int entry : {1, 2}) {
                        GridReadResult back;
                        const GridSaveRefusal refused = SaveAndRead(g, entry, back);
                        ASSERT_FALSE(refused)
                            << origin << " " << cell << " " << m << "x" << n << " form " << entry;
                        ASSERT_TRUE(back.ok);
                        ASSERT_EQ(Placement(back.grid, false), Placement(g, false))
                            << origin << " " << cell << " " << m << "x" << n << " form " << entry;
                    }
                    ++grids;
                }
    EXPECT_EQ(grids, 9 * 10 * 49);
}
