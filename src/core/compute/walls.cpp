#include "core/compute/walls.h"

#include <cmath>
#include <cstdint>

#include "core/model/survey_range.h"
#include "core/model/switches.h"
#include "core/text/number.h"
#include "core/workspace.h"

namespace vl {

namespace {

// The program's pi for every angle conversion of the computation (the same digits everywhere).
constexpr double kPi = 3.14159265358979;
constexpr std::uint8_t kPassageFlag = 128;

enum class Shape { None, Rectangular, Rhombic };
enum class UpMode { None, Strict, Normals };

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// Whether the shots' own switches override the graphic settings. "Upoštevaj stikala" is one setting
// of the drawing windows (plan, profile, extended profile) and decides while any of them is open; with
// no drawing window open the switches are obeyed.
bool ObeyShotSwitches(const Workspace& ws) {
    const bool viewOpen = ws.mail.tloris.open || ws.mail.profil.open || ws.extendedProfileOpen;
    return viewOpen ? ws.viewChecks.stikala : true;
}

// One passage dimension as read: a negative value counts as 0 but the text still counts as present.
struct Dimension {
    bool present = false;
    double value = 0;
};

// A number beyond the survey range counts as 0, so that no wall point leaves the finite numbers.
double Usable(double v) {
    return UsableSurveyValue(v);
}

Dimension ReadDimension(const std::string& s) {
    if (s.empty()) return {};
    double v = Usable(text::NumericValue(s));
    if (v < 0) v = 0;
    return {true, v};
}

// A to-end dimension falls back to the same dimension at the from-end only when its text is empty.
double ToEnd(const Dimension& to, double fromValue) {
    return to.present ? to.value : fromValue;
}

struct Section {
    Vec3 a, b, c, d;
};

// The four section vertices around P for the left distance L, right R, up U and down D, with the
// horizontal left vector l and the up vector u.
Section BuildSection(const Vec3& p, double L, double R, double U, double D, const Vec3& l, const Vec3& u,
                     bool rhombic) {
    auto at = [&p, &l, &u](double side, double up) {
        return Vec3{p.x + side * l.x + up * u.x, p.y + side * l.y + up * u.y, p.z + side * l.z + up * u.z};
    };
    Section s;
    if (rhombic) {
        s.a = at(L, 0);
        s.b = at(-R, 0);
        s.c = at(0, U);
        s.d = at(0, -D);
    } else {
        s.a = at(L, U);
        s.b = at(-R, -D);
        s.c = at(-R, U);
        s.d = at(L, -D);
    }
    return s;
}

void ComputeShot(Shot& shot, double declination, const GraphicSettings& settings, bool obeySwitches) {
    Shape shape = Shape::None;
    UpMode mode = UpMode::None;
    if (obeySwitches && SwitchValue(shot.shotswitches, kSwMarker) == 1) {
        switch (SwitchValue(shot.shotswitches, kSwSection)) {
        case 1:
            shape = Shape::Rectangular;
            break;
        case 2:
            shape = Shape::Rhombic;
            break;
        default:
            break;
        }
        switch (SwitchValue(shot.shotswitches, kSwUpDown)) {
        case 1:
            mode = UpMode::Strict;
            break;
        case 2:
            mode = UpMode::Normals;
            break;
        default:
            break;
        }
    }

    const double theta = (Usable(declination) + Usable(text::NumericValue(shot.shotazimuth))) * kPi / 180;
    const double phi = Usable(text::NumericValue(shot.shotinclination)) * kPi / 180;

    const Dimension l1 = ReadDimension(shot.left1), r1 = ReadDimension(shot.right1);
    const Dimension u1 = ReadDimension(shot.up1), d1 = ReadDimension(shot.down1);
    const Dimension l2 = ReadDimension(shot.left2), r2 = ReadDimension(shot.right2);
    const Dimension u2 = ReadDimension(shot.up2), d2 = ReadDimension(shot.down2);

    const bool anyDimension = l1.present || r1.present || u1.present || d1.present || l2.present ||
                              r2.present || u2.present || d2.present;
    if (anyDimension)
        shot.drawflags |= kPassageFlag;
    else
        shot.drawflags &= static_cast<std::uint8_t>(~kPassageFlag);

    const bool rhombic = shape == Shape::Rhombic || (shape == Shape::None && !settings.modelrectangular);
    const bool strict =
        mode == UpMode::Strict || (mode == UpMode::None && settings.wallmode == WallMode::Klasika);

    const double sinT = std::sin(theta), cosT = std::cos(theta);
    const Vec3 left{-cosT, 0, sinT};
    Vec3 up{0, 1, 0};
    if (!strict) {
        const double sinP = std::sin(phi);
        up = Vec3{-sinP * sinT, std::cos(phi), -sinP * cosT};
    }

    const Section s1 = BuildSection({shot.endx1, shot.endy1, shot.endz1}, l1.value, r1.value, u1.value,
                                    d1.value, left, up, rhombic);
    const Section s2 =
        BuildSection({shot.endx2, shot.endy2, shot.endz2}, ToEnd(l2, l1.value), ToEnd(r2, r1.value),
                     ToEnd(u2, u1.value), ToEnd(d2, d1.value), left, up, rhombic);

    shot.wallax1 = s1.a.x, shot.wallay1 = s1.a.y, shot.wallaz1 = s1.a.z;
    shot.wallbx1 = s1.b.x, shot.wallby1 = s1.b.y, shot.wallbz1 = s1.b.z;
    shot.wallcx1 = s1.c.x, shot.wallcy1 = s1.c.y, shot.wallcz1 = s1.c.z;
    shot.walldx1 = s1.d.x, shot.walldy1 = s1.d.y, shot.walldz1 = s1.d.z;
    shot.wallax2 = s2.a.x, shot.wallay2 = s2.a.y, shot.wallaz2 = s2.a.z;
    shot.wallbx2 = s2.b.x, shot.wallby2 = s2.b.y, shot.wallbz2 = s2.b.z;
    shot.wallcx2 = s2.c.x, shot.wallcy2 = s2.c.y, shot.wallcz2 = s2.c.z;
    shot.walldx2 = s2.d.x, shot.walldy2 = s2.d.y, shot.walldz2 = s2.d.z;
}

void ComputeObjectWalls(Workspace& ws, int k, bool obeySwitches) {
    if (k < 1 || k > ws.store.objectcount()) return;
    SurveyObject& obj = ws.store.object(k);
    const int n = obj.shotcount();
    for (int i = 1; i <= n; ++i) ComputeShot(obj.shot(i), obj.declination, ws.graphics, obeySwitches);
    ++ws.wallsComputed;
}

} // namespace

void ComputePassageWallPoints(Workspace& ws, const std::string& objects) {
    if (objects.empty()) return;
    const bool obey = ObeyShotSwitches(ws);
    for (char c : objects) ComputeObjectWalls(ws, static_cast<unsigned char>(c), obey);
}

void ComputePassageWallPoints(Workspace& ws, const std::vector<int>& objects) {
    if (objects.empty()) return;
    const bool obey = ObeyShotSwitches(ws);
    for (int k : objects) ComputeObjectWalls(ws, k, obey);
}

void ComputeAllPassageWallPoints(Workspace& ws) {
    const int n = ws.store.objectcount();
    if (n < 1) return;
    const bool obey = ObeyShotSwitches(ws);
    for (int k = 1; k <= n; ++k) ComputeObjectWalls(ws, k, obey);
}

} // namespace vl
