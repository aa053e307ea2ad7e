/*
 * Brings the workspace to its starting state in one pass. The settings come last and may ask the
 * diacritics question, so a prompter and settings store must be attached before the call to take
 * part.
 */
#include "services/startup/startup.h"

#include "core/workspace.h"
#include "services/program_settings.h"
#include "views/output/pdf_template.h"

namespace vl {

void RunStartUp(Workspace& ws, const std::string& mydir, const std::string& commandLine) {
    ws.mydir = mydir;
    ws.commandlinefile = ResolveCommandLinePath(commandLine, mydir);
    ws.store.ResizeObjectArrays(kInitialShotCapacity, 0, "");
    ws.store.currentobject = 0;
    ws.SetReloadFlags();
    PdfTemplate t = BuildPdfTemplate();
    ws.pdf1 = std::move(t.pdf1);
    ws.pdf2 = std::move(t.pdf2);
    // Letters, shot capacity, unit, decimals, axis names and statistics rows.
    LoadProgramSettings(ws);
}

} // namespace vl
