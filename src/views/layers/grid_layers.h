#pragma once
// The surface-grid layer of each drawing view: what the plan's and the extended profile's repaints
// call once per repaint while their "Mreža površja" item is checked. Each reads the published grid
// snapshot (nothing is drawn before the first hand-off) and the view's own state, and draws onto the
// window and, while printing or exporting, the page. A fault inside the layer ends only the layer:
// the repaint goes on with the survey.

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

// The plan: wire frame or faces, or only the extent's outline while the view is dragged with fast
// moving on. `halfw`, `halfh` are the view centre in twips.
void DrawPlanGridLayer(const Workspace& ws, const PlanViewState& view, const PlanScene& scene, double halfw,
                       double halfh, Canvas& window, Canvas* page);

// The profile: as the plan, with the profile's tilted projection about the rotation centre (east
// centrex, height centrey, north centrez of the scene), faces far side first. The profile's repaint
// calls it after its view-orientation indicator while "Mreža površja" is checked.
void DrawProfileGridLayer(const Workspace& ws, const PlanViewState& view, double tilt, const PlanScene& scene,
                          double halfw, double halfh, Canvas& window, Canvas* page);

// The extended profile: the ground line or ground faces along every drawn shot of the checked
// objects, and the selected shot's ground in yellow while "Označi izbrano vizuro" is checked.
void DrawExtendedGroundLayer(const Workspace& ws, const extended::ExtendedModel& m, const extended::ExtendedView& v,
                             Canvas& window, Canvas* page);

} // namespace layers
} // namespace vl
