/*
 * Turns survey shots, halls and ties into canvas shapes for the plan, and draws the ruler and the
 * compass. Survey points get their object's offset, are taken relative to the scene's centre with
 * north and height reversed, and then go through the projection. Passages are built in two steps:
 * PreparePassage copies wall points and appends the joins at the shot's to-end to a vector the
 * caller owns, and BuildPassage maps them to the canvas and composes polygons. Ruler and compass
 * share one helper that draws in window units or in page millimetres.
 */
#include "views/plan/plan_elements.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/model/survey.h"
#include "core/text/number.h"
#include "state/graphic_settings.h"
#include "views/plan/draw_order.h"
#include "views/plan/plan_style.h"

namespace vl {

namespace {

constexpr double kPi = 3.14159265358979;

double Azimuth(const Shot& s) {
    return text::NumericValue(s.shotazimuth);
}

// Wall points of a shot end: a, b, c, d (east X, north Z).
struct EndWalls {
    double ax, az, bx, bz, cx, cz, dx, dz;
};
EndWalls Walls(const Shot& s, int end) {
    if (end == 1)
        return {s.wallax1, s.wallaz1, s.wallbx1, s.wallbz1, s.wallcx1, s.wallcz1, s.walldx1, s.walldz1};
    return {s.wallax2, s.wallaz2, s.wallbx2, s.wallbz2, s.wallcx2, s.wallcz2, s.walldx2, s.walldz2};
}

// p1 + 0.7 (p0 - p1), in whole pixels on the window.
CanvasPoint PullBack(const PlanMapper& m, CanvasPoint p1, CanvasPoint p0) {
    const CanvasPoint p{p1.x + 0.7 * (p0.x - p1.x), p1.y + 0.7 * (p0.y - p1.y)};
    return m.Snap(p);
}

// Calls f(other, otherEnd) for every tie of the shot's to-end whose two ends lie together now, in the
// order of the shot's tie list. Only the to-end's station is read: the from-ends of a star all meet
// at one station, and reading the whole list of each of its shots would cost the square of them.
template <class F> void ForEachMeetingAtToEnd(const SurveyObject& o, int shot, F&& f) {
    if (shot < 1 || shot > o.shotcount()) return;
    const TieGroups& g = o.ties;
    if (!g.built) { // lists kept per shot: their own order
        for (const TieEntry& t : o.shot(shot).shotties)
            if (t.thisEnd == '2' && t.status2 == '+') f(t.other, t.otherEnd);
        return;
    }
    if (shot > g.shots()) return;
    struct Meeting {
        long long key;
        int other;
        char otherEnd;
    };
    // The buffer is reused by later calls on the same thread, so f must not call this function
    // again: the inner call would clear the list being walked.
    thread_local std::vector<Meeting> found;
    found.clear();
    g.ForEachTied(shot, 2, [&](int k, int ek) {
        if (g.Status2(shot, 2, k, ek) == '+')
            found.push_back({TieOrderKey(shot, 2, k, ek), k, static_cast<char>('0' + ek)});
    });
    // The station gives its ends in list order; its radial to-ends come as a second run.
    auto before = [](const Meeting& a, const Meeting& b) { return a.key < b.key; };
    // The callers depend on the list order: the first profile join is stored apart, and pulled
    // corners carry over from one passage join to the next. The check spares a sort when the runs
    // already follow the keys.
    if (!std::is_sorted(found.begin(), found.end(), before)) std::sort(found.begin(), found.end(), before);
    for (const Meeting& m : found) f(m.other, m.otherEnd);
}

} // namespace

CanvasPoint PlanMapper::Map(int obj, double x, double z) const {
    const double u = x + OffsetOf(scene->offsets.x, obj) - scene->centrex;
    // A larger north value gives a smaller v, hence the subtraction. PreparePassage repeats this
    // shift and must change together with it, or passages would part from the points mapped here.
    const double v = scene->centrez - (z + OffsetOf(scene->offsets.z, obj));
    return Snap(proj.ToTwips(u, v));
}

CanvasPoint PlanMapper::Project(int obj, double x, double y, double z) const {
    const double u = x + OffsetOf(scene->offsets.x, obj) - scene->centrex;
    const double v = scene->centrez - (z + OffsetOf(scene->offsets.z, obj));
    const double h = scene->centrey - (y + OffsetOf(scene->offsets.y, obj));
    return proj.ToTwips(u, v, h);
}

double PlanMapper::Distance(int obj, double x, double y, double z) const {
    const double u = x + OffsetOf(scene->offsets.x, obj) - scene->centrex;
    const double v = scene->centrez - (z + OffsetOf(scene->offsets.z, obj));
    const double h = scene->centrey - (y + OffsetOf(scene->offsets.y, obj));
    return proj.Distance(u, v, h);
}

void SetPassagePen(Canvas& c, const GraphicSettings& gs, Colour modelcolour, double width) {
    Pen pen;
    pen.width = width;
    pen.style = LineStyleFromCode(gs.modellinestyle);
    if (gs.modelfilled == 1) {
        pen.colour = PaintColour(gs, gs.modeloutline == 1 ? gs.modeloutlinecolor : modelcolour);
        c.SetFill({true, PaintColour(gs, modelcolour)});
    } else {
        pen.colour = PaintColour(gs, modelcolour);
        c.SetFill({});
    }
    c.SetPen(pen);
}

PassageInput PreparePassage(const SurveyObject& o, int obj, int shot, const PlanScene& sc,
                            std::vector<PassageJoin>& joins) {
    const Shot& s = o.shot(shot);
    const double ox = OffsetOf(sc.offsets.x, obj), oz = OffsetOf(sc.offsets.z, obj);
    auto P = [&](double x, double z) { return PlanPoint{x + ox - sc.centrex, sc.centrez - (z + oz)}; };
    const EndWalls w1 = Walls(s, 1), w2 = Walls(s, 2);
    PassageInput in;
    in.a1 = P(w1.ax, w1.az), in.b1 = P(w1.bx, w1.bz), in.c1 = P(w1.cx, w1.cz), in.d1 = P(w1.dx, w1.dz);
    in.a2 = P(w2.ax, w2.az), in.b2 = P(w2.bx, w2.bz), in.c2 = P(w2.cx, w2.cz), in.d2 = P(w2.dx, w2.dz);
    in.s2 = P(s.endx2, s.endz2);
    in.falling = text::NumericValue(s.shotinclination) < 0;
    // An index is stored, not a pointer, because the vector may move its elements as more passages
    // append to it. The joins of one shot lie together, joinCount long from here.
    in.joinFirst = static_cast<int>(joins.size());
    const double az = Azimuth(s);
    ForEachMeetingAtToEnd(o, shot, [&](int k, char otherEnd) {
        if (k < 1 || k > o.shotcount()) return; // a stale tie list
        const Shot& ks = o.shot(k);
        PassageJoin j;
        if (otherEnd == '1') {
            // The turn from this shot to the next, positive to the right: from azimuth 80 to 100
            // it is 20.
            j.d = Azimuth(ks) - az;
            const EndWalls kw = Walls(ks, 1);
            j.left = P(kw.ax, kw.az), j.right = P(kw.bx, kw.bz), j.altRight = P(kw.cx, kw.cz);
        } else if (otherEnd == '2' && k > shot) {
            // The other shot also ends here, so it is walked backwards: 180 is added to its
            // azimuth and its left and right walls change places. Azimuth 270 gives a heading of
            // 90, which against 80 is a turn of 10. Requiring k > shot joins such a pair from the
            // lower-numbered shot only.
            j.d = Azimuth(ks) - az + 180;
            if (Azimuth(ks) > 180) j.d -= 360;
            const EndWalls kw = Walls(ks, 2);
            j.left = P(kw.bx, kw.bz), j.right = P(kw.ax, kw.az), j.altRight = P(kw.dx, kw.dz);
        } else {
            return;
        }
        // Brings the turn into -180..180, one step being enough for azimuths from 0 to 360: 10 -
        // 350 = -340 becomes 20.
        if (j.d > 180) j.d -= 360;
        if (j.d < -180) j.d += 360;
        joins.push_back(j);
    });
    in.joinCount = static_cast<int>(joins.size()) - in.joinFirst;
    return in;
}

ProfileWalls PrepareProfileWalls(const SurveyObject& o, int obj, int shot, const PlanScene& sc,
                                 std::vector<ProfileJoin>& joins) {
    const Shot& s = o.shot(shot);
    const double ox = OffsetOf(sc.offsets.x, obj), oy = OffsetOf(sc.offsets.y, obj),
                 oz = OffsetOf(sc.offsets.z, obj);
    // As PlanMapper::Project places a point, so that projecting it gives the same twips.
    auto P = [&](double x, double y, double z) {
        return WallPoint{x + ox - sc.centrex, sc.centrez - (z + oz), sc.centrey - (y + oy)};
    };
    ProfileWalls w;
    w.a1 = P(s.wallax1, s.wallay1, s.wallaz1), w.b1 = P(s.wallbx1, s.wallby1, s.wallbz1);
    w.c1 = P(s.wallcx1, s.wallcy1, s.wallcz1), w.d1 = P(s.walldx1, s.walldy1, s.walldz1);
    w.a2 = P(s.wallax2, s.wallay2, s.wallaz2), w.b2 = P(s.wallbx2, s.wallby2, s.wallbz2);
    w.c2 = P(s.wallcx2, s.wallcy2, s.wallcz2), w.d2 = P(s.walldx2, s.walldy2, s.walldz2);
    // joins holds the joins after the first, so a shot with three of them adds two here while
    // joinCount is still 3.
    w.moreFirst = static_cast<int>(joins.size());
    const double az = Azimuth(s);
    ForEachMeetingAtToEnd(o, shot, [&](int other, char otherEnd) {
        if (otherEnd != '1') return;
        if (other < 1 || other > o.shotcount()) return; // a stale tie list
        const Shot& k = o.shot(other);
        double turn = Azimuth(k) - az;
        if (turn > 180) turn -= 360;
        if (turn < -180) turn += 360;
        ProfileJoin j{P(k.wallax1, k.wallay1, k.wallaz1), P(k.wallbx1, k.wallby1, k.wallbz1),
                      P(k.wallcx1, k.wallcy1, k.wallcz1), P(k.walldx1, k.walldy1, k.walldz1)};
        // The next shot doubles back, so its left wall lies on this shot's right side. Azimuths 10
        // and 170 give a turn of 160 and a swap; without it the joined walls would cross.
        if (std::fabs(turn) > 90) {
            std::swap(j.a, j.b);
            std::swap(j.c, j.d);
        }
        if (w.joinCount++ == 0)
            w.first = j;
        else
            joins.push_back(j);
    });
    return w;
}

PassageDrawing BuildPassage(const GraphicSettings& gs, const SurveyObject& o, int obj, int shot,
                            const ShotStyle& st, const PlanMapper& m) {
    std::vector<PassageJoin> joins;
    const PassageInput in = PreparePassage(o, obj, shot, *m.scene, joins);
    return BuildPassage(gs, in, joins, st, m);
}

PassageDrawing BuildPassage(const GraphicSettings& gs, const PassageInput& in,
                            std::span<const PassageJoin> joins, const ShotStyle& st, const PlanMapper& m) {
    PassageDrawing out;
    // One polygon per join, or the passage itself, and the end section: allocated once.
    out.polygons.reserve(static_cast<std::size_t>(std::max(in.joinCount, 1)) + 1);
    const CanvasPoint A1 = m.Map(in.a1), B1 = m.Map(in.b1), C1 = m.Map(in.c1), D1 = m.Map(in.d1);
    const CanvasPoint A2 = m.Map(in.a2), B2 = m.Map(in.b2), C2 = m.Map(in.c2), D2 = m.Map(in.d2);
    const CanvasPoint S2 = m.Map(in.s2);

    // A shot's override of 1 forces this form and 2 forbids it; other values leave the choice to
    // the settings. The rectangular choice below works alike, but counts only when strict is
    // false.
    const bool strict =
        (gs.wallmode == WallMode::Klasika && st.updownoverride != 2) || st.updownoverride == 1;
    const bool rectangular = (gs.modelrectangular && st.sectionoverride != 2) || st.sectionoverride == 1;
    const bool falling = in.falling;

    CanvasPoint pts[8];
    int n = 4;
    // The corners run from the to-end to the from-end and back: pts[0] and pts[n - 1] are the
    // corners at the to-end, with their from-end neighbours at pts[1] and pts[n - 2]. The join
    // code relies on this.
    pts[0] = A2;
    pts[1] = A1;
    enum class Kind { Strict, Rect, Rhomb } kind;
    if (strict) {
        kind = Kind::Strict;
        pts[2] = B1;
        pts[3] = B2;
    } else if (rectangular) {
        kind = Kind::Rect;
        pts[2] = C1;
        pts[3] = C2;
    } else {
        kind = Kind::Rhomb;
        n = 5;
        pts[2] = falling ? D1 : C1;
        pts[3] = B1;
        pts[4] = B2;
        // When both side walls fall on one point the middle corner goes there too, so the from-end
        // closes in a point.
        if (A1 == B1) pts[2] = A1;
    }

    if (gs.modeljoin == 1) {
        // The corners before any pull. PullBack starts from them, so several joins do not shorten
        // the edge again and again; a corner once pulled stays so for the joins that follow.
        const CanvasPoint P0 = pts[0], PL = pts[n - 1];
        for (int ji = 0; ji < in.joinCount; ++ji) {
            const PassageJoin& j = joins[static_cast<std::size_t>(in.joinFirst + ji)];
            const double d = j.d;
            const CanvasPoint L = m.Map(j.left), R = m.Map(j.right);
            out.joined = true;
            CanvasPoint J1, J2;
            bool pullFirst = false, pullLast = false;
            // Up to 60 degrees both corners are pulled back and both walls of the next shot are
            // joined; from 60 to 90 only the outer side is joined and pulled; beyond 90 it is
            // joined without a pull. A right turn, with d positive, has its outer side on the
            // left. On the inner side the station stands in for the wall.
            if (d > 90) {
                J1 = L;
                J2 = S2;
            } else if (d < -90) {
                J1 = S2;
                J2 = R;
            } else if (d > 60) {
                J1 = L;
                J2 = S2;
                pullFirst = true;
            } else if (d < -60) {
                J1 = S2;
                J2 = gs.modelrectangular ? m.Map(j.altRight) : R;
                pullLast = true;
            } else {
                J1 = L;
                J2 = R;
                pullFirst = pullLast = true;
            }
            if (pullFirst) pts[0] = PullBack(m, pts[1], P0);
            if (pullLast) pts[n - 1] = PullBack(m, pts[n - 2], PL);
            std::vector<CanvasPoint>& poly = out.polygons.emplace_back();
            poly.reserve(static_cast<std::size_t>(n) + 3);
            // The polygon passes through the station: for a turn of 20 in the strict form it is
            // A2, A1, B1, B2, R, S2, L, with A2 and B2 pulled back.
            poly.assign(pts, pts + n);
            poly.push_back(J2);
            poly.push_back(S2);
            poly.push_back(J1);
        }
    }
    if (kind == Kind::Rhomb && falling) {
        // Added only after the joins, which take pts[n - 1] for B2. With C2 already in place they
        // would pull the wrong corner.
        pts[5] = C2;
        n = 6;
    }
    if (!out.joined) out.polygons.emplace_back(pts, pts + n);

    // End section.
    if (kind == Kind::Rect) {
        // A falling passage shows the section at its from-end; otherwise the section at the to-end
        // is shown, unless a join continues the passage there.
        if (falling)
            out.polygons.push_back({D1, A1, C1, B1});
        else if (!out.joined)
            out.polygons.push_back({A2, D2, B2, C2});
    } else if (kind == Kind::Rhomb) {
        if (falling)
            out.polygons.push_back({C1, A1, A1 == B1 ? A1 : D1, B1});
        else if (!out.joined)
            out.polygons.push_back({A2, D2, B2, C2});
    }
    return out;
}

std::vector<Segment> MisclosureLinks(const SurveyObject& o, int obj, int shot, CanvasPoint from,
                                     CanvasPoint to, const PlanMapper& m) {
    if (!HasTieWithStatus(o, shot, 0, '-')) return {};
    const std::vector<TieEntry> ties = TieList(o, shot);
    return MisclosureLinks(ties, shot, o.shotcount(), from, to, [&](int other, char end) {
        // other is already known to be in range, as the function called here checks it before
        // asking for the point.
        const Shot& k = o.shot(other);
        return end == '1' ? m.Map(obj, k.endx1, k.endy1, k.endz1) : m.Map(obj, k.endx2, k.endy2, k.endz2);
    });
}

std::vector<Segment> MisclosureLinks(std::span<const TieEntry> ties, int shot, int shotcount,
                                     CanvasPoint from, CanvasPoint to,
                                     const std::function<CanvasPoint(int, char)>& otherEnd) {
    std::vector<Segment> out;
    struct Key {
        double ax, ay, bx, by;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::hash<double> h;
            return ((h(k.ax) * 31 + h(k.ay)) * 31 + h(k.bx)) * 31 + h(k.by);
        }
    };
    std::unordered_set<Key, KeyHash> drawn;
    for (const TieEntry& t : ties) {
        // Of two tied shots only the higher-numbered one draws the link: 3 and 7 are linked when 7
        // is handled. The test also keeps otherEnd from being asked for a shot that does not
        // exist.
        if (t.status2 != '-' || t.other >= shot || t.other < 1 || t.other > shotcount) continue;
        if ((t.thisEnd != '1' && t.thisEnd != '2') || (t.otherEnd != '1' && t.otherEnd != '2')) continue;
        Segment link{t.thisEnd == '1' ? from : to, otherEnd(t.other, t.otherEnd)};
        // Where many ends meet, several of them lie on one point: a link is drawn once.
        if (drawn.insert({link.a.x, link.a.y, link.b.x, link.b.y}).second) out.push_back(link);
    }
    return out;
}

HallDrawing BuildHall(const GraphicSettings& gs, const SurveyObject& o, int obj, int k, const PlanScene& sc,
                      const PlanMapper& m) {
    HallDrawing out;
    const std::vector<HallPart> halls = ReadHalls(o.roomrecord);
    const HallPart* hall = nullptr;
    for (const HallPart& h : halls)
        if (h.part == k) hall = &h;
    if (!hall) return out;
    double heights = 0, positions = 0;
    int last = 0;
    for (const HallStation& st : hall->stations) {
        // Set before the range test, so last is the last station's shot even when that station is
        // skipped.
        last = st.shot;
        if (st.shot < 1 || st.shot > o.shotcount()) continue;
        const Shot& sh = o.shot(st.shot);
        const double x = st.fromEnd ? sh.endx1 : sh.endx2, y = st.fromEnd ? sh.endy1 : sh.endy2;
        const double z = st.fromEnd ? sh.endz1 : sh.endz2;
        out.points.push_back(m.Map(obj, x, y, z));
        heights += y;
        positions += m.Distance(obj, x, y, z);
    }
    // n is taken before the first point is repeated to close the outline, so the averages count a
    // station once. Fewer than three points enclose no area and give an empty drawing.
    const int n = static_cast<int>(out.points.size());
    if (n < 3) {
        out.points.clear();
        return out;
    }
    out.points.push_back(out.points.front());
    int index = 0;
    switch (gs.modelcolormode) {
    case ColouringMode::Globina:
        // The mean height gets the object's offset here because the sum was made without it. With
        // depths from 40 to 100 a mean of 70 gives 30 * 30 / 60 = 15; equal limits would divide by
        // zero.
        index = ClampRampIndex(sc.depthmax == sc.depthmin
                                   ? 0
                                   : 30 * (sc.depthmax - (heights / n + OffsetOf(sc.offsets.y, obj))) /
                                         (sc.depthmax - sc.depthmin));
        break;
    case ColouringMode::Oddaljenost:
        index = ClampRampIndex(
            sc.distmax == sc.distmin ? 0 : 30 * (sc.distmax - positions / n) / (sc.distmax - sc.distmin));
        if (sc.nearestFirst) index = kSpekter - index;
        break;
    case ColouringMode::Zaporedje:
        index = ClampRampIndex(o.shotcount() > 0 ? 30.0 * last / o.shotcount() : 0);
        break;
    case ColouringMode::Normal:
    case ColouringMode::Naklon:
        break;
    }
    out.colour = gs.modelcolors[static_cast<std::size_t>(index)];
    return out;
}

// ---------------------------------------------------------------------------------------------
// Ruler and compass

namespace {

struct Furniture {
    Canvas& c;
    const FurnitureTarget& t;
    Rgb colour;
    CanvasPoint P(double x, double y) const { return t.toCanvas ? t.toCanvas({x, y}) : CanvasPoint{x, y}; }
    void Width(double w) const {
        Pen pen;
        pen.colour = colour;
        // Page pen widths are printer pixels of a 600-dpi printer.
        pen.width = t.page ? w * 25.4 / 600 * t.penPerMm : w;
        c.SetPen(pen);
    }
    void Line(double x1, double y1, double x2, double y2) const { c.Line(P(x1, y1), P(x2, y2)); }
    void Box(double x1, double y1, double x2, double y2) const {
        c.SetFill({true, colour});
        const CanvasPoint r[] = {P(x1, y1), P(x2, y1), P(x2, y2), P(x1, y2)};
        c.Polygon(r);
        c.SetFill({});
    }
    void Text(double x, double y, const std::string& s) const {
        Font f;
        f.colour = colour;
        c.SetFont(f);
        c.Text(P(x, y), s);
    }
    void Circle(double cx, double cy, double r, bool filled) const {
        const CanvasPoint ctr = P(cx, cy), edge = P(cx + r, cy + r);
        if (filled) c.SetFill({true, colour});
        c.Ellipse(ctr, std::fabs(edge.x - ctr.x), std::fabs(edge.y - ctr.y));
        if (filled) c.SetFill({});
    }
};

// The label of the window's ruler or, with `page`, of the printed one.
std::string RulerLabel(const RulerLabelForm& form, bool page, double rulerlength, double scale,
                       const std::string& unitname) {
    auto write = [](RulerNumber how, double v) {
        return how == RulerNumber::Printed  ? text::PrintedNumber(v)
               : how == RulerNumber::Spaced ? text::SpacedNumber(v)
                                            : text::PlainNumber(v);
    };
    if (!page) return write(form.windowLength, rulerlength) + " " + unitname;
    return write(form.pageLength, rulerlength) + " " + unitname +
           "   (merilo = 1:" + write(form.pageScale, scale) + ")";
}

} // namespace

double PageTitleRoom(double size) {
    // Both steps are strict: size 70 gives 25 + 4.5 + 1 = 30.5, and the second step starts only
    // above it.
    return 25.0 / 70 * size + 4.5 + (size > 50 ? 1 : 0) + (size > 70 ? 1 : 0);
}

FurnitureTarget PageFurniture(CanvasPoint corner, double twipsPerMm, double tppx) {
    FurnitureTarget t;
    t.page = true;
    // An inch has 1440 twips and 25.4 mm, so this is pixels per millimetre; 15 twips per pixel
    // give 3.78.
    t.penPerMm = 1440 / (25.4 * tppx);
    // The values are captured by copy because the target outlives this call.
    t.toCanvas = [corner, twipsPerMm](CanvasPoint p) {
        return CanvasPoint{p.x * twipsPerMm + corner.x, p.y * twipsPerMm + corner.y};
    };
    return t;
}

void DrawRuler(Canvas& c, const FurnitureTarget& t, double top, int type, int n, double rulerlength,
               double zoom, double scale, double unitfactor, const std::string& unitname, Rgb colour,
               const RulerLabelForm& form) {
    const Furniture f{c, t, colour};
    if (n > 30) n = 30;
    const std::string label = RulerLabel(form, t.page, rulerlength, scale, unitname);
    if (!t.page) {
        const double T = top, w = zoom * rulerlength;
        f.Width(1);
        if (type == 1)
            f.Box(0, T + 120, w, T + 150);
        else
            f.Line(0, T + 120, w, T + 120);
        f.Text(w, T + 10, label);
        f.Width(1);
        if (type != 1) f.Line(0, T + 165, w, T + 165);
        f.Line(0, T + 105, 0, T + 180);
        f.Line(w, T + 105, w, T + 180);
        for (int i = 1; i <= n; ++i) {
            // Inner ticks only, since the end marks are drawn above; in the other types the odd
            // parts are filled, so 5 parts fill 1, 3 and 5.
            if (type == 1 && i < n) f.Line(w * i / n, T + 105, w * i / n, T + 135);
            if (type != 1 && i % 2 == 1) f.Box(w * (i - 1) / n, T + 120, w * i / n, T + 165);
        }
        return;
    }
    const double P = top;
    // Length on paper in millimetres: 50 units of 1 m at 1:500 give 50 * 1000 / 500 = 100. A scale
    // of zero or less gives a ruler of no length instead of a division by zero.
    const double l = scale > 0 ? rulerlength * 1000 * unitfactor / scale : 0;
    f.Width(2);
    f.Line(5, P + 4, 5, P + 6);
    f.Line(5 + l, P + 4, 5 + l, P + 6);
    f.Width(1);
    if (type == 1) {
        f.Box(5, P + 4.75, 5 + l, P + 5.25);
    } else {
        f.Line(5, P + 5, 5 + l, P + 5);
        f.Line(5, P + 6, 5 + l, P + 6);
    }
    f.Text(4, P, label);
    f.Width(1);
    for (int i = 1; i <= n; ++i) {
        if (type == 1 && i < n) f.Line(5 + l * i / n, P + 4, 5 + l * i / n, P + 5);
        if (type != 1 && i % 2 == 1) f.Box(5 + l * (i - 1) / n, P + 5, 5 + l * i / n, P + 6);
    }
}

void DrawCompass(Canvas& c, const FurnitureTarget& t, double top, int type, double obrat, Rgb colour) {
    const Furniture f{c, t, colour};
    const double cx = t.page ? 15 : 500, cy = t.page ? top + 10 : top + 550;
    const double R = t.page ? 10 : 500, rho = t.page ? 6 : 300;
    auto polar = [&](double deg, double r) {
        // Degrees run clockwise from the top, as an azimuth does: 0 lies straight up because y
        // grows downwards, and 90 lies to the right.
        const double a = deg * kPi / 180;
        return CanvasPoint{cx + r * std::sin(a), cy - r * std::cos(a)};
    };
    const double r = obrat;
    const CanvasPoint tip = polar(r, R);
    f.Width(1);
    f.Circle(cx, cy, R, false);
    auto line = [&](CanvasPoint a, CanvasPoint b) { f.Line(a.x, a.y, b.x, b.y); };
    if (type == 1) {
        line({cx, cy}, tip);
        // A round dot at the tip: 3 pixels on the window, about 1 mm on the page.
        const double d = t.page ? 1.0 : 0;
        if (t.page) {
            f.Width(0);
            f.Circle(tip.x, tip.y, d / 2, true);
        } else {
            // The radius is given in pixels, 1.5 times the twips per pixel, so the dot bypasses
            // f.Circle, which maps its radius like a length of the drawing.
            Pen pen;
            pen.colour = colour;
            pen.width = 0;
            c.SetPen(pen);
            c.SetFill({true, colour});
            c.Ellipse(f.P(tip.x, tip.y), 1.5 * t.tppx, 1.5 * t.tppx);
            c.SetFill({});
        }
    } else if (type == 2) {
        // A shaft across the whole circle and two barbs that start 30 degrees to either side of
        // the tip's direction.
        line(polar(r + 180, R), tip);
        line(polar(r + 30, rho), tip);
        line(polar(r - 30, rho), tip);
    } else if (type == 3) {
        c.SetFill({true, colour});
        // The needle's two halves share the tip and the notch opposite it at rho. This half is
        // filled and has its outer corner at 210 degrees from the tip; the next is only outlined,
        // with its corner at 150, which is why the fill is cleared between them.
        const CanvasPoint solid[] = {f.P(tip.x, tip.y), f.P(polar(r + 180, rho).x, polar(r + 180, rho).y),
                                     f.P(polar(r + 210, R).x, polar(r + 210, R).y), f.P(tip.x, tip.y)};
        c.Polygon(solid);
        c.SetFill({});
        const CanvasPoint open[] = {f.P(tip.x, tip.y), f.P(polar(r + 180, rho).x, polar(r + 180, rho).y),
                                    f.P(polar(r + 150, R).x, polar(r + 150, R).y), f.P(tip.x, tip.y)};
        c.Polygon(open);
    }
    if (!t.page && (type == 1 || type == 2)) {
        const std::string label = text::SpacedNumber(obrat);
        // The label is centred roughly by moving it 40 to the left per character: three characters
        // start at 380.
        f.Text(500 - 40.0 * static_cast<double>(label.size()), top + 650, label);
    }
}

} // namespace vl
