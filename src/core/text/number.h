#pragma once
// The one number reader and the number writers of the program. Locale-independent: only
// std::from_chars / std::to_chars are used, never printf, strtod or streams.

#include <string>
#include <string_view>

namespace vl::text {

// The text the writers give a value that is not finite: a number too large to be held, which the
// reader takes back as the positive infinity.
inline constexpr std::string_view kTooLargeText = "1E+999";

struct NumberReadOptions {
    // Every "," counts as a decimal point (typed numbers); otherwise "," ends the number. With it, the
    // "." marks of a number printed with digit groups, as Slovenian documents print one, are no point:
    // "463.190,5" and "1.234.567,25" (one to three digits, groups of three, the decimal comma with its
    // digits, no "." or "," after them). Any other text keeps its first "." as the point: "1.234",
    // "1.5,2", "1.50,5", "1234.567,5", "405000.500," and "10.500,45.000" are no such number.
    bool commaIsPoint = false;
    // Blanks, tabs and line feeds anywhere in the text are skipped (lenient reading); otherwise only
    // leading blanks are skipped and the number ends at the first blank after it starts. A blank is
    // any space character (IsSpaceCharacter: the no-break spaces between digit groups too).
    bool skipInnerBlanks = true;
    // "E" or "D" followed by digits continues the number as an exponent.
    bool allowExponent = true;
};

// Numeric value of a text: the longest number at its start (optional sign, digits with at most one
// decimal point, optional exponent); 0 when the text does not begin with a number. Never NaN.
// The sign is "+" or "-", or the minus as documents print it: a minus sign (IsMinusSign) or a dash
// set in front of a number (IsDashBeforeNumber: "−12,5", "–12,5", "—12,5" are -12.5 with "," as the
// point).
// A number too large to be held at all ("1e999", "-1E400") reads as an infinity of its sign, never
// as 0: it lies beyond every limit. A caller that keeps, converts or computes with the value checks
// it (std::isfinite among its limits) and refuses it as it refuses any value beyond them; a number
// too small to be held ("1e-400") reads as 0.
double NumericValue(std::string_view s, NumberReadOptions options = {});

// True when the whole text (blanks around it allowed) is one number in the reader's sense.
bool IsNumber(std::string_view s, NumberReadOptions options = {});
// True when the text begins with a number in the reader's sense (what follows it aside): its value is
// that number's, not the 0 of a text without one.
bool BeginsWithNumber(std::string_view s, NumberReadOptions options = {});
// How many characters of `s` the number at its start takes (the blanks in front of it included), 0
// when the text begins with no number: `s` less what follows its number.
std::size_t LeadingNumberLength(std::string_view s, NumberReadOptions options = {});
// Whether `s` is written as a plain number ("12", "-3.5", "7."): digits with at most one ".", a "-" in
// front. Such a text is one number under every option, told in one look without reading its value
// (most texts of the largest files).
bool IsPlainNumber(std::string_view s);

// A number the user typed as it is filed: the blanks inside its leading number taken out (read with
// blanks inside skipped, "," as its point with `commaIsPoint`) and its signs written "-" whatever
// form of the minus was typed, so that the text gives one number to every reader, whether it skips
// such blanks or stops at them: "405 193" is filed "405193", "- 1 000,5" "-1000,5", "−12,5" "-12,5",
// "10 5 m" "105 m" and, with `commaIsPoint`, "463.190,5" "463190,5" (the group marks go too). Blanks before the number and whatever follows it stay; a text that begins
// with no number comes back unchanged.
std::string WithoutBlanksInNumber(std::string_view s, bool commaIsPoint = false);

// Plain form: at most 15 significant digits, "." point, no trailing zeros, no 0 before the point
// (".5", "-.25"), exponent form for very small or large values ("1E-05", "1E+16"), "0" for zero.
// A value that is not finite is written as the number too large to be held that the reader takes
// back for it, kTooLargeText ("1E+999", "-1E+999" for the negative infinity): never as 0, so that a
// value beyond every limit stays beyond them in whatever text holds it. A writer for another program
// refuses such a value before it writes.
std::string PlainNumber(double v);
// Whether PlainNumber(v) is `text` (a text PlainNumber gave, a "0" before its point allowed), told
// without writing v out: from the significant digits of the text and the values that round to them.
// False where v lies at the edge of those values, or the text is of another form (exponent, 0): the
// caller then writes v out.
bool PlainNumberHolds(std::string_view text, double v);

// PlainNumber(RoundHalfEven(v, decimals)) in one step (the exporters write millions of these).
std::string PlainRoundedNumber(double v, int decimals);

// Spaced form: the plain form with a blank in front of a number that is not negative (" 5", "-5").
std::string SpacedNumber(double v);

// Printed form: a number printed onto a drawing as a number, not turned into text first: the spaced
// form with a blank behind (" 5 ", "-5 ").
std::string PrintedNumber(double v);

// Fixed decimals: rounded half to even to `decimals` places and written with exactly that many
// decimals ("12.500", "-0.25" keeps its 0: this is the display form of grids and panels). A value
// that rounds to zero has no sign ("0.000"); a negative `decimals` counts as 0. A value that is not
// finite is written as the plain form writes it ("1E+999"), never as zeros.
std::string FixedNumber(double v, int decimals);

// Rounds to `decimals` places (negative: to tens, hundreds...), ties to the even digit. The value is
// taken at the 15 significant digits the program shows, so 2.675 counts as a half like 192.5 does.
double RoundHalfEven(double v, int decimals);

// PDF form: the plain form without its exponent form (a PDF reader takes no exponents), so
// 1E-05 is written .00001 and 1E+16 as its digits; magnitudes below 1E-10 are written 0. False (and
// "0") for a value that is not finite: the caller drops what it was writing.
bool PdfNumber(double v, std::string& out);
// The same, appended to `out`.
bool AppendPdfNumber(std::string& out, double v);

// Whole number as decimal text.
std::string IntText(long long v);

} // namespace vl::text
