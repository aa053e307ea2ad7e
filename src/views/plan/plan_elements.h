#pragma once
// Builders of the plan's elements, in screen twips: the passage polygon of a shot with its joins
// and end section, the misclosure links of a shot, the hall polygon, the ruler and the compass.
// Every target (window, printer page, and the PDF and SVG writers) draws what they yield; where a
// target differs (whole pixels on the window, paper millimetres for the page furniture) it is a
// parameter here, not a second copy.

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/model/ties.h"
#include "state/colour.h"
#include "views/output/canvas.h"
#include "views/plan/plan_view.h"

namespace vl {

struct Workspace;
struct GraphicSettings;
struct SurveyObject;
struct ShotStyle;

// Maps points of an object's own frame (east X, north Z) to screen twips, optionally snapped to
// whole pixels (halves to even) as the window draws them.
struct PlanMapper {
    const PlanScene* scene = nullptr;
    PlanProjection proj;
    bool snap = false;
    double tppx = 15, tppy = 15;
    CanvasPoint Map(int obj, double x, double z) const;
    // A point with its height (x east, y up, z north), for a projection that shows heights.
    CanvasPoint Map(int obj, double x, double y, double z) const { return Snap(Project(obj, x, y, z)); }
    // The unsnapped screen position and what "oddaljenost" measures of the point.
    CanvasPoint Project(int obj, double x, double y, double z) const;
    double Distance(int obj, double x, double y, double z) const;
    CanvasPoint Map(PlanPoint p) const { return Snap(proj.ToTwips(p.u, p.v)); }
    // Kept here, inline: every wall point of every repaint is snapped.
    CanvasPoint Snap(CanvasPoint p) const {
        if (!snap) return p;
        const double tx = tppx > 0 ? tppx : 1, ty = tppy > 0 ? tppy : 1;
#if defined(__SSE2__)
        // Both coordinates at once, each lane as NearestWhole rounds it (a division, 2^52 added and
        // taken away, the sign put back, then a product: no step the compiler could fuse).
        const __m128d step = _mm_set_pd(ty, tx);
        const __m128d v = _mm_div_pd(_mm_set_pd(p.y, p.x), step);
        const __m128d sign = _mm_set1_pd(-0.0), k = _mm_set1_pd(kAllWhole);
        const __m128d a = _mm_andnot_pd(sign, v);
        const __m128d whole = _mm_or_pd(_mm_sub_pd(_mm_add_pd(a, k), k), _mm_and_pd(sign, v));
        const __m128d small = _mm_cmplt_pd(a, k); // false for a NaN
        const __m128d r = _mm_mul_pd(_mm_or_pd(_mm_and_pd(small, whole), _mm_andnot_pd(small, v)), step);
        CanvasPoint out;
        _mm_storel_pd(&out.x, r);
        _mm_storeh_pd(&out.y, r);
        return out;
#else
        return {NearestWhole(p.x / tx) * tx, NearestWhole(p.y / ty) * ty};
#endif
    }
};

// Polygons one after another in one array: a view's walk keeps one and fills it shot after shot,
// so that a repaint makes no allocation per face.
struct PassagePolygons {
    std::vector<CanvasPoint> points;
    std::vector<std::size_t> ends; // where each polygon's points end
    std::vector<TieEntry> ties;    // room for a shot's tie list
    void clear() {
        points.clear();
        ends.clear();
    }
    std::size_t size() const { return ends.size(); }
    bool empty() const { return ends.empty(); }
    std::span<const CanvasPoint> operator[](std::size_t k) const {
        const std::size_t begin = k == 0 ? 0 : ends[k - 1];
        return {points.data() + begin, ends[k] - begin};
    }
    void Add(std::initializer_list<CanvasPoint> polygon) {
        points.insert(points.end(), polygon.begin(), polygon.end());
        ends.push_back(points.size());
    }
};

// Passage of one shot: polygons in painting order (join polygons or the plain outline, then the end
// section).
struct PassageDrawing {
    std::vector<std::vector<CanvasPoint>> polygons;
    bool joined = false;
};
// The passage inputs of a shot, its joins appended to `joins`. A tie entry joins when it is at this
// shot's to-end with coinciding ends ("+") and the other shot continues from there, or meets it
// with its own to-end and has the higher index; a stale index beyond the shot count is skipped.
PassageInput PreparePassage(const SurveyObject& o, int obj, int shot, const PlanScene& scene,
                            std::vector<PassageJoin>& joins);
// The profile's wall inputs of a shot, its joins appended to `joins`: every tie entry at this shot's
// to-end with coinciding ends ("+") whose other shot continues from there (a stale index beyond the
// shot count is skipped).
ProfileWalls PrepareProfileWalls(const SurveyObject& o, int obj, int shot, const PlanScene& scene,
                                 std::vector<ProfileJoin>& joins);
PassageDrawing BuildPassage(const GraphicSettings& gs, const PassageInput& in,
                            std::span<const PassageJoin> joins, const ShotStyle& style, const PlanMapper& m);
// Both steps, for one shot.
PassageDrawing BuildPassage(const GraphicSettings& gs, const SurveyObject& o, int obj, int shot,
                            const ShotStyle& style, const PlanMapper& m);
// Pen and fill of the passage polygons; `width` in screen pixels.
void SetPassagePen(Canvas& c, const GraphicSettings& gs, Colour modelcolour, double width = 1);

// Misclosure links of a shot: from this shot's end to the other shot's end, for every tie entry
// with a misclosure status whose other shot has a lower index (so each link is drawn once).
struct Segment {
    CanvasPoint a, b;
};
std::vector<Segment> MisclosureLinks(const SurveyObject& o, int obj, int shot, CanvasPoint from,
                                     CanvasPoint to, const PlanMapper& m);
// The same rule for any tie list and any frame: `ties` is the shot's tie list (or a view's copy of
// it) and `otherEnd(shot, end)` places an end ('1' or '2') of another shot of the object.
std::vector<Segment> MisclosureLinks(std::span<const TieEntry> ties, int shot, int shotcount,
                                     CanvasPoint from, CanvasPoint to,
                                     const std::function<CanvasPoint(int, char)>& otherEnd);

// Hall k (its place in the object's room record) as a closed polygon (first point repeated) and its
// colour by the passage-model colouring mode; empty when the hall has fewer than 3 usable points.
struct HallDrawing {
    std::vector<CanvasPoint> points;
    Colour colour = 0;
};
HallDrawing BuildHall(const GraphicSettings& gs, const SurveyObject& o, int obj, int k,
                      const PlanScene& scene, const PlanMapper& m);

// Ruler and compass. On the window the geometry is in twips from the window's top-left corner; on
// the page in millimetres from the page's corner, handed to the canvas through `toCanvas`.
struct FurnitureTarget {
    bool page = false;
    std::function<CanvasPoint(CanvasPoint)> toCanvas; // identity on the window
    double penPerMm = 0;                              // pen units (screen pixels) per millimetre on the page
    double tppx = 15;                                 // window twips per pixel
};
// Millimetres the printed title of font size `size` takes at the top of the page, above the ruler.
double PageTitleRoom(double size);
// The page's target: millimetres from the page's top-left corner, which lies at `corner` (screen
// twips), `twipsPerMm` twips to the paper millimetre; `tppx` the window's twips per pixel.
FurnitureTarget PageFurniture(CanvasPoint corner, double twipsPerMm, double tppx);
// How a ruler's label writes each of its numbers: the plain form ("10"), the spaced form (" 10") or
// printed as a number onto the drawing (" 10 "). The plan writes all three plain; the profiles take
// the forms their labels were made with.
enum class RulerNumber { Plain, Spaced, Printed };
struct RulerLabelForm {
    RulerNumber windowLength = RulerNumber::Plain; // the length beside the window's bar
    RulerNumber pageLength = RulerNumber::Plain;   // the length on the printed page
    RulerNumber pageScale = RulerNumber::Plain;    // the scale N of "(merilo = 1:N)" on the printed page
};
void DrawRuler(Canvas& c, const FurnitureTarget& t, double top, int type, int segments, double rulerlength,
               double zoom, double scale, double unitfactor, const std::string& unitname, Rgb colour,
               const RulerLabelForm& form = {});
void DrawCompass(Canvas& c, const FurnitureTarget& t, double top, int type, double obrat, Rgb colour);

} // namespace vl
