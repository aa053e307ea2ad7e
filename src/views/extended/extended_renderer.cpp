#include "views/extended/extended_renderer.h"

#include <algorithm>
#include <cmath>

#include "core/compute/compute.h"
#include "core/model/switches.h"
#include "core/text/number.h"
#include "core/workspace.h"
#include "state/graphic_settings.h"
#include "views/layers/grid_layers.h"
#include "views/layers/underlay_layer.h"
#include "views/output/grid_marks.h"
#include "views/output/page_mapping.h"
#include "views/plan/plan_elements.h"
#include "views/plan/plan_renderer.h"
#include "views/plan/plan_style.h"

namespace vl::extended {
namespace {

constexpr double kClip = 200000;
constexpr double kRad = kComputePi / 180;

double Num(const std::string& s) {
    return text::NumericValue(s);
}

CanvasPoint Lerp(CanvasPoint a, CanvasPoint b, double f) {
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
}

// Up and down wall points at (x, y) for heights U and D, inclination i (degrees), side s (+1/-1).
void WallPoints(CanvasPoint at, double z, double U, double D, double incl, double s, bool vertical,
                CanvasPoint& top, CanvasPoint& bottom) {
    if (vertical) {
        top = {at.x, at.y - z * U};
        bottom = {at.x, at.y + z * D};
        return;
    }
    const double i = incl * kRad;
    top = {at.x - s * z * U * std::sin(i), at.y - z * U * std::cos(i)};
    bottom = {at.x + s * z * D * std::sin(i), at.y + z * D * std::cos(i)};
}

// How one target draws: the window snaps to whole pixels, the page keeps screen twips unrounded and
// scales pen widths to the printer.
struct Target {
    Canvas& c;
    bool page = false;
    double tppx = 15, tppy = 15;
    double mmPerTwip = 0;
    PageRules rules;
    CanvasPoint Snap(CanvasPoint p) const {
        if (page) return p;
        return {std::nearbyint(p.x / tppx) * tppx, std::nearbyint(p.y / tppy) * tppy};
    }
    // Where a wall corner goes: on the window's pixels, or on whole twips where the page's rules ask.
    CanvasPoint Corner(CanvasPoint p) const {
        if (page && rules.fileWallCorners) return {std::nearbyint(p.x), std::nearbyint(p.y)};
        return Snap(p);
    }
};

} // namespace

bool WallModeOf(const GraphicSettings& gs, int switchCode) {
    return switchCode == 1 || (gs.wallmode == WallMode::Klasika && switchCode != 2);
}

CanvasPoint ExtendedToScreen(const ExtendedModel& m, const ExtendedView& v, int o, const Point3& p) {
    const ObjectModel& om = m.object(o);
    return {v.width / 2 + m.zoom * (m.panx + p.x + om.placex),
            v.height / 2 + m.zoom * (m.pany - p.y - om.placey)};
}

ExtendedPassage BuildExtendedPassage(const Workspace& ws, const ExtendedModel& m, const ExtendedView& v,
                                     int o, int k, int updown,
                                     const std::function<CanvasPoint(CanvasPoint)>& snap, bool fileCorners) {
    ExtendedPassage out;
    const GraphicSettings& gs = ws.graphics;
    const SurveyObject& obj = ws.store.object(o);
    const ObjectModel& om = m.object(o);
    const int n = std::min(obj.shotcount(), om.shotcount());
    const Shot& s = obj.shot(k);
    const double z = m.zoom;
    const double U1 = Num(s.up1), D1 = Num(s.down1);
    const double U2 = s.up2.empty() ? U1 : Num(s.up2), D2 = s.down2.empty() ? D1 : Num(s.down2);
    const CanvasPoint p1 = ExtendedToScreen(m, v, o, om.unfold[k].p1),
                      p2 = ExtendedToScreen(m, v, o, om.unfold[k].p2);
    const double incl = Num(s.shotinclination);
    const double side = p2.x < p1.x ? -1 : 1;
    const bool vertical = WallModeOf(gs, updown);
    CanvasPoint fromtop, frombottom, totop, tobottom;
    WallPoints(p1, z, U1, D1, incl, side, vertical, fromtop, frombottom);
    WallPoints(p2, z, U2, D2, incl, side, vertical, totop, tobottom);
    fromtop = snap(fromtop), frombottom = snap(frombottom), totop = snap(totop), tobottom = snap(tobottom);
    CanvasPoint slot0 = totop, slot3 = tobottom;
    if (gs.modeljoin == 1) {
        thread_local std::vector<TieEntry> list;
        WindowEndTieListInto(obj, om, k, 2, list); // only the to-end's ties join walls
        for (const TieEntry& e : list) {
            const int other = e.other;
            if (e.thisEnd != '2' || e.status2 != '+' || other < 1 || other > n) continue;
            const Shot& so = obj.shot(other);
            const double io = Num(so.shotinclination);
            double bend = 0, U = 0, D = 0;
            if (e.otherEnd == '1') {
                bend = incl - io;
                U = Num(so.up1);
                D = Num(so.down1);
            } else {
                if (other <= k) continue;
                bend = incl + io;
                U = so.up2.empty() ? Num(so.up1) : Num(so.up2);
                D = so.down2.empty() ? Num(so.down1) : Num(so.down2);
            }
            // A neighbour without a flip counts as turned right: its walls keep their own size.
            const double so_side = om.preklop[other] == kFlipLeft ? -1 : 1;
            const bool ov = WallModeOf(gs, SwitchValue(so.shotswitches, kSwUpDown));
            const bool turnsBack = bend > 90 || bend < -90;
            const CanvasPoint at = fileCorners && e.otherEnd == '1' && !ov && turnsBack
                                       ? p2
                                       : ExtendedToScreen(m, v, o, om.unfold[other].end(e.otherEnd));
            CanvasPoint nexttop, nextbottom;
            WallPoints(at, z, U, D, io, so_side, ov, nexttop, nextbottom);
            nexttop = snap(nexttop), nextbottom = snap(nextbottom);
            CanvasPoint slot4, slot5;
            if (bend > 90) {
                slot4 = slot5 = nexttop;
            } else if (bend < -90) {
                slot4 = slot5 = nextbottom;
            } else if (bend > 60) {
                slot0 = snap(Lerp(fromtop, totop, 0.7));
                slot4 = slot5 = nexttop;
            } else if (bend < -60) {
                slot3 = snap(Lerp(frombottom, tobottom, 0.7));
                slot4 = slot5 = nextbottom;
            } else {
                slot0 = snap(Lerp(fromtop, totop, 0.7));
                slot3 = snap(Lerp(frombottom, tobottom, 0.7));
                slot4 = nextbottom;
                slot5 = nexttop;
            }
            out.polygons.push_back({slot0, fromtop, frombottom, slot3, slot4, slot5});
            out.joined = true;
        }
    }
    if (!out.joined) out.polygons.push_back({totop, fromtop, frombottom, tobottom});
    return out;
}

void DrawExtendedProfile(const Workspace& ws, const ExtendedModel& m, const ExtendedView& v, Canvas& window,
                         Canvas* page, const PageRules& rules) {
    const GraphicSettings& gs = ws.graphics;
    const SurveyStore& store = ws.store;
    const PlanChecks& checks = v.checks;
    const double tppx = v.tppx > 0 ? v.tppx : 1, tppy = v.tppy > 0 ? v.tppy : 1;
    const double uf = ws.settings.unitfactor;
    const double k = m.zoom > 0 ? PaperMmPerTwip(m.zoom, m.drawingscale, uf) : 0;
    if (!(k > 0)) page = nullptr;
    FillRect(window, 0, 0, v.width, v.height, PaintColour(gs, gs.backgroundcolor));

    // The page is centred on the window; the ruler sits at the top left of the window and the page.
    const double pagehalfw = PageHalfOnScreen(ws.pageSetup.WidthMm(), m.zoom, m.drawingscale, uf);
    const double pagehalfh = PageHalfOnScreen(ws.pageSetup.HeightMm(), m.zoom, m.drawingscale, uf);
    const double mm = k > 0 ? 1 / k : 0;
    FurnitureTarget onWindow;
    onWindow.tppx = tppx;
    const FurnitureTarget onPage =
        PageFurniture({v.width / 2 - pagehalfw, v.height / 2 - pagehalfh}, mm, tppx);
    // Page preview: the page of the page setup at the drawing scale, centred on the window.
    const bool preview = checks.podrocje && k > 0;
    const CanvasPoint pageCorner{v.width / 2 - pagehalfw, v.height / 2 - pagehalfh};
    if (preview) DrawPagePreview(window, ws.pageSetup, pageCorner, mm, false);
    // The page's grid marks: the crosses fall on the point where the unfolding has its origin.
    const GridFrame grid{pageCorner.x,
                         pageCorner.y,
                         mm,
                         v.width,
                         v.height,
                         v.width / 2 + m.zoom * m.panx,
                         v.height / 2 + m.zoom * m.pany};
    const PageSetup::GridMarks marks = preview ? ws.pageSetup.grid : PageSetup::GridMarks::None;
    if (marks == PageSetup::GridMarks::Mesh)
        DrawPageGridMarks(PageGridMark::Mesh, window, page, ws.pageSetup, grid);
    // The image underlay, opaque, under everything that follows.
    if (checks.podlaga) layers::DrawExtendedUnderlay(ws, m, v, window, page, pagehalfw, pagehalfh);
    const Rgb infra = PaintColour(gs, gs.infracolor);
    // "Naslov načrta" leaves room for the title label above the ruler; the page gets the title's room.
    double screentop = 0, papertop = 5;
    if (checks.ime) {
        screentop = v.titleheight + 50;
        const double size = gs.titlefont.size;
        papertop += PageTitleRoom(size);
    }
    if (checks.ravnilo) {
        // The lengths are written as numbers, the window's with a blank on either side and the page's
        // with the one in front; the scale with a blank on either side.
        const RulerLabelForm labels{RulerNumber::Printed, RulerNumber::Spaced, RulerNumber::Printed};
        DrawRuler(window, onWindow, screentop, gs.rulertype, gs.RulerSegments(), m.rulerlength, m.zoom,
                  m.drawingscale, uf, ws.settings.unitname, infra, labels);
        if (page && rules.furniture)
            DrawRuler(*page, onPage, papertop, gs.rulertype, gs.RulerSegments(), m.rulerlength, m.zoom,
                      m.drawingscale, uf, ws.settings.unitname, infra, labels);
    }
    // The ground along the survey, drawn under the objects.
    if (checks.mre) layers::DrawExtendedGroundLayer(ws, m, v, window, page);

    // The plan's styling, reading the extended profile's ranges.
    PlanViewState pv;
    pv.checks = checks;
    pv.izbor = m.izbor;
    pv.obizbor = m.obizbor;
    PlanScene sc;
    sc.depthmin = m.ranges.heightlow;
    sc.depthmax = m.ranges.heighthigh;
    sc.distmin = m.ranges.northlow;
    sc.distmax = m.ranges.northhigh;
    sc.seqmin = m.ranges.stationlow;
    sc.seqmax = m.ranges.stationhigh;
    sc.northward = true;
    const PlanStyleSwitches sw = DecidePlanStyleSwitches(gs, pv);
    const bool stationsOnce = !sw.notecolouring && !sw.objectcolouring;
    const bool fast = checks.hitro && v.moving;

    // The drawn objects' shots counted as one run, so that the shots can be drawn in stretches that
    // may run at once on the drawing threads, each onto a canvas of its own (not while a page is drawn
    // along, which takes them in order).
    struct Shots {
        int o, n;
        std::size_t first;
    };
    std::vector<Shots> runs;
    std::size_t total = 0;
    const int count = std::min(store.objectcount(), m.objectcount());
    for (int o = 1; o <= count; ++o) {
        if (!store.object(o).drawobject) continue;
        const int n = std::min(store.object(o).shotcount(), m.object(o).shotcount());
        if (n <= 0) continue;
        runs.push_back({o, n, total});
        total += static_cast<std::size_t>(n);
    }
    auto drawShots = [&](Canvas& into, std::size_t begin, std::size_t end) {
        Target win{into, false, tppx, tppy, 0, {}};
        Target pg{page ? *page : into, true, tppx, tppy, k, rules};
        std::vector<TieEntry> tieList; // reused for every shot's list
        auto run = std::upper_bound(runs.begin(), runs.end(), begin,
                                    [](std::size_t i, const Shots& r) { return i < r.first; });
        if (run == runs.begin()) return;
        --run;
        for (std::size_t i = begin; i < end; ++i) {
            while (i >= run->first + static_cast<std::size_t>(run->n)) ++run;
            const int o = run->o, n = run->n, sh = static_cast<int>(i - run->first) + 1;
            const SurveyObject& obj = store.object(o);
            const ObjectModel& om = m.object(o);
            const char status = ShotStatus(obj, sh);
            const Shot& s = obj.shot(sh);
            if (status == '0' || (status == '1' && sw.useswitches)) continue;
            if (!checks.radials && !s.shotto.empty() && s.shotto[0] == '*') continue;
            const CanvasPoint a = ExtendedToScreen(m, v, o, om.unfold[sh].p1);
            const CanvasPoint b = ExtendedToScreen(m, v, o, om.unfold[sh].p2);
            if (!(std::fabs(a.x) <= kClip && std::fabs(a.y) <= kClip && std::fabs(b.x) <= kClip &&
                  std::fabs(b.y) <= kClip))
                continue;
            ShotPlace place;
            place.obj = o;
            place.shot = sh;
            place.height1 = s.endy1 + om.placey;
            place.height2 = s.endy2 + om.placey;
            place.sy1 = s.endz1 + om.placez; // north of the ends: "oddaljenost" of the extended profile
            place.sy2 = s.endz2 + om.placez;
            if (fast) {
                Pen pen;
                pen.colour = PaintColour(gs, gs.shotcolors[static_cast<std::size_t>(
                                                 ClampRampIndex(LegColourIndexByMode(gs, sc, obj, place)))]);
                into.SetPen(pen);
                into.Line(win.Snap(a), win.Snap(b));
                continue;
            }
            ShotStyle st = StyleShot(ws, pv, sc, sw, place);
            // The fixed station takes the fixed-point colour and size on every target.
            const bool atFix = (obj.fixshot == sh || obj.fixshot == -sh) && obj.FixedStationEnd() != 0;
            const bool fixFrom = atFix && obj.fixshot == sh, fixTo = atFix && obj.fixshot == -sh && sh > 0;
            if (checks.fix && fixFrom) st.frompointcolour = gs.fixcolor, st.frompointsize = gs.fixsize;
            if (checks.fix && fixTo) st.topointcolour = gs.fixcolor, st.topointsize = gs.fixsize;
            for (Target* t : {&win, page ? &pg : nullptr}) {
                if (!t) continue;
                Canvas& c = t->c;
                const CanvasPoint A = t->Snap(a), B = t->Snap(b);
                if (sw.drawrooms && (s.drawflags & 128)) {
                    c.BeginElement(CanvasElement::Passage);
                    const ExtendedPassage ps = BuildExtendedPassage(
                        ws, m, v, o, sh, st.updownoverride, [t](CanvasPoint p) { return t->Corner(p); },
                        t->page && t->rules.fileWallCorners);
                    // On paper the wall outline is one printer pixel (2.4 twips) wide.
                    SetPassagePen(c, gs, st.modelcolour, t->page ? PrinterPixelPen(1, tppx) : 1);
                    for (const auto& poly : ps.polygons) c.Polygon(poly);
                    c.SetFill({});
                }
                if (sw.drawlegs) {
                    c.BeginElement(CanvasElement::Leg);
                    Pen pen;
                    pen.colour = PaintColour(gs, st.legcolour);
                    pen.width = t->page ? PrinterPixelPen(st.legwidth, tppx) : st.legwidth;
                    pen.style = LineStyleFromCode(st.legstyle);
                    c.SetPen(pen);
                    c.Line(A, B);
                }
                auto station = [&](CanvasElement e, CanvasPoint p, Colour pc, double size,
                                   const std::string& label, Colour lc, double ls) {
                    if (!t->page) {
                        DrawStation(c, p.x, p.y, tppx, tppy, PaintColour(gs, pc), size, label,
                                    PaintColour(gs, lc), ls);
                        return;
                    }
                    c.BeginElement(e);
                    DrawPageStation(c, p, t->mmPerTwip, PaintColour(gs, pc), size, label, PaintColour(gs, lc),
                                    ls * t->rules.labelScale, t->rules.dotRadiusMmPerSize);
                };
                const unsigned f = s.drawflags;
                if (sw.drawpoints) {
                    if (((f & 1) || !stationsOnce) && ((f & 16) || checks.pointfilter == 0))
                        station(CanvasElement::FromStation, A, st.frompointcolour, st.frompointsize,
                                st.fromlabel, st.fromlabelcolour, st.fromlabelsize);
                    if (((f & 2) || !stationsOnce) && ((f & 32) || checks.pointfilter == 0) &&
                        (!(f & 64) || checks.pointfilter != 2))
                        station(CanvasElement::ToStation, B, st.topointcolour, st.topointsize, st.tolabel,
                                st.tolabelcolour, st.tolabelsize);
                }
                // Misclosure links: one screen pixel wide on the window, one printer pixel on paper (as
                // wide as the leg in the SVG); drawn after the object's name on paper.
                auto drawLinks = [&] {
                    if (!checks.diskrepance || !MayHaveApartMark(obj, om, sh)) return;
                    WindowTieListInto(obj, om, sh, tieList);
                    const auto links = MisclosureLinks(tieList, sh, n, A, B, [&](int other, char end) {
                        return t->Snap(ExtendedToScreen(m, v, o, om.unfold[other].end(end)));
                    });
                    if (links.empty()) return;
                    const double width = !t->page ? 1 : PrinterPixelPen(t->rules.linkWidthFromLeg ? st.legwidth : 1, tppx);
                    c.SetPen(
                        {PaintColour(gs, gs.misclosurecolor), width, LineStyleFromCode(gs.misclosurestyle)});
                    for (const Segment& l : links) {
                        c.BeginElement(CanvasElement::MisclosureLink);
                        c.Line(l.a, l.b);
                    }
                };
                if (!t->page) drawLinks();
                // The fixed-point dot (window only) and the object's name above the fixed station: on the
                // window at the end `fixshot` names, on paper at every end that bears the fixed station's
                // name.
                if (fixFrom || fixTo) {
                    const CanvasPoint at = fixFrom ? A : B;
                    if (checks.fix && !t->page) {
                        const Rgb rgb = PaintColour(gs, gs.fixcolor);
                        c.SetPen({rgb, 0, LineStyle::None});
                        c.SetFill({true, rgb});
                        c.Ellipse(at, gs.fixsize * tppx / 2, gs.fixsize * tppy / 2);
                        c.SetFill({});
                    }
                }
                if (checks.imeobj) {
                    Font font;
                    font.size = gs.labelsizes[0];
                    font.colour = PaintColour(gs, gs.labelcolors[0]);
                    auto name = [&](CanvasPoint at) {
                        c.BeginElement(CanvasElement::ObjectName);
                        c.SetFont(font);
                        const double up =
                            t->page
                                ? (t->rules.nameRiseMmPerPt * font.size - t->rules.nameDropMm) / t->mmPerTwip
                                : 200;
                        c.Text({at.x, at.y - up}, obj.objectname);
                    };
                    if (t->page) {
                        // At each end on the fixed station, or once per shot (at the from-end when it
                        // starts there).
                        const bool atFrom = !obj.fixt.empty() && s.shotfrom == obj.fixt;
                        if (atFrom) name(A);
                        if (!obj.fixt.empty() && s.shotto == obj.fixt && (!atFrom || t->rules.nameAtEachEnd))
                            name(B);
                    } else if (fixFrom || fixTo) {
                        name(fixFrom ? A : B);
                    }
                }
                if (t->page) drawLinks();
            }
        }
    };
    if (page)
        drawShots(window, 0, total);
    else
        window.InParts(total, drawShots);
    if (marks == PageSetup::GridMarks::Crosses)
        DrawPageGridMarks(PageGridMark::Crosses, window, page, ws.pageSetup, grid);
    if (preview) DrawPagePreview(window, ws.pageSetup, pageCorner, mm, true);
    if (page) page->BeginElement(CanvasElement::Other);
    if (page && rules.furniture)
        DrawPageMasksAndTitle(*page, onPage, ws, checks.ime, ViewKind::ExtendedProfile);
}

} // namespace vl::extended
