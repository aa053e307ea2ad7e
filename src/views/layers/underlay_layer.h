#pragma once
// The image-underlay layer of the plan, the profile and the extended profile: what their one repaint calls while "Slikovna
// podlaga" is checked, right after the page frame and the millimetre mesh, so that everything else is
// drawn over the picture. The picture is painted unturned (north or up at the top) whatever the
// rotation and tilt; it lines up with the survey while they are 0.

#include "views/output/canvas.h"

namespace vl {

struct Workspace;
struct PlanViewState;
struct PlanScene;

namespace extended {
struct ExtendedModel;
struct ExtendedView;
} // namespace extended

namespace layers {

// `heightUp`: the profile (the vertical axis is the height about the scene's centre height) instead of
// the plan (north about the scene's centre north). The rest as layers::DrawUnderlay.
void DrawPlanUnderlay(const Workspace& ws, const PlanViewState& view, const PlanScene& scene, bool heightUp,
                      double halfw, double halfh, Canvas& window, Canvas* page, double pagehalfw, double pagehalfh);

// The view fitted to the underlay's four edges when nothing else gives it an extent (no drawn shot,
// surface grid or overlay point): the rotation centre in the middle of the picture, both pans 0, the
// zoom fitted to its east and north (the plan) or east and height (`heightUp`, the profile) extents.
// Needs the underlay window loaded with edges that enclose an area; marks the view as fitted to a
// layer ("xxx"). False when it does not apply.
bool FitViewToUnderlay(const Workspace& ws, PlanViewState& view, PlanScene& scene, bool heightUp);

// The extended profile: the horizontal axis is the unfolded distance (objects' placement included), the
// vertical one the height; the picture follows the unfolded survey at every pan and zoom.
void DrawExtendedUnderlay(const Workspace& ws, const extended::ExtendedModel& m, const extended::ExtendedView& v,
                          Canvas& window, Canvas* page, double pagehalfw, double pagehalfh);

} // namespace layers
} // namespace vl
