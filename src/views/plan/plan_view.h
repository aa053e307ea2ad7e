#pragma once
// The plan's view state and its scene: what the plan window holds between repaints (zoom,
// rotation, pan, selection, the display checks) and what its activation prepares from the survey
// (placement offsets, rotation centre, colouring ranges, draw order, view fit). Plain C++: the plan
// window (views/plan/ui/tloris.h) owns one of each and the renderer (plan_renderer.h) reads them.

#include <string>
#include <vector>

#include "core/compute/placement.h"
#include "views/output/canvas.h"
#include "views/plan/draw_order.h"

namespace vl {

struct Workspace;

// Check marks of the plan window's menus, as they stand when the window loads.
struct PlanChecks {
    bool izbor = false;       // "Označi izbrano vizuro"
    bool fix = true;          // "Fiksne točke"
    bool tocke = true;        // "Točke"
    bool tekst = true;        // "Oznake točk"
    bool vizure = true;       // "Poligon"
    bool stene = false;       // "Prostori"
    bool imeobj = false;      // "Imena objektov"
    bool pritikline = true;   // "Pritikline"
    bool diskrepance = true;  // "Nesklenjenosti"
    bool podlaga = false;     // "Slikovna podlaga"
    bool mre = false;         // "Mreža površja"
    bool proso = false;       // "Prosojnica s točkami"
    bool ime = false;         // "Naslov načrta"
    bool ravnilo = true;      // "Ravnilo"
    bool kompas = true;       // "Kompas"
    bool hitro = true;        // "Hitro premikanje"
    bool tezisce = true;      // "Rotacija okoli težišča"
    bool stikala = true;      // "Upoštevaj stikala"
    bool radials = true;      // "Prikazuj radialne vizure"
    bool podrocje = false;    // "Predogled strani"
    int pointfilter = 0;      // "Filter za točke": 0 all, 1 junctions and ends, 2 junctions only
};

struct PlanViewState {
    double zoom = 100;    // twips of window per program unit
    double obrat = 0;     // rotation, degrees; north is drawn in the screen direction obrat
    double dx = 0, dy = 0; // pan, program units
    double scale = 500;   // drawing scale 1:scale
    double rulerlength = 10;
    int izbor = 0, obizbor = 0; // selected shot (1-based) and object
    double tppx = 15, tppy = 15; // screen twips per pixel
    int moving = 0;       // mouse button held in the window (0 none)
    int mousepressed = 0; // a press was made since the activation
    std::string lastcode; // current object's code at the last build; "xxx" after fitting to a layer
    std::string tag = "start"; // "start" until the first build, "ok" on a puppet hand-back
    double width = 0, height = 0; // window size, twips
    double titleheight = 300;     // height of the title label at the window's top, twips
    PlanChecks checks;
};

// Rotation terms and the projection of centre-relative plan coordinates to screen twips.
struct PlanProjection {
    double zoom = 100, dx = 0, dy = 0, halfw = 0, halfh = 0;
    double rot11 = 1, rot12 = 0, rot21 = 0, rot22 = 1;
    PlanProjection() = default;
    PlanProjection(const PlanViewState& v, double halfw, double halfh);
    CanvasPoint ToTwips(double u, double v) const {
        return {zoom * (dx + rot11 * u + rot12 * v) + halfw, zoom * (dy + rot21 * u + rot22 * v) + halfh};
    }
};

// An object's placement offset on one axis (0 for an index outside the table).
inline double OffsetOf(const std::vector<double>& axis, int obj) {
    return obj >= 0 && static_cast<std::size_t>(obj) < axis.size() ? axis[static_cast<std::size_t>(obj)] : 0;
}

// A point in plan coordinates relative to the centre (u east, v south).
struct PlanPoint {
    double u = 0, v = 0;
    bool operator==(const PlanPoint&) const = default;
};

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

// One drawn record of the scene, with the geometry that does not depend on the view: plan
// coordinates relative to the centre (u east, v south) and absolute heights.
struct PlanItem {
    DrawOrderRecord record;
    double u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    double height1 = 0, height2 = 0;
    int passage = -1; // index in PlanScene::passages; -1 when the shot has no passage dimensions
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
    std::vector<PlanItem> items; // draw order with geometry
    std::vector<PassageInput> passages;
    std::vector<PassageJoin> joins;
    bool built = false;
};

// Ranges, centre and draw order of the checked objects (placement offsets included), with the
// plan geometry of every record relative to the centre.
void BuildPlanScene(const Workspace& ws, const PlanViewState& view, PlanScene& scene);
// Centre-relative geometry of the records after the centre changed.
void PlacePlanItems(const Workspace& ws, PlanScene& scene);
// The centroid of both ends of every drawn (status '2') shot of the checked objects; false when
// there is none.
bool PlanCentroid(const Workspace& ws, const PlacementOffsets& offsets, double& x, double& y, double& z);
// The "oddaljenost" range: smallest and (largest + 1) screen y of the midpoints of the drawn legs.
void ComputeDistanceRange(const Workspace& ws, const PlanViewState& view, PlanScene& scene);
// Selection repair: an object or shot that does not exist is replaced by the first drawn shot.
void RepairPlanSelection(const Workspace& ws, PlanViewState& view);
// The zoom rounding of the view fit.
double RoundFitZoom(double zoom);
// Fits zoom and pan to the drawn shots (in the unrotated frame); false when there is none.
bool FitPlanView(const Workspace& ws, PlanViewState& view, PlanScene& scene);

// The plan window's activation: rebuilds the scene and decides the view. Returns true when the
// picture must be redrawn.
bool ActivatePlan(Workspace& ws, PlanViewState& view, PlanScene& scene);

} // namespace vl
