#include "correction/shot_rewrite.h"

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
    return k >= 1 && static_cast<std::size_t>(k) <= o.shotstatus.size() &&
           o.shotstatus[static_cast<std::size_t>(k - 1)] != '0';
}

ShotTexts RewriteTexts(const Vec3& v, double declination) {
    const double degrees = 180 / kComputePi;
    ShotTexts t;
    t.shotlength = text::PlainNumber(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
    const double h = std::sqrt(v.x * v.x + v.z * v.z);
    if (h != 0)
        t.shotinclination = text::PlainNumber(degrees * std::atan(v.y / h));
    else
        t.shotinclination = v.y < 0 ? "-90" : "90";
    double azimuth;
    if (v.x != 0) {
        const double a = std::atan(v.z / v.x);
        azimuth = v.x > 0 ? 90 - degrees * a - declination : (270 - declination) - degrees * a;
    } else {
        azimuth = v.z < 0 ? 180 - declination : 0 - declination;
    }
    t.shotazimuth = text::PlainNumber(azimuth);
    return t;
}

void RewriteShot(Shot& s, const Vec3& v, double declination) {
    ShotTexts t = RewriteTexts(v, declination);
    s.shotlength = std::move(t.shotlength);
    s.shotinclination = std::move(t.shotinclination);
    s.shotazimuth = std::move(t.shotazimuth);
}

} // namespace vl
