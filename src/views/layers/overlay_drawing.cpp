#include "views/layers/overlay_drawing.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/text/number.h"
#include "core/workspace.h"
#include "state/graphic_settings.h"
#include "layers/grid_drawing.h"
#include "layers/point_table.h"
#include "views/output/page_mapping.h"
#include "views/output/pdf_template.h"
#include "views/plan/plan_renderer.h"
#include "views/plan/plan_style.h"
#include "views/plan/plan_view.h"
#include "layers/layer_state.h"

namespace vl::layers {

namespace {

// One printer pixel of a 600-dpi printer in paper millimetres.
constexpr double kPrinterPixelMm = 25.4 / 600;
// Twips per point of a font.
constexpr double kTwipsPerPoint = 20;

bool Finite(CanvasPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A share of an attribute's range: (t - mn) x top / range, the product formed first, held to 0..top.
// A zero range (values beyond 2^53 make max + 1 equal max) gives 0.
double Share(double t, double mn, double top, double range) {
    if (range == 0) return 0;
    const double v = (t - mn) * top / range;
    if (!std::isfinite(v)) return v > 0 ? top : 0; // NaN and -inf end at 0
    return std::clamp(v, 0.0, top);
}

double Whole(double v, double tpp) { return std::nearbyint(v / tpp) * tpp; }

// Whether the page position lies strictly inside the drawing area, in the target's own units: the
// PDF compares points from the page's lower edge, the printer and the SVG millimetres from its top.
bool InsideArea(double xmm, double ymm, CanvasDevice kind, const OverlayPageArea& a) {
    if (kind == CanvasDevice::Pdf) {
        const double x = kPdfPointsPerMm * xmm, y = a.pdfPageHeight - kPdfPointsPerMm * ymm;
        return kPdfPointsPerMm * a.left < x && x < kPdfPointsPerMm * a.right &&
               kPdfPointsPerMm * (a.pageHeightMm - a.bottom) < y && y < kPdfPointsPerMm * (a.pageHeightMm - a.top);
    }
    return a.left < xmm && xmm < a.right && a.top < ymm && ymm < a.bottom;
}

void DrawOnWindow(const OverlayScene& scene, const PlanProjection& proj, const OverlayPlacement& at,
                  const OverlayLabelStyle& label, Canvas& window) {
    const double tx = at.tppx > 0 ? at.tppx : 1, ty = at.tppy > 0 ? at.tppy : 1;
    // The point primitive: a zero-radius ellipse whose pen width is the dot's diameter in pixels.
    Pen pen;
    pen.width = 1;
    pen.colour = scene.base;
    window.SetFill({});
    window.SetPen(pen);
    Font font;
    font.size = label.size;
    font.colour = label.colour;
    window.SetFont(font);
    // How far a label may reach left of and above its corner: every byte a full em wide, one and a
    // half lines high.
    const double em = std::max(label.size, 1.0) * kTwipsPerPoint;
    for (const OverlayScenePoint& p : scene.points) {
        const CanvasPoint s = proj.ToTwips(p.east - at.centrex, at.centrez - p.north, at.centrey - p.height);
        if (!Finite(s)) continue;
        const double diameter = at.fast ? 1 : std::max(1.0, std::nearbyint(p.size));
        const double rx = (diameter / 2 + 1) * tx, ry = (diameter / 2 + 1) * ty;
        const bool dotShown = s.x > -rx && s.x < at.width + rx && s.y > -ry && s.y < at.height + ry;
        const bool labelShown = !at.fast && !p.label.empty() && s.x < at.width && s.y < at.height &&
                                s.x > -em * static_cast<double>(p.label.size()) && s.y > -1.5 * em;
        if (!dotShown && !labelShown) continue;
        const CanvasPoint w{Whole(s.x, tx), Whole(s.y, ty)};
        if (dotShown) {
            if (!at.fast) {
                pen.width = diameter;
                pen.colour = RoundedColour({p.r, p.g, p.b});
            }
            window.SetPen(pen);
            window.Ellipse(w, 0, 0);
        }
        if (labelShown) window.Text(w, p.label);
    }
}

void DrawOnPage(const OverlayScene& scene, const PlanProjection& proj, const OverlayPlacement& at,
                const OverlayLabelStyle& label, Canvas& page, const OverlayPageArea& area) {
    const CanvasDevice kind = page.Device();
    const double k = at.mmPerTwip;
    Pen none;
    none.width = 0;
    none.style = LineStyle::None;
    page.SetPen(none);
    Font font;
    font.size = kind == CanvasDevice::Svg ? 0.66 * label.size : label.size;
    font.colour = label.colour;
    for (const OverlayScenePoint& p : scene.points) {
        const CanvasPoint s = proj.ToTwips(p.east - at.centrex, at.centrez - p.north, at.centrey - p.height);
        // Page position as the page preview lays the page over the window: its left and top edges at 0.
        const double xmm = k * ((s.x - at.width / 2) + at.pagehalfw);
        const double ymm = k * ((s.y - at.height / 2) + at.pagehalfh);
        if (!std::isfinite(xmm) || !std::isfinite(ymm) || !InsideArea(xmm, ymm, kind, area)) continue;
        const GridColour c{p.r, p.g, p.b};
        double radiusMm = 0;
        CanvasPoint textAt = s;
        switch (kind) {
        case CanvasDevice::Drawing:
            // A dot of 5 printer pixels per unit of size across, in whole pixels.
            radiusMm = std::nearbyint(5 * p.size) / 2 * kPrinterPixelMm;
            break;
        case CanvasDevice::Pdf:
            radiusMm = 0.48 * p.size / kPdfPointsPerMm;
            break;
        case CanvasDevice::Svg:
            radiusMm = p.size / 5;
            textAt.x += 1 / k;
            break;
        }
        page.BeginElement(CanvasElement::OverlayPoint);
        page.SetFill({true, kind == CanvasDevice::Svg ? TruncatedColour(c) : RoundedColour(c)});
        page.Ellipse(s, radiusMm / k, radiusMm / k);
        if (p.label.empty()) continue;
        page.SetFont(font);
        page.Text(textAt, p.label);
    }
    page.SetFill({});
    page.BeginElement(CanvasElement::Other);
}

} // namespace

std::shared_ptr<const OverlayScene> BuildOverlayScene(const PointTable& table) {
    auto scene = std::make_shared<OverlayScene>();
    scene->symbolSize = std::clamp(table.diameter, 1, 30);
    const std::uint32_t c = table.colour;
    scene->base = {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
    const bool sized = table.sizeVaries && table.sizeAttribute >= 0 && table.sizeAttribute <= 2;
    const bool coloured = table.colourVaries && table.colourAttribute >= 0 && table.colourAttribute <= 2;
    // The ranges as the table's values stand now.
    double mn1 = 0, mx1 = 1, mn2 = 0, mx2 = 1;
    if (sized) table.AttributeRange(table.sizeAttribute, mn1, mx1);
    if (coloured) table.AttributeRange(table.colourAttribute, mn2, mx2);
    const double s1 = scene->symbolSize - 1, r1 = mx1 - mn1, r2 = mx2 - mn2;
    const std::size_t sizeCol = static_cast<std::size_t>(kAttributeA + (sized ? table.sizeAttribute : 0));
    const std::size_t colourCol = static_cast<std::size_t>(kAttributeA + (coloured ? table.colourAttribute : 0));
    const double base[3] = {static_cast<double>(scene->base.r), static_cast<double>(scene->base.g),
                            static_cast<double>(scene->base.b)};

    scene->points.reserve(table.rows.size());
    for (const OverlayRow& row : table.rows) {
        if (!PointTable::IsPoint(row)) continue; // not an overlay point: drawn nowhere, never at 0
        OverlayScenePoint p;
        p.east = text::NumericValue(row[kEastColumn]);
        p.north = text::NumericValue(row[kNorthColumn]);
        p.height = text::NumericValue(row[kHeightColumn]);
        // A coordinate too large to be held places the point nowhere: it is not drawn (as 0 it stood
        // at the origin).
        if (!std::isfinite(p.east) || !std::isfinite(p.north) || !std::isfinite(p.height)) continue;
        p.size = scene->symbolSize;
        if (sized) p.size = 1 + Share(text::NumericValue(row[sizeCol]), mn1, s1, r1);
        if (coloured) {
            const double t = text::NumericValue(row[colourCol]);
            p.r = Share(t, mn2, base[0], r2);
            p.g = Share(t, mn2, base[1], r2);
            p.b = Share(t, mn2, base[2], r2);
        } else {
            p.r = base[0];
            p.g = base[1];
            p.b = base[2];
        }
        p.label = row[kLabelColumn];
        scene->points.push_back(std::move(p));
    }
    return scene;
}

void DrawOverlay(const OverlayScene& scene, const PlanProjection& proj, const OverlayPlacement& at,
                 const OverlayLabelStyle& label, Canvas& window, Canvas* page, const OverlayPageArea& area) {
    DrawOnWindow(scene, proj, at, label, window);
    if (page && at.mmPerTwip > 0 && std::isfinite(at.mmPerTwip)) DrawOnPage(scene, proj, at, label, *page, area);
}

bool FitViewToOverlay(const Workspace& ws, PlanViewState& view, PlanScene& scene, bool heightUp) {
    const PointTable& t = ws.layers.overlay;
    if (!ws.overlayOpen || ws.gridOpen || ws.layers.gridSnapshot) return false;
    bool any = false;
    for (int r = 1; r <= t.rowCount() && !any; ++r) any = t.isPoint(r);
    if (!any) return false;
    const OverlayExtents& e = t.extents;
    scene.centrex = (e.geoXmin + e.geoXmax) / 2;
    scene.centrey = (e.geoYmin + e.geoYmax) / 2;
    scene.centrez = (e.geoZmin + e.geoZmax) / 2;
    PlacePlanItems(ws, scene, heightUp ? SceneWalls::Profile : SceneWalls::Plan);
    view.dx = view.dy = 0;
    const double hu = (e.geoXmax - e.geoXmin) / 2;
    const double hv = heightUp ? (e.geoYmax - e.geoYmin) / 2 : (e.geoZmax - e.geoZmin) / 2;
    FitZoomToExtent(view, -hu, hu, -hv, hv);
    view.lastcode = "xxx";
    return true;
}

void DrawOverlayLayer(const Workspace& ws, const PlanViewState& view, PlanScene& scene, const PlanProjection& proj,
                      Canvas& window, Canvas* page, bool profile) {
    if (!ws.overlayOpen) return;
    try {
        if (!scene.overlay) scene.overlay = BuildOverlayScene(ws.layers.overlay);
        const PlanFrame frame = PlanFrameOf(ws, view);
        OverlayPlacement at;
        at.centrex = scene.centrex;
        at.centrey = scene.centrey;
        at.centrez = scene.centrez;
        at.width = view.width;
        at.height = view.height;
        at.tppx = view.tppx;
        at.tppy = view.tppy;
        at.fast = view.checks.hitro && view.moving != 0;
        at.mmPerTwip = PaperMmPerTwip(view.zoom, view.scale, ws.settings.unitfactor);
        at.pagehalfw = frame.pagehalfw;
        at.pagehalfh = frame.pagehalfh;
        const GraphicSettings& gs = ws.graphics;
        const OverlayLabelStyle label{gs.labelsizes[0], PaintColour(gs, gs.labelcolors[0])};
        const PageSetup& setup = ws.pageSetup;
        OverlayPageArea area;
        area.left = setup.left;
        area.right = setup.right;
        area.top = setup.top;
        area.bottom = setup.bottom;
        area.pageHeightMm = setup.HeightMm();
        area.pdfPageHeight = PdfPageFor(setup.a3, setup.landscape).height;
        if (profile && page && page->Device() == CanvasDevice::Drawing) {
            // The profile's printer places a point anywhere on the sheet, in the margins too; what
            // lies off the sheet could not be printed anyway.
            area.left = area.top = 0;
            area.right = setup.WidthMm();
            area.bottom = setup.HeightMm();
        }
        DrawOverlay(*scene.overlay, proj, at, label, window, page, area);
    } catch (const std::exception&) {
        // The overlay ends here; the survey is still drawn.
    }
}

} // namespace vl::layers
