#pragma once
// The plan's view state and its scene: what the plan window holds between repaints (zoom,
// rotation, pan, selection, the display checks) and what its activation prepares from the survey
// (placement offsets, rotation centre, colouring ranges, draw order, view fit). Plain C++: the plan
// window (views/plan/ui/tloris.h) owns one of each and the renderer (plan_renderer.h) reads them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/compute/placement.h"
#include "views/output/canvas.h"
#include "views/plan/draw_order.h"

namespace vl {

struct Workspace;
namespace layers {
struct OverlayScene;
}

// Check marks of the plan window's menus, as they stand when the window loads.
struct PlanChecks {
    bool izbor = false;      // "Označi izbrano vizuro"
    bool fix = true;         // "Fiksne točke"
    bool tocke = true;       // "Točke"
    bool tekst = true;       // "Oznake točk"
    bool vizure = true;      // "Poligon"
    bool stene = false;      // "Prostori"
    bool imeobj = false;     // "Imena objektov"
    bool pritikline = true;  // "Pritikline"
    bool diskrepance = true; // "Nesklenjenosti"
    bool podlaga = false;    // "Slikovna podlaga"
    bool mre = false;        // "Mreža površja"
    bool proso = false;      // "Prosojnica s točkami"
    bool ime = false;        // "Naslov načrta"
    bool ravnilo = true;     // "Ravnilo"
    bool kompas = true;      // "Kompas"
    bool hitro = true;       // "Hitro premikanje"
    bool tezisce = true;     // "Rotacija okoli težišča"
    bool stikala = true;     // "Upoštevaj stikala"
    bool radials = true;     // "Prikazuj radialne vizure"
    bool podrocje = false;   // "Predogled strani"
    int pointfilter = 0;     // "Filter za točke": 0 all, 1 junctions and ends, 2 junctions only
};
// One of the five display marks the drawing windows share ("mnufix", "mnutocke", "mnutekst",
// "mnuvizure", "mnustene") set in a window's checks; any other name changes nothing.
void SetSharedCheck(PlanChecks& checks, std::string_view name, bool on);

struct PlanViewState {
    double zoom = 100;     // twips of window per program unit
    double obrat = 0;      // rotation, degrees; north is drawn in the screen direction obrat
    double dx = 0, dy = 0; // pan, program units
    double scale = 500;    // drawing scale 1:scale
    double rulerlength = 10;
    int izbor = 0, obizbor = 0;   // selected shot (1-based) and object
    double tppx = 15, tppy = 15;  // screen twips per pixel
    int moving = 0;               // mouse button held in the window (0 none)
    int mousepressed = 0;         // a press was made since the activation
    std::string lastcode;         // current object's code at the last build; "xxx" after fitting to a layer
    std::string tag = "start";    // "start" until the first build, "ok" on a puppet hand-back
    double width = 0, height = 0; // window size, twips
    double titleheight = 300;     // height of the title label at the window's top, twips
    PlanChecks checks;
};

// A point in plan coordinates relative to the centre (u east, v south).
struct PlanPoint {
    double u = 0, v = 0;
    bool operator==(const PlanPoint&) const = default;
};

// Rotation terms and the projection of centre-relative coordinates (u east, v south, h down: the
// centre's height minus the point's) to screen twips. The plan ignores h; a tilted view (the
// profile, Tilt) also moves screen y with h and measures "oddaljenost" as the depth along the view.
struct PlanProjection {
    double zoom = 100, dx = 0, dy = 0, halfw = 0, halfh = 0;
    double rot11 = 1, rot12 = 0, rot21 = 0, rot22 = 1;
    double rot23 = 0;                          // screen y per unit of h
    bool tilted = false;                       // Distance is the depth (else screen y)
    double depth1 = 0, depth2 = 0, depth3 = 0; // depth per unit of u, v, h
    PlanProjection() = default;
    PlanProjection(const PlanViewState& v, double halfw, double halfh);
    // Turns the plan's rotation into the profile's view from the rotation's direction, tilted by
    // `tiltDegrees` (positive looks up): with a = -obrat and t = tilt,
    // sx = zoom (dx + cos a u + sin a v), sy = zoom (dy + cos t h - sin t (cos a v - sin a u)),
    // depth = -(sin t h + cos t (cos a v - sin a u)).
    void Tilt(double tiltDegrees);
    CanvasPoint ToTwips(double u, double v, double h = 0) const {
        return {zoom * (dx + rot11 * u + rot12 * v) + halfw,
                zoom * (dy + rot21 * u + rot22 * v + rot23 * h) + halfh};
    }
    // What colouring by "oddaljenost" measures of a point: its screen y (plan) or its depth (tilted).
    double Distance(double u, double v, double h) const {
        return tilted ? depth1 * u + depth2 * v + depth3 * h : ToTwips(u, v, h).y;
    }
    // The exact inverse: screen twips to centre-relative plan coordinates (zoom must be above 0).
    PlanPoint ToPlan(double x, double y) const {
        const double a = (x - halfw) / zoom - dx, b = (y - halfh) / zoom - dy;
        return {rot11 * a + rot21 * b, rot12 * a + rot22 * b};
    }
};

// An object's placement offset on one axis (0 for an index outside the table).
inline double OffsetOf(const std::vector<double>& axis, int obj) {
    return obj >= 0 && static_cast<std::size_t>(obj) < axis.size() ? axis[static_cast<std::size_t>(obj)] : 0;
}

// What a shot's passage is built from, independent of the view and the styling: the wall points
// a, b, c, d at both ends, the to-station, whether the shot falls, and its joins with the shots
// that continue it at its to-station (in tie-list order): the turn d into the neighbour in degrees
// and the neighbour's left, right and rectangular right points there.
struct PassageJoin {
    double d = 0;
    PlanPoint left, right, altRight;
};
struct PassageInput {
    PlanPoint a1, b1, c1, d1, a2, b2, c2, d2, s2;
    bool falling = false;
    int joinFirst = 0, joinCount = 0; // range in PlanScene::joins
};

// A wall point of a shot relative to the rotation centre, as a tilted view projects it: u east,
// v south, h down (the centre's height minus the point's).
struct WallPoint {
    double u = 0, v = 0, h = 0;
};
// The profile's passage walls of a shot, read from its record once per activation rather than on
// every repaint: the cross-sections a, b, c, d at both ends, and the shots that continue from its
// to-station (in tie-list order), each by its from-end's cross-section, a and b and c and d swapped
// where the passage turns back by more than 90 degrees. The first such join is kept with the walls
// (most shots have one at most), read with them in one go; any further ones in the scene's list.
struct ProfileJoin {
    WallPoint a, b, c, d;
};
struct ProfileWalls {
    int joinCount = 0;
    int moreFirst = 0; // where joins 2, 3, ... begin in PlanScene::profileJoins
    WallPoint a1, b1, c1, d1, a2, b2, c2, d2;
    ProfileJoin first;
    const ProfileJoin& Join(const std::vector<ProfileJoin>& more, int k) const {
        return k == 0 ? first : more[static_cast<std::size_t>(moreFirst + k - 1)];
    }
};
// Which view's passage inputs the scene keeps.
enum class SceneWalls { Plan, Profile };

// One drawn record of the scene, with the geometry that does not depend on the view: plan
// coordinates relative to the centre (u east, v south) and absolute heights.
struct PlanItem {
    DrawOrderRecord record;
    double u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    double height1 = 0, height2 = 0;
    // Index in PlanScene::passages (the plan) or PlanScene::profileWalls (the profile); -1 when the
    // shot has no passage dimensions.
    int passage = -1;
    bool misclosure = false; // the shot's tie list holds a misclosure
};

struct PlanScene {
    PlacementOffsets offsets;
    double centrex = 0, centrey = 0, centrez = 0;
    double seqmin = 0, seqmax = 0;
    double depthmin = 0, depthmax = 0;
    double distmin = 0, distmax = 0;
    // "oddaljenost" as the extended profile reads it: the value of an element is its north coordinate
    // (ShotPlace::sy1/sy2 hold the north of the ends), stations take their own, and the index grows
    // northwards (30 minus the plan's index).
    bool northward = false;
    // "oddaljenost" gives the nearest records the ramp's first entry (the profile's depth range):
    // entry 30 - Int((distmax - d) / (distmax - distmin) x 30) instead of Int(...).
    bool nearestFirst = false;
    std::vector<PlanItem> items; // draw order with geometry
    std::vector<PassageInput> passages;
    std::vector<PassageJoin> joins;
    std::vector<ProfileWalls> profileWalls;
    std::vector<ProfileJoin> profileJoins;
    std::uint64_t wallsComputed = 0; // the workspace's count when the passage inputs were read
    // Counts the times the records' geometry was placed (PlacePlanItems): whatever was worked out
    // from the records before is out of date once it moves.
    std::uint64_t placed = 0;
    // What the profile's depth order was last worked out for; the order stands while these do.
    struct DepthOrder {
        double depth1 = 0, depth2 = 0, depth3 = 0; // the projection's depth per unit of u, v, h
        std::uint64_t placed = 0;
        const PlanItem* items = nullptr;
        std::size_t count = 0;
        bool operator==(const DepthOrder&) const = default;
    };
    std::optional<DepthOrder> depthOrder;
    bool built = false;
    std::shared_ptr<const layers::OverlayScene> overlay; // the point overlay's, built when first drawn
};

// Ranges, centre and draw order of the checked objects (placement offsets included), with the
// plan geometry of every record relative to the centre.
void BuildPlanScene(const Workspace& ws, const PlanViewState& view, PlanScene& scene);
// Placement offsets, colouring ranges and rotation centre of the checked objects (the scene's frame,
// without records).
void BuildSceneFrame(const Workspace& ws, PlanScene& scene);
// Centre-relative geometry of the records after the centre changed, with the passage inputs of
// the plan's outlines or of the profile's walls.
void PlacePlanItems(const Workspace& ws, PlanScene& scene, SceneWalls walls = SceneWalls::Plan);
// The centroid of both ends of every drawn (status '2') shot of the checked objects; false when
// there is none.
bool PlanCentroid(const Workspace& ws, const PlacementOffsets& offsets, double& x, double& y, double& z);
// Puts the rotation centre on that centroid (geometry placed again); false, centre unchanged, when
// there is none.
bool CentreOnCentroid(const Workspace& ws, PlanScene& scene, SceneWalls walls = SceneWalls::Plan);
// The "oddaljenost" range: smallest and (largest + 1) screen y of the midpoints of the drawn legs.
void ComputeDistanceRange(const Workspace& ws, const PlanViewState& view, PlanScene& scene);
// Selection repair: an object or shot that does not exist is replaced by the first drawn shot.
void RepairPlanSelection(const Workspace& ws, PlanViewState& view);
// The zoom rounding of the view fit.
double RoundFitZoom(double zoom);
// Fits zoom and pan to the drawn shots (in the unrotated frame: east across, and north or, with
// `heightUp`, the height upwards); false when there is none.
bool FitPlanView(const Workspace& ws, PlanViewState& view, PlanScene& scene, bool heightUp = false);
// The zoom that fits the extent (centre-relative, u across, v down) into the window, as the view fit
// rounds it; an extent of 0.1 or less counts as 0.1.
void FitZoomToExtent(PlanViewState& view, double umin, double umax, double vmin, double vmax);

// The view marker of an activation after the scene frame was rebuilt: 0 fits the view, 99 keeps it
// and redraws only when asked, anything else redraws. A change of the current object's code resets
// the pan; with nothing checked after a layer fit the previous centre (old*) is put back.
int ActivationViewMarker(const Workspace& ws, PlanViewState& view, PlanScene& scene, double oldx, double oldy,
                         double oldz);
// The start of an activation: on a puppet hand-back (tag "ok") the tag is cleared and -1 returned;
// otherwise `build` rebuilds the scene's frame, the view marker is decided and, while "Rotacija
// okoli težišča" is checked, the centroid of the drawn shots becomes the rotation centre.
int StartActivation(Workspace& ws, PlanViewState& view, PlanScene& scene, const std::function<void()>& build);
// The redraw decision that ends an activation; `reloadIndex` is the view's character of the view
// reload flags, which a redraw sets to '-'.
bool ActivationRedraws(Workspace& ws, PlanViewState& view, int marker, std::size_t reloadIndex);

// The plan window's activation: rebuilds the scene and decides the view. Returns true when the
// picture must be redrawn.
bool ActivatePlan(Workspace& ws, PlanViewState& view, PlanScene& scene);

} // namespace vl
