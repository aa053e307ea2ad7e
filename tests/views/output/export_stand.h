#pragma once
// The workspace of the export tests (core and window tests alike).

#include "core/files/project_commands.h"
#include "core/workspace.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "views/output/pdf_template.h"

namespace vl::testing {

// A workspace as the exports meet it: scripted prompter, file dialogs and settings, the PDF
// template of the main window and, unless asked otherwise, the sample survey.
struct ExportStand {
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore settings;
    explicit ExportStand(bool sample = true) {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        const PdfTemplate t = BuildPdfTemplate();
        ws.pdf1 = t.pdf1;
        ws.pdf2 = t.pdf2;
        if (sample) ObjOpen(ws, VOTLINARJI_SOURCE_DIR "/examples/sample.kvx");
    }
};

} // namespace vl::testing
