#pragma once
// Small text helpers shared by the readers, the commits and the windows.

#include <string>
#include <string_view>
#include <vector>

namespace vl::text {

// The text without leading and trailing blanks (the space character only, as boxes and fields are
// trimmed; tabs and line breaks stay).
std::string_view TrimBlanks(std::string_view s);

// The parts of `s` between the separators (which must not be empty). An empty text gives one empty
// part; a separator at either end gives an empty part there.
std::vector<std::string> SplitText(std::string_view s, std::string_view separator);

} // namespace vl::text
