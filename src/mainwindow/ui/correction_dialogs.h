#pragma once

namespace vl {

struct Workspace;
class Main;
// Registers the correction window and its dialogs ("korekcija", "korek", "kortocka", "dis") with
// the main window, which creates them on first use.
void RegisterCorrectionDialogs(Workspace& ws, Main& main);

} // namespace vl
