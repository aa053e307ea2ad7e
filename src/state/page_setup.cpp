/*
 * Holds the geometry of the printed page and answers for its size, its drawing area and its grid
 * steps. The size is derived from the paper and orientation flags on each call, so a setter
 * changes its flag first and then has ResetArea measure the new page.
 */
#include "state/page_setup.h"

#include <algorithm>

#include "core/text/number.h"

namespace vl {

int PageSetup::WidthMm() const {
    if (a3) return landscape ? 420 : 297;
    return landscape ? 297 : 210;
}

int PageSetup::HeightMm() const {
    if (a3) return landscape ? 297 : 420;
    return landscape ? 210 : 297;
}

void PageSetup::ResetArea() {
    left = 0;
    top = 0;
    right = WidthMm();
    bottom = HeightMm();
}

void PageSetup::SetPaper(bool isA3) {
    a3 = isA3;
    ResetArea();
}

void PageSetup::SetOrientation(bool isLandscape) {
    landscape = isLandscape;
    ResetArea();
}

void PageSetup::MoveEdge(Edge edge, int mm) {
    const int w = WidthMm(), h = HeightMm();
    switch (edge) {
    // The value is held to the page first and to the partner edge second, so left can equal right
    // and leave an area of no width. On A4 portrait with right at 150, a request of 180 for the
    // left edge gives 150.
    case Edge::Left: left = std::clamp(mm, 0, w); left = std::min(left, right); break;
    case Edge::Right: right = std::clamp(mm, 0, w); right = std::max(right, left); break;
    case Edge::Top: top = std::clamp(mm, 0, h); top = std::min(top, bottom); break;
    case Edge::Bottom: bottom = std::clamp(mm, 0, h); bottom = std::max(bottom, top); break;
    }
}

namespace {
// A step too large to be held lies beyond the range on its side (as 0 it would be the smallest).
double StepValue(const std::string& text, int lo, int hi) {
    return std::clamp(text::NumericValue(text), static_cast<double>(lo), static_cast<double>(hi));
}
} // namespace

double PageSetup::CrossStepMm() const { return StepValue(crossStep, 10, 210); }
double PageSetup::MeshStepMm() const { return StepValue(meshStep, 1, 210); }

void PageSetup::ClampSteps() {
    crossStep = ClampStepText(crossStep, 10, 210);
    meshStep = ClampStepText(meshStep, 1, 210);
}

std::string ClampStepText(const std::string& text, int lo, int hi) {
    const double v = text::NumericValue(text);
    if (v < lo) return text::IntText(lo);
    if (v > hi) return text::IntText(hi);
    return text;
}

} // namespace vl
