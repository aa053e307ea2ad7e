#pragma once
// ESRI Shapefile export of the current object: up to three sets, each a main file (.shp), an index
// (.shx) and a dBASE III table (.dbf) with the one character field "IME": "_lines" (one two-point
// polyline per valid shot), "_shapes" (one polygon of four closed rings per valid shot, the passage
// faces) and "_points" (one point per station). Two- or three-dimensional shape types; in 3-D every
// M value repeats the height (points: M = 0).

#include <string>

#include "exchange/export_options.h"
#include "exchange/shapefile_walk.h"

namespace vl {
struct Workspace;
namespace files {
class ByteSink;
}
} // namespace vl

namespace vl::exchange {

enum class ShapeSet { kLines = 0, kShapes = 1, kPoints = 2 };

// The chosen path without ".shp" (exact case) and then without one trailing "_lines", "_shapes" and
// "_points" each, in that order.
std::string ShapefileBasePath(const std::string& chosen);

// "_lines", "_shapes" or "_points".
const char* ShapeSetSuffix(ShapeSet set);

// Width of the name field: the longest from- or to-station name of a valid shot, in Windows-1250
// bytes, at most 254 (what the one-byte field length can say; longer names are cut).
int ShapefileNameWidth(const SurveyObject& o);

// Writes one set's three files.
void WriteShapefileSet(const SurveyObject& o, const Placement& at, ShapeSet set, bool twoD,
                       files::ByteSink& shp, files::ByteSink& shx, files::ByteSink& dbf);

// The command's second half: save dialog, base path, one overwrite question per chosen set's main
// file (all before anything is written), then every chosen set written to temporary files, renamed
// into place only when all of them are complete; one beep per set. Returns the number of sets written.
int ExportShapefiles(Workspace& ws, const ShapefileExportOptions& options);

} // namespace vl::exchange
