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

namespace {

// Whether the names' rule could change a piece of a measures string: only a character beyond ASCII,
// a blank, a tab or a line end can be folded or trimmed ("_" separates the elements).
bool NameMayFold(std::string_view name) {
    for (char c : name)
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

} // namespace

std::string MeasuresNamesAsFiled(std::string measures) {
    if (!NameMayFold(measures)) return measures; // mostly: nothing to fold, no copy
    std::string out;
    out.reserve(measures.size());
    const std::string_view m = measures;
    std::size_t start = 0;
    auto takeName = [&](std::size_t end) {
        const std::string_view name = m.substr(start, end - start);
        if (NameMayFold(name))
            out += StationNameAsFiled(std::string(name));
        else
            out += name;
    };
    std::size_t i = 0;
    while (i < m.size()) {
        std::size_t sepSize = 0;
        switch (m[i]) {
        case '_':
        case '\\':
        case ',':
        case '{':
        case '}':
        case '|': sepSize = 1; break;
        default:
            if (m.substr(i, kShotNameJoin.size()) == kShotNameJoin) sepSize = kShotNameJoin.size();
            break;
        }
        if (sepSize == 0) {
            ++i;
            continue;
        }
        takeName(i);
        out += m.substr(i, sepSize);
        i += sepSize;
        start = i;
    }
    takeName(m.size());
    return out;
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

std::string MeasuresWithGroups(std::string_view measures, std::string_view groups) {
    if (measures.empty()) return std::string(groups);
    std::vector<std::string> elements = text::SplitText(std::string(measures), "_");
    if (elements[0] == groups) return std::string(measures);
    std::string joined(groups);
    for (std::size_t i = 1; i < elements.size(); ++i) joined += "_" + elements[i];
    return joined;
}

} // namespace vl
