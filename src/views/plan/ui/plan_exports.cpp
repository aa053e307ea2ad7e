/*
 * Finds or creates the picture export items in the window's menus and connects the plan's PDF and
 * SVG exports to them. Each export first switches the page preview on and redraws the plan, then
 * writes from the window's view and scene.
 */
#include "views/plan/ui/plan_exports.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "views/plan/plan_export.h"
#include "views/plan/ui/tloris.h"

namespace vl {

// Items and menu are looked up by object name, so a repeated call returns the existing item and
// the second format joins the menu made for the first.
QAction* PictureExportItem(QMainWindow& w, const char* name, const char* caption) {
    QAction* a = w.findChild<QAction*>(QString::fromLatin1(name));
    if (!a) {
        auto* menu = w.findChild<QMenu*>(QStringLiteral("mnuizvoz"));
        if (!menu) {
            QMenu* okno = nullptr;
            for (QAction* top : w.menuBar()->actions())
                if (top->menu() && top->text().remove(QLatin1Char('&')) == QStringLiteral("Okno")) okno = top->menu();
            if (okno) {
                // Beside the print item, where the window has one.
                menu = new QMenu(QStringLiteral("Izvozi sliko"), okno);
                // If no print item is found this stays null, and insertMenu then appends at the
                // end.
                QAction* before = nullptr;
                for (QAction* item : okno->actions())
                    if (item->objectName() == QStringLiteral("mnuprint")) before = item;
                okno->insertMenu(before, menu);
            } else {
                menu = w.menuBar()->addMenu(QStringLiteral("Izvozi sliko"));
            }
            menu->setObjectName(QStringLiteral("mnuizvoz"));
        }
        a = new QAction(QString::fromUtf8(caption), &w);
        a->setObjectName(QString::fromLatin1(name));
        menu->addAction(a);
    }
    a->setEnabled(true);
    return a;
}

void ShowPagePreview(Tloris& w) {
    if (!w.view.checks.podrocje) {
        if (auto* p = w.findChild<QAction*>(QStringLiteral("mnupodrocje")); p && p->isEnabled())
            p->trigger();
        // Set directly as well, since the menu item may be absent or disabled.
        w.view.checks.podrocje = true;
    }
    w.DrawPlanView();
}

// Call this once per window: each call adds another connection, and a click would then export
// twice. The handlers keep a reference to the workspace, which must outlive the window.
void ConnectPlanExports(Tloris& w, Workspace& ws) {
    QObject::connect(PictureExportItem(w, "mnuexppdf", "Portable document format (.PDF)"), &QAction::triggered, &w,
                     [&w, &ws] {
                         ShowPagePreview(w);
                         ExportPlanPdf(ws, w.view, w.scene);
                     });
    QObject::connect(PictureExportItem(w, "mnuexpsvg", "Scalable vector graphics (.SVG)"), &QAction::triggered, &w,
                     [&w, &ws] {
                         ShowPagePreview(w);
                         ExportPlanSvg(ws, w.view, w.scene);
                     });
}

} // namespace vl
