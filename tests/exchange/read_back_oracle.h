#pragma once
// What an object loses in an On Station file, or in another export that carries what it holds: the
// object set beside its copy imported from the file, compared as their project files would hold them
// and station by station, without the export's own read-back. For the tests that check that an export
// which does not ask writes a file that imports back as the same survey.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/compute/placement.h"
#include "core/files/project_format.h"
#include "core/model/switches.h"
#include "core/text/codepage.h"
#include "core/model/survey.h"
#include "core/text/number.h"
#include "core/text/strings.h"
#include "core/workspace.h"
#include "exchange/compass.h"
#include "exchange/import_text.h"
#include "exchange/onstation.h"
#include "support/station_places.h"

namespace vl::testing {

// Where object `row` has the station `name`: at a drawn shot holding it, or, as its fixed station, at
// the object's own place.
inline std::optional<Place> StationPlace(const Workspace& ws, const PlacementOffsets& off, int row,
                                         const std::string& name) {
    const auto places = StationPlaces(ws, row);
    if (const auto it = places.find(name); it != places.end()) return it->second;
    const auto r = static_cast<std::size_t>(row);
    if (!name.empty() && ws.store.object(row).fixt == name) return Place{off.x[r], off.z[r], off.y[r]};
    return std::nullopt;
}

// An object as its project file would hold it once the On Station writer's declared spellings are
// taken as they come back: station names as the program files them, lengths and passage dimensions as
// numbers (to six decimals, a length factor undone), azimuths and inclinations trimmed, an unset switch
// record as the empty one, the comment in the file's spelling (";" as ":", a line break as two
// backslashes) when `spell`, the code left out, and a link in the fixed station naming the object by
// its place among `exported` (the rows exported, or the rows the import made). Everything else as the
// object holds it.
inline SurveyObject AsTheFileComesBack(const Workspace& ws, int row, const std::vector<int>& exported, bool spell) {
    SurveyObject o;
    const SurveyObject& a = ws.store.object(row);
    o.objectname = a.objectname;
    o.objectcomment = spell ? exchange::ReplaceAll(exchange::ReplaceAll(a.objectcomment, ";", ":"), "\r\n", "\\\\")
                            : a.objectcomment;
    o.declination = a.declination;
    o.ukrep = a.ukrep;
    o.roomlist = a.roomlist;
    o.objectcolor = a.objectcolor;
    o.objectcolortext = a.objectcolortext;
    o.fixt = StationNameAsFiled(a.fixt);
    const auto link = ParseLinkString(a.fixx);
    if (link && a.fixy == a.fixx && a.fixz == a.fixx) {
        const int target = ws.store.FindObjectById(link->objectid);
        const auto at = std::find(exported.begin(), exported.end(), target);
        const std::string place = at == exported.end() ? "-" : std::to_string(at - exported.begin());
        o.fixx = o.fixy = o.fixz = BuildLinkString(place, StationNameAsFiled(link->station));
    } else {
        for (auto [from, to] : {std::pair{&a.fixx, &o.fixx}, {&a.fixy, &o.fixy}, {&a.fixz, &o.fixz}})
            *to = text::PlainRoundedNumber(text::NumericValue(*from), 6);
    }
    auto number = [](const std::string& v) {
        return text::TrimBlanks(v).empty() ? std::string() : text::PlainRoundedNumber(text::NumericValue(v), 6);
    };
    for (int k = 1; k <= a.shotcount(); ++k) {
        Shot s = a.shot(k);
        s.shotfrom = StationNameAsFiled(s.shotfrom);
        s.shotto = StationNameAsFiled(s.shotto);
        s.shotlength = number(s.shotlength);
        s.shotazimuth = std::string(text::TrimBlanks(s.shotazimuth));
        s.shotinclination = std::string(text::TrimBlanks(s.shotinclination));
        for (int f = 6; f <= 13; ++f) RawShotField(s, f) = number(RawShotField(s, f));
        s.shotswitches = PadSwitchRecord(s.shotswitches);
        o.shots.push_back(std::move(s));
    }
    return o;
}

// The lines of a project file, the blanks that pad a cell of the shot table dropped (the widths follow
// the longest value of a column).
inline std::vector<std::string> ProjectLines(SurveyObject& o) {
    std::vector<std::string> lines;
    for (std::string line : text::SplitLines(files::WriteProjectText(o))) {
        std::string t;
        for (char c : line) {
            if (c == '_')
                while (!t.empty() && t.back() == ' ') t.pop_back();
            t += c;
        }
        lines.push_back(std::move(t));
    }
    return lines;
}

// Every difference between object `row` and object `copy` (its import), each as a line: the two
// objects' project files line by line (as AsTheFileComesBack takes them: every value the file holds,
// the shots the computation leaves out among them), and the place of every station and of the fixed
// station within the export's tolerance. `rows` are the rows exported, `made` the first row the
// import made. `spellComment`: the comment of `row` taken in the On Station file's spelling; false
// for a format that carries the comment as it stands. Empty when the copy is the same survey.
inline std::vector<std::string> LostInCopy(const Workspace& ws, int row, int copy, const std::vector<int>& rows,
                                           int made, bool spellComment = true) {
    std::vector<std::string> lost;
    std::vector<int> imported;
    for (std::size_t i = 0; i < rows.size(); ++i) imported.push_back(made + static_cast<int>(i));
    SurveyObject a = AsTheFileComesBack(ws, row, rows, spellComment), b = AsTheFileComesBack(ws, copy, imported, false);
    const std::vector<std::string> x = ProjectLines(a), y = ProjectLines(b);
    for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        const std::string p = i < x.size() ? x[i] : std::string(), q = i < y.size() ? y[i] : std::string();
        if (p != q) lost.push_back("line " + std::to_string(i + 1) + ": [" + p + "] -> [" + q + "]");
    }
    const PlacementOffsets off = ComputePlacementOffsets(ws);
    std::vector<std::string> names;
    for (const auto& [name, p] : StationPlaces(ws, row)) names.push_back(name);
    if (!ws.store.object(row).fixt.empty()) names.push_back(ws.store.object(row).fixt);
    for (const std::string& name : names) {
        const auto p = StationPlace(ws, off, row, name), q = StationPlace(ws, off, copy, name);
        if (!p) continue;
        if (!q) {
            lost.push_back("station " + name + " lost");
            continue;
        }
        for (std::size_t axis = 0; axis < 3; ++axis)
            if (std::abs((*p)[axis] - (*q)[axis]) > exchange::kSamePlace) {
                lost.push_back("station " + name + " moved");
                break;
            }
    }
    return lost;
}

} // namespace vl::testing
