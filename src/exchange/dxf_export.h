#pragma once
// DXF export of the current object: one ENTITIES section (no header, tables or blocks) with a LINE
// per valid shot, four 3DFACE passage faces per shot, and per station a POINT and two TEXT labels
// (name, height). DXF axes: X east, Y north, Z up; the program's Y (up) and Z (north) swap places.

#include <string>
#include <string_view>

#include "exchange/export_options.h"
#include "exchange/shapefile_walk.h"

namespace vl {
struct SurveyObject;
struct Workspace;
namespace files {
class ByteSink;
}
} // namespace vl

namespace vl::exchange {

// Writes the whole file to `out`. Station names are converted to Windows-1250.
void WriteDxf(const SurveyObject& o, const Placement& at, const DxfExportOptions& options, int decimals,
              files::ByteSink& out);

// The command's second half: save dialog ("AutoCAD Drawing interchange file (*.dxf)|*.dxf"), extension
// rule, overwrite question, atomic write, beep on success, a message on failure. Writes the current
// object placed by its offset. Returns true when the file was written.
bool ExportDxf(Workspace& ws, const DxfExportOptions& options);

} // namespace vl::exchange
