#pragma once
// The program's start-up, as far as it needs no window: start-up folder and command-line file,
// letters (asking once), empty survey store with a shot capacity of 256, unit, reload flags, the
// PDF template and the program settings from the settings store. The main window adds its own
// texts and the recent-files menu.

#include <string>

namespace vl {

struct Workspace;

void RunStartUp(Workspace& ws, const std::string& mydir, const std::string& commandLine);

} // namespace vl
