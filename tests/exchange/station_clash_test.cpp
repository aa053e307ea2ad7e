// Names an export would join: a station name that the On Station file would fix at two places, and
// station names that the delimited writer's replacement of its separator makes one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/delimited.h"
#include "exchange/onstation.h"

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

// ---- On Station: one name fixed at different places ----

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

std::vector<std::vector<std::string>> Clashes(const std::vector<FixedStationClash>& clashes) {
    std::vector<std::vector<std::string>> out;
    for (const FixedStationClash& c : clashes) {
        std::vector<std::string>& g = out.emplace_back();
        g.push_back(c.station);
        for (const FixedStationClash::Entry& e : c.entries)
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
    EXPECT_EQ(Clashes(OnStationFixedClashes(store, c.exported)), c.expected) << c.label;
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
    const std::vector<FixedStationClash> clashes = OnStationFixedClashes(store, rows);
    ASSERT_EQ(clashes.size(), 1u);
    EXPECT_EQ(clashes[0].entries.size(), static_cast<std::size_t>(kMaxObjects));
    EXPECT_EQ(clashes[0].entries[1].location, "1 0 0");
}

} // namespace
} // namespace vl::exchange
