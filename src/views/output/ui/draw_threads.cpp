#include "views/output/ui/draw_threads.h"

#include <sched.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "views/output/ui/qpainter_canvas.h"

namespace vl {

namespace {

// One call of Run: its tasks are taken by number; it lives as long as a thread still holds it.
struct Batch {
    const std::function<void(int, int)>* task = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex m;
    std::condition_variable finished;

    // Runs tasks until none is left; true when this thread ran the last one to finish.
    void Work(int worker) {
        for (;;) {
            const int i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count) return;
            (*task)(i, worker);
            if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
                std::lock_guard<std::mutex> lock(m);
                finished.notify_all();
            }
        }
    }
};

// A repaint hands the threads several batches one after another (the walk, then the tiles), with a
// little work on the calling thread between them. Waking a sleeping thread costs a good part of a
// millisecond on some machines (a virtual one most of all), so a thread done with a batch, and the
// caller waiting for the rest of one, watch for the next for a while before they sleep.
constexpr std::chrono::microseconds kWatch{400};

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Calls `ready` until it holds or kWatch has passed; whether it held.
template <class Ready> bool Watch(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kWatch;
    for (;;) {
        for (int k = 0; k < 64; ++k) {
            if (ready()) return true;
            Relax();
        }
        if (std::chrono::steady_clock::now() >= until) return ready();
    }
}

int ProcessorsAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int n = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
    if (n <= 0) n = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(n, 1, 16);
}

} // namespace

struct DrawThreads::State {
    std::mutex m;
    std::condition_variable wake;
    // Changed under `m` with each batch; read without it by the threads that watch for one.
    std::atomic<std::uint64_t> generation{0};
    std::shared_ptr<Batch> batch;
    int sleepers = 0;   // threads waiting on `wake`, counted under `m`
    std::mutex runLock; // one Run at a time
};

DrawThreads& DrawThreads::Get() {
    // Never destroyed: its threads wait for work until the process ends, and the label layouts they
    // hold must not be torn down after the application's fonts are gone.
    static DrawThreads* pool = new DrawThreads();
    return *pool;
}

DrawThreads::DrawThreads() : workers_(ProcessorsAvailable()), state_(std::make_shared<State>()) {
    texts_.resize(static_cast<std::size_t>(workers_));
    for (auto& t : texts_) t = std::make_unique<TextLayoutCache>();
    for (int w = 1; w < workers_; ++w) {
        std::thread([state = state_, w] {
            std::uint64_t seen = 0;
            for (;;) {
                Watch([&] { return state->generation.load(std::memory_order_acquire) != seen; });
                std::shared_ptr<Batch> batch;
                {
                    std::unique_lock<std::mutex> lock(state->m);
                    if (state->generation.load(std::memory_order_relaxed) == seen) {
                        ++state->sleepers;
                        state->wake.wait(
                            lock, [&] { return state->generation.load(std::memory_order_relaxed) != seen; });
                        --state->sleepers;
                    }
                    seen = state->generation.load(std::memory_order_relaxed);
                    batch = state->batch;
                }
                if (batch) batch->Work(w);
            }
        }).detach();
    }
}

TextLayoutCache& DrawThreads::Texts(int worker) {
    return *texts_[static_cast<std::size_t>(std::clamp(worker, 0, workers_ - 1))];
}

void DrawThreads::Run(int count, const std::function<void(int task, int worker)>& task,
                      const std::function<void()>& lead) {
    if (count <= 0) {
        if (lead) lead();
        return;
    }
    if (workers_ <= 1 || count == 1) {
        if (lead) lead();
        for (int i = 0; i < count; ++i) task(i, 0);
        return;
    }
    std::lock_guard<std::mutex> running(state_->runLock);
    auto batch = std::make_shared<Batch>();
    batch->task = &task;
    batch->count = count;
    bool sleeping = false;
    {
        std::lock_guard<std::mutex> lock(state_->m);
        state_->batch = batch;
        state_->generation.fetch_add(1, std::memory_order_release);
        sleeping = state_->sleepers > 0;
    }
    if (sleeping) state_->wake.notify_all();
    if (lead) lead();
    batch->Work(0);
    if (!Watch([&] { return batch->done.load(std::memory_order_acquire) == count; })) {
        std::unique_lock<std::mutex> lock(batch->m);
        batch->finished.wait(lock, [&] { return batch->done.load(std::memory_order_acquire) == count; });
    }
    // The threads that still hold the batch find no task in it; `task` is not touched again.
    std::lock_guard<std::mutex> lock(state_->m);
    state_->batch.reset();
}

} // namespace vl
