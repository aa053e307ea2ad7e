/*
 * Turns computed shot ends into vectors and vectors back into length, inclination and azimuth
 * texts. RewriteShot takes the plan tolerance from the shot's stored ends, and RewriteTexts passes
 * it to HorizontalDistance, whose exact 0 then selects the vertical case for both inclination and
 * azimuth. EndPosition does not check its argument, so an untrusted signed end goes through
 * IsShotEnd first.
 */
#include "correction/shot_rewrite.h"

#include <algorithm>
#include <limits>

#include "core/compute/compute.h"
#include "core/model/survey.h"
#include "core/text/number.h"

namespace vl {

Vec3 ShotVector(const Shot& s) {
    return {s.endx2 - s.endx1, s.endy2 - s.endy1, s.endz2 - s.endz1};
}

bool IsShotEnd(const SurveyObject& o, int w) {
    return w != 0 && w >= -o.shotcount() && w <= o.shotcount();
}

Vec3 EndPosition(const SurveyObject& o, int w) {
    const Shot& s = o.shot(w > 0 ? w : -w);
    return w > 0 ? Vec3{s.endx1, s.endy1, s.endz1} : Vec3{s.endx2, s.endy2, s.endz2};
}

bool IsPlaced(const SurveyObject& o, int k) {
    // Statuses are stored from index 0 but shots count from 1; a shot beyond the end of the string
    // counts as not placed.
    return k >= 1 && static_cast<std::size_t>(k) <= o.shotstatus.size() &&
           o.shotstatus[static_cast<std::size_t>(k - 1)] != '0';
}

namespace {

// The horizontal part the computation gives a shot of 90 degrees, per unit of its length.
double VerticalLean() {
    static const double lean = std::fabs(std::cos(kComputePi / 2));
    return lean;
}

} // namespace

double PlanRounding(const Shot& s) {
    double extent = 0;
    for (double c : {s.endx1, s.endz1, s.endx2, s.endz2}) {
        if (!std::isfinite(c)) return 0;
        extent = std::max(extent, std::fabs(c));
    }
    const double height = std::fabs(s.endy2 - s.endy1);
    if (!std::isfinite(height)) return 0;
    return 2 * VerticalLean() * height + 2 * std::numeric_limits<double>::epsilon() * extent;
}

double HorizontalDistance(const Vec3& v, double rounding) {
    const double h = std::sqrt(v.x * v.x + v.z * v.z);
    // A NaN distance fails this comparison and is returned, so it is not mistaken for a vertical
    // shot.
    return h <= std::max(rounding, 2 * VerticalLean() * std::fabs(v.y)) ? 0 : h;
}

double InclinationDegrees(double rise, double across) {
    // Tested before the division; a zero vector also lands here and gets 90.
    if (across == 0) return rise < 0 ? -90 : 90;
    return ArcTanDegrees(rise / across);
}

ShotTexts RewriteTexts(const Vec3& v, double declination, double rounding) {
    ShotTexts t;
    t.shotlength = text::PlainNumber(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
    const double h = HorizontalDistance(v, rounding);
    t.shotinclination = text::PlainNumber(InclinationDegrees(v.y, h));
    // Ends above one another have no bearing of their own: what rounding left between them is none.
    double azimuth;
    if (h != 0 && v.x != 0) {
        const double a = ArcTanDegrees(v.z / v.x);
        // East 1, north 1 gives a = 45 and bearing 45; east -1, north 1 gives a = -45 and bearing
        // 315.
        azimuth = v.x > 0 ? 90 - a - declination : (270 - declination) - a;
    } else {
        azimuth = h != 0 && v.z < 0 ? 180 - declination : 0 - declination;
    }
    // Exactly 360 stays; 370 loses one turn and becomes 10, 725 loses two and becomes 5.
    if (azimuth > 360) azimuth -= 360 * std::ceil((azimuth - 360) / 360);
    if (azimuth < -360) azimuth += 360 * std::ceil((-360 - azimuth) / 360);
    t.shotazimuth = text::PlainNumber(azimuth);
    return t;
}

void RewriteShot(Shot& s, const Vec3& v, double declination) {
    ShotTexts t = RewriteTexts(v, declination, PlanRounding(s));
    s.shotlength = std::move(t.shotlength);
    s.shotinclination = std::move(t.shotinclination);
    s.shotazimuth = std::move(t.shotazimuth);
}

} // namespace vl
