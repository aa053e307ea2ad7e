/*
 * Works out where mesh lines and grid crosses fall and draws them on a canvas. StepPositions
 * yields the regular positions used by the paper mesh and by every cross layout, while
 * ReduceByStep brings the anchor's offset back to the first position on the page. The segment
 * builders turn these into screen twips and DrawGridSegments strokes them. DrawPageGridMarks
 * serves the window first and then the page canvas, which may take the marks over. PdfCrossCentres
 * is a separate layout in PDF points that PdfCanvas calls.
 */
#include "views/output/grid_marks.h"

#include <algorithm>
#include <cmath>

#include "views/output/page_mapping.h"
#include "views/output/pdf_furniture.h"

namespace vl {

double ReduceByStep(double o, double s) {
    // The negated comparison also turns away a NaN step, and an infinite o would make fmod return
    // NaN.
    if (!(s > 0) || !std::isfinite(o)) return 0;
    double r = std::fmod(o, s);
    // fmod keeps the sign of o, so a negative remainder is moved up by one step.
    if (r < 0) r += s;
    // A tiny negative remainder plus s can round to s itself, which lies outside the half-open
    // range, so it becomes 0.
    return r >= s ? 0 : r;
}

std::vector<double> StepPositions(double first, double step, double limit) {
    std::vector<double> out;
    // With an infinite or NaN limit the loop's exit test would never hold.
    if (!(step > 0) || !std::isfinite(first) || !std::isfinite(limit)) return out;
    // Positions by multiplication, so that a long run does not drift; a tiny tolerance keeps a
    // position that lands exactly on the limit (42 x 10 on a 420 mm page).
    for (long long j = 0;; ++j) {
        const double x = first + static_cast<double>(j) * step;
        // The tolerance grows with the limit: on 420 it is 4.2e-7, far below any visible distance.
        if (x > limit + 1e-9 * std::max(1.0, std::fabs(limit))) break;
        out.push_back(x);
    }
    return out;
}

std::vector<GridSegment> MeshSegments(const PageSetup& setup, const GridFrame& f, bool onPaper) {
    std::vector<GridSegment> out;
    const double k = f.twipsPerMm;
    if (!(k > 0)) return out;
    const double W = setup.WidthMm(), H = setup.HeightMm(), T = setup.MeshStepMm();
    if (onPaper) {
        // Both page edges get a line: a 420 mm width with a step of 10 gives 43 lines, from 0 to
        // 420.
        for (double x : StepPositions(0, T, W))
            out.push_back({{f.pageLeft + x * k, f.pageTop}, {f.pageLeft + x * k, f.pageTop + H * k}});
        for (double y : StepPositions(0, T, H))
            out.push_back({{f.pageLeft, f.pageTop + y * k}, {f.pageLeft + W * k, f.pageTop + y * k}});
        return out;
    }
    const double S = T * k;
    const double right = f.pageLeft + W * k, bottom = f.pageTop + H * k;
    // The limits stop the count of lines at the page's far edge or the window's, whichever comes
    // first.
    const double xLimit = std::min(right, f.width), yLimit = std::min(bottom, f.height);
    const double y1 = std::max(0.0, f.pageTop), y2 = std::min(bottom, f.height);
    const double x1 = std::max(0.0, f.pageLeft), x2 = std::min(right, f.width);
    // The first line is the first one right of (below) the window's edge, and never the page's edge.
    auto first = [S](double edge) {
        // With an edge at -25 and a step of 10 this gives 3, a line at 5; with an edge at 100 it
        // gives 1, a line at 110. The loop below corrects a quotient that rounding left one step
        // short.
        double j = std::max(1.0, std::floor(-edge / S) + 1);
        while (edge + j * S <= 0) j += 1;
        return j;
    };
    for (double j = first(f.pageLeft); f.pageLeft + j * S <= xLimit; j += 1)
        out.push_back({{f.pageLeft + j * S, y1}, {f.pageLeft + j * S, y2}});
    for (double j = first(f.pageTop); f.pageTop + j * S <= yLimit; j += 1)
        out.push_back({{x1, f.pageTop + j * S}, {x2, f.pageTop + j * S}});
    return out;
}

std::vector<double> CrossColumnsMm(const PageSetup& setup, const GridFrame& f) {
    if (!(f.twipsPerMm > 0)) return {};
    const double T = setup.CrossStepMm();
    // An anchor 95 mm inside the page with a step of 30 reduces to 5, so columns stand at 5, 35,
    // 65 and 95, the last on the anchor.
    return StepPositions(ReduceByStep((f.anchorX - f.pageLeft) / f.twipsPerMm, T), T, setup.WidthMm());
}

std::vector<double> CrossRowsMm(const PageSetup& setup, const GridFrame& f) {
    if (!(f.twipsPerMm > 0)) return {};
    const double T = setup.CrossStepMm();
    return StepPositions(ReduceByStep((f.anchorY - f.pageTop) / f.twipsPerMm, T), T, setup.HeightMm());
}

std::vector<GridSegment> CrossSegments(const PageSetup& setup, const GridFrame& f) {
    std::vector<GridSegment> out;
    const double k = f.twipsPerMm;
    const std::vector<double> xs = CrossColumnsMm(setup, f), ys = CrossRowsMm(setup, f);
    out.reserve(xs.size() * ys.size() * 2);
    // Arms are not clipped to the page, so a cross centred on its edge reaches 5 mm outside.
    const double a = kCrossArmMm * k;
    for (double xm : xs)
        for (double ym : ys) {
            const double x = f.pageLeft + xm * k, y = f.pageTop + ym * k;
            out.push_back({{x - a, y}, {x + a, y}});
            out.push_back({{x, y - a}, {x, y + a}});
        }
    return out;
}

void DrawGridSegments(Canvas& canvas, const std::vector<GridSegment>& segments, Rgb colour) {
    // Nothing to draw leaves the canvas's pen as it was; otherwise the grid pen stays set
    // afterwards.
    if (segments.empty()) return;
    Pen pen;
    pen.colour = colour;
    pen.width = 1;
    canvas.SetPen(pen);
    for (const GridSegment& s : segments) canvas.Line(s.a, s.b);
}

void DrawGridMarksOnPaper(Canvas& page, PageGridMark kind, const PageSetup& setup, const GridFrame& frame) {
    if (kind == PageGridMark::Mesh) DrawGridSegments(page, MeshSegments(setup, frame, true), kMeshColour);
    else DrawGridSegments(page, CrossSegments(setup, frame), kCrossColour);
}

void DrawPageGridMarks(PageGridMark kind, Canvas& window, Canvas* page, const PageSetup& setup,
                       const GridFrame& frame) {
    if (kind == PageGridMark::Mesh) DrawGridSegments(window, MeshSegments(setup, frame, false), kMeshColour);
    else DrawGridSegments(window, CrossSegments(setup, frame), kCrossColour);
    if (!page) return;
    // The element kind must be reset first, because PdfCanvas picks its line form by it.
    page->BeginElement(CanvasElement::Other);
    if (!page->PageGridMarks(kind, setup, frame)) DrawGridMarksOnPaper(*page, kind, setup, frame);
}

std::vector<CanvasPoint> PdfCrossCentres(const PageSetup& setup, const GridFrame& f, double pageHeightPt) {
    std::vector<CanvasPoint> out;
    if (!(f.twipsPerMm > 0)) return out;
    const double c = kPdfGridPointsPerMm, P = setup.CrossStepMm() * c;
    const double mx = (f.anchorX - f.pageLeft) / f.twipsPerMm, my = (f.anchorY - f.pageTop) / f.twipsPerMm;
    // PDF rows count upwards, so the anchor's offset from the top is taken from the page height:
    // 100 mm down on an 842 point page gives 558.6.
    const double qx = kPdfPointsPerMm * mx, qy = pageHeightPt - kPdfPointsPerMm * my;
    // The reduction takes off whole steps only, so a cross still meets the anchor although offset
    // and step use different scales. A 30 mm step is 85 points, and 558.6 reduces to 48.6.
    const std::vector<double> xs = StepPositions(ReduceByStep(qx, P), P, c * setup.WidthMm());
    const std::vector<double> ys = StepPositions(ReduceByStep(qy, P), P, c * setup.HeightMm());
    out.reserve(xs.size() * ys.size());
    for (double x : xs)
        for (double y : ys) out.push_back({x, y});
    return out;
}

} // namespace vl
