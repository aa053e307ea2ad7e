#pragma once
// The whole percentage of a long overlay command (reading or writing an overlay table), passed on
// only when it changes, so that a large file costs about a hundred repaints of the progress bar.

#include <algorithm>
#include <cstdint>
#include <functional>

namespace vl::layers {

// Shows a whole percentage 0..100; an empty one shows nothing.
using PercentProgress = std::function<void(int percent)>;

class PercentSteps {
  public:
    explicit PercentSteps(const PercentProgress& show) : show_(show) {}
    // `done` of `total`: the whole part of done x 100 / total (at most 100), passed on when it differs
    // from the last one passed (0 at the start).
    void At(std::uint64_t done, std::uint64_t total) {
        if (!show_ || total == 0) return;
        const int p = static_cast<int>(std::min<std::uint64_t>(done / total * 100 + done % total * 100 / total, 100));
        if (p == last_) return;
        last_ = p;
        show_(p);
    }

  private:
    const PercentProgress& show_;
    int last_ = 0;
};

} // namespace vl::layers
