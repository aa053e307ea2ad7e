#pragma once
// The import and export commands of the main window's submenus "Uvozi objekt" and "Izvozi objekt".
// Every question and dialog goes through ws.prompter and ws.fileDialogs.

#include "exchange/export_options.h"

namespace vl {

struct Workspace;

namespace exchange {

// Imports (each makes new objects; a failed import changes nothing that was loaded).
void ObjImAny(Workspace& ws);         // delimited text
void ObjImPocketTopo(Workspace& ws);  // PocketTopo text export
void ObjImGpx(Workspace& ws);         // GPX tracks
void ObjImJama(Workspace& ws);        // Jama

// Exports of the current object in one call.
void ObjExCsv(Workspace& ws);
void ObjExXml(Workspace& ws);

} // namespace exchange
} // namespace vl
