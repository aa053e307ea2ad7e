#include "exchange/onstation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/compute/placement.h"
#include "core/model/survey.h"
#include "core/model/switches.h"
#include "core/text/codepage.h"
#include "core/model/survey_range.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "core/workspace.h"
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

// A dimension beyond the survey range (too large to be held among them) is missing, as the walls take
// it and as the computation's validation reports it.
std::string Dimension(const std::string& stored, double factor) {
    const bool none = text::TrimBlanks(stored).empty() || !WithinSurveyRange(text::NumericValue(stored));
    return none ? std::string("NAN") : Plain(stored, factor);
}

// The object comment in the file's spelling: a line of its own, so ";" as ":" and a line break as two
// backslashes, which the reader does not undo.
std::string CommentAsWritten(const std::string& comment) {
    return ReplaceAll(ReplaceAll(comment, ";", ":"), "\r\n", "\\\\");
}

// The lines of the file: Windows-1250, each ended by CR LF.
class FileLines {
  public:
    void operator()(std::string_view line) {
        out_ += text::Utf8ToCp1250(line);
        out_ += "\r\n";
    }
    // A line of values separated by single blanks.
    void operator()(std::string_view key, std::initializer_list<std::string> values) {
        std::string t(key);
        t += '=';
        bool first = true;
        for (const std::string& v : values) {
            if (!first) t += ' ';
            t += v;
            first = false;
        }
        (*this)(t);
    }
    std::string Take() { return std::move(out_); }

  private:
    std::string out_;
};

void EditorSettings(FileLines& line) {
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

// A line as the reader takes it: its text, the key before the first "=" (trimmed; the reader matches
// words in it without regard to letter case) and the value up to the second "=". Views of the line.
struct ParsedLine {
    std::string_view text, key, value;
    bool hasEquals = false;
};

ParsedLine ParseLine(std::string_view line) {
    ParsedLine l;
    l.text = line;
    const std::size_t eq = line.find('=');
    l.hasEquals = eq != std::string_view::npos;
    if (!l.hasEquals) return l;
    l.key = text::TrimBlanks(line.substr(0, eq));
    const std::size_t eq2 = line.find('=', eq + 1);
    l.value = line.substr(eq + 1, eq2 == std::string_view::npos ? std::string_view::npos : eq2 - eq - 1);
    return l;
}

// A name, a description, a fixed station's name or a grid corner: the value without its outer blanks.
std::string TextValue(std::string_view value) { return std::string(text::TrimBlanks(value)); }

// The nodes of a heights line and the pieces of a station's location: split at single blanks.
std::vector<std::string> NodeValues(std::string_view value) { return text::SplitText(value, " "); }

// A wall's azimuth or inclination as its shot's was filed (LeadingNumberAsFiled), so that a wall that
// writes them as the shot line does finds its shot whatever the spelling; a text that gives no
// number, which no shot holds, as it is filed. (A number followed by another unit than degrees the
// reader refuses before.)
std::string_view WallAngle(std::string_view field, std::string& buffer) {
    if (const auto filed = LeadingNumberAsFiled(field, ImportUnit::Degrees, buffer)) return *filed;
    buffer = FiledNumber(field);
    return buffer;
}

// A comment line: the station before the first ",:" (trimmed) and the note after it, none without ",:".
struct CommentParts {
    std::string_view station;
    std::optional<std::string_view> note;
};

CommentParts CommentValue(std::string_view value) {
    const std::size_t sep = value.find(",:");
    CommentParts c{text::TrimBlanks(value.substr(0, sep)), std::nullopt};
    if (sep != std::string_view::npos) c.note = value.substr(sep + 2);
    return c;
}

// A height as the file carries it, appended to `line`: the number the grid window files it as
// (TrimmedNumberAsFiled: "1 195,5" is 1195.5 and "− 1 0" is -10, one field of the line); a text
// that is no number as the number the grid reads in it, so that no blank in it splits the line and
// moves the heights after it.
void AppendGridHeight(std::string& line, const std::string& stored) {
    // Mostly a plain number already, filed as it stands: written without a copy (a grid holds up to
    // sixteen million heights).
    if (!stored.empty() && TypedNumberFiledAsItStands(stored) && text::IsNumber(stored)) {
        line += stored;
        return;
    }
    const std::string filed = TrimmedNumberAsFiled(stored);
    if (filed.empty())
        line += "NAN";
    else
        line += text::IsNumber(filed) ? filed : text::PlainNumber(text::NumericValue(filed));
}

// A grid the file carries: it needs two node columns for its square size; anything less is written as
// the placeholder.
bool GridWritten(const SurfaceGrid* grid) { return grid && grid->cols >= 2 && grid->rows >= 1; }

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

std::string WriteOnStation(const SurveyStore& store, const std::vector<int>& objects, const std::string& folderName,
                           double factor, const SurfaceGrid* grid) {
    FileLines line;
    line("FileVersion=2.0");
    line("Program=On Station 3.0a");
    line("Begin=Folder");
    line("FolderName=" + folderName);
    for (int i : objects) {
        const SurveyObject& o = store.object(i);
        line("Begin=Survey");
        line("SurveyName=" + o.objectname);
        line("SurveyDate=2000/1/1");
        line("SurveyDescription=" + CommentAsWritten(o.objectcomment));
        line("Declination=" + text::PlainNumber(o.declination));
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
            line("Shot", {Station(s.shotfrom), Station(s.shotto), Plain(s.shotlength, factor), Angle(s.shotazimuth),
                          Angle(s.shotinclination), "NAN", "NAN", "()"});
        }
        line("End=Shots");
        line("Begin=Comments");
        for (int k = 1; k <= o.shotcount(); ++k) {
            if (!ShotWritten(o, k)) continue;
            const Shot& s = o.shot(k);
            line("Comment=" + Station(s.shotfrom) + ",:" + ReplaceAll(ReplaceAll(s.shotnote, "\r\n", " "), "\n", " "));
        }
        line("End=Comments");
        line("Begin=Walls");
        for (int k = 1; k <= o.shotcount(); ++k) {
            if (!ShotWritten(o, k)) continue;
            const Shot& s = o.shot(k);
            line("Wall", {Station(s.shotfrom), Angle(s.shotazimuth), Angle(s.shotinclination),
                          Dimension(s.up1, factor), Dimension(s.down1, factor), Dimension(s.left1, factor),
                          Dimension(s.right1, factor)});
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
        line("StationName=" + Station(o.fixt));
        line("ConstraintComment=");
        line("StationLocation", {Plain(o.fixx), Plain(o.fixz), Plain(o.fixy)});
    }
    line("End=Constrained Stations");
    line("Begin=SurfaceData");
    if (GridWritten(grid)) {
        line("SurfaceSouthCorner=" + TrimmedNumberAsFiled(grid->south));
        line("SurfaceWestCorner=" + TrimmedNumberAsFiled(grid->west));
        line("SurfaceGridSquareSize=" +
             text::PlainNumber((text::NumericValue(TrimmedNumberAsFiled(grid->east)) -
                                text::NumericValue(TrimmedNumberAsFiled(grid->west))) /
                               (grid->cols - 1)));
        line("SurfaceGridEntriesNS=" + std::to_string(grid->rows));
        line("SurfaceGridEntriesEW=" + std::to_string(grid->cols));
        line("Declination=0.00");
        line("Begin=SurfaceHeights");
        for (int r = 0; r < grid->rows; ++r) {
            std::string heights = "SurfaceHeights=";
            for (int c = 0; c < grid->cols; ++c) {
                if (c) heights += ' ';
                AppendGridHeight(heights, grid->at(r, c));
            }
            line(heights);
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
    return line.Take();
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
    // A field of the line read last that is no number.
    auto refuse = [&out, &n](std::string_view field) {
        out.result = NotANumberFailure(n, field);
        out.grid.reset();
        return out;
    };
    // The line read last: views of the file's bytes, or of `decoded` where the line needed decoding,
    // so valid until the next line is read.
    using Line = ParsedLine;
    std::string decoded;
    auto next = [&](Line& l) {
        if (n >= count) return false;
        l = ParseLine(file.Text(file.lines[n++], decoded));
        return true;
    };
    auto has = [](const Line& l, std::string_view word) { return ContainsNoCase(l.text, word); };
    auto key = [](const Line& l, std::string_view word) { return l.hasEquals && ContainsNoCase(l.key, word); };
    const double unit = unitfactor > 0 ? unitfactor : 1.0;
    const double feetFactor = adapt ? 0.3048 / unit : 1.0;
    bool haveSurveyFactor = false;
    double surveyfactor = 1;
    // The unit the survey's lengths are written in, the one that may follow them.
    ImportUnit lengthUnit = ImportUnit::Metres;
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
                lengthUnit = l.value == "M" ? ImportUnit::Metres : ImportUnit::Feet;
                haveSurveyFactor = true;
            } else if (key(l, "declination")) {
                // The number at the start of the value, a unit or a word after it aside.
                const std::string written = TextValue(l.value);
                s.declination.clear();
                if (!written.empty() && written != "NAN") { // "NAN": none, as for a passage dimension
                    std::optional<std::string> number = DegreesAsWritten(written);
                    if (!number) {
                        out.result = NotANumberFailure(n, written);
                        return out;
                    }
                    s.declination = std::move(*number);
                }
            }
            if (has(l, "begin=shots")) {
                shotsBegin = true;
                break;
            }
        }
        if (!shotsBegin) return fail();
        // C: shots. Their room is made once: a large survey's shots would otherwise be moved to ever
        // larger places as they are read, and fresh memory is costly to touch. The words counted are
        // plain ASCII, which the undecoded bytes hold as the decoded text does.
        {
            std::size_t shots = 0;
            for (std::size_t i = n; i < count && shots <= static_cast<std::size_t>(kMaxShots); ++i) {
                const std::string_view raw = file.lines[i];
                if (ContainsNoCase(raw, "end=shots")) break;
                const std::size_t eq = raw.find('=');
                if (eq != std::string_view::npos && ContainsNoCase(raw.substr(0, eq), "shot")) ++shots;
            }
            ReserveShots(s, shots);
        }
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
            // Split at the blanks first, then each number filed as a typed number is.
            shot.shotfrom = f[0];
            shot.shotto = f[1];
            const auto length = ImportedNumber(f[2], lengthUnit, surveyfactor);
            if (!length) return refuse(f[2]);
            shot.shotlength = *length;
            // The angles as the computation reads them, by the number at their start.
            for (auto [field, cell] : {std::pair{f[3], &shot.shotazimuth}, {f[4], &shot.shotinclination}}) {
                std::optional<std::string> filed = LeadingNumberAsFiled(field, ImportUnit::Degrees);
                if (!filed) return refuse(field);
                *cell = std::move(*filed);
            }
        }
        if (!shotsEnd) return fail();
        // The last shot leaving a station, found through a map instead of a backward scan (keyed by
        // views of the shots' names: the shots stay where they are from here on).
        std::unordered_map<std::string_view, int> lastFrom;
        lastFrom.reserve(s.shots.size());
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
            s.shots[static_cast<std::size_t>(it->second)].shotnote = *comment.note;
        }
        if (!commentsEnd) return fail();
        // E: walls, matched on station, azimuth and inclination joined in one key (made in one buffer).
        std::unordered_map<std::string, int> lastWall;
        std::string wallKey, azimuth, inclination;
        auto joined = [&wallKey](std::string_view a, std::string_view b, std::string_view c) -> const std::string& {
            wallKey.assign(a);
            wallKey += '\x1F';
            wallKey += b;
            wallKey += '\x1F';
            wallKey += c;
            return wallKey;
        };
        lastWall.reserve(s.shots.size());
        for (std::size_t k = 0; k < s.shots.size(); ++k)
            lastWall[joined(s.shots[k].shotfrom, s.shots[k].shotazimuth, s.shots[k].shotinclination)] =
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
            // The shot's angles as they were filed: a wall that writes them as the shot line does
            // finds its shot whatever the spelling. An angle in another unit is refused: read as its
            // number it found another shot, or none, without a word.
            for (std::size_t a = 1; a <= 2; ++a)
                if (NumberWithForeignUnit(f[a], ImportUnit::Degrees)) return refuse(f[a]);
            const auto it = lastWall.find(joined(f[0], WallAngle(f[1], azimuth), WallAngle(f[2], inclination)));
            if (it == lastWall.end()) continue;
            if (f.size() < 7) return fail();
            Shot& shot = s.shots[static_cast<std::size_t>(it->second)];
            std::string* dims[] = {&shot.up1, &shot.down1, &shot.left1, &shot.right1};
            for (std::size_t d = 0; d < 4; ++d) {
                const std::string_view v = f[3 + d];
                if (v == "NAN") {
                    dims[d]->clear();
                    continue;
                }
                const auto dim = ImportedNumber(v, lengthUnit, surveyfactor);
                if (!dim) return refuse(v);
                *dims[d] = *dim;
            }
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
        if (l.hasEquals && has(l, "begin=folder")) {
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
            auto pieces = NodeValues(l.value);
            if (pieces.size() >= 3 && !station.empty()) {
                // Split at the blanks first, then each coordinate filed as a typed number is.
                for (std::size_t p = 0; p < 3; ++p) {
                    std::optional<std::string> filed = LeadingNumberAsFiled(pieces[p], ImportUnit::Metres);
                    if (!filed) return refuse(pieces[p]);
                    pieces[p] = std::move(*filed);
                }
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
    // Every number of the section filed as every number of the file is ("5.101.000,5" is 5101000.5,
    // "1.195,5" 1195.5), by the number at its start, in metres; a corner that holds no number is kept
    // as it is written, and read as 0 as before, while a number followed by another unit or a word is
    // refused, naming the line and the text.
    auto number = [](std::string_view v, ImportUnit unit) {
        return LeadingNumberAsFiled(v, unit).value_or(FiledNumber(v));
    };
    while (next(l)) {
        if (text::TrimBlanks(l.text) == "End=SurfaceHeights") break;
        if (!l.hasEquals) continue;
        const bool corner = key(l, "surfacesouthcorner") || key(l, "surfacewestcorner") ||
                            key(l, "surfacegridsquaresize");
        const bool entries = key(l, "surfacegridentriesns") || key(l, "surfacegridentriesew");
        if ((corner && NumberWithForeignUnit(l.value, ImportUnit::Metres)) ||
            (entries && NumberWithForeignUnit(l.value, ImportUnit::Count)))
            return refuse(text::TrimBlanks(l.value));
        if (key(l, "surfacesouthcorner")) grid.south = number(l.value, ImportUnit::Metres);
        else if (key(l, "surfacewestcorner")) grid.west = number(l.value, ImportUnit::Metres);
        else if (key(l, "surfacegridsquaresize")) size = FiledNumberValue(number(l.value, ImportUnit::Metres));
        else if (entries) {
            const double v = std::floor(FiledNumberValue(number(l.value, ImportUnit::Count)));
            if (!(v >= 0) || v > kMaxGridSide) return fail();
            const int nodes = static_cast<int>(v);
            const bool ns = key(l, "surfacegridentriesns");
            if (ns) {
                grid.rows = nodes;
                grid.north = text::PlainNumber(FiledNumberValue(grid.south) + (nodes - 1) * size);
            } else {
                grid.cols = nodes;
                grid.east = text::PlainNumber(FiledNumberValue(grid.west) + (nodes - 1) * size);
            }
            if (static_cast<long long>(grid.rows) * grid.cols > kMaxGridNodes) return fail();
            grid.cellSize = text::PlainNumber(size);
            grid.cells.assign(static_cast<std::size_t>(grid.rows) * static_cast<std::size_t>(grid.cols), {});
            row = 0;
        } else if (key(l, "surfaceheights") && row < grid.rows) {
            const auto nodes = NodeValues(l.value);
            for (std::size_t j = 0; j < nodes.size() && static_cast<int>(j) < grid.cols; ++j) {
                const std::optional<std::string> v = LeadingNumberAsFiled(nodes[j], ImportUnit::Metres);
                if (!v) {
                    if (NumberWithForeignUnit(nodes[j], ImportUnit::Metres)) return refuse(nodes[j]);
                    continue; // "NAN" and other words: no height
                }
                const double h = FiledNumberValue(*v);
                if (h != 0) found = true;
                grid.at(row, static_cast<int>(j)) = text::SpacedNumber(h);
            }
            ++row;
        }
    }
    // A corner, a square size or a height too large to be held places or fills the surface nowhere
    // (read as 0 it did so without a word): the file is refused as any malformed one is.
    auto held = [](const std::string& t) { return std::isfinite(text::NumericValue(t)); };
    if (!held(grid.south) || !held(grid.west) || !held(grid.north) || !held(grid.east) || !std::isfinite(size) ||
        !std::all_of(grid.cells.begin(), grid.cells.end(), held))
        return fail();
    if (found) out.grid = std::move(grid);
    return out;
}

// ---- Read back ----------------------------------------------------------------------------------

namespace {

using Place = std::array<double, 3>; // east, north, height

// Where the stations of object `row` lie, as the views place them: `visit(name, place)` for each station
// of a shot the file writes and the computation placed, in shot order, through the object's placement
// (a station holds the place of the first shot that names it); then the fixed station where no shot the
// file writes holds it, at the object's own place.
template <class Visit>
void VisitPlaces(const SurveyStore& store, const PlacementOffsets& offsets, int row, const ReadBackFormat& format,
                 Visit visit) {
    const SurveyObject& o = store.object(row);
    const auto r = static_cast<std::size_t>(row);
    const Place origin{r < offsets.x.size() ? offsets.x[r] : 0, r < offsets.z.size() ? offsets.z[r] : 0,
                       r < offsets.y.size() ? offsets.y[r] : 0};
    bool fixedHeld = false;
    for (int k = 1; k <= o.shotcount(); ++k) {
        if (!format.everyShot && !ShotWritten(o, k)) continue;
        const Shot& s = o.shot(k);
        fixedHeld = fixedHeld || s.shotfrom == o.fixt || s.shotto == o.fixt;
        // A shot the computation has not seen yet has no places.
        if (static_cast<std::size_t>(k - 1) >= o.shotstatus.size()) continue;
        visit(StationNameAsFiled(s.shotfrom), Place{origin[0] + s.endx1, origin[1] + s.endz1, origin[2] + s.endy1});
        visit(StationNameAsFiled(s.shotto), Place{origin[0] + s.endx2, origin[1] + s.endz2, origin[2] + s.endy2});
    }
    if (!fixedHeld) visit(StationNameAsFiled(o.fixt), origin);
}

// The stations of an object in order of first use, each at its place, and the places the file gives
// them back (none for a station it loses).
struct StationPlaces {
    std::vector<std::pair<std::string, Place>> list;
    std::vector<std::optional<Place>> readBack;
    // Where each name stands in `list`: views of its names, which stay where they are (room is made
    // for every station at once).
    std::unordered_map<std::string_view, std::size_t> at;

    StationPlaces(const StationPlaces&) = delete;
    StationPlaces& operator=(const StationPlaces&) = delete;
    StationPlaces(const SurveyStore& store, const PlacementOffsets& offsets, int row, const ReadBackFormat& format) {
        const auto most = 2 * static_cast<std::size_t>(store.object(row).shotcount()) + 1;
        list.reserve(most);
        at.reserve(most);
        VisitPlaces(store, offsets, row, format, [this](std::string&& name, const Place& p) {
            if (name.empty() || at.contains(name)) return;
            list.emplace_back(std::move(name), p);
            at.emplace(list.back().first, list.size() - 1);
        });
        readBack.resize(list.size());
    }
    void ReadBack(const SurveyStore& store, const PlacementOffsets& offsets, int row, const ReadBackFormat& format) {
        VisitPlaces(store, offsets, row, format, [this](const std::string& name, const Place& p) {
            const auto it = at.find(name);
            if (it != at.end() && !readBack[it->second]) readBack[it->second] = p;
        });
    }
};

std::string PlaceText(const Place& p) {
    return text::PlainRoundedNumber(p[0], 3) + " " + text::PlainRoundedNumber(p[1], 3) + " " +
           text::PlainRoundedNumber(p[2], 3);
}

// Two numbers of the file one number: the fifteen digits it writes, and a length factor undone.
// A number too large to be held is the same as no number: the file holds no value a reader can use.
bool SameNumber(double a, double b) {
    return std::isfinite(a) && std::isfinite(b) && std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// A length or a passage dimension: empty stays empty, a number comes back as the same number.
bool SameMeasure(const std::string& written, const std::string& back) {
    const bool none = text::TrimBlanks(written).empty();
    if (none || text::TrimBlanks(back).empty()) return none && text::TrimBlanks(back).empty();
    return SameNumber(text::NumericValue(written), text::NumericValue(back));
}

using files::ObjectValue;
using files::ShotValue;

// Two texts the project file would store alike: it holds them in its code page, where a letter the
// code page lacks is one mark for all of them.
bool SameInFile(const std::string& a, const std::string& b) {
    return a == b || text::Utf8ToCp1250(a) == text::Utf8ToCp1250(b);
}

// A shot's value as the file carries it beside the field it was written from (`written`, as the
// object holds it) and the field read back: the same value, the writer's declared spellings aside.
// Station names are written with "_" for a blank and come in as the program files every name
// (trimmed, "_" as a blank); lengths and passage dimensions are written as plain numbers (with the
// length factor), azimuths and inclinations without blanks at their ends; a switch record not yet
// padded by the computation is the empty record. Any other value, one the project file comes to hold
// included, is compared as the project file would hold it.
bool SameShotValue(ShotValue value, const std::string& written, const std::string& back) {
    if (written == back) return true;
    switch (value) {
    case ShotValue::From:
    case ShotValue::To: return SameInFile(StationNameAsFiled(written), back);
    case ShotValue::Length:
    case ShotValue::Up:
    case ShotValue::Down:
    case ShotValue::Left:
    case ShotValue::Right:
    case ShotValue::Up2:
    case ShotValue::Down2:
    case ShotValue::Left2:
    case ShotValue::Right2: return SameMeasure(written, back);
    case ShotValue::Azimuth:
    case ShotValue::Inclination:
        return SameInFile(std::string(text::TrimBlanks(written)), std::string(text::TrimBlanks(back)));
    case ShotValue::Switches:
        return files::ShotValueText(value, PadSwitchRecord(written)) == files::ShotValueText(value, PadSwitchRecord(back));
    default: return SameInFile(files::ShotValueText(value, written), files::ShotValueText(value, back));
    }
}

// A shot's value in words for the question: a switch record as its switch text, a station name as
// the program files it, a number or an angle trimmed, anything else as the object holds it.
std::string ShotValueShown(ShotValue value, const std::string& field) {
    switch (value) {
    case ShotValue::From:
    case ShotValue::To: return StationNameAsFiled(field);
    case ShotValue::Switches: return DecodeSwitchRecord(PadSwitchRecord(field));
    case ShotValue::Note: return field;
    default: return std::string(text::TrimBlanks(field));
    }
}

// The fixed station of an object as the comparison takes it: the name as the program files it and
// the three coordinates (east, north, height) as the project file holds them, a link resolved to the
// place of the object it names among the exported ones (-1: not exported) and its station.
struct FixedStationValue {
    std::string name;
    std::array<std::string, 3> coordinate;
    std::optional<LinkTarget> link;
    int linked = -1;
    std::string linkedName;
};

FixedStationValue FixedStationOf(const SurveyStore& store, const SurveyObject& o,
                                  const std::unordered_map<std::string, int>& exported) {
    FixedStationValue f;
    f.name = StationNameAsFiled(o.fixt);
    f.coordinate = {files::ObjectValueText(o, ObjectValue::FixedX), files::ObjectValueText(o, ObjectValue::FixedZ),
                    files::ObjectValueText(o, ObjectValue::FixedY)};
    f.link = ParseLinkString(f.coordinate[0]);
    if (f.link) {
        f.link->station = StationNameAsFiled(f.link->station);
        const int row = store.FindObjectById(f.link->objectid);
        if (row) f.linkedName = store.object(row).objectname;
        if (const auto it = exported.find(f.link->objectid); it != exported.end()) f.linked = it->second;
    }
    return f;
}

// "name east north height", "name @/object/station", or the name alone when it has no coordinates.
std::string FixedStationShown(const FixedStationValue& f) {
    if (f.link) return f.name + " @/" + (f.linkedName.empty() ? f.link->objectid : f.linkedName) + "/" + f.link->station;
    if (f.coordinate[0].empty() && f.coordinate[1].empty() && f.coordinate[2].empty()) return f.name;
    return f.name + " " + f.coordinate[0] + " " + f.coordinate[1] + " " + f.coordinate[2];
}

// `linksAsWritten`: a link names the same object by its code, exported or not.
bool SameFixedStation(const FixedStationValue& a, const FixedStationValue& b, bool linksAsWritten) {
    if (!SameInFile(a.name, b.name)) return false;
    // A link stands the same in all three coordinates; a coordinate is a number the placement reads.
    if (a.link || b.link)
        return a.link && b.link && a.coordinate == std::array{a.coordinate[0], a.coordinate[0], a.coordinate[0]} &&
               b.coordinate == std::array{b.coordinate[0], b.coordinate[0], b.coordinate[0]} &&
               (linksAsWritten ? a.link->objectid == b.link->objectid : a.linked >= 0 && a.linked == b.linked) &&
               SameInFile(a.link->station, b.link->station);
    for (std::size_t c = 0; c < 3; ++c)
        if (a.coordinate[c] != b.coordinate[c] &&
            !SameNumber(text::NumericValue(a.coordinate[c]), text::NumericValue(b.coordinate[c])))
            return false;
    return true;
}

class Comparison {
  public:
    Comparison(std::vector<ReadBackDifference>& out, const ReadBackFormat& format) : out_(out), format_(format) {}

    void Text(ReadBackKind kind, int object, int shot, std::string written, const std::string& back) {
        if (written != back) Add(kind, object, shot, std::move(written), back);
    }
    ReadBackDifference& Add(ReadBackKind kind, int object, int shot, std::string written, std::string back) {
        ReadBackDifference& d = out_.emplace_back();
        d.kind = kind;
        d.object = object;
        d.shot = shot;
        d.written = std::move(written);
        d.readBack = std::move(back);
        return d;
    }

    // The places of the stations of one object: how many lie elsewhere (and the farthest of them), and
    // how many are gone.
    void Places(int object, const StationPlaces& places) {
        ReadBackDifference moved, lost;
        moved.kind = ReadBackKind::Moved;
        lost.kind = ReadBackKind::Lost;
        moved.object = lost.object = object;
        for (std::size_t j = 0; j < places.list.size(); ++j) {
            const auto& [name, p] = places.list[j];
            const std::optional<Place>& q = places.readBack[j];
            if (!q) {
                if (lost.count++ == 0) lost.station = name;
                continue;
            }
            if (std::abs(p[0] - (*q)[0]) <= kSamePlace && std::abs(p[1] - (*q)[1]) <= kSamePlace &&
                std::abs(p[2] - (*q)[2]) <= kSamePlace)
                continue;
            const double d = std::hypot(p[0] - (*q)[0], p[1] - (*q)[1], p[2] - (*q)[2]);
            if (moved.count++ == 0 || d > moved.distance) {
                moved.distance = d;
                moved.station = name;
                moved.written = PlaceText(p);
                moved.readBack = PlaceText(*q);
            }
        }
        if (moved.count) out_.push_back(std::move(moved));
        if (lost.count) out_.push_back(std::move(lost));
    }

    // The object and each of its shots as the project file holds them, against its copy read back
    // (`back` in `backStore`). `exported`: the place among the exported objects of each code, in the
    // program's store and in the read-back one, for the links. What the format does not carry is left
    // out.
    void Values(const SurveyStore& store, int object, const SurveyObject& o, const SurveyStore& backStore,
                const SurveyObject& back, const std::unordered_map<std::string, int>& exported,
                const std::unordered_map<std::string, int>& exportedBack) {
        for (int v = 0; v < files::kObjectValues; ++v) {
            const auto value = static_cast<ObjectValue>(v);
            switch (value) {
            case ObjectValue::Code: continue; // the program's own: compared through the links that name it
            case ObjectValue::FixedX:
            case ObjectValue::FixedY:
            case ObjectValue::FixedZ: continue; // with the fixed station's name
            case ObjectValue::Measures:
            case ObjectValue::RoomList:
            case ObjectValue::Colour:
                if (format_.surveyOnly) continue;
                break;
            default: break;
            }
            switch (value) {
            case ObjectValue::FixedStation: {
                // A link written as it stands names an object of the program's store.
                const FixedStationValue a = FixedStationOf(store, o, exported),
                                        b = FixedStationOf(format_.linksAsWritten ? store : backStore, back, exportedBack);
                if (!SameFixedStation(a, b, format_.linksAsWritten)) Add(ReadBackKind::FixedStation, object, 0, FixedStationShown(a), FixedStationShown(b));
                continue;
            }
            case ObjectValue::Comment: {
                // In the writer's spelling; what is shown is the comment as the object holds it.
                SurveyObject spelled;
                spelled.objectcomment = format_.commentAsItStands ? o.objectcomment : CommentAsWritten(o.objectcomment);
                if (!SameInFile(files::ObjectValueText(spelled, value), files::ObjectValueText(back, value)))
                    Add(ReadBackKind::Object, object, 0, o.objectcomment, back.objectcomment).objectValue = value;
                continue;
            }
            default: {
                std::string a = files::ObjectValueText(o, value), b = files::ObjectValueText(back, value);
                if (!SameInFile(a, b)) Add(ReadBackKind::Object, object, 0, std::move(a), std::move(b)).objectValue = value;
            }
            }
        }
        // The shots the computation leaves out, which the file does not carry, each named; the others
        // beside the shots the file gives back, in order.
        int written = 0;
        for (int k = 1; k <= o.shotcount(); ++k) {
            if (Written(o, k))
                ++written;
            else
                Add(ReadBackKind::LeftOut, object, k, {}, {});
        }
        Text(ReadBackKind::ShotCount, object, 0, std::to_string(written), std::to_string(back.shotcount()));
        int j = 0;
        for (int k = 1; k <= o.shotcount() && j < back.shotcount(); ++k) {
            if (!Written(o, k)) continue;
            const Shot& s = o.shot(k);
            const Shot& b = back.shot(++j);
            for (int v = 0; v < files::kShotValues; ++v) {
                const auto value = static_cast<ShotValue>(v);
                if (value == ShotValue::Switches && format_.surveyOnly) continue;
                const std::string& field = files::ShotValueField(s, value);
                const std::string& read = files::ShotValueField(b, value);
                if (SameShotValue(value, field, read)) continue;
                Add(ReadBackKind::Shot, object, k, ShotValueShown(value, field), ShotValueShown(value, read)).shotValue =
                    value;
            }
        }
    }
    // The grid the file carries against the grid it gives back.
    void Grid(const SurfaceGrid* grid, const std::optional<SurfaceGrid>& back) {
        if (!grid) return;
        if (!GridWritten(grid) || !back) {
            Add(ReadBackKind::GridLost, 0, 0, {}, {});
            return;
        }
        auto nodes = [](const SurfaceGrid& g) { return std::to_string(g.rows) + " x " + std::to_string(g.cols); };
        if (back->rows != grid->rows || back->cols != grid->cols) {
            Add(ReadBackKind::GridNodes, 0, 0, nodes(*grid), nodes(*back));
            return;
        }
        // The corners and the heights as the grid files them, which the writer writes.
        Text(ReadBackKind::GridSouth, 0, 0, TrimmedNumberAsFiled(grid->south), back->south);
        Text(ReadBackKind::GridWest, 0, 0, TrimmedNumberAsFiled(grid->west), back->west);
        // The edges the reader computes from the corners and the one square size.
        auto edge = [this](ReadBackKind kind, const std::string& written, const std::string& read) {
            if (std::abs(text::NumericValue(TrimmedNumberAsFiled(written)) - text::NumericValue(read)) >
                kSamePlace)
                Add(kind, 0, 0, std::string(text::TrimBlanks(written)), read);
        };
        edge(ReadBackKind::GridNorth, grid->north, back->north);
        edge(ReadBackKind::GridEast, grid->east, back->east);
        for (int r = 0; r < grid->rows; ++r)
            for (int c = 0; c < grid->cols; ++c) {
                const std::string written = TrimmedNumberAsFiled(grid->at(r, c));
                const std::string& read = back->at(r, c);
                const bool same = written.empty()
                                      ? read.empty()
                                      : !read.empty() && text::IsNumber(written) &&
                                            SameNumber(text::NumericValue(written), text::NumericValue(read));
                if (same) continue;
                Add(ReadBackKind::GridHeight, 0, 0, std::string(text::TrimBlanks(grid->at(r, c))),
                    std::string(text::TrimBlanks(read)));
                out_.back().row = r + 1;
                out_.back().column = c + 1;
            }
    }

  private:
    bool Written(const SurveyObject& o, int k) const { return format_.everyShot || ShotWritten(o, k); }

    std::vector<ReadBackDifference>& out_;
    const ReadBackFormat& format_;
};

} // namespace

int ReadBackWeight(const ReadBackDifference& d) {
    using K = ReadBackKind;
    switch (d.kind) {
    case K::Unreadable:
    case K::ObjectCount: return 0;
    case K::Moved:
    case K::Lost: return 1;
    case K::LeftOut:
    case K::ShotCount: return 2;
    case K::FixedStation: return 3;
    case K::Object:
        switch (d.objectValue) {
        case ObjectValue::Name:
        case ObjectValue::Comment:
        case ObjectValue::Declination: return 3;
        default: return 5;
        }
    case K::Shot:
        switch (d.shotValue) {
        case ShotValue::From:
        case ShotValue::To:
        case ShotValue::Length:
        case ShotValue::Azimuth:
        case ShotValue::Inclination: return 3;
        case ShotValue::Note: return 4;
        case ShotValue::Up:
        case ShotValue::Down:
        case ShotValue::Left:
        case ShotValue::Right: return 6;
        case ShotValue::Up2:
        case ShotValue::Down2:
        case ShotValue::Left2:
        case ShotValue::Right2: return 7;
        default: return 5;
        }
    default: return 8; // the grid
    }
}

namespace {

// The file as the import read it (`imported`), taken in, computed and compared with `objects` into
// `compare`: the part of the read-back every format shares.
void CompareImported(const Workspace& ws, const std::vector<int>& objects, ImportResult imported,
                     const ReadBackFormat& format, const std::string& path, Comparison& compare) {
    std::string refused;
    // Refused as the import refuses it, in the import's words.
    if (imported.failure == ImportFailure::None)
        for (const ImportedSurvey& s : imported.surveys)
            if (static_cast<int>(s.shots.size()) > kMaxShots) imported.failure = ImportFailure::TooLarge;
    if (imported.failure == ImportFailure::TooLarge)
        refused = ShotLimitMessage(ws, path);
    else if (imported.failure != ImportFailure::None) {
        refused = ReaderFailureMessage(ws, imported, path);
        if (refused.empty()) refused = kNotStandard;
    } else
        refused = ValueBeyondTheBoundMessage(ws, imported.surveys, path);
    if (!refused.empty()) {
        compare.Add(ReadBackKind::Unreadable, 0, 0, {}, refused);
        return;
    }

    // The objects made as the import makes them, in a workspace of their own: tied, computed.
    Workspace back;
    back.settings = ws.settings;
    back.letters = ws.letters;
    const int surveys = static_cast<int>(imported.surveys.size());
    // The comparison reads the stations' places and the shots' values, never the passage walls: the
    // objects are computed without them.
    const int first = StoreImportedSurveys(back, std::move(imported.surveys), path, {.wallPoints = false});
    const int made = first ? back.store.objectcount() : 0;
    const int count = static_cast<int>(objects.size());
    compare.Text(ReadBackKind::ObjectCount, 0, 0, std::to_string(count), std::to_string(first ? surveys : 0));
    const int pairs = std::min(count, made);

    // Where each exported object stands among the exported ones, by its code, for the links.
    std::unordered_map<std::string, int> exported, exportedBack;
    for (int i = 0; i < pairs; ++i) {
        exported.emplace(ws.store.object(objects[static_cast<std::size_t>(i)]).objectid, i);
        exportedBack.emplace(back.store.object(i + 1).objectid, i);
    }
    // A link the file writes as it stands names an object the copy is computed without: each object
    // in its own frame then.
    const PlacementOffsets before = format.linksAsWritten ? PlacementOffsets{} : ComputePlacementOffsets(ws.store),
                           after = format.linksAsWritten ? PlacementOffsets{} : ComputePlacementOffsets(back.store);
    for (int i = 0; i < pairs; ++i) {
        const int row = objects[static_cast<std::size_t>(i)];
        StationPlaces places(ws.store, before, row, format);
        places.ReadBack(back.store, after, i + 1, format);
        compare.Places(row, places);
        compare.Values(ws.store, row, ws.store.object(row), back.store, back.store.object(i + 1), exported,
                       exportedBack);
    }
}

// The weightiest first, for the question names only the first few.
void Weightiest(std::vector<ReadBackDifference>& out) {
    std::stable_sort(out.begin(), out.end(), [](const ReadBackDifference& a, const ReadBackDifference& b) {
        return ReadBackWeight(a) < ReadBackWeight(b);
    });
}

} // namespace

std::vector<ReadBackDifference> ImportReadBack(const Workspace& ws, const std::vector<int>& objects,
                                               ImportResult imported, const ReadBackFormat& format,
                                               const std::string& path) {
    std::vector<ReadBackDifference> out;
    Comparison compare(out, format);
    CompareImported(ws, objects, std::move(imported), format, path, compare);
    Weightiest(out);
    return out;
}

std::vector<ReadBackDifference> OnStationReadBack(const Workspace& ws, const std::vector<int>& objects,
                                                  std::string_view bytes, double lengthfactor,
                                                  const SurfaceGrid* grid, const std::string& path) {
    std::vector<ReadBackDifference> out;
    Comparison compare(out, kOnStationFormat);
    // The unit question answered as the export's length option asks: its metres back to the program's
    // unit, or the numbers as they are.
    const bool adapt = lengthfactor != 1;
    const double unit = ws.settings.unitfactor > 0 ? ws.settings.unitfactor : 1.0;
    OnStationFile file = ReadOnStation(bytes, adapt ? 1.0 / unit : 1.0, adapt, ws.settings.unitfactor);
    CompareImported(ws, objects, std::move(file.result), kOnStationFormat, path, compare);
    if (out.empty() || out.front().kind != ReadBackKind::Unreadable) compare.Grid(grid, file.grid);
    Weightiest(out);
    return out;
}

} // namespace vl::exchange
