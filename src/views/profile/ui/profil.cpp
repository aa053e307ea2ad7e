#include "views/profile/ui/profil.h"

#include "core/workspace.h"
#include "views/profile/profile_view.h"
#include "views/profile/ui/profile_exports.h"

namespace vl {

Profil::Profil(Workspace& ws, QWidget* parent, TlorisHost host)
    : Tloris(ws, parent, std::move(host), ViewKind::Profile) {
    setWindowTitle(QStringLiteral("Votlinarji - Profil"));
    ConnectProfileExports(*this, ws);
}

bool Profil::ActivateScene() { return ActivateProfile(ws_, view, tilt, scene); }

void Profil::RebuildKeepingCentre() {
    const double x = scene.centrex, y = scene.centrey, z = scene.centrez;
    BuildSceneFrame(ws_, scene);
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
    NullCanvas none;
    vl::DrawProfileView(ws_, view, tilt, scene, none, &page);
}

} // namespace vl
