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

// What a difference of an On Station file's read-back is about.
std::string DifferenceKind(ReadBackKind kind, const text::Letters& l) {
    const std::string ch = l.letterch, sh = l.lettersh, zh = l.letterzh;
    const std::string grid = "mre" + zh + "a povr" + sh + "ja";
    switch (kind) {
    case ReadBackKind::ObjectCount: return sh + "tevilo objektov";
    case ReadBackKind::ObjectName: return "ime objekta";
    case ReadBackKind::ObjectComment: return "opis objekta";
    case ReadBackKind::Declination: return "deklinacija";
    case ReadBackKind::ShotCount: return sh + "tevilo vizur";
    case ReadBackKind::From: return "za" + ch + "etna to" + ch + "ka";
    case ReadBackKind::To: return "kon" + ch + "na to" + ch + "ka";
    case ReadBackKind::Length: return "dol" + zh + "ina";
    case ReadBackKind::Azimuth: return "smer";
    case ReadBackKind::Inclination: return "naklon";
    case ReadBackKind::Note: return "opomba";
    case ReadBackKind::Up: return "gor";
    case ReadBackKind::Down: return "dol";
    case ReadBackKind::Left: return "levo";
    case ReadBackKind::Right: return "desno";
    case ReadBackKind::Up2: return "gor'";
    case ReadBackKind::Down2: return "dol'";
    case ReadBackKind::Left2: return "levo'";
    case ReadBackKind::Right2: return "desno'";
    case ReadBackKind::GridNodes: return grid + ", vozli" + sh + ch + "a";
    case ReadBackKind::GridSouth: return grid + ", ju" + zh + "ni rob";
    case ReadBackKind::GridWest: return grid + ", zahodni rob";
    case ReadBackKind::GridNorth: return grid + ", severni rob";
    case ReadBackKind::GridEast: return grid + ", vzhodni rob";
    case ReadBackKind::GridHeight: return grid + ", vi" + sh + "ina";
    case ReadBackKind::GridLost: return grid;
    case ReadBackKind::Unreadable:
    case ReadBackKind::Moved:
    case ReadBackKind::Lost: break;
    }
    return {};
}

// One difference in words: the object (and the shot), what it is about, and the value as the object
// holds it and as the file would give it back.
std::string DifferenceText(const Workspace& ws, const ReadBackDifference& d) {
    const text::Letters& l = ws.letters;
    std::string t = d.object ? ObjectNamed(ws, d.object) + ", " : std::string();
    if (d.shot) {
        const Shot& s = ws.store.object(d.object).shot(d.shot);
        t += "vizura " + std::to_string(d.shot) + " (" + s.shotfrom + " - " + s.shotto + "), ";
    }
    switch (d.kind) {
    case ReadBackKind::Unreadable: return "datoteke ne bi bilo mogo" + l.letterch + "e uvoziti: " + d.readBack;
    case ReadBackKind::Moved:
        return t + "premaknjene to" + l.letterch + "ke: " + std::to_string(d.count) + ", najdlje " +
               Quoted(d.station) + " za " + text::PlainRoundedNumber(d.distance, 3) + " " + ws.settings.unitname +
               ": " + d.written + " -> " + d.readBack;
    case ReadBackKind::Lost:
        return t + "izgubljene to" + l.letterch + "ke: " + std::to_string(d.count) + ", prva " + Quoted(d.station);
    case ReadBackKind::GridLost: return DifferenceKind(d.kind, l) + " se ne bi uvozila";
    case ReadBackKind::GridHeight:
        t += DifferenceKind(d.kind, l) + " v vrstici " + std::to_string(d.row) + ", stolpcu " +
             std::to_string(d.column);
        break;
    default: t += DifferenceKind(d.kind, l); break;
    }
    return t + ": " + Quoted(d.written) + " -> " + Quoted(d.readBack);
}

// An On Station file is read back through the import before it is written; when it would not come
// back as the objects it was written from, the export asks, naming what would differ.
bool ConfirmOnStationFile(Workspace& ws, const std::vector<ReadBackDifference>& differences) {
    if (differences.empty()) return true;
    const text::Letters& l = ws.letters;
    const std::string list = FirstFew(
        differences, "\r\n", [&ws](const ReadBackDifference& d) { return DifferenceText(ws, d); }, l);
    return WriteDespiteClashes(ws, "Po uvozu te datoteke bi bili objekti druga" + l.letterch + "ni:\r\n" + list);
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
    const SurfaceGrid* packed = grid ? &*grid : nullptr;
    const std::string bytes = WriteOnStation(ws.store, rows, folderName, factor, packed);
    std::vector<ReadBackDifference> differences;
    {
        BusyPointer busy(ws);
        differences = OnStationReadBack(ws, rows, bytes, factor, packed, target->path);
    }
    if (!ConfirmOnStationFile(ws, differences)) return;
    WriteExportFile(ws, target->path, bytes);
}

} // namespace vl::exchange
