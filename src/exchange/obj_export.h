#pragma once
// Wavefront OBJ model of the current object's survey legs: one vertex per shot end (no shared
// vertices) and one line element per valid shot, in the object's own frame. The HTML page's model is
// the same file with a scale and, by default, the passage outlines.
//
// Axes: OBJ x = east, y = up, z = -north. OBJ's frame is right-handed with y up, so north runs
// along -z; z = north would show the cave mirrored in every OBJ reader. Numbers keep their 0 before
// the point ("0.5", "-0.25"): common readers (assimp) refuse ".5".

namespace vl {
struct SurveyObject;
struct Workspace;
namespace files {
class ByteSink;
}
} // namespace vl

namespace vl::exchange {

struct ObjModelOptions {
    double scale = 1;      // every coordinate is multiplied by it
    bool passages = false; // the eight wall points per shot and the 12 edges of the passage box
};

// Vertex lines, then line elements; coordinates rounded to 10 decimals (half to even). The file ends
// after the last line element: no closing NUL byte (OBJ readers need none).
void WriteObj(const SurveyObject& o, const ObjModelOptions& options, files::ByteSink& out);

// "Object File (.OBJ)": save dialog, extension (".obj" or ".OBJ" kept), overwrite question, atomic
// write, beep. Returns true when the file was written.
bool ExportObj(Workspace& ws);

} // namespace vl::exchange
