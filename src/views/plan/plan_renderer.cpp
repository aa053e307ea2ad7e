/*
 * Draws the plan, and through a ViewVariant the tilted profile, onto the window and, when a page
 * canvas is given, onto paper in the same pass. DrawPlanView works from the bottom up: background,
 * page preview, underlay, furniture, surface grid, then the shots, and at the end the page edges,
 * masks and title. A shot is projected once; the window takes its ends snapped to pixels, while
 * DrawShotOnPage takes them unrounded with the same ShotStyle. PageRules carry the differences
 * between page targets. The scene and style switches are settled before the shots, since without a
 * page these may be drawn in stretches on several threads.
 */
#include "views/plan/plan_renderer.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "core/workspace.h"
#include "state/graphic_settings.h"
#include "views/layers/grid_layers.h"
#include "views/layers/overlay_drawing.h"
#include "views/layers/underlay_layer.h"
#include "views/output/grid_marks.h"
#include "views/output/page_mapping.h"
#include "views/plan/plan_elements.h"
#include "views/plan/plan_style.h"

namespace vl {

namespace {

// Limit in screen twips, about 13333 pixels at 15 twips per pixel. A shot is dropped whole as soon
// as one coordinate of either end lies beyond it, even if its line would cross the window.
constexpr double kClip = 200000;

int RoundWidth(double w) {
    return static_cast<int>(std::nearbyint(w));
}

} // namespace

// The pen is switched off so that no outline widens the rectangle. The fill is a lasting state of
// the canvas, so it is emptied again at the end; otherwise the next closed shape would come out
// filled.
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

// The ellipse keeps a radius of one pixel whatever the size; the size acts through the pen width.
// Its centre lies one pixel right of and below the station, while the label is placed at the
// station itself.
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

void DrawPageStation(Canvas& c, CanvasPoint p, double mmPerTwip, Rgb pointColour, double size,
                     const std::string& label, Rgb labelColour, double labelSize, double radiusMmPerSize) {
    // The radius is worked out in millimetres and turned into twips: size 3 at 1/3 mm per size is
    // 1 mm, which at 0.05 mm per twip is 20 twips. A scale that is not positive gives radius 0
    // instead of a division by zero.
    const double r = mmPerTwip > 0 ? size * radiusMmPerSize / mmPerTwip : 0;
    Pen pen;
    pen.colour = pointColour;
    pen.width = 0;
    pen.style = LineStyle::None;
    c.SetPen(pen);
    c.SetFill({true, pointColour});
    c.Ellipse(p, r, r);
    c.SetFill({});
    if (label.empty()) return;
    Font f;
    f.size = labelSize;
    f.colour = labelColour;
    c.SetFont(f);
    c.Text(p, label);
}

// Called twice per repaint: with `edges` false before the drawing, to lay down the paper, and with
// `edges` true after it, to draw the lines over the finished picture. The setup's right and bottom
// are positions measured from the page's left and top, not margin widths: right 200 on a 210 mm
// page leaves 10 mm.
void DrawPagePreview(Canvas& window, const PageSetup& setup, CanvasPoint corner, double mm, bool edges) {
    const double pageLeft = corner.x, pageTop = corner.y;
    const double pr = pageLeft + setup.WidthMm() * mm, pbm = pageTop + setup.HeightMm() * mm;
    const double l = pageLeft + setup.left * mm, t = pageTop + setup.top * mm;
    const double r = pageLeft + setup.right * mm, btm = pageTop + setup.bottom * mm;
    if (!edges) {
        FillRect(window, pageLeft, pageTop, pr, pbm, {0, 255, 255});
        FillRect(window, l, t, r, btm, {255, 255, 255});
        return;
    }
    // The drawing area's inner edges and the page outline, inverted.
    Pen inv;
    inv.width = 1;
    inv.invert = true;
    window.SetPen(inv);
    // An inner edge that coincides with the page's edge is left out, because the outline below
    // runs along the same line and inverting the same pixels twice would make them vanish.
    if (setup.top > 0) window.Line({l, t}, {r, t});
    if (setup.right < setup.WidthMm()) window.Line({r, t}, {r, btm});
    if (setup.bottom < setup.HeightMm()) window.Line({l, btm}, {r, btm});
    if (setup.left > 0) window.Line({l, t}, {l, btm});
    window.Line({pageLeft, pageTop}, {pr, pageTop});
    window.Line({pr, pageTop}, {pr, pbm});
    window.Line({pageLeft, pageTop}, {pageLeft, pbm});
    window.Line({pageLeft, pbm}, {pr, pbm});
}

// Must come after everything else on the page: the masks cover what ran out of the drawing area,
// and the title is then written over them. Coordinates are paper millimetres, brought to the
// canvas by `toCanvas`.
void DrawPageMasksAndTitle(Canvas& page, const FurnitureTarget& onPage, const Workspace& ws, bool title,
                           ViewKind kind) {
    const GraphicSettings& gs = ws.graphics;
    const SurveyStore& store = ws.store;
    const PageSetup& setup = ws.pageSetup;
    // White masks over the page outside the drawing area, then the title on paper.
    const double W = setup.WidthMm(), H = setup.HeightMm();
    auto mask = [&](double x1, double y1, double x2, double y2) {
        const CanvasPoint p1 = onPage.toCanvas({x1, y1}), p2 = onPage.toCanvas({x2, y2});
        FillRect(page, p1.x, p1.y, p2.x, p2.y, {255, 255, 255});
    };
    // The strips overlap in the corners, which does not show, since all are the same opaque white.
    // A side without a margin gets no strip.
    if (setup.top > 0) mask(0, 0, W, setup.top);
    if (setup.left > 0) mask(0, 0, setup.left, H);
    if (setup.bottom < H) mask(0, setup.bottom, W, H);
    if (setup.right < W) mask(setup.right, 0, W, H);
    if (!title) return;
    Font f;
    f.name = gs.titlefont.name.empty() ? "Arial" : gs.titlefont.name;
    f.size = gs.titlefont.size;
    f.bold = gs.titlefont.bold;
    f.italic = gs.titlefont.italic;
    f.underline = gs.titlefont.underline;
    f.colour = PaintColour(gs, gs.titlefont.colour);
    page.SetFont(f);
    const int cur = store.currentobject;
    // Objects are numbered from 1; with no valid current object the title is made with an empty
    // name.
    const std::string name = cur >= 1 && cur <= store.objectcount() ? store.object(cur).objectname : "";
    page.Text(onPage.toCanvas({5, 5}), DrawingTitle(gs, name, kind));
}

// Window and page share their centre, so callers find the page's corner as halfw - pagehalfw: with
// half widths of 6000 and 4000 twips the page begins at 2000. The page halves are computed only
// with the preview on and a positive zoom.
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

PageFrame PrintPageFrame(const Workspace& ws, const PlanViewState& view, double printerDpi) {
    const PlanFrame frame = PlanFrameOf(ws, view);
    PageFrame f;
    f.halfw = frame.halfw;
    f.halfh = frame.halfh;
    f.pagehalfw = frame.pagehalfw;
    f.pagehalfh = frame.pagehalfh;
    f.zoom = view.zoom;
    f.scale = view.scale;
    f.unitfactor = ws.settings.unitfactor;
    f.tppx = view.tppx;
    f.tppy = view.tppy;
    f.printerDpi = printerDpi;
    return f;
}

// Tells whether some element to be drawn takes its colour or size from the distance, so that the
// range is computed only when needed. The fast drawing shows bare legs, so there the leg colour
// mode alone decides.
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

namespace {

// How one target draws a shot: the window in whole pixels with pen widths in pixels, the page
// unrounded with the printer's dot and width rules.
struct ShotTarget {
    Canvas& c;
    bool page = false;
    PlanMapper mapper;
    // DrawShotOnPage divides by this, so a page target needs a positive value; DrawPlanView drops
    // the page when it has none.
    double mmPerTwip = 0; // page only
    double tppx = 15, tppy = 15;
    PageRules rules;
    PassagePolygons passage; // the walk's room for a shot's passage
};

struct ShotContext {
    const Workspace& ws;
    const PlanViewState& view;
    const PlanScene& scene;
    const PlanStyleSwitches& sw;
    bool plaincolouring;
    const ViewVariant& variant;
};

// Bit 4 is required only under plain colouring and bit 16 only while a point filter is set. With
// plain colouring, flags 4 show the station under filter 0 and hide it under filter 1, where 4 +
// 16 = 20 would be needed.
bool FromStationShown(const ShotContext& x, unsigned f) {
    return ((f & 4) || !x.plaincolouring) && ((f & 16) || x.view.checks.pointfilter == 0);
}
// The to-end's counterparts are bits 8 and 32. Bit 64 hides the station under filter 2 alone:
// flags 8 + 32 + 64 = 104 show it under filter 1 but not under filter 2.
bool ToStationShown(const ShotContext& x, unsigned f) {
    return ((f & 8) || !x.plaincolouring) && ((f & 32) || x.view.checks.pointfilter == 0) &&
           (!(f & 64) || x.view.checks.pointfilter != 2);
}

// Pen width of passage outlines, misclosure links and hall outlines on a target: one screen pixel
// on the window, one printer pixel on paper in every view. (The PDF and SVG canvases write their
// own fixed widths for these elements.)
double OutlineWidth(const ShotTarget& t) {
    return t.page ? PrinterPixelPen(1, t.tppx) : 1;
}

void DrawPassage(ShotTarget& t, const ShotContext& x, const PlanItem& it, const ShotStyle& st) {
    const GraphicSettings& gs = x.ws.graphics;
    if (!x.sw.drawrooms) return;
    // A variant that builds its own passages takes precedence over the scene's prepared inputs. It
    // writes into the target's polygon store, which is kept from shot to shot to spare
    // allocations; a shot that yields nothing opens no element.
    if (x.variant.passage) {
        PassagePolygons& polygons = t.passage;
        x.variant.passage(it, st, t.mapper, polygons);
        if (polygons.empty()) return;
        t.c.BeginElement(CanvasElement::Passage);
        SetPassagePen(t.c, gs, st.modelcolour, OutlineWidth(t));
        t.c.Polygons(polygons.points, polygons.ends);
        t.c.SetFill({});
        return;
    }
    // A negative index marks a shot without passage inputs.
    if (it.passage < 0) return;
    const PassageDrawing pd =
        BuildPassage(gs, x.scene.passages[static_cast<std::size_t>(it.passage)], x.scene.joins, st, t.mapper);
    t.c.BeginElement(CanvasElement::Passage);
    SetPassagePen(t.c, gs, st.modelcolour, OutlineWidth(t));
    for (const auto& poly : pd.polygons) t.c.Polygon(poly);
    t.c.SetFill({});
}

// `a` and `b` are this shot's unsnapped ends; the mapper places the far end of each link in the
// target's own way. The item's misclosure flag is tested first, so that most of the work is spared
// for a shot without one.
void DrawLinks(ShotTarget& t, const ShotContext& x, const PlanItem& it, CanvasPoint a, CanvasPoint b,
               double width = 1) {
    if (!x.view.checks.diskrepance || !it.misclosure) return;
    const int obj = it.record.obj, shot = it.record.index;
    const SurveyObject& o = x.ws.store.object(obj);
    const std::vector<Segment> links = MisclosureLinks(o, obj, shot, a, b, t.mapper);
    if (links.empty()) return;
    const GraphicSettings& gs = x.ws.graphics;
    Pen pen;
    pen.colour = PaintColour(gs, gs.misclosurecolor);
    pen.width = width;
    pen.style = LineStyleFromCode(gs.misclosurestyle);
    t.c.SetPen(pen);
    for (const Segment& s : links) {
        t.c.BeginElement(CanvasElement::MisclosureLink);
        t.c.Line(s.a, s.b);
    }
}

// The printed shot: passage, leg, station dots and labels, object name, misclosure links.
void DrawShotOnPage(ShotTarget& t, const ShotContext& x, const PlanItem& it, CanvasPoint a, CanvasPoint b,
                    const ShotStyle& st) {
    const int obj = it.record.obj, shot = it.record.index;
    const SurveyObject& o = x.ws.store.object(obj);
    const GraphicSettings& gs = x.ws.graphics;
    const Shot& s = o.shot(shot);
    const double k = t.mmPerTwip;
    DrawPassage(t, x, it, st);
    // Pen widths: printer pixels of a 600-dpi printer; the canvas takes screen pixels.
    if (x.sw.drawlegs) {
        t.c.BeginElement(CanvasElement::Leg);
        Pen pen;
        pen.colour = PaintColour(gs, st.legcolour);
        pen.width = PrinterPixelPen(st.legwidth, t.tppx);
        pen.style = LineStyleFromCode(st.legstyle);
        t.c.SetPen(pen);
        t.c.Line(a, b);
    }
    // Colours pass through PaintColour here, and the label size is multiplied by the target's own
    // factor, so both ends follow the same page rules.
    auto station = [&](CanvasElement e, CanvasPoint p, Colour colour, double size, const std::string& label,
                       Colour lc, double ls) {
        t.c.BeginElement(e);
        DrawPageStation(t.c, p, k, PaintColour(gs, colour), size, label, PaintColour(gs, lc),
                        ls * t.rules.labelScale, t.rules.dotRadiusMmPerSize);
    };
    if (x.sw.drawpoints) {
        if (FromStationShown(x, s.drawflags))
            station(CanvasElement::FromStation, a, st.frompointcolour, st.frompointsize, st.fromlabel,
                    st.fromlabelcolour, st.fromlabelsize);
        if (ToStationShown(x, s.drawflags))
            station(CanvasElement::ToStation, b, st.topointcolour, st.topointsize, st.tolabel,
                    st.tolabelcolour, st.tolabelsize);
    }
    if (x.view.checks.imeobj) {
        Font f;
        f.size = gs.labelsizes[0];
        f.colour = PaintColour(gs, gs.labelcolors[0]);
        // The rise of the name above the station, in twips; a negative value puts it below, as y
        // grows downwards. With no rise, a drop of 2 mm and 0.05 mm per twip, `up` is -40 and the
        // name lands 40 twips lower than the station.
        const double up = (t.rules.nameRiseMmPerPt * f.size - t.rules.nameDropMm) / k;
        // At each end on the fixed station, or once per shot (at the from-end when it starts there).
        bool written = false;
        for (const auto& [name, p] : {std::pair{&s.shotfrom, a}, std::pair{&s.shotto, b}}) {
            // Without a fixed station no name is written. When both ends bear the fixed station's
            // name, `written` keeps the second one out unless the rules ask for the name at each
            // end.
            if (o.fixt.empty() || *name != o.fixt || (written && !t.rules.nameAtEachEnd)) continue;
            t.c.BeginElement(CanvasElement::ObjectName);
            t.c.SetFont(f);
            t.c.Text({p.x, p.y - up}, o.objectname);
            written = true;
        }
    }
    DrawLinks(t, x, it, a, b,
              t.rules.linkWidthFromLeg ? PrinterPixelPen(st.legwidth, t.tppx) : OutlineWidth(t));
}

} // namespace

// The export hands title, ruler and compass to the PDF writer, so the renderer's own furniture and
// masks are off. Lengths given in PDF points are divided into millimetres: a station of size 5
// gets a radius of 5 * 0.48 = 2.4 points, and the object's name sits 8 points below its station.
PageRules PdfPageRules() {
    PageRules r;
    r.furniture = false;
    r.dotRadiusMmPerSize = 0.48 / kPdfPointsPerMm;
    r.nameRiseMmPerPt = 0;
    r.nameDropMm = 8 / kPdfPointsPerMm;
    r.nameAtEachEnd = false;
    r.hallOnPixels = true;
    return r;
}

// As for the PDF, the furniture comes from the export. A station's radius is a third of a
// millimetre per unit of size, so size 3 gives 1 mm, and links take the width of their shot's leg.
PageRules SvgPageRules() {
    PageRules r;
    r.furniture = false;
    r.dotRadiusMmPerSize = 1.0 / 3;
    r.nameRiseMmPerPt = 0;
    r.linkWidthFromLeg = true;
    r.hallOnPixels = true;
    return r;
}

// `page` may be null for a plain repaint, and a null variant stands for the plan itself. The scene
// is not only read: its walls may be placed again and its distance range computed before the shots
// are drawn.
void DrawPlanView(const Workspace& ws, const PlanViewState& view, PlanScene& scene, Canvas& window,
                  Canvas* page, const ViewVariant* variantOrNull, const PageRules& rules) {
    static const ViewVariant kPlan;
    const ViewVariant& variant = variantOrNull ? *variantOrNull : kPlan;
    const GraphicSettings& gs = ws.graphics;
    const SurveyStore& store = ws.store;
    const PlanChecks& checks = view.checks;
    const PlanFrame frame = PlanFrameOf(ws, view);
    const double tppx = view.tppx > 0 ? view.tppx : 1;
    const double tppy = view.tppy > 0 ? view.tppy : 1;
    const double uf = ws.settings.unitfactor;
    const double k = PaperMmPerTwip(view.zoom, view.scale, uf); // paper mm per screen twip
    // Written as a negation so that a NaN drops the page too. Past this point a page implies k >
    // 0, on which the page code relies when dividing by it.
    if (!(k > 0)) page = nullptr;

    // Walls computed again since the scene read them (the passage model changed) are read again.
    if (!scene.items.empty() && scene.wallsComputed != ws.wallsComputed)
        PlacePlanItems(ws, scene, variant.tilted ? SceneWalls::Profile : SceneWalls::Plan);

    FillRect(window, 0, 0, view.width, view.height, PaintColour(gs, gs.backgroundcolor));

    // Page preview: the page in cyan, its drawing area in white.
    const PageSetup& setup = ws.pageSetup;
    const bool preview = checks.podrocje && view.zoom > 0 && k > 0;
    // The inverse of k: at 0.05 mm per twip a millimetre takes 20 twips, and a 210 mm wide page
    // 4200.
    const double mm = k > 0 ? 1 / k : 0; // screen twips per paper millimetre
    const double pageLeft = frame.halfw - frame.pagehalfw, pageTop = frame.halfh - frame.pagehalfh;
    if (preview) DrawPagePreview(window, setup, {pageLeft, pageTop}, mm, false);
    const GridFrame grid{pageLeft,
                         pageTop,
                         mm,
                         view.width,
                         view.height,
                         frame.halfw + view.zoom * view.dx,
                         frame.halfh + view.zoom * view.dy};
    // The mesh lies beneath the drawing, whereas the crosses are drawn near the end, over it.
    if (preview && setup.grid == PageSetup::GridMarks::Mesh)
        DrawPageGridMarks(PageGridMark::Mesh, window, page, setup, grid);
    // The image underlay, opaque, under everything that follows.
    if (checks.podlaga)
        layers::DrawPlanUnderlay(ws, view, scene, variant.tilted, frame.halfw, frame.halfh, window, page,
                                 frame.pagehalfw, frame.pagehalfh);

    // Furniture: ruler and compass at the top left of the window and, while printing, of the page.
    FurnitureTarget onWindow;
    onWindow.tppx = tppx;
    const FurnitureTarget onPage =
        PageFurniture({frame.halfw - frame.pagehalfw, frame.halfh - frame.pagehalfh}, mm, tppx);
    // Running tops of the furniture, in twips on the window and in millimetres on paper; each
    // element shown moves the next one down. With a title label 400 twips high the window's ruler
    // starts at 450 and the compass at 750.
    double screentop = 0, papertop = 5;
    if (checks.ime) {
        screentop = view.titleheight + 50; // the title label's room
        if (page) {
            const double size = gs.titlefont.size;
            papertop += PageTitleRoom(size);
        }
    }
    const Rgb infra = PaintColour(gs, gs.infracolor);
    if (checks.ravnilo) {
        DrawRuler(window, onWindow, screentop, gs.rulertype, gs.RulerSegments(), view.rulerlength, view.zoom,
                  view.scale, uf, ws.settings.unitname, infra, variant.rulerLabels);
        // The window draws its ruler whatever the rules say; `furniture` governs only the page,
        // where an export may supply its own.
        if (page && rules.furniture)
            DrawRuler(*page, onPage, papertop, gs.rulertype, gs.RulerSegments(), view.rulerlength, view.zoom,
                      view.scale, uf, ws.settings.unitname, infra, variant.rulerLabels);
        screentop += 300;
        if (page) papertop += 10;
    }
    // A variant's own indicator replaces the compass and takes the same place under the ruler.
    if (checks.kompas && variant.indicator) {
        variant.indicator(window, onWindow, screentop);
        if (page && rules.furniture) variant.indicator(*page, onPage, papertop);
    } else if (checks.kompas) {
        DrawCompass(window, onWindow, screentop, gs.compasstype, view.obrat, infra);
        if (page && rules.furniture) DrawCompass(*page, onPage, papertop, gs.compasstype, view.obrat, infra);
    }
    // The surface grid lies under the point overlay and the survey.
    if (checks.mre && variant.tilted)
        layers::DrawProfileGridLayer(ws, view, variant.tilt, scene, frame.halfw, frame.halfh, window, page);
    else if (checks.mre)
        layers::DrawPlanGridLayer(ws, view, scene, frame.halfw, frame.halfh, window, page);

    const PlanStyleSwitches sw = DecidePlanStyleSwitches(gs, view);
    const bool fastdraw = checks.hitro && view.moving != 0;
    const bool plaincolouring = !sw.notecolouring && !sw.objectcolouring;
    // Done before the shots, as it works on the scene that their stretches share. A tilted variant
    // gets no range computed here.
    if (!variant.tilted && PlanUsesDistance(ws, view)) ComputeDistanceRange(ws, view, scene);
    PlanProjection proj(view, frame.halfw, frame.halfh);
    if (variant.tilted) proj.Tilt(variant.tilt);
    // The point overlay goes under the survey, in a profile tilted below level over it: once either way.
    const bool overlayOver = variant.tilted && variant.tilt < 0;
    if (checks.proso && !overlayOver) layers::DrawOverlayLayer(ws, view, scene, proj, window, page,
                                                      variant.kind == ViewKind::Profile);
    const ShotContext ctx{ws, view, scene, sw, plaincolouring, variant};
    std::optional<ShotTarget> paper;
    // An engaged `paper` means a page is drawn along. Its mapper does not snap, as rounding to
    // window pixels would show on paper.
    if (page)
        paper.emplace(ShotTarget{*page, true, {&scene, proj, false, tppx, tppy}, k, tppx, tppy, rules, {}});

    // The shots, in stretches that may run at once on the drawing threads, each onto a canvas of its
    // own; not while a page is drawn along, which takes them in order.
    auto drawShots = [&](Canvas& into, std::size_t begin, std::size_t end) {
        // Made anew for each stretch, like the pen below, so that stretches running at once do not
        // share a polygon store or mapper. The snapping mapper puts the points on whole pixels.
        ShotTarget win{into, false, {&scene, proj, true, tppx, tppy}, 0, tppx, tppy, {}, {}};
        Pen legPen;
        // The shots come in draw order, scattered over their records and passage inputs: the parts a
        // full drawing reads are asked for some shots ahead, and a record's switches (kept apart) a
        // little later. The fast drawing reads little of them and is better without.
        auto recordOf = [&](std::size_t k) -> const Shot* {
            // Returns null past the stretch's end, so looking ahead is harmless at the last shots.
            // The checks on object and shot numbers repeat those of the loop, because a stale item
            // must not be followed here either.
            if (fastdraw || k >= end) return nullptr;
            const DrawOrderRecord& r = scene.items[k].record;
            if (r.hall || r.obj < 1 || r.obj > store.objectcount()) return nullptr;
            const SurveyObject& o = store.object(r.obj);
            if (r.index < 1 || r.index > o.shotcount()) return nullptr;
            return &o.shot(r.index);
        };
        for (std::size_t i = begin; i < end; ++i) {
            // A non-null record also proves that i + 8 is inside the stretch, which the access to
            // that item's passage below relies on.
            if (const Shot* ahead = recordOf(i + 8)) {
                const char* b = reinterpret_cast<const char*>(ahead);
                for (const std::size_t at :
                     {offsetof(Shot, shotfrom), offsetof(Shot, shotazimuth), offsetof(Shot, shotnote),
                      offsetof(Shot, shotswitches), offsetof(Shot, drawflags)})
                    __builtin_prefetch(b + at);
                if (const int p = scene.items[i + 8].passage; sw.drawrooms && p >= 0) {
                    const std::size_t at = static_cast<std::size_t>(p);
                    if (variant.tilted && at < scene.profileWalls.size()) {
                        const char* w = reinterpret_cast<const char*>(&scene.profileWalls[at]);
                        for (std::size_t off = 0; off < sizeof(ProfileWalls); off += 64)
                            __builtin_prefetch(w + off);
                        // Steps of 64 bytes can miss the end when the data does not start on a
                        // cache line. For 104 bytes starting 40 into a line, offsets 0 and 64
                        // touch the first two lines, but the last byte, at 143, lies in the third.
                        __builtin_prefetch(w + sizeof(ProfileWalls) - 1); // the line the last step may miss
                    } else if (!variant.tilted && at < scene.passages.size()) {
                        const char* w = reinterpret_cast<const char*>(&scene.passages[at]);
                        for (std::size_t off = 0; off < sizeof(PassageInput); off += 64)
                            __builtin_prefetch(w + off);
                        __builtin_prefetch(w + sizeof(PassageInput) - 1); // the line the last step may miss
                    }
                }
            }
            // Finding the switches' address means reading the record itself, so this waits until
            // four shots after that record was asked for.
            if (const Shot* soon = recordOf(i + 4)) __builtin_prefetch(soon->shotswitches.data());
            const PlanItem& it = scene.items[i];
            // A scene older than the data (an object closed since the last activation) skips what is gone.
            if (it.record.obj < 1 || it.record.obj > store.objectcount()) continue;
            // A hall's index is its place in the room record, not a shot number, so it is not held
            // against the shot count.
            if (!it.record.hall &&
                (it.record.index < 1 || it.record.index > store.object(it.record.obj).shotcount()))
                continue;
            if (it.record.hall) {
                if (!checks.pritikline || fastdraw) continue;
                const SurveyObject& ho = store.object(it.record.obj);
                auto drawHall = [&](ShotTarget& t) {
                    t.c.BeginElement(CanvasElement::Hall);
                    const HallDrawing h = BuildHall(gs, ho, it.record.obj, it.record.index, scene, t.mapper);
                    if (h.points.empty()) return;
                    const Rgb colour = PaintColour(gs, h.colour);
                    Pen pen;
                    pen.colour = colour;
                    pen.width = OutlineWidth(t);
                    t.c.SetPen(pen);
                    Fill fill;
                    fill.colour = colour;
                    fill.solid = gs.modelfilledbox;
                    fill.crossHatch = !gs.modelfilledbox;
                    t.c.SetFill(fill);
                    t.c.Polygon(h.points);
                    t.c.SetFill({});
                };
                drawHall(win);
                if (paper) {
                    // The hall may have to be drawn on the page from points rounded as on the
                    // window. The page's own mapper is put back right after, or the passages and
                    // links of later shots would be rounded too.
                    const PlanMapper pageMapper = paper->mapper;
                    if (rules.hallOnPixels) paper->mapper = win.mapper;
                    drawHall(*paper);
                    paper->mapper = pageMapper;
                }
                continue;
            }
            const int obj = it.record.obj, shot = it.record.index;
            const SurveyObject& o = store.object(obj);
            const Shot& s = o.shot(shot);
            // A to-station whose name begins with an asterisk marks a shot that is shown only with
            // `radials` checked. The test for an empty name guards the look at its first
            // character.
            if (!checks.radials && !s.shotto.empty() && s.shotto[0] == '*') continue;
            // Heights are taken against the scene's centre with the sign turned: at centre 300 a
            // point at 320 gets -20, so higher points have smaller values.
            const double h1 = scene.centrey - it.height1, h2 = scene.centrey - it.height2;
            const CanvasPoint a = proj.ToTwips(it.u1, it.v1, h1);
            const CanvasPoint b = proj.ToTwips(it.u2, it.v2, h2);
            if (std::fabs(a.x) > kClip || std::fabs(a.y) > kClip || std::fabs(b.x) > kClip ||
                std::fabs(b.y) > kClip)
                continue;
            // The snapped ends serve the window's legs and stations. The links, the fixed
            // station's dot, the object's name and the page start from the unsnapped ones.
            const CanvasPoint pa = win.mapper.Snap(a), pb = win.mapper.Snap(b);
            const ShotPlace place{obj,
                                  shot,
                                  it.height1,
                                  it.height2,
                                  proj.Distance(it.u1, it.v1, h1),
                                  proj.Distance(it.u2, it.v2, h2)};

            // While the view is being moved with `hitro` checked, a shot is just its leg: no style
            // is built, and passage, stations, links and page are passed over.
            if (fastdraw) {
                legPen.colour = PaintColour(
                    gs, gs.shotcolors[static_cast<std::size_t>(LegColourIndexByMode(gs, scene, o, place))]);
                // Seen with a tilt above zero, the legs are drawn three pixels wide, otherwise
                // one.
                legPen.width = variant.tilted && variant.tilt > 0 ? 3 : 1;
                legPen.style = LineStyle::Solid;
                into.SetPen(legPen);
                into.Line(pa, pb);
                continue;
            }

            // Kept changeable, because the fixed station overrides parts of it further down before
            // the page uses it.
            ShotStyle st = StyleShot(ws, view, scene, sw, place);
            DrawPassage(win, ctx, it, st);
            if (sw.drawlegs) {
                legPen.colour = PaintColour(gs, st.legcolour);
                legPen.width = RoundWidth(st.legwidth);
                legPen.style = LineStyleFromCode(st.legstyle);
                into.SetPen(legPen);
                into.Line(pa, pb);
            }
            if (sw.drawpoints) {
                if (FromStationShown(ctx, s.drawflags))
                    DrawStation(into, pa.x, pa.y, tppx, tppy, PaintColour(gs, st.frompointcolour),
                                st.frompointsize, st.fromlabel, PaintColour(gs, st.fromlabelcolour),
                                st.fromlabelsize);
                if (ToStationShown(ctx, s.drawflags))
                    DrawStation(into, pb.x, pb.y, tppx, tppy, PaintColour(gs, st.topointcolour),
                                st.topointsize, st.tolabel, PaintColour(gs, st.tolabelcolour),
                                st.tolabelsize);
            }
            DrawLinks(win, ctx, it, a, b);
            // Fixed station and the object's name, at the end of the shot that carries the fixed station.
            if (o.fixshot != 0 && (o.fixshot == shot || o.fixshot == -shot) && o.FixedStationEnd() != 0) {
                // The sign of fixshot names the end: for shot 7, a value of 7 means the from-end
                // and -7 the to-end.
                const bool fromEnd = o.fixshot == shot;
                const CanvasPoint at = fromEnd ? a : b;
                // The window's ordinary station is already drawn, so the fixed dot is painted over
                // it. The page has yet to draw this shot, and through the changed style its
                // station takes the fixed colour and size directly.
                if (checks.fix) {
                    (fromEnd ? st.frompointcolour : st.topointcolour) = gs.fixcolor;
                    (fromEnd ? st.frompointsize : st.topointsize) = gs.fixsize;
                    const Rgb fc = PaintColour(gs, gs.fixcolor);
                    Pen pen;
                    pen.colour = fc;
                    pen.width = 0;
                    into.SetPen(pen);
                    into.SetFill({true, fc});
                    // The size is a diameter in pixels: 6 gives a radius of 3 pixels, 45 twips at
                    // 15 twips per pixel.
                    into.Ellipse(at, gs.fixsize / 2 * tppx, gs.fixsize / 2 * tppy);
                    into.SetFill({});
                }
                if (checks.imeobj) {
                    Font f;
                    f.size = gs.labelsizes[0];
                    f.colour = PaintColour(gs, gs.labelcolors[0]);
                    into.SetFont(f);
                    into.Text({at.x, at.y - 200}, o.objectname);
                }
            }
            // Comes last for the shot, so that the page gets the style with the fixed station's
            // changes in it.
            if (paper) DrawShotOnPage(*paper, ctx, it, a, b, st);
        }
    };
    // With a page the whole list is one stretch, drawn straight onto the window. `paper` is a
    // single target whose mapper and polygon store change on the way, so it could not serve
    // several stretches at once.
    if (paper)
        drawShots(window, 0, scene.items.size());
    else
        window.InParts(scene.items.size(), drawShots);

    if (checks.proso && overlayOver) layers::DrawOverlayLayer(ws, view, scene, proj, window, page,
                                                      variant.kind == ViewKind::Profile);

    if (preview && setup.grid == PageSetup::GridMarks::Crosses)
        DrawPageGridMarks(PageGridMark::Crosses, window, page, setup, grid);
    // The edges invert what lies under them, so they have to follow everything drawn on the
    // window.
    if (preview) DrawPagePreview(window, setup, {pageLeft, pageTop}, mm, true);
    // Ends the last shot's element, so that the masks and the title are not counted as part of it.
    if (page) page->BeginElement(CanvasElement::Other);
    if (page && rules.furniture) DrawPageMasksAndTitle(*page, onPage, ws, checks.ime, variant.kind);
}

} // namespace vl
