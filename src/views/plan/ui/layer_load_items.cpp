/*
 * Keeps the layer items' ticks equal to the workspace's open flags by resetting them after every
 * click.
 */
#include "views/plan/ui/layer_load_items.h"

#include <QAction>
#include <QWidget>
#include <utility>

#include "core/workspace.h"
#include "layers/ui/layer_window.h"

namespace vl {

void KeepLayerLoadTicks(QWidget& window, const Workspace& ws) {
    const std::pair<const char*, const bool*> items[] = {
        {"mnumreza", &ws.gridOpen}, {"mnupodlagaload", &ws.underlayOpen}, {"mnuprosoj", &ws.overlayOpen}};
    for (const auto& [name, open] : items) {
        QAction* load = window.findChild<QAction*>(QLatin1String(name));
        if (!load) continue; // the extended profile has no overlay item
        // The lambda holds a pointer to the flag and reads it at click time, so the workspace must
        // outlive the item.
        QObject::connect(load, &QAction::triggered, load, [load, open] { SyncLayerLoadItem(load, *open); });
    }
}

} // namespace vl
