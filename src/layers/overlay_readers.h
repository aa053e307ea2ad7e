#pragma once
// Opening a point overlay: a delimited text table whose columns the column boxes map onto the table,
// or a point Shapefile (shape types 1 and 11) with its dBASE table. A read fills a copy of the table
// and hands it back only when it succeeded; a refused file leaves the window's table as it was. At
// most kMaxOverlayRows points are read.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "layers/point_table.h"
#include "layers/progress.h"

namespace vl::layers {

inline constexpr const char* kOverlayOpenFilter = "Any ASCII file (*.*)|*.*|Point-layer Shapefile (*.shp)|*.shp|";

struct OverlayReadResult {
    bool ok = false;
    PointTable table;     // the table read (when ok)
    std::string message;  // a notice to show (Slovenian), also with ok (the row limit)
    int shapeType = 0;    // 0 text, 1 or 11 Shapefile, 99 no point layer
};

// Delimited text: `current` gives the column boxes, the separator and the title-line switch, and keeps
// its settings in the result. The axis captions make the standard title row. `progress` follows each
// data line: the whole part of (the next byte's position, counted from 1) x 100 / the file's length.
OverlayReadResult ReadOverlayText(std::string_view bytes, const PointTable& current, const std::string& kox,
                                  const std::string& koy, const std::string& koz,
                                  const PercentProgress& progress = {});

// A point Shapefile's main file, its dBASE table (when there is one) and its .cpg (code page) file.
// Coordinates go in rounded to `decimals`. The table's texts are read in the code page the set
// declares: a .cpg naming UTF-8 or Windows-1250 ("1250", "CP1250", "Windows-1250"...), else, without a
// .cpg, the language driver byte of Windows-1250; a set that declares neither (or another code page)
// has each text taken as UTF-8 when it is valid UTF-8 with letters beyond ASCII, else as Windows-1250.
// The name is filed as a text table's name is (OverlayTextRow); an attribute by its field's type: a
// number field ("N", "F") as a text table's number, every other field as a text, its commas kept
// ("Jama, vhod" stays so); a field marked as having no value (a number of "*", a date of "0", a
// logical "?") is an empty cell.
// `progress` follows each record of the main file as it follows the lines of a text table.
OverlayReadResult ReadOverlayShapefile(std::string_view shp, std::optional<std::string_view> dbf,
                                       std::optional<std::string_view> cpg, const PointTable& current,
                                       int decimals, const std::string& kox, const std::string& koy,
                                       const std::string& koz, const PercentProgress& progress = {});

// How a point Shapefile set declares Windows-1250, the code page its writer uses: the .cpg file's
// text, and the dBASE header's language driver byte (at offset 29) that stands for it.
inline constexpr const char* kCodePage1250 = "1250";
inline constexpr std::size_t kDbaseLanguageDriverAt = 29;
inline constexpr unsigned char kDbaseWindows1250 = 0xC8;

// The refusal of an overlay file holding a point whose coordinate is too large to be held (the
// point counted from 1): "Koordinata točke 3 v datoteki je prevelika. Datoteka ni prebrana."
std::string OverlayPointTooLargeText(int point);

// How ReadOverlayText takes one data line, for the text writer to hold its lines to the same rule.
// The separator a text table is read with: "[Tab]" a tab, "[Space]" or a text of blanks one blank,
// anything else as typed.
std::string OverlayTextSeparator(const std::string& combo);
// Whether a text table of `separator` (as OverlayTextSeparator gives it) takes quoted fields, as
// spreadsheets write them: a separator of one character, other than the blank and the quote. A field
// wholly in double quotes is then its text without them, a doubled quote one quote, the separators in
// it kept (text::SplitQuotedFields: `"Jama, vhod",463190.5` or `Jama;"463190,5"`). A table of blanks,
// or of a separator of several characters ("[Enter]"), is split at every separator, quotes and all.
bool OverlayTextQuoted(std::string_view separator);
// The row a data line (UTF-8) fills: its fields, split at `separator` (quoted where
// OverlayTextQuoted says), fill the ticked columns of
// `columns` in turn, each filed as the window files what is typed into its cell: the name, a text, with
// every space character a blank and every minus sign "-" and without blanks at its ends, its commas
// kept ("Jama, vhod"), every other value
// by TrimmedNumberAsFiled ("463.190,5" and "463 190,5" are "463190.5", "—12" with an em dash "-12",
// a text that is no number keeps its characters but for the comma, made a "."), and an east, north or
// height that is a no-data word (IsNoDataWord: "nan", "-NaN") as an empty cell; the key stays empty.
OverlayRow OverlayTextRow(std::string_view line, const std::array<bool, 7>& columns,
                          std::string_view separator);
// False when the row's east, north or height is too large to be held: the file is then refused.
bool OverlayTextRowHeld(const OverlayRow& row);

// How ReadOverlayText takes the title line, for the text writer to write one that reads back: the
// fields, split as a data line's, fill the titles of the ticked columns of `header` in turn, every space character a blank,
// every minus sign "-" and every "," made a ".", and an
// attribute's title is written "A (" + text + ")" (OverlayAttributeTitle); the other titles stay.
OverlayRow OverlayTextTitles(std::string_view line, const std::array<bool, 7>& columns,
                             std::string_view separator, OverlayRow header);
std::string OverlayAttributeTitle(int column, const std::string& text);
// The text of column `column`'s title as a title line holds it: an attribute's title without its
// letter, in either form the window gives it ("A (X)" from a file, "X (A)" from the title-line
// switch); any other title as it stands.
std::string OverlayTitleText(int column, const std::string& title);

// The text a point Shapefile's coordinate goes into the table as (rounded to `decimals`), and whether
// the program holds it: a coordinate whose text reads as too large to be held (1.7976931348623157E308
// is written 1.79769313486232E+308) places the point nowhere, and the file is refused.
std::string ShapefileCoordinateText(double v, int decimals);
bool ShapefileCoordinateHeld(double v, int decimals);

} // namespace vl::layers
