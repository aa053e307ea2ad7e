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

// The three texts a shot vector is written as.
struct ShotTexts {
    std::string shotlength, shotinclination, shotazimuth;
};

// Length, inclination (-90..90) and azimuth of the vector (x east, y up, z north); the azimuth is the
// bearing minus `declination` and is not brought into 0..360, because the computation adds the
// declination back. A vertical vector gets "90" ("-90" when pointing down) and the azimuth
// 0 - declination; due south gives 180 - declination.
ShotTexts RewriteTexts(const Vec3& v, double declination);
// Writes them into the shot; nothing else of the shot changes.
void RewriteShot(Shot& s, const Vec3& v, double declination);

} // namespace vl
