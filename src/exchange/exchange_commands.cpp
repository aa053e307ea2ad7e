#include "exchange/exchange_commands.h"

#include <algorithm>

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

// An object as the questions name it: two objects may share a name, the code tells them apart, as in
// the main window.
std::string ObjectNamed(const Workspace& ws, int row) {
    const SurveyObject& o = ws.store.object(row);
    return Quoted(o.objectname) + " (" + o.objectid + ")";
}

// What a difference of an export's read-back is about: a value of the object or of a shot,
// or what else it names.
std::string DifferenceKind(const ReadBackDifference& d, const text::Letters& l) {
    const std::string ch = l.letterch, sh = l.lettersh, zh = l.letterzh;
    const std::string grid = "mre" + zh + "a povr" + sh + "ja";
    using files::ObjectValue;
    using files::ShotValue;
    switch (d.kind) {
    case ReadBackKind::ObjectCount: return sh + "tevilo objektov";
    case ReadBackKind::ShotCount: return sh + "tevilo vizur";
    case ReadBackKind::LeftOut: return "izpu" + sh + ch + "ene vizure";
    case ReadBackKind::Moved: return "premaknjene to" + ch + "ke";
    case ReadBackKind::Lost: return "izgubljene to" + ch + "ke";
    case ReadBackKind::FixedStation: return "fiksna to" + ch + "ka";
    case ReadBackKind::Object:
        switch (d.objectValue) {
        case ObjectValue::Name: return "ime objekta";
        case ObjectValue::Comment: return "opis objekta";
        case ObjectValue::Declination: return "deklinacija";
        case ObjectValue::Measures: return "premiki nesklenjenosti";
        case ObjectValue::RoomList: return "pritikline";
        case ObjectValue::Colour: return "barva objekta";
        default: return "vrednost objekta";
        }
    case ReadBackKind::Shot:
        switch (d.shotValue) {
        case ShotValue::From: return "za" + ch + "etna to" + ch + "ka";
        case ShotValue::To: return "kon" + ch + "na to" + ch + "ka";
        case ShotValue::Length: return "dol" + zh + "ina";
        case ShotValue::Azimuth: return "smer";
        case ShotValue::Inclination: return "naklon";
        case ShotValue::Up: return "gor";
        case ShotValue::Down: return "dol";
        case ShotValue::Left: return "levo";
        case ShotValue::Right: return "desno";
        case ShotValue::Up2: return "gor'";
        case ShotValue::Down2: return "dol'";
        case ShotValue::Left2: return "levo'";
        case ShotValue::Right2: return "desno'";
        case ShotValue::Note: return "opomba";
        case ShotValue::Switches: return "stikala";
        default: return files::ShotValueTitle(d.shotValue); // the project file's own title
        }
    case ReadBackKind::GridNodes: return grid + ", vozli" + sh + ch + "a";
    case ReadBackKind::GridSouth: return grid + ", ju" + zh + "ni rob";
    case ReadBackKind::GridWest: return grid + ", zahodni rob";
    case ReadBackKind::GridNorth: return grid + ", severni rob";
    case ReadBackKind::GridEast: return grid + ", vzhodni rob";
    case ReadBackKind::GridHeight: return grid + ", vi" + sh + "ina";
    case ReadBackKind::GridLost: return grid;
    case ReadBackKind::Unreadable: return "datoteke ne bi bilo mogo" + ch + "e uvoziti";
    }
    return {};
}

// The kinds the question counts: a value each, the four passage dimensions at one end of a shot
// together.
enum class DimensionsAt { None, From, To };

DimensionsAt Dimensions(const ReadBackDifference& d) {
    if (d.kind != ReadBackKind::Shot) return DimensionsAt::None;
    using files::ShotValue;
    switch (d.shotValue) {
    case ShotValue::Up:
    case ShotValue::Down:
    case ShotValue::Left:
    case ShotValue::Right: return DimensionsAt::From;
    case ShotValue::Up2:
    case ShotValue::Down2:
    case ShotValue::Left2:
    case ShotValue::Right2: return DimensionsAt::To;
    default: return DimensionsAt::None;
    }
}

struct DifferenceGroup {
    std::string what;   // the kind in words
    std::string reason; // why the format gives it back otherwise, where it says so
    std::size_t count = 0;
};

// The kind of a difference as the question counts it, with the reason the format gives for it.
DifferenceGroup GroupOf(const ReadBackDifference& d, const text::Letters& l) {
    const std::string ch = l.letterch, sh = l.lettersh, zh = l.letterzh;
    const std::string noPlace = "format zanje nima prostora";
    switch (Dimensions(d)) {
    case DimensionsAt::From: return {"mere rova pri za" + ch + "etni to" + ch + "ki", {}};
    case DimensionsAt::To:
        return {"mere rova pri kon" + ch + "ni to" + ch + "ki",
                "format hrani mere rova le pri za" + ch + "etni to" + ch + "ki vizure"};
    case DimensionsAt::None: break;
    }
    DifferenceGroup g{DifferenceKind(d, l), {}};
    if (d.kind == ReadBackKind::LeftOut) g.reason = "format nosi le vizure, ki jih izra" + ch + "un upo" + sh + "teva";
    if (d.kind == ReadBackKind::Shot && d.shotValue == files::ShotValue::Switches) g.reason = noPlace;
    // A fixed station that comes back as a link: the import ties its objects where they share a name.
    if (d.kind == ReadBackKind::FixedStation && d.readBack.find(" @/") != std::string::npos)
        g.reason = "uvoz ve" + zh + "e objekte prek skupnih imen to" + ch + "k";
    using files::ObjectValue;
    if (d.kind == ReadBackKind::Object && (d.objectValue == ObjectValue::Measures ||
                                           d.objectValue == ObjectValue::RoomList || d.objectValue == ObjectValue::Colour))
        g.reason = noPlace;
    return g;
}

// Each kind of difference with how many there are (the stations moved or lost counted one by one), in
// the order of the list.
std::vector<DifferenceGroup> Groups(const std::vector<ReadBackDifference>& differences, const text::Letters& l) {
    std::vector<DifferenceGroup> groups;
    for (const ReadBackDifference& d : differences) {
        DifferenceGroup g = GroupOf(d, l);
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&g](const DifferenceGroup& h) { return h.what == g.what; });
        if (it == groups.end())
            it = groups.insert(groups.end(), std::move(g));
        else if (it->reason.empty())
            it->reason = std::move(g.reason);
        const bool stations = d.kind == ReadBackKind::Moved || d.kind == ReadBackKind::Lost;
        it->count += stations ? static_cast<std::size_t>(d.count) : 1;
    }
    return groups;
}

// A value as the question shows it: a line break as a mark of its own, so that a value stays on its
// line of the list (in plain letters, where the mark may not show, as "\n").
std::string Shown(const std::string& value, const text::Letters& l) {
    const std::string mark = l.plain() ? "\\n" : "\xE2\x86\xB5"; // U+21B5
    std::string t;
    t.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' || value[i] == '\n') {
            if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
            t += mark;
        } else {
            t += value[i];
        }
    }
    return t;
}

// One difference in words: the object (and the shot), what it is about, and the value as the object
// holds it and as the file would give it back.
std::string DifferenceText(const Workspace& ws, const ReadBackDifference& d) {
    const text::Letters& l = ws.letters;
    std::string t = d.object ? ObjectNamed(ws, d.object) + ", " : std::string();
    if (d.shot) {
        const Shot& s = ws.store.object(d.object).shot(d.shot);
        t += "vizura " + std::to_string(d.shot) + " (" + Shown(s.shotfrom, l) + " - " + Shown(s.shotto, l) + "), ";
    }
    switch (d.kind) {
    case ReadBackKind::Unreadable: return DifferenceKind(d, l) + ": " + d.readBack;
    case ReadBackKind::Moved:
        return t + DifferenceKind(d, l) + ": " + std::to_string(d.count) + ", najdlje " + Quoted(d.station) + " za " +
               text::PlainRoundedNumber(d.distance, 3) + " " + ws.settings.unitname + ": " + d.written + " -> " +
               d.readBack;
    case ReadBackKind::Lost:
        return t + DifferenceKind(d, l) + ": " + std::to_string(d.count) + ", prva " + Quoted(d.station);
    case ReadBackKind::LeftOut: return t + "izpu" + l.lettersh + l.letterch + "ena";
    case ReadBackKind::GridLost: return DifferenceKind(d, l) + " se ne bi uvozila";
    case ReadBackKind::GridHeight:
        t += DifferenceKind(d, l) + " v vrstici " + std::to_string(d.row) + ", stolpcu " + std::to_string(d.column);
        break;
    default: t += DifferenceKind(d, l); break;
    }
    return t + ": " + Quoted(Shown(d.written, l)) + " -> " + Quoted(Shown(d.readBack, l));
}

// A survey file is read back through its import before it is written; when it would not come back as
// the objects it was written from, the export asks: how many differences of each kind (with the reason
// where the format gives one), then the first few in words.
bool ConfirmReadBack(Workspace& ws, const std::vector<ReadBackDifference>& differences) {
    if (differences.empty()) return true;
    const text::Letters& l = ws.letters;
    std::string text = "Po uvozu te datoteke bi bili objekti druga" + l.letterch + "ni:\r\n";
    // A file the import would refuse is that alone.
    if (differences.front().kind != ReadBackKind::Unreadable) {
        for (const DifferenceGroup& g : Groups(differences, l))
            text += g.what + ": " + std::to_string(g.count) + (g.reason.empty() ? "" : " (" + g.reason + ")") + "\r\n";
        text += "\r\n";
    }
    text += FirstFew(
        differences, "\r\n", [&ws](const ReadBackDifference& d) { return DifferenceText(ws, d); }, l);
    return WriteDespiteClashes(ws, text);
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
    const std::string bytes = WriteDelimited(*o, DelimitedWriteSeparator(target->filterIndex));
    // Read back by the import entry that reads it as written.
    std::vector<ReadBackDifference> differences;
    {
        BusyPointer busy(ws);
        differences = ImportReadBack(ws, {ws.store.currentobject},
                                     ReadDelimited(bytes, DelimitedReadEntry(target->filterIndex)), kDelimitedFormat,
                                     target->path);
    }
    if (!ConfirmReadBack(ws, differences)) return;
    WriteExportFile(ws, target->path, bytes);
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
    if (!ConfirmReadBack(ws, differences)) return;
    WriteExportFile(ws, target->path, bytes);
}

} // namespace vl::exchange
