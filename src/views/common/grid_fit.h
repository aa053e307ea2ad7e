#pragma once
// The first layer a plan or a profile with no drawn shot is fitted to: the surface grid. Its
// extents are Gauss-Krüger sized (eastings of 5,000,000): the centre takes the big numbers and the
// fit works on half extents about it, so no precision is lost.

namespace vl {

struct Workspace;
struct PlanViewState;
struct PlanScene;

// Fits the view to the published surface grid: the rotation centre goes to the grid's middle (east
// and north in the plan; east and the middle of the node heights in the profile, `heightUp`, with
// the north at the middle of the grid), the pan to 0 and the zoom so that the grid fills half the
// window. The view then remembers "xxx" as its last code. False (nothing changed) without a grid.
bool FitViewToGrid(const Workspace& ws, PlanViewState& view, PlanScene& scene, bool heightUp);

} // namespace vl
