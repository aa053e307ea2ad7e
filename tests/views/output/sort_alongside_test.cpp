#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "views/output/sort_alongside.h"

namespace vl {
namespace {

// Keys with many equal first fields, broken by a second: an order with no two elements equal, as the
// draw orders have.
using Key = std::pair<int, int>;

std::vector<Key> Keys(std::size_t n, int spread, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Key> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = {static_cast<int>(rng() % spread), static_cast<int>(i)};
    std::shuffle(v.begin(), v.end(), rng);
    return v;
}

// Tasks run last to first, or each on a thread of its own: neither order may show.
void Backwards(std::size_t count, const std::function<void(std::size_t)>& task) {
    for (std::size_t k = count; k-- > 0;) task(k);
}
void OnThreads(std::size_t count, const std::function<void(std::size_t)>& task) {
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < count; ++k) threads.emplace_back(task, k);
    for (auto& t : threads) t.join();
}

TEST(SortAlongside, GivesStdSortsOrder) {
    const auto less = [](const Key& a, const Key& b) { return a < b; };
    for (const std::size_t n : {0u, 1u, 16383u, 16384u, 16385u, 16400u, 100003u})
        for (const int spread : {1, 7, 1000000}) {
            std::vector<Key> expected = Keys(n, spread, static_cast<unsigned>(n + spread));
            std::vector<Key> backwards = expected, threaded = expected;
            std::sort(expected.begin(), expected.end(), less);
            SortAlongside(Backwards, backwards, less);
            SortAlongside(OnThreads, threaded, less);
            EXPECT_EQ(backwards, expected) << n << " keys, " << spread << " values";
            EXPECT_EQ(threaded, expected) << n << " keys, " << spread << " values";
        }
}

// Runs merged whose elements all lie on one side of the other run's, and runs of one value.
TEST(SortAlongside, RunsThatDoNotInterleave) {
    const auto less = [](const Key& a, const Key& b) { return a < b; };
    std::vector<Key> v;
    for (int i = 0; i < 50000; ++i) v.push_back({i < 25000 ? 1 : 0, 50000 - i});
    std::vector<Key> expected = v;
    std::sort(expected.begin(), expected.end(), less);
    SortAlongside(OnThreads, v, less);
    EXPECT_EQ(v, expected);
    std::reverse(v.begin(), v.end());
    SortAlongside(Backwards, v, less);
    EXPECT_EQ(v, expected);
}

} // namespace
} // namespace vl
