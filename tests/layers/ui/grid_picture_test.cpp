// The plan with a surface grid painted through the QPainter canvas: the faces show the colour of
// their stop on the screen picture, under the survey. With VL_GRID_PICTURE set, the picture is
// also saved there as PNG to be looked at.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

#include "../../views/plan/plan_fixture.h"
#include "core/workspace.h"
#include "layers/grid_drawing.h"
#include "views/output/page_mapping.h"
#include "views/output/ui/qpainter_canvas.h"
#include "views/plan/plan_renderer.h"
#include "layers/layer_state.h"

using namespace vl;

class GridPictureTest : public QObject {
    Q_OBJECT
  private slots:
    void facesShowTheirStopColour();
};

void GridPictureTest::facesShowTheirStopColour() {
    Workspace ws;
    plantest::AddObject(ws, "AAAAA", {{"1", "2", -30, 0, -20, 10, -5, 0}, {"2", "3", 10, -5, 0, 25, -12, 30}});
    layers::GridStore& g = ws.layers.grid;
    const int n = 21;
    g.ResizeTable(n, n);
    g.x1 = "-50", g.x2 = "50", g.y1 = "50", g.y2 = "-50";
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            g.setCell(r, c, std::to_string(static_cast<int>(100 + 20 * std::sin(r * 0.4) + 2 * c)));
    g.setCell(5, 5, ""); // a hole
    g.options.form = 1;
    g.options.colouring = 3;
    g.options.contrast = 4;
    g.options.edges = true;
    g.options.stopCount = 3;
    ws.layers.PublishGrid();

    PlanViewState v = plantest::View();
    v.zoom = 100;
    v.checks.mre = true;
    v.checks.ravnilo = v.checks.kompas = true;
    PlanScene sc;
    BuildPlanScene(ws, v, sc);
    QImage img(800, 600, QImage::Format_RGB32);
    {
        QPainter p(&img);
        PageFrame f;
        QPainterCanvas canvas(p, PageMapping(f, PageUnit::ScreenPixels));
        DrawPlanView(ws, v, sc, canvas);
        canvas.Flush();
    }
    if (const QByteArray dir = qgetenv("VL_GRID_PICTURE"); !dir.isEmpty())
        img.save(QString::fromUtf8(dir) + "/layerdraw-plan-grid.png");

    // Face of cell (r, c) = (18, 2) (away from the survey): its colour by height and slope.
    const layers::GridSnapshot& s = *ws.layers.gridSnapshot;
    const int r = 18, c = 2;
    const double h1 = s.height(r, c), h2 = s.height(r, c + 1), h3 = s.height(r + 1, c + 1), h4 = s.height(r + 1, c);
    layers::GridColour want = layers::StopColour(s, (h1 + h2 + h3 + h4) / 4, s.ranges.gmin);
    want = layers::ShadeBySlope(want, 2 * (h1 - h2), std::fabs(s.nodeX(c + 1) - s.nodeX(c)));
    const Rgb rgb = layers::RoundedColour(want);
    // Centre of the face on screen: view centre (400, 300) px, 100 twips per unit = 6.67 px per unit.
    const double e = (s.nodeX(c) + s.nodeX(c + 1)) / 2 - sc.centrex;
    const double nn = sc.centrez - (s.nodeY(r) + s.nodeY(r + 1)) / 2;
    const QPoint at(static_cast<int>(std::lround(400 + e * 100 / 15)), static_cast<int>(std::lround(300 + nn * 100 / 15)));
    QCOMPARE(img.pixelColor(at), QColor(rgb.r, rgb.g, rgb.b));
}

QTEST_MAIN(GridPictureTest)
#include "grid_picture_test.moc"
