/*
 * Connects the extended profile's PDF and SVG menu items to exporters that read the window's live
 * model and view, after the page preview is switched on.
 */
#include "views/extended/ui/extended_exports.h"

#include <QAction>

#include "views/extended/extended_export.h"
#include "views/extended/ui/iprofil.h"
#include "views/plan/ui/plan_exports.h"

namespace vl {

namespace {

// The page preview on (through the window's own item) and the picture redrawn.
void ShowPage(Iprofil& w) {
    if (!w.view.checks.podrocje) {
        if (QAction* p = w.Item("mnupodrocje"); p && p->isEnabled()) p->trigger();
        // Covers a missing or disabled item; the zoom is then not fitted to the page.
        w.view.checks.podrocje = true;
    }
    // Also refreshes the view size the exporter reads next.
    w.DrawExtendedProfile();
}

} // namespace

// The lambdas hold both references, so `ws` must outlive the window.
void ConnectExtendedExports(Iprofil& w, Workspace& ws) {
    QObject::connect(PictureExportItem(w, "mnuexppdf", "Portable document format (.PDF)"), &QAction::triggered, &w,
                     [&w, &ws] {
                         ShowPage(w);
                         extended::ExportExtendedPdf(ws, w.model, w.view);
                     });
    QObject::connect(PictureExportItem(w, "mnuexpsvg", "Scalable vector graphics (.SVG)"), &QAction::triggered, &w,
                     [&w, &ws] {
                         ShowPage(w);
                         extended::ExportExtendedSvg(ws, w.model, w.view);
                     });
}

} // namespace vl
