#pragma once
// The measures string of an object (`ukrep`): what the user decided about its loop misclosures.
//
//   measures string  = element 0 { "_" misclosure entry }
//   element 0        = { "{" shot name "|" shot name "}" }      manual placement groups
//   shot name        = from-station "×" to-station              (U+00D7, held as UTF-8)
//   misclosure entry = station "\" flag "\" targets             flag "+", "-" or ""; targets split by ","
//
// Nothing is escaped, so station names holding one of the structuring characters cannot stand in the
// string; the computation leaves misclosures at such stations without an entry (and without a target).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vl {

struct Shot;

// The multiplication sign that joins the two station names of a shot name.
inline constexpr std::string_view kShotNameJoin = "\xC3\x97";

// The measures string with every station name in it (the shot names of the groups, the station and
// the targets of each misclosure entry) by the names' rule, StationNameAsFiled, and every character
// that structures it kept where it stands: "{V4×V5|V<no-break space>3×V4}" names the station
// "V 3" that the shots hold, as "_ V4\+\V1" names "V4". Every text that comes in as a measures
// string (a project file's measures line, the groups the misclosure dialog's box holds) is filed
// so, and a filed text is given back as it stands.
std::string MeasuresNamesAsFiled(std::string measures);

// Splits at every `sep`: an empty text gives no element, otherwise there is one element more than
// there are separators (empty elements included).
std::vector<std::string> SplitAt(std::string_view text, char sep);

// True when the name holds a character that structures the measures string
// ("_", "\", ",", "{", "}", "|" or "×").
bool HasMeasuresReservedChar(std::string_view name);

// from-station + "×" + to-station.
std::string ShotName(const Shot& shot);

// Element 0 of a measures string: everything before the first "_" (the whole text without one).
std::string_view ManualGroupsOf(std::string_view measures);

// One misclosure entry split into its fields; missing fields are empty.
struct MisclosureEntry {
    std::string station, flag, targets;
    int fields = 0; // number of backslash-separated fields the element had
};
MisclosureEntry ParseMisclosureEntry(std::string_view element);

// The manual placement groups of element 0, in order: every "{" is dropped, the text is cut at "}"
// and each piece before the last "}" that holds a "|" gives (first shot name, second shot name).
std::vector<std::pair<std::string, std::string>> ParseManualGroups(std::string_view groups);

// Rebuilds the misclosure entries of `measures` for the stations that carry a misclosure now, in
// the order given (repeats are dropped): element 0 stays verbatim, a station keeps the last old
// entry of its name unchanged (an entry that repeats an earlier one as a whole text does not count),
// a new station gets station + "\\" (empty flag, no target), and the entries of stations not listed
// disappear. An empty measures string with no station stays empty.
std::string RebuildMisclosureEntries(std::string_view measures,
                                     const std::vector<std::string_view>& stations);

// The measures string `measures` with element 0 (the manual placement groups) replaced by `groups`,
// as the extended profile's manual move posts them; an empty string becomes the groups alone.
std::string MeasuresWithGroups(std::string_view measures, std::string_view groups);

} // namespace vl
