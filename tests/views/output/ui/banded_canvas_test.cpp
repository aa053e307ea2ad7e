// The window pictures painted in bands on the drawing threads against the same pictures painted by
// one painter over the whole picture (the way every view was painted before): the plan, the profile
// and the extended profile with walls, filled walls, labels and the surface grid, at several
// rotations, tilts and zooms, on the sample survey and on an object of 65,025 shots.

#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "../bench/plan_bench_survey.h"
#include "core/files/project_commands.h"
#include "layers/grid_drawing.h"
#include "support/ground_grid.h"
#include "views/extended/extended_model.h"
#include "views/extended/extended_renderer.h"
#include "views/output/page_mapping.h"
#include "views/output/ui/banded_canvas.h"
#include "views/output/ui/draw_threads.h"
#include "views/output/ui/qpainter_canvas.h"
#include "views/plan/plan_renderer.h"
#include "views/plan/plan_view.h"
#include "views/profile/profile_view.h"

using namespace vl;

namespace {

constexpr int kWidth = 1000, kHeight = 700;

struct Look {
    const char* name;
    bool walls, filled, labels, grid;
    bool moving = false; // the fast drawing of a view being turned
};
constexpr Look kLooks[] = {
    {"legs and labels", false, false, true, false},   {"walls", true, false, false, false},
    {"filled walls", true, true, false, false},       {"walls, labels and grid", true, false, true, true},
    {"fast drawing", true, false, true, false, true},
};

struct Pose {
    double obrat, tilt, zoom; // zoom as a factor of the fitted one
};
constexpr Pose kPoses[] = {{0, 0, 1}, {37, 25, 1}, {200, 60, 2.5}, {311, -40, 0.6}};

DeviceTransform Screen() {
    PageFrame f;
    f.tppx = f.tppy = 15;
    return PageMapping(f, PageUnit::ScreenPixels);
}

// Pixels that differ, and where (for the message).
struct Difference {
    int count = 0, x = -1, y = -1;
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (ra[x] != rb[x]) {
                if (d.count++ == 0) d.x = x, d.y = y;
            }
    }
    return d;
}

// Paints `draw` through one painter over the whole picture and through the bands; the two pictures
// must be the same. Pixels are counted as well, so that a blank picture does not pass unnoticed.
// `allowed`: pixels that may differ (see penWidthsAndShapes).
// `every`: all five ways of banding below; otherwise rows with labels laid out by the bands and
// tiles (the largest survey's pictures: many, and slow under the sanitizers).
void Check(const std::string& what, const std::function<void(Canvas&)>& draw, int bands, int* inked = nullptr,
           int allowed = 0, bool every = true) {
    QImage reference(kWidth, kHeight, QImage::Format_RGB32);
    reference.fill(QColor(1, 2, 3));
    TextLayoutCache texts;
    {
        QPainter p(&reference);
        QPainterCanvas canvas(p, Screen(), &texts);
        draw(canvas);
    }
    if (inked) {
        QImage blank(kWidth, kHeight, QImage::Format_RGB32);
        blank.fill(QColor(1, 2, 3));
        *inked = Compare(reference, blank).count;
    }
    // Bands of rows, of columns, tiles and as the shapes suit; labels laid out by the painting threads
    // (no layouts given) or first by the calling thread (as the windows paint them) in a cache of
    // their own, so that nothing is reused from the reference.
    struct Way {
        const char* name;
        BandedCanvas::Split split;
        bool laid;
    };
    for (const Way& way :
         {Way{"rows, labels laid out by the bands", BandedCanvas::Split::Rows, false},
          Way{"rows", BandedCanvas::Split::Rows, true}, Way{"columns", BandedCanvas::Split::Columns, true},
          Way{"tiles", BandedCanvas::Split::Square, true},
          Way{"as the shapes lie", BandedCanvas::Split::Auto, true}}) {
        if (!every && way.laid && way.split != BandedCanvas::Split::Square) continue;
        // Columns and tiles onto a window's picture, whose rows begin on cache lines.
        QImage banded = way.split == BandedCanvas::Split::Columns || way.split == BandedCanvas::Split::Square
                            ? BandedCanvas::Picture({kWidth, kHeight})
                            : QImage(kWidth, kHeight, QImage::Format_RGB32);
        banded.fill(QColor(1, 2, 3));
        TextLayoutCache own;
        BandedCanvas canvas(Screen());
        draw(canvas);
        canvas.Paint(banded, way.laid ? &own : nullptr, bands, way.split);
        const Difference d = Compare(reference, banded);
        QVERIFY2(d.count <= allowed,
                 (what + ", " + way.name + ": " + std::to_string(d.count) + " pixels differ, the first at " +
                  std::to_string(d.x) + "," + std::to_string(d.y))
                     .c_str());
    }
}

void SetChecks(PlanChecks& c, const Look& look) {
    c.stene = look.walls;
    c.tekst = look.labels;
    c.mre = look.grid;
}

// Every look at every pose of the three views of the survey in `ws`.
void CheckViews(Workspace& ws, const std::string& survey, std::size_t poses, bool every) {
    testing::PublishGround(ws);
    PlanViewState base;
    base.tppx = base.tppy = 15;
    base.width = kWidth * 15;
    base.height = kHeight * 15;
    PlanScene planScene;
    PlanViewState plan = base;
    ActivatePlan(ws, plan, planScene);
    PlanScene profileScene;
    PlanViewState profile = base;
    ActivateProfile(ws, profile, 0, profileScene);
    extended::ExtendedModel model;
    extended::LoadExtendedProfile(ws, model);
    extended::ActivateExtendedProfile(ws, model, {base.width, base.height, ""});
    const double extendedZoom = model.zoom;
    int inked = 0;
    for (const Look& look : kLooks) {
        ws.graphics.modelfilled = look.filled ? 1 : 0;
        for (std::size_t k = 0; k < poses; ++k) {
            const Pose& pose = kPoses[k];
            const std::string at = survey + ", " + look.name + ", rotation " + std::to_string(pose.obrat) +
                                   ", tilt " + std::to_string(pose.tilt) + ", zoom x" +
                                   std::to_string(pose.zoom);
            // Bands of a few pixels put many shapes across their edges; the drawing threads' own
            // choice is checked too.
            const int bands = pose.zoom > 2 ? 0 : 97;
            // The fast drawing's legs are three pixels wide: where one leaves the picture a pixel may
            // differ (see penWidthsAndShapes); every other look is the same to the pixel.
            const int allowed = look.moving ? 16 : 0;
            PlanViewState p = plan;
            SetChecks(p.checks, look);
            p.obrat = pose.obrat;
            p.zoom = plan.zoom * pose.zoom;
            p.moving = look.moving ? 1 : 0;
            Check(
                "plan, " + at, [&](Canvas& c) { DrawPlanView(ws, p, planScene, c); }, bands, &inked, allowed,
                every);
            QVERIFY2(inked > 1000, ("plan, " + at + ": almost nothing drawn").c_str());
            PlanViewState q = profile;
            SetChecks(q.checks, look);
            q.obrat = pose.obrat;
            q.zoom = profile.zoom * pose.zoom;
            q.moving = look.moving ? 1 : 0;
            Check(
                "profile, " + at, [&](Canvas& c) { DrawProfileView(ws, q, pose.tilt, profileScene, c); },
                bands, nullptr, allowed, every);
            extended::ExtendedView e;
            e.tppx = e.tppy = 15;
            e.width = base.width;
            e.height = base.height;
            SetChecks(e.checks, look);
            e.moving = look.moving;
            model.zoom = extendedZoom * pose.zoom;
            Check(
                "extended profile, " + at, [&](Canvas& c) { extended::DrawExtendedProfile(ws, model, e, c); },
                bands, nullptr, allowed, every);
        }
    }
    ws.graphics.modelfilled = 0;
}

} // namespace

class BandedCanvasTest : public QObject {
    Q_OBJECT

  private slots:
    // A shape with a point that is not finite (or maps onto one) is not drawn, by one painter over the
    // picture or in bands; everything else is drawn as without it.
    void shapesWithPointsThatAreNotFiniteAreSkipped() {
        const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
        auto sound = [](Canvas& c) {
            Pen pen;
            pen.colour = {200, 0, 0};
            pen.width = 3;
            c.SetPen(pen);
            Fill fill;
            fill.solid = true;
            fill.colour = {0, 200, 0};
            c.SetFill(fill);
            c.Line({1500, 1500}, {9000, 6000});
            const CanvasPoint triangle[] = {{3000, 3000}, {6000, 3000}, {4500, 6000}};
            c.Polygon(triangle);
            c.Ellipse({7500, 3000}, 300, 300);
            c.SetFont(Font{});
            c.Text({1500, 7500}, "V1");
        };
        auto damaged = [&](Canvas& c) {
            sound(c);
            // A station mark (stamped on pictures), legs, walls, a label and a picture.
            Pen mark;
            mark.colour = {0, 0, 255};
            mark.width = 5;
            c.SetPen(mark);
            c.SetFill(Fill{});
            c.Ellipse({nan, 3000}, 15, 15);
            c.Ellipse({3000, inf}, 15, 15);
            c.Ellipse({3000, 3000}, inf, 15);
            c.Line({nan, 0}, {3000, 3000});
            c.Line({0, 0}, {-inf, 3000});
            const CanvasPoint bad[] = {{3000, 3000}, {nan, 3000}, {4500, 6000}};
            c.Polyline(bad);
            c.Polygon(bad);
            Fill fill;
            fill.solid = true;
            fill.colour = {0, 0, 200};
            c.SetFill(fill);
            c.Polygon(bad);
            const CanvasPoint walls[] = {{600, 600}, {1200, 600}, {1200, 1200}, {600, 1200},
                                         {600, 600}, {inf, 600},  {1200, 1200}, {600, 1200}};
            const std::size_t ends[] = {4, 8};
            c.Polygons(walls, ends);
            c.Text({nan, 100}, "X1");
            c.Text({100, inf}, "X2");
            RasterImage picture{2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}};
            c.Image(picture, {nan, 0}, {3000, 3000});
            c.ImagePart(picture, {0, 0, 1, 1}, {0, 0}, {inf, 3000});
        };
        auto painted = [](const std::function<void(Canvas&)>& draw) {
            QImage image(kWidth, kHeight, QImage::Format_RGB32);
            image.fill(QColor(1, 2, 3));
            TextLayoutCache texts;
            QPainter p(&image);
            QPainterCanvas canvas(p, Screen(), &texts);
            draw(canvas);
            return image;
        };
        int inked = 0;
        Check("shapes with points that are not finite", damaged, 4, &inked);
        QVERIFY(inked > 0);
        const Difference d = Compare(painted(damaged), painted([&](Canvas& c) {
            sound(c);
            Pen mark;
            mark.colour = {0, 0, 255};
            mark.width = 5;
            c.SetPen(mark);
            Fill fill;
            fill.solid = true;
            fill.colour = {0, 0, 200};
            c.SetFill(fill);
            // Of the two walls drawn together, the one with only finite corners.
            const CanvasPoint wall[] = {{600, 600}, {1200, 600}, {1200, 1200}, {600, 1200}};
            c.Polygon(wall);
        }));
        QVERIFY2(d.count == 0, (std::to_string(d.count) + " pixels differ, the first at " + std::to_string(d.x) +
                                "," + std::to_string(d.y))
                                   .c_str());
    }

    void sampleSurveyPicturesAreTheSame() {
        Workspace ws;
        ObjOpen(ws, VOTLINARJI_SOURCE_DIR "/examples/sample.kvx");
        QVERIFY(ws.store.objectcount() >= 1);
        CheckViews(ws, "sample", std::size(kPoses), true);
    }

    void largestObjectPicturesAreTheSame() {
        Workspace ws;
        bench::BuildPlanSurvey(ws, 1, kMaxShots);
        CheckViews(ws, "65,025 shots", 2, false);
    }

    // The surface grid's own walks run in stretches on the drawing threads: a wavy grid coloured by
    // height and slope, as wire frame and faces (with and without edges), in the plan and in the
    // profile (faces painted far side first), at zooms where neighbouring rows fall on one pixel
    // and where most of the grid lies beside the picture; a few nodes are empty.
    void surfaceGridPicturesAreTheSame() {
        layers::GridSnapshot g;
        const int n = 90; // 8,010 cells: enough steps for the walks to be split
        g.rows = g.cols = n;
        g.x1 = 0, g.x2 = 10.0 * (n - 1), g.y1 = 10.0 * (n - 1), g.y2 = 0;
        g.gridheight.assign(static_cast<std::size_t>(n + 1) * (n + 1), 0.f);
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= n; ++c)
                g.gridheight[static_cast<std::size_t>(r) * (n + 1) + c] =
                    (r * 7 + c * 3) % 97 == 0
                        ? layers::kEmptyNode
                        : static_cast<float>(500 + 80 * std::sin(r * 0.11) * std::cos(c * 0.13));
        g.ranges.gggmin = g.ranges.gmin = g.ranges.ggmin = 420;
        g.ranges.gggmax = g.ranges.gmax = g.ranges.ggmax = 580;
        g.gridstoplast = 2;
        g.gridstopred = {100, 25, 255};
        g.gridstopgreen = {175, 125, 255};
        g.gridstopblue = {100, 175, 255};
        g.gridstepred = {-75, 230, 0};
        g.gridstepgreen = {-50, 130, 0};
        g.gridstepblue = {75, 80, 0};
        const double half = 5.0 * (n - 1), fitted = 650.0 * 15 / (10.0 * (n - 1));
        for (const int form : {0, 1})
            for (const bool edges : {false, true}) {
                if (form == 0 && edges) continue;
                layers::GridDisplayOptions opt;
                opt.form = form;
                opt.edges = edges;
                opt.colouring = 3;
                for (const Pose& pose :
                     {Pose{0, 0, 1}, Pose{37, 25, 0.12}, Pose{200, 60, 3}, Pose{311, -40, 0.6}}) {
                    const double zoom = fitted * pose.zoom;
                    const layers::GridOutput window = {
                        nullptr, layers::GridTarget::Window, 15, 15, kWidth * 15, kHeight * 15};
                    const std::string at = "form " + std::to_string(form) + (edges ? " with edges" : "") +
                                           ", rotation " + std::to_string(pose.obrat) + ", zoom x" +
                                           std::to_string(pose.zoom);
                    const auto plan = layers::PlanGridProjection(zoom, pose.obrat, 0, 0, half, half,
                                                                 kWidth * 15 / 2.0, kHeight * 15 / 2.0);
                    int inked = 0;
                    Check(
                        "grid in the plan, " + at,
                        [&](Canvas& c) {
                            layers::GridOutput o = window;
                            o.canvas = &c;
                            layers::DrawGridPlan(g, opt, plan, zoom, false, std::span(&o, 1));
                        },
                        0, &inked);
                    QVERIFY2(inked > 5000, ("grid in the plan, " + at + ": almost nothing drawn").c_str());
                    const auto profile =
                        layers::ProfileGridProjection(zoom, pose.obrat, pose.tilt, 0, 0, half, 500, half,
                                                      kWidth * 15 / 2.0, kHeight * 15 / 2.0);
                    Check(
                        "grid in the profile, " + at,
                        [&](Canvas& c) {
                            layers::GridOutput o = window;
                            o.canvas = &c;
                            layers::DrawGridProfile(g, opt, profile, zoom, pose.obrat, pose.tilt, false,
                                                    std::span(&o, 1));
                        },
                        0, &inked);
                    QVERIFY2(inked > 2000, ("grid in the profile, " + at + ": almost nothing drawn").c_str());
                }
            }
    }

    // Labels and shapes right on the edges of one-pixel bands, each band a task of the pool.
    void shapesAcrossBandEdges() {
        auto draw = [](Canvas& c) {
            Pen thick;
            thick.colour = {200, 10, 10};
            thick.width = 5;
            Pen thin;
            thin.colour = {10, 200, 10};
            for (int k = 0; k < 40; ++k) {
                c.SetPen(k % 2 ? thick : thin);
                c.SetFill({k % 3 == 0, {10, 10, 200}, k % 3 == 1});
                const double x = 300.0 * k, y = 150.0 * k;
                const CanvasPoint quad[] = {
                    {x, y}, {x + 900, y + 40}, {x + 700, y + 1400}, {x - 200, y + 900}};
                c.Polygon(quad);
                c.Line({x, 0}, {x + 4000, 10000});
                c.Ellipse({x + 500, y + 500}, 45, 45);
                // Slanted, bold, underlined and large letters, accents over capitals and tails
                // below the line: ink that leaves the label's layout box.
                Font f;
                f.size = k % 10 == 0 ? 28 : 8 + k % 5;
                f.italic = k % 4 == 1;
                f.bold = k % 4 == 2;
                f.underline = k % 4 == 3;
                // Labels of several colours one after another in a band.
                f.colour = {k % 3 == 1 ? 200 : 0, 0, k % 3 == 2 ? 150 : 0};
                c.SetFont(f);
                c.Text({x + 100, y + 300}, "T" + std::to_string(k) + " čšž");
                c.Text({x + 2000, y + 37 * k}, "ČŠŽ fjgy/" + std::to_string(k));
            }
        };
        Check("one-pixel bands", draw, std::max(kWidth, kHeight));
        Check("bands of the drawing threads", draw, 0);
    }

    // Thousands of new labels at once, as a window's first picture has them: many repeat a text met
    // before (in the same picture, or in the one before with the same layouts), in fonts with and
    // without a glyph atlas. The layouts are made side by side as the tables take them in.
    void manyNewLabels() {
        auto labels = [](int from, int to) {
            return [from, to](Canvas& c) {
                for (int k = from; k < to; ++k) {
                    Font f;
                    f.size = 7 + k % 3;
                    f.bold = k % 4 == 1;
                    f.underline = k % 4 == 3;
                    f.colour = {k % 3 == 1 ? 180 : 0, 0, k % 3 == 2 ? 150 : 0};
                    c.SetFont(f);
                    const std::string text = k % 5 == 0   ? "S" + std::to_string(k % 37)
                                             : k % 5 == 1 ? "Č" + std::to_string(k) + "ž"
                                                          : "T" + std::to_string(k);
                    c.Text({(k * 331) % 15500 - 200.0, (k * 787) % 10800 - 200.0}, text);
                }
            };
        };
        Check("many new labels", labels(0, 6000), 0);
        // The same cache for a second picture: half its labels were laid out for the first.
        TextLayoutCache texts;
        for (const auto& [from, to] : {std::pair{0, 6000}, std::pair{3000, 9000}}) {
            QImage reference(kWidth, kHeight, QImage::Format_RGB32), banded(kWidth, kHeight, QImage::Format_RGB32);
            reference.fill(Qt::white);
            banded.fill(Qt::white);
            {
                QPainter p(&reference);
                TextLayoutCache own;
                QPainterCanvas canvas(p, Screen(), &own);
                labels(from, to)(canvas);
            }
            BandedCanvas canvas(Screen());
            labels(from, to)(canvas);
            canvas.Paint(banded, &texts);
            const Difference d = Compare(reference, banded);
            QVERIFY2(d.count == 0, ("labels " + std::to_string(from) + ".." + std::to_string(to) + ": " +
                                    std::to_string(d.count) + " pixels differ")
                                       .c_str());
        }
    }

    // Lines and outlines whose pixels a clip would change (wide dashed pens, pens of two and three
    // pixels), few enough that the picture stays cut, across the edges of bands and tiles in every
    // direction: each is drawn whole where an edge cuts it, on whichever side of the tile.
    void wideLinesAcrossTileEdges() {
        auto draw = [](Canvas& c) {
            for (int k = 0; k < 120; ++k) {
                Pen pen;
                pen.colour = {(k * 37) % 256, 90, 200 - k};
                pen.width = k % 4 == 0 ? 2 : k % 4 == 1 ? 3 : k % 4 == 2 ? 4 : 6;
                pen.style = k % 4 >= 2 ? LineStyle::Dash : LineStyle::Solid;
                c.SetPen(pen);
                c.SetFill({});
                // Inside the picture, pointing every way around, some nearly level or upright.
                const double angle = k * 0.37, length = 600 + (k * 97) % 4000;
                const CanvasPoint a{1500.0 + (k * 811) % 11000, 1500.0 + (k * 467) % 7000};
                const CanvasPoint b{a.x + length * std::cos(angle), a.y + length * std::sin(angle)};
                if (k % 3 == 0) {
                    c.Line(a, b);
                } else {
                    const CanvasPoint zig[] = {a, b, {b.x - 400, b.y + 700}};
                    c.Polyline(zig);
                }
            }
        };
        for (const int bands : {24, 97})
            Check("wide lines, " + std::to_string(bands) + " tiles", draw, bands);
    }

    // A window's picture: each row begins on a cache line, whatever its width, and it is painted as
    // any other.
    void windowPictures() {
        for (const int width : {1, 15, 16, 17, 797, 1600}) {
            const QImage p = BandedCanvas::Picture({width, 9});
            QCOMPARE(p.size(), QSize(width, 9));
            QCOMPARE(p.format(), QImage::Format_RGB32);
            QCOMPARE(p.bytesPerLine() % 64, 0);
            QVERIFY(p.bytesPerLine() >= 4 * width);
            QCOMPARE(reinterpret_cast<std::uintptr_t>(p.constBits()) % 64, std::uintptr_t{0});
        }
        QVERIFY(BandedCanvas::Picture({0, 5}).isNull());
    }

    // A picture of more shapes than the arrays hold is painted in parts as it is drawn, with the
    // same pixels.
    // Every kind of shape in pens from the thinnest to wide, solid and dashed, many of them across the
    // edges of the bands and of the picture; polygons also a few at a time (kept as one shape but in a
    // wide dashed pen), filled or not.
    void penWidthsAndShapes() {
        for (const double width : {0.0, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0})
            for (const LineStyle style : {LineStyle::Solid, LineStyle::Dash})
                for (int kind = 0; kind < 7; ++kind) {
                    int onPixels = 0;
                    auto draw = [&](Canvas& c) {
                        for (int k = 0; k < 1500; ++k) {
                            Pen pen;
                            pen.colour = {k % 251, (k / 7) % 253, k % 7 * 30};
                            pen.width = width;
                            pen.style = style;
                            c.SetPen(pen);
                            c.SetFill({kind == 3 || (kind >= 5 && k % 2 == 0), {(k * 3) % 256, 40, 90}});
                            const double x = (k * 377) % 16000 - 500, y = (k * 1013) % 11500 - 500;
                            const double dx = 45 + (k * 13) % 3000, dy = (k % 9 - 4) * 400.0;
                            const CanvasPoint pts[] = {
                                {x, y}, {x + dx, y + dy}, {x + dx / 2, y + dy + 700}, {x - 90, y + 300}};
                            if (kind == 0) c.Line(pts[0], pts[1]);
                            if (kind == 1) c.Polyline(pts);
                            if (kind == 2 || kind == 3) c.Polygon(pts);
                            if (kind == 4) c.Ellipse(pts[0], 15 + k % 200, 15 + k % 150);
                            if (kind >= 5) {
                                CanvasPoint group[] = {pts[0],           pts[1],           pts[2],
                                                       pts[3],           {x, y},           {x + 60, y - 45},
                                                       {x + 30, y + 15}, {x - 15, y - 15}, pts[2],
                                                       {x + dx, y}};
                                // Groups on whole pixels (as the views snap their walls), some of
                                // them reaching pixels too far out to be kept as small numbers.
                                if (kind == 6) {
                                    const double far = k % 10 == 0 ? 40000 * 15 : 0;
                                    for (CanvasPoint& p : group) {
                                        p = {std::round(p.x / 15) * 15 + far, std::round(p.y / 15) * 15};
                                        const CanvasPoint d = Screen().Apply(p);
                                        onPixels += d.x == std::round(d.x) && d.y == std::round(d.y);
                                    }
                                }
                                const std::size_t ends[] = {4, 7, 10};
                                c.Polygons(group, ends);
                            }
                        }
                    };
                    const std::string what = "width " + std::to_string(width) + ", style " +
                                             std::to_string(static_cast<int>(style)) + ", shape " +
                                             std::to_string(kind);
                    // Lines and polylines in a pen of more than one and up to three pixels (which the
                    // raster engine draws as thin rectangles, cut to the painter's clip before it
                    // steps along them) may differ by a pixel here and there where they leave the
                    // picture (a few dozen pixels of 700,000 in these 1,500 shapes).
                    const int allowed = width > 1 && width <= 3 && kind <= 1 ? 64 : 0;
                    Check(what + ", 24 bands", draw, 24, nullptr, allowed);
                    Check(what + ", 233 bands", draw, 233, nullptr, allowed);
                    if (kind == 6) QVERIFY(onPixels > 10000);
                }
    }

    void streamedPicture() {
        auto draw = [](Canvas& c) {
            for (int k = 0; k < 1200000; ++k) {
                Pen pen;
                pen.colour = {k % 251, (k / 251) % 253, k % 7 * 30};
                pen.width = k % 3;
                c.SetPen(pen);
                const double x = (k * 37) % 15000, y = (k * 101) % 10500;
                c.Line({x, y}, {x + 45 + k % 300, y + (k % 5) * 30});
            }
        };
        QImage reference(kWidth, kHeight, QImage::Format_RGB32);
        reference.fill(Qt::white);
        {
            QPainter p(&reference);
            QPainterCanvas canvas(p, Screen());
            draw(canvas);
        }
        QImage whole(kWidth, kHeight, QImage::Format_RGB32);
        whole.fill(Qt::white);
        {
            BandedCanvas canvas(Screen());
            draw(canvas);
            canvas.Paint(whole, nullptr);
        }
        QCOMPARE(Compare(reference, whole).count, 0);
        QImage streamed(kWidth, kHeight, QImage::Format_RGB32);
        streamed.fill(Qt::white);
        BandedCanvas canvas(Screen());
        canvas.Reset(Screen(), &streamed, nullptr);
        draw(canvas);
        QVERIFY(canvas.Size() < 1200000); // some were painted before the end
        canvas.Paint(streamed, nullptr);
        QCOMPARE(Compare(reference, streamed).count, 0);
    }

    // A repaint waits only on its own bands: many repaints one after another, each complete.
    void repaintsFollowOneAnother() {
        QVERIFY(DrawThreads::Get().Workers() >= 1);
        for (int k = 0; k < 50; ++k) {
            QImage img(200, 100, QImage::Format_RGB32);
            img.fill(Qt::white);
            BandedCanvas c(Screen());
            c.SetFill({true, {k, 0, 0}});
            const CanvasPoint all[] = {{-15, -15}, {3015, -15}, {3015, 1515}, {-15, 1515}};
            c.Polygon(all);
            c.Paint(img, nullptr, 0);
            QCOMPARE(img.pixel(0, 0), qRgb(k, 0, 0));
            QCOMPARE(img.pixel(199, 99), qRgb(k, 0, 0));
        }
    }
};

QTEST_MAIN(BandedCanvasTest)
#include "banded_canvas_test.moc"
