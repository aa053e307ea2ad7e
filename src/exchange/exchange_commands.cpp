#include "exchange/exchange_commands.h"

#include "core/workspace.h"
#include "exchange/delimited.h"
#include "exchange/export_file.h"
#include "exchange/gpx.h"
#include "exchange/import_frame.h"
#include "exchange/survey_text_readers.h"
#include "exchange/xml_export.h"
#include "platform/prompter.h"

namespace vl::exchange {

namespace {

SurveyObject* CurrentObject(Workspace& ws) {
    const int c = ws.store.currentobject;
    if (c < 1 || c > ws.store.objectcount()) return nullptr;
    return &ws.store.object(c);
}

} // namespace

void ObjImAny(Workspace& ws) { RunSingleImport(ws, kDelimitedOpenFilter, ReadDelimited); }

void ObjImPocketTopo(Workspace& ws) {
    RunSingleImport(ws, kPocketTopoFilter, [](std::string_view bytes, int) { return ReadPocketTopo(bytes); });
}

void ObjImJama(Workspace& ws) {
    RunSingleImport(ws, kJamaFilter, [](std::string_view bytes, int) { return ReadJama(bytes); });
}

void ObjImGpx(Workspace& ws) {
    RunSingleImport(ws, kGpxFilter, [&ws](std::string_view bytes, int) {
        // The conversion is offered only when the coordinate calculator provides it.
        const GaussKrugerConversion& convert = ws.exchange.toGaussKruger;
        const bool useIt = convert && ws.prompter &&
                           ws.prompter->MessageBox("Pretvorim WGS84 koordinate v metre?", kYesNo) == kAnswerYes;
        return ReadGpx(bytes, useIt ? &convert : nullptr);
    });
}

void ObjExCsv(Workspace& ws) {
    const SurveyObject* o = CurrentObject(ws);
    if (!o) return;
    const auto target = AskExportTarget(ws, kDelimitedSaveFilter, [](const std::string& path, int entry) {
        const std::string ext = DelimitedExtension(entry);
        return WithExtension(path, ext, {ext});
    });
    if (!target) return;
    WriteExportFile(ws, target->path, WriteDelimited(*o, DelimitedWriteSeparator(target->filterIndex)));
}

void ObjExXml(Workspace& ws) {
    const SurveyObject* o = CurrentObject(ws);
    if (!o) return;
    const auto target = AskExportTarget(ws, kXmlSaveFilter, [](const std::string& path, int) {
        return WithExtension(path, ".xml", {".xml"});
    });
    if (!target) return;
    WriteExportFile(ws, target->path, WriteXml(*o));
}

} // namespace vl::exchange
