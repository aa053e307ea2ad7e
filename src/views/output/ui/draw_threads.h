#pragma once
// The drawing threads: one pool, owned by the drawing code, that paints the tiles of a window's
// picture side by side. The calling thread takes tasks too, and Run returns only when every task of
// its own call has finished, so a repaint never waits on work that an earlier repaint left running.

#include <functional>
#include <memory>
#include <vector>

namespace vl {

class TextLayoutCache;

class DrawThreads {
  public:
    // The one pool; its threads start on first use and stay for the life of the process.
    static DrawThreads& Get();

    // Threads that take tasks, the caller included: the processors this process may run on (at most 16).
    int Workers() const { return workers_; }

    // Runs task(i, worker) for i = 0..count-1, on the caller (worker 0) and the pool's threads
    // (workers 1..Workers()-1), and returns when all have run. Calls from several threads are taken one
    // at a time.
    // `lead`, when given, runs on the caller first, while the pool's threads begin the tasks: tasks
    // may wait for what it does, as long as it waits for none of them.
    void Run(int count, const std::function<void(int task, int worker)>& task,
             const std::function<void()>& lead = {});

    // Label layouts of a pool thread (worker 1 and above): a laid-out text belongs to the thread that
    // laid it out.
    TextLayoutCache& Texts(int worker);

    DrawThreads(const DrawThreads&) = delete;
    DrawThreads& operator=(const DrawThreads&) = delete;

  private:
    DrawThreads();
    struct State;
    int workers_ = 1;
    std::shared_ptr<State> state_;
    std::vector<std::unique_ptr<TextLayoutCache>> texts_;
};

} // namespace vl
