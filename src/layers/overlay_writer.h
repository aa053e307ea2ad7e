#pragma once
// Saving the point overlay ("Shrani kot"): delimited text, DXF points with their names, or a point
// Shapefile set (.shp, .shx, .dbf). The format follows the name's last four characters (".shp", ".dxf",
// anything else text). Texts go out in Windows-1250, the program's code page.

#include <string>
#include <vector>

#include "layers/point_table.h"
#include "layers/progress.h"

namespace vl::layers {

inline constexpr const char* kOverlaySaveFilter =
    "Any ASCII file (*.*)|*.*|AutoCAD file (*.dxf)|*.dxf|Shapefile (*.shp)|*.shp|";

enum class OverlayFormat { kNothing, kText, kDxf, kShapefile };
OverlayFormat OverlayFormatOf(const std::string& path);

// Delimited text: with the title line on, first the titles of the ticked columns (an attribute's
// without its letter, OverlayTitleText), so that the file opens again with the same titles and its
// first row as a point; then every row, the ticked columns joined by the delimiter (read by the
// reader's rule: "[Tab]" a tab, "[Space]" or a text of blanks only one blank, anything else as
// typed), CR LF lines. Where the reader takes quoted fields (OverlayTextQuoted: a delimiter of one
// character other than the blank), a cell or title holding the delimiter or a quote is written in
// quotes, its quotes doubled (text::QuotedFieldText), as spreadsheets write it.
//
// Each writer passes `progress` the whole part of i x 100 / R before it handles row i, R counting the
// title row too (so it stays below 100); the Shapefile set while it writes its records.
std::string WriteOverlayText(const PointTable& t, const PercentProgress& progress = {});

// DXF: one ENTITIES section with a POINT (layer "0") for every overlay point and, with the name column
// ticked, its name as TEXT (layer "1"). Coordinates are written as the numbers the cells read as.
std::string WriteOverlayDxf(const PointTable& t, const PercentProgress& progress = {});

// The files of a point Shapefile set; points with heights (type 11) when the height column is
// ticked. Every overlay point is a record. The dBASE texts are in Windows-1250, which the set declares
// twice, as GIS programs look for it: a .cpg file holding "1250", and the table's language driver
// byte (0xC8, Windows-1250), for readers that know no .cpg.
struct ShapefileSet {
    std::string shp, shx, dbf, cpg;
};
ShapefileSet WriteOverlayShapefile(const PointTable& t, const PercentProgress& progress = {});
// The set's files beside `base` (the path without its extension, ending in "."), for
// WriteFilesTogether: the .cpg too, so that none of another program's is left beside the set.
std::vector<std::pair<std::string, std::string>> ShapefileSetFiles(const std::string& base,
                                                                   const ShapefileSet& set);

// The first row (from 1) whose point has a coordinate too large to be held (east or north, and the
// height when `withHeight`), 0 when none: such a point is nowhere, and the DXF and Shapefile writers,
// which write coordinates as numbers, are not run while one is in the table (the window says so). Read
// as 0, such a point was written at 0.
int FirstPointTooLarge(const PointTable& t, bool withHeight);

// Why a save in `format` writes nothing, and the row it names: the first (from 1; 0 the title line)
// that the program's reader would refuse or read otherwise. While there is one the window writes
// nothing and says so, so that the program opens again every file it saves as the table it saved.
struct OverlaySaveRefusal {
    enum class Why { kNone, kTooLarge, kReadOtherwise };
    Why why = Why::kNone;
    int row = 0;
    explicit operator bool() const { return why != Why::kNone; }
};
// DXF: a point with a coordinate too large to be held (FirstPointTooLarge with heights).
// Shapefile: the same (with heights when the height column is ticked), and a coordinate that the
// Shapefile reader, rounding to `decimals`, would take as a text too large to be held; then the set
// as written, opened by the Shapefile reader, must give each point's name and ticked attributes
// (without blanks at their ends, which the table pads) as the table holds them: a letter Windows-1250
// lacks or a text longer than a dBASE field holds is refused, naming its row.
// Delimited text: a row whose line, through the code page both ways and read with the same columns
// and separator, fills a coordinate too large to be held, which the reader refuses (every row counts,
// points or not, since every row is written); then the whole file as written, read back by the
// reader with the window's settings, must give the table's rows in their ticked columns (the name as
// written, without blanks at its ends) and, with the title line on, the same titles: a name holding
// a delimiter that is not quoted (a blank, "[Enter]") or a line end, a character the code page lacks,
// a row that writes an empty line (the reader skips it) or a title line that does not come back as
// one is refused, naming its row.
OverlaySaveRefusal CheckOverlaySave(const PointTable& t, OverlayFormat format, int decimals);
// The window's message for a refused save of `path`: "Datoteke X ni mogoče shraniti. Koordinata
// točke v vrstici 2 je prevelika." for a coordinate too large, "... Točke v vrstici 2 ni mogoče
// zapisati tako, da bi se prebrala enako." for a row read otherwise, "... Naslovne vrstice ni mogoče
// zapisati tako, da bi se prebrala enako." for the title line.
std::string OverlaySaveRefusalText(const std::string& path, const OverlaySaveRefusal& refusal);

// Writes several files so that either all of them are replaced or none: each goes to a temporary file
// beside its target first, and only when all are complete are they renamed over their targets.
// `replaced` (when given) gets the files that now hold their new bytes: every one after success, and
// those renamed before a rename that failed part-way.
bool WriteFilesTogether(const std::vector<std::pair<std::string, std::string>>& files, std::string* error,
                        std::vector<std::string>* replaced = nullptr);

} // namespace vl::layers
