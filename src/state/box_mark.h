#pragma once
// A mark a window sets around one of its own boxes (a message or input box, a colour dialog, a menu).
// Such a box once took the activation from the window, and the mark told the window's activation or
// deactivation handler that the coming round trip was the box's, to be let pass. A box no longer
// leaves its window, so nothing consumes the mark any more: left standing, it would swallow the
// handler at the user's next real move away or back. The mark therefore lasts exactly as long as the
// command that opens the box, and ends with it however the command returns.

#include <string>
#include <string_view>

namespace vl {

class BoxMark {
  public:
    BoxMark(std::string& mark, std::string_view word) : mark_(mark) { mark_.assign(word); }
    ~BoxMark() { mark_.clear(); }
    BoxMark(const BoxMark&) = delete;
    BoxMark& operator=(const BoxMark&) = delete;

  private:
    std::string& mark_;
};

} // namespace vl
