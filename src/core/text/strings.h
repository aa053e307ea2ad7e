#pragma once
// Small text helpers shared by the readers, the commits and the windows.

#include <string>
#include <string_view>
#include <vector>

namespace vl::text {

// The text without leading and trailing blanks (the space character only, as boxes and fields are
// trimmed; tabs and line breaks stay).
std::string_view TrimBlanks(std::string_view s);

// Whether `c` is a space character: the blank, or any other space a keyboard, a document or a web
// page gives (the no-break and narrow no-break spaces that separate digit groups, the figure, thin
// and ideographic spaces...). They all look like the blank, so the program takes them as one.
bool IsSpaceCharacter(char32_t c);
// Whether `c` is a space of no width (U+200B, and U+FEFF inside a text), which web pages put between
// digit groups or words to let them break: the user sees nothing there, so the program holds nothing
// there, and the number reader skips it as a blank.
bool IsZeroWidthSpace(char32_t c);
// Whether `c` is a minus sign as typeset documents print it: U+2212 and its small and full-width
// forms. (The en dash that word processors set before a number is a sign only there: the number
// reader's rule.)
bool IsMinusSign(char32_t c);
// The en dash, which word processors set for the minus in front of a number.
inline constexpr char32_t kEnDash = 0x2013;
// Whether `c` is a dash that typeset documents and PDFs print for the minus in front of a number's
// digits: the hyphen U+2010, the non-breaking hyphen, the figure dash, the en and the em dash and the
// horizontal bar (U+2010 to U+2015). In front of digits the number reader takes each as the sign;
// elsewhere (a name, a note) it stays the character it is.
bool IsDashBeforeNumber(char32_t c);
// `c` as the program holds it: a space character is the blank " ", a minus sign "-", the hyphens
// U+2010 and U+2011 and the figure dash "-", the horizontal bar the em dash, a space of no width none
// (0), any other character itself (the en and em dash among them: the code page holds both).
char32_t PlainCharacter(char32_t c);
// A character typed or pasted into a cell whose only dash is "-": PlainCharacter, and every dash
// documents print for the minus (IsDashBeforeNumber: the en and em dash, the hyphens...) "-" as well.
char32_t TypedCellCharacter(char32_t c);
// A text that came in from the window system (typed, pasted, chosen) or from a project file, as the
// program holds it: each character by PlainCharacter (a space of no width dropped), so that every
// reader after it sees ordinary blanks and signs, and the project file's code page holds what was
// typed (it has no minus sign nor narrow no-break space). Bytes that are no UTF-8 stay as they are.
// Tabs and line ends stay.
std::string PlainSpacesAndSigns(std::string utf8);

// The parts of `s` between the separators (which must not be empty). An empty text gives one empty
// part; a separator at either end gives an empty part there.
std::vector<std::string> SplitText(std::string_view s, std::string_view separator);

// The fields of a line of a delimited file split at `separator`, as spreadsheets write them: a field
// that begins with a double quote (blanks before it allowed, where the blank does not separate) and
// whose closing quote is followed by nothing but such blanks up to the separator or the line's end is
// the text between the quotes, a doubled quote in it one quote and its separators kept (a Slovenian
// sheet saved with "," writes `"405.000,500","195,5"`); any other field is the text between two
// separators as it stands, quotes and all. A line without a quote splits as SplitText splits it.
std::vector<std::string> SplitQuotedFields(std::string_view line, char separator);
// The same fields one at a time, for readers that keep only the fields they use (a line of a million
// separators makes no million texts).
class QuotedFields {
public:
    QuotedFields(std::string_view line, char separator) : line_(line), separator_(separator) {}
    // The next field into `field` (valid until the next call); false when the line has no more.
    bool Next(std::string_view& field);

private:
    std::string_view line_;
    char separator_;
    std::size_t at_ = 0;
    bool done_ = false;
    std::string text_; // a quoted field's text
};
// A field's text as a line split by SplitQuotedFields at `separator` holds it, as spreadsheets write
// one: in double quotes, each quote in it doubled, when it holds the separator or a quote (which
// other programs' readers take as the start of quotes wherever it stands); any other text as it
// stands.
std::string QuotedFieldText(std::string_view field, char separator);
// A text in double quotes, each quote in it doubled, as spreadsheets write a quoted field (whatever it
// holds): what SplitQuotedFields reads back as the text.
std::string QuotedText(std::string_view field);
// The first of `candidates` (in their order, not the line's) that stands in `line` outside double
// quotes, or '\0' for none: how a reader that chooses a line's separator by what it holds keeps
// to the separators between fields.
char SeparatorOutsideQuotes(std::string_view line, std::string_view candidates);

} // namespace vl::text
