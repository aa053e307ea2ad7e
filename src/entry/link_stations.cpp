/*
 * Builds the two lists the link dialog offers, and turns a chosen entry back into a station name.
 * An object entry carries its store index and a station entry a signed shot number, so neither
 * sorting nor the display text affects what an entry stands for. LinkStationList walks the shots
 * once, and LinkStationName reverses its numbers.
 */
#include "entry/link_stations.h"

#include <algorithm>

#include "core/model/survey.h"
#include "core/text/number.h"
#include "entry/shot_grid.h"

namespace vl::entry {

std::vector<LinkListEntry> LinkObjectList(const SurveyStore& store, const std::string& editedId) {
    std::vector<LinkListEntry> list;
    for (int i = 1; i <= store.objectcount(); ++i)
        if (store.object(i).objectid != editedId) list.push_back({store.object(i).objectname, i});
    // Names equal after case folding keep their store order, because the sort is stable.
    std::stable_sort(list.begin(), list.end(), [](const LinkListEntry& a, const LinkListEntry& b) {
        return FoldCase(a.text) < FoldCase(b.text);
    });
    return list;
}

std::string LinkStationName(const SurveyObject& o, int data) {
    int k = data > 0 ? data : -data;
    if (k < 1 || k > o.shotcount()) return {};
    return data > 0 ? o.shot(k).shotfrom : o.shot(k).shotto;
}

std::vector<LinkListEntry> LinkStationList(const SurveyObject& o) {
    std::vector<LinkListEntry> list;
    const std::size_t stations = o.stationuse.size();
    if (stations == 0) return list;
    // One mark per station: '+' once an end of it has been met, so later shots at the same station
    // add nothing.
    std::string marks(stations, '-');
    const int n = o.shotcount();
    for (int k = 1; k <= n; ++k) {
        if (static_cast<std::size_t>(k - 1) < o.shotstatus.size() &&
            o.shotstatus[static_cast<std::size_t>(k - 1)] == '0')
            continue;
        const Shot& s = o.shot(k);
        for (char end : {'1', '2'}) {
            const int index = end == '1' ? s.fromindex : s.toindex;
            const std::string& name = end == '1' ? s.shotfrom : s.shotto;
            if (index < 1 || static_cast<std::size_t>(index) > stations) continue;
            if (marks[static_cast<std::size_t>(index - 1)] != '-') continue;
            marks[static_cast<std::size_t>(index - 1)] = '+';
            // The mark is already set here, so a station left out for its name is not tried again.
            if (name.find('/') != std::string::npos) continue;
            const std::size_t first = list.size();
            list.push_back({name, end == '1' ? k : -k});
            bool relabelled = false;
            for (const TieEntry& t : TieList(o, k)) {
                if (t.thisEnd != end || t.status1 != 'b' || t.status2 != '-') continue;
                if (t.other < 1 || t.other > n) continue;
                if (!relabelled) {
                    // The first entry gets its shot number only once a tie qualifies: "A" with
                    // data 3 becomes "A  /vizura 3", and a tie to the to-end of shot 7 adds an
                    // entry with data -7.
                    list[first].text = name + "  /vizura " + text::IntText(k);
                    relabelled = true;
                }
                const Shot& m = o.shot(t.other);
                if (t.otherEnd == '1')
                    list.push_back({m.shotfrom + "  /vizura " + text::IntText(t.other), t.other});
                else
                    list.push_back({m.shotto + "  /vizura " + text::IntText(t.other), -t.other});
            }
        }
    }
    return list;
}

} // namespace vl::entry
