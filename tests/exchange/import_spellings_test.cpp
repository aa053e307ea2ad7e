// Every survey import and GPX read by every spelling of a number that documents and spreadsheets
// print (a decimal comma, a blank or a no-break space between digit groups, "." groups before a
// decimal comma, the minus sign and the dashes in front): the object imported is the object the same
// file written plainly gives, every field as the project file stores it and every computed end and
// wall, and so after a save and a reopen. Names come in folded as the project file gives them back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/files/project_format.h"
#include "core/text/codepage.h"
#include "exchange/bench_fixture.h"
#include "exchange/exchange_commands.h"
#include "exchange/exchange_state.h"
#include "exchange/import_text.h"
#include "exchange/surface_grid.h"
#include "exchange/survey_text_readers.h"
#include "platform/prompter.h"
#include "support/number_spellings.h"

namespace vl::exchange {
namespace {

using vl::testing::ExchangeBench;

using vl::testing::DocumentSpellings;
using vl::testing::NumberSpelling;
using vl::testing::Spelled;

const std::string kNbsp = "\u00A0", kNarrowNbsp = "\u202F", kMinus = "\u2212";

// The numbers of a file: {L} a length, {G} a long length, {A} an azimuth, {I} an inclination, {D} a
// passage dimension, {X} {Y} {Z} fixed coordinates, {C} the declination, {E} {F} {H} heights, {N}
// {W} latitude and longitude.
const std::vector<std::pair<std::string, std::string>> kValues = {
    {"{L}", "10.5"},      {"{G}", "1160.5"},   {"{A}", "45.5"},   {"{I}", "-12.5"},   {"{D}", "1.5"},
    {"{X}", "405193.5"},  {"{Y}", "123866.25"}, {"{Z}", "1160.5"}, {"{C}", "-2.5"},    {"{E}", "1160.5"},
    {"{F}", "1170.25"},   {"{H}", "-12.5"},    {"{N}", "46.05"},  {"{W}", "-14.5"},
};

std::string Fill(std::string file, const std::function<std::string(const std::string&)>& spell) {
    for (const auto& [key, value] : kValues)
        for (std::size_t at = file.find(key); at != std::string::npos; at = file.find(key, at)) {
            const std::string v = spell(value);
            file.replace(at, key.size(), v);
            at += v.size();
        }
    return file;
}

struct Import {
    const char* name;
    void (*run)(Workspace&);
    std::string file;
    std::vector<int> answers;
    bool blankSeparated; // the format sets its fields apart by blanks
    bool codePage;       // the file is Windows-1250 (a spelling it cannot hold is not written)
    int entry = 1;       // the open dialog's filter entry
};

const std::string kCompass =
    "cave\r\nSURVEY NAME: C\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\n"
    "DECLINATION: {C}  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n"
    " FROM TO LENGTH BEARING INC LEFT UP DOWN RIGHT\r\n\r\n"
    " a b {L} {A} {I} {D} {D} {D} {D}\r\n b c {G} {A} {I} {D} -9999.00 {D} {D}\r\n\x0C\r\n";

const std::string kOnStation =
    "Begin=Folder\r\nBegin=Survey\r\nSurveyName=S\r\nDeclination={C}\r\nLengthUnits=M\r\nBegin=Shots\r\n"
    "Shot=a b {L} {A} {I} NAN NAN ()\r\nShot=b c {G} {A} {I} NAN NAN ()\r\nEnd=Shots\r\nBegin=Comments\r\n"
    "End=Comments\r\nBegin=Walls\r\nWall=a {A} {I} {D} {D} {D} NAN\r\nWall=b {A} {I} {D} NAN {D} {D}\r\n"
    "End=Walls\r\nEnd=Survey\r\nEnd=Folder\r\nBegin=Constrained Stations\r\nStationName=a\r\n"
    "StationLocation={X} {Y} {Z}\r\nEnd=Constrained Stations\r\nBegin=SurfaceData\r\nEnd=SurfaceHeights\r\n";

const std::string kDelimitedHeader = "@name=D\r\n@fix=a\r\n@x={X}\r\n@y={Y}\r\n@z={Z}\r\n@dcl={C}\r\n";

const Import kImports[] = {
    {"delimited, tab", ObjImAny,
     kDelimitedHeader + "T1\tT2\td\tazm\tfi\tlf\trg\tup\tdw\r\na\tb\t{L}\t{A}\t{I}\t{D}\t{D}\t{D}\t{D}\r\n"
                        "b\tc\t{G}\t{A}\t{I}\t{D}\t\t{D}\t{D}\r\n",
     {}, false, false, 1},
    {"delimited, semicolon", ObjImAny,
     kDelimitedHeader + "T1;T2;d;azm;fi;lf;rg;up;dw\r\na;b;{L};{A};{I};{D};{D};{D};{D}\r\nb;c;{G};{A};{I};;{D};{D};{D}\r\n",
     {}, false, false, 5},
    {"compass", ObjImCompass, kCompass, {kAnswerNo}, true, false},
    {"compass in feet", ObjImCompass, kCompass, {kAnswerYes}, true, false},
    {"on station", ObjImOnStat, kOnStation, {kAnswerNo}, true, false},
    {"pockettopo", ObjImPocketTopo, "P (2009)\r\n1.0 1.1 {L} {A} {I}\r\n1.1 1.2 {G} {A} {I} \"ozina\"\r\n1.2 {L} {A} {I}\r\n",
     {}, true, false},
    {"jama", ObjImJama, "J\r\n\xD8\r\n\xD8\r\n1 {X} {Y} {Z} 0 0\r\n2 {L} {I} {A} 1 0\r\n3 {G} {I} {A} 2 0\r\n", {},
     true, true},
    {"gpx", ObjImGpx,
     "<gpx><trk><trkseg>\n<trkpt lat=\"{N}\" lon=\"{W}\"><ele>{E}</ele></trkpt>\n"
     "<trkpt lat=\"46.0501\" lon=\"{W}\"><ele>{F}</ele></trkpt>\n"
     "<trkpt lat=\"{N}\" lon=\"-14.5002\"><ele>{H}</ele></trkpt>\n</trkseg></trk></gpx>\n",
     {}, false, false},
};

// The import of `bytes` as `import` runs it in a fresh workspace.
struct Imported {
    ExchangeBench bench;
    std::string shown;
};

void RunImport(Imported& out, const Import& import, const std::string& bytes) {
    ExchangeBench& b = out.bench;
    b.Choose(b.Write("survey.txt", bytes), import.entry);
    for (int a : import.answers) b.prompter.answers.push_back(a);
    import.run(b.ws);
    for (const auto& m : b.prompter.shown) out.shown += m.text + "\n";
}

// Every computed end and wall of every shot, and the shot statuses, as text to compare whole.
std::string Computed(const SurveyObject& o) {
    std::string out = o.shotstatus + "\n";
    for (int k = 1; k <= o.shotcount(); ++k) {
        const Shot& s = o.shot(k);
        for (double v : {s.endx1, s.endy1, s.endz1, s.endx2, s.endy2, s.endz2, s.wallax1, s.wallay1, s.wallaz1,
                         s.wallbx1, s.wallby1, s.wallbz1, s.wallcx1, s.wallcy1, s.wallcz1, s.walldx1, s.walldy1,
                         s.walldz1, s.wallax2, s.wallay2, s.wallaz2, s.wallbx2, s.wallby2, s.wallbz2, s.wallcx2,
                         s.wallcy2, s.wallcz2, s.walldx2, s.walldy2, s.walldz2})
            out += text::PlainNumber(v) + " ";
        out += "\n";
    }
    return out;
}

// The object as its project file stores it, its path and code (which name the loading) left out.
std::string Stored(SurveyObject o) {
    o.objectpath.clear();
    o.objectid = "AAAAA";
    return files::WriteProjectText(o);
}

// The import's refusal of a value that is no number, as it names the file, the value and its line.
std::string NotANumberSaid(const std::string& value, int line) {
    return "survey.txt: vrednost \"" + value + "\" v vrstici " + std::to_string(line) + " ni število. Nič ni uvoženo.";
}

// What an import that refused said last, its folder left out; a failure where it said nothing, beeped
// or changed the object loaded before it (`kept`, as the project file stores it).
std::string RefusalSaid(const Imported& in, const std::string& kept) {
    EXPECT_EQ(in.bench.ws.store.objectcount(), 1);
    if (in.bench.ws.store.objectcount() >= 1) EXPECT_EQ(Stored(in.bench.ws.store.object(1)), kept);
    EXPECT_EQ(in.bench.prompter.beeps, 0);
    if (in.bench.prompter.shown.empty()) {
        ADD_FAILURE() << "nothing was said";
        return {};
    }
    std::string last = in.bench.prompter.shown.back().text;
    const std::string dir = in.bench.dir.string() + "/";
    if (last.rfind(dir, 0) == 0) last.erase(0, dir.size());
    return last;
}

// The object saved and opened again in a workspace of its own, computed.
struct Reopened {
    ExchangeBench bench;
    const SurveyObject& object() const { return bench.ws.store.object(1); }
};

void Reopen(Reopened& out, const SurveyObject& saved) {
    SurveyObject copy = saved;
    const std::string bytes = files::WriteProjectText(copy);
    ObjNew(out.bench.ws);
    SurveyObject opened;
    ASSERT_TRUE(files::ReadProjectText(bytes, opened).ok);
    opened.objectid = copy.objectid;
    out.bench.ws.store.object(1) = opened;
    out.bench.ws.store.currentobject = 1;
    ComputeObject(out.bench.ws, {});
}

// The object `import` makes of `file`, compared whole with the object `plain` made: every field as
// the project file stores it, every computed end and wall, the same after a save and a reopen, and
// the same words shown.
void ExpectSameAs(const Imported& plain, const Import& import, const std::string& file) {
    ASSERT_EQ(plain.bench.ws.store.objectcount(), 1) << plain.shown;
    Imported a;
    RunImport(a, import, file);
    ASSERT_EQ(a.bench.ws.store.objectcount(), 1) << a.shown << file;
    const SurveyObject& o = a.bench.ws.store.object(1);
    const SurveyObject& p = plain.bench.ws.store.object(1);
    ASSERT_GE(p.shotcount(), 1);
    EXPECT_EQ(Stored(o), Stored(p)) << file;
    EXPECT_EQ(Computed(o), Computed(p)) << file;
    Reopened again;
    Reopen(again, o);
    EXPECT_EQ(Stored(again.object()), Stored(p));
    EXPECT_EQ(Computed(again.object()), Computed(p));
    EXPECT_EQ(a.shown, plain.shown);
    EXPECT_EQ(a.bench.prompter.beeps, 1);
}

// The same, with the object `plainImport` makes of `plain`.
void ExpectSameObject(const Import& import, const std::string& file, const Import& plainImport,
                      const std::string& plain) {
    Imported b;
    RunImport(b, plainImport, plain);
    ExpectSameAs(b, import, file);
}

TEST(ImportSpellings, EverySpellingGivesTheObjectThePlainFileGives) {
    int rows = 0;
    for (const Import& import : kImports) {
        const std::string plainFile = Fill(import.file, [](const std::string& v) { return v; });
        Imported plain;
        RunImport(plain, import, import.codePage ? text::Utf8ToCp1250(plainFile) : plainFile);
        ASSERT_EQ(plain.bench.ws.store.objectcount(), 1) << import.name << "\n" << plain.shown;
        const SurveyObject& p = plain.bench.ws.store.object(1);
        ASSERT_GE(p.shotcount(), 2) << import.name;
        for (const NumberSpelling& sp : DocumentSpellings()) {
            if (sp.blankInside() && import.blankSeparated) continue; // the blank parts the fields there
            SCOPED_TRACE(std::string(import.name) + ", " + sp.name);
            std::string file = Fill(import.file, [&sp](const std::string& v) { return Spelled(v, sp); });
            if (import.codePage) {
                bool lossless = true;
                file = text::Utf8ToCp1250(file, &lossless);
                if (!lossless) continue; // a character the code page has not
            }
            ++rows;
            ExpectSameAs(plain, import, file);
        }
    }
    EXPECT_GE(rows, 40);
}

// The names of a file with a narrow no-break space or a minus sign in them come in as the project
// file gives them back: the object imported is the object saved and opened again (its code page has
// neither, so a name kept as it came was saved as "B?2" and named another station).
TEST(ImportSpellings, StationNamesAreFoldedAsTheyComeIn) {
    const std::string a = "A" + kNarrowNbsp + "1", b = "B" + kMinus + "2", c = "C" + kNbsp + kNarrowNbsp + "3";
    const Import kNamed[] = {
        {"delimited", ObjImAny,
         "@name=D\r\n@fix=" + a + "\r\n@x=10\r\n@y=20\r\n@z=30\r\nT1\tT2\td\tazm\tfi\r\n" + a + "\t" + b +
             "\t10\t45\t-5\r\n" + b + "\t" + c + "\t5\t90\t0\r\n",
         {}, false, false, 1},
        {"compass", ObjImCompass,
         "cave\r\nSURVEY NAME: C\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\n"
         "DECLINATION: 0  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n FROM TO LENGTH BEARING INC\r\n\r\n " +
             a + " " + b + " 10 45 -5\r\n " + b + " " + c + " 5 90 0\r\n\x0C\r\n",
         {kAnswerNo}, true, false},
        {"on station", ObjImOnStat,
         "Begin=Folder\r\nBegin=Survey\r\nSurveyName=S\r\nDeclination=0\r\nLengthUnits=M\r\nBegin=Shots\r\nShot=" + a +
             " " + b + " 10 45 -5 NAN NAN ()\r\nShot=" + b + " " + c +
             " 5 90 0 NAN NAN ()\r\nEnd=Shots\r\nBegin=Comments\r\nEnd=Comments\r\nBegin=Walls\r\nEnd=Walls\r\n"
             "End=Survey\r\nEnd=Folder\r\nBegin=Constrained Stations\r\nStationName=" + a +
             "\r\nStationLocation=10 30 20\r\nEnd=Constrained Stations\r\nBegin=SurfaceData\r\nEnd=SurfaceHeights\r\n",
         {kAnswerNo}, true, false},
        {"pockettopo", ObjImPocketTopo, "P (2009)\r\n" + kMinus + "1.0 " + kMinus + "1.1 10 45 -5\r\n" + kMinus + "1.1 " +
             kMinus + "1.2 5 90 0\r\n", {}, true, false},
    };
    for (const Import& import : kNamed) {
        SCOPED_TRACE(import.name);
        Imported in;
        RunImport(in, import, import.file);
        ASSERT_EQ(in.bench.ws.store.objectcount(), 1) << in.shown;
        const SurveyObject& o = in.bench.ws.store.object(1);
        ASSERT_EQ(o.shotcount(), 2);
        for (int k = 1; k <= 2; ++k)
            for (const std::string* name : {&o.shot(k).shotfrom, &o.shot(k).shotto})
                EXPECT_EQ(StationNameAsFiled(*name), *name);
        EXPECT_EQ(o.shot(1).shotto, o.shot(2).shotfrom);
        Reopened again;
        Reopen(again, o);
        EXPECT_EQ(Stored(again.object()), Stored(o));
        EXPECT_EQ(Computed(again.object()), Computed(o));
        EXPECT_EQ(again.object().shot(1).shotto, o.shot(1).shotto);
        EXPECT_EQ(again.object().fixt, o.fixt);
    }
}

// A PocketTopo export written with decimal commas loads its shots (it loaded an object of 0 shots
// without a word, and beeped as a success).
TEST(ImportSpellings, PocketTopoWithDecimalCommasLoadsItsShots) {
    Imported comma, point;
    const Import& pocket = kImports[5];
    ASSERT_EQ(std::string(pocket.name), "pockettopo");
    RunImport(comma, pocket, "P (2009)\r\n1.0 1.1 10,5 45,5 -12,5\r\n1.1 1.2 3,25 90 0,5\r\n1.2 1,5 180 -5\r\n");
    RunImport(point, pocket, "P (2009)\r\n1.0 1.1 10.5 45.5 -12.5\r\n1.1 1.2 3.25 90 0.5\r\n1.2 1.5 180 -5\r\n");
    ASSERT_EQ(comma.bench.ws.store.objectcount(), 1) << comma.shown;
    EXPECT_EQ(comma.bench.ws.store.object(1).shotcount(), 3);
    EXPECT_EQ(Stored(comma.bench.ws.store.object(1)), Stored(point.bench.ws.store.object(1)));
    EXPECT_EQ(Computed(comma.bench.ws.store.object(1)), Computed(point.bench.ws.store.object(1)));
    EXPECT_EQ(comma.bench.prompter.beeps, 1);
}

// A file of shot lines that gives no shot loads nothing and says so, naming the line; a field that
// is no number is refused naming the line and the text. Neither beeps as a success.
TEST(ImportSpellings, NoShotAndNoNumberAreRefusedNamingTheLine) {
    struct Row {
        const char* name;
        Import import;
        std::string message;
    } rows[] = {
        {"pockettopo, tabs", {"pockettopo", ObjImPocketTopo, "P (2009)\r\n1.0\t1.1\t10.5\t45\t0\r\n1.1\t1.2\t3\t90\t0\r\n", {},
                              true, false},
         "survey.txt: datoteka nima nobene vizure, ki bi jo bilo mogoče prebrati; vrstica 2 (\"1.0\t1.1\t10.5\t45\t0\") "
         "ni zapisana kot vizura te oblike. Nič ni uvoženo."},
        {"pockettopo, words", {"pockettopo", ObjImPocketTopo, "P (2009)\r\n1.0 1.1 deset 45 0\r\n", {}, true, false},
         "survey.txt: datoteka nima nobene vizure, ki bi jo bilo mogoče prebrati; vrstica 2 (\"1.0 1.1 deset 45 0\") "
         "ni zapisana kot vizura te oblike. Nič ni uvoženo."},
        {"compass, short lines", {"compass", ObjImCompass,
                                  "cave\r\nSURVEY NAME: C\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\n"
                                  "DECLINATION: 0  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n"
                                  " FROM TO LENGTH BEARING INC\r\n\r\n a b 10,5\r\n\x0C\r\n",
                                  {kAnswerNo}, true, false},
         "survey.txt: datoteka nima nobene vizure, ki bi jo bilo mogoče prebrati; vrstica 10 (\"a b 10,5\") ni "
         "zapisana kot vizura te oblike. Nič ni uvoženo."},
        {"compass, inclination", {"compass", ObjImCompass,
                                  "cave\r\nSURVEY NAME: C\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\n"
                                  "DECLINATION: 0  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n"
                                  " FROM TO LENGTH BEARING INC\r\n\r\n a b 10,5 45 -12,5°30'\r\n\x0C\r\n",
                                  {kAnswerNo}, true, false},
         "survey.txt: vrednost \"-12,5°30'\" v vrstici 10 ni število. Nič ni uvoženo."},
        {"delimited, dimension", {"delimited", ObjImAny, "T1;T2;d;azm;fi;lf\r\na;b;10,5;45;-5;1,5.5 m\r\n", {}, false, false, 5},
         "survey.txt: vrednost \"1,5.5 m\" v vrstici 2 ni število. Nič ni uvoženo."},
        {"on station, azimuth", {"on station", ObjImOnStat,
                                 "Begin=Folder\r\nBegin=Survey\r\nLengthUnits=M\r\nBegin=Shots\r\nShot=a b 10 N45E 0\r\n",
                                 {kAnswerNo}, true, false},
         "survey.txt: vrednost \"N45E\" v vrstici 5 ni število. Nič ni uvoženo."},
        {"gpx, height", {"gpx", ObjImGpx, "<gpx><trk><trkseg>\n<trkpt lat=\"46\" lon=\"14\">\n<ele>visoko</ele></trkpt>"
                                          "</trkseg></trk></gpx>", {}, false, false},
         "survey.txt: vrednost \"visoko\" v vrstici 3 ni število. Nič ni uvoženo."},
        {"gpx, no point", {"gpx", ObjImGpx, "<gpx><trk><trkseg></trkseg></trk></gpx>", {}, false, false},
         "survey.txt: V datoteki ni nobene točke sledi. Uvoz je prekinjen."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Imported in;
        in.bench.AddObject("kept", {{"1", "2", "3", "4", "5"}});
        const std::string kept = Stored(in.bench.ws.store.object(1));
        RunImport(in, row.import, row.import.file);
        EXPECT_EQ(RefusalSaid(in, kept), row.message);
    }
}


// Where a reader takes a value by the number at its start, a number followed by its unit is that
// number ("@dcl=2,5°" and "@dcl=2,5 stopinj" are 2.5, an azimuth "45.5°" 45.5, a length "10,5 m"
// 10.5): the object is the one the file written with the numbers alone gives, and the cell holds the
// number alone, so the entry window shows it and every export writes it.
TEST(ImportSpellings, ANumberFollowedByItsUnitIsThatNumber) {
    const std::string deg = "\u00B0";
    const struct {
        const char* name;
        Import import;
        std::string plain;
    } rows[] = {
        {"delimited, tab",
         {"delimited", ObjImAny,
          "@name=D\r\n@fix=a\r\n@x=405193,5 m\r\n@y=123866,25 m\r\n@z=1.160,5 m\r\n@dcl=2,5" + deg +
              "\r\nT1\tT2\td\tazm\tfi\tlf\trg\tup\tdw\r\na\tb\t10,5 m\t45.5" + deg + "\t-12,5 " + deg +
              "\t1,5 m\t1,5m\t2 m\t0,5 metra\r\nb\tc\t1.160,5 m\t45,5 stopinj\t\u221212.5" + deg + "\t\t1.5\t2\t.5\r\n",
          {}, false, false, 1},
         "@name=D\r\n@fix=a\r\n@x=405193.5\r\n@y=123866.25\r\n@z=1160.5\r\n@dcl=2.5\r\nT1\tT2\td\tazm\tfi\tlf\trg\tup\tdw"
         "\r\na\tb\t10.5\t45.5\t-12.5\t1.5\t1.5\t2\t0.5\r\nb\tc\t1160.5\t45.5\t-12.5\t\t1.5\t2\t.5\r\n"},
        {"delimited, semicolon, a word after the declination",
         {"delimited", ObjImAny, "@dcl=2,5 stopinj\r\nT1;T2;d;azm;fi\r\na;b;10,5 m;45.5" + deg + ";-12,5\r\n", {},
          false, false, 5},
         "@dcl=2.5\r\nT1;T2;d;azm;fi\r\na;b;10.5;45.5;-12.5\r\n"},
        {"compass",
         {"compass", ObjImCompass,
          "cave\r\nSURVEY NAME: C\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\nDECLINATION: 2,5" + deg +
              "  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n FROM TO LENGTH BEARING INC LEFT UP DOWN "
              "RIGHT\r\n\r\n a b 10,5ft 45.5" + deg + " -12,5" + deg + " 1,5ft 1,5ft 2ft 0,5ft\r\n\x0C\r\n",
          {kAnswerNo}, true, false},
         "cave\r\nSURVEY NAME: C\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\nDECLINATION: 2.5"
         "  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n FROM TO LENGTH BEARING INC LEFT UP DOWN "
         "RIGHT\r\n\r\n a b 10.5 45.5 -12.5 1.5 1.5 2 .5\r\n\x0C\r\n"},
        {"compass, a declination line without the format",
         {"compass", ObjImCompass,
          "cave\r\nSURVEY NAME: C\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\nDECLINATION: 2,5  "
          "CORRECTIONS:  0.00 0.00 0.00\r\n\r\n FROM TO LENGTH BEARING INC\r\n\r\n a b 10.5 45.5 -12.5\r\n\x0C\r\n",
          {kAnswerNo}, true, false},
         "cave\r\nSURVEY NAME: C\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\nDECLINATION: 2.5\r\n\r\n"
         " FROM TO LENGTH BEARING INC\r\n\r\n a b 10.5 45.5 -12.5\r\n\x0C\r\n"},
        {"on station",
         {"on station", ObjImOnStat,
          "Begin=Folder\r\nBegin=Survey\r\nSurveyName=S\r\nDeclination=2,5" + deg +
              "\r\nLengthUnits=M\r\nBegin=Shots\r\nShot=a b 10,5m 45.5" + deg + " -12,5" + deg +
              " NAN NAN ()\r\nEnd=Shots\r\nBegin=Comments\r\nEnd=Comments\r\nBegin=Walls\r\nWall=a 45,5" + deg +
              " -12.5 1,5m 2m 0,5m NAN\r\nEnd=Walls\r\nEnd=Survey\r\nEnd=Folder\r\nStationName=a\r\n"
              "StationLocation=405193,5m 123866,25m 1.160,5m\r\nBegin=SurfaceData\r\nEnd=SurfaceHeights\r\n",
          {kAnswerNo}, true, false},
         "Begin=Folder\r\nBegin=Survey\r\nSurveyName=S\r\nDeclination=2.5\r\nLengthUnits=M\r\nBegin=Shots\r\n"
         "Shot=a b 10.5 45.5 -12.5 NAN NAN ()\r\nEnd=Shots\r\nBegin=Comments\r\nEnd=Comments\r\nBegin=Walls\r\n"
         "Wall=a 45.5 -12.5 1.5 2 .5 NAN\r\nEnd=Walls\r\nEnd=Survey\r\nEnd=Folder\r\nStationName=a\r\n"
         "StationLocation=405193.5 123866.25 1160.5\r\nBegin=SurfaceData\r\nEnd=SurfaceHeights\r\n"},
        {"jama",
         {"jama", ObjImJama,
          "J\r\n\xD8\r\n\xD8\r\n" + text::Utf8ToCp1250("1 405193,5m 123866,25m 1160,5m 0 0\r\n2 10,5m -12,5" + deg +
                                                        " 45.5" + deg + " 1 0\r\n"),
          {}, true, true},
         "J\r\n\xD8\r\n\xD8\r\n1 405193.5 123866.25 1160.5 0 0\r\n2 10.5 -12.5 45.5 1 0\r\n"},
        {"gpx",
         {"gpx", ObjImGpx,
          "<gpx><trk><trkseg>\n<trkpt lat=\"46.05" + deg + "\" lon=\"14,5" + deg + "\"><ele>1.160,5 m</ele></trkpt>\n"
          "<trkpt lat=\"46.0501\" lon=\"14.5\" ele=\"1170.25m\"/>\n</trkseg></trk></gpx>\n",
          {}, false, false},
         "<gpx><trk><trkseg>\n<trkpt lat=\"46.05\" lon=\"14.5\"><ele>1160.5</ele></trkpt>\n"
         "<trkpt lat=\"46.0501\" lon=\"14.5\" ele=\"1170.25\"/>\n</trkseg></trk></gpx>\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectSameObject(row.import, row.import.file, row.import, row.plain);
    }
    // The cell holds the number alone.
    Imported in;
    RunImport(in, rows[0].import, rows[0].import.file);
    ASSERT_EQ(in.bench.ws.store.objectcount(), 1) << in.shown;
    const SurveyObject& o = in.bench.ws.store.object(1);
    EXPECT_EQ(o.shot(1).shotlength, "10.5");
    EXPECT_EQ(o.shot(1).shotazimuth, "45.5");
    EXPECT_EQ(o.shot(1).shotinclination, "-12.5");
    EXPECT_EQ(o.shot(2).shotlength, "1160.5");
    EXPECT_EQ(o.fixy, "1160.5");
    EXPECT_EQ(o.declination, 2.5);
}

// Each reader's own units, as a file may write them after a number: where it reads metres (lengths,
// coordinates, heights), feet (a Compass file's lengths, an On Station survey in feet) and degrees
// (angles, the declination, latitude and longitude). Letters in either case.
const std::vector<std::string> kMetreUnits = {"m", "M", "m.", "meter", "metra", "metri", "Metrov"};
const std::vector<std::string> kFeetUnits = {"ft", "FT", "ft.", "feet", "foot"};
const std::vector<std::string> kDegreeUnits = {"\u00B0", "st.", "stopinj", "stopinja", "stopinje", "Stopinji"};

// `file` with every "{m}", "{f}" and "{d}" (where the reader reads metres, feet and degrees) replaced
// by the unit given for it.
std::string WithUnits(std::string file, const std::string& metres, const std::string& feet, const std::string& degrees) {
    for (const auto& [key, unit] : {std::pair<std::string, std::string>{"{m}", metres}, {"{f}", feet}, {"{d}", degrees}})
        for (std::size_t at = file.find(key); at != std::string::npos; at = file.find(key, at + unit.size()))
            file.replace(at, key.size(), unit);
    return file;
}

// An On Station file with its surface data, its survey's lengths in `lengthUnits`: "{L}" after each
// length, "{m}" and "{d}" after the numbers read in metres and degrees.
std::string OnStationWithSurface(const std::string& lengthUnits) {
    return "Begin=Folder\r\nBegin=Survey\r\nSurveyName=S\r\nDeclination=2,5{d}\r\nLengthUnits=" + lengthUnits +
           "\r\nBegin=Shots\r\nShot=a b 10,5{L} 45.5{d} -12,5{d} NAN NAN ()\r\nShot=b c 3{L} 90{d} 0{d} NAN NAN ()\r\n"
           "End=Shots\r\nBegin=Comments\r\nEnd=Comments\r\nBegin=Walls\r\nWall=a 45,5{d} -12.5{d} 1,5{L} 2{L} 0,5{L} NAN\r\n"
           "End=Walls\r\nEnd=Survey\r\nEnd=Folder\r\nStationName=a\r\nStationLocation=405193,5{m} 123866,25{m} 1.160,5{m}\r\n"
           "Begin=SurfaceData\r\nSurfaceSouthCorner=5101000,5{m}\r\nSurfaceWestCorner=405000,5{m}\r\n"
           "SurfaceGridSquareSize=10,25{m}\r\nSurfaceGridEntriesNS=2\r\nSurfaceGridEntriesEW=2\r\nBegin=SurfaceHeights\r\n"
           "SurfaceHeights=1.195,5{m} NAN\r\nSurfaceHeights=1197{m} -12,5{m}\r\nEnd=SurfaceHeights\r\n";
}

// The surface grid an On Station import handed on, every field of it.
std::string ImportedGridText(const Imported& in) {
    if (!in.bench.ws.exchange.importedGrid) return "(none)";
    const SurfaceGrid& g = *in.bench.ws.exchange.importedGrid;
    std::string out = g.west + "|" + g.east + "|" + g.south + "|" + g.north + "|" + g.cellSize + "|" +
                      std::to_string(g.rows) + "x" + std::to_string(g.cols);
    for (const std::string& c : g.cells) out += "|" + c;
    return out;
}

// Every reader takes each of its own units after a number, with a blank before it or none where its
// fields are not set apart by blanks: the object (and an On Station file's surface grid) is the one
// the file written with the numbers alone gives.
TEST(ImportSpellings, EveryReaderTakesItsOwnUnitsAfterANumber) {
    auto onStation = [](const char* units, const char* lengthUnit) {
        return ReplaceAll(OnStationWithSurface(units), "{L}", lengthUnit);
    };
    const Import rows[] = {
        {"delimited, tab", ObjImAny,
         "@name=D\r\n@fix=a\r\n@x=405193,5{m}\r\n@y=123866,25{m}\r\n@z=1.160,5{m}\r\n@dcl=2,5{d}\r\n"
         "T1\tT2\td\tazm\tfi\tlf\trg\tup\tdw\r\na\tb\t10,5{m}\t45.5{d}\t-12,5{d}\t1,5{m}\t1,5{m}\t2{m}\t0,5{m}\r\n"
         "b\tc\t1.160,5{m}\t45,5{d}\t\u221212.5{d}\t\t1.5{m}\t2{m}\t.5{m}\r\n",
         {}, false, false, 1},
        {"delimited, semicolon", ObjImAny, "@dcl=2,5{d}\r\nT1;T2;d;azm;fi;up\r\na;b;10,5{m};45.5{d};-12,5{d};2{m}\r\n", {},
         false, false, 5},
        {"compass", ObjImCompass,
         "cave\r\nSURVEY NAME: C\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\nDECLINATION: 2,5{d}"
         "  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n FROM TO LENGTH BEARING INC LEFT UP DOWN RIGHT\r\n\r\n"
         " a b 10,5{f} 45.5{d} -12,5{d} 1,5{f} 1,5{f} 2{f} 0,5{f}\r\n b c 3{f} 90{d} 0{d} -9999.00 1{f} 1{f} 1{f}\r\n\x0C\r\n",
         {kAnswerYes}, true, false},
        {"on station, metres", ObjImOnStat, onStation("M", "{m}"), {kAnswerNo}, true, false},
        {"on station, feet", ObjImOnStat, onStation("F", "{f}"), {kAnswerYes}, true, false},
        {"jama", ObjImJama,
         "J\r\n\xD8\r\n\xD8\r\n1 405193,5{m} 123866,25{m} 1160,5{m} 0 0\r\n2 10,5{m} -12,5{d} 45.5{d} 1 0\r\n"
         "3 3{m} 0{d} 90{d} 2 0\r\n",
         {}, true, true},
        // The attributes of a track point are set apart by blanks.
        {"gpx", ObjImGpx,
         "<gpx><trk><trkseg>\n<trkpt lat=\"46.05{d}\" lon=\"14,5{d}\"><ele>1.160,5{m}</ele></trkpt>\n"
         "<trkpt lat=\"46.0501{d}\" lon=\"14.5{d}\"><ele> 1170.25{m} </ele></trkpt>\n"
         "<trkpt lat=\"46.0502\" lon=\"14.5001\" ele=\"1180m\"/>\n</trkseg></trk></gpx>\n",
         {}, true, false},
    };
    int cases = 0;
    for (const Import& import : rows) {
        auto bytes = [&import](const std::string& file) { return import.codePage ? text::Utf8ToCp1250(file) : file; };
        Imported plain;
        RunImport(plain, import, bytes(WithUnits(import.file, "", "", "")));
        for (const auto* units : {&kMetreUnits, &kFeetUnits, &kDegreeUnits})
            for (const std::string& unit : *units)
                for (const std::string& before : {std::string(), std::string(" "), kNbsp}) {
                    if (!before.empty() && import.blankSeparated) continue; // a blank parts the fields there
                    const std::string u = before + unit;
                    const std::string file = bytes(WithUnits(import.file, units == &kMetreUnits ? u : "",
                                                             units == &kFeetUnits ? u : "",
                                                             units == &kDegreeUnits ? u : ""));
                    if (file == bytes(WithUnits(import.file, "", "", ""))) continue; // the reader reads no such value
                    SCOPED_TRACE(std::string(import.name) + ", \"" + u + "\"");
                    ++cases;
                    ExpectSameAs(plain, import, file);
                    if (import.run == ObjImOnStat) {
                        Imported in;
                        RunImport(in, import, file);
                        EXPECT_EQ(ImportedGridText(in), ImportedGridText(plain));
                        EXPECT_NE(ImportedGridText(plain), "(none)");
                    }
                }
    }
    EXPECT_GT(cases, 0);
}

// A number followed by a unit the reader does not read the value in, or by any other word, refuses
// the file, naming the line and the text; so does a "D" after digits, which a file does not write as
// an exponent ("45d30'" was read as 4.5e31). The objects loaded stay as they were, and the import
// does not beep as a success.
TEST(ImportSpellings, ANumberFollowedByAnotherUnitOrAWordIsRefused) {
    const Import delimited{"delimited, tab", ObjImAny, "", {}, false, false, 1};
    const Import compass{"compass", ObjImCompass, "", {kAnswerNo}, true, false};
    const Import onStation{"on station", ObjImOnStat, "", {kAnswerNo}, true, false};
    const Import jama{"jama", ObjImJama, "", {}, true, true};
    const Import gpx{"gpx", ObjImGpx, "", {}, false, false};
    // A shot line of the delimited import with one cell written `cell` (the length, unless `column`
    // names another).
    auto shot = [](const std::string& cell, int column = 2) {
        std::string fields[] = {"a", "b", "10", "45", "-5", "1"};
        fields[column] = cell;
        std::string line;
        for (const std::string& f : fields) line += (line.empty() ? "" : "\t") + f;
        return "T1\tT2\td\tazm\tfi\tlf\r\n" + line + "\r\n";
    };
    auto compassFile = [](const std::string& declination, const std::string& line) {
        return "cave\r\nSURVEY NAME: C\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\nDECLINATION: " +
               declination + "  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n"
               " FROM TO LENGTH BEARING INC LEFT UP DOWN RIGHT\r\n\r\n " + line + "\r\n\x0C\r\n";
    };
    // The On Station file above with its metres and degrees written plainly, one number in its place.
    auto onStationFile = [](const char* units, const std::string& from, const std::string& to) {
        std::string file = WithUnits(ReplaceAll(OnStationWithSurface(units), "{L}", ""), "", "", "");
        const std::size_t at = file.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? file : file.replace(at, from.size(), to);
    };
    auto jamaFile = [](const std::string& coordinate, const std::string& shotLine) {
        return "J\r\n\xD8\r\n\xD8\r\n1 " + coordinate + " 123866,25 1160,5 0 0\r\n" + shotLine + "\r\n";
    };
    auto gpxFile = [](const std::string& point) {
        return "<gpx><trk><trkseg>\n<trkpt lat=\"46.05\" lon=\"14.5\"/>\n" + point + "\n</trkseg></trk></gpx>\n";
    };
    const struct {
        const Import& import;
        std::string file, text;
        int line;
    } rows[] = {
        {delimited, shot("10 ft"), "10 ft", 2},
        {delimited, shot("33ft"), "33ft", 2},
        {delimited, shot("10 mm"), "10 mm", 2},
        {delimited, shot("1,5 km"), "1,5 km", 2},
        {delimited, shot("10 m2"), "10 m2", 2},
        {delimited, shot("10 m\u00B2"), "10 m\u00B2", 2},
        {delimited, shot("10 m desno"), "10 m desno", 2},
        {delimited, shot("10,5 dolgo"), "10,5 dolgo", 2},
        {delimited, shot("10e"), "10e", 2},
        {delimited, shot("1d"), "1d", 2},
        {delimited, shot("1d5"), "1d5", 2},
        {delimited, shot("10\u00B0"), "10\u00B0", 2},
        {delimited, shot("45g", 3), "45g", 2},
        {delimited, shot("400 grad", 3), "400 grad", 2},
        {delimited, shot("45d30'", 3), "45d30'", 2},
        {delimited, shot("45 m", 3), "45 m", 2},
        {delimited, shot("-5%", 4), "-5%", 2},
        {delimited, shot("-28g", 4), "-28g", 2},
        {delimited, shot("1,5 ft", 5), "1,5 ft", 2},
        {delimited, "@x=405193,5 ft\r\n" + shot("10"), "405193,5 ft", 1},
        {delimited, "@z=1,16 km\r\n" + shot("10"), "1,16 km", 1},
        {delimited, "@dcl=2,5g\r\n" + shot("10"), "2,5g", 1},
        {delimited, "@dcl=2d5\r\n" + shot("10"), "2d5", 1},
        {compass, compassFile("0", "a b 10 45 -28g"), "-28g", 10},
        {compass, compassFile("0", "a b 10 45d30' -5"), "45d30'", 10},
        {compass, compassFile("0", "a b 10m 45 -5"), "10m", 10},
        {compass, compassFile("0", "a b 10 45 -5 1,5m 1 1 1"), "1,5m", 10},
        {compass, compassFile("2,5g", "a b 10 45 -5"), "2,5g", 6},
        {onStation, onStationFile("M", "Shot=a b 10,5", "Shot=a b 10,5ft"), "10,5ft", 7},
        {onStation, onStationFile("F", "Shot=a b 10,5", "Shot=a b 10,5m"), "10,5m", 7},
        {onStation, onStationFile("M", "Shot=a b 10,5 45.5", "Shot=a b 10,5 45.5g"), "45.5g", 7},
        {onStation, onStationFile("M", "-12,5 NAN NAN ()", "-12,5grad NAN NAN ()"), "-12,5grad", 7},
        {onStation, onStationFile("M", "Wall=a 45,5", "Wall=a 45,5g"), "45,5g", 13},
        {onStation, onStationFile("M", "1,5 2 0,5 NAN", "1,5ft 2 0,5 NAN"), "1,5ft", 13},
        {onStation, onStationFile("M", "StationLocation=405193,5", "StationLocation=405193,5ft"), "405193,5ft", 18},
        {onStation, onStationFile("M", "Declination=2,5", "Declination=2,5g"), "2,5g", 4},
        {onStation, onStationFile("M", "SurfaceWestCorner=405000,5", "SurfaceWestCorner=405000,5 ft"), "405000,5 ft", 21},
        {onStation, onStationFile("M", "SurfaceGridEntriesNS=2", "SurfaceGridEntriesNS=2 m"), "2 m", 23},
        {onStation, onStationFile("M", "SurfaceHeights=1.195,5", "SurfaceHeights=1.195,5ft"), "1.195,5ft", 26},
        {jama, jamaFile("405193,5ft", "2 10,5 -12,5 45.5 1 0"), "405193,5ft", 4},
        {jama, jamaFile("405193,5", "2 10,5ft -12,5 45.5 1 0"), "10,5ft", 5},
        {jama, jamaFile("405193,5", "2 10,5 -12,5 45g 1 0"), "45g", 5},
        {gpx, gpxFile("<trkpt lat=\"46.05g\" lon=\"14.5\"/>"), "46.05g", 3},
        {gpx, gpxFile("<trkpt lat=\"46.05\" lon=\"14d30\"/>"), "14d30", 3},
        {gpx, gpxFile("<trkpt lat=\"46.05\" lon=\"14.5\" ele=\"1170.25ft\"/>"), "1170.25ft", 3},
        {gpx, gpxFile("<trkpt lat=\"46.05\" lon=\"14.5\"><ele>1.160,5 ft</ele></trkpt>"), "1.160,5 ft", 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.import.name) + ": " + row.text);
        Imported in;
        in.bench.AddObject("kept", {{"1", "2", "3", "4", "5"}});
        const std::string kept = Stored(in.bench.ws.store.object(1));
        RunImport(in, row.import, row.import.codePage ? text::Utf8ToCp1250(row.file) : row.file);
        EXPECT_FALSE(in.bench.ws.exchange.importedGrid.has_value());
        EXPECT_EQ(RefusalSaid(in, kept), NotANumberSaid(row.text, row.line));
    }
}

// A field with no number at its start where a number must stand is refused naming the line and the
// text, and so is one whose number is followed by more digits: two numbers, or a number in a form the
// reader does not know, are no number with its unit.
TEST(ImportSpellings, NoNumberOrTwoNumbersWhereANumberMustStandAreRefused) {
    const Import delimited{"delimited", ObjImAny, "", {}, false, false, 5};
    const struct {
        std::string file, text;
        int line;
    } rows[] = {
        {"Od;Do;Dol\u017Eina;Azimut;Naklon\r\na;b;10;45;0\r\n", "Dol\u017Eina", 1},
        {"a;b;abc;45;0\r\n", "abc", 1},
        {"T1;T2;d;azm;fi\r\na;b;A1;45;0\r\n", "A1", 2},
        {"a;b;10.5.3;45;0\r\n", "10.5.3", 1},
        {"a;b;1.50,5;45;0\r\n", "1.50,5", 1},
        {"a;b;10-5;45;0\r\n", "10-5", 1},
        {"a;b;10;45\u00B030';0\r\n", "45\u00B030'", 1},
        {"@dcl=abc\r\na;b;10;45;0\r\n", "abc", 1},
        {"@dcl=2,5.5\r\na;b;10;45;0\r\n", "2,5.5", 1},
        {"@x=x405000\r\na;b;10;45;0\r\n", "x405000", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        Imported in;
        in.bench.AddObject("kept", {{"1", "2", "3", "4", "5"}});
        const std::string kept = Stored(in.bench.ws.store.object(1));
        RunImport(in, delimited, row.file);
        EXPECT_EQ(RefusalSaid(in, kept), NotANumberSaid(row.text, row.line));
    }
}
// The On Station surface section files its numbers as the rest of the file does: a corner or a height
// printed with "." digit groups and the decimal comma is that number ("5.101.000,5" was stored
// "5.101.000.5" and read 5.101, "405.000,5" gave an east edge of 415, "1.195,5" was dropped), and the
// grid handed to the grid window is the one the file written plainly gives, every field of it.
TEST(ImportSpellings, OnStationSurfaceNumbersAreFiledAsTheFilesNumbers) {
    auto file = [](const std::string& south, const std::string& west, const std::string& size,
                   const std::string& heights1, const std::string& heights2) {
        return "Begin=Folder\r\nBegin=Survey\r\nSurveyName=S\r\nLengthUnits=M\r\nBegin=Shots\r\nShot=a b 10 45 0\r\n"
               "End=Shots\r\nBegin=Comments\r\nEnd=Comments\r\nBegin=Walls\r\nEnd=Walls\r\nEnd=Survey\r\nEnd=Folder\r\n"
               "Begin=SurfaceData\r\nSurfaceSouthCorner=" + south + "\r\nSurfaceWestCorner=" + west +
               "\r\nSurfaceGridSquareSize=" + size + "\r\nSurfaceGridEntriesNS=2\r\nSurfaceGridEntriesEW=3\r\n"
               "Declination=0.00\r\nBegin=SurfaceHeights\r\nSurfaceHeights=" + heights1 + "\r\nSurfaceHeights=" +
               heights2 + "\r\nEnd=SurfaceHeights\r\nEnd=SurfaceData\r\n";
    };
    const std::string plain = file("5101000.5", "405000.5", "10.25", "1195.5 1196.5 NAN", "1197.25 -12.5 1200");
    const std::string spelled[] = {
        file("5.101.000,5", "405.000,5", "10,25", "1.195,5 1.196,5 NAN", "1.197,25 \u221212,5 1.200,0"),
        file("5 101 000,5", "405\u00A0000,5", "10,25 m", "1.195,5m 1196,5 m NAN", "1197.25 -12.5 1200"),
    };
    auto grid = [](const std::string& bytes) {
        ExchangeBench b;
        b.Choose(b.Write("grid.cdi", bytes));
        b.prompter.answers.push_back(kAnswerNo);
        ObjImOnStat(b.ws);
        EXPECT_EQ(b.ws.store.objectcount(), 1);
        EXPECT_TRUE(b.ws.exchange.importedGrid.has_value()) << bytes;
        return b.ws.exchange.importedGrid.value_or(SurfaceGrid{});
    };
    auto whole = [](const SurfaceGrid& g) {
        std::string out = g.west + "|" + g.east + "|" + g.south + "|" + g.north + "|" + g.cellSize + "|" +
                          std::to_string(g.rows) + "x" + std::to_string(g.cols);
        for (const std::string& c : g.cells) out += "|" + c;
        return out;
    };
    const SurfaceGrid p = grid(plain);
    // The plain file as its numbers say: the east edge two squares east of the west one, the north
    // edge one square north of the south one.
    EXPECT_EQ(whole(p), "405000.5|405021|5101000.5|5101010.75|10.25|2x3| 1195.5| 1196.5|| 1197.25|-12.5| 1200");
    for (const std::string& f : spelled) {
        SCOPED_TRACE(f);
        EXPECT_EQ(whole(grid(f)), whole(p));
    }
}

// A CSV as spreadsheets and scripts write it reads as the same survey written plainly: ", " between
// the fields, ";", a header row of column names, CR LF or LF, a Slovenian sheet saved with ";" and
// one saved with "," whose numbers (and every field holding a ",") stand in double quotes. A quoted
// station name or note is its text without the quotes; a note holding the separator unquoted is put
// back together from the fields beyond the last column.
TEST(ImportSpellings, ASpreadsheetCsvReadsAsTheSameSurveyWrittenPlainly) {
    const Import tab{"delimited", ObjImAny, "", {}, false, false, 1};
    const Import comma{"delimited", ObjImAny, "", {}, false, false, 4};
    const Import semicolon{"delimited", ObjImAny, "", {}, false, false, 5};
    const std::string plain =
        "T1\tT2\td\tazm\tfi\tlf\trg\tup\tdw\tinfo\r\n"
        "A 1\tB,2\t10.5\t45.25\t-12.5\t1.5\t2\t0.5\t1\tkapnik, velik\r\n"
        "B,2\tC\t1160.5\t90\t0\t\t\t\t\tJama. vhod 1.234,5\r\n";
    // The same with three decimals, as a sheet formatted so writes them (the cells keep the digits
    // written).
    const std::string plain3 =
        "T1\tT2\td\tazm\tfi\tlf\trg\tup\tdw\tinfo\r\n"
        "A 1\tB,2\t10.500\t45.250\t-12.500\t1.500\t2.000\t0.500\t1.000\tkapnik, velik\r\n"
        "B,2\tC\t1160.500\t90.000\t0.000\t\t\t\t\tJama. vhod 1.234,5\r\n";
    const struct {
        const char* name;
        const Import* import;
        std::string file;
        const std::string* plain = nullptr; // the plain file when it is not `plain`
    } rows[] = {
        {"a script's \", \"", &comma,
         "T1, T2, d, azm, fi, lf, rg, up, dw, info\r\n"
         "A 1, \"B,2\", 10.5, 45.25, -12.5, 1.5, 2, 0.5, 1, \"kapnik, velik\"\r\n"
         "\"B,2\", C, 1160.5, 90, 0, , , , , Jama. vhod 1.234,5\r\n"},
        {"\";\" with points, LF", &semicolon,
         "T1;T2;d;azm;fi;lf;rg;up;dw;info\n"
         "A 1;B,2;10.5;45.25;-12.5;1.5;2;0.5;1;kapnik, velik\n"
         "B,2;C;1160.5;90;0;;;;;Jama. vhod 1.234,5\n"},
        {"a Slovenian sheet saved with \";\"", &semicolon,
         "T1;T2;d;azm;fi;lf;rg;up;dw;info\r\n"
         "A 1;B,2;10,5;45,25;-12,5;1,5;2;0,5;1;kapnik, velik\r\n"
         "B,2;C;1.160,5;90;0;;;;;Jama. vhod 1.234,5\r\n"},
        {"a Slovenian sheet saved with \",\"", &comma,
         "T1,T2,d,azm,fi,lf,rg,up,dw,info\r\n"
         "A 1,\"B,2\",\"10,5\",\"45,25\",\"-12,5\",\"1,5\",2,\"0,5\",1,\"kapnik, velik\"\r\n"
         "\"B,2\",C,\"1.160,5\",90,0,,,,,\"Jama. vhod 1.234,5\"\r\n"},
        {"a Slovenian sheet saved with \",\", three decimals", &comma,
         "T1,T2,d,azm,fi,lf,rg,up,dw,info\r\n"
         "A 1,\"B,2\",\"10,500\",\"45,250\",\"-12,500\",\"1,500\",\"2,000\",\"0,500\",\"1,000\",\"kapnik, velik\"\r\n"
         "\"B,2\",C,\"1.160,500\",\"90,000\",\"0,000\",,,,,\"Jama. vhod 1.234,5\"\r\n", &plain3},
        {"a quoted header row", &comma,
         "\"T1\",\"T2\",\"d\",\"azm\",\"fi\",\"lf\",\"rg\",\"up\",\"dw\",\"info\"\r\n"
         "\"A 1\",\"B,2\",\"10,5\",\"45,25\",\"-12,5\",\"1,5\",\"2\",\"0,5\",\"1\",\"kapnik, velik\"\r\n"
         "\"B,2\",\"C\",\"1.160,5\",\"90\",\"0\",\"\",\"\",\"\",\"\",\"Jama. vhod 1.234,5\"\r\n"},
        {"a note holding the separator, unquoted", &semicolon,
         "T1;T2;d;azm;fi;lf;rg;up;dw;info\r\n"
         "A 1;B,2;10,5;45,25;-12,5;1,5;2;0,5;1;kapnik, velik\r\n"
         "B,2;C;1160,5;90;0;;;;;Jama. vhod 1.234,5\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectSameObject(*row.import, row.file, tab, row.plain ? *row.plain : plain);
    }
    // A sheet saves the header and comment lines as rows of their own, padded with the separator to
    // the table's width, and quotes one that holds the separator.
    const std::string plainHead = "@name=Jama, vhod\r\n//prvi; drugi\r\n@fix=A 1\r\n@x=405000.5\r\n@dcl=2.5\r\n";
    const struct {
        const Import* import;
        std::string head;
        const std::string& body;
    } padded[] = {
        {&semicolon, "@name=Jama, vhod;;;;;;;;;\r\n\"//prvi; drugi\";;;;;;;;;\r\n@fix=A 1;;;;;;;;;\r\n"
                     "@x=405000,5;;;;;;;;;\r\n@dcl=2,5;;;;;;;;;\r\n", rows[2].file},
        {&comma, "\"@name=Jama, vhod\",,,,,,,,,\r\n//prvi; drugi,,,,,,,,,\r\n@fix=A 1,,,,,,,,,\r\n"
                 "\"@x=405000,5\",,,,,,,,,\r\n\"@dcl=2,5\",,,,,,,,,\r\n", rows[3].file},
        {&tab, "@name=Jama, vhod\t\t\t\r\n//prvi; drugi\t\t\r\n@fix=A 1\t\r\n@x=405000,5\t\t\r\n@dcl=2,5\t\r\n", plain},
    };
    for (const auto& p : padded) {
        SCOPED_TRACE(p.head);
        ExpectSameObject(*p.import, p.head + p.body, tab, plainHead + plain);
    }
    // The line, and the same survey with the default columns, the note put back together.
    ExpectSameObject(comma, "A,B,\"10,500\",\"45,250\",\"-12,500\"\r\n", tab, "A\tB\t10.500\t45.250\t-12.500\r\n");
    ExpectSameObject(comma, "A,B,10.5,45.25,-12.5,,,,,,,,,kapnik, velik, zadaj\r\n", tab,
                     "A\tB\t10.5\t45.25\t-12.5\t\t\t\t\t\t\t\t\tkapnik, velik, zadaj\r\n");
    // The quoted fields are the values, not the text with its quotes.
    Imported in;
    RunImport(in, comma, rows[3].file);
    ASSERT_EQ(in.bench.ws.store.objectcount(), 1) << in.shown;
    const SurveyObject& o = in.bench.ws.store.object(1);
    EXPECT_EQ(o.shot(1).shotto, "B,2");
    EXPECT_EQ(o.shot(1).shotlength, "10.5");
    EXPECT_EQ(o.shot(1).shotnote, "kapnik, velik");
    EXPECT_EQ(o.shot(2).shotlength, "1160.5");
}

// Only a field that holds a number is filed as one: every import's names and notes keep their text,
// commas, points and digit-like texts included.
TEST(ImportSpellings, NamesAndNotesKeepTheirText) {
    const std::string name = "Jama, vhod 1,5", comment = "2.500,5 m, 1.5", note = "kapnik, 1.234,5";
    const struct {
        const char* label;
        Import import;
        bool stations;  // the format's station names are text (Jama's are numbers by its rule)
        bool hasComment;
        bool hasNote;
        bool hasFixt;
    } rows[] = {
        {"delimited",
         {"delimited", ObjImAny,
          "@name=" + name + "\r\n@fix=1,5\r\n//" + comment + "\r\nT1\tT2\td\tazm\tfi\tinfo\r\n1,5\t2.500,5\t10\t45\t0\t" +
              note + "\r\n",
          {}, false, false, 1},
         true, true, true, true},
        {"compass",
         {"compass", ObjImCompass,
          "cave\r\nSURVEY NAME: " + name + "\r\nSURVEY DATE: 1 1 2000  COMMENT:" + comment +
              "\r\nSURVEY TEAM:\r\n?\r\nDECLINATION: 0  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n"
              " FROM TO LENGTH BEARING INC LEFT UP DOWN RIGHT\r\n\r\n 1,5 2.500,5 10 45 0 1 1 1 1 kapnik,1.234,5\r\n\x0C\r\n",
          {kAnswerNo}, true, false},
         true, true, false, false},
        {"on station",
         {"on station", ObjImOnStat,
          "Begin=Folder\r\nBegin=Survey\r\nSurveyName=" + name + "\r\nSurveyDescription=" + comment +
              "\r\nLengthUnits=M\r\nBegin=Shots\r\nShot=1,5 2.500,5 10 45 0 NAN NAN ()\r\nEnd=Shots\r\nBegin=Comments\r\n"
              "Comment=1,5,:" + note + "\r\nEnd=Comments\r\nBegin=Walls\r\nEnd=Walls\r\nEnd=Survey\r\nEnd=Folder\r\n"
              "StationName=1,5\r\nStationLocation=10 20 30\r\nBegin=SurfaceData\r\nEnd=SurfaceHeights\r\n",
          {kAnswerNo}, true, false},
         true, true, true, true},
        {"pockettopo",
         {"pockettopo", ObjImPocketTopo, name + " (" + comment + ")\r\n1,5 2.500,5 10 45 0 \"" + note + "\"\r\n", {}, true,
          false},
         true, true, true, true},
        {"jama",
         {"jama", ObjImJama, name + "\r\n" + comment + "\r\n\xD8\r\n\xD8\r\n1 0 0 0 0 0\r\n2 10 0 45 1 0\r\n", {}, true,
          true},
         false, true, false, false},
        {"gpx",
         {"gpx", ObjImGpx,
          "<gpx><metadata><name>" + name + "</name><desc>" + comment +
              "</desc></metadata><trk><trkseg>\n<trkpt lat=\"46\" lon=\"14\"/>\n<trkpt lat=\"46.001\" lon=\"14\"/>\n"
              "</trkseg></trk></gpx>\n",
          {}, false, false},
         false, true, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Imported in;
        RunImport(in, row.import, row.import.file);
        ASSERT_EQ(in.bench.ws.store.objectcount(), 1) << in.shown;
        const SurveyObject& o = in.bench.ws.store.object(1);
        EXPECT_EQ(o.objectname, name);
        if (row.hasComment) {
            EXPECT_NE(o.objectcomment.find(comment), std::string::npos) << o.objectcomment;
        }
        ASSERT_GE(o.shotcount(), 1);
        if (row.stations) {
            EXPECT_EQ(o.shot(1).shotfrom, "1,5");
            EXPECT_EQ(o.shot(1).shotto, "2.500,5");
        }
        if (row.hasNote) {
            EXPECT_EQ(o.shot(1).shotnote, note);
        }
        if (std::string(row.label) == "compass") {
            EXPECT_EQ(o.shot(1).shotnote, "kapnik,1.234,5"); // its last word
        }
        if (row.hasFixt) {
            EXPECT_EQ(o.fixt, "1,5");
        }
        // And so after a save and a reopen.
        Reopened again;
        Reopen(again, o);
        EXPECT_EQ(Stored(again.object()), Stored(o));
    }
}
} // namespace
} // namespace vl::exchange
