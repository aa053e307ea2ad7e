/*
 * Turns the survey store into the scene the plan draws and decides, at each activation, how the
 * window looks at it. The frame (offsets, ranges, centre) comes first, then the draw order, then
 * the geometry, which is stored relative to the centre and so has to be placed again whenever the
 * centre moves. Zoom, pan and selection live in the view and survive a rebuild; the scene is
 * refilled. ActivatePlan runs the whole chain and fits the view only when the marker is 0.
 */
#include "views/plan/plan_view.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/workspace.h"
#include "views/common/grid_fit.h"
#include "views/layers/overlay_drawing.h"
#include "views/layers/underlay_layer.h"
#include "views/plan/plan_elements.h"

namespace vl {

void SetSharedCheck(PlanChecks& checks, std::string_view name, bool on) {
    if (name == "mnufix") checks.fix = on;
    if (name == "mnutocke") checks.tocke = on;
    if (name == "mnutekst") checks.tekst = on;
    if (name == "mnuvizure") checks.vizure = on;
    if (name == "mnustene") checks.stene = on;
}

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kBig = 2000000000;

// Shot numbers start at 1 while shotstatus is indexed from 0. A number outside the string,
// negative ones included since the cast makes them huge, reads as '0' and so never counts as drawn
// ('2').
char StatusOf(const SurveyObject& o, int shot) {
    const auto k = static_cast<std::size_t>(shot);
    return k >= 1 && k <= o.shotstatus.size() ? o.shotstatus[k - 1] : '0';
}

} // namespace

PlanProjection::PlanProjection(const PlanViewState& v, double hw, double hh)
    : zoom(v.zoom), dx(v.dx), dy(v.dy), halfw(hw), halfh(hh) {
    // The angle is negated so that north turns clockwise on screen: with obrat 90, rot12 is -1 and
    // rot21 is 1, so a point due north (u 0, v -1) lands at x +1, y 0, to the right.
    const double a = -v.obrat * kPi / 180;
    rot11 = std::cos(a);
    rot12 = std::sin(a);
    rot21 = -std::sin(a);
    rot22 = std::cos(a);
}

// Everything is derived from rot11 and rot12, which stay as they are, so a second call replaces
// the tilt instead of adding to it. At tilt 0 both rot21 and rot22 become 0 and rot23 is 1: screen
// y then follows height alone. ToPlan inverts only the untilted terms.
void PlanProjection::Tilt(double tiltDegrees) {
    const double t = tiltDegrees * kPi / 180;
    const double ct = std::cos(t), st = std::sin(t);
    const double ca = rot11, sa = rot12;
    // q = ca v - sa u (the offset along the view in the level), h the height offset.
    rot21 = st * sa;
    rot22 = -st * ca;
    rot23 = ct;
    depth1 = ct * sa;
    depth2 = -ct * ca;
    depth3 = -st;
    tilted = true;
}

void PlacePlanItems(const Workspace& ws, PlanScene& scene, SceneWalls walls) {
    const SurveyStore& store = ws.store;
    // The items' passage indices and the join ranges point into these lists, so they are emptied
    // together and each index is set anew below.
    scene.passages.clear();
    scene.joins.clear();
    scene.profileWalls.clear();
    scene.profileJoins.clear();
    scene.wallsComputed = ws.wallsComputed;
    ++scene.placed;
    for (PlanItem& it : scene.items) {
        it.passage = -1;
        it.misclosure = false;
        // Hall records are not tied to a shot here and keep the geometry they had.
        if (it.record.hall) continue;
        const int i = it.record.obj;
        // A scene older than the data (an object closed since) keeps what is gone as it was.
        if (i < 1 || i > store.objectcount() || it.record.index < 1 ||
            it.record.index > store.object(i).shotcount())
            continue;
        const Shot& s = store.object(i).shot(it.record.index);
        const double ox = OffsetOf(scene.offsets.x, i), oy = OffsetOf(scene.offsets.y, i),
                     oz = OffsetOf(scene.offsets.z, i);
        it.u1 = s.endx1 + ox - scene.centrex;
        // North is endz and v grows southwards like screen y, hence the reversed difference: a
        // point at north 120 with the centre at 100 gets v = -20 and is drawn above the centre.
        it.v1 = scene.centrez - (s.endz1 + oz);
        it.u2 = s.endx2 + ox - scene.centrex;
        it.v2 = scene.centrez - (s.endz2 + oz);
        it.height1 = s.endy1 + oy;
        it.height2 = s.endy2 + oy;
        it.misclosure = HasTieWithStatus(store.object(i), it.record.index, 0, '-');
        // Without bit 128 the shot gets no wall data and its passage stays -1.
        if (!(s.drawflags & 128)) continue;
        if (walls == SceneWalls::Plan) {
            // The size before the push is the index of the element about to be added.
            it.passage = static_cast<int>(scene.passages.size());
            scene.passages.push_back(PreparePassage(store.object(i), i, it.record.index, scene, scene.joins));
        } else {
            it.passage = static_cast<int>(scene.profileWalls.size());
            scene.profileWalls.push_back(
                PrepareProfileWalls(store.object(i), i, it.record.index, scene, scene.profileJoins));
        }
    }
}

void BuildSceneFrame(const Workspace& ws, PlanScene& scene) {
    const SurveyStore& store = ws.store;
    scene.offsets = ComputePlacementOffsets(store);
    scene.overlay.reset(); // the point overlay is built again from its table when next drawn
    const PlacementOffsets& off = scene.offsets;

    double sx = 0, sy = 0, sz = 0;
    int checked = 0;
    // The ranges start inverted, so the first checked object replaces both ends; with none checked
    // each minimum stays above its maximum.
    scene.depthmin = kBig;
    scene.depthmax = -kBig;
    scene.seqmin = 65535;
    scene.seqmax = 0;
    for (int i = 1; i <= store.objectcount(); ++i) {
        const SurveyObject& o = store.object(i);
        if (!o.drawobject) continue;
        ++checked;
        sx += OffsetOf(off.x, i);
        sy += OffsetOf(off.y, i);
        sz += OffsetOf(off.z, i);
        scene.depthmin = std::min(scene.depthmin, OffsetOf(off.y, i) + o.glomin);
        scene.depthmax = std::max(scene.depthmax, OffsetOf(off.y, i) + o.glomax);
        scene.seqmin = std::min(scene.seqmin, static_cast<double>(o.tmin));
        scene.seqmax = std::max(scene.seqmax, static_cast<double>(o.tmax));
    }
    const int cur = store.currentobject;
    // The centre is the current object's offset if that object is checked, otherwise the mean
    // offset of the checked objects, otherwise the origin.
    if (cur >= 1 && cur <= store.objectcount() && store.object(cur).drawobject) {
        scene.centrex = OffsetOf(off.x, cur);
        scene.centrey = OffsetOf(off.y, cur);
        scene.centrez = OffsetOf(off.z, cur);
    } else if (checked > 0) {
        scene.centrex = sx / checked;
        scene.centrey = sy / checked;
        scene.centrez = sz / checked;
    } else {
        scene.centrex = scene.centrey = scene.centrez = 0;
    }
    // The margin keeps the range from being empty when an object is checked: a flat survey at
    // height 400 gives 399 to 401.
    scene.depthmax += 1;
    scene.depthmin -= 1;
}

void BuildPlanScene(const Workspace& ws, const PlanViewState& view, PlanScene& scene) {
    const SurveyStore& store = ws.store;
    // The frame has to come first: the draw order reads its offsets and the placement its centre.
    BuildSceneFrame(ws, scene);
    const PlacementOffsets& off = scene.offsets;
    const std::vector<DrawOrderRecord> order = BuildDrawOrder(store, off, view.checks.stikala);
    scene.items.assign(order.size(), PlanItem{});
    for (std::size_t k = 0; k < order.size(); ++k) scene.items[k].record = order[k];
    PlacePlanItems(ws, scene);
    scene.built = true;
}

// Every shot adds both ends, so a station shared by several shots weighs once for each. One shot
// from x 0 to 10 in an object offset by 5 sums to 0 + 10 + 2 * 5 = 20 over n = 2, giving 10. When
// no shot is drawn, x, y and z are left untouched.
bool PlanCentroid(const Workspace& ws, const PlacementOffsets& off, double& x, double& y, double& z) {
    const SurveyStore& store = ws.store;
    double sx = 0, sy = 0, sz = 0;
    long long n = 0;
    for (int i = 1; i <= store.objectcount(); ++i) {
        const SurveyObject& o = store.object(i);
        if (!o.drawobject) continue;
        const double ox = OffsetOf(off.x, i), oy = OffsetOf(off.y, i), oz = OffsetOf(off.z, i);
        for (int k = 1; k <= o.shotcount(); ++k) {
            if (StatusOf(o, k) != '2') continue;
            const Shot& s = o.shot(k);
            sx += s.endx1 + s.endx2 + 2 * ox;
            sy += s.endy1 + s.endy2 + 2 * oy;
            sz += s.endz1 + s.endz2 + 2 * oz;
            n += 2;
        }
    }
    if (n == 0) return false;
    x = sx / static_cast<double>(n);
    y = sy / static_cast<double>(n);
    z = sz / static_cast<double>(n);
    return true;
}

bool CentreOnCentroid(const Workspace& ws, PlanScene& scene, SceneWalls walls) {
    double x, y, z;
    if (!PlanCentroid(ws, scene.offsets, x, y, z)) return false;
    scene.centrex = x;
    scene.centrey = y;
    scene.centrez = z;
    PlacePlanItems(ws, scene, walls);
    return true;
}

void ComputeDistanceRange(const Workspace&, const PlanViewState& view, PlanScene& scene) {
    // The legs the draw order holds: the same shots the renderer colours by this range.
    const PlanProjection p(view, 0, view.height / 2);
    scene.distmin = kBig;
    scene.distmax = -kBig;
    for (const PlanItem& it : scene.items) {
        if (it.record.hall) continue;
        const double m = (p.ToTwips(it.u1, it.v1).y + p.ToTwips(it.u2, it.v2).y) / 2;
        scene.distmin = std::min(scene.distmin, m);
        scene.distmax = std::max(scene.distmax, m);
    }
    // The extra 1 avoids an empty range and keeps the farthest leg's fraction below 1: midpoints
    // from 100 to 500 give at most 400 / 401.
    scene.distmax += 1;
}

void RepairPlanSelection(const Workspace& ws, PlanViewState& view) {
    const SurveyStore& store = ws.store;
    const int count = store.objectcount();
    // An object number of 0 passes this test, but its status length is 0, so any shot number then
    // fails the check below.
    if (view.obizbor > count || view.obizbor < 0) view.obizbor = store.currentobject;
    auto statusLength = [&](int obj) {
        return obj >= 1 && obj <= count ? static_cast<int>(store.object(obj).shotstatus.size()) : 0;
    };
    auto firstDrawn = [&](int obj) {
        const SurveyObject& o = store.object(obj);
        for (int k = 1; k <= o.shotcount(); ++k)
            if (StatusOf(o, k) == '2') return k;
        return 0;
    };
    auto isChecked = [&](int obj) { return obj >= 1 && obj <= count && store.object(obj).drawobject; };
    // A shot number within the status string is accepted as it stands, whether or not that shot is
    // drawn or its object checked.
    if (view.izbor <= 0 || view.izbor > statusLength(view.obizbor)) {
        const int cur = store.currentobject;
        if (isChecked(cur)) {
            view.obizbor = cur;
            // When the current object has no drawn shot, izbor keeps its old number, which the
            // next test measures against this object.
            if (const int k = firstDrawn(cur)) view.izbor = k;
        }
        if (!isChecked(view.obizbor) || view.izbor <= 0 || view.izbor > statusLength(view.obizbor)) {
            for (int i = 1; i <= count; ++i) {
                if (isChecked(i)) {
                    view.obizbor = i;
                    // This is 0, no shot selected, when the object has none drawn.
                    view.izbor = firstDrawn(i);
                }
                if (isChecked(view.obizbor)) break;
            }
        }
    }
}

// Each step rounds down, so the fitted extent never outgrows the window, and feeds the next one:
// 0.37 becomes 0.3, 47.6 becomes 47 and then 40, 179 becomes 170 and then 150. Values of 0.1 or
// less pass unchanged.
double RoundFitZoom(double z) {
    if (z > 0.1 && z < 1) z = std::floor(10 * z) / 10;
    if (z > 1) z = std::floor(z);
    if (z > 10) z = std::floor(z / 10) * 10;
    if (z > 100) z = std::floor(z / 50) * 50;
    return z;
}

bool FitPlanView(const Workspace& ws, PlanViewState& view, PlanScene& scene, bool heightUp) {
    const SurveyStore& store = ws.store;
    const PlacementOffsets& off = scene.offsets;
    double umin = kBig, umax = -kBig, vmin = kBig, vmax = -kBig;
    bool found = false;
    for (int i = 1; i <= store.objectcount(); ++i) {
        const SurveyObject& o = store.object(i);
        if (!o.drawobject) continue;
        const double ox = OffsetOf(off.x, i), oy = OffsetOf(off.y, i), oz = OffsetOf(off.z, i);
        for (int k = 1; k <= o.shotcount(); ++k) {
            if (StatusOf(o, k) != '2') continue;
            const Shot& s = o.shot(k);
            for (const auto& [e, y, n] :
                 {std::tuple{s.endx1, s.endy1, s.endz1}, std::tuple{s.endx2, s.endy2, s.endz2}}) {
                const double u = e + ox - scene.centrex;
                // Both forms grow downwards like screen y, so height and north are subtracted from
                // the centre.
                const double v = heightUp ? scene.centrey - (y + oy) : -(n + oz - scene.centrez);
                umin = std::min(umin, u);
                umax = std::max(umax, u);
                vmin = std::min(vmin, v);
                vmax = std::max(vmax, v);
                found = true;
            }
        }
    }
    // The pan brings the middle of the extent to the window's centre: u from -20 to 60 gives dx =
    // -20.
    view.dx = -(umin + umax) / 2;
    view.dy = -(vmin + vmax) / 2;
    // Without a drawn shot the pan is reset, the zoom stays, and the result lets the caller try
    // another fit.
    if (!found) {
        view.dx = view.dy = 0;
        return false;
    }
    FitZoomToExtent(view, umin, umax, vmin, vmax);
    return true;
}

void FitZoomToExtent(PlanViewState& view, double umin, double umax, double vmin, double vmax) {
    // An extent of 0.1 or less becomes 0.1 about its middle.
    auto widen = [](double& lo, double& hi) {
        if (lo >= hi - 0.1) {
            const double mid = (lo + hi) / 2;
            lo = mid - 0.05;
            hi = mid + 0.05;
        }
    };
    widen(umin, umax);
    widen(vmin, vmax);
    // The factor 2 lets the extent take at most half of the window each way: a width of 12000
    // twips and an extent of 60 give 12000 / 120 = 100, a picture 6000 twips wide.
    const double z = std::min(view.width / (2 * (umax - umin)), view.height / (2 * (vmax - vmin)));
    // A window without size gives 0 here and leaves the zoom as it was.
    if (z > 0 && std::isfinite(z)) view.zoom = RoundFitZoom(z);
}

int ActivationViewMarker(const Workspace& ws, PlanViewState& view, PlanScene& scene, double oldx, double oldy,
                         double oldz) {
    int keepview = 0;
    const SurveyStore& store = ws.store;
    bool anyChecked = false;
    for (int i = 1; i <= store.objectcount(); ++i) anyChecked = anyChecked || store.object(i).drawobject;
    const int cur = store.currentobject;
    const std::string code =
        cur >= 1 && cur <= store.objectcount() ? store.object(cur).objectid : std::string();
    if (anyChecked) {
        // An empty code (nothing built yet) or "xxx" (last fitted to a layer) leaves the marker at
        // 0, so the first checked object gets a fresh fit.
        if (!view.lastcode.empty() && view.lastcode != "xxx") {
            keepview = 1;
            if (view.lastcode != code)
                view.dx = view.dy = 0;
            else
                keepview = 99;
        }
        view.lastcode = code;
    } else if (view.lastcode == "xxx") {
        keepview = 1;
        // The rebuild has put the centre at the origin because nothing is checked, while the zoom
        // and pan still belong to the earlier centre.
        scene.centrex = oldx;
        scene.centrey = oldy;
        scene.centrez = oldz;
    }
    return keepview;
}

bool ActivationRedraws(Workspace& ws, PlanViewState& view, int keepview, std::size_t reloadIndex) {
    const bool reload = ws.viewReload.size() > reloadIndex && ws.viewReload[reloadIndex] == '+';
    if (view.mousepressed == 1 || keepview != 99 || reload || view.tag == "start") {
        // Clearing "start" and the reload flag lets the next activation skip the redraw if nothing
        // else asks for one.
        view.tag.clear();
        if (ws.viewReload.size() > reloadIndex) ws.viewReload[reloadIndex] = '-';
        if (view.mousepressed != 1) view.moving = 0;
        return true;
    }
    return false;
}

int StartActivation(Workspace& ws, PlanViewState& view, PlanScene& scene,
                    const std::function<void()>& build) {
    if (view.tag == "ok") {
        view.tag.clear();
        return -1;
    }
    // Saved before the build, which overwrites the centre.
    const double oldx = scene.centrex, oldy = scene.centrey, oldz = scene.centrez;
    build();
    const int keepview = ActivationViewMarker(ws, view, scene, oldx, oldy, oldz);
    // This comes after the marker, so the centroid wins over a restored centre. Only the centre
    // changes here; the caller must place the records again.
    if (view.checks.tezisce) {
        double x, y, z;
        if (PlanCentroid(ws, scene.offsets, x, y, z)) {
            scene.centrex = x;
            scene.centrey = y;
            scene.centrez = z;
        }
    }
    return keepview;
}

bool ActivatePlan(Workspace& ws, PlanViewState& view, PlanScene& scene) {
    const int keepview = StartActivation(ws, view, scene, [&] { BuildPlanScene(ws, view, scene); });
    if (keepview < 0) return false;
    // The build placed the records around the frame's centre, which StartActivation may have moved
    // since.
    PlacePlanItems(ws, scene);

    RepairPlanSelection(ws, view);
    FindNoteKeywordExtents(ws.graphics.notes, ws.store);

    ComputeDistanceRange(ws, view, scene);
    // The chain stops at the first source that yields an extent: drawn shots, then the grid, then
    // the point overlay, and the underlay last.
    if (keepview == 0 && !FitPlanView(ws, view, scene) && !FitViewToGrid(ws, view, scene, false) &&
        !layers::FitViewToOverlay(ws, view, scene, false))
        layers::FitViewToUnderlay(ws, view, scene, false);
    return ActivationRedraws(ws, view, keepview, 1);
}

} // namespace vl
