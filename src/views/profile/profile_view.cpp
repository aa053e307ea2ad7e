#include "views/profile/profile_view.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/compute/placement.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "state/colouring.h"
#include "state/graphic_settings.h"
#include "views/common/grid_fit.h"
#include "views/layers/overlay_drawing.h"
#include "views/layers/underlay_layer.h"
#include "views/output/sort_alongside.h"
#include "views/plan/draw_order.h"
#include "views/plan/plan_renderer.h"
#include "views/plan/plan_style.h"

namespace vl {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kNoDepth = 2000000000;

} // namespace

double NormaliseRotation(double obrat) {
    if (!std::isfinite(obrat)) return 0;
    // As many single steps of 360 as bring it into range, taken at once: a value above 360 ends in
    // (0, 360], one below 0 in [0, 360).
    if (obrat > 360) obrat -= 360 * std::ceil(obrat / 360 - 1);
    if (obrat < 0) obrat += 360 * std::ceil(-obrat / 360);
    while (obrat > 360) obrat -= 360; // what rounding may leave
    while (obrat < 0) obrat += 360;
    return obrat;
}

PlanProjection ProfileProjection(const PlanViewState& view, double tilt, double halfw, double halfh) {
    PlanProjection p(view, halfw, halfh);
    p.Tilt(tilt);
    return p;
}

double ProfileDepth(const PlanScene& scene, const PlanViewState& view, double tilt, int obj, double x,
                    double y, double z) {
    PlanMapper m;
    m.scene = &scene;
    m.proj = ProfileProjection(view, tilt, 0, 0);
    return m.Distance(obj, x, y, z);
}

void SortProfileDrawOrder(const Workspace& ws, const PlanViewState& view, double tilt, PlanScene& scene,
                          Canvas* threads) {
    auto run = [threads](std::size_t count, const Canvas::Task& task) {
        if (threads)
            threads->Alongside(count, task);
        else
            for (std::size_t k = 0; k < count; ++k) task(k);
    };
    const SurveyStore& store = ws.store;
    PlanMapper m;
    m.scene = &scene;
    m.proj = ProfileProjection(view, tilt, 0, 0);
    const PointValue nearness = [&m](int obj, double x, double y, double z) {
        return -m.Distance(obj, x, y, z);
    };
    // The order (and the depth range) stand while the records, their places and the direction of view
    // do: a repaint that does not turn the view (a wheel notch, a selection step, a move) keeps them.
    // A hall's depth comes from its object's room records, not from the scene: a scene with halls is
    // always sorted again.
    const PlanScene::DepthOrder key{m.proj.depth1, m.proj.depth2,      m.proj.depth3,
                                    scene.placed,  scene.items.data(), scene.items.size()};
    if (m.proj.tilted && scene.depthOrder == key) return;
    scene.depthOrder.reset();

    // The shots' depths in stretches side by side; the halls', which read their objects' room
    // records once each, after them.
    const std::size_t n = scene.items.size();
    constexpr std::size_t kStretches = 16;
    std::vector<double> depth(n, 0);
    auto stretch = [n](std::size_t k) { return n * k / kStretches; };
    run(kStretches, [&](std::size_t k) {
        for (std::size_t i = stretch(k); i < stretch(k + 1); ++i) {
            const PlanItem& it = scene.items[i];
            if (it.record.hall) continue;
            const double h1 = scene.centrey - it.height1, h2 = scene.centrey - it.height2;
            depth[i] = m.proj.Distance((it.u1 + it.u2) / 2, (it.v1 + it.v2) / 2, (h1 + h2) / 2);
        }
    });
    std::map<int, std::vector<HallPart>> halls; // read once per object and sort
    for (std::size_t i = 0; i < n; ++i) {
        const PlanItem& it = scene.items[i];
        if (!it.record.hall) continue;
        depth[i] = -kNoDepth;
        const int obj = it.record.obj;
        if (obj < 1 || obj > store.objectcount()) continue;
        const SurveyObject& o = store.object(obj);
        auto found = halls.find(obj);
        if (found == halls.end()) found = halls.emplace(obj, ReadHalls(o.roomrecord)).first;
        for (const HallPart& h : found->second) {
            double lowest = 0;
            if (h.part == it.record.index && HallLowestValue(o, obj, h, nearness, lowest)) depth[i] = -lowest;
        }
    }

    // Nearest first; equal depths by object, shots before halls, then by number. The keys are sorted
    // with their items' numbers beside them, not read through the numbers: the comparisons, and so
    // the order, are the same, without a trip to the item records for each. No two items are equal in
    // this order, so sorting on the threads gives the one order there is.
    struct Key {
        double depth;
        int obj, index;
        bool hall;
        std::size_t item;
    };
    std::vector<Key> keys(n);
    for (std::size_t i = 0; i < n; ++i) {
        const DrawOrderRecord& r = scene.items[i].record;
        keys[i] = {depth[i], r.obj, r.index, r.hall, i};
    }
    SortAlongside(run, keys, [](const Key& a, const Key& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.obj != b.obj) return a.obj < b.obj;
        if (a.hall != b.hall) return !a.hall;
        return a.index < b.index;
    });
    std::vector<PlanItem> sorted(n);
    run(kStretches, [&](std::size_t k) {
        for (std::size_t j = stretch(k); j < stretch(k + 1); ++j) sorted[j] = scene.items[keys[j].item];
    });
    scene.distmin = kNoDepth;
    scene.distmax = -kNoDepth;
    for (const double d : depth) {
        scene.distmin = std::min(scene.distmin, d);
        scene.distmax = std::max(scene.distmax, d);
    }
    scene.distmax += 1;
    scene.items = std::move(sorted);
    scene.nearestFirst = true;
    if (m.proj.tilted && halls.empty()) {
        scene.depthOrder = key;
        scene.depthOrder->items = scene.items.data(); // the sorted records' own
    }
}

void BuildProfileItems(const Workspace& ws, const PlanViewState& view, double tilt, PlanScene& scene) {
    const std::vector<DrawOrderInput> records =
        DrawOrderInputs(ws.store, view.checks.stikala, [](int, double, double, double) { return 0.0; });
    scene.items.assign(records.size(), PlanItem{});
    for (std::size_t k = 0; k < records.size(); ++k) scene.items[k].record = records[k].record;
    PlacePlanItems(ws, scene, SceneWalls::Profile);
    SortProfileDrawOrder(ws, view, tilt, scene);
    scene.built = true;
}

bool ActivateProfile(Workspace& ws, PlanViewState& view, double tilt, PlanScene& scene) {
    const int marker = StartActivation(ws, view, scene, [&] { BuildSceneFrame(ws, scene); });
    if (marker < 0) return false;
    view.obrat = NormaliseRotation(view.obrat);
    RepairPlanSelection(ws, view);
    FindNoteKeywordExtents(ws.graphics.notes, ws.store);
    BuildProfileItems(ws, view, tilt, scene);
    if (marker == 0 && !FitPlanView(ws, view, scene, true) && !FitViewToGrid(ws, view, scene, true) &&
        !layers::FitViewToOverlay(ws, view, scene, true))
        layers::FitViewToUnderlay(ws, view, scene, true);
    return ActivationRedraws(ws, view, marker, 0);
}

// ---------------------------------------------------------------------------------------------
// Passage walls

void ProfilePassage(const GraphicSettings& gs, const PlanScene& scene, const PlanItem& item,
                    const PlanMapper& m, PassagePolygons& out) {
    out.clear();
    if (item.passage < 0 || static_cast<std::size_t>(item.passage) >= scene.profileWalls.size()) return;
    const ProfileWalls& w = scene.profileWalls[static_cast<std::size_t>(item.passage)];
    auto P = [&m](const WallPoint& p) { return m.Snap(m.proj.ToTwips(p.u, p.v, p.h)); };
    const CanvasPoint a1 = P(w.a1), b1 = P(w.b1), c1 = P(w.c1), d1 = P(w.d1);
    CanvasPoint a2 = P(w.a2), b2 = P(w.b2), c2 = P(w.c2), d2 = P(w.d2);

    if (gs.modeljoin == 1 && w.joinCount > 0) {
        auto pull = [&](CanvasPoint p1, CanvasPoint p2) {
            return m.Snap({p1.x + 0.7 * (p2.x - p1.x), p1.y + 0.7 * (p2.y - p1.y)});
        };
        a2 = pull(a1, a2), b2 = pull(b1, b2), c2 = pull(c1, c2), d2 = pull(d1, d2);
        for (int k = 0; k < w.joinCount; ++k) {
            const ProfileJoin& j = w.Join(scene.profileJoins, k);
            const CanvasPoint na = P(j.a), nb = P(j.b), nc = P(j.c), nd = P(j.d);
            out.Add({b2, nb, nc, c2});
            out.Add({c2, nc, na, a2});
            out.Add({a2, na, nd, d2});
            out.Add({d2, nd, nb, b2});
        }
    }
    out.Add({b1, b2, c2, c1});
    out.Add({a1, a2, d2, d1});
    out.Add({c1, c2, a2, a1});
    out.Add({d1, d2, b2, b1});
}

// ---------------------------------------------------------------------------------------------
// View-orientation indicator

void DrawViewOrientation(Canvas& c, const FurnitureTarget& t, double top, int type, double obrat, double tilt,
                         Rgb colour) {
    auto P = [&](CanvasPoint p) { return t.toCanvas ? t.toCanvas(p) : p; };
    Font font;
    font.colour = colour;
    if (t.page) {
        // The printed page carries the direction as seen from the viewer and the tilt, as text.
        font.colour = {0, 0, 0};
        c.SetFont(font);
        c.Text(P({4, top}), "Smer pogleda: " + text::PrintedNumber(std::floor(360 - obrat)) + "\xC2\xB0");
        c.Text(P({4, top + 5}), "Naklon pogleda: " + text::PrintedNumber(std::floor(tilt)) + "\xC2\xB0");
        return;
    }
    const CanvasPoint D{500, top + 550}, T{1100, top + 550};
    constexpr double R = 500;
    // Direction d clockwise from straight up; tilt a counter-clockwise from the right.
    auto dir = [&](double d, double r) {
        const double x = d * kPi / 180;
        return CanvasPoint{D.x + r * std::sin(x), D.y - r * std::cos(x)};
    };
    auto tiltPoint = [&](double a, double r) {
        const double x = a * kPi / 180;
        return CanvasPoint{T.x + r * std::cos(x), T.y - r * std::sin(x)};
    };
    Pen pen;
    pen.colour = colour;
    pen.width = 1;
    c.SetPen(pen);
    c.SetFill({});
    c.Ellipse(D, R, R);
    std::vector<CanvasPoint> half;
    for (int k = 0; k <= 36; ++k) half.push_back(tiltPoint(-90 + 5.0 * k, R));
    half.push_back(T);
    half.push_back(half.front());
    c.Polyline(half);

    const CanvasPoint dtip = dir(obrat, R), ttip = tiltPoint(tilt, R);
    if (type == 1) {
        c.Line(D, dtip);
        c.Line(T, ttip);
        Pen dot = pen;
        dot.width = 0;
        c.SetPen(dot);
        c.SetFill({true, colour});
        c.Ellipse(dtip, 1.5 * t.tppx, 1.5 * t.tppx);
        c.Ellipse(ttip, 1.5 * t.tppx, 1.5 * t.tppx);
        c.SetFill({});
        c.SetPen(pen);
    } else if (type == 2) {
        c.Line(dir(obrat + 180, R), dtip);
        c.Line(dir(obrat + 30, 300), dtip);
        c.Line(dir(obrat - 30, 300), dtip);
        c.Line(T, ttip);
        c.Line(tiltPoint(tilt + 15, 380), ttip);
        c.Line(tiltPoint(tilt - 15, 380), ttip);
    } else if (type == 3) {
        const CanvasPoint tail = dir(obrat + 180, 300);
        c.SetFill({true, colour});
        const CanvasPoint solid[] = {dtip, tail, dir(obrat - 150, R), dtip};
        c.Polygon(solid);
        c.SetFill({});
        const CanvasPoint open[] = {dtip, tail, dir(obrat + 150, R), dtip};
        c.Polygon(open);
        c.SetFill({true, colour});
        const CanvasPoint tsolid[] = {ttip, T, tiltPoint(tilt + 90, 50), ttip};
        c.Polygon(tsolid);
        c.SetFill({});
        const CanvasPoint topen[] = {ttip, T, tiltPoint(tilt - 90, 50), ttip};
        c.Polygon(topen);
        return; // type 3 writes no values
    }
    if (type == 1 || type == 2) {
        c.SetFont(font);
        // Each value is printed as a number, but stands 40 twips further left for every character of
        // the value as plain text, without the printed form's blanks.
        auto left = [](double from, double v) {
            return from - 40.0 * static_cast<double>(text::PlainNumber(v).size());
        };
        c.Text({left(500, obrat), top + 650}, text::PrintedNumber(obrat));
        c.Text({left(1300, tilt), top + 650}, text::PrintedNumber(tilt));
    }
}

// ---------------------------------------------------------------------------------------------
// Repaint

void DrawProfileView(const Workspace& ws, const PlanViewState& view, double tilt, PlanScene& scene,
                     Canvas& window, Canvas* page, const PageRules& rules) {
    const GraphicSettings& gs = ws.graphics;
    const bool fastdrag = view.checks.hitro && view.moving != 0;
    if (!fastdrag || gs.shotcolormode == ColouringMode::Oddaljenost)
        SortProfileDrawOrder(ws, view, tilt, scene, &window);
    ViewVariant v;
    v.kind = ViewKind::Profile;
    v.tilted = true;
    v.tilt = tilt;
    // The window's length and the page's scale are written as numbers, with a blank on either side;
    // the page's length as plain text.
    v.rulerLabels = {RulerNumber::Printed, RulerNumber::Plain, RulerNumber::Printed};
    v.passage = [&gs, &scene](const PlanItem& it, const ShotStyle&, const PlanMapper& m,
                              PassagePolygons& out) { ProfilePassage(gs, scene, it, m, out); };
    const Rgb infra = PaintColour(gs, gs.infracolor);
    v.indicator = [&](Canvas& c, const FurnitureTarget& t, double top) {
        DrawViewOrientation(c, t, top, gs.compasstype, view.obrat, tilt, infra);
    };
    DrawPlanView(ws, view, scene, window, page, &v, rules);
}

} // namespace vl
