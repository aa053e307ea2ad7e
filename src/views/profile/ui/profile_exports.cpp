/*
 * Hooks the profile's drawing exports to their menu items. Each handler shows the page preview,
 * then writes the picture from the window's view, tilt and scene.
 */
#include "views/profile/ui/profile_exports.h"

#include <QAction>

#include "views/plan/ui/plan_exports.h"
#include "views/profile/profile_export.h"
#include "views/profile/ui/profil.h"

namespace vl {

void ConnectProfileExports(Profil& w, Workspace& ws) {
    // Captured by reference, the window supplies its state at the time of the click; as context
    // object it also ends the connection when destroyed.
    QObject::connect(PictureExportItem(w, "mnuexppdf", "Portable document format (.PDF)"), &QAction::triggered, &w,
                     [&w, &ws] {
                         ShowPagePreview(w);
                         ExportProfilePdf(ws, w.view, w.tilt, w.scene);
                     });
    QObject::connect(PictureExportItem(w, "mnuexpsvg", "Scalable vector graphics (.SVG)"), &QAction::triggered, &w,
                     [&w, &ws] {
                         ShowPagePreview(w);
                         ExportProfileSvg(ws, w.view, w.tilt, w.scene);
                     });
}

} // namespace vl
