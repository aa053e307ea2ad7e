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

void Profil::Form_Activate() {
    SyncViewSize();
    SetTitle();
    SyncLayerItems();
    const bool redraw = ActivateProfile(ws_, view, tilt, scene);
    ShowZoom(); // the first activation fits the drawing: the panel shows that zoom from the start
    if (texts_.Size() > 200000) texts_.Clear();
    if (redraw) DrawPlanView();
}

void Profil::DrawPlanView() {
    SyncViewSize();
    if (!scene.built) BuildSceneFrame(ws_, scene), BuildProfileItems(ws_, view, tilt, scene);
    PaintPicture([this](Canvas& canvas) { vl::DrawProfileView(ws_, view, tilt, scene, canvas); });
}

void Profil::DrawPage(Canvas& page) {
    if (!scene.built) BuildSceneFrame(ws_, scene), BuildProfileItems(ws_, view, tilt, scene);
    NullCanvas none;
    vl::DrawProfileView(ws_, view, tilt, scene, none, &page);
}

} // namespace vl
