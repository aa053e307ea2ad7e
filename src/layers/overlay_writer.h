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

// Delimited text: every row, the ticked columns joined by the delimiter ("[Tab]" a tab, "[Space]" or
// an empty delimiter one blank, anything else as typed), CR LF lines, no title line.
//
// Each writer passes `progress` the whole part of i x 100 / R before it handles row i, R counting the
// title row too (so it stays below 100); the Shapefile set while it writes its records.
std::string WriteOverlayText(const PointTable& t, const PercentProgress& progress = {});

// DXF: one ENTITIES section with a POINT (layer "0") for every overlay point and, with the name column
// ticked, its name as TEXT (layer "1"). Coordinates are written as the numbers the cells read as.
std::string WriteOverlayDxf(const PointTable& t, const PercentProgress& progress = {});

// The three files of a point Shapefile set; points with heights (type 11) when the height column is
// ticked. Every overlay point is a record.
struct ShapefileSet {
    std::string shp, shx, dbf;
};
ShapefileSet WriteOverlayShapefile(const PointTable& t, const PercentProgress& progress = {});

// The first row (from 1) whose point has a coordinate too large to be held (east or north, and the
// height when `withHeight`), 0 when none: such a point is nowhere, and the DXF and Shapefile writers,
// which write coordinates as numbers, are not run while one is in the table (the window says so). Read
// as 0, such a point was written at 0.
int FirstPointTooLarge(const PointTable& t, bool withHeight);

// The first row (from 1) that a save in `format` cannot write, 0 when none; while there is one the
// window writes nothing and says so, so that the program opens again every file it saves.
// DXF: FirstPointTooLarge with heights. Shapefile: with heights when the height column is ticked.
// Delimited text: a row whose line, as written and then read back with the same columns and separator,
// fills a coordinate too large to be held, which the reader refuses. Every row counts, points or not,
// since every row is written; the first too, since whether a file has a title line is chosen when it
// is opened.
int FirstRowTooLarge(const PointTable& t, OverlayFormat format);

// Writes several files so that either all of them are replaced or none: each goes to a temporary file
// beside its target first, and only when all are complete are they renamed over their targets.
// `replaced` (when given) gets the files that now hold their new bytes: every one after success, and
// those renamed before a rename that failed part-way.
bool WriteFilesTogether(const std::vector<std::pair<std::string, std::string>>& files, std::string* error,
                        std::vector<std::string>* replaced = nullptr);

} // namespace vl::layers
