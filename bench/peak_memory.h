#pragma once
// Peak heap memory of a piece of work, for the benchmarks' memory counters. Include this header in
// exactly one source file of a benchmark program: it replaces the global operator new and delete
// with ones that count the usable size of every block.

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {

inline std::size_t heapNow = 0;
inline std::size_t heapPeak = 0;

inline void* CountedAlloc(std::size_t n, std::size_t align) {
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align)
                                                : std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    heapNow += malloc_usable_size(p);
    if (heapNow > heapPeak) heapPeak = heapNow;
    return p;
}

inline void CountedFree(void* p) noexcept {
    if (!p) return;
    heapNow -= malloc_usable_size(p);
    std::free(p);
}

// The peak of the heap above its level at construction.
class PeakHeap {
  public:
    PeakHeap() : base_(heapNow) { heapPeak = heapNow; }
    double MB() const { return static_cast<double>(heapPeak - base_) / (1024.0 * 1024.0); }

  private:
    std::size_t base_;
};

} // namespace bench

void* operator new(std::size_t n) { return bench::CountedAlloc(n, 0); }
void* operator new[](std::size_t n) { return bench::CountedAlloc(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return bench::CountedAlloc(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return bench::CountedAlloc(n, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { bench::CountedFree(p); }
void operator delete[](void* p) noexcept { bench::CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { bench::CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { bench::CountedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { bench::CountedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { bench::CountedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { bench::CountedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { bench::CountedFree(p); }
