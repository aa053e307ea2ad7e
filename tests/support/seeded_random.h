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

} // namespace vl::testing
