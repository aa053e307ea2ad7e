#include "core/compute/measures.h"

#include <unordered_map>
#include <unordered_set>

#include "core/model/survey.h"
#include "core/text/strings.h"

namespace vl {

std::vector<std::string> SplitAt(std::string_view text, char sep) {
    // An empty measures string has no elements at all.
    if (text.empty()) return {};
    return text::SplitText(text, std::string_view(&sep, 1));
}

bool HasMeasuresReservedChar(std::string_view name) {
    // One pass over the name (find_first_of searches the set once per character).
    for (char c : name) {
        switch (c) {
        case '_':
        case '\\':
        case ',':
        case '{':
        case '}':
        case '|':
            return true;
        default:
            break;
        }
    }
    return name.find(kShotNameJoin) != std::string_view::npos;
}

std::string ShotName(const Shot& shot) {
    std::string s;
    s.reserve(shot.shotfrom.size() + shot.shotto.size() + kShotNameJoin.size());
    s += shot.shotfrom;
    s += kShotNameJoin;
    s += shot.shotto;
    return s;
}

std::string_view ManualGroupsOf(std::string_view measures) {
    std::size_t p = measures.find('_');
    return p == std::string_view::npos ? measures : measures.substr(0, p);
}

MisclosureEntry ParseMisclosureEntry(std::string_view element) {
    MisclosureEntry e;
    std::vector<std::string> f = SplitAt(element, '\\');
    e.fields = static_cast<int>(f.size());
    if (f.size() > 0) e.station = f[0];
    if (f.size() > 1) e.flag = f[1];
    if (f.size() > 2) e.targets = f[2];
    return e;
}

std::vector<std::pair<std::string, std::string>> ParseManualGroups(std::string_view groups) {
    std::string text;
    text.reserve(groups.size());
    for (char c : groups)
        if (c != '{') text += c;
    std::vector<std::pair<std::string, std::string>> out;
    std::vector<std::string> pieces = SplitAt(text, '}');
    // The piece after the last "}" is not a group.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        std::vector<std::string> parts = SplitAt(pieces[i], '|');
        if (parts.size() < 2) continue;
        out.emplace_back(std::move(parts[0]), std::move(parts[1]));
    }
    return out;
}

std::string RebuildMisclosureEntries(std::string_view measures,
                                     const std::vector<std::string_view>& stations) {
    std::vector<std::string> old = SplitAt(measures, '_');
    std::string result = old.empty() ? std::string() : old[0];

    // The last old entry of each station. An entry of exactly two backslashes is dropped, and so is
    // every repeat of an earlier entry as a whole text: a repeat does not make its text the last one of
    // its station again ("A\+\X", "A\-\Y", "A\+\X" keeps "A\-\Y").
    std::unordered_map<std::string_view, std::size_t> lastOf;
    std::unordered_set<std::string_view> earlier;
    for (std::size_t j = 1; j < old.size(); ++j) {
        if (old[j].empty() || old[j] == "\\\\") continue;
        std::string_view e = old[j];
        if (!earlier.insert(e).second) continue;
        lastOf[e.substr(0, e.find('\\'))] = j;
    }

    std::unordered_set<std::string_view> seen;
    for (std::string_view s : stations) {
        if (s.empty() || !seen.insert(s).second) continue;
        auto it = lastOf.find(s);
        result += '_';
        if (it != lastOf.end()) {
            result += old[it->second];
        } else {
            result += s;
            result += "\\\\";
        }
    }
    return result;
}

namespace {

// Element 0 and the misclosure entries of a measures string, each station with its last entry, in
// the order of the stations' first entries.
struct MeasuresParts {
    std::string groups;
    std::vector<std::string> order;
    std::unordered_map<std::string, std::string> entryOf;
};

MeasuresParts PartsOf(std::string_view measures) {
    MeasuresParts p;
    std::vector<std::string> elements = SplitAt(measures, '_');
    if (elements.empty()) return p;
    p.groups = std::move(elements[0]);
    for (std::size_t j = 1; j < elements.size(); ++j) {
        std::string station = elements[j].substr(0, elements[j].find('\\'));
        auto [it, fresh] = p.entryOf.try_emplace(station, elements[j]);
        if (fresh)
            p.order.push_back(std::move(station));
        else
            it->second = std::move(elements[j]);
    }
    return p;
}

} // namespace

std::string MergeUserMeasures(std::string_view kept, std::string_view before, std::string_view after) {
    if (before == after) return std::string(kept);
    const MeasuresParts k = PartsOf(kept), b = PartsOf(before), a = PartsOf(after);
    auto entry = [](const MeasuresParts& p, const std::string& station) -> const std::string* {
        auto it = p.entryOf.find(station);
        return it == p.entryOf.end() ? nullptr : &it->second;
    };
    // The user's own entries: changed or added (a station's entry after differs from before), and
    // removed (an entry before that is gone after).
    auto usersChange = [&](const std::string& station) {
        const std::string* was = entry(b, station);
        const std::string* now = entry(a, station);
        return (was == nullptr) != (now == nullptr) || (was && now && *was != *now);
    };
    std::string result = b.groups != a.groups ? a.groups : k.groups;
    std::unordered_set<std::string> done;
    auto add = [&](const std::string& text) {
        result += '_';
        result += text;
    };
    for (const std::string& station : k.order) {
        done.insert(station);
        if (!usersChange(station)) {
            add(k.entryOf.at(station));
        } else if (const std::string* now = entry(a, station)) {
            add(*now);
        }
    }
    for (const std::string& station : a.order)
        if (!done.count(station) && usersChange(station)) add(a.entryOf.at(station));
    return result;
}

} // namespace vl
