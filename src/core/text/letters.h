#pragma once
// Letters with diacritics and the plain-letters mode.

#include <string>
#include <string_view>

namespace vl::text {

// Maps š č ž Š Č Ž ć Ć đ Đ (UTF-8) to s c z S C Z c C dj Dj; every other character stays.
std::string StripDiacritics(std::string_view utf8);

// The six letter variables every message is built from: "š", "č", "ž", "Š", "Č", "Ž", or
// "s", "c", "z", "S", "C", "Z" in plain-letters mode.
struct Letters {
    std::string lettersh = "š", letterch = "č", letterzh = "ž";
    std::string capitalsh = "Š", capitalch = "Č", capitalzh = "Ž";
    static Letters With(bool diacritics);
    bool plain() const { return lettersh == "s"; }
    bool operator==(const Letters&) const = default;
};

} // namespace vl::text
