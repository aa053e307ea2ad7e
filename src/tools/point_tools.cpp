/*
 * Turns a survey's computed shot ends into stations the user can pick, and points into distances,
 * bearings and plane equations. BuildStationList gives each item a signed shot end, and
 * StationPoint reads that sign to choose between the two ends of the shot.
 * ComputeDistanceAndBearing takes such points, while ComputePlaneThroughThreePoints starts from
 * box texts, so typed coordinates work as well as picked ones. The functions keep no state between
 * calls.
 */
#include "tools/point_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/model/survey.h"
#include "core/text/number.h"
#include "core/text/strings.h"

namespace vl {

namespace {

// The tools turn radians into degrees with this value in place of pi; the results they show (a
// bearing of 45 degrees reads 44.99996 at 5 decimals) depend on it.
constexpr double kToolPi = 3.14159;

const char* const kVariantMark = "  /vizura ";

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Alphabetical order of the station lists: letter case ignored, the exact text breaking ties.
bool ListOrder(const StationItem& a, const StationItem& b) {
    // Letters A to Z are folded; other bytes compare by unsigned value, so those above 127 sort
    // after ASCII. Where one name begins another, the shorter comes first.
    const std::size_t n = std::min(a.text.size(), b.text.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = Lower(a.text[i]), y = Lower(b.text[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.text.size() != b.text.size()) return a.text.size() < b.text.size();
    return a.text < b.text;
}

// gcd as the plane equation reduces with it: the sign follows the arithmetic of the remainder.
std::int64_t Gcd(std::int64_t a, std::int64_t b) {
    // A zero argument yields the other one, so the result is 0 only when both are 0. The result
    // can be negative: Gcd(4, -6) runs through the remainders 4, -2, 0 and returns -2.
    if (a == b || a == 0) return b;
    if (b == 0) return a;
    std::int64_t m = a % b;
    while (m != 0) {
        a = b;
        b = m;
        m = a % b;
    }
    return b;
}

} // namespace

std::vector<ObjectItem> PointToolObjects(const SurveyStore& store) {
    std::vector<ObjectItem> items;
    for (int i = 1; i <= store.objectcount(); ++i)
        if (store.object(i).drawobject) items.push_back({store.object(i).objectname, i});
    return items;
}

std::vector<StationItem> BuildStationList(const SurveyObject& o) {
    std::vector<StationItem> items;
    const int c = static_cast<int>(o.stationuse.size());
    const int n = o.shotcount();
    if (c == 0) return items;
    std::vector<char> listed(static_cast<std::size_t>(c) + 1, 0);
    // Adds the further positions of the station just listed from end `end` of shot s. The
    // station's item is passed as an index because push_back may move the items. If the from-end
    // of shot 3 has a misclosure against the to-end of shot 7, the own item gains "  /vizura 3"
    // and a new item marked "  /vizura 7" gets end -7.
    auto variants = [&](int s, char end, std::size_t own) {
        bool relabelled = false;
        for (const TieEntry& e : TieList(o, s)) {
            // Only misclosures at this end count; entries naming no shot of the object are skipped.
            if (e.thisEnd != end || e.status2 != '-' || e.other < 1 || e.other > n) continue;
            if (!relabelled) {
                items[own].text += kVariantMark + text::IntText(s);
                relabelled = true;
            }
            const Shot& m = o.shot(e.other);
            const bool from = e.otherEnd == '1';
            items.push_back({(from ? m.shotfrom : m.shotto) + kVariantMark + text::IntText(e.other),
                             from ? e.other : -e.other});
        }
    };
    // Shots go in ascending order, from-end before to-end, so a station's main item stands for the
    // first end that meets it. A shot with status '0', or with no status entry, contributes
    // nothing.
    for (int s = 1; s <= n; ++s) {
        if (static_cast<std::size_t>(s) > o.shotstatus.size() || o.shotstatus[static_cast<std::size_t>(s - 1)] == '0')
            continue;
        const Shot& shot = o.shot(s);
        for (char end : {'1', '2'}) {
            const int i = end == '1' ? shot.fromindex : shot.toindex;
            if (i < 1 || i > c || listed[static_cast<std::size_t>(i)]) continue;
            listed[static_cast<std::size_t>(i)] = 1;
            items.push_back({end == '1' ? shot.shotfrom : shot.shotto, end == '1' ? s : -s});
            variants(s, end, items.size() - 1);
        }
    }
    std::stable_sort(items.begin(), items.end(), ListOrder);
    return items;
}

// The end must not be 0, since its absolute value is the shot number. The shot's z coordinate is
// north and its y coordinate is height, hence the crossed order here.
ToolPoint StationPoint(const SurveyObject& o, int end, double offsetEast, double offsetUp, double offsetNorth) {
    const Shot& s = o.shot(end > 0 ? end : -end);
    if (end > 0) return {s.endx1 + offsetEast, s.endz1 + offsetNorth, s.endy1 + offsetUp};
    return {s.endx2 + offsetEast, s.endz2 + offsetNorth, s.endy2 + offsetUp};
}

DistanceResult ComputeDistanceAndBearing(const ToolPoint& a, const ToolPoint& b) {
    const double dE = b.east - a.east, dH = b.height - a.height, dN = b.north - a.north;
    DistanceResult r;
    r.distance = std::pow(dE * dE + dH * dH + dN * dN, 0.5);
    r.horizontal = std::pow(dE * dE + dN * dN, 0.5);
    r.height = std::fabs(dH);
    // A line due north or south would make s zero and divide by it, so it takes the other branch,
    // as do two points with the same horizontal position, whose bearing is 0.
    if (r.horizontal > 0 && r.horizontal != std::fabs(dN)) {
        const double c = dN / r.horizontal;
        const double s = std::sqrt(1 - c * c);
        // The arctangent gives the angle above the east-west axis, which is then turned to run
        // clockwise from north. With dE = 1 and dN = 1 it is 45.00004, then 134.99996, then
        // 44.99996; with dE = -1 it goes to -44.99996 and wraps to 315.00004.
        double bearing = std::atan(c / s) * 180 / kToolPi;
        if (dE > 0) bearing = 180 - bearing;
        bearing -= 90;
        if (bearing < 0) bearing += 360;
        r.bearing = bearing;
    } else {
        r.bearing = r.horizontal > 0 && dN < 0 ? 180 : 0;
    }
    return r;
}

std::string ToolNumber(double v, int decimals) {
    const double rounded = text::RoundHalfEven(v, decimals);
    return text::PlainNumber(rounded == 0 ? 0.0 : rounded); // no "-0"
}

PlaneTexts ComputePlaneThroughThreePoints(const std::string (&boxes)[3][3], int decimals,
                                          const std::string& lettersh) {
    PlaneTexts t;
    double x[3], y[3], z[3];
    for (int k = 0; k < 3; ++k) {
        for (int a = 0; a < 3; ++a)
            if (text::TrimBlanks(boxes[k][a]).empty()) return t;
        x[k] = text::NumericValue(boxes[k][0]);
        y[k] = text::NumericValue(boxes[k][1]);
        z[k] = text::NumericValue(boxes[k][2]);
        // A coordinate too large to be held places no point: no plane, as with an empty box.
        if (!std::isfinite(x[k]) || !std::isfinite(y[k]) || !std::isfinite(z[k])) return t;
    }
    // The normal (A, B, C) is the cross product of the edges from point 1 to points 2 and 3, and K
    // makes the plane pass through point 1.
    const double a1 = x[1] - x[0], b1 = y[1] - y[0], c1 = z[1] - z[0];
    const double a2 = x[2] - x[0], b2 = y[2] - y[0], c2 = z[2] - z[0];
    double A = b1 * c2 - c1 * b2, B = c1 * a2 - a1 * c2, C = a1 * b2 - b1 * a2;
    double K = -(A * x[0] + B * y[0] + C * z[0]);

    // Dip direction and dip angle from the upward normal, whose horizontal part points down the slope.
    const double sign = C >= 0 ? 1 : -1;
    // Here d starts as an angle counted from east and ends as one clockwise from north. For p =
    // -1, q = 1 it runs through about 405, -315 and 675 to 315, north-west. For p = 0 the
    // arctangent has no quotient, so 90 or 270 is set directly, giving north or south.
    const double p = sign * A, q = sign * B, r = sign * C;
    double d = p != 0 ? std::atan(q / p) * 180 / kToolPi : (q >= 0 ? 90 : 270);
    if (p < 0) d = 360 - d;
    d = 90 - d;
    if (p < 0) d = 360 - d;
    if (d > 360) d -= 360;
    if (d < 0) d += 360;
    t.dipDirection = ToolNumber(d, decimals);
    // With h = 0 there is no slope to point down, and with r = 0 the normal has no upward side, so
    // words replace the angle. Points on one line meet both conditions, and their texts are
    // cleared at the end.
    const double h = std::pow(p * p + q * q, 0.5);
    if (h == 0) {
        t.dipAngle = "#ravna povr" + lettersh + "ina#";
        t.dipDirection = "###";
    }
    if (r == 0) {
        t.dipAngle = "#vertikala#";
        t.dipDirection = "###";
    }
    if (t.dipAngle.empty()) t.dipAngle = ToolNumber(90 - std::atan(r / h) * 180 / kToolPi, decimals);

    // Whole coefficients are reduced by their common divisor, in 64-bit integers while every value is
    // exact in a double (Gauss-Krueger coordinates give constants far beyond 32 bits).
    constexpr double kExact = 9007199254740992.0; // 2^53
    const double coefficients[] = {A, B, C, K};
    const bool whole = std::all_of(std::begin(coefficients), std::end(coefficients), [&](double v) {
        return std::isfinite(v) && v == std::floor(v) && std::fabs(v) <= kExact;
    });
    if (whole) {
        const auto ia = static_cast<std::int64_t>(A), ib = static_cast<std::int64_t>(B),
                   ic = static_cast<std::int64_t>(C), ik = static_cast<std::int64_t>(K);
        // A common divisor of 0 means all four values are 0. Points (0,0,0), (2,0,2) and (0,2,0)
        // give A = -4, B = 0, C = 4, K = 0; dividing by 4 and turning the signs so that A is
        // positive leaves " x   +   -z   =   0".
        const std::int64_t g = Gcd(Gcd(ia, ib), Gcd(ic, ik));
        if (g != 0) {
            A = static_cast<double>(ia / g);
            B = static_cast<double>(ib / g);
            C = static_cast<double>(ic / g);
            K = static_cast<double>(ik / g);
        }
    }
    // A plane through the origin square to an axis is scaled to a coefficient of 1, which also
    // covers fractions the integer reduction passes over.
    if (K == 0 && (A != 0) + (B != 0) + (C != 0) == 1) {
        if (A != 0) A = 1;
        if (B != 0) B = 1;
        if (C != 0) C = 1;
    }
    if (A < 0) A = -A, B = -B, C = -C, K = -K;

    const auto n = [&](double v) { return ToolNumber(v, decimals); };
    std::string e;
    if (A != 0 && A != 1 && A != -1) e = n(A) + " x   ";
    if (A == 1) e = " x   ";
    // Appends one term; a negative coefficient keeps its sign after the plus, as in "+   -3 y".
    auto term = [&](double v, const char* letter) {
        const std::string l(letter);
        if (v != 0 && v != 1 && v != -1) e = e.empty() ? n(v) + " " + l + "   " : e + "+   " + n(v) + " " + l + "   ";
        if (v == 1) e = e.empty() ? " " + l + "   " : e + "+   " + l + "   ";
        if (v == -1) e = e.empty() ? " -" + l + "   " : e + "+   -" + l + "   ";
    };
    term(B, "y");
    term(C, "z");
    if (K != 0) e += "+   " + n(K) + "   ";
    if (!e.empty()) {
        e += "=   0";
    } else {
        e = "#ni ravnina#";
        t.dipAngle.clear();
        t.dipDirection.clear();
    }
    t.equation = e;
    return t;
}

} // namespace vl
