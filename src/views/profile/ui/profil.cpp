/*
 * Ties the profile's drawing functions to the window frame inherited from the plan. Activation,
 * rebuild, repaint and printing work on one inherited view, tilt and scene, so they agree on
 * centre and order. Painting builds the scene on demand, frame first, because the items are placed
 * and sorted in that frame. Constructor and destructor hand the drag and centre over through the
 * workspace, which must therefore outlive the window.
 */
#include "views/profile/ui/profil.h"

#include <QLayout>
#include <QScreen>

#include "core/workspace.h"
#include "views/profile/profile_view.h"
#include "views/profile/ui/profile_exports.h"

namespace vl {

Profil::Profil(Workspace& ws, QWidget* parent, TlorisHost host)
    : Tloris(ws, parent, std::move(host), ViewKind::Profile) {
    setWindowTitle(QStringLiteral("Votlinarji - Profil"));
    ConnectProfileExports(*this, ws);
    // At its designed size (or as wide as its panels need), 300 twips below the top of the screen
    // and centred across it.
    if (const QScreen* s = screen()) {
        // The layout is activated first so the minimum size hint is current, and the resize
        // precedes the move because centring uses the final frame width: a 1000 pixel frame on a
        // 1920 pixel screen starting at 0 lands at 960 - 500 = 460.
        if (layout()) layout()->activate();
        resize(size().expandedTo(minimumSizeHint()));
        const QRect g = s->geometry();
        move(g.left() + g.width() / 2 - frameGeometry().width() / 2, g.top() + TwipsY(300));
    }
    // What the last closing left: the selection, the rotation centre and the drag go on.
    const KeptViewState& k = ws.profilKept;
    // Before the first closing nothing is kept, and the freshly constructed values stand.
    if (k.kept) {
        view.izbor = k.izbor;
        scene.centrex = k.centrex, scene.centrey = k.centrey, scene.centrez = k.centrez;
        view.moving = k.moving;
        view.mousepressed = k.mousepressed;
        moved_ = k.moved;
        lastx_ = k.lastx, lasty_ = k.lasty, downx_ = k.downx, downy_ = k.downy;
    }
}

Profil::~Profil() {
    KeptViewState& k = ws_.profilKept;
    k.kept = true;
    k.izbor = view.izbor;
    k.centrex = scene.centrex, k.centrey = scene.centrey, k.centrez = scene.centrez;
    k.moving = view.moving;
    k.mousepressed = view.mousepressed;
    k.moved = moved_;
    k.lastx = lastx_, k.lasty = lasty_, k.downx = downx_, k.downy = downy_;
}

bool Profil::ActivateScene() { return ActivateProfile(ws_, view, tilt, scene); }

void Profil::RebuildKeepingCentre() {
    const double x = scene.centrex, y = scene.centrey, z = scene.centrez;
    BuildSceneFrame(ws_, scene);
    // The centre goes back before the items are built, since their depth sort measures from it.
    scene.centrex = x;
    scene.centrey = y;
    scene.centrez = z;
    BuildProfileItems(ws_, view, tilt, scene);
}

void Profil::DrawPlanView() {
    SyncViewSize();
    if (!scene.built) BuildSceneFrame(ws_, scene), BuildProfileItems(ws_, view, tilt, scene);
    PaintPicture([this](Canvas& canvas) { vl::DrawProfileView(ws_, view, tilt, scene, canvas); });
    AfterEditorFollow();
}

void Profil::DrawPage(Canvas& page) {
    if (!scene.built) BuildSceneFrame(ws_, scene), BuildProfileItems(ws_, view, tilt, scene);
    // The repaint requires a window canvas by reference, so the window's share of the drawing goes
    // to a null one.
    NullCanvas none;
    vl::DrawProfileView(ws_, view, tilt, scene, none, &page);
}

} // namespace vl
