#pragma once
// Openers of the reference windows: the help window ("help"), the controls reference ("kontrole")
// and the about window ("predstavitev"). Any window with an "Info" menu or a help/about button calls
// ShowReferenceWindow: it shows the one open window of that name (unchanged) or makes a new one,
// modeless and without an owner window, and runs its activation.

#include <QWidget>
#include <string>

namespace vl {

struct Workspace;

// Shows the window named `name` ("help", "kontrole" or "predstavitev"); nullptr for another name.
QWidget* ShowReferenceWindow(Workspace& ws, const std::string& name);
// The open window of that name, or a new hidden one; nullptr for another name.
QWidget* FindOrCreateReferenceWindow(Workspace& ws, const std::string& name);

} // namespace vl
