/*
 * Checks the four wall points computed at each end of a shot from its left, right, up and down
 * dimensions, its angles and the object's declination. X points east, Y up and Z north. Each test
 * adds one-shot objects to a workspace, picks section shape and wall mode through the graphics
 * settings or the shot's switches, runs the computation and compares the points stored in the
 * shot. Settings are read when the computation runs, so they must be in place before it, while
 * references to shots may be taken only after the last object has been added.
 */
#include "core/compute/walls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/workspace.h"

namespace vl {
namespace {

// Cut after 14 decimals; the error of about 3e-15 stays far below the default tolerance of 1e-12.
constexpr double kPi = 3.14159265358979;

struct P3 {
    double x, y, z;
};

// The accessors all have the same signature, so a test can loop over a braced list of them and
// apply one check to several vertices.
P3 A1(const Shot& s) {
    return {s.wallax1, s.wallay1, s.wallaz1};
}
P3 B1(const Shot& s) {
    return {s.wallbx1, s.wallby1, s.wallbz1};
}
P3 C1(const Shot& s) {
    return {s.wallcx1, s.wallcy1, s.wallcz1};
}
P3 D1(const Shot& s) {
    return {s.walldx1, s.walldy1, s.walldz1};
}
P3 A2(const Shot& s) {
    return {s.wallax2, s.wallay2, s.wallaz2};
}
P3 B2(const Shot& s) {
    return {s.wallbx2, s.wallby2, s.wallbz2};
}
P3 C2(const Shot& s) {
    return {s.wallcx2, s.wallcy2, s.wallcz2};
}
P3 D2(const Shot& s) {
    return {s.walldx2, s.walldy2, s.walldz2};
}

// A tolerance of 0 demands equal values, which the tests comparing two computed shots use. A NaN
// on either side fails at any tolerance.
void ExpectNear(const P3& got, const P3& want, const char* what, double tol = 1e-12) {
    EXPECT_NEAR(got.x, want.x, tol) << what << " x";
    EXPECT_NEAR(got.y, want.y, tol) << what << " y";
    EXPECT_NEAR(got.z, want.z, tol) << what << " z";
}

// Dimensions in the order left, right, up, down at the from-end and then the to-end.
struct Dims {
    // Kept as texts because an empty field and "0" mean different things to the computation.
    // Members left out of a braced list are empty.
    std::string l1, r1, u1, d1, l2, r2, u2, d2;
};

class WallsTest : public ::testing::Test {
  protected:
    // Adds an object with one shot and returns the object's index.
    int AddShot(const std::string& azimuth, const std::string& inclination, const Dims& d,
                P3 from = {0, 0, 0}, P3 to = {0, 0, 0}, double declination = 0) {
        const int k = ws.store.objectcount() + 1;
        // Grows the store by one row and keeps the existing objects; their addresses may change,
        // which is why the index is returned and not a reference.
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), k, "Preserve");
        SurveyObject& o = ws.store.object(k);
        o.declination = declination;
        o.SetShotCount(1);
        Shot& s = o.shot(1);
        s.shotfrom = "1";
        s.shotto = "2";
        s.shotazimuth = azimuth;
        s.shotinclination = inclination;
        s.left1 = d.l1, s.right1 = d.r1, s.up1 = d.u1, s.down1 = d.d1;
        s.left2 = d.l2, s.right2 = d.r2, s.up2 = d.u2, s.down2 = d.d2;
        s.endx1 = from.x, s.endy1 = from.y, s.endz1 = from.z;
        s.endx2 = to.x, s.endy2 = to.y, s.endz2 = to.z;
        // A record of full length with every position unset leaves the choice of shape and mode to
        // the graphics settings until a test sets a switch.
        s.shotswitches = std::string(kSwitchRecordLength, static_cast<char>(kSwitchUnset));
        return k;
    }
    // The one shot of object k (taken after the objects are added: adding objects moves them).
    Shot& S(int k) { return ws.store.object(k).shot(1); }
    // The list of objects is a string with one byte per index, so an index above 127 turns
    // negative where char is signed.
    void Compute(int k) { ComputePassageWallPoints(ws, std::string(1, static_cast<char>(k))); }

    Workspace ws;
};

// Positions count from 1, as in the switch record. The record must already be at least that long,
// because the index is not checked.
void SetSwitch(Shot& s, int position, int value) {
    s.shotswitches[static_cast<std::size_t>(position - 1)] = static_cast<char>(value);
}

TEST_F(WallsTest, NoDimensionsClearsBit128AndCollapsesOntoTheStations) {
    Shot& s = S(AddShot("37", "12", {}, {1, 2, 3}, {4, 5, 6}));
    // All bits start set, so 0x7F afterwards proves that bit 128 alone was cleared.
    s.drawflags = 0xFF;
    Compute(1);
    EXPECT_EQ(s.drawflags, 0x7F);
    // Without dimensions the points are still written, each onto its station, so no older wall
    // position remains.
    for (auto f : {A1, B1, C1, D1}) ExpectNear(f(s), {1, 2, 3}, "from-end");
    for (auto f : {A2, B2, C2, D2}) ExpectNear(f(s), {4, 5, 6}, "to-end");
}

TEST_F(WallsTest, Bit128IsSetByAnyDimensionAndOtherBitsStay) {
    for (int field = 0; field < 8; ++field) {
        // Presence is decided by the text and not by its value: both "0" and the unreadable "abc"
        // count as a dimension. The starting flags 0x15 then become 0x15 + 0x80 = 0x95.
        Dims d;
        std::string* fields[] = {&d.l1, &d.r1, &d.u1, &d.d1, &d.l2, &d.r2, &d.u2, &d.d2};
        *fields[field] = field % 2 ? "abc" : "0";
        Shot& s = S(AddShot("0", "0", d));
        s.drawflags = 0x15;
        Compute(ws.store.objectcount());
        EXPECT_EQ(s.drawflags, 0x95) << "field " << field;
    }
}

TEST_F(WallsTest, StrictRhombicAndRectangularFollowTheComponentFormulas) {
    const double az = 33, decl = 4;
    // The direction angle is declination plus azimuth, here 4 + 33 = 37 degrees.
    const double t = (decl + az) * kPi / 180;
    const P3 p1{10, -2, 7}, p2{12.5, 1, 9};
    const double L = 1.25, R = 2.5, U = 0.75, D = 3;
    // The to-end fields are empty and take the from-end values, so one set of formulas serves both
    // ends of the shot.
    const Dims dims{"1.25", "2.5", ".75", "3", "", "", "", ""};
    ws.graphics.wallmode = WallMode::Klasika;
    for (int crossSection : {1, 2}) {
        ws.graphics.modelrectangular = crossSection == 1;
        // The inclination of 27 degrees appears in none of the expected formulas, because strict
        // sections stay vertical however steep the shot is.
        Shot& s = S(AddShot("33", "27", dims, p1, p2, decl));
        Compute(ws.store.objectcount());
        for (int end = 1; end <= 2; ++end) {
            const P3 p = end == 1 ? p1 : p2;
            const P3 a = end == 1 ? A1(s) : A2(s), b = end == 1 ? B1(s) : B2(s);
            const P3 c = end == 1 ? C1(s) : C2(s), d = end == 1 ? D1(s) : D2(s);
            // In the rhombus the points lie straight left, right, up and down from the station.
            // Here a.x = 10 - 1.25 * cos 37 = 9.002.
            if (crossSection == 2) { // rhombic
                ExpectNear(a, {p.x - L * std::cos(t), p.y, p.z + L * std::sin(t)}, "a");
                ExpectNear(b, {p.x + R * std::cos(t), p.y, p.z - R * std::sin(t)}, "b");
                ExpectNear(c, {p.x, p.y + U, p.z}, "c");
                ExpectNear(d, {p.x, p.y - D, p.z}, "d");
            } else {
                // In the rectangle they are corners: a upper left, c upper right, b lower right, d
                // lower left. In both shapes a is opposite b and c opposite d, so code joining
                // neighbours has to go round as a, c, b, d.
                ExpectNear(a, {p.x - L * std::cos(t), p.y + U, p.z + L * std::sin(t)}, "a");
                ExpectNear(c, {p.x + R * std::cos(t), p.y + U, p.z - R * std::sin(t)}, "c");
                ExpectNear(b, {p.x + R * std::cos(t), p.y - D, p.z - R * std::sin(t)}, "b");
                ExpectNear(d, {p.x - L * std::cos(t), p.y - D, p.z + L * std::sin(t)}, "d");
            }
        }
    }
}

TEST_F(WallsTest, NormalsTiltTheUpDirectionWithTheShot) {
    const double t = 200 * kPi / 180, f = -35 * kPi / 180;
    const double L = 1, R = 2, U = 3, D = 4;
    ws.graphics.wallmode = WallMode::Normale;
    ws.graphics.modelrectangular = true;
    Shot& s = S(AddShot("200", "-35", {"1", "2", "3", "4", "", "", "", ""}, {1, 1, 1}, {2, 2, 2}));
    Compute(1);
    // Unit vector for "up", tilted with the shot: here about (-0.196, 0.819, -0.539). Only the up
    // and down dimensions follow it; left and right keep their horizontal direction from the
    // strict formulas.
    const double ux = -std::sin(f) * std::sin(t), uy = std::cos(f), uz = -std::sin(f) * std::cos(t);
    ExpectNear(A1(s), {1 - L * std::cos(t) + U * ux, 1 + U * uy, 1 + L * std::sin(t) + U * uz}, "a");
    ExpectNear(C1(s), {1 + R * std::cos(t) + U * ux, 1 + U * uy, 1 - R * std::sin(t) + U * uz}, "c");
    ExpectNear(B1(s), {1 + R * std::cos(t) - D * ux, 1 - D * uy, 1 - R * std::sin(t) - D * uz}, "b");
    ExpectNear(D1(s), {1 - L * std::cos(t) - D * ux, 1 - D * uy, 1 + L * std::sin(t) - D * uz}, "d");
    // The up vector is perpendicular to the shot axis (sin f sin t, cos f... as laid out by the computation).
    const double axis[3] = {std::cos(f) * std::sin(t), std::sin(f), std::cos(f) * std::cos(t)};
    EXPECT_NEAR(ux * axis[0] + uy * axis[1] + uz * axis[2], 0, 1e-15);
    // Being perpendicular also holds for the opposite vector, so the sign is checked separately:
    // up must not point down on a shot that is not vertical.
    EXPECT_GT(uy, 0);
}

TEST_F(WallsTest, ToEndFallsBackOnlyForEmptyTexts) {
    // left2 -2 with left1 3: 0, not 3; up2 empty with up1 1.5: 1.5; right2 "x": present, 0;
    // down1 negative: 0 at the from-end, and down2 empty takes that 0.
    ws.graphics.wallmode = WallMode::Klasika;
    ws.graphics.modelrectangular = false;
    Shot& s = S(AddShot("0", "0", {"3", "2", "1.5", "-1", "-2", "x", "", ""}, {0, 0, 0}, {0, 0, 10}));
    Compute(1);
    // Heading north: left is west (-X), right is east (+X).
    ExpectNear(A1(s), {-3, 0, 0}, "a1");
    ExpectNear(B1(s), {2, 0, 0}, "b1");
    ExpectNear(C1(s), {0, 1.5, 0}, "c1");
    ExpectNear(D1(s), {0, 0, 0}, "d1");
    ExpectNear(A2(s), {0, 0, 10}, "a2");
    ExpectNear(B2(s), {0, 0, 10}, "b2");
    ExpectNear(C2(s), {0, 1.5, 10}, "c2");
    ExpectNear(D2(s), {0, 0, 10}, "d2");
}

TEST_F(WallsTest, OnlyToEndDimensionsLeaveTheFromSectionOnTheStation) {
    ws.graphics.modelrectangular = true;
    Shot& s = S(AddShot("90", "0", {"", "", "", "", "1", "1", "1", "1"}, {0, 0, 0}, {5, 0, 0}));
    s.drawflags = 0;
    Compute(1);
    // To-end dimensions alone are enough to set the bit.
    EXPECT_EQ(s.drawflags, 128);
    // The fallback works in one direction only: empty from-end fields do not borrow the values of
    // the to-end.
    for (auto f : {A1, B1, C1, D1}) ExpectNear(f(s), {0, 0, 0}, "from-end");
    // Heading east: left is north (+Z).
    ExpectNear(A2(s), {5, 1, 1}, "a2");
    ExpectNear(B2(s), {5, -1, -1}, "b2");
}

TEST_F(WallsTest, LeftPointsWestForNorthAndNorthForEast) {
    ws.graphics.modelrectangular = false;
    const int knorth = AddShot("0", "0", {"1", "", "", "", "", "", "", ""});
    const int keast = AddShot("90", "0", {"1", "", "", "", "", "", "", ""});
    // Both references are taken after both additions, since the second one can move the first
    // object.
    Shot& north = S(knorth);
    Shot& east = S(keast);
    ComputePassageWallPoints(ws, std::vector<int>{1, 2});
    ExpectNear(A1(north), {-1, 0, 0}, "north");
    ExpectNear(A1(east), {0, 0, 1}, "east");
}

TEST_F(WallsTest, HorizontalShotIsTheSameInBothModes) {
    const Dims d{"1", "2", "3", "4", "5", "6", "7", "8"};
    const int ka = AddShot("123", "0", d, {1, 2, 3}, {4, 5, 6});
    const int kb = AddShot("123", "0", d, {1, 2, 3}, {4, 5, 6});
    Shot& a = S(ka);
    Shot& b = S(kb);
    ws.graphics.wallmode = WallMode::Klasika;
    Compute(1);
    // The first object keeps the points computed in strict mode; only the second is computed with
    // normals. At inclination 0 the tilted up vector is exactly (0, 1, 0), so even a tolerance of
    // 0 holds.
    ws.graphics.wallmode = WallMode::Normale;
    Compute(2);
    for (auto f : {A1, B1, C1, D1, A2, B2, C2, D2}) ExpectNear(f(a), f(b), "vertex", 0);
}

TEST_F(WallsTest, VerticalShotWithNormals) {
    ws.graphics.modelrectangular = false;
    ws.graphics.wallmode = WallMode::Normale;
    const int kupward = AddShot("0", "90", {"", "", "2", "3", "", "", "", ""});
    const int kdownward = AddShot("0", "-90", {"", "", "2", "3", "", "", "", ""});
    Shot& upward = S(kupward);
    Shot& downward = S(kdownward);
    ComputeAllPassageWallPoints(ws);
    // Heading north: going up, "up" points south (against the heading), "down" north.
    ExpectNear(C1(upward), {0, 0, -2}, "ceiling up", 1e-12);
    ExpectNear(D1(upward), {0, 0, 3}, "floor up", 1e-12);
    ExpectNear(C1(downward), {0, 0, 2}, "ceiling down", 1e-12);
    ExpectNear(D1(downward), {0, 0, -3}, "floor down", 1e-12);
    // Strict: the section stays in the vertical plane across the heading.
    ws.graphics.wallmode = WallMode::Klasika;
    // Computing again replaces the points of the previous mode in the same shots.
    ComputeAllPassageWallPoints(ws);
    ExpectNear(C1(upward), {0, 2, 0}, "strict ceiling");
    ExpectNear(D1(upward), {0, -3, 0}, "strict floor");
}

TEST_F(WallsTest, DeclinationAddsToTheAzimuth) {
    const Dims d{"1", "2", "3", "4", "", "", "", ""};
    ws.graphics.wallmode = WallMode::Normale;
    // 10 + 5 and 15 + 0 are exact in floating point, so the two shots must agree without any
    // tolerance.
    const int ka = AddShot("10", "20", d, {0, 0, 0}, {1, 1, 1}, 5);
    const int kb = AddShot("15", "20", d, {0, 0, 0}, {1, 1, 1}, 0);
    Shot& a = S(ka);
    Shot& b = S(kb);
    ComputeAllPassageWallPoints(ws);
    for (auto f : {A1, B1, C1, D1, A2, B2, C2, D2}) ExpectNear(f(a), f(b), "vertex", 0);
}

TEST_F(WallsTest, NumbersBeyondTheSurveyRangeLeaveEveryWallPointFinite) {
    // A declination, an angle or a dimension too large to be a survey value counts as 0.
    ws.graphics.wallmode = WallMode::Normale;
    // These are still valid doubles, below the largest one of about 1.8e308, so reading the number
    // succeeds and it is its size that makes it count as 0. The other two dimensions stay in
    // force.
    const Dims huge{"1e308", "1", "1E+300", "1", "", "", "", ""};
    const Dims plain{"0", "1", "0", "1", "", "", "", ""};
    const int kd = AddShot("10", "20", plain, {0, 0, 0}, {1, 1, 1}, 1e308);
    const int ka = AddShot("1e308", "-1e308", plain, {0, 0, 0}, {1, 1, 1});
    const int kh = AddShot("10", "20", huge, {0, 0, 0}, {1, 1, 1});
    const int kd0 = AddShot("10", "20", plain, {0, 0, 0}, {1, 1, 1});
    const int ka0 = AddShot("0", "0", plain, {0, 0, 0}, {1, 1, 1});
    ComputeAllPassageWallPoints(ws);
    for (auto f : {A1, B1, C1, D1, A2, B2, C2, D2}) {
        // Each oversized shot is compared with a twin holding ordinary values; "10" and "20"
        // remain in use when only the declination is out of range.
        ExpectNear(f(S(kd)), f(S(kd0)), "declination", 0);
        ExpectNear(f(S(ka)), f(S(ka0)), "angles", 0);
        ExpectNear(f(S(kh)), f(S(kd0)), "dimensions", 0);
    }
}

TEST_F(WallsTest, ShotSwitchesOverrideTheSettings) {
    // Rhombic or rectangular is told by vertex c: the ceiling point (0, U, 0) or the upper-right corner.
    const Dims d{"1", "1", "1", "1", "", "", "", ""};
    // With heading north, c.x is 0 for the rhombus and the right dimension, 1, for the rectangle,
    // whatever the wall mode.
    auto isRhombic = [](const Shot& s) { return std::abs(s.wallcx1) < 1e-12; };
    // At 30 degrees normals move c to z = -1 * sin 30 = -0.5, while a strict section leaves it at
    // 0.
    auto isStrict = [](const Shot& s) { return std::abs(s.wallcz1) < 1e-12; };
    struct Case {
        // Section 1 is rectangular and 2 rhombic; up-down 1 is strict and 2 normals; 255 stands
        // for unset. The two switches count only when the marker at position 1 is 1, and each
        // falls back to its own setting if unset.
        int marker, section, upDown, crossSection; // crossSection 1 "Pravokotni", 2 "Romboidni"
        WallMode wallmode;
        bool rhombic, strict;
    } cases[] = {
        {1, 1, 255, 2, WallMode::Klasika, false, true},  // switch: rectangular over "Romboidni"
        {1, 2, 255, 1, WallMode::Klasika, true, true},   // switch: rhombic over "Pravokotni"
        {1, 255, 2, 1, WallMode::Klasika, false, false}, // switch: normals over "klasika"
        {1, 255, 1, 1, WallMode::Normale, false, true},  // switch: strict over "normale"
        {255, 2, 2, 1, WallMode::Klasika, false, true},  // no marker: settings decide
        {2, 2, 2, 1, WallMode::Klasika, false, true},    // marker other than 1: settings decide
        {255, 1, 1, 2, WallMode::Normale, true, false},  // no marker: rhomboid and normals
        {255, 255, 255, 2, WallMode::Normale, true, false}, // nothing set: the settings
    };
    for (const Case& c : cases) {
        ws.graphics.modelrectangular = c.crossSection == 1;
        ws.graphics.wallmode = c.wallmode;
        // Heading north, inclination 30: normals tilt the ceiling point off the vertical.
        Shot& s = S(AddShot("0", "30", d));
        SetSwitch(s, 1, c.marker);
        SetSwitch(s, 20, c.section);
        SetSwitch(s, 21, c.upDown);
        Compute(ws.store.objectcount());
        EXPECT_EQ(isRhombic(s), c.rhombic) << "case " << &c - cases;
        EXPECT_EQ(isStrict(s), c.strict) << "case " << &c - cases;
    }
}

TEST_F(WallsTest, SharedSwitchSettingDecidesOnlyWhileADrawingWindowIsOpen) {
    // A switch asks for a rhombic section where the settings ask for a rectangular one.
    const Dims d{"1", "1", "1", "1", "", "", "", ""};
    auto isRhombic = [](const Shot& s) { return std::abs(s.wallcx1) < 1e-12; };
    ws.graphics.modelrectangular = true;
    // The unchecked box makes the settings win, but it has effect only while at least one of the
    // three drawing windows is open. Each window is tried alone to show that any one of them
    // suffices.
    ws.viewChecks.stikala = false; // "Upoštevaj stikala" unchecked in the drawing windows
    struct Case {
        bool plan, profile, extended;
        bool rhombic;
    } cases[] = {
        {false, false, false, true}, // no drawing window open: the switches are obeyed
        {true, false, false, false},
        {false, true, false, false},
        {false, false, true, false},
    };
    for (const Case& c : cases) {
        ws.mail.tloris.open = c.plan;
        ws.mail.profil.open = c.profile;
        ws.extendedProfileOpen = c.extended;
        // The wall mode is left alone here, because the x coordinate tested does not depend on it
        // for a shot heading north.
        Shot& s = S(AddShot("0", "30", d));
        SetSwitch(s, 1, 1);
        SetSwitch(s, 20, 2);
        Compute(ws.store.objectcount());
        EXPECT_EQ(isRhombic(s), c.rhombic) << "case " << &c - cases;
    }
}

TEST_F(WallsTest, ShortSwitchRecordReadsAsUnset) {
    ws.graphics.modelrectangular = false;
    Shot& s = S(AddShot("0", "0", {"1", "1", "1", "1", "", "", "", ""}));
    // The marker is valid, so the switches are consulted, and the missing positions must read as
    // unset and not past the end of the string.
    s.shotswitches = std::string(1, '\x01'); // marker only, positions 20 and 21 missing
    Compute(1);
    EXPECT_NEAR(s.wallcx1, 0, 1e-12); // rhombic as the setting says
}

TEST_F(WallsTest, ZeroLengthShotBuildsBothSectionsAroundOnePoint) {
    ws.graphics.modelrectangular = false;
    ws.graphics.wallmode = WallMode::Klasika;
    // The direction comes from the angles and not from the two stations, so coinciding ends do no
    // harm: left lies at 3 - 1 = 2 and 3 - 2 = 1.
    Shot& s = S(AddShot("0", "0", {"1", "", "", "", "2", "", "", ""}, {3, 3, 3}, {3, 3, 3}));
    Compute(1);
    ExpectNear(A1(s), {2, 3, 3}, "a1");
    ExpectNear(A2(s), {1, 3, 3}, "a2");
}

TEST_F(WallsTest, TouchesOnlyTheNamedObjects) {
    const int ka = AddShot("0", "0", {"1", "", "", "", "", "", "", ""});
    const int kb = AddShot("0", "0", {"1", "", "", "", "", "", "", ""});
    Shot& a = S(ka);
    Shot& b = S(kb);
    // A value the computation could not produce here, so an untouched point can be told from a
    // computed one.
    a.wallax1 = b.wallax1 = 99;
    // Index 7 lies beyond the two objects and 0 is no index at all; both are passed over. Building
    // the pieces with a count keeps the zero byte in the list.
    ComputePassageWallPoints(ws, std::string(1, '\x02') + std::string(1, '\x07') + std::string(1, '\0'));
    EXPECT_EQ(a.wallax1, 99);
    EXPECT_NEAR(b.wallax1, -1, 1e-12);
    ComputePassageWallPoints(ws, std::string());
    EXPECT_EQ(a.wallax1, 99);
}

TEST_F(WallsTest, IndexAbove127IsReadUnsigned) {
    for (int k = 1; k <= 200; ++k) AddShot("0", "0", {"1", "", "", "", "", "", "", ""});
    Shot& s = ws.store.object(200).shot(1);
    // As a signed char 200 would be -56, and the object would be skipped or looked up wrongly.
    Compute(200);
    EXPECT_NEAR(s.wallax1, -1, 1e-12);
    EXPECT_EQ(ws.store.object(199).shot(1).wallax1, 0);
}

} // namespace
} // namespace vl
