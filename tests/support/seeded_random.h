// The draws of a seeded random test sequence, and a number as the user types it.
#pragma once

#include <ios>
#include <random>
#include <sstream>
#include <string>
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

// A number as the user may type it from a printed list: its whole digits in groups of three apart by a
// blank ("405 192.5"; one blank after the first digit where there are three or fewer: "1 2.5"), a blank
// after its sign now and then, and a decimal comma now and then.
inline std::string WithBlanksInside(const std::string& typed, Random& r) {
    std::size_t start = typed.find_first_of("0123456789");
    if (start == std::string::npos) return typed;
    std::size_t end = start;
    while (end < typed.size() && typed[end] >= '0' && typed[end] <= '9') ++end;
    const std::string digits = typed.substr(start, end - start);
    std::string grouped;
    if (digits.size() <= 3) {
        grouped = digits.size() > 1 ? digits.substr(0, 1) + " " + digits.substr(1) : digits;
    } else {
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
            grouped += digits[i];
        }
    }
    std::string out = typed.substr(0, start);
    if (!out.empty() && r.Chance(0.3)) out += ' ';
    out += grouped;
    std::string rest = typed.substr(end);
    if (!rest.empty() && rest[0] == '.' && r.Chance(0.5)) rest[0] = ',';
    return out + rest;
}

// The same number typed plainly: no blank, "." as the point ("405 192,5" is "405192.5").
inline std::string TypedPlainly(const std::string& typed) {
    std::string out;
    for (char c : typed)
        if (c != ' ') out += c == ',' ? '.' : c;
    return out;
}

} // namespace vl::testing
