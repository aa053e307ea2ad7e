// Delimited text and XML: the export, the import, their round trip and the XML escaping.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/compute/compute.h"
#include "core/model/survey.h"
#include "core/text/number.h"
#include "exchange/bench_fixture.h"
#include "exchange/delimited.h"
#include "exchange/exchange_commands.h"
#include "exchange/read_back_oracle.h"
#include "support/outside_tools.h"
#include "exchange/xml_export.h"

namespace vl::exchange {
namespace {

using vl::testing::ExchangeBench;

SurveyObject SampleObject() {
    SurveyObject o;
    o.objectname = "Jama pod Črnim vrhom";
    o.objectcomment = "a;b, c\r\nline two\r\nx";
    o.fixt = "A 1";
    o.fixx = "@/ABCDE/A 1";
    o.fixy = o.fixx;
    o.fixz = o.fixx;
    o.declination = 0.5;
    Shot& s = o.shots.emplace_back();
    s.shotfrom = "A 1";
    s.shotto = "A2";
    s.shotlength = " 12,5";
    s.shotazimuth = "123.4";
    s.shotinclination = "-5";
    s.left1 = "1";
    s.right1 = "2";
    s.up1 = "3";
    s.down1 = "4";
    s.shotnote = "note a, b; c";
    Shot& t = o.shots.emplace_back();
    t.shotfrom = "A2";
    t.shotto = "A3";
    t.shotlength = "3";
    t.shotazimuth = "10";
    t.shotinclination = "0";
    t.up2 = ".5";
    return o;
}

TEST(Delimited, WritesHeaderCommentColumnsAndQuotesTheSeparator) {
    const SurveyObject o = SampleObject();
    const std::string tab = WriteDelimited(o, '\t');
    EXPECT_EQ(tab.substr(0, tab.find("T1")),
              "@name=Jama pod \xC8rnim vrhom\r\n@fix=A 1\r\n@x=@/ABCDE/A 1\r\n@y=@/ABCDE/A 1\r\n"
              "@z=@/ABCDE/A 1\r\n@dcl=.5\r\n//a;b, c\r\n//line two\r\n//x\r\n");
    EXPECT_NE(tab.find("T1\tT2\td\tazm\tfi\tlf\trg\tup\tdw\tlf2\trg2\tup2\tdw2\tinfo\r\n"), std::string::npos);
    // Numbers trimmed and "," turned into "."; left, right, up, down in the column order.
    EXPECT_NE(tab.find("A 1\tA2\t12.5\t123.4\t-5\t1\t2\t3\t4\t\t\t\t\tnote a, b; c\r\n"), std::string::npos);
    const std::string space = WriteDelimited(o, ' ');
    EXPECT_NE(space.find("A_1 A2 12.5 123.4 -5 1 2 3 4     note_a,_b;_c\r\n"), std::string::npos);
    const std::string comma = WriteDelimited(o, ',');
    EXPECT_NE(comma.find("A 1,A2,12.5,123.4,-5,1,2,3,4,,,,,\"note a, b; c\"\r\n"), std::string::npos);
    const std::string semi = WriteDelimited(o, ';');
    EXPECT_NE(semi.find(";\"note a, b; c\"\r\n"), std::string::npos);
    SurveyObject empty;
    EXPECT_EQ(WriteDelimited(empty, '\t').rfind("T1\t", 0), 0u);
}

// An ordinary object (no text read otherwise, an inner quote) is written to the byte as before: the
// whole file of each separator. A cell holding the separator is in a spreadsheet's quotes, each quote
// in it doubled (where the replacement of old wrote "note a. b; c" and "2.5 m"); every other line as
// before.
TEST(Delimited, OrdinaryObjectsAreWrittenAsBefore) {
    SurveyObject o = SampleObject();
    o.shot(2).shotnote = "kapnik \"velik\" 2,5 m";
    const struct {
        char separator;
        const char* file;
    } files[] = {
        {'\t',
         "@name=Jama pod \xC8rnim vrhom\r\n"
         "@fix=A 1\r\n"
         "@x=@/ABCDE/A 1\r\n"
         "@y=@/ABCDE/A 1\r\n"
         "@z=@/ABCDE/A 1\r\n"
         "@dcl=.5\r\n"
         "//a;b, c\r\n"
         "//line two\r\n"
         "//x\r\n"
         "T1\tT2\td\tazm\tfi\tlf\trg\tup\tdw\tlf2\trg2\tup2\tdw2\tinfo\r\n"
         "A 1\tA2\t12.5\t123.4\t-5\t1\t2\t3\t4\t\t\t\t\tnote a, b; c\r\n"
         "A2\tA3\t3\t10\t0\t\t\t\t\t\t\t.5\t\tkapnik \"velik\" 2,5 m\r\n"},
        {' ',
         "@name=Jama pod \xC8rnim vrhom\r\n"
         "@fix=A_1\r\n"
         "@x=@/ABCDE/A 1\r\n"
         "@y=@/ABCDE/A 1\r\n"
         "@z=@/ABCDE/A 1\r\n"
         "@dcl=.5\r\n"
         "//a;b, c\r\n"
         "//line two\r\n"
         "//x\r\n"
         "T1 T2 d azm fi lf rg up dw lf2 rg2 up2 dw2 info\r\n"
         "A_1 A2 12.5 123.4 -5 1 2 3 4     note_a,_b;_c\r\n"
         "A2 A3 3 10 0       .5  kapnik_\"velik\"_2,5_m\r\n"},
        {',',
         "@name=Jama pod \xC8rnim vrhom\r\n"
         "@fix=A 1\r\n"
         "@x=@/ABCDE/A 1\r\n"
         "@y=@/ABCDE/A 1\r\n"
         "@z=@/ABCDE/A 1\r\n"
         "@dcl=.5\r\n"
         "//a;b, c\r\n"
         "//line two\r\n"
         "//x\r\n"
         "T1,T2,d,azm,fi,lf,rg,up,dw,lf2,rg2,up2,dw2,info\r\n"
         "A 1,A2,12.5,123.4,-5,1,2,3,4,,,,,\"note a, b; c\"\r\n"
         "A2,A3,3,10,0,,,,,,,.5,,\"kapnik \"\"velik\"\" 2,5 m\"\r\n"},
        {';',
         "@name=Jama pod \xC8rnim vrhom\r\n"
         "@fix=A 1\r\n"
         "@x=@/ABCDE/A 1\r\n"
         "@y=@/ABCDE/A 1\r\n"
         "@z=@/ABCDE/A 1\r\n"
         "@dcl=.5\r\n"
         "//a;b, c\r\n"
         "//line two\r\n"
         "//x\r\n"
         "T1;T2;d;azm;fi;lf;rg;up;dw;lf2;rg2;up2;dw2;info\r\n"
         "A 1;A2;12.5;123.4;-5;1;2;3;4;;;;;\"note a, b; c\"\r\n"
         "A2;A3;3;10;0;;;;;;;.5;;kapnik \"velik\" 2,5 m\r\n"},
    };
    for (const auto& f : files) EXPECT_EQ(WriteDelimited(o, f.separator), f.file) << f.separator;
}

// The fixed station is named as it stands (its header line is read whole), the shot cells naming it
// in quotes where it holds the separator (blanks as "_" where the blank separates), so that the file
// read again fixes the station it names; a link string names a station of another loaded object and
// stays.
TEST(Delimited, TheFixedStationIsNamedAsItsShotsAre) {
    SurveyObject o = SampleObject();
    const struct {
        char separator;
        const char* fixt;
        const char* line;
        const char* cell; // the first shot's from-station
    } cases[] = {
        {',', "A,1", "@fix=A,1\r\n", "\"A,1\""},    {';', "A;1", "@fix=A;1\r\n", "\"A;1\""},
        {' ', "A 1", "@fix=A_1\r\n", "A_1"},          {'\t', "A\t1", "@fix=A\t1\r\n", "\"A\t1\""},
        {',', "A 1", "@fix=A 1\r\n", "A 1"},          {',', "\"A\",1", "@fix=\"A\",1\r\n", "\"\"\"A\"\",1\""},
    };
    const std::map<char, int> readEntry = {{'\t', 1}, {' ', 3}, {',', 4}, {';', 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        o.fixt = c.fixt;
        o.shot(1).shotfrom = c.fixt;
        o.fixx = o.fixy = o.fixz = "@/ABCDE/x,1";
        const std::string text = WriteDelimited(o, c.separator);
        EXPECT_NE(text.find(c.line), std::string::npos);
        EXPECT_NE(text.find("@x=@/ABCDE/x,1\r\n"), std::string::npos);
        const std::string row = text.substr(text.find("\r\n", text.find("T1")) + 2);
        EXPECT_EQ(row.rfind(c.cell + std::string(1, c.separator), 0), 0u) << row;
        const ImportResult r = ReadDelimited(text, readEntry.at(c.separator));
        ASSERT_EQ(r.failure, ImportFailure::None);
        EXPECT_EQ(StationNameAsFiled(r.surveys[0].fixt), StationNameAsFiled(c.fixt));
        EXPECT_EQ(StationNameAsFiled(r.surveys[0].shots[0].shotfrom), StationNameAsFiled(c.fixt));
        EXPECT_EQ(r.surveys[0].fixx, o.fixx);
    }
}

TEST(Delimited, RoundTripThroughEachSeparator) {
    const SurveyObject o = SampleObject();
    // Writer entry -> reader entry.
    for (const auto& [writeEntry, readEntry] : {std::pair{1, 1}, {2, 3}, {3, 4}, {4, 5}}) {
        const char sep = DelimitedWriteSeparator(writeEntry);
        const ImportResult r = ReadDelimited(WriteDelimited(o, sep), readEntry);
        ASSERT_EQ(r.failure, ImportFailure::None);
        ASSERT_EQ(r.surveys.size(), 1u);
        const ImportedSurvey& s = r.surveys[0];
        SCOPED_TRACE(writeEntry);
        EXPECT_EQ(*s.name, o.objectname);
        EXPECT_EQ(s.comment, o.objectcomment);
        EXPECT_EQ(s.fixx, o.fixx);
        EXPECT_EQ(s.fixy, o.fixy);
        EXPECT_EQ(s.fixz, o.fixz);
        EXPECT_EQ(ImportedDeclination(s.declination), 0.5);
        ASSERT_EQ(s.shots.size(), 2u);
        const std::string station = sep == ' ' ? "A_1" : "A 1";
        EXPECT_EQ(s.shots[0].shotfrom, station);
        EXPECT_EQ(s.shots[0].shotlength, "12.5");
        EXPECT_EQ(s.shots[0].right1, "2");
        EXPECT_EQ(s.shots[0].down1, "4");
        EXPECT_EQ(s.shots[1].up2, ".5");
        EXPECT_EQ(s.shots[1].left1, "");
    }
}

// Everything the delimited file carries of a survey read back: the header values, then every field of
// every shot (the thirteen columns and the note).
std::vector<std::string> Carried(const ImportedSurvey& s) {
    std::vector<std::string> out = {
        s.name.value_or("(none)"), s.comment, s.fixt, s.fixx, s.fixy, s.fixz, s.declination};
    for (const Shot& shot : s.shots) {
        for (int f = 1; f <= 13; ++f) out.push_back(RawShotField(shot, f));
        out.push_back(shot.shotnote);
    }
    return out;
}

// Numbers held with blanks inside (an older file's "10 5", which the computation reads as 105): the
// blank-separated form writes each as the computation reads it, so that it reads back as the same
// survey. Its file is the file of the same numbers typed plainly, and it reads back, every value of
// every shot, what the tab form gives for those; every form reads back the survey the tab form reads
// back, each number as the computation reads it.
TEST(Delimited, NumbersWithBlanksInsideReadBackAsTheSameSurvey) {
    SurveyObject spaced = SampleObject();
    spaced.objectcomment = "dva";
    spaced.fixt = "A1";
    spaced.fixx = "405193.5";
    spaced.fixy = "-12";
    spaced.fixz = "103869";
    spaced.shot(1).shotfrom = "A1";
    spaced.shot(1).shotnote = "vhod";
    SurveyObject plain = spaced;
    // Shot field -> the number held with blanks (a no-break and a narrow no-break space among them)
    // and the same number typed plainly.
    const struct {
        int field;
        const char* spaced;
        const char* plain;
    } numbers[] = {{3, "10 5", "105"},    {4, "1 23,5", "123.5"}, {5, "- 1 0", "-10"},
                   {6, "1\u00A05", "15"}, {9, " 2 0 ", "20"},     {13, "1 2,25", "12.25"}};
    for (const auto& n : numbers) {
        RawShotField(spaced.shot(1), n.field) = n.spaced;
        RawShotField(plain.shot(1), n.field) = n.plain;
    }
    RawShotField(spaced.shot(2), 3) = "3 0";
    RawShotField(plain.shot(2), 3) = "30";
    EXPECT_EQ(WriteDelimited(spaced, ' '), WriteDelimited(plain, ' '));
    const ImportResult typed = ReadDelimited(WriteDelimited(plain, '\t'), 1);
    const ImportResult tab = ReadDelimited(WriteDelimited(spaced, '\t'), 1);
    ASSERT_EQ(typed.surveys.size(), 1u);
    ASSERT_EQ(tab.surveys.size(), 1u);
    // The values as the computation reads them: a number column by its number, anything else as read.
    auto asRead = [](const ImportedSurvey& s) {
        std::vector<std::string> out = Carried(s);
        for (std::size_t k = 0; k < s.shots.size(); ++k)
            for (int f = 3; f <= 13; ++f) {
                std::string& v = out[7 + k * 14 + static_cast<std::size_t>(f - 1)];
                if (!v.empty()) v = text::PlainNumber(text::NumericValue(v));
            }
        return out;
    };
    // Writer entry -> reader entry.
    for (const auto& [writeEntry, readEntry] : {std::pair{2, 3}, {3, 4}, {4, 5}}) {
        SCOPED_TRACE(readEntry);
        const char sep = DelimitedWriteSeparator(writeEntry);
        const ImportResult back = ReadDelimited(WriteDelimited(spaced, sep), readEntry);
        ASSERT_EQ(back.failure, ImportFailure::None);
        ASSERT_EQ(back.surveys.size(), 1u);
        if (sep == ' ') EXPECT_EQ(Carried(back.surveys[0]), Carried(typed.surveys[0]));
        EXPECT_EQ(asRead(back.surveys[0]), asRead(tab.surveys[0]));
    }
}

TEST(Delimited, ReaderCases) {
    // A column header names the columns, and "," wins as the separator though the tab was chosen.
    ImportResult r = ReadDelimited("T2,T1,L,AZM,FI,note\r\nb,a,1,2,3,hello\r\n", 1);
    ASSERT_EQ(r.surveys[0].shots.size(), 1u);
    EXPECT_EQ(r.surveys[0].shots[0].shotfrom, "a");
    EXPECT_EQ(r.surveys[0].shots[0].shotto, "b");
    EXPECT_EQ(r.surveys[0].shots[0].shotnote, "hello");
    // The inclination named sixth: not a column header but the first shot, whose length "x" is no
    // number: the file is refused naming the line and the text.
    r = ReadDelimited("t1 t2 x d azm fi\r\n", 3);
    EXPECT_EQ(r.failure, ImportFailure::NotANumber);
    EXPECT_EQ(r.line, 1u);
    EXPECT_EQ(r.text, "x");
    EXPECT_TRUE(r.surveys.empty());
    // Blank runs merged, or every blank a separator.
    r = ReadDelimited("A1   A2  10.5\n", 2);
    ASSERT_EQ(r.failure, ImportFailure::None);
    EXPECT_EQ(r.surveys[0].shots[0].shotlength, "10.5");
    r = ReadDelimited("A1   2  10.5\n", 3);
    ASSERT_EQ(r.failure, ImportFailure::None);
    EXPECT_EQ(r.surveys[0].shots[0].shotazimuth, "2");
    EXPECT_EQ(r.surveys[0].shots[0].left1, "10.5");
    // Where the blank separates the fields, a quote is a character: a note's quoted word keeps it.
    for (int entry : {2, 3}) {
        r = ReadDelimited("\"a\" b 1 2 3 1 2 3 4 1 2 3 4 \"velik\" kapnik \"x\"\r\n", entry);
        ASSERT_EQ(r.failure, ImportFailure::None);
        EXPECT_EQ(r.surveys[0].shots[0].shotfrom, "\"a\"");
        EXPECT_EQ(r.surveys[0].shots[0].shotnote, "\"velik\" kapnik \"x\"");
    }
    // Fields beyond the columns join a note that is not empty.
    r = ReadDelimited("a,b,1,2,3,,,,,,,,,note, x, y\r\n", 4);
    EXPECT_EQ(r.surveys[0].shots[0].shotnote, "note, x, y");
    r = ReadDelimited("a\tb\t1\t2\t3\t\t\t\t\t\t\t\t\t\tp\tq\r\n", 1);
    EXPECT_EQ(r.surveys[0].shots[0].shotnote, "");
    // Decimal comma, blanks around station names kept, LF-only lines.
    r = ReadDelimited(" a \tb\t10,5\t1\t2\nc\td\t1\t2\t3\n", 1);
    ASSERT_EQ(r.surveys[0].shots.size(), 2u);
    EXPECT_EQ(r.surveys[0].shots[0].shotfrom, " a ");
    EXPECT_EQ(r.surveys[0].shots[0].shotlength, "10.5");
    // One-character first comment line keeps its own line; header lines after the first shot are shots.
    r = ReadDelimited("//a\r\n//b\r\nx\ty\t1\t2\t3\r\n@name=z\r\n", 1);
    EXPECT_EQ(r.surveys[0].comment, "a\r\nb");
    ASSERT_EQ(r.surveys[0].shots.size(), 2u);
    EXPECT_EQ(r.surveys[0].shots[1].shotfrom, "@name=z");
    // UTF-8 with a byte-order mark, and Windows-1250 without.
    r = ReadDelimited("\xEF\xBB\xBF@name=\xC4\x8C" "rna\r\n", 1);
    EXPECT_EQ(*r.surveys[0].name, "Črna");
    r = ReadDelimited("@NAME= \xC8rna \r\n@DCL=2,5\r\n", 1);
    EXPECT_EQ(*r.surveys[0].name, "Črna");
    EXPECT_EQ(ImportedDeclination(r.surveys[0].declination), 2.5);
}

// Header and comment lines as spreadsheets pad them (with the separator to the width of the table's
// rows, the column header line or the first shot, or in quotes where the line holds the separator)
// read as the line; separators that end a line narrower or wider than the table are its own text, kept.
TEST(Delimited, HeaderLinesLoseOnlyASpreadsheetsPadding) {
    // Ten columns named, and the default fourteen of a file without the column header line.
    const std::string semi10 = "T1;T2;d;azm;fi;lf;rg;up;dw;info\r\na;b;1;2;3;;;;;\r\n";
    const std::string comma14 = "a,b,1,2,3,,,,,,,,,\r\n";
    const std::string quoted14 = "\"a\",\"b\",\"1,5\",\"2\",\"3\",,,,,,,,,\r\n";
    const std::string tab10 = "T1\tT2\td\tazm\tfi\tlf\trg\tup\tdw\tinfo\r\na\tb\t1\t2\t3\t\t\t\t\t\r\n";
    const struct {
        int entry;
        std::string head, body;
        const char* name;
        const char* comment;
        const char* fixt;
    } rows[] = {
        // Padding.
        {5, "@name=Jama;;;;;;;;;\r\n//merili: Janez; Marko;;;;;;;;\r\n@fix=A 1 ; ; ;;;;;;;\r\n", semi10, "Jama",
         "merili: Janez; Marko", "A 1"},
        {4, "@name=Jama,,,,,,,,,,,,,\r\n\"//merili: Janez, Marko,\",,,,,,,,,,,,,\r\n\"@fix=\"\"1\"\"\",,,\r\n", comma14,
         "Jama", "merili: Janez, Marko,", "\"1\""},
        {4, "\"@name=Jama, vhod\",,,\r\n//a,,,,,,,,,,,,,\r\n", quoted14, "Jama, vhod", "a", ""},
        {1, "@name=Jama\t\t\r\n//merili: Janez, Marko,\t\r\n@fix=A 1\t\t\t\t\t\t\t\t\t\r\n", tab10, "Jama",
         "merili: Janez, Marko,", "A 1"},
        // Text of the line's own.
        {5, "@name=Jama;\r\n//merili: Janez; Marko;\r\n@fix=A;\r\n", semi10, "Jama;", "merili: Janez; Marko;", "A;"},
        {4, "@name=Jama,\r\n//merili: Janez, Marko,\r\n@fix=\"1\",\r\n", comma14, "Jama,", "merili: Janez, Marko,",
         "\"1\","},
        {4, "//\"x\",y\r\n//\"x\",\r\n", comma14, nullptr, "\"x\",y\r\n\"x\",", ""},
        // One separator more or less than the padding of the table's width.
        {5, "@name=Jama;;;;;;;;;;\r\n//a;;;;;;;;\r\n", semi10, "Jama;;;;;;;;;;", "a;;;;;;;;", ""},
        {4, "@name=Jama,,,,,,,,,,,,,,\r\n", comma14, "Jama,,,,,,,,,,,,,,", "", ""},
        // No table to be as wide as.
        {5, "@name=Jama;;;;;;;;;\r\n//a;\r\n", "", "Jama;;;;;;;;;", "a;", ""},
        // A file split at blanks reads its lines as they stand.
        {3, "@name=\"Jama\"  \r\n//\"a\" b  \r\n", "a b 1 2 3\r\n", "\"Jama\"", "\"a\" b", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.head);
        const ImportResult back = ReadDelimited(r.head + r.body, r.entry);
        ASSERT_EQ(back.failure, ImportFailure::None);
        ASSERT_EQ(back.surveys.size(), 1u);
        const ImportedSurvey& s = back.surveys[0];
        EXPECT_EQ(s.name.value_or("(none)"), r.name ? r.name : "(none)");
        EXPECT_EQ(s.comment, r.comment);
        EXPECT_EQ(s.fixt, r.fixt);
        EXPECT_EQ(s.shots.size(), r.body.empty() ? 0u : 1u);
    }
}

// Files joined one after another: a byte-order mark at the start of any line before the first shot is
// removed (a line of nothing else is blank), in UTF-8 and in Windows-1250 files alike; the lines
// after the first shot keep theirs.
TEST(Delimited, ByteOrderMarkOnLaterHeaderLines) {
    const std::string bom = "\xEF\xBB\xBF";
    ImportResult r = ReadDelimited("//prva\r\n" + bom + "@name=Jama\r\n" + bom + "//druga\r\n" + bom +
                                       "T1,T2,L,AZM,FI\r\n" + bom + "\r\na,b,1,2,3\r\n" + bom + "c,d,1,2,3\r\n",
                                   1);
    ASSERT_EQ(r.surveys.size(), 1u);
    const ImportedSurvey& s = r.surveys[0];
    EXPECT_EQ(*s.name, "Jama");
    EXPECT_EQ(s.comment, "prva\r\ndruga");
    ASSERT_EQ(s.shots.size(), 2u);
    EXPECT_EQ(s.shots[0].shotfrom, "a");
    EXPECT_EQ(s.shots[0].shotlength, "1"); // the column header set "," as the separator
    EXPECT_EQ(s.shots[1].shotfrom, bom + "c");
    // Windows-1250 text: the mark goes before the line is decoded.
    r = ReadDelimited("//\xC8rna\r\n" + bom + "@fix=A0\r\n", 1);
    EXPECT_EQ(r.surveys[0].comment, "Črna");
    EXPECT_EQ(r.surveys[0].fixt, "A0");
    EXPECT_TRUE(r.surveys[0].shots.empty());
}

TEST(Delimited, ExportAndImportCommandsKeepShotsLinksAndDeclination) {
    ExchangeBench b;
    b.AddObject("Other", {{"X1", "X2", "5", "0", "0"}});
    const std::string id = b.Last().objectid;
    SurveyObject& o = b.AddObject("Jama", {{"1", "2", "10", "90", "0"}, {"2", "3", "5", "180", "-10"}});
    o.fixt = "1";
    o.fixx = o.fixy = o.fixz = BuildLinkString(id, "X2");
    o.declination = -2.25;
    ComputeObject(b.ws);
    b.Choose(b.Path("cave"), 3);
    ObjExCsv(b.ws);
    const std::string path = b.Path("cave.csv");
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(b.prompter.beeps, 1);
    // The same name again: the overwrite question; Cancel leaves the file.
    b.Choose(b.Path("cave.csv"), 3);
    b.prompter.answers.push_back(kAnswerCancel);
    ObjExCsv(b.ws);
    EXPECT_EQ(b.prompter.beeps, 1);
    b.Choose(b.Path("cave.CSV"), 3);
    ObjExCsv(b.ws);
    EXPECT_TRUE(std::filesystem::exists(b.Path("cave.CSV.csv")));

    b.Choose(path, 4);
    ObjImAny(b.ws);
    ASSERT_EQ(b.ws.store.objectcount(), 3);
    const SurveyObject& r = b.Last();
    EXPECT_EQ(r.objectname, "Jama");
    EXPECT_EQ(r.objectpath, path);
    EXPECT_EQ(r.fixx, o.fixx);
    EXPECT_EQ(r.declination, -2.25);
    ASSERT_EQ(r.shotcount(), 2);
    EXPECT_EQ(r.shot(2).shotinclination, "-10");
    EXPECT_EQ(r.shotstatus, "22");
    EXPECT_TRUE(r.drawobject);
    EXPECT_EQ(b.ws.store.currentobject, 3);
}

// The texts of one survey: its name, comment, fixed station and shots (from, to, note).
struct SurveyTexts {
    const char* label;
    std::string name, comment, fixt;
    std::vector<std::array<std::string, 3>> shots;
};

// The object of `t` in a new row of `b`, fixed at 405000 / 500 / 123000, every number cell filled (so
// that a file split at blank runs keeps its columns), computed.
int AddSurvey(ExchangeBench& b, const SurveyTexts& t) {
    SurveyObject& o = b.AddObject(t.name, {});
    o.objectcomment = t.comment;
    o.fixt = t.fixt;
    o.fixx = "405000";
    o.fixy = "500";
    o.fixz = "123000";
    o.declination = 1.5;
    int k = 0;
    for (const auto& [from, to, note] : t.shots) {
        Shot& s = o.shots.emplace_back();
        ++k;
        s.shotfrom = from;
        s.shotto = to;
        s.shotnote = note;
        for (int f = 3; f <= 13; ++f) RawShotField(s, f) = std::to_string(f + k) + ".5";
    }
    const int row = b.ws.store.objectcount();
    b.ws.store.currentobject = row;
    ComputeObject(b.ws);
    return row;
}

// Every delimited export entry read back by its import entries (the blank-separated file by both blank
// entries) with the real commands, on surveys whose names, notes and comment hold quotes (leading,
// inner, doubled, a whole text quoted), the separators, blanks and Slovenian letters, and header or
// comment lines ending in a separator: the copy is the survey exported, every value its project file
// holds and the place of every station, compared by the tests' own oracle. A cell holding the
// separator is quoted, so nothing is spelled otherwise. Where the blank separates the fields nothing
// is quoted: a survey the file would give back otherwise makes the export ask first, naming what
// differs; "Ne" writes nothing, "Da" the file as the writer makes it.
TEST(Delimited, EveryExportEntryReadsBackAsTheSameSurvey) {
    struct Case {
        SurveyTexts survey;
        std::vector<std::string> blankAsks; // what the blank entry's question names; empty: no question
    };
    const Case cases[] = {
        {{"a quoted fixed station and quoted notes", "Jama", "", "\"1\"",
          {{"\"1\"", "2", "\"Sifon\""}, {"2", "3", "\"velik\" kapnik"}}}, {}},
        {{"quotes, separators, blanks and letters everywhere", "\"Jama\" pod \u010Crnim vrhom, \u0161oja; \"a\"\"b\"",
          "\"x\",y\r\nmerili: Janez, Marko,\r\n\u017Daga; \"a\"\"b\"\r\n\"\"\"\r\nkonec;\r\n\"cel\"",
          "\"A\" 1",
          {{"\"A\" 1", "B \"2\"", "\"\"dvojni\"\" narekovaji"},
           {"B \"2\"", "\"C\"\"3\"", "a \"b\" c, d; e"},
           {"\"C\"\"3\"", "\u010C,\u0161;\u017E", "\u010Cas \"\u0107\""},
           {"\u010C,\u0161;\u017E", "\"D\"", "\"\""}}}, {}},
        {{"header lines ending in separators", "Jama;", "a;;;;;;;;;;;;;\r\nb,,,,,,,,,,,,,\r\n//c,",
          "K;", {{"K;", "K,2", "opomba,"}, {"K,2", "K 3", ";"}}}, {}},
        {{"separators and blanks in names and notes", "Jama", "", "K,1",
          {{"K,1", "K.1", "kapnik, velik"}, {"K.1", "K;1", "a;b\tc"}, {"K;1", "K:1", "ozko,  nizko"},
           {"K:1", "K\t1", "\"x, y\""}, {"K\t1", "K 1", "konec"}}}, {}},
        // A station that begins as a comment line does: quoted where quotes are read, a comment line
        // where the blank separates.
        {{"a first station beginning with //", "Jama", "", "//1", {{"//1", "2", "vhod"}, {"2", "3", ""}}},
         {"Po uvozu te datoteke bi bili objekti drugačni:", "\"Jama\" (", "število vizur: \"2\" -> \"1\""}},
    };
    // Writer entry -> the reader entries that open its file.
    const struct {
        int write;
        std::vector<int> read;
    } entries[] = {{1, {1}}, {2, {2, 3}}, {3, {4}}, {4, {5}}};
    for (const Case& c : cases)
        for (const auto& e : entries) {
            const SurveyTexts& t = c.survey;
            SCOPED_TRACE(std::string(t.label) + ", export entry " + std::to_string(e.write));
            const bool asks = e.write == 2 && !c.blankAsks.empty();
            ExchangeBench b;
            const int expected = AddSurvey(b, t);
            const std::string path = b.Path(e.write >= 3 ? "jama.csv" : "jama.txt");
            auto said = [&b] {
                std::vector<std::string> texts;
                for (const auto& m : b.prompter.shown) texts.push_back(m.text);
                b.prompter.shown.clear();
                return texts;
            };
            if (asks) {
                // Asked, naming the difference; "Ne" writes nothing.
                b.Choose(path, e.write);
                b.prompter.answers.push_back(kAnswerNo);
                ObjExCsv(b.ws);
                const std::vector<std::string> question = said();
                ASSERT_EQ(question.size(), 1u);
                for (const std::string& n : c.blankAsks) EXPECT_NE(question[0].find(n), std::string::npos) << n;
                EXPECT_NE(question[0].find("Vseeno izvozim?"), std::string::npos);
                EXPECT_FALSE(std::filesystem::exists(path));
                b.prompter.answers.push_back(kAnswerYes);
            }
            b.Choose(path, e.write);
            ObjExCsv(b.ws);
            // The export asks nothing and says nothing where the file reads back alike, the import
            // neither ("Fiksna točka ... ne obstaja!").
            EXPECT_EQ(said().size(), asks ? 1u : 0u);
            const std::string file = b.Read(path);
            EXPECT_EQ(file, WriteDelimited(b.ws.store.object(expected), DelimitedWriteSeparator(e.write)));
            if (asks) continue;
            for (int read : e.read) {
                SCOPED_TRACE("import entry " + std::to_string(read) + "\n" + file);
                const int before = b.ws.store.objectcount();
                b.Choose(path, read);
                ObjImAny(b.ws);
                EXPECT_EQ(said(), std::vector<std::string>{});
                if (b.ws.store.objectcount() != before + 1) {
                    ADD_FAILURE() << "not imported";
                    continue;
                }
                EXPECT_EQ(vl::testing::LostInCopy(b.ws, expected, before + 1, {expected}, before + 1, false),
                          std::vector<std::string>{});
            }
        }
}

TEST(Xml, EscapeTable) {
    EXPECT_EQ(EscapeXmlText("a&b<c>d"), "a&amp;b&lt;c&gt;d");
    EXPECT_EQ(EscapeXmlText("ČčćĐđŠšŽž"), "CccDjdjSsZz");
    EXPECT_EQ(EscapeXmlText("öÖßäÄüÜ×÷"), "oeOessaeAeueUe*/");
    EXPECT_EQ(EscapeXmlText("&lt;"), "&amp;lt;");
    EXPECT_EQ(EscapeXmlText("'\"é"), "'\"é");
    EXPECT_EQ(EscapeXmlText(std::string("a\x01" "b\xFF" "c\r\n", 7)), "abc\r\n");
    EXPECT_EQ(EscapeXmlText(""), "");
}

TEST(Xml, DocumentHoldsEveryValidShotAndPassesXmllint) {
    ExchangeBench b;
    SurveyObject& o = b.AddObject("A & <B> Čšž", {{"1", "2", "10", "90", "0"},
                                                  {"2", "3", "", "90", "0"},
                                                  {"3", "4", "5", "0", "10"}});
    o.objectcomment = "line 1\r\nline 2";
    ComputeObject(b.ws);
    o.ukrep = "{1|2}_a<b\\+\\c&d";
    const std::string xml = WriteXml(o);
    EXPECT_EQ(xml.rfind("<?xml version='1.0' ?>\r\n<file>\r\n<source>Votlinarji cave file (.KVX)</source>\r\n"
                        " <name>A &amp; &lt;B&gt; Csz</name>\r\n <comment>line 1\r\nline 2</comment>\r\n",
                        0),
              0u);
    EXPECT_NE(xml.find(" <fixpoint>1</fixpoint>\r\n"), std::string::npos);
    EXPECT_NE(xml.find(" <discrepancy>{1|2}_a&lt;b\\+\\c&amp;d</discrepancy>"), std::string::npos);
    EXPECT_NE(xml.find("  <shot>\r\n   <station1>1</station1>\r\n   <station2>2</station2>\r\n"
                       "   <distance>10</distance>\r\n   <direction>90</direction>\r\n"),
              std::string::npos);
    EXPECT_EQ(xml.find("<station1>2</station1>"), std::string::npos); // left out by the computation

    b.Choose(b.Path("x"));
    ObjExXml(b.ws);
    const std::string path = b.Path("x.xml");
    EXPECT_EQ(b.Read(path), xml);
    auto lint = vl::testing::RunCapture({"xmllint", "--noout", path});
    EXPECT_EQ(lint.status, 0) << lint.out;
    auto count = vl::testing::RunCapture({"xmllint", "--xpath", "count(//shot)", path});
    EXPECT_EQ(count.out.substr(0, 1), "2");
}

TEST(Xml, NoFixpointWhenEveryShotIsLeftOut) {
    SurveyObject o;
    o.shots.emplace_back().shotfrom = "1";
    o.shotstatus = "0";
    const std::string xml = WriteXml(o);
    EXPECT_EQ(xml.find("fixpoint"), std::string::npos);
    EXPECT_NE(xml.find(" <data>\r\n </data>\r\n"), std::string::npos);
}

} // namespace
} // namespace vl::exchange
