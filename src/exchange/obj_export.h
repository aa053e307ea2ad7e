#pragma once
// Wavefront OBJ model of the current object's survey legs: one vertex per shot end (no shared
// vertices) and one line element per valid shot, in the object's own frame. The HTML page's model is
// the same file with a scale, the north axis reversed and, by default, the passage outlines.

namespace vl {
struct SurveyObject;
struct Workspace;
namespace files {
class ByteSink;
}
} // namespace vl

namespace vl::exchange {

struct ObjModelOptions {
    double scale = 1;          // every coordinate is multiplied by it
    bool reverseNorth = false; // OBJ z = -north (the viewer applet's frame)
    bool passages = false;     // the eight wall points per shot and the 12 edges of the passage box
};

// Vertex lines, then line elements; coordinates rounded to 10 decimals (half to even). The file ends
// after the last line element: no closing NUL byte (OBJ readers need none).
void WriteObj(const SurveyObject& o, const ObjModelOptions& options, files::ByteSink& out);

// "Object File (.OBJ)": save dialog, extension (".obj" or ".OBJ" kept), overwrite question, atomic
// write, beep. Returns true when the file was written.
bool ExportObj(Workspace& ws);

} // namespace vl::exchange
