#pragma once
// What an object loses in an On Station file: the object set beside its copy imported from the file,
// compared field by field and station by station without the export's own read-back. For the tests
// that check that an export which does not ask writes a file that imports back as the same survey.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/compute/placement.h"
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

// Every difference between object `row` and object `copy` (its import), each as a line: names, the
// comment (in the file's own spelling), the declination, each shot the file writes with its stations,
// numbers, note and all eight passage dimensions, and the place of every station and of the fixed
// station within the export's tolerance. Empty when the copy is the same survey.
inline std::vector<std::string> LostInCopy(const Workspace& ws, int row, int copy) {
    std::vector<std::string> lost;
    const SurveyObject& a = ws.store.object(row);
    const SurveyObject& b = ws.store.object(copy);
    auto differ = [&lost](const std::string& what, const std::string& x, const std::string& y) {
        if (x != y) lost.push_back(what + ": [" + x + "] -> [" + y + "]");
    };
    auto number = [](const std::string& v) {
        return text::TrimBlanks(v).empty() ? std::string()
                                           : text::PlainRoundedNumber(text::NumericValue(v), 6);
    };
    differ("name", a.objectname, b.objectname);
    differ("comment", exchange::ReplaceAll(exchange::ReplaceAll(a.objectcomment, ";", ":"), "\r\n", "\\\\"),
           b.objectcomment);
    differ("declination", text::PlainNumber(a.declination), text::PlainNumber(b.declination));
    std::vector<int> written;
    for (int k = 1; k <= a.shotcount(); ++k)
        if (exchange::ShotWritten(a, k)) written.push_back(k);
    differ("shots", std::to_string(written.size()), std::to_string(b.shotcount()));
    for (std::size_t j = 0; j < written.size() && static_cast<int>(j) < b.shotcount(); ++j) {
        const Shot& s = a.shot(written[j]);
        const Shot& t = b.shot(static_cast<int>(j) + 1);
        const std::string at = "shot " + std::to_string(written[j]) + " ";
        differ(at + "from", StationNameAsFiled(s.shotfrom), t.shotfrom);
        differ(at + "to", StationNameAsFiled(s.shotto), t.shotto);
        differ(at + "length", number(s.shotlength), number(t.shotlength));
        differ(at + "azimuth", std::string(text::TrimBlanks(s.shotazimuth)), t.shotazimuth);
        differ(at + "inclination", std::string(text::TrimBlanks(s.shotinclination)), t.shotinclination);
        differ(at + "note", s.shotnote, t.shotnote);
        for (int f = 6; f <= 13; ++f)
            differ(at + "dimension " + std::to_string(f), number(RawShotField(s, f)),
                   number(RawShotField(t, f)));
    }
    const PlacementOffsets off = ComputePlacementOffsets(ws);
    std::vector<std::string> names;
    for (const auto& [name, p] : StationPlaces(ws, row)) names.push_back(name);
    if (!a.fixt.empty()) names.push_back(a.fixt);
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
