#pragma once
// Text rules of the files other programs write: lines end in LF, CR LF or CR; the character of code
// 26 ends the file; the text is UTF-8 when it carries a byte-order mark or is valid UTF-8 through
// and through, Windows-1250 otherwise.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vl::exchange {

// A number field of an outside file as the program files it, as a typed number is filed
// (TrimmedNumberAsFiled: "," as the point, the blanks and no-break spaces between digit groups taken
// out, every dash or minus sign in front written "-", the "." groups before a decimal comma dropped:
// "1 160,5" is "1160.5", "—12,5" "-12.5", "463.190,5" "463190.5"). Every value a reader keeps or
// computes with is read from this text, so that what it computes and what the object files are one
// number.
std::string FiledNumber(std::string_view field);
// Whether a filed text is one number as a whole, by the number reader with "," as the point, its
// exponent (if any) written with "E" (LeadingNumberAsFiled).
bool IsFiledNumber(std::string_view filed);
// The value of a filed text, by the number reader with "," as the point.
double FiledNumberValue(std::string_view filed);

// The unit a reader reads a number in: the one unit that may follow the number in the file, written
// with or without blanks before it (ASCII letters in either case; blanks after it too). A number
// followed by any other unit or word is read in no unit of the reader's ("10 ft" where lengths are
// read in metres, "45g", "400 grad", "10 m2"), and the file is refused, naming the line and the text:
// read as its number alone it was another value than the file means.
enum class ImportUnit {
    Metres,  // lengths, coordinates and heights: "m", "m.", "meter", "metra", "metri", "metrov"
    Feet,    // lengths in feet: "ft", "ft.", "feet", "foot"
    Degrees, // angles, the declination, latitude and longitude: "°", "st.", "stopinja", "stopinji",
             // "stopinje", "stopinj"
    Count,   // a count: nothing may follow its number
};

// A field that a reader takes by the number at its start, as it is filed: the number alone, filed as
// FiledNumber files it, when the field is one number or one number followed by `unit` ("10,5 m" is
// "10.5", "45.5°" "45.5", "2,5 stopinj" "2.5"), so that every reader and every export after it takes
// the value the reader computed with. None for a field with no number at its start ("abc", "N45E", a
// column's name), for one whose number is followed by another unit or a word (ImportUnit), and for
// one whose number is followed by more digits ("10.5.3", "1.50,5", "10-5", "45°30'"): two numbers, or
// a number written in a form the reader does not know, are no number with its unit. An outside file
// writes an exponent with "E" alone ("1E-05"): a "D" after digits is no exponent there ("45d30'",
// "1d5" are no number), where a typed number takes it as one. The reader refuses such a field naming
// the line and the text.
std::optional<std::string> LeadingNumberAsFiled(std::string_view field, ImportUnit unit);
// The same as a view: of `field` itself where it is one number as it stands (the fields of the
// largest surveys, without a copy), of `buffer` otherwise.
std::optional<std::string_view> LeadingNumberAsFiled(std::string_view field, ImportUnit unit, std::string& buffer);

// Whether a field holds a number followed by something that is not `unit` (another unit, a word,
// more digits): a field that LeadingNumberAsFiled refuses though a number stands at its start. A
// reader that takes a field without a number as no value ("NAN", a word) refuses this one.
bool NumberWithForeignUnit(std::string_view field, ImportUnit unit);

// An angle in degrees as a reader hands it on (a declination to the frame, a latitude or longitude to
// the conversion): the text as the file writes it, trimmed, when it is one number (the frame reads it
// as a project file's declination is read and names it so when it refuses it), the number at its
// start (LeadingNumberAsFiled) where its unit follows it; none for a text that gives no number or
// another unit.
std::optional<std::string> DegreesAsWritten(std::string_view written);

// A measured number (a length, a passage dimension, an angle) as an import stores it: the plain
// number text of the value of the field's leading number (LeadingNumberAsFiled in `unit`) times
// `factor` (with a blank before a number that is not negative when `spaced`); none for a field that
// LeadingNumberAsFiled refuses, which the reader refuses naming the line and the text. A number too
// large to be held stays as it is filed, and a product too large to be held is written as such: the
// computation's validation then reports the shot ("Dolžina vizure 1 je prevelika !!!") and leaves it
// out, as it does for the delimited import, where read as 0 it made a valid shot of 0 m without a
// word.
std::optional<std::string> ImportedNumber(std::string_view field, ImportUnit unit, double factor = 1,
                                          bool spaced = false);

// True when the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

// The lines of an outside file as bytes, and how to turn them into the program's text (UTF-8).
struct ImportLines {
    // Views of the bytes read, which must outlive them: the byte-order mark removed; no line ends.
    std::vector<std::string_view> lines;
    bool utf8 = false;
    std::string Decode(std::string_view raw) const;
    // The same text without a copy where the line needs no decoding (a UTF-8 file, or a line of plain
    // ASCII); otherwise decoded into `buffer`, so the view lasts until `buffer` is used again.
    std::string_view Text(std::string_view raw, std::string& buffer) const;
};

// Removes a UTF-8 byte-order mark (EF BB BF) from the start of `bytes`; true when there was one.
bool StripByteOrderMark(std::string_view& bytes);

// Splits the bytes at LF, CR LF and CR; a last line without an end counts; nothing after a
// character of code 26 is read. An empty input gives no lines.
ImportLines ReadImportLines(std::string_view bytes);

// A line trimmed of blanks, its blank runs collapsed, split at the blanks (only code 32 separates):
// views of `line`.
std::vector<std::string_view> BlankFields(std::string_view line);

// `s` with every `from` replaced by `to`, left to right, without scanning what was inserted.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to);

// Lower-case ASCII copy.
std::string LowerAscii(std::string_view s);

// Whether `s` holds `word` (given in lower case) with its ASCII letters in any case: what searching a
// LowerAscii copy finds, without the copy.
bool ContainsNoCase(std::string_view s, std::string_view word);

} // namespace vl::exchange
