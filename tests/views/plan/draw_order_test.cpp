/*
 * Checks the order in which shots and halls are drawn, lowest first, at three levels: the key of a
 * single height, the order of a list of heights, and the list built from a survey store. The list
 * order is compared with hand-worked cases and, on random heights, with a slow reference that
 * splices records one at a time. Ties matter as much as heights here, because where equal keys
 * land depends on the order of arrival.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/compute/placement.h"
#include "core/model/survey.h"
#include "views/plan/draw_order.h"

namespace vl {
namespace {

// The insertion by halving done literally, one splice per record: the reference the fast order
// must reproduce exactly.
std::vector<DrawOrderRecord> LiteralOrder(const std::vector<DrawOrderInput>& inputs) {
    // The two vectors run in parallel: keys[i] belongs to recs[i], so each insertion is made in
    // both at the same place. The keys never decrease, which the halving relies on.
    std::vector<DrawOrderRecord> recs;
    std::vector<double> keys;
    for (const DrawOrderInput& in : inputs) {
        const double h = in.height;
        if (std::fabs(h) > 16581375) {
            if (h < 0) {
                recs.insert(recs.begin(), in.record);
                keys.insert(keys.begin(), -16777215);
            } else {
                recs.push_back(in.record);
                keys.push_back(16777215);
            }
            continue;
        }
        // Only the stored key is truncated; the comparisons below use the full height. So 10.2
        // arriving after a lone 10.9 meets key 10 and goes behind it.
        const double key = std::trunc(h);
        if (recs.empty()) {
            recs.push_back(in.record);
            keys.push_back(key);
        } else if (h <= keys.front()) {
            recs.insert(recs.begin(), in.record);
            keys.insert(keys.begin(), key);
        } else if (h >= keys.back()) {
            recs.push_back(in.record);
            keys.push_back(key);
        } else {
            // Here the height lies strictly between the first and last keys, so there are at least
            // two records. That keeps m within 1 to n - 1, and both m - 1 and m are valid indexes.
            const double n = static_cast<double>(recs.size());
            double f = 0.5, step = 0.5;
            long m = 0;
            for (;;) {
                m = static_cast<long>(std::floor(n * f));
                if (h < keys[static_cast<std::size_t>(m - 1)]) {
                    step /= 2;
                    f -= step;
                } else if (h <= keys[static_cast<std::size_t>(m)]) {
                    break;
                } else {
                    step /= 2;
                    f += step;
                }
            }
            // The new record goes before slot m, where keys[m - 1] <= h <= keys[m]. Among equal
            // keys several slots qualify, and the first one probed wins.
            recs.insert(recs.begin() + m, in.record);
            keys.insert(keys.begin() + m, key);
        }
    }
    return recs;
}

// Indexes count from 1, so the expected lists name heights by their position in the argument.
std::vector<DrawOrderInput> Inputs(const std::vector<double>& heights) {
    std::vector<DrawOrderInput> in;
    for (std::size_t i = 0; i < heights.size(); ++i) in.push_back({{1, static_cast<int>(i) + 1, false}, heights[i]});
    return in;
}

std::vector<int> Shots(const std::vector<DrawOrderRecord>& recs) {
    std::vector<int> out;
    for (const auto& r : recs) out.push_back(r.index);
    return out;
}

TEST(DrawOrder, KeysTruncateTowardZeroAndSaturate) {
    EXPECT_EQ(DrawOrderKey(10.2), 10);
    EXPECT_EQ(DrawOrderKey(10.9), 10);
    EXPECT_EQ(DrawOrderKey(-0.5), 0);
    EXPECT_EQ(DrawOrderKey(0.5), 0);
    EXPECT_EQ(DrawOrderKey(-3.7), -3);
    // The limit itself keeps its own key; one more jumps to 16777215, above every key within the
    // range.
    EXPECT_EQ(DrawOrderKey(16581375), 16581375);
    EXPECT_EQ(DrawOrderKey(16581376), 16777215);
    EXPECT_EQ(DrawOrderKey(-2e7), -16777215);
}

TEST(DrawOrder, SmallCasesAscendAndFollowTheHalving) {
    // 5, 3, 8, 4 give 3, 4, 5, 8.
    EXPECT_EQ(Shots(OrderByInsertion(Inputs({5, 3, 8, 4}))), (std::vector<int>{2, 4, 1, 3}));
    // Equal to the first key goes in front, equal to the last key at the end.
    EXPECT_EQ(Shots(OrderByInsertion(Inputs({7, 7, 7}))), (std::vector<int>{3, 2, 1}));
    // Heights beyond the key range go to the ends whatever comes later.
    EXPECT_EQ(Shots(OrderByInsertion(Inputs({1, 2e7, -2e7, 3}))), (std::vector<int>{3, 1, 4, 2}));
    EXPECT_TRUE(OrderByInsertion({}).empty());
}

TEST(DrawOrder, MatchesTheLiteralInsertionOnRandomHeights) {
    // The fixed seed repeats the same heights on each run, so a reported trial number can be
    // reproduced.
    std::mt19937 rng(12345);
    for (int trial = 0; trial < 400; ++trial) {
        const int n = 1 + static_cast<int>(rng() % 600);
        const int range = 1 + static_cast<int>(rng() % 40); // few distinct whole heights: many ties
        std::vector<double> heights;
        for (int i = 0; i < n; ++i) {
            const unsigned kind = rng() % 10;
            // The cast to int comes before the subtraction, which would otherwise wrap in unsigned
            // arithmetic. Range 3 gives -3 to 3.
            double h = static_cast<double>(static_cast<int>(rng() % (2 * range + 1)) - range);
            if (kind == 7) h += (rng() % 1000) / 1000.0;  // fractional
            if (kind == 8) h -= (rng() % 1000) / 1000.0;  // fractional, other side
            if (kind == 9 && rng() % 20 == 0) h = (rng() % 2 ? 1 : -1) * 2e7; // beyond the keys
            heights.push_back(h);
        }
        const auto in = Inputs(heights);
        ASSERT_EQ(OrderByInsertion(in), LiteralOrder(in)) << "trial " << trial;
    }
}

TEST(DrawOrder, ShotsAndHallsOfCheckedObjects) {
    SurveyStore store;
    store.ResizeObjectArrays(10, 2, "Preserve2D");
    SurveyObject& a = store.object(1);
    a.drawobject = true;
    a.SetShotCount(4);
    a.shotstatus = "2102";
    // The ends differ by 2, so a shot's mean height (11 for shot 1) can't be mistaken for either
    // end, which halls use.
    for (int k = 1; k <= 4; ++k) {
        a.shot(k).endy1 = k * 10;
        a.shot(k).endy2 = k * 10 + 2;
    }
    // Hall 0: stations of shots 3 (from) and 9 (beyond the count) -> height 30 + offset.
    // Hall 1: only shot 9 -> not drawn. Hall 2: shot 1 to-end -> 12.
    a.roomrecord = std::string("\x01\x00\x02\x00\x03+\x00\x09-\x00\x00\x00", 12) +
                   std::string("\x01\x00\x01\x00\x09+\x00\x00\x00", 9) +
                   std::string("\x01\x00\x01\x00\x01-\x00\x00\x00", 9);
    SurveyObject& b = store.object(2);
    b.drawobject = false;
    b.SetShotCount(1);
    b.shotstatus = "2";
    PlacementOffsets off;
    // Entry 1 lifts object 1 by 100: shot 1 lies at (10 + 12) / 2 + 100 = 111.
    off.x = off.y = off.z = {0, 100, 0};

    const auto withSwitches = BuildDrawOrder(store, off, true);
    // shot 1: 111, shot 2 hidden (status 1), shot 3 skipped (status 0), shot 4: 141,
    // hall 0: 130, hall 2: 112.
    EXPECT_EQ(withSwitches, (std::vector<DrawOrderRecord>{
                                {1, 1, false}, {1, 2, true}, {1, 0, true}, {1, 4, false}}));
    // Without the switches shot 2 returns at 121, third after 111 and 112, while shot 3 stays out.
    const auto without = BuildDrawOrder(store, off, false);
    EXPECT_EQ(without.size(), 5u);
    EXPECT_EQ(without[2], (DrawOrderRecord{1, 2, false}));
}

} // namespace
} // namespace vl
