#pragma once
// The profile: the checked objects seen from the direction of the rotation `obrat`, tilted by
// `tilt` degrees (positive looks up, so higher points lie deeper), nearest passages painted over
// farther ones. The profile keeps the plan's view state and scene (views/plan/plan_view.h) with the
// tilt beside them, and draws through the plan's one draw loop with the profile's projection,
// passage walls and orientation indicator (views/plan/plan_renderer.h). Plain C++: the profile
// window (views/profile/ui/profil.h) owns the state.

#include <string>
#include <vector>

#include "views/output/canvas.h"
#include "views/plan/plan_elements.h"
#include "views/plan/plan_renderer.h"
#include "views/plan/plan_view.h"

namespace vl {

struct Workspace;
struct GraphicSettings;
struct SurveyObject;

// A rotation brought into [0, 360] by whole turns: 360 is added while it is below 0 and taken off
// while it is above 360, so 360 stays 360 (its printed direction 360 - obrat stays right).
double NormaliseRotation(double obrat);

// The profile projection of the view: the plan's rotation with the tilt.
PlanProjection ProfileProjection(const PlanViewState& view, double tilt, double halfw, double halfh);

// Depth of a point of object `obj` (x east, y up, z north in the object's own frame) along the view:
// -(sin t h + cos t (sin obrat u + cos obrat (-v))) with u, v, h the point's east, south and
// downward offsets from the rotation centre; with obrat 0 and tilt 0 it is the point's northing
// from the centre.
double ProfileDepth(const PlanScene& scene, const PlanViewState& view, double tilt, int obj, double x,
                    double y, double z);

// Orders the scene's records by depth, farthest first: a shot at the depth of its leg's midpoint, a
// hall at the largest depth of its usable stations. Records of equal depth keep object order, shots
// before halls, then index order. Sets the depth range (scene.distmin = smallest depth, distmax =
// largest + 1; 2000000000 and -1999999999 without records). Only the order changes: the records'
// geometry stays as the activation placed it. With `threads`, the work runs as its tasks (Alongside).
void SortProfileDrawOrder(const Workspace& ws, const PlanViewState& view, double tilt, PlanScene& scene,
                          Canvas* threads = nullptr);

// The records of the checked objects with their geometry, then their depth order (the scene's frame
// must be built).
void BuildProfileItems(const Workspace& ws, const PlanViewState& view, double tilt, PlanScene& scene);

// The profile window's activation: placement offsets, ranges, rotation centre (or the centroid),
// selection, note-keyword extents, draw order and, when nothing better is known, the view fitted to
// the drawn shots (east across, height up). Returns true when the picture must be redrawn.
bool ActivateProfile(Workspace& ws, PlanViewState& view, double tilt, PlanScene& scene);

// The passage walls of a scene's shot (its walls as the activation read them) as polygons through
// the mapper: the four side faces between its two cross-sections (ring a, c, b, d) and, with joining
// on, four faces to each shot that continues from its to-station, its own to-end first pulled back to
// 70 % of the shot. Empty without passage dimensions. Into `out`, which is cleared first.
void ProfilePassage(const GraphicSettings& gs, const PlanScene& scene, const PlanItem& item,
                    const PlanMapper& m, PassagePolygons& out);

// The view-orientation indicator below the ruler: on the window the direction dial (needle up for
// obrat 0, turning clockwise) and the tilt half dial (needle level for tilt 0), in the indicator
// type 1..3 of the compass setting; on the page two lines of text, "Smer pogleda: " with the whole
// part of 360 - obrat and "Naklon pogleda: " with the whole part of the tilt.
void DrawViewOrientation(Canvas& c, const FurnitureTarget& t, double top, int type, double obrat, double tilt,
                         Rgb colour);

// The profile's repaint onto the window canvas and, when `page` is given (printing or an export),
// the page, by the page target's rules (the printer's by default). The draw order is sorted again for
// the current rotation and tilt, except during a fast drag whose legs are not coloured by distance.
void DrawProfileView(const Workspace& ws, const PlanViewState& view, double tilt, PlanScene& scene,
                     Canvas& window, Canvas* page = nullptr, const PageRules& rules = {});

} // namespace vl
