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
void ObjImCompass(Workspace& ws);     // Compass .dat, one object per survey
void ObjImOnStat(Workspace& ws);      // On Station .cdi, one object per survey, and its surface grid

// Exports of the current object in one call.
void ObjExCsv(Workspace& ws);
void ObjExXml(Workspace& ws);

// The writing run of the Compass and On Station exports, with the options chosen in the dialog.
// "Vse naložene objekte" writes the objects that have a usable shot.
void ObjExCompass(Workspace& ws, const ExportOptions& options);
void ObjExOnStat(Workspace& ws, const ExportOptions& options);

} // namespace exchange
} // namespace vl
