#pragma once
// Plot file of the current object ("CaveX Viewer (.PLT)"): per valid shot a move line to its
// from-station with the passage dimensions there, and a draw line to its to-station. Coordinates
// north, east, height in the object's own frame; stations by number.

namespace vl {
struct SurveyObject;
struct Workspace;
namespace files {
class ByteSink;
}
} // namespace vl

namespace vl::exchange {

void WritePlot(const SurveyObject& o, files::ByteSink& out);

// Save dialog ("CaveX Viever (*.plt)|*.plt"), ".plt" appended unless present (exact case), overwrite
// question, atomic write, beep. Returns true when the file was written.
bool ExportPlot(Workspace& ws);

} // namespace vl::exchange
