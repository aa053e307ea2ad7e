#pragma once
// The plan window's picture exports ("Izvozi sliko"): connects the PDF (and SVG) items to their
// exports. The items are found by name; where the window has none yet they are added.

namespace vl {

struct Workspace;
class Tloris;

void ConnectPlanExports(Tloris& window, Workspace& ws);

} // namespace vl
