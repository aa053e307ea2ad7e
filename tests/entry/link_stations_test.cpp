/*
 * Checks the station and object lists offered for linking, using survey objects assembled by hand
 * instead of by the computation. Each station entry pairs a text with a signed shot number:
 * positive for the shot's from-end, negative for its to-end. LinkStationName turns such a number
 * back into a name. Object entries carry the object's number in the store.
 */
#include <gtest/gtest.h>

#include "core/model/survey.h"
#include "entry/link_stations.h"

namespace vl::entry {
namespace {

// A computed object by hand: shots (from, to) with station numbers by name.
SurveyObject Computed(std::vector<std::pair<std::string, std::string>> shots) {
    SurveyObject o;
    o.SetShotCount(static_cast<int>(shots.size()));
    std::vector<std::string> names;
    // Numbers stations from 1 in order of first appearance, reusing the number of a name already
    // seen: A>B, B>C gives A=1, B=2, C=3.
    auto index = [&](const std::string& n) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == n) return static_cast<int>(i) + 1;
        names.push_back(n);
        return static_cast<int>(names.size());
    };
    for (std::size_t k = 1; k <= shots.size(); ++k) {
        Shot& s = o.shot(static_cast<int>(k));
        s.shotfrom = shots[k - 1].first;
        s.shotto = shots[k - 1].second;
        s.fromindex = index(s.shotfrom);
        s.toindex = index(s.shotto);
    }
    // One character per distinct station, so this has to wait until the loop has collected every
    // name.
    o.stationuse = std::string(names.size(), '1');
    o.shotstatus = std::string(shots.size(), '2');
    return o;
}

TEST(LinkStations, StationsInShotOrder) {
    SurveyObject o = Computed({{"A", "B"}, {"B", "C"}});
    auto list = LinkStationList(o);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].text, "A");
    EXPECT_EQ(list[0].data, 1);
    EXPECT_EQ(list[1].text, "B");
    // B is first met at shot 1's to-end, hence -1; shot 2 starting there adds no second entry.
    EXPECT_EQ(list[1].data, -1);
    EXPECT_EQ(list[2].text, "C");
    EXPECT_EQ(list[2].data, -2);
    EXPECT_EQ(LinkStationName(o, -2), "C");
}

TEST(LinkStations, MisclosureEndsFollowTheirStation) {
    SurveyObject o =
        Computed({{"A", "X"}, {"X", "Y"}, {"Y", "B"}, {"B", "Z"}, {"Z", "A"}, {"A", "Q"}, {"B", "R"}});
    // Shot 3's to-end meets shot 7's from-end with a misclosure; shot 1's from-end meets shot 5's to-end.
    o.shot(3).shotties.push_back({7, '2', '1', 'b', '-'});
    o.shot(1).shotties.push_back({5, '1', '2', 'b', '-'});
    o.shot(1).shotties.push_back({6, '1', '1', 'a', '+'});
    // The string counts from 0, so position 5 belongs to shot 6.
    o.shotstatus[5] = '0'; // shot 6 left out
    auto list = LinkStationList(o);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].text, "A  /vizura 1");
    EXPECT_EQ(list[0].data, 1);
    EXPECT_EQ(list[1].text, "A  /vizura 5");
    EXPECT_EQ(list[1].data, -5);
    auto it = std::find_if(list.begin(), list.end(), [](auto& e) { return e.text == "B  /vizura 3"; });
    // Stops the test here if B is missing, before the iterator is dereferenced.
    ASSERT_NE(it, list.end());
    EXPECT_EQ(it->data, -3);
    EXPECT_EQ((it + 1)->text, "B  /vizura 7");
    EXPECT_EQ((it + 1)->data, 7);
    for (auto& e : list) EXPECT_NE(e.text, "Q"); // only in the left-out shot
}

TEST(LinkStations, SlashNamesAndUncomputedObjects) {
    SurveyObject o = Computed({{"A/1", "B"}});
    auto list = LinkStationList(o);
    // The name containing a slash is not listed, though its shot still supplies B.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].text, "B");
    o.stationuse.clear();
    EXPECT_TRUE(LinkStationList(o).empty());
}

TEST(LinkStations, ObjectsSortedWithoutTheEditedOne) {
    SurveyStore s;
    s.ResizeObjectArrays(s.shotcapacity(), 3, "Preserve");
    const char* names[] = {"B", "a", "C"};
    const char* ids[] = {"AAAAA", "BBBBB", "CCCCC"};
    for (int i = 1; i <= 3; ++i) {
        s.object(i).objectname = names[i - 1];
        s.object(i).objectid = ids[i - 1];
    }
    // An empty id excludes nothing. Order ignores case: "a" precedes "B", and its data stays 2,
    // its place in the store.
    auto list = LinkObjectList(s, "");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].text, "a");
    EXPECT_EQ(list[0].data, 2);
    EXPECT_EQ(list[2].text, "C");
    list = LinkObjectList(s, "CCCCC");
    EXPECT_EQ(list.size(), 2u);
}

} // namespace
} // namespace vl::entry
