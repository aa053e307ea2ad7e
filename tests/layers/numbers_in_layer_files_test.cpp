// Numbers as the overlay files and the world files of an underlay give them, in every spelling a
// spreadsheet or a typeset document writes (a decimal comma; a blank, a no-break or a narrow no-break
// space between digit groups; "." between the groups before a decimal comma; the minus sign, the en
// and the em dash in front), compared with the same file written plainly: the whole table the
// overlay reader gives (every cell, the titles), what is drawn and written from it, and the six
// numbers and the edges a world file gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/codepage.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "layers/overlay_readers.h"
#include "layers/overlay_writer.h"
#include "layers/point_table.h"
#include "layers/underlay.h"
#include "support/utf8_sequences.h"

using namespace vl;
using namespace vl::layers;

namespace {

// The table an overlay file opens as, read with `separator` and every column ticked.
OverlayReadResult Read(const std::string& bytes, const std::string& separator, bool titleLine = false) {
    PointTable settings;
    settings.separator = separator;
    settings.titleLine = titleLine;
    return ReadOverlayText(bytes, settings, "E", "N", "H");
}

// Everything a consumer takes from a table: every cell of every row and the titles, the extents the
// drawing places it by, the attribute ranges the symbols are sized by, and the text and DXF files
// the window saves.
std::string Whole(PointTable t) {
    std::string all;
    for (const std::string& title : t.header) all += title + "|";
    all += "\n";
    for (const OverlayRow& row : t.rows) {
        for (const std::string& cell : row) all += cell + "|";
        all += "\n";
    }
    t.ComputeOverlayExtents();
    t.ComputeAttributeRanges();
    const OverlayExtents& x = t.extents;
    for (double v : {x.geoXmin, x.geoXmax, x.geoZmin, x.geoZmax, x.geoYmin, x.geoYmax, t.mn1, t.mx1})
        all += text::PlainNumber(v) + " ";
    all += "\n" + WriteOverlayText(t) + "\n" + WriteOverlayDxf(t);
    return all;
}

struct OverlaySpelling {
    const char* what;
    const char* separator;
    std::string spelled, plain;
};

// The UTF-8 characters of the spellings.
const std::string kNbsp = "\u00A0", kNarrow = "\u202F", kMinus = "\u2212", kEn = "\u2013", kEm = "\u2014";

std::vector<OverlaySpelling> OverlaySpellings() {
    // One line of name, east, north, height, A, B, C; the plain file beside it.
    const std::string tabPlain = "Vhod\t463190.5\t103869.25\t-512.5\t1250.5\t-3.5\tjama\r\n"
                                 "Brezno\t463200\t103880\t-1\t2\t0\tbrezno\r\n";
    auto tabs = [](const std::string& e, const std::string& n, const std::string& h, const std::string& a,
                   const std::string& b, const std::string& h2) {
        return "Vhod\t" + e + "\t" + n + "\t" + h + "\t" + a + "\t" + b + "\tjama\r\nBrezno\t463200\t103880\t" + h2 +
               "\t2\t0\tbrezno\r\n";
    };
    return {
        {"decimal comma", "[Tab]", tabs("463190,5", "103869,25", "-512,5", "1250,5", "-3,5", "-1"), tabPlain},
        {"blank between groups", "[Tab]", tabs("463 190,5", "103 869,25", "-512,5", "1 250,5", "-3,5", "-1"),
         tabPlain},
        {"no-break space between groups", "[Tab]",
         tabs("463" + kNbsp + "190,5", "103" + kNbsp + "869,25", "-512,5", "1" + kNbsp + "250,5", "-3,5", "-1"),
         tabPlain},
        {"narrow no-break space between groups", "[Tab]",
         tabs("463" + kNarrow + "190,5", "103" + kNarrow + "869,25", "-512,5", "1" + kNarrow + "250,5", "-3,5",
              "-1"),
         tabPlain},
        {"\".\" groups before a decimal comma", "[Tab]",
         tabs("463.190,5", "103.869,25", "-512,5", "1.250,5", "-3,5", "-1"), tabPlain},
        {"minus sign", "[Tab]", tabs("463190,5", "103869,25", kMinus + "512,5", "1250,5", kMinus + "3,5", kMinus + "1"),
         tabPlain},
        {"en dash", "[Tab]", tabs("463190,5", "103869,25", kEn + "512,5", "1250,5", kEn + "3,5", kEn + "1"), tabPlain},
        {"em dash", "[Tab]", tabs("463190,5", "103869,25", kEm + "512,5", "1250,5", kEm + "3,5", kEm + "1"), tabPlain},
        // A spreadsheet of the Slovenian locale: ";" between the columns, every spelling at once.
        {"\";\" columns, every spelling", ";",
         "Vhod;463.190,5;103" + kNarrow + "869,25;" + kEm + "512,5;1" + kNbsp + "250,5;" + kMinus + "3,5;jama\r\n" +
             "Brezno;463 200;103880;" + kEn + "1;2;0;brezno\r\n",
         "Vhod;463190.5;103869.25;-512.5;1250.5;-3.5;jama\r\nBrezno;463200;103880;-1;2;0;brezno\r\n"},
        // A "," file keeps "," as its separator: the point is ".", the groups parted by blanks.
        {"\",\" columns, groups and signs", ",",
         "Vhod,463 190.5,103" + kNbsp + "869.25," + kMinus + "512.5,1" + kNarrow + "250.5," + kEm + "3.5,jama\r\n" +
             "Brezno,463200,103880," + kEn + "1,2,0,brezno\r\n",
         "Vhod,463190.5,103869.25,-512.5,1250.5,-3.5,jama\r\nBrezno,463200,103880,-1,2,0,brezno\r\n"},
        // A blank between the columns: a no-break space between the groups stays inside its field.
        {"blank columns, no-break groups and dashes", "[Space]",
         "Vhod 463" + kNbsp + "190,5 103" + kNarrow + "869,25 " + kEm + "512,5 1.250,5 " + kEn + "3,5 jama\r\n" +
             "Brezno 463200 103880 " + kMinus + "1 2 0 brezno\r\n",
         "Vhod 463190.5 103869.25 -512.5 1250.5 -3.5 jama\r\nBrezno 463200 103880 -1 2 0 brezno\r\n"},
    };
}

} // namespace

// Each spelling opens as the same table as the plain file, in UTF-8 and, where the code page holds
// its characters, in Windows-1250; and its text save reads back as that table.
TEST(NumbersInLayerFiles, OverlayFileSpellingsOpenAsThePlainFile) {
    for (const OverlaySpelling& s : OverlaySpellings()) {
        SCOPED_TRACE(s.what);
        const OverlayReadResult plain = Read(s.plain, s.separator);
        ASSERT_TRUE(plain.ok);
        std::vector<std::string> forms = {s.spelled};
        if (text::Cp1250ToUtf8(text::Utf8ToCp1250(s.spelled)) == s.spelled)
            forms.push_back(text::Utf8ToCp1250(s.spelled));
        for (const std::string& bytes : forms) {
            const OverlayReadResult spelled = Read(bytes, s.separator);
            if (!spelled.ok) {
                ADD_FAILURE() << "refused: " << spelled.message;
                continue;
            }
            EXPECT_EQ(Whole(spelled.table), Whole(plain.table));
            EXPECT_FALSE(CheckOverlaySave(spelled.table, OverlayFormat::kText, 3));
            EXPECT_FALSE(CheckOverlaySave(spelled.table, OverlayFormat::kShapefile, 3));
        }
    }
}

// An overlay from a UTF-8 file whose cells hold the minus sign and narrow no-break spaces saves as
// text (the save was refused: the code page has neither), and the save opens as the same table,
// title line included.
TEST(NumbersInLayerFiles, OverlayWithMinusSignsAndNarrowSpacesSavesAndReadsBack) {
    const std::string file = "Ime\tE\tN\tH\tA\tB\tC\r\n"
                             "Jama" + kNarrow + "pod skalo\t463" + kNarrow + "190,5\t103" + kNarrow + "869\t" +
                             kMinus + "12,5\t" + kMinus + "1\t2" + kNarrow + "000\tvhod\r\n" +
                             "Brezno\t463" + kNbsp + "200\t103880\t" + kMinus + "3\t\t\t\r\n";
    for (const bool title : {true, false}) {
        SCOPED_TRACE(title ? "with the title line" : "without it");
        const OverlayReadResult read = Read(file, "[Tab]", title);
        ASSERT_TRUE(read.ok);
        const PointTable& t = read.table;
        const OverlaySaveRefusal refusal = CheckOverlaySave(t, OverlayFormat::kText, 3);
        EXPECT_FALSE(refusal) << OverlaySaveRefusalText("x.txt", refusal);
        const OverlayReadResult back = ReadOverlayText(WriteOverlayText(t), t, "E", "N", "H");
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(Whole(back.table), Whole(t));
        EXPECT_EQ(t.cell(title ? 1 : 2, kNameColumn), "Jama pod skalo");
        EXPECT_EQ(t.cell(title ? 1 : 2, kHeightColumn), "-12.5");
        EXPECT_EQ(t.cell(title ? 1 : 2, kAttributeA + 1), "2000");
    }
}

// A coordinate or a height given as a no-data word, as scripts write one not known ("nan", "NaN",
// "-nan", "NAN", "nan(ind)"), opens as the same file with that cell empty: a row without its east or
// north is no point (neither drawn nor written to the DXF), one without its height has none. An
// attribute "nan" is a text and stays. The text save opens again as the table.
TEST(NumbersInLayerFiles, OverlayNoDataWordsAreNoValue) {
    for (const char* separator : {"[Tab]", ";", ","}) {
        SCOPED_TRACE(separator);
        const std::string sep = OverlayTextSeparator(separator);
        auto line = [&](std::initializer_list<const char*> cells) {
            std::string l;
            for (const char* c : cells) l += (l.empty() ? "" : sep) + std::string(c);
            return l + "\r\n";
        };
        const std::string spelled = line({"Vhod", "nan", "103869.25", "-512.5", "nan", "1", "jama"}) +
                                    line({"Brezno", "463200", "-NaN", "NAN", "2", "0", "brezno"}) +
                                    line({"Izvir", "463210", "103890", "nan(ind)", "3", "", ""});
        const std::string plain = line({"Vhod", "", "103869.25", "-512.5", "nan", "1", "jama"}) +
                                  line({"Brezno", "463200", "", "", "2", "0", "brezno"}) +
                                  line({"Izvir", "463210", "103890", "", "3", "", ""});
        const OverlayReadResult r = Read(spelled, separator);
        const OverlayReadResult p = Read(plain, separator);
        ASSERT_TRUE(r.ok && p.ok);
        EXPECT_EQ(Whole(r.table), Whole(p.table));
        EXPECT_FALSE(r.table.isPoint(1));
        EXPECT_FALSE(r.table.isPoint(2));
        EXPECT_EQ(r.table.cell(1, kAttributeA), "nan");
        EXPECT_FALSE(CheckOverlaySave(r.table, OverlayFormat::kText, 3));
        const OverlayReadResult back = ReadOverlayText(WriteOverlayText(r.table), r.table, "E", "N", "H");
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(Whole(back.table), Whole(p.table));
    }
}

// A name read from a file with a no-break space in it is found by the label filter given the same
// name as the window takes it in (the no-break space a blank), and labelled.
TEST(NumbersInLayerFiles, LabelFilterFindsANameReadWithANoBreakSpace) {
    for (const std::string& space : {kNbsp, kNarrow}) {
        OverlayReadResult r =
            Read("V" + space + "3\t10\t20\t30\t\t\t\r\nV4\t11\t21\t31\t\t\t\r\n", "[Tab]");
        ASSERT_TRUE(r.ok);
        PointTable& t = r.table;
        t.labelFilter = text::PlainSpacesAndSigns("v" + kNbsp + "3");
        t.RebuildLabels();
        t.ApplyLabelFilter();
        EXPECT_EQ(t.cell(1, kLabelColumn), "V 3");
        EXPECT_EQ(t.cell(2, kLabelColumn), "");
    }
}

// An overlay file is UTF-8 only where it is well formed, with its byte-order mark or without: a file
// whose bytes only look like UTF-8 (a surrogate, an overlong form, a value beyond U+10FFFF, a stray or
// cut-short byte) opens as the same file written in UTF-8 from its Windows-1250 letters, as the
// project file and the imports read such bytes; a well-formed one keeps its characters.
TEST(NumbersInLayerFiles, OverlayFileIsUtf8OnlyWhereItIsWellFormed) {
    const std::string bom = "\xEF\xBB\xBF";
    for (const auto& c : vl::testing::Utf8EdgeSequences()) {
        SCOPED_TRACE(c.what);
        const std::string file = "V \xC4\x8D" + c.bytes + "x\t10\t20\t30\t\t\t\r\nV4\t11\t21\t31\t\t\t\r\n";
        const OverlayReadResult plain = Read(file, "[Tab]");
        const OverlayReadResult marked = Read(bom + file, "[Tab]");
        ASSERT_TRUE(plain.ok);
        ASSERT_TRUE(marked.ok);
        EXPECT_EQ(Whole(marked.table), Whole(plain.table));
        if (c.wellFormed) {
            EXPECT_EQ(plain.table.cell(1, kNameColumn), "V \xC4\x8D" + c.bytes + "x");
        } else {
            const OverlayReadResult letters = Read(bom + text::Cp1250ToUtf8(file), "[Tab]");
            ASSERT_TRUE(letters.ok);
            EXPECT_EQ(Whole(plain.table), Whole(letters.table));
        }
        EXPECT_TRUE(text::IsWellFormedUtf8(plain.table.cell(1, kNameColumn))) << plain.table.cell(1, kNameColumn);
    }
}

namespace {

struct WorldSpelling {
    const char* what;
    std::string spelled;
};

std::string Lines(const std::vector<std::string>& numbers) {
    std::string out;
    for (const std::string& n : numbers) out += n + "\r\n";
    return out;
}

} // namespace

// Each spelling of a world file gives the six numbers and the edges of the same file written plainly;
// the spelled forms that the code page holds too, read from Windows-1250 bytes, as well.
TEST(NumbersInLayerFiles, WorldFileSpellingsReadAsThePlainFile) {
    const std::string plain = Lines({"0.5", "0", "0", "-0.5", "405000.5", "123500.25"});
    const WorldSpelling spellings[] = {
        {"decimal comma", Lines({"0,5", "0", "0", "-0,5", "405000,5", "123500,25"})},
        {"blank between groups", Lines({"0,5", "0", "0", "-0,5", "405 000,5", "123 500,25"})},
        {"no-break space between groups",
         Lines({"0,5", "0", "0", "-0,5", "405" + kNbsp + "000,5", "123" + kNbsp + "500,25"})},
        {"narrow no-break space between groups",
         Lines({"0,5", "0", "0", "-0,5", "405" + kNarrow + "000,5", "123" + kNarrow + "500,25"})},
        {"\".\" groups before a decimal comma", Lines({"0,5", "0", "0", "-0,5", "405.000,5", "123.500,25"})},
        {"minus sign", Lines({"0,5", "0", "0", kMinus + "0,5", "405000,5", "123500,25"})},
        {"en dash", Lines({"0,5", "0", "0", kEn + "0,5", "405000,5", "123500,25"})},
        {"em dash", Lines({"0,5", "0", "0", kEm + "0,5", "405000,5", "123500,25"})},
        {"every spelling, tabs around", Lines({"\t0,5 ", "0", "0", " " + kEm + "0,5\t",
                                               "405" + kNbsp + "000,5", "123.500,25"})},
        {"a sign parted by a blank", Lines({"0,5", "0", "0", "- 0,5", "405 000,5", "123 500,25"})},
    };
    const auto want = ReadWorldFile(plain);
    ASSERT_TRUE(want.has_value());
    const auto wantEdges = EdgesFromWorldFileBytes(plain, 200, 100, 3);
    ASSERT_TRUE(wantEdges.has_value());
    for (const WorldSpelling& s : spellings) {
        SCOPED_TRACE(s.what);
        std::vector<std::string> forms = {s.spelled};
        if (text::Cp1250ToUtf8(text::Utf8ToCp1250(s.spelled)) == s.spelled)
            forms.push_back(text::Utf8ToCp1250(s.spelled));
        for (const std::string& bytes : forms) {
            std::string why;
            const auto w = ReadWorldFile(bytes, &why);
            if (!w) {
                ADD_FAILURE() << "refused: " << why;
                continue;
            }
            EXPECT_EQ(w->pixelx, want->pixelx);
            EXPECT_EQ(w->rotation1, want->rotation1);
            EXPECT_EQ(w->rotation2, want->rotation2);
            EXPECT_EQ(w->pixely, want->pixely);
            EXPECT_EQ(w->left, want->left);
            EXPECT_EQ(w->top, want->top);
            EXPECT_EQ(EdgesFromWorldFileBytes(bytes, 200, 100, 3), wantEdges);
        }
    }
}

// What is no single number stays refused, naming the line and the text as the file holds it.
TEST(NumbersInLayerFiles, WorldFileLineOfTwoNumbersOrAUnitIsStillRefused) {
    const struct {
        std::string line, why;
    } bad[] = {
        {"405" + kNbsp + "000,5 m", "vrstica 5 ni število (405" + kNbsp + "000,5 m)."},
        {"0.5 0 0 -0.5", "vrstica 5 ni število (0.5 0 0 -0.5)."},
        {kEm + "abc", "vrstica 5 ni število (" + kEm + "abc)."},
        // A blank between digits that is no mark between digit groups parts two numbers.
        {"405000.5 123", "vrstica 5 ni število (405000.5 123)."},
        {"1 0", "vrstica 5 ni število (1 0)."},
        {"0.5" + kNbsp + "0", "vrstica 5 ni število (0.5" + kNbsp + "0)."},
        {"405 00,5", "vrstica 5 ni število (405 00,5)."},
        {"4050 000,5", "vrstica 5 ni število (4050 000,5)."},
        {"405 0000,5", "vrstica 5 ni število (405 0000,5)."},
        {"405,000 5", "vrstica 5 ni število (405,000 5)."},
        {kEm + "405000 5", "vrstica 5 ni število (" + kEm + "405000 5)."},
    };
    for (const auto& b : bad) {
        std::string why;
        EXPECT_FALSE(ReadWorldFile(Lines({"0.5", "0", "0", "-0.5", b.line, "200"}), &why).has_value()) << b.line;
        EXPECT_EQ(why, b.why);
    }
}

// A point Shapefile whose dBASE table holds its name and its attributes as texts (the program's own
// save writes every field so) spelled with no-break spaces, dashes and decimal commas: the name is
// filed as a text table's (its blanks plain), and each attribute is a text that keeps its characters,
// its blanks plain and its commas kept, as the dBASE table holds it ("1.250,5" is no number the
// reader makes of it: only a number field is one).
TEST(NumbersInLayerFiles, ShapefileTableTextsAreFiledAsTexts) {
    auto set = [](const std::string& name, const std::string& a, const std::string& b) {
        PointTable t;
        t.columns = {true, true, true, false, true, true, false};
        t.rows.assign(1, OverlayRow{});
        t.cell(1, kNameColumn) = name;
        t.cell(1, kEastColumn) = "463190.5";
        t.cell(1, kNorthColumn) = "103869";
        t.cell(1, kAttributeA) = a;
        t.cell(1, kAttributeA + 1) = b;
        t.Renumber();
        const ShapefileSet files = WriteOverlayShapefile(t);
        return ReadOverlayShapefile(files.shp, std::string_view(files.dbf), std::string_view(files.cpg),
                                    PointTable(), 3, "E", "N", "H");
    };
    const struct {
        const char* what;
        std::string name, a, b;
        std::string plainName, plainA, plainB; // as the same texts typed with plain blanks
    } spellings[] = {
        {"no-break spaces", "V" + kNbsp + "3", "1" + kNbsp + "250,5", kEn + "3,5", "V 3", "1 250,5", kEn + "3,5"},
        {"\".\" groups, em dash", "V 3", "1.250,5", kEm + "3,5", "V 3", "1.250,5", kEm + "3,5"},
        {"blanks", "V 3 ", "1 250,5", "- 3,5", "V 3", "1 250,5", "- 3,5"},
        {"a comma between words, a unit", "V 3", "Jama, vhod", "10,5 m", "V 3", "Jama, vhod", "10,5 m"},
    };
    for (const auto& s : spellings) {
        SCOPED_TRACE(s.what);
        const OverlayReadResult r = set(s.name, s.a, s.b);
        ASSERT_TRUE(r.ok);
        const OverlayReadResult plain = set(s.plainName, s.plainA, s.plainB);
        ASSERT_TRUE(plain.ok);
        EXPECT_EQ(Whole(r.table), Whole(plain.table));
        EXPECT_EQ(r.table.cell(1, kNameColumn), s.plainName);
        EXPECT_EQ(r.table.cell(1, kAttributeA), s.plainA);
        EXPECT_EQ(r.table.cell(1, kAttributeA + 1), s.plainB);
    }
}
