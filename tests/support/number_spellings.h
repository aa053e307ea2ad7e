#pragma once
// How documents and spreadsheets print a number: for the tests that write a file both plainly and in
// such a spelling and compare what the program takes from each.

#include <string>
#include <vector>

namespace vl::testing {

struct NumberSpelling {
    const char* name;
    std::string point; // the decimal point
    std::string group; // between the three-digit groups of the whole part ("" none)
    std::string minus; // in front of a negative number
    // Whether the spelling puts a blank (code 32) inside a number: not for formats whose fields it
    // separates.
    bool blankInside() const { return group == " "; }
};

// `plain` ("-1195.5", "405000") as `s` prints it. A "." between the groups stands only in front of a
// decimal point: "1.234" alone is a number below 2.
inline std::string Spelled(const std::string& plain, const NumberSpelling& s) {
    std::string digits = plain;
    std::string sign;
    if (!digits.empty() && digits[0] == '-') {
        sign = s.minus;
        digits.erase(0, 1);
    }
    const std::size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : digits.substr(dot + 1);
    if (!s.group.empty() && (s.group != "." || !fraction.empty()))
        for (std::size_t at = whole.size(); at > 3; at -= 3) whole.insert(at - 3, s.group);
    return sign + whole + (fraction.empty() ? "" : s.point + fraction);
}

// The spellings of Slovenian documents and spreadsheets, each with a decimal comma: blanks or no-break
// spaces or "." between the digit groups, and the minus as a minus sign or as the dashes typeset text
// sets for it.
inline const std::vector<NumberSpelling>& DocumentSpellings() {
    static const std::vector<NumberSpelling> all = {
        {"decimal comma", ",", "", "-"},
        {"blank between digit groups", ",", " ", "-"},
        {"no-break space between digit groups", ",", "\u00A0", "-"},
        {"narrow no-break space between digit groups", ",", "\u202F", "-"},
        {"\".\" between digit groups", ",", ".", "-"},
        {"minus sign", ",", "", "\u2212"},
        {"en dash", ",", "", "\u2013"},
        {"em dash", ",", "", "\u2014"},
        {"hyphen", ",", "", "\u2010"},
    };
    return all;
}

// `file` with "{0}", "{1}"... replaced by numbers[0], numbers[1]... spelled by `s`.
inline std::string FilledWith(std::string file, const std::vector<std::string>& numbers, const NumberSpelling& s) {
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const std::string slot = "{" + std::to_string(k) + "}", value = Spelled(numbers[k], s);
        for (std::size_t at = file.find(slot); at != std::string::npos; at = file.find(slot, at + value.size()))
            file.replace(at, slot.size(), value);
    }
    return file;
}

} // namespace vl::testing
