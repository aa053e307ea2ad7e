#pragma once
// A long sort on the picture's drawing threads: stretches sorted side by side, then merged pairwise,
// each merge cut into pieces that run side by side too. For an order in which no two elements are
// equal (the draw orders break every tie) the result is exactly std::sort's.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vl {

// How many elements of the first run, `a` of length m, lie among the first i of the merge of a and
// b (n long), when equal elements are taken from `a` first, as std::merge takes them.
template <class T, class Less>
std::size_t MergeSplit(const T* a, std::size_t m, const T* b, std::size_t n, std::size_t i, Less& less) {
    std::size_t lo = i > n ? i - n : 0, hi = std::min(i, m);
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        // a[mid - 1] comes before b[i - mid] unless b's is the smaller.
        if (i - mid >= n || !less(b[i - mid], a[mid - 1]))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// `run(count, task)` runs task(k) for k = 0..count-1, perhaps at once (Canvas::Alongside).
template <class T, class Less, class Run> void SortAlongside(Run run, std::vector<T>& v, Less less) {
    constexpr std::size_t kShortest = 16384, kRuns = 16;
    const std::size_t n = v.size();
    if (n < kShortest) {
        std::sort(v.begin(), v.end(), less);
        return;
    }
    auto edge = [n](std::size_t k) { return n * k / kRuns; };
    run(kRuns, [&](std::size_t k) { std::sort(v.begin() + edge(k), v.begin() + edge(k + 1), less); });
    std::vector<T> out(n);
    std::vector<T>* from = &v;
    std::vector<T>* to = &out;
    for (std::size_t width = 1; width < kRuns; width *= 2) {
        // Pairs of runs of `width` stretches each, every merge cut into as many pieces as keeps the
        // threads busy.
        const std::size_t pairs = (kRuns + 2 * width - 1) / (2 * width);
        const std::size_t pieces = std::max<std::size_t>(1, kRuns / pairs);
        run(pairs * pieces, [&](std::size_t task) {
            const std::size_t pair = task / pieces, piece = task % pieces;
            const std::size_t begin = edge(std::min(kRuns, 2 * width * pair));
            const std::size_t middle = edge(std::min(kRuns, 2 * width * pair + width));
            const std::size_t end = edge(std::min(kRuns, 2 * width * (pair + 1)));
            const T* a = from->data() + begin;
            const T* b = from->data() + middle;
            const std::size_t m = middle - begin, len = end - middle, total = m + len;
            const std::size_t i0 = total * piece / pieces, i1 = total * (piece + 1) / pieces;
            const std::size_t a0 = MergeSplit(a, m, b, len, i0, less),
                              a1 = MergeSplit(a, m, b, len, i1, less);
            std::merge(a + a0, a + a1, b + (i0 - a0), b + (i1 - a1),
                       to->begin() + static_cast<std::ptrdiff_t>(begin + i0), less);
        });
        std::swap(from, to);
    }
    if (from != &v) v.swap(*from);
}

} // namespace vl
