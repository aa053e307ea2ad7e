// Names an export would join: a station name that the On Station file would hold at two places, and
// station names that the delimited writer's replacement of its separator makes one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/compute/placement.h"
#include "core/text/number.h"
#include "exchange/bench_fixture.h"
#include "exchange/delimited.h"
#include "exchange/onstation.h"
#include "support/station_places.h"

namespace vl::exchange {
namespace {

// ---- delimited: names made one by the separator's replacement ----

struct MergeCase {
    const char* label;
    char separator;
    std::string fixt;
    std::vector<std::pair<std::string, std::string>> shots; // from, to
    // Each group: the name read back, then the object's names it stands for.
    std::vector<std::vector<std::string>> expected;
};

std::vector<std::vector<std::string>> Groups(const std::vector<MergedStations>& merged) {
    std::vector<std::vector<std::string>> out;
    for (const MergedStations& m : merged) {
        std::vector<std::string>& g = out.emplace_back();
        g.push_back(m.readBack);
        g.insert(g.end(), m.names.begin(), m.names.end());
    }
    return out;
}

class DelimitedMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(DelimitedMerge, FindsTheNamesThatReadBackAsOne) {
    const MergeCase& c = GetParam();
    SurveyObject o;
    o.objectname = "Prva";
    o.fixt = c.fixt;
    for (const auto& [from, to] : c.shots) {
        Shot& s = o.shots.emplace_back();
        s.shotfrom = from;
        s.shotto = to;
        s.shotlength = "10";
    }
    EXPECT_EQ(Groups(DelimitedMergedStations(o, c.separator)), c.expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedMerge,
    ::testing::Values(
        MergeCase{"comma joins K,1 and K.1", ',', "", {{"A", "K,1"}, {"A", "K.1"}}, {{"K.1", "K,1", "K.1"}}},
        MergeCase{
            "semicolon joins K;1 and K:1", ';', "", {{"K;1", "B"}, {"B", "K:1"}}, {{"K:1", "K;1", "K:1"}}},
        MergeCase{"comma leaves K;1 and K:1 apart", ',', "", {{"K;1", "K:1"}}, {}},
        MergeCase{"a replaced name alone joins nothing", ',', "K,1", {{"K,1", "K.2"}, {"K.2", "K,3"}}, {}},
        MergeCase{"no clash", ',', "1", {{"1", "2"}, {"2", "3"}}, {}},
        // A blank becomes "_", which the reader takes back as a blank: A_1 and A 1 are one station
        // already.
        MergeCase{"blank: the replacement comes back", ' ', "", {{"A 1", "A_1"}, {"A 1", "B 2"}}, {}},
        MergeCase{"tab joins a name holding a tab with its blank form",
                  '\t',
                  "",
                  {{"A\t1", "A 1"}},
                  {{"A 1", "A\t1", "A 1"}}},
        MergeCase{
            "the fixed station is a name of the file", ',', "K,1", {{"K.1", "X"}}, {{"K.1", "K,1", "K.1"}}},
        // "K,1 " is the station "K,1" (blanks at the ends are no part of a name): named once.
        MergeCase{"one station under two spellings is named once",
                  ',',
                  "",
                  {{"K,1", "K.1"}, {"K,1 ", "K.1"}},
                  {{"K.1", "K,1", "K.1"}}},
        MergeCase{"groups in order of first use",
                  ',',
                  "",
                  {{"b,2", "a,1"}, {"a.1", "b.2"}, {"a,,1", "a..1"}, {"c", "c"}},
                  {{"b.2", "b,2", "b.2"}, {"a.1", "a,1", "a.1"}, {"a..1", "a,,1", "a..1"}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DelimitedMerge, FullSizeObject) {
    // 65,025 shots, each joining its two ends: one group per shot, found in one pass.
    SurveyObject o;
    o.shots.reserve(kMaxShots + 1);
    for (int k = 1; k <= kMaxShots; ++k) {
        Shot& s = o.shots.emplace_back();
        s.shotfrom = "K," + std::to_string(k);
        s.shotto = "K." + std::to_string(k);
    }
    const std::vector<MergedStations> merged = DelimitedMergedStations(o, ',');
    ASSERT_EQ(merged.size(), static_cast<std::size_t>(kMaxShots));
    EXPECT_EQ(merged.back().readBack, "K." + std::to_string(kMaxShots));
    EXPECT_TRUE(DelimitedMergedStations(o, ';').empty());
}

// ---- On Station: one name fixed at different places (objects without shots) ----

struct Fix {
    const char* name;
    std::string fixt, east, north, height; // fixx, fixz, fixy
};

struct FixCase {
    const char* label;
    std::vector<Fix> objects;
    std::vector<int> exported;
    // Each clash: the station, then "row location" of each entry.
    std::vector<std::vector<std::string>> expected;
};

std::vector<std::vector<std::string>> Clashes(const std::vector<NameClash>& clashes) {
    std::vector<std::vector<std::string>> out;
    for (const NameClash& c : clashes) {
        std::vector<std::string>& g = out.emplace_back();
        g.push_back(c.station);
        for (const NameClash::Entry& e : c.entries)
            g.push_back(std::to_string(e.object) + " " + e.location);
    }
    return out;
}

class OnStationFixes : public ::testing::TestWithParam<FixCase> {};

TEST_P(OnStationFixes, FindsOneNameAtDifferentPlaces) {
    const FixCase& c = GetParam();
    SurveyStore store;
    store.ResizeObjectArrays(10, static_cast<int>(c.objects.size()), "Preserve");
    for (std::size_t i = 0; i < c.objects.size(); ++i) {
        SurveyObject& o = store.object(static_cast<int>(i) + 1);
        const Fix& f = c.objects[i];
        o.objectname = f.name;
        o.fixt = f.fixt;
        o.fixx = f.east;
        o.fixz = f.north;
        o.fixy = f.height;
    }
    EXPECT_EQ(Clashes(OnStationNameClashes(store, c.exported)), c.expected) << c.label;
}

const Fix kPrva{"Prva", "1", "100", "200", "50"};
const Fix kDruga{"Druga", "1", "5000", "6000", "70"};

INSTANTIATE_TEST_SUITE_P(
    Cases, OnStationFixes,
    ::testing::Values(
        FixCase{"one name, two places", {kPrva, kDruga}, {1, 2}, {{"1", "1 100 200 50", "2 5000 6000 70"}}},
        FixCase{"no clash: different names", {kPrva, {"Druga", "0", "5000", "6000", "70"}}, {1, 2}, {}},
        FixCase{"same place: the objects are tied where they lie",
                {kPrva, {"Druga", "1", "100", "200", "50"}},
                {1, 2},
                {}},
        FixCase{"same place written differently",
                {kPrva, {"Druga", " 1 ", "100.0", " 200", "50.00"}},
                {1, 2},
                {}},
        FixCase{"an object not exported", {kPrva, kDruga}, {2}, {}},
        FixCase{"a linked fixed station has no entry",
                {kPrva, {"Druga", "1", "@/ABCDE/1", "@/ABCDE/1", "@/ABCDE/1"}},
                {1, 2},
                {}},
        FixCase{"a fixed station without coordinates has no entry",
                {kPrva, {"Druga", "1", "", "", ""}},
                {1, 2},
                {}},
        FixCase{"A_1 and A 1 are one name",
                {{"P", "A 1", "1", "2", "3"}, {"Q", "A_1", "4", "5", "6"}},
                {1, 2},
                {{"A 1", "1 1 2 3", "2 4 5 6"}}},
        FixCase{"every object fixing the name is named",
                {kPrva, {"Tretja", "7", "1", "1", "1"}, {"Druga", "1", "100", "200", "50"}, kDruga},
                {1, 2, 3, 4},
                {{"1", "1 100 200 50", "3 100 200 50", "4 5000 6000 70"}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(OnStationFixes, FullSizeStore) {
    // 255 objects, all starting at "0" and fixed at a place of their own but the first two.
    SurveyStore store;
    store.ResizeObjectArrays(10, kMaxObjects, "Preserve");
    std::vector<int> rows;
    for (int i = 1; i <= kMaxObjects; ++i) {
        SurveyObject& o = store.object(i);
        o.fixt = "0";
        o.fixx = std::to_string(i == 2 ? 1 : i);
        o.fixy = o.fixz = "0";
        rows.push_back(i);
    }
    const std::vector<NameClash> clashes = OnStationNameClashes(store, rows);
    ASSERT_EQ(clashes.size(), 1u);
    EXPECT_EQ(clashes[0].entries.size(), static_cast<std::size_t>(kMaxObjects));
    EXPECT_EQ(clashes[0].entries[1].location, "1 0 0");
}

// ---- On Station: one name held at different places by computed objects ----

using vl::testing::ExchangeBench;
using vl::testing::Place;
using vl::testing::StationPlaces;

// The loaded objects written to an On Station file and imported again beside them: true when every
// station of every object comes back within kSamePlace of where it was. The imported objects are
// closed again.
bool ComesBackInPlace(ExchangeBench& b) {
    const int count = b.ws.store.objectcount();
    std::vector<int> rows;
    for (int i = 1; i <= count; ++i) rows.push_back(i);
    OnStationFile back = ReadOnStation(WriteOnStation(b.ws.store, rows, "jama", 1, nullptr), 1, false, 1);
    EXPECT_EQ(back.result.failure, ImportFailure::None);
    const int first = StoreImportedSurveys(b.ws, std::move(back.result.surveys), b.Path("jama.cdi"));
    EXPECT_EQ(first, count + 1);
    bool same = true;
    for (int i = 1; i <= count && first; ++i) {
        const auto before = StationPlaces(b.ws, i), after = StationPlaces(b.ws, first + i - 1);
        EXPECT_EQ(before.size(), after.size());
        for (const auto& [name, p] : before) {
            const auto it = after.find(name);
            EXPECT_TRUE(it != after.end()) << name;
            for (std::size_t a = 0; a < 3 && it != after.end(); ++a)
                if (std::abs(it->second[a] - p[a]) > kSamePlace) same = false;
        }
    }
    while (b.ws.store.objectcount() > count) b.ws.store.RemoveObject(b.ws.store.objectcount());
    return same;
}

struct Survey {
    const char* name;
    // The fixed station and its coordinates; an east of "@" links the station to the same station of
    // object 1.
    std::string fixt, east, north, height;
    std::vector<std::array<const char*, 5>> shots; // from, to, length, azimuth, inclination
};

void Load(ExchangeBench& b, const std::vector<Survey>& surveys) {
    for (const Survey& s : surveys) {
        SurveyObject& o = b.AddObject(s.name, {});
        for (const auto& shot : s.shots) {
            Shot& t = o.shots.emplace_back();
            t.shotfrom = shot[0];
            t.shotto = shot[1];
            t.shotlength = shot[2];
            t.shotazimuth = shot[3];
            t.shotinclination = shot[4];
        }
        o.fixt = s.fixt;
        if (s.east == "@") {
            o.fixx = o.fixy = o.fixz = BuildLinkString(b.ws.store.object(1).objectid, s.fixt);
        } else {
            o.fixx = s.east;
            o.fixz = s.north;
            o.fixy = s.height;
        }
        ComputeObject(b.ws);
    }
}

struct HeldCase {
    const char* label;
    std::vector<Survey> surveys;
    std::vector<std::vector<std::string>> expected; // as Clashes gives them; none: no question
};

class OnStationHeldNames : public ::testing::TestWithParam<HeldCase> {};

// The question names exactly the names held at different places, and a file it does not ask about
// imports back as the same survey, while one it asks about would not.
TEST_P(OnStationHeldNames, NamesEveryNameHeldAtTwoPlaces) {
    const HeldCase& c = GetParam();
    ExchangeBench b;
    Load(b, c.surveys);
    std::vector<int> rows;
    for (int i = 1; i <= b.ws.store.objectcount(); ++i) rows.push_back(i);
    EXPECT_EQ(Clashes(OnStationNameClashes(b.ws.store, rows)), c.expected) << c.label;
    EXPECT_EQ(ComesBackInPlace(b), c.expected.empty()) << c.label;
}

const Survey kPrvaAt{"Prva", "A", "100", "200", "50", {{"A", "1", "10", "90", "0"}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, OnStationHeldNames,
    ::testing::Values(
        HeldCase{"two fixed objects reaching one name",
                 {kPrvaAt, {"Druga", "B", "5000", "6000", "70", {{"B", "1", "20", "0", "0"}}}},
                 {{"1", "1 110 200 50", "2 5000 6020 70"}}},
        HeldCase{"the second numbered from 0",
                 {kPrvaAt, {"Druga", "0", "5000", "6000", "70", {{"0", "1", "20", "0", "0"}}}},
                 {{"1", "1 110 200 50", "2 5000 6020 70"}}},
        HeldCase{"both numbered from 0",
                 {{"Prva", "0", "100", "200", "50", {{"0", "1", "10", "90", "0"}}},
                  {"Druga", "0", "5000", "6000", "70", {{"0", "1", "20", "0", "0"}}}},
                 {{"0", "1 100 200 50", "2 5000 6000 70"}, {"1", "1 110 200 50", "2 5000 6020 70"}}},
        HeldCase{"an object without a fixed station of its own",
                 {kPrvaAt, {"Druga", "", "", "", "", {{"1", "2", "20", "0", "0"}}}},
                 {{"1", "1 110 200 50", "2 0 0 0"}}},
        HeldCase{"a name two millimetres apart",
                 {kPrvaAt, {"Druga", "1", "110.002", "200", "50", {{"1", "C", "20", "0", "0"}}}},
                 {{"1", "1 110 200 50", "2 110.002 200 50"}}},
        // No question: every shared name lies at one place.
        HeldCase{"a link the program made, shared names at one place",
                 {{"Prva", "A", "100", "200", "50", {{"A", "1", "10", "90", "0"}, {"1", "2", "5", "180", "-10"}}},
                  {"Druga", "1", "@", "", "", {{"1", "2", "5", "180", "-10"}, {"2", "C", "20", "0", "0"}}}},
                 {}},
        HeldCase{"a shared fixed station at one place",
                 {kPrvaAt, {"Druga", "A", "100", "200", "50", {{"A", "B", "20", "0", "0"}}}},
                 {}},
        HeldCase{"different names", {kPrvaAt, {"Druga", "B", "5000", "6000", "70", {{"B", "C", "20", "0", "0"}}}}, {}},
        HeldCase{"a name within a millimetre",
                 {kPrvaAt, {"Druga", "1", "110.0004", "200", "50", {{"1", "C", "20", "0", "0"}}}},
                 {}},
        HeldCase{"a left-out shot holds no name",
                 {kPrvaAt,
                  {"Druga", "B", "5000", "6000", "70", {{"B", "C", "20", "0", "0"}, {"B", "1", "20", "0", "100"}}}},
                 {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Pairs of three-shot objects drawn at random from a few station names, each fixed at its first
// station: at a place of its own, or at a station of the first object where that object has it
// (by coordinates or by a link). Whenever the export does not ask, the file imports back in place.
TEST(OnStationHeldNames, AFileNotAskedAboutComesBackInPlace) {
    std::mt19937 random(84);
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int asked = 0, quiet = 0;
    for (int pair = 0; pair < 300; ++pair) {
        SCOPED_TRACE(pair);
        ExchangeBench b;
        std::vector<std::string> names;
        for (int n = 0; n < 16; ++n) names.push_back(std::to_string(n));
        auto chain = [&](const char* name, const std::vector<std::string>& stations) -> SurveyObject& {
            SurveyObject& o = b.AddObject(name, {});
            for (std::size_t k = 0; k + 1 < stations.size(); ++k) {
                Shot& s = o.shots.emplace_back();
                s.shotfrom = stations[k];
                s.shotto = stations[k + 1];
                s.shotlength = std::to_string(pick(1, 50));
                s.shotazimuth = std::to_string(pick(0, 359));
                s.shotinclination = std::to_string(pick(-45, 45));
            }
            o.fixt = stations[0];
            return o;
        };
        std::shuffle(names.begin(), names.end(), random);
        SurveyObject& first = chain("Prva", {names[0], names[1], names[2], names[3]});
        first.fixx = std::to_string(pick(0, 1000));
        first.fixz = std::to_string(pick(0, 1000));
        first.fixy = std::to_string(pick(0, 100));
        ComputeObject(b.ws);
        const int how = pick(0, 2);
        std::shuffle(names.begin(), names.end(), random);
        const std::string start = how == 0 ? names[0] : b.ws.store.object(1).shot(pick(1, 3)).shotto;
        std::vector<std::string> stations = {start};
        for (const std::string& n : names)
            if (stations.size() < 4 && n != start) stations.push_back(n);
        SurveyObject& second = chain("Druga", stations);
        if (how == 2) {
            second.fixx = second.fixy = second.fixz = BuildLinkString(b.ws.store.object(1).objectid, start);
        } else if (how == 1) {
            const Place at = StationPlaces(b.ws, 1).at(start);
            second.fixx = text::PlainNumber(at[0]);
            second.fixz = text::PlainNumber(at[1]);
            second.fixy = text::PlainNumber(at[2]);
        } else {
            second.fixx = std::to_string(pick(0, 1000));
            second.fixz = std::to_string(pick(0, 1000));
            second.fixy = std::to_string(pick(0, 100));
        }
        ComputeObject(b.ws);
        const bool ask = !OnStationNameClashes(b.ws.store, {1, 2}).empty();
        ++(ask ? asked : quiet);
        if (!ask) {
            EXPECT_TRUE(ComesBackInPlace(b));
        }
    }
    // Both kinds occur often enough for the rule to be tried.
    EXPECT_GT(asked, 100);
    EXPECT_GT(quiet, 50);
}

} // namespace
} // namespace vl::exchange
