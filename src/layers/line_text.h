#pragma once
// Text rules of the layer readers (grids, point overlays) and of pasted cell blocks. Files from GIS
// programs and the Linux clipboard end their lines with a lone LF, so here CR LF, CR and LF all end a
// line (the program's own files keep CR LF).

#include <string>
#include <string_view>
#include <vector>

#include "core/text/strings.h"

namespace vl::layers {

// Lines of `bytes`, each ended by CR LF, CR or LF; a last line without an end counts too.
std::vector<std::string_view> SplitAnyLines(std::string_view bytes);

// The same lines one at a time, for readers that must not hold a view of every line of a large file
// (a file of line feeds would cost 16 bytes per byte).
class AnyLines {
public:
    explicit AnyLines(std::string_view bytes) : bytes_(bytes) {}
    // The next line into `line`; false at the end.
    bool Next(std::string_view& line);
    // Where the next line starts (bytes from the start).
    std::size_t Position() const { return at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Fields of a line split at every occurrence of `separator` (consecutive separators give empty fields),
// taken one at a time, so that a reader keeps only the fields it uses. An empty separator gives the
// whole line as one field. With `quoted` and a separator of one character, the line is split as
// spreadsheets write it (text::SplitQuotedFields: a field wholly in double quotes is its text without
// them, a doubled quote one quote, the separators in it kept).
class SeparatedFields {
public:
    SeparatedFields(std::string_view line, std::string_view separator, bool quoted = false)
        : line_(line), separator_(separator), quoted_(quoted && separator.size() == 1),
          quotedFields_(line, quoted_ ? separator[0] : '\0') {}
    // The next field into `field` (valid until the next call); false when the line has no more.
    bool Next(std::string_view& field);

private:
    std::string_view line_;
    std::string_view separator_;
    std::size_t at_ = 0;
    bool done_ = false;
    bool quoted_;
    text::QuotedFields quotedFields_;
};

// The text with every CR LF and every lone LF turned into a CR.
std::string OneLineEnd(std::string_view s);

// A typed or pasted box or cell as it is kept: a number as every number the user types is filed
// (TrimmedNumberAsFiled: space characters as blanks, the blanks inside the number taken out, "," as the
// point and the sign written "-", so "1 195,5" is "1195.5" and "− 1 0" is "-10"), the blanks at
// both ends removed. A text cell (`number` false: a name, a label) keeps its blanks inside; only its
// ends are trimmed and every "," made a ".".
std::string NormalisedBox(std::string_view s, bool number = true);

// Fields of a line split at runs of blanks and tabs (none at the ends).
std::vector<std::string_view> BlankFields(std::string_view line);

// The same fields one at a time, for readers that walk a million of them (a grid's nodes) and keep
// none: no list is built per line.
class BlankFieldWalk {
public:
    explicit BlankFieldWalk(std::string_view line) : line_(line) {}
    // The next field into `field`; false when the line has no more.
    bool Next(std::string_view& field) {
        std::size_t i = at_;
        while (i < line_.size() && (line_[i] == ' ' || line_[i] == '\t')) ++i;
        if (i == line_.size()) return false;
        const std::size_t start = i;
        while (i < line_.size() && line_[i] != ' ' && line_[i] != '\t') ++i;
        field = line_.substr(start, i - start);
        at_ = i;
        return true;
    }

private:
    std::string_view line_;
    std::size_t at_ = 0;
};

// Whether a field of a layer file is a word that says "no value here" where a number stands: "nan"
// in any case, with a sign or without ("NaN", "NAN", "-nan", "+NaN"), and C's "nan(...)" form
// ("-nan(ind)"), as GIS programs and scripts write a height that is not given. Every reader of a grid
// file takes such a field as a node without a height, as it takes the file's own no-data value.
bool IsNoDataWord(std::string_view field);
// A box or cell that takes a number or no value (a grid's node, an overlay point's coordinate or
// height) as it is kept when typed or pasted: NormalisedBox, and a no-data word ("nan", "-NaN" copied
// from a GIS program's list) no value, an empty text, as the files' readers take it: never a text
// that draws and saves as 0.
std::string ValueBoxAsFiled(std::string_view s);

// Text of an outside file as UTF-8: a UTF-8 byte-order mark is dropped; the text is taken as UTF-8
// when it is well-formed UTF-8 (text::IsWellFormedUtf8) and has letters beyond ASCII, or has a mark, or
// `utf8` says so (a Shapefile's .cpg); anything else, a mark over bytes that are no UTF-8 included, is
// Windows-1250, the program's code page.
std::string OutsideTextToUtf8(std::string_view bytes, bool utf8 = false);

// How OutsideTextToUtf8 takes a whole text, decided once so that a reader can convert it piece by piece:
// the bytes to read (a byte-order mark dropped) and whether they are UTF-8 already (else Windows-1250).
struct OutsideText {
    std::string_view bytes;
    bool utf8 = false;
};
OutsideText ClassifyOutsideText(std::string_view bytes, bool utf8 = false);

} // namespace vl::layers
