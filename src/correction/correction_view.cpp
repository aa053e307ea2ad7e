#include "correction/correction_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/text/number.h"
#include "core/workspace.h"
#include "state/correction_selection.h"
#include "graphics/previews.h"

namespace vl {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kWhite{255, 255, 255};

bool IsMisclosure(const TieEntry& e) {
    return e.status2 == '-';
}

bool ValidObject(const Workspace& ws, int o) {
    return o >= 1 && o <= ws.store.objectcount();
}

// A scene shot whose object and shot still exist.
bool Exists(const Workspace& ws, const CorrectionSceneShot& s) {
    return ValidObject(ws, s.object) && s.shot >= 1 && s.shot <= ws.store.object(s.object).shotcount();
}

} // namespace

void BuildCorrectionScene(const Workspace& ws, CorrectionScene& scene) {
    scene.vez = ComputePlacementOffsets(ws);
    scene.shots.clear();
    scene.objects.clear();
    const SurveyStore& st = ws.store;
    for (int j = 1; j <= st.objectcount(); ++j) {
        const SurveyObject& o = st.object(j);
        scene.objects.emplace_back(o.objectid, o.shotcount());
        if (!o.drawobject) continue;
        const double vx = scene.vez.x[static_cast<std::size_t>(j)];
        const double vy = scene.vez.y[static_cast<std::size_t>(j)];
        const double vz = scene.vez.z[static_cast<std::size_t>(j)];
        const int n = std::min<int>(o.shotcount(), static_cast<int>(o.shotstatus.size()));
        for (int k = 1; k <= n; ++k) {
            if (o.shotstatus[static_cast<std::size_t>(k - 1)] != '2') continue;
            const Shot& s = o.shot(k);
            CorrectionSceneShot c;
            c.object = j;
            c.shot = k;
            c.e1 = s.endx1 + vx, c.u1 = s.endy1 + vy, c.n1 = s.endz1 + vz;
            c.e2 = s.endx2 + vx, c.u2 = s.endy2 + vy, c.n2 = s.endz2 + vz;
            c.drawflags = s.drawflags;
            c.hasMisclosure = HasTieWithStatus(o, k, 0, '-');
            scene.shots.push_back(c);
        }
    }
    scene.built = true;
}

bool CorrectionSceneCurrent(const Workspace& ws, const CorrectionScene& scene) {
    const SurveyStore& st = ws.store;
    if (!scene.built || static_cast<int>(scene.objects.size()) != st.objectcount()) return false;
    for (int j = 1; j <= st.objectcount(); ++j) {
        const auto& [id, count] = scene.objects[static_cast<std::size_t>(j - 1)];
        if (id != st.object(j).objectid || count != st.object(j).shotcount()) return false;
    }
    return true;
}

void SetCorrectionViewCentre(const Workspace& ws, const CorrectionScene& scene, CorrectionViewState& view) {
    const SurveyStore& st = ws.store;
    const PlacementOffsets& vez = scene.vez;
    auto at = [&](int j) {
        const auto i = static_cast<std::size_t>(j);
        return i < vez.x.size() ? std::array<double, 3>{vez.x[i], vez.y[i], vez.z[i]}
                                : std::array<double, 3>{0, 0, 0};
    };
    const int c = st.currentobject;
    if (ValidObject(ws, c) && st.object(c).drawobject) {
        const auto o = at(c);
        view.ce = o[0], view.cu = o[1], view.cn = o[2];
        return;
    }
    double e = 0, u = 0, n = 0;
    int count = 0;
    for (int j = 1; j <= st.objectcount(); ++j) {
        if (!st.object(j).drawobject) continue;
        const auto o = at(j);
        e += o[0], u += o[1], n += o[2];
        ++count;
    }
    if (count > 0) e /= count, u /= count, n /= count;
    view.ce = e, view.cu = u, view.cn = n;
}

double RoundFittedZoom(double zoom) {
    if (zoom > 0.1 && zoom < 1) zoom = std::floor(zoom * 10 + 1e-9) / 10;
    if (zoom > 1) zoom = std::floor(zoom);
    if (zoom > 10) zoom = std::floor(zoom / 10) * 10;
    if (zoom > 100) zoom = std::floor(zoom / 50) * 50;
    return zoom;
}

bool FitCorrectionView(const CorrectionScene& scene, CorrectionViewState& view) {
    double umin = 2000000000, umax = -2000000000, vmin = 2000000000, vmax = -2000000000;
    bool any = false;
    for (const CorrectionSceneShot& s : scene.shots) {
        for (int end = 0; end < 2; ++end) {
            const double u = (end == 0 ? s.e1 : s.e2) - view.ce;
            const double v = view.cu - (end == 0 ? s.u1 : s.u2);
            umin = std::min(umin, u), umax = std::max(umax, u);
            vmin = std::min(vmin, v), vmax = std::max(vmax, v);
        }
        any = true;
    }
    if (!any) return false;
    view.hpan = -(umin + umax) / 2;
    view.vpan = -(vmin + vmax) / 2;
    const double zoom = std::min(view.width / (2 * (umax - umin + 0.1)), view.height / (2 * (vmax - vmin + 0.1)));
    view.zoom = RoundFittedZoom(zoom);
    return true;
}

CorrectionProjector::CorrectionProjector(const CorrectionViewState& v)
    : cr_(std::cos(v.rotation * kPi / 180)), sr_(std::sin(v.rotation * kPi / 180)),
      ct_(std::cos(v.tilt * kPi / 180)), st_(std::sin(v.tilt * kPi / 180)), zoom_(v.zoom), hpan_(v.hpan),
      vpan_(v.vpan), w2_(v.width / 2), h2_(v.height / 2), ce_(v.ce), cu_(v.cu), cn_(v.cn) {}

namespace {

bool Clipped(CanvasPoint a, CanvasPoint b) {
    return std::fabs(a.x) > kCorrectionClip || std::fabs(a.y) > kCorrectionClip || std::fabs(b.x) > kCorrectionClip ||
           std::fabs(b.y) > kCorrectionClip || !std::isfinite(a.x + a.y + b.x + b.y);
}

Pen MakePen(Rgb colour, double width, LineStyle style = LineStyle::Solid) {
    Pen p;
    p.colour = colour;
    p.width = width;
    p.style = style;
    return p;
}

// A dot of `size` pixels whose pixel box starts at the end's pixel position.
void Dot(Canvas& c, const CorrectionViewState& v, CanvasPoint p) {
    c.Ellipse({p.x + v.tppx, p.y + v.tppy}, v.tppx, v.tppy);
}

// Ruler and compass; returns nothing, draws at the running top offset.
void DrawFurniture(const Workspace& ws, const CorrectionViewState& v, Canvas& c) {
    const GraphicSettings& gs = ws.graphics;
    const Rgb infra = CanvasRgb(gs.infracolor, gs.system);
    Font font;
    font.name = kWindowFontName;
    font.size = gs.windowfontsize;
    font.colour = infra;
    c.SetFont(font);
    Fill none;
    c.SetFill(none);
    double offset = v.top;
    if (v.ravnilo) {
        const double l = v.zoom * v.ruler;
        c.SetPen(MakePen(infra, 3));
        c.Line({0, offset + 135}, {l - 15, offset + 135});
        c.Text({l - 15, offset + 10}, text::PlainNumber(v.ruler) + " " + ws.settings.unitname);
        c.SetPen(MakePen(infra, 1));
        c.Line({0, offset + 105}, {0, offset + 180});
        c.Line({l, offset + 105}, {l, offset + 180});
        offset += 300;
    }
    if (v.kompas) {
        const double cy = offset + 550;
        c.SetPen(MakePen(infra, 1));
        c.Ellipse({500, cy}, 500, 500);
        // The half disc: the arc from straight down through the right to straight up, and its diameter.
        std::vector<CanvasPoint> arc;
        for (int i = 0; i <= 36; ++i) {
            const double a = -kPi / 2 + kPi * i / 36;
            arc.push_back({1100 + 500 * std::cos(a), cy - 500 * std::sin(a)});
        }
        c.Polyline(arc);
        c.Line({1100, cy - 500}, {1100, cy + 500});
        const double a = (90 - v.rotation) * kPi / 180;
        const CanvasPoint needle{500 + 500 * std::cos(a), cy - 500 * std::sin(a)};
        const double t = v.tilt * kPi / 180;
        const CanvasPoint tiltEnd{1100 + 500 * std::cos(t), cy - 500 * std::sin(t)};
        c.Line({500, cy}, needle);
        c.Line({1100, cy}, tiltEnd);
        c.SetPen(MakePen(infra, 3));
        c.Ellipse(needle, 0, 0);
        c.Ellipse(tiltEnd, 0, 0);
        const std::string r = text::SpacedNumber(v.rotation), tl = text::SpacedNumber(v.tilt);
        c.Text({500 - 40.0 * static_cast<double>(r.size()), offset + 650}, r);
        c.Text({1300 - 40.0 * static_cast<double>(tl.size()), offset + 650}, tl);
    }
}

// A shot end by its signed number in object j, projected.
CanvasPoint EndOf(const Workspace& ws, const CorrectionScene& scene, const CorrectionProjector& proj, int j, int k,
                  bool fromEnd) {
    const Shot& s = ws.store.object(j).shot(k);
    const auto i = static_cast<std::size_t>(j);
    const double vx = scene.vez.x[i], vy = scene.vez.y[i], vz = scene.vez.z[i];
    return fromEnd ? proj(s.endx1 + vx, s.endy1 + vy, s.endz1 + vz) : proj(s.endx2 + vx, s.endy2 + vy, s.endz2 + vz);
}

} // namespace

void DrawCorrectionView(const Workspace& ws, const CorrectionViewState& v, const CorrectionScene& scene,
                        Canvas& c) {
    DrawFurniture(ws, v, c);
    const GraphicSettings& gs = ws.graphics;
    const CorrectionSelection& sel = ws.correction;
    const int cur = ws.store.currentobject;
    const CorrectionProjector proj(v);
    const Rgb shotColour = CanvasRgb(gs.shotcolors[0], gs.system);
    const Rgb pointColour = CanvasRgb(gs.pointcolors[0], gs.system);
    const Rgb labelColour = CanvasRgb(gs.labelcolors[0], gs.system);
    const Rgb misColour = CanvasRgb(gs.misclosurecolor, gs.system);
    const double otherWidth = gs.shotwidths[0];
    const double pointSize = gs.pointsizes[0];
    Fill none;
    c.SetFill(none);

    // Projected ends, computed once; a clipped shot keeps no ends.
    std::vector<CanvasPoint> p1(scene.shots.size()), p2(scene.shots.size());
    std::vector<char> shown(scene.shots.size());
    for (std::size_t i = 0; i < scene.shots.size(); ++i) {
        const CorrectionSceneShot& s = scene.shots[i];
        p1[i] = proj(s.e1, s.u1, s.n1);
        p2[i] = proj(s.e2, s.u2, s.n2);
        shown[i] = !Clipped(p1[i], p2[i]);
    }
    auto selected = [&](const CorrectionSceneShot& s) {
        return s.object == cur && CorrectionSelection::Marked(sel.izbrane, s.shot, '1');
    };

    // The picture is drawn in layers (legs, points, names, links, marks), each in survey order, so
    // that every layer is drawn with few changes of pen.
    if (v.hitro && v.dragButton != 0) {
        const double width = v.tilt > 0 ? 3 : 1;
        for (int pass = 0; pass < 3; ++pass) {
            if (pass == 0) c.SetPen(MakePen(kGrey, width));
            if (pass == 1) c.SetPen(MakePen(shotColour, width));
            if (pass == 2) c.SetPen(MakePen(shotColour, 1, LineStyle::Dot));
            for (std::size_t i = 0; i < scene.shots.size(); ++i) {
                if (!shown[i]) continue;
                const CorrectionSceneShot& s = scene.shots[i];
                const int kind = s.object != cur ? 0 : selected(s) ? 2 : 1;
                if (kind == pass) c.Line(p1[i], p2[i]);
            }
        }
        return;
    }

    // Legs: other objects grey, then the current object, then its selected shots in dotted blue.
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 0) c.SetPen(MakePen(kGrey, otherWidth));
        if (pass == 1) c.SetPen(MakePen(shotColour, 1));
        if (pass == 2) c.SetPen(MakePen(kBlue, 1, LineStyle::Dot));
        for (std::size_t i = 0; i < scene.shots.size(); ++i) {
            if (!shown[i]) continue;
            const CorrectionSceneShot& s = scene.shots[i];
            const int kind = s.object != cur ? 0 : selected(s) ? 2 : 1;
            if (kind != pass || (kind != 2 && !v.vizure)) continue;
            c.Line(p1[i], p2[i]);
        }
    }

    // Station points and their names (one per station, through the draw flags).
    if (v.tocke) {
        for (int pass = 0; pass < 2; ++pass) {
            c.SetPen(MakePen(pass == 0 ? kGrey : pointColour, pointSize));
            for (std::size_t i = 0; i < scene.shots.size(); ++i) {
                const CorrectionSceneShot& s = scene.shots[i];
                if (!shown[i] || (s.object == cur) != (pass == 1)) continue;
                if (s.drawflags & 4) Dot(c, v, p1[i]);
                if (s.drawflags & 8) Dot(c, v, p2[i]);
            }
        }
        if (v.oznake) {
            Font font;
            font.name = "Arial";
            font.size = gs.labelsizes[0];
            for (int pass = 0; pass < 2; ++pass) {
                font.colour = pass == 0 ? kGrey : labelColour;
                c.SetFont(font);
                for (std::size_t i = 0; i < scene.shots.size(); ++i) {
                    const CorrectionSceneShot& s = scene.shots[i];
                    if (!shown[i] || (s.object == cur) != (pass == 1) || !Exists(ws, s)) continue;
                    const Shot& shot = ws.store.object(s.object).shot(s.shot);
                    if (s.drawflags & 4) c.Text(p1[i], shot.shotfrom);
                    if (s.drawflags & 8) c.Text(p2[i], shot.shotto);
                }
            }
        }
    }

    // Misclosure links: each once, drawn with the shot of the higher number.
    if (v.diskrep) {
        c.SetPen(MakePen(misColour, 1, LineStyleFromCode(gs.misclosurestyle)));
        for (std::size_t i = 0; i < scene.shots.size(); ++i) {
            const CorrectionSceneShot& s = scene.shots[i];
            if (!shown[i] || !s.hasMisclosure || !Exists(ws, s)) continue;
            const SurveyObject& o = ws.store.object(s.object);
            for (const TieEntry& e : TieList(o, s.shot)) {
                if (!IsMisclosure(e) || e.other >= s.shot || e.other < 1 || e.other > o.shotcount()) continue;
                if ((e.thisEnd != '1' && e.thisEnd != '2') || (e.otherEnd != '1' && e.otherEnd != '2')) continue;
                const CanvasPoint a = e.thisEnd == '1' ? p1[i] : p2[i];
                c.Line(a, EndOf(ws, scene, proj, s.object, e.other, e.otherEnd == '1'));
            }
        }
    }

    // Marks of the current object: selected points (blue circles), stationary points (yellow).
    c.SetPen(MakePen(kBlue, 2));
    for (std::size_t i = 0; i < scene.shots.size(); ++i) {
        const CorrectionSceneShot& s = scene.shots[i];
        if (!shown[i] || s.object != cur) continue;
        if (CorrectionSelection::Marked(sel.izbraneto, s.shot, 'i')) c.Ellipse(p1[i], 50, 50);
        if (CorrectionSelection::Marked(sel.izbraneta, s.shot, 'i')) c.Ellipse(p2[i], 50, 50);
    }
    c.SetPen(MakePen(kYellow, gs.fixsize));
    for (std::size_t i = 0; i < scene.shots.size(); ++i) {
        const CorrectionSceneShot& s = scene.shots[i];
        if (!shown[i] || s.object != cur) continue;
        if (CorrectionSelection::Marked(sel.izbraneto, s.shot, 's')) c.Ellipse(p1[i], 0, 0);
        if (CorrectionSelection::Marked(sel.izbraneta, s.shot, 's')) c.Ellipse(p2[i], 0, 0);
    }
    // The target point, in whichever drawn object it lies.
    if (sel.glavaq != 0 && sel.glavaw != 0) {
        for (std::size_t i = 0; i < scene.shots.size(); ++i) {
            const CorrectionSceneShot& s = scene.shots[i];
            if (!shown[i] || s.object != sel.glavaq || std::abs(sel.glavaw) != s.shot) continue;
            const CanvasPoint p = sel.glavaw > 0 ? p1[i] : p2[i];
            c.SetPen(MakePen(kWhite, 2));
            c.Ellipse(p, 0, 0);
            c.SetPen(MakePen(kRed, 2));
            c.Ellipse(p, 50, 50);
        }
    }
}

double SelectedShotsLength(const Workspace& ws) {
    const int c = ws.store.currentobject;
    if (!ValidObject(ws, c)) return 0;
    const SurveyObject& o = ws.store.object(c);
    double sum = 0;
    for (int k = 1; k <= o.shotcount(); ++k)
        if (CorrectionSelection::Marked(ws.correction.izbrane, k, '1'))
            sum += text::NumericValue(o.shot(k).shotlength); // as the computation reads it
    return sum;
}

std::string SelectionHint(const Workspace& ws) {
    return "Izbiranje: [SHIFT] ali [CTRL]  +  levi gumb mi" + ws.letters.lettersh + "ke";
}

std::string ApplyRectangleSelection(Workspace& ws, const CorrectionViewState& view, const CorrectionScene& scene,
                                    const SelectionRect& r, bool add, CorrectionSelectMode mode) {
    CorrectionSelection& sel = ws.correction;
    const int c = ws.store.currentobject;
    const CorrectionProjector proj(view);
    auto inside = [&](CanvasPoint p) {
        return r.left < p.x && p.x < r.left + r.width && r.top < p.y && p.y < r.top + r.height;
    };
    auto set = [](std::string& mask, int k, char mark) {
        if (k >= 1 && static_cast<std::size_t>(k) <= mask.size()) mask[static_cast<std::size_t>(k - 1)] = mark;
    };
    bool targetSet = false;
    int count = 0;
    double p[2][3] = {};
    auto tally = [&](double x, double y, double z) {
        auto same = [&](int i) { return p[i][0] == x && p[i][1] == y && p[i][2] == z; };
        if (count == 0) {
            p[0][0] = x, p[0][1] = y, p[0][2] = z;
            count = 1;
        } else if (count == 1) {
            if (!same(0)) p[1][0] = x, p[1][1] = y, p[1][2] = z, count = 2;
        } else if (!same(0) && !same(1)) {
            p[1][0] = x, p[1][1] = y, p[1][2] = z;
            ++count;
        }
    };

    for (const CorrectionSceneShot& s : scene.shots) {
        const int k = s.shot;
        const bool in1 = inside(proj(s.e1, s.u1, s.n1));
        const bool in2 = inside(proj(s.e2, s.u2, s.n2));
        if (s.object == c) {
            if (mode == CorrectionSelectMode::kShots) {
                if (in1 || in2) set(sel.izbrane, k, add ? '1' : '0');
            } else if (mode == CorrectionSelectMode::kPoints || mode == CorrectionSelectMode::kStationary) {
                const char mark = mode == CorrectionSelectMode::kPoints ? 'i' : 's';
                if (in1) {
                    set(sel.izbraneto, k, add ? mark : '0');
                    if (add && sel.glavaq == c && sel.glavaw == k) sel.glavaq = sel.glavaw = 0;
                }
                if (in2) {
                    set(sel.izbraneta, k, add ? mark : '0');
                    if (add && sel.glavaq == c && sel.glavaw == -k) sel.glavaq = sel.glavaw = 0;
                }
            }
        }
        if (mode == CorrectionSelectMode::kTarget) {
            for (int end = 0; end < 2; ++end) {
                if (!(end == 0 ? in1 : in2)) continue;
                const int w = end == 0 ? k : -k;
                if (add) {
                    sel.glavaq = s.object;
                    sel.glavaw = w;
                    targetSet = true;
                } else if (sel.glavaq == s.object && sel.glavaw == w) {
                    sel.glavaq = sel.glavaw = 0;
                }
            }
        }
        if (s.object == c && Exists(ws, s)) {
            const Shot& shot = ws.store.object(c).shot(k);
            if (CorrectionSelection::Marked(sel.izbraneto, k, 'i')) tally(shot.endx1, shot.endy1, shot.endz1);
            if (CorrectionSelection::Marked(sel.izbraneta, k, 'i')) tally(shot.endx2, shot.endy2, shot.endz2);
        }
    }

    std::string readout;
    if (count == 2) {
        const double d = std::sqrt((p[1][0] - p[0][0]) * (p[1][0] - p[0][0]) + (p[1][1] - p[0][1]) * (p[1][1] - p[0][1]) +
                                   (p[1][2] - p[0][2]) * (p[1][2] - p[0][2]));
        readout = "Razdalja: " + text::FixedNumber(d, 2) + " " + ws.settings.unitname;
    } else if (count == 0) {
        readout = SelectionHint(ws);
    } else {
        readout = "###";
    }
    if (mode == CorrectionSelectMode::kShots && ValidObject(ws, c))
        readout = "Dol" + ws.letters.letterzh + "ina: " + text::PlainNumber(SelectedShotsLength(ws)) + " " +
                  ws.settings.unitname;

    // A target in the current object is never also a selected or stationary point.
    if (targetSet && sel.glavaq == c && ValidObject(ws, c) && sel.glavaw != 0) {
        const SurveyObject& o = ws.store.object(c);
        const int tk = std::abs(sel.glavaw);
        if (tk <= o.shotcount()) {
            const Shot& t = o.shot(tk);
            const bool from = sel.glavaw > 0;
            const double tx = from ? t.endx1 : t.endx2, ty = from ? t.endy1 : t.endy2, tz = from ? t.endz1 : t.endz2;
            const int station = from ? t.fromindex : t.toindex;
            for (int k = 1; k <= o.shotcount(); ++k) {
                const Shot& s = o.shot(k);
                const auto i = static_cast<std::size_t>(k - 1);
                if (i < sel.izbraneto.size() && sel.izbraneto[i] != '0' && s.endx1 == tx && s.endy1 == ty &&
                    s.endz1 == tz && s.fromindex == station)
                    sel.izbraneto[i] = '0';
                if (i < sel.izbraneta.size() && sel.izbraneta[i] != '0' && s.endx2 == tx && s.endy2 == ty &&
                    s.endz2 == tz && s.toindex == station)
                    sel.izbraneta[i] = '0';
            }
        }
    }
    return readout;
}

} // namespace vl
