#include "exchange/onstation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/compute/placement.h"
#include "core/model/survey.h"
#include "core/text/codepage.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "exchange/compass.h"
#include "exchange/import_text.h"

namespace vl::exchange {

namespace {

std::string Station(const std::string& name) { return ReplaceAll(name, " ", "_"); }

std::string Plain(const std::string& stored, double factor = 1) {
    return text::PlainNumber(text::NumericValue(stored) * factor);
}

// An angle as stored; an empty one is written as 0 so that the fields after it keep their places.
std::string Angle(const std::string& stored) {
    const std::string_view t = text::TrimBlanks(stored);
    return t.empty() ? std::string("0") : ReplaceAll(std::string(t), " ", "");
}

std::string Dimension(const std::string& stored, double factor) {
    return text::TrimBlanks(stored).empty() ? std::string("NAN") : Plain(stored, factor);
}

void EditorSettings(const std::function<void(const std::string&)>& line) {
    line("ProprietaryStart=On Station Editor Settings");
    line("Begin=ColorSchemes");
    const char* names[] = {"Color Scheme 1", "Color Scheme 2", "Color Scheme 3", "Color Scheme 4",
                           "Color Scheme 5", "Color Scheme 6", "Color Scheme 7", "Color Scheme 8",
                           "Depth Coloring", "Age Coloring",   "Blunder"};
    for (int i = 0; i < 11; ++i) {
        const bool first = i == 0, blunder = i == 10;
        line(std::string("Name=") + names[i]);
        line("SurfaceColor=128 128 128");
        line("SurfaceSurveys=1");
        line("ShowClosureErrors=1");
        line(blunder ? "ShowClosedLoops=1" : "ShowClosedLoops=0");
        line("ShowFixedPoints=1");
        line("ShowStationNames=1");
        line("Perspective=0");
        line("ViewType=0");
        line(first ? "PassageType=5" : "PassageType=0");
        line("OpaquePassages=0");
        line("DepthFog=0");
        line("Lights=1");
        line(first ? "NoLightRotate=0" : "NoLightRotate=1");
        line(first ? "NoSolidRotate=0" : "NoSolidRotate=1");
    }
    line("End=ColorSchemes");
    line("NumBookmarks=0");
    for (const char* l : {"Begin=DepthColors", "NumberOfDepthColors=5", "StartingDepth=0.00", "DepthIncrements=22.00",
                          "Color=255 255 255", "Color=255 0 0", "Color=0 255 0", "Color=0 0 255", "Color=192 192 192",
                          "End=DepthColors", "Begin=AgeColors", "NumberOfAgeColors=10"})
        line(l);
    const char* colors[] = {"255 255 255", "255 0 0", "0 255 0",   "0 0 255",     "192 192 192",
                            "128 0 0",     "0 128 0", "0 0 128",   "128 128 128", "255 255 0"};
    for (int i = 0; i < 10; ++i) {
        line("Date=" + std::to_string(1984 + 2 * i) + "/1/1");
        line(std::string("Color=") + colors[i]);
    }
    line("End=AgeColors");
    line("ProprietaryEnd=On Station Editor Settings");
}

} // namespace

bool WritesFixedStation(const SurveyObject& o) {
    // A fixed station given as a link has no coordinates of its own; one without any coordinate
    // (the computation's choice of a first station) holds no position either and would pin the
    // object at 0 0 0 when read back.
    auto link = [](const std::string& v) { return !v.empty() && v[0] == '@'; };
    auto none = [](const std::string& v) { return text::TrimBlanks(v).empty(); };
    return !o.fixt.empty() && !link(o.fixx) && !link(o.fixy) && !link(o.fixz) &&
           !(none(o.fixx) && none(o.fixy) && none(o.fixz));
}

std::vector<NameClash> OnStationNameClashes(const SurveyStore& store, const std::vector<int>& objects) {
    const PlacementOffsets offsets = ComputePlacementOffsets(store);
    struct Held {
        NameClash clash;
        std::vector<std::array<double, 3>> places; // east, north, height of each entry
    };
    std::vector<Held> held;                          // every name, in order of first entry
    std::unordered_map<std::string, std::size_t> at; // name as read back -> its place in held
    for (int i : objects) {
        const SurveyObject& o = store.object(i);
        std::unordered_set<std::string> own; // the names this object has placed: one place each
        auto hold = [&](const std::string& name, double east, double north, double height) {
            // The name as the shot lines write it and the reader takes it back.
            std::string station = StationNameAsFiled(Station(name));
            if (station.empty() || !own.insert(station).second) return;
            const auto [it, fresh] = at.try_emplace(station, held.size());
            if (fresh) held.push_back({{std::move(station), {}}, {}});
            Held& h = held[it->second];
            h.places.push_back({east, north, height});
            h.clash.entries.push_back({i, text::PlainRoundedNumber(east, 3) + " " +
                                              text::PlainRoundedNumber(north, 3) + " " +
                                              text::PlainRoundedNumber(height, 3)});
        };
        // The fixed station first: its entry is where the file puts it.
        if (WritesFixedStation(o))
            hold(o.fixt, text::NumericValue(o.fixx), text::NumericValue(o.fixz), text::NumericValue(o.fixy));
        const auto row = static_cast<std::size_t>(i);
        const double ox = row < offsets.x.size() ? offsets.x[row] : 0;
        const double oy = row < offsets.y.size() ? offsets.y[row] : 0;
        const double oz = row < offsets.z.size() ? offsets.z[row] : 0;
        for (int k = 1; k <= o.shotcount(); ++k) {
            // Only a computed shot has places; a shot the computation has not seen yet is written, but
            // where its stations lie is not known.
            const auto status = static_cast<std::size_t>(k - 1);
            if (!ShotWritten(o, k) || status >= o.shotstatus.size()) continue;
            const Shot& s = o.shot(k);
            hold(s.shotfrom, s.endx1 + ox, s.endz1 + oz, s.endy1 + oy);
            hold(s.shotto, s.endx2 + ox, s.endz2 + oz, s.endy2 + oy);
        }
    }
    std::vector<NameClash> clashes;
    for (Held& h : held) {
        if (h.places.size() < 2) continue;
        bool apart = false;
        for (std::size_t axis = 0; axis < 3 && !apart; ++axis) {
            double low = h.places[0][axis], high = low;
            for (const auto& p : h.places) {
                low = std::min(low, p[axis]);
                high = std::max(high, p[axis]);
            }
            apart = high - low > kSamePlace;
        }
        if (apart) clashes.push_back(std::move(h.clash));
    }
    return clashes;
}

namespace {

// How the reader takes the value of a line (the text between its first and second "=") apart.
enum class Form {
    Text,    // one value, its outer blanks dropped
    Fields,  // values at runs of blanks
    Comment, // a station and a note, at the first ",:"
    Nodes,   // values at single blanks
};

struct Value {
    std::string text;
    OnStationValue kind;
};

// The text of a line that carries values, joined as `form` separates them.
std::string JoinLine(std::string_view key, Form form, const std::vector<Value>& values) {
    std::string t(key);
    t += '=';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) t += form == Form::Comment ? ",:" : " ";
        t += values[i].text;
    }
    return t;
}

// A line of the file as its bytes: Windows-1250, ended by CR LF.
void AppendFileLine(std::string& out, std::string_view line) {
    out += text::Utf8ToCp1250(line);
    out += "\r\n";
}

// A line as the reader takes it: the key before the first "=" (trimmed, in lower case) and the value
// up to the second "=".
struct ParsedLine {
    std::string key, value;
    bool hasEquals = false;
};

ParsedLine ParseLine(std::string_view line) {
    ParsedLine l;
    const std::size_t eq = line.find('=');
    l.hasEquals = eq != std::string_view::npos;
    if (!l.hasEquals) return l;
    l.key = LowerAscii(text::TrimBlanks(line.substr(0, eq)));
    const std::size_t eq2 = line.find('=', eq + 1);
    l.value = std::string(line.substr(eq + 1, eq2 == std::string_view::npos ? std::string_view::npos : eq2 - eq - 1));
    return l;
}

// A name, a description, a fixed station's name or a grid corner: the value without its outer blanks.
std::string TextValue(std::string_view value) { return std::string(text::TrimBlanks(value)); }

// The nodes of a heights line and the pieces of a station's location: split at single blanks.
std::vector<std::string> NodeValues(std::string_view value) { return text::SplitText(value, " "); }

// A comment line: the station before the first ",:" (trimmed) and the note after it, none without ",:".
struct CommentParts {
    std::string station;
    std::optional<std::string> note;
};

CommentParts CommentValue(std::string_view value) {
    const std::size_t sep = value.find(",:");
    CommentParts c{TextValue(value.substr(0, sep)), std::nullopt};
    if (sep != std::string_view::npos) c.note = std::string(value.substr(sep + 2));
    return c;
}

// The values the reader takes from a line's value, as `form` separates them.
std::vector<std::string> TakeValues(Form form, std::string_view value) {
    switch (form) {
    case Form::Text: return {TextValue(value)};
    case Form::Fields: return BlankFields(value);
    case Form::Nodes: return NodeValues(value);
    case Form::Comment: {
        CommentParts c = CommentValue(value);
        if (!c.note) return {std::move(c.station)};
        return {std::move(c.station), std::move(*c.note)};
    }
    }
    return {};
}

// The lines of the file in order, handed to `sink`: `Constant(line)` for a line the writer makes
// itself, `Values(key, form, object, values)` for a line that carries values of the objects, the
// file's name or the grid.
template <class Sink>
void Emit(const SurveyStore& store, const std::vector<int>& objects, const std::string& folderName, double factor,
          const SurfaceGrid* grid, Sink& sink) {
    using V = OnStationValue;
    auto line = [&sink](std::string_view l) { sink.Constant(l); };
    auto values = [&sink](std::string_view key, Form form, int object, const std::vector<Value>& v) {
        sink.Values(key, form, object, v);
    };
    line("FileVersion=2.0");
    line("Program=On Station 3.0a");
    line("Begin=Folder");
    values("FolderName", Form::Text, 0, {{folderName, V::FolderName}});
    for (int i : objects) {
        const SurveyObject& o = store.object(i);
        line("Begin=Survey");
        values("SurveyName", Form::Text, i, {{o.objectname, V::ObjectName}});
        line("SurveyDate=2000/1/1");
        values("SurveyDescription", Form::Text, i,
               {{ReplaceAll(ReplaceAll(o.objectcomment, ";", ":"), "\r\n", "\\\\"), V::ObjectComment}});
        values("Declination", Form::Text, i, {{text::PlainNumber(o.declination), V::Number}});
        for (const char* l :
             {"DataOrder=TAIUDLR", "LengthUnits=M", "AzimuthUnits=D", "InclinationUnits=D", "DepthUnits=M",
              "FrontCompass=", "BackCompass=", "FrontCompassCorrection=0.00", "BackCompassCorrection=0.00",
              "FrontCompassStandardError=2.00", "BackCompassStandardError=2.00", "FrontClino=", "BackClino=",
              "FrontClinoCorrection=0.00", "BackClinoCorrection=0.00", "FrontClinoStandardError=2.00",
              "BackClinoStandardError=2.00", "Tape=", "TapeCorrection=0.00", "TapeStandardError=0.05",
              "DepthGauge=", "DepthCorrection=0.00", "DepthStandardError=0.50"})
            line(l);
        for (int p = 1; p <= 6; ++p) {
            line("Person" + std::to_string(p) + "=");
            line("Duty" + std::to_string(p) + "=");
        }
        line("Begin=Shots");
        for (int k = 1; k <= o.shotcount(); ++k) {
            if (!ShotWritten(o, k)) continue;
            const Shot& s = o.shot(k);
            values("Shot", Form::Fields, i,
                   {{Station(s.shotfrom), V::Station},
                    {Station(s.shotto), V::Station},
                    {Plain(s.shotlength, factor), V::Number},
                    {Angle(s.shotazimuth), V::Azimuth},
                    {Angle(s.shotinclination), V::Inclination},
                    {"NAN", V::Number},
                    {"NAN", V::Number},
                    {"()", V::Number}});
        }
        line("End=Shots");
        line("Begin=Comments");
        for (int k = 1; k <= o.shotcount(); ++k) {
            if (!ShotWritten(o, k)) continue;
            const Shot& s = o.shot(k);
            values("Comment", Form::Comment, i,
                   {{Station(s.shotfrom), V::Station},
                    {ReplaceAll(ReplaceAll(s.shotnote, "\r\n", " "), "\n", " "), V::Note}});
        }
        line("End=Comments");
        line("Begin=Walls");
        for (int k = 1; k <= o.shotcount(); ++k) {
            if (!ShotWritten(o, k)) continue;
            const Shot& s = o.shot(k);
            values("Wall", Form::Fields, i,
                   {{Station(s.shotfrom), V::Station},
                    {Angle(s.shotazimuth), V::Azimuth},
                    {Angle(s.shotinclination), V::Inclination},
                    {Dimension(s.up1, factor), V::Number},
                    {Dimension(s.down1, factor), V::Number},
                    {Dimension(s.left1, factor), V::Number},
                    {Dimension(s.right1, factor), V::Number}});
        }
        line("End=Walls");
        line("ProprietaryStart=On Station Color Schemes");
        for (int c = 1; c <= 11; ++c) line("Scheme" + std::to_string(c) + "=255 255 255");
        line("ProprietaryEnd=On Station Color Schemes");
        line("ProprietaryStart=On Station GridEditorSizes");
        line("Widths=600 600 450 450 450 450 450 450 450 150 150 150 5250");
        line("ProprietaryEnd=On Station GridEditorSizes");
        line("End=Survey");
    }
    line("End=Folder");
    line("Begin=Constrained Stations");
    for (int i : objects) {
        const SurveyObject& o = store.object(i);
        if (!WritesFixedStation(o)) continue;
        // Named as the shot lines name the station, so that a reader matching names as they are written
        // (On Station's own) finds it.
        values("StationName", Form::Text, i, {{Station(o.fixt), V::FixedStation}});
        line("ConstraintComment=");
        values("StationLocation", Form::Nodes, i,
               {{Plain(o.fixx), V::Number}, {Plain(o.fixz), V::Number}, {Plain(o.fixy), V::Number}});
    }
    line("End=Constrained Stations");
    line("Begin=SurfaceData");
    // A grid needs two node columns for its square size; anything less is written as the placeholder.
    if (grid && grid->cols >= 2 && grid->rows >= 1) {
        values("SurfaceSouthCorner", Form::Text, 0, {{grid->south, V::Grid}});
        values("SurfaceWestCorner", Form::Text, 0, {{grid->west, V::Grid}});
        line("SurfaceGridSquareSize=" +
             text::PlainNumber((text::NumericValue(grid->east) - text::NumericValue(grid->west)) / (grid->cols - 1)));
        line("SurfaceGridEntriesNS=" + std::to_string(grid->rows));
        line("SurfaceGridEntriesEW=" + std::to_string(grid->cols));
        line("Declination=0.00");
        line("Begin=SurfaceHeights");
        for (int r = 0; r < grid->rows; ++r) {
            std::vector<Value> row;
            row.reserve(static_cast<std::size_t>(grid->cols));
            for (int c = 0; c < grid->cols; ++c) {
                const std::string_view cell = text::TrimBlanks(grid->at(r, c));
                row.push_back({cell.empty() ? std::string("NAN") : std::string(cell), V::Grid});
            }
            values("SurfaceHeights", Form::Nodes, 0, row);
        }
    } else {
        for (const char* l : {"SurfaceSouthCorner=-500.00", "SurfaceWestCorner=-500.00", "SurfaceGridSquareSize=100.00",
                              "SurfaceGridEntriesNS=11", "SurfaceGridEntriesEW=11", "Declination=0.00",
                              "Begin=SurfaceHeights"})
            line(l);
        for (int r = 0; r < 11; ++r) line("SurfaceHeights=NAN NAN NAN NAN NAN NAN NAN NAN NAN NAN NAN");
    }
    line("End=SurfaceHeights");
    line("End=SurfaceData");
    EditorSettings(line);
}

// The file's bytes.
struct FileSink {
    std::string out;
    void Constant(std::string_view l) { AppendFileLine(out, l); }
    void Values(std::string_view key, Form form, int, const std::vector<Value>& values) {
        AppendFileLine(out, JoinLine(key, form, values));
    }
};

// Each line that carries values, read back alone by the reader's own line reading (line ends, the end
// character, the file's text encoding) and splitting; the first value of the line that does not come back.
struct CutSink {
    bool utf8 = false; // how the reader decodes the whole file
    std::vector<CutValue> cuts;
    std::unordered_set<std::string> named; // object, kind and value of each cut, named once
    void Constant(std::string_view) {}
    void Values(std::string_view key, Form form, int object, const std::vector<Value>& values) {
        std::string bytes;
        AppendFileLine(bytes, JoinLine(key, form, values));
        ImportLines file = ReadImportLines(bytes);
        file.utf8 = utf8;
        const std::vector<std::string> back =
            file.lines.empty() ? std::vector<std::string>{}
                               : TakeValues(form, ParseLine(file.Decode(file.lines.front())).value);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i < back.size() && back[i] == values[i].text) continue;
            const Value& v = values[i];
            if (named.insert(std::to_string(object) + '\x1F' + std::to_string(static_cast<int>(v.kind)) + '\x1F' +
                             v.text)
                    .second)
                cuts.push_back({object, v.kind, v.text, i < back.size() ? back[i] : std::string()});
            break;
        }
    }
};

} // namespace

std::vector<CutValue> OnStationCutValues(const SurveyStore& store, const std::vector<int>& objects,
                                         const std::string& folderName, double lengthfactor,
                                         const SurfaceGrid* grid) {
    CutSink sink;
    // The reader decides the text encoding once for the whole file.
    sink.utf8 = ReadImportLines(WriteOnStation(store, objects, folderName, lengthfactor, grid)).utf8;
    Emit(store, objects, folderName, lengthfactor, grid, sink);
    return std::move(sink.cuts);
}

std::string WriteOnStation(const SurveyStore& store, const std::vector<int>& objects, const std::string& folderName,
                           double factor, const SurfaceGrid* grid) {
    FileSink sink;
    Emit(store, objects, folderName, factor, grid, sink);
    return std::move(sink.out);
}

OnStationFile ReadOnStation(std::string_view bytes, double lengthfactor, bool adapt, double unitfactor) {
    OnStationFile out;
    ImportResult& result = out.result;
    const ImportLines file = ReadImportLines(bytes);
    const std::size_t count = file.lines.size();
    std::size_t n = 0;
    auto fail = [&out]() {
        out.result = {{}, ImportFailure::NotStandard, {}};
        out.grid.reset();
        return out;
    };
    struct Line : ParsedLine {
        std::string text, lower;
    };
    auto next = [&](Line& l) {
        if (n >= count) return false;
        l.text = file.Decode(file.lines[n++]);
        l.lower = LowerAscii(l.text);
        static_cast<ParsedLine&>(l) = ParseLine(l.text);
        return true;
    };
    auto has = [](const Line& l, std::string_view word) { return l.lower.find(word) != std::string::npos; };
    auto key = [](const Line& l, std::string_view word) {
        return l.hasEquals && l.key.find(word) != std::string::npos;
    };
    const double unit = unitfactor > 0 ? unitfactor : 1.0;
    const double feetFactor = adapt ? 0.3048 / unit : 1.0;
    bool haveSurveyFactor = false;
    double surveyfactor = 1;
    Line l;

    // A: up to the first survey or the end of the folder.
    bool startSurvey = false;
    std::string pending;
    // The station names of each survey read (by StationNameAsFiled), for the fixed stations.
    std::vector<std::unordered_set<std::string>> stationsOf;
    bool surface = false;
    for (;;) { // one pass per folder
    bool folderEnded = false;
    while (!folderEnded) {
        if (!startSurvey) {
            bool found = false;
            while (next(l)) {
                if (has(l, "begin=survey")) {
                    found = true;
                    break;
                }
                if (has(l, "end=folder")) {
                    folderEnded = true;
                    break;
                }
            }
            if (folderEnded) break;
            if (!found) return fail();
        }
        startSurvey = false;
        // B: the survey's header.
        ImportedSurvey& s = result.surveys.emplace_back();
        bool shotsBegin = false;
        while (next(l)) {
            if (key(l, "surveyname")) s.name = TextValue(l.value);
            else if (key(l, "surveydescription")) s.comment = TextValue(l.value);
            else if (key(l, "lengthunits")) {
                surveyfactor = l.value == "M" ? lengthfactor : feetFactor;
                haveSurveyFactor = true;
            } else if (key(l, "declination")) {
                s.declination = TextValue(l.value);
            }
            if (has(l, "begin=shots")) {
                shotsBegin = true;
                break;
            }
        }
        if (!shotsBegin) return fail();
        // C: shots.
        bool shotsEnd = false;
        while (next(l)) {
            if (has(l, "end=shots")) {
                shotsEnd = true;
                break;
            }
            if (!key(l, "shot")) continue;
            if (static_cast<int>(s.shots.size()) >= kMaxShots) {
                out.result = {{}, ImportFailure::TooLarge, {}};
                return out;
            }
            Shot& shot = s.shots.emplace_back();
            const auto f = BlankFields(l.value);
            if (f.size() < 5) continue;
            if (!haveSurveyFactor) return fail(); // the first survey must name its length unit
            shot.shotfrom = f[0];
            shot.shotto = f[1];
            shot.shotlength = text::PlainNumber(text::NumericValue(f[2]) * surveyfactor);
            shot.shotazimuth = f[3];
            shot.shotinclination = f[4];
        }
        if (!shotsEnd) return fail();
        // The last shot leaving a station, found through a map instead of a backward scan.
        std::unordered_map<std::string, int> lastFrom;
        for (std::size_t k = 0; k < s.shots.size(); ++k) lastFrom[s.shots[k].shotfrom] = static_cast<int>(k);
        // D: comments.
        bool commentsEnd = false;
        while (next(l)) {
            if (has(l, "end=comments")) {
                commentsEnd = true;
                break;
            }
            if (!key(l, "comment")) continue;
            CommentParts comment = CommentValue(l.value);
            const auto it = lastFrom.find(comment.station);
            if (it == lastFrom.end()) continue;
            if (!comment.note) return fail();
            s.shots[static_cast<std::size_t>(it->second)].shotnote = std::move(*comment.note);
        }
        if (!commentsEnd) return fail();
        // E: walls, matched on station, azimuth and inclination.
        std::unordered_map<std::string, int> lastWall;
        auto wallKey = [](const std::string& a, const std::string& b, const std::string& c) {
            return a + '\x1F' + b + '\x1F' + c;
        };
        for (std::size_t k = 0; k < s.shots.size(); ++k)
            lastWall[wallKey(s.shots[k].shotfrom, s.shots[k].shotazimuth, s.shots[k].shotinclination)] =
                static_cast<int>(k);
        bool wallsEnd = false;
        while (next(l)) {
            if (has(l, "end=walls")) {
                wallsEnd = true;
                break;
            }
            if (!key(l, "wall")) continue;
            const auto f = BlankFields(l.value);
            if (f.size() < 3) {
                if (!s.shots.empty()) return fail();
                continue;
            }
            const auto it = lastWall.find(wallKey(f[0], f[1], f[2]));
            if (it == lastWall.end()) continue;
            if (f.size() < 7) return fail();
            Shot& shot = s.shots[static_cast<std::size_t>(it->second)];
            auto dim = [&](const std::string& v) {
                return v == "NAN" ? std::string() : text::PlainNumber(text::NumericValue(v) * surveyfactor);
            };
            shot.up1 = dim(f[3]);
            shot.down1 = dim(f[4]);
            shot.left1 = dim(f[5]);
            shot.right1 = dim(f[6]);
        }
        if (!wallsEnd) return fail();
        // F: end of the survey.
        bool surveyEnd = false;
        while (next(l))
            if (has(l, "end=survey")) {
                surveyEnd = true;
                break;
            }
        if (!surveyEnd) return fail();
    }
    // G: fixed stations, up to the surface data.
    pending.clear();
    while (next(l)) {
        if (l.hasEquals && LowerAscii(text::TrimBlanks(l.text)).find("begin=folder") != std::string::npos) {
            // A further folder: its first line starts a survey at once.
            startSurvey = true;
            break;
        }
        if (key(l, "stationname")) {
            pending = TextValue(l.value);
        } else if (key(l, "stationlocation") && !pending.empty()) {
            // The station is found under the rule its name and the shots' names are stored by ("_" a
            // blank, trimmed): a file that names it "A 1" (as this program's earlier writer did) or
            // "A_1" fixes the shots of "A_1" alike.
            const std::string station = StationNameAsFiled(pending);
            const auto pieces = NodeValues(l.value);
            if (pieces.size() >= 3 && !station.empty()) {
                // The surveys read so far are complete: their names are taken once.
                while (stationsOf.size() < result.surveys.size()) {
                    auto& names = stationsOf.emplace_back();
                    for (const Shot& shot : result.surveys[stationsOf.size() - 1].shots) {
                        names.insert(StationNameAsFiled(shot.shotfrom));
                        names.insert(StationNameAsFiled(shot.shotto));
                    }
                }
                for (std::size_t i = 0; i < result.surveys.size(); ++i) {
                    ImportedSurvey& s = result.surveys[i];
                    if (!stationsOf[i].contains(station)) continue;
                    s.fixt = pending;
                    s.fixx = pieces[0];
                    s.fixz = pieces[1];
                    s.fixy = pieces[2];
                }
            }
        }
        if (has(l, "begin=surfacedata")) {
            surface = true;
            break;
        }
    }
    if (!startSurvey) break;
    }
    if (!surface) return fail();
    // H: surface data, to "End=SurfaceHeights" or the end of the file.
    SurfaceGrid grid;
    double size = 0;
    int row = 0;
    bool found = false;
    auto comma = [](std::string v) {
        for (char& c : v)
            if (c == ',') c = '.';
        return v;
    };
    while (next(l)) {
        if (text::TrimBlanks(l.text) == "End=SurfaceHeights") break;
        if (!l.hasEquals) continue;
        if (key(l, "surfacesouthcorner")) grid.south = comma(TextValue(l.value));
        else if (key(l, "surfacewestcorner")) grid.west = comma(TextValue(l.value));
        else if (key(l, "surfacegridsquaresize")) size = text::NumericValue(comma(TextValue(l.value)));
        else if (key(l, "surfacegridentriesns") || key(l, "surfacegridentriesew")) {
            const double v = std::floor(text::NumericValue(l.value));
            if (!(v >= 0) || v > kMaxGridSide) return fail();
            const int nodes = static_cast<int>(v);
            const bool ns = key(l, "surfacegridentriesns");
            if (ns) {
                grid.rows = nodes;
                grid.north = text::PlainNumber(text::NumericValue(grid.south) + (nodes - 1) * size);
            } else {
                grid.cols = nodes;
                grid.east = text::PlainNumber(text::NumericValue(grid.west) + (nodes - 1) * size);
            }
            if (static_cast<long long>(grid.rows) * grid.cols > kMaxGridNodes) return fail();
            grid.cellSize = text::PlainNumber(size);
            grid.cells.assign(static_cast<std::size_t>(grid.rows) * static_cast<std::size_t>(grid.cols), {});
            row = 0;
        } else if (key(l, "surfaceheights") && row < grid.rows) {
            const auto nodes = NodeValues(l.value);
            for (std::size_t j = 0; j < nodes.size() && static_cast<int>(j) < grid.cols; ++j) {
                const std::string v = comma(nodes[j]);
                if (!text::IsNumber(v)) continue; // "NAN" and other words: no height
                const double h = text::NumericValue(v);
                if (h != 0) found = true;
                grid.at(row, static_cast<int>(j)) = text::SpacedNumber(h);
            }
            ++row;
        }
    }
    if (found) out.grid = std::move(grid);
    return out;
}

} // namespace vl::exchange
