#pragma once
// Geometry shared by the correction operations: shot vectors and end positions from the computed
// coordinates, and the one rule by which a corrected shot vector is written back into the shot's
// length, inclination and azimuth texts.

#include <cmath>
#include <string>

namespace vl {

struct Shot;
struct SurveyObject;

struct Vec3 {
    double x = 0, y = 0, z = 0; // east, up, north

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double f) const { return {x * f, y * f, z * f}; }
    Vec3 operator/(double f) const { return {x / f, y / f, z / f}; }
    bool operator==(const Vec3&) const = default;
    double Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    double Length() const { return std::sqrt(x * x + y * y + z * z); }
    bool Finite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

// To-end minus from-end of a shot, as the last computation placed it.
Vec3 ShotVector(const Shot& s);
// A signed shot end: +k the from-end of shot k, -k its to-end. `w` must name a shot of `o`.
Vec3 EndPosition(const SurveyObject& o, int w);
// Whether a signed shot end names a shot of `o`.
bool IsShotEnd(const SurveyObject& o, int w);
// Whether the last computation placed shot k (its status is not '0').
bool IsPlaced(const SurveyObject& o, int k);

// How far apart in plan the computation may have put the ends of shot s, as they are stored, when
// they lie above one another. It places a vertical shot with a horizontal part of its length times
// the cosine of its 90 degrees, about 1.6e-15 of the length (its pi is not the true one), and rounds
// each end's horizontal coordinates to the doubles near their size. The allowance is twice the first
// for the shot's height plus two units in the last place of the largest of those coordinates (0 when
// one of them is not finite).
double PlanRounding(const Shot& s);

// The horizontal distance between the ends of the vector v, or 0 when the ends lie above one
// another: when it is no more than `rounding` (PlanRounding of the shot whose ends gave v, taken
// before they change) or than the computation's lean of a vertical shot of v's own height, twice
// over. Such a shaft stays a shaft, "90" or "-90", whatever a correction does to its height.
double HorizontalDistance(const Vec3& v, double rounding = 0);

// The inclination in degrees of a rise over the horizontal distance `across` (>= 0, as
// HorizontalDistance gives it): 90 over no distance (-90 for a negative rise), otherwise the arc
// tangent of rise / across in degrees, within -90..90. The one derivation of an inclination from
// ends that every correction uses.
double InclinationDegrees(double rise, double across);

// The three texts a shot vector is written as.
struct ShotTexts {
    std::string shotlength, shotinclination, shotazimuth;
};

// Length, inclination (-90..90) and azimuth of the vector (x east, y up, z north), whose ends may lie
// `rounding` apart in plan and still above one another (see HorizontalDistance); the azimuth is the
// bearing minus `declination` and is not brought into 0..360, because the computation adds the
// declination back. Only when the declination carries it beyond -360..360, which the computation
// refuses, it loses or gains the whole turns that bring it back (the same direction). A vertical
// vector gets "90" ("-90" when pointing down) and the azimuth 0 - declination; due south gives
// 180 - declination.
ShotTexts RewriteTexts(const Vec3& v, double declination, double rounding = 0);
// Writes them into the shot, with the PlanRounding of its stored ends: call it before the shot's
// ends change. Nothing else of the shot changes.
void RewriteShot(Shot& s, const Vec3& v, double declination);

} // namespace vl
