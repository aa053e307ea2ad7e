#pragma once
// The items of a drawing window's "Orodja" menu that show a layer window: "Naloži mrežo površja",
// "Naloži slikovno podlago" and "Naloži prosojnico s točkami". Each carries a tick while its layer
// window is loaded.

class QWidget;

namespace vl {

struct Workspace;

// After a click on one of these items of `window` the item's tick is set again from its layer's open
// flag: the click of a check item flips the tick, yet the tick must go on saying whether the layer is
// loaded. Call it once the items' own handlers (which show, and perhaps load, the layer window) are
// connected, so that the tick follows what the click loaded.
void KeepLayerLoadTicks(QWidget& window, const Workspace& ws);

} // namespace vl
