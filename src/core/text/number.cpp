#include "core/text/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "core/text/codepage.h"
#include "core/text/strings.h"

namespace vl::text {

namespace {

// Length of the blank at s[i], 0 for none: the space, a tab, a line feed, or any other space
// character (a no-break space between digit groups looks like the blank and is taken as one), a space
// of no width among them.
std::size_t BlankAt(std::string_view s, std::size_t i) {
    const char c = s[i];
    if (c == ' ' || c == '\t' || c == '\n') return 1;
    if (static_cast<unsigned char>(c) < 0xC2) return 0;
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(s, i, cp);
    return len != 0 && (IsSpaceCharacter(cp) || IsZeroWidthSpace(cp)) ? len : 0;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the sign at s[i], 0 for none; `negative` tells which. A minus sign as documents print it
// (U+2212...) and every dash that documents set in front of a number (U+2010 to U+2015: the hyphens,
// the en and em dash...) are the minus.
std::size_t SignAt(std::string_view s, std::size_t i, bool& negative) {
    const char c = s[i];
    if (c == '+' || c == '-') {
        negative = c == '-';
        return 1;
    }
    if (static_cast<unsigned char>(c) < 0xC2) return 0;
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(s, i, cp);
    if (len == 0 || !(IsMinusSign(cp) || IsDashBeforeNumber(cp))) return 0;
    negative = true;
    return len;
}

// The parts of a number found at the start of a text.
struct Scan {
    bool negative = false;
    std::string intDigits;
    std::string fracDigits;
    bool hasExponent = false;
    bool expNegative = false;
    std::string expDigits;
    std::size_t end = 0; // index just after the last character that belongs to the number
    std::size_t pointAt = std::string_view::npos; // index of the decimal point, npos for none
    bool found() const { return !intDigits.empty() || !fracDigits.empty(); }
};

// Whether the number whose digits begin at s[digits] is printed with digit groups, as Slovenian
// documents print one ("463.190,5", "1.234.567,25"), the "." at s[dot] being its first mark: one to
// three digits (the first not 0) stand before it, exactly three between marks, then the decimal comma
// with at least one digit after it, and no "." or "," after those. Any other text keeps its first "."
// as the point ("1.234", "1.5,2", "1.2345,6", "1234.567,5", "1.50,5", "1.234,5.6"), so that a text is
// never read as one number made of two ("405000.500," and "10.500,45.000" are lists of numbers).
bool GroupedNumberAt(std::string_view s, std::size_t digits, std::size_t dot, bool skipBlanks) {
    const std::size_t lead = dot - digits;
    if (lead < 1 || lead > 3 || s[digits] == '0') return false;
    for (std::size_t k = digits; k < dot; ++k)
        if (!IsDigit(s[k])) return false;
    std::size_t i = dot;
    while (i < s.size() && s[i] == '.') {
        if (i + 3 >= s.size() || !IsDigit(s[i + 1]) || !IsDigit(s[i + 2]) || !IsDigit(s[i + 3])) return false;
        i += 4;
    }
    if (i + 1 >= s.size() || s[i] != ',' || !IsDigit(s[i + 1])) return false;
    for (i += 1; i < s.size();) {
        if (IsDigit(s[i])) {
            ++i;
        } else if (const std::size_t b = skipBlanks ? BlankAt(s, i) : 0) {
            i += b;
        } else {
            break;
        }
    }
    return i == s.size() || (s[i] != '.' && s[i] != ',');
}

// Reads the longest number at the start of `s` under the options. Blanks are as BlankAt tells; when
// inner blanks are skipped they may stand anywhere, otherwise only in front. With "," as the point, the
// "." marks of a number printed with digit groups (GroupedNumberAt) are no point but skipped.
Scan ScanNumber(std::string_view s, const NumberReadOptions& o) {
    Scan r;
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto skipAll = [&](std::size_t& k) {
        while (k < n) {
            const std::size_t b = BlankAt(s, k);
            if (b == 0) break;
            k += b;
        }
    };
    auto skip = [&](std::size_t& k) {
        if (o.skipInnerBlanks) skipAll(k);
    };
    skipAll(i);
    if (i < n) i += SignAt(s, i, r.negative);
    skip(i);
    bool point = false;
    // Where the digits begin, and whether the number is printed with digit groups (told at its first
    // "."): -1 not yet told, 0 no, 1 yes.
    std::size_t digitsAt = std::string_view::npos;
    int grouped = -1;
    while (i < n) {
        const char c = s[i];
        if (IsDigit(c)) {
            if (digitsAt == std::string_view::npos) digitsAt = i;
            (point ? r.fracDigits : r.intDigits).push_back(c);
            ++i;
            r.end = i;
        } else if (!point && c == '.' && o.commaIsPoint && !r.intDigits.empty() &&
                   (grouped < 0 ? (grouped = GroupedNumberAt(s, digitsAt, i, o.skipInnerBlanks) ? 1 : 0) : grouped) == 1) {
            ++i;
        } else if (!point && (c == '.' || (c == ',' && o.commaIsPoint))) {
            point = true;
            r.pointAt = i;
            ++i;
            r.end = i;
        } else if (const std::size_t b = o.skipInnerBlanks ? BlankAt(s, i) : 0) {
            i += b;
        } else {
            break;
        }
    }
    if (!r.found()) {
        r.end = 0;
        r.negative = false;
        return r;
    }
    // An exponent counts only when at least one digit follows its letter (and optional sign).
    if (o.allowExponent && i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t k = i + 1;
        skip(k);
        bool expNeg = false;
        if (k < n) {
            if (const std::size_t sign = SignAt(s, k, expNeg)) {
                k += sign;
                skip(k);
            }
        }
        std::string digits;
        std::size_t last = 0;
        while (k < n) {
            if (IsDigit(s[k])) {
                digits.push_back(s[k]);
                ++k;
                last = k;
            } else if (const std::size_t b = o.skipInnerBlanks ? BlankAt(s, k) : 0) {
                k += b;
            } else {
                break;
            }
        }
        if (!digits.empty()) {
            r.hasExponent = true;
            r.expNegative = expNeg;
            r.expDigits = std::move(digits);
            r.end = last;
        }
    }
    return r;
}

// Decimal exponent of the leading digit of the scanned number (its order of magnitude), without
// building the value; used to tell an overflow from an underflow.
long long Magnitude(const Scan& r, long long exponent) {
    const std::size_t nz = r.intDigits.find_first_not_of('0');
    if (nz != std::string::npos) return static_cast<long long>(r.intDigits.size() - nz) - 1 + exponent;
    const std::size_t fz = r.fracDigits.find_first_not_of('0');
    if (fz == std::string::npos) return 0; // the mantissa is zero
    return -static_cast<long long>(fz) - 1 + exponent;
}

// The value of the scanned number: 0 when there is none, an infinity of its sign when it is too
// large to be held, 0 when it is too small to be held.
double ValueOf(const Scan& r) {
    if (!r.found()) return 0;
    // Leading zeros of the exponent are dropped so that a long run of them cannot overflow anything.
    std::string exp = r.expDigits;
    const std::size_t nz = exp.find_first_not_of('0');
    exp = nz == std::string::npos ? std::string() : exp.substr(nz);
    // An exponent beyond any double: a mantissa of zero stays 0, any other overflows or underflows,
    // so the exact exponent no longer matters.
    if (exp.size() > 6) exp = "999999";
    long long e = 0;
    std::from_chars(exp.data(), exp.data() + exp.size(), e);
    if (r.expNegative) e = -e;
    std::string text = r.intDigits.empty() ? "0" : r.intDigits;
    if (!r.fracDigits.empty()) text += "." + r.fracDigits;
    if (!exp.empty()) text += (r.expNegative ? "e-" : "e") + exp;
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (res.ec != std::errc() || !std::isfinite(v)) {
        if (Magnitude(r, e) <= 0) return 0; // too small to be held
        return r.negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (v == 0) return 0; // never -0
    return r.negative ? -v : v;
}

// Decimal digits of |v| at 15 significant digits: `digits` holds 15 digits d1..d15 and v = 0.d1d2.. x
// 10^(exponent + 1). Requires a finite non-zero v.
void Digits15(double v, std::string& digits, int& exponent) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    std::string_view t(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = t.find('e');
    digits.clear();
    for (std::size_t i = 0; i < e; ++i)
        if (IsDigit(t[i])) digits.push_back(t[i]);
    exponent = 0;
    std::string_view ex = t.substr(e + 1);
    bool neg = false;
    if (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) {
        neg = ex[0] == '-';
        ex.remove_prefix(1);
    }
    std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
    if (neg) exponent = -exponent;
}

// Rounds the 15 significant digits `d` (leading digit's exponent `e`) half to even at `decimals`
// places. False when no digit falls behind that place; otherwise `head` holds the kept digits as a
// whole number (the value is head x 10^-decimals; 0 when everything rounds away).
bool RoundDigits(const std::string& d, int e, int decimals, std::int64_t& head) {
    const long long kept = static_cast<long long>(e) + 1 + decimals; // digits before the rounding place
    if (kept >= static_cast<long long>(d.size())) return false;
    head = 0;
    if (kept < 0) return true;
    const std::size_t k = static_cast<std::size_t>(kept);
    for (std::size_t i = 0; i < k; ++i) head = head * 10 + (d[i] - '0');
    const std::string_view rest = std::string_view(d).substr(k);
    int cmp = 0; // rest compared with one half: -1 below, 0 equal, 1 above
    if (rest[0] > '5') {
        cmp = 1;
    } else if (rest[0] < '5') {
        cmp = -1;
    } else {
        cmp = rest.find_first_not_of('0', 1) == std::string_view::npos ? 0 : 1;
    }
    if (cmp > 0 || (cmp == 0 && head % 2 != 0)) ++head;
    return true;
}

} // namespace

// Most texts the computation reads are short plain numbers ("12.5", "-3", ".75"): those are read
// directly, everything else goes through the full scan. Both give the same value.
static bool FastPlainNumber(std::string_view s, double& v) {
    if (s.empty() || s.size() > 24) return false;
    std::size_t i = s[0] == '-' ? 1 : 0;
    bool point = false;
    int digits = 0, fraction = 0;
    std::uint64_t mantissa = 0;
    for (std::size_t k = i; k < s.size(); ++k) {
        const char c = s[k];
        if (IsDigit(c)) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            ++digits;
            if (point) ++fraction;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    if (digits <= 15) {
        // Both the mantissa and the power of ten are exact doubles, so one division gives the
        // correctly rounded value, the same as from_chars.
        static constexpr double kPow10[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        v = static_cast<double>(mantissa) / kPow10[fraction];
        if (v == 0) v = 0; // never -0
        else if (i == 1) v = -v;
        return true;
    }
    const auto res = std::from_chars(s.data() + i, s.data() + s.size(), v, std::chars_format::fixed);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
    if (v == 0) v = 0; // never -0
    else if (i == 1) v = -v;
    return true;
}

double NumericValue(std::string_view s, NumberReadOptions options) {
    double v = 0;
    if (FastPlainNumber(s, v)) return v;
    return ValueOf(ScanNumber(s, options));
}

bool IsPlainNumber(std::string_view s) {
    std::size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    bool point = false, digit = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i]))
            digit = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

bool IsNumber(std::string_view s, NumberReadOptions options) {
    if (IsPlainNumber(s)) return true;
    const Scan r = ScanNumber(s, options);
    if (!r.found()) return false;
    for (std::size_t i = r.end; i < s.size();) {
        const std::size_t b = BlankAt(s, i);
        if (b == 0) return false;
        i += b;
    }
    return true;
}

bool BeginsWithNumber(std::string_view s, NumberReadOptions options) {
    return ScanNumber(s, options).found();
}

std::size_t LeadingNumberLength(std::string_view s, NumberReadOptions options) {
    const Scan r = ScanNumber(s, options);
    return r.found() ? r.end : 0;
}

std::string WithoutBlanksInNumber(std::string_view s, bool commaIsPoint) {
    NumberReadOptions o;
    o.commaIsPoint = commaIsPoint;
    o.skipInnerBlanks = true;
    const Scan r = ScanNumber(s, o);
    if (!r.found()) return std::string(s);
    // The blanks in front stay as they are.
    std::size_t i = 0;
    while (i < r.end) {
        const std::size_t b = BlankAt(s, i);
        if (b == 0) break;
        i += b;
    }
    std::string out(s.substr(0, i));
    out.reserve(s.size());
    // The number's signs are written "-" (or "+"), whichever form they were typed in, and the blanks
    // inside it go, as do the "." marks between its digit groups (every "." but its point).
    while (i < r.end) {
        bool negative = false;
        if (const std::size_t sign = SignAt(s, i, negative)) {
            out.push_back(negative ? '-' : '+');
            i += sign;
        } else if (const std::size_t b = BlankAt(s, i)) {
            i += b;
        } else if (s[i] == '.' && i != r.pointAt) {
            ++i;
        } else {
            out.push_back(s[i++]);
        }
    }
    out.append(s.substr(r.end));
    return out;
}

namespace {

// The places of the leading digit that the plain form writes out; beyond them it takes an exponent.
constexpr int kPlainLowestPlace = -4, kPlainHighestPlace = 14;

// The plain form of the significant digits `d` (no sign) with the leading digit's decimal exponent `e`.
std::string FormatPlain(bool negative, std::string d, int e) {
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    std::string out = negative ? "-" : "";
    if (e < kPlainLowestPlace || e > kPlainHighestPlace) {
        // Exponent form: mantissa with one digit before the point, exponent with sign and at least
        // two digits ("1E-05", "1.5E+20", "1E+100").
        out += d[0];
        if (d.size() > 1) out += "." + d.substr(1);
        out += e < 0 ? "E-" : "E+";
        const int a = std::abs(e);
        if (a < 10) out += '0';
        out += IntText(a);
        return out;
    }
    if (e < 0) {
        out += ".";
        out.append(static_cast<std::size_t>(-e - 1), '0');
        out += d;
        return out;
    }
    const std::size_t intLen = static_cast<std::size_t>(e) + 1;
    if (d.size() <= intLen) {
        out += d;
        out.append(intLen - d.size(), '0');
    } else {
        out += d.substr(0, intLen) + "." + d.substr(intLen);
    }
    return out;
}

} // namespace

// A value that is not finite, as the reader takes it back: too large to be held, of its sign (not a
// number, which the reader never gives, counts as too large as well).
static std::string NotFiniteText(double v) {
    std::string t(kTooLargeText);
    return v < 0 ? "-" + t : t;
}

std::string PlainNumber(double v) {
    if (!std::isfinite(v)) return NotFiniteText(v);
    if (v == 0) return "0";
    std::string d;
    int e = 0;
    Digits15(v, d, e);
    return FormatPlain(v < 0, std::move(d), e);
}

bool PlainNumberHolds(std::string_view text, double v) {
    if (!std::isfinite(v) || v == 0) return false;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative != (v < 0)) return false;
    // The significant digits D (at most fifteen) and the place e of the first: the text shows
    // D x 10^(e - count + 1).
    std::uint64_t d = 0;
    int count = 0, before = 0, zeros = 0;
    bool point = false;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (point) return false;
            point = true;
        } else if (!IsDigit(c)) {
            return false;
        } else if (count == 0 && c == '0') {
            zeros += point ? 1 : 0;
        } else {
            if (++count > 15) return false;
            d = d * 10 + static_cast<std::uint64_t>(c - '0');
            before += point ? 0 : 1;
        }
    }
    if (count == 0) return false;
    const int e = before > 0 ? before - 1 : -zeros - 1;
    if (e < kPlainLowestPlace || e > kPlainHighestPlace) return false;
    for (int k = count; k < 15; ++k) d *= 10;
    // The values that round to D are those within half a unit of its last place (10^(e-14), from
    // 10^-18 to 10^0 here); below 10^14 the values just under D x 10^(e-14) round to fifteen digits of
    // a lower place, so the interval starts at D there. Both bounds are exact numbers divided by an
    // exact power of ten (within half a step of the number they stand for): v must lie a step inside.
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                       1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    const double scale = kTens[kPlainHighestPlace - e];
    const double digits = static_cast<double>(d);
    const double lo = (d == 100000000000000ULL ? digits : digits - 0.5) / scale;
    const double hi = (digits + 0.5) / scale;
    const double a = std::fabs(v);
    return a > std::nextafter(lo, hi) && a < std::nextafter(hi, lo);
}

bool AppendPdfNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += '0';
        return false;
    }
    // Below a ten-thousand-millionth of a point nothing can be seen on paper: written as 0.
    if (std::fabs(v) < 1e-10) {
        out += '0';
        return true;
    }
    // The 15 significant digits, laid out in plain decimals without a text in between (the view
    // exports write tens of millions of these).
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    const char* e = buf;
    while (e < res.ptr && *e != 'e') ++e;
    char digits[16];
    int n = 0;
    for (const char* c = buf; c < e; ++c)
        if (IsDigit(*c)) digits[n++] = *c;
    while (n > 1 && digits[n - 1] == '0') --n;
    int exponent = 0;
    const char* x = e + 1;
    const bool negExp = x < res.ptr && *x == '-';
    if (x < res.ptr && (*x == '-' || *x == '+')) ++x;
    std::from_chars(x, res.ptr, exponent);
    if (negExp) exponent = -exponent;
    if (v < 0) out += '-';
    if (exponent < 0) {
        out += '.';
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits, static_cast<std::size_t>(n));
        return true;
    }
    const int intLen = exponent + 1;
    if (n <= intLen) {
        out.append(digits, static_cast<std::size_t>(n));
        out.append(static_cast<std::size_t>(intLen - n), '0');
    } else {
        out.append(digits, static_cast<std::size_t>(intLen));
        out += '.';
        out.append(digits + intLen, static_cast<std::size_t>(n - intLen));
    }
    return true;
}

bool PdfNumber(double v, std::string& out) {
    out.clear();
    return AppendPdfNumber(out, v);
}

std::string PlainRoundedNumber(double v, int decimals) {
    if (!std::isfinite(v)) return NotFiniteText(v);
    if (v == 0) return "0";
    std::string d;
    int e = 0;
    Digits15(v, d, e);
    // The digits RoundHalfEven keeps are the digits PlainNumber would find in its result.
    std::int64_t head = 0;
    if (!RoundDigits(d, e, decimals, head)) return FormatPlain(v < 0, std::move(d), e);
    if (head == 0) return "0";
    std::string digits = IntText(head);
    const int exponent = static_cast<int>(digits.size()) - 1 - decimals;
    return FormatPlain(v < 0, std::move(digits), exponent);
}

std::string SpacedNumber(double v) {
    std::string p = PlainNumber(v);
    return p[0] == '-' ? p : " " + p;
}

std::string PrintedNumber(double v) {
    return SpacedNumber(v) + " ";
}

double RoundHalfEven(double v, int decimals) {
    if (!std::isfinite(v) || v == 0) return std::isfinite(v) ? 0 : v;
    // Rounding works on the 15 significant digits the program shows, so that a value that reads as
    // an exact half ("2.675") goes to its even neighbour like 192.5 does, whatever binary noise
    // follows the 15th digit.
    std::string d;
    int e = 0;
    Digits15(v, d, e);
    std::int64_t head = 0;
    if (!RoundDigits(d, e, decimals, head)) return v; // nothing to cut
    if (head == 0) return 0;
    // head x 10^-decimals, read back from its decimal text so that the result is the double nearest
    // to the rounded decimal value.
    std::string text = IntText(head) + "e" + IntText(-static_cast<long long>(decimals));
    double r = 0;
    std::from_chars(text.data(), text.data() + text.size(), r, std::chars_format::general);
    return v < 0 ? -r : r;
}

std::string FixedNumber(double v, int decimals) {
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(v)) return NotFiniteText(v);
    double r = RoundHalfEven(v, decimals);
    if (r == 0) r = 0; // no "-0.000"
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) return PlainNumber(r);
    return std::string(buf, res.ptr);
}

std::string IntText(long long v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

} // namespace vl::text
