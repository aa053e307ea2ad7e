#include "exchange/exchange_commands.h"

#include "core/workspace.h"
#include "exchange/compass.h"
#include "exchange/delimited.h"
#include "exchange/onstation.h"
#include "exchange/export_file.h"
#include "exchange/gpx.h"
#include "exchange/import_frame.h"
#include "exchange/survey_text_readers.h"
#include "exchange/xml_export.h"
#include "platform/prompter.h"
#include "services/messages.h"

namespace vl::exchange {

namespace {

SurveyObject* CurrentObject(Workspace& ws) {
    const int c = ws.store.currentobject;
    if (c < 1 || c > ws.store.objectcount()) return nullptr;
    return &ws.store.object(c);
}

// The rows a survey-format export writes: "Vse naložene objekte" means those with a usable shot.
std::vector<int> SurveyExportRows(const Workspace& ws, const ExportOptions& options) {
    std::vector<int> rows = ObjectsInScope(ws.store, options.scope);
    if (options.scope == ExportScope::AllObjects)
        std::erase_if(rows, [&ws](int i) { return !ws.store.object(i).drawable; });
    return rows;
}

// How many clashes a question names, and how many objects it names for one station.
constexpr std::size_t kClashesNamed = 5;

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The first kClashesNamed of `items` (each put into words by `say`) joined by `joiner`, and how many
// more there are.
template <class T, class Say>
std::string FirstFew(const std::vector<T>& items, const std::string& joiner, Say say,
                     const text::Letters& l) {
    std::string t;
    for (std::size_t i = 0; i < items.size() && i < kClashesNamed; ++i)
        t += (i ? joiner : "") + say(items[i]);
    if (items.size() > kClashesNamed)
        t += joiner + "in " + l.lettersh + "e drugih: " + std::to_string(items.size() - kClashesNamed);
    return t;
}

// Asked before a file that would read back as another survey is written: true to write it anyway.
bool WriteDespiteClashes(Workspace& ws, const std::string& what) {
    return !ws.prompter ||
           ws.prompter->MessageBox(what + "\r\n\r\nVseeno izvozim?", kYesNo | kIconExclamation) == kAnswerYes;
}

// The delimited file writes one object; the separator inside its station names is replaced.
bool ConfirmMergedStations(Workspace& ws, const SurveyObject& o, char separator) {
    const std::vector<MergedStations> merged = DelimitedMergedStations(o, separator);
    if (merged.empty()) return true;
    const text::Letters& l = ws.letters;
    const std::string list = FirstFew(
        merged, "\r\n",
        [&l](const MergedStations& m) {
            return FirstFew(m.names, ", ", Quoted, l) + " -> " + Quoted(m.readBack);
        },
        l);
    return WriteDespiteClashes(ws, "Lo" + l.letterch + "ilo bo v imenih to" + l.letterch + "k objekta " +
                                       Quoted(o.objectname) + " zamenjano, zato bi se po uvozu te razli" +
                                       l.letterch + "ne to" + l.letterch + "ke zlile v eno:\r\n" + list);
}

// An object as the questions name it: two objects may share a name, the code tells them apart, as in
// the main window.
std::string ObjectNamed(const Workspace& ws, int row) {
    const SurveyObject& o = ws.store.object(row);
    return Quoted(o.objectname) + " (" + o.objectid + ")";
}

std::string ValueKind(OnStationValue kind, const text::Letters& l) {
    switch (kind) {
    case OnStationValue::FolderName: return "ime datoteke";
    case OnStationValue::ObjectName: return "ime objekta";
    case OnStationValue::ObjectComment: return "opis objekta";
    case OnStationValue::Station: return "to" + l.letterch + "ka";
    case OnStationValue::Note: return "opomba";
    case OnStationValue::Azimuth: return "smer";
    case OnStationValue::Inclination: return "naklon";
    case OnStationValue::FixedStation: return "fiksna to" + l.letterch + "ka";
    case OnStationValue::Grid: return "mre" + l.letterzh + "a povr" + l.lettersh + "ja";
    case OnStationValue::Number: break;
    }
    return l.lettersh + "tevilo";
}

// The On Station file holds one station of each name for all the objects it writes, and its reader
// cuts some values: asked before such a file is written, naming both in one question.
bool ConfirmOnStationFile(Workspace& ws, const std::vector<int>& rows, const std::string& folderName,
                          double lengthfactor, const SurfaceGrid* grid) {
    const std::vector<NameClash> clashes = OnStationNameClashes(ws.store, rows);
    const std::vector<CutValue> cuts = OnStationCutValues(ws.store, rows, folderName, lengthfactor, grid);
    if (clashes.empty() && cuts.empty()) return true;
    const text::Letters& l = ws.letters;
    std::string what;
    if (!clashes.empty()) {
        auto entry = [&ws](const NameClash::Entry& e) { return ObjectNamed(ws, e.object) + " " + e.location; };
        const std::string list = FirstFew(
            clashes, "\r\n",
            [&](const NameClash& c) { return Quoted(c.station) + ": " + FirstFew(c.entries, ", ", entry, l); }, l);
        what += "To" + l.letterch + "ke z istim imenom so v izvo" + l.letterzh + "enih objektih na razli" +
                l.letterch + "nih mestih:\r\n" + list + "\r\n\r\nDatoteka pozna le eno to" + l.letterch +
                "ko z vsakim imenom, zato bi bili objekti po uvozu premaknjeni.";
    }
    if (!cuts.empty()) {
        const std::string list = FirstFew(
            cuts, "\r\n",
            [&](const CutValue& c) {
                return (c.object ? ObjectNamed(ws, c.object) + ", " : std::string()) + ValueKind(c.kind, l) +
                       ": " + Quoted(c.written) + " -> " + Quoted(c.readBack);
            },
            l);
        if (!what.empty()) what += "\r\n\r\n";
        what += "Nekaterih vrednosti uvoz te datoteke ne bi prebral celih:\r\n" + list +
                "\r\n\r\nDatoteke z njimi morda sploh ne bi bilo mogo" + l.letterch + "e odpreti.";
    }
    return WriteDespiteClashes(ws, what);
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
        return ReadGpx(bytes, useIt ? &convert : nullptr, ws.letters.letterch);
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
    const char separator = DelimitedWriteSeparator(target->filterIndex);
    if (!ConfirmMergedStations(ws, *o, separator)) return;
    WriteExportFile(ws, target->path, WriteDelimited(*o, separator));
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

void ObjImCompass(Workspace& ws) {
    RunMultiImport(ws, kCompassFilter, UnitQuestion::Compass,
                   [](std::string_view bytes, double factor, bool) { return ReadCompass(bytes, factor); });
}

void ObjImOnStat(Workspace& ws) {
    std::optional<SurfaceGrid> grid;
    RunMultiImport(
        ws, kOnStationFilter, UnitQuestion::OnStation,
        [&ws, &grid](std::string_view bytes, double factor, bool adapt) {
            OnStationFile file = ReadOnStation(bytes, factor, adapt, ws.settings.unitfactor);
            grid = std::move(file.grid);
            return std::move(file.result);
        },
        [&grid](Workspace& w) {
            // Only a real grid goes to the surface-grid window, and only after the whole file read well.
            if (!grid) return;
            // An open grid (perhaps edited) is replaced only after the grid window's own question.
            if (w.gridOpen && w.store.objectcount() != 0 &&
                AskMessage(w, "Mreža površja", "Zaprem mrežo?", kYesNo) == kAnswerNo)
                return;
            w.exchange.importedGrid = std::move(grid);
            if (w.exchange.loadSurfaceGrid) w.exchange.loadSurfaceGrid(*w.exchange.importedGrid);
        });
}

void ObjExCompass(Workspace& ws, const ExportOptions& options) {
    const std::vector<int> rows = SurveyExportRows(ws, options);
    const auto target = AskExportTarget(ws, kCompassFilter, [](const std::string& path, int) {
        return WithExtension(path, ".dat", {".DAT", ".dat"});
    });
    if (!target) return;
    WriteExportFile(ws, target->path,
                    WriteCompass(ws.store, rows, FileNameWithoutExtension(target->path),
                                 options.CompassLengthFactor(ws.settings.unitfactor)));
}

void ObjExOnStat(Workspace& ws, const ExportOptions& options) {
    const std::vector<int> rows = SurveyExportRows(ws, options);
    const auto target = AskExportTarget(ws, kOnStationFilter, [](const std::string& path, int) {
        return WithExtension(path, ".cdi", {".CDI", ".cdi"});
    });
    if (!target) return;
    std::optional<SurfaceGrid> grid;
    if (ws.exchange.currentSurfaceGrid) grid = ws.exchange.currentSurfaceGrid();
    if (grid && ws.prompter &&
        ws.prompter->MessageBox("Ali naj bo zapakirana tudi mre" + ws.letters.letterzh + "a povr" +
                                    ws.letters.lettersh + "ja?",
                                kYesNo) != kAnswerYes)
        grid.reset();
    // Asked once everything the file carries is known, the grid included.
    const std::string folderName = FileNameWithoutExtension(target->path);
    const double factor = options.OnStationLengthFactor(ws.settings.unitfactor);
    if (!ConfirmOnStationFile(ws, rows, folderName, factor, grid ? &*grid : nullptr)) return;
    WriteExportFile(ws, target->path, WriteOnStation(ws.store, rows, folderName, factor, grid ? &*grid : nullptr));
}

} // namespace vl::exchange
