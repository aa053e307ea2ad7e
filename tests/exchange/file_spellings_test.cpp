// Every reader of an outside file takes a number as the user would type it: a file written with a
// decimal comma, blanks or no-break spaces between the digit groups, "." between them before a decimal
// comma, or a minus sign or a dash that documents print for the minus, gives what the same file
// written plainly gives, to everything that takes the data after the reader (the grid's nodes, the
// overlay's cells, a picture's edges, an object as the project file stores it and the places computed
// from it).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/files/project_commands.h"
#include "core/files/project_format.h"
#include "core/text/codepage.h"
#include "core/text/number.h"
#include "exchange/bench_fixture.h"
#include "exchange/exchange_commands.h"
#include "layers/grid_readers.h"
#include "layers/overlay_readers.h"
#include "layers/point_table.h"
#include "layers/underlay.h"
#include "platform/prompter.h"
#include "support/grid_store_whole.h"
#include "support/number_spellings.h"
#include "support/old_project_file.h"

namespace vl::exchange {
namespace {

using vl::testing::ExchangeBench;

using vl::testing::DocumentSpellings;
using vl::testing::NumberSpelling;

// Everything the loaded objects hold after a command: each object as the project file stores it, the
// places computed for its shots, and the messages shown.
std::string Loaded(const ExchangeBench& b) {
    std::string all = "objects: " + std::to_string(b.ws.store.objectcount()) + "\n";
    for (int i = 1; i <= b.ws.store.objectcount(); ++i) {
        SurveyObject o = b.ws.store.object(i);
        o.objectpath.clear();
        o.objectid.clear(); // a code drawn at random for each loading
        all += files::WriteProjectText(o) + "\n";
        for (int k = 1; k <= o.shotcount(); ++k) {
            const Shot& s = o.shot(k);
            for (double v : {s.endx1, s.endy1, s.endz1, s.endx2, s.endy2, s.endz2, s.wallax1, s.wallbz2, s.walldy1})
                all += text::PlainNumber(v) + " ";
            all += "\n";
        }
    }
    for (const auto& m : b.prompter.shown) all += "message: " + m.text + "\n";
    return all;
}

// A command that opens or imports the file: what it leaves loaded.
std::function<std::string(const std::string&)> Command(void (*run)(Workspace&), std::vector<int> answers = {}) {
    return [run, answers](const std::string& bytes) {
        ExchangeBench b;
        b.Choose(b.Write("file.txt", bytes));
        for (int a : answers) b.prompter.answers.push_back(a);
        run(b.ws);
        return Loaded(b);
    };
}

std::string OpenProject(const std::string& bytes) {
    ExchangeBench b;
    ObjOpen(b.ws, b.Write("jama.kvx", bytes));
    return Loaded(b);
}

// The text of a project file in the code page: a spelling the code page cannot hold gives no file.
std::string InCodePage(const std::string& utf8) {
    bool lossless = true;
    std::string bytes = text::Utf8ToCp1250(utf8, &lossless);
    return lossless ? bytes : std::string();
}

std::string Grid(const std::string& bytes, int entry) {
    const layers::GridReadResult r = layers::ReadGridBytes(bytes, entry, layers::GridStore{}, 3);
    if (!r.ok) return "refused: " + r.error;
    std::string all;
    for (const std::string& t : vl::testing::GridStoreWhole(r.grid)) all += t + "|";
    return all;
}

std::string Overlay(const std::string& bytes) {
    layers::PointTable settings;
    settings.separator = ";";
    const layers::OverlayReadResult r = layers::ReadOverlayText(bytes, settings, "E", "N", "H");
    if (!r.ok) return "refused: " + r.message;
    std::string all;
    for (const layers::OverlayRow& row : r.table.rows) {
        for (const std::string& cell : row) all += cell + "|";
        all += "\n";
    }
    return all + r.message;
}

std::string WorldFile(const std::string& bytes) {
    std::string why;
    const std::optional<layers::EdgeTexts> e = layers::EdgesFromWorldFileBytes(bytes, 200, 100, 2, &why);
    if (!e) return "refused: " + why;
    return e->left + "|" + e->right + "|" + e->top + "|" + e->bottom;
}

using vl::testing::OldRecord;
std::string Padded(const std::string& s, std::size_t width) { return vl::testing::OldField(s, width); }

// How a file is written: in UTF-8, or in Windows-1250 as Slovenian Windows programs write text.
enum class Encoding { Utf8, CodePage };

struct Reader {
    const char* name;
    // Whether the format separates its fields by blanks: a blank inside a number splits it there.
    bool blankSeparated;
    std::vector<std::string> numbers; // plainly
    // The file's bytes with these numbers (in the encoding's letters); "" when the encoding cannot
    // write them.
    std::function<std::string(const std::vector<std::string>&, Encoding)> write;
    std::function<std::string(const std::string&)> read;
    std::vector<Encoding> encodings = {Encoding::Utf8, Encoding::CodePage};
};

// The numbers as they are given.
const NumberSpelling kAsTheyStand = {"as they stand", ".", "", "-"};

// A file with "{k}" for its numbers, written as text in the encoding.
std::function<std::string(const std::vector<std::string>&, Encoding)> Template(std::string file) {
    return [file](const std::vector<std::string>& numbers, Encoding e) {
        const std::string utf8 = vl::testing::FilledWith(file, numbers, kAsTheyStand);
        return e == Encoding::Utf8 ? utf8 : InCodePage(utf8);
    };
}

std::vector<Reader> Readers() {
    const std::vector<std::string> grid = {"405000", "123500", "1195.5", "405010", "1196.25", "123510", "-12.5", "1198"};
    auto gridOf = [](int entry) { return [entry](const std::string& b) { return Grid(b, entry); }; };
    std::vector<Reader> r;
    r.push_back({"XYZ list, \";\"", false, grid,
                 Template("X;Y;Z\r\n{0};{1};{2}\r\n{3};{1};{4}\r\n{0};{5};{6}\r\n{3};{5};{7}\r\n"),
                 gridOf(layers::kGridEntryXyz)});
    r.push_back({"XYZ list, tabs", false, grid,
                 Template("{0}\t{1}\t{2}\r\n{3}\t{1}\t{4}\r\n{0}\t{5}\t{6}\r\n{3}\t{5}\t{7}\r\n"),
                 gridOf(layers::kGridEntryXyz)});
    r.push_back({"height table, \";\"", false, grid, Template("{2};{4}\r\n{6};{7}\r\n"),
                 gridOf(layers::kGridEntryDelimited)});
    r.push_back({"height table, tabs", false, grid, Template("{2}\t{4}\r\n{6}\t{7}\r\n"),
                 gridOf(layers::kGridEntryDelimited)});
    r.push_back({"Surfer text grid", true, grid,
                 Template("DSAA\r\n2 2\r\n{0} {3}\r\n{1} {5}\r\n{6} {7}\r\n{2} {4}\r\n{6} {7}\r\n"),
                 gridOf(layers::kGridEntrySurfer)});
    r.push_back({"ESRI ASCII grid", true, grid,
                 Template("ncols 2\r\nnrows 2\r\nxllcorner {0}\r\nyllcorner {1}\r\ncellsize 10\r\n"
                          "NODATA_value -9999\r\n{2} {4}\r\n{6} {7}\r\n"),
                 gridOf(layers::kGridEntrySurfer)});
    r.push_back({"overlay text", false, grid, Template("T1;{0};{1};{2}\r\nT2;{3};{5};{6}\r\n"), Overlay});
    r.push_back({"world file", false, {"0.5", "-0.5", "405193.25", "123866.5"},
                 Template("{0}\r\n0\r\n0\r\n{1}\r\n{2}\r\n{3}\r\n"), WorldFile});
    const std::vector<std::string> shots = {"1195.5", "45.5", "-12.5", "1.5", "-2.25"};
    r.push_back({"delimited survey", false, shots,
                 Template("@name=D\r\n@dcl={4}\r\n@x={0}\r\na\tb\t{0}\t{1}\t{2}\r\nb\tc\t{3}\t{1}\t{2}\r\n"),
                 Command(ObjImAny)});
    r.push_back({"Compass", true, shots,
                 Template("cave\r\nSURVEY NAME: R\r\nSURVEY DATE: 1 1 2000  COMMENT:\r\nSURVEY TEAM:\r\n?\r\n"
                          "DECLINATION:    {4}  FORMAT: DDDDUDRLLADN  CORRECTIONS:  0.00 0.00 0.00\r\n\r\n"
                          " FROM TO LENGTH BEARING INC LEFT UP DOWN RIGHT\r\n\r\n"
                          " a b {0} {1} {2} {3} {3} {3} {3}\r\n b c {3} {1} {2} 1 1 1 1\r\n\x0C\r\n"),
                 Command(ObjImCompass, {kAnswerNo})});
    r.push_back({"On Station", true, shots,
                 Template("Begin=Folder\r\nBegin=Survey\r\nSurveyName=S\r\nDeclination={4}\r\nLengthUnits=M\r\n"
                          "Begin=Shots\r\nShot=a b {0} {1} {2}\r\nShot=b c {3} {1} {2}\r\nEnd=Shots\r\n"
                          "End=Comments\r\nEnd=Walls\r\nEnd=Survey\r\nEnd=Folder\r\nBegin=Constrained Stations\r\n"
                          "StationName=a\r\nStationLocation={0} {3} {4}\r\nEnd=Constrained Stations\r\n"
                          "Begin=SurfaceData\r\n"),
                 Command(ObjImOnStat, {kAnswerNo})});
    r.push_back({"PocketTopo", true, shots, Template("Jama\r\n1.0 1.1 {0} {1} {2}\r\n1.1 1.2 {3} {1} {2}\r\n"),
                 Command(ObjImPocketTopo)});
    r.push_back({"Jama", true, shots,
                 Template("J\r\nkomentar\r\n\u00D8\r\n\u00D8\r\n1 {0} {3} {4} 0 0\r\n2 {0} {2} {1} 1 0\r\n"),
                 Command(ObjImJama), {Encoding::CodePage}});
    r.push_back({"GPX", false, {"46.5", "14.25", "1160.5", "14.2505", "-12.5"},
                 Template("<gpx><metadata><name>G</name></metadata><trk><trkseg><trkpt lat=\"{0}\" lon=\"{1}\">"
                          "<ele>{2}</ele></trkpt><trkpt lat=\"{0}\" lon=\"{3}\"><ele>{4}</ele></trkpt>"
                          "</trkseg></trk></gpx>"),
                 Command(ObjImGpx), {Encoding::Utf8}});
    const std::string header = "\u00B0 2 &ABCDE\r\n\u00A7 a\r\n@x {0}\r\n@y {3}\r\n@z {2}\r\n*\r\n\u00DF {4}\r\n"
                               "/T1_T2_d_azm_fi_up_dw_lf_rg_up2_dw2_lf2_rg2_info\r\n"
                               "#_a_b_{0}_{1}_{2}_{3}_{3}_{3}_{3}_{3}_{3}_{3}_{3}_\r\n"
                               "#_b_c_{3}_{1}_{2}_1_1_1_1_____\r\n";
    r.push_back({"project file", false, shots, Template("= Jama\r\n" + header), OpenProject, {Encoding::CodePage}});
    r.push_back({"project file in UTF-8", false, shots, Template("\xEF\xBB\xBF= Jama\r\n" + header), OpenProject,
                 {Encoding::Utf8}});
    r.push_back({"old fixed-record project file", false, shots,
                 [](const std::vector<std::string>& utf8, Encoding) {
                     std::vector<std::string> n;
                     for (const std::string& t : utf8) {
                         n.push_back(InCodePage(t));
                         if (n.back().empty()) return std::string();
                     }
                     auto shot = [](const std::string& from, const std::string& to, const std::string& cells) {
                         return OldRecord("\r\n#" + Padded(from, 10) + Padded(to, 10) + cells);
                     };
                     return OldRecord("\r\n=Stara jama") +
                            OldRecord("\r\nP" + Padded("a", 10) + Padded(n[0], 10) + Padded(n[3], 10) +
                                      Padded(n[2], 10) + "      " + Padded("2", 10)) +
                            shot("a", "b", Padded(n[0], 10) + Padded(n[1], 5) + Padded(n[2], 5) + Padded(n[3], 10)) +
                            shot("b", "c", Padded(n[3], 10) + Padded(n[1], 5) + Padded(n[2], 5));
                 },
                 OpenProject, {Encoding::CodePage}});
    return r;
}

TEST(FileSpellings, EveryReaderTakesANumberAsItIsTyped) {
    for (const Reader& reader : Readers()) {
        for (const Encoding e : reader.encodings) {
            const char* encoding = e == Encoding::Utf8 ? "UTF-8" : "Windows-1250";
            const std::string plain = reader.read(reader.write(reader.numbers, e));
            ASSERT_EQ(plain.find("refused"), std::string::npos) << reader.name << ", " << encoding << ": " << plain;
            ASSERT_EQ(plain.find("objects: 0"), std::string::npos) << reader.name << ", " << encoding;
                for (const NumberSpelling& s : DocumentSpellings()) {
                if (s.blankInside() && reader.blankSeparated) continue;
                std::vector<std::string> spelled;
                for (const std::string& n : reader.numbers) spelled.push_back(vl::testing::Spelled(n, s));
                const std::string file = reader.write(spelled, e);
                if (file.empty()) continue; // the encoding has not the character
                EXPECT_EQ(reader.read(file), plain) << reader.name << ", " << encoding << ", " << s.name;
            }
        }
    }
}

} // namespace
} // namespace vl::exchange
