// The draws of a seeded random test sequence, and a number as the user types it.
#pragma once

#include <algorithm>
#include <ios>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vl::testing {

struct Random {
    std::mt19937 g;
    explicit Random(unsigned seed) : g(seed) {}
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); }
    double Real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(g); }
    bool Chance(double p) { return Real(0, 1) < p; }
    template <class T> const T& Pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(Int(0, static_cast<int>(v.size()) - 1))];
    }
};

// `v` with `decimals` decimals, as the user types it.
inline std::string Fixed(double v, int decimals) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s << v;
    return s.str();
}

// A number as the user may type it from a printed list or paste it from a document: its whole digits
// in groups of three apart by a blank ("405 192.5"; one blank after the first digit where there are
// three or fewer: "1 2.5"), a blank after its sign now and then, and a decimal comma now and then. The
// blank is the space, or as documents set it between digit groups the no-break space (U+00A0) or the
// narrow no-break space (U+202F); with a decimal comma the groups of a number of four digits or more
// are now and then marked by "." as Slovenian documents print it ("405.192,5"). The sign "-" is now
// and then the minus sign (U+2212), the en dash (U+2013) word processors set for it, or another dash
// typeset documents print for it (kPrintedDashes).
inline constexpr std::string_view kPrintedDashes[] = {"\u2010", "\u2011", "\u2012", "\u2014", "\u2015"};
inline std::string WithBlanksInside(const std::string& typed, Random& r) {
    std::size_t start = typed.find_first_of("0123456789");
    if (start == std::string::npos) return typed;
    const double set = r.Real(0, 1);
    std::string blank = set < 0.5 ? " " : set < 0.75 ? "\u00A0" : "\u202F";
    std::size_t end = start;
    while (end < typed.size() && typed[end] >= '0' && typed[end] <= '9') ++end;
    const std::string digits = typed.substr(start, end - start);
    std::string rest = typed.substr(end);
    const bool comma = !rest.empty() && (rest[0] == ',' || (rest[0] == '.' && r.Chance(0.5)));
    if (comma) rest[0] = ',';
    const std::string afterSign = blank;
    if (comma && digits.size() > 3 && r.Chance(0.6)) blank = ".";
    std::string grouped;
    if (digits.size() <= 3) {
        grouped = digits.size() > 1 ? digits.substr(0, 1) + blank + digits.substr(1) : digits;
    } else {
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) grouped += blank;
            grouped += digits[i];
        }
    }
    std::string out = typed.substr(0, start);
    if (out == "-") {
        const double sign = r.Real(0, 1);
        if (sign < 0.3)
            out = "\u2212";
        else if (sign < 0.42)
            out = "\u2013";
        else if (sign < 0.7)
            out = std::string(kPrintedDashes[static_cast<std::size_t>(r.Int(0, 4))]);
    }
    if (!out.empty() && r.Chance(0.3)) out += afterSign;
    out += grouped;
    return out + rest;
}

// Whether `typed` holds a no-break space (U+00A0 or U+202F), a minus as documents print it (U+2212 or
// U+2013), one of the other dashes they print for it (kPrintedDashes), and "." marking digit groups
// before a decimal comma: the spellings WithBlanksInside takes from documents.
inline bool HasNoBreakSpace(const std::string& typed) {
    return typed.find("\u00A0") != std::string::npos || typed.find("\u202F") != std::string::npos;
}
inline bool HasPrintedMinus(const std::string& typed) {
    return typed.find("\u2212") != std::string::npos || typed.find("\u2013") != std::string::npos;
}
inline bool HasPrintedDash(const std::string& typed) {
    return std::any_of(std::begin(kPrintedDashes), std::end(kPrintedDashes),
                       [&](std::string_view d) { return typed.find(d) != std::string::npos; });
}
// Whether the "." at typed[i] marks digit groups: digits and such marks follow it up to a ",".
inline bool IsGroupDot(const std::string& typed, std::size_t i) {
    if (typed[i] != '.') return false;
    std::size_t j = i + 1;
    while (j < typed.size() && ((typed[j] >= '0' && typed[j] <= '9') || typed[j] == '.')) ++j;
    return j < typed.size() && typed[j] == ',';
}
inline bool HasGroupDots(const std::string& typed) {
    for (std::size_t i = 0; i < typed.size(); ++i)
        if (IsGroupDot(typed, i)) return true;
    return false;
}

// A number as the oracles type it: without blanks or group marks, with a decimal point and the sign "-".
inline std::string TypedPlainly(const std::string& typed) {
    static constexpr std::pair<std::string_view, std::string_view> kPlainly[] = {
        {" ", ""},      {"\u00A0", ""},  {"\u202F", ""},  {",", "."},      {"\u2212", "-"},
        {"\u2013", "-"}, {"\u2010", "-"}, {"\u2011", "-"}, {"\u2012", "-"}, {"\u2014", "-"},
        {"\u2015", "-"}};
    std::string out;
    for (std::size_t i = 0; i < typed.size();) {
        if (IsGroupDot(typed, i)) {
            ++i;
            continue;
        }
        const auto* typedAs = std::find_if(std::begin(kPlainly), std::end(kPlainly), [&](const auto& s) {
            return typed.compare(i, s.first.size(), s.first) == 0;
        });
        if (typedAs == std::end(kPlainly)) {
            out += typed[i++];
        } else {
            out += typedAs->second;
            i += typedAs->first.size();
        }
    }
    return out;
}

} // namespace vl::testing
