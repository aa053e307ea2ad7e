// Names an export would join: station names that the delimited writer's replacement of its separator
// makes one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/delimited.h"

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

} // namespace
} // namespace vl::exchange
