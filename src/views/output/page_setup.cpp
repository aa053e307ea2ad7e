/*
 * Gives the A3 or A4 paper size for either orientation. Changing paper or orientation resets the
 * area to the full page, after the new flag is set.
 */
#include "views/output/page_setup.h"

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

} // namespace vl
