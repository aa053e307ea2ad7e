#include "views/plan/ui/layer_load_items.h"

#include <QAction>
#include <QWidget>
#include <utility>

#include "core/workspace.h"
#include "layers/ui/mreza.h"

namespace vl {

void KeepLayerLoadTicks(QWidget& window, const Workspace& ws) {
    const std::pair<const char*, const bool*> items[] = {
        {"mnumreza", &ws.gridOpen}, {"mnupodlagaload", &ws.underlayOpen}, {"mnuprosoj", &ws.overlayOpen}};
    for (const auto& [name, open] : items) {
        QAction* load = window.findChild<QAction*>(QLatin1String(name));
        if (!load) continue; // the extended profile has no overlay item
        // The grid's load item and the others follow one rule: checkable, ticked while loaded.
        QObject::connect(load, &QAction::triggered, load, [load, open] { SyncGridLoadItem(load, *open); });
    }
}

} // namespace vl
