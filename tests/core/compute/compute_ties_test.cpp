// Hidden statuses and tie lists.

#include <gtest/gtest.h>

#include "compute_fixture.h"

namespace vl {
namespace {

using testing::ComputeFixture;
using testing::ShotRow;

// Checks the tie lists that Compute leaves on a survey object, which record for a shot the ends of
// other shots that share a station with one of its own. A test fills a ComputeFixture with rows,
// runs Compute and reads TieList by 1-based shot number. End '1' is the from side and '2' the to
// side. T and Plain both blank the two status characters, so whole lists compare by shot number,
// ends and order; the loop test reads the statuses themselves. ReferenceTies rebuilds the lists
// pair by pair from the computed indices and statuses.
TieEntry T(int other, char thisEnd, char otherEnd) {
    return TieEntry{other, thisEnd, otherEnd, ' ', ' '};
}

// The tie lists without their statuses.
std::vector<TieEntry> Plain(std::vector<TieEntry> list) {
    // The list is taken by value, so blanking the statuses here leaves the computed object as it
    // was.
    for (auto& e : list) e.status1 = e.status2 = ' ';
    return list;
}

TEST(ComputeTies, ChainOfTwo) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "1", "0", "0"}, {"B", "C", "1", "0", "0"}});
    f.Compute();
    // B is the to end of shot 1 and the from end of shot 2. The tie stands in both lists with the
    // two ends swapped.
    EXPECT_EQ(Plain(TieList(f.obj(), 1)), (std::vector<TieEntry>{T(2, '2', '1')}));
    EXPECT_EQ(Plain(TieList(f.obj(), 2)), (std::vector<TieEntry>{T(1, '1', '2')}));
}

TEST(ComputeTies, ShotMeasuredTwice) {
    ComputeFixture f;
    f.SetShots({{"X", "A", "1", "0", "0"},
                {"X", "Y", "1", "0", "0"},
                {"A", "B", "1", "0", "0"},
                {"Y", "Z", "1", "0", "0"},
                {"A", "B", "1", "0", "0"}});
    f.Compute();
    // Shots 3 and 5 both run from A to B, so each lists the other twice, once per shared station.
    // Shot 1 comes first because entries are ordered by the other shot's number.
    EXPECT_EQ(Plain(TieList(f.obj(), 3)),
              (std::vector<TieEntry>{T(1, '1', '2'), T(5, '1', '1'), T(5, '2', '2')}));
    EXPECT_EQ(Plain(TieList(f.obj(), 5)),
              (std::vector<TieEntry>{T(1, '1', '2'), T(3, '1', '1'), T(3, '2', '2')}));
}

TEST(ComputeTies, ForwardAndBackward) {
    ComputeFixture f;
    f.SetShots({{"P", "Q", "1", "0", "0"},
                {"Q", "R", "1", "0", "0"},
                {"A", "B", "1", "0", "0"},
                {"R", "S", "1", "0", "0"},
                {"B", "A", "1", "180", "0"}});
    f.Compute();
    // Shot 3 runs A to B and shot 5 runs B to A, so unlike ends meet. The order within the pair
    // follows the ends of the lower-numbered shot, which is why list 5 starts with its own end
    // '2'.
    EXPECT_EQ(Plain(TieList(f.obj(), 3)), (std::vector<TieEntry>{T(5, '1', '2'), T(5, '2', '1')}));
    EXPECT_EQ(Plain(TieList(f.obj(), 5)), (std::vector<TieEntry>{T(3, '2', '1'), T(3, '1', '2')}));
}

TEST(ComputeTies, ThreeShotsAtOneStation) {
    ComputeFixture f;
    f.SetShots({{"A", "M", "1", "0", "0"}, {"M", "B", "1", "90", "0"}, {"C", "M", "1", "180", "0"}});
    f.Compute();
    EXPECT_EQ(Plain(TieList(f.obj(), 1)), (std::vector<TieEntry>{T(2, '2', '1'), T(3, '2', '2')}));
    EXPECT_EQ(Plain(TieList(f.obj(), 2)), (std::vector<TieEntry>{T(1, '1', '2'), T(3, '1', '2')}));
    EXPECT_EQ(Plain(TieList(f.obj(), 3)), (std::vector<TieEntry>{T(1, '2', '2'), T(2, '2', '1')}));
}

TEST(ComputeTies, RadialShotsTieAtTheirFromEndOnly) {
    ComputeFixture f;
    f.SetShots({{"6", "7", "1", "0", "0"},
                {"7", "*", "1", "0", "0"},
                {"7", "8", "1", "0", "0"},
                {"7", "*", "1", "90", "0"}});
    f.Compute();
    // Both radial shots get the to-name "*7" and therefore one shared to-station, yet no '2','2'
    // entry joins shots 2 and 4. Only their from ends at station 7 count.
    EXPECT_EQ(Plain(TieList(f.obj(), 2)),
              (std::vector<TieEntry>{T(1, '1', '2'), T(3, '1', '1'), T(4, '1', '1')}));
    EXPECT_EQ(Plain(TieList(f.obj(), 4)),
              (std::vector<TieEntry>{T(1, '1', '2'), T(2, '1', '1'), T(3, '1', '1')}));
    EXPECT_EQ(f.shot(2).toindex, f.shot(4).toindex);
}

// A closed loop whose two paths meet only up to rounding noise is closed ("a+"), while a real
// misclosure of a millimetre stays one ("b-").
TEST(ComputeTies, LoopEndsMeetUpToRoundingNoiseOnly) {
    struct Case {
        const char* lastLength;
        char status1, status2;
    };
    for (const Case& c : {Case{"3", 'a', '+'}, Case{"3.001", 'b', '-'}}) {
        ComputeFixture f;
        // Equal legs at 30, 150 and 270 degrees make a closed triangle: east 1.5 + 1.5 - 3 and
        // north 2.598 - 2.598 + 0 both cancel. A last leg of 3.001 leaves a gap of 0.001.
        f.SetShots({{"A", "B", "3", "30", "0"}, {"B", "C", "3", "150", "0"}, {"C", "A", c.lastLength, "270", "0"}});
        f.Compute();
        int entries = 0;
        for (int k = 1; k <= 3; ++k)
            for (const TieEntry& e : TieList(f.obj(), k)) {
                // Counted before the skips below, so the total also covers the entries whose
                // statuses are not compared.
                ++entries;
                if (e.thisEnd == '1' && k == 1) continue; // A meets A: both paths start there
                // Entries at A and B are passed over, which leaves the to end of shot 2 and the
                // from end of shot 3, both at C.
                if (std::string("AB").find(e.thisEnd == '1' ? f.shot(k).shotfrom : f.shot(k).shotto) !=
                    std::string::npos)
                    continue;
                // At C the last shot's back-computed end meets the end of the second shot.
                EXPECT_EQ(e.status1, c.status1) << c.lastLength << " shot " << k;
                EXPECT_EQ(e.status2, c.status2) << c.lastLength << " shot " << k;
            }
        // Three shots tie pairwise at A, B and C, and each tie is listed on both sides: 3 * 2 = 6.
        EXPECT_EQ(entries, 6) << c.lastLength;
    }
}

TEST(ComputeTies, HiddenAndLeftOutShots) {
    ComputeFixture f;
    f.SetShots({{"A", "B", "1", "0", "0"}, {"B", "C", "1", "0", "0"}, {"B", "C", "", "0", "0"}});
    std::string hidden(23, '\xFF');
    hidden[0] = 1;
    hidden[1] = 1;
    f.shot(2).shotswitches = hidden;
    f.shot(3).shotswitches = hidden;
    f.Compute();
    // Shot 2 is computed with status '1' and keeps its ties. Shot 3 carries the same switches but
    // has no length, so it gets '0' and appears in no list, not even its neighbours'.
    EXPECT_EQ(f.obj().shotstatus, "210");
    EXPECT_TRUE(TieList(f.obj(), 3).empty());
    EXPECT_EQ(Plain(TieList(f.obj(), 1)), (std::vector<TieEntry>{T(2, '2', '1')}));
    EXPECT_EQ(Plain(TieList(f.obj(), 2)), (std::vector<TieEntry>{T(1, '1', '2')}));
}

TEST(ComputeTies, ShotNumbersAbove255) {
    ComputeFixture f;
    std::vector<ShotRow> rows;
    for (int i = 1; i <= 300; ++i)
        rows.push_back({"s" + std::to_string(i), "s" + std::to_string(i + 1), "1", "0", "0"});
    rows[299] = {"s2", "far", "1", "0", "0"}; // shot 300 starts at the to-station of shot 1
    f.SetShots(rows);
    f.Compute();
    // Shot 2 runs s2 to s3 and meets shot 1 at s2, shot 3 at s3 and shot 300 at s2. In shot order
    // the last entry is 300 = 1 * 256 + 44, a number that does not fit in one byte.
    const auto& l = TieList(f.obj(), 2);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[2].other, 300);
    EXPECT_EQ(l[2].other / 256, 1);
    EXPECT_EQ(l[2].other % 256, 44);
}

// The tie build of the original compares every pair of valid shots; this straightforward form of it
// checks the bucketed one, entry for entry and in order.
std::vector<std::vector<TieEntry>> ReferenceTies(const SurveyObject& o) {
    int n = o.shotcount();
    // One list more than there are shots, so that a shot number indexes its list directly; list 0
    // stays empty.
    std::vector<std::vector<TieEntry>> lists(static_cast<std::size_t>(n + 1));
    auto valid = [&](int k) { return o.shotstatus[static_cast<std::size_t>(k - 1)] != '0'; };
    // Compute has already rewritten "*" to "*" plus the from-name, so the first character is what
    // tells a radial shot.
    auto radial = [&](int k) { return !o.shot(k).shotto.empty() && o.shot(k).shotto[0] == '*'; };
    for (int i = 1; i <= n; ++i) {
        if (!valid(i)) continue;
        // With j above i in both loops, a list first receives its lower partners and then its
        // higher ones, which gives ascending order without a sort.
        for (int j = i + 1; j <= n; ++j) {
            if (!valid(j)) continue;
            const Shot &a = o.shot(i), &b = o.shot(j);
            auto& li = lists[static_cast<std::size_t>(i)];
            auto& lj = lists[static_cast<std::size_t>(j)];
            if (a.fromindex == b.fromindex) li.push_back(T(j, '1', '1')), lj.push_back(T(i, '1', '1'));
            if (a.fromindex == b.toindex && !radial(j))
                li.push_back(T(j, '1', '2')), lj.push_back(T(i, '2', '1'));
            if (a.toindex == b.fromindex && !radial(i))
                li.push_back(T(j, '2', '1')), lj.push_back(T(i, '1', '2'));
            // Equal to-indices come from equal names, so either both shots are radial or neither
            // is, and testing shot i is enough.
            if (a.toindex == b.toindex && !radial(i))
                li.push_back(T(j, '2', '2')), lj.push_back(T(i, '2', '2'));
        }
    }
    return lists;
}

TEST(ComputeTies, SameAsPairwiseBuildOnRandomObjects) {
    // A fixed seed and unsigned wraparound give the same objects on each run.
    unsigned seed = 777;
    auto rnd = [&seed](unsigned m) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % m;
    };
    for (int round = 0; round < 60; ++round) {
        int n = 2 + static_cast<int>(rnd(60));
        // At most 13 names for up to 61 shots make shared stations, repeated shots and equal ends
        // frequent.
        unsigned names = 2 + rnd(12);
        std::vector<ShotRow> rows;
        for (int i = 0; i < n; ++i) {
            std::string a = "P" + std::to_string(rnd(names));
            std::string b = rnd(6) == 0 ? "*" : "P" + std::to_string(rnd(names));
            std::string len = rnd(8) == 0 ? "" : "1";
            rows.push_back({a, b, len, std::to_string(rnd(360)), "0"});
        }
        ComputeFixture f;
        f.SetShots(rows);
        for (int k = 1; k <= n; ++k)
            if (rnd(5) == 0) {
                std::string hidden(23, '\xFF');
                hidden[0] = hidden[1] = 1;
                f.shot(k).shotswitches = hidden;
            }
        f.Compute();
        // Must run after Compute, because the reference reads its station indices and statuses. A
        // numbering error would therefore not show up here.
        auto expected = ReferenceTies(f.obj());
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(Plain(TieList(f.obj(), k)), expected[static_cast<std::size_t>(k)])
                << round << " shot " << k;
    }
}

} // namespace
} // namespace vl
