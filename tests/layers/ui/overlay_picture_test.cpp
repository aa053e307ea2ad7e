// The point overlay in the plan and profile windows, offscreen: loading the overlay window enables
// and checks "Prosojnica s točkami", the points show on the window's picture where their
// coordinates put them, unchecking the item takes them away until the next activation, and closing
// the overlay disables it.
// With VL_OVERLAY_PICTURE set, the pictures are saved there as PNG to be looked at.
#include <QAction>
#include <QImage>
#include <QPointer>
#include <QtTest>

#include <cmath>

#include "entry/ui/vnostock_env.h"
#include "layers/ui/gis.h"
#include "views/common/view_navigation.h"
#include "views/plan/ui/tloris.h"
#include "views/profile/ui/profil.h"
#include "layers/layer_state.h"

using namespace vl;
using namespace vl::test;

namespace {

struct Spot {
    const char* name;
    double x, y; // drawing-area position, twips
};
const Spot kSpots[] = {{"Vhod Č", 2250, 2250}, {"Brezno", 6000, 3000}, {"Izvir", 9000, 6000}};

template <class W>
W* Open(Workspace& ws) {
    auto* w = new W(ws);
    w->resize(800, 600);
    WindowHost::show(w);
    (void)QTest::qWaitForWindowExposed(w);
    return w;
}

// Overlay points at the world positions of the spots; in the profile the spot's second coordinate
// is the height (at tilt 0 the northing does not move a point).
void PlacePoints(Workspace& ws, Tloris& w, bool profile) {
    layers::PointTable& t = ws.layers.overlay;
    t.rows.clear();
    t.diameter = 9;
    t.colour = 0x0000FF; // red
    for (const Spot& s : kSpots) {
        t.AppendRow();
        PathVertex p = w.WorldAt(s.x, s.y);
        // The profile measures its paths from the rotation centre; the overlay needs the easting.
        if (profile) p.x = (s.x - w.view.width / 2) / w.view.zoom - w.view.dx + w.scene.centrex;
        const int r = t.rowCount();
        t.cell(r, layers::kNameColumn) = s.name;
        t.cell(r, layers::kEastColumn) = ViewNumber(p.x, 6);
        t.cell(r, layers::kNorthColumn) = ViewNumber(profile ? w.scene.centrez : p.z, 6);
        t.cell(r, layers::kHeightColumn) = ViewNumber(profile ? p.z : 0, 6);
    }
    t.RebuildLabels();
}

QColor PixelAt(const Tloris& w, const Spot& s) {
    return w.picture().pixelColor(static_cast<int>(std::lround(s.x / w.view.tppx)),
                                  static_cast<int>(std::lround(s.y / w.view.tppy)));
}

void Save(const Tloris& w, const char* name) {
    if (const QByteArray dir = qgetenv("VL_OVERLAY_PICTURE"); !dir.isEmpty())
        w.picture().save(QString::fromUtf8(dir) + "/" + name);
}

} // namespace

class OverlayPictureTest : public QObject {
    Q_OBJECT
  private slots:
    void planAndProfileShowTheOverlay() {
        for (const bool profile : {false, true}) {
            EntryEnv env;
            env.Open(EntryEnv::Sample());
            std::unique_ptr<Tloris> w(profile ? static_cast<Tloris*>(Open<Profil>(env.ws)) : Open<Tloris>(env.ws));
            QAction* item = w->Item("mnuproso");
            QVERIFY(!item->isEnabled());
            QPointer<Gis> gis = new Gis(env.ws);
            WindowHost::show(gis);
            PlacePoints(env.ws, *w, profile);

            // Back in the drawing window: the item is enabled and checked, the points are drawn.
            w->Form_Activate();
            QVERIFY(item->isEnabled());
            QVERIFY(item->isChecked());
            w->DrawPlanView();
            Save(*w, profile ? "overlay-profile.png" : "overlay-plan.png");
            for (const Spot& s : kSpots) QCOMPARE(PixelAt(*w, s), QColor(255, 0, 0));

            // Unchecked: gone; the next activation switches it on again while the overlay is loaded.
            item->trigger();
            QVERIFY(!item->isChecked());
            w->DrawPlanView();
            for (const Spot& s : kSpots) QVERIFY(PixelAt(*w, s) != QColor(255, 0, 0));
            w->Form_Activate();
            QVERIFY(item->isChecked());

            // The overlay window unloaded: the item is disabled and off.
            env.ws.overlayOpen = false;
            w->Form_Activate();
            QVERIFY(!item->isEnabled());
            QVERIFY(!item->isChecked());
            delete gis.data();
        }
    }
};

QTEST_MAIN(OverlayPictureTest)
#include "overlay_picture_test.moc"
