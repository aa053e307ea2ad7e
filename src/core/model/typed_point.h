#pragma once
// A point whose coordinates the user typed in the coordinate window: its name and each coordinate
// the user gave it (east, north, height), as the window held them, with what the window then added
// to the object's computed ends to show them (the fixed station's coordinates; less in the relative
// display). A commit derives the shots that meet the point from these coordinates and the stored
// ends of their other stations; the correction's backups keep the point in these terms, so that it
// stays where it was typed whatever they restore around it.

#include <array>
#include <optional>
#include <string>

namespace vl {

struct TypedPoint {
    std::string name;
    std::array<std::optional<double>, 3> value; // east, north, height as typed
    std::array<double, 3> offset{};             // east, north, height added to the computed ends
    bool operator==(const TypedPoint&) const = default;
};

} // namespace vl
