// Values the On Station file would not carry: each line is read back by the reader's own line reading
// and splitting, and the first value of a line that does not come back is named, once per object. The
// table's object cases are also imported with the real reader: a file with no such value comes back
// with every name, note and fixed station, and a file with one does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/model/survey.h"
#include "exchange/import_text.h"
#include "exchange/onstation.h"

namespace vl::exchange {
namespace {

// One object: a comment with the writer's own replacements, a fixed station with a blank, names with
// Slovenian letters.
void Base(SurveyStore& store) {
    store.ResizeObjectArrays(10, 1, "Preserve");
    SurveyObject& o = store.object(1);
    o.objectname = "Jama pod Škrlo";
    o.objectcomment = "Vhod;glavni rov\r\nspodaj";
    o.fixt = "A 1";
    o.fixx = "100";
    o.fixz = "200";
    o.fixy = "50";
    const std::vector<std::array<const char*, 4>> shots = {
        {"A 1", "2", "10", "vhod"}, {"2", "3", "5.5", ""}, {"3", "Š4", "2", "ožina, 2 m"}};
    for (const auto& [from, to, length, note] : shots) {
        Shot& s = o.shots.emplace_back();
        s.shotfrom = from;
        s.shotto = to;
        s.shotlength = length;
        s.shotazimuth = "45";
        s.shotinclination = "-3";
        s.shotnote = note;
        s.up1 = "1.5";
    }
}

std::vector<std::string> Named(const std::vector<CutValue>& cuts) {
    static const char* const kinds[] = {"folder",       "name", "comment", "station", "note", "azimuth",
                                        "inclination", "fixed", "grid",    "number"};
    std::vector<std::string> out;
    for (const CutValue& c : cuts)
        out.push_back(std::to_string(c.object) + " " + kinds[static_cast<int>(c.kind)] + " [" + c.written +
                      "] -> [" + c.readBack + "]");
    return out;
}

// The objects imported with the real reader carry every name, note and fixed station as they were
// (station names as the project file gives them back; the comment in the writer's own form).
bool ReadsBackIntact(const SurveyStore& store, const std::vector<int>& rows) {
    const OnStationFile back = ReadOnStation(WriteOnStation(store, rows, "jama", 1, nullptr), 1, false, 1);
    if (back.result.failure != ImportFailure::None || back.result.surveys.size() != rows.size()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ImportedSurvey& s = back.result.surveys[i];
        const SurveyObject& o = store.object(rows[i]);
        if (s.name.value_or("") != o.objectname ||
            s.comment != ReplaceAll(ReplaceAll(o.objectcomment, ";", ":"), "\r\n", "\\\\") ||
            StationNameAsFiled(s.fixt) != StationNameAsFiled(o.fixt) ||
            static_cast<int>(s.shots.size()) != o.shotcount())
            return false;
        for (int k = 1; k <= o.shotcount(); ++k) {
            const Shot& a = o.shot(k);
            const Shot& b = s.shots[static_cast<std::size_t>(k - 1)];
            if (StationNameAsFiled(a.shotfrom) != StationNameAsFiled(b.shotfrom) ||
                StationNameAsFiled(a.shotto) != StationNameAsFiled(b.shotto) || a.shotnote != b.shotnote ||
                a.shotazimuth != b.shotazimuth || a.shotinclination != b.shotinclination)
                return false;
        }
    }
    return true;
}

struct ValueCase {
    const char* label;
    std::function<void(SurveyStore&)> change; // on the base object
    std::vector<std::string> expected;       // as Named gives them; none: no question
    std::string folder = "jama";
    std::function<void(SurfaceGrid&)> grid = {}; // a grid exported with the file
};

class OnStationValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(OnStationValues, NamesTheValuesTheReaderCuts) {
    const ValueCase& c = GetParam();
    SurveyStore store;
    Base(store);
    c.change(store);
    std::vector<int> rows;
    for (int i = 1; i <= store.objectcount(); ++i) rows.push_back(i);
    SurfaceGrid grid;
    grid.west = "1000";
    grid.east = "1030";
    grid.south = "500";
    grid.rows = 2;
    grid.cols = 4;
    grid.cells.assign(8, "");
    grid.at(0, 0) = "7.5";
    if (c.grid) c.grid(grid);
    EXPECT_EQ(Named(OnStationCutValues(store, rows, c.folder, 1, c.grid ? &grid : nullptr)), c.expected)
        << c.label;
    // Whether the objects come back as they were is the reader's own answer; the file's name and the
    // grid are no part of the objects.
    const bool fileOnly = !c.expected.empty() && std::all_of(c.expected.begin(), c.expected.end(),
                                                              [](const std::string& e) { return e[0] == '0'; });
    if (!fileOnly) {
        EXPECT_EQ(ReadsBackIntact(store, rows), c.expected.empty()) << c.label;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OnStationValues,
    ::testing::Values(
        ValueCase{"clean values", [](SurveyStore&) {}, {}},
        ValueCase{"clean values with a grid", [](SurveyStore&) {}, {}, "jama", [](SurfaceGrid&) {}},
        ValueCase{"a note with =", [](SurveyStore& s) { s.object(1).shot(1).shotnote = "h=2 m"; },
                  {"1 note [h=2 m] -> [h]"}},
        ValueCase{"an object name with =", [](SurveyStore& s) { s.object(1).objectname = "Jama=1"; },
                  {"1 name [Jama=1] -> [Jama]"}},
        ValueCase{"a station with ,: loses its note",
                  [](SurveyStore& s) {
                      s.object(1).shot(1).shotto = s.object(1).shot(2).shotfrom = "K,:1";
                      s.object(1).shot(2).shotnote = "strop";
                  },
                  {"1 station [K,:1] -> [K]"}},
        ValueCase{"a station with = makes the file refused",
                  [](SurveyStore& s) { s.object(1).shot(1).shotto = s.object(1).shot(2).shotfrom = "B=1"; },
                  {"1 station [B=1] -> [B]"}},
        ValueCase{"a fixed station with =",
                  [](SurveyStore& s) { s.object(1).fixt = s.object(1).shot(1).shotfrom = "A=1"; },
                  {"1 station [A=1] -> [A]", "1 fixed [A=1] -> [A]"}},
        ValueCase{"a comment with =", [](SurveyStore& s) { s.object(1).objectcomment = "a=b"; },
                  {"1 comment [a=b] -> [a]"}},
        ValueCase{"a comment with a lone line end", [](SurveyStore& s) { s.object(1).objectcomment = "a\nb"; },
                  {"1 comment [a\nb] -> [a]"}},
        ValueCase{"an azimuth with =", [](SurveyStore& s) { s.object(1).shot(2).shotazimuth = "4=5"; },
                  {"1 azimuth [4=5] -> [4]"}},
        ValueCase{"a name with blanks at its ends", [](SurveyStore& s) { s.object(1).objectname = " Jama "; },
                  {"1 name [ Jama ] -> [Jama]"}},
        ValueCase{"a letter outside the file's code page", [](SurveyStore& s) { s.object(1).objectname = "Jama ψ"; },
                  {"1 name [Jama ψ] -> [Jama ?]"}},
        ValueCase{"each object named",
                  [](SurveyStore& s) {
                      s.ResizeObjectArrays(10, 2, "Preserve");
                      s.object(2) = s.object(1);
                      s.object(1).shot(1).shotnote = s.object(1).shot(2).shotnote = "x=1";
                      s.object(2).shot(3).shotnote = "x=1";
                  },
                  {"1 note [x=1] -> [x]", "2 note [x=1] -> [x]"}},
        ValueCase{"a file name with =", [](SurveyStore&) {}, {"0 folder [a=b] -> [a]"}, "a=b"},
        ValueCase{"a grid corner with =", [](SurveyStore&) {}, {"0 grid [500=1] -> [500]"}, "jama",
                  [](SurfaceGrid& g) { g.south = "500=1"; }},
        ValueCase{"a height with a blank", [](SurveyStore&) {}, {"0 grid [7 5] -> [7]"}, "jama",
                  [](SurfaceGrid& g) { g.at(1, 2) = "7 5"; }}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
} // namespace vl::exchange
