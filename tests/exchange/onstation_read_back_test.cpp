// An On Station file read back before it is written: the import's own reading, tying and placement of
// the file compared with the objects it was written from, station by station and value by value, every
// value the project file holds, the shots the computation leaves out among them. Every case is also
// imported with the real import command and compared with its objects by the tests' own comparison (the
// two objects' project files line by line, and the places of their stations): the export names a
// difference exactly when the import brings something back otherwise.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/compute/placement.h"
#include "core/model/switches.h"
#include "core/text/number.h"
#include "exchange/bench_fixture.h"
#include "exchange/exchange_commands.h"
#include "exchange/exchange_state.h"
#include "exchange/onstation.h"
#include "exchange/read_back_oracle.h"

namespace vl::exchange {
namespace {

using vl::testing::ExchangeBench;

struct Leg {
    const char* from;
    const char* to;
    const char* length = "10";
    const char* azimuth = "0";
    const char* inclination = "0";
    const char* note = "";
    const char* up = "";
    const char* up2 = "";
};

struct Survey {
    const char* name;
    std::string fixt, east, north, height; // the fixed station at a place of its own
    std::vector<Leg> legs;
    std::string comment = "";
    int linkedTo = 0; // the fixed station given as a link to station `linkedAt` of this row instead
    std::string linkedAt = "";
};

// The objects made, their fixed stations set (links once every object has its code), then computed.
void Load(ExchangeBench& b, const std::vector<Survey>& surveys) {
    for (const Survey& s : surveys) {
        SurveyObject& o = b.AddObject(s.name, {});
        o.objectcomment = s.comment;
        for (const Leg& l : s.legs) {
            Shot& t = o.shots.emplace_back();
            t.shotfrom = l.from;
            t.shotto = l.to;
            t.shotlength = l.length;
            t.shotazimuth = l.azimuth;
            t.shotinclination = l.inclination;
            t.shotnote = l.note;
            t.up1 = l.up;
            t.up2 = l.up2;
        }
        o.fixt = s.fixt;
        o.fixx = s.east;
        o.fixz = s.north;
        o.fixy = s.height;
    }
    for (std::size_t i = 0; i < surveys.size(); ++i) {
        const Survey& s = surveys[i];
        if (!s.linkedTo) continue;
        SurveyObject& o = b.ws.store.object(static_cast<int>(i) + 1);
        o.fixx = o.fixy = o.fixz = BuildLinkString(b.ws.store.object(s.linkedTo).objectid, s.linkedAt);
    }
}

void ComputeAll(ExchangeBench& b) {
    for (int i = 1; i <= b.ws.store.objectcount(); ++i) {
        b.ws.store.currentobject = i;
        ComputeObject(b.ws);
    }
}

std::string Described(const ReadBackDifference& d) {
    static const char* const kinds[] = {"unreadable", "objects", "moved", "lost", "left out", "shots", "",
                                        "fixed station", "", "grid lost", "grid nodes", "grid south", "grid west",
                                        "grid north", "grid east", "grid height"};
    static const char* const objectValues[] = {"name",  "code",     "fixt",  "fixx",        "fixy",  "fixz",
                                               "comment", "measures", "rooms", "declination", "colour"};
    static const char* const shotValues[] = {"from", "to",    "length", "azimuth", "inclination",
                                             "up",   "down",  "left",   "right",   "up2",
                                             "down2", "left2", "right2", "note",   "switches"};
    std::string t = std::to_string(d.object) + " ";
    if (d.kind == ReadBackKind::Object)
        t += objectValues[static_cast<int>(d.objectValue)];
    else if (d.kind == ReadBackKind::Shot)
        t += shotValues[static_cast<int>(d.shotValue)];
    else
        t += kinds[static_cast<int>(d.kind)];
    if (d.shot) t += " " + std::to_string(d.shot);
    if (d.kind == ReadBackKind::LeftOut) return t;
    if (d.kind == ReadBackKind::GridHeight) t += " " + std::to_string(d.row) + "/" + std::to_string(d.column);
    if (d.kind == ReadBackKind::Lost) return t + " " + std::to_string(d.count) + " " + d.station;
    if (d.kind == ReadBackKind::Moved)
        t += " " + std::to_string(d.count) + " " + d.station + " " + text::PlainRoundedNumber(d.distance, 3);
    return t + " [" + d.written + "] -> [" + d.readBack + "]";
}

std::vector<std::string> Described(const std::vector<ReadBackDifference>& differences) {
    std::vector<std::string> out;
    for (const ReadBackDifference& d : differences) out.push_back(Described(d));
    return out;
}

// The file imported with the real command beside the objects (the unit question answered as the export
// asks), each exported object compared with its copy by the tests' own comparison, and the grid with
// the grid the import brings: the differences found, none when every object comes back as it was. The
// imported objects are closed again.
std::vector<std::string> ImportedDifferences(ExchangeBench& b, const std::vector<int>& rows, const std::string& bytes,
                                             bool metres, const SurfaceGrid* grid) {
    const int before = b.ws.store.objectcount();
    b.ws.exchange.importedGrid.reset();
    b.Choose(b.Write("nazaj.cdi", bytes));
    b.prompter.answers.push_back(metres ? kAnswerYes : kAnswerNo);
    ObjImOnStat(b.ws);
    std::vector<std::string> lost;
    const int made = b.ws.store.objectcount() - before;
    if (made != static_cast<int>(rows.size())) lost.push_back("objects " + std::to_string(made));
    for (int i = 0; i < made && i < static_cast<int>(rows.size()); ++i)
        for (const std::string& l :
             vl::testing::LostInCopy(b.ws, rows[static_cast<std::size_t>(i)], before + i + 1, rows, before + 1))
            lost.push_back(std::to_string(rows[static_cast<std::size_t>(i)]) + " " + l);
    // The reader takes "," for the decimal point in the corners and heights, and a height that is no
    // number for none.
    auto number = [](const std::string& v) { return ReplaceAll(std::string(text::TrimBlanks(v)), ",", "."); };
    const auto& back = b.ws.exchange.importedGrid;
    if (grid && made) {
        if (!back || back->rows != grid->rows || back->cols != grid->cols) {
            lost.push_back("grid");
        } else {
            // A corner and a height come back as the number the grid reads in them.
            auto same = [&number](const std::string& written, const std::string& z) {
                const std::string a = number(written);
                return a.empty() ? z.empty()
                                 : text::IsNumber(a) && !z.empty() &&
                                       text::NumericValue(a) == text::NumericValue(z);
            };
            if (!same(grid->south, back->south) || !same(grid->west, back->west))
                lost.push_back("grid corner");
            for (std::size_t c = 0; c < grid->cells.size(); ++c)
                if (!same(grid->cells[c], back->cells[c])) lost.push_back("grid node " + std::to_string(c));
        }
    }
    while (b.ws.store.objectcount() > before) b.ws.store.RemoveObject(b.ws.store.objectcount());
    return lost;
}

struct ReadBackCase {
    const char* label;
    std::vector<Survey> surveys;
    std::vector<std::string> expected; // as Described gives them; none: no question
    std::vector<int> exported = {};    // none: every object
    std::function<void(Workspace&)> change = {}; // after the objects are loaded, before they are computed
    std::string folder = "jama";
    std::function<void(SurfaceGrid&)> grid = {}; // a grid packed with the file
    bool metres = false; // lengths in metres, the program counting in feet
};

class OnStationReadBackCases : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(OnStationReadBackCases, NamesWhatWouldComeBackOtherwise) {
    const ReadBackCase& c = GetParam();
    ExchangeBench b;
    Load(b, c.surveys);
    if (c.change) c.change(b.ws);
    ComputeAll(b);
    std::vector<int> rows = c.exported;
    if (rows.empty())
        for (int i = 1; i <= b.ws.store.objectcount(); ++i) rows.push_back(i);
    if (c.metres) b.ws.settings.unitfactor = 0.3048;
    const double factor = c.metres ? b.ws.settings.unitfactor : 1;
    SurfaceGrid grid;
    grid.west = "1000";
    grid.east = "1030";
    grid.south = "500";
    grid.north = "510";
    grid.rows = 2;
    grid.cols = 4;
    grid.cells.assign(8, "");
    grid.at(0, 0) = "7.5";
    grid.at(1, 3) = " 12,25";
    if (c.grid) c.grid(grid);
    const SurfaceGrid* packed = c.grid ? &grid : nullptr;
    const std::string bytes = WriteOnStation(b.ws.store, rows, c.folder, factor, packed);
    const auto differences = OnStationReadBack(b.ws, rows, bytes, factor, packed, b.Path("jama.cdi"));
    EXPECT_EQ(Described(differences), c.expected) << c.label;
    // The import itself: the same survey exactly when nothing is named.
    const std::vector<std::string> imported = ImportedDifferences(b, rows, bytes, c.metres, packed);
    EXPECT_EQ(imported.empty(), c.expected.empty()) << c.label << ": " << ::testing::PrintToString(imported);
}

// Two surveys of one cave: Glavni fixed at Gauss-Krüger coordinates, Stranski starting at its station 4.
const Survey kGlavni{"Glavni", "1", "401000", "5101000", "300",
                     {{.from = "1", .to = "2", .length = "20", .azimuth = "90"},
                      {.from = "2", .to = "3", .length = "15"},
                      {.from = "3", .to = "4", .length = "12", .azimuth = "45", .inclination = "-10"}}};
const Survey kStranski{"Stranski", "4", "", "", "",
                       {{.from = "4", .to = "5", .length = "8", .azimuth = "180"},
                        {.from = "5", .to = "6", .length = "6", .azimuth = "270"}},
                       "", 2, "4"};
const Survey kPrvaAt{"Prva", "A", "100", "200", "50", {{.from = "A", .to = "1", .azimuth = "90"}}};
// One object with the values the file carries: a comment with the writer's own spellings, names with a
// blank and with Slovenian letters, notes, passage dimensions.
const Survey kJama{"Jama pod Škrlo", "A 1", "100", "200", "50",
                   {{.from = "A 1", .to = "2", .azimuth = "45", .inclination = "-3", .note = "vhod", .up = "1.5"},
                    {.from = "2", .to = "3", .length = "5.5", .azimuth = "45", .inclination = "-3", .up = "1.5"},
                    {.from = "3", .to = "Š4", .length = "2", .azimuth = "45", .inclination = "-3",
                     .note = "ožina, 2 m", .up = "1.5"}},
                   "Vhod;glavni rov\r\nspodaj"};

INSTANTIATE_TEST_SUITE_P(
    Cases, OnStationReadBackCases,
    ::testing::Values(
        // Ways a file came back as another survey: linked objects, a lost note, lost dimensions, a fixed
        // station no shot holds.
        ReadBackCase{.label = "linked objects, every object",
                     .surveys = {kStranski, kGlavni},
                     .expected = {"1 moved 3 4 5116762.953 [401028.356 5101023.356 297.916] -> [0 0 0]",
                                  "2 moved 4 1 5116762.953 [401000 5101000 300] -> [-28.356 -23.356 2.084]",
                                  "1 fixed station [4 @/Glavni/4] -> [4]",
                                  "2 fixed station [1 401000 5101000 300] -> [4 @/Stranski/4]"}},
        ReadBackCase{.label = "a linked object alone",
                     .surveys = {kStranski, kGlavni},
                     .expected = {"1 moved 3 4 5116762.953 [401028.356 5101023.356 297.916] -> [0 0 0]",
                                  "1 fixed station [4 @/Glavni/4] -> [4]"},
                     .exported = {1}},
        ReadBackCase{.label = "a link between different names",
                     .surveys = {kGlavni,
                                 {"Stranski", "0", "", "", "",
                                  {{.from = "0", .to = "4", .length = "8", .azimuth = "180"},
                                   {.from = "4", .to = "5", .length = "6", .azimuth = "270"}},
                                  "", 1, "3"}},
                     .expected = {"2 moved 3 0 18.485 [401020 5101015 300] -> [401028.356 5101031.356 297.916]",
                                  "2 fixed station [0 @/Glavni/3] -> [4 @/Glavni/4]"}},
        ReadBackCase{.label = "a pair reached only from another survey",
                     .surveys = {{"Prva", "A", "100", "200", "50", {{.from = "A", .to = "B"}}},
                                 kGlavni,
                                 {"Stranski", "4", "", "", "",
                                  {{.from = "4", .to = "5", .length = "8", .azimuth = "180"}}, "", 2, "4"}},
                     .expected = {"3 moved 2 4 5116762.953 [401028.356 5101023.356 297.916] -> [0 0 0]",
                                  "3 fixed station [4 @/Glavni/4] -> [4]"}},
        ReadBackCase{.label = "two shots from one station, the first with a note",
                     .surveys = {{"Prva", "1", "0", "0", "0",
                                  {{.from = "1", .to = "2", .note = "ozko"},
                                   {.from = "1", .to = "3", .azimuth = "90"}}}},
                     .expected = {"1 note 1 [ozko] -> []"}},
        ReadBackCase{.label = "two shots from one station in one direction, with passage dimensions",
                     .surveys = {{"Prva", "1", "0", "0", "0",
                                  {{.from = "1", .to = "2", .azimuth = "90", .up = "1"},
                                   {.from = "1", .to = "3", .length = "5", .azimuth = "90", .up = "2"}}}},
                     .expected = {"1 up 1 [1] -> []"}},
        ReadBackCase{.label = "a fixed station no shot holds",
                     .surveys = {{"Prva", "Z", "100", "200", "50", {{.from = "1", .to = "2", .azimuth = "90"}}}},
                     .expected = {"1 moved 2 1 229.129 [100 200 50] -> [0 0 0]", "1 lost 1 Z",
                                  "1 fixed station [Z 100 200 50] -> [1]"}},
        ReadBackCase{.label = "passage dimensions at the to-station",
                     .surveys = {{"Prva", "1", "0", "0", "0", {{.from = "1", .to = "2", .up2 = "1.5"}}}},
                     .expected = {"1 up2 1 [1.5] -> []"}},
        // One name at two places.
        ReadBackCase{.label = "two fixed objects reaching one name",
                     .surveys = {kPrvaAt,
                                 {"Druga", "B", "5000", "6000", "70", {{.from = "B", .to = "1", .length = "20"}}}},
                     .expected = {"2 moved 2 B 7601.638 [5000 6000 70] -> [110 180 50]",
                                  "2 fixed station [B 5000 6000 70] -> [1 @/Prva/1]"}},
        ReadBackCase{.label = "both numbered from 0",
                     .surveys = {{"Prva", "0", "100", "200", "50", {{.from = "0", .to = "1", .azimuth = "90"}}},
                                 {"Druga", "0", "5000", "6000", "70", {{.from = "0", .to = "1", .length = "20"}}}},
                     .expected = {"1 moved 2 0 7592.786 [100 200 50] -> [5000 6000 70]",
                                  "1 fixed station [0 100 200 50] -> [0 5000 6000 70]",
                                  "2 fixed station [0 5000 6000 70] -> [0 @/Prva/0]"}},
        ReadBackCase{.label = "an object without a fixed station of its own",
                     .surveys = {kPrvaAt,
                                 {"Druga", "", "", "", "", {{.from = "1", .to = "2", .length = "20"}}}},
                     .expected = {"2 moved 2 1 233.666 [0 0 0] -> [110 200 50]", "2 fixed station [1] -> [1 @/Prva/1]"}},
        ReadBackCase{.label = "a name two millimetres apart",
                     .surveys = {kPrvaAt,
                                 {"Druga", "1", "110.002", "200", "50", {{.from = "1", .to = "C", .length = "20"}}}},
                     .expected = {"1 moved 2 A .002 [100 200 50] -> [100.002 200 50]",
                                  "1 fixed station [A 100 200 50] -> [1 110.002 200 50]",
                                  "2 fixed station [1 110.002 200 50] -> [1 @/Prva/1]"}},
        ReadBackCase{.label = "objects without shots lose their fixed stations",
                     .surveys = {{"Prva", "1", "100", "200", "50", {}}, {"Druga", "1", "100", "200", "50", {}}},
                     .expected = {"1 lost 1 1", "2 lost 1 1", "1 fixed station [1 100 200 50] -> []",
                                  "2 fixed station [1 100 200 50] -> []"}},
        // Fixed stations the import ties: the file carries coordinates, and the import ties every object
        // after the first to one it shares a station name with, also where the places agree; the station
        // of a name at two places within a millimetre takes the coordinates listed last.
        ReadBackCase{.label = "a shared fixed station comes back as a link",
                     .surveys = {kPrvaAt,
                                 {"Druga", "A", "100", "200", "50", {{.from = "A", .to = "B", .length = "20"}}}},
                     .expected = {"2 fixed station [A 100 200 50] -> [A @/Prva/A]"}},
        ReadBackCase{.label = "a name within a millimetre",
                     .surveys = {kPrvaAt,
                                 {"Druga", "1", "110.0004", "200", "50", {{.from = "1", .to = "C", .length = "20"}}}},
                     .expected = {"1 fixed station [A 100 200 50] -> [1 110.0004 200 50]",
                                  "2 fixed station [1 110.0004 200 50] -> [1 @/Prva/1]"}},
        // Shots the computation leaves out: the writer skips them, so the file loses them.
        ReadBackCase{.label = "a left-out shot holds no name",
                     .surveys = {kPrvaAt,
                                 {"Druga", "B", "5000", "6000", "70",
                                  {{.from = "B", .to = "C", .length = "20"},
                                   {.from = "B", .to = "1", .inclination = "100"}}}},
                     .expected = {"2 left out 2"}},
        ReadBackCase{.label = "an empty azimuth",
                     .surveys = {{"Rov", "1", "0", "0", "0",
                                  {{.from = "1", .to = "2", .azimuth = "90"},
                                   {.from = "2", .to = "3", .length = "5", .azimuth = ""},
                                   {.from = "2", .to = "4", .length = "6", .azimuth = "180", .inclination = "-5"}}}},
                     .expected = {"1 left out 2"}},
        ReadBackCase{.label = "an inclination of 95",
                     .surveys = {{"Rov", "1", "0", "0", "0",
                                  {{.from = "1", .to = "2", .azimuth = "90"},
                                   {.from = "2", .to = "3", .length = "5", .inclination = "95"}}}},
                     .expected = {"1 left out 2"}},
        ReadBackCase{.label = "an object of incomplete shots alone",
                     .surveys = {kPrvaAt,
                                 {"Rov", "", "", "", "",
                                  {{.from = "1", .to = "2", .length = ""}, {.from = "2", .to = "3", .inclination = "95"}}}},
                     .expected = {"2 left out 1", "2 left out 2"},
                     .exported = {2}},
        // Values the format has no place for.
        ReadBackCase{.label = "a switch record",
                     .surveys = {kJama},
                     .expected = {"1 switches 2 [barvavizure=rdeca; ] -> []"},
                     .change =
                         [](Workspace& ws) {
                             ws.store.object(1).shot(2).shotswitches = ParseSwitchText("barvavizure=rdeca");
                         }},
        ReadBackCase{.label = "measures, rooms and a colour",
                     .surveys = {kJama},
                     .expected = {"1 measures [{2x3|2x4}] -> []", "1 rooms [dvorana(1,2,3)] -> []",
                                  "1 colour [255] -> []"},
                     .change =
                         [](Workspace& ws) {
                             SurveyObject& o = ws.store.object(1);
                             o.ukrep = "{2x3|2x4}_2";
                             o.roomlist = "dvorana(1,2,3)";
                             o.objectcolor = 255;
                         }},
        // Files that come back as they are.
        ReadBackCase{.label = "a link the program made",
                     .surveys = {kGlavni, {"Stranski", "4", "", "", "",
                                           {{.from = "4", .to = "5", .length = "8", .azimuth = "180"}}, "", 1, "4"}},
                     .expected = {}},
        ReadBackCase{.label = "different names",
                     .surveys = {kPrvaAt,
                                 {"Druga", "B", "5000", "6000", "70", {{.from = "B", .to = "C", .length = "20"}}}},
                     .expected = {}},
        ReadBackCase{.label = "clean values", .surveys = {kJama}, .expected = {}},
        ReadBackCase{
            .label = "clean values with a grid", .surveys = {kJama}, .expected = {}, .grid = [](SurfaceGrid&) {}},
        ReadBackCase{.label = "lengths in metres", .surveys = {kJama,
                                 {"Druga", "Š4", "", "", "",
                                  {{.from = "Š4", .to = "X", .length = "4.25", .azimuth = "12.5", .up = "0.7"}},
                                  "",
                                  1,
                                  "Š4"}},
                     .expected = {},
                     .metres = true},
        ReadBackCase{.label = "a file name with =", .surveys = {kJama}, .expected = {}, .folder = "a=b"},
        // Spellings the writer declares: numbers as plain numbers, a declination, an unset switch record,
        // a letter outside the code page (the project file keeps it as the same mark).
        ReadBackCase{.label = "values in other spellings",
                     .surveys = {kJama},
                     .expected = {},
                     .change =
                         [](Workspace& ws) {
                             SurveyObject& o = ws.store.object(1);
                             o.fixx = "100.0";
                             o.declination = 4.2;
                             o.shot(1).shotlength = "10.00";
                             o.shot(1).down1 = "0.50";
                             o.shot(2).shotazimuth = " 45 ";
                             o.shot(2).shotswitches = ParseSwitchText("");
                             o.shot(3).shotswitches.clear();
                             o.objectname = "Jama ψ";
                             o.shot(3).shotnote = "ψ";
                         }},
        // Values the reader cuts.
        ReadBackCase{.label = "a note with =", .surveys = {kJama}, .expected = {"1 note 1 [h=2 m] -> [h]"},
                     .change = [](Workspace& ws) { ws.store.object(1).shot(1).shotnote = "h=2 m"; }},
        ReadBackCase{.label = "an object name with =", .surveys = {kJama}, .expected = {"1 name [Jama=1] -> [Jama]"},
                     .change = [](Workspace& ws) { ws.store.object(1).objectname = "Jama=1"; }},
        ReadBackCase{.label = "a station with ,: loses its note",
                     .surveys = {kJama},
                     .expected = {"1 note 2 [strop] -> []"},
                     .change =
                         [](Workspace& ws) {
                             SurveyObject& o = ws.store.object(1);
                             o.shot(1).shotto = o.shot(2).shotfrom = "K,:1";
                             o.shot(2).shotnote = "strop";
                         }},
        ReadBackCase{.label = "a station with = makes the file refused",
                     .surveys = {kJama},
                     .expected = {"0 unreadable [] -> [Datoteka ne ustreza standardom.]"},
                     .change =
                         [](Workspace& ws) {
                             SurveyObject& o = ws.store.object(1);
                             o.shot(1).shotto = o.shot(2).shotfrom = "B=1";
                         }},
        ReadBackCase{.label = "a fixed station with =",
                     .surveys = {kJama},
                     .expected = {"0 unreadable [] -> [Datoteka ne ustreza standardom.]"},
                     .change =
                         [](Workspace& ws) {
                             SurveyObject& o = ws.store.object(1);
                             o.fixt = o.shot(1).shotfrom = "A=1";
                         }},
        ReadBackCase{.label = "a comment with =", .surveys = {kJama}, .expected = {"1 comment [a=b] -> [a]"},
                     .change = [](Workspace& ws) { ws.store.object(1).objectcomment = "a=b"; }},
        ReadBackCase{.label = "a comment with a lone line end",
                     .surveys = {kJama},
                     .expected = {"1 comment [a\nb] -> [a]"},
                     .change = [](Workspace& ws) { ws.store.object(1).objectcomment = "a\nb"; }},
        ReadBackCase{.label = "an azimuth with =",
                     .surveys = {kJama},
                     .expected = {"0 unreadable [] -> [Datoteka ne ustreza standardom.]"},
                     .change = [](Workspace& ws) { ws.store.object(1).shot(2).shotazimuth = "4=5"; }},
        ReadBackCase{.label = "a name with blanks at its ends",
                     .surveys = {kJama},
                     .expected = {"1 name [ Jama ] -> [Jama]"},
                     .change = [](Workspace& ws) { ws.store.object(1).objectname = " Jama "; }},
        ReadBackCase{.label = "each object named",
                     .surveys = {kJama, kJama},
                     .expected = {"2 fixed station [A 1 100 200 50] -> [A 1 @/Jama pod Škrlo/A 1]",
                                  "1 note 1 [x=1] -> [x]", "1 note 2 [x=1] -> [x]", "2 note 3 [x=1] -> [x]"},
                     .change =
                         [](Workspace& ws) {
                             ws.store.object(1).shot(1).shotnote = ws.store.object(1).shot(2).shotnote = "x=1";
                             ws.store.object(2).shot(3).shotnote = "x=1";
                         }},
        ReadBackCase{.label = "a file name that ends the folder",
                     .surveys = {kJama},
                     .expected = {"0 objects [1] -> [0]"},
                     .folder = "a end=folder"},
        ReadBackCase{.label = "a grid corner with =", .surveys = {kJama}, .expected = {"0 grid south [500=1] -> [500]"},
                     .grid = [](SurfaceGrid& g) { g.south = "500=1"; }},
        ReadBackCase{.label = "heights and corners with blanks inside are written as their numbers",
                     .surveys = {kJama},
                     .expected = {},
                     .grid =
                         [](SurfaceGrid& g) {
                             g.at(1, 2) = "7 5";
                             g.at(0, 1) = "- 1 0,5";
                             g.west = "1 000";
                             g.south = " 5 00";
                         }},
        ReadBackCase{.label = "a height that is no number",
                     .surveys = {kJama},
                     .expected = {"0 grid height 2/3 [7 x] -> [7]"},
                     .grid = [](SurfaceGrid& g) { g.at(1, 2) = "7 x"; }},
        ReadBackCase{.label = "a grid of no heights", .surveys = {kJama}, .expected = {"0 grid lost [] -> []"},
                     .grid = [](SurfaceGrid& g) { g.cells.assign(8, "0"); }}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A grid whose heights and corners hold blanks inside and a decimal comma (pasted into the grid
// window before it filed a paste as a typed number; the no-break spaces and the minus sign of a
// document among them): the file is the file of the same numbers typed plainly, it needs no question,
// and the import brings back the grid typed plainly, every node and corner.
TEST(OnStationReadBack, GridNumbersWithBlanksInsideComeBackAsTypedPlainly) {
    ExchangeBench b;
    Load(b, {kJama});
    ComputeAll(b);
    auto grid = [](const std::vector<std::string>& cells, const char* west, const char* east,
                   const char* south, const char* north) {
        SurfaceGrid g;
        g.west = west;
        g.east = east;
        g.south = south;
        g.north = north;
        g.rows = 2;
        g.cols = 4;
        g.cells = cells;
        return g;
    };
    const SurfaceGrid pasted =
        grid({"1 190", "1 195,5", "- 1 0", "1\u00A0200", "\u22121 2", "", " 7 ", "1\u202F000,25"}, "405 000",
             "405 0 30", "5 101 000,5", "5 101 010,5");
    const SurfaceGrid typed = grid({"1190", "1195.5", "-10", "1200", "-12", "", "7", "1000.25"}, "405000",
                                   "405030", "5101000.5", "5101010.5");
    const std::string bytes = WriteOnStation(b.ws.store, {1}, "jama", 1, &pasted);
    EXPECT_EQ(bytes, WriteOnStation(b.ws.store, {1}, "jama", 1, &typed));
    EXPECT_NE(bytes.find("SurfaceHeights=1190 1195.5 -10 1200\r\n"), std::string::npos);
    EXPECT_EQ(Described(OnStationReadBack(b.ws, {1}, bytes, 1, &pasted, b.Path("jama.cdi"))),
              std::vector<std::string>{});
    EXPECT_EQ(ImportedDifferences(b, {1}, bytes, false, &typed), std::vector<std::string>{});
}

// Small surveys drawn at random: two or three objects from a few station names (some with a blank),
// shots branching from stations already reached, notes (a few of two lines), passage dimensions,
// switches, a room list or a colour now and then, a shot the computation leaves out, lengths in other
// spellings, each
// object fixed at a place of its own, at the place of a station of an earlier object (by coordinates or
// by a link), or not at all; every object exported, or one or two of them. The export names a
// difference exactly when the real import brings something back otherwise.
TEST(OnStationReadBack, NamesADifferenceExactlyWhenTheImportBringsOne) {
    std::mt19937 random(87);
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const std::vector<std::string> names = {"0", "1", "2", "3", "4", "5", "6", "7", "A 1", "A 2", "B", "C"};
    int asked = 0, quiet = 0;
    for (int trial = 0; trial < 600; ++trial) {
        SCOPED_TRACE(trial);
        ExchangeBench b;
        const int objects = pick(2, 3);
        for (int i = 1; i <= objects; ++i) {
            SurveyObject& o = b.AddObject("Objekt " + std::to_string(i), {});
            std::vector<std::string> reached = {names[static_cast<std::size_t>(pick(0, 11))]};
            for (int k = pick(1, 4); k > 0; --k) {
                Shot& s = o.shots.emplace_back();
                s.shotfrom = reached[static_cast<std::size_t>(pick(0, static_cast<int>(reached.size()) - 1))];
                s.shotto = names[static_cast<std::size_t>(pick(0, 11))];
                if (s.shotto == s.shotfrom) s.shotto += "x";
                reached.push_back(s.shotto);
                s.shotlength = std::to_string(pick(1, 40)) + (pick(0, 4) == 0 ? ".50" : "");
                s.shotazimuth = std::to_string(pick(0, 3) * 90);
                s.shotinclination = std::to_string(pick(-1, 1) * 20);
                if (pick(0, 3) == 0) s.shotnote = "opomba " + std::to_string(k);
                if (pick(0, 40) == 0) s.shotnote = "opomba\r\n" + std::to_string(k);
                if (pick(0, 2) == 0) s.up1 = std::to_string(pick(1, 3));
                if (pick(0, 9) == 0) s.down2 = "1.5";
                // Now and then a switch set, or a shot the computation leaves out (not the first, which
                // gives the object its fixed station).
                if (pick(0, 19) == 0) s.shotswitches = ParseSwitchText(pick(0, 1) ? "nevidno" : "preklop=levo");
                if (o.shotcount() > 1 && pick(0, 24) == 0) (pick(0, 1) ? s.shotazimuth : s.shotinclination) = pick(0, 1) ? "" : "95";
            }
            if (pick(0, 39) == 0) o.objectcolor = 255;
            if (pick(0, 39) == 0) o.roomlist = "dvorana(" + o.shot(1).shotfrom + ")";
            o.fixt = o.shot(1).shotfrom;
            const int how = i == 1 ? pick(0, 1) : pick(0, 3);
            if (how == 0) {
                o.fixx = std::to_string(pick(0, 1000));
                o.fixz = std::to_string(pick(0, 1000));
                o.fixy = std::to_string(pick(0, 100));
            } else if (how >= 2) {
                // At a station of an earlier object that has one of this name, else of the first object's
                // first station.
                const int earlier = pick(1, i - 1);
                const auto places = vl::testing::StationPlaces(b.ws, earlier);
                std::string at = places.count(o.fixt) ? o.fixt : b.ws.store.object(earlier).shot(1).shotfrom;
                if (how == 2) {
                    o.fixx = o.fixy = o.fixz = BuildLinkString(b.ws.store.object(earlier).objectid, at);
                } else {
                    const PlacementOffsets off = ComputePlacementOffsets(b.ws);
                    const auto p = vl::testing::StationPlace(b.ws, off, earlier, at);
                    o.fixx = text::PlainNumber((*p)[0]);
                    o.fixz = text::PlainNumber((*p)[1]);
                    o.fixy = text::PlainNumber((*p)[2]);
                }
            }
            ComputeObject(b.ws);
        }
        std::vector<int> rows;
        for (int i = 1; i <= objects; ++i)
            if (pick(0, 3) > 0) rows.push_back(i);
        if (rows.empty()) rows.push_back(pick(1, objects));
        const std::string bytes = WriteOnStation(b.ws.store, rows, "jama", 1, nullptr);
        const auto differences = Described(OnStationReadBack(b.ws, rows, bytes, 1, nullptr, b.Path("jama.cdi")));
        const std::vector<std::string> imported = ImportedDifferences(b, rows, bytes, false, nullptr);
        ++(differences.empty() ? quiet : asked);
        EXPECT_EQ(differences.empty(), imported.empty())
            << ::testing::PrintToString(differences) << "\n" << ::testing::PrintToString(imported);
    }
    // Both occur often enough for the rule to be tried.
    EXPECT_GT(asked, 100);
    EXPECT_GT(quiet, 60);
}

} // namespace
} // namespace vl::exchange
