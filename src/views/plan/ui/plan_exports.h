#pragma once
// The drawing windows' picture exports ("Izvozi sliko"): the items are found by name; where a window
// has none yet they are added to its "Izvozi sliko" menu (made under "Okno" when missing). This file
// connects the plan's PDF and SVG items; the profile and the extended profile connect theirs
// (views/profile/ui/profile_exports.h, views/extended/ui/extended_exports.h).

class QAction;
class QMainWindow;

namespace vl {

struct Workspace;
class Tloris;

// The window's export item `name`, enabled.
QAction* PictureExportItem(QMainWindow& window, const char* name, const char* caption);
// The page preview on (through the window's own item, which fits the page into the window) and the
// view redrawn, as an export of the plan window or of the profile (which shares its frame) begins.
void ShowPagePreview(Tloris& window);

void ConnectPlanExports(Tloris& window, Workspace& ws);

} // namespace vl
