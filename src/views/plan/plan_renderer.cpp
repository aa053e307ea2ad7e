#include "views/plan/plan_renderer.h"

#include <cmath>

#include "core/workspace.h"
#include "graphics/graphic_settings.h"
#include "views/output/page_mapping.h"
#include "views/plan/plan_style.h"

namespace vl {

namespace {

constexpr double kClip = 200000;

Rgb ToRgb(const GraphicSettings& gs, Colour c) {
    const ColourChannels ch = SplitColour(gs.Resolve(c));
    return {ch.red, ch.green, ch.blue};
}

// Whole-pixel position of a screen coordinate, back in twips (halves to even, like the device).
double Snap(double twips, double tpp) {
    return std::nearbyint(twips / tpp) * tpp;
}

int RoundWidth(double w) {
    return static_cast<int>(std::nearbyint(w));
}

void FillRect(Canvas& c, double x1, double y1, double x2, double y2, Rgb colour) {
    Pen pen;
    pen.colour = colour;
    pen.width = 0;
    pen.style = LineStyle::None;
    c.SetPen(pen);
    c.SetFill({true, colour});
    const CanvasPoint r[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    c.Polygon(r);
    c.SetFill({});
}

// Station point: an ellipse on a two-pixel box with the point's size as pen width, then its label.
void DrawStation(Canvas& c, double x, double y, double tppx, double tppy, Rgb pointColour, double size,
                 const std::string& label, Rgb labelColour, double labelSize) {
    Pen pen;
    pen.colour = pointColour;
    pen.width = RoundWidth(size);
    c.SetPen(pen);
    c.Ellipse({x + tppx, y + tppy}, tppx, tppy);
    if (label.empty()) return;
    Font f;
    f.size = labelSize;
    f.colour = labelColour;
    c.SetFont(f);
    c.Text({x, y}, label);
}

} // namespace

PlanFrame PlanFrameOf(const Workspace& ws, const PlanViewState& view) {
    PlanFrame f;
    f.halfw = view.width / 2;
    f.halfh = view.height / 2;
    if (view.checks.podrocje && view.zoom > 0) {
        const double uf = ws.settings.unitfactor;
        f.pagehalfw = PageHalfOnScreen(ws.pageSetup.WidthMm(), view.zoom, view.scale, uf);
        f.pagehalfh = PageHalfOnScreen(ws.pageSetup.HeightMm(), view.zoom, view.scale, uf);
    }
    return f;
}

bool PlanUsesDistance(const Workspace& ws, const PlanViewState& view) {
    const GraphicSettings& gs = ws.graphics;
    const PlanChecks& c = view.checks;
    const auto D = ColouringMode::Oddaljenost;
    const bool fast = view.moving != 0 && c.hitro;
    if (fast && gs.shotcolormode != D) return false;
    return gs.shotcolormode == D || gs.shotwidthmode == D ||
           ((c.pritikline || c.stene) && gs.modelcolormode == D) ||
           (c.tocke && (gs.pointsizemode == D || gs.pointcolormode == D)) ||
           (c.tekst && (gs.labelsizemode == D || gs.labelcolormode == D));
}

void DrawPlanView(const Workspace& ws, const PlanViewState& view, PlanScene& scene, Canvas& window) {
    const GraphicSettings& gs = ws.graphics;
    const SurveyStore& store = ws.store;
    const PlanChecks& checks = view.checks;
    const PlanFrame frame = PlanFrameOf(ws, view);
    const double tppx = view.tppx > 0 ? view.tppx : 1;
    const double tppy = view.tppy > 0 ? view.tppy : 1;

    FillRect(window, 0, 0, view.width, view.height, ToRgb(gs, gs.backgroundcolor));

    // Page preview: the page in cyan, its drawing area in white.
    const PageSetup& page = ws.pageSetup;
    const bool preview = checks.podrocje && view.zoom > 0;
    const double mm = view.zoom * view.scale / (1000 * (ws.settings.unitfactor > 0 ? ws.settings.unitfactor : 1));
    const double pageLeft = frame.halfw - frame.pagehalfw, pageTop = frame.halfh - frame.pagehalfh;
    if (preview) {
        FillRect(window, pageLeft, pageTop, frame.halfw + frame.pagehalfw, frame.halfh + frame.pagehalfh,
                 {0, 255, 255});
        FillRect(window, pageLeft + page.left * mm, pageTop + page.top * mm, pageLeft + page.right * mm,
                 pageTop + page.bottom * mm, {255, 255, 255});
    }

    const PlanStyleSwitches sw = DecidePlanStyleSwitches(gs, view);
    const bool fastdraw = checks.hitro && view.moving != 0;
    const bool plaincolouring = !sw.notecolouring && !sw.objectcolouring;
    if (PlanUsesDistance(ws, view)) ComputeDistanceRange(ws, view, scene);
    const PlanProjection proj(view, frame.halfw, frame.halfh);

    Pen legPen;
    for (const PlanItem& it : scene.items) {
        if (it.record.hall) continue; // halls: drawn by the hall builder
        const int obj = it.record.obj, shot = it.record.index;
        const SurveyObject& o = store.object(obj);
        const Shot& s = o.shot(shot);
        if (!checks.radials && !s.shotto.empty() && s.shotto[0] == '*') continue;
        const CanvasPoint a = proj.ToTwips(it.u1, it.v1);
        const CanvasPoint b = proj.ToTwips(it.u2, it.v2);
        if (std::fabs(a.x) > kClip || std::fabs(a.y) > kClip || std::fabs(b.x) > kClip || std::fabs(b.y) > kClip)
            continue;
        const CanvasPoint pa{Snap(a.x, tppx), Snap(a.y, tppy)};
        const CanvasPoint pb{Snap(b.x, tppx), Snap(b.y, tppy)};
        const ShotPlace place{obj, shot, it.height1, it.height2, a.y, b.y};

        if (fastdraw) {
            legPen.colour = ToRgb(gs, gs.shotcolors[static_cast<std::size_t>(LegColourIndexByMode(gs, scene, o, place))]);
            legPen.width = 1;
            legPen.style = LineStyle::Solid;
            window.SetPen(legPen);
            window.Line(pa, pb);
            continue;
        }

        ShotStyle st = StyleShot(ws, view, scene, sw, place);

        if (sw.drawlegs) {
            legPen.colour = ToRgb(gs, st.legcolour);
            legPen.width = RoundWidth(st.legwidth);
            legPen.style = LineStyleFromCode(st.legstyle);
            window.SetPen(legPen);
            window.Line(pa, pb);
        }
        if (sw.drawpoints) {
            const unsigned f = s.drawflags;
            const bool fromOn = ((f & 4) || !plaincolouring) && ((f & 16) || checks.pointfilter == 0);
            const bool toOn = ((f & 8) || !plaincolouring) && ((f & 32) || checks.pointfilter == 0) &&
                              (!(f & 64) || checks.pointfilter != 2);
            if (fromOn)
                DrawStation(window, pa.x, pa.y, tppx, tppy, ToRgb(gs, st.frompointcolour), st.frompointsize,
                            st.fromlabel, ToRgb(gs, st.fromlabelcolour), st.fromlabelsize);
            if (toOn)
                DrawStation(window, pb.x, pb.y, tppx, tppy, ToRgb(gs, st.topointcolour), st.topointsize,
                            st.tolabel, ToRgb(gs, st.tolabelcolour), st.tolabelsize);
        }
        // Fixed station and the object's name, at the end of the shot that carries the fixed station.
        if (o.fixshot != 0 && (o.fixshot == shot || o.fixshot == -shot)) {
            const CanvasPoint at = o.fixshot == shot ? a : b;
            if (checks.fix) {
                const Rgb fc = ToRgb(gs, gs.fixcolor);
                Pen pen;
                pen.colour = fc;
                pen.width = 0;
                window.SetPen(pen);
                window.SetFill({true, fc});
                window.Ellipse(at, gs.fixsize / 2 * tppx, gs.fixsize / 2 * tppy);
                window.SetFill({});
            }
            if (checks.imeobj) {
                Font f;
                f.size = gs.labelsizes[0];
                f.colour = ToRgb(gs, gs.labelcolors[0]);
                window.SetFont(f);
                window.Text({at.x, at.y - 200}, o.objectname);
            }
        }
    }

    if (preview) {
        // The drawing area's inner edges and the page outline, inverted.
        Pen inv;
        inv.width = 1;
        inv.invert = true;
        window.SetPen(inv);
        const double l = pageLeft + page.left * mm, t = pageTop + page.top * mm;
        const double r = pageLeft + page.right * mm, btm = pageTop + page.bottom * mm;
        if (page.top > 0) window.Line({l, t}, {r, t});
        if (page.right < page.WidthMm()) window.Line({r, t}, {r, btm});
        if (page.bottom < page.HeightMm()) window.Line({l, btm}, {r, btm});
        if (page.left > 0) window.Line({l, t}, {l, btm});
        const double pr = frame.halfw + frame.pagehalfw, pbm = frame.halfh + frame.pagehalfh;
        window.Line({pageLeft, pageTop}, {pr, pageTop});
        window.Line({pr, pageTop}, {pr, pbm});
        window.Line({pageLeft, pageTop}, {pageLeft, pbm});
        window.Line({pageLeft, pbm}, {pr, pbm});
    }
}

} // namespace vl
