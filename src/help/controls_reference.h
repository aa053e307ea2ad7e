#pragma once
// The table of mouse gestures and keys of the four interactive views, as the controls reference
// window shows it: row 0 the headings, rows 1..12 the tab's table (empty rows after its last one).

#include <array>
#include <string>
#include <string_view>

#include "core/text/letters.h"

namespace vl::help {

inline constexpr int kControlsRows = 13;
using ControlsGrid = std::array<std::array<std::string, 3>, kControlsRows>;

// The four tab captions, in their order.
inline constexpr std::array<std::string_view, 4> kControlsTabs = {"Tloris", "Profil", "Iztegnjeni profil",
                                                                  "Korekcija"};

// The grid for the tab with this caption, its š, č, ž and Š taken from the letter variables; an
// unknown caption gives the headings only.
ControlsGrid ControlsTable(std::string_view tab, const text::Letters& letters);

} // namespace vl::help
