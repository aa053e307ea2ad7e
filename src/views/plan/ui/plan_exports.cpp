#include "views/plan/ui/plan_exports.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "views/plan/plan_export.h"
#include "views/plan/ui/tloris.h"

namespace vl {

namespace {

QAction* ExportItem(Tloris& w, const char* name, const char* caption) {
    if (auto* a = w.findChild<QAction*>(QString::fromLatin1(name))) return a;
    auto* menu = w.findChild<QMenu*>(QStringLiteral("mnuizvoz"));
    if (!menu) {
        menu = w.menuBar()->addMenu(QStringLiteral("Izvozi sliko"));
        menu->setObjectName(QStringLiteral("mnuizvoz"));
    }
    auto* a = new QAction(QString::fromUtf8(caption), &w);
    a->setObjectName(QString::fromLatin1(name));
    menu->addAction(a);
    return a;
}

// The page preview on (through its own menu item, which fits the page into the window, where the
// window has one), and the plan redrawn.
void ShowPage(Tloris& w) {
    if (!w.view.checks.podrocje) {
        if (auto* p = w.findChild<QAction*>(QStringLiteral("mnupodrocje")); p && p->isEnabled())
            p->trigger();
        w.view.checks.podrocje = true;
    }
    w.DrawPlanView();
}

} // namespace

void ConnectPlanExports(Tloris& w, Workspace& ws) {
    QAction* pdf = ExportItem(w, "mnuexppdf", "Portable document format (.PDF)");
    pdf->setEnabled(true);
    QObject::connect(pdf, &QAction::triggered, &w, [&w, &ws] {
        ShowPage(w);
        ExportPlanPdf(ws, w.view, w.scene);
    });
    QAction* svg = ExportItem(w, "mnuexpsvg", "Scalable vector graphics (.SVG)");
    svg->setEnabled(true);
    QObject::connect(svg, &QAction::triggered, &w, [&w, &ws] {
        ShowPage(w);
        ExportPlanSvg(ws, w.view, w.scene);
    });
}

} // namespace vl
