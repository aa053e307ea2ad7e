/*
 * Converts points between the two systems by evaluating fixed two-variable polynomials, with
 * helpers for coordinate texts and degree parts. GkToWgs and WgsToGk each evaluate one polynomial
 * per output over the same input pair and handle the zone prefix, while
 * EvaluateCoordinatePolynomial applies the offsets. WgsTextToGk wraps text reading and writing
 * around WgsToGk. A failed conversion travels outwards as nullopt, so no caller gets half a point.
 * Nothing is kept between calls but the coefficient tables.
 */
#include "layers/coordinate_conversion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/text/number.h"
#include "layers/line_text.h"

namespace vl::layers {

namespace {

struct Term {
    double mantissa;
    int power;
};

using Table = std::array<double, 25>;

// Entry n is the coefficient of first^(n mod 5) x second^(n div 5); built as 10^power first, then
// times the mantissa.
Table Build(const std::array<Term, 25>& terms) {
    Table t{};
    for (std::size_t n = 0; n < 25; ++n) t[n] = std::pow(10.0, terms[n].power) * terms[n].mantissa;
    return t;
}

// All four tables are built on the first call, whatever the kind, and last until the program ends,
// so the returned reference stays valid. To read a row: entry 7 has 7 mod 5 = 2 and 7 div 5 = 1,
// so it multiplies first^2 x second.
const Table& Coefficients(Polynomial kind) {
    static const Table y = Build({{{-5.5965794, 1},   {2.2802953, -5},   {-2.3526063, -12}, {1.4034809, -20},
                                   {1.5675788, -26},  {3.7516063, -6},   {-3.0339503, -12}, {4.4947772, -19},
                                   {6.045063, -26},   {-1.1684811, -32}, {-2.2652283, -13}, {1.5601739, -19},
                                   {-7.3961434, -26}, {8.3950423, -34},  {1.5932246, -39},  {7.0957079, -20},
                                   {-3.423749, -26},  {2.2837981, -32},  {-3.4403953, -39}, {1.5091262, -60},
                                   {4.0096637, -27},  {-1.0946849, -32}, {1.8559273, -39},  {-1.7544911, -60},
                                   {-7.5902562, -69}}});
    static const Table x = Build({{{-7.1414949, 0},   {4.4696847, -6},   {-7.4774656, -13}, {1.6345496, -19},
                                   {-2.407989, -26},  {8.0674157, -6},   {-1.4133675, -12}, {9.3159173, -20},
                                   {1.5424361, -27},  {6.2241502, -33},  {9.3152709, -13},  {4.125771, -19},
                                   {-3.0855861, -26}, {-1.4269975, -32}, {1.1002561, -40},  {-4.1327479, -19},
                                   {-7.4501834, -27}, {1.6323036, -32},  {-2.3758835, -40}, {-7.0227135, -61},
                                   {4.4550166, -26},  {-8.8059133, -33}, {1.2816745, -40},  {6.587346, -61},
                                   {-5.7098149, -69}}});
    static const Table lon = Build({{{3.8273398, 6},   {1.1470643, 5},    {-1.074719, 3},    {1.0302137, 2},
                                     {-3.1236924, 0},  {-1.3520202, 3},   {5.0072327, 2},    {-2.1697322, 1},
                                     {-2.296635, 0},   {1.3595258, -1},   {2.4215082, 2},    {-3.2354669, 1},
                                     {2.0091745, 0},   {-4.3638956, -2},  {-1.4785068, -3},  {2.3112249, 0},
                                     {-1.3586386, -1}, {-1.4968297, -2},  {9.7329556, -4},   {-6.2710453, -19},
                                     {-3.650035, -2},  {4.7552965, -3},   {-1.5937518, -4},  {1.4637724, -19},
                                     {-1.0620811, -21}}});
    static const Table lat = Build({{{-3.0062414, 4},  {-8.6545449, 2},   {-7.2009469, 2},   {1.2640861, 2},
                                     {-4.4106124, 0},  {1.1834665, 5},    {-3.073542, 1},    {-3.5442113, 1},
                                     {-2.6871045, 0},  {1.9446973, -1},   {-2.6753632, 2},   {-3.3756822, 0},
                                     {2.8703918, 0},   {-6.6586576, -2},  {-2.1309526, -3},  {6.5788918, 0},
                                     {-4.0489754, -1}, {-2.2332053, -2},  {1.4027982, -3},   {-1.5290174, -18},
                                     {-6.3065613, -2}, {7.5713228, -3},   {-2.2970538, -4},  {4.8072962, -19},
                                     {-5.233298, -22}}});
    switch (kind) {
    case Polynomial::y: return y;
    case Polynomial::x: return x;
    case Polynomial::lon: return lon;
    case Polynomial::lat: return lat;
    }
    return y;
}

constexpr double kZone = 5000000;

// Sets `bad` on a number that is not finite but never clears it, so one flag can gather several
// reads; callers start it as false and test it after the last. The value is returned even then.
double ReadOffset(const std::string& s, bool& bad) {
    const double v = text::NumericValue(s);
    if (!std::isfinite(v)) bad = true;
    return v;
}

} // namespace

GkOffsets ReadGkOffsets(const std::string& offy, const std::string& offx) {
    GkOffsets o;
    o.offy = ReadOffset(offy, o.unreadable);
    o.offx = ReadOffset(offx, o.unreadable);
    return o;
}

std::optional<double> EvaluateCoordinatePolynomial(double first, double second, Polynomial kind,
                                                   const GkOffsets& offsets) {
    if (offsets.unreadable || !std::isfinite(first) || !std::isfinite(second)) return std::nullopt;
    const Table& c = Coefficients(kind);
    double a = first, b = second;
    // Only y and x take Gauss-Krüger inputs, so only they are shifted beforehand; lon and lat are
    // shifted at the end, with the opposite sign.
    if (kind == Polynomial::y || kind == Polynomial::x) {
        a += offsets.offy;
        b += offsets.offx;
    }
    // Terms in the order j (first input) outer, i (second input) inner; every power is built by
    // repeated multiplication, the unused fifth included, and any step out of range is a failure.
    double sum = 0, pa = 1;
    for (int j = 0; j <= 4; ++j) {
        double pb = 1;
        for (int i = 0; i <= 4; ++i) {
            // The index must match the table's layout: j is the power of the first input, i of the
            // second. Regrouping these products can change the last digits.
            sum = pb * (pa * c[static_cast<std::size_t>(j + 5 * i)]) + sum;
            pb = b * pb;
            if (!std::isfinite(sum) || !std::isfinite(pb)) return std::nullopt;
        }
        pa = a * pa;
        // After the last round pa is the fifth power: a first input of 1e62 fails here, since
        // 1e310 does not fit a double, although its fourth power does.
        if (!std::isfinite(pa)) return std::nullopt;
    }
    if (kind == Polynomial::lon) sum -= offsets.offy;
    if (kind == Polynomial::lat) sum -= offsets.offx;
    if (!std::isfinite(sum)) return std::nullopt;
    return sum;
}

std::optional<Wgs84> GkToWgs(double gky, double gkx, bool leadingFive, const GkOffsets& offsets) {
    // The prefix goes on before the offsets, which the evaluation adds: 463190 with an offset of
    // 10 is evaluated at 5463200.
    if (!leadingFive) {
        gky += kZone;
        gkx += kZone;
    }
    const auto lon = EvaluateCoordinatePolynomial(gky, gkx, Polynomial::y, offsets);
    const auto lat = EvaluateCoordinatePolynomial(gky, gkx, Polynomial::x, offsets);
    if (!lon || !lat) return std::nullopt;
    return Wgs84{*lon, *lat};
}

std::optional<GaussKruger> WgsToGk(double lon, double lat, bool leadingFive, const GkOffsets& offsets) {
    const auto gy = EvaluateCoordinatePolynomial(lon, lat, Polynomial::lon, offsets);
    const auto gx = EvaluateCoordinatePolynomial(lon, lat, Polynomial::lat, offsets);
    if (!gy || !gx) return std::nullopt;
    // Floored after the offsets are subtracted and before the prefix comes off: 5463190.7 with an
    // offset of 0.8 becomes 5463189.9, then 5463189, then 463189. Values under the prefix go down
    // too: 4999999.5 ends as -1.
    GaussKruger g{std::floor(*gy), std::floor(*gx)};
    if (!leadingFive) {
        g.y -= kZone;
        g.x -= kZone;
    }
    return g;
}

// No offsets take part, since WgsToGk is left its default here.
std::optional<GkTexts> WgsTextToGk(const std::string& lon, const std::string& lat, bool leadingFive) {
    bool bad = false;
    const double lo = ReadOffset(NormalisedBox(lon), bad), la = ReadOffset(NormalisedBox(lat), bad);
    if (bad) return std::nullopt;
    const auto g = WgsToGk(lo, la, leadingFive);
    if (!g) return std::nullopt;
    return GkTexts{text::PlainNumber(g->y), text::PlainNumber(g->x)};
}

// The bounds themselves count as on the globe: 180 passes, 180.5 does not.
bool WgsTextsOnTheGlobe(const std::string& lon, const std::string& lat) {
    bool bad = false;
    const double lo = ReadOffset(NormalisedBox(lon), bad), la = ReadOffset(NormalisedBox(lat), bad);
    return !bad && std::fabs(lo) <= 180 && std::fabs(la) <= 90;
}

// Floor leaves a remainder between 0 and 1, so minutes and seconds are not negative even for a
// negative angle: 46.5125 gives 46, 30 and about 45, and -15.5 leaves 0.5, thus 30 minutes.
DegreesMinutesSeconds SplitDegrees(double v) {
    DegreesMinutesSeconds s;
    s.degrees = std::floor(v);
    const double m1 = (v - s.degrees) * 60;
    s.minutes = std::floor(m1);
    s.seconds = (m1 - s.minutes) * 60;
    return s;
}

// Adds the parts with their own signs, which undoes SplitDegrees: -16, 30, 0 gives -16 + 0.5 =
// -15.5.
double JoinDegrees(const std::string& d, const std::string& m, const std::string& s) {
    // A part too large to be held makes the angle one (an infinity), which no conversion takes.
    return text::NumericValue(d) + text::NumericValue(m) / 60 +
           text::NumericValue(s) / 3600;
}

// `decimals` can only raise the precision: 3 still rounds to 8 places, 10 rounds to 10. Eight
// places hold a position to about a millimetre.
std::string DegreesText(double v, int decimals) {
    return text::PlainNumber(text::RoundHalfEven(v, std::max(decimals, 8)));
}

} // namespace vl::layers
